#pragma once
// The combined C-scan module: the template with its identity and tables, the
// module-wide variables its windows share, and its Inspector and Reader,
// which add the getters of the module's own parameters (the region, the
// curvature, the method and the on-line colour scale's counts).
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

class Inspector : public tmpl::Inspector {
    Q_OBJECT
    Q_PROPERTY(tmpl::InspParam* RegionDepth READ RegionDepth)
    Q_PROPERTY(tmpl::InspParam* RegionThick READ RegionThick)
    Q_PROPERTY(tmpl::InspParam* RegionWidth READ RegionWidth)
    Q_PROPERTY(tmpl::InspParam* PipeDiameter READ PipeDiameter)
    Q_PROPERTY(tmpl::InspParam* InspMethod READ InspMethod)
    Q_PROPERTY(tmpl::InspParam* ColorsNum READ ColorsNum)
    Q_PROPERTY(tmpl::InspParam* ColInt READ ColInt)
    Q_PROPERTY(tmpl::InspParam* ColStart READ ColStart)

public:
    explicit Inspector(tmpl::Module& module = tmpl::thisModule()) : tmpl::Inspector(module) {}

    tmpl::InspParam* RegionDepth() const { return param(u"RegionDepth"); }
    tmpl::InspParam* RegionThick() const { return param(u"RegionThick"); }
    tmpl::InspParam* RegionWidth() const { return param(u"RegionWidth"); }
    tmpl::InspParam* PipeDiameter() const { return param(u"PipeDiameter"); }
    tmpl::InspParam* InspMethod() const { return param(u"InspMethod"); }
    tmpl::InspParam* ColorsNum() const { return param(u"ColorsNum"); }
    tmpl::InspParam* ColInt() const { return param(u"ColInt"); }
    tmpl::InspParam* ColStart() const { return param(u"ColStart"); }
};

class Reader : public tmpl::Reader {
    Q_OBJECT
    Q_PROPERTY(tmpl::InspParam* RegionDepth READ RegionDepth)
    Q_PROPERTY(tmpl::InspParam* RegionThick READ RegionThick)
    Q_PROPERTY(tmpl::InspParam* RegionWidth READ RegionWidth)
    Q_PROPERTY(tmpl::InspParam* PipeDiameter READ PipeDiameter)
    Q_PROPERTY(tmpl::InspParam* InspMethod READ InspMethod)
    Q_PROPERTY(tmpl::InspParam* ColorsNum READ ColorsNum)
    Q_PROPERTY(tmpl::InspParam* ColInt READ ColInt)
    Q_PROPERTY(tmpl::InspParam* ColStart READ ColStart)

public:
    explicit Reader(tmpl::Module& module = tmpl::thisModule()) : tmpl::Reader(module) {}

    tmpl::InspParam* RegionDepth() const { return param(u"RegionDepth"); }
    tmpl::InspParam* RegionThick() const { return param(u"RegionThick"); }
    tmpl::InspParam* RegionWidth() const { return param(u"RegionWidth"); }
    tmpl::InspParam* PipeDiameter() const { return param(u"PipeDiameter"); }
    tmpl::InspParam* InspMethod() const { return param(u"InspMethod"); }
    tmpl::InspParam* ColorsNum() const { return param(u"ColorsNum"); }
    tmpl::InspParam* ColInt() const { return param(u"ColInt"); }
    tmpl::InspParam* ColStart() const { return param(u"ColStart"); }
};

} // namespace vendal06
