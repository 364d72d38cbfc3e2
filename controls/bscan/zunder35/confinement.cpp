/*
 * Loads the mouse hook library and forwards calls to its two functions. Either both are found or
 * load fails and leaves nothing loaded; Restrict and Free then do nothing.
 */
#include "confinement.h"

#include <system/module.h>

namespace zunder35 {

Confinement::~Confinement() { unload(); }

bool Confinement::load()
{
    // A repeated call takes no second library reference, since unload releases just one.
    if (module_)
        return true;
    module_ = sys::LoadLibrary(QString::fromLatin1(plimsol::kLibraryName));
    if (!module_)
        return false;
    // Called through the type the library defines them with.
    restrict_ = reinterpret_cast<plimsol::RestrictMouseProc>(sys::GetProcAddress(module_, "RestrictMouse"));
    free_ = reinterpret_cast<plimsol::FreeMouseProc>(sys::GetProcAddress(module_, "FreeMouse"));
    if (!restrict_ || !free_) {
        unload();
        return false;
    }
    return true;
}

void Confinement::unload()
{
    if (!module_)
        return;
    // The cursor is freed while the library is still loaded. The pointer may be null when load
    // gives up halfway.
    if (free_)
        free_();
    sys::FreeLibrary(module_);
    module_ = nullptr;
    restrict_ = nullptr;
    free_ = nullptr;
}

void Confinement::Restrict(QRect r) const
{
    if (!restrict_)
        return;
    // QRect::right() is the last column inside, so the outer edge is computed: left 10 and width 5
    // give 15, not 14.
    const plimsol::RECT rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    restrict_(&rect);
}

void Confinement::Free() const
{
    if (free_)
        free_();
}

} // namespace zunder35
