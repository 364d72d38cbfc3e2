#include "context.h"
#include "prmodule.h"

namespace dravik36 {

using namespace reg;

void ReadUnitSystem()
{
    LibraryContext& c = context();
    HKEY key = HKEY_NULL;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kSettingsRoot, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &key)
        != ERROR_SUCCESS) {
        c.UnitText = QStringLiteral("mm");
        c.UnitFactor = 1.0f;
        return;
    }
    const QString metric = ReadRegString(key, QStringLiteral("Metric"));
    if (metric == QLatin1String("mm")) {
        c.UnitText = QStringLiteral("mm");
        c.UnitFactor = 1.0f;
    } else if (metric.isEmpty()) {
        c.UnitText = QStringLiteral("mm");
        c.UnitFactor = 1.0f;
    } else {
        c.UnitText = QStringLiteral("in");
        c.UnitFactor = 25.4f;
    }
    // Stored as the unit it selects, so that a stray spelling ("MM", "inch")
    // does not keep every later save from matching the unit in force.
    WriteRegString(key, QStringLiteral("Metric"), c.UnitText);
    RegCloseKey(key);
}

} // namespace dravik36
