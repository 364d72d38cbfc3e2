#pragma once
// Properties of another library's objects, read and set by name as a host's
// script does (late bound).
#include <com/dispatch.h>
#include <com/unknown.h>
#include <vb/variant.h>

#include <QStringView>

#include <initializer_list>

namespace tmpl {

inline vb::Variant getProperty(const com::Ref<com::IUnknown>& object, QStringView member)
{
    return com::invoke(vb::Variant(object.get()), member, com::CallKind::Get);
}

inline void letProperty(const com::Ref<com::IUnknown>& object, QStringView member, const vb::Variant& value)
{
    const vb::Variant args[] = {value};
    com::invoke(vb::Variant(object.get()), member, com::CallKind::Let, args);
}

// The same on a control of this process (a window's map or imaging control):
// a method called, a property read and set.
inline vb::Variant callMember(QObject* object, QStringView member, std::initializer_list<vb::Variant> args = {})
{
    return com::invoke(object, member, com::CallKind::Method, std::span<const vb::Variant>(args.begin(), args.size()));
}

inline vb::Variant getMember(QObject* object, QStringView member)
{
    return com::invoke(object, member, com::CallKind::Get);
}

inline void letMember(QObject* object, QStringView member, const vb::Variant& value)
{
    const vb::Variant args[] = {value};
    com::invoke(object, member, com::CallKind::Let, args);
}

} // namespace tmpl
