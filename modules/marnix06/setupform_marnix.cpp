/*
 * Lets the operator set the weld, pipe and scan values of a run. AttachInspector makes or updates
 * the shared geometry, brings the stored parameters into range and fills the controls. Spinner
 * steps then go through stepGeometry, which hands the whole set of values to the geometry and
 * repaints, while the scan index is kept in the page itself. WriteBack finally copies geometry,
 * scan index and check boxes into the inspector's parameters. The geometry belongs to the module's
 * context and outlives the page, so an inspector must be attached before anything here reads it.
 */
#include "setupform_marnix.h"

#include "marnix.h"
#include "weldgeometry.h"

#include <inspector.h>
#include <inspform_geometry.h>
#include <latebound.h>
#include <pagelook.h>
#include <sketches.h>

#include <com/dispatch.h>
#include <com/picture.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/site.h>
#include <forms/timer.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <algorithm>

namespace marnix06 {

namespace {

// The microphone height the geometry works with, in millimetres in both units.
constexpr float kMicHeight = 80;

// A single parameter brought into lowest..highest, first against the lower
// bound, then against the upper one, each change written at once.
void bringInto(tmpl::InspParam* p, float lowest, float highest)
{
    // A missing parameter is skipped, and a value already within the bounds is not written at all.
    // A thickness of 3 against 5 and 300 is set to 5, is then read again and passes the second
    // test unchanged.
    if (!p)
        return;
    if (p->single() < lowest)
        p->setValue(vb::Variant(lowest));
    if (p->single() > highest)
        p->setValue(vb::Variant(highest));
}

void bringInto(tmpl::InspParam* p, int16_t lowest, int16_t highest)
{
    if (!p)
        return;
    if (p->integer() < lowest)
        p->setValue(vb::Variant(lowest));
    if (p->integer() > highest)
        p->setValue(vb::Variant(highest));
}

QString numberText(float value, int decimals)
{
    return vb::CStr(vb::Round(value, decimals));
}

// A length: whole millimetres, or inches to the given decimals.
QString lengthText(float value, bool inches, int inchDecimals)
{
    return inches ? numberText(value, inchDecimals) + QStringLiteral(" in")
                  : numberText(value, 0) + QStringLiteral(" mm");
}

} // namespace

SetupForm::SetupForm(tmpl::Module& module) : tmpl::SetupForm(module) {}
SetupForm::~SetupForm() = default;

Marnix06Context& SetupForm::marnix() const
{
    return marnixContext(module());
}

// Dereferences the context's pointer directly, so the geometry must exist by now. AttachInspector
// makes it; paintsValues and WriteBack, which can run without it, test the pointer themselves.
WeldGeometry& SetupForm::geometry() const
{
    return *marnix().Geometry;
}

void SetupForm::design()
{
    using tmpl::boldFont;
    designPage(QStringLiteral("Inspection Setup"), 8760, 6690);
    setFont(boldFont(QStringLiteral("Arial"), 8.25f));
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
    const gdi::FontDesc pageFont = boldFont(QStringLiteral("Arial"), 8.25f);
    const gdi::FontDesc valueFont = boldFont(QStringLiteral("MS Sans Serif"), 12.0f);

    // The names given to controls in this method are the keys by which SetCaptions, focusOrder and
    // enterTargets find them again. A control renamed here has to be renamed there as well.
    auto caption = [&](const char* name, const char* text, double l, double t) {
        auto* c = addValueCaption(QString::fromLatin1(name), l, t, 1995, 255);
        c->setCaption(QString::fromLatin1(text));
        c->setFont(pageFont);
        return c;
    };
    auto picture = [&](const char* name, double l, double t) {
        return addValuePicture(QString::fromLatin1(name), l, t, 2010, 375, valueFont);
    };
    auto spin = [&](const char* name, double l, double t) { return placeSpin(QString::fromLatin1(name), l, t, true); };
    auto check = [&](const char* name, const char* text, double t) {
        auto* c = add<forms::CheckBox>(QString::fromLatin1(name));
        c->setCaption(QString::fromLatin1(text));
        c->Move(105, t, 3135, 255);
        c->setBackColor(tmpl::kPageBack);
        c->setForeColor(tmpl::kNavyText);
        c->setFont(pageFont);
        return c;
    };

    TTPic1 = placeSketch(QStringLiteral("TTPic1"), 105, 30, 6135, 4515, tmpl::GeometrySketch());

    Label2 = caption("Label2", "Weld Length (WL)", 6375, 30);
    pctWLval = picture("pctWLval", 6375, 330);
    Spin2 = spin("Spin2", 8385, 30);
    lblWD = caption("lblWD", "Pipe Diameter(PD)", 6375, 735);
    pctWD = picture("pctWD", 6375, 990);
    Spin5 = spin("Spin5", 8385, 735);
    Label7 = caption("Label7", "Weld Width (WW)", 6375, 1425);
    pctWWVal = picture("pctWWVal", 6375, 1680);
    Spin4 = spin("Spin4", 8385, 1425);
    Label8 = caption("Label8", "Weld Thick (WT)", 6375, 2100);
    pctWTVal = picture("pctWTVal", 6375, 2400);
    Spin3 = spin("Spin3", 8385, 2100);
    Label3 = caption("Label3", "Scan Index (SI)", 6375, 2805);
    pctSIVal = picture("pctSIVal", 6375, 3075);
    Spin6 = spin("Spin6", 8385, 2805);
    Picture8 = add<forms::PictureBox>(QStringLiteral("Picture8"));
    Picture8->Move(6375, 3495, 2295, 1920);
    Picture8->setBackColor(gdi::RGB(255, 255, 255));
    Picture8->setScaleMode(forms::vbPixels);
    Picture8->setPicture(tmpl::SkipSketch());
    Label5 = caption("Label5", "Skip#", 6375, 5415);
    pctSkipVal = picture("pctSkipVal", 6375, 5670);
    Spin1 = spin("Spin1", 8415, 5415);

    chkMulti = check("chkMulti", "MultiEcho ", 4590);
    chHAZ = check("chHAZ", "Heat Affected Zone (HAZ)", 4830);
    ChkDac = check("ChkDac", "Normalize To Dac", 5145);
    Label4 = add<forms::Label>(QStringLiteral("Label4"));
    Label4->setCaption(QStringLiteral("Attention! There is an uncovered area at the weld root! To provide full "
                                      "coverage use a probe with a lower angle"));
    Label4->Move(105, 5430, 5070, 450);
    Label4->setBackStyle(0);
    Label4->setForeColor(gdi::RGB(255, 0, 0));
    Label4->setFont(pageFont);
    // Starts hidden; AttachInspector and CheckGeometry show it when the wall is thicker than the
    // geometry's maxThick.
    Label4->setVisible(false);
    Label6 = caption("Label6", "Colorin&g", 3390, 4590);
    Combo1 = add<forms::ComboBox>(QStringLiteral("Combo1"));
    Combo1->Move(3390, 4815, 2820, 315);
    Combo1->setStyle(2);
    Combo1->setFont(pageFont);
    detachOnFocus(*Combo1);
    Label1 = placeSteps(QStringLiteral("Label1"), 1920, 6150, pageFont, true);
    CmdButton4 = placeCmdButton(QStringLiteral("CmdButton4"), 75, 6135, 1485, 525);
    CmdButton3 = placeCmdButton(QStringLiteral("CmdButton3"), 5610, 6135, 1485, 525);
    CmdButton2 = placeCmdButton(QStringLiteral("CmdButton2"), 7275, 6135, 1485, 525);
    addKeyButtons(3810, 7000);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));

    // Each row ties a picture to its caption, its up and down handlers and the function that
    // supplies its text. The rows copy the pointers as they are now, so the pictures and captions
    // have to be created above this call.
    bindValuePictures<SetupForm>({
        {pctWLval, Label2, &SetupForm::Spin2_ValueUp, &SetupForm::Spin2_ValueDown, &SetupForm::weldLengthText},
        {pctWD, lblWD, &SetupForm::Spin5_ValueUp, &SetupForm::Spin5_ValueDown, &SetupForm::diameterText},
        {pctWWVal, Label7, &SetupForm::Spin4_ValueUp, &SetupForm::Spin4_ValueDown, &SetupForm::weldWidthText},
        {pctWTVal, Label8, &SetupForm::Spin3_ValueUp, &SetupForm::Spin3_ValueDown, &SetupForm::weldThickText},
        {pctSIVal, Label3, &SetupForm::Spin6_ValueUp, &SetupForm::Spin6_ValueDown, &SetupForm::scanIndexText},
        {pctSkipVal, Label5, &SetupForm::Spin1_ValueUp, &SetupForm::Spin1_ValueDown, &SetupForm::skipText},
    });
    bindListCaption(*Label6, *Combo1);
    // The step index runs the other way from the options: coarse is 2.
    connect(Option1, &forms::Control::Click, this, [this] { m_stepIndex = 2; });
    connect(Option2, &forms::Control::Click, this, [this] { m_stepIndex = 1; });
    connect(Option3, &forms::Control::Click, this, [this] { m_stepIndex = 0; });
}

bool SetupForm::paintsValues() const
{
    // Nothing to draw before the page has its geometry.
    return m_inspector && marnix().Geometry;
}

void SetupForm::Form_Load()
{
    centre();
    // Index and button are set together, 1 being what a click on Option2 gives, so the two agree
    // whether or not setting the value raises a click.
    m_stepIndex = 1;
    Option2->setValue(true);
    LoadSteps();
    SetCaptions();
}

void SetupForm::Form_Paint() {}

// Replaces the English texts from design with the numbered strings of the current language.
// chkMulti is not among them and gets no new text here.
void SetupForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("Label2"), LangString(324));
    setCaptionOf(QStringLiteral("lblWD"), LangString(578));
    setCaptionOf(QStringLiteral("Label7"), LangString(134));
    setCaptionOf(QStringLiteral("Label8"), LangString(135));
    setCaptionOf(QStringLiteral("Label3"), LangString(133));
    setCaptionOf(QStringLiteral("Label5"), LangString(136));
    setCaptionOf(QStringLiteral("chHAZ"), LangString(544));
    setCaptionOf(QStringLiteral("Label4"), LangString(577));
    setCaptionOf(QStringLiteral("Label6"), LangString(325));
    setCaptionOf(QStringLiteral("Label1"), LangString(376));
    setCaptionOf(QStringLiteral("Option1"), LangString(375));
    setCaptionOf(QStringLiteral("Option2"), LangString(374));
    setCaptionOf(QStringLiteral("Option3"), LangString(373));
    setCaptionOf(QStringLiteral("CmdButton4"), exitCaption());
    setCaptionOf(QStringLiteral("CmdButton3"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
}

// Needs m_inches to be settled, and has to run before AttachInspector limits and rounds the scan
// index, because those limits and decimals come from here. The arrays are read by step index: in
// millimetres index 1 moves the thickness by 5 and the weld length by 50.
void SetupForm::setUnitTables()
{
    if (m_inches) {
        m_weldSteps = {0.05f, 0.2f, 1.0f};
        m_lengthSteps = {0.5f, 2.0f, 4.0f};
        m_diameterSteps = {0.1f, 1.0f, 5.0f};
        m_siSteps = {0.05f, 0.1f, 0.5f};
        m_siMin = 0.05f;
        m_siMax = 1.0f;
        m_siDecimals = 2;
    } else {
        m_weldSteps = {1.0f, 5.0f, 10.0f};
        m_lengthSteps = {10.0f, 50.0f, 100.0f};
        m_diameterSteps = {1.0f, 10.0f, 100.0f};
        m_siSteps = {1.0f, 2.0f, 5.0f};
        m_siMin = 1.0f;
        m_siMax = 20.0f;
        m_siDecimals = 0;
    }
}

// Reads the stored parameter, not the chHAZ box. A tick changed on the page therefore has no
// effect on setGeometry until WriteBack has stored the zone.
float SetupForm::heatAffectedZone() const
{
    return m_inspector->HeatAffectedZone()->single();
}

// Adds the microphone height and the stored zone to what the caller passes. The arguments are
// copies, so values read from the geometry can be handed straight back to it without changing
// during the call.
void SetupForm::setGeometry(float weldLength, float weldWidth, float thick, float diameter, int16_t angle,
                            int16_t legs)
{
    geometry().SetGeometry(weldLength, weldWidth, thick, diameter, angle, legs, kMicHeight, heatAffectedZone());
}

void SetupForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    // Set before any geometry work, since heatAffectedZone reads through this pointer.
    m_inspector = &TheInspector;
    Marnix06Context& context = marnix();
    // Has to be stored before the geometry is made below, because the geometry picks its
    // millimetre or inch constants by this text.
    context.UnitText = TheInspector.InchFactorString();
    m_inches = context.UnitText != u"mm";
    FillColoringList();

    // The parameters are loaded into the geometry only when it is first made. A later attach with
    // the same probe angle keeps the weld and pipe values already there, so the operator's entries
    // survive a visit to another page.
    if (!context.Geometry) {
        context.Geometry = std::make_shared<WeldGeometry>(context);
        WeldGeometry& g = *context.Geometry;
        g.setGeoInchFactor(TheInspector.InchFactor());
        // The parameter holds a radius and the geometry takes a diameter, so a stored 250 goes in
        // as 500. WriteBack stores the radius again.
        g.SetGeometry(TheInspector.WeldLength()->single(), TheInspector.WeldWidth()->single(),
                      TheInspector.WeldThick()->single(), 2 * TheInspector.PipeRadius()->single(),
                      TheInspector.ProbeAngle()->integer(), TheInspector.SkipNo()->integer(), kMicHeight,
                      heatAffectedZone());
    } else if (context.Geometry->ProbeAngle() != TheInspector.ProbeAngle()->integer()) {
        // Another probe was chosen since the geometry was made: its angle
        // reaches the geometry (and the weld position fixed before goes).
        const WeldGeometry& g = *context.Geometry;
        setGeometry(g.WeldLength(), g.WeldWidth(), g.WeldThick(), g.Diameter(), TheInspector.ProbeAngle()->integer(),
                    g.SkipNumber());
    }
    // The stored values brought into range. After the geometry, so that they
    // reach neither the geometry nor what is stored when the page is left.
    if (m_inches) {
        bringInto(TheInspector.WeldThick(), 0.2f, 12.0f);
        bringInto(TheInspector.WeldWidth(), 0.2f, 12.0f);
        bringInto(TheInspector.WeldLength(), 4.0f, 20.0f);
        bringInto(TheInspector.PipeRadius(), 8.0f, 20.0f);
    } else {
        bringInto(TheInspector.WeldThick(), 5.0f, 300.0f);
        bringInto(TheInspector.WeldWidth(), 5.0f, 300.0f);
        bringInto(TheInspector.WeldLength(), 100.0f, 500.0f);
        // These bounds apply to the radius, while stepGeometry limits the diameter, with a range
        // of its own. On a first attach a stored radius of 50 gives the geometry a diameter of
        // 100; the parameter then becomes 200 here and the geometry keeps 100.
        bringInto(TheInspector.PipeRadius(), 200.0f, 500.0f);
    }
    // The casts select the whole-number overload; plain int literals would fit both overloads
    // equally well and not compile.
    bringInto(TheInspector.SkipNo(), int16_t(1), int16_t(4));

    // Passed on at each attach, also when the geometry already existed, and after either
    // SetGeometry call above.
    geometry().setXValue(TheInspector.ProbeXValue()->single() / TheInspector.InchFactor());

    setUnitTables();
    tmpl::InspParam* si = TheInspector.ScanIndex();
    bringInto(si, m_siMin, m_siMax);
    // The page works on its own rounded copy, and the parameter keeps its unrounded value until
    // WriteBack. In millimetres a stored 2.4 lies within 1 to 20 and is shown as 2, while 0.3 has
    // already been raised to 1.
    m_scanIndex = vb::Round(si->single(), m_siDecimals);

    SelectColoring();

    chkMulti->setValue(optionValue(TheInspector.MultiEcho()) == 1 ? forms::vbChecked : forms::vbUnchecked);

    WeldGeometry& g = geometry();
    // Tested only after the geometry has taken the current probe angle, as the thickness limit
    // depends on it.
    if (g.WeldThick() > float(g.maxThick())) {
        Label4->setVisible(true);
        // A single leg needs no new calculation. Three legs, shown as skip 1.5, drop to one, shown
        // as 0.5.
        if (g.SkipNumber() >= 2)
            setGeometry(g.WeldLength(), g.WeldWidth(), g.WeldThick(), g.Diameter(), g.ProbeAngle(), 1);
        Spin1->setEnabled(vb::False);
    } else {
        Label4->setVisible(false);
        Spin1->setEnabled(vb::True);
    }

    // A zone of zero stands for an unticked box. WriteBack stores zero when the box is clear, so
    // the state is found again at the next attach.
    chHAZ->setValue(heatAffectedZone() != 0 ? forms::vbChecked : forms::vbUnchecked);
    ShowNormalizeToDac();
    connectHotKeys();
}

QString SetupForm::weldLengthText() const
{
    return lengthText(geometry().WeldLength(), m_inches, 1);
}

QString SetupForm::diameterText() const
{
    return lengthText(geometry().Diameter(), m_inches, 1);
}

QString SetupForm::weldWidthText() const
{
    return lengthText(geometry().WeldWidth(), m_inches, 2);
}

QString SetupForm::weldThickText() const
{
    return lengthText(geometry().WeldThick(), m_inches, 2);
}

QString SetupForm::scanIndexText() const
{
    return numberText(m_scanIndex, m_siDecimals) + u' ' + m_inspector->InchFactorString();
}

QString SetupForm::skipText() const
{
    // Each leg counts as half a skip, so 1 to 4 legs read as 0.5 to 2, and 3 legs as 1.5.
    return numberText(float(geometry().SkipNumber() * 0.5), 1);
}

// Takes all five values from the geometry, moves the chosen one by a step and hands the full set
// back, because SetGeometry accepts them only together.
void SetupForm::stepGeometry(Value which, bool up)
{
    const WeldGeometry& g = geometry();
    float length = g.WeldLength(), width = g.WeldWidth(), thick = g.WeldThick(), diameter = g.Diameter();
    int16_t legs = g.SkipNumber();
    const size_t s = size_t(std::clamp<int>(m_stepIndex, 0, 2));
    // Only the bound in the direction of travel is tested. Going up by 5 from 298 with a limit of
    // 300 gives 300, but a thickness of 2 stepped up by 1 gives 3 even though the lowest is 5.
    // Inside this function the lambda hides the stepped method that the scan index handlers call.
    auto stepped = [up](float value, float step, float lowest, float highest) {
        if (up) {
            value = value + step;
            if (value > highest)
                value = highest;
        } else {
            value = value - step;
            if (value < lowest)
                value = lowest;
        }
        return value;
    };
    // Each enumerator of Value assigns a picture in the switch. A new one that did not would leave
    // this null for the calls after it.
    forms::PictureBox* picture = nullptr;
    switch (which) {
    case Value::WeldLength:
        length = stepped(length, m_lengthSteps[s], m_inches ? 4.0f : 100.0f, m_inches ? 20.0f : 500.0f);
        picture = pctWLval;
        break;
    case Value::Diameter:
        // The diameter may not fall below twice the wall, or the wall would exceed the radius. In
        // millimetres a wall of 80 raises the lowest diameter from 100 to 160.
        diameter = stepped(diameter, m_diameterSteps[s], std::max(m_inches ? 4.0f : 100.0f, 2 * g.WeldThick()),
                           m_inches ? 160.0f : 4000.0f);
        picture = pctWD;
        break;
    case Value::WeldWidth:
        width = stepped(width, m_weldSteps[s], m_inches ? 0.2f : 5.0f, m_inches ? 12.0f : 300.0f);
        picture = pctWWVal;
        break;
    case Value::WeldThick:
        // The same rule seen from the other side: the wall stops at the radius, so a pipe of
        // diameter 200 allows at most 100 instead of 300.
        thick = stepped(thick, m_weldSteps[s], m_inches ? 0.2f : 5.0f,
                        std::min(m_inches ? 12.0f : 300.0f, g.Radius()));
        picture = pctWTVal;
        break;
    case Value::Legs:
        // Legs move by one whatever step size is chosen. Whole numbers from 1 to 4 are exact in a
        // float, so the cast back loses nothing.
        legs = int16_t(stepped(float(legs), 1, 1, 4));
        picture = pctSkipVal;
        break;
    }
    // Must come before the repaint, since the picture's text is read from the geometry and would
    // otherwise still show the old value.
    setGeometry(length, width, thick, diameter, g.ProbeAngle(), legs);
    picture->Refresh();
    // A changed weld length skips the thickness check. After a step to 2 legs on a wall that is
    // too thick, the check sets the legs back to 1.
    if (which != Value::WeldLength)
        CheckGeometry();
    picture->TrySetFocus();
}

void SetupForm::CheckGeometry()
{
    const WeldGeometry& g = geometry();
    // Decided once, before the legs are reset, so that the spinner and the warning below follow
    // the same result.
    const bool tooThick = g.WeldThick() > float(g.maxThick());
    if (tooThick) {
        setGeometry(g.WeldLength(), g.WeldWidth(), g.WeldThick(), g.Diameter(), g.ProbeAngle(), 1);
        // The value just stepped may belong to another picture, so the skip picture is repainted
        // here for its new leg count.
        pctSkipVal->Refresh();
        Spin1->setEnabled(vb::False);
    } else {
        Spin1->setEnabled(vb::True);
    }
    // Asked after a possible drop to one leg, so Next follows the geometry as it now stands.
    tmpl::letProperty(CmdButton2, u"Enabled", vb::Bool(bool(g.GeometryOK())));
    Label4->setVisible(tooThick);
}

void SetupForm::Spin2_ValueUp() { stepGeometry(Value::WeldLength, true); }
void SetupForm::Spin2_ValueDown() { stepGeometry(Value::WeldLength, false); }
void SetupForm::Spin5_ValueUp() { stepGeometry(Value::Diameter, true); }
void SetupForm::Spin5_ValueDown() { stepGeometry(Value::Diameter, false); }
void SetupForm::Spin4_ValueUp() { stepGeometry(Value::WeldWidth, true); }
void SetupForm::Spin4_ValueDown() { stepGeometry(Value::WeldWidth, false); }
void SetupForm::Spin3_ValueUp() { stepGeometry(Value::WeldThick, true); }
void SetupForm::Spin3_ValueDown() { stepGeometry(Value::WeldThick, false); }
void SetupForm::Spin1_ValueUp() { stepGeometry(Value::Legs, true); }
void SetupForm::Spin1_ValueDown() { stepGeometry(Value::Legs, false); }

void SetupForm::Spin6_ValueUp()
{
    // The scan index is no part of the geometry, so it is limited here and stays in the page until
    // WriteBack. Steps start from the current value, not from multiples of the step: in
    // millimetres a coarse step up from 1 gives 6.
    m_scanIndex = m_scanIndex + m_siSteps[size_t(std::clamp<int>(m_stepIndex, 0, 2))];
    if (m_scanIndex > m_siMax)
        m_scanIndex = m_siMax;
    stepped(*pctSIVal);
}

void SetupForm::Spin6_ValueDown()
{
    // In millimetres a coarse step down from 3 gives -2, which the lower limit turns into 1.
    m_scanIndex = m_scanIndex - m_siSteps[size_t(std::clamp<int>(m_stepIndex, 0, 2))];
    if (m_scanIndex < m_siMin)
        m_scanIndex = m_siMin;
    stepped(*pctSIVal);
}

void SetupForm::CmdButton2_Click()
{
    m_appNotifier->DoNextStep();
}

QStringList SetupForm::focusOrder() const
{
    // Hidden ChkDac is passed over; from an unlisted control the cycle lands
    // on Next.
    return {QStringLiteral("pctWLval"),   QStringLiteral("pctWD"),      QStringLiteral("pctWWVal"),
            QStringLiteral("pctWTVal"),   QStringLiteral("pctSIVal"),   QStringLiteral("chkMulti"),
            QStringLiteral("chHAZ"),      QStringLiteral("ChkDac"),     QStringLiteral("Combo1"),
            QStringLiteral("pctSkipVal"), QStringLiteral("CmdButton4"), QStringLiteral("Option1"),
            QStringLiteral("Option2"),    QStringLiteral("Option3"),    QStringLiteral("CmdButton3"),
            QStringLiteral("CmdButton2")};
}

QStringList SetupForm::enterTargets() const
{
    return {QStringLiteral("CmdButton4"), QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"),
            QStringLiteral("Option1"),    QStringLiteral("Option2"),    QStringLiteral("Option3"),
            QStringLiteral("chkMulti"),   QStringLiteral("chHAZ")};
}

void SetupForm::WriteBack()
{
    // Nothing is stored when no inspector was attached, its parameters were not created or the
    // geometry is gone. The inspector pointer is tested first because the second test reads
    // through it.
    if (!m_inspector || !m_inspector->paramsCreated() || !marnix().Geometry)
        return;
    tmpl::Inspector& in = *m_inspector;
    WeldGeometry& g = geometry();
    in.MultiEcho()->setValue(vb::Variant(int16_t(chkMulti->Value() == forms::vbChecked ? 1 : 0)));
    // With no root choice on the page, this parameter is set to 0 at each write.
    in.Root()->setValue(vb::Variant(int16_t(0)));
    in.ScanIndex()->setValue(vb::Variant(m_scanIndex));
    in.SkipNo()->setValue(vb::Variant(g.SkipNumber()));
    // Stored before the zone is worked out below, because that step reads the thickness back from
    // this parameter.
    in.WeldThick()->setValue(vb::Variant(g.WeldThick()));
    in.WeldWidth()->setValue(vb::Variant(g.WeldWidth()));
    in.WeldLength()->setValue(vb::Variant(g.WeldLength()));
    in.PipeRadius()->setValue(vb::Variant(g.Radius()));
    if (chHAZ->Value() == forms::vbChecked) {
        g.setUseHAZ(vb::True);
        // The second argument is true for millimetres, hence the negated inch flag. The zone is
        // derived from the new thickness each time, so an earlier stored zone is replaced even if
        // the box was not touched.
        const float haz = tmpl::insp::HazForThickness(in.WeldThick()->single(), !m_inches);
        in.HeatAffectedZone()->setValue(vb::Variant(haz));
    } else {
        in.HeatAffectedZone()->setValue(vb::Variant(0.0f));
        g.setUseHAZ(vb::False);
    }
    WriteColoringAndDac();
    // Comes last, so the calculation starts with the zone flag already set on the geometry and the
    // new values already in the parameters.
    g.CalcScanParams2();
}

} // namespace marnix06

#include "moc_setupform_marnix.cpp"
