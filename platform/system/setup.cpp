#include "system/setup.h"

#include "system/folders.h"
#include "system/paths.h"
#include "system/settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace sys {

namespace {
const QString kResultsFolder = QStringLiteral("C:\\Sorvik 2006 Results\\");
} // namespace

QStringList layOutDataRoot(const QString& languageSources)
{
    QStringList problems;
    for (const QString& folder : {systemFolder(), tempFolder(), kResultsFolder}) {
        const QString host = hostPath(folder);
        if (!QDir().mkpath(host))
            problems << QStringLiteral("cannot make %1").arg(host);
    }

    const QDir sources(languageSources);
    if (!sources.exists()) {
        problems << QStringLiteral("no language sources in %1").arg(languageSources);
    } else {
        QDirIterator it(sources.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString rel = sources.relativeFilePath(from);
            const QString target = hostPath(systemFolder() + u'\\' + QString(rel).replace(u'/', u'\\'));
            QFile in(from);
            if (!in.open(QIODevice::ReadOnly)) {
                problems << QStringLiteral("cannot read %1").arg(from);
                continue;
            }
            const QByteArray content = in.readAll();
            QFile existing(target);
            if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
                continue;
            QDir().mkpath(QFileInfo(target).path());
            QSaveFile out(target);
            if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
                problems << QStringLiteral("cannot write %1").arg(target);
        }
    }

    if (!QFileInfo::exists(settingsFile()) && !saveSettings())
        problems << QStringLiteral("cannot write %1").arg(settingsFile());
    return problems;
}

QStringList layOutProgramFolder(const QString& libraryFolder)
{
    QStringList problems;
    const QDir build(libraryFolder);
    const QString program = hostPath(programFolder());
    if (!build.exists())
        return {QStringLiteral("no libraries in %1").arg(libraryFolder)};
    if (!QDir().mkpath(program))
        return {QStringLiteral("cannot make %1").arg(program)};

    // Links whose library has gone from the build go too.
    for (const QFileInfo& f : QDir(program).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (f.isSymLink() && !QFileInfo::exists(f.symLinkTarget()))
            QFile::remove(f.filePath());

    const auto isComponentLibrary = [](const QFileInfo& f) {
        return f.suffix() == QLatin1String("so") && !f.fileName().startsWith(QLatin1String("lib"));
    };
    for (const QFileInfo& lib : build.entryInfoList({QStringLiteral("*.so")}, QDir::Files)) {
        if (!isComponentLibrary(lib))
            continue;
        const QString link = program + u'/' + lib.fileName();
        const QFileInfo existing(link);
        if (existing.exists() || existing.isSymLink()) {
            if (!existing.isSymLink())
                continue; // an operator's own copy
            QFile::remove(link);
        }
        if (!QFile::link(lib.absoluteFilePath(), link))
            problems << QStringLiteral("cannot link %1").arg(link);
    }

    // The data beside the libraries (every file that is no shared library),
    // file by file.
    QDirIterator it(build.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QFileInfo info(from);
        if (info.suffix() == QLatin1String("so") || info.fileName().contains(QLatin1String(".so.")))
            continue;
        const QString target = program + u'/' + build.relativeFilePath(from);
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(from, target))
            problems << QStringLiteral("cannot write %1").arg(target);
    }
    return problems;
}

} // namespace sys
