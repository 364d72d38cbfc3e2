// The calibration module on the simulated boards with the real instrument,
// position control and buttons: two readings taken at the short and the long
// base, the velocity and offset they give and their check, what Close stores
// under the common key, the hot keys, inch units and the board's start.
#include "calibration.h"
#include "frmcalib.h"

#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include "fakes.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <registry/key.h>
#include <registry/registry.h>
#include <system/setup.h>

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace calibration {
namespace {

// Gives each test a fresh simulated bus, a cleared settings key and a host that counts end
// notifications. A test calls start() before it uses window(), which gives null until then; air()
// and reading() drive a calibration, and close() ends it.
class CalibrationWindow : public ::testing::Test {
protected:
    // Runs once for the suite, since the constructor already creates the probe and the hot keys by
    // their registered identities and needs the libraries in place.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_EQ(testsupport::registerLibraries(testsupport::libraryFolder(),
                                                 {"Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35",
                                                  "Brantle06", "Hollin", "Chimet", "Corvex2006"}),
                  "");
    }
    CalibrationWindow()
    {
        // Values stored by an earlier test would otherwise replace the defaults that the tests
        // expect, such as 330 m/s.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006");
        bus->startMemoryLog();
        probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
        hotKeys = com::createInstance<chimet::_HotKeySource>(chimet::CLSID_HotKeySource);
    }
    ~CalibrationWindow() override
    {
        // A test that stopped early can leave its window open, so it is unloaded while the
        // Inspector and the bus still exist.
        if (frmCalib* w = window(); w && w->isLoaded())
            w->Unload();
        inspector.reset();
        // No event loop runs here, and Qt holds back deferred deletions without one, so they are
        // delivered by hand before the members go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the window on a new Inspector. A null metric leaves the Metric value absent; otherwise
    // it is written before Start, so that Start finds it. The notifier and the hot keys are handed
    // over before Start too. A failed assertion here leaves only this helper, not the calling
    // test.
    void start(const char* metric = nullptr)
    {
        if (metric)
            reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006")
                .writeString(u"Metric", QString::fromLatin1(metric));
        inspector = com::make<Inspector>();
        inspector->setExNotifier(com::objectHandle(&host));
        inspector->setHKMan(hotKeys);
        inspector->Start();
        ASSERT_NE(window(), nullptr);
    }
    // Searches the open forms and skips one that is already unloaded, so this gives null after a
    // close and the new window after a second start.
    static frmCalib* window()
    {
        for (forms::Form* f : forms::Forms())
            if (auto* w = qobject_cast<frmCalib*>(f); w && w->isLoaded())
                return w;
        return nullptr;
    }
    // The air the probe's sound travels through, so that the bases give these counts.
    void air(int shortCount, int longCount)
    {
        // Both bases must fit distance = v * count + zero, and they lie 60 mm apart. Counts 1000
        // and 2750 give v = 60 / 1750 = 0.0342857 and a zero of 60 - 34.286 = 25.714. The counts
        // must differ, or the division is by zero.
        const float v = 60.0f / float(longCount - shortCount);
        probe->setTrueVelocity(v);
        probe->setTrueZero(60 - v * float(shortCount));
    }
    void at(float mm)
    {
        probe->setDistance(mm);
        // The test clock and the event queue both move on here, so that the window has taken up
        // the distance before the caller presses a button or reads a text.
        forms::test::advance(120);
        QCoreApplication::processEvents();
    }
    void reading(float shortMm, float longMm)
    {
        at(shortMm);
        window()->Command2_Click();
        at(longMm);
        window()->Command3_Click();
    }
    std::optional<QString> stored(const char16_t* name)
    {
        return reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006").readString(name);
    }
    void close()
    {
        window()->Command1_Click();
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order: the Inspector goes before the host it notifies, the
    // probe and hot keys before the bus, and the harness last.
    forms::test::Harness harness;
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    com::Ref<corvex2006::_Probe> probe;
    com::Ref<chimet::_HotKeySource> hotKeys;
    tmpl::test::FakeNotifier host;
    com::Ref<Inspector> inspector;
};

TEST_F(CalibrationWindow, AHostProbingTheModuleIdentityFindsNoSuchMembers)
{
    inspector = com::make<Inspector>();
    QObject* q = com::qobjectOf(inspector.get());
    for (const char16_t* member : {u"AppID", u"Title", u"Description", u"SaveDir", u"Icon", u"NoSuchThing"}) {
        SCOPED_TRACE(QString::fromUtf16(member).toStdString());
        try {
            const vb::Variant v = com::invoke(q, member, com::CallKind::Get);
            ADD_FAILURE() << "answered " << v.toString().toStdString();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::errNoSuchMember);
        }
    }
    // A member that exists answers through the same call, so the errors above come from the names
    // and not from the dispatch itself.
    EXPECT_EQ(com::invoke(q, u"InchFactorString", com::CallKind::Get).toString(), QStringLiteral("mm"));
}

TEST_F(CalibrationWindow, AValidCalibrationIsShownSetOnTheControlAndStoredAtClose)
{
    start();
    EXPECT_EQ(window()->velocityText(), QStringLiteral("330  m/s")) << "0.033 without a common key";
    EXPECT_EQ(window()->offsetText(), QStringLiteral("18 mm"));
    air(1000, 2750);
    reading(60, 120);
    EXPECT_TRUE(window()->valid());
    EXPECT_NEAR(window()->velocity(), 0.0342857, 1e-6);
    EXPECT_NEAR(window()->offset(), 25.714, 1e-3);
    // 0.0342857 stands for 342.857 m/s, a factor of 10000, and the display cuts the fraction off:
    // 342, not 343.
    EXPECT_EQ(window()->velocityText(), QStringLiteral("342  m/s"));
    EXPECT_EQ(window()->offsetText(), QStringLiteral("25.7 mm"));
    EXPECT_NEAR(window()->Corvex20061->AirVelocity(), 0.0342857, 1e-6);
    EXPECT_NEAR(window()->Corvex20061->ZeroOffset(), 25.714, 1e-3);
    EXPECT_FALSE(bool(window()->Command3->Enabled()));
    EXPECT_TRUE(harness.boxes().shown().empty());
    close();
    EXPECT_EQ(host.ended, 1);
    ASSERT_TRUE(stored(u"AirBrnUS"));
    EXPECT_NEAR(stored(u"AirBrnUS")->toDouble(), 0.0342857, 1e-6);
    EXPECT_NEAR(stored(u"MicDia")->toDouble(), 25.714, 1e-3);
    // MicDia first, then AirBrnUS; each a string with its terminating NUL.
    const QStringList names = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006").valueNames();
    EXPECT_LT(names.indexOf(QStringLiteral("MicDia")), names.indexOf(QStringLiteral("AirBrnUS")));
    reg::DWORD type = 0;
    const auto data = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006").readBytes(u"MicDia", &type);
    ASSERT_TRUE(data);
    EXPECT_EQ(type, reg::REG_SZ);
    EXPECT_TRUE(data->endsWith('\0'));
}

// A host that lets go of the module with its window open (a script ending
// after Start): the window closes as Close does, through the Inspector while
// it still stands, and nothing is left to unload at the end.
TEST_F(CalibrationWindow, ReleasedWithTheWindowOpenTheWindowClosesFirst)
{
    start();
    air(1000, 2750);
    reading(60, 120);
    inspector.reset();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(host.ended, 1);
    ASSERT_TRUE(stored(u"AirBrnUS"));
    EXPECT_NEAR(stored(u"AirBrnUS")->toDouble(), 0.0342857, 1e-6);
    forms::UnloadForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The host lets go inside the end notification of a Close.
TEST_F(CalibrationWindow, ReleasedFromTheEndNotificationTheWindowFinishesItsUnload)
{
    start();
    // The fixture's reference is dropped while Command1_Click is still on the stack, so the window
    // has to finish its unload without the test holding the Inspector for it.
    host.onEnded = [this] { inspector.reset(); };
    close();
    EXPECT_EQ(host.ended, 1);
    EXPECT_EQ(inspector, nullptr);
    EXPECT_EQ(window(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(CalibrationWindow, RejectedReadingsShowTheBoxAndStoreNothing)
{
    struct Case {
        const char* what;
        int shortCount, longCount;
        float longMm;
    };
    size_t boxes = 0;
    // The first case gives 60 / (2500 - 1000) = 0.04, which is 400 m/s. In the second both
    // readings are taken at 60 mm, so the counts are equal and their difference yields no
    // velocity.
    for (const Case& c : {Case{"400 m/s", 1000, 2500, 120}, Case{"the same reading twice", 1000, 2750, 60}}) {
        SCOPED_TRACE(c.what);
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006");
        start();
        air(c.shortCount, c.longCount);
        // The answer is queued first because the box comes up inside reading(), during the click
        // for the long base.
        harness.boxes().answer(forms::vbOK);
        reading(60, c.longMm);
        // The harness keeps the boxes of both rounds, so the expected count grows by one each time
        // and back() is the newest.
        ASSERT_EQ(harness.boxes().shown().size(), ++boxes);
        const forms::MessageBoxRequest& box = harness.boxes().shown().back();
        EXPECT_EQ(box.prompt, QStringLiteral("Non Correct Data!!! Try Again!!!"));
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_TRUE(box.systemModal());
        EXPECT_FALSE(window()->valid());
        EXPECT_EQ(window()->velocityText(), QStringLiteral("330  m/s")) << "the displays keep the values they had";
        EXPECT_FLOAT_EQ(window()->Corvex20061->AirVelocity(), 0.033f);
        close();
        EXPECT_FALSE(stored(u"AirBrnUS")) << "nothing stored";
        inspector.reset();
    }
}

// Hot key 1 acts as the short reading, 2 as the long one and 3 as Repeat. The presses go through
// the same source that start() handed to the Inspector.
TEST_F(CalibrationWindow, RepeatAndTheHotKeys)
{
    start();
    air(1000, 2750);
    at(60);
    hotKeys->Press(2); // before a short reading: nothing
    EXPECT_TRUE(bool(window()->Command2->Enabled()));
    EXPECT_FALSE(window()->Picture2->Visible());
    hotKeys->Press(1);
    EXPECT_TRUE(window()->Picture2->Visible()) << "the long base shown";
    EXPECT_FALSE(window()->Picture1->Visible());
    at(120);
    hotKeys->Press(2);
    EXPECT_TRUE(window()->valid());
    hotKeys->Press(3); // Repeat after a valid result
    EXPECT_FALSE(window()->valid());
    EXPECT_TRUE(bool(window()->Command2->Enabled()));
    EXPECT_TRUE(window()->Picture1->Visible());
    close();
    EXPECT_FALSE(stored(u"AirBrnUS")) << "Repeat dropped the result";
    EXPECT_EQ(host.ended, 1);
}

TEST_F(CalibrationWindow, AClosedWindowHearsNoMoreHotKeys)
{
    // Closed with Short on offer, its Inspector still held (as a script holds it).
    start();
    air(1000, 2750);
    frmCalib* old = window();
    close();
    // The button has to be enabled at this point, or its state after the press below would prove
    // nothing.
    ASSERT_TRUE(bool(old->Command2->Enabled()));
    hotKeys->Press(1);
    EXPECT_TRUE(bool(old->Command2->Enabled())) << "the closed window took no reading";
    // Started again on the same hot keys: the new window hears them.
    start();
    hotKeys->Press(1);
    EXPECT_TRUE(window()->Picture2->Visible()) << "the new window took the short reading";
    close();
    EXPECT_EQ(host.ended, 2);
}

TEST_F(CalibrationWindow, InchUnitsAndTheCurrentResult)
{
    start("IN");
    EXPECT_EQ(stored(u"Metric"), std::optional<QString>(QStringLiteral("in"))) << "written back lower-cased";
    EXPECT_EQ(window()->shortBaseText(), QStringLiteral("2.5 in"));
    EXPECT_EQ(window()->longBaseText(), QStringLiteral("5 in"));
    air(1000, 2750);
    reading(60, 120);
    // 342.857 m/s is 0.342857 m per ms; divided by 0.0254 that is 13.498, shown as 13.5. The
    // offset is 25.714 / 25.4 = 1.0124, shown with three decimals.
    EXPECT_EQ(window()->velocityText(), QStringLiteral("13.5  in/ms"));
    EXPECT_EQ(window()->offsetText(), QStringLiteral("1.012 in"));
    at(120);
    EXPECT_EQ(window()->resultText(), QStringLiteral("4.72 in")) << "120 mm in inches, 2 decimals";
}

TEST_F(CalibrationWindow, StartSetsTheBoardUpAndTheCoordinateInput)
{
    // Making the probe and the hot keys may already have reached the bus, so only accesses after
    // this mark count as those of Start.
    const size_t mark = bus->accesses().size();
    start();
    std::vector<std::pair<int, int>> writes;
    const std::vector<ports::Access> log = bus->accesses();
    for (size_t i = mark; i < log.size(); ++i) {
        const ports::Access& a = log[i];
        if (a.direction == ports::Direction::Out && (a.port == 0x238 || a.port == 0x234))
            writes.emplace_back(a.port, a.value);
    }
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0], std::make_pair(0x238, 6));
    EXPECT_EQ(writes[1], std::make_pair(0x234, 0));
    EXPECT_GT(writes.size(), 2u) << "the coordinate input switched on";
}

} // namespace
} // namespace calibration

