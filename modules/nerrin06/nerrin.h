#pragma once
// The floor-map module: the template with its identity and tables, its
// language state, and its Inspector (with the floor-map data file's writer)
// and Reader, which add the getters of the module's own parameters.
#include <inspector.h>
#include <moduledecl.h>
#include <ppwindow.h>
#include <reader.h>

namespace nerrin06 {

struct Nerrin06Context {
    // Whether LoadLanguage found a library, and the language it names
    // (text 97; "English" without one).
    bool LanguageLoaded = false;
    QString LanguageName;
};

// The module's class (module_nerrin.h), for the sources that use it.
class Nerrin06Module;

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
    // that block. A missing file raises 53 and an empty one 5, and nothing is
    // written; a failed write leaves the file as the control wrote it and
    // raises its error.
    // The on-line window saves with the map's block in a file of its own
    // beside the target (the template's save from a block file).
    using tmpl::Inspector::SaveDataFile;
    Q_INVOKABLE void SaveDataFile(const QString& FileName, const vb::Array<float>& PRParams);
};

// A new empty file of the module's own in the temporary folder ("nrn"), its
// Windows path; "" when none can be made. The file stays, so that no other
// writer can take the name before it is written.
QString TempFileName();

class Reader : public tmpl::Reader {
    Q_OBJECT
    Q_PROPERTY(tmpl::InspParam* MicPosition READ MicPosition)
    Q_PROPERTY(tmpl::InspParam* AboveWeld READ AboveWeld)
    Q_PROPERTY(tmpl::InspParam* TolvarSwivelLimit READ TolvarSwivelLimit)
    Q_PROPERTY(tmpl::InspParam* TolvarMinSwivelLimit READ TolvarMinSwivelLimit)

public:
    explicit Reader(tmpl::Module& module = tmpl::thisModule()) : tmpl::Reader(module) {}
    ~Reader() override;

    tmpl::InspParam* MicPosition() const { return param(u"MicPosition"); }
    tmpl::InspParam* AboveWeld() const { return param(u"AboveWeld"); }
    tmpl::InspParam* TolvarSwivelLimit() const { return param(u"TolvarSwivelLimit"); }
    tmpl::InspParam* TolvarMinSwivelLimit() const { return param(u"TolvarMinSwivelLimit"); }

    // Hands the parked block to the map control (its LoadFromFile with the
    // temporary file's path) and answers in Ok what the control answered;
    // the file is deleted and forgotten whatever it answered or raised. With
    // no block parked, Ok is False and the control is not called.
    Q_INVOKABLE void PutMapData(QObject* MapControl, vb::Bool& Ok);

    // The block of the file read last goes into a temporary file of its own;
    // false when none could be made or written (nothing is left then).
    bool ParkMapData();
    // Deletes the parked block's file, if one is held.
    void DropMapData();
    // The parked file's Windows path ("" when none).
    const QString& mapDataFile() const { return m_mapDataFile; }

private:
    QString m_mapDataFile;
};

} // namespace nerrin06
