/*
 * Turns a key with its values and sub-keys into one byte string and back. Encoding walks the store
 * depth first, appends each record to a Writer and fills in the body length at the end. Decoding
 * builds a BlockKey tree in memory through a bounds-checked Reader and hands it over only once the
 * whole block has parsed, so it never touches a store. writeBlock then copies such a tree below a
 * key and leaves the transaction to its caller.
 */
#include "registry/keyblock.h"

#include <QSet>
#include <QtEndian>
#include <algorithm>

namespace reg {

namespace {

constexpr char Magic[8] = {'S', 'R', 'V', 'K', 'R', 'E', 'G', '1'};
// Eight bytes of magic and four of body length.
constexpr qsizetype HeaderSize = 12;

class Writer {
public:
    void u16(quint16 v)
    {
        v = qToLittleEndian(v);
        raw(&v, 2);
    }
    void u32(quint32 v)
    {
        v = qToLittleEndian(v);
        raw(&v, 4);
    }
    void name(const QString& s)
    {
        const QByteArray utf8 = s.toUtf8();
        // The length counts UTF-8 bytes, not characters: a lone "é" writes 2.
        u16(quint16(utf8.size()));
        out.append(utf8);
    }
    void raw(const void* p, qsizetype n) { out.append(static_cast<const char*>(p), n); }
    QByteArray out;
};

// Depth is 0 for the saved key itself. On false the writer holds a partial record, which
// encodeBlock throws away.
bool encodeKey(StoreImpl& store, qint64 key, int depth, Writer& w)
{
    if (depth > MaxBlockDepth)
        return false;
    const auto values = store.values(key);
    w.u32(quint32(values.size()));
    for (const ValueRow& v : values) {
        w.name(v.name);
        w.u32(v.type);
        w.u32(quint32(v.data.size()));
        w.out.append(v.data);
    }
    const auto children = store.children(key);
    w.u32(quint32(children.size()));
    for (const auto& [id, name] : children) {
        w.name(name);
        if (!encodeKey(store, id, depth + 1, w))
            return false;
    }
    return true;
}

class Reader {
public:
    explicit Reader(QByteArrayView b) : b_(b) {}
    bool u16(quint16& v) { return take(2, [&](const char* p) { v = qFromLittleEndian<quint16>(p); }); }
    bool u32(quint32& v) { return take(4, [&](const char* p) { v = qFromLittleEndian<quint32>(p); }); }
    bool bytes(qint64 n, QByteArray& out)
    {
        return take(n, [&](const char* p) { out = QByteArray(p, qsizetype(n)); });
    }
    qint64 remaining() const { return b_.size() - pos_; }

private:
    // Reads go through here. A request past the end consumes nothing and does not call f; the
    // 64-bit length keeps a large u32 from turning negative.
    template<typename F>
    bool take(qint64 n, F&& f)
    {
        if (n < 0 || n > remaining())
            return false;
        f(b_.data() + pos_);
        pos_ += n;
        return true;
    }
    QByteArrayView b_;
    qint64 pos_ = 0;
};

bool knownType(quint32 t)
{
    return t == REG_NONE || t == REG_SZ || t == REG_EXPAND_SZ || t == REG_BINARY || t == REG_DWORD
        || t == REG_MULTI_SZ;
}

// A name is valid UTF-8 without NUL; a key name is also non-empty, at most
// MaxKeyNameLength characters and holds no path separator.
bool readName(Reader& r, bool keyName, QString& name)
{
    quint16 len = 0;
    QByteArray utf8;
    if (!r.u16(len) || !r.bytes(len, utf8))
        return false;
    name = QString::fromUtf8(utf8);
    // Malformed UTF-8 decodes to replacement characters, which encode to other bytes than those
    // read, so comparing the round trip finds it.
    if (name.toUtf8() != utf8 || name.contains(QChar(0)))
        return false;
    if (keyName)
        return !name.isEmpty() && name.size() <= MaxKeyNameLength && !name.contains(u'\\');
    return name.size() <= MaxValueNameLength;
}

// Shared by the whole recursion: the item total covers all levels, not a single key.
struct DecodeState {
    qint64 items = 0;
    int deepest = 0;
};

bool decodeKey(Reader& r, int depth, BlockKey& key, DecodeState& st)
{
    if (depth > MaxBlockDepth)
        return false;
    st.deepest = std::max(st.deepest, depth);
    quint32 count = 0;
    // The smallest value takes 10 bytes, the smallest sub-key 7: a count
    // that the remaining bytes cannot hold is refused before anything grows.
    if (!r.u32(count) || qint64(count) * 10 > r.remaining() || (st.items += count) > MaxBlockItems)
        return false;
    // Names are compared case-folded, so "Gain" and "GAIN" in one key refuse the block.
    QSet<QString> seen;
    // The count has passed the checks above, so this cannot reserve more than MaxBlockItems
    // entries.
    key.values.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        ValueRow v;
        quint32 size = 0;
        if (!readName(r, false, v.name) || !r.u32(v.type) || !knownType(v.type) || !r.u32(size)
            || size > MaxBlockValueSize || !r.bytes(size, v.data))
            return false;
        const QString folded = v.name.toCaseFolded();
        if (seen.contains(folded))
            return false;
        seen.insert(folded);
        key.values.push_back(std::move(v));
    }
    // The total includes the values just read: 16000 values and 385 sub-keys make 16385, one over
    // the limit.
    if (!r.u32(count) || qint64(count) * 7 > r.remaining() || (st.items += count) > MaxBlockItems)
        return false;
    // Values and sub-keys have separate names, so a key may hold one of each called "Gain".
    seen.clear();
    key.children.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        BlockKey child;
        if (!readName(r, true, child.name))
            return false;
        const QString folded = child.name.toCaseFolded();
        if (seen.contains(folded))
            return false;
        seen.insert(folded);
        if (!decodeKey(r, depth + 1, child, st))
            return false;
        key.children.push_back(std::move(child));
    }
    return true;
}

} // namespace

LONG encodeBlock(StoreImpl& store, qint64 key, QByteArray* block)
{
    Writer w;
    w.raw(Magic, sizeof Magic);
    // Holds the place of the body length, which is known only after the walk.
    w.u32(0);
    if (!encodeKey(store, key, 0, w))
        return ERROR_INVALID_PARAMETER;
    // Offset 8 lies just behind the magic. A key with nothing in it gives two zero counts, so the
    // length is 8 and the block 20 bytes.
    qToLittleEndian<quint32>(quint32(w.out.size() - HeaderSize), w.out.data() + 8);
    *block = std::move(w.out);
    return ERROR_SUCCESS;
}

LONG decodeBlock(QByteArrayView block, BlockKey* root, int* depth)
{
    if (block.size() < HeaderSize || block.size() > MaxBlockSize
        || QByteArrayView(block.data(), 8) != QByteArrayView(Magic, 8))
        return ERROR_BADDB;
    const quint32 body = qFromLittleEndian<quint32>(block.data() + 8);
    if (qint64(body) != block.size() - HeaderSize)
        return ERROR_BADDB;
    Reader r(block.sliced(HeaderSize));
    // Filled locally, so the caller's tree is untouched when decoding fails.
    BlockKey key;
    DecodeState st;
    // Bytes left over after the root record refuse the block too.
    if (!decodeKey(r, 0, key, st) || r.remaining() != 0)
        return ERROR_BADDB;
    *root = std::move(key);
    if (depth)
        *depth = st.deepest;
    return ERROR_SUCCESS;
}

// The name of the root is not used: its contents go straight into `key`.
void writeBlock(StoreImpl& store, qint64 key, const BlockKey& root)
{
    for (const ValueRow& v : root.values)
        store.setValue(key, v.name, v.type, v.data);
    for (const BlockKey& child : root.children)
        writeBlock(store, store.addChild(key, child.name), child);
}

} // namespace reg
