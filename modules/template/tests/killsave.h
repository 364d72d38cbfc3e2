#pragma once
// A save killed at random points: a child process saves over and over until
// it is killed (SIGKILL, a random time into its saves); after each kill the
// module's Reader must take the file that stands there, the old one or a new
// one. A last save in this process then leaves nothing in the folder but the
// file: no temporary of any name. SORVIK_KILL_COUNT sets the number of kills
// (a long run: 200).
#include <system/paths.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace tmpl::test {

inline int killCount(int ciCount)
{
    const int n = qEnvironmentVariableIntValue("SORVIK_KILL_COUNT");
    return n > 0 ? n : ciCount;
}

// save(n) writes the n-th version of the file (n ≥ 0); readable() opens the
// file with the module's Reader. The file must stand and be readable before,
// alone in its folder.
inline void killDuringSaves(const QString& target, const std::function<void(int)>& save,
                            const std::function<bool()>& readable, int kills)
{
    ASSERT_TRUE(readable()) << "the file to keep must open before the saves";
    // How long one save takes here: the kills fall within a few of them.
    QElapsedTimer clock;
    clock.start();
    save(0);
    const qint64 saveUs = std::max<qint64>(clock.nsecsElapsed() / 1000, 200);
    std::mt19937 random(20261218);
    std::uniform_int_distribution<qint64> when(0, 3 * saveUs);
    int torn = 0;
    for (int k = 0; k < kills; ++k) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            for (int n = 1;; ++n)
                save(n);
        }
        ::usleep(useconds_t(when(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (!readable())
            ++torn;
    }
    EXPECT_EQ(torn, 0) << "of " << kills << " kills, the file did not open after " << torn;
    // The next save sweeps what the killed ones left.
    save(0);
    EXPECT_TRUE(readable());
    const QFileInfo file(sys::hostPath(target));
    const QStringList left =
        QDir(file.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(left.join(u' ').toStdString(), file.fileName().toStdString()) << "the folder holds";
}

} // namespace tmpl::test
