/*
 * Converts the value a Variant stores to each VB type and answers questions about what it holds. A
 * typical numeric conversion returns a value that already has the wanted type; anything else goes
 * through numericValue, which yields a double or raises, and is then rounded and range-checked for
 * the target. Dates, Booleans and strings have paths of their own for text. The free functions
 * taking a Variant largely forward to its members.
 */
#include "vb/variant.h"

#include "vb/format.h"
#include "vb/numtext.h"
#include "vb/rounding.h"

#include <cfloat>
#include <cmath>

namespace vb {
namespace {

// Indexed by the position in Variant::Storage, so the order must match it exactly. The array
// alternative comes last there and has no entry here; varType deals with it before looking here.
constexpr VbVarType kTypes[] = {vbEmpty,  vbNull,   vbInteger, vbLong,    vbSingle, vbDouble, vbCurrency,
                                vbDate,   vbString, vbBoolean, vbByte,    vbObject, vbError};

// Joins the lambdas into one overload set for std::visit. An alternative without a lambda of its
// own may silently convert to another, as float would to double, so give each one its own.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

using ArrayPtr = std::shared_ptr<const ArrayHolder>;

// The numeric value of anything VB will treat as a number.
double numericValue(const Variant::Storage& s)
{
    return std::visit(
        Overloaded{
            [](std::monostate) { return 0.0; },
            [](Variant::NullTag) -> double { raiseError(errInvalidUseOfNull); },
            [](int16_t v) { return double(v); },
            [](int32_t v) { return double(v); },
            [](float v) { return double(v); },
            [](double v) { return v; },
            [](Currency v) { return v.toDouble(); },
            [](Date v) { return v.serial; },
            [](const QString& v) -> double {
                // An empty result means the text is no number. Text that is one but too large
                // raises inside numberFromText, and that error passes through unchanged.
                if (auto d = numberFromText(v))
                    return *d;
                raiseError(errTypeMismatch);
            },
            [](Bool v) { return v ? -1.0 : 0.0; },
            [](uint8_t v) { return double(v); },
            [](const ObjectRef&) -> double { raiseError(errTypeMismatch); },
            [](Variant::ErrorValue) -> double { raiseError(errTypeMismatch); },
            [](const ArrayPtr&) -> double { raiseError(errTypeMismatch); },
        },
        s);
}

template <class I>
I roundToInteger(double v, double lo, double hi)
{
    // NaN compares false with both limits and would slip past the range check below.
    if (std::isnan(v))
        raiseError(errOverflow);
    const double r = std::nearbyint(v); // the default rounding mode: halves to even
    if (r < lo || r > hi)
        raiseError(errOverflow);
    return I(r);
}

} // namespace

int16_t CInt(double v) { return roundToInteger<int16_t>(v, -32768.0, 32767.0); }
int32_t CLng(double v) { return roundToInteger<int32_t>(v, -2147483648.0, 2147483647.0); }
uint8_t CByte(double v) { return roundToInteger<uint8_t>(v, 0.0, 255.0); }

float CSng(double v)
{
    if (std::isfinite(v) && std::fabs(v) > double(FLT_MAX))
        raiseError(errOverflow);
    return float(v);
}

Currency Currency::fromDouble(double v)
{
    // Currency counts ten-thousandths, so 1.23456 becomes 12345.6 and then 12346. The negated test
    // below also turns NaN into Overflow.
    const double scaled = std::nearbyint(v * 10000.0);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(scaled > -9223372036854775808.0 && scaled < 9223372036854775808.0))
        raiseError(errOverflow);
    return Currency{int64_t(scaled)};
}

int Variant::varType() const
{
    if (auto* h = arrayHolder())
        return vbArray + h->elementType();
    return kTypes[v_.index()];
}

bool Variant::isMissing() const
{
    auto* e = std::get_if<ErrorValue>(&v_);
    return e && e->code == kParamNotFound;
}

bool Variant::isNumber() const
{
    switch (varType()) {
    case vbInteger: case vbLong: case vbSingle: case vbDouble: case vbCurrency: case vbByte:
        return true;
    default:
        return false;
    }
}

const ArrayHolder* Variant::arrayHolder() const
{
    auto* a = std::get_if<ArrayPtr>(&v_);
    return a ? a->get() : nullptr;
}

int16_t Variant::toInteger() const
{
    if (auto* i = std::get_if<int16_t>(&v_))
        return *i;
    return CInt(numericValue(v_));
}

int32_t Variant::toLong() const
{
    if (auto* i = std::get_if<int32_t>(&v_))
        return *i;
    return CLng(numericValue(v_));
}

float Variant::toSingle() const
{
    if (auto* f = std::get_if<float>(&v_))
        return *f;
    return CSng(numericValue(v_));
}

double Variant::toDouble() const { return numericValue(v_); }

Currency Variant::toCurrency() const
{
    // A stored Currency must not go through numericValue: a double has 53 bits of precision and
    // the scaled 64-bit integer may need more.
    if (auto* c = std::get_if<Currency>(&v_))
        return *c;
    return Currency::fromDouble(numericValue(v_));
}

uint8_t Variant::toByte() const
{
    if (auto* b = std::get_if<uint8_t>(&v_))
        return *b;
    return CByte(numericValue(v_));
}

Date Variant::toDate() const
{
    if (auto* d = std::get_if<Date>(&v_))
        return *d;
    if (auto* s = std::get_if<QString>(&v_)) {
        // Text is judged only by dateFromText and never falls back to numericValue.
        if (auto d = dateFromText(*s))
            return *d;
        raiseError(errTypeMismatch);
    }
    const double serial = numericValue(v_);
    // Written as a negation so that NaN raises too. The upper limit leaves a margin of 0.00001
    // above kMaxDateSerial.
    if (!(serial >= kMinDateSerial && serial < kMaxDateSerial + 0.00001))
        raiseError(errOverflow);
    return Date{serial};
}

Bool Variant::toBool() const
{
    if (auto* b = std::get_if<Bool>(&v_))
        return *b;
    if (auto* s = std::get_if<QString>(&v_)) {
        const QString t = s->trimmed();
        if (t.compare(u"True", Qt::CaseInsensitive) == 0)
            return True;
        if (t.compare(u"False", Qt::CaseInsensitive) == 0)
            return False;
    }
    // Other text has to be a number, so "yes" raises Type mismatch. Nothing is rounded first,
    // which makes 0.001 True.
    return Bool(numericValue(v_) != 0.0);
}

QString Variant::toString() const
{
    // The CStr calls rely on overloads for the plain types; CStr(const Variant&) would accept the
    // values through the implicit constructors and recurse without end.
    return std::visit(
        Overloaded{
            [](std::monostate) { return QString(); },
            [](NullTag) -> QString { raiseError(errInvalidUseOfNull); },
            [](int16_t v) { return vb::CStr(v); },
            [](int32_t v) { return vb::CStr(v); },
            [](float v) { return vb::CStr(v); },
            [](double v) { return vb::CStr(v); },
            [](Currency v) { return vb::CStr(v); },
            [](Date v) { return Format(Variant(v), u"General Date"); },
            [](const QString& v) { return v; },
            [](Bool v) { return QString::fromLatin1(v ? "True" : "False"); },
            [](uint8_t v) { return QString::number(v); },
            [](const ObjectRef&) -> QString { raiseError(errTypeMismatch); },
            [](ErrorValue e) { return QStringLiteral("Error %1").arg(e.code); },
            [](const ArrayPtr&) -> QString { raiseError(errTypeMismatch); },
        },
        v_);
}

Unknown* Variant::toObject() const
{
    // Nothing is a valid result and comes back as null. No reference is added for the caller.
    if (auto* o = std::get_if<ObjectRef>(&v_))
        return o->get();
    raiseError(errObjectRequired);
}

int32_t Variant::errorCode() const
{
    if (auto* e = std::get_if<ErrorValue>(&v_))
        return e->code;
    raiseError(errTypeMismatch);
}

bool operator==(const Variant& a, const Variant& b)
{
    auto* ha = a.arrayHolder();
    auto* hb = b.arrayHolder();
    // Comparing v_ directly would compare the holders' addresses, so arrays are settled by
    // contents here; an array never equals a non-array.
    if (ha || hb)
        return ha && hb && ha->equals(*hb);
    // Different alternatives are unequal even for the same number: a Long 1 is not equal to a
    // Double 1.0.
    return a.v_ == b.v_;
}

int16_t CInt(const Variant& v) { return v.toInteger(); }
int32_t CLng(const Variant& v) { return v.toLong(); }
float CSng(const Variant& v) { return v.toSingle(); }
double CDbl(const Variant& v) { return v.toDouble(); }
Currency CCur(const Variant& v) { return v.toCurrency(); }
Date CDate(const Variant& v) { return v.toDate(); }
QString CStr(const Variant& v) { return v.toString(); }
Bool CBool(const Variant& v) { return v.toBool(); }
uint8_t CByte(const Variant& v) { return v.toByte(); }

Bool IsMissing(const Variant& v) { return v.isMissing(); }
Bool IsEmpty(const Variant& v) { return v.isEmpty(); }
Bool IsNull(const Variant& v) { return v.isNull(); }
Bool IsObject(const Variant& v) { return v.isObject(); }
Bool IsArray(const Variant& v) { return v.isArray(); }

Bool IsNumeric(const Variant& v)
{
    if (v.isEmpty() || v.isNumber() || v.varType() == vbBoolean)
        return True;
    if (auto* s = std::get_if<QString>(&v.storage())) {
        try {
            return numberFromText(*s).has_value();
        } catch (const Error&) {
            return True; // a number, only too large
        }
    }
    return False;
}

Bool IsDate(const Variant& v)
{
    if (v.varType() == vbDate)
        return True;
    if (auto* s = std::get_if<QString>(&v.storage()))
        return dateFromText(*s).has_value();
    return False;
}

int VarType(const Variant& v) { return v.varType(); }

QString TypeName(const Variant& v)
{
    // Indexed by VbVarType value, not by storage position, so the order differs from kTypes. Byte
    // is 17, past the end, and is handled on its own.
    static const char* const names[] = {"Empty", "Null", "Integer", "Long", "Single", "Double", "Currency",
                                        "Date", "String", "Object", "Error", "Boolean", "Variant"};
    auto name = [](int t) -> QString {
        if (t == vbByte)
            return QStringLiteral("Byte");
        return QString::fromLatin1(names[t]);
    };
    if (auto* h = v.arrayHolder())
        return name(h->elementType()) + QStringLiteral("()");
    if (v.isObject() && !v.toObject())
        return QStringLiteral("Nothing");
    return name(v.varType());
}

int32_t LBound(const Variant& v)
{
    if (auto* h = v.arrayHolder())
        return h->lbound();
    raiseError(errTypeMismatch);
}

int32_t UBound(const Variant& v)
{
    if (auto* h = v.arrayHolder())
        return h->ubound();
    raiseError(errTypeMismatch);
}

} // namespace vb
