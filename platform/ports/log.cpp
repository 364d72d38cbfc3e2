/*
 * Converts a port access to one log line and back. Formatting and parsing share the direction
 * words and the field order, so a change to one must be matched in the other.
 */
#include "ports/log.h"

#include <QStringList>

namespace ports {

QString directionText(Direction d)
{
    switch (d) {
    case Direction::In: return QStringLiteral("in");
    case Direction::InW: return QStringLiteral("inw");
    case Direction::Out: return QStringLiteral("out");
    }
    return {};
}

QString formatAccess(const Access& a)
{
    // A word read is padded to four hex digits and a byte access to two, so a byte value of 5
    // prints as 0x05.
    const int width = a.direction == Direction::InW ? 4 : 2;
    return QString::asprintf("%lld %s 0x%04X 0x%0*X", static_cast<long long>(a.timeUs),
                             qPrintable(directionText(a.direction)), a.port, width, a.value);
}

std::optional<Access> parseAccess(const QString& line)
{
    const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() != 4)
        return std::nullopt;
    bool okTime = false, okPort = false, okValue = false;
    Access a{};
    a.timeUs = f[0].toLongLong(&okTime);
    const QString dir = f[1].toLower();
    if (dir == QLatin1String("in"))
        a.direction = Direction::In;
    else if (dir == QLatin1String("inw"))
        a.direction = Direction::InW;
    else if (dir == QLatin1String("out"))
        a.direction = Direction::Out;
    else
        return std::nullopt;
    // Base 0 lets the prefix decide: 0x10 is 16, while a bare 10 is ten.
    const uint port = f[2].toUInt(&okPort, 0);
    const uint value = f[3].toUInt(&okValue, 0);
    // A value too wide for its direction rejects the line instead of being cut to fit.
    const uint limit = a.direction == Direction::InW ? 0xFFFF : 0xFF;
    if (!okTime || !okPort || !okValue || port > 0xFFFF || value > limit)
        return std::nullopt;
    a.port = static_cast<uint16_t>(port);
    a.value = static_cast<uint16_t>(value);
    return a;
}

} // namespace ports
