// Fuzz target of the numbered text tables (".lng" language libraries and
// help files): whatever the bytes, every text read back writes out in its
// line form and reads back the same.
#include "lang/table.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const lang::TextTable table = lang::parseTable(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    QString written;
    for (auto it = table.begin(); it != table.end(); ++it)
        written += QString::number(it.key()) + u'\t' + lang::escapeText(it.value()) + u'\n';
    if (lang::parseTable(written.toUtf8()) != table)
        std::abort();
    return 0;
}
