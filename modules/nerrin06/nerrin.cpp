/*
 * Builds the module's identity with its parameter tables, sets up the module object, and carries a
 * stored map's block from the Reader to the map control through a temporary file. The identity
 * starts as the template's and is changed field by field, once, on first use. When a stored map is
 * opened, the block is parked in a file, the window is opened and asks the Reader to hand that
 * file to its control, and the file is deleted. The Reader owns the file's name from parking to
 * deletion, and the steps must run in that order because parking empties the block in memory.
 */
#include "nerrin.h"
#include <module.h>
#include "module_nerrin.h"

#include "frmback_nerrin.h"
#include "ppform_nerrin.h"

#include <datafile.h>
#include <icons.h>
#include <module1.h>
#include <ppform.h>

#include <com/dispatch.h>
#include <com/error.h>
#include <outside/tolvar/interface/tolvar.h>
#include <system/folders.h>
#include <vb/files.h>
#include <vb/filesystem.h>

#include <QPainter>

namespace nerrin06 {

namespace {

// A floor seen from above with the two microphones at its edge and the probe's track.
QImage drawFloorMapIcon(int resource)
{
    // Positions, radii and pen widths are all multiples of s, so the picture keeps its proportions
    // at whatever size the icon is asked for.
    return tmpl::ModuleIconImage(resource, [](QPainter& p, qreal s) {
        p.setPen(QPen(QColor(0, 0, 128), 2 * s));
        p.setBrush(QColor(228, 240, 255));
        p.drawRect(QRectF(4 * s, 6 * s, 24 * s, 22 * s));
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(QPointF(4 * s, 4 * s), 2.5 * s, 2.5 * s);
        p.drawEllipse(QPointF(28 * s, 4 * s), 2.5 * s, 2.5 * s);
        p.setPen(QPen(QColor(0, 160, 0), 2 * s));
        p.drawPolyline(QPolygonF({QPointF(8 * s, 24 * s), QPointF(12 * s, 12 * s), QPointF(18 * s, 20 * s),
                                  QPointF(24 * s, 10 * s)}));
    });
}

// The template's free texts without the comments, which are never kept in the registry.
QStringList keptTexts()
{
    QStringList texts = tmpl::TextParams();
    texts.removeOne(QStringLiteral("Comments"));
    return texts;
}

// Whatever is not set here keeps the template's value, so a new field in the template's identity
// reaches this module unchanged until a line is added for it.
tmpl::ModuleIdentity makeIdentity()
{
    using namespace tmpl;
    ModuleIdentity id = templateIdentity();
    id.word = QStringLiteral("Nerrin");
    id.appId = 9;
    id.library = QStringLiteral("Nerrin06");
    id.title = QStringLiteral("Nerrin");
    id.description = QStringLiteral("Sorvik 2006 Nerrin");
    id.readerDescription = id.description;
    id.languageNumber = QStringLiteral("09");
    id.fileVersion = 2;
    id.largeIcon = 101;
    id.smallIcon = 106;
    id.drawIcon = &drawFloorMapIcon;
    id.appsValueName = QString(); // the module writes no Apps value
    id.languageAtCreation = false;
    id.dgsEnabled = false;
    // No weld position and no active-DAC flag: Start resets neither.
    id.startClearsWeldPosition = false;
    id.startResetsActiveDac = false;
    // Leaving the panel for the set-up page stops firing by hiding it.
    id.answerStopsFiring = false;
    id.fileLayout = FileLayout::PRThenBlock;
    id.statusBarName = QStringLiteral("StatusBar");

    // The parameters in creation order.
    constexpr int LS = pfLoad | pfSave;
    const vb::Variant none;
    // An empty string is a real default, while the untouched variant above means that no value is
    // given; the two are not interchangeable in the rows below.
    const vb::Variant empty = QString();
    id.params.clear();
    id.addParam("MeasUnit", ptText, QStringLiteral("mm"), none, LS);
    id.addParam("AirBrnUS", ptSingle, 0.033f, none, pfLoad | pfCommon);
    id.addParam("MicDia", ptSingle, 18.0f, none, pfLoad | pfCommon);
    id.addParam("JobNo", ptText, empty, none, LS);
    id.addParam("Date", ptText, empty, none, 0);
    // The first template text is skipped here. Comments gets neither the load nor the save flag,
    // which agrees with keptTexts leaving it out of both orders.
    for (const QString& t : TextParams().mid(1))
        id.params.push_back({t, ptText, empty, none, t == u"Comments" ? 0 : LS});
    id.addParam("ProbeDelay", ptSingle, 4.4f, none, LS);
    id.addParam("ProbeAngle", ptInteger, int16_t(45), none, LS);
    id.addParam("ProbeXValue", ptSingle, 13.0f, none, LS);
    // ScanIndex, Base, WeldThick and WeldWidth are the rows with a second value, and the same four
    // names make up unitDropOrder below; keep the two in step.
    id.addParam("ScanIndex", ptSingle, 3.0f, 0.1f, LS);
    id.addParam("SkipNo", ptInteger, int16_t(2), none, LS);
    id.addParam("Base", ptSingle, 220.0f, 10.0f, LS);
    id.addParam("Coloring", ptText, QStringLiteral("Pseudo"), none, LS);
    id.addParam("WeldThick", ptSingle, 20.0f, 1.0f, LS);
    id.addParam("WeldWidth", ptSingle, 20.0f, 1.0f, LS);
    id.addParam("MicPosition", ptInteger, int16_t(1), none, LS);
    id.addParam("AboveWeld", ptInteger, int16_t(0), none, LS);
    id.addParam("MultiEcho", ptInteger, int16_t(0), none, LS);
    id.addParam("NoiseLevel", ptInteger, int16_t(0), none, LS);
    id.addParam("AlarmStatus", ptInteger, int16_t(1), none, LS);
    id.addParam("SviwCheck", ptInteger, int16_t(0), none, LS);
    id.addParam("TolvarSwivelLimit", ptInteger, int16_t(30), none, LS);
    id.addParam("TolvarMinSwivelLimit", ptInteger, int16_t(0), none, LS);

    // Shared by the load and the save order. AirBrnUS and MicDia carry no save flag, so they are
    // added to the load order alone.
    const QStringList numbers = ParamNames({"ProbeDelay", "ProbeAngle", "ProbeXValue", "ScanIndex", "WeldThick",
                                            "WeldWidth", "Base", "SkipNo", "Coloring", "MicPosition", "AboveWeld",
                                            "MultiEcho", "NoiseLevel", "AlarmStatus", "SviwCheck",
                                            "TolvarSwivelLimit", "TolvarMinSwivelLimit"});
    id.loadOrder = keptTexts() + numbers + ParamNames({"AirBrnUS", "MicDia"});
    id.unitDropOrder = ParamNames({"Base", "ScanIndex", "WeldWidth", "WeldThick"});
    id.saveOrder = ParamNames({"MeasUnit"}) + keptTexts() + numbers;
    // The order of these names is the order of the records, so moving or inserting one changes the
    // layout that files already written are read by.
    id.fileRecords = ParamNames({"MeasUnit", "AirBrnUS", "Date"}) + TextParams()
                     + ParamNames({"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "WeldThick", "WeldWidth",
                                   "Base", "SkipNo"});
    id.fileTailRecords = ParamNames({"MicPosition", "AboveWeld", "MultiEcho", "NoiseLevel", "AlarmStatus",
                                     "SviwCheck", "TolvarSwivelLimit", "TolvarMinSwivelLimit"});

    // The Reader's set: every stored record with the Inspector's type, then Coloring.
    id.readerParams.clear();
    // The type comes from the row added above, and the row is used without a null check, so each
    // name in the two record lists must have its addParam.
    for (const QString& n : id.fileRecords + id.fileTailRecords)
        id.readerParams.push_back({n, id.row(n)->type});
    id.readerParams.push_back({QStringLiteral("Coloring"), ptText});
    // The instrument sheet: 640 px wide, the title centred by its plain width,
    // the curve mode labelled with the library's "DAC Mode:" (text 286, as the
    // printed table has it; text 147 is the pulser mode's label).
    id.setupSheetLayout.width = 640;
    id.setupSheetLayout.titleWidthBeforeBold = true;
    id.setupSheetLayout.labelTexts = {{34, 286}};
    return id;
}

} // namespace

const tmpl::ModuleIdentity& nerrinIdentity()
{
    // Built at the first call and shared by all later ones; the returned reference stays good
    // until the program ends.
    static const tmpl::ModuleIdentity id = makeIdentity();
    return id;
}

Nerrin06Module::Nerrin06Module() : ModuleWith(nerrinIdentity())
{
    showWizard = ShowWizard;
    makePageFactory = [](tmpl::Module& m) { return std::make_unique<PageFactory>(m); };
    // An empty function selects the module's own PPForm.
    usePostProcessingWindow({});
}

void Nerrin06Module::usePostProcessingWindow(std::function<std::unique_ptr<tmpl::PPWindow>(tmpl::Module&)> make)
{
    if (!make)
        make = [](tmpl::Module& m) { return std::make_unique<PPForm>(m); };
    // Has to run before the two assignments below, which move the functions found in
    // showPostProcessing and closePostProcessing into their wrappers and call them from there.
    tmpl::UsePostProcessingWindow(*this, std::move(make));
    showPostProcessing = [open = std::move(showPostProcessing)](tmpl::Reader& reader) {
        // A Reader of another class has no block to park, and a failed parking leaves nothing to
        // show; both refuse the file before a window is made.
        auto* own = qobject_cast<Reader*>(&reader);
        if (!own || !own->ParkMapData())
            return false;
        const bool shown = open(reader);
        // Taken by the map or refused: the parked block goes either way.
        own->DropMapData();
        return shown;
    };
    closePostProcessing = [close = std::move(closePostProcessing)](tmpl::Reader& reader) {
        // Calling an empty std::function throws, hence the test; the parked file is dropped with
        // or without a close function.
        if (close)
            close(reader);
        if (auto* own = qobject_cast<Reader*>(&reader))
            own->DropMapData();
    };
}


// Records the outcome of loading in the module's own variables. The name changes in two of the
// three cases: to English when no library was loaded, and to the library's text 97 when one was.
void Nerrin06Module::languageLoaded(tmpl::LanguageLoad result)
{
    switch (result) {
    case tmpl::LanguageLoad::NoFamily:
        // Not even a library of the module's number: the name stays as it was.
        own().LanguageLoaded = false;
        break;
    case tmpl::LanguageLoad::NotLoaded:
        own().LanguageLoaded = false;
        own().LanguageName = QStringLiteral("English");
        break;
    case tmpl::LanguageLoad::Loaded:
        own().LanguageLoaded = true;
        own().LanguageName = tmpl::LangString(context(), 97);
        break;
    }
}

Nerrin06Module& nerrinModule() { return Nerrin06Module::current(); }

// Names the same file twice, as the source of the block and as the target, for the template's save
// from a block file. The using declaration in the class keeps that overload visible beside this
// one.
void Inspector::SaveDataFile(const QString& FileName, const vb::Array<float>& PRParams)
{
    SaveDataFile(FileName, FileName, PRParams);
}

QString TempFileName()
{
    return sys::tempFileName(sys::tempFolder(), QStringLiteral("nrn"));
}

// Catches a block that was parked but not handed over or dropped before the Reader goes.
Reader::~Reader()
{
    DropMapData();
}

// Writes the block to a new file and then frees it in memory, so a call serves one reading of a
// file: a second would delete the parked copy and park an empty block. An empty block still
// succeeds, with a file of no length.
bool Reader::ParkMapData()
{
    DropMapData();
    vb::Array<uint8_t>& block = imageBlock();
    const QString path = TempFileName();
    if (path.isEmpty())
        return false;
    const int16_t f = vb::FreeFile();
    try {
        vb::Open(path, vb::OpenMode::Binary, f);
        // The file number is closed before the error travels on, since DropMapData below cannot
        // count on deleting a file that is still open.
        try {
            if (block.count() > 0)
                vb::Put(f, 1, block);
        } catch (...) {
            vb::Close(f);
            throw;
        }
        vb::Close(f);
    } catch (const vb::Error&) {
        // The path is stored first because DropMapData deletes what the member names. The block in
        // memory is still whole on this way out.
        m_mapDataFile = path;
        DropMapData();
        return false;
    }
    m_mapDataFile = path;
    block = {};
    return true;
}

void Reader::DropMapData()
{
    if (m_mapDataFile.isEmpty())
        return;
    // A failed deletion is swallowed and the name forgotten all the same, so the call can be
    // repeated and can be made from the destructor.
    try {
        vb::Kill(m_mapDataFile);
    } catch (const vb::Error&) {
    }
    m_mapDataFile.clear();
}

void Reader::PutMapData(QObject* MapControl, vb::Bool& Ok) try {
    // Set before anything can fail, so the caller finds False when no block is parked or the
    // control raises.
    Ok = vb::False;
    if (m_mapDataFile.isEmpty())
        return;
    // Deleted and forgotten however the control answers, or when it raises.
    struct Dropped {
        Reader& reader;
        // Runs as the body is left, before a handler of the function's try block is entered, so
        // the file is already gone when an error is dealt with.
        ~Dropped() { reader.DropMapData(); }
    } dropped{*this};
    vb::Variant args[] = {m_mapDataFile};
    Ok = vb::CBool(com::invokeByRef(MapControl, tolvar::dispid::LoadFromFile, com::CallKind::Method, args))
             ? vb::True
             : vb::False;
} COM_CATCH

} // namespace nerrin06

namespace tmpl {

Module& thisModule()
{
    // One module for each thread, made at the first call there and destroyed when the thread ends;
    // the default arguments of Inspector and Reader refer to it.
    thread_local nerrin06::Nerrin06Module module;
    return module;
}

} // namespace tmpl

#include "moc_nerrin.cpp"
