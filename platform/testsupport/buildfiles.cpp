#include "testsupport/buildfiles.h"

#include <QDir>
#include <QFileInfo>

namespace testsupport {

QString buildFolder()
{
    // The program's own file rather than QCoreApplication, so that it also
    // answers before the application object exists.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QDir::cleanPath(QFileInfo(self).absolutePath() + QStringLiteral("/.."));
}

QString builtFile(QStringView relative)
{
    return buildFolder() + u'/' + relative.toString();
}

QString libraryFolder()
{
    return builtFile(u"lib");
}

QString builtLibrary(QStringView fileName)
{
    return libraryFolder() + u'/' + fileName.toString();
}

QString builtProgram(QStringView name)
{
    return buildFolder() + QStringLiteral("/bin/") + name.toString();
}

QString languageFolder()
{
    return builtFile(u"lang");
}

} // namespace testsupport
