// The transverse post-processing window on a file the Inspector saved, read
// back by the module's Reader: the menus it offers, the custom-scale entries,
// the DAC notice before the image reaches Ommel, filtration, image
// processing on and off, the read-outs, and the stored scan set-up page.
#include "halvern.h"
#include "module_halvern.h"
#include "ppfixture.h"
#include "ppform_halvern.h"
#include "ppsetup_halvern.h"

#include <module1.h>

#include <forms/commoncontrols.h>
#include <outside/ommel/classes.h>
#include <outside/reportprinter/classes.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <print/printer.h>
#include <print/printers.h>
#include <testsupport/pdf.h>
#include <outside/ommel/ommelctrl.h>
#include <ports/scripted.h>

#include <QAction>
#include <QDir>
#include <QMenu>

namespace halvern06 {
namespace {

using tmpl::test::PPFixture;

// The one file the tests save, reopen and print. Its bare name is expected in the status bar and
// its full path on the printed view page.
const QString kPpFile = QStringLiteral("C:\\Sorvik 2006 Results\\Halvern\\HV000007.t06");

// The Ommel calls logged by the time a message box is answered.
class LogAtBox : public forms::MessageResponder {
public:
    explicit LogAtBox(std::function<QStringList()> log) : log_(std::move(log)) {}
    // Takes the log before OK is returned, so the snapshot holds just the calls made up to the
    // box. A second box would overwrite the snapshot, while the requests add up in shown.
    int messageBox(const forms::MessageBoxRequest& r) override
    {
        shown.push_back(r);
        logAtBox = log_();
        return forms::vbOK;
    }
    // An empty optional means that no text was entered.
    std::optional<QString> inputBox(const forms::MessageBoxRequest&) override { return std::nullopt; }
    std::vector<forms::MessageBoxRequest> shown;
    QStringList logAtBox;

private:
    std::function<QStringList()> log_;
};

// Fixture for the post-processing window. A test sets parameters on the Inspector, openSaved
// writes them to a file and has a new Reader load it, and the checks then read the window, the
// Ommel call log or the report log. Parameters set after openSaved do not reach the window that is
// already open.
class TransversePP : public PPFixture {
protected:
    TransversePP()
    {
        // The two control classes are registered before a window can ask for them.
        registrations.emplace_back(ommel::kClasses[0]);
        registrations.emplace_back(reportprinter::kClasses[0]);
        // Output of earlier tests is removed, because the print tests look for a single PDF in
        // this folder.
        QDir(print::outputFolder()).removeRecursively();
        UseTransversePostProcessing(tmpl::thisModule());
        halvernModule().showWizard = nullptr;
        start("mm");
    }
    // A new Inspector in that unit system.
    void start(const char* unit)
    {
        // The unit goes into the registry before the Inspector is made and started, so a test
        // changes units by calling start again and then saving a new file.
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QString::fromLatin1(unit));
        inspector = com::make<Inspector>();
        inspector->Start();
        set(u"HasActiveDac", int16_t(0));
        set(u"Date", QStringLiteral("5-Mar-2024"));
    }
    void set(QStringView name, const vb::Variant& v) { inspector->param(name)->setValue(v); }
    // Saves the Inspector's set (with a small image block) and opens it; an
    // imported file has a palette of no known scale.
    bool openSaved(bool imported = false)
    {
        vb::Array<float> pr(0, 50);
        // The image block is the four bytes of "scan" with their length, which is why the opening
        // test looks for "LoadImageData 4" in the Ommel log.
        inspector->SaveDataFile(kPpFile, vb::Array<uint8_t>::of({'s', 'c', 'a', 'n'}), 4, {}, 0, pr);
        if (imported) {
            // The palette's place in a file with empty texts and this date.
            constexpr int kPalette = 170;
            // Thirteen 32-bit words, 1000 to 1012, make up 52 bytes that are written over the
            // saved palette. The result matches neither a built-in scale nor a stored one.
            QByteArray colours;
            for (int32_t i = 0; i < 13; ++i)
                colours += tmpl::test::Word32(1000 + i);
            EXPECT_TRUE(testsupport::writeHostFile(
                sys::hostPath(kPpFile),
                tmpl::test::Patched(testsupport::readHostFile(sys::hostPath(kPpFile)), kPalette, colours)));
        }
        // A fresh Reader for each load. The notifier is attached before LoadFromFile so that it is
        // already in place while the file is read.
        reader = com::make<Reader>();
        reader->setExNotifier(com::objectHandle(&notifier));
        QString name = kPpFile;
        return bool(reader->LoadFromFile(name));
    }
    // Unchecked casts, valid only once openSaved has brought up this module's window. The first
    // test confirms the window's type with qobject_cast.
    PPForm& hw() { return static_cast<PPForm&>(w()); }
    ommel::OmmelCtrl& om() { return *static_cast<ommel::OmmelCtrl*>(w().imaging()); }
    QStringList ommelLog() { return om().callLog(); }
    QString box(const com::Ref<com::IUnknown>& b) { return tmpl::PPForm::boxText(b); }
    // Keeps the order of the list passed in, so the result can be compared directly with an
    // expected vector.
    std::vector<forms::Menu*> ticked(std::initializer_list<forms::Menu*> menus)
    {
        std::vector<forms::Menu*> out;
        for (forms::Menu* m : menus)
            if (m->Checked())
                out.push_back(m);
        return out;
    }
    // Read by name from the control itself, so the tests compare the level the control holds and
    // not just the menu tick.
    int filtrationLevel() { return vb::CInt(com::invoke(w().imaging(), u"FiltrationLevel", com::CallKind::Get)); }
    // An emptied read-out still shows text 291 and the unit. The unit is fixed as mm here, so the
    // check suits only windows opened from a metric file.
    bool readoutsEmpty()
    {
        const QString cleared = lang(291) + QStringLiteral("mm");
        for (int i = 0; i < 3; ++i)
            if (text1(i) != cleared || text2(i) != cleared)
                return false;
        return true;
    }
    // Puts in texts that differ from the cleared one. Without this step readoutsEmpty could
    // succeed on boxes that were empty before the click under test.
    void fillReadouts()
    {
        for (size_t i = 0; i < 3; ++i) {
            tmpl::PPForm::setBoxText(w().Text1[i], QStringLiteral("1"));
            tmpl::PPForm::setBoxText(w().Text2[i], QStringLiteral("2"));
        }
    }

    // One entry for each logged operation, in the order they were made. If the window holds no
    // report printer the list is empty, so the checks for printed text fail instead of reading
    // through null.
    QStringList report()
    {
        const auto r = w().m_report.as<reportprinter::_ReportPrinter>();
        return r ? r->OperationLog().split(u'\n') : QStringList();
    }
    // Builds the whole log entry, such as CellText("..."), and needs an exact match. A text
    // printed with another unit, spacing or operation does not count.
    bool printed(const QString& operation, const QString& text) { return report().contains(operation + "(\"" + text + "\")"); }

    // Declared ahead of the Inspector on purpose: members are set up before the constructor body
    // runs, so the scripted backend is there when start makes the Inspector, and it is destroyed
    // after the fixture's reference to the Inspector.
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::Ref<Inspector> inspector;
};

TEST_F(TransversePP, OpensOnOmmelWithTheModulesMenus)
{
    ASSERT_TRUE(openSaved());
    ASSERT_NE(qobject_cast<PPForm*>(&w()), nullptr);
    EXPECT_EQ(w().imaging()->objectName(), QStringLiteral("Ommel1"));
    EXPECT_EQ(vb::CInt(com::invoke(w().imaging(), u"WorkMode", com::CallKind::Get)), 1);
    EXPECT_TRUE(ommelLog().contains(QStringLiteral("LoadImageData 4")));
    auto* bar = qobject_cast<forms::StatusBar*>(w().controlNamed(QStringLiteral("StatusBar")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->SimpleText(), QStringLiteral("HV000007.t06"));
    EXPECT_TRUE(harness.boxes().shown().empty()) << "no DAC notice for flag 0";

    // Entries that must stay hidden in this module's window for a plain saved file.
    for (const char* name : {"mnuRealShape", "mnuFileDefined", "mnuFDSave", "mnuSepCol", "mnuAScanPattern",
                             "mnuRecoverAScan"})
        EXPECT_FALSE(menu(QString::fromLatin1(name))->Visible()) << name;
    EXPECT_EQ(w().mnuIP->Caption(), QStringLiteral("Sorvik Image Processing"));
    EXPECT_EQ(w().mnuColoring->Caption(), QStringLiteral("Coloring"));
    EXPECT_EQ(w().mnuAFLevel[10]->Caption(), QStringLiteral("> -8 dB"));
    EXPECT_EQ(w().mnuObject->Caption(), lang(243));
    // The separator on the Coloring menu, right before Custom.
    const QList<QAction*> coloring = w().mnuColoring->subMenu()->actions();
    const qsizetype custom = coloring.indexOf(w().mnuColCustom->action());
    // indexOf gives -1 for an absent action and 0 for the first one. Either would make custom - 1
    // an invalid index on the next line.
    ASSERT_GT(custom, 0);
    EXPECT_EQ(coloring[custom - 1], w().mnuCustomSep->action());
    EXPECT_TRUE(ticked({w().mnuColDefault, w().mnuColThermal, w().mnuColGray}) ==
                std::vector<forms::Menu*>{w().mnuColDefault});
}

TEST_F(TransversePP, CustomScaleEntries)
{
    // A built-in palette, no custom scales: no Custom submenu, the separator stays.
    ASSERT_TRUE(openSaved());
    EXPECT_FALSE(w().mnuColCustom->Visible());
    EXPECT_TRUE(w().mnuCustomSep->Visible());
    // The window is closed before the stored scales change, so the next openSaved builds its menus
    // from the new state.
    w().Unload();

    // Three scales, listed in order, without the separator.
    storeScale(QStringLiteral("Alpha"), tmpl::ThermalPalette());
    storeScale(QStringLiteral("Beta"), tmpl::GrayscalePalette());
    storeScale(QStringLiteral("Gamma"), tmpl::ThermalPalette());
    ASSERT_TRUE(openSaved());
    EXPECT_TRUE(w().mnuColCustom->Visible());
    EXPECT_FALSE(w().mnuCustomSep->Visible());
    // Fatal on a mismatch, since the loop below indexes entries 0 to 2.
    ASSERT_EQ(w().mnuSubCustom->Count(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << (*w().mnuSubCustom)(i)->Caption();
    EXPECT_EQ(names, (QStringList{"Alpha", "Beta", "Gamma"}));
    w().Unload();
    // Removes the three stored scales. Otherwise the Custom submenu of the last part would list
    // them and not the single hidden entry.
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan");

    // A palette of no known scale and no custom one: the separator and a
    // Custom submenu whose only entry waits, hidden, for a name; nothing ticked.
    ASSERT_TRUE(openSaved(true));
    EXPECT_TRUE(w().mnuColCustom->Visible());
    EXPECT_TRUE(w().mnuCustomSep->Visible());
    ASSERT_EQ(w().mnuSubCustom->Count(), 1);
    EXPECT_FALSE((*w().mnuSubCustom)(0)->Visible());
    EXPECT_EQ((*w().mnuSubCustom)(0)->Caption(), QStringLiteral("Custom1"));
    EXPECT_TRUE(ticked({w().mnuColDefault, w().mnuColThermal, w().mnuColGray, w().mnuFileDefined,
                        (*w().mnuSubCustom)(0)})
                    .empty());
}

TEST_F(TransversePP, DacNoticeOnlyForFlagOneAndBeforeTheImage)
{
    auto responder = std::make_shared<LogAtBox>([this] { return ommelLog(); });
    // Installed before the file is opened, because the notice comes up while openSaved is still
    // running. The earlier responder is put back afterwards, so the last part can ask the harness
    // which boxes were shown.
    const auto previous = forms::setMessageResponder(responder);
    set(u"HasActiveDac", int16_t(1));
    ASSERT_TRUE(openSaved());
    forms::setMessageResponder(previous);
    ASSERT_EQ(responder->shown.size(), 1u);
    // Two language texts joined by a carriage return form a single prompt.
    EXPECT_EQ(responder->shown[0].prompt, lang(939) + QChar(13) + lang(310));
    EXPECT_EQ(responder->shown[0].title, lang(940));
    EXPECT_EQ(responder->shown[0].flags, forms::vbOKOnly);
    // The pair of checks proves the order: the image load is absent from the log taken at the box
    // and present once opening has finished.
    EXPECT_FALSE(responder->logAtBox.join(u'\n').contains(QStringLiteral("LoadImageData")));
    EXPECT_TRUE(ommelLog().join(u'\n').contains(QStringLiteral("LoadImageData")));
    w().Unload();

    set(u"HasActiveDac", int16_t(2));
    ASSERT_TRUE(openSaved());
    // Flag 2 is stored as well but brings no notice, so the window must test for exactly 1 and not
    // for any nonzero value.
    EXPECT_TRUE(harness.boxes().shown().empty());
}

TEST_F(TransversePP, FiltrationItems)
{
    ASSERT_TRUE(openSaved());
    w().mnuIP->click();
    // Entry i stands for 12 - 2i dB: entry 3 is >6 dB and entry 11 is >-10dB. The uneven spacing
    // in the last few labels is part of the expected text, so tidying it here breaks the
    // comparison.
    const char* const labels[12] = {
        "Filtration Level: >12 dB", "Filtration Level: >10 dB", "Filtration Level: >8 dB",
        "Filtration Level: >6 dB",  "Filtration Level: >4 dB",  "Filtration Level: >2 dB",
        "Filtration Level: >0 dB",  "Filtration Level: >-2 dB", "Filtration Level: >-4 dB",
        "Filtration Level: >-6 dB", "Filtration Level: > -8 dB", "Filtration Level: >-10dB",
    };
    // The twelve levels and the "no filtration" item are checked as one group, so a tick left
    // behind on any of them makes the comparison fail.
    std::vector<forms::Menu*> all(w().mnuAFLevel.begin(), w().mnuAFLevel.end());
    all.push_back(w().mnuAFNo);
    auto tickedItems = [&] {
        std::vector<forms::Menu*> out;
        for (forms::Menu* m : all)
            if (m->Checked())
                out.push_back(m);
        return out;
    };
    for (int i = 0; i < 12; ++i) {
        // Refilled in every round, so that the emptying seen below comes from this click and not
        // from the one before.
        fillReadouts();
        w().mnuAFLevel[size_t(i)]->click();
        EXPECT_EQ(filtrationLevel(), i);
        EXPECT_EQ(w().Label6->Caption(), QString::fromLatin1(labels[i]));
        EXPECT_EQ(tickedItems(), std::vector<forms::Menu*>{w().mnuAFLevel[size_t(i)]}) << i;
        EXPECT_TRUE(readoutsEmpty()) << i;
    }
    w().mnuAFNo->click();
    // No filtration is level 12, one past the last entry of the level menu.
    EXPECT_EQ(filtrationLevel(), 12);
    EXPECT_EQ(w().Label6->Caption(), lang(288));
    EXPECT_EQ(tickedItems(), std::vector<forms::Menu*>{w().mnuAFNo});
}

TEST_F(TransversePP, ImageProcessingOffAndOnKeepsTheFiltration)
{
    // The printer list is emptied before the window opens. This is the state in which mnuPrintIP
    // has to be visible but disabled.
    printers.clear();
    ASSERT_TRUE(openSaved());
    // A baseline for the count at the end of the on, off, on sequence, as opening the window may
    // already have refreshed the image.
    const int before = refreshes();
    w().mnuIP->click();
    EXPECT_TRUE(w().mnuIP->Checked());
    EXPECT_FALSE(w().mnuPrimary->Visible());
    for (forms::Menu* m : {w().mnuZoom, w().mnuMeasure, w().mnuAF, w().mnuProfile, w().mnuColoring, w().mnuPrintIP})
        EXPECT_TRUE(m->Visible()) << m->Name().toStdString();
    EXPECT_FALSE(w().mnuPrintIP->Enabled()) << "no printer";
    EXPECT_TRUE(w().mnuZoomEnd->Enabled());
    EXPECT_FALSE(w().mnuRecoverAScan->Visible());
    EXPECT_TRUE(w().Frame2->Visible());
    // Any level other than the starting one would do. It is picked while processing is on, so that
    // the later off and on can be seen to keep it.
    w().mnuAFLevel[3]->click();

    w().mnuIP->click();
    EXPECT_FALSE(w().mnuIP->Checked());
    for (forms::Menu* m : {w().mnuZoom, w().mnuMeasure, w().mnuAF, w().mnuProfile, w().mnuColoring, w().mnuPrintIP})
        EXPECT_FALSE(m->Visible()) << m->Name().toStdString();
    EXPECT_TRUE(w().mnuPrimary->Visible());
    EXPECT_TRUE(w().mnuPrintNormal->Visible());
    EXPECT_FALSE(w().Frame2->Visible());
    w().mnuIP->click();
    // Level 3 and its tick survive, while Label6 is back at text 288, the one FiltrationItems
    // expects for no filtration. The label alone therefore does not tell which level is in force.
    EXPECT_EQ(filtrationLevel(), 3);
    EXPECT_TRUE(w().mnuAFLevel[3]->Checked());
    EXPECT_EQ(w().Label6->Caption(), lang(288));
    // mnuIP was clicked three times since the baseline, with a filtration click in between, and
    // the total rise must be exactly three.
    EXPECT_EQ(refreshes(), before + 3);

    // Zoom, filtration and profiling empty the read-outs; measuring does not.
    for (forms::Menu* m : {w().mnuZoomTrajectory, w().mnuZoomTop, w().mnuZoomSide, w().mnuZoomEnd, w().mnuAFLevel[0],
                           w().mnuAFNo, w().mnuLW, w().mnuY, w().mnuProfOff}) {
        fillReadouts();
        m->click();
        EXPECT_TRUE(readoutsEmpty()) << m->Name().toStdString();
    }
    // (The control itself resets the row it measures.)
    forms::Menu* const measures[] = {w().mnuMeasureLength, w().mnuMeasureWidth, w().mnuMeasureThick};
    // Only the rows not being measured are looked at. For k = 0 these are row 1 of the first
    // column and row 2 of the second; for k = 2 they are rows 0 and 1.
    for (int k = 0; k < 3; ++k) {
        fillReadouts();
        measures[k]->click();
        EXPECT_EQ(text1((k + 1) % 3), QStringLiteral("1")) << k;
        EXPECT_EQ(text2((k + 2) % 3), QStringLiteral("2")) << k;
    }
}

TEST_F(TransversePP, ReadoutsByUnit)
{
    ASSERT_TRUE(openSaved());
    // The arguments are the row, which end of the measurement it is, and the position. 12.25 lies
    // halfway between two tenths and rounds to the even one, giving 12.2.
    hw().Ommel1_MeasureReadout(0, 0, 12.25f);
    EXPECT_EQ(text1(0), QStringLiteral("12.2 mm"));
    // The second end shows the distance from the first: 20 - 12.25 = 7.75, which rounds half to
    // even to 7.8.
    hw().Ommel1_MeasureReadout(0, 1, 20);
    EXPECT_EQ(text2(0), QStringLiteral("7.8 mm"));
    // A cursor position ticks the L/W profile item and fills Label5, with 3.25 rounded to 3.2 and
    // a whole 4 shown without decimals.
    hw().Ommel1_CursorReadout(0, 3.25f, 4);
    EXPECT_TRUE(w().mnuLW->Checked());
    EXPECT_EQ(w().Label5->Caption(), QStringLiteral("L=3.2mm, X=4mm"));
    // A negative position means that the cursor is gone: the profile goes to off and Label5 is
    // emptied.
    hw().Ommel1_CursorReadout(0, -1, 0);
    EXPECT_TRUE(w().mnuProfOff->Checked());
    EXPECT_EQ(w().Label1->Caption(), lang(326));
    EXPECT_EQ(w().Label5->Caption(), QString());
    w().Unload();

    start("in");
    ASSERT_TRUE(openSaved());
    // Inches are shown to three decimals, again half to even: 0.0625 becomes 0.062.
    hw().Ommel1_MeasureReadout(1, 0, 0.0625f);
    EXPECT_EQ(text1(1), QStringLiteral("0.062 in"));
}

// ---- the report -----------------------------------------------------------------

TEST_F(TransversePP, TheReportHasNoPipeRadiusAndTheProbeWidthOnTheGraphicsPageOnly)
{
    set(u"WeldLength", 7.125f);
    set(u"WeldWidth", 20.0f);
    set(u"WeldThick", 16.0f);
    set(u"ScanIndex", 10.0f);
    set(u"ProbeWidth", 12.25f);
    ASSERT_TRUE(openSaved());
    w().mnuPrintWhole_Click();
    EXPECT_EQ(testsupport::pdfPages(testsupport::onlyPdf()), 3);
    const QStringList pages = testsupport::pdfText(testsupport::onlyPdf());
    EXPECT_EQ(testsupport::reportTextFaults(pages).join(u'\n').toStdString(), "") << pages.join(u'\f').toStdString();
    EXPECT_TRUE(printed("PrintText", lang(249) + "7.125 mm")) << "the head page as stored";
    EXPECT_TRUE(printed("PrintText", lang(250) + "20mm"));
    EXPECT_TRUE(printed("CellText", lang(249) + "7.12 mm")) << "the graphics page rounded half to even";
    EXPECT_TRUE(printed("CellText", lang(988) + "12.2"));
    // No pipe radius: the weld thickness ends the weld lines of the head
    // page, and the scan index follows it in the graphics page's table.
    const QStringList ops = report();
    // The exact entry is searched for, and its index then anchors the check of what follows. The
    // assertion stops the test on -1, which would otherwise compare the start of the log.
    const qsizetype thick = ops.indexOf("PrintText(\"" + lang(251) + "16mm\")");
    ASSERT_GE(thick, 0);
    // Two line breaks straight after the thickness prove that no further weld line was printed in
    // between.
    EXPECT_EQ(ops.mid(thick + 1, 2), (QStringList{"NewLine", "NewLine"}));
    const qsizetype cell = ops.indexOf("CellText(\"" + lang(251) + "16 mm\")");
    ASSERT_GE(cell, 0);
    EXPECT_EQ(ops.mid(cell + 1, 2), (QStringList{"CellNewLine", "CellText(\"" + lang(257) + "10 mm\")"}));
    EXPECT_EQ(report().back(), "PrintOut(\"PDF\") = True");

    // The post-processing page: no probe width, no point pages, one page.
    QDir(print::outputFolder()).removeRecursively();
    w().mnuIP->click();
    w().mnuPrintIP->click();
    EXPECT_EQ(testsupport::pdfPages(testsupport::onlyPdf()), 1);
    // The log runs on across print jobs. Cutting it at the last NewDocument keeps the probe width
    // of the first report out of the check below.
    const QStringList page = report().mid(report().lastIndexOf(QStringLiteral("NewDocument")));
    EXPECT_TRUE(page.contains("PrintText(\"Sorvik 2006 Inspection Report - Postprocessing Page\")"));
    EXPECT_FALSE(page.join(u'\n').contains(lang(988)));
    EXPECT_TRUE(w().Enabled());
}

// The picture's pixel size is scaled to the base height, and the width follows: 300 by 100 at base
// 40 gives 120 by 40. For 600 by 100 the width would be 240, so it is held at 170 and the height
// becomes 170 * 100 / 600 = 28.3, kept as 28. The percentages go with the final height: 380 * 40 /
// 100 is 152 and 380 * 28 / 100 is 106.4, shown as 106.
TEST(TransverseViewPage, PrintedSizeAndScale)
{
    struct Case {
        int W, H;
        double base, width, height;
        const char* percent;
    };
    const Case cases[] = {
        {300, 100, 40, 120, 40, "152"}, // top view
        {600, 100, 40, 170, 28, "106"}, // wider than 170 mm: the height follows
        {200, 200, 60, 60, 60, "114"},  // scanning pattern
    };
    for (const Case& c : cases) {
        const PrintedView v = printedView(c.W, c.H, c.base);
        EXPECT_EQ(v.width, c.width) << c.W;
        EXPECT_EQ(v.height, c.height) << c.W;
        EXPECT_EQ(vb::CStr(v.percent), QString::fromLatin1(c.percent)) << c.W;
    }
}

TEST_F(TransversePP, TheViewPageIsDrawnOnThePrinter)
{
    ASSERT_TRUE(openSaved());
    w().mnuIP->click();
    // The control writes the picture's width and height back into the first two elements, so the
    // array is passed by reference and read afterwards.
    vb::Variant size[] = {int16_t(0), int16_t(0), int32_t(0)};
    w().imagingCallByRef(u"PrintView", size);
    const int W = size[0].toLong(), H = size[1].toLong();
    ASSERT_GT(W * H, 0);
    // Uses the same base of 40 as the top view above, so the percentage expected in the title
    // matches the size of this control's own picture.
    const PrintedView v = printedView(W, H, 40);
    {
        // Captures what is sent to the printer while it is in scope. Each page gets a scope of its
        // own, so the second block does not see the lines of the first.
        print::RecordingScope rec;
        hw().Ommel1_PrintPage(1, 0);
        const QString lines = rec.lines().join(u'\n');
        EXPECT_TRUE(lines.contains("\"" + lang(297) + "\" Times New Roman 24 underline")) << lines.toStdString();
        EXPECT_TRUE(lines.contains("\"" + lang(301) + vb::CStr(v.percent) + " %)\" Times New Roman 10"));
        EXPECT_TRUE(lines.contains("\"" + lang(298) + "\""));
        EXPECT_TRUE(lines.contains(QStringLiteral("Text 30,250 \"") + kPpFile + "\" Times New Roman 8 italic")) << lines.toStdString();
        EXPECT_TRUE(lines.endsWith(QStringLiteral("EndDoc")));
        // No control named prnPic may be left on the window after the page is printed.
        EXPECT_EQ(w().controlNamed(QStringLiteral("prnPic")), nullptr);
    }
    {
        // The end view while End View is disabled: the title and the file name only.
        print::RecordingScope rec;
        w().mnuZoomEnd->setEnabled(false);
        hw().Ommel1_PrintPage(3, 0);
        EXPECT_FALSE(rec.lines().join(u'\n').contains(lang(302)));
        EXPECT_EQ(rec.lines().filter(QStringLiteral("Text ")).size(), 2);
    }
}

// ---- the stored scan set-up page ------------------------------------------------

TEST_F(TransversePP, ScanSetupPageValues)
{
    // One stored set and the texts its set-up page must show. A null noiseText stands for language
    // text 125.
    struct Case {
        const char* unit;
        float scanIndex;
        int16_t skipNo;
        float respectAngle;
        int16_t noise, sviw, threshold;
        const char *index, *skip;
        int angleText; // 0: "0", -1: empty, else the language text
        const char *noiseText, *threshold_;
    };
    // Millimetres lose their decimals, so 2.6 shows as 3 mm, while 0.1 in stays as it is. The skip
    // text is half the stored number: 3 gives 1.5. The angle has three outcomes, a language text
    // for 15, nothing for 12 and "0" for 0. The threshold appears only with sviw at 1; the stored
    // 15 and 7 of the other rows leave the box empty.
    const Case cases[] = {
        {"mm", 2.6f, 3, 15, 35, 1, 15, "3 mm", "1.5", 966, "35 %", "± 15 deg"},
        {"in", 0.1f, 2, 12, 0, 0, 15, "0.1 in", "1", -1, nullptr, ""},
        {"mm", 2, 4, 0, 0, 0, 7, "2 mm", "2", 0, nullptr, ""},
    };
    for (const Case& c : cases) {
        start(c.unit);
        set(u"ScanIndex", c.scanIndex);
        set(u"SkipNo", c.skipNo);
        set(u"RespectAngle", c.respectAngle);
        set(u"NoiseLevel", c.noise);
        set(u"SviwCheck", c.sviw);
        set(u"SviwThreshold", c.threshold);
        set(u"HasActiveDac", int16_t(c.sviw));
        // The answer is queued before opening, because the notice appears during openSaved. The
        // DAC flag takes the value of sviw, so only rows with sviw at 1 need one.
        if (c.sviw)
            harness.boxes().answer(forms::vbOK); // the DAC notice
        ASSERT_TRUE(openSaved());
        w().mnuSorvikData->click();
        auto* page = loadedForm<PPSetup>();
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(w().Enabled());
        EXPECT_EQ(box(page->EditBox1), QString::fromUtf8(c.index)) << c.unit;
        EXPECT_EQ(box(page->EditBox2), QString::fromUtf8(c.skip));
        EXPECT_EQ(box(page->EditResAng),
                  c.angleText == 0 ? QStringLiteral("0") : c.angleText < 0 ? QString() : lang(c.angleText));
        EXPECT_EQ(box(page->EditBox6), c.noiseText ? QString::fromUtf8(c.noiseText) : lang(125));
        EXPECT_EQ(box(page->EditBox7), lang(c.sviw ? 126 : 125));
        EXPECT_EQ(box(page->EditBox8), QString::fromUtf8(c.threshold_));
        EXPECT_EQ(page->ChkDac->Value(), c.sviw);
        // Tries to flip the box to the opposite value. It must return to the stored flag, because
        // the page only displays the set-up.
        page->ChkDac->setValue(1 - c.sviw);
        EXPECT_EQ(page->ChkDac->Value(), c.sviw) << "the box keeps the stored flag";
        EXPECT_EQ(page->Caption(), QStringLiteral("Sorvik Inspection Setup"));
        EXPECT_EQ(static_cast<forms::Label*>(page->controlNamed(QStringLiteral("Label3")))->Caption(), lang(133));
        w().Unload();
    }
}

TEST_F(TransversePP, EscapeClosesEveryViewButTheInstrumentSheet)
{
    ASSERT_TRUE(openSaved());
    for (forms::Menu* m : {w().mnuSorvikData, w().mnuObject, w().mnuData, w().mnuProbe, w().mnuInstrument}) {
        m->click();
        ASSERT_FALSE(w().Enabled()) << m->Name().toStdString();
        forms::Form* page = nullptr;
        // Any other loaded form is taken for the page just opened, and the last match wins. This
        // works only if every round closes its page before the next click.
        for (forms::Form* f : forms::Forms())
            if (f != &w() && f->isLoaded())
                page = f;
        ASSERT_NE(page, nullptr);
        // The cast gives null both for a missing control and for one that is not a button. The
        // instrument sheet accepts that, the other pages do not.
        auto* escape = qobject_cast<forms::CommandButton*>(page->controlNamed(QStringLiteral("Command1")));
        if (m == w().mnuInstrument) {
            EXPECT_TRUE(!escape || !escape->Cancel()) << "the sheet has no Escape";
            page->Unload();
            // This round closes the sheet without its own button, so the test enables the main
            // window itself before going on to the next menu.
            w().setEnabled(true);
            continue;
        }
        ASSERT_NE(escape, nullptr) << m->Name().toStdString();
        EXPECT_TRUE(escape->Cancel());
        if (m == w().mnuSorvikData) {
            EXPECT_LT(escape->Left(), 0) << "out of sight";
        }
        // Clicking the button stands in for the Escape key, as Cancel ties the two together.
        // Closing the page this way must also enable the main window again.
        escape->click();
        EXPECT_TRUE(w().Enabled()) << m->Name().toStdString();
    }
}

} // namespace
} // namespace halvern06
