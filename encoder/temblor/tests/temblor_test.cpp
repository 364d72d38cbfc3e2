// The encoder applet: the Control Panel protocol, and the encoder list dialog
// editing the records in memory and writing them only on OK.
#include "testsupport/buildfiles.h"
#include "encoderlistdlg.h"
#include "temblorapp.h"

#include <cpl/cpl.h>
#include <encoder/common/testing.h>
#include <forms/testing.h>
#include <ports/simulation.h>
#include <registry/store.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace temblor;

namespace {

const QString kOwner = QStringLiteral("Inspection Dept.");

// The members are built in the order they are declared, and that order matters: the store's file
// lies in dir, so dir must come first and is deleted last. The simulated bus and the form harness
// stand for the whole test, and password is worked out from kOwner itself, not from the registered
// owner set in the constructor body.
class Temblor : public ::testing::Test {
protected:
    Temblor() : store(dir.filePath(QStringLiteral("registry.db"))) { encoder::test::setRegisteredOwner(kOwner); }
    ports::PulserReceiverBoard& board() { return bus.backend<ports::Simulation>().pulserReceiver(); }
    // The ASSERT leaves this helper, not the test that called it, so after a failed write the test
    // runs on with whatever the store holds.
    void write(const encoder::EncoderRecordList& list)
    {
        ASSERT_EQ(encoder::WriteEncoderRecords(list, password), reg::ERROR_SUCCESS);
    }
    // Reads back through the store and not through a dialog, so it shows what was really saved.
    // Pairs are used because they compare directly with an NF literal.
    static std::vector<std::pair<QString, float>> stored(const QString& pw)
    {
        std::vector<std::pair<QString, float>> r;
        for (const auto& e : encoder::ReadEncoderRecords(pw))
            r.emplace_back(e.name, e.factor);
        return r;
    }
    using NF = std::vector<std::pair<QString, float>>;

    QTemporaryDir dir;
    reg::ScopedStore store;
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    forms::test::Harness harness;
    const QString password = encoder::RecordPassword(kOwner);
};

// The state is checked between messages because it builds up step by step: the owner text is there
// after CPL_INIT, the password after CPL_GETCOUNT, and after CPL_EXIT the password is gone again.
TEST_F(Temblor, TheProtocolInItsOrder)
{
    EXPECT_EQ(CPlApplet(0, cpl::CPL_INIT, 0, 0), 1);
    EXPECT_EQ(theApp().ownerText, kOwner);
    EXPECT_EQ(CPlApplet(0, cpl::CPL_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(theApp().password, password);
    // Starting from -1 shows that the applet fills in the fields, above all lData, whose expected
    // value is 0.
    cpl::CPLINFO info{-1, -1, -1, -1};
    EXPECT_EQ(CPlApplet(0, cpl::CPL_INQUIRE, 0, reinterpret_cast<intptr_t>(&info)), 0);
    EXPECT_EQ(info.idIcon, 2000);
    EXPECT_EQ(info.idName, 1);
    EXPECT_EQ(info.idInfo, 1);
    EXPECT_EQ(info.lData, 0);
    EXPECT_EQ(LoadAppletString(1), u"Sorvik Encoders");
    EXPECT_EQ(LoadAppletIcon(2000).size(), QSize(32, 32));
    EXPECT_EQ(CPlApplet(0, cpl::CPL_SELECT, 0, 0), 0);
    EXPECT_EQ(CPlApplet(0, cpl::CPL_STOP, 0, 0), 0);
    EXPECT_EQ(CPlApplet(0, cpl::CPL_EXIT, 0, 0), 0);
    EXPECT_TRUE(theApp().password.isEmpty());

    // An empty owner text gives no password.
    encoder::test::setRegisteredOwner(QString());
    // The same applet state goes through a second start, so a password left over from the first
    // round would show up here.
    CPlApplet(0, cpl::CPL_INIT, 0, 0);
    CPlApplet(0, cpl::CPL_GETCOUNT, 0, 0);
    EXPECT_FALSE(theApp().ownerAvailable);
    EXPECT_TRUE(theApp().password.isEmpty());
}

TEST_F(Temblor, WithoutABoardTheBoxAnd922)
{
    // This inner bus takes the place of the fixture's simulation until the test ends.
    ports::ScopedBus none(ports::openBackend(QStringLiteral("absent")));
    // The answer has to be queued beforehand, because the box is modal and CPlApplet returns only
    // after it closes.
    harness.boxes().answer(forms::vbOK);
    EXPECT_EQ(CPlApplet(0, cpl::CPL_DBLCLK, 0, 0), 922);
    // An ASSERT, since the next line takes the first box and must not run on an empty list.
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    const auto& box = harness.boxes().shown()[0];
    EXPECT_EQ(box.prompt, u"No appropriate hardware was detected.");
    EXPECT_EQ(box.title, u"Sorvik Encoder Settings");
    EXPECT_EQ(box.icon(), forms::vbCritical);
}

TEST_F(Temblor, ThePanelLoadsTheLibraryAndOpensTheApplet)
{
    QString error;
    // Goes through the built library file as a panel would, so its exports and resources are
    // tested too, which direct calls to CPlApplet leave out.
    auto library = cpl::AppletLibrary::open(testsupport::builtLibrary(u"Temblor.cpl"), 0, &error);
    ASSERT_TRUE(library) << error.toStdString();
    ASSERT_EQ(library->applets().size(), 1u);
    const cpl::Applet& a = library->applets()[0];
    EXPECT_EQ(a.name, u"Sorvik Encoders");
    EXPECT_EQ(a.information, u"Sorvik Encoders");
    EXPECT_EQ(a.icon.size(), QSize(32, 32));
    // Without hardware, opening the applet ends in the message box and 922, so no list dialog has
    // to be driven here.
    ports::ScopedBus none(ports::openBackend(QStringLiteral("absent")));
    harness.boxes().answer(forms::vbOK);
    EXPECT_EQ(library->open(a), 922);
    EXPECT_FALSE(cpl::AppletLibrary::open(QStringLiteral("/nonexistent/None.cpl"), 0, &error));
}

// Add follows the encoder's connection, while Rename and Test also need a record. With no record
// they stay disabled even after the encoder is plugged in.
TEST_F(Temblor, AnEmptyListWaitsForAnEncoderAndCancelsAtOnce)
{
    board().setEncoderConnected(false);
    CEncoderListDlg dlg(encoder::EncoderCounterType::Counter14, password);
    // The callback runs while DoModal below is showing the form, so it must be registered first;
    // the dialog's controls are used inside it.
    harness.whenModal([&](forms::Form&) {
        EXPECT_EQ(dlg.ActiveControl(), dlg.m_ok);
        EXPECT_TRUE(dlg.TopMost());
        // The buttons are checked after the clock has been moved on, which gives the dialog the
        // chance to notice the encoder's state.
        forms::test::advance(50);
        EXPECT_FALSE(dlg.m_add->Enabled());
        board().setEncoderConnected(true);
        forms::test::advance(50);
        EXPECT_TRUE(dlg.m_add->Enabled());
        EXPECT_FALSE(dlg.m_rename->Enabled());
        EXPECT_FALSE(dlg.m_test->Enabled());
        forms::test::click(*dlg.m_cancel); // nothing changed: no question
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(harness.boxes().shown().empty());
}

TEST_F(Temblor, RemoveTheOnlyRecordAndCancelAsks)
{
    write({{QStringLiteral("Wheel"), 0.05f}});
    CEncoderListDlg dlg(encoder::EncoderCounterType::Counter14, password);
    // Answers are used up in the order queued: No for the first Cancel, which keeps the dialog
    // open, and Yes for the second, which closes it.
    harness.boxes().answer(forms::vbNo);
    harness.boxes().answer(forms::vbYes);
    harness.whenModal([&](forms::Form&) {
        EXPECT_EQ(dlg.m_list->ListCount(), 1);
        EXPECT_EQ(dlg.m_list->ListIndex(), 0);
        forms::test::advance(50);
        EXPECT_TRUE(dlg.m_remove->Enabled());
        forms::test::click(*dlg.m_remove);
        EXPECT_EQ(dlg.m_list->ListCount(), 0);
        EXPECT_TRUE(dlg.modified());
        forms::test::advance(50);
        for (auto* b : {dlg.m_rename, dlg.m_remove, dlg.m_test, dlg.m_calibrate})
            EXPECT_FALSE(b->Enabled());
        forms::test::click(*dlg.m_cancel); // No: stays
        EXPECT_TRUE(dlg.isLoaded());
        forms::test::click(*dlg.m_cancel); // Yes
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(harness.boxes().shown().size(), 2u);
    EXPECT_EQ(harness.boxes().shown()[0].prompt, u"WARNING: All changes will be discarded.\n Do you wish to continue?");
    // The removal emptied the list on the screen, yet the store still has Wheel, because the
    // change was made to the records in memory alone.
    EXPECT_EQ(stored(password), (NF{{u"Wheel"_qs, 0.05f}})); // nothing written
}

TEST_F(Temblor, NamesAreCheckedAndOKRewritesTheList)
{
    write({{QStringLiteral("abc"), 0.1f}, {QStringLiteral("Wheel"), 0.05f}});
    // The first four names go to Add, which asks again after each refusal, and the fifth goes to
    // Rename. The callback takes the front without checking for an empty queue, so the number of
    // names must match the number of questions.
    std::deque<std::optional<QString>> names{u"default"_qs, u"Default"_qs, u"ABC"_qs, u"New"_qs, u"WHEEL"_qs};
    std::vector<QString> offered;
    Dialogs dialogs;
    dialogs.calibrate = [](const QString& name, bool, encoder::EncoderCounterType) -> std::optional<float> {
        // A new encoder is calibrated without a name; the result, 300 / 6000 = 0.05, becomes the
        // factor of New.
        EXPECT_TRUE(name.isEmpty());
        return 300.0f / 6000.0f;
    };
    dialogs.enterName = [&](const QString& initial) {
        offered.push_back(initial);
        auto n = names.front();
        names.pop_front();
        return n;
    };
    // One answer for each refusal: default, Default, and ABC, which clashes with abc because case
    // is ignored.
    for (int i = 0; i < 3; ++i)
        harness.boxes().answer(forms::vbOK);
    CEncoderListDlg dlg(encoder::EncoderCounterType::Counter14, password, dialogs);
    harness.whenModal([&](forms::Form&) {
        forms::test::advance(50);
        forms::test::click(*dlg.m_add); // reserved twice, a duplicate, then "New"
        EXPECT_EQ(dlg.m_list->List(dlg.m_list->ListIndex()), u"New");
        dlg.m_list->setListIndex(1); // Wheel
        forms::test::click(*dlg.m_rename); // only the case changes: accepted
        forms::test::click(*dlg.m_ok);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // A refused name is offered again as the next starting text, so the user can correct it. The
    // first entry is empty for a new record, and the last is the current name of the record being
    // renamed.
    EXPECT_EQ(offered, (std::vector<QString>{u""_qs, u"default"_qs, u"Default"_qs, u"ABC"_qs, u"Wheel"_qs}));
    ASSERT_EQ(harness.boxes().shown().size(), 3u);
    EXPECT_EQ(harness.boxes().shown()[0].prompt,
              u"This encoder name is reserved for system use.\nPlease choose another name");
    EXPECT_EQ(harness.boxes().shown()[2].prompt,
              u"There is another encoder with the specified name.\nPlease choose another name");
    // The records come back as New, WHEEL, abc, so a test must not expect the order in which they
    // were first written.
    EXPECT_EQ(stored(password), (NF{{u"New"_qs, 0.05f}, {u"WHEEL"_qs, 0.05f}, {u"abc"_qs, 0.1f}}));
    // The factor as stored: 0.05 is CD CC 4C 3D.
    EXPECT_EQ(encoder::EncoderRecordBody({u"New"_qs, 0.05f}).right(4), QByteArray::fromHex("CDCC4C3D"));
}

// One click on Test leads through both callbacks: answering No to the test starts a calibration,
// and cancelling that leaves the old factor in place. Cancel then closes without a question
// because nothing was modified.
TEST_F(Temblor, ATestAnsweredNoAndACancelledCalibrationChangeNothing)
{
    write({{QStringLiteral("Wheel"), 0.05f}});
    Dialogs dialogs;
    int tests = 0, calibrations = 0;
    dialogs.test = [&](float factor, const QString& name, bool, encoder::EncoderCounterType) {
        ++tests;
        EXPECT_EQ(factor, 0.05f);
        EXPECT_EQ(name, u"Wheel");
        return IDCANCEL; // No
    };
    dialogs.calibrate = [&](const QString& name, bool, encoder::EncoderCounterType) -> std::optional<float> {
        ++calibrations;
        EXPECT_EQ(name, u"Wheel");
        return std::nullopt;
    };
    CEncoderListDlg dlg(encoder::EncoderCounterType::Counter14, password, dialogs);
    harness.whenModal([&](forms::Form&) {
        forms::test::advance(50);
        forms::test::click(*dlg.m_test);
        EXPECT_FALSE(dlg.modified());
        EXPECT_EQ(dlg.records()[0].factor, 0.05f);
        forms::test::click(*dlg.m_cancel);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(tests, 1);
    EXPECT_EQ(calibrations, 1);
    EXPECT_TRUE(harness.boxes().shown().empty());
}

TEST_F(Temblor, AFailedWriteKeepsTheDialogOpen)
{
    write({{QStringLiteral("Wheel"), 0.05f}});
    {
        reg::HKEY key{};
        reg::RegCreateKey(reg::HKEY_LOCAL_MACHINE, u"Software\\Velmora", &key);
        // The length 3 counts the two letters and the closing NUL, as a REG_SZ value is stored
        // with its terminator.
        reg::RegSetValueEx(key, u"Metric", reg::REG_SZ, reinterpret_cast<const reg::BYTE*>("IN\0"), 3);
        reg::RegCloseKey(key);
    }
    CEncoderListDlg dlg(encoder::EncoderCounterType::Counter14, password);
    harness.boxes().answer(forms::vbOK);
    harness.whenModal([&](forms::Form&) {
        EXPECT_TRUE(dlg.inch());
        {
            // The fault lasts for this block only. The first OK therefore fails and shows the box,
            // and the second OK, on the same dialog with the same records, succeeds.
            reg::ScopedFault fault({reg::FaultOp::SetValue});
            forms::test::click(*dlg.m_ok);
        }
        EXPECT_TRUE(dlg.isLoaded());
        forms::test::click(*dlg.m_ok);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].prompt, u"The encoder settings could not be saved.");
    EXPECT_EQ(stored(password), (NF{{u"Wheel"_qs, 0.05f}}));
}

} // namespace
