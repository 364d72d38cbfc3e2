#pragma once
// The module's shared routines: its language library and texts by number,
// registry strings, the label tables of the printed instrument settings and
// the A-scan colour scheme.
#include "moduledecl.h"

#include <registry/registry.h>

#include <QByteArray>
#include <QString>

namespace tmpl {

// (Re)loads the module's language library: the first VR??<number>??.lng of
// the system folder's Varnel2006 folder gives the family, the registry value
// Language the code, "00" the fallback. Ends with Module::languageLoaded.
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

// The system's unit from Metric of the common key ("in" or "mm", with its
// factor 25.4 or 1), written back there; without the key "mm" and 1.
void ReadUnitSystem(QString& unit, float& factor);

// A value's data without its closing NUL (a value stored without one keeps
// all its bytes); "" for a missing or empty value, whatever its type.
QByteArray RegReadBytes(reg::HKEY key, const QString& valueName);
QString RegReadString(reg::HKEY key, const QString& valueName);
// A REG_SZ value: the bytes and a NUL.
void RegWriteBytes(reg::HKEY key, const QString& valueName, const QByteArray& bytes);
void RegWriteString(reg::HKEY key, const QString& valueName, const QString& text);

// A character allowed in the names the operator gives (probes, colour
// scales): 0-9, a-z, A-Z and "-".
bool IsValidNameChar(QChar c);

} // namespace tmpl
