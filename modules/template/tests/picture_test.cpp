// The template's scan as the operator reads it: echoes of known levels
// recorded through the on-line window, saved, reopened and printed; each
// indication is in the colour the strip gives its class, and each
// filtration level hides exactly the classes its label excludes.
#include "frmback.h"
#include "inspector.h"
#include "inspform.h"
#include "inspform_geometry.h"
#include "imagingfixture.h"
#include "imagingpictures.h"
#include "ppform.h"
#include "recordinginstrument.h"
#include "wizard_fixture.h"

#include <tests/picture/strip.h>

#include <outside/brantle06/classes.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/classes.h>
#include <outside/corvex2006/probe.h>
#include <outside/gastrow/classes.h>
#include <outside/hollin/classes.h>
#include <outside/reportprinter/classes.h>
#include <outside/ruddick/classes.h>
#include <outside/ruddick/ruddickctrl.h>

#include <forms/menu.h>
#include <forms/timer.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/display.h>

#include <QDir>
#include <cmath>
#include <map>

#include <gtest/gtest.h>

namespace tmpl::test {
namespace pictures {
namespace {

using picturetest::Cell;
using picturetest::Picture;
using ruddick::RuddickCtrl;

// Written in the drive-letter form the program uses; sys::hostPath turns it into a path QDir can
// open, so code touching the disk converts it first while save() returns it unconverted.
const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan");

// An echo of class c: the middle of its band, 11 - 2c dB against half the screen.
Cell echo(double l, double x, int c)
{
    // Class 0 gives 11 dB, class 3 gives 5 dB and class 11 gives -11 dB. The middle of a 2 dB band
    // stays clear of its edges, so small rounding in the amplitude can't move the echo into a
    // neighbouring class.
    return {l, x, 11.0 - 2 * c, insp::ScaleLabel(c)};
}

// Fixture that supplies the steps of one scan as overrides: record() feeds the instrument,
// online() grabs the live view, save() writes the file, and reopened(), print() and printed() work
// on the post-processing window. The steps share the map `at`, which record() fills and every
// picture uses, so recording has to come first.
class TemplatePictures : public ::testing::Test, public picturetest::ScanPictures {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(registerComponentLibraries());
    }
    // Puts the module in a known state, keeping the hooks it replaces for the destructor, and then
    // brings up the inspector, the background form and the inspection form on top of them.
    TemplatePictures()
    {
        // Emptied for each test, because save() recognises its file only by its being the single
        // one there.
        QDir(sys::hostPath(kFolder)).removeRecursively();
        QDir().mkpath(sys::hostPath(kFolder));
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        thisModule().resetContext();
        previousWizard = std::exchange(thisModule().showWizard, nullptr);
        corvex2006::ProbeState::instance().reset();
        // The registrations are kept in a member, so they last as long as the fixture does.
        for (const com::ClassEntry& e : corvex2006::kClasses)
            classes.emplace_back(e);
        for (const com::ClassEntry* e : {&ruddick::kClasses[0], &kRecordingInstrumentClass, &gastrow::kClasses[0],
                                         &hollin::kClasses[0], &reportprinter::kClasses[0]})
            classes.emplace_back(*e);
        for (const com::ClassEntry& e : brantle06::kClasses)
            classes.emplace_back(e);
        savedPrinters = PPForm::printerSource();
        // One printer named PDF, also the default. The first lambda captures the fixture and reads
        // its list at call time, so the destructor has to put the old source back before the
        // fixture is gone.
        PPForm::printerSource() = {[this] { return printers; }, [] { return QStringLiteral("PDF"); }};
        savedShow = thisModule().showPostProcessing;
        UsePostProcessingWindow(thisModule());

        inspector = com::make<Inspector>();
        inspector->Start();
        hotKeys = com::createInstance<chimet::_HotKeySource>(chimet::CLSID_HotKeySource);
        inspector->setHKMan(hotKeys);
        // The variant types matter as well as the values: angle and skip are 16-bit integers, the
        // rest single floats.
        for (const auto& [name, v] : {std::pair<const char16_t*, vb::Variant>{u"ProbeAngle", int16_t(60)},
                                      {u"ProbeXValue", 10.0f}, {u"WeldThick", 20.0f}, {u"WeldWidth", 10.0f},
                                      {u"HeatAffectedZone", 0.0f}, {u"SkipNo", int16_t(2)}, {u"WeldLength", 500.0f},
                                      {u"ScanIndex", 1.0f}, {u"PipeRadius", 100.0f}, {u"Base", 200.0f},
                                      {u"ProbeDelay", 2.0f}})
            inspector->param(name)->setValue(v);
        // These place the weld for the cells of the tests: an echo at x = 80 is 100 - 80 = 20 mm
        // before X1, and one at l = 100 is 100 - 50 = 50 mm along from the zero.
        inspector->SetX1(100);
        inspector->SetX2(120);
        inspector->SetLZero(50);
        back.Load();
        // Stopped right after loading, so that no timer tick interferes with the steps the test
        // drives itself.
        back.startTimer()->setEnabled(false);
        back.Show();
        // Borrowed pointer to the instrument the background form created; the form keeps the
        // reference, and record() writes the next measurements through it.
        instrument = dynamic_cast<RecordingInstrument*>(back.instrument().get());
        form.m_background = &back;
        form.Load();
        form.m_appNotifier = back.notifier();
        form.m_dravik = back.instrument();
        form.AttachInspector(*inspector);
        form.Show();
    }
    // Takes the windows down from the top: post-processing, inspection, then the background form
    // whose notifier and instrument the inspection form was given. The saved hooks go back after
    // that.
    ~TemplatePictures() override
    {
        // A test may never have opened this window or may have closed it already, hence both
        // checks.
        if (PPForm* window = PostProcessingWindow(thisModule()); window && window->isLoaded())
            window->Unload();
        if (form.isLoaded())
            form.Unload();
        back.Unload();
        forms::UnloadForms();
        thisModule().postProcessingWindow.reset();
        thisModule().showPostProcessing = savedShow;
        PPForm::printerSource() = savedPrinters;
        reader.reset();
        thisModule().resetContext();
        thisModule().showWizard = previousWizard;
    }

    RuddickCtrl& onlineControl() { return *qobject_cast<RuddickCtrl*>(com::qobjectOf(form.Fenwright1.get())); }
    static brantle06::IColScaleCtrl& strip(const com::Ref<com::IUnknown>& s)
    {
        return *qobject_cast<brantle06::IColScaleCtrl*>(com::qobjectOf(s.get()));
    }

    // The echo at 30 mm of sound path with the probe at (x, l); the indication it gives is where its cell is.
    void record(const Cell& c) override
    {
        // The amplitude undoes the decibel formula against 50, half the screen: 0 dB is 50, 11 dB
        // about 177 and -11 dB about 14.
        instrument->measurements[2] = {0, 30};
        instrument->measurements[6] = {0, float(50 * std::pow(10.0, c.reading / 20))};
        // The probe takes x first, while a Cell lists l first.
        corvex2006::ProbeState::instance().moveTo(float(c.x), float(c.l));
        form.Fenwright1_ScanTick();
        const auto& found = onlineControl().scan().indications;
        ASSERT_FALSE(found.empty()) << "no indication for " << c.reading << " dB";
        // The indication lies where the sound reflects, not where the probe stands, so its
        // position is kept under the reading. Two cells of one scan therefore need different
        // readings.
        at[c.reading] = {found.back().l, found.back().x};
        if (weakAfter && c.reading > *weakAfter) {
            // A weaker echo at the same place, as the probe stands still.
            instrument->measurements[6] = {0, float(50 * std::pow(10.0, *weakAfter / 20))};
            form.Fenwright1_ScanTick();
            ASSERT_EQ(onlineControl().scan().indications.back().x, found.back().x);
        }
    }
    Picture mapPicture(const char* where, RuddickCtrl& control, picturetest::Legend legend)
    {
        return topViewPicture(where, control, std::move(legend), at);
    }
    Picture online() override
    {
        return mapPicture("on-line", onlineControl(), picturetest::stripLegend(strip(back.colourScale())));
    }
    QString save() override
    {
        // The answer is queued before the key press, since the press opens a modal dialog and
        // would not return without it. Nothing pending afterwards shows that the dialog did
        // appear.
        harness.whenModal([](forms::Form& dialog) { forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK"))); });
        hotKeys->Press(ihkSave);
        EXPECT_EQ(harness.modalPending(), 0u);
        const QStringList files = QDir(sys::hostPath(kFolder)).entryList({QStringLiteral("*.t06")}, QDir::Files);
        // None or several files give an empty name, which the caller can tell from a path.
        return files.size() == 1 ? kFolder + u'\\' + files[0] : QString();
    }
    // Valid only once a file has been loaded and the window exists.
    PPForm& pp() { return *PostProcessingWindow(thisModule()); }
    RuddickCtrl& ppControl() { return *static_cast<RuddickCtrl*>(pp().imaging()); }
    Picture reopened(const QString& file) override
    {
        reader = com::make<Reader>();
        reader->setExNotifier(com::objectHandle(&notifier));
        QString name = file;
        EXPECT_TRUE(bool(reader->LoadFromFile(name)));
        // The picture is grabbed from the screen, so the first paint has to be over.
        testsupport::waitUntilPainted(pp().window());
        return ppPicture();
    }
    Picture ppPicture() { return mapPicture("post-processing", ppControl(), picturetest::stripLegend(strip(pp().IColScale1))); }
    void print() override { pp().mnuPrintGraphics->click(); }
    // The dots are 3 pixels wide: read on a finer page.
    double printDpi() const override { return 200; }
    Picture printed(const QImage& page, const picturetest::PrintedPage& caught) override
    {
        return printedTopView(page, caught, strip(pp().IColScale1), ppControl(), at);
    }

    forms::test::Harness harness;
    std::vector<com::ClassRegistration> classes;
    FakePRNotifyClass notifyClass;
    com::Ref<Inspector> inspector;
    com::Ref<chimet::_HotKeySource> hotKeys;
    std::function<void(Inspector&)> previousWizard;
    std::function<bool(Reader&)> savedShow;
    PPForm::PrinterSource savedPrinters;
    QList<print::PrinterInfo> printers{{QStringLiteral("PDF"), {}, {}}};
    frmBack back;
    InspForm form;
    RecordingInstrument* instrument = nullptr;
    com::Ref<Reader> reader;
    FakeNotifier notifier;
    std::map<double, QPointF> at; // the indication's L and X of each reading
    std::optional<double> weakAfter; // each stronger reading followed by one of these dB at its place
};

TEST_F(TemplatePictures, EachIndicationIsInItsClassColourAndFiltrationHidesTheClassesItsLabelExcludes)
{
    // The probe on the X1 side of the weld, 20 to 28 mm from it, along 50 ... 290 mm of the weld.
    const std::vector<Cell> cells{echo(100, 80, 0), echo(160, 78, 3), echo(220, 76, 6), echo(280, 74, 9),
                                  echo(340, 72, 11)};
    run(cells, QStringLiteral("template"));
    ASSERT_TRUE(reopenedPicture);

    // "> 12 - 2L dB" keeps the classes whose label lies above it, 0 ... L - 1; "No Filtration" keeps all.
    const QRgb background = picturetest::colourAt(reopenedPicture->image, QPoint(5, 5));
    std::vector<forms::Menu*> levels(pp().mnuAFLevel.begin(), pp().mnuAFLevel.end());
    // Level 12 stands for the separate "No Filtration" item, as the array holds only 0 to 11. At
    // level 4, "> 4 dB", classes 0 and 3 stay and 6, 9 and 11 go.
    for (int level = 0; level <= 12; ++level) {
        SCOPED_TRACE(level < 12 ? "> " + std::to_string(12 - 2 * level) + " dB" : std::string("no filtration"));
        (level < 12 ? levels[size_t(level)] : pp().mnuAFNo)->click();
        const Picture shown = ppPicture();
        for (const Cell& c : cells) {
            // Undoes echo(): 5 dB gives (11 - 5) / 2 = 3, and -7 dB gives 9. Rounding absorbs any
            // floating-point residue.
            const int cls = int(std::lround((11 - c.reading) / 2));
            const QRgb seen = picturetest::colourAt(shown.image, shown.pixelOf(c));
            if (level == 12 || cls < level)
                EXPECT_TRUE(shown.legend.classes[size_t(shown.legend.indexOf(c.label))].shows(seen))
                    << c.label.toStdString() << " kept: " << picturetest::hex(seen);
            else
                EXPECT_EQ(shown.legend.classOfColour(seen), -1)
                    << c.label.toStdString() << " hidden, yet " << picturetest::hex(seen) << " over "
                    << picturetest::hex(background);
        }
    }
}

TEST_F(TemplatePictures, AWeakEchoAfterAStrongOneAtTheSamePlaceLeavesTheStrongOneShown)
{
    // That is -9 dB, weaker than both cells below (9 and 3 dB), so record() adds a second echo to
    // each and the scan ends with four indications.
    weakAfter = 11.0 - 2 * 10; // class 10, "<= -8 dB"
    const std::vector<Cell> cells{echo(100, 80, 1), echo(220, 76, 4)};
    run(cells, QStringLiteral("template-weak-after-strong"));
    ASSERT_TRUE(reopenedPicture);
    EXPECT_EQ(ppControl().scan().indications.size(), 4u) << "the weak echoes are kept, under the strong ones";
    // Under a filtration that hides the weak class the strong one still shows.
    pp().mnuAFLevel[6]->click();
    // Level 6 keeps classes 0 to 5, so classes 1 and 4 must show while the class 10 echoes at the
    // same places are hidden.
    const Picture shown = ppPicture();
    for (const Cell& c : cells)
        EXPECT_TRUE(shown.legend.classes[size_t(shown.legend.indexOf(c.label))].shows(
            picturetest::colourAt(shown.image, shown.pixelOf(c))))
            << c.label.toStdString();
}

} // namespace
} // namespace pictures
} // namespace tmpl::test
