/*
 * Builds a wizard page from forms and COM controls and turns its clicks, keys and hot keys into
 * calls of slots found by name. designPage() comes first in a design, as it forgets what an
 * earlier one placed. AttachInspector() fills the boxes and connects the hot keys;
 * Form_QueryUnload() writes the boxes back and disconnects. Hot keys and deferred clicks share
 * m_pendingKey and one timer, whose tick runs the action. StepPage adds a group of three step
 * sizes that is saved when the page unloads.
 */
#include "wizardpage.h"

#include "inspector.h"
#include "module.h"
#include "moduleclass.h"
#include "module1.h"
#include "stepchoice.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <com/picture.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <forms/timer.h>
#include <controls/input/graven/interface/graven.h>
#include <instrument/interface/dravik36.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <outside/hollin/interface/hollin.h>

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace tmpl {

namespace {

// Runs f; a failure of the statement is passed over (the hot-key handler
// and the focus moves go on with the next statement).
template <class F>
void skipOnError(F&& f) noexcept
{
    try {
        f();
    } catch (...) {
    }
}

void let(QObject* object, QStringView member, const vb::Variant& value)
{
    const vb::Variant args[] = {value};
    com::invoke(object, member, com::CallKind::Let, args);
}

// Keeps a small window over a corner of a larger one. A window manager
// raises the larger one at each click in it, whether or not the click
// activates it, and its showing or activation may bring it up as well: the
// small one is lifted back over it each time. (A transient tie would keep
// it above by itself, but the manager reads that tie only when the small
// window is mapped, and it is mapped before the larger one.)
class KeptOver : public QObject {
public:
    // The page's window is the parent, so the filter goes when that window does, and nobody else
    // has to delete it. The filter on the application is needed because mouse presses go to the
    // child widget under the pointer and not to the window.
    KeptOver(forms::Form& page, forms::Form& small) : QObject(page.window()), page_(&page), small_(&small)
    {
        page.window()->installEventFilter(this);
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::WindowActivate:
            if (page_ && page_->isLoaded() && o == page_->window())
                lift();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // The widget pressed may be any child of the page, so its top-level window is
            // compared.
            if (auto* w = qobject_cast<QWidget*>(o); w && page_ && page_->isLoaded() && w->window() == page_->window())
                lift();
            break;
        default:
            break;
        }
        // Only watches: the event goes on to its receiver in every case.
        return false;
    }

private:
    void lift()
    {
        // A small window that is closed or hidden is left alone, so lifting never brings one back.
        if (small_ && small_->isLoaded() && small_->window()->isVisible())
            small_->ZOrder(0);
    }

    QPointer<forms::Form> page_;
    QPointer<forms::Form> small_;
};

} // namespace

WizardPage::WizardPage(Module& module) : m_module(module) {}

WizardPage::~WizardPage() = default;

// --- the window ----------------------------------------------------------

void WizardPage::designPage(const QString& caption, double width, double height, bool movable)
{
    setCaption(caption);
    setBackColor(kPageBack);
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setShowInTaskbar(false);
    setMoveable(movable);
    Move(Left(), Top(), width, height);
    // A fresh design: the buttons are placed again.
    m_buttons.clear();
    // The pointers of an earlier design are cleared, since Form_Resize(), keyboardTo(),
    // deferClick() and the timer's tick take a non-null pointer as a control that is there.
    m_deferralTimer = nullptr;
    Hollin1.reset();
    Command1 = Command2 = nullptr;
    m_keyboardTarget = 0;
    // The sink itself is kept for the next design; only its connections to the earlier buttons go.
    if (m_deferredClicks)
        m_deferredClicks->disconnectAll();
}

void WizardPage::centre()
{
    Move((forms::Screen.Width() - Width()) / 2, (forms::Screen.Height() - Height()) / 2);
}

void WizardPage::Form_Load()
{
    centre();
    SetCaptions();
}

// Puts the two key buttons wholly left of the client area: a width of 1000 gives a left of -1100
// and a right edge at -100. They stay visible to the form, so Esc and Enter still reach them, but
// the operator does not see them.
void WizardPage::Form_Resize()
{
    for (forms::CommandButton* b : {Command1, Command2})
        if (b)
            b->setLeft(-(b->Width() + 100));
}

void WizardPage::Form_QueryUnload(int& Cancel, int)
{
    // The texts are written back while the controls still exist. A failure there is passed over,
    // and Cancel is set to 0 after it, so a text that cannot be taken never keeps the page open.
    skipOnError([this] { WriteBack(); });
    dropHotKeys();
    Cancel = 0;
}

// --- captions --------------------------------------------------------------

QString WizardPage::LangString(int id) const
{
    // The namespace has to be named: the member hides the free function of the same name, and a
    // plain call would look only at this one.
    return tmpl::LangString(m_module.context(), id);
}

QString WizardPage::nextCaption() const
{
    return LangString(345);
}

QString WizardPage::backCaption() const
{
    return LangString(m_module.identity().backText) + QStringLiteral(" [ESC]");
}

QString WizardPage::exitCaption() const
{
    return LangString(m_module.identity().exitText) + QStringLiteral(" [4]");
}

QString WizardPage::keyCaption(int id, int key) const
{
    return LangString(id) + QStringLiteral(" [%1]").arg(key);
}

// An unknown name is passed over, so a page may leave out a control that its captions mention. The
// form's own controls are set through their classes, any other through its Caption property by
// name.
void WizardPage::setCaptionOf(const QString& controlName, const QString& caption)
{
    forms::Control* c = controlNamed(controlName);
    if (!c)
        return;
    if (auto* label = qobject_cast<forms::Label*>(c))
        label->setCaption(caption);
    else if (auto* button = qobject_cast<forms::CommandButton*>(c))
        button->setCaption(caption);
    else if (auto* option = qobject_cast<forms::OptionButton*>(c))
        option->setCaption(caption);
    else if (auto* check = qobject_cast<forms::CheckBox*>(c))
        check->setCaption(caption);
    else
        let(c, u"Caption", caption);
}

// --- building ----------------------------------------------------------------

void WizardPage::setStandardButtons(const QString& next, const QString& back, const QString& exit)
{
    m_next = next;
    m_back = back;
    m_exit = exit;
}

// Places a control by its program id and connects its events to this page's slots by name, so that
// a Click of CmdButton2 arrives at CmdButton2_Click(). The name given here therefore has to match
// the slots of the page.
com::Ref<com::IUnknown> WizardPage::placeWidget(const char* progId, const QString& name, double left, double top,
                                                double width, double height)
{
    auto control = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(progId), name);
    controlNamed(name)->Move(left, top, width, height);
    com::connectEvents(com::qobjectOf(control.get()), this, name);
    return control;
}

com::Ref<com::IUnknown> WizardPage::placeEditBox(const QString& name, double left, double top, double width,
                                                 double height)
{
    auto box = placeWidget(brantle06::kEditBoxProgId, name, left, top, width, height);
    forms::Control* window = controlNamed(name);
    // A click on the box makes it the target of the on-screen keyboard. Buttons do the opposite
    // through detachOnFocus().
    connect(window, &forms::Control::Click, this, [this, name] { SetKeyboardTarget(name); });
    return box;
}

com::Ref<com::IUnknown> WizardPage::placeCmdButton(const QString& name, double left, double top, double width,
                                                   double height)
{
    auto button = placeWidget(brantle06::kCmdButtonProgId, name, left, top, width, height);
    detachOnFocus(*controlNamed(name));
    // Keeps each name once, in the order of placing.
    if (!m_buttons.contains(name))
        m_buttons << name;
    if (buttonsDeferred()) {
        // The click reaches the page through the deferral timer.
        QObject* source = com::qobjectOf(button.get());
        const int click = source->metaObject()->indexOfSignal("Click()");
        if (click >= 0) {
            // placeWidget() has already connected Click to the page's slot. Without this the click
            // would act at once and again at the tick. The empty QMetaMethod stands for any slot
            // of the page, so only the Click signal is cut and the button's other events still
            // arrive.
            QObject::disconnect(source, source->metaObject()->method(click), this, QMetaMethod());
            if (!m_deferredClicks)
                m_deferredClicks = new com::EventSink(this);
            m_deferredClicks->connect(source, u"Click", [this, name](std::span<vb::Variant>) { deferClick(name); });
        }
    }
    return button;
}

// Translates one of the three standard buttons into a pending action and starts the timer. Any
// other button acts at once, and so does a standard one on a page without a deferral timer, as no
// tick would ever come for it.
void WizardPage::deferClick(const QString& name)
{
    int16_t action = 0;
    if (name == m_next)
        action = hkNext;
    else if (name == m_back)
        action = kDeferredBack;
    else if (name == m_exit)
        action = hkExit;
    if (action == 0 || !m_deferralTimer) {
        runClick(name);
        return;
    }
    // There is room for one action: a second click or hot key before the tick replaces the first,
    // so Back followed quickly by Next runs only Next.
    m_pendingKey = action;
    m_deferralTimer->setEnabled(true);
}

com::Ref<brantle06::_CmdButton> WizardPage::button(const char* name, double left, double top, double width,
                                                  double height)
{
    return placeCmdButton(QString::fromLatin1(name), left, top, width, height).as<brantle06::_CmdButton>();
}

com::Ref<com::IUnknown> WizardPage::placeTextBox(const QString& box, const QString& label, const QString& caption,
                                                 double left, double top, double width, double height)
{
    auto l = add<forms::Label>(label);
    gdi::FontDesc f;
    f.Name = QStringLiteral("MS Sans Serif");
    f.Size = 8.25f;
    f.Bold = true;
    l->setFont(f);
    l->setBackStyle(0);
    l->setForeColor(kCaptionBack);
    l->setAutoSize(true);
    l->setCaption(caption);
    // The label sizes itself to its text, so its height is right only after the font and the
    // caption are set. With a box at top 255 and a label 195 high, the label goes to 255 - 195 -
    // 15 = 45.
    l->Move(left, top - l->Height() - 15);
    auto edit = placeEditBox(box, left, top, width, height);
    // The font is reached by name through the control's Font object. If that fails the box keeps
    // the font it has, and the page is still built.
    skipOnError([&] {
        const vb::Variant font = com::invoke(vb::Variant(edit.get()), u"Font", com::CallKind::Get);
        const vb::Variant name[] = {QStringLiteral("Arial")};
        com::invoke(font, u"Name", com::CallKind::Let, name);
    });
    return edit;
}

// Does nothing before an Inspector is attached, or where the box or the parameter is unknown.
// takeBox() has the same rule for the way back.
void WizardPage::fillBox(const QString& box, const QString& param)
{
    forms::Control* c = controlNamed(box);
    InspParam* p = m_inspector ? m_inspector->param(param) : nullptr;
    if (c && p)
        p->GetTextValue(c);
}

Inspector* WizardPage::inspector() const { return m_inspector; }

void WizardPage::takeBox(const QString& box, const QString& param)
{
    forms::Control* c = controlNamed(box);
    InspParam* p = m_inspector ? m_inspector->param(param) : nullptr;
    if (c && p)
        p->SetTextValue(c);
}

void WizardPage::placeKeyboard(double left, double top, double width, double height)
{
    Hollin1 = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(hollin::kHollinProgId),
                                                 QStringLiteral("Hollin1"));
    controlNamed(QStringLiteral("Hollin1"))->Move(left, top, width, height);
}

void WizardPage::addKeyButtons(double left, double top, double width, double height)
{
    Command1 = add<forms::CommandButton>(QStringLiteral("Command1"));
    Command1->Move(left, top, width, height);
    Command1->setCaption(QStringLiteral("Command1"));
    // Cancel gives this button the Esc key, and Default gives Command2 the Enter key. Their Click
    // handlers are how the page hears these keys.
    Command1->setCancel(true);
    connect(Command1, &forms::Control::Click, this, &WizardPage::Command1_Click);
    Command2 = add<forms::CommandButton>(QStringLiteral("Command2"));
    Command2->Move(left, top + height + 60, width, height);
    Command2->setCaption(QStringLiteral("Command2"));
    Command2->setDefault(true);
    connect(Command2, &forms::Control::Click, this, &WizardPage::Command2_Click);
}

// The timer rests until a hot key or a deferred click enables it. A page that wants the Next and
// Exit hot keys needs it: without it m_chimet_HotKeyPressed() notes the key, but nothing runs it.
forms::Timer* WizardPage::addDeferralTimer(const QString& name)
{
    m_deferralTimer = add<forms::Timer>(name);
    m_deferralTimer->setInterval(100);
    m_deferralTimer->setEnabled(false);
    connect(m_deferralTimer, &forms::Timer::Tick, this, &WizardPage::DeferralTimer_Timer);
    return m_deferralTimer;
}

forms::Label* WizardPage::addValueCaption(const QString& name, double left, double top, double width,
                                          double height)
{
    auto* l = add<forms::Label>(name);
    l->Move(left, top, width, height);
    l->setBackColor(kCaptionBack);
    l->setForeColor(kCaptionText);
    l->setBorderStyle(1);
    l->setAlignment(forms::vbCenter);
    gdi::FontDesc f = l->Font();
    f.Bold = true;
    l->setFont(f);
    return l;
}

forms::PictureBox* WizardPage::addValuePicture(const QString& name, double left, double top, double width,
                                               double height, const gdi::FontDesc& font, gdi::OleColor back)
{
    auto* p = add<forms::PictureBox>(name);
    p->Move(left, top, width, height);
    p->setBackColor(back);
    p->setForeColor(kNavyText);
    p->setFont(font);
    return p;
}

com::Ref<graven::_DISpin> WizardPage::placeSpin(const QString& name, double left, double top, bool detaches,
                                                double width, double height)
{
    auto spin = forms::placeControl<graven::_DISpin>(*this, QString::fromLatin1(graven::kISpinProgId), name);
    forms::Control* window = spin.as<forms::IPlacedControl>()->Window();
    window->Move(left, top, width, height);
    com::connectEvents(com::qobjectOf(spin.get()), this, name);
    // With `detaches` false the on-screen keyboard keeps its target while the spin has the focus.
    if (detaches)
        detachOnFocus(*window);
    return spin;
}

com::Ref<brantle06::_TTPic> WizardPage::placeSketch(const QString& name, double left, double top, double width,
                                                    double height, const QImage& image)
{
    auto picture = forms::placeControl<brantle06::_TTPic>(*this, QString::fromLatin1(brantle06::kTTPicProgId), name);
    controlNamed(name)->Move(left, top, width, height);
    picture->setPicture(com::makePicture(image));
    return picture;
}

com::Ref<corvex2006::_Corvex2006> WizardPage::placePositionControl(double left, double top, double width)
{
    const QString name = QStringLiteral("Veltimer");
    auto control =
        forms::placeControl<corvex2006::_Corvex2006>(*this, QString::fromLatin1(corvex2006::kCorvex2006ProgId), name);
    controlNamed(name)->Move(left, top, width, 300);
    return control;
}

// The timer is made disabled, so the page has to enable it when it wants ticks. The callback is
// called without a test and must not be empty.
forms::Timer* WizardPage::addTimer(const QString& name, int interval, std::function<void()> tick)
{
    auto* t = add<forms::Timer>(name);
    t->setInterval(interval);
    t->setEnabled(false);
    connect(t, &forms::Timer::Tick, this, [tick = std::move(tick)] { tick(); });
    return t;
}

void WizardPage::bindValuePicture(forms::PictureBox& picture, forms::Label& caption, std::function<void()> up,
                                  std::function<void()> down)
{
    lightWhileFocused(picture, caption);
    detachOnFocus(picture);
    connect(&picture, &forms::Control::KeyDown, this,
            [up = std::move(up), down = std::move(down)](int& KeyCode, int) {
                // Up and Right raise the value, Down and Left lower it. Either callback may be
                // empty, and its keys then do nothing.
                if ((KeyCode == forms::vbKeyUp || KeyCode == forms::vbKeyRight) && up)
                    up();
                else if ((KeyCode == forms::vbKeyDown || KeyCode == forms::vbKeyLeft) && down)
                    down();
            });
    // The connection belongs to the caption and the page, not to the picture, so the picture is
    // held by a guarded pointer that turns null if it is destroyed first.
    QPointer<forms::PictureBox> target(&picture);
    connect(&caption, &forms::Control::Click, this, [target] {
        if (target)
            target->TrySetFocus();
    });
}

void WizardPage::detachOnFocus(forms::Control& control)
{
    connect(&control, &forms::Control::GotFocus, this, &WizardPage::DetachKeyboard);
}

void WizardPage::labelFocuses(forms::Label& label, const QString& controlName)
{
    // The control is looked up at the click and not now, so the label may be bound before its
    // control is placed.
    connect(&label, &forms::Control::Click, this, [this, controlName] {
        if (forms::Control* c = controlNamed(controlName))
            c->TrySetFocus();
    });
}

void WizardPage::bindListCaption(forms::Label& caption, forms::Control& list)
{
    labelFocuses(caption, list.Name());
    lightWhileFocused(list, caption);
}

void WizardPage::lightWhileFocused(forms::Control& control, forms::Label& caption)
{
    QPointer<forms::Label> label(&caption);
    connect(&control, &forms::Control::GotFocus, this, [label] {
        if (label)
            label->setForeColor(kCaptionFocus);
    });
    connect(&control, &forms::Control::LostFocus, this, [label] {
        if (label)
            label->setForeColor(kCaptionText);
    });
}

void WizardPage::stepped(forms::PictureBox& picture)
{
    picture.Refresh();
    picture.TrySetFocus();
}

// Shows the instrument's small window and keeps it above this page. The call hands no form back,
// so the forms before and after it are compared, and the first new one that is loaded and visible
// is taken. Null means that no such form appeared. m_dravik has to be set before.
forms::Form* WizardPage::ShowSmallWindowOver(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition)
{
    const QList<forms::Form*> before = forms::Forms();
    m_dravik->ShowSmallWindow(FrmLeft, FrmTop, FrmPosition);
    // The window the instrument opened is the form that call loaded.
    for (forms::Form* f : forms::Forms())
        if (!before.contains(f) && f != this && f->isLoaded() && f->window()->isVisible()) {
            // Not leaked: the page's window is its parent.
            new KeptOver(*this, *f);
            return f;
        }
    return nullptr;
}

void WizardPage::printCentred(forms::PictureBox& box, const QString& text)
{
    const double w = box.ScaleWidth(), h = box.ScaleHeight();
    // The background is painted over first, as Print() draws on top of what is there. A width of
    // 1000 and a text of 400 give a start at 300; a text wider than the box starts left of it and
    // is cut on both sides.
    box.Line(gdi::Pt{0, 0}, gdi::Pt{w, h}, box.BackColor(), gdi::LineShape::FilledBox);
    box.setCurrentX((w - box.TextWidth(text)) / 2);
    box.setCurrentY((h - box.TextHeight(text)) / 2);
    box.Print(text);
    // The last text of each box is kept under its name in lower case, so a lookup has to use lower
    // case too.
    m_printed.insert(box.Name().toLower(), text);
}

// Brings a parameter into low..high and returns the value that now holds: 12 with limits 0 and 10
// is stored and returned as 10. A value already in range is not written again. low must not be
// greater than high, as std::clamp requires.
int16_t WizardPage::keepInRange(InspParam& param, int16_t low, int16_t high)
{
    const int16_t v = param.integer();
    const int16_t kept = std::clamp(v, low, high);
    if (kept != v)
        param.setValue(kept);
    return kept;
}

float WizardPage::singleOf(const InspParam& param)
{
    return vb::CSng(param.Value());
}

// --- connection ----------------------------------------------------------------

void WizardPage::AttachInspector(Inspector& TheInspector)
{
    // Set first, since fillBox() and connectHotKeys() both read it and do nothing while it is
    // null. The page must already be designed, or there are no boxes to fill.
    m_inspector = &TheInspector;
    FillControls();
    connectHotKeys();
}

// Pairs BeginModal with EndModal over the object's life, so the hot keys come back on every way
// out of the block, an exception included. A null source makes both ends do nothing.
HotKeysAtRest::HotKeysAtRest(QObject* hotKeys) : hotKeys_(hotKeys)
{
    if (hotKeys_)
        vb::quietly([&] { com::invoke(hotKeys_.data(), u"BeginModal", com::CallKind::Method); });
}

HotKeysAtRest::~HotKeysAtRest()
{
    // A failure is swallowed because an exception that left the destructor would end the program.
    if (hotKeys_)
        vb::quietly([&] { com::invoke(hotKeys_.data(), u"EndModal", com::CallKind::Method); });
}

void WizardPage::connectHotKeys()
{
    // Dropping the old connection first means that attaching again never delivers one key press
    // twice.
    dropHotKeys();
    if (!m_inspector)
        return;
    com::Ref<com::IUnknown> manager = m_inspector->HKMan();
    QObject* source = com::qobjectOf(manager.get());
    if (!source)
        return;
    m_chimet = source;
    // The prefix ties the manager's HotKeyPressed event to the slot m_chimet_HotKeyPressed().
    com::connectEvents(source, this, u"m_chimet");
}

void WizardPage::dropHotKeys()
{
    if (m_chimet)
        QObject::disconnect(m_chimet, nullptr, this, nullptr);
    m_chimet = nullptr;
}

// --- buttons and keys ------------------------------------------------------------

bool WizardPage::runClick(const QString& name)
{
    if (name.isEmpty())
        return false;
    // CmdButton2 becomes CmdButton2_Click, looked up among the page's slots. The result tells
    // whether there was such a slot to call, which windowClosing() uses to try the next choice. An
    // empty name, as for a page without a Back button, gives false.
    const QByteArray slot = name.toLatin1() + "_Click";
    if (metaObject()->indexOfMethod(slot + "()") < 0)
        return false;
    // A direct call: the slot has finished when this returns.
    return QMetaObject::invokeMethod(this, slot.constData(), Qt::DirectConnection);
}

void WizardPage::windowClosing()
{
    skipOnError([this] {
        // Closing the window acts as Exit; a page without an Exit slot takes Back, and one with
        // neither falls to the Esc handler.
        if (!runClick(m_exit) && !runClick(m_back))
            Command1_Click();
    });
}

void WizardPage::NextClick()
{
    runClick(m_next);
}

void WizardPage::BackClick()
{
    runClick(m_back);
}

void WizardPage::ExitClick()
{
    runClick(m_exit);
}

// Esc means Back where the page names a Back button, and Exit on a page without one.
void WizardPage::Command1_Click()
{
    if (!m_back.isEmpty())
        BackClick();
    else
        ExitClick();
}

// Enter acts on the control with the focus, and only if enterTargets() lists it; otherwise the key
// does nothing. An option is selected, a check box is toggled (whatever is not checked becomes
// checked), and anything else is run as a click.
void WizardPage::Command2_Click()
{
    forms::Control* active = ActiveControl();
    if (!active || !enterTargets().contains(active->Name(), Qt::CaseInsensitive))
        return;
    if (auto* option = qobject_cast<forms::OptionButton*>(active))
        option->setValue(true);
    else if (auto* check = qobject_cast<forms::CheckBox*>(active))
        check->setValue(check->Value() == forms::vbChecked ? forms::vbUnchecked : forms::vbChecked);
    else
        runClick(active->Name());
}

void WizardPage::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    switch (KeyIndex) {
    case hkExit:
    case hkNext:
        // Exit and Next are only noted here and run at the timer's tick, after this handler has
        // returned to the hot-key source. The focus key moves the focus at once.
        m_pendingKey = KeyIndex;
        skipOnError([this] {
            if (m_deferralTimer)
                m_deferralTimer->setEnabled(true);
        });
        break;
    case hkFocus:
        skipOnError([this] { MoveFocus(); });
        break;
    default:
        break;
    }
}

void WizardPage::DeferralTimer_Timer()
{
    if (!m_deferralTimer || !m_deferralTimer->Enabled())
        return;
    // Disabled before the action, so one request runs once even if the action lets further ticks
    // through. The timer's state, not m_pendingKey, tells whether something is waiting, as the key
    // is not reset afterwards.
    m_deferralTimer->setEnabled(false);
    if (m_pendingKey == hkNext)
        NextClick();
    else if (m_pendingKey == hkExit)
        ExitClick();
    else if (m_pendingKey == kDeferredBack)
        BackClick();
}

QString WizardPage::focusFallback() const
{
    const QStringList order = focusOrder();
    return order.isEmpty() ? QString() : order.last();
}

bool WizardPage::canCycleTo(forms::Control& control) const
{
    if (!control.Visible() || !control.Enabled())
        return false;
    // A control without a Locked property gives an invalid value and counts as unlocked.
    const QVariant locked = control.property("Locked");
    return !(locked.isValid() && locked.toBool());
}

void WizardPage::MoveFocus()
{
    const QStringList order = focusOrder();
    if (order.isEmpty())
        return;
    qsizetype at = -1;
    if (forms::Control* active = ActiveControl())
        for (qsizetype i = 0; i < order.size() && at < 0; ++i)
            if (order[i].compare(active->Name(), Qt::CaseInsensitive) == 0)
                at = i;
    // The remainder wraps the cycle: from index 2 of three controls the next is (2+1) % 3 = 0.
    qsizetype next = (at + 1) % order.size();
    if (at < 0) {
        // From an unlisted control (or none) the cycle lands on the fallback.
        const QString fallback = focusFallback();
        if (fallback.isEmpty())
            return;
        next = -1;
        for (qsizetype i = 0; i < order.size() && next < 0; ++i)
            if (order[i].compare(fallback, Qt::CaseInsensitive) == 0)
                next = i;
        // A fallback that is not in the order is tried by itself, and the move ends there. One
        // that is in the order becomes the start of the search below, so the controls after it are
        // tried if it cannot take the focus.
        if (next < 0) {
            if (forms::Control* c = controlNamed(fallback); c && canCycleTo(*c))
                c->TrySetFocus();
            return;
        }
    }

    // The selected option of every group, so that moving onto a group keeps it.
    QList<QPointer<forms::OptionButton>> selected;
    for (forms::Control* c : Controls())
        if (auto* o = qobject_cast<forms::OptionButton*>(c); o && o->Value())
            selected << o;

    // Goes round the order once at most, passing over controls that are missing, hidden, disabled,
    // locked or refuse the focus. If none takes it, the focus stays where it is.
    for (qsizetype tried = 0; tried < order.size(); ++tried, next = (next + 1) % order.size()) {
        forms::Control* c = controlNamed(order[next]);
        if (!c || !canCycleTo(*c))
            continue;
        if (!c->TrySetFocus())
            continue;
        // Taking the focus can select an option and clear the one chosen in its group. The earlier
        // choices are set again, so only a key or a click changes them.
        for (const QPointer<forms::OptionButton>& o : selected)
            if (o && !o->Value())
                o->setValue(true);
        return;
    }
}

void WizardPage::focus(const char* name)
{
    if (forms::Control* c = controlNamed(QString::fromLatin1(name)))
        c->TrySetFocus();
}

// True at the first call and false from then on.
bool WizardPage::takeFirstPaint()
{
    const bool first = m_firstPaint;
    m_firstPaint = false;
    return first;
}

// --- on-screen keyboard ------------------------------------------------------------

void WizardPage::keyboardTo(int32_t hWnd)
{
    // The target is remembered even on a page without the on-screen keyboard. A handle of 0 means
    // no target.
    m_keyboardTarget = hWnd;
    if (!Hollin1)
        return;
    const vb::Variant args[] = {hWnd};
    com::invoke(vb::Variant(Hollin1.get()), u"SetTargetWindow", com::CallKind::Method, args);
}

void WizardPage::SetKeyboardTarget(const QString& editBoxName)
{
    forms::Control* box = controlNamed(editBoxName);
    if (!box)
        return;
    // The control's own hWnd property goes first, as the window that takes the typing may lie
    // inside the placed one; the outer handle is used where there is no such property.
    const QVariant h = box->property("hWnd");
    keyboardTo(h.isValid() ? h.toInt() : box->hWnd());
}

void WizardPage::DetachKeyboard()
{
    keyboardTo(0);
}

// --- pages of stepped values -----------------------------------------------------

StepPage::StepPage(Module& module, const QString& stepKey) : WizardPage(module), m_stepKey(stepKey) {}
StepPage::~StepPage() = default;

forms::Label* StepPage::placeSteps(const QString& captionName, double left, double top, const gdi::FontDesc& font,
                                   bool detaches)
{
    auto* caption = add<forms::Label>(captionName);
    caption->setCaption(QStringLiteral("Setup Step"));
    caption->Move(left, top, 3375, 255);
    caption->setBackStyle(0);
    caption->setForeColor(kNavyText);
    caption->setFont(font);
    auto option = [&](const char* name, const char* text, double offset, double width) {
        auto* o = add<forms::OptionButton>(QString::fromLatin1(name));
        o->setCaption(QString::fromLatin1(text));
        o->Move(left + offset, top + 240, width, 255);
        o->setBackColor(kPageBack);
        o->setForeColor(kNavyText);
        o->setFont(font);
        if (detaches)
            detachOnFocus(*o);
        return o;
    };
    Option1 = option("Option1", "Coa&rse", 0, 1155);
    Option2 = option("Option2", "M&edium", 1140, 1155);
    Option3 = option("Option3", "&Fine", 2280, 1095);
    Option2->setValue(true); // as designed: before its click reaches the code
    // Connected only after Option2 was set, so that setting does not write m_setupStep. The steps
    // count 0 for coarse, 1 for medium and 2 for fine.
    connect(Option1, &forms::Control::Click, this, [this] { m_setupStep = 0; });
    connect(Option2, &forms::Control::Click, this, [this] { m_setupStep = 1; });
    connect(Option3, &forms::Control::Click, this, [this] { m_setupStep = 2; });
    return caption;
}

void StepPage::LoadSteps()
{
    if (!Option1)
        return; // a page without a step group
    // The choice is kept under the module's word and this page's step key, so two pages with the
    // same key in one module share it. SaveSteps() has to use the same pair.
    LoadStepOptions(module().identity().word, m_stepKey, {Option1, Option2, Option3});
}

void StepPage::SaveSteps()
{
    if (!Option1)
        return;
    SaveStepOptions(module().identity().word, m_stepKey, {Option1, Option2, Option3});
}

void StepPage::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    WizardPage::Form_QueryUnload(Cancel, UnloadMode);
    // Saved after the base has written the texts back; the options still exist at this point.
    SaveSteps();
}

} // namespace tmpl

#include "moc_wizardpage.cpp"
