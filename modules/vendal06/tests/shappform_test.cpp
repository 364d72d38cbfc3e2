// The attenuation post-processing window on shadow scans opened through the module's Reader: the menu tree, the
// surface base, the dB legend and rulers, a refused map, the read-outs, and the colour mode kept in step between the
// map and the colour-scale control both ways, the settings page decoded from the stored pulser-receiver values, and
// the window's reports read from the composer's log: the whole report by paper, the graphics page alone, the view
// page the map asks for, the image-processing mode with its report and point pages, and the page of one point.
#include "fakes.h"
#include "pefixture.h"
#include "shappform_vendal.h"

#include <outside/selvane/selvanectrl.h>

#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <outside/reportprinter/document.h>
#include <print/printers.h>
#include <testsupport/pdf.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <QDir>
#include <QRegularExpression>

namespace vendal06 {
namespace {

// Reaches the attenuation window and its map through the module, looking both up anew at each
// call. A test that unloads a window and opens another file therefore keeps calling s() and
// shadow() and gets the current ones.
class ShadowPP : public test::PulseEchoPP {
protected:
    // The cast result is dereferenced unchecked, so s() needs a successful open() that produced an
    // attenuation window. Tests that can't presume this cast the pointer themselves and assert on
    // it first.
    ShaPPForm& s() { return *qobject_cast<ShaPPForm*>(vendalModule().postProcessingWindow.get()); }
    selvane::SelvaneCtrl& shadow() { return *static_cast<selvane::SelvaneCtrl*>(s().map()); }
    // Returns the map calls logged since the last use and moves the mark to the end of the log.
    // With seenShadow at 9 and 12 entries, it returns entries 9 to 11 and sets the mark to 12.
    // Calling it and dropping the result is how a test discards earlier calls before the step it
    // wants to look at.
    QStringList shadowCalls()
    {
        const QStringList all = shadow().callLog();
        const QStringList fresh = all.mid(seenShadow);
        seenShadow = int(all.size());
        return fresh;
    }
    // The mark belongs to the fixture and isn't reset when a file is reopened, so a test that
    // opens several windows has to call shadowCalls() once before the step it checks.
    int seenShadow = 0;
};

// Checks the state right after opening, before any user action: menus, ticks, legend, rulers and
// the rounded surface base. Later tests start from this state and check only what changes.
TEST_F(ShadowPP, TheFileOpensWithTheMenuTreeTheBaseAndTheLegend)
{
    saveShadow("mm", {{"PipeDiameter", 200.0f}, {"Base", 220.0f}, {"Coloring", QStringLiteral("Thermal")}});
    ASSERT_TRUE(open());
    ASSERT_NE(qobject_cast<ShaPPForm*>(vendalModule().postProcessingWindow.get()), nullptr) << "the attenuation window";
    EXPECT_TRUE(s().Visible());
    EXPECT_EQ(vendalModule().vendal().ActivePPForm, &s());
    // One expected menu item. A number as caption is a text id to be resolved with lang(), a
    // string is the literal caption, and an empty parent means a top-level menu. Visible and
    // enabled default to true, so rows spell out only the exceptions.
    struct Item {
        const char *name, *parent;
        std::variant<int, const char*> caption;
        bool visible = true, enabled = true;
    };
    // mnuPrintNormal and mnuPrintIP share text 210, and only the first is visible at the start;
    // switching image processing on swaps them. The hidden mnuColoring, mnuMeasure, mnuROI and
    // mnuAF menus appear with the same switch.
    const Item items[] = {
        {"mnuFile", "", 206}, {"mnuPrintTo", "mnuFile", 207}, {"mnuPrintNormal", "mnuFile", 210},
        {"mnuPrintWhole", "mnuPrintNormal", 211}, {"mnuPrintGraphics", "mnuPrintNormal", 212},
        {"mnuPrintIP", "mnuFile", 210, false}, {"mnuExit", "mnuFile", 333}, {"mnuView", "", 213},
        {"mnuPrimary", "mnuView", 214}, {"mnuObject", "mnuPrimary", 243}, {"mnuInstrument", "mnuPrimary", 216},
        {"mnuSorvikData", "mnuPrimary", 218}, {"mnuColoring", "mnuView", 417, false},
        {"mnuColDefault", "mnuColoring", "Pseudo"}, {"mnuColDefault2", "mnuColoring", 492},
        {"mnuColDefault3", "mnuColoring", "Pseudo3"}, {"mnuColThermal", "mnuColoring", "Thermal"},
        {"mnuColGray", "mnuColoring", "GrayScale"}, {"mnuColCustom", "mnuColoring", 479},
        {"mnuIP", "mnuView", 416}, {"mnuMeasure", "", 228, false}, {"mnuMeasureLength", "mnuMeasure", 229},
        {"mnuMeasureWidth", "mnuMeasure", 230}, {"mnuPolygon", "mnuMeasure", 484}, {"mnuPTOF", "mnuMeasure", "Point"},
        {"mnuPTOFSet", "mnuPTOF", 481}, {"mnuPTOFClearLast", "mnuPTOF", 482, true, false},
        {"mnuPTOFClearAll", "mnuPTOF", 483, true, false}, {"mnuROI", "", 485, false}, {"mnuROIOn", "mnuROI", 126},
        {"mnuROIOff", "mnuROI", 125}, {"mnuAF", "", 430, false}, {"mnuCustomFilter", "mnuAF", "ON"},
        {"mnuAFOff", "mnuAF", 487},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.name);
        auto* m = qobject_cast<forms::Menu*>(s().controlNamed(QString::fromLatin1(i.name)));
        ASSERT_NE(m, nullptr);
        const QString caption = std::holds_alternative<int>(i.caption) ? lang(std::get<int>(i.caption))
                                                                        : QString::fromLatin1(std::get<1>(i.caption));
        EXPECT_EQ(m->Caption(), caption);
        // A top-level menu has no ParentMenu, which gives a null QString here. It compares equal
        // to the empty string in the table, because Qt treats null and empty strings as equal.
        EXPECT_EQ(m->ParentMenu() ? m->ParentMenu()->Name() : QString(), QString::fromLatin1(i.parent));
        EXPECT_EQ(m->Visible(), i.visible);
        EXPECT_EQ(m->Enabled(), i.enabled);
    }
    EXPECT_TRUE(s().mnuROIOff->Checked());
    EXPECT_TRUE(s().mnuAFOff->Checked());
    EXPECT_TRUE(s().mnuColThermal->Checked()) << "the file's colouring";
    EXPECT_FALSE(s().Frame1->Visible());
    EXPECT_FLOAT_EQ(s().SurfaceBase, 110);

    // The expected heights are given to two decimals, so the tolerance of 0.006 below lets through
    // the rounding of up to 0.005 and little more.
    const double ys[] = {3.0, 79.05, 139.45, 187.44, 225.55, 279.87, 335.77, 369.05};
    const char* texts[] = {"=> 0 db", "=> -2 db", "=> -4 db", "=> -6 db", "=> -8 db", "=> -12 db", "=> -20 db",
                           "=> -40 db"};
    // Asserted rather than expected, because the loop below indexes eight rows.
    ASSERT_EQ(s().legendRows().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(s().legendRows()[i].first, QString::fromLatin1(texts[i]));
        EXPECT_NEAR(s().legendRows()[i].second, ys[i], 0.006) << texts[i];
    }
    // The ruler values live in settings shared outside the window, so they are read from
    // lornet::shared() and not from a control of the form.
    const lornet::SharedSettings& scale = lornet::shared();
    EXPECT_FLOAT_EQ(scale.bottomRuler.LeftValue, 0);
    EXPECT_FLOAT_EQ(scale.bottomRuler.RightValue, -40) << "the attenuation ruler, 0 ... -40 dB as the map reads";
    // The scale numbers this mode 4 higher than the map does. The file asks for Thermal, which is
    // scale mode 6 in the colour test's table, so the map's own number for it is 2.
    EXPECT_EQ(s().Lornet1->ColorMode(), int32_t(shadow().ColorMode()) + 4) << "the scale in the map's mode";
    EXPECT_FALSE(scale.topRuler.present);
    EXPECT_TRUE(s().MyColorScalePicture->Visible());

    // Inches: the base to 2 decimals.
    s().Unload();
    saveShadow("in", {{"PipeDiameter", 8.0f}, {"Base", 10.0f}});
    ASSERT_TRUE(open());
    // The stored 10 in reads back as 4.88, not as its half, while the stored 220 mm above reads
    // back as exactly 110. A check on metric files alone would not notice a change in the inch
    // path.
    EXPECT_FLOAT_EQ(s().SurfaceBase, 4.88f);
}

// A refused map makes open() return false without a message box, yet the window object still
// exists, unloaded and with an empty legend. A non-null postProcessingWindow is therefore no sign
// that a file is open; isLoaded() is.
TEST_F(ShadowPP, AMapThatRefusesOpensNoWindow)
{
    // The file names the attenuation method, so the attenuation window is chosen, but the control
    // data in it is plain text that the map can't load.
    tmpl::test::AppendingControl other;
    other.data = "no shadow map";
    save("mm", {{"InspMethod", int16_t(imAttenuation)}}, &other);
    EXPECT_FALSE(open());
    auto* w = qobject_cast<ShaPPForm*>(vendalModule().postProcessingWindow.get());
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isLoaded());
    EXPECT_TRUE(w->legendRows().empty());
    EXPECT_TRUE(boxes().shown().empty());
}

// Drives the read-outs mostly by calling the window's handlers directly with chosen values, so the
// captions can be checked without having to find a spot on the map that gives such a value.
TEST_F(ShadowPP, TheReadOuts)
{
    saveShadow("in");
    ASSERT_TRUE(open());
    struct Amplitude {
        int32_t scaleMode;
        float value;
        const char* shown;
    };
    // In scale mode 6 attenuation counts downwards from 0: 0.3 has the wrong sign and blanks the
    // label, -0.04 rounds to 0 and shows the limit "=>", and -3.26 becomes -3.3. Mode 0 is the
    // mirror image: -0.1 blanks, 0.02 shows "<=", and 2.37 becomes 2.4.
    for (const Amplitude& a : {Amplitude{6, 0.3f, ""}, Amplitude{6, -0.04f, "A => 0 dB"}, Amplitude{6, -3.26f, "A = -3.3 dB"},
                               Amplitude{0, -0.1f, ""}, Amplitude{0, 0.02f, "A <= 0 dB"}, Amplitude{0, 2.37f, "A = 2.4 dB"}}) {
        SCOPED_TRACE(a.value);
        s().Lornet1->setColorMode(a.scaleMode);
        s().Selvane1_AmplitudeReadout(1, 2, a.value);
        EXPECT_EQ(s().Label4->Caption(), QString::fromLatin1(a.shown));
    }
    s().Selvane1_ReadoutCleared();
    EXPECT_EQ(s().Label4->Caption(), QString());

    // Filtration: the map's level in the scale's sign; off shows no filtration.
    struct Filtration {
        int32_t scaleMode;
        float level;
        const char* shown;
        bool on, off;
    };
    // The level is set on the map while the caption and ticks are read from the window, so a pass
    // also shows that the change travels from one to the other. The two ticks have to exclude each
    // other.
    for (const Filtration& f : {Filtration{6, -6, "Amplitude Filtration Level: > -6 dB", true, false},
                                Filtration{0, 6, "Amplitude Filtration Level: > 6 dB", true, false}}) {
        SCOPED_TRACE(f.shown);
        s().Lornet1->setColorMode(f.scaleMode);
        shadow().setFiltrationLevel(f.level);
        EXPECT_EQ(s().Label6->Caption(), QString::fromLatin1(f.shown));
        EXPECT_EQ(s().mnuCustomFilter->Checked(), f.on);
        EXPECT_EQ(s().mnuAFOff->Checked(), f.off);
    }
    s().mnuAFOff_Click();
    EXPECT_EQ(s().Label6->Caption(), QStringLiteral("Amplitude Filtration Level: No Filtration"));
    EXPECT_TRUE(s().mnuAFOff->Checked());
    EXPECT_FALSE(s().mnuCustomFilter->Checked());

    // The width measurement of an inch file, RoundConst 3.
    s().RoundConst = 3;
    s().Selvane1_MeasureReadout(1, false, 12.3456f);
    EXPECT_EQ(tmpl::PPWindow::boxText(s().Text1[1]), QStringLiteral("12.346 in"));
    // The second argument marks the second end of the measurement, and Text2 shows the distance
    // between the ends: 20 - 12.3456 = 7.6544, shown as 7.654. The call relies on the first
    // reading above having been stored, so the two can't change places.
    s().Selvane1_MeasureReadout(1, true, 20);
    EXPECT_EQ(tmpl::PPWindow::boxText(s().Text2[1]), QStringLiteral("7.654 in"));
    // A negative reading stands for no measurement and shows the zero text instead of -1.
    s().Selvane1_MeasureReadout(0, false, -1);
    EXPECT_EQ(tmpl::PPWindow::boxText(s().Text1[0]), QStringLiteral("0.0 in"));

    // Points: one enables Remove Last only; ten disable Set.
    for (int i = 0; i < 10; ++i) {
        // The cursor moves before each click, because Set takes the point at the cursor's
        // position.
        shadow().moveCursor(float(2 + i), float(1 + i));
        s().mnuPTOFSet->click();
        if (i == 0) {
            EXPECT_TRUE(s().mnuPTOFClearLast->Enabled());
            EXPECT_FALSE(s().mnuPTOFClearAll->Enabled());
        }
    }
    EXPECT_FALSE(s().mnuPTOFSet->Enabled());
    // Clearing works from the full state, so one click has to undo both limits: Set comes back and
    // Remove Last goes off again.
    s().mnuPTOFClearAll->click();
    EXPECT_TRUE(s().mnuPTOFSet->Enabled());
    EXPECT_FALSE(s().mnuPTOFClearLast->Enabled());

    // The map's window requests, ROI and the polygon warning.
    int32_t hwnd = 0, flag = 0, y = 0;
    s().Selvane1_HostWindowRequest(hwnd, flag, y);
    EXPECT_EQ(hwnd, s().hWnd());
    EXPECT_EQ(flag, 1);
    // The bottom edge of Frame1 in twips turned into whole pixels. At 15 twips per pixel, a top of
    // 300 and a height of 600 give 900 / 15 = 60.
    EXPECT_EQ(y, qRound((s().Frame1->Top() + s().Frame1->Height()) / forms::Screen.TwipsPerPixelY()));
    s().mnuROIOn->click();
    EXPECT_TRUE(s().mnuROIOn->Checked());
    EXPECT_FALSE(s().mnuROIOff->Checked());
    // The answer is queued first, because the box is shown and answered inside the call below.
    boxes().answer(forms::vbOK);
    s().Selvane1_Warning();
    ASSERT_EQ(boxes().shown().size(), 1u);
    EXPECT_EQ(boxes().shown()[0].prompt, lang(463));
    EXPECT_EQ(boxes().shown()[0].title, QStringLiteral("Attention"));
}

// Either control can start a change of colouring and the other has to follow without sending it
// back. Event counters on both sides and the map's call log show whether a change went round more
// than once.
TEST_F(ShadowPP, TheColourModeStaysInStepBothWays)
{
    saveShadow("mm");
    ASSERT_TRUE(open());
    lornet::_DLornet& scale = *s().Lornet1;
    int scaleEvents = 0, mapEvents = 0;
    // Lornet1 is held through its interface, which has no Qt signals, so the object behind it is
    // fetched to connect to ColorsChanged.
    QObject::connect(static_cast<lornet::CLornetCtrl*>(com::qobjectOf(s().Lornet1.get())),
                     &lornet::CLornetCtrl::ColorsChanged, [&] { ++scaleEvents; });
    QObject::connect(&shadow(), &selvane::SelvaneCtrl::ColorModeChanged, [&] { ++mapEvents; });

    // Each item: the scale's mode, the map's colouring and the tick agree; one event each way.
    struct Item {
        // A pointer to member lets one row both click the item on the open window and serve as the
        // expected tick in the comparison below.
        forms::Menu* ShaPPForm::*item;
        int32_t scaleMode;
        const char* member;
        int16_t mapMode;
        int32_t rulerEnd;
    };
    // The order matters. The last row repeats the mode of the one before it, which is the case
    // where the map still raises its event but the scale, already in mode 4, raises none. Mode 0
    // alone turns the ruler's end to +40; the others end at -40.
    const Item items[] = {
        {&ShaPPForm::mnuColThermal, 6, "SetColorsThermal", selvane::ModeThermal, -40},
        {&ShaPPForm::mnuColDefault3, 0, "SetColorsDefault3", selvane::ModePositiveDb, 40},
        {&ShaPPForm::mnuColGray, 7, "SetColorsGray", selvane::ModeGray, -40},
        {&ShaPPForm::mnuColDefault2, 5, "SetColorsDefault2", selvane::ModePseudo2, -40},
        {&ShaPPForm::mnuColDefault, 4, "SetColorsDefault", selvane::ModePseudo, -40},
        {&ShaPPForm::mnuColDefault, 4, "SetColorsDefault", selvane::ModePseudo, -40}, // the same again
    };
    // Drops the calls made while the file was opening, so the first row counts only its own.
    shadowCalls();
    for (const Item& i : items) {
        SCOPED_TRACE(i.member);
        // Taken before the click, since whether the scale should raise an event depends on its
        // mode changing. The first row may or may not change it, depending on the mode the file
        // opened in.
        const int32_t before = scale.ColorMode();
        scaleEvents = mapEvents = 0;
        (s().*i.item)->click();
        EXPECT_EQ(scale.ColorMode(), i.scaleMode);
        EXPECT_EQ(shadow().ColorMode(), i.mapMode);
        // filter() matches substrings, so for "SetColorsDefault" it would also pick up
        // SetColorsDefault2 and SetColorsDefault3. A count of 1 in those rows thus rules out a
        // stray call to either of them as well.
        EXPECT_EQ(shadowCalls().filter(QString::fromLatin1(i.member)).size(), 1);
        EXPECT_EQ(mapEvents, 1) << "one event from the map";
        EXPECT_EQ(scaleEvents, before == i.scaleMode ? 0 : 1) << "one from the scale when its mode changes";
        EXPECT_FLOAT_EQ(lornet::shared().bottomRuler.RightValue, float(i.rulerEnd));
        for (forms::Menu* m : {s().mnuColDefault, s().mnuColDefault2, s().mnuColDefault3, s().mnuColThermal,
                               s().mnuColGray})
            EXPECT_EQ(m->Checked(), m == s().*i.item) << m->Name().toStdString();
    }

    // The map's own colouring: the scale follows, once, and asks the map nothing back.
    struct FromMap {
        // The ticked item is null for SetColorsDefault3: coloured from the map, that mode leaves
        // all five items unticked, whereas a click on mnuColDefault3 ticks that item.
        const char* member;
        int32_t scaleMode;
        int32_t rulerEnd;
        const char* ticked;
    };
    for (const FromMap& f : {FromMap{"SetColorsThermal", 6, -40, "mnuColThermal"},
                             FromMap{"SetColorsDefault3", 0, 40, nullptr},
                             FromMap{"SetColorsGray", 7, -40, "mnuColGray"}}) {
        SCOPED_TRACE(f.member);
        scaleEvents = mapEvents = 0;
        // Number of colours, origin length and interval, in the order the map's method takes them.
        // The scale has to take over all three, not just the mode.
        vb::Variant args[] = {int16_t(30), int16_t(2), int16_t(3)};
        com::invokeByRef(&shadow(), QString::fromLatin1(f.member), com::CallKind::Method, args);
        shadowCalls();
        // The repeated row above shows that the map raises its event even when the mode stays the
        // same. A count of 1 therefore means the scale, while following, didn't make the map
        // colour itself again.
        EXPECT_EQ(mapEvents, 1);
        EXPECT_EQ(scale.ColorMode(), f.scaleMode);
        EXPECT_EQ(scale.NumberOfColors(), 30);
        EXPECT_EQ(scale.OriginLength(), 2);
        EXPECT_EQ(scale.Interval(), 3);
        EXPECT_FLOAT_EQ(lornet::shared().bottomRuler.RightValue, float(f.rulerEnd));
        EXPECT_TRUE(shadowCalls().isEmpty()) << "no colouring asked back";
        for (forms::Menu* m : {s().mnuColDefault, s().mnuColDefault2, s().mnuColDefault3, s().mnuColThermal,
                               s().mnuColGray})
            EXPECT_EQ(m->Checked(), f.ticked && m->Name() == QLatin1String(f.ticked)) << m->Name().toStdString();
    }

    // A change on the scale in mode 7 recolours the map grey with it.
    shadowCalls();
    // Builds on the last row of the loop, which left grey with 30 colours, origin length 2 and
    // interval 3. Only the number of colours changes, so the map is asked for 40 with 2 and 3
    // kept. Reordering the rows above would change the expected call.
    scale.setNumberOfColors(40);
    EXPECT_EQ(shadowCalls(), QStringList{QStringLiteral("SetColorsGray 40 2 3")});
    // In a mode of no map colouring only the bar follows.
    scale.setColorMode(lornet::LornetPseudo2);
    scale.setNumberOfColors(50);
    EXPECT_TRUE(shadowCalls().isEmpty());
}

// Each row stores a few pulser-receiver elements, prints only the settings page and looks for one
// decoded cell in the composer's log.
TEST_F(ShadowPP, TheSettingsPageDecodesTheStoredValues)
{
    // A cell line: text label, then text value (when given) or the fixed rest.
    struct Decoded {
        // Pairs of element index and stored value. Label and value are text ids, where a value of
        // 0 means the cell has no second text and ends with the fixed rest.
        std::vector<std::pair<int, float>> stored;
        int label, value;
        const char* rest;
    };
    // One element can feed several cells: 11 in element 35 gives "1" under label 154 and text 126
    // under label 166. A cell can also depend on two elements: 3 in element 42 gives text 285 when
    // element 8 is 3, but "ON ± 4dB" when element 8 is 0. A value without a decoding, such as 300
    // in element 5, leaves only the label.
    for (const Decoded& d :
         {Decoded{{{35, 11}}, 154, 0, "1"}, Decoded{{{35, 11}}, 166, 126, ""}, Decoded{{{35, 31}}, 154, 0, "3"},
          Decoded{{{8, 4}, {48, 112.5f}}, 277, 0, "12.5 MHz"}, Decoded{{{7, 0}}, 156, 0, "BB"},
          Decoded{{{7, 2.5f}}, 156, 0, "2.5 MHz"}, Decoded{{{8, 3}, {9, 40}}, 141, 0, "0 %"},
          Decoded{{{8, 3}, {42, 3}}, 185, 285, ""}, Decoded{{{42, 3}}, 185, 0, "ON ± 4dB"},
          Decoded{{{5, 5}}, 149, 0, "575 nS"}, Decoded{{{5, 108}}, 149, 0, "Spike (250 µJ)"},
          Decoded{{{5, 300}}, 149, 0, ""}, Decoded{{{6, 1000}}, 151, 0, "1000 Hz"}, Decoded{{{14, 0}}, 150, 0, "OFF"}}) {
        // Clears what the previous row stored, since a leftover in element 8, for one, would
        // change how others decode. The new values have to be in place before saveShadow() writes
        // the file.
        for (int k = 0; k <= 50; ++k)
            pr(k) = 0;
        for (const auto& [k, v] : d.stored)
            pr(k) = v;
        saveShadow("mm");
        ASSERT_TRUE(open());
        // The rest is read as UTF-8, because ± and µ lie outside ASCII.
        const QString cell = lang(d.label) + (d.value ? lang(d.value) : QString()) + QString::fromUtf8(d.rest);
        SCOPED_TRACE(cell.toStdString());
        auto& doc = *qobject_cast<reportprinter::Document*>(s().report());
        // Removes anything logged so far, so the indexes below refer to this page alone.
        doc.ClearLog();
        s().PrintInstrumentPage(*reader);
        const QStringList& log = doc.log();
        EXPECT_TRUE(log.contains("CellText(\"" + cell + "\")")) << log.filter(u"CellText").join(u'|').toStdString();
        // The power label in Times New Roman, then Arial again.
        const qsizetype power = log.indexOf("CellText(\"" + lang(152) + "\")");
        // indexOf() gives -1 for a missing label, and the lines after it index relative to the
        // result, so the test has to stop here in that case.
        ASSERT_GT(power, 0);
        EXPECT_EQ(log[power + 1], QStringLiteral("TableFont.Name = \"Times New Roman\""));
        EXPECT_EQ(log[power + 3], QStringLiteral("TableFont.Name = \"Arial\""));
    }
}

using test::cellText;
using test::printed;
using test::quoted;

// Reads the reports from the composer's log, where each operation is one line of text such as
// CellText("...") or NewPage, in the order it was carried out. Content, page breaks and their
// order can thus be checked as a list of strings.
class ShadowReports : public ShadowPP {
protected:
    reportprinter::Document& doc() { return *qobject_cast<reportprinter::Document*>(s().report()); }
    QStringList log() { return doc().log(); }
    QString dump() { return log().join(u'\n'); }
    // Starts each report with an empty log, so entry 0 is the first operation of the report under
    // test. The function is void because ASSERT_TRUE returns from the function it stands in.
    void openClean()
    {
        ASSERT_TRUE(open());
        doc().ClearLog();
    }
    // Repeats the report's rounding to two decimals from the live value, so the expected line
    // follows the window rather than a fixed number.
    QString base() { return vb::CStr(vb::Round(double(s().SurfaceBase), 2)); }
};

// Looks at the finished pages rather than the log: the text is read back from the printed output
// page by page, which catches faults that appear only when the text is laid out.
TEST_F(ShadowReports, ThePrintedReportsReadBackWithoutFaults)
{
    saveShadow("mm");
    openClean();
    // Hides test::printed inside this test. It clicks a menu item and returns one string for each
    // page printed meanwhile.
    const auto printed = [](forms::Menu* item) { return testsupport::printedText([item] { item->click(); }); };
    const QStringList whole = printed(s().mnuPrintWhole);
    ASSERT_EQ(whole.size(), 3);
    EXPECT_EQ(testsupport::reportTextFaults(whole).join(u'\n').toStdString(), "")
        << whole.join(u'\f').toStdString();
    EXPECT_TRUE(whole[1].contains(QStringLiteral("1000 Ω"))) << "the damping in ohms";

    // The processing report belongs to this mode, and its menu item is visible only while the mode
    // is on. The two points set below add one page of points to the first page, hence two pages.
    s().mnuIP->click();
    for (int i = 0; i < 2; ++i) {
        shadow().moveCursor(float(10 + 10 * i), float(5 + 3 * i));
        s().mnuPTOFSet->click();
    }
    const QStringList processing = printed(s().mnuPrintIP);
    ASSERT_EQ(processing.size(), 2);
    EXPECT_EQ(testsupport::reportTextFaults(processing).join(u'\n').toStdString(), "")
        << processing.join(u'\f').toStdString();
    EXPECT_FALSE(processing[0].contains(u"= Depth")) << "a coordinate is no depth";
}

TEST_F(ShadowReports, TheImageProcessingReportGivesTheRegionTheMapImagedNotHowFarItsReadingsReach)
{
    // On-line: gate A over 6 … 36 mm, readings from L 10 to 140 and X 5 to 95.
    test::PEOnlineMap online(true);
    // The signals needed are those of the control itself, so the form's map is cast to its class.
    online.Load();
    auto& map = *static_cast<selvane::SelvaneCtrl*>(online.map);
    // Answers the map's questions about the instrument by writing to the reference arguments. The
    // connection is made before ResumeScan(), so a request raised while the scan starts finds its
    // answer.
    QObject::connect(&map, &selvane::SelvaneCtrl::SettingsRequest,
                     [](int16_t& rf, float& delay, float& range, int32_t& count, float& velocity, float& probeDelay,
                        float& aStart, float& aWidth, int16_t& threshold) {
                         rf = 0, delay = 0, range = 100, count = 401, velocity = 5920, probeDelay = 0;
                         aStart = 6, aWidth = 30, threshold = 10;
                     });
    map.ResumeScan();
    map.PauseScan();
    std::vector<int16_t> trace(401, 0);
    // 401 samples cover a range of 100 mm, so they lie 100 / 400 = 0.25 mm apart and sample 80 is
    // at 20 mm. The gate runs from 6 to 6 + 30 = 36 mm, so the echo falls inside it.
    trace[80] = 300; // 20 mm down, inside the gate
    // The three readings span 130 mm in L and 90 mm in X. Neither equals the 6 and 30 of the
    // region, so a report that took the extent of the readings would be told apart.
    for (auto [x, l] : {std::pair{5.0f, 10.0f}, std::pair{95.0f, 140.0f}, std::pair{50.0f, 70.0f}})
        map.DrawIndication(x, l, true, trace);
    EXPECT_FLOAT_EQ(map.ReportValueF(), 6) << "on-line";
    EXPECT_FLOAT_EQ(map.ReportValueG(), 30);
    // Saves the on-line map itself into the file, so it has to happen before Unload() closes the
    // window that holds it.
    saveShadow("mm", {{"RegionDepth", 6.0f}, {"RegionThick", 30.0f}}, online.map);
    online.Unload();
    openClean();
    s().mnuIP->click();
    const QStringList pages = testsupport::printedText([this] { s().mnuPrintIP->click(); });
    ASSERT_EQ(pages.size(), 1);
    // Line breaks and runs of spaces become single spaces, so a phrase that wraps on the page is
    // still found. Text 490 is folded the same way below, or its own spacing could keep it from
    // matching.
    const QString page = QString(pages[0]).replace(u'\n', u' ').simplified();
    EXPECT_TRUE(page.contains(lang(461) + QStringLiteral(" = 6 mm"))) << page.toStdString();
    EXPECT_TRUE(page.contains(lang(490).simplified() + QStringLiteral(" = 30 mm"))) << page.toStdString();
}

TEST_F(ShadowReports, TheWholeReportByPaperAndUnit)
{
    for (const char* unit : {"mm", "in"})
        for (const bool letter : {false, true}) {
            const QString u = QString::fromLatin1(unit);
            SCOPED_TRACE(u.toStdString() + (letter ? " Letter" : " A4"));
            // Paper, element 40 and the file are set before opening. The region width of 12.3456
            // is chosen so that the raw and the rounded form differ: page 1 prints 12.3456, the
            // graphics page 12.35.
            paper(letter);
            pr(40) = 0;
            saveShadow(unit, {{"RegionWidth", 12.3456f}, {"ScanIndex", 1.5f}, {"NoiseLevel", int16_t(0)}});
            openClean();
            s().mnuPrintWhole->click();
            const QStringList l = log();
            ASSERT_GE(l.size(), 3);
            EXPECT_EQ(l[0], QStringLiteral("NewDocument"));
            EXPECT_EQ(l[1], QStringLiteral("SetPage(%1, 25, 15, 15, 15)").arg(letter ? 1 : 0));
            EXPECT_EQ(l[2], "PageNumbers(" + quoted(lang(242)) + ")");
            EXPECT_EQ(l.count(QStringLiteral("NewDocument")), 1) << "one document";
            EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
            // Page 1: the surface base rounded, the stored width as it is, the method.
            EXPECT_TRUE(l.contains(printed(lang(488) + base() + u' ' + u))) << dump().toStdString();
            EXPECT_TRUE(l.contains(printed(lang(489) + QStringLiteral("12.3456") + u)));
            EXPECT_TRUE(l.contains(printed(QStringLiteral("Inspection Method: Attenuation"))));
            // The data page: the scan index under the Specification line, the settings page, noise 0, the region cell.
            EXPECT_TRUE(l.contains(cellText(lang(257) + QStringLiteral("1.5") + u)));
            EXPECT_TRUE(l.contains(cellText(lang(152)))) << "the settings page";
            EXPECT_TRUE(l.contains(cellText(lang(269))));
            // Text 270 opens the quote itself.
            EXPECT_TRUE(l.contains(cellText(lang(270) + s().mnuColDefault->Caption() + u'\'')))
                << l.filter(lang(270)).join(u'|').toStdString();
            // The line ends before the probe table's heading (the settings' own among them) and the scope's.
            const auto lineEndsBefore = [&](int text) {
                // Walks back from the heading and counts NewLine entries until the previous
                // printed text or cell, passing over other operations such as font changes. For
                // PrintText, NewLine, font, NewLine, heading it gives 2. A heading that isn't
                // found gives 0, because the start index is then -2, and so fails the expected 3
                // or 1.
                int n = 0;
                for (qsizetype i = l.indexOf(printed(lang(text))) - 1; i > 0 && !l[i].startsWith(u"PrintText")
                                                                        && !l[i].startsWith(u"Cell");
                     --i)
                    n += l[i] == u"NewLine";
                return n;
            };
            if (!letter)
                EXPECT_EQ(lineEndsBefore(265), 3);
            EXPECT_EQ(lineEndsBefore(273), 1);
            // chopped(2) takes the closing quote and bracket off the log line, which turns it into
            // a prefix that finds the cell whatever value follows the label.
            const QStringList velocity = l.filter(cellText(lang(267)).chopped(2));
            ASSERT_EQ(velocity.size(), 1);
            EXPECT_TRUE(velocity[0].endsWith(u == u"mm" ? QStringLiteral(" m/s\")") : QStringLiteral(" in/ms\")")))
                << velocity[0].toStdString();
            // Letter breaks the data page after the settings: one more closing block and the heading 262.
            EXPECT_EQ(int(l.count(printed(lang(254)))), letter ? 4 : 3);
            EXPECT_EQ(l.contains(printed(lang(262))), letter);
            // The graphics page goes on in the same document with the plain title, rounded values.
            EXPECT_EQ(l.count(printed(QStringLiteral("Sorvik 2006 Inspection Report"))), 3);
            // The graphics page differs from page 1 in two ways: the value is rounded and a space
            // stands before the unit.
            EXPECT_TRUE(l.contains(cellText(lang(489) + QStringLiteral("12.35 ") + u)));
            EXPECT_TRUE(l.contains(cellText(lang(257) + QStringLiteral("1.5 ") + u)));
            EXPECT_EQ(l.filter(QStringLiteral("CellPicture(332x226 px, 150, 140, 2)")).size(), 1) << dump().toStdString();
            for (int id : {308, 309, 311})
                EXPECT_FALSE(l.contains(printed(lang(id)))) << "element 40 of 0: no mode note";
            EXPECT_FALSE(l.contains(printed(lang(128) + QStringLiteral(" = ") + lang(126))));
            s().Unload();
        }
}

TEST_F(ShadowReports, TheGraphicsPageAloneWithItsNotes)
{
    struct Case {
        float element40;
        int16_t multiEcho;
        std::vector<int> notes;
    };
    // The notes depend on element 40: 2, 1 and 4 each bring their own, and 3 brings none. The last
    // row has multi-echo on without notes, which shows that the line made of texts 128 and 126
    // follows the multi-echo flag and not the notes.
    for (const Case& c : {Case{2, 0, {308}}, Case{1, 1, {309, 310}}, Case{4, 0, {311, 312}}, Case{3, 1, {}}}) {
        SCOPED_TRACE(c.element40);
        paper(true);
        pr(40) = c.element40;
        saveShadow("mm", {{"MultiEcho", c.multiEcho}});
        openClean();
        s().mnuPrintGraphics->click();
        const QStringList l = log();
        ASSERT_GE(l.size(), 3);
        EXPECT_EQ(l[0], QStringLiteral("NewDocument"));
        // Printed alone, the page has its own margins, 10 and 20 at the end instead of the 15 and
        // 15 of the whole report, and an empty page-number text.
        EXPECT_EQ(l[1], QStringLiteral("SetPage(1, 25, 15, 10, 20)"));
        EXPECT_EQ(l[2], QStringLiteral("PageNumbers(\"\")"));
        EXPECT_TRUE(l.contains(printed(QStringLiteral("Sorvik 2006 Inspection Report - Graphics"))));
        // Collected in the same ascending order as the expected lists, so one comparison finds
        // both a missing note and an unwanted one.
        std::vector<int> found;
        for (int id : {308, 309, 310, 311, 312})
            if (l.contains(printed(lang(id))))
                found.push_back(id);
        EXPECT_EQ(found, c.notes);
        EXPECT_EQ(l.contains(printed(lang(128) + QStringLiteral(" = ") + lang(126))), c.multiEcho == 1);
        EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
        // The window stays in pixels with the drawing surface at 332 x 226.
        EXPECT_EQ(s().ScaleMode(), forms::vbPixels);
        EXPECT_EQ(s().Picture1->Image().size(), QSize(332, 226));
        s().Unload();
    }
    pr(40) = 0;
}

TEST_F(ShadowReports, AFailedPrintGivesOneBoxAndTheWindowStaysUsable)
{
    saveShadow("mm");
    openClean();
    // Names a printer that can't be found, after the file is open, so only the printing fails.
    currentPrinter = QStringLiteral("Nowhere");
    boxes().answer(forms::vbOK);
    s().mnuPrintGraphics->click();
    ASSERT_EQ(boxes().shown().size(), 1u);
    EXPECT_EQ(boxes().shown()[0].prompt, lang(294));
    EXPECT_EQ(boxes().shown()[0].title, QStringLiteral("Sorvik 2006"));
    EXPECT_TRUE(s().Enabled());
    boxes().answer(forms::vbOK);
    shadow().raisePrintPage();
    // The list of boxes grows over the test, so the second failure is entry 1. It comes from the
    // map's request, and its box carries another title than the one from the menu.
    ASSERT_EQ(boxes().shown().size(), 2u);
    EXPECT_EQ(boxes().shown()[1].title, QStringLiteral("Wendrith"));
    EXPECT_TRUE(s().Enabled());
}

TEST_F(ShadowReports, TheViewPageTheMapAsksFor)
{
    for (const bool letter : {false, true}) {
        SCOPED_TRACE(letter);
        paper(letter);
        saveShadow("mm");
        openClean();
        // Composing the page changes the size of the drawing surface, so the size from before is
        // kept to check that it is put back.
        const QSize kept = s().Picture1->Image().size();
        const int keptMode = s().Picture1->ScaleMode();
        shadow().raisePrintPage();
        const QStringList l = log();
        ASSERT_GE(l.size(), 3);
        EXPECT_EQ(l[0], QStringLiteral("NewDocument"));
        EXPECT_EQ(l[1], letter ? QStringLiteral("SetPage(1, 25, 5, 15, 10)") : QStringLiteral("SetPage(0, 25, 5, 20, 20)"));
        EXPECT_EQ(l[2], QStringLiteral("PageNumbers(\"\")"));
        EXPECT_TRUE(l.contains(printed(lang(292))));
        // The pattern leaves the pixel size open and fixes only the 150 by 100 box. The map's own
        // picture, checked next, keeps its proportions: 170 * 420 / 640 = 111.5625.
        EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^CellPicture\\(\\d+x\\d+ px, 150, 100, 2\\)"))).size(), 1)
            << dump().toStdString();
        // The map's 640 x 420 report picture, 170 mm wide.
        EXPECT_TRUE(l.contains(QStringLiteral("PrintPicture(640x420 px, 170, 111.5625, 2)"))) << dump().toStdString();
        EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
        EXPECT_EQ(s().Picture1->Image().size(), kept) << "the drawing surface's size comes back";
        EXPECT_EQ(s().ScaleMode(), keptMode);
        EXPECT_TRUE(s().Enabled());
        s().Unload();
    }

    // No printer: the operator is told, nothing is composed.
    saveShadow("mm");
    openClean();
    // Emptied only after openClean(), so the log is known to be empty before the request and any
    // entry found afterwards would come from it.
    printers.clear();
    boxes().answer(forms::vbOK);
    shadow().raisePrintPage();
    EXPECT_TRUE(log().isEmpty());
    ASSERT_EQ(boxes().shown().size(), 1u);
    EXPECT_EQ(boxes().shown()[0].prompt, lang(294));
}

// Switching the mode off has to bring back the state from opening, in the window as well as in the
// map, so that a second round can start from it.
TEST_F(ShadowReports, TheImageProcessingModeSwitchesOnAndOff)
{
    for (const char* unit : {"mm", "in"}) {
        const QString u = QString::fromLatin1(unit);
        SCOPED_TRACE(u.toStdString());
        saveShadow(unit);
        openClean();
        ShaPPForm& w = s();
        w.mnuIP->click();
        EXPECT_TRUE(w.mnuIP->Checked());
        EXPECT_FALSE(w.mnuPrintNormal->Visible());
        EXPECT_TRUE(w.mnuPrintIP->Visible());
        EXPECT_TRUE(w.mnuPrintIP->Enabled());
        EXPECT_FALSE(w.mnuPrimary->Visible());
        EXPECT_TRUE(w.Frame1->Visible());
        for (forms::Menu* m : {w.mnuMeasure, w.mnuAF, w.mnuColoring, w.mnuROI})
            EXPECT_TRUE(m->Visible()) << m->Name().toStdString();
        EXPECT_TRUE(w.mnuAFOff->Checked());
        EXPECT_EQ(w.Label6->Caption(), lang(451));
        EXPECT_EQ(ShaPPForm::boxText(w.Text2[1]), lang(291) + u);
        EXPECT_TRUE(w.controlNamed(QStringLiteral("Text2(1)"))->Visible());
        EXPECT_TRUE((*w.Label3)(1)->Visible());
        // Inch values get one decimal more than millimetres, and the coordinates of the point
        // report are rounded with the same constant.
        EXPECT_EQ(w.RoundConst, u == u"mm" ? 2 : 3);

        // A point is set so that leaving the mode has something to clear; with none, the count of
        // 0 below would prove nothing.
        shadow().moveCursor(10, 5);
        w.mnuPTOFSet->click();
        shadowCalls();
        w.mnuIP->click();
        // The lists are compared in order: the region goes off first, then processing ends, then
        // the points are cleared. Other map calls in between are ignored by the pattern.
        EXPECT_EQ(shadowCalls().filter(QRegularExpression(QStringLiteral("^(RoiOff|EndProcessing|ClearAllTofPoints)"))),
                  (QStringList{"RoiOff", "EndProcessing", "ClearAllTofPoints"}));
        EXPECT_EQ(shadow().TofPointCount(), 0);
        EXPECT_FALSE(w.mnuIP->Checked());
        EXPECT_TRUE(w.mnuPrintNormal->Visible());
        EXPECT_FALSE(w.mnuPrintIP->Visible());
        EXPECT_TRUE(w.mnuPrimary->Visible());
        EXPECT_FALSE(w.Frame1->Visible());
        for (forms::Menu* m : {w.mnuMeasure, w.mnuAF, w.mnuColoring, w.mnuROI})
            EXPECT_FALSE(m->Visible()) << m->Name().toStdString();
        EXPECT_FALSE(w.mnuPTOFClearAll->Enabled());
        EXPECT_FALSE(w.mnuPTOFClearLast->Enabled());
        EXPECT_TRUE(w.mnuPTOFSet->Enabled());
        EXPECT_FALSE(w.controlNamed(QStringLiteral("Text2(1)"))->Visible());
        w.Unload();
    }
}

// Goes through the number of points from none to the limit of ten, where the menu stops taking
// more, to cover the first page alone, one page of points and two.
TEST_F(ShadowReports, TheImageProcessingReportAndItsPointPages)
{
    struct Case {
        int points;
        QStringList tables; // the point tables' AddTable lines
        int fileLines;      // pages that end with the file's path
    };
    // A table with three 55s and two 70s holds 3 * 2 = 6 points, and the last one shrinks to what
    // is left: 7 points leave 1, needing a single 55, and 10 leave 4, needing two. The file's path
    // is printed at most twice, even when the report has three pages.
    const Case cases[] = {
        {0, {}, 1},
        {3, {"AddTable(55, 55; 70, 70; 2)"}, 2},
        {7, {"AddTable(55, 55, 55; 70, 70; 2)", "AddTable(55; 70, 70; 2)"}, 2},
        {10, {"AddTable(55, 55, 55; 70, 70; 2)", "AddTable(55, 55; 70, 70; 2)"}, 2},
    };
    saveShadow("mm");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        openClean();
        s().mnuIP->click();
        for (int i = 0; i < c.points; ++i) {
            shadow().moveCursor(float(10 + 10 * i), float(5 + 3 * i));
            s().mnuPTOFSet->click();
        }
        ASSERT_EQ(shadow().TofPointCount(), c.points);
        doc().ClearLog();
        s().mnuPrintIP->click();
        const QStringList l = log();
        ASSERT_GE(l.size(), 3);
        EXPECT_EQ(l[0], QStringLiteral("NewDocument"));
        EXPECT_EQ(l[1], QStringLiteral("SetPage(0, 25, 5, 15, 15)"));
        EXPECT_EQ(l[2], "PageNumbers(" + quoted(lang(242)) + ")");
        EXPECT_TRUE(l.contains(printed(QStringLiteral("Sorvik 2006 Inspection Report - Postprocessing Page"))));
        // NewDocument opens the first page itself, so NewPage is counted once for each page of
        // points.
        EXPECT_EQ(l.count(QStringLiteral("NewPage")), c.tables.size()) << "pages: " << c.tables.size() + 1;
        EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^AddTable\\(55"))), c.tables);
        EXPECT_EQ(l.count(printed(reader->FileName())), c.fileLines);
        EXPECT_TRUE(l.contains(cellText((*s().Label2)(1)->Caption() + QStringLiteral(" = ") + lang(291) + "mm")));
        EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
        if (c.points > 0) {
            // The last point's cell: number, coordinates to RoundConst, amplitude to one decimal.
            float L = 0, X = 0, A = 0;
            // GetTofPoint() counts from 0 while the report numbers points from 1, so the tenth
            // point is index 9 here and "10:" in the cell.
            shadow().GetTofPoint(int16_t(c.points - 1), L, X, A);
            const double a = vb::Round(double(A), 1);
            // Follows the same rule as the amplitude read-out: a value that rounds to 0 is shown
            // as the limit and not as a measured number.
            const QString amplitude = a == 0 ? QStringLiteral(", A => 0 dB") : ", A = " + vb::CStr(a) + " dB";
            EXPECT_TRUE(l.contains(cellText(lang(511) + QStringLiteral(" %1:").arg(c.points))));
            EXPECT_TRUE(l.contains(cellText("L=" + vb::CStr(vb::Round(double(L), 2)) + "mm, X="
                                            + vb::CStr(vb::Round(double(X), 2)) + "mm" + amplitude)))
                << l.filter(u"L=").join(u'|').toStdString();
            EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^CellPicture\\(.*, 50, 40, 2\\)"))).size(), c.points);
        }
        // The first page's inspector line carries text 253, the point pages' text 112.
        const QString first = l.filter(printed(lang(253)).chopped(2)).value(0);
        // Cuts the inspector's part out of the logged line by skipping the opening PrintText(" and
        // the label, then dropping the closing quote and bracket. The same text must then follow
        // label 112 on each page of points, so with no points the count is 0.
        const QString inspector = first.mid(int(QStringLiteral("PrintText(\"").size() + lang(253).size())).chopped(2);
        EXPECT_EQ(l.count(printed(lang(112) + inspector)), c.tables.size()) << first.toStdString();
        s().Unload();
    }
}

TEST_F(ShadowReports, ThePageOfOnePointPrintsTheThreePartsOfItsValues)
{
    saveShadow("mm");
    openClean();
    s().mnuIP->click();
    struct Case {
        const char* values;
        QStringList cells;
    };
    // The values arrive as one string with semicolons between the three parts. Parts that are
    // absent still get their cells, left empty, so the table keeps its shape.
    for (const Case& c : {Case{"1.5;20;-6.1", {"Point 3", "1.5", "20", "-6.1"}}, Case{"1.5", {"Point 3", "1.5", "", ""}}}) {
        SCOPED_TRACE(c.values);
        // Both rows use the same open window, so the log is emptied between them.
        doc().ClearLog();
        s().Selvane1_PrintPointPage(3, QString::fromLatin1(c.values));
        const QStringList l = log();
        ASSERT_GE(l.size(), 3);
        EXPECT_EQ(l[0], QStringLiteral("NewDocument"));
        EXPECT_EQ(l[1], QStringLiteral("SetPage(0, 25, 5, 15, 15)"));
        EXPECT_EQ(l[2], "PageNumbers(" + quoted(lang(242)) + ")");
        const qsizetype point = l.indexOf(cellText(c.cells[0]));
        ASSERT_GT(point, 0) << dump().toStdString();
        QStringList cells;
        // CellText(" is 10 characters long and the closing quote and bracket are 2, so the content
        // is what remains after taking off 12. For CellText("1.5"), 15 characters long, that is 3
        // characters from position 10.
        for (const QString& op : l.mid(point).filter(QRegularExpression(QStringLiteral("^CellText"))).mid(0, 4))
            cells << op.mid(10, op.size() - 12);
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^CellPicture\\(.*, 150, 102, 2\\)"))).size(), 1);
        EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^CellPicture\\(.*, 43.75, 35, 2\\)"))).size(), 1);
        const QStringList scanIndex = l.filter(cellText(lang(257)).chopped(2));
        ASSERT_EQ(scanIndex.size(), 1);
        EXPECT_TRUE(scanIndex[0].endsWith(QStringLiteral(" mm\")"))) << scanIndex[0].toStdString();
        EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
        EXPECT_TRUE(s().Enabled());
    }
    // Raised by the map for a set point.
    shadow().moveCursor(10, 5);
    s().mnuPTOFSet->click();
    doc().ClearLog();
    // Takes the way through the map, which supplies the values itself, instead of calling the
    // handler. The index goes onto the page unchanged, so 0 prints as "Point 0".
    shadow().raisePrintPointPage(0);
    EXPECT_TRUE(log().contains(cellText(QStringLiteral("Point 0")))) << dump().toStdString();
}

} // namespace
} // namespace vendal06
