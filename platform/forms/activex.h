#pragma once
// Controls of component libraries on a form (VB's Controls.Add "ProgID").
// A control library lists, for each control, a ClassEntry whose object is an
// IControlClass; placing a control asks that object to build one on the form.
// The control is a QObject owned by its form like any other control; what
// holders keep is its control object (the control's interfaces), a counted
// reference that refers to the control without owning it and fails with 91
// once the form has unloaded it. com::qobjectOf of that reference gives the
// control itself, for its events and late-bound members.
#include <com/dispatch.h>
#include <com/picture.h>
#include <com/server.h>
#include <forms/form.h>

#include <QPointer>
#include <functional>

namespace forms {

using namespace com::literals;

class IControlClass : public com::IUnknown {
public:
    static constexpr com::Guid iid = "5b0e3f0c-2a61-4c47-9d1e-4f1b8a27c0d3"_guid;

    // Builds a new control of the class on the form.
    virtual Control* CreateControl(Form& form, const QString& name, Control* container) = 0;

protected:
    ~IControlClass() = default;
};

template <class C>
class ControlClass : public com::Object<IControlClass> {
public:
    Control* CreateControl(Form& form, const QString& name, Control* container) override
    {
        return form.add<C>(name, container);
    }
};

// The creation function of a control's ClassEntry.
template <class C>
com::IUnknown* controlCreator()
{
    return com::creator<ControlClass<C>>();
}

// Places a control of the class (class id, braced class id text or ProgID)
// on the form. Fails with com::Error as createInstance does.
Control* addControl(Form& form, const com::Guid& clsid, const QString& name, Control* container = nullptr);
Control* addControl(Form& form, QStringView progIdOrClsid, const QString& name, Control* container = nullptr);

// The interface I of a control placed on a form; null when it has none.
template <class I>
com::Ref<I> controlInterface(Control* control)
{
    return com::objectHandle(control).template as<I>();
}

// The control object of a control class C with the interfaces I...: the
// control keeps one (ControlWithObject) and answers it as its identity.
template <class C, class... I>
class ControlObject : public com::Object<I...>, public com::QObjectHandle {
public:
    explicit ControlObject(C& control) : control_(&control) {}
    QObject* target() const override { return control_.data(); }

protected:
    C& control() const
    {
        if (!control_)
            throw com::Error(91);
        return *control_;
    }

private:
    QPointer<C> control_;
};

// Mixed into a control class C (after its control base): the control's
// identity is its control object Obj, so that com::objectHandle(control)
// and controlInterface answer it.
template <class Obj>
class ControlWithObject : public com::ObjectBase {
public:
    com::IUnknown* identity() noexcept override { return object_->identity(); }

protected:
    template <class C>
    explicit ControlWithObject(C& self) : object_(com::make<Obj>(self))
    {
    }
    ~ControlWithObject() override = default;

private:
    com::Ref<Obj> object_;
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
