// The signal window of the spectrum display, its host tracker, and the
// frequency label of an interactive spectrum measurement.
#include "fftsignaldlg.h"

#include "rounding.h"

#include <QEvent>
#include <QPainter>
#include <QThread>
#include <array>

namespace pirel35 {

// A bare widget that leaves its painting to the dialog. It keeps a reference, so the dialog has to
// delete it before going away itself.
class FFTSignalWindow : public QWidget {
public:
    FFTSignalWindow(CFFTSignalDlg& dlg, QWidget* parent, Qt::WindowFlags flags)
        : QWidget(parent, flags), dlg_(dlg)
    {
        // The picture covers the whole fixed-size window, so Qt need not erase it before each
        // paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setEnabled(false); // never takes input
        setFixedSize(CFFTSignalDlg::kWidth, CFFTSignalDlg::kHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        dlg_.paint(p);
    }

private:
    CFFTSignalDlg& dlg_;
};

namespace {

// An OleColor has red in its lowest byte while the table starts with blue: 0x00FF8000 is stored as
// FF, 80, 00. The fourth byte is not touched.
void setEntry(std::array<uint8_t, gdi::IndexedImage::kTableBytes>& table, int i, gdi::OleColor c)
{
    table[size_t(i) * 4] = uint8_t(c >> 16);    // blue
    table[size_t(i) * 4 + 1] = uint8_t(c >> 8); // green
    table[size_t(i) * 4 + 2] = uint8_t(c);      // red
}

QRect screenRect(const QWidget* w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }

} // namespace

// --- tracker -------------------------------------------------------------

QRect CHostWndTracker::hostRect() const { return host_ ? screenRect(host_) : QRect(); }

void CHostWndTracker::Attach(QWidget* host)
{
    // One host at a time: the filters of an earlier one go first.
    Detach();
    if (!host)
        return;
    host_ = host;
    host->installEventFilter(this);
    // A child host moves on the screen when the window it sits in moves.
    if (QWidget* top = host->window(); top != host) {
        topLevel_ = top;
        top->installEventFilter(this);
    }
    // The starting rectangle, against which the first move or resize event is compared.
    lastRect_ = hostRect();
}

void CHostWndTracker::Detach()
{
    // QPointer turns null when its widget is destroyed, so a host that is already gone is skipped.
    if (host_)
        host_->removeEventFilter(this);
    if (topLevel_)
        topLevel_->removeEventFilter(this);
    host_ = topLevel_ = nullptr;
}

bool CHostWndTracker::eventFilter(QObject* watched, QEvent* e)
{
    if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && host_) {
        const QRect r = hostRect();
        // One move can raise events on both watched windows; comparing screen rectangles reports
        // it once and drops events that change nothing.
        if (r != lastRect_) {
            lastRect_ = r;
            companion_.OnHostMoved();
        }
    }
    // The event is only observed and still reaches the widget.
    return QObject::eventFilter(watched, e);
}

// --- signal window -------------------------------------------------------

CFFTSignalDlg::CFFTSignalDlg() : tracker_(*this) {}

CFFTSignalDlg::~CFFTSignalDlg() { DestroyWindow(); }

void CFFTSignalDlg::setUp(QWidget* anchor, bool officeMode, gdi::OleColor backColour, gdi::OleColor traceColour,
                          TraceLock* lock)
{
    anchor_ = anchor;
    officeMode_ = officeMode;
    backColour_ = backColour;
    traceColour_ = traceColour;
    lock_ = lock;
}

QWidget* CFFTSignalDlg::host() const { return anchor_ ? anchor_->parentWidget() : nullptr; }

QRect CFFTSignalDlg::instrumentRect() const
{
    if (!anchor_)
        return {};
    const QRect r = screenRect(anchor_);
    // Right edges flush; the bottom row overlaps the control's top row.
    return {r.x() + r.width() - kWidth, r.y() - 98, kWidth, kHeight};
}

void CFFTSignalDlg::Create()
{
    if (IsWindow())
        return;
    std::array<uint8_t, gdi::IndexedImage::kTableBytes> table{};
    setEntry(table, 0, backColour_);
    setEntry(table, 1, traceColour_);
    graticule_.Create(kWidth, kHeight, table.data());
    frame_.Create(kWidth, kHeight, table.data());
    graticule_.FillBox({0, 0, kWidth, kHeight}, 0);
    graticule_.FrameBox({0, 0, kWidth, kHeight}, 1);
    // Crosses at tenths of the width and fifths of the height; the first is at (15, 20).
    for (int i = 1; i <= 9; ++i) {
        const int x = RoundHalfAway(i * 149 * 0.1);
        for (int k = 1; k <= 4; ++k) {
            const int y = RoundHalfAway(k * 99 * 0.2);
            graticule_.DrawLine(x - 2, y, x + 2, y, 1);
            graticule_.DrawLine(x, y - 2, x, y + 2, 1);
        }
    }
    // A paint before the first DrawSignal then shows the empty graticule.
    graticule_.CopyBlock(frame_, 0, 0, 0, 0, kWidth, kHeight);

    QWidget* hostWindow = host();
    if (officeMode_ && hostWindow) {
        window_ = new FFTSignalWindow(*this, hostWindow, {});
        const QRect r = screenRect(anchor_);
        // A child is placed in its parent's coordinates, so the screen position is mapped back.
        // Its left edge lies on the anchor's last column.
        window_->move(hostWindow->mapFromGlobal(QPoint(r.x() + r.width() - 1, r.y())));
        window_->showNormal();
        return;
    }
    window_ = new FFTSignalWindow(*this, nullptr,
                                  Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                      Qt::WindowDoesNotAcceptFocus);
    window_->setGeometry(instrumentRect());
    window_->show();
    // The popup has no parent and would stay behind when the host moves, so the tracker moves it.
    // The office-mode child moves with its parent and needs no tracker.
    if (hostWindow)
        tracker_.Attach(hostWindow);
}

void CFFTSignalDlg::DestroyWindow()
{
    // The order matters: first no more host events, then the window that paints from frame_, and
    // the surfaces last. If Qt has already deleted the window along with its parent, the pointer
    // is null and the delete does nothing.
    tracker_.Detach();
    delete window_.data();
    window_ = nullptr;
    frame_.Release();
    graticule_.Release();
}

void CFFTSignalDlg::OnHostMoved()
{
    // A hidden window stays where it was until the host moves again.
    if (window_ && window_->isVisible() && !officeMode_)
        window_->setGeometry(instrumentRect());
}

void CFFTSignalDlg::Show()
{
    if (!window_)
        return;
    window_->showNormal();
    if (QWidget* h = host()) {
        // Showing the signal window is followed by bringing the host's top-level window forward,
        // so that the host is the active one.
        h->window()->raise();
        h->window()->activateWindow();
    }
}

void CFFTSignalDlg::Hide()
{
    if (window_)
        window_->hide();
}

// Redraws frame_ from the graticule up and asks for a repaint. A caller on another thread has to
// hold the lock given to setUp, because paint reads frame_ under it.
void CFFTSignalDlg::DrawSignal(std::span<const uint16_t> samples, int32_t count)
{
    if (!frame_.isCreated())
        return;
    graticule_.CopyBlock(frame_, 0, 0, 0, 0, kWidth, kHeight);
    // A count larger than the span is cut to it; fewer than two samples, or a negative count,
    // leave the bare graticule.
    const int n = std::min<int>(count, int(samples.size()));
    if (n > 1) {
        auto x = [n](int i) { return RoundHalfAway(i * 149.0 / (n - 1)); };
        // 511 is the middle row 49, 767 the top row 0 and 255 the bottom row 98; values beyond are
        // cut by the surface.
        auto y = [&](int i) { return RoundHalfAway(49 - (int(samples[size_t(i)]) - 511) * 49.0 / 256); };
        for (int i = 1; i < n; ++i)
            frame_.DrawLine(x(i - 1), y(i - 1), x(i), y(i), 1);
    }
    if (QThread::currentThread() == relay_.thread()) {
        if (window_)
            window_->update();
        return;
    }
    // While a repaint is queued, further draws do not queue another, so a fast acquisition cannot
    // fill the event queue.
    if (repaintPosted_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        &relay_,
        [this] {
            // Cleared before update(), so a signal drawn from here on queues its own repaint.
            repaintPosted_ = false;
            if (window_)
                window_->update();
        },
        Qt::QueuedConnection);
}

void CFFTSignalDlg::paint(QPainter& p)
{
    // Stays empty when setUp gave no lock; otherwise it is held until the picture has been
    // painted.
    std::unique_lock<TraceLock> hold;
    if (lock_)
        hold = std::unique_lock(*lock_);
    frame_.StretchToDC(0, 0, kWidth, kHeight, p, 0, 0, kWidth, kHeight);
}

// --- frequency label ---------------------------------------------------------

CFFTScreenWnd::CFFTScreenWnd(QWidget* picture) : QWidget(picture)
{
    setWindowTitle(QStringLiteral("FFTScreen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (picture)
        setGeometry(picture->rect()); // the size it has now; later resizes are not followed
    show();
}

void CFFTScreenWnd::SetFrequency(float value, bool asDifference)
{
    text_ = QString::asprintf(asDifference ? "%+.2f MHz" : "%.2f MHz", double(value));
    // repaint() paints at once instead of waiting for the event loop, so the label keeps up with
    // the measurement.
    repaint();
}

void CFFTScreenWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The widget is marked opaque, so the whole area must be filled here or old text would show
    // through.
    p.fillRect(rect(), Qt::black);
    p.setPen(QColor(0, 255, 0));
    const QFontMetrics fm = p.fontMetrics();
    const int x = (width() - fm.horizontalAdvance(text_)) / 2;
    const int y = (height() - fm.height()) / 2;
    // drawText takes the baseline, not the top of the text, hence the added ascent.
    p.drawText(x, y + fm.ascent(), text_);
}

} // namespace pirel35
