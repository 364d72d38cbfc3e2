// The corrosion module's post-processing window on stored maps opened through
// the Reader: the map the control refuses, the set-up of a file (region length,
// strip labels, custom scales, printers and paper, the TCG note), image
// processing and the control's events, and the two information pages.
#include "corrosionpp.h"
#include "ppsetup_wexley.h"

#include <module1.h>
#include <palettes.h>
#include <ppprobe_cscan.h>

#include <forms/commoncontrols.h>
#include <forms/form.h>
#include <outside/kilvane/classes.h>
#include <outside/kilvane/kilvanectrl.h>
#include <ports/scripted.h>
#include <vb/rounding.h>

#include <QtEndian>

namespace wexley06 {
namespace {

using test::CorrosionPP;
using test::kMapFile;

// Checks the refusal first and then a good file in the same fixture, so that anything the refused
// load left behind would upset the second opening.
TEST_F(CorrosionPP, AMapTheControlRefusesOpensNothing)
{
    tmpl::test::AppendingControl other; // data that are no map
    // The third argument puts this control's data into the file in place of a map.
    save("mm", {}, &other);
    EXPECT_FALSE(open());
    EXPECT_EQ(reader->MapLoaded, vb::False);
    // The window object exists although it is not loaded, which is what lets w() be used on the
    // next line.
    ASSERT_NE(wexleyModule().postProcessingWindow, nullptr);
    EXPECT_FALSE(w().isLoaded()) << "unloaded unseen";
    EXPECT_TRUE(boxes().shown().empty());
    EXPECT_EQ(wexleyModule().context().LangLibrary, 0) << "the language library is freed";

    // Saved again with the fixture's usual control, which replaces the unreadable file by a proper
    // map.
    save("mm");
    ASSERT_TRUE(open());
    EXPECT_TRUE(w().isLoaded());
    EXPECT_TRUE(w().Visible());
    EXPECT_EQ(reader->MapLoaded, vb::True);
    EXPECT_EQ(w().StatusBar1->Name(), QStringLiteral("StatusBar"));
    EXPECT_EQ(w().StatusBar1->SimpleText(), QStringLiteral("WX000007.t06"));
    EXPECT_EQ(map().CaptionA(), lang(515));
    EXPECT_EQ(map().CaptionE(), lang(517));
    EXPECT_TRUE(boxes().shown().empty()) << "no TCG note for this file";
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_EQ(w().Top(), 0);
}

// Opens one file in millimetres and one in inches and compares what the window derives from the
// stored parameters, then checks the note that depends on element 40.
TEST_F(CorrosionPP, TheFileSetsUpLengthLabelsAndTheTcgNote)
{
    struct Case {
        const char* unit;
        float diameter, base, depth, thick;
        float regionLength;
        const char *label0, *label1, *label12;
    };
    // Label i is depth + i * thick / 12. In mm, 2 + 20 / 12 = 3.67 and label 12 is 2 + 20 = 22; in
    // inches, 0.1 + 1 / 12 = 0.183 and 0.1 + 1 = 1.1. Millimetres are shown to two decimals here,
    // inches to three. The region length is no plain half of Base: 220 gives 110, but 10 in gives
    // 4.88.
    const Case cases[] = {
        {"mm", 200, 220, 2, 20, 110, "<=2mm", "<=3.67mm", "<=22mm"},
        {"in", 8, 10, 0.1f, 1, 4.88f, "<=0.1in", "<=0.183in", "<=1.1in"},
    };
    for (const Case& c : cases) {
        save(c.unit, {{"PipeDiameter", c.diameter}, {"Base", c.base}, {"RegionDepth", c.depth},
                      {"RegionThick", c.thick}});
        ASSERT_TRUE(open()) << c.unit;
        EXPECT_FLOAT_EQ(w().RegionLength, c.regionLength) << c.unit;
        EXPECT_EQ(w().scaleLabels()(0), QString::fromLatin1(c.label0));
        EXPECT_EQ(w().scaleLabels()(1), QString::fromLatin1(c.label1));
        EXPECT_EQ(w().scaleLabels()(12), QString::fromLatin1(c.label12));
        // Unloaded at the end of each round, so that the next file is set up from the start.
        w().Unload();
    }
    // Element 40 (the DAC mode) at 2: the TCG note, once.
    pr(40) = 2;
    save("mm");
    // Queued before open(), because the note comes up while the file is being opened.
    boxes().answer(forms::vbOK);
    ASSERT_TRUE(open());
    ASSERT_EQ(boxes().shown().size(), 1u);
    EXPECT_EQ(boxes().shown()[0].prompt, lang(308));
    EXPECT_EQ(boxes().shown()[0].title, QStringLiteral("Sorvik 2006"));
    EXPECT_EQ(boxes().shown()[0].icon(), forms::vbInformation);
}

// Covers both origins of the custom items: a palette found only in the file, which gets the name
// Custom1, and scales stored in the registry, which bring their own names.
TEST_F(CorrosionPP, AnImportedPaletteWithoutScalesGivesOneCustomItemThatRestoresIt)
{
    // Thirteen different values, 1000 to 1012, so that a palette shifted or cut short would not
    // compare equal.
    tmpl::Palette own{};
    for (int i = 0; i < 13; ++i)
        own[size_t(i)] = 1000 + i;
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan"); // no scale stored
    save("mm");
    // The file's own palette under an unknown name.
    {
        QByteArray b = testsupport::readHostFile(sys::hostPath(kMapFile));
        // The saved file holds the Pseudo palette as 13 numbers of 4 bytes, 52 bytes in a row, and
        // is searched for exactly these. fromRawData copies nothing, which is fine for a view used
        // only within this call.
        const qsizetype palette = b.indexOf(QByteArray::fromRawData(
            reinterpret_cast<const char*>(tmpl::PseudoPalette().data()), 13 * 4));
        // indexOf gives -1 when the palette is not found; the loop below would then write in front
        // of the buffer.
        ASSERT_GT(palette, 0);
        // Colour i goes to offset palette + 4 * i, so the file keeps its length and the rest of
        // its content.
        for (int i = 0; i < 13; ++i)
            qToLittleEndian<int32_t>(own[size_t(i)], b.data() + palette + 4 * i);
        ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kMapFile), b));
    }
    ASSERT_TRUE(open());
    EXPECT_TRUE(w().mnuColCustom->Visible());
    EXPECT_EQ(w().mnuSubCustom->Count(), 1);
    forms::Menu* custom1 = (*w().mnuSubCustom)(0);
    EXPECT_EQ(custom1->Caption(), QStringLiteral("Custom1"));
    // Another palette is chosen first, so that the click on Custom1 has something to undo.
    w().mnuColThermal->click();
    EXPECT_EQ(tmpl::test::paletteOf(*reader), tmpl::ThermalPalette());
    EXPECT_TRUE(w().mnuColThermal->Checked());
    custom1->click();
    EXPECT_EQ(tmpl::test::paletteOf(*reader), own) << "the file's own colours";
    EXPECT_TRUE(custom1->Checked());
    EXPECT_FALSE(w().mnuColThermal->Checked());
    // newCalls() is read here for the first time in this test, so it still holds the call made at
    // loading beside those of the two clicks.
    EXPECT_EQ(newCalls().filter(QStringLiteral("SetColors")).size(), 3) << "at load, Thermal, Custom1";

    // Stored scales name the items; the file's colouring is ticked.
    w().Unload();
    // Differs from own in its first colour only, so the two stored scales are told apart by one
    // element.
    tmpl::Palette red = own;
    red[0] = 255;
    for (const auto& [name, colours] : {std::pair{u"Blue", own}, std::pair{u"Red", red}})
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan")
            .writeBytes(QStringView(name).toString(), tmpl::ScaleBytes(colours));
    // Saved again, which drops the palette patched in above. The stored name Red should tick the
    // second item, after Blue, instead of a built-in colouring.
    save("mm", {{"Coloring", QStringLiteral("Red")}});
    ASSERT_TRUE(open());
    ASSERT_EQ(w().mnuSubCustom->Count(), 2);
    EXPECT_EQ((*w().mnuSubCustom)(1)->Caption(), QStringLiteral("Red"));
    EXPECT_EQ(reader->Coloring()->text(), QStringLiteral("Red"));
    EXPECT_TRUE((*w().mnuSubCustom)(1)->Checked());
    EXPECT_FALSE(w().mnuColDefault->Checked());
}

// Follows the printer list and the paper choice through three openings' worth of state: a list
// with an unreadable paper setting, the choice of Letter, and an empty list.
TEST_F(CorrosionPP, PrintersAndPaper)
{
    printers = {{QStringLiteral("Laser"), {}, {}}, {QStringLiteral("Ink"), {}, {}}, {QStringLiteral("Plotter"), {}, {}}};
    currentPrinter = QStringLiteral("Laser"); // not among items 1 and 2
    // Not a paper number. Opening must fall back to A4 and put its "0" in place of the "x".
    reg::writeString(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"PSize", QStringLiteral("x"));
    save("mm");
    ASSERT_TRUE(open());
    ASSERT_EQ(w().mnuPrinters->Count(), 3);
    EXPECT_TRUE((*w().mnuPrinters)(0)->Checked());
    EXPECT_FALSE((*w().mnuPrinters)(2)->Checked());
    EXPECT_TRUE(w().mnuA4->Checked());
    EXPECT_EQ(reg::readString(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"PSize"), QStringLiteral("0"));
    EXPECT_TRUE(w().HasPrinters());
    EXPECT_TRUE(w().mnuPrintWhole->Enabled());
    w().mnuLetter->click();
    w().Unload();
    // Letter is kept as "1". It is read after the unload, so the choice is shown to outlast the
    // window.
    EXPECT_EQ(reg::readString(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"PSize"), QStringLiteral("1"));

    // No printer: the print items off, Print in image processing too.
    printers.clear();
    // The same file is opened again without saving; only the printer list has changed.
    ASSERT_TRUE(open());
    EXPECT_FALSE(w().HasPrinters());
    EXPECT_FALSE(w().mnuPrintTo->Enabled());
    EXPECT_FALSE(w().mnuPrintGraphics->Enabled());
    w().mnuIP->click();
    EXPECT_TRUE(w().mnuPrintIP->Visible());
    // The item appears with image processing but stays disabled, so being visible does not mean
    // that it can print.
    EXPECT_FALSE(w().mnuPrintIP->Enabled());
}

TEST_F(CorrosionPP, ImageProcessingOnAndOff)
{
    save("mm");
    ASSERT_TRUE(open());
    // Drops the calls made at loading, so that the empty list expected further down speaks for the
    // click on mnuIP alone.
    newCalls();
    w().mnuIP->click();
    EXPECT_TRUE(w().mnuIP->Checked());
    EXPECT_TRUE(w().Frame2->Visible());
    EXPECT_FALSE(w().mnuPrintNormal->Visible());
    EXPECT_FALSE(w().mnuPrimary->Visible());
    for (forms::Menu* m : {w().mnuZoom, w().mnuMeasure, w().mnuAF, w().mnuProfile, w().mnuColoring, w().mnuPoint,
                           w().mnuROI, w().mnuPrintIP})
        EXPECT_TRUE(m->Visible()) << m->Name().toStdString();
    EXPECT_TRUE(w().mnuDFNo->Checked());
    EXPECT_EQ(w().Label6->Caption(), lang(288));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(text1(i), QStringLiteral("0.0 mm"));
        EXPECT_EQ(text2(i), QStringLiteral("0.0 mm"));
    }
    EXPECT_TRUE(newCalls().isEmpty());

    // Set on the control itself, to give switching off a point to remove and a filter to end.
    map().AddPoint();
    map().DepthFilterOn();
    newCalls();
    w().mnuIP->click();
    EXPECT_FALSE(w().mnuIP->Checked());
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_TRUE(w().mnuPrintNormal->Visible());
    EXPECT_FALSE(w().mnuROI->Visible());
    EXPECT_EQ(map().PointCount(), 0);
    // The order counts, and the full sequence is sent although zoom, profiling and region of
    // interest were never turned on here.
    EXPECT_EQ(newCalls(), (QStringList{"ClearAllPoints", "ProfilingOff", "DepthFilterOff", "ZoomOff", "RoiOff"}));
    EXPECT_TRUE(w().mnuDFNo->Checked());
    EXPECT_FALSE(w().mnuStartDF->Checked());
}

// Runs through the tools of image processing one after another in a single window. The steps build
// on each other, so moving one changes what the later ones find in the readouts and the call list.
TEST_F(CorrosionPP, TheControlsEventsAreMirroredInTicksAndReadouts)
{
    save("mm");
    ASSERT_TRUE(open());
    w().mnuIP->click();

    // Points: ten disable Add, none disable both clears.
    for (int i = 0; i < 10; ++i)
        w().mnuPointAdd->click();
    EXPECT_FALSE(w().mnuPointAdd->Enabled());
    EXPECT_TRUE(w().mnuClearLast->Enabled());
    // With ten points Add is disabled; clearing them must bring it back and disable both clears,
    // as nothing is left to remove.
    w().mnuClearAll->click();
    EXPECT_TRUE(w().mnuPointAdd->Enabled());
    EXPECT_FALSE(w().mnuClearLast->Enabled());
    EXPECT_FALSE(w().mnuClearAll->Enabled());

    // Depth filter at exactly 0: on, with the value.
    w().mnuStartDF->click();
    map().setDepthFilterLevel(0);
    EXPECT_TRUE(w().mnuStartDF->Checked());
    EXPECT_FALSE(w().mnuDFNo->Checked());
    EXPECT_EQ(w().Label6->Caption(), lang(518) + QStringLiteral("0 mm"));
    w().mnuDFNo->click();
    EXPECT_EQ(w().Label6->Caption(), lang(288));
    EXPECT_TRUE(w().mnuDFNo->Checked());

    // A measurement along L: the first point, then the projection from it.
    w().mnuMeasureLength->click();
    map().moveCursor(10.25f, 5);
    map().takeCursor();
    map().moveCursor(40, 5);
    map().takeCursor();
    // The expected texts come from the value the control holds for the point, not from the 10.25
    // given to the cursor. The first box shows that value, the second the distance from it to the
    // second point.
    const float first = map().GetPointValue(0, 0);
    EXPECT_EQ(text1(0), vb::CStr(vb::Round(first, 2)) + QStringLiteral(" mm"));
    EXPECT_EQ(text2(0), vb::CStr(vb::Round(map().GetPointValue(0, 1) - first, 2)) + QStringLiteral(" mm"));
    EXPECT_NE(text2(0), text1(0));
    // A negative value clears both boxes of the axis; a depth goes to row 2.
    emit map().MeasureReadout(1, false, 3.456f);
    EXPECT_EQ(text1(1), QStringLiteral("3.46 mm"));
    // -1 stands for no value. Although it is sent for one box, both boxes of row 1 return to 0.0.
    emit map().MeasureReadout(1, false, -1);
    EXPECT_EQ(text1(1), QStringLiteral("0.0 mm"));
    EXPECT_EQ(text2(1), QStringLiteral("0.0 mm"));
    emit map().MeasureReadout(2, false, 7.5f);
    EXPECT_EQ(text1(2), QStringLiteral("7.5 mm"));

    // ROI: the strip relabelled from the map's range, the map's colours not sent again.
    newCalls();
    w().mnuROIOff->click();
    EXPECT_EQ(w().scaleLabels()(0), QStringLiteral("<=0mm")) << "the map's own depth";
    // The labels now start at 0 and not at the region's depth. A step of 1.67 mm over twelve steps
    // is a range of about 20 mm.
    EXPECT_EQ(w().scaleLabels()(1), QStringLiteral("<=1.67mm"));
    EXPECT_TRUE(w().mnuROIOff->Checked());
    EXPECT_FALSE(w().mnuROIOn->Checked());
    EXPECT_EQ(newCalls().filter(QStringLiteral("SetColors")).size(), 0);
    w().mnuROIOn->click();
    EXPECT_TRUE(w().mnuROIOn->Checked());

    // Profiling asks for a place for its panel: the panel hides Frame2 until it closes.
    w().mnuProfilingon->click();
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_TRUE(w().mnuProfilingon->Checked());
    // Top() is in twips, 15 to a pixel at 96 dots per inch, while the control is answered in
    // pixels.
    const int top = int(vb::Round(w().controlNamed(QStringLiteral("Kilvane1"))->Top() / 15));
    EXPECT_TRUE(newCalls().contains(QStringLiteral("PanelPlacement answered %1 2 %2").arg(w().hWnd()).arg(top)));
    w().mnuProfilingoff->click();
    EXPECT_TRUE(w().Frame2->Visible());
    EXPECT_TRUE(w().mnuProfilingoff->Checked());

    // A polygon of fewer than three corners.
    w().mnuPolygon->click();
    // No corner has been set, so closing the polygon brings up the box, which needs its answer
    // queued beforehand.
    boxes().answer(forms::vbOK);
    map().closePolygon();
    ASSERT_FALSE(boxes().shown().empty());
    EXPECT_EQ(boxes().shown().back().title, QStringLiteral("Polygon"));
    EXPECT_EQ(boxes().shown().back().prompt, lang(463));

    // Zoom and the real shape.
    newCalls();
    w().mnuZoom->click();
    w().mnuShwRlShp->click();
    // Kept in a variable because reading newCalls() empties it, and the list is looked at several
    // times.
    const QStringList calls = newCalls();
    // Guards calls[3] below, which would be out of range in a shorter list.
    ASSERT_GE(calls.size(), 4);
    EXPECT_EQ(calls.mid(0, 3), (QStringList{"ZoomOff", "ZoomOn", "ShowActive True"}));
    EXPECT_TRUE(calls[3].startsWith(QStringLiteral("ShowRealShape"))) << calls[3].toStdString();
    EXPECT_TRUE(calls[3].endsWith(QStringLiteral(" 4")));
    // The box held the first measured point earlier in this test; by now it is back to zero.
    EXPECT_EQ(text1(0), QStringLiteral("0.0 mm"));
}

// Opens the set-up page and the probe page on stored files. The main window must be disabled while
// either is open and enabled again once it closes.
TEST_F(CorrosionPP, TheInformationPagesShowTheStoredSetupAndProbe)
{
    struct Case {
        const char* unit;
        int16_t noise;
        const char *scanIndex, *width, *base, *depth, *thick, *diameter, *noiseText;
    };
    // Millimetre values such as 120.4 are shown whole, inches to two decimals. Halves go to the
    // even digit: 0.125 becomes 0.12, while 9.375 becomes 9.38 and 7.875 becomes 7.88. A change to
    // ordinary rounding would show up as 0.13.
    const Case cases[] = {
        {"mm", 0, "3 mm", "120 mm", "220 mm", "2 mm", "20 mm", "200 mm", nullptr},
        {"in", 35, "0.12 in", "4.5 in", "9.38 in", "0.08 in", "0.79 in", "7.88 in", "35 %"},
    };
    for (const Case& c : cases) {
        const bool mm = c.unit[0] == 'm';
        save(c.unit, {{"ScanIndex", mm ? 3.0f : 0.125f}, {"RegionWidth", mm ? 120.4f : 4.5f},
                      {"Base", mm ? 220.0f : 9.375f}, {"RegionDepth", mm ? 2.0f : 0.0787f},
                      {"RegionThick", mm ? 20.0f : 0.7874f}, {"PipeDiameter", mm ? 200.0f : 7.875f},
                      {"NoiseLevel", c.noise}, {"ProbeName", QStringLiteral("AB-1")}});
        ASSERT_TRUE(open());
        w().mnuSorvikData->click();
        auto* page = loadedForm<PPSetup>();
        ASSERT_NE(page, nullptr) << c.unit;
        EXPECT_FALSE(w().Enabled());
        const std::pair<com::Ref<com::IUnknown>, const char*> shown[] = {
            {page->EditBox1, c.scanIndex}, {page->EditBox2, c.width}, {page->EditBox3, c.base},
            {page->EditBox4, c.depth},     {page->EditBox5, c.thick}, {page->EditBox7, c.diameter}};
        for (const auto& [box, text] : shown)
            EXPECT_EQ(tmpl::PPWindow::boxText(box), QString::fromLatin1(text)) << c.unit;
        // A noise level of 0 is shown as text 125 and not as "0 %", which is why its case carries
        // a null pointer and this box is compared apart from the others.
        EXPECT_EQ(tmpl::PPWindow::boxText(page->EditBox6), c.noiseText ? QString::fromLatin1(c.noiseText) : lang(125));
        // Escape closes the page as its close button does.
        page->Command1->click();
        // The form object stays valid after closing; only its loaded state changes.
        EXPECT_FALSE(page->isLoaded());
        EXPECT_TRUE(w().Enabled());
        w().Unload();
    }

    // The inch file of the last round is still in place and is opened again; it carries the probe
    // name AB-1.
    ASSERT_TRUE(open());
    w().mnuProbe->click();
    auto* probe = loadedForm<tmpl::cscan::PPProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Caption(), QStringLiteral("Probe"));
    EXPECT_EQ(tmpl::PPWindow::boxText(probe->EditBox1), QStringLiteral("AB-1"));
    EXPECT_FALSE(w().Enabled());
    probe->Command1->click();
    EXPECT_FALSE(probe->isLoaded());
    EXPECT_TRUE(w().Enabled());
    w().mnuExit->click();
    EXPECT_FALSE(w().isLoaded());
    EXPECT_EQ(notifier.ended, 1);
}

} // namespace
} // namespace wexley06
