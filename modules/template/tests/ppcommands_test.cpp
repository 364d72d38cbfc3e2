// The menu commands of the post-processing window on a loaded fixture file,
// checked on the imaging control's call log and the window's menus and
// read-outs: image processing, filtration, profiling, views, the real shape,
// colouring, the recovery points, the information pages and Exit.
#include "ppfixture.h"

#include "moduleclass.h"
#include "module1.h"

#include <forms/screen.h>
#include <outside/brantle06/pictures.h>

#include <QSet>

#include <QGuiApplication>
#include <QScreen>

namespace tmpl::test {
namespace {

using forms::Menu;

// Shared checks for the command tests. They follow one pattern: open a file, call newCalls() once
// to drop the calls logged so far, run a command, then compare what newCalls() returns with the
// exact calls expected.
class PPCommandsTest : public PPFixture {
protected:
    // Every read-out cleared to text 291 and the unit.
    void expectCleared(const char* unit)
    {
        // No space before the unit here, unlike a measured value such as "5 in", so the comparison
        // also tells the two forms apart.
        const QString cleared = lang(291) + QLatin1String(unit);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(text1(i), cleared) << i;
            EXPECT_EQ(text2(i), cleared) << i;
        }
    }
    // Puts a value of 5 into each of the three pairs through the control's event, so that a later
    // expectCleared() can't pass on read-outs that were empty anyway.
    void dirtyReadouts()
    {
        w().Fenwright1_MeasureReadout(0, 0, 5);
        w().Fenwright1_MeasureReadout(1, 1, 5);
        w().Fenwright1_MeasureReadout(2, 0, 5);
    }
    // Position equals filtration level: 0 to 11 are the "> v dB" items and 12 is "No Filtration".
    std::vector<Menu*> filtrationItems()
    {
        std::vector<Menu*> items(w().mnuAFLevel.begin(), w().mnuAFLevel.end());
        items.push_back(w().mnuAFNo);
        return items;
    }
};

TEST_F(PPCommandsTest, EachFiltrationItemSetsItsLevelItsTextAndTheOnlyTick)
{
    ASSERT_TRUE(open(spec()));
    // Compared character for character, uneven spacing included: "> -8 dB" has a space after the
    // sign and ">-10dB" none before the unit. The null entry marks level 12, whose caption comes
    // from language text 288.
    const char* texts[13] = {
        "Filtration Level: >12 dB", "Filtration Level: >10 dB",  "Filtration Level: >8 dB",
        "Filtration Level: >6 dB",  "Filtration Level: >4 dB",   "Filtration Level: >2 dB",
        "Filtration Level: >0 dB",  "Filtration Level: >-2 dB",  "Filtration Level: >-4 dB",
        "Filtration Level: >-6 dB", "Filtration Level: > -8 dB", "Filtration Level: >-10dB",
        nullptr,
    };
    const std::vector<Menu*> items = filtrationItems();
    for (int level = 0; level <= 12; ++level) {
        dirtyReadouts();
        newCalls();
        items[size_t(level)]->click();
        EXPECT_EQ(fen().FiltrationLevel(), level);
        EXPECT_EQ(w().Label6->Caption(), texts[level] ? QString::fromLatin1(texts[level]) : lang(288)) << level;
        // All thirteen items are looked at on each round, so a tick left over from the previous
        // level would show.
        for (int k = 0; k <= 12; ++k)
            EXPECT_EQ(items[size_t(k)]->Checked(), k == level) << level << " " << k;
        // The order counts: the level has to reach the control before the redraw that uses it, and
        // each call comes once.
        EXPECT_EQ(newCalls(), (QStringList{QStringLiteral("FiltrationLevel %1").arg(level), QStringLiteral("Redraw")}));
        expectCleared("mm");
    }
    // No filtration after "> 6 dB".
    w().mnuAF4_Click();
    w().mnuAFNo_Click();
    EXPECT_EQ(fen().FiltrationLevel(), 12);
    EXPECT_EQ(w().Label6->Caption(), lang(288));
    // The handlers are numbered from 1 and the array from 0, so mnuAF4_Click ticked item 3.
    EXPECT_FALSE(w().mnuAFLevel[3]->Checked());
    EXPECT_TRUE(w().mnuAFNo->Checked());
}

// Under each filtration level "> v dB" the dots that stay are those whose
// colour the strip labels above v ("<= w dB" with w > v), and no others.
TEST_F(PPCommandsTest, FiltrationKeepsTheDotsTheStripLabelsAboveTheLevel)
{
    ASSERT_TRUE(open(spec()));
    ruddick::RuddickCtrl& image = fen();
    auto& strip = *qobject_cast<brantle06::IColScaleCtrl*>(com::qobjectOf(w().IColScale1.get()));
    QList<QColor> palette;
    QSet<QRgb> distinct;
    for (int i = 0; i < 13; ++i) {
        palette << gdi::toQColor(strip.colors()[size_t(i)]);
        distinct << palette.last().rgb();
    }
    // A dot is identified by its colour alone, so two equal palette entries would make the lookup
    // below ambiguous.
    ASSERT_EQ(distinct.size(), 13);
    // One echo of each size class, 12 dB (class 0) down to -12 dB (class 12).
    for (int16_t size = 0; size <= 12; ++size) {
        // Dots stand 35 mm apart along the weld, from l = 20 for class 0 to l = 440 for class 12,
        // so that each can be sampled on its own.
        float l = 20.0f + 35 * size, x = 2, depth = 4;
        image.GetScanPoint(l, x, depth, size);
    }
    // The number of the strip's label beside each dot still drawn.
    auto labelledDots = [&] {
        const QImage drawn = forms::test::grab(image);
        QList<int> numbers;
        for (int size = 0; size <= 12; ++size) {
            // Samples the centre of the place where the dot belongs. A colour outside the palette
            // gives -1, meaning the dot is not drawn there.
            const int colour = int(palette.indexOf(QColor(drawn.pixel(image.geometry().topPixel(20.0f + 35 * size, 2)))));
            // The label is looked up by the colour seen, not by the size put in, so a dot in the
            // wrong colour yields a wrong number. Splitting at spaces, "<= 12 dB" has its number
            // in field 1.
            if (colour >= 0)
                numbers << strip.labelBeside(colour).section(u' ', 1, 1).toInt();
        }
        return numbers;
    };
    // The comparison is strict. Item 4, "> 4 dB", keeps the labels 12, 10, 8 and 6 but not 4; item
    // 0, "> 12 dB", keeps none, as no label exceeds 12.
    struct {
        int item; // 0 to 11: "> 12 dB" to "> -10 dB"; 12: no filtration
        QList<int> kept;
    } cases[] = {
        {0, {}},
        {1, {12}},
        {4, {12, 10, 8, 6}},
        {6, {12, 10, 8, 6, 4, 2}},
        {8, {12, 10, 8, 6, 4, 2, 0, -2}},
        {10, {12, 10, 8, 6, 4, 2, 0, -2, -4, -6}},
        {11, {12, 10, 8, 6, 4, 2, 0, -2, -4, -6, -8}},
        {12, {12, 10, 8, 6, 4, 2, 0, -2, -4, -6, -8, -10, -12}},
    };
    const std::vector<Menu*> items = filtrationItems();
    for (const auto& c : cases) {
        items[size_t(c.item)]->click();
        EXPECT_EQ(labelledDots(), c.kept) << "filtration item " << c.item;
    }
}

// Switches image processing on and off by the same menu item, and separates what is reset
// (caption, read-outs, visible menus) from what survives (ticks and the filtration level).
TEST_F(PPCommandsTest, ImageProcessingOnWithTenPointsAndOffAgain)
{
    FileSpec s = spec();
    s.image = recordedScan();
    ASSERT_TRUE(open(s));
    ASSERT_TRUE(fen().ProcessingOn());
    // Ten points are the limit, so the Add item has to come up disabled and the Clear items
    // enabled when processing is switched on.
    for (int i = 0; i < 10; ++i)
        fen().AddPoint(true);
    w().mnuAF3_Click();
    w().mnuLW_Click();
    // Baseline for counting: each switch, on or off, must refresh exactly once.
    const int before = refreshes();
    // A marker text, so that finding text 288 afterwards proves the command wrote the caption.
    w().Label6->setCaption(QStringLiteral("x"));
    w().mnuIP->click();
    EXPECT_TRUE(w().mnuIP->Checked());
    EXPECT_FALSE(w().mnuPrimary->Visible());
    EXPECT_TRUE(w().Frame2->Visible());
    for (Menu* m : {w().mnuZoom, w().mnuMeasure, w().mnuAF, w().mnuProfile, w().mnuColoring, w().mnuRecoverAScan,
                    w().mnuAddPoint, w().mnuPrintIP})
        EXPECT_TRUE(m->Visible()) << m->Name().toStdString();
    EXPECT_FALSE(w().mnuAddPoint->Enabled());
    EXPECT_TRUE(w().mnuClearAll->Enabled());
    EXPECT_TRUE(w().mnuClearLast->Enabled());
    EXPECT_TRUE(w().mnuZoomEnd->Enabled());
    EXPECT_FALSE(w().mnuPrintNormal->Visible());
    EXPECT_TRUE(w().mnuPrintIP->Enabled());
    // The caption goes back to the "no filtration" text although the control still filters at
    // level 2, as checked below.
    EXPECT_EQ(w().Label6->Caption(), lang(288));
    expectCleared("mm");
    EXPECT_TRUE(w().mnuAFLevel[2]->Checked()) << "the ticks keep";
    EXPECT_TRUE(w().mnuLW->Checked());
    EXPECT_EQ(fen().FiltrationLevel(), 2) << "the control keeps its level";
    EXPECT_EQ(refreshes(), before + 1);

    newCalls();
    w().mnuIP->click();
    EXPECT_FALSE(w().mnuIP->Checked());
    for (Menu* m : {w().mnuZoom, w().mnuMeasure, w().mnuAF, w().mnuProfile, w().mnuColoring, w().mnuRecoverAScan,
                    w().mnuPrintIP})
        EXPECT_FALSE(m->Visible()) << m->Name().toStdString();
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_TRUE(w().mnuPrimary->Visible());
    EXPECT_TRUE(w().mnuPrintNormal->Visible());
    // Profiling is ended in the control even though its menu tick stays.
    EXPECT_EQ(newCalls(), (QStringList{QStringLiteral("Redraw"), QStringLiteral("ProfilingOff")}));
    EXPECT_TRUE(w().mnuAFLevel[2]->Checked());
    EXPECT_TRUE(w().mnuLW->Checked()) << "the profiling tick keeps as well";
    EXPECT_EQ(refreshes(), before + 2);
}

TEST_F(PPCommandsTest, ImageProcessingWithoutPointsTracesOrPrinters)
{
    // Emptied before the file is opened, so the window never sees a printer; the print item is
    // then shown but disabled.
    printers.clear();
    ASSERT_TRUE(open(spec()));
    // The plain fixture file carries no recorded image, which is why processing is off and there
    // is nothing to recover.
    ASSERT_FALSE(fen().ProcessingOn());
    w().mnuIP_Click();
    EXPECT_FALSE(w().mnuRecoverAScan->Visible()) << "no traces to recover";
    EXPECT_TRUE(w().mnuAddPoint->Enabled());
    EXPECT_FALSE(w().mnuClearAll->Enabled());
    EXPECT_FALSE(w().mnuClearLast->Enabled());
    EXPECT_TRUE(w().mnuPrintIP->Visible());
    EXPECT_FALSE(w().mnuPrintIP->Enabled()) << "no printers";
}

// Runs the commands as a table of handler, expected calls and whether the read-outs are cleared.
// The unit is inches, so a fixed "mm" in the clearing code would be caught.
TEST_F(PPCommandsTest, ProfilingMeasurementsAndViewsDriveTheControlAndClearTheReadouts)
{
    FileSpec s = spec();
    s.measUnit = "in";
    ASSERT_TRUE(open(s));
    struct Case {
        void (PPForm::*command)();
        QStringList calls;
        bool clears;
    };
    const Case cases[] = {
        {&PPForm::mnuLW_Click, {QStringLiteral("Profile 0"), QStringLiteral("Redraw")}, true},
        {&PPForm::mnuY_Click, {QStringLiteral("Profile 1"), QStringLiteral("Redraw")}, true},
        {&PPForm::mnuProfOff_Click, {QStringLiteral("ProfilingOff"), QStringLiteral("Redraw")}, true},
        {&PPForm::mnuZoomTrajectory_Click, {QStringLiteral("Redraw"), QStringLiteral("ZoomView 0")}, true},
        {&PPForm::mnuZoomTop_Click, {QStringLiteral("Redraw"), QStringLiteral("ZoomView 1")}, true},
        {&PPForm::mnuZoomSide_Click, {QStringLiteral("Redraw"), QStringLiteral("ZoomView 2")}, true},
        {&PPForm::mnuZoomEnd_Click, {QStringLiteral("Redraw"), QStringLiteral("ZoomView 3")}, true},
        {&PPForm::mnuMeasureLength_Click, {QStringLiteral("Measure 0")}, false},
        {&PPForm::mnuMeasureWidth_Click, {QStringLiteral("Measure 1")}, false},
        {&PPForm::mnuMeasureThick_Click, {QStringLiteral("Measure 2")}, false},
    };
    for (const Case& c : cases) {
        // Dirtied anew for every case; otherwise the clearing done by one command would hide a
        // missing one in the next.
        dirtyReadouts();
        newCalls();
        (w().*c.command)();
        QStringList calls = newCalls();
        // Resize notices depend on the layout rather than on the command, so they are left out of
        // the comparison.
        calls.removeIf([](const QString& l) { return l.startsWith(u"ViewResized"); });
        EXPECT_EQ(calls, c.calls) << c.calls.join(u',').toStdString();
        if (c.clears)
            expectCleared("in");
    }
    // A measurement mode resets only its own pair, through the control's event.
    EXPECT_EQ(text1(2), lang(291) + QStringLiteral("in"));
    // The last case was the thickness mode. It reset pair 2, while pair 0 keeps the 5 written
    // before the command.
    EXPECT_EQ(text1(0), QStringLiteral("5 in"));

    w().mnuLW_Click();
    EXPECT_TRUE(w().mnuLW->Checked());
    EXPECT_FALSE(w().mnuY->Checked());
    EXPECT_FALSE(w().mnuProfOff->Checked());
    // Marker texts: choosing a profile must leave both labels alone, whereas switching profiling
    // off has to overwrite them.
    w().Label1->setCaption(QStringLiteral("x"));
    w().Label5->setCaption(QStringLiteral("y"));
    w().mnuY_Click();
    EXPECT_EQ(w().Label1->Caption(), QStringLiteral("x")) << "the control's read-out writes them";
    EXPECT_TRUE(w().mnuY->Checked());
    EXPECT_FALSE(w().mnuLW->Checked());
    w().mnuProfOff_Click();
    EXPECT_TRUE(w().mnuProfOff->Checked());
    EXPECT_EQ(w().Label1->Caption(), lang(326));
    EXPECT_EQ(w().Label5->Caption(), QString());
}

TEST_F(PPCommandsTest, TheRealShapeIsCentredOnTheScreen)
{
    ASSERT_TRUE(open(spec()));
    newCalls();
    w().mnuRealShape_Click();
    // The expected centre is in screen pixels. Dividing by 2.0 keeps the half for CInt to round: a
    // width of 1365 reaches it as 682.5.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(newCalls(), (QStringList{QStringLiteral("ShowActive 1"),
                                       QStringLiteral("ShowRealShape Side View - Real Shape 150 %1 %2 4")
                                           .arg(vb::CInt(screen.width() / 2.0))
                                           .arg(vb::CInt(screen.height() / 2.0))}));
}

TEST_F(PPCommandsTest, ColouringStoresTheNameTicksTheEntryAndPassesThePalette)
{
    // Both scales are stored before the file is opened, so that the window finds them when it
    // builds its custom entries: Alpha is index 0 and Mine index 1. Alpha has the same colours as
    // the built-in thermal scale, so the tick has to follow the entry chosen and not the colours.
    storeScale(QStringLiteral("Alpha"), ThermalPalette());
    Palette mine{};
    mine.fill(0x102030);
    storeScale(QStringLiteral("Mine"), mine);
    FileSpec s = spec();
    // The values 0, 5, 10 up to 60 make a scale of the file's own.
    Palette imported{};
    for (int i = 0; i < 13; ++i)
        imported[size_t(i)] = 5 * i;
    s.palette = imported;
    ASSERT_TRUE(open(s));
    struct Case {
        std::function<void()> command;
        QString stored;
        Menu* ticked;
        Palette palette;
    };
    // Each row starts from the state the row before left, so the previous tick has to go. The
    // file's own palette has no name and stores an empty string.
    const Case cases[] = {
        {[this] { w().mnuColGray_Click(); }, QStringLiteral("GrayScale"), w().mnuColGray, GrayscalePalette()},
        {[this] { w().mnuSubCustom_Click(1); }, QStringLiteral("Mine"), (*w().mnuSubCustom)(1), mine},
        {[this] { w().mnuColThermal_Click(); }, QStringLiteral("Thermal"), w().mnuColThermal, ThermalPalette()},
        {[this] { w().mnuFileDefined_Click(); }, QString(), w().mnuFileDefined, imported},
        {[this] { w().mnuColDefault_Click(); }, QStringLiteral("Pseudo"), w().mnuColDefault, PseudoPalette()},
    };
    const std::vector<Menu*> all = {w().mnuColDefault, w().mnuColThermal, w().mnuColGray, w().mnuFileDefined,
                                    (*w().mnuSubCustom)(0), (*w().mnuSubCustom)(1)};
    for (const Case& c : cases) {
        newCalls();
        c.command();
        EXPECT_EQ(reader->Coloring()->text(), c.stored);
        for (Menu* m : all)
            EXPECT_EQ(m->Checked(), m == c.ticked) << c.stored.toStdString() << " " << m->Caption().toStdString();
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(w().m_colors(i), c.palette[size_t(i)]) << c.stored.toStdString() << " " << i;
        // Only the palette is passed on, as a single call with its 13 colours.
        EXPECT_EQ(newCalls(), QStringList{QStringLiteral("SetColors 13")}) << "no redraw";
    }
}

// The two pattern colours exclude each other. Each is chosen in turn, and both the control's state
// and the two ticks are checked.
TEST_F(PPCommandsTest, ThePatternColour)
{
    ASSERT_TRUE(open(spec()));
    w().mnuGray_Click();
    EXPECT_FALSE(fen().PatternBlack());
    EXPECT_TRUE(w().mnuGray->Checked());
    EXPECT_FALSE(w().mnuBlack->Checked());
    w().mnuBlack_Click();
    EXPECT_TRUE(fen().PatternBlack());
    EXPECT_TRUE(w().mnuBlack->Checked());
    EXPECT_FALSE(w().mnuGray->Checked());
}

TEST_F(PPCommandsTest, RecoveryPointsAddedUpToTenAndClearedDownToNone)
{
    ASSERT_TRUE(open(spec()));
    w().mnuAddPointBottom_Click();
    w().mnuAddPointTop_Click();
    EXPECT_EQ(fen().PointCount(), 2);
    EXPECT_TRUE(fen().callLog().contains(QStringLiteral("AddPoint 0")));
    EXPECT_TRUE(fen().callLog().contains(QStringLiteral("AddPoint 1")));
    // Two points are set already, so this adds eight more and stops at the limit.
    while (fen().PointCount() < 10)
        w().mnuAddPointTop_Click();
    // The control's PointsChanged disabled the Add items; enabled again by hand, a request adds nothing.
    w().mnuAddPoint->setEnabled(true);
    newCalls();
    w().mnuAddPointBottom_Click();
    EXPECT_EQ(newCalls(), QStringList{}) << "no eleventh point is asked for";
    // The refused request also puts the menu right, disabling the item that was enabled by hand.
    for (Menu* m : {w().mnuAddPoint, w().mnuAddPointBottom, w().mnuAddPointTop})
        EXPECT_FALSE(m->Enabled());

    // One step below the limit, 10 to 9, is enough to allow adding again while both Clear items
    // stay enabled.
    w().mnuClearLast_Click();
    EXPECT_EQ(fen().PointCount(), 9);
    EXPECT_TRUE(w().mnuClearLast->Enabled()) << "points remain";
    EXPECT_TRUE(w().mnuClearAll->Enabled());
    EXPECT_TRUE(w().mnuAddPoint->Enabled());
    // Stops at one point so that the step to none, where the Clear items become disabled, is
    // checked by itself.
    while (fen().PointCount() > 1)
        w().mnuClearLast_Click();
    w().mnuClearLast_Click();
    EXPECT_FALSE(w().mnuClearLast->Enabled());
    EXPECT_FALSE(w().mnuClearAll->Enabled());

    // With no points left, the handlers must return without calling the control, yet still leave
    // the menus in the state for an empty list.
    newCalls();
    w().mnuClearLast_Click();
    w().mnuClearAll_Click();
    EXPECT_EQ(newCalls(), QStringList{}) << "nothing to clear";
    EXPECT_FALSE(w().mnuClearAll->Enabled());
    for (Menu* m : {w().mnuAddPoint, w().mnuAddPointBottom, w().mnuAddPointTop})
        EXPECT_TRUE(m->Enabled());

    // Clearing all is tried with two points, since with one it would look the same as clearing the
    // last.
    w().mnuAddPointBottom_Click();
    w().mnuAddPointBottom_Click();
    w().mnuClearAll_Click();
    EXPECT_EQ(fen().PointCount(), 0);
    EXPECT_FALSE(w().mnuClearAll->Enabled());
    EXPECT_FALSE(w().mnuClearLast->Enabled());
}

// Each of the four pages is opened through its menu item and closed before the next, so the window
// has to be enabled again on every round.
TEST_F(PPCommandsTest, AnInformationPageDisablesTheWindowUntilItCloses)
{
    ASSERT_TRUE(open(spec()));
    for (Menu* item : {w().mnuObject, w().mnuData, w().mnuProbe, w().mnuSorvikData}) {
        item->click();
        EXPECT_FALSE(w().Enabled()) << item->Name().toStdString();
        PPInfoPage* page = nullptr;
        // The menu command returns no handle to its page, so it is picked out of the open forms by
        // its type.
        for (forms::Form* f : forms::Forms())
            if (auto* p = qobject_cast<PPInfoPage*>(f))
                page = p;
        ASSERT_NE(page, nullptr) << item->Name().toStdString();
        EXPECT_TRUE(page->Visible());
        // The page is not modal; disabling the window behind it is what holds the operator there,
        // and being topmost keeps the page in sight.
        EXPECT_FALSE(page->isModal());
        EXPECT_TRUE(page->TopMost());
        page->ClosePage();
        EXPECT_FALSE(page->isLoaded());
        EXPECT_TRUE(w().Enabled()) << item->Name().toStdString();
    }
}

TEST_F(PPCommandsTest, ExitUnloadsTheWindowFreesTheLanguageAndEndsTheModuleOnce)
{
    ASSERT_TRUE(open(spec()));
    // Precondition: a language library is loaded, so finding 0 afterwards means that Exit released
    // it.
    ASSERT_NE(thisModule().context().LangLibrary, 0);
    w().mnuExit->click();
    EXPECT_FALSE(w().isLoaded());
    EXPECT_EQ(thisModule().context().LangLibrary, 0);
    // Exactly one notice: unloading the window and the Exit command itself must not both report
    // the end.
    EXPECT_EQ(notifier.ended, 1);
    // The reader is still held by the fixture, so its parameters have to be released by the exit
    // and not by its destruction. The same moment must leave no report object alive.
    EXPECT_FALSE(reader->paramsCreated());
    EXPECT_EQ(FakeReport::alive, 0);
}

} // namespace
} // namespace tmpl::test
