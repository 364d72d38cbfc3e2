#pragma once
// The small panel a tool of the post-processing map opens at the place its
// caller names: arrow keys move the map's cursor, OK takes the point, Print
// sends the last measurement to print and Close ends the tool.
#include <QString>
#include <QImage>
#include <QWidget>
#include <functional>

class QLabel;

namespace tofd {

enum class PanelKey { Left, Right, Up, Down, Take, Print, Close };

class ToolPanel : public QWidget {
public:
    static constexpr int kWidth = 202, kHeight = 56;

    ToolPanel(QWidget* parent, const QString& title, std::function<void(PanelKey)> pressed);
    // The key as the operator presses it.
    void press(PanelKey key);
    QString title() const;
    // A picture shown under the keys (the recovered A-scan), the panel grown
    // to hold it; what it shows, null before.
    void showPicture(const QImage& picture);
    QImage picture() const;

private:
    QLabel* title_ = nullptr;
    QLabel* picture_ = nullptr;
    std::function<void(PanelKey)> pressed_;
};

} // namespace tofd
