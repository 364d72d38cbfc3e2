// The planar post-processing window on files the Inspector saved, read back by
// the module's Reader: its menu tree, printers and paper, custom scales, the DAC
// notice, the layout, the imaging control's read-out events, filtration,
// colouring and the naming dialog, and the image-processing menus.
#include "planarpp.h"

#include <cssave.h>
#include <moduleclass.h>
#include <module1.h>
#include <palettes.h>

#include <forms/commoncontrols.h>
#include <forms/screen.h>
#include <outside/brantle06/pictures.h>
#include <system/regional.h>

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QCoreApplication>
#include <QRegularExpression>
#include <optional>

namespace golith06 {
namespace {

using forms::Menu;
using tmpl::test::LogAtBox;
using pptest::PlanarPP;
using pptest::recordedScan;

TEST_F(PlanarPP, TheMenuTreeAfterLoad)
{
    ASSERT_TRUE(openSaved());
    ASSERT_NE(qobject_cast<PPForm*>(&w()), nullptr);
    EXPECT_EQ(w().imaging()->metaObject()->className(), std::string("fenwright::FenwrightCtrl"));
    // An index of -1 marks a menu item that stands alone; 0 and up is a place in a control array,
    // such as mnuPrinters. The level is the depth in the tree, 1 for an entry of the menu bar.
    struct Row {
        const char* name;
        int index, level;
        int text; // the language text of the caption, 0: the caption given
        const char* caption;
        bool visible, checked;
    };
    // Visible is each item's own flag, not whether the operator can see it: the four zoom items
    // are expected visible although their parent mnuZoom is hidden until image processing is
    // switched on.
    const Row rows[] = {
        {"mnuFile", -1, 1, 206, "", true, false},
        {"mnuPrintTo", -1, 2, 207, "", true, false},
        {"mnuPrinters", 0, 3, 0, "Laser", true, false},
        {"mnuPrinters", 1, 3, 0, "PDF", true, true},
        {"mnuSep1", -1, 3, 414, "", true, false},
        {"mnuA4", -1, 3, 208, "", true, true},
        {"mnuLetter", -1, 3, 209, "", true, false},
        {"mnuPrintNormal", -1, 2, 210, "", true, false},
        {"mnuPrintWhole", -1, 3, 211, "", true, false},
        {"mnuPrintGraphics", -1, 3, 212, "", true, false},
        {"mnuPrintIP", -1, 2, 210, "", false, false},
        {"mnuSep", -1, 2, 414, "", true, false},
        {"mnuExit", -1, 2, 333, "", true, false},
        {"mnuView", -1, 1, 213, "", true, false},
        {"mnuPrimary", -1, 2, 214, "", true, false},
        {"mnuObject", -1, 3, 243, "", true, false},
        {"mnuData", -1, 3, 215, "", true, false},
        {"mnuInstrument", -1, 3, 216, "", true, false},
        {"mnuProbe", -1, 3, 217, "", true, false},
        {"mnuSorvikData", -1, 3, 218, "", true, false},
        {"mnuIP", -1, 2, 416, "", true, false},
        {"mnuZoom", -1, 2, 219, "", false, false},
        {"mnuZoomTrajectory", -1, 3, 220, "", true, false},
        {"mnuZoomTop", -1, 3, 221, "", true, false},
        {"mnuZoomSide", -1, 3, 330, "", true, false},
        {"mnuZoomEnd", -1, 3, 329, "", true, false},
        {"mnuColoring", -1, 2, 417, "", false, false},
        {"mnuColDefault", -1, 3, 0, "Pseudo", true, true},
        {"mnuColThermal", -1, 3, 0, "Thermal", true, false},
        {"mnuColGray", -1, 3, 0, "GrayScale", true, false},
        {"mnuColCustom", -1, 3, 222, "", false, false},
        {"mnuSubCustom", 0, 4, 0, "Custom1", true, false},
        {"mnuCustomSep", -1, 4, 414, "", true, false},
        {"mnuFileDefined", -1, 4, 224, "", true, false},
        {"mnuFDSave", -1, 4, 225, "", true, false},
        {"mnuSepCol", -1, 2, 414, "", true, false},
        {"mnuAScanPattern", -1, 2, 220, "", true, false},
        {"mnuBlack", -1, 3, 226, "", true, true},
        {"mnuGray", -1, 3, 227, "", true, false},
        {"mnuMeasure", -1, 1, 228, "", false, false},
        {"mnuMeasureLength", -1, 2, 229, "", true, false},
        {"mnuMeasureWidth", -1, 2, 230, "", true, false},
        {"mnuMeasureThick", -1, 2, 231, "", true, false},
        {"mnuAF", -1, 1, 232, "", false, false},
        {"mnuAF1", -1, 2, 418, "", true, false},
        {"mnuAF2", -1, 2, 419, "", true, false},
        {"mnuAF3", -1, 2, 420, "", true, false},
        {"mnuAF4", -1, 2, 421, "", true, false},
        {"mnuAF5", -1, 2, 422, "", true, false},
        {"mnuAF6", -1, 2, 423, "", true, false},
        {"mnuAF7", -1, 2, 424, "", true, false},
        {"mnuAF8", -1, 2, 425, "", true, false},
        {"mnuAF9", -1, 2, 426, "", true, false},
        {"mnuAF10", -1, 2, 427, "", true, false},
        {"mnuAF11", -1, 2, 428, "", true, false},
        {"mnuAF12", -1, 2, 429, "", true, false},
        {"mnuAFNo", -1, 2, 233, "", true, true},
        {"mnuProfile", -1, 1, 234, "", false, false},
        {"mnuLW", -1, 2, 235, "", true, false},
        {"mnuY", -1, 2, 236, "", true, false},
        {"mnuProfOff", -1, 2, 237, "", true, true},
        {"mnuRecoverAScan", -1, 1, 238, "", false, false},
        {"mnuAddPoint", -1, 2, 239, "", true, false},
        {"mnuClearLast", -1, 2, 240, "", true, false},
        {"mnuClearAll", -1, 2, 241, "", true, false},
    };
    // Counting the form's menus against the table makes an extra item fail the test; the loop over
    // the rows alone would only notice a missing one.
    int menus = 0;
    for (forms::Control* c : w().Controls())
        menus += qobject_cast<Menu*>(c) != nullptr;
    EXPECT_EQ(menus, int(std::size(rows))) << "no real-shape item, no scanning-area items";
    for (const Row& r : rows) {
        Menu* m = nullptr;
        // The index is needed beside the name because the items of a control array share one name:
        // both printers are called mnuPrinters.
        for (forms::Control* c : w().Controls())
            if (c->Name() == QLatin1String(r.name) && c->Index() == r.index)
                m = qobject_cast<Menu*>(c);
        ASSERT_NE(m, nullptr) << r.name;
        // The level is one more than the number of parents, so mnuSubCustom, with three menus
        // above it, gives 4.
        int level = 1;
        for (Menu* p = m->ParentMenu(); p; p = p->ParentMenu())
            ++level;
        EXPECT_EQ(level, r.level) << r.name;
        EXPECT_EQ(m->Caption(), r.text ? lang(r.text) : QString::fromUtf8(r.caption)) << r.name;
        EXPECT_EQ(m->Visible(), r.visible) << r.name;
        EXPECT_TRUE(m->Enabled()) << r.name;
        EXPECT_EQ(m->Checked(), r.checked) << r.name;
    }
    EXPECT_EQ(w().mnuAddPointBottom, nullptr);
    EXPECT_EQ(w().mnuAddPointTop, nullptr);
    EXPECT_EQ(w().mnuRealShape, nullptr);
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_EQ(w().Frame2->Caption(), lang(205));
    EXPECT_EQ(w().StatusBar1->SimpleText(), QStringLiteral("Q2000007.t06"));
    EXPECT_NEAR(w().Width(), 640 * forms::Screen.TwipsPerPixelX(), 60);
    EXPECT_NEAR(w().Height(), 480 * forms::Screen.TwipsPerPixelY(), 60);
    // The image reaches the control as it shows a stored scan: no work mode is set.
    const QStringList first = calls();
    // Opening a file sets seenCalls to 0, so this list starts with the control's first logged
    // call. Order matters here: the image block, then the defect block, then the 13 colours.
    EXPECT_EQ(first.mid(0, 3), (QStringList{QStringLiteral("LoadImageData %1").arg(recordedScan().first.size()),
                                            QStringLiteral("LoadDefectData %1").arg(recordedScan().second.size()),
                                            QStringLiteral("SetColors 13")}));
    EXPECT_FALSE(first.join(u'\n').contains(QStringLiteral("WorkMode")));
    EXPECT_EQ(fw().WorkMode(), 1);
    // recordedScan() adds one indication for each of its four ticks, so a count of 4 shows that
    // the defect block came through saving, reading and loading.
    EXPECT_EQ(fw().IndicationCount(), 4);
}

// The stored PSize is read when the window opens and written back normalised. "1" means Letter and
// stays "1"; "2", an empty text and a missing value all fall back to A4 and leave "0" behind.
TEST_F(PlanarPP, PrintersAndPaper)
{
    struct Case {
        const char* stored; // nullptr: none
        bool letter;
        const char* after;
    };
    const Case cases[] = {{"1", true, "1"}, {"2", false, "0"}, {"", false, "0"}, {nullptr, false, "0"}};
    for (const Case& c : cases) {
        reg::Key key = reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        if (c.stored)
            key.writeString(u"PSize", QString::fromLatin1(c.stored));
        else
            key.deleteValue(u"PSize");
        ASSERT_TRUE(openSaved());
        const QString label = c.stored ? QString::fromLatin1(c.stored) : QStringLiteral("none");
        EXPECT_EQ(w().mnuLetter->Checked(), c.letter) << label.toStdString();
        EXPECT_EQ(w().mnuA4->Checked(), !c.letter) << label.toStdString();
        // A missing value is read as an empty text, which matches none of the expected results, so
        // the check also fails if nothing was written.
        EXPECT_EQ(key.readString(u"PSize").value_or(QString()), QString::fromLatin1(c.after)) << label.toStdString();
        w().Unload();
    }

    // Two printers of the current name: the later one is ticked.
    printers = {{QStringLiteral("PDF"), {}, {}}, {QStringLiteral("Laser"), {}, {}}, {QStringLiteral("PDF"), {}, {}}};
    ASSERT_TRUE(openSaved());
    ASSERT_EQ(w().mnuPrinters->Count(), 3);
    // The array follows the printer list, so 0 and 2 are the two entries named PDF. Item 0 must
    // stay clear although its name matches too.
    EXPECT_FALSE((*w().mnuPrinters)(0)->Checked());
    EXPECT_FALSE((*w().mnuPrinters)(1)->Checked());
    EXPECT_TRUE((*w().mnuPrinters)(2)->Checked());
    w().Unload();

    // No printer: the print items disabled, A4 and neither paper ticked.
    printers.clear();
    // Letter is stored on purpose: with a printer present this value would tick mnuLetter, so two
    // clear items show that the missing printer decides.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"PSize", QStringLiteral("1"));
    ASSERT_TRUE(openSaved());
    for (Menu* m : {w().mnuPrintTo, w().mnuPrintWhole, w().mnuPrintGraphics})
        EXPECT_FALSE(m->Enabled()) << m->Name().toStdString();
    EXPECT_FALSE(w().mnuA4->Checked());
    EXPECT_FALSE(w().mnuLetter->Checked());
}

TEST_F(PlanarPP, CustomScalesListedAndRemovedAtClose)
{
    // The scales must be stored before the file is opened, because the test reads the custom menu
    // as it stands right after loading.
    storeScale(QStringLiteral("Alpha"), tmpl::ThermalPalette());
    storeScale(QStringLiteral("Beta"), tmpl::GrayscalePalette());
    storeScale(QStringLiteral("Gamma"), tmpl::ThermalPalette());
    ASSERT_TRUE(openSaved());
    EXPECT_TRUE(w().mnuColCustom->Visible());
    ASSERT_EQ(w().mnuSubCustom->Count(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << (*w().mnuSubCustom)(i)->Caption();
    EXPECT_EQ(names, (QStringList{"Alpha", "Beta", "Gamma"}));
    // The menu the entries stood in outlives the unload until its window
    // goes; the form's controls do not.
    const QPointer<QMenu> custom = w().mnuColCustom->subMenu();
    ASSERT_TRUE(custom);
    // The action addresses are taken while the controls still exist. After Unload they may point
    // at destroyed objects, so they may only be compared, never dereferenced.
    const QList<QAction*> entries{(*w().mnuSubCustom)(0)->action(), (*w().mnuSubCustom)(1)->action(),
                                  (*w().mnuSubCustom)(2)->action()};
    // Answers in the order of entries, not of the menu, so each flag belongs to a known item: 0 is
    // Alpha, 1 Beta, 2 Gamma.
    auto listed = [&] {
        QList<bool> in;
        for (QAction* a : entries)
            in << custom->actions().contains(a);
        return in;
    };
    ASSERT_EQ(listed(), (QList<bool>{true, true, true}));
    w().Unload();
    ASSERT_TRUE(custom);
    EXPECT_EQ(listed(), (QList<bool>{true, false, false})) << "items 2 and 1 removed";
}

// The responder takes a snapshot at the moment the message box is asked for. Looking at the log
// and the window after openSaved() would be too late, since loading has gone on by then.
TEST_F(PlanarPP, TheDacNoticeOnceAfterTheImageAndBeforeTheWindowShows)
{
    // Only the value 1 brings the notice. The 2 is there to show that the flag is compared with 1
    // and not merely tested for being other than zero.
    for (int16_t flag : {1, 0, 2}) {
        // What the control was told by then, and whether the window showed.
        auto responder = std::make_shared<LogAtBox>([this] {
            // The window's state is appended as the last entry of the snapshot, which is why the
            // check further down looks at logAtBox.back().
            return fw().callLog() << (w().Visible() ? QStringLiteral("shown") : QStringLiteral("not shown"));
        });
        const auto previous = forms::setMessageResponder(responder);
        set(u"HasActiveDac", flag);
        ASSERT_TRUE(openSaved());
        // The earlier responder goes back before the first check that could leave the test, so a
        // failed ASSERT below cannot leave this one installed.
        forms::setMessageResponder(previous);
        if (flag != 1) {
            EXPECT_TRUE(responder->shown.empty()) << flag;
        } else {
            ASSERT_EQ(responder->shown.size(), 1u);
            const forms::MessageBoxRequest& box = responder->shown[0];
            EXPECT_EQ(box.prompt, QStringLiteral("The flaw images are normalized with respect to the DAC.\r"
                                                 "0 dB - color corresponds to the echo amplitudes equal to the DAC level"));
            EXPECT_EQ(box.title, QStringLiteral("Attention"));
            EXPECT_EQ(box.buttons(), std::vector<int>{forms::vbOK});
            EXPECT_TRUE(box.systemModal());
            // These two checks place the box between two steps of loading: the image block has
            // been handed over, the colours have not.
            EXPECT_TRUE(responder->logAtBox.join(u'\n').contains(QStringLiteral("LoadImageData")));
            EXPECT_FALSE(responder->logAtBox.join(u'\n').contains(QStringLiteral("SetColors")));
            EXPECT_EQ(responder->logAtBox.back(), QStringLiteral("not shown"));
            EXPECT_TRUE(w().Visible());
        }
        w().Unload();
    }
}

TEST_F(PlanarPP, TheStripAndTheControlSitAtTheRightEdge)
{
    ASSERT_TRUE(openSaved());
    const double px = forms::Screen.TwipsPerPixelX(), py = forms::Screen.TwipsPerPixelY();
    forms::Control* strip = w().controlNamed(QStringLiteral("IColScale1"));
    forms::Control* view = w().controlNamed(QStringLiteral("Fenwright1"));
    // The first round checks the layout as loading left it; the second widens the window by 900
    // twips and checks that strip and control have followed the right edge.
    for (double wider : {0.0, 900.0}) {
        if (wider > 0) {
            w().Move(w().Left(), w().Top(), w().Width() + wider, w().Height());
            // Handles the pending events before measuring, so that a resize still waiting in the
            // queue has taken effect.
            QCoreApplication::processEvents();
        }
        // Positions are chained from the right: the strip ends 2 pixels before the inner edge, and
        // the control ends 2 pixels before the strip. Both are held to 1 twip.
        EXPECT_NEAR(strip->Left() + strip->Width(), w().ScaleWidth() - 2 * px, 1) << wider;
        EXPECT_NEAR(view->Left() + view->Width(), strip->Left() - 2 * px, 1) << wider;
        EXPECT_NEAR(strip->Top(), 5 * py, 1);
        EXPECT_NEAR(view->Top(), 5 * py, 1);
        // The read-out frame is centred in the room left of the control: half of what remains when
        // its own width is taken from the control's left edge.
        EXPECT_NEAR(w().Frame2->Left(), (view->Left() - w().Frame2->Width()) / 2, 15) << wider;
        EXPECT_EQ(w().Frame2->Top(), view->Top());
    }
}

// ---- the imaging control's events ----------------------------------------------

TEST_F(PlanarPP, MeasureReadouts)
{
    // The rows of one unit run in one window and build on each other: a second point is shown as
    // its distance from the first one of the same kind. Reordering rows changes the expected
    // texts.
    struct Case {
        const char* unit;
        int32_t kind, point;
        float value;
        const char* text1; // the first box after the event, nullptr: as it was
        const char* text2;
    };
    // Weld width 20: X is measured from the weld centre, 10 − value.
    const Case cases[] = {
        {"mm", 1, 0, 4, "6 mm", nullptr},
        {"mm", 1, 1, 7, "6 mm", "-3 mm"},
        {"mm", 0, 0, 12.34f, "12.3 mm", nullptr},
        {"mm", 0, 1, 20, "12.3 mm", "7.7 mm"}, // from the first point as shown
        {"mm", 2, 0, 0.25f, "0.2 mm", nullptr}, // a half to the even digit
        {"in", 0, 0, 0.48765f, "0.488 in", nullptr},
        {"in", 2, 1, 1.5f, nullptr, "1.5 in"}, // no first point: the point's own coordinate
    };
    // Starts empty so that the first row differs from it and opens a window. Afterwards a new
    // window is opened only where the unit changes.
    const char* unit = "";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " kind " << c.kind << " point " << c.point << " " << c.value);
        if (QLatin1String(unit) != QLatin1String(c.unit)) {
            // On the first row there is no window yet to unload.
            if (*unit)
                w().Unload();
            unit = c.unit;
            start(unit);
            // start() has just set a weld width of 20; the inch rows replace it before the file is
            // saved, as the width is among the settings the Inspector holds for it.
            if (QLatin1String(unit) == QLatin1String("in"))
                set(u"WeldWidth", 0.8f);
            ASSERT_TRUE(openSaved());
            w().mnuIP->click();
        }
        // Kept for rows without a text1, where the event must leave the first box as it was.
        const QString before = text1(c.kind);
        fw().takePointValue(c.kind, c.point, c.value);
        EXPECT_EQ(text1(c.kind), c.text1 ? QString::fromUtf8(c.text1) : before);
        if (c.text2) {
            EXPECT_EQ(text2(c.kind), QString::fromUtf8(c.text2));
        }
        // No kind and point pair occurs twice within a unit, so a matching entry in the window's
        // log comes from this row's event and not from an earlier one.
        EXPECT_TRUE(fw().callLog().contains(QStringLiteral("GetPointValue %1 %2").arg(c.kind).arg(c.point)));
    }
    // The last row sent a second point of kind 2 without a first. The first box therefore still
    // holds its placeholder, and the second showed the plain 1.5 in.
    EXPECT_EQ(text1(2), placeholder()) << "the placeholder begins with no number";
}

// On the stored scan's top view the operator's points read the axes the
// window names them by: L the travel along the weld, X the place across it
// from the weld centre (the weld 20 wide); the profiling line and the
// recovered A-scan's panel name the same point alike.
TEST_F(PlanarPP, TheTopViewsPointsReadLAlongTheWeldAndXAcrossIt)
{
    ASSERT_TRUE(openSaved());
    w().mnuIP->click();
    const auto g = fw().geometry();
    const auto at = [&](float across, float along) { return g.topPixel(across, along); };
    // One pixel of the top view each way, in mm.
    const auto rect = g.rect(volumeimaging::View::Top);
    // The control's X runs along the weld and down the top view, so its range is divided by the
    // height; its L runs across the weld and is divided by the width.
    const double alongPixel = (g.xMax() - g.xMin()) / rect.height(), acrossPixel = g.lMax() / rect.width();
    // Takes the part before the first blank, so "30 mm" is read as 30.
    const auto number = [](const QString& text) { return text.section(u' ', 0, 0).toDouble(); };

    w().mnuMeasureLength->click();
    // The click has started a new measurement, so the first point taken fills the first box with
    // 100 and the second shows the difference, 130 − 100 = 30.
    for (float along : {100.0f, 130.0f}) {
        fw().pointAt(at(4, along));
        fw().takeMeasurePoint();
    }
    EXPECT_NEAR(number(text1(0)), 100, alongPixel) << text1(0).toStdString();
    // The difference rests on two points, each of which may be off by a pixel, hence twice the
    // tolerance.
    EXPECT_NEAR(number(text2(0)), 30, 2 * alongPixel) << text2(0).toStdString();
    w().mnuMeasureWidth->click();
    for (float across : {4.0f, 14.0f}) {
        fw().pointAt(at(across, 100));
        fw().takeMeasurePoint();
    }
    EXPECT_NEAR(number(text1(1)), 10 - 4, acrossPixel) << text1(1).toStdString();
    // The points at 4 and 14 lie at 10 − 4 = 6 and 10 − 14 = -4 from the weld centre, and -4 − 6
    // gives -10.
    EXPECT_NEAR(number(text2(1)), -10, 2 * acrossPixel) << text2(1).toStdString();

    // The profiling line at (4 across, 100 along): X the other way round, as the window has it.
    w().mnuLW->click();
    fw().pointAt(at(4, 100));
    const QString line = w().Label5->Caption();
    const QRegularExpressionMatch profile =
        QRegularExpression(QStringLiteral("^L=(-?[0-9.]+)mm, X=(-?[0-9.]+)mm$")).match(line);
    ASSERT_TRUE(profile.hasMatch()) << line.toStdString();
    EXPECT_NEAR(profile.captured(1).toDouble(), 100, alongPixel);
    // The profiling line subtracts the centre from the place, 4 − 10 = -6, where measuring the
    // same place gave +6.
    EXPECT_NEAR(profile.captured(2).toDouble(), 4 - 10, acrossPixel);
    // The recovery point there names it as the profiling line does.
    w().mnuAddPoint->click();
    // PrintProcessing is called by name with its argument passed by reference, so the value has to
    // live in a variable. Its effect is read from ProcessingCaption() just below.
    std::vector<vb::Variant> first{int16_t(0)};
    com::invokeByRef(&fw(), u"PrintProcessing", com::CallKind::Method, first);
    const QRegularExpressionMatch point =
        QRegularExpression(QStringLiteral("L = (-?[0-9.]+), X = (-?[0-9.]+)")).match(fw().ProcessingCaption());
    ASSERT_TRUE(point.hasMatch()) << fw().ProcessingCaption().toStdString();
    // Compared with the numbers in the profiling caption, not with 100 and -6. Both texts name the
    // same pixel, so the error of hitting a pixel drops out and the tolerance can be small.
    EXPECT_NEAR(point.captured(1).toDouble(), profile.captured(1).toDouble(), 0.051);
    EXPECT_NEAR(point.captured(2).toDouble(), profile.captured(2).toDouble(), 0.051);
}

// The second box is computed from the text of the first, so the decimal comma has to be read as
// well as written. Stopping at the comma would turn 12,3 into 12 and give 20 − 12 = 8 in place of
// 7,7.
TEST_F(PlanarPP, ProjectionsReadTheRegionalSeparator)
{
    sys::RegionalSettings comma = sys::RegionalSettings::english();
    comma.decimalSeparator = u',';
    comma.thousandSeparator = u'.';
    // Must be in force before the file is opened and stay so to the end of the test, since texts
    // are written and read back throughout.
    sys::ScopedRegional regional(comma);
    ASSERT_TRUE(openSaved());
    fw().takePointValue(0, 0, 12.34f);
    EXPECT_EQ(text1(0), QStringLiteral("12,3 mm"));
    fw().takePointValue(0, 1, 20);
    EXPECT_EQ(text2(0), QStringLiteral("7,7 mm"));
    fw().takePointValue(1, 0, 4.5f);
    fw().takePointValue(1, 1, 7);
    // The points lie at 10 − 4.5 = 5.5 and 10 − 7 = 3 from the weld centre, and 3 − 5.5 is -2.5.
    EXPECT_EQ(text2(1), QStringLiteral("-2,5 mm"));
}

TEST_F(PlanarPP, MeasureResetCursorAndProfileEnd)
{
    ASSERT_TRUE(openSaved());
    // Fills the first boxes with "1" and the second ones with "2", so that a box that was reset
    // can be told from one left alone.
    fillReadouts();
    // Neither call may clear anything: the first names a valid kind but has a Flag other than 0,
    // the second has Flag 0 but a kind that has no boxes.
    pw().Fenwright1_MeasureReset(2, 1);
    pw().Fenwright1_MeasureReset(5, 0);
    EXPECT_EQ(text1(2), QStringLiteral("1"));
    w().mnuMeasureThick->click(); // the control resets its kind with Flag 0
    EXPECT_EQ(text1(2), placeholder());
    EXPECT_EQ(text2(2), placeholder());
    // A reset concerns one kind only, so the boxes of the two others keep their filling.
    for (int i : {0, 1}) {
        EXPECT_EQ(text1(i), QStringLiteral("1"));
        EXPECT_EQ(text2(i), QStringLiteral("2"));
    }

    w().mnuLW->click();
    fw().putCursor(15, 100, 3); // 15 across (the control's L), 100 along the weld (its X)
    EXPECT_EQ(w().Label1->Caption(), lang(295));
    // The place across is shown from the weld centre as 15 − 10 = 5, with the sign opposite to the
    // measuring boxes.
    EXPECT_EQ(w().Label5->Caption(), QStringLiteral("L=100mm, X=5mm"));
    w().mnuY->click();
    fw().putCursor(100, 15, 7.25f);
    // 7.25 lies halfway between two tenths and goes to the even digit, 7.2.
    EXPECT_EQ(w().Label5->Caption(), QStringLiteral("Y=7.2mm"));

    // A profile mode other than 0 changes nothing; 0 is Profiling Off.
    calls();
    // The handler is called directly while the control is still profiling along Y, the case in
    // which it must leave the menu ticks alone.
    pw().Fenwright1_ProfileModeChanged();
    EXPECT_TRUE(calls().filter(QStringLiteral("ProfilingOff")).isEmpty());
    EXPECT_TRUE(w().mnuY->Checked());
    fw().ProfilingOff();
    // Filled only after ProfilingOff(), so that the empty boxes checked below are the work of the
    // handler called next.
    fillReadouts();
    pw().Fenwright1_ProfileModeChanged();
    EXPECT_TRUE(w().mnuProfOff->Checked());
    EXPECT_FALSE(w().mnuY->Checked());
    EXPECT_EQ(w().Label1->Caption(), lang(326));
    EXPECT_EQ(w().Label5->Caption(), QString());
    EXPECT_TRUE(readoutsEmpty());
}

TEST_F(PlanarPP, ThePanelBorrowsTheReadoutFrame)
{
    ASSERT_TRUE(openSaved());
    w().mnuIP->click();
    ASSERT_TRUE(w().Frame2->Visible());
    forms::Control* view = w().controlNamed(QStringLiteral("Fenwright1"));
    // Puts the control's left edge at a known place before the zoom, so that the numbers in the
    // logged answer do not depend on where the layout had put it.
    view->Move(400 * forms::Screen.TwipsPerPixelX(), view->Top());
    fw().ZoomView(fenwright::ZoomSide);
    EXPECT_FALSE(w().Frame2->Visible());
    // ViewResized passes its arguments by reference. The window answers through them with its own
    // handle and two numbers, and the control logs what it got back.
    EXPECT_TRUE(fw().callLog().contains(QStringLiteral("ViewResized answered %1 99 5").arg(w().hWnd())));
    fw().ZoomView(fenwright::NoZoom);
    EXPECT_TRUE(w().Frame2->Visible());
}

TEST_F(PlanarPP, PointsChangedSetsTheRecoveryItems)
{
    ASSERT_TRUE(openSaved());
    w().mnuIP->click();
    ASSERT_TRUE(w().mnuRecoverAScan->Visible()) << "the scan has traces";
    EXPECT_FALSE(w().mnuClearAll->Enabled());
    EXPECT_FALSE(w().mnuClearLast->Enabled());
    struct Case {
        int points;
        bool clear, add;
    };
    // The order counts, as points pile up: three clicks reach 3, seven more reach 10, where adding
    // is disabled, and Clear All then returns to 0 and enables it again.
    for (const Case& c : {Case{3, true, true}, Case{10, true, false}, Case{0, false, true}}) {
        if (c.points == 0) {
            w().mnuClearAll->click();
        } else {
            // Ends only if each click raises the count, so no row may ask for more than the ten
            // points at which the item is disabled.
            while (fw().PointCount() < c.points)
                w().mnuAddPoint->click();
        }
        EXPECT_EQ(fw().PointCount(), c.points);
        EXPECT_EQ(w().mnuClearAll->Enabled(), c.clear) << c.points;
        EXPECT_EQ(w().mnuClearLast->Enabled(), c.clear) << c.points;
        EXPECT_EQ(w().mnuAddPoint->Enabled(), c.add) << c.points;
    }
    EXPECT_EQ(w().mnuAddPoint->subMenu(), nullptr) << "one plain item";
    // Three and seven clicks make ten calls in all. The pattern is anchored at both ends so that
    // only the plain AddPoint entry is counted.
    EXPECT_EQ(fw().callLog().filter(QRegularExpression(QStringLiteral("^AddPoint$"))).size(), 10);
}

// ---- filtration and colouring ----------------------------------------------------

TEST_F(PlanarPP, FiltrationItems)
{
    ASSERT_TRUE(openSaved());
    w().mnuIP->click();
    // The place in this list is the level the control gets. The texts are compared letter by
    // letter, so the uneven blanks in the last ones are part of what is expected.
    const char* const labels[12] = {
        "Filtration Level: >12 dB", "Filtration Level: >10 dB", "Filtration Level: >8 dB",
        "Filtration Level: >6 dB",  "Filtration Level: >4 dB",  "Filtration Level: >2 dB",
        "Filtration Level: >0 dB",  "Filtration Level: >-2 dB", "Filtration Level: >-4 dB",
        "Filtration Level: >-6 dB", "Filtration Level: > -8 dB", "Filtration Level: >-10dB",
    };
    // The twelve levels and then the item for no filtration, so that the check for a single tick
    // covers the whole group.
    std::vector<Menu*> all(w().mnuAFLevel.begin(), w().mnuAFLevel.end());
    all.push_back(w().mnuAFNo);
    auto tickedItems = [&] {
        std::vector<Menu*> out;
        for (Menu* m : all)
            if (m->Checked())
                out.push_back(m);
        return out;
    };
    // 12 is one past the last label and stands for no filtration, with its caption taken from the
    // language texts.
    for (int i = 0; i <= 12; ++i) {
        Menu* item = i < 12 ? w().mnuAFLevel[size_t(i)] : w().mnuAFNo;
        // Refilled on every round; otherwise boxes emptied by the item before would pass the check
        // at the end.
        fillReadouts();
        calls();
        item->click();
        EXPECT_EQ(fw().FiltrationLevel(), i);
        EXPECT_EQ(w().Label6->Caption(), i < 12 ? QString::fromLatin1(labels[i]) : lang(288));
        EXPECT_EQ(tickedItems(), std::vector<Menu*>{item}) << i;
        EXPECT_TRUE(calls().contains(QStringLiteral("Redraw"))) << i;
        EXPECT_TRUE(readoutsEmpty()) << i;
    }
}

TEST_F(PlanarPP, NoFiltrationIsTickedBeforeTheLevelReachesTheControl)
{
    ASSERT_TRUE(openSaved());
    // Gives the control a level other than the one for no filtration, so the old and the new value
    // can be told apart at the tick.
    w().mnuAFLevel[2]->click();
    // Stays without a value if the item is never ticked, which a plain number could not tell from
    // level 0.
    std::optional<int16_t> levelAtTick;
    // The slot runs within the tick itself, so it sees the control's level at exactly that moment.
    // The check for on leaves out the item being unticked.
    QObject::connect(w().mnuAFNo->action(), &QAction::toggled, &w(), [&](bool on) {
        if (on)
            levelAtTick = fw().FiltrationLevel();
    });
    w().mnuAFNo->click();
    EXPECT_EQ(levelAtTick, std::optional<int16_t>(2)) << "ticked while the control still had the old level";
    EXPECT_EQ(fw().FiltrationLevel(), fenwright::kNoFiltration);
    EXPECT_FALSE(w().mnuAFLevel[2]->Checked());
}

TEST_F(PlanarPP, ColouringAndThePatternColour)
{
    storeScale(QStringLiteral("Alpha"), tmpl::ThermalPalette());
    tmpl::Palette mine{};
    // One colour in all 13 places, unlike the built-in scales, so this palette cannot be mistaken
    // for one of them.
    mine.fill(0x102030);
    storeScale(QStringLiteral("MiXed"), mine);
    ASSERT_TRUE(openSaved(true));
    // The same numbers openSaved(true) writes over the palette in the file: 1000 to 1012.
    tmpl::Palette imported{};
    for (int i = 0; i < 13; ++i)
        imported[size_t(i)] = 1000 + i;
    struct Case {
        Menu* item;
        QString stored;
        tmpl::Palette palette;
    };
    // The file's own scale is ticked after loading, so the list begins with another item to make
    // each click a real change. Choosing the file's scale stores an empty name, as it has none in
    // the settings.
    const Case cases[] = {
        {w().mnuColThermal, QStringLiteral("Thermal"), tmpl::ThermalPalette()},
        {(*w().mnuSubCustom)(1), QStringLiteral("MiXed"), mine},
        {w().mnuColGray, QStringLiteral("GrayScale"), tmpl::GrayscalePalette()},
        {w().mnuFileDefined, QString(), imported},
        {w().mnuColDefault, QStringLiteral("Pseudo"), tmpl::PseudoPalette()},
    };
    // Includes Alpha, which is never clicked, to show that a tick on one custom scale does not
    // spread to its neighbour.
    const std::vector<Menu*> all = {w().mnuColDefault, w().mnuColThermal, w().mnuColGray, w().mnuFileDefined,
                                    (*w().mnuSubCustom)(0), (*w().mnuSubCustom)(1)};
    auto* strip = static_cast<brantle06::IColScaleCtrl*>(com::qobjectOf(w().IColScale1.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        calls();
        c.item->click();
        EXPECT_EQ(reader->Coloring()->text(), c.stored);
        for (Menu* m : all)
            EXPECT_EQ(m->Checked(), m == c.item) << m->Caption().toStdString();
        // The whole list is compared: a change of scale sends the colours once and makes no other
        // logged call.
        EXPECT_EQ(calls(), QStringList{QStringLiteral("SetColors 13")});
        for (int i = 0; i < 13; ++i) {
            // The strip and the imaging control each hold their own colours. If only one were
            // updated, the key would no longer match the picture.
            EXPECT_EQ(int32_t(strip->colors()[size_t(i)]), c.palette[size_t(i)]) << i;
            EXPECT_EQ(int32_t(fw().look().colors[size_t(i)]), c.palette[size_t(i)]) << i;
        }
    }

    // This Gray belongs to the scanning pattern and toggles with Black; it is separate from the
    // GrayScale item of the colour scales.
    w().mnuGray->click();
    EXPECT_FALSE(fw().PatternBlack());
    EXPECT_EQ(ticked({w().mnuBlack, w().mnuGray}), std::vector<Menu*>{w().mnuGray});
    w().mnuBlack->click();
    EXPECT_TRUE(fw().PatternBlack());
    EXPECT_EQ(ticked({w().mnuBlack, w().mnuGray}), std::vector<Menu*>{w().mnuBlack});
}

// The naming dialog while it is open.
tmpl::CSSave* dialog()
{
    // Only a loaded dialog counts, so a null result is what the tests below take as the sign that
    // it has closed.
    for (forms::Form* f : forms::Forms())
        if (auto* d = qobject_cast<tmpl::CSSave*>(f); d && d->isLoaded())
            return d;
    return nullptr;
}

TEST_F(PlanarPP, SavingTheImportedScaleThroughTheNamingDialog)
{
    // No custom scale: the first item waits, hidden, for the name.
    ASSERT_TRUE(openSaved(true));
    EXPECT_TRUE(w().mnuFileDefined->Checked());
    EXPECT_FALSE((*w().mnuSubCustom)(0)->Visible());
    const int before = refreshes();

    // Cancel: nothing stored, the window enabled again.
    w().mnuFDSave->click();
    // The click returns with the dialog still open, so the test can work its boxes and buttons.
    // The window behind is disabled meanwhile, which keeps the operator in the dialog.
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(w().Enabled());
    EXPECT_EQ(tmpl::thisModule().context().NewScaleName, QString());
    dialog()->CmdButton2_Click();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(w().Enabled());

    // A standard name is refused and the dialog stays; a new one is stored.
    w().mnuFDSave->click();
    // The answer must be set before the button is pressed, because the box is asked for and
    // answered within the click.
    harness.boxes().answer(forms::vbOK);
    // The standard scale is called Pseudo, so the refusal has to ignore case.
    tmpl::PPForm::setBoxText(dialog()->EditBox1, QStringLiteral("PSEUDO"));
    dialog()->CmdButton1_Click();
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].prompt, QStringLiteral("The standard Color Scale cannot be modified!"));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(w().Enabled());
    tmpl::PPForm::setBoxText(dialog()->EditBox1, QStringLiteral("Red-2"));
    dialog()->CmdButton1_Click();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(w().Enabled());
    EXPECT_TRUE((*w().mnuSubCustom)(0)->Visible());
    EXPECT_EQ((*w().mnuSubCustom)(0)->Caption(), QStringLiteral("Red-2"));
    EXPECT_TRUE((*w().mnuSubCustom)(0)->Checked());
    // Once it has a name the scale lives on as a custom one, so both the file-defined item and the
    // item for saving it disappear.
    EXPECT_FALSE(w().mnuFileDefined->Visible());
    EXPECT_FALSE(w().mnuFDSave->Visible());
    EXPECT_EQ(refreshes(), before) << "no custom scale before: no repaint";
    w().Unload();

    // An existing name in other case asks before it is overwritten, then the dialog repaints once.
    ASSERT_TRUE(openSaved(true));
    const int again = refreshes();
    w().mnuFDSave->click();
    harness.boxes().answer(forms::vbYes);
    tmpl::PPForm::setBoxText(dialog()->EditBox1, QStringLiteral("RED-2"));
    dialog()->CmdButton1_Click();
    // The list of boxes runs on from the refusal above, so this question is the second entry.
    ASSERT_EQ(harness.boxes().shown().size(), 2u);
    EXPECT_EQ(harness.boxes().shown()[1].prompt,
              QStringLiteral("The Color Scale with the specified name already exists.\r\nDo you wish to overwrite it?"));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE((*w().mnuSubCustom)(0)->Checked());
    // Red-2 and RED-2 count as one name: the existing item is reused and no second one is added.
    EXPECT_EQ(w().mnuSubCustom->Count(), 1);
    EXPECT_EQ(refreshes(), again + 1);
}

// ---- image processing -------------------------------------------------------------

TEST_F(PlanarPP, ImageProcessingOnAndOff)
{
    ASSERT_TRUE(openSaved());
    const int before = refreshes();
    w().mnuIP->click();
    EXPECT_TRUE(w().mnuIP->Checked());
    EXPECT_FALSE(w().mnuPrimary->Visible());
    EXPECT_TRUE(w().Frame2->Visible());
    for (Menu* m : {w().mnuZoom, w().mnuMeasure, w().mnuAF, w().mnuProfile, w().mnuColoring, w().mnuPrintIP,
                    w().mnuRecoverAScan, w().mnuAddPoint})
        EXPECT_TRUE(m->Visible()) << m->Name().toStdString();
    // The two print items take turns: the normal one is hidden while image processing is on and
    // comes back when it is switched off.
    EXPECT_FALSE(w().mnuPrintNormal->Visible());
    EXPECT_TRUE(w().mnuPrintIP->Enabled());
    EXPECT_TRUE(w().mnuZoomEnd->Enabled());
    EXPECT_EQ(w().Label6->Caption(), lang(288));
    EXPECT_TRUE(readoutsEmpty());
    EXPECT_EQ(refreshes(), before + 1);

    calls();
    w().mnuIP->click();
    EXPECT_FALSE(w().mnuIP->Checked());
    for (Menu* m : {w().mnuZoom, w().mnuMeasure, w().mnuAF, w().mnuProfile, w().mnuColoring, w().mnuRecoverAScan,
                    w().mnuPrintIP})
        EXPECT_FALSE(m->Visible()) << m->Name().toStdString();
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_TRUE(w().mnuPrimary->Visible());
    EXPECT_TRUE(w().mnuPrintNormal->Visible());
    // Switching off also ends any profiling. The log was emptied just before the click, so these
    // are all the calls it made, in order.
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("Redraw"), QStringLiteral("ProfilingOff")}));
    EXPECT_EQ(refreshes(), before + 2);
    w().Unload();

    // Without traces Recover A-Scan stays hidden; without printers the print item is shown disabled.
    printers.clear();
    // The defect block is empty and the image block is a bare word instead of a recorded scan, so
    // the control finds no traces to recover.
    ASSERT_TRUE(openSaved(false, {QByteArray("scan"), QByteArray()}));
    w().mnuIP->click();
    EXPECT_FALSE(w().mnuRecoverAScan->Visible());
    EXPECT_TRUE(w().mnuPrintIP->Visible());
    EXPECT_FALSE(w().mnuPrintIP->Enabled());
}

TEST_F(PlanarPP, ZoomMeasureAndProfileItemsDriveTheControl)
{
    ASSERT_TRUE(openSaved());
    w().mnuIP->click();
    struct Case {
        Menu* item;
        QStringList calls;
        bool resets;
    };
    // The order within each list is checked too: zooming redraws before the view changes,
    // profiling redraws after the mode is set. Clear Last has nothing to clear here and must not
    // reach the control.
    const Case cases[] = {
        {w().mnuZoomTrajectory, {"Redraw", "ZoomView 1"}, true},
        {w().mnuZoomTop, {"Redraw", "ZoomView 2"}, true},
        {w().mnuZoomSide, {"Redraw", "ZoomView 3"}, true},
        {w().mnuZoomEnd, {"Redraw", "ZoomView 4"}, true},
        {w().mnuLW, {"Profile 1", "Redraw"}, true},
        {w().mnuY, {"Profile 2", "Redraw"}, true},
        {w().mnuProfOff, {"ProfilingOff", "Redraw"}, true},
        {w().mnuMeasureLength, {"Measure 0"}, false},
        {w().mnuMeasureWidth, {"Measure 1"}, false},
        {w().mnuClearLast, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->Name().toStdString());
        fillReadouts();
        // The zoom items reset the boxes before the control changes its view.
        QString atZoom;
        // Reads a box while the control is changing its view. It was filled with "2" before the
        // click, so finding the placeholder shows that the reset came first.
        const auto spy = QObject::connect(&fw(), &fenwright::FenwrightCtrl::ViewResized,
                                          [&](int32_t&, int16_t&, int16_t&) { atZoom = text2(2); });
        calls();
        c.item->click();
        // Cut off here because the return to no zoom at the end of the round may raise the event
        // again and would overwrite atZoom.
        QObject::disconnect(spy);
        // Keeps only the calls that the table speaks of; other entries, such as the answer to
        // ViewResized, would upset the comparison.
        QStringList seen = calls().filter(QRegularExpression(QStringLiteral("^(Redraw|ZoomView|Profile|ProfilingOff|"
                                                                            "Measure|ClearLastPoint)")));
        EXPECT_EQ(seen, c.calls);
        if (c.item->ParentMenu() == w().mnuZoom) {
            EXPECT_EQ(atZoom, placeholder());
        }
        if (c.resets) {
            EXPECT_TRUE(readoutsEmpty());
        }
        fw().ZoomView(fenwright::NoZoom);
    }
    // Profiling Off came after both profile items, and the measuring items that followed have not
    // disturbed its tick or caption.
    EXPECT_EQ(w().Label1->Caption(), lang(326));
    EXPECT_TRUE(w().mnuProfOff->Checked());
}

} // namespace
} // namespace golith06
