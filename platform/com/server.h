#pragma once
// In-process servers. A deliverable lists its classes in a ServerTable and
// states COM_SERVER(table) once; that exports DllRegisterServer,
// DllUnregisterServer, DllGetClassObject and DllCanUnloadNow. Registration
// writes, for each class, HKCR\CLSID\{clsid} (the type name) with
// InprocServer32 (the library's path, ThreadingModel), ProgID,
// VersionIndependentProgID and, for a control, Control, MiscStatus,
// ToolboxBitmap32, TypeLib and Version; and HKCR\<ProgID>\CLSID, and
// HKCR\<version-independent ProgID>\CLSID with CurVer. A type library is
// recorded under HKCR\TypeLib\{libid}\<major.minor>. Unregistration removes
// exactly these keys.
#include <com/unknown.h>

#include <QString>
#include <cstdint>
#include <span>

namespace com {

class IClassFactory : public IUnknown {
public:
    static constexpr Guid iid = "d47cc1fe-0cea-4252-9405-0f6cc739c2ca"_guid;

    // Makes a new object and answers its interface `iid` in *out. `outer`
    // must be null (no aggregation).
    virtual HRESULT CreateInstance(IUnknown* outer, const Guid& iid, void** out) = 0;
    // Keeps the library loaded while locked.
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

enum class Threading { Apartment, Free, Both };

struct ControlInfo {
    bool isControl = false;
    uint32_t miscStatus = 0;
    int toolboxBitmap = 0; // resource number of the tool-box bitmap
};

struct ClassEntry {
    Guid clsid;
    const char* progId = "";                   // "YARROW.YarrowCtrl.1"
    const char* versionIndependentProgId = ""; // "YARROW.YarrowCtrl", or empty
    Threading threading = Threading::Apartment;
    const char* typeName = ""; // "Yarrow Control"
    // Makes a new object with one reference, as its IUnknown.
    IUnknown* (*create)() = nullptr;
    ControlInfo control{};
};

struct TypeLibInfo {
    Guid libid;
    const char* name = ""; // "YarrowLib"
    uint16_t major = 1;
    uint16_t minor = 0;
};

struct ServerTable {
    std::span<const ClassEntry> classes;
    const TypeLibInfo* typeLib = nullptr;
};

// The creation function of a ClassEntry for class T (made with com::make).
template <class T>
IUnknown* creator()
{
    return make<T>().detach()->identity();
}

// The class factory of one entry; `counts` are the live objects and locks of
// the library that holds the entry.
Ref<IClassFactory> makeClassFactory(const ClassEntry& entry, detail::ModuleCounts* counts = nullptr);

namespace server {

// What the exported entry points do; `anchor` is any address inside the
// library, from which its path is found.
HRESULT registerServer(const ServerTable& table, const void* anchor) noexcept;
HRESULT unregisterServer(const ServerTable& table) noexcept;
HRESULT getClassObject(const ServerTable& table, detail::ModuleCounts& counts, const Guid* clsid, const Guid* iid,
                       void** out) noexcept;
HRESULT canUnloadNow(const detail::ModuleCounts& counts) noexcept;

// The path of the shared library that contains `address`.
QString modulePath(const void* address);

} // namespace server

// Signatures of the exported entry points, for a loader.
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
using DllGetClassObjectFn = HRESULT (*)(const Guid* clsid, const Guid* iid, void** out);
using DllCanUnloadNowFn = HRESULT (*)();

} // namespace com

#define COM_SERVER(table)                                                                                         \
    extern "C" [[gnu::visibility("default")]] ::com::HRESULT DllRegisterServer()                                  \
    {                                                                                                             \
        return ::com::server::registerServer(table, reinterpret_cast<const void*>(&DllRegisterServer));           \
    }                                                                                                             \
    extern "C" [[gnu::visibility("default")]] ::com::HRESULT DllUnregisterServer()                                \
    {                                                                                                             \
        return ::com::server::unregisterServer(table);                                                            \
    }                                                                                                             \
    extern "C" [[gnu::visibility("default")]] ::com::HRESULT DllGetClassObject(                                   \
        const ::com::Guid* clsid, const ::com::Guid* iid, void** out)                                             \
    {                                                                                                             \
        return ::com::server::getClassObject(table, ::com::detail::moduleCounts, clsid, iid, out);                \
    }                                                                                                             \
    extern "C" [[gnu::visibility("default")]] ::com::HRESULT DllCanUnloadNow()                                    \
    {                                                                                                             \
        return ::com::server::canUnloadNow(::com::detail::moduleCounts);                                          \
    }
