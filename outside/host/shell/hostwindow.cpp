#include "hostwindow.h"

#include <forms/controls.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace sorvikhost {

namespace {
constexpr double kRowHeight = 780, kLeft = 240, kTop = 240;
// Below the last row: the Open and Exit buttons. Above the window: its title bar.
constexpr double kFootHeight = 1500, kFrameHeight = 450;
// A row across the window, or one of two columns side by side.
constexpr double kWideColumn = 8520, kNarrowColumn = 5700;
constexpr forms::OleColor kBack = 0x00FFF0E4; // RGB(228, 240, 255)
// The icon of a module that gives none: a navy tile with its initial.
QImage neutralIcon(const QString& title)
{
    QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.setBrush(QColor(0, 0, 128));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    QFont font = gdi::toQFont(gdi::makeFont(QStringLiteral("Arial"), 14, true), 96);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, title.left(1).toUpper());
    return icon;
}

} // namespace

HostWindow::HostWindow(Actions actions) : actions_(std::move(actions)) {}

void HostWindow::setModules(const std::vector<ModuleEntry>& modules)
{
    modules_ = modules;
    if (isLoaded()) {
        const bool shown = Visible();
        Unload();
        if (shown)
            Show();
    }
}

forms::CommandButton* HostWindow::startButton(const QString& module)
{
    return qobject_cast<forms::CommandButton*>(controlNamed(QStringLiteral("cmdStart_") + module));
}

void HostWindow::design()
{
    setCaption(QStringLiteral("Sorvik 2006"));
    setBackColor(kBack);
    // The rows go down a column as far as the screen lets the window reach,
    // then on in the next column.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const double screenHeight = screen.height() * forms::kTwipsPerPixel;
    const int rows = int(modules_.size());
    const int perColumn =
        std::max(1, int((screenHeight - kTop - 600 - kFootHeight - kFrameHeight) / kRowHeight));
    const int columns = std::max(1, (rows + perColumn - 1) / perColumn);
    const double column = columns > 1 ? kNarrowColumn : kWideColumn;
    const double width = columns * column + 2 * kLeft;
    auto* heading = add<forms::Label>(QStringLiteral("lblHeading"));
    heading->setBackStyle(0);
    heading->setFont(gdi::makeFont(QStringLiteral("Arial"), 14, true));
    heading->setWordWrap(true);
    heading->setCaption(modules_.empty() ? QStringLiteral("No module is installed.")
                                         : QStringLiteral("Choose a module to start, or open a stored inspection."));
    heading->Move(kLeft, kTop, width - 2 * kLeft, 420);
    double firstRow = kTop + 600;
    if (!notice_.isEmpty()) {
        auto* notice = add<forms::Label>(QStringLiteral("lblNotice"));
        notice->setBackStyle(0);
        notice->setForeColor(0x000000C0); // RGB(192, 0, 0)
        notice->setWordWrap(true);
        notice->setCaption(notice_);
        notice->Move(kLeft, kTop + 480, width - 2 * kLeft, 720);
        firstRow += 720;
    }
    for (int i = 0; i < rows; ++i) {
        const ModuleEntry& m = modules_[size_t(i)];
        const double x = kLeft + (i / perColumn) * column;
        const double y = firstRow + (i % perColumn) * kRowHeight;
        const double textWidth = column - 660 - 1500 - 240;
        auto* icon = add<forms::Image>(QStringLiteral("imgIcon_") + m.name);
        // A module that gives no icon or description (one for starting
        // only) gets a neutral icon and the description of the others' form.
        icon->setPicture(m.icon.isNull() ? neutralIcon(m.title.isEmpty() ? m.name : m.title) : m.icon);
        icon->Move(x, y, 480, 480);
        auto* title = add<forms::Label>(QStringLiteral("lblTitle_") + m.name);
        title->setBackStyle(0);
        title->setFont(gdi::makeFont(QStringLiteral("Arial"), 10, true));
        title->setCaption(m.title.isEmpty() ? m.name : m.title);
        title->Move(x + 660, y, textWidth, 300);
        auto* description = add<forms::Label>(QStringLiteral("lblDescription_") + m.name);
        description->setBackStyle(0);
        description->setWordWrap(true);
        description->setCaption(m.description.isEmpty()
                                    ? QStringLiteral("Sorvik 2006 ") + (m.title.isEmpty() ? m.name : m.title)
                                    : m.description);
        description->Move(x + 660, y + 300, textWidth, 480);
        auto* start = add<forms::CommandButton>(QStringLiteral("cmdStart_") + m.name);
        start->setCaption(QStringLiteral("Start"));
        start->Move(x + column - 1500 - 120, y + 60, 1500, 420);
        const QString name = m.name;
        QObject::connect(start, &forms::Control::Click, this, [this, name] {
            if (actions_.start)
                actions_.start(name);
        });
    }
    const double y = firstRow + std::min(rows, perColumn) * kRowHeight;
    cmdOpen = add<forms::CommandButton>(QStringLiteral("cmdOpen"));
    cmdOpen->setCaption(QStringLiteral("Open Inspection..."));
    cmdOpen->Move(kLeft, y + 120, 2400, 450);
    QObject::connect(cmdOpen, &forms::Control::Click, this, [this] {
        if (actions_.open)
            actions_.open();
    });
    cmdExit = add<forms::CommandButton>(QStringLiteral("cmdExit"));
    cmdExit->setCaption(QStringLiteral("Exit"));
    cmdExit->setCancel(true);
    cmdExit->Move(width - kLeft - 1500, y + 120, 1500, 450);
    // exit, not quit: quit asks every window to close first, and a window that
    // unloads instead of closing (the probe window) would cancel it.
    QObject::connect(cmdExit, &forms::Control::Click, this, [] { QCoreApplication::exit(0); });
    // In the middle of the screen, as the pages stand, so that the simulated
    // probe's window at the left edge leaves it free; all of it on the screen.
    const double height = y + kFootHeight;
    const double screenWidth = screen.width() * forms::kTwipsPerPixel;
    const double left = std::max(0.0, (screenWidth - width) / 2);
    const double top = std::max(0.0, (screenHeight - height - kFrameHeight) / 2);
    Move(screen.left() * forms::kTwipsPerPixel + left, screen.top() * forms::kTwipsPerPixel + top, width, height);
}

} // namespace sorvikhost

namespace sorvikhost {

void HostWindow::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == forms::vbFormControlMenu)
        QCoreApplication::exit(0);
}

} // namespace sorvikhost

#include "moc_hostwindow.cpp"
