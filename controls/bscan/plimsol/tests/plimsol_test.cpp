// The mouse hook library on the offscreen platform: confinement, the hook's
// answers, the shared block and its reach into another process.
#include "testsupport/buildfiles.h"
#include <controls/bscan/plimsol/plimsol.h>
#include <forms/cursor.h>
#include <forms/mousehook.h>
#include <system/module.h>

#include <QProcess>
#include <QWidget>
#include <QMouseEvent>
#include <QApplication>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Loads the library by name for each test and looks up its functions at run time, so that attach
// and detach are exercised as well.
class PlimsolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lib = sys::LoadLibrary(QString::fromLatin1(plimsol::kLibraryName));
        ASSERT_NE(lib, nullptr);
        restrict = reinterpret_cast<plimsol::RestrictMouseProc>(sys::GetProcAddress(lib, "RestrictMouse"));
        freeMouse = reinterpret_cast<plimsol::FreeMouseProc>(sys::GetProcAddress(lib, "FreeMouse"));
        hookProc = reinterpret_cast<forms::HOOKPROC>(sys::GetProcAddress(lib, "MyMouseProc"));
        block = reinterpret_cast<plimsol::SharedBlock* (*)()>(sys::GetProcAddress(lib, "PlimsolSharedBlock"))();
        ASSERT_TRUE(restrict && freeMouse && hookProc && block);
    }
    void TearDown() override
    {
        // The hook must be gone before the library that holds its procedure is unloaded, and the
        // next test must start without a confinement.
        freeMouse();
        sys::FreeLibrary(lib);
    }
    // Counts MyMouseProc only; the relay that the library installs on loading is a different
    // procedure and does not enter the count.
    int hooks() const
    {
        const auto all = forms::installedMouseHooks();
        return int(std::count(all.begin(), all.end(), hookProc));
    }
    // True when a hook swallowed the move.
    bool move(QPoint p) { return forms::runMouseHooks(forms::WM_MOUSEMOVE, p); }

    sys::HMODULE lib = nullptr;
    plimsol::RestrictMouseProc restrict = nullptr;
    plimsol::FreeMouseProc freeMouse = nullptr;
    forms::HOOKPROC hookProc = nullptr;
    plimsol::SharedBlock* block = nullptr;
};

TEST_F(PlimsolTest, ConfinesTheCursor)
{
    forms::SetCursorPos({50, 50});
    const plimsol::RECT r{100, 100, 200, 150};
    restrict(&r);
    EXPECT_EQ(forms::GetCursorPos(), QPoint(150, 125)); // the centre
    EXPECT_EQ(hooks(), 1);
    struct Move {
        QPoint to, cursor;
        bool swallowed;
    };
    const Move moves[] = {
        {{250, 120}, {199, 120}, true}, // right of it: the last column inside
        {{150, 160}, {150, 149}, true}, // below it: the last row inside
        {{120, 110}, {150, 149}, false}, // inside: passed, the cursor left alone
        {{20, 20}, {100, 100}, true},
    };
    for (const Move& m : moves) {
        // The cursor is put outside first, so that the position checked afterwards can only come
        // from the hook's correction.
        if (m.swallowed)
            forms::SetCursorPos(m.to);
        EXPECT_EQ(move(m.to), m.swallowed) << m.to.x() << "," << m.to.y();
        if (m.swallowed)
            EXPECT_EQ(forms::GetCursorPos(), m.cursor);
        else
            EXPECT_EQ(QPoint(block->lastX, block->lastY), m.to);
    }
    // The 28 bytes: seven little-endian int32.
    uint8_t bytes[28];
    std::memcpy(bytes, block, 28);
    // The last position is (100, 100), the corner to which the final move to (20, 20) was brought
    // back.
    const int32_t expected[7] = {100, 100, 200, 150, 100, 100, block->hookHandle};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(int32_t(bytes[i * 4] | bytes[i * 4 + 1] << 8 | bytes[i * 4 + 2] << 16 | bytes[i * 4 + 3] << 24),
                  expected[i])
            << i;
    EXPECT_NE(block->hookHandle, 0);
}

TEST_F(PlimsolTest, OnePixelHighRectangleAndReplacement)
{
    forms::SetCursorPos({150, 100});
    // Bottom is outside, so row 100 is the only one allowed: a move to y = 130 is brought back to
    // 101 - 1 = 100.
    const plimsol::RECT line{100, 100, 200, 101};
    restrict(&line);
    EXPECT_EQ(forms::GetCursorPos(), QPoint(150, 100)); // inside: stays
    EXPECT_TRUE(move({150, 130}));
    EXPECT_EQ(forms::GetCursorPos(), QPoint(150, 100));
    EXPECT_FALSE(move({180, 100})); // along the row
    // A second confinement replaces the first: one hook.
    const plimsol::RECT other{0, 0, 50, 50};
    // The cursor at (150, 100) lies outside the new rectangle and therefore jumps to its centre,
    // (25, 25).
    restrict(&other);
    EXPECT_EQ(hooks(), 1);
    EXPECT_EQ(forms::GetCursorPos(), QPoint(25, 25));
    freeMouse();
    // The second call finds the handle at 0 and must change nothing.
    freeMouse();
    EXPECT_EQ(hooks(), 0);
    EXPECT_EQ(block->hookHandle, 0);
    EXPECT_FALSE(move({300, 300}));
    // An empty rectangle frees the mouse.
    restrict(&other);
    // Left equals right, so no column is inside. RestrictMouse removes the hook of the previous
    // call before it notices this, and installs no new one.
    const plimsol::RECT empty{10, 10, 10, 20};
    restrict(&empty);
    EXPECT_EQ(block->hookHandle, 0);
}

TEST_F(PlimsolTest, OtherCodesPassOn)
{
    int seen = 0;
    // A lambda that is to serve as a plain function pointer cannot capture, so it reaches the
    // local counter through a static pointer.
    static int* counter = nullptr;
    counter = &seen;
    // An older hook behind the library's.
    const forms::HHOOK recorder = forms::SetWindowsHookEx(
        forms::WH_MOUSE,
        [](int code, uintptr_t message, forms::MOUSEHOOKSTRUCT* r) -> intptr_t {
            ++*counter;
            return forms::CallNextHookEx(0, code, message, r);
        },
        nullptr, 0);
    const plimsol::RECT r{100, 100, 200, 150};
    // Installed after the recorder, so MyMouseProc runs ahead of it and decides whether the
    // recorder is called at all.
    restrict(&r);
    forms::SetCursorPos({150, 125});
    // With a code other than HC_ACTION, MyMouseProc passes the call on without looking at the
    // position: the recorder counts it, and the cursor stays although (400, 400) is outside.
    EXPECT_FALSE(forms::runMouseHooks(forms::WM_MOUSEMOVE, {400, 400}, 0, 3));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(forms::GetCursorPos(), QPoint(150, 125));
    // The same point as an ordinary move is swallowed, so the count stays at 1.
    EXPECT_TRUE(move({400, 400}));
    EXPECT_EQ(seen, 1); // swallowed before it
    forms::UnhookWindowsHookEx(recorder);
}

// Goes through Qt's event delivery instead of calling the hooks directly, to show that a swallowed
// move does not reach the widget.
TEST_F(PlimsolTest, WindowsOfTheProcessAreConfined)
{
    struct Watcher : QWidget {
        int moves = 0;
        void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    } w;
    w.setMouseTracking(true);
    w.setGeometry(0, 0, 400, 300);
    w.show();
    const plimsol::RECT r{100, 100, 200, 150};
    restrict(&r);
    // The rectangle is in screen coordinates while the event also needs the widget's own, so the
    // callers map to local ones and the event carries both.
    auto send = [&](QPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(w.mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    };
    send(w.mapFromGlobal(QPoint(150, 120)));
    // x = 350 is past the right edge: the widget still counts one move, and the cursor ends in the
    // last column inside, 199.
    send(w.mapFromGlobal(QPoint(350, 120)));
    EXPECT_EQ(w.moves, 1);
    EXPECT_EQ(forms::GetCursorPos(), QPoint(199, 120));
}

TEST_F(PlimsolTest, AnotherProcessSeesTheRectangle)
{
    const plimsol::RECT r{100, 100, 200, 150};
    restrict(&r);
    QProcess child;
    // The child sets its cursor to (10, 10), calls no RestrictMouse of its own and then moves to
    // (250, 120). The swallowed move and the end at (199, 120) therefore come from the rectangle
    // set in this process.
    child.start(testsupport::builtProgram(u"plimsol_child"), {QStringLiteral("250"), QStringLiteral("120")});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), QStringLiteral("1 199 120"));
    // Its load kept the block as it was.
    EXPECT_NE(block->hookHandle, 0);
    freeMouse();
    // Once the mouse is freed, the same run passes the move on and leaves the child's cursor at
    // its starting point.
    child.start(testsupport::builtProgram(u"plimsol_child"), {QStringLiteral("250"), QStringLiteral("120")});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), QStringLiteral("0 10 10"));
}

} // namespace
