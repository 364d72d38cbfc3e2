#pragma once
// The wizard controller: the module's background window. It fills the
// screen behind everything, owns the module's instrument from its load to
// the end of the module, and leads the operator through the wizard: each
// step's page (from the module's page factory) is loaded, handed what it
// needs and shown; when the page asks for the next step, the previous one
// or the end through MyNotifier, the controller unloads it and opens the
// next. Between the inspection data and the probe page the instrument's own
// large window holds the screen and answers through a PRNotify object.
// Unloading the window closes the module.
#include "moduledecl.h"
#include "mynotifier.h"
#include "pagefactory.h"
#include "wizardpage.h"

#include <com/unknown.h>
#include <forms/form.h>

#include <QImage>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace dravik36 {
class _Instrument;
class _PRNotify;
} // namespace dravik36

namespace forms {
class ImageList;
class Timer;
} // namespace forms

namespace tmpl {

class Inspector;

class frmBack : public forms::Form {
    Q_OBJECT

public:
    // Without a factory the module's own (Module::makePageFactory) or the
    // template's is used.
    explicit frmBack(Module& module = thisModule(), std::unique_ptr<PageFactory> factory = {});
    ~frmBack() override;

    // Set by Inspector.Start after the load, before the show.
    // Held until the module closes, so that a host that lets the Inspector
    // go first leaves the wizard one to close.
    com::Ref<Inspector> m_inspector;

    // What a step change does besides the page: open the page of the new
    // step, or the instrument's large window (under the step given: the
    // template's tables give the current one), and switch firing on or off
    // first.
    struct Transition {
        enum class Target { Page, LargeWindow };
        int16_t step = 0;
        Target target = Target::Page;
        std::optional<bool> fire;
        // Firing switched once the new page has loaded, before it is
        // attached and shown, instead of before the load.
        bool fireAfterLoad = false;
        // The factory's step of the page to open, where a module shows
        // another step's page under this step number; 0: step's own.
        int16_t page = 0;
    };
    // The NextStep and BackStep tables by the current step; none: the event
    // does nothing. A module that adds or drops steps overrides them.
    virtual std::optional<Transition> NextStepOf(int16_t step) const;
    virtual std::optional<Transition> BackStepOf(int16_t step) const;
    // Whether NextStep unloads the step's page before NextStepOf is asked, for
    // a table that reads what the page commits (default: asked first).
    virtual bool leavesPageBeforeNextStep(int16_t) const { return false; }

    // When a step's page receives the instrument, for pages that leave it to
    // the controller: before m_appNotifier on the probe and set-up pages,
    // after it on the on-line imaging window, not at all elsewhere.
    virtual WizardPage::InstrumentHandOver InstrumentHandOverOf(int16_t step) const;

    int16_t step() const { return m_step; }
    WizardPage* currentForm() const { return m_currentForm; }
    // The page object of a step, when the controller holds one.
    WizardPage* pageOf(int16_t step) const;
    PageFactory& pageFactory() { return *m_factory; }
    const com::Ref<dravik36::_Instrument>& instrument() const { return m_dravik; }
    const com::Ref<MyNotifier>& notifier() const { return m_appNotifier; }
    forms::Timer* startTimer() const { return tmrStart; }
    forms::Timer* exitTimer() const { return tmrExit; }
    // The hidden colour scale the on-line imaging window places and shows.
    const com::Ref<com::IUnknown>& colourScale() const { return IColScale1; }
    // The picture of the large window's special button (a module may draw its own).
    virtual QImage SpecialPicture() const;

public slots:
    void m_appNotifier_NextStep();
    void m_appNotifier_BackStep();
    void m_appNotifier_ExitApp();
    void myNotify_Notification(int16_t NotifyMessage);
    // The first page once the window stands (a module may open another).
    virtual void tmrStart_Timer();
    void tmrExit_Timer();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    // The answers to the large window: 100 (it closed: back to the
    // inspection data, under the hourglass) and 101 (its special button: on
    // to the probe page). Both stop firing first where StopsFiringOnAnswer
    // says so, close the instrument's windows and detach the hot keys and
    // the notification sink.
    virtual void AnswerClose();
    virtual void AnswerSpecial();
    virtual bool StopsFiringOnAnswer() const;
    // The end of the wizard writes noise level 0 to the module board.
    virtual bool ExitWritesNoise() const { return true; }
    // What a module adds when the window closes, after the module closed.
    virtual void QueryUnloadHook() {}

    // Leaving the current page: unload, forget, let pending messages run
    // (twice where asked).
    void LeavePage(int doEvents = 1);
    // Loads the page of the step (or the factory's page of that number; 0:
    // the step's own), then runs afterLoad, hands it the instrument and the
    // notifier in its order, attaches the Inspector and shows it. False
    // (nothing done) when the step has no page.
    bool OpenPage(int16_t step, int16_t pageStep = 0, const std::function<void()>& afterLoad = {});
    // The instrument's large window: sink and hot keys, then show.
    void OpenLargeWindow();
    // Runs a transition: leave the page, fire, open.
    void Go(const Transition& t, int doEvents = 1);
    // The page object of a step, made by the factory on first need.
    WizardPage* ensurePage(int16_t step);
    // The large window's answers: leave it, then the page of the step.
    void LeaveLargeWindow();
    // Noise level 0 (where the module writes it), no firing, the instrument let go; the pages' hold on it too.
    void stopInstrument();
    void releasePages();
    // Unloads every page of the wizard that is loaded.
    void unloadPages();

    Module& m_module;
    std::unique_ptr<PageFactory> m_factory;
    std::map<int16_t, std::unique_ptr<WizardPage>> m_pages;
    com::Ref<MyNotifier> m_appNotifier;
    com::Ref<dravik36::_PRNotify> myNotify;
    com::Ref<dravik36::_Instrument> m_dravik;
    int16_t m_step = 0;
    QPointer<WizardPage> m_currentForm;
    bool m_started = false;
    // Opened by OpenWizard: the window goes once it has unloaded itself.
    bool m_deleteOnUnload = false;
    friend void OpenWizard(Inspector& inspector, frmBack* back);

    com::Ref<com::IUnknown> IColScale1;
    forms::ImageList* ImageList1 = nullptr;
    forms::Timer* tmrStart = nullptr;
    forms::Timer* tmrExit = nullptr;
};

// Loads the controller, hands it the Inspector and shows it; the window
// (made with new) deletes itself once it has unloaded at the end. A module
// with a controller of its own calls it from its Module::showWizard.
void OpenWizard(Inspector& inspector, frmBack* back);
// Module::showWizard of the template: OpenWizard with the template's frmBack.
void ShowWizard(Inspector& inspector);
// The controller the last ShowWizard opened (tests), or null once it is gone.
frmBack* runningWizard();

} // namespace tmpl
