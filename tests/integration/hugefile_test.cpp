// A data file of every module's layout made 2^31 - 1 bytes long (sparse),
// its head and the length word of its largest part claiming all of it, as a
// hostile or damaged file may: the module's Reader, created as the host
// creates it, refuses it at once and without reading it (within 50 ms and
// 100 MB, measured in a process of its own).
#include "tests/integration/hostfixture.h"
#include "tests/integration/savedscan.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/site.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>
#include <vb/array.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdint>
#include <sys/resource.h>
#include <cstdio>
#include <unistd.h>

namespace {

using savedscan::kMark;
using savedscan::Layout;
using savedscan::Tail;

// The bound of the refusal: 50 ms, four times that in a build with the
// address sanitizer (every allocation and access checked), where reading
// the file would still take seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t kBoundMs = 200;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int64_t kBoundMs = 200;
#else
constexpr int64_t kBoundMs = 50;
#endif
#else
constexpr int64_t kBoundMs = 50;
#endif

class HugeFile : public hosttest::HostFixture, public ::testing::WithParamInterface<Layout> {
protected:
    static void SetUpTestSuite()
    {
        installAsTheRunScriptDoes(u"Quolan06.so",
                                  {"Quolan06", "Marnix06", "Halvern06", "Pesko06", "Brisel06", "Trask06", "Wexley06",
                                   "Vendal06", "Ostrum06", "Golith06", "Nerrin06", "Calden06", "Dravik36", "Pirel35",
                                   "Graven", "Tumbrel", "Yarrow", "Lornet", "Kestle35", "Zunder35", "Brantle06",
                                   "Hollin", "Chimet", "Corvex2006", "Ruddick", "Ommel", "Fenwright", "Drossel",
                                   "Tarrant", "Selvane", "Kilvane", "Tolvar", "Baskel2005", "Orwen", "Quillon",
                                   "Murrow", "Gastrow", "ReportPrinter"});
    }

    // Where the part that is made to claim the rest of the file begins (its
    // first byte after its length word), or -1.
    static qsizetype claimAt(const Layout& m, const QByteArray& b)
    {
        if (m.tail == Tail::Blocks)
            return b.indexOf(kMark);
        if (m.tail == Tail::MapFileBlock) {
            // The block's length word: what follows it runs to the end.
            for (qsizetype at = 20; at + 4 <= b.size(); ++at)
                if (qFromLittleEndian<int32_t>(b.constData() + at) == b.size() - at - 4)
                    return at + 4;
            return -1;
        }
        // The word that holds its own offset, then the control's frame head:
        // four bytes of magic, the version, the payload's length.
        for (qsizetype at = b.size() - 14; at >= 20; --at)
            if (qFromLittleEndian<int32_t>(b.constData() + at) == at)
                return at + 4 + 10;
        return -1;
    }
};

TEST_P(HugeFile, IsRefusedAtOnceWithoutReadingIt)
{
    const Layout m = GetParam();
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\huge-%1.t06").arg(QString::fromLatin1(m.library));
    QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results")));
    const QByteArray good = savedscan::save(m, file);
    ASSERT_GT(good.size(), 20);
    if (m.opens)
        ASSERT_TRUE(readerLoads((QByteArray(m.library) + ".Reader").constData(), file)) << "the saved file opens";
    forms::UnloadForms();

    // The head claims 2^31 - 1 bytes, and so does the part's length word.
    const qsizetype at = claimAt(m, good);
    ASSERT_GT(at, 24) << "no block found in the saved file";
    constexpr int64_t kSize = INT32_MAX;
    QByteArray huge = good.left(at);
    const int32_t old = qFromLittleEndian<int32_t>(huge.constData() + 4);
    qToLittleEndian<int32_t>(int32_t(kSize), huge.data() + 4);
    for (int w : {8, 12, 16})
        qToLittleEndian<int32_t>(qFromLittleEndian<int32_t>(huge.constData() + w) ^ old ^ int32_t(kSize), huge.data() + w);
    qToLittleEndian<int32_t>(int32_t(kSize - at), huge.data() + at - 4);
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(file), huge));
    ASSERT_EQ(::truncate(QFile::encodeName(sys::hostPath(file)).constData(), kSize), 0);

    // Opened in a process of its own, so that what it takes is its alone.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SORVIK_HUGE_READER"), QString::fromLatin1(m.library) + QStringLiteral(".Reader"));
    env.insert(QStringLiteral("SORVIK_HUGE_FILE"), file);
    env.insert(QStringLiteral("SORVIK_HUGE_ROOT"), qEnvironmentVariable("SORVIK_ROOT"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                   QStringLiteral("--gtest_filter=HugeFileOpen.DISABLED_InThisProcess")});
    ASSERT_TRUE(child.waitForFinished(30000));
    QFile::remove(sys::hostPath(file));
    const QByteArray out = child.readAllStandardOutput();
    const qsizetype said = out.indexOf("huge-file:");
    ASSERT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && said >= 0)
        << out.toStdString() << child.readAllStandardError().toStdString();
    const QList<QByteArray> words = out.mid(said).split('\n').front().split(' ');
    ASSERT_EQ(words.size(), 4);
    const struct {
        bool took;
        int64_t ms;
        int64_t peakGrowthKb;
    } r{words[1] == "1", words[2].toLongLong(), words[3].toLongLong()};
    EXPECT_FALSE(r.took);
    EXPECT_LT(r.ms, kBoundMs);
    EXPECT_LT(r.peakGrowthKb, 100 * 1024);
}

// The child's part: the file opened twice, the peak resident size read
// before the first and after the second, the time of the second (the first
// also loads what the module's windows place).
TEST(HugeFileOpen, DISABLED_InThisProcess)
{
    qputenv("SORVIK_ROOT", qgetenv("SORVIK_HUGE_ROOT"));
    const QString progId = qEnvironmentVariable("SORVIK_HUGE_READER");
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    auto reader = com::createInstance<com::IUnknown>(progId);
    ASSERT_TRUE(reader) << progId.toStdString();
    auto open = [&] {
        vb::Variant name[] = {qEnvironmentVariable("SORVIK_HUGE_FILE")};
        return bool(
            vb::CBool(com::invokeByRef(com::qobjectOf(reader.get()), u"LoadFromFile", com::CallKind::Method, name)));
    };
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    bool took = open();
    QElapsedTimer clock;
    clock.start();
    took = open() || took;
    const int64_t ms = clock.elapsed();
    ::getrusage(RUSAGE_SELF, &after);
    forms::UnloadForms();
    std::printf("huge-file: %d %lld %lld\n", int(took), static_cast<long long>(ms),
                static_cast<long long>(after.ru_maxrss - before.ru_maxrss));
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, HugeFile, ::testing::ValuesIn(savedscan::kLayouts),
                         [](const auto& info) { return std::string(info.param.library); });

} // namespace
