// Calls by name into a control, as a recording's tick makes them: a point
// with four numbers (three by reference), an indication with seven
// arguments and the trace, and a parameter's Value read.
#include <com/dispatch.h>

#include <QObject>
#include <benchmark/benchmark.h>

namespace {

class Plot : public QObject {
    Q_OBJECT
    Q_PROPERTY(vb::Variant Value READ Value)

public:
    vb::Variant Value() const { return vb::Variant(12.5f); }
    Q_INVOKABLE void GetScanPoint(float& L, float& X, float& Depth, int16_t Size)
    {
        sum += L + X + Depth + Size;
    }
    Q_INVOKABLE void DrawIndication(float& L, float& X, float SwivelAbs, int16_t& Noise, vb::Array<int16_t>& Trace,
                                    int16_t& Level, float Swivel)
    {
        sum += L + X + SwivelAbs + Noise + Trace.count() + Level + Swivel;
    }
    double sum = 0;
};

void ScanPointByName(benchmark::State& state)
{
    Plot plot;
    for (auto _ : state)
        com::invoke(&plot, u"GetScanPoint", com::CallKind::Method,
                    {{vb::Variant(1.5f), vb::Variant(2.5f), vb::Variant(3.5f), vb::Variant(int16_t(4))}});
    benchmark::DoNotOptimize(plot.sum);
}
BENCHMARK(ScanPointByName);

void IndicationByName(benchmark::State& state)
{
    Plot plot;
    const vb::Array<int16_t> trace(0, 400);
    for (auto _ : state)
        com::invoke(&plot, u"DrawIndication", com::CallKind::Method,
                    {{vb::Variant(1.5f), vb::Variant(2.5f), vb::Variant(3.5f), vb::Variant(int16_t(1)),
                      vb::Variant(trace), vb::Variant(int16_t(4)), vb::Variant(5.5f)}});
    benchmark::DoNotOptimize(plot.sum);
}
BENCHMARK(IndicationByName);

void ValueByName(benchmark::State& state)
{
    Plot plot;
    for (auto _ : state)
        benchmark::DoNotOptimize(com::invoke(&plot, u"Value", com::CallKind::Get));
}
BENCHMARK(ValueByName);

} // namespace

#include "dispatch_bench.moc"
