/*
 * Works on controls known only by a COM reference. Where a forms window can be found it is called
 * directly; otherwise the member is invoked by name on the underlying QObject. An empty reference
 * is ignored when showing or raising a control.
 */
#include "controlaccess.h"

#include <com/dispatch.h>
#include <forms/control.h>
#include <forms/site.h>

namespace dravik36 {

namespace {

// A placed control answers with its window, and that answer is final even when null. Other objects
// count as a window if they are a forms::Control themselves; null sends the caller to the call by
// name.
forms::Control* windowOf(const com::Ref<com::IUnknown>& control)
{
    if (auto placed = control.as<forms::IPlacedControl>())
        return placed->Window();
    return qobject_cast<forms::Control*>(objectOf(control));
}

} // namespace

QObject* objectOf(const com::Ref<com::IUnknown>& control)
{
    return control ? com::qobjectOf(control.get()) : nullptr;
}

vb::Variant getMember(QObject* control, QStringView name)
{
    return com::invoke(control, name, com::CallKind::Get);
}

void letMember(QObject* control, QStringView name, const vb::Variant& value)
{
    const vb::Variant args[] = {value};
    com::invoke(control, name, com::CallKind::Let, args);
}

void setControlVisible(const com::Ref<com::IUnknown>& control, bool visible)
{
    if (!control)
        return;
    if (forms::Control* w = windowOf(control))
        w->setVisible(visible);
    else
        letMember(objectOf(control), u"Visible", vb::Bool(visible));
}

void zOrderFront(const com::Ref<com::IUnknown>& control)
{
    if (!control)
        return;
    if (forms::Control* w = windowOf(control)) {
        w->ZOrder(0);
    } else {
        const vb::Variant args[] = {int16_t(0)};
        com::invoke(objectOf(control), u"ZOrder", com::CallKind::Method, args);
    }
}

} // namespace dravik36
