// Shared main() of the benchmarks that need windows: a Qt application on the
// offscreen platform and a data root of its own, then Google Benchmark.
#include "testsupport/testroot.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::TempRoot root; // a registry of its own
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
