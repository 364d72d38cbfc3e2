#pragma once
// What the system's own controls share as component objects. A control is a
// QObject owned by its form like any other control; its control object
// (ControlObject) is the counted component object that holders keep: the
// library's class factory makes it unplaced, IPlacedControl::Place (see
// forms/site.h) builds the control on a form, and from then on the object
// refers to the control without owning it, failing with 91 once the form has
// unloaded it. com::qobjectOf of the object gives the control itself, for its
// events and late-bound members.
#include <com/dispatch.h>
#include <com/picture.h>
#include <forms/form.h>
#include <forms/site.h>

#include <QPointer>
#include <functional>

namespace forms {

// The interface I of a control made on a form; null when it has none.
template <class I>
com::Ref<I> controlInterface(Control* control)
{
    return com::objectHandle(control).template as<I>();
}

template <class C, class... I>
class ControlObject;

// Mixed into a control class C (after its control base): the control's
// identity is its control object Obj, so that com::objectHandle(control)
// and controlInterface answer it.
template <class Obj>
class ControlWithObject : public com::ObjectBase {
public:
    using ControlObjectType = Obj;
    com::IUnknown* identity() noexcept override { return object_->identity(); }

protected:
    template <class C>
    explicit ControlWithObject(C& self) : object_(com::make<Obj>())
    {
        object_->bind(self);
    }
    ~ControlWithObject() override = default;

private:
    template <class, class...>
    friend class ControlObject;
    com::Ref<Obj> object_;
};

// The control object of a control class C with the interfaces I....
template <class C, class... I>
class ControlObject : public com::Object<I..., IPlacedControl>, public com::QObjectHandle {
public:
    QObject* target() const override { return control_.data(); }

    Control* Place(Form& form, const QString& name, Control* container) override
    {
        if (placed_)
            throw com::Error(5);
        C* c = form.add<C>(name, container);
        // The control made its own object; the one the caller holds takes over.
        c->object_ = com::Ref(static_cast<typename C::ControlObjectType*>(this));
        bind(*c);
        return c;
    }
    Control* Window() const override { return control_.data(); }

    void bind(C& c)
    {
        control_ = &c;
        placed_ = true;
    }

protected:
    C& control() const
    {
        if (!control_)
            throw com::Error(91);
        return *control_;
    }

private:
    QPointer<C> control_;
    bool placed_ = false;
};

// Where a control object without a window of its own sits on a form (one
// that is invisible at run time, or that makes its windows where it is told):
// a windowless control of its name, through which the form saves the
// object's properties. The site keeps the object alive until the form
// unloads it, as a placed control's window does.
class ObjectSite : public Control {
    Q_OBJECT
public:
    ObjectSite(Form& form, const QString& name, Control* container);
    void DoPropExchange(PropExchange& px) override;

    // Makes the site of object on form and loads the properties the form
    // saved under name through exchange; without a bag the object keeps what
    // it has (its defaults, from when it was made). An IPlacedControl::Place
    // of such an object is this call.
    static ObjectSite* place(Form& form, const QString& name, Control* container, com::IUnknown* object,
                             std::function<void(PropExchange&)> exchange);

private:
    com::Ref<com::IUnknown> object_;
    std::function<void(PropExchange&)> exchange_;
};

// What such an object keeps for its IPlacedControl members: Place makes the
// site (once only: a second call fails with 5), Window answers it.
class ObjectPlacement {
public:
    Control* place(Form& form, const QString& name, Control* container, com::IUnknown* object,
                   std::function<void(PropExchange&)> exchange);
    Control* window() const { return site_.data(); }

private:
    QPointer<ObjectSite> site_;
    bool placed_ = false;
};

// The Font property of a control: the control's own font object, handed out
// by the getter; a set copies the given font into it (null restores the
// default), and a change of any of its properties calls onChange.
class FontHolder {
public:
    FontHolder(const FontDesc& initial, std::function<void()> onChange);
    ~FontHolder();
    FontHolder(const FontHolder&) = delete;
    FontHolder& operator=(const FontHolder&) = delete;

    com::Ref<com::IFont> font() const;
    void assign(const com::Ref<com::IFont>& from);
    FontDesc desc() const;

private:
    FontDesc initial_;
    com::Ref<com::IFont> font_;
    QMetaObject::Connection changed_;
};

} // namespace forms
