// What a printout reads from the boards at the moment of printing.
#include "../../context.h"
#include "../../korin34dig.h"
#include "../../korin34pul.h"
#include "../../korin34rec.h"
#include "../../panels/frmdeltas.h"
#include "../../print/capture.h"
#include "../recording_ascan.h"

#include <com/error.h>
#include <forms/testing.h>
#include <ports/scripted.h>
#include <vb/rounding.h>

#include <gtest/gtest.h>

using namespace dravik36;

namespace {

// Builds the three boards on a scripted port bus, links them, and hands them with the name tables
// to CapturePrintData, whose result each test compares with the board properties, the shared
// context and the delta-S data. Context and delta-S data are global, so the constructor resets the
// context before use, and the destructor clears both to keep one test's values out of the next.
class Capture : public ::testing::Test {
protected:
    Capture() : bus(std::make_unique<ports::ScriptedBackend>())
    {
        resetContext();
        context().UnitFactor = 1;
        context().UnitText = QStringLiteral("mm");
        context().BoardName = QStringLiteral("Korin3-5");
        pulser.m_ADBase = 576;
        pulser.setBaseAddress(800);
        receiver.setBaseAddress(800);
        digital.setBaseAddress(576);
        // The digital board works with the receiver's own gain property, so the two must be linked
        // before a capture reads them.
        digital.setGainProperty(receiver.Gain());
    }
    ~Capture() override
    {
        deltaSPrint() = {};
        resetContext();
    }
    // Starts from a complete set of sources on every call, so a test can spoil one entry and get
    // the rest back by calling again. The board pointers refer to fixture members and are valid
    // only while the fixture lives.
    PrintSources sources()
    {
        PrintSources s;
        s.digital = &digital;
        s.pulser = &pulser;
        s.receiver = &receiver;
        s.dampingNames = damping;
        s.pulseWidthNames = widths;
        s.tuningNames = tuning;
        return s;
    }

    forms::test::Harness harness;
    // Members are built in declaration order and destroyed in reverse, so the scripted bus is in
    // place before the boards are constructed and outlives them.
    ports::ScopedBus bus;
    Korin34Pul pulser;
    Korin34Rec receiver;
    Korin34Dig digital;
    std::array<QString, 63> damping{};
    std::array<QString, 256> widths{};
    std::array<QString, 32> tuning{};
};

} // namespace

TEST_F(Capture, SettingsTablesAndLibraryStateAsTheyStandNow)
{
    receiver.Gain()->setValue(20.5f);
    digital.AStart()->setValue(12);
    digital.ASwitch()->setValue(1);
    // The name goes into the slot of the code the board holds now, so the test doesn't depend on
    // which code a new board starts with. The same rounding applies to the pulse width below.
    damping[size_t(vb::Round(pulser.Damping()->Value()))] = QStringLiteral("45 W");
    widths[size_t(vb::Round(pulser.PulseWidth()->Value()))] = QStringLiteral("100 nS");
    context().PeakFrozen = true;
    deltaSPrint() = {3230, QStringLiteral("3.2 mm")};
    PrintSources s = sources();
    s.MultilanguageID = 7;
    s.DeltaSDialogOpen = true;
    s.MeasureReadoutText = QStringLiteral("12.3 mm");

    const PrintCapture c = CapturePrintData(s);
    EXPECT_EQ(c.Gain, 20.5f);
    // Compared with what the property reads back rather than with 12, so the check holds even if
    // the property adjusts the value it was given.
    EXPECT_EQ(c.GateA.Start, digital.AStart()->Value());
    EXPECT_NE(c.GateA.Switch, 0);
    EXPECT_EQ(c.Range, digital.Range()->Value());
    EXPECT_EQ(c.HighFFTMax, digital.HighFFT()->MaxValue());
    EXPECT_EQ(c.DampingName, QStringLiteral("45 W"));
    EXPECT_EQ(c.PulseWidthName, QStringLiteral("100 nS"));
    EXPECT_EQ(c.DGSProbName, QString(10, u' '));
    EXPECT_EQ(c.UnitText, QStringLiteral("mm"));
    EXPECT_EQ(c.BoardName, QStringLiteral("Korin3-5"));
    EXPECT_EQ(c.MultilanguageID, 7);
    EXPECT_TRUE(c.PeakFreezeActive);
    EXPECT_TRUE(c.DeltaSDialogOpen);
    EXPECT_EQ(c.DeltaSText, QStringLiteral("3.2 mm"));
    EXPECT_EQ(c.DeltaSVelocity, 3230.0f);
    EXPECT_EQ(c.MeasureReadoutText, QStringLiteral("12.3 mm"));

    // Without an A-scan control: 400 zero points, no curve, no value measured.
    ASSERT_EQ(vb::UBound(c.m_printPoints), 399);
    EXPECT_TRUE(std::all_of(c.DacArray.begin(), c.DacArray.end(), [](int16_t v) { return v == 0; }));
    // Flag 5 marks a measurement without a value; a measured one carries flag 0. A frequency of -1
    // likewise marks an FFT mark that isn't set.
    EXPECT_EQ(c.Measurements[1].flag, 5);
    EXPECT_EQ(c.m_fftMarks[0].Freq, -1.0f);
}

TEST_F(Capture, ACodeWithoutTextAndAMissingBoard)
{
    // Tables shorter than the code: no text rather than a read past their end.
    PrintSources s = sources();
    s.dampingNames = {};
    EXPECT_EQ(CapturePrintData(s).DampingName, QString());

    s.receiver = nullptr;
    try {
        CapturePrintData(s);
        ADD_FAILURE() << "no error";
    } catch (const com::Error& e) {
        // 91 is the Visual Basic error number for an object variable that is not set.
        EXPECT_EQ(e.number(), 91);
    }
    Korin34Dig unbuilt;
    // Fresh sources bring the receiver back, so the error expected next can come only from the
    // digital board, which has neither a base address nor a gain property.
    s = sources();
    s.digital = &unbuilt;
    EXPECT_THROW(CapturePrintData(s), com::Error);
}

TEST_F(Capture, FromTheAScanControlWhatThePagesUse)
{
    auto ascan = com::make<test::RecordingAScan>();
    ascan->trace = {10, 20, 30};
    ascan->dacLevels.assign(400, 77);
    ascan->measurement = 4.5f;
    ascan->presetDBMM(0.25f);
    digital.setAScan(ascan);
    digital.ASwitch()->setValue(1);
    digital.BSwitch()->setValue(0);
    digital.DacMode()->setValue(1);
    // Discards the calls recorded during setup, so that the count below covers the capture alone.
    ascan->takeCalls();

    PrintCapture c = CapturePrintData(sources());
    ASSERT_EQ(vb::UBound(c.m_printPoints), 2);
    EXPECT_EQ(c.m_printPoints(2), 30);
    EXPECT_EQ(c.DBMM, 0.25f);
    // The last of the 400 levels, which shows that the curve is copied to its end.
    EXPECT_EQ(c.DacArray[399], 77);
    // Gate A alone: its six values, no curve line with fewer than two points, no differences.
    QStringList asked;
    for (const QString& call : ascan->takeCalls(QStringList{QStringLiteral("GetMeasurement")}))
        asked << call;
    EXPECT_EQ(asked.size(), 6);
    EXPECT_EQ(c.Measurements[6].value, 4.5f);
    EXPECT_EQ(c.Measurements[6].flag, 0);
    EXPECT_EQ(c.Measurements[7].flag, 5);

    // FFT display: the spectrum, the gated signal and the marks instead of the trace.
    ascan->spectrum.assign(1024, 50);
    // A different value in the last bin shows that the whole spectrum arrives, not just its
    // beginning.
    ascan->spectrum[1023] = 199;
    ascan->signal = {511, 600};
    ascan->marks[1] = {3.5f, 120, 40};
    digital.DacMode()->setValue(0); // no spectrum while a curve mode is on
    digital.Display()->setValue(4);
    // Stops here if the board did not take the FFT display, since the checks below would then be
    // looking at an ordinary trace.
    ASSERT_EQ(digital.Display()->Value(), 4.0f);
    ascan->takeCalls();
    c = CapturePrintData(sources());
    EXPECT_EQ(c.m_fftSpectrum[1023], 199);
    ASSERT_EQ(vb::UBound(c.m_printPoints), 1);
    EXPECT_EQ(c.m_printPoints(1), 600);
    // Only mark 1 was given a frequency, so mark 0 must stay unset and the marks must keep their
    // positions.
    EXPECT_EQ(c.m_fftMarks[0].Freq, -1.0f);
    EXPECT_EQ(c.m_fftMarks[1].Freq, 3.5f);
    EXPECT_EQ(c.m_fftMarks[1].x, 120);
    EXPECT_TRUE(ascan->takeCalls(QStringList{QStringLiteral("GetMeasurement")}).isEmpty());
    // The board belongs to the fixture and lives on after this test body, so it lets go of the
    // local control first.
    digital.setAScan(nullptr);
}
