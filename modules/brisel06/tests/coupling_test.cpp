// The coupling monitor of this module: the page its wizard gets for the
// coupling step, with this module's Inspector on the simulated module board
// (the outputs of the attach and the unload, the stored values brought into
// range, the alarm's pictures, the noise output at every way out).
#include "couplingform.h"
#include "icons.h"
#include "monitorfixture.h"
#include "pagefactory.h"

#include <forms/timer.h>

namespace brisel06 {
namespace {

using Writes = std::vector<std::pair<int, int>>;

// Starts the module and takes the coupling page from the template's factory, which is also where
// this module's own factory ends up for that step. page_ owns the page; form is only a typed view
// of it and is null if the page has another type.
class PlateCrossingCoupling : public tmpl::test::MonitorFixture {
protected:
    PlateCrossingCoupling()
    {
        start();
        page_ = tmpl::PageFactory(tmpl::thisModule()).createPage(tmpl::wsCoupling);
        form = dynamic_cast<tmpl::CouplingForm*>(page_.get());
    }
    void openAt(int16_t level, int16_t alarm = 1)
    {
        inspector->NoiseLevel()->setValue(level);
        inspector->AlarmStatus()->setValue(alarm);
        // Discards what was written to the board so far, so that the next takeWrites() shows only
        // what opening the page puts out.
        takeWrites();
        open(*form);
    }
    QImage icon(int resource) { return tmpl::LoadIconResource(tmpl::thisModule().identity(), resource)->image(); }

    std::unique_ptr<tmpl::WizardPage> page_;
    tmpl::CouplingForm* form = nullptr;
};

TEST_F(PlateCrossingCoupling, TheAttachPutsTheLevelOutAndTheUnloadSwitchesTheInputsOff)
{
    ASSERT_NE(form, nullptr) << "the template's coupling monitor";
    struct Case {
        int16_t level, alarm;
        int output;
        int16_t storedLevel, storedAlarm;
    };
    // The output is the level scaled from 0..100 to 0..255 and rounded: 49 gives 124.95, so 125,
    // and 50 gives 127.5, so 128. The last two cases lie outside the range: -3 becomes 0, 120
    // becomes 100, alarm 5 becomes 1 and alarm -1 becomes 0.
    for (const Case& c : {Case{50, 1, 128, 50, 1}, Case{49, 0, 125, 49, 0}, Case{-3, 5, 0, 0, 1},
                          Case{120, -1, 255, 100, 0}}) {
        SCOPED_TRACE(c.level);
        openAt(c.level, c.alarm);
        EXPECT_EQ(takeWrites(), (Writes{{0x238, 2}, {0x238, 0}, {0x234, c.output}}));
        EXPECT_EQ(inspector->NoiseLevel()->integer(), c.storedLevel) << "brought into range and written back";
        EXPECT_EQ(inspector->AlarmStatus()->integer(), c.storedAlarm);
        EXPECT_EQ(form->IGauge1->Value(), c.storedLevel);
        EXPECT_EQ(form->CmdAlarm->Picture()->image(), icon(c.storedAlarm ? 105 : 104));
        form->Unload();
        EXPECT_EQ(takeWrites(), (Writes{{0x238, 4}, {0x238, 6}})) << "the noise output is left alone";
        EXPECT_EQ(inspector->NoiseLevel()->integer(), c.storedLevel);
        EXPECT_EQ(inspector->AlarmStatus()->integer(), c.storedAlarm);
    }
}

TEST_F(PlateCrossingCoupling, EveryWayOutPutsTheNoiseOutputToZero)
{
    const std::pair<const char*, const char*> cases[] = {
        {"CmdButton2", "Next"}, {"CmdButton3", "Back"}, {"CmdButton4", "Exit"}, {"key 8", "Next"}, {"key 4", "Exit"}};
    for (const auto& [how, step] : cases) {
        SCOPED_TRACE(how);
        steps.clear();
        openAt(50);
        // Losing the coupling with the alarm on makes it sound, so each way out has something to
        // silence.
        sim().moduleBoard().setCoupled(false);
        forms::test::advance(50);
        ASSERT_TRUE(sounding());
        takeWrites();
        const QString h = QString::fromLatin1(how);
        if (h.startsWith(u"key"))
            hotKey(int16_t(h.right(1).toInt()));
        else
            press(how);
        // The step is not expected at once after the key or button; time has to pass on the
        // simulated clock first.
        forms::test::advance(100);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].what, QString::fromLatin1(step));
        EXPECT_EQ(steps[0].noiseOutput, 0);
        // The order counts: the noise output goes to zero before the two writes of the unload.
        EXPECT_EQ(takeWrites(), (Writes{{0x234, 0}, {0x238, 4}, {0x238, 6}}));
        EXPECT_FALSE(sounding());
        EXPECT_EQ(inspector->NoiseLevel()->integer(), 50) << "kept for the next visit";
        // The board is shared by the cases of the loop, so the next one has to start coupled
        // again.
        sim().moduleBoard().setCoupled(true);
    }
}

} // namespace
} // namespace brisel06
