/*
 * Drives the result panel on a real form against a fake A-scan control that records what it is
 * asked. A test releases buttons or raises NewFFTMeasure by hand, then looks at the recorded
 * starts, the event string, the visible buttons and the picture. Results are checked as pieces of
 * text, as recorded drawing operations and as pixels. The last test does without the fixture and
 * reaches the panel through its prog id and a dispatch call.
 */
#include "classes.h"
#include "fakeascan.h"
#include "fftpanel.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <gdi/target.h>

#include <QWidget>
#include <QDir>
#include <gtest/gtest.h>

using namespace kestle35;
using namespace forms;

namespace kestle35 {
// GoogleTest finds this by the namespace of its argument, so it has to stand in that of
// ResultPiece.
inline void PrintTo(const ResultPiece& p, std::ostream* os)
{
    *os << (p.index ? "index " : "") << p.text.toStdString() << (p.extraPixel ? "" : " (no gap)");
}
} // namespace kestle35

namespace {

class FftPanelWindow : public Form {
public:
    CFFTPanelCtrl* FFTPanel1 = nullptr;

protected:
    void design() override
    {
        FFTPanel1 = add<CFFTPanelCtrl>(QStringLiteral("FFTPanel1"));
        // At 15 twips to the pixel this is 400 x 38 pixels.
        FFTPanel1->Move(120, 3150, 6000, 570);
    }
};

class FFTPanelTest : public ::testing::Test {
protected:
    FFTPanelTest()
    {
        window.Show();
        DoEvents();
        panel().setMyAscan(ascan);
        // Each slot adds a word and a blank, so one string comparison checks both the number and
        // the order of the events.
        QObject::connect(&panel(), &CFFTPanelCtrl::StartMeasure, [this] { events += "start "; });
        QObject::connect(&panel(), &CFFTPanelCtrl::EndMeasure, [this] { events += "end "; });
        QObject::connect(&panel(), &CFFTPanelCtrl::ClearPressed, [this] { events += "clear "; });
    }
    // The form goes while the string that the slots write to still exists; as a member it would be
    // destroyed before the window.
    ~FFTPanelTest() override { window.Unload(); }
    CFFTPanelCtrl& panel() { return *window.FFTPanel1; }
    OptionButton& option(int i) { return *panel().Option1(i); }
    void release(Control& c, int button = vbLeftButton)
    {
        test::mouseDown(c, {10, 10}, button);
        test::mouseUp(c, {10, 10}, button);
    }
    // Which of the five measurement buttons can be seen.
    std::string shown()
    {
        // A hidden button gives a dash: "---34" means that just the two level buttons can be seen.
        std::string s;
        for (int i = 0; i < 5; ++i)
            s += option(i).Visible() ? char('0' + i) : '-';
        return s;
    }
    // The text operations of the next drawing of the result.
    QStringList drawnText()
    {
        PictureBox& pic = *panel().Picture1();
        gdi::Target* own = pic.canvas().target();
        // The recorder takes the size and resolution of the picture's own target, so the text is
        // laid out as usual.
        gdi::Recorder recorder(own->size(), own->dpiX(), own);
        pic.canvas().setTarget(&recorder);
        panel().RedrawPicture();
        // The recorder is local, so the canvas gets its own target back before the function
        // returns.
        pic.canvas().setTarget(own);
        return recorder.lines(gdi::DrawOp::Kind::Text);
    }
    bool pictureIsBlack()
    {
        // One pixel of another colour is enough to fail; an image without pixels counts as black.
        const QImage& img = panel().Picture1()->Image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != qRgb(0, 0, 0))
                    return false;
        return true;
    }

    // Declared first, so it is set up before the window and outlives it.
    test::Harness harness;
    FftPanelWindow window;
    com::Ref<FakeAScan> ascan = com::make<FakeAScan>();
    std::string events;
};

} // namespace

TEST_F(FFTPanelTest, EachButtonStartsItsModeOnTheAScanControl)
{
    EXPECT_EQ(panel().widget()->size(), QSize(400, 38)) << "placed at 6000 x 570 twips";
    // The first three are on top; the -3 dB and -20 dB ones are reached
    // after a maximum has been found.
    release(option(0));
    release(option(1));
    release(option(2));
    // A maximum found (mode 1, 4.8 MHz) uncovers buttons 3 and 4. It also puts the single "end"
    // between the third and fourth "start" below.
    ascan->NewFFTMeasure(1, 4.8f, -1);
    release(option(3));
    release(option(4));
    // The mode is not the button's index: button 0 starts mode 1 and button 1 starts mode 0.
    const int16_t modes[] = {1, 0, 2, 3, 4};
    ASSERT_EQ(ascan->starts.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(ascan->starts[i].mode, modes[i]) << "button " << i;
        // The first three pass the window of the picture to draw in, the two level buttons pass 0.
        EXPECT_EQ(ascan->starts[i].picture, i < 3 ? panel().Picture1()->hWnd() : 0) << "button " << i;
    }
    EXPECT_EQ(events, "start start start end start start ");

    events.clear();
    release(option(0), vbRightButton);
    EXPECT_EQ(ascan->starts.size(), 5u);
    EXPECT_EQ(events, "");
}

TEST_F(FFTPanelTest, AMaximumUncoversTheLevelButtonsUntilReturnOrAnotherResult)
{
    EXPECT_EQ(shown(), "01234");
    ascan->NewFFTMeasure(1, 5.0f, -1);
    EXPECT_EQ(shown(), "---34");
    EXPECT_EQ(panel().MeasMode(), 1);
    ascan->NewFFTMeasure(3, 4.1f, 5.9f);
    EXPECT_EQ(shown(), "---34") << "a level result keeps them";
    test::click(*panel().CommReturn());
    EXPECT_EQ(shown(), "01234");

    ascan->NewFFTMeasure(1, 5.0f, -1);
    // A result of mode 0 is no level result, so it brings the first three buttons back.
    ascan->NewFFTMeasure(0, 2.0f, -1);
    EXPECT_EQ(shown(), "01234");

    // No maximum found: nothing to show, the first buttons stay.
    events.clear();
    // Mode 1 with both values -1 is a search that found nothing: the panel's mode becomes -1, yet
    // EndMeasure is still raised.
    ascan->NewFFTMeasure(1, -1, -1);
    EXPECT_EQ(shown(), "01234");
    EXPECT_EQ(panel().MeasMode(), -1);
    EXPECT_TRUE(pictureIsBlack());
    EXPECT_EQ(events, "end ");
    // A picture of the panel is saved just when the variable names a folder.
    if (const QByteArray dir = qgetenv("SORVIK_GRAB_DIR"); !dir.isEmpty())
        panel().widget()->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("fft-panel.png")));
}

TEST_F(FFTPanelTest, TheEraserClearsTheMarksAndTheResult)
{
    ascan->NewFFTMeasure(1, 5.0f, -1);
    events.clear();
    test::click(*panel().CommReset());
    EXPECT_EQ(ascan->clears, 1);
    // The fake raises NewFFTMeasure from inside ClearFFTMarks, so "end" is recorded before the
    // panel gets to raise ClearPressed.
    EXPECT_EQ(events, "end clear ") << "the control's own answer comes first";
    EXPECT_EQ(shown(), "01234");
    EXPECT_EQ(panel().MeasMode(), -1);
    EXPECT_TRUE(pictureIsBlack());
}

TEST_F(FFTPanelTest, ResultsAreWrittenWithIndexCharacters)
{
    using P = ResultPiece;
    struct Case {
        int16_t mode;
        float r1, r2;
        std::vector<P> line;
    };
    // A piece marked true is an index character; a further false drops the extra pixel. 4.756 is
    // written as 4.76 and 3 as 3.0, a missing first limit (-1) leaves just the second, and the
    // unknown mode 7 gives an empty line.
    const Case cases[] = {
        {0, 2.5f, -1, {{"f"}, {"1", true}, {" = 2.5 MHz"}}},
        {1, 4.756f, -1, {{"f"}, {"m", true}, {" = 4.76 MHz"}}},
        {2, 3.0f, -1, {{"f"}, {"2", true}, {" - f"}, {"1", true}, {" = 3.0 MHz"}}},
        {3, 4.1f, 5.95f, {{"f"}, {"1", true}, {" = 4.1 MHz f"}, {"2", true, false}, {" = 5.95 MHz"}}},
        {4, 4.1f, -1, {{"f"}, {"1", true}, {" = 4.1 MHz"}}},
        {3, -1, 2.5f, {{"f"}, {"2", true}, {" = 2.5 MHz"}}},
        {7, 1, 1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resultLine(c.mode, c.r1, c.r2), c.line) << c.mode << " " << c.r1 << " " << c.r2;
    }

    // On the picture: normal pieces at size 10 on one line, index
    // characters at size 6 lower down, the line centred.
    panel().SetFFTResults(3, 4.1f, 5.95f);
    const QStringList text = drawnText();
    // Mode 3 with both limits has five pieces, and each is printed by an operation of its own.
    ASSERT_EQ(text.size(), 5) << qPrintable(text.join(u'\n'));
    // Field 1 of a recorded line is its position "x,y". It stands before the quoted text, so
    // blanks in the text do not shift it.
    auto field = [](const QString& line, int n) { return line.section(u' ', n, n); };
    auto at = [&](int i) { return field(text[i], 1); };
    const double y0 = at(0).section(u',', 1).toDouble(), y1 = at(1).section(u',', 1).toDouble();
    const double y3 = at(3).section(u',', 1).toDouble();
    EXPECT_TRUE(text[0].contains(QStringLiteral("\"f\" MS Sans Serif 10 bold c00FF00"))) << qPrintable(text[0]);
    EXPECT_TRUE(text[1].contains(QStringLiteral("\"1\" MS Sans Serif 6 bold"))) << qPrintable(text[1]);
    EXPECT_GT(y1, y0);
    EXPECT_EQ(y3, y1 + 1) << "the second index sits without the extra pixel";
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(at(i).section(u',', 0, 0).toDouble(), at(i - 1).section(u',', 0, 0).toDouble()) << "left to right";
    EXPECT_FALSE(pictureIsBlack());
}

TEST_F(FFTPanelTest, SetFFTResultsShowsAResultWithoutButtonsOrEvents)
{
    // Starts from the uncovered level buttons, so that a switch back by SetFFTResults would show.
    ascan->NewFFTMeasure(1, 5.0f, -1);
    events.clear();
    panel().SetFFTResults(0, 2.5f, -1);
    EXPECT_EQ(shown(), "---34");
    EXPECT_EQ(events, "");
    EXPECT_FALSE(pictureIsBlack());
    panel().SetFFTResults(-1, -1, -1);
    EXPECT_TRUE(pictureIsBlack());
}

TEST(FFTPanelClass, IsPlacedByItsProgIdAndTakesTheAScanLateBound)
{
    test::Harness harness;
    // The prog id can be found while this registration lives; entry 1 of the table is the panel.
    com::ClassRegistration reg(kClasses[1]);
    Form form;
    form.Load();
    auto panel = placeControl<_FFTPanel>(form, QString::fromLatin1(kFFTPanelProgId), QStringLiteral("P"));
    auto ascan = com::make<FakeAScan>();
    // The variant carries the interface pointer, as a late-bound caller would pass it.
    const vb::Variant arg(static_cast<_DPirel35*>(ascan.get()));
    com::invoke(com::qobjectOf(panel.get()), fftpanel::dispidMyAscan, com::CallKind::Set, {&arg, 1});
    int ends = 0;
    QObject::connect(static_cast<CFFTPanelCtrl*>(com::qobjectOf(panel.get())), &CFFTPanelCtrl::EndMeasure,
                     [&ends] { ++ends; });
    // The panel can only answer this if the late-bound Set has connected it to the fake's signal.
    ascan->NewFFTMeasure(0, 1, -1);
    EXPECT_EQ(ends, 1);
    form.Unload();
}

#include "moc_fakeascan.cpp"
