/*
 * Runs the window in which a recorded corrosion map is viewed and measured. design builds the
 * menus, the map control, the colour strip and the read-out frame; Form_Load sizes and captions
 * the window; InitReader then ties it to a reader, which loads the map and supplies the palette.
 * Menu clicks mostly become calls to the map by member name, and the map answers through the
 * Kilvane1_ handlers, which update ticks and read-outs. ScaleColors and ScaleLabels are shared
 * between the colouring and region code and must be filled before the strip is drawn.
 */
#include "ppform_wexley.h"

#include "ppsetup_wexley.h"

#include <latebound.h>
#include <moduleclass.h>
#include <module1.h>
#include <pagelook.h>
#include <ppform.h>
#include <ppprobe_cscan.h>
#include <reader.h>

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <gdi/color.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/kilvane/interface/kilvane.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <cmath>

namespace wexley06 {

namespace {

constexpr double kDesignWidth = 9480;
constexpr double kDesignHeight = 6510;
const gdi::OleColor kGrey = gdi::RGB(192, 192, 192);

} // namespace

PPForm::PPForm(tmpl::Module& module) : tmpl::PPWindow(module) {}

PPForm::~PPForm() = default;

// Gives null while there is no control, and mapCall, mapGet and mapLet then pass that null on to
// the late-bound helpers.
QObject* PPForm::map() const
{
    return Kilvane1 ? com::qobjectOf(Kilvane1.get()) : nullptr;
}

// Members are found by name at run time, so a misspelt name or a wrong argument list here gets
// past the build.
vb::Variant PPForm::mapCall(QStringView member, std::initializer_list<vb::Variant> args)
{
    return tmpl::callMember(map(), member, args);
}

vb::Variant PPForm::mapGet(QStringView member)
{
    return tmpl::getMember(map(), member);
}

void PPForm::mapLet(QStringView member, const vb::Variant& value)
{
    tmpl::letMember(map(), member, value);
}

void PPForm::design()
{
    designFrame(kDesignWidth, kDesignHeight);

    // ---- menus
    auto menu = [this](const char* name, const char* caption, forms::Menu* parent,
                       void (PPForm::*handler)() = nullptr, bool visible = true) {
        // A null parent puts the menu on the bar itself, and a null handler leaves it as a heading
        // or separator that does nothing when clicked.
        forms::Menu* m = addMenu(QString::fromLatin1(name), QString::fromUtf8(caption), parent);
        if (handler)
            connect(m, &forms::Control::Click, this, handler);
        m->setVisible(visible);
        return m;
    };
    mnuFile = menu("mnuFile", "File", nullptr);
    designPrintTo(mnuFile);
    mnuPrintNormal = menu("mnuPrintNormal", "Print", mnuFile);
    mnuPrintWhole = menu("mnuPrintWhole", "Whole Report", mnuPrintNormal, &PPForm::mnuPrintWhole_Click);
    mnuPrintGraphics = menu("mnuPrintGraphics", "Graphics Only", mnuPrintNormal, &PPForm::mnuPrintGraphics_Click);
    // Starts hidden because it shares the caption "Print" with mnuPrintNormal; mnuIP_Click swaps
    // the two so that one of them shows at a time.
    mnuPrintIP = menu("mnuPrintIP", "Print", mnuFile, &PPForm::mnuPrintIP_Click, false);
    mnuSep = menu("mnuSep", "-", mnuFile);
    mnuExit = menu("mnuExit", "Exit", mnuFile, &PPForm::mnuExit_Click);

    mnuView = menu("mnuView", "View", nullptr);
    mnuPrimary = menu("mnuPrimary", "Primary Information", mnuView);
    mnuObject = menu("mnuObject", "Description of the Object Under Test", mnuPrimary, &PPForm::mnuObject_Click);
    mnuData = menu("mnuData", "Inspection Data", mnuPrimary, &PPForm::mnuData_Click);
    mnuInstrument = menu("mnuInstrument", "Flaw Detector", mnuPrimary, &PPForm::mnuInstrument_Click);
    mnuProbe = menu("mnuProbe", "Probe", mnuPrimary, &PPForm::mnuProbe_Click);
    mnuSorvikData = menu("mnuSorvikData", "Sorvik Setup", mnuPrimary, &PPForm::mnuSorvikData_Click);
    mnuIP = menu("mnuIP", "Sorvik Image Processing", mnuView, &PPForm::mnuIP_Click);
    mnuShwRlShp = menu("mnuShwRlShp", "Real Shape", mnuView, &PPForm::mnuShwRlShp_Click);
    // Hidden at first, like mnuColoring, mnuMeasure, mnuPoint, mnuROI, mnuAF and mnuProfile.
    // mnuIP_Click shows and hides these seven together, so a new tool menu has to join its list as
    // well.
    mnuZoom = menu("mnuZoom", "Zoom Top View", mnuView, &PPForm::mnuZoom_Click, false);
    mnuColoring = menu("mnuColoring", "Coloring", mnuView, nullptr, false);
    mnuColDefault = menu("mnuColDefault", "Pseudo", mnuColoring, &PPForm::mnuColDefault_Click);
    mnuColThermal = menu("mnuColThermal", "Thermal", mnuColoring, &PPForm::mnuColThermal_Click);
    mnuColGray = menu("mnuColGray", "GrayScale", mnuColoring, &PPForm::mnuColGray_Click);
    mnuColCustom = menu("mnuColCustom", "Custom", mnuColoring);
    mnuSubCustom = &addMenuArray(QStringLiteral("mnuSubCustom"), mnuColCustom);
    // Element 0 is made here and stays for the life of the window. InitReader adds further
    // elements from index 1 up, and Form_QueryUnload removes those again.
    mnuSubCustom->add(0)->setCaption(QStringLiteral("Custom1"));
    mnuSubCustom->connectAll(&forms::Control::Click, [this](int index) { mnuSubCustom_Click(index); });

    mnuMeasure = menu("mnuMeasure", "Measurements", nullptr, nullptr, false);
    mnuMeasureLength = menu("mnuMeasureLength", "L-Coordinate, Projection Length", mnuMeasure,
                            &PPForm::mnuMeasureLength_Click);
    mnuMeasureWidth = menu("mnuMeasureWidth", "X-Coordinate, Projection Width", mnuMeasure,
                           &PPForm::mnuMeasureWidth_Click);
    mnuMeasureThick = menu("mnuMeasureThick", "Y-Coordinate - Depth, Projection Height", mnuMeasure,
                           &PPForm::mnuMeasureThick_Click);
    mnuPolygon = menu("mnuPolygon", "Polygon", mnuMeasure, &PPForm::mnuPolygon_Click);
    mnuPoint = menu("mnuPoint", "Point", nullptr, nullptr, false);
    mnuPointAdd = menu("mnuPointAdd", "Add", mnuPoint, &PPForm::mnuPointAdd_Click);
    mnuClearLast = menu("mnuClearLast", "Clear Last", mnuPoint, &PPForm::mnuClearLast_Click);
    mnuClearAll = menu("mnuClearAll", "Clear All", mnuPoint, &PPForm::mnuClearAll_Click);
    mnuROI = menu("mnuROI", "ROI", nullptr, nullptr, false);
    mnuROIOn = menu("mnuROIOn", "ON", mnuROI, &PPForm::mnuROIOn_Click);
    mnuROIOff = menu("mnuROIOff", "OFF", mnuROI, &PPForm::mnuROIOff_Click);
    mnuAF = menu("mnuAF", "Filtering", nullptr, nullptr, false);
    mnuStartDF = menu("mnuStartDF", "ON", mnuAF, &PPForm::mnuStartDF_Click);
    mnuDFNo = menu("mnuDFNo", "OFF", mnuAF, &PPForm::mnuDFNo_Click);
    mnuProfile = menu("mnuProfile", "Profiling", nullptr, nullptr, false);
    mnuProfilingon = menu("mnuProfilingon", "ON", mnuProfile, &PPForm::mnuProfilingon_Click);
    mnuProfilingoff = menu("mnuProfilingoff", "OFF", mnuProfile, &PPForm::mnuProfilingoff_Click);

    // ---- controls
    Kilvane1 = tmpl::placeControlAt(*this, QString::fromLatin1(kilvane::kKilvaneProgId), QStringLiteral("Kilvane1"),
                                    4320, 75, 4995, 6000);
    com::connectEvents(map(), this, u"Kilvane1");
    // The left and top given here and for the map are provisional: Form_Resize works out new ones
    // from the widths, so it is the sizes that matter.
    IColScale1 = tmpl::placeControlAt(*this, QString::fromLatin1(brantle06::kIColScaleProgId),
                                      QStringLiteral("IColScale1"), 9405 - 1275, 75, 1275, 5115);

    Frame2 = add<forms::Frame>(QStringLiteral("Frame2"));
    Frame2->Move(660, 75, 2970, 5055);
    Frame2->setBorderStyle(0);
    Frame2->setBackColor(kGrey);
    Frame2->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
    // The frame belongs to image processing and stays out of sight until mnuIP_Click turns that
    // on.
    Frame2->setVisible(false);
    auto label = [](forms::Label* l, const char* caption, double left, double top, double width, double height) {
        l->setCaption(QString::fromLatin1(caption));
        l->setBackStyle(0);
        l->setForeColor(tmpl::kNavyText);
        l->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
        l->Move(left, top, width, height);
        return l;
    };
    Label6 = label(add<forms::Label>(QStringLiteral("Label6"), Frame2), "Filtration Level: No Filtration", 15, 105,
                   2940, 495);
    Label6->setWordWrap(true);
    Label2 = &addArray<forms::Label>(QStringLiteral("Label2"), Frame2);
    Label3 = &addArray<forms::Label>(QStringLiteral("Label3"), Frame2);
    struct Readout {
        const char* coordinate;
        double top;
        const char* projection;
        double projectionTop;
    };
    // One row per axis, in the order L, X, Y. The row number is also the index into Text1, Text2,
    // Label2 and Label3 and the axis number used by clearReadout, so the rows can't be reordered
    // on their own.
    static constexpr Readout readouts[3] = {
        {"L-Coordinate", 1020, "Projection Length", 1650},
        {"X-Coordinate", 2385, "Projection Width", 3000},
        {"Y-Coordinate - Depth", 3750, "Projection Height", 4365},
    };
    for (int i = 0; i < 3; ++i) {
        const Readout& r = readouts[i];
        // A caption is 255 high and placed 255 above its box, so the two touch: for the first row
        // the caption runs from 765 to 1020, where the box begins.
        label(Label2->add(i), r.coordinate, 15, r.top - 255, 2445, 255);
        Text1[size_t(i)] = tmpl::placeControlAt(*this, QString::fromLatin1(brantle06::kEditBoxProgId),
                                                QStringLiteral("Text1(%1)").arg(i), 15, r.top, 2445, 330, Frame2);
        label(Label3->add(i), r.projection, 15, r.projectionTop - 255, 2445, 255);
        // Text1 holds the coordinate on an axis and Text2 the length of the projection on it;
        // Kilvane1_MeasureReadout picks between them.
        Text2[size_t(i)] =
            tmpl::placeControlAt(*this, QString::fromLatin1(brantle06::kEditBoxProgId),
                                 QStringLiteral("Text2(%1)").arg(i), 15, r.projectionTop, 2445, 330, Frame2);
    }
    auto hidden = [this](const char* name) {
        auto* p = add<forms::PictureBox>(QString::fromLatin1(name));
        p->setVisible(false);
        // With AutoRedraw on, the picture keeps what is drawn into it although the box is never
        // visible on screen at that moment.
        p->setAutoRedraw(true);
        return p;
    };
    // Its proportions are the strip's: the point page prints the strip by them.
    MyColorScalePicture = hidden("MyColorScalePicture");
    MyColorScalePicture->Move(0, 0, 1275, 5115);
    // The captures: no border, so that its image is the size the map control reports.
    Picture1 = hidden("Picture1");
    Picture1->setBorderStyle(0);
    Picture6 = hidden("Picture6");

    designStatusBar();
    placeMenuPainter();
}

void PPForm::Form_Load()
{
    makeReport();
    Frame2->setVisible(false);
    const double px = forms::Screen.TwipsPerPixelX();
    const double py = forms::Screen.TwipsPerPixelY();
    // Centred across the screen and set against its top edge, at a fixed 640 by 480 pixels. At 15
    // twips per pixel that is 9600 by 7200 twips.
    Move((forms::Screen.Width() - 640 * px) / 2, 0, 640 * px, 480 * py);
    InitPrinters();
    SetCaptions();
}

void PPForm::InitPrinters()
{
    // Puts the menus in the state for normal viewing, with the image-processing Print hidden,
    // before the base class deals with the printers.
    mnuPrintTo->setVisible(true);
    mnuPrintNormal->setVisible(true);
    mnuPrintIP->setVisible(false);
    tmpl::PPWindow::InitPrinters();
    // Only ever enables the menu; without a printer its state is left as the base class set it.
    if (m_printersPresent)
        mnuPrintNormal->setEnabled(true);
}

void PPForm::SetCaptions()
{
    const tmpl::ModuleContext& c = m_module.context();
    Frame2->setCaption(tmpl::LangString(c, 205));
    // Pairs each menu with the number of its text in the language table. The two Print menus share
    // 210 and the two separators share 414. Menus that are not listed, such as the ON and OFF
    // entries and the three built-in colour scales, keep their captions from design.
    const std::pair<forms::Menu*, int> captions[] = {
        {mnuFile, 206},         {mnuPrintTo, 207},        {mnuSep1, 414},          {mnuA4, 208},
        {mnuLetter, 209},       {mnuPrintNormal, 210},    {mnuPrintWhole, 211},    {mnuPrintGraphics, 212},
        {mnuPrintIP, 210},      {mnuSep, 414},            {mnuExit, 333},          {mnuView, 213},
        {mnuPrimary, 214},      {mnuObject, 243},         {mnuData, 215},          {mnuInstrument, 216},
        {mnuProbe, 217},        {mnuSorvikData, 218},     {mnuIP, 416},            {mnuShwRlShp, 504},
        {mnuZoom, 510},         {mnuColoring, 417},       {mnuColCustom, 222},     {mnuMeasure, 228},
        {mnuMeasureLength, 229}, {mnuMeasureWidth, 230},  {mnuMeasureThick, 231},  {mnuPolygon, 484},
        {mnuPoint, 511},        {mnuPointAdd, 512},       {mnuClearLast, 240},     {mnuClearAll, 241},
        {mnuROI, 485},          {mnuAF, 430},             {mnuProfile, 234},
    };
    for (const auto& [m, id] : captions)
        m->setCaption(tmpl::LangString(c, id));
}

// Falls back to millimetres until InitReader has set m_reader, so the formatting helpers can be
// called early.
QString PPForm::unit() const
{
    return m_reader ? m_reader->InchFactorString() : QStringLiteral("mm");
}

// Inches need the third decimal to resolve about as finely as two decimals do in millimetres. The
// test is on the unit text, so anything other than "mm" gets three.
int PPForm::decimals() const
{
    return unit() == u"mm" ? 2 : 3;
}

QString PPForm::number(double value) const
{
    // For example, 12.3456 becomes 12.35 in millimetres and 12.346 otherwise.
    return vb::CStr(vb::Round(value, decimals()));
}

// Fills 13 labels, the upper bounds of evenly spaced steps from depth to depth + thick. With depth
// 2 and thick 12 in millimetres, label 0 reads "<=2mm", label 6 "<=8mm" and label 12 "<=14mm". The
// strip doesn't change until sendPalette passes the labels on.
void PPForm::setScaleLabels(double depth, double thick)
{
    for (int i = 0; i <= 12; ++i)
        ScaleLabels(i) = QStringLiteral("<=") + number(depth + thick * i / 12) + unit();
}

void PPForm::InitReader(tmpl::Reader& TheReader)
{
    // Only the address is kept, so the reader must outlive its use by this window. It is set first
    // because unit(), number() and sendPalette below depend on it.
    m_reader = &TheReader;
    tmpl::Reader& r = TheReader;
    const float d = r.param(u"PipeDiameter")->single();
    const float b = r.Base()->single();
    const float f = r.InchFactor();
    // Length along a circle of diameter d covered by the angle under which a straight width b,
    // lying 80 / f outside the circle, is seen from the centre. With d = 200, b = 100 and f = 1
    // this is 200 * atan(50 / 180), about 54.19, which is stored as 54. A factor other than 1
    // keeps two decimals, since whole units would be too coarse.
    const double arc = double(d) * std::atan(0.5 * b / (0.5 * d + 80.0 / f));
    RegionLength = float(vb::Round(arc, f == 1.0f ? 0 : 2));

    // The ticks are reset before the load, so they also hold when the map fails to load and the
    // method leaves early.
    mnuROIOff->setChecked(true);
    mnuProfilingoff->setChecked(true);
    mnuROIOn->setChecked(false);
    mnuProfilingon->setChecked(false);

    m_mapLoaded = bool(r.PutImageData(map()));
    // Without a loaded map the labels, custom scales, captions and colours below are left as they
    // were; m_reader and RegionLength are already set by then.
    if (!m_mapLoaded)
        return;

    // Has to precede ApplyColoring, which sends these labels to the strip together with the
    // colours.
    setScaleLabels(r.param(u"RegionDepth")->single(), r.param(u"RegionThick")->single());

    vb::Bool imported = vb::False;
    int32_t count = 0;
    r.GetImportedScale(imported);
    r.GetCustomScaleCount(count);
    // An imported scale opens the Custom menu even when the count is zero; entry 0 then keeps the
    // caption it already has.
    if (count > 0 || bool(imported)) {
        mnuColCustom->setVisible(true);
        if (count > 0) {
            (*mnuSubCustom)(0)->setCaption(r.CustomScaleName(0));
            // Starts at 1 because element 0 exists since design. A count of 3 therefore loads
            // elements 1 and 2.
            for (int32_t k = 1; k < count; ++k) {
                forms::Menu* entry = mnuSubCustom->Load(k);
                entry->setVisible(true);
                entry->setChecked(false);
                entry->setCaption(r.CustomScaleName(k));
            }
        }
    } else {
        mnuColCustom->setVisible(false);
    }

    const tmpl::ModuleContext& c = m_module.context();
    mapLet(u"CaptionB", tmpl::LangString(c, 330));
    mapLet(u"CaptionC", tmpl::LangString(c, 329));
    mapLet(u"CaptionA", tmpl::LangString(c, 515));
    mapLet(u"CaptionD", tmpl::LangString(c, 516));
    mapLet(u"CaptionE", tmpl::LangString(c, 517));
    if (StatusBar1)
        StatusBar1->setSimpleText(r.fileTitle());
    ApplyColoring();

    float dacMode = 0;
    r.GetPRParam(40, dacMode);
    // The comparison is exact: a value of 2 brings up message 308, while other values pass without
    // a word. It comes last, so the map and strip have their colours before the box waits for an
    // answer.
    if (dacMode == 2.0f)
        forms::MsgBox(tmpl::LangString(c, 308), forms::vbInformation, tmpl::kSystemTitle);
}

// With toMap true the palette is fetched afresh from the reader and goes to both strip and map, so
// m_reader must be set. With false the colours of the last fetch are sent again, to the strip
// alone, which is enough when just the labels have changed.
void PPForm::sendPalette(bool toMap)
{
    if (toMap)
        m_reader->GetPalette(ScaleColors);
    vb::Variant scale[] = {ScaleColors, ScaleLabels};
    // SetScale takes its two arrays by reference, so they are wrapped in variants and sent with
    // invokeByRef rather than through the map's plain call helper.
    com::invokeByRef(com::qobjectOf(IColScale1.get()), u"SetScale", com::CallKind::Method, scale);
    if (toMap)
        mapCall(u"SetColors", {ScaleColors});
}

// Sends the reader's current palette and then moves the tick to the scale in use. The built-in
// names are tested before the custom ones, so they win if a custom scale has the same name. If
// nothing matches, no entry is ticked.
void PPForm::ApplyColoring()
{
    sendPalette(true);
    for (forms::Menu* m : {mnuColDefault, mnuColThermal, mnuColGray})
        m->setChecked(false);
    const QList<forms::Control*> custom = mnuSubCustom->elements();
    for (forms::Control* e : custom)
        static_cast<forms::Menu*>(e)->setChecked(false);

    const tmpl::ModuleContext& ctx = m_module.context();
    // The stored name is put in lower case but the language strings are compared as they stand, so
    // 198, 199 and 200 match only if they are in lower case themselves.
    const QString c = m_reader->Coloring()->text().toLower();
    if (c == tmpl::LangString(ctx, 198)) {
        mnuColDefault->setChecked(true);
    } else if (c == tmpl::LangString(ctx, 200)) {
        mnuColGray->setChecked(true);
    } else if (c == tmpl::LangString(ctx, 199)) {
        mnuColThermal->setChecked(true);
    } else {
        for (forms::Control* e : custom) {
            auto* m = static_cast<forms::Menu*>(e);
            if (m->Caption().toLower() == c) {
                m->setChecked(true);
                // Stops at the first match, so two custom scales of the same name don't both get a
                // tick.
                break;
            }
        }
    }
}

void PPForm::colouring(forms::Menu* chosen, const QString& name)
{
    // The name goes to the reader before sendPalette asks for the colours, because GetPalette is
    // not told which scale was chosen. In the other order the previous palette would be sent.
    m_reader->Coloring()->setValue(name);
    for (forms::Menu* m : {mnuColDefault, mnuColThermal, mnuColGray})
        m->setChecked(false);
    for (forms::Control* e : mnuSubCustom->elements())
        static_cast<forms::Menu*>(e)->setChecked(false);
    // The ticks act as a radio group by hand: everything is cleared first, then the chosen entry
    // is set.
    chosen->setChecked(true);
    sendPalette(true);
}

void PPForm::mnuColDefault_Click() { colouring(mnuColDefault, QStringLiteral("Pseudo")); }
void PPForm::mnuColGray_Click() { colouring(mnuColGray, QStringLiteral("GrayScale")); }
void PPForm::mnuColThermal_Click() { colouring(mnuColThermal, QStringLiteral("Thermal")); }

void PPForm::mnuSubCustom_Click(int Index)
{
    if (!mnuSubCustom->exists(Index))
        return;
    forms::Menu* item = (*mnuSubCustom)(Index);
    // The caption doubles as the name of the scale: InitReader copied it from CustomScaleName, and
    // it is written back to the reader unchanged. Altering the caption for display would break the
    // choice.
    colouring(item, item->Caption());
}

// ---------------------------------------------------------------- image processing

void PPForm::clearReadout(size_t axis)
{
    // Both boxes of the axis get the same text, "0.0 mm" in millimetres. The axis is used as an
    // array index unchecked, so it must be 0, 1 or 2.
    const QString cleared = QStringLiteral("0.0 ") + unit();
    setBoxText(Text1[axis], cleared);
    setBoxText(Text2[axis], cleared);
}

void PPForm::mnuIP_Click()
{
    // The menu's own tick is the state of the mode, so each click reverses it.
    const bool on = !mnuIP->Checked();
    const std::initializer_list<forms::Menu*> tools = {mnuZoom, mnuMeasure, mnuAF,   mnuProfile,
                                                       mnuColoring, mnuPoint, mnuROI};
    mnuIP->setChecked(on);
    Picture6->setVisible(false);
    if (on) {
        mnuPrintNormal->setVisible(false);
        mnuPrimary->setVisible(false);
        mnuPrintIP->setVisible(true);
        // Enabled from m_printersPresent on every entry, as InitPrinters only hides this menu.
        mnuPrintIP->setEnabled(m_printersPresent);
        Frame2->setVisible(true);
        for (forms::Menu* m : tools)
            m->setVisible(true);
        mnuStartDF->setChecked(false);
        mnuDFNo->setChecked(true);
        // Text 288 is also what Kilvane1_DepthFilterChanged shows when the filter is off, so label
        // and ticks agree on entry.
        Label6->setCaption(tmpl::LangString(m_module.context(), 288));
        for (size_t i = 0; i < 3; ++i)
            clearReadout(i);
    } else {
        // Leaving the mode also undoes its work in the map: points, profiling, depth filter, zoom
        // and region of interest are each dropped, so normal viewing does not inherit them.
        mapCall(u"ClearAllPoints");
        mnuPrintIP->setVisible(false);
        Frame2->setVisible(false);
        for (forms::Menu* m : tools)
            m->setVisible(false);
        mnuPrintNormal->setVisible(true);
        mnuPrimary->setVisible(true);
        mnuStartDF->setChecked(false);
        mnuDFNo->setChecked(true);
        mapCall(u"ProfilingOff");
        mapCall(u"DepthFilterOff");
        mapCall(u"ZoomOff");
        mapCall(u"RoiOff");
    }
    // Several menus on the bar have just appeared or gone, so the bar is refreshed once after
    // either branch.
    RefreshMenuBar();
}

void PPForm::measure(int32_t axis)
{
    // The old figures go before the map starts measuring; new ones arrive later through
    // Kilvane1_MeasureReadout.
    clearReadout(size_t(axis));
    mapCall(u"Measure", {axis});
}

void PPForm::mnuMeasureLength_Click() { measure(kilvane::AxisL); }
void PPForm::mnuMeasureWidth_Click() { measure(kilvane::AxisX); }
void PPForm::mnuMeasureThick_Click() { measure(kilvane::AxisY); }

void PPForm::mnuPolygon_Click()
{
    mapCall(u"DepthFilterOff");
    mapCall(u"PolygonOn");
}

// These one-line handlers pass the command on and leave the menus alone. The ticks and enabled
// states are set when the map reports back through Kilvane1_PointsChanged, Kilvane1_RoiChanged,
// Kilvane1_DepthFilterChanged and Kilvane1_ProfilingChanged, so the menus follow the map's state
// and not the click.
void PPForm::mnuPointAdd_Click() { mapCall(u"AddPoint"); }
void PPForm::mnuClearLast_Click() { mapCall(u"ClearLastPoint"); }
void PPForm::mnuClearAll_Click() { mapCall(u"ClearAllPoints"); }
void PPForm::mnuROIOn_Click() { mapCall(u"RoiOn"); }
void PPForm::mnuROIOff_Click() { mapCall(u"RoiOff"); }
void PPForm::mnuStartDF_Click() { mapCall(u"DepthFilterOn"); }
void PPForm::mnuDFNo_Click() { mapCall(u"DepthFilterOff"); }
void PPForm::mnuProfilingon_Click() { mapCall(u"ProfilingOn"); }
void PPForm::mnuProfilingoff_Click() { mapCall(u"ProfilingOff"); }

void PPForm::mnuZoom_Click()
{
    // Zoom is switched off first, so choosing the entry again while zoomed begins a new zoom. The
    // read-outs are cleared with it because they belong to the earlier view.
    mapCall(u"ZoomOff");
    mapCall(u"ZoomOn");
    for (size_t i = 0; i < 3; ++i)
        clearReadout(i);
}

void PPForm::mnuShwRlShp_Click()
{
    // Half the screen in pixels, which is its centre: 960 and 540 on a 1920 by 1080 screen.
    // ShapeCentred is passed along with that point.
    const double w = forms::Screen.Width() / forms::Screen.TwipsPerPixelX() / 2;
    const double h = forms::Screen.Height() / forms::Screen.TwipsPerPixelY() / 2;
    mapCall(u"ShowActive", {vb::True});
    mapCall(u"ShowRealShape", {int32_t(vb::Round(w)), int32_t(vb::Round(h)), int32_t(kilvane::ShapeCentred)});
}

// ---------------------------------------------------------------- information pages and Exit

void PPForm::mnuObject_Click() { ShowInfoPage(tmpl::PPPage::Object); }
void PPForm::mnuData_Click() { ShowInfoPage(tmpl::PPPage::InspData); }
void PPForm::mnuInstrument_Click() { ShowInfoPage(tmpl::PPPage::Instrument); }
void PPForm::mnuProbe_Click() { ShowInfoPage(tmpl::PPPage::Probe); }
void PPForm::mnuSorvikData_Click() { ShowInfoPage(tmpl::PPPage::Setup); }

// Supplies the two pages that differ for this module, the probe and the set-up page; other pages
// come from the base class.
std::unique_ptr<tmpl::PPInfoPage> PPForm::newPage(tmpl::PPPage page)
{
    if (page == tmpl::PPPage::Probe)
        return std::make_unique<tmpl::cscan::PPProbe>(m_module);
    if (page == tmpl::PPPage::Setup)
        return std::make_unique<PPSetup>(m_module);
    return tmpl::PPWindow::newPage(page);
}

void PPForm::mnuExit_Click()
{
    // Closing goes through the reader, so before InitReader has run this does nothing.
    if (m_reader)
        m_reader->CloseModule();
}

// ---------------------------------------------------------------- events of the map control

void PPForm::Kilvane1_PanelPlacement(int32_t& hWnd, int16_t& Left, int16_t& Top)
{
    // The map is asking where to put its panel, and the answer goes back through the reference
    // arguments. The read-out frame is hidden to make room at the left and returns in
    // Kilvane1_PanelClosed.
    Frame2->setVisible(false);
    hWnd = this->hWnd();
    Left = 2;
    // The panel is placed in pixels while the form works in twips. A map top of 75 twips at 15
    // twips per pixel gives 5, level with the map.
    Top = int16_t(vb::Round(controlNamed(QStringLiteral("Kilvane1"))->Top() / forms::Screen.TwipsPerPixelY()));
}

void PPForm::Kilvane1_PanelClosed()
{
    Frame2->setVisible(true);
}

void PPForm::Kilvane1_PointsChanged()
{
    const int16_t n = int16_t(vb::CInt(mapGet(u"PointCount")));
    // At the limit no further point can be added, but both clear commands stay available. Below it
    // adding is allowed, and clearing needs at least one point.
    if (n == kilvane::kMaxPoints) {
        mnuPointAdd->setEnabled(false);
        mnuClearLast->setEnabled(true);
        mnuClearAll->setEnabled(true);
    } else {
        mnuPointAdd->setEnabled(true);
        mnuClearLast->setEnabled(n != 0);
        mnuClearAll->setEnabled(n != 0);
    }
}

void PPForm::Kilvane1_MeasureReadout(int32_t Axis, bool Projection, float Value)
{
    // A negative value on a known axis means there is nothing to show, so both boxes return to
    // zero instead of displaying it.
    if (Value < 0 && Axis >= 0 && Axis <= 2) {
        clearReadout(size_t(Axis));
        return;
    }
    // An axis other than 0 or 1 falls to the third pair of boxes, which keeps the index within the
    // arrays.
    const size_t box = Axis == 0 || Axis == 1 ? size_t(Axis) : 2;
    if (Projection) {
        // The projection is measured from point 0 on the same axis: with that point at 12.5 and a
        // value of 20.25 the box shows "7.75 mm". The result is signed, so a position before the
        // first point comes out negative.
        const double first = vb::CDbl(mapCall(u"GetPointValue", {Axis, int32_t(0)}));
        setBoxText(Text2[box], number(double(Value) - first) + u' ' + unit());
    } else {
        setBoxText(Text1[box], number(Value) + u' ' + unit());
    }
}

void PPForm::Kilvane1_DepthFilterChanged()
{
    const float v = vb::CSng(mapGet(u"DepthFilterLevel"));
    const tmpl::ModuleContext& c = m_module.context();
    // A negative level stands for a filter that is off; zero still counts as on.
    if (v >= 0) {
        mnuStartDF->setChecked(true);
        mnuDFNo->setChecked(false);
        Label6->setCaption(tmpl::LangString(c, 518) + number(v) + u' ' + unit());
    } else {
        Label6->setCaption(tmpl::LangString(c, 288));
        mnuDFNo->setChecked(true);
        mnuStartDF->setChecked(false);
    }
}

void PPForm::Kilvane1_PolygonNotice()
{
    forms::MsgBox(tmpl::LangString(m_module.context(), 463), forms::vbExclamation, QStringLiteral("Polygon"));
}

void PPForm::Kilvane1_RoiChanged()
{
    // The region may have shrunk or grown, so the labels are rebuilt from the map's present depth
    // and thickness and not from the reader's stored ones.
    setScaleLabels(vb::CSng(mapGet(u"MapRegionDepth")), vb::CSng(mapGet(u"MapRegionThick")));
    const bool active = vb::CBool(mapGet(u"RoiActive")) != vb::False;
    mnuROIOn->setChecked(active);
    mnuROIOff->setChecked(!active);
    // The map already shows its new region, so only the strip needs the new labels, with the
    // colours it had.
    sendPalette(false);
}

void PPForm::Kilvane1_ProfilingChanged(bool Flag)
{
    mnuProfilingon->setChecked(Flag);
    mnuProfilingoff->setChecked(!Flag);
}

// ---------------------------------------------------------------- layout and unload

void PPForm::Form_Resize()
{
    const double px = forms::Screen.TwipsPerPixelX();
    const double py = forms::Screen.TwipsPerPixelY();
    forms::Control* scale = controlNamed(QStringLiteral("IColScale1"));
    forms::Control* view = controlNamed(QStringLiteral("Kilvane1"));
    // Works from right to left, each position resting on the one before. With a client width of
    // 9480 and 15 twips per pixel, the strip 1275 wide lands at 8175, the map 4995 wide at 3150,
    // and the frame 2970 wide is centred in the space that remains, at 90.
    scale->Move(ScaleWidth() - 2 * px - scale->Width(), 5 * py);
    view->Move(scale->Left() - 2 * px - view->Width(), scale->Top());
    Frame2->Move((view->Left() - Frame2->Width()) / 2, view->Top());
    RefreshMenuBar();
}

void PPForm::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Removes the custom entries added by InitReader, from the highest index down. Element 0 was
    // made at design and is left, and exists skips gaps in the numbering.
    if (mnuSubCustom->Count() > 1)
        for (int k = mnuSubCustom->UBound(); k >= 1; --k)
            if (mnuSubCustom->exists(k))
                mnuSubCustom->Unload(k);
    tmpl::PPWindow::Form_QueryUnload(Cancel, UnloadMode);
}

// Registers how to build the window and does not build one yet; the lambda makes a new PPForm for
// the module whenever it is called.
void UseCorrosionPostProcessing(tmpl::Module& module)
{
    tmpl::UsePostProcessingWindow(module, [](tmpl::Module& m) { return std::make_unique<PPForm>(m); });
}

} // namespace wexley06

#include "moc_ppform_wexley.cpp"
