/*
 * Keeps a control's state in fields and mirrors it onto a Qt widget, doing without one where there
 * is none. A derived constructor hands the widget over through setWidget, which parents it, tags
 * it with a pointer back to the control and routes its mouse events. Colours, font, pointer,
 * visibility and enabling are stored first and then pushed to the widget, while position, size and
 * tooltip live in the widget alone. Coordinates are converted by asking up the container chain
 * until an override or the form supplies the scale.
 */
#include "control.h"

#include "forms_p.h"
#include "handles.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QVariant>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace forms {

namespace {
// The dynamic property that ties a window to its control: setWidget writes it and controlOf reads
// it back, so both must use this one name.
const char* const kControlProperty = "forms.control";

// Values without a case of their own fall back to the arrow. setMousePointer handles vbDefault
// itself, because that means no cursor of its own rather than an arrow.
Qt::CursorShape cursorOf(int pointer)
{
    switch (pointer) {
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbSizeAll: return Qt::SizeAllCursor;
    case vbSizeNESW: return Qt::SizeBDiagCursor;
    case vbSizeNS: return Qt::SizeVerCursor;
    case vbSizeNWSE: return Qt::SizeFDiagCursor;
    case vbSizeWE: return Qt::SizeHorCursor;
    case vbUpArrow: return Qt::UpArrowCursor;
    case vbHourglass: return Qt::WaitCursor;
    case vbNoDrop: return Qt::ForbiddenCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    case vbArrowQuestion: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}
} // namespace

// Climbs from the widget through its parents, so an inner part such as a scroll area's viewport
// finds the control around it. The search ends at the window, so a dialog never resolves to a
// control of the window that owns it. Null input, or no tagged widget on the way, gives nullptr.
Control* controlOf(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        QVariant v = w->property(kControlProperty);
        // The cast back is sound because setWidget stores the Control itself, as a QObject
        // pointer.
        if (v.isValid())
            return static_cast<Control*>(v.value<QObject*>());
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// The font is copied from the container, or from the form, at this moment; a later change there
// does not reach this control through here.
Control::Control(Form& form, const QString& name, Control* container)
    : form_(&form), name_(name), container_(container),
      font_(container ? container->Font() : form.Font())
{
    setObjectName(name);
    form.registerControl(this);
}

// The handles are retired while the widget still exists. The widget may already be gone with its
// Qt parent; the QPointer is then null and the delete does nothing.
Control::~Control()
{
    detail::retireHandles(this);
    delete widget_.data();
}

int32_t Control::hWnd() { return hWndOf(*this); }

QWidget* Control::widget() const
{
    return widget_;
}

QWidget* Control::clientWidget() const
{
    return widget_;
}

// A container without a client widget of its own is passed over and the window goes straight onto
// the form's client area.
void Control::setWidget(QWidget* w)
{
    widget_ = w;
    QWidget* parent = container_ && container_->clientWidget() ? container_->clientWidget() : form_->client();
    w->setParent(parent);
    w->setProperty(kControlProperty, QVariant::fromValue<QObject*>(this));
    w->setObjectName(name_);
    w->setFont(gdi::toQFont(font_, 96));
    routeMouseOf(this, w);
    // A scroll area receives its mouse events on the viewport, a separate child widget, so that
    // needs routing as well.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        routeMouseOf(this, area->viewport());
    // setParent hides a widget, so it has to be shown again explicitly.
    w->show();
}

double Control::containerToPxX(double v) const
{
    return container_ ? container_->scaleToPixelsX(v) : form_->scaleToPixelsX(v);
}
double Control::containerToPxY(double v) const
{
    return container_ ? container_->scaleToPixelsY(v) : form_->scaleToPixelsY(v);
}
double Control::pxToContainerX(double v) const
{
    return container_ ? container_->pixelsToScaleX(v) : form_->pixelsToScaleX(v);
}
double Control::pxToContainerY(double v) const
{
    return container_ ? container_->pixelsToScaleY(v) : form_->pixelsToScaleY(v);
}

// The getters read whole pixels back from the widget, so a value that was set may return slightly
// changed by the rounding in Move. Without a widget they give 0.
double Control::Left() const { return widget_ ? pxToContainerX(widget_->x()) : 0; }
double Control::Top() const { return widget_ ? pxToContainerY(widget_->y()) : 0; }
double Control::Width() const { return widget_ ? pxToContainerX(widget_->width()) : 0; }
double Control::Height() const { return widget_ ? pxToContainerY(widget_->height()) : 0; }
// Clips the control's rectangle by each ancestor in turn, in the control's own coordinates. A
// control 100 pixels wide at x 80 in a parent 150 wide sees that parent as -80 to 69, which leaves
// 0 to 69, so 70 is returned.
int Control::shownWidthPixels() const
{
    if (!widget_)
        return 0;
    QRect r = widget_->rect();
    QPoint offset;
    for (const QWidget* w = widget_; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        // The offset adds up the positions passed so far, so its negative is where the next
        // ancestor's origin lies as seen from the control.
        offset += w->pos();
        r &= w->parentWidget()->rect().translated(-offset);
    }
    return std::max(0, r.width());
}

void Control::setLeft(double v) { Move(v); }
void Control::setTop(double v) { Move(kKeep, v); }
void Control::setWidth(double v) { Move(kKeep, kKeep, v); }
void Control::setHeight(double v) { Move(kKeep, kKeep, kKeep, v); }

// NaN marks an argument to keep, which is how the single setters change one value. All changes
// gather in one rectangle applied at the end, so a negative width or height raises error 380
// before anything has moved, even when a valid left came with it.
void Control::Move(double left, double top, double width, double height)
{
    if (!widget_)
        return;
    QRect r = widget_->geometry();
    // Rounds to the nearest pixel with halves away from zero: 10.5 becomes 11 and -10.5 becomes
    // -11.
    auto px = [](double v) { return int(std::lround(v)); };
    if (!std::isnan(left))
        r.moveLeft(px(containerToPxX(left)));
    if (!std::isnan(top))
        r.moveTop(px(containerToPxY(top)));
    if (!std::isnan(width)) {
        if (width < 0)
            raiseError(380);
        r.setWidth(px(containerToPxX(width)));
    }
    if (!std::isnan(height)) {
        if (height < 0)
            raiseError(380);
        r.setHeight(px(containerToPxY(height)));
    }
    widget_->setGeometry(r);
    geometryChanged();
}

bool Control::Visible() const { return visible_; }
// visible_ holds what the code asked for. The widget's own isVisible also depends on its parents,
// so it cannot stand in for this flag.
void Control::setVisible(bool v)
{
    visible_ = v;
    if (widget_)
        widget_->setVisible(v);
}

bool Control::Enabled() const { return enabled_; }
void Control::setEnabled(bool v)
{
    enabled_ = v;
    if (widget_)
        widget_->setEnabled(v);
    // The disabled text colour in the palette depends on enabled_, so the palette is rebuilt after
    // the flag changes.
    applyColors();
}

QString Control::ToolTipText() const { return widget_ ? widget_->toolTip() : QString(); }
void Control::setToolTipText(const QString& t)
{
    if (widget_)
        widget_->setToolTip(t);
}

void Control::setBackColor(OleColor c)
{
    backColor_ = c;
    applyColors();
}
void Control::setForeColor(OleColor c)
{
    foreColor_ = c;
    applyColors();
}

// Sets the background under three roles because widgets differ in which one they fill with.
void Control::applyColors()
{
    if (!widget_)
        return;
    QPalette p = widget_->palette();
    p.setColor(QPalette::Window, toQColor(backColor_));
    p.setColor(QPalette::Base, toQColor(backColor_));
    p.setColor(QPalette::Button, toQColor(backColor_));
    // The fore colour is the enabled text's; a control disabled itself
    // shows the system grey. One on a disabled form (a background that
    // takes no input) keeps its colours: the form's input is off, not its
    // controls.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            p.setColor(group, role, toQColor(foreColor_));
        p.setColor(QPalette::Disabled, role, enabled_ ? toQColor(foreColor_) : QColor(128, 128, 128));
    }
    widget_->setPalette(p);
    widget_->update();
}

void Control::setFont(const FontDesc& f)
{
    font_ = f;
    if (widget_) {
        widget_->setFont(gdi::toQFont(font_, 96));
        widget_->update();
    }
}
void Control::setFontName(const QString& name)
{
    FontDesc f = font_;
    f.Name = name;
    setFont(f);
}
void Control::setFontSize(float points)
{
    // Written as a negated test so that NaN is refused too, since every comparison with NaN is
    // false. 2160 itself is still accepted.
    if (!(points > 0) || points > 2160)
        raiseError(380);
    FontDesc f = font_;
    f.Size = points;
    setFont(f);
}
void Control::setFontBold(bool b)
{
    FontDesc f = font_;
    f.Bold = b;
    // Bold and Weight are kept in step. Turning bold off gives 400 whatever weight the font had
    // before.
    f.Weight = b ? 700 : 400;
    setFont(f);
}
void Control::setFontItalic(bool b)
{
    FontDesc f = font_;
    f.Italic = b;
    setFont(f);
}
void Control::setFontUnderline(bool b)
{
    FontDesc f = font_;
    f.Underline = b;
    setFont(f);
}

void Control::setMousePointer(int p)
{
    mousePointer_ = p;
    if (!widget_)
        return;
    if (p == vbDefault)
        widget_->unsetCursor();
    else
        widget_->setCursor(cursorOf(p));
}

// The control's own flags are tested first, then the real state of the widget, which also reflects
// hidden or disabled ancestors that the flags know nothing of.
bool Control::TrySetFocus() noexcept
{
    if (!widget_ || !visible_ || !enabled_ || widget_->focusPolicy() == Qt::NoFocus)
        return false;
    QWidget* top = widget_->window();
    if (!top->isVisible() || !top->isEnabled() || !widget_->isVisible() || !widget_->isEnabled())
        return false;
    widget_->setFocus(Qt::OtherFocusReason);
    return true;
}

void Control::SetFocus()
{
    if (!TrySetFocus())
        raiseError(5);
}

// Asks the window which child holds its focus, so this stays true while the window is inactive.
// Focus on a child widget inside the control does not count.
bool Control::hasFocus() const
{
    return widget_ && widget_->window()->focusWidget() == widget_;
}

void Control::Refresh()
{
    repaintNow(widget_);
}

void Control::ZOrder(int position)
{
    if (!widget_)
        return;
    if (position == 0)
        widget_->raise();
    else
        widget_->lower();
}

void Control::detach()
{
    if (widget_)
        widget_->hide();
}

// A control with no scale of its own uses its container's. The call climbs until a container
// overrides it or the form answers.
double Control::scaleToPixelsX(double v) const { return containerToPxX(v); }
double Control::scaleToPixelsY(double v) const { return containerToPxY(v); }
double Control::pixelsToScaleX(double px) const { return pxToContainerX(px); }
double Control::pixelsToScaleY(double px) const { return pxToContainerY(px); }

// Name, index and visibility are left alone. setEnabled applies the palette while the old colours
// are still stored, so applyColors must run again once the new ones are in the fields.
void Control::copyPropertiesFrom(const Control& other)
{
    if (widget_ && other.widget_)
        widget_->setGeometry(other.widget_->geometry());
    setEnabled(other.enabled_);
    tag_ = other.tag_;
    backColor_ = other.backColor_;
    foreColor_ = other.foreColor_;
    applyColors();
    setFont(other.Font());
    setMousePointer(other.mousePointer_);
    setToolTipText(other.ToolTipText());
}

} // namespace forms

#include "moc_control.cpp"
