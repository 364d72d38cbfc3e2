#pragma once
// Firing as the port log shows it: every write of the digitizer's
// pulse-repetition timer (base 576: +6 low byte, +7 high byte) switches
// firing on with a reload value or off with 0.
#include <ports/bus.h>

#include <QStringList>
#include <vector>

namespace testsupport {

// "on" or "off" for each switch, in order.
inline QStringList firingSwitches(const std::vector<ports::Access>& log)
{
    QStringList out;
    int low = 0;
    for (const ports::Access& a : log) {
        if (a.direction != ports::Direction::Out)
            continue;
        if (a.port == 576 + 6)
            low = a.value;
        else if (a.port == 576 + 7)
            out << ((low | (a.value << 8)) != 0 ? QStringLiteral("on") : QStringLiteral("off"));
    }
    return out;
}

} // namespace testsupport
