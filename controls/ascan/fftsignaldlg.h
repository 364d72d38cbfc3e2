#pragma once
// The companion windows of the spectrum display: the signal window (the
// time signal of the spectrum, 150 x 99, beside the control) with the
// tracker that keeps it on the host window, and the frequency label shown in
// a picture window of the host during an interactive measurement.
#include "dibsurface.h"
#include "tracelock.h"

#include <gdi/color.h>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>

namespace pirel35 {

class CFFTSignalDlg;

// Watches the host window (and the top-level window it sits in) and tells
// the companion when the host's screen rectangle has changed.
class CHostWndTracker : public QObject {
public:
    explicit CHostWndTracker(CFFTSignalDlg& companion) : companion_(companion) {}
    void Attach(QWidget* host);
    void Detach();
    bool isAttached() const { return !host_.isNull(); }
    QRect lastRect() const { return lastRect_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QRect hostRect() const;
    CFFTSignalDlg& companion_;
    QPointer<QWidget> host_, topLevel_;
    QRect lastRect_;
};

class CFFTSignalDlg {
public:
    static constexpr int kWidth = 150, kHeight = 99;

    CFFTSignalDlg();
    ~CFFTSignalDlg();
    CFFTSignalDlg(const CFFTSignalDlg&) = delete;
    CFFTSignalDlg& operator=(const CFFTSignalDlg&) = delete;

    // What the control hands over before the window is made: itself (its
    // window), office mode, the scheme's background and trace colours, and
    // the lock under which the acquisition thread draws the signal.
    void setUp(QWidget* anchor, bool officeMode, gdi::OleColor backColour, gdi::OleColor traceColour,
               TraceLock* lock);
    // Makes the window: the graticule and the place beside the anchor.
    // Office mode: a child of the host window; otherwise a top-most popup.
    void Create();
    void DestroyWindow();
    bool IsWindow() const { return !window_.isNull(); }
    QWidget* window() const { return window_.data(); }

    // Draws the signal over the graticule and shows it (any thread; the
    // window repaints on the window thread).
    void DrawSignal(std::span<const uint16_t> samples, int32_t count);
    void Show();
    void Hide();
    // The host moved (sent by the tracker).
    void OnHostMoved();

    const CDibSurface& frame() const { return frame_; }
    const CDibSurface& graticule() const { return graticule_; }
    const CHostWndTracker& tracker() const { return tracker_; }
    bool officeMode() const { return officeMode_; }
    // The popup's place for the anchor's present screen rectangle.
    QRect instrumentRect() const;

private:
    friend class FFTSignalWindow;
    void paint(QPainter& p);
    QWidget* host() const;

    QPointer<QWidget> anchor_;
    bool officeMode_ = false;
    gdi::OleColor backColour_ = 0, traceColour_ = 0;
    TraceLock* lock_ = nullptr;
    CDibSurface frame_, graticule_;
    CHostWndTracker tracker_;
    QPointer<QWidget> window_;
    QObject relay_; // lives on the window thread; carries repaints from the acquisition thread
    std::atomic<bool> repaintPosted_{false};
};

// The frequency under the cursor, in green on black, centred.
class CFFTScreenWnd : public QWidget {
public:
    // A visible child covering the picture window's client area as it is now.
    explicit CFFTScreenWnd(QWidget* picture);
    void SetFrequency(float value, bool asDifference);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
};

} // namespace pirel35
