// A window's place under a window manager that frames it (run on a display
// with one, tests/integration/desktop): between the window's show and the
// manager's frame, what the code reads and gives is the framed window's.
#include <forms/form.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace forms;

namespace {

class Placed : public Form {
protected:
    void design() override
    {
        setCaption(QStringLiteral("Placed"));
        setBorderStyle(2); // sizable, with the manager's title bar
        Move(1500, 1500, 6000, 4500);
    }
};

// Events until Qt has the manager's frame for the window (at most 5 s), then
// until its place has stayed the same for 200 ms.
void awaitFrame(QWidget& w)
{
    QElapsedTimer total, still;
    total.start();
    while (w.frameGeometry() == w.geometry() && total.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QRect last = w.frameGeometry();
    still.start();
    while (still.elapsed() < 200 && total.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (w.frameGeometry() != last)
            last = w.frameGeometry(), still.restart();
    }
}

QRect twipsRect(Form& f)
{
    return QRect(int(f.Left() / kTwipsPerPixel), int(f.Top() / kTwipsPerPixel), int(f.Width() / kTwipsPerPixel),
                 int(f.Height() / kTwipsPerPixel));
}

} // namespace

TEST(UnderTheManagersFrame, WhatIsReadAndGivenBeforeTheFrameComesIsTheFramedWindows)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a display with a window manager";
    struct Case {
        const char* what;
        bool madeBeforePlaced, moveAtOnce;
    };
    for (const Case c : {Case{"read at once", false, false}, Case{"moved at once", false, true},
                         Case{"placed once its window was made, then read", true, false},
                         Case{"placed once its window was made, then moved", true, true}}) {
        SCOPED_TRACE(c.what);
        Placed f;
        if (c.madeBeforePlaced) {
            f.Load();
            f.window()->winId(); // as a native control in it makes it
            f.Move(2250, 1500, 6000, 4500); // elsewhere than its design
        }
        f.Show();
        ASSERT_EQ(f.window()->frameGeometry(), f.window()->geometry()) << "the frame came before it was asked";
        // No event between the show and these: the manager's frame is not in yet.
        QRect seen;
        if (c.moveAtOnce) {
            f.Move(3000, 2250, 7500, 6000);
            seen = QRect(200, 150, 500, 400);
        } else {
            seen = twipsRect(f);
        }
        awaitFrame(*f.window());
        ASSERT_NE(f.window()->frameGeometry(), f.window()->geometry()) << "no frame from the manager";
        EXPECT_EQ(f.window()->frameGeometry(), seen) << "the framed window where and as large as it was read or given";
        EXPECT_EQ(twipsRect(f), seen);
        if (!c.moveAtOnce && !c.madeBeforePlaced)
            EXPECT_EQ(f.window()->frameGeometry().topLeft(), QPoint(100, 100)) << "the frame where the design put it";
        f.Unload();
    }
}
