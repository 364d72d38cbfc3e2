/*
 * Lets the user enter the scan geometry of a nozzle weld and checks it before the wizard goes on.
 * AttachInspector() brings the stored parameters into the limits of the current unit and copies
 * them into members; the spinners change those members only, and WriteBack() puts them into the
 * inspector again. The value pictures draw their text from the members, so a change has to be
 * followed by a repaint of its box. The base also governs how fine the scan index may be. Next
 * passes only when SkipReachesScan() accepts the values on the page.
 */
#include "setupform_trask.h"

#include <inspector.h>
#include <latebound.h>
#include <outside/brantle06/interface/brantle06.h>
#include <pagelook.h>
#include <sketches.h>

#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/timer.h>
#include <instrument/interface/dravik36.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <cmath>

namespace trask06 {

namespace {

// The limits of a unit system: the range a stored value is brought into
// and the spinners' steps.
struct UnitTable {
    float siMin, siMax;
    // The three steps run from coarse to fine and are picked by m_setupStep, as in the base and
    // weld arrays.
    std::array<float, 3> siSteps;
    // baseEntryMin bounds a stored base when the page is filled, while baseMin bounds the spinner,
    // which may go lower: 220 against 100 in millimetres.
    float baseEntryMin, baseMin, baseMax;
    std::array<float, 3> baseSteps;
    float weldMin, weldMax;
    std::array<float, 3> weldSteps;
    // Digits after the decimal point that values are rounded to, both when kept and when shown.
    int decimals;
};

// The initialisers are positional, so a field added to or moved in UnitTable has to be followed in
// both tables.
constexpr UnitTable kMillimetres{1, 20, {5, 2, 1}, 220, 100, 400, {100, 10, 2}, 5, 300, {10, 5, 1}, 0};
constexpr UnitTable kInches{0.05f, 1, {0.2f, 0.1f, 0.05f}, 9, 4, 16, {4, 0.5f, 0.25f}, 0.2f, 12, {1, 0.2f, 0.05f}, 2};

// The base below which the scan index may go finer, and what it may go to.
struct SmallBase {
    float below, siMin;
    // smallSteps apply below the limit, steps at the limit and above it.
    std::array<float, 3> smallSteps, steps;
};
constexpr SmallBase kSmallMm{200, 0.25f, {5, 1, 0.25f}, {5, 2, 1}};
constexpr SmallBase kSmallIn{8, 0.002f, {1, 0.2f, 0.001f}, {1, 0.2f, 0.05f}};

} // namespace

// Tells whether the beam, after n half skips, covers enough distance to be scanned. T, W and SI
// are in the current unit, f turns that unit into millimetres, and xValue is divided by f because
// it is in millimetres already.
bool SkipReachesScan(float n, float T, float W, float SI, bool aboveWeld, int16_t angle, float xValue, float f,
                     float V)
{
    // Nothing can be told without a unit factor or a velocity.
    if (f <= 0 || V <= 0)
        return false;
    const float a = float(angle) * 3.1415926f / 180.0f;
    // Above the weld its width is added; otherwise the probe's X-value is taken off. With n = 2, T
    // = 20, W = 20, 60 degrees and f = 1, the skip distance is about 69.3, so D is 89.3 above the
    // weld, or 54.3 beside it with an X-value of 15.
    const float D = aboveWeld ? n * T * std::tan(a) + W : n * T * std::tan(a) - xValue / f;
    const float Dmm = f * D;
    // The path along the beam is n * T / cos(a), lengthened by a tenth as a margin, and the 2000 /
    // V factor makes it a time that shortens as the velocity grows.
    const float t = n * 1.1f * T * (2000.0f / V) / std::cos(a);
    const float twice = 2 * SI * f;
    // All three must hold: more than 10 mm of distance, a time under the limit, and room for at
    // least two scan index steps. A D of 54.3 mm therefore takes an index up to about 27 mm.
    return Dmm > 10 && t < 3100 && twice <= Dmm;
}

SetupForm::SetupForm(tmpl::Module& module) : tmpl::SetupForm(module) {}
SetupForm::~SetupForm() = default;

void SetupForm::design()
{
    using tmpl::boldFont;
    designPage(QStringLiteral("Inspection Setup"), 8205, 6690);
    setFont(boldFont(QStringLiteral("Arial"), 8.25f));
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
    const gdi::FontDesc pageFont = boldFont(QStringLiteral("Arial"), 8.25f);
    const gdi::FontDesc valueFont = boldFont(QStringLiteral("MS Sans Serif"), 12.0f);

    auto caption = [&](const char* name, const char* text, double l, double t) {
        auto* c = addValueCaption(QString::fromLatin1(name), l, t, 1995, 300);
        c->setCaption(QString::fromLatin1(text));
        c->setFont(pageFont);
        return c;
    };
    // Value boxes share one size and font; their text is not set here but comes from the text
    // functions bound at the end of design().
    auto picture = [&](const char* name, double l, double t) {
        return addValuePicture(QString::fromLatin1(name), l, t, 2010, 375, valueFont);
    };
    auto spin = [&](const char* name, double l, double t) { return placeSpin(QString::fromLatin1(name), l, t, false); };
    auto check = [&](const char* name, const char* text, double t) {
        auto* c = add<forms::CheckBox>(QString::fromLatin1(name));
        c->setCaption(QString::fromLatin1(text));
        c->Move(105, t, 3600, 255);
        c->setBackColor(tmpl::kPageBack);
        c->setForeColor(tmpl::kNavyText);
        c->setFont(pageFont);
        return c;
    };
    TTPic1 = placeSketch(QStringLiteral("TTPic1"), 105, 30, 5610, 4410, tmpl::GeometrySketch());

    Label3 = caption("Label3", "Scan Index (SI)", 5835, 30);
    pctSIVal = picture("pctSIVal", 5835, 330);
    ISpin1 = spin("ISpin1", 7845, 30);
    Label4 = caption("Label4", "Base", 5835, 735);
    pctBaseVal = picture("pctBaseVal", 5835, 990);
    ISpin2 = spin("ISpin2", 7845, 735);
    Label8 = caption("Label8", "Weld Thick (WT)", 5835, 1425);
    pctWTVal = picture("pctWTVal", 5835, 1680);
    ISpin5 = spin("ISpin5", 7845, 1425);
    Label7 = caption("Label7", "Weld Width (WW)", 5835, 2100);
    pctWWVal = picture("pctWWVal", 5835, 2400);
    ISpin6 = spin("ISpin6", 7845, 2100);
    Picture8 = add<forms::PictureBox>(QStringLiteral("Picture8"));
    Picture8->Move(5835, 2880, 2295, 1920);
    Picture8->setBackColor(gdi::RGB(255, 255, 255));
    Picture8->setScaleMode(forms::vbPixels);
    Picture8->setPicture(tmpl::SkipSketch());
    Label5 = caption("Label5", "Skip#", 5835, 5100);
    pctSkipVal = picture("pctSkipVal", 5835, 5400);
    ISpin4 = spin("ISpin4", 7845, 5100);

    Label6 = caption("Label6", "Colorin&g", 105, 4485);
    Combo1 = add<forms::ComboBox>(QStringLiteral("Combo1"));
    Combo1->Move(105, 4785, 2820, 315);
    Combo1->setStyle(2);
    Combo1->setFont(pageFont);
    cmdRoot = placeCmdButton(QStringLiteral("cmdRoot"), 3810, 4485, 990, 1005);
    chkAbove = check("chkAbove", "Scan Above Top of Weld", 5145);
    chkMulti = check("chkMulti", "MultiEcho ", 5415);
    ChkDac = check("ChkDac", "Normalize To Dac", 5685);
    Label1 = placeSteps(QStringLiteral("Label1"), 1650, 6150, pageFont, false);
    CmdButton4 = placeCmdButton(QStringLiteral("CmdButton4"), 75, 6135, 1485, 525);
    CmdButton3 = placeCmdButton(QStringLiteral("CmdButton3"), 5100, 6135, 1485, 525);
    CmdButton2 = placeCmdButton(QStringLiteral("CmdButton2"), 6675, 6135, 1485, 525);
    addKeyButtons(3810, 6900);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));

    // Each row joins a box to its caption, its two step handlers and the function giving its text.
    // The spinner numbers do not follow the order on the page: ISpin5 is the weld thickness and
    // ISpin4 the skip.
    bindValuePictures<SetupForm>({
        {pctSIVal, Label3, &SetupForm::ISpin1_ValueUp, &SetupForm::ISpin1_ValueDown, &SetupForm::scanIndexText},
        {pctBaseVal, Label4, &SetupForm::ISpin2_ValueUp, &SetupForm::ISpin2_ValueDown, &SetupForm::baseText},
        {pctWTVal, Label8, &SetupForm::ISpin5_ValueUp, &SetupForm::ISpin5_ValueDown, &SetupForm::weldThickText},
        {pctWWVal, Label7, &SetupForm::ISpin6_ValueUp, &SetupForm::ISpin6_ValueDown, &SetupForm::weldWidthText},
        {pctSkipVal, Label5, &SetupForm::ISpin4_ValueUp, &SetupForm::ISpin4_ValueDown, &SetupForm::skipText},
    });
    bindListCaption(*Label6, *Combo1);
}

void SetupForm::SetCaptions()
{
    // Texts from the string table replace the English ones of design(). chkMulti and ChkDac are
    // not set here.
    setCaptionOf(QStringLiteral("Option3"), LangString(373));
    setCaptionOf(QStringLiteral("Option2"), LangString(374));
    setCaptionOf(QStringLiteral("Option1"), LangString(375));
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
    // Set before anything else, since valueText() takes the unit name from it.
    m_inspector = &TheInspector;
    FillColoringList();

    // Every unit name other than "mm" selects the inch table.
    m_inches = TheInspector.InchFactorString() != u"mm";
    const UnitTable& u = m_inches ? kInches : kMillimetres;
    // The stored values are limited first and rounded afterwards, so the members start within the
    // limits that the spinners keep.
    tmpl::BringWithin(TheInspector.ScanIndex(), u.siMin, u.siMax);
    tmpl::BringWithin(TheInspector.WeldThick(), u.weldMin, u.weldMax);
    tmpl::BringWithin(TheInspector.WeldWidth(), u.weldMin, u.weldMax);
    // A base is at least 220 mm or 9 in after this, above the small-base limits of 200 and 8, so
    // the unit's ordinary scan index limits are the right ones to start with.
    tmpl::BringWithin(TheInspector.Base(), u.baseEntryMin, u.baseMax);
    m_siMin = u.siMin, m_siMax = u.siMax, m_siSteps = u.siSteps;
    m_weldMin = u.weldMin, m_weldMax = u.weldMax, m_weldSteps = u.weldSteps;
    m_baseMin = u.baseMin, m_baseMax = u.baseMax, m_baseSteps = u.baseSteps;
    m_decimals = u.decimals;
    m_scanIndex = vb::Round(TheInspector.ScanIndex()->single(), m_decimals);
    m_weldThick = vb::Round(TheInspector.WeldThick()->single(), m_decimals);
    m_weldWidth = vb::Round(TheInspector.WeldWidth()->single(), m_decimals);
    m_base = vb::Round(TheInspector.Base()->single(), m_decimals);

    // The skip is kept as a count of half skips, 1 to 4, and halved only for display.
    m_halfSkips = float(keepInRange(*TheInspector.SkipNo(), 1, 4));

    SelectColoring();
    const int16_t root = optionValue(TheInspector.Root());
    const int16_t above = optionValue(TheInspector.param(u"AboveWeld"));
    const int16_t multi = optionValue(TheInspector.MultiEcho());
    ShowNormalizeToDac();
    setRoot(root);
    // Exactly 1 ticks the box, which matches the 0 or 1 that WriteBack() stores.
    chkAbove->setValue(above == 1 ? forms::vbChecked : forms::vbUnchecked);
    chkMulti->setValue(multi == 1 ? forms::vbChecked : forms::vbUnchecked);
    connectHotKeys();
}

int SetupForm::scanIndexDecimals() const
{
    // A small base allows scan indexes finer than the unit's usual decimals.
    const SmallBase& s = m_inches ? kSmallIn : kSmallMm;
    // In millimetres two more digits let 0.25 show as 0.25 and not be rounded to 0; in inches one
    // more digit makes room for steps of 0.001.
    return m_base < s.below ? m_decimals + (m_inches ? 1 : 2) : m_decimals;
}

QString SetupForm::valueText(float value, int decimals) const
{
    // Needs an attached inspector, as the unit name is read from it on each call.
    return vb::CStr(vb::Round(value, decimals)) + u' ' + m_inspector->InchFactorString();
}

QString SetupForm::scanIndexText() const
{
    return valueText(m_scanIndex, scanIndexDecimals());
}

QString SetupForm::baseText() const
{
    return valueText(m_base, m_decimals);
}

QString SetupForm::weldThickText() const
{
    return valueText(m_weldThick, m_decimals);
}

QString SetupForm::weldWidthText() const
{
    return valueText(m_weldWidth, m_decimals);
}

QString SetupForm::skipText() const
{
    // Three half skips read as 1.5.
    return vb::CStr(vb::Round(m_halfSkips / 2, 1));
}

void SetupForm::Form_Paint()
{
    for (forms::PictureBox* p : {pctSIVal, pctSkipVal, pctBaseVal, pctWTVal, pctWWVal})
        p->Refresh();
}

// Steps a member in place and has its box updated. The caller hands in the limits and digits, so
// one routine serves the scan index, the weld sizes and the skip; the base has its own because it
// also moves the scan index limits.
void SetupForm::stepValue(float& value, bool up, const std::array<float, 3>& steps, float lowest, float highest,
                          int decimals, forms::PictureBox& box)
{
    // The step choice is clamped so that it cannot index outside the three steps.
    const size_t s = size_t(std::clamp<int>(m_setupStep, 0, 2));
    // Rounding after each step keeps float remainders from piling up. A thickness of 20 mm with
    // step choice 1 goes up by 5 to 25.
    value = vb::Round(tmpl::SteppedWithin(value, up, steps[s], lowest, highest), decimals);
    stepped(box);
}

void SetupForm::ISpin1_ValueUp() { stepValue(m_scanIndex, true, m_siSteps, m_siMin, m_siMax, scanIndexDecimals(), *pctSIVal); }
void SetupForm::ISpin1_ValueDown() { stepValue(m_scanIndex, false, m_siSteps, m_siMin, m_siMax, scanIndexDecimals(), *pctSIVal); }
void SetupForm::ISpin5_ValueUp() { stepValue(m_weldThick, true, m_weldSteps, m_weldMin, m_weldMax, m_decimals, *pctWTVal); }
void SetupForm::ISpin5_ValueDown() { stepValue(m_weldThick, false, m_weldSteps, m_weldMin, m_weldMax, m_decimals, *pctWTVal); }
void SetupForm::ISpin6_ValueUp() { stepValue(m_weldWidth, true, m_weldSteps, m_weldMin, m_weldMax, m_decimals, *pctWWVal); }
void SetupForm::ISpin6_ValueDown() { stepValue(m_weldWidth, false, m_weldSteps, m_weldMin, m_weldMax, m_decimals, *pctWWVal); }
// The three steps are all 1, so the step choice has no effect on the skip.
void SetupForm::ISpin4_ValueUp() { stepValue(m_halfSkips, true, {1, 1, 1}, 1, 4, 0, *pctSkipVal); }
void SetupForm::ISpin4_ValueDown() { stepValue(m_halfSkips, false, {1, 1, 1}, 1, 4, 0, *pctSkipVal); }
void SetupForm::ISpin2_ValueUp() { stepBase(true); }
void SetupForm::ISpin2_ValueDown() { stepBase(false); }

void SetupForm::stepBase(bool up)
{
    const size_t s = size_t(std::clamp<int>(m_setupStep, 0, 2));
    m_base = vb::Round(tmpl::SteppedWithin(m_base, up, m_baseSteps[s], m_baseMin, m_baseMax), m_decimals);
    // Must follow the new base, since the scan index limits are worked out from it.
    scanIndexByBase();
    stepped(*pctBaseVal);
}

// Sets the scan index's lower limit and steps from the base; the upper limit stays as it was.
void SetupForm::scanIndexByBase()
{
    const SmallBase& s = m_inches ? kSmallIn : kSmallMm;
    // The limit itself counts as a normal base: at 200 mm the index stops at 1, at 190 mm it may
    // go down to 0.25.
    const bool small = m_base < s.below;
    m_siMin = small ? s.siMin : (m_inches ? kInches.siMin : kMillimetres.siMin);
    m_siSteps = small ? s.smallSteps : s.steps;
    // Needed when the base grows again: an index of 0.25 chosen at 190 mm is raised to 1 at 200
    // mm. Its box is repainted here, because the caller only updates the base's box.
    if (m_scanIndex < m_siMin) {
        m_scanIndex = m_siMin;
        pctSIVal->Refresh();
    }
}

void SetupForm::CmdButton2_Click()
{
    // Without an instrument the velocity is 0, SkipReachesScan() refuses it, and the warning
    // appears.
    const float velocity = m_dravik ? m_dravik->USVelocity()->Value() : 0.0f;
    // The sizes, the skip and the check box are taken from the page, as WriteBack() may not have
    // stored them yet; the probe's angle and X-value come from the inspector.
    if (!SkipReachesScan(m_halfSkips, m_weldThick, m_weldWidth, m_scanIndex, chkAbove->Value() == forms::vbChecked,
                         m_inspector->ProbeAngle()->integer(), m_inspector->ProbeXValue()->single(),
                         m_inspector->InchFactor(), velocity)) {
        forms::MsgBox(SkipWarning(), forms::vbExclamation | forms::vbOKOnly, tmpl::kSystemTitle);
        // Leaves the user on this page with the entries unchanged.
        return;
    }
    m_appNotifier->DoNextStep();
}

QStringList SetupForm::focusOrder() const
{
    // A hidden ChkDac is passed over; from an unlisted control the cycle
    // lands on Next.
    return {QStringLiteral("pctSIVal"),   QStringLiteral("pctSkipVal"), QStringLiteral("pctBaseVal"),
            QStringLiteral("Combo1"),     QStringLiteral("pctWTVal"),   QStringLiteral("pctWWVal"),
            QStringLiteral("cmdRoot"),    QStringLiteral("chkAbove"),   QStringLiteral("chkMulti"),
            QStringLiteral("ChkDac"),     QStringLiteral("CmdButton4"), QStringLiteral("Option1"),
            QStringLiteral("Option2"),    QStringLiteral("Option3"),    QStringLiteral("CmdButton3"),
            QStringLiteral("CmdButton2")};
}

QStringList SetupForm::enterTargets() const
{
    return {QStringLiteral("CmdButton4"), QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"),
            QStringLiteral("cmdRoot"),    QStringLiteral("Option1"),    QStringLiteral("Option2"),
            QStringLiteral("Option3"),    QStringLiteral("ChkDac"),     QStringLiteral("chkMulti"),
            QStringLiteral("chkAbove")};
}

void SetupForm::WriteBack()
{
    // Comes before the check, so the pictures are released even when there is nothing to write to.
    releaseRootPictures();
    if (!m_inspector || !m_inspector->paramsCreated())
        return;
    tmpl::Inspector& in = *m_inspector;
    // Stored as an integer 0 or 1, the form in which AttachInspector() reads it back.
    in.param(u"AboveWeld")->setValue(vb::Variant(int16_t(chkAbove->Value() == forms::vbChecked ? 1 : 0)));
    in.MultiEcho()->setValue(vb::Variant(int16_t(chkMulti->Value() == forms::vbChecked ? 1 : 0)));
    in.Root()->setValue(vb::Variant(root()));
    in.ScanIndex()->setValue(vb::Variant(m_scanIndex));
    // Written as half skips, not as the halved number on the page: a displayed 1.5 is stored as 3.
    in.SkipNo()->setValue(vb::Variant(m_halfSkips));
    in.WeldThick()->setValue(vb::Variant(m_weldThick));
    in.WeldWidth()->setValue(vb::Variant(m_weldWidth));
    in.Base()->setValue(vb::Variant(m_base));
    WriteColoringAndDac();
}

} // namespace trask06

#include "moc_setupform_trask.cpp"
