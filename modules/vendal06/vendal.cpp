#include "vendal.h"
#include <module.h>
#include "module_vendal.h"

#include "frmback_vendal.h"
#include "interface/vendal06.h"
#include "pagefactory_vendal.h"
#include "ppform_vendal.h"
#include "shappform_vendal.h"

#include <icons.h>
#include <ppform.h>

#include <QPainter>
#include <QPainterPath>

namespace vendal06 {

namespace {

// A curved wall seen end-on with a band of map cells laid over its surface.
QImage drawCombinedScanIcon(int resource)
{
    return tmpl::ModuleIconImage(resource, [](QPainter& p, qreal s) {
        p.setPen(QPen(QColor(0, 0, 128), 2 * s));
        p.setBrush(QColor(228, 240, 255));
        QPainterPath wall;
        wall.arcMoveTo(QRectF(-4 * s, 6 * s, 40 * s, 40 * s), 150);
        wall.arcTo(QRectF(-4 * s, 6 * s, 40 * s, 40 * s), 150, -120);
        wall.arcTo(QRectF(4 * s, 14 * s, 24 * s, 24 * s), 30, 120);
        wall.closeSubpath();
        p.drawPath(wall);
        static const QColor cells[] = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 0), QColor(0, 255, 255),
                                       QColor(0, 255, 0)};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 5; ++i)
            p.fillRect(QRectF((4 + 5 * i) * s, 2 * s, 5 * s, 5 * s), cells[i]);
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
    ModuleIdentity id = templateIdentity();
    id.word = QStringLiteral("Vendal");
    id.appId = 11;
    id.library = QStringLiteral("Vendal06");
    id.title = QStringLiteral("Carvath Ostrum CU");
    id.description = QStringLiteral("Sorvik 2006 Carvath Ostrum CU");
    id.readerDescription = id.description;
    id.languageNumber = QStringLiteral("11");
    id.fileVersion = 3;
    id.largeIcon = 101;
    id.smallIcon = 106;
    id.drawIcon = &drawCombinedScanIcon;
    id.inspectorIid = IID__Inspector;
    id.readerIid = IID__Reader;
    id.appsValueName = QString(); // the module writes no Apps value
    id.languageAtCreation = true;
    // The large window's DGS functions stay off; its answers leave the stop
    // of firing to HidePRWindow.
    id.dgsEnabled = false;
    id.answerStopsFiring = false;
    // Start knows no weld position and no active DAC.
    id.startClearsWeldPosition = false;
    id.startResetsActiveDac = false;
    // The imaging control keeps its own data after the values and their offset word.
    id.fileLayout = FileLayout::ControlAppended;

    // The parameters in creation order: the template's rows where the
    // module has the parameter, then its own.
    constexpr int LS = pfLoad | pfSave;
    const vb::Variant none;
    const std::vector<ParamRow> own = {
        {QStringLiteral("RegionDepth"), ptSingle, 2.0f, none, LS},
        {QStringLiteral("RegionThick"), ptSingle, 20.0f, 1.0f, LS},
        {QStringLiteral("RegionWidth"), ptSingle, 20.0f, 1.0f, LS},
        {QStringLiteral("PipeDiameter"), ptSingle, 200.0f, 8.0f, LS},
        {QStringLiteral("InspMethod"), ptInteger, int16_t(imPulseEcho), none, LS},
        {QStringLiteral("ColorsNum"), ptInteger, int16_t(255), none, LS},
        {QStringLiteral("ColInt"), ptInteger, int16_t(1), none, LS},
        {QStringLiteral("ColStart"), ptInteger, int16_t(1), none, LS},
        // Taken from the on-line colour scale when a file is saved; never kept.
        {QStringLiteral("CSMode"), ptInteger, int16_t(0), none, 0},
    };
    const QStringList creation = ParamNames({"MeasUnit", "AirBrnUS", "MicDia", "JobNo", "Date"}) + textParams().mid(1)
                                 + ParamNames({"ProbeDelay", "ProbeAngle", "ProbeXValue", "ScanIndex", "RegionDepth",
                                               "Base", "Coloring", "RegionThick", "RegionWidth", "Root", "MultiEcho",
                                               "NoiseLevel", "AlarmStatus", "PipeDiameter", "InspMethod", "ColorsNum",
                                               "ColInt", "ColStart", "CSMode"});
    std::vector<ParamRow> rows;
    for (const QString& name : creation) {
        const ParamRow* row = id.row(name);
        for (const ParamRow& o : own)
            if (o.name == name)
                row = &o;
        rows.push_back(*row);
    }
    id.params = std::move(rows);

    id.loadOrder = textParams()
                   + ParamNames({"ProbeDelay", "ProbeAngle", "ProbeXValue", "ScanIndex", "RegionThick", "RegionWidth",
                                 "Base", "PipeDiameter", "RegionDepth", "InspMethod", "ColorsNum", "ColInt",
                                 "ColStart", "Coloring", "Root", "MultiEcho", "NoiseLevel", "AlarmStatus", "AirBrnUS",
                                 "MicDia"});
    // The depth of the region and the curvature keep their numbers across a unit change.
    id.unitDropOrder = ParamNames({"Base", "ScanIndex", "RegionWidth", "RegionThick"});
    id.saveOrder = ParamNames({"MeasUnit"}) + textParams()
                   + ParamNames({"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "RegionThick", "RegionWidth",
                                 "Base", "RegionDepth", "Coloring", "Root", "MultiEcho", "AlarmStatus",
                                 "PipeDiameter", "InspMethod", "ColorsNum", "ColInt", "ColStart"});
    id.fileRecords = ParamNames({"MeasUnit", "AirBrnUS", "Date"}) + textParams()
                     + ParamNames({"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "RegionThick", "RegionWidth",
                                   "Base", "RegionDepth"});
    id.fileTailRecords = ParamNames({"Root", "MultiEcho", "NoiseLevel", "AlarmStatus", "PipeDiameter", "InspMethod",
                                     "ColorsNum", "ColStart", "ColInt", "CSMode"});

    // The Reader's set: every stored record with the Inspector's type, then
    // Coloring (no MicDia).
    id.readerParams.clear();
    for (const QString& n : id.fileRecords + id.fileTailRecords)
        id.readerParams.push_back({n, id.row(n)->type});
    id.readerParams.push_back({QStringLiteral("Coloring"), ptText});
    // Files of layout 1 and 2 end their tail records with PipeDiameter.
    for (const auto& [name, before] : {std::pair{"InspMethod", 1}, std::pair{"ColorsNum", 255},
                                       std::pair{"ColStart", 1}, std::pair{"ColInt", 1}, std::pair{"CSMode", 0}})
        id.recordsSince.push_back({QString::fromLatin1(name), 3, vb::Variant(int16_t(before))});
    // An imported colour scale is stored for every user alike.
    id.userScaleCopy = false;
    return id;
}

} // namespace

const tmpl::ModuleIdentity& vendalIdentity()
{
    static const tmpl::ModuleIdentity id = makeIdentity();
    return id;
}

Vendal06Module::Vendal06Module(tmpl::ModuleIdentity identity) : ModuleWith(std::move(identity))
{
    // The wizard with the module's controller and pages.
    showWizard = ShowWizard;
    makePageFactory = MakePageFactory;
    // The window of the stored method: the template's opening, the window
    // made for the method that the Reader read.
    makeWindow = [](tmpl::Module& m, int16_t method) -> std::unique_ptr<tmpl::PPWindow> {
        return method == imPulseEcho ? MakePulseEchoWindow(m) : MakeAttenuationWindow(m);
    };
    tmpl::UsePostProcessingWindow(*this, [this](tmpl::Module&) { return std::move(opening_); });
    const auto open = showPostProcessing;
    showPostProcessing = [this, open](tmpl::Reader& r) {
        own().ImageDataLoaded = vb::False;
        const tmpl::InspParam* method = r.InspMethod();
        opening_ = makeWindow ? makeWindow(*this, method ? method->integer() : int16_t(imPulseEcho)) : nullptr;
        if (!opening_)
            return true; // no window: nothing opens
        const bool shown = open(r);
        // The window the stored-data views enable again when they close.
        own().ActivePPForm = shown ? qobject_cast<forms::Form*>(postProcessingWindow.get()) : nullptr;
        return shown;
    };
}

int16_t PRModeOf(float dacMode, float dacPoints)
{
    if (vb::CInt(dacPoints) < 2)
        return 0;
    const int16_t mode = vb::CInt(dacMode);
    return mode == 3 ? int16_t(1) : mode;
}

void Reader::GetPRMode(int16_t& Mode) const
{
    float mode = 0, points = 0;
    GetPRParam(40, mode);
    GetPRParam(41, points);
    Mode = PRModeOf(mode, points);
}


void Vendal06Module::languageLoaded(tmpl::LanguageLoad result)
{
    own().LanguageLoaded = result == tmpl::LanguageLoad::Loaded ? vb::True : vb::False;
}

void Vendal06Module::writingTailRecords(tmpl::Inspector& inspector)
{
    const int32_t mode = own().Lornet1 ? own().Lornet1->ColorMode() : 0;
    inspector.param(u"CSMode")->setValue(int16_t(mode));
}

Vendal06Module& vendalModule()
{
    return Vendal06Module::current();
}

Vendal06Context& vendalContext(tmpl::Module& module)
{
    return static_cast<Vendal06Module&>(module).vendal();
}

} // namespace vendal06

#include "moc_vendal.cpp"
