#include "activex.h"

#include <com/create.h>

namespace forms {

Control* addControl(Form& form, const com::Guid& clsid, const QString& name, Control* container)
{
    return com::createInstance<IControlClass>(clsid)->CreateControl(form, name, container);
}

Control* addControl(Form& form, QStringView progIdOrClsid, const QString& name, Control* container)
{
    return addControl(form, com::clsidFromProgId(progIdOrClsid), name, container);
}

} // namespace forms
