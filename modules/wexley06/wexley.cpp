/*
 * Sets the corrosion module up largely as data: the template's identity is copied, its names,
 * flags and parameter table are replaced, and lists of parameter names fix the order for loading,
 * saving, unit changes and file records. The finished identity is built once and goes to the
 * module's constructor, which also plugs in the wizard and its pages. Each thread that asks for
 * the module gets its own instance, completed on the first call. Parameters are matched by name,
 * so a name in a list has to be spelled as in its table row.
 */
#include "wexley.h"
#include <module.h>
#include "module_wexley.h"

#include "frmback_wexley.h"
#include "pagefactory_wexley.h"
#include "ppform_wexley.h"

#include <icons.h>
#include <module1.h>

#include <QPainter>

namespace wexley06 {

namespace {

// A wall seen from above as a map of thickness cells, one thinned patch in it.
QImage drawCorrosionIcon(int resource)
{
    return tmpl::ModuleIconImage(resource, [](QPainter& p, qreal s) {
        static const QColor cells[4][4] = {
            {QColor(0, 255, 0), QColor(0, 255, 0), QColor(0, 255, 255), QColor(0, 255, 0)},
            {QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 0), QColor(0, 255, 255)},
            {QColor(0, 255, 255), QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0)},
            {QColor(0, 255, 0), QColor(0, 255, 255), QColor(0, 255, 0), QColor(0, 255, 0)},
        };
        p.setPen(Qt::NoPen);
        // Cell c starts at 4 + 6c, so the four cells end at 28, the far edge of the 24-unit frame.
        // The frame is drawn last, or the cells would cover the inner half of its line.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                p.fillRect(QRectF((4 + 6 * c) * s, (4 + 6 * r) * s, 6 * s, 6 * s), cells[r][c]);
        p.setPen(QPen(QColor(0, 0, 128), 2 * s));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4 * s, 4 * s, 24 * s, 24 * s));
    });
}

// The template's free texts without the welding method, which this module lacks.
const QStringList& textParams()
{
    static const QStringList t = [] {
        QStringList texts = tmpl::TextParams();
        texts.removeOne(QStringLiteral("WeldMethod"));
        return texts;
    }();
    return t;
}

tmpl::ModuleIdentity makeIdentity()
{
    using namespace tmpl;
    // Fields not assigned below keep the template's values.
    ModuleIdentity id = templateIdentity();
    id.word = QStringLiteral("Wexley");
    id.appId = 12;
    id.library = QStringLiteral("Wexley06");
    id.title = QStringLiteral("Wexley");
    id.description = QStringLiteral("Sorvik 2006 Corrosion Mapping");
    id.readerDescription = id.description;
    id.languageNumber = QStringLiteral("12");
    id.fileVersion = 2;
    id.largeIcon = 101;
    id.smallIcon = 106;
    id.drawIcon = &drawCorrosionIcon;
    id.appsValueName = QString(); // the module writes no Apps value
    id.languageAtCreation = true;
    id.startClearsWeldPosition = false;
    id.startResetsActiveDac = false;
    id.dgsEnabled = false;
    // The map control keeps its own data after the values and their offset word.
    id.fileLayout = FileLayout::ControlAppended;
    id.statusBarName = QStringLiteral("StatusBar");

    // The parameters in creation order.
    constexpr int LS = pfLoad | pfSave;
    // An unset Variant marks a row without a second value; the empty string after it is a real
    // text default, so the two cannot be swapped.
    const vb::Variant none;
    const vb::Variant empty = QString();
    id.params.clear();
    id.addParam("MeasUnit", ptText, QStringLiteral("mm"), none, LS);
    id.addParam("AirBrnUS", ptSingle, 0.033f, none, pfLoad | pfCommon);
    id.addParam("MicDia", ptSingle, 18.0f, none, pfLoad | pfCommon);
    id.addParam("JobNo", ptText, empty, none, LS);
    id.addParam("Date", ptText, empty, none, 0);
    // mid(1) skips the first name of the list, because JobNo is added by hand above to let Date
    // follow it in the creation order.
    for (const QString& t : textParams().mid(1))
        id.params.push_back({t, ptText, empty, none, LS});
    id.addParam("ProbeDelay", ptSingle, 4.4f, none, LS);
    id.addParam("ProbeAngle", ptInteger, int16_t(45), none, LS);
    id.addParam("ProbeXValue", ptSingle, 13.0f, none, LS);
    id.addParam("ScanIndex", ptSingle, 3.0f, 0.1f, LS);
    id.addParam("RegionDepth", ptSingle, 2.0f, none, LS);
    id.addParam("Base", ptSingle, 220.0f, 10.0f, LS);
    id.addParam("Coloring", ptText, QStringLiteral("Pseudo"), none, LS);
    id.addParam("RegionThick", ptSingle, 20.0f, 1.0f, LS);
    id.addParam("RegionWidth", ptSingle, 20.0f, 1.0f, LS);
    id.addParam("Root", ptInteger, int16_t(0), none, LS);
    id.addParam("MultiEcho", ptInteger, int16_t(0), none, LS);
    // The one row with pfZeroOnLoad. It has no pfSave and is missing from saveOrder, yet it has
    // its place in loadOrder and in the file's tail records.
    id.addParam("NoiseLevel", ptInteger, int16_t(0), none, pfZeroOnLoad);
    id.addParam("AlarmStatus", ptInteger, int16_t(1), none, LS);
    id.addParam("PipeDiameter", ptSingle, 200.0f, 8.0f, LS);

    id.loadOrder = textParams()
                   + ParamNames({"ProbeDelay", "ProbeAngle", "ProbeXValue", "ScanIndex", "RegionThick", "RegionWidth",
                                 "Base", "PipeDiameter", "RegionDepth", "Coloring", "Root", "MultiEcho", "NoiseLevel",
                                 "AlarmStatus", "AirBrnUS", "MicDia"});
    // The depth of the region and the curvature keep their numbers across a unit change.
    id.unitDropOrder = ParamNames({"Base", "ScanIndex", "RegionWidth", "RegionThick"});
    // Date, AirBrnUS, MicDia and NoiseLevel are left out, in step with their rows, which lack
    // pfSave. A parameter that is to be saved needs both the flag and a place here.
    id.saveOrder = ParamNames({"MeasUnit"}) + textParams()
                   + ParamNames({"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "RegionThick", "RegionWidth",
                                 "Base", "RegionDepth", "Coloring", "Root", "MultiEcho", "AlarmStatus",
                                 "PipeDiameter"});
    id.fileRecords = ParamNames({"MeasUnit", "AirBrnUS", "Date"}) + textParams()
                     + ParamNames({"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "RegionThick", "RegionWidth",
                                   "Base", "RegionDepth"});
    id.fileTailRecords = ParamNames({"Root", "MultiEcho", "NoiseLevel", "AlarmStatus", "PipeDiameter"});

    // The Reader's set: every stored record with the Inspector's type, then
    // Coloring (no MicDia).
    id.readerParams.clear();
    // The row found is dereferenced at once, so each name in the two file lists needs a row in
    // params, and params must be filled before this loop.
    for (const QString& n : id.fileRecords + id.fileTailRecords)
        id.readerParams.push_back({n, id.row(n)->type});
    id.readerParams.push_back({QStringLiteral("Coloring"), ptText});
    return id;
}

} // namespace

const tmpl::ModuleIdentity& wexleyIdentity()
{
    // Built on the first call and kept to the end of the program, so the modules of different
    // threads share one identity and may hold references to it.
    static const tmpl::ModuleIdentity id = makeIdentity();
    return id;
}

Wexley06Module::Wexley06Module() : ModuleWith(wexleyIdentity())
{
    // The wizard with the module's controller and pages.
    showWizard = ShowWizard;
    makePageFactory = MakePageFactory;
}

void Wexley06Module::languageLoaded(tmpl::LanguageLoad result)
{
    // The two failures differ in the name: NotLoaded resets it to English, while NoFamily clears
    // just the flag. For Loaded, the name is read from the language's own texts.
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

Wexley06Module& wexleyModule()
{
    return Wexley06Module::current();
}

} // namespace wexley06

namespace tmpl {

Module& thisModule()
{
    thread_local wexley06::Wexley06Module module;
    // Initialised after the module and once per thread, so the post-processing is set up on a
    // finished module and not again on later calls. What the lambda calls must not come back into
    // thisModule() on the same thread, since re-entering a declaration during its initialisation
    // is undefined.
    thread_local const bool windows = [] {
        wexley06::UseCorrosionPostProcessing(module);
        return true;
    }();
    (void)windows;
    return module;
}

} // namespace tmpl

#include "moc_wexley.cpp"
