/*
 * Makes the classes of a module creatable through class factories, and writes or removes the
 * registry keys by which they are found. A ServerTable drives both jobs: registerServer and
 * unregisterServer walk its classes and optional type library inside one registry transaction,
 * while getClassObject looks up a class id in it and hands out a factory. The ModuleCounts passed
 * to the factories carries their server locks, and canUnloadNow reads it back. Exceptions stop at
 * these entry points and at CreateInstance, and come out as result codes.
 */
#include "com/server.h"

#include <registry/key.h>
#include <registry/store.h>

#include <QFileInfo>
#include <dlfcn.h>

namespace com {

namespace {

// Keeps its own copy of the class entry, so it doesn't refer back to the table it was made from.
// The counts are only pointed to and must outlive the factory; they may be null.
class ClassFactory : public Object<IClassFactory> {
public:
    ClassFactory(const ClassEntry& entry, detail::ModuleCounts* counts) : entry_(entry), counts_(counts) {}

    HRESULT CreateInstance(IUnknown* outer, const Guid& iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // Aggregation is refused whatever interface is asked for, and *out is already null by
        // then.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        try {
            // The new object's one reference goes to the caller through
            // QueryInterface; ours is dropped.
            IUnknown* object = entry_.create();
            const HRESULT hr = object->QueryInterface(iid, out);
            // If QueryInterface failed, this drops the only reference and the object goes away, so
            // the result is saved beforehand.
            object->Release();
            return hr;
        } catch (...) {
            return currentExceptionAsHResult();
        }
    }

    HRESULT LockServer(bool lock) override
    {
        // Locks and unlocks must balance, because canUnloadNow tests for exactly zero. Without
        // counts the call still succeeds but holds nothing.
        if (counts_)
            counts_->locks.fetch_add(lock ? 1 : -1, std::memory_order_relaxed);
        return S_OK;
    }

private:
    ClassEntry entry_;
    detail::ModuleCounts* counts_;
};

QString clsidKey(const Guid& clsid) { return QStringLiteral("CLSID\\") + clsid.toString(); }

QString threadingName(Threading t)
{
    switch (t) {
    case Threading::Apartment: return QStringLiteral("Apartment");
    case Threading::Free: return QStringLiteral("Free");
    case Threading::Both: return QStringLiteral("Both");
    }
    return {};
}

QString versionText(const TypeLibInfo& lib)
{
    // The minor number is written in hexadecimal: major 2, minor 26 gives "2.1a". Registration and
    // removal must both take the text from here, since it names the version's key under the
    // library.
    return QStringLiteral("%1.%2").arg(lib.major).arg(lib.minor, 0, 16);
}

bool write(const reg::Key& parent, QStringView sub, QStringView name, const QString& text)
{
    reg::Key key = parent.createSubKey(sub);
    return key && key.writeString(name, text) == reg::ERROR_SUCCESS;
}

// After the first failure the && chains write no further values and the result is false. Nothing
// is undone here; that is left to the caller's transaction. Both ProgIDs are optional, and lib may
// be null.
bool registerClass(const ClassEntry& c, const QString& path, const TypeLibInfo* lib)
{
    reg::Key key = reg::Key::create(reg::HKEY_CLASSES_ROOT, clsidKey(c.clsid));
    const QString progId = QString::fromUtf8(c.progId);
    const QString viProgId = QString::fromUtf8(c.versionIndependentProgId);
    const QString typeName = QString::fromUtf8(c.typeName);
    const QString id = c.clsid.toString();
    bool ok = key && key.writeString(u"", typeName) == reg::ERROR_SUCCESS;
    ok = ok && write(key, u"InprocServer32", u"", path);
    ok = ok && write(key, u"InprocServer32", u"ThreadingModel", threadingName(c.threading));
    if (!progId.isEmpty())
        ok = ok && write(key, u"ProgID", u"", progId);
    if (!viProgId.isEmpty())
        ok = ok && write(key, u"VersionIndependentProgID", u"", viProgId);
    if (c.control.isControl) {
        ok = ok && key.createSubKey(u"Control").isOpen();
        ok = ok && write(key, u"MiscStatus", u"", QStringLiteral("0"));
        ok = ok && write(key, u"MiscStatus\\1", u"", QString::number(c.control.miscStatus));
        ok = ok && write(key, u"ToolboxBitmap32", u"", QStringLiteral("%1, %2").arg(path).arg(c.control.toolboxBitmap));
    }
    if (lib) {
        ok = ok && write(key, u"TypeLib", u"", lib->libid.toString());
        ok = ok && write(key, u"Version", u"", versionText(*lib));
    }
    // The ProgID leads back to the class id, the reverse of the link written above. removeProgId
    // later reads this CLSID subkey to decide ownership.
    if (!progId.isEmpty()) {
        reg::Key p = reg::Key::create(reg::HKEY_CLASSES_ROOT, progId);
        ok = ok && p && p.writeString(u"", typeName) == reg::ERROR_SUCCESS;
        ok = ok && write(p, u"CLSID", u"", id);
    }
    if (!viProgId.isEmpty()) {
        reg::Key p = reg::Key::create(reg::HKEY_CLASSES_ROOT, viProgId);
        ok = ok && p && p.writeString(u"", typeName) == reg::ERROR_SUCCESS;
        ok = ok && write(p, u"CLSID", u"", id);
        if (!progId.isEmpty())
            ok = ok && write(p, u"CurVer", u"", progId);
    }
    return ok;
}

// A ProgID key is ours to remove only while it names our class.
void removeProgId(const QString& progId, const Guid& clsid)
{
    if (progId.isEmpty())
        return;
    // A missing key or value gives no text, so nothing is deleted. If another class has since
    // registered the same ProgID, the ids differ and its key stays.
    const auto text = reg::readString(reg::HKEY_CLASSES_ROOT, QString(progId + QStringLiteral("\\CLSID")));
    if (text && Guid::fromString(*text) == clsid)
        reg::deleteTree(reg::HKEY_CLASSES_ROOT, progId);
}

// Results of the deletions are ignored, so removing a class that is only partly registered, or not
// at all, is not reported as an error here.
void unregisterClass(const ClassEntry& c)
{
    removeProgId(QString::fromUtf8(c.progId), c.clsid);
    removeProgId(QString::fromUtf8(c.versionIndependentProgId), c.clsid);
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, clsidKey(c.clsid));
}

QString typeLibKey(const TypeLibInfo& lib) { return QStringLiteral("TypeLib\\") + lib.libid.toString(); }

} // namespace

Ref<IClassFactory> makeClassFactory(const ClassEntry& entry, detail::ModuleCounts* counts)
{
    return make<ClassFactory>(entry, counts);
}

namespace server {

// Finds the loaded module that contains the address. A relative file name is resolved against the
// current directory, and an empty result means that no module was found.
QString modulePath(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

// The anchor must be an address inside the module being registered, because the file found from it
// is written as every class's InprocServer32.
HRESULT registerServer(const ServerTable& table, const void* anchor) noexcept
{
    try {
        const QString path = modulePath(anchor);
        if (path.isEmpty())
            return SELFREG_E_CLASS;
        // All keys or none: a half-registered class would be found but not load.
        reg::Transaction transaction;
        if (const TypeLibInfo* lib = table.typeLib) {
            reg::Key key = reg::Key::create(reg::HKEY_CLASSES_ROOT, typeLibKey(*lib) + u'\\' + versionText(*lib));
            // Each early return leaves before commit, so the transaction ends without having been
            // committed.
            if (!key || key.writeString(u"", QString::fromUtf8(lib->name)) != reg::ERROR_SUCCESS)
                return SELFREG_E_TYPELIB;
        }
        for (const ClassEntry& c : table.classes)
            if (!registerClass(c, path, table.typeLib))
                return SELFREG_E_CLASS;
        return transaction.commit() == reg::ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

HRESULT unregisterServer(const ServerTable& table) noexcept
{
    try {
        reg::Transaction transaction;
        for (const ClassEntry& c : table.classes)
            unregisterClass(c);
        if (const TypeLibInfo* lib = table.typeLib) {
            // The version's key must go before the library's key is examined, or the library would
            // still appear to be in use. With 1.0 and 1.1 registered, removing 1.0 leaves the
            // subkey 1.1, so the library key stays.
            reg::deleteTree(reg::HKEY_CLASSES_ROOT, typeLibKey(*lib) + u'\\' + versionText(*lib));
            // The library's key goes with its last version.
            reg::Key key = reg::Key::open(reg::HKEY_CLASSES_ROOT, typeLibKey(*lib));
            if (key && key.subKeyNames().isEmpty() && key.valueNames().isEmpty()) {
                // Our own handle is closed first, so that it isn't open on the key being deleted.
                key.close();
                reg::deleteTree(reg::HKEY_CLASSES_ROOT, typeLibKey(*lib));
            }
        }
        return transaction.commit() == reg::ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

HRESULT getClassObject(const ServerTable& table, detail::ModuleCounts& counts, const Guid* clsid, const Guid* iid,
                       void** out) noexcept
{
    if (!out || !clsid || !iid)
        return E_POINTER;
    *out = nullptr;
    try {
        for (const ClassEntry& c : table.classes) {
            // The temporary reference to the factory ends with this statement. On success the
            // caller's reference from QueryInterface keeps the factory alive; if the interface
            // isn't supported, the factory is destroyed and the error is returned.
            if (c.clsid == *clsid)
                return makeClassFactory(c, &counts)->QueryInterface(*iid, out);
        }
        return CLASS_E_CLASSNOTAVAILABLE;
    } catch (...) {
        return currentExceptionAsHResult();
    }
}

HRESULT canUnloadNow(const detail::ModuleCounts& counts) noexcept
{
    // Both counts matter: a client may hold a server lock while no object exists. With 0 objects
    // and 1 lock the answer is S_FALSE, so the module stays loaded.
    return counts.objects.load() == 0 && counts.locks.load() == 0 ? S_OK : S_FALSE;
}

} // namespace server

} // namespace com
