#pragma once
// The corrosion-mapping module: the template with its identity and tables,
// its language state, and its Inspector and Reader, which add the getters of
// the module's own parameters (the region and the curvature diameter).
#include <inspector.h>
#include <moduledecl.h>
#include <reader.h>

namespace wexley06 {

struct Wexley06Context {
    // Whether LoadLanguage found a library, and the language it names
    // (text 97; "English" without one).
    bool LanguageLoaded = false;
    QString LanguageName;
};

// The module's class (module_wexley.h), for the sources that use it.
class Wexley06Module;

// The module's identity and tables: the template's with the corrosion values.
const tmpl::ModuleIdentity& wexleyIdentity();

// This library's module (tmpl::thisModule()) with its own variables.
Wexley06Module& wexleyModule();

class Inspector : public tmpl::Inspector {
    Q_OBJECT
    Q_PROPERTY(tmpl::InspParam* PipeDiameter READ PipeDiameter)
    Q_PROPERTY(tmpl::InspParam* RegionDepth READ RegionDepth)
    Q_PROPERTY(tmpl::InspParam* RegionThick READ RegionThick)
    Q_PROPERTY(tmpl::InspParam* RegionWidth READ RegionWidth)

public:
    explicit Inspector(tmpl::Module& module = tmpl::thisModule()) : tmpl::Inspector(module) {}

    tmpl::InspParam* PipeDiameter() const { return param(u"PipeDiameter"); }
    tmpl::InspParam* RegionDepth() const { return param(u"RegionDepth"); }
    tmpl::InspParam* RegionThick() const { return param(u"RegionThick"); }
    tmpl::InspParam* RegionWidth() const { return param(u"RegionWidth"); }
};

class Reader : public tmpl::Reader {
    Q_OBJECT
    Q_PROPERTY(tmpl::InspParam* PipeDiameter READ PipeDiameter)
    Q_PROPERTY(tmpl::InspParam* RegionDepth READ RegionDepth)
    Q_PROPERTY(tmpl::InspParam* RegionThick READ RegionThick)
    Q_PROPERTY(tmpl::InspParam* RegionWidth READ RegionWidth)

public:
    explicit Reader(tmpl::Module& module = tmpl::thisModule()) : tmpl::Reader(module) {}

    tmpl::InspParam* PipeDiameter() const { return param(u"PipeDiameter"); }
    tmpl::InspParam* RegionDepth() const { return param(u"RegionDepth"); }
    tmpl::InspParam* RegionThick() const { return param(u"RegionThick"); }
    tmpl::InspParam* RegionWidth() const { return param(u"RegionWidth"); }
};

} // namespace wexley06
