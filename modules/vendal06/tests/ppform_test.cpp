// The pulse-echo post-processing window on scans opened through the module's Reader: the menu tree, printers and
// paper, the set-up of a file (arc, label rows, rulers, colouring tick, pulser-receiver notice), the colourings,
// image processing and the map control's read-outs.
#include "fakes.h"
#include "pefixture.h"

#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <print/printers.h>
#include <system/regional.h>
#include <testsupport/pdf.h>
#include <vb/rounding.h>

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

namespace vendal06 {
namespace {

using test::kPEFile;
using test::PulseEchoPP;

// Compares the loaded window with a table of its menus. A numeric caption is looked up through
// lang(), so the test holds in whatever language text the module loads; a literal caption has to
// match as written.
TEST_F(PulseEchoPP, TheMenuTreeAfterLoad)
{
    save("mm");
    ASSERT_TRUE(open());
    EXPECT_TRUE(w().Visible());
    // name, parent, caption after load (a number: that language text), shown, enabled.
    struct Item {
        const char *name, *parent;
        std::variant<int, const char*> caption;
        bool visible = true, enabled = true;
    };
    // The two flags are the item's own, not what the user ends up seeing: mnuZoom is hidden while
    // its child mnuZoomTop is still expected to be visible. A new child of a hidden menu therefore
    // keeps the default true unless the window hides the child itself.
    const Item items[] = {
        {"mnuFile", "", 206},
        {"mnuPrintTo", "mnuFile", 207},
        {"mnuSep1", "mnuPrintTo", 414},
        {"mnuA4", "mnuPrintTo", 208},
        {"mnuLetter", "mnuPrintTo", 209},
        {"mnuPrintNormal", "mnuFile", 210},
        {"mnuPrintWhole", "mnuPrintNormal", 211},
        {"mnuPrintGraphics", "mnuPrintNormal", 212},
        {"mnuPrintIP", "mnuFile", 210, false},
        {"mnuSep", "mnuFile", 414},
        {"mnuExit", "mnuFile", 333},
        {"mnuView", "", 213},
        {"mnuPrimary", "mnuView", 214},
        {"mnuObject", "mnuPrimary", 243},
        {"mnuData", "mnuPrimary", 215},
        {"mnuInstrument", "mnuPrimary", 216},
        {"mnuProbe", "mnuPrimary", 217},
        {"mnuSorvikData", "mnuPrimary", 218},
        {"mnuIP", "mnuView", 416},
        {"mnuShwRlShp", "mnuView", 504},
        {"mnuTopViewMode", "mnuView", 478, false},
        {"mnuATopView", "mnuTopViewMode", 449},
        {"mnuDTopView", "mnuTopViewMode", 448},
        {"mnuZoom", "mnuView", 219, false},
        {"mnuZoomTop", "mnuZoom", 221},
        {"mnuZoomSide", "mnuZoom", 330},
        {"mnuZoomEnd", "mnuZoom", 329},
        {"mnuColoring", "mnuView", 417, false},
        {"mnuColDefault", "mnuColoring", "Pseudo"},
        {"mnuColDefault2", "mnuColoring", 492},
        {"mnuColThermal", "mnuColoring", "Thermal"},
        {"mnuColGray", "mnuColoring", "GrayScale"},
        {"mnuColCustom", "mnuColoring", 479},
        {"mnuMeasure", "", 228, false},
        {"mnuMeasureLength", "mnuMeasure", 229},
        {"mnuMeasureWidth", "mnuMeasure", 230},
        {"mnuMeasureThick", "mnuMeasure", 231},
        {"mnuPolygon", "mnuMeasure", 484},
        {"mnuPTOF", "mnuMeasure", "Point"},
        {"mnuPTOFSet", "mnuPTOF", 481},
        {"mnuPTOFClearLast", "mnuPTOF", 482, true, false},
        {"mnuPTOFClearAll", "mnuPTOF", 483, true, false},
        {"mnuROI", "", 485, false},
        {"mnuROIOn", "mnuROI", 126},
        {"mnuROIOff", "mnuROI", 125},
        {"mnuAF", "", 430, false},
        {"mnuAmplFilter", "mnuAF", 449},
        {"mnuAFOn", "mnuAmplFilter", 486},
        {"mnuAFOff", "mnuAmplFilter", 487},
        {"mnuDistFilter", "mnuAF", 448},
        {"mnuDFOn", "mnuDistFilter", 486},
        {"mnuDFNo", "mnuDistFilter", 487},
        {"mnuProfile", "", 234, false},
        {"mnuAProf", "mnuProfile", 235},
        {"mnuDProf", "mnuProfile", 236},
        {"mnuDProfOff", "mnuProfile", 237},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.name);
        auto* m = qobject_cast<forms::Menu*>(w().controlNamed(QString::fromLatin1(i.name)));
        // This exception has to stand before the ASSERT_NE below, which would otherwise end the
        // test on the one item that a window may leave out.
        if (std::string_view(i.name) == "mnuShwRlShp" && !w().offersRealShape()) {
            EXPECT_EQ(m, nullptr) << "a window without the real-shape view does not list it";
            continue;
        }
        ASSERT_NE(m, nullptr);
        const QString caption = std::holds_alternative<int>(i.caption) ? lang(std::get<int>(i.caption))
                                                                        : QString::fromLatin1(std::get<1>(i.caption));
        // Two empty texts would compare equal, so a caption missing from the language texts is
        // caught here and not by the comparison.
        EXPECT_FALSE(caption.isEmpty());
        EXPECT_EQ(m->Caption(), caption);
        EXPECT_EQ(m->ParentMenu() ? m->ParentMenu()->Name() : QString(), QString::fromLatin1(i.parent));
        EXPECT_EQ(m->Visible(), i.visible);
        EXPECT_EQ(m->Enabled(), i.enabled);
    }
    // The frame already has its caption while hidden; it is image processing that brings it into
    // view.
    EXPECT_EQ(w().Frame2->Caption(), lang(205));
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_EQ(w().Top(), 0);
    EXPECT_EQ(vendalModule().vendal().ActivePPForm, &w());
    EXPECT_EQ(w().StatusBar1->SimpleText(), QStringLiteral("CU000004.t06"));
}

// Covers the stored paper size and the printer list. PSize "1" means Letter and "0" means A4, and
// the printer list is read again at a later opening.
TEST_F(PulseEchoPP, PrintersAndPaper)
{
    // The list and the current printer are set before open(), since the window's printer items are
    // checked straight after it. "Ink" is the second name, so item 1 is the one expected to be
    // ticked.
    printers = {{QStringLiteral("Laser"), {}, {}}, {QStringLiteral("Ink"), {}, {}}, {QStringLiteral("Plotter"), {}, {}}};
    currentPrinter = QStringLiteral("Ink");
    save("mm");
    struct Case {
        const char* stored;
        bool letter;
        const char* after;
    };
    // "1" is a valid size and stays as it is. "2" is neither size, so the window falls back to A4
    // and the stored value becomes "0".
    for (const Case& c : {Case{"1", true, "1"}, Case{"2", false, "0"}}) {
        SCOPED_TRACE(c.stored);
        reg::writeString(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"PSize", QString::fromLatin1(c.stored));
        ASSERT_TRUE(open());
        EXPECT_EQ(w().mnuLetter->Checked(), c.letter);
        EXPECT_EQ(w().mnuA4->Checked(), !c.letter);
        EXPECT_EQ(reg::readString(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"PSize"), QString::fromLatin1(c.after))
            << "written at opening only when not 0 or 1";
        ASSERT_EQ(w().mnuPrinters->Count(), 3);
        EXPECT_EQ((*w().mnuPrinters)(2)->Caption(), QStringLiteral("Plotter"));
        EXPECT_TRUE((*w().mnuPrinters)(1)->Checked());
        EXPECT_FALSE((*w().mnuPrinters)(0)->Checked());
        EXPECT_TRUE(w().mnuPrintWhole->Enabled());
        w().Unload();
    }
    // The loop left "0" in the settings, so this opening starts on A4 and the final "1" can come
    // from nothing but the Letter click. It is read after Unload, so the test does not say whether
    // the click or the unloading writes it.
    ASSERT_TRUE(open());
    w().mnuLetter->click();
    w().Unload();
    EXPECT_EQ(reg::readString(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"PSize"), QStringLiteral("1"));

    // With no printer the window still opens, and its print items are disabled instead of hidden.
    // The image processing print item is looked at after mnuIP is clicked, because that click is
    // what shows it.
    printers.clear();
    ASSERT_TRUE(open());
    EXPECT_FALSE(w().HasPrinters());
    EXPECT_FALSE(w().mnuPrintTo->Enabled());
    EXPECT_FALSE(w().mnuPrintWhole->Enabled());
    EXPECT_FALSE(w().mnuPrintGraphics->Enabled());
    w().mnuIP->click();
    EXPECT_FALSE(w().mnuPrintIP->Enabled());
}

// Writes a file for each case, opens it and checks what the window derives from its values. The
// ruler settings are shared, not the window's own, so each case has to overwrite what the one
// before it left there.
TEST_F(PulseEchoPP, TheFileSetsUpTheArcTheLabelRowsTheRulersAndTheTick)
{
    struct Case {
        const char* unit;
        float diameter, base, depth, thick;
        const char* coloring;
        float arc;
        QString depths;
        const char* ticked; // nullptr: none
    };
    // The depth rows are thirteen values, twelve equal steps apart. For depth 0 and thickness 30
    // the step is 2.5, and in mm the later rows are rounded to whole numbers with halves going to
    // the even one: 2.5 gives 2, 7.5 gives 8, 12.5 gives 12. The first row keeps the file's depth,
    // so 2.5 stays 2.5 while the last, 22.5, becomes 22. In inches one decimal is kept, with a
    // step of 0.1.
    const Case cases[] = {
        {"mm", 200, 220, 0, 30, "Pseudo", 110, "0 2 5 8 10 12 15 18 20 22 25 28 30", "mnuColDefault"},
        {"mm", 200, 220, 2.5f, 20, "Thermal", 110, "2.5 4 6 8 9 11 12 14 16 18 19 21 22", "mnuColThermal"},
        {"in", 8, 10, 0.1f, 1.2f, "GrayScale", 4.88f, "0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1 1.1 1.2 1.3",
         "mnuColGray"},
        {"mm", 200, 220, 0, 30, nullptr, 110, "0 2 5 8 10 12 15 18 20 22 25 28 30", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coloring ? c.coloring : "an imported scale");
        save(c.unit, {{"PipeDiameter", c.diameter}, {"Base", c.base}, {"RegionDepth", c.depth},
                      {"RegionThick", c.thick}, {"Coloring", QString::fromLatin1(c.coloring ? c.coloring : "Pseudo")}});
        if (!c.coloring) { // a palette of no known colouring: the file names none
            QByteArray b = testsupport::readHostFile(sys::hostPath(kPEFile));
            // Exclusive-or changes the byte whatever value it had, so the saved palette is certain
            // to differ from the one written for "Pseudo". The depths and the arc are expected to
            // stay those of the first case.
            b[150 + 4 * 5] = char(b[150 + 4 * 5] ^ 0x10);
            ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kPEFile), b));
        }
        ASSERT_TRUE(open());
        EXPECT_FLOAT_EQ(w().BaseArcLength, c.arc);
        const QStringList rows = w().labelRows();
        ASSERT_EQ(rows.size(), 26);
        const QString u = QString::fromLatin1(c.unit);
        const QStringList depths = c.depths.split(u' ');
        // Rows come in pairs, a depth at the even index and its level at the odd one. The level
        // falls by 2 dB a pair: 12 at i = 0, 0 at i = 6 and -12 at i = 12, which makes 26 rows in
        // all.
        for (int i = 0; i <= 12; ++i) {
            EXPECT_EQ(rows[2 * i], lang(438) + depths[i] + u) << i;
            EXPECT_EQ(rows[2 * i + 1], lang(439) + QString::number(12 - 2 * i) + QStringLiteral(" db")) << i;
        }
        EXPECT_TRUE(w().MyColorScalePicture->Visible());
        const lornet::SharedSettings& scale = lornet::shared();
        EXPECT_EQ(scale.topRuler.Unit, u) << "the top ruler in the file's unit";
        EXPECT_EQ(scale.topRuler.DigAfterDecimal, u == u"mm" ? 2 : 3);
        // The ruler runs over the file's region without the rounding of the labels: depth 2.5 and
        // thickness 20 give 2.5 to 22.5. Its 12 large intervals match the 13 label pairs.
        EXPECT_FLOAT_EQ(scale.topRuler.LeftValue, c.depth);
        EXPECT_FLOAT_EQ(scale.topRuler.RightValue, c.depth + c.thick);
        EXPECT_EQ(scale.topRuler.LargeIntervals, 12);
        EXPECT_FLOAT_EQ(scale.bottomRuler.LeftValue, 12);
        EXPECT_FLOAT_EQ(scale.bottomRuler.RightValue, -12);
        EXPECT_EQ(scale.bottomRuler.Unit, QStringLiteral("dB"));
        // With no colouring named, c.ticked is null and the condition is false for all three
        // items, so the comparison of names is not reached with a null pointer.
        for (forms::Menu* m : {w().mnuColDefault, w().mnuColThermal, w().mnuColGray})
            EXPECT_EQ(m->Checked(), c.ticked && m->Name() == QLatin1String(c.ticked)) << m->Name().toStdString();
        EXPECT_TRUE(newCalls().filter(u"SetColors").isEmpty()) << "the map's colours are not set at opening";
        w().Unload();
        seen = 0;
    }
}

// Records whether the window was shown when a box came.
class PEWindowWatch : public forms::test::MessageBoxes {
public:
    // Has to be set before the first box comes: calling an empty std::function throws.
    std::function<bool()> visible;
    // One entry a box, in the order they came, so back() belongs to the latest one.
    std::vector<bool> whenShown;
    int messageBox(const forms::MessageBoxRequest& request) override
    {
        // Recorded before the base class answers, so the entry tells the window's state while the
        // box is up and not after it has been closed.
        whenShown.push_back(visible());
        return MessageBoxes::messageBox(request);
    }
};

// Opens a file for each pair of values and checks the box, its text and its moment. Both values
// count: 2 with 2 points brings a notice, while 2 with 1 point brings none.
TEST_F(PulseEchoPP, ThePulserReceiverNoticeComesOnceBeforeTheWindowShows)
{
    auto watch = std::make_shared<PEWindowWatch>();
    // The window is looked up when a box comes, not when the lambda is made, so the same watch
    // serves all the openings below.
    watch->visible = [this] { return w().Visible(); };
    const auto previous = forms::setMessageResponder(watch);
    struct Case {
        float mode, points;
        std::vector<int> notice; // the texts, one a line; none: no box
    };
    for (const Case& c : {Case{3, 2, {309, 310}}, Case{2, 2, {308}}, Case{0, 2, {}}, Case{4, 5, {}}, Case{2, 1, {}}}) {
        SCOPED_TRACE(c.mode);
        // Both values are put in place before save(), as the window learns them from the file it
        // opens.
        pr(40) = c.mode;
        pr(41) = c.points;
        save("mm");
        // The watch is shared by the cases and its list keeps growing, so a case is judged by the
        // growth since this point.
        const size_t before = watch->shown().size();
        // An answer is supplied just where a box is expected.
        if (!c.notice.empty())
            watch->answer(forms::vbOK);
        ASSERT_TRUE(open());
        if (c.notice.empty()) {
            EXPECT_EQ(watch->shown().size(), before);
        } else {
            // Two texts make one box of two lines, not two boxes: 309 and 310 are joined by a line
            // break and the count rises by one.
            QStringList lines;
            for (int id : c.notice)
                lines << lang(id);
            ASSERT_EQ(watch->shown().size(), before + 1);
            EXPECT_EQ(watch->shown().back().prompt, lines.join(QStringLiteral("\r\n")));
            EXPECT_EQ(watch->shown().back().title, QStringLiteral("Sorvik 2006"));
            EXPECT_EQ(watch->shown().back().icon(), forms::vbInformation);
            EXPECT_FALSE(watch->whenShown.back()) << "before the window shows";
        }
        EXPECT_TRUE(w().Visible());
        w().Unload();
    }
    forms::setMessageResponder(previous);
}

// The file is saved with another control's data in the place of the map's, so reading it gets as
// far as the map and stops there. What is set up before that point, such as the arc, keeps its
// value; what follows, such as the labels, stays empty.
TEST_F(PulseEchoPP, AScanTheMapRefusesOpensNoWindow)
{
    tmpl::test::AppendingControl other;
    other.data = "no scan of the map";
    save("mm", {}, &other);
    EXPECT_FALSE(open());
    EXPECT_FALSE(w().isLoaded()) << "unloaded unseen";
    EXPECT_EQ(vendalModule().vendal().ImageDataLoaded, vb::False);
    EXPECT_TRUE(w().labelRows().isEmpty()) << "no labels";
    EXPECT_FLOAT_EQ(w().BaseArcLength, 110) << "the arc comes before the map";
    EXPECT_TRUE(boxes().shown().empty());
}

// Follows a change of colouring both ways: from the menu to the scale and on to the map, and from
// the scale itself to the map. Image processing is switched on first because the colouring menu is
// hidden without it.
TEST_F(PulseEchoPP, EachColouringRecoloursTheMapAndMovesTheTicks)
{
    save("mm");
    ASSERT_TRUE(open());
    w().mnuIP->click();
    struct Case {
        forms::Menu* PPForm::*item;
        int32_t mode;
        const char* method;
        std::vector<forms::Menu* PPForm::*> ticked;
    };
    // The scale starts at mode 0, so the default colouring stands last: each click then really
    // changes the mode and raises the scale's event. With it first, that click would find its mode
    // already set and give one call instead of two.
    const Case cases[] = {
        {&PPForm::mnuColThermal, 1, "SetColorsThermal", {&PPForm::mnuColThermal}},
        {&PPForm::mnuColGray, 2, "SetColorsGray", {&PPForm::mnuColGray}},
        {&PPForm::mnuColDefault2, 3, "SetColorsDefault2", {&PPForm::mnuColDefault2}},
        {&PPForm::mnuColDefault, 0, "SetColorsDefault", {&PPForm::mnuColDefault}},
    };
    auto& scale = *w().Lornet1;
    scale.setColorMode(0);
    // Reading the calls also drops them from the next reading, so what the set-up caused does not
    // count against the first case.
    newCalls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        (w().*c.item)->click();
        EXPECT_EQ(scale.ColorMode(), c.mode);
        // The numbers are read from the scale after the click, so the expected call follows
        // whatever scale the mode has set and the test needs no fixed figures.
        const QString call = QStringLiteral("%1 %2 %3 %4")
                                 .arg(QString::fromLatin1(c.method))
                                 .arg(scale.NumberOfColors())
                                 .arg(scale.OriginLength())
                                 .arg(scale.Interval());
        EXPECT_EQ(newCalls(), (QStringList{call, call})) << "from ColorsChanged, then from the item";
        for (forms::Menu* m : {w().mnuColDefault, w().mnuColDefault2, w().mnuColThermal, w().mnuColGray})
            EXPECT_EQ(m->Checked(), m == w().*c.ticked[0]) << m->Name().toStdString();
    }
    // The mode is already 0 here, so the one call left is the menu item's own.
    w().mnuColDefault->click();
    EXPECT_EQ(newCalls().size(), 1) << "the same mode again raises no event";

    // The scale's own changes recolour the map by its mode; modes beyond 3 do not.
    scale.setNumberOfColors(40);
    EXPECT_EQ(newCalls(), QStringList{QStringLiteral("SetColorsDefault 40 %1 %2").arg(scale.OriginLength()).arg(
                              scale.Interval())});
    // The mode does change here, but it has no method on the map to go with it, so the map keeps
    // its colours.
    scale.setColorMode(lornet::LornetGrayShadow);
    EXPECT_TRUE(newCalls().isEmpty());
}

// Checks that a change made while the dialog is open reaches the map without waiting for the
// dialog to close, and that the window lends its scale to the dialog just for that time.
TEST_F(PulseEchoPP, TheCustomisedScaleRecoloursAtOnceAndTheBarAfterTheDialog)
{
    save("mm");
    ASSERT_TRUE(open());
    w().Lornet1->setColorMode(lornet::LornetThermal);
    newCalls();
    // Registered before the click, because the click opens a modal dialog and comes back after it
    // has closed. The Return key at the end is what closes it; without it the click would not come
    // back.
    harness.whenModal([this](forms::Form& dialog) {
        EXPECT_EQ(vendalModule().vendal().CurrentColorScale, w().Lornet1);
        w().Lornet1->setNumberOfColors(20);
        EXPECT_EQ(newCalls().filter(u"SetColorsThermal 20").size(), 1) << "at once";
        forms::test::pressKey(dialog, forms::vbKeyReturn);
    });
    w().mnuColCustom->click();
    // Shows that the handler really ran; had no dialog come, the checks inside it would have been
    // skipped without a sign.
    EXPECT_EQ(harness.modalPending(), 0u);
    EXPECT_EQ(vendalModule().vendal().CurrentColorScale, nullptr);
    EXPECT_FALSE(w().mnuColCustom->Checked()) << "no tick changes";
}

// Goes into image processing and out again, checking the menus, the read-outs and the exact calls
// that reach the map. A file in inches is used because its three decimals show in RoundConst.
TEST_F(PulseEchoPP, ImageProcessingOnAndOff)
{
    save("in");
    ASSERT_TRUE(open());
    EXPECT_EQ(w().RoundConst, 0);
    // The map is put on kind 1 before entering, so the Amplitude tick and the caption of the top
    // zoom below are seen to come from the map's state.
    map().setTopViewKind(1);
    newCalls();
    // Both ticks are set by hand so that entering has something to clear; otherwise the check on
    // mnuDistFilter would pass with no work done.
    w().mnuDistFilter->setChecked(true);
    w().mnuAmplFilter->setChecked(true);
    w().mnuIP->click();
    EXPECT_TRUE(w().mnuIP->Checked());
    EXPECT_FALSE(w().mnuDistFilter->Checked());
    EXPECT_EQ(w().RoundConst, 3);
    EXPECT_TRUE(w().Frame2->Visible());
    for (forms::Menu* m : {w().mnuZoom, w().mnuMeasure, w().mnuAF, w().mnuProfile, w().mnuColoring,
                           w().mnuTopViewMode, w().mnuROI, w().mnuPrintIP})
        EXPECT_TRUE(m->Visible()) << m->Name().toStdString();
    EXPECT_FALSE(w().mnuPrintNormal->Visible());
    EXPECT_FALSE(w().mnuPrimary->Visible());
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(text1(k), lang(291) + QStringLiteral("in"));
        EXPECT_EQ(text2(k), lang(291) + QStringLiteral("in"));
    }
    EXPECT_EQ(text1(3), QStringLiteral("Off"));
    EXPECT_EQ(w().Label1->Caption(), lang(452));
    EXPECT_EQ(w().Label6->Caption(), lang(451));
    EXPECT_TRUE(w().mnuATopView->Checked()) << "the map's amplitude top view";
    EXPECT_EQ(w().mnuZoomTop->Caption(), lang(491));
    EXPECT_TRUE(w().mnuDProfOff->Checked());
    EXPECT_TRUE(w().mnuAFOff->Checked());
    EXPECT_TRUE(w().mnuDFNo->Checked());
    // Entering makes one call on the map and hands back the kind it already had, so the user's top
    // view is not changed by switching the mode on.
    EXPECT_EQ(newCalls(), (QStringList{"TopViewKind 1"}));

    w().mnuDTopView->click();
    EXPECT_EQ(w().mnuZoomTop->Caption(), lang(493));
    EXPECT_EQ(map().TopViewKind(), 0);
    // Drops the calls of the click on Distance, leaving just those made by going out of image
    // processing.
    newCalls();
    w().mnuDistFilter->setChecked(true);
    w().mnuIP->click();
    EXPECT_FALSE(w().mnuDistFilter->Checked()) << "both filter checks reset on leaving";
    EXPECT_FALSE(w().mnuAmplFilter->Checked());
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_TRUE(w().mnuPrimary->Visible());
    EXPECT_TRUE(w().mnuPrintNormal->Visible());
    EXPECT_FALSE(w().mnuPrintIP->Visible());
    EXPECT_FALSE(w().mnuColoring->Visible());
    // The order is part of the check: profile, region of interest and both filters end before the
    // processing itself does, and the points are cleared after that. The top view kind comes last
    // and is 0, as Distance was chosen above.
    EXPECT_EQ(newCalls(), (QStringList{"ProfilingOff", "RoiOff", "AmplitudeFilterOff", "DepthFilterOff",
                                       "EndProcessing", "ClearAllTofPoints", "TopViewKind 0"}));
    EXPECT_FALSE(w().mnuPTOFClearAll->Enabled());
}

// Prints the normal report and the image processing report and searches their text for faults.
// Known wanted oddities are taken off the list first, so anything left fails the test and is shown
// with the whole report.
TEST_F(PulseEchoPP, ThePrintedReportsReadBackWithoutFaults)
{
    save("mm", {{"JobNo", QStringLiteral("J7")}});
    ASSERT_TRUE(open());
    // The item is clicked inside the capture, so the text returned is that of this one report, one
    // entry a page.
    const auto printed = [](forms::Menu* item) { return testsupport::printedText([item] { item->click(); }); };
    const QStringList whole = printed(w().mnuPrintWhole);
    ASSERT_EQ(whole.size(), 3);
    // A run-on that is wanted: where the data page's region cell has two blocks (the curved module's), the second
    // follows the first's last text on its line.
    QStringList faults = testsupport::reportTextFaults(whole);
    // removeAll does nothing when the text is not there, so the same line serves the modules that
    // have one block in the cell and those that have two.
    faults.removeAll(QStringLiteral("page 2: %1 = 200mm%2").arg(lang(507), lang(488).trimmed()));
    // A library whose text 270 opens no quote (the flat module's) closes the colouring's name with one all the same.
    if (!lang(270).endsWith(u'\''))
        faults.removeAll(QStringLiteral("page 2: ") + lang(270) + QStringLiteral("Pseudo'"));
    EXPECT_EQ(faults.join(u'\n').toStdString(), "") << whole.join(u'\f').toStdString();
    EXPECT_TRUE(whole[1].contains(lang(152) + QStringLiteral("1000 Ω"))) << "the damping in ohms";
    // The name closed by a quote (the opening one is text 270's own or the window's).
    EXPECT_TRUE(whole[1].contains(QRegularExpression(QRegularExpression::escape(lang(270)) + QStringLiteral("'?Pseudo'"))))
        << whole[1].toStdString();

    w().mnuIP->click();
    // Sets two points, at 10, 5 and at 20, 7, so that the report has points to print.
    for (int i = 0; i < 2; ++i) {
        map().moveCursor(float(10 + 10 * i), float(5 + 2 * i));
        w().mnuPTOFSet->click();
    }
    const QStringList processing = printed(w().mnuPrintIP);
    ASSERT_EQ(processing.size(), 2);
    EXPECT_EQ(testsupport::reportTextFaults(processing).join(u'\n').toStdString(), "")
        << processing.join(u'\f').toStdString();
    // The read-outs before any measurement: no value yet, in the file's unit.
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(processing[0].contains((*w().Label2)(k)->Caption() + QStringLiteral(" = ---mm")))
            << processing[0].toStdString();
    EXPECT_FALSE(processing[0].contains(u"= Depth")) << "a coordinate is no depth";
}

// Calls the window's handlers directly with chosen values, which tests the texts and ticks apart
// from the map's own measuring. The measured lengths are read under two regional settings, since
// the decimal sign follows the system's.
TEST_F(PulseEchoPP, TheMeasurementAndFiltrationReadOuts)
{
    save("mm");
    ASSERT_TRUE(open());
    w().mnuIP->click();
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma);
        sys::RegionalSettings regional = sys::RegionalSettings::english();
        if (comma) {
            regional.decimalSeparator = u',';
            regional.thousandSeparator = u'.';
        }
        sys::ScopedRegional scoped(regional);
        const QString d = comma ? QStringLiteral(",") : QStringLiteral(".");
        // The first point shows its own position and the second its distance from the first: 20
        // less 12.125 is 7.875, shown as 7.88. Both values lie exactly halfway, and the even last
        // digit wins each time, so 12.125 goes down to 12.12 and 7.875 goes up.
        w().Ostrum1_MeasureReadout(1, 0, 12.125f);
        EXPECT_EQ(text1(1), QStringLiteral("12") + d + QStringLiteral("12 mm")) << "the half to the even neighbour";
        w().Ostrum1_MeasureReadout(1, 1, 20);
        EXPECT_EQ(text2(1), QStringLiteral("7") + d + QStringLiteral("88 mm"));
        EXPECT_EQ(text1(1), QStringLiteral("12") + d + QStringLiteral("12 mm")) << "the first point stays";
    }
    w().Ostrum1_MeasureReadout(7, 0, 3.5f);
    EXPECT_EQ(text1(2), QStringLiteral("3.5 mm")) << "any other kind: the depth boxes";
    // A value of -1 is no reading but the sign to reset, and it sets both boxes of the kind back
    // to zero.
    w().Ostrum1_MeasureReadout(7, 0, -1);
    EXPECT_EQ(text1(2), QStringLiteral("0.0 mm"));
    EXPECT_EQ(text2(2), QStringLiteral("0.0 mm"));

    struct Level {
        int16_t level;
        QString caption;
        bool on;
    };
    // The captions fit a straight scale from 12 dB at level 0 to -12 dB at 253, about 0.095 dB a
    // level, so 254 comes out at -12.1. Level 255 lies outside the scale and means that the filter
    // is off.
    for (const Level& l : {Level{0, lang(450) + QStringLiteral("12 dB"), true},
                           Level{253, lang(450) + QStringLiteral("-12 dB"), true},
                           Level{254, lang(450) + QStringLiteral("-12.1 dB"), true}, Level{255, lang(451), false}}) {
        SCOPED_TRACE(l.level);
        w().Ostrum1_AmplitudeFilterChanged(l.level);
        EXPECT_EQ(w().Label6->Caption(), l.caption);
        EXPECT_EQ(w().mnuAFOn->Checked(), l.on);
        EXPECT_EQ(w().mnuAFOff->Checked(), !l.on);
    }
    // Distance is ticked first so that the move to Amplitude can be seen. The depth filter then
    // moves the tick back, and its -1 switches the filter off.
    w().mnuDTopView->click();
    w().Ostrum1_AmplitudeFilterChanged(100);
    EXPECT_TRUE(w().mnuATopView->Checked()) << "an amplitude filtration ticks Amplitude";
    w().Ostrum1_DepthFilterChanged(12.125f);
    EXPECT_EQ(w().Label1->Caption(), lang(453) + QStringLiteral("12.12 mm"));
    EXPECT_TRUE(w().mnuDTopView->Checked());
    EXPECT_TRUE(w().mnuDFOn->Checked());
    w().Ostrum1_DepthFilterChanged(-1);
    EXPECT_EQ(w().Label1->Caption(), lang(452));
    EXPECT_TRUE(w().mnuDFNo->Checked());
}

// Walks through the profile, filter, polygon, point, real-shape and zoom commands on one open
// window. The steps build on each other: the top view and the profile left by one block are the
// start of the next.
TEST_F(PulseEchoPP, ProfilesPointsAndTheOtherCommands)
{
    save("mm");
    ASSERT_TRUE(open());
    w().mnuIP->click();
    // A Y-profile disables Distance and ticks Amplitude; its end enables it with the map's kind.
    w().mnuDTopView->click();
    // The first argument picks the profile, 1 for Y and 0 for L and X. A pair of -1 values ends
    // the profile.
    w().Ostrum1_CursorReadout(1, 4.25f, 0);
    EXPECT_EQ(text1(3), QStringLiteral("Y=4.25 mm"));
    EXPECT_FALSE(w().mnuDTopView->Enabled());
    EXPECT_TRUE(w().mnuATopView->Checked());
    EXPECT_TRUE(w().mnuDProf->Checked());
    EXPECT_FLOAT_EQ(w().ProfileY, 4.25f);
    w().Ostrum1_CursorReadout(1, -1, -1);
    EXPECT_TRUE(w().mnuDTopView->Enabled());
    EXPECT_TRUE(w().mnuDTopView->Checked()) << "the map's kind is still distance";
    EXPECT_EQ(text1(3), lang(470));
    EXPECT_TRUE(w().mnuDProfOff->Checked());
    // An L,X-profile keeps L and X and clears Y; its end switches Distance to Amplitude.
    w().Ostrum1_CursorReadout(0, 125.5f, 12.25f);
    EXPECT_EQ(text1(3), QStringLiteral("L=125.5 mm, X=12.25 mm"));
    EXPECT_FLOAT_EQ(w().ProfileL, 125.5f);
    EXPECT_FLOAT_EQ(w().ProfileX, 12.25f);
    EXPECT_FLOAT_EQ(w().ProfileY, -1);
    EXPECT_TRUE(w().mnuAProf->Checked());
    w().Ostrum1_CursorReadout(0, -1, -1);
    EXPECT_TRUE(w().mnuATopView->Checked());
    EXPECT_FALSE(w().mnuDTopView->Checked());
    EXPECT_FLOAT_EQ(w().ProfileL, -1);

    // Distance filtering with a profile shown ends the profile first; Polygon touches no tick.
    w().mnuAProf->click();
    newCalls();
    w().mnuDFOn->click();
    // Just the first two calls are compared, as the order of ending the profile and starting the
    // filter is what counts here.
    EXPECT_EQ(newCalls().mid(0, 2), (QStringList{"ProfilingOff", "DepthFilterOn"}));
    EXPECT_TRUE(w().mnuDProfOff->Checked());
    // Turns a filter on so that Polygon has one to end. Both filters are switched off before the
    // polygon starts, whichever of them was on.
    w().mnuAFOn->click();
    newCalls();
    w().mnuPolygon->click();
    EXPECT_EQ(newCalls(), (QStringList{"AmplitudeFilterOff", "DepthFilterOff", "PolygonOn"}));
    // The answer is queued before the polygon closes, since the message comes during that call.
    boxes().answer(forms::vbOK);
    map().closePolygon();
    ASSERT_EQ(boxes().shown().size(), 1u) << "a polygon of no corners";
    EXPECT_EQ(boxes().shown()[0].prompt, lang(463));
    EXPECT_EQ(boxes().shown()[0].title, QStringLiteral("Attention"));
    EXPECT_EQ(boxes().shown()[0].icon(), 0);

    // Points: Set disabled at 10, both removes at 0.
    for (int i = 0; i < 10; ++i)
        w().mnuPTOFSet->click();
    EXPECT_EQ(map().PointCount(), 10);
    EXPECT_FALSE(w().mnuPTOFSet->Enabled());
    EXPECT_TRUE(w().mnuPTOFClearLast->Enabled());
    // Taking one point off leaves nine, which is below the limit, so Set is enabled again. Clear
    // all then empties the list and disables both removes.
    w().mnuPTOFClearLast->click();
    EXPECT_TRUE(w().mnuPTOFSet->Enabled());
    w().mnuPTOFClearAll->click();
    EXPECT_FALSE(w().mnuPTOFClearLast->Enabled());
    EXPECT_FALSE(w().mnuPTOFClearAll->Enabled());

    // Real shape at the centre of the screen in pixels (on a window that offers it).
    if (w().offersRealShape()) {
        // The position is half the primary screen in pixels: a screen of 1920 by 1080 gives 960
        // and 540.
        const QSize screen = QGuiApplication::primaryScreen()->size();
        newCalls();
        w().mnuShwRlShp->click();
        EXPECT_EQ(newCalls(), QStringList{QStringLiteral("ShowRealShape %1 %2 4")
                                              .arg(qRound(screen.width() / 2.0))
                                              .arg(qRound(screen.height() / 2.0))});
    }

    // A zoom: the boxes reset, the panel placed in the window, the frame hidden until the view closes.
    w().mnuZoomSide->click();
    EXPECT_EQ(text1(0), lang(291) + QStringLiteral("mm"));
    EXPECT_EQ(map().zoomedView(), 1);
    EXPECT_FALSE(w().Frame2->Visible());
    map().closeZoom();
    EXPECT_TRUE(w().Frame2->Visible());
}

// Shows that the rows and the ruler have different sources: the rows follow the map's window,
// while the ruler keeps the file's region of 2 to 26, that is 2 plus a thickness of 24.
TEST_F(PulseEchoPP, TheRegionOfInterestRedrawsTheRowsFromTheMapsWindow)
{
    save("mm", {{"RegionDepth", 2.0f}, {"RegionThick", 24.0f}});
    ASSERT_TRUE(open());
    w().mnuIP->click();
    w().mnuROIOff->click();
    // Read from the map after the click, so the rows are compared with the window the map has
    // then. The second value is a length and not an end: a start of 5 and an extent of 10 would
    // put 15 in the last depth row.
    const float a = map().RoiStart(), b = map().RoiExtent();
    EXPECT_TRUE(w().mnuROIOff->Checked());
    EXPECT_FLOAT_EQ(lornet::shared().topRuler.LeftValue, 2) << "the file's region while the region of interest is off";
    EXPECT_FLOAT_EQ(lornet::shared().topRuler.RightValue, 26);
    const QStringList rows = w().labelRows();
    ASSERT_EQ(rows.size(), 26);
    // Depths here are rounded to one decimal, and CStr drops a trailing zero, so a depth of 2.0
    // reads 2.
    EXPECT_EQ(rows[0], lang(438) + vb::CStr(vb::Round(a, 1)) + QStringLiteral("mm"));
    EXPECT_EQ(rows[24], lang(438) + vb::CStr(vb::Round(a + b, 1)) + QStringLiteral("mm"));
    EXPECT_EQ(rows[25], lang(439) + QStringLiteral("-12 db"));
}

} // namespace
} // namespace vendal06
