#include "system/wholefile.h"

#include "system/release.h"

#include <QFile>
#include <QTemporaryFile>
#include <cstdio>

namespace sys {

bool writeWholeFile(const QString& hostPath, const std::function<bool(QIODevice&)>& write)
{
    if (hostPath.isEmpty())
        return false;
    QTemporaryFile file(hostPath + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    // Readable by others as a file the system writes anew is.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    if (!write(file) || !file.flush())
        return false;
    const QString written = file.fileName();
    file.close();
    // The file replaced is freed on the worker thread (release.h).
    const int replaced = holdFile(hostPath);
    const bool renamed =
        std::rename(QFile::encodeName(written).constData(), QFile::encodeName(hostPath).constData()) == 0;
    releaseLater(replaced);
    if (!renamed)
        return false; // the temporary goes with the object
    file.setAutoRemove(false);
    return true;
}

bool writeWholeFile(const QString& hostPath, const QByteArray& bytes)
{
    return writeWholeFile(hostPath, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

} // namespace sys
