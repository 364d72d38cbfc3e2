// The drawing area's boxes, texts and their font, width and colour: where they land on the page, in the
// printed PDF and in the operation log, and drawing with no area open.
#include "document.h"

#include <com/dispatch.h>
#include <com/error.h>
#include <print/printers.h>
#include <testsupport/pdf.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reportprinter;

namespace {

// At this resolution a pixel covers 0.254 mm. A box of the scale, 150 / 255 = 0.588 mm high, is
// thus a little over two pixels, enough to sample at its middle.
constexpr double kDpi = 100;

// The first page of a document as a PDF renderer draws it, kDpi to the inch.
QImage firstPage(const QByteArray& pdf)
{
    // Holds both the PDF and the rendered image and is deleted on return. The QImage has loaded
    // its pixels by then, so it does not depend on the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QFile f(path);
    // A short write counts as a failure too. Every failure in this function gives a null image,
    // which the tests assert on before they read a pixel.
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        return {};
    f.close();
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-png"), path, dir.filePath(QStringLiteral("page"))});
    // waitForFinished also returns false when the program could not be started, so a machine
    // without pdftoppm ends here as well.
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    // pdftoppm appends the page number to the name it is given, with a number of digits that
    // depends on the document, so the file is looked up by pattern.
    const QStringList made = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    return made.isEmpty() ? QImage() : QImage(dir.filePath(made.front()));
}

// Takes millimetres from the page's top-left corner and cuts down to the pixel that holds the
// point: 25.4 mm gives pixel 100.
QPoint pixelAt(QPointF mm) { return QPoint(int(mm.x() / 25.4 * kDpi), int(mm.y() / 25.4 * kDpi)); }

// Packs a colour with red in the lowest byte, then green, then blue. For i = 3 that is red 3,
// green 252 and blue 21; for i = 128 blue wraps round, 896 % 256 = 128. The three channels differ,
// so swapped bytes would show.
uint32_t scaleColour(int i) { return uint32_t(i | ((255 - i) << 8) | ((i * 7 % 256) << 16)); }

// The output folder is removed on both sides of a test, so the PDF that onlyPdf() finds is the one
// just printed.
struct DrawingTest : ::testing::Test {
    void SetUp() override { QDir(print::outputFolder()).removeRecursively(); }
    void TearDown() override { QDir(print::outputFolder()).removeRecursively(); }
    com::Ref<Document> doc = com::make<Document>();
};

// One drawing is followed through three stages: the items placed on the page, the entries in the
// log and the pixels of the printed PDF. A failure in the last stage alone points at the printing,
// not at the layout.
TEST_F(DrawingTest, AScaleOfBoxesWithAFrameAndLabelsLandsAtItsMillimetres)
{
    doc->NewDocument();
    doc->SetPage(0, 20, 20, 20, 20);
    doc->BeginDrawing(25, 150, 0);
    const float step = 150.0f / 255;
    for (int i = 0; i < 255; ++i) {
        vb::Variant colour(int32_t(scaleColour(i)));
        // The arguments are left, top, right and bottom edges, not a size. Each box ends where the
        // next begins, so the 255 boxes fill 150 mm without a gap.
        doc->DrawBox(0, float(i) * step, 10, float(i + 1) * step, vb::True, colour);
    }
    doc->setDrawWidth(2);
    vb::Variant black(int32_t(0));
    doc->DrawBox(0, 0, 10, 150, vb::False, black);
    const vb::Variant size[] = {vb::Variant(8.0f)};
    com::invoke(vb::Variant(doc->DrawFont().get()), u"Size", com::CallKind::Let, size);
    doc->setDrawColor(255); // red
    // DrawText places text by its top-left corner, so lifting a label by half its height centres
    // it on its mark. This has to be measured after the size is set, since TextHeight uses the
    // drawing font.
    const float half = doc->TextHeight(QStringLiteral("0")) / 2;
    EXPECT_GT(half * 2, 2.5f);
    EXPECT_LT(half * 2, 4.5f) << "8 pt";
    for (int k = 0; k <= 4; ++k)
        doc->DrawText(12, float(k) * 37.5f - half, QString::number(-10 * k));
    doc->EndDrawing();

    // On the page: the area's corner at the margins, every item where it was drawn.
    const std::vector<Page> pages = doc->pages();
    ASSERT_EQ(pages.size(), 1u);
    const auto& items = pages[0].items;
    // Items keep the order of the calls: 0 to 254 are the scale, 255 is the frame and 256 to 260
    // are the labels. The indexes below rely on this.
    ASSERT_EQ(items.size(), 255u + 1 + 5);
    const QPointF corner = items[0].rect.topLeft();
    EXPECT_NEAR(corner.x(), 20, 0.01);
    EXPECT_NEAR(corner.y(), 20, 0.01);
    EXPECT_NEAR(items[254].rect.top(), corner.y() + 254 * step, 1e-4);
    EXPECT_NEAR(items[254].rect.height(), step, 1e-4);
    EXPECT_NEAR(items[254].rect.width(), 10, 1e-4);
    EXPECT_TRUE(items[0].filled);
    EXPECT_FALSE(items[255].filled);
    EXPECT_EQ(items[255].lineWidth, 2);
    EXPECT_EQ(items[256].kind, Placed::Text);
    EXPECT_EQ(items[256].text, QStringLiteral("0"));
    EXPECT_FLOAT_EQ(float(items[256].font.Size), 8);
    EXPECT_EQ(items[256].colour, 255u);
    // Item 258 is the label for k = 2, at 2 * 37.5 = 75 mm less half its height.
    EXPECT_NEAR(items[258].rect.top(), corner.y() + 75 - half, 0.01);

    // In the log: each call.
    const QStringList& log = doc->log();
    EXPECT_EQ(log.filter(QStringLiteral("DrawBox(")).size(), 256);
    EXPECT_TRUE(log.contains(QStringLiteral("DrawBox(0, 0, 10, 150, False, 0)")));
    EXPECT_TRUE(log.contains(QStringLiteral("DrawWidth = 2")));
    EXPECT_TRUE(log.contains(QStringLiteral("DrawFont.Size = 8")));
    EXPECT_TRUE(log.contains(QStringLiteral("DrawColor = 255")));
    EXPECT_EQ(log.filter(QStringLiteral("DrawText(12, ")).size(), 5);

    // In the PDF: the boxes' colours at their millimetres, the frame around them, text beside them.
    vb::Bool ok = vb::False;
    doc->PrintOut(print::kPdfPrinter, ok);
    ASSERT_TRUE(bool(ok));
    const QImage page = firstPage(testsupport::onlyPdf());
    ASSERT_FALSE(page.isNull()) << "pdftoppm";
    // One box near each end and one in the middle, each sampled at its centre, away from the edges
    // that the renderer blends. The tolerance of 12 allows for rounding of colours.
    for (int i : {3, 128, 251}) {
        const QColor shown(page.pixel(pixelAt(corner + QPointF(5, (i + 0.5) * step))));
        const QColor drawn(int(scaleColour(i) & 0xFF), int((scaleColour(i) >> 8) & 0xFF), int(scaleColour(i) >> 16));
        EXPECT_NEAR(shown.red(), drawn.red(), 12) << i;
        EXPECT_NEAR(shown.green(), drawn.green(), 12) << i;
        EXPECT_NEAR(shown.blue(), drawn.blue(), 12) << i;
    }
    // The frame's line runs along x = 10, so the point on that edge must be dark. The next check,
    // at 22 mm, lies right of the labels and must be bare paper.
    EXPECT_LT(QColor(page.pixel(pixelAt(corner + QPointF(10, 75)))).lightness(), 80) << "the frame's right edge";
    EXPECT_EQ(QColor(page.pixel(pixelAt(corner + QPointF(22, 75)))), QColor(Qt::white));
    // Letter strokes are thin and blended, so no single pixel is sure to be inked. The label's
    // rectangle is searched for one that is red and not white: white paper has a high blue value
    // and fails the second condition.
    bool inked = false;
    const QRect label(pixelAt(corner + QPointF(12, 75 - half)), pixelAt(corner + QPointF(18, 75 + half)));
    for (int y = label.top(); y <= label.bottom() && !inked; ++y)
        for (int x = label.left(); x <= label.right() && !inked; ++x)
            inked = QColor(page.pixel(x, y)).red() > 150 && QColor(page.pixel(x, y)).blue() < 150;
    EXPECT_TRUE(inked) << "the red label \"-20\" beside the middle";
}

TEST_F(DrawingTest, APictureBoxesAndTextInAWideAreaLandWherePlacedAndTextWidthFollowsTheFont)
{
    doc->NewDocument();
    // Letter paper with a left margin of 15 and a top margin of 30. The area starts in that
    // corner, so each expected position below is 15 or 30 plus the place inside the area.
    doc->SetPage(1, 15, 30, 15, 20);
    doc->BeginDrawing(180, 96, 0);
    QImage blue(40, 40, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    // Unlike DrawBox, DrawPicture takes a corner and a size: this one covers 100 to 160 across and
    // 10 to 70 down.
    doc->DrawPicture(com::makePicture(blue), 100, 10, 60, 60);
    vb::Variant green(int32_t(0x00FF00));
    doc->DrawBox(5, 50, 45, 90, vb::True, green);
    const vb::Variant zero[] = {vb::Variant(QStringLiteral("0"))};
    // Measured before the size is changed, and by dispid so that the late-bound route is covered.
    // The two later measurements call the method directly.
    const float small = vb::CSng(com::invoke(doc.get(), dispid::TextWidth, com::CallKind::Method, zero));
    const vb::Variant size[] = {vb::Variant(20.0f)};
    com::invoke(vb::Variant(doc->DrawFont().get()), u"Size", com::CallKind::Let, size);
    const float large = doc->TextWidth(QStringLiteral("0"));
    EXPECT_GT(small, 0);
    EXPECT_GT(large, small * 2) << "the width grows with the font size";
    EXPECT_GT(doc->TextWidth(QStringLiteral("00")), large);
    doc->DrawText(5, 5, QStringLiteral("Floor"));
    doc->EndDrawing();
    // Measuring is logged although it places nothing; the three entries match the three calls, and
    // the page below still has just three items.
    EXPECT_EQ(doc->log().filter(QStringLiteral("TextWidth(")).size(), 3);

    const auto items = doc->pages().front().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NEAR(items[0].rect.left(), 15 + 100, 0.01);
    EXPECT_NEAR(items[0].rect.top(), 30 + 10, 0.01);
    EXPECT_NEAR(items[1].rect.bottom(), 30 + 90, 0.01);
    EXPECT_NEAR(items[2].rect.topLeft().x(), 15 + 5, 0.01) << "text from its top-left corner";
    EXPECT_NEAR(items[2].rect.topLeft().y(), 30 + 5, 0.01);

    vb::Bool ok = vb::False;
    doc->PrintOut(print::kPdfPrinter, ok);
    ASSERT_TRUE(bool(ok));
    const QImage page = firstPage(testsupport::onlyPdf());
    ASSERT_FALSE(page.isNull()) << "pdftoppm";
    EXPECT_NEAR(page.width(), 8.5 * kDpi, 2) << "Letter paper";
    // Both points are centres: the picture's at 130, 40 and the box's at 25, 70 inside the area.
    // The last check uses 70, 30, which lies right of the box and left of the picture.
    const QColor picture(page.pixel(pixelAt({15 + 130, 30 + 40}))), box(page.pixel(pixelAt({15 + 25, 30 + 70})));
    EXPECT_GT(picture.blue(), 200);
    EXPECT_LT(picture.red(), 60);
    EXPECT_GT(box.green(), 200);
    EXPECT_LT(box.blue(), 60);
    EXPECT_EQ(QColor(page.pixel(pixelAt({15 + 70, 30 + 30}))), QColor(Qt::white)) << "between them";
}

TEST_F(DrawingTest, DrawingWithNoAreaOpenIsRefusedAndTheColourComesByReference)
{
    vb::Variant colour(int32_t(255));
    EXPECT_THROW(doc->DrawBox(0, 0, 1, 1, vb::True, colour), com::Error);
    EXPECT_THROW(doc->DrawText(0, 0, QStringLiteral("x")), com::Error);
    EXPECT_THROW(doc->DrawPicture(com::makePicture(QImage(2, 2, QImage::Format_RGB32)), 0, 0, 1, 1), com::Error);
    // Repeated to read the error number. If nothing were thrown here the block would pass in
    // silence, so the EXPECT_THROW on the same call above is needed as well.
    try {
        doc->DrawBox(0, 0, 1, 1, vb::True, colour);
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), 5);
    }
    // A refused call must not leave a half-made item behind.
    EXPECT_TRUE(doc->pages().front().items.empty());

    doc->BeginDrawing(20, 20, 2);
    // DrawBox takes its colour by reference, so the arguments sit in a vector that can be changed
    // and go through invokeByRef.
    std::vector<vb::Variant> args{1.0f, 2.0f, 3.0f, 4.0f, vb::Variant(vb::True), vb::Variant(int32_t(0x00FF00))};
    QObject* o = doc.get();
    com::invokeByRef(o, dispid::DrawBox, com::CallKind::Method, args);
    // DrawColor applies to the text drawn after it. The box was given its own colour and keeps it,
    // as the two colour checks at the end show.
    const vb::Variant seven[] = {vb::Variant(int32_t(7))};
    com::invoke(o, dispid::DrawColor, com::CallKind::Let, seven);
    const vb::Variant three[] = {vb::Variant(int16_t(3))};
    com::invoke(o, dispid::DrawWidth, com::CallKind::Let, three);
    const vb::Variant text[] = {vb::Variant(1.0f), vb::Variant(1.0f), vb::Variant(QStringLiteral("t"))};
    com::invoke(o, dispid::DrawText, com::CallKind::Method, text);
    const vb::Variant zero[] = {vb::Variant(QStringLiteral("0"))};
    EXPECT_GT(vb::CSng(com::invoke(o, dispid::TextHeight, com::CallKind::Method, zero)), 0);
    EXPECT_TRUE(com::invoke(o, dispid::DrawFont, com::CallKind::Get).isObject());
    const auto items = doc->pages().front().items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].colour, 0x00FF00u);
    EXPECT_EQ(items[1].colour, 7u);
}

} // namespace
