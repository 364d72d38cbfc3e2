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

} // namespace sys
