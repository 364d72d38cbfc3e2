/*
 * Keeps one state per thread, created on first use; a reset frees the language library before its
 * handle is overwritten.
 */
#include "context.h"

namespace dravik36 {

LibraryContext& context()
{
    thread_local LibraryContext state;
    return state;
}

void resetContext()
{
    LibraryContext& c = context();
    if (c.LanguageLibrary != 0)
        lang::FreeLibrary(c.LanguageLibrary);
    c = LibraryContext{};
}

} // namespace dravik36
