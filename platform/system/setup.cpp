/*
 * Lays out the folders the system runs from, in two steps that can be repeated. layOutDataRoot
 * makes the basic folders, brings the language files up to date and writes a first settings file;
 * layOutProgramFolder links the built libraries into the program folder, gives each listed module
 * a folder of its own, and copies data and probe files that are not there yet. Both gather
 * problems as texts and mostly carry on after one, so an empty list means that no step reported a
 * failure.
 */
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
    // hostPath also accepts folders that do not exist yet, which is what allows them to be made
    // here.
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
            // The relative path is turned into Windows form so that hostPath can match it without
            // regard to case: a source "de/a.txt" replaces an existing "DE\A.TXT" instead of
            // landing beside it. The copy of rel is needed because replace changes its string in
            // place.
            const QString target = hostPath(systemFolder() + u'\\' + QString(rel).replace(u'/', u'\\'));
            QFile in(from);
            if (!in.open(QIODevice::ReadOnly)) {
                problems << QStringLiteral("cannot read %1").arg(from);
                continue;
            }
            const QByteArray content = in.readAll();
            QFile existing(target);
            // An equal file is left untouched, so a repeated run rewrites only what changed; a
            // file that differs is overwritten.
            if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
                continue;
            QDir().mkpath(QFileInfo(target).path());
            // QSaveFile writes to a temporary file and puts it in place at commit, so a failed
            // write leaves the old file whole.
            QSaveFile out(target);
            if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
                problems << QStringLiteral("cannot write %1").arg(target);
        }
    }

    // An existing settings file is never rewritten here, which keeps changes made to it by hand.
    if (!QFileInfo::exists(settingsFile()) && !saveSettings())
        problems << QStringLiteral("cannot write %1").arg(settingsFile());
    return problems;
}

namespace {

// An application module as the build lists it.
struct ModuleLibrary {
    // The library's file name without ".so"; also the name from which the module's folder is
    // derived.
    QString name;
    // How many records a probe file must have to be taken over by this module.
    int probeRecords = 16;
};

const QString kModuleList = QStringLiteral("modules.lst");
// The folders of data the build places beside the libraries: the DGS tables.
const QStringList kDataBesideLibraries{QStringLiteral("DGS")};
// In bytes.
constexpr qint64 kProbeRecordLength = 16;

// Reads one module per line, a name and a positive record count: "abc 32" gives abc with 32
// records. Blank lines, lines with another number of words and counts that are zero or not numeric
// are skipped. Without a list there are no modules, and the libraries are then linked at the top
// of the program folder.
QList<ModuleLibrary> moduleLibraries(const QDir& build)
{
    QList<ModuleLibrary> out;
    QFile list(build.filePath(kModuleList));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() != 2 || words[0].isEmpty())
            continue;
        bool ok = false;
        const int records = words[1].toInt(&ok);
        if (ok && records > 0)
            out.push_back({QString::fromUtf8(words[0]), records});
    }
    return out;
}

// The name must match exactly, case included. The result points into the list, so the list must
// outlive it unchanged.
const ModuleLibrary* moduleOf(const QList<ModuleLibrary>& modules, const QString& libraryFile)
{
    for (const ModuleLibrary& m : modules)
        if (libraryFile == m.name + QStringLiteral(".so"))
            return &m;
    return nullptr;
}

// Links whose library has gone from the build go too.
void removeDeadLinks(const QString& folder)
{
    // QDir::System is needed because Qt counts a link with a missing target as a system entry, not
    // as a file.
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (f.isSymLink() && !QFileInfo::exists(f.symLinkTarget()))
            QFile::remove(f.filePath());
}

// A link to the library, made afresh; an operator's own copy stays.
void linkLibrary(const QFileInfo& lib, const QString& link, QStringList& problems)
{
    const QFileInfo existing(link);
    // exists() follows the link and is false for a dead one, so the link itself is tested too; a
    // leftover dead link would make QFile::link fail.
    if (existing.exists() || existing.isSymLink()) {
        if (!existing.isSymLink())
            return;
        QFile::remove(link);
    }
    if (!QFile::link(lib.absoluteFilePath(), link))
        problems << QStringLiteral("cannot link %1").arg(link);
}

// The probe files of the program folder's prb\ that have the module's record
// count, copied into the module's own prb\ when that is first made.
void takeOverProbes(const ModuleLibrary& m, QStringList& problems)
{
    const QString own = hostPath(moduleFolder(m.name) + QStringLiteral("\\prb"));
    // The folder's presence marks the take-over as done, even if it is empty, so probe files
    // deleted there later do not come back.
    if (QFileInfo(own).isDir())
        return;
    if (!QDir().mkpath(own)) {
        problems << QStringLiteral("cannot make %1").arg(own);
        return;
    }
    const QString shared = hostPath(programFolder() + QStringLiteral("\\prb"));
    for (const QFileInfo& f : QDir(shared).entryInfoList(QDir::Files)) {
        if (f.suffix().compare(QLatin1String("pr1"), Qt::CaseInsensitive) != 0)
            continue;
        // The size is rounded up to whole records, so a short last record counts: for 16 records,
        // 241 to 256 bytes fit, while 240 give 15 and 257 give 17.
        if ((f.size() + kProbeRecordLength - 1) / kProbeRecordLength != m.probeRecords)
            continue;
        const QString target = own + u'/' + f.fileName();
        if (!QFileInfo::exists(target) && !QFile::copy(f.filePath(), target))
            problems << QStringLiteral("cannot write %1").arg(target);
    }
}

} // namespace

QStringList layOutProgramFolder(const QString& libraryFolder)
{
    QStringList problems;
    const QDir build(libraryFolder);
    const QString program = hostPath(programFolder());
    // Without the source folder or the program folder nothing below can work, so these two
    // failures end the run at once.
    if (!build.exists())
        return {QStringLiteral("no libraries in %1").arg(libraryFolder)};
    if (!QDir().mkpath(program))
        return {QStringLiteral("cannot make %1").arg(program)};
    const QList<ModuleLibrary> modules = moduleLibraries(build);

    // Done before linking, over the top folder and the folder of each module still listed.
    removeDeadLinks(program);
    for (const ModuleLibrary& m : modules)
        removeDeadLinks(hostPath(moduleFolder(m.name)));

    // Files whose names begin with "lib" are left out; they get no link in the program folder.
    const auto isComponentLibrary = [](const QFileInfo& f) {
        return f.suffix() == QLatin1String("so") && !f.fileName().startsWith(QLatin1String("lib"));
    };
    for (const QFileInfo& lib : build.entryInfoList({QStringLiteral("*.so")}, QDir::Files)) {
        if (!isComponentLibrary(lib))
            continue;
        if (const ModuleLibrary* m = moduleOf(modules, lib.fileName())) {
            // A module lives in a folder of its own; a link left at the top
            // by an earlier lay-out goes.
            const QString top(program + u'/' + lib.fileName());
            // Only a link is removed; a real file of that name stays.
            if (QFileInfo(top).isSymLink())
                QFile::remove(top);
            const QString folder = hostPath(moduleFolder(m->name));
            if (!QDir().mkpath(folder)) {
                problems << QStringLiteral("cannot make %1").arg(folder);
                continue;
            }
            linkLibrary(lib, folder + u'/' + lib.fileName(), problems);
        } else {
            linkLibrary(lib, program + u'/' + lib.fileName(), problems);
        }
    }

    // The data the build keeps beside the libraries, folder by folder as
    // named, file by file; whatever a run wrote there (probe files, tables an
    // earlier registration from the build folder left) is no part of it.
    for (const QString& folder : kDataBesideLibraries) {
        const QString top = build.filePath(folder);
        if (!QFileInfo(top).isDir())
            continue;
        QDirIterator it(top, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            // The path is taken relative to the build folder, not to top, so the folder name
            // itself is kept: "DGS/x" in the build becomes "DGS/x" in the program folder.
            const QString target = program + u'/' + build.relativeFilePath(from);
            // Unlike the language files, an existing file is kept even when its content differs,
            // so changes made in the program folder survive a new lay-out.
            if (QFileInfo::exists(target))
                continue;
            QDir().mkpath(QFileInfo(target).path());
            if (!QFile::copy(from, target))
                problems << QStringLiteral("cannot write %1").arg(target);
        }
    }

    // Covers each listed module, including one whose library is absent from the build;
    // takeOverProbes makes the folders it needs.
    for (const ModuleLibrary& m : modules)
        takeOverProbes(m, problems);
    return problems;
}

} // namespace sys
