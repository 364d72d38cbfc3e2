/*
 * Gives self-drawn controls a plain widget whose paint, mouse and resize events are passed on to
 * virtual hooks. The surface drops these events once its control is retired. Stock property
 * setters store through Control, then run a change hook, then ask for a repaint. Mouse capture is
 * one pointer shared by all these controls, so taking it in one control ends it in another.
 */
#include "controlbase.h"

#include "form.h"
#include "forms_p.h"
#include "timer.h"

#include <gdi/textcapture.h>

#include <QKeySequence>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>

namespace forms {

namespace {
// The one control that has the capture, or null.
QPointer<ControlBase> g_capture;
} // namespace

class ControlSurface : public QWidget {
public:
    explicit ControlSurface(ControlBase& owner) : owner_(owner) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (owner_.retired())
            return;
        QPainter p(this);
        const QRegion region = e->region();
        // Clears painting_ on leaving, even by an exception, because it points at a region local
        // to this call. Declared after the region, the guard is destroyed before it.
        struct Painting {
            const QRegion*& at;
            ~Painting() { at = nullptr; }
        } painting{owner_.painting_ = &region};
        owner_.OnDraw(p, rect());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (!owner_.retired())
            owner_.OnMousePress(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!owner_.retired())
            owner_.OnMouseRelease(e);
    }
    // Qt reports the second press of a double click as this event instead of a press. Passing it
    // on lets quick clicking count every press.
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!owner_.retired())
            owner_.OnMouseMove(e);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (!owner_.retired())
            owner_.sizeChanged();
    }

private:
    ControlBase& owner_;
};

std::vector<Control::DrawnText> ControlBase::textsDrawnBy(QSize size, const std::function<void(QPainter&)>& draw)
{
    std::vector<DrawnText> texts;
    const QRect whole(QPoint(0, 0), size);
    for (const gdi::TextCapture::Run& run : gdi::textDrawnBy(size, draw))
        texts.push_back({run.clip.isNull() ? whole : run.clip.toAlignedRect(), run.text, run.rect});
    return texts;
}

std::vector<Control::DrawnText> ControlBase::drawnTexts()
{
    QWidget* w = widget();
    if (!w || retired())
        return {};
    return textsDrawnBy(w->size(), [&](QPainter& p) {
        // The painter here was not opened on the widget, so it must be given the widget's font by
        // hand.
        p.setFont(w->font());
        OnDraw(p, w->rect());
    });
}

void releaseMouseCapture()
{
    if (ControlBase* c = g_capture) {
        // Cleared before the hook runs, so HasCapture is already false there and a capture taken
        // inside the hook survives.
        g_capture = nullptr;
        c->OnCaptureLost();
    }
}

ControlBase::ControlBase(Form& form, const QString& name, Control* container) : Control(form, name, container)
{
    // The derived part is not constructed yet, so any hook reached from here runs ControlBase's
    // own version. Derived setup starts from afterCreate.
    setWidget(new ControlSurface(*this));
    widget()->resize(32, 32);
}

void ControlBase::geometryChanged() { sizeChanged(); }

// Reached both from the widget's resize event and from geometryChanged after a Move. Comparing
// with lastSize_ lets one change of size raise Resize once, and a move without a new size raise
// nothing.
void ControlBase::sizeChanged()
{
    QWidget* w = widget();
    if (minimum_.isValid() && (w->width() < minimum_.width() || w->height() < minimum_.height())) {
        // Only the side that is too small grows: with a minimum of 40 by 20, a size of 10 by 50
        // becomes 40 by 50. A visible widget comes back here through its resize event; a hidden
        // one gets none yet, so the call is made directly.
        w->resize(w->size().expandedTo(minimum_));
        if (!w->isVisible())
            sizeChanged();
        return;
    }
    if (w->size() == lastSize_)
        return;
    // Stored before the hook and the signal, so that a call back into here at the same size stops
    // at the test above.
    lastSize_ = w->size();
    OnSize();
    emit Resize();
}

ControlBase::~ControlBase()
{
    // The QPointer would clear itself only in QObject's destructor, later than this, and until
    // then would still lead to a partly destroyed control.
    if (g_capture == this)
        g_capture = nullptr;
}

// The order matters: ambient colours first, then the persisted properties, which may replace them,
// then InitProperties, which can build on both. The colours go through Control's setters to keep
// the change hooks from running before the properties are loaded.
void ControlBase::afterCreate()
{
    Control::setBackColor(AmbientBackColor());
    Control::setForeColor(AmbientForeColor());
    PropExchange px = PropExchange::loading(Parent().savedProperties(propertyKey(*this)));
    DoPropExchange(px);
    InitProperties();
}

void ControlBase::setCaption(const QString& c)
{
    caption_ = c;
    OnTextChanged();
    InvalidateControl();
}

void ControlBase::setEnabled(bool b)
{
    // An unchanged value runs no hook here, unlike the other stock setters, which run theirs on
    // each call.
    if (b == Enabled())
        return;
    Control::setEnabled(b);
    OnEnabledChanged();
    InvalidateControl();
}

void ControlBase::setFont(const FontDesc& f)
{
    Control::setFont(f);
    OnFontChanged();
    InvalidateControl();
}

void ControlBase::setForeColor(OleColor c)
{
    Control::setForeColor(c);
    OnForeColorChanged();
    InvalidateControl();
}

void ControlBase::setBackColor(OleColor c)
{
    Control::setBackColor(c);
    OnBackColorChanged();
    InvalidateControl();
}

// Controls run inside a running system; only a form opened in a designer
// (tests of design-time behaviour) says otherwise.
bool ControlBase::AmbientUserMode() const { return !Parent().DesignMode(); }

// An element with index 2 of an array named Key gives Key(2); a control outside an array, with
// index -1, gives just Key.
QString ControlBase::AmbientDisplayName() const
{
    return Index() >= 0 ? QStringLiteral("%1(%2)").arg(Name()).arg(Index()) : Name();
}

FontDesc ControlBase::AmbientFont() const
{
    return Container() ? Container()->Font() : Parent().Font();
}

OleColor ControlBase::AmbientBackColor() const
{
    return Container() ? Container()->BackColor() : Parent().BackColor();
}

OleColor ControlBase::AmbientForeColor() const
{
    return Container() ? Container()->ForeColor() : 0x80000012;
}

void ControlBase::SetNotSupported() { raiseError(383); }
void ControlBase::GetNotSupported() { raiseError(394); }
void ControlBase::SetNotSupportedAtRunTime() { raiseError(382); }

// Each mark is consumed together with the character after it, and a later mark replaces an earlier
// one. In "&Save && E&xit" the result is first S, the double mark is skipped, and x is returned.
QChar ControlBase::mnemonicOf(const QString& caption)
{
    QChar found;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (i + 1 < caption.size() && caption[i + 1] != u'&')
            found = caption[i + 1];
        ++i; // "&&" is a literal ampersand; a mark covers the next character
    }
    return found;
}

// Replaces the previous set of keys. Letters are stored in upper case, so OnMnemonic receives them
// that way whatever was passed in.
void ControlBase::setAccessKeys(const QString& keys)
{
    for (QShortcut* s : shortcuts_)
        delete s;
    shortcuts_.clear();
    accessKeys_ = keys.toUpper();
    for (QChar k : accessKeys_) {
        auto* s = new QShortcut(QKeySequence(QStringLiteral("Alt+") + k), Parent().window());
        s->setContext(Qt::WindowShortcut);
        // The shortcut belongs to the window, but the connection is bound to this control and ends
        // with it. Visibility is tested at the key press, since it can change after the keys are
        // set.
        QObject::connect(s, &QShortcut::activated, this, [this, k] {
            if (Visible())
                OnMnemonic(k);
        });
        shortcuts_.push_back(s);
    }
}

void ControlBase::SetCapture()
{
    if (g_capture && g_capture != this) {
        ControlBase* old = g_capture;
        // The new owner is recorded before the old one is told. Returning right after the hook
        // keeps any capture change made inside it.
        g_capture = this;
        old->OnCaptureLost();
        return;
    }
    g_capture = this;
}

// Giving the capture up voluntarily does not run OnCaptureLost, and a control that does not hold
// it changes nothing.
void ControlBase::ReleaseCapture()
{
    if (g_capture == this)
        g_capture = nullptr;
}

bool ControlBase::HasCapture() const { return g_capture == this; }

void ControlBase::SetTimer(int id, int intervalMs)
{
    // A known id reuses its timer and starts it with the new interval, so each id has at most one.
    auto& t = timers_[id];
    if (!t)
        t = std::make_unique<ClockTimer>([this, id] { OnTimer(id); });
    t->start(intervalMs);
}

void ControlBase::KillTimer(int id)
{
    // Stopped, not destroyed: KillTimer may run inside that timer's own tick
    // (a handler of the tick takes the capture away).
    if (auto it = timers_.find(id); it != timers_.end())
        it->second->stop();
}

void ControlBase::InvalidateControl()
{
    // A control outside what its form shows (a helper put off to the side)
    // asks for no paint.
    if (widget() && !widget()->visibleRegion().isEmpty())
        widget()->update();
}

QRegion ControlBase::paintRegion() const
{
    if (painting_)
        return *painting_;
    return widget() ? QRegion(widget()->rect()) : QRegion();
}

void ControlBase::setMinimumExtent(QSize px)
{
    minimum_ = px;
    // Applies the minimum at once to a control that is already too small. Lowering it later does
    // not shrink the control.
    sizeChanged();
}

} // namespace forms

#include "moc_controlbase.cpp"
