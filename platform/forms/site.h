#pragma once
// Controls of other component libraries on a form. The form makes the
// control by class id or ProgID, then asks it to build its window as one of
// the form's controls (as a container sites a control it cannot link to).
#include <com/create.h>

#include <QString>
#include <QStringView>

namespace forms {

class Control;
class Form;

namespace ids {
using namespace com::literals;
inline constexpr com::Guid kPlacedControl = "5b0f3f0e-2c57-4d8e-9a43-7e4d2b6c1a90"_guid;
} // namespace ids

class IPlacedControl : public com::IUnknown {
public:
    static constexpr com::Guid iid = ids::kPlacedControl;

    // Builds the control's window on `form` under `name` (inside `container`,
    // or on the form itself); the form owns the window and keeps the object
    // alive until it unloads. The control loads the properties the form keeps
    // for that name (Form::savedProperties, forms/propertybag.h), or takes
    // its defaults. Once only: a second call fails with 5.
    virtual Control* Place(Form& form, const QString& name, Control* container) = 0;
    // The window, or nullptr before Place and after the form unloaded it.
    virtual Control* Window() const = 0;

protected:
    ~IPlacedControl() = default;
};

// Makes the control and places it; answers its interface I.
template <class I>
com::Ref<I> placeControl(Form& form, QStringView progIdOrClsid, const QString& name, Control* container = nullptr)
{
    auto placed = com::createInstance<IPlacedControl>(progIdOrClsid);
    placed->Place(form, name, container);
    auto r = placed.template as<I>();
    if (!r)
        throw com::Error(com::E_NOINTERFACE);
    return r;
}

} // namespace forms
