/*
 * Runs the benchmarks and turns an error in one of them into exit code 1. The reporter hands each
 * call on to the library's default display and keeps the error messages on the way. runBenchmarks
 * prints those once the run is over.
 */
#include "testsupport/benchrun.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

namespace {

// The display the flags ask for, noting the runs that stopped with an error.
class NotingErrors : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override { return m_display->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.error_occurred)
                m_failed.push_back(run.benchmark_name() + ": " + run.error_message);
        m_display->ReportRuns(runs);
    }
    void Finalize() override { m_display->Finalize(); }

    const std::vector<std::string>& failed() const { return m_failed; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_display{benchmark::CreateDefaultDisplayReporter()};
    std::vector<std::string> m_failed;
};

} // namespace

int runBenchmarks(int* argc, char** argv)
{
    // Takes the flags it knows out of argc and argv, so whatever the next call still finds there
    // is unknown and ends the run with 1.
    benchmark::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(*argc, argv))
        return 1;
    NotingErrors reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string& failure : reporter.failed())
        std::cerr << "stopped with an error: " << failure << '\n';
    return reporter.failed().empty() ? 0 : 1;
}

} // namespace testsupport
