/*
 * Shows a stored map in the map control and lets the user colour, measure, filter and normalize it
 * and follow a virtual A-scan. The window builds its menus and controls first, then InitReader
 * gives the control the map and its pulser parameters, and the image commands have something to
 * act on only after that. Menu handlers send calls to the control by name; the control answers
 * with events, whose handlers fill the read-outs, the filter caption, the status bar and the
 * strips. The control holds the state of the map, while the ticks and texts here are copies that
 * must be brought into line with it.
 */
#include "ppform_nerrin.h"

#include "comments_nerrin.h"
#include "nerrin.h"
#include "ppsetup_nerrin.h"
#include "sketches_nerrin.h"

#include <icons.h>
#include <latebound.h>
#include <module.h>
#include <moduleclass.h>

#include <module1.h>
#include <pagelook.h>
#include <ppform.h>
#include <reader.h>

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/commoncontrols.h>
#include <forms/controlarray.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <gdi/color.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/tolvar/interface/tolvar.h>
#include <system/regional.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <QIcon>
#include <QPixmap>
#include <cmath>

namespace nerrin06 {

namespace {

const gdi::OleColor kGrey = gdi::RGB(192, 192, 192);
const gdi::OleColor kYellow = gdi::RGB(255, 255, 0);

} // namespace

PPForm::PPForm(tmpl::Module& module) : tmpl::PPWindow(module) {}
PPForm::~PPForm() = default;

// Null until design has placed the control. The calls by name below and the direct dispatch calls
// both go through this object.
QObject* PPForm::map() const
{
    return Tolvar1 ? com::qobjectOf(Tolvar1.get()) : nullptr;
}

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

// False before a Reader is attached, and again when the control refused the map, because
// InitReader then clears MapLoaded.
bool PPForm::DataLoaded() const
{
    return m_reader && bool(m_reader->MapLoaded);
}

// Falls back to millimetres without a Reader, so read-out texts can be made before one is
// attached.
QString PPForm::unit() const
{
    return m_reader ? m_reader->InchFactorString() : QStringLiteral("mm");
}

QString PPForm::noValueText() const
{
    return tmpl::LangString(m_module.context(), 291) + unit();
}

// Picks the decimals from the size of the whole map, so the read-outs of one axis keep the same
// precision. Axis 0 is L, anything else X. An L size of 500 mm gives 0 decimals and 300 mm gives
// 1, as the limit itself still counts as small; in inches 12 gives 1 and 8 gives 2.
int PPForm::decimals(int axis)
{
    const float size = vb::CSng(mapGet(axis == 0 ? u"MapSizeL" : u"MapSizeX"));
    if (unit() == u"mm")
        return size > (axis == 0 ? 300.0f : 100.0f) ? 0 : 1;
    return size > (axis == 0 ? 10.0f : 4.0f) ? 1 : 2;
}

// The limits of the X axis applied to a scan range: 150 mm shows no decimals, 100 mm shows one,
// and 3 inches shows two.
int PPForm::rangeDecimals(float range) const
{
    return unit() == u"mm" ? (range > 100 ? 0 : 1) : (range > 4 ? 1 : 2);
}

// CStr drops trailing zeros, so 12.34 with one decimal reads "12.3 mm" but 12.04 reads "12 mm".
QString PPForm::valueText(double v, int d) const
{
    return vb::CStr(vb::Round(v, d)) + u' ' + unit();
}

void PPForm::statusText(const QString& text, bool bold)
{
    if (!StatusBar1)
        return;
    // Takes the bar's present font and changes the weight alone, keeping face and size. Bold and
    // Weight are set together so that they do not contradict each other. Bold marks the file
    // title, plain the measuring hints.
    gdi::FontDesc f = StatusBar1->Font();
    f.Bold = bold;
    f.Weight = bold ? 700 : 400;
    StatusBar1->setFont(f);
    StatusBar1->setSimpleText(text);
}

// Blanks the position and the length of one axis; the index is 0 for L and 1 for X in both arrays.
void PPForm::clearReadouts(size_t axis)
{
    setBoxText(Text1[axis], noValueText());
    setBoxText(Text2[axis], noValueText());
}

// ---- the window ---------------------------------------------------------------

void PPForm::design()
{
    setCaption(QString());
    setControlBox(false);
    setBackColor(kGrey);
    setBorderStyle(forms::vbFixedDialog);
    setShowInTaskbar(false);
    setMoveable(false);
    setScaleMode(forms::vbPixels);

    // ---- menus: design captions; the hidden ones come with image processing
    auto menu = [this](const char* name, const char* caption, forms::Menu* parent,
                       void (PPForm::*handler)() = nullptr, bool visible = true, bool checked = false) {
        // Headings and separators pass no handler and are not connected. The commands given as
        // ticked here are the OFF items, matching a map that starts without normalizing, filter or
        // virtual A-scan.
        forms::Menu* m = addMenu(QString::fromLatin1(name), QString::fromLatin1(caption), parent);
        if (handler)
            connect(m, &forms::Control::Click, this, handler);
        m->setVisible(visible);
        m->setChecked(checked);
        return m;
    };
    mnuFile = menu("mnuFile", "File", nullptr);
    designPrintTo(mnuFile);
    mnuPrint = menu("mnuPrint", "Print", mnuFile, &PPForm::mnuPrint_Click);
    mnuPrnSep = menu("mnuPrnSep", "-", mnuFile);
    mnuBack = menu("mnuBack", "Exit", mnuFile, &PPForm::mnuBack_Click);
    mnuView = menu("mnuView", "View", nullptr);
    mnuInfo = menu("mnuInfo", "Primary information", mnuView);
    mnuComments = menu("mnuComments", "Comments", mnuInfo, &PPForm::mnuComments_Click);
    mnuInstrument = menu("mnuInstrument", "Flaw Detector", mnuInfo, &PPForm::mnuInstrument_Click);
    mnuInspSetup = menu("mnuInspSetup", "Sorvik Setup", mnuInfo, &PPForm::mnuInspSetup_Click);
    mnuIP = menu("mnuIP", "Sorvik Image Processing", mnuView, &PPForm::mnuIP_Click);
    mnuColSep = menu("mnuColSep", "-", mnuView, nullptr, false);
    mnuColoring = menu("mnuColoring", "Coloring", mnuView, nullptr, false);
    mnuPseudo = menu("mnuPseudo", "Pseudo", mnuColoring, &PPForm::mnuPseudo_Click);
    mnuThermal = menu("mnuThermal", "Thermal", mnuColoring, &PPForm::mnuThermal_Click);
    mnuGrayScale = menu("mnuGrayScale", "Gray", mnuColoring, &PPForm::mnuGrayScale_Click);
    mnuMeas = menu("mnuMeas", "Measurments", nullptr, nullptr, false);
    mnuMeasureLength = menu("mnuMeasureLength", "L-Coordinate, Projection Length", mnuMeas,
                            &PPForm::mnuMeasureLength_Click);
    mnuMeasureWidth = menu("mnuMeasureWidth", "X-Coordinate, Projection Width", mnuMeas,
                           &PPForm::mnuMeasureWidth_Click);
    mnuMeasSep = menu("mnuMeasSep", "-", mnuMeas);
    mnuNorm2Dac = menu("mnuNorm2Dac", "Normalize to DAC", mnuMeas);
    mnuNormDACon = menu("mnuNormDACon", "ON", mnuNorm2Dac, &PPForm::mnuNormDACon_Click);
    mnuNormDACoff = menu("mnuNormDACoff", "OFF", mnuNorm2Dac, &PPForm::mnuNormDACoff_Click, true, true);
    mnuFiltDB = menu("mnuFiltDB", "Filtering", nullptr, nullptr, false);
    mnuFiltON = menu("mnuFiltON", "ON", mnuFiltDB, &PPForm::mnuFiltON_Click);
    mnuFiltOff = menu("mnuFiltOff", "OFF", mnuFiltDB, &PPForm::mnuFiltOff_Click, true, true);
    mnuVirAScan = menu("mnuVirAScan", "Virtual A-Scan", nullptr, nullptr, false);
    mnuOn = menu("mnuOn", "ON", mnuVirAScan, &PPForm::mnuOn_Click);
    mnuOff = menu("mnuOff", "OFF", mnuVirAScan, &PPForm::mnuOff_Click, true, true);

    // ---- controls (pixels; inside the frame in twips)
    Tolvar1 = tmpl::placeControlAt(*this, QString::fromLatin1(tolvar::kTolvarProgId), QStringLiteral("Tolvar1"), 210,
                                   1, 427, 427);
    // Joins the control's events to the slots named with this prefix, such as
    // Tolvar1_CursorReadout. It needs the control already placed, because map() is null before
    // that.
    com::connectEvents(map(), this, u"Tolvar1");

    const gdi::FontDesc bold = tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f);
    Frame2 = add<forms::Frame>(QStringLiteral("Frame2"));
    Frame2->setCaption(QStringLiteral("Frame2"));
    Frame2->setBackColor(kGrey);
    Frame2->setFont(bold);
    Frame2->Move(0, 5, 167, 243);
    auto label = [&](forms::Label* l, const char* caption, double left, double top, double width, double height) {
        // The transparent back style lets the frame's grey show through; px converts the pixel
        // figures to the frame's own scale.
        l->setCaption(QString::fromLatin1(caption));
        l->setBackStyle(0);
        l->setFont(bold);
        l->Move(px(left), px(top), px(width), px(height));
        return l;
    };
    // Below the frame's title and its top edge, which a label 7 pixels down
    // would write over; its foot stays where it was, above the first read-out.
    Label6 = label(add<forms::Label>(QStringLiteral("Label6"), Frame2), "Filtration Level: No Filtration", 2, 19, 163,
                   55);
    Label6->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 9.75f));
    Label6->setWordWrap(true);
    // The two label arrays do not count like the text boxes: the L captions are Label2(2) and
    // Label3(1), the X captions Label2(3) and Label3(2), while the boxes use 0 for L and 1 for X.
    Label2 = &addArray<forms::Label>(QStringLiteral("Label2"), Frame2);
    Label3 = &addArray<forms::Label>(QStringLiteral("Label3"), Frame2);
    auto box = [&](const char* array, int index, double top) {
        com::Ref<com::IUnknown> b =
            tmpl::placeControlAt(*this, QString::fromLatin1(brantle06::kEditBoxProgId),
                                 QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index), px(2), px(top),
                                 px(156), px(22), Frame2);
        return b;
    };
    label(Label2->add(2), "L-Coordinate", 5, 79, 161, 17);
    Text1[0] = box("Text1", 0, 93);
    label(Label3->add(1), "Projection Length", 5, 120, 161, 17);
    Text2[0] = box("Text2", 0, 135);
    label(Label2->add(3), "X-Coordinate", 5, 162, 161, 17);
    Text1[1] = box("Text1", 1, 176);
    label(Label3->add(2), "Projection Width", 5, 202, 161, 17);
    Text2[1] = box("Text2", 1, 217);

    auto strip = [&](const char* name) {
        auto* p = add<forms::PictureBox>(QString::fromLatin1(name));
        p->setBackColor(0);
        p->setForeColor(kYellow);
        p->setFont(bold);
        p->setScaleMode(forms::vbPixels);
        // A strip, no box: its line of text takes the whole 15 px.
        p->setBorderStyle(0);
        // The place is provisional; Form_Resize moves both strips under the frame and sets their
        // width from the map's left edge.
        p->Move(0, 0, 182, 15);
        return p;
    };
    picRange = strip("picRange");
    picLNA = strip("picLNA");
    connect(picRange, &forms::PictureBox::Paint, this, &PPForm::picRange_Paint);
    connect(picLNA, &forms::PictureBox::Paint, this, &PPForm::picLNA_Paint);

    designStatusBar();
    placeMenuPainter();
}

void PPForm::Form_Load()
{
    // 1 - 5
    makeReport();
    // Move takes twips here, so the 640 by 480 pixel window is converted first: at 15 twips to the
    // pixel it is 9600 by 7200. Half of what remains of the screen on each side centres it.
    const double pX = forms::Screen.TwipsPerPixelX(), pY = forms::Screen.TwipsPerPixelY();
    const double width = 640 * pX, height = 480 * pY;
    Move((forms::Screen.Width() - width) / 2, (forms::Screen.Height() - height) / 2, width, height);
    // The frame belongs to image processing and stays hidden until mnuIP_Click shows it.
    Frame2->setVisible(false);
    if (const com::Ref<com::IPicture> icon = tmpl::LoadIconResource(m_module.identity(), 106))
        window()->setWindowIcon(QIcon(QPixmap::fromImage(icon->image())));
    InitPrinters();
    SetCaptions();
}

void PPForm::SetCaptions()
{
    const tmpl::ModuleContext& c = m_module.context();
    Frame2->setCaption(tmpl::LangString(c, 205));
    // Separators take their text from the library like the other items. Primary information,
    // Pseudo and Thermal are not in the table and keep the captions given in design.
    const std::pair<forms::Menu*, int> captions[] = {
        {mnuFile, 206},         {mnuPrintTo, 207},       {mnuSep1, 414},        {mnuA4, 208},
        {mnuLetter, 209},       {mnuPrint, 210},         {mnuPrnSep, 414},      {mnuBack, 333},
        {mnuView, 213},         {mnuComments, 624},      {mnuInstrument, 216},  {mnuInspSetup, 218},
        {mnuIP, 416},           {mnuColSep, 414},        {mnuColoring, 417},    {mnuGrayScale, 227},
        {mnuMeas, 596},         {mnuMeasureLength, 229}, {mnuMeasureWidth, 230}, {mnuMeasSep, 414},
        {mnuNorm2Dac, 433},     {mnuNormDACon, 126},     {mnuNormDACoff, 125},  {mnuFiltDB, 430},
        {mnuFiltON, 126},       {mnuFiltOff, 125},       {mnuVirAScan, 600},    {mnuOn, 126},
        {mnuOff, 125},
    };
    // Each entry is used without a null check, so the menus must exist before this runs, those of
    // the print submenu included.
    for (const auto& [m, id] : captions)
        m->setCaption(tmpl::LangString(c, id));
}

void PPForm::Form_Resize()
{
    // 1 - 5, each from the places the steps before left.
    Frame2->Move(0, 5);
    // The map is set against the right edge first, since the strips take their width from its left
    // edge. With a scale width of 634 and a map 427 wide, its left is 634 - 427 - 3 = 204 and the
    // strips are 204 - 22 = 182 wide. A frame 243 high puts picRange at 5 + 243 + 14 = 262 and
    // picLNA, 15 lower, at 277.
    forms::Control& m = *controlNamed(QStringLiteral("Tolvar1"));
    m.Move(ScaleWidth() - m.Width() - 3, 1);
    picRange->Move(2, Frame2->Top() + Frame2->Height() + 14, m.Left() - 22, picRange->Height());
    picLNA->Move(picRange->Left(), picRange->Top() + picRange->Height(), picRange->Width(), picLNA->Height());
    RefreshMenuBar();
}

// ---- the Reader ---------------------------------------------------------------

void PPForm::InitReader(tmpl::Reader& TheReader)
{
    // 1 - 3
    m_reader = &TheReader;
    FileTitle = TheReader.fileTitle();
    statusText(FileTitle, true);
    // 4: the stored map to the control.
    TheReader.MapLoaded = vb::True;
    vb::Bool ok = vb::False;
    // A Reader of another class leaves ok False and is refused like a map the control would not
    // take.
    if (auto* own = qobject_cast<Reader*>(&TheReader))
        own->PutMapData(map(), ok);
    if (!ok) {
        // The caller reads this flag to learn that the file was refused. The steps below are
        // skipped because the control has no map to apply them to.
        TheReader.MapLoaded = vb::False;
        return;
    }
    // 5
    for (int16_t i = 0; i <= 50; ++i) {
        // The value is reset for each of the 51 indexes, so nothing carries over from the one
        // before.
        float v = 0;
        TheReader.GetPRParam(i, v);
        const vb::Variant args[] = {i, v};
        com::invoke(map(), tolvar::dispid::PulserParam, com::CallKind::Let, args);
    }
    // 6: the map's place in pixels (the window's scale).
    const forms::Control& m = *controlNamed(QStringLiteral("Tolvar1"));
    const double x = m.Left() - 20;
    const double y = m.Top();
    mapCall(u"SetupPrint", {int32_t(hWnd()), int32_t(0), vb::CInt(x), vb::CInt(y), int16_t(20)});
    // 7
    const vb::Variant index[] = {int16_t(46)};
    // Read back from the control, so it must follow the loop that wrote parameter 46. A value of
    // 10 or more is lowered by 10 once: 12.5 becomes 2.5, 25 becomes 15, and 9 stays as it is.
    const float e46 = vb::CSng(com::invoke(map(), tolvar::dispid::PulserParam, com::CallKind::Get, index));
    if (e46 >= 10) {
        const vb::Variant args[] = {int16_t(46), e46 - 10};
        com::invoke(map(), tolvar::dispid::PulserParam, com::CallKind::Let, args);
    }
    // 8
    const bool dac = bool(vb::CBool(mapGet(u"DacAvailable")));
    // Without a DAC in the map the submenu and its separator disappear. With one, the tick follows
    // what the control reports and not the OFF given in design.
    mnuNorm2Dac->setVisible(dac);
    mnuMeasSep->setVisible(dac);
    if (dac) {
        const bool on = bool(vb::CBool(mapGet(u"NormalizeToDac")));
        tick(on ? mnuNormDACon : mnuNormDACoff, on ? mnuNormDACoff : mnuNormDACon);
    }
}

// ---- menu commands ------------------------------------------------------------

void PPForm::tick(forms::Menu* on, forms::Menu* off)
{
    // Both items are set each time, so exactly one of a pair is ticked whatever the state was
    // before.
    on->setChecked(true);
    off->setChecked(false);
}

void PPForm::mnuBack_Click()
{
    // The window does not close itself; it asks the Reader to close the module.
    if (m_reader)
        m_reader->CloseModule();
}

void PPForm::mnuComments_Click()
{
    if (!m_reader)
        return;
    // Made at the first use and kept, so later clicks reuse the same window.
    if (!m_comments)
        m_comments = std::make_unique<PPfrmComments>(m_module);
    // Takes input away from this window while the comments are open. The page is then given this
    // window, loaded, given the Reader and shown last, so that it appears with its data.
    setEnabled(false);
    m_comments->AttachWindow(*this);
    m_comments->Load();
    m_comments->AttachReader(*m_reader);
    m_comments->Show();
}

void PPForm::mnuInstrument_Click()
{
    ShowInfoPage(tmpl::PPPage::Instrument);
}

void PPForm::mnuInspSetup_Click()
{
    ShowInfoPage(tmpl::PPPage::Setup);
}

std::unique_ptr<tmpl::PPInfoPage> PPForm::newPage(tmpl::PPPage page)
{
    switch (page) {
    case tmpl::PPPage::Instrument:
        return newInstrumentSheet();
    case tmpl::PPPage::Setup:
        return std::make_unique<PPSetup>(m_module);
    default:
        // Any other page has no window in this module, and the caller gets null.
        return nullptr;
    }
}

void PPForm::mnuIP_Click()
{
    // The click does not turn the tick by itself, so the new state is worked out here and then
    // decides the visibility of the menus and the frame together.
    const bool on = !mnuIP->Checked();
    mnuIP->setChecked(on);
    for (forms::Menu* m : {mnuMeas, mnuFiltDB, mnuColSep, mnuColoring, mnuVirAScan})
        m->setVisible(on);
    Frame2->setVisible(on);
    if (on) {
        // Text 288 is the caption for no filter, the same one FilterLevelChanged uses. It is set
        // when the mode is turned on; turning it off hides the items and sends the control no
        // command.
        Label6->setCaption(tmpl::LangString(m_module.context(), 288));
        clearReadouts(0);
        clearReadouts(1);
    }
    RefreshMenuBar();
}

void PPForm::colouring(forms::Menu* chosen, int32_t palette)
{
    // The control gets the palette before the ticks move, so an error raised by it leaves the old
    // choice ticked.
    mapLet(u"Palette", palette);
    for (forms::Menu* m : {mnuPseudo, mnuThermal, mnuGrayScale})
        m->setChecked(m == chosen);
}

void PPForm::mnuPseudo_Click() { colouring(mnuPseudo, tolvar::PalettePseudo); }
void PPForm::mnuThermal_Click() { colouring(mnuThermal, tolvar::PaletteThermal); }
void PPForm::mnuGrayScale_Click() { colouring(mnuGrayScale, tolvar::PaletteGray); }

void PPForm::StartMeasure(int32_t axis)
{
    // The axis number also serves as the index of the read-outs, so it must be 0 or 1. Old values
    // go before measuring starts, so that they are not taken for new ones.
    clearReadouts(size_t(axis));
    statusText(tmpl::LangString(m_module.context(), 597), false);
    mapCall(u"Measure", {axis});
}

void PPForm::mnuMeasureLength_Click() { StartMeasure(tolvar::AxisL); }
void PPForm::mnuMeasureWidth_Click() { StartMeasure(tolvar::AxisX); }

void PPForm::mnuNormDACon_Click()
{
    // Told to the control first and ticked afterwards, so the tick does not run ahead of a call
    // that raises.
    mapLet(u"NormalizeToDac", true);
    tick(mnuNormDACon, mnuNormDACoff);
}

void PPForm::mnuNormDACoff_Click()
{
    mapLet(u"NormalizeToDac", false);
    tick(mnuNormDACoff, mnuNormDACon);
}

void PPForm::mnuFiltON_Click()
{
    // In full, also while ON is ticked.
    tick(mnuFiltON, mnuFiltOff);
    // Values measured on the unfiltered map are removed on both sides, here in the boxes and in
    // the control by ClearMeasure for each axis, before filtering begins.
    clearReadouts(0);
    clearReadouts(1);
    mapCall(u"ClearMeasure", {int32_t(0)});
    mapCall(u"ClearMeasure", {int32_t(1)});
    mapCall(u"FilterOn");
}

void PPForm::mnuFiltOff_Click()
{
    // Already off means nothing to undo, so the control is not called again.
    if (mnuFiltOff->Checked())
        return;
    tick(mnuFiltOff, mnuFiltON);
    mapCall(u"FilterOff");
}

void PPForm::mnuOn_Click()
{
    picRange->setVisible(true);
    picLNA->setVisible(true);
    // The A-scan is placed directly under the lower strip, from its left edge and its bottom: a
    // strip at 277 that is 15 high gives 292. The position therefore depends on Form_Resize having
    // laid out the strips.
    mapCall(u"ShowVirtualAScan", {int32_t(hWnd()), vb::CLng(picLNA->Left()),
                                  vb::CLng(picLNA->Top() + picLNA->Height())});
    tick(mnuOn, mnuOff);
}

void PPForm::mnuOff_Click()
{
    // The strips are not hidden here but in Tolvar1_VirtualAScanChanged, which asks the control
    // for the new state.
    mapCall(u"HideVirtualAScan");
    tick(mnuOff, mnuOn);
}

// ---- the map control's reports -------------------------------------------------

void PPForm::Tolvar1_CursorReadout(int32_t Axis, int32_t Point, float Value)
{
    // Any axis other than 0 counts as X, which keeps the index inside the two-element arrays.
    const int a = Axis == 0 ? 0 : 1;
    const int d = decimals(a);
    // Asks the control for the map's value at a measuring point; a negative answer is treated as
    // no data there, and the read-out shows the no-value text.
    auto mapValue = [&](int point) {
        const vb::Variant args[] = {int32_t(a), int32_t(point)};
        return vb::CSng(com::invoke(map(), u"MapValue", com::CallKind::Method, args));
    };
    // Point 0 is the start and gives the coordinate. Any other point is the end and gives the
    // projection, measured from the start.
    if (Point == 0) {
        setBoxText(Text1[size_t(a)], mapValue(0) >= 0 ? valueText(Value, d) : noValueText());
        return;
    }
    // The first point as it was written, with the regional separator.
    QString first = boxText(Text1[size_t(a)]);
    // Val reads a point as the decimal sign and stops at the unit, so "120,5 mm" becomes "120.5
    // mm" and then 120.5. With an end at 180.3 the projection is 59.8. Subtracting the text as
    // shown keeps the two read-outs consistent with each other, and the result is negative when
    // the end lies before the start.
    first.replace(sys::regional().decimalSeparator, u'.');
    const double p = vb::Round(double(Value) - vb::Val(first), d);
    setBoxText(Text2[size_t(a)], mapValue(1) >= 0 ? valueText(p, d) : noValueText());
    statusText(tmpl::LangString(m_module.context(), 593), false);
}

void PPForm::Tolvar1_MeasureEnded()
{
    for (int a = 0; a < 2; ++a) {
        const vb::Variant first[] = {int32_t(a), int32_t(0)}, second[] = {int32_t(a), int32_t(1)};
        // Both points of an axis need data. If either is negative, the coordinate and the
        // projection are blanked together, so no half result stays on show; an axis with two good
        // points keeps its texts.
        if (vb::CSng(com::invoke(map(), u"MapValue", com::CallKind::Method, first)) < 0
            || vb::CSng(com::invoke(map(), u"MapValue", com::CallKind::Method, second)) < 0)
            clearReadouts(size_t(a));
    }
    // Puts back the bold file title that the measuring hints had replaced.
    statusText(FileTitle, true);
}

// Turns the control's level into the caption. On a normalized map the scale is linear: level 0
// gives 14.0, 127 gives 0.0 and 254 gives -14.0. Otherwise it is logarithmic: level 1 gives 20 *
// log10(254 / 127) + 36 = 42.0 dB and level 128 gives 36.0 dB, while level 0 leaves the caption as
// it was. Levels from kNoFilter upwards mean that no filter is active.
void PPForm::Tolvar1_FilterLevelChanged(int32_t Level)
{
    const tmpl::ModuleContext& c = m_module.context();
    if (Level >= tolvar::kNoFilter) {
        Label6->setCaption(tmpl::LangString(c, 288));
        tick(mnuFiltOff, mnuFiltON);
        return;
    }
    // Level 0 is the strongest echo, the top of the report's scale.
    if (vb::CBool(mapGet(u"NormalizeToDac")))
        Label6->setCaption(tmpl::LangString(c, 305) + vb::Format(14.0 - 28.0 * Level / 254, u"0.0")
                           + QStringLiteral(" Attention! The map is normalized with respect to the DAC"));
    else if (Level != 0)
        Label6->setCaption(tmpl::LangString(c, 305)
                           + vb::Format(20 * std::log10((255 - Level) / 127.0) + 36, u"0.0") + QStringLiteral(" dB"));
    // Reached for every level below kNoFilter, so the tick also follows a filter that was not
    // started from the menu.
    tick(mnuFiltON, mnuFiltOff);
}

void PPForm::Tolvar1_VirtualAScanChanged()
{
    // The state is asked of the control and not assumed from the last click, so the ticks and
    // strips also follow a change that did not come from this menu.
    const bool on = bool(vb::CBool(mapGet(u"VirtualAScanOn")));
    tick(on ? mnuOn : mnuOff, on ? mnuOff : mnuOn);
    picLNA->setVisible(on);
    picRange->setVisible(on);
}

void PPForm::Tolvar1_VirtualScanMoved()
{
    // Repainting is enough: the paint handlers fetch the current range, position and angle from
    // the control themselves.
    picLNA->Refresh();
    picRange->Refresh();
}

void PPForm::paintStrip(forms::PictureBox& strip, QString& printed, const std::function<QString()>& text)
{
    // The old text is wiped first, since the new one may be shorter.
    strip.Line(gdi::Pt{0, 0}, gdi::Pt{strip.ScaleWidth(), strip.ScaleHeight()}, strip.BackColor(),
               gdi::LineShape::FilledBox);
    // The stored text matches what is on the strip: empty while the A-scan is off, otherwise the
    // line printed below. The text function is called only when the A-scan is on, so its
    // properties are not read before that.
    printed.clear();
    if (!map() || !vb::CBool(mapGet(u"VirtualAScanOn")))
        return;
    const QString t = printed = text();
    // Centred in a field of 200 by 15 pixels: a text 120 wide and 13 high starts at x = 40 and y =
    // 1.
    strip.setCurrentX((200 - strip.TextWidth(t)) / 2);
    strip.setCurrentY((15 - strip.TextHeight(t)) / 2);
    strip.Print(t);
}

void PPForm::picRange_Paint()
{
    paintStrip(*picRange, m_rangeText, [this] {
        // The decimals follow the range itself and not the map's size as the coordinates do.
        const float r = vb::CSng(mapGet(u"VirtualScanRange"));
        return tmpl::LangString(m_module.context(), 609) + QStringLiteral(" = ") + valueText(r, rangeDecimals(r));
    });
}

void PPForm::picLNA_Paint()
{
    paintStrip(*picLNA, m_positionText, [this] {
        // Rounded like the L read-out, so that the strip and the box show a position with the same
        // precision; the angle has one decimal at most.
        const double p = vb::Round(double(vb::CSng(mapGet(u"VirtualScanPos"))), decimals(0));
        const double a = vb::Round(double(vb::CSng(mapGet(u"CursorAngle"))), 1);
        return tmpl::LangString(m_module.context(), 304) + vb::CStr(p) + u' ' + unit() + QStringLiteral("; Angle = ")
               + vb::CStr(a) + QChar(176);
    });
}

} // namespace nerrin06

#include "moc_ppform_nerrin.cpp"
