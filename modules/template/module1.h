#pragma once
// The module's shared routines: its language library and texts by number,
// registry strings, the label tables of the printed instrument settings and
// the A-scan colour scheme.
#include "module.h"

#include <registry/registry.h>

#include <QByteArray>
#include <QString>

namespace tmpl {

// (Re)loads the module's language library: the first VR??<number>??.lng of
// the system folder's Varnel2006 folder gives the family, the registry value
// Language the code, "00" the fallback.
void LoadLanguage(Module& module);
// Frees the language library (LangLibrary = none).
void FreeLanguage(ModuleContext& context);
// The text of that number, cut at 254 characters; "" without a library.
QString LangString(const ModuleContext& context, int id);
// The system folder with a trailing backslash.
QString GetSystemFolder();

void InitLabelTables(ModuleContext& context);
// AScanScheme from AScanColor: 0 unless it converts into 0..3.
void LoadAScanColor(ModuleContext& context);

// A value's data without its last byte (its NUL); "" for a missing value or
// one of at most one byte, whatever its type.
QByteArray RegReadBytes(reg::HKEY key, const QString& valueName);
QString RegReadString(reg::HKEY key, const QString& valueName);
// A REG_SZ value: the bytes and a NUL.
void RegWriteBytes(reg::HKEY key, const QString& valueName, const QByteArray& bytes);
void RegWriteString(reg::HKEY key, const QString& valueName, const QString& text);

// A character allowed in the names the operator gives (probes, colour
// scales): 0-9, a-z, A-Z and "-".
bool IsValidNameChar(QChar c);

} // namespace tmpl
