#pragma once
// The mouse hook library as the control uses it: loaded when the control's
// window is created (no library, no control), its RestrictMouse and
// FreeMouse reached by name, unloaded with the window.
#include <controls/bscan/plimsol/plimsol.h>

#include <QRect>

namespace zunder35 {

class Confinement {
public:
    Confinement() = default;
    ~Confinement();
    Confinement(const Confinement&) = delete;
    Confinement& operator=(const Confinement&) = delete;

    bool load();
    void unload();
    bool loaded() const { return module_ != nullptr; }
    // Confines the cursor to r (screen pixels; right and bottom outside).
    void Restrict(QRect r) const;
    void Free() const;

private:
    void* module_ = nullptr;
    plimsol::RestrictMouseProc restrict_ = nullptr;
    plimsol::FreeMouseProc free_ = nullptr;
};

} // namespace zunder35
