/*
 * Exercises Canvas from both ends: its calls take coordinates in the current scale and become
 * DrawOps sent to a Target. Tests of scales, positions and text mostly use a Recorder and read
 * back the operations, while the rendering tests put an ImageTarget over a QImage and look at
 * pixels. A canvas keeps its scale, font, pen width and current position from call to call, so the
 * statements within a test depend on their order.
 */
#include "gdi/canvas.h"
#include "gdi/error.h"
#include "gdi/target.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace gdi;

namespace {

// A 400 x 300 pixel screen surface that records what is drawn.
struct ScreenCanvas : ::testing::Test {
    // Declared before the canvas, which holds its address: members are built in this order and
    // destroyed in reverse.
    Recorder rec{QSizeF(400, 300), 96};
    Canvas c{&rec};
};

// Gives the number of the gdi::Error that f throws, or 0 if it throws nothing. An exception of
// another type passes through and fails the test.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

QImage whiteImage(int w = 100, int h = 100)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it must be filled before pixels are compared.
    img.fill(Qt::white);
    return img;
}

} // namespace

TEST_F(ScreenCanvas, ScaleModesFollowTheDevice)
{
    EXPECT_EQ(c.scaleMode(), ScaleMode::Twips);
    // 400 pixels at 15 twips each are 6000, and 300 are 4500.
    EXPECT_DOUBLE_EQ(c.ScaleWidth(), 6000);
    EXPECT_DOUBLE_EQ(c.ScaleHeight(), 4500);
    EXPECT_DOUBLE_EQ(c.ScaleX(1, ScaleMode::Pixels, ScaleMode::Twips), 15);
    EXPECT_DOUBLE_EQ(c.ScaleY(240, ScaleMode::Twips, ScaleMode::Characters), 1);
    c.setScaleMode(ScaleMode::Millimeters);
    EXPECT_NEAR(c.ScaleWidth(), 400 / 96.0 * 25.4, 1e-9);
    c.setScaleMode(ScaleMode::Pixels);
    EXPECT_DOUBLE_EQ(c.ScaleHeight(), 300);

    // The arguments are two corners, not a corner and a size: 100 units across 400 pixels give 4
    // pixels a unit, and 50 units down 300 pixels give 6.
    c.Scale(100, 100, 200, 150);
    EXPECT_EQ(c.scaleMode(), ScaleMode::User);
    EXPECT_DOUBLE_EQ(c.ScaleLeft(), 100);
    EXPECT_DOUBLE_EQ(c.ScaleWidth(), 100);
    EXPECT_DOUBLE_EQ(c.mapping().scaleX, 4);
    EXPECT_DOUBLE_EQ(c.mapping().scaleY, 6);
    EXPECT_DOUBLE_EQ(c.ScaleX(10, ScaleMode::User, ScaleMode::Pixels), 40);

    c.setScaleMode(ScaleMode::Pixels);
    c.setScaleTop(-10); // a scale property makes the scale the user's, keeping its extent
    EXPECT_EQ(c.scaleMode(), ScaleMode::User);
    EXPECT_DOUBLE_EQ(c.ScaleHeight(), 300);
    // Without arguments Scale goes back to twips, not to the pixel mode that was set before the
    // user scale.
    c.Scale();
    EXPECT_EQ(c.scaleMode(), ScaleMode::Twips);
    EXPECT_DOUBLE_EQ(c.ScaleTop(), 0);
}

TEST_F(ScreenCanvas, InvalidValuesAreRefused)
{
    EXPECT_EQ(errorOf([&] { c.setDrawWidth(0); }), 380);
    EXPECT_EQ(errorOf([&] { c.setScaleWidth(0); }), 380);
    EXPECT_EQ(errorOf([&] { c.setFontSize(0); }), 380);
    // The end angle is in radians, and 7 is more than a full turn of about 6.283. A bad argument
    // gives error 5, a bad property value 380.
    EXPECT_EQ(errorOf([&] { c.Circle(Pt{1, 1}, 5, {}, 7.0); }), 5);
    EXPECT_EQ(c.DrawWidth(), 1);
}

TEST_F(ScreenCanvas, PrintKeepsOrEndsTheLine)
{
    c.setScaleMode(ScaleMode::Pixels);
    c.setFontName(QStringLiteral("Arial"));
    c.setFontSize(10);
    // Text sizes are measured rather than written as numbers, because they depend on the installed
    // fonts.
    const double w = c.TextWidth(QStringLiteral("Gain"));
    const double h = c.TextHeight(QStringLiteral("Gain"));
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);

    c.setCurrentX(10);
    c.setCurrentY(20);
    // A semicolon leaves the position right after the text, on the same line. The default ending
    // used next goes to the left edge and one text height down.
    c.Print(QStringLiteral("Gain"), PrintEnd::Semicolon);
    EXPECT_DOUBLE_EQ(c.CurrentX(), 10 + w);
    EXPECT_DOUBLE_EQ(c.CurrentY(), 20);
    c.Print(QStringLiteral(" 20 "));
    EXPECT_DOUBLE_EQ(c.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(c.CurrentY(), 20 + h);
    c.Print(); // an empty line
    EXPECT_DOUBLE_EQ(c.CurrentY(), 20 + 2 * h);

    // Three prints leave two texts: the empty one moves the position but records no text.
    const QStringList texts = rec.lines(DrawOp::Kind::Text);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Text 10,20 \"Gain\" Arial 10 c000000"));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Text %1,20 \" 20 \"").arg(10 + w, 0, 'g', 6))) << texts[1].toStdString();
}

TEST_F(ScreenCanvas, CommaMovesToTheNextPrintZone)
{
    c.setScaleMode(ScaleMode::Pixels);
    c.Print(QStringLiteral("a"), PrintEnd::Comma);
    const double zone = c.CurrentX();
    EXPECT_GT(zone, c.TextWidth(QStringLiteral("a")));
    // The column reached depends on the zone, not on the text's width: "b" starts at one zone and
    // ends at two.
    c.Print(QStringLiteral("b"), PrintEnd::Comma);
    EXPECT_NEAR(c.CurrentX(), 2 * zone, 1e-9);
    c.Print(QString(), PrintEnd::Comma); // from a zone start to the next one
    EXPECT_NEAR(c.CurrentX(), 3 * zone, 1e-9);
    EXPECT_DOUBLE_EQ(c.CurrentY(), 0);
}

TEST_F(ScreenCanvas, LineBreaksAndFontChangesMidLine)
{
    c.Scale(100, 100, 500, 400); // one unit a pixel, left edge 100
    c.setCurrentX(150);
    c.setCurrentY(120);
    // The carriage return and line feed count as one break, so y grows by a single h, and x
    // returns to the scale's left edge, 100, not to 0.
    c.Print(QStringLiteral("ab\r\ncd"), PrintEnd::Semicolon);
    const double h = c.TextHeight(QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(c.CurrentX(), 100 + c.TextWidth(QStringLiteral("cd")));
    EXPECT_DOUBLE_EQ(c.CurrentY(), 120 + h);
    EXPECT_DOUBLE_EQ(c.TextHeight(QStringLiteral("ab\ncd")), 2 * h);

    const double x = c.CurrentX();
    c.setFontBold(true);
    c.setFontSize(14);
    c.Print(QStringLiteral("E"));
    const auto& last = rec.ops().back();
    EXPECT_EQ(last.p1, QPointF(x, 120 + h)); // same top, new font
    EXPECT_TRUE(last.font.Bold);
    EXPECT_DOUBLE_EQ(c.CurrentX(), 100);
}

TEST(CanvasLines, StepBoxAndPositions)
{
    Recorder rec(QSizeF(4760, 6814), 600);
    Canvas c(&rec);
    c.setScaleMode(ScaleMode::Millimeters);
    c.Line(Pt{20, 40}, Pt{170, 115}, {}, LineShape::Box);
    EXPECT_EQ(c.CurrentX(), 170);
    c.setCurrentX(100);
    c.setCurrentY(120);
    c.setDrawWidth(3);
    // An empty first point means the current position, and Step is relative to it: from (100,120)
    // the line ends at (130,120), where the next one starts.
    c.Line({}, Step(30, 0));
    c.Line({}, Step(0, 10), RGB(192, 192, 192));
    // The second Step counts from the first corner, not from the current position: (130,130) gives
    // (125,130), and from there (115,120).
    c.Line(Step(-5, 0), Step(-10, -10), {}, LineShape::FilledBox);
    EXPECT_DOUBLE_EQ(c.CurrentX(), 115);
    EXPECT_DOUBLE_EQ(c.CurrentY(), 120);
    c.PSet(Step(1, 2));
    c.Circle(Pt{50, 60}, 10);
    EXPECT_DOUBLE_EQ(c.CurrentX(), 50);
    c.setFillStyle(FillStyle::Solid);
    c.setFillColor(vbBlue);
    // The circle before left the current position at its centre, so Step(0, 0) is (50,60) again.
    c.Circle(Step(0, 0), 5, {}, -0.5, -1.5, 0.5);
    // The first box has w1 because it was drawn before the width became 3. Colours print as
    // 0xBBGGRR, so the blue fill is FF0000.
    EXPECT_EQ(rec.lines(), (QStringList{
        QStringLiteral("Box 20,40 170,115 w1 c000000"),
        QStringLiteral("Line 100,120 130,120 w3 c000000"),
        QStringLiteral("Line 130,120 130,130 w3 cC0C0C0"),
        QStringLiteral("FilledBox 125,130 115,120 c000000"),
        QStringLiteral("Point 116,122 w3 c000000"),
        QStringLiteral("Circle 50,60 r10 w3 c000000"),
        QStringLiteral("Circle 50,60 r5 w3 c000000 arc -0.5,-1.5 aspect 0.5 fill0 fFF0000"),
    }));
    EXPECT_NEAR(c.mapping().scaleX, 600 / 25.4, 1e-12);
}

TEST(CanvasRendering, BoxesLinesAndDotsInDevicePixels)
{
    QImage img = whiteImage();
    ImageTarget t(&img);
    Canvas c(&t);
    c.setScaleMode(ScaleMode::Pixels);
    c.Line(Pt{10, 10}, Pt{20, 20}, vbRed, LineShape::FilledBox);
    EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::red)); // both corners belong to the box
    EXPECT_EQ(img.pixelColor(21, 21), QColor(Qt::white));

    // Line widths are device pixels whatever the scale.
    c.setScaleMode(ScaleMode::Millimeters);
    c.setDrawWidth(5);
    c.Line(Pt{2, 15}, Pt{20, 15}, vbBlue);
    // 15 mm is 56.69 pixels, cut to 56. The loop counts blue pixels in column 40, which the line
    // crosses on its way from about 7.6 to 75.6, with enough rows either side to notice a line
    // that is too thick.
    const int y0 = int(15 / 25.4 * 96);
    int thick = 0;
    for (int y = y0 - 6; y <= y0 + 6; ++y)
        thick += img.pixelColor(40, y) == QColor(Qt::blue);
    EXPECT_EQ(thick, 5);

    c.setFillStyle(FillStyle::Solid);
    c.setFillColor(vbGreen);
    c.setDrawWidth(1);
    c.setScaleMode(ScaleMode::Pixels);
    c.Circle(Pt{70, 70}, 15);
    EXPECT_EQ(img.pixelColor(70, 70), QColor(Qt::green));
    // 20 pixels above the centre, outside the radius of 15.
    EXPECT_EQ(img.pixelColor(70, 50), QColor(Qt::white));

    c.setBackColor(vbYellow);
    c.setCurrentX(3);
    c.Cls();
    EXPECT_EQ(img.pixelColor(99, 99), QColor(Qt::yellow));
    EXPECT_EQ(c.CurrentX(), 0);
}

TEST(CanvasRendering, SymbolFontDrawsDAsDelta)
{
    const auto draw = [](const QString& face, const QString& text) {
        QImage img = whiteImage(60, 40);
        ImageTarget t(&img);
        Canvas c(&t);
        c.setFontName(face);
        c.setFontSize(18);
        c.Print(text);
        return img;
    };
    const QImage symbolD = draw(QStringLiteral("Symbol"), QStringLiteral("D"));
    EXPECT_EQ(symbolD, draw(QStringLiteral("Times New Roman"), QStringLiteral(u"Δ")));
    EXPECT_NE(symbolD, draw(QStringLiteral("Times New Roman"), QStringLiteral("D")));
    // Guards the comparison above: two pictures with nothing drawn on them would be equal too.
    EXPECT_NE(symbolD, whiteImage(60, 40));

    Recorder rec(QSizeF(100, 100), 96);
    Canvas c(&rec);
    c.setFontName(QStringLiteral("Symbol"));
    const double symbolWidth = c.TextWidth(QStringLiteral("D"));
    c.setFontName(QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(symbolWidth, c.TextWidth(QStringLiteral(u"Δ")));
    EXPECT_NE(symbolWidth, c.TextWidth(QStringLiteral("D")));
    c.setFontName(QStringLiteral("Symbol"));
    c.Print(QStringLiteral("W"));
    // The recorded operation holds the letter already converted, not the "W" that was passed in.
    EXPECT_EQ(rec.ops().back().text, QStringLiteral(u"Ω"));
}

TEST(CanvasRendering, OpaqueTextFillsItsCell)
{
    QImage img = whiteImage();
    ImageTarget t(&img);
    Canvas c(&t);
    c.setScaleMode(ScaleMode::Pixels);
    c.setBackColor(vbRed);
    c.setFontTransparent(false);
    c.Print(QStringLiteral("i"));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::red));
    c.setFontTransparent(true);
    c.setCurrentX(50);
    c.setCurrentY(50);
    c.Print(QStringLiteral("i"));
    // The back colour is still red, so white here shows that transparent text leaves its cell
    // unpainted.
    EXPECT_EQ(img.pixelColor(50, 50), QColor(Qt::white));
}

TEST(CanvasRendering, PaintPictureSizesAndParts)
{
    QImage pic(10, 8, QImage::Format_RGB32);
    pic.fill(Qt::red);
    pic.setPixelColor(9, 7, Qt::blue);
    Recorder rec(QSizeF(100, 100), 96);
    Canvas c(&rec);
    c.PaintPicture(pic, 75, 150); // twips: its own size, 15 twips a pixel
    EXPECT_EQ(rec.ops().back().describe(), QStringLiteral("Picture 75,150 150x120 from 0,0 10x8"));
    c.setScaleMode(ScaleMode::Pixels);
    // Destination position and size come first, then the part of the picture. The 5x4 part grows
    // fourfold each way, so its blue pixel (9,7) lands on columns 16 to 19 and rows 12 to 15.
    c.PaintPicture(pic, 0, 0, 20, 16, 5, 4, 5, 4);
    EXPECT_EQ(rec.ops().back().describe(), QStringLiteral("Picture 0,0 20x16 from 5,4 5x4"));

    QImage img = whiteImage(40, 40);
    ImageTarget t(&img);
    Canvas onImage(&t);
    onImage.setScaleMode(ScaleMode::Pixels);
    onImage.PaintPicture(pic, 0, 0, 20, 16, 5, 4, 5, 4);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(19, 15), QColor(Qt::blue)); // the corner pixel, four times as large
    EXPECT_EQ(img.pixelColor(20, 16), QColor(Qt::white));
}
