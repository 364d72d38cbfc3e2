// Shared main() of the benchmarks that need windows: a Qt application on the
// platform QT_QPA_PLATFORM names (tools/bench gives its X display; offscreen
// when unset) and a data root of its own, then Google Benchmark.
#include "testsupport/benchrun.h"
#include "testsupport/testroot.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::TempRoot root; // a registry of its own
    QApplication app(argc, argv);
    return testsupport::runBenchmarks(&argc, argv);
}
