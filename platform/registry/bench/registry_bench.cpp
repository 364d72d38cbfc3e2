// Registry figures: a settings save (1 000 values in one transaction),
// reading existing values, enumerating the values of a key (1 000, 10 000
// and 100 000: the time per value stays the same), and opening the store.
#include <registry/key.h>
#include <registry/store.h>
#include <testsupport/benchrun.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace reg;

namespace {

// Each pass is one commit of 1000 writes. The round number shifts the text, so a value never gets
// what the pass before stored: Value5 is "5" in round 0 and "6" in round 1.
void WriteThousandValuesInOneTransaction(benchmark::State& state)
{
    QTemporaryDir dir;
    // Comes before the key, because HKEY_LOCAL_MACHINE resolves to the innermost scoped store.
    // Destruction runs the other way: key, store, then the directory that holds the file.
    ScopedStore store(dir.filePath(QStringLiteral("registry.db")));
    Key key = Key::create(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Quolan\\Korin3-5\\Digital");
    int round = 0;
    for (auto _ : state) {
        Transaction t;
        for (int i = 0; i < 1000; ++i)
            key.writeString(QStringLiteral("Value%1").arg(i), QString::number(round + i));
        t.commit();
        ++round;
    }
}
BENCHMARK(WriteThousandValuesInOneTransaction)->Unit(benchmark::kMillisecond);

// Values are stored as Param0 to Param99 and asked for as param0 to param99, so each lookup
// differs from the stored spelling in case.
void QueryTenThousandExistingValues(benchmark::State& state)
{
    QTemporaryDir dir;
    ScopedStore store(dir.filePath(QStringLiteral("registry.db")));
    Key key = Key::create(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Quolan");
    {
        Transaction t;
        for (int i = 0; i < 100; ++i)
            key.writeString(QStringLiteral("Param%1").arg(i), QStringLiteral("12.5"));
        t.commit();
    }
    // Built ahead so that formatting the names stays out of the timed loop.
    QStringList names;
    for (int i = 0; i < 100; ++i)
        names.append(QStringLiteral("param%1").arg(i));
    for (auto _ : state) {
        for (int n = 0; n < 10000; ++n) {
            BYTE buf[16];
            // Set anew for each call, since the call overwrites it with the size of the value.
            DWORD size = sizeof buf;
            benchmark::DoNotOptimize(RegQueryValueEx(key.handle(), names[n % 100], nullptr, buf, &size));
        }
    }
}
BENCHMARK(QueryTenThousandExistingValues)->Unit(benchmark::kMillisecond);

void EnumerateValues(benchmark::State& state)
{
    QTemporaryDir dir;
    ScopedStore store(dir.filePath(QStringLiteral("registry.db")));
    Key key = Key::create(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Many");
    const auto count = DWORD(state.range(0));
    {
        Transaction t;
        for (DWORD i = 0; i < count; ++i)
            key.writeDword(QStringLiteral("Value%1").arg(i), i);
        t.commit();
    }
    for (auto _ : state) {
        QString name;
        DWORD i = 0;
        // A failure ends the loop just as the end of the list does, so the index is compared with
        // the count afterwards.
        while (RegEnumValue(key.handle(), i, &name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            ++i;
        if (i != count)
            state.SkipWithError("enumeration stopped early");
    }
    // Reports a rate per value, which makes the runs of 1000 and 100000 comparable.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(EnumerateValues)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void OpenStore(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("registry.db"));
    {
        // Closed before timing starts, so that each pass opens a file that already exists and
        // holds a value.
        ScopedStore first(file);
        writeString(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006", u"Metric", QStringLiteral("mm"));
    }
    for (auto _ : state) {
        ScopedStore store(file);
        benchmark::DoNotOptimize(store.isOpen());
    }
}
BENCHMARK(OpenStore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return testsupport::runBenchmarks(&argc, argv);
}
