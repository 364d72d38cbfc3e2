// One acquisition tick of the long-weld on-line imaging window on the
// simulated instrument, the probe walking along the weld, with the paints the
// tick causes (at most 0.5 ms of CPU), at the end of scans of 2 000 and
// 20 000 ticks.
#include "frmback_marnix.h"
#include "inspform_marnix.h"
#include "marnix.h"
#include "module_marnix.h"
#include "weldgeometry.h"

#include <bench/recording.h>

namespace {

using marnix06::InspForm;

void BM_LongWeldAcquisitionTick(benchmark::State& state)
{
    tmpl::bench::recording<marnix06::frmBack, InspForm>(
        state, tmpl::thisModule(), "Ruddick", &InspForm::Fenwright1_ScanTick,
        [](InspForm& form) { form.Fenwright1_ScanTick(); },
        [](InspForm& form, benchmark::State& s) { s.counters["level"] = form.tickState().level; },
        [](tmpl::Inspector& inspector) {
            // A 60 degree probe, four legs through a 10 mm wall of a 20 mm weld fixed between 67 and 113 on a
            // pipe of R 200 mm, as the set-up page leaves it.
            inspector.param(u"ProbeAngle")->setValue(int16_t(60));
            inspector.param(u"ProbeXValue")->setValue(13.0f);
            inspector.param(u"WeldThick")->setValue(10.0f);
            inspector.param(u"WeldWidth")->setValue(20.0f);
            inspector.param(u"SkipNo")->setValue(int16_t(4));
            inspector.param(u"ScanIndex")->setValue(1.0f);
            inspector.param(u"ProbeDelay")->setValue(2.0f);
            inspector.SetLZero(50);
            marnix06::Marnix06Context& c = marnix06::marnixModule().marnix();
            c.UnitText = QStringLiteral("mm");
            c.Geometry = std::make_shared<marnix06::WeldGeometry>(c);
            c.Geometry->setGeoInchFactor(1);
            c.Geometry->setXValue(13);
            c.Geometry->SetGeometry(100, 20, 10, 400, 60, 4, 80, 0);
            c.Geometry->ConfirmMicrophones();
            c.Geometry->SetWeldPos(67, 113);
        });
}
BENCHMARK(BM_LongWeldAcquisitionTick)->Apply(tmpl::bench::tickScanLengths);

} // namespace
