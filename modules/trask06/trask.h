#pragma once
// The nozzle module: the template with its identity and tables, the two
// module-wide values of the on-line window's scan stopper, and its Inspector
// and Reader, which add the getter of the module's own parameter AboveWeld.
#include <inspector.h>
#include <moduledecl.h>
#include <reader.h>

namespace trask06 {

struct Trask06Context {
    // The scan stopper of the on-line window: the gate threshold in percent
    // and the lowest gate start, set when an Inspector is made and moved by
    // the stopper keys.
    int16_t ArrowThreshold = 12;
    float GateStartLimit = 0;
    // Set by each on-line window at attach: the stopper key's step is
    // GateStartStep / 200, and GateStartLimit stays at or below GateStartMax.
    float GateStartStep = 0;
    float GateStartMax = 0;
};

// The module's class (module_trask.h), for the sources that use it.
class Trask06Module;

// The module's identity and tables: the template's with the nozzle values.
const tmpl::ModuleIdentity& traskIdentity();

// This library's module (tmpl::thisModule()) with its own variables.
Trask06Module& traskModule();

// The nozzle variables of a window's module (the nozzle module).
Trask06Context& traskContext(tmpl::Module& module);

class Inspector : public tmpl::Inspector {
    Q_OBJECT
    Q_PROPERTY(tmpl::InspParam* AboveWeld READ AboveWeld)

public:
    explicit Inspector(tmpl::Module& module = tmpl::thisModule()) : tmpl::Inspector(module) {}

    tmpl::InspParam* AboveWeld() const { return param(u"AboveWeld"); }
};

class Reader : public tmpl::Reader {
    Q_OBJECT
    Q_PROPERTY(tmpl::InspParam* AboveWeld READ AboveWeld)

public:
    explicit Reader(tmpl::Module& module = tmpl::thisModule()) : tmpl::Reader(module) {}

    tmpl::InspParam* AboveWeld() const { return param(u"AboveWeld"); }
};

} // namespace trask06
