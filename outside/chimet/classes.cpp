/*
 * Lists the one class this library serves, HotKeySource, with its ids, threading model and
 * creator, and ties it to the type library.
 */
#include "classes.h"

#include "hotkeysource.h"

namespace chimet {

namespace {
const com::TypeLibInfo kTypeLib{LIBID_Chimet, "Chimet", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_HotKeySource, kHotKeySourceProgId, "", com::Threading::Apartment, "Hot Key Source",
     com::creator<HotKeySource>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace chimet
