// ports-log [--all] [file]: prints a port log (SORVIK_PORT_LOG) readably, with
// the board register of every port. Runs of reads of one port (a shot's
// samples, a status wait) are shown as one line unless --all is given.
#include "ports/log.h"
#include "ports/simulation.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

// Pads with zeros but does not cut: a value wider than the width keeps all its digits.
QString hex(uint value, int width) { return QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0')); }

QString describe(const ports::Access& a)
{
    const QString name = ports::standardPortName(a.port, a.direction);
    const int width = a.direction == ports::Direction::InW ? 4 : 2;
    // Negative field widths align to the left, which keeps the columns straight for short names
    // and directions.
    return QStringLiteral("%1 ms  %2  0x%3  %4  0x%5 (%6)")
        .arg(a.timeUs / 1000.0, 12, 'f', 3)
        .arg(ports::directionText(a.direction), -3)
        .arg(hex(a.port, 4))
        .arg(name.isEmpty() ? QStringLiteral("-") : name, -22)
        .arg(hex(a.value, width))
        .arg(a.value);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Removing the option first lets it stand before or after the file name, and leaves at most
    // one argument to accept.
    const bool all = args.removeAll(QStringLiteral("--all")) > 0;
    if (args.size() > 1 || (!args.isEmpty() && args[0].startsWith(QLatin1Char('-')))) {
        std::fprintf(stderr, "usage: ports-log [--all] [file]\n");
        return 2;
    }
    QFile in;
    if (args.isEmpty()) {
        if (!in.open(stdin, QIODevice::ReadOnly | QIODevice::Text))
            return 1;
    } else {
        in.setFileName(args[0]);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "ports-log: cannot read %s\n", qPrintable(args[0]));
            return 1;
        }
    }
    QTextStream out(stdout);
    std::vector<ports::Access> run; // consecutive reads of one port
    auto flush = [&] {
        // Three reads print in full, while four shrink to the first read and a summary. An empty
        // run also lands here and prints nothing, so front() and back() below have an element to
        // return.
        if (run.size() <= 3 || all) {
            for (const auto& a : run)
                out << describe(a) << '\n';
        } else {
            out << describe(run.front()) << QStringLiteral("  … %1 reads in all, the last 0x%2 at %3 ms\n")
                                                  .arg(run.size())
                                                  .arg(hex(run.back().value, 2))
                                                  .arg(run.back().timeUs / 1000.0, 0, 'f', 3);
        }
        run.clear();
    };
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = QString::fromLatin1(in.readLine()).trimmed();
        // Blank lines are counted too, so the number in an error message matches the line in the
        // input.
        ++lineNo;
        if (line.isEmpty())
            continue;
        const auto a = ports::parseAccess(line);
        if (!a) {
            // The pending reads and the buffered output go out before the message, so it appears
            // in its place when both streams share a terminal. Reading then goes on with the next
            // line.
            flush();
            out.flush();
            std::fprintf(stderr, "ports-log: line %d is not a port access: %s\n", lineNo, qPrintable(line));
            continue;
        }
        // A run holds reads of one port in one direction. Any write ends it, even to the same
        // port, and so does a change between byte and word reads; this keeps the output in log
        // order.
        if (!run.empty() && (a->direction == ports::Direction::Out || a->port != run.front().port ||
                             a->direction != run.front().direction))
            flush();
        if (a->direction == ports::Direction::Out) {
            out << describe(*a) << '\n';
        } else {
            run.push_back(*a);
        }
    }
    // Reads at the end of the log are still waiting in the run, as no later line has pushed them
    // out.
    flush();
    return 0;
}
