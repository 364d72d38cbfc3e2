/*
 * Gives both CurrentVersion keys a RegisteredOwner where reading one fails and leaves a readable
 * one alone. The name is chosen once, then each key is created or opened, checked and closed in
 * turn. The first failure ends the run with its message, and what was written before it stays.
 */
#include "registry/owner.h"

#include "registry/registry.h"
#include "system/codepage.h"
#include "system/settings.h"

#include <QSettings>
#include <pwd.h>
#include <unistd.h>

namespace reg {

namespace {

QString ownerToWrite()
{
    const QSettings settings(sys::settingsFile(), QSettings::IniFormat);
    // A setting of blanks only counts as not configured. "Operator" is reached only when there is
    // no login name and USER is unset.
    const QString configured = settings.value(QStringLiteral("System/RegisteredOwner")).toString().trimmed();
    if (!configured.isEmpty())
        return configured;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER", QStringLiteral("Operator"));
}

} // namespace

QString ensureRegisteredOwner()
{
    const QString owner = ownerToWrite();
    for (const QString& path : {QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion"),
                               QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion")}) {
        HKEY key{};
        if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return QStringLiteral("cannot create HKLM\\%1").arg(path);
        // Asks for the size alone, so an existing value of any type or length is kept.
        DWORD size = 0;
        if (RegQueryValueEx(key, u"RegisteredOwner", nullptr, nullptr, &size) != ERROR_SUCCESS) {
            QByteArray text = sys::toSystem(owner);
            // The terminator belongs to the stored text and counts in its size.
            text.append('\0');
            const LONG rc = RegSetValueEx(key, u"RegisteredOwner", REG_SZ,
                                          reinterpret_cast<const BYTE*>(text.constData()), DWORD(text.size()));
            if (rc != ERROR_SUCCESS) {
                RegCloseKey(key);
                return QStringLiteral("cannot write RegisteredOwner under HKLM\\%1").arg(path);
            }
        }
        RegCloseKey(key);
    }
    return {};
}

} // namespace reg
