// The setup list: both label sets, the four groups of rows and where they
// start, the curve and mode texts, the measured-value line and the FFT
// measurements.
#include "testsupport/buildfiles.h"
#include "printfixture.h"

#include <lang/library.h>

using namespace dravik36;
using namespace dravik36::test;

namespace {

// Fills the settings with values whose printed form is easy to recognise. Tests change a few of
// them, call print() and compare whole rows, so a text that moves to another line fails as well as
// one with the wrong wording.
class SetupList : public PrintFixture {
protected:
    SetupList()
    {
        d.BoardName = QStringLiteral("Korin3-5");
        d.Gain = 20.5f;
        d.Range = 100;
        d.Reject = 10;
        d.USVelocity = 5920;
        d.PulseWidthName = QStringLiteral("100 nS");
        d.PRF = 1000;
        d.DampingName = QStringLiteral("1000 W");
        d.TuningName = QStringLiteral("OFF");
        // The order is switch, start, width, threshold, logic: this gate prints as ON, 10 mm, 20
        // mm, 50 % and POSITIVE. Logic 2 in the next line prints as NEGATIVE.
        d.GateA = {1, 10, 20, 50, 1};
        d.GateB = {0, 30, 10, 40, 2};
        d.HPF = 0.5f;
        d.LPF = 10;
        d.DacMode = 1;
        d.DacPoints = 3;
        d.DacCurve = 2;
        d.DBMM = 0.02f;
        d.Angle = 45;
        d.MeasValue = 2;
        d.MeasValueName = QStringLiteral("s(A)");
        d.MeasureReadoutText = QStringLiteral("12.3 mm");
    }
    ~SetupList() override
    {
        // A handle of 0 means that english() was never called or could not load the library, so
        // there is nothing to free.
        if (english_)
            lang::FreeLibrary(english_);
    }
    // The default English library: the language label set with the built-in wording.
    lang::Handle english()
    {
        // Loads once per test and then returns the same handle, so the single FreeLibrary in the
        // destructor is enough even when a table of cases asks repeatedly.
        if (!english_)
            english_ = lang::LoadLibrary(testsupport::languageFolder() + QStringLiteral("/Varnel/VR005500.lng"));
        // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        // After a failure the test goes on with handle 0, which selects the built-in labels.
        EXPECT_NE(english_, 0);
        return english_;
    }
    // Prints the list from the current state of d and returns its rows. The restart() keeps
    // earlier prints out of the result, so a test can change d and print again. The list top of
    // 170 is the height from which the tests count the groups.
    QStringList print()
    {
        restart();
        Printout out(d, p());
        out.setListTop(170);
        out.PrintSetupList();
        return rows();
    }
    // Measures in the Symbol face, since a width taken in the text face would give a different
    // position. The printer is shared, so the text face is set again before returning.
    double symbolDeltaWidth()
    {
        p().setFontName(QStringLiteral("Symbol"));
        const double w = p().TextWidth(QStringLiteral("D"));
        p().setFontName(QStringLiteral("Times New Roman"));
        return w;
    }
    double yOf(const QString& s) const
    {
        const auto t = text(s);
        EXPECT_TRUE(t) << s.toStdString();
        // A missing text has already failed the expectation above; -1 lets the caller go on
        // without reading an empty optional.
        return t ? t->y : -1;
    }

private:
    lang::Handle english_ = 0;
};

} // namespace

TEST_F(SetupList, BuiltInLabelsInFourGroups)
{
    // A "|" marks separately printed texts at one height. Numbers keep a place for the sign, which
    // gives two spaces before 20.5 here, while a transfer loss of -2 in a later test has one. The
    // damping value is a text of its own because it is printed in another face.
    const QStringList expected = {
        QStringLiteral("Korin3-4 A-Scan and Setup List"),
        QStringLiteral("BASICS:|PULSER:"),
        QStringLiteral("Gain =  20.5  dB|Range =  100  mm|Pulser Mode = SINGLE|Pulse Width = 100 nS"),
        QStringLiteral("Reject =  10  %|Display Delay =  0  µs|PRF =  1000  Hz|Damping = |1000 Ω"),
        QStringLiteral("US Velocity =  5920  m/s|Tuning = OFF"),
        QStringLiteral("GATE A:|RECEIVER:"),
        QStringLiteral("aSwitch = ON|aStart =  10  mm|Frequency = 0.5-10 MHz"),
        QStringLiteral("aThreshold =  50  %|aWidth =  20  mm|Filter = BB"),
        QStringLiteral("Display = FULL"),
        QStringLiteral("GATE B:|ALARM:"),
        QStringLiteral("bSwitch = OFF|bStart =  30  mm|aLogic = POSITIVE"),
        QStringLiteral("bThreshold =  40  %|bWidth =  10  mm|bLogic = NEGATIVE"),
        QStringLiteral("DAC/TCG/DGS:|MEASURE:"),
        QStringLiteral("Mode = DAC, 0.02dB/mm|Rec =  3 |Probe Delay =  0  µs|Angle =  45 °"),
        QStringLiteral("Curve = ON ± 2dB|Measuring Mode = FLANK"),
        QStringLiteral("s(A) = 12.3 mm"),
    };
    EXPECT_EQ(print(), expected);

    // The title is looked up by the first expected row, so the wording is written once and its
    // size and place are checked against the same text.
    const auto title = text(expected[0]);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->size, 22.0f);
    EXPECT_NEAR(title->x, 55, 1e-9);
    EXPECT_NEAR(title->y, 25, 1e-9);
    EXPECT_TRUE(text(QStringLiteral("BASICS:"))->bold);
    EXPECT_FALSE(text(QStringLiteral("Tuning = OFF"))->bold);
    // The setting holds "1000 W"; in the Symbol face the W is an omega, and the recorded text
    // shows it as such.
    EXPECT_EQ(text(QStringLiteral("1000 Ω"))->face, QStringLiteral("Symbol"));
    EXPECT_NEAR(text(QStringLiteral("Pulse Width = 100 nS"))->x, 145, 1e-9);

    // Each group starts below the right block of the one before.
    const double h = lineHeight();
    // The groups start five line heights apart in this setup. With a line height of 4 they would
    // begin at 170, 190, 210 and 230.
    EXPECT_NEAR(yOf(QStringLiteral("BASICS:")), 170, 1e-9);
    EXPECT_NEAR(yOf(QStringLiteral("GATE A:")), 170 + 5 * h, 1e-6);
    EXPECT_NEAR(yOf(QStringLiteral("GATE B:")), 170 + 10 * h, 1e-6);
    EXPECT_NEAR(yOf(QStringLiteral("DAC/TCG/DGS:")), 170 + 15 * h, 1e-6);
    EXPECT_EQ(ops().back().kind, gdi::DrawOp::Kind::EndDoc);
    // The list uses bold, a larger title size and the Symbol face, and must leave the printer with
    // the font it found.
    EXPECT_EQ(p().FontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(p().FontSize(), 10.0f);
    EXPECT_FALSE(p().FontBold());
}

// The settings are the same as in the test before, so a difference between the two expected lists
// comes from the label set, for example "Mode: DAC" against "Mode = DAC" or "Full" against "FULL".
TEST_F(SetupList, LanguageLabelsDifferWhereTheirWordingDoes)
{
    d.MultilanguageID = english();
    const QStringList got = print();
    const QStringList expected = {
        QStringLiteral("Korin3-4 A-Scan and Setup List"),
        QStringLiteral("BASIC:|PULSER"),
        QStringLiteral("Gain =  20.5  dB|Range =  100  mm|Pulser Mode = SINGLE|Pulse Width = 100 nS"),
        QStringLiteral("Reject =  10  %|Display Delay =  0  µs|PRF =  1000  Hz|Damping = |1000 Ω"),
        QStringLiteral("US Velocity =  5920  m/s|Tuning = OFF"),
        QStringLiteral("GATE A:|RECEIVER:"),
        QStringLiteral("aSwitch = ON|aStart =  10  mm|Frequency = 0.5-10 MHz"),
        QStringLiteral("aThreshold =  50  %|aWidth =  20  mm|Filter = BB"),
        QStringLiteral("Display = Full"),
        QStringLiteral("GATE B:|ALARM:"),
        QStringLiteral("bSwitch = OFF|bStart =  30  mm|aLogic = Positive"),
        QStringLiteral("bThreshold =  40  %|bWidth =  10  mm|bLogic = Negative"),
        QStringLiteral("DAC/TCG/DGS:|MEASURE:"),
        QStringLiteral("Mode: DAC, 0.02dB/mm|Rec =  3 |Probe Delay =  0  µs|Angle =  45 °"),
        QStringLiteral("Curve = ON ± 2dB|Measuring Mode = Flank"),
        QStringLiteral("s(A) = 12.3 mm"),
    };
    EXPECT_EQ(got, expected);

    // The display and the label set are changed one after the other, which shows that the title
    // depends on both. The title is the topmost text and therefore row 0.
    d.Display = 4;
    EXPECT_EQ(print().at(0), QStringLiteral("Korin3-5 FFT and Setup List"));
    d.MultilanguageID = 0;
    EXPECT_EQ(print().at(0), QStringLiteral("Korin3-4 FFT and Setup List"));
}

// Runs a table of small changes to the settings. Each case names complete rows that must or must
// not appear, in either label set, so a new case needs just the setting that matters and the rows
// it affects.
TEST_F(SetupList, RowsThatDependOnTheSettings)
{
    // set changes the fixture's settings in place, and language chooses between the library and
    // the built-in labels. The row texts are UTF-8.
    struct Case {
        const char* what;
        std::function<void(PrintCapture&)> set;
        bool language;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"RF: no reject, no band", [](PrintCapture& c) { c.Display = 3; }, false,
         {"Reject =  0  %|Display Delay =  0  µs|PRF =  1000  Hz|Damping = |1000 Ω", "Curve = ON|Measuring Mode = FLANK",
          "Display = RF"},
         {}},
        {"RF in the language set", [](PrintCapture& c) { c.Display = 3; }, true,
         {"Curve = Curve ON|Measuring Mode = Flank"}, {}},
        {"curve off", [](PrintCapture& c) { c.DacCurve = 0; }, true, {"Curve = Curve OFF|Measuring Mode = Flank"}, {}},
        {"inches",
         [](PrintCapture& c) {
             // The unit text reaches three rows: the range in "in", the velocity in "in/ms" and
             // the curve correction in "dB/in". The velocity is given in the unit it is printed
             // in, 0.233.
             c.UnitText = QStringLiteral("in");
             c.Range = 4;
             c.USVelocity = 0.233f;
         },
         false, {"Gain =  20.5  dB|Range =  4  in|Pulser Mode = SINGLE|Pulse Width = 100 nS",
                 "US Velocity =  0.233  in/ms|Tuning = OFF", "Mode = DAC, 0.02dB/in|Rec =  3 |Probe Delay =  0  µs|Angle =  45 °"},
         {}},
        {"DGS: seven lines, no Rec",
         [](PrintCapture& c) {
             // With mode 4 the "Rec" entry disappears from the mode row and the DGS rows follow.
             // Both names are padded to ten characters, and the padding stays in the printed text.
             // The probe row shares its height with the measured value, so rows() joins the two.
             c.DacMode = 4;
             c.DGSProbName = QStringLiteral("MWB45-2   ");
             c.DGSDiam = QStringLiteral("2.0 mm    ");
             c.DGSRefAtten = 10;
             c.DGSMatAtten = 5.5f;
             c.DGSTransferLoss = -2;
         },
         false,
         {"Mode = DGS|Probe Delay =  0  µs|Angle =  45 °", "Curve = ON ± 2dB|Measuring Mode = FLANK",
          "Probe = MWB45-2   |s(A) = 12.3 mm", "Equivalent Diameter (FBH) = 2.0 mm    ",
          "Reference Attenuation =  10  dB/m", "Material Attenuation =  5.5  dB/m", "Transfer Loss = -2  dB"},
         {}},
        {"DGS in the language set", [](PrintCapture& c) { c.DacMode = 4; }, true,
         {"Mode: DGS|Probe Delay =  0  µs|Angle =  45 °", "Equivalent Diameter = "}, {}},
        {"correction at the limit", [](PrintCapture& c) { c.DBMM = 0.0009f; }, false,
         {"Mode = DAC|Rec =  3 |Probe Delay =  0  µs|Angle =  45 °"}, {}},
        {"update with correction",
         [](PrintCapture& c) {
             // The correction is rounded to three decimals, 0.0126 to 0.013. The case before it
             // uses 0.0009, which is too small to be printed.
             c.DacMode = 3;
             c.DBMM = 0.0126f;
         },
         false, {"Mode = Update, 0.013dB/mm|Rec =  3 |Probe Delay =  0  µs|Angle =  45 °"}, {}},
        {"TCG never shows the correction",
         [](PrintCapture& c) {
             // The value is far above the 0.02 that DAC mode prints, so its absence here comes
             // from the mode and not from its size.
             c.DacMode = 2;
             c.DBMM = 0.5f;
         },
         false, {"Mode = TCG|Rec =  3 |Probe Delay =  0  µs|Angle =  45 °"}, {}},
        {"pulser, filter and mode texts",
         [](PrintCapture& c) {
             // Several independent settings share this case because they land in different parts
             // of the list. Logic 0 gives the third wording, OFF, beside the POSITIVE and NEGATIVE
             // of the default setup.
             c.PulserMode = 1;
             c.BPF = 2.25f;
             c.MeasMode = 1;
             c.Display = 2;
             c.GateB.Switch = 1;
             c.GateA.Logic = 0;
         },
         false,
         {"Gain =  20.5  dB|Range =  100  mm|Pulser Mode = DUAL|Pulse Width = 100 nS", "aThreshold =  50  %|aWidth =  20  mm|Filter = 2.25 MHz",
          "Display = NEGATIVE HALF", "Curve = ON ± 2dB|Measuring Mode = TOP",
          "bSwitch = ON|bStart =  30  mm|aLogic = OFF"},
         {}},
        {"no measured value", [](PrintCapture& c) { c.MeasValue = 0; }, false, {"Measure: OFF"}, {"s(A) = 12.3 mm"}},
        {"no measured value, language set",
         [](PrintCapture& c) {
             // The readout text still holds "12.3 mm"; the value number 0 alone must keep it off
             // the page.
             c.MeasValue = 0;
             c.MeasValueName = QStringLiteral("OFF");
         },
         true, {"Value: OFF"}, {}},
        {"a difference with no readout",
         [](PrintCapture& c) {
             // The underscore is not printed: it puts the D after it into the Symbol face, where
             // it is a delta. With an empty readout the row ends after " = ".
             c.MeasValue = 14;
             c.MeasValueName = QStringLiteral("_Ds");
             c.MeasureReadoutText.clear();
         },
         false, {"Δ|s = "}, {}},
        {"a delta inside the name",
         [](PrintCapture& c) {
             // A marker in the middle splits the name into three texts: "x", the delta, and the
             // rest together with the readout.
             c.MeasValue = 18;
             c.MeasValueName = QStringLiteral("x_DVC(A)");
         },
         false, {"x|Δ|VC(A) = 12.3 mm"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings are saved here and put back at the end of the round, so no case depends on
        // the ones before it.
        PrintCapture saved = d;
        c.set(d);
        // Set after the case's own change, so the label set is always the one the case names.
        d.MultilanguageID = c.language ? english() : 0;
        const QStringList got = print();
        // contains() on a string list compares whole entries, so a row with one text too many does
        // not match.
        for (const char* row : c.present)
            EXPECT_TRUE(got.contains(QString::fromUtf8(row))) << row << "\n" << got.join(u'\n').toStdString();
        for (const char* row : c.absent)
            EXPECT_FALSE(got.contains(QString::fromUtf8(row))) << row;
        d = saved;
    }
}

TEST_F(SetupList, MeasuredValueNameSwitchesToSymbolForOneCharacter)
{
    d.MeasValue = 13;
    d.MeasValueName = QStringLiteral("_DT");
    print();
    const auto delta = text(QStringLiteral("Δ"));
    ASSERT_TRUE(delta);
    EXPECT_EQ(delta->face, QStringLiteral("Symbol"));
    // The delta stands where the measured value begins, at x 105, with no gap left for the
    // unprinted underscore.
    EXPECT_NEAR(delta->x, 105, 1e-9);
    const auto rest = text(QStringLiteral("T = 12.3 mm"));
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->face, QStringLiteral("Times New Roman"));
    // The rest of the name must start where the delta ends. The expected place therefore uses the
    // width of D in the Symbol face.
    EXPECT_NEAR(rest->x, delta->x + symbolDeltaWidth(), 1e-9);
}

// Checks the FFT form of the list in three parts: the rows of the frequency window, the
// measurement lines for different sets of marks, and the size and place of the subscript.
TEST_F(SetupList, FftDisplayAddsTheWindowAndItsMeasurements)
{
    d.Display = 4;
    d.LowFFT = 1;
    d.HighFFT = 10.5f;
    QStringList got = print();
    EXPECT_TRUE(got.contains(QStringLiteral("LowFreq = 1 MHz")));
    EXPECT_TRUE(got.contains(QStringLiteral("UpperFreq = 10.5 MHz")));
    EXPECT_TRUE(got.contains(QStringLiteral("Display = FFT")));
    // The measured value is left out in the FFT display although its settings are still filled in.
    EXPECT_FALSE(got.contains(QStringLiteral("s(A) = 12.3 mm")));
    EXPECT_FALSE(hasText(QStringLiteral("FFT MEASUREMENTS:"))); // no mark set
    const double h = lineHeight();
    // The two frequency rows push the later groups down by two lines: GATE B moves from 10 to 12
    // line heights below the top, and the curve group from 15 to 17.
    EXPECT_NEAR(yOf(QStringLiteral("GATE B:")), 170 + 12 * h, 1e-6);
    EXPECT_NEAR(yOf(QStringLiteral("DAC/TCG/DGS:")), 170 + 17 * h, 1e-6);

    struct Case {
        // The entries are the marks f1, f2 and fm in that order, and -1 stands for a mark that is
        // not set. With f1 and f2 but no fm the difference is printed, so 2 and 3.5 give 1.5 MHz.
        // One decimal is shown at least and two when needed: 2 becomes 2.0 and 4.125 becomes 4.13.
        std::array<float, 3> freq;
        std::vector<const char*> lines; // the texts of each measurement line, joined
    };
    const Case cases[] = {
        {{-1, 5.25f, -1}, {"f|2| = 5.25 MHz"}},
        {{2, -1, -1}, {"f|1| = 2.0 MHz"}},
        {{2, 3.5f, -1}, {"f|2| - f|1| = 1.5 MHz"}},
        {{2, -1, 4.125f}, {"f|m| = 4.13 MHz", "f|1| = 2.0 MHz"}},
        {{2, 3, 4}, {"f|m| = 4.0 MHz", "f|1| = 2.0 MHz", "f|2| = 3.0 MHz"}},
    };
    for (const Case& c : cases) {
        // All three marks are written in every round, so none is left over from the previous case.
        for (size_t k = 0; k < 3; ++k)
            d.m_fftMarks[k].Freq = c.freq[k];
        print();
        const auto heading = text(QStringLiteral("FFT MEASUREMENTS:"));
        ASSERT_TRUE(heading);
        EXPECT_TRUE(heading->bold);
        EXPECT_NEAR(heading->x, 20, 1e-9);
        EXPECT_NEAR(heading->y, 130, 1e-9);

        // The measurement lines: the texts printed below the heading and left of x 105, in order.
        QStringList lines;
        double lineY = -1;
        bool after = false;
        // Goes through texts() in printing order instead of using rows(), because a subscript lies
        // at another height than its "f" and would end up in a row of its own.
        for (const TextAt& t : texts()) {
            if (t.text == QStringLiteral("FFT MEASUREMENTS:")) {
                after = true;
                continue;
            }
            // Everything printed after the heading counts as a measurement, so the heading and its
            // lines have to come last in the list.
            if (!after)
                continue;
            // A text at the left edge, x 20, opens a new line; subscripts and values lie further
            // right and are joined to it. The first text after the heading must start at x 20,
            // since back() needs a line to add to.
            const bool fresh = std::abs(t.x - 20) < 1e-9;
            if (fresh) {
                lines.push_back(t.text);
                lineY = t.y;
            } else {
                lines.back() += u'|' + t.text;
            }
            // The text after the subscript has to return to the height of the "f".
            if (t.text.startsWith(QStringLiteral(" = "))) {
                EXPECT_NEAR(t.y, lineY, 1e-9);
            }
        }
        QStringList expected;
        for (const char* l : c.lines)
            expected.push_back(QString::fromUtf8(l));
        EXPECT_EQ(lines, expected);
    }

    // The subscript: 4 points smaller, its foot on the whole-millimetre height of the "f".
    d.m_fftMarks = {FFTMark{-1, 0, 0}, FFTMark{5.25f, 0, 0}, FFTMark{-1, 0, 0}};
    print();
    const auto f = text(QStringLiteral("f"));
    const auto sub = text(QStringLiteral("2"));
    ASSERT_TRUE(f && sub);
    EXPECT_EQ(sub->size, 6.0f);
    // The height of the "f" is rounded to whole millimetres before the subscript is placed. With 4
    // for the "f" and 2.5 for the "2", the subscript would start 1.5 below the top of the "f".
    const double fh = std::round(p().TextHeight(QStringLiteral("f")));
    p().setFontSize(6);
    EXPECT_NEAR(sub->y, f->y + fh - p().TextHeight(QStringLiteral("2")), 1e-9);
    // Back to 10 points before measuring, since the width of the "f" decides where the subscript
    // starts.
    p().setFontSize(10);
    EXPECT_NEAR(sub->x, 20 + p().TextWidth(QStringLiteral("f")), 1e-9);
}
