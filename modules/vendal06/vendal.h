#pragma once
// The combined C-scan module: the template with its identity and tables and
// the module-wide variables its windows share.
#include <inspector.h>
#include <moduledecl.h>
#include <ppwindow.h>
#include <reader.h>

#include <controls/input/lornet/interface/lornet.h>

#include <QPointer>
#include <array>
#include <functional>
#include <memory>

namespace forms {
class Form;
}

namespace vendal06 {

// The module-wide variables of the combined-scanning family.
struct Vendal06Context {
    // -1 when the last LoadLanguage loaded a library, else 0.
    vb::Bool LanguageLoaded = vb::False;
    // The on-line colour scale of the wizard, alive from the wizard's load
    // to the module's end; the data file stores its colour mode.
    com::Ref<lornet::_DLornet> Lornet1;
    // -1 when the post-processing window's map control took the file's data.
    vb::Bool ImageDataLoaded = vb::False;
    // The post-processing window that the information pages enable again.
    QPointer<forms::Form> ActivePPForm;
    // The colour scale the colouring dialog works on.
    com::Ref<lornet::_DLornet> CurrentColorScale;
    // The table whose first entry the on-line windows hand to the maps'
    // colourings; nothing of the module fills or reads it.
    std::array<int32_t, 256> ColorTable{};
};

// The module's class (module_vendal.h), for the sources that use it.
class Vendal06Module;

// The module's identity and tables: the template's with the combined C-scan values.
const tmpl::ModuleIdentity& vendalIdentity();

// This library's module (tmpl::thisModule()) with the family's variables.
Vendal06Module& vendalModule();
// The family's variables of a module of this library (or of one built on it).
Vendal06Context& vendalContext(tmpl::Module& module);

// The module's Inspector is the template's: the getters of the family's
// parameters are the parameter set's.
using Inspector = tmpl::Inspector;

// The module's Reader: the template's with the pulser-receiver mode the
// stored DAC set-up gives.
class Reader : public tmpl::Reader {
    Q_OBJECT

public:
    explicit Reader(tmpl::Module& module = tmpl::thisModule()) : tmpl::Reader(module) {}

    // 0 with fewer than two DAC points; else the DAC mode, 3 taken as 1.
    Q_INVOKABLE void GetPRMode(int16_t& Mode) const;
};

// The mode of stored values P40 (DAC mode) and P41 (DAC points).
int16_t PRModeOf(float dacMode, float dacPoints);

} // namespace vendal06
