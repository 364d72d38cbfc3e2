/*
 * Checks the store with real processes: two writers at once, and a writer killed at a random
 * moment. The writer program puts two values per record into one transaction and prints the
 * record's number after the commit. The tests then open the same database file themselves and
 * compare what it holds with what was printed. A record with one of its two values means a
 * transaction was split.
 */
#include "fixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <set>

using namespace reg;

namespace {

class Processes : public ::testing::Test {
protected:
    QString dbFile() const { return dir_.filePath(QStringLiteral("registry.db")); }

    void start(QProcess& p, long first, long count)
    {
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/registry_test_writer"),
                {dbFile(), QString::number(first), QString::number(count)});
        ASSERT_TRUE(p.waitForStarted()) << p.errorString().toStdString();
    }

    // Takes the numbers printed so far; reading empties the process's buffer, so a second call
    // does not return them again.
    static std::set<long> reported(QProcess& p)
    {
        std::set<long> out;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                out.insert(line.toLong());
        return out;
    }

    // Which records are in the store, and whether each one is whole.
    static void records(std::set<long>& whole, std::set<long>& torn)
    {
        Key writers = Key::open(HKEY_LOCAL_MACHINE, u"Writers", KEY_READ);
        for (const QString& group : writers.subKeyNames()) {
            std::map<long, int> parts;
            // Dropping the first letter maps "a17" and "b17" to record 17, which then counts 2 and
            // is whole; a count of 1 is torn.
            for (const QString& name : writers.openSubKey(group).valueNames())
                parts[name.mid(1).toLong()] += 1;
            for (auto [i, n] : parts)
                (n == 2 ? whole : torn).insert(i);
        }
    }

    QTemporaryDir dir_;
};

TEST_F(Processes, TwoProcessesWritingAtOnceLoseNothing)
{
    QProcess a, b;
    start(a, 0, 300);
    // The ranges 0 to 299 and 1000 to 1299 do not overlap, which gives the 600 records and the
    // first and last numbers expected below.
    start(b, 1000, 300);
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();

    ScopedStore store(dbFile());
    std::set<long> whole, torn;
    records(whole, torn);
    EXPECT_TRUE(torn.empty());
    EXPECT_EQ(whole.size(), 600u);
    EXPECT_EQ(*whole.begin(), 0);
    EXPECT_EQ(*whole.rbegin(), 1299);
}

TEST_F(Processes, AWriterKilledMidWriteLeavesEveryCompletedWrite)
{
    std::set<long> committed;
    for (int round = 0; round < 15; ++round) {
        QProcess p;
        // Count 0 writes until killed, and starting at round * 100000 keeps the rounds' numbers
        // apart.
        start(p, round * 100000L, 0);
        // The first output proves one commit before the kill.
        ASSERT_TRUE(p.waitForReadyRead(10000)) << "round " << round;
        QThread::msleep(QRandomGenerator::global()->bounded(5, 40));
        ::kill(pid_t(p.processId()), SIGKILL);
        ASSERT_TRUE(p.waitForFinished(10000));
        const std::set<long> now = reported(p);
        committed.insert(now.begin(), now.end());

        ScopedStore store(dbFile());
        ASSERT_TRUE(store.isOpen()) << "round " << round;
        std::set<long> whole, torn;
        records(whole, torn);
        EXPECT_TRUE(torn.empty()) << "round " << round << ": a transaction was cut in half";
        // The set grows over the rounds, so records from earlier rounds must survive the later
        // kills as well.
        for (long i : committed)
            ASSERT_TRUE(whole.count(i)) << "round " << round << ": record " << i << " was reported but is gone";
    }
    EXPECT_GT(committed.size(), 15u);
}

} // namespace
