#pragma once
// The database side of the registry: keys as rows with a parent, values as
// rows of a key. Used by the API only, under its lock; every method throws
// IoError when the database fails.
#include <registry/registry.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace reg {

struct IoError {
    int code;
};

struct ValueRow {
    QString name;
    DWORD type = REG_NONE;
    QByteArray data;
};

struct KeyInfo {
    DWORD subKeys = 0, maxSubKeyLen = 0, values = 0, maxValueNameLen = 0, maxValueLen = 0;
};

inline constexpr qint64 LocalMachineId = 1;
inline constexpr qint64 CurrentUserId = 2;

class StoreImpl {
public:
    explicit StoreImpl(const QString& file);
    ~StoreImpl();
    StoreImpl(const StoreImpl&) = delete;
    StoreImpl& operator=(const StoreImpl&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    const QString& file() const { return file_; }

    std::optional<qint64> child(qint64 parent, QStringView name);
    qint64 addChild(qint64 parent, QStringView name, bool loaded = false);
    bool keyExists(qint64 id);
    bool hasChildren(qint64 id);
    bool isLoaded(qint64 id);
    void removeKey(qint64 id); // with its subtree
    void clearKey(qint64 id);  // its subtree and values; the key stays
    std::optional<QString> childAt(qint64 id, DWORD index);
    std::vector<std::pair<qint64, QString>> children(qint64 id);

    // Hands the value's type and bytes to `f` without copying them; false
    // when there is no such value.
    bool readValue(qint64 key, QStringView name, const std::function<void(DWORD, QByteArrayView)>& f);
    void setValue(qint64 key, QStringView name, DWORD type, QByteArrayView data);
    bool removeValue(qint64 key, QStringView name);
    std::optional<ValueRow> valueAt(qint64 key, DWORD index);
    std::vector<ValueRow> values(qint64 key);
    KeyInfo info(qint64 key);

    // Write transactions nest as savepoints. `readOnly` begins a deferred
    // transaction for consistent multi-statement reads.
    void begin(bool readOnly = false);
    void commit();
    void rollback();
    int depth() const { return depth_; }

private:
    class Stmt;
    // Where the last enumeration of a key's values or sub-keys stood: asking
    // for the next index continues from that row instead of counting past
    // every row before it again, so that a whole enumeration stays linear.
    // Any write, here or by another connection, makes it start afresh.
    struct Cursor {
        qint64 key = -1;
        DWORD index = 0;
        qint64 afterId = 0;
        QByteArray afterName;
        qint64 stamp = -1, version = -1;
    };
    bool continues(const Cursor& c, qint64 key, DWORD index);
    void remember(Cursor& c, qint64 key, DWORD index);
    qint64 dataVersion();

    sqlite3_stmt* prepare(const char* sql);
    void exec(const char* sql);
    void createSchema();

    QString file_;
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
    int depth_ = 0;
    Cursor valueCursor_, childCursor_;
    // The values read ahead of an enumeration (from index `index` of the
    // cursor on): a key of thousands of values is read in a few statements,
    // not one for each value.
    std::vector<ValueRow> valuesAhead_;
};

// Write scope for one API call: joins an open transaction or begins one.
class WriteScope {
public:
    explicit WriteScope(StoreImpl& s) : s_(s) { s_.begin(); }
    ~WriteScope()
    {
        if (!done_) {
            try {
                s_.rollback();
            } catch (const IoError&) {
            }
        }
    }
    void commit()
    {
        s_.commit();
        done_ = true;
    }

private:
    StoreImpl& s_;
    bool done_ = false;
};

} // namespace reg
