/*
 * Translates between Windows paths and host paths. normalPath reduces a path to a drive, C or Z,
 * and clean components; hostPath starts from that form and walks the components down the host's
 * folders, matching case as it goes; windowsPath goes the other way by comparing prefixes.
 * Whatever touches drive C: passes through driveCFolder, which may create the folder as a side
 * effect.
 */
#include "system/paths.h"

#include "system/dataroot.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace sys {
namespace {

bool isSeparator(QChar c) { return c == u'\\' || c == u'/'; }

// Splits a normal path into its drive letter and components.
QStringList componentsOf(const QString& normal) { return normal.mid(3).split(u'\\', Qt::SkipEmptyParts); }

// The entry of folder that equals name without regard to case; the exact
// spelling wins when the host holds several.
QString matchEntry(const QString& folder, const QString& name)
{
    // The direct test also saves listing the folder when the case is already right.
    if (QFileInfo::exists(folder + u'/' + name))
        return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

} // namespace

QString driveCFolder()
{
    // A drive's root always exists, even in a data root not yet laid out.
    const QString folder = dataRoot() + QStringLiteral("/drive_c");
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    return folder;
}

QString normalPath(const QString& path)
{
    QString p = path.trimmed();
    if (p.isEmpty())
        return {};
    QChar drive = u'C';
    // Tested before the network form, so "//x" counts as a host path on Z: and only a path that
    // begins with a backslash can be refused as a network path.
    if (p.startsWith(u'/')) {
        drive = u'Z';
    } else if (p.size() >= 2 && p[1] == u':' && p[0].isLetter() && p[0].unicode() < 128) {
        drive = p[0].toUpper();
        p = p.mid(2);
    } else if (p.size() >= 2 && isSeparator(p[0]) && isSeparator(p[1])) {
        return {}; // network paths are not mapped
    }
    if (drive != u'C' && drive != u'Z')
        return {};
    QStringList parts;
    p.replace(u'/', u'\\');
    for (const QString& c : p.split(u'\\', Qt::SkipEmptyParts)) {
        if (c == QLatin1StringView("."))
            continue;
        if (c == QLatin1StringView("..")) {
            // At the root there is nothing to remove, so ".." cannot climb out of the drive:
            // "c:/a/../../b" ends as "C:\b".
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << c;
    }
    return QString(drive) + QStringLiteral(":\\") + parts.join(u'\\');
}

QString hostPath(const QString& path)
{
    const QString normal = normalPath(path);
    if (normal.isEmpty())
        return {};
    // For Z: the empty text stands for the host root, so that adding "/" and a part gives "/etc"
    // and not "//etc".
    QString current = normal[0] == u'C' ? driveCFolder() : QString();
    bool resolving = true;
    for (const QString& part : componentsOf(normal)) {
        if (resolving) {
            const QString match = matchEntry(current.isEmpty() ? QStringLiteral("/") : current, part);
            if (!match.isEmpty()) {
                current += u'/' + match;
                continue;
            }
            resolving = false; // nothing below a missing component exists
        }
        current += u'/' + part;
    }
    return current.isEmpty() ? QStringLiteral("/") : current;
}

QString windowsPath(const QString& hostPath)
{
    const QString clean = QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());
    const QString c = QDir::cleanPath(driveCFolder());
    QString rest;
    QString drive;
    // The slash added to the prefix keeps a sibling such as "drive_c2" from passing for a folder
    // inside drive C:.
    if (clean == c || clean.startsWith(c + u'/')) {
        drive = QStringLiteral("C:");
        rest = clean.mid(c.size());
    } else {
        drive = QStringLiteral("Z:");
        rest = clean;
    }
    rest.replace(u'/', u'\\');
    // Only the root of drive C: leaves nothing here; the host root already became a single
    // backslash.
    if (rest.isEmpty())
        rest = QStringLiteral("\\");
    return drive + rest;
}

} // namespace sys
