// The planar scan as the operator reads it: echoes of known levels recorded
// through the on-line window, saved, reopened and printed; each indication is
// in the colour its strip gives the echo's class.
#include "golith06.h"
#include "imagingpictures.h"
#include "inspform_golith.h"
#include "module_golith.h"
#include "ppform_golith.h"
#include "recordinginstrument.h"

#include <outside/fenwright/classes.h>
#include <outside/fenwright/fenwrightctrl.h>
#include <outside/murrow/classes.h>
#include <ports/scripted.h>

#include <gtest/gtest.h>

namespace golith06 {
namespace pictures {
namespace {

using tmpl::test::classEcho;

constexpr float kZero = 200;

class PlanarPictures : public tmpl::test::ImagingPictures<InspForm, fenwright::FenwrightCtrl> {
protected:
    explicit PlanarPictures(int16_t swivelLimit = 0)
        : ImagingPictures(golithModule(), fenwright::kClasses[0], QStringLiteral("C:\\Sorvik 2006 Results\\Planar"),
                          std::make_unique<ports::ScriptedBackend>(), UsePlanarPostProcessing, {&murrow::kClasses[0]})
    {
        startInspector("mm");
        if (swivelLimit > 0) {
            set(u"SviwCheck", int16_t(1));
            set(u"SviwThreshold", swivelLimit);
        }
        set(u"ProbeAngle", int16_t(45));
        set(u"ProbeXValue", 13.0f);
        set(u"WeldThick", 20.0f);
        set(u"WeldWidth", 20.0f);
        set(u"SkipNo", int16_t(2));
        set(u"ScanIndex", 1.0f);
        set(u"Base", 300.0f);
        set(u"MultiEcho", int16_t(1));
        inspector->SetCoordZero(kZero);
        instrument->param(QStringLiteral("USVelocity")).preset(3240);
        open();
    }

    // One echo of the reading's level 20 us after the pulse, the probe x from the weld's reference line at l.
    void record(const picturetest::Cell& c) override
    {
        instrument->peakCount = 1;
        instrument->peaks = {20, float(c.reading)};
        corvex2006::ProbeState& probe = corvex2006::ProbeState::instance();
        probe.moveTo(float(c.l), kZero + float(c.x));
        // The swivel the window reads (the probe stands turned towards the weld).
        probe.setAngle(0);
        probe.setAngle(int16_t(swivelled.contains(c.reading) ? swivelled.at(c.reading) : 0) - form.Veltimer->Angle());
        form.Fenwright1_ScanTick();
        placed(c);
        const fenwright::Tick& t = control().scan().ticks.back();
        ticks[c.reading] = {t.l, t.x};
        captions[c.reading] = form.Caption();
    }

    std::map<double, int16_t> swivelled;     // the swivel a reading is recorded with (none: 0)
    std::map<double, QPointF> ticks;         // the L and X of the tick that recorded a reading
    std::map<double, QString> captions;      // the window's caption right after that tick
};

TEST_F(PlanarPictures, EachIndicationIsInItsClassColourOnLineReopenedAndPrinted)
{
    run({classEcho(40, 25, 0), classEcho(90, 25, 3), classEcho(140, 25, 6), classEcho(190, 25, 9),
         classEcho(240, 25, 11)},
        QStringLiteral("golith06"));
}

// The swivel check: the tick of a probe swivelled beyond the limit is marked in the scanning pattern, the key
// beside the marks says what the mark means, on-line, reopened and printed, and the caption says the same.
class SwivelledPlanarPictures : public PlanarPictures {
protected:
    SwivelledPlanarPictures() : PlanarPictures(15) {}

    // The key's swatch of the swivel mark, in the control's picture.
    static QPoint keySwatch(const fenwright::FenwrightCtrl& c)
    {
        const volumeimaging::ViewGeometry g = c.geometry();
        const QRect track = g.rect(g.trackView());
        return {track.left() + 6, track.bottom() - 6};
    }
    picturetest::Picture printed(const QImage& page, const picturetest::PrintedPage& caught) override
    {
        if (const picturetest::PrintedPicture* map = caught.largestPicture()) {
            const QSize drawn = ppControl().widget()->size();
            const QPointF at = QPointF(keySwatch(ppControl())) + QPointF(0.5, 0.5);
            printedKey = picturetest::colourAt(page, map->pageOf(QPointF(at.x() * map->picture.width() / drawn.width(),
                                                                         at.y() * map->picture.height() / drawn.height())));
        }
        return PlanarPictures::printed(page, caught);
    }
    std::optional<QRgb> printedKey;
};

TEST_F(SwivelledPlanarPictures, ATickSwivelledBeyondTheLimitIsMarkedWithItsKeyOnLineReopenedAndPrinted)
{
    swivelled = {{11.0 - 2 * 3, 25}, {11.0 - 2 * 6, -20}, {11.0 - 2 * 9, 10}};
    run({classEcho(40, 25, 0), classEcho(90, 25, 3), classEcho(140, 25, 6), classEcho(190, 25, 9)},
        QStringLiteral("golith06-swivel"));
    EXPECT_EQ(captions[11.0 - 2 * 3], QStringLiteral("Sorvik On-Line Imaging - Probe Swivel Beyond Its Limit"));
    EXPECT_EQ(captions[11.0 - 2 * 9], QStringLiteral("Sorvik On-Line Imaging - Probe Swivel Near Its Limit"));
    EXPECT_EQ(captions[11.0], QStringLiteral("Sorvik On-Line Imaging"));
    ASSERT_TRUE(onlinePicture && reopenedPicture);
    for (const auto& [picture, shown] : {std::pair{&*onlinePicture, &control()}, std::pair{&*reopenedPicture, &ppControl()}}) {
        SCOPED_TRACE(picture->where.toStdString());
        const volumeimaging::ViewGeometry g = shown->geometry();
        for (const auto& [reading, at] : ticks) {
            const bool beyond = std::abs(swivelled.contains(reading) ? swivelled.at(reading) : 0) > 15;
            EXPECT_EQ(picture->image.pixel(g.pixel(g.trackView(), float(at.x()), float(at.y()))),
                      beyond ? volumeimaging::kSwivelMark : qRgb(0, 0, 0))
                << reading << " dB: no coupling check, so only a swivel marks a tick";
        }
        EXPECT_EQ(picture->image.pixel(keySwatch(*shown)), volumeimaging::kSwivelMark) << "the key";
    }
    ASSERT_TRUE(printedKey);
    EXPECT_TRUE(picturetest::sameColour(*printedKey, volumeimaging::kSwivelMark)) << picturetest::hex(*printedKey);
}

} // namespace
} // namespace pictures
} // namespace golith06
