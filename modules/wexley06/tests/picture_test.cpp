// The corrosion map as the operator reads it: wall thicknesses recorded
// through the on-line window at known cells, saved, reopened and printed;
// each cell is in the colour the strip beside it gives its class.
#include "corrosionpp.h"
#include "frmback_wexley.h"
#include "inspform_wexley.h"
#include "pagefactory_wexley.h"
#include "recordinginstrument.h"
#include "wizard_fixture.h"
#include "savefixture.h"

#include <testsupport/display.h>

#include <tests/picture/mappicture.h>
#include <tests/picture/strip.h>

#include <outside/brantle06/classes.h>
#include <outside/gastrow/classes.h>
#include <outside/hollin/classes.h>
#include <outside/kilvane/classes.h>
#include <outside/kilvane/kilvanectrl.h>
#include <outside/kilvane/views.h>
#include <outside/reportprinter/classes.h>

#include <forms/menu.h>
#include <system/paths.h>

#include <QDir>

namespace wexley06::pictures {
namespace {

using namespace tmpl;
using picturetest::Cell;
using picturetest::Picture;

class StandInsBeforeTheMap : public tmpl::PageFactory {
public:
    StandInsBeforeTheMap(Module& module, tmpl::test::PageEvents& events) : tmpl::PageFactory(module), events_(events) {}
    std::unique_ptr<WizardPage> createPage(int16_t step) override
    {
        if (step >= wxProbe && step <= wxLocation)
            return std::make_unique<tmpl::test::StandInPage>(module(), step, events_);
        // The inner factory is a temporary that is gone when this statement ends, so a page must
        // not keep a reference to it.
        return wexley06::PageFactory(module()).createPage(step);
    }

private:
    // Belongs to the fixture, which must outlive this factory.
    tmpl::test::PageEvents& events_;
};

const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Wexley\\");

// Supplies the module's side of a picture test: how a cell is recorded, the map saved, reopened
// and printed, and where each picture comes from. The expected colours are read from the strip in
// the same window or on the same page, so none are written down here.
class CorrosionPictures : public tmpl::test::WizardTest, public picturetest::ScanPictures {
protected:
    static void SetUpTestSuite()
    {
        tmpl::test::WizardTest::SetUpTestSuite();
        // Registered before a fixture is constructed, because the member probe is created from
        // this library during construction.
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Corvex2006.so")), com::S_OK);
    }
    CorrosionPictures()
    {
        // Emptied first, so that a file left by an earlier run cannot pass for the one saved now.
        QDir(sys::hostPath(kFolder)).removeRecursively();
        QDir().mkpath(sys::hostPath(kFolder));
        thisModule().showWizard = wexley06::ShowWizard;
        // The lambda holds this fixture and its events; the destructor puts MakePageFactory back
        // so that the hook never reaches a fixture that is gone.
        thisModule().makePageFactory = [this](Module& m) { return std::make_unique<StandInsBeforeTheMap>(m, events); };
        for (const com::ClassEntry* e : {&kilvane::kClasses[0], &gastrow::kClasses[0], &hollin::kClasses[0],
                                         &reportprinter::kClasses[0]})
            registrations.emplace_back(*e);
        for (const com::ClassEntry& e : brantle06::kClasses)
            registrations.emplace_back(e);
        // Kept before it is replaced, for the destructor to restore. The new source reads printers
        // at each call, so a later change to the list is seen.
        savedPrinters = tmpl::PPWindow::printerSource();
        tmpl::PPWindow::printerSource() = {[this] { return printers; }, [] { return QStringLiteral("PDF"); }};
    }
    ~CorrosionPictures() override
    {
        // Forms and the post-processing window go down before the reader. The class registrations
        // are members and end after this body, so the classes stay registered meanwhile.
        forms::UnloadForms();
        wexleyModule().postProcessingWindow.reset();
        tmpl::NoPostProcessingWindow(wexleyModule());
        tmpl::PPWindow::printerSource() = savedPrinters;
        reader.reset();
        thisModule().makePageFactory = MakePageFactory;
    }

    // The walk to the map window over a 2 … 26 mm region, gate A on it (as the set-up page leaves it).
    void open()
    {
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot).writeString(u"Metric", QStringLiteral("mm"));
        start();
        // A depth of 2 and a thickness of 24 make the region 2 to 26 mm. Its 13 labels then lie 24
        // / 12 = 2 mm apart: 2, 4, … 26.
        for (const auto& [name, v] : {std::pair<const char*, vb::Variant>{"RegionDepth", 2.0f}, {"RegionThick", 24.0f},
                                      {"NoiseLevel", int16_t(0)}, {"ScanIndex", 5.0f}, {"Base", 200.0f},
                                      {"RegionWidth", 60.0f}})
            inspector->param(QString::fromLatin1(name))->setValue(v);
        next();
        next();
        // The gate starts at 2 and is 24 wide, so it covers the same 2 to 26 mm as the region.
        // Range 100 is the length over which record() lays its trace.
        for (const auto& [name, v] : {std::pair{"ASwitch", 1.0f}, {"AStart", 2.0f}, {"AWidth", 24.0f},
                                      {"AThreshold", 20.0f}, {"USVelocity", 5920.0f}, {"Range", 100.0f}})
            recordingInstrument().param(QString::fromLatin1(name)).preset(v);
        answer(101);
        for (int i = 0; i < 4; ++i)
            next();
        ASSERT_EQ(back().step(), wxInsp);
        ASSERT_NE(online_(), nullptr);
    }
    InspForm* online_() { return qobject_cast<InspForm*>(back().currentForm()); }
    // Dereferences online_() without a check, so it may be called only once open() has reached the
    // map window.
    kilvane::KilvaneCtrl& onlineMap() { return *static_cast<kilvane::KilvaneCtrl*>(online_()->map()); }
    brantle06::IColScaleCtrl& strip(forms::Form& on)
    {
        return *qobject_cast<brantle06::IColScaleCtrl*>(on.controlNamed(QStringLiteral("IColScale1")));
    }

    // The echo at the point of the 400-point trace over 0 … 100 mm that stands for the wall.
    void record(const Cell& c) override
    {
        std::vector<int16_t> trace(400, 0);
        // 400 points over 100 mm are 4 a millimetre: 14.25 mm falls on index 57, 25 mm on 100. A
        // reading from 99.875 mm up would round to 400, one past the end.
        trace[size_t(std::lround(c.reading / 100 * 400))] = 400;
        recordingInstrument().trace = trace;
        const vb::Variant at[] = {float(c.x), float(c.l)};
        // Trace and position are both set before the tick below, so that the reading taken on it
        // belongs to this cell.
        com::invoke(probe.get(), u"MoveTo", com::CallKind::Method, at);
        emit onlineMap().ScanTick();
    }
    Picture online() override
    {
        return picturetest::mapPicture("on-line", onlineMap(), picturetest::stripLegend(strip(back())));
    }
    QString save() override
    {
        const QString file = tmpl::test::savedWithTheOfferedName(harness, [this] { hotKeys->Press(12); }, kFolder);
        // With an empty name the wizard is left open and the caller gets the empty string.
        if (!file.isEmpty())
            closeWizard();
        return file;
    }
    PPForm& pp() { return *qobject_cast<PPForm*>(wexleyModule().postProcessingWindow.get()); }
    kilvane::KilvaneCtrl& ppMap() { return *static_cast<kilvane::KilvaneCtrl*>(pp().map()); }
    Picture reopened(const QString& file) override
    {
        // Comes before the Reader loads, so that the file opens in the corrosion window that pp()
        // casts to.
        UseCorrosionPostProcessing(wexleyModule());
        reader = com::make<Reader>();
        reader->setExNotifier(com::objectHandle(&notifier));
        QString name = file;
        EXPECT_TRUE(bool(reader->LoadFromFile(name)));
        // Without the wait the picture could be taken of a map not yet drawn.
        testsupport::waitUntilPainted(pp().window());
        return picturetest::mapPicture("post-processing", ppMap(), picturetest::stripLegend(strip(pp())));
    }
    void print() override { pp().mnuPrintGraphics->click(); }
    Picture printed(const QImage& page, const picturetest::PrintedPage& caught) override
    {
        const picturetest::PrintedPicture* map = caught.largestPicture();
        EXPECT_NE(map, nullptr);
        // The strip: the picture of the strip's proportions.
        const QSize s = strip(pp()).widget()->size();
        const picturetest::PrintedPicture* scale = nullptr;
        // By reference, since addresses are compared and one is kept after the loop. If several
        // pictures fit, the last one wins; a strip of ratio 0.1 accepts ratios between 0.05 and
        // 0.15.
        for (const picturetest::PrintedPicture& p : caught.pictures)
            if (&p != map && std::abs(p.onPage.width() / p.onPage.height() - double(s.width()) / s.height()) < 0.05)
                scale = &p;
        EXPECT_NE(scale, nullptr) << "the strip on the page";
        // The failures are already noted above; the empty picture only avoids following a null
        // pointer.
        if (!map || !scale)
            return {QStringLiteral("printed"), {}, {}, {}};
        return picturetest::printedMapPicture(page, *map, ppMap(), picturetest::stripLegend(page, *scale, strip(pp())));
    }

    // Declared first, hence built before the other members here and destroyed after them, the
    // reader and the probe included.
    std::vector<com::ClassRegistration> registrations = [] {
        std::vector<com::ClassRegistration> r;
        r.emplace_back(tmpl::test::kRecordingInstrumentClass);
        return r;
    }();
    tmpl::test::FakePRNotifyClass notifyClass;
    tmpl::PPWindow::PrinterSource savedPrinters;
    QList<print::PrinterInfo> printers{{QStringLiteral("PDF"), {}, {}}};
    com::Ref<Reader> reader;
    tmpl::test::FakeNotifier notifier;
    com::Ref<com::IUnknown> probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
};

TEST_F(CorrosionPictures, EachWallIsInTheColourTheStripGivesItsClassOnScreenAndOnPaper)
{
    // Each cell gives x, l, the wall and its expected class. Bounds belong to the class below
    // them: 2.0 mm, the very start of the region, is still "<=2mm", and 14.25 mm lies above 14 and
    // so goes to "<=16mm".
    open();
    // 3 mm is in "<=4mm", 14.25 mm in "<=16mm", 25 mm in "<=26mm": the thin wall at the top of the strip.
    run({{12.5, 12.5, 3.0, "<=4mm"}, {52.5, 32.5, 14.25, "<=16mm"}, {92.5, 52.5, 25.0, "<=26mm"},
         {32.5, 52.5, 2.0, "<=2mm"}},
        QStringLiteral("wexley06"));
    // Asserted, not expected, because the next line dereferences it.
    ASSERT_TRUE(onlinePicture);
    EXPECT_EQ(onlinePicture->legend.labels().first(), QStringLiteral("<=2mm")) << "the thinnest wall at the top";
}

} // namespace
} // namespace wexley06::pictures
