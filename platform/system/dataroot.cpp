/*
 * Builds the path anew from the environment on each call; an empty variable counts as unset, and
 * the folder is not created here.
 */
#include "system/dataroot.h"

#include <QDir>
#include <QStandardPaths>

namespace sys {

QString dataRoot()
{
    const QString env = qEnvironmentVariable("SORVIK_ROOT");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/sorvik2006"));
}

} // namespace sys
