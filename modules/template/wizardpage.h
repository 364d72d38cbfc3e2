#pragma once
// The base of every step page of the wizard. The controller loads a page,
// hands it the step notifier (and, to the pages that drive it, the
// instrument), calls AttachInspector and shows it; it unloads the page when
// the step ends. What all pages share lives here:
// - the window: a fixed dialog without control box or task-bar entry in the
//   background colour, centred at load, its captions from the language
//   library (Next 345, Back 331 " [ESC]", Exit 333 " [4]");
// - the standard buttons by name: Next, Back and Exit raise the step events
//   and do nothing after (the page is gone by then); the hidden Command1
//   (Cancel: Escape runs Back, or Exit where there is no Back) and Command2
//   (Default: Enter presses the focused button of those the page lists);
// - the host's hot keys (m_chimet, connected last in AttachInspector): 4 and
//   8 are carried out from the 100 ms deferral timer as Exit and Next (the
//   last key before the tick wins), 7 moves the focus along the page's order;
// - the on-screen keyboard: a click into an edit box types there, the focus
//   on any other control detaches it;
// - value pictures: the caption turns white while the value has the focus,
//   the arrow keys step the value, a click on the caption focuses the value;
// - unloading writes the values back (WriteBack) and drops the hot keys; it
//   is never cancelled.
#include "moduledecl.h"
#include "mynotifier.h"
#include "pagelook.h"

#include <com/events.h>
#include <com/unknown.h>
#include <forms/form.h>
#include <vb/variant.h>

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QImage;

namespace forms {
class CommandButton;
class Control;
class Label;
class OptionButton;
class PictureBox;
class Timer;
} // namespace forms

namespace brantle06 {
class _CmdButton;
class _TTPic;
}

namespace corvex2006 {
class _Corvex2006;
}

namespace dravik36 {
class _Instrument;
}

namespace graven {
class _DISpin;
}

namespace tmpl {

class Inspector;
class InspParam;
class frmBack;

// Colours of the pages.
inline constexpr gdi::OleColor kCaptionBack = 0x00800000; // navy
inline constexpr gdi::OleColor kCaptionText = 0x0000FFFF; // yellow
inline constexpr gdi::OleColor kCaptionFocus = 0x00FFFFFF; // white

// Hot keys of the host's manager that the pages answer.
enum PageHotKey : int16_t { hkExit = 4, hkFocus = 7, hkNext = 8 };
// The action a deferred Back button leaves for the deferral timer.
inline constexpr int16_t kDeferredBack = 999;

// The host's hot keys rest while it lives (the manager's BeginModal, and its
// EndModal when it goes; null: nothing): a box raised meanwhile is answered
// before a key is taken again, so a key pressed at the box opens no second one.
class HotKeysAtRest {
public:
    explicit HotKeysAtRest(QObject* hotKeys);
    ~HotKeysAtRest();
    HotKeysAtRest(const HotKeysAtRest&) = delete;
    HotKeysAtRest& operator=(const HotKeysAtRest&) = delete;

private:
    QPointer<QObject> hotKeys_;
};

class WizardPage : public forms::Form {
    Q_OBJECT

public:
    explicit WizardPage(Module& module = thisModule());
    ~WizardPage() override;

    // Set by the wizard controller before AttachInspector.
    com::Ref<MyNotifier> m_appNotifier;
    // The instrument, for the pages that drive it (probe, scan set-up,
    // on-line imaging); the others leave it empty.
    com::Ref<dravik36::_Instrument> m_dravik;
    // The wizard's background window that opened the page (the on-line
    // imaging window fills and places its colour scale); null outside a wizard.
    frmBack* m_background = nullptr;

    // When the controller hands the page the instrument: not at all, before
    // m_appNotifier (probe and set-up pages) or after it (on-line imaging);
    // ByStep (the default) leaves it to the controller's table of steps.
    enum class InstrumentHandOver { None, BeforeNotifier, AfterNotifier, ByStep };
    virtual InstrumentHandOver instrumentHandOver() const { return InstrumentHandOver::ByStep; }

    // m_inspector = TheInspector, FillControls, then the hot keys. A page
    // that overrides it ends with connectHotKeys().
    virtual void AttachInspector(Inspector& TheInspector);

    Module& module() const { return m_module; }
    Inspector* inspector() const;
    int16_t pendingKey() const { return m_pendingKey; }
    forms::Timer* deferralTimer() const { return m_deferralTimer; }
    // The names of the standard buttons ("" where the page has none).
    const QString& nextButton() const { return m_next; }
    const QString& backButton() const { return m_back; }
    const QString& exitButton() const { return m_exit; }
    // The keyboard's current target (0: detached), as last set by the page.
    int32_t keyboardTarget() const { return m_keyboardTarget; }

    // The host's hot-key manager the page listens to (null before attach).
    QObject* hotKeySource() const { return m_chimet; }

    // Runs the Click handler of the named control: the page's slot
    // <name>_Click. False when the page has none.
    bool runClick(const QString& name);
    // The text the named value picture printed last (printCentred); "" for
    // none or after it printed nothing.
    QString printedText(const QString& boxName) const { return m_printed.value(boxName.toLower()); }

public slots:
    // The host's hot keys; errors are passed over.
    virtual void m_chimet_HotKeyPressed(int16_t KeyIndex);
    // Escape: the Click of Back, or of Exit on a page without Back.
    virtual void Command1_Click();
    // Enter: the focused control, when the page lists it (enterTargets):
    // a button is pressed, an option selected, a check box toggled.
    virtual void Command2_Click();

protected:
    // The window manager's close does what the page's Exit does (its Back on
    // a page without Exit, Escape on a page with neither): the wizard goes on
    // or ends as from the page's own button, never leaving the background
    // alone.
    void windowClosing() override;

    // --- the window -----------------------------------------------------
    // The look of a page: caption (the design-time English title, never
    // translated), size in twips, fixed dialog, no control box, not in the
    // task bar, the page background; movable only where asked.
    void designPage(const QString& caption, double width, double height, bool movable = false);
    // Centres the page on the screen.
    void centre();
    // Form_Load: centre, SetCaptions. A page may do more before or after.
    void Form_Load() override;
    // Command1 and Command2 go out of sight, left of the page.
    void Form_Resize() override;
    // WriteBack, hot keys dropped; never cancels.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    // Label and button captions by number (called at load; a page may call
    // it again in AttachInspector).
    virtual void SetCaptions() {}
    // Fills the controls from the inspection parameters (AttachInspector).
    virtual void FillControls() {}
    // Writes the values back and switches off what the page switched on.
    virtual void WriteBack() {}

    // --- captions -------------------------------------------------------
    QString LangString(int id) const;
    QString nextCaption() const;              // 345
    QString backCaption() const;              // 331 " [ESC]"
    QString exitCaption() const;              // 333 " [4]"
    QString keyCaption(int id, int key) const; // id " [key]"
    // (Back and Exit take their numbers from the identity.)
    // Caption of a widget-library button (late-bound), or of a label or
    // standard button on the page.
    void setCaptionOf(const QString& controlName, const QString& caption);

    // --- building -------------------------------------------------------
    // The page's standard buttons by control name ("" for none).
    void setStandardButtons(const QString& next, const QString& back, const QString& exit);
    // A widget-library edit box or button; its events go to the page's slots
    // <name>_Click, <name>_Change, <name>_GotFocus. A box's Click points the
    // keyboard at it; a button's focus detaches the keyboard; buttons are
    // Enter targets.
    com::Ref<com::IUnknown> placeEditBox(const QString& name, double left, double top, double width, double height);
    com::Ref<com::IUnknown> placeCmdButton(const QString& name, double left, double top, double width,
                                           double height);
    // The same, answering the button's own interface.
    com::Ref<brantle06::_CmdButton> button(const char* name, double left, double top, double width, double height);
    // A text box (placeEditBox, font "Arial") with its label: transparent,
    // navy bold 8.25-point "MS Sans Serif", sized to its design-time caption,
    // standing just above the box.
    com::Ref<com::IUnknown> placeTextBox(const QString& box, const QString& label, const QString& caption,
                                         double left, double top, double width, double height);
    // The named parameter into the named box (InspParam.GetTextValue) and
    // back (SetTextValue).
    void fillBox(const QString& box, const QString& param);
    void takeBox(const QString& box, const QString& param);
    // The on-screen keyboard Hollin1.
    void placeKeyboard(double left, double top, double width, double height);
    // Command1 (Cancel) and Command2 (Default) at their design place.
    void addKeyButtons(double left, double top, double width = 1215, double height = 495);
    // The deferral timer of hot keys 4 and 8 (Timer1, or Timer2 on pages
    // whose Timer1 has another task): 100 ms, disabled.
    forms::Timer* addDeferralTimer(const QString& name);
    // A value's caption: navy, yellow bold centred text, single border.
    forms::Label* addValueCaption(const QString& name, double left, double top, double width, double height);
    // A value picture: navy text in the given font on the given ground.
    forms::PictureBox* addValuePicture(const QString& name, double left, double top, double width, double height,
                                       const gdi::FontDesc& font, gdi::OleColor back = kValueBack);
    // A spinner of the widget library; its events go to the page's slots
    // <name>_ValueUp and <name>_ValueDown. With detaches its focus detaches
    // the keyboard.
    com::Ref<graven::_DISpin> placeSpin(const QString& name, double left, double top, bool detaches,
                                        double width = 255, double height = 615);
    // A picture of the widget library (TTPic) showing the image.
    com::Ref<brantle06::_TTPic> placeSketch(const QString& name, double left, double top, double width,
                                            double height, const QImage& image);
    // The position control of the monitors, 300 twips high.
    com::Ref<corvex2006::_Corvex2006> placePositionControl(double left, double top, double width);
    // A disabled timer whose tick runs tick.
    forms::Timer* addTimer(const QString& name, int interval, std::function<void()> tick);
    // Ties a value picture to its caption and spinner handlers: the caption
    // white while the picture has the focus, arrow keys up (38, 39) and down
    // (37, 40), a click on the caption focuses the picture, the picture's
    // focus detaches the keyboard.
    void bindValuePicture(forms::PictureBox& picture, forms::Label& caption, std::function<void()> up,
                          std::function<void()> down);
    // A control whose focus detaches the keyboard (spinners, options, lists).
    void detachOnFocus(forms::Control& control);
    // A label whose click gives the named control the focus.
    void labelFocuses(forms::Label& label, const QString& controlName);
    // A list's caption: its click focuses the list, and it is lit while the
    // list has the focus, as a value's caption is.
    void bindListCaption(forms::Label& caption, forms::Control& list);
    // A value stepped: its picture repainted and given the focus.
    void stepped(forms::PictureBox& picture);
    // The instrument's small A-scan window (ShowSmallWindow with these
    // arguments) opened over a corner of this window and kept in sight above
    // it while both are up: lifted again whenever this window is shown,
    // activated or clicked (which brings it up under a window manager, also
    // when it is active already). It takes no activation and is no window on
    // top, so dialogs opened later lie over both. The window opened, or null.
    forms::Form* ShowSmallWindowOver(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition);
    // A value picture's Paint: the whole box filled with its back colour and
    // the text printed centred both ways.
    void printCentred(forms::PictureBox& box, const QString& text);

    // --- values -----------------------------------------------------------
    // A 16-bit parameter brought into low..high: a value outside is replaced
    // by the nearer limit and written back. Answers the value kept.
    static int16_t keepInRange(InspParam& param, int16_t low, int16_t high);
    // A parameter's value as a single, whatever its type.
    static float singleOf(const InspParam& param);

    // --- hot keys and focus ----------------------------------------------
    // m_chimet = m_inspector.HKMan: connects m_chimet_HotKeyPressed.
    void connectHotKeys();
    void dropHotKeys();
    // The fixed, closed focus order of hot key 7 (control names).
    virtual QStringList focusOrder() const { return {}; }
    // The control hot key 7 goes to from a control outside the order (or
    // none): the last of the order; empty, the focus stays.
    virtual QString focusFallback() const;
    // Whether the cycle may stop at the control: shown, enabled, not locked.
    virtual bool canCycleTo(forms::Control& control) const;
    // Hot key 7: the control after the active one in the order, passing over
    // the ones that cannot take it; from an unlisted or no control, the
    // focusFallback. An option group keeps the option that was selected.
    void MoveFocus();
    // The deferral timer's tick: 8 runs Next, 4 runs Exit, 999 runs Back;
    // m_pendingKey stays. A page may add a condition.
    virtual void DeferralTimer_Timer();
    // Whether a click on the standard buttons only notes its action (Next 8,
    // Back 999, Exit 4) for the deferral timer, as the hot keys do.
    virtual bool buttonsDeferred() const { return false; }
    // The controls Enter acts on (default: the buttons placed by placeCmdButton).
    virtual QStringList enterTargets() const { return m_buttons; }

    // Runs the Click of the standard buttons.
    void NextClick();
    void BackClick();
    void ExitClick();

    // Gives the named control the focus, where there is one that can take it.
    void focus(const char* name);
    // Whether this is the first paint since FillControls set m_firstPaint
    // (true once).
    bool takeFirstPaint();

    // --- on-screen keyboard -------------------------------------------------
    // Points the keyboard at the named edit box (its hWnd).
    void SetKeyboardTarget(const QString& editBoxName);
    void DetachKeyboard();

    // Null once the Inspector has gone: a page unloaded after it writes nothing.
    QPointer<Inspector> m_inspector;
    QPointer<QObject> m_chimet;
    int16_t m_pendingKey = 0;
    com::Ref<com::IUnknown> Hollin1;
    forms::CommandButton* Command1 = nullptr;
    forms::CommandButton* Command2 = nullptr;
    bool m_firstPaint = false;

private:
    void keyboardTo(int32_t hWnd);
    // The caption white while the control has the focus, yellow otherwise.
    void lightWhileFocused(forms::Control& control, forms::Label& caption);
    com::Ref<com::IUnknown> placeWidget(const char* progId, const QString& name, double left, double top,
                                        double width, double height);

    // A deferred click of a standard button: its action noted, the timer on.
    void deferClick(const QString& name);

    Module& m_module;
    forms::Timer* m_deferralTimer = nullptr;
    com::EventSink* m_deferredClicks = nullptr;
    QString m_next, m_back, m_exit;
    QStringList m_buttons;
    int32_t m_keyboardTarget = 0;
    QHash<QString, QString> m_printed; // by the box's name in lower case
};

// The base of the pages whose values spinners step (the probe and scan set-up
// pages): the instrument handed over before the notifier, the step size
// (Option1 to Option3, kept from one run to the next under the page's own
// key) and the deferral timer Timer1.
class StepPage : public WizardPage {
    Q_OBJECT

public:
    StepPage(Module& module, const QString& stepKey);
    ~StepPage() override;

    InstrumentHandOver instrumentHandOver() const override { return InstrumentHandOver::BeforeNotifier; }
    // 0 coarse, 1 medium, 2 fine.
    int16_t setupStep() const { return m_setupStep; }

    forms::OptionButton* Option1 = nullptr; // coarse
    forms::OptionButton* Option2 = nullptr; // medium
    forms::OptionButton* Option3 = nullptr; // fine
    forms::Timer* Timer1 = nullptr;

protected:
    // WriteBack and the hot keys dropped (WizardPage), then SaveSteps.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    // The step-size group: its caption ("Setup Step", 3375 x 255 at left,
    // top) and Option1 to Option3 (Coarse, Medium, Fine) in a row 240 twips
    // below it, navy on the page's ground in the given font, Medium selected
    // as designed; choosing one sets setupStep. With detaches the options'
    // focus detaches the keyboard. Answers the caption.
    forms::Label* placeSteps(const QString& captionName, double left, double top, const gdi::FontDesc& font,
                             bool detaches);
    // The step size from the registry (the module's word, the page's key),
    // and back.
    void LoadSteps();
    void SaveSteps();

    int16_t m_setupStep = 1;

private:
    QString m_stepKey;
};

} // namespace tmpl
