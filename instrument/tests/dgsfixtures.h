#pragma once
// DGS data files written for the tests: a probe file of 16-byte records and
// a diagram of 10-byte records, each record one tagged number.
#include "dgs.h"

#include <system/folders.h>
#include <system/paths.h>
#include <testsupport/fuzzseeds.h>
#include <vb/files.h>
#include <vb/filesystem.h>
#include <vb/variant.h>

#include <QDir>
#include <vector>

namespace dravik36::test {

inline void writeRecords(const QString& path, int recordLength, const std::vector<vb::Variant>& values)
{
    const int16_t f = vb::FreeFile();
    vb::Open(path, vb::OpenMode::Random, f, recordLength);
    for (size_t i = 0; i < values.size(); ++i)
        vb::Put(f, int32_t(i + 1), values[i]);
    vb::Close(f);
    const QString host = sys::hostPath(path);
    const QByteArray bytes = testsupport::readHostFile(host);
    testsupport::keepFuzzSeed(QFileInfo(host).fileName() + u'-' + QString::number(qHash(bytes), 16), bytes);
}

// A DGS folder of its own under the temporary folder, used while the object lives.
class ScopedDGSFolder {
public:
    explicit ScopedDGSFolder(const QString& name = QStringLiteral("dgs"))
        : folder_(sys::tempFolder() + name + QStringLiteral("\\"))
    {
        QDir(sys::hostPath(folder_)).removeRecursively();
        QDir().mkpath(sys::hostPath(folder_));
        setDGSFolder(folder_);
    }
    ~ScopedDGSFolder()
    {
        setDGSFolder({});
        QDir(sys::hostPath(folder_)).removeRecursively();
    }
    const QString& folder() const { return folder_; }

    void probe(const QString& fileName, const DGSProbeData& p)
    {
        writeRecords(folder_ + fileName, 16,
                     {vb::Variant(p.dgsProbeFreq), vb::Variant(p.dgsCrstEffDia), vb::Variant(p.dgsDelayMM),
                      vb::Variant(p.dgsAddGain), vb::Variant(int16_t(p.rangeCode)), vb::Variant(p.dgsDelayUSVel),
                      vb::Variant(double(p.dgsMetUSVel)), vb::Variant(p.dgsAngle)});
    }
    void table(const DGSTable& t)
    {
        std::vector<vb::Variant> v(352, vb::Variant(float(0)));
        for (int i = 0; i < kDGSDistances; ++i) {
            v[size_t(i + 1)] = vb::Variant(t.A[size_t(i)]);
            v[size_t(i + 23)] = vb::Variant(t.BackWall[size_t(i)]);
        }
        for (int k = 0; k < kDGSReflectors; ++k) {
            v[size_t(22 * k + 44)] = vb::Variant(t.G[size_t(k)]);
            for (int i = 0; i < kDGSDistances; ++i)
                v[size_t(22 * k + 45 + i)] = vb::Variant(t.Reflector[size_t(k)][size_t(i)]);
        }
        writeRecords(folder_ + QStringLiteral("dgstable.dat"), 10, v);
    }

private:
    QString folder_;
};

// A probe whose near field is 10 mm and whose material and delay line
// share 5000 m/s, without a delay line: distance i is 5·i mm, 2·i µs.
inline DGSProbeData simpleProbe()
{
    DGSProbeData p;
    p.dgsProbeFreq = 2;
    p.dgsCrstEffDia = 10;
    p.dgsDelayMM = 0;
    p.dgsAddGain = 4;
    p.rangeCode = 2;
    p.dgsDelayUSVel = 5000;
    p.dgsMetUSVel = 5000;
    p.dgsAngle = 45;
    return p;
}

// Distances 0.5·i near fields; the back wall falls 1 dB a point, reflector
// k lies 6 + k dB below it; G(k) = 0.1 + 0.05·k.
inline DGSTable simpleTable()
{
    DGSTable t;
    for (int i = 0; i < kDGSDistances; ++i) {
        t.A[size_t(i)] = 0.5f * float(i);
        t.BackWall[size_t(i)] = float(i);
    }
    for (int k = 0; k < kDGSReflectors; ++k) {
        t.G[size_t(k)] = 0.1f + 0.05f * float(k);
        for (int i = 0; i < kDGSDistances; ++i)
            t.Reflector[size_t(k)][size_t(i)] = float(6 + k + i);
    }
    return t;
}

} // namespace dravik36::test
