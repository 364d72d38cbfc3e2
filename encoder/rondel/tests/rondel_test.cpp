// The encoder position control on a window: the host's combo box, encoder
// selection, counting and connection watching by its polling thread, and the
// refusals of design mode and of read-only properties.
#include "rondelctrl.h"

#include <com/dispatch.h>
#include <encoder/common/testing.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/handles.h>
#include <forms/testing.h>
#include <ports/simulation.h>
#include <registry/store.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace rondel;

namespace {

using forms::test::waitFor;

// A form with the control and two combo boxes; the second is there to show that a later
// AttachCombo is ignored. The pointers are null until design() has run.
class HostWindow : public forms::Form {
public:
    forms::ComboBox* Combo1 = nullptr;
    forms::ComboBox* Combo2 = nullptr;
    CRondelCtrl* Rondel1 = nullptr;

protected:
    void design() override
    {
        Combo1 = add<forms::ComboBox>(QStringLiteral("Combo1"));
        Combo1->setStyle(2);
        Combo2 = add<forms::ComboBox>(QStringLiteral("Combo2"));
        Rondel1 = add<CRondelCtrl>(QStringLiteral("Rondel1"));
    }
};

class RondelTest : public ::testing::Test {
protected:
    // The owner text and the two records are in the store before any window loads, because the
    // control builds its password when it is initialised. The records are written under the
    // password made from that same text, otherwise the control could not read them.
    RondelTest() : store(dir.filePath(QStringLiteral("registry.db")))
    {
        encoder::test::setRegisteredOwner(QStringLiteral("Ann Owner"));
        EXPECT_EQ(encoder::WriteEncoderRecords({{QStringLiteral("Wheel"), 0.05f}, {QStringLiteral("ABC"), 0.1f}},
                                               encoder::RecordPassword(QStringLiteral("Ann Owner"))),
                  reg::ERROR_SUCCESS);
    }
    // The window is unloaded while the bus and the store, which its control uses, still exist.
    ~RondelTest() override { window.Unload(); }

    void load(std::unique_ptr<ports::Backend> backend = std::make_unique<ports::Simulation>())
    {
        // The bus has to be in place before the window loads, since the control looks for its
        // board during initialisation.
        bus.emplace(std::move(backend));
        window.Load();
    }
    CRondelCtrl& r() { return *window.Rondel1; }
    // Valid only when load() was given a Simulation, which is its default.
    ports::PulserReceiverBoard& board() { return bus->backend<ports::Simulation>().pulserReceiver(); }
    QStringList entries(forms::ComboBox* c)
    {
        QStringList l;
        for (int i = 0; i < c->ListCount(); ++i)
            l << c->List(i);
        return l;
    }

    // The order of these members matters: the store's file lies in dir, and destruction runs
    // backwards, so the window goes before the bus, the store and the directory.
    QTemporaryDir dir;
    reg::ScopedStore store;
    std::optional<ports::ScopedBus> bus;
    HostWindow window;
};

TEST_F(RondelTest, TheComboBoxOffersDefaultAndTheRecordsAndSelectsByName)
{
    load();
    EXPECT_EQ(r().counterType(), encoder::EncoderCounterType::Counter14);
    EXPECT_EQ(r().EncoderName(), QString());
    EXPECT_EQ(r().factor(), 0.5f);
    EXPECT_EQ(window.Rondel1->widget()->size(), QSize(32, 32));

    r().AttachCombo(forms::hWndOf(*window.Combo1));
    // Wheel was written first, yet ABC is listed before it; the row numbers expected below follow
    // this order.
    EXPECT_EQ(entries(window.Combo1), (QStringList{u"Default"_qs, u"ABC"_qs, u"Wheel"_qs}));
    EXPECT_EQ(window.Combo1->ListIndex(), 0);
    EXPECT_TRUE(window.Combo1->Enabled());
    // A second combo box is not taken.
    r().AttachCombo(forms::hWndOf(*window.Combo2));
    EXPECT_EQ(window.Combo2->ListCount(), 0);

    // Outer spaces and case are ignored, and the name comes back as the record spells it.
    r().SelectEncoder(QStringLiteral(" abc "));
    EXPECT_EQ(r().EncoderName(), u"ABC");
    EXPECT_EQ(r().factor(), 0.1f);
    EXPECT_EQ(window.Combo1->ListIndex(), 1);
    r().SelectEncoder(QStringLiteral("unknown"));
    EXPECT_EQ(r().EncoderName(), QString());
    EXPECT_EQ(window.Combo1->ListIndex(), 0);
    // Wheel is selected first so that the empty name has something to undo.
    r().SelectEncoder(QStringLiteral("WHEEL"));
    r().SelectEncoder(QString());
    EXPECT_EQ(r().EncoderName(), QString());
    EXPECT_EQ(r().factor(), 0.5f);

    // The operator's choice in the combo box reaches the control as a posted message.
    auto* box = qobject_cast<QComboBox*>(window.Combo1->widget());
    ASSERT_TRUE(box);
    box->setFocus();
    // A key press counts as the user's action, so QComboBox emits activated, which setting the
    // index in code does not. It moves from row 0 to row 1, ABC.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(r().EncoderName(), QString()); // not yet: posted
    forms::DoEvents();
    EXPECT_EQ(r().EncoderName(), u"ABC");
    QTest::keyClick(box, Qt::Key_Up);
    forms::DoEvents();
    EXPECT_EQ(r().EncoderName(), QString());
}

TEST_F(RondelTest, AnEarlierSelectionPicksTheComboEntryByPrefix)
{
    load();
    // No combo box is attached yet, so only name and factor change; AttachCombo must then find the
    // row from the name.
    r().SelectEncoder(QStringLiteral("wheel"));
    EXPECT_EQ(r().EncoderName(), u"Wheel");
    r().AttachCombo(forms::hWndOf(*window.Combo1));
    EXPECT_EQ(window.Combo1->ListIndex(), 2);
}

TEST_F(RondelTest, TheThreadCountsStepsFromTheFirstReading)
{
    load();
    board().turnEncoder(-16); // the counter reads 0x3FF0: from 0 that is 16 steps back
    r().SelectEncoder(QStringLiteral("ABC"));
    EXPECT_FALSE(r().monitorRunning());
    // The last reading is still 0 here, so the turn made before switching on is counted too.
    r().setCoorMonitor(true);
    EXPECT_TRUE(r().monitorRunning());
    ASSERT_TRUE(waitFor([&] { return r().Position() != 0; }));
    EXPECT_FLOAT_EQ(r().Position(), -16 * 0.1f);
    // From -16, a turn of 1016 ends at 1000 steps, or 100 at factor 0.1. The wait for more than 99
    // cannot be met by the earlier -1.6.
    board().turnEncoder(1016);
    ASSERT_TRUE(waitFor([&] { return r().Position() > 99; }));
    EXPECT_FLOAT_EQ(r().Position(), 1000 * 0.1f);

    r().ResetCounter();
    // The reset reaches the board's own counter as well as the control's total.
    EXPECT_EQ(board().encoderCounter(), 0);
    EXPECT_EQ(r().Position(), 0.0f);
    board().turnEncoder(-5000); // across the wrap, in several cycles
    // Five turns of 2000 after -5000 end at 5000, passing the wrap between -1000 and 1000. The
    // pauses give the thread time to read in between: seen as one jump, 10000 steps forward on a
    // 14-bit counter look the same as 6384 back.
    for (int i = 0; i < 5; ++i) {
        board().turnEncoder(2000);
        QThread::msleep(70);
    }
    ASSERT_TRUE(waitFor([&] { return r().Position() == 5000 * 0.1f; }));
    // Switching it off shows 0 and ends the thread; switching it on again keeps the total.
    r().setCoorMonitor(false);
    // Checked without waiting, so the write itself must have ended the thread.
    EXPECT_FALSE(r().monitorRunning());
    EXPECT_EQ(r().Position(), 0.0f);
    r().setCoorMonitor(true);
    EXPECT_FLOAT_EQ(r().Position(), 5000 * 0.1f);
}

TEST_F(RondelTest, ConnectChangedOncePerPlugChangeOnTheWindowThread)
{
    load();
    int changes = 0;
    bool onWindowThread = true;
    QObject::connect(&r(), &CRondelCtrl::ConnectChanged, [&] {
        ++changes;
        onWindowThread = onWindowThread && QThread::currentThread() == qApp->thread();
    });
    r().setConnectMonitor(true);
    EXPECT_TRUE(r().monitorRunning());
    // The control starts out as not connected, so finding the simulated encoder plugged in is
    // already the first change.
    ASSERT_TRUE(waitFor([&] { return changes == 1; }));
    EXPECT_TRUE(r().EncoderConnected());
    // Sleeping blocks the window thread while the polling thread goes on posting; DoEvents then
    // delivers those states together, and none may raise the event again.
    QThread::msleep(150);
    forms::DoEvents();
    EXPECT_EQ(changes, 1); // posted every cycle, raised only on a change
    board().setEncoderConnected(false);
    ASSERT_TRUE(waitFor([&] { return changes == 2; }));
    EXPECT_FALSE(r().EncoderConnected());
    board().setEncoderConnected(true);
    ASSERT_TRUE(waitFor([&] { return changes == 3; }));
    EXPECT_TRUE(onWindowThread);

    // Only counting: the thread goes on, the state is not watched.
    r().setCoorMonitor(true);
    // Counting was switched on first, so one flag is on throughout and the thread is not stopped
    // in between.
    r().setConnectMonitor(false);
    EXPECT_TRUE(r().monitorRunning());
    EXPECT_FALSE(r().EncoderConnected());
    // The encoder is unplugged while nobody watches, so the count of changes must stay at 3.
    board().setEncoderConnected(false);
    QThread::msleep(150);
    forms::DoEvents();
    EXPECT_EQ(changes, 3);
    r().setCoorMonitor(false);
    EXPECT_FALSE(r().monitorRunning());
}

TEST_F(RondelTest, SavedMonitorsComeBackWithoutAThread)
{
    forms::PropertyBag bag;
    bag.major = 1;
    // ConnectMonitor is left out on purpose and must come back as its default, false. The bag is
    // handed over before load(), where saved values are read.
    bag.setValue(QStringLiteral("CoorMonitor"), vb::Variant(vb::Bool(true)));
    window.setSavedProperties(QStringLiteral("Rondel1"), bag);
    load();
    // The flag is restored, but loading does not go through the setter, so no thread starts.
    EXPECT_TRUE(r().CoorMonitor());
    EXPECT_FALSE(r().ConnectMonitor());
    EXPECT_FALSE(r().monitorRunning());
    r().setConnectMonitor(false); // a write, with CoorMonitor on
    EXPECT_TRUE(r().monitorRunning());
    r().setConnectMonitor(true);
    window.SaveProperties();
    const forms::PropertyBag* saved = window.savedProperties(QStringLiteral("Rondel1"));
    ASSERT_TRUE(saved);
    // The names appear in the order in which DoPropExchange exchanges them.
    EXPECT_EQ(saved->names(), (QStringList{u"CoorMonitor"_qs, u"ConnectMonitor"_qs}));
    EXPECT_TRUE(bool(vb::CBool(*saved->value(QStringLiteral("ConnectMonitor")))));
    window.clearSavedProperties();
}

TEST_F(RondelTest, WithoutABoardOnlyDefault)
{
    // The records are still in the store; it is the missing board alone that keeps them out of the
    // list and out of SelectEncoder.
    load(ports::openBackend(QStringLiteral("absent")));
    EXPECT_EQ(r().counterType(), encoder::EncoderCounterType::NoBoard);
    r().AttachCombo(forms::hWndOf(*window.Combo1));
    EXPECT_EQ(entries(window.Combo1), QStringList{u"Default"_qs});
    EXPECT_FALSE(window.Combo1->Enabled());
    r().SelectEncoder(QStringLiteral("ABC"));
    EXPECT_EQ(r().EncoderName(), QString());
    // Without a board these writes are accepted without an error but start nothing.
    r().setCoorMonitor(true);
    r().setConnectMonitor(true);
    EXPECT_FALSE(r().monitorRunning());
    EXPECT_FALSE(r().EncoderConnected());
    EXPECT_EQ(r().Position(), 0.0f);
}

TEST_F(RondelTest, WithoutTheOwnersPasswordTheRecordsStayUnread)
{
    // This takes the owner text away before the control looks for it, so no password is built. The
    // records themselves remain, as the last check shows by reading both with the right password.
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Microsoft");
    load();
    r().AttachCombo(forms::hWndOf(*window.Combo1));
    EXPECT_EQ(entries(window.Combo1), QStringList{u"Default"_qs});
    EXPECT_FALSE(window.Combo1->Enabled());
    // and nothing was deleted
    EXPECT_EQ(encoder::LoadEncoderRecords(encoder::RecordPassword(QStringLiteral("Ann Owner"))).size(), 2u);
}

TEST_F(RondelTest, DesignModeAndReadOnlyPropertiesRefuse)
{
    load();
    QObject* o = &r();
    // A write to a read-only property must fail with 383 even in user mode; reaching ADD_FAILURE
    // means that no error was raised.
    for (const char* name : {"EncoderName", "Position", "EncoderConnected"}) {
        try {
            com::invoke(o, QString::fromLatin1(name), com::CallKind::Let, std::array{vb::Variant(int16_t(1))});
            ADD_FAILURE() << name;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), 383) << name;
        }
    }
    EXPECT_EQ(com::invoke(o, rondel::dispidPosition, com::CallKind::Get).toDouble(), 0.0);
    // The mode is changed between unloading and loading, because the control also stores it at
    // initialisation.
    window.Unload();
    window.setDesignMode(true);
    window.Load();
    // Taken afresh, since the pointer from before the reload may no longer be valid.
    o = &r();
    // In design mode reading is refused with 394, and writing, in the loop below, with 383.
    for (int dispid : {dispidEncoderName, dispidCoorMonitor, dispidConnectMonitor, dispidEncoderConnected,
                       dispidPosition}) {
        try {
            com::invoke(o, dispid, com::CallKind::Get);
            ADD_FAILURE() << dispid;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), 394) << dispid;
        }
    }
    for (int dispid : {dispidCoorMonitor, dispidConnectMonitor}) {
        try {
            com::invoke(o, dispid, com::CallKind::Let, std::array{vb::Variant(vb::Bool(true))});
            ADD_FAILURE() << dispid;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), 383) << dispid;
        }
    }
    // The setters refuse before they store the flag, so the attempts above cannot have started a
    // thread.
    EXPECT_FALSE(r().monitorRunning());
    window.Unload();
    window.setDesignMode(false);
}

} // namespace
