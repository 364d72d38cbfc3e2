#include "system/sharedmemory.h"

#include "system/dataroot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace sys {

namespace {

// The key of a block: from a file of the data root named after the block, so
// that each user and data root has blocks of its own.
key_t keyOf(const QString& name)
{
    const QString folder = dataRoot() + QStringLiteral("/.shm");
    QDir().mkpath(folder);
    const QString hashed = QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const QString path = folder + u'/' + hashed;
    QFile f(path);
    if (!f.exists() && !f.open(QIODevice::WriteOnly))
        return key_t(-1);
    f.close();
    return ftok(QFile::encodeName(path).constData(), 'S');
}

} // namespace

std::unique_ptr<SharedMemory> SharedMemory::createOrOpen(const QString& name, std::size_t size)
{
    const key_t key = keyOf(name);
    if (key == key_t(-1))
        return nullptr;
    bool existed = false;
    int id = shmget(key, size, IPC_CREAT | IPC_EXCL | 0600);
    if (id < 0 && errno == EEXIST) {
        existed = true;
        id = shmget(key, size, 0600);
    }
    if (id < 0)
        return nullptr;
    void* view = shmat(id, nullptr, 0);
    if (view == reinterpret_cast<void*>(-1))
        return nullptr;
    // A block nobody else has open is a leftover of a process that ended
    // without letting go: it starts afresh.
    shmid_ds info{};
    if (existed && shmctl(id, IPC_STAT, &info) == 0 && info.shm_nattch == 1) {
        std::memset(view, 0, size);
        existed = false;
    }
    return std::unique_ptr<SharedMemory>(new SharedMemory(id, view, size, existed));
}

SharedMemory::~SharedMemory()
{
    shmdt(view_);
    // The last process to let go removes the block.
    shmid_ds info{};
    if (shmctl(id_, IPC_STAT, &info) == 0 && info.shm_nattch == 0)
        shmctl(id_, IPC_RMID, nullptr);
}

} // namespace sys
