/*
 * Checks the pulser and receiver board objects by the port writes they make and the milliseconds
 * between them, by their change events, and by the registry keys and file blocks they read and
 * write. The tests run on a scripted port bus and a test clock. Each sets properties on a board
 * object, collects the resulting writes and compares them with the expected ports, codes and
 * times. A board object programs the hardware as soon as it gets a nonzero base address, so event
 * handlers and the digitizer base must be set before that. The objects share one global context
 * (frozen gain, DGS curve, file version), which has to be reset between tests. The last test runs
 * both boards against a simulated instrument and measures an echo instead.
 */
#include "context.h"
#include "fakes.h"
#include "korin34pul.h"
#include "korin34rec.h"
#include "panels/korin34pr_state.h"
#include "prmodule.h"

#include <forms/controls.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <gdi/target.h>
#include <ports/scripted.h>
#include <ports/simulation.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>
#include <vb/files.h>

#include <gtest/gtest.h>

#include <cmath>

namespace dravik36 {
namespace {

using test::Write;

// Pulser and receiver share this base: the pulser's writes here go to offsets 0 to 6, the
// receiver's to offsets 7 to 18.
constexpr int16_t kPR = 800;
// The digitizer base. The pulser writes its repetition counter here, low byte at offset 6 and high
// byte at offset 7.
constexpr int16_t kAD = 576;

// Members of the derived fixtures are built after this base and destroyed before it, so their
// boards always find the bus in place, and the context is reset once they are gone.
class Boards : public ::testing::Test {
protected:
    Boards() : bus(std::make_unique<ports::ScriptedBackend>()) { resetContext(); }
    ~Boards() override { resetContext(); }

    // Returns the port writes made since the previous call, so a bare call discards them. The
    // third number of a Write is its time in ms and starts again at 0 with each batch.
    std::vector<Write> writes() { return test::writes(*bus); }
    int64_t now() { return harness.clock().milliseconds(); }

    forms::test::Harness harness;
    ports::ScopedBus bus;
};

// Starts each test from a programmed pulser with its defaults, an empty write list and a change
// count of zero.
class PulserTest : public Boards {
protected:
    PulserTest()
    {
        QObject::connect(&pulser, &Korin34Pul::ChangeOccured, [this] { ++changes; });
        // Has to come before setBaseAddress, which already writes the repetition counter to the
        // digitizer's ports.
        pulser.m_ADBase = kAD;
        pulser.setBaseAddress(kPR);
        writes();
        changes = 0;
    }
    Korin34Pul pulser;
    int changes = 0;
};

// The order is tuning, damping, pulse width, then the repetition frequency twice. Each relay group
// takes 40 ms, so the later writes all stand at 80 ms.
TEST_F(Boards, PulserCreationProgramsTheBoardInOrder)
{
    Korin34Pul pulser;
    int changes = 0;
    QObject::connect(&pulser, &Korin34Pul::ChangeOccured, [&] { ++changes; });
    pulser.m_ADBase = kAD;
    pulser.setBaseAddress(kPR);
    EXPECT_EQ(writes(), (std::vector<Write>{
                            {kPR + 3, 31, 0}, {kPR + 3, 0, 20}, {kPR + 2, 0, 20}, {kPR + 2, 0, 40},   // tuning "NO"
                            {kPR + 1, 63, 40}, {kPR + 1, 0, 60}, {kPR + 0, 0, 60}, {kPR + 0, 0, 80}, // 1000 ohm
                            {kPR + 6, 108, 80},                                                      // 250 µJ spike
                            {kAD + 6, 166, 80}, {kAD + 7, 235, 80},                                  // 15 Hz
                            {kAD + 6, 98, 80}, {kAD + 7, 255, 80},                                   // 500 Hz
                        }));
    // One event per parameter set: tuning, damping, pulse width, 15 Hz and 500 Hz.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(pulser.Tuning()->MaxValue(), 16) << "the tuning list has its items";
    pulser.Tuning()->setValue(16);
    EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 3, 31, 0}, {kPR + 3, 0, 20}, {kPR + 2, 16, 20}, {kPR + 2, 0, 40}}));
}

// A base address of 0 means no board: values are still kept, as the gain of 70 shows, but no port
// is touched.
TEST_F(Boards, WithoutABoardNothingIsWritten)
{
    Korin34Pul pulser;
    pulser.setBaseAddress(0);
    pulser.setLangHandle(0);
    pulser.Fire(vb::False);
    pulser.setFiringLevel(3);
    pulser.Damping()->setValue(2);
    Korin34Rec receiver;
    receiver.setBaseAddress(0);
    receiver.Gain()->setValue(70);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(receiver.Gain()->Value(), 70);
}

TEST_F(PulserTest, ListItemsWriteTheirCodes)
{
    struct Case {
        PRProperty* parameter;
        float item;
        std::vector<Write> expected;
    };
    // For pulse width, items 4 and 111 both fit code = 111 - item (107 and 0), while item 0 has
    // the separate code 117. Damping and tuning write a reset code (63 or 31) and a 0 to one port,
    // then the item's code and a 0 to the port below.
    const Case cases[] = {
        {pulser.PulseWidth(), 111, {{kPR + 6, 0}}},   // 600 nS
        {pulser.PulseWidth(), 4, {{kPR + 6, 107}}},   // 65 nS
        {pulser.PulseWidth(), 0, {{kPR + 6, 117}}},   // 40 µJ spike
        {pulser.Damping(), 0, {{kPR + 1, 63}, {kPR + 1, 0}, {kPR + 0, 62}, {kPR + 0, 0}}},
        {pulser.Damping(), 9, {{kPR + 1, 63}, {kPR + 1, 0}, {kPR + 0, 56}, {kPR + 0, 0}}},
        {pulser.Tuning(), 1, {{kPR + 3, 31}, {kPR + 3, 0}, {kPR + 2, 31}, {kPR + 2, 0}}},
    };
    for (const Case& c : cases) {
        c.parameter->setValue(c.item);
        EXPECT_EQ(writes(), c.expected) << c.item;
    }
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(pulser.PulseWidth()->MaxValue(), 111);
}

TEST_F(Boards, TheRelaysArePulsedOnEveryChangeTheSameCodeAgainIncluded)
{
    // Damping and tuning: reset code held 20 ms, then the code held 20 ms; the mode: its bit held 20 ms. The
    // same value set again writes the same sequence and waits as long.
    Korin34Pul pulser;
    Korin34Rec receiver;
    pulser.m_ADBase = kAD;
    pulser.setBaseAddress(kPR);
    // Creation has its own waits and writes; they are discarded before the timing starts.
    receiver.setBaseAddress(kPR);
    writes();
    int changes = 0;
    QObject::connect(&pulser, &Korin34Pul::ChangeOccured, [&] { ++changes; });
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int64_t start = now();
        pulser.Damping()->setValue(16); // "1000 _W", code 0, as the board already holds
        EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 1, 63, 0}, {kPR + 1, 0, 20}, {kPR + 0, 0, 20}, {kPR + 0, 0, 40}}));
        EXPECT_EQ(now() - start, 40);
        pulser.Tuning()->setValue(0);
        EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 3, 31, 0}, {kPR + 3, 0, 20}, {kPR + 2, 0, 20}, {kPR + 2, 0, 40}}));
        pulser.Damping()->setValue(9); // "115 _W", code 56
        EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 1, 63, 0}, {kPR + 1, 0, 20}, {kPR + 0, 56, 20}, {kPR + 0, 0, 40}}));
        receiver.PulserMode()->setValue(1);
        EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 7, 2, 0}, {kPR + 7, 0, 20}}));
        // 40 ms each for damping, tuning and damping again, plus 20 ms for the mode.
        EXPECT_EQ(now() - start, 140);
        // Back to the defaults for the next round.
        receiver.PulserMode()->setValue(0);
        writes();
    }
    // Three pulser changes in each of two rounds. The receiver's events are not connected to this
    // counter.
    EXPECT_EQ(changes, 6);
}

// The counter is loaded with 65536 less the number of counts in a period, so a higher frequency
// gives a higher reload value.
TEST_F(PulserTest, RepetitionFrequencyReloadsTheCounter)
{
    struct Case {
        float prf;
        uint16_t low, high;
    };
    // At 500 Hz the bytes give 98 + 255 * 256 = 65378, which is 158 below 65536; at 1000 Hz they
    // give 65456, which is 80 below. The four pairs fit 78125 / prf, cut to a whole number, plus
    // 2.
    const Case cases[] = {{15, 166, 235}, {500, 98, 255}, {5000, 239, 255}, {1000, 176, 255}};
    for (const Case& c : cases) {
        pulser.PRF()->setValue(c.prf);
        EXPECT_EQ(writes(), (std::vector<Write>{{kAD + 6, c.low}, {kAD + 7, c.high}})) << c.prf;
    }
    // 5000 Hz is accepted above; anything beyond it is refused without a write.
    pulser.PRF()->setValue(5001);
    EXPECT_TRUE(writes().empty());
}

TEST_F(PulserTest, FiringOffWaitsFiveRepetitionPeriods)
{
    struct Case {
        float prf;
        int64_t waitMs;
    };
    // Five periods in whole milliseconds: 5 / 500 s is 10 ms, 5 / 15 s is 333.3 and counts as 333,
    // 5 / 5000 s is 1 ms.
    for (const Case& c : {Case{500, 10}, Case{15, 333}, Case{5000, 1}}) {
        pulser.PRF()->setValue(c.prf);
        writes();
        const int64_t before = now();
        pulser.Fire(vb::False);
        EXPECT_EQ(now() - before, c.waitMs) << c.prf;
        EXPECT_EQ(writes(), (std::vector<Write>{{kAD + 6, 0}, {kAD + 7, 0}}));
        pulser.Fire(vb::True);
        writes();
    }
    // While off, a new frequency keeps the counter stopped.
    pulser.Fire(vb::False);
    writes();
    pulser.PRF()->setValue(200);
    EXPECT_EQ(writes(), (std::vector<Write>{{kAD + 6, 0}, {kAD + 7, 0}}));
    pulser.Fire(vb::True);
    // Turning the firing on writes the level code first (115 for the default level 14), then the
    // reload for the frequency set while off: 120 + 254 * 256 = 65144, 392 below 65536.
    EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 4, 115}, {kAD + 6, 120}, {kAD + 7, 254}}));
}

// Levels run from 0 to 17. One outside leaves the default of 14 in place, writes nothing and
// raises no event.
TEST_F(PulserTest, FiringLevelWritesItsCodeAndIgnoresLevelsOutside)
{
    pulser.setFiringLevel(18);
    pulser.setFiringLevel(-1);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(pulser.FiringLevel(), 14);
    pulser.setFiringLevel(0);
    pulser.setFiringLevel(17);
    EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 4, 17}, {kPR + 4, 135}}));
    EXPECT_EQ(changes, 2);
}

TEST_F(PulserTest, DisabledStepsShowTheNoticeOnlyWithADgsCurve)
{
    auto control = com::make<test::FakeParamControl>();
    for (PRProperty* p : {pulser.Damping(), pulser.PulseWidth(), pulser.Tuning(), pulser.PRF()}) {
        p->bindParamControl(control);
        // A parameter answers the step control on the menu pages listed here, so the page set
        // below must be among them.
        auto pages = vb::Array<int16_t>::of({1});
        p->SetMenus(pages);
    }
    pulser.setMenuNo(1);
    pulser.setEnabled(vb::False);
    control->up(); // four beeps, no notice
    context().DGSCurveActive = true;
    // The answers are queued before the step, since each notice takes one as it opens. None may be
    // left over at the end.
    for (int i = 0; i < 3; ++i)
        harness.boxes().answer(forms::vbOK);
    control->up();
    EXPECT_EQ(harness.boxes().shown().size(), 3u) << "damping, pulse width and tuning; not the PRF";
    EXPECT_EQ(harness.boxes().pending(), 0u);
    // Beeps are port writes too. The list was not emptied between the two steps, so it holds four
    // beeps from each.
    EXPECT_EQ(test::beepsIn(writes()), 8);
}

TEST_F(PulserTest, FiringLevelButtonShowsOnPageOneWithoutADgsCurve)
{
    forms::Form panel;
    panel.Load();
    auto* amp = panel.add<forms::CommandButton>(QStringLiteral("CmdAmp"));
    amp->setVisible(false);
    pulser.setMenuNo(1); // no panel yet: nothing to show
    EXPECT_FALSE(amp->Visible());
    // The button reaches the pulser through the shared panel state, not through a member of the
    // pulser.
    panelState().AmpButton = amp;
    const struct {
        int16_t page;
        bool dgsCurve;
        bool shown;
    } cases[] = {{1, false, true}, {2, false, false}, {1, true, false}, {0, false, false}, {1, false, true}};
    // The button needs both page 1 and no DGS curve. The last case repeats the first to show that
    // it comes back after being hidden.
    for (const auto& c : cases) {
        context().DGSCurveActive = c.dgsCurve;
        pulser.setMenuNo(c.page);
        EXPECT_EQ(amp->Visible(), c.shown) << "page " << c.page << ", DGS curve " << c.dgsCurve;
    }
    // The panel state outlives this form, so the pointer is cleared before the button goes.
    panelState().AmpButton = nullptr;
    panel.Unload();
}

class RegistryBlocks : public Boards {
protected:
    // Deletes the whole tree first, so that a test never reads values stored by an earlier one.
    static reg::Key fresh()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006");
        return reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Quolan\\Korin3-5");
    }
    reg::Key instrument = fresh();
};

// Loading also writes: a value the key lacks is stored with its default. FiringLevel and FrzGain
// are not among the names stored, and the frozen gain stays at -1.
TEST_F(RegistryBlocks, LoadingAFreshKeyStoresTheDefaults)
{
    Korin34Pul pulser;
    pulser.m_ADBase = kAD;
    pulser.setBaseAddress(kPR);
    Korin34Rec receiver;
    receiver.setBaseAddress(kPR);
    pulser.LoadFromRegistry(instrument.handle());
    receiver.LoadFromRegistry(instrument.handle());

    const reg::Key p = instrument.openSubKey(u"Pulser");
    // The names are compared in order, so this also fixes the order in which the values are
    // stored.
    EXPECT_EQ(p.valueNames(), (QStringList{"PulseWidth", "Damping", "PRF", "PRFStep", "Tuning"}));
    using Stored = std::vector<std::pair<const char16_t*, const char*>>;
    for (const auto& [name, text] :
         Stored{{u"PulseWidth", "3"}, {u"Damping", "16"}, {u"PRF", "500"}, {u"PRFStep", "0"}, {u"Tuning", "0"}})
        EXPECT_EQ(p.readString(name), QString::fromLatin1(text));
    const reg::Key r = instrument.openSubKey(u"Receiver");
    EXPECT_EQ(r.valueNames(), (QStringList{"Gain", "GainStep", "Frequency", "Filter", "PulserMode"}));
    for (const auto& [name, text] : Stored{{u"Gain", "30"}, {u"GainStep", "0"}, {u"Frequency", "22"},
                                           {u"Filter", "0"}, {u"PulserMode", "0"}})
        EXPECT_EQ(r.readString(name), QString::fromLatin1(text));
    EXPECT_EQ(context().FrozenGain, -1);
}

// Text that is no number, or a number outside 0 to 17, gives the default 14. One pulser serves all
// cases, so the 14 after "3" shows that the previous level is not kept.
TEST_F(RegistryBlocks, StoredFiringLevelIsUsedOnlyWhenItIsALevel)
{
    Korin34Pul pulser;
    pulser.m_ADBase = kAD;
    pulser.setBaseAddress(kPR);
    reg::Key p = instrument.createSubKey(u"Pulser");
    using Stored = std::vector<std::pair<const char*, int>>;
    for (const auto& [text, level] : Stored{{"3", 3}, {"abc", 14}, {"25", 14}, {"-1", 14}, {"0", 0}}) {
        p.writeString(u"FiringLevel", QString::fromLatin1(text));
        pulser.LoadFromRegistry(instrument.handle());
        EXPECT_EQ(pulser.FiringLevel(), level) << text;
        const auto w = writes();
        ASSERT_FALSE(w.empty());
        // The level is the last thing a load writes, after the other parameters have programmed
        // the board.
        EXPECT_EQ(w.back(), (Write{kPR + 4, uint16_t(Korin34Pul::FiringLevelCodes[size_t(level)])})) << text;
    }
}

TEST_F(RegistryBlocks, ReceiverStoresTheFrozenGainWhileFrozen)
{
    Korin34Rec receiver;
    receiver.setBaseAddress(kPR);
    receiver.SaveToRegistry(instrument.handle());
    const reg::Key r = instrument.openSubKey(u"Receiver");
    // Without a frozen gain the value is still saved, as -1.
    EXPECT_EQ(r.readString(u"FrzGain"), QStringLiteral("-1.0"));
    EXPECT_EQ(r.valueNames(), (QStringList{"Gain", "GainStep", "FrzGain", "Frequency", "Filter", "PulserMode"}));

    receiver.Gain()->setValue(43);
    context().GainFrozen = true;
    context().FrozenGain = 40;
    receiver.SaveToRegistry(instrument.handle());
    EXPECT_EQ(r.readString(u"Gain"), QStringLiteral("43"));
    EXPECT_EQ(r.readString(u"FrzGain"), QStringLiteral("40.0"));

    // Clears the context so that the 40 below can only come from the key. The load restores the
    // frozen gain but does not set the frozen flag.
    context() = LibraryContext{};
    receiver.LoadFromRegistry(instrument.handle());
    EXPECT_EQ(context().FrozenGain, 40);
    EXPECT_FALSE(context().GainFrozen);
}

class FileBlocks : public Boards {
protected:
    // Runs a writer on a new file block and returns the bytes. Positions are 1-based, so a block
    // of n bytes must leave pos at n + 1.
    QByteArray save(const std::function<void(int16_t, int32_t&)>& writer, int32_t expectedEnd)
    {
        const int16_t f = vb::FreeFile();
        vb::Open(path, vb::OpenMode::Binary, f);
        int32_t pos = 1;
        writer(f, pos);
        // The file is closed before it is read back, so that its bytes are all there.
        vb::Close(f);
        EXPECT_EQ(pos, expectedEnd);
        return testsupport::readHostFile(sys::hostPath(path));
    }
    // Writes the bytes to the file, runs a reader from position 1 and returns where it stopped,
    // which tells the caller how many bytes were consumed.
    int32_t load(const QByteArray& bytes, const std::function<void(int16_t, int32_t&)>& reader)
    {
        EXPECT_TRUE(testsupport::writeHostFile(sys::hostPath(path), bytes));
        const int16_t f = vb::FreeFile();
        vb::Open(path, vb::OpenMode::Binary, f, 0, vb::Access::Read);
        int32_t pos = 1;
        reader(f, pos);
        vb::Close(f);
        return pos;
    }
    const QString path = QStringLiteral("C:\\blocks.par");
};

TEST_F(FileBlocks, PulserBlockHoldsItsFourParametersAndTheFiringLevel)
{
    Korin34Pul pulser;
    pulser.m_ADBase = kAD;
    pulser.setBaseAddress(kPR);
    const QByteArray block = save([&](int16_t f, int32_t& pos) { pulser.SaveToFile(f, pos); }, 21);
    // Little-endian: pulse width 3, damping 16 and PRF 500 as floats, the PRF step as a 16-bit 0,
    // tuning 0 as a float, and firing level 14 as 16 bits. That makes 4 + 4 + 4 + 2 + 4 + 2 = 20
    // bytes.
    EXPECT_EQ(block.toHex(), QByteArray("00004040" "00008041" "0000fa43" "0000" "00000000" "0e00"));

    Korin34Pul other;
    other.m_ADBase = kAD;
    other.setBaseAddress(kPR);
    // Differs from both the default and the level in the file, so the 5 read below must come from
    // the block.
    other.setFiringLevel(2);
    QByteArray changed = block;
    changed.replace(8, 4, QByteArray::fromHex("0000c842")); // 100 Hz
    changed.replace(18, 2, QByteArray::fromHex("0500"));
    // The reader takes the version from the context, not from the block, so it has to be set
    // before the load.
    context().SettingsFileVersion = 2;
    writes();
    EXPECT_EQ(load(changed, [&](int16_t f, int32_t& pos) { other.LoadFromFile(f, pos); }), 21);
    EXPECT_EQ(other.PRF()->Value(), 100);
    EXPECT_EQ(other.FiringLevel(), 5);
    EXPECT_EQ(writes().back(), (Write{kPR + 4, 52}));

    // A version 1 block ends after 18 bytes, without a level. The reader stops at 19 and returns
    // to level 14 instead of keeping the 5 from the load before.
    context().SettingsFileVersion = 1;
    EXPECT_EQ(load(changed.left(18), [&](int16_t f, int32_t& pos) { other.LoadFromFile(f, pos); }), 19);
    EXPECT_EQ(other.FiringLevel(), 14);
}

TEST_F(FileBlocks, ReceiverBlockHoldsGainBandFilterAndMode)
{
    Korin34Rec receiver;
    receiver.setBaseAddress(kPR);
    receiver.Gain()->setValue(43.5f);
    receiver.Gain()->setStepIndex(3);
    receiver.Freq()->setValue(9);
    receiver.PulserMode()->setValue(1);
    const QByteArray block = save([&](int16_t f, int32_t& pos) { receiver.SaveToFile(f, pos); }, 19);
    // Gain 43.5 as a float, its step 3 as 16 bits, then band 9, filter 0 and mode 1 as floats: 18
    // bytes.
    EXPECT_EQ(block.toHex(), QByteArray("00002e42" "0300" "00001041" "00000000" "0000803f"));

    Korin34Rec other;
    other.setBaseAddress(kPR);
    load(block, [&](int16_t f, int32_t& pos) { other.LoadFromFile(f, pos); });
    EXPECT_EQ(other.Gain()->Value(), 43.5f);
    EXPECT_EQ(other.Gain()->StepIndex(), 3);
    // The two cut-off values are not in the block; they follow from band 9.
    EXPECT_EQ(other.HPF()->Value(), 2.8f) << "the band sets the filters";
    EXPECT_EQ(other.LPF()->Value(), 5.2f);
    EXPECT_EQ(other.PulserMode()->Value(), 1);
}

class ReceiverTest : public Boards {
protected:
    ReceiverTest()
    {
        QObject::connect(&receiver, &Korin34Rec::ChangeOccured, [this] { ++changes; });
        receiver.setBaseAddress(kPR);
        writes();
        changes = 0;
    }
    Korin34Rec receiver;
    int changes = 0;
};

// The filters are written twice: first with their own defaults, then with those of the default
// band, which must come last to take effect. Only the mode takes time, holding its bit for 20 ms.
TEST_F(Boards, ReceiverCreationProgramsTheBoardInOrder)
{
    Korin34Rec receiver;
    receiver.setBaseAddress(kPR);
    EXPECT_EQ(writes(), (std::vector<Write>{
                            {kPR + 18, 0, 0},
                            {kPR + 12, 86, 0}, {kPR + 13, 133, 0}, {kPR + 7, 0, 0}, // 30 dB
                            {kPR + 7, 1, 0}, {kPR + 7, 0, 20},                      // single
                            {kPR + 8, 0, 20},                                       // BB
                            {kPR + 10, 32, 20}, {kPR + 9, 8, 20},                   // filters' own defaults
                            {kPR + 10, 32, 20}, {kPR + 9, 1, 20},                   // band 0.35-35 MHz
                        }));
}

TEST_F(ReceiverTest, GainCodesAcrossTheRange)
{
    struct Case {
        float gain;
        uint16_t a, b, high;
    };
    // Above 60 dB bit 3 (value 8) at offset 7 switches the range and both codes start lower again:
    // 60 dB gives 118 and 220, 60.5 dB gives 81 and 96 with the bit set.
    const Case cases[] = {
        {0, 55, 45, 0},    {30, 86, 133, 0}, {60, 118, 220, 0}, {60.5f, 81, 96, 8},
        {66, 88, 110, 8},  {120, 155, 245, 8}, {12.5f, 68, 82, 0},
    };
    for (const Case& c : cases) {
        receiver.Gain()->setValue(c.gain);
        EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 12, c.a}, {kPR + 13, c.b}, {kPR + 7, c.high}})) << c.gain;
    }
    EXPECT_EQ(changes, 7);
}

TEST_F(ReceiverTest, ChangeOccuredForAGainChangeIsFlaggedAsOne)
{
    std::vector<bool> flags;
    // The handler reads the flag while the event is being raised. It is true just for that time
    // and false again once the setter returns.
    QObject::connect(&receiver, &Korin34Rec::ChangeOccured, [&] { flags.push_back(context().GainChanging); });
    receiver.Gain()->setValue(40);
    receiver.PulserMode()->setValue(1);
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    EXPECT_FALSE(context().GainChanging);
}

// While frozen at 40 dB the gain is limited to 34 to 46 dB. A value outside is not refused but
// moved to the nearest limit, and it writes the codes and raises the event for that limit.
TEST_F(ReceiverTest, FrozenGainStaysWithinSixDecibels)
{
    context().GainFrozen = true;
    context().FrozenGain = 40;
    receiver.Gain()->setValue(50);
    EXPECT_EQ(receiver.Gain()->Value(), 46);
    EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 12, 103}, {kPR + 13, 180}, {kPR + 7, 0}}));
    receiver.Gain()->setValue(33);
    EXPECT_EQ(receiver.Gain()->Value(), 34);
    EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 12, 90}, {kPR + 13, 144}, {kPR + 7, 0}}));
    receiver.Gain()->setValue(45.5f);
    EXPECT_EQ(writes().size(), 3u);
    EXPECT_EQ(changes, 3);
}

TEST_F(ReceiverTest, PulserModePulsesTheModeBitsAboveTheGainBit)
{
    receiver.Gain()->setValue(70);
    writes();
    receiver.PulserMode()->setValue(1);
    // Gain 70 keeps bit 3 set, so mode 1 writes 8 + 2 = 10 and then 8. Dropping the 8 would switch
    // the gain range. At 20 dB the bit is clear, and mode 0 writes 1 and then 0.
    EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 7, 10, 0}, {kPR + 7, 8, 20}}));
    receiver.Gain()->setValue(20);
    writes();
    receiver.PulserMode()->setValue(0);
    EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 7, 1, 0}, {kPR + 7, 0, 20}}));
}

TEST_F(ReceiverTest, BandsSetTheHighAndLowPassFilters)
{
    struct Case {
        float band;
        uint16_t high, low;
    };
    for (const Case& c : {Case{0, 32, 64}, Case{27, 1, 1}, Case{14, 2, 4}, Case{9, 4, 8}}) {
        receiver.Freq()->setValue(c.band);
        EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 10, c.high}, {kPR + 9, c.low}})) << c.band;
    }
    for (int item = 0; item <= 6; ++item) {
        receiver.BPF()->setValue(float(item));
        // From item 1 on the code is one bit plus bit 0, the bit moving down with each item: 64 +
        // 1 = 65, 32 + 1 = 33, down to 2 + 1 = 3. Item 0 writes 0.
        const uint16_t expected[] = {0, 65, 33, 17, 9, 5, 3};
        EXPECT_EQ(writes(), (std::vector<Write>{{kPR + 8, expected[item]}})) << item;
    }
    // Band 27 is the last one; 28 is refused without a write.
    receiver.Freq()->setValue(28);
    EXPECT_TRUE(writes().empty());
}

TEST_F(ReceiverTest, DisabledStepsShowTheirNoticeWithADgsCurve)
{
    auto control = com::make<test::FakeParamControl>();
    for (PRProperty* p : {receiver.Gain(), receiver.PulserMode()}) {
        p->bindParamControl(control);
        auto pages = vb::Array<int16_t>::of({0});
        p->SetMenus(pages);
    }
    receiver.setMenuNo(0);
    receiver.setEnabled(vb::False);
    context().DGSCurveActive = true;
    harness.boxes().answer(forms::vbOK);
    harness.boxes().answer(forms::vbOK);
    control->down();
    ASSERT_EQ(harness.boxes().shown().size(), 2u);
    // Gain and mode each have their own text, and the notices come in the order in which the
    // parameters were bound.
    EXPECT_TRUE(harness.boxes().shown()[0].prompt.startsWith(QStringLiteral("Modification")));
    EXPECT_TRUE(harness.boxes().shown()[1].prompt.startsWith(QStringLiteral("Changing")));
}

class ModeDisplay : public forms::Form {
public:
    forms::PictureBox* value = nullptr;

protected:
    void design() override { value = add<forms::PictureBox>(QStringLiteral("picValue")); }
};

TEST_F(ReceiverTest, LanguageHandleReplacesTheModeItems)
{
    ModeDisplay form;
    form.Load();
    gdi::Recorder recorder(QSizeF(80, 30), 96, form.value->canvas().target());
    // From here on the recorder receives the drawing, so the text shown can be read back.
    form.value->canvas().setTarget(&recorder);
    PRProperty* mode = receiver.PulserMode();
    mode->bindValueDisplay(form.value);
    auto pages = vb::Array<int16_t>::of({0});
    mode->SetMenus(pages);
    // Setting the menu page draws the value again. The recorder collects drawings from earlier
    // calls too, so the last text is the one that counts.
    auto shown = [&] {
        mode->setMenuNo(0);
        QString text;
        for (const gdi::DrawOp& op : recorder.ops())
            if (op.kind == gdi::DrawOp::Kind::Text)
                text = op.text;
        return text;
    };
    EXPECT_EQ(shown(), QStringLiteral("Single"));
    // The new handle replaces the item texts and keeps the chosen item: mode 0 is still shown, now
    // under its new name.
    receiver.setLangHandle(0);
    EXPECT_EQ(shown(), QStringLiteral("SINGLE"));
    mode->setValue(1);
    EXPECT_EQ(shown(), QStringLiteral("DUAL"));
}

// The height of the first back-wall echo above the zero line on the simulated block.
int backWallHeight(ports::Simulation& sim)
{
    ports::ShotConditions shot;
    // Takes the receiver's settings as they stand now, so a gain set just before the call is in
    // the shot.
    shot.receiver = sim.pulserReceiver().settings();
    std::vector<uint16_t> samples(4000);
    sim.testBlock().fillShot(samples, shot);
    const double t = sim.testBlock().backWallTimeUs(1);
    // Time in µs times sample rate in MHz gives the sample index of the echo.
    const int centre = int(t * shot.sampleRateMHz);
    int height = 0;
    // Searches 40 samples to either side, cut to the ends of the buffer. Deflections both ways
    // from the zero line at 511 count; with no samples in the window the height is 0.
    for (int n = std::max(0, centre - 40); n < std::min(int(samples.size()), centre + 40); ++n)
        height = std::max(height, std::abs(int(samples[size_t(n)]) - 511));
    return height;
}

// Uses no fixture, so it sets up the harness, the bus and the context itself.
TEST(SimulatedBoards, GainChangesTheEchoHeight)
{
    forms::test::Harness harness;
    auto backend = std::make_unique<ports::Simulation>();
    // Taken before the backend moves into the bus, which owns it from then on; the reference is
    // good for as long as the bus lives.
    ports::Simulation& sim = *backend;
    ports::ScopedBus bus(std::move(backend));
    resetContext();
    Korin34Pul pulser;
    pulser.m_ADBase = kAD;
    pulser.setBaseAddress(kPR);
    Korin34Rec receiver;
    receiver.setBaseAddress(kPR);
    // Creation leaves the firing level to the first Fire.
    pulser.Fire(vb::True);
    EXPECT_EQ(sim.pulserReceiver().settings().firingLevelCode, 115);
    EXPECT_NEAR(sim.pulserReceiver().settings().gainDb, 30, 0.5);
    // The two counter bytes for 500 Hz put together: 98 + 255 * 256.
    EXPECT_EQ(sim.digitizer().repetitionReload(), 65378);

    receiver.Gain()->setValue(14);
    const int low = backWallHeight(sim);
    receiver.Gain()->setValue(20);
    const int high = backWallHeight(sim);
    EXPECT_NEAR(sim.pulserReceiver().settings().gainDb, 20, 0.5);
    // A very small echo would make the ratio below meaningless, so the test stops here.
    ASSERT_GT(low, 5);
    // 6 dB more gain is a factor of 10^(6/20), about 2, in height. The tolerance accepts 1.75 to
    // 2.25.
    EXPECT_NEAR(double(high) / low, 2.0, 0.25) << low << " " << high;
}

} // namespace
} // namespace dravik36
