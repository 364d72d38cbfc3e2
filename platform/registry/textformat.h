#pragma once
// A readable text form of registry keys, for people who inspect or set up an
// instrument's settings (the reg tool):
//
//   [HKEY_LOCAL_MACHINE\Software\Sorvik2006]
//   "Metric" = REG_SZ "mm"
//   "Steps" = REG_DWORD 2
//   "Scale" = REG_BINARY 00 80 ff
//   "List" = REG_MULTI_SZ "one" "two"
//   @ = REG_SZ "the default value"
//   "Odd" = REG_SZ hex: 41 42          (bytes that have no text form)
//   "Gone" = -                          (import: delete the value)
//   [-HKEY_CURRENT_USER\Software\Old]   (import: delete the key and its subtree)
//
// Texts are in the system code page with \\, \", \n, \r, \t and \xHH escapes;
// a value whose bytes the text form would not give back is written as hex.
// Lines starting with '#' or ';' are comments. Roots may be abbreviated
// HKLM, HKCU, HKCR.
#include <registry/registry.h>

#include <QStringList>
#include <optional>

namespace reg {

// "HKLM\Software\X" → root and sub-key path; false for an unknown root.
bool parseKeyPath(QStringView path, HKEY* root, QString* subKey);

QString typeName(DWORD type);
std::optional<DWORD> parseType(QStringView name);

// One value line: `"name" = TYPE data` ("@" for the default value).
QString formatValue(const QString& name, DWORD type, const QByteArray& data);

// The bytes of a value of `type` from its items: one text for REG_SZ and
// REG_EXPAND_SZ, one or more texts for REG_MULTI_SZ, one number (decimal or
// 0x…) for REG_DWORD, hex bytes otherwise or when `hex` is set. Texts are
// converted to the system code page.
std::optional<QByteArray> encodeValue(DWORD type, const QStringList& items, bool hex = false);

// The key with its values and whole subtree.
LONG exportText(HKEY root, const QString& subKey, QString* text);

// Applies a text in one transaction: everything or nothing. A line that does
// not parse answers ERROR_INVALID_PARAMETER with its number in *errorLine;
// a failing write answers its result and *errorLine names its line too.
LONG importText(const QString& text, int* errorLine = nullptr);

} // namespace reg
