#include "modules.h"

#include <outside/host/interface/host.h>

#include "latebound.h"

#include <com/create.h>
#include <registry/registry.h>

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

} // namespace sorvikhost
