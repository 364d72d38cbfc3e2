#include "lang/library.h"

#include "lang/table.h"

#include <system/paths.h>

#include <QFileInfo>
#include <map>
#include <mutex>

namespace lang {
namespace {

struct Loaded {
    QString canonical; // host file, to find a second load of the same file
    TextTable texts;
    int count = 0;
};

std::mutex g_mutex;
std::map<Handle, Loaded> g_libraries;
Handle g_next = 1;

} // namespace

Handle LoadLibrary(const QString& path)
{
    const QString host = sys::hostPath(path);
    if (host.isEmpty())
        return 0;
    const QFileInfo fi(host);
    if (!fi.isFile())
        return 0;
    const QString canonical = fi.canonicalFilePath();
    {
        std::lock_guard lock(g_mutex);
        for (auto& [handle, lib] : g_libraries)
            if (lib.canonical == canonical) {
                ++lib.count;
                return handle;
            }
    }
    std::optional<TextTable> texts = readTable(host);
    if (!texts)
        return 0;
    std::lock_guard lock(g_mutex);
    const Handle handle = g_next++;
    g_libraries[handle] = Loaded{canonical, std::move(*texts), 1};
    return handle;
}

bool FreeLibrary(Handle handle)
{
    std::lock_guard lock(g_mutex);
    auto it = g_libraries.find(handle);
    if (it == g_libraries.end())
        return false;
    if (--it->second.count == 0)
        g_libraries.erase(it);
    return true;
}

QString LoadString(Handle handle, int id)
{
    std::lock_guard lock(g_mutex);
    auto it = g_libraries.find(handle);
    if (it == g_libraries.end())
        return {};
    return it->second.texts.value(id).left(kMaxStringLength);
}

QString safeLanguageCode(const QString& code)
{
    auto plain = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
    if (code.size() == 2 && plain(code.at(0)) && plain(code.at(1)))
        return code;
    return QStringLiteral("00");
}

} // namespace lang
