// The calibration dialog on the simulated counter board and the real clock
// (its polling thread paces itself by it): the factor of Step 2 handed to the
// test, Step 2 without movement, the wrong-direction warning, Restart, Enter
// and unplugging.
#include "calibratedlg.h"
#include "encoderlistdlg.h"

#include <forms/testing.h>
#include <ports/simulation.h>

#include <gtest/gtest.h>

using namespace temblor;

namespace {

using forms::test::runFor;
using forms::test::waitFor;

// Runs the dialog on a simulated board, with message boxes answered by the test. The dialog is
// declared after the bus and so destroyed before it; the former responder is put back while boxes
// still exists.
class Calibration : public ::testing::Test {
protected:
    Calibration() { previous = forms::setMessageResponder(boxes); }
    ~Calibration() override { forms::setMessageResponder(previous); }
    ports::PulserReceiverBoard& board() { return bus.backend<ports::Simulation>().pulserReceiver(); }

    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    forms::test::ModalForms modal;
    std::shared_ptr<forms::test::MessageBoxes> boxes = std::make_shared<forms::test::MessageBoxes>();
    std::shared_ptr<forms::MessageResponder> previous;
    CCalibrateDlg dlg;
};

// Each case takes one dialog through No and then Yes, so a refused factor must lead back to Step 1
// and a fresh measurement. No comes first because Yes closes the dialog.
TEST_F(Calibration, StepTwoHandsTheFactorToTheTestAndOnlyYesEndsIt)
{
    struct Case {
        bool inch;
        float factor;
    };
    // Both cases turn 6000 steps: at 0.05 mm that is 300 mm, at 0.0508 mm it is 304.8 mm, or 12
    // inches. The factor stays in millimetres in the inch case too.
    for (const Case c : {Case{false, 0.05f}, Case{true, 0.0508f}}) {
        dlg.m_name = QStringLiteral("Wheel");
        dlg.m_inch = c.inch;
        dlg.m_factor = 0;
        // Registered before DoModal, which does not return until the dialog closes.
        modal.whenModal([&](forms::Form&) {
            EXPECT_EQ(dlg.Caption(), u"Calibrate Encoder - Wheel");
            EXPECT_EQ(dlg.state(), 1);
            EXPECT_FALSE(dlg.m_step2->Enabled());
            EXPECT_FALSE(dlg.m_restart->Enabled());
            EXPECT_EQ(dlg.defaultLook(), dlg.m_step1);
            EXPECT_EQ(dlg.ActiveControl(), dlg.m_step1);
            for (int answer : {IDCANCEL, IDOK}) {
                board().turnEncoder(123); // where it stands does not count
                forms::test::click(*dlg.m_step1);
                EXPECT_EQ(dlg.state(), 2);
                EXPECT_TRUE(dlg.m_step2->Enabled());
                EXPECT_TRUE(dlg.m_restart->Enabled());
                EXPECT_FALSE(dlg.m_step1->Enabled());
                EXPECT_EQ(dlg.defaultLook(), dlg.m_step2);
                // 300 mm in cycles of 1000 steps: more in one cycle would
                // read as the counter wrapping backwards.
                for (int moved = 1000; moved <= 6000; moved += 1000) {
                    board().turnEncoder(1000);
                    // Waiting for each total makes the polling thread read the counter between
                    // turns; the 123 steps from before Step 1 must be missing from it.
                    ASSERT_TRUE(waitFor([&] { return dlg.total() == moved; })) << dlg.total();
                }
                // Set before Step 2 is clicked, since that click opens the test dialog and comes
                // back once it has closed. The checks after the click see the state that the
                // answer left.
                modal.whenModal([&, answer](forms::Form& f) {
                    EXPECT_EQ(&f, &dlg.m_testDlg);
                    EXPECT_EQ(dlg.m_testDlg.m_factor, c.factor);
                    EXPECT_EQ(dlg.m_testDlg.m_inch, c.inch);
                    EXPECT_EQ(dlg.m_testDlg.m_name, u"Wheel");
                    EXPECT_FALSE(dlg.window()->isVisible()) << "hidden while the test runs";
                    forms::test::click(answer == IDOK ? *dlg.m_testDlg.m_yes : *dlg.m_testDlg.m_no);
                });
                forms::test::click(*dlg.m_step2);
                if (answer == IDCANCEL) {
                    // No: back in the ready state, shown again.
                    EXPECT_TRUE(dlg.isLoaded());
                    EXPECT_TRUE(dlg.window()->isVisible());
                    EXPECT_EQ(dlg.state(), 1);
                    EXPECT_EQ(dlg.defaultLook(), dlg.m_step1);
                    EXPECT_FALSE(dlg.m_step2->Enabled());
                }
            }
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_factor, c.factor);
    }
    EXPECT_TRUE(boxes->shown().empty());
}

// Step 2 with the encoder at rest has no distance to work with. This must give one error box,
// leave the dialog open in the ready state and not touch the caller's factor.
TEST_F(Calibration, StepTwoWithoutMovementIsRefusedAndEnterDoesNothing)
{
    // The answer is laid down beforehand, as the box opens inside the click on Step 2.
    boxes->answer(forms::vbOK);
    modal.whenModal([&](forms::Form&) {
        forms::test::pressKey(dlg, forms::vbKeyReturn);
        EXPECT_EQ(dlg.state(), 1) << "Enter is not Step 1";
        forms::test::click(*dlg.m_step1);
        runFor(120);
        forms::test::click(*dlg.m_step2);
        EXPECT_TRUE(dlg.isLoaded());
        EXPECT_FALSE(dlg.m_step2->Enabled());
        EXPECT_TRUE(dlg.m_step1->Enabled());
        EXPECT_EQ(dlg.defaultLook(), dlg.m_step1);
        EXPECT_EQ(dlg.state(), 1);
        forms::test::click(*dlg.m_cancel);
    });
    // A start value that would show a change made by a cancelled run.
    dlg.m_factor = 0.25f;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_factor, 0.25f);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].prompt, u"Incorrect calibration results. Please repeat calibration.")
        << "the box says nothing more";
    EXPECT_EQ(boxes->shown()[0].title, u"Encoder Calibration");
    EXPECT_EQ(boxes->shown()[0].icon(), forms::vbCritical);
}

// Counted from Step 1 the totals run -5, 5, -15: the warning is expected at the first, gone at the
// second and back at the third.
TEST_F(Calibration, MovingBackShowsTheWarningUntilAForwardStepAndRestartKeepsTheCounter)
{
    modal.whenModal([&](forms::Form&) {
        forms::test::click(*dlg.m_step1);
        runFor(120);
        EXPECT_FALSE(dlg.warningShown());
        board().turnEncoder(-5);
        EXPECT_TRUE(waitFor([&] { return dlg.warningShown(); }));
        EXPECT_TRUE(dlg.reverseMark());
        board().turnEncoder(10); // forwards, past the zero point
        EXPECT_TRUE(waitFor([&] { return !dlg.warningShown(); }));
        EXPECT_FALSE(dlg.reverseMark());
        board().turnEncoder(-20); // back behind it, and standing
        EXPECT_TRUE(waitFor([&] { return dlg.warningShown(); }));
        runFor(200);
        EXPECT_TRUE(dlg.warningShown()) << "stays while standing behind the zero point";
        EXPECT_EQ(dlg.total(), -15);

        // The counter has 14 bits: standing at 16369, which is -15, it must read 16376 after seven
        // more steps. The mask makes the sum wrap as the counter does.
        const uint32_t counter = encoder::ReadEncoderCounter(dlg.m_type);
        forms::test::click(*dlg.m_restart);
        EXPECT_EQ(dlg.state(), 1);
        EXPECT_FALSE(dlg.warningShown());
        EXPECT_FALSE(dlg.m_restart->Enabled());
        EXPECT_FALSE(dlg.m_step2->Enabled());
        EXPECT_EQ(dlg.defaultLook(), dlg.m_step1);
        // The board goes on counting while the dialog does not, which tells the two apart: the
        // total stays and the counter moves by 7.
        board().turnEncoder(7);
        runFor(120);
        EXPECT_EQ(dlg.total(), -15) << "nothing counts in the ready state";
        EXPECT_EQ(encoder::ReadEncoderCounter(dlg.m_type), (counter + 7) & 0x3FFF) << "Restart clears nothing";
        forms::test::click(*dlg.m_step1);
        EXPECT_EQ(dlg.total(), 0);
        EXPECT_EQ(encoder::ReadEncoderCounter(dlg.m_type), 0u);
        forms::test::click(*dlg.m_cancel);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The callback clicks nothing after pulling the plug; the dialog must close by itself through its
// polling, as IDCANCEL and with the factor kept.
TEST_F(Calibration, UnpluggingEndsItAsCancel)
{
    dlg.m_factor = 0.25f;
    modal.whenModal([&](forms::Form&) {
        forms::test::click(*dlg.m_step1);
        board().turnEncoder(100);
        board().setEncoderConnected(false);
        EXPECT_TRUE(waitFor([&] { return !dlg.isLoaded(); }));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_factor, 0.25f);
    board().setEncoderConnected(true);
}

} // namespace
