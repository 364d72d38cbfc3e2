/*
 * Loads shared libraries by name and counts the loads of each handle in one table guarded by
 * g_lock. LoadLibrary resolves a path, opens it and calls DllMain only when the handle is new to
 * the table; FreeLibrary takes one load off and, at zero, detaches and closes. DllMain runs with
 * the lock released, so an entry point may itself load or free libraries.
 */
#include "system/module.h"

#include "system/dataroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <map>
#include <mutex>

namespace sys {

namespace {

struct Loaded {
    void* dl = nullptr;
    int count = 0;
};

std::mutex g_lock;
std::map<HMODULE, Loaded>& loaded()
{
    static std::map<HMODULE, Loaded> m;
    return m;
}

// A name with a slash is returned as given and left for dlopen to refuse; "abc" becomes "abc.so"
// and is looked for first beside the library or program that holds this function, then in the
// program folder. Empty when neither has it.
QString findLibrary(const QString& nameOrPath)
{
    if (nameOrPath.contains(u'/'))
        return nameOrPath;
    QString file = nameOrPath;
    if (!file.endsWith(QStringLiteral(".so")))
        file += QStringLiteral(".so");
    Dl_info info{};
    QStringList folders;
    if (dladdr(reinterpret_cast<void*>(&findLibrary), &info) && info.dli_fname)
        folders << QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
    folders << dataRoot() + QStringLiteral("/drive_c/Program Files/Sorvik 2006");
    for (const QString& f : folders) {
        const QString p = QDir(f).filePath(file);
        if (QFileInfo::exists(p))
            return p;
    }
    return {};
}

} // namespace

HMODULE LoadLibrary(const QString& nameOrPath)
{
    const QString path = findLibrary(nameOrPath);
    if (path.isEmpty())
        return nullptr;
    void* dl = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!dl)
        return nullptr;
    HMODULE module = dl;
    {
        std::lock_guard lock(g_lock);
        // dlopen answers the same handle for a library that is already open, so the handle can be
        // the key.
        auto it = loaded().find(module);
        if (it != loaded().end()) {
            ++it->second.count;
            dlclose(dl); // the first load keeps it
            return module;
        }
    }
    if (auto entry = reinterpret_cast<DllEntry>(dlsym(dl, "DllMain"))) {
        if (!entry(module, DLL_PROCESS_ATTACH, nullptr)) {
            dlclose(dl);
            return nullptr;
        }
    }
    std::lock_guard lock(g_lock);
    loaded()[module] = {dl, 1};
    return module;
}

bool FreeLibrary(HMODULE module)
{
    void* dl = nullptr;
    {
        std::lock_guard lock(g_lock);
        auto it = loaded().find(module);
        if (it == loaded().end())
            return false;
        if (--it->second.count > 0)
            return true;
        dl = it->second.dl;
        // The entry goes before the detach call, so a DllMain that asks about its own handle finds
        // it unknown.
        loaded().erase(it);
    }
    if (auto entry = reinterpret_cast<DllEntry>(dlsym(dl, "DllMain")))
        entry(module, DLL_PROCESS_DETACH, nullptr);
    dlclose(dl);
    return true;
}

void* GetProcAddress(HMODULE module, const char* name)
{
    return module ? dlsym(module, name) : nullptr;
}

} // namespace sys
