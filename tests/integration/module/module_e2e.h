#pragma once
// What the module's end-to-end suite and its benchmark share: the libraries a
// host finds registered (from the program folder and the module's folder in
// it, as tools/run installs them), the windows found by their controls, and the inspection data file
// read back record by record in the template's file order.
#include "testsupport/buildfiles.h"
#include "testsupport/display.h"
#include "testsupport/install.h"
#include "testsupport/libraries.h"
#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>
#include <QtEndian>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace module_e2e {

// Lays out the data root and the program folder beside the built `library`
// and registers `libraries` from there as tools/run installs them.
inline bool layOutAndRegister(QStringView library, std::initializer_list<const char*> libraries)
{
    return testsupport::installAsTheRunScriptDoes(library, libraries).empty();
}

// Every library the template's module, its windows and the host reach.
inline bool registerModuleLibraries()
{
    static const bool ok = layOutAndRegister(u"Quolan06.so",
                                             {"Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow",
                                              "Kestle35", "Brantle06", "Hollin", "Chimet", "Corvex2006", "Ruddick",
                                              "Gastrow", "SorvikHost", "ReportPrinter"});
    return ok;
}

// A class created by class id as the host creates it, with the host's
// `notifier` set as its ExNotifier.
inline com::Ref<com::IUnknown> madeByHost(const com::Guid& clsid, const vb::Variant& notifier)
{
    auto object = com::createInstance(clsid);
    const vb::Variant args[] = {notifier};
    com::invoke(com::qobjectOf(object.get()), u"ExNotifier", com::CallKind::Set, args);
    return object;
}

// Whether the Reader's LoadFromFile, called as the host calls it, opened `file`.
inline bool loadsFile(QObject* reader, const QString& file)
{
    std::vector<vb::Variant> name{vb::Variant(file)};
    return bool(vb::CBool(com::invokeByRef(reader, u"LoadFromFile", com::CallKind::Method, name)));
}

// Every loaded form unloaded, as a bench leaves the screen when it ends.
inline void unloadForms()
{
    forms::UnloadForms();
    QCoreApplication::processEvents();
}

// The loaded, shown form that has a control of each name given.
inline forms::Form* shownWith(const std::vector<const char*>& controls)
{
    for (forms::Form* f : forms::Forms()) {
        if (!f->isLoaded() || !f->window() || !f->window()->isVisible())
            continue;
        bool all = true;
        for (const char* c : controls)
            all = all && f->controlNamed(QString::fromLatin1(c));
        if (all) {
            testsupport::waitUntilPainted(f->window());
            return f;
        }
    }
    return nullptr;
}

inline forms::Form* shownCaption(const QString& caption)
{
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->window() && f->window()->isVisible() && f->Caption() == caption) {
            testsupport::waitUntilPainted(f->window());
            return f;
        }
    return nullptr;
}

// The captions of the shown forms, for a failure's message.
inline std::string shownForms()
{
    QStringList captions;
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->window() && f->window()->isVisible())
            captions << u'"' + f->Caption() + u'"';
    return captions.join(QStringLiteral(", ")).toStdString();
}

// One record of the file: a text with its character set, or a number.
struct Record {
    QString name;
    QByteArray text; // the stored bytes (a text record)
    int16_t charset = 0;
    double number = 0;
    bool isText = false;
};

struct DataFile {
    int32_t length = 0;       // head: the file's length
    QByteArray signature;     // head: the signature, unmasked
    int16_t version = 0;      // head: layout version
    int16_t appId = 0;        // head: the module's AppID
    std::vector<Record> records;
    std::vector<int32_t> palette;
    QByteArray imageBlock, defectBlock;
    std::vector<float> prValues;
};

// The template's record order; the types are the Inspector's.
inline const QStringList& textRecords()
{
    static const QStringList t{QStringLiteral("MeasUnit"), QStringLiteral("Date"),      QStringLiteral("JobNo"),
                               QStringLiteral("Object"),   QStringLiteral("Manufacturer"), QStringLiteral("InspSite"),
                               QStringLiteral("Company"),  QStringLiteral("Location"),  QStringLiteral("DrawNo"),
                               QStringLiteral("WeldMethod"), QStringLiteral("Material"), QStringLiteral("SurfCond"),
                               QStringLiteral("Inspector"), QStringLiteral("Comments"), QStringLiteral("Specification"),
                               QStringLiteral("ScanPos"),  QStringLiteral("TransCor"),  QStringLiteral("TestClass"),
                               QStringLiteral("CorVal"),   QStringLiteral("Couplant"),  QStringLiteral("Scope"),
                               QStringLiteral("ProbeName")};
    return t;
}

inline std::optional<DataFile> readDataFile(const QByteArray& bytes)
{
    DataFile f;
    qsizetype at = 0;
    auto take = [&](qsizetype n) -> std::optional<QByteArray> {
        if (n < 0 || at + n > bytes.size())
            return std::nullopt;
        const QByteArray b = bytes.mid(at, n);
        at += n;
        return b;
    };
    auto i16 = [&]() -> std::optional<int16_t> {
        auto b = take(2);
        return b ? std::optional(qFromLittleEndian<int16_t>(b->constData())) : std::nullopt;
    };
    auto i32 = [&]() -> std::optional<int32_t> {
        auto b = take(4);
        return b ? std::optional(qFromLittleEndian<int32_t>(b->constData())) : std::nullopt;
    };
    auto f32 = [&]() -> std::optional<float> {
        auto b = take(4);
        return b ? std::optional(qFromLittleEndian<float>(b->constData())) : std::nullopt;
    };
    int32_t head[5];
    for (int32_t& w : head) {
        auto v = i32();
        if (!v)
            return std::nullopt;
        w = *v;
    }
    f.length = head[1];
    const int32_t s[2] = {head[2] ^ head[1], head[3] ^ head[1]};
    f.signature = QByteArray(reinterpret_cast<const char*>(s), 8);
    const int32_t version = head[4] ^ head[1];
    f.version = int16_t(version & 0xFFFF);
    f.appId = int16_t(version >> 16);

    const QStringList numbers{QStringLiteral("AirBrnUS"),  QStringLiteral("ProbeAngle"), QStringLiteral("ProbeDelay"),
                              QStringLiteral("ProbeXValue"), QStringLiteral("ScanIndex"), QStringLiteral("WeldThick"),
                              QStringLiteral("WeldWidth"), QStringLiteral("PipeRadius"), QStringLiteral("Base"),
                              QStringLiteral("SkipNo"),    QStringLiteral("WeldLength"), QStringLiteral("HeatAffectedZone"),
                              QStringLiteral("HasActiveDac")};
    const QStringList integers{QStringLiteral("ProbeAngle"), QStringLiteral("SkipNo"), QStringLiteral("HasActiveDac")};
    // MeasUnit, AirBrnUS, Date, the 20 texts, then the numbers.
    QStringList order{QStringLiteral("MeasUnit"), QStringLiteral("AirBrnUS"), QStringLiteral("Date")};
    order += textRecords().mid(2);
    order += numbers.mid(1);
    for (const QString& name : order) {
        Record r;
        r.name = name;
        if (textRecords().contains(name)) {
            auto n = i16();
            auto t = n ? take(*n) : std::nullopt;
            auto cs = t ? i16() : std::nullopt;
            if (!cs)
                return std::nullopt;
            r.isText = true;
            r.text = *t;
            r.charset = *cs;
        } else if (integers.contains(name)) {
            auto v = i16();
            if (!v)
                return std::nullopt;
            r.number = *v;
        } else {
            auto v = f32();
            if (!v)
                return std::nullopt;
            r.number = *v;
        }
        f.records.push_back(r);
    }
    for (int i = 0; i < 13; ++i) {
        auto c = i32();
        if (!c)
            return std::nullopt;
        f.palette.push_back(*c);
    }
    for (const char* name : {"Root", "MultiEcho", "NoiseLevel", "AlarmStatus", "SviwCheck", "SviwThreshold"}) {
        auto v = i16();
        if (!v)
            return std::nullopt;
        f.records.push_back(Record{QString::fromLatin1(name), {}, 0, double(*v), false});
    }
    for (QByteArray* block : {&f.imageBlock, &f.defectBlock}) {
        auto n = i32();
        auto b = n ? take(*n) : std::nullopt;
        if (!b)
            return std::nullopt;
        *block = *b;
    }
    for (int i = 0; i < 51; ++i) {
        auto v = f32();
        if (!v)
            return std::nullopt;
        f.prValues.push_back(*v);
    }
    if (at != bytes.size())
        return std::nullopt;
    return f;
}

inline const Record* record(const DataFile& f, const QString& name)
{
    for (const Record& r : f.records)
        if (r.name == name)
            return &r;
    return nullptr;
}

} // namespace module_e2e
