/*
 * Draws an on-screen keyboard and turns its keys into Qt key events for a target control. A left
 * click is matched against the rectangles from keys(), the same ones OnDraw paints, and passed to
 * PressKey, which toggles Shift, switches the layout or sends a stroke. The target is kept as a
 * handle; while it resolves to nothing, strokes are dropped but Shift and the layout still change.
 * The active layout is held by sys, not by the control, so labels and characters are read from it
 * on each use.
 */
#include "keyboard.h"

#include <forms/handles.h>

#include <com/dispatch.h>
#include <forms/control.h>
#include <gdi/font.h>
#include <system/keyboard.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace hollin {

void CHollin::SetTargetWindow(int32_t hWnd) try { control().SetTargetWindow(hWnd); } COM_CATCH
int32_t CHollin::TargetWindow() const try { return control().TargetWindow(); } COM_CATCH
void CHollin::PressKey(int16_t virtualKey) try { control().PressKey(virtualKey); } COM_CATCH
vb::Bool CHollin::Shift() const try { return control().Shift(); } COM_CATCH
void CHollin::setShift(vb::Bool shift) try { control().setShift(bool(shift)); } COM_CATCH
void CHollin::SwitchLayout() try { control().SwitchLayout(); } COM_CATCH
QString CHollin::Layout() const try { return control().Layout(); } COM_CATCH
int32_t CHollin::Strokes() const try { return control().Strokes(); } COM_CATCH

namespace {

// Where the rows of character keys break (counts of sys::keyboardPositions()).
constexpr int kRowLengths[] = {13, 12, 11, 11};

} // namespace

KeyboardCtrl::KeyboardCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this)
{
}

void KeyboardCtrl::InitProperties()
{
    // A click on a key must leave the focus in the box being typed into.
    if (widget())
        widget()->setFocusPolicy(Qt::NoFocus);
    setBackColor(0x00E0E0E0);
}

void KeyboardCtrl::SetTargetWindow(int32_t hWnd)
{
    // A handle that stands for nothing leaves the keyboard detached.
    m_target = forms::controlFromHWnd(hWnd) ? hWnd : 0;
}

// Looks the handle up on each call, so no pointer to the target is kept between strokes.
QWidget* KeyboardCtrl::targetWidget() const
{
    forms::Control* c = forms::controlFromHWnd(m_target);
    return c ? c->widget() : nullptr;
}

void KeyboardCtrl::setShift(bool shift)
{
    m_shift = shift;
    InvalidateControl();
}

QString KeyboardCtrl::Layout() const { return sys::activeKeyboardLayout().language; }

void KeyboardCtrl::SwitchLayout()
{
    // The switch and the repaint come before the target check, so the layout changes even on a
    // detached keyboard.
    const sys::KeyboardLayout& layout = sys::activateNextKeyboardLayout();
    InvalidateControl();
    forms::Control* target = forms::controlFromHWnd(m_target);
    if (!target)
        return;
    // The target's font takes the layout's character set, through its font
    // object where it has one (the pages' text boxes), else its own font.
    try {
        // Success returns early. A Font that is no object, or a com::Error from either call, falls
        // through to the control's own font below.
        const vb::Variant font = com::invoke(target, u"Font", com::CallKind::Get);
        if (font.isObject()) {
            com::invoke(font, u"Charset", com::CallKind::Let, {{vb::Variant(int16_t(layout.charset))}});
            return;
        }
    } catch (const com::Error&) {
    }
    gdi::FontDesc f = target->Font();
    f.Charset = layout.charset;
    target->setFont(f);
}

// sendEvent delivers directly to the target, whichever widget has the focus, and returns once it
// is handled, so the events can live on the stack. Backspace and space count as strokes too.
void KeyboardCtrl::typeInto(QWidget* target, int qtKey, const QString& text)
{
    // No Shift modifier is sent, since the text already holds the shifted character.
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
    ++m_strokes;
}

void KeyboardCtrl::PressKey(int16_t virtualKey)
{
    if (virtualKey == kKeyShift) {
        setShift(!m_shift);
        return;
    }
    if (virtualKey == kKeyLayout) {
        SwitchLayout();
        return;
    }
    // Shift and layout keys are dealt with above because they need no target; everything below
    // types.
    QWidget* target = targetWidget();
    if (!target)
        return;
    if (virtualKey == kKeyBackspace) {
        typeInto(target, Qt::Key_Backspace, QString());
        return;
    }
    if (virtualKey == kKeySpace) {
        typeInto(target, Qt::Key_Space, QStringLiteral(" "));
        return;
    }
    // A position without a character in this layout types nothing and leaves Shift on, as do space
    // and backspace.
    const QChar ch = sys::activeKeyboardLayout().character(virtualKey, m_shift);
    if (ch.isNull())
        return;
    typeInto(target, Qt::Key_unknown, QString(ch));
    // Shift holds for one character, as on the instrument's keyboard.
    if (m_shift)
        setShift(false);
}

// Computed afresh from the widget's size, so painting and hit testing agree after a resize. At 560
// by 200 a key is 40 by 40 and the bottom row starts at y 160.
std::vector<KeyboardCtrl::Key> KeyboardCtrl::keys() const
{
    std::vector<Key> out;
    const QSize size = widget() ? widget()->size() : QSize();
    const int rows = 5;
    // At least one pixel, so a tiny or missing widget still gives non-empty rectangles.
    const int keyH = std::max(1, size.height() / rows);
    const int keyW = std::max(1, size.width() / 14);
    const auto positions = sys::keyboardPositions();
    size_t next = 0;
    int row = 0;
    for (int length : kRowLengths) {
        // Each row shifts half a key further right: with 40-pixel keys the rows start at 0, 20, 40
        // and 60.
        const int indent = row * keyW / 2;
        for (int i = 0; i < length && next < positions.size(); ++i, ++next)
            out.push_back({int16_t(positions[next]), QRect(indent + i * keyW, row * keyH, keyW, keyH)});
        ++row;
    }
    const int y = row * keyH;
    // The widths 2, 2, 7 and 3 add up to the 14 key widths the control is divided into.
    out.push_back({kKeyShift, QRect(0, y, 2 * keyW, keyH)});
    out.push_back({kKeyLayout, QRect(2 * keyW, y, 2 * keyW, keyH)});
    out.push_back({kKeySpace, QRect(4 * keyW, y, 7 * keyW, keyH)});
    out.push_back({kKeyBackspace, QRect(11 * keyW, y, 3 * keyW, keyH)});
    return out;
}

void KeyboardCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    p.fillRect(bounds, gdi::toQColor(BackColor()));
    p.setFont(gdi::toQFont(Font(), 96));
    const sys::KeyboardLayout& layout = sys::activeKeyboardLayout();
    for (const Key& key : keys()) {
        // The inset leaves a gap between keys. The outline below is one pixel smaller again
        // because drawRect with a thin pen reaches one pixel past the given size.
        const QRect r = key.rect.adjusted(1, 1, -1, -1);
        const bool lit = key.virtualKey == kKeyShift && m_shift;
        p.fillRect(r, lit ? QColor(160, 190, 230) : QColor(Qt::white));
        p.setPen(QColor(Qt::black));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        QString label;
        switch (key.virtualKey) {
        case kKeyShift: label = QStringLiteral("Shift"); break;
        case kKeyLayout: label = layout.language; break;
        case kKeySpace: label = QString(); break;
        case kKeyBackspace: label = QStringLiteral("<-"); break;
        default: label = QString(layout.character(key.virtualKey, m_shift)); break;
        }
        p.drawText(r, Qt::AlignCenter, label);
    }
}

void KeyboardCtrl::OnMousePress(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !Enabled())
        return;
    const QPoint at = e->position().toPoint();
    // Tests the full rectangle, not the inset one painted, so a click in the gap still hits a key.
    for (const Key& key : keys())
        if (key.rect.contains(at)) {
            PressKey(key.virtualKey);
            return;
        }
}

} // namespace hollin

#include "moc_keyboard.cpp"
