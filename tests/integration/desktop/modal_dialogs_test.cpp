// The modal dialogs on a real display under a window manager: each kind (the
// instrument panel's measurement menu, its settings open dialog, a module's
// comments page, the encoder list and its calibration) comes up viewable and
// managed every one of twenty times; and an encoder is calibrated, tested and
// named on the simulated boards by the mouse alone, the simulated encoder
// turned in its own window while the calibration is modal.
#include "xwindow.h"

#include "testsupport/buildfiles.h"
#include <tests/integration/hostfixture.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <com/server.h>
#include <cpl/cpl.h>
#include <encoder/common/records.h>
#include <encoder/common/testing.h>
#include <forms/controls.h>
#include <forms/testing.h>
#include <ports/simulation.h>
#include <registry/store.h>

#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using desktoptest::mouseClick;
using forms::test::control;
using desktoptest::waitUntilViewable;

// Both the number of rounds in each loop and the count each window must reach in the tally, so the
// two change together.
constexpr int kTimes = 20;

// How often each window was up, viewable and managed, when it should have been.
struct Tally {
    // Keyed by the description given to check(). A key appears only with its first success, so a
    // window that never came up is missing from the map, not there with a count of 0.
    std::map<std::string, int> viewable;
    void check(const std::string& what, forms::Form& f)
    {
        // Waits for the window manager instead of looking once, since mapping happens some time
        // after the form is shown. A failure is recorded without stopping the test, so the calling
        // handler still goes on to close its dialog.
        if (waitUntilViewable(f.window()))
            ++viewable[what];
        else
            ADD_FAILURE() << what << " is not viewable (withdrawn by the window manager or never mapped)";
    }
};

class ModalDialogsOnTheDesktop : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        // The suite's set-up runs even when each test is going to skip itself, so the installation
        // is guarded here as well as in SetUp().
        if (!desktoptest::onX11())
            return;
        installAsTheRunScriptDoes(u"Nerrin06.so", {"Nerrin06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow",
                                                   "Kestle35", "Brantle06", "Hollin", "Chimet", "Corvex2006", "Tolvar",
                                                   "Quillon", "Gastrow", "ReportPrinter"});
    }
    void SetUp() override
    {
        if (!desktoptest::onX11())
            GTEST_SKIP() << "a real display under a window manager only (the desktop suite)";
    }
    Tally tally;
};

TEST_F(ModalDialogsOnTheDesktop, ThePanelsMenuItsOpenDialogAndTheCommentsPageComeUpEveryTime)
{
    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Nerrin06")));
    settle();
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr);
    ASSERT_TRUE(waitUntilViewable(large->window()));

    press(*large, "CmdMenuLeft"); // the measurement page, with the Δ button
    for (int i = 0; i < kTimes; ++i) {
        // The handler is queued before the press that opens the dialog: that press comes back only
        // when the modal dialog has gone, and it is the handler that closes it.
        harness.whenModal([&](forms::Form& menu) {
            tally.check("the measurement menu", menu);
            // No caption and no control box: no title bar, no frame.
            EXPECT_EQ(desktoptest::frameExtents(menu.window()), (std::vector<uint32_t>{0, 0, 0, 0}));
            press(menu, "Command4");
        });
        press(*large, "CmdDelta");
        // Nothing pending means the handler was used up by a dialog. One left over would be taken
        // by the next modal form, so the loop stops here at once.
        ASSERT_EQ(harness.modalPending(), 0u);
    }
    for (int i = 0; i < kTimes; ++i) {
        harness.whenModal([&](forms::Form& open) {
            tally.check("the open dialog", open);
            press(open, "cmdCancel");
        });
        press(*large, "CmdOpen");
        ASSERT_EQ(harness.modalPending(), 0u);
    }

    fkey(*large, 8);
    forms::Form* setup = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(setup, nullptr);
    for (int i = 0; i < kTimes; ++i) {
        harness.whenModal([&](forms::Form& comments) {
            tally.check("the comments page", comments);
            press(comments, "CmdButton3");
        });
        press(*setup, "CmdButton1");
        ASSERT_EQ(harness.modalPending(), 0u);
        // With the comments page closed the set-up page has to be back on the screen, and it is
        // counted under a key of its own, apart from the dialog's.
        tally.check("the set-up page shown again", *setup);
    }
    // The whole map is compared: 19 successes of 20, a missing key or an unexpected one all fail.
    EXPECT_EQ(tally.viewable, (std::map<std::string, int>{{"the measurement menu", kTimes},
                                                           {"the open dialog", kTimes},
                                                           {"the comments page", kTimes},
                                                           {"the set-up page shown again", kTimes}}));
    fkey(*setup, 4);
    settle(20);
}

// The encoder applet as the Control Panel opens it, on the simulated boards.
class EncoderAppletOnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!desktoptest::onX11())
            GTEST_SKIP() << "a real display under a window manager only (the desktop suite)";
        QString error;
        library = cpl::AppletLibrary::open(testsupport::builtLibrary(u"Temblor.cpl"), 0, &error);
        ASSERT_TRUE(library) << error.toStdString();
        // open() takes the applet at index 0, which this makes sure exists.
        ASSERT_EQ(library->applets().size(), 1u);
    }
    // The body runs before the members are destroyed, and also after a skipped SetUp(), by which
    // time the responder has already been replaced by the member initialiser.
    ~EncoderAppletOnTheDesktop() override { forms::setMessageResponder(previous); }
    int open() { return library->open(library->applets()[0]); }

    QTemporaryDir dir;
    // Declared after the folder that holds its file, so the folder is there first and goes last.
    // Each test builds its own fixture and so starts with a store of its own.
    reg::ScopedStore store{dir.filePath(QStringLiteral("registry.db"))};
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    forms::test::ModalForms modal;
    std::shared_ptr<forms::test::MessageBoxes> boxes = std::make_shared<forms::test::MessageBoxes>();
    // The initialiser itself installs the recording message boxes and keeps the responder they
    // replace. Members are initialised in order of declaration, so this has to stay below boxes.
    std::shared_ptr<forms::MessageResponder> previous = forms::setMessageResponder(boxes);
    // Declared after the store and the bus, so the applet library is let go while both still
    // stand.
    std::unique_ptr<cpl::AppletLibrary> library;
    Tally tally;
};

TEST_F(EncoderAppletOnTheDesktop, TheListAndTheCalibrationComeUpEveryTime)
{
    for (int i = 0; i < kTimes; ++i) {
        modal.whenModal([&](forms::Form& list) {
            tally.check("the encoder list", list);
            // The window can be viewable before its Add button is enabled, and the calibration
            // opens only from that button.
            ASSERT_TRUE(forms::test::waitFor([&] { return control(list, "btnAdd").Enabled(); }));
            // Queued from inside the list's handler, as the calibration is modal on top of the
            // list. The click on Add below returns once this inner handler has cancelled it, and
            // then the list is looked at again.
            modal.whenModal([&](forms::Form& calibration) {
                tally.check("the calibration", calibration);
                forms::test::click(control(calibration, "btnCancel"));
            });
            forms::test::click(control(list, "btnAdd"));
            tally.check("the encoder list after the calibration", list);
            forms::test::click(control(list, "btnCancel"));
        });
        // Runs the list modally: the handler queued above does its work within this call, and 0 is
        // the result after Cancel.
        EXPECT_EQ(open(), 0);
        ASSERT_EQ(modal.pending(), 0u);
    }
    EXPECT_EQ(tally.viewable, (std::map<std::string, int>{{"the encoder list", kTimes},
                                                           {"the calibration", kTimes},
                                                           {"the encoder list after the calibration", kTimes}}));
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(EncoderAppletOnTheDesktop, AnEncoderIsCalibratedTestedAndNamedByTheMouseAlone)
{
    // Only this test drives the real pointer, so the skip stands here and not in SetUp(); the
    // other test clicks through the forms library.
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (tools/deps installs it)";
    // The records are read back at the end with a password made from this same owner, so it is set
    // before the applet stores anything.
    const QString owner = QStringLiteral("Inspection Dept.");
    encoder::test::setRegisteredOwner(owner);
    ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"SimBoards.so")), com::S_OK);
    auto simulated = com::createInstance(QStringLiteral("SimBoards.Encoder"));
    ASSERT_TRUE(simulated);
    com::invoke(com::qobjectOf(simulated.get()), u"ShowWindow", com::CallKind::Method);
    forms::Form* hand = nullptr;
    // ShowWindow hands back no form here, so the encoder's window is picked out of the loaded
    // forms by its caption.
    for (forms::Form* f : forms::Forms())
        if (f->Caption() == u"Encoder (simulated)")
            hand = f;
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(waitUntilViewable(hand->window()));
    // Clicks with the real pointer, so a window that is covered or blocked by a modal dialog would
    // not get the click.
    const auto press = [](forms::Form& f, const char* name) { EXPECT_TRUE(mouseClick(control(f, name).widget())) << name; };
    // The last click in a dialog: the dialog goes once the click has come.
    const auto pressToClose = [&press](forms::Form& f, const char* name) {
        press(f, name);
        EXPECT_TRUE(forms::test::waitFor([&] { return !f.isLoaded() || !f.window()->isVisible(); })) << name;
    };

    // Filled in deep inside the nested handlers and compared only after the applet has returned.
    QString coordinateAfterTurn;
    modal.whenModal([&](forms::Form& list) {
        ASSERT_TRUE(waitUntilViewable(list.window()));
        ASSERT_TRUE(forms::test::waitFor([&] { return control(list, "btnAdd").Enabled(); }));
        modal.whenModal([&](forms::Form& calibration) {
            ASSERT_TRUE(waitUntilViewable(calibration.window()));
            press(calibration, "btnStep1");
            // 300 counts forward, a hundred a click, while the calibration is modal.
            for (int i = 0; i < 3; ++i) {
                press(*hand, "cmdForward100");
                forms::test::runFor(60); // a polling cycle sees each turn
            }
            // Each dialog's handler is queued before the click that leads to it: the test before
            // btnStep2, the name before btnYes.
            modal.whenModal([&](forms::Form& test) {
                ASSERT_TRUE(waitUntilViewable(test.window()));
                auto& coordinate = control<forms::Label>(test, "lblCoordinate");
                forms::test::runFor(200); // its polling has started
                press(*hand, "cmdForward10");
                // The calibrated step is 1 mm, so ten counts read 10.0 mm. The result of the wait
                // is not checked here: on a timeout the caption as it stands is kept, and the
                // comparison at the end shows it.
                forms::test::waitFor([&] { return coordinate.Caption() == u"10.0 mm"; });
                coordinateAfterTurn = coordinate.Caption();
                modal.whenModal([&](forms::Form& name) {
                    ASSERT_TRUE(waitUntilViewable(name.window()));
                    // "AX 7" on the screen keys: Shift locks the capitals.
                    for (const char* key : {"key16", "key65", "key88", "key16", "key32", "key55"})
                        press(name, key);
                    // The first key16 turns the capitals on and the second turns them off: 65 and
                    // 88 give "AX", then 32 the space and 55 the "7".
                    EXPECT_EQ(control<forms::TextBox>(name, "edt2010").Text(), u"AX 7");
                    pressToClose(name, "btnSave");
                });
                pressToClose(test, "btnYes");
            });
            pressToClose(calibration, "btnStep2");
        });
        press(list, "btnAdd");
        // The press on Add came from the list, which has to be back on the screen before the
        // pointer can find its OK button.
        ASSERT_TRUE(waitUntilViewable(list.window()));
        desktoptest::runEvents(150); // shown again: the manager may place it anew
        pressToClose(list, "btnOK");
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(modal.pending(), 0u);
    EXPECT_EQ(coordinateAfterTurn, u"10.0 mm") << "the encoder turned in its window while the test was modal";
    EXPECT_TRUE(boxes->shown().empty());

    const encoder::EncoderRecordList stored = encoder::ReadEncoderRecords(encoder::RecordPassword(owner));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, u"AX 7");
    // The last four bytes of the body are a little-endian single: 00 00 80 3F is 0x3F800000, which
    // is 1.0.
    EXPECT_EQ(encoder::EncoderRecordBody(stored[0]).right(4), QByteArray::fromHex("0000803F")); // 1 mm a step
    com::invoke(com::qobjectOf(simulated.get()), u"HideWindow", com::CallKind::Method);
}

} // namespace
