/*
 * Stores a control's persisted properties as name and value pairs and moves them in or out through
 * one exchange object. Lookups funnel through find, a linear scan, and a PropExchange borrows a
 * bag by pointer, so the bag must outlive it. When saving, setVersion writes straight into that
 * bag; when loading, the control's own version matters only without a bag.
 */
#include "propertybag.h"

#include "activex.h"
#include "control.h"

#include <com/picture.h>

namespace forms {

QString propertyKey(const Control& control)
{
    // A negative index marks a control that is not an array element.
    if (control.Index() < 0)
        return control.Name();
    return QStringLiteral("%1(%2)").arg(control.Name()).arg(control.Index());
}

const vb::Variant* PropertyBag::find(const QString& name) const
{
    for (const auto& [n, v] : values_)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

std::optional<vb::Variant> PropertyBag::value(const QString& name) const
{
    if (const vb::Variant* v = find(name))
        return *v;
    return std::nullopt;
}

void PropertyBag::setValue(const QString& name, const vb::Variant& value)
{
    // Overwriting keeps the entry's position and the spelling of its first name: after "Caption",
    // setting "CAPTION" changes the value only.
    if (auto* v = const_cast<vb::Variant*>(find(name)))
        *v = value;
    else
        values_.emplace_back(name, value);
}

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const auto& entry : values_)
        out << entry.first;
    return out;
}

PropExchange PropExchange::loading(const PropertyBag* bag)
{
    // Loading never writes: the bag is only read.
    return PropExchange(const_cast<PropertyBag*>(bag), true);
}

PropExchange PropExchange::saving(PropertyBag& bag)
{
    // This also resets the version to 0.0 until setVersion is called.
    bag = PropertyBag{};
    return PropExchange(&bag, false);
}

void PropExchange::setVersion(uint16_t major, uint16_t minor)
{
    major_ = major;
    minor_ = minor;
    if (!loading_) {
        bag_->major = major;
        bag_->minor = minor;
    }
}

bool PropExchange::versionAtLeast(uint16_t major, uint16_t minor) const
{
    const bool fromBag = loading_ && bag_;
    // Major and minor pack into one number, so one comparison orders both: 1.2 is 65538 and passes
    // a test for 1.1, which is 65537.
    const uint32_t have = fromBag ? uint32_t(bag_->major) << 16 | bag_->minor : uint32_t(major_) << 16 | minor_;
    return have >= (uint32_t(major) << 16 | minor);
}

std::optional<vb::Variant> PropExchange::get(const char* name) const
{
    if (!bag_)
        return std::nullopt;
    return bag_->value(QString::fromLatin1(name));
}

void PropExchange::put(const char* name, const vb::Variant& v) { bag_->setValue(QString::fromLatin1(name), v); }

void PropExchange::exchange(const char* name, FontHolder& font)
{
    if (!loading_) {
        // A separate font object keeps later changes to the control's font out of the saved bag.
        com::Ref<com::IFont> copy = com::makeFont();
        const com::Ref<com::IFont> from = font.font();
        copy->setName(from->Name());
        copy->setSize(from->Size());
        copy->setBold(from->Bold());
        copy->setItalic(from->Italic());
        copy->setUnderline(from->Underline());
        copy->setStrikethrough(from->Strikethrough());
        copy->setCharset(from->Charset());
        put(name, vb::Variant(copy.get()));
        return;
    }
    // Stays null when the value is absent, no object or no font, and assign then gets null.
    com::Ref<com::IFont> saved;
    if (const std::optional<vb::Variant> v = get(name); v && v->isObject())
        if (auto* unknown = dynamic_cast<com::IUnknown*>(v->toObject()))
            saved = com::Ref<com::IUnknown>(unknown).as<com::IFont>();
    font.assign(saved);
}

} // namespace forms
