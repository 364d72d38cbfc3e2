/*
 * Lays out the page, takes four stored parameters into rounded working copies, lets the spinners
 * change those copies and writes them back to the inspector. AttachInspector has to run before the
 * spinners are used, because it picks the unit, the decimals and the limit tables they read. A
 * spinner changes its copy and has the picture repainted from the matching text function; lowering
 * the diameter can pull the base down with it. The region's depth and thickness have no copy here:
 * they are read from the instrument through gateValue whenever they are shown or stored.
 */
#include "setupform_wexley.h"

#include "sketches_wexley.h"

#include <inspector.h>
#include <pagelook.h>
#include <scangeometry.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <instrument/interface/dravik36.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/beep.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <algorithm>

namespace wexley06 {

SetupForm::SetupForm(tmpl::Module& module) : tmpl::SetupForm(module) {}
SetupForm::~SetupForm() = default;

// Places the controls first and binds the events last, since the bindings take the control
// pointers that the placing calls return.
void SetupForm::design()
{
    using tmpl::boldFont;
    designPage(QStringLiteral("Inspection Setup"), 8385, 4215);
    setFont(boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
    // The buttons are given by name because they are placed only further down.
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
    const gdi::FontDesc pageFont = boldFont(QStringLiteral("MS Sans Serif"), 8.25f);
    const gdi::FontDesc valueFont = boldFont(QStringLiteral("MS Sans Serif"), 12.0f);

    auto caption = [&](const char* name, const char* text, double l, double t, double w) {
        auto* c = addValueCaption(QString::fromLatin1(name), l, t, w, 255);
        c->setCaption(QString::fromLatin1(text));
        c->setFont(pageFont);
        return c;
    };
    auto picture = [&](const char* name, double l, double t, double w) {
        return addValuePicture(QString::fromLatin1(name), l, t, w, 375, valueFont);
    };
    auto spin = [&](const char* name, double l, double t, double h) {
        return placeSpin(QString::fromLatin1(name), l, t, true, 255, h);
    };

    // The sketches fit their controls at 15 layout units to a pixel: 2850 by 1980 here is the 190
    // by 132 px of RegionSketch. A change to either size has to be made in both places.
    TTPic1 = placeSketch(QStringLiteral("TTPic1"), 120, 120, 2850, 1980, RegionSketch());
    TTPic3 = placeSketch(QStringLiteral("TTPic3"), 3180, 120, 2835, 1065, BaseSketch());
    TTPic2 = placeSketch(QStringLiteral("TTPic2"), 6285, 120, 1980, 1950, DiameterSketch());

    // The English label texts given in this block are replaced by SetCaptions when the form loads.
    Label4 = caption("Label4", "Base", 3195, 1200, 2550);
    pctBaseVal = picture("pctBaseVal", 3195, 1455, 2580);
    ISpin2 = spin("ISpin2", 5760, 1185, 645);
    Label9 = caption("Label9", "Curvature Diameter", 3195, 2025, 2550);
    Picture3 = picture("Picture3", 3195, 2280, 2580);
    ISpin7 = spin("ISpin7", 5760, 2010, 615);
    Label3 = caption("Label3", "Scan Index (SI)", 120, 2085, 2580);
    pctSIVal = picture("pctSIVal", 120, 2340, 2610);
    ISpin1 = spin("ISpin1", 2715, 2085, 615);
    Label7 = caption("Label7", "Region Width (RW)", 120, 2805, 2580);
    pctWWVal = picture("pctWWVal", 120, 3060, 2610);
    ISpin6 = spin("ISpin6", 2715, 2790, 615);
    Label5 = caption("Label5", "Region Depth (RD)", 6285, 2085, 1950);
    pctSkipVal = picture("pctSkipVal", 6285, 2340, 1980);
    Label8 = caption("Label8", "Region Thick (RT)", 6285, 2805, 1950);
    pctWTVal = picture("pctWTVal", 6285, 3060, 1980);
    Label6 = caption("Label6", "Colorin&g", 3195, 2760, 2820);
    Combo1 = add<forms::ComboBox>(QStringLiteral("Combo1"));
    Combo1->Move(3195, 3030, 2820, 315);
    // Style 2 is Visual Basic's drop-down list, so a colouring can be picked but not typed.
    Combo1->setStyle(2);
    Combo1->setBackColor(tmpl::kPageBack);
    Combo1->setFont(pageFont);
    detachOnFocus(*Combo1);
    Label1 = placeSteps(QStringLiteral("Label1"), 1590, 3555, pageFont, true);
    CmdButton4 = placeCmdButton(QStringLiteral("CmdButton4"), 120, 3555, 1395, 525);
    CmdButton3 = placeCmdButton(QStringLiteral("CmdButton3"), 5295, 3555, 1395, 525);
    CmdButton2 = placeCmdButton(QStringLiteral("CmdButton2"), 6780, 3555, 1395, 525);
    addKeyButtons(3810, 4500);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));

    // Each row ties a value picture to its caption, its up and down slots and the function that
    // supplies its text. The slots are the same ones the spinners call, so a limit enforced in a
    // slot holds for both ways of stepping.
    bindValuePictures<SetupForm>({
        {pctSIVal, Label3, &SetupForm::ISpin1_ValueUp, &SetupForm::ISpin1_ValueDown, &SetupForm::scanIndexText},
        {pctBaseVal, Label4, &SetupForm::ISpin2_ValueUp, &SetupForm::ISpin2_ValueDown, &SetupForm::baseText},
        {pctWWVal, Label7, &SetupForm::ISpin6_ValueUp, &SetupForm::ISpin6_ValueDown, &SetupForm::regionWidthText},
        {Picture3, Label9, &SetupForm::ISpin7_ValueUp, &SetupForm::ISpin7_ValueDown, &SetupForm::diameterText},
    });
    // The read-outs of gate A have no spinner.
    connect(pctSkipVal, &forms::PictureBox::Paint, this, [this] { printCentred(*pctSkipVal, skipText()); });
    // The text is fetched at paint time, so the picture shows the gate as it stands at that
    // repaint and keeps it until the next one.
    connect(pctWTVal, &forms::PictureBox::Paint, this, [this] { printCentred(*pctWTVal, weldThickText()); });
    bindListCaption(*Label6, *Combo1);
}

void SetupForm::Form_Load()
{
    centre();
    // The page starts on the middle step size: index 1 means 2 mm for the scan index and 10 mm for
    // the base in the metric tables.
    m_setupStep = 1;
    Option2->setValue(true);
    LoadSteps();
    SetCaptions();
}

// Empty on purpose of the override: nothing is drawn on the form itself, and the value pictures
// have paint handlers of their own.
void SetupForm::Form_Paint() {}

void SetupForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("Option3"), LangString(373));
    setCaptionOf(QStringLiteral("Option2"), LangString(374));
    setCaptionOf(QStringLiteral("Option1"), LangString(375));
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    setCaptionOf(QStringLiteral("CmdButton3"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton4"), exitCaption());
    setCaptionOf(QStringLiteral("Label9"), LangString(507));
    setCaptionOf(QStringLiteral("Label8"), LangString(502));
    setCaptionOf(QStringLiteral("Label5"), LangString(501));
    setCaptionOf(QStringLiteral("Label1"), LangString(376));
    setCaptionOf(QStringLiteral("Label3"), LangString(133));
    setCaptionOf(QStringLiteral("Label4"), LangString(137));
    setCaptionOf(QStringLiteral("Label7"), LangString(500));
    setCaptionOf(QStringLiteral("Label6"), LangString(325));
}

QStringList SetupForm::builtInColorings() const
{
    return {QStringLiteral("1 - Pseudo"), QStringLiteral("2 - GrayScale"), QStringLiteral("3 - Thermal")};
}

// Fills the limits and the step sizes the spinner slots use; each step list is indexed by
// m_setupStep. The diameter gets steps only, because its lower limit depends on the region and is
// worked out in ISpin7_ValueDown. The low and high figures repeat those in AttachInspector, so
// both must change together.
void SetupForm::setUnitTables(bool inches)
{
    if (inches) {
        m_scanIndexLimits = {0.05f, 1.0f, {0.2f, 0.1f, 0.05f}};
        m_baseLimits = {4.0f, 19.0f, {4.0f, 0.5f, 0.25f}};
        m_regionWidthLimits = {2.5f, 20.0f, {4.0f, 0.5f, 0.25f}};
        m_diameterSteps = {1.0f, 0.2f, 0.05f};
    } else {
        m_scanIndexLimits = {1.0f, 20.0f, {5.0f, 2.0f, 1.0f}};
        m_baseLimits = {100.0f, 480.0f, {100.0f, 10.0f, 2.0f}};
        m_regionWidthLimits = {60.0f, 500.0f, {100.0f, 10.0f, 2.0f}};
        m_diameterSteps = {10.0f, 5.0f, 1.0f};
    }
}

// Brings the stored parameters into range first and only then copies them, so the page never
// starts from a value its spinners could not reach.
void SetupForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    m_inspector = &TheInspector;
    FillColoringList();

    // Any unit text other than "mm" is treated as inches.
    m_inches = TheInspector.InchFactorString() != u"mm";
    tmpl::InspParam* scanIndex = TheInspector.ScanIndex();
    tmpl::InspParam* base = TheInspector.Base();
    tmpl::InspParam* width = TheInspector.param(u"RegionWidth");
    tmpl::InspParam* diameter = TheInspector.param(u"PipeDiameter");
    // The scan index starts no lower than its spinner goes: below 1 mm the page would show and store 0 mm, no scan.
    tmpl::BringWithin(scanIndex, m_inches ? 0.05f : 1.0f, m_inches ? 1.0f : 20.0f);
    tmpl::BringWithin(width, m_inches ? 2.5f : 60.0f, m_inches ? 20.0f : 500.0f);
    tmpl::BringWithin(base, m_inches ? 4.0f : 100.0f, m_inches ? 19.0f : 480.0f);
    // The same bounds stand in ISpin7_ValueUp and ISpin7_ValueDown, not in the unit tables, and
    // must be kept in step with them.
    tmpl::BringWithin(diameter, m_inches ? 3.0f : 80.0f, m_inches ? 32.0f : 800.0f);
    setUnitTables(m_inches);

    // Must be set before the four calls of round below, which use it. With 0 decimals an inch scan
    // index of 0.2 would become 0.
    m_decimals = m_inches ? 2 : 0;
    m_scanIndex = round(scanIndex->single());
    m_regionWidth = round(width->single());
    m_base = round(base->single());
    m_diameter = round(diameter->single());

    SelectColoring();
    connectHotKeys();
}

float SetupForm::round(float value) const
{
    return float(vb::Round(value, m_decimals));
}

QString SetupForm::unit() const
{
    return m_inspector ? m_inspector->InchFactorString() : QStringLiteral("mm");
}

QString SetupForm::valueText(float value) const
{
    return vb::CStr(round(value)) + u' ' + unit();
}

QString SetupForm::scanIndexText() const { return valueText(m_scanIndex); }
QString SetupForm::baseText() const { return valueText(m_base); }
QString SetupForm::regionWidthText() const { return valueText(m_regionWidth); }
QString SetupForm::diameterText() const { return valueText(m_diameter); }

// Reads gate A directly from the instrument, its width or its start, and gives 0 when there is no
// instrument, so callers need no check of their own.
float SetupForm::gateValue(bool width) const
{
    if (!m_dravik)
        return 0;
    return width ? m_dravik->AWidth()->Value() : m_dravik->AStart()->Value();
}

QString SetupForm::skipText() const
{
    return vb::CStr(float(vb::Round(gateValue(false), 1)));
}

QString SetupForm::weldThickText() const
{
    return vb::CStr(float(vb::Round(gateValue(true), 2))) + u' ' + unit();
}

// Serves the three spinners with fixed limits; the diameter has its own slots because its lower
// limit moves. The clamp keeps the index inside the three-entry step list whatever m_setupStep
// holds.
void SetupForm::step(float& value, const Limits& limits, bool up, forms::PictureBox& picture)
{
    const size_t s = size_t(std::clamp<int>(m_setupStep, 0, 2));
    // Rounding after the step keeps the copy equal to what the page displays, so WriteBack stores
    // the number the user saw.
    value = round(tmpl::SteppedWithin(value, up, limits.steps[s], limits.low, limits.high));
    stepped(picture);
}

void SetupForm::ISpin1_ValueUp() { step(m_scanIndex, m_scanIndexLimits, true, *pctSIVal); }
void SetupForm::ISpin1_ValueDown() { step(m_scanIndex, m_scanIndexLimits, false, *pctSIVal); }
void SetupForm::ISpin2_ValueUp() { step(m_base, m_baseLimits, true, *pctBaseVal); }
void SetupForm::ISpin2_ValueDown() { step(m_base, m_baseLimits, false, *pctBaseVal); }
void SetupForm::ISpin6_ValueUp() { step(m_regionWidth, m_regionWidthLimits, true, *pctWWVal); }
void SetupForm::ISpin6_ValueDown() { step(m_regionWidth, m_regionWidthLimits, false, *pctWWVal); }

// Steps the diameter up to the unit's upper bound. With the 10 mm step, 795 goes to 805 and is cut
// to 800; the next press finds it equal to the bound, beeps and changes nothing. The exact
// comparison works because the cut assigns the bound itself.
void SetupForm::ISpin7_ValueUp()
{
    const float upper = m_inches ? 32.0f : 800.0f;
    if (m_diameter == upper) {
        vb::Beep();
        return;
    }
    const size_t s = size_t(std::clamp<int>(m_setupStep, 0, 2));
    m_diameter = std::min(round(m_diameter + m_diameterSteps[s]), upper);
    stepped(*Picture3);
}

// Steps the diameter down to a bound that follows the region, then lowers the base if it no longer
// fits the smaller curve.
void SetupForm::ISpin7_ValueDown()
{
    if (!m_inspector)
        return;
    // The curvature must leave room for the region below the surface.
    const float region = m_inspector->param(u"RegionThick")->single() + m_inspector->param(u"RegionDepth")->single();
    // Twice the region's thickness plus depth, but no less than the unit's minimum. A thickness of
    // 30 mm and a depth of 20 mm give 100 mm; 10 and 10 would give 40, so 80 applies. Rounding it
    // to the page's decimals lets the equality test below match a diameter that has reached it.
    float lower = round(2 * region);
    lower = std::max(lower, m_inches ? 3.0f : 80.0f);
    if (m_diameter == lower) {
        vb::Beep();
        return;
    }
    const size_t s = size_t(std::clamp<int>(m_setupStep, 0, 2));
    // A step that would reach or pass the bound lands on it: from 103 mm with a bound of 100, a 5
    // mm step gives 98 and so 100.
    float next = m_diameter - m_diameterSteps[s];
    if (!(next > lower))
        next = lower;
    m_diameter = round(next);
    // The microphones must stay on the curve.
    if (m_inches) {
        if (m_diameter + 6.3f < m_base)
            m_base = float(vb::Round(m_diameter + 6.3f, 2));
    } else if (m_base > m_diameter + 160) {
        // The base may exceed the diameter by 160 mm at most here, 6.3 in the inch branch. With a
        // base of 300 mm, going from 140 to 135 brings the base to 295.
        m_base = float(vb::Round(m_diameter + 160, 0));
    }
    // The base may just have changed, and stepped is given only the diameter's picture.
    pctBaseVal->Refresh();
    stepped(*Picture3);
}

void SetupForm::CmdButton2_Click()
{
    m_appNotifier->DoNextStep();
}

// Leaves out pctSkipVal and pctWTVal, which only show gate values and cannot be stepped.
QStringList SetupForm::focusOrder() const
{
    return {QStringLiteral("pctSIVal"),   QStringLiteral("pctBaseVal"), QStringLiteral("pctWWVal"),
            QStringLiteral("Picture3"),   QStringLiteral("Combo1"),     QStringLiteral("CmdButton4"),
            QStringLiteral("Option1"),    QStringLiteral("Option2"),    QStringLiteral("Option3"),
            QStringLiteral("CmdButton3"), QStringLiteral("CmdButton2")};
}

QStringList SetupForm::enterTargets() const
{
    return {QStringLiteral("CmdButton4"), QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"),
            QStringLiteral("Option1"),    QStringLiteral("Option2"),    QStringLiteral("Option3")};
}

// Does nothing without an inspector or before its parameters exist, as there would be nowhere to
// store the values. Depth and thickness are stored as the gate gives them at this moment,
// unrounded, although the read-outs show 1 and 2 decimals.
void SetupForm::WriteBack()
{
    if (!m_inspector || !m_inspector->paramsCreated())
        return;
    tmpl::Inspector& in = *m_inspector;
    in.ScanIndex()->setValue(vb::Variant(m_scanIndex));
    in.param(u"RegionWidth")->setValue(vb::Variant(m_regionWidth));
    in.param(u"RegionDepth")->setValue(vb::Variant(gateValue(false)));
    in.param(u"RegionThick")->setValue(vb::Variant(gateValue(true)));
    in.Base()->setValue(vb::Variant(m_base));
    in.param(u"PipeDiameter")->setValue(vb::Variant(m_diameter));
    WriteColoringAndDac();
}

} // namespace wexley06

#include "moc_setupform_wexley.cpp"
