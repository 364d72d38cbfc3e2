/*
 * Serves the interface calls of the drawn widgets and paints them. The interface objects only
 * forward to their control, inside function try blocks that COM_CATCH closes. The control stores
 * what it is given and calls InvalidateControl, and OnDraw later paints from the stored fields.
 * Cells, labels and the gauge's bar are worked out from the widget's current size at each call, so
 * no layout is cached that a resize could make stale. The strip paints through draw(), which
 * serves both the screen and Picture().
 */
#include "pictures.h"

#include <gdi/color.h>
#include <gdi/font.h>

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace brantle06 {

// ---- TTPic ------------------------------------------------------------------

com::Ref<com::IPicture> CTTPic::Picture() const try { return control().Picture(); } COM_CATCH
void CTTPic::setPicture(com::Ref<com::IPicture> picture) try { control().setPicture(picture); } COM_CATCH
vb::Bool CTTPic::Visible() const try { return control().Visible(); } COM_CATCH
void CTTPic::setVisible(vb::Bool visible) try { control().setVisible(bool(visible)); } COM_CATCH

TTPicCtrl::TTPicCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this)
{
}

void TTPicCtrl::setPicture(const com::Ref<com::IPicture>& picture)
{
    m_picture = picture;
    InvalidateControl();
}

// The fill comes first because the picture is drawn unscaled from the top left corner: a smaller
// one, or none, leaves background showing.
void TTPicCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    p.fillRect(bounds, gdi::toQColor(BackColor()));
    if (m_picture)
        p.drawImage(bounds.topLeft(), m_picture->image());
}

// ---- IColScale --------------------------------------------------------------

void CIColScale::SetScale(vb::Array<int32_t>& colors, vb::Array<QString>& labels) try
{
    control().SetScale(colors, labels);
}
COM_CATCH
vb::Bool CIColScale::Visible() const try { return control().Visible(); } COM_CATCH
void CIColScale::setVisible(vb::Bool visible) try { control().setVisible(bool(visible)); } COM_CATCH
void CIColScale::Move(double left, double top, double width, double height) try
{
    control().Move(left, top, width, height);
}
COM_CATCH
double CIColScale::Width() const try { return control().Width(); } COM_CATCH
void CIColScale::setWidth(double width) try { control().setWidth(width); } COM_CATCH
com::Ref<com::IPicture> CIColScale::Picture() const try { return control().Picture(); } COM_CATCH
double CIColScale::Height() const try { return control().Height(); } COM_CATCH

namespace {
constexpr int kMargin = 2;
}

IColScaleCtrl::IColScaleCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this)
{
    // A strip nobody sizes takes the size of the post-processing window's,
    // room for its labels.
    widget()->resize(85, 341);
    // SetScale and labelBeside() both work by index, so the list needs its 13 entries before
    // either runs.
    for (int i = 0; i < kScaleEntries; ++i)
        m_labels << QString();
}

void IColScaleCtrl::InitProperties()
{
    setBackColor(0x00FFFFFF);
    setForeColor(0);
}

void IColScaleCtrl::SetScale(vb::Array<int32_t>& colors, vb::Array<QString>& labels)
{
    // From each array's first element, as the caller hands the first element by reference.
    if (colors.count() < kScaleEntries || labels.count() < kScaleEntries)
        throw com::Error(9);
    // The arrays may start at any bound: with a lower bound of 1, elements 1 to 13 are read. Both
    // counts are checked before the first write, so a refused call leaves the old scale whole.
    const int32_t c0 = colors.lbound(), l0 = labels.lbound();
    for (int i = 0; i < kScaleEntries; ++i) {
        // The mask drops the top byte: 0xFF102030 is kept as 0x00102030.
        m_colors[i] = gdi::OleColor(colors(c0 + i)) & 0x00FFFFFF;
        m_labels[i] = labels(l0 + i);
    }
    InvalidateControl();
}

namespace {
// The least a cell narrows to, in pixels, to give its label room.
constexpr int kNarrowestCell = 12;
constexpr int kLabelGap = 4;
// The least size, in points, a label's font is made to fit.
constexpr double kSmallestLabelPoints = 5.5;
}

// Two fifths of the strip, narrowed down to kNarrowestCell where the labels
// need the room.
int IColScaleCtrl::cellWidth() const
{
    // At 85 pixels the wide cell is 34. Labels 50 wide leave 85 - 4 - 4 - 50 = 27, so the cell
    // becomes 27; labels 70 wide would leave 7, and the floor of 12 holds. A strip of 20 pixels
    // has a wide cell of 8, which is then its floor too.
    const int width = widget() ? widget()->width() : 0;
    const int wide = std::max(4, width * 2 / 5);
    const int room = width - 2 * kMargin - kLabelGap - gdi::widestText(labelFont(), m_labels);
    return std::max(std::min(wide, kNarrowestCell), std::min(wide, room));
}

forms::FontDesc IColScaleCtrl::labelFont() const
{
    const int width = widget() ? widget()->width() : 0;
    // Reckoned with the narrowest cell and not with cellWidth(), which calls this method and would
    // recurse without end. At 85 pixels the labels get 85 - 4 - 4 - 12 = 65.
    const int room = width - 2 * kMargin - kLabelGap - std::min(std::max(4, width * 2 / 5), kNarrowestCell);
    return gdi::fittedFont(Font(), m_labels, room, kSmallestLabelPoints);
}

QRect IColScaleCtrl::cellRect(int i) const
{
    const QSize size = widget() ? widget()->size() : QSize();
    // Whole pixels only: a height of 341 gives 337 / 13 = 25 per cell, and the 12 pixels left over
    // stay empty below colour 0.
    const int cellHeight = std::max(1, (size.height() - 2 * kMargin) / kScaleEntries);
    const int row = kScaleEntries - 1 - i;
    return QRect(kMargin, kMargin + row * cellHeight, cellWidth(), cellHeight);
}

QRect IColScaleCtrl::labelRect(int i) const
{
    const QRect cell = cellRect(i);
    const int width = widget() ? widget()->width() : 0;
    // QRect::right() is the last pixel inside. A cell 27 wide ends at 28, so in a strip of 85 its
    // label starts at 32 and has 51 pixels.
    return QRect(cell.right() + kLabelGap, cell.top(), std::max(0, width - cell.right() - kLabelGap - kMargin),
                 cell.height());
}

void IColScaleCtrl::draw(QPainter& p, const QSize& size) const
{
    p.fillRect(QRect(QPoint(0, 0), size), gdi::toQColor(BackColor()));
    p.setFont(gdi::toQFont(labelFont(), 96));
    for (int i = 0; i < kScaleEntries; ++i) {
        const QRect cell = cellRect(i);
        p.fillRect(cell, gdi::toQColor(m_colors[i]));
        p.setPen(QColor(Qt::black));
        // Follows the fill, which would cover it. Qt draws an outline one pixel beyond the given
        // width and height, hence the -1 to stay inside the cell.
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.setPen(gdi::toQColor(ForeColor()));
        p.drawText(labelRect(i), Qt::AlignLeft | Qt::AlignVCenter, labelBeside(i));
    }
}

void IColScaleCtrl::OnDraw(QPainter& p, const QRect& bounds) { draw(p, bounds.size()); }

com::Ref<com::IPicture> IColScaleCtrl::Picture() const
{
    const QSize size = widget() ? widget()->size() : QSize(1, 1);
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    draw(p, size);
    // The painter must let go of the image before it is handed on.
    p.end();
    return com::makePicture(image);
}

// ---- IGauge -----------------------------------------------------------------

int16_t CIGauge::Value() const try { return control().Value(); } COM_CATCH
void CIGauge::setValue(int16_t value) try { control().setValue(value); } COM_CATCH
gdi::OleColor CIGauge::BarColor() const try { return control().BarColor(); } COM_CATCH
void CIGauge::setBarColor(gdi::OleColor color) try { control().setBarColor(color); } COM_CATCH

IGaugeCtrl::IGaugeCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this)
{
}

void IGaugeCtrl::InitProperties() { setBackColor(0x00FFFFFF); }

void IGaugeCtrl::setValue(int16_t value)
{
    // 150 is stored as 100 and -5 as 0; barRect() relies on this range to stay inside the frame.
    m_value = std::clamp<int16_t>(value, 0, 100);
    InvalidateControl();
}

void IGaugeCtrl::setBarColor(gdi::OleColor color)
{
    m_barColor = color;
    InvalidateControl();
}

QRect IGaugeCtrl::barRect() const
{
    const QSize size = widget() ? widget()->size() : QSize();
    // One pixel on each side is left to the frame. At 200 pixels and a value of 40 the bar is 198
    // * 40 / 100 = 79 wide; dividing 40 by 100 first would give 0.
    const int inner = std::max(0, size.width() - 2);
    return QRect(1, 1, inner * m_value / 100, std::max(0, size.height() - 2));
}

void IGaugeCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    p.fillRect(bounds, gdi::toQColor(BackColor()));
    p.fillRect(barRect(), gdi::toQColor(m_barColor));
    p.setPen(QColor(Qt::black));
    p.drawRect(bounds.adjusted(0, 0, -1, -1));
}

} // namespace brantle06

#include "moc_pictures.cpp"
