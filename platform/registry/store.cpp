/*
 * Keeps a tree of named keys and their typed values in one SQLite file, with keys linked to their
 * parent by id and values to their key by id. Lookups, changes and listings run through Stmt,
 * which borrows a prepared statement from a cache and turns SQLite errors into a thrown IoError.
 * begin, commit and rollback nest by a depth counter, and the multi-statement deletions rely on
 * the caller to open such a transaction. Reading by index keeps a cursor per kind of item, trusted
 * only while the change counters it was stamped with still match.
 */
#include "registry/storeimpl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>

namespace reg {

namespace {

// Gives the form stored in lname, on which lookups, uniqueness and sub-key order rest: "Software"
// and "SOFTWARE" both become "software". Changing the result would leave names already stored
// under the old form unreachable.
QByteArray fold(QStringView name)
{
    // Nearly every name is ASCII: fold it without the round trip through
    // a folded QString.
    QByteArray out(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // One character outside ASCII discards the partial result and folds the whole name through
        // QString.
        if (c >= 0x80)
            return name.toString().toCaseFolded().toUtf8();
        out[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return out;
}

QString columnText(sqlite3_stmt* st, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                             sqlite3_column_bytes(st, col));
}

QByteArray columnBlob(sqlite3_stmt* st, int col)
{
    // SQLite's memory is good only until the statement moves on or is reset, so the bytes are
    // copied. A zero-length blob comes back as a null pointer and gives an empty array.
    const void* p = sqlite3_column_blob(st, col);
    const int n = sqlite3_column_bytes(st, col);
    return n > 0 ? QByteArray(static_cast<const char*>(p), n) : QByteArray();
}

// Must equal the number the script in createSchema() writes to user_version; otherwise each open
// would run that script again.
constexpr int SchemaVersion = 1;

} // namespace

// A cached statement, reset and unbound when it goes out of scope.
class StoreImpl::Stmt {
public:
    // Two live Stmt objects on the same cached statement would share one cursor, and the first to
    // go would reset the other. Nested calls must therefore not reach the same SQL while a row is
    // still in use.
    Stmt(StoreImpl& s, const char* sql) : st_(s.prepare(sql)) {}
    ~Stmt()
    {
        // The result is ignored because reset repeats the error of the last step, which step() has
        // already thrown.
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& bind(int i, qint64 v)
    {
        check(sqlite3_bind_int64(st_, i, v));
        return *this;
    }
    Stmt& bind(int i, const QByteArray& text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text: callers pass temporaries such as
        // fold(name), which are gone before step() runs. An empty name binds as empty text, which
        // the NOT NULL columns accept.
        check(sqlite3_bind_text(st_, i, text.constData(), int(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Stmt& bindBlob(int i, QByteArrayView data)
    {
        // An empty blob still binds as a blob, not as NULL.
        check(sqlite3_bind_blob(st_, i, data.isEmpty() ? "" : data.data(), int(data.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    bool step()
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw IoError{rc};
    }
    void run()
    {
        while (step()) {
        }
    }
    sqlite3_stmt* get() const { return st_; }
    qint64 int64(int col) const { return sqlite3_column_int64(st_, col); }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            throw IoError{rc};
    }
    sqlite3_stmt* st_;
};

// A database that cannot be opened or set up does not make the constructor throw IoError; the
// object is left without a connection, and prepare() then reports SQLITE_CANTOPEN.
StoreImpl::StoreImpl(const QString& file) : file_(file)
{
    // SQLITE_OPEN_CREATE creates the file but not its directories.
    QDir().mkpath(QFileInfo(file).absolutePath());
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // too.
        sqlite3_close(db);
        return;
    }
    db_ = db;
    // Other processes may hold the write lock for a moment.
    sqlite3_busy_timeout(db_, 5000);
    try {
        // WAL keeps every committed write across a killed process; NORMAL
        // syncs at checkpoints, so a power cut may lose the newest commits
        // but never damages the file. Two processes opening a new store at
        // once can find the other one switching the journal, which the busy
        // handler does not wait for: that is tried again for as long.
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            try {
                exec("PRAGMA journal_mode=WAL");
                exec("PRAGMA synchronous=NORMAL");
                createSchema();
                break;
            } catch (const IoError& e) {
                // The low byte of an extended code is its primary code: SQLITE_BUSY_RECOVERY, 261,
                // gives 5, which is SQLITE_BUSY.
                const int primary = e.code & 0xff;
                if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || waited.elapsed() > 5000)
                    throw;
                QThread::msleep(5);
            }
        }
    } catch (const IoError&) {
        // sqlite3_close refuses a connection that still has prepared statements, so the cache is
        // emptied first.
        for (auto& [sql, st] : statements_)
            sqlite3_finalize(st);
        statements_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

StoreImpl::~StoreImpl()
{
    for (auto& [sql, st] : statements_)
        sqlite3_finalize(st);
    if (db_)
        sqlite3_close(db_);
}

// The cache keeps ownership of the returned statement, so callers must not finalize it. A failed
// prepare is not cached and is tried again on the next call.
sqlite3_stmt* StoreImpl::prepare(const char* sql)
{
    if (!db_)
        throw IoError{SQLITE_CANTOPEN};
    auto it = statements_.find(sql);
    if (it != statements_.end())
        return it->second;
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK)
        throw IoError{rc};
    statements_.emplace(sql, st);
    return st;
}

void StoreImpl::exec(const char* sql)
{
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw IoError{rc};
}

// A new file has user_version 0 and gets the tables and both root keys in one transaction. When
// two processes arrive together, the second waits at BEGIN IMMEDIATE, and its script then leaves
// existing tables and rows as they are.
void StoreImpl::createSchema()
{
    {
        Stmt v(*this, "PRAGMA user_version");
        if (v.step() && v.int64(0) == SchemaVersion)
            return;
    }
    exec("BEGIN IMMEDIATE");
    try {
        // AUTOINCREMENT: a key id is never reused, so a handle to a deleted
        // key can never reach a newer one.
        exec("CREATE TABLE IF NOT EXISTS keys("
             " id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " parent INTEGER NOT NULL,"
             " name TEXT NOT NULL,"
             " lname TEXT NOT NULL,"
             " loaded INTEGER NOT NULL DEFAULT 0,"
             " UNIQUE(parent, lname));"
             "CREATE TABLE IF NOT EXISTS vals("
             " id INTEGER PRIMARY KEY,"
             " key INTEGER NOT NULL,"
             " name TEXT NOT NULL,"
             " lname TEXT NOT NULL,"
             " type INTEGER NOT NULL,"
             " data BLOB NOT NULL);"
             "CREATE UNIQUE INDEX IF NOT EXISTS vals_name ON vals(key, lname);"
             "CREATE INDEX IF NOT EXISTS vals_order ON vals(key, id);"
             "INSERT OR IGNORE INTO keys(id, parent, name, lname) VALUES"
             " (1, 0, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine'),"
             " (2, 0, 'HKEY_CURRENT_USER', 'hkey_current_user');"
             "PRAGMA user_version=1;");
        exec("COMMIT");
    } catch (const IoError&) {
        // Called directly rather than through exec(), so that a failing rollback cannot replace
        // the error being rethrown.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::optional<qint64> StoreImpl::child(qint64 parent, QStringView name)
{
    Stmt st(*this, "SELECT id FROM keys WHERE parent=?1 AND lname=?2");
    st.bind(1, parent).bind(2, fold(name));
    if (st.step())
        return st.int64(0);
    return std::nullopt;
}

// Does not look for an existing key first: a name that differs only in case breaks UNIQUE(parent,
// lname) and throws IoError.
qint64 StoreImpl::addChild(qint64 parent, QStringView name, bool loaded)
{
    Stmt st(*this, "INSERT INTO keys(parent, name, lname, loaded) VALUES(?1, ?2, ?3, ?4)");
    st.bind(1, parent).bind(2, name.toUtf8()).bind(3, fold(name)).bind(4, loaded ? 1 : 0);
    st.run();
    // This is the connection's latest insert, so no other insert may come between.
    return sqlite3_last_insert_rowid(db_);
}

bool StoreImpl::keyExists(qint64 id)
{
    Stmt st(*this, "SELECT 1 FROM keys WHERE id=?1");
    st.bind(1, id);
    return st.step();
}

bool StoreImpl::hasChildren(qint64 id)
{
    Stmt st(*this, "SELECT 1 FROM keys WHERE parent=?1 LIMIT 1");
    st.bind(1, id);
    return st.step();
}

bool StoreImpl::isLoaded(qint64 id)
{
    Stmt st(*this, "SELECT loaded FROM keys WHERE id=?1");
    st.bind(1, id);
    return st.step() && st.int64(0) != 0;
}

// Removes everything below the key and its own values, but not the key. With 11 under 10 and 12
// under 11, clearing 10 deletes the values of 10, 11 and 12 and the keys 11 and 12.
void StoreImpl::clearKey(qint64 id)
{
    {
        // Values go first: the walk finds descendants through their rows in keys, and once those
        // were deleted the values could no longer be traced.
        Stmt st(*this, "WITH RECURSIVE t(id) AS (SELECT id FROM keys WHERE parent=?1"
                       " UNION ALL SELECT k.id FROM keys k JOIN t ON k.parent=t.id)"
                       " DELETE FROM vals WHERE key IN t OR key=?1");
        st.bind(1, id).run();
    }
    Stmt st(*this, "WITH RECURSIVE t(id) AS (SELECT id FROM keys WHERE parent=?1"
                   " UNION ALL SELECT k.id FROM keys k JOIN t ON k.parent=t.id)"
                   " DELETE FROM keys WHERE id IN t");
    st.bind(1, id).run();
}

void StoreImpl::removeKey(qint64 id)
{
    clearKey(id);
    Stmt st(*this, "DELETE FROM keys WHERE id=?1");
    st.bind(1, id).run();
}

// This number changes when another connection commits, not for this connection's own writes; those
// are covered by sqlite3_total_changes64, so cursors store both.
qint64 StoreImpl::dataVersion()
{
    Stmt st(*this, "PRAGMA data_version");
    return st.step() ? st.int64(0) : -1;
}

// True only for the index right after the last one read, in the same key and with both counters
// unchanged: after index 4, only 5 continues. A write to any other key also ends the run.
bool StoreImpl::continues(const Cursor& c, qint64 key, DWORD index)
{
    return index > 0 && c.key == key && c.index + 1 == index && c.stamp == sqlite3_total_changes64(db_)
        && c.version == dataVersion();
}

void StoreImpl::remember(Cursor& c, qint64 key, DWORD index)
{
    c.key = key;
    c.index = index;
    c.stamp = sqlite3_total_changes64(db_);
    c.version = dataVersion();
}

// A sequential read seeks past the last folded name instead of counting rows again with OFFSET, so
// listing a large key does not slow down with each index.
std::optional<QString> StoreImpl::childAt(qint64 id, DWORD index)
{
    const bool next = continues(childCursor_, id, index);
    Stmt st(*this, next ? "SELECT name, lname FROM keys WHERE parent=?1 AND lname>?2 ORDER BY lname LIMIT 1"
                        : "SELECT name, lname FROM keys WHERE parent=?1 ORDER BY lname LIMIT 1 OFFSET ?2");
    st.bind(1, id);
    if (next)
        st.bind(2, childCursor_.afterName);
    else
        st.bind(2, qint64(index));
    if (!st.step()) {
        // No key has the id -1, so the next call counts from the start.
        childCursor_.key = -1;
        return std::nullopt;
    }
    childCursor_.afterName = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)),
                                        sqlite3_column_bytes(st.get(), 1));
    remember(childCursor_, id, index);
    return columnText(st.get(), 0);
}

// The list is complete and the statement reset on return, so a caller may change keys or call this
// again for each child.
std::vector<std::pair<qint64, QString>> StoreImpl::children(qint64 id)
{
    std::vector<std::pair<qint64, QString>> out;
    Stmt st(*this, "SELECT id, name FROM keys WHERE parent=?1 ORDER BY lname");
    st.bind(1, id);
    while (st.step())
        out.emplace_back(st.int64(0), columnText(st.get(), 1));
    return out;
}

// The callback gets a view into SQLite's memory that ends with the call, so it must copy what it
// keeps, and it must not call readValue() itself. It is not run when the value is missing.
bool StoreImpl::readValue(qint64 key, QStringView name, const std::function<void(DWORD, QByteArrayView)>& f)
{
    Stmt st(*this, "SELECT type, data FROM vals WHERE key=?1 AND lname=?2");
    st.bind(1, key).bind(2, fold(name));
    if (!st.step())
        return false;
    const void* p = sqlite3_column_blob(st.get(), 1);
    f(DWORD(st.int64(0)), QByteArrayView(static_cast<const char*>(p), sqlite3_column_bytes(st.get(), 1)));
    return true;
}

// The tables have no foreign key from vals to keys, so a missing key is not noticed here; the
// caller has to make sure it exists.
void StoreImpl::setValue(qint64 key, QStringView name, DWORD type, QByteArrayView data)
{
    // An existing value keeps its place in the enumeration and its spelling.
    Stmt st(*this, "INSERT INTO vals(key, name, lname, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
                   " ON CONFLICT(key, lname) DO UPDATE SET type=excluded.type, data=excluded.data");
    st.bind(1, key).bind(2, name.toUtf8()).bind(3, fold(name)).bind(4, qint64(type)).bindBlob(5, data);
    st.run();
}

bool StoreImpl::removeValue(qint64 key, QStringView name)
{
    Stmt st(*this, "DELETE FROM vals WHERE key=?1 AND lname=?2");
    st.bind(1, key).bind(2, fold(name)).run();
    return sqlite3_changes(db_) > 0;
}

// Reads up to 256 rows at a time, with c.index the index of the first one held. Starting at 0,
// indexes 1 to 255 come from memory and 256 fetches the rows after the last id; a jump to 1000
// uses OFFSET.
std::optional<ValueRow> StoreImpl::valueAt(qint64 key, DWORD index)
{
    Cursor& c = valueCursor_;
    const qint64 version = dataVersion();
    const bool same = c.key == key && c.stamp == sqlite3_total_changes64(db_) && c.version == version;
    // The subtraction is unsigned, so index >= c.index has to be tested first.
    if (same && index >= c.index && index - c.index < valuesAhead_.size())
        return valuesAhead_[index - c.index];
    // Read on from the row after the last one read, or count up to the index.
    constexpr int kAhead = 256;
    const bool next = same && index == c.index + valuesAhead_.size() && !valuesAhead_.empty();
    Stmt st(*this, next ? "SELECT name, type, data, id FROM vals WHERE key=?1 AND id>?2 ORDER BY id LIMIT ?3"
                        : "SELECT name, type, data, id FROM vals WHERE key=?1 ORDER BY id LIMIT ?3 OFFSET ?2");
    st.bind(1, key).bind(2, next ? c.afterId : qint64(index)).bind(3, qint64(kAhead));
    valuesAhead_.clear();
    while (st.step()) {
        valuesAhead_.push_back(ValueRow{columnText(st.get(), 0), DWORD(st.int64(1)), columnBlob(st.get(), 2)});
        // Overwritten for each row, so it ends as the id of the last row held, where the next
        // batch starts.
        c.afterId = st.int64(3);
    }
    if (valuesAhead_.empty()) {
        c.key = -1;
        return std::nullopt;
    }
    c.key = key;
    c.index = index;
    c.stamp = sqlite3_total_changes64(db_);
    // This version was read before the rows. A commit by another process in between makes the next
    // comparison fail and the rows be read again.
    c.version = version;
    return valuesAhead_.front();
}

std::vector<ValueRow> StoreImpl::values(qint64 key)
{
    std::vector<ValueRow> out;
    Stmt st(*this, "SELECT name, type, data FROM vals WHERE key=?1 ORDER BY id");
    st.bind(1, key);
    while (st.step())
        out.push_back({columnText(st.get(), 0), DWORD(st.int64(1)), columnBlob(st.get(), 2)});
    return out;
}

KeyInfo StoreImpl::info(qint64 key)
{
    KeyInfo info;
    {
        Stmt st(*this, "SELECT name FROM keys WHERE parent=?1");
        st.bind(1, key);
        while (st.step()) {
            ++info.subKeys;
            // Lengths are counted on the QString, in UTF-16 units, as the name limits are for
            // callers; SQL length() would count a character outside the BMP as 1 instead of 2.
            info.maxSubKeyLen = std::max<DWORD>(info.maxSubKeyLen, DWORD(columnText(st.get(), 0).size()));
        }
    }
    Stmt st(*this, "SELECT name, length(data) FROM vals WHERE key=?1");
    st.bind(1, key);
    while (st.step()) {
        ++info.values;
        info.maxValueNameLen = std::max<DWORD>(info.maxValueNameLen, DWORD(columnText(st.get(), 0).size()));
        info.maxValueLen = std::max<DWORD>(info.maxValueLen, DWORD(st.int64(1)));
    }
    return info;
}

// Only the outermost call looks at readOnly. A writer takes the write lock at once, so waiting for
// other processes happens here and not halfway through its work.
void StoreImpl::begin(bool readOnly)
{
    if (depth_ == 0)
        exec(readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
    else
        exec("SAVEPOINT nested");
    // Counted only after the statement succeeded: a begin() that throws must not be paired with a
    // rollback().
    ++depth_;
}

void StoreImpl::commit()
{
    // If this throws, the depth is unchanged and the caller can still roll back. Savepoints share
    // one name, and RELEASE acts on the innermost.
    exec(depth_ == 1 ? "COMMIT" : "RELEASE nested");
    --depth_;
}

void StoreImpl::rollback()
{
    // Lowered first, so the level counts as left even if the statement below throws.
    --depth_;
    if (depth_ == 0) {
        exec("ROLLBACK");
    } else {
        // ROLLBACK TO undoes the work but keeps the savepoint open; the RELEASE after it removes
        // it, so the outer level's next commit or rollback meets its own.
        exec("ROLLBACK TO nested");
        exec("RELEASE nested");
    }
}

} // namespace reg
