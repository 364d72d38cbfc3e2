/*
 * Edits a diameter and a thickness in a modal dialog, each with its own pair of options, list of
 * steps and painted value box. ShowCurveThick loads the form, AttachDravik copies the instrument's
 * settings into members, and the handlers work on those copies until Command1_Click writes them
 * back. Loading must come before attaching, because Form_Load sets the decimals that rounding
 * depends on. The option handlers keep the two halves consistent: a curved object forces a given
 * thickness, and an ignored thickness forces a flat object.
 */
#include "frmcurvethick.h"

#include "context.h"
#include "dravik.h"
#include "panels/frmshared.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

namespace dravik36 {

namespace {

constexpr gdi::OleColor kWhite = 0xFFFFFF;

gdi::FontDesc sansBold(float size)
{
    gdi::FontDesc f;
    f.Name = QStringLiteral("MS Sans Serif");
    f.Size = size;
    f.Bold = true;
    return f;
}

// The comparison is exact, so a unit text other than "mm" selects the second set of steps and
// limits in Form_Load.
bool isMetric()
{
    return context().UnitText == QLatin1String("mm");
}

} // namespace

frmCurveThick::frmCurveThick() = default;
frmCurveThick::~frmCurveThick() = default;

// The number of places follows the unit, 0 for mm and 2 otherwise, so stored values, painted
// values and step captions share one precision.
float frmCurveThick::rounded(float v) const
{
    return vb::Round(v, m_decimals);
}

// Builds the controls and wires their events, while steps, limits and values follow later. It has
// to run before Form_Load, which already writes the captions of Label1 and Label2.
void frmCurveThick::design()
{
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setTitleBar(false);
    setShowInTaskbar(false);
    Move(6075, 4650, 3765, 3435);

    // Both frames use the same coordinates, because a control is placed relative to the frame it
    // is created in.
    auto valueBox = [this](const QString& name, forms::Control* frame) {
        auto* p = add<forms::PictureBox>(name, frame);
        p->Move(435, 900, 1695, 330);
        p->setBackColor(0);
        p->setForeColor(gdi::vbYellow);
        p->setBorderStyle(0);
        p->setFont(sansBold(12));
        return p;
    };
    auto caption = [this](const QString& name, const QString& text, forms::Control* frame) {
        auto* l = add<forms::Label>(name, frame);
        l->setCaption(text);
        l->Move(435, 645, 1695, 255);
        l->setAlignment(forms::vbCenter);
        l->setBackColor(0);
        l->setForeColor(gdi::vbYellow);
        l->setFont(sansBold(8.25f));
        return l;
    };
    auto option = [this](const QString& name, const QString& text, double top, double width, forms::Control* frame) {
        auto* o = add<forms::OptionButton>(name, frame);
        o->setCaption(text);
        o->Move(165, top, width, 270);
        o->setFont(sansBold(8.25f));
        return o;
    };

    Frame1 = add<forms::Frame>(QStringLiteral("Frame1"));
    Frame1->Move(45, 0, 3675, 1380);
    Option1 = option(QStringLiteral("Option1"), QStringLiteral("Flat Object"), 210, 2940, Frame1);
    // Left without a caption and only 225 wide: it ends at 165 + 225 = 390, just before the label
    // and value box that start at 435.
    Option2 = option(QStringLiteral("Option2"), {}, 802, 225, Frame1);
    Label1 = caption(QStringLiteral("Label1"), QStringLiteral("Diameter"), Frame1);
    Picture1 = valueBox(QStringLiteral("Picture1"), Frame1);
    IParamControl1 = forms::placeControl<graven::_DIParamControl>(
        *this, QString::fromLatin1(graven::kIParamControlProgId), QStringLiteral("IParamControl1"), Frame1);
    // Position and size go through the placed control's window. The left edge of 2130 is where the
    // value box ends: 435 + 1695.
    IParamControl1.as<forms::IPlacedControl>()->Window()->Move(2130, 645, 1410, 585);

    Frame2 = add<forms::Frame>(QStringLiteral("Frame2"));
    Frame2->Move(45, 1380, 3675, 1380);
    Option4 = option(QStringLiteral("Option4"), QStringLiteral("Ignore Thickness"), 210, 2940, Frame2);
    Option3 = option(QStringLiteral("Option3"), {}, 802, 225, Frame2);
    Label2 = caption(QStringLiteral("Label2"), QStringLiteral("Thickness"), Frame2);
    Picture2 = valueBox(QStringLiteral("Picture2"), Frame2);
    IParamControl2 = forms::placeControl<graven::_DIParamControl>(
        *this, QString::fromLatin1(graven::kIParamControlProgId), QStringLiteral("IParamControl2"), Frame2);
    IParamControl2.as<forms::IPlacedControl>()->Window()->Move(2130, 645, 1410, 585);

    Command1 = add<forms::CommandButton>(QStringLiteral("Command1"));
    Command1->setCaption(QStringLiteral("Apply"));
    Command1->Move(45, 2850, 1545, 525);
    Command1->setFont(sansBold(8.25f));
    Command1->setDefault(true);
    Command2 = add<forms::CommandButton>(QStringLiteral("Command2"));
    Command2->setCaption(QStringLiteral("Cancel"));
    Command2->Move(2175, 2850, 1545, 525);
    Command2->setFont(sansBold(8.25f));

    connect(Option1, &forms::Control::Click, this, &frmCurveThick::Option1_Click);
    connect(Option2, &forms::Control::Click, this, &frmCurveThick::Option2_Click);
    connect(Option3, &forms::Control::Click, this, &frmCurveThick::Option3_Click);
    connect(Option4, &forms::Control::Click, this, &frmCurveThick::Option4_Click);
    connect(Command1, &forms::Control::Click, this, &frmCurveThick::Command1_Click);
    connect(Command2, &forms::Control::Click, this, [this] { Unload(); });
    connect(Label1, &forms::Control::Click, this, [this] { Picture1->TrySetFocus(); });
    connect(Label2, &forms::Control::Click, this, [this] { Picture2->TrySetFocus(); });
    // The value is read from the member at paint time, so a handler only has to change m_diameter
    // or m_thickness and ask for a redraw.
    connect(Picture1, &forms::PictureBox::Paint, this, [this] { paintValue(Picture1, Label1, m_diameter); });
    connect(Picture2, &forms::PictureBox::Paint, this, [this] { paintValue(Picture2, Label2, m_thickness); });
    // A white caption marks the focused value, but only while its option is chosen. Losing the
    // focus restores yellow without a test.
    connect(Picture1, &forms::Control::GotFocus, this, [this] {
        if (Option2->Value())
            Label1->setForeColor(kWhite);
    });
    connect(Picture1, &forms::Control::LostFocus, this, [this] { Label1->setForeColor(gdi::vbYellow); });
    connect(Picture2, &forms::Control::GotFocus, this, [this] {
        if (Option3->Value())
            Label2->setForeColor(kWhite);
    });
    connect(Picture2, &forms::Control::LostFocus, this, [this] { Label2->setForeColor(gdi::vbYellow); });
    // The arrow keys use the same handlers as the parameter control, so limits, rounding and the
    // tie between diameter and thickness apply to both ways of input.
    connect(Picture1, &forms::Control::KeyDown, this, [this](int& KeyCode, int) {
        if (KeyCode == forms::vbKeyUp || KeyCode == forms::vbKeyRight)
            IParamControl1_ValueUp();
        else if (KeyCode == forms::vbKeyLeft || KeyCode == forms::vbKeyDown)
            IParamControl1_ValueDown();
    });
    connect(Picture2, &forms::Control::KeyDown, this, [this](int& KeyCode, int) {
        if (KeyCode == forms::vbKeyUp || KeyCode == forms::vbKeyRight)
            IParamControl2_ValueUp();
        else if (KeyCode == forms::vbKeyLeft || KeyCode == forms::vbKeyDown)
            IParamControl2_ValueDown();
    });
    // The prefix has to match the slot names, such as IParamControl1_ValueUp, so renaming a slot
    // means changing the text here as well.
    com::connectEvents(com::qobjectOf(IParamControl1.get()), this, u"IParamControl1");
    com::connectEvents(com::qobjectOf(IParamControl2.get()), this, u"IParamControl2");
}

// Sets steps, limits and decimals by unit. They must be in place before AttachDravik rounds the
// first value: with m_decimals still 0, a diameter of 2.35 would become 2.
void frmCurveThick::Form_Load()
{
    subscribeHotKeys(*this);
    if (isMetric()) {
        m_diameterSteps = {1, 2, 5, 10, 20, 50, 100};
        m_thicknessSteps = {1, 2, 5, 10, 20, 50};
        m_minDiameter = 50;
        m_maxDiameter = 4000;
        m_minThickness = 5;
        m_maxThickness = 500;
        m_decimals = 0;
    } else {
        // The smallest step of 0.05 needs the two decimals set below; with fewer, 2 + 0.05 would
        // not survive the rounding as 2.05.
        m_diameterSteps = {0.05f, 0.1f, 0.2f, 0.5f, 1, 2, 5};
        m_thicknessSteps = {0.05f, 0.1f, 0.2f, 0.5f, 1, 2};
        m_minDiameter = 2;
        m_maxDiameter = 160;
        m_minThickness = 0.2f;
        m_maxThickness = 20;
        m_decimals = 2;
    }
    // Index 3 is the fourth entry, which is 10 in both mm lists and 0.5 in both others.
    m_diameterStep = 3;
    m_thicknessStep = 3;
    showStepCaptions();
}

// Puts the current step in front of the name, for example "10  Diameter" after loading in mm. It
// must be called after each change of a step index.
void frmCurveThick::showStepCaptions()
{
    Label1->setCaption(vb::CStr(rounded(m_diameterSteps[size_t(m_diameterStep)])) + QStringLiteral("  Diameter"));
    Label2->setCaption(vb::CStr(rounded(m_thicknessSteps[size_t(m_thicknessStep)])) + QStringLiteral("  Thickness"));
}

// Both values are copied before the options are set, because Option2_Click compares them. They are
// rounded here but not limited; the limits come into play in the step handlers.
void frmCurveThick::AttachDravik(Dravik& NewDravik)
{
    Load();
    // Only borrowed: the instrument must stay alive until Form_QueryUnload clears the pointer.
    m_dravik = &NewDravik;
    m_diameter = rounded(m_dravik->Diameter());
    m_thickness = rounded(m_dravik->Thickness());
    if (m_dravik->CurvedObject())
        Option2->setValue(true);
    else
        Option1->setValue(true);
    // Set after the curvature, so that an ignored thickness has the last word: Option4_Click turns
    // the form back to flat.
    if (m_dravik->FiniteThickness())
        Option3->setValue(true);
    else
        Option4->setValue(true);
    Move((forms::Screen.Width() - Width()) / 2, (forms::Screen.Height() - Height()) / 2);
}

// The enabled state of the label also tells paintValue which colour to use, so the redraw has to
// follow it. The diameter itself is kept for a later return to the curved option.
void frmCurveThick::Option1_Click()
{
    Label1->setEnabled(false);
    IParamControl1->setEnabled(vb::False);
    redraw1();
}

void frmCurveThick::Option2_Click()
{
    Label1->setEnabled(true);
    IParamControl1->setEnabled(vb::True);
    redraw1();
    // A curved object always has a given thickness, at most its radius.
    if (m_diameter / 2 < m_thickness) {
        // With a diameter of 50 and a thickness of 30 the radius is 25, so the thickness drops to
        // 25.
        m_thickness = rounded(m_diameter / 2);
        redraw2();
    }
    Option3->setValue(true);
    // Option3_Click moves the focus to the thickness, so this comes last to bring it back to the
    // diameter.
    Picture1->TrySetFocus();
}

void frmCurveThick::Option3_Click()
{
    Label2->setEnabled(true);
    IParamControl2->setEnabled(vb::True);
    redraw2();
    Picture2->TrySetFocus();
}

void frmCurveThick::Option4_Click()
{
    // A thickness that is not given means a flat object.
    Option1->setValue(true);
    Label2->setEnabled(false);
    IParamControl2->setEnabled(vb::False);
    redraw2();
}

// Limits first and rounds afterwards: in mm, 3995 with a step of 10 stops at 4000. A growing
// diameter only raises the radius, so the thickness is left alone.
void frmCurveThick::IParamControl1_ValueUp()
{
    m_diameter = std::min(m_diameter + m_diameterSteps[size_t(m_diameterStep)], m_maxDiameter);
    m_diameter = rounded(m_diameter);
    redraw1();
    Picture1->TrySetFocus();
}

// A smaller diameter can pull the thickness down with it. In mm, a step of 10 from 60 to 50 gives
// a radius of 25, so a thickness of 30 becomes 25 and its box is redrawn too.
void frmCurveThick::IParamControl1_ValueDown()
{
    m_diameter = std::max(m_diameter - m_diameterSteps[size_t(m_diameterStep)], m_minDiameter);
    if (m_diameter / 2 < m_thickness) {
        m_thickness = rounded(m_diameter / 2);
        redraw2();
    }
    m_diameter = rounded(m_diameter);
    redraw1();
    Picture1->TrySetFocus();
}

void frmCurveThick::IParamControl1_StepChange()
{
    // The 7 must equal the length of m_diameterSteps. After the last entry the step wraps to the
    // first, in mm from 100 to 1.
    m_diameterStep = int16_t((m_diameterStep + 1) % 7);
    showStepCaptions();
    Picture1->TrySetFocus();
}

// Applies the fixed maximum first and, for a curved object, the radius after it. With a diameter
// of 50, a thickness of 20 and a step of 10, the sum of 30 is cut to 25.
void frmCurveThick::IParamControl2_ValueUp()
{
    m_thickness = std::min(m_thickness + m_thicknessSteps[size_t(m_thicknessStep)], m_maxThickness);
    if (Option2->Value() && m_diameter / 2 < m_thickness)
        m_thickness = m_diameter / 2;
    m_thickness = rounded(m_thickness);
    redraw2();
    Picture2->TrySetFocus();
}

// Only the minimum needs a test here, as it fits the smallest radius in either unit: 5 against 25
// in mm, 0.2 against 1 otherwise.
void frmCurveThick::IParamControl2_ValueDown()
{
    m_thickness = std::max(m_thickness - m_thicknessSteps[size_t(m_thicknessStep)], m_minThickness);
    m_thickness = rounded(m_thickness);
    redraw2();
    Picture2->TrySetFocus();
}

void frmCurveThick::IParamControl2_StepChange()
{
    // The 6 must equal the length of m_thicknessSteps, which is one entry shorter than the
    // diameter list.
    m_thicknessStep = int16_t((m_thicknessStep + 1) % 6);
    showStepCaptions();
    Picture2->TrySetFocus();
}

// Key 1 belongs to the diameter and key 2 to the thickness; other keys do nothing. A key that
// arrives while the form is not loaded is ignored, and so is one for a disabled control.
void frmCurveThick::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    if (!isLoaded())
        return;
    auto act = [](const com::Ref<graven::_DIParamControl>& control, forms::PictureBox* box) {
        if (!control->Enabled())
            return;
        if (box->hasFocus())
            control->ChangeStep();
        else
            box->TrySetFocus();
    };
    if (KeyIndex == 1)
        act(IParamControl1, Picture1);
    else if (KeyIndex == 2)
        act(IParamControl2, Picture2);
}

// All four settings are written before UpdateCTParams, so that the update works on the complete
// set. Unload comes last, because Form_QueryUnload clears m_dravik.
void frmCurveThick::Command1_Click()
{
    m_dravik->setCurvedObject(Option2->Value() ? vb::True : vb::False);
    m_dravik->setDiameter(m_diameter);
    m_dravik->setThickness(m_thickness);
    m_dravik->setFiniteThickness(Option3->Value() ? vb::True : vb::False);
    m_dravik->UpdateCTParams();
    Unload();
}

// Gives back the hot keys taken in Form_Load and forgets the instrument, whether the form closes
// through Apply or Cancel.
void frmCurveThick::Form_QueryUnload(int&, int)
{
    dropHotKeys(*this);
    m_dravik = nullptr;
}

void frmCurveThick::redraw1()
{
    Picture1->Refresh();
}

void frmCurveThick::redraw2()
{
    Picture2->Refresh();
}

// Prints the number with its unit in the middle of the box, in grey when the label is disabled.
// Half of the free space goes in front: a text 695 wide in a box of 1695 starts at 500.
void frmCurveThick::paintValue(forms::PictureBox* box, forms::Label* label, float value)
{
    box->setForeColor(label->Enabled() ? gdi::vbYellow : gdi::kLightGrey);
    const QString text = vb::CStr(rounded(value)) + u' ' + context().UnitText;
    box->setCurrentX((box->ScaleWidth() - box->TextWidth(text)) / 2);
    box->setCurrentY((box->ScaleHeight() - box->TextHeight(text)) / 2);
    box->Print(text);
}

// Does nothing without an instrument. The dialog lives on the stack and the modal Show holds this
// call until it closes, so the instrument has to outlive only this call.
void ShowCurveThick(Dravik* dravik)
{
    if (!dravik)
        return;
    frmCurveThick dialog;
    dialog.Load();
    dialog.AttachDravik(*dravik);
    dialog.Show(forms::vbModal);
    dialog.Unload();
}

} // namespace dravik36

#include "moc_frmcurvethick.cpp"
