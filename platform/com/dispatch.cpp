/*
 * Calls methods and properties of QObjects by name or dispid, with VB Variants for arguments and
 * results. A call finds the class's member table, which is built from its meta-object once and
 * then shared, picks a property or an overload by argument count, converts the arguments, goes
 * through qt_metacall and converts the result back. Arguments the member takes by reference can
 * hand their final values back to the caller's variables. Interface types and record spans are
 * known only after they are registered, and the tables for them, like the member tables, each have
 * their own read-write lock.
 */
#include "com/dispatch.h"

#include <QHash>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QReadWriteLock>
#include <QVarLengthArray>
#include <cstddef>
#include <memory>
#include <vector>

namespace com {

namespace detail {

// What a call needs of a method's parameters and reads from their spelling
// (the type behind a reference, whether one is spelt), looked up once per
// class rather than at every call.
struct ParameterInfo {
    // Invalid when neither the meta-object nor the spelled name leads to a type.
    QMetaType type;
    // Set when the normalised signature ends in '&', which Qt keeps for non-const references only.
    bool spelledReference = false;
    // Number: short, int, float, double, unsigned char or bool, handed over
    // as itself. Plain: another of Qt's types or one of our arrays, which no
    // span, record or interface declared later can be.
    enum Kind : uint8_t { Number, Plain, Other } kind = Other;
};

// One overload of a method: what a call needs of it.
struct Overload {
    // Passed as it is to qt_metacall, which expects the index counted over the whole class
    // hierarchy.
    int index = -1; // absolute method index
    QMetaType returnType;
    std::vector<ParameterInfo> parameters;
};

} // namespace detail

namespace {

using detail::Overload;
using detail::ParameterInfo;

// What one name stands for on a class.
struct Member {
    // A property and methods of the same name share one Member. callByName prefers the property
    // when the argument count suits it and turns to the methods otherwise.
    int property = -1;             // absolute property index, or -1
    QMetaType propertyType;
    // In ascending method index, so base class methods come first; overloadFor takes the first one
    // with the right number of parameters.
    std::vector<Overload> methods; // the overloads of the name
    std::vector<Overload> setters; // those of set<name>, which a Let or Set calls
};

// The late-bound members of one class, by lower-case name.
struct MemberTable {
    QHash<QString, Member> members;
    QHash<QString, int> events;            // absolute method index
    // Keeps the spelling for memberOfDispid; callDispid lowers it before it searches the members.
    QHash<int, QString> dispidNames;        // dispid -> name as spelt
    QHash<QString, int> dispids;            // lower-case name -> dispid

    const Member* find(const QString& lower) const
    {
        const auto it = members.constFind(lower);
        return it == members.constEnd() ? nullptr : &*it;
    }
};

bool isArrayType(QMetaType type);

ParameterInfo parameterInfo(const QMetaMethod& m, int k)
{
    // The type comes from parameterType, which also resolves references, while the '&' is recorded
    // apart because the type no longer shows it.
    ParameterInfo p{parameterType(m, k), m.parameterTypeName(k).endsWith('&')};
    switch (p.type.id()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
    case QMetaType::Bool: p.kind = ParameterInfo::Number; break;
    default:
        // Type ids below QMetaType::User belong to Qt. For those and our arrays callMethod can
        // skip the span, record and interface lookups, two of which take a lock.
        p.kind = (p.type.isValid() && p.type.id() < QMetaType::User) || isArrayType(p.type) ? ParameterInfo::Plain
                                                                                            : ParameterInfo::Other;
    }
    return p;
}

// Collects the members by lower-case name in three passes: properties, then methods and events,
// then dispids from the class info. The result depends on the meta-object alone, so it can be kept
// for the life of the process.
MemberTable buildTable(const QMetaObject* meta)
{
    MemberTable t;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (p.isScriptable()) {
            Member& m = t.members[QString::fromLatin1(p.name()).toLower()];
            // Indices run from the base class to the derived one, so a property declared again in
            // a derived class replaces the inherited one.
            m.property = i;
            m.propertyType = p.metaType();
        }
    }
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.access() != QMetaMethod::Public)
            continue;
        const QString name = QString::fromLatin1(m.name()).toLower();
        if (m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot) {
            Overload o{i, m.returnMetaType(), {}};
            for (int k = 0; k < m.parameterCount(); ++k)
                o.parameters.push_back(parameterInfo(m, k));
            // Files a copy under the name without "set": setCaption becomes a setter of "caption"
            // and, below, also a method "setcaption". The copy must come first, since the next
            // statement moves the overload away. A method such as settle also creates an entry
            // "tle", which has setters only and so cannot be read.
            if (name.startsWith(QLatin1String("set")))
                t.members[name.mid(3)].setters.push_back(o);
            t.members[name].methods.push_back(std::move(o));
        }
    }
    // Events from the most derived class up; within a class the first of a
    // name, the full signature before the copies default arguments make.
    for (const QMetaObject* c = meta; c; c = c->superClass()) {
        // These are the methods that c itself declares. Their indices are absolute, so they are
        // valid for meta as well and can be stored unchanged.
        for (int i = c->methodOffset(); i < c->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() != QMetaMethod::Signal || m.access() != QMetaMethod::Public)
                continue;
            const QString name = QString::fromLatin1(m.name()).toLower();
            // The first one found stays, so a derived class's signal wins over a base class's
            // signal of the same name.
            if (!t.events.contains(name))
                t.events.insert(name, i);
        }
    }
    static const QByteArray prefix = QByteArrayLiteral("dispid:");
    for (int i = 0; i < meta->classInfoCount(); ++i) {
        const QByteArray key = meta->classInfo(i).name();
        if (!key.startsWith(prefix))
            continue;
        bool ok = false;
        // The key carries the name and the value the number: key "dispid:Caption" with value "5"
        // gives dispidNames[5] = "Caption" and dispids["caption"] = 5. Entries whose value is not
        // a decimal integer are skipped.
        const int id = QByteArray(meta->classInfo(i).value()).toInt(&ok);
        if (!ok)
            continue;
        const QString name = QString::fromLatin1(key.mid(prefix.size()));
        // Class info also runs from base to derived, so a derived class that uses an id again
        // replaces the inherited name for it.
        t.dispidNames.insert(id, name);
        t.dispids.insert(name.toLower(), id);
    }
    return t;
}

// Looks in the thread's recent tables, then in the shared map, and builds the table only when both
// miss. The meta-object must not be null: an unused recent slot has a null meta and no table, and
// would match it.
const MemberTable& membersOf(const QMetaObject* meta)
{
    // Meta-objects live as long as their libraries, and libraries stay
    // loaded: a table, once made, is never freed, and each thread keeps the
    // few it used last without taking the lock.
    struct Recent {
        const QMetaObject* meta = nullptr;
        const MemberTable* table = nullptr;
    };
    constexpr int kRecent = 8;
    thread_local Recent recent[kRecent];
    thread_local int next = 0;
    for (const Recent& r : recent)
        if (r.meta == meta)
            return *r.table;

    static QReadWriteLock lock;
    // The tables sit behind shared_ptr so that their addresses hold when the hash grows; the
    // thread-local slots and the callers keep plain pointers to them.
    static QHash<const QMetaObject*, std::shared_ptr<const MemberTable>> tables;
    const MemberTable* found = nullptr;
    {
        QReadLocker read(&lock);
        if (auto it = tables.constFind(meta); it != tables.constEnd())
            found = it->get();
    }
    if (!found) {
        // Built without the lock, so a slow build does not hold up other threads. Two threads may
        // build the same table at once.
        auto table = std::make_shared<const MemberTable>(buildTable(meta));
        QWriteLocker write(&lock);
        // Looks again under the write lock: if another thread was faster, its table stays and this
        // one is dropped. Replacing it would free a table that others already point to.
        auto it = tables.constFind(meta);
        if (it == tables.constEnd())
            it = tables.insert(meta, table);
        found = it->get();
    }
    recent[next] = {meta, found};
    // The slots are used in a ring: the ninth distinct class overwrites slot 0.
    next = (next + 1) % kRecent;
    return *found;
}

// A member's name in lower case, as the tables hold names: an ASCII name
// (every member's) lowered in place without the heap, any other as Qt
// lowers it. Holds the characters its text refers to, so it stays put.
class LowerName {
public:
    explicit LowerName(QStringView name)
    {
        const qsizetype n = name.size();
        if (n <= kInline) {
            bool ascii = true;
            // Stops at the first non-ASCII character; what was written to chars_ by then is not
            // used, as the whole name is lowered by Qt instead.
            for (qsizetype i = 0; i < n && ascii; ++i) {
                const char16_t c = name[i].unicode();
                ascii = c < 0x80;
                chars_[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
            }
            if (ascii) {
                // Refers to chars_ without copying, which is why copying is deleted below: a
                // copy's text would still point into the first object.
                text_ = QString::fromRawData(chars_, n);
                return;
            }
        }
        text_ = name.toString().toLower();
    }
    LowerName(const LowerName&) = delete;
    LowerName& operator=(const LowerName&) = delete;
    const QString& text() const { return text_; }

private:
    static constexpr qsizetype kInline = 64;
    QChar chars_[kInline];
    QString text_;
};

[[noreturn]] void noSuchMember() { throw Error(vb::errNoSuchMember); }

// --- interface types -------------------------------------------------------

QHash<int, detail::InterfaceConversion>& interfaceConversions()
{
    static QHash<int, detail::InterfaceConversion> map;
    return map;
}
QReadWriteLock& interfaceLock()
{
    static QReadWriteLock lock;
    return lock;
}

std::optional<detail::InterfaceConversion> interfaceConversion(QMetaType type)
{
    // Returns a copy of the conversion, so the caller can run its functions after the lock has
    // been released.
    QReadLocker read(&interfaceLock());
    const auto& map = interfaceConversions();
    if (auto it = map.constFind(type.id()); it != map.constEnd())
        return *it;
    return std::nullopt;
}

// Keeps the references that arguments of a call borrow.
struct ArgumentRefs {
    // Each entry stands for one reference, released when the call ends, whether it returned or
    // threw.
    std::vector<vb::Unknown*> refs;
    ~ArgumentRefs()
    {
        for (vb::Unknown* u : refs)
            u->Release();
    }
};

IUnknown* comIdentity(vb::Unknown* u)
{
    if (!u)
        return nullptr;
    // Our own objects answer with their identity pointer; for others a cross-cast looks for an
    // IUnknown, and the result is null when the object has none.
    if (auto* base = dynamic_cast<ObjectBase*>(u))
        return base->identity();
    return dynamic_cast<IUnknown*>(u);
}

// --- arrays ----------------------------------------------------------------

// One element by the VB conversion to its type (13 or 6 when it does not fit).
template <class T>
T convertElement(const vb::Variant& v)
{
    // Chosen at compile time by element type. The last branch serves vb::Variant, whose elements
    // pass through unconverted.
    if constexpr (std::is_same_v<T, int16_t>) return vb::CInt(v);
    else if constexpr (std::is_same_v<T, int32_t>) return vb::CLng(v);
    else if constexpr (std::is_same_v<T, float>) return vb::CSng(v);
    else if constexpr (std::is_same_v<T, double>) return vb::CDbl(v);
    else if constexpr (std::is_same_v<T, uint8_t>) return vb::CByte(v);
    else if constexpr (std::is_same_v<T, QString>) return vb::CStr(v);
    else if constexpr (std::is_same_v<T, vb::Bool>) return vb::CBool(v);
    else return v;
}

// An array of another element type (a script's arrays are arrays of
// Variants) converts element by element and keeps its bounds.
template <class T>
vb::Array<T> arrayOf(const vb::Variant& v)
{
    const vb::ArrayHolder* h = v.arrayHolder();
    if (!h)
        throw Error(vb::errTypeMismatch);
    // The element type already matches, so the array is returned as a whole without converting
    // each element.
    if (auto* typed = dynamic_cast<const vb::ArrayHolderOf<T>*>(h))
        return typed->array;
    // An array that was never dimensioned has no bounds to read, so it becomes an empty one of the
    // wanted type.
    if (!h->isAllocated())
        return {};
    // An array of Variants with bounds 1 To 3 becomes a T array 1 To 3, and element 1 stays
    // element 1. An element that does not convert throws, and the partly filled array is dropped.
    vb::Array<T> a(h->lbound(), h->ubound());
    for (int32_t i = h->lbound(); i <= h->ubound(); ++i)
        a(i) = convertElement<T>(h->item(i));
    return a;
}

template <class T>
bool arrayTo(const vb::Variant& v, QMetaType target, QVariant* out)
{
    // False means "not this element type" and lets the fold in anyArrayTo try the next one. Once
    // the type matches, a failed conversion is an error and not a false.
    if (target != QMetaType::fromType<vb::Array<T>>())
        return false;
    // The converted array moves into the value: one copy of the elements.
    *out = QVariant(target);
    *static_cast<vb::Array<T>*>(out->data()) = arrayOf<T>(v);
    return true;
}

template <class T>
bool arrayFrom(const QVariant& q, vb::Variant* out)
{
    if (q.metaType() != QMetaType::fromType<vb::Array<T>>())
        return false;
    *out = vb::Variant(*static_cast<const vb::Array<T>*>(q.constData()));
    return true;
}

template <class... T>
bool anyArrayTo(const vb::Variant& v, QMetaType target, QVariant* out)
{
    // The fold over || stops at the first type that matches; the other any... helpers that return
    // bool work the same way.
    return (arrayTo<T>(v, target, out) || ...);
}
template <class... T>
bool anyArrayFrom(const QVariant& q, vb::Variant* out)
{
    return (arrayFrom<T>(q, out) || ...);
}

// The element types arrays may have. One added here needs its branch in convertElement as well,
// and parameterType lists the same spellings for by-reference parameters.
#define COM_ARRAY_TYPES int16_t, int32_t, float, double, uint8_t, QString, vb::Bool, vb::Variant

template <class... T>
bool isAnyArrayType(QMetaType type)
{
    return ((type == QMetaType::fromType<vb::Array<T>>()) || ...);
}

bool isArrayType(QMetaType type)
{
    return isAnyArrayType<COM_ARRAY_TYPES>(type);
}

// A by-reference array of the caller's own variable goes into the call and
// back by moving, so that a large block reaches the member without a copy.
template <class T>
bool arrayMovedIn(vb::Variant& v, QMetaType target, QVariant* out)
{
    // Moves only when the caller's array already has exactly the parameter's element type;
    // otherwise nothing is touched and callMethod converts a copy. After a move the caller's
    // variable is without its array until arrayMovedOut puts it back.
    if (target != QMetaType::fromType<vb::Array<T>>() || !v.arrayHolder()
        || !dynamic_cast<const vb::ArrayHolderOf<T>*>(v.arrayHolder()))
        return false;
    *out = QVariant(target);
    *static_cast<vb::Array<T>*>(out->data()) = v.takeArray<T>();
    return true;
}
template <class T>
bool arrayMovedOut(QVariant& q, vb::Variant* out)
{
    // The reverse of arrayMovedIn: leaves the value in q moved from, so it may run once for each
    // argument.
    if (q.metaType() != QMetaType::fromType<vb::Array<T>>())
        return false;
    *out = vb::Variant(std::move(*static_cast<vb::Array<T>*>(q.data())));
    return true;
}
// A member that takes an array by const reference reads the caller's own,
// which no one changes while it is shared; null when the types differ.
template <class T>
const void* sharedArray(const vb::Variant& v, QMetaType target)
{
    if (target != QMetaType::fromType<vb::Array<T>>())
        return nullptr;
    // The cast also gives null for a Variant without an array. The pointer reaches into the
    // caller's array, so it is good only while v keeps that array.
    auto* typed = dynamic_cast<const vb::ArrayHolderOf<T>*>(v.arrayHolder());
    return typed ? &typed->array : nullptr;
}
template <class... T>
const void* anySharedArray(const vb::Variant& v, QMetaType target)
{
    // Once p is set, the remaining types are skipped.
    const void* p = nullptr;
    ((p || (p = sharedArray<T>(v, target))), ...);
    return p;
}
template <class... T>
bool anyArrayMovedIn(vb::Variant& v, QMetaType target, QVariant* out)
{
    return (arrayMovedIn<T>(v, target, out) || ...);
}
template <class... T>
bool anyArrayMovedOut(QVariant& q, vb::Variant* out)
{
    return (arrayMovedOut<T>(q, out) || ...);
}

// A member that takes a span (the caller's memory in the original) gets a
// view of an array made for the call; a writable span hands that array back
// as a by-reference argument does.
class SpanArgument {
public:
    virtual ~SpanArgument() = default;
    virtual vb::Variant value() const = 0;
    // Holds a span over memory that the derived object owns, so the object has to outlive the
    // call. callMethod keeps it in its spans array for that.
    QVariant view;
    bool writable = false;
};

template <class T>
class SpanArgumentOf final : public SpanArgument {
public:
    // The array is converted before the body runs, so the view below points at finished storage.
    // For a writable span the member's changes land in array_, from where value() picks them up.
    SpanArgumentOf(const vb::Variant& v, bool constant) : array_(arrayOf<T>(v))
    {
        writable = !constant;
        if (constant)
            view = QVariant::fromValue(std::span<const T>(array_.data(), size_t(array_.count())));
        else
            view = QVariant::fromValue(std::span<T>(array_.data(), size_t(array_.count())));
    }
    vb::Variant value() const override { return vb::Variant(array_); }

private:
    vb::Array<T> array_;
};

template <class T>
std::unique_ptr<SpanArgument> spanTo(const vb::Variant& v, QMetaType target)
{
    // A span of T and a span of const T are distinct meta types; the first is handed back after
    // the call, the second is not. Null means that the target is no span of T.
    if (target == QMetaType::fromType<std::span<T>>())
        return std::make_unique<SpanArgumentOf<T>>(v, false);
    if (target == QMetaType::fromType<std::span<const T>>())
        return std::make_unique<SpanArgumentOf<T>>(v, true);
    return nullptr;
}

template <class... T>
std::unique_ptr<SpanArgument> anySpanTo(const vb::Variant& v, QMetaType target)
{
    std::unique_ptr<SpanArgument> r;
    ((r || (r = spanTo<T>(v, target))), ...);
    return r;
}

// The element types of plain spans. Argument conversion, the by-reference test, write-back and
// results share this list, so they agree on what counts as a span.
#define COM_SPAN_TYPES int16_t, int32_t, float, double, uint8_t

QReadWriteLock& recordSpanLock()
{
    static QReadWriteLock lock;
    return lock;
}

QHash<int, detail::RecordSpanType>& recordSpans()
{
    static QHash<int, detail::RecordSpanType> types;
    return types;
}

std::optional<detail::RecordSpanType> recordSpanOf(QMetaType type)
{
    // An invalid type needs no lookup. As with interfaces the entry is returned by value, so its
    // functions run without the lock.
    if (!type.isValid())
        return std::nullopt;
    QReadLocker lock(&recordSpanLock());
    const auto it = recordSpans().constFind(type.id());
    if (it == recordSpans().constEnd())
        return std::nullopt;
    return *it;
}

double readField(const std::byte* record, const RecordField& f)
{
    // The offset is in bytes from the start of the record. Only the four number types below can be
    // read or written; a field of another type raises a type mismatch.
    const std::byte* p = record + f.offset;
    switch (f.type.id()) {
    case QMetaType::Short: return *reinterpret_cast<const int16_t*>(p);
    case QMetaType::Int: return *reinterpret_cast<const int32_t*>(p);
    case QMetaType::Float: return *reinterpret_cast<const float*>(p);
    case QMetaType::Double: return *reinterpret_cast<const double*>(p);
    default: throw Error(vb::errTypeMismatch);
    }
}

// Stores a number by the VB conversion to the field's type, so a value that does not fit raises an
// error instead of being cut off.
void writeField(std::byte* record, const RecordField& f, const vb::Variant& v)
{
    std::byte* p = record + f.offset;
    switch (f.type.id()) {
    case QMetaType::Short: *reinterpret_cast<int16_t*>(p) = vb::CInt(v); break;
    case QMetaType::Int: *reinterpret_cast<int32_t*>(p) = vb::CLng(v); break;
    case QMetaType::Float: *reinterpret_cast<float*>(p) = vb::CSng(v); break;
    case QMetaType::Double: *reinterpret_cast<double*>(p) = vb::CDbl(v); break;
    default: throw Error(vb::errTypeMismatch);
    }
}

// The records a span shows, as the array of numbers a script holds.
vb::Variant recordsToArray(const detail::RecordSpanType& t, const std::byte* records, size_t count)
{
    vb::Array<double> a;
    // Records are laid end to end: 2 records of 3 fields give n = 6 and an array 0 To 5, where
    // field 2 of record 1 sits at 1 * 3 + 2 = 5. With no records or no fields the array stays
    // undimensioned and the records pointer is not read.
    const size_t n = count * t.fields.size();
    if (n > 0) {
        a = vb::Array<double>(0, int32_t(n) - 1);
        for (size_t r = 0; r < count; ++r)
            for (size_t f = 0; f < t.fields.size(); ++f)
                a(int32_t(r * t.fields.size() + f)) = readField(records + r * t.recordSize, t.fields[f]);
    }
    return vb::Variant(a);
}

// Fills records from an array of numbers, as many whole records as both hold.
void arrayToRecords(const detail::RecordSpanType& t, const vb::Variant& v, std::byte* records, size_t count)
{
    // As an array of Variants each number keeps its own type until writeField converts it to that
    // of the field.
    const vb::Array<vb::Variant> a = arrayOf<vb::Variant>(v);
    const size_t fields = t.fields.size();
    // With 7 numbers, 3 fields and room for 4 records, whole = min(4, 7 / 3) = 2: the seventh
    // number is ignored and the last two records are left as they were. The test for zero fields
    // guards the division.
    const size_t whole = fields == 0 ? 0 : std::min(count, size_t(a.count()) / fields);
    // The index starts from the array's lower bound, so an array 1 To 6 fills the records just as
    // one 0 To 5 does.
    for (size_t r = 0; r < whole; ++r)
        for (size_t f = 0; f < fields; ++f)
            writeField(records + r * t.recordSize, t.fields[f], a(a.lbound() + int32_t(r * fields + f)));
}

// Serves a parameter that is a span of records: builds the records from the script's flat array of
// numbers, shows them to the member and turns them back into such an array afterwards.
class RecordSpanArgument final : public SpanArgument {
public:
    RecordSpanArgument(const vb::Variant& v, const detail::RecordSpanType& t) : type_(t)
    {
        const vb::ArrayHolder* h = v.arrayHolder();
        if (!h)
            throw Error(vb::errTypeMismatch);
        const size_t numbers = h->isAllocated() ? size_t(h->ubound() - h->lbound() + 1) : 0;
        // A fixed extent decides the count whatever the array holds; otherwise it is the number of
        // whole records, so 7 numbers of 3 fields make 2. With extent 4 and 6 numbers, 4 records
        // are made and 2 are filled.
        count_ = t.extent ? t.extent : (t.fields.empty() ? 0 : numbers / t.fields.size());
        records_ = t.make(count_);
        arrayToRecords(t, v, records_.get(), count_);
        writable = t.writable;
        // Taken after the records are filled; it points into records_, which lives as long as this
        // object.
        view = t.view(records_.get(), count_);
    }
    vb::Variant value() const override { return recordsToArray(type_, records_.get(), count_); }

private:
    detail::RecordSpanType type_;
    std::shared_ptr<std::byte[]> records_;
    size_t count_ = 0;
};

std::unique_ptr<SpanArgument> recordSpanTo(const vb::Variant& v, QMetaType target)
{
    if (const auto t = recordSpanOf(target))
        return std::make_unique<RecordSpanArgument>(v, *t);
    return nullptr;
}

} // namespace

void detail::registerRecordSpan(QMetaType span, const RecordSpanType& type)
{
    QWriteLocker lock(&recordSpanLock());
    // Must run before the first call that uses the span type. Registering a type again replaces
    // its entry.
    recordSpans().insert(span.id(), type);
}

namespace {

QVariant convertArgument(const vb::Variant& v, QMetaType target, ArgumentRefs& refs)
{
    // Interfaces are types of ours, never Qt's own.
    if (auto conv = target.id() >= QMetaType::User ? interfaceConversion(target) : std::nullopt) {
        // Nothing becomes a default-constructed value of the target type, without asking any
        // object for an interface.
        if (v.isObject() && !v.toObject())
            return QVariant(target); // Nothing
        IUnknown* unknown = comIdentity(v.toObject());
        void* p = nullptr;
        // Any answer other than S_OK counts as a type mismatch, and so does an object without an
        // IUnknown.
        if (!unknown || unknown->QueryInterface(conv->iid, &p) != S_OK)
            throw Error(vb::errTypeMismatch);
        vb::Unknown* release = nullptr;
        QVariant q = conv->wrap(p, &release);
        // The value may only borrow the interface; the reference reported here is then kept in
        // refs until the caller's call is over.
        if (release)
            refs.refs.push_back(release);
        return q;
    }
    // Everything that is no registered interface takes the general conversion, which raises a type
    // mismatch when it knows no way.
    return toQVariant(v, target);
}

template <class T>
void addType(QHash<QByteArray, QMetaType>& h, const char* name)
{
    h.insert(name, QMetaType::fromType<T>());
    // Registers the array of the type too, spelled as a signature spells it, for example
    // "vb::Array<int16_t>".
    h.insert(QByteArray("vb::Array<") + name + '>', QMetaType::fromType<vb::Array<T>>());
}

} // namespace

// The meta-object gives no type for a by-reference parameter: it has the
// type it refers to, looked up by the name the signature spells.
QMetaType parameterType(const QMetaMethod& m, int i)
{
    const QMetaType t = m.parameterMetaType(i);
    if (t.isValid())
        return t;
    QByteArray name = m.parameterTypeName(i);
    // An invalid type that is not a reference cannot be helped by its spelling, so the invalid
    // type is the answer.
    if (!name.endsWith('&'))
        return t;
    // "vb::Array<double>&" becomes "vb::Array<double>", which the table below knows.
    name.chop(1);
    static const QHash<QByteArray, QMetaType> spelled = [] {
        QHash<QByteArray, QMetaType> h;
        addType<int16_t>(h, "int16_t");
        addType<int32_t>(h, "int32_t");
        addType<uint8_t>(h, "uint8_t");
        addType<float>(h, "float");
        addType<double>(h, "double");
        addType<QString>(h, "QString");
        addType<vb::Bool>(h, "vb::Bool");
        addType<vb::Variant>(h, "vb::Variant");
        return h;
    }();
    if (const auto it = spelled.constFind(name); it != spelled.constEnd())
        return *it;
    // Other names must be registered with Qt by the time a class's member table is built, since
    // the table keeps the answer, valid or not.
    return QMetaType::fromName(name);
}

namespace {

template <class T>
bool isSpanOf(QMetaType type)
{
    // T is not const here, so a span of const T does not match: only a span that can be written
    // through does.
    return type == QMetaType::fromType<std::span<T>>();
}

template <class... T>
bool isAnyWritableSpan(QMetaType type)
{
    return (isSpanOf<T>(type) || ...);
}

template <class T>
bool spanFrom(QMetaType type, const void* d, vb::Variant* out)
{
    // Both kinds of span are read through a span of const T, so one copy loop serves them.
    std::span<const T> s;
    if (type == QMetaType::fromType<std::span<T>>())
        s = *static_cast<const std::span<T>*>(d);
    else if (type == QMetaType::fromType<std::span<const T>>())
        s = *static_cast<const std::span<const T>*>(d);
    else
        return false;
    vb::Array<T> a;
    // Four elements give an array 0 To 3; an empty span gives an undimensioned array, since 0 To
    // -1 is not wanted.
    if (!s.empty()) {
        a = vb::Array<T>(0, int32_t(s.size()) - 1);
        std::copy(s.begin(), s.end(), a.data());
    }
    *out = vb::Variant(a);
    return true;
}

template <class... T>
bool anySpanFrom(QMetaType type, const void* d, vb::Variant* out)
{
    return (spanFrom<T>(type, d, out) || ...);
}

template <class T>
bool spanBack(QMetaType type, void* d, const vb::Variant& v)
{
    if (!isSpanOf<T>(type))
        return false;
    const std::span<T> s = *static_cast<std::span<T>*>(d);
    // Converts the whole array first, so a value that does not fit raises an error before anything
    // in the span has changed.
    const vb::Array<T> a = arrayOf<T>(v);
    // Copies what both sides hold: a span of 4 takes the first 4 of 6 elements, and an array of 2
    // leaves the last two of the span alone.
    const size_t n = std::min(s.size(), size_t(a.count()));
    std::copy_n(a.data(), n, s.begin());
    return true;
}

template <class... T>
bool anySpanBack(QMetaType type, void* d, const vb::Variant& v)
{
    return (spanBack<T>(type, d, v) || ...);
}

} // namespace

namespace {

// Normalised signatures keep '&' only on non-const references; a writable
// span (the caller's memory) is written through as well.
bool isByReference(QMetaType type, bool spelledReference)
{
    if (spelledReference || isAnyWritableSpan<COM_SPAN_TYPES>(type))
        return true;
    // A type of Qt's own is no span of records.
    if (type.id() < QMetaType::User)
        return false;
    // Past the plain spans only a registered record span can be written through, and only if it
    // was registered as writable.
    const auto record = recordSpanOf(type);
    return record && record->writable;
}

} // namespace

bool isByReference(const QMetaMethod& m, int i)
{
    // For a '&' parameter the meta type may be invalid here; that does no harm, because the
    // spelling is tested first.
    return isByReference(m.parameterMetaType(i), m.parameterTypeName(i).endsWith('&'));
}

// Copies the value into the memory that a span in data already refers to; the span itself is not
// changed. False means that the type is no writable span and nothing was written.
bool writeBackToSpan(QMetaType type, void* data, const vb::Variant& value)
{
    if (anySpanBack<COM_SPAN_TYPES>(type, data, value))
        return true;
    const auto record = recordSpanOf(type);
    if (!record || !record->writable)
        return false;
    const auto [records, count] = record->records(data);
    // The records come back through a const pointer for reading and writing alike; the test for
    // writable above is what permits the cast.
    arrayToRecords(*record, value, const_cast<std::byte*>(records), count);
    return true;
}

namespace {

// A number handed to a member as itself, without a QVariant around it.
union Number {
    int16_t s;
    int32_t i;
    float f;
    double d;
    uint8_t b;
    bool t;
};

// Converts by the VB rules into the number a parameter of that type takes;
// the address the call hands on.
void* toNumber(const vb::Variant& v, QMetaType type, Number& n)
{
    // The address points into n, so n has to live until the call is over. The default branch takes
    // every remaining type for a bool, so only parameters of kind Number may come here.
    switch (type.id()) {
    case QMetaType::Short: n.s = vb::CInt(v); return &n.s;
    case QMetaType::Int: n.i = vb::CLng(v); return &n.i;
    case QMetaType::Float: n.f = vb::CSng(v); return &n.f;
    case QMetaType::Double: n.d = vb::CDbl(v); return &n.d;
    case QMetaType::UChar: n.b = vb::CByte(v); return &n.b;
    default: n.t = bool(vb::CBool(v)); return &n.t;
    }
}

// Calls one method with converted arguments; the result as a Variant. With
// byRef (the caller's own variables), parameters the member takes by
// reference hand their final values back, as VB's ByRef arguments do.
vb::Variant callMethod(QObject* object, const Overload& m, std::span<const vb::Variant> args,
                       std::span<vb::Variant> byRef)
{
    // The argument count must equal the parameter count, which overloadFor sees to. byRef is
    // either empty or the same variables as args, so an array moved out of byRef[i] is gone from
    // args[i] too.
    const std::vector<ParameterInfo>& parameters = m.parameters;
    // A call takes a handful of arguments: room for them without the heap.
    constexpr qsizetype kUsual = 8;
    // Declared before params and therefore destroyed after it: the references are released only
    // once the converted values that borrow them are gone.
    ArgumentRefs refs;
    QVarLengthArray<QVariant, kUsual> params;
    QVarLengthArray<std::unique_ptr<SpanArgument>, kUsual> spans(qsizetype(args.size()));
    // Given its full size at once, so that the addresses stored in argv stay good.
    QVarLengthArray<Number, kUsual> numbers(qsizetype(args.size()));
    params.reserve(qsizetype(args.size())); // argv points into it: it never moves
    // Laid out as qt_metacall wants it: slot 0 is for the result and argument i goes in slot i +
    // 1.
    QVarLengthArray<void*, kUsual + 1> argv(qsizetype(args.size()) + 1, nullptr);
    // Where set, params[i] holds the array that belongs in byRef[i].
    QVarLengthArray<bool, kUsual> moved(qsizetype(args.size()), false);
    // Arrays moved in go back to their variables also when the member fails.
    auto moveBack = [&] {
        for (qsizetype i = 0; i < moved.size(); ++i)
            if (moved[i])
                anyArrayMovedOut<COM_ARRAY_TYPES>(params[i], &byRef[i]);
    };
    QVarLengthArray<bool, kUsual> byReference(qsizetype(args.size()), false);
    for (size_t i = 0; i < args.size(); ++i) {
        const ParameterInfo& parameter = parameters[i];
        const QMetaType type = parameter.type;
        if (parameter.kind == ParameterInfo::Number) {
            try {
                argv[i + 1] = toNumber(args[i], type, numbers[qsizetype(i)]);
            } catch (...) {
                // Cuts the flags down to the arguments already in params, because moveBack uses
                // the same index for both.
                moved.resize(params.size());
                moveBack();
                throw;
            }
            byReference[i] = parameter.spelledReference;
            // An empty placeholder: the value lives in numbers, but params[i] must go on matching
            // argument i.
            params.push_back(QVariant());
            continue;
        }
        // Qt's own types and our arrays are neither spans nor records, nor
        // interfaces.
        const bool plain = parameter.kind == ParameterInfo::Plain;
        // Plain spans are tried first, then record spans, and a plain type skips both. A span
        // argument owns its memory until this function returns.
        spans[i] = plain ? nullptr : anySpanTo<COM_SPAN_TYPES>(args[i], type);
        if (!spans[i] && !plain)
            spans[i] = recordSpanTo(args[i], type);
        QVariant in;
        const void* shared = nullptr;
        try {
            byReference[i] = plain ? parameter.spelledReference : isByReference(type, parameter.spelledReference);
            // Moves only out of the caller's own variables. In a call without byRef the array is
            // converted or copied instead, and the caller's stays as it is.
            moved[i] = !spans[i] && i < byRef.size() && byReference[i]
                       && anyArrayMovedIn<COM_ARRAY_TYPES>(byRef[i], type, &in);
            // An array the member does not take by non-const reference is read where it is, if the
            // element types agree. A by-reference parameter is excluded, because the member could
            // write to it.
            shared = !spans[i] && !byReference[i] && args[i].isArray()
                         ? anySharedArray<COM_ARRAY_TYPES>(args[i], type)
                         : nullptr;
            // The order matters: a moved array is already gone from args[i], so that case must be
            // settled before any branch that reads args[i].
            params.push_back(moved[i] ? std::move(in)
                             : spans[i] ? spans[i]->view
                             : shared   ? QVariant()
                             : plain    ? toQVariant(args[i], type)
                                        : convertArgument(args[i], type, refs));
        } catch (...) {
            moved.resize(params.size());
            moveBack();
            throw;
        }
        // The non-const data() detaches the value, so what the member writes stays in params and
        // cannot reach another QVariant sharing it.
        argv[i + 1] = shared ? const_cast<void*>(shared) : params.back().data();
    }
    QVariant result;
    const QMetaType rt = m.returnType;
    // For a method without a result slot 0 stays null, and the code moc generates then stores
    // none.
    if (rt.isValid() && rt.id() != QMetaType::Void) {
        result = QVariant(rt);
        argv[0] = result.data();
    }
    try {
        // Runs the method directly in the calling thread, so its exceptions arrive here. The
        // arrays must go back before they travel on, or the caller's variables would be left
        // empty.
        object->qt_metacall(QMetaObject::InvokeMetaMethod, m.index, argv.data());
    } catch (...) {
        moveBack();
        throw;
    }
    // Reached only when the member returned normally. After a failure just the moved arrays are
    // restored, and other by-reference arguments keep the values they had before the call.
    for (size_t i = 0; i < byRef.size() && i < args.size(); ++i) {
        if (spans[i]) {
            // A span of const elements cannot have changed, so the caller's variable keeps its own
            // array, bounds and element type included.
            if (spans[i]->writable)
                byRef[i] = spans[i]->value();
        } else if (moved[i]) {
            anyArrayMovedOut<COM_ARRAY_TYPES>(params[i], &byRef[i]);
        } else if (byReference[i]) {
            // For numbers params[i] is only a placeholder, so the final value is read from the
            // address the member was given.
            byRef[i] = parameters[i].kind == ParameterInfo::Number ? fromArgument(parameters[i].type, argv[i + 1])
                                                                    : fromQVariant(params[i]);
        }
    }
    return result.isValid() ? fromQVariant(result) : vb::Variant();
}

vb::Variant readProperty(QObject* object, int index, QMetaType type)
{
    // A value that fits is read in place rather than into a QVariant.
    alignas(std::max_align_t) std::byte local[64];
    // Types of up to 64 bytes with ordinary alignment are default-constructed in the local buffer.
    // Larger ones, QVariant and invalid types take the slower way below.
    void* data = type.isValid() && type != QMetaType::fromType<QVariant>() && type.sizeOf() <= qsizetype(sizeof local)
                         && size_t(type.alignOf()) <= alignof(std::max_align_t)
                     ? type.construct(local)
                     : nullptr;
    if (data) {
        // Destroys the value also when the getter or the conversion throws. On the normal way the
        // result is built before this runs.
        struct Destroy {
            QMetaType type;
            void* data;
            ~Destroy() { type.destruct(data); }
        } destroy{type, data};
        QVariant none;
        int status = -1;
        // The slots QMetaProperty::read passes too: the value, a QVariant and a status.
        void* argv[] = {data, &none, &status};
        object->qt_metacall(QMetaObject::ReadProperty, index, argv);
        return fromArgument(type, data);
    }
    QVariant value(type);
    int status = -1;
    void* argv[] = {value.data(), &value, &status};
    object->qt_metacall(QMetaObject::ReadProperty, index, argv);
    return fromQVariant(value);
}

void writeProperty(QObject* object, int index, const vb::Variant& v)
{
    const QMetaProperty p = object->metaObject()->property(index);
    if (!p.isWritable())
        throw Error(vb::errSetNotSupported);
    // Released when the write is over, so a setter that keeps an interface has to hold its own
    // reference.
    ArgumentRefs refs;
    QVariant value = convertArgument(v, p.metaType(), refs);
    int status = -1;
    int flags = 0;
    // The same slots as for reading, with the write flags as a fourth.
    void* argv[] = {value.data(), &value, &status, &flags};
    object->qt_metacall(QMetaObject::WriteProperty, index, argv);
}

// The overload of a method taking that many arguments; 450 when none does.
const Overload* overloadFor(const std::vector<Overload>& overloads, size_t count)
{
    // Goes by count alone, not by type. moc lists a method with default arguments once for each
    // count, so f(int a, int b = 0) is found for two arguments and for one.
    for (const Overload& o : overloads)
        if (o.parameters.size() == count)
            return &o;
    throw Error(vb::errWrongArgumentCount);
}

vb::Variant callByName(QObject* object, const MemberTable& t, const QString& lower, CallKind kind,
                       std::span<const vb::Variant> args, std::span<vb::Variant> byRef = {})
{
    const Member* member = t.find(lower);
    if (!member)
        noSuchMember();
    const bool isProperty = member->property >= 0;

    switch (kind) {
    case CallKind::Get:
    case CallKind::Method:
        // With arguments, a read skips the property and tries the methods of the same name, which
        // is how a property and an indexed getter can share a name.
        if (isProperty && args.empty())
            return readProperty(object, member->property, member->propertyType);
        if (!member->methods.empty())
            return callMethod(object, *overloadFor(member->methods, args.size()), args, byRef);
        if (isProperty)
            throw Error(vb::errWrongArgumentCount);
        break;
    case CallKind::Let:
    case CallKind::Set:
        // One argument goes to the property. With two, for instance an index and a value, the
        // two-parameter method set<name> is called instead.
        if (isProperty && args.size() == 1) {
            writeProperty(object, member->property, args[0]);
            return {};
        }
        if (!member->setters.empty())
            return callMethod(object, *overloadFor(member->setters, args.size()), args, byRef);
        // The name exists as a property but the count does not suit it; none at all is reported
        // differently from too many.
        if (isProperty)
            throw Error(args.empty() ? vb::errArgumentNotOptional : vb::errWrongArgumentCount);
        break;
    }
    // Reached when the name exists but not for this kind of call, such as reading a name that has
    // only setters. The function does not return, so no value is needed here.
    noSuchMember();
}

QObject* targetOf(const vb::Variant& object)
{
    // Tells apart a value that is no object, an object variable holding Nothing, and an object
    // behind which no QObject is found.
    if (!object.isObject())
        throw Error(vb::errObjectRequired);
    vb::Unknown* u = object.toObject();
    if (!u)
        throw Error(vb::errObjectNotSet);
    QObject* q = qobjectOf(u);
    if (!q)
        noSuchMember();
    return q;
}

// Refers to a QObject without owning it; gone objects fail with 91.
class Handle : public Object<IUnknown>, public QObjectHandle {
public:
    explicit Handle(QObject* target) : target_(target) {}
    QObject* target() const override { return target_; }

private:
    // Turns null by itself when the QObject is destroyed, so target() does not give out a dangling
    // pointer.
    QPointer<QObject> target_;
};

} // namespace

// --- invoke ------------------------------------------------------------------

namespace {

vb::Variant callNamed(QObject* object, QStringView name, CallKind kind, std::span<const vb::Variant> args,
                      std::span<vb::Variant> byRef)
{
    if (!object)
        throw Error(vb::errObjectNotSet);
    return guard([&] {
        // Lives inside the lambda, so the text that refers to its buffer is good for the whole
        // call.
        const LowerName lower(name);
        return callByName(object, membersOf(object->metaObject()), lower.text(), kind, args, byRef);
    });
}

vb::Variant callDispid(QObject* object, int dispid, CallKind kind, std::span<const vb::Variant> args,
                       std::span<vb::Variant> byRef)
{
    if (!object)
        throw Error(vb::errObjectNotSet);
    const MemberTable& t = membersOf(object->metaObject());
    const auto it = t.dispidNames.constFind(dispid);
    if (it == t.dispidNames.constEnd())
        noSuchMember();
    // The table holds the name as spelt, while members are keyed in lower case. The temporary
    // lasts until callByName has returned.
    return guard([&] { return callByName(object, t, it->toLower(), kind, args, byRef); });
}

} // namespace

vb::Variant invoke(QObject* object, QStringView name, CallKind kind, std::span<const vb::Variant> args)
{
    // The empty span means that no argument is handed back and no array is moved out of the
    // caller's.
    return callNamed(object, name, kind, args, {});
}

vb::Variant invoke(QObject* object, int dispid, CallKind kind, std::span<const vb::Variant> args)
{
    return callDispid(object, dispid, kind, args, {});
}

vb::Variant invokeByRef(QObject* object, QStringView name, CallKind kind, std::span<vb::Variant> args)
{
    // The same variables serve as input and as the place for the final values.
    return callNamed(object, name, kind, args, args);
}

vb::Variant invokeByRef(QObject* object, int dispid, CallKind kind, std::span<vb::Variant> args)
{
    return callDispid(object, dispid, kind, args, args);
}

vb::Variant invoke(const vb::Variant& object, QStringView name, CallKind kind, std::span<const vb::Variant> args)
{
    return invoke(targetOf(object), name, kind, args);
}

vb::Variant invoke(const vb::Variant& object, int dispid, CallKind kind, std::span<const vb::Variant> args)
{
    return invoke(targetOf(object), dispid, kind, args);
}

std::optional<int> dispidOf(const QMetaObject* meta, QStringView name)
{
    const MemberTable& t = membersOf(meta);
    const LowerName lower(name);
    if (auto it = t.dispids.constFind(lower.text()); it != t.dispids.constEnd())
        return *it;
    return std::nullopt;
}

QString memberOfDispid(const QMetaObject* meta, int dispid)
{
    // The name as the class info spells it, or a null string for an unknown id.
    return membersOf(meta).dispidNames.value(dispid);
}

MemberKind memberKind(const QMetaObject* meta, QStringView name)
{
    const MemberTable& t = membersOf(meta);
    const LowerName lower(name);
    // A property wins over methods of the same name, and both win over an event. A name known only
    // through its set method is None, unless it is also an event.
    if (const Member* m = t.find(lower.text()); m && m->property >= 0)
        return MemberKind::Property;
    if (const Member* m = t.find(lower.text()); m && !m->methods.empty())
        return MemberKind::Method;
    if (t.events.contains(lower.text()))
        return MemberKind::Event;
    return MemberKind::None;
}

int eventIndex(const QMetaObject* meta, QStringView name)
{
    const LowerName lower(name);
    // The absolute method index of the signal, or -1.
    return membersOf(meta).events.value(lower.text(), -1);
}

// --- objects -----------------------------------------------------------------

QObject* qobjectOf(vb::Unknown* object)
{
    if (!object)
        return nullptr;
    // A handle is no QObject itself but stands for one, so it is asked first; its answer is null
    // once the object is gone.
    if (auto* handle = dynamic_cast<QObjectHandle*>(object))
        return handle->target();
    return dynamic_cast<QObject*>(object);
}

IUnknown* unknownOf(QObject* object)
{
    // Only objects built on ObjectBase have an identity of their own; the rest, and null, give
    // null.
    auto* base = dynamic_cast<ObjectBase*>(object);
    return base ? base->identity() : nullptr;
}

Ref<IUnknown> objectHandle(QObject* object)
{
    if (!object)
        return {};
    if (IUnknown* u = unknownOf(object))
        return Ref<IUnknown>(u);
    // Each call makes a new handle, so two handles to one QObject are different COM objects.
    return make<Handle>(object);
}

// --- conversions -------------------------------------------------------------

QVariant toQVariant(const vb::Variant& v, QMetaType target)
{
    // Qt's own types are told by id in one switch; the types of ours that follow have ids assigned
    // at run time and need comparing one by one.
    switch (target.id()) {
    case QMetaType::Short: return QVariant::fromValue(vb::CInt(v));
    case QMetaType::Int: return QVariant::fromValue(vb::CLng(v));
    case QMetaType::Float: return QVariant::fromValue(vb::CSng(v));
    case QMetaType::Double: return QVariant::fromValue(vb::CDbl(v));
    case QMetaType::UChar: return QVariant::fromValue(vb::CByte(v));
    case QMetaType::Bool: return QVariant::fromValue(bool(vb::CBool(v)));
    case QMetaType::QString: return QVariant::fromValue(vb::CStr(v));
    default: break;
    }
    if (target == QMetaType::fromType<vb::Variant>())
        return QVariant::fromValue(v);
    if (target == QMetaType::fromType<vb::Bool>())
        return QVariant::fromValue(vb::CBool(v));
    if (target == QMetaType::fromType<vb::Currency>())
        return QVariant::fromValue(vb::CCur(v));
    if (target == QMetaType::fromType<vb::Date>())
        return QVariant::fromValue(vb::CDate(v));
    if (target.flags() & QMetaType::IsEnumeration) {
        // Goes through a 32-bit integer first, so any value VB converts to Long is accepted, a
        // numeric string included, and is then turned into the enum type.
        QVariant q = QVariant::fromValue(vb::CLng(v));
        if (!q.convert(target))
            throw Error(vb::errTypeMismatch);
        return q;
    }
    if (target.flags() & QMetaType::PointerToQObject) {
        if (!v.isObject())
            throw Error(vb::errTypeMismatch);
        QObject* q = qobjectOf(v.toObject());
        const QMetaObject* want = target.metaObject();
        // Nothing passes as a null pointer. An object must be a QObject of the wanted class or one
        // derived from it; if the type carries no meta-object, any QObject will do.
        if (v.toObject() && (!q || (want && !q->metaObject()->inherits(want))))
            throw Error(vb::errTypeMismatch);
        QVariant out(target);
        *static_cast<QObject**>(out.data()) = q;
        return out;
    }
    QVariant out;
    if (v.isArray() && anyArrayTo<COM_ARRAY_TYPES>(v, target, &out))
        return out;
    throw Error(vb::errTypeMismatch);
}

vb::Variant fromQVariant(const QVariant& q)
{
    // An invalid QVariant becomes an Empty Variant rather than an error.
    if (!q.isValid())
        return {};
    return fromArgument(q.metaType(), q.constData());
}

// Reads the value at d, which must really be of the given type, since the casts do not check it.
// Both results and by-reference arguments come back through here.
vb::Variant fromArgument(QMetaType type, const void* d)
{
    switch (type.id()) {
    case QMetaType::Void:
    case QMetaType::UnknownType: return {};
    case QMetaType::Short: return *static_cast<const int16_t*>(d);
    case QMetaType::Int: return *static_cast<const int32_t*>(d);
    // Widened to 32 bits, as 65535 would not fit into a signed 16-bit integer.
    case QMetaType::UShort: return int32_t(*static_cast<const uint16_t*>(d));
    case QMetaType::UInt: {
        const uint32_t u = *static_cast<const uint32_t*>(d);
        // Up to 2147483647 the value stays a Long; 3000000000 becomes a Double, where a cast to
        // int32_t would make it negative.
        return u <= uint32_t(INT32_MAX) ? vb::Variant(int32_t(u)) : vb::Variant(double(u));
    }
    case QMetaType::LongLong: {
        const qint64 x = *static_cast<const qint64*>(d);
        // Same rule with both limits checked. A Double holds whole numbers exactly up to 2^53;
        // larger ones are rounded.
        return x >= INT32_MIN && x <= INT32_MAX ? vb::Variant(int32_t(x)) : vb::Variant(double(x));
    }
    case QMetaType::Float: return *static_cast<const float*>(d);
    case QMetaType::Double: return *static_cast<const double*>(d);
    case QMetaType::UChar: return *static_cast<const uint8_t*>(d);
    case QMetaType::Bool: return vb::Variant(*static_cast<const bool*>(d));
    case QMetaType::QString: return *static_cast<const QString*>(d);
    default: break;
    }
    if (type == QMetaType::fromType<vb::Variant>())
        return *static_cast<const vb::Variant*>(d);
    if (type == QMetaType::fromType<vb::Bool>())
        return *static_cast<const vb::Bool*>(d);
    if (type == QMetaType::fromType<vb::Currency>())
        return *static_cast<const vb::Currency*>(d);
    if (type == QMetaType::fromType<vb::Date>())
        return *static_cast<const vb::Date*>(d);
    if (type.flags() & QMetaType::IsEnumeration) {
        // Copies the enum into a QVariant because its size is not known here, and lets Qt turn it
        // into an int.
        QVariant q(type, d);
        return int32_t(q.toInt());
    }
    if (type.flags() & QMetaType::PointerToQObject) {
        QObject* q = *static_cast<QObject* const*>(d);
        // The temporary Ref keeps a newly made handle alive until the Variant has been built from
        // it.
        return vb::Variant(objectHandle(q).get());
    }
    if (auto conv = interfaceConversion(type))
        return vb::Variant(conv->unwrap(d));
    vb::Variant out;
    // The last three attempts each recognise their own types; what none of them knows raises a
    // type mismatch.
    if (anyArrayFrom<COM_ARRAY_TYPES>(QVariant(type, d), &out))
        return out;
    if (anySpanFrom<COM_SPAN_TYPES>(type, d, &out))
        return out;
    if (const auto record = recordSpanOf(type)) {
        // Copies the numbers out of the records while the span's memory is still there; the
        // Variant does not refer to it afterwards.
        const auto [records, count] = record->records(d);
        return recordsToArray(*record, records, count);
    }
    throw Error(vb::errTypeMismatch);
}

namespace detail {

void registerInterfaceConversion(QMetaType type, const InterfaceConversion& conversion)
{
    QWriteLocker write(&interfaceLock());
    // Keyed by type id, so registering a type again replaces its conversion. Until it is
    // registered, an interface parameter raises a type mismatch.
    interfaceConversions().insert(type.id(), conversion);
}

} // namespace detail

} // namespace com
