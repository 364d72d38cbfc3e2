/*
 * Loads the module's language library and reads its texts, and fills shared module data from fixed
 * tables and the registry. LoadLanguage frees the old library, picks a file by the stored language
 * code and reports the outcome to the module; LangString then reads through the handle left in
 * ModuleContext. Settings under kSettingsRoot pass through the registry helpers, where the string
 * versions add only the system code page conversion to the byte versions.
 */
#include "module1.h"
#include "module.h"
#include "moduleclass.h"

#include <system/codepage.h>
#include <system/folders.h>
#include <vb/filesystem.h>

namespace tmpl {

using namespace reg;

void FreeLanguage(ModuleContext& context)
{
    // Zeroing the handle makes a second call do nothing, and lets loadLanguage test for 0 to see
    // whether a load succeeded.
    if (context.LangLibrary != 0)
        lang::FreeLibrary(context.LangLibrary);
    context.LangLibrary = 0;
}

namespace {

LanguageLoad loadLanguage(Module& module)
{
    ModuleContext& c = module.context();
    FreeLanguage(c);
    const QString folder = GetSystemFolder() + QStringLiteral("Varnel2006\\");
    const QString number = module.identity().languageNumber;

    // The code stays "00" when the key cannot be opened or the value is empty.
    QString code = QStringLiteral("00");
    HKEY key = HKEY_NULL;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsRoot, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        const QString stored = RegReadString(key, QStringLiteral("Language"));
        RegCloseKey(key);
        if (!stored.isEmpty())
            code = lang::safeLanguageCode(stored);
    }

    QString first;
    try {
        // Dir returns a bare file name, so the folder is put back in front when the stem is built.
        first = vb::Dir(folder + QStringLiteral("VR??") + number + QStringLiteral("??.lng"));
    } catch (const vb::Error&) {
        return LanguageLoad::NoFamily;
    }
    if (first.isEmpty())
        return LanguageLoad::NoFamily;
    // For a first match VR12<number>03.lng, mid(2, 2) gives "12", and the stem becomes
    // VR12<number> in that folder.
    const QString stem = folder + QStringLiteral("VR") + first.mid(2, 2) + number;
    const QString name = stem + code + QStringLiteral(".lng");
    // An error from Dir leaves this false, so it counts as a missing file and the fallback below
    // still runs.
    bool exists = false;
    try {
        exists = !vb::Dir(name).isEmpty();
    } catch (const vb::Error&) {
    }
    if (exists)
        c.LangLibrary = lang::LoadLibrary(name);
    // With code "03" and no such file, the "00" file of the same stem is tried; when the code is
    // already "00" that file has had its turn.
    if (c.LangLibrary == 0 && code != u"00")
        c.LangLibrary = lang::LoadLibrary(stem + QStringLiteral("00.lng"));
    return c.LangLibrary != 0 ? LanguageLoad::Loaded : LanguageLoad::NotLoaded;
}

} // namespace

void LoadLanguage(Module& module)
{
    // The load is complete before the hook runs, so languageLoaded finds LangLibrary already set,
    // or 0 after a failure.
    module.languageLoaded(loadLanguage(module));
}

QString LangString(const ModuleContext& context, int id)
{
    const QString text = lang::LoadString(context.LangLibrary, id);
    const qsizetype nul = text.indexOf(QChar(0));
    return nul >= 0 ? text.left(nul) : text;
}

QString GetSystemFolder()
{
    QString folder = sys::systemFolder();
    // Callers append names directly, so exactly one separator has to be there.
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    return folder;
}

void InitLabelTables(ModuleContext& c)
{
    // Clearing first leaves an empty label at each index the tables below do not name.
    c.DampingLabels.fill(QString());
    c.TuningLabels.fill(QString());
    c.PulseWidthLabels.fill(QString());
    static const std::pair<int, const char*> damping[] = {
        {0, "1000 W"}, {2, "45 W"},  {4, "90 W"},   {7, "13 W"},   {8, "180 W"},  {12, "65 W"},  {16, "320 W"},
        {20, "76 W"},  {21, "17 W"}, {22, "30 W"},  {24, "130 W"}, {26, "35 W"},  {28, "56 W"},  {32, "500 W"},
        {40, "150 W"}, {48, "240 W"}, {49, "20 W"}, {50, "40 W"},  {51, "15 W"},  {56, "115 W"}, {62, "25 W"},
    };
    for (const auto& [code, label] : damping)
        c.DampingLabels[size_t(code)] = QString::fromLatin1(label);

    c.TuningLabels[0] = QStringLiteral("OFF");
    static const int henry[] = {78, 73, 68, 63, 56, 51, 46, 41, 39, 34, 29, 24, 17, 12, 7, 2};
    // Indices 16 to 31 run from "78 µH" down to "2 µH"; 1 to 15 stay empty.
    for (int i = 0; i < 16; ++i)
        c.TuningLabels[size_t(16 + i)] = QString::number(henry[i]) + QStringLiteral(" µH");

    // Each step takes off 5: index 0 gives "600 nS", index 107 gives "65 nS".
    for (int i = 0; i <= 107; ++i)
        c.PulseWidthLabels[size_t(i)] = QString::number(600 - 5 * i) + QStringLiteral(" nS");
    c.PulseWidthLabels[108] = QStringLiteral("Spike (250 µJ)");
    c.PulseWidthLabels[112] = QStringLiteral("Spike (160 µJ)");
    c.PulseWidthLabels[114] = QStringLiteral("Spike (90 µJ)");
    c.PulseWidthLabels[117] = QStringLiteral("Spike (40 µJ)");
}

void LoadAScanColor(ModuleContext& c)
{
    c.AScanScheme = 0;
    HKEY key = HKEY_NULL;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsRoot, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    int16_t scheme = 0;
    // Text that does not convert raises vb::Error; catching it here keeps scheme 0 and still
    // reaches RegCloseKey.
    try {
        scheme = vb::CInt(vb::Variant(RegReadString(key, QStringLiteral("AScanColor"))));
    } catch (const vb::Error&) {
        scheme = 0;
    }
    c.AScanScheme = scheme >= 0 && scheme <= 3 ? scheme : int16_t(0);
    RegCloseKey(key);
}

void ReadUnitSystem(QString& unit, float& factor)
{
    unit = QStringLiteral("mm");
    factor = 1.0f;
    HKEY common = HKEY_NULL;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsRoot, 0, KEY_ALL_ACCESS, &common) != ERROR_SUCCESS)
        return;
    if (RegReadString(common, QStringLiteral("Metric")).toLower() == u"in") {
        unit = QStringLiteral("in");
        factor = 25.4f;
    }
    // Writing back normalises the value: "IN" becomes "in", and missing or unknown text becomes
    // "mm".
    RegWriteString(common, QStringLiteral("Metric"), unit);
    RegCloseKey(common);
}

QByteArray RegReadBytes(HKEY key, const QString& valueName)
{
    // The first query passes no buffer and only learns the size; the second fills a buffer of that
    // size and reports how many bytes it wrote.
    DWORD size = 0;
    if (RegQueryValueEx(key, valueName, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    QByteArray data(qsizetype(size), '\0');
    if (RegQueryValueEx(key, valueName, nullptr, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        return {};
    data.truncate(qsizetype(size));
    // Only a closing NUL goes: a value stored without one keeps its last byte.
    if (data.endsWith('\0'))
        data.chop(1);
    return data;
}

QString RegReadString(HKEY key, const QString& valueName)
{
    return sys::fromSystem(RegReadBytes(key, valueName));
}

void RegWriteBytes(HKEY key, const QString& valueName, const QByteArray& bytes)
{
    QByteArray data = bytes;
    // The NUL counts in the stored size, so empty text is written as one byte, which RegReadBytes
    // turns back into an empty array.
    data.append('\0');
    RegSetValueEx(key, valueName, REG_SZ, reinterpret_cast<const BYTE*>(data.constData()), DWORD(data.size()));
}

void RegWriteString(HKEY key, const QString& valueName, const QString& text)
{
    RegWriteBytes(key, valueName, sys::toSystem(text));
}

bool IsValidNameChar(QChar c)
{
    // Explicit ranges keep out accented letters and the digits of other scripts.
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'-';
}

} // namespace tmpl
