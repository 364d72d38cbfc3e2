#pragma once
// How the host reaches a module's classes: late, by member name, as a host
// that knows no module's interfaces does.
#include <com/dispatch.h>
#include <com/picture.h>

#include <QImage>
#include <QString>

namespace sorvikhost {

inline vb::Variant get(QObject* object, QStringView member)
{
    return com::invoke(object, member, com::CallKind::Get);
}

inline QString getText(QObject* object, QStringView member) { return vb::CStr(get(object, member)); }

// The image of a picture property; a null image when there is none.
inline QImage getPicture(QObject* object, QStringView member)
{
    const vb::Variant v = get(object, member);
    if (!v.isObject())
        return {};
    auto* picture = dynamic_cast<com::IPicture*>(v.toObject());
    return picture ? picture->image() : QImage();
}

inline void setObject(QObject* object, QStringView member, com::IUnknown* value)
{
    com::invoke(object, member, com::CallKind::Set, {{vb::Variant(static_cast<vb::Unknown*>(value))}});
}

} // namespace sorvikhost
