/*
 * Hosts one A-scan control in a small fixed window and reports to its owner through signals.
 * AttachDravik supplies the instrument and loads the window; until then the zoom key and the
 * read-out do nothing. Timer2 polls whether the window is active and starts or stops Timer1, whose
 * tick emits DeactivateMe. A zoom swaps the instrument's single measurement selection between a
 * normal and a zoom value, halts those two timers and runs Timer3, which refreshes the read-out
 * until the zoom ends. The adapter at the end owns instrument and form together and registers
 * itself as the maker of A-scan windows.
 */
#include "panels/smallkorin34pr.h"

#include "context.h"
#include "panels/frmcalc.h"
#include "panels/korin34pr_state.h"
#include "prproperty.h"

#include <com/dispatch.h>
#include <com/error.h>
#include <com/events.h>
#include <forms/site.h>
#include <forms/timer.h>
#include <vb/rounding.h>

#include <QWidget>

namespace dravik36 {

namespace {

SmallKorin34PR::ActiveWindowQuery& activeWindowQuery()
{
    static SmallKorin34PR::ActiveWindowQuery query = [](forms::Form& f) {
        return f.isLoaded() && f.window()->isActiveWindow();
    };
    return query;
}

} // namespace

SmallKorin34PR::SmallKorin34PR() = default;
SmallKorin34PR::~SmallKorin34PR() = default;

// Hands back the previous query so that a caller can restore it. An empty function puts the
// default test back, so Timer2_Timer never calls an empty std::function, which would throw.
SmallKorin34PR::ActiveWindowQuery SmallKorin34PR::setActiveWindowQuery(ActiveWindowQuery query)
{
    ActiveWindowQuery previous = activeWindowQuery();
    activeWindowQuery() = query ? std::move(query) : [](forms::Form& f) {
        return f.isLoaded() && f.window()->isActiveWindow();
    };
    return previous;
}

void SmallKorin34PR::design()
{
    setCaption(QStringLiteral("A-Scan"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMoveable(false);
    setShowInTaskbar(false);
    Move(Left(), Top(), 3000, 2415);
    // Only a window that may zoom is enabled (by the board driver).
    setEnabled(false);

    m_pirel35 = forms::placeControl<_DPirel35>(*this, QString::fromLatin1(pirel35::kProgId), QStringLiteral("Pirel35"));
    if (auto placed = m_pirel35.as<forms::IPlacedControl>(); placed && placed->Window())
        placed->Window()->Move(0, 0, 3000, 2400);
    com::connectEvents(com::qobjectOf(m_pirel35.get()), this, u"Pirel35");

    Timer1 = add<forms::Timer>(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer1->setEnabled(false);
    QObject::connect(Timer1, &forms::Timer::Tick, this, [this] { Timer1_Timer(); });
    Timer2 = add<forms::Timer>(QStringLiteral("Timer2"));
    Timer2->setInterval(500);
    // Timer2 is the one timer not switched off here, because it does the polling. Its 500 ms come
    // on top of Timer1's 3000 ms, so DeactivateMe follows about 3 to 3.5 s after activation.
    QObject::connect(Timer2, &forms::Timer::Tick, this, [this] { Timer2_Timer(); });
    Timer3 = add<forms::Timer>(QStringLiteral("Timer3"));
    Timer3->setInterval(50);
    Timer3->setEnabled(false);
    QObject::connect(Timer3, &forms::Timer::Tick, this, [this] { Timer3_Timer(); });
}

void SmallKorin34PR::Form_Load()
{
    // The board driver attaches the instrument before the window loads.
    if (m_dravik)
        m_pirel35->setColorScheme(m_dravik->AScanColorScheme());
}

void SmallKorin34PR::AttachDravik(DialogInstrument* newDravik)
{
    // Stored before Load(), because Form_Load reads the colour scheme through this pointer. The
    // form does not own the instrument, which must outlive its use here.
    m_dravik = newDravik;
    Load();
    if (!m_dravik)
        return;
    m_normalSelection = m_zoomSelection = m_dravik->MeasValue().Value();
    m_pirel35->setZoomMeasure(int16_t(m_normalSelection));
}

void SmallKorin34PR::Form_QueryUnload(int&, int)
{
    if (m_dravik)
        m_dravik->setAScan({});
    // With the pointer cleared, the zoom and read-out handlers skip the control, whose reference
    // goes on the next line.
    m_dravik = nullptr;
    m_pirel35 = {};
}

void SmallKorin34PR::Timer2_Timer()
{
    if (activeWindowQuery()(*this)) {
        if (m_active)
            return;
        // Timer1 is started only on the change from inactive to active. Without this flag the next
        // poll would start it again after it had fired, and DeactivateMe would repeat.
        m_active = true;
        Timer1->setEnabled(true);
    } else {
        m_active = false;
        Timer1->setEnabled(false);
    }
}

void SmallKorin34PR::Timer1_Timer()
{
    Timer1->setEnabled(false);
    emit DeactivateMe();
}

void SmallKorin34PR::Pirel35_BeforeZoom()
{
    if (!m_dravik)
        return;
    // The instrument has one selection, so the zoom's own is loaded into it here and
    // Pirel35_AfterZoom puts the normal one back. With normal 2 and zoom 5, the instrument holds 5
    // while zoomed.
    m_dravik->MeasValue().setValue(m_zoomSelection);
    m_pirel35->setZoomMeasure(int16_t(m_zoomSelection));
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    Timer3->setEnabled(true);
    emit ZoomIn();
}

void SmallKorin34PR::Pirel35_AfterZoom()
{
    Timer3->setEnabled(false);
    if (m_dravik) {
        // Read before the normal selection overwrites it; this keeps what the zoom keys chose for
        // the next zoom.
        m_zoomSelection = m_dravik->MeasValue().Value();
        m_dravik->MeasValue().setValue(m_normalSelection);
    }
    emit ZoomOut();
    Timer2->setEnabled(true);
}

void SmallKorin34PR::Pirel35_ZoomKey(int16_t KeyIndex)
{
    if (!m_dravik || (KeyIndex != 3 && KeyIndex != 4))
        return;
    if (KeyIndex == 3)
        m_dravik->MeasValue().StepUp();
    else
        m_dravik->MeasValue().StepDown();
    // Read back after the step, since the parameter decides where a step lands.
    m_pirel35->setZoomMeasure(int16_t(m_dravik->MeasValue().Value()));
}

void SmallKorin34PR::Timer3_Timer()
{
    if (!m_dravik)
        return;
    const int s = int(m_dravik->MeasValue().Value());
    float result = 0;
    int32_t flag = 0;
    try {
        if (s == 0) {
            m_pirel35->GetMeasurement(0, result, flag);
            return;
        }
        const int16_t d = lengthDecimals(context().UnitFactor, m_dravik->Range().Value());
        m_pirel35->GetMeasurement(int16_t(s), result, flag);
        PanelState& shared = panelState();
        // The rounded value goes both to the Δs dialog, if open, and to the read-out below. Flag 1
        // empties the dialog's value; any other flag leaves it as it was.
        if (s == 14 && flag == 0) {
            result = vb::Round(result, d);
            if (shared.DeltaSOpen)
                panelDialogs().deltaSValue(result);
        } else if (s == 14 && flag == 1 && shared.DeltaSOpen) {
            panelDialogs().deltaSValue(std::nullopt);
        }
        if (auto text = zoomReadoutText(s, result, flag, d, context().UnitText))
            ShowZoomValue(*text);
    } catch (const com::Error&) {
        // A control that cannot measure leaves the read-out as it is.
    }
}

void SmallKorin34PR::ShowZoomValue(const QString& text) { m_pirel35->setZoomValue(text); }

} // namespace dravik36

// ---- the window as the board driver makes it -------------------------------

#include "windows.h"

#include <forms/activex.h>

namespace dravik36 {

namespace {

class SmallAScanWindow : public AScanWindow {
public:
    forms::Form& form() override { return m_form; }
    void AttachDravik(Dravik* driver) override
    {
        // A null driver gives a null instrument, which the form accepts as detached.
        m_instrument = driver ? dialogInstrument(*driver) : nullptr;
        m_form.AttachDravik(m_instrument.get());
    }
    _DPirel35* Pirel35() override
    {
        // Loads the form first so that the control has been placed. The returned pointer is not
        // owning; the form's own reference keeps the control alive.
        m_form.Load();
        return m_form.Pirel35().get();
    }
    forms::Control* Pirel35Window() override
    {
        _DPirel35* control = Pirel35();
        auto placed = control ? com::Ref<_DPirel35>(control).as<forms::IPlacedControl>() : nullptr;
        return placed ? placed->Window() : nullptr;
    }

private:
    // Declared before the form, so it is destroyed after it and the form's raw pointer stays valid
    // through the form's destruction.
    std::unique_ptr<DialogInstrument> m_instrument;
    SmallKorin34PR m_form;
};

const WindowRegistration kSmallPanelRegistration{[](Windows& w) {
    w.makeAScanWindow = [] { return std::unique_ptr<AScanWindow>(std::make_unique<SmallAScanWindow>()); };
}};

} // namespace

} // namespace dravik36

#include "moc_smallkorin34pr.cpp"
