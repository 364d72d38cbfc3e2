#pragma once
// The library's shared routines: registry texts and key copies, language
// texts by number, help file choice, the DGS notices and the two-tone beep.
#include <lang/library.h>
#include <registry/registry.h>

#include <QString>

namespace dravik36 {

// The root of the system's settings below HKEY_LOCAL_MACHINE.
inline constexpr auto kSettingsRoot = u"Software\\Sorvik2006";

// A string value of an open key; "" when it is missing or holds no more than its NUL.
QString ReadRegString(reg::HKEY key, const QString& valueName);
// A REG_SZ value: the text in the system code page and a NUL.
void WriteRegString(reg::HKEY key, const QString& valueName, const QString& text);
// Copies every sub-key and value of source into target, recursively.
void CopyRegistryKey(reg::HKEY source, reg::HKEY target);
// Replaces HKEY_LOCAL_MACHINE\keyPath by the content of a saved key file
// (a Windows path). Failures are not reported.
void LoadHiveToKey(const QString& hiveFile, const QString& keyPath);

// (Re)loads the language library chosen by the registry value Language.
void LoadLanguageLibrary();
// The text of that number from the library, else from the built-in English table.
QString LoadLangString(lang::Handle library, int id);
// The built-in English text of that number ("" for a number it lacks).
QString builtInText(int id);
// The system folder with a trailing backslash.
QString GetSystemFolder();
// Chooses HelpFile and HelpUnavailable for the language of NoticeLangHandle.
void LoadHelpFile();

void ShowModeChangeWarning();
void ShowParamChangeWarning();

// Two 250 ms tones on the PC speaker.
void Beep();
// The settle time of the board's set and reset pulses.
void Wait20ms();

// Reads Metric into UnitText and UnitFactor (run when an instrument is created).
void ReadUnitSystem();

} // namespace dravik36
