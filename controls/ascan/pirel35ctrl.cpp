/*
 * Holds the settings of an A-scan display control, places it on a form and repaints it while a
 * recording thread may be running. A typical setter takes the trace lock if that thread runs,
 * stores the value, passes it on to the gates, curve profile or timebase, marks the control
 * modified and redraws. The window and the thread share the frames, the traces and the gates, so
 * access goes through lockIfLive. Defaults come from DoPropExchange, first with no data in the
 * constructor and again from a form's saved properties in Place. Place then runs OnCreate, which
 * must build the surfaces before colours can be applied; OnDestroy stops the thread before the
 * window pointer is dropped.
 */
#include "pirel35ctrl.h"

#include "freezeindicator.h"
#include "pirel35window.h"
#include "rounding.h"

#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/timer.h>
#include <ports/bus.h>
#include <ports/digitizer_map.h>
#include <registry/key.h>

#include <QPainter>
#include <tuple>
#include <QWidget>
#include <cmath>

namespace pirel35 {

namespace {

// CalibrateZero writes this value and OnCreate reads it back, so the zero correction belongs to
// the machine and not to one form.
const QString kCorrectionKey = QStringLiteral("Software\\Pirel05");
const QString kCorrectionValue = QStringLiteral("CorVal");

// The four colour schemes: background, trace, colour C, colour D.
constexpr uint8_t kSchemes[4][4][3] = {
    {{0, 0, 0}, {0, 255, 0}, {64, 64, 255}, {255, 255, 255}},
    {{128, 128, 128}, {255, 255, 0}, {255, 0, 255}, {255, 255, 255}},
    {{0, 0, 176}, {255, 255, 0}, {255, 128, 0}, {255, 255, 255}},
    {{255, 255, 255}, {0, 0, 0}, {0, 0, 255}, {0, 0, 0}},
};

// A table entry is four bytes in the order blue, green, red, zero. Entry 3 with red 128, green
// 128, blue 255 fills bytes 12 to 15 with 255, 128, 128, 0.
void setEntry(std::array<uint8_t, gdi::IndexedImage::kTableBytes>& table, int i, uint8_t r, uint8_t g, uint8_t b)
{
    table[size_t(i) * 4] = b;
    table[size_t(i) * 4 + 1] = g;
    table[size_t(i) * 4 + 2] = r;
    table[size_t(i) * 4 + 3] = 0;
}

} // namespace

const com::ClassEntry& classEntry()
{
    // Built on the first call and then kept, so callers may hold on to the returned reference.
    static const com::ClassEntry entry{
        kClsid, kProgId, "PIREL35.Pirel35Ctrl", com::Threading::Apartment, kTypeName,
        &com::creator<CPirel35Ctrl>,
        // Recompose on resize, cannot link inside, inside-out, activate when visible, set client site first.
        {true, 0x20191, 1}};
    return entry;
}

const com::TypeLibInfo& typeLib()
{
    static const com::TypeLibInfo info{kLibId, "Pirel35Lib", kLibMajor, kLibMinor};
    return info;
}

// The object is usable before it has a window: it takes the property defaults here, while the
// surfaces wait for OnCreate.
CPirel35Ctrl::CPirel35Ctrl()
{
    // Late-bound callers (scripts) hand curve points and spectrum marks as
    // arrays of numbers, field after field.
    static const bool declared = [] {
        // The initializer of a function static runs once per process, so the records are declared
        // a single time however many controls are made. The field order here is the order in which
        // scripts must supply the numbers.
        com::declareRecord<DACPoint>({com::recordField(&DACPoint::DACTime), com::recordField(&DACPoint::Y),
                                      com::recordField(&DACPoint::unused), com::recordField(&DACPoint::Gain)});
        com::declareRecord<FFTMark, 3>(
            {com::recordField(&FFTMark::Freq), com::recordField(&FFTMark::x), com::recordField(&FFTMark::y)});
        com::declareRecord<EchoResult, 8>({com::recordField(&EchoResult::Time), com::recordField(&EchoResult::Amplitude)});
        return true;
    }();
    (void)declared;
    ResetState();
    // Before the first curve: a profile at full screen height and no DAC gain.
    for (auto& c : m_curve)
        c.fill(511);
    m_dacGain.fill(1.0f);
}

// The thread works on members of this object, so it has to end before they are destroyed.
// OnDestroy may have stopped it already, so StopOperation must cope with a second call.
CPirel35Ctrl::~CPirel35Ctrl() { StopOperation(); }

// --- framework ---------------------------------------------------------------

bool CPirel35Ctrl::AmbientUserMode() const { return m_window ? m_window->AmbientUserMode() : true; }

// The framework's refusals, as the errors of a component.
[[noreturn]] void CPirel35Ctrl::getNotSupported()
{
    // The guard turns the framework's exception into a component error. The abort after it keeps
    // the promise of noreturn should the call ever come back.
    com::guard([] { Pirel35Window::GetNotSupported(); });
    std::abort();
}

[[noreturn]] void CPirel35Ctrl::setNotSupported()
{
    com::guard([] { Pirel35Window::SetNotSupported(); });
    std::abort();
}

// Gate for properties that can be read only while the host runs. In design mode it throws instead
// of returning; without a window AmbientUserMode counts as run time, so the read goes through.
void CPirel35Ctrl::requireRunTimeGet() const
{
    if (!AmbientUserMode())
        getNotSupported();
}

void CPirel35Ctrl::requireRunTimeSet() const
{
    if (!AmbientUserMode())
        setNotSupported();
}

// Returns an empty lock when no thread runs. Setters call redraw while they hold the lock, and
// redraw takes it again, so m_traceLock must allow re-entry by the same thread.
CPirel35Ctrl::Lock CPirel35Ctrl::lockIfLive(bool) const
{
    // The window thread takes the lock whenever the thread runs: with peak
    // hold the thread keeps drawing even while the display is frozen.
    return isRunning() ? Lock(m_traceLock) : Lock();
}

void CPirel35Ctrl::ResetState()
{
    // Loading from nothing gives each property its default, so the list in DoPropExchange is the
    // one place where defaults are kept.
    forms::PropExchange px = forms::PropExchange::loading(nullptr);
    DoPropExchange(px);
}

// One list serves both loading and saving, which keeps names and types in step. The steps after
// the isLoading test rebuild derived values and are skipped when saving.
void CPirel35Ctrl::DoPropExchange(forms::PropExchange& px)
{
    px.setVersion(kLibMajor, kLibMinor);
    auto ex = [&](const char* name, auto& member, auto def) { px.exchange(name, member, def); };
    ex("USVelocity", m_usVelocity, 3255.0f);
    ex("Range", m_range, 100.0f);
    ex("DisplayDelay", m_displayDelay, 0.0f);
    ex("ProbeDelay", m_probeDelay, 0.0f);
    ex("TTMode", m_ttMode, false);
    ex("DisplayMode", m_displayMode, 0);
    ex("GateAStart", m_gateAStart, 30.0f);
    ex("GateAWidth", m_gateAWidth, 40.0f);
    ex("GateAThreshold", m_gateAThreshold, 30);
    ex("GateAVisible", m_gateAVisible, false);
    ex("GateBStart", m_gateBStart, 60.0f);
    ex("GateBWidth", m_gateBWidth, 20.0f);
    ex("GateBThreshold", m_gateBThreshold, 40);
    ex("GateBVisible", m_gateBVisible, false);
    ex("PRF", m_prf, 500);
    ex("SmallScreen", m_smallScreen, false);
    ex("MeasMode", m_measMode, 0);
    ex("ProbeAngle", m_probeAngle, 0);
    ex("DACMode", m_dacMode, 0);
    ex("CurveMode", m_curveMode, 0);
    ex("HighestFFT", m_highestFFT, 10.0f);
    ex("HighFFT", m_highFFT, 10.0f);
    ex("LowFFT", m_lowFFT, 10.0f);
    ex("Reject", m_reject, 0);
    ex("Averaging", m_averaging, 1);
    ex("Diameter", m_diameter, -1.0f);
    ex("Thickness", m_thickness, -1.0f);
    // Later versions added a property each; older data gets its default.
    if (px.versionAtLeast(1, 2))
        ex("GainString", m_gainString, QStringLiteral("Gain"));
    else
        m_gainString = QStringLiteral("Gain");
    if (px.versionAtLeast(1, 1))
        ex("OfficeMode", m_officeMode, false);
    else
        m_officeMode = false;
    if (px.versionAtLeast(1, 3))
        ex("ColorScheme", m_colorScheme, 0);
    else
        m_colorScheme = 0;
    if (!px.isLoading())
        return;
    m_rejectLevel = 0; // the loaded Reject acts once it is next changed
    // Degrees to radians with pi as 3.14 and 1/180 as a float: 45 degrees gives 0.785.
    // setProbeAngle repeats the same formula, and both must agree or a loaded angle would differ
    // from one set later.
    m_angleRad = float(m_probeAngle) * 3.14f * 0.0055555557f;
    m_angleCos = std::cos(m_angleRad);
    m_angleSin = std::sin(m_angleRad);
    for (auto [gate, start, width, threshold, visible] :
         {std::tuple{&m_gateA, m_gateAStart, m_gateAWidth, m_gateAThreshold, m_gateAVisible},
          std::tuple{&m_gateB, m_gateBStart, m_gateBWidth, m_gateBThreshold, m_gateBVisible}}) {
        // The gate takes its settings one after the other, so updates are held back until the set
        // is complete. Velocity, range and delays go in before the gate position that is to be
        // read against them.
        gate->SuspendUpdates(true);
        gate->SetVelocity(m_usVelocity);
        gate->SetRange(m_range);
        gate->SetDisplayDelay(m_displayDelay);
        gate->SetProbeDelay(m_probeDelay);
        gate->SetThroughTransmission(m_ttMode);
        // Display mode 3 is the RF display, and the gates must know of it, as setDisplayMode also
        // tells them.
        gate->SetRfMode(m_displayMode == 3);
        gate->SetGate(start, width, threshold);
        gate->SetVisible(visible);
        gate->SuspendUpdates(false);
    }
}

forms::Control* CPirel35Ctrl::Place(forms::Form& form, const QString& name, forms::Control* container)
{
    // An object gets one window. OnDestroy clears m_window but leaves m_created set, so the second
    // test also refuses an object whose window has gone.
    if (m_window || m_created)
        throw com::Error(5);
    auto* w = form.add<Pirel35Window>(name, container);
    // A control placed again takes what its form saved of it; a new one
    // keeps the defaults it was made with.
    if (const forms::PropertyBag* saved = form.savedProperties(forms::propertyKey(*w))) {
        forms::PropExchange px = forms::PropExchange::loading(saved);
        DoPropExchange(px);
    }
    // OnCreate needs m_window as the parent of the indicator and for AmbientUserMode, so the
    // pointer is set and the window attached first. If creation fails the pointer is taken back
    // before the error is thrown.
    m_window = w;
    w->attach(this);
    if (OnCreate() != 0) {
        m_window = nullptr;
        throw com::Error(5);
    }
    return w;
}

forms::Control* CPirel35Ctrl::Window() const { return m_window.data(); }

CFreezeIndicator* CPirel35Ctrl::indicator() const { return m_indicator.data(); }

// Brings the run-time state to its start values, looks for the board, builds the surfaces and
// draws the first picture. Returns 0 on success and -1 without a window. Settings made before
// placing stay if they are among the exchanged properties; values such as the units, the texts and
// the dB value start afresh here.
int CPirel35Ctrl::OnCreate()
{
    if (!m_window)
        return -1;
    m_smallZoomAllowed = m_noZoomGain = m_tofdMode = m_portsConfigured = m_curveShiftsSet = false;
    m_dbmm = 0;
    m_indicator = new CFreezeIndicator(m_window->widget());
    m_peakHold = false;
    m_valueFormat = QStringLiteral("%3.1f mm");
    m_measUnit = QStringLiteral("mm");
    m_offString = QStringLiteral("OFF");
    m_measString = QStringLiteral("Value: ");
    m_zoomPanel.names[0] = m_offString;
    m_zoomPanel.prefix = m_measString;

    // A missing key or value leaves the raw samples uncorrected.
    const auto stored = reg::readDword(reg::HKEY_LOCAL_MACHINE, kCorrectionKey, kCorrectionValue);
    // The low 16 bits are taken as a signed number, matching what CalibrateZero stores: -9 is
    // written as 0xFFFFFFF7, its low word 0xFFF7 reads back as -9.
    m_zeroCorrection = stored ? int16_t(uint16_t(*stored & 0xFFFF)) : int16_t(0);

    m_markerIndex[0] = m_markerIndex[1] = -1;
    for (auto& o : m_markerOffset)
        o[0] = o[1] = 0;
    m_pointCount = 0;
    m_gainChange = m_gainValue = 0;
    m_zoomed = false;
    m_storedShown = false;
    m_frozen = false;
    m_fftMeasMode = -1;
    m_dacPointCount = 0;
    for (bool& v : m_curveVisible)
        v = false;

    namespace dig = ports::digitizer;
    m_boardPresent = false;
    // In office mode the ports are not touched at all and the board counts as absent. The mask
    // leaves the two lowest bits of the identification out of the comparison.
    if (!m_officeMode)
        m_boardPresent = (ports::Inport(dig::kDefaultBase + dig::kIdentification) & 0xFC) == dig::kIdentificationValue;
    if (m_boardPresent) {
        const auto map = dig::portMap(int16_t(dig::kDefaultBase));
        // The port map is filled in only for a board that answered; m_portsConfigured records that
        // it was.
        for (size_t i = 0; i < m_ports.size(); ++i)
            m_ports[i] = uint16_t(map[i]);
        m_portsConfigured = true;
    }

    // Entry 0 and those not named below stay black. The table must be complete before the surfaces
    // are created from it; applyColorScheme at the end replaces most of these colours with those
    // of the loaded scheme.
    m_palette.fill(0);
    setEntry(m_palette, 1, 0, 255, 0);
    setEntry(m_palette, 2, 0, 255, 0);
    setEntry(m_palette, 3, 128, 128, 255);
    setEntry(m_palette, 4, 128, 128, 128);
    setEntry(m_palette, 5, 255, 0, 0);
    setEntry(m_palette, 6, 64, 64, 255);
    setEntry(m_palette, 7, 255, 255, 255);
    setEntry(m_palette, 8, 255, 0, 255);
    m_background.Create(kWidth, kHeight, m_palette.data());
    m_smallBackground.Create(kSmallWidth, kSmallHeight, m_palette.data());
    m_smallFrame.Create(kSmallWidth, kSmallHeight, m_palette.data());
    m_smallFrame.SetClip(0, 0, kSmallWidth, kSmallRows);
    m_frame.Create(kWidth, kHeight, m_palette.data());
    m_frame.SetClip(0, 0, kWidth, kRows);
    // Set once the four surfaces exist and before the first drawing. applyColorScheme does nothing
    // until then.
    m_created = true;

    DrawBackground();
    m_background.CopyBlock(m_frame, 0, 0, 0, 0, kWidth, kHeight);
    m_smallBackground.CopyBlock(m_smallFrame, 0, 0, 0, 0, kSmallWidth, kSmallHeight);
    SetupTimebase();
    BuildPointMap();
    for (auto& m : m_fftMarks)
        m = SpectrumMark{};
    if (AmbientUserMode() && m_boardPresent && m_prf > 0) {
        // The timer gets 0xFFFF less the number of ticks in a period. For a rate of 500, 78125 /
        // 500 is 156 and the reload 65379, or 0xFF63: 0x63 goes to the low port, 0xFF to the high
        // one. The test for a positive rate keeps a loaded zero from dividing.
        const uint16_t reload = uint16_t(0xFFFF - 78125 / m_prf);
        ports::Outp(dig::kDefaultBase + dig::kRepetitionLow, uint8_t(reload & 0xFF));
        ports::Outp(dig::kDefaultBase + dig::kRepetitionHigh, uint8_t(reload >> 8));
        m_background.CopyBlock(m_frame, 0, 0, 0, 0, kWidth, kHeight);
    }
    applyColorScheme();
    return 0;
}

// The thread stops first so that nothing draws or posts while the parts are taken down. A spectrum
// measurement is finished while m_window is still set, and the pointer is cleared last.
void CPirel35Ctrl::OnDestroy()
{
    StopOperation();
    m_fftSignalDlg.DestroyWindow();
    if (m_fftMeasMode != -1 || m_fftScreen)
        finishVisualFFT();
    delete m_indicator.data();
    m_indicator = nullptr;
    m_window = nullptr;
}

// Picks one of three pictures: the small frame, the large frame stretched to the zoom rectangle,
// or the large frame at its own size. Zoom wins over the small screen, so a zoomed small control
// shows the large frame. The lock keeps the thread from changing the frame halfway through the
// copy.
void CPirel35Ctrl::OnDraw(QPainter& dc, const QRegion& within)
{
    auto lock = lockIfLive();
    if (m_smallScreen && !m_zoomed)
        m_smallFrame.StretchToDC(0, 0, kSmallWidth, kSmallHeight, dc, 0, 0, kSmallWidth, kSmallHeight, within);
    else if (m_zoomed)
        m_frame.StretchToDC(0, 0, kWidth, kHeight, dc, 0, 0, m_zoomRect.width(), m_zoomRect.height());
    else
        m_frame.StretchToDC(0, 0, kWidth, kHeight, dc, 0, 0, kWidth, kHeight, within);
    // The mark icons are painted on the window over the frame and are not part of its pixels, so
    // they have to be drawn at each paint in spectrum mode.
    if (m_displayMode == 4 && !m_zoomed)
        drawFFTMarkIcons(dc);
}

void CPirel35Ctrl::invalidate()
{
    if (m_window)
        m_window->widget()->update();
}

// Repaints just what the last presented trace changed. The changed region is taken under the lock,
// because the thread adds to it, and handed to the widget after the lock is released. The line
// cache asked must be the one of the frame that OnDraw shows.
void CPirel35Ctrl::invalidatePresented()
{
    if (!m_window)
        return;
    QRegion part;
    bool all;
    {
        // A zoomed picture is stretched: all of it.
        auto lock = lockIfLive();
        part = (m_smallScreen && !m_zoomed ? m_smallLine : m_line).takeChanged(all);
        all = all || m_zoomed;
    }
    if (all)
        m_window->widget()->update();
    else
        m_window->widget()->update(part);
}

void CPirel35Ctrl::requestRepaint()
{
    // The exchange joins requests: while one repaint is waiting, further traces add no second one.
    if (m_repaintPosted.exchange(true))
        return;
    // With the window's timers ticking (an on-line window recording), the new
    // trace is shown at their next tick when that comes within a cycle: one
    // wake of the window thread paints both. Cycles are a cycle apart at
    // least, so no trace waits for a tick that a later one is shown at.
    forms::postWithNextTick(
        this,
        [this] {
            // Cleared before the repaint and not after it. A trace presented during the repaint
            // then posts a new one; cleared later, its request would be swallowed and the trace
            // might stay unseen.
            m_repaintPosted = false;
            invalidatePresented();
        },
        kCyclePeriodMs);
}

void CPirel35Ctrl::redraw()
{
    // With the thread running, unfrozen and at run time, the next cycle puts the trace over the
    // new background, so presenting here is left out. In the other cases nobody else would do it.
    auto lock = lockIfLive();
    DrawBackground();
    if (!AmbientUserMode() || !isRunning() || m_frozen)
        PresentTrace();
}

void CPirel35Ctrl::retime()
{
    // The point map is rebuilt after the timebase, as in OnCreate; keep this order.
    SetupTimebase();
    BuildPointMap();
}

void CPirel35Ctrl::forBothGates(void (CGate::*set)(float), float v)
{
    (m_gateA.*set)(v);
    (m_gateB.*set)(v);
}

// --- settings --------------------------------------------------------------

void CPirel35Ctrl::setUSVelocity(float v)
{
    auto lock = lockIfLive();
    m_usVelocity = v;
    forBothGates(&CGate::SetVelocity, v);
    SetModifiedFlag();
    // The curve points are turned into a profile along the screen, which depends on the velocity,
    // so the profile is rebuilt before the redraw that may show it.
    BuildCurveProfile(m_dacPointCount, m_curvePoints[0], m_curve[0], true);
    redraw();
    retime();
}

void CPirel35Ctrl::setRange(float v)
{
    auto lock = lockIfLive();
    m_range = v;
    forBothGates(&CGate::SetRange, v);
    SetModifiedFlag();
    retime();
    BuildCurveProfile(m_dacPointCount, m_curvePoints[0], m_curve[0], true);
    redraw();
}

void CPirel35Ctrl::setDisplayDelay(float v)
{
    auto lock = lockIfLive();
    m_displayDelay = v;
    forBothGates(&CGate::SetDisplayDelay, v);
    SetModifiedFlag();
    BuildCurveProfile(m_dacPointCount, m_curvePoints[0], m_curve[0], true);
    redraw();
    // Here the timebase is set again only at run time with a board present, unlike a change of
    // velocity or range, which does it in each case.
    if (AmbientUserMode() && m_boardPresent)
        retime();
}

void CPirel35Ctrl::setProbeDelay(float v)
{
    auto lock = lockIfLive();
    m_probeDelay = v;
    forBothGates(&CGate::SetProbeDelay, v);
    SetModifiedFlag();
    // The probe delay matters to the curve profile only while the dB value is active, so other
    // changes skip the rebuild.
    if (dbmmActive())
        BuildCurveProfile(m_dacPointCount, m_curvePoints[0], m_curve[0], true);
    redraw();
}

void CPirel35Ctrl::setTTMode(vb::Bool v)
{
    auto lock = lockIfLive(true);
    m_ttMode = bool(v);
    m_gateA.SetThroughTransmission(m_ttMode);
    m_gateB.SetThroughTransmission(m_ttMode);
    SetModifiedFlag();
    BuildCurveProfile(m_dacPointCount, m_curvePoints[0], m_curve[0], true);
    redraw();
    retime();
}

namespace {

// What the display shows of the gates: their columns, rows and whether they show.
auto drawnGates(const CGate& a, const CGate& b)
{
    // The values are copied into the tuple, so a result taken before a change can be compared with
    // one taken after it.
    return std::tuple(a.StartColumn(), a.EndColumn(), a.ThresholdRow(), a.IsVisible(), b.StartColumn(),
                      b.EndColumn(), b.ThresholdRow(), b.IsVisible());
}

} // namespace

// Common path of the eight gate setters: field is the stored property, apply the matching setter
// of the gate. Both are changed together, so the saved value and the drawn gate stay equal. T is
// deduced from both, which is why the visible setters convert to bool first.
template <class T>
void CPirel35Ctrl::changeGate(T& field, T value, CGate& gate, void (CGate::*apply)(T))
{
    auto lock = lockIfLive();
    field = value;
    const auto before = drawnGates(m_gateA, m_gateB);
    (gate.*apply)(value);
    // Marked modified even when nothing moves on screen: a start changed by less than a column
    // still has to be saved.
    SetModifiedFlag();
    // A value that moves no column or row (a host setting its gate again at
    // every tick) changes no pixel.
    if (drawnGates(m_gateA, m_gateB) != before)
        redraw();
}

void CPirel35Ctrl::setGateAStart(float v)
{
    changeGate(m_gateAStart, v, m_gateA, &CGate::SetStart);
}

void CPirel35Ctrl::setGateAWidth(float v)
{
    changeGate(m_gateAWidth, v, m_gateA, &CGate::SetWidth);
}

void CPirel35Ctrl::setGateAThreshold(int16_t v)
{
    changeGate(m_gateAThreshold, v, m_gateA, &CGate::SetThreshold);
}

void CPirel35Ctrl::setGateAVisible(vb::Bool v)
{
    changeGate(m_gateAVisible, bool(v), m_gateA, &CGate::SetVisible);
}

void CPirel35Ctrl::setGateBStart(float v)
{
    changeGate(m_gateBStart, v, m_gateB, &CGate::SetStart);
}

void CPirel35Ctrl::setGateBWidth(float v)
{
    changeGate(m_gateBWidth, v, m_gateB, &CGate::SetWidth);
}

void CPirel35Ctrl::setGateBThreshold(int16_t v)
{
    changeGate(m_gateBThreshold, v, m_gateB, &CGate::SetThreshold);
}

void CPirel35Ctrl::setGateBVisible(vb::Bool v)
{
    changeGate(m_gateBVisible, bool(v), m_gateB, &CGate::SetVisible);
}

void CPirel35Ctrl::setPRF(int16_t v)
{
    auto lock = lockIfLive();
    // The reload divides by the rate: a rate that is not positive is refused.
    if (v <= 0)
        throw com::Error(380);
    // In design mode or without a board the rate is only stored; OnCreate sends it to the ports
    // when the control next starts with a board.
    m_prf = v;
    if (AmbientUserMode() && m_boardPresent) {
        namespace dig = ports::digitizer;
        const uint16_t reload = uint16_t(0xFFFF - 78125 / v);
        ports::Outp(dig::kDefaultBase + dig::kRepetitionLow, uint8_t(reload & 0xFF));
        ports::Outp(dig::kDefaultBase + dig::kRepetitionHigh, uint8_t(reload >> 8));
    }
    SetModifiedFlag();
}

void CPirel35Ctrl::setSmallScreen(vb::Bool v)
{
    const bool small = bool(v);
    // The spectrum display has no small form, so the switch is ignored in mode 4, just as
    // setDisplayMode refuses mode 4 on the small screen.
    if (small == m_smallScreen || m_displayMode == 4)
        return;
    {
        auto lock = lockIfLive();
        m_smallScreen = small;
        SetModifiedFlag();
        DrawBackground();
        PresentTrace();
    }
    // The window takes its new size once the matching frame has been drawn and the lock released.
    if (m_window)
        m_window->fixExtent(small);
}

void CPirel35Ctrl::setMeasMode(int32_t v)
{
    auto lock = lockIfLive();
    m_measMode = v;
    SetModifiedFlag();
}

void CPirel35Ctrl::setProbeAngle(int16_t v)
{
    auto lock = lockIfLive();
    // Angles outside 0 to 89 are ignored without an error and leave the angle, its cosine and its
    // sine as they were.
    if (v < 0 || v >= 90)
        return;
    m_probeAngle = v;
    m_angleRad = float(v) * 3.14f * 0.0055555557f;
    m_angleCos = std::cos(m_angleRad);
    m_angleSin = std::sin(m_angleRad);
    SetModifiedFlag();
}

int32_t CPirel35Ctrl::DACMode() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_dacMode;
}

void CPirel35Ctrl::setDACMode(int32_t v)
{
    // The check comes before the lock and before any change, so a refused call in design mode
    // leaves the control untouched.
    requireRunTimeSet();
    auto lock = lockIfLive();
    m_dacMode = v;
    redraw();
    SetModifiedFlag();
}

int16_t CPirel35Ctrl::CurveMode() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_curveMode;
}

void CPirel35Ctrl::setCurveMode(int16_t v)
{
    requireRunTimeSet();
    auto lock = lockIfLive();
    m_curveMode = v;
    SetModifiedFlag();
    redraw();
}

float CPirel35Ctrl::HighFFT() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_highFFT;
}

void CPirel35Ctrl::setHighFFT(float v)
{
    requireRunTimeSet();
    auto lock = lockIfLive();
    m_highFFT = v;
    UpdateFFTMarkColumns();
    SetModifiedFlag();
    repaintMeasured();
}

float CPirel35Ctrl::LowFFT() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_lowFFT;
}

void CPirel35Ctrl::setLowFFT(float v)
{
    requireRunTimeSet();
    auto lock = lockIfLive();
    m_lowFFT = v;
    UpdateFFTMarkColumns();
    SetModifiedFlag();
}

float CPirel35Ctrl::HighestFFTFreq() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_highestFFT;
}

void CPirel35Ctrl::setOfficeMode(vb::Bool v)
{
    // The reverse of the run-time checks: this property can be set only in design mode, because
    // OnCreate reads it once to decide whether to look for the board.
    if (AmbientUserMode())
        setNotSupported();
    m_officeMode = bool(v);
}

// Switches between the displays, where 3 is RF and 4 the spectrum. Values outside 0 to 4 are
// ignored. The spectrum's windows are taken down or built while m_displayMode still holds the old
// mode, then mode, gates and picture follow under the same lock.
void CPirel35Ctrl::setDisplayMode(int16_t v)
{
    if (v < 0 || v > 4 || (v == 4 && m_smallScreen))
        return;
    // Worked out now, because m_displayMode is overwritten before the events at the end need to
    // know where the change came from.
    const bool leavingRf = m_displayMode == 3 && v != 3;
    {
        auto lock = lockIfLive(true);
        if (v != m_displayMode && m_displayMode == 4) {
            // A measurement in progress ends with the spectrum: nothing else would free the cursor.
            if (m_fftMeasMode != -1 || m_fftScreen)
                finishVisualFFT();
            m_fftSignalDlg.DestroyWindow();
            if (QWidget* host = m_window ? m_window->widget()->parentWidget() : nullptr)
                host->setFocus();
            ClearFFTMarks();
        } else if (v != m_displayMode && v == 4) {
            // The signal window gets the scheme's background and trace colours (entries 0 and 1).
            const auto table = m_frame.colorTable();
            auto colour = [&](int i) {
                // Table entries start with blue, so red is read from offset 2 and blue from offset
                // 0.
                return gdi::RGB(table[size_t(i) * 4 + 2], table[size_t(i) * 4 + 1], table[size_t(i) * 4]);
            };
            QWidget* anchor = m_window ? m_window->widget() : nullptr;
            // The signal window receives the address of the trace lock, so it can share it with
            // this control.
            m_fftSignalDlg.setUp(anchor, m_officeMode, colour(0), colour(1), &m_traceLock);
            m_fftSignalDlg.Create();
            if (QWidget* host = anchor ? anchor->parentWidget() : nullptr)
                host->setFocus();
        }
        m_displayMode = v;
        m_gateA.SetRfMode(v == 3);
        m_gateB.SetRfMode(v == 3);
        SetModifiedFlag();
        redraw();
        if (AmbientUserMode() && m_boardPresent)
            retime();
    }
    // An RF gate may have a threshold below the baseline, which the other displays do not have. A
    // threshold of -30 is reported to the host as 30, and the stored value stays until the host
    // sets it. The events are sent after the lock is released, so a handler can call back into the
    // control.
    if (leavingRf && v != 4) {
        if (m_gateAThreshold < 0)
            emit GateMouseMove(0, m_gateAStart, m_gateAWidth, int16_t(-m_gateAThreshold));
        if (m_gateBThreshold < 0)
            emit GateMouseMove(1, m_gateBStart, m_gateBWidth, int16_t(-m_gateBThreshold));
    }
}

vb::Bool CPirel35Ctrl::FreezePeak() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_peakHold;
}

void CPirel35Ctrl::setFreezePeak(vb::Bool v)
{
    requireRunTimeSet();
    const bool on = bool(v);
    // Peak hold can't be switched on in the RF or spectrum display. Switching it off is accepted
    // in each mode.
    if (on && (m_displayMode == 3 || m_displayMode == 4))
        return;
    {
        auto lock = lockIfLive();
        // Cleared in both directions, so a new hold starts from zero and not from peaks of an
        // earlier one.
        m_peakTrace.fill(0);
        m_peakHold = on;
    }
    if (!m_indicator)
        return;
    if (on) {
        m_indicator->show();
        // Peak hold takes precedence on the indicator. When it ends while the display is still
        // frozen, the indicator goes back to the frozen state instead of hiding.
        m_indicator->SetState(CFreezeIndicator::PeakHold);
    } else if (m_frozen) {
        m_indicator->SetState(CFreezeIndicator::Frozen);
        m_indicator->show();
    } else {
        m_indicator->SetState(CFreezeIndicator::None);
        m_indicator->hide();
    }
}

void CPirel35Ctrl::setMeasUnit(const QString& v)
{
    auto lock = lockIfLive();
    // Trimmed and lowered first, so " IN " is recognised as inches. Inches show three decimals and
    // other units one: 2.5 reads as "2.500 in" or "2.5 mm".
    m_measUnit = v.trimmed().toLower();
    m_valueFormat = QString::fromLatin1(m_measUnit == u"in" ? "%05.3f" : "%03.1f") + u' ' + m_measUnit;
}

vb::Bool CPirel35Ctrl::TOFDMode() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_tofdMode;
}

void CPirel35Ctrl::setTOFDMode(vb::Bool v)
{
    requireRunTimeSet();
    // A running thread is stopped around the change, so it never works with the new mode on the
    // old timebase. It is started again only if it ran before.
    if (isRunning()) {
        StopOperation();
        m_tofdMode = bool(v);
        retime();
        StartOperation();
    } else {
        m_tofdMode = bool(v);
        retime();
    }
}

float CPirel35Ctrl::DBMM() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_dbmm;
}

void CPirel35Ctrl::setDBMM(float d)
{
    requireRunTimeSet();
    auto lock = lockIfLive();
    // A value below the minimum means off: it becomes 0, the points are dropped, the host is told
    // with an empty buffer and the profile is rebuilt from no points. Other values use the full
    // number of points.
    if (d < kMinDbmm) {
        m_dbmm = 0;
        m_dacPointCount = 0;
        events::DACPointBuffer none;
        emit DBMMChange(0, none);
        BuildCurveProfile(m_dacPointCount, m_curvePoints[0], m_curve[0], true);
    } else {
        m_dbmm = d;
        m_dacPointCount = kMaxDacPoints;
        BuildCurveProfile(kMaxDacPoints, m_curvePoints[0], m_curve[0], true);
    }
    redraw();
}

void CPirel35Ctrl::setColorScheme(int16_t v)
{
    auto lock = lockIfLive();
    if (v < 0 || v > 3 || v == m_colorScheme)
        return;
    m_colorScheme = v;
    // The frames hold colour indexes, so changing their tables recolours the existing picture. A
    // repaint is enough and nothing is drawn again.
    applyColorScheme();
    invalidate();
}

void CPirel35Ctrl::applyColorScheme()
{
    if (!m_created)
        return;
    const auto& s = kSchemes[m_colorScheme];
    // The background of scheme 1 is itself grey 128, so entry 4 uses 192 there to remain visible.
    const uint8_t grey = m_colorScheme == 1 ? 192 : 128;
    auto lock = lockIfLive();
    // Entries 1 and 2 share the trace colour, 3 and 6 share colour C. Entries 5 and 8 are not part
    // of a scheme and keep the colours given in OnCreate.
    m_frame.setColor(0, s[0][0], s[0][1], s[0][2]);
    m_frame.setColor(1, s[1][0], s[1][1], s[1][2]);
    m_frame.setColor(2, s[1][0], s[1][1], s[1][2]);
    m_frame.setColor(3, s[2][0], s[2][1], s[2][2]);
    m_frame.setColor(4, grey, grey, grey);
    m_frame.setColor(6, s[2][0], s[2][1], s[2][2]);
    m_frame.setColor(7, s[3][0], s[3][1], s[3][2]);
    const auto table = m_frame.colorTable();
    for (CDibSurface* other : {&m_background, &m_smallBackground, &m_smallFrame})
        std::copy(table.begin(), table.begin() + 8 * 4, other->colorTable().begin());
}

void CPirel35Ctrl::SetGates(int16_t Flags, vb::Bool aSwitch, int16_t aThreshold, float aStart, float aWidth,
                            vb::Bool bSwitch, int16_t bThreshold, float bStart, float bWidth)
{
    auto lock = lockIfLive();
    const auto before = drawnGates(m_gateA, m_gateB);
    // Bit 0 selects gate A and bit 1 gate B. With Flags at 2 the arguments for A are ignored. Both
    // gates are changed before the comparison, so one call redraws at most once.
    if (Flags & 1) {
        m_gateA.SetVisible(bool(aSwitch));
        m_gateA.SetGate(aStart, aWidth, aThreshold);
    }
    if (Flags & 2) {
        m_gateB.SetVisible(bool(bSwitch));
        m_gateB.SetGate(bStart, bWidth, bThreshold);
    }
    if (drawnGates(m_gateA, m_gateB) != before)
        redraw();
}

int16_t CPirel35Ctrl::Reject() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_reject;
}

void CPirel35Ctrl::setReject(int16_t v)
{
    requireRunTimeSet();
    if (v < 0 || v > 100 || v == m_reject)
        return;
    auto lock = lockIfLive();
    m_reject = v;
    // Percent of the full height of 511: 20 gives 102.2 and so level 102, 100 gives 511.
    m_rejectLevel = uint16_t(RoundHalfAway(v * 511 / 100.0));
    SetModifiedFlag();
}

void CPirel35Ctrl::setAveraging(int32_t v)
{
    // Just 1, 2, 4 and 8 are accepted; other counts are ignored. The averaging is reset under the
    // same lock as the change, so the thread does not carry sums over from the old count.
    if (v == m_averaging || (v != 1 && v != 2 && v != 4 && v != 8))
        return;
    auto lock = lockIfLive();
    m_averaging = int16_t(v);
    ResetAveraging();
    SetModifiedFlag();
}

// Moves the zero correction so that the mean of an RF trace falls on 511. The trace is read under
// the lock, while the registry is written outside it so that the thread need not wait.
void CPirel35Ctrl::CalibrateZero()
{
    int a = 511;
    bool fromRf = false;
    {
        auto lock = lockIfLive();
        if (m_boardPresent && isRunning()) {
            const int n = std::min<int>(m_pointCount, kTracePoints);
            // The count is limited to the size of the trace buffer, and an empty trace is left out
            // because the mean divides by n.
            if (n > 0 && m_traceMode == 3) {
                uint32_t sum = 0;
                for (int i = 0; i < n; ++i)
                    sum += m_trace[size_t(i)];
                a = RoundHalfAway(double(sum) / n);
                fromRf = true;
            }
        }
    }
    {
        // Only an RF trace shows the baseline; the correction stays within
        // what a 10-bit sample can be moved by.
        auto lock = lockIfLive();
        // The samples already carry the present correction, so the difference is added to it. With
        // a mean of 520, a correction of 0 becomes -9.
        if (fromRf)
            m_zeroCorrection = int16_t(std::clamp(m_zeroCorrection + 511 - a, -511, 511));
    }
    auto key = reg::Key::create(reg::HKEY_LOCAL_MACHINE, kCorrectionKey, reg::KEY_SET_VALUE);
    // Without an RF trace the correction in use is written unchanged. If the key can't be opened,
    // the new correction still holds for this control.
    if (key)
        key.writeDword(kCorrectionValue, quint32(int32_t(m_zeroCorrection)));
}

// --- zoomed-view texts and curvature, stored for their views ---------------
// (SetCurvature and the geometry it derives: curvature.cpp)

void CPirel35Ctrl::setGainString(const QString& v)
{
    auto lock = lockIfLive();
    m_gainString = v;
    SetModifiedFlag();
}

float CPirel35Ctrl::GainValue() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_gainValue;
}

void CPirel35Ctrl::setGainValue(float v)
{
    auto lock = lockIfLive();
    requireRunTimeSet();
    m_gainValue = v;
    // The value is kept here for the getter and passed to the zoom panel, which has a copy of its
    // own. The strings below are doubled in the same way, so both places must be changed together.
    m_zoomPanel.SetGainValue(v);
}

QString CPirel35Ctrl::OffString() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_offString;
}

void CPirel35Ctrl::setOffString(const QString& v)
{
    auto lock = lockIfLive();
    requireRunTimeSet();
    m_offString = v;
    m_zoomPanel.names[0] = v;
    SetModifiedFlag();
}

QString CPirel35Ctrl::MeasString() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_measString;
}

void CPirel35Ctrl::setMeasString(const QString& v)
{
    auto lock = lockIfLive();
    requireRunTimeSet();
    m_measString = v;
    m_zoomPanel.prefix = v;
    SetModifiedFlag();
}

// The zoom measure and the zoom value can be set but not read: these getters refuse in design mode
// and at run time alike.
int16_t CPirel35Ctrl::ZoomMeasure() const { getNotSupported(); }
QString CPirel35Ctrl::ZoomValue() const { getNotSupported(); }

vb::Bool CPirel35Ctrl::CurveVisible(int16_t CurveIndex) const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    // An index outside 0 to 2 reads as not visible instead of failing, and setCurveVisible ignores
    // it.
    if (CurveIndex < 0 || CurveIndex > 2)
        return vb::False;
    return m_curveVisible[CurveIndex];
}

void CPirel35Ctrl::setCurveVisible(int16_t CurveIndex, vb::Bool v)
{
    auto lock = lockIfLive();
    requireRunTimeSet();
    if (CurveIndex < 0 || CurveIndex > 2 || m_curveVisible[CurveIndex] == bool(v))
        return;
    m_curveVisible[CurveIndex] = bool(v);
    SetModifiedFlag();
}

float CPirel35Ctrl::Diameter() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_diameter;
}

float CPirel35Ctrl::Thickness() const
{
    auto lock = lockIfLive();
    requireRunTimeGet();
    return m_thickness;
}

// OnCreate clears this flag and the one of NoZoomGain, so these calls take effect only when made
// after the control has been placed.
void CPirel35Ctrl::AllowSmallZoom() { m_smallZoomAllowed = true; }
void CPirel35Ctrl::NoZoomGain() { m_noZoomGain = true; }
void CPirel35Ctrl::DisableSmallZoom() { m_smallZoomAllowed = false; }

} // namespace pirel35

namespace pirel35 {

void CPirel35Ctrl::setZoomMeasure(int16_t v)
{
    auto lock = lockIfLive();
    requireRunTimeSet();
    m_zoomMeasure = v;
    m_zoomPanel.SetMeasurementIndex(v);
}

void CPirel35Ctrl::setZoomValue(const QString& v)
{
    auto lock = lockIfLive();
    requireRunTimeSet();
    m_zoomValue = v;
    // The text is stored in either case, but it reaches the panel, and marks the control modified,
    // only while the panel has a window.
    if (m_zoomPanel.window()) {
        m_zoomPanel.SetValueText(v);
        SetModifiedFlag();
    }
}

} // namespace pirel35

#include "moc_pirel35ctrl.cpp"
