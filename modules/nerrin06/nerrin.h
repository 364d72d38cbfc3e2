#pragma once
// The floor-map module: the template with its identity and tables, its
// language state, and its Inspector (with the floor-map data file's writer)
// and Reader, which add the getters of the module's own parameters.
#include <inspector.h>
#include <module.h>
#include <reader.h>

namespace nerrin06 {

struct Nerrin06Context {
    // Whether LoadLanguage found a library, and the language it names
    // (text 97; "English" without one).
    bool LanguageLoaded = false;
    QString LanguageName;
};

class Nerrin06Module : public tmpl::Module {
public:
    Nerrin06Module();

    Nerrin06Context& nerrin() { return nerrin_; }
    void resetContext() override;
    void languageLoaded(tmpl::LanguageLoad result) override;

private:
    Nerrin06Context nerrin_;
};

// The module's identity and tables: the template's with the floor-map values.
const tmpl::ModuleIdentity& nerrinIdentity();

// This library's module (tmpl::thisModule()) with its own variables.
Nerrin06Module& nerrinModule();

class Inspector : public tmpl::Inspector {
    Q_OBJECT
    Q_PROPERTY(tmpl::InspParam* MicPosition READ MicPosition)
    Q_PROPERTY(tmpl::InspParam* AboveWeld READ AboveWeld)
    Q_PROPERTY(tmpl::InspParam* TolvarSwivelLimit READ TolvarSwivelLimit)
    Q_PROPERTY(tmpl::InspParam* TolvarMinSwivelLimit READ TolvarMinSwivelLimit)

public:
    explicit Inspector(tmpl::Module& module = tmpl::thisModule()) : tmpl::Inspector(module) {}

    tmpl::InspParam* MicPosition() const { return param(u"MicPosition"); }
    tmpl::InspParam* AboveWeld() const { return param(u"AboveWeld"); }
    tmpl::InspParam* TolvarSwivelLimit() const { return param(u"TolvarSwivelLimit"); }
    tmpl::InspParam* TolvarMinSwivelLimit() const { return param(u"TolvarMinSwivelLimit"); }

    // Turns the file the map control has just written (its own block, alone)
    // into the module's data file: the records, the palette, the values and
    // that block. A failed write leaves the file as the control wrote it and
    // raises its error.
    void SaveMapFile(const QString& FileName, const vb::Array<float>& PRParams);
};

class Reader : public tmpl::Reader {
    Q_OBJECT
    Q_PROPERTY(tmpl::InspParam* MicPosition READ MicPosition)
    Q_PROPERTY(tmpl::InspParam* AboveWeld READ AboveWeld)
    Q_PROPERTY(tmpl::InspParam* TolvarSwivelLimit READ TolvarSwivelLimit)
    Q_PROPERTY(tmpl::InspParam* TolvarMinSwivelLimit READ TolvarMinSwivelLimit)

public:
    explicit Reader(tmpl::Module& module = tmpl::thisModule()) : tmpl::Reader(module) {}

    tmpl::InspParam* MicPosition() const { return param(u"MicPosition"); }
    tmpl::InspParam* AboveWeld() const { return param(u"AboveWeld"); }
    tmpl::InspParam* TolvarSwivelLimit() const { return param(u"TolvarSwivelLimit"); }
    tmpl::InspParam* TolvarMinSwivelLimit() const { return param(u"TolvarMinSwivelLimit"); }
};

} // namespace nerrin06
