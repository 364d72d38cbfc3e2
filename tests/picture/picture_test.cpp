// The picture fixture on a page of its own: where the caught page says a
// picture and a box landed, the rasterised PDF shows their colours; a legend
// read from swatches; the colour of a cell read past its grid line.
#include "picture.h"

#include <gdi/canvas.h>
#include <print/printer.h>
#include <print/printers.h>

#include <QPainter>
#include <gtest/gtest.h>

namespace picturetest {
namespace {

// Two 10 × 10 cells side by side, red and blue, with a black line between.
QImage twoCells()
{
    QImage cells(20, 10, QImage::Format_RGB32);
    cells.fill(qRgb(220, 0, 0));
    QPainter p(&cells);
    p.fillRect(10, 0, 10, 10, qRgb(0, 0, 220));
    // The line takes up column 10, the first column of the right-hand cell, so pure blue is left
    // only in columns 11 to 19.
    p.fillRect(10, 0, 1, 10, Qt::black);
    return cells;
}

// Both page tests print through this one function, so the positions they catch and the colours
// they rasterise come from identical drawing calls.
void printPage()
{
    print::Printer& printer = print::printer();
    printer.selectDevice(print::kPdfPrinter);
    printer.setScaleMode(gdi::ScaleMode::Millimeters);
    // The 20 × 10 pixel image is stretched to 80 × 40 mm, so one source pixel covers 4 mm of paper
    // each way.
    printer.PaintPicture(twoCells(), 20, 30, 80, 40);
    // With red and blue both zero, 0x00C000 is the same green in RGB and BGR byte order, and the
    // tests can compare it with qRgb(0, 0xC0, 0).
    printer.Line(gdi::Pt{120, 30}, gdi::Pt{140, 50}, 0x00C000, gdi::LineShape::FilledBox);
    printer.setCurrentX(120);
    printer.setCurrentY(60);
    printer.Print(QStringLiteral("legend"));
    printer.EndDoc();
}

TEST(PictureFixture, WhereThePageWasCaughtTheRasterisedDocumentShowsItsColours)
{
    const QStringList initially = printedDocuments();
    std::optional<PrintedPage> caught;
    {
        // The resolution must equal the one given to rasterised() below, because caught positions
        // are used directly as pixel positions in that image.
        PrintCapture capture(100);
        printPage();
        ASSERT_EQ(capture.pages().size(), 1u);
        // The page is kept outside the block because the capture has to end before the second
        // printPage() can produce a real document.
        caught = capture.pages()[0];
    }
    EXPECT_EQ(printedDocuments(), initially) << "a caught page is not printed";
    const QStringList before = printedDocuments();
    printPage();
    const QString pdf = documentSince(before);
    ASSERT_FALSE(pdf.isEmpty());
    const QImage page = rasterised(pdf, 1, 100);
    ASSERT_FALSE(page.isNull());

    const PrintedPicture* cells = caught->largestPicture();
    ASSERT_NE(cells, nullptr);
    // 80 mm at 100 dots per inch is 80 / 25.4 * 100, about 315 dots; the tolerance of 2 absorbs
    // rounding.
    EXPECT_NEAR(cells->onPage.width(), 80 / 25.4 * 100, 2);
    // These points are in source picture pixels, well inside each cell and away from the line at x
    // = 10; pageOf() turns them into page positions.
    const std::pair<QPointF, QRgb> expected[] = {{{5, 5}, qRgb(220, 0, 0)}, {{15, 5}, qRgb(0, 0, 220)}};
    for (const auto& [inPicture, colour] : expected)
        EXPECT_TRUE(sameColour(colourAt(page, cells->pageOf(inPicture), 3), colour))
            << hex(colourAt(page, cells->pageOf(inPicture), 3)) << " against " << hex(colour);
    ASSERT_EQ(caught->filledBoxes.size(), 1u);
    EXPECT_TRUE(sameColour(colourAt(page, caught->filledBoxes[0].onPage.center(), 3), qRgb(0, 0xC0, 0)));
    EXPECT_NE(caught->text(QStringLiteral("legend")), nullptr);
}

TEST(PictureFixture, APageWatchedAsItPrintsLandsWhereTheRasterisedDocumentShowsIt)
{
    const QStringList before = printedDocuments();
    std::optional<PrintedPage> caught;
    {
        // Unlike the capture above, the watch lets the document through, so a single print run
        // yields both the caught page and the PDF.
        PrintWatch watch(100);
        printPage();
        ASSERT_EQ(watch.pages().size(), 1u);
        caught = watch.pages()[0];
    }
    const QImage page = rasterised(documentSince(before), 1, 100);
    ASSERT_FALSE(page.isNull()) << "the watched page was printed";
    const PrintedPicture* cells = caught->largestPicture();
    ASSERT_NE(cells, nullptr);
    EXPECT_TRUE(sameColour(colourAt(page, cells->pageOf({15, 5}), 3), qRgb(0, 0, 220)));
    ASSERT_EQ(caught->filledBoxes.size(), 1u);
    EXPECT_TRUE(sameColour(colourAt(page, caught->filledBoxes[0].onPage.center(), 3), qRgb(0, 0xC0, 0)));
}

TEST(PictureFixture, ALegendFromItsSwatchesAndACellsColourPastTheGridLine)
{
    const QImage cells = twoCells();
    // The second swatch starts at 11 and is 9 wide, which leaves out the black column; swatch
    // order sets the class index, so "high" is 1.
    const Legend legend = legendFrom(cells, {QRectF(0, 0, 10, 10), QRectF(11, 0, 9, 10)}, {"low", "high"});
    EXPECT_EQ(legend.labels(), QStringList({"low", "high"}));
    EXPECT_EQ(legend.classOfColour(qRgb(0, 0, 220)), 1);
    EXPECT_EQ(legend.indexOf(QStringLiteral("none")), -1);

    // The pixel beside the line reads as the cell, not as the line.
    EXPECT_EQ(colourAt(cells, QPoint(11, 5), 1), qRgb(0, 0, 220));
    // The lambda places a cell at (l, x) in picture pixels.
    Picture picture{QStringLiteral("test"), cells, legend, [](const Cell& c) { return QPointF(c.l, c.x); }};
    expectCellsInTheirClassColours(picture, {{4, 4, 1, "low"}, {15, 4, 9, "high"}});
    // This column covers red pixels only, so the second class must read red too, even though it
    // repeats the first one's colour.
    EXPECT_EQ(legendInColumn(cells, QRectF(0, 0, 5, 10), {"a", "b"}).classes[1].colour, qRgb(220, 0, 0));
}

} // namespace
} // namespace picturetest
