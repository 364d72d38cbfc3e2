// The floor-map post-processing window on data files written around a map recorded on the real map control and
// opened through the module's Reader: the menu tree after load, a refused block, the stored values, the DAC
// items, filtering and image processing.
#include "frmback_nerrin.h"
#include "floormappp.h"

#include <forms/handles.h>

#include <QIcon>

namespace nerrin06 {
namespace {


// Checks the state a freshly loaded window starts from: the image-processing entries hidden, the
// three OFF items ticked beneath their hidden parents, and no DAC item for a map recorded without
// a curve. The later tests build on this state.
TEST_F(FloorMapPP, TheMenuTreeAfterLoad)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(w().Visible());
    // QIcon answers with a size no larger than it has, so asking for 32 x 32 and getting 16 x 16
    // shows that the small icon is the only one there.
    EXPECT_EQ(w().window()->windowIcon().actualSize(QSize(32, 32)), QSize(16, 16)) << "the module's small icon";
    struct Item {
        forms::Menu* menu;
        QString caption;
        bool visible, checked;
    };
    // Visible is the item's own flag, not whether the operator can reach it: the OFF items count
    // as visible although their parents are hidden.
    const Item items[] = {
        {w().mnuFile, lang(206), true, false},          {w().mnuPrint, lang(210), true, false},
        {w().mnuBack, lang(333), true, false},          {w().mnuView, lang(213), true, false},
        {w().mnuInfo, "Primary information", true, false}, {w().mnuComments, lang(624), true, false},
        {w().mnuInstrument, lang(216), true, false},    {w().mnuInspSetup, lang(218), true, false},
        {w().mnuIP, lang(416), true, false},            {w().mnuColSep, lang(414), false, false},
        {w().mnuColoring, lang(417), false, false},     {w().mnuPseudo, "Pseudo", true, false},
        {w().mnuThermal, "Thermal", true, false},       {w().mnuGrayScale, lang(227), true, false},
        {w().mnuMeas, lang(596), false, false},         {w().mnuNormDACoff, lang(125), true, true},
        {w().mnuFiltDB, lang(430), false, false},       {w().mnuFiltOff, lang(125), true, true},
        {w().mnuVirAScan, lang(600), false, false},     {w().mnuOff, lang(125), true, true},
        {w().mnuOn, lang(126), true, false},
    };
    for (const Item& i : items) {
        // Several items share a caption, lang(125) for one, so a failure is traced by the menu's
        // name.
        SCOPED_TRACE(i.menu->Name().toStdString());
        EXPECT_EQ(i.menu->Caption(), i.caption);
        EXPECT_EQ(i.menu->Visible(), i.visible);
        EXPECT_EQ(i.menu->Checked(), i.checked);
    }
    EXPECT_FALSE(w().mnuNorm2Dac->Visible()) << "a map without a curve: no DAC item";
    EXPECT_FALSE(w().mnuMeasSep->Visible()) << "nor its separator";
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_EQ(w().Frame2->Caption(), lang(205));
    EXPECT_EQ(w().StatusBar1->SimpleText(), QStringLiteral("NR000001.t06"));
    EXPECT_TRUE(w().StatusBar1->Font().Bold);
    EXPECT_TRUE(bool(reader->MapLoaded));
    EXPECT_EQ(map().sampleCount(), 3);
    // The layout: the map at the top right, the strips under the frame.
    EXPECT_EQ(map().Top(), 1);
    // A margin of 3 is left between the map and the window's right edge.
    EXPECT_EQ(map().Left() + map().Width() + 3, w().ScaleWidth());
    // Tied to the frame's height, not to fixed numbers: a frame 100 high would put picRange at 119
    // and picLNA at 134.
    EXPECT_EQ(w().picRange->Top(), 5 + w().Frame2->Height() + 14);
    EXPECT_EQ(w().picLNA->Top(), w().picRange->Top() + 15);
}

TEST_F(FloorMapPP, ARefusedBlockLeavesNoWindow)
{
    // The unreadable text is put at the map's path before SaveDataFile writes the data file, so
    // the data file itself is well formed and only the map block in it is refused.
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kPpFile), "not a map"));
    inspector->SaveDataFile(kPpFile, pr);
    reader = com::make<Reader>();
    QString name = kPpFile;
    EXPECT_FALSE(bool(reader->LoadFromFile(name)));
    EXPECT_FALSE(bool(reader->MapLoaded));
    // The window object exists after a refusal, but it is not loaded. The pointer is checked first
    // because w() is used right after.
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(w().isLoaded());
    EXPECT_EQ(w().fileTitle(), QStringLiteral("NR000001.t06")) << "only the file name set";
}

TEST_F(FloorMapPP, TheStoredValuesReachTheMapWithElement46Reduced)
{
    // From 10 upwards the stored value arrives 10 smaller, so 10 gives 0 and 31 gives 21; below 10
    // it arrives as it is, as 9.5 does. Element 7 is set beside it to show that another element
    // passes unchanged.
    for (auto [stored, kept] : {std::pair{10.0f, 0.0f}, std::pair{9.5f, 9.5f}, std::pair{31.0f, 21.0f}}) {
        SCOPED_TRACE(stored);
        pr(46) = stored;
        pr(7) = 4.5f;
        ASSERT_TRUE(open());
        EXPECT_EQ(map().PulserParam(46), kept);
        EXPECT_EQ(map().PulserParam(7), 4.5f);
        // One call is expected in every round, so the log has to start afresh with each window.
        EXPECT_EQ(map().callLog().filter(u"SetupPrint").size(), 1);
        // Closed before the next round, so that open() loads the newly stored values.
        w().Unload();
    }
}

TEST_F(FloorMapPP, TheDacItemsFollowTheMap)
{
    // The argument true records the map with a curve, which brings out the DAC item and its
    // separator that the plain map hides.
    ASSERT_TRUE(open(true));
    EXPECT_TRUE(w().mnuNorm2Dac->Visible());
    EXPECT_TRUE(w().mnuMeasSep->Visible());
    EXPECT_TRUE(w().mnuNormDACoff->Checked());
    // The two items work as a pair: a click moves the tick and also switches the normalisation in
    // the map itself.
    w().mnuNormDACon->click();
    EXPECT_TRUE(map().NormalizeToDac());
    EXPECT_TRUE(w().mnuNormDACon->Checked());
    EXPECT_FALSE(w().mnuNormDACoff->Checked());
}

// Follows one window through the image-processing switch, the filter and the palettes. What
// matters is which clicks reach the map, read from newCalls(), and which only change the window.
TEST_F(FloorMapPP, FilteringAndImageProcessing)
{
    ASSERT_TRUE(open());
    w().mnuIP->click();
    EXPECT_TRUE(w().mnuIP->Checked());
    for (forms::Menu* m : {w().mnuMeas, w().mnuFiltDB, w().mnuColSep, w().mnuColoring, w().mnuVirAScan})
        EXPECT_TRUE(m->Visible()) << m->Name().toStdString();
    EXPECT_TRUE(w().Frame2->Visible());
    EXPECT_EQ(w().Label6->Caption(), lang(288));
    // The text of a box without a value: the library's text 291 followed by the unit.
    const QString none = lang(291) + QStringLiteral("mm");
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(box(w().Text1[i]), none);
        EXPECT_EQ(box(w().Text2[i]), none);
    }

    // The result is dropped on purpose: reading the calls empties the list, so the next check sees
    // only what came after this point.
    newCalls();
    w().mnuFiltOff->click();
    EXPECT_TRUE(newCalls().isEmpty()) << "OFF while OFF does nothing";
    // OFF ignores a repeated click but ON does not: each click on ON clears both measures and then
    // calls FilterOn, so two clicks give six calls in this order.
    w().mnuFiltON->click();
    w().mnuFiltON->click();
    EXPECT_EQ(newCalls(), QStringList({"ClearMeasure 0", "ClearMeasure 1", "FilterOn", "ClearMeasure 0",
                                       "ClearMeasure 1", "FilterOn"}))
        << "ON while ON runs again";
    EXPECT_TRUE(w().mnuFiltON->Checked());
    w().mnuFiltOff->click();
    EXPECT_EQ(newCalls(), QStringList({"FilterOff"}));

    // Off and on again: the label and the boxes reset, the map untouched.
    w().mnuFiltON->click();
    // The label and the box get marks of their own, so that a reset can be told from a value that
    // was merely left alone.
    w().Label6->setCaption(QStringLiteral("filtered"));
    PPForm::setBoxText(w().Text1[0], QStringLiteral("12 mm"));
    newCalls();
    w().mnuIP->click();
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_FALSE(w().mnuMeas->Visible());
    w().mnuIP->click();
    EXPECT_EQ(w().Label6->Caption(), lang(288));
    EXPECT_EQ(box(w().Text1[0]), none);
    EXPECT_TRUE(newCalls().isEmpty()) << "the map untouched";
    // Hiding image processing resets only what the window shows; the filter stays on in the map,
    // and so does its tick.
    EXPECT_TRUE(w().mnuFiltON->Checked());

    w().mnuThermal->click();
    // The map counts its palettes by number: Thermal is 2 and GrayScale 1. The tick moves from
    // Pseudo, so just one palette is marked.
    EXPECT_EQ(map().Palette(), 2);
    EXPECT_TRUE(w().mnuThermal->Checked());
    EXPECT_FALSE(w().mnuPseudo->Checked());
    w().mnuGrayScale->click();
    EXPECT_EQ(map().Palette(), 1);
}

// Checks the boxes first with points taken on the map, then with read-outs sent by hand, where the
// expected text can be given exactly.
TEST_F(FloorMapPP, TheReadoutsFollowTheMapsMeasure)
{
    ASSERT_TRUE(open());
    w().mnuIP->click();
    w().mnuMeasureLength->click();
    // While the measure runs, the status bar holds a prompt in plain type; the bold file name
    // comes back once the second point is taken.
    EXPECT_EQ(w().StatusBar1->SimpleText(), lang(597));
    EXPECT_FALSE(w().StatusBar1->Font().Bold);
    // Two points taken on the map: its own reports fill the boxes.
    map().moveCursor(60, 30);
    map().takeCursor();
    map().moveCursor(150, 30);
    map().takeCursor();
    // The first index is the axis, the second the point taken along it.
    const double first = map().MapValue(0, 0), second = map().MapValue(0, 1);
    ASSERT_GE(first, 0);
    EXPECT_EQ(box(w().Text1[0]), vb::CStr(vb::Round(first, 1)) + QStringLiteral(" mm")) << "300: one decimal";
    // The second box holds the distance from the first point as it is displayed, already rounded,
    // and not from the exact value. The two boxes therefore add up for the reader.
    EXPECT_EQ(box(w().Text2[0]), vb::CStr(vb::Round(second - vb::Round(first, 1), 1)) + QStringLiteral(" mm"));
    EXPECT_EQ(w().StatusBar1->SimpleText(), QStringLiteral("NR000001.t06")) << "the measure ended";
    EXPECT_TRUE(w().StatusBar1->Font().Bold);

    // The window's side alone: the first point as shown, the projection from it, halves to even.
    emit map().CursorReadout(0, 0, 120.5f);
    EXPECT_EQ(box(w().Text1[0]), QStringLiteral("120.5 mm"));
    // 100.25 - 120.5 = -20.25, and the half goes to the even digit, -20.2.
    emit map().CursorReadout(0, 1, 100.25f);
    EXPECT_EQ(box(w().Text2[0]), QStringLiteral("-20.2 mm"));
    EXPECT_EQ(w().StatusBar1->SimpleText(), lang(593));
    PPForm::setBoxText(w().Text1[0], w().noValueText());
    // With no value in the first box the distance is counted from 0, so 100.25 itself is shown,
    // again rounded to even as 100.2.
    emit map().CursorReadout(0, 1, 100.25f);
    EXPECT_EQ(box(w().Text2[0]), QStringLiteral("100.2 mm")) << "a no-value first box: from 0";
    // The 33.3 is not shown: a read-out counts only when the map has that point set.
    emit map().CursorReadout(5, 0, 33.3f);
    EXPECT_EQ(box(w().Text1[1]), w().noValueText()) << "axis 5 is X, whose points are unset";

    // A regional "," reads back the same.
    sys::RegionalSettings comma = sys::regional();
    // The first point is read back from its box to work out the distance, so "120,5" has to be
    // understood as well as written under this setting.
    comma.decimalSeparator = u',';
    sys::setRegional(comma);
    emit map().CursorReadout(0, 0, 120.5f);
    EXPECT_EQ(box(w().Text1[0]), QStringLiteral("120,5 mm"));
    emit map().CursorReadout(0, 1, 100.25f);
    EXPECT_EQ(box(w().Text2[0]), QStringLiteral("-20,2 mm"));
    // The setting holds for the whole process, so it is put back for later tests. Only EXPECTs
    // stand in between, and these do not leave the test when they fail.
    sys::setRegional(sys::RegionalSettings::english());
}

// The counterpart of the 300 mm map: one millimetre more and the boxes lose their decimal.
TEST_F(FloorMapPP, TheDecimalsFollowTheMapsSize)
{
    ASSERT_TRUE(open(false, 301));
    w().mnuIP->click();
    // Sent before any point is taken: the map holds no point, so the box keeps its no-value text
    // whatever number the signal carries.
    emit map().CursorReadout(0, 0, 120.5f);
    EXPECT_EQ(box(w().Text1[0]), w().noValueText()) << "no point set";
    map().Measure(0);
    map().moveCursor(121, 30);
    map().takeCursor();
    EXPECT_EQ(box(w().Text1[0]), vb::CStr(vb::Round(double(map().MapValue(0, 0)), 0)) + QStringLiteral(" mm"))
        << "above 300: whole numbers";
}

// Checks both scales of the filter label, the plain one in dB and the one normalised to the DAC,
// with their ends: level 0 and the value 255, which lies past the last level.
TEST_F(FloorMapPP, TheFiltrationLabelFollowsTheLevel)
{
    ASSERT_TRUE(open(true));
    w().mnuIP->click();
    // Level 0 is the strongest echo, the top of the report's scale.
    for (auto [level, text] : {std::pair{1, "42.0 dB"}, std::pair{128, "36.0 dB"}, std::pair{254, "-6.1 dB"}}) {
        // Counted down from 255, level 1 stands at 254 and level 128 at 127; half the height is 6
        // dB less, from 42.0 to 36.0. Level 254 stands at 1, which is 48.1 dB below 254 and gives
        // -6.1.
        emit map().FilterLevelChanged(level);
        EXPECT_EQ(w().Label6->Caption(), lang(305) + QString::fromLatin1(text)) << level;
        EXPECT_TRUE(w().mnuFiltON->Checked());
    }
    // Level 0 leaves the label as it was on the plain scale, which the mark shows, and the filter
    // stays on.
    w().Label6->setCaption(QStringLiteral("kept"));
    emit map().FilterLevelChanged(0);
    EXPECT_EQ(w().Label6->Caption(), QStringLiteral("kept"));
    EXPECT_TRUE(w().mnuFiltON->Checked());
    w().mnuNormDACon->click();
    // The normalised scale is even: 28 dB over 254 levels, so level 127 is the middle and reads
    // 0.0. Here level 0 does write the label, unlike on the plain scale.
    for (auto [level, text] : {std::pair{0, "14.0"}, std::pair{127, "0.0"}, std::pair{254, "-14.0"}})  {
        emit map().FilterLevelChanged(level);
        EXPECT_EQ(w().Label6->Caption(),
                  lang(305) + QString::fromLatin1(text) + QStringLiteral(" Attention! The map is normalized with respect to the DAC"))
            << level;
    }
    // 255 is past the last level and means that the filter is off: the label returns to its first
    // text and the tick goes to OFF.
    emit map().FilterLevelChanged(255);
    EXPECT_EQ(w().Label6->Caption(), lang(288));
    EXPECT_TRUE(w().mnuFiltOff->Checked());
    EXPECT_FALSE(w().mnuFiltON->Checked());

    w().mnuOn->click();
    EXPECT_TRUE(map().virtualAScanShown());
    EXPECT_TRUE(w().picLNA->Visible());
    // Switched from the map's side this time; the menu ticks and the strips must follow it just as
    // they follow a click.
    map().setVirtualAScanOn(true);
    EXPECT_TRUE(w().mnuOn->Checked());
    w().picRange->Refresh();
    map().setVirtualAScanOn(false);
    EXPECT_TRUE(w().mnuOff->Checked());
    EXPECT_FALSE(w().picRange->Visible());
}

TEST_F(FloorMapPP, TheStripsShowTheVirtualAScansRangeAndPlace)
{
    setCommon(u"Metric", "in");
    // Started again after the unit is changed, so that the data file is written by an inspector
    // working in inches.
    inspector = started();
    ASSERT_TRUE(open());
    w().mnuIP->click();
    w().picRange->Refresh();
    EXPECT_EQ(w().rangeText(), QString()) << "empty while the virtual A-scan is off";
    map().setVirtualAScanOn(true);
    // The smaller range keeps two decimals, 3.456 as 3.46, and the larger one only one, 4.567 as
    // 4.6.
    for (auto [range, shown] : {std::pair{3.456, "3.46 in"}, std::pair{4.567, "4.6 in"}}) {
        map().SetAScanRange(0, range, 0);
        // The strip is drawn again before its text is read, since the new range was given to the
        // map and not to the window.
        w().picRange->Refresh();
        EXPECT_EQ(w().rangeText(), lang(609) + QStringLiteral(" = ") + QString::fromLatin1(shown));
    }
    map().moveCursor(20, 20);
    EXPECT_TRUE(w().positionText().startsWith(lang(304))) << w().positionText().toStdString();
    EXPECT_TRUE(w().positionText().endsWith(QStringLiteral(" in; Angle = 0") + QChar(176)))
        << w().positionText().toStdString();
}

// The operator's road over the map: the virtual A-scan beside the map, not
// over it, and a click on a cell taking the cursor there as the arrows do.
TEST_F(FloorMapPP, TheVirtualAScanStandsBesideTheMapAndAClickMovesTheCursorThere)
{
    ASSERT_TRUE(open());
    w().Show();
    forms::DoEvents();
    w().mnuOn->click();
    forms::DoEvents();
    forms::Control& mapWindow = *w().controlNamed(QStringLiteral("Tolvar1"));
    const QRect mapRect(int(mapWindow.Left()), int(mapWindow.Top()), int(mapWindow.Width()), int(mapWindow.Height()));
    // Where the window shows the A-scan: the box at picLNA's foot, drawn from the cursor's cell.
    const QRect box(int(w().picLNA->Left()), int(w().picLNA->Top() + w().picLNA->Height()),
                    tolvar::TolvarCtrl::kTraceSize.width(), tolvar::TolvarCtrl::kTraceSize.height());
    // The box is built from the place of picLNA and the trace's fixed size, so a change in either
    // one can push it over the map.
    EXPECT_FALSE(box.intersects(mapRect)) << "the A-scan covers none of the map";
    // The window's client area as the screen shows it, the box and the map on it.
    QWidget* client = forms::windowFromHWnd(w().hWnd());
    ASSERT_NE(client, nullptr);
    // Pending paints are run first. The grab is converted to RGB32 because QImage's comparison
    // treats pictures of different formats as unequal.
    const auto shown = [&] {
        forms::DoEvents();
        return client->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(box);
    };
    // Counts the pixels of pure green, the colour the trace is drawn in.
    const auto greenIn = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == qRgb(0, 255, 0);
        return n;
    };
    EXPECT_EQ(shown(), map().traceImage());
    // The map as it shows: the middle sample (L 30, X 60) in its cell, 3 mm a cell of the 300 mm base.
    const QRect cell = map().placement(tolvar::TolvarCtrl::kMapSize).cellRect(10, 20);
    // Taken before the click, for the comparison that shows the cursor was drawn somewhere else
    // afterwards.
    const QImage before = forms::test::grab(mapWindow);
    forms::test::mouseDown(mapWindow, cell.center());
    forms::test::mouseUp(mapWindow, cell.center());
    // The trace is empty when the cursor's cell holds no sample, so this must hold before point
    // 101 is read.
    ASSERT_FALSE(map().cursorTrace().empty()) << "the click took the cursor to the sample's cell";
    EXPECT_EQ(map().cursorTrace()[101], 200);
    EXPECT_NE(forms::test::grab(mapWindow), before) << "the cursor drawn where it went";
    const QImage clicked = shown();
    EXPECT_EQ(clicked, map().traceImage());
    EXPECT_GT(greenIn(clicked), 100) << "the cell's trace in the box";
    // One cell right by the arrow and back: the same cell as the click's.
    mapWindow.SetFocus();
    // KeyDown takes the key as a variable it may change, so it is set anew for the second call.
    int key = forms::vbKeyRight;
    map().KeyDown(key, 0);
    // The neighbouring cell holds no sample. The empty trace proves that the cursor left, so
    // finding 200 again after the way back means something.
    EXPECT_TRUE(map().cursorTrace().empty());
    key = forms::vbKeyLeft;
    map().KeyDown(key, 0);
    EXPECT_EQ(map().cursorTrace()[101], 200);
    w().mnuOff->click();
    forms::DoEvents();
    EXPECT_EQ(map().virtualAScanBox(), nullptr);
}

TEST_F(FloorMapPP, LetterChosenIsKeptForTheNextWindow)
{
    ASSERT_TRUE(open());
    w().mnuLetter->click();
    w().Unload();
    // Read after Unload, since the choice is written when the window closes; "1" stands for
    // Letter.
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).readString(u"PSize"), QStringLiteral("1"));
}

// The sheet's differences from the template's: the curve mode labelled with the library's "DAC Mode:" (not the
// pulser mode's label), the title centred by its plain width.
TEST_F(FloorMapPP, TheInstrumentSheetLabelsTheCurveModeAndCentresTheTitlePlain)
{
    ASSERT_TRUE(open());
    tmpl::Korin34Setup sheet(nerrinModule());
    sheet.Load();
    forms::PictureBox& pic = *sheet.Picture1;
    // The sheet draws into the recorder only while AttachReader runs. The picture's own target
    // must be put back before the test ends, because the recorder is destroyed before the sheet
    // and the canvas would be left pointing at it.
    gdi::Target* own = pic.canvas().target();
    gdi::Recorder recorder(own->size(), own->dpiX(), own);
    pic.canvas().setTarget(&recorder);
    sheet.AttachReader(*reader);
    pic.canvas().setTarget(own);
    QStringList texts;
    // Points into the recorder's list, so it stays valid only as long as the recorder lives and
    // takes in nothing more.
    const gdi::DrawOp* title = nullptr;
    for (const gdi::DrawOp& op : recorder.ops())
        if (op.kind == gdi::DrawOp::Kind::Text) {
            texts << op.text;
            if (!title)
                title = &op;
        }
    // A second use of text 147 would mean that the curve mode carried the pulser mode's label.
    EXPECT_EQ(texts.count(lang(147)), 1) << "the pulser mode only: " << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(lang(286))) << texts.join(u'|').toStdString();
    EXPECT_EQ(lang(286), QStringLiteral("DAC Mode:"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, QStringLiteral("Korin3-5: Setup Data"));
    EXPECT_TRUE(title->font.Bold);
    // The title is drawn bold but centred by the width it would have in plain type. The canvas is
    // therefore set to plain 12 point before measuring; measured in bold, the expected place would
    // come out too far left.
    pic.canvas().setFontSize(12);
    pic.canvas().setFontBold(false);
    EXPECT_NEAR(title->p1.x(), (pic.ScaleWidth() - pic.TextWidth(title->text)) / 2, 0.5);
    sheet.Unload();
}

TEST_F(FloorMapPP, TheSetUpViewShowsTheBaseAndTheSwivelBand)
{
    struct Case {
        const char* unit;
        float base;
        int16_t check;
        const char* shown;
        int on;
    };
    // The same base in both units: 220 / 25.4 = 8.6614, shown as 8.66. The check is off in the
    // first round and on in the second, so both its texts are seen.
    for (const Case& c : {Case{"mm", 220, 0, "220 mm", 125}, Case{"in", 8.6614f, 1, "8.66 in", 126}}) {
        SCOPED_TRACE(c.unit);
        setCommon(u"Metric", c.unit);
        inspector = started();
        inspector->Base()->setValue(c.base);
        inspector->param(u"SviwCheck")->setValue(c.check);
        inspector->param(u"TolvarSwivelLimit")->setValue(int16_t(30));
        inspector->param(u"TolvarMinSwivelLimit")->setValue(int16_t(-30));
        ASSERT_TRUE(open());
        w().mnuInspSetup->click();
        // The view is found by its caption among the open forms, as the window hands out no
        // pointer to it.
        forms::Form* view = nullptr;
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->Caption() == u"Sorvik Inspection Setup")
                view = f;
        ASSERT_NE(view, nullptr);
        // The window is disabled while the view is open and enabled again when it closes, yet the
        // click returns at once, so the test can go on working with the view.
        EXPECT_FALSE(w().Enabled());
        // Reads the property by name through the COM call, so the edit boxes' own class need not
        // be known here.
        auto text = [&](const char* name) {
            return vb::CStr(com::invoke(view->controlNamed(QString::fromLatin1(name)), u"Text", com::CallKind::Get));
        };
        EXPECT_EQ(text("EditBox5"), QString::fromLatin1(c.shown));
        EXPECT_EQ(text("EditBox7"), lang(c.on));
        // The lower limit goes to EditBox1 and the upper one to EditBox2.
        EXPECT_EQ(text("EditBox1"), QStringLiteral("-30"));
        EXPECT_EQ(text("EditBox2"), QStringLiteral("30"));
        static_cast<forms::CommandButton*>(view->controlNamed(QStringLiteral("Command1")))->click();
        EXPECT_FALSE(view->isLoaded()) << "Escape closes";
        EXPECT_TRUE(w().Enabled());
        w().Unload();
    }
}

} // namespace
} // namespace nerrin06
