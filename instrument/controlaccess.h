#pragma once
// Controls the driver holds by reference only (the menu control, the
// spectrum panel): members reached by name, Visible and ZOrder on the
// control's window when it is placed on a form.
#include <com/unknown.h>
#include <vb/variant.h>

#include <QStringView>

class QObject;

namespace dravik36 {

QObject* objectOf(const com::Ref<com::IUnknown>& control);
vb::Variant getMember(QObject* control, QStringView name);
void letMember(QObject* control, QStringView name, const vb::Variant& value);
void setControlVisible(const com::Ref<com::IUnknown>& control, bool visible);
void zOrderFront(const com::Ref<com::IUnknown>& control);

} // namespace dravik36
