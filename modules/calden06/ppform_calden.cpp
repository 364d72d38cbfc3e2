/*
 * Shows a stored inspection for evaluation and adds a B-scan view to the template's window.
 * InitReader() passes the file's data to the imaging control; switching on image processing lists
 * the stored B-scans as menu items, and choosing one turns the window over to the B-scan view
 * until Exit or Escape leads back. There is no separate state variable: bscanView() takes the
 * visibility of mnuBMeasure as the mark of that view. Menu handlers send calls to the control, and
 * the control's events come back to fill the read-outs and set some of the ticks.
 */
#include "ppform_calden.h"

#include "ppsetup_calden.h"

#include <moduleclass.h>
#include <module1.h>
#include <pagelook.h>
#include <reader.h>

#include <com/dispatch.h>
#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <gdi/color.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/drossel/interface/drossel.h>
#include <vb/format.h>
#include <vb/rounding.h>

namespace calden06 {

using forms::Screen;

namespace {

const gdi::OleColor kGrey = gdi::RGB(192, 192, 192);

} // namespace

PPForm::PPForm(tmpl::Module& module) : tmpl::PPForm(module) {}

QString PPForm::imagingProgId() const
{
    return QString::fromLatin1(drossel::kDrosselProgId);
}

QString PPForm::text(int id) const
{
    return tmpl::LangString(m_module.context(), id);
}

// Showing or hiding mnuBMeasure therefore switches the meaning of Exit, Escape and Print. The null
// test covers calls made before the menus are built.
bool PPForm::bscanView() const
{
    return mnuBMeasure && mnuBMeasure->Visible();
}

// ---- design ---------------------------------------------------------------------

void PPForm::designPrintItems()
{
    mnuPrintBScan = addMenu(QStringLiteral("mnuPrintBScan"), QStringLiteral("Print"), mnuFile);
    mnuPrintBScan->setVisible(false);
    connect(mnuPrintBScan, &forms::Control::Click, this, [this] {
        if (bscanView())
            PrintBScanPage();
    });
}

void PPForm::designModuleMenus()
{
    // Builds one item and connects it if a handler is given. Separators and items that just open a
    // submenu pass none, and the top-level menus of the B-scan view start hidden.
    auto menu = [this](const char* name, const char* caption, forms::Menu* parent, void (PPForm::*handler)() = nullptr,
                       bool visible = true) {
        forms::Menu* m = addMenu(QString::fromLatin1(name), QString::fromLatin1(caption), parent);
        if (handler)
            connect(m, &forms::Control::Click, this, handler);
        m->setVisible(visible);
        return m;
    };
    // Measurements end with their switch-off.
    mnuMeasSep = menu("mnuMeasSep", "-", mnuMeasure);
    mnuMeasOff = menu("mnuMeasOff", "OFF", mnuMeasure, &PPForm::mnuMeasOff_Click);

    mnuBScan = menu("mnuBScan", "B-Scan", nullptr, nullptr, false);
    mnuBScanL = &addMenuArray(QStringLiteral("mnuBScanL"), mnuBScan);
    // Element 0 is made here and stays; captionBScans() loads the elements from 1 up and
    // unloadBScanItems() removes them again.
    mnuBScanL->add(0)->setCaption(QStringLiteral("L ="));
    // One handler serves the whole array and learns the chosen B-scan from the index.
    mnuBScanL->connectAll(&forms::Control::Click, [this](int index) { mnuBScanL_Click(index); });
    mnuBMeasure = menu("mnuBMeasure", "Measurements", nullptr, nullptr, false);
    mnuBMeasX = menu("mnuBMeasX", "X-Coordinate, Projection Width", mnuBMeasure, &PPForm::mnuBMeasX_Click);
    mnuBMeasY = menu("mnuBMeasY", "Y-Coordinate - Depth, Projection Height", mnuBMeasure, &PPForm::mnuBMeasY_Click);
    mnuBMeasSep = menu("mnuBMeasSep", "-", mnuBMeasure);
    mnuBMeasOff = menu("mnuBMeasOff", "OFF", mnuBMeasure, &PPForm::mnuBMeasOff_Click);
    mnuAScan = menu("mnuAScan", "Recover A-Scan", nullptr, &PPForm::mnuAScan_Click, false);
    mnuBFilter = menu("mnuBFilter", "Filtering", nullptr, nullptr, false);
    mnuBFiltOn = menu("mnuBFiltOn", "ON", mnuBFilter, &PPForm::mnuBFiltOn_Click);
    mnuBFiltOff = menu("mnuBFiltOff", "OFF", mnuBFilter, &PPForm::mnuBFiltOff_Click);
    mnuBColoring = menu("mnuBColoring", "Coloring", nullptr, nullptr, false);
    mnuBPseudo1 = menu("mnuBPseudo1", "Pseudo 1", mnuBColoring, &PPForm::mnuBPseudo1_Click);
    mnuBPseudo2 = menu("mnuBPseudo2", "Pseudo 2", mnuBColoring, &PPForm::mnuBPseudo2_Click);
    mnuBThermal = menu("mnuBThermal", "Thermal", mnuBColoring, &PPForm::mnuBThermal_Click);
    mnuBGray = menu("mnuBGray", "GrayScale", mnuBColoring, &PPForm::mnuBGray_Click);
    mnuBColorSep = menu("mnuBColorSep", "-", mnuBColoring);
    mnuNormDac = menu("mnuNormDac", "Normalize to DAC", mnuBColoring);
    mnuNormDacOn = menu("mnuNormDacOn", "ON", mnuNormDac, &PPForm::mnuNormDacOn_Click);
    mnuNormDacOff = menu("mnuNormDacOff", "OFF", mnuNormDac, &PPForm::mnuNormDacOff_Click);
}

void PPForm::design()
{
    tmpl::PPForm::design();

    Frame4 = add<forms::Frame>(QStringLiteral("Frame4"));
    Frame4->Move(1740, 75, 2505, 2580);
    Frame4->setBorderStyle(0);
    // A starting colour: InitReader() replaces it with the window's own background.
    Frame4->setBackColor(kGrey);
    Frame4->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
    auto label = [this](const QString& name, const char* caption, forms::Control* in, float size, bool visible) {
        auto* l = add<forms::Label>(name, in);
        l->setCaption(QString::fromLatin1(caption));
        l->setBackStyle(0);
        l->setForeColor(tmpl::kNavyText);
        l->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), size));
        l->setVisible(visible);
        return l;
    };
    // index is the number in the control's name, 4 or 5, while the arrays Label2B to Text2B count
    // from 0: entry 0 is X, entry 1 is depth.
    struct Pair {
        int index;
        const char *coordinate, *projection;
        double top;
    };
    static constexpr Pair pairs[2] = {{4, "X-Coordinate", "Projection Width", 105},
                                      {5, "Y-Coordinate - Depth", "Projection Height", 1350}};
    // Each pass stacks label, box, label, box from top downwards. With top 105 they stand at 105,
    // 315, 720 and 945, and the last box ends at 1275, clear of the second group at 1350. That
    // group ends at 2520, within the frame's 2580.
    for (size_t k = 0; k < 2; ++k) {
        const Pair& p = pairs[k];
        Label2B[k] = label(QStringLiteral("Label2(%1)").arg(p.index), p.coordinate, Frame4, 8.25f, true);
        Label2B[k]->Move(75, p.top);
        Label2B[k]->setAutoSize(true);
        Text1B[k] = tmpl::placeControlAt(*this, QString::fromLatin1(brantle06::kEditBoxProgId),
                                         QStringLiteral("Text1(%1)").arg(p.index), 30, p.top + 210, 2340, 330, Frame4);
        Label3B[k] = label(QStringLiteral("Label3(%1)").arg(p.index), p.projection, Frame4, 8.25f, true);
        Label3B[k]->Move(75, p.top + 615);
        Label3B[k]->setAutoSize(true);
        Text2B[k] = tmpl::placeControlAt(*this, QString::fromLatin1(brantle06::kEditBoxProgId),
                                         QStringLiteral("Text2(%1)").arg(p.index), 30, p.top + 840, 2340, 330, Frame4);
    }
    lblBFilter1 = label(QStringLiteral("lblBFilter1"), "Filtration Level", nullptr, 8.25f, false);
    lblBFilter1->setAutoSize(true);
    lblBFilter2 = label(QStringLiteral("lblBFilter2"), "No Filtration", nullptr, 8.25f, false);
    lblBFilter2->setAutoSize(true);
    lblPosition = label(QStringLiteral("lblPosition"), "Probe Position:", nullptr, 9.75f, false);
    // The L,X profiling read-out is longer than the frame is wide: it goes on
    // over the empty second line.
    Label1->setWordWrap(true);
    // Doubles the height the template gave the label, which makes room for the wrapped second
    // line.
    Label1->setHeight(2 * Label1->Height());
    // Escape leaves the B-scan view, as its File menu's Exit does.
    setKeyPreview(true);
}

void PPForm::Form_KeyDown(int& KeyCode, int Shift)
{
    // Escape with Shift, Ctrl or Alt, and Escape outside the B-scan view, pass through untouched.
    if (KeyCode != forms::vbKeyEscape || Shift != 0 || !bscanView())
        return;
    // The control's own A-scan window, open over the view, takes the first Escape.
    if (QObject* control = imaging(); control && vb::CBool(com::invoke(control, u"AScanShown", com::CallKind::Get)))
        return;
    // Zeroing the code uses the key up, so the focused control does not act on it as well.
    // mnuExit_Click() then takes its B-scan branch, because bscanView() has just been true.
    KeyCode = 0;
    mnuExit_Click();
}

void PPForm::SetCaptions()
{
    // The template's captions come first, so those set below have the last word.
    tmpl::PPForm::SetCaptions();
    SetFixedImagingCaptions();
    // Ids may repeat: the ON items share 126 and the OFF items share 125.
    const std::pair<forms::Menu*, int> captions[] = {
        {mnuPrintBScan, 210}, {mnuMeasOff, 125},   {mnuBScan, 415},     {mnuBMeasure, 228}, {mnuBMeasX, 230},
        {mnuBMeasY, 231},     {mnuBMeasOff, 125},  {mnuAScan, 238},     {mnuBFilter, 430},  {mnuBFiltOn, 126},
        {mnuBFiltOff, 125},   {mnuBPseudo1, 431},  {mnuBPseudo2, 432},  {mnuNormDac, 433},  {mnuNormDacOn, 126},
        {mnuNormDacOff, 125},
    };
    for (const auto& [m, id] : captions)
        m->setCaption(text(id));
    for (forms::Menu* m : {mnuMeasSep, mnuBMeasSep, mnuBColorSep})
        m->setCaption(QStringLiteral("-"));
    mnuBColoring->setCaption(QStringLiteral("Coloring"));
    Frame4->setCaption(text(205));
    lblBFilter1->setCaption(text(407));
    lblBFilter2->setCaption(text(233));
    lblPosition->setCaption(text(287));
}

// Replaces the set-up page alone; the other pages come from the template.
std::unique_ptr<tmpl::PPInfoPage> PPForm::newPage(tmpl::PPPage page)
{
    if (page == tmpl::PPPage::Setup)
        return std::make_unique<PPSetup>(m_module);
    return tmpl::PPForm::newPage(page);
}

// ---- the file ---------------------------------------------------------------------

void PPForm::InitReader(tmpl::Reader& TheReader)
{
    m_heldReader = &TheReader;
    m_reader = &TheReader;
    InitCustomScaleMenus();
    Frame4->setBackColor(BackColor());
    Frame4->setVisible(false);
    // The control gets its data before the colouring is applied. The DAC notice comes in between
    // and holds up the colouring until it is dismissed.
    m_reader->PutImageData(imaging());
    if (m_reader->HasActiveDac()->integer() == 1)
        DacNotice();
    ApplyColoring();
}

void PPForm::DacNotice()
{
    // The carriage return puts the second text on a line of its own.
    forms::MsgBox(text(939) + u'\r' + text(310), forms::vbOKOnly | forms::vbSystemModal, text(940));
}

// Ignores case, so a colouring name stored in other letters still matches. The parameter text
// hides the method text() in here.
bool PPForm::coloringIs(const QString& coloring, const QString& text) const
{
    return coloring.compare(text, Qt::CaseInsensitive) == 0;
}

void PPForm::placeWindow()
{
    // Window positions are in twips, so pixels are converted first. At 15 twips to the pixel a
    // 1024-pixel screen is 15360 wide and the window 9600, which puts its left edge at 2880 twips
    // or 192 pixels.
    const double px = Screen.TwipsPerPixelX(), py = Screen.TwipsPerPixelY();
    Move((Screen.Width() - 640 * px) / 2, (Screen.Height() - 480 * py) / 2, 640 * px, 480 * py);
}

// ---- the image-processing mode --------------------------------------------------------

void PPForm::captionBScans(bool all)
{
    // Without stored B-scans the menu is greyed and its captions stay as they were. Otherwise item
    // 0 is captioned, and with all set the remaining items are loaded too.
    const int16_t count = vb::CInt(imagingGet(u"StoredBScanCount"));
    mnuBScan->setEnabled(count > 0);
    if (count <= 0)
        return;
    // Millimetres get one decimal, other units three, since a step of 0.1 would be coarse in
    // inches: 12.34 mm reads 12.3, while 0.4861 reads 0.486.
    const int decimals = unit() == u"mm" ? 1 : 3;
    auto caption = [&](int i) {
        // The control takes this argument by reference, so it needs a variable of its own.
        vb::Variant at[] = {int16_t(i)};
        const double x = vb::CDbl(imagingCallByRef(u"BScanPosition", at));
        return text(304) + vb::CStr(vb::Round(x, decimals)) + u' ' + unit();
    };
    (*mnuBScanL)(0)->setCaption(caption(0));
    if (!all)
        return;
    for (int i = 1; i < count; ++i) {
        // An item left from an earlier call is used again; loading an index that already exists
        // would clash.
        forms::Menu* item = mnuBScanL->exists(i) ? (*mnuBScanL)(i) : mnuBScanL->Load(i);
        item->setCaption(caption(i));
        item->setVisible(true);
        item->setChecked(false);
    }
}

void PPForm::unloadBScanItems()
{
    // Goes from the top down and stops at 1, so element 0 remains as the seed of the array. The
    // test lets gaps in the numbering pass.
    for (int k = mnuBScanL->UBound(); k >= 1; --k)
        if (mnuBScanL->exists(k))
            mnuBScanL->Unload(k);
}

void PPForm::mnuIP_Click()
{
    // The state being entered is the opposite of the present tick. It is taken before the
    // template's handler runs, because that handler deals with the same menu item.
    const bool on = !mnuIP->Checked();
    if (on) {
        mnuBScan->setVisible(true);
        captionBScans(true);
    } else {
        mnuBScan->setVisible(false);
        captionBScans(false);
        unloadBScanItems();
    }
    tmpl::PPForm::mnuIP_Click();
    // The B-scan boxes are emptied when the mode is switched on, so no values from an earlier
    // session remain.
    if (on) {
        clearBScanReadout(0);
        clearBScanReadout(1);
    }
}

void PPForm::mnuMeasOff_Click()
{
    // Switching off needs both: the redraw for the control and the emptied boxes for this window.
    imagingCall(imagingCodes().redraw);
    ClearReadouts();
}

void PPForm::mnuAddPoint_Click()
{
    // The control's PointsChanged sets the menus.
    imagingCall(u"AddPoint");
}

void PPForm::mnuClearLast_Click()
{
    imagingCall(u"ClearLastPoint");
}

void PPForm::mnuClearAll_Click()
{
    imagingCall(u"ClearAllPoints");
}

// Asks the control on each call, so the limit follows the loaded file; a weld 12 wide gives 6.
float PPForm::halfWeld()
{
    return vb::CSng(imagingGet(u"WeldWidthValue")) / 2;
}

// Handles both points of a measurement: the first is shown as it stands, the second as its
// distance from the first. A negative value on axis 0 or 2 clears the read-out. Axis 1 has valid
// negative values down to minus half the weld width, so for a weld 12 wide -5 is shown and -7
// clears.
void PPForm::Fenwright1_MeasureReadout(int32_t Axis, bool Second, float Value)
{
    if (Value < 0) {
        if (Axis == 0 || Axis == 2) {
            ClearReadout(size_t(Axis));
            return;
        }
        if (Axis == 1 && Value < -halfWeld()) {
            ClearReadout(1);
            return;
        }
    }
    // Guards the three-element arrays: a negative axis would become a huge index after the cast to
    // size_t.
    if (Axis < 0 || Axis > 2)
        return;
    const size_t k = size_t(Axis);
    if (!Second) {
        setBoxText(Text1[k], readout(Value) + u' ' + unit());
        return;
    }
    // The first point is fetched back from the control: with 12 there and 20 reported now, the box
    // reads 8.
    vb::Variant first[] = {Axis, int32_t(0)};
    const double from = vb::CDbl(imagingCallByRef(u"GetPointValue", first));
    setBoxText(Text2[k], readout(double(Value) - from) + u' ' + unit());
}

void PPForm::Fenwright1_ProfileReadout(int32_t Kind, bool Active, float First, float Second)
{
    if (!Active) {
        Label1->setCaption(text(326));
        return;
    }
    // Just the heading is wanted from this text, up to and including its first colon; without a
    // colon the whole text serves.
    const QString s295 = text(295);
    const qsizetype colon = s295.indexOf(u':');
    const QString p = (colon < 0 ? s295 : s295.left(colon + 1)) + u' ';
    // Kind 0 shows First as L and Second as X. Any other kind shows First as Y and ignores Second.
    if (Kind != 0)
        Label1->setCaption(p + QStringLiteral(" Y=") + readout(First) + unit());
    else
        Label1->setCaption(p + QStringLiteral(" L=") + readout(First) + unit() + QStringLiteral(", X=")
                           + readout(Second) + unit());
}

void PPForm::Fenwright1_PointsChanged()
{
    // The template's handler expects an argument that this control's event does not carry, so 0
    // stands in.
    tmpl::PPForm::Fenwright1_PointsChanged(0);
}

// The references tell the control where to put its A-scan window: inside this window, in the place
// Frame2 gives up. X centres a width of 202 pixels in the space left of the image, so an image at
// 222 gives (222 - 202) / 2 = 10.
void PPForm::Fenwright1_AScanWindowOpening(int32_t& ParentWnd, int32_t& X, int32_t& Y)
{
    Frame2->setVisible(false);
    ParentWnd = hWnd();
    const double left = controlNamed(imagingName())->Left() / Screen.TwipsPerPixelX();
    X = int32_t(vb::Round((left - 202) / 2));
    Y = 5;
}

void PPForm::Fenwright1_AScanWindowClosed()
{
    Frame2->setVisible(true);
}

// ---- the B-scan view ------------------------------------------------------------------

QString PPForm::filtrationHead() const
{
    // Text 288 holds heading and value in one string, divided by text 289. If they were "Level:
    // none" and ":", this would return "Level:" and filtrationTail() would return "none". Without
    // the divider the heading is empty and the tail is the whole text.
    const QString s288 = text(288);
    const qsizetype p = s288.indexOf(text(289));
    return p < 0 ? QString() : s288.left(p + 1);
}

QString PPForm::filtrationTail() const
{
    const QString s288 = text(288);
    const qsizetype p = s288.indexOf(text(289));
    return p < 0 ? s288.trimmed() : s288.mid(p + 1).trimmed();
}

void PPForm::clearBScanReadout(size_t pair)
{
    const QString cleared = text(291) + unit();
    setBoxText(Text1B[pair], cleared);
    setBoxText(Text2B[pair], cleared);
}

// The first choice turns the window over to the B-scan view; a further choice inside the view just
// changes the scan shown. An item already ticked does nothing, which is why mnuExit_Click() has to
// remove the ticks.
void PPForm::mnuBScanL_Click(int Index)
{
    forms::Menu* chosen = (*mnuBScanL)(Index);
    if (!chosen || chosen->Checked())
        return;
    if (!bscanView()) {
        StatusBar1->setVisible(false);
        placeWindow();
        for (forms::Control* c : std::initializer_list<forms::Control*>{Frame2, mnuZoom, mnuMeasure, mnuAF,
                                                                         mnuProfile, mnuColoring, mnuView, mnuPrintIP})
            c->setVisible(false);
        mnuPrintBScan->setVisible(true);
        mnuPrintBScan->setEnabled(m_printersPresent);
        // Making mnuBMeasure visible is what turns bscanView() true, and with it the meaning of
        // Exit and Escape.
        for (forms::Menu* m : {mnuBColoring, mnuBMeasure, mnuAScan, mnuBFilter})
            m->setVisible(true);
        mnuRecoverAScan->setVisible(false);
        // Exit leads back to the views from here: it says so, with its key.
        mnuExit->setCaption(text(942) + QStringLiteral(" [ESC]"));
        // The ticks start at filter off and the first colour set. These lines set the menus and
        // send nothing to the control.
        mnuBFiltOff->setChecked(true);
        mnuBFiltOn->setChecked(false);
        tickBScanColours(mnuBPseudo1);
        controlNamed(QStringLiteral("IColScale1"))->setVisible(false);
    }
    // The items act as a radio group, so the old tick goes before the new one is set.
    for (forms::Control* c : mnuBScanL->elements())
        static_cast<forms::Menu*>(c)->setChecked(false);
    chosen->setChecked(true);
    imagingCall(u"SelectBScan", {int16_t(Index)});
    // Frame4 is hidden just on entry to the view, so the layout is worked out once and a change of
    // scan leaves it alone.
    if (!Frame4->Visible()) {
        const double px = Screen.TwipsPerPixelX(), py = Screen.TwipsPerPixelY();
        const double h = vb::CDbl(imagingGet(u"BScanPixelHeight"));
        // Positions hang on the image's height h. For h = 200 the frame's lower edge is at 350
        // pixels, the position label's at 200 and the filter label's at 347. The two filter labels
        // stand 3 pixels right of the frame, one above the other, so the lower one is placed
        // first.
        Frame4->Move(205 * px, (h + 150) * py - Frame4->Height());
        lblPosition->Move(3 * px, h * py - lblPosition->Height(), 250 * px);
        lblBFilter2->Move(Frame4->Left() + Frame4->Width() + 3 * px, (h + 147) * py - lblBFilter2->Height());
        lblBFilter1->Move(lblBFilter2->Left(), lblBFilter2->Top() - lblBFilter1->Height());
        lblBFilter1->setCaption(filtrationHead());
        Frame4->setVisible(true);
        lblBFilter1->setVisible(true);
        lblBFilter2->setVisible(true);
        clearBScanReadout(0);
        clearBScanReadout(1);
    }
    RefreshMenuBar();
}

// Outside the B-scan view this closes as the template does, after unloading the added items.
// Inside it, the window undoes what mnuBScanL_Click() set up and stays open.
void PPForm::mnuExit_Click()
{
    if (!bscanView()) {
        unloadBScanItems();
        tmpl::PPForm::mnuExit_Click();
        return;
    }
    imagingCall(u"CloseView");
    mnuExit->setCaption(text(333));
    StatusBar1->setVisible(true);
    // Recovering an A-scan is offered again if the control is still in its processing mode.
    mnuRecoverAScan->setVisible(vb::CBool(imagingGet(u"ProcessingOn")) != vb::False);
    placeWindow();
    controlNamed(QStringLiteral("IColScale1"))->setVisible(true);
    Frame2->setVisible(true);
    // Without this the last scan would stay ticked, and mnuBScanL_Click() would ignore it when
    // chosen again.
    for (forms::Control* c : mnuBScanL->elements())
        static_cast<forms::Menu*>(c)->setChecked(false);
    Frame4->setVisible(false);
    mnuBFilter->setVisible(false);
    for (forms::Menu* m : {mnuZoom, mnuMeasure, mnuAF, mnuProfile, mnuColoring, mnuView})
        m->setVisible(true);
    // Hiding mnuBMeasure ends the view as far as bscanView() is concerned.
    for (forms::Control* c : std::initializer_list<forms::Control*>{mnuPrintBScan, mnuBColoring, mnuBMeasure,
                                                                     mnuAScan, lblPosition, lblBFilter2, lblBFilter1})
        c->setVisible(false);
    // Puts the ticks back to off for the next visit; no call goes to the control here.
    mnuNormDacOff->setChecked(true);
    mnuNormDacOn->setChecked(false);
    mnuPrintIP->setVisible(true);
    mnuPrintIP->setEnabled(m_printersPresent);
    RefreshMenuBar();
}

// Keeps one tick among the four colour sets.
void PPForm::tickBScanColours(forms::Menu* chosen)
{
    for (forms::Menu* m : {mnuBPseudo1, mnuBPseudo2, mnuBThermal, mnuBGray})
        m->setChecked(m == chosen);
}

// The four colour handlers send 0 to 3 in the order of the menu.
void PPForm::mnuBPseudo1_Click()
{
    tickBScanColours(mnuBPseudo1);
    imagingCall(u"BScanColors", {int16_t(0)});
}

void PPForm::mnuBPseudo2_Click()
{
    tickBScanColours(mnuBPseudo2);
    imagingCall(u"BScanColors", {int16_t(1)});
}

void PPForm::mnuBThermal_Click()
{
    tickBScanColours(mnuBThermal);
    imagingCall(u"BScanColors", {int16_t(2)});
}

void PPForm::mnuBGray_Click()
{
    tickBScanColours(mnuBGray);
    imagingCall(u"BScanColors", {int16_t(3)});
}

void PPForm::mnuBMeasX_Click()
{
    // 1 stands for X and 2 for Y, the same axis numbers that come back in
    // Fenwright1_BScanMeasureReadout().
    imagingCall(u"BScanMeasure", {int16_t(1)});
}

void PPForm::mnuBMeasY_Click()
{
    imagingCall(u"BScanMeasure", {int16_t(2)});
}

void PPForm::mnuBMeasOff_Click()
{
    imagingCall(imagingCodes().redraw);
}

void PPForm::mnuAScan_Click()
{
    imagingCall(u"ShowAScan");
}

// Sets no ticks itself: they follow in Fenwright1_BScanFilterLevel(), when the control reports its
// level.
void PPForm::mnuBFiltOn_Click()
{
    imagingCall(u"BScanFilterOn");
}

void PPForm::mnuBFiltOff_Click()
{
    imagingCall(u"BScanFilterOff");
}

void PPForm::mnuNormDacOn_Click()
{
    mnuNormDacOn->setChecked(true);
    mnuNormDacOff->setChecked(false);
    const QString s305 = text(305);
    const qsizetype p = s305.indexOf(text(289));
    // The heading is cut before the divider, since the added text brings its own colon.
    lblBFilter1->setCaption((p < 0 ? s305 : s305.left(p)) + QStringLiteral(" (Normalize to DAC/DGS):"));
    imagingLet(u"NormalizeToDac", true);
}

void PPForm::mnuNormDacOff_Click()
{
    mnuNormDacOff->setChecked(true);
    mnuNormDacOn->setChecked(false);
    // Gives the label back the heading that normalising had replaced.
    lblBFilter1->setCaption(filtrationHead());
    imagingLet(u"NormalizeToDac", false);
}

// The B-scan counterpart of Fenwright1_MeasureReadout(), with axes 1 and 2 going to pairs 0 and 1.
void PPForm::Fenwright1_BScanMeasureReadout(int32_t Axis, bool Second, float Value)
{
    if (Value < 0) {
        if (Axis == 1 && Value < -halfWeld()) {
            clearBScanReadout(0);
            return;
        }
        // Depth may be negative within the weld's top root, with 0.1 to spare: for a top root of
        // 2, -1.5 is shown and -2.5 clears the pair.
        if (Axis == 2 && Value < -vb::CSng(imagingGet(u"TopRootValue")) - 0.1f) {
            clearBScanReadout(1);
            return;
        }
    }
    // Also protects the index below, as axis 0 would wrap round to a huge number.
    if (Axis != 1 && Axis != 2)
        return;
    const size_t k = size_t(Axis - 1);
    if (!Second) {
        setBoxText(Text1B[k], readout(Value) + u' ' + unit());
        return;
    }
    vb::Variant first[] = {Axis, int32_t(0)};
    const double from = vb::CDbl(imagingCallByRef(u"GetBScanValue", first));
    // Shows the projection and not the position: points at 4 and 9 give 5.
    setBoxText(Text2B[k], readout(double(Value) - from) + u' ' + unit());
}

void PPForm::Fenwright1_ProbePositionReadout(float X)
{
    // A position beyond half the weld width counts as none and hides the label: for a weld 12
    // wide, 7 hides it and 5 is shown.
    if (X > halfWeld()) {
        lblPosition->setVisible(false);
        return;
    }
    lblPosition->setCaption(text(287) + QStringLiteral(" X = ") + readout(X) + unit());
    lblPosition->setVisible(true);
}

void PPForm::Fenwright1_BScanFilterLevel(float Level)
{
    // A level below the limit means no filtering. The extra 0.01 keeps a level of exactly -14 on
    // the filtered side in spite of float rounding.
    if (Level < -14.01f) {
        lblBFilter2->setCaption(filtrationTail());
        mnuBFiltOff->setChecked(true);
        mnuBFiltOn->setChecked(false);
        return;
    }
    mnuBFiltOn->setChecked(true);
    mnuBFiltOff->setChecked(false);
    lblBFilter2->setCaption(vb::Format(Level, text(290)) + QStringLiteral(" db"));
}

// Registers a maker and not a window: the PPForm is built when the template calls the function,
// and the caller then owns it.
void UseExpertPostProcessing(tmpl::Module& module)
{
    tmpl::UsePostProcessingWindow(module, [](tmpl::Module& m) { return std::make_unique<PPForm>(m); });
}

} // namespace calden06

#include "moc_ppform_calden.cpp"
