// The timer control on a form with the virtual clock: ticks while enabled at its period, none once disabled,
// its members by dispid and by name.
#include "classes.h"
#include "timerctrl.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

using namespace orwen;

namespace {

// Places the control through its ProgId, so the class must be registered before this form is
// built.
class Window : public forms::Form {
public:
    TimerCtrl* Timer1 = nullptr;

protected:
    void design() override
    {
        auto placed = forms::placeControl<_Orwen>(*this, QString::fromLatin1(kOrwenProgId), QStringLiteral("Timer1"));
        // placeControl returns a COM reference; the test needs the QObject behind it for the
        // signal and the direct setters.
        Timer1 = static_cast<TimerCtrl*>(com::qobjectOf(placed.get()));
    }
};

TEST(Orwen, TicksEvery40MsWhileEnabledAndNoneAfter)
{
    com::ClassRegistration registration(kClasses[0]);
    forms::test::Harness harness;
    Window w;
    w.Show();
    forms::DoEvents();
    int ticks = 0;
    QObject::connect(w.Timer1, &TimerCtrl::Tick, [&] { ++ticks; });

    EXPECT_EQ(vb::CLng(com::invoke(w.Timer1, dispid::Interval, com::CallKind::Get)), 40);
    forms::test::advance(1000);
    EXPECT_EQ(ticks, 0) << "placed switched off";

    com::invoke(w.Timer1, dispid::Enabled, com::CallKind::Let, {{vb::Variant(vb::True)}});
    forms::test::advance(1000);
    // 1000 ms at the stored period of 40 ms gives 1000 / 40 = 25 ticks.
    EXPECT_EQ(ticks, 25);

    com::invoke(w.Timer1, QStringLiteral("Enabled"), com::CallKind::Let, {{vb::Variant(vb::False)}});
    forms::test::advance(1000);
    EXPECT_EQ(ticks, 25);

    // Another period, by name; 0 never ticks.
    com::invoke(w.Timer1, QStringLiteral("Interval"), com::CallKind::Let, {{vb::Variant(int32_t(100))}});
    // Setting Interval alone started nothing, as the timer was still disabled. From here 1000 /
    // 100 = 10 more ticks take the count from 25 to 35.
    w.Timer1->setEnabled(true);
    forms::test::advance(1000);
    EXPECT_EQ(ticks, 35);
    w.Timer1->setInterval(0);
    forms::test::advance(1000);
    EXPECT_EQ(ticks, 35);
    // Only writes are logged, whether made by dispid, by name or directly; the Interval read above
    // leaves no entry.
    EXPECT_EQ(w.Timer1->callLog(),
              QStringList({"Enabled 1", "Enabled 0", "Interval 100", "Enabled 1", "Interval 0"}));
    w.Unload();
}

} // namespace
