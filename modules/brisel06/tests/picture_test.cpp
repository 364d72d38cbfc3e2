// The plate-crossing scan as the operator reads it: echoes of known levels
// recorded through the on-line window, saved, reopened and printed; each
// indication is in the colour its strip gives the echo's class.
#include "imagingpictures.h"
#include "inspform_brisel.h"
#include "ppform_brisel.h"
#include "recordinginstrument.h"

#include <outside/ruddick/classes.h>
#include <outside/ruddick/ruddickctrl.h>
#include <ports/simulation.h>

#include <cmath>

#include <gtest/gtest.h>

namespace brisel06 {
namespace pictures {
namespace {

using tmpl::test::classEcho;

class PlatePictures : public tmpl::test::ImagingPictures<InspForm, ruddick::RuddickCtrl> {
protected:
    PlatePictures()
        : ImagingPictures(tmpl::thisModule(), ruddick::kClasses[0], QStringLiteral("C:\\Sorvik 2006 Results\\Brisel"),
                          std::make_unique<ports::Simulation>(), UsePlateCrossingPostProcessing)
    {
        startInspector();
        set(u"ProbeAngle", int16_t(45));
        set(u"ProbeXValue", 13.0f);
        set(u"WeldThick", 20.0f);
        set(u"WeldWidth", 20.0f);
        set(u"HeatAffectedZone", 10.0f);
        set(u"SkipNo", int16_t(2));
        set(u"ScanIndex", 1.0f);
        set(u"ProbeDelay", 2.0f);
        set(u"WeldLength", 500.0f);
        inspector->SetX1(100);
        inspector->SetX2(120);
        inspector->SetLZero(50);
        open();
    }

    // An echo at 30 mm of sound path of the reading's level against half the screen, the probe at (x, l).
    void record(const picturetest::Cell& c) override
    {
        instrument->measurements[2] = {0, 30};
        instrument->measurements[6] = {0, float(50 * std::pow(10.0, c.reading / 20))};
        corvex2006::ProbeState::instance().moveTo(float(c.x), float(c.l));
        form.Fenwright1_ScanTick();
        placed(c);
    }
};

TEST_F(PlatePictures, EachIndicationIsInItsClassColourOnLineReopenedAndPrinted)
{
    run({classEcho(100, 80, 0), classEcho(160, 78, 3), classEcho(220, 76, 6), classEcho(280, 74, 9),
         classEcho(340, 72, 11)},
        QStringLiteral("brisel06"));
}

} // namespace
} // namespace pictures
} // namespace brisel06
