#include "context.h"
#include "fakes.h"
#include "korin34dig.h"
#include "prmodule.h"
#include "recording_ascan.h"

#include <forms/controls.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <gdi/target.h>
#include <lang/library.h>
#include <ports/scripted.h>

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dravik36 {
namespace {

using test::RecordingAScan;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The pointers are null until Load runs design. The sizes are in twips, at 15 to the pixel for 96
// dpi: 1200 by 450 gives 80 by 30 pixels, and the recorders set on these boxes must have the
// matching size.
class Panel : public forms::Form {
public:
    forms::PictureBox* value = nullptr;
    forms::PictureBox* measure = nullptr;
    forms::CommandButton* dbmm = nullptr;
    forms::CommandButton* delta = nullptr;
    forms::ComboBox* probes = nullptr;

protected:
    void design() override
    {
        value = add<forms::PictureBox>(QStringLiteral("picValue"));
        value->setScaleMode(3);
        value->Move(0, 0, 1200, 450);
        measure = add<forms::PictureBox>(QStringLiteral("picMeasure"));
        measure->setScaleMode(3);
        measure->Move(0, 600, 1500, 450);
        dbmm = add<forms::CommandButton>(QStringLiteral("cmdDBMM"));
        delta = add<forms::CommandButton>(QStringLiteral("cmdDelta"));
        probes = add<forms::ComboBox>(QStringLiteral("cboProbes"));
    }
};

class Digitizer : public ::testing::Test {
protected:
    explicit Digitizer(bool metric = true) : bus(std::make_unique<ports::ScriptedBackend>())
    {
        resetContext();
        // The unit is chosen before the digitizer gets its base address and gain, since defaults
        // and limits depend on it: a range of 100 mm is built as 3.937 in.
        context().UnitFactor = metric ? 1.0f : 25.4f;
        context().UnitText = metric ? QStringLiteral("mm") : QStringLiteral("in");
        // The signals are connected before the base address and the gain are set, so that
        // SetMyGain from the build is counted too.
        QObject::connect(&dig, &Korin34Dig::ChangeOccured, [this] { ++changes; });
        QObject::connect(&dig, &Korin34Dig::SetMyGain, [this] { ++setMyGain; });
        QObject::connect(&dig, &Korin34Dig::FFTChange, [this](vb::Bool b) { fftChanges.push_back(bool(b)); });
        QObject::connect(&dig, &Korin34Dig::ChangeDGSState, [this](int16_t m) { dgsStates.push_back(m); });
        dig.setBaseAddress(0x240);
        gain->SetSteps(vb::Array<float>::of({0.5f}));
        gain->setMaxValue(120);
        gain->setValue(30);
        dig.setGainProperty(gain.get());
        clearEvents();
    }
    ~Digitizer() override
    {
        // Unbinding happens in the destructor body, while the counters that the signal handlers
        // write to still exist. They are declared after the digitizer and so are destroyed before
        // it.
        dig.setAScan(nullptr);
        resetContext();
    }

    // Binds the stand-in and forgets what binding recorded.
    void bind()
    {
        dig.setAScan(ascan);
        // Binding itself records the TOFD mode and StartOperation(). Dropping them lets a test
        // list only the calls it causes.
        ascan->takeCalls();
        clearEvents();
    }
    // setMyGain is left out on purpose: the constructor ends with this call, and the build test
    // still has to see the count of 1. Reading the bus writes discards the beeps so far.
    void clearEvents()
    {
        changes = 0;
        fftChanges.clear();
        dgsStates.clear();
        test::writes(*bus);
    }
    int beeps() { return test::beepsIn(test::writes(*bus)); }

    forms::test::Harness harness;
    ports::ScopedBus bus;
    Korin34Dig dig;
    com::Ref<PRProperty> gain = com::make<PRProperty>();
    com::Ref<RecordingAScan> ascan = com::make<RecordingAScan>();
    int changes = 0;
    int setMyGain = 0;
    std::vector<bool> fftChanges;
    std::vector<int16_t> dgsStates;
};

// ---------------------------------------------------------------- the build

struct Expected {
    const char* name;
    // A pointer to the getter lets one loop check parameters of every kind; it is applied to the
    // digitizer with the ->* or .* operator.
    PRProperty* (Korin34Dig::*get)() const;
    float value, min, max;
    int16_t stepIndex;
    const char* units;
};

void expectBuild(Korin34Dig& dig, std::initializer_list<Expected> rows)
{
    for (const Expected& e : rows) {
        PRProperty* p = (dig.*e.get)();
        // A failed ASSERT returns only from this helper. The rows after a null parameter are
        // skipped, but the calling test goes on.
        ASSERT_NE(p, nullptr) << e.name;
        EXPECT_FLOAT_EQ(p->Value(), e.value) << e.name;
        EXPECT_FLOAT_EQ(p->MinValue(), e.min) << e.name;
        EXPECT_FLOAT_EQ(p->MaxValue(), e.max) << e.name;
        EXPECT_EQ(p->StepIndex(), e.stepIndex) << e.name;
        EXPECT_EQ(p->Units(), QString::fromUtf8(e.units)) << e.name;
    }
}

TEST_F(Digitizer, BuildInMillimetres)
{
    using D = Korin34Dig;
    // The range limits follow from the velocity: 3255 * 3.5 = 11392.5 and 3255 / 8000, about
    // 0.407, gives 0.4. The lower frequency has a maximum of 0, so it cannot be moved until a
    // control is bound.
    expectBuild(dig, {
        {"velocity", &D::USVelocity, 3255, 300, 20000, 3, "m/s"},
        {"range", &D::Range, 100, 0.4f, 11392.5f, 3, "mm"},
        {"display delay", &D::DisplayDelay, 0.15f, 0, 400, 3, "µs"},
        {"probe delay", &D::ProbeDelay, 0, 0, 70, 0, "µs"},
        {"reject", &D::Reject, 0, 0, 99, 2, "%"},
        {"upper FFT", &D::HighFFT, 10, 0.1f, 10, 0, "MHz"},
        {"lower FFT", &D::LowFFT, 0, 0, 0, 0, "MHz"},
        {"gate A start", &D::AStart, 30, 0, 7500, 4, "mm"},
        {"gate A width", &D::AWidth, 40, 0, 7500, 4, "mm"},
        {"gate A threshold", &D::AThreshold, 20, 5, 95, 3, "%"},
        {"gate B start", &D::BStart, 50, 0, 7500, 4, "mm"},
        {"gate B width", &D::BWidth, 25, 0, 7500, 4, "mm"},
        {"gate B threshold", &D::BThreshold, 40, 5, 95, 3, "%"},
        {"angle", &D::Angle, 0, 0, 90, 3, "°"},
        {"DAC points", &D::DacPoints, 0, 0, 40, 0, ""},
        {"transfer loss", &D::TransferLoss, 0, 0, 40, 0, "dB"},
        {"material attenuation", &D::MaterialAtten, 0, 0, 200, 0, "dB/m"},
        {"display", &D::Display, 0, 0, 4, 0, ""},
        {"measured value", &D::MeasValue, 0, 0, 19, 0, ""},
        {"DAC curve", &D::DacCurve, 0, 0, 8, 0, ""},
    });
    EXPECT_FALSE(dig.DacCurve()->Cyclic());
    EXPECT_TRUE(dig.DacMode()->Cyclic());
    EXPECT_FALSE(dig.Display()->IsNumeric());
    EXPECT_EQ(setMyGain, 1) << "once per build";
    EXPECT_FLOAT_EQ(dig.m_diameter, 500);
    EXPECT_FLOAT_EQ(dig.m_thickness, 100);
    // An unset probe name is ten blanks, not an empty string, because the name has a fixed length.
    EXPECT_EQ(dig.DGSProbName(), QString(10, u' '));
}

class InchDigitizer : public Digitizer {
protected:
    InchDigitizer() : Digitizer(false) {}
};

TEST_F(InchDigitizer, BuildInInches)
{
    using D = Korin34Dig;
    // The limits are the metric ones divided by 25.4, for example 7500 / 25.4 = 295.276. The upper
    // range limit comes from the rounded velocity: 128.1 * 3.5 = 448.35.
    expectBuild(dig, {
        {"velocity", &D::USVelocity, 128.1f, 11.8f, 787.4f, 3, "in/ms"},
        {"range", &D::Range, 3.937f, 0.016f, 448.35f, 3, "in"},
        {"gate A start", &D::AStart, 1.181f, 0, 295.276f, 4, "in"},
        {"gate B width", &D::BWidth, 0.984f, 0, 295.276f, 4, "in"},
        {"upper FFT", &D::HighFFT, 10, 0.1f, 10, 0, "MHz"},
    });
    EXPECT_FLOAT_EQ(dig.m_diameter, 16);
    EXPECT_FLOAT_EQ(dig.m_thickness, 4);
    // Dual precision: from 4 in on two decimals.
    dig.Range()->setValue(5.1234f);
    EXPECT_FLOAT_EQ(dig.Range()->Value(), 5.12f);
}

TEST_F(Digitizer, ProbeNameIsKeptInTenCharacters)
{
    // The name has 13 characters and loses the last three. The shorter one below is filled up with
    // seven blanks.
    dig.setDGSProbName(QStringLiteral("MWB45-4E-LONG"));
    EXPECT_EQ(dig.DGSProbName(), QStringLiteral("MWB45-4E-L"));
    dig.setDGSProbName(QStringLiteral("B2S"));
    EXPECT_EQ(dig.DGSProbName(), QStringLiteral("B2S       "));
}

TEST_F(Digitizer, LowerFrequencyStaysBelowTheUpperOnceAControlIsBound)
{
    dig.LowFFT()->setValue(2);
    EXPECT_FLOAT_EQ(dig.LowFFT()->Value(), 0) << "its maximum is still 0";
    bind();
    dig.HighFFT()->setValue(5);
    dig.LowFFT()->setValue(4.9f);
    EXPECT_FLOAT_EQ(dig.LowFFT()->Value(), 4.9f);
    // The two frequencies keep 0.1 MHz apart: a lower one of 4.9 raises the minimum of the upper
    // one to 5, which is its present value.
    EXPECT_FLOAT_EQ(dig.HighFFT()->MinValue(), 5);
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("HighFFT=5", "LowFFT=4.9"));
    EXPECT_EQ(changes, 1) << "only the upper frequency reports a change";
}

// ---------------------------------------------------------------- captions

class Captions : public Digitizer {
protected:
    Captions()
    {
        // The picture box exists only after Load, so the recorder can be set up only then. It
        // wraps the canvas's own target, which is read before it is replaced.
        panel.Load();
        recorder = std::make_unique<gdi::Recorder>(QSizeF(80, 30), 96, panel.value->canvas().target());
        panel.value->canvas().setTarget(recorder.get());
    }
    ~Captions() override
    {
        for (lang::Handle h : loaded)
            lang::FreeLibrary(h);
    }
    // A language library with just these texts.
    lang::Handle library(std::initializer_list<std::pair<int, const char*>> entries)
    {
        // The count of loaded libraries goes into the file name, so a second library in the same
        // test does not overwrite the first.
        const QString path = dir.filePath(QStringLiteral("L%1.lng").arg(loaded.size()));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Each entry is one line with the number, a tab and the text. The text is written as the
        // bytes of the source literal, so characters such as ± arrive in the file unchanged.
        for (const auto& [id, text] : entries)
            f.write(QByteArray::number(id) + '\t' + text + '\n');
        f.close();
        const lang::Handle h = lang::LoadLibrary(path);
        EXPECT_NE(h, 0);
        loaded.push_back(h);
        return h;
    }
    // The item a list parameter shows for its current value.
    QString shownItem(PRProperty& p)
    {
        // Clearing first makes sure that the text collected below comes from this drawing alone.
        recorder->clear();
        p.bindValueDisplay(panel.value);
        auto pages = vb::Array<int16_t>::of({0});
        // A parameter draws only while its page is showing, so it is put on page 0 and page 0 is
        // selected. This replaces the page list the parameter had before.
        p.SetMenus(pages);
        p.setMenuNo(0);
        QString text;
        for (const gdi::DrawOp& op : recorder->ops())
            if (op.kind == gdi::DrawOp::Kind::Text)
                text += op.text;
        // Leaving the page and then unbinding stops later changes of this parameter from drawing
        // into the recorder. The parameter stays on page 1 afterwards.
        p.setMenuNo(1);
        p.bindValueDisplay(nullptr);
        return text;
    }

    QTemporaryDir dir;
    std::vector<lang::Handle> loaded;
    Panel panel;
    std::unique_ptr<gdi::Recorder> recorder;
};

TEST_F(Captions, BuiltInTextsWithoutALibraryAndTheOwnTableBehindOne)
{
    EXPECT_EQ(dig.Range()->Caption(), QStringLiteral("R&ange"));
    EXPECT_EQ(dig.HighFFT()->Caption(), QStringLiteral("&Upper Freq"));
    EXPECT_EQ(shownItem(*dig.DacMode()), QStringLiteral("None"));
    EXPECT_EQ(shownItem(*dig.SetupGate()), QStringLiteral("Gate A"));

    // The library holds only four texts. Everything else has to come from the table used behind a
    // library, whose entries differ from the built-in ones in blanks and capitals, so the checks
    // can tell the two sources apart.
    dig.setLangHandle(library({{110, "AUS"}, {150, "DAC/&TCG/AVG"}, {162, "Kurve±"}, {171, "Flanke"}}));
    EXPECT_EQ(dig.Range()->Caption(), QStringLiteral("      R&ange")) << "missing text: the own table";
    EXPECT_EQ(dig.HighFFT()->Caption(), QStringLiteral("  &UpperFreq"));
    EXPECT_EQ(dig.DacMode()->Caption(), QStringLiteral("DAC/&TCG/AVG"));
    EXPECT_EQ(shownItem(*dig.DacMode()), QStringLiteral("AUS"));
    EXPECT_EQ(shownItem(*dig.SetupGate()), QStringLiteral("GATE A"));
    EXPECT_EQ(dig.MeasValueName(), QStringLiteral("AUS"));

    dig.DacCurve()->setEnabled(vb::False); // no reactions: only the list item matters here
    dig.DacCurve()->setValue(3);
    // The item is put together from the library's text and a fixed ending: text 162 followed by
    // 4dB for index 3.
    EXPECT_EQ(shownItem(*dig.DacCurve()), QStringLiteral("Kurve±4dB"));
    dig.MeasMode()->setValue(2);
    EXPECT_EQ(shownItem(*dig.MeasMode()), QStringLiteral("Flanke-First"));
    // A handle of 0 goes back to the built-in texts. The list is filled again, but the value 3
    // still picks the ±4dB item.
    dig.setLangHandle(0);
    EXPECT_EQ(shownItem(*dig.DacCurve()), QStringLiteral("Curve±4dB")) << "a list set again keeps its index";
}

TEST_F(Captions, MeasuredValueNameIsDrawnWithItsGreekLetterCentred)
{
    gdi::Recorder measured(QSizeF(100, 30), 96, panel.measure->canvas().target());
    panel.measure->canvas().setTarget(&measured);
    // Both gates are switched on first, because measured value 14 would otherwise be skipped.
    dig.ASwitch()->setValue(1);
    dig.BSwitch()->setValue(1);
    dig.MeasValue()->setValue(14);
    dig.setMeasureDisplay(panel.measure);
    const QString face = panel.measure->FontName();
    // Puts the font name before each text, so the comparison also catches a letter drawn in the
    // wrong font.
    auto printed = [&] {
        QStringList out;
        for (const gdi::DrawOp& op : measured.ops())
            if (op.kind == gdi::DrawOp::Kind::Text)
                out << op.font.Name + QStringLiteral(":") + op.text;
        return out;
    };
    // The underscore in the name _Ds marks the next letter for the Symbol font, where D is drawn
    // as Δ. The underscore itself is not drawn.
    EXPECT_EQ(printed(), (QStringList{face + QStringLiteral(":Value: "), QString::fromUtf8("Symbol:Δ"),
                                      face + QStringLiteral(":s")}));
    EXPECT_EQ(dig.MeasValueName(), QStringLiteral("_Ds"));
    // The width is taken from the label and the name without the underscore, all in the normal
    // font. Half of what remains of the box is the left edge of the first text.
    const double w = panel.measure->TextWidth(QStringLiteral("Value: Ds"));
    const gdi::DrawOp* first = nullptr;
    for (const gdi::DrawOp& op : measured.ops())
        if (op.kind == gdi::DrawOp::Kind::Text && !first)
            first = &op;
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->p1.x(), (panel.measure->ScaleWidth() - std::round(w)) / 2, 0.5);

    measured.clear();
    dig.setLangHandle(library({{115, "Wert: "}}));
    EXPECT_EQ(printed().value(0), face + QStringLiteral(":Wert: ")) << "a language change redraws the name";
}

// ---------------------------------------------------------------- change reactions

TEST_F(Digitizer, PlainParametersReachTheControlOnlyWhenOneIsBound)
{
    dig.Range()->setValue(200);
    dig.Reject()->setValue(10);
    EXPECT_EQ(changes, 1) << "range reports without a control, reject does not";
    bind();
    struct Case {
        PRProperty* (Korin34Dig::*get)() const;
        float value;
        const char* call;
        int changes;
    };
    // Each row sets one parameter and expects exactly one call. The last column tells whether
    // ChangeOccured is raised as well, which only range, display delay and reject do here.
    const Case cases[] = {
        {&Korin34Dig::Range, 150, "Range=150", 1},
        {&Korin34Dig::DisplayDelay, 2.5f, "DisplayDelay=2.5", 1},
        {&Korin34Dig::ProbeDelay, 1.25f, "ProbeDelay=1.25", 0},
        {&Korin34Dig::Reject, 20, "Reject=20", 1},
        {&Korin34Dig::MeasMode, 3, "MeasMode=3", 0},
        {&Korin34Dig::AStart, 12.5f, "GateAStart=12.5", 0},
        {&Korin34Dig::AWidth, 7, "GateAWidth=7", 0},
        {&Korin34Dig::BStart, 60, "GateBStart=60", 0},
        {&Korin34Dig::BWidth, 9, "GateBWidth=9", 0},
        {&Korin34Dig::Angle, 45, "ProbeAngle=45", 0},
    };
    for (const Case& c : cases) {
        changes = 0;
        (dig.*c.get)()->setValue(c.value);
        EXPECT_THAT(ascan->takeCalls(), ElementsAre(c.call));
        EXPECT_EQ(changes, c.changes) << c.call;
    }
}

TEST_F(Digitizer, VelocitySetsTheRangeLimitsBeforeItReachesTheControl)
{
    bind();
    // This is the value the parameter already has. Setting it still runs the reaction, which moves
    // the lower range limit from the built 0.4 up to 0.5.
    dig.USVelocity()->setValue(3255);
    EXPECT_FLOAT_EQ(dig.Range()->MinValue(), 0.5f) << "at least 0.5 mm";
    EXPECT_FLOAT_EQ(dig.Range()->MaxValue(), 11392.5f);
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("USVelocity=3255"));

    // Puts the range on its lower limit, so that the next velocity must push it up.
    dig.Range()->setValue(0.5f);
    ascan->takeCalls();
    dig.USVelocity()->setValue(6000);
    EXPECT_FLOAT_EQ(dig.Range()->MinValue(), 0.8f) << "0.75 to one decimal, the half to the even digit";
    // 6000 * 3.5 would give 21000, so the upper limit is capped at 20000.
    EXPECT_FLOAT_EQ(dig.Range()->MaxValue(), 20000);
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("Range=0.8", "USVelocity=6000")) << "the range is pulled inside first";
}

TEST_F(Digitizer, DisplayModeRules)
{
    bind();
    // Full to RF: thresholds may go negative, reject is kept and switched off.
    dig.Reject()->setValue(30);
    ascan->takeCalls();
    dig.Display()->setValue(3);
    EXPECT_FLOAT_EQ(dig.AThreshold()->MinValue(), -95);
    EXPECT_FLOAT_EQ(dig.Reject()->Value(), 0);
    EXPECT_FALSE(dig.Reject()->Enabled());
    // The reject is cleared before the control changes mode. The way back keeps the same order:
    // thresholds and reject first, the mode last.
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("Reject=0", "DisplayMode=3"));

    // On the return to Full, negative thresholds come back as their magnitudes, -30 as 30 and -5
    // as 5, because the minimum there is 5 again.
    dig.AThreshold()->setValue(-30);
    dig.BThreshold()->setValue(-5);
    ascan->takeCalls();
    dig.Display()->setValue(0);
    EXPECT_FLOAT_EQ(dig.AThreshold()->Value(), 30);
    EXPECT_FLOAT_EQ(dig.BThreshold()->Value(), 5);
    EXPECT_FLOAT_EQ(dig.BThreshold()->MinValue(), 5);
    EXPECT_FLOAT_EQ(dig.Reject()->Value(), 30);
    EXPECT_TRUE(dig.Reject()->Enabled());
    EXPECT_THAT(ascan->takeCalls(),
                ElementsAre("GateAThreshold=30", "GateBThreshold=5", "Reject=30", "DisplayMode=0"));
    EXPECT_THAT(fftChanges, IsEmpty());
}

TEST_F(Digitizer, SpectrumIsSkippedWhenTheControlCannotShowIt)
{
    bind();
    ascan->fftPossible = vb::False;
    dig.Reject()->setValue(30);
    // The step down from 0 wraps to 4, the spectrum. As the control refuses it, the step goes on
    // in the same direction to 3.
    dig.Display()->StepDown();
    EXPECT_FLOAT_EQ(dig.Display()->Value(), 3) << "down from Full lands on RF";
    EXPECT_FLOAT_EQ(dig.Reject()->Value(), 0);
    dig.AThreshold()->setValue(-30);
    dig.Display()->StepUp();
    EXPECT_FLOAT_EQ(dig.Display()->Value(), 0) << "up from RF lands on Full";
    // As a step straight from RF to Full: the reject and the thresholds come back.
    EXPECT_FLOAT_EQ(dig.Reject()->Value(), 30);
    EXPECT_FLOAT_EQ(dig.AThreshold()->Value(), 30);
    EXPECT_FLOAT_EQ(dig.AThreshold()->MinValue(), 5);
    EXPECT_THAT(fftChanges, IsEmpty()) << "the spectrum was never shown";
    EXPECT_FALSE(ascan->takeCalls().contains(QStringLiteral("DisplayMode=4")));

    ascan->fftPossible = vb::True;
    dig.Display()->setValue(4);
    // Once the spectrum is possible, entering and leaving it are each reported once, with true and
    // then false.
    dig.Display()->setValue(0);
    EXPECT_THAT(fftChanges, ElementsAre(true, false));
}

TEST_F(Digitizer, NoSpectrumWhileACurveModeIsOn)
{
    bind();
    dig.DacMode()->setEnabled(vb::False); // set the mode without its reactions
    dig.DacMode()->setValue(3);
    // A jump straight to 4 has no step direction to go on in, and with a curve mode on it ends on
    // RF.
    dig.Display()->setValue(4);
    EXPECT_FLOAT_EQ(dig.Display()->Value(), 3);
    EXPECT_THAT(fftChanges, IsEmpty());
}

TEST_F(Digitizer, DacCurveCompanionsAreSetAsideInRF)
{
    bind();
    // The count is written while the parameter is disabled, which stores the value without its
    // reactions. DAC mode needs at least two points, so 3 has to be in place first.
    dig.DacPoints()->setEnabled(vb::False);
    dig.DacPoints()->setValue(3);
    dig.DacMode()->setValue(1);
    dig.DacCurve()->setValue(4);
    ASSERT_FLOAT_EQ(dig.DacCurve()->Value(), 4);
    ascan->takeCalls();
    dig.Display()->setValue(3);
    // RF allows only the plain curve, so 4 gives way to 1. The earlier choice is remembered and
    // returns with Full.
    EXPECT_FLOAT_EQ(dig.DacCurve()->Value(), 1);
    dig.Display()->setValue(0);
    EXPECT_FLOAT_EQ(dig.DacCurve()->Value(), 4);
    EXPECT_EQ(beeps(), 0) << "the curve handler refuses neither change";
}

TEST_F(Digitizer, ThresholdsSkipTheDeadZoneInRF)
{
    bind();
    dig.Display()->setValue(3);
    dig.AThreshold()->setValue(5);
    ascan->takeCalls();
    // Values between -5 and 5 are not allowed in RF. The side is chosen by the direction of the
    // change: from 5 down to 4 lands on -5, and from -5 up to -4 lands on 5. The control sees only
    // the corrected value.
    dig.AThreshold()->setValue(4);
    EXPECT_FLOAT_EQ(dig.AThreshold()->Value(), -5);
    dig.AThreshold()->setValue(-4);
    EXPECT_FLOAT_EQ(dig.AThreshold()->Value(), 5);
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("GateAThreshold=-5", "GateAThreshold=5"));
}

TEST_F(Digitizer, MeasuredValueSkipsWhatTheGatesAndCurveDoNotAllow)
{
    bind();
    dig.BSwitch()->setValue(1);
    // With only gate B on, the step up from 0 passes over 1 to 6 and stops at 7.
    dig.MeasValue()->StepUp();
    EXPECT_FLOAT_EQ(dig.MeasValue()->Value(), 7);
    dig.MeasValue()->setValue(0);
    dig.MeasValue()->StepDown();
    EXPECT_FLOAT_EQ(dig.MeasValue()->Value(), 12) << "19, 18 and 17 need more";

    dig.DacMode()->setEnabled(vb::False);
    dig.DacMode()->setValue(1);
    dig.MeasValue()->setValue(0);
    // The step down from 0 wraps to 19. With a curve mode on, that value is allowed and is no
    // longer skipped.
    dig.MeasValue()->StepDown();
    EXPECT_FLOAT_EQ(dig.MeasValue()->Value(), 19);

    dig.ASwitch()->setValue(1);
    // Value 15 needs both gates, so switching gate B off puts the measured value back to 0.
    dig.MeasValue()->setValue(15);
    dig.BSwitch()->setValue(0);
    EXPECT_FLOAT_EQ(dig.MeasValue()->Value(), 0);
}

TEST_F(Digitizer, AlarmParametersShowTheChosenGate)
{
    // There is one alarm switch and one alarm logic parameter for both gates, and SetupGate
    // chooses whose setting they show. Here gate A's alarm is on with logic 0, and gate B's logic
    // is set to 1 while its alarm is off.
    dig.AlarmSwitch()->setValue(1);
    dig.SetupGate()->setValue(1);
    dig.AlarmLogic()->setValue(1);
    EXPECT_FLOAT_EQ(dig.AlarmSwitch()->Value(), 0);
    dig.SetupGate()->setValue(0);
    EXPECT_FLOAT_EQ(dig.AlarmSwitch()->Value(), 1);
    EXPECT_FLOAT_EQ(dig.AlarmLogic()->Value(), 0);
    EXPECT_EQ(dig.GateLogic(0), 1);
    EXPECT_EQ(dig.GateLogic(1), 0) << "gate B's alarm is off, its logic does not count";
    dig.SetupGate()->setValue(1);
    dig.AlarmSwitch()->setValue(1);
    // The answer is 0 for an alarm that is off and the logic value plus 1 otherwise: gate A gives
    // 0 + 1 and gate B 1 + 1.
    EXPECT_EQ(dig.GateLogic(1), 2);
}

TEST_F(Digitizer, AngleZeroEndsTheCurvedObject)
{
    dig.Angle()->setValue(45);
    dig.m_curvedObject = vb::True;
    dig.m_finiteThickness = vb::True;
    dig.Angle()->setValue(0);
    EXPECT_FALSE(dig.m_curvedObject);
    EXPECT_FALSE(dig.m_finiteThickness) << "also without a control";
    bind();
    // Setting 0 once more still sends the curvature. -1 stands in both places because neither the
    // curved object nor the finite thickness is on.
    dig.Angle()->setValue(0);
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("ProbeAngle=0", "SetCurvature(-1, -1)"));
}

TEST_F(Digitizer, LockedParametersWarnOnlyInDGSMode)
{
    dig.Display()->setEnabled(vb::False);
    auto control = com::make<test::FakeParamControl>();
    dig.Display()->bindParamControl(control);
    // The parameter has to be on the page that is showing before the operator's control can step
    // it.
    auto pages = vb::Array<int16_t>::of({0});
    dig.Display()->SetMenus(pages);
    dig.Display()->setMenuNo(0);
    control->up();
    EXPECT_EQ(beeps(), 1);
    EXPECT_THAT(harness.boxes().shown(), IsEmpty());
    context().DGSCurveActive = true;
    // The answer has to be queued before the step, because the message box opens during it.
    harness.boxes().answer(forms::vbOK);
    control->up();
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].prompt,
              QStringLiteral("Changing of this mode is impossible\rwhile DGS curve is active"));
    dig.Display()->bindParamControl(nullptr);
}

// ---------------------------------------------------------------- binding, pages, enabling

TEST_F(Digitizer, BindingGivesTheTOFDModeBeforeStarting)
{
    // Without a control the mode is only kept. Binding then passes it on ahead of
    // StartOperation(), written as -1, the numeric value of vb::True.
    dig.setAScanTOFDMode(vb::True);
    EXPECT_THAT(ascan->takeCalls(), IsEmpty());
    dig.setAScan(ascan);
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("TOFDMode=-1", "StartOperation()")) << "binding copies no settings";
    dig.setAScanTOFDMode(vb::False);
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("TOFDMode=0"));
    dig.setAScan(nullptr);
    EXPECT_EQ(dig.AScan(), nullptr);
    dig.Range()->setValue(50);
    EXPECT_THAT(ascan->takeCalls(), IsEmpty());
}

TEST_F(Digitizer, ApplyAScanSettingsWritesTheWholeStateInOrder)
{
    bind();
    // Only the finite thickness is on, so the last call carries -1 for the diameter and the
    // default thickness of 100.
    dig.m_curvedObject = vb::False;
    dig.m_finiteThickness = vb::True;
    dig.ApplyAScanSettings();
    EXPECT_THAT(ascan->takeCalls(),
                ElementsAre("USVelocity=3255", "Range=100", "DisplayDelay=0.15", "HighFFT=10", "LowFFT=0",
                            "DisplayMode=0", "GateAVisible=0", "GateAThreshold=20", "GateBVisible=0",
                            "GateBThreshold=40", "GateAStart=30", "GateAWidth=40", "GateBStart=50", "GateBWidth=25",
                            "ProbeDelay=0", "ProbeAngle=0", "SetCurvature(-1, 100)"));
}

TEST_F(Digitizer, MenuPageNeedsAControlAndShowsTheDeltaButtonOnPage7)
{
    Panel panel;
    panel.Load();
    panelButtons().DeltaButton = panel.delta;
    dig.setMenuNo(7);
    // The request made without a control is dropped and not kept for later, so the page has to be
    // set again after binding.
    EXPECT_EQ(dig.MenuNo(), 0) << "without a control nothing changes";
    bind();
    dig.setMenuNo(7);
    EXPECT_EQ(dig.MenuNo(), 7);
    EXPECT_TRUE(panel.delta->Visible());
    dig.setMenuNo(3);
    EXPECT_FALSE(panel.delta->Visible());
    panelButtons() = {};
}

TEST_F(Digitizer, EnabledLocksAllButTheCurveAndDGSParameters)
{
    dig.setEnabled(vb::False);
    // A sample from each group that gets locked. The parameters in the second loop stay open,
    // because the curve and DGS side sets their state.
    for (PRProperty* p : {dig.USVelocity(), dig.Range(), dig.Display(), dig.AStart(), dig.BThreshold(),
                          dig.SetupGate(), dig.MeasValue(), dig.Reject(), dig.LowFFT()}) {
        EXPECT_FALSE(p->Enabled());
        EXPECT_FALSE(p->DisabledWarning()) << "locked here, steps are ignored silently";
    }
    for (PRProperty* p : {dig.DacMode(), dig.DacPoints(), dig.DacCurve(), dig.TransferLoss(),
                          dig.MaterialAtten(), dig.ReferenseAtten()})
        EXPECT_TRUE(p->Enabled());
    dig.setEnabled(vb::True);
    EXPECT_TRUE(dig.Range()->Enabled());
    EXPECT_TRUE(dig.Range()->DisabledWarning());
}

TEST_F(Digitizer, ProbeListKeepsThePreDGSSettingsAndUnlocksOnRelease)
{
    Panel panel;
    panel.Load();
    bind();
    dig.Range()->setValue(200);
    dig.setDGSPrbCombobox(panel.probes);
    // Binding the probe list is the moment the copies are taken. They are meant to hold the
    // settings from before a DGS curve.
    EXPECT_FLOAT_EQ(dig.OldRange, 200);
    EXPECT_FLOAT_EQ(dig.OldGain, 30);
    dig.setDGSPrbCombobox(nullptr);
    dig.Range()->setValue(150);
    gain->setValue(40);
    dig.setDGSPrbCombobox(panel.probes);
    EXPECT_FLOAT_EQ(dig.OldRange, 150) << "a second binding overwrites the copies";
    EXPECT_FLOAT_EQ(dig.OldGain, 40);

    // Locks by hand what an active DGS curve would lock, so that the release has something to
    // undo.
    for (PRProperty* p : {dig.DacMode(), dig.Range(), dig.Angle(), gain.get()})
        p->setEnabled(vb::False);
    dig.m_dgsActive = vb::True;
    ascan->takeCalls();
    dig.setDGSPrbCombobox(nullptr);
    // Releasing the list hides both curves at the control, also while the DGS curve is still
    // active.
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("CurveVisible(1)=0", "CurveVisible(2)=0"));
    EXPECT_FALSE(dig.Range()->Enabled()) << "with an active DGS curve only the curve mode is locked";

    dig.m_dgsActive = vb::False;
    // The list is bound again because the unlocking belongs to the change to null. This time all
    // four come free, including the gain, which is not one of the digitizer's own parameters.
    dig.setDGSPrbCombobox(panel.probes);
    dig.setDGSPrbCombobox(nullptr);
    for (PRProperty* p : {dig.DacMode(), dig.Range(), dig.Angle(), gain.get()})
        EXPECT_TRUE(p->Enabled());
}

// ---------------------------------------------------------------- gates, freeze, read-outs

TEST_F(Digitizer, GatesSetFromOutside)
{
    bind();
    // Here the gate is named by number, 0 for A and 1 for B. SetGates below takes flags instead,
    // where 2 means gate B alone.
    dig.SetGate(1, 70, 12);
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("GateBStart=70", "GateBWidth=12"));

    // For gate B the start of 9000 lies above the limit of 7500 and is refused by the parameter,
    // while threshold and width are taken. The control still receives 9000.
    dig.SetGates(2, vb::True, 33, 1, 2, vb::True, 60, 9000, 15);
    EXPECT_FLOAT_EQ(dig.BSwitch()->Value(), 1);
    EXPECT_FLOAT_EQ(dig.BThreshold()->Value(), 60);
    EXPECT_FLOAT_EQ(dig.BStart()->Value(), 70) << "a start beyond the limit leaves the parameter";
    EXPECT_FLOAT_EQ(dig.BWidth()->Value(), 15);
    EXPECT_FLOAT_EQ(dig.AThreshold()->Value(), 20) << "gate A's flag is not set";
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("SetGates(2, -1, 33, 1, 2, -1, 60, 9000, 15)"))
        << "the control gets every gate in the one call";
}

TEST_F(Digitizer, FreezePeakHoldAndGainChange)
{
    bind();
    dig.Freeze();
    EXPECT_TRUE(dig.IsFreezed());
    context().FrozenGain = 30;
    // The change sent is 33.5 - 30 = 3.5, counted from the frozen gain. It is sent only because
    // the trace is frozen at this point.
    dig.SetGainChange(33.5f);
    dig.StartFreezePeak();
    EXPECT_FALSE(dig.IsFreezed());
    EXPECT_TRUE(context().PeakFrozen);
    dig.Unfreeze();
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("Freeze()", "GainChange=3.5", "FreezePeak=-1", "Unfreeze()"));
}

TEST_F(Digitizer, FindAllPeaksFillsEightPairs)
{
    vb::Array<float> res(0, 15);
    // Fills the array with a value that no answer uses, so the checks can tell an element written
    // as 0 from one left alone.
    std::fill(res.begin(), res.end(), 7.0f);
    EXPECT_EQ(dig.FindAllPeaks(0, 0, 1, res), 0) << "no control";
    EXPECT_FLOAT_EQ(res(0), 7);

    bind();
    ascan->echoes = {{10.5f, -3}, {21, -9.5f}, {31.5f, 100}};
    EXPECT_EQ(dig.FindAllPeaks(1, 1, 0, res), 3);
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("FindAll(1, -1, 0)"));
    // Three echoes fill six elements in the order time, level. The other ten are cleared, so
    // nothing of the filling with 7 remains.
    EXPECT_EQ(std::vector<float>(res.begin(), res.end()),
              (std::vector<float>{10.5f, -3, 21, -9.5f, 31.5f, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    ascan->echoes.clear();
    res(0) = 7;
    EXPECT_EQ(dig.FindAllPeaks(0, 0, 1, res), 0);
    EXPECT_FLOAT_EQ(res(0), 7) << "no echo: the array is left";

    vb::Array<float> small(0, 9);
    ascan->echoes = {{1, 1}};
    EXPECT_EQ(dig.FindAllPeaks(0, 0, 1, small), 0) << "an array of fewer than 16 is refused";
    // This array has 16 elements too, but they run from 1 to 16. The refusal therefore depends on
    // the bounds and not only on the length.
    vb::Array<float> fromOne(1, 16);
    EXPECT_EQ(dig.FindAllPeaks(0, 0, 1, fromOne), 0) << "no element 0";
}

TEST_F(Digitizer, TraceAndSpectrumReadOuts)
{
    bind();
    ascan->trace = std::vector<int16_t>(1600, 5);
    vb::Array<int16_t> points;
    EXPECT_EQ(dig.GetAScanPoints(points), 400);
    EXPECT_EQ(points.ubound(), 399);
    dig.setAScanTOFDMode(vb::True);
    EXPECT_EQ(dig.GetAScanPoints(points), 1600) << "TOFD traces are 1600 points";
    EXPECT_EQ(points.ubound(), 1599);
    dig.setAScanTOFDMode(vb::False);

    vb::Array<int16_t> fft(0, 1023), signal;
    ascan->spectrum = std::vector<int16_t>(1024, 9);
    ascan->signal = std::vector<int16_t>(120, 3);
    EXPECT_EQ(dig.GetFFTSpectrum(fft, signal), 0) << "outside FFT display";

    // Sets the mode at the control only. The digitizer's own display parameter still says Full, so
    // the read-outs must ask the control which mode is on.
    ascan->presetDisplayMode(4);
    EXPECT_EQ(dig.GetAScanPoints(points), 0);
    // Although no points are returned, the array still gets its usual bounds, 0 to 399.
    EXPECT_EQ(points.ubound(), 399);
    EXPECT_EQ(dig.GetFFTSpectrum(fft, signal), 120);
    EXPECT_EQ(signal.ubound(), 119);
    EXPECT_EQ(fft(1023), 9);
    vb::Array<int16_t> shortFft(0, 511);
    EXPECT_EQ(dig.GetFFTSpectrum(shortFft, signal), 0) << "a spectrum array of fewer than 1024 is refused";

    ascan->marks = {{{2.5f, 10, 20}, {-1, 0, 0}, {4.25f, 30, 40}}};
    vb::Array<FFTMark> marks(0, 2);
    marks(1) = {-1, 77, 88};
    dig.GetFFTMarks(marks);
    EXPECT_FLOAT_EQ(marks(0).Freq, 2.5f);
    EXPECT_EQ(marks(2).y, 40);
    EXPECT_EQ(marks(1).x, 77) << "an unset mark keeps its position";
}

// ---------------------------------------------------------------- DAC and TCG curves

class Curves : public Digitizer {
protected:
    Curves()
    {
        bind();
        // Each recorded point lands in the array as the control would put it.
        ascan->addDacPoint = [this](float g, std::span<DACPoint> points) {
            if (!acceptPoint)
                return false;
            // The point goes into the span passed with the call, which is the digitizer's own
            // array. The first gets time 10 and height 300, the second 20 and 299, so each can be
            // recognised.
            points[size_t(recorded)] = {float(10 * (recorded + 1)), int16_t(300 - recorded), 0, g};
            ++recorded;
            return true;
        };
        // Only the counter goes back. The deleted entry keeps its contents until the next point
        // overwrites it.
        ascan->delDacPoint = [this] { --recorded; };
    }
    // Puts the curve mode to Update and records n points.
    void record(int n)
    {
        // Points can be recorded only in mode 3, so it is set even for n = 0. The log and the
        // counters are emptied at the end, so a test starts from a clean slate.
        dig.DacMode()->setValue(3);
        for (int i = 0; i < n; ++i)
            dig.DacPoints()->StepUp();
        ascan->takeCalls();
        clearEvents();
    }
    bool acceptPoint = true;
    int recorded = 0;
};

TEST_F(Curves, ModeStepsSkipDACAndTCGWithoutTwoPointsAndNeverLandOnDGS)
{
    record(1);
    dig.DacMode()->setValue(0);
    clearEvents();
    // With a single point the step from 0 cannot stop at 1 or 2. The reaction sets 3 itself, which
    // is a second change inside the first and explains the two reports.
    dig.DacMode()->StepUp();
    EXPECT_FLOAT_EQ(dig.DacMode()->Value(), 3);
    EXPECT_THAT(dgsStates, ElementsAre(3, 3)) << "the nested and the outer pass both report";
    dig.DacMode()->StepUp();
    EXPECT_FLOAT_EQ(dig.DacMode()->Value(), 0) << "DGS is skipped, the list wraps";
    EXPECT_EQ(ascan->takeCalls(QStringList{QStringLiteral("DACMode")}).last(), QStringLiteral("DACMode=0"));
}

TEST_F(Curves, RecordingAndDeletingPoints)
{
    record(0);
    dig.DacPoints()->StepUp();
    // The value passed on is the receiver gain of 30, which is stored with the point.
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("AddDACPoint(30)"));
    EXPECT_EQ(changes, 1);
    dig.DacPoints()->StepUp();
    ascan->takeCalls();
    EXPECT_FLOAT_EQ(dig.DacPoints()->Value(), 2);
    EXPECT_FLOAT_EQ(dig.m_dacPointArray[1].DACTime, 20);
    EXPECT_EQ(beeps(), 0);

    acceptPoint = false;
    dig.DacPoints()->StepUp();
    EXPECT_FLOAT_EQ(dig.DacPoints()->Value(), 2) << "no usable echo";
    EXPECT_EQ(beeps(), 1);
    // The count may change only by one, since each step adds or deletes one point at the control.
    // From 2 to 0 is refused and the count restored.
    dig.DacPoints()->setValue(0);
    EXPECT_FLOAT_EQ(dig.DacPoints()->Value(), 2) << "a jump by two is undone";
    EXPECT_EQ(beeps(), 1);
    ascan->takeCalls();

    // Three points in DAC mode with the curve on, then back to Update and down to one.
    acceptPoint = true;
    dig.DacPoints()->StepUp();
    // Entering DAC mode turns the curve on as value 1, and going back to recording leaves it on.
    // Only the drop from two points to one switches it off.
    dig.DacMode()->setValue(1);
    dig.DacMode()->setValue(3);
    EXPECT_FLOAT_EQ(dig.DacCurve()->Value(), 1);
    dig.DacPoints()->StepDown();
    dig.DacPoints()->StepDown();
    EXPECT_FLOAT_EQ(dig.DacCurve()->Value(), 0) << "one point left: the curve is switched off";
    EXPECT_EQ(beeps(), 0) << "without a beep";
    EXPECT_EQ(ascan->takeCalls(QStringList{QStringLiteral("DelDACPoint")}).size(), 2);
}

TEST_F(Curves, ADbPerMmCurveInForceBlocksThePointCount)
{
    record(2);
    // Sets the value at the control without raising its event, so the digitizer has to ask the
    // control when the count is stepped.
    ascan->presetDBMM(0.02f);
    dig.DacPoints()->StepUp();
    EXPECT_FLOAT_EQ(dig.DacPoints()->Value(), 2);
    EXPECT_EQ(beeps(), 1);
    EXPECT_THAT(ascan->takeCalls(QStringList{QStringLiteral("AddDACPoint")}), IsEmpty());
}

TEST_F(Curves, DbPerMmEventsFillThePointsAndColourTheButton)
{
    Panel panel;
    panel.Load();
    panelButtons().DBMMButton = panel.dbmm;
    record(0);
    std::vector<DACPoint> computed(40);
    for (size_t i = 0; i < computed.size(); ++i)
        computed[i] = {float(i), int16_t(400 - i), 0, 12};
    // The event carries the new count and lets the control fill the array. The count goes from 0
    // to 40 in one go, which the operator could not do, and no add or delete call goes back to the
    // control.
    ascan->raiseDBMMChange(40, computed);
    EXPECT_FLOAT_EQ(dig.DacPoints()->Value(), 40);
    EXPECT_FLOAT_EQ(dig.m_dacPointArray[39].DACTime, 39) << "the control wrote into the digitizer's array";
    EXPECT_EQ(panel.dbmm->BackColor(), gdi::RGB(0, 255, 0));
    EXPECT_THAT(ascan->takeCalls(QStringList{QStringLiteral("AddDACPoint"), QStringLiteral("DelDACPoint")}),
                IsEmpty());

    gain->setValue(42);
    // The cancel event asks the digitizer for the gain and gets 42. The first 39 points take it
    // over as an ordinary DAC curve; the last one, no longer counted, keeps 12.
    EXPECT_FLOAT_EQ(ascan->raiseDBMMCancelled(), 42);
    EXPECT_FLOAT_EQ(dig.m_dacPointArray[38].Gain, 42);
    EXPECT_FLOAT_EQ(dig.m_dacPointArray[39].Gain, 12);
    EXPECT_EQ(panel.dbmm->BackColor(), gdi::RGB(192, 192, 192));

    // A different colour is set first, so that the grey found below must come from the event with
    // 0 points.
    panel.dbmm->setBackColor(0);
    ascan->raiseDBMMChange(0);
    EXPECT_FLOAT_EQ(dig.DacPoints()->Value(), 0);
    EXPECT_EQ(panel.dbmm->BackColor(), gdi::RGB(192, 192, 192));
    panelButtons() = {};
}

TEST_F(Curves, CurveDisplayIsChosenOnlyInDACModeAndNeverSwitchedOffByHand)
{
    record(2);
    dig.DacCurve()->StepUp();
    EXPECT_FLOAT_EQ(dig.DacCurve()->Value(), 0) << "in Update the operator cannot choose";
    EXPECT_EQ(beeps(), 1);

    dig.DacMode()->setValue(1);
    ascan->takeCalls();
    // DAC mode has already put the curve on 1, so one step up gives 2.
    dig.DacCurve()->StepUp();
    EXPECT_FLOAT_EQ(dig.DacCurve()->Value(), 2);
    EXPECT_THAT(ascan->takeCalls(), ElementsAre("CurveMode=2"));
    // The first step goes from 2 to 1. The second would switch the curve off, which is refused
    // with the one beep counted below.
    dig.DacCurve()->StepDown();
    dig.DacCurve()->StepDown();
    EXPECT_FLOAT_EQ(dig.DacCurve()->Value(), 1);
    EXPECT_EQ(beeps(), 1);
}

TEST_F(Curves, CurveReadOutsFollowTheMode)
{
    record(3);
    vb::Array<DACPoint> points(0, 39);
    vb::Array<int16_t> levels(0, 399);
    ascan->dacLevels = std::vector<int16_t>(400, 11);
    EXPECT_EQ(dig.GetDACPoints(points), 3);
    EXPECT_FLOAT_EQ(points(2).DACTime, 30);
    EXPECT_TRUE(dig.GetDacArray(levels));
    EXPECT_EQ(levels(399), 11);
    // Bounds 0 to 398 make 399 elements, one fewer than the 400 points of a trace.
    vb::Array<int16_t> shortLevels(0, 398);
    EXPECT_FALSE(dig.GetDacArray(shortLevels)) << "an array of fewer than 400 is refused";

    dig.DacMode()->setValue(2);
    EXPECT_EQ(dig.GetDACPoints(points), 0) << "TCG";
    EXPECT_FALSE(dig.GetDacArray(levels));

    // Disabling the parameter lets mode 4 be set without its reactions, so the count stays at 3.
    // The points returned come from the DGS array while the number still comes from DacPoints.
    dig.DacMode()->setEnabled(vb::False);
    dig.DacMode()->setValue(4);
    dig.m_dgsPointArray[0].DACTime = 99;
    EXPECT_EQ(dig.GetDACPoints(points), 3);
    EXPECT_FLOAT_EQ(points(0).DACTime, 99) << "DGS mode answers the DGS points";
}

TEST_F(Curves, LeavingACurveModeDropsTheCurveReferredValue)
{
    record(2);
    dig.ASwitch()->setValue(1);
    dig.DacMode()->setValue(1);
    // Value 18 refers to the curve and is accepted here because gate A and DAC mode are both on.
    // It cannot stay once the curve mode is left.
    dig.MeasValue()->setValue(18);
    ASSERT_FLOAT_EQ(dig.MeasValue()->Value(), 18);
    dig.DacMode()->setValue(0);
    EXPECT_FLOAT_EQ(dig.MeasValue()->Value(), 0);
}

// ---------------------------------------------------------------- the DGS seam

class RecordingDGS : public DigitizerDGS {
public:
    // Logs the calls that the digitizer passes on. Overrides with an empty body leave no entry, so
    // a call to one of them would not show up in a comparison.
    explicit RecordingDGS(QStringList& log) : log_(log) {}
    void TransLossChanged() override { log_ << QStringLiteral("TransLossChanged"); }
    void MatAttenChanged() override { log_ << QStringLiteral("MatAttenChanged"); }
    void RefAttenChanged() override { log_ << QStringLiteral("RefAttenChanged"); }
    void ProbeListClick() override { log_ << QStringLiteral("ProbeListClick"); }
    void DiameterListClick() override { log_ << QStringLiteral("DiameterListClick"); }
    void ChangeProbeName() override {}
    void ChangeProbeDiam() override {}
    void Create_Blue_Curve() override {}
    vb::Bool CreateDGSCurve(vb::Bool refBlock) override
    {
        log_ << QStringLiteral("CreateDGSCurve(%1)").arg(refBlock.value());
        return vb::True;
    }
    void setDGSActive(vb::Bool) override {}
    void ConvertDGSToDAC() override {}
    float DGSTransferLoss() const override { return 0; }
    float DGSMatAtten() const override { return 0; }
    float DGSRefAtten() const override { return 0; }

private:
    // Kept as a reference because the digitizer takes ownership of this object, while the test
    // still has to read the list.
    QStringList& log_;
};

TEST_F(Digitizer, DGSReactionsGoToTheInstalledDGSSide)
{
    EXPECT_FALSE(dig.CreateDGSCurve(vb::True)) << "nothing installed";
    QStringList log;
    dig.setDGS(std::make_unique<RecordingDGS>(log));
    dig.TransferLoss()->setValue(3);
    dig.MaterialAtten()->setValue(20);
    dig.ReferenseAtten()->setValue(10);
    Panel panel;
    panel.Load();
    // The list needs an entry before index 0 can be selected. Selecting it raises the click that
    // arrives as ProbeListClick.
    panel.probes->AddItem(QStringLiteral("B2S"));
    dig.setDGSPrbCombobox(panel.probes);
    panel.probes->setListIndex(0);
    EXPECT_TRUE(dig.CreateDGSCurve(vb::False));
    EXPECT_EQ(log, (QStringList{QStringLiteral("TransLossChanged"), QStringLiteral("MatAttenChanged"),
                                QStringLiteral("RefAttenChanged"), QStringLiteral("ProbeListClick"),
                                QStringLiteral("CreateDGSCurve(0)")}));
    dig.setDGSPrbCombobox(nullptr);
}

TEST_F(Digitizer, DGSModeSetByTheClassTakesTheDGSPointCount)
{
    bind();
    dig.dgsPoints = 17;
    // Stepping never stops at mode 4. With this flag set, the change counts as coming from the
    // digitizer itself and the mode is kept.
    dig.m_settingDgsMode = vb::True;
    dig.DacMode()->setValue(4);
    dig.m_settingDgsMode = vb::False;
    EXPECT_FLOAT_EQ(dig.DacMode()->Value(), 4);
    EXPECT_FLOAT_EQ(dig.DacPoints()->Value(), 17);
    // One report only: no mode is skipped here, so there is no nested change as in the step test.
    EXPECT_THAT(dgsStates, ElementsAre(4));
    EXPECT_THAT(ascan->takeCalls(QStringList{QStringLiteral("DACMode")}), IsEmpty())
        << "the control's curve mode is the DGS side's business";
}

} // namespace
} // namespace dravik36
