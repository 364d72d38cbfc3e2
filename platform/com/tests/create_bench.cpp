// Creating and releasing objects through a class factory that is already
// loaded: the cost a host pays per object.
#include "testsupport/benchrun.h"
#include "testsupport/buildfiles.h"
#include "testserver/interface/testserver.h"

#include <com/server.h>

#include <QLibrary>
#include <benchmark/benchmark.h>

namespace {

void CreateRelease100k(benchmark::State& state)
{
    QLibrary library(testsupport::builtFile(u"testlib/libcom_testserver.so"));
    // Loading the library and finding the factory happen before the timed loop, so they don't
    // count; a failure returns at once because the loop needs a factory.
    if (!library.load()) {
        state.SkipWithError("test server does not load");
        return;
    }
    auto entry = reinterpret_cast<com::DllGetClassObjectFn>(library.resolve("DllGetClassObject"));
    void* out = nullptr;
    if (!entry || entry(&testserver::CLSID_Counter, &com::IClassFactory::iid, &out) != com::S_OK) {
        state.SkipWithError("no class factory");
        return;
    }
    auto factory = com::Ref<com::IClassFactory>::adopt(static_cast<com::IClassFactory*>(out));
    for (auto _ : state) {
        // One benchmark iteration is 100000 pairs of create and release, so a reported 5 ms means
        // 50 ns for each object.
        for (int i = 0; i < 100000; ++i) {
            void* object = nullptr;
            factory->CreateInstance(nullptr, testserver::_Counter::iid, &object);
            // Releasing in the same pass keeps destruction inside the measured time and stops
            // objects piling up across the loop.
            static_cast<testserver::_Counter*>(object)->Release();
        }
    }
}
BENCHMARK(CreateRelease100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return testsupport::runBenchmarks(&argc, argv);
}
