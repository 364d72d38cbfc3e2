/*
 * Checks how Instrument picks its driver and passes calls on to it, with a scripted port bus in
 * place of the boards. Initialize reads an identification port and, if that answers as expected, a
 * digitizer port; with the optional simulation name, the answers lead to a driver for the boards,
 * a simulating one or none. Tests script the port values first, call Initialize, then look at the
 * result code, the recorded accesses and the driver. Without a driver the forwarding members fail
 * with error 91.
 */
#include "context.h"
#include "instrument.h"
#include "korin34.h"
#include "prmodule.h"

#include <pondry/pondry.h>
#include <ports/bus.h>
#include <ports/scripted.h>
#include <registry/registry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace dravik36 {
namespace {

using vb::Variant;

// Base plus offset of the two ports Initialize probes. The bases 800 and 576 must match those
// passed in initialize() below, or the scripted values would sit on ports the probe does not read.
constexpr uint16_t kIdentification = 800 + 11;
constexpr uint16_t kDigitizerId = 576 + 3;

class InstrumentTest : public ::testing::Test {
protected:
    InstrumentTest() : bus(std::make_unique<ports::ScriptedBackend>())
    {
        resetContext();
        // Nothing an earlier test stored in the registry may reach this one. The instrument is
        // made last because its creation reads the unit, which a later reset of the context would
        // undo.
        reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006"));
        instrument = com::make<Instrument>();
    }
    ~InstrumentTest() override
    {
        instrument.reset();
        resetContext();
    }

    void boards(int identification, int digitizer)
    {
        script().setValue(kIdentification, uint8_t(identification));
        script().setValue(kDigitizerId, uint8_t(digitizer));
    }
    ports::ScriptedBackend& script() { return bus.backend<ports::ScriptedBackend>(); }
    // Leaving simulation out passes a missing Variant, which is not the same as a name that does
    // not match: missing allows the simulating driver, a wrong name refuses it.
    int16_t initialize(const QString& key, const Variant& simulation = Variant::missing())
    {
        return instrument->Initialize(key, Variant(int16_t(800)), Variant(int16_t(576)), simulation);
    }
    // Keeps reads only, in the order made, since a driver also writes to the ports.
    std::vector<uint16_t> portsRead()
    {
        std::vector<uint16_t> out;
        for (const ports::Access& a : bus->takeAccesses())
            if (a.direction == ports::Direction::In)
                out.push_back(a.port);
        return out;
    }

    // Declared before the instrument, so the bus outlives it and the driver it holds.
    ports::ScopedBus bus;
    com::Ref<Instrument> instrument;
};

// Boards count as present when the first port gives 175 and the second lies in 0xA8 to 0xAF, whose
// neighbours 0xA7 and 0xB0 are tried too. The result is then 0 and the simulation name plays no
// part. Otherwise a missing name or the exact Korin3-5 gives simulation with -32768, while
// korin3-5 fails on case alone and gives -1 with no driver.
TEST_F(InstrumentTest, ProbeDecidesBetweenBoardsSimulationAndNothing)
{
    struct Case {
        int identification;
        int digitizer;
        Variant simulation;
        int16_t result;
        const char* name;
        // The reads expected first. A wrong identification, such as 174, ends the probing, so the
        // digitizer port does not follow it.
        std::vector<uint16_t> read;
    };
    const std::vector<uint16_t> both = {kIdentification, kDigitizerId};
    const std::vector<uint16_t> first = {kIdentification};
    const Case cases[] = {
        {175, 0xA8, Variant::missing(), 0, "Korin3-5", both},
        {175, 0xAF, Variant(u"anything"), 0, "Korin3-5", both},
        {175, 0xB0, Variant::missing(), -32768, "Korin3-5 (Simulation)", both},
        {175, 0xA7, Variant(u"Korin3-5"), -32768, "Korin3-5 (Simulation)", both},
        {174, 0xA8, Variant::missing(), -32768, "Korin3-5 (Simulation)", first},
        {0xFF, 0xA8, Variant(u"korin3-5"), -1, "", first},
        {0xFF, 0xA8, Variant(u""), -1, "", first},
    };
    for (const Case& c : cases) {
        boards(c.identification, c.digitizer);
        // One instrument serves all the cases, so accesses from the case before must not be left
        // in the log.
        bus->clearLog();
        EXPECT_EQ(initialize(QStringLiteral("Quolan"), c.simulation), c.result) << c.name;
        EXPECT_EQ(instrument->InstrumentName(), QString::fromLatin1(c.name));
        const std::vector<uint16_t> read = portsRead();
        // Has to end the test on failure: the next check builds a range of this length from read,
        // which would run past the end of a shorter vector.
        ASSERT_GE(read.size(), c.read.size());
        EXPECT_EQ(std::vector<uint16_t>(read.begin(), read.begin() + c.read.size()), c.read) << c.name;
        // A driver may go on reading after the probe, so only the beginning is compared above;
        // without a driver the probe's reads must be all there is.
        if (c.result == -1) {
            EXPECT_EQ(read, c.read) << c.name;
        }
        EXPECT_EQ(instrument->driver() != nullptr, c.result != -1) << c.name;
    }
}

TEST_F(InstrumentTest, RegistryKeyWithAndWithoutTrailingBackslash)
{
    boards(0xFF, 0xFF);
    // The name may be asked for before Initialize, unlike RegKeyName, which fails with 91 until
    // there is a driver.
    EXPECT_EQ(instrument->InstrumentName(), QString());
    for (const QString& key : {QStringLiteral("Quolan"), QStringLiteral("Quolan\\")}) {
        bus->clearLog();
        ASSERT_EQ(initialize(key), -32768);
        EXPECT_EQ(instrument->RegKeyName(), QStringLiteral("Quolan\\Korin3-5")) << key.toStdString();
        // The simulation instrument programs the boards' ports like the real one.
        const auto log = bus->takeAccesses();
        // Ports 800 to 815 are the sixteen from the first base; one write to any of them is
        // enough.
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const ports::Access& a) {
            return a.direction == ports::Direction::Out && a.port >= 800 && a.port < 816;
        }));
    }
}

TEST_F(InstrumentTest, SecondInitializeReleasesTheFirstDriver)
{
    boards(175, 0xA8);
    initialize(QStringLiteral("Quolan"));
    // This reference keeps the first driver alive. Without it the second might be made at the same
    // address, and comparing the pointers would prove nothing.
    com::Ref<Dravik> first(instrument->driver());
    initialize(QStringLiteral("Quolan"));
    EXPECT_NE(instrument->driver(), first.get());
    // Wrong boards and an unknown name refuse a driver, and the one made before must not survive
    // that.
    boards(0, 0);
    initialize(QStringLiteral("Quolan"), Variant(u"none"));
    EXPECT_EQ(instrument->driver(), nullptr);
}

TEST_F(InstrumentTest, BadBasesFailBeforeADriverIsMade)
{
    boards(175, 0xA8);
    // Starts with a working driver, so the first case also shows that a failed Initialize leaves
    // none behind, not even the old one.
    initialize(QStringLiteral("Quolan"));
    struct Case {
        Variant dravik;
        Variant adc;
        int error;
    };
    // In Visual Basic's numbering 13 is a type mismatch and 6 an overflow. A port must fit a
    // signed 16-bit value, at most 32767: 40000 is too large by itself, 32760 + 11 gives 32771 and
    // 32765 + 3 gives 32768.
    const Case cases[] = {
        {Variant(u"x"), Variant::missing(), 13},
        {Variant(int32_t(40000)), Variant::missing(), 6},
        {Variant(int16_t(32760)), Variant::missing(), 6},  // base + 11 leaves 16 bits
        {Variant::missing(), Variant(int16_t(32765)), 6},  // base + 3
    };
    for (const Case& c : cases) {
        try {
            instrument->Initialize(QStringLiteral("Quolan"), c.dravik, c.adc, Variant::missing());
            ADD_FAILURE() << c.error;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_EQ(instrument->driver(), nullptr);
    }
}

TEST_F(InstrumentTest, CreationAsksPondryOnceAndReadsTheUnit)
{
    // The fixture has already made an instrument, so the count does not start at zero and only the
    // difference matters.
    const int before = pondry::allowDGSSaveCalls();
    auto other = com::make<Instrument>();
    EXPECT_EQ(pondry::allowDGSSaveCalls(), before + 1);
    EXPECT_EQ(context().UnitText, QStringLiteral("mm"));
}

// Error 91 is Visual Basic's "object variable not set". The fixture's instrument is not
// initialized here, so a member that passes its call on must raise it instead of using a null
// driver.
TEST_F(InstrumentTest, EveryForwardingMemberNeedsADriver)
{
    _Instrument& i = *instrument;
    // Arguments for the calls below. The lambdas hold them by reference, so they must live until
    // the loop has run.
    vb::Array<int16_t> ints(0, 399);
    vb::Array<float> floats(0, 50);
    float f = 0;
    vb::Bool b = vb::True;
    QString s;
    com::Ref<com::IPicture> pic;
    // The table is kept by hand, so a new forwarding member needs its own row. The name goes into
    // the failure message; let or set marks the assigning half of a property.
    const std::vector<std::pair<const char*, std::function<void()>>> members = {
        {"SetAppInfo", [&] { i.SetAppInfo(1, s); }},
        {"CalibrateZero", [&] { i.CalibrateZero(); }},
        {"FiringLevel", [&] { i.FiringLevel(); }},
        {"GetAveragedAScan", [&] { i.GetAveragedAScan(ints); }},
        {"GetMeasurement", [&] { i.GetMeasurement(1, f); }},
        {"SetGates", [&] { i.SetGates(3, b, 1, 1, 1, b, 1, 1, 1); }},
        {"ChangeDGS2DAC", [&] { i.ChangeDGS2DAC(); }},
        {"DGSEnabled", [&] { i.DGSEnabled(); }},
        {"DGSEnabled let", [&] { i.setDGSEnabled(b); }},
        {"FindAllPoints", [&] { i.FindAllPoints(ints); }},
        {"Fire", [&] { i.Fire(b); }},
        {"PulseEnergy", [&] { i.PulseEnergy(); }},
        {"GetLangString", [&] { i.GetLangString(107); }},
        {"DGSAddGain let", [&] { i.setDGSAddGain(1); }},
        {"DGSAddGain", [&] { i.DGSAddGain(); }},
        {"Caption let", [&] { i.setCaption(s); }},
        {"TOFDDirection", [&] { i.TOFDDirection(); }},
        {"TOFDDOn", [&] { i.TOFDDOn(); }},
        {"TOFDDOn let", [&] { i.setTOFDDOn(b); }},
        {"TOFDDirection let", [&] { i.setTOFDDirection(1); }},
        {"TOFDLineDC", [&] { i.TOFDLineDC(); }},
        {"Caption", [&] { i.Caption(); }},
        {"DGSMode", [&] { i.DGSMode(); }},
        {"DGSDiam", [&] { i.DGSDiam(); }},
        {"DGSMode let", [&] { i.setDGSMode(b); }},
        {"GetValues", [&] { i.GetValues(ints); }},
        {"Averaging", [&] { i.Averaging(); }},
        {"Averaging let", [&] { i.setAveraging(1); }},
        {"FindAll", [&] { i.FindAll(floats); }},
        {"InitializeFromRegistry", [&] { i.InitializeFromRegistry(Variant::missing()); }},
        {"IsFreezed", [&] { i.IsFreezed(); }},
        {"AScan", [&] { i.setAScan({}); }},
        {"MeasureDisplay", [&] { i.setMeasureDisplay({}); }},
        {"GateLogic", [&] { i.GateLogic(0); }},
        {"GetDacArray", [&] { i.GetDacArray(ints); }},
        {"GetPRParArray", [&] { i.GetPRParArray(floats); }},
        {"AScanPicture", [&] { i.setAScanPicture({}); }},
        {"FreezeButton", [&] { i.setFreezeButton({}); }},
        {"RangeMCS", [&] { i.RangeMCS(); }},
        {"SetGate", [&] { i.SetGate(0, 1, 1); }},
        {"ShowLangButton", [&] { i.ShowLangButton(); }},
        {"ShowLangButton let", [&] { i.setShowLangButton(b); }},
        {"SpecialButton", [&] { i.setSpecialButton({}); }},
        {"DGSPrbCombobox", [&] { i.setDGSPrbCombobox({}); }},
        {"DGSDiamCombobox", [&] { i.setDGSDiamCombobox({}); }},
        {"MyFFTPanel", [&] { i.setMyFFTPanel({}); }},
        {"MyMenu", [&] { i.setMyMenu({}); }},
        {"Multilanguage", [&] { i.Multilanguage(); }},
        {"MultilanguageID let", [&] { i.setMultilanguageID(0); }},
        {"Multilanguage let", [&] { i.setMultilanguage(b); }},
        {"MultilanguageID", [&] { i.MultilanguageID(); }},
        {"Enabled let", [&] { i.setEnabled(b); }},
        {"Enabled", [&] { i.Enabled(); }},
        {"NotifyObject", [&] { i.setNotifyObject({}); }},
        {"PrintResults", [&] { i.PrintResults(); }},
        {"MenuNo", [&] { i.MenuNo(); }},
        {"DGSProbName", [&] { i.DGSProbName(); }},
        {"DGSProbName let", [&] { i.setDGSProbName(s); }},
        {"MenuNo let", [&] { i.setMenuNo(1); }},
        {"DacCurve", [&] { i.DacCurve(); }},
        {"DacPoints", [&] { i.DacPoints(); }},
        {"DacMode", [&] { i.DacMode(); }},
        {"Angle", [&] { i.Angle(); }},
        {"MeasMode", [&] { i.MeasMode(); }},
        {"MeasValue", [&] { i.MeasValue(); }},
        {"AlarmSwitch", [&] { i.AlarmSwitch(); }},
        {"AlarmLogic", [&] { i.AlarmLogic(); }},
        {"SetupGate", [&] { i.SetupGate(); }},
        {"AStart", [&] { i.AStart(); }},
        {"AThreshold", [&] { i.AThreshold(); }},
        {"AWidth", [&] { i.AWidth(); }},
        {"ASwitch", [&] { i.ASwitch(); }},
        {"BStart", [&] { i.BStart(); }},
        {"BSwitch", [&] { i.BSwitch(); }},
        {"BThreshold", [&] { i.BThreshold(); }},
        {"BWidth", [&] { i.BWidth(); }},
        {"ProbeDelay", [&] { i.ProbeDelay(); }},
        {"HighFFT", [&] { i.HighFFT(); }},
        {"LowFFT", [&] { i.LowFFT(); }},
        {"Reject", [&] { i.Reject(); }},
        {"Display", [&] { i.Display(); }},
        {"DisplayDelay", [&] { i.DisplayDelay(); }},
        {"SpecialCaption let", [&] { i.setSpecialCaption(s); }},
        {"SpecialCaption", [&] { i.SpecialCaption(); }},
        {"SpecialPic", [&] { i.SpecialPic(); }},
        {"SpecialPic set", [&] { i.setSpecialPic(pic); }},
        {"USVelocity", [&] { i.USVelocity(); }},
        {"Range", [&] { i.Range(); }},
        {"TransferLoss", [&] { i.TransferLoss(); }},
        {"MatAtten", [&] { i.MatAtten(); }},
        {"RefAtten", [&] { i.RefAtten(); }},
        {"Gain", [&] { i.Gain(); }},
        {"HPF", [&] { i.HPF(); }},
        {"BPF", [&] { i.BPF(); }},
        {"Frequency", [&] { i.Frequency(); }},
        {"MetricSystem", [&] { i.MetricSystem(); }},
        {"LPF", [&] { i.LPF(); }},
        {"PulserMode", [&] { i.PulserMode(); }},
        {"PRF", [&] { i.PRF(); }},
        {"Damping", [&] { i.Damping(); }},
        {"PulseWidth", [&] { i.PulseWidth(); }},
        {"ShowSmallWindow", [&] { i.ShowSmallWindow(0, 0, Variant::missing()); }},
        {"ShowMediumWindow", [&] { i.ShowMediumWindow(0, 0, Variant::missing()); }},
        {"ShowLargeWindow", [&] { i.ShowLargeWindow(); }},
        {"HidePRWindow", [&] { i.HidePRWindow(); }},
        {"ParameterOpen", [&] { i.ParameterOpen(); }},
        {"ParameterSave", [&] { i.ParameterSave(); }},
        {"CreateDGSCurve", [&] { i.CreateDGSCurve(b); }},
        {"Tuning", [&] { i.Tuning(); }},
        {"RegKeyName", [&] { i.RegKeyName(); }},
        {"AScanTOFDMode let", [&] { i.setAScanTOFDMode(b); }},
        {"AScanTOFDMode", [&] { i.AScanTOFDMode(); }},
        {"AllowSmallZoom", [&] { i.AllowSmallZoom(); }},
        {"AllowSmallZoom let", [&] { i.setAllowSmallZoom(b); }},
    };
    // Each call has its own try, so a member that returns normally is reported and the rest are
    // still checked.
    for (const auto& [name, call] : members) {
        try {
            call();
            ADD_FAILURE() << name << " did not fail";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), 91) << name;
        }
    }
    // The two that check, and the members of Instrument's own.
    EXPECT_NO_THROW(i.ShowHidePR(vb::True));
    EXPECT_EQ(i.FindAllPeaks(0, 0, 0, floats), 0);
    // The scheme is kept in the shared context, so it can be set before there is a driver.
    EXPECT_NO_THROW(i.setAScanColorScheme(2));
    EXPECT_EQ(context().AScanColorScheme, 2);
    EXPECT_NO_THROW(i.setHotKeyManager({}));
}

TEST_F(InstrumentTest, MembersReachTheDriver)
{
    boards(175, 0xA8);
    initialize(QStringLiteral("Quolan"));
    // The cast is unchecked: it relies on these port values making Initialize build a Korin34, and
    // a refused Initialize would leave null here.
    auto& driver = *static_cast<Korin34*>(instrument->driver());
    const Variant level = instrument->FiringLevel();
    EXPECT_EQ(vb::VarType(level), vb::vbInteger);
    EXPECT_EQ(vb::CInt(level), driver.FiringLevel());
    // The addresses are equal, so the instrument hands out the driver's own property object, not a
    // copy, and a change through either is seen by both.
    EXPECT_EQ(instrument->Gain().get(), driver.Gain().get());
    instrument->SetAppInfo(7, QStringLiteral("Results"));
    EXPECT_EQ(driver.ExtAppID(), 7);
    instrument->Fire(vb::False);
    EXPECT_FALSE(instrument->driver() == nullptr);
}

} // namespace
} // namespace dravik36
