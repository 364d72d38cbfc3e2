#pragma once
// A module with variables of its own beside the template's: the module's
// class derives from ModuleWith<itself, its variables>, and resetContext puts
// both back.
#include "moduleclass.h"

namespace tmpl {

template <class Derived, class Own>
class ModuleWith : public Module {
public:
    using Module::Module;

    Own& own() { return own_; }
    void resetContext() override
    {
        Module::resetContext();
        own_ = Own{};
    }

    // This library's module (thisModule()).
    static Derived& current() { return static_cast<Derived&>(thisModule()); }
    // The module's own variables of a window's module (a module of this kind).
    static Own& of(Module& module) { return static_cast<ModuleWith&>(module).own_; }

private:
    Own own_;
};

} // namespace tmpl
