#pragma once
// What the "PDF" printer wrote: the documents in the data root's output
// folder, read back for their pages and their paper. Header only, for the
// programs that link the print service.
#include <print/printers.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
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

} // namespace testsupport
