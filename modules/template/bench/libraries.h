#pragma once
// The libraries a module's benchmark cannot run without, registered from the
// build; the benchmark stops, naming itself and what failed, if one is missing.
#include "testsupport/libraries.h"

#include <tests/integration/instrument/e2e.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace tmpl::bench {

enum class WithInstrument { No, Yes };

inline void requireLibraries(const char* bench, std::initializer_list<const char*> libraries,
                             WithInstrument instrument = WithInstrument::Yes)
{
    const bool registered = instrument == WithInstrument::No || e2e::registerInstrumentLibraries();
    const std::string failed = testsupport::registerLibraries(e2e::buildLibraryFolder(), libraries);
    if (!registered || !failed.empty()) {
        std::fprintf(stderr, "%s: the libraries could not be registered%s%s\n", bench, failed.empty() ? "" : ": ",
                     failed.c_str());
        std::exit(1);
    }
}

} // namespace tmpl::bench
