#pragma once
// VB's Variant: Empty, Null, the numeric types, Date, String, Boolean, Object,
// Error (and Missing, the error value of an omitted optional argument) and
// arrays, with VB's conversions. A conversion that VB refuses raises
// Type mismatch (13); a value out of the target's range raises Overflow (6);
// Null where a value is needed raises Invalid use of Null (94).
#include <vb/array.h>
#include <vb/bool.h>
#include <vb/currency.h>
#include <vb/date.h>
#include <vb/error.h>
#include <vb/object.h>

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <variant>

namespace vb {

enum VbVarType : int {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,
    vbLong = 3,
    vbSingle = 4,
    vbDouble = 5,
    vbCurrency = 6,
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbError = 10,
    vbBoolean = 11,
    vbVariant = 12,
    vbByte = 17,
    vbArray = 8192,
};

class Variant;

// The element type tag of an array inside a Variant.
template <class T> struct VarTypeOf;
template <> struct VarTypeOf<int16_t> { static constexpr VbVarType value = vbInteger; };
template <> struct VarTypeOf<int32_t> { static constexpr VbVarType value = vbLong; };
template <> struct VarTypeOf<float> { static constexpr VbVarType value = vbSingle; };
template <> struct VarTypeOf<double> { static constexpr VbVarType value = vbDouble; };
template <> struct VarTypeOf<Currency> { static constexpr VbVarType value = vbCurrency; };
template <> struct VarTypeOf<Date> { static constexpr VbVarType value = vbDate; };
template <> struct VarTypeOf<QString> { static constexpr VbVarType value = vbString; };
template <> struct VarTypeOf<Bool> { static constexpr VbVarType value = vbBoolean; };
template <> struct VarTypeOf<uint8_t> { static constexpr VbVarType value = vbByte; };
template <> struct VarTypeOf<Variant> { static constexpr VbVarType value = vbVariant; };

// A counted reference to an object (null is Nothing).
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(Unknown* p) : p_(p) { if (p_) p_->AddRef(); }
    ObjectRef(const ObjectRef& o) : ObjectRef(o.p_) {}
    ObjectRef(ObjectRef&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ObjectRef& operator=(ObjectRef o) noexcept { std::swap(p_, o.p_); return *this; }
    ~ObjectRef() { if (p_) p_->Release(); }
    Unknown* get() const { return p_; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.p_ == b.p_; }

private:
    Unknown* p_ = nullptr;
};

// The type-erased array a Variant holds; shared and never changed once made,
// so copying a Variant copies the array's value cheaply.
class ArrayHolder {
public:
    virtual ~ArrayHolder() = default;
    virtual VbVarType elementType() const = 0;
    virtual bool isAllocated() const = 0;
    virtual int32_t lbound() const = 0;
    virtual int32_t ubound() const = 0;
    virtual Variant item(int32_t i) const = 0;
    virtual bool equals(const ArrayHolder& other) const = 0;
};

template <class T>
class ArrayHolderOf final : public ArrayHolder {
public:
    explicit ArrayHolderOf(Array<T> a) : array(std::move(a)) {}
    VbVarType elementType() const override { return VarTypeOf<T>::value; }
    bool isAllocated() const override { return array.isAllocated(); }
    int32_t lbound() const override { return array.lbound(); }
    int32_t ubound() const override { return array.ubound(); }
    Variant item(int32_t i) const override;
    bool equals(const ArrayHolder& other) const override
    {
        auto* o = dynamic_cast<const ArrayHolderOf<T>*>(&other);
        return o && o->array == array;
    }
    Array<T> array;
};

class Variant {
public:
    struct NullTag { friend bool operator==(NullTag, NullTag) = default; };
    struct ErrorValue {
        int32_t code;
        friend bool operator==(ErrorValue, ErrorValue) = default;
    };
    // The error code an omitted optional argument carries.
    static constexpr int32_t kParamNotFound = int32_t(0x80020004u);

    Variant() = default; // Empty
    Variant(int16_t v) : v_(v) {}
    Variant(int32_t v) : v_(v) {}
    Variant(float v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(Currency v) : v_(v) {}
    Variant(Date v) : v_(v) {}
    Variant(const QString& v) : v_(v) {}
    Variant(QString&& v) : v_(std::move(v)) {}
    Variant(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    Variant(const char16_t* v) : v_(QString::fromUtf16(v)) {}
    Variant(Bool v) : v_(v) {}
    Variant(bool v) : v_(Bool(v)) {}
    Variant(uint8_t v) : v_(v) {}
    Variant(Unknown* object) : v_(ObjectRef(object)) {}
    Variant(std::nullptr_t) : v_(ObjectRef()) {} // Nothing
    Variant(ObjectRef object) : v_(std::move(object)) {}
    template <class T>
    Variant(Array<T> a) : v_(std::shared_ptr<const ArrayHolder>(std::make_shared<ArrayHolderOf<T>>(std::move(a)))) {}

    static Variant null() { Variant v; v.v_ = NullTag{}; return v; }
    static Variant missing() { return error(kParamNotFound); }
    // CVErr(code)
    static Variant error(int32_t code) { Variant v; v.v_ = ErrorValue{code}; return v; }

    // VarType: vbArray + element type for arrays.
    int varType() const;
    bool isEmpty() const { return v_.index() == 0; }
    bool isNull() const { return std::holds_alternative<NullTag>(v_); }
    bool isMissing() const;
    bool isError() const { return std::holds_alternative<ErrorValue>(v_); }
    bool isObject() const { return std::holds_alternative<ObjectRef>(v_); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<const ArrayHolder>>(v_); }
    bool isString() const { return std::holds_alternative<QString>(v_); }
    // A numeric type (Integer, Long, Single, Double, Currency, Byte).
    bool isNumber() const;

    // The conversions of CInt, CLng, CSng, CDbl, CCur, CDate, CStr, CBool, CByte.
    int16_t toInteger() const;
    int32_t toLong() const;
    float toSingle() const;
    double toDouble() const;
    Currency toCurrency() const;
    Date toDate() const;
    QString toString() const;
    Bool toBool() const;
    uint8_t toByte() const;
    // The object (null for Nothing); Object required (424) for anything else.
    Unknown* toObject() const;
    int32_t errorCode() const; // Type mismatch unless an Error value

    // The array of that element type; Type mismatch for another element type
    // or a non-array.
    template <class T>
    Array<T> toArray() const
    {
        if (auto* h = arrayHolder())
            if (auto* typed = dynamic_cast<const ArrayHolderOf<T>*>(h))
                return typed->array;
        raiseError(errTypeMismatch);
    }
    // The array of that element type, moved out when this Variant is its only
    // holder (copied otherwise); the Variant is Empty afterwards. Type
    // mismatch as toArray. A by-reference array handed on without a copy.
    template <class T>
    Array<T> takeArray()
    {
        auto* held = std::get_if<std::shared_ptr<const ArrayHolder>>(&v_);
        auto* typed = held ? dynamic_cast<const ArrayHolderOf<T>*>(held->get()) : nullptr;
        if (!typed)
            raiseError(errTypeMismatch);
        // The holder was made non-const (Variant(Array<T>)); only its sharing keeps it unchanged.
        // Both branches are arrays by value, so that the first moves (against a const
        // one, the choice would copy either way).
        auto* mine = const_cast<ArrayHolderOf<T>*>(typed);
        Array<T> out = held->use_count() == 1 ? std::move(mine->array) : Array<T>(typed->array);
        v_ = std::monostate{};
        return out;
    }
    // The array of any element type, or null when this is no array.
    const ArrayHolder* arrayHolder() const;

    // Same type and value (arrays by contents, objects by identity); this is
    // not VB's "=" operator, which compares across types.
    friend bool operator==(const Variant& a, const Variant& b);

    using Storage = std::variant<std::monostate, NullTag, int16_t, int32_t, float, double, Currency, Date,
                                 QString, Bool, uint8_t, ObjectRef, ErrorValue,
                                 std::shared_ptr<const ArrayHolder>>;
    const Storage& storage() const { return v_; }

private:
    Storage v_;
};

template <class T>
Variant ArrayHolderOf<T>::item(int32_t i) const
{
    return Variant(array(i));
}

int16_t CInt(const Variant& v);
int32_t CLng(const Variant& v);
float CSng(const Variant& v);
double CDbl(const Variant& v);
Currency CCur(const Variant& v);
Date CDate(const Variant& v);
QString CStr(const Variant& v);
Bool CBool(const Variant& v);
uint8_t CByte(const Variant& v);
// Faster forms for the common case of a number (same results).
int16_t CInt(double v);
int32_t CLng(double v);
float CSng(double v);
uint8_t CByte(double v);

Bool IsMissing(const Variant& v);
// True for numbers, Boolean, Empty and texts that convert to a number.
Bool IsNumeric(const Variant& v);
Bool IsDate(const Variant& v);
Bool IsEmpty(const Variant& v);
Bool IsNull(const Variant& v);
Bool IsObject(const Variant& v);
Bool IsArray(const Variant& v);
int VarType(const Variant& v);
// "Integer", "String", "Nothing", "Double()" …
QString TypeName(const Variant& v);

// Bounds of the array a Variant holds; Type mismatch for a non-array.
int32_t LBound(const Variant& v);
int32_t UBound(const Variant& v);

} // namespace vb
