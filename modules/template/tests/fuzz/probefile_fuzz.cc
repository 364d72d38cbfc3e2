// Fuzz target of the probe page's files (prb\<name>.pr1): whatever the bytes
// of a file, the reader takes its three values or refuses it, and what the
// page takes of them lies within its bounds.
#include "probefile.h"

#include <testsupport/hostfiles.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("probe.pr1"));
    if (!testsupport::writeHostFile(file, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        std::abort();
    const auto records = tmpl::ReadProbeRecords(file);
    if (!records)
        return 0;
    if (!std::isfinite(records->delay) || !std::isfinite(records->xValue) || !std::isfinite(records->angle))
        std::abort();
    const tmpl::ProbeLimits limits;
    const tmpl::ProbeValues v = tmpl::ProbeValuesWithin(*records, limits);
    if (!(v.delay >= limits.delayMin && v.delay <= limits.delayMax) ||
        !(v.xValue >= limits.xValueMin && v.xValue <= limits.xValueMax) || v.angle < limits.angleMin ||
        v.angle > limits.angleMax)
        std::abort();
    return 0;
}
