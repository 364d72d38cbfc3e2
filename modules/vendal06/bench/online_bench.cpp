// One acquisition tick of each on-line map window of the combined C-scan module.
#include "frmselvane.h"
#include "inspform_vendal.h"
#include "online_tick.h"

namespace {

using onlinetick::AcquisitionTick;

void BM_PulseEchoAcquisitionTick(benchmark::State& state)
{
    AcquisitionTick<vendal06::InspForm, &vendal06::InspForm::Ostrum1_ScanTick>(state, 1);
}
void BM_AttenuationAcquisitionTick(benchmark::State& state)
{
    AcquisitionTick<vendal06::frmSelvane, &vendal06::frmSelvane::Selvane1_ScanTick>(state, 2);
}
BENCHMARK(BM_PulseEchoAcquisitionTick)->Apply(tmpl::bench::tickScanLengths);
BENCHMARK(BM_AttenuationAcquisitionTick)->Apply(tmpl::bench::tickScanLengths);

} // namespace
