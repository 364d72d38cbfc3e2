/*
 * Measures two echoes of known distance and turns them into a probe delay and a velocity for the
 * instrument. SetStep moves through three states: in steps 0 and 1 a timer fills the time row for
 * gate A and then gate B, and in step 2 the timer stops and the calculation can start.
 * Command1_Click passes both distance and time pairs to calcAutoCal and shows the outcome in a
 * modal second dialog, which writes it to the instrument or drops it. The gain row acts on the
 * live instrument meanwhile, and unloading puts the old gain back. AttachDravik has to come before
 * IniFrmControl, which uses the instrument without a null check.
 */
#include "panels/frmautocal.h"

#include "context.h"
#include "panels/frmcalc.h"
#include "panels/frmshared.h"
#include "panels/korin34pr_state.h"
#include "prmodule.h"
#include "prproperty.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/timer.h>
#include <vb/numtext.h>

#include <cmath>

namespace dravik36 {

namespace {

// Indices shared by Label, Picture, IParamControl and m_rows; they are also the order of the rows
// on screen, so changing one means changing the layout table in SetStep as well.
enum Row { kGain = 0, kSa = 1, kTa = 2, kSb = 3, kTb = 4 };

forms::FontDesc buttonFont() { return gdi::makeFont(QStringLiteral("MS Sans Serif"), 8.25f, true); }

// The Autocal/Apply and Cancel buttons: their texts, bold unless the language is German.
void languageButtons(DialogInstrument& dravik, forms::CommandButton& action, int actionText,
                     const QString& actionDefault, forms::CommandButton& cancel)
{
    if (!dravik.Multilanguage()) {
        action.setCaption(actionDefault);
        cancel.setCaption(QStringLiteral("&Cancel"));
        return;
    }
    const lang::Handle library = context().LanguageLibrary;
    // The loaded language is recognised by its own string 100, not by a setting.
    const bool bold = LoadLangString(library, 100) != QStringLiteral("Deutsch");
    for (forms::CommandButton* b : {&action, &cancel})
        b->setFontBold(bold);
    action.setCaption(LoadLangString(library, actionText));
    cancel.setCaption(LoadLangString(library, 182));
}

} // namespace

frmAutoCal::frmAutoCal() : m_controlEvents(std::make_unique<com::EventSink>()) {}
// Defined here because the header only forward-declares com::EventSink, and unique_ptr needs the
// complete type to delete it.
frmAutoCal::~frmAutoCal() = default;

void frmAutoCal::design()
{
    dialogFrame(*this, 3195, 3750, false);
    setBackColor(kDialogDarkGrey);
    for (int i = 0; i < 5; ++i) {
        // A row takes 255 for the caption and 330 for the value, 585 of the 630 pitch. The fifth
        // row starts at 2580 and ends at 3165, just above the buttons at 3240.
        const double top = 60 + i * 630;
        const QString n = QString::number(i + 1);
        Label[size_t(i)] = addCaptionLabel(*this, QStringLiteral("Label") + n, 60, top, 1695, 255);
        Picture[size_t(i)] = addValueBox(*this, QStringLiteral("Picture") + n, 60, top + 255, 1695, 330);
        IParamControl[size_t(i)] = addParamControl(*this, QStringLiteral("IParamControl") + n, 1755, top);
    }
    // The two time rows are left out because their values are measured, not entered.
    for (int i : {kGain, kSa, kSb})
        followFocus(*Picture[size_t(i)], *Label[size_t(i)]);

    auto button = [this](const QString& name, double left, const QString& caption) {
        auto* b = add<forms::CommandButton>(name);
        b->Move(left, 3240, 735, 405);
        b->setCaption(caption);
        b->setStyle(1);
        b->setFont(buttonFont());
        return b;
    };
    Command3 = button(QStringLiteral("Command3"), 60, QStringLiteral("&Cancel"));
    Command3->setCancel(true);
    Command4 = button(QStringLiteral("Command4"), 825, QString::fromUtf8("◀"));
    Command1 = button(QStringLiteral("Command1"), 1590, QStringLiteral("A&utocal"));
    Command1->setEnabled(false);
    Command2 = button(QStringLiteral("Command2"), 2355, QString::fromUtf8("▶"));
    QObject::connect(Command3, &forms::Control::Click, this, [this] { Unload(); });
    QObject::connect(Command1, &forms::Control::Click, this, [this] { Command1_Click(); });
    QObject::connect(Command2, &forms::Control::Click, this, [this] { SetStep(int16_t(std::min(m_step + 1, 2))); });
    QObject::connect(Command4, &forms::Control::Click, this, [this] { SetStep(int16_t(std::max(m_step - 1, 0))); });

    Timer1 = add<forms::Timer>(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    // SetStep starts the timer; until then no tick may look for rows that IniFrmControl has yet to
    // make.
    Timer1->setEnabled(false);
    QObject::connect(Timer1, &forms::Timer::Tick, this, [this] { Timer1_Timer(); });

    // Where the focus may rest: the value of the step's own rows, else the gain.
    auto focusTo = [](forms::Control* c) {
        // Queued, so that the focus moves after the running GotFocus handler has returned instead
        // of changing inside it.
        QMetaObject::invokeMethod(c, [c] { c->TrySetFocus(); }, Qt::QueuedConnection);
    };
    // In step 2 the gain is locked, so the focus passes on to the Autocal button. The redirects
    // chain: focus arriving at the first distance in step 2 goes to the gain and from there to the
    // button.
    QObject::connect(Picture[kGain], &forms::Control::GotFocus, this, [this, focusTo] {
        if (m_step == 2)
            focusTo(Command1);
    });
    QObject::connect(Picture[kSa], &forms::Control::GotFocus, this, [this, focusTo] {
        if (m_step != 0)
            focusTo(Picture[kGain]);
    });
    QObject::connect(Picture[kSb], &forms::Control::GotFocus, this, [this, focusTo] {
        if (m_step != 1)
            focusTo(Picture[kGain]);
    });
    for (int i : {kTa, kTb})
        QObject::connect(Picture[size_t(i)], &forms::Control::Click, this,
                         [this] { focusQuietly(*Picture[kGain]); });
    // The time rows have no input of their own, so their captions lead to the gain.
    const int labelTargets[5] = {kGain, kSa, kGain, kSb, kGain};
    for (int i = 0; i < 5; ++i) {
        QObject::connect(Label[size_t(i)], &forms::Control::Click, this,
                         [this, t = labelTargets[i]] { focusQuietly(*Picture[size_t(t)]); });
        // The control's events only move the focus; the bound parameter steps.
        QObject* events = com::qobjectOf(IParamControl[size_t(i)].get());
        const size_t target = i == kSa || i == kSb ? size_t(i) : size_t(kGain);
        for (const char* name : {"ValueUp", "ValueDown", "StepChange"})
            m_controlEvents->connect(events, QString::fromLatin1(name),
                                     [this, target](std::span<const vb::Variant>) { focusQuietly(*Picture[target]); });
    }
}

// Mouse and shared positions are in screen pixels while Move takes twips, hence the factor. The
// vertical shift is relative: with AutoCalY at 300 and the caption now at 280, the form moves down
// by 20 pixels.
void frmAutoCal::Form_Load()
{
    // The first caption sits at the height of the panel's first caption.
    const PanelState& shared = panelState();
    const QPoint label = Label[kGain]->widget()->mapToGlobal(QPoint(0, 0));
    Move(shared.AutoCalX * forms::kTwipsPerPixel,
         Top() + (shared.AutoCalY - label.y()) * forms::kTwipsPerPixel);
}

// Builds one parameter and ties it to the controls of row index, which must already exist. The
// range is 0 to maximum; step index and value are left to the caller, since they differ from row
// to row.
com::Ref<PRProperty> frmAutoCal::makeRow(int index, const QString& caption, const QString& units,
                                         int16_t decimals, const vb::Array<float>& steps, float maximum)
{
    auto p = com::make<PRProperty>();
    p->setUnits(units);
    p->setDecimals(decimals);
    p->setCaption(caption);
    p->setEnabled(vb::True);
    p->SetSteps(steps);
    p->setIsNumeric(vb::True);
    p->setMinValue(0);
    p->setMaxValue(maximum);
    vb::Array<int16_t> pages = vb::Array<int16_t>::of({0});
    p->SetMenus(pages);
    p->bindParamControl(IParamControl[size_t(index)]);
    p->bindCaptionLabel(Label[size_t(index)]);
    p->bindValueDisplay(Picture[size_t(index)]);
    p->setMenuNo(0);
    return p;
}

void frmAutoCal::IniFrmControl()
{
    // Loading comes first because the buttons and row controls used below are created by design.
    Load();
    subscribeHotKeys(*this);
    languageButtons(*m_dravik, *Command1, 317, QStringLiteral("A&utocal"), *Command3);
    // Timer1_Timer adds this delay to the times it reads, so it is taken once and stays the same
    // for both echoes.
    m_probeDelayAtOpen = m_dravik->ProbeDelay().Value();

    const bool inches = context().UnitFactor > 1;
    // The 7500 mm limit in the current unit; a factor of 25.4 would make it about 295 inches.
    const float limit = 7500 / context().UnitFactor;
    const QString unit = context().UnitText;
    const vb::Array<float> distanceSteps =
        inches ? vb::Array<float>::of({0.001f, 0.002f, 0.005f, 0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1, 2, 5})
               : vb::Array<float>::of({0.1f, 0.2f, 0.5f, 1, 2, 5, 10, 20, 50, 100});
    const int16_t distanceDecimals = inches ? 3 : 1;
    auto text = [this](int id, const char* otherwise) {
        return m_dravik->Multilanguage() ? LoadLangString(context().LanguageLibrary, id)
                                         : QString::fromLatin1(otherwise);
    };

    m_rows[kGain] = makeRow(kGain, text(128, "&Gain"), QStringLiteral("dB"), 1,
                            vb::Array<float>::of({0.5f, 1, 2, 6, 20}), 120);
    // Connected after makeRow, so that setting up the range cannot write to the instrument's gain.
    // The slot may run during the calls below, but the value written there is the instrument's
    // own.
    QObject::connect(m_rows[kGain].get(), &PRProperty::ValueChanged, this, &frmAutoCal::m_gain_ValueChanged);
    m_rows[kGain]->setStepIndex(m_dravik->Gain().StepIndex());
    m_gainAtOpen = m_dravik->Gain().Value();
    m_rows[kGain]->setValue(m_gainAtOpen);

    m_rows[kSa] = makeRow(kSa, text(318, "MTD-s(&A)"), unit, distanceDecimals, distanceSteps, limit);
    m_rows[kSa]->setStepIndex(4);
    m_rows[kSa]->setValue(m_dravik->AStart().Value());
    m_rows[kSb] = makeRow(kSb, text(319, "MTD-s(&B)"), unit, distanceDecimals, distanceSteps, limit);
    m_rows[kSb]->setStepIndex(4);
    m_rows[kSb]->setValue(m_dravik->BStart().Value());
    for (int i : {kTa, kTb}) {
        // The single step of 0 leaves nothing to step by hand; Timer1_Timer supplies the value.
        m_rows[size_t(i)] = makeRow(i, i == kTa ? QStringLiteral("T(A)") : QStringLiteral("T(B)"),
                                    QString::fromUtf8("µs"), 2, vb::Array<float>::of({0}), limit);
        m_rows[size_t(i)]->setDisabledWarning(vb::False);
        m_rows[size_t(i)]->setValue(0);
    }
    // Applied last, when the rows exist, because SetStep also sets their enabled state.
    SetStep(m_step);
}

// Takes the state of rows, controls, buttons and timer from one table line per step, so a change
// to a step belongs in the table. A step outside 0 to 2 is ignored and leaves the present one in
// force. Measured times are not cleared: going from step 0 to step 1 keeps T(A), and going back
// lets the timer overwrite it.
void frmAutoCal::SetStep(int16_t step)
{
    struct Layout {
        bool gain, sa, sb;
        std::array<bool, 5> controls;
        bool autocal, next, previous, timer;
    };
    static constexpr Layout kSteps[3] = {
        {true, true, false, {true, true, false, false, false}, false, true, false, true},
        {true, false, true, {true, false, false, true, false}, false, true, true, true},
        {false, false, true, {false, false, false, false, false}, true, false, true, false},
    };
    if (step < 0 || step > 2)
        return;
    m_step = step;
    const Layout& l = kSteps[step];
    // The rows are made together and released together, so the gain row stands for the others.
    if (m_rows[kGain]) {
        m_rows[kGain]->setEnabled(vb::Bool(l.gain));
        m_rows[kSa]->setEnabled(vb::Bool(l.sa));
        m_rows[kSb]->setEnabled(vb::Bool(l.sb));
    }
    for (size_t i = 0; i < 5; ++i)
        IParamControl[i]->setEnabled(vb::Bool(l.controls[i]));
    Command1->setEnabled(l.autocal);
    Command2->setEnabled(l.next);
    Command4->setEnabled(l.previous);
    Timer1->setEnabled(l.timer);
}

// Passes the gain on at once, so the operator sees the echo change while calibrating. The guards
// cover the time after unloading has let go of the instrument.
void frmAutoCal::m_gain_ValueChanged()
{
    if (m_dravik && m_rows[kGain])
        m_dravik->Gain().setValue(m_rows[kGain]->Value());
}

// Reads gate A in step 0 and gate B in step 1. The time is stored only when the echo height
// exceeds the threshold, so a lost echo leaves the last good time standing. With a delay of 5 µs
// at opening, a reading of 17 µs is stored as 22 µs, the total time from which calcAutoCal works
// out a new delay.
void frmAutoCal::Timer1_Timer()
{
    if (!m_dravik || m_step > 1)
        return;
    const bool first = m_step == 0;
    float height = 0;
    if (m_dravik->GetMeasurement(first ? 6 : 12, height) != 0)
        return;
    const float threshold = (first ? m_dravik->AThreshold() : m_dravik->BThreshold()).Value();
    // A threshold can be negative, so its magnitude counts: at -40 a height of 55 passes. The
    // negated comparison also turns away a height that is not a number.
    if (!(height > std::fabs(threshold)))
        return;
    float time = 0;
    if (m_dravik->GetMeasurement(first ? 1 : 7, time) != 0)
        return;
    m_rows[first ? kTa : kTb]->setValue(time + m_probeDelayAtOpen);
}

void frmAutoCal::Command1_Click()
{
    const PRProperty& pd = m_dravik->ProbeDelay();
    const PRProperty& v = m_dravik->USVelocity();
    const auto r = calcAutoCal(m_rows[kSa]->Value(), m_rows[kSb]->Value(), m_rows[kTa]->Value(),
                               m_rows[kTb]->Value(), context().UnitFactor,
                               {pd.MinValue(), pd.MaxValue(), v.MinValue(), v.MaxValue()});
    if (!r) {
        forms::MsgBox(QStringLiteral("Wrong Values!\r\nPlease repeat with proper signals"), forms::vbExclamation,
                      QStringLiteral("Sorvik 2005"));
        // Back to the first echo; the rows keep their distances and times until they are changed
        // or measured again.
        SetStep(0);
        return;
    }
    Hide();
    // Held by this form, so the result dialog outlives its modal Show. Instrument and both results
    // are set before IniFrmControl, which draws them.
    m_result = std::make_unique<frmAutoCal2>(*this);
    m_result->Load();
    m_result->AttachDravik(m_dravik);
    m_result->ProbeDelay = r->probeDelay;
    m_result->USVel = r->velocity;
    m_result->IniFrmControl();
    m_result->Show(forms::vbModal);
}

// The order matters: the gain is restored while the instrument is still attached, and the pointer
// is cleared before the rows go, so a late change signal cannot overwrite the restored gain.
void frmAutoCal::Form_QueryUnload(int&, int)
{
    dropHotKeys(*this);
    Timer1->setEnabled(false);
    if (m_dravik)
        m_dravik->Gain().setValue(m_gainAtOpen);
    m_dravik = nullptr;
    for (auto& r : m_rows)
        r = {};
}

// Keys 1, 2 and 4 are the row numbers of the gain and the two distances. The first press moves the
// focus to the row, a further press changes its step size. A row whose control SetStep has
// disabled ignores its key, such as key 4 in step 0.
void frmAutoCal::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    if (panelState().HotKeysBlocked)
        return;
    int row = -1;
    switch (KeyIndex) {
    case 1: row = kGain; break;
    case 2: row = kSa; break;
    case 4: row = kSb; break;
    default: return;
    }
    try {
        if (!IParamControl[size_t(row)]->Enabled())
            return;
        if (Picture[size_t(row)]->hasFocus())
            IParamControl[size_t(row)]->ChangeStep();
        else
            focusQuietly(*Picture[size_t(row)]);
    } catch (const com::Error&) {
    }
}

// ---- the result ------------------------------------------------------------

void frmAutoCal2::design()
{
    dialogFrame(*this, 3195, 2160, false);
    setBackColor(kDialogDarkGrey);
    double top = 60;
    // Even boxes are captions, odd ones values. The tops come out at 60, 345, 720 and 1005, and
    // the last box ends at 1380, above the buttons at 1440.
    for (size_t i = 0; i < 4; ++i) {
        const bool caption = i % 2 == 0;
        auto* p = add<forms::PictureBox>(QStringLiteral("Picture%1").arg(i + 1));
        p->Move(60, top, 3075, caption ? 285 : 375);
        top += caption ? 285 : 375;
        forms::FontDesc f = buttonFont();
        f.Size = caption ? 8.25f : 12;
        p->setFont(f);
        p->setBackColor(caption ? kDialogDarkRed : kDialogBlack);
        p->setForeColor(caption ? kDialogSilver : kDialogYellow);
        p->setScaleMode(forms::vbPixels);
        p->setEnabled(false);
        QObject::connect(p, &forms::PictureBox::Paint, this, [this] { redraw(); });
        Picture[i] = p;
    }
    Command2 = add<forms::CommandButton>(QStringLiteral("Command2"));
    Command2->Move(60, 1440, 1455, 615);
    Command2->setCaption(QStringLiteral("&Apply"));
    Command2->setDefault(true);
    Command1 = add<forms::CommandButton>(QStringLiteral("Command1"));
    Command1->Move(1620, 1440, 1455, 615);
    Command1->setCaption(QStringLiteral("&Cancel"));
    Command1->setCancel(true);
    QObject::connect(Command2, &forms::Control::Click, this, [this] { close(true); });
    QObject::connect(Command1, &forms::Control::Click, this, [this] { close(false); });
}

void frmAutoCal2::IniFrmControl()
{
    Load();
    if (m_dravik)
        languageButtons(*m_dravik, *Command2, 320, QStringLiteral("&Apply"), *Command1);
    redraw();
}

void frmAutoCal2::Form_Activate() { redraw(); }

void frmAutoCal2::Form_Resize()
{
    Move((forms::Screen.Width() - Width()) / 2, (forms::Screen.Height() - Height()) / 2);
}

void frmAutoCal2::redraw()
{
    // Paint and Activate can arrive before the instrument is attached or after close has detached
    // it.
    if (!isLoaded() || !m_dravik)
        return;
    const bool inches = context().UnitFactor > 1;
    const QString texts[4] = {
        m_dravik->Multilanguage() ? LoadLangString(context().LanguageLibrary, 316) : QStringLiteral("Probe Delay"),
        vb::CStr(ProbeDelay) + QString::fromUtf8(" µs"),
        QStringLiteral("US Velocity"),
        vb::CStr(USVel) + (inches ? QStringLiteral(" in/ms") : QStringLiteral(" m/s")),
    };
    for (size_t i = 0; i < 4; ++i)
        printCentred(*Picture[i], texts[i]);
}

void frmAutoCal2::close(bool apply)
{
    if (apply && m_dravik) {
        // The velocity first: the probe delay is read in its terms.
        m_dravik->USVelocity().setValue(USVel);
        m_dravik->ProbeDelay().setValue(ProbeDelay);
    }
    // Detached first, so that repaints during unloading draw nothing. The calibration form then
    // restores its gain; it keeps m_result, so this dialog can still unload itself afterwards.
    m_dravik = nullptr;
    m_calibration.Unload();
    Unload();
}

} // namespace dravik36

#include "moc_frmautocal.cpp"
