/*
 * Keeps a page's step size in the registry, under a key built from the module word and the page
 * name. Loading and saving meet in one four-byte value, and both turn a number outside 0 to 2 into
 * 1. The option versions only translate between that number and the position of the selected
 * button.
 */
#include "stepchoice.h"

#include "moduledecl.h"

#include <forms/controls.h>
#include <registry/registry.h>

#include <QtEndian>

namespace tmpl {

using namespace reg;

namespace {

QString keyOf(const QString& moduleWord, const QString& page)
{
    return QString::fromUtf16(kSettingsRoot) + u'\\' + moduleWord + u'\\' + page;
}

} // namespace

int16_t LoadStepChoice(const QString& moduleWord, const QString& page)
{
    HKEY key = HKEY_NULL;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyOf(moduleWord, page), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return 1;
    // Zero beforehand: a key without a readable Steps selects coarse.
    uint8_t data[4] = {0, 0, 0, 0};
    DWORD size = sizeof data;
    RegQueryValueEx(key, QStringLiteral("Steps"), nullptr, data, &size);
    RegCloseKey(key);
    const int32_t steps = qFromLittleEndian<int32_t>(data);
    return steps >= 0 && steps <= 2 ? int16_t(steps) : int16_t(1);
}

void SaveStepChoice(const QString& moduleWord, const QString& page, int16_t selected)
{
    HKEY key = HKEY_NULL;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, keyOf(moduleWord, page), REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &key)
        != ERROR_SUCCESS)
        return;
    uint8_t data[4];
    // A selection of -1 or 3 is written as 1, so only 0, 1 or 2 is stored from here.
    qToLittleEndian<int32_t>(selected >= 0 && selected <= 2 ? selected : 1, data);
    RegSetValueEx(key, QStringLiteral("Steps"), REG_BINARY, data, sizeof data);
    RegCloseKey(key);
}

void LoadStepOptions(const QString& moduleWord, const QString& page, const StepOptions& options)
{
    // LoadStepChoice answers 0, 1 or 2 on every path, so the index stays inside the array.
    options[size_t(LoadStepChoice(moduleWord, page))]->setValue(true);
}

void SaveStepOptions(const QString& moduleWord, const QString& page, const StepOptions& options)
{
    int16_t selected = -1;
    for (int16_t i = 0; i < 3 && selected < 0; ++i)
        if (options[size_t(i)]->Value())
            selected = i;
    SaveStepChoice(moduleWord, page, selected);
}

} // namespace tmpl
