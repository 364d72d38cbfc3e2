/*
 * Converts ids between Guid and Qt text, narrowing input to ASCII for the shared parser.
 */
#include "com/guid.h"

namespace com {

std::optional<Guid> Guid::fromString(QStringView text)
{
    if (text.size() != 36 && text.size() != 38)
        return std::nullopt;
    // Large enough for both lengths let through above; parse gets the length, so no terminator.
    char buffer[38];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() > 0x7f)
            return std::nullopt;
        buffer[i] = char(c.unicode());
    }
    return parse(std::string_view(buffer, size_t(text.size())));
}

QString Guid::toString() const
{
    // 38 characters and the terminating zero.
    char out[39];
    std::snprintf(out, sizeof out, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2, data3,
                  data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return QString::fromLatin1(out, 38);
}

} // namespace com
