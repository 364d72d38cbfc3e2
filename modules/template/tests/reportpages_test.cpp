// The report pages on the report composer, read from its operation log: the
// first page in full, the second page on A4 and Letter, the value lines of a
// millimetre and an inch file, the graphics page, the point pages of the
// post-processing page, the view page with its sizes, the pages that are not
// started, printing failures, a module's report class and report style, the
// view captured by copy, and the settings block outside the report class.
#include "testsupport/buildfiles.h"
#include "filebuilder.h"
#include "moduleclass.h"
#include "module1.h"
#include "prsettings.h"
#include "reader.h"
#include "reportfakes.h"
#include "reportpages.h"

#include <forms/handles.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <outside/reportprinter/document.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QCoreApplication>
#include <QPainter>
#include <gtest/gtest.h>

namespace tmpl {
namespace {

const QString kRpFile = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\RP000001.t06");

QString q(const QString& s) { return u'"' + s + u'"'; }

class ReportPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty()); }
    ReportPagesTest() { load("mm"); }
    ~ReportPagesTest() override
    {
        thisModule().showPostProcessing = nullptr;
        thisModule().resetContext();
    }

    void load(const QByteArray& unit, float element40 = 0)
    {
        thisModule().resetContext();
        thisModule().showPostProcessing = [](Reader&) { return true; };
        test::FileSpec spec;
        spec.measUnit = unit;
        spec.airBrnUS = 0.033f;
        spec.pr[40] = element40;
        ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kRpFile), test::compose(spec)));
        reader = com::make<Reader>();
        QString name = kRpFile;
        ASSERT_TRUE(bool(reader->LoadFromFile(name)));
        const std::pair<const char16_t*, vb::Variant> values[] = {
            {u"JobNo", QStringLiteral("J-17")},       {u"Object", QStringLiteral("Pipe 7")},
            {u"Manufacturer", QStringLiteral("Velmo")}, {u"Material", QStringLiteral("Steel")},
            {u"Location", QStringLiteral("Hall B")},   {u"DrawNo", QStringLiteral("D-12")},
            {u"WeldMethod", QStringLiteral("TIG")},    {u"SurfCond", QStringLiteral("Ground")},
            {u"Comments", QStringLiteral("None")},     {u"InspSite", QStringLiteral("Site 4")},
            {u"Company", QStringLiteral("ACME")},      {u"Inspector", QStringLiteral("J. Doe")},
            {u"WeldLength", 12.345f},                  {u"WeldWidth", 2.5f},
            {u"WeldThick", 15.0f},                     {u"PipeRadius", 200.0f},
            {u"ProbeXValue", 13.0f},                   {u"SkipNo", int16_t(3)},
            {u"NoiseLevel", int16_t(0)},               {u"ScanIndex", 3.0f},
        };
        for (const auto& [name, v] : values)
            reader->param(name)->setValue(v);
    }
    QString text(int id) const { return LangString(thisModule().context(), id); }
    ReportPages pages() { return ReportPages(*doc, *reader, window); }
    const QStringList& log() const { return doc->log(); }
    bool logged(const QString& line) const { return log().contains(line); }
    int count(const QString& line) const { return int(log().count(line)); }
    // The lines from the first one equal to from, up to and without the first one equal to to.
    QStringList between(const QString& from, const QString& to) const
    {
        const qsizetype a = log().indexOf(from);
        const qsizetype b = log().indexOf(to, a + 1);
        return a < 0 ? QStringList() : log().mid(a, b < 0 ? -1 : b - a);
    }

    forms::test::Harness harness;
    test::FakeReportWindow window;
    com::Ref<reportprinter::Document> doc = com::make<reportprinter::Document>();
    com::Ref<Reader> reader;
};

TEST_F(ReportPagesTest, TheFirstPageInFull)
{
    pages().prr();
    const QStringList expected = {
        "NewDocument",
        "SetPage(0, 25, 15, 15, 15)",
        "PageNumbers(" + q(text(242)) + ")",
        "Align = 2",
        "Font.Name = \"Times New Roman\"",
        "Font.Underline = True",
        "Font.Size = 24",
        "PrintText(\"Sorvik 2006 Inspection Report\")",
        "NewLine",
        "NewLine",
        "Font.Size = 16",
        "Align = 0",
        "PrintText(" + q(text(243)) + ")",
        "Font.Underline = False",
        "NewLine",
        "NewLine",
        "Font.Size = 10",
        "PrintText(" + q(text(103) + "1-Jan-2026") + ")",
        "AddTable(20; 80, 80; 0)",
        "TableFont.Name = \"Times New Roman\"",
        "CellAlign(0)",
        "SelectCell(1, 1)",
        "CellText(" + q(text(244) + "J-17") + ")",
        "CellNewLine",
        "CellText(" + q(text(245) + "Pipe 7") + ")",
        "CellNewLine",
        "CellText(" + q(text(105) + "Velmo") + ")",
        "CellNewLine",
        "CellText(" + q(text(111) + "Steel") + ")",
        "SelectCell(1, 2)",
        "CellText(" + q(text(110) + "Hall B") + ")",
        "CellNewLine",
        "CellText(" + q(text(246) + "D-12") + ")",
        "CellNewLine",
        "CellText(" + q(text(108) + "TIG") + ")",
        "CellNewLine",
        "CellText(" + q(text(247) + "Ground") + ")",
        "NewLine",
        "NewLine",
        "Font.Underline = True",
        "PrintText(" + q(text(248)) + ")",
        "Font.Underline = False",
        "NewLine",
        "NewLine",
        "PrintText(" + q(text(249) + "12.345 mm") + ")",
        "NewLine",
        "PrintText(" + q(text(250) + "2.5mm") + ")",
        "NewLine",
        "PrintText(" + q(text(251) + "15mm") + ")",
        "NewLine",
        "PrintText(" + q(text(571).chopped(5) + " = 200mm") + ")",
        "NewLine",
        "NewLine",
        "Font.Underline = True",
        "PrintText(" + q(text(252)) + ")",
        "Font.Underline = False",
        "NewLine",
        "PrintText(\"None\")",
        "NewLine",
        "NewLine",
        "NewLine",
        "PrintText(" + q(text(106) + "Site 4") + ")",
        "NewLine",
        "PrintText(" + q(text(107) + "ACME") + ")",
        "NewLine",
        "PrintText(" + q(text(253) + "J. Doe") + ")",
        "NewLine",
        "NewLine",
        "PrintText(" + q(text(254)) + ")",
        "NewLine",
        "Font.Italic = True",
        "Font.Size = 8",
        "NewLine",
        "PrintText(" + q(kRpFile) + ")",
        "NewPage",
    };
    EXPECT_EQ(log(), expected);
    EXPECT_EQ(text(242), QStringLiteral("Page # of ##"));
}

TEST_F(ReportPagesTest, TheWholeReportHasThreePagesOnA4AndFourOnLetter)
{
    for (bool a4 : {true, false}) {
        SCOPED_TRACE(a4 ? "A4" : "Letter");
        window.a4 = a4;
        doc->NewDocument();
        doc->ClearLog();
        ReportPages p = pages();
        p.prr();
        p.prrr();
        EXPECT_EQ(log()[1], a4 ? "SetPage(0, 25, 15, 15, 15)" : "SetPage(1, 25, 15, 15, 15)");
        EXPECT_EQ(count("NewDocument"), 1);
        EXPECT_EQ(count("SetPage(0, 25, 15, 15, 15)") + count("SetPage(1, 25, 15, 15, 15)"), 1);
        // The settings block, then on Letter the closing block and a page headed by text 262.
        const QStringList afterSettings = between("PrintText(" + q(text(261)) + ")", "PrintText(" + q(text(122) + "MWB45") + ")");
        EXPECT_EQ(afterSettings.contains("PrintText(" + q(text(262)) + ")"), !a4);
        EXPECT_EQ(afterSettings.contains("NewPage"), !a4);
        EXPECT_EQ(afterSettings.contains("PrintText(" + q(text(254)) + ")"), !a4);
        EXPECT_EQ(count("NewPage"), a4 ? 2 : 3);
        EXPECT_EQ(log().back(), "NewPage");
        p.PrintResults(true);
        EXPECT_EQ(count("NewDocument"), 1); // the graphics page continues the document
        EXPECT_TRUE(logged("PrintText(\"Sorvik 2006 Inspection Report\")"));
        EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");
        EXPECT_EQ(doc->PageCount(), a4 ? 3 : 4);
    }
}

TEST_F(ReportPagesTest, ValueLinesOfAMillimetreAndAnInchFile)
{
    struct Case {
        const char* what;
        QByteArray unit;
        std::function<void(Reader&, test::FakeReportWindow&)> set;
        QString line;
    };
    const Case cases[] = {
        {"probe X-value in mm", "mm", {}, "CellText(" + q(text(263) + "13 mm") + ")"},
        {"probe X-value in inches", "in", {}, "CellText(" + q(text(263) + "0.51 in") + ")"},
        {"airborne velocity in mm", "mm", {}, "CellText(" + q(text(267) + "330 m/s") + ")"},
        {"airborne velocity in inches", "in", {}, "CellText(" + q(text(267) + "13 in/ms") + ")"},
        {"skips", "mm", {}, "CellText(" + q(text(260) + "1.5") + ")"},
        {"five skips", "mm", [](Reader& r, auto&) { r.SkipNo()->setValue(int16_t(5)); }, "CellText(" + q(text(260) + "2.5") + ")"},
        {"scan index", "mm", {}, "CellText(" + q(text(257) + "3mm") + ")"},
        {"no coupling check", "mm", {}, "CellText(" + q(text(269)) + ")"},
        {"coupling check", "mm", [](Reader& r, auto&) { r.NoiseLevel()->setValue(int16_t(35)); },
         "CellText(" + q(text(268) + "35 %") + ")"},
        {"probe delay", "mm", {}, "CellText(" + q(text(121) + "3.25 µs") + ")"},
        {"pseudo colouring", "mm", {}, "CellText(" + q(text(270) + "Pseudo'") + ")"},
        {"thermal colouring", "mm", [](Reader&, auto& w) { w.coloring = {false, false, true}; },
         "CellText(" + q(text(270) + "Thermal'") + ")"},
        {"custom colouring", "mm",
         [](Reader&, auto& w) {
             w.coloring = {false, false, false};
             w.custom = QStringLiteral("Custom");
         },
         "CellText(" + q(text(270) + "Custom '") + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.unit);
        window.coloring = {true, false, false};
        if (c.set)
            c.set(*reader, window);
        doc->NewDocument();
        doc->ClearLog();
        pages().prrr();
        EXPECT_TRUE(logged(c.line)) << c.line.toStdString() << "\n" << log().join(u'\n').toStdString();
    }
}

TEST_F(ReportPagesTest, GraphicsOnlyPageByPaperWithTheDataTableAndNotes)
{
    load("mm", 1);
    reader->MultiEcho()->setValue(int16_t(1));
    window.a4 = false;
    pages().PrintGraphics();
    EXPECT_EQ(log().mid(0, 3), QStringList({"NewDocument", "SetPage(-1, 25, 15, 10, 20)", "PageNumbers(\"\")"}));
    EXPECT_TRUE(logged("PrintText(\"Sorvik 2006 Inspection Report - Graphics\")"));
    EXPECT_TRUE(logged("AddTable(140; 150, 25; 2)"));
    EXPECT_TRUE(logged("CellPicture(400x100 px, 150, 140, 2)"));
    EXPECT_TRUE(logged("CellPicture(20x100 px, 20, 100, 2)"));
    EXPECT_TRUE(logged("CellText(" + q(text(249) + "12.35 mm") + ")"));
    EXPECT_TRUE(logged("CellText(" + q(text(571).chopped(5) + " = 200mm") + ")"));
    EXPECT_TRUE(logged("CellText(" + q(text(260) + "1.5") + ")"));
    EXPECT_TRUE(logged("CellText(" + q(text(307) + "60 deg") + ")"));
    const QStringList notes = between("PrintText(" + q(text(309)) + ")", "PrintText(" + q(text(106) + "Site 4") + ")");
    ASSERT_GE(notes.size(), 3);
    EXPECT_EQ(notes[1], "NewLine");
    EXPECT_EQ(notes[2], "PrintText(" + q(text(310)) + ")");
    EXPECT_TRUE(logged("PrintText(" + q(text(128) + " = " + text(126)) + ")"));
    EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");
    EXPECT_EQ(doc->PageCount(), 1);
    // The capture picture was drawn into and has gone from the window.
    EXPECT_TRUE(window.imaging.drawnInto);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.form.controlNamed(QStringLiteral("prnPic")), nullptr);

    // On A4, and a length with no decimals.
    reader->WeldLength()->setValue(20.0f);
    window.a4 = true;
    doc->ClearLog();
    pages().PrintGraphics();
    EXPECT_EQ(log()[1], "SetPage(0, 25, 20, 20, 20)");
    EXPECT_TRUE(logged("CellText(" + q(text(249) + "20 mm") + ")"));
}

TEST_F(ReportPagesTest, DacNotesByTheStoredMode)
{
    struct Case {
        float mode;
        std::vector<int> texts;
    };
    for (const Case& c : {Case{0, {}}, Case{1, {309, 310}}, Case{2, {308}}, Case{3, {}}, Case{4, {311, 312}}}) {
        SCOPED_TRACE(c.mode);
        load("mm", c.mode);
        doc->ClearLog();
        pages().PrintResults(false);
        for (int id : {308, 309, 310, 311, 312}) {
            const bool wanted = std::find(c.texts.begin(), c.texts.end(), id) != c.texts.end();
            EXPECT_EQ(logged("PrintText(" + q(text(id)) + ")"), wanted) << id;
        }
    }
}

TEST_F(ReportPagesTest, PointPagesOfThePostProcessingPage)
{
    struct Case {
        int16_t points;
        int pages;
        QString firstTable;
        QStringList cells; // selected on the point pages, in order
    };
    const Case cases[] = {
        {0, 1, {}, {}},
        {1, 2, "AddTable(78; 70; 2)", {"SelectCell(1, 1)"}},
        {2, 2, "AddTable(78; 70, 70; 2)", {"SelectCell(1, 1)", "SelectCell(1, 2)"}},
        {5, 2, "AddTable(78, 78, 78; 70, 70; 2)",
         {"SelectCell(1, 1)", "SelectCell(1, 2)", "SelectCell(2, 1)", "SelectCell(2, 2)", "SelectCell(3, 1)"}},
        {7, 3, "AddTable(78, 78, 78; 70, 70; 2)",
         {"SelectCell(1, 1)", "SelectCell(1, 2)", "SelectCell(2, 1)", "SelectCell(2, 2)", "SelectCell(3, 1)",
          "SelectCell(3, 2)", "SelectCell(1, 1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        window.imaging.points = c.points;
        window.imaging.selected.clear();
        window.readouts = {{"Label6", "Filtration"}, {"Label1", "Profiling: OFF"}, {"Label5", ""},
                           {"Label2(0)", "L-Coordinate"}, {"Text1(0)", "12 mm"}};
        doc->ClearLog();
        pages().PrintIP();
        EXPECT_EQ(log().mid(0, 3), QStringList({"NewDocument", "SetPage(0, 25, 5, 15, 15)", "PageNumbers(\"\")"}));
        EXPECT_EQ(doc->PageCount(), c.pages);
        EXPECT_EQ(int(window.imaging.selected.size()), c.points);
        EXPECT_TRUE(logged("PrintText(\"Profiling: OFF \")"));
        EXPECT_TRUE(logged("CellText(\"L-Coordinate = 12 mm\")"));
        // The file's path is printed on the page of its label.
        const auto pageOf = [&](const QString& text) {
            const std::vector<reportprinter::Page> composed = doc->pages();
            for (size_t i = 0; i < composed.size(); ++i)
                for (const reportprinter::Placed& item : composed[i].items)
                    if (item.kind == reportprinter::Placed::Text && item.text.trimmed().endsWith(text))
                        return int(i);
            return -1;
        };
        EXPECT_EQ(pageOf(QStringLiteral("\\RP000001.t06")), 0) << "the file's name";
        EXPECT_EQ(pageOf(text(254).trimmed()), 0) << "its label";
        const qsizetype pointsStart = log().indexOf("NewPage");
        if (c.points == 0) {
            EXPECT_EQ(pointsStart, -1);
            continue;
        }
        const QStringList rest = log().mid(pointsStart);
        EXPECT_EQ(rest.filter("AddTable(").value(0), c.firstTable);
        EXPECT_EQ(rest.filter("SelectCell(").join(u'|'), c.cells.join(u'|'));
        EXPECT_EQ(rest.count("CellText(" + q(text(293) + QString::number(c.points)) + ")"), 1);
        if (c.points == 7) {
            EXPECT_EQ(rest.filter("AddTable(").value(1), "AddTable(78, 78; 70, 70; 2)");
            EXPECT_EQ(rest.count("NewPage"), 2);
        }
    }
}

TEST_F(ReportPagesTest, ViewPageSizesByView)
{
    struct Case {
        const char* what;
        int32_t view, w, h;
        QImage scale;
        QString table;
        QString caption;
        QStringList pictures;
    };
    const Case cases[] = {
        {"scanning pattern wider than its limit", 0, 400, 100, QImage(20, 100, QImage::Format_RGB32),
         "AddTable(42; 170; 2)", text(299) + "160 %)", {"CellPicture(400x100 px, 170, 42, 2)"}},
        {"top view, a tall strip", 1, 300, 200, QImage(1, 5, QImage::Format_RGB32), "AddTable(100; 60, 25; 2)",
         text(301) + "76 %)", {"CellPicture(1x5 px, 20, 100, 2)", "CellPicture(300x200 px, 60, 40, 2)"}},
        {"end view", 3, 200, 200, QImage(20, 100, QImage::Format_RGB32), "AddTable(100; 100, 25; 2)",
         text(302) + "190 %)", {"CellPicture(20x100 px, 20, 100, 2)", "CellPicture(200x200 px, 100, 100, 2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.imaging.w = c.w;
        window.imaging.h = c.h;
        window.scale = com::makePicture(c.scale);
        window.readouts["Label6"] = QStringLiteral("Filtration Level: >6 dB");
        doc->ClearLog();
        pages().PrintViewPage(c.view, false);
        EXPECT_EQ(log().mid(0, 3), QStringList({"NewDocument", "SetPage(0, 25, 20, 20, 20)", "PageNumbers(\"\")"}));
        EXPECT_TRUE(logged(c.table));
        EXPECT_TRUE(logged("PrintText(" + q(c.caption) + ")"));
        EXPECT_EQ(log().filter("CellPicture(").join(u'|'), c.pictures.join(u'|'));
        EXPECT_EQ(logged("PrintText(\"Filtration Level: >6 dB\")"), c.view != 0);
        EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");
        EXPECT_EQ(forms::Screen.MousePointer(), 0);
    }
    // The flag prints text 303 in place of the filtration level.
    doc->ClearLog();
    pages().PrintViewPage(2, true);
    EXPECT_TRUE(logged("PrintText(" + q(text(303)) + ")"));
    EXPECT_GT(window.refreshes, 0);
    EXPECT_EQ(window.form.ScaleMode(), 3); // pixels, and it stays so
}

TEST_F(ReportPagesTest, AViewPageWithoutAViewToHoldStillTellsWhatWasAskedFor)
{
    // No printer and a strip the page does not start with print nothing; a view the page cannot hold prints the
    // page without it: the title, the note (not under the first view), text 298 and the file's path.
    struct Case {
        const char* what;
        std::function<void(test::FakeReportWindow&)> set;
        int32_t view;
        bool printed, note;
    };
    const Case cases[] = {
        {"no printer", [](auto& w) { w.printers = false; }, 1, false, false},
        {"colour strip without width", [](auto& w) { w.scale = com::makePicture(QImage()); }, 1, false, false},
        {"unknown view", [](auto&) {}, 4, true, true},
        {"negative view", [](auto&) {}, -1, true, true},
        {"end view not offered", [](auto& w) { w.endView = false; }, 3, true, true},
        {"view without width", [](auto& w) { w.imaging.w = 0; }, 1, true, true},
        {"view without height", [](auto& w) { w.imaging.h = 0; }, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakeReportWindow w;
        c.set(w);
        doc->ClearLog();
        ReportPages(*doc, *reader, w).PrintViewPage(c.view, true);
        const QStringList l = log();
        EXPECT_EQ(forms::Screen.MousePointer(), 0);
        EXPECT_EQ(w.form.controlNamed(QStringLiteral("prnPic")), nullptr);
        if (!c.printed) {
            EXPECT_TRUE(l.isEmpty()) << l.join(u'\n').toStdString();
            continue;
        }
        ASSERT_FALSE(l.isEmpty()) << "the page without the view";
        EXPECT_TRUE(l.contains("PrintText(" + q(text(297)) + ")"));
        EXPECT_EQ(l.contains("PrintText(" + q(text(303)) + ")"), c.note);
        EXPECT_TRUE(l.contains("PrintText(" + q(text(298)) + ")"));
        EXPECT_TRUE(l.contains("PrintText(" + q(reader->FileName()) + ")"));
        EXPECT_TRUE(l.filter(QStringLiteral("AddTable")).isEmpty()) << "no scale line, no table";
        EXPECT_TRUE(l.filter(QStringLiteral("CellPicture")).isEmpty());
        EXPECT_TRUE(l.back().startsWith(u"PrintOut(")) << l.join(u'\n').toStdString();
    }
}

TEST_F(ReportPagesTest, FailuresAreReportedAndTheWindowComesBack)
{
    struct Case {
        const char* what;
        std::function<void(ReportPages&)> print;
        const char* title;
    };
    const Case cases[] = {
        {"whole report", [](ReportPages& p) { p.PrintWhole(); }, "Sorvik 2006"},
        {"graphics only", [](ReportPages& p) { p.PrintGraphics(); }, "Sorvik 2006"},
        {"post-processing page", [](ReportPages& p) { p.PrintIP(); }, "Wendrith"},
        {"view page", [](ReportPages& p) { p.PrintViewPage(0, false); }, "Wendrith"},
    };
    window.printer = QStringLiteral("Nowhere");
    window.form.Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = harness.boxes().shown().size();
        harness.boxes().answer(forms::vbOK);
        ReportPages p = pages();
        c.print(p);
        ASSERT_EQ(harness.boxes().shown().size(), before + 1);
        const auto& box = harness.boxes().shown().back();
        EXPECT_EQ(box.prompt, text(294));
        EXPECT_EQ(box.title, QString::fromLatin1(c.title));
        EXPECT_EQ(box.flags & 0x70, forms::vbCritical);
        EXPECT_EQ(log().back(), "PrintOut(\"Nowhere\") = False");
        EXPECT_TRUE(window.form.Enabled());
        EXPECT_EQ(forms::Screen.MousePointer(), 0);
    }
}

// ---- a module's report class

class ModuleReport : public ReportPages {
public:
    using ReportPages::captureView;
    using ReportPages::ReportPages;

    void prr() override
    {
        m_report.NewDocument();
        setPage(paperFlag(), m_style.reportMargins);
        titleFont(20);
        m_report.PrintText(QStringLiteral("Nozzle Report"));
        m_report.NewLine();
        m_report.AddTable(vb::Array<float>::of({20}), vb::Array<float>::of({80}), reportprinter::AlignLeft);
        tableFont(9, reportprinter::AlignLeft);
        m_report.SelectCell(1, 1);
        cellLines({QStringLiteral("one"), QStringLiteral("two")});
        ClosingBlock();
        m_report.NewPage();
    }
    void PrintProcessingPage() override
    {
        m_report.NewDocument();
        viewBesideScale(captureView());
        dataTable(9);
        siteLines();
        fileLine();
        printOut(QStringLiteral("Nozzle"));
    }
};

TEST_F(ReportPagesTest, AModulesReportClassPrintsItsOwnPagesWithTheSharedRoutines)
{
    ModuleReport(*doc, *reader, window).PrintWhole();
    const qsizetype own = log().indexOf("PrintText(\"Nozzle Report\")");
    const qsizetype second = log().indexOf("PrintText(" + q(text(255)) + ")");
    ASSERT_GE(own, 0);
    EXPECT_GT(second, own) << "the template's second page follows the module's first";
    EXPECT_FALSE(logged("PrintText(" + q(text(243)) + ")"));
    EXPECT_GE(log().lastIndexOf("Font.Size = 20", own), 0) << "the module's title size";
    EXPECT_TRUE(logged("CellText(\"one\")"));
    EXPECT_EQ(log()[log().indexOf("CellText(\"one\")") + 1], "CellNewLine");
    EXPECT_TRUE(logged("PrintText(" + q(text(106) + "Site 4") + ")"));
    EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");
    EXPECT_TRUE(window.form.Enabled());

    doc->ClearLog();
    ModuleReport(*doc, *reader, window).PrintIP();
    EXPECT_EQ(log().front(), "NewDocument");
    EXPECT_TRUE(logged("CellPicture(400x100 px, 150, 140, 2)"));
    EXPECT_TRUE(logged("TableFont.Size = 9"));
    EXPECT_TRUE(logged("CellText(" + q(text(249) + "12.35 mm") + ")"));
    EXPECT_FALSE(logged("PrintText(\"Sorvik 2006 Inspection Report - Postprocessing Page\")"));
    EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");
}

TEST_F(ReportPagesTest, TheReportStyleOfAModule)
{
    reader->param(u"Base")->setValue(55.0f);
    reader->MultiEcho()->setValue(int16_t(1));
    const QString radiusCell = "CellText(" + q(text(571).chopped(5) + " = 200mm") + ")";
    const QString radiusLine = "PrintText(" + q(text(571).chopped(5) + " = 200mm") + ")";
    using Page = std::function<void(ReportPages&)>;
    const Page first = [](ReportPages& p) { p.prr(); };
    const Page graphics = [](ReportPages& p) { p.PrintResults(false); };
    const Page processing = [](ReportPages& p) { p.PrintProcessingPage(); };
    struct Case {
        const char* what;
        std::function<void(ReportStyle&)> change;
        Page page;
        QStringList present, absent;
    };
    const Case cases[] = {
        {"the template's", [](ReportStyle&) {}, first, {"Font.Size = 24", radiusLine, "SetPage(0, 25, 15, 15, 15)"}, {}},
        {"first page title size", [](ReportStyle& s) { s.reportTitleSize = 20; }, first, {"Font.Size = 20"},
         {"Font.Size = 24"}},
        {"graphics title size", [](ReportStyle& s) { s.graphicsTitleSize = 24; }, graphics, {"Font.Size = 24"},
         {"Font.Size = 18"}},
        {"report margins", [](ReportStyle& s) { s.reportMargins = {20, 10, 12, 14}; }, first,
         {"SetPage(0, 20, 10, 12, 14)"}, {"SetPage(0, 25, 15, 15, 15)"}},
        {"processing margins", [](ReportStyle& s) { s.processingA4 = {20, 5, 6, 7}; }, processing,
         {"SetPage(0, 20, 5, 6, 7)"}, {}},
        {"no page numbers", [](ReportStyle& s) { s.pageNumbersText = 0; }, first, {"PageNumbers(\"\")"},
         {"PageNumbers(" + q(text(242)) + ")"}},
        {"radius line off", [](ReportStyle& s) { s.radiusLine = false; }, first, {}, {radiusLine}},
        {"set-up lines and size",
         [](ReportStyle& s) {
             s.dataLeft = {{249, QStringLiteral("Base"), ReportStyle::DataLine::Rounded}};
             s.dataRight = {{307, QStringLiteral("ProbeAngle"), ReportStyle::DataLine::Degrees}};
             s.graphicsTableSize = 9;
         },
         graphics,
         {"CellText(" + q(text(249) + "55 mm") + ")", "CellText(" + q(text(307) + "60 deg") + ")", "TableFont.Size = 9"},
         {radiusCell, "CellText(" + q(text(249) + "12.35 mm") + ")"}},
        {"multi-echo order", [](ReportStyle& s) { s.multiEchoValueFirst = true; }, graphics,
         {"PrintText(" + q(text(126) + " = " + text(128)) + ")"}, {"PrintText(" + q(text(128) + " = " + text(126)) + ")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportStyle style;
        c.change(style);
        doc->ClearLog();
        ReportPages p(*doc, *reader, window, thisModule(), style);
        c.page(p);
        for (const QString& line : c.present)
            EXPECT_TRUE(logged(line)) << line.toStdString();
        for (const QString& line : c.absent)
            EXPECT_FALSE(logged(line)) << line.toStdString();
    }

    // The titles of the boxes of a failed print.
    ReportStyle titled;
    titled.graphicsPrintOutTitle = QStringLiteral("Nozzle");
    titled.processingPrintOutTitle = QStringLiteral("Nozzle PP");
    window.printer = QStringLiteral("Nowhere");
    harness.boxes().answer(forms::vbOK);
    harness.boxes().answer(forms::vbOK);
    ReportPages failing(*doc, *reader, window, thisModule(), titled);
    failing.PrintGraphics();
    failing.PrintIP();
    ASSERT_GE(harness.boxes().shown().size(), 2u);
    const auto& shown = harness.boxes().shown();
    EXPECT_EQ(shown[shown.size() - 2].title, QStringLiteral("Nozzle"));
    EXPECT_EQ(shown.back().title, QStringLiteral("Nozzle PP"));
}

TEST_F(ReportPagesTest, TheViewCapturedByCopyFromTheControlsDeviceContext)
{
    window.form.Load();
    auto* source = window.form.add<forms::PictureBox>(QStringLiteral("Source"));
    source->setBorderStyle(0);
    source->setAutoRedraw(true);
    source->Move(0, 0, window.form.pixelsToScaleX(400), window.form.pixelsToScaleY(100));
    forms::drawOnDC(source->hDC(), [](QPainter& p, const QSize& size) { p.fillRect(QRect({0, 0}, size), Qt::green); });
    ReportStyle byCopy;
    byCopy.captureByCopy = true;

    struct Case {
        const char* what;
        int32_t dc;
        bool copied;
    };
    for (const Case& c : {Case{"the control's device context", source->hDC(), true}, Case{"an unknown one", 987654, false}}) {
        SCOPED_TRACE(c.what);
        window.imaging.sourceDC = c.dc;
        window.imaging.printViews = 0;
        window.imaging.drawnInto = false;
        const com::Ref<com::IPicture> view = ModuleReport(*doc, *reader, window, thisModule(), byCopy).captureView();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->image().size(), QSize(400, 100));
        EXPECT_EQ(view->image().pixelColor(200, 50) == QColor(Qt::green), c.copied);
        EXPECT_EQ(window.imaging.printViews, 1) << "asked once, never drawing into the capture picture";
        EXPECT_FALSE(window.imaging.drawnInto);
        EXPECT_EQ(window.form.ScaleMode(), forms::vbPixels);
    }
}

TEST_F(ReportPagesTest, TheSettingsBlockFromAReportClassOfItsOwn)
{
    pages().PrintInstrumentPage(*reader);
    const QStringList members = log();
    ASSERT_TRUE(members.contains("PrintText(\"Korin3-5: Setup Data\")"));
    const auto fresh = com::make<reportprinter::Document>();
    PrintInstrumentPage(*fresh, *reader, thisModule());
    EXPECT_EQ(fresh->log().join(u'\n').toStdString(), members.join(u'\n').toStdString());
}

} // namespace
} // namespace tmpl

#include "moc_reportfakes.cpp"
