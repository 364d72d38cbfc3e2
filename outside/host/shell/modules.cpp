#include "modules.h"

#include <outside/host/interface/host.h>

#include "latebound.h"

#include <com/create.h>
#include <registry/registry.h>

#include <system/paths.h>

#include <QFile>
#include <QtEndian>
#include <cstdio>

namespace sorvikhost {

namespace {

bool progIdExists(const QString& progId)
{
    reg::HKEY key{};
    if (reg::RegOpenKeyEx(reg::HKEY_CLASSES_ROOT, QString(progId + QStringLiteral("\\CLSID")), 0, reg::KEY_READ,
                          &key) != reg::ERROR_SUCCESS)
        return false;
    reg::RegCloseKey(key);
    return true;
}

} // namespace

std::vector<ModuleEntry> findModules()
{
    std::vector<ModuleEntry> found;
    const QString inspector = QString::fromLatin1(kInspectorSuffix);
    for (reg::DWORD i = 0;; ++i) {
        QString name;
        if (reg::RegEnumKeyEx(reg::HKEY_CLASSES_ROOT, i, &name, nullptr) != reg::ERROR_SUCCESS)
            break;
        if (!name.endsWith(inspector, Qt::CaseInsensitive) || name.size() == inspector.size())
            continue;
        if (!progIdExists(name))
            continue;
        ModuleEntry m;
        m.name = name.left(name.size() - inspector.size());
        m.inspectorProgId = name;
        const QString reader = m.name + QString::fromLatin1(kReaderSuffix);
        if (progIdExists(reader))
            m.readerProgId = reader;
        try {
            const auto object = com::createInstance(name);
            QObject* q = com::qobjectOf(object.get());
            m.title = getText(q, u"Title", Missing::Empty);
            m.description = getText(q, u"Description", Missing::Empty);
            m.icon = getPicture(q, u"Icon", Missing::Empty);
            m.appId = vb::CLng(get(q, u"AppID", Missing::Empty));
            m.resultsFolder = getText(q, u"SaveDir", Missing::Empty);
            if (m.title.isEmpty())
                m.title = m.name; // listed under the module word of its ProgID
        } catch (const vb::Error& e) {
            std::fprintf(stderr, "sorvik-host: %s left out: %s\n", qPrintable(name), qPrintable(e.description()));
            continue;
        }
        found.push_back(std::move(m));
    }
    return found;
}

namespace {

// The module number a data file's head carries: its length at byte 5 and,
// masked by it, the version words at byte 17, the module's the upper one
// (0 when the file is too short or unreadable).
int32_t appIdOf(const QString& fileName)
{
    QFile file(sys::hostPath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(20);
    if (head.size() < 20)
        return 0;
    const uint32_t length = qFromLittleEndian<uint32_t>(head.constData() + 4);
    const uint32_t versions = qFromLittleEndian<uint32_t>(head.constData() + 16) ^ length;
    return int32_t(versions >> 16);
}

QString folderOf(const QString& fileName)
{
    const QString normal = sys::normalPath(fileName);
    return normal.left(normal.lastIndexOf(u'\\') + 1);
}

} // namespace

std::vector<const ModuleEntry*> offerOrder(const std::vector<ModuleEntry>& modules, const QString& fileName)
{
    const int32_t appId = appIdOf(fileName);
    const QString folder = folderOf(fileName);
    std::vector<const ModuleEntry*> likely, others;
    for (const ModuleEntry& m : modules) {
        if (m.readerProgId.isEmpty())
            continue;
        const bool ours = (appId != 0 && m.appId == appId)
                          || (!m.resultsFolder.isEmpty()
                              && sys::normalPath(m.resultsFolder + u'x').chopped(1).compare(folder, Qt::CaseInsensitive) == 0);
        (ours ? likely : others).push_back(&m);
    }
    likely.insert(likely.end(), others.begin(), others.end());
    return likely;
}

} // namespace sorvikhost
