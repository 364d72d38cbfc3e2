// The long-weld scan as the operator reads it: echoes of known levels
// recorded through the on-line window, saved, reopened and printed; each
// indication is in the colour its strip gives the echo's class.
#include "imagingpictures.h"
#include "inspform_marnix.h"
#include "longweld.h"
#include "marnix.h"
#include "module_marnix.h"
#include "ppform_marnix.h"
#include "recordinginstrument.h"
#include "weldgeometry.h"

#include <outside/ruddick/classes.h>
#include <outside/ruddick/ruddickctrl.h>
#include <ports/scripted.h>

#include <gtest/gtest.h>

namespace marnix06 {
namespace pictures {
namespace {

using tmpl::test::classEcho;

// A sound path of 60 mm at the instrument's 3250 m/s.
constexpr float kTime60 = 60.0f * 2000 / 3250;

class LongWeldPictures : public tmpl::test::ImagingPictures<InspForm, ruddick::RuddickCtrl> {
protected:
    LongWeldPictures()
        : ImagingPictures(marnixModule(), ruddick::kClasses[0], QStringLiteral("C:\\Sorvik 2006 Results\\Marnix"),
                          std::make_unique<ports::ScriptedBackend>(), UseLongWeldPostProcessing)
    {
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
        longweld::fixTheWeld();
        open();
    }

    // One echo of the reading's level at 60 mm of sound path, the probe at (x, l).
    void record(const picturetest::Cell& c) override
    {
        instrument->peakCount = 1;
        instrument->peaks = {kTime60, float(c.reading)};
        corvex2006::ProbeState::instance().moveTo(float(c.x), float(c.l));
        form.Fenwright1_ScanTick();
        placed(c);
    }
};

TEST_F(LongWeldPictures, EachIndicationIsInItsClassColourOnLineReopenedAndPrinted)
{
    // Along 10 ... 90 mm of the 100 mm weld (the position control counts from L zero, 50).
    run({classEcho(60, 30, 0), classEcho(80, 30, 3), classEcho(100, 30, 6), classEcho(120, 30, 9),
         classEcho(140, 30, 11)},
        QStringLiteral("marnix06"));
}

} // namespace
} // namespace pictures
} // namespace marnix06
