#include "korin34pr_fixture.h"

#include "context.h"
#include "korin34dig.h"
#include "panels/frmpulseamp.h"
#include "prproperty.h"

#include <forms/timer.h>
#include <system/paths.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace dravik36::test {
namespace {

using Member = com::Ref<_PRProperty> (Dravik::*)();

// A row caption is the parameter's caption, after the step size when one is shown.
bool showsCaption(const QString& label, const QString& caption)
{
    // The two spaces belong to the match: they part the step size from the caption, so a caption
    // that is merely the tail of a longer word does not pass.
    return label == caption || label.endsWith(QStringLiteral("  ") + caption);
}

TEST_F(PanelTest, TheControlsThePanelPlacesGoWithThePanelAndTheDriver)
{
    show();
    ASSERT_NE(ascan, nullptr);
    hide();
    // The driver is given the control too, so its reference has to go before the count can reach
    // zero. The test then asks the static pointer, which the destructor clears, because the
    // fixture's own pointer would dangle by now.
    driver.reset();
    EXPECT_EQ(PlacedAScan::last, nullptr) << "the A-scan control outlived every holder";
}

TEST_F(PanelTest, EachPageShowsItsParametersInTheirRows)
{
    show();
    // Pointers to the driver's getters, so that the expected captions are read from the parameters
    // themselves and a reworded caption needs no change here.
    const struct {
        int16_t page;
        std::array<Member, 5> rows;
    } pages[] = {
        {0, {&Dravik::Gain, &Dravik::Range, &Dravik::USVelocity, &Dravik::DisplayDelay, &Dravik::Reject}},
        {1, {&Dravik::Tuning, &Dravik::PulserMode, &Dravik::PulseWidth, &Dravik::Damping, &Dravik::PRF}},
        {2, {&Dravik::Gain, &Dravik::BPF, &Dravik::Frequency, &Dravik::Display, &Dravik::Reject}},
        {3, {&Dravik::Gain, &Dravik::ASwitch, &Dravik::AStart, &Dravik::AWidth, &Dravik::AThreshold}},
        {4, {&Dravik::Gain, &Dravik::BSwitch, &Dravik::BStart, &Dravik::BWidth, &Dravik::BThreshold}},
        {5, {&Dravik::Gain, &Dravik::Range, &Dravik::AlarmSwitch, &Dravik::AlarmLogic, &Dravik::SetupGate}},
        {6, {&Dravik::Gain, &Dravik::DacMode, &Dravik::AStart, &Dravik::DacPoints, &Dravik::DacCurve}},
        {7, {&Dravik::Gain, &Dravik::MeasValue, &Dravik::MeasMode, &Dravik::ProbeDelay, &Dravik::Angle}},
    };
    EXPECT_EQ(page(), 0);
    for (const auto& p : pages) {
        panel().MenuControl1->setMenuNo(p.page);
        // Read again after the page change, as the rows are the same five controls on all pages
        // and just their parameters change.
        const QStringList captions = rowCaptions();
        for (int r = 0; r < 5; ++r) {
            const QString caption = param(p.rows[size_t(r)]).Caption();
            EXPECT_FALSE(caption.isEmpty());
            EXPECT_TRUE(showsCaption(captions[r], caption))
                << "page " << p.page << " row " << r + 1 << ": " << captions[r].toStdString() << " vs "
                << caption.toStdString();
        }
    }
}

TEST_F(PanelTest, ArrowsAndHotKeySevenPageRound)
{
    show();
    panel().MenuControl1->setMenuNo(7);
    // The pages form a ring of 0 to 7: right from 7 gives 0, left from 0 gives 7. Hot key 7 steps
    // the same way as the right arrow, here from 6 to 7.
    panel().CmdMenuRight->click();
    EXPECT_EQ(page(), 0);
    panel().CmdMenuLeft->click();
    EXPECT_EQ(page(), 7);
    panel().CmdMenuLeft->click();
    EXPECT_EQ(page(), 6);
    hotKey(7);
    EXPECT_EQ(page(), 7);
}

TEST_F(PanelTest, SpectrumPageAndNoReadOutOnTheSpectrum)
{
    show();
    param(&Dravik::Display).setValue(4);
    ASSERT_EQ(param(&Dravik::Display).Value(), 4.0f);
    // The driver gives the boards page 8 while the spectrum is shown.
    driver->pul->setMenuNo(8);
    driver->rec->setMenuNo(8);
    driver->dig->setMenuNo(8);
    const Member rows[] = {&Dravik::Gain, &Dravik::LowFFT, &Dravik::HighFFT, &Dravik::Display, &Dravik::Reject};
    for (int r = 0; r < 5; ++r)
        EXPECT_TRUE(showsCaption(rowCaptions()[r], param(rows[r]).Caption())) << "row " << r + 1;
    // Empties the log of the calls made so far, so that the check below sees just those of the
    // next 100 ms.
    ascan->takeCalls();
    forms::test::advance(100);
    EXPECT_TRUE(ascan->takeCalls({QStringLiteral("GetMeasurement"), QStringLiteral("GetLogic")}).isEmpty());
}

TEST_F(PanelTest, DraggedGateSetsItsParametersOnAnyPage)
{
    show();
    // Page 1 has no gate parameter in its rows, which shows that the drag goes to the parameters
    // and not through the visible rows.
    panel().MenuControl1->setMenuNo(1);
    // The first argument chooses the gate, 1 being gate B; start, width and threshold follow.
    emit ascan->GateMouseMove(1, 42.5f, 10.0f, 37);
    EXPECT_FLOAT_EQ(param(&Dravik::BStart).Value(), 42.5f);
    EXPECT_FLOAT_EQ(param(&Dravik::BWidth).Value(), 10.0f);
    EXPECT_FLOAT_EQ(param(&Dravik::BThreshold).Value(), 37.0f);
}

TEST_F(PanelTest, RowHotKeyFocusesFirstThenChangesTheStep)
{
    show();
    PRProperty& velocity = param(&Dravik::USVelocity);
    // The step index tells the two presses apart: the first moves the focus and leaves the index,
    // the second, with the row already focused, changes it.
    const int16_t step = velocity.StepIndex();
    hotKey(3);
    forms::DoEvents();
    EXPECT_TRUE(panel().Picture[2]->hasFocus());
    // White marks the focused row and yellow the others, so the colours have to change along with
    // the focus.
    EXPECT_EQ(panel().Label[2]->ForeColor(), gdi::RGB(255, 255, 255));
    EXPECT_EQ(panel().Label[0]->ForeColor(), gdi::RGB(255, 255, 0));
    EXPECT_EQ(velocity.StepIndex(), step);
    hotKey(3);
    EXPECT_NE(velocity.StepIndex(), step);
    hotKey(1);
    forms::DoEvents();
    EXPECT_EQ(panel().Label[2]->ForeColor(), gdi::RGB(255, 255, 0));
    EXPECT_TRUE(panel().Picture[0]->hasFocus());
}

TEST_F(PanelTest, SaveAndOpenBlockHotKeys)
{
    show();
    // The flag is noted from inside the driver's callbacks, because it is set just while saving or
    // opening runs and is false again afterwards.
    QList<bool> blocked;
    driver->onSave = [&] {
        blocked << panelState().HotKeysBlocked;
        // A key pressed in the middle of saving. It must be dropped and not kept for later, which
        // is why the focus of row 2 is checked after both actions.
        hotKey(2);
    };
    driver->onOpen = [&] { blocked << panelState().HotKeysBlocked; };
    hotKey(12);
    panel().CmdOpen->click();
    EXPECT_EQ(blocked, (QList<bool>{true, true}));
    EXPECT_FALSE(panel().Picture[1]->hasFocus());
    EXPECT_FALSE(panelState().HotKeysBlocked);
    // The file opened here brings no DGS curve, so nothing is converted; the next test has the
    // opposite case.
    EXPECT_FALSE(driver->calls.contains(QStringLiteral("ChangeDGS2DAC")));
}

TEST_F(PanelTest, OpeningADGSFileWhileDGSIsNotAllowedTurnsItIntoDAC)
{
    show();
    context().DGSEnabled = false;
    driver->onOpen = [&] {
        // The file's DGS curve, without the digitizer's reactions.
        const QSignalBlocker quiet(&param(&Dravik::DacMode));
        param(&Dravik::DacMode).setValue(4);
    };
    // Hot key 11 opens a file. The callback sets the curve mode during the opening, so the panel
    // has to look at the mode after the driver returns.
    hotKey(11);
    EXPECT_TRUE(driver->calls.contains(QStringLiteral("ChangeDGS2DAC")));
}

TEST_F(PanelTest, DeferredHotKeysRunTheLaterKeyFiftyMillisecondsOn)
{
    specialCaption = QStringLiteral("Next");
    show();
    // The DGS button is disabled here (no DGS table), so the later key 9 does nothing.
    ASSERT_FALSE(panel().CmdDGS()->Enabled());
    // One deferred key is held at a time. Key 9 replaces key 8, and as 9 has no effect here, a
    // count of 0 shows that 8 was dropped and not merely delayed.
    hotKey(8);
    hotKey(9);
    forms::test::advance(100);
    EXPECT_EQ(driver->specialClicks, 0);

    // The same keys the other way round: nothing at 40 ms, one click by 60 ms, and still one at
    // 260 ms, so the delay runs once and does not repeat.
    hotKey(9);
    hotKey(8);
    forms::test::advance(40);
    EXPECT_EQ(driver->specialClicks, 0);
    forms::test::advance(20);
    EXPECT_EQ(driver->specialClicks, 1);
    forms::test::advance(200);
    EXPECT_EQ(driver->specialClicks, 1);
}

TEST_F(PanelTest, FiringLevelDialogGivesTheHotKeysBackWhenItCloses)
{
    show();
    // The library's own dialogs for this test, the recorder again after it.
    struct Swap {
        // setPanelDialogs hands back the dialogs it replaces. Holding them here keeps the
        // fixture's recorder alive, and the destructor puts it back even when an ASSERT leaves the
        // test early.
        std::unique_ptr<PanelDialogs> recorder = setPanelDialogs(libraryDialogs());
        ~Swap() { setPanelDialogs(std::move(recorder)); }
    } swap;
    panel().MenuControl1->setMenuNo(1);
    panel().CmdAmp->click();
    EXPECT_EQ(panel().hotKeySource(), nullptr) << "the dialog has the hot keys";
    frmPulseAmp* dialog = nullptr;
    // The dialog is made by the library and not returned, so it is looked up among the forms.
    // isLoaded() passes over an instance that exists but is not open.
    for (forms::Form* f : forms::Forms())
        if (auto* d = dynamic_cast<frmPulseAmp*>(f); d && d->isLoaded())
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    dialog->Command1->click();
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_NE(panel().hotKeySource(), nullptr);
    hotKey(3);
    forms::DoEvents();
    EXPECT_TRUE(panel().Picture[2]->hasFocus()) << "hot key 3 reaches the panel again";
}

TEST_F(PanelTest, DisabledSpecialButtonIgnoresItsKey)
{
    show(); // no special caption: the button is disabled
    hotKey(8);
    // Key 8 is deferred by 50 ms, so the wait is needed: without it a count of 0 would prove
    // nothing.
    forms::test::advance(100);
    EXPECT_EQ(driver->specialClicks, 0);
}

TEST_F(PanelTest, ZoomHidesTheControlsAndKeepsOnlyFreezeKey)
{
    show();
    // Hidden before the zoom so that the end of the test can tell a restored state from a plain
    // "show all": the button must stay hidden after AfterZoom.
    panel().CmdPrint->setVisible(false);
    emit ascan->BeforeZoom();
    EXPECT_TRUE(panel().zoomed());
    for (forms::Control* c : panel().Controls()) {
        // Controls without a widget have nothing to hide, and the A-scan window is the one thing
        // that stays in view.
        if (c->widget() && c != panel().Pirel35Window) {
            EXPECT_FALSE(c->Visible()) << c->Name().toStdString();
        }
    }
    EXPECT_EQ(ascan->GainString(), QStringLiteral("Gain"));

    hotKey(7);
    EXPECT_EQ(page(), 0);
    // The freeze key still works while zoomed but goes through the same delay, so the click is
    // missing at once and there after 60 ms.
    hotKey(6);
    EXPECT_EQ(driver->freezeClicks, 0);
    forms::test::advance(60);
    EXPECT_EQ(driver->freezeClicks, 1);

    emit ascan->AfterZoom();
    EXPECT_FALSE(panel().zoomed());
    EXPECT_TRUE(panel().CmdSave->Visible());
    EXPECT_TRUE(panel().Picture[4]->Visible());
    EXPECT_FALSE(panel().CmdPrint->Visible());
    EXPECT_FALSE(panel().CmdDelta->Visible());
}

TEST_F(PanelTest, ZoomKeysStepGainAndMeasuredValue)
{
    show();
    // The measured value can be stepped by keys 3 and 4 only if there are others to choose, and
    // these need the gates.
    gatesOn();
    emit ascan->BeforeZoom();
    PRProperty& gain = param(&Dravik::Gain);
    const float before = gain.Value();
    emit ascan->ZoomKey(1);
    EXPECT_GT(gain.Value(), before);
    EXPECT_FLOAT_EQ(ascan->GainValue(), gain.Value());
    emit ascan->ZoomKey(2);
    EXPECT_FLOAT_EQ(gain.Value(), before);

    // While a DGS curve is active the gain is locked, so the key that raised it above now leaves
    // it alone.
    context().DGSCurveActive = true;
    emit ascan->ZoomKey(1);
    EXPECT_FLOAT_EQ(gain.Value(), before);
    context().DGSCurveActive = false;

    PRProperty& item = param(&Dravik::MeasValue);
    const float first = item.Value();
    emit ascan->ZoomKey(3);
    EXPECT_NE(item.Value(), first);
    emit ascan->ZoomKey(4);
    EXPECT_FLOAT_EQ(item.Value(), first);
}

TEST_F(PanelTest, ReadOutShowsTheMeasuredValueEveryTick)
{
    show();
    gatesOn();
    // Just below the limit of 20, where a length has two decimals: 12.3456 reads 12.35 here and
    // 12.3 at a range of 20.
    param(&Dravik::Range).setValue(19.9f);
    param(&Dravik::MeasValue).setValue(2); // s(A)
    ascan->measurement = 12.3456f;
    ascan->measurementError = 0;
    forms::test::advance(100);
    EXPECT_EQ(panelState().MeasReadoutText, QStringLiteral("12.35 mm"));

    param(&Dravik::Range).setValue(20);
    forms::test::advance(100);
    EXPECT_EQ(panelState().MeasReadoutText, QStringLiteral("12.3 mm"));

    // The measurement itself is left at 12.3456, so the text shows that the error code takes the
    // place of the value.
    ascan->measurementError = 1;
    forms::test::advance(100);
    EXPECT_EQ(panelState().MeasReadoutText, QStringLiteral("<Threshold"));
}

TEST_F(PanelTest, TheStripAboveTheReadOutNamesTheMeasuredValue)
{
    show();
    param(&Dravik::MeasValue).setValue(2); // "Value: s(A)"
    forms::PictureBox& strip = *panel().Measure;
    auto inked = [&] {
        const QImage& img = strip.Image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) != QColor(64, 0, 0);
        return n;
    };
    EXPECT_GT(inked(), 40);
    strip.Refresh(); // a repaint keeps the name
    EXPECT_GT(inked(), 40);
}

TEST_F(PanelTest, DeltaSDialogGetsEveryReading)
{
    show();
    gatesOn();
    param(&Dravik::MeasValue).setValue(14);
    panelState().DeltaSOpen = true;
    ascan->measurement = 7.26f;
    forms::test::advance(100);
    ascan->measurementError = 1;
    forms::test::advance(100);
    ASSERT_EQ(dialogs->deltaS.size(), 2u);
    // The dialog gets the value rounded as it is displayed, 7.26 as 7.3, and an empty optional for
    // a failed measurement, so that it never takes an old number for a new one.
    EXPECT_FLOAT_EQ(*dialogs->deltaS[0], 7.3f);
    EXPECT_FALSE(dialogs->deltaS[1].has_value());
}

TEST_F(PanelTest, LampLightsOnlyWhileItsGateIsOn)
{
    show();
    // One answer is set and not one per gate, so a dark lamp B can come only from its gate being
    // off.
    ascan->logic = vb::True;
    auto lit = [&](forms::PictureBox* lamp) {
        const QImage& img = lamp->Image();
        return img.pixelColor(img.width() / 2, img.height() / 2) != QColor(0, 0, 0);
    };
    param(&Dravik::ASwitch).setValue(1);
    param(&Dravik::BSwitch).setValue(0);
    forms::test::advance(100);
    EXPECT_TRUE(lit(panel().AlarmA));
    EXPECT_FALSE(lit(panel().AlarmB));
    ascan->logic = vb::False;
    forms::test::advance(100);
    EXPECT_FALSE(lit(panel().AlarmA));
}

TEST_F(PanelTest, ProtectionLowersTheRepetitionFrequencyEveryHalfSecond)
{
    show();
    PRProperty& prf = param(&Dravik::PRF);
    prf.setValue(300);
    ports::simulation()->pulserReceiver().setProtectionTripped(true);
    QList<float> seen;
    for (int tick = 0; tick < 25; ++tick) {
        forms::test::advance(100);
        // Changes alone are noted. 300 is not in the expected list, so the first drop comes within
        // the first 100 ms.
        if (seen.isEmpty() || seen.back() != prf.Value())
            seen << prf.Value();
    }
    // The steps are 50 each. The loop runs for 2.5 s, long enough for a fifth step at two per
    // second, so the list also shows that the lowering ends at 100.
    EXPECT_EQ(seen, (QList<float>{250, 200, 150, 100}));
}

TEST_F(PanelTest, ResultsFolderFromTheHostWordOnlyWhenPlain)
{
    const struct {
        const char* word;
        const char* folder;
    } cases[] = {
        {"Quolan", "C:\\Sorvik 2006 Results\\Quolan"},
        {"..\\Windows", "C:\\Sorvik 2006 Results\\Korin 3-5 Pulser Receiver"},
        {"", "C:\\Sorvik 2006 Results\\Korin 3-5 Pulser Receiver"},
    };
    for (const auto& c : cases) {
        // The word is set before the panel is made, because the folder is chosen and created while
        // it loads; each case therefore needs a new panel.
        showWith([&](StandInDriver& d) { d.resFolder = QString::fromUtf8(c.word); });
        EXPECT_EQ(panel().SaveOpen()->StartFolder(), QString::fromUtf8(c.folder)) << c.word;
        EXPECT_TRUE(QFileInfo(sys::hostPath(QString::fromUtf8(c.folder))).isDir()) << c.word;
        hide();
    }
}

TEST_F(PanelTest, CloseAsksToUnloadAndUnloadReleasesEverythingInOrder)
{
    show();
    int requests = 0;
    QObject::connect(panel_.get(), &Korin34PR::UnloadRequest, [&] { ++requests; });
    // Escape merely asks. The panel must still be loaded afterwards, since unloading it is left to
    // whoever receives the request.
    forms::test::pressKey(panel(), forms::vbKeyEscape);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(panel().isLoaded()); // the driver unloads it

    driver->calls.clear();
    ascan->takeCalls();
    // Unloaded directly and not by hide(), as the panel object is still asked for its hot key
    // source below.
    panel().Unload();
    EXPECT_EQ(panel().hotKeySource(), nullptr);
    EXPECT_EQ(driver->calls,
              (QStringList{"AScan=Nothing", "FreezeButton=Nothing", "SpecialButton=Nothing", "AScanPicture=Nothing",
                           "MeasureDisplay=Nothing", "MyMenu=Nothing", "MyFFTPanel=Nothing"}));
    // These pointers live in state shared outside the panel, so they would point at dead buttons
    // if unloading left them set.
    EXPECT_EQ(panelButtons().DBMMButton, nullptr);
    EXPECT_EQ(panelButtons().DeltaButton, nullptr);
    EXPECT_EQ(panelState().AmpButton, nullptr);
    // The parameters no longer draw on the rows, and the read-out has stopped.
    param(&Dravik::Gain).setValue(30);
    forms::test::advance(300);
    EXPECT_TRUE(ascan->takeCalls({QStringLiteral("GetMeasurement")}).isEmpty());
}

TEST_F(PanelTest, LoadHandsThePartsToTheDriverInOrder)
{
    show();
    // The whole log is compared, so an added, missing or moved call fails too. The parts are
    // handed over before the menu number is set and the registry is read.
    EXPECT_EQ(driver->calls,
              (QStringList{"MeasureDisplay=picture", "AScanPicture=picture", "MyMenu=menu", "MyFFTPanel=panel",
                           "AScan=control", "FreezeButton=button", "SpecialButton=button", "Enabled=True", "MenuNo=0",
                           "InitializeFromRegistry"}));
    EXPECT_EQ(ascan->MeasUnit(), QStringLiteral("mm"));
    EXPECT_EQ(panel().CmdExit->Caption(), QStringLiteral("&Close"));
    EXPECT_EQ(panel().CmdFreeze->Caption(), QStringLiteral("&Freeze"));
    EXPECT_TRUE(panel().CmdExit->FontBold());
    EXPECT_EQ(panel().picAScan->Left(), panel().Pirel35Window->Left());
    EXPECT_FALSE(panel().CmdDelta->Visible());
    EXPECT_TRUE(panelState().BoardPresent);
    EXPECT_EQ(panelButtons().DBMMButton, panel().cmdDBMM());
}

} // namespace
} // namespace dravik36::test


