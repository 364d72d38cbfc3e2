// Fuzz target of reading an archive's entries as the record stores and the
// image files do (with and without the traditional password, with a limit):
// whatever the bytes, a read stays within its limit or refuses.
#include "zip/archive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto archive = zip::Archive::fromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!archive)
        return 0;
    const int entries = int(archive->entryNames().size());
    for (int i = 0; i < entries && i < 4; ++i)
        for (const QString& password : {QString(), QStringLiteral("secret")}) {
            const auto bytes = archive->getLimited(i, 1 << 16, password);
            if (bytes && bytes->size() > (1 << 16))
                std::abort();
        }
    return 0;
}
