/*
 * Moves texts and whole keys in and out of the registry, and picks the language library and help
 * file from what is stored there. ReadRegString supplies the language code to LoadLanguageLibrary,
 * which keeps its handle in the shared context(). LoadHelpFile and the notices work from another
 * handle there, NoticeLangHandle, so it has to be set before LoadHelpFile can choose a file. Texts
 * go through LoadLangString, which falls back to the built-in table, so a missing library does not
 * stop a notice. The speaker tones and the settle time are busy waits that hold up the caller.
 */
#include "prmodule.h"

#include "context.h"

#include <forms/msgbox.h>
#include <ports/bus.h>
#include <registry/key.h>
#include <system/clock.h>
#include <system/codepage.h>
#include <system/folders.h>
#include <system/paths.h>
#include <vb/error.h>
#include <vb/filesystem.h>

#include <array>

namespace dravik36 {

using namespace reg;

QString ReadRegString(HKEY key, const QString& valueName)
{
    BYTE probe[1];
    DWORD size = sizeof probe;
    // Only a value longer than its terminating NUL answers "more data".
    if (RegQueryValueEx(key, valueName, nullptr, probe, &size) != ERROR_MORE_DATA)
        return {};
    // The probe left the full byte count in size: a stored "01" with its NUL gives 3, so three
    // bytes are read and two are kept.
    QByteArray data(qsizetype(size), '\0');
    if (RegQueryValueEx(key, valueName, nullptr, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS
        || size == 0)
        return {};
    // The last byte is taken to be the NUL that WriteRegString stores. The test for size 0 above
    // keeps this length from going negative.
    data.truncate(qsizetype(size) - 1);
    return sys::fromSystem(data);
}

void WriteRegString(HKEY key, const QString& valueName, const QString& text)
{
    QByteArray data = sys::toSystem(text);
    // The NUL is counted in the stored size because ReadRegString cuts one byte off. An empty text
    // is thus stored as one byte and reads back as "".
    data.append('\0');
    RegSetValueEx(key, valueName, REG_SZ, reinterpret_cast<const BYTE*>(data.constData()), DWORD(data.size()));
}

// Merges into target and deletes nothing there, which is why LoadHiveToKey removes the old tree
// first.
void CopyRegistryKey(HKEY source, HKEY target)
{
    constexpr DWORD kNameRoom = 255;
    for (DWORD i = 0;; ++i) {
        QString name;
        DWORD cch = kNameRoom;
        if (RegEnumKeyEx(source, i, &name, &cch) != ERROR_SUCCESS)
            break;
        // Both start as null so that the closes below have a defined value even when the open
        // fails and the create is skipped.
        HKEY from = HKEY_NULL;
        HKEY to = HKEY_NULL;
        if (RegOpenKeyEx(source, name, 0, KEY_ENUMERATE_SUB_KEYS | KEY_READ, &from) == ERROR_SUCCESS
            && RegCreateKeyEx(target, name, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &to) == ERROR_SUCCESS)
            CopyRegistryKey(from, to);
        RegCloseKey(from);
        RegCloseKey(to);
    }
    // Values longer than the buffer end the copy of the values.
    std::array<BYTE, 2048> data{};
    for (DWORD i = 0;; ++i) {
        QString name;
        // Name length and data size are in-out arguments: the call overwrites them with the
        // lengths found, so they are set afresh for each value.
        DWORD cch = kNameRoom;
        DWORD type = 0;
        DWORD size = DWORD(data.size());
        if (RegEnumValue(source, i, &name, &cch, &type, data.data(), &size) != ERROR_SUCCESS)
            break;
        RegSetValueEx(target, name, type, data.data(), size);
    }
}

void LoadHiveToKey(const QString& hiveFile, const QString& keyPath)
{
    // The file is mounted under this temporary key because its content can be reached only through
    // registry calls.
    const QString temporary = QStringLiteral("NEW_HIVE");
    RegLoadKey(HKEY_LOCAL_MACHINE, temporary, sys::hostPath(hiveFile));
    HKEY hive = HKEY_NULL;
    RegOpenKeyEx(HKEY_LOCAL_MACHINE, temporary, 0, KEY_ENUMERATE_SUB_KEYS | KEY_READ, &hive);
    HKEY existing = HKEY_NULL;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &existing) == ERROR_SUCCESS) {
        RegCloseKey(existing);
        RegDeleteTree(HKEY_LOCAL_MACHINE, keyPath);
    }
    HKEY target = HKEY_NULL;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, keyPath, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &target);
    if (hive != HKEY_NULL && target != HKEY_NULL)
        CopyRegistryKey(hive, target);
    // An open handle into the mounted hive would make RegUnLoadKey fail, so the keys are closed
    // first.
    RegCloseKey(hive);
    RegCloseKey(target);
    RegUnLoadKey(HKEY_LOCAL_MACHINE, temporary);
}

namespace {

// An error raised by Dir counts as no file, so the callers go on to their fallback.
bool fileExists(const QString& path)
{
    try {
        return !vb::Dir(path).isEmpty();
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace

void LoadLanguageLibrary()
{
    LibraryContext& c = context();
    // The handle is zeroed with the release, so an early return below leaves no library and
    // LoadLangString uses the built-in texts.
    if (c.LanguageLibrary != 0) {
        lang::FreeLibrary(c.LanguageLibrary);
        c.LanguageLibrary = 0;
    }
    const QString folder = GetSystemFolder() + QStringLiteral("Varnel\\");

    QString code = QStringLiteral("00");
    HKEY key = HKEY_NULL;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsRoot, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        const QString stored = ReadRegString(key, QStringLiteral("Language"));
        RegCloseKey(key);
        if (!stored.isEmpty())
            code = lang::safeLanguageCode(stored);
    }

    QString first;
    try {
        first = vb::Dir(folder + QStringLiteral("VR??55??.lng"));
    } catch (const vb::Error&) {
        return;
    }
    if (first.isEmpty())
        return;
    // The series digits come from the first file found: VR125501.lng gives "12", so with code "03"
    // the name tried is VR125503.lng.
    const QString series = first.mid(2, 2);
    const QString stem = folder + QStringLiteral("VR") + series + QStringLiteral("55");
    const QString name = stem + code + QStringLiteral(".lng");
    if (fileExists(name))
        c.LanguageLibrary = lang::LoadLibrary(name);
    // Reached with no library both when the file is missing and when loading it failed. Code "00"
    // is not tried a second time.
    if (c.LanguageLibrary == 0 && code != QStringLiteral("00"))
        c.LanguageLibrary = lang::LoadLibrary(stem + QStringLiteral("00.lng"));
}

QString LoadLangString(lang::Handle library, int id)
{
    if (library != 0) {
        QString text = lang::LoadString(library, id);
        if (!text.isEmpty()) {
            const qsizetype nul = text.indexOf(QChar(0));
            return nul >= 0 ? text.left(nul) : text;
        }
    }
    return builtInText(id);
}

QString GetSystemFolder()
{
    QString folder = sys::systemFolder();
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    return folder;
}

// Looks first beside this library, then in the system folder. Number "01" tries Weskel0101.hlp and
// then Release.ger; a number outside the table tries Release.eng.
void LoadHelpFile()
{
    LibraryContext& c = context();
    // HelpFile keeps its earlier name here, so callers have to look at HelpUnavailable first.
    if (c.NoticeLangHandle == 0) {
        c.HelpUnavailable = true;
        return;
    }
    // The number comes from a library file and becomes part of a path.
    const QString number = lang::safeLanguageCode(LoadLangString(c.NoticeLangHandle, 99));
    QString name = sys::libraryFolder(reinterpret_cast<const void*>(&LoadHelpFile)) + QStringLiteral("\\Weskel01")
                   + number + QStringLiteral(".hlp");
    if (!fileExists(name)) {
        static const std::array<std::pair<const char*, const char*>, 7> suffixes{{
            {"00", "eng"}, {"01", "ger"}, {"02", "rus"}, {"03", "ita"}, {"04", "fra"}, {"05", "spa"}, {"06", "por"},
        }};
        QString suffix = QStringLiteral("eng");
        for (const auto& [n, s] : suffixes)
            if (number == QLatin1String(n))
                suffix = QLatin1String(s);
        name = GetSystemFolder() + QStringLiteral("Release.") + suffix;
        if (!fileExists(name)) {
            c.HelpFile.clear();
            c.HelpUnavailable = true;
            return;
        }
    }
    c.HelpFile = name;
    c.HelpUnavailable = false;
}

namespace {

// Both notices share the second line (text 112) and the title (text 113); they differ in the first
// line.
void showDgsNotice(int first)
{
    const lang::Handle h = context().NoticeLangHandle;
    forms::MsgBox(LoadLangString(h, first) + QStringLiteral("\r") + LoadLangString(h, 112), forms::vbOKOnly,
                  LoadLangString(h, 113));
}

} // namespace

void ShowModeChangeWarning()
{
    showDgsNotice(111);
}

void ShowParamChangeWarning()
{
    showDgsNotice(114);
}

void Beep()
{
    // Counter 2 is already in square-wave mode; only the divisor is loaded.
    auto tone = [](uint8_t high) {
        // The divisor goes in low byte first: 0x10A9 is 4265, about 280 Hz from the timer's 1.193
        // MHz, and 0x20A9 is 8361, about 143 Hz.
        ports::Outp(0x42, 0xA9);
        ports::Outp(0x42, high);
        // Bits 0 and 1 of this port gate the counter and connect it to the speaker, so 3 starts
        // the tone and 0 ends it.
        ports::Outp(0x61, 3);
        sys::BusyWait(250);
        ports::Outp(0x61, 0);
    };
    tone(0x10);
    tone(0x20);
}

void Wait20ms()
{
    sys::BusyWait(20);
}

} // namespace dravik36
