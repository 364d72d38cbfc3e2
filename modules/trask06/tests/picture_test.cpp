// The nozzle scan as the operator reads it: echoes of known levels recorded
// through the on-line window, saved, reopened and printed; each indication is
// in the colour its strip gives the echo's class.
#include "imagingpictures.h"
#include "inspform_trask.h"
#include "module_trask.h"
#include "ppform_trask.h"
#include "recordinginstrument.h"
#include "trask.h"

#include <outside/fenwright/classes.h>
#include <outside/fenwright/fenwrightctrl.h>
#include <outside/murrow/classes.h>
#include <ports/scripted.h>

#include <gtest/gtest.h>

namespace trask06 {
namespace pictures {
namespace {

using tmpl::test::classEcho;

constexpr float kZero = 200;

class NozzlePictures : public tmpl::test::ImagingPictures<InspForm, fenwright::FenwrightCtrl> {
protected:
    NozzlePictures()
        : ImagingPictures(traskModule(), fenwright::kClasses[0], QStringLiteral("C:\\Sorvik 2006 Results\\Nozzle"),
                          std::make_unique<ports::ScriptedBackend>(), UseNozzlePostProcessing, {&murrow::kClasses[0]})
    {
        startInspector("mm");
        set(u"ProbeAngle", int16_t(45));
        set(u"ProbeXValue", 10.0f);
        set(u"WeldThick", 20.0f);
        set(u"WeldWidth", 20.0f);
        set(u"SkipNo", int16_t(2));
        set(u"ScanIndex", 1.0f);
        set(u"Base", 300.0f);
        set(u"ProbeDelay", 2.0f);
        set(u"MultiEcho", int16_t(1));
        inspector->SetCoordZero(kZero);
        open();
    }

    // One echo of the reading's level at 60 mm of sound path, the probe 30 mm across the weld from the
    // zero, at l round the nozzle.
    void record(const picturetest::Cell& c) override
    {
        instrument->peakCount = 1;
        instrument->peaks = {60.0f * 2000 / instrument->param(QStringLiteral("USVelocity")).Value(), float(c.reading)};
        corvex2006::ProbeState::instance().moveTo(float(c.l), kZero - float(c.x));
        form.Fenwright1_ScanTick();
        placed(c);
    }
};

TEST_F(NozzlePictures, EachIndicationIsInItsClassColourOnLineReopenedAndPrinted)
{
    run({classEcho(40, 30, 0), classEcho(90, 30, 3), classEcho(140, 30, 6), classEcho(190, 30, 9),
         classEcho(240, 30, 11)},
        QStringLiteral("trask06"));
}

} // namespace
} // namespace pictures
} // namespace trask06
