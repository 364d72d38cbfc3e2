#pragma once
// The transverse-scan module: the template with its identity and tables, its
// module-wide variables, and its Inspector and Reader, which add the getters
// of the module's own parameters.
#include <inspector.h>
#include <moduledecl.h>
#include <reader.h>

namespace halvern06 {

struct Halvern06Context {
    // The distance between the two microphones (display units): computed by
    // the set-up page, read and adjusted by the probe location monitor.
    float Basis = 0;
    // The longest inspection from the fixed L zero (display units): set by
    // the set-up page, overwritten by the location monitor at Set Zero.
    float MaxInspLen = 0;
};

// The module's class (module_halvern.h), for the sources that use it.
class Halvern06Module;

// The module's identity and tables: the template's with the transverse values.
const tmpl::ModuleIdentity& halvernIdentity();

// This library's module (tmpl::thisModule()) with its own variables.
Halvern06Module& halvernModule();

// The transverse variables of a window's module (the transverse module).
Halvern06Context& halvernContext(tmpl::Module& module);

class Inspector : public tmpl::Inspector {
    Q_OBJECT
    Q_PROPERTY(tmpl::InspParam* RespectAngle READ RespectAngle)
    Q_PROPERTY(tmpl::InspParam* ProbeWidth READ ProbeWidth)

public:
    explicit Inspector(tmpl::Module& module = tmpl::thisModule()) : tmpl::Inspector(module) {}

    tmpl::InspParam* RespectAngle() const { return param(u"RespectAngle"); }
    tmpl::InspParam* ProbeWidth() const { return param(u"ProbeWidth"); }
};

class Reader : public tmpl::Reader {
    Q_OBJECT
    Q_PROPERTY(tmpl::InspParam* RespectAngle READ RespectAngle)
    Q_PROPERTY(tmpl::InspParam* ProbeWidth READ ProbeWidth)

public:
    explicit Reader(tmpl::Module& module = tmpl::thisModule()) : tmpl::Reader(module) {}

    tmpl::InspParam* RespectAngle() const { return param(u"RespectAngle"); }
    tmpl::InspParam* ProbeWidth() const { return param(u"ProbeWidth"); }
};

} // namespace halvern06
