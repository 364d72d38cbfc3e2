/*
 * Shows a colour scale between optional rulers and lets the operator change its settings by
 * dragging the cursor along it. The constructor lays out nested areas: the client inside the
 * frame, the area below the buttons and the strip within that area. Button clicks reach OnCommand,
 * which opens the count dialog or starts a drag; dragMoveTo turns cursor positions into settings
 * for the owner, and acceptDrag or cancelDrag ends the drag. The settings live in shared(), so
 * drawing and captions read them afresh. DrawRulers has to run before UpdateCaptions, because it
 * derives the number formats the captions use.
 */
#include "scalepanel.h"

#include "colorcountdialog.h"
#include "lornetctrl.h"

#include <forms/cursor.h>
#include <gdi/canvas.h>
#include <gdi/target.h>
#include <lang/library.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <cmath>

namespace lornet {

namespace {

// From this client width on the strip takes 510 pixels, two per table entry, which leaves at least
// 10 on either side; below it the strip takes 255, one per entry.
constexpr int kWideFrom = 530;
// Decimals a ruler label or a caption can show; more says nothing a Single holds.
constexpr int kMaxDecimals = 7;

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
int nearest(double x) { return int(std::floor(x + 0.5)); }

const QString kCountText = QStringLiteral("Number of Colors");
const QString kOriginText = QStringLiteral("Origin Start");
const QString kIntervalText = QStringLiteral("Interval");

QString loadOr(int32_t lib, int id, const QString& fallback)
{
    const QString s = lang::LoadString(lib, id);
    return s.isEmpty() ? fallback : s;
}

// The width makes room for one digit and the point: 2 decimals give "%04.2f", so 1.5 prints as
// 1.50. Out-of-range counts are held to 0 and kMaxDecimals.
NumberFormat labelFormat(const RulerSettings& r)
{
    const int d = std::clamp(r.DigAfterDecimal, 0, kMaxDecimals);
    return d == 0 ? NumberFormat{1, 0, {}} : NumberFormat{d + 2, d, {}};
}

} // namespace

// The width is a minimum padded with zeros and never cuts a number: with width 4 and precision 2,
// 2 prints as 2.00 and 12.5 as 12.50.
QString NumberFormat::format(double value) const
{
    return QString::asprintf("%0*.*f", width, precision, value) + suffix;
}

CScalePanel::CScalePanel(CLornetCtrl& owner, QWidget* parent, const QRect& place, bool border)
    : QFrame(parent), m_border(border), m_colors(&owner.colorTable()), m_owner(&owner),
      m_dialog(std::make_unique<CColorCountDialog>())
{
    setWindowTitle(QStringLiteral("CSPanel"));
    setObjectName(QStringLiteral("CSPanel"));
    if (m_border) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    }
    setFocusPolicy(Qt::ClickFocus);
    // A drag begins with a button's click and runs with no mouse button held, so moves have to
    // arrive without one.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(place);

    // The client has its own origin at 0,0 inside the frame. Whatever goes to Qt in widget
    // coordinates needs clientOrigin() added.
    const QRect client(QPoint(0, 0), contentsRect().size());
    const QPoint org = clientOrigin();
    // A panel lower than the button row would give a negative height; it becomes an empty area,
    // whose surfaces are null images that the drawing code tests for.
    m_areaRect = client.adjusted(0, kButtonHeight, 0, 0);
    if (m_areaRect.height() < 0)
        m_areaRect.setHeight(0);

    m_buttonFont = gdi::toQFont(gdi::makeFont(QStringLiteral("Arial"), 9, true), 96);
    const int third = client.width() / 3;
    auto button = [&](int x, int w, int id) {
        auto* b = new QPushButton(this);
        b->setFont(m_buttonFont);
        b->setGeometry(org.x() + x, org.y(), w, kButtonHeight);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
        b->show();
        return b;
    };
    m_countButton = button(0, third, kCountCommand);
    m_originButton = button(third, third, kOriginCommand);
    // The last button takes what the division leaves over: a client 550 wide gives 183, 183 and
    // 184.
    m_intervalButton = button(2 * third, client.width() - 2 * third, kIntervalCommand);

    m_wide = client.width() >= kWideFrom;
    const int strip = m_wide ? 510 : 255;
    // The strip is centred in area coordinates, which start below the buttons; adding
    // kButtonHeight turns them into the client coordinates of m_dragRect.
    m_scaleRect = QRect((client.width() - strip) / 2, (m_areaRect.height() - kStripHeight) / 2, strip, kStripHeight);
    m_bits = gdi::IndexedImage(strip, kStripHeight, std::array<std::uint8_t, gdi::IndexedImage::kTableBytes>{});
    FillColorEntries();
    FillPixels();
    m_dragRect = m_scaleRect.translated(0, kButtonHeight);
    m_areaSurface = QImage(m_areaRect.size(), QImage::Format_RGB32);
    m_workSurface = QImage(m_areaRect.size(), QImage::Format_RGB32);
    DrawRulers();
    m_scaleSurface = QImage(strip, kStripHeight, QImage::Format_RGB32);
    DrawScale();
    m_countLabel = kCountText;
    m_originLabel = kOriginText;
    m_intervalLabel = kIntervalText;
    // With two colours the interval can't be set, so its button is off; RefreshScale keeps this in
    // step with the count.
    m_intervalButton->setEnabled(shared().NumberOfColors != 2);
    show();
    update();
    UpdateCaptions();
}

CScalePanel::~CScalePanel()
{
    // Going away in the middle of a drag must not leave the cursor held or the host disabled.
    if (dragging()) {
        // Only the outside effects of the drag are undone here. acceptDrag would also redraw and
        // move the focus, which a panel being destroyed has no use for.
        m_originDrag = m_intervalDrag = false;
        forms::ClipCursor(std::nullopt);
        restoreHost();
    }
}

// Relies on the shadow modes being numbered after all the plain ones. In a shadow mode origin and
// interval are measured from the right end of the strip.
bool CScalePanel::shadow() const { return shared().ColorMode >= LornetPseudoShadow; }

void CScalePanel::FillColorEntries()
{
    // Pixels use the indices 0 to 254 only, so the last of the image's 256 entries keeps the zero
    // it was built with.
    for (int i = 0; i < 255; ++i) {
        const uint32_t c = (*m_colors)[size_t(i)];
        m_bits.setColor(i, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
    }
}

void CScalePanel::FillPixels()
{
    // Only the first row is worked out: in a wide strip entry 254 fills pixels 508 and 509. The
    // other rows are copies of it, taken by stride so that row padding comes along.
    uint8_t* row0 = m_bits.row(0);
    for (int i = 0; i < 255; ++i) {
        if (m_wide) {
            row0[2 * i] = row0[2 * i + 1] = uint8_t(i);
        } else {
            row0[i] = uint8_t(i);
        }
    }
    for (int y = 1; y < kStripHeight; ++y)
        std::copy(row0, row0 + m_bits.stride(), m_bits.row(y));
}

void CScalePanel::DrawScale()
{
    if (m_scaleSurface.isNull())
        return;
    QPainter p(&m_scaleSurface);
    const QRect all(0, 0, m_bits.width(), m_bits.height());
    m_bits.stretchTo(p, all, all);
    if (!dragging())
        return;
    // Marks sit on the last pixel of the part they close. In a narrow strip with origin 10 and
    // interval 20 the origin line is at x 9, the level line covers 9 to 28 and the end line is at
    // 29. In a shadow mode the same settings put them at 245, 225 to 244 and 225.
    const int w = m_bits.width(), o = shared().OriginLength, i = shared().Interval;
    const bool sh = shadow();
    p.fillRect(QRect(sh ? w - k() * o : k() * o - 1, 0, 1, kStripHeight), Qt::white);
    if (m_intervalDrag) {
        p.fillRect(QRect(sh ? w - k() * (o + i) : k() * o - 1, 12, k() * i, 1), Qt::white);
        p.fillRect(QRect(sh ? w - k() * (o + i) : k() * (o + i) - 1, 0, 1, kStripHeight), Qt::white);
    }
}

// Works from the value of one table entry, a 255th of the ruler's span. A span of 10 has steps of
// about 0.039, so 0.1 is too coarse and 0.01 is enough: two decimals. A span of 510 has steps of 2
// and needs none.
NumberFormat CScalePanel::stepFormat(const RulerSettings& r) const
{
    const double d = std::fabs(double(r.RightValue) - double(r.LeftValue)) / 255;
    const QString suffix = QStringLiteral(" ") + r.Unit;
    if (d >= 1)
        return {1, 0, suffix};
    // The first decimal that shows one table entry's step; a ruler without a
    // span stops at the last decimal worth showing.
    int i = 1;
    for (double p = 0.1; p > d && i < kMaxDecimals; p *= 0.1)
        ++i;
    return {i + 2, i, suffix};
}

void CScalePanel::drawRuler(const RulerSettings& r, bool top)
{
    gdi::ImageTarget target(&m_areaSurface);
    gdi::Canvas c(&target);
    c.setScaleMode(gdi::ScaleMode::Pixels);
    c.setFont(gdi::FontDesc{QStringLiteral("Arial"), 8, false, false, false, false, 0, 400});
    c.setForeColor(gdi::vbBlack);
    c.setFontTransparent(true);
    // Both corners of the box belong to it, hence the -1: a width of 1 starts and ends on the same
    // pixel.
    auto fill = [&](int x, int y, int w, int h) {
        c.Line(gdi::Pt{double(x), double(y)}, gdi::Pt{double(x + w - 1), double(y + h - 1)}, gdi::vbBlack,
               gdi::LineShape::FilledBox);
    };
    // Text placed by a reference point: horizontally left or centred, vertically top or bottom.
    auto text = [&](const QString& s, int x, int y, bool centre, bool bottom) {
        c.setCurrentX(centre ? x - int(c.TextWidth(s)) / 2 : x);
        c.setCurrentY(bottom ? y - c.TextHeight(s) : y);
        c.Print(s, gdi::PrintEnd::Semicolon);
    };

    const QRect& s = m_scaleRect;
    // The span is the distance between the first and the last pixel, one less than the strip's
    // width, so that the last tick falls on the strip and not beside it.
    const int x0 = s.left(), span = m_wide ? 509 : 254;
    // QRect::bottom() and right() name the last pixel inside; these are the first ones outside.
    const int sBottom = s.top() + s.height(), sRight = s.left() + s.width();
    const int lineY = top ? s.top() - 3 : sBottom + 2;
    const int majorY = top ? s.top() - 7 : sBottom + 3;
    const int minorY = top ? s.top() - 5 : sBottom + 3;
    const int L = r.LargeIntervals, M = r.SmallIntervals;

    fill(x0, lineY, s.width(), 1);
    if (L > 0) {
        for (int i = 0; i < L; ++i) {
            const int xi = nearest(double(i) * span / L + x0);
            fill(xi, majorY, 1, 4);
            // The small ticks divide the distance to the next large tick as rounded, not the exact
            // one. In a narrow strip with L 5 and M 2 the next tick is at 50.8, drawn at 51, so
            // the small one goes to 25.5, drawn at 26.
            const int wi = nearest(double(i + 1) * span / L + x0 - xi);
            if (M > 1)
                for (int j = 1; j < M; ++j)
                    fill(nearest(double(j) * wi / M + xi), minorY, 1, 2);
        }
    }
    // Closes the ruler; the loop draws only the tick at the start of each interval, and with no
    // large intervals this is the sole tick.
    fill(x0 + span, majorY, 1, 4);

    const NumberFormat label = labelFormat(r);
    (top ? m_topStepFormat : m_bottomStepFormat) = stepFormat(r);
    // Without large intervals there is no division to label.
    if (L > 0) {
        // One label more than there are intervals, since both ends are labelled. Values run from
        // left to right and may fall: 10 to 0 in 5 intervals gives 10, 8, 6 and so on.
        for (int i = 0; i <= L; ++i) {
            const double v = double(r.LeftValue) + (double(r.RightValue) - double(r.LeftValue)) * i / L;
            const int x = nearest(double(i) * span / L + x0);
            if (top)
                text(label.format(v), x, s.top() - 6, true, true);
            else
                text(label.format(v), x, sBottom + 5, true, false);
        }
    }
    if (top)
        text(r.Unit, sRight + 2, s.top() - 6, false, false);
    else
        text(r.Unit, sRight + 2, sBottom + 4, false, true);
}

void CScalePanel::DrawRulers()
{
    if (m_areaSurface.isNull())
        return;
    m_faceColor = gdi::resolve(gdi::vbButtonFace);
    m_areaSurface.fill(gdi::toQColor(m_faceColor));
    {
        // The painter has to end before drawRuler opens its own target on the same image, hence
        // the block. The black rectangle leaves a one-pixel frame around the strip, whose pixels
        // paintEvent lays on top.
        QPainter p(&m_areaSurface);
        p.fillRect(m_scaleRect.adjusted(-1, -1, 1, 1), Qt::black);
    }
    if (shared().topRuler.present)
        drawRuler(shared().topRuler, true);
    if (shared().bottomRuler.present)
        drawRuler(shared().bottomRuler, false);
}

void CScalePanel::UpdateCaptions()
{
    const SharedSettings& s = shared();
    const bool sh = shadow();
    const RulerSettings* rulers[] = {&s.topRuler, &s.bottomRuler};
    const NumberFormat* formats[] = {&m_topStepFormat, &m_bottomStepFormat};
    // Gives one value per ruler present, top first, joined by commas, or the bare setting when
    // there is no ruler.
    auto values = [&](auto position, int plain) {
        QStringList parts;
        for (int r = 0; r < 2; ++r)
            if (rulers[r]->present)
                parts << formats[r]->format(position(*rulers[r]));
        return parts.isEmpty() ? QString::number(plain) : parts.join(QStringLiteral(", "));
    };
    const QString origin = values(
        [&](const RulerSettings& r) {
            const double span = double(r.RightValue) - double(r.LeftValue);
            // On a ruler from 0 to 10 mm an origin of 51 reads 2.00 mm, or 8.00 mm in a shadow
            // mode, where it counts back from the right value.
            return sh ? r.RightValue - span * s.OriginLength / 255 : r.LeftValue + span * s.OriginLength / 255;
        },
        s.OriginLength);
    const QString interval = values(
        [&](const RulerSettings& r) {
            // An interval is a length, so a ruler that falls from left to right still gives a
            // positive one.
            return std::fabs(double(r.RightValue) - double(r.LeftValue)) * s.Interval / 255;
        },
        s.Interval);
    const QString sep = QStringLiteral(": ");
    m_countButton->setText(m_countLabel + sep + QString::number(s.NumberOfColors));
    m_originButton->setText(m_originLabel + sep + origin);
    m_intervalButton->setText(m_intervalLabel + sep + interval);
}

// Follows a change of colours or settings, but doesn't redraw the rulers; RedrawPanel does that.
// During a drag it asks to repaint the strip and leaves the interval button alone, because
// disableHost has switched the panel's buttons off.
void CScalePanel::RefreshScale()
{
    FillColorEntries();
    DrawScale();
    UpdateCaptions();
    if (!dragging()) {
        m_intervalButton->setEnabled(shared().NumberOfColors != 2);
        update();
    }
    update(m_dragRect.translated(clientOrigin()));
}

void CScalePanel::RedrawPanel()
{
    DrawRulers();
    UpdateCaptions();
    repaint();
}

void CScalePanel::SetLanguage(int32_t langDll)
{
    if (langDll != 0) {
        m_countLabel = loadOr(langDll, 1587, kCountText);
        m_originLabel = loadOr(langDll, 1586, kOriginText);
        m_intervalLabel = loadOr(langDll, 1585, kIntervalText);
    } else {
        m_countLabel = kCountText;
        m_originLabel = kOriginText;
        m_intervalLabel = kIntervalText;
    }
    m_langDll = langDll;
    UpdateCaptions();
}

int CScalePanel::OnSetCount(int count)
{
    m_owner->SetScaleSettings(count, shared().OriginLength, shared().Interval);
    return 0;
}

void CScalePanel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (m_workSurface.isNull())
        return;
    {
        // Rulers and strip are put together off screen and drawn in one go, so no ruler background
        // shows where the strip belongs.
        QPainter w(&m_workSurface);
        w.drawImage(0, 0, m_areaSurface);
        w.drawImage(m_scaleRect.topLeft(), m_scaleSurface);
    }
    QPainter p(this);
    p.drawImage(clientOrigin() + QPoint(0, kButtonHeight), m_workSurface);
}

void CScalePanel::OnCommand(int id)
{
    // A running drag is settled first, because the commands below reuse m_savedValue and the drag
    // flags.
    if (dragging())
        acceptDrag();
    switch (id) {
    case kCountCommand: {
        m_dialog->m_langDll = m_langDll;
        m_dialog->m_count = shared().NumberOfColors;
        m_dialog->m_panel = this;
        // The dialog changes the count through OnSetCount while it is open, so Cancel has to put
        // the old one back; any other result keeps what is already set.
        m_savedValue = shared().NumberOfColors;
        if (m_dialog->DoModal() == CColorCountDialog::kCancel)
            m_owner->SetScaleSettings(m_savedValue, shared().OriginLength, shared().Interval);
        focusParent();
        break;
    }
    case kOriginCommand: startDrag(true); break;
    case kIntervalCommand: startDrag(false); break;
    default: break;
    }
}

// Prepares focus, host and cursor before setting a drag flag, so a loss of focus on the way finds
// no drag to accept. The value at the start is saved for cancelDrag.
void CScalePanel::startDrag(bool origin)
{
    SharedSettings& s = shared();
    const bool sh = shadow();
    if (origin) {
        setFocus();
        disableHost();
        m_dragRect = m_scaleRect.translated(0, kButtonHeight);
        m_savedValue = s.OriginLength;
    } else {
        disableHost();
        setFocus();
        m_dragRect = m_scaleRect.translated(0, kButtonHeight);
        // An interval can only cover what the origin leaves: with origin 55 in a narrow strip the
        // rectangle is 200 pixels wide, and so is the largest interval.
        if (sh)
            m_dragRect.setRight(m_dragRect.right() - k() * s.OriginLength);
        else
            m_dragRect.setLeft(m_dragRect.left() + k() * s.OriginLength);
        m_savedValue = s.Interval;
    }
    const QRect screen(mapToGlobal(m_dragRect.topLeft() + clientOrigin()), m_dragRect.size());
    forms::ClipCursor(screen);
    int x;
    if (origin) {
        m_originDrag = true;
        // Keeps origin and interval together within the 255 entries: origin 200 with interval 100
        // leaves an interval of 55.
        if (s.OriginLength + s.Interval > 255)
            s.Interval = int16_t(255 - s.OriginLength);
        x = sh ? screen.left() + screen.width() - k() * s.OriginLength : screen.left() + k() * s.OriginLength - 1;
    } else {
        m_intervalDrag = true;
        x = sh ? screen.left() + screen.width() - k() * s.Interval : screen.left() + k() * s.Interval - 1;
    }
    // The cursor starts where dragMoveTo reads the present value back. In a wide strip origin 10
    // puts it 19 pixels in, and 19 / 2 + 1 is 10 again.
    forms::SetCursorPos(QPoint(x, screen.top() + screen.height() / 2));
    cursorMovedTo(forms::GetCursorPos());
}

// The mouse move that follows a move of the cursor in code.
void CScalePanel::cursorMovedTo(QPoint screen) { dragMoveTo(mapFromGlobal(screen) - clientOrigin()); }

// Turns a client position into a value from 1 up; points outside the rectangle are ignored and the
// last value stands. In a wide strip offsets 0 and 1 both give 1, and offset 509 gives 255.
void CScalePanel::dragMoveTo(QPoint at)
{
    if (!dragging() || !m_dragRect.contains(at))
        return;
    const int left = m_dragRect.left(), right = m_dragRect.left() + m_dragRect.width();
    int value;
    if (!shadow())
        value = m_wide ? (at.x() - left) / 2 + 1 : (at.x() - left) + 1;
    else
        value = m_wide ? (right - at.x() - 1) / 2 + 1 : right - at.x();
    const SharedSettings& s = shared();
    if (m_originDrag)
        m_owner->SetScaleSettings(s.NumberOfColors, value, s.Interval);
    else
        m_owner->SetScaleSettings(s.NumberOfColors, s.OriginLength, value);
}

void CScalePanel::mouseMoveEvent(QMouseEvent* e) { dragMoveTo(e->position().toPoint() - clientOrigin()); }

// The left button accepts and the right one cancels; any other leaves the drag running.
void CScalePanel::mouseReleaseEvent(QMouseEvent* e)
{
    if (!dragging())
        return;
    if (e->button() == Qt::LeftButton)
        acceptDrag();
    else if (e->button() == Qt::RightButton)
        cancelDrag();
}

void CScalePanel::keyPressEvent(QKeyEvent* e)
{
    if (!dragging() || (e->key() != Qt::Key_Left && e->key() != Qt::Key_Right)) {
        QFrame::keyPressEvent(e);
        return;
    }
    const QPoint screen = forms::GetCursorPos();
    const int x = (mapFromGlobal(screen) - clientOrigin()).x();
    const int right = m_dragRect.left() + m_dragRect.width();
    const int step = e->key() == Qt::Key_Left ? -1 : 1;
    // The arrow keys move the cursor by one pixel and stop at the rectangle's edges. In a wide
    // strip an entry takes two pixels, so every second press changes the value.
    if (step < 0 ? x - 1 >= m_dragRect.left() : x + 1 < right) {
        forms::SetCursorPos(screen + QPoint(step, 0));
        cursorMovedTo(forms::GetCursorPos());
    }
}

void CScalePanel::keyReleaseEvent(QKeyEvent* e)
{
    // Releases that come from a held key's auto-repeat don't end the drag.
    if (dragging() && !e->isAutoRepeat()) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            acceptDrag();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            cancelDrag();
            return;
        }
    }
    QFrame::keyReleaseEvent(e);
}

void CScalePanel::focusOutEvent(QFocusEvent* e)
{
    QFrame::focusOutEvent(e);
    if (dragging())
        acceptDrag();
}

// The owner already has the last value, so nothing is stored here. The flags go first:
// RefreshScale then draws the strip without marks, and the focus loss caused by focusParent
// doesn't come back here.
void CScalePanel::acceptDrag()
{
    m_originDrag = m_intervalDrag = false;
    forms::ClipCursor(std::nullopt);
    RefreshScale();
    restoreHost();
    focusParent();
}

void CScalePanel::cancelDrag()
{
    forms::ClipCursor(std::nullopt);
    // Has to be read before the flags are cleared, since it decides which setting gets
    // m_savedValue back.
    const bool origin = m_originDrag;
    m_originDrag = m_intervalDrag = false;
    const SharedSettings& s = shared();
    if (origin)
        m_owner->SetScaleSettings(s.NumberOfColors, m_savedValue, s.Interval);
    else
        m_owner->SetScaleSettings(s.NumberOfColors, s.OriginLength, m_savedValue);
    restoreHost();
    focusParent();
}

void CScalePanel::disableHost()
{
    auto& list = shared().disabledWindows;
    list.clear();
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // The search covers the whole tree below the parent, so the panel's own buttons are disabled
    // too, while the panel itself stays enabled for mouse and keys. Windows that were disabled
    // explicitly are left out, or restoreHost would enable them.
    for (QWidget* w : parent->findChildren<QWidget*>()) {
        if (w == this || w->testAttribute(Qt::WA_ForceDisabled))
            continue;
        list.emplace_back(w);
    }
    for (const auto& w : list) {
        w->setEnabled(false);
        w->repaint();
    }
}

// Enables exactly what disableHost listed and empties the list, so a second call does nothing.
void CScalePanel::restoreHost()
{
    auto& list = shared().disabledWindows;
    for (const auto& w : list) {
        if (w) {
            w->setEnabled(true);
            w->repaint();
        }
    }
    list.clear();
}

void CScalePanel::focusParent()
{
    if (QWidget* parent = parentWidget())
        parent->setFocus();
}

} // namespace lornet

#include "moc_scalepanel.cpp"
