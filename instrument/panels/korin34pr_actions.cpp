// The panel's buttons, hot keys, timers, context help and closing.
#include "korin34pr.h"

#include "context.h"
#include "korin34dig.h"
#include "korin34pr_rules.h"
#include "panels/korin34pr_state.h"
#include "prproperty.h"
#include "dravik.h"
#include "windows.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/timer.h>
#include <help/help.h>
#include <ports/bus.h>
#include <system/paths.h>

#include <QGuiApplication>
#include <QWidget>

namespace dravik36 {

namespace {

// The order in which closing releases the rows' parameters.
constexpr com::Ref<_PRProperty> (Dravik::*kReleaseOrder[])() = {
    &Dravik::SetupGate, &Dravik::AlarmSwitch, &Dravik::AlarmLogic, &Dravik::BPF,        &Dravik::DacCurve,
    &Dravik::DacMode,   &Dravik::DacPoints,   &Dravik::Damping,    &Dravik::Display,    &Dravik::DisplayDelay,
    &Dravik::Gain,      &Dravik::AStart,      &Dravik::AWidth,     &Dravik::AThreshold, &Dravik::ASwitch,
    &Dravik::BStart,    &Dravik::BWidth,      &Dravik::BThreshold, &Dravik::BSwitch,    &Dravik::HighFFT,
    &Dravik::LowFFT,    &Dravik::Frequency,   &Dravik::MeasValue,  &Dravik::MeasMode,   &Dravik::Angle,
    &Dravik::PRF,       &Dravik::ProbeDelay,  &Dravik::PulserMode, &Dravik::PulseWidth, &Dravik::Range,
    &Dravik::Reject,    &Dravik::Tuning,      &Dravik::USVelocity,
};

constexpr int kProtectionBit = 0x80;

} // namespace

// ---- Buttons

void Korin34PR::CmdExit_Click()
{
    emit UnloadRequest();
}

void Korin34PR::CmdMenuLeft_Click()
{
    // Pages wrap at both ends: left of page 0 comes page 7.
    int16_t page = menuNo() - 1;
    setMenuNo(page < 0 ? kLastMenuPage : page);
}

void Korin34PR::CmdMenuRight_Click()
{
    int16_t page = menuNo() + 1;
    setMenuNo(page > kLastMenuPage ? 0 : page);
}

void Korin34PR::CmdSave_Click()
{
    auto& panel = panelState();
    // Hot keys stay blocked while the save runs, so that a key can't start another action in the
    // middle of it.
    panel.HotKeysBlocked = true;
    m_dravik->ParameterSave();
    panel.HotKeysBlocked = false;
}

void Korin34PR::CmdOpen_Click()
{
    auto& panel = panelState();
    panel.HotKeysBlocked = true;
    m_dravik->ParameterOpen();
    // A file saved with a DGS curve while DGS is not allowed keeps its curve as a DAC curve.
    if (m_dravik->DacMode()->Value() == 4 && !m_dravik->DGSEnabled())
        m_dravik->ChangeDGS2DAC();
    panel.HotKeysBlocked = false;
}

void Korin34PR::CmdPrint_Click()
{
    if (m_printerInstalled)
        m_dravik->PrintResults();
}

// The menu's result is read straight after showMeasMenu returns, so that call has to last until
// the menu is closed. The panel gives up the hot keys while the menu is open and again for the
// dialogs of choices 1 and 2.
void Korin34PR::CmdDelta_Click()
{
    auto& panel = panelState();
    setHotKeySource(nullptr);
    // The menu wants the button's lower right corner in screen pixels, since its Form_Load
    // multiplies by the twips per pixel.
    const QPoint corner = client()->mapToGlobal(
        QPoint(int(scaleToPixelsX(CmdDelta->Left() + CmdDelta->Width())),
               int(scaleToPixelsY(CmdDelta->Top() + CmdDelta->Height()))));
    panel.MeasMenuX = float(corner.x());
    panel.MeasMenuY = float(corner.y());
    // The flags must be current before the menu loads, because it enables its items from them.
    SetMeasMenuFlags();
    panelDialogs().showMeasMenu();
    takeHotKeysBack();
    switch (panel.MeasMenuChoice) {
    case 1:
        setHotKeySource(nullptr);
        panelDialogs().showCurveThick(m_dravik);
        takeHotKeysBack();
        break;
    case 2:
        ShowAutoCal();
        break;
    case 3:
        // The shared state is filled before the window opens; this choice doesn't release the hot
        // keys itself.
        panel.DeltaSOpen = true;
        panel.DeltaSOwner = this;
        panel.DeltaSDravik = m_dravik;
        panelDialogs().showDeltaS(this);
        break;
    default:
        break;
    }
}

// Copies the present parameter values into a plain record, from which measMenuFlags derives the
// bits the menu tests.
void Korin34PR::SetMeasMenuFlags()
{
    Dravik& d = *m_dravik;
    MeasMenuInputs in;
    in.angle = d.Angle()->Value();
    in.measValue = d.MeasValue()->Value();
    in.displayDelay = d.DisplayDelay()->Value();
    in.probeDelay = d.ProbeDelay()->Value();
    in.usVelocity = d.USVelocity()->Value();
    in.range = d.Range()->Value();
    in.aSwitch = d.ASwitch()->Value();
    in.aStart = d.AStart()->Value();
    in.aWidth = d.AWidth()->Value();
    in.bSwitch = d.BSwitch()->Value();
    in.bStart = d.BStart()->Value();
    in.bWidth = d.BWidth()->Value();
    panelState().MeasMenuFlags = measMenuFlags(in);
}

void Korin34PR::ShowAutoCal()
{
    auto& panel = panelState();
    setHotKeySource(nullptr);
    const QPoint corner = client()->mapToGlobal(
        QPoint(int(scaleToPixelsX(Label[0]->Left())), int(scaleToPixelsY(Label[0]->Top()))));
    panel.AutoCalX = float(corner.x());
    panel.AutoCalY = float(corner.y());
    panelDialogs().showAutoCal(m_dravik);
    takeHotKeysBack();
}

void Korin34PR::CmdAmp_Click()
{
    auto& panel = panelState();
    setHotKeySource(nullptr);
    // These edges are in twips, not pixels as for the measurement menu; the dialog subtracts its
    // own size from them.
    panel.PulseAmpBottom = float(Top() + Height());
    panel.PulseAmpRight = float(Left() + Width());
    // The dialog hands the keypad back when it unloads.
    panelDialogs().showPulseAmp(m_dravik, this);
}

void Korin34PR::cmdDBMM_Click()
{
    auto& panel = panelState();
    setHotKeySource(nullptr);
    panel.DBMMAScan = m_Pirel35;
    panel.DBMMRight = float(Width() + Left());
    panel.DBMMBottom = float(Height() + Top());
    panelDialogs().showDBMM();
    takeHotKeysBack();
}

// ---- Hot keys and timers

void Korin34PR::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    if (panelState().HotKeysBlocked)
        return;
    // A key that cannot act (no focusable row, a failing action) is lost.
    try {
        // While zoomed, key 6 alone gets through, which ends in the freeze button.
        if (m_zoomed && KeyIndex != 6)
            return;
        switch (KeyIndex) {
        case 1: case 2: case 3: case 4: case 5: {
            const int row = KeyIndex - 1;
            // The first press moves the focus to the row; a press with the focus already there
            // changes the step.
            if (Picture[row]->hasFocus())
                IParamControl[row]->ChangeStep();
            else
                Picture[row]->SetFocus();
            break;
        }
        case 6: case 8: case 9:
            // Keys 6, 8 and 9 are noted as 0, 1 and 2 and carried out in Timer2_Tick. A further
            // one of them before the tick replaces the one noted.
            m_pendingKey = KeyIndex == 6 ? 0 : KeyIndex == 8 ? 1 : 2;
            Timer2->setEnabled(true);
            break;
        case 7:
            CmdMenuRight_Click();
            break;
        case 10:
            if (CmdPrint->Enabled())
                CmdPrint_Click();
            break;
        case 11:
            CmdOpen_Click();
            break;
        case 12:
            CmdSave_Click();
            break;
        default:
            break;
        }
    } catch (...) {
    }
}

void Korin34PR::Timer2_Tick()
{
    if (!Timer2->Enabled())
        return;
    // Stopped before the click, so that the timer acts once per key even if the click takes long.
    Timer2->setEnabled(false);
    runPending();
}

void Korin34PR::runPending()
{
    // The freeze, special and DGS buttons are the board driver's: their
    // clicks run its handlers, and a disabled button ignores its key.
    forms::CommandButton* button = m_pendingKey == 0 ? CmdFreeze : m_pendingKey == 1 ? m_CmdTbs : m_CmdDGS;
    if (button->Enabled())
        button->click();
}

// Runs the board protection check, then the read-out. A set protection bit starts a hold that
// counts 1, 2, 3, 4, 0 over the following ticks without reading the port, so the port is read at
// most once in five ticks after a hit and a lasting signal lowers PRF step by step.
void Korin34PR::Timer1_Tick()
{
    if (!Timer1->Enabled())
        return;
    if (panelState().BoardPresent) {
        if (m_protectHold != 0) {
            m_protectHold = m_protectHold >= 4 ? 0 : int16_t(m_protectHold + 1);
        } else if (ports::Inport(uint16_t(context().DravikBase + 15)) & kProtectionBit) {
            m_protectHold = 1;
            const com::Ref<_PRProperty> prf = m_dravik->PRF();
            // A value of 120 becomes 70, while 100 or less is left alone.
            if (prf->Value() > 100)
                prf->setValue(prf->Value() - 50);
        }
    }
    Auto_Meas();
}

// ---- Context help

void Korin34PR::showHelp(int topic)
{
    const LibraryContext& c = context();
    // Topic 0 is how rowTopic says that a row has no help.
    if (topic <= 0 || c.HelpUnavailable || c.HelpFile.isEmpty())
        return;
    help::showContextPopup(sys::hostPath(c.HelpFile), topic);
}

// Row 0 has its own two topics, and the control flag matters only there. The other rows use the
// table by page and row, so page 3, row 2 gives 1930; a Display value of 4 on page 2 and a nonzero
// SetupGate on page 5 override two rows each.
int Korin34PR::rowTopic(int row, bool control) const
{
    const int page = menuNo();
    if (row == 0) {
        if (page == 1)
            return 0;
        return control ? 1730 : 2450;
    }
    const bool fft = m_dravik->Display()->Value() == 4;
    const bool gateB = m_dravik->SetupGate()->Value() != 0;
    static const int topics[8][4] = {
        {1750, 1770, 1790, 1810}, {1830, 1840, 1850, 1860}, {0, 1890, 3540, 1810}, {1920, 1930, 1950, 1970},
        {1990, 2000, 2020, 2040}, {1750, 2060, 2070, 2100}, {2110, 1930, 2150, 2160}, {2170, 2190, 2200, 2220},
    };
    // Guards the table, which has entries for pages 0 to 7 only.
    if (page < 0 || page > 7)
        return 0;
    if (page == 2 && fft && row == 1)
        return 3640;
    if (page == 2 && fft && row == 2)
        return 3670;
    if (page == 5 && gateB && row == 2)
        return 2080;
    if (page == 5 && gateB && row == 3)
        return 2090;
    return topics[page][row - 1];
}

// ---- Closing

void Korin34PR::Form_QueryUnload(int& Cancel, int)
{
    Cancel = 0;
    auto& panel = panelState();
    panelButtons().DeltaButton = nullptr;
    panel.AmpButton = nullptr;
    panelButtons().DBMMButton = nullptr;
    // The read-out timer and the hot keys stop before the driver is let go, because their handlers
    // use m_dravik without a test.
    Timer1->setEnabled(false);
    setHotKeySource(nullptr);
    // Without a driver there are no bindings to undo, as after an earlier close.
    if (!m_dravik)
        return;
    Dravik& d = *m_dravik;
    // The list names the same 33 parameters as kBindings; one added there but not here would stay
    // bound to the controls of a closed panel.
    for (auto parameter : kReleaseOrder) {
        PRProperty* p = prop((d.*parameter)());
        p->bindParamControl(nullptr);
        p->bindCaptionLabel(nullptr);
        p->bindValueDisplay(nullptr);
    }
    // Empty references take back the controls that IniParameters gave the driver.
    d.setAScan({});
    d.setFreezeButton({});
    d.setSpecialButton({});
    d.setAScanPicture({});
    d.setMeasureDisplay({});
    d.setMyMenu({});
    d.setMyFFTPanel({});
    m_dravik = nullptr;
}

} // namespace dravik36
