#pragma once
// CFreezeIndicator: the 32 x 32 icon in the top-left corner of the trace
// display that shows a frozen picture (snowflake) or peak hold (snowflake
// with an echo peak), or nothing.
#include <QImage>
#include <QWidget>

namespace pirel35 {

class CFreezeIndicator : public QWidget {
public:
    enum State { None = -1, Frozen = 0, PeakHold = 1 };

    // Hidden and disabled, at (2, 2), 32 x 32.
    explicit CFreezeIndicator(QWidget* parent);

    int state() const { return state_; }
    // Stores the state and repaints at once.
    void SetState(int state);

    static QImage freezeIcon();
    static QImage peakIcon();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int state_ = None;
    QImage peakIcon_, freezeIcon_;
};

} // namespace pirel35
