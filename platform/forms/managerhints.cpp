#include "forms_p.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace forms {

namespace {
// The Motif window manager hints (_MOTIF_WM_HINTS): flags, functions,
// decorations, input mode, status.
constexpr uint32_t kHintFunctions = 1, kHintDecorations = 2;
constexpr uint32_t kFunctionResize = 2, kFunctionMove = 4;
constexpr uint32_t kDecorBorder = 2, kDecorResizeHandle = 4, kDecorTitle = 8;

xcb_connection_t* xConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
} // namespace

void tellManagerNoCloseBox(QWidget& window, bool sizable, bool moveable)
{
    xcb_connection_t* c = xConnection();
    if (!c || !window.windowHandle())
        return;
    static const xcb_atom_t atom = [c] {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 15, "_MOTIF_WM_HINTS"), nullptr), &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    if (atom == XCB_ATOM_NONE)
        return;
    // A title and a border, no window menu, no close, minimise or maximise
    // box; of the functions only the move and the resize the form allows.
    const uint32_t hints[5] = {
        kHintFunctions | kHintDecorations,
        (moveable ? kFunctionMove : 0) | (sizable ? kFunctionResize : 0),
        kDecorBorder | kDecorTitle | (sizable ? kDecorResizeHandle : 0),
        0,
        0,
    };
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom, atom, 32, 5, hints);
    xcb_flush(c);
}

} // namespace forms
