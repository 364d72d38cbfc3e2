#pragma once
// The corrosion-mapping module's class: the template's module with the variables of its
// own. Only the sources that use it include this header; the others name
// it through wexley.h.
#include "wexley.h"

#include <moduleclass.h>
#include <modulewith.h>

namespace wexley06 {

class Wexley06Module : public tmpl::ModuleWith<Wexley06Module, Wexley06Context> {
public:
    Wexley06Module();

    Wexley06Context& wexley() { return own(); }
    void languageLoaded(tmpl::LanguageLoad result) override;
};

} // namespace wexley06
