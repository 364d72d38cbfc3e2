/*
 * Stands in for the C library's write and pwrite: each asks allowed() how many bytes may pass and
 * hands that many to the real call. WritesUnder and FullDisk hold nothing themselves but set the
 * globals here under g_mutex. So one of each can work at the same time, while a second of the same
 * kind takes over the first one's folder.
 */
#include "diskwrites.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace testsupport {
namespace {

std::mutex g_mutex;
std::atomic<bool> g_watching{false}; // either below in use
QByteArray g_countedUnder; // empty: none counted
int g_count = 0;
QByteArray g_fullUnder; // empty: no disk full
int64_t g_room = 0;

// The links in /proc/self/fd show resolved paths, hence the canonical one; the closing slash keeps
// /tmp/a from matching /tmp/ab/x.
QByteArray folderOf(const QString& hostFolder)
{
    const QString canonical = QFileInfo(hostFolder).canonicalFilePath();
    return QFile::encodeName(canonical.isEmpty() ? hostFolder : canonical) + '/';
}

QByteArray pathOf(int fd)
{
    char link[PATH_MAX + 1];
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), link, PATH_MAX);
    return n > 0 ? QByteArray(link, qsizetype(n)) : QByteArray();
}

// How much of a write of n bytes to fd the system takes: n, what still fits
// below a full folder, or -1 (errno ENOSPC) when nothing does.
ssize_t allowed(int fd, size_t n)
{
    // Read without the lock, so that a write costs little while neither object lives.
    if (!g_watching)
        return ssize_t(n);
    std::lock_guard lock(g_mutex);
    const QByteArray path = pathOf(fd);
    // Counted before the room is checked, so a refused write counts too.
    if (!g_countedUnder.isEmpty() && path.startsWith(g_countedUnder))
        ++g_count;
    if (g_fullUnder.isEmpty() || !path.startsWith(g_fullUnder) || n == 0)
        return ssize_t(n);
    if (g_room <= 0) {
        errno = ENOSPC;
        return -1;
    }
    // With 10 bytes of room a write of 16 passes 10, and the next one fails.
    const int64_t taken = std::min<int64_t>(g_room, int64_t(n));
    g_room -= taken;
    return ssize_t(taken);
}

} // namespace

WritesUnder::WritesUnder(const QString& hostFolder)
{
    std::lock_guard lock(g_mutex);
    g_countedUnder = folderOf(hostFolder);
    g_count = 0;
    g_watching = true;
}

WritesUnder::~WritesUnder()
{
    std::lock_guard lock(g_mutex);
    g_countedUnder.clear();
    // A FullDisk still alive keeps the watch on.
    g_watching = !g_fullUnder.isEmpty();
}

int WritesUnder::count() const
{
    std::lock_guard lock(g_mutex);
    return g_count;
}

FullDisk::FullDisk(const QString& hostFolder, int64_t room)
{
    std::lock_guard lock(g_mutex);
    g_fullUnder = folderOf(hostFolder);
    g_room = room;
    g_watching = true;
}

FullDisk::~FullDisk()
{
    std::lock_guard lock(g_mutex);
    g_fullUnder.clear();
    g_watching = !g_countedUnder.isEmpty();
}

} // namespace testsupport

extern "C" ssize_t write(int fd, const void* data, size_t n)
{
    // RTLD_NEXT finds the definition after this one, so the call does not come back here.
    static const auto real = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    const ssize_t take = testsupport::allowed(fd, n);
    return take < 0 ? -1 : real(fd, data, size_t(take));
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t n, off_t at)
{
    static const auto real = reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(dlsym(RTLD_NEXT, "pwrite"));
    const ssize_t take = testsupport::allowed(fd, n);
    return take < 0 ? -1 : real(fd, data, size_t(take), at);
}
