// The board driver while the instrument is in use: freezing with the gain
// window around the frozen gain, the DGS button, the reactions to the board
// objects, the menu control and the spectrum panel, and the notifications.
#include "controlaccess.h"
#include "context.h"
#include "korin34.h"
#include "korin34dig.h"
#include "korin34pul.h"
#include "korin34rec.h"
#include "prmodule.h"
#include "prnotify.h"
#include "windows.h"

#include <com/events.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <system/folders.h>
#include <system/paths.h>
#include <vb/filesystem.h>
#include <vb/rounding.h>

#include <QFileInfo>

namespace dravik36 {

using namespace reg;

// An empty reference gives null here, so a caller has to test the result before using it.
QObject* Korin34::menu() const
{
    return objectOf(m_mymenuRef);
}

QObject* Korin34::fftPanel() const
{
    return objectOf(m_fftPanelRef);
}

// A missing digitizer reads as display 0, so the comparisons with 2, 3 and 4 elsewhere need no
// test of their own for it.
int16_t Korin34::digitalDisplay() const
{
    return m_myDigital ? vb::CInt(m_myDigital->Display()->Value()) : int16_t(0);
}

void Korin34::setGainLimits(float minValue, float maxValue)
{
    PRProperty* gain = m_myResiver->Gain();
    gain->setMinValue(minValue);
    gain->setMaxValue(maxValue);
}

// Records the page and hands it to whichever boards exist. The menu control is left alone, so
// calling this from the menu's own handler starts no further menu event.
void Korin34::setBoardsMenu(int16_t page)
{
    menuNo_ = page;
    if (m_myPulser)
        m_myPulser->setMenuNo(page);
    if (m_myResiver)
        m_myResiver->setMenuNo(page);
    if (m_myDigital)
        m_myDigital->setMenuNo(page);
}

// The cast gives null both for an empty reference and for an object that is no PRNotify; the code
// is then dropped silently.
void Korin34::notify(int16_t code)
{
    if (auto* n = dynamic_cast<PRNotify*>(notifyObject_.get()))
        n->RaiseNotification(code);
}

// ---------------------------------------------------------------------------
// Freezing

void Korin34::Freeze()
{
    LibraryContext& c = context();
    c.GainFrozen = true;
    c.PeakFrozen = false;
    // The caption names what the next click does in FrzButton_Click: from display 3 on it
    // unfreezes at once, below that it goes on to the peak freeze.
    if (FrzButton)
        FrzButton->setCaption(digitalDisplay() >= 3 ? text(109, QStringLiteral("Un&Freeze"))
                                                    : text(321, QStringLiteral("&FrzPeak")));
    if (m_myResiver) {
        c.FrozenGain = m_myResiver->Gain()->Value();
        // The window is 6 dB either way, cut to the 0 to 120 range: a gain frozen at 3 may move
        // from 0 to 9, one frozen at 117 from 111 to 120. The receiver's gain handler applies the
        // same 6 dB, so both places must change together.
        const float low = c.FrozenGain - 6;
        m_myResiver->Gain()->setMinValue(low < 0 ? 0 : low);
        const float high = c.FrozenGain + 6;
        m_myResiver->Gain()->setMaxValue(high > 120 ? 120 : high);
    }
    if (m_myDigital)
        m_myDigital->Freeze();
}

void Korin34::Unfreeze()
{
    LibraryContext& c = context();
    // Both flags go down before the boards are touched, so a ChangeOccured raised during the rest
    // of this method finds nothing frozen and does not come back here.
    c.GainFrozen = false;
    c.PeakFrozen = false;
    if (FrzButton)
        FrzButton->setCaption(text(108, QStringLiteral("&Freeze")));
    if (m_myResiver)
        setGainLimits(0, 120);
    if (m_myDigital)
        m_myDigital->Unfreeze();
}

void Korin34::FreezePeak()
{
    context().GainFrozen = false;
    if (FrzButton)
        FrzButton->setCaption(text(109, QStringLiteral("Un&Freeze")));
    // The full range returns because the gain is no longer tied to FrozenGain; it is the range the
    // receiver sets up for a new gain parameter.
    if (m_myResiver)
        setGainLimits(0, 120);
    if (m_myDigital)
        m_myDigital->StartFreezePeak();
}

// Below display 3 the clicks step from free to gain frozen, then to the peak freeze, then back to
// free. From display 3 on the middle step is left out.
void Korin34::FrzButton_Click()
{
    const LibraryContext& c = context();
    if (c.GainFrozen) {
        if (digitalDisplay() >= 3)
            Unfreeze();
        else
            FreezePeak();
    } else if (c.PeakFrozen) {
        Unfreeze();
    } else {
        Freeze();
    }
}

void Korin34::setFreezeButton(ObjectRef v)
{
    // The old button is disconnected before it is replaced; otherwise its clicks would still
    // arrive here. An empty reference ends the method after that, with the freeze state unchanged.
    if (FrzButton)
        disconnect(FrzButton, nullptr, this, nullptr);
    FrzButtonRef = v;
    FrzButton = v ? qobject_cast<forms::CommandButton*>(objectOf(v)) : nullptr;
    if (!FrzButton)
        return;
    connect(FrzButton, &forms::Control::Click, this, &Korin34::onFrzButtonClick);
    // Running the current state again gives the new button its caption. It does more than that:
    // Freeze takes the present gain as the new FrozenGain, and Unfreeze also ends a peak freeze.
    if (!context().GainFrozen)
        Unfreeze();
    else
        Freeze();
}

// ---------------------------------------------------------------------------
// DGS

void Korin34::lockDigitalForDGS(bool lock)
{
    // The digitizer is used without a test, so a caller must be sure it exists. Locking means
    // disabling the seven parameters, hence the inverted flag.
    const vb::Bool enabled = vb::Bool(!lock);
    Korin34Dig& d = *m_myDigital;
    for (PRProperty* p : {d.Angle(), d.DacPoints(), d.Display(), d.DisplayDelay(), d.ProbeDelay(), d.USVelocity(),
                          d.DacMode()})
        p->setEnabled(enabled);
}

void Korin34::DGSButton_Click()
{
    LibraryContext& c = context();
    // DGS needs pulser mode 0 and display 0. Any other setting ends a gain freeze, beeps and
    // leaves everything else as it was.
    if (m_myResiver->PulserMode()->Value() > 0 || digitalDisplay() > 0) {
        if (c.GainFrozen)
            Unfreeze();
        Beep();
        return;
    }
    if (c.GainFrozen)
        Unfreeze();
    if (!dgsTableExists() || c.UnitText != QLatin1String("mm"))
        return;

    _DPirel35* control = aScan();
    // An already active curve saves nothing, so the settings stored under PreDGS when it was first
    // set up stay the ones that a later switch-off brings back.
    if (m_myDigital->DGSActive()) {
        if (control)
            control->setDACMode(5);
    } else {
        // SaveToRegistry writes under regKeyName_, so the name is lengthened for this one call and
        // put back at once. The two switches are cleared after the save, so the stored copy keeps
        // their earlier values.
        const QString key = regKeyName_;
        regKeyName_ = key + QStringLiteral("\\PreDGS");
        SaveToRegistry();
        regKeyName_ = key;
        m_myDigital->ASwitch()->setValue(0);
        m_myDigital->BSwitch()->setValue(0);
        if (control)
            control->setDACMode(6);
    }

    if (!windows().makeDGSSetup)
        return;
    dgsSetup_ = windows().makeDGSSetup();
    dgsSetup_->AttachDravik(this);

    // The set-up window stands below the panel, the pair centred, or in the
    // bottom right corner with the panel at the top left when both do not fit.
    forms::Form* panel = PRForm ? &PRForm->form() : nullptr;
    forms::Form& setup = dgsSetup_->form();
    double left = 0, top = 0;
    if (panel) {
        // The panel stays disabled while the set-up window is open. Its position was noted just
        // before, because the placing below moves it and the end of the method puts it back.
        panel->setEnabled(false);
        left = vb::Round(panel->Left());
        top = vb::Round(panel->Top());
        const double f = vb::Round(forms::Screen.Height() - (setup.Height() + panel->Height()));
        // On a screen 1000 high, a panel of 500 and a set-up window of 300 leave f at 200: the
        // panel goes to 100 and the window to 600. With f at 0 or below the corners are used.
        if (f > 0) {
            panel->setTop(f / 2);
            setup.setLeft((forms::Screen.Width() - setup.Width()) / 2);
            setup.setTop(panel->Top() + panel->Height());
        } else {
            panel->Move(0, 0);
            setup.setLeft(forms::Screen.Width() - setup.Width());
            setup.setTop(forms::Screen.Height() - setup.Height());
        }
    }
    // A modal Show returns once the window is closed, so the DGSActive test below sees what was
    // decided in it.
    setup.Show(forms::vbModal);
    dgsSetup_.reset();

    if (m_myDigital->DGSActive()) {
        if (_DPirel35* a = aScan()) {
            a->setDACMode(4);
            a->setCurveMode(1);
        }
    } else {
        const QString key = regKeyName_;
        regKeyName_ = key + QStringLiteral("\\PreDGS");
        LoadFromRegistry();
        // The path is built from regKeyName_ while it still ends in PreDGS. Putting the plain name
        // back before this line would delete the instrument's own settings instead of the
        // temporary copy.
        RegDeleteTree(HKEY_LOCAL_MACHINE, QString::fromUtf16(kSettingsRoot) + QLatin1Char('\\') + regKeyName_);
        regKeyName_ = key;
    }

    SetNewPulserReceiverCaption();
    if (panel) {
        panel->Move(left, top);
        panel->setEnabled(true);
        panel->ZOrder(0);
    }
}

bool Korin34::dgsTableExists() const
{
    const QString folder = sys::libraryFolder(reinterpret_cast<const void*>(&windows));
    // An error during the search, such as an unreadable drive, counts as no table, and the DGS
    // button then does nothing.
    try {
        return !vb::Dir(folder + QStringLiteral("\\DGS\\dgstable.dat")).isEmpty();
    } catch (const vb::Error&) {
        return false;
    }
}

void Korin34::ChangeDGS2DAC()
{
    Korin34Dig& d = need(m_myDigital);
    // Any mode other than 4 means there is no DGS curve to convert, and the locks are left as they
    // are.
    if (vb::CInt(d.DacMode()->Value()) != 4)
        return;
    d.ConvertDGSToDAC();
    m_myPulser->setEnabled(vb::True);
    m_myResiver->setEnabled(vb::True);
    lockDigitalForDGS(false);
    // The pulser and receiver warn about disabled parameters while this flag is set, so it has to
    // fall together with the locks.
    context().DGSCurveActive = false;
    SetNewPulserReceiverCaption();
}

void Korin34::setDGSMode(vb::Bool v)
{
    Korin34Dig& d = need(m_myDigital);
    d.setDGSActive(v);
    // The shared flag follows what the digitizer reports after the call, not the value that was
    // asked for.
    context().DGSCurveActive = bool(d.DGSActive());
    SetNewPulserReceiverCaption();
}

// ---------------------------------------------------------------------------
// Events of the board objects

void Korin34::m_myDigital_ChangeDGSState(int16_t DacMode)
{
    if (digitalDisplay() > 2)
        return;
    bool lock;
    if (DacMode == 4) {
        // A disabled receiver means the lock is already in place, so a repeated event refreshes
        // the caption and no more.
        if (!m_myResiver->Enabled()) {
            SetNewPulserReceiverCaption();
            return;
        }
        m_myResiver->setEnabled(vb::False);
        // Three pulser parameters are disabled one by one instead of the whole pulser, which
        // leaves the repetition frequency adjustable under a DGS curve. The other branch can
        // enable everything in one call.
        m_myPulser->Damping()->setEnabled(vb::False);
        m_myPulser->PulseWidth()->setEnabled(vb::False);
        m_myPulser->Tuning()->setEnabled(vb::False);
        lock = true;
    } else {
        m_myPulser->setEnabled(vb::True);
        m_myResiver->setEnabled(vb::True);
        lock = false;
    }
    lockDigitalForDGS(lock);
    SetNewPulserReceiverCaption();
}

void Korin34::m_myDigital_ChangeOccured()
{
    const LibraryContext& c = context();
    if (c.GainFrozen || c.PeakFrozen)
        Unfreeze();
}

void Korin34::m_myPulser_ChangeOccured()
{
    const LibraryContext& c = context();
    if (c.GainFrozen || c.PeakFrozen)
        Unfreeze();
}

void Korin34::m_myResiver_ChangeOccured()
{
    const LibraryContext& c = context();
    if (c.GainFrozen) {
        // The receiver raises GainChanging just around the event of a gain change. Such a change
        // keeps the freeze and is passed to the digitizer as long as Reject is at 0; a mode or
        // filter change arrives with the flag down and unfreezes.
        if (!(m_myDigital->Reject()->Value() > 0) && c.GainChanging)
            m_myDigital->SetGainChange(m_myResiver->Gain()->Value());
        else
            Unfreeze();
    } else if (c.PeakFrozen) {
        Unfreeze();
    }
}

void Korin34::m_myDigital_SetMyGain()
{
    m_myDigital->setGainProperty(m_myResiver->Gain());
}

void Korin34::m_myDigital_FFTChange(vb::Bool FFTOn)
{
    QObject* m = menu();
    if (FFTOn) {
        // Page 8 belongs to the spectrum and lies outside the 0 to 7 that setMenuNo accepts.
        // Switching off always returns to page 2. The panel takes the menu's place when both
        // exist; without a panel the menu is merely disabled.
        setBoardsMenu(8);
        if (m) {
            letMember(m, u"Enabled", vb::False);
            if (m_fftPanelRef) {
                setControlVisible(m_fftPanelRef, true);
                zOrderFront(m_fftPanelRef);
                setControlVisible(m_mymenuRef, false);
            }
        }
    } else {
        setBoardsMenu(2);
        if (m) {
            letMember(m, u"Enabled", vb::True);
            if (m_fftPanelRef) {
                setControlVisible(m_mymenuRef, true);
                setControlVisible(m_fftPanelRef, false);
            }
        }
    }
}

void Korin34::m_mymenu_MenuChanged()
{
    // Page changes made while the driver is disabled are ignored here; setEnabled later writes
    // menuNo_ back to the control.
    if (!enabled_)
        return;
    QObject* m = menu();
    if (digitalDisplay() == 4) {
        if (vb::CInt(getMember(m, u"MenuNo")) == 2)
            return;
        // The menu control's own event for this change ends at the test above.
        letMember(m, u"MenuNo", int16_t(2));
        // The menu shows page 2 while the boards stay on page 8, so the two numbers differ on
        // purpose in display 4.
        setBoardsMenu(8);
        m_myDigital->Reject()->setEnabled(vb::False);
        letMember(m, u"Enabled", vb::False);
        return;
    }
    // menuNo_ is set before the button is updated, because updateDBMMButton decides by it.
    menuNo_ = vb::CInt(getMember(m, u"MenuNo"));
    updateDBMMButton();
    setBoardsMenu(menuNo_);
}

void Korin34::updateDBMMButton()
{
    if (forms::CommandButton* b = panelButtons().DBMMButton)
        b->setVisible(m_myDigital && vb::CInt(m_myDigital->DacMode()->Value()) == 3 && menuNo_ == 6);
}

void Korin34::m_fftPanel_StartMeasure()
{
    if (aScanPicture_ && aScanPicture_->Visible())
        Unfreeze();
}

void Korin34::setMenuNo(int16_t v)
{
    // Display 4 pins the page, and page 8 is refused here. With a menu control just the control is
    // written, and its MenuChanged event carries the page to the boards; without one they are set
    // directly.
    if (digitalDisplay() == 4 || v < 0 || v > 7)
        return;
    if (QObject* m = menu())
        letMember(m, u"MenuNo", v);
    else
        setBoardsMenu(v);
}

void Korin34::setEnabled(vb::Bool v)
{
    enabled_ = v;
    // Under an active DGS curve the boards keep their state, since enabling them here would undo
    // the DGS lock.
    if (!(m_myDigital && m_myDigital->DGSActive())) {
        need(m_myPulser).setEnabled(v);
        need(m_myResiver).setEnabled(v);
        need(m_myDigital).setEnabled(v);
    }
    // This relies on enabled_ being set above: the menu's handler ignores events while the driver
    // is disabled.
    if (QObject* m = menu(); m && v)
        letMember(m, u"MenuNo", menuNo_);
}

void Korin34::setMultilanguageID(int32_t)
{
    // The argument is ignored; the language handle comes from the shared context and is passed on
    // to the boards and the menu.
    LibraryContext& c = context();
    multilanguageID_ = c.LanguageLibrary;
    c.NoticeLangHandle = multilanguageID_;
    need(m_myPulser).setLangHandle(multilanguageID_);
    need(m_myResiver).setLangHandle(multilanguageID_);
    need(m_myDigital).setLangHandle(multilanguageID_);
    if (QObject* m = menu())
        letMember(m, u"MultilinID", int32_t(multilanguageID_));
    if (PRForm && PRForm->form().isLoaded()) {
        PRForm->IniSurface();
        SetNewPulserReceiverCaption();
    }
    c.HelpUnavailable = true;
    LoadHelpFile();
}

void Korin34::setMyMenu(ObjectRef v)
{
    // The old control must be looked up before m_mymenuRef changes, as menu() goes by that
    // reference. The name given to connectEvents matches the prefix of m_mymenu_MenuChanged.
    if (QObject* old = menu())
        disconnect(old, nullptr, this, nullptr);
    m_mymenuRef = v;
    if (QObject* m = menu()) {
        com::connectEvents(m, this, u"m_mymenu");
        letMember(m, u"MultilinID", int32_t(multilanguageID_));
    }
}

void Korin34::setMyFFTPanel(ObjectRef v)
{
    if (QObject* old = fftPanel())
        disconnect(old, nullptr, this, nullptr);
    m_fftPanelRef = v;
    if (QObject* p = fftPanel())
        com::connectEvents(p, this, u"m_fftPanel");
}

// ---------------------------------------------------------------------------
// Closing and the special button

void Korin34::PRForm_UnloadRequest()
{
    forms::Screen.setMousePointer(forms::vbHourglass);
    // The settings are saved while the panel and its buttons are still attached. Clearing the
    // freeze button afterwards does not alter the freeze, and the notification goes out last, when
    // the panel has been released.
    SaveToRegistry();
    DGSButton = nullptr;
    setFreezeButton({});
    setSpecialButton({});
    Fire(vb::False);
    releaseLargePanel();
    forms::Screen.setMousePointer(forms::vbDefault);
    notify(100);
}

void Korin34::m_SpecialButton_Click()
{
    forms::Screen.setMousePointer(forms::vbHourglass);
    notify(101);
    forms::Screen.setMousePointer(forms::vbDefault);
}

void Korin34::setSpecialButton(ObjectRef v)
{
    if (m_SpecialButton)
        disconnect(m_SpecialButton, nullptr, this, nullptr);
    m_SpecialButtonRef = v;
    m_SpecialButton = v ? qobject_cast<forms::CommandButton*>(objectOf(v)) : nullptr;
    if (m_SpecialButton)
        connect(m_SpecialButton, &forms::Control::Click, this, &Korin34::onSpecialButtonClick);
}

} // namespace dravik36
