#pragma once
// The combined C-scan module: the template with its identity and tables and
// the module-wide variables its windows share.
#include <inspector.h>
#include <module.h>
#include <reader.h>

#include <controls/input/lornet/interface/lornet.h>

namespace vendal06 {

// The module-wide variables of the combined-scanning family.
struct Vendal06Context {
    // -1 when the last LoadLanguage loaded a library, else 0.
    vb::Bool LanguageLoaded = vb::False;
    // The on-line colour scale of the wizard, alive from the wizard's load
    // to the module's end; the data file stores its colour mode.
    com::Ref<lornet::_DLornet> Lornet1;
};

class Vendal06Module : public tmpl::Module {
public:
    explicit Vendal06Module(tmpl::ModuleIdentity identity);

    Vendal06Context& vendal() { return vendal_; }
    void resetContext() override;
    void languageLoaded(tmpl::LanguageLoad result) override;
    // CSMode is the on-line colour scale's mode at the moment of saving.
    void writingTailRecords(tmpl::Inspector& inspector) override;

private:
    Vendal06Context vendal_;
};

// The module's identity and tables: the template's with the combined C-scan values.
const tmpl::ModuleIdentity& vendalIdentity();

// This library's module (tmpl::thisModule()) with the family's variables.
Vendal06Module& vendalModule();
// The family's variables of a module of this library (or of one built on it).
Vendal06Context& vendalContext(tmpl::Module& module);

// The module's Inspector and Reader are the template's: the getters of the
// family's parameters are the parameter set's.
using Inspector = tmpl::Inspector;
using Reader = tmpl::Reader;

} // namespace vendal06
