/*
 * Lets the operator edit a weld scan's geometry and options, and goes on only if the skip fits.
 * design() builds the controls; AttachInspector() then clamps the inspector's lengths, picks
 * ranges and steps for the unit and copies the values into members. The spinner slots change only
 * those members and redraw the matching picture. SkipFits() combines the members with the probe's
 * parameters and the instrument's velocity, and WriteBack() carries members and tick boxes back to
 * the inspector. The controls must exist before attaching, and an inspector must be attached
 * before SkipFits() runs.
 */
#include "setupform_calden.h"

#include <inspector.h>
#include <mynotifier.h>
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

#include <algorithm>
#include <cmath>

namespace calden06 {

namespace {

// The attach ranges, by unit (millimetres, inches).
struct AttachRanges {
    float siLow, siHigh, baseLow, baseHigh, weldLow, weldHigh;
};
constexpr AttachRanges kAttachMm{1, 20, 100, 240, 5, 300};
// These are round figures of their own, not conversions of the millimetre row: a base of 4 to 10
// inches is 101.6 to 254 mm, against 100 to 240 above. A change to one row does not carry over to
// the other.
constexpr AttachRanges kAttachIn{0.05f, 1, 4, 10, 0.2f, 12};

// Moves an out-of-range parameter to the nearer limit in the inspector itself, not just in the
// returned copy; a value already in range is not written. A thickness of 3 mm becomes 5, one of
// 400 becomes 300.
float clampParam(tmpl::InspParam& p, float low, float high)
{
    const float v = p.single();
    if (v < low)
        p.setValue(vb::Variant(low));
    else if (v > high)
        p.setValue(vb::Variant(high));
    // Read again rather than returning v, which still holds the value from before the clamp.
    return p.single();
}

} // namespace

SetupForm::SetupForm(tmpl::Module& module) : tmpl::SetupForm(module) {}
SetupForm::~SetupForm() = default;

void SetupForm::design()
{
    designPage(QStringLiteral("Inspection Setup"), 8205, 6690);
    setFont(tmpl::boldFont(QStringLiteral("Arial"), 8.25f));
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
    const gdi::FontDesc pageFont = tmpl::boldFont(QStringLiteral("Arial"), 8.25f);
    const gdi::FontDesc valueFont = tmpl::boldFont(QStringLiteral("MS Sans Serif"), 12.0f);
    // The helpers below fix the size, font and colours shared by controls of one kind, so the
    // layout that follows gives little more than name, text and position.
    auto caption = [&](const char* name, const char* text, double l, double t) {
        auto* c = addValueCaption(QString::fromLatin1(name), l, t, 1995, 300);
        c->setCaption(QString::fromLatin1(text));
        c->setFont(pageFont);
        return c;
    };
    auto picture = [&](const char* name, double l, double t) {
        return addValuePicture(QString::fromLatin1(name), l, t, 2010, 375, valueFont);
    };
    auto spin = [&](const char* name, double l, double t) { return placeSpin(QString::fromLatin1(name), l, t, false); };
    auto check = [&](const char* name, const char* text, double t) {
        auto* c = add<forms::CheckBox>(QString::fromLatin1(name));
        c->setCaption(QString::fromLatin1(text));
        c->Move(105, t, 2775, 255);
        c->setBackColor(tmpl::kPageBack);
        c->setForeColor(tmpl::kNavyText);
        c->setFont(pageFont);
        return c;
    };
    TTPic1 = placeSketch(QStringLiteral("TTPic1"), 105, 30, 5610, 4410, tmpl::GeometrySketch());
    Label4 = caption("Label4", "Base", 5835, 30);
    pctBaseVal = picture("pctBaseVal", 5835, 330);
    ISpin2 = spin("ISpin2", 7845, 30);
    Label7 = caption("Label7", "Weld Width (WW)", 5835, 735);
    pctWWVal = picture("pctWWVal", 5835, 1035);
    ISpin6 = spin("ISpin6", 7845, 735);
    Label8 = caption("Label8", "Weld Thick (WT)", 5835, 1425);
    pctWTVal = picture("pctWTVal", 5835, 1725);
    ISpin5 = spin("ISpin5", 7845, 1425);
    Label3 = caption("Label3", "Scan Index (SI)", 5835, 2100);
    pctSIVal = picture("pctSIVal", 5835, 2400);
    ISpin1 = spin("ISpin1", 7845, 2100);
    Picture8 = add<forms::PictureBox>(QStringLiteral("Picture8"));
    Picture8->Move(5835, 2805, 2295, 1920);
    Picture8->setBackColor(gdi::RGB(255, 255, 255));
    Picture8->setScaleMode(forms::vbPixels);
    Picture8->setPicture(tmpl::SkipSketch());
    Label5 = caption("Label5", "Skip#", 5835, 4800);
    pctSkipVal = picture("pctSkipVal", 5835, 5100);
    ISpin4 = spin("ISpin4", 7875, 4800);

    Label6 = caption("Label6", "Colorin&g", 105, 4485);
    // caption() makes labels 1995 wide; this one is widened to match the 2820 of the list below
    // it.
    Label6->Move(105, 4485, 2820, 270);
    Combo1 = add<forms::ComboBox>(QStringLiteral("Combo1"));
    Combo1->Move(105, 4710, 2820, 315);
    Combo1->setStyle(2);
    Combo1->setFont(pageFont);
    cmdRoot = placeCmdButton(QStringLiteral("cmdRoot"), 3810, 4695, 990, 1005);
    chkAbove = check("chkAbove", "Scan Above Top of Weld", 5070);
    chkMulti = check("chkMulti", "MultiEcho Inspection", 5370);
    ChkDac = check("ChkDac", "Normalize To Dac", 5670);
    Label1 = placeSteps(QStringLiteral("Label1"), 1650, 6150, pageFont, false);
    CmdButton4 = placeCmdButton(QStringLiteral("CmdButton4"), 75, 6135, 1485, 525);
    CmdButton3 = placeCmdButton(QStringLiteral("CmdButton3"), 5100, 6135, 1485, 525);
    CmdButton2 = placeCmdButton(QStringLiteral("CmdButton2"), 6675, 6135, 1485, 525);
    addKeyButtons(3810, 5760);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));

    // The control pointers are read here, so this has to follow the creation of the pictures and
    // labels. Each row joins a picture to its caption, its two step slots and the function that
    // supplies its text. The spinner numbers do not follow the page order: ISpin5 steps the
    // thickness and ISpin6 the width.
    bindValuePictures<SetupForm>({
        {pctBaseVal, Label4, &SetupForm::ISpin2_ValueUp, &SetupForm::ISpin2_ValueDown, &SetupForm::baseText},
        {pctWWVal, Label7, &SetupForm::ISpin6_ValueUp, &SetupForm::ISpin6_ValueDown, &SetupForm::weldWidthText},
        {pctWTVal, Label8, &SetupForm::ISpin5_ValueUp, &SetupForm::ISpin5_ValueDown, &SetupForm::weldThickText},
        {pctSIVal, Label3, &SetupForm::ISpin1_ValueUp, &SetupForm::ISpin1_ValueDown, &SetupForm::scanIndexText},
        {pctSkipVal, Label5, &SetupForm::ISpin4_ValueUp, &SetupForm::ISpin4_ValueDown, &SetupForm::skipText},
    });
    bindListCaption(*Label6, *Combo1);
}

// Replaces the texts given in design() by those of the language library. The labels are reached
// through their pointers, so design() must have run.
void SetupForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("Option3"), LangString(373));
    setCaptionOf(QStringLiteral("Option2"), LangString(374));
    setCaptionOf(QStringLiteral("Option1"), LangString(375));
    setCaptionOf(QStringLiteral("chkMulti"), LangString(128));
    setCaptionOf(QStringLiteral("chkAbove"), LangString(127));
    setCaptionOf(QStringLiteral("cmdRoot"), LangString(129));
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    setCaptionOf(QStringLiteral("CmdButton3"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton4"), exitCaption());
    Label1->setCaption(LangString(376));
    Label3->setCaption(LangString(133));
    Label4->setCaption(LangString(137));
    Label5->setCaption(LangString(136));
    Label8->setCaption(LangString(135));
    Label7->setCaption(LangString(134));
    Label6->setCaption(LangString(325));
}

// Fills the page from the inspector. The inspector's lengths are clamped first, then rounded into
// the members, so merely opening the page can change a stored parameter that lies outside the
// attach range.
void SetupForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    m_inspector = &TheInspector;
    // The list needs its entries before SelectColoring() below can pick one of them.
    FillColoringList();

    // Any unit text other than "mm" is treated as inches.
    const bool in = TheInspector.InchFactorString() != u"mm";
    const AttachRanges& r = in ? kAttachIn : kAttachMm;
    const float si = clampParam(*TheInspector.ScanIndex(), r.siLow, r.siHigh);
    const float thick = clampParam(*TheInspector.WeldThick(), r.weldLow, r.weldHigh);
    const float width = clampParam(*TheInspector.WeldWidth(), r.weldLow, r.weldHigh);
    const float base = clampParam(*TheInspector.Base(), r.baseLow, r.baseHigh);
    if (in) {
        // The first pair is the spinner's range, the triple its steps, indexed by the chosen step
        // size. The range is separate from the attach limits: in millimetres the scan index can be
        // stepped down to 0.25, although attaching raises anything below 1 to 1.
        m_si = {{0.01f, 1}, {0.5f, 0.1f, 0.05f}};
        m_baseSteps = {{4, 10}, {4, 0.5f, 0.25f}};
        m_weld = {{0.2f, 12}, {1, 0.2f, 0.05f}};
        // Also serves as the unit flag: inches() tests for 2, so another number of decimals here
        // would switch the scan index to its millimetre steps.
        m_decimals = 2;
    } else {
        m_si = {{0.25f, 20}, {5, 2, 1}};
        m_baseSteps = {{100, 240}, {100, 10, 2}};
        m_weld = {{5, 300}, {10, 5, 1}};
        m_decimals = 0;
    }
    // The attach limits are exact at these decimals, so rounding cannot carry a clamped value out
    // of range. In millimetres a scan index of 2.4 becomes 2.
    m_scanIndex = vb::Round(si, m_decimals);
    m_thick = vb::Round(thick, m_decimals);
    m_width = vb::Round(width, m_decimals);
    m_base = vb::Round(base, m_decimals);
    tmpl::InspParam& skip = *TheInspector.SkipNo();
    // Counted in half skips, 1 to 4; skipText() halves it for display.
    m_skip = float(keepInRange(skip, 1, 4));

    // "Pseudo" (and a name no entry bears) selects the first entry.
    SelectColoring();

    setRoot(optionValue(TheInspector.Root()));
    const int16_t above = optionValue(TheInspector.param(u"AboveWeld"));
    const int16_t multi = optionValue(TheInspector.MultiEcho());
    // Only a stored 1 ticks the box; any other number leaves it clear.
    chkAbove->setValue(above == 1 ? forms::vbChecked : forms::vbUnchecked);
    chkMulti->setValue(multi == 1 ? forms::vbChecked : forms::vbUnchecked);
    ShowNormalizeToDac();
    connectHotKeys();
}

QStringList SetupForm::builtInColorings() const
{
    // The first entry's text has a "1" behind it; the entry stands for the Pseudo scale.
    return {LangString(357) + u'1', LangString(358), LangString(359)};
}

// Formats a length with the decimals of the current unit, followed by the unit's name. Before an
// inspector is attached the name is left empty.
QString SetupForm::lengthText(float v) const
{
    return vb::CStr(vb::Round(v, m_decimals)) + u' ' + (m_inspector ? m_inspector->InchFactorString() : QString());
}

QString SetupForm::scanIndexText() const
{
    // Millimetre values below 1 need the two decimals as well: 0.25 would otherwise be shown as 0.
    const int decimals = inches() || m_scanIndex < 1 ? 2 : 0;
    return vb::CStr(vb::Round(m_scanIndex, decimals)) + u' '
           + (m_inspector ? m_inspector->InchFactorString() : QString());
}

QString SetupForm::skipText() const
{
    // A stored 3 is shown as one and a half skips, hence the single decimal.
    return vb::CStr(vb::Round(m_skip / 2, 1));
}

QString SetupForm::baseText() const { return lengthText(m_base); }
QString SetupForm::weldThickText() const { return lengthText(m_thick); }
QString SetupForm::weldWidthText() const { return lengthText(m_width); }

void SetupForm::shown(forms::PictureBox& box)
{
    box.Refresh();
    box.TrySetFocus();
}

// Adds or subtracts the chosen step, then limits the result to the spinner's range. With the
// coarse base step of 100 mm, 200 goes up to 240 instead of 300, and the next step down gives 140,
// so up and down need not retrace the same values.
void SetupForm::stepValue(float& value, const Stepped& s, bool up, forms::PictureBox& box)
{
    // The step choice is limited to 0 to 2 because it indexes an array of three.
    const float step = s.steps[size_t(std::clamp<int16_t>(setupStep(), 0, 2))];
    value = vb::Round(std::clamp(up ? value + step : value - step, s.spin.low, s.spin.high), m_decimals);
    shown(box);
}

// Near the low end the scan index follows a fixed ladder whatever the step size: 0.25, 0.5, 1 mm
// or 0.01, 0.02, 0.05 inch. Above that the chosen step is added and the sum capped: with a step of
// 5 mm, 1 goes to 6, 11, 16 and then 20.
void SetupForm::ISpin1_ValueUp()
{
    // Rounded to two decimals so that the equality tests against the ladder's literals can hold.
    const float v = vb::Round(m_scanIndex, 2);
    const float step = m_si.steps[size_t(std::clamp<int16_t>(setupStep(), 0, 2))];
    if (v == m_si.spin.high)
        return;
    if (inches())
        m_scanIndex = v == 0.01f ? 0.02f : v == 0.02f ? 0.05f : std::min(vb::Round(v + step, 2), m_si.spin.high);
    else
        m_scanIndex = v == 0.25f ? 0.5f : v == 0.5f ? 1.0f : std::min(vb::Round(v + step, 0), m_si.spin.high);
    shown(*pctSIVal);
}

// Walks the ladder of ISpin1_ValueUp() backwards. A value off the ladder loses the chosen step and
// stops at the low limit, so 3 mm with a step of 5 gives -2 and lands on 0.25, passing over 1 and
// 0.5.
void SetupForm::ISpin1_ValueDown()
{
    const float v = vb::Round(m_scanIndex, 2);
    const float step = m_si.steps[size_t(std::clamp<int16_t>(setupStep(), 0, 2))];
    if (v == m_si.spin.low)
        return;
    if (inches())
        m_scanIndex = v == 0.05f ? 0.02f : v == 0.02f ? 0.01f : std::max(vb::Round(v - step, 2), m_si.spin.low);
    else
        m_scanIndex = v == 1.0f ? 0.5f : v == 0.5f ? 0.25f : std::max(vb::Round(v - step, 0), m_si.spin.low);
    shown(*pctSIVal);
}

void SetupForm::ISpin2_ValueUp() { stepValue(m_base, m_baseSteps, true, *pctBaseVal); }
void SetupForm::ISpin2_ValueDown() { stepValue(m_base, m_baseSteps, false, *pctBaseVal); }
// Thickness and width share m_weld, so a changed range or step there affects both spinners.
void SetupForm::ISpin5_ValueUp() { stepValue(m_thick, m_weld, true, *pctWTVal); }
void SetupForm::ISpin5_ValueDown() { stepValue(m_thick, m_weld, false, *pctWTVal); }
void SetupForm::ISpin6_ValueUp() { stepValue(m_width, m_weld, true, *pctWWVal); }
void SetupForm::ISpin6_ValueDown() { stepValue(m_width, m_weld, false, *pctWWVal); }

// Moves by one half skip whatever step size is chosen, and stays at 4 once there.
void SetupForm::ISpin4_ValueUp()
{
    m_skip = vb::Round(std::min(m_skip + 1, 4.0f));
    shown(*pctSkipVal);
}

void SetupForm::ISpin4_ValueDown()
{
    m_skip = vb::Round(std::max(m_skip - 1, 1.0f));
    shown(*pctSkipVal);
}

void SetupForm::Form_Paint()
{
    for (forms::PictureBox* p : {pctSIVal, pctSkipVal, pctBaseVal, pctWTVal, pctWWVal})
        p->Refresh();
}

// Takes skip times thickness times the tangent of the probe angle as the distance along the
// surface, in the page's unit. Needs an attached inspector, which it uses without a test.
bool SetupForm::SkipFits() const
{
    constexpr float pi = 3.1415926f;
    const float a = float(m_inspector->ProbeAngle()->integer()) * pi / 180.0f;
    const float F = m_inspector->InchFactor();
    const float X = m_inspector->ProbeXValue()->single();
    // Without an instrument the velocity is 0, the quotient 2000 / V becomes infinite and the
    // second test below fails, so Next is refused.
    const float V = m_dravik ? m_dravik->USVelocity()->Value() : 0.0f;
    const float S = m_skip, T = m_thick;
    // Scanning above the weld adds the weld's width; otherwise the probe's X-value is taken off,
    // divided by the inch factor first because the other terms are in the page's unit.
    float d = chkAbove->Value() == forms::vbChecked ? S * T * std::tan(a) + m_width : S * T * std::tan(a) - X / F;
    d *= F;
    // Wants a distance above 10, a limited sound path and room for two scan indexes. With factor
    // 1, 60 degrees, skip 2, thickness 20, X-value 10, velocity 3200 and index 3, the distance is
    // 69.3 - 10 = 59.3, the path term 1.1 * 40 * 0.625 / 0.5 = 55, and 59.3 is at least 6, so the
    // skip fits.
    return d > 10 && 1.1f * S * T * (2000.0f / V) / std::cos(a) < 3100 && d >= 2 * m_scanIndex * F;
}

void SetupForm::CmdButton2_Click()
{
    // A refusal only shows the warning; the page stays on the current step with its values as
    // entered.
    if (!SkipFits()) {
        forms::MsgBox(SkipWarning(), forms::vbExclamation | forms::vbOKOnly, tmpl::kSystemTitle);
        return;
    }
    m_appNotifier->DoNextStep();
}

// Entries are matched by control name, so renaming a control in design() means changing it here
// and in enterTargets() too.
QStringList SetupForm::focusOrder() const
{
    return {QStringLiteral("pctBaseVal"), QStringLiteral("pctSIVal"),   QStringLiteral("pctSkipVal"),
            QStringLiteral("Combo1"),     QStringLiteral("pctWTVal"),   QStringLiteral("pctWWVal"),
            QStringLiteral("chkAbove"),   QStringLiteral("chkMulti"),   QStringLiteral("ChkDac"),
            QStringLiteral("cmdRoot"),    QStringLiteral("CmdButton4"), QStringLiteral("Option1"),
            QStringLiteral("Option2"),    QStringLiteral("Option3"),    QStringLiteral("CmdButton3"),
            QStringLiteral("CmdButton2")};
}

// Holds the buttons, options and tick boxes of focusOrder(); the five value pictures and the
// colouring list are left out.
QStringList SetupForm::enterTargets() const
{
    return {QStringLiteral("CmdButton4"), QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"),
            QStringLiteral("cmdRoot"),    QStringLiteral("Option1"),    QStringLiteral("Option2"),
            QStringLiteral("Option3"),    QStringLiteral("chkMulti"),   QStringLiteral("ChkDac"),
            QStringLiteral("chkAbove")};
}

void SetupForm::WriteBack()
{
    // Comes before the inspector test, so the pictures are released even if nothing was ever
    // attached.
    releaseRootPictures();
    if (!m_inspector)
        return;
    // Writes 1 or 0 as a 16-bit value, matching the test for 1 in AttachInspector().
    auto tick = [](forms::CheckBox* c) { return vb::Variant(int16_t(c->Value() == forms::vbChecked ? 1 : 0)); };
    m_inspector->param(u"AboveWeld")->setValue(tick(chkAbove));
    m_inspector->MultiEcho()->setValue(tick(chkMulti));
    m_inspector->Root()->setValue(vb::Variant(root()));
    // The lengths go back in the page's unit, as they were read, with no conversion.
    m_inspector->ScanIndex()->setValue(vb::Variant(m_scanIndex));
    m_inspector->SkipNo()->setValue(vb::Variant(m_skip));
    m_inspector->WeldThick()->setValue(vb::Variant(m_thick));
    m_inspector->WeldWidth()->setValue(vb::Variant(m_width));
    m_inspector->Base()->setValue(vb::Variant(m_base));
    // The first entry stands for the Pseudo scale, whatever its text.
    WriteColoringAndDac();
    // Has to follow WriteColoringAndDac(), so that "Pseudo" is the name left in the parameter.
    if (Combo1->ListIndex() == 0)
        m_inspector->Coloring()->setValue(vb::Variant(QStringLiteral("Pseudo")));
}

} // namespace calden06

#include "moc_setupform_calden.cpp"
