#pragma once
// Window handles and device-context handles: the one 32-bit form in which a
// window or a drawing surface crosses a component boundary (members that take
// an "hWnd" or an "hDC").
//
// A form's hWnd names its window while it is loaded: the form's Unload
// retires it, and a later Load gives the form a new one. A control's hWnd
// names the control from its creation to its unload (windowless controls have
// none: 0). A picture box's hDC names its drawing surface for the same time.
// Handles are never reused, so a handle kept past the end of its window
// resolves to nothing, never to a window made later. 0 is never a handle.
//
// The table belongs to the window thread: issue, resolve and draw there.
#include <QtGlobal>
#include <cstdint>
#include <functional>

class QObject;
class QPainter;
class QSize;
class QWidget;

namespace vb {
class Variant;
}

namespace forms {

class Form;
class Control;
class PictureBox;

// The handle of a form's window (loading the form when it is not loaded).
int32_t hWndOf(Form& form);
// The handle of a control; 0 for a windowless control or one that is unloaded.
int32_t hWndOf(Control& control);

// What a window handle names, or nullptr when it names nothing live.
Form* formFromHWnd(int32_t hWnd);
Control* controlFromHWnd(int32_t hWnd);
// The widget a handle's window places children in: a form's client area or a
// control's window (a picture box's client area). nullptr when invalid.
QWidget* windowFromHWnd(int32_t hWnd);
// Whether the handle names a live form or control.
bool IsWindow(int32_t hWnd);

// The window of an argument that names one either way: a number is a window
// handle; an object is a form, a control or a control's component object.
// nullptr for 0, Nothing, an invalid handle or an object without a window.
QWidget* windowOf(const vb::Variant& hWndOrObject);

// The device context of a picture box; 0 once it is unloaded.
int32_t hDCOf(PictureBox& box);
PictureBox* pictureFromHDC(int32_t hDC);
// Draws on the surface a device context names, in its pixels (paint gets the
// surface's size): into the picture box's image, where its own drawing goes
// (persistent with AutoRedraw). Returns false, drawing nothing, when the
// handle names nothing live.
bool drawOnDC(int32_t hDC, const std::function<void(QPainter&, const QSize&)>& paint);
// The raster operation of BitBlt that copies the source as it is.
inline constexpr uint32_t SRCCOPY = 0x00CC0020;
// Copies w x h pixels of the surface hdcSrc names, from (xSrc, ySrc), onto the
// one hdcDest names at (x, y), where drawOnDC draws. Only SRCCOPY is known.
// Returns false, copying nothing, when a handle names nothing live.
bool BitBlt(int32_t hdcDest, int x, int y, int w, int h, int32_t hdcSrc, int xSrc, int ySrc, uint32_t rop);

namespace detail {
// Called by the runtime when a window or control goes: its handles stop
// resolving at once, even while the object lingers until deletion.
void retireHandles(const QObject* owner);
} // namespace detail

} // namespace forms
