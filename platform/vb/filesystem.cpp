/*
 * Carries out VB's directory and file requests on the host's file system through Qt, turning
 * Windows paths into host paths and failures into VB error numbers. Where wildcards are allowed,
 * the path is cut into folder and last part, and the last part becomes a regular expression tested
 * against the folder's names. Dir with a pattern stores the matches as one listing shared by the
 * whole process; Dir without arguments hands out the rest, so it needs a pattern call first. Kill
 * deletes what the same listing code finds.
 */
#include "vb/filesystem.h"

#include "vb/error.h"
#include "vb/file_internal.h"

#include <system/paths.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <mutex>

namespace vb {
namespace {

bool hasWildcards(const QString& s) { return s.contains(u'*') || s.contains(u'?'); }

struct Split {
    QString folder;  // Windows path of the folder, ending in a separator
    QString pattern; // the last part
};

// "C:\data\*.txt" gives "C:\data\" and "*.txt"; "D:x" gives "D:\" and "x", the drive's root
// standing in for a current folder; a bare name is looked for in "C:\".
Split split(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    Split s;
    if (cut >= 0) {
        s.folder = path.left(cut + 1);
        s.pattern = path.mid(cut + 1);
    } else if (path.size() >= 2 && path[1] == u':') {
        s.folder = path.left(2) + u'\\';
        s.pattern = path.mid(2);
    } else {
        s.folder = QStringLiteral("C:\\");
        s.pattern = path;
    }
    // Wildcards may stand in the last part only; in the folder they raise 52.
    if (hasWildcards(s.folder))
        raiseError(errBadFileNameOrNumber);
    return s;
}

QString hostOf(const QString& path)
{
    if (hasWildcards(path))
        raiseError(errBadFileNameOrNumber);
    const QString host = sys::hostPath(path);
    if (host.isEmpty())
        raiseError(errBadFileNameOrNumber);
    return host;
}

// Translates a pattern piece by piece. A final ".*" becomes an optional tail, so "x.*" matches "x"
// and "x.txt", and "*.*" matches a name without a dot. A final "." is optional too, but "*." alone
// means names that have no dot at all.
QRegularExpression patternExpression(const QString& pattern)
{
    QString p = pattern;
    QString tail;
    if (p == QLatin1StringView("*.")) {
        return QRegularExpression(QStringLiteral("\\A[^.]*\\z"));
    }
    if (p.endsWith(QLatin1StringView(".*"))) {
        p.chop(2);
        tail = QStringLiteral("(\\..*)?");
    } else if (p.endsWith(u'.') && p != QLatin1StringView(".") && p != QLatin1StringView("..")) {
        p.chop(1);
        tail = QStringLiteral("\\.?");
    }
    QString rx;
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        if (c == u'*') {
            rx += QStringLiteral(".*");
            ++i;
        } else if (c == u'?') {
            qsizetype j = i;
            while (j < p.size() && p[j] == u'?')
                ++j;
            const qsizetype run = j - i;
            // Before a dot or at the end a run of "?" may match fewer characters.
            if (j == p.size() || p[j] == u'.')
                rx += QStringLiteral("[^.]{0,%1}").arg(run);
            else
                rx += QStringLiteral(".{%1}").arg(run);
            i = j;
        } else {
            // Escaped, so that "+" or "(" in a file name stands for itself.
            rx += QRegularExpression::escape(QString(c));
            ++i;
        }
    }
    return QRegularExpression(QStringLiteral("\\A") + rx + tail + QStringLiteral("\\z"),
                              QRegularExpression::CaseInsensitiveOption);
}

// Names that differ only in case are ordered by their exact characters, which keeps the listing's
// order the same from call to call.
bool lessWithoutCase(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// The names in folder (a Windows path) that match pattern, sorted.
QStringList list(const QString& folder, const QString& pattern, int attributes)
{
    const QString host = hostOf(folder);
    const QRegularExpression rx = patternExpression(pattern.isEmpty() ? QStringLiteral("*") : pattern);
    QStringList dots, names;
    // A missing folder is an empty listing, not an error: Dir then returns "" and Kill raises 53.
    if (!QFileInfo(host).isDir())
        return names;
    // "." and ".." are offered only below a root; "C:\" is three characters long.
    if ((attributes & vbDirectory) && sys::normalPath(folder).size() > 3)
        for (const QString& dot : {QStringLiteral("."), QStringLiteral("..")})
            if (rx.match(dot).hasMatch())
                dots << dot;
    const QFileInfoList entries =
        QDir(host).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        const QString n = e.fileName();
        if (e.isDir() && !(attributes & vbDirectory))
            continue;
        if (n.startsWith(u'.') && !(attributes & vbHidden))
            continue;
        if (rx.match(n).hasMatch())
            names << n;
    }
    std::sort(names.begin(), names.end(), lessWithoutCase);
    // Added after the sort, so that the dot entries lead whatever the other names are.
    names = dots + names;
    return names;
}

// Guards the three variables below, which hold the one listing that both forms of Dir share.
std::mutex g_dirMutex;
QStringList g_dirNames;
qsizetype g_dirNext = 0;
bool g_dirActive = false;

} // namespace

// An empty pattern matches only an empty name here; list turns it into "*" first.
bool MatchesFilePattern(const QString& name, const QString& pattern)
{
    return patternExpression(pattern).match(name).hasMatch();
}

QString Dir(const QString& pathPattern, int attributes)
{
    const Split s = split(pathPattern);
    QStringList names = list(s.folder, s.pattern, attributes);
    // Locked only after the folder has been read: an error raised by split or list leaves the
    // previous listing as it was.
    std::lock_guard lock(g_dirMutex);
    g_dirNames = std::move(names);
    g_dirActive = true;
    g_dirNext = 0;
    if (g_dirNames.isEmpty()) {
        g_dirActive = false;
        return {};
    }
    return g_dirNames[g_dirNext++];
}

QString Dir()
{
    std::lock_guard lock(g_dirMutex);
    if (!g_dirActive)
        raiseError(errInvalidProcedureCall);
    // The end is reported once as ""; after that the listing is inactive and a further call raises
    // 5.
    if (g_dirNext >= g_dirNames.size()) {
        g_dirActive = false;
        return {};
    }
    return g_dirNames[g_dirNext++];
}

void Kill(const QString& pathPattern)
{
    const Split s = split(pathPattern);
    // vbNormal leaves folders and dot files out, so a wildcard does not delete them.
    const QStringList names = list(s.folder, s.pattern, vbNormal);
    if (names.isEmpty())
        raiseError(errFileNotFound);
    const QString folder = hostOf(s.folder);
    for (const QString& n : names) {
        const QString host = folder + u'/' + n;
        // Stops at the first file that is open or cannot be removed; the files deleted before it
        // stay deleted.
        if (detail::isOpen(host) || !QFile::remove(host))
            raiseError(errPathFileAccess);
    }
}

void MkDir(const QString& path)
{
    const QString host = hostOf(path);
    const QFileInfo fi(host);
    if (fi.exists())
        raiseError(errPathFileAccess);
    // Makes one level only: the parent folder has to exist.
    if (!QFileInfo(fi.path()).isDir())
        raiseError(errPathNotFound);
    if (!QDir().mkdir(host))
        raiseError(errPathFileAccess);
}

void RmDir(const QString& path)
{
    const QString host = hostOf(path);
    if (!QFileInfo(host).isDir())
        raiseError(errPathNotFound);
    if (!QDir().rmdir(host))
        raiseError(errPathFileAccess);
}

int64_t FileLen(const QString& path)
{
    const QFileInfo fi(hostOf(path));
    if (!fi.isFile())
        raiseError(errFileNotFound);
    return fi.size();
}

Date FileDateTime(const QString& path)
{
    const QFileInfo fi(hostOf(path));
    if (!fi.exists())
        raiseError(errFileNotFound);
    return Date::fromDateTime(fi.lastModified());
}

void Name(const QString& oldPath, const QString& newPath)
{
    const QString from = hostOf(oldPath);
    const QFileInfo fromInfo(from);
    if (!fromInfo.exists())
        raiseError(errFileNotFound);
    if (detail::isOpen(from))
        raiseError(errPathFileAccess);
    // The new name as given, in its existing folder.
    const Split s = split(newPath);
    if (s.pattern.isEmpty())
        raiseError(errBadFileNameOrNumber);
    const QString toFolder = hostOf(s.folder);
    if (!QFileInfo(toFolder).isDir())
        raiseError(errPathNotFound);
    const QString to = toFolder + u'/' + s.pattern;
    // When only the letter case changes, the new path can lead to the very file being renamed;
    // equal canonical paths let that pass, and another existing file raises 58. hostOf also
    // refuses wildcards in the new name, which split accepts in a last part.
    const QFileInfo existing(hostOf(newPath));
    if (existing.exists() && existing.canonicalFilePath() != fromInfo.canonicalFilePath())
        raiseError(errFileAlreadyExists);
    if (!QDir().rename(from, to))
        raiseError(errPathFileAccess);
}

} // namespace vb
