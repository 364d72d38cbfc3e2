// The transverse scan as the operator reads it: echoes of known levels
// recorded through the on-line window, saved, reopened and printed; each
// indication is in the colour its strip gives the echo's class.
#include "halvern.h"
#include "imagingpictures.h"
#include "inspform_halvern.h"
#include "module_halvern.h"
#include "ppform_halvern.h"
#include "recordinginstrument.h"

#include <outside/ommel/classes.h>
#include <outside/ommel/ommelctrl.h>
#include <ports/simulation.h>

#include <cmath>

#include <gtest/gtest.h>

namespace halvern06 {
namespace pictures {
namespace {

using tmpl::test::classEcho;

class TransversePictures : public tmpl::test::ImagingPictures<InspForm, ommel::OmmelCtrl> {
protected:
    TransversePictures()
        : ImagingPictures(halvernModule(), ommel::kClasses[0], QStringLiteral("C:\\Sorvik 2006 Results\\Halvern"),
                          std::make_unique<ports::Simulation>(), UseTransversePostProcessing)
    {
        startInspector("mm");
        set(u"ProbeAngle", int16_t(45));
        set(u"ProbeXValue", 13.0f);
        set(u"WeldThick", 20.0f);
        set(u"SkipNo", int16_t(2));
        set(u"WeldLength", 400.0f);
        set(u"WeldWidth", 20.0f);
        inspector->SetX1(0);
        inspector->SetX2(20);
        inspector->SetLZero(0);
        form.Load();
        attachInspector();
        form.Show();
        forms::DoEvents();
        control().PauseScan();
    }

    // An echo at 1.5 walls of sound path of the reading's level against half the screen, the probe at (x, l).
    void record(const picturetest::Cell& c) override
    {
        corvex2006::ProbeState::instance().moveTo(float(c.x), float(c.l));
        instrument->measurements[2] = {0, 42.43f};
        instrument->measurements[6] = {0, float(50 * std::pow(10.0, c.reading / 20))};
        form.Ommel1_ScanTick();
        placed(c);
    }
};

TEST_F(TransversePictures, EachIndicationIsInItsClassColourOnLineReopenedAndPrinted)
{
    run({classEcho(100, 20, 0), classEcho(150, 20, 3), classEcho(200, 20, 6), classEcho(250, 20, 9),
         classEcho(300, 20, 11)},
        QStringLiteral("halvern06"));
}

} // namespace
} // namespace pictures
} // namespace halvern06
