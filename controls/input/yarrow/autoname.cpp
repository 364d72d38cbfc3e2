/*
 * Finds an unused file name by counting up from 1 and testing each candidate on the host file
 * system. Nothing is created, so a second call returns the same name until the caller has made the
 * file.
 */
#include "autoname.h"

#include <system/paths.h>

#include <QFileInfo>

namespace yarrow {

bool isPlainNamePart(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 32 || QStringView(u"\\/:*?\"<>|").contains(c))
            return false;
    // Dots are allowed singly, but two in a row are refused.
    return !text.contains(QStringLiteral(".."));
}

QString NextFreeFileName(const QString& folder, const QString& prefix, const QString& extension)
{
    if (!isPlainNamePart(prefix) || !isPlainNamePart(extension))
        return {};
    QString dir = folder;
    if (!dir.endsWith(u'\\'))
        dir += u'\\';
    // With a prefix of eight characters or more the number has no padding.
    const int width = std::max(0, 8 - int(prefix.size()));
    for (qint64 n = 1;; ++n) {
        // Padding never cuts digits: with prefix MX, 1000000 simply makes the base name nine
        // characters long.
        const QString candidate =
            dir + prefix + QString::number(n).rightJustified(width, u'0') + u'.' + extension;
        const QString host = sys::hostPath(candidate);
        if (host.isEmpty() || !QFileInfo::exists(host))
            return candidate;
    }
}

} // namespace yarrow
