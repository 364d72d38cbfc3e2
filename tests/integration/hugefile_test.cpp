// A data file of every module's layout made 2^31 - 1 bytes long (sparse),
// its head and the length word of its largest part claiming all of it, as a
// hostile or damaged file may: the module's Reader, created as the host
// creates it, refuses it at once and without reading it (within 50 ms and
// 100 MB, measured in a process of its own).
#include "tests/integration/hostfixture.h"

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

// What the module's Inspector saves the scan of: image and defect blocks
// (a TOFD scan's one block), the file a map control writes (then one
// length-prefixed block after the values), or a map control that appends
// its data itself after them.
enum class Tail { Blocks, MapFileBlock, Appended };

struct Layout {
    const char* library;
    Tail tail;
    const char* control = nullptr; // its ProgID, for the map controls
    bool opens = true;             // false: the marked block is no scan the module's window takes
};

const QByteArray kMark("A-BLOCK-MARKED-FOR-THE-HUGE-FILE");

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

    // The file the module's Inspector saves of a short scan.
    QByteArray saved(const Layout& m, const QString& file)
    {
        auto inspector = com::createInstance<com::IUnknown>(QString::fromLatin1(m.library) + QStringLiteral(".Inspector"));
        EXPECT_TRUE(inspector);
        if (!inspector)
            return {};
        QObject* object = com::qobjectOf(inspector.get());
        com::invoke(object, u"Start", com::CallKind::Method);
        vb::Array<float> pr(0, 50);
        switch (m.tail) {
        case Tail::Blocks: {
            vb::Array<uint8_t> image(0, int32_t(kMark.size()) - 1);
            for (int i = 0; i < kMark.size(); ++i)
                image(i) = uint8_t(kMark[i]);
            const vb::Variant args[] = {file, image, int32_t(kMark.size()), vb::Array<uint8_t>(), int32_t(0), pr};
            com::invoke(object, u"SaveDataFile", com::CallKind::Method, args);
            break;
        }
        case Tail::MapFileBlock:
        case Tail::Appended: {
            // The map control on a window, as the on-line window holds it.
            forms::Form window;
            window.Show();
            auto control = forms::placeControl<com::IUnknown>(window, QString::fromLatin1(m.control),
                                                              QStringLiteral("Map1"));
            EXPECT_TRUE(control) << m.control;
            if (!control)
                return {};
            if (m.tail == Tail::MapFileBlock) {
                vb::Variant path[] = {file};
                EXPECT_TRUE(vb::CBool(com::invokeByRef(com::qobjectOf(control.get()), u"AppendDataToFile",
                                                       com::CallKind::Method, path)));
                const vb::Variant args[] = {file, pr};
                com::invoke(object, u"SaveDataFile", com::CallKind::Method, args);
            } else {
                const vb::Variant args[] = {file, vb::Variant(control.get()), pr};
                com::invoke(object, u"SaveDataFile", com::CallKind::Method, args);
            }
            window.Unload();
            break;
        }
        }
        forms::UnloadForms();
        return testsupport::readHostFile(sys::hostPath(file));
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
    const QByteArray good = saved(m, file);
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
    EXPECT_LT(r.ms, 50);
    EXPECT_LT(r.peakGrowthKb, 100 * 1024);
}

// The child's part: the Reader created (its library loaded) before the clock
// and the peak resident size are read, then the file opened; in the data
// root of the test that made the file.
TEST(HugeFileOpen, DISABLED_InThisProcess)
{
    qputenv("SORVIK_ROOT", qgetenv("SORVIK_HUGE_ROOT"));
    const QString progId = qEnvironmentVariable("SORVIK_HUGE_READER");
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    auto reader = com::createInstance<com::IUnknown>(progId);
    ASSERT_TRUE(reader) << progId.toStdString();
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    QElapsedTimer clock;
    clock.start();
    vb::Variant name[] = {qEnvironmentVariable("SORVIK_HUGE_FILE")};
    const bool took =
        bool(vb::CBool(com::invokeByRef(com::qobjectOf(reader.get()), u"LoadFromFile", com::CallKind::Method, name)));
    const int64_t ms = clock.elapsed();
    ::getrusage(RUSAGE_SELF, &after);
    forms::UnloadForms();
    std::printf("huge-file: %d %lld %lld\n", int(took), static_cast<long long>(ms),
                static_cast<long long>(after.ru_maxrss - before.ru_maxrss));
}

INSTANTIATE_TEST_SUITE_P(
    EveryLayout, HugeFile,
    ::testing::Values(Layout{"Quolan06", Tail::Blocks}, Layout{"Marnix06", Tail::Blocks},
                      Layout{"Halvern06", Tail::Blocks}, Layout{"Brisel06", Tail::Blocks},
                      Layout{"Trask06", Tail::Blocks}, Layout{"Golith06", Tail::Blocks},
                      Layout{"Calden06", Tail::Blocks}, Layout{"Pesko06", Tail::Blocks, nullptr, false},
                      Layout{"Nerrin06", Tail::MapFileBlock, "TOLVAR.TolvarCtrl.1"},
                      Layout{"Wexley06", Tail::Appended, "KILVANE.KilvaneCtrl.1"},
                      Layout{"Vendal06", Tail::Appended, "TARRANT.TarrantCtrl.1"},
                      Layout{"Ostrum06", Tail::Appended, "TARRANT.TarrantCtrl.1"}),
    [](const auto& info) { return std::string(info.param.library); });

} // namespace
