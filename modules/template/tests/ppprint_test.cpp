// The print commands of the post-processing window on a saved scan, with the
// real report composer: the whole report as a PDF of three A4 (four Letter)
// pages, the paper and printer menus, the view page, the settings sheet,
// and printing failures.
#include "korin34setup.h"
#include "ppfixture.h"

#include <outside/reportprinter/classes.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <print/printers.h>
#include <testsupport/pdf.h>

#include <QDir>
#include <QRegularExpression>

namespace tmpl {
namespace {

// Opens a recorded scan in the fixture's window, runs print handlers on it and judges the result
// from two sides: the PDF left in print::outputFolder() and the composer's operation log, reached
// through the window's m_report. Each test calls openScan() before it touches w(), and the output
// folder is emptied before and after a test so that one test's PDF cannot be taken for another's.
// Printer failures are provoked through currentPrinter, and the message boxes are answered in
// advance through the harness.
class PPPrintTest : public test::PPFixture {
protected:
    PPPrintTest()
    {
        // Kept in the fixture's list, not in a local, so that the composer class stays registered
        // while the test's window is open.
        registrations.emplace_back(reportprinter::kClasses[0]);
        QDir(print::outputFolder()).removeRecursively();
    }
    ~PPPrintTest() override
    {
        // Two calls because the path may be a plain file or a folder by now: QFile::remove does
        // not delete a folder, and removeRecursively leaves a plain file alone.
        QFile::remove(print::outputFolder());
        QDir(print::outputFolder()).removeRecursively();
    }
    bool openScan()
    {
        test::FileSpec s = spec();
        s.image = test::recordedScan();
        // Element 35 packs two digits: 31 = 3 * 10 + 1, firing level 3 and alarm 1. The
        // whole-report test looks for that 3 in the log.
        s.pr[35] = 31;
        return open(s);
    }
    QStringList log()
    {
        // Without a composer the list is empty, and back() on an empty list is invalid, so tests
        // ask for the last entry after a print command has run.
        const auto r = w().m_report.as<reportprinter::_ReportPrinter>();
        return r ? r->OperationLog().split(u'\n') : QStringList();
    }
};

TEST_F(PPPrintTest, WholeReportOfASavedScanIsAThreePageA4Pdf)
{
    ASSERT_TRUE(openScan());
    ASSERT_TRUE(w().mnuA4->Checked());
    w().mnuPrintWhole_Click();
    const QByteArray pdf = testsupport::onlyPdf();
    EXPECT_EQ(testsupport::pdfPages(pdf), 3);
    // PDF points, 72 to the inch: A4 is 210 x 297 mm, 210 / 25.4 * 72 = 595 and 297 / 25.4 * 72 =
    // 842. Letter's 8.5 x 11 inches give 612 x 792 below.
    EXPECT_EQ(testsupport::pdfPaper(pdf), QSize(595, 842));
    const QStringList pages = testsupport::pdfText(pdf);
    EXPECT_EQ(testsupport::reportTextFaults(pages).join(u'\n').toStdString(), "") << pages.join(u'\f').toStdString();
    EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");
    // count() matches whole log entries, so this proves that the three pages came from a single
    // document.
    EXPECT_EQ(log().count("NewDocument"), 1);
    EXPECT_TRUE(w().Enabled());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    // The settings block holds the file's firing level.
    EXPECT_TRUE(log().contains("CellText(\"" + lang(154) + "3\")"));

    // onlyPdf() is to find the Letter report alone, so the A4 one has to go first.
    QDir(print::outputFolder()).removeRecursively();
    w().mnuLetter_Click();
    EXPECT_EQ(w().m_paperSize, 1);
    EXPECT_FALSE(w().mnuA4->Checked());
    EXPECT_TRUE(w().mnuLetter->Checked());
    w().mnuPrintWhole_Click();
    const QByteArray letter = testsupport::onlyPdf();
    EXPECT_EQ(testsupport::pdfPages(letter), 4);
    EXPECT_EQ(testsupport::pdfPaper(letter), QSize(612, 792));

    w().mnuA4_Click();
    EXPECT_EQ(w().m_paperSize, 0);
    EXPECT_TRUE(w().mnuA4->Checked());
    EXPECT_FALSE(w().mnuLetter->Checked());
}

TEST_F(PPPrintTest, ThePrinterMenuMakesTheFirstPrinterOfThatNameCurrentAndTheTickMovesAnyway)
{
    ASSERT_TRUE(openScan());
    QStringList selected;
    PPForm::printerSource().select = [&](const QString& name) {
        selected << name;
        currentPrinter = name;
    };
    ASSERT_EQ(w().mnuPrinters->Count(), 2);
    w().mnuPrinters_Click(0);
    EXPECT_EQ(selected, QStringList{"Laser"});
    EXPECT_EQ(currentPrinter, "Laser");
    EXPECT_TRUE((*w().mnuPrinters)(0)->Checked());
    EXPECT_FALSE((*w().mnuPrinters)(1)->Checked());

    // An entry that names no installed printer: the current printer stays.
    (*w().mnuPrinters)(1)->setCaption(QStringLiteral("Gone"));
    w().mnuPrinters_Click(1);
    // Still one entry: select was not called for the unknown name, though the ticks below have
    // moved.
    EXPECT_EQ(selected, QStringList{"Laser"});
    EXPECT_EQ(currentPrinter, "Laser");
    EXPECT_FALSE((*w().mnuPrinters)(0)->Checked());
    EXPECT_TRUE((*w().mnuPrinters)(1)->Checked());
}

TEST_F(PPPrintTest, FailuresShowTextTwoNinetyFourAndLeaveTheWindowUsable)
{
    ASSERT_TRUE(openScan());
    currentPrinter = QStringLiteral("Laser"); // not a printer of this machine
    struct Case {
        const char* what;
        std::function<void(PPForm&)> print;
        const char* title;
    };
    const Case cases[] = {
        {"whole report", [](PPForm& f) { f.mnuPrintWhole_Click(); }, "Sorvik 2006"},
        {"graphics only", [](PPForm& f) { f.mnuPrintGraphics_Click(); }, "Sorvik 2006"},
        {"post-processing page", [](PPForm& f) { f.mnuPrintIP_Click(); }, "Wendrith"},
        {"view page", [](PPForm& f) { f.Fenwright1_PrintPage(1, 0); }, "Wendrith"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list of shown boxes grows over the cases, so each case is measured against the count
        // before it. The answer is queued before printing because the box comes up inside the
        // print call.
        const size_t before = harness.boxes().shown().size();
        harness.boxes().answer(forms::vbOK);
        c.print(w());
        ASSERT_EQ(harness.boxes().shown().size(), before + 1);
        EXPECT_EQ(harness.boxes().shown().back().prompt, lang(294));
        EXPECT_EQ(harness.boxes().shown().back().title, QString::fromLatin1(c.title));
        EXPECT_EQ(log().back(), "PrintOut(\"Laser\") = False");
        EXPECT_TRUE(w().Enabled());
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    }
    // The next command starts a fresh document.
    currentPrinter = QStringLiteral("PDF");
    w().mnuPrintGraphics_Click();
    EXPECT_EQ(testsupport::pdfPages(testsupport::onlyPdf()), 1);
}

TEST_F(PPPrintTest, TheViewPageOfTheImagingControlPrintsOnePage)
{
    ASSERT_TRUE(openScan());
    // The same handler with 1 as its first argument is the failing "view page" case above; here
    // the printer accepts the job.
    w().Fenwright1_PrintPage(0, 0);
    EXPECT_EQ(testsupport::pdfPages(testsupport::onlyPdf()), 1);
    const QStringList l = log();
    EXPECT_EQ(l.mid(0, 3), QStringList({"NewDocument", "SetPage(0, 25, 20, 20, 20)", "PageNumbers(\"\")"}));
    EXPECT_EQ(l.filter("AddTable(").size(), 1);
    // No control of this name may remain on the window once the page is out.
    EXPECT_EQ(w().controlNamed(QStringLiteral("prnPic")), nullptr);
}

TEST_F(PPPrintTest, TheImageProcessingPageReachesTheComposerLateBound)
{
    ASSERT_TRUE(openScan());
    w().Fenwright1_ProcessingDone(0);
    const QStringList l = log();
    // One picture and one page: the finished processing leads straight to a print, with no menu
    // command in between.
    EXPECT_EQ(l.filter("PrintPicture(").size(), 1);
    EXPECT_TRUE(l.contains("PrintText(\"Sorvik 2006 Inspection Report - Postprocessing Page\")"));
    EXPECT_EQ(l.back(), "PrintOut(\"PDF\") = True");
    EXPECT_EQ(testsupport::pdfPages(testsupport::onlyPdf()), 1);
}

TEST_F(PPPrintTest, TheFlawDetectorCommandOpensTheSettingsSheetOverTheDisabledWindow)
{
    ASSERT_TRUE(openScan());
    w().mnuInstrument_Click();
    EXPECT_FALSE(w().Enabled());
    Korin34Setup* sheet = loadedForm<Korin34Setup>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Caption(), QStringLiteral("Korin3-5: Setup Data"));
    // The sheet is already drawn when the command returns; no events are processed in between.
    EXPECT_FALSE(sheet->Picture1->Image().isNull());
    sheet->Command1_Click();
    EXPECT_TRUE(w().Enabled());
    EXPECT_FALSE(sheet->isLoaded());
}

} // namespace
} // namespace tmpl
