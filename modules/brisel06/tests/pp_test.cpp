// The plate-crossing post-processing side on files written by the module's
// own Inspector: the Reader refuses other modules' and damaged files without
// a window or a box; the window (status bar, no real-shape view, the DAC
// notice, the custom colour menus) and the set-up page without the pipe,
// with the root picture and Escape.
#include "inspector.h"
#include "ppfixture.h"
#include "ppform_brisel.h"
#include "ppsetup_brisel.h"

#include <moduleclass.h>
#include <palettes.h>

#include <QDir>
#include <QRegularExpression>

#include <outside/reportprinter/classes.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <print/printers.h>

#include <forms/commoncontrols.h>
#include <forms/controlarray.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/picturebox.h>
#include <outside/ruddick/scan.h>
#include <ports/bus.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>
#include <testsupport/pdf.h>
#include <testsupport/vbbytes.h>

namespace brisel06 {
namespace {

using tmpl::Inspector;
using tmpl::test::FileSpec;

// openWritten writes to this one name each time, so a new file replaces the last. The status bar
// is expected to show the last part without the folder.
const QString kPpFile = QStringLiteral("C:\\Sorvik 2006 Results\\Brisel\\BR000001.t06");

// Makes real files with the module's Inspector, reads them back with a Reader and then works on
// the window that the Reader opens. Tests that need a damaged or older layout compose the bytes
// from a FileSpec instead. What a test changes in the module or the output folder is put back by
// the destructor.
class PlateCrossingPP : public tmpl::test::PPFixture {
protected:
    PlateCrossingPP()
    {
        // Registered for the life of the fixture, so that the window can create the report object
        // whose operation log lastDocument reads.
        registrations.emplace_back(reportprinter::kClasses[0]);
        // Gives the module its plate-crossing window and set-up page; it has to come before a file
        // is opened, as the tests look for those types.
        UsePlateCrossingPostProcessing(tmpl::thisModule());
        // The module object outlives the test, so its wizard hook is taken out here, kept, and put
        // back in the destructor.
        wizard = std::exchange(tmpl::thisModule().showWizard, nullptr);
        // Removed before and after a test, so that documents printed by another test are not
        // mistaken for this one's.
        QDir(print::outputFolder()).removeRecursively();
    }
    ~PlateCrossingPP() override
    {
        tmpl::thisModule().showWizard = wizard;
        QDir(print::outputFolder()).removeRecursively();
    }
    // The operations of the last document started.
    QStringList lastDocument()
    {
        // Before anything is printed there may be no report object; the log is then empty and so
        // is the result.
        const auto r = w().m_report.as<reportprinter::_ReportPrinter>();
        const QStringList all = r ? r->OperationLog().split(u'\n') : QStringList();
        // The log has one operation per line and goes on across documents. Cutting at the last
        // "NewDocument" puts that word at index 0, the page set-up at 1 and the page numbers at 2,
        // which the tests rely on.
        const qsizetype start = all.lastIndexOf(QStringLiteral("NewDocument"));
        return start < 0 ? QStringList() : all.mid(start);
    }

    // A file written by the module's Inspector with the settings that set
    // gives it, opened through a new Reader.
    // forgetScales: the stored colour scales go before the file is read.
    bool openWritten(const std::function<void(Inspector&)>& set = {}, bool forgetScales = false)
    {
        {
            // The inner block ends the Inspector's use before the Reader is made, so the Reader
            // depends on the file and not on a live Inspector.
            auto inspector = com::make<Inspector>();
            // Start comes before the callback, so that the test's settings are made on a started
            // Inspector and go into the file.
            inspector->Start();
            if (set)
                set(*inspector);
            const QByteArray scan = tmpl::test::recordedScan();
            auto image = testsupport::vbBytes(scan);
            auto defect = vb::Array<uint8_t>::of({4, 5});
            // Runs from index 0 to 50; element 40 carries the curve mode into the file, so
            // curveMode must be set before openWritten is called.
            vb::Array<float> pr(0, 50);
            pr(40) = curveMode;
            inspector->SaveDataFile(kPpFile, image, image.count(), defect, defect.count(), pr);
        }
        // Done between writing and reading: the file was saved while the scale still existed, and
        // afterwards its palette is known from the file alone.
        if (forgetScales)
            reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan");
        // Kept in the fixture, not in a local, because the tests use the window and the Reader's
        // fields after this returns.
        reader = com::make<tmpl::Reader>();
        reader->setExNotifier(com::objectHandle(&notifier));
        QString name = kPpFile;
        return bool(reader->LoadFromFile(name));
    }
    static void set(Inspector& in, QStringView name, const vb::Variant& v) { in.param(name)->setValue(v); }
    // Opens the page through the window's menu and finds it by type, so it succeeds with the
    // module's own page and not with the template's. A file must be open first. The window stays
    // disabled until the page is unloaded.
    PPSetup& setupPage()
    {
        w().mnuSorvikData_Click();
        PPSetup* page = loadedForm<PPSetup>();
        EXPECT_NE(page, nullptr);
        return *page;
    }

    // Puts scripted ports in place for the whole test, so that starting an Inspector needs no
    // device.
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    std::function<void(Inspector&)> wizard;
    float curveMode = 0; // the stored DAC/TCG/DGS mode of the next file written
};

TEST_F(PlateCrossingPP, OtherAndDamagedFilesAreRefusedWithoutAWindowOrABox)
{
    struct Case {
        const char* what;
        FileSpec spec;
    };
    FileSpec other = spec(); // the template's module: second version word 2
    FileSpec signature = spec();
    // 4 is the application number with which composed files of this module are accepted, so the
    // wrong signature is the one thing left to refuse.
    signature.appId = 4;
    signature.signature = "SRVK2004";
    const Case cases[] = {{"the template's file", other}, {"a wrong signature", signature}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(open(c.spec));
        // A refusal must come before the window is created, not after it has been shown and
        // closed.
        EXPECT_EQ(tmpl::PostProcessingWindow(tmpl::thisModule()), nullptr);
    }
    // Block lengths below 0 or beyond the end of the file; a head whose length is not the file's.
    for (int32_t length : {-5, 1 << 20, 0}) {
        SCOPED_TRACE(length);
        FileSpec s = spec();
        s.appId = 4;
        // Plate files have no pipe radius record; with it the layout itself would be wrong and the
        // length would not be what is tested.
        s.pipeRadius = false;
        QByteArray bytes = tmpl::test::compose(s);
        // The word in the four bytes before "IMAGE-BLOCK" is the block's length; it is overwritten
        // with -5 or 1048576. The 0 is no length but a mark for the third case, where one byte
        // added at the end makes the file longer than its head says.
        if (length != 0)
            bytes = tmpl::test::Patched(bytes, bytes.indexOf("IMAGE-BLOCK") - 4, tmpl::test::Word32(length));
        else
            bytes.append('x');
        ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(tmpl::test::kPPFile), bytes));
        auto r = com::make<tmpl::Reader>();
        QString name = tmpl::test::kPPFile;
        EXPECT_FALSE(bool(r->LoadFromFile(name)));
        EXPECT_EQ(tmpl::PostProcessingWindow(tmpl::thisModule()), nullptr);
    }
    // A file of the module's cut short inside its image block.
    ASSERT_TRUE(openWritten());
    // The good file's window is closed first; otherwise the check below would find it loaded and
    // say nothing about the damaged file.
    w().Unload();
    const QByteArray whole = testsupport::readHostFile(sys::hostPath(kPpFile));
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kPpFile), whole.left(whole.size() - 300)));
    auto again = com::make<tmpl::Reader>();
    QString name = kPpFile;
    EXPECT_FALSE(bool(again->LoadFromFile(name)));
    // The window was already created by the good file, so the check is that it is not loaded
    // again, not that it does not exist.
    EXPECT_FALSE(w().isLoaded());
    // Covers the whole test: none of the refusals above may have shown a box.
    EXPECT_TRUE(harness.boxes().shown().empty());
}

// Files of the module's layout from each version: what the Reader makes of them.
TEST_F(PlateCrossingPP, TheReaderOnEachLayoutVersionAndUnit)
{
    struct Case {
        int16_t version;
        QByteArray unit;
        float haz;
        float airBrnUS; // as read
        const char* unitRead;
        float factor;
        int hazType;
        float hazRead;
    };
    // Version 1 falls back to 0.033, since its file has no such value. Version 2 turns a zone of
    // 2.5 into 2 by its integer, while version 3 keeps 2.5. A unit in capitals or an empty one
    // reads as "mm" with factor 1, and "in" gives 25.4.
    const Case cases[] = {
        {1, "mm", 2, 0.033f, "mm", 1, vb::vbInteger, 2},   // no AirBrnUS in the file
        {2, "MM", 2.5f, 0.045f, "mm", 1, vb::vbInteger, 2}, // the zone as a 16-bit integer
        {3, "", 2.5f, 0.045f, "mm", 1, vb::vbSingle, 2.5f},
        {3, "in", 0, 0.045f, "in", 25.4f, vb::vbSingle, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " " + c.unit.toStdString());
        FileSpec s = spec();
        s.appId = 4;
        s.pipeRadius = false;
        s.version = c.version;
        s.measUnit = c.unit;
        s.heatAffectedZone = c.haz;
        // A text of length zero: the Reader must take it as empty and still find the record after
        // it.
        s.jobNo = QByteArray();
        ASSERT_TRUE(open(s));
        EXPECT_FLOAT_EQ(vb::CSng(reader->AirBrnUS()->Value()), c.airBrnUS);
        // The unit has two characters or none in these cases, so a correct date shows that the
        // Reader moved on by the unit's real length.
        EXPECT_EQ(reader->Date()->text(), QStringLiteral("1-Jan-2026")) << "right after the unit";
        EXPECT_EQ(reader->JobNo()->text(), QString());
        EXPECT_EQ(reader->InchFactorString(), QString::fromLatin1(c.unitRead));
        EXPECT_FLOAT_EQ(reader->InchFactor(), c.factor);
        const vb::Variant haz = reader->HeatAffectedZone()->Value();
        // The type tells how the zone was read; in version 1 the value 2 would look the same as an
        // integer or a single.
        EXPECT_EQ(haz.varType(), c.hazType);
        EXPECT_FLOAT_EQ(vb::CSng(haz), c.hazRead);
        // The versions differ in length before this point, by a missing value or a shorter zone. A
        // wrong size there would shift what follows and give a wrong width and skip number.
        EXPECT_FLOAT_EQ(reader->WeldWidth()->single(), 18) << "the records after the probe's lengths in place";
        EXPECT_EQ(reader->SkipNo()->integer(), 3);
        w().Unload();
    }
}

TEST_F(PlateCrossingPP, TheWindowTheDacNoticeAndTheScan)
{
    // Queued before the file is opened, because the notice comes up while it loads.
    harness.boxes().answer(forms::vbOK);
    ASSERT_TRUE(openWritten([](Inspector& in) { set(in, u"HasActiveDac", int16_t(1)); }));
    EXPECT_NE(qobject_cast<PPForm*>(&w()), nullptr);
    // Must hold before the box is read by index below.
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].title, QStringLiteral("Attention"));
    EXPECT_TRUE(harness.boxes().shown()[0].prompt.startsWith(
        QStringLiteral("The flaw images are normalized with respect to the DAC.\r0 dB")));
    auto* bar = qobject_cast<forms::StatusBar*>(w().controlNamed(QStringLiteral("StatusBar")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->SimpleText(), QStringLiteral("BR000001.t06"));
    EXPECT_FALSE(w().mnuRealShape->Visible());
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_EQ(w().Frame2->Caption(), lang(205));
    EXPECT_EQ(vb::CInt(com::invoke(w().imaging(), u"WorkMode", com::CallKind::Get)), 1);
    // The same recorded scan is decoded separately, and the number of ticks in the control must
    // match it.
    EXPECT_EQ(fen().scan().ticks.size(), ruddick::readImageBlock(tmpl::test::recordedScan())->ticks.size())
        << "the file's scan handed to the control";
    EXPECT_FALSE(w().mnuColCustom->Visible()) << "no custom scale, a known palette";
}

TEST_F(PlateCrossingPP, TheCustomColourMenus)
{
    // The entries run from 1000 to 1012, a palette that no stored scale has once "Gone" is deleted
    // and until "Gamma" is stored with it.
    tmpl::Palette imported{};
    for (int i = 0; i < 13; ++i)
        imported[size_t(i)] = 1000 + i;
    // The file's palette from a scale that is gone when the file is read.
    storeScale(QStringLiteral("Gone"), imported);
    // The second argument removes the stored scales after writing, so the palette matches none and
    // the window offers to save it.
    ASSERT_TRUE(openWritten([](Inspector& in) { set(in, u"Coloring", QStringLiteral("Gone")); }, true));
    EXPECT_TRUE(w().mnuColCustom->Visible());
    EXPECT_TRUE(w().mnuCustomSep->Visible()) << "imported, no scale stored";
    EXPECT_TRUE(w().mnuFileDefined->Visible());
    EXPECT_TRUE(w().mnuFDSave->Visible());
    w().Unload();

    // The scales were wiped above, so these three are the whole list and the menu count must be
    // exactly 3. Gamma has the same numbers as the lost scale, which makes the file's palette a
    // known one.
    storeScale(QStringLiteral("Alpha"), tmpl::ThermalPalette());
    storeScale(QStringLiteral("Beta"), tmpl::GrayscalePalette());
    storeScale(QStringLiteral("Gamma"), imported);
    ASSERT_TRUE(openWritten([](Inspector& in) { set(in, u"Coloring", QStringLiteral("Gamma")); }));
    ASSERT_EQ(w().mnuSubCustom->Count(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << (*w().mnuSubCustom)(i)->Caption();
    EXPECT_EQ(names, (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_FALSE(w().mnuFileDefined->Visible()) << "the palette is a stored scale now";
}

TEST_F(PlateCrossingPP, TheSetupPage)
{
    struct Case {
        const char* unit;
        int16_t skip;
        float scanIndex;
        int16_t noise, swivel;
        float haz;
        const char *skipShown, *siShown, *threshold;
    };
    // Skips are shown halved: 3 as 1.5 and 2 as 1. Both scan indexes lie midway between two shown
    // values and come out at the even digit: 2.5 as 2 mm and 0.125 as 0.12 in.
    const Case cases[] = {
        {"mm", 3, 2.5f, 0, 0, 2.5f, "1.5", "2 mm", ""},
        {"in", 2, 0.125f, 30, 1, 0, "1", "0.12 in", "± 12 deg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // The unit goes into the registry before the file is written, because the Inspector that
        // writes it takes the unit from there.
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QString::fromLatin1(c.unit));
        ASSERT_TRUE(openWritten([&](Inspector& in) {
            set(in, u"SkipNo", c.skip);
            set(in, u"ScanIndex", c.scanIndex);
            set(in, u"NoiseLevel", c.noise);
            set(in, u"SviwCheck", c.swivel);
            set(in, u"SviwThreshold", int16_t(12));
            set(in, u"HeatAffectedZone", c.haz);
            set(in, u"Root", int16_t(1));
        }));
        PPSetup& page = setupPage();
        EXPECT_EQ(tmpl::PPForm::boxText(page.EditBox2), QString::fromLatin1(c.skipShown));
        EXPECT_EQ(tmpl::PPForm::boxText(page.EditBox1), QString::fromUtf8(c.siShown));
        EXPECT_EQ(tmpl::PPForm::boxText(page.EditBox6), c.noise == 0 ? lang(125) : QStringLiteral("30 %"));
        EXPECT_EQ(tmpl::PPForm::boxText(page.EditBox7), lang(c.swivel == 0 ? 125 : 126));
        // The threshold of 12 is stored in both cases but shown when the swivel check is on;
        // otherwise the box is empty. The plus-minus sign is why the text is read as UTF-8.
        EXPECT_EQ(tmpl::PPForm::boxText(page.EditBox8), QString::fromUtf8(c.threshold));
        const int above = c.haz != 0 ? forms::vbChecked : forms::vbUnchecked;
        EXPECT_EQ(page.chkAbove->Value(), above);
        // The box reports what the file holds, so a click must leave it as it was, ticked or not.
        forms::test::click(*page.chkAbove);
        EXPECT_EQ(page.chkAbove->Value(), above) << "a click changes nothing";
        EXPECT_FALSE(page.Picture1->Picture().isNull()) << "the root option's picture";
        EXPECT_EQ(page.controlNamed(QStringLiteral("EditBox9")), nullptr) << "no pipe radius";
        EXPECT_EQ(page.controlNamed(QStringLiteral("Label2")), nullptr);
        EXPECT_EQ((*page.Label1)(0)->Caption(), lang(129));
        EXPECT_EQ((*page.Label1)(9)->Caption(), lang(132));
        ASSERT_NE(page.Command2, nullptr);
        // The member is called Command2 while the control's own name is Command1. As the Cancel
        // button it answers Escape, so clicking it stands for that key.
        EXPECT_EQ(page.Command2->Name(), QStringLiteral("Command1"));
        EXPECT_TRUE(page.Command2->Cancel());
        // The page holds the window as a modal one would: disabled while it is open, enabled again
        // once it is unloaded.
        EXPECT_FALSE(w().Enabled());
        page.Command2->click(); // Escape
        EXPECT_FALSE(page.isLoaded());
        EXPECT_TRUE(w().Enabled());
        w().Unload();
    }
}

// The three documents on a plate file: their page set-up on either paper, no
// pipe-radius line on the first page or in the data table, the data table's
// lines in the file's unit.
TEST_F(PlateCrossingPP, TheReportsOnEitherPaperWithoutPipeLines)
{
    ASSERT_TRUE(openWritten([](Inspector& in) { set(in, u"SkipNo", int16_t(3)); }));
    struct Case {
        bool letter;
        const char *whole, *graphics, *processing;
    };
    // The first number is the paper, 0 for A4 and 1 for Letter. The whole report keeps its other
    // numbers on both papers; the graphics and processing documents change some of theirs.
    const Case cases[] = {
        {false, "SetPage(0, 25, 15, 15, 15)", "SetPage(0, 25, 20, 20, 20)", "SetPage(0, 25, 5, 15, 15)"},
        {true, "SetPage(1, 25, 15, 15, 15)", "SetPage(1, 25, 15, 10, 20)", "SetPage(1, 25, 5, 10, 15)"},
    };
    // A4 has to come first: the Letter command is not undone within the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter ? "Letter" : "A4");
        if (c.letter)
            w().mnuLetter_Click();
        const QStringList text = testsupport::printedText([&] { w().mnuPrintWhole_Click(); });
        EXPECT_FALSE(text.isEmpty());
        EXPECT_EQ(testsupport::reportTextFaults(text), QStringList()) << text.join(u'\f').toStdString();
        // Read straight after each print command, since the next document would take this one's
        // place.
        const QStringList whole = lastDocument();
        ASSERT_GE(whole.size(), 3);
        EXPECT_EQ(whole[1], QString::fromLatin1(c.whole));
        EXPECT_EQ(whole[2], QStringLiteral("PageNumbers(\"%1\")").arg(lang(242)));
        // The first page writes the thickness without a space, "20mm", unlike the data table's "20
        // mm".
        const qsizetype thick = whole.indexOf(QStringLiteral("PrintText(\"%1%2\")").arg(lang(251), u"20mm"));
        ASSERT_GT(thick, 0) << whole.join(u'\n').toStdString();
        // A radius line would put a text operation between the two line ends.
        EXPECT_EQ(whole.mid(thick + 1, 2), (QStringList{"NewLine", "NewLine"})) << "no radius line after the thickness";

        w().mnuPrintGraphics_Click();
        const QStringList graphics = lastDocument();
        ASSERT_GE(graphics.size(), 3);
        EXPECT_EQ(graphics[1], QString::fromLatin1(c.graphics));
        EXPECT_EQ(graphics[2], QStringLiteral("PageNumbers(\"\")"));
        // The data table is the last one with this column layout. From there the cell texts are
        // taken in order: width, length-type values, skips and angle stand at fixed places, so a
        // pipe line among the first six would shift the rest.
        const QStringList cells = graphics.mid(graphics.lastIndexOf(QStringLiteral("AddTable(15; 80, 80; 0)")))
                                      .filter(QStringLiteral("CellText("));
        ASSERT_GE(cells.size(), 6);
        EXPECT_EQ(cells.mid(0, 6),
                  (QStringList{QStringLiteral("CellText(\"%1%2\")").arg(lang(249), u"20 mm"),
                               QStringLiteral("CellText(\"%1%2\")").arg(lang(250), u"20 mm"),
                               QStringLiteral("CellText(\"%1%2\")").arg(lang(260), u"1.5"),
                               QStringLiteral("CellText(\"%1%2\")").arg(lang(251), u"20 mm"),
                               QStringLiteral("CellText(\"%1%2\")").arg(lang(257), u"3 mm"),
                               QStringLiteral("CellText(\"%1%2\")").arg(lang(307), u"45 deg")}));
        // The last operation records the result, so this shows that the document reached the
        // printer.
        EXPECT_EQ(graphics.back(), QStringLiteral("PrintOut(\"PDF\") = True"));

        w().mnuPrintIP_Click();
        const QStringList processing = lastDocument();
        ASSERT_GE(processing.size(), 3);
        EXPECT_EQ(processing[1], QString::fromLatin1(c.processing));
        EXPECT_EQ(processing[2], QStringLiteral("PageNumbers(\"\")"));
        // The closing part is left open in the pattern, so the thickness is found with whatever
        // value it has; it must appear once.
        EXPECT_TRUE(processing.filter(QStringLiteral("CellText(\"%1").arg(lang(251))).size() == 1);
    }
    EXPECT_TRUE(w().Enabled());
}

// The graphics and post-processing documents by the stored curve mode, the
// multi-echo flag and the recovery points; a printer that refuses them.
TEST_F(PlateCrossingPP, NotesMultiEchoPointPagesAndARefusingPrinter)
{
    struct Case {
        float mode;
        int16_t multi;
        int points;
        std::vector<int> notes;
        QStringList pointTables;
    };
    // Modes 1, 2 and 4 bring their own notes, 0 and 3 none. Six points fill one table of three
    // columns by two rows; the seventh needs a second table. A single point gets a table of one
    // cell.
    const Case cases[] = {
        {0, 0, 0, {}, {}},
        {1, 1, 1, {309, 310}, {"AddTable(78; 70; 2)"}},
        {3, 0, 6, {}, {"AddTable(78, 78, 78; 70, 70; 2)"}},
        {4, 0, 7, {311, 312}, {"AddTable(78, 78, 78; 70, 70; 2)", "AddTable(78, 78; 70, 70; 2)"}},
        {2, 0, 0, {308}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // Set before the file is written, since the mode travels inside it.
        curveMode = c.mode;
        ASSERT_TRUE(openWritten([&](Inspector& in) { set(in, u"MultiEcho", c.multi); }));
        for (int i = 0; i < c.points; ++i)
            fen().AddPoint(true);
        w().mnuPrintGraphics_Click();
        const QStringList graphics = lastDocument();
        // The five possible notes are looked up in ascending order, so the comparison also fails
        // on a note that should not be there.
        QStringList notes;
        for (int id : {308, 309, 310, 311, 312})
            if (graphics.contains(QStringLiteral("PrintText(\"%1\")").arg(lang(id))))
                notes << QString::number(id);
        QStringList expected;
        for (int id : c.notes)
            expected << QString::number(id);
        EXPECT_EQ(notes, expected);
        EXPECT_EQ(graphics.contains(QStringLiteral("PrintText(\"%1 = %2\")").arg(lang(128), lang(126))), c.multi == 1);

        w().mnuPrintIP_Click();
        const QStringList processing = lastDocument();
        EXPECT_EQ(processing.filter(QStringLiteral("AddTable(78")), c.pointTables);
        // One new page for each table of points, so the points do not share the first page with
        // the data.
        EXPECT_EQ(processing.count(QStringLiteral("NewPage")), qsizetype(c.pointTables.size()));
        if (c.points == 7) {
            const qsizetype second = processing.lastIndexOf(QStringLiteral("AddTable(78, 78; 70, 70; 2)"));
            // The cell position starts again at 1, 1 in the second table while the point's number
            // goes on to 7.
            EXPECT_EQ(processing.mid(second).filter(QStringLiteral("SelectCell(")).value(0),
                      QStringLiteral("SelectCell(1, 1)"));
            EXPECT_TRUE(processing.mid(second).contains(QStringLiteral("CellText(\"") + lang(293) + QStringLiteral("7\")")));
        }
        w().Unload();
    }

    // A printer that refuses the documents: one box each, titled by the page.
    curveMode = 0;
    ASSERT_TRUE(openWritten());
    // Chosen after the file is open, so that the refusal meets the printing and not the loading.
    // Two answers are queued, one for each document.
    currentPrinter = QStringLiteral("Laser");
    harness.boxes().answer(forms::vbOK);
    harness.boxes().answer(forms::vbOK);
    w().mnuPrintGraphics_Click();
    w().mnuPrintIP_Click();
    ASSERT_EQ(harness.boxes().shown().size(), 2u);
    EXPECT_EQ(harness.boxes().shown()[0].title, QStringLiteral("Sorvik 2006"));
    EXPECT_EQ(harness.boxes().shown()[1].title, QStringLiteral("Wendrith"));
    EXPECT_EQ(harness.boxes().shown()[1].prompt, lang(294));
    // Printing that fails must still give the window back to the operator.
    EXPECT_TRUE(w().Enabled());
}

TEST_F(PlateCrossingPP, AnInchFileReportsInInches)
{
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QStringLiteral("in"));
    ASSERT_TRUE(openWritten([](Inspector& in) { set(in, u"SkipNo", int16_t(2)); }));
    w().mnuPrintGraphics_Click();
    const QStringList graphics = lastDocument();
    const QStringList cells = graphics.mid(graphics.lastIndexOf(QStringLiteral("AddTable(15; 80, 80; 0)")))
                                  .filter(QStringLiteral("CellText("));
    ASSERT_GE(cells.size(), 6);
    // These four cells are lengths; cell 2 is the number of skips and has no unit, cell 5 is the
    // angle in degrees.
    for (int i : {0, 1, 3, 4})
        EXPECT_TRUE(cells[i].endsWith(QStringLiteral(" in\")"))) << cells[i].toStdString();
    EXPECT_EQ(cells[2], QStringLiteral("CellText(\"%1%2\")").arg(lang(260), u"1"));
    EXPECT_TRUE(cells[5].endsWith(QStringLiteral(" deg\")")));
}

// The view commands are the template's; on the module's window, a file in inches.
TEST_F(PlateCrossingPP, ImageProcessingProfilingAndZoomOnAnInchFile)
{
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QStringLiteral("in"));
    ASSERT_TRUE(openWritten());
    for (int i = 0; i < 3; ++i)
        fen().AddPoint(true);
    // The text of an empty result box in an inch file: the caption text followed by the unit.
    const QString cleared = lang(291) + QStringLiteral("in");
    w().mnuIP->click();
    EXPECT_TRUE(w().mnuRecoverAScan->Visible());
    EXPECT_TRUE(w().mnuAddPoint->Enabled() && w().mnuClearAll->Enabled() && w().mnuClearLast->Enabled());
    EXPECT_TRUE(w().mnuPrintIP->Visible() && w().mnuPrintIP->Enabled());
    // The three points added before do not fill the boxes; switching to image processing shows
    // them cleared.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(text1(i) == cleared && text2(i) == cleared) << i;

    w().mnuLW_Click();
    // Something other than the cleared text has to stand in the box, or the reset by the zoom
    // could not be seen.
    PPForm::setBoxText(w().Text1[0], QStringLiteral("5 in"));
    // Empties the list of calls, so that what is read next comes from the zoom alone.
    newCalls();
    w().mnuZoomEnd_Click();
    QStringList calls = newCalls();
    // Resizing calls are dropped, as the order of the redraw and the zoom is what counts here.
    calls.removeIf([](const QString& l) { return l.startsWith(u"ViewResized"); });
    EXPECT_EQ(calls, (QStringList{"Redraw", "ZoomView 3"}));
    EXPECT_EQ(text1(0), cleared) << "reset before the view changes";

    // The second click on the same entry leaves image processing. The anchored pattern keeps the
    // two exact calls and ignores longer names that contain them.
    w().mnuIP->click();
    EXPECT_EQ(newCalls().filter(QRegularExpression(QStringLiteral("^(Redraw|ProfilingOff)$"))),
              (QStringList{"Redraw", "ProfilingOff"}));
    // The control's profiling is switched off, yet the menu entry keeps its tick.
    EXPECT_TRUE(w().mnuLW->Checked()) << "the profiling tick stays";
}

} // namespace
} // namespace brisel06
