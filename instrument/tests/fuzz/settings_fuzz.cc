// Fuzz target of the settings-file reader: whatever the bytes, the check of a
// whole file and the decoding of its pictures stay inside the input and
// either refuse it or give counts within their stores; a saved key the check
// passes on is restored, as opening the file does, or refused whole.
#include "settingsfile.h"

#include <registry/key.h>
#include <registry/store.h>

#include <QDir>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Kept to the end of the process: the registry's own state goes first at exit.
reg::ScopedStore* g_store = nullptr;

void restorePreDGS(const QByteArray& block)
{
    reg::Transaction all; // rolled back: inputs do not pile keys up
    const QString path = QStringLiteral("Software\\Sorvik2006\\Quolan\\Korin3-5\\PreDGS");
    const bool accepted = reg::RegCheckKeyBlock(block) == reg::ERROR_SUCCESS;
    reg::Key key = reg::Key::create(reg::HKEY_LOCAL_MACHINE, path);
    const bool restored = reg::RegRestoreKeyFromBlock(key.handle(), block) == reg::ERROR_SUCCESS;
    if (restored && !accepted)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QByteArray root = QDir::tempPath().toLocal8Bit() + "/settings_fuzz_XXXXXX";
    if (!mkdtemp(root.data()))
        std::abort();
    qputenv("SORVIK_ROOT", root);
    g_store = new reg::ScopedStore(QString::fromLocal8Bit(root) + QStringLiteral("/registry.db"));
    return g_store->isOpen() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (float unit : {1.0f, 25.4f}) {
        const dravik36::SettingsFile f = dravik36::CheckSettingsFile(bytes, unit);
        if (f.fault != dravik36::SettingsFile::Fault::None)
            continue;
        const dravik36::DigitizerBlock& d = f.digitizer;
        if (d.dacPoints.size() > 40 || d.dgsPoints.size() > 40 || d.picture.points.size() > 400
            || d.parameterOffset + 108 > qsizetype(size) || f.preDGS.size() > qsizetype(size))
            std::abort();
        for (const auto* points : {&d.dacPoints, &d.dgsPoints})
            for (const pirel35::DACPoint& p : *points)
                if (!(std::abs(p.DACTime) <= dravik36::kMaxCurveTime))
                    std::abort();
        if (!f.preDGS.isEmpty())
            restorePreDGS(f.preDGS);
    }
    for (bool spectrum : {false, true}) {
        if (const auto p = dravik36::decodePicData(bytes, spectrum); p && p->points.size() > 400)
            std::abort();
    }
    return 0;
}
