/*
 * Drives the Korin34 driver through its public members and checks what arrives at its three
 * boards, at a recording A-scan control, in the registry and in the port log. A fixture builds a
 * fresh driver for each test over a scripted port bus, an emptied settings tree and factories that
 * hand out fake windows, so no test depends on another's state. Two store methods come first: they
 * carry the freeze state, display and gain through the registry, so that the save and load tests
 * can see what the driver had set at that moment. Derived fixtures add a notification recorder or
 * a DGS table folder. Many tests plant a marker value first, to prove that a call left it alone.
 */
#include "context.h"
#include "driverfakes.h"
#include "fakes.h"
#include "korin34.h"
#include "korin34dig.h"
#include "korin34pul.h"
#include "korin34rec.h"
#include "prmodule.h"
#include "prnotify.h"

#include <com/dispatch.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/folders.h>
#include <system/paths.h>

#include <QDir>
#include <QWidget>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace dravik36 {

namespace test {

// The gain is read through the digitizer, whose gain property is the receiver's own. TestGain is
// not read back on loading; it is there so that a test can see which gain was in force at the
// moment of saving.
void FakeStore::SaveToRegistry(reg::HKEY key)
{
    // The digitizer's own freeze is asked first, so it wins over the peak flag: 1 is a normal
    // freeze, 2 a peak freeze alone, 0 live. LoadFromRegistry relies on the same three numbers.
    const int state = dig.IsFreezed() ? 1 : context().PeakFrozen ? 2 : 0;
    WriteRegString(key, QStringLiteral("TestFreeze"), QString::number(state));
    WriteRegString(key, QStringLiteral("TestDisplay"), QString::number(dig.Display()->Value()));
    WriteRegString(key, QStringLiteral("TestGain"), QString::number(dig.GainProperty()->Value()));
}

// The display comes back on every load, a freeze only when withPicture is set. That is why the
// early return stands between the two parts.
void FakeStore::LoadFromRegistry(reg::HKEY key, vb::Bool withPicture)
{
    const QString display = ReadRegString(key, QStringLiteral("TestDisplay"));
    // Empty text counts as nothing stored and leaves the display as it is; converting it would set
    // the display to 0.
    if (!display.isEmpty())
        dig.Display()->setValue(display.toFloat());
    if (!withPicture)
        return;
    // Text that is not a number converts to 0, which matches neither branch, so the state stays
    // live. State 1 goes through Freeze(), while state 2 merely sets the shared flag.
    const int state = ReadRegString(key, QStringLiteral("TestFreeze")).toInt();
    if (state == 1)
        dig.Freeze();
    else if (state == 2)
        context().PeakFrozen = true;
}

} // namespace test

namespace {

using ::testing::ElementsAre;
using test::FakeAScanWindow;
using test::FakeLargePanel;
using test::RecordingAScan;

// This is the key name handed to Initialize, and kKeyPath below is where the tests expect the
// driver to put it. The second ends with the first, so change them together.
const QString kKey = QStringLiteral("Quolan\\Korin3-5");
const QString kKeyPath = QStringLiteral("Software\\Sorvik2006\\Quolan\\Korin3-5");

// Any failure to open the key for reading counts as absent, not just a missing key. The handle is
// closed again before returning, so the check leaves nothing open.
bool keyExists(const QString& path)
{
    reg::HKEY k = reg::HKEY_NULL;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, path, 0, reg::KEY_READ, &k) != reg::ERROR_SUCCESS)
        return false;
    reg::RegCloseKey(k);
    return true;
}

// Tests reach the boards through dig(), rec() and pul(), which dereference what the driver returns
// and so need it to be initialized. The recording A-scan control exists from the start but is not
// connected until a test calls attach(), because several tests check the behaviour without one.
class DriverTest : public ::testing::Test {
protected:
    // The order matters. The port bus is in place before anything else, the settings tree is
    // deleted before ReadUnitSystem so that no stored unit is picked up, and the window factories
    // are installed before the driver is made and initialized.
    DriverTest() : bus(std::make_unique<ports::ScriptedBackend>())
    {
        resetContext();
        reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006"));
        ReadUnitSystem();
        Windows w;
        // The raw pointer is taken before ownership passes to the caller, so a test can look into
        // the window the driver created. It dangles once the driver has destroyed that window, and
        // it stays null until a window is requested.
        w.makeLargePanel = [this] {
            auto p = std::make_unique<FakeLargePanel>();
            panel = p.get();
            return p;
        };
        w.makeAScanWindow = [this] {
            auto p = std::make_unique<FakeAScanWindow>();
            small = p.get();
            return p;
        };
        // The digitizer's helpers are replaced as well. Tests that cast DGS() to FakeDGS or read
        // the TestGain value depend on these factories.
        w.makeDGSSetup = [] { return std::make_unique<test::FakeDGSSetup>(); };
        w.makeDigitizerDGS = [](Korin34Dig& d) { return std::make_unique<test::FakeDGS>(d); };
        w.makeDigitizerStore = [](Korin34Dig& d) { return std::make_unique<test::FakeStore>(d); };
        scopedWindows = std::make_unique<ScopedWindows>(std::move(w));
        driver = com::make<Korin34>();
        driver->Initialize(vb::Variant(kKey), vb::Variant(int16_t(800)), vb::Variant(int16_t(576)));
    }
    // The driver goes first, while the factories and the context it works with still exist. The
    // bus and the harness are members and are destroyed after this body, so ports touched during
    // the driver's release still reach the scripted backend.
    ~DriverTest() override
    {
        driver.reset();
        scopedWindows.reset();
        resetContext();
    }

    Korin34Dig& dig() { return *driver->digital(); }
    Korin34Rec& rec() { return *driver->receiver(); }
    Korin34Pul& pul() { return *driver->pulser(); }
    void attach() { driver->setAScan(com::Ref<com::IUnknown>(ascan.get())); }
    void attachButton(forms::CommandButton* b) { driver->setFreezeButton(com::objectHandle(b)); }

    // Members are destroyed in reverse order of declaration, so the harness and the bus outlive
    // the driver and the control. Keep them at the top.
    forms::test::Harness harness;
    ports::ScopedBus bus;
    std::unique_ptr<ScopedWindows> scopedWindows;
    com::Ref<Korin34> driver;
    com::Ref<RecordingAScan> ascan = com::make<RecordingAScan>();
    // Neither pointer owns its window. They are filled by the factories in the constructor.
    FakeLargePanel* panel = nullptr;
    FakeAScanWindow* small = nullptr;
};

// ---------------------------------------------------------------------------
// Construction and routing

TEST_F(DriverTest, InitializeWithoutArgumentsKeepsTheBuiltInKeyAndPorts)
{
    // This is a second driver beside the fixture's, because the fixture has already passed a key
    // and ports to its own.
    auto d = com::make<Korin34>();
    d->Initialize(vb::Variant::missing(), vb::Variant::missing(), vb::Variant::missing());
    EXPECT_EQ(d->RegKeyName(), QStringLiteral("Korin34"));
    EXPECT_EQ(d->dravikBase(), 800);
    EXPECT_EQ(d->adcBase(), 576);
    EXPECT_EQ(d->pulser()->BaseAddress(), 800);
    EXPECT_EQ(d->digital()->BaseAddress(), 576);
    EXPECT_EQ(d->ExtAppID(), 99);
    // The pointers are compared, not the values: digitizer and receiver share one gain object, so
    // a change through either is seen by both.
    EXPECT_EQ(d->digital()->GainProperty(), d->receiver()->Gain());
}

TEST_F(DriverTest, ParameterGettersReachTheirBoards)
{
    // Each row pairs a driver getter with the board property it must return. The getters are
    // stored as functions so that one loop can call them all and name the failing one.
    struct Case {
        const char* name;
        std::function<Dravik::Param()> get;
        PRProperty* expected;
    };
    Korin34Dig& d = dig();
    // A few names differ between driver and board, such as MatAtten and MaterialAtten or Frequency
    // and Freq. PulserMode belongs to the receiver, not to the pulser.
    const Case cases[] = {
        {"DacCurve", [&] { return driver->DacCurve(); }, d.DacCurve()},
        {"DacPoints", [&] { return driver->DacPoints(); }, d.DacPoints()},
        {"DacMode", [&] { return driver->DacMode(); }, d.DacMode()},
        {"Angle", [&] { return driver->Angle(); }, d.Angle()},
        {"MeasMode", [&] { return driver->MeasMode(); }, d.MeasMode()},
        {"MeasValue", [&] { return driver->MeasValue(); }, d.MeasValue()},
        {"AlarmSwitch", [&] { return driver->AlarmSwitch(); }, d.AlarmSwitch()},
        {"AlarmLogic", [&] { return driver->AlarmLogic(); }, d.AlarmLogic()},
        {"SetupGate", [&] { return driver->SetupGate(); }, d.SetupGate()},
        {"AStart", [&] { return driver->AStart(); }, d.AStart()},
        {"AThreshold", [&] { return driver->AThreshold(); }, d.AThreshold()},
        {"AWidth", [&] { return driver->AWidth(); }, d.AWidth()},
        {"ASwitch", [&] { return driver->ASwitch(); }, d.ASwitch()},
        {"BStart", [&] { return driver->BStart(); }, d.BStart()},
        {"BSwitch", [&] { return driver->BSwitch(); }, d.BSwitch()},
        {"BThreshold", [&] { return driver->BThreshold(); }, d.BThreshold()},
        {"BWidth", [&] { return driver->BWidth(); }, d.BWidth()},
        {"ProbeDelay", [&] { return driver->ProbeDelay(); }, d.ProbeDelay()},
        {"HighFFT", [&] { return driver->HighFFT(); }, d.HighFFT()},
        {"LowFFT", [&] { return driver->LowFFT(); }, d.LowFFT()},
        {"Reject", [&] { return driver->Reject(); }, d.Reject()},
        {"Display", [&] { return driver->Display(); }, d.Display()},
        {"DisplayDelay", [&] { return driver->DisplayDelay(); }, d.DisplayDelay()},
        {"TransferLoss", [&] { return driver->TransferLoss(); }, d.TransferLoss()},
        {"MatAtten", [&] { return driver->MatAtten(); }, d.MaterialAtten()},
        {"RefAtten", [&] { return driver->RefAtten(); }, d.ReferenseAtten()},
        {"Range", [&] { return driver->Range(); }, d.Range()},
        {"USVelocity", [&] { return driver->USVelocity(); }, d.USVelocity()},
        {"Gain", [&] { return driver->Gain(); }, rec().Gain()},
        {"HPF", [&] { return driver->HPF(); }, rec().HPF()},
        {"BPF", [&] { return driver->BPF(); }, rec().BPF()},
        {"LPF", [&] { return driver->LPF(); }, rec().LPF()},
        {"PulserMode", [&] { return driver->PulserMode(); }, rec().PulserMode()},
        {"Frequency", [&] { return driver->Frequency(); }, rec().Freq()},
        {"PRF", [&] { return driver->PRF(); }, pul().PRF()},
        {"Damping", [&] { return driver->Damping(); }, pul().Damping()},
        {"PulseWidth", [&] { return driver->PulseWidth(); }, pul().PulseWidth()},
        {"Tuning", [&] { return driver->Tuning(); }, pul().Tuning()},
    };
    for (const Case& c : cases) {
        // Without this stop, a board property that is null would equal an empty getter result and
        // the comparison below would pass.
        ASSERT_NE(c.expected, nullptr) << c.name;
        EXPECT_EQ(c.get().get(), static_cast<_PRProperty*>(c.expected)) << c.name;
    }
    // PulseEnergy has no property behind it on any board, so the getter answers with an empty
    // reference.
    EXPECT_FALSE(driver->PulseEnergy());
}

TEST_F(DriverTest, DigitizerValuesAndOperationsGoToTheDigitizer)
{
    driver->setCurvedObject(vb::True);
    driver->setDiameter(120);
    driver->setFiniteThickness(vb::True);
    driver->setThickness(8);
    EXPECT_TRUE(dig().m_curvedObject);
    EXPECT_EQ(dig().m_diameter, 120);
    EXPECT_TRUE(driver->FiniteThickness());
    EXPECT_EQ(driver->Thickness(), 8);

    // The first argument picks the gate, 0 for A and 1 for B, followed by start and width.
    // Different numbers for the two gates would reveal a mix-up.
    driver->SetGate(0, 10, 20);
    driver->SetGate(1, 30, 15);
    EXPECT_EQ(dig().AStart()->Value(), 10);
    EXPECT_EQ(dig().AWidth()->Value(), 20);
    EXPECT_EQ(dig().BStart()->Value(), 30);
    EXPECT_EQ(dig().BWidth()->Value(), 15);

    // The switch and the logic of a gate are merged into one answer: with gate B switched on and
    // its logic at 1, GateLogic gives 2.
    dig().m_alarmSwitchPerGate[1] = 1;
    dig().m_alarmLogicPerGate[1] = 1;
    EXPECT_EQ(driver->GateLogic(1), 2);

    driver->setAScanTOFDMode(vb::True);
    EXPECT_TRUE(dig().AScanTOFDMode());
    float gain = 4.5f;
    driver->setDGSAddGain(gain);
    EXPECT_EQ(dig().DGSAddGain(), 4.5f);
    driver->setDGSMode(vb::True);
    EXPECT_TRUE(driver->DGSMode());
    // Setting the mode on the driver also sets the library-wide flag, which other members consult,
    // for example setEnabled.
    EXPECT_TRUE(context().DGSCurveActive);

    attach();
    EXPECT_EQ(dig().AScan().get(), static_cast<_DPirel35*>(ascan.get()));
    EXPECT_EQ(driver->RangeMCS(), 400);
}

TEST_F(DriverTest, AScanMembersAnswerNeutrallyWithoutAControl)
{
    // The 77 and the 5 are markers: without a control the calls must return their neutral answer
    // and leave the caller's array and variable as they were.
    vb::Array<int16_t> values(0, 399);
    values(0) = 77;
    float r = 5;
    EXPECT_EQ(driver->GetValues(values), 0);
    EXPECT_EQ(driver->GetAverageValues(values), 0);
    EXPECT_EQ(values(0), 77);
    EXPECT_EQ(driver->GetMeasurement(2, r), -1);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(driver->Averaging(), 0);
    // Nothing can be checked after this call or after UpdateCTParams below; the point is that they
    // return without throwing.
    driver->setAveraging(4);
    EXPECT_EQ(driver->RangeMCS(), 0);
    EXPECT_EQ(driver->TOFDDirection(), 0);
    EXPECT_FALSE(driver->TOFDDOn());
    EXPECT_EQ(driver->TOFDLineDC(), 0);
    driver->UpdateCTParams();
    vb::Array<float> peaks(0, 15);
    EXPECT_EQ(driver->FindAllPeaks(0, 0, 0, peaks), 0);
}

TEST_F(DriverTest, AScanMembersReachTheAttachedControl)
{
    attach();
    ascan->trace = {1, 2, 3};
    // Attaching already makes calls on the control, so the log is emptied here and the check below
    // sees just the calls of this test.
    ascan->takeCalls();
    vb::Array<int16_t> values(0, 399);
    EXPECT_EQ(driver->GetValues(values), 3);
    EXPECT_EQ(values(2), 3);
    driver->setAveraging(8);
    EXPECT_EQ(driver->Averaging(), 8);
    // The first call runs with neither curvature nor finite thickness set and sends -1 for both.
    // After a diameter of 200 is given, the second sends 200 and still -1 for the thickness.
    driver->UpdateCTParams();
    dig().m_curvedObject = vb::True;
    dig().m_diameter = 200;
    driver->UpdateCTParams();
    EXPECT_THAT(ascan->takeCalls({QStringLiteral("GetAScanPoints"), QStringLiteral("Averaging"),
                                  QStringLiteral("SetCurvature")}),
                ElementsAre("GetAScanPoints(400)", "Averaging=8", "SetCurvature(-1, -1)", "SetCurvature(200, -1)"));

    // Zero calibration only while the small or medium window is shown.
    driver->CalibrateZero();
    EXPECT_TRUE(ascan->takeCalls({QStringLiteral("CalibrateZero")}).isEmpty());

    // The TOFD members need members the control lacks: the call fails.
    EXPECT_THROW(driver->TOFDDirection(), com::Error);
}

TEST_F(DriverTest, FindAllAndFindAllPointsAnswerTrueAndFillNothing)
{
    // Both calls answer -1, the Basic value for True, although they write nothing. The 9 in each
    // array proves that.
    vb::Array<float> m(0, 3);
    m(1) = 9;
    vb::Array<int16_t> p(0, 3);
    p(1) = 9;
    EXPECT_EQ(driver->FindAll(m), -1);
    EXPECT_EQ(driver->FindAllPoints(p), -1);
    EXPECT_EQ(m(1), 9);
    EXPECT_EQ(p(1), 9);
}

TEST_F(DriverTest, GetMeasurementRoundsByMeasurementAndUnit)
{
    // Rounding depends on the measurement code, the unit factor and, for some codes, the range, so
    // each row fixes all three.
    attach();
    struct Case {
        int16_t type;
        float unitFactor;
        float range;
        float value;
        float expected;
    };
    // Exact halves go to the even neighbour: 12.125 becomes 12.12, 3.25 becomes 3.2 and 7.25
    // becomes 7.2. The 7.35 row is no such half, because as a float it lies slightly below 7.35
    // and so gives 7.3.
    const Case cases[] = {
        {2, 25.4f, 10, 1.23456f, 1.235f},  // inches: three decimals
        {2, 1, 10, 12.125f, 12.12f},       // below 20 mm: two, the half to the even neighbour
        {2, 1, 50, 12.125f, 12.1f},        // else one
        {16, 1, 50, 3.25f, 3.2f},
        {1, 25.4f, 10, 7.125f, 7.12f},     // times: two whatever the unit
        {13, 1, 50, 7.126f, 7.13f},
        {5, 25.4f, 10, 7.25f, 7.2f},       // dB and screen height: one
        {19, 1, 50, 7.35f, 7.3f},
        {0, 1, 50, 1.23456f, 1.23456f},    // other codes: as the control gives it
        {20, 1, 50, 1.23456f, 1.23456f},
    };
    for (const Case& c : cases) {
        context().UnitFactor = c.unitFactor;
        dig().Range()->setValue(c.range);
        // The property could refuse or limit the value, and the row would then test a different
        // rounding rule than it names.
        ASSERT_EQ(dig().Range()->Value(), c.range);
        ascan->measurement = c.value;
        float r = -99;
        EXPECT_EQ(driver->GetMeasurement(c.type, r), 0) << c.type;
        EXPECT_FLOAT_EQ(r, c.expected) << c.type << " " << c.unitFactor << " " << c.range;
    }

    // A nonzero code from the control is passed on unchanged and the result variable is not
    // written, so the -99 survives.
    ascan->measurementError = 4;
    float r = -99;
    EXPECT_EQ(driver->GetMeasurement(25, r), 4);
    EXPECT_EQ(r, -99);
}

TEST_F(DriverTest, AppInfoCaptionAndLanguageValues)
{
    driver->SetAppInfo(12, QStringLiteral("Quolan"));
    EXPECT_EQ(driver->ExtAppID(), 12);
    EXPECT_EQ(driver->ResFolder(), QStringLiteral("Quolan"));
    EXPECT_TRUE(driver->Multilanguage());
    // The setter has no effect: the property still reads True afterwards.
    driver->setMultilanguage(vb::False);
    EXPECT_TRUE(driver->Multilanguage());
    EXPECT_EQ(driver->MetricSystem(), QStringLiteral("mm"));
    EXPECT_EQ(driver->GetLangString(107), QStringLiteral("A-Scan"));
    // Without the panel the caption is empty and cannot be set.
    driver->setCaption(QStringLiteral("x"));
    EXPECT_EQ(driver->Caption(), QString());
}

TEST_F(DriverTest, PrintTextsOfThePortCodes)
{
    // The tables are indexed directly by port code and have gaps. A code without a setting, such
    // as 109 for the pulse width or 1 for the damping, gives empty text and not a neighbour's.
    EXPECT_EQ(Korin34::PulseWidthTexts()[0], QStringLiteral("600 nS"));
    EXPECT_EQ(Korin34::PulseWidthTexts()[107], QStringLiteral("65 nS"));
    EXPECT_EQ(Korin34::PulseWidthTexts()[114], QStringLiteral("Spike (90 µJ)"));
    EXPECT_EQ(Korin34::PulseWidthTexts()[109], QString());
    EXPECT_EQ(Korin34::DampingTexts()[7], QStringLiteral("13 W"));
    EXPECT_EQ(Korin34::DampingTexts()[56], QStringLiteral("115 W"));
    EXPECT_EQ(Korin34::DampingTexts()[1], QString());
    EXPECT_EQ(Korin34::TuningTexts()[0], QStringLiteral("OFF"));
    EXPECT_EQ(Korin34::TuningTexts()[31], QStringLiteral("2 µH"));
    EXPECT_EQ(Korin34::TuningTexts()[5], QString());
}

// ---------------------------------------------------------------------------
// The parameter array

TEST_F(DriverTest, ParameterArrayElementByElement)
{
    // The two gates get different logic but the same switch, so swapped gate elements would show
    // up below.
    dig().m_alarmSwitchPerGate = {1, 1};
    dig().m_alarmLogicPerGate = {0, 1};
    vb::Array<float> a(0, 50);
    // Filling with -7 first separates an element the driver set to 0 from one it did not touch.
    for (int i = 0; i <= 50; ++i)
        a(i) = -7;
    driver->GetPRParArray(a);

    // Elements that are plain copies of a property's value. The curve number appears twice, at 42
    // and at 45. Together with the single checks and the untouched list below, all 51 elements are
    // covered.
    const std::pair<int, PRProperty*> fromParameters[] = {
        {0, rec().Gain()}, {2, rec().PulserMode()}, {3, dig().USVelocity()}, {4, pul().Damping()},
        {5, pul().PulseWidth()}, {6, pul().PRF()}, {7, rec().BPF()}, {8, dig().Display()}, {9, dig().Reject()},
        {10, dig().DisplayDelay()}, {11, dig().Range()}, {12, dig().ASwitch()}, {13, dig().BSwitch()},
        {14, pul().Tuning()}, {15, rec().HPF()}, {16, rec().LPF()}, {19, dig().AThreshold()},
        {20, dig().BThreshold()}, {23, dig().AStart()}, {24, dig().AWidth()}, {25, dig().BStart()},
        {26, dig().BWidth()}, {31, dig().ProbeDelay()}, {33, dig().Angle()}, {37, dig().SetupGate()},
        {40, dig().DacMode()}, {41, dig().DacPoints()}, {42, dig().DacCurve()}, {43, dig().MeasValue()},
        {44, dig().MeasMode()}, {45, dig().DacCurve()},
    };
    for (const auto& [index, p] : fromParameters)
        EXPECT_EQ(a(index), p->Value()) << index;
    // Element 1 is the unit factor: 1 in millimetres, 25.4 in the inch test.
    EXPECT_EQ(a(1), 1.0f);
    EXPECT_EQ(a(17), 0.0f);
    EXPECT_EQ(a(35), 1.0f); // gate A: alarm on, logic positive
    EXPECT_EQ(a(36), 0.0f);
    EXPECT_EQ(a(38), 1.0f); // gate B: alarm on, logic negative
    EXPECT_EQ(a(39), 1.0f);
    EXPECT_EQ(a(46), 0.0f);
    for (int untouched : {18, 21, 22, 27, 28, 29, 30, 32, 34, 47, 48, 49, 50})
        EXPECT_EQ(a(untouched), -7) << untouched;

    // Alarm off: both elements 0 whatever the logic; frozen counts, a peak freeze does not.
    dig().m_alarmSwitchPerGate = {0, 0};
    // Gate B's logic is still 1 here, so the 0 expected in element 39 comes from the switch being
    // off. Element 46 goes to 1 with the freeze and back to 0 once it becomes a peak freeze.
    driver->Freeze();
    driver->GetPRParArray(a);
    EXPECT_EQ(a(38), 0.0f);
    EXPECT_EQ(a(39), 0.0f);
    EXPECT_EQ(a(46), 1.0f);
    driver->FreezePeak();
    driver->GetPRParArray(a);
    EXPECT_EQ(a(46), 0.0f);
}

TEST_F(DriverTest, ParameterArrayInInches)
{
    // The fixture's driver was set up in millimetres, so the unit is stored and read again and a
    // new driver is made after that. The order is needed because ReadUnitSystem takes the unit
    // from the registry.
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006"));
    reg::writeString(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006"), QStringLiteral("Metric"),
                     QStringLiteral("in"));
    ReadUnitSystem();
    auto d = com::make<Korin34>();
    d->Initialize(vb::Variant(kKey), vb::Variant::missing(), vb::Variant::missing());
    vb::Array<float> a(0, 50);
    d->GetPRParArray(a);
    EXPECT_EQ(a(1), 25.4f);
    // The range is copied as it stands, already in inches; the array applies no conversion of its
    // own.
    EXPECT_EQ(a(11), d->digital()->Range()->Value());
    EXPECT_LT(a(11), 20.0f); // the range in inches
}

// ---------------------------------------------------------------------------
// The registry

TEST_F(DriverTest, SettingsAreNotSavedUnderAnotherUnitSystem)
{
    // The registry now says inches while the library still runs in millimetres. Saving would store
    // millimetre values under the wrong unit, so nothing at all is written.
    reg::writeString(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006"), QStringLiteral("Metric"),
                     QStringLiteral("in"));
    driver->SaveToRegistry();
    EXPECT_FALSE(keyExists(kKeyPath));

    // Without Metric the unit in force is written first.
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006"));
    driver->SaveToRegistry();
    EXPECT_EQ(reg::readString(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006"),
                              QStringLiteral("Metric")),
              QStringLiteral("mm"));
    EXPECT_TRUE(keyExists(kKeyPath + QStringLiteral("\\Pulser")));
}

TEST_F(DriverTest, StoredFreezeComesBackOnlyWithAPictureBox)
{
    attach();
    forms::Form host;
    auto* picture = host.add<forms::PictureBox>(QStringLiteral("picAScan"));
    auto* button = host.add<forms::CommandButton>(QStringLiteral("CmdFreeze"));
    attachButton(button);
    // 34 lies inside the window of 6 around the frozen 30, so this change keeps the freeze and
    // leaves a frozen gain and a live gain that differ.
    rec().Gain()->setValue(30);
    driver->Freeze();
    rec().Gain()->setValue(34);
    driver->SaveToRegistry();
    // The store sees 30 although the gain was last set to 34: the driver has the frozen gain in
    // force while the digitizer saves. The live 34 is stored too, as the reload below shows.
    EXPECT_EQ(ReadRegString(reg::Key::open(reg::HKEY_LOCAL_MACHINE, kKeyPath).handle(), QStringLiteral("TestGain")),
              QStringLiteral("30"));
    // Ending the freeze first ensures that the frozen state found after loading comes from the
    // registry.
    driver->Unfreeze();

    driver->InitializeFromRegistry(vb::Variant(com::objectHandle(picture).get()));
    EXPECT_TRUE(context().GainFrozen);
    EXPECT_EQ(context().FrozenGain, 30);
    EXPECT_EQ(rec().Gain()->Value(), 34);
    EXPECT_EQ(button->Caption(), QStringLiteral("&FrzPeak"));

    // A null object counts as no picture, so the stored freeze is skipped and the driver comes up
    // live. The gain is still restored.
    driver->InitializeFromRegistry(vb::Variant(nullptr));
    EXPECT_FALSE(context().GainFrozen);
    EXPECT_FALSE(dig().IsFreezed());
    EXPECT_EQ(rec().Gain()->Value(), 34);
}

TEST_F(DriverTest, StoredPeakFreezeFreesTheGain)
{
    attach();
    forms::Form host;
    auto* picture = host.add<forms::PictureBox>(QStringLiteral("picAScan"));
    auto* button = host.add<forms::CommandButton>(QStringLiteral("CmdFreeze"));
    attachButton(button);
    driver->Freeze();
    driver->FreezePeak();
    // At this point the digitizer is no longer frozen itself, so FakeStore writes state 2.
    driver->SaveToRegistry();
    driver->Unfreeze();
    driver->InitializeFromRegistry(vb::Variant(com::objectHandle(picture).get()));
    EXPECT_TRUE(context().PeakFrozen);
    EXPECT_FALSE(context().GainFrozen);
    // After loading, the caption has a small f, whereas a click on the button writes a capital
    // one. The two texts are not interchangeable.
    EXPECT_EQ(button->Caption(), QStringLiteral("Un&freeze"));
    // A peak freeze does not narrow the gain, so the full span from 0 to 120 applies, unlike the
    // window around a normally frozen gain.
    EXPECT_EQ(rec().Gain()->MinValue(), 0);
    EXPECT_EQ(rec().Gain()->MaxValue(), 120);
}

TEST_F(DriverTest, StoredSpectrumDisplayShowsThePanelWithTheMarks)
{
    attach();
    test::FakeMenu menu;
    test::FakeFFTPanel fft;
    driver->setMyMenu(com::objectHandle(&menu));
    driver->setMyFFTPanel(com::objectHandle(&fft));
    EXPECT_EQ(menu.multilinID, 0);
    // Display 4 is the spectrum. It is set and saved before the loop, so that each load below has
    // to bring up the panel by itself.
    dig().Display()->setValue(4);
    ASSERT_EQ(dig().Display()->Value(), 4);
    driver->SaveToRegistry();
    fft.calls.clear();

    struct Case {
        std::array<float, 3> freqs;
        const char* expected;
    };
    // A frequency of -1 stands for a mark that is not set. With the first two marks at 2 and 3.5
    // the panel gets code 2 and their distance, 3.5 - 2 = 1.5. With the first and third at 2 and 5
    // it gets code 3 and the first mark's 2.
    const Case cases[] = {
        {{-1, -1, -1}, "SetFFTResults(-1, -1, -1)"},
        {{-1, -1, 5}, "SetFFTResults(1, 5, -1)"},
        {{2, -1, 5}, "SetFFTResults(3, 2, -1)"},
        {{2, -1, -1}, "SetFFTResults(0, 2, -1)"},
        {{2, 3.5f, -1}, "SetFFTResults(2, 1.5, -1)"},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i)
            ascan->marks[size_t(i)].Freq = c.freqs[size_t(i)];
        // The previous round left the menu hidden. Showing it again makes the check below prove
        // that this load hid it.
        menu.visible = vb::True;
        driver->InitializeFromRegistry(vb::Variant::missing());
        EXPECT_EQ(menu.menuNo, 2);
        EXPECT_FALSE(menu.visible);
        EXPECT_TRUE(fft.visible);
        // Guards the access to the last two entries. The panel must be brought to the front before
        // it receives its results.
        ASSERT_GE(fft.calls.size(), 2);
        EXPECT_EQ(fft.calls[fft.calls.size() - 2], QStringLiteral("ZOrder(0)"));
        EXPECT_EQ(fft.calls.last(), QString::fromLatin1(c.expected));
        fft.calls.clear();
    }
}

// ---------------------------------------------------------------------------
// Freezing

TEST_F(DriverTest, FreezeButtonCyclePerDisplay)
{
    forms::Form host;
    auto* button = host.add<forms::CommandButton>(QStringLiteral("CmdFreeze"));
    attachButton(button);
    EXPECT_EQ(button->Caption(), QStringLiteral("&Freeze"));
    // Holding a reference lets the checks after each click read the current flags without fetching
    // the context again.
    const LibraryContext& c = context();

    struct Step {
        const char* caption;
        bool gainFrozen;
        bool peakFrozen;
    };
    // One entry per click: the caption shown afterwards names the next action, and the two flags
    // tell the state just reached. They are not set together in any step.
    auto cycle = [&](std::initializer_list<Step> steps) {
        for (const Step& s : steps) {
            driver->FrzButton_Click();
            EXPECT_EQ(button->Caption(), QString::fromUtf8(s.caption));
            EXPECT_EQ(c.GainFrozen, s.gainFrozen) << s.caption;
            EXPECT_EQ(c.PeakFrozen, s.peakFrozen) << s.caption;
        }
    };
    // Rectified display: live, frozen, peak-frozen, live.
    cycle({{"&FrzPeak", true, false}, {"Un&Freeze", false, true}, {"&Freeze", false, false}});
    // RF: live, frozen, live.
    attach();
    // The first cycle ended live, so this one starts live as well. On this display there is no
    // peak freeze, and the second click already ends the freeze.
    dig().Display()->setValue(3);
    ASSERT_EQ(dig().Display()->Value(), 3);
    cycle({{"Un&Freeze", true, false}, {"&Freeze", false, false}});
}

TEST_F(DriverTest, GainWindowAroundTheFrozenGain)
{
    // The window is the frozen gain plus and minus 6, cut to the range 0 to 120: 3 gives 0 to 9
    // instead of -3 to 9, 60 gives 54 to 66, and 118 gives 112 to 120 instead of 124.
    const std::array<float, 3> cases[] = {{3, 0, 9}, {60, 54, 66}, {118, 112, 120}};
    for (const auto& [gain, low, high] : cases) {
        rec().Gain()->setValue(gain);
        driver->Freeze();
        EXPECT_EQ(context().FrozenGain, gain);
        EXPECT_EQ(rec().Gain()->MinValue(), low) << gain;
        EXPECT_EQ(rec().Gain()->MaxValue(), high) << gain;
        // The freeze must end before the next round, or the narrowed limits would still apply when
        // the next gain is set.
        driver->Unfreeze();
        EXPECT_EQ(rec().Gain()->MinValue(), 0);
        EXPECT_EQ(rec().Gain()->MaxValue(), 120);
    }
}

TEST_F(DriverTest, GainChangeWhileFrozenFollowsOrEndsTheFreeze)
{
    attach();
    rec().Gain()->setValue(40);
    driver->Freeze();
    ascan->takeCalls();
    // The control is told the distance from the frozen gain, 42 - 40 = 2, not the gain itself.
    rec().Gain()->setValue(42);
    EXPECT_TRUE(context().GainFrozen);
    EXPECT_THAT(ascan->takeCalls({QStringLiteral("GainChange")}), ElementsAre("GainChange=2"));

    dig().Reject()->setValue(10);
    // Changing the reject has itself ended the freeze, so it is set again, now at 42. With a
    // reject other than 0 a gain change can't be followed, and the step to 43 ends the freeze.
    driver->Freeze();
    rec().Gain()->setValue(43);
    EXPECT_FALSE(context().GainFrozen);

    // Any pulser or digitizer change ends a freeze.
    driver->Freeze();
    emit pul().ChangeOccured();
    EXPECT_FALSE(context().GainFrozen);
}

// ---------------------------------------------------------------------------
// Menus, enabling and the spectrum display

TEST_F(DriverTest, MenuPagesReachTheBoardsThroughTheMenuControl)
{
    driver->setMenuNo(5);
    EXPECT_EQ(driver->MenuNo(), 5);
    // Page 9 is out of range and ignored; the driver stays on page 5.
    driver->setMenuNo(9);
    EXPECT_EQ(driver->MenuNo(), 5);

    test::FakeMenu menu;
    driver->setMyMenu(com::objectHandle(&menu));
    driver->setMenuNo(3);
    EXPECT_EQ(menu.menuNo, 3);
    EXPECT_EQ(driver->MenuNo(), 3);

    // Spectrum display: the let is ignored and a page picked on the menu puts page 8 on the boards.
    attach();
    dig().Display()->setValue(4);
    driver->setMenuNo(1);
    EXPECT_EQ(menu.menuNo, 3);
    // Setting the number and emitting the signal imitates a user's pick. The driver answers by
    // moving the menu to page 2 and disabling it, while the boards go to page 8.
    menu.menuNo = 5;
    emit menu.MenuChanged();
    EXPECT_EQ(menu.menuNo, 2);
    EXPECT_EQ(driver->MenuNo(), 8);
    EXPECT_FALSE(menu.enabled);
    EXPECT_FALSE(dig().Reject()->Enabled());
}

TEST_F(DriverTest, SpectrumSwitchMovesBetweenMenuAndPanel)
{
    attach();
    test::FakeMenu menu;
    test::FakeFFTPanel fft;
    driver->setMyMenu(com::objectHandle(&menu));
    driver->setMyFFTPanel(com::objectHandle(&fft));
    // The digitizer's signal is raised by hand, so the test covers the driver's reaction without
    // changing the display. Switching off returns to page 2, not to the page shown before.
    emit dig().FFTChange(vb::True);
    EXPECT_EQ(driver->MenuNo(), 8);
    EXPECT_EQ(dig().MenuNo(), 8);
    EXPECT_FALSE(menu.enabled);
    EXPECT_FALSE(menu.visible);
    EXPECT_TRUE(fft.visible);
    emit dig().FFTChange(vb::False);
    EXPECT_EQ(driver->MenuNo(), 2);
    EXPECT_TRUE(menu.enabled);
    EXPECT_TRUE(menu.visible);
    EXPECT_FALSE(fft.visible);
}

TEST_F(DriverTest, EnabledLeavesTheBoardsAloneWhileADGSCurveIsActive)
{
    driver->setEnabled(vb::False);
    EXPECT_FALSE(pul().Enabled());
    EXPECT_FALSE(rec().Enabled());
    EXPECT_FALSE(dig().Enabled());
    driver->setEnabled(vb::True);
    // With the curve active, the driver's own flag still changes, but pulser and receiver keep
    // theirs. The boards were enabled just before, so the checks below would notice a call that
    // got through.
    driver->setDGSMode(vb::True);
    driver->setEnabled(vb::False);
    EXPECT_FALSE(driver->Enabled());
    EXPECT_TRUE(pul().Enabled());
    EXPECT_TRUE(rec().Enabled());
}

TEST_F(DriverTest, DGSStateLocksAndFreesTheParameters)
{
    // State 4 locks the whole receiver but picks single parameters on the other boards: damping
    // and angle are locked, while pulse rate and reject stay usable.
    emit dig().ChangeDGSState(4);
    EXPECT_FALSE(rec().Enabled());
    EXPECT_FALSE(pul().Damping()->Enabled());
    EXPECT_TRUE(pul().PRF()->Enabled());
    EXPECT_FALSE(dig().Angle()->Enabled());
    EXPECT_TRUE(dig().Reject()->Enabled());
    emit dig().ChangeDGSState(0);
    EXPECT_TRUE(rec().Enabled());
    EXPECT_TRUE(dig().Angle()->Enabled());

    // ChangeDGS2DAC only from a DGS curve.
    auto* dgs = static_cast<test::FakeDGS*>(dig().DGS());
    driver->ChangeDGS2DAC();
    EXPECT_EQ(dgs->conversions, 0);
}

// ---------------------------------------------------------------------------
// Windows

TEST_F(DriverTest, LargeWindowSpecialButtonAndHiding)
{
    // Showing the window makes the factory fill the panel pointer and also starts the pulser
    // firing. With neither a caption nor a picture given, the special button is disabled.
    driver->ShowLargeWindow();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->attached, driver.get());
    EXPECT_TRUE(panel->Visible());
    EXPECT_FALSE(panel->cmdTbs->Enabled());
    EXPECT_EQ(panel->cmdTbs->Caption(), QString());
    EXPECT_TRUE(pul().Firing());

    // A second Show changes nothing.
    FakeLargePanel* first = panel;
    driver->ShowSmallWindow(0, 0, vb::Variant::missing());
    driver->ShowLargeWindow();
    EXPECT_EQ(panel, first);
    EXPECT_EQ(small, nullptr);

    driver->setCaption(QStringLiteral("Panel"));
    EXPECT_EQ(driver->Caption(), QStringLiteral("Panel"));
    driver->ShowHidePR(vb::False);
    EXPECT_FALSE(panel->Visible());

    // Hiding destroys the window, stops the pulser and saves the settings. The panel pointer is
    // stale from here until the next ShowLargeWindow fills it again.
    driver->HidePRWindow();
    EXPECT_EQ(driver->largePanel(), nullptr);
    EXPECT_FALSE(pul().Firing());
    EXPECT_TRUE(keyExists(kKeyPath + QStringLiteral("\\Receiver")));

    // With only a picture: enabled, empty caption.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    auto pic = com::makePicture(image);
    // The picture is given while no window exists, so the driver has to keep it and apply it when
    // the next panel is shown.
    driver->setSpecialPic(pic);
    driver->ShowLargeWindow();
    EXPECT_TRUE(panel->cmdTbs->Enabled());
    EXPECT_EQ(panel->cmdTbs->Caption(), QString());
    EXPECT_FALSE(panel->cmdTbs->Picture().isNull());
}

TEST_F(DriverTest, HideAfterTheSmallWindowSavesNothing)
{
    driver->ShowSmallWindow(100, 200, vb::Variant::missing());
    ASSERT_NE(small, nullptr);
    // The small window brings its own A-scan control, and showing it connects that control to the
    // digitizer.
    EXPECT_EQ(dig().AScan().get(), static_cast<_DPirel35*>(small->ascan.get()));
    EXPECT_FALSE(small->Enabled());
    // With the key deleted, anything found after hiding must have been written by HidePRWindow.
    // Unlike the large window, this one writes nothing.
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, kKeyPath);
    driver->HidePRWindow();
    EXPECT_EQ(driver->aScanWindow(), nullptr);
    EXPECT_FALSE(dig().AScan());
    EXPECT_FALSE(keyExists(kKeyPath));
    EXPECT_FALSE(pul().Firing());
}

TEST_F(DriverTest, AScanWindowPlacement)
{
    struct Case {
        bool small;
        vb::Variant position;
        double left, top, width, height;
    };
    // Without a position the small window is its control plus 90 by 375.
    const Case cases[] = {
        {true, vb::Variant::missing(), 5000, 4000, 3090, 2775},
        {true, vb::Variant(int16_t(0)), 5000, 4000, 3105, 2790},
        {true, vb::Variant(int16_t(1)), 1895, 4000, 3105, 2790},
        {true, vb::Variant(int16_t(2)), 1895, 1210, 3105, 2790},
        {true, vb::Variant(int16_t(3)), 5000, 1210, 3105, 2790},
        {true, vb::Variant(int16_t(4)), 5947.5, 4605, 3105, 2790},
        {true, vb::Variant(int16_t(5)), 100, 100, 5000, 5000},
        {false, vb::Variant::missing(), 5000, 4000, 6100, 3535},
        {false, vb::Variant(int16_t(1)), 1465, 4000, 6100, 3535},
        {false, vb::Variant(int16_t(2)), 1465, 465, 6100, 3535},
    };
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        if (c.small)
            driver->ShowSmallWindow(5000, 4000, c.position);
        else
            driver->ShowMediumWindow(5000, 4000, c.position);
        ASSERT_NE(small, nullptr);
        // Windows sit on whole pixels; a shown window's frame adds to its size.
        auto snap = [](double twips) { return std::lround(twips / 15) * 15.0; };
        // A pixel is 15 twips, so 5947.5 is 396.5 pixels and snaps to 397, or 5955. The frame is
        // measured in pixels and multiplied by 15, so that it can be taken off the reported size.
        const QWidget* w = small->window();
        const double frameWidth = (w->frameGeometry().width() - w->geometry().width()) * 15.0;
        const double frameHeight = (w->frameGeometry().height() - w->geometry().height()) * 15.0;
        const std::string label = "row " + std::to_string(row);
        EXPECT_EQ(small->Left(), snap(c.left)) << label;
        EXPECT_EQ(small->Top(), snap(c.top)) << label;
        EXPECT_EQ(small->Width() - frameWidth, snap(c.width)) << label;
        EXPECT_EQ(small->Height() - frameHeight, snap(c.height)) << label;
        driver->HidePRWindow();
        // Cleared by hand because the window is gone. Otherwise the check for null in the next
        // round would pass on the old pointer.
        small = nullptr;
    }
    // Near the corner the window stops at 0.
    driver->ShowSmallWindow(1000, 500, vb::Variant(int16_t(2)));
    // 1000 - 3105 and 500 - 2790 are both negative, which would put the window off the screen.
    EXPECT_EQ(small->Left(), 0);
    EXPECT_EQ(small->Top(), 0);
}

TEST_F(DriverTest, SmallWindowZoomPermissionAndCalibration)
{
    // The permission is given before the window exists and must be applied when it is shown.
    // CalibrateZero is in the filter to prove that showing the window does not trigger it.
    driver->setAllowSmallZoom(vb::True);
    driver->ShowSmallWindow(0, 0, vb::Variant::missing());
    EXPECT_TRUE(small->Enabled());
    EXPECT_THAT(small->ascan->takeCalls({QStringLiteral("AllowSmallZoom"), QStringLiteral("NoZoomGain"),
                                         QStringLiteral("SmallScreen"), QStringLiteral("CalibrateZero")}),
                ElementsAre("AllowSmallZoom()", "NoZoomGain()", "SmallScreen=-1"));
    driver->CalibrateZero();
    driver->setAllowSmallZoom(vb::False);
    EXPECT_FALSE(small->Enabled());
    EXPECT_THAT(small->ascan->takeCalls({QStringLiteral("CalibrateZero"), QStringLiteral("DisableSmallZoom")}),
                ElementsAre("CalibrateZero()", "DisableSmallZoom()"));
    // ShowHidePR hides the A-scan window when no panel is shown.
    driver->ShowHidePR(vb::False);
    EXPECT_FALSE(small->Visible());
}

// ---------------------------------------------------------------------------
// Notifications

class NotifyTest : public DriverTest {
protected:
    // Adds a notification object that records each code in order of arrival, so tests can check
    // both the codes and their sequence.
    NotifyTest()
    {
        notifier = com::make<PRNotify>();
        QObject::connect(notifier.get(), &PRNotify::Notification, [this](int16_t code) { codes.push_back(code); });
        driver->setNotifyObject(com::Ref<_PRNotify>(notifier.get()));
    }
    com::Ref<PRNotify> notifier;
    std::vector<int16_t> codes;
};

TEST_F(NotifyTest, PanelCloseAndSpecialButton)
{
    driver->ShowLargeWindow();
    // The panel's own button is registered as the special button. Its click reports 101, and
    // closing the panel then reports 100.
    driver->setSpecialButton(com::objectHandle(panel->cmdTbs));
    panel->cmdTbs->click();
    // Removing the key first proves that closing the panel by itself saves the settings, just as
    // HidePRWindow does.
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, kKeyPath);
    panel->requestClose();
    EXPECT_THAT(codes, ElementsAre(101, 100));
    EXPECT_EQ(driver->largePanel(), nullptr);
    EXPECT_FALSE(pul().Firing());
    EXPECT_TRUE(keyExists(kKeyPath + QStringLiteral("\\Pulser")));
    EXPECT_EQ(forms::Screen.MousePointer(), 0);
}

TEST_F(NotifyTest, AScanWindowEvents)
{
    driver->ShowMediumWindow(0, 0, vb::Variant::missing());
    small->deactivate();
    small->zoomIn();
    small->zoomOut();
    // Hiding the window from the program adds no code, so the list ends with the zoom out.
    driver->HidePRWindow();
    EXPECT_THAT(codes, ElementsAre(1000, 1001, 1002));
}

TEST_F(DriverTest, NoNotificationWithoutANotifyObject)
{
    driver->ShowLargeWindow();
    EXPECT_NO_THROW(panel->requestClose());
    EXPECT_EQ(driver->largePanel(), nullptr);
}

// ---------------------------------------------------------------------------
// The DGS button

class DGSButtonTest : public DriverTest {
protected:
    // The table file is left empty, since here it just has to exist. The large window is shown
    // because the tests look at the panel's enabled state and caption.
    DGSButtonTest()
    {
        // The DGS table beside the library (the test executable here).
        QDir().mkpath(dgsFolder);
        QFile f(dgsFolder + QStringLiteral("/dgstable.dat"));
        f.open(QIODevice::WriteOnly);
        attach();
        driver->ShowLargeWindow();
    }
    // Runs before the base destructor, so the folder is removed while the driver still exists.
    ~DGSButtonTest() override { QDir(dgsFolder).removeRecursively(); }
    // The folder is found from the address of a library symbol, which lies in the module that
    // contains the library. Both members are initialized before the constructor body uses them.
    const QString dgsFolder =
        sys::hostPath(sys::libraryFolder(reinterpret_cast<const void*>(&windows))) + QStringLiteral("/DGS");
    const QString preDGS = kKeyPath + QStringLiteral("\\PreDGS");
};

TEST_F(DGSButtonTest, SetUpWithoutACurveRestoresAndDeletesTheCopy)
{
    rec().Gain()->setValue(25);
    dig().ASwitch()->setValue(1);
    // The handler has to be registered before the click, because the click does not return until
    // the set-up form is closed. Inside it, the settings copy exists, the panel is locked and gate
    // A, switched on above, is off. The gain of 50 is there to be undone.
    harness.whenModal([this](forms::Form& setup) {
        EXPECT_TRUE(keyExists(preDGS));
        EXPECT_FALSE(panel->Enabled());
        EXPECT_EQ(dig().ASwitch()->Value(), 0);
        rec().Gain()->setValue(50);
        setup.Unload();
    });
    ascan->takeCalls();
    driver->DGSButton_Click();
    // Shows that the form really opened and the handler ran. If it had not, the checks inside the
    // handler would have been skipped without notice.
    EXPECT_EQ(harness.modalPending(), 0u);
    EXPECT_EQ(rec().Gain()->Value(), 25);
    EXPECT_FALSE(keyExists(preDGS));
    EXPECT_TRUE(panel->Enabled());
    EXPECT_THAT(ascan->takeCalls({QStringLiteral("DACMode")}), ElementsAre("DACMode=6"));
}

TEST_F(DGSButtonTest, SetUpWithACurveKeepsTheCopyUntilALaterSetUpEndsWithout)
{
    // Leaving the set-up with the mode on counts as having a curve, so the copy stays for a later
    // way back.
    harness.whenModal([this](forms::Form& setup) {
        driver->setDGSMode(vb::True);
        setup.Unload();
    });
    ascan->takeCalls();
    driver->DGSButton_Click();
    EXPECT_TRUE(keyExists(preDGS));
    // DACMode=6 is sent as in a set-up without a curve; 4 and CurveMode=1 follow because a curve
    // is now active. A second set-up started with the curve active sends 5 instead.
    EXPECT_THAT(ascan->takeCalls({QStringLiteral("DACMode"), QStringLiteral("CurveMode")}),
                ElementsAre("DACMode=6", "DACMode=4", "CurveMode=1"));
    EXPECT_TRUE(panel->Caption().contains(QStringLiteral("DGS active (")));

    // Again with the curve active: no new copy; ending without a curve restores it.
    harness.whenModal([this](forms::Form& setup) {
        driver->setDGSMode(vb::False);
        setup.Unload();
    });
    driver->DGSButton_Click();
    EXPECT_THAT(ascan->takeCalls({QStringLiteral("DACMode")}), ElementsAre("DACMode=5"));
    EXPECT_FALSE(keyExists(preDGS));
}

TEST_F(DGSButtonTest, RefusedOutsideSinglePulserAndFullDisplay)
{
    rec().PulserMode()->setValue(1);
    // The freeze is there to show that a click ends it even when the set-up is then refused.
    driver->Freeze();
    // The log is emptied so that the one beep counted below belongs to the click and not to
    // earlier port writes.
    bus->clearLog();
    driver->DGSButton_Click();
    EXPECT_FALSE(context().GainFrozen);
    EXPECT_EQ(test::beepsIn(test::writes(*bus)), 1);
    EXPECT_FALSE(keyExists(preDGS));
}

TEST_F(DGSButtonTest, NothingInInches)
{
    // The unit text in the shared context is enough to make the button do nothing, so the registry
    // and the driver can stay as they are. The next fixture resets the context.
    context().UnitText = QStringLiteral("in");
    driver->DGSButton_Click();
    EXPECT_FALSE(keyExists(preDGS));
    EXPECT_EQ(harness.modalPending(), 0u);
}

} // namespace
} // namespace dravik36

#include "moc_driverfakes.cpp"
#include "moc_fakes.cpp"
