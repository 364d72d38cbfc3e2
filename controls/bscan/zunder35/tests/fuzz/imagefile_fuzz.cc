// Fuzz target of the image-file reader behind LoadFromFile: whatever the
// bytes, the reader stays inside them and either refuses the file or gives
// columns and a bitmap that fit the layout it derived.
#include "imagefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (bool mode08 : {false, true}) {
        const auto r = zunder35::readImageFile(bytes, mode08, 259);
        if (!r)
            continue;
        const zunder35::Layout& l = r->layout;
        if (r->columns.columns() != l.G || r->columns.points() != r->header.P || r->bitmap.size() > qsizetype(l.H) * l.R
            || l.G <= 0 || l.H < 50 || l.H > 199)
            std::abort();
    }
    return 0;
}
