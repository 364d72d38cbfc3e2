// The report composer driven from a script as a window drives it: created by
// ProgID through its registered library, composed late-bound and printed on
// the "PDF" printer.
#include "testsupport/buildfiles.h"
#include <com/create.h>
#include <com/scripthost.h>
#include <system/dataroot.h>

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Registers the library, runs one script that composes two pages and prints them twice, then
// checks the script's output and the folder the PDF lands in.
TEST(ReportPrinterScript, ComposesAndPrintsADocument)
{
    ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"ReportPrinter.so")), com::S_OK);
    com::ScriptHost host;
    QStringList out;
    host.setOutput([&](const QString& s) { out << s; });
    const QString folder = sys::dataRoot() + QStringLiteral("/printer");
    // Emptied so that the count of PDF files below covers this run alone.
    QDir(folder).removeRecursively();
    // Both flags start opposite to the expected result, so PrintOut has to change them: done goes
    // from false to 1, missing from true to 0. Cell (1, 2) can be selected, but row 3 is outside
    // the table and raises error 9, which the script catches.
    const bool ok = host.run(QStringLiteral(R"(
        var r = CreateObject("ReportPrinter.Document");
        r.NewDocument();
        r.SetPage(1, 25, 15, 15, 15);
        r.PageNumbers("Page &[Page] of &[Pages]");
        r.Font.Name = "Times New Roman";
        r.Font.Size = 24;
        r.Align = 2;
        r.PrintText("Report");
        r.NewLine();
        r.AddTable([20], [80, 80], 0);
        r.TableFont.Bold = true;
        r.SelectCell(1, 2);
        r.CellText("cell");
        r.NewPage();
        r.PrintText("second page");
        var done = ref(false);
        r.PrintOut("PDF", done);
        print(Number(done.value));
        print(r.PageCount);
        var missing = ref(true);
        r.PrintOut("nowhere", missing);
        print(Number(missing.value));
        try { r.SelectCell(3, 1); } catch (e) { print(e.number); }
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_EQ(out, (QStringList{"1", "2", "0", "9"}));
    // One file after two PrintOut calls: the unknown printer wrote none.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
    host.releaseObjects();
}

} // namespace
