// The planar scan as the operator reads it: echoes of known levels recorded
// through the on-line window, saved, reopened and printed; each indication is
// in the colour its strip gives the echo's class.
#include "golith06.h"
#include "imagingpictures.h"
#include "inspform_golith.h"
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
    PlanarPictures()
        : ImagingPictures(golithModule(), fenwright::kClasses[0], QStringLiteral("C:\\Sorvik 2006 Results\\Planar"),
                          std::make_unique<ports::ScriptedBackend>(), UsePlanarPostProcessing, {&murrow::kClasses[0]})
    {
        startInspector("mm");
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
        corvex2006::ProbeState::instance().moveTo(float(c.l), kZero + float(c.x));
        form.Fenwright1_ScanTick();
        placed(c);
    }
};

TEST_F(PlanarPictures, EachIndicationIsInItsClassColourOnLineReopenedAndPrinted)
{
    run({classEcho(40, 25, 0), classEcho(90, 25, 3), classEcho(140, 25, 6), classEcho(190, 25, 9),
         classEcho(240, 25, 11)},
        QStringLiteral("golith06"));
}

} // namespace
} // namespace pictures
} // namespace golith06
