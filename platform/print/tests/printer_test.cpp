/*
 * Tests the shared Printer through its public calls: cursor movement, page numbers, PDF files on
 * disk, printer selection and symbol text. As the tests share one object, the fixture sets
 * printer, scale and font before each of them and kills any document left open afterwards. Tests
 * of positions and text use a RecordingScope and compare the recorded lines. Those that check
 * files print for real, and empty the output folder first.
 */
#include "print/printer.h"
#include "print/printers.h"

#include "gdi/error.h"
#include "forms/msgbox.h"
#include "gdi/target.h"
#include "system/clock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <gtest/gtest.h>

using namespace print;
using gdi::Pt;
using gdi::Step;

namespace {

struct PrinterTest : ::testing::Test {
    void SetUp() override
    {
        // Builds a new Device even when the PDF printer is already selected, which also brings the
        // paper back to A4.
        printer().selectDevice(kPdfPrinter);
        printer().setScaleMode(gdi::ScaleMode::Millimeters);
        printer().setFontName(QStringLiteral("Times New Roman"));
        printer().setFontSize(10);
    }
    void TearDown() override { printer().KillDoc(); }

    static QStringList finishedFiles()
    {
        // Hidden files are included so that a leftover .printing- part file shows up too.
        return QDir(outputFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden);
    }
    static void removeFiles()
    {
        QDir(outputFolder()).removeRecursively();
    }
};

// Counts page objects in the raw bytes of the PDF, which relies on their standing uncompressed in
// the file. The lookahead skips /Type /Pages, the page tree node, which would otherwise add to the
// count. A file that can't be opened gives -1, which no expected count matches.
int pageCount(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

} // namespace

TEST_F(PrinterTest, PositionAfterPrintAndLineStep)
{
    RecordingScope rec;
    Printer& p = printer();
    const double w = p.TextWidth(QStringLiteral("Gain = "));
    const double h = p.TextHeight(QStringLiteral("Gain = "));
    // Ten points are 3.53 mm; the font's line spacing brings that to about 4.
    EXPECT_NEAR(h, 4.0, 0.3); // a line of 10-point type

    p.setCurrentX(20);
    p.setCurrentY(120);
    // The semicolon keeps the cursor at the end of the text, so x grows by its width. The next
    // Print has none and goes to the start of the following line.
    p.Print(QStringLiteral("Gain = "), gdi::PrintEnd::Semicolon);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 20 + w);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 120);
    p.Print(QStringLiteral(" 20.5  dB"));
    EXPECT_DOUBLE_EQ(p.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 120 + h);

    // The frame of a block: four lines, each from where the last ended.
    p.setCurrentX(100);
    p.setCurrentY(120);
    p.Line({}, Step(50, 0));
    p.Line({}, Step(0, 12.5));
    p.Line({}, Step(-50, 0));
    p.Line({}, Step(0, -12.5));
    // The steps cancel out, 50 - 50 across and 12.5 - 12.5 down, so the cursor is back at the
    // first corner.
    EXPECT_DOUBLE_EQ(p.CurrentX(), 100);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 120);
    p.EndDoc();
    EXPECT_DOUBLE_EQ(p.CurrentY(), 0);

    const QStringList lines = rec.lines();
    // Two texts, four lines and the EndDoc.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("Text 20,120 \"Gain = \" Times New Roman 10 c000000"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Text %1,120 \" 20.5  dB\"").arg(20 + w, 0, 'g', 6)));
    EXPECT_EQ(lines.mid(2), (QStringList{
        QStringLiteral("Line 100,120 150,120 w1 c000000"),
        QStringLiteral("Line 150,120 150,132.5 w1 c000000"),
        QStringLiteral("Line 150,132.5 100,132.5 w1 c000000"),
        QStringLiteral("Line 100,132.5 100,120 w1 c000000"),
        QStringLiteral("EndDoc"),
    }));
    EXPECT_TRUE(finishedFiles().isEmpty()); // recorded, not printed
}

TEST_F(PrinterTest, TwoPagesOnThePdfPrinter)
{
    removeFiles();
    // File names come from sys::Now(), so the virtual clock makes them predictable and lets both
    // documents finish within the same second.
    sys::ScopedVirtualClock clock;
    Printer& p = printer();
    EXPECT_EQ(p.DeviceName(), kPdfPrinter);
    EXPECT_NEAR(p.ScaleWidth(), 210 - 2 * 6.35, 0.2); // the printable area of A4
    // The tolerance covers A4 being held in whole points: 595 * 20 is 11900, against 11905.5 from
    // millimetres.
    EXPECT_NEAR(p.Width(), 210 / 25.4 * 1440, 10);

    p.Line(Pt{20, 40}, Pt{170, 115}, {}, gdi::LineShape::Box);
    p.setCurrentX(55);
    p.setCurrentY(25);
    p.Print(QStringLiteral("First page"));
    EXPECT_EQ(p.Page(), 1);
    // The part file already exists here, as drawing has begun; the pattern leaves out names that
    // start with a dot.
    EXPECT_TRUE(finishedFiles().filter(QRegularExpression(QStringLiteral("^[^.]"))).isEmpty())
        << "nothing is finished before EndDoc";
    p.NewPage();
    EXPECT_EQ(p.Page(), 2);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 0);
    p.Print(QStringLiteral("Second page"));
    p.EndDoc();
    EXPECT_EQ(p.Page(), 1);

    const QStringList files = finishedFiles();
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
    EXPECT_EQ(files[0], QStringLiteral("20060102-090000.pdf")); // when it was finished
    EXPECT_EQ(pageCount(outputFolder() + u'/' + files[0]), 2);
    // The screen says where it went.
    auto* note = qobject_cast<QLabel*>(forms::ShownNotice());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("The report was written to ")
                                + QDir::toNativeSeparators(outputFolder() + u'/' + files[0]));

    // The next document in the same second gets a name of its own.
    p.PSet(Pt{10, 10});
    p.EndDoc();
    // The -2 file is listed first because the hyphen sorts before the dot.
    EXPECT_EQ(finishedFiles(), (QStringList{QStringLiteral("20060102-090000-2.pdf"),
                                            QStringLiteral("20060102-090000.pdf")}));
    EXPECT_EQ(pageCount(outputFolder() + QStringLiteral("/20060102-090000-2.pdf")), 1);
}

TEST_F(PrinterTest, KilledOrEmptyDocumentsLeaveNoFile)
{
    removeFiles();
    Printer& p = printer();
    // Returns early as no document is open, so the device never starts a file.
    p.EndDoc(); // nothing drawn
    p.Print(QStringLiteral("draft"));
    p.NewPage();
    EXPECT_EQ(p.Page(), 2);
    p.KillDoc();
    EXPECT_EQ(p.Page(), 1);
    // Part files count here too, so this also checks that KillDoc removed the one the draft was
    // written to.
    EXPECT_TRUE(finishedFiles().isEmpty()) << finishedFiles().join(u' ').toStdString();
}

TEST_F(PrinterTest, PrinterListAlwaysHoldsThePdfPrinter)
{
    const QList<PrinterInfo> list = Printers();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.back().DeviceName, kPdfPrinter);
    EXPECT_EQ(list.back().Port, outputFolder());
    try {
        printer().selectDevice(QStringLiteral("No such printer"));
        FAIL() << "unknown printer accepted";
    } catch (const gdi::Error& e) {
        EXPECT_EQ(e.number(), 5);
    }
    // The refused name must leave the earlier selection in place.
    EXPECT_EQ(printer().DeviceName(), kPdfPrinter);
}

TEST_F(PrinterTest, SymbolFontPrintsDAsDelta)
{
    RecordingScope rec;
    Printer& p = printer();
    // The whole font is saved and put back, so the second text shows that Symbol affects only the
    // first.
    const gdi::FontDesc kept = p.Font();
    p.setFontName(QStringLiteral("Symbol"));
    p.Print(QStringLiteral("D"), gdi::PrintEnd::Semicolon);
    p.setFont(kept);
    p.Print(QStringLiteral("s = 12.3 mm"));
    const QStringList lines = rec.recorder().lines(gdi::DrawOp::Kind::Text);
    ASSERT_EQ(lines.size(), 2);
    // The recorded text holds the Greek letter itself, not the D that was passed in.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(u"Text 0,0 \"Δ\" Symbol 10"))) << lines[0].toStdString();
    // Matched by content rather than from the start, since its x position depends on the width of
    // the delta.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"s = 12.3 mm\" Times New Roman 10")));
}
