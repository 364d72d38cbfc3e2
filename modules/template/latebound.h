#pragma once
// Properties of another library's objects, read and set by name as a host's
// script does (late bound).
#include <com/dispatch.h>
#include <com/unknown.h>
#include <vb/variant.h>

#include <QStringView>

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

} // namespace tmpl
