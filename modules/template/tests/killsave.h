#pragma once
// A save killed at random points. The saves run in a process of their own:
// this test's executable started again for this test alone, so with every
// thread such a process has (the worker that frees replaced files among
// them), in a data root of the kills' own. It saves two versions of the file
// by turns, over and over, until it is killed (SIGKILL, a random time into
// its saves). After each kill the file must be, byte for byte, one that
// process saved whole: the old one or a new one; and the module's Reader must
// take it. A last run, not killed, then leaves nothing in the folder but the
// file: no temporary of any name. SORVIK_KILL_COUNT sets the number of kills
// (a long run: 200).
#include <system/paths.h>
#include <testsupport/fuzzseeds.h>
#include <testsupport/hostfiles.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace tmpl::test {

inline int killCount(int ciCount)
{
    const int n = qEnvironmentVariableIntValue("SORVIK_KILL_COUNT");
    return n > 0 ? n : ciCount;
}

namespace killed {

// Set in the run of the saves: "saves" (killed), or "last" (one save, then
// the test goes on to its end).
inline constexpr char kRun[] = "SORVIK_KILLED_SAVES";
// The descriptor on which that run says its saves begin.
inline constexpr int kSavingFd = 3;

// Two saves of a data file are the same save when all but the head's first
// word agree: the random number each save draws afresh.
inline bool sameSave(const QByteArray &a, const QByteArray &b) {
  return a.size() == b.size() && a.size() >= 4 && a.mid(4) == b.mid(4);
}

inline QString versionFile(const QString &root, int n) {
  return root + QStringLiteral("/killed-versions/") + QString::number(n);
}

// This test alone in a process of its own, in `root`, its output in `log`;
// `saving` the read end of the descriptor it tells on. -1 when it could not
// start.
inline pid_t start(const QString &root, const char *run, const QString &log,
                   int &saving) {
  saving = -1;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    return -1;
  const ::testing::TestInfo *test =
      ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string program =
      QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
  const std::string filter = std::string("--gtest_filter=") +
                             test->test_suite_name() + "." + test->name();
  std::string brief = "--gtest_brief=1";
  std::vector<char *> argv{const_cast<char *>(program.c_str()),
                           const_cast<char *>(filter.c_str()), brief.data(),
                           nullptr};
  // The environment as it is, but for the test runner's report and the
  // variables of the run.
  std::vector<std::string> env;
  for (char **e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.starts_with("SORVIK_TEST_ROOT=") ||
        v.starts_with(std::string(kRun) + "=") ||
        v.starts_with("GTEST_OUTPUT=") || v.starts_with("XML_OUTPUT_FILE="))
      continue;
    env.push_back(v);
  }
  env.push_back("SORVIK_TEST_ROOT=" + QFile::encodeName(root).toStdString());
  env.push_back(std::string(kRun) + "=" + run);
  std::vector<char *> envp;
  for (std::string &v : env)
    envp.push_back(v.data());
  envp.push_back(nullptr);

  const std::string logPath = QFile::encodeName(log).toStdString();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kSavingFd);
  pid_t pid = -1;
  const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr,
                                   argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (failed != 0) {
    ::close(fds[0]);
    return -1;
  }
  saving = fds[0];
  return pid;
}

// True once the run says its saves begin; false when it ended first (or
// said nothing in two minutes).
inline bool saysSaving(int fd) {
  pollfd p{fd, POLLIN, 0};
  int n = 0;
  do
    n = ::poll(&p, 1, 120000);
  while (n < 0 && errno == EINTR);
  char c = 0;
  return n == 1 && ::read(fd, &c, 1) == 1;
}

inline std::string logOf(const QString &log) {
  return testsupport::readHostFile(log).right(4000).toStdString();
}

} // namespace killed

// True in the run the kills end: the test's steps before the saves must then
// leave the folder as they find it (the file and what a killed save left).
inline bool inKilledRun() { return qEnvironmentVariableIsSet(killed::kRun); }

// save(n) writes version n % 2 of the file (n ≥ 0; the two versions differ);
// readable() opens the file with the module's Reader. The file must stand and
// be readable before, alone in its folder.
inline void killDuringSaves(const QString& target, const std::function<void(int)>& save,
                            const std::function<bool()>& readable, int kills)
{
  using namespace killed;
  const QString host = sys::hostPath(target);
  if (inKilledRun()) {
    if (qgetenv(kRun) == "last")
      return; // the save that brought the test here was its last
    // The two versions as this process writes them, kept for the test.
    const QString root = qEnvironmentVariable("SORVIK_ROOT");
    for (int n : {1, 0}) {
      save(n);
      testsupport::writeHostFile(versionFile(root, n),
                                 testsupport::readHostFile(host));
    }
    if (::write(kSavingFd, "s", 1) != 1)
      std::_Exit(2);
    for (int n = 1;; ++n)
      save(n);
  }

    ASSERT_TRUE(readable()) << "the file to keep must open before the saves";
    // How long one save takes here: the kills fall within a few of them.
    QElapsedTimer clock;
    clock.start();
    save(1);
    const qint64 saveUs = std::max<qint64>(clock.nsecsElapsed() / 1000, 200);
    ASSERT_TRUE(readable());
    const QByteArray one = testsupport::readHostFile(host);
    save(0);
    ASSERT_TRUE(readable());
    const QByteArray zero = testsupport::readHostFile(host);
    ASSERT_FALSE(sameSave(zero, one)) << "the two versions of the file are the same";
    // A file the window's own save wrote, its blocks the control's: a seed
    // for the Reader's fuzz target.
    testsupport::keepFuzzSeed(zero);

    const QString ownRoot = qEnvironmentVariable("SORVIK_ROOT");
    ASSERT_TRUE(host.startsWith(ownRoot + u'/'));
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString there = root.path() + host.mid(ownRoot.size());
    const QString log = root.path() + QStringLiteral("/run.log");
    // What a run left, byte for byte, opened here with the Reader.
    auto opens = [&](const QByteArray &bytes) {
      testsupport::writeHostFile(host, bytes);
      return readable();
    };

    std::mt19937 random(20261218);
    std::uniform_int_distribution<qint64> when(0, 3 * saveUs);
    int torn = 0, unreadable = 0;
    std::string firstTorn;
    for (int k = 0; k < kills; ++k) {
      int saving = -1;
      const pid_t run = start(root.path(), "saves", log, saving);
      ASSERT_NE(run, -1) << "the run of the saves did not start";
      const bool began = saysSaving(saving);
      if (began)
        ::usleep(useconds_t(when(random)));
      ::kill(run, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(run, &status, 0), run);
      ::close(saving);
      ASSERT_TRUE(began) << "the run of the saves ended before them:\n"
                         << logOf(log);
      const QByteArray left = testsupport::readHostFile(there);
      const QByteArray v0 =
          testsupport::readHostFile(versionFile(root.path(), 0));
      const QByteArray v1 =
          testsupport::readHostFile(versionFile(root.path(), 1));
      ASSERT_FALSE(sameSave(v0, v1)) << "the run saved the same file twice";
      if (!sameSave(left, v0) && !sameSave(left, v1)) {
        if (torn++ == 0)
          firstTorn =
              QStringLiteral("kill %1: %2 bytes, the versions %3 and %4")
                  .arg(k)
                  .arg(left == "<missing>" ? -1 : left.size())
                  .arg(v0.size())
                  .arg(v1.size())
                  .toStdString();
      } else if (!opens(left)) {
        ++unreadable;
      }
    }
    EXPECT_EQ(torn, 0) << "of " << kills << " kills, " << torn
                       << " left a file neither version is (the first: "
                       << firstTorn << ")";
    EXPECT_EQ(unreadable, 0)
        << "of " << kills << " kills, the file did not open after "
        << unreadable;

    // The next save sweeps what the killed ones left.
    int saving = -1;
    const pid_t last = start(root.path(), "last", log, saving);
    ASSERT_NE(last, -1);
    int status = 0;
    ASSERT_EQ(::waitpid(last, &status, 0), last);
    ::close(saving);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the last save's run failed:\n"
        << logOf(log);
    EXPECT_TRUE(opens(testsupport::readHostFile(there)));
    const QFileInfo file(there);
    const QStringList left =
        QDir(file.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(left.join(u' ').toStdString(), file.fileName().toStdString()) << "the folder holds";
}

} // namespace tmpl::test
