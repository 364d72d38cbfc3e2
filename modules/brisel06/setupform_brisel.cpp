/*
 * Builds the wizard's scan set-up page and ties it to the template's handlers. design() creates
 * the controls and then binds each value picture to its step-up, step-down and text functions. The
 * spinner handlers overridden here change the inspector's scan geometry first and then call
 * stepped() with the picture of the changed value. focusOrder() refers to controls by the name
 * strings given in design(), so a renamed control has to be changed in both.
 */
#include "setupform_brisel.h"

#include <inspector.h>
#include <outside/brantle06/interface/brantle06.h>
#include <pagelook.h>
#include <sketches.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <vb/rounding.h>

namespace brisel06 {

SetupForm::SetupForm(tmpl::Module& module) : tmpl::SetupForm(module) {}
SetupForm::~SetupForm() = default;

void SetupForm::design()
{
    using tmpl::boldFont;
    designPage(QStringLiteral("Inspection Setup"), 8445, 5310);
    setFont(boldFont(QStringLiteral("Arial"), 8.25f));
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
    const gdi::FontDesc pageFont = boldFont(QStringLiteral("Arial"), 8.25f);
    const gdi::FontDesc valueFont = boldFont(QStringLiteral("MS Sans Serif"), 12.0f);

    // A value: its caption, the picture 255 twips below and the spinner.
    auto value = [&](const char* label, const char* text, const char* pictureName, const char* spinName, double left,
                     double top, double width, double spinLeft, double spinTop) {
        auto* c = addValueCaption(QString::fromLatin1(label), left, top, width, 255);
        c->setCaption(QString::fromLatin1(text));
        c->setFont(pageFont);
        // The picture begins where the 255-twip caption ends. For pctWTVal with top 3900 that is
        // 4155, and its height of 375 takes it to 4530, clear of the step row at 4650.
        auto* p = addValuePicture(QString::fromLatin1(pictureName), left, top + 255, width, 375, valueFont);
        // The spinner's place is passed in because it does not follow from the width: ISpin1
        // starts 15 twips right of its value (135 + 2625 = 2760 against 2775), ISpin4 exactly at
        // the edge (3105 + 2040 = 5145). The tuple lets std::tie fill three members at once.
        return std::tuple(c, p, placeSpin(QString::fromLatin1(spinName), spinLeft, spinTop, false));
    };
    // The check boxes share one column and differ only in name, text and top; the calls below
    // place them 315 twips apart.
    auto check = [&](const char* name, const char* text, double top) {
        auto* c = add<forms::CheckBox>(QString::fromLatin1(name));
        c->setCaption(QString::fromLatin1(text));
        c->Move(4455, top, 2775, 255);
        c->setBackColor(tmpl::kPageBack);
        c->setForeColor(tmpl::kNavyText);
        c->setFont(pageFont);
        return c;
    };

    // The illustrations: the plate with its weld and scanning areas across
    // the top, the sound path of the skips at the right.
    TTPic1 = placeSketch(QStringLiteral("TTPic1"), 135, 60, 5220, 1830, tmpl::GeometrySketch({348, 122}));
    TTPic2 = placeSketch(QStringLiteral("TTPic2"), 5490, 60, 2865, 1830, tmpl::SkipSketch());
    // The sketch size is in pixels of 15 twips: 1335 / 15 = 89 and 1065 / 15 = 71. Whoever resizes
    // this control has to change the pair in braces too; the same holds for TTPic1.
    TTPic3 = placeSketch(QStringLiteral("TTPic3"), 135, 2760, 1335, 1065, tmpl::ProbeAngleSketch({89, 71}));
    TTPic4 = placeSketch(QStringLiteral("TTPic4"), 1605, 2760, 1335, 1065, tmpl::ProbeXValueSketch());
    Picture8 = add<forms::PictureBox>(QStringLiteral("Picture8"));
    Picture8->Move(3105, 2760, 1215, 1065);
    Picture8->setBackColor(gdi::RGB(255, 255, 255));
    Picture8->setScaleMode(forms::vbPixels);
    // The sketch is drawn for the image area as it is at this moment, so this line has to stay
    // after Move().
    Picture8->setPicture(tmpl::SkipSketch(Picture8->imageRect().size()));

    std::tie(Label3, pctSIVal, ISpin1) =
        value("Label3", "Scan Index (SI)", "pctSIVal", "ISpin1", 135, 2010, 2625, 2775, 2010);
    std::tie(Label5, pctSkipVal, ISpin4) = value("Label5", "Skip#", "pctSkipVal", "ISpin4", 3105, 2010, 2040, 5145, 2010);
    std::tie(Label2, pctWLval, ISpin3WL) =
        value("Label2", "Weld Length (WL)", "pctWLval", "ISpin3WL", 5490, 1995, 2640, 8115, 1980);
    std::tie(Label8, pctWTVal, ISpin5) =
        value("Label8", "Weld Thick (WT)", "pctWTVal", "ISpin5", 135, 3900, 1725, 1860, 3900);
    std::tie(Label7, pctWWVal, ISpin6) =
        value("Label7", "Weld Width (WW)", "pctWWVal", "ISpin6", 2205, 3900, 1785, 4005, 3885);

    Label6 = addValueCaption(QStringLiteral("Label6"), 4380, 3900, 2820, 255);
    Label6->setCaption(QStringLiteral("Colorin&g"));
    Label6->setFont(pageFont);
    Combo1 = add<forms::ComboBox>(QStringLiteral("Combo1"));
    Combo1->Move(4380, 4140, 2820, 315);
    Combo1->setStyle(2);
    Combo1->setFont(pageFont);
    chHAZ = check("chHAZ", "Heat Affected Zone (HAZ)", 2850);
    chkMulti = check("chkMulti", "MultiEcho ", 3165);
    ChkDac = check("ChkDac", "Normalize To Dac", 3480);
    cmdRoot = placeCmdButton(QStringLiteral("cmdRoot"), 7335, 3330, 990, 1005);

    Label1 = placeSteps(QStringLiteral("Label1"), 1725, 4650, pageFont, false);
    // The three options are only moved here, so they must exist by now. They stand 1140 twips
    // apart, which leaves 45 between boxes 1095 wide.
    Option1->Move(1725, 4890, 1095, 255);
    Option2->Move(2865, 4890, 1095, 255);
    Option3->Move(4005, 4890, 1095, 255);
    CmdButton4 = placeCmdButton(QStringLiteral("CmdButton4"), 90, 4650, 1425, 525);
    CmdButton3 = placeCmdButton(QStringLiteral("CmdButton3"), 5355, 4665, 1425, 525);
    CmdButton2 = placeCmdButton(QStringLiteral("CmdButton2"), 6885, 4665, 1425, 525);
    addKeyButtons(5355, 5400);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));

    // Each row joins a picture to its caption, its two step handlers and the function that yields
    // its text. The pointers name the template's methods, but a call through a pointer to a
    // virtual method reaches the override, so steps of the scan index and upward steps of the weld
    // thickness still arrive in this class.
    bindValuePictures<tmpl::SetupForm>({
        {pctSIVal, Label3, &tmpl::SetupForm::ISpin1_ValueUp, &tmpl::SetupForm::ISpin1_ValueDown,
         &tmpl::SetupForm::scanIndexText},
        {pctSkipVal, Label5, &tmpl::SetupForm::ISpin4_ValueUp, &tmpl::SetupForm::ISpin4_ValueDown,
         &tmpl::SetupForm::skipText},
        {pctWLval, Label2, &tmpl::SetupForm::ISpin3WL_ValueUp, &tmpl::SetupForm::ISpin3WL_ValueDown,
         &tmpl::SetupForm::weldLengthText},
        {pctWTVal, Label8, &tmpl::SetupForm::ISpin5_ValueUp, &tmpl::SetupForm::ISpin5_ValueDown,
         &tmpl::SetupForm::weldThickText},
        {pctWWVal, Label7, &tmpl::SetupForm::ISpin6_ValueUp, &tmpl::SetupForm::ISpin6_ValueDown,
         &tmpl::SetupForm::weldWidthText},
    });
    bindListCaption(*Label6, *Combo1);
    connect(chHAZ, &forms::Control::Click, this, &SetupForm::chHAZ_Click);
}

void SetupForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    // The base call comes first, so that the limit set below stands whatever the base has put
    // there.
    tmpl::SetupForm::AttachInspector(TheInspector);
    // No pipe bounds the weld length here: the unit's fixed range.
    scanGeometry().m_wlMax = scanGeometry().inches() ? 20.0f : 500.0f;
}

// Leaves the weld-position flag as it is, whereas ISpin5_ValueUp() clears it before stepping.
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

// Only the upward step is replaced; the downward one stays with the template. The result is
// rounded to m_decimals so that float errors do not pile up over repeated steps. m_setupStep must
// be a valid index into m_weldSteps: the cast to size_t would turn a negative value into a huge
// one.
void SetupForm::ISpin5_ValueUp()
{
    m_inspector->SetWeldPositionSet(0);
    tmpl::ScanGeometry& g = scanGeometry();
    g.m_weldThick = vb::Round(
        tmpl::SteppedWithin(g.m_weldThick, true, g.m_weldSteps[size_t(m_setupStep)], g.m_weldMin, g.m_weldMax),
        g.m_decimals);
    stepped(*pctWTVal);
}

QStringList SetupForm::focusOrder() const
{
    // The strings must match the control names from design() exactly; their order here is the
    // order of the focus, not that of creation.
    return {QStringLiteral("pctSIVal"),   QStringLiteral("pctSkipVal"), QStringLiteral("pctWLval"),
            QStringLiteral("chHAZ"),      QStringLiteral("chkMulti"),   QStringLiteral("pctWTVal"),
            QStringLiteral("pctWWVal"),   QStringLiteral("Combo1"),     QStringLiteral("cmdRoot"),
            QStringLiteral("CmdButton4"), QStringLiteral("Option1"),    QStringLiteral("Option2"),
            QStringLiteral("Option3"),    QStringLiteral("CmdButton3"), QStringLiteral("CmdButton2")};
}

} // namespace brisel06

#include "moc_setupform_brisel.cpp"
