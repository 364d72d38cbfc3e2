#pragma once
// The planar module: the template with its identity and tables, its
// module-wide scan-stopper state, and its Inspector and Reader, which add the
// getter of the above-weld option.
#include <inspector.h>
#include <moduledecl.h>
#include <reader.h>

namespace golith06 {

// The arrow-key scan stopper of the on-line imaging window: set when an
// Inspector is made, changed by the arrow keys, read by every tick.
struct Golith06Context {
    int16_t StopperThreshold = 0;
    float StopperPos = 0;
    // Set by the on-line window at attach: the largest position, and the
    // range of which one step of the position is a 200th.
    float StopperPosMax = 0;
    float StopperRange = 0;
};

// The module's class (module_golith.h), for the sources that use it.
class Golith06Module;

// The module's identity and tables: the template's with the planar values.
const tmpl::ModuleIdentity& golithIdentity();

// This library's module (tmpl::thisModule()) with its own variables.
Golith06Module& golithModule();

// The planar variables of a window's module (the planar module).
Golith06Context& golithContext(tmpl::Module& module);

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

} // namespace golith06
