/*
 * Gives windowless component objects a place on a form and wraps a control's font object.
 * ObjectPlacement lets an object be placed once and delegates to ObjectSite, which holds a
 * reference to the object and routes its saved properties through a callback. FontHolder keeps one
 * font object for its whole life and copies values into it, so references already handed out see
 * later changes.
 */
#include "activex.h"

#include <com/picture.h>

namespace forms {

ObjectSite::ObjectSite(Form& form, const QString& name, Control* container) : Control(form, name, container) {}

void ObjectSite::DoPropExchange(PropExchange& px)
{
    // Both members are filled by ObjectSite::place after the control is constructed; until then
    // there is nothing to exchange.
    if (object_ && exchange_)
        exchange_(px);
}

Control* ObjectPlacement::place(Form& form, const QString& name, Control* container, com::IUnknown* object,
                                std::function<void(PropExchange&)> exchange)
{
    if (placed_)
        throw com::Error(5);
    // Set before the site is made and never cleared, so a second call fails with 5 even if the
    // first one threw or the form has since unloaded the site.
    placed_ = true;
    site_ = ObjectSite::place(form, name, container, object, std::move(exchange));
    return site_;
}

ObjectSite* ObjectSite::place(Form& form, const QString& name, Control* container, com::IUnknown* object,
                              std::function<void(PropExchange&)> exchange)
{
    auto* site = form.add<ObjectSite>(name, container);
    // Converting the raw pointer to a Ref adds a reference, so the caller keeps its own.
    site->object_ = object;
    site->exchange_ = std::move(exchange);
    // The object took its defaults when it was made; a bag replaces them.
    if (const PropertyBag* saved = form.savedProperties(propertyKey(*site))) {
        PropExchange px = PropExchange::loading(saved);
        site->DoPropExchange(px);
    }
    return site;
}

FontHolder::FontHolder(const FontDesc& initial, std::function<void()> onChange)
    : initial_(initial), font_(com::make<com::Font>())
{
    // The initial values go in before the signal is connected, so construction does not call
    // onChange.
    assign(nullptr);
    auto* object = static_cast<com::Font*>(font_.get());
    changed_ = QObject::connect(object, &com::Font::FontChanged, object, [onChange = std::move(onChange)] {
        if (onChange)
            onChange();
    });
}

// Holders of font() can keep the font object alive longer than this holder; disconnecting stops
// their later changes from reaching onChange.
FontHolder::~FontHolder() { QObject::disconnect(changed_); }

com::Ref<com::IFont> FontHolder::font() const { return font_; }

void FontHolder::assign(const com::Ref<com::IFont>& from)
{
    // One change signal for the whole copy would be nicer; a redraw per
    // property is harmless.
    com::IFont& f = *font_;
    if (from) {
        f.setName(from->Name());
        f.setSize(from->Size());
        f.setBold(from->Bold());
        f.setItalic(from->Italic());
        f.setUnderline(from->Underline());
        f.setStrikethrough(from->Strikethrough());
        f.setCharset(from->Charset());
    } else {
        f.setName(initial_.Name);
        f.setSize(initial_.Size);
        f.setBold(vb::Bool(initial_.Bold));
        f.setItalic(vb::Bool(initial_.Italic));
        f.setUnderline(vb::Bool(initial_.Underline));
        f.setStrikethrough(vb::Bool(initial_.Strikethrough));
        f.setCharset(int16_t(initial_.Charset));
    }
}

FontDesc FontHolder::desc() const
{
    FontDesc d;
    d.Name = font_->Name();
    d.Size = font_->Size();
    d.Bold = bool(font_->Bold());
    d.Italic = bool(font_->Italic());
    d.Underline = bool(font_->Underline());
    d.Strikethrough = bool(font_->Strikethrough());
    d.Charset = font_->Charset();
    // assign copies no weight, so it is derived from Bold alone.
    d.Weight = d.Bold ? 700 : 400;
    return d;
}

} // namespace forms

#include "moc_activex.cpp"
