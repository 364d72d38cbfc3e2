/*
 * Checks what a picture box draws, where it draws it and what survives a repaint. The fixture
 * loads a form with one black picture; each test draws on it and reads the result back as pixels
 * through Image() or as text through placedTexts(). AutoRedraw is the switch most of this turns
 * on: drawing made with it on is kept, drawing made with it off goes at the next repaint. Since
 * the background is black, a count of pixels that are not black tells whether anything is drawn.
 */
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <gdi/textcapture.h>

#include <QPainter>

#include <gtest/gtest.h>
#include <vb/numtext.h>

using namespace forms;

namespace {

// One borderless picture of 1695 by 330 twips, which at 15 twips to the pixel is 113 by 22 pixels.
// With no border the whole of it is drawing area.
class ValueForm : public Form {
public:
    PictureBox* Picture1 = nullptr;
    int paints = 0;

protected:
    void design() override
    {
        Picture1 = add<PictureBox>(QStringLiteral("Picture1"));
        Picture1->setBorderStyle(0);
        Picture1->Move(120, 120, 1695, 330);
        Picture1->setBackColor(gdi::vbBlack);
        Picture1->setForeColor(gdi::vbYellow);
        // The handler draws nothing, so a repaint that clears the picture leaves it black.
        QObject::connect(Picture1, &PictureBox::Paint, this, [this] { ++paints; });
    }
};

// How many pixels of the picture differ from its background.
int inked(const QImage& image, QColor background)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) != background;
    return n;
}

class PictureBoxTest : public ::testing::Test {
protected:
    // Loaded but not shown, so that a test can draw before the window first appears.
    PictureBoxTest() { f.Load(); }
    // Stands before f, so it is set up before the form is made and torn down after the form is
    // gone.
    test::Harness harness;
    ValueForm f;
};

} // namespace

TEST_F(PictureBoxTest, PrintsAtTheCurrentPositionWithVbSpacing)
{
    PictureBox& p = *f.Picture1;
    p.setAutoRedraw(true);
    p.setScaleMode(vbPixels);
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), 113);
    EXPECT_DOUBLE_EQ(p.ScaleHeight(), 22);
    p.setCurrentX(4);
    p.setCurrentY(3);
    // The semicolon leaves the position right behind the text, on the same line. The Print of the
    // number below has none, so it ends the line: x goes back to 0 and y moves down by one text
    // height.
    p.Print(QStringLiteral("Gain"), gdi::PrintEnd::Semicolon);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 4 + p.TextWidth(QStringLiteral("Gain")));
    EXPECT_DOUBLE_EQ(p.CurrentY(), 3);
    // A number prints with its sign place and a blank after it.
    const QString number = vb::Str(12.5f) + QStringLiteral(" ");
    EXPECT_EQ(number, QStringLiteral(" 12.5 "));
    p.Print(number);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 3 + p.TextHeight(QStringLiteral("Gain")));

    const QImage drawn = p.Image();
    EXPECT_GT(inked(drawn, Qt::black), 0);
    EXPECT_EQ(inked(drawn.copy(0, 0, 4, drawn.height()), Qt::black), 0) << "nothing left of CurrentX";
    // The drawing persists through a repaint.
    f.Show();
    p.Refresh();
    EXPECT_EQ(p.Image(), drawn);
    EXPECT_EQ(f.paints, 0);
    // The grab may be larger than the image and in another pixel format, so it is cropped and
    // converted before the two are compared.
    EXPECT_EQ(test::grab(p).copy(QRect(QPoint(), drawn.size())).convertToFormat(drawn.format()), drawn);
}

TEST_F(PictureBoxTest, WithoutAutoRedrawARepaintClearsAndAsksForPaint)
{
    PictureBox& p = *f.Picture1;
    f.Show();
    // Showing the form may already have raised Paint, so the count is taken relative to this.
    const int before = f.paints;
    p.Print(QStringLiteral("12.5 dB"));
    EXPECT_GT(inked(p.Image(), Qt::black), 0);
    p.Refresh();
    EXPECT_EQ(f.paints, before + 1);
    EXPECT_EQ(inked(p.Image(), Qt::black), 0);
}

TEST_F(PictureBoxTest, TextPrintedWithAutoRedrawOnIsKeptThroughClsWithItOff)
{
    // The read-out caption's way: print persistently, switch AutoRedraw off,
    // Cls; the kept image stays, later drawing goes at the next repaint.
    PictureBox& p = *f.Picture1;
    f.Show();
    p.setAutoRedraw(true);
    p.Cls();
    p.Print(QStringLiteral("Value: s(A)"), gdi::PrintEnd::Semicolon);
    const QImage kept = p.Image();
    ASSERT_GT(inked(kept, Qt::black), 0);
    p.setAutoRedraw(false);
    p.Cls();
    EXPECT_EQ(p.Image(), kept);
    // Where the kept text stands is still known, so that a check can find it.
    ASSERT_EQ(p.placedTexts().size(), 1u);
    EXPECT_EQ(p.placedTexts()[0].text, QStringLiteral("Value: s(A)"));
    // Drawn with AutoRedraw off, the line goes over the kept image without joining it, and the
    // Refresh below takes it away again.
    p.Line(gdi::Pt{0, 0}, gdi::Pt{1000, 300}, gdi::vbWhite);
    EXPECT_NE(p.Image(), kept);
    p.Refresh();
    EXPECT_EQ(p.Image(), kept);
    // A new back colour erases the persistent drawing too.
    p.setBackColor(gdi::vbBlack);
    EXPECT_EQ(inked(p.Image(), Qt::black), 0);
    EXPECT_TRUE(p.placedTexts().empty());
}

TEST_F(PictureBoxTest, ClsHomesThePositionAndKeepsThePicture)
{
    PictureBox& p = *f.Picture1;
    p.setAutoRedraw(true);
    QImage background(10, 10, QImage::Format_RGB32);
    background.fill(Qt::red);
    p.setPicture(background);
    p.Line(gdi::Pt{0, 0}, gdi::Pt{1000, 300}, gdi::vbWhite);
    // Line leaves the current position away from the origin, which gives Cls something to reset.
    EXPECT_NE(p.CurrentX(), 0);
    p.Cls();
    EXPECT_DOUBLE_EQ(p.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 0);
    EXPECT_EQ(p.Image().pixelColor(5, 5), QColor(Qt::red));
    // The line ran from (0, 0) to (1000, 300) twips and so through (750, 225), which is pixel (50,
    // 15). Black there shows that Cls erased it, while (5, 5) lies within the 10 by 10 picture and
    // stays red.
    EXPECT_EQ(p.Image().pixelColor(50, 15), QColor(Qt::black));
    // Point takes scale units: 75 twips are 5 pixels, inside the red picture. One pixel left of
    // the edge, at -15, it gives -1.
    EXPECT_EQ(p.Point(75, 75), int64_t(gdi::RGB(255, 0, 0))); // twips
    EXPECT_EQ(p.Point(-15, 0), -1);
}

TEST_F(PictureBoxTest, TextDrawnOnTheImageOrLetteredInThePictureIsPlacedToo)
{
    PictureBox& p = *f.Picture1;
    QImage blank(40, 20, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // The text is lettered into the image before the control gets it, and is still reported, ahead
    // of text drawn on the control itself.
    p.setPicture(gdi::lettered(blank, [](QPainter& q) { q.drawText(QPointF(2, 12), QStringLiteral("XV")); }));
    p.drawOnImage([](QPainter& q, const QSize&) { q.drawText(QPointF(60, 12), QStringLiteral("drawn")); });
    auto texts = p.placedTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, QStringLiteral("XV"));
    EXPECT_EQ(texts[1].text, QStringLiteral("drawn"));
    EXPECT_NEAR(texts[1].rect.left(), 60, 0.5);
    // A Cls takes what was drawn; the picture's lettering stays with it.
    p.Cls();
    texts = p.placedTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("XV"));
}

TEST_F(PictureBoxTest, ControlsInsideArePlacedInItsScale)
{
    PictureBox& p = *f.Picture1;
    p.setScaleMode(vbPixels);
    auto* inner = f.add<PictureBox>(QStringLiteral("Lamp"), &p);
    inner->Move(10, 2, 20, 15);
    // One widget lies between the picture's own and those of the controls inside it, hence the two
    // steps up.
    EXPECT_EQ(inner->widget()->parentWidget()->parentWidget(), p.widget());
    // With the scale in pixels the numbers given to Move are the widget's geometry unchanged.
    EXPECT_EQ(inner->widget()->geometry(), QRect(10, 2, 20, 15));
}
