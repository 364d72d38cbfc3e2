// Fuzz target of the Reader's LoadFromFile over an inspection data file of
// the template's module (every layout it reads): whatever the bytes, it
// answers True or False, and a refused file leaves the Reader as it was.
#include "module.h"
#include "reader.h"

#include <system/paths.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir* g_root = nullptr;
const QString kFile = QStringLiteral("C:\\fuzz.t06");
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A data root of its own; no window opens over a file read.
    g_root = new QTemporaryDir;
    qputenv("SORVIK_ROOT", QFile::encodeName(g_root->path()));
    QDir().mkpath(g_root->path() + QStringLiteral("/drive_c"));
    tmpl::thisModule().showPostProcessing = nullptr;
    tmpl::thisModule().closePostProcessing = nullptr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile f(sys::hostPath(kFile));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
    auto reader = com::make<tmpl::Reader>();
    QString name = kFile;
    const bool opened = bool(reader->LoadFromFile(name));
    if (!opened && (reader->JobNo() != nullptr || !reader->imageData().isEmpty()))
        std::abort();
    if (opened && reader->FileName() != kFile)
        std::abort();
    return 0;
}
