// Fuzz target of the DGS data readers: the same bytes as a probe file and as
// a diagram; whatever they hold, a reader refuses them or gives values from
// which the scaled curve stays finite.
#include "dgs.h"

#include <system/paths.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

QString g_probe, g_table;

void put(const QString& host, const uint8_t* data, size_t size)
{
    QFile f(host);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QByteArray root = QDir::tempPath().toLocal8Bit() + "/dgs_fuzz_XXXXXX";
    if (!mkdtemp(root.data()))
        std::abort();
    qputenv("SORVIK_ROOT", root);
    const QString folder = QStringLiteral("C:\\fuzz\\");
    QDir().mkpath(sys::hostPath(folder));
    dravik36::setDGSFolder(folder);
    g_probe = sys::hostPath(folder + QStringLiteral("P.dgs"));
    g_table = sys::hostPath(folder + QStringLiteral("dgstable.dat"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace dravik36;
    put(g_probe, data, size);
    put(g_table, data, size);
    const auto probe = ReadDGSProbeFile(QStringLiteral("P"));
    const auto table = ReadDGSTableFile();
    if (!probe || !table)
        return 0;
    for (int16_t k = 0; k < kDGSReflectors; ++k) {
        const auto s = ScaleDGSTable(*table, k, *probe);
        if (!s)
            continue;
        for (int j = 0; j <= s->lastIndex; ++j)
            if (!std::isfinite(s->times[size_t(j)]))
                std::abort();
        std::array<pirel35::DACPoint, pirel35::kMaxDacPoints> points{};
        const float m = DGSMaximum(*s, s->reflector, 20, *probe);
        DGSCurvePoints(*s, s->reflector, 20, m > 0 ? m : 1, 10, *probe, points);
    }
    return 0;
}
