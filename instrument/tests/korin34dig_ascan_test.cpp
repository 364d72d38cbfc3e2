// The digitizer driving the real A-scan control, placed by ProgID on a form
// as the instrument's windows place it, on a scripted digitizer board.
#include "testsupport/buildfiles.h"
#include "context.h"
#include "fakes.h"
#include "korin34dig.h"

#include <com/create.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/site.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/digitizer_map.h>
#include <ports/scripted.h>

#include <gtest/gtest.h>

#include <cmath>

namespace dravik36 {
namespace {

namespace digmap = ports::digitizer;

// Presets the registers before the bus takes the backend. Each offset is added to the default base
// address, so the fixture must give the digitizer that same base or the presets are never read.
std::unique_ptr<ports::ScriptedBackend> scriptedDigitizer()
{
    auto b = std::make_unique<ports::ScriptedBackend>();
    const uint16_t base = digmap::kDefaultBase;
    b->setValue(base + digmap::kIdentification, digmap::kIdentificationValue);
    b->setValue(base + digmap::kControl, digmap::kStatusTriggered);
    b->setValue(base + digmap::kData, digmap::kZeroLevel);
    return b;
}

// Holds one digitizer bound to one placed control. The members are all constructed before the
// constructor body runs, so the steps in the body, not the member order, decide when units,
// library, form and binding take effect.
class RealAScan : public ::testing::Test {
protected:
    RealAScan() : bus(scriptedDigitizer())
    {
        // The context is shared between tests, so it is cleared first. The unit entries come after
        // the reset, which would otherwise wipe them.
        resetContext();
        context().UnitFactor = 1;
        context().UnitText = QStringLiteral("mm");
        EXPECT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Pirel35.so")), com::S_OK);
        form.Load();
        // Creating the control by its ProgID needs the library registered above. The form is
        // loaded first because it is the container that the control is placed on.
        ascan = forms::placeControl<_DPirel35>(form, QString::fromLatin1(pirel35::kProgId), QStringLiteral("AScan1"));
        dig.setBaseAddress(int16_t(digmap::kDefaultBase));
        gain->SetSteps(vb::Array<float>::of({0.5f}));
        gain->setMaxValue(120);
        gain->setValue(30);
        dig.setGainProperty(gain.get());
        dig.setAScan(ascan);
        // Binding alone copies no settings to the control. This call hands over the digitizer's
        // parameters, such as gate A at 30 mm with a width of 40 mm, which the peak tests count
        // on.
        dig.ApplyAScanSettings();
    }
    ~RealAScan() override
    {
        // The digitizer lets go of the control before the control stops and is released, and the
        // form that hosts it is unloaded last. The null check covers a control that could not be
        // placed.
        dig.setAScan(nullptr);
        if (ascan)
            ascan->StopOperation();
        ascan.reset();
        form.Unload();
        resetContext();
    }

    forms::test::Harness harness;
    ports::ScopedBus bus;
    forms::Form form;
    com::Ref<_DPirel35> ascan;
    Korin34Dig dig;
    com::Ref<PRProperty> gain = com::make<PRProperty>();
};

// A frozen trace with three echoes of 400 units in gate A (30 to 70 mm of 100 mm).
class FrozenTrace : public RealAScan {
protected:
    // Freezing comes before the points are given, so that the trace under test is the injected one
    // and not a live one from the board. With 400 points over 100 mm, index 150 lies at 37.5 mm,
    // 200 at 50 mm and 250 at 62.5 mm.
    FrozenTrace()
    {
        dig.ASwitch()->setValue(1);
        dig.Freeze();
        std::vector<int16_t> trace(400, 0);
        for (int at : {150, 200, 250})
            for (int i = 0; i < 3; ++i)
                trace[size_t(at + i)] = 400;
        ascan->SetAScanPoints(trace, 400);
    }
};

TEST_F(FrozenTrace, PeaksOfSeveralEchoes)
{
    // Sixteen elements hold eight pairs of time and level. Three echoes fill elements 0 to 5, and
    // the rest must come back as zero.
    vb::Array<float> res(0, 15);
    ASSERT_EQ(dig.FindAllPeaks(0, 0, 0, res), 3);
    const double velocity = 3.255; // mm/µs
    for (int i = 0; i < 3; ++i) {
        const double path = (150 + 50 * i) / 400.0 * 100; // mm
        // For the first echo this gives 2 * 37.5 / 3.255 + 0.15, about 23.19 µs. The level below
        // is the same for all three, about 3.91 dB.
        EXPECT_NEAR(res(2 * i), 2 * path / velocity + 0.15, 0.1) << "two-way time after the display delay";
        EXPECT_NEAR(res(2 * i + 1), 20 * std::log10(400.0 / 255), 0.01) << "dB against full screen";
    }
    EXPECT_FLOAT_EQ(res(6), 0);
    EXPECT_FLOAT_EQ(res(15), 0);
    EXPECT_EQ(dig.FindAllPeaks(1, 0, 0, res), 0) << "gate B is off";
}

TEST_F(FrozenTrace, GatesSetByEitherCallMoveTheControlsGates)
{
    vb::Array<float> res(0, 15);
    dig.SetGate(0, 35, 20); // 35 to 55 mm: the echoes at 37.5 and 50 mm
    EXPECT_EQ(dig.FindAllPeaks(0, 0, 0, res), 2);
    // The first argument is a set of flags, 1 for gate A and 2 for gate B, unlike SetGate, where 0
    // names gate A.
    dig.SetGates(1, vb::True, 20, 60, 5, vb::False, 40, 0, 0); // 60 to 65 mm: the one at 62.5 mm
    EXPECT_EQ(dig.FindAllPeaks(0, 0, 0, res), 1);
    EXPECT_FLOAT_EQ(dig.AStart()->Value(), 60);
    dig.SetGates(1, vb::True, 20, 9000, 5, vb::False, 40, 0, 0);
    EXPECT_FLOAT_EQ(dig.AStart()->Value(), 60) << "a start beyond the limit leaves the parameter";
    EXPECT_EQ(dig.FindAllPeaks(0, 0, 0, res), 0) << "while the control's gate moves beyond the trace";
    // The gate from 30 to 70 mm spans all three echoes again, so only the threshold can keep them
    // out.
    dig.SetGates(1, vb::True, 90, 30, 40, vb::False, 40, 0, 0);
    EXPECT_EQ(dig.FindAllPeaks(0, 0, 0, res), 0) << "the echoes stay below a threshold of 90 %";

    // Display mode 3 is RF, where thresholds between -5 and 5 are not allowed. Coming down from
    // 90, a value of 4 is carried on to -5.
    dig.Display()->setValue(3);
    dig.AThreshold()->setValue(4);
    EXPECT_EQ(ascan->GateAThreshold(), -5) << "the dead zone is read from the control's display mode";
}

TEST_F(FrozenTrace, FreezePeakAndGainChangeCycle)
{
    EXPECT_TRUE(dig.IsFreezed());
    context().FrozenGain = 30;
    // The change is counted from the gain at freezing: 33 - 30 = 3 dB. The read-out scales the
    // frozen points by it, so 400 becomes 400 * 10^0.15, about 565.
    dig.SetGainChange(33);
    EXPECT_FLOAT_EQ(ascan->GainChange(), 3);
    vb::Array<int16_t> points;
    ASSERT_EQ(dig.GetAScanPoints(points), 400);
    EXPECT_EQ(points(150), int16_t(std::lround(400 * std::pow(10.0, 3.0 / 20))));

    dig.StartFreezePeak();
    EXPECT_FALSE(dig.IsFreezed());
    EXPECT_TRUE(context().PeakFrozen);
    EXPECT_TRUE(ascan->FreezePeak());
    dig.Unfreeze();
    EXPECT_FALSE(ascan->FreezePeak()) << "unfreezing ends the peak hold";
    // Taken against the frozen gain this would be 4 dB, so a value still at 3 shows that the call
    // was ignored and not merely repeated.
    dig.SetGainChange(34);
    EXPECT_FLOAT_EQ(ascan->GainChange(), 3) << "a live trace takes no gain change";
}

class ButtonForm : public forms::Form {
public:
    forms::CommandButton* dbmm = nullptr;

protected:
    // The pointer stays null until the form is loaded and this runs, so Load must come before the
    // button is handed to panelButtons.
    void design() override { dbmm = add<forms::CommandButton>(QStringLiteral("cmdDBMM")); }
};

TEST_F(FrozenTrace, DacModeTransitionsWithPointsRecordedFromTheGatedEcho)
{
    ButtonForm buttons;
    buttons.Load();
    panelButtons().DBMMButton = buttons.dbmm;
    dig.setMenuNo(6);
    // Reading the bus writes also empties them, so the beep count further down covers only what
    // happens from here on.
    test::writes(*bus);

    // The curve modes are 0 none, 1 DAC, 2 TCG, 3 recording and 4 DGS. With no points recorded,
    // the step from 0 passes over 1 and 2.
    dig.DacMode()->StepUp();
    EXPECT_FLOAT_EQ(dig.DacMode()->Value(), 3) << "DAC and TCG need two points";
    EXPECT_EQ(ascan->DACMode(), 3);
    EXPECT_TRUE(buttons.dbmm->Visible()) << "recording on the dB/mm page";

    dig.DacPoints()->StepUp(); // the echo at 37.5 mm
    // The gate now spans 45 to 55 mm and holds only the echo at 50 mm, which is the one the next
    // step records.
    dig.SetGate(0, 45, 10);
    dig.DacPoints()->StepUp(); // the one at 50 mm
    dig.DacPoints()->StepUp(); // the same echo again: refused
    EXPECT_FLOAT_EQ(dig.DacPoints()->Value(), 2);
    EXPECT_EQ(test::beepsIn(test::writes(*bus)), 1);
    EXPECT_NEAR(dig.m_dacPointArray[0].DACTime, 2 * 37.5 / 3.255 + 0.15, 0.1);
    EXPECT_NEAR(dig.m_dacPointArray[1].DACTime, 2 * 50 / 3.255 + 0.15, 0.1);
    EXPECT_EQ(dig.m_dacPointArray[1].Y, 400);
    EXPECT_FLOAT_EQ(dig.m_dacPointArray[1].Gain, 30);

    // With two points recorded TCG is open, so the step down from 3 stops at 2 and does not pass
    // on to 0.
    dig.DacMode()->StepDown();
    EXPECT_FLOAT_EQ(dig.DacMode()->Value(), 2);
    EXPECT_EQ(ascan->DACMode(), 2);
    EXPECT_EQ(ascan->CurveMode(), 0) << "TCG shows no curve";
    EXPECT_FALSE(buttons.dbmm->Visible());
    vb::Array<int16_t> levels(0, 399);
    EXPECT_FALSE(dig.GetDacArray(levels));

    dig.DacMode()->StepDown();
    EXPECT_FLOAT_EQ(dig.DacMode()->Value(), 1);
    EXPECT_EQ(ascan->CurveMode(), 1);
    vb::Array<DACPoint> points(0, 39);
    EXPECT_EQ(dig.GetDACPoints(points), 2);
    ASSERT_TRUE(dig.GetDacArray(levels));
    EXPECT_GT(*std::max_element(levels.begin(), levels.end()), 0);
    // The button belongs to the local form, so the shared pointer is cleared before that form goes
    // out of scope.
    panelButtons() = {};
}

TEST_F(FrozenTrace, GatesSetTogetherReadBackThroughEveryParameter)
{
    // The instrument's getters answer what SetGates gave; the control's own
    // gate properties keep their values (the control moves only its gates).
    const float aStartBefore = ascan->GateAStart();
    // Flag value 3 is 1 + 2 and addresses both gates. Gate A then spans 31.5 to 39 mm, which
    // leaves only the first echo inside.
    dig.SetGates(3, vb::True, 25, 31.5f, 7.5f, vb::True, 40, 52, 12);
    EXPECT_FLOAT_EQ(dig.ASwitch()->Value(), 1);
    EXPECT_FLOAT_EQ(dig.AThreshold()->Value(), 25);
    EXPECT_FLOAT_EQ(dig.AStart()->Value(), 31.5f);
    EXPECT_FLOAT_EQ(dig.AWidth()->Value(), 7.5f);
    EXPECT_FLOAT_EQ(dig.BSwitch()->Value(), 1);
    EXPECT_FLOAT_EQ(dig.BThreshold()->Value(), 40);
    EXPECT_FLOAT_EQ(dig.BStart()->Value(), 52);
    EXPECT_FLOAT_EQ(dig.BWidth()->Value(), 12);
    EXPECT_FLOAT_EQ(ascan->GateAStart(), aStartBefore);
    vb::Array<float> res(0, 15);
    EXPECT_EQ(dig.FindAllPeaks(0, 0, 0, res), 1) << "the echo at 37.5 mm lies in the new gate A";
}

TEST_F(FrozenTrace, DbPerMmStartsAndCancelsOnTheControl)
{
    ButtonForm buttons;
    buttons.Load();
    panelButtons().DBMMButton = buttons.dbmm;
    dig.setMenuNo(6);
    dig.DacMode()->StepUp();
    ASSERT_EQ(ascan->DACMode(), 3);

    // The least correction the control takes starts a curve of 40 points.
    ascan->setDBMM(0.0009f);
    EXPECT_FLOAT_EQ(dig.DacPoints()->Value(), 40);
    EXPECT_EQ(dig.m_dacPointArray[0].Y, 511);
    EXPECT_FLOAT_EQ(dig.m_dacPointArray[0].Gain, -0.0009f);
    EXPECT_EQ(buttons.dbmm->BackColor(), gdi::RGB(0, 255, 0)) << "the dB/mm button shows the curve";

    ascan->DelDACPoint(); // ends the dB/mm curve; 39 points stay as a DAC curve
    EXPECT_EQ(ascan->DBMM(), 0.0f);
    EXPECT_FLOAT_EQ(dig.m_dacPointArray[0].Gain, 30) << "the points take the receiver gain";
    EXPECT_FLOAT_EQ(dig.m_dacPointArray[38].Gain, 30);
    EXPECT_EQ(buttons.dbmm->BackColor(), gdi::RGB(192, 192, 192));

    ascan->setDBMM(0.0005f); // below the least: no curve
    EXPECT_FLOAT_EQ(dig.DacPoints()->Value(), 0);
    panelButtons() = {};
}

TEST_F(FrozenTrace, SpectrumAndMarksAreReadFromTheControl)
{
    vb::Array<int16_t> values(0, 1023), signal;
    EXPECT_EQ(dig.GetFFTSpectrum(values, signal), 0) << "not in the spectrum display";
    ascan->setDisplayMode(4);
    ASSERT_EQ(ascan->DisplayMode(), 4);
    std::vector<int16_t> spectrum(1024), gated(300);
    // The ramp restarts every 200 values, so the checks at 199 and 200 expect 199 and then 0. A
    // read-out shifted by one element would fail there.
    for (int i = 0; i < 1024; ++i)
        spectrum[size_t(i)] = int16_t(i % 200);
    for (int i = 0; i < 300; ++i)
        gated[size_t(i)] = int16_t(511 + (i % 7) * 10);
    ascan->SetFFTValues(spectrum, gated, 300);
    const std::array<FFTMark, 3> marks{FFTMark{2.5f, 120, 40}, FFTMark{-1, 0, 0}, FFTMark{4.75f, 230, 12}};
    ascan->SetFFTMarks(marks);

    const int16_t n = dig.GetFFTSpectrum(values, signal);
    ASSERT_EQ(n, 300);
    // The signal array is passed in without bounds, and the call sizes it to the 300 gated points,
    // 0 to 299.
    EXPECT_EQ(signal.ubound(), 299);
    for (int i : {0, 1, 199, 200, 1023})
        EXPECT_EQ(values(i), spectrum[size_t(i)]) << i;
    for (int i : {0, 6, 299})
        EXPECT_EQ(signal(i), gated[size_t(i)]) << i;

    vb::Array<FFTMark> read(0, 2);
    // Mark 1 is unset, with a frequency of -1. The place given here must survive the call although
    // the frequency itself is overwritten.
    read(1).x = 7;
    read(1).y = 9;
    dig.GetFFTMarks(read);
    EXPECT_FLOAT_EQ(read(0).Freq, 2.5f);
    EXPECT_EQ(read(0).x, 120);
    EXPECT_EQ(read(0).y, 40);
    EXPECT_FLOAT_EQ(read(1).Freq, -1);
    EXPECT_EQ(read(1).x, 7) << "an unset mark keeps the caller's place";
    EXPECT_FLOAT_EQ(read(2).Freq, 4.75f);
    EXPECT_EQ(read(2).x, 230);
}

} // namespace
} // namespace dravik36
