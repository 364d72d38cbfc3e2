/*
 * Shows a bar of palette indices in which column x holds index x, and turns the cursor's position
 * into a filter level. The owner supplies colours through SetPalette and starts the choice with
 * Begin, which grabs the mouse and confines the cursor to the bar. Mouse and arrow key input meet
 * in MouseMove, which shifts the marker line and reports the level through the callback. Both
 * releases free the cursor and end in close, after which the window deletes itself.
 */
#include "filterwnd.h"

#include <forms/cursor.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zunder35 {

// The confinement is held by reference and must outlive the window.
CFiltWindow::CFiltWindow(QWidget* parent, QRect rect, const Confinement& confinement, std::function<void(int)> level)
    : QWidget(parent), confinement_(confinement), level_(std::move(level))
{
    setObjectName(QStringLiteral("FiltWindow"));
    setProperty("controlId", kFiltWindowId);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt would deliver moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(rect);
    // The buffer is sized once from the geometry set above, and painting reads as many rows as the
    // client area has, so the window must not grow later.
    const int h = std::max(1, clientRect().height());
    bits_.assign(size_t(kStride * h), kIndexMarker);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x <= 244; ++x)
            bits_[size_t(y * kStride + x)] = uint8_t(x);
    show();
}

QRect CFiltWindow::clientRect() const
{
    // Inside the sunken edge.
    return rect().adjusted(2, 2, -2, -2);
}

void CFiltWindow::SetPalette(const Palette& p, int filterLevel)
{
    const auto table = p.table(filterLevel);
    // The table holds four bytes per entry with blue first, while qRgb takes red first.
    for (int i = 0; i < 256; ++i)
        colors_[size_t(i)] = qRgb(table[size_t(i) * 4 + 2], table[size_t(i) * 4 + 1], table[size_t(i) * 4]);
    update();
}

void CFiltWindow::Begin(int level)
{
    active_ = true;
    setFocus();
    // A level beyond the bar starts at its last column. The marker indexes the pixel buffer, so
    // the level must not be negative.
    marker_ = std::min(level, 244);
    const QRect c = clientRect();
    const QPoint origin = mapToGlobal(c.topLeft());
    forms::SetCursorPos(origin + QPoint(marker_, c.height() / 2));
    grabMouse();
    confinement_.Restrict(QRect(origin, c.size()));
}

void CFiltWindow::MouseMove(int x)
{
    if (!active_ || x < 0 || x > 244)
        return;
    const int h = clientRect().height();
    // The old column gets its own index back before the new line is written; in the reverse order
    // a move to the same column would erase the line.
    for (int y = 0; y < h; ++y) {
        bits_[size_t(y * kStride + marker_)] = uint8_t(marker_);
        bits_[size_t(y * kStride + x)] = kIndexPath;
    }
    marker_ = x;
    update();
    level_(x); // the level message
}

// The last level sent by MouseMove stays in force, so nothing more is reported.
void CFiltWindow::LeftRelease()
{
    if (!active_)
        return;
    confinement_.Free();
    close();
}

void CFiltWindow::RightRelease()
{
    if (!active_)
        return;
    level_(kNoFilter);
    confinement_.Free();
    releaseMouse();
    close();
}

void CFiltWindow::close()
{
    // Cleared first, so that input arriving during the closing is ignored. deleteLater leaves the
    // object valid until the current handler has returned.
    active_ = false;
    releaseMouse();
    hide();
    emit closed();
    deleteLater();
}

bool CFiltWindow::Key(int key, bool press)
{
    if (!active_)
        return false;
    if (press) {
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // The step starts from the real cursor, not from marker_. At an edge the cursor stays
            // and MouseMove refuses the column outside the bar.
            const QPoint at = mapFromGlobal(forms::GetCursorPos());
            const QPoint to = at + QPoint(key == Qt::Key_Left ? -1 : 1, 0);
            if (clientRect().contains(to))
                forms::SetCursorPos(mapToGlobal(to));
            MouseMove(to.x() - clientRect().left());
        }
        return true;
    }
    // Enter and Escape act on release, like the mouse buttons.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        LeftRelease();
    else if (key == Qt::Key_Escape)
        RightRelease();
    return true;
}

void CFiltWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect c = clientRect();
    // The image wraps bits_ without copying it, so the buffer must stay in place while the image
    // is in use.
    QImage img(bits_.data(), 245, c.height(), kStride, QImage::Format_Indexed8);
    img.setColorTable(QList<QRgb>(colors_.begin(), colors_.end()));
    p.fillRect(rect(), QColor(192, 192, 192));
    p.drawImage(c.topLeft(), img);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(Qt::white);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void CFiltWindow::mouseMoveEvent(QMouseEvent* e) { MouseMove(int(e->position().x()) - clientRect().left()); }

void CFiltWindow::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        LeftRelease();
    else if (e->button() == Qt::RightButton)
        RightRelease();
}

void CFiltWindow::keyPressEvent(QKeyEvent* e)
{
    if (!Key(e->key(), true))
        QWidget::keyPressEvent(e);
}

void CFiltWindow::keyReleaseEvent(QKeyEvent* e)
{
    if (!Key(e->key(), false))
        QWidget::keyReleaseEvent(e);
}

} // namespace zunder35

#include "moc_filterwnd.cpp"
