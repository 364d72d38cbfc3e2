// Fuzz target of the settings-file reader: whatever the bytes, the check of a
// whole file and the decoding of its pictures stay inside the input and
// either refuse it or give counts within their stores.
#include "settingsfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
    }
    for (bool spectrum : {false, true}) {
        if (const auto p = dravik36::decodePicData(bytes, spectrum); p && p->points.size() > 400)
            std::abort();
    }
    return 0;
}
