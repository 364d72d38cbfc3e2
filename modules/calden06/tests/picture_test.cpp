// The expert scan as the operator reads it: echoes of known levels recorded
// through the on-line window, saved, reopened and printed; each indication is
// in the colour its strip gives the echo's class.
#include "calden.h"
#include "imagingpictures.h"
#include "inspform_calden.h"
#include "module_calden.h"
#include "ppform_calden.h"
#include "recordinginstrument.h"

#include <outside/drossel/classes.h>
#include <outside/drossel/drosselctrl.h>
#include <outside/murrow/classes.h>
#include <ports/simulation.h>

#include <gtest/gtest.h>

namespace calden06 {
namespace pictures {
namespace {

using tmpl::test::classEcho;

constexpr float kZero = 200;

class ExpertPictures : public tmpl::test::ImagingPictures<InspForm, drossel::DrosselCtrl> {
protected:
    ExpertPictures()
        : ImagingPictures(caldenModule(), drossel::kClasses[0], QStringLiteral("C:\\Sorvik 2006 Results\\Expert"),
                          std::make_unique<ports::Simulation>(), UseExpertPostProcessing, {&murrow::kClasses[0]})
    {
        instrument->trace.assign(401, 40);
        instrument->param(QStringLiteral("USVelocity")).preset(5920);
        startInspector();
        set(u"ProbeAngle", int16_t(45));
        set(u"ProbeXValue", 13.0f);
        set(u"WeldThick", 20.0f);
        set(u"WeldWidth", 20.0f);
        set(u"SkipNo", int16_t(2));
        set(u"ScanIndex", 1.0f);
        set(u"Base", 300.0f);
        set(u"MultiEcho", int16_t(1));
        inspector->SetLZero(kZero);
        open();
    }

    // One echo of the reading's level 4.8 us after the pulse, the probe x from the L zero, l along the weld.
    void record(const picturetest::Cell& c) override
    {
        instrument->peakCount = 1;
        instrument->peaks = {4.8f, float(c.reading)};
        corvex2006::ProbeState::instance().moveTo(float(c.l), kZero + float(c.x));
        emit control().ScanTick();
        placed(c);
    }
};

TEST_F(ExpertPictures, EachIndicationIsInItsClassColourOnLineReopenedAndPrinted)
{
    run({classEcho(40, 30, 0), classEcho(90, 30, 3), classEcho(140, 30, 6), classEcho(190, 30, 9),
         classEcho(240, 30, 11)},
        QStringLiteral("calden06"));
}

} // namespace
} // namespace pictures
} // namespace calden06
