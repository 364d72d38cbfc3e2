#pragma once
// Zoom and a mouse click on Unzoom, as the operator gives them on a module's
// on-line window: zoomed, the image and the Unzoom button lie wholly inside
// the window's client area (nothing clipped, the button in sight); the click
// gives the normal view back at the window's normal place and size.
#include <forms/control.h>
#include <forms/form.h>
#include <forms/testing.h>

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace tmpl::test {

// The control's rectangle in its window's client area, in pixels.
inline QRect clientRect(forms::Form& window, forms::Control& c)
{
    QWidget* w = c.widget();
    return QRect(w->mapTo(window.client(), QPoint(0, 0)), w->size());
}

// Lets a window manager answer the window's moves: events until its frame is in and its place and size
// have stayed the same for 100 ms (at most 5 s); at once where no manager runs.
inline void settle(forms::Form& window)
{
    QElapsedTimer total, still;
    total.start();
    QWidget* w = window.window();
    const auto framed = [w] {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return (w->windowFlags() & Qt::FramelessWindowHint) || !w->isVisible()
               || (f != g && f.contains(g));
    };
    while (QGuiApplication::platformName() == QLatin1String("xcb") && !framed() && total.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    still.start();
    QRect last = window.window()->geometry();
    while (still.elapsed() < 100 && total.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (window.window()->geometry() != last) {
            last = window.window()->geometry();
            still.restart();
        }
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            break;
    }
}

// With SORVIK_GRAB_DIR set, the whole screen (the manager's frames included) as NAME.png there.
inline void grabScreen(const QString& name)
{
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
}

inline void CheckZoomAndClickUnzoom(forms::Form& window, const QString& image, const std::function<void()>& zoom,
                                    const std::function<bool()>& zoomed)
{
    settle(window);
    const QRect normal = window.window()->geometry();
    grabScreen(image + QStringLiteral("-normal"));
    forms::Control* map = window.controlNamed(image);
    forms::Control* unzoom = window.controlNamed(QStringLiteral("CmdUnzoom"));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(unzoom, nullptr);
    const QSize normalImage = map->widget()->size();

    zoom();
    settle(window);
    ASSERT_TRUE(zoomed());
    const QRect area = window.client()->rect();
    EXPECT_GT(map->widget()->width(), normalImage.width()) << "the image is enlarged";
    EXPECT_TRUE(area.contains(clientRect(window, *map)))
        << "the zoomed image is clipped: " << area.width() << "x" << area.height() << " for the image at "
        << clientRect(window, *map).x() << "," << clientRect(window, *map).y() << " "
        << map->widget()->width() << "x" << map->widget()->height();
    ASSERT_TRUE(unzoom->widget()->isVisible()) << "Unzoom is shown";
    EXPECT_TRUE(area.contains(clientRect(window, *unzoom)))
        << "Unzoom lies outside the window's " << area.width() << "x" << area.height() << ": at "
        << clientRect(window, *unzoom).x() << "," << clientRect(window, *unzoom).y() << " "
        << unzoom->widget()->width() << "x" << unzoom->widget()->height();
    EXPECT_FALSE(clientRect(window, *unzoom).intersects(clientRect(window, *map))) << "Unzoom below the image";

    forms::test::click(*unzoom);
    settle(window);
    grabScreen(image + QStringLiteral("-unzoomed"));
    EXPECT_FALSE(zoomed());
    EXPECT_FALSE(unzoom->widget()->isVisible());
    const QRect after = window.window()->geometry();
    EXPECT_EQ(after, normal) << "the window's normal place and size: " << normal.x() << "," << normal.y() << " "
                             << normal.width() << "x" << normal.height() << ", after the unzoom " << after.x()
                             << "," << after.y() << " " << after.width() << "x" << after.height();
    EXPECT_EQ(map->widget()->size(), normalImage);
}

} // namespace tmpl::test
