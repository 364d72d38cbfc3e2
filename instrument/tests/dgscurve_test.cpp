/*
 * Drives the DGS part of a digitizer through its properties and the wizard's lists, with scripted
 * ports, answered message boxes and a recording A-scan control. Choosing a probe loads its file,
 * sets instrument parameters, fills the diameter list and draws the back wall as curve 1 and the
 * chosen reflector as curve 2. Creating the DGS curve then sets the gain and loads curve 0, which
 * can be switched on and off or turned into a DAC curve. The tests therefore choose a probe first
 * and clear the recorded calls before the step they look at.
 */
#include "context.h"
#include "dgsascan.h"
#include "dgscurve.h"
#include "dgsfixtures.h"
#include "fakes.h"
#include "korin34dig.h"

#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/scripted.h>

#include <gtest/gtest.h>

#include <cmath>

namespace dravik36 {
namespace {

using test::simpleProbe;
using test::simpleTable;

// A digitizer with its DGS part, a recording A-scan control and the two
// lists of the set-up wizard on a form.
class DGSCurveTest : public ::testing::Test {
protected:
    // The gain gets its limits of 0 to 120 before the digitizer receives it, because curve
    // creation is refused outside them. The table and the simple probe are written before a test
    // makes its first choice.
    DGSCurveTest() : bus(std::make_unique<ports::ScriptedBackend>())
    {
        resetContext();
        context().UnitFactor = 1;
        context().UnitText = QStringLiteral("mm");
        gain = com::make<PRProperty>();
        gain->setIsNumeric(vb::True);
        gain->setMinValue(0);
        gain->setMaxValue(120);
        gain->setValue(30);
        dig.setBaseAddress(0x240);
        dig.setGainProperty(gain.get());
        dig.setDGS(makeDigitizerDGS(dig));
        ascan = com::make<test::StoreAScan>();
        dig.setAScan(ascan);
        QObject::connect(&dig, &Korin34Dig::ChangeDGSState, [this](int16_t m) { states.push_back(m); });
        form.Load();
        probes = form.add<forms::ComboBox>(QStringLiteral("ProbList"));
        probes->setStyle(2);
        diameters = form.add<forms::ComboBox>(QStringLiteral("DiametrList"));
        diameters->setStyle(2);
        folder.table(simpleTable());
        folder.probe(QStringLiteral("simple.dgs"), simpleProbe());
    }
    // The form is declared after the digitizer and so is destroyed before it. Unbinding first
    // keeps the digitizer from holding pointers to lists that are gone, and the context reset
    // keeps the unit set here from reaching the next test.
    ~DGSCurveTest() override
    {
        dig.setDGSPrbCombobox(nullptr);
        dig.setDGSDiamCombobox(nullptr);
        dig.setAScan({});
        form.Unload();
        resetContext();
    }

    DGSCurve& dgs() { return *dgsOf(dig); }
    // The wizard's binding, then the operator's choice of a probe.
    void choose(const QString& probe)
    {
        dig.setDGSPrbCombobox(probes);
        dig.setDGSDiamCombobox(diameters);
        probes->Clear();
        probes->AddItem(probe);
        // Cleared after the binding, so the list holds just what the choice itself causes.
        ascan->clearCalls();
        // Setting the index stands for the operator's click and starts the loading.
        probes->setListIndex(0);
    }
    int16_t maxY(int curve) const
    {
        // Starts at 0, so a curve without points gives 0.
        int16_t m = 0;
        for (const DACPoint& p : ascan->curves[size_t(curve)])
            m = std::max(m, p.Y);
        return m;
    }
    int16_t minY(int curve) const
    {
        // Starts at the largest int16_t, so a curve without points gives 32767 and passes a
        // lower-limit check; maxY tells such a curve apart.
        int16_t m = 32767;
        for (const DACPoint& p : ascan->curves[size_t(curve)])
            m = std::min(m, p.Y);
        return m;
    }

    // The order matters: harness, ports and DGS folder exist before the digitizer and the form,
    // and outlive them on the way down.
    forms::test::Harness harness;
    ports::ScopedBus bus;
    test::ScopedDGSFolder folder;
    com::Ref<PRProperty> gain;
    Korin34Dig dig;
    com::Ref<test::StoreAScan> ascan;
    forms::Form form;
    forms::ComboBox* probes = nullptr;
    forms::ComboBox* diameters = nullptr;
    std::vector<int16_t> states;
};

TEST_F(DGSCurveTest, ChoosingAProbeSetsTheInstrumentAndBuildsBothReferenceCurves)
{
    DGSProbeData p = simpleProbe();
    p.dgsDelayMM = 10;
    p.dgsDelayUSVel = 2500; // t0 8 µs; the first distance lies inside the delay line
    folder.probe(QStringLiteral("Delay.dgs"), p);
    choose(QStringLiteral("DELAY"));

    // Names come back padded with blanks to ten characters; the diameter text below follows the
    // same rule.
    EXPECT_EQ(dig.DGSProbName(), QStringLiteral("DELAY     "));
    EXPECT_EQ(dig.DGSAddGain(), 4);
    EXPECT_EQ(dig.Range()->Value(), 200);
    EXPECT_EQ(dig.Angle()->Value(), 45);
    EXPECT_EQ(dig.USVelocity()->Value(), 5000);
    EXPECT_EQ(dig.DisplayDelay()->Value(), 8);
    EXPECT_EQ(dig.ProbeDelay()->Value(), 8);
    // These four are set from the probe and locked, while the range stays open to the operator.
    for (PRProperty* q : {dig.Angle(), dig.USVelocity(), dig.DisplayDelay(), dig.ProbeDelay()})
        EXPECT_FALSE(q->Enabled());
    EXPECT_TRUE(dig.Range()->Enabled());

    // One entry per reflector row, each being the row's G times the 10 mm diameter: 0.1 gives 1
    // mm.
    ASSERT_EQ(diameters->ListCount(), 14);
    EXPECT_EQ(diameters->List(0), QStringLiteral("1 mm"));
    EXPECT_EQ(diameters->List(1), QStringLiteral("1.5 mm"));
    EXPECT_EQ(diameters->ListIndex(), 0);
    EXPECT_EQ(dig.DGSDiam(), QStringLiteral("1 mm      "));

    EXPECT_EQ(dig.DacMode()->Value(), 4);
    // The table has 21 distances, and the one inside the delay line is gone.
    EXPECT_EQ(dig.DacPoints()->Value(), 20);
    EXPECT_EQ(dig.dgsPoints, 20);
    EXPECT_EQ(dig.DacCurve()->Value(), 1);
    // The state is reported once, although choosing the probe also selects a diameter.
    EXPECT_EQ(states, std::vector<int16_t>{4});
    // Curves 0 and 2 are hidden before the back wall is loaded; curve 2 is made visible just
    // before it gets its points, and curve 0 ends hidden.
    EXPECT_EQ(ascan->calls, (QStringList{QStringLiteral("CurveVisible(0)=0"), QStringLiteral("CurveVisible(2)=0"),
                                         QStringLiteral("SetCurveMileStones(1,20)"),
                                         QStringLiteral("CurveVisible(2)=1"),
                                         QStringLiteral("SetCurveMileStones(2,20)"),
                                         QStringLiteral("CurveVisible(0)=0")}));
    EXPECT_FLOAT_EQ(ascan->curves[1][0].DACTime, 10);
    EXPECT_EQ(maxY(1), 410);
    EXPECT_GE(minY(1), 2);
    // Reflector 0 lies 6 dB under the back wall at the first point kept: 0.501 × 410.4.
    EXPECT_EQ(ascan->curves[2][0].Y, 205);
}

TEST_F(DGSCurveTest, TheReferenceEchoSetsTheGainAndLoadsTheWorkingCurve)
{
    choose(QStringLiteral("SIMPLE"));
    // Back wall 1, reflector 0 at 6 dB below it; the probe adds 4 dB for a reference block.
    struct Case {
        bool refBlock;
        float transferLoss, expected;
    };
    // From a gain of 30: 30 + 6 + 4 = 40 with the block, 36 without it, and 42 with 2 dB of
    // transfer loss on top.
    for (const Case& c : {Case{true, 0, 40}, Case{false, 0, 36}, Case{true, 2, 42}}) {
        // The round before left the raised gain here; without this reset the increases would add
        // up.
        gain->setValue(30);
        dgs().dgsTransferLoss = c.transferLoss;
        // Cleared in each round, so the check after the loop sees the calls of the last creation
        // alone.
        ascan->clearCalls();
        EXPECT_TRUE(dig.CreateDGSCurve(c.refBlock ? vb::True : vb::False));
        EXPECT_EQ(gain->Value(), c.expected);
        // The gain from before the raise is kept, as switching off has to restore it.
        EXPECT_EQ(dgs().dgsGain, 30);
    }
    EXPECT_EQ(ascan->calls, (QStringList{QStringLiteral("SetCurveMileStones(0,21)"), QStringLiteral("DACMode=5")}));
    // Curve 0 is drawn against its own maximum, unlike curve 2, so it peaks at 410 and not at 205.
    EXPECT_EQ(maxY(0), 410);
    EXPECT_GE(minY(0), 1);

    // Switched on the curve stays in set-up mode 5; off gives the gain back.
    dig.setDGSActive(vb::True);
    EXPECT_TRUE(dig.DGSActive());
    EXPECT_EQ(ascan->dacMode, 5);
    dig.setDGSActive(vb::False);
    EXPECT_EQ(ascan->dacMode, 6);
    EXPECT_EQ(gain->Value(), 30);
}

TEST_F(DGSCurveTest, AGainOutsideItsRangeIsRefusedWithTheDGSMessage)
{
    choose(QStringLiteral("SIMPLE"));
    gain->setValue(110.5f); // + 10 dB = 120.5
    ascan->clearCalls();
    // The answer is queued beforehand because the box comes up inside the call below.
    harness.boxes().answer(forms::vbOK);
    EXPECT_FALSE(dig.CreateDGSCurve(vb::True));
    EXPECT_EQ(gain->Value(), 110.5f);
    // The starting gain is noted even when the creation is refused.
    EXPECT_EQ(dgs().dgsGain, 110.5f);
    EXPECT_TRUE(ascan->calls.isEmpty());
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    const forms::MessageBoxRequest& box = harness.boxes().shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("Attention!"));
    EXPECT_TRUE(box.systemModal());
    EXPECT_EQ(box.prompt, QStringLiteral("One of the Following Parameters \r· Gain\r· Reference Attenuation\r"
                                         "· Material Attenuation\r· Transfer Loss\rwas not setup correctly\r"
                                         "Creation of DGS curve is impossible\rCorrect settings then try again"));
    EXPECT_EQ(test::beepsIn(test::writes(*bus)), 1);

    gain->setValue(110); // exactly 120 is accepted
    EXPECT_TRUE(dig.CreateDGSCurve(vb::True));
    EXPECT_EQ(gain->Value(), 120);
}

TEST_F(DGSCurveTest, DamagedProbeDataKeepsThePreviousCurves)
{
    choose(QStringLiteral("SIMPLE"));
    const std::vector<DACPoint> before = ascan->curves[1];
    DGSProbeData zero = simpleProbe();
    zero.dgsMetUSVel = 0;
    folder.probe(QStringLiteral("zero.dgs"), zero);
    // ZERO has a file with a zero velocity and MISSING has no file; both must end the same way.
    for (const char* name : {"ZERO", "MISSING"}) {
        harness.boxes().answer(forms::vbOK);
        choose(QString::fromLatin1(name));
        // No recorded call means the data were refused before a curve was touched.
        EXPECT_TRUE(ascan->calls.isEmpty()) << name;
        EXPECT_EQ(dig.DGSProbName(), QStringLiteral("SIMPLE    "));
        EXPECT_EQ(dig.USVelocity()->Value(), 5000);
        // 21 is the count of the simple probe, which loses no distance to a delay line.
        EXPECT_EQ(dig.DacPoints()->Value(), 21);
    }
    EXPECT_EQ(harness.boxes().shown().size(), 2u);
    EXPECT_EQ(ascan->curves[1].size(), before.size());
}

TEST_F(DGSCurveTest, AttenuationsReachTheCurvesOnlyWhileASpinnerIsBound)
{
    choose(QStringLiteral("SIMPLE"));
    ascan->clearCalls();
    dig.MaterialAtten()->setValue(50);
    dig.ReferenseAtten()->setValue(50);
    dig.TransferLoss()->setValue(3);
    // The properties hold 50, 50 and 3 now, but the DGS part still works with zeros.
    EXPECT_EQ(dig.DGSMatAtten(), 0);
    EXPECT_EQ(dig.DGSRefAtten(), 0);
    EXPECT_EQ(dig.DGSTransferLoss(), 0);
    EXPECT_TRUE(ascan->calls.isEmpty());

    auto spin = com::make<test::FakeSpin>();
    for (PRProperty* p : {dig.MaterialAtten(), dig.ReferenseAtten(), dig.TransferLoss()})
        p->setSpin(spin);
    // The property already holds 3 from above, so 4 is a real change.
    dig.TransferLoss()->setValue(4);
    EXPECT_EQ(dig.DGSTransferLoss(), 4);
    dig.MaterialAtten()->setValue(100);
    EXPECT_EQ(dig.DGSMatAtten(), 100);
    // Transfer loss enters the gain and not the curves, so it redraws nothing. Material
    // attenuation reloads curve 2 alone, since the back wall curve uses the reference attenuation.
    EXPECT_EQ(ascan->calls, (QStringList{QStringLiteral("SetCurveMileStones(2,21)"), QStringLiteral("CurveVisible(0)=0")}));
    // 100 dB/m over the 100 mm of the last point: 20 dB lower than without.
    EXPECT_EQ(ascan->curves[2][20].Y, int16_t(std::floor(std::pow(10.0, -26 / 20.0) * 0.1 * 204 * 511 / 254)));
    ascan->clearCalls();
    dig.ReferenseAtten()->setValue(100);
    EXPECT_EQ(dig.DGSRefAtten(), 100);
    // Reference attenuation changes the back wall's maximum, and curve 2 is drawn against that
    // maximum, so both curves are loaded again.
    EXPECT_EQ(ascan->calls.filter(QStringLiteral("SetCurveMileStones")),
              (QStringList{QStringLiteral("SetCurveMileStones(1,21)"), QStringLiteral("SetCurveMileStones(2,21)")}));
    // Curve 1 is scaled to its own new peak, so the attenuation bends it without lowering the top.
    EXPECT_EQ(maxY(1), 410);
    for (PRProperty* p : {dig.MaterialAtten(), dig.ReferenseAtten(), dig.TransferLoss()})
        p->setSpin({});
}

TEST_F(DGSCurveTest, TheDGSCurveBecomesADACCurve)
{
    choose(QStringLiteral("SIMPLE"));
    ASSERT_TRUE(dig.CreateDGSCurve(vb::True));
    dig.setDGSActive(vb::True);
    dig.DacMode()->setEnabled(vb::False); // locked while DGS is active
    ascan->clearCalls();
    dig.ConvertDGSToDAC();
    EXPECT_FALSE(dig.DGSActive());
    // The conversion has to reach mode 1 although the property is disabled.
    EXPECT_EQ(dig.DacMode()->Value(), 1);
    // The DGS points are taken over into the DAC array; point 20 keeps its 40 µs.
    EXPECT_EQ(dig.m_dacPointArray[0].Y, dig.m_dgsPointArray[0].Y);
    EXPECT_EQ(dig.m_dacPointArray[20].DACTime, 40);
    // No change reaction ran: the control keeps its mode until the next change.
    EXPECT_EQ(ascan->calls, QStringList{QStringLiteral("SetCurveMileStones(0,21)")});
}

} // namespace
} // namespace dravik36

#include "moc_dgsascan.cpp"
