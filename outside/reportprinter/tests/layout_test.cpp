// The layout engine: flow wrapping, justified paragraphs and page overflow,
// tables in the flow with cell wrapping and cutting, scaled pictures, drawing
// areas, landscape pages, page numbers, and what a page draws on a recording
// printer.
#include "document.h"
#include "layout.h"

#include <gdi/target.h>
#include <print/printer.h>
#include <print/printers.h>

#include <gtest/gtest.h>
#include <map>

using namespace reportprinter;

namespace {

gdi::FontDesc times(float size) { return gdi::makeFont(QStringLiteral("Times New Roman"), size, false); }

// The leading false selects A4, 210 by 297 mm. The margins follow in the order left, top, right,
// bottom.
Paper a4(double l, double t, double r, double b) { return {false, l, t, r, b}; }

// The pointers refer into page.items, so the page must outlive the result. That is why the tests
// keep the value of pages() in a local before they call this. The order of the items is kept.
std::vector<const Placed*> texts(const Page& page)
{
    std::vector<const Placed*> out;
    for (const Placed& p : page.items)
        if (p.kind == Placed::Text)
            out.push_back(&p);
    return out;
}

// Checks wrapping from both sides: no line leaves the margins, and the lines put together again
// give exactly the text that went in.
TEST(Layout, FlowWrapsWithinTheMarginsLineUnderLine)
{
    Layout l;
    l.setPaper(a4(25, 15, 15, 15));
    QString words;
    for (int i = 0; i < 60; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    l.text(words, times(10), 0);
    l.newLine(times(10));
    const auto pages = l.pages();
    ASSERT_EQ(pages.size(), 1u);
    const auto t = texts(pages[0]);
    ASSERT_GE(t.size(), 3u);
    double lastTop = 0;
    for (const Placed* p : t) {
        EXPECT_DOUBLE_EQ(p->rect.left(), 25);
        // A line keeps the space it was broken at, and that space may hang over the margin. Its
        // width is taken off before comparing with the right edge, 210 - 15 = 195; the small
        // addition absorbs rounding.
        EXPECT_LE(p->rect.right() - textWidthMm(p->font, QStringLiteral(" ")), 195 + 1e-6);
        EXPECT_GT(p->rect.top(), lastTop);
        lastTop = p->rect.top();
    }
    EXPECT_DOUBLE_EQ(t[0]->rect.top(), 15);
    EXPECT_NEAR(t[1]->rect.top() - t[0]->rect.top(), lineHeightMm(times(10)), 1e-9);
    // Nothing is lost or doubled by the wrapping.
    QString joined;
    for (const Placed* p : t)
        joined += p->text;
    EXPECT_EQ(joined, words);
}

TEST(Layout, AlignmentCentresEachLineAndAWordWiderThanTheLineIsBroken)
{
    Layout l;
    l.setPaper(a4(20, 20, 20, 20));
    // Alignment 2 centres. The side margins are equal, so the middle of the text width is the
    // middle of the paper, 105 mm.
    l.text(QStringLiteral("Title"), times(24), 2);
    l.newLine(times(24));
    // There is no space to break at, so the word has to be split to stay left of 210 - 20 = 190.
    // The loop below starts at 1 to skip the title.
    l.text(QString(200, u'W'), times(10), 0);
    const auto pages = l.pages();
    const auto t = texts(pages[0]);
    ASSERT_GE(t.size(), 3u);
    EXPECT_NEAR(t[0]->rect.center().x(), 105, 1e-6);
    for (size_t i = 1; i < t.size(); ++i) {
        EXPECT_DOUBLE_EQ(t[i]->rect.left(), 20);
        EXPECT_LE(t[i]->rect.right(), 190 + 1e-6);
    }
}

TEST(Layout, NewLineTwiceLeavesAnEmptyLineAndFontsShareABaseline)
{
    Layout l;
    l.text(QStringLiteral("a"), times(10), 0);
    l.newLine(times(10));
    // The line is empty at this point, so its height can come only from the font passed in. This
    // is why newLine needs one.
    l.newLine(times(10));
    l.text(QStringLiteral("big"), times(24), 0);
    l.text(QStringLiteral("small"), times(8), 0);
    const auto pages = l.pages();
    const auto t = texts(pages[0]);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[1]->rect.top() - t[0]->rect.top(), 2 * lineHeightMm(times(10)), 1e-9);
    // The tops of the two runs differ; top plus ascent, the baseline, is what must agree. The
    // larger font sets the line's height, so its own top is the line's top in the check before.
    EXPECT_NEAR(t[1]->rect.top() + ascentMm(times(24)), t[2]->rect.top() + ascentMm(times(8)), 1e-9);
    EXPECT_DOUBLE_EQ(t[2]->rect.left(), t[1]->rect.right());
}

// A4 with 15 mm at top and bottom leaves 267 mm, too little for 100 lines of 10 pt type. The flow
// therefore reaches a second page by itself, and newPage adds at least a third.
TEST(Layout, FlowRunsOnToNewPagesAndNewPageBreaks)
{
    Layout l;
    l.setPaper(a4(25, 15, 15, 15));
    for (int i = 0; i < 100; ++i) {
        l.text(QStringLiteral("line %1").arg(i), times(10), 0);
        l.newLine(times(10));
    }
    l.newPage();
    l.text(QStringLiteral("after the break"), times(10), 0);
    const auto pages = l.pages();
    ASSERT_GE(pages.size(), 3u);
    for (const Page& p : pages)
        for (const Placed* t : texts(p)) {
            EXPECT_GE(t->rect.top(), 15);
            EXPECT_LE(t->rect.bottom(), 297 - 15 + 1e-6);
        }
    EXPECT_EQ(texts(pages[1])[0]->rect.top(), 15);
    EXPECT_EQ(texts(pages.back())[0]->text, QStringLiteral("after the break"));
    EXPECT_EQ(texts(pages.back())[0]->rect.top(), 15);
}

TEST(Layout, TablesStandInTheFlowWithFixedSizes)
{
    struct Case {
        const char* what;
        std::vector<double> cols;
        int align;
        double x;
    };
    // The text width is 210 - 25 - 15 = 170. Centring 150 + 25 = 175 would start left of the
    // margin, so such a table is held at 25. The widths 58 + 37 + 42 + 42 = 179 are not shrunk
    // either. The narrow one moves in by (170 - 70) / 2 = 50 and starts at 75.
    const Case cases[] = {
        {"left", {80, 80}, 0, 25},
        {"centred, wider than the text", {150, 25}, 2, 25},
        {"wider than the text runs into the right margin", {58, 37, 42, 42}, 0, 25},
        {"narrow centred", {70}, 2, 25 + (170 - 70) / 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l;
        l.setPaper(a4(25, 15, 15, 15));
        l.text(QStringLiteral("Date: 1-Jan-2006"), times(10), 0);
        // The line of text is still open here. The table ends it by itself, which is why its top
        // is one line below the margin without a newLine.
        l.addTable({20, 10}, c.cols, c.align);
        l.newLine(times(10));
        l.text(QStringLiteral("below"), times(10), 0);
        const auto pages = l.pages();
        // cellPlace counts table, row and column from 0, whereas selectCell counts from 1.
        const Layout::CellPlace first = l.cellPlace(0, 0, 0);
        EXPECT_NEAR(first.rect.left(), c.x, 1e-9);
        EXPECT_NEAR(first.rect.top(), 15 + lineHeightMm(times(10)), 1e-9);
        EXPECT_DOUBLE_EQ(first.rect.width(), c.cols[0]);
        EXPECT_DOUBLE_EQ(first.rect.height(), 20);
        const Layout::CellPlace last = l.cellPlace(0, 1, int(c.cols.size()) - 1);
        EXPECT_NEAR(last.rect.bottom(), first.rect.top() + 30, 1e-9);
        // The flow goes on below the table.
        const auto t = texts(pages[0]);
        EXPECT_EQ(t.back()->text, QStringLiteral("below"));
        // The flow stands on an empty line right under the table. The newLine after addTable ends
        // that line, so the text is one line height lower than the table's bottom.
        EXPECT_NEAR(t.back()->rect.top(), last.rect.bottom() + lineHeightMm(times(10)), 1e-9);
    }
}

TEST(Layout, CellTextWrapsInItsColumnContinuesWhenSelectedAgainAndRunsOnBelowItsRow)
{
    Layout l;
    l.setPaper(a4(25, 15, 15, 15));
    l.addTable({10}, {40, 40}, 0);
    // Filled out of order on purpose: column 2, then column 1, then column 2 again. A cell has to
    // remember where its text stopped, so that " again" follows "first" on the same line.
    ASSERT_TRUE(l.selectCell(1, 2));
    l.cellText(QStringLiteral("first"), times(10), 0);
    ASSERT_TRUE(l.selectCell(1, 1));
    const QString words = QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen");
    l.cellText(words, times(10), 0);
    ASSERT_TRUE(l.selectCell(1, 2));
    l.cellText(QStringLiteral(" again"), times(10), 0);
    // A cell that does not exist gives false and no exception; Document reports the same case to
    // its callers as error 9.
    EXPECT_FALSE(l.selectCell(2, 1));
    EXPECT_FALSE(l.selectCell(1, 0));
    l.newLine(times(10));
    l.text(QStringLiteral("below"), times(10), 0);
    const auto pages = l.pages();
    const auto t = texts(pages[0]);
    const QRectF c1 = l.cellPlace(0, 0, 0).rect, c2 = l.cellPlace(0, 0, 1).rect;
    QString first, second;
    double lastTop = 0;
    int lines = 0;
    for (const Placed* p : t) {
        // The flow's text "below" starts at the left margin, which is also the first column's left
        // edge, so its position alone would count it as cell text. It is left out by its wording.
        if (p->rect.left() >= c1.left() && p->rect.left() < c1.right() && p->text != u"below") {
            ++lines;
            first += p->text;
            EXPECT_DOUBLE_EQ(p->rect.left(), c1.left() + Layout::kCellPadding);
            EXPECT_LE(p->rect.right() - textWidthMm(p->font, QStringLiteral(" ")), c1.right() - Layout::kCellPadding);
            EXPECT_GT(p->rect.top(), lastTop);
            lastTop = p->rect.top();
        }
        if (c2.contains(p->rect.topLeft()))
            second += p->text;
    }
    // Thirteen words need three lines of 38 mm; what the 10 mm row cannot hold runs on below it.
    EXPECT_GE(lines, 3);
    EXPECT_GT(lastTop + lineHeightMm(times(10)), c1.bottom());
    EXPECT_EQ(first, words);
    EXPECT_EQ(second, QStringLiteral("first again"));
    // The flow goes on at the row's own bottom.
    const auto below = std::find_if(t.begin(), t.end(), [](const Placed* p) { return p->text == u"below"; });
    ASSERT_NE(below, t.end());
    EXPECT_NEAR((*below)->rect.top(), c1.bottom() + lineHeightMm(times(10)), 1e-9);
}

// The page has 297 - 30 = 267 mm of height. Three rows take 234, a fourth would need 312, so it
// moves over whole and starts at the top margin.
TEST(Layout, TableRowsThatDoNotFitGoOnTheNextPage)
{
    Layout l;
    l.setPaper(a4(25, 15, 15, 15));
    l.addTable({78, 78, 78, 78}, {70, 70}, 2);
    // Rows are given their pages while the table is added, so the count is right before pages() is
    // called.
    EXPECT_EQ(l.pageCount(), 2);
    EXPECT_EQ(l.cellPlace(0, 2, 0).page, 0);
    EXPECT_EQ(l.cellPlace(0, 3, 0).page, 1);
    EXPECT_DOUBLE_EQ(l.cellPlace(0, 3, 0).rect.top(), 15);
}

TEST(Layout, PicturesAreDrawnAtTheirGivenSize)
{
    // The image is four times as wide as it is high, but it is printed at 50 by 49. The given size
    // wins and the proportions are not kept.
    QImage img(400, 100, QImage::Format_RGB32);
    img.fill(Qt::red);
    Layout l;
    l.setPaper(a4(25, 20, 20, 20));
    l.addTable({42}, {170}, 2);
    l.selectCell(1, 1);
    l.cellPicture(img, 170, 42, 2);
    l.picture(img, 50, 49, 2);
    const auto pages = l.pages();
    std::vector<QRectF> pics;
    for (const Placed& p : pages[0].items)
        if (p.kind == Placed::Picture)
            pics.push_back(p.rect);
    // The flow's picture, then the cell's.
    ASSERT_EQ(pics.size(), 2u);
    EXPECT_DOUBLE_EQ(pics[0].width(), 50);
    EXPECT_DOUBLE_EQ(pics[0].height(), 49);
    EXPECT_NEAR(pics[0].center().x(), 25 + 165 / 2.0, 1e-9);
    // The table is 42 mm high and starts at the top margin of 20, so the flow goes on at 62.
    EXPECT_NEAR(pics[0].top(), 62, 1e-9);
    // A picture as large as its cell fills it edge to edge: the padding that cell text keeps does
    // not apply. The table is wider than the 165 mm of text width and so starts at the margin, 25.
    EXPECT_EQ(pics[1], QRectF(25, 20, 170, 42)); // the whole cell
}

TEST(Layout, PageNumbersCarryPageAndCount)
{
    struct Case {
        const char* format;
        const char* text;
    };
    // The double mark has to be read before the single one. Otherwise "##" would come out as the
    // page number twice, 22, instead of the count 13. Text without marks is printed as it stands.
    for (const Case& c : {Case{"Page # of  ##", "Page 2 of  13"}, Case{"Page &[Page] of &[Pages]", "Page 2 of 13"},
                          Case{"##-#", "13-2"}, Case{"no marks", "no marks"}})
        EXPECT_EQ(pageNumberText(QString::fromLatin1(c.format), 2, 13), QString::fromLatin1(c.text)) << c.format;
    Layout l;
    l.setPageNumbers(QStringLiteral("&[Page]/&[Pages]"));
    // Neither page has any content, yet the second still gets its number.
    l.newPage();
    const auto pages = l.pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(texts(pages[1]).back()->text, QStringLiteral("2/2"));
    // The number stands in the bottom margin, below the last 20 mm mark, where the flow does not
    // reach.
    EXPECT_GT(texts(pages[1]).back()->rect.top(), 297 - 20);
    Layout none;
    EXPECT_TRUE(none.pages()[0].items.empty());
}

TEST(Layout, ADrawingAreaTakesItsRoomWholeAndHoldsItsPicturesAtTheirPlaces)
{
    QImage img(20, 10, QImage::Format_RGB32);
    Layout l;
    l.setPaper(a4(25, 20, 20, 20));
    EXPECT_FALSE(l.drawPicture(img, 0, 0, 10, 10)); // no area open
    // The line is left open, as in the table test, and the area starts below it.
    l.text(QStringLiteral("before"), times(10), 0);
    l.beginDrawing(150, 95, 2);
    EXPECT_TRUE(l.drawPicture(img, 0, 0, 130, 65));
    // Places inside the area are measured from its own corner, so this picture is 10 right of and
    // 70 below that corner. The two pictures do not push each other or the flow.
    EXPECT_TRUE(l.drawPicture(img, 10, 70, 20, 10));
    l.endDrawing();
    EXPECT_FALSE(l.drawPicture(img, 0, 0, 10, 10));
    l.text(QStringLiteral("after"), times(10), 0);
    // An area that does not fit what is left of the page starts the next one.
    l.beginDrawing(150, 200, 0);
    l.drawPicture(img, 5, 5, 10, 10);
    l.endDrawing();
    const auto pages = l.pages();
    ASSERT_EQ(pages.size(), 2u);
    std::vector<QRectF> pics;
    for (const Placed& p : pages[0].items)
        if (p.kind == Placed::Picture)
            pics.push_back(p.rect);
    const double top = 20 + lineHeightMm(times(10));
    const double left = 25 + (165 - 150) / 2.0; // centred in the text width
    ASSERT_EQ(pics.size(), 2u);
    EXPECT_NEAR(pics[0].left(), left, 1e-9);
    EXPECT_NEAR(pics[0].top(), top, 1e-9);
    EXPECT_NEAR(pics[0].width(), 130, 1e-9);
    EXPECT_NEAR(pics[1].left(), left + 10, 1e-9);
    EXPECT_NEAR(pics[1].top(), top + 70, 1e-9);
    // The flow goes on below the area.
    EXPECT_NEAR(texts(pages[0]).back()->rect.top(), top + 95, 1e-9);
    ASSERT_EQ(pages[1].items.size(), 1u);
    // The left-aligned area starts at the margins 25 and 20, and the picture is 5 further in each
    // way.
    EXPECT_EQ(pages[1].items[0].rect, QRectF(30, 25, 10, 10));
}

TEST(Layout, LandscapeHoldsFromTheNextPageOnAndNewDocumentEndsIt)
{
    Layout l;
    // The flag picks which side of the paper counts as its width: 210 - 40 = 170 upright, 297 - 40
    // = 257 turned.
    EXPECT_DOUBLE_EQ(l.paper().textWidth(false), 170);
    EXPECT_DOUBLE_EQ(l.paper().textWidth(true), 257);
    l.text(QStringLiteral("portrait"), times(10), 0);
    l.setLandscape(true);
    l.newPage();
    // Set after the second page was begun, yet that page still carries its number: the format does
    // not have to be known when a page starts.
    l.setPageNumbers(QStringLiteral("#"));
    l.text(QStringLiteral("landscape"), times(10), 2);
    // This too waits for the next page, so the landscape page being filled is not turned back.
    l.setLandscape(false);
    l.newPage();
    const auto pages = l.pages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_FALSE(pages[0].landscape);
    EXPECT_TRUE(pages[1].landscape);
    EXPECT_FALSE(pages[2].landscape);
    // Centred over the landscape page's text width, its number under its own bottom edge.
    const auto t = texts(pages[1]);
    EXPECT_NEAR(t[0]->rect.center().x(), 20 + 257 / 2.0, 1e-6);
    // The turned page is 210 mm high. The number must be in its last 20 mm, not at the place it
    // would have on an upright page.
    EXPECT_GT(t.back()->rect.top(), 210 - 20);
    EXPECT_LT(t.back()->rect.top(), 210);
    l.reset();
    EXPECT_FALSE(l.landscape());
}

TEST(Layout, AJustifiedParagraphReachesBothMarginsExceptItsLastLine)
{
    Layout l;
    l.setPaper(a4(20, 20, 20, 20));
    // Alignment 3 justifies. The paragraph is long enough for several lines, and its odd last word
    // lets the text end without a space.
    l.text(QStringLiteral("word ").repeated(60) + QStringLiteral("end"), times(10), 3);
    l.newLine(times(10));
    const auto pages = l.pages();
    const auto t = texts(pages[0]);
    ASSERT_GT(t.size(), 4u);
    // Each word is placed by itself; the first line's last word ends at the right margin.
    std::map<double, std::vector<const Placed*>> lines;
    for (const Placed* p : t)
        lines[p->rect.top()].push_back(p);
    ASSERT_GE(lines.size(), 2u);
    const auto& first = lines.begin()->second;
    EXPECT_NEAR(first.front()->rect.left(), 20, 1e-9);
    // Measured with the bare word, because the word's own rectangle includes the space after it.
    // It is the letters that must end at 190, not that space.
    EXPECT_NEAR(first.back()->rect.left() + textWidthMm(times(10), QStringLiteral("word")), 190, 1e-6);
    // The last line keeps its words' own spacing, from the left margin.
    const auto& last = lines.rbegin()->second;
    EXPECT_NEAR(last.front()->rect.left(), 20, 1e-9);
    for (size_t i = 1; i < last.size(); ++i)
        EXPECT_NEAR(last[i]->rect.left(), last[i - 1]->rect.right(), 1e-9);
    // In the last line each word starts where the one before it ends. Here there must be a gap
    // beyond the normal space, which is the room shared out by justifying.
    EXPECT_GT(first[1]->rect.left(), first[0]->rect.right());
}

TEST(Layout, RenderedPageDrawsAtPaperPositionsOnARecordingPrinter)
{
    print::Printer printer(print::kPdfPrinter);
    // Collects the drawing operations sent to the printer, so positions can be checked as numbers
    // and not read back from a PDF.
    print::RecordingScope rec(printer);
    Layout l;
    // The leading true selects Letter, which the printer must then report as paper size 1, the
    // Windows number for it.
    l.setPaper({true, 25, 15, 10, 20});
    l.text(QStringLiteral("Hello"), times(10), 0);
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    l.picture(img, 20, 10, 0);
    l.newPage();
    l.text(QStringLiteral("Two"), times(10), 0);
    render(l.pages(), l.paper(), printer);
    EXPECT_EQ(printer.PaperSize(), 1);
    const auto& ops = rec.recorder().ops();
    std::vector<const gdi::DrawOp*> text, pictures;
    int newPages = 0, ends = 0;
    for (const gdi::DrawOp& op : ops) {
        if (op.kind == gdi::DrawOp::Kind::Text)
            text.push_back(&op);
        if (op.kind == gdi::DrawOp::Kind::Picture)
            pictures.push_back(&op);
        // A comparison adds 1 when it holds, so these two lines count the operations of each kind.
        newPages += op.kind == gdi::DrawOp::Kind::NewPage;
        ends += op.kind == gdi::DrawOp::Kind::EndDoc;
    }
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0]->text, QStringLiteral("Hello"));
    // The scale's origin is the printable area's corner; what is drawn stands at paper millimetres.
    const QPointF origin = printer.printableOrigin();
    const QPointF dev = text[0]->p1;
    // The text starts at the left and top margins, 25 and 15, measured from the paper's edge. The
    // printable origin is shown in the failure message and takes no part in the check.
    EXPECT_NEAR(dev.x(), 25, 1e-6) << origin.x();
    EXPECT_NEAR(dev.y(), 15, 1e-6);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NEAR(pictures[0]->dest.width(), 20, 1e-6);
    EXPECT_NEAR(pictures[0]->dest.height(), 10, 1e-6);
    // Two pages need one page change between them; one before the first page or after the last
    // would print a blank sheet. The job is closed once.
    EXPECT_EQ(newPages, 1);
    EXPECT_EQ(ends, 1);
}

} // namespace
