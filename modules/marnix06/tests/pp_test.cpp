// The long-weld post-processing window on a stored long-weld file: no DAC
// notice, the status bar, no real-shape view, the colour menus after an
// imported scale was saved (without repainting the menu bar), the scan
// set-up page's base in the file's unit, Escape on the set-up page and the
// settings sheet, and the view page on the real report composer.
#include "korin34setup_marnix.h"
#include "marnix.h"
#include "ppfixture.h"
#include "ppform_marnix.h"
#include "ppsetup_marnix.h"

#include <cssave.h>
#include <moduleclass.h>

#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/screen.h>
#include <forms/commoncontrols.h>
#include <outside/reportprinter/classes.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <print/printers.h>
#include <testsupport/pdf.h>

#include <QDir>

#include <functional>

namespace marnix06 {
namespace {

using tmpl::test::FileSpec;

// Opens stored long-weld files in the post-processing window and checks its menus, its pages and
// what it prints. A test describes a file, opens it, works the window through its menu items or
// handlers, and reads the outcome from the controls or from the report printer's operation log.
// That log grows with each print, so the helpers cut out the last document. The print output
// folder is emptied before and after each test, and the long-weld window has to be installed in
// the module before a file is opened.
class LongWeldPP : public tmpl::test::PPFixture {
protected:
    LongWeldPP()
    {
        registrations.emplace_back(reportprinter::kClasses[0]);
        UseLongWeldPostProcessing(tmpl::thisModule());
        QDir(print::outputFolder()).removeRecursively();
    }
    ~LongWeldPP() override { QDir(print::outputFolder()).removeRecursively(); }
    // App id 3 is the one the long-weld inspector and reader report; the rest of the description
    // comes from the fixture's general file.
    static FileSpec longWeld()
    {
        FileSpec s = spec();
        s.appId = 3;
        return s;
    }
    // Fills the 13 palette entries with consecutive values, 1000 to 1012 by default, so that the
    // file brings a scale of its own. Another first colour gives a second scale that differs from
    // one saved earlier.
    bool openImported(int32_t firstColour = 1000)
    {
        FileSpec s = longWeld();
        for (int i = 0; i < 13; ++i)
            s.palette[size_t(i)] = firstColour + i;
        return open(s);
    }
    // Save Color Scale..., the name typed, OK.
    void saveAs(const QString& name)
    {
        w().mnuFDSave->click();
        // The menu click hands back no dialog, so it is looked up among the open forms; with
        // several matches the last one is taken.
        tmpl::CSSave* dialog = nullptr;
        for (forms::Form* f : forms::Forms())
            if (auto* d = qobject_cast<tmpl::CSSave*>(f))
                dialog = d;
        ASSERT_NE(dialog, nullptr);
        tmpl::PPForm::setBoxText(dialog->EditBox1, name);
        dialog->CmdButton1_Click();
        // The window is disabled while the dialog is up, so being enabled again shows that OK has
        // closed it.
        EXPECT_TRUE(w().Enabled());
    }
    // Finds a page by its type and skips forms that are listed but not loaded. It returns null
    // when there is none, so callers assert before using it.
    template <class Page>
    Page* shown()
    {
        for (forms::Form* f : forms::Forms())
            if (auto* p = qobject_cast<Page*>(f); p && p->isLoaded())
                return p;
        return nullptr;
    }
    // Gives an empty list when the window holds no report printer, so a test can also ask for the
    // absence of an operation.
    QStringList report()
    {
        const auto r = w().m_report.as<reportprinter::_ReportPrinter>();
        return r ? r->OperationLog().split(u'\n') : QStringList();
    }
    // The operations of the last document started.
    QStringList lastDocument()
    {
        const QStringList all = report();
        const qsizetype start = all.lastIndexOf(QStringLiteral("NewDocument"));
        return start < 0 ? QStringList() : all.mid(start);
    }
    // The imaging control sized so that its view is w x h pixels.
    void viewOf(int width, int height)
    {
        // The control is sized in the form's scale units, so the pixel count is multiplied by
        // units per pixel. At 15 units to the pixel, for example, 400 pixels would become 6000.
        // The horizontal ratio also serves for the height.
        forms::Control* c = w().controlNamed(QStringLiteral("Fenwright1"));
        const double perPixel = 1 / w().scaleToPixelsX(1);
        c->Move(c->Left(), c->Top(), width * perPixel, height * perPixel);
    }
};

TEST_F(LongWeldPP, NoDacNoticeTheModulesStatusBarAndNoRealShape)
{
    FileSpec s = longWeld();
    // The file carries an active DAC, yet the window has to open without showing a message box.
    s.hasActiveDac = 1;
    ASSERT_TRUE(open(s));
    EXPECT_NE(qobject_cast<PPForm*>(&w()), nullptr);
    EXPECT_TRUE(harness.boxes().shown().empty());
    auto* bar = qobject_cast<forms::StatusBar*>(w().controlNamed(QStringLiteral("StatusBar")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->SimpleText(), QStringLiteral("PP000001.t06"));
    EXPECT_FALSE(w().mnuRealShape->Visible());
    EXPECT_EQ(vb::CInt(com::invoke(w().imaging(), u"WorkMode", com::CallKind::Get)), 1);
}

TEST_F(LongWeldPP, SavingTheImportedScaleUpdatesTheMenusWithoutRepaintingThem)
{
    // No custom scale: the first entry takes the name; the menu bar is not repainted.
    ASSERT_TRUE(openImported());
    EXPECT_TRUE(w().mnuColCustom->Visible());
    EXPECT_TRUE(w().mnuFileDefined->Visible());
    // The name is put straight into the context, so SaveImportedScale runs here without the dialog
    // that would otherwise supply it.
    tmpl::thisModule().context().NewScaleName = QStringLiteral("Red-2");
    const int before = refreshes();
    w().SaveImportedScale();
    EXPECT_EQ(refreshes(), before);
    // The menu array already has an entry 0 when no custom scale exists. That entry is renamed and
    // shown, so the count stays 1.
    ASSERT_EQ(w().mnuSubCustom->Count(), 1);
    EXPECT_EQ((*w().mnuSubCustom)(0)->Caption(), QStringLiteral("Red-2"));
    EXPECT_TRUE((*w().mnuSubCustom)(0)->Visible());
    EXPECT_TRUE((*w().mnuSubCustom)(0)->Checked());
    EXPECT_FALSE(w().mnuFileDefined->Visible());
    EXPECT_FALSE(w().mnuFDSave->Visible());
    w().Unload();
    // The window is closed first, then both trees are deleted, so that the second part starts
    // without the scale Red-2.
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan");
    reg::deleteTree(reg::HKEY_CURRENT_USER, u"Software\\Velmora");

    // Two custom scales: a new name adds a third entry; an existing one in
    // other case ticks that entry and adds none.
    storeScale(QStringLiteral("Alpha"), tmpl::ThermalPalette());
    storeScale(QStringLiteral("Beta"), tmpl::GrayscalePalette());
    ASSERT_TRUE(openImported());
    saveAs(QStringLiteral("Gamma"));
    ASSERT_EQ(w().mnuSubCustom->Count(), 3);
    EXPECT_EQ((*w().mnuSubCustom)(2)->Caption(), QStringLiteral("Gamma"));
    EXPECT_TRUE((*w().mnuSubCustom)(2)->Checked());
    w().Unload();

    // Gamma now holds the colours from 1000 up, so this file needs different ones to bring an
    // unsaved scale again.
    ASSERT_TRUE(openImported(2000));
    // The answer is queued before the dialog is worked, because the question about the existing
    // name comes up during the save.
    harness.boxes().answer(forms::vbYes);
    saveAs(QStringLiteral("BETA"));
    ASSERT_EQ(w().mnuSubCustom->Count(), 3);
    // The entry keeps its stored spelling although the name was typed in capitals, and it stays at
    // index 1, behind Alpha.
    EXPECT_EQ((*w().mnuSubCustom)(1)->Caption(), QStringLiteral("Beta"));
    EXPECT_TRUE((*w().mnuSubCustom)(1)->Checked());
    EXPECT_FALSE(w().mnuFileDefined->Visible());
}

TEST_F(LongWeldPP, TheSetupPageShowsTheBaseInTheFilesUnitAndEscapeClosesIt)
{
    // The base is stored in millimetres whatever the file's unit and is converted for display: 254
    // / 25.4 gives 10 in.
    struct {
        QByteArray unit;
        float base;
        const char* shown;
    } cases[] = {{"in", 254, "10 in"}, {"mm", 220, "220 mm"}};
    for (const auto& c : cases) {
        FileSpec s = longWeld();
        s.measUnit = c.unit;
        s.base = c.base;
        // Unlike the base this length is already in the file's unit, so the same 4 shows as "4 in"
        // in one file and "4 mm" in the other.
        s.lengths[4] = 4; // PipeRadius
        ASSERT_TRUE(open(s));
        w().mnuSorvikData_Click();
        PPSetup* page = shown<PPSetup>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox5), QString::fromLatin1(c.shown));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox9), c.unit == "mm" ? u"4 mm" : u"4 in");
        ASSERT_NE(page->Command2, nullptr);
        EXPECT_TRUE(page->Command2->Cancel());
        EXPECT_EQ(page->Command2->Caption(), QStringLiteral("Command1"));
        // The button that answers Escape is placed left of the page's edge by its own width plus
        // 100. The tolerance of 15 allows for rounding of the position.
        EXPECT_NEAR(page->Command2->Left(), -(page->Command2->Width() + 100), 15) << "out of sight";
        EXPECT_FALSE(w().Enabled());
        page->Command2->click(); // Escape
        EXPECT_FALSE(page->isLoaded());
        EXPECT_TRUE(w().Enabled());
        w().Unload();
    }
}

TEST_F(LongWeldPP, EscapeClosesTheSettingsSheet)
{
    ASSERT_TRUE(open(longWeld()));
    w().mnuInstrument_Click();
    Korin34Setup* sheet = shown<Korin34Setup>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Caption(), QStringLiteral("Korin3-5: Setup Data"));
    ASSERT_NE(sheet->Command2, nullptr);
    EXPECT_TRUE(sheet->Command2->Cancel());
    EXPECT_EQ(sheet->Command2->Caption(), QStringLiteral("Command2"));
    EXPECT_EQ(sheet->Command2->Width(), 1710);
    // The right edge lies below 0, so the whole button is outside the sheet while its Cancel
    // property still ties it to Escape.
    EXPECT_LT(sheet->Command2->Left() + sheet->Command2->Width(), 0);
    sheet->Command2->click();
    EXPECT_FALSE(sheet->isLoaded());
    EXPECT_TRUE(w().Enabled());
}

TEST_F(LongWeldPP, TheViewPageSizesThePictureToWholeMillimetresHalvesToEven)
{
    ASSERT_TRUE(open(longWeld()));
    // View 3 is the end view, which gets its picture and scale line only while this menu item is
    // enabled.
    w().mnuZoomEnd->setEnabled(true);
    // The picture is made 170 mm wide unless it would then be too high: 200 x 150 pixels would
    // need 127.5 mm, so view 0 holds it to 60 mm and the width becomes 80. View 3 stops at 75 mm
    // and view 1 at 40. In the first row 100 x 170 / 400 is 42.5, which rounds to the even 42. The
    // scale goes with the rounded height: both 400-pixel views print 170 wide, but 42 mm for 100
    // pixels gives 160 and 37 mm for 87 gives 162.
    struct {
        int32_t view;
        int width, height;
        const char* size; // printed width, height
        const char* scale;
        int caption;
    } cases[] = {
        {0, 400, 100, "170, 42", "160", 299},
        {0, 200, 150, "80, 60", "152", 299},
        {3, 400, 200, "150, 75", "143", 302},
        {1, 300, 200, "60, 40", "76", 301},
        {1, 800, 87, "170, 18", "79", 301},   // 18.49 rounds down
        {2, 400, 87, "170, 37", "162", 300},  // 36.98: rounded up, not cut down
    };
    const int before = refreshes();
    for (const auto& c : cases) {
        viewOf(c.width, c.height);
        w().Fenwright1_PrintPage(c.view, 0);
        const QStringList log = lastDocument();
        const QString where = QStringLiteral("view %1, %2 x %3").arg(c.view).arg(c.width).arg(c.height);
        EXPECT_TRUE(log.contains(
            QStringLiteral("CellPicture(%1x%2 px, %3, 2)").arg(c.width).arg(c.height).arg(QString::fromLatin1(c.size))))
            << where.toStdString() << "\n" << log.join(u'\n').toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("PrintText(\"%1%2 %)\")").arg(lang(c.caption), QString::fromLatin1(c.scale))))
            << where.toStdString();
        // The print job has to be the last operation, so nothing is added to the document after it
        // was sent.
        EXPECT_EQ(log.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
    }
    EXPECT_EQ(refreshes(), before) << "the menus are not repainted";
}

TEST_F(LongWeldPP, TheStripColumnAndTheRowHeight)
{
    ASSERT_TRUE(open(longWeld()));
    // The strip's own pixel size is needed to work out its printed height, so its picture is
    // fetched from the control through late binding.
    const vb::Variant picture = com::invoke(vb::Variant(w().IColScale1.get()), u"Picture", com::CallKind::Get);
    auto* strip = dynamic_cast<com::IPicture*>(picture.toObject());
    ASSERT_NE(strip, nullptr);
    // Guards the division below.
    ASSERT_GT(strip->widthPixels(), 0);
    // The strip printed 20 mm wide.
    const float s = 20.0f / float(strip->widthPixels()) * float(strip->heightPixels());
    // The columns are the picture's width and 25 mm for the strip. A view of 300 x 200 prints as
    // 60 x 40 and one of 800 x 87 as 170 x 18, so the row height is tested with a high and a low
    // picture.
    struct {
        int width, height;
        float pictureHeight;
        const char* columns;
    } cases[] = {{300, 200, 40, "; 60, 25; 2)"}, {800, 87, 18, "; 170, 25; 2)"}};
    for (const auto& c : cases) {
        viewOf(c.width, c.height);
        // The flag -1 asks for the strip column and for text 303; the calls with 0 leave the
        // column out.
        w().Fenwright1_PrintPage(1, -1);
        const QStringList log = lastDocument();
        const QStringList tables = log.filter(QStringLiteral("AddTable("));
        ASSERT_EQ(tables.size(), 1);
        EXPECT_TRUE(tables[0].endsWith(QString::fromLatin1(c.columns))) << tables[0].toStdString();
        // Cuts the row height out of the logged call, the part between the bracket and the first
        // semicolon, and compares it as a number because the strip's height need not be whole.
        EXPECT_NEAR(tables[0].section(u'(', 1).section(u';', 0, 0).toFloat(), std::max(c.pictureHeight, s), 0.01)
            << "the taller of the picture and the strip";
        EXPECT_TRUE(log.contains(QStringLiteral("SelectCell(1, 2)")));
        EXPECT_TRUE(log.contains(QStringLiteral("PrintText(\"%1\")").arg(lang(303)))) << "the event's flag";
    }

    // The scanning pattern has no strip column.
    viewOf(400, 100);
    w().Fenwright1_PrintPage(0, 0);
    const QStringList log = lastDocument();
    EXPECT_TRUE(log.contains(QStringLiteral("AddTable(42; 170; 2)"))) << log.join(u'\n').toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("SelectCell(1, 2)")));
}

TEST_F(LongWeldPP, ThePrintedReportsReadBackWithoutFaults)
{
    ASSERT_TRUE(open(longWeld()));
    // The prints are kept as callables so that printedText can run them itself and collect what
    // each one produced.
    struct Case {
        const char* what;
        std::function<void()> print;
    };
    const Case cases[] = {
        {"whole report", [&] { w().mnuPrintWhole_Click(); }},
        {"post-processing page", [&] { w().mnuPrintIP_Click(); }},
        {"view page", [&] { w().Fenwright1_PrintPage(1, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList text = testsupport::printedText(c.print);
        // A print without text would also have no faults, so emptiness is ruled out first.
        EXPECT_FALSE(text.isEmpty());
        EXPECT_EQ(testsupport::reportTextFaults(text), QStringList()) << text.join(u'\f').toStdString();
    }
}

TEST_F(LongWeldPP, NoPrinterNoEndViewAndAFailedPrint)
{
    ASSERT_TRUE(open(longWeld()));
    viewOf(400, 200);

    // The end view while End View is not offered, and an unknown view: the page without a scale line or table.
    w().mnuZoomEnd->setEnabled(false);
    for (int32_t view : {3, 4}) {
        w().Fenwright1_PrintPage(view, 0);
        const QStringList page = lastDocument();
        EXPECT_TRUE(page.contains(QStringLiteral("PrintText(\"%1\")").arg(lang(298)))) << view;
        EXPECT_TRUE(page.filter(QStringLiteral("AddTable")).isEmpty()) << view;
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    }

    // A printer that fails (not one of this machine): box 294 titled "Wendrith".
    currentPrinter = QStringLiteral("Laser");
    // Queued before printing, because the failure box comes up inside the call.
    harness.boxes().answer(forms::vbOK);
    w().Fenwright1_PrintPage(1, 0);
    EXPECT_EQ(report().back(), QStringLiteral("PrintOut(\"Laser\") = False"));
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].title, QStringLiteral("Wendrith"));
    EXPECT_EQ(harness.boxes().shown()[0].prompt, lang(294));
    w().Unload();

    // No printer: nothing at all.
    printers.clear();
    ASSERT_TRUE(open(longWeld()));
    w().Fenwright1_PrintPage(1, 0);
    EXPECT_FALSE(report().contains(QStringLiteral("NewDocument")));
    // The one box is still that of the failed print above; the count runs on through the test, so
    // a missing printer has added none.
    EXPECT_EQ(harness.boxes().shown().size(), 1u);
}

} // namespace
} // namespace marnix06
