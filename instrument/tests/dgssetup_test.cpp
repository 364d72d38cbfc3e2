/*
 * Drives the DGS set-up window over a scripted port bus, with DGS files written to a temporary
 * folder, through its states: inputs open, gain set from an echo, curve applied, and back to the
 * inputs. The fixture writes one table and two probes, and each window test then calls open(),
 * which attaches the driver before the window is shown. Clicks go to the wizard's own controls,
 * while results are read from the wizard, the driver, its digitizer and the shared panel state.
 * The last test calls the formula functions without a window.
 */
#include "dgsdravik.h"
#include "dgsfixtures.h"
#include "panels/korin34pr_state.h"
#include "panels/dgssetup.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/scripted.h>

#include <QDir>
#include <gtest/gtest.h>

namespace dravik36 {
namespace {

using test::simpleProbe;
using test::simpleTable;

// Member order matters: the wizard is declared last, so it is destroyed first, while the driver
// attached to it, the DGS folder and the bus still exist.
class DGSSetupTest : public ::testing::Test {
protected:
    DGSSetupTest() : bus(std::make_unique<ports::ScriptedBackend>())
    {
        // The resets run before the units are set, so each test starts from a fresh context in
        // millimetres. The two probes differ only in their range code: code 2 (ABD) gives a range
        // of 200, code 1 (ABC) gives 300, which lets the tests tell from the range which probe was
        // loaded.
        test::registerGraven();
        resetContext();
        resetPanelState();
        context().UnitFactor = 1;
        context().UnitText = QStringLiteral("mm");
        dravik = com::make<test::DialogDravik>();
        folder.table(simpleTable());
        folder.probe(QStringLiteral("abd.DGS"), simpleProbe());
        DGSProbeData far = simpleProbe();
        far.rangeCode = 1;
        folder.probe(QStringLiteral("abc.dgs"), far);
    }
    ~DGSSetupTest() override
    {
        // Closing the window changes the shared panel state, for example the hot key block, so it
        // has to happen before the resets.
        if (wizard.isLoaded())
            wizard.CommExit->click();
        resetPanelState();
        resetContext();
    }
    void open()
    {
        wizard.AttachDravik(dravik.get());
        wizard.Show();
    }
    bool inputsEnabled() const
    {
        // True only while all six inputs are enabled; false means that at least one is off.
        return wizard.ProbList->Enabled() && wizard.DiametrList->Enabled() && wizard.CommBackEcho->Enabled()
               && wizard.CommRefEcho->Enabled() && wizard.DispGain->Enabled() && bool(wizard.ISpin3->Enabled());
    }

    forms::test::Harness harness;
    ports::ScopedBus bus;
    test::ScopedDGSFolder folder;
    com::Ref<test::DialogDravik> dravik;
    DGSSetup wizard;
};

TEST_F(DGSSetupTest, OpeningListsTheProbesAndLoadsTheFirst)
{
    open();
    EXPECT_TRUE(panelState().HotKeysBlocked);
    ASSERT_EQ(wizard.ProbList->ListCount(), 2);
    // The files were written as abd.DGS and then abc.dgs, so this pins the sorting, the capitals
    // and an extension matched in either case.
    EXPECT_EQ(wizard.ProbList->List(0), QStringLiteral("ABC"));
    EXPECT_EQ(wizard.ProbList->List(1), QStringLiteral("ABD"));
    EXPECT_EQ(wizard.ProbList->ListIndex(), 0);
    EXPECT_EQ(wizard.DiametrList->ListIndex(), 0);
    EXPECT_EQ(wizard.Caption(), QStringLiteral("DGS Setup: ABC / 1 mm"));
    EXPECT_EQ(dravik->dig.Range()->Value(), 300);
    EXPECT_EQ(dravik->dig.DacMode()->Value(), 4);
    EXPECT_EQ(wizard.m_dgsGain()->Value(), 30);
    EXPECT_FALSE(wizard.CommApplay->Enabled());
    EXPECT_FALSE(wizard.CommModify->Enabled());
    EXPECT_TRUE(inputsEnabled());
    // The three DGS parameters work through the wizard's spinners now.
    EXPECT_TRUE(dravik->dig.MaterialAtten()->Spin());
    EXPECT_EQ(dravik->dig.MaterialAtten()->StepIndex(), 2);
    // The picture is written only when the environment variable names a folder; a normal run skips
    // it.
    if (const QByteArray dir = qgetenv("SORVIK_GRAB_DIR"); !dir.isEmpty())
        forms::test::saveGrab(wizard, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("dgs-setup.png")));
}

TEST_F(DGSSetupTest, TheStoredProbeIsSelectedAgain)
{
    // The name must be stored before open(), because the selection is made while the window opens.
    dravik->dig.setDGSProbName(QStringLiteral("ABD"));
    open();
    EXPECT_EQ(wizard.ProbList->ListIndex(), 1);
    EXPECT_EQ(dravik->dig.Range()->Value(), 200);
}

TEST_F(DGSSetupTest, EchoApplyAndModifyStepThroughTheStates)
{
    open();
    wizard.CommBackEcho->click(); // the probe's 4 dB count for the back wall too
    // The gain starts at 30, and the driver and the wizard's spinner must both arrive at 40.
    EXPECT_EQ(dravik->gain->Value(), 40);
    EXPECT_EQ(wizard.m_dgsGain()->Value(), 40);
    EXPECT_TRUE(wizard.CommApplay->Enabled());
    EXPECT_TRUE(wizard.CommModify->Enabled());
    EXPECT_FALSE(inputsEnabled());
    EXPECT_EQ(dravik->ascan->dacMode, 5);

    wizard.CommApplay->click();
    EXPECT_TRUE(dravik->dig.DGSActive());
    EXPECT_FALSE(wizard.CommApplay->Enabled());

    // One click goes back two steps: the applied curve is switched off and the gain returns from
    // 40 to 30.
    wizard.CommModify->click();
    EXPECT_FALSE(dravik->dig.DGSActive());
    EXPECT_EQ(dravik->gain->Value(), 30); // the gain from before the curve
    EXPECT_EQ(wizard.m_dgsGain()->Value(), 30);
    EXPECT_TRUE(inputsEnabled());
    EXPECT_FALSE(wizard.CommApplay->Enabled());
    EXPECT_FALSE(wizard.CommModify->Enabled());
}

TEST_F(DGSSetupTest, ARefusedEchoLeavesTheWizardInSetUp)
{
    open();
    wizard.m_dgsGain()->setValue(115); // reaches the receiver's gain
    EXPECT_EQ(dravik->gain->Value(), 115);
    // The answer is queued before the click, since the message box appears while the click is
    // still being handled.
    harness.boxes().answer(forms::vbOK);
    wizard.CommRefEcho->click();
    EXPECT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(dravik->gain->Value(), 115);
    EXPECT_EQ(wizard.m_dgsGain()->Value(), 115);
    EXPECT_TRUE(inputsEnabled());
    EXPECT_FALSE(wizard.CommApplay->Enabled());
}

TEST_F(DGSSetupTest, OpeningWithAnActiveCurveShowsItActive)
{
    open();
    wizard.CommBackEcho->click();
    wizard.CommApplay->click();
    wizard.CommExit->click();
    EXPECT_FALSE(panelState().HotKeysBlocked);

    // A second window on the same driver must take its state from the driver: Apply is already
    // done, Modify is possible and the probe is locked.
    DGSSetup again;
    again.AttachDravik(dravik.get());
    again.Show();
    EXPECT_FALSE(again.CommApplay->Enabled());
    EXPECT_TRUE(again.CommModify->Enabled());
    EXPECT_FALSE(again.ProbList->Enabled());
    again.CommExit->click();
}

TEST_F(DGSSetupTest, TheStepOptionSurvivesReopeningAndEscCloses)
{
    open();
    wizard.Option6Db->setValue(true);
    EXPECT_EQ(panelState().DGSStepChoice, 3);
    EXPECT_EQ(wizard.m_dgsGain()->StepIndex(), 3);
    EXPECT_EQ(dravik->dig.TransferLoss()->StepIndex(), 3);
    EXPECT_TRUE(wizard.Option6Db->FontBold());
    EXPECT_FALSE(wizard.Option2Db->FontBold());

    forms::test::pressKey(wizard, forms::vbKeyEscape);
    EXPECT_FALSE(wizard.isLoaded());
    EXPECT_EQ(dravik->dig.DGSPrbCombobox(), nullptr);
    EXPECT_EQ(dravik->dig.DGSDiamCombobox(), nullptr);
    EXPECT_FALSE(dravik->dig.TransferLoss()->Spin());
    EXPECT_FALSE(panelState().HotKeysBlocked);

    // The choice is kept in the panel state and not in the window, so the reopened wizard starts
    // with step index 3 instead of the initial 2.
    open();
    EXPECT_TRUE(wizard.Option6Db->Value());
    EXPECT_EQ(dravik->dig.MaterialAtten()->StepIndex(), 3);
}

TEST(DGSSetupFormula, NumberBlockAndValueFollowTheRangeAndTheProbe)
{
    struct Case {
        int range;
        float add;
        const char *number, *block, *value;
        int picture;
    };
    // A range of 199 still gives the texts and picture of 100, and 250 has a block and picture of
    // its own. The trailing spaces of the number are compared too, and a plus sign appears only
    // above zero.
    for (const Case& c : {Case{100, 0, "2   ", "K2", "0 dB", 1}, Case{250, 4, "1  ", "K1(1,5)", "+4 dB", 2},
                          Case{300, -1.5f, "1   ", "K1", "-1.5 dB", 3}, Case{199, 0.5f, "2   ", "K2", "+0.5 dB", 1}}) {
        const DGSFormula f = DGSFormulaFor(c.range, c.add);
        EXPECT_EQ(f.number, QString::fromLatin1(c.number)) << c.range;
        EXPECT_EQ(f.block, QString::fromLatin1(c.block));
        EXPECT_EQ(f.value, QString::fromLatin1(c.value));
        EXPECT_EQ(DGSReferencePicture(c.range), c.picture);
    }
}

} // namespace
} // namespace dravik36
