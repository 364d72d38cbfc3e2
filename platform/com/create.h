#pragma once
// Creating objects by class id or ProgID, as a host does: the class's
// library is found through HKCR\CLSID\{clsid}\InprocServer32, loaded once and
// kept loaded for the life of the process, and asked for its class factory.
// A factory registered in-process (tests, the script host) is found first.
#include <com/server.h>

#include <QString>

namespace com {

// The class id of a ProgID (HKCR\<ProgID>\CLSID, following CurVer), or of a
// braced class id text; CO_E_CLASSSTRING when there is none.
Guid clsidFromProgId(QStringView progId);

// The class factory; REGDB_E_CLASSNOTREG for an unknown class,
// CO_E_DLLNOTFOUND when its library does not load, CO_E_ERRORINDLL when it is
// no component library, or the library's own answer.
Ref<IClassFactory> getClassObject(const Guid& clsid);

// A new object's interface `iid` with one reference. Fails with com::Error.
void* createInstance(const Guid& clsid, const Guid& iid);

template <class I = IUnknown>
Ref<I> createInstance(const Guid& clsid)
{
    return Ref<I>::adopt(static_cast<I*>(createInstance(clsid, I::iid)));
}

template <class I = IUnknown>
Ref<I> createInstance(QStringView progIdOrClsid)
{
    return createInstance<I>(clsidFromProgId(progIdOrClsid));
}

// Makes a class creatable in this process for the lifetime of the object,
// under its class id and its ProgIDs, without touching the registry.
class ClassRegistration {
public:
    ClassRegistration() = default;
    explicit ClassRegistration(const ClassEntry& entry);
    ClassRegistration(const Guid& clsid, Ref<IClassFactory> factory, QString progId = {});
    ~ClassRegistration();
    ClassRegistration(ClassRegistration&& o) noexcept;
    ClassRegistration& operator=(ClassRegistration&& o) noexcept;

private:
    int cookie_ = 0;
};

// Loads a component library and runs its DllRegisterServer or
// DllUnregisterServer; the library's answer, or CO_E_DLLNOTFOUND /
// CO_E_ERRORINDLL when it cannot be loaded or has no such entry point.
HRESULT registerLibrary(const QString& path, bool unregister = false, QString* error = nullptr);

} // namespace com
