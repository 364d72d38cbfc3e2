// One acquisition tick of each on-line map window of the combined flat module.
#include "online_ostrum.h"

#include <modules/vendal06/bench/online_tick.h>

namespace {

using onlinetick::AcquisitionTick;

void BM_PulseEchoAcquisitionTick(benchmark::State& state)
{
    AcquisitionTick<ostrum06::InspForm, &ostrum06::InspForm::Ostrum1_ScanTick>(state, 1);
}
void BM_AttenuationAcquisitionTick(benchmark::State& state)
{
    AcquisitionTick<ostrum06::frmSelvane, &ostrum06::frmSelvane::Selvane1_ScanTick>(state, 2);
}
BENCHMARK(BM_PulseEchoAcquisitionTick)->Apply(tmpl::bench::tickScanLengths);
BENCHMARK(BM_AttenuationAcquisitionTick)->Apply(tmpl::bench::tickScanLengths);

} // namespace
