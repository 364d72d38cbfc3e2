#pragma once
// The base of the on-line map windows of the combined-scanning modules (the
// pulse-echo, attenuation and corrosion windows): a wizard page that takes
// the instrument after the notifier, with the routines those windows share:
// their button captions, the two captions of the window (recording and busy)
// and Exit. A failed save is told with ReportSaveFailure (inspform.h).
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

public slots:
    // The instrument's windows closed, the noise output 0, then the end of the wizard.
    virtual void cmdExit_Click();

protected:
    // CmdUnzoom 328 [ESC], Command1, cmdBack 331 [ESC], cmdSave 332,
    // cmdExit 333 [4], cmdClear 334 [2], cmdZoom 335 [3].
    void SetCaptions() override;
};

} // namespace tmpl::cscan
