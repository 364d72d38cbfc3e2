#pragma once
// The base of the on-line map windows of the combined-scanning modules (the
// pulse-echo, attenuation and corrosion windows): a wizard page that takes
// the instrument after the notifier, with the routines those windows share:
// their button captions, the two captions of the window (recording and busy)
// and Exit. A failed save is told with ReportSaveFailure (inspform.h).
#include "unsavedscan.h"
#include "wizardpage.h"

namespace dravik36 {
class _PRNotify;
}

namespace tmpl::cscan {

class InspFormBase : public WizardPage {
    Q_OBJECT

public:
    explicit InspFormBase(Module& module = thisModule());
    ~InspFormBase() override;

    InstrumentHandOver instrumentHandOver() const override { return InstrumentHandOver::AfterNotifier; }

    // The window recording: default pointer, "Sorvik On-Line Imaging".
    void NewCaption_1();
    // The map busy: the custom pointer, text 338.
    void NewCaption_2();
    // What the window prepares before recording: nothing.
    virtual void Preparation() {}

    // The window's own sink of the instrument's notifications.
    com::Ref<dravik36::_PRNotify> myNotify;

    // What the scan holds that no file took.
    const UnsavedScan& unsavedScan() const { return m_scan; }

public slots:
    // After the question of an unsaved scan: the instrument's windows
    // closed, the noise output 0, then the end of the wizard.
    virtual void cmdExit_Click();
    // Saves the scan (the map window's Save).
    virtual void cmdSave_Click() = 0;

protected:
    // Before Exit, Clear, Back or the window's close drop an unsaved scan the
    // operator is asked (UnsavedScan); No (false) goes back to recording.
    bool ConfirmDiscard();
    // Holds the recording while the question is up (true) and gives it back
    // after (false): nothing here.
    virtual void holdRecording(bool held) { (void)held; }
    // The window manager's close is Exit.
    void windowClosing() override;

    UnsavedScan m_scan; // since the window opened, the last save or the last clear

    // CmdUnzoom 328 [ESC], Command1, cmdBack 331 [ESC], cmdSave 332,
    // cmdExit 333 [4], cmdClear 334 [2], cmdZoom 335 [3].
    void SetCaptions() override;
};

} // namespace tmpl::cscan
