#include "system/folders.h"

#include "system/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <dlfcn.h>
#include <unistd.h>

namespace sys {

QString systemFolder() { return QStringLiteral("C:\\Windows\\System32"); }

QString windowsFolder() { return QStringLiteral("C:\\Windows"); }

QString programFolder() { return QStringLiteral("C:\\Program Files\\Sorvik 2006"); }

QString moduleFolder(const QString& library) { return programFolder() + u'\\' + library; }

QString tempFolder() { return QStringLiteral("C:\\Windows\\Temp\\"); }

QString tempFileName(const QString& folder, const QString& prefix)
{
    const QString normal = normalPath(folder);
    if (normal.isEmpty())
        return {};
    const QString host = hostPath(normal);
    if (!QDir().mkpath(host))
        return {};
    // Start from a number unique to this process and moment, as the original
    // starts from the tick count, then take the first free name.
    static std::atomic<unsigned> counter{0};
    unsigned start = static_cast<unsigned>(::getpid()) * 7919u + static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch())
        + counter.fetch_add(1);
    const QString base = prefix.left(3);
    for (unsigned i = 0; i < 0x10000u; ++i) {
        const unsigned n = ((start + i) & 0xFFFFu) == 0 ? 1 : ((start + i) & 0xFFFFu);
        const QString name = base + QString::number(n, 16).toUpper().rightJustified(4, u'0') + QStringLiteral(".tmp");
        QFile f(host + u'/' + name);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return (normal.endsWith(u'\\') ? normal : normal + u'\\') + name;
        if (!f.exists())
            return {}; // not writable
    }
    return {};
}

QString libraryFolder(const void* addressInLibrary)
{
    Dl_info info{};
    if (addressInLibrary && dladdr(addressInLibrary, &info) && info.dli_fname && *info.dli_fname) {
        QString file = QFile::decodeName(info.dli_fname);
        // The main executable may report only its name.
        if (!file.contains(u'/'))
            file = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        // The folder's own links are resolved, the file's are not.
        return windowsPath(QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath());
    }
    return windowsPath(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

} // namespace sys
