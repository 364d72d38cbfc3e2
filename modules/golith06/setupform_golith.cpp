/*
 * Builds the set-up page, holds its values while the operator steps them and hands them back to
 * the Inspector at the end. design() creates the controls and binds each value box to its two step
 * slots and its text function. AttachInspector() then loads the values, so it needs the controls
 * to exist. The slots change only m_base and the scan geometry kept by the base class,
 * CmdButton2_Click() tests that geometry before the next step, and WriteBack() stores it together
 * with the state of the check boxes.
 */
#include "setupform_golith.h"

#include "drawing_golith.h"

#include <inspector.h>
#include <pagelook.h>
#include <sketches.h>

#include <com/picture.h>
#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <gdi/textcapture.h>
#include <instrument/interface/dravik36.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/rounding.h>

namespace golith06 {

using namespace drawing;

namespace {

// The dialog frame around the page's client area of 8415 x 5250 twips.
constexpr double kFrameWidth = 90, kFrameHeight = 375;

// Anything but vbChecked, a greyed box included, is stored as 0. That matches AttachInspector(),
// which ticks a box for 1 alone.
int16_t checked(const forms::CheckBox* box)
{
    return int16_t(box->Value() == forms::vbChecked ? 1 : 0);
}

} // namespace

SetupForm::SetupForm(tmpl::Module& module) : tmpl::SetupForm(module) {}
SetupForm::~SetupForm() = default;

bool SetupForm::inches() const
{
    // Without an Inspector the page counts as metric. With one, any unit text other than exactly
    // "mm" counts as inches.
    return m_inspector && m_inspector->InchFactorString() != u"mm";
}

// The sketches are sized at 15 twips to a pixel: design() gives this one 2880 x 1920 twips, which
// is 192 x 128 pixels. Change one size and the other has to follow.
QImage SetupForm::ScanSketch()
{
    // From above: the plate with the weld across it, the scan lines beside
    // the weld a scan index apart, and the microphone bar.
    QImage image = whiteSketch(192, 128);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRectF(8, 30, 176, 90), kSteel);
        p.fillRect(QRectF(128, 30, 14, 90), kWeld);
        p.setPen(QPen(kBeam, 1));
        // Six lines from y = 40 to y = 110 stay inside the plate (30 to 120), and their ends at x
        // = 120 stop 8 pixels short of the weld at 128.
        for (int line = 0; line < 6; ++line) {
            const qreal y = 40 + line * 14;
            p.drawLine(QPointF(20, y), QPointF(120, y));
        }
        drawMicrophoneBar(p, QRectF(8, 8, 176, 8), 6, 3);
        // Spans y = 40 to 54, the gap between the first two scan lines, so the mark shows exactly
        // one scan index.
        drawDimension(p, QPointF(24, 40), QPointF(24, 54), QString());
        p.setFont(labelFont());
        p.setPen(kNavy);
        p.drawText(QPointF(30, 52), QStringLiteral("SI"));
        p.drawText(QPointF(60, 126), QStringLiteral("Scan Index"));
    });
}

// 132 x 80 pixels for the 1980 x 1200 twips that design() and the stored page both give it.
QImage SetupForm::WeldThickSketch()
{
    QImage image = whiteSketch(132, 80);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        drawPlate(p, QRectF(20, 16, 104, 40), 72);
        // Runs from 16 to 56, the top edge of the plate and that edge plus its height of 40.
        drawDimension(p, QPointF(12, 16), QPointF(12, 56), QString());
        p.setFont(labelFont());
        p.setPen(kNavy);
        p.drawText(QPointF(0, 70), QStringLiteral("WT"));
        p.drawText(QPointF(40, 72), QStringLiteral("Weld Thick"));
    });
}

// 136 x 80 pixels for a place of 2040 x 1200 twips.
QImage SetupForm::WeldWidthSketch()
{
    QImage image = whiteSketch(136, 80);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        drawPlate(p, QRectF(8, 30, 120, 36), 68);
        // Centred on x = 68, the value passed to drawPlate() above, which is also the middle of
        // the plate (8 + 120 / 2).
        drawDimension(p, QPointF(50, 24), QPointF(86, 24), QStringLiteral("WW"));
        p.setFont(labelFont());
        p.setPen(kNavy);
        p.drawText(QPointF(38, 78), QStringLiteral("Weld Width"));
    });
}

// 188 x 58 pixels for a place of 2820 x 870 twips.
QImage SetupForm::BaseSketch()
{
    QImage image = whiteSketch(188, 58);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        drawMicrophoneBar(p, QRectF(8, 30, 172, 10), 10, 5);
        // Starts and ends 10 pixels inside the bar, which reaches from 8 to 180.
        drawDimension(p, QPointF(18, 20), QPointF(170, 20), QStringLiteral("Base"));
    });
}

void SetupForm::design()
{
    using tmpl::boldFont;
    // The outer size is the client area plus the frame: 8505 x 5625 twips.
    designPage(QStringLiteral("Inspection Setup"), 8415 + kFrameWidth, 5250 + kFrameHeight);
    setFont(boldFont(QStringLiteral("Arial"), 8.25f));
    // Next, back and exit, as SetCaptions() labels them. They are passed by name because the
    // buttons are created only further down.
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
    const gdi::FontDesc pageFont = boldFont(QStringLiteral("Arial"), 8.25f);
    const gdi::FontDesc valueFont = boldFont(QStringLiteral("MS Sans Serif"), 12.0f);

    // The name given here is also the key by which SetCaptions() finds the label again, so the two
    // must agree. The English text stands until that call replaces it.
    auto caption = [&](const char* name, const char* text, double l, double t, double w, double h = 255) {
        auto* c = addValueCaption(QString::fromLatin1(name), l, t, w, h);
        c->setCaption(QString::fromLatin1(text));
        c->setFont(pageFont);
        return c;
    };
    // The value boxes share one height and the larger font, so a call gives just place and width.
    auto picture = [&](const char* name, double l, double t, double w) {
        return addValuePicture(QString::fromLatin1(name), l, t, w, 375, valueFont);
    };
    auto spin = [&](const char* name, double l, double t) { return placeSpin(QString::fromLatin1(name), l, t, false); };
    // The boxes share left edge and width, so they line up and differ only in their top.
    auto check = [&](const char* name, const char* text, double t) {
        auto* c = add<forms::CheckBox>(QString::fromLatin1(name));
        c->setCaption(QString::fromLatin1(text));
        c->Move(5475, t, 2775, 240);
        c->setBackColor(tmpl::kPageBack);
        c->setForeColor(tmpl::kNavyText);
        c->setFont(pageFont);
        return c;
    };
    auto drawing = [&](const char* name, double l, double t, double w, double h, const QImage& image) {
        auto* d = add<forms::PictureBox>(QString::fromLatin1(name));
        d->Move(l, t, w, h);
        d->setBackColor(gdi::RGB(255, 255, 255));
        // The sketches are drawn in pixels, so these boxes count in pixels although they are
        // placed in twips.
        d->setScaleMode(forms::vbPixels);
        d->setPicture(image);
        return d;
    };

    TTPic1 = placeSketch(QStringLiteral("TTPic1"), 135, 172, 2880, 1920, ScanSketch());
    Label3 = caption("Label3", "Scan Index (SI)", 135, 2085, 2625);
    pctSIVal = picture("pctSIVal", 135, 2340, 2625);
    ISpin1 = spin("ISpin1", 2775, 2085);
    Picture8 = drawing("Picture8", 3105, 172, 2295, 1920, tmpl::SkipSketch());
    Label5 = caption("Label5", "Skip#", 3105, 2085, 2040);
    pctSkipVal = picture("pctSkipVal", 3105, 2340, 2040);
    ISpin4 = spin("ISpin4", 5145, 2085);
    TTPic2 = placeSketch(QStringLiteral("TTPic2"), 1275, 2760, 1980, 1200, WeldThickSketch());
    Label8 = caption("Label8", "Weld Thick (WT)", 1275, 3960, 1710);
    pctWTVal = picture("pctWTVal", 1275, 4215, 1725);
    ISpin5 = spin("ISpin5", 3000, 3960);
    TTPic3 = placeSketch(QStringLiteral("TTPic3"), 3360, 2730, 2040, 1200, WeldWidthSketch());
    Label7 = caption("Label7", "Weld Width (WW)", 3345, 3960, 1785);
    pctWWVal = picture("pctWWVal", 3345, 4215, 1785);
    ISpin6 = spin("ISpin6", 5145, 3945);
    Picture2 = drawing("Picture2", 5475, 172, 2820, 870, BaseSketch());
    Label4 = caption("Label4", "Base", 5475, 1035, 2550);
    pctBaseVal = picture("pctBaseVal", 5475, 1290, 2550);
    ISpin2 = spin("ISpin2", 8040, 1035);
    Label6 = caption("Label6", "Colorin&g", 5475, 1792, 2820, 240);
    Combo1 = add<forms::ComboBox>(QStringLiteral("Combo1"));
    Combo1->Move(5475, 2032, 2820, 315);
    Combo1->setStyle(2);
    Combo1->setFont(pageFont);
    cmdRoot = placeCmdButton(QStringLiteral("cmdRoot"), 6390, 2430, 990, 1035);
    chkAbove = check("chkAbove", "Scan Above Top of Weld", 3630);
    chkMulti = check("chkMulti", "MultiEcho", 3930);
    ChkDac = check("ChkDac", "Normalize To Dac", 4245);
    Label1 = placeSteps(QStringLiteral("Label1"), 1665, 4620, pageFont, false);
    CmdButton2 = placeCmdButton(QStringLiteral("CmdButton2"), 6900, 4650, 1410, 525);
    CmdButton3 = placeCmdButton(QStringLiteral("CmdButton3"), 5370, 4650, 1410, 525);
    CmdButton4 = placeCmdButton(QStringLiteral("CmdButton4"), 120, 4650, 1410, 525);
    addKeyButtons(0, 0, 900, 480);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));

    // Each row joins a value box and its caption to the up slot, the down slot and the function
    // that gives its text. The rows copy the pointers, so this has to follow the creation of the
    // controls. The spinner numbers do not follow the layout: ISpin4 steps the skips, ISpin2 the
    // base, ISpin5 the thickness and ISpin6 the width.
    bindValuePictures<SetupForm>({
        {pctSIVal, Label3, &SetupForm::ISpin1_ValueUp, &SetupForm::ISpin1_ValueDown, &SetupForm::scanIndexText},
        {pctSkipVal, Label5, &SetupForm::ISpin4_ValueUp, &SetupForm::ISpin4_ValueDown, &SetupForm::skipText},
        {pctBaseVal, Label4, &SetupForm::ISpin2_ValueUp, &SetupForm::ISpin2_ValueDown, &SetupForm::baseText},
        {pctWTVal, Label8, &SetupForm::ISpin5_ValueUp, &SetupForm::ISpin5_ValueDown, &SetupForm::weldThickText},
        {pctWWVal, Label7, &SetupForm::ISpin6_ValueUp, &SetupForm::ISpin6_ValueDown, &SetupForm::weldWidthText},
    });
    // Dereferences both pointers, so it too must come after the two controls are made.
    bindListCaption(*Label6, *Combo1);
}

void SetupForm::SetCaptions()
{
    // Texts are set by control name, replacing those from design(). chkMulti and ChkDac are not in
    // this list, so this method leaves their captions alone.
    setCaptionOf(QStringLiteral("Option3"), LangString(373));
    setCaptionOf(QStringLiteral("Option2"), LangString(374));
    setCaptionOf(QStringLiteral("Option1"), LangString(375));
    // The same number as PPSetup::aboveCaption() returns, so a change here belongs there as well.
    setCaptionOf(QStringLiteral("chkAbove"), LangString(127));
    setCaptionOf(QStringLiteral("cmdRoot"), LangString(129));
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    setCaptionOf(QStringLiteral("CmdButton3"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton4"), exitCaption());
    setCaptionOf(QStringLiteral("Label1"), LangString(376));
    setCaptionOf(QStringLiteral("Label3"), LangString(133));
    setCaptionOf(QStringLiteral("Label4"), LangString(137));
    setCaptionOf(QStringLiteral("Label5"), LangString(136));
    setCaptionOf(QStringLiteral("Label8"), LangString(135));
    setCaptionOf(QStringLiteral("Label7"), LangString(134));
    setCaptionOf(QStringLiteral("Label6"), LangString(325));
}

void SetupForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    // Set before anything else, because inches() and baseText() learn the unit from it.
    m_inspector = &TheInspector;
    // The list has to be filled before SelectColoring() below can pick an entry from it.
    FillColoringList();
    const bool in = inches();
    // Scan index, weld thickness and width, and the legs.
    scanGeometry().TakeOver(TheInspector, in);
    // The two ranges are round figures in their own unit and not conversions of each other: 9 in
    // would be 228.6 mm, not 220.
    m_baseMin = in ? 9.0f : 220.0f;
    m_baseMax = in ? 16.0f : 400.0f;
    // Indexed by m_setupStep, which must therefore be 0, 1 or 2. In millimetres these mean steps
    // of 100, 10 and 2, so index 1 takes a base of 300 to 310.
    m_baseSteps = in ? std::array<float, 3>{4, 0.5f, 0.25f} : std::array<float, 3>{100, 10, 2};
    // Corrects the parameter itself, so the next line already reads a value within the range.
    tmpl::BringWithin(TheInspector.param(u"Base"), m_baseMin, m_baseMax);
    // Uses the decimals of the scan geometry, so that has to be taken over first.
    m_base = vb::Round(TheInspector.param(u"Base")->single(), geometry().m_decimals);
    SelectColoring();

    // Held by the page from here on; WriteBack() fetches it again through root().
    setRoot(optionValue(TheInspector.Root()));
    const int16_t above = optionValue(TheInspector.param(u"AboveWeld"));
    const int16_t multi = optionValue(TheInspector.MultiEcho());
    // Without an instrument the mode is 0. The test below then fails on its first half, and
    // m_dravik is not dereferenced while null.
    const float dacMode = m_dravik ? m_dravik->DacMode()->Value() : 0.0f;
    if ((dacMode == 1 || dacMode == 4) && m_dravik->ASwitch()->Value() == 0)
        m_dravik->ASwitch()->setValue(1);
    // Only an exact 1 ticks the box; any other value leaves it clear.
    chkAbove->setValue(above == 1 ? forms::vbChecked : forms::vbUnchecked);
    chkMulti->setValue(multi == 1 ? forms::vbChecked : forms::vbUnchecked);
    ShowNormalizeToDac();
    connectHotKeys();
}

QString SetupForm::baseText() const
{
    // Falls back to millimetres without an Inspector, in line with inches().
    return geometry().ValueText(m_base, m_inspector ? m_inspector->InchFactorString() : QStringLiteral("mm"));
}

void SetupForm::Form_Paint()
{
    for (forms::PictureBox* p : {pctSIVal, pctSkipVal, pctBaseVal, pctWTVal, pctWWVal})
        p->Refresh();
}

// No spinner writes to the Inspector: the page keeps its values till unload.
void SetupForm::ISpin1_ValueUp()
{
    scanGeometry().StepScanIndex(true, m_setupStep);
    stepped(*pctSIVal);
}

void SetupForm::ISpin1_ValueDown()
{
    scanGeometry().StepScanIndex(false, m_setupStep);
    stepped(*pctSIVal);
}

void SetupForm::stepBase(bool up)
{
    // Rounds after each step, so that binary fractions from repeated additions do not build up in
    // the value that is shown and later stored.
    m_base = vb::Round(tmpl::SteppedWithin(m_base, up, m_baseSteps[size_t(m_setupStep)], m_baseMin, m_baseMax),
                       geometry().m_decimals);
    stepped(*pctBaseVal);
}

void SetupForm::ISpin2_ValueUp() { stepBase(true); }
void SetupForm::ISpin2_ValueDown() { stepBase(false); }

void SetupForm::ISpin4_ValueUp()
{
    // Takes no step size: m_setupStep has no effect on the legs, unlike on the other four values.
    scanGeometry().StepLegs(true);
    stepped(*pctSkipVal);
}

void SetupForm::ISpin4_ValueDown()
{
    scanGeometry().StepLegs(false);
    stepped(*pctSkipVal);
}

void SetupForm::stepWeldThick(bool up)
{
    // No pipe bounds the thickness here: only the unit's range.
    tmpl::ScanGeometry& g = scanGeometry();
    // Changes the shared geometry in place, where WriteBack() finds it through geometry().
    // Rounding comes last, as in stepBase().
    g.m_weldThick = vb::Round(
        tmpl::SteppedWithin(g.m_weldThick, up, g.m_weldSteps[size_t(m_setupStep)], g.m_weldMin, g.m_weldMax),
        g.m_decimals);
    stepped(*pctWTVal);
}

void SetupForm::ISpin5_ValueUp() { stepWeldThick(true); }
void SetupForm::ISpin5_ValueDown() { stepWeldThick(false); }

void SetupForm::ISpin6_ValueUp()
{
    scanGeometry().StepWeldWidth(true, m_setupStep);
    stepped(*pctWWVal);
}

void SetupForm::ISpin6_ValueDown()
{
    scanGeometry().StepWeldWidth(false, m_setupStep);
    stepped(*pctWWVal);
}

void SetupForm::CmdButton2_Click()
{
    // Passed on as 0 when no instrument is connected.
    const float velocity = m_dravik ? m_dravik->USVelocity()->Value() : 0.0f;
    // The above-weld choice is read from the check box, not from the parameter, which keeps its
    // old value until WriteBack(). The geometry is likewise the page's own, so the check covers
    // what the operator sees.
    if (!geometry().CheckSkip(m_inspector->ProbeAngle()->integer(), m_inspector->ProbeXValue()->single(),
                              m_inspector->InchFactor(), velocity, chkAbove->Value() == forms::vbChecked)) {
        forms::MsgBox(SkipWarning(), forms::vbExclamation | forms::vbOKOnly, tmpl::kSystemTitle);
        // Leaves the page open with its values as they are, so the skip can be corrected and Next
        // pressed again.
        return;
    }
    m_appNotifier->DoNextStep();
}

QStringList SetupForm::focusOrder() const
{
    // Scan index, skip, base and colouring first, then the weld values and the options. Exit, Back
    // and Next follow by their left edges (120, 5370, 6900), which puts Next last.
    return {QStringLiteral("pctSIVal"),   QStringLiteral("pctSkipVal"), QStringLiteral("pctBaseVal"),
            QStringLiteral("Combo1"),     QStringLiteral("pctWTVal"),   QStringLiteral("pctWWVal"),
            QStringLiteral("cmdRoot"),    QStringLiteral("chkAbove"),   QStringLiteral("chkMulti"),
            QStringLiteral("ChkDac"),     QStringLiteral("CmdButton4"), QStringLiteral("Option1"),
            QStringLiteral("Option2"),    QStringLiteral("Option3"),    QStringLiteral("CmdButton3"),
            QStringLiteral("CmdButton2")};
}

QStringList SetupForm::enterTargets() const
{
    // Leaves out the five value boxes and Combo1, although focusOrder() lists them.
    return {QStringLiteral("CmdButton4"), QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"),
            QStringLiteral("cmdRoot"),    QStringLiteral("Option1"),    QStringLiteral("Option2"),
            QStringLiteral("Option3"),    QStringLiteral("chkMulti"),   QStringLiteral("ChkDac"),
            QStringLiteral("chkAbove")};
}

void SetupForm::WriteBack()
{
    // A page unloaded before an Inspector was attached has nothing to store; its members still
    // hold their initial values, such as a base of 0.
    if (!m_inspector)
        return;
    tmpl::Inspector& in = *m_inspector;
    const tmpl::ScanGeometry& g = geometry();
    // No range check is needed from here on: the base was brought within its range at attach and
    // each later step kept it there.
    in.param(u"AboveWeld")->setValue(vb::Variant(checked(chkAbove)));
    in.MultiEcho()->setValue(vb::Variant(checked(chkMulti)));
    in.Root()->setValue(vb::Variant(root()));
    in.ScanIndex()->setValue(vb::Variant(g.m_scanIndex));
    in.SkipNo()->setValue(vb::Variant(g.m_skipNo));
    in.WeldThick()->setValue(vb::Variant(g.m_weldThick));
    in.WeldWidth()->setValue(vb::Variant(g.m_weldWidth));
    in.param(u"Base")->setValue(vb::Variant(m_base));
    // The colouring and ChkDac are not among the values above; this base-class call deals with
    // them.
    WriteColoringAndDac();
}

} // namespace golith06

#include "moc_setupform_golith.cpp"
