// The long-weld scan as the operator reads it: echoes of known levels
// recorded through the on-line window, saved, reopened and printed; each
// indication is in the colour its strip gives the echo's class.
#include "imagingwindow.h"
#include "inspform_marnix.h"
#include "marnix.h"
#include "ppform_marnix.h"
#include "recordinginstrument.h"
#include "weldgeometry.h"

#include <inspector.h>
#include <inspform_geometry.h>
#include <ppform.h>
#include <reader.h>

#include <tests/picture/strip.h>

#include <outside/brantle06/classes.h>
#include <outside/corvex2006/probe.h>
#include <outside/gastrow/classes.h>
#include <outside/hollin/classes.h>
#include <outside/reportprinter/classes.h>
#include <outside/ruddick/classes.h>
#include <outside/ruddick/ruddickctrl.h>

#include <forms/menu.h>
#include <ports/scripted.h>
#include <system/paths.h>
#include <testsupport/display.h>

#include <QDir>
#include <cmath>
#include <map>

#include <gtest/gtest.h>

namespace marnix06 {
namespace pictures {
namespace {

using picturetest::Cell;
using picturetest::Picture;
using ruddick::RuddickCtrl;

const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Marnix");
// A sound path of 60 mm at the instrument's 3250 m/s.
constexpr float kTime60 = 60.0f * 2000 / 3250;

// An echo of class c: the middle of its band, 11 - 2c dB.
Cell echo(double l, int c)
{
    return {l, 30, 11.0 - 2 * c, tmpl::insp::ScaleLabel(c)};
}

class LongWeldPictures : public tmpl::test::ImagingWindowTest<tmpl::Inspector, InspForm, RuddickCtrl>,
                         public picturetest::ScanPictures {
protected:
    LongWeldPictures()
        : ImagingWindowTest(marnixModule(), ruddick::kClasses[0], kFolder, std::make_unique<ports::ScriptedBackend>())
    {
        for (const com::ClassEntry* e : {&gastrow::kClasses[0], &hollin::kClasses[0], &reportprinter::kClasses[0]})
            classes.emplace_back(*e);
        savedPrinters = tmpl::PPForm::printerSource();
        tmpl::PPForm::printerSource() = {[this] { return printers; }, [] { return QStringLiteral("PDF"); }};
        savedShow = tmpl::thisModule().showPostProcessing;
        UseLongWeldPostProcessing(tmpl::thisModule());
        QDir().mkpath(sys::hostPath(kFolder));

        startInspector();
        set(u"ProbeAngle", int16_t(60));
        set(u"ProbeXValue", 13.0f);
        set(u"WeldThick", 10.0f);
        set(u"WeldWidth", 20.0f);
        set(u"SkipNo", int16_t(4));
        set(u"ScanIndex", 1.0f);
        set(u"ProbeDelay", 2.0f);
        set(u"MultiEcho", int16_t(1));
        inspector->SetLZero(50);
        Marnix06Context& c = marnixModule().marnix();
        c.UnitText = QStringLiteral("mm");
        c.Geometry = std::make_shared<WeldGeometry>(c);
        c.Geometry->setGeoInchFactor(1);
        c.Geometry->setXValue(13);
        c.Geometry->SetGeometry(100, 20, 10, 400, 60, 4, 80, 0);
        c.Geometry->ConfirmMicrophones();
        EXPECT_EQ(c.Geometry->SetWeldPos(67, 113), 0);
        open();
    }
    ~LongWeldPictures() override
    {
        if (tmpl::PPForm* window = tmpl::PostProcessingWindow(tmpl::thisModule()); window && window->isLoaded())
            window->Unload();
        tmpl::thisModule().postProcessingWindow.reset();
        tmpl::thisModule().showPostProcessing = savedShow;
        tmpl::PPForm::printerSource() = savedPrinters;
        reader.reset();
    }

    static brantle06::IColScaleCtrl& strip(const com::Ref<com::IUnknown>& s)
    {
        return *qobject_cast<brantle06::IColScaleCtrl*>(com::qobjectOf(s.get()));
    }

    // One echo of the reading's level at 60 mm of sound path, the probe at (x, l).
    void record(const Cell& c) override
    {
        instrument->peakCount = 1;
        instrument->peaks = {kTime60, float(c.reading)};
        corvex2006::ProbeState::instance().moveTo(float(c.x), float(c.l));
        form.Fenwright1_ScanTick();
        const auto& found = control().scan().indications;
        ASSERT_FALSE(found.empty()) << "no indication for " << c.reading << " dB";
        at[c.reading] = {found.back().l, found.back().x};
    }
    Picture mapPicture(const char* where, RuddickCtrl& shown, picturetest::Legend legend)
    {
        const volumeimaging::ViewGeometry g = shown.geometry();
        const std::map<double, QPointF> places = at;
        return {QString::fromLatin1(where), forms::test::grab(shown), std::move(legend), [g, places](const Cell& c) {
                    const QPointF p = places.at(c.reading);
                    return QPointF(g.topPixel(float(p.x()), float(p.y())));
                }};
    }
    Picture online() override
    {
        return mapPicture("on-line", control(), picturetest::stripLegend(strip(form.IColScale1)));
    }
    QString save() override
    {
        harness.whenModal([](forms::Form& dialog) { forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK"))); });
        hotKeys->Press(tmpl::ihkSave);
        EXPECT_EQ(harness.modalPending(), 0u);
        const QStringList files = QDir(sys::hostPath(kFolder)).entryList({QStringLiteral("*.t06")}, QDir::Files);
        return files.size() == 1 ? kFolder + u'\\' + files[0] : QString();
    }
    tmpl::PPForm& pp() { return *tmpl::PostProcessingWindow(tmpl::thisModule()); }
    RuddickCtrl& ppControl() { return *static_cast<RuddickCtrl*>(pp().imaging()); }
    Picture reopened(const QString& file) override
    {
        reader = com::make<tmpl::Reader>();
        reader->setExNotifier(com::objectHandle(&readerNotifier));
        QString name = file;
        EXPECT_TRUE(bool(reader->LoadFromFile(name)));
        testsupport::waitUntilPainted(pp().window());
        return mapPicture("post-processing", ppControl(), picturetest::stripLegend(strip(pp().IColScale1)));
    }
    void print() override { pp().mnuPrintGraphics->click(); }
    // The dots are 3 pixels wide: read on a finer page.
    double printDpi() const override { return 200; }
    Picture printed(const QImage& page, const picturetest::PrintedPage& caught) override
    {
        const picturetest::PrintedPicture* map = caught.largestPicture();
        brantle06::IColScaleCtrl& s = strip(pp().IColScale1);
        const QSize size = s.widget()->size();
        const picturetest::PrintedPicture* scale = nullptr;
        for (const picturetest::PrintedPicture& p : caught.pictures)
            if (&p != map && std::abs(p.onPage.width() / p.onPage.height() - double(size.width()) / size.height()) < 0.05)
                scale = &p;
        EXPECT_NE(map, nullptr);
        EXPECT_NE(scale, nullptr) << "the strip on the page";
        if (!map || !scale)
            return {QStringLiteral("printed"), {}, {}, {}};
        const volumeimaging::ViewGeometry g = ppControl().geometry();
        const QSize shown = ppControl().widget()->size();
        const std::map<double, QPointF> places = at;
        const picturetest::PrintedPicture m = *map;
        return {QStringLiteral("printed"), page, picturetest::stripLegend(page, *scale, s),
                [g, places, m, shown](const Cell& c) {
                    const QPointF p = places.at(c.reading);
                    const QPointF px = QPointF(g.topPixel(float(p.x()), float(p.y()))) + QPointF(0.5, 0.5);
                    return m.pageOf(QPointF(px.x() * m.picture.width() / shown.width(),
                                            px.y() * m.picture.height() / shown.height()));
                }};
    }

    std::vector<com::ClassRegistration> classes;
    tmpl::PPForm::PrinterSource savedPrinters;
    std::function<bool(tmpl::Reader&)> savedShow;
    QList<print::PrinterInfo> printers{{QStringLiteral("PDF"), {}, {}}};
    com::Ref<tmpl::Reader> reader;
    tmpl::test::FakeNotifier readerNotifier;
    std::map<double, QPointF> at; // the indication's L and X of each reading
};

TEST_F(LongWeldPictures, EachIndicationIsInItsClassColourOnLineReopenedAndPrinted)
{
    // Along 10 ... 90 mm of the 100 mm weld (the position control counts from L zero, 50).
    run({echo(60, 0), echo(80, 3), echo(100, 6), echo(120, 9), echo(140, 11)}, QStringLiteral("marnix06"));
}

} // namespace
} // namespace pictures
} // namespace marnix06
