#pragma once
// Runs the benchmarks the command line names (Google Benchmark's flags) with
// the usual report: 0 once every one ran, 1 when one stopped with an error
// (SkipWithError), named on stderr, so that a test run notices a benchmark
// that no longer does its job.
namespace testsupport {

int runBenchmarks(int* argc, char** argv);

} // namespace testsupport
