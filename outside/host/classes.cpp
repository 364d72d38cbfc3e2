/*
 * Builds the server's table: one apartment-threaded notifier class, its creator and the type
 * library it belongs to.
 */
#include "classes.h"

#include "notifier.h"

namespace sorvikhost {

namespace {
const com::TypeLibInfo kTypeLib{LIBID_SorvikHost, "SorvikHost", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Notifier, kNotifierProgId, "", com::Threading::Apartment, "Host Notifier", com::creator<Notifier>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace sorvikhost
