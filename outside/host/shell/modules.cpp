/*
 * Builds the host's module list from the class registry and ranks it for a given file. findModules
 * walks the keys of HKCR once, holds each Inspector it creates just long enough to ask its
 * identity, and returns the entries by value. offerOrder then weighs a file's head and folder
 * against those entries and returns pointers into the caller's vector, so that vector must stay
 * alive and unchanged while the result is used.
 */
#include "modules.h"

#include <modules/template/interface/datafilehead.h>
#include <outside/host/interface/host.h>

#include "latebound.h"

#include <com/create.h>
#include <registry/registry.h>

#include <system/paths.h>

#include <QFile>
#include <cstdio>

namespace sorvikhost {

namespace {

// A ProgID counts as registered when its CLSID subkey opens for reading; the value in it is not
// looked at.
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
        // A key that is nothing but the suffix would leave an empty module name.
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
            // A missing AppID comes back as an empty Variant, which CLng turns into 0, the value
            // offerOrder refuses to match on.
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

// The module number a data file's head carries, read as the Readers read it
// (0 when the file is unreadable or its head is not one of ours).
int32_t appIdOf(const QString& fileName)
{
    QFile file(sys::hostPath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    unsigned char head[tmpl::kHeadSize] = {};
    if (file.read(reinterpret_cast<char*>(head), tmpl::kHeadSize) != tmpl::kHeadSize)
        return 0;
    const std::optional<tmpl::DataFileHead> decoded = tmpl::DecodeHead(head, file.size());
    return decoded ? decoded->module : 0;
}

QString folderOf(const QString& fileName)
{
    const QString normal = sys::normalPath(fileName);
    // Keeps the trailing backslash; without a backslash lastIndexOf gives -1 and the folder is
    // empty.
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
        // A 0 on both sides means nothing is known, not a match. The added x shields the folder's
        // final backslash from normalPath and is chopped off again, so both sides of the
        // comparison end in one.
        const bool ours = (appId != 0 && m.appId == appId)
                          || (!m.resultsFolder.isEmpty()
                              && sys::normalPath(m.resultsFolder + u'x').chopped(1).compare(folder, Qt::CaseInsensitive) == 0);
        (ours ? likely : others).push_back(&m);
    }
    likely.insert(likely.end(), others.begin(), others.end());
    return likely;
}

} // namespace sorvikhost
