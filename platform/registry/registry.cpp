/*
 * Implements the registry calls on top of StoreImpl databases. A typical call takes the lock
 * through guarded, resolves its handle to an OpenKey, checks the access recorded at opening, asks
 * whether a fault is injected, and then reads the store or changes it in a WriteScope that is
 * committed last. One State object holds what the calls share: the handle table, the default
 * store, the scoped stores and the faults. Root handles resolve to the current store on each call,
 * while an opened handle stays with the store it was opened on.
 */
#include "registry/registry.h"
#include "registry/keyblock.h"
#include "registry/store.h"
#include "registry/storeimpl.h"

#include "system/dataroot.h"

#include <QFile>
#include <QSaveFile>
#include <unordered_map>

namespace reg {

namespace {

// What an opened handle stands for. The id can outlive its key, which is why resolve checks that
// the key still exists. The path starts with the root's name and serves fault matching and depth
// counting.
struct OpenKey {
    std::shared_ptr<StoreImpl> store;
    qint64 id = 0;
    REGSAM access = 0;
    QString path;
};

// The remaining count lives in fault.times: it runs down to 0, while a negative count is never
// lowered and so does not run out.
struct ActiveFault {
    int id;
    Fault fault;
    int hits = 0;
};

// One lock for the handle table, the stores and the faults; the registry is
// called from the window thread nearly always, and every call is short.
struct State {
    // Recursive because calls nest: RegSetValue runs RegCreateKeyEx and RegSetValueEx while it
    // already holds the lock.
    std::recursive_mutex mutex;
    std::unordered_map<std::uint32_t, OpenKey> handles;
    // Counts upwards and closed numbers are not handed out again, so a stale handle is refused
    // rather than reaching another key.
    std::uint32_t nextHandle = 0x100;
    std::shared_ptr<StoreImpl> defaultStore;
    std::vector<std::shared_ptr<StoreImpl>> scoped;
    std::vector<ActiveFault> faults;
    int nextFault = 1;
};

State& state()
{
    // Made on first use, so it is ready even for calls during static initialization elsewhere.
    static State s;
    return s;
}

using Lock = std::lock_guard<std::recursive_mutex>;

// Afterwards these handles answer ERROR_INVALID_HANDLE. The caller holds the lock.
void dropHandlesOf(const StoreImpl* store)
{
    auto& h = state().handles;
    for (auto it = h.begin(); it != h.end();) {
        if (it->second.store.get() == store)
            it = h.erase(it);
        else
            ++it;
    }
}

// The scoped store added last wins. Otherwise the default store follows the data root: its file
// name is compared on each call, and a changed root replaces the store. The caller holds the lock.
std::shared_ptr<StoreImpl> currentStore()
{
    State& s = state();
    if (!s.scoped.empty())
        return s.scoped.back();
    const QString file = defaultStoreFile();
    if (!s.defaultStore || s.defaultStore->file() != file) {
        // Handles of the old root's store go with it.
        if (s.defaultStore)
            dropHandlesOf(s.defaultStore.get());
        s.defaultStore = std::make_shared<StoreImpl>(file);
    }
    return s.defaultStore;
}

bool isRoot(HKEY key)
{
    return key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT;
}

const QString LocalMachine = QStringLiteral("HKEY_LOCAL_MACHINE");
const QString ClassesPath = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Classes");

// Resolves a handle to its key. HKEY_CLASSES_ROOT is HKLM\Software\Classes,
// made when `createClasses` and it is missing. A handle whose key was
// deleted meanwhile (here or by another process) answers ERROR_KEY_DELETED.
LONG resolve(HKEY key, OpenKey& out, bool createClasses = false, bool checkDeleted = true)
{
    if (isRoot(key)) {
        out.store = currentStore();
        if (!out.store->isOpen())
            return ERROR_REGISTRY_IO_FAILED;
        // A root was never opened with chosen rights, so it passes the access checks.
        out.access = KEY_ALL_ACCESS;
        if (key == HKEY_CURRENT_USER) {
            out.id = CurrentUserId;
            out.path = QStringLiteral("HKEY_CURRENT_USER");
            return ERROR_SUCCESS;
        }
        if (key == HKEY_LOCAL_MACHINE) {
            out.id = LocalMachineId;
            out.path = LocalMachine;
            return ERROR_SUCCESS;
        }
        out.path = ClassesPath;
        StoreImpl& st = *out.store;
        auto software = st.child(LocalMachineId, u"Software");
        auto classes = software ? st.child(*software, u"Classes") : std::nullopt;
        if (!classes && createClasses) {
            WriteScope w(st);
            if (!software)
                software = st.addChild(LocalMachineId, u"Software");
            // Looked up again inside the write scope, since another process may have added it
            // after the first look.
            classes = st.child(*software, u"Classes");
            if (!classes)
                classes = st.addChild(*software, u"Classes");
            w.commit();
        }
        if (!classes)
            return ERROR_FILE_NOT_FOUND;
        out.id = *classes;
        return ERROR_SUCCESS;
    }
    auto& handles = state().handles;
    // Closed handles and those of a dropped store are no longer in the table and end here.
    auto it = handles.find(std::uint32_t(key));
    if (it == handles.end())
        return ERROR_INVALID_HANDLE;
    out = it->second;
    // The condition of the choice is the whole "or": without checkDeleted the answer is success
    // and the store is not asked. RegQueryValueEx uses this to save a lookup.
    return !checkDeleted || out.store->keyExists(out.id) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

HKEY newHandle(OpenKey key)
{
    State& s = state();
    const std::uint32_t h = s.nextHandle++;
    s.handles.emplace(h, std::move(key));
    return HKEY(h);
}

// The failure a test injected for this operation, or ERROR_SUCCESS.
LONG injected(FaultOp op, const QString& keyPath, QStringView valueName = {}, REGSAM access = 0)
{
    // The first match in order of creation wins, and later faults are neither counted nor used up
    // by this call. Empty or zero filter fields match anything.
    for (ActiveFault& f : state().faults) {
        const Fault& d = f.fault;
        if (d.op != op || d.times == 0)
            continue;
        if (!d.keyPath.isEmpty() && d.keyPath.compare(keyPath, Qt::CaseInsensitive) != 0)
            continue;
        if (!d.valueName.isEmpty() && d.valueName.compare(valueName, Qt::CaseInsensitive) != 0)
            continue;
        // One shared bit is enough: a fault set for KEY_SET_VALUE also hits an open that asks for
        // KEY_ALL_ACCESS.
        if (d.access != 0 && (d.access & access) == 0)
            continue;
        // With times at 2 the fault strikes twice, going 2, 1, 0, and is then passed over above.
        if (f.fault.times > 0)
            --f.fault.times;
        ++f.hits;
        return d.error;
    }
    return ERROR_SUCCESS;
}

// Skips the matching when no faults are set, which is the normal case outside tests.
LONG fault(FaultOp op, const QString& keyPath, QStringView valueName = {}, REGSAM access = 0)
{
    return state().faults.empty() ? ERROR_SUCCESS : injected(op, keyPath, valueName, access);
}

// Splits a sub-key path into its components; one trailing separator is
// allowed, an empty component anywhere else is not.
LONG splitPath(QStringView path, QList<QStringView>& parts)
{
    parts.clear();
    // "A\B\" gives A and B, and a lone "\" means the key itself, like an empty path. "\A" still
    // has an empty first component and is refused below.
    if (path.endsWith(u'\\'))
        path.chop(1);
    if (path.isEmpty())
        return ERROR_SUCCESS;
    for (QStringView part : path.split(u'\\')) {
        if (part.isEmpty())
            return ERROR_BAD_PATHNAME;
        if (part.size() > MaxKeyNameLength || part.contains(QChar(0)))
            return ERROR_INVALID_PARAMETER;
        parts.append(part);
    }
    return ERROR_SUCCESS;
}

// The level of a key below its root, from its full path.
int depthOf(const OpenKey& k)
{
    // Counts separators: HKEY_LOCAL_MACHINE is level 0, and HKEY_CLASSES_ROOT is level 2 because
    // its path is spelled out as HKEY_LOCAL_MACHINE\Software\Classes.
    return int(k.path.count(u'\\'));
}

// Walks `parts` down from `at`; on success `at` is the last key, with its
// path extended by the stored spellings.
LONG walk(OpenKey& at, const QList<QStringView>& parts)
{
    for (QStringView part : parts) {
        const auto id = at.store->child(at.id, part);
        // On a miss `at` stays at the last key that was found.
        if (!id)
            return ERROR_FILE_NOT_FOUND;
        at.id = *id;
        at.path += u'\\' + part.toString();
    }
    return ERROR_SUCCESS;
}

// The key `subKey` below `key`.
LONG findKey(HKEY key, QStringView subKey, OpenKey& k, QList<QStringView>& parts)
{
    // Works because ERROR_SUCCESS is zero, so only failures enter the branch. The path is checked
    // before the handle, so a malformed path is reported even for a bad handle.
    if (LONG rc = splitPath(subKey, parts))
        return rc;
    if (LONG rc = resolve(key, k))
        return rc;
    return walk(k, parts);
}

// The buffer conventions of value reads: the size alone without a buffer,
// "more data" with the needed size for a buffer too small.
LONG giveData(DWORD t, QByteArrayView bytes, DWORD* type, BYTE* data, DWORD* cbData)
{
    if (type)
        *type = t;
    if (!cbData)
        return ERROR_SUCCESS;
    const DWORD size = DWORD(bytes.size());
    // Saved before the size is overwritten. For a 5-byte value and a 4-byte buffer the caller gets
    // 5 in *cbData and ERROR_MORE_DATA, and no byte is copied.
    const DWORD room = *cbData;
    *cbData = size;
    if (!data)
        return ERROR_SUCCESS;
    if (room < size)
        return ERROR_MORE_DATA;
    std::copy_n(bytes.data(), size, reinterpret_cast<char*>(data));
    return ERROR_SUCCESS;
}

// Runs `f` under the lock, turning database failures into their result.
template<typename F>
LONG guarded(F&& f)
{
    // Held for the whole of `f`, including calls it makes to other registry functions. Exceptions
    // other than the two caught here pass through.
    Lock lock(state().mutex);
    try {
        return f();
    } catch (const IoError&) {
        return ERROR_REGISTRY_IO_FAILED;
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    }
}

LONG readFile(const QString& file, QByteArray& bytes)
{
    QFile f(file);
    if (!f.exists())
        return ERROR_FILE_NOT_FOUND;
    if (!f.open(QIODevice::ReadOnly))
        return ERROR_ACCESS_DENIED;
    // Checked before reading, so an oversized file is not pulled into memory only for decodeBlock
    // to refuse it.
    if (f.size() > MaxBlockSize)
        return ERROR_BADDB;
    bytes = f.readAll();
    return ERROR_SUCCESS;
}

// Replaces the contents of a key with those of a block. Everything that can be refused is checked
// before the store is changed: rights, the block itself, depth and injected faults.
LONG restore(HKEY key, QByteArrayView block)
{
    OpenKey k;
    if (LONG rc = resolve(key, k, true))
        return rc;
    if (!(k.access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    BlockKey root;
    int depth = 0;
    if (LONG rc = decodeBlock(block, &root, &depth))
        return rc;
    // A key at level 3 with a block two levels deep would reach level 5, and that sum must stay
    // within the limit.
    if (depthOf(k) + depth > MaxKeyDepth)
        return ERROR_INVALID_PARAMETER;
    if (LONG rc = fault(FaultOp::SetValue, k.path))
        return rc;
    // Clearing and refilling share one scope, so the emptied key is not committed on its own when
    // the refill fails.
    WriteScope w(*k.store);
    k.store->clearKey(k.id);
    writeBlock(*k.store, k.id, root);
    w.commit();
    return ERROR_SUCCESS;
}

} // namespace

QString defaultStoreFile()
{
    return sys::dataRoot() + QStringLiteral("/registry.db");
}

// Handles into the store go with it, and the next call that needs the default store opens it anew.
void resetDefaultStore()
{
    Lock lock(state().mutex);
    if (state().defaultStore) {
        dropHandlesOf(state().defaultStore.get());
        state().defaultStore.reset();
    }
}

ScopedStore::ScopedStore(const QString& file) : store_(std::make_shared<StoreImpl>(file))
{
    Lock lock(state().mutex);
    state().scoped.push_back(store_);
}

ScopedStore::~ScopedStore()
{
    Lock lock(state().mutex);
    auto& v = state().scoped;
    // Removed by identity rather than popped, so scopes may end in another order than they began.
    v.erase(std::remove(v.begin(), v.end(), store_), v.end());
    dropHandlesOf(store_.get());
}

bool ScopedStore::isOpen() const { return store_->isOpen(); }
QString ScopedStore::fileName() const { return store_->file(); }

Transaction::Transaction()
{
    Lock lock(state().mutex);
    // Kept for commit and rollback, so both reach the store the transaction began on even if
    // another store becomes current meanwhile.
    store_ = currentStore();
    try {
        // If this throws, active_ stays false: commit then answers ERROR_REGISTRY_IO_FAILED and
        // the destructor does nothing.
        store_->begin();
        active_ = true;
    } catch (const IoError&) {
    }
}

Transaction::~Transaction()
{
    if (!active_)
        return;
    Lock lock(state().mutex);
    // A failed rollback is swallowed, because an exception must not leave a destructor.
    try {
        store_->rollback();
    } catch (const IoError&) {
    }
}

LONG Transaction::commit()
{
    if (!active_)
        return ERROR_REGISTRY_IO_FAILED;
    return guarded([&] {
        store_->commit();
        // Reached only when the commit did not throw, so after a failed one the destructor still
        // rolls back.
        active_ = false;
        return ERROR_SUCCESS;
    });
}

ScopedFault::ScopedFault(Fault f)
{
    Lock lock(state().mutex);
    // The list moves its entries when other faults are removed, so a fault is found again by
    // number, not by position or address.
    id_ = state().nextFault++;
    state().faults.push_back({id_, std::move(f)});
}

ScopedFault::~ScopedFault()
{
    Lock lock(state().mutex);
    auto& v = state().faults;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const ActiveFault& f) { return f.id == id_; }), v.end());
}

int ScopedFault::hits() const
{
    Lock lock(state().mutex);
    for (const ActiveFault& f : state().faults)
        if (f.id == id_)
            return f.hits;
    return 0;
}

LONG RegOpenKeyEx(HKEY key, QStringView subKey, DWORD /*options*/, REGSAM samDesired, HKEY* result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = HKEY_NULL;
    return guarded([&] {
        QList<QStringView> parts;
        OpenKey k;
        if (LONG rc = findKey(key, subKey, k, parts))
            return rc;
        // Asked after the lookup, so a missing key answers ERROR_FILE_NOT_FOUND even when a fault
        // is set for its path.
        if (LONG rc = fault(FaultOp::OpenKey, k.path, {}, samDesired))
            return rc;
        // The rights asked for are recorded here and checked by the later calls on this handle.
        k.access = samDesired;
        *result = newHandle(std::move(k));
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKey(HKEY key, QStringView subKey, HKEY* result)
{
    return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result);
}

// Walks down the path and adds what is missing, all in one write scope: a refusal halfway returns
// before the commit. *result is HKEY_NULL unless the whole call succeeds.
LONG RegCreateKeyEx(HKEY key, QStringView subKey, DWORD /*options*/, REGSAM samDesired, HKEY* result,
                    DWORD* disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = HKEY_NULL;
    return guarded([&] {
        QList<QStringView> parts;
        if (LONG rc = splitPath(subKey, parts))
            return rc;
        OpenKey k;
        if (LONG rc = resolve(key, k, true))
            return rc;
        if (depthOf(k) + parts.size() > MaxKeyDepth)
            return ERROR_INVALID_PARAMETER;
        // Kept apart because `k` moves down the path while the right to create belongs to the
        // handle passed in.
        const REGSAM parentAccess = k.access;
        WriteScope w(*k.store);
        bool created = false;
        for (QStringView part : parts) {
            const QString path = k.path + u'\\' + part.toString();
            if (const auto id = k.store->child(k.id, part)) {
                k.id = *id;
                k.path = path;
                continue;
            }
            // Asked for the first missing key only, as the ones after it lie inside a key made by
            // this call. Opening a path that exists does not need this right.
            if (!created && !(parentAccess & KEY_CREATE_SUB_KEY))
                return ERROR_ACCESS_DENIED;
            // Asked with the path of each new key, so a fault can strike in the middle of a long
            // path.
            if (LONG rc = fault(FaultOp::CreateKey, path, {}, samDesired))
                return rc;
            k.id = k.store->addChild(k.id, part);
            k.path = path;
            created = true;
        }
        // When nothing was missing, the fault is asked once for the final key; existing keys on
        // the way are not asked about.
        if (!created) {
            if (LONG rc = fault(FaultOp::CreateKey, k.path, {}, samDesired))
                return rc;
        }
        // Comes before the outputs, so that a commit that throws leaves no handle behind.
        w.commit();
        if (disposition)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        k.access = samDesired;
        *result = newHandle(std::move(k));
        return ERROR_SUCCESS;
    });
}

LONG RegCreateKey(HKEY key, QStringView subKey, HKEY* result)
{
    return RegCreateKeyEx(key, subKey, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, result);
}

LONG RegCloseKey(HKEY key)
{
    // Roots are not in the handle table and can be "closed" any number of times.
    if (isRoot(key))
        return ERROR_SUCCESS;
    Lock lock(state().mutex);
    return state().handles.erase(std::uint32_t(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, QStringView valueName, DWORD* type, BYTE* data, DWORD* cbData)
{
    if (data && !cbData)
        return ERROR_INVALID_PARAMETER;
    return guarded([&] {
        // The hot path: a found value proves its key exists.
        OpenKey k;
        // Neither makes Software\Classes for a read nor checks that the key exists; the latter is
        // made up for below when no value is found.
        if (LONG rc = resolve(key, k, false, false))
            return rc;
        if (!(k.access & KEY_QUERY_VALUE))
            return ERROR_ACCESS_DENIED;
        if (LONG rc = fault(FaultOp::QueryValue, k.path, valueName))
            return rc;
        // readValue only tells whether the value exists, so the outcome of the buffer handling
        // comes out of the callback through this variable.
        LONG rc = ERROR_SUCCESS;
        const bool found = k.store->readValue(
            k.id, valueName, [&](DWORD t, QByteArrayView bytes) { rc = giveData(t, bytes, type, data, cbData); });
        if (!found)
            return k.store->keyExists(k.id) ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        return rc;
    });
}

LONG RegSetValueEx(HKEY key, QStringView valueName, DWORD type, const BYTE* data, DWORD cbData)
{
    if ((!data && cbData > 0) || valueName.size() > MaxValueNameLength || valueName.contains(QChar(0)))
        return ERROR_INVALID_PARAMETER;
    return guarded([&] {
        OpenKey k;
        // A write through HKEY_CLASSES_ROOT makes Software\Classes when it is missing, where a
        // read answers ERROR_FILE_NOT_FOUND.
        if (LONG rc = resolve(key, k, true))
            return rc;
        if (!(k.access & KEY_SET_VALUE))
            return ERROR_ACCESS_DENIED;
        if (LONG rc = fault(FaultOp::SetValue, k.path, valueName))
            return rc;
        WriteScope w(*k.store);
        k.store->setValue(k.id, valueName, type,
                          QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(cbData)));
        w.commit();
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValue(HKEY key, QStringView valueName)
{
    return guarded([&] {
        OpenKey k;
        if (LONG rc = resolve(key, k))
            return rc;
        // Deleting a value needs the same right as writing one.
        if (!(k.access & KEY_SET_VALUE))
            return ERROR_ACCESS_DENIED;
        if (LONG rc = fault(FaultOp::DeleteValue, k.path, valueName))
            return rc;
        WriteScope w(*k.store);
        const bool removed = k.store->removeValue(k.id, valueName);
        w.commit();
        return removed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

// Sets the default value of a sub-key, creating the key if needed. The text comes without its
// terminator, which is added here.
LONG RegSetValue(HKEY key, QStringView subKey, DWORD type, QByteArrayView text)
{
    if (type != REG_SZ)
        return ERROR_INVALID_PARAMETER;
    return guarded([&] {
        HKEY sub = HKEY_NULL;
        if (LONG rc = RegCreateKeyEx(key, subKey, 0, KEY_SET_VALUE, &sub))
            return rc;
        QByteArray data = text.toByteArray();
        data.append('\0');
        // The nested call turns database failures into codes instead of throwing, so the close
        // below is reached.
        const LONG rc = RegSetValueEx(sub, {}, REG_SZ, reinterpret_cast<const BYTE*>(data.constData()),
                                      DWORD(data.size()));
        RegCloseKey(sub);
        return rc;
    });
}

LONG RegQueryValue(HKEY key, QStringView subKey, char* data, LONG* cbData)
{
    if (data && !cbData)
        return ERROR_INVALID_PARAMETER;
    return guarded([&] {
        HKEY sub = HKEY_NULL;
        if (LONG rc = RegOpenKeyEx(key, subKey, 0, KEY_QUERY_VALUE, &sub))
            return rc;
        // The caller's size is a LONG and the inner call wants a DWORD, so it goes through a
        // local. It is copied back on failure too, which gives the needed size along with
        // ERROR_MORE_DATA.
        DWORD size = cbData ? DWORD(*cbData) : 0;
        const LONG rc = RegQueryValueEx(sub, {}, nullptr, reinterpret_cast<BYTE*>(data), cbData ? &size : nullptr);
        RegCloseKey(sub);
        if (cbData)
            *cbData = LONG(size);
        return rc;
    });
}

LONG RegDeleteKey(HKEY key, QStringView subKey)
{
    return guarded([&] {
        QList<QStringView> parts;
        OpenKey k;
        if (LONG rc = findKey(key, subKey, k, parts))
            return rc;
        // The isRoot test stops HKEY_CLASSES_ROOT from deleting itself, and the ids stop handles
        // opened on the other two roots with an empty path. A key with sub-keys has to go through
        // RegDeleteTree.
        if ((parts.isEmpty() && isRoot(key)) || k.id == LocalMachineId || k.id == CurrentUserId
            || k.store->hasChildren(k.id))
            return ERROR_ACCESS_DENIED;
        if (LONG rc = fault(FaultOp::DeleteKey, k.path))
            return rc;
        WriteScope w(*k.store);
        k.store->removeKey(k.id);
        w.commit();
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteTree(HKEY key, QStringView subKey)
{
    return guarded([&] {
        QList<QStringView> parts;
        OpenKey k;
        if (LONG rc = findKey(key, subKey, k, parts))
            return rc;
        if (LONG rc = fault(FaultOp::DeleteKey, k.path))
            return rc;
        WriteScope w(*k.store);
        // An empty path empties the key but keeps it, so its handle stays valid. The two roots are
        // likewise only emptied.
        if (parts.isEmpty() || k.id == LocalMachineId || k.id == CurrentUserId)
            k.store->clearKey(k.id);
        else
            k.store->removeKey(k.id);
        w.commit();
        return ERROR_SUCCESS;
    });
}

namespace {

LONG giveName(const QString& found, QString* name, DWORD* cchName)
{
    if (cchName) {
        // The room must include a terminator: a name of 5 characters needs *cchName of at least 6
        // and sets it to 5. When the room is too small, the count is left as it was.
        if (DWORD(found.size()) >= *cchName)
            return ERROR_MORE_DATA;
        *cchName = DWORD(found.size());
    }
    if (name)
        *name = found;
    return ERROR_SUCCESS;
}

} // namespace

LONG RegEnumKeyEx(HKEY key, DWORD index, QString* name, DWORD* cchName)
{
    return guarded([&] {
        OpenKey k;
        if (LONG rc = resolve(key, k))
            return rc;
        if (!(k.access & KEY_ENUMERATE_SUB_KEYS))
            return ERROR_ACCESS_DENIED;
        // The index is a position in the current list. Deleting while counting upwards therefore
        // skips entries, and index 0 has to be asked again instead.
        const auto found = k.store->childAt(k.id, index);
        if (!found)
            return ERROR_NO_MORE_ITEMS;
        return giveName(*found, name, cchName);
    });
}

LONG RegEnumValue(HKEY key, DWORD index, QString* name, DWORD* cchName, DWORD* type, BYTE* data,
                  DWORD* cbData)
{
    if (data && !cbData)
        return ERROR_INVALID_PARAMETER;
    return guarded([&] {
        OpenKey k;
        if (LONG rc = resolve(key, k))
            return rc;
        if (!(k.access & KEY_QUERY_VALUE))
            return ERROR_ACCESS_DENIED;
        const auto v = k.store->valueAt(k.id, index);
        if (!v)
            return ERROR_NO_MORE_ITEMS;
        // The name comes first: if its room is too small, type, data and size stay untouched.
        if (LONG rc = giveName(v->name, name, cchName))
            return rc;
        if (LONG rc = fault(FaultOp::QueryValue, k.path, v->name))
            return rc;
        return giveData(v->type, v->data, type, data, cbData);
    });
}

LONG RegEnumValues(HKEY key, std::vector<RegValue>* values)
{
    if (!values)
        return ERROR_INVALID_PARAMETER;
    // Emptied before the handle is checked, so a failed call leaves no old entries behind.
    values->clear();
    return guarded([&] {
        OpenKey k;
        if (LONG rc = resolve(key, k))
            return rc;
        if (!(k.access & KEY_QUERY_VALUE))
            return ERROR_ACCESS_DENIED;
        // A value hit by an injected fault is left out and the rest still follow, unlike
        // RegEnumValue, which returns the error.
        for (ValueRow& v : k.store->values(k.id))
            if (fault(FaultOp::QueryValue, k.path, v.name) == ERROR_SUCCESS)
                values->push_back(RegValue{std::move(v.name), v.type, std::move(v.data)});
        return LONG(ERROR_SUCCESS);
    });
}

LONG RegQueryInfoKey(HKEY key, DWORD* subKeys, DWORD* maxSubKeyLen, DWORD* values, DWORD* maxValueNameLen,
                     DWORD* maxValueLen)
{
    return guarded([&] {
        OpenKey k;
        if (LONG rc = resolve(key, k))
            return rc;
        if (!(k.access & KEY_QUERY_VALUE))
            return ERROR_ACCESS_DENIED;
        // All figures come from one query; callers pass null for those they do not want.
        const KeyInfo info = k.store->info(k.id);
        if (subKeys)
            *subKeys = info.subKeys;
        if (maxSubKeyLen)
            *maxSubKeyLen = info.maxSubKeyLen;
        if (values)
            *values = info.values;
        if (maxValueNameLen)
            *maxValueNameLen = info.maxValueNameLen;
        if (maxValueLen)
            *maxValueLen = info.maxValueLen;
        return ERROR_SUCCESS;
    });
}

LONG RegSaveKeyToBlock(HKEY key, QByteArray* block)
{
    if (!block)
        return ERROR_INVALID_PARAMETER;
    return guarded([&] {
        OpenKey k;
        if (LONG rc = resolve(key, k))
            return rc;
        // Needs both rights at once, because a block holds values as well as sub-keys.
        if ((k.access & (KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS)) != (KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS))
            return ERROR_ACCESS_DENIED;
        // One snapshot, even while another process writes.
        k.store->begin(true);
        LONG rc = ERROR_SUCCESS;
        // Whatever is thrown, the snapshot is ended first and the exception passed on for guarded
        // to translate.
        try {
            rc = encodeBlock(*k.store, k.id, block);
        } catch (...) {
            k.store->rollback();
            throw;
        }
        // Also reached when encodeBlock refuses a subtree that is too deep: nothing was written,
        // so committing merely ends the snapshot.
        k.store->commit();
        return rc;
    });
}

LONG RegRestoreKeyFromBlock(HKEY key, QByteArrayView block)
{
    return guarded([&] { return restore(key, block); });
}

// Takes no lock, since decoding works on the bytes alone. The decoded tree is discarded.
LONG RegCheckKeyBlock(QByteArrayView block)
{
    BlockKey root;
    return decodeBlock(block, &root);
}

LONG RegSaveKey(HKEY key, const QString& file)
{
    QByteArray block;
    if (LONG rc = RegSaveKeyToBlock(key, &block))
        return rc;
    // Written beside the target and renamed over it: a failed save leaves
    // the old file.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return ERROR_ACCESS_DENIED;
    // A short write returns without commit, and QSaveFile then discards its temporary file.
    if (f.write(block) != block.size() || !f.commit())
        return ERROR_WRITE_FAULT;
    return ERROR_SUCCESS;
}

LONG RegRestoreKey(HKEY key, const QString& file)
{
    QByteArray bytes;
    if (LONG rc = readFile(file, bytes))
        return rc;
    return RegRestoreKeyFromBlock(key, bytes);
}

// Hangs the contents of a saved file below a root as a new key. The name must be a single
// component, since only a direct child of the root can be loaded. File and block are dealt with
// before the lock is taken, so other callers do not wait for the disk.
LONG RegLoadKey(HKEY key, QStringView subKey, const QString& file)
{
    if ((key != HKEY_LOCAL_MACHINE && key != HKEY_CURRENT_USER) || subKey.isEmpty()
        || subKey.contains(u'\\') || subKey.size() > MaxKeyNameLength || subKey.contains(QChar(0)))
        return ERROR_INVALID_PARAMETER;
    QByteArray bytes;
    if (LONG rc = readFile(file, bytes))
        return rc;
    BlockKey root;
    int depth = 0;
    if (LONG rc = decodeBlock(bytes, &root, &depth))
        return rc;
    return guarded([&] {
        OpenKey k;
        if (LONG rc = resolve(key, k))
            return rc;
        // The extra 1 is the loaded key itself: a block with values only, at depth 0, still adds a
        // level.
        if (depthOf(k) + 1 + depth > MaxKeyDepth)
            return ERROR_INVALID_PARAMETER;
        const QString path = k.path + u'\\' + subKey.toString();
        if (LONG rc = fault(FaultOp::CreateKey, path))
            return rc;
        // Removing a leftover key and writing its replacement share this scope, so one is not
        // committed without the other.
        WriteScope w(*k.store);
        if (const auto existing = k.store->child(k.id, subKey)) {
            // A key still loaded by a process that ended before unloading it.
            if (!k.store->isLoaded(*existing))
                return ERROR_ALREADY_EXISTS;
            k.store->removeKey(*existing);
        }
        // The last argument of addChild marks the key as loaded, which is what lets RegUnLoadKey
        // remove it later.
        writeBlock(*k.store, k.store->addChild(k.id, subKey, true), root);
        w.commit();
        return ERROR_SUCCESS;
    });
}

LONG RegUnLoadKey(HKEY key, QStringView subKey)
{
    if ((key != HKEY_LOCAL_MACHINE && key != HKEY_CURRENT_USER) || subKey.isEmpty() || subKey.contains(u'\\'))
        return ERROR_INVALID_PARAMETER;
    return guarded([&] {
        OpenKey k;
        if (LONG rc = resolve(key, k))
            return rc;
        const auto existing = k.store->child(k.id, subKey);
        if (!existing)
            return ERROR_FILE_NOT_FOUND;
        // Protects ordinary keys: only one that RegLoadKey put there may be taken away by this
        // call.
        if (!k.store->isLoaded(*existing))
            return ERROR_INVALID_PARAMETER;
        WriteScope w(*k.store);
        // Nothing goes back to the file, so changes made since loading are lost unless RegSaveKey
        // was called before.
        k.store->removeKey(*existing);
        w.commit();
        return ERROR_SUCCESS;
    });
}

} // namespace reg
