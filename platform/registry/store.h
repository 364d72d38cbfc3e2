#pragma once
// The database behind the registry. By default the API uses
// <data root>/registry.db, opened on first use and reopened when the data root
// changes (tests point SORVIK_ROOT elsewhere). Several processes may use one
// file at once; every call is its own transaction unless a Transaction is open.
#include <registry/registry.h>

#include <QString>
#include <memory>

namespace reg {

class StoreImpl;

// The file the default store uses under the current data root.
QString defaultStoreFile();

// Closes the default store; the next call opens the one of the current data
// root. Open handles of the old store answer ERROR_INVALID_HANDLE, as they
// do when the data root changes.
void resetDefaultStore();

// Makes the API use the database `file` (created when missing) for the
// lifetime of the object; nests.
class ScopedStore {
public:
    explicit ScopedStore(const QString& file);
    ~ScopedStore();
    ScopedStore(const ScopedStore&) = delete;
    ScopedStore& operator=(const ScopedStore&) = delete;

    bool isOpen() const;
    QString fileName() const;

private:
    std::shared_ptr<StoreImpl> store_;
};

// Groups the writes of the current store into one transaction: all of them
// or none. Nested transactions join the outer one (and roll back to where
// they began when they are not committed).
class Transaction {
public:
    Transaction();
    ~Transaction(); // rolls back unless committed
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return active_; }
    LONG commit();

private:
    std::shared_ptr<StoreImpl> store_;
    bool active_ = false;
};

// Injected failures for tests. A fault matches an operation on the key whose
// full path ("HKEY_LOCAL_MACHINE\Software\...", HKEY_CLASSES_ROOT paths under
// HKEY_LOCAL_MACHINE\Software\Classes) equals `keyPath` without regard to case
// (empty: any key), and for value operations the value `valueName` (empty:
// any value). With `access` set, only opens and creates that ask for one of
// those rights fail. The operation answers `error` and changes nothing.
enum class FaultOp { OpenKey, CreateKey, QueryValue, SetValue, DeleteValue, DeleteKey };

struct Fault {
    FaultOp op = FaultOp::OpenKey;
    QString keyPath = {};
    QString valueName = {};
    LONG error = ERROR_ACCESS_DENIED;
    REGSAM access = 0;
    int times = -1; // how many matching calls fail; -1: all
};

class ScopedFault {
public:
    explicit ScopedFault(Fault fault);
    ~ScopedFault();
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;

    int hits() const; // matching calls that failed so far

private:
    int id_;
};

} // namespace reg
