/*
 * Turns a ProgID or class id into a class factory and then into an object. Both lookups ask the
 * classes registered in this process first and fall back to the registry, from which a component
 * library is loaded and its entry point kept by path. The in-process list and the library table
 * live in one State behind one mutex, which is held for list and table access but not while a
 * library loads. A ClassRegistration owns a cookie that stands for its entries in the list, and
 * its destruction takes them out again.
 */
#include "com/create.h"

#include <registry/key.h>

#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <memory>
#include <vector>

namespace com {

namespace {

// One entry per ProgID, so a class with two ProgIDs has two entries sharing cookie, clsid and
// factory. A class without one has a single entry with an empty progId, which the ProgID search
// skips.
struct InProcess {
    int cookie;
    Guid clsid;
    QString progId; // lower case
    Ref<IClassFactory> factory;
};

struct State {
    QMutex mutex;
    std::vector<InProcess> classes;
    // Starts at 1 because a ClassRegistration uses 0 for "nothing registered".
    int nextCookie = 1;
    // Loaded component libraries by path; never unloaded, so that objects
    // and their meta-objects stay valid for the life of the process.
    QHash<QString, DllGetClassObjectFn> libraries;
};

State& state()
{
    // Built on first use, so a registration made during static initialisation finds it ready.
    static State s;
    return s;
}

Ref<IClassFactory> inProcessFactory(const Guid& clsid)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    // Searches from the newest entry back: a later registration of the same class hides an earlier
    // one, which shows again once the later one is removed.
    for (auto it = s.classes.rbegin(); it != s.classes.rend(); ++it)
        if (it->clsid == clsid)
            return it->factory;
    return {};
}

std::optional<Guid> inProcessProgId(const QString& lower)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    for (auto it = s.classes.rbegin(); it != s.classes.rend(); ++it)
        if (!it->progId.isEmpty() && it->progId == lower)
            return it->clsid;
    return std::nullopt;
}

int addInProcess(const Guid& clsid, Ref<IClassFactory> factory, QStringList progIds)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    const int cookie = s.nextCookie++;
    if (progIds.isEmpty())
        progIds.append(QString());
    for (const QString& p : progIds)
        s.classes.push_back({cookie, clsid, p.toLower(), factory});
    return cookie;
}

void removeInProcess(int cookie)
{
    // Declared before the locker, so it is destroyed after the unlock. Releasing the last
    // reference to a factory may run code that comes back here, and the mutex is not recursive.
    std::vector<InProcess> removed; // released outside the lock
    State& s = state();
    QMutexLocker lock(&s.mutex);
    for (auto it = s.classes.begin(); it != s.classes.end();) {
        if (it->cookie == cookie) {
            removed.push_back(std::move(*it));
            it = s.classes.erase(it);
        } else {
            ++it;
        }
    }
}

QFunctionPointer resolve(const QString& path, const char* symbol, HRESULT* hr, QString* error)
{
    // QLibrary's destructor does not unload, so the resolved pointer stays good after this object
    // is gone. The hr argument is written on failure only.
    QLibrary library(path);
    if (!library.load()) {
        *hr = CO_E_DLLNOTFOUND;
        if (error)
            *error = library.errorString();
        return nullptr;
    }
    QFunctionPointer f = library.resolve(symbol);
    if (!f) {
        *hr = CO_E_ERRORINDLL;
        if (error)
            *error = QStringLiteral("%1 has no %2").arg(path, QString::fromLatin1(symbol));
    }
    return f;
}

DllGetClassObjectFn libraryEntry(const QString& path)
{
    State& s = state();
    {
        // The lock covers just the lookup; loading runs a library's own initialisation, which may
        // register classes and need the same mutex.
        QMutexLocker lock(&s.mutex);
        if (auto it = s.libraries.constFind(path); it != s.libraries.constEnd())
            return *it;
    }
    HRESULT hr = S_OK;
    QString error;
    auto f = reinterpret_cast<DllGetClassObjectFn>(resolve(path, "DllGetClassObject", &hr, &error));
    if (!f)
        throw Error(hr, describeHResult(hr) + QStringLiteral(": ") + error);
    QMutexLocker lock(&s.mutex);
    // Two threads may both get here for one path; the second insert just replaces the entry.
    // Failures are not kept, so a later call tries the load again.
    s.libraries.insert(path, f);
    return f;
}

} // namespace

Guid clsidFromProgId(QStringView progId)
{
    // Braced text that does not parse as a class id goes on to be looked up as a ProgID.
    if (progId.startsWith(u'{'))
        if (auto g = Guid::fromString(progId))
            return *g;
    if (auto g = inProcessProgId(progId.toString().toLower()))
        return *g;
    QString name = progId.toString();
    // A version-independent ProgID names its current version.
    if (auto cur = reg::readString(reg::HKEY_CLASSES_ROOT, QString(name + QStringLiteral("\\CurVer"))))
        if (!cur->isEmpty())
            name = *cur;
    if (auto text = reg::readString(reg::HKEY_CLASSES_ROOT, QString(name + QStringLiteral("\\CLSID"))))
        if (auto g = Guid::fromString(*text))
            return *g;
    // Names the ProgID the caller gave, not the one CurVer led to.
    throw Error(CO_E_CLASSSTRING, describeHResult(CO_E_CLASSSTRING) + QStringLiteral(": ") + progId.toString());
}

Ref<IClassFactory> getClassObject(const Guid& clsid)
{
    if (Ref<IClassFactory> f = inProcessFactory(clsid))
        return f;
    const auto path = reg::readString(reg::HKEY_CLASSES_ROOT,
                                      QString(QStringLiteral("CLSID\\") + clsid.toString() + QStringLiteral("\\InprocServer32")));
    if (!path || path->isEmpty())
        throw Error(REGDB_E_CLASSNOTREG, describeHResult(REGDB_E_CLASSNOTREG) + QStringLiteral(": ") + clsid.toString());
    DllGetClassObjectFn entry = libraryEntry(*path);
    void* out = nullptr;
    const HRESULT hr = entry(&clsid, &IClassFactory::iid, &out);
    if (failed(hr) || !out)
        throw Error::fromHResult(failed(hr) ? hr : E_UNEXPECTED);
    // Adopts the reference the entry point returned rather than adding another, which would keep
    // the factory alive for good.
    return Ref<IClassFactory>::adopt(static_cast<IClassFactory*>(out));
}

void* createInstance(const Guid& clsid, const Guid& iid)
{
    Ref<IClassFactory> factory = getClassObject(clsid);
    void* out = nullptr;
    const HRESULT hr = factory->CreateInstance(nullptr, iid, &out);
    if (failed(hr) || !out)
        throw Error::fromHResult(failed(hr) ? hr : E_UNEXPECTED);
    return out;
}

ClassRegistration::ClassRegistration(const ClassEntry& entry)
{
    QStringList progIds;
    // Both strings must be non-null; an empty one means that the class has no such name.
    if (*entry.progId)
        progIds.append(QString::fromUtf8(entry.progId));
    if (*entry.versionIndependentProgId)
        progIds.append(QString::fromUtf8(entry.versionIndependentProgId));
    cookie_ = addInProcess(entry.clsid, makeClassFactory(entry), progIds);
}

ClassRegistration::ClassRegistration(const Guid& clsid, Ref<IClassFactory> factory, QString progId)
    : cookie_(addInProcess(clsid, std::move(factory), progId.isEmpty() ? QStringList() : QStringList{progId}))
{
}

ClassRegistration::~ClassRegistration()
{
    if (cookie_)
        removeInProcess(cookie_);
}

ClassRegistration::ClassRegistration(ClassRegistration&& o) noexcept : cookie_(std::exchange(o.cookie_, 0)) {}

ClassRegistration& ClassRegistration::operator=(ClassRegistration&& o) noexcept
{
    // Without this test, assigning an object to itself would remove its own registration.
    if (this != &o) {
        if (cookie_)
            removeInProcess(cookie_);
        cookie_ = std::exchange(o.cookie_, 0);
    }
    return *this;
}

HRESULT registerLibrary(const QString& path, bool unregister, QString* error)
{
    HRESULT hr = S_OK;
    auto f = reinterpret_cast<DllRegisterServerFn>(
        resolve(path, unregister ? "DllUnregisterServer" : "DllRegisterServer", &hr, error));
    // When the entry point is missing, hr already holds the failure code that resolve wrote.
    return f ? f() : hr;
}

} // namespace com
