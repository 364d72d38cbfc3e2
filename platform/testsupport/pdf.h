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

} // namespace testsupport
