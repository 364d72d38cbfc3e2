#include "form.h"

#include "controls.h"
#include "forms_p.h"
#include "handles.h"
#include "titlebar.h"
#include "menu.h"

#include <system/apptitle.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <utility>
#include <vector>

namespace forms {

namespace {
QList<Form*> g_loadedForms;
// The loaded forms in the order they were last brought up in their layer (a
// show, SetFocus, ZOrder 0), from the bottom; ZOrder 1 puts one first.
QList<Form*> g_raised;
ModalHandler g_modalHandler;
// Windows of unloaded forms that wait for their deferred deletion; they go
// with their form at the latest, since they refer to it.
QList<std::pair<const Form*, QPointer<QWidget>>> g_retiredWindows;
bool g_endRoutineAdded = false;

void raiseInStack(Form* f)
{
    g_raised.removeAll(f);
    g_raised.push_back(f);
}

void lowerInStack(Form* f)
{
    g_raised.removeAll(f);
    g_raised.push_front(f);
}

// Controls let go of while the form stays loaded (unloaded elements, removed
// controls) go together once the running events are done: one posted
// deletion for all that go in one round of events, not one each. A window
// destroyed while many of them still wait then finds no posted event of
// theirs to take out of the queue, each a search of the whole queue.
class Reaper : public QObject {
public:
    static void take(QObject* o)
    {
        if (!current_) {
            current_ = new Reaper;
            current_->deleteLater();
        }
        current_->held_.emplace_back(o);
    }
    ~Reaper() override
    {
        if (current_ == this)
            current_ = nullptr;
        // In the order their parent holds them, so that each is found at the
        // front of what its parent still holds, not searched for among all.
        const std::vector<QPointer<QObject>> held = std::exchange(held_, {});
        QSet<QObject*> going, parents;
        for (const QPointer<QObject>& o : held)
            if (o)
                going.insert(o.data());
        std::vector<QPointer<QObject>> ordered;
        for (const QPointer<QObject>& o : held) {
            if (!o)
                continue;
            QObject* parent = o->parent();
            if (!parent) {
                ordered.push_back(o);
                continue;
            }
            if (parents.contains(parent))
                continue;
            parents.insert(parent);
            for (QObject* child : parent->children())
                if (going.contains(child))
                    ordered.emplace_back(child);
        }
        for (const QPointer<QObject>& o : ordered)
            delete o.data();
    }

private:
    static inline Reaper* current_ = nullptr;
    std::vector<QPointer<QObject>> held_;
};
} // namespace

void Form::applicationEnding()
{
    g_endRoutineAdded = false;
    // What is still loaded goes while the application still runs: a form
    // object that outlives it (held by a library's thread-local state, whose
    // release comes after the application object is gone) then finds no
    // window left to destroy. A form that refuses is torn down all the same.
    while (!g_loadedForms.isEmpty()) {
        Form* f = g_loadedForms.last();
        if (!f->Unload(vbAppWindows) && f->loaded_)
            f->discardLoaded();
        g_loadedForms.removeAll(f);
    }
    for (const auto& r : std::exchange(g_retiredWindows, {}))
        delete r.second.data();
    // A form that deletes itself once unloaded goes now, not never.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Form::Loaded {
    QPointer<FormWindow> window;
    FormClient* client = nullptr;
    QMenuBar* menuBar = nullptr;
    QList<Control*> controls;
    std::vector<std::unique_ptr<ControlArrayBase>> arrays;
    QPointer<CommandButton> defaultButton;
    QPointer<CommandButton> cancelButton;
    OleColor backColor = 0x8000000F;
    int borderStyle = vbSizable;
    bool controlBox = true;
    bool showInTaskbar = true;
    bool moveable = true;
    bool topMost = false;
    bool keptAtBottom = false;
    // Inside the window's show, whose first Resize may change the flags.
    bool showing = false;
    bool titleBar = true;
    bool keyPreview = false;
    // A dialog that may draw its own title bar (FormWindow::ownTitle).
    bool ownTitleBar() const { return borderStyle == vbFixedDialog && titleBar && !controlBox && !moveable; }
    int scaleMode = vbTwips;
    int windowState = vbNormal;
    int mousePointer = vbDefault;
    FontDesc font;
};

// ---- window ---------------------------------------------------------------

FormWindow::FormWindow(Form& form) : QWidget(nullptr, Qt::Window), form_(form)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

// An unloaded form's window still gets events until it is deleted (a window
// manager moving it, a close, a paint from DoEvents): none may reach the
// form, which has no loaded state for them, or a new load of it.
Form* FormWindow::form() const { return form_.loaded_ && form_.loaded_->window == this ? &form_ : nullptr; }

namespace {
constexpr int kOwnTitleHeight = 18; // pixels
} // namespace

bool captionCutByManager(const QWidget& window)
{
    const QString caption = window.windowTitle().isEmpty() ? sys::applicationTitle() : window.windowTitle();
    // The manager's frame: a pixel each side of the window.
    return titleBarCaptionWidth(caption) > titleBarCaptionRoom(window.width() + 2);
}

QMargins FormWindow::ownFrame() const { return ownTitle ? QMargins(1, 1 + kOwnTitleHeight, 1, 1) : QMargins(); }

void FormWindow::showOwnTitle()
{
    if (ownTitle)
        return;
    ownTitle = new QLabel(this);
    ownTitle->setObjectName(QStringLiteral("FormTitle"));
    ownTitle->setFont(gdi::toQFont(gdi::makeFont(QStringLiteral("MS Sans Serif"), 8, true), 96));
    ownTitle->setIndent(3);
    ownTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ownTitle->setAutoFillBackground(true);
    ownTitle->show();
    updateOwnTitle();
    // The frame goes round the client as it is, as a manager's does.
    movingByCode = true;
    resize(size().grownBy(ownFrame()));
    movingByCode = false;
    layoutClient();
}

void FormWindow::updateOwnTitle()
{
    if (!ownTitle)
        return;
    ownTitle->setText(windowTitle().isEmpty() ? sys::applicationTitle() : windowTitle());
    // The colours of an active and of an inactive caption.
    const bool active = isActiveWindow();
    QPalette colours = ownTitle->palette();
    colours.setColor(QPalette::Window, active ? QColor(0, 0, 128) : QColor(128, 128, 128));
    colours.setColor(QPalette::WindowText, active ? QColor(Qt::white) : QColor(212, 208, 200));
    ownTitle->setPalette(colours);
}

void FormWindow::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    if (!ownTitle)
        return;
    QPainter p(this);
    p.setPen(QColor(64, 64, 64));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FormWindow::layoutClient()
{
    const QRect inner = rect().marginsRemoved(ownFrame());
    if (ownTitle)
        ownTitle->setGeometry(1, 1, std::max(0, width() - 2), kOwnTitleHeight);
    int top = inner.top();
    if (menuBar && !menuBar->isHidden()) {
        const int h = menuBar->sizeHint().height();
        menuBar->setGeometry(inner.left(), top, inner.width(), h);
        top += h;
    }
    if (client)
        client->setGeometry(inner.left(), top, inner.width(), std::max(0, inner.bottom() + 1 - top));
    if (Form* f = form())
        for (Control* c : f->loaded_->controls)
            if (!c->Container())
                c->clientResized();
}

namespace {
QPointer<QWidget> g_closingWindow;
} // namespace

QWidget* closingWindow() { return g_closingWindow; }
ClosingWindow::ClosingWindow(QWidget* window) : previous_(g_closingWindow) { g_closingWindow = window; }
ClosingWindow::~ClosingWindow() { g_closingWindow = previous_; }

void FormWindow::closeEvent(QCloseEvent* e)
{
    // The window's close box asks the form, which may refuse; what it asks
    // (a box about unsaved work) stands over this window.
    e->ignore();
    if (Form* f = form()) {
        const ClosingWindow closing(this);
        f->windowClosing();
    }
}

void FormWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange)
        if (Form* f = form())
            f->activationChanged(isActiveWindow());
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowTitleChange)
        titleUntitled();
    if (e->type() == QEvent::WindowTitleChange || e->type() == QEvent::ActivationChange)
        updateOwnTitle();
}

bool FormWindow::event(QEvent* e)
{
    const bool done = QWidget::event(e);
    // The platform window exists from the first show on, and is made anew
    // when the window's flags change.
    if (e->type() == QEvent::WinIdChange)
        announced_.reset();
    if (e->type() == QEvent::Show || e->type() == QEvent::WinIdChange) {
        titleUntitled();
        tellManagerFrame();
    }
    return done;
}

void FormWindow::tellManagerFrame()
{
    Form* f = form();
    if (!f || !windowHandle())
        return;
    const Form::Loaded& s = *f->loaded_;
    // Only a frame with a title bar: one without takes none from Qt either.
    if (s.controlBox || s.borderStyle == vbBSNone || ownTitle || !s.titleBar)
        return;
    tellManagerNoCloseBox(*this, s.borderStyle == vbSizable || s.borderStyle == vbSizableToolWindow, s.moveable);
}

void FormWindow::titleUntitled()
{
    // The caption stays empty for the code; the window manager shows the
    // application's title instead of the process name.
    if (windowTitle().isEmpty() && windowHandle())
        windowHandle()->setTitle(sys::applicationTitle());
}

void FormWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form* f = form();
    if (!f)
        return;
    layoutClient();
    f->resized();
}

void FormWindow::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    Form* f = form();
    // A window that must not move goes back to where the code put it.
    if (f && !movingByCode && !f->loaded_->moveable && isVisible() && frame().outer.topLeft() != placedAt) {
        QPoint back = placedAt;
        QTimer::singleShot(0, this, [this, back] {
            const Frame now = frame();
            if (now.outer.topLeft() != back)
                placeFrame(back, now.outer.size());
        });
    }
}

FormWindow::Frame FormWindow::frame()
{
    const QRect outer = frameGeometry(), inner = geometry();
    const QMargins qt(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                      outer.bottom() - inner.bottom());
    // While the manager builds its frame Qt may take the margins from a frame
    // not yet sized (negative ones): not known yet either.
    const bool known = !qt.isNull() && qt.left() >= 0 && qt.top() >= 0 && qt.right() >= 0 && qt.bottom() >= 0;
    if (known || !isVisible() || !testAttribute(Qt::WA_WState_Created) || (windowFlags() & Qt::FramelessWindowHint))
        return {outer, qt};
    // Shown, and the manager's frame not known to Qt yet.
    if (!announced_)
        announced_ = announcedFrameExtents(*this);
    const QMargins m = *announced_;
    if (m.isNull())
        return {outer, qt};
    // Placed before the window was made, Qt's place is the frame's until the
    // manager answers; placed since, it is the client area's.
    if (frameAskedAt_ && inner.topLeft() == *frameAskedAt_)
        return {QRect(inner.topLeft(), inner.size().grownBy(m)), m, true};
    return {inner.marginsAdded(m), m, true};
}

void FormWindow::placeFrame(QPoint pos, QSize outerSize)
{
    const Frame now = frame();
    const QSize inside = outerSize.shrunkBy(now.margins).expandedTo(QSize(0, 0));
    movingByCode = true;
    if (now.awaited) {
        // Qt knows no frame yet: the client area is placed, which the
        // manager's frame will then surround (Qt adds what it takes for
        // the frame now to a window's place).
        const QPoint client = pos + QPoint(now.margins.left(), now.margins.top());
        move(client - (geometry().topLeft() - this->pos()));
        frameAskedAt_.reset();
        resize(inside);
    } else {
        const QRect before = geometry();
        move(pos);
        resize(inside);
        // Before the window is made Qt asks the manager for the frame at pos;
        // once made, for the client area there (a window made early, by a
        // native control in it, and placed again before it is shown: the
        // manager's frame comes round it, as it would at its show).
        if (!testAttribute(Qt::WA_WState_Created)) {
            frameAskedAt_ = pos;
        } else if (geometry() != before) {
            frameAskedAt_.reset();
            if (!isVisible() && now.margins.isNull() && windowHandle())
                windowHandle()->setGeometry(geometry());
        }
    }
    movingByCode = false;
    placedAt = pos;
}

FormClient::FormClient(Form& form, QWidget* parent) : QWidget(parent), form_(form)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

Form* FormClient::form() const { return form_.loaded_ && form_.loaded_->client == this ? &form_ : nullptr; }

void FormClient::paintEvent(QPaintEvent* event)
{
    Form* f = form();
    if (!f)
        return;
    {
        QPainter p(this);
        p.fillRect(rect(), toQColor(f->loaded_->backColor));
    }
    QRegion own = event->region();
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible())
            own -= w->geometry();
    f->painted(!own.isEmpty());
}

// ---- form -----------------------------------------------------------------

Form::Form(QObject* parent) : QObject(parent) {}

Form::~Form()
{
    for (qsizetype i = g_retiredWindows.size() - 1; i >= 0; --i) {
        if (g_retiredWindows[i].first != this)
            continue;
        delete g_retiredWindows[i].second.data();
        g_retiredWindows.removeAt(i);
    }
    g_raised.removeAll(this);
    if (loaded_) {
        g_loadedForms.removeAll(this);
        stopTimersOf(*this);
        endModal();
        auto l = std::move(loaded_);
        delete l->window.data();
    }
}

void Form::Load()
{
    if (loaded_)
        return;
    installEventRouter();
    if (!g_endRoutineAdded) {
        // Runs as the application object goes, before its widgets do.
        qAddPostRoutine(&Form::applicationEnding);
        g_endRoutineAdded = true;
    }
    loaded_ = std::make_unique<Loaded>();
    auto* w = new FormWindow(*this);
    loaded_->window = w;
    loaded_->client = new FormClient(*this, w);
    w->client = loaded_->client;
    routeMouseOf(nullptr, loaded_->client);
    w->setFont(gdi::toQFont(loaded_->font, 96));
    w->resize(4800 / kTwipsPerPixel, 3600 / kTwipsPerPixel);
    w->layoutClient();
    applyWindowFlags();
    g_loadedForms.push_back(this);
    loading_ = true;
    try {
        design();
    } catch (...) {
        // A design that fails (a control whose library is missing) leaves
        // the form unloaded, not half built: no unload events run over
        // controls that were never made.
        loading_ = false;
        discardLoaded();
        throw;
    }
    loading_ = false;
    Form_Load();
}

void Form::discardLoaded()
{
    auto l = std::move(loaded_);
    g_loadedForms.removeAll(this);
    g_raised.removeAll(this);
    stopTimersOf(*this);
    for (Control* c : l->controls) {
        c->retired_ = true;
        QObject::disconnect(c, nullptr, nullptr, nullptr);
    }
    endModal();
    delete l->window.data();
}

bool Form::Unload(int unloadMode)
{
    if (!loaded_)
        return true;
    int cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel || !loaded_)
        return !loaded_;
    Form_Unload(cancel);
    if (cancel || !loaded_)
        return !loaded_;

    auto l = std::move(loaded_);
    g_loadedForms.removeAll(this);
    g_raised.removeAll(this);
    stopTimersOf(*this);
    for (Control* c : l->controls) {
        c->retired_ = true;
        QObject::disconnect(c, nullptr, nullptr, nullptr);
        detail::retireHandles(c);
    }
    detail::retireHandles(l->window.data());
    if (l->window) {
        l->window->hide();
        // The window may be the one whose event is running (a button that
        // unloads its form); it goes once that event has returned.
        l->window->deleteLater();
        g_retiredWindows.removeIf([](const auto& r) { return r.second.isNull(); });
        g_retiredWindows.push_back({this, l->window.data()});
    }
    endModal();
    return true;
}

void Form::Show(int modal, Form* owner)
{
    Load();
    FormWindow* w = loaded_->window;
    if (modal == vbModal && (isModal() || w->isVisible()))
        raiseError(400);
    if (owner && owner != this) {
        owner->Load();
        w->setParent(owner->window(), w->windowFlags());
        applyWindowFlags();
    }
    if (loaded_->ownTitleBar() && !w->ownTitle && captionCutByManager(*w)) {
        w->showOwnTitle();
        applyWindowFlags();
    }
    // Flags the Resize of the show asks for (a form kept on top) are put on
    // once the show is over: changing them inside it leaves the window
    // marked shown for good, so that neither Hide nor Unload takes it off.
    loaded_->showing = true;
    // The window that was active gets the activation back when a modal one
    // closes, as the desktop gives it back to a dialog's owner.
    QPointer<QWidget> activeBefore;
    if (modal == vbModal) {
        releaseMouseCapture();
        activeBefore = QApplication::activeWindow() != w ? QApplication::activeWindow() : nullptr;
        // The modality goes with the window's one mapping: the window manager
        // reads it then. Hiding and showing the window again to apply it
        // races the manager, which may end up withdrawing the window while
        // the modal loop runs.
        w->setWindowModality(Qt::ApplicationModal);
    }
    switch (loaded_->windowState) {
    case vbMaximized: w->showMaximized(); break;
    case vbMinimized: w->showMinimized(); break;
    default: w->show(); break;
    }
    if (!loaded_ || loaded_->window != w)
        return;
    loaded_->showing = false;
    applyWindowFlags();
    if (!loaded_->keptAtBottom) {
        w->raise();
        w->activateWindow();
        raiseInStack(this);
    } else {
        w->lower();
        lowerInStack(this);
    }
    if (modal != vbModal)
        return;

    QEventLoop loop;
    modalLoop_ = &loop;
    const ModalLoop running([this] { AnswerUnasked(); });
    if (g_modalHandler) {
        ModalHandler handler = g_modalHandler;
        QTimer::singleShot(0, &loop, [this, handler] { handler(*this); });
    } else if (withoutScreen()) {
        qCritical("forms: modal form %s shown with no one to close it", metaObject()->className());
        QTimer::singleShot(0, &loop, [this] { Hide(); });
    }
    loop.exec();
    modalLoop_ = nullptr;
    if (loaded_ && loaded_->window)
        loaded_->window->setWindowModality(Qt::NonModal);
    if (QWidget* now = QApplication::activeWindow();
        activeBefore && activeBefore->isVisible() && (!now || !now->isVisible())) {
        activeBefore->activateWindow();
        if (Form* f = formOfWindow(activeBefore))
            raiseInStack(f);
    }
}

void Form::Hide()
{
    Load();
    loaded_->window->hide();
    endModal();
}

void Form::endModal()
{
    if (modalLoop_)
        modalLoop_->quit();
}

void Form::windowClosing()
{
    // A form without a control box has no close of its own. Where a window
    // manager offers one all the same, it does what the form's cancel button
    // (its Close or Cancel, the one Esc presses) does; without one, nothing.
    if (!ControlBox()) {
        if (CommandButton* b = cancelButton(); b && b->Visible() && b->Enabled())
            b->click();
        return;
    }
    Unload(vbFormControlMenu);
}

void Form::AnswerUnasked()
{
    if (loaded_ && loaded_->window)
        loaded_->window->close();
}

void Form::activationChanged(bool active)
{
    if (!loaded_ || loading_)
        return;
    if (active && loaded_->keptAtBottom) {
        loaded_->window->lower();
        return;
    }
    if (active)
        Form_Activate();
    else
        Form_Deactivate();
}

void Form::resized()
{
    if (loaded_ && !loading_)
        Form_Resize();
}

void Form::painted(bool reachesForm)
{
    if (!loaded_ || loading_)
        return;
    paintReachesForm_ = reachesForm;
    Form_Paint();
    paintReachesForm_ = true;
}

QWidget* Form::window()
{
    Load();
    return loaded_->window;
}

QWidget* Form::client()
{
    Load();
    return loaded_->client;
}

int32_t Form::hWnd() { return hWndOf(*this); }

const PropertyBag* Form::savedProperties(const QString& key) const
{
    const auto it = savedProperties_.find(key.toLower());
    return it == savedProperties_.end() ? nullptr : &it->second;
}

void Form::setSavedProperties(const QString& key, const PropertyBag& bag) { savedProperties_[key.toLower()] = bag; }

void Form::SaveProperties()
{
    if (!loaded_)
        return;
    for (Control* c : loaded_->controls) {
        PropertyBag bag;
        PropExchange px = PropExchange::saving(bag);
        c->DoPropExchange(px);
        if (!bag.isEmpty())
            setSavedProperties(propertyKey(*c), bag);
    }
}

void Form::applyWindowFlags()
{
    FormWindow* w = loaded_->window;
    const Loaded& s = *loaded_;
    if (s.showing)
        return;
    Qt::WindowFlags f = (s.borderStyle == vbFixedToolWindow || s.borderStyle == vbSizableToolWindow)
        ? Qt::Tool
        : Qt::Window;
    if (s.borderStyle == vbBSNone || w->ownTitle) {
        f |= Qt::FramelessWindowHint;
    } else {
        f |= Qt::CustomizeWindowHint;
        if (s.titleBar)
            f |= Qt::WindowTitleHint;
        if (s.controlBox) {
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (s.borderStyle == vbSizable)
                f |= Qt::WindowMinMaxButtonsHint;
        }
    }
    if (s.topMost)
        f |= Qt::WindowStaysOnTopHint;
    if (s.keptAtBottom)
        f |= Qt::WindowStaysOnBottomHint | Qt::WindowDoesNotAcceptFocus;
    w->setAttribute(Qt::WA_ShowWithoutActivating, s.keptAtBottom);
    if (w->windowFlags() == f)
        return;
    const bool visible = w->isVisible();
    w->setWindowFlags(f);
    if (visible)
        w->show();
    w->tellManagerFrame();
}

QString Form::Caption() { return window()->windowTitle(); }
void Form::setCaption(const QString& c) { window()->setWindowTitle(c); }

OleColor Form::BackColor()
{
    Load();
    return loaded_->backColor;
}
void Form::setBackColor(OleColor c)
{
    Load();
    loaded_->backColor = c;
    loaded_->client->update();
}

int Form::BorderStyle()
{
    Load();
    return loaded_->borderStyle;
}
void Form::setBorderStyle(int style)
{
    Load();
    if (style < vbBSNone || style > vbSizableToolWindow)
        raiseError(380);
    loaded_->borderStyle = style;
    applyWindowFlags();
}

bool Form::ControlBox()
{
    Load();
    return loaded_->controlBox;
}
void Form::setControlBox(bool b)
{
    Load();
    loaded_->controlBox = b;
    applyWindowFlags();
}

bool Form::ShowInTaskbar()
{
    Load();
    return loaded_->showInTaskbar;
}
void Form::setShowInTaskbar(bool b)
{
    Load();
    loaded_->showInTaskbar = b;
}

bool Form::Moveable()
{
    Load();
    return loaded_->moveable;
}
void Form::setMoveable(bool b)
{
    Load();
    loaded_->moveable = b;
    loaded_->window->placedAt = loaded_->window->frame().outer.topLeft();
    loaded_->window->tellManagerFrame();
}

bool Form::TopMost()
{
    Load();
    return loaded_->topMost;
}
void Form::setTopMost(bool b)
{
    Load();
    loaded_->topMost = b;
    if (b)
        loaded_->keptAtBottom = false;
    applyWindowFlags();
}

namespace {
// Keeps a window outside the modality of the program's dialogs: when a modal
// window would block it, it becomes that window's own (its transient child),
// which the modal window does not block. Nothing changes on the display: the
// window manager reads that tie only when a window is mapped, and the window
// is mapped on its own, never as the transient of a dialog gone since.
// It watches the widget for its showing and the widget's platform window
// (made anew at times) for the blocking, which reaches only the latter.
class OutsideModalityFilter : public QObject {
public:
    static constexpr const char* kName = "outsideModality";
    explicit OutsideModalityFilter(QWidget* w) : QObject(w), widget_(w)
    {
        setObjectName(QLatin1String(kName));
        w->installEventFilter(this);
    }
    static QObject* of(QWidget* w)
    {
        return w->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        QWindow* handle = widget_->windowHandle();
        if (!handle)
            return false;
        if (o == widget_ && e->type() == QEvent::Show) {
            handle->installEventFilter(this);
            handle->setTransientParent(nullptr);
        } else if (o == handle && e->type() == QEvent::WindowBlocked) {
            if (QWindow* modal = QGuiApplication::modalWindow(); modal && modal != handle)
                handle->setTransientParent(modal);
        }
        return false;
    }

private:
    QWidget* widget_;
};
} // namespace

bool Form::OutsideModality()
{
    Load();
    return OutsideModalityFilter::of(loaded_->window) != nullptr;
}
void Form::setOutsideModality(bool b)
{
    Load();
    QWidget* w = loaded_->window;
    QObject* filter = OutsideModalityFilter::of(w);
    if (b && !filter) {
        filter = new OutsideModalityFilter(w);
        if (w->isVisible() && w->windowHandle())
            w->windowHandle()->installEventFilter(filter);
    } else if (!b) {
        delete filter;
    }
}

bool Form::TitleBar()
{
    Load();
    return loaded_->titleBar;
}
void Form::setTitleBar(bool b)
{
    Load();
    loaded_->titleBar = b;
    applyWindowFlags();
}

bool Form::KeptAtBottom()
{
    Load();
    return loaded_->keptAtBottom;
}
void Form::setKeptAtBottom(bool b)
{
    Load();
    loaded_->keptAtBottom = b;
    if (b)
        loaded_->topMost = false;
    applyWindowFlags();
    if (b && loaded_->window->isVisible())
        loaded_->window->lower();
}

bool Form::Enabled() { return window()->isEnabled(); }
void Form::setEnabled(bool b) { window()->setEnabled(b); }

bool Form::Visible() { return window()->isVisible(); }
void Form::setVisible(bool b)
{
    if (b)
        Show();
    else
        Hide();
}

int Form::WindowState()
{
    Load();
    if (loaded_->window->isVisible()) {
        const Qt::WindowStates s = loaded_->window->windowState();
        if (s & Qt::WindowMinimized)
            return vbMinimized;
        if (s & Qt::WindowMaximized)
            return vbMaximized;
        return vbNormal;
    }
    return loaded_->windowState;
}
void Form::setWindowState(int state)
{
    Load();
    if (state < vbNormal || state > vbMaximized)
        raiseError(380);
    loaded_->windowState = state;
    QWidget* w = loaded_->window;
    if (!w->isVisible())
        return;
    if (state == vbMaximized)
        w->showMaximized();
    else if (state == vbMinimized)
        w->showMinimized();
    else
        w->showNormal();
}

bool Form::KeyPreview()
{
    Load();
    return loaded_->keyPreview;
}
void Form::setKeyPreview(bool b)
{
    Load();
    loaded_->keyPreview = b;
}

const FontDesc& Form::Font()
{
    Load();
    return loaded_->font;
}
void Form::setFont(const FontDesc& f)
{
    Load();
    loaded_->font = f;
    loaded_->window->setFont(gdi::toQFont(f, 96));
}

int Form::MousePointer()
{
    Load();
    return loaded_->mousePointer;
}
void Form::setMousePointer(int p)
{
    Load();
    loaded_->mousePointer = p;
    if (p == vbDefault)
        loaded_->window->unsetCursor();
    else
        loaded_->window->setCursor(p == vbHourglass ? Qt::WaitCursor : Qt::ArrowCursor);
}

double Form::Left() { return static_cast<FormWindow*>(window())->frame().outer.x() * double(kTwipsPerPixel); }
double Form::Top() { return static_cast<FormWindow*>(window())->frame().outer.y() * double(kTwipsPerPixel); }
double Form::Width() { return static_cast<FormWindow*>(window())->frame().outer.width() * double(kTwipsPerPixel); }
double Form::Height() { return static_cast<FormWindow*>(window())->frame().outer.height() * double(kTwipsPerPixel); }
void Form::setLeft(double v) { Move(v); }
void Form::setTop(double v) { Move(Control::kKeep, v); }
void Form::setWidth(double v) { Move(Control::kKeep, Control::kKeep, v); }
void Form::setHeight(double v) { Move(Control::kKeep, Control::kKeep, Control::kKeep, v); }

void Form::Move(double left, double top, double width, double height)
{
    FormWindow* w = static_cast<FormWindow*>(window());
    const QRect frame = w->frame().outer;
    auto px = [](double twips) { return int(std::lround(twips / kTwipsPerPixel)); };
    QPoint pos = frame.topLeft();
    QSize size = frame.size();
    if (!std::isnan(left))
        pos.setX(px(left));
    if (!std::isnan(top))
        pos.setY(px(top));
    if (!std::isnan(width)) {
        if (width < 0)
            raiseError(380);
        size.setWidth(px(width));
    }
    if (!std::isnan(height)) {
        if (height < 0)
            raiseError(380);
        size.setHeight(px(height));
    }
    w->placeFrame(pos, size);
    w->layoutClient();
}

int Form::ScaleMode()
{
    Load();
    return loaded_->scaleMode;
}
void Form::setScaleMode(int mode)
{
    Load();
    if (mode != vbTwips && mode != vbPixels)
        raiseError(380);
    loaded_->scaleMode = mode;
}

double Form::ScaleWidth() { return pixelsToScaleX(client()->width()); }
double Form::ScaleHeight() { return pixelsToScaleY(client()->height()); }

double Form::scaleToPixelsX(double v) { return ScaleMode() == vbPixels ? v : v / kTwipsPerPixel; }
double Form::scaleToPixelsY(double v) { return scaleToPixelsX(v); }
double Form::pixelsToScaleX(double px) { return ScaleMode() == vbPixels ? px : px * kTwipsPerPixel; }
double Form::pixelsToScaleY(double px) { return pixelsToScaleX(px); }

Control* Form::ActiveControl()
{
    if (!loaded_)
        return nullptr;
    return controlOf(loaded_->window->focusWidget());
}

const QList<Control*>& Form::Controls()
{
    Load();
    return loaded_->controls;
}

Control* Form::controlNamed(const QString& name)
{
    for (Control* c : Controls())
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

CommandButton* Form::defaultButton()
{
    Load();
    return loaded_->defaultButton;
}

CommandButton* Form::cancelButton()
{
    Load();
    return loaded_->cancelButton;
}

void Form::setDefaultButton(CommandButton* b, bool on)
{
    Load();
    if (on) {
        CommandButton* old = loaded_->defaultButton;
        loaded_->defaultButton = b;
        if (old && old != b)
            old->setDefault(false);
    } else if (loaded_->defaultButton == b) {
        loaded_->defaultButton = nullptr;
    }
}

void Form::setCancelButton(CommandButton* b, bool on)
{
    Load();
    if (on) {
        CommandButton* old = loaded_->cancelButton;
        loaded_->cancelButton = b;
        if (old && old != b)
            old->setCancel(false);
    } else if (loaded_->cancelButton == b) {
        loaded_->cancelButton = nullptr;
    }
}

void Form::SetFocus()
{
    QWidget* w = window();
    if (!w->isVisible() || !w->isEnabled())
        raiseError(5);
    // Asked to activate it, the window manager brings it up as well.
    w->activateWindow();
    raiseInStack(this);
}

void Form::Refresh()
{
    // The whole form, its own surface too, at once.
    client()->update();
    repaintNow(window());
}

void Form::ZOrder(int position)
{
    if (position == 0) {
        window()->raise();
        raiseInStack(this);
    } else {
        window()->lower();
        lowerInStack(this);
    }
}

void Form::keepArray(std::unique_ptr<ControlArrayBase> a)
{
    loaded_->arrays.push_back(std::move(a));
}

void Form::registerControl(Control* c)
{
    Load();
    loaded_->controls.push_back(c);
    c->setParent(loaded_->window);
}

void Form::created(Control* c)
{
    c->afterCreate();
}

void Form::releaseControl(Control* c)
{
    if (loaded_) {
        // Elements go from the end of an array, most often the end of the list.
        QList<Control*>& controls = loaded_->controls;
        if (!controls.isEmpty() && controls.constLast() == c)
            controls.removeLast();
        else
            controls.removeAll(c);
        if (loaded_->defaultButton == c)
            loaded_->defaultButton = nullptr;
        if (loaded_->cancelButton == c)
            loaded_->cancelButton = nullptr;
    }
    c->retired_ = true;
    QObject::disconnect(c, nullptr, nullptr, nullptr);
    detail::retireHandles(c);
    c->detach();
    Reaper::take(c);
}

Menu* Form::addMenu(const QString& name, const QString& caption, Menu* parent)
{
    auto* m = add<Menu>(name, parent);
    m->setCaption(caption);
    return m;
}

ControlArray<Menu>& Form::addMenuArray(const QString& name, Menu* parent)
{
    return addArray<Menu>(name, parent);
}

QMenuBar* Form::menuBar()
{
    Load();
    if (!loaded_->menuBar) {
        loaded_->menuBar = new QMenuBar(loaded_->window);
        loaded_->window->menuBar = loaded_->menuBar;
        loaded_->menuBar->show();
        loaded_->window->layoutClient();
    }
    return loaded_->menuBar;
}

QList<Form*> Forms() { return g_loadedForms; }

QList<Form*> StackedForms()
{
    const auto layer = [](Form* f) { return f->KeptAtBottom() ? 0 : f->TopMost() ? 2 : 1; };
    QList<Form*> shown;
    for (Form* f : g_raised)
        if (f->isLoaded() && f->window()->isVisible())
            shown.push_back(f);
    std::stable_sort(shown.begin(), shown.end(), [&](Form* a, Form* b) { return layer(a) < layer(b); });
    // A window shown with an owner stays above it (its owner may have come
    // to the top since), in the owner's layer or above.
    for (bool moved = true; moved;) {
        moved = false;
        for (qsizetype i = 0; i < shown.size() && !moved; ++i) {
            Form* owner = formOfWindow(shown[i]->window()->parentWidget());
            const qsizetype at = owner ? shown.indexOf(owner) : -1;
            if (at > i) {
                shown.move(i, at);
                moved = true;
            }
        }
    }
    return shown;
}

void UnloadForms()
{
    QList<QPointer<Form>> forms;
    for (Form* f : g_loadedForms)
        forms.append(f);
    for (const QPointer<Form>& f : forms)
        if (f && f->isLoaded())
            f->Unload();
}

Form* formOfWindow(const QWidget* window)
{
    const auto* w = dynamic_cast<const FormWindow*>(window);
    return w ? w->form() : nullptr;
}

int DoEvents()
{
    QApplication::processEvents(QEventLoop::AllEvents);
    pumpDueTimers();
    return int(g_loadedForms.size());
}

ModalHandler setModalHandler(ModalHandler handler)
{
    std::swap(handler, g_modalHandler);
    return handler;
}

} // namespace forms

#include "moc_form.cpp"
