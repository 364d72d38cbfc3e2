// The simulated encoder as the operator and scripts turn it: the window's keys and buttons, the object's members,
// and nothing without simulated boards.
#include "classes.h"
#include "encoder.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/simulation.h>

#include <gtest/gtest.h>

using namespace simboards;

namespace {

// The window outlives each test because it belongs to the process, so the destructor unloads it;
// the next test then starts with a freshly designed one. The destructor's body runs before the
// members are destroyed, so the harness still exists during Unload.
class SimBoardsTest : public ::testing::Test {
protected:
    ~SimBoardsTest() override
    {
        if (EncoderWindow::instance().isLoaded())
            EncoderWindow::instance().Unload();
    }
    // Lets createInstance find the class by its ProgID while the fixture lives.
    com::ClassRegistration registration{kClasses[0]};
    forms::test::Harness harness;
};

TEST_F(SimBoardsTest, TheWindowsKeysAndButtonsTurnTheEncoder)
{
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    ports::PulserReceiverBoard& board = bus.backend<ports::Simulation>().pulserReceiver();
    auto encoder = com::createInstance<_Encoder>(QString::fromLatin1(kEncoderProgId));
    encoder->ShowWindow();
    EncoderWindow& window = EncoderWindow::instance();
    EXPECT_EQ(window.Caption(), QStringLiteral("Encoder (simulated)"));
    // The counters are running totals, so the order of rows matters: 10, then +100, +1000 and -10
    // give 1100.
    struct {
        int key, shift, counter;
    } keys[] = {{forms::vbKeyRight, 0, 10},
                {forms::vbKeyRight, forms::vbShiftMask, 110},
                {forms::vbKeyPageUp, 0, 1110},
                {forms::vbKeyLeft, 0, 1100}};
    for (const auto& k : keys) {
        forms::test::pressKey(window, k.key, k.shift);
        EXPECT_EQ(board.encoderCounter(), k.counter) << k.key;
    }
    forms::test::click(*window.controlNamed(QStringLiteral("cmdForward100")));
    EXPECT_EQ(encoder->Counter(), 1200);
    EXPECT_EQ(window.lblCounter->Caption(), QStringLiteral("Counter: 1200"));
    forms::test::click(*window.controlNamed(QStringLiteral("cmdBack100")));
    forms::test::pressKey(window, forms::vbKeyPageDown);
    forms::test::pressKey(window, forms::vbKeyPageDown);
    // The back button took 1200 to 1100; two Page Downs make -900, which wraps to 16384 - 900 =
    // 15484.
    EXPECT_EQ(encoder->Counter(), (1100 - 2000) & 0x3FFF) << "the 14-bit counter wraps";

    // Scripts reach the same encoder by name.
    QObject* object = com::qobjectOf(encoder.get());
    const vb::Variant counts[] = {int32_t(300)};
    com::invoke(object, u"Turn", com::CallKind::Method, counts);
    // 15484 + 300 = 15784 stays below 16384, so no second wrap is needed in the expected value.
    EXPECT_EQ(vb::CLng(com::invoke(object, u"Counter", com::CallKind::Get)), ((1100 - 2000) & 0x3FFF) + 300);
    encoder->setConnected(vb::False);
    EXPECT_FALSE(board.encoderConnected());
    EXPECT_FALSE(bool(encoder->Connected()));
}

TEST_F(SimBoardsTest, WithoutSimulatedBoardsItTurnsNothing)
{
    ports::ScopedBus bus(ports::openBackend(QStringLiteral("absent")));
    auto encoder = com::createInstance<_Encoder>(QString::fromLatin1(kEncoderProgId));
    encoder->Turn(50);
    EXPECT_EQ(encoder->Counter(), 0);
    EXPECT_FALSE(bool(encoder->Connected()));
    encoder->ShowWindow();
    // Turn ran before the window was loaded, so this text comes from the showCounter() call that
    // ends design().
    EXPECT_EQ(EncoderWindow::instance().lblCounter->Caption(), QStringLiteral("No simulated boards"));
}

} // namespace
