#pragma once
// Seeds for the fuzz targets, made by the writers themselves: a test that
// writes a file with the real writer (and checks that the reader takes it)
// also keeps the bytes as a seed when SORVIK_FUZZ_SEEDS names a folder, as
// the fuzz targets' seed runs do.
#include "testsupport/hostfiles.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>

namespace testsupport {

// Keeps `bytes` as <SORVIK_FUZZ_SEEDS>/<name>; nothing without the variable.
inline void keepFuzzSeed(const QString& name, const QByteArray& bytes)
{
    const QString folder = qEnvironmentVariable("SORVIK_FUZZ_SEEDS");
    if (!folder.isEmpty())
        writeHostFile(folder + u'/' + name, bytes);
}

// The same, named by its content: a test that writes many files keeps each once.
inline void keepFuzzSeed(const QByteArray& bytes)
{
    keepFuzzSeed(QString::number(qHash(bytes), 16), bytes);
}

} // namespace testsupport
