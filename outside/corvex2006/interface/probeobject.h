#pragma once
// The simulated probe object (`Corvex2006.Probe`) for the stand-ins that meet
// it on one screen, reached late by name; nothing where it is not registered.
#include <outside/corvex2006/interface/corvex2006.h>

#include <com/create.h>
#include <com/error.h>

namespace corvex2006 {

inline com::Ref<com::IUnknown> probeObject()
{
    try {
        return com::createInstance<com::IUnknown>(QString::fromLatin1(kProbeProgId));
    } catch (const com::Error&) {
        return {};
    }
}

} // namespace corvex2006
