// The composer as its callers reach it: the operation log, late binding by
// name and dispid, font objects, cell selection errors, and PrintOut on the
// "PDF" printer, on an unknown device and on a printer that fails.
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

struct DocumentTest : ::testing::Test {
    void SetUp() override { QDir(print::outputFolder()).removeRecursively(); }
    void TearDown() override
    {
        QFile::remove(print::outputFolder());
        QDir(print::outputFolder()).removeRecursively();
    }
    com::Ref<Document> doc = com::make<Document>();
};

TEST_F(DocumentTest, OperationsAndFontChangesAreLoggedInOrder)
{
    doc->NewDocument();
    doc->SetPage(1, 25, 15, 15, 15);
    doc->PageNumbers(QStringLiteral("Page &[Page] of &[Pages]"));
    doc->Font()->setName(QStringLiteral("Times New Roman"));
    doc->Font()->setUnderline(vb::True);
    doc->Font()->setSize(24);
    doc->setAlign(2);
    doc->PrintText(QStringLiteral("Title"));
    doc->NewLine();
    doc->AddTable(vb::Array<float>::of({20}), vb::Array<float>::of({80, 80.5f}), 0);
    doc->TableFont()->setBold(vb::True);
    doc->CellAlign(0);
    doc->SelectCell(1, 2);
    doc->CellText(QStringLiteral("x"));
    doc->CellNewLine();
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
    EXPECT_EQ(doc->PageCount(), 2);
    EXPECT_TRUE(doc->layout().paper().letter);
}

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
    struct Case {
        const char* what;
        std::function<void(Document&)> call;
        int error;
    };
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
        auto d = com::make<Document>();
        try {
            c.call(*d);
            ADD_FAILURE() << "no error";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}

TEST_F(DocumentTest, ReachedByProgIdLateBoundByNameAndDispid)
{
    com::ClassRegistration registration(kClasses[0]);
    com::Ref<_ReportPrinter> p = com::createInstance<_ReportPrinter>(QString::fromLatin1(kDocumentProgId));
    ASSERT_TRUE(p);
    QObject* o = com::qobjectOf(p.get());
    com::invoke(o, u"NewDocument", com::CallKind::Method);
    const vb::Variant font = com::invoke(o, dispid::Font, com::CallKind::Get);
    const vb::Variant size[] = {vb::Variant(int16_t(16))};
    com::invoke(font, u"Size", com::CallKind::Let, size);
    const vb::Variant align[] = {vb::Variant(int16_t(2))};
    com::invoke(o, u"Align", com::CallKind::Let, align);
    const vb::Variant text[] = {vb::Variant(QStringLiteral("late"))};
    com::invoke(o, dispid::PrintText, com::CallKind::Method, text);
    vb::Variant out[] = {vb::Variant(QStringLiteral("no such printer")), vb::Variant(vb::True)};
    com::invokeByRef(o, u"PrintOut", com::CallKind::Method, out);
    EXPECT_FALSE(bool(out[1].toBool()));
    EXPECT_EQ(com::invoke(o, u"OperationLog", com::CallKind::Get).toString(),
              QStringLiteral("NewDocument\nFont.Size = 16\nAlign = 2\nPrintText(\"late\")\n"
                             "PrintOut(\"no such printer\") = False"));
}

TEST_F(DocumentTest, PrintOutOnThePdfPrinterWritesOnePdfWithEveryPageOnItsPaper)
{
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
    QFile blocker(print::outputFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    doc->PrintText(QStringLiteral("x"));
    vb::Bool ok = vb::True;
    doc->PrintOut(print::kPdfPrinter, ok);
    EXPECT_FALSE(bool(ok));
    EXPECT_EQ(doc->log().back(), QStringLiteral("PrintOut(\"PDF\") = False"));
}

} // namespace
