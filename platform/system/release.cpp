#include "system/release.h"

#include <QFile>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sys {
namespace {

// One worker for the process, started with the first descriptor. It and its
// thread are never destroyed: the exit handler drains it instead (a child
// forked after it started has no such thread and does not wait for it).
class Releaser {
public:
    static Releaser& instance()
    {
        static Releaser* const r = [] {
            auto* made = new Releaser;
            std::atexit([] { instance().drain(); });
            return made;
        }();
        return *r;
    }

    void add(int fd)
    {
        // A forked child closes its own at once, without the lock, which
        // the worker may have held at the fork.
        if (::getpid() != owner_) {
            ::close(fd);
            return;
        }
        std::unique_lock lock(mutex_);
        if (!thread_)
            thread_ = new std::thread([this] { run(); });
        queue_.push_back(fd);
        ++pending_;
        wake_.notify_all();
    }

    void wait()
    {
        if (::getpid() != owner_)
            return;
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return pending_ == 0; });
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
            if (queue_.empty())
                return;
            const int fd = queue_.front();
            queue_.pop_front();
            lock.unlock();
            ::close(fd);
            lock.lock();
            --pending_;
            done_.notify_all();
        }
    }

    void drain()
    {
        if (::getpid() != owner_)
            return;
        std::unique_lock lock(mutex_);
        if (!thread_)
            return;
        stopping_ = true;
        wake_.notify_all();
        lock.unlock();
        thread_->join();
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<int> queue_;
    int pending_ = 0;
    bool stopping_ = false;
    std::thread* thread_ = nullptr;
    const pid_t owner_ = ::getpid();
};

} // namespace

int holdFile(const QString& hostPath)
{
    if (hostPath.isEmpty())
        return -1;
    const int fd = ::open(QFile::encodeName(hostPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void releaseLater(int fd)
{
    if (fd >= 0)
        Releaser::instance().add(fd);
}

bool removeLater(const QString& hostPath)
{
    const int fd = holdFile(hostPath);
    const bool removed = !hostPath.isEmpty() && ::unlink(QFile::encodeName(hostPath).constData()) == 0;
    releaseLater(fd);
    return removed;
}

void waitForReleases() { Releaser::instance().wait(); }

} // namespace sys
