/*
 * Lets the operator step the scan values and works out from them the microphone distance, Basis.
 * AttachInspector takes the stored values into the scan geometry and sets the unit's limits; the
 * spin handlers then change one value and, where it counts for the distance, call BasisChanged,
 * which checks RequiredBasis against the upper limit and only on success puts a new Basis in the
 * module context. The respect angle is kept in degrees for display and in radians for the formula,
 * and setRespectAngle writes both. WriteBack copies the values to the inspector.
 */
#include "setupform_halvern.h"

#include "halvern.h"

#include <inspector.h>
#include <pagelook.h>
#include <sketches.h>

#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <cmath>

namespace halvern06 {

namespace {

// Above this distance (mm) the microphones cannot be set up.
constexpr double kBasisLimit = 800;
// The least distance, mm and inches.
constexpr float kLeastBasisMm = 300, kLeastBasisIn = 12;

} // namespace

SetupForm::SetupForm(tmpl::Module& module) : tmpl::SetupForm(module) {}
SetupForm::~SetupForm() = default;

Halvern06Context& SetupForm::halvern() const
{
    return halvernContext(module());
}

// Without an inspector the page counts as metric, so the call is valid before AttachInspector.
bool SetupForm::inches() const
{
    return m_inspector && m_inspector->InchFactorString() != u"mm";
}

void SetupForm::design()
{
    using tmpl::boldFont;
    designPage(QStringLiteral("Inspection Setup"), 8205, 6690);
    setFont(boldFont(QStringLiteral("Arial"), 8.25f));
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
    const gdi::FontDesc pageFont = boldFont(QStringLiteral("Arial"), 8.25f);
    const gdi::FontDesc valueFont = boldFont(QStringLiteral("MS Sans Serif"), 12.0f);

    auto caption = [&](const char* name, const char* text, double top) {
        auto* c = addValueCaption(QString::fromLatin1(name), 5835, top, 1995, 255);
        c->setCaption(QString::fromLatin1(text));
        c->setFont(pageFont);
        return c;
    };
    // The value stands directly under its caption, which is 255 high. Caption and value take 630
    // together, which leaves 60 between rows set 690 apart.
    auto picture = [&](const char* name, double top) {
        return addValuePicture(QString::fromLatin1(name), 5835, top + 255, 2010, 375, valueFont);
    };
    auto spin = [&](const char* name, double top) { return placeSpin(QString::fromLatin1(name), 7845, top, false); };

    TTPic1 = placeSketch(QStringLiteral("TTPic1"), 105, 30, 5610, 4410, tmpl::GeometrySketch());

    // The value column, top to bottom.
    Label3 = caption("Label3", "Scan Index (SI)", 30);
    pctSIVal = picture("pctSIVal", 30);
    ISpin1 = spin("ISpin1", 30);
    Label9 = caption("Label9", "Respect Angle (RA)", 720);
    Picture2 = picture("Picture2", 720);
    ISpin7 = spin("ISpin7", 720);
    Label2 = caption("Label2", "Weld Length (WL)", 1410);
    pctWLval = picture("pctWLval", 1410);
    ISpin3WL = spin("ISpin3WL", 1410);
    Label8 = caption("Label8", "Weld Thick (WT)", 2100);
    pctWTVal = picture("pctWTVal", 2100);
    ISpin5 = spin("ISpin5", 2100);
    Label7 = caption("Label7", "Weld Width (WW)", 2790);
    pctWWVal = picture("pctWWVal", 2790);
    ISpin6 = spin("ISpin6", 2790);
    TTPic2 = placeSketch(QStringLiteral("TTPic2"), 5835, 3480, 2265, 1890, tmpl::SkipSketch());
    Label5 = caption("Label5", "Skip#", 5415);
    pctSkipVal = picture("pctSkipVal", 5415);
    ISpin4 = spin("ISpin4", 5415);

    // Under the large picture.
    Label6 = addValueCaption(QStringLiteral("Label6"), 105, 4560, 2820, 255);
    Label6->setCaption(QStringLiteral("Colorin&g"));
    Label6->setFont(pageFont);
    Combo1 = add<forms::ComboBox>(QStringLiteral("Combo1"));
    Combo1->Move(105, 4815, 2820, 315);
    // Style 2 is the drop-down list, where an entry can be picked but no text typed.
    Combo1->setStyle(2);
    Combo1->setFont(pageFont);
    ChkDac = add<forms::CheckBox>(QStringLiteral("ChkDac"));
    ChkDac->setCaption(QStringLiteral("Normalize To Dac"));
    ChkDac->Move(3150, 4845, 2565, 255);
    ChkDac->setBackColor(tmpl::kPageBack);
    ChkDac->setForeColor(tmpl::kNavyText);
    ChkDac->setFont(pageFont);

    // Along the bottom.
    Label1 = placeSteps(QStringLiteral("Label1"), 1650, 6150, pageFont, false);
    CmdButton4 = placeCmdButton(QStringLiteral("CmdButton4"), 75, 6135, 1485, 525);
    CmdButton3 = placeCmdButton(QStringLiteral("CmdButton3"), 5100, 6135, 1485, 525);
    CmdButton2 = placeCmdButton(QStringLiteral("CmdButton2"), 6675, 6135, 1485, 525);
    // A top of 7000 is below the page's height of 6690, which keeps these buttons out of sight.
    addKeyButtons(3810, 7000);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));

    // Each row joins a value picture to its caption, its up and down handlers and the function
    // that gives its text. A new value therefore shows once the picture is refreshed, as
    // ShowResAngle does for Picture2.
    bindValuePictures<SetupForm>({
        {pctSIVal, Label3, &SetupForm::ISpin1_ValueUp, &SetupForm::ISpin1_ValueDown, &SetupForm::scanIndexText},
        {Picture2, Label9, &SetupForm::ISpin7_ValueUp, &SetupForm::ISpin7_ValueDown, &SetupForm::respectAngleText},
        {pctWLval, Label2, &SetupForm::ISpin3WL_ValueUp, &SetupForm::ISpin3WL_ValueDown, &SetupForm::weldLengthText},
        {pctWTVal, Label8, &SetupForm::ISpin5_ValueUp, &SetupForm::ISpin5_ValueDown, &SetupForm::weldThickText},
        {pctWWVal, Label7, &SetupForm::ISpin6_ValueUp, &SetupForm::ISpin6_ValueDown, &SetupForm::weldWidthText},
        {pctSkipVal, Label5, &SetupForm::ISpin4_ValueUp, &SetupForm::ISpin4_ValueDown, &SetupForm::skipText},
    });
    bindListCaption(*Label6, *Combo1);
}

void SetupForm::Form_Load()
{
    centre();
    m_setupStep = 1;
    // Set along with the step index above, so that the option shown and the index used by the weld
    // steps start out together.
    Option2->setValue(true);
    LoadSteps();
    SetCaptions();
}

void SetupForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    // Has to come first: inches() reads the unit from m_inspector and would answer millimetres
    // while it is null.
    m_inspector = &TheInspector;
    FillColoringList();
    const bool in = inches();
    Halvern06Context& context = halvern();
    context.MaxInspLen = in ? 20.0f : 500.0f;
    // The stored values brought into range (written at once) and taken over.
    tmpl::ScanGeometry& g = scanGeometry();
    g.TakeOver(TheInspector, in);
    // Set after TakeOver, so that the context's limit is the one that holds for the weld length
    // from here on.
    g.m_wlMax = context.MaxInspLen;
    // A starting value that stays in force if BasisChanged below finds the stored set-up
    // impossible, since no distance is worked out then.
    context.Basis = in ? kLeastBasisIn : kLeastBasisMm;
    SelectColoring();
    optionValue(TheInspector.MultiEcho());
    ShowNormalizeToDac();
    // Taken as stored, whatever its value.
    setRespectAngle(TheInspector.param(u"RespectAngle")->single());
    connectHotKeys();
    // Last, because the distance depends on the weld values and on the respect angle taken over
    // above.
    BasisChanged();
}

void SetupForm::setRespectAngle(float ra)
{
    m_respectAngle = ra;
    // The formula works with an angle 5 degrees smaller than the one shown: 20 becomes 15 degrees
    // or about 0.262 rad, 10 becomes 5 degrees or about 0.087 rad. Zero is treated apart, as it
    // would otherwise turn into -5 degrees.
    m_respectAngleRad = ra > 0 ? float((ra - 5) * 3.14159 / 180) : 0.0f;
}

// The distance in millimetres that the set-up needs: the sideways share of the sound path over all
// skips plus the weld width, brought to millimetres by the inch factor. With a thickness of 20, 2
// skips, a probe angle of 45, a respect angle of 20 and a width of 30 it is 2 * 20 * 2 * 1 *
// sin(15 degrees) + 30, about 50.7.
double SetupForm::RequiredBasis() const
{
    const tmpl::ScanGeometry& g = geometry();
    const double beta = double(m_inspector->ProbeAngle()->integer()) * 3.1415 / 180;
    return (2.0 * g.m_weldThick * g.m_skipNo * std::tan(beta) * std::sin(double(m_respectAngleRad)) + g.m_weldWidth)
           * m_inspector->InchFactor();
}

void SetupForm::CheckBasis()
{
    // The limit itself still passes. Otherwise m_basisFailed is set before the message, and
    // BasisChanged reads it to leave Basis untouched.
    if (RequiredBasis() <= kBasisLimit) {
        m_basisFailed = false;
        return;
    }
    m_basisFailed = true;
    QString text;
    if (inches()) {
        text = LangString(975);
    } else {
        const tmpl::ScanGeometry& g = geometry();
        const QChar cr(13);
        text = LangString(971) + vb::CStr(g.m_skipNo) + QStringLiteral("-Skip Inspection") + cr + LangString(972)
               + vb::CStr(g.m_weldThick) + QStringLiteral(" mm Thickness ") + LangString(973)
               + vb::CStr(g.m_weldWidth) + QStringLiteral(" mm Width") + cr + LangString(974)
               + vb::CStr(m_inspector->ProbeAngle()->integer())
               + QStringLiteral(" deg Angle UT Probe Can't be Performed") + cr + LangString(975);
    }
    forms::MsgBox(text, forms::vbOKOnly | forms::vbSystemModal, LangString(940));
}

// Raises small results to the unit's least distance and rounds larger ones, to whole millimetres
// or to a tenth of an inch. A need of 50.7 mm gives 300, one of 412.6 gives 413.
void SetupForm::DistBetwMicr()
{
    const double b = RequiredBasis();
    const bool in = inches();
    if (b > kLeastBasisMm)
        halvern().Basis = in ? float(vb::Round(b / m_inspector->InchFactor(), 1)) : float(vb::Round(b));
    else
        halvern().Basis = in ? kLeastBasisIn : kLeastBasisMm;
}

// To be called after every change of skip number, thickness, weld width or respect angle. When the
// check fails, Basis keeps its last value and the changed input is not taken back.
void SetupForm::BasisChanged()
{
    m_basisFailed = false;
    CheckBasis();
    if (!m_basisFailed)
        DistBetwMicr();
}

QString SetupForm::respectAngleText() const
{
    QString angle;
    // Small whole numbers are exact in a float, so comparing for equality works. A stored angle
    // other than these four shows the unit alone.
    if (m_respectAngle == 0)
        angle = QStringLiteral("0");
    else if (m_respectAngle == 10)
        angle = LangString(965);
    else if (m_respectAngle == 15)
        angle = LangString(966);
    else if (m_respectAngle == 20)
        angle = LangString(967);
    return angle + QStringLiteral(" deg");
}

void SetupForm::ShowResAngle()
{
    Picture2->Refresh();
}

void SetupForm::Form_Paint()
{
    ShowResAngle();
}

void SetupForm::ISpin7_ValueUp()
{
    if (m_respectAngle == 20)
        return;
    // The steps run 0, 10, 15, 20, passing over 5. A stored value between them moves on by 5 and
    // is cut at the top: 18 becomes 23 and then 20.
    float ra = m_respectAngle == 0 ? 10 : m_respectAngle + 5;
    if (ra >= 20)
        ra = 20;
    setRespectAngle(ra);
    ShowResAngle();
    Picture2->TrySetFocus();
    BasisChanged();
}

void SetupForm::ISpin7_ValueDown()
{
    if (m_respectAngle == 0)
        return;
    // The same steps downwards: 20, 15, 10 and then straight to 0. A stored 3 would become -2 and
    // is brought up to 0.
    float ra = m_respectAngle == 10 ? 0 : m_respectAngle - 5;
    if (ra <= 0)
        ra = 0;
    setRespectAngle(ra);
    ShowResAngle();
    Picture2->TrySetFocus();
    BasisChanged();
}

void SetupForm::stepWeldLength(bool up)
{
    // Clears the weld-position flag on every step, even when the length is already at its limit
    // and stays the same.
    m_inspector->SetWeldPositionSet(0);
    tmpl::ScanGeometry& g = scanGeometry();
    g.m_wlMax = halvern().MaxInspLen;
    g.StepWeldLength(up, m_setupStep);
    // BasisChanged is not needed here, as the weld length has no part in RequiredBasis.
    stepped(*pctWLval);
}

void SetupForm::stepWeldThick(bool up)
{
    m_inspector->SetWeldPositionSet(0);
    // No pipe bounds the thickness here: only the unit's range.
    tmpl::ScanGeometry& g = scanGeometry();
    // The step size is picked by m_setupStep, and the result is held between m_weldMin and
    // m_weldMax. Rounding to the page's decimals keeps repeated steps from piling up binary
    // fractions.
    g.m_weldThick = vb::Round(
        tmpl::SteppedWithin(g.m_weldThick, up, g.m_weldSteps[size_t(m_setupStep)], g.m_weldMin, g.m_weldMax),
        g.m_decimals);
    stepped(*pctWTVal);
    BasisChanged();
}

void SetupForm::ISpin3WL_ValueUp() { stepWeldLength(true); }
void SetupForm::ISpin3WL_ValueDown() { stepWeldLength(false); }
void SetupForm::ISpin5_ValueUp() { stepWeldThick(true); }
void SetupForm::ISpin5_ValueDown() { stepWeldThick(false); }

void SetupForm::ISpin4_ValueUp()
{
    // The base steps the number first, so that the distance is worked out from the new value; the
    // weld-width handlers below rely on the same order.
    tmpl::SetupForm::ISpin4_ValueUp();
    BasisChanged();
}

void SetupForm::ISpin4_ValueDown()
{
    tmpl::SetupForm::ISpin4_ValueDown();
    BasisChanged();
}

void SetupForm::ISpin6_ValueUp()
{
    tmpl::SetupForm::ISpin6_ValueUp();
    BasisChanged();
}

void SetupForm::ISpin6_ValueDown()
{
    tmpl::SetupForm::ISpin6_ValueDown();
    BasisChanged();
}

QStringList SetupForm::focusOrder() const
{
    return {QStringLiteral("pctSIVal"),   QStringLiteral("Picture2"),   QStringLiteral("pctSkipVal"),
            QStringLiteral("pctWLval"),   QStringLiteral("pctWTVal"),   QStringLiteral("pctWWVal"),
            QStringLiteral("Combo1"),     QStringLiteral("CmdButton4"), QStringLiteral("Option1"),
            QStringLiteral("Option2"),    QStringLiteral("Option3"),    QStringLiteral("CmdButton3"),
            QStringLiteral("CmdButton2")};
}

QStringList SetupForm::enterTargets() const
{
    return {QStringLiteral("CmdButton4"), QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"),
            QStringLiteral("Option1"),    QStringLiteral("Option2"),    QStringLiteral("Option3"),
            QStringLiteral("ChkDac")};
}

void SetupForm::WriteBack()
{
    // A page that never got an inspector has nowhere to store its values.
    if (!m_inspector)
        return;
    tmpl::Inspector& in = *m_inspector;
    const tmpl::ScanGeometry& g = geometry();
    // This page has neither option.
    in.MultiEcho()->setValue(vb::Variant(int16_t(0)));
    in.Root()->setValue(vb::Variant(int16_t(0)));
    in.ScanIndex()->setValue(vb::Variant(g.m_scanIndex));
    in.SkipNo()->setValue(vb::Variant(g.m_skipNo));
    in.WeldThick()->setValue(vb::Variant(g.m_weldThick));
    in.WeldWidth()->setValue(vb::Variant(g.m_weldWidth));
    in.WeldLength()->setValue(vb::Variant(g.m_weldLength));
    // Stored in degrees; the radians are worked out again by setRespectAngle when the page next
    // takes the value over.
    in.param(u"RespectAngle")->setValue(vb::Variant(m_respectAngle));
    WriteColoringAndDac();
}

} // namespace halvern06

#include "moc_setupform_halvern.cpp"
