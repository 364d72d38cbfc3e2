#pragma once
// Firing as the port log shows it: every write of the digitizer's
// pulse-repetition timer (at the default base: the low byte, then the high
// byte) switches firing on with a reload value or off with 0.
#include <ports/bus.h>
#include <ports/digitizer_map.h>

#include <QStringList>
#include <vector>

namespace testsupport {

// "on" or "off" for each switch, in order.
inline QStringList firingSwitches(const std::vector<ports::Access>& log)
{
    using namespace ports::digitizer;
    QStringList out;
    int low = 0;
    for (const ports::Access& a : log) {
        if (a.direction != ports::Direction::Out)
            continue;
        if (a.port == kDefaultBase + kRepetitionLow)
            low = a.value;
        else if (a.port == kDefaultBase + kRepetitionHigh)
            out << ((low | (a.value << 8)) != 0 ? QStringLiteral("on") : QStringLiteral("off"));
    }
    return out;
}

} // namespace testsupport
