#include "forms_p.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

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

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

PropertyReply property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint32_t length)
{
    return PropertyReply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, length), nullptr), &std::free);
}

// The manager running on the window's screen says it announces frame extents.
bool managerAnnouncesExtents(xcb_connection_t* c, xcb_window_t root, xcb_atom_t extents)
{
    const PropertyReply supported = property(c, root, internAtom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    if (!supported || supported->type != XCB_ATOM_ATOM || supported->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, extents) != atoms + count;
}
} // namespace

QMargins announcedFrameExtents(QWidget& window)
{
    xcb_connection_t* c = xConnection();
    if (!c || !window.windowHandle())
        return {};
    const auto id = xcb_window_t(window.winId());
    static const xcb_atom_t extents = internAtom(c, "_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE)
        return {};
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    if (!geometry || !managerAnnouncesExtents(c, geometry->root, extents))
        return {};
    // The manager sets them once it takes the window on, a moment after the
    // window asked to be shown (longer on a loaded machine).
    QElapsedTimer waited;
    waited.start();
    do {
        const PropertyReply r = property(c, id, extents, XCB_ATOM_CARDINAL, 4);
        if (r && r->type == XCB_ATOM_CARDINAL && r->format == 32 && xcb_get_property_value_length(r.get()) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
            // Left, right, top, bottom.
            return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (waited.elapsed() < 1000);
    return {};
}

void tellManagerNoCloseBox(QWidget& window, bool sizable, bool moveable)
{
    xcb_connection_t* c = xConnection();
    if (!c || !window.windowHandle())
        return;
    static const xcb_atom_t atom = internAtom(c, "_MOTIF_WM_HINTS");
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
