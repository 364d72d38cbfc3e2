// The composer as its callers reach it: the operation log, its class id and
// late binding by name and interface position, font objects, cell selection
// errors, page widths, and PrintOut on the "PDF" printer (page numbers in its
// text, landscape pages), on an unknown device and on a printer that fails.
#include "classes.h"
#include "document.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <com/error.h>
#include <print/printers.h>
#include <testsupport/pdf.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace reportprinter;

namespace {

using testsupport::onlyPdf;
using testsupport::pdfPages;

// The text of a document as a PDF reader extracts it, page by page.
QStringList pdfTextPages(const QByteArray& pdf) { return testsupport::pdfText(pdf, true); }

// Every test starts and ends without the output folder, so onlyPdf() can find just the file that
// the test itself printed. gtest builds a new fixture for each test, so each test also gets its
// own Document with an empty log.
struct DocumentTest : ::testing::Test {
    void SetUp() override { QDir(print::outputFolder()).removeRecursively(); }
    void TearDown() override
    {
        // One test puts a plain file at the folder's path. QDir::removeRecursively does not delete
        // a file there, so QFile::remove comes first; on a real folder it fails harmlessly and
        // leaves the work to the next line.
        QFile::remove(print::outputFolder());
        QDir(print::outputFolder()).removeRecursively();
    }
    com::Ref<Document> doc = com::make<Document>();
};

// The log is compared as a whole list, so an extra entry, a missing one or a changed order all
// fail. The strings also pin the format of the arguments: quotes around text, True for a Boolean,
// and no trailing zeros.
TEST_F(DocumentTest, OperationsAndFontChangesAreLoggedInOrder)
{
    doc->NewDocument();
    doc->SetPage(1, 25, 15, 15, 15);
    doc->PageNumbers(QStringLiteral("Page &[Page] of &[Pages]"));
    // Font() hands out an object that still reports to its document: a property set on it becomes
    // a log entry with the prefix Font, while the object from TableFont() below logs under
    // TableFont.
    doc->Font()->setName(QStringLiteral("Times New Roman"));
    doc->Font()->setUnderline(vb::True);
    doc->Font()->setSize(24);
    doc->setAlign(2);
    doc->PrintText(QStringLiteral("Title"));
    doc->NewLine();
    // Row heights come first, column widths second. The log parts the entries of a list by commas
    // and the arguments by semicolons, so the widths 80 and 80.5 read as "80, 80.5" between two
    // semicolons.
    doc->AddTable(vb::Array<float>::of({20}), vb::Array<float>::of({80, 80.5f}), 0);
    doc->TableFont()->setBold(vb::True);
    doc->CellAlign(0);
    doc->SelectCell(1, 2);
    doc->CellText(QStringLiteral("x"));
    doc->CellNewLine();
    // A picture is logged by its size in pixels, here 3x2, followed by the width and height to
    // print it at. The empty reference in the next call is accepted as well and is logged as
    // Nothing.
    doc->CellPicture(com::makePicture(QImage(3, 2, QImage::Format_RGB32)), 20, 10.25f, 2);
    doc->CellPicture({}, 1, 1, 0);
    doc->NewPage();
    const QStringList expected = {
        "NewDocument",
        "SetPage(1, 25, 15, 15, 15)",
        "PageNumbers(\"Page &[Page] of &[Pages]\")",
        "Font.Name = \"Times New Roman\"",
        "Font.Underline = True",
        "Font.Size = 24",
        "Align = 2",
        "PrintText(\"Title\")",
        "NewLine",
        "AddTable(20; 80, 80.5; 0)",
        "TableFont.Bold = True",
        "CellAlign(0)",
        "SelectCell(1, 2)",
        "CellText(\"x\")",
        "CellNewLine",
        "CellPicture(3x2 px, 20, 10.25, 2)",
        "CellPicture(Nothing, 1, 1, 0)",
        "NewPage",
    };
    EXPECT_EQ(doc->log(), expected);
    // NewDocument starts with one page and the single NewPage adds the second. Reading the count
    // leaves no trace in the log.
    EXPECT_EQ(doc->PageCount(), 2);
    EXPECT_TRUE(doc->layout().paper().letter);
}

// Settings are moved away from their starting values first, so that the checks can tell a real
// reset from values that were never changed. The second NewDocument must bring back one page, A4,
// no page number format and alignment 0.
TEST_F(DocumentTest, NewDocumentDiscardsPagesAndPageSetUp)
{
    doc->SetPage(-1, 10, 10, 10, 10);
    doc->PageNumbers(QStringLiteral("&[Page]"));
    doc->setAlign(2);
    doc->NewPage();
    doc->NewDocument();
    EXPECT_EQ(doc->PageCount(), 1);
    EXPECT_FALSE(doc->layout().paper().letter);
    EXPECT_EQ(doc->layout().pageNumbers(), QString());
    EXPECT_EQ(doc->Align(), 0);
}

TEST_F(DocumentTest, BadCellsTablesAndPagesAreErrors)
{
    // The error numbers are those of the Visual Basic runtime: 9 is a subscript out of range, 5 an
    // invalid procedure call or argument.
    struct Case {
        const char* what;
        std::function<void(Document&)> call;
        int error;
    };
    // Cells count from 1, so in a table of one row, row 2 is the first one past the end. In the
    // last case the side margins 150 + 60 use up all 210 mm of A4 and leave a text width of zero,
    // which is already an error.
    const Case cases[] = {
        {"cell without a table", [](Document& d) { d.SelectCell(1, 1); }, 9},
        {"row beyond the table",
         [](Document& d) {
             d.AddTable(vb::Array<float>::of({10}), vb::Array<float>::of({10}), 0);
             d.SelectCell(2, 1);
         },
         9},
        {"empty column list", [](Document& d) { d.AddTable(vb::Array<float>::of({10}), {}, 0); }, 5},
        {"negative row", [](Document& d) { d.AddTable(vb::Array<float>::of({-1}), vb::Array<float>::of({5}), 0); }, 5},
        {"margins wider than the paper", [](Document& d) { d.SetPage(0, 150, 10, 60, 10); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case, so that a table added by one cannot give a later case a
        // cell to select.
        auto d = com::make<Document>();
        try {
            c.call(*d);
            // Without this line a call that throws nothing would pass unnoticed. It records the
            // failure and lets the remaining cases run.
            ADD_FAILURE() << "no error";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}

// Calls by name and calls by dispid are mixed on purpose: the log at the end shows that both
// routes reach the same document.
TEST_F(DocumentTest, ReachedByProgIdLateBoundByNameAndDispid)
{
    // The registration has to stand before createInstance looks for the class, and as a local it
    // lasts until the test ends.
    com::ClassRegistration registration(kClasses[0]);
    com::Ref<_ReportPrinter> p = com::createInstance<_ReportPrinter>(QString::fromLatin1(kDocumentProgId));
    ASSERT_TRUE(p);
    QObject* o = com::qobjectOf(p.get());
    com::invoke(o, u"NewDocument", com::CallKind::Method);
    // The font comes back wrapped in a Variant, which invoke accepts as a target just like a
    // QObject. The size set through it must still reach the log of the document it came from.
    const vb::Variant font = com::invoke(o, dispid::Font, com::CallKind::Get);
    const vb::Variant size[] = {vb::Variant(int16_t(16))};
    com::invoke(font, u"Size", com::CallKind::Let, size);
    const vb::Variant align[] = {vb::Variant(int16_t(2))};
    com::invoke(o, u"Align", com::CallKind::Let, align);
    const vb::Variant text[] = {vb::Variant(QStringLiteral("late"))};
    com::invoke(o, dispid::PrintText, com::CallKind::Method, text);
    // PrintOut answers through its second argument, so the array cannot be const and the call goes
    // through invokeByRef. The argument starts as True, so the False read afterwards must have
    // been written by the call.
    vb::Variant out[] = {vb::Variant(QStringLiteral("no such printer")), vb::Variant(vb::True)};
    com::invokeByRef(o, u"PrintOut", com::CallKind::Method, out);
    EXPECT_FALSE(bool(out[1].toBool()));
    // OperationLog returns all entries as one string with a newline between them, none at the end.
    // The unknown printer raises no error; its False result is logged with the call.
    EXPECT_EQ(com::invoke(o, u"OperationLog", com::CallKind::Get).toString(),
              QStringLiteral("NewDocument\nFont.Size = 16\nAlign = 2\nPrintText(\"late\")\n"
                             "PrintOut(\"no such printer\") = False"));
}

// COM callers that were built earlier hold these ids and positions, so a changed Guid or a member
// moved to another position would break them even though calls by name went on working.
TEST_F(DocumentTest, CreatedByItsClassIdAndReachedAtEveryInterfacePosition)
{
    com::ClassRegistration registration(kClasses[0]);
    EXPECT_EQ(CLSID_Document, *com::Guid::fromString(u"{54018C06-68DC-11D7-8D08-000347398451}"));
    EXPECT_EQ(_ReportPrinter::iid, *com::Guid::fromString(u"{AFFF145F-5921-4747-B98A-1F99691A169F}"));
    com::Ref<_ReportPrinter> p = com::createInstance<_ReportPrinter>(CLSID_Document);
    ASSERT_TRUE(p);
    QObject* o = com::qobjectOf(p.get());
    struct Member {
        int position;
        const char* name;
    };
    // The table is not the full interface: TextWidth, for one, has a dispid but no row here. A new
    // member needs its own row to be held in place.
    const Member members[] = {
        {7, "NewPage"},      {8, "DrawFont"},      {9, "DrawPicture"},  {10, "TextHeight"},   {11, "DrawBox"},
        {12, "DrawText"},    {13, "DrawWidth"},    {14, "DrawColor"},   {29, "EndDrawing"},  {30, "BeginDrawing"}, {31, "AddTable"},
        {32, "TableFont"},   {33, "CellNewLine"},  {34, "CellText"},    {35, "SelectCell"},   {36, "CellAlign"},
        {39, "Align"},       {40, "NewLine"},      {41, "SetPage"},     {42, "NewDocument"},  {43, "Font"},
        {44, "PrintText"},   {46, "PrintOut"},     {48, "PageNumbers"}, {49, "PrintPicture"}, {50, "CellPicture"},
        {51, "PageWidth"},   {52, "Landscape"},    {53, "PageCount"},   {54, "OperationLog"}, {55, "ClearLog"},
    };
    for (const Member& m : members)
        EXPECT_EQ(com::memberOfDispid(o->metaObject(), m.position), QLatin1String(m.name)) << m.position;

    // A composition by position only, the paper as a Boolean.
    com::invoke(o, dispid::NewDocument, com::CallKind::Method);
    // A Boolean True arrives as the number -1, as the SetPage entry in the log shows.
    const vb::Variant page[] = {vb::Variant(vb::True), 20.0f, 20.0f, 20.0f, 20.0f};
    com::invoke(o, dispid::SetPage, com::CallKind::Method, page);
    const vb::Variant area[] = {150.0f, 95.0f, vb::Variant(int16_t(2))};
    com::invoke(o, dispid::BeginDrawing, com::CallKind::Method, area);
    const auto picture = com::makePicture(QImage(4, 4, QImage::Format_RGB32));
    const vb::Variant pic[] = {vb::Variant(picture.get()), 0.0f, 0.0f, 130.0f, 80.0f};
    com::invoke(o, dispid::DrawPicture, com::CallKind::Method, pic);
    com::invoke(o, dispid::EndDrawing, com::CallKind::Method);
    const vb::Variant justify[] = {vb::Variant(int16_t(3))};
    com::invoke(o, dispid::Align, com::CallKind::Let, justify);
    // Letter paper is 215.9 mm wide, less 20 mm on each side. The paper value -1 therefore selects
    // Letter just as 1 does.
    EXPECT_FLOAT_EQ(vb::CSng(com::invoke(o, dispid::PageWidth, com::CallKind::Get)), 215.9f - 40);
    vb::Variant out[] = {vb::Variant(QStringLiteral("no such printer")), vb::Variant(vb::True)};
    com::invokeByRef(o, dispid::PrintOut, com::CallKind::Method, out);
    EXPECT_FALSE(bool(out[1].toBool()));
    EXPECT_EQ(com::invoke(o, dispid::OperationLog, com::CallKind::Get).toString(),
              QStringLiteral("NewDocument\nSetPage(-1, 20, 20, 20, 20)\nBeginDrawing(150, 95, 2)\n"
                             "DrawPicture(4x4 px, 0, 0, 130, 80)\nEndDrawing\nAlign = 3\n"
                             "PrintOut(\"no such printer\") = False"));
    // The calls above went to the created object. The fixture's own document must have stayed
    // empty, which shows that two documents do not share their pages.
    EXPECT_TRUE(doc->layout().pages().front().items.empty());
}

// PageWidth answers for the page to come, not for the one being filled. On A4 with 20 mm margins
// it goes from 210 - 40 = 170 to 297 - 40 = 257 as soon as Landscape is set, while the page
// already begun stays portrait.
TEST_F(DocumentTest, PageWidthFollowsTheOrientationThatTheNextPageTakes)
{
    doc->NewDocument();
    doc->SetPage(0, 20, 20, 20, 20);
    EXPECT_FLOAT_EQ(doc->PageWidth(), 170);
    doc->setLandscape(vb::True);
    EXPECT_FLOAT_EQ(doc->PageWidth(), 257);
    doc->PrintText(QStringLiteral("still portrait"));
    doc->NewPage();
    doc->PrintText(QStringLiteral("landscape"));
    const auto pages = doc->pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_FALSE(pages[0].landscape);
    EXPECT_TRUE(pages[1].landscape);
    vb::Bool ok = vb::False;
    doc->PrintOut(print::kPdfPrinter, ok);
    EXPECT_TRUE(bool(ok));
    EXPECT_EQ(pdfPages(onlyPdf()), 2);
    // A new document ends landscape but keeps the log, so the entry made before it can still be
    // found.
    doc->NewDocument();
    EXPECT_FALSE(bool(doc->Landscape()));
    EXPECT_TRUE(doc->log().contains(QStringLiteral("Landscape = True")));
}

TEST_F(DocumentTest, PageNumberMarksPrintPageAndCountAndAnEmptyFormatNone)
{
    // A single # stands for the page and ## for the count, so the first format gives "Page 1 of
    // 2" on the first page, with both spaces kept.
    for (const char* format : {"Page # of  ##", ""}) {
        SCOPED_TRACE(format);
        // Cleared in each round, not just in SetUp, because onlyPdf() has to find the PDF of this
        // round alone.
        QDir(print::outputFolder()).removeRecursively();
        doc->NewDocument();
        doc->PageNumbers(QString::fromLatin1(format));
        doc->PrintText(QStringLiteral("first"));
        doc->NewPage();
        doc->PrintText(QStringLiteral("second"));
        const auto pages = doc->pages();
        ASSERT_EQ(pages.size(), 2u);
        vb::Bool ok = vb::False;
        doc->PrintOut(print::kPdfPrinter, ok);
        ASSERT_TRUE(bool(ok));
        const QStringList text = pdfTextPages(onlyPdf());
        ASSERT_EQ(text.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QString number = QStringLiteral("Page %1 of  2").arg(i + 1);
            if (*format) {
                // The page number is placed after the page's own content, so it is the last item.
                EXPECT_EQ(pages[size_t(i)].items.back().text, number);
                // Text extraction may merge or add spaces, so the pattern takes one or more where
                // the format has two.
                EXPECT_TRUE(text[i].contains(QRegularExpression(QStringLiteral("Page %1 of +2").arg(i + 1))))
                    << text[i].toStdString();
            } else {
                // With an empty format nothing is added: the printed text is the page's one item.
                EXPECT_EQ(pages[size_t(i)].items.size(), 1u);
                EXPECT_FALSE(text[i].contains(QStringLiteral("Page"))) << text[i].toStdString();
            }
        }
    }
}

TEST_F(DocumentTest, PrintOutOnThePdfPrinterWritesOnePdfWithEveryPageOnItsPaper)
{
    // 0 chooses A4 and 1 Letter. Both rounds use the same document, so the second also shows that
    // printing does not stop it from being started afresh.
    for (int letter : {0, 1}) {
        SCOPED_TRACE(letter);
        QDir(print::outputFolder()).removeRecursively();
        doc->NewDocument();
        doc->SetPage(int16_t(letter), 25, 15, 15, 15);
        doc->PageNumbers(QStringLiteral("Page &[Page] of &[Pages]"));
        doc->PrintText(QStringLiteral("one"));
        doc->NewPage();
        doc->PrintText(QStringLiteral("two"));
        doc->NewPage();
        doc->PrintPicture(com::makePicture(QImage(20, 20, QImage::Format_RGB32)), 40, 40, 2);
        vb::Bool ok = vb::False;
        doc->PrintOut(print::kPdfPrinter, ok);
        EXPECT_TRUE(bool(ok));
        const QByteArray pdf = onlyPdf();
        EXPECT_EQ(pdfPages(pdf), 3);
        // A4 is 595 x 842 points, Letter 612 x 792.
        EXPECT_EQ(testsupport::pdfPaper(pdf), letter ? QSize(612, 792) : QSize(595, 842));
        // The document stays composed.
        EXPECT_EQ(doc->PageCount(), 3);
    }
}

TEST_F(DocumentTest, APrinterThatFailsAnswersFalse)
{
    // The printer folder cannot be made: a file stands in its place.
    QDir().mkpath(QFileInfo(print::outputFolder()).path());
    // Opening for writing creates the file, which needs the parent folder made just above. It
    // stays, empty, at the folder's path until TearDown removes it.
    QFile blocker(print::outputFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    doc->PrintText(QStringLiteral("x"));
    // Starts as True so that False can come only from the call. The failure is answered and
    // logged, not thrown.
    vb::Bool ok = vb::True;
    doc->PrintOut(print::kPdfPrinter, ok);
    EXPECT_FALSE(bool(ok));
    EXPECT_EQ(doc->log().back(), QStringLiteral("PrintOut(\"PDF\") = False"));
}

} // namespace
