#pragma once
// The plate-crossing module: the template without pipe geometry, with its
// identity and tables.
#include <moduleclass.h>

namespace brisel06 {

// The module's identity and tables: the template's without the pipe radius.
const tmpl::ModuleIdentity& briselIdentity();

// The module with its wizard: its controller and its page factory.
class Brisel06Module : public tmpl::Module {
public:
    Brisel06Module();
};

} // namespace brisel06
