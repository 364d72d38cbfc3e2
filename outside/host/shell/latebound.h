#pragma once
// How the host reaches a module's classes: late, by member name, as a host
// that knows no module's interfaces does.
#include <com/dispatch.h>
#include <com/picture.h>

#include <QImage>
#include <QString>

namespace sorvikhost {

// What a member the object does not have (error 438) gives: the error, or an
// empty value (an Inspector for starting only may lack Title, Icon, AppID ...).
enum class Missing { Raise, Empty };

inline vb::Variant get(QObject* object, QStringView member, Missing missing = Missing::Raise)
{
    try {
        return com::invoke(object, member, com::CallKind::Get);
    } catch (const vb::Error& e) {
        if (missing == Missing::Empty && e.number() == 438)
            return {};
        throw;
    }
}

inline QString getText(QObject* object, QStringView member, Missing missing = Missing::Raise)
{
    return vb::CStr(get(object, member, missing));
}

// The image of a picture property; a null image when there is none.
inline QImage getPicture(QObject* object, QStringView member, Missing missing = Missing::Raise)
{
    const vb::Variant v = get(object, member, missing);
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
