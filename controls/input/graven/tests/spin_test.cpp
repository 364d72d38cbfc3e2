/*
 * Checks a spin control by placing it on a small form, sending it simulated mouse input and moving
 * the test time forward by hand. The fixture logs ValueUp, ValueDown and RightClick with the
 * milliseconds since the start, so a test can compare a whole sequence of steps with the list that
 * times() builds. Other tests look at button geometry, painted pixels and saved properties
 * instead.
 */
#include "spin.h"

#include <forms/form.h>
#include <forms/msgbox.h>
#include <forms/testing.h>

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <system/clock.h>

using namespace graven;
using namespace forms;

namespace {

class Page : public Form {
public:
    CISpinCtrl* Spin1 = nullptr;

protected:
    void design() override { Spin1 = add<CISpinCtrl>(QStringLiteral("Spin1")); }
};

class SpinTest : public ::testing::Test {
protected:
    SpinTest()
    {
        page.Show();
        DoEvents();
        auto note = [this](const char* what) {
            log << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(sys::GetTickCount() - start);
        };
        QObject::connect(&s(), &CISpinCtrl::ValueUp, &s(), [=] { note("up"); });
        QObject::connect(&s(), &CISpinCtrl::ValueDown, &s(), [=] { note("down"); });
        QObject::connect(&s(), &CISpinCtrl::RightClick, &s(), [=] { note("right"); });
    }
    // The pointer is null until design() has run, so s() may be used only once the page has been
    // loaded or shown.
    CISpinCtrl& s() { return *page.Spin1; }
    static QStringList times(const char* what, std::initializer_list<int> ms)
    {
        QStringList out;
        for (int t : ms)
            out << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(t);
        return out;
    }

    test::Harness harness;
    Page page;
    QStringList log;
    // Members are initialised in the order they are declared: harness comes before page, and the
    // start time is taken after both. A press made before the first advance is therefore expected
    // at 0.
    uint32_t start = sys::GetTickCount();
};

} // namespace

TEST_F(SpinTest, ButtonsSplitAlongTheDirection)
{
    s().widget()->resize(17, 48);
    DoEvents();
    EXPECT_EQ(s().upRect(), QRect(0, 0, 17, 24));
    EXPECT_EQ(s().downRect(), QRect(0, 24, 17, 24));

    s().widget()->resize(20, 40);
    DoEvents();
    s().setDirection(spnHorizontal);
    EXPECT_EQ(s().widget()->size(), QSize(40, 20));
    EXPECT_EQ(s().upRect(), QRect(20, 0, 20, 20));
    EXPECT_EQ(s().downRect(), QRect(0, 0, 20, 20));
    // Out-of-range values and the current direction must change nothing. If each call swapped the
    // sides, three swaps would leave 20 x 40 here.
    for (int d : {2, int(spnHorizontal), -1})
        s().setDirection(d);
    EXPECT_EQ(s().Direction(), spnHorizontal);
    EXPECT_EQ(s().widget()->size(), QSize(40, 20));

    s().widget()->resize(10, 10); // raised to the horizontal minimum
    DoEvents();
    EXPECT_EQ(s().widget()->size(), QSize(30, 15));
}

TEST_F(SpinTest, HoldingRepeatsAndLeavingRestartsTheSlowPhase)
{
    test::mouseDown(s(), {10, 35}); // lower half: down at once
    EXPECT_EQ(log, times("down", {0}));
    // Slow steps come every 250 ms up to 1000; after those four repeats the interval drops to 150,
    // giving 1150 and 1300.
    test::advance(1300);
    test::mouseMoveTo(s(), {10, 5}); // onto the other button: the down button is left
    test::advance(500);
    // Coming back raises nothing at 1800 itself. The slow wait starts over, so the next steps are
    // 2050 and 2300; a surviving fast phase would have given 1950.
    test::mouseMoveTo(s(), {10, 35}); // at 1800
    test::advance(500);
    test::mouseUp(s(), {10, 35});
    test::advance(500);
    EXPECT_EQ(log, times("down", {0, 250, 500, 750, 1000, 1150, 1300, 2050, 2300}));
}

TEST_F(SpinTest, IntervalChangesWhileHeldKeepTheCount)
{
    test::mouseDown(s(), {10, 5});
    test::advance(1000); // count 4: fast from here
    s().setFastInterval(100); // restarts at the slow interval, count stays 4
    // These 800 ms hold three slow steps, at 1250, 1500 and 1750. Continuing at the new fast
    // interval would have put one at 1100.
    test::advance(800);
    test::mouseUp(s(), {10, 5});
    EXPECT_EQ(log, times("up", {0, 250, 500, 750, 1000, 1250, 1500, 1750}));
}

TEST_F(SpinTest, ReleaseCaptureLossAndDisablingEndThePress)
{
    test::mouseDown(s(), {10, 5});
    test::advance(300);
    // The release lies far outside the control and must still end the press, so no step follows at
    // 500.
    test::mouseUp(s(), {300, 300});
    test::advance(600);
    test::mouseDown(s(), {10, 5});
    test::advance(300);
    // The answer is queued before the box opens. The box appears at 1200 with the button held and
    // ends the press without any mouseUp.
    harness.boxes().answer(vbOK);
    MsgBox(QStringLiteral("Out of range"));
    test::advance(600);
    test::mouseDown(s(), {10, 5});
    // Disabling at 1800 stops the repeat. The left press at 2400 raises nothing, yet the
    // right-button release is still expected as RightClick.
    s().setEnabled(false);
    test::advance(600);
    test::mouseUp(s(), {10, 5});
    test::mouseDown(s(), {10, 5});
    test::mouseUp(s(), {10, 5}, vbRightButton);
    EXPECT_EQ(log, (QStringList{QStringLiteral("up 0"), QStringLiteral("up 250"), QStringLiteral("up 900"),
                                QStringLiteral("up 1150"), QStringLiteral("up 1800"), QStringLiteral("right 2400")}));
}

TEST_F(SpinTest, TrianglesPointAndShiftWhenPressed)
{
    s().widget()->resize(20, 40);
    DoEvents();
    // Forces alpha to opaque, so only red, green and blue decide the comparison.
    auto at = [](const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000; };
    const QImage normal = test::grab(s());
    EXPECT_EQ(at(normal, 10, 4), kBlack);   // apex of the up triangle
    EXPECT_EQ(at(normal, 4, 15), kBlack);   // its wide base
    EXPECT_EQ(at(normal, 4, 5), kFace);
    EXPECT_EQ(at(normal, 10, 20 + 15), kBlack); // tip of the down triangle
    EXPECT_EQ(at(normal, 4, 20 + 4), kBlack);
    EXPECT_EQ(at(normal, 0, 5), kWhite);
    test::mouseDown(s(), {10, 35});
    const QImage pressed = test::grab(s());
    test::mouseUp(s(), {10, 35});
    EXPECT_EQ(at(pressed, 0, 25), kGray);
    // The pressed triangle must be the normal one moved one pixel right and down: pressed (10, 36)
    // equals normal (9, 35).
    for (int y = 24; y < 37; ++y)
        for (int x = 4; x < 17; ++x)
            ASSERT_EQ(at(pressed, x, y), at(normal, x - 1, y - 1)) << x << "," << y;
    s().setEnabled(false);
    EXPECT_EQ(at(test::grab(s()), 10, 4), kGray);
}

TEST_F(SpinTest, PlacedAgainItShowsWhatItsFormSaved)
{
    s().setDirection(spnHorizontal);
    s().setInterval(300);
    s().setEnabled(false);
    page.SaveProperties();
    page.Unload();
    page.Show();
    EXPECT_EQ(s().Direction(), spnHorizontal);
    EXPECT_EQ(s().Interval(), 300);
    EXPECT_EQ(s().FastInterval(), 150);
    EXPECT_FALSE(s().Enabled());

    // A second page of the same class that saved nothing must start from the defaults.
    Page fresh;
    fresh.Load();
    EXPECT_EQ(fresh.Spin1->Direction(), spnVertical);
    EXPECT_EQ(fresh.Spin1->Interval(), 250);
    EXPECT_TRUE(fresh.Spin1->Enabled());
    fresh.Unload();
}
