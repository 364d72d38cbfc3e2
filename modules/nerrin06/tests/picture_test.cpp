// The floor map as the operator reads it: traces with the transmit pulse at
// their start and echoes of known heights in gate A, recorded through the
// on-line window, saved, reopened and printed; each cell is in the scale's
// colour of its echo's level (as the gate measures it), the same colour the
// printed scale shows for that level.
#include "frmback_nerrin.h"
#include "inspform_nerrin.h"
#include "module_nerrin.h"
#include "nerrin.h"
#include "ppform_nerrin.h"
#include "recordinginstrument.h"
#include "wizard_fixture.h"
#include "savefixture.h"

#include <tests/picture/picture.h>

#include <outside/brantle06/classes.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <outside/gastrow/classes.h>
#include <outside/hollin/classes.h>
#include <outside/quillon/classes.h>
#include <outside/reportprinter/classes.h>
#include <outside/tolvar/classes.h>
#include <outside/tolvar/tolvarctrl.h>

#include <forms/menu.h>
#include <registry/key.h>
#include <system/keyboard.h>
#include <system/paths.h>
#include <testsupport/display.h>

#include <QDir>
#include <cmath>
#include <map>
#include <set>

namespace nerrin06::pictures {
namespace {

using picturetest::Cell;
using picturetest::Picture;

// Emptied and made anew for every test in the fixture's constructor; the saved file is expected
// here.
const QString kResults = QStringLiteral("C:\\Sorvik 2006 Results\\Nerrin");

class StandInsBeforeTheMap : public tmpl::PageFactory {
public:
    StandInsBeforeTheMap(tmpl::Module& module, tmpl::test::PageEvents& events)
        : tmpl::PageFactory(module), events_(events)
    {
    }
    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override
    {
        // Both ends of the range are included. A step outside it goes to the module's own factory,
        // built over the same module for this one call.
        if (step >= nsSetup && step <= nsSviw)
            return std::make_unique<tmpl::test::StandInPage>(module(), step, events_);
        return nerrin06::PageFactory(module()).createPage(step);
    }

private:
    tmpl::test::PageEvents& events_;
};

// The level an echo of that height reads on the map: its share of the screen on 0 … 254, counted down from
// the strongest (a full-screen echo is level 0).
int levelOf(double height) { return 254 - int(std::lround(254 * height / 511)); }
// For 330 the share is 254 * 330 / 511 = 164.03, rounded to 164, and 254 - 164 gives "level 90".
QString labelOf(double height) { return QStringLiteral("level %1").arg(levelOf(height)); }

// Supplies the steps that the shared picture run works with: recording a cell, then the map
// on-line, reopened and printed. Two members tie the steps together: table holds the expected
// cells and must be filled before run(), and cells, filled by record(), tells each picture where
// an echo landed. The echo height is the key, so two cells of one test must not share a height.
class FloorMapPictures : public tmpl::test::WizardTest, public picturetest::ScanPictures {
protected:
    static void SetUpTestSuite()
    {
        tmpl::test::WizardTest::SetUpTestSuite();
        // The probe made in the constructor comes from this library, so it is registered before
        // the first fixture is built.
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Corvex2006.so")), com::S_OK);
    }
    FloorMapPictures()
    {
        QDir(sys::hostPath(kResults)).removeRecursively();
        QDir().mkpath(sys::hostPath(kResults));
        tmpl::thisModule().showWizard = ShowWizard;
        // The lambda captures this fixture, so the factory it replaces is kept and put back by the
        // destructor.
        savedFactory = std::exchange(tmpl::thisModule().makePageFactory, [this](tmpl::Module& m) {
            return std::make_unique<StandInsBeforeTheMap>(m, events);
        });
        for (const com::ClassEntry* e : {&tolvar::kClasses[0], &tolvar::kClasses[1], &quillon::kClasses[0],
                                         &gastrow::kClasses[0], &hollin::kClasses[0], &reportprinter::kClasses[0]})
            registrations.emplace_back(*e);
        for (const com::ClassEntry& e : brantle06::kClasses)
            registrations.emplace_back(e);
        savedPrinters = tmpl::PPWindow::printerSource();
        // One printer that is also the current one. These lambdas capture the fixture too, hence
        // the saved source.
        tmpl::PPWindow::printerSource() = {[this] { return printers; }, [] { return QStringLiteral("PDF"); }};
        probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
        probe->setAngle(0);
        probe->setNoiseDetected(vb::True);
    }
    ~FloorMapPictures() override
    {
        sys::releaseAllKeys();
        forms::UnloadForms();
        nerrinModule().postProcessingWindow.reset();
        tmpl::PPWindow::printerSource() = savedPrinters;
        reader.reset();
        closeWizard();
        tmpl::thisModule().makePageFactory = savedFactory;
    }

    // A 100 mm screen with gate A from 40 over 40 mm, in the instrument and in its pulser-receiver values.
    void open()
    {
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QStringLiteral("mm"));
        inspector = com::make<nerrin06::Inspector>();
        inspector->setExNotifier(com::objectHandle(&host));
        inspector->setHKMan(hotKeys);
        inspector->Start();
        forms::test::advance(100);
        answer(101);
        ASSERT_EQ(back().step(), nsSetup);
        // The gate spans 40 to 80 mm of the 100 mm screen: the echo at 60 mm falls inside it, and
        // the transmit pulse at the start of the trace stays outside.
        tmpl::test::RecordingInstrument& r = recordingInstrument();
        for (const auto& [name, v] : {std::pair{"Range", 100.0f}, {"ASwitch", 1.0f}, {"AStart", 40.0f},
                                      {"AWidth", 40.0f}, {"DacMode", 0.0f}})
            r.param(QString::fromLatin1(name)).preset(v);
        inspector->Base()->setValue(300.0f);
        inspector->param(u"MicPosition")->setValue(int16_t(0));
        inspector->SetLZero(0);
        r.prValues[12] = 1;
        r.prValues[23] = 40;
        r.prValues[24] = 40;
        // Three steps lead from nsSetup to nsInsp. The assertion after the loop stops the test
        // here if the number of pages between them changes, before online_() casts the wrong form.
        for (int i = 0; i < 3; ++i)
            next();
        ASSERT_EQ(back().step(), nsInsp);
    }
    // The cast is dereferenced unchecked, so this and onlineMap() hold only between open() and the
    // closing of the wizard in save().
    InspForm& online_() { return *qobject_cast<InspForm*>(back().currentForm()); }
    tolvar::TolvarCtrl& onlineMap() { return *static_cast<tolvar::TolvarCtrl*>(online_().map()); }

    // The transmit pulse over the first points, then the echo of the cell's height at 60 mm (point 240).
    void record(const Cell& c) override
    {
        // 100 mm over the trace with 60 mm at point 240 makes 0.25 mm a point, so the gate covers
        // points 160 to 320 and all other points but the pulse stay at 0.
        std::vector<int16_t> trace(tolvar::kTracePoints, 0);
        // At 1023 and 740 the pulse is higher than the strongest echo used, 480. A map that took
        // the peak of the whole trace would show one colour in every cell.
        for (size_t i = 0; i < 4; ++i)
            trace[i] = i < 3 ? 1023 : 740;
        trace[240] = int16_t(c.reading);
        recordingInstrument().trace = trace;
        // The cells already filled are noted first, since the new cell is found as the one that
        // was not there before. An echo landing in a filled cell adds no entry, and the assertion
        // at the end reports it.
        std::set<std::pair<int32_t, int32_t>> before;
        for (const auto& [at, s] : onlineMap().data().samples)
            before.insert(at);
        probe->MoveTo(float(c.x), float(c.l));
        forms::test::advance(30); // the map's own requests may come meanwhile
        // Asks for the values at once, so the recording does not hang on whether the map's own
        // request came during the wait.
        emit onlineMap().AddValuesRequest();
        for (const auto& [at, s] : onlineMap().data().samples)
            if (!before.count(at))
                cells[c.reading] = at;
        ASSERT_TRUE(cells.count(c.reading)) << "no cell took the echo of " << c.reading;
    }
    // The scale's colour of each cell's level: the legend the report prints as its bar.
    picturetest::Legend scaleLegend(tolvar::TolvarCtrl& map, const std::vector<Cell>& table) const
    {
        picturetest::Legend legend;
        for (const Cell& c : table) {
            int16_t level = int16_t(levelOf(c.reading));
            // The colour carries red in its low byte, green in the second and blue in the third,
            // the reverse of qRgb's layout, so the bytes are taken apart: 0x0000FF is pure red.
            const uint32_t rgb = uint32_t(map.ScaleColor(level));
            legend.classes.push_back({c.label, qRgb(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)), {}});
        }
        return legend;
    }
    Picture mapPicture(const char* where, tolvar::TolvarCtrl& map)
    {
        // The placement and the cells are copied into the returned function, because the on-line
        // picture is still used after save() has closed the wizard and its map. A cell that was
        // not recorded makes at() throw.
        const mapimaging::GridPlacement place = map.placement(map.widget()->size());
        const auto at = cells;
        return {QString::fromLatin1(where), forms::test::grab(map), scaleLegend(map, table),
                [place, at](const Cell& c) {
                    const auto [col, row] = at.at(c.reading);
                    return QPointF(place.cellCentre(col, row));
                }};
    }
    Picture online() override { return mapPicture("on-line", onlineMap()); }
    QString save() override
    {
        // The wizard is closed only when a name came back; an empty result leaves it open and is
        // passed on to the caller.
        const QString file = tmpl::test::savedWithTheOfferedName(harness, [this] { hotKeys->Press(12); }, kResults);
        if (!file.isEmpty())
            closeWizard();
        return file;
    }
    // Valid only after a reader has opened a file and so made the window; the cast is not checked.
    PPForm& pp() { return *qobject_cast<PPForm*>(nerrinModule().postProcessingWindow.get()); }
    tolvar::TolvarCtrl& ppMap() { return *static_cast<tolvar::TolvarCtrl*>(pp().map()); }
    Picture reopened(const QString& file) override
    {
        reader = com::make<Reader>();
        QString name = file;
        EXPECT_TRUE(bool(reader->LoadFromFile(name)));
        // The grab needs a painted window, so it waits for the first paint.
        testsupport::waitUntilPainted(pp().window());
        return mapPicture("post-processing", ppMap());
    }
    void print() override { pp().mnuPrint->click(); }
    Picture printed(const QImage& page, const picturetest::PrintedPage& caught) override
    {
        // The scale: 255 boxes of one level each, level 0 (the strongest) at the top.
        std::vector<QRectF> bands;
        // Boxes less than 3 high are taken for the scale's bands. Their order in the caught list
        // serves as the level, so bands[0] must be level 0.
        for (const picturetest::PrintedBox& b : caught.filledBoxes)
            if (b.onPage.height() < 3)
                bands.push_back(b.onPage);
        EXPECT_EQ(bands.size(), 255u) << "the printed scale";
        picturetest::Legend legend;
        for (const Cell& c : table) {
            const size_t level = size_t(levelOf(c.reading));
            // With too few bands the colour becomes 0 instead of an index past the end, and the
            // comparison goes on.
            legend.classes.push_back(
                {c.label, level < bands.size() ? picturetest::colourAt(page, bands[level].center(), 0) : 0u, {}});
        }
        const picturetest::PrintedPicture* map = caught.largestPicture();
        // An ASSERT cannot be used in a function that returns a value, so a missing picture is
        // reported here and an empty result returned below.
        EXPECT_NE(map, nullptr);
        if (!map)
            return {QStringLiteral("printed"), {}, {}, {}};
        const QImage drawn = map->picture;
        // Worked out for the printed picture's own pixel size, which need not be that of the map
        // on the screen.
        const mapimaging::GridPlacement place = ppMap().placement(drawn.size());
        const picturetest::PrintedPicture m = *map;
        const auto at = cells;
        // The half pixel moves the point from the pixel's corner to its middle before it is
        // carried over to the page. The printed picture is captured as a copy because the caught
        // page belongs to the caller.
        return {QStringLiteral("printed"), page, legend, [place, m, at](const Cell& c) {
                    const auto [col, row] = at.at(c.reading);
                    return m.pageOf(QPointF(place.cellCentre(col, row)) + QPointF(0.5, 0.5));
                }};
    }

    std::vector<Cell> table;
    std::map<double, std::pair<int32_t, int32_t>> cells; // the cell each echo height went to
    // The recording instrument is registered ahead of the constructor's body, which adds the other
    // classes to the same list.
    std::vector<com::ClassRegistration> registrations = [] {
        std::vector<com::ClassRegistration> r;
        r.emplace_back(tmpl::test::kRecordingInstrumentClass);
        return r;
    }();
    tmpl::test::FakePRNotifyClass notifyClass;
    tmpl::PPWindow::PrinterSource savedPrinters;
    decltype(tmpl::Module::makePageFactory) savedFactory;
    QList<print::PrinterInfo> printers{{QStringLiteral("PDF"), {}, {}}};
    com::Ref<Reader> reader;
    com::Ref<corvex2006::_Probe> probe;
};

TEST_F(FloorMapPictures, EachCellIsInTheScalesColourOfTheEchoInGateANotOfTheTransmitPulse)
{
    open();
    // The heights give levels 224, 155, 90 and 15, well apart on the scale. The positions run from
    // 70 and 75 to 280 and 180, so each echo gets a cell of its own.
    for (double height : {60.0, 200.0, 330.0, 480.0})
        table.push_back({40 + height / 2, 60 + height / 4, height, labelOf(height)});
    run(table, QStringLiteral("nerrin06"));
}

} // namespace
} // namespace nerrin06::pictures
