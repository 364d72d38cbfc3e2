/*
 * Shows a Δs text for a trial velocity held in the form's own PRProperty, while the instrument's
 * velocity is only read. New readings enter through NewRealValue and new velocities through
 * m_usVel_ValueChanged, and both end in recalculate, which builds the text and repaints it.
 * AttachDravik must come before loading, because Form_Load takes the decimals, the start velocity
 * and its step from the instrument. Command1_Click undoes the shared panel state and closes the
 * form.
 */
#include "panels/frmdeltas.h"

#include "context.h"
#include "panels/frmcalc.h"
#include "panels/frmshared.h"
#include "panels/korin34pr_state.h"
#include "prmodule.h"
#include "prproperty.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <print/printers.h>
#include <vb/rounding.h>

namespace dravik36 {

// Each thread has its own copy, created on first use, so the text has to be stored and read on the
// same thread.
DeltaSPrint& deltaSPrint()
{
    thread_local DeltaSPrint state;
    return state;
}

// The lambda captures nothing and so fits a plain function pointer; a replacement cannot carry
// captured state either.
bool (*frmDeltaS::printerInstalled)() = [] { return !print::Printers().isEmpty(); };

frmDeltaS::frmDeltaS() = default;
frmDeltaS::~frmDeltaS() = default;

void frmDeltaS::design()
{
    dialogFrame(*this, 3405, 1875, false);
    setBackColor(kDialogDarkGrey);
    Label1 = addCaptionLabel(*this, QStringLiteral("Label1"), 60, 60, 1860, 255);
    Picture1 = addValueBox(*this, QStringLiteral("Picture1"), 60, 315, 1860, 330);
    IParamControl1 = addParamControl(*this, QStringLiteral("IParamControl1"), 1935, 60);
    com::connectEvents(com::qobjectOf(IParamControl1.get()), this, u"IParamControl1");
    const forms::FontDesc small = gdi::makeFont(QStringLiteral("MS Sans Serif"), 8.25f, true);
    Measure = add<forms::PictureBox>(QStringLiteral("Measure"));
    Measure->Move(60, 705, 3285, 285);
    Measure->setBackColor(kDialogDarkRed);
    Measure->setForeColor(kDialogSilver);
    Measure->setFont(small);
    Measure->setScaleMode(forms::vbPixels);
    // This box and MeasureCaption only display, and being disabled keeps them out of the way of
    // the focus, which belongs to Picture1.
    Measure->setEnabled(false);
    MeasureCaption = add<forms::PictureBox>(QStringLiteral("MeasureCaption"));
    MeasureCaption->Move(60, 990, 3285, 375);
    forms::FontDesc large = small;
    large.Size = 12;
    MeasureCaption->setFont(large);
    MeasureCaption->setScaleMode(forms::vbPixels);
    MeasureCaption->setEnabled(false);
    QObject::connect(MeasureCaption, &forms::PictureBox::Paint, this,
                     [this] { printCentred(*MeasureCaption, m_deltaSText); });
    Command1 = add<forms::CommandButton>(QStringLiteral("Command1"));
    Command1->Move(60, 1395, 1155, 405);
    Command1->setCaption(QStringLiteral("O&K"));
    // Default and cancel button at once, so Enter and Escape both pass through Command1_Click,
    // which enables the panel again.
    Command1->setDefault(true);
    Command1->setCancel(true);
    QObject::connect(Command1, &forms::Control::Click, this, [this] { Command1_Click(); });
    Command2 = add<forms::CommandButton>(QStringLiteral("Command2"));
    Command2->Move(2190, 1395, 1155, 405);
    Command2->setCaption(QStringLiteral("&Print"));
    QObject::connect(Command2, &forms::Control::Click, this, [this] { Command2_Click(); });
    followFocus(*Picture1, *Label1);
    QObject::connect(Label1, &forms::Control::Click, this, [this] { focusQuietly(*Picture1); });
}

void frmDeltaS::Form_Load()
{
    // Placement: the panel is disabled while the dialog is open, and the
    // dialog sits on the panel's lower right corner.
    if (forms::Form* panel = panelState().DeltaSOwner) {
        panel->setEnabled(false);
        Move(panel->Left() + panel->Width() - Width(), panel->Top() + panel->Height() - Height());
    }
    // Forgets the reading of an earlier use, so the text starts without a value until NewRealValue
    // brings one.
    m_lastDeltaS.reset();
    DrawDeltaSSymbol();
    // Fixed once per load from the unit and the range; without an instrument one decimal is used.
    m_decimals = m_dravik ? lengthDecimals(context().UnitFactor, m_dravik->Range().Value()) : 1;
    m_deltaSText.clear();
    // Has to come before recalculate, which returns early as long as there is no trial velocity.
    InitVelocity();
    recalculate();
}

void frmDeltaS::Form_Resize() { focusQuietly(*Picture1); }

// Draws once into the persistent picture that AutoRedraw keeps, so no paint handler is needed. The
// centring measures both letters in the box's own font, although the first is printed in another.
void frmDeltaS::DrawDeltaSSymbol()
{
    forms::PictureBox& m = *Measure;
    m.setAutoRedraw(true);
    m.Cls();
    const QString text = QStringLiteral("Ds");
    m.setCurrentX((m.ScaleWidth() - m.TextWidth(text)) / 2);
    m.setCurrentY((m.ScaleHeight() - m.TextHeight(text)) / 2);
    const forms::FontDesc own = m.Font();
    forms::FontDesc symbol = own;
    symbol.Name = QStringLiteral("Symbol");
    m.canvas().setFont(symbol);
    // A capital D in the Symbol font appears as the Greek delta. The semicolon ending keeps the
    // print position on the line, so the s follows directly.
    m.Print(QStringLiteral("D"), gdi::PrintEnd::Semicolon);
    m.canvas().setFont(own);
    m.Print(QStringLiteral("s"));
}

// Sets up the trial velocity with units, steps and limits, then starts it at the instrument's
// present value and binds it to the controls.
void frmDeltaS::InitVelocity()
{
    if (!m_dravik)
        return;
    const bool inches = context().UnitFactor > 1;
    m_usVel = com::make<PRProperty>();
    QObject::connect(m_usVel.get(), &PRProperty::ValueChanged, this, &frmDeltaS::m_usVel_ValueChanged);
    PRProperty& v = *m_usVel;
    v.setUnits(inches ? QStringLiteral("in/ms") : QStringLiteral("m/s"));
    v.setDecimals(inches ? 1 : 0);
    const lang::Handle library = context().LanguageLibrary;
    if (library != 0) {
        v.setCaption(LoadLangString(library, 130));
        Command2->setCaption(LoadLangString(library, 127));
    } else {
        v.setCaption(QStringLiteral("US &Velocity"));
    }
    v.setEnabled(vb::True);
    v.SetSteps(inches ? vb::Array<float>::of({0.1f, 0.2f, 0.5f, 1, 2, 5, 10, 25, 50})
                      : vb::Array<float>::of({1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}));
    v.setIsNumeric(vb::True);
    // The limits are given in m/s and divided by the unit factor: with a factor of 25.4 they
    // become about 39.4 and 354.3 in/ms.
    v.setMinValue(1000 / context().UnitFactor);
    v.setMaxValue(9000 / context().UnitFactor);
    // Value and step index follow the limits and the step list, so they are set against the final
    // ones.
    v.setValue(m_dravik->USVelocity().Value());
    v.setStepIndex(m_dravik->USVelocity().StepIndex());
    vb::Array<int16_t> pages = vb::Array<int16_t>::of({0});
    v.SetMenus(pages);
    v.bindParamControl(IParamControl1);
    v.bindCaptionLabel(Label1);
    v.bindValueDisplay(Picture1);
    v.setMenuNo(0);
}

// An empty value is stored as well, so it replaces the last reading instead of leaving it on
// display.
void frmDeltaS::NewRealValue(std::optional<float> NewValue)
{
    m_lastDeltaS = NewValue;
    recalculate();
}

void frmDeltaS::m_usVel_ValueChanged() { recalculate(); }

void frmDeltaS::recalculate()
{
    if (!m_dravik || !m_usVel)
        return;
    // The namespace is spelled out because the member deltaSText hides the free function of that
    // name. The instrument's velocity is read afresh on each call, as the reading was taken with
    // it.
    m_deltaSText = dravik36::deltaSText(m_lastDeltaS, m_usVel->Value(), m_dravik->USVelocity().Value(), m_decimals,
                                        context().UnitText);
    MeasureCaption->Refresh();
}

// Stepping is left to the property bound in InitVelocity; these three slots only return the focus
// to the value.
void frmDeltaS::IParamControl1_ValueUp() { focusQuietly(*Picture1); }
void frmDeltaS::IParamControl1_ValueDown() { focusQuietly(*Picture1); }
void frmDeltaS::IParamControl1_StepChange() { focusQuietly(*Picture1); }

void frmDeltaS::Command2_Click()
{
    if (!printerInstalled() || !m_dravik || !m_usVel)
        return;
    // The text and velocity must be stored before PrintResults, so that the report finds the
    // present ones.
    deltaSPrint().DeltaSPrintText = m_deltaSText;
    deltaSPrint().DeltaSPrintVelocity = m_usVel->Value();
    m_dravik->PrintResults();
}

// The panel is enabled before its pointer is cleared, and Unload comes last. With m_usVel and
// m_dravik gone, a late reading passes through recalculate without effect.
void frmDeltaS::Command1_Click()
{
    m_usVel = {};
    PanelState& shared = panelState();
    if (forms::Form* panel = shared.DeltaSOwner)
        panel->setEnabled(true);
    shared.DeltaSOwner = nullptr;
    shared.DeltaSDravik = nullptr;
    m_dravik = nullptr;
    shared.DeltaSOpen = false;
    Unload();
}

} // namespace dravik36

#include "moc_frmdeltas.cpp"
