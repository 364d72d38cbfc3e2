#pragma once
// The mouse cursor as system code moves and confines it, in screen pixels.
// While a confinement is set the cursor cannot leave it: moves in code are
// clamped, and a mouse that strays is put back at the nearest point inside.
#include <QPoint>
#include <QRect>
#include <optional>

namespace forms {

QPoint GetCursorPos();
// Moves the cursor (into the confinement, when one is set).
void SetCursorPos(QPoint screen);
// Confines the cursor to the rectangle and moves it inside; nullopt frees it.
// An empty rectangle frees it too.
void ClipCursor(std::optional<QRect> screen);
std::optional<QRect> CursorClip();

} // namespace forms
