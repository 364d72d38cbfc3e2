#pragma once
// What the "PDF" printer wrote: the documents in the data root's output
// folder, read back for their pages and their paper. Header only, for the
// programs that link the print service.
#include <print/printers.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSize>
#include <QStringList>

namespace testsupport {

// The file names of the documents in the output folder.
inline QStringList pdfFiles()
{
    return QDir(print::outputFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

// The one document in the output folder; empty unless there is exactly one.
inline QByteArray onlyPdf()
{
    const QStringList files = pdfFiles();
    if (files.size() != 1)
        return {};
    QFile f(print::outputFolder() + u'/' + files[0]);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pages of a document.
inline int pdfPages(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(pdf).count(page));
}

// The paper of a document's first page, in whole points.
inline QSize pdfPaper(const QByteArray& pdf)
{
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0 0 ([\\d.]+) ([\\d.]+)"));
    const auto m = box.match(QString::fromLatin1(pdf));
    return m.hasMatch() ? QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble())) : QSize();
}

// The first page of a document as a PDF renderer (pdftoppm) draws it, dpi
// pixels to the inch, only its top topMm millimetres when that is given; a
// null image where the renderer is missing or fails.
inline QImage pdfFirstPage(const QByteArray& pdf, double dpi, double topMm = 0)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("doc.pdf")));
    if (tool.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        return {};
    f.close();
    QStringList args = {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
                        QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png")};
    if (topMm > 0) // the widest paper across, clipped to the page
        args << QStringLiteral("-x") << QStringLiteral("0") << QStringLiteral("-y") << QStringLiteral("0")
             << QStringLiteral("-W") << QString::number(int(432 / 25.4 * dpi)) << QStringLiteral("-H")
             << QString::number(int(topMm / 25.4 * dpi));
    args << f.fileName() << dir.filePath(QStringLiteral("page"));
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

// The text of a document as a reader copies it off the page (pdftotext; in
// its lay-out with layout), one entry a page; empty when it cannot be read.
inline QStringList pdfText(const QByteArray& pdf, bool layout = false)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QFile f(path);
    if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        return {};
    f.close();
    QProcess p;
    QStringList args{path, QStringLiteral("-")};
    if (layout)
        args.prepend(QStringLiteral("-layout"));
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The text of the one document that printing writes into the emptied output folder.
template <class Printing>
QStringList printedText(Printing printing)
{
    QDir(print::outputFolder()).removeRecursively();
    printing();
    return pdfText(onlyPdf());
}

// What a printed report must never show, found in its text page by page: a
// resistance in ohms written "W", a quote that opens or closes nothing, a
// block of lines that stands twice on one page or runs on into the next
// line, a thickness below zero. Each fault as "page n: line".
inline QStringList reportTextFaults(const QStringList& pages)
{
    static const QRegularExpression ohms(QStringLiteral("\\b\\d+ ?W\\b"));
    static const QRegularExpression negativeThickness(QStringLiteral("Thickness\\W*-\\d"),
                                                      QRegularExpression::CaseInsensitiveOption);
    // A length ending in its unit and running straight on into the next label.
    static const QRegularExpression runOn(QStringLiteral("\\d(mm|in)[A-Z][a-z]"));
    // A quote with a letter on both sides is an apostrophe.
    static const QRegularExpression apostrophe(QStringLiteral("(?<=\\w)'(?=\\w)"));
    // Lines of a labelled number; headings and the settings table's words (ON, OFF) may recur.
    static const QRegularExpression labelledNumber(QStringLiteral("[=:].*\\d"));
    QStringList faults;
    for (qsizetype n = 0; n < pages.size(); ++n) {
        const QString where = QStringLiteral("page %1: ").arg(n + 1);
        QStringList values;
        for (QString line : pages[n].split(u'\n')) {
            line = line.trimmed();
            if (line.isEmpty())
                continue;
            if (line.contains(ohms) || line.contains(negativeThickness) || line.contains(runOn))
                faults << where + line;
            if (QString(line).remove(apostrophe).count(u'\'') % 2 != 0)
                faults << where + line;
            if (line.contains(labelledNumber))
                values << line;
        }
        // Two lines in a row that follow each other again further down: a block printed twice.
        for (qsizetype i = 0; i + 1 < values.size(); ++i)
            for (qsizetype j = i + 2; j + 1 < values.size(); ++j)
                if (values[j] == values[i] && values[j + 1] == values[i + 1])
                    faults << where + QStringLiteral("twice: ") + values[i] + QStringLiteral(" / ") + values[i + 1];
    }
    return faults;
}

} // namespace testsupport
