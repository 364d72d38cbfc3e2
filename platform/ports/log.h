#pragma once
// Text form of a port access, one per line in a port log file:
//   <time µs> <in|inw|out> 0x<port> 0x<value>
#include <ports/bus.h>

#include <QString>
#include <optional>

namespace ports {

QString directionText(Direction d);
QString formatAccess(const Access& a);
std::optional<Access> parseAccess(const QString& line);

} // namespace ports
