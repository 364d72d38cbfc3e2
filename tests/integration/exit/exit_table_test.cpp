// The exit table: every module, each of its windows open (its first page,
// the on-line window after a short scan, the post-processing window of a
// saved scan), ended each way a run can end (the script host ending without
// closing, the window manager closing the host's windows, the X connection
// cut, a TERM). Each case is a process of its own (exit_case): it must end
// by itself, within its bound, with an exit code rather than a signal and
// with no sanitizer report. Under the desktop suite every ending runs; on
// the offscreen platform the script host's and the TERM.
#include "tests/integration/hostfixture.h"
#include "tests/integration/modulewalk.h"
#include "tests/integration/savedscan.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

struct Case {
    QString library, window, ending, file;
    QString name() const { return library + u'/' + window + u'/' + ending; }
};

class ExitTable : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        installAsTheRunScriptDoes(u"Quolan06.so",
                                  {"Quolan06", "Marnix06", "Halvern06", "Pesko06", "Brisel06", "Trask06", "Wexley06",
                                   "Vendal06", "Ostrum06", "Golith06", "Nerrin06", "Calden06", "Calibration",
                                   "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Lornet", "Kestle35",
                                   "Zunder35", "Brantle06", "Hollin", "Chimet", "Corvex2006", "Ruddick", "Ommel",
                                   "Fenwright", "Drossel", "Tarrant", "Selvane", "Kilvane", "Tolvar", "Baskel2005",
                                   "Orwen", "Quillon", "Murrow", "Gastrow", "ReportPrinter", "SorvikHost"});
    }

    // The cases of every module; the scans its post-processing windows open saved first.
    std::vector<Case> cases()
    {
        const bool desktop = QGuiApplication::platformName() == u"xcb";
        QStringList endings{QStringLiteral("script"), QStringLiteral("term")};
        if (desktop)
            endings << QStringLiteral("wm") << QStringLiteral("xcut");
        std::vector<Case> all;
        for (const modulewalk::ModuleWalk& m : modulewalk::kModules) {
            const QString library = QString::fromLatin1(m.library);
            QStringList windows{QStringLiteral("page")};
            if (m.appId)
                windows << QStringLiteral("online");
            QString file;
            if (const savedscan::Layout* l = savedscan::layoutOf(library); l && l->opens) {
                file = QStringLiteral("C:\\Sorvik 2006 Results\\exit-%1.t06").arg(library);
                QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results")));
                EXPECT_GT(savedscan::save(*l, file).size(), 0) << m.library;
                windows << QStringLiteral("pp");
            }
            for (const QString& w : windows)
                for (const QString& e : endings)
                    all.push_back({library, w, e, w == u"pp" ? file : QString()});
        }
        return all;
    }
};

TEST_F(ExitTable, EveryModuleWithEachWindowOpenEndsByItselfHoweverTheRunEnds)
{
    const std::vector<Case> table = cases();
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/exit_case");
    const QString root = qEnvironmentVariable("SORVIK_ROOT");
    QTemporaryDir roots;
    ASSERT_TRUE(roots.isValid());
    constexpr int kBoundMs = 20000;
    const int jobs = qEnvironmentVariableIntValue("SORVIK_EXIT_JOBS");
    const int atOnce = jobs > 0 ? jobs : 3;

    struct Running {
        const Case* c;
        std::unique_ptr<QProcess> p;
        QElapsedTimer clock;
    };
    std::deque<const Case*> waiting;
    for (const Case& c : table)
        waiting.push_back(&c);
    std::vector<Running> running;
    auto judge = [&](Running& r, bool ended) {
        SCOPED_TRACE(r.c->name().toStdString());
        const QByteArray out = r.p->readAllStandardOutput(), err = r.p->readAllStandardError();
        const std::string said = (out + err).right(3000).toStdString();
        EXPECT_TRUE(ended) << "still running after " << kBoundMs << " ms\n" << said;
        if (!ended)
            return;
        EXPECT_EQ(r.p->exitStatus(), QProcess::NormalExit) << "ended by a signal\n" << said;
        // The window the case is about stood before the ending.
        const QByteArray reached = r.c->window == u"online" ? "InspForm" : r.c->window == u"pp" ? "PPForm" : "";
        const qsizetype at = out.indexOf("reached ");
        EXPECT_TRUE(at >= 0 && !out.mid(at).startsWith("reached nothing") &&
                    out.mid(at).split('\n').front().contains(reached))
            << "the window did not stand\n" << said;
        // The script host and the window manager's close end the host as it
        // ends itself (where windows without a close box are left, the run
        // ends with 4 as a session ends); the X server gone, the platform
        // ends it with 1.
        // A TERM loses no scan: one not saved yet is saved (where the short
        // walk recorded more than the probe's first place).
        if (r.c->ending == u"term") {
            EXPECT_FALSE(err.contains("The scan could not be saved")) << said;
            EXPECT_FALSE(err.contains("The scan is not saved")) << said;
        }
        if (r.p->exitStatus() == QProcess::NormalExit) {
            if (r.c->ending == u"wm")
                EXPECT_TRUE(r.p->exitCode() == 0 || r.p->exitCode() == 4) << r.p->exitCode() << "\n" << said;
            else
                EXPECT_EQ(r.p->exitCode(), r.c->ending == u"xcut" ? 1 : 0) << said;
        }
        for (const char* report : {"Sanitizer", "runtime error:"})
            EXPECT_FALSE(err.contains(report)) << said;
    };
    while (!waiting.empty() || !running.empty()) {
        while (!waiting.empty() && int(running.size()) < atOnce) {
            const Case* c = waiting.front();
            waiting.pop_front();
            // A data root of its own, copied from the one laid out above.
            const QString own = roots.filePath(QString(c->name()).replace(u'/', u'-'));
            ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), root, own}), 0);
            Running r{c, std::make_unique<QProcess>(), {}};
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("SORVIK_ROOT"), own);
            env.insert(QStringLiteral("SORVIK_PORTS"), QStringLiteral("sim"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
            r.p->setProcessEnvironment(env);
            r.p->start(program, {c->library, c->window, c->ending, c->file});
            ASSERT_TRUE(r.p->waitForStarted()) << program.toStdString();
            r.clock.start();
            running.push_back(std::move(r));
        }
        for (auto it = running.begin(); it != running.end();) {
            const bool ended = it->p->waitForFinished(10);
            if (!ended && it->clock.elapsed() < kBoundMs) {
                ++it;
                continue;
            }
            if (!ended) {
                it->p->kill();
                it->p->waitForFinished();
            }
            judge(*it, ended);
            it = running.erase(it);
        }
    }
}

} // namespace
