// The read-out: its text as numbers are written, and drawn from its glyphs what drawText puts at the top right
// of its box, also as the text and the font change under it.
#include <outside/volumeimaging/glyphline.h>
#include <outside/volumeimaging/views.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace volumeimaging;

namespace {

TEST(GlyphLine, DrawsWhatDrawTextPutsAsTheTextAndTheFontChange)
{
    const QRect box(10, 4, 200, 30);
    QFont small, large;
    small.setPixelSize(11);
    large.setPixelSize(17);
    large.setBold(true);
    const auto picture = [&](const QFont& font, const QString& text, GlyphLine* glyphs) {
        QImage img(240, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        if (glyphs)
            glyphs->drawTopRight(p, box, text);
        else
            p.drawText(box, Qt::AlignTop | Qt::AlignRight, text);
        return img;
    };
    // One line for all the steps, as a control keeps it: a text again, in another font, a new text, the
    // first text again.
    GlyphLine line;
    struct Step {
        const QFont* font;
        const char* text;
    };
    for (const Step& s : {Step{&small, "L 12.5  X 3.0"}, Step{&small, "L 12.5  X 3.0"}, Step{&large, "L 12.5  X 3.0"},
                          Step{&large, "L 13.0  X -4.5"}, Step{&small, "L 13.0  X -4.5"}, Step{&small, "L 12.5  X 3.0"}}) {
        SCOPED_TRACE(std::string(s.text) + (s.font == &small ? " small" : " large"));
        const QString text = QString::fromLatin1(s.text);
        const QImage drawn = picture(*s.font, text, &line);
        EXPECT_EQ(drawn, picture(*s.font, text, nullptr));
        // What it drew lies within the area it gives for the text.
        const QRect area = line.areaTopRight(*s.font, box, text);
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != qRgb(255, 255, 255))
                    ASSERT_TRUE(area.contains(x, y)) << x << ", " << y;
    }
}

// Written straight into a picture, the read-out is what drawText puts there under a clip of the part
// repainted and the box's bounds: over grounds of many colours, in two pens and fonts, through a painter
// shifted as a window's is.
TEST(GlyphLine, WrittenStraightInIsWhatDrawTextPutsUnderTheClip)
{
    const QRect box(10, 4, 200, 30), within(40, 0, 168, 40);
    QFont small, large;
    small.setPixelSize(11);
    large.setPixelSize(17);
    large.setBold(true);
    // Stripes of grounds under the text, and a part repainted in pieces that cut glyphs.
    QImage ground(240, 40, QImage::Format_RGB32);
    for (int y = 0; y < ground.height(); ++y)
        for (int x = 0; x < ground.width(); ++x)
            ground.setPixel(x, y, x % 7 < 3 ? qRgb(255, 255, 255) : qRgb((x * 37) % 256, (y * 91) % 256, (x * y) % 256));
    QRegion area = QRegion(150, 0, 90, 40) + QRegion(100, 6, 30, 5) + QRegion(60, 12, 70, 20);
    GlyphLine line;
    struct Step {
        const QFont* font;
        const char* text;
        QRgb pen;
    };
    for (const Step& s : {Step{&small, "L 12.5  X 3.0", qRgb(0, 0, 0)}, Step{&small, "L 12.5  X 3.0", qRgb(0, 0, 0)},
                          Step{&large, "L 1234.5  X -4.5", qRgb(0, 0, 0)}, Step{&small, "L 13.0  X -4.5", qRgb(200, 30, 90)},
                          Step{&small, "L 99.9  X 0.1", qRgb(0, 0, 0)}}) {
        SCOPED_TRACE(std::string(s.text) + (s.font == &small ? " small" : " large"));
        const QString text = QString::fromLatin1(s.text);
        QImage expected = ground.copy(), written = ground.copy();
        {
            QPainter p(&expected);
            p.translate(-3, 2);
            p.setFont(*s.font);
            p.setClipRegion(area & within);
            p.setPen(QColor::fromRgb(s.pen));
            p.drawText(box, Qt::AlignTop | Qt::AlignRight, text);
        }
        {
            QPainter p(&written);
            p.translate(-3, 2);
            p.setFont(*s.font);
            // The read-out's black is blended as the painter blends it; another colour may be refused.
            const bool done = line.blendTopRight(p, box, text, s.pen, area, within);
            if (!done) {
                EXPECT_NE(s.pen, qRgb(0, 0, 0));
                EXPECT_EQ(written, ground) << "nothing written where it is refused";
                continue;
            }
        }
        EXPECT_EQ(written, expected);
        EXPECT_NE(written, ground);
    }
}

} // namespace

namespace {

QString readout(float l, float x) { return coordinateReadout(Tick{l, x, 0, 0, 1, -1, {}}); }

TEST(CoordinateReadout, WritesEachPlaceWithOneDecimalAsQtWritesNumbers)
{
    // Halves rounded away from zero, a sign below zero also where the place rounds to nothing.
    struct Case {
        float l, x;
        const char* text;
    };
    for (const Case& c : {Case{12.25f, 3.0f, "L 12.3  X 3.0"}, Case{0.75f, -0.25f, "L 0.8  X -0.3"},
                          Case{-0.04f, -0.0f, "L -0.0  X 0.0"}, Case{1e10f, 999.95f, "L 10000000000.0  X 1000.0"},
                          Case{0.05f, -1234.5f, "L 0.1  X -1234.5"}})
        EXPECT_EQ(readout(c.l, c.x), QString::fromLatin1(c.text));
    // Across the places a weld gives and far beyond, every eighth and a spread of all other floats, against
    // the numbers as the text of a number is written elsewhere.
    const auto qtText = [](float l, float x) {
        return QStringLiteral("L %1  X %2").arg(QString::number(l, 'f', 1), QString::number(x, 'f', 1));
    };
    for (int i = -8000; i <= 8000; ++i) {
        const float v = float(i) / 8;
        ASSERT_EQ(readout(v, -v), qtText(v, -v)) << v;
    }
    for (uint32_t bits = 0; bits < 0xFF800000u; bits += 40009) {
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_EQ(readout(v, -v), qtText(v, -v)) << v;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(readout(nan, -inf), qtText(nan, -inf));
}

} // namespace
