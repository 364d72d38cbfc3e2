#pragma once
// Late binding: members of QObject-based classes reached by name or by
// dispid, as CallByName and the dispatch of controls reach them.
//
// A class offers its members as Q_PROPERTY (get X / let X) and Q_INVOKABLE
// methods; a parameterised property is a method X(i) with setX(i, v). Its
// dispids sit beside the members as class info, one entry per member:
//     Q_CLASSINFO("dispid:Range", "2")
// Names are matched without regard to case. An unknown member fails with
// 438, a wrong number of arguments with 450, a read-only property with 383,
// an argument that does not convert with 13 (or 6 on overflow). Arguments
// and results convert with the VB rules between vb::Variant and the member's
// types: short, int, float, double, bool, unsigned char, QString, vb::Bool,
// vb::Variant, vb::Currency, vb::Date, vb::Array<T>, QObject pointers and the
// interface types made known with declareInterface<I>() (I* and Ref<I>). An
// array converts element by element to the member's element type and keeps
// its bounds; where a member takes a std::span of numbers, an array goes in
// (a writable span hands its contents back as a by-reference argument).
#include <com/unknown.h>
#include <vb/variant.h>

#include <QMetaMethod>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace com {

// VB's call kinds (vbMethod, vbGet, vbLet, vbSet).
enum class CallKind { Method = 1, Get = 2, Let = 4, Set = 8 };

vb::Variant invoke(QObject* object, QStringView name, CallKind kind, std::span<const vb::Variant> args = {});
vb::Variant invoke(QObject* object, int dispid, CallKind kind, std::span<const vb::Variant> args = {});
// On an object held in a Variant: Nothing fails with 91, a value that is no
// object with 424, an object without late-bound members with 438.
vb::Variant invoke(const vb::Variant& object, QStringView name, CallKind kind,
                   std::span<const vb::Variant> args = {});
vb::Variant invoke(const vb::Variant& object, int dispid, CallKind kind, std::span<const vb::Variant> args = {});
// The same with the caller's variables as arguments: a parameter the member
// takes by (non-const) reference writes its final value back into its
// variable, as a ByRef argument of a late-bound call does. invoke passes
// copies and discards what the member leaves in them.
vb::Variant invokeByRef(QObject* object, QStringView name, CallKind kind, std::span<vb::Variant> args);
vb::Variant invokeByRef(QObject* object, int dispid, CallKind kind, std::span<vb::Variant> args);

// The type of a member's parameter, also for one taken by reference (which
// the meta-object leaves without a type), and whether it is taken by
// (non-const) reference or as a writable span of numbers (the caller's
// memory, which the callee fills in).
QMetaType parameterType(const QMetaMethod& method, int index);
bool isByReference(const QMetaMethod& method, int index);
// For an argument that is a writable span: copies the array's elements into
// the span's memory (as many as both hold) and answers true; false for any
// other type.
bool writeBackToSpan(QMetaType type, void* data, const vb::Variant& value);

// The dispid recorded for a member, or nullopt.
std::optional<int> dispidOf(const QMetaObject* meta, QStringView name);
// The member name a dispid stands for (as the class spells it), or empty.
QString memberOfDispid(const QMetaObject* meta, int dispid);

enum class MemberKind { None, Property, Method, Event };
// What `name` is on the object's class (a property wins over a method).
MemberKind memberKind(const QMetaObject* meta, QStringView name);
// The method index of the event `name` (without regard to case), or -1. A
// class may declare an event again under its base's name with other
// arguments and raise only its own, so the most derived class's is the one.
int eventIndex(const QMetaObject* meta, QStringView name);

// An object reference that stands for a QObject owned elsewhere (a control
// on its form): qobjectOf answers target(), null once that object is gone.
class QObjectHandle {
public:
    virtual QObject* target() const = 0;

protected:
    ~QObjectHandle() = default;
};

// The QObject behind an object reference (the object itself when it is a
// QObject, or the object a QObjectHandle refers to); null when there is none.
QObject* qobjectOf(vb::Unknown* object);
// The component object behind a QObject made with Object<I...>; null otherwise.
IUnknown* unknownOf(QObject* object);
// An object reference for any QObject: its own IUnknown when it is a
// component object, otherwise a counted handle that refers to the QObject
// without owning it (windows and controls belong to their forms).
Ref<IUnknown> objectHandle(QObject* object);

// Conversions at the dispatch boundary.
QVariant toQVariant(const vb::Variant& value, QMetaType target);
vb::Variant fromQVariant(const QVariant& value);
// A value given by its type and address (an argument of a signal).
vb::Variant fromArgument(QMetaType type, const void* data);

namespace detail {

struct InterfaceConversion {
    Guid iid;
    // Wraps an added reference to the interface into a value of the
    // member's type; reports the reference to release after the call (or
    // null when the value keeps it).
    QVariant (*wrap)(void* addedRef, vb::Unknown** release);
    // The object a value of the member's type refers to (no added reference).
    vb::Unknown* (*unwrap)(const void* data);
};
void registerInterfaceConversion(QMetaType type, const InterfaceConversion& conversion);

} // namespace detail

// Records in spans. A member that takes a span of records (a curve's
// points) is given an array of numbers: the fields of each record in their
// order, one record after another; a writable span hands the records back the
// same way. A span of fixed extent gets that many records, those the array
// does not fill left as a record is made.
struct RecordField {
    size_t offset;
    QMetaType type; // int16_t, int32_t, float or double
};

template <class R, class F>
RecordField recordField(F R::*member)
{
    static const R record{};
    const auto* at = reinterpret_cast<const std::byte*>(&(record.*member));
    return {size_t(at - reinterpret_cast<const std::byte*>(&record)), QMetaType::fromType<F>()};
}

namespace detail {

struct RecordSpanType {
    size_t recordSize = 0;
    size_t extent = 0; // 0: as many as the array holds
    bool writable = false;
    std::vector<RecordField> fields;
    std::shared_ptr<std::byte[]> (*make)(size_t count);
    QVariant (*view)(std::byte* records, size_t count);
    // The records a span of this type shows.
    std::pair<const std::byte*, size_t> (*records)(const void* span);
};
void registerRecordSpan(QMetaType span, const RecordSpanType& type);

template <class S, class R>
RecordSpanType recordSpanType(const std::vector<RecordField>& fields)
{
    RecordSpanType t;
    t.recordSize = sizeof(R);
    t.extent = S::extent == std::dynamic_extent ? 0 : S::extent;
    t.writable = !std::is_const_v<typename S::element_type>;
    t.fields = fields;
    t.make = [](size_t n) {
        std::shared_ptr<R[]> records(new R[n == 0 ? 1 : n]());
        return std::shared_ptr<std::byte[]>(records, reinterpret_cast<std::byte*>(records.get()));
    };
    t.view = [](std::byte* records, size_t n) {
        auto* r = reinterpret_cast<typename S::element_type*>(records);
        if constexpr (S::extent == std::dynamic_extent)
            return QVariant::fromValue(S(r, n));
        else
            return QVariant::fromValue(S(r, S::extent));
    };
    t.records = [](const void* d) {
        const S& s = *static_cast<const S*>(d);
        return std::pair{reinterpret_cast<const std::byte*>(s.data()), s.size()};
    };
    return t;
}

} // namespace detail

// Makes std::span<R, Extent> and std::span<const R, Extent> usable as member
// types, with the record's fields in their order.
template <class R, size_t Extent = std::dynamic_extent>
void declareRecord(const std::vector<RecordField>& fields)
{
    detail::registerRecordSpan(QMetaType::fromType<std::span<R, Extent>>(),
                               detail::recordSpanType<std::span<R, Extent>, R>(fields));
    detail::registerRecordSpan(QMetaType::fromType<std::span<const R, Extent>>(),
                               detail::recordSpanType<std::span<const R, Extent>, R>(fields));
}

// Makes I* and Ref<I> usable as member types of late-bound classes.
template <class I>
void declareInterface()
{
    detail::registerInterfaceConversion(
        QMetaType::fromType<I*>(),
        {I::iid,
         [](void* p, vb::Unknown** release) {
             *release = static_cast<I*>(p);
             return QVariant::fromValue(static_cast<I*>(p));
         },
         [](const void* d) -> vb::Unknown* { return *static_cast<I* const*>(d); }});
    detail::registerInterfaceConversion(
        QMetaType::fromType<Ref<I>>(),
        {I::iid,
         [](void* p, vb::Unknown** release) {
             *release = nullptr;
             return QVariant::fromValue(Ref<I>::adopt(static_cast<I*>(p)));
         },
         [](const void* d) -> vb::Unknown* { return static_cast<const Ref<I>*>(d)->get(); }});
}

} // namespace com
