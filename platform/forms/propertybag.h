#pragma once
// The property exchange of the system's own controls: a control's persisted
// properties go into a property bag when its form saves them, and come back
// from it when the control is placed again; a control placed without a bag
// takes its defaults. A control writes one DoPropExchange for both directions
// (a PropExchange knows which way it runs):
//
//     void CMyCtrl::DoPropExchange(forms::PropExchange& px)
//     {
//         px.setVersion(1, 1);
//         px.exchange("Interval", m_interval, int16_t(250));
//         if (px.versionAtLeast(1, 1))
//             px.exchange("Caption", m_caption, QString());
//     }
//
// Bags belong to the form, one per placed control under the control's name
// (Form::savedProperties): filled by the form's design or by a host, written
// by Form::SaveProperties, read by the framework when the control is placed.
#include <vb/variant.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace forms {

class Control;
class FontHolder;

// The key of a control's bag on its form: its name, or "Name(3)" for an
// element of a control array.
QString propertyKey(const Control& control);

// The saved properties of one control: name to value in the order written
// (names without regard to case), and the version of the control that wrote
// them.
class PropertyBag {
public:
    uint16_t major = 0, minor = 0;

    bool isEmpty() const { return values_.empty(); }
    bool contains(const QString& name) const { return find(name) != nullptr; }
    // The value saved under name; nothing when there is none.
    std::optional<vb::Variant> value(const QString& name) const;
    // Replaces a value of that name or adds one at the end.
    void setValue(const QString& name, const vb::Variant& value);
    QStringList names() const;

private:
    const vb::Variant* find(const QString& name) const;
    std::vector<std::pair<QString, vb::Variant>> values_;
};

class PropExchange {
public:
    // Loading from a saved bag; with none, every property takes its default.
    static PropExchange loading(const PropertyBag* bag);
    // Saving into bag, which is emptied first.
    static PropExchange saving(PropertyBag& bag);

    bool isLoading() const { return loading_; }
    // Whether a bag was there to load from (false: defaults, or saving).
    bool hasData() const { return loading_ && bag_; }

    // The control's own property version. Saving records it in the bag;
    // loading from no bag takes it as the data's.
    void setVersion(uint16_t major, uint16_t minor);
    // The version of the data exchanged: the bag's when loading from one,
    // else the control's own.
    bool versionAtLeast(uint16_t major, uint16_t minor) const;

    // One property: loading sets member from the saved value (converted as a
    // VB assignment to the member's type) or to def when none was saved;
    // saving stores member. Members are int16_t, int32_t, uint32_t (colours),
    // float, double, bool, vb::Bool or QString.
    template <class T, class D>
    void exchange(const char* name, T& member, const D& def)
    {
        if (!loading_) {
            put(name, toVariant(member));
            return;
        }
        if (const std::optional<vb::Variant> v = get(name))
            member = fromVariant<T>(*v);
        else
            member = T(def);
    }
    // A property reached through its accessors: saving stores current;
    // loading calls set with the saved value (as a T) or def.
    template <class T, class D, class Set>
    void exchange(const char* name, const T& current, const D& def, Set&& set)
    {
        T value = current;
        exchange(name, value, def);
        if (loading_)
            set(value);
    }
    // A font property: saving stores a copy of the holder's font object;
    // loading assigns the saved font, or the holder's initial font.
    void exchange(const char* name, FontHolder& font);

private:
    PropExchange(PropertyBag* bag, bool loading) : bag_(bag), loading_(loading) {}
    std::optional<vb::Variant> get(const char* name) const;
    void put(const char* name, const vb::Variant& v);

    template <class T>
    static vb::Variant toVariant(const T& v)
    {
        if constexpr (std::is_same_v<T, bool>)
            return vb::Variant(vb::Bool(v));
        else if constexpr (std::is_same_v<T, uint32_t>)
            return vb::Variant(int32_t(v));
        else
            return vb::Variant(v);
    }
    template <class T>
    static T fromVariant(const vb::Variant& v)
    {
        if constexpr (std::is_same_v<T, int16_t>)
            return vb::CInt(v);
        else if constexpr (std::is_same_v<T, int32_t>)
            return vb::CLng(v);
        else if constexpr (std::is_same_v<T, uint32_t>)
            return uint32_t(vb::CLng(v));
        else if constexpr (std::is_same_v<T, float>)
            return vb::CSng(v);
        else if constexpr (std::is_same_v<T, double>)
            return vb::CDbl(v);
        else if constexpr (std::is_same_v<T, bool>)
            return bool(vb::CBool(v));
        else if constexpr (std::is_same_v<T, vb::Bool>)
            return vb::CBool(v);
        else
            return vb::CStr(v);
    }

    PropertyBag* bag_;
    bool loading_;
    uint16_t major_ = 1, minor_ = 0;
};

} // namespace forms
