#pragma once
// What the X server and the window manager say of a program's window: mapped
// and viewable, and managed in the normal state (WM_STATE), which a window
// the manager withdrew has not. Only on the X11 platform.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace desktoptest {

inline xcb_connection_t* xConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

inline bool onX11() { return xConnection() != nullptr; }

// The window is viewable on the screen and the manager keeps it in the normal state.
inline bool viewableAndManaged(QWidget* window)
{
    xcb_connection_t* c = xConnection();
    if (!c || !window || !window->isVisible())
        return false;
    const auto id = xcb_window_t(window->winId());
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    static const xcb_atom_t wmState = [c] {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 8, "WM_STATE"), nullptr), &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> state(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, wmState, wmState, 0, 2), nullptr), &std::free);
    if (!state || xcb_get_property_value_length(state.get()) < 4)
        return false;
    return *static_cast<const uint32_t*>(xcb_get_property_value(state.get())) == 1; // NormalState
}

// The window's property `name` as `count` 32-bit words, typed as the
// property itself is named (ownType) or CARDINAL, or nothing when it has no
// such property.
inline std::vector<uint32_t> propertyWords(QWidget* window, const char* name, uint32_t count, bool ownType)
{
    xcb_connection_t* c = xConnection();
    if (!c || !window)
        return {};
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    if (!atom)
        return {};
    const xcb_atom_t type = ownType ? atom->atom : xcb_atom_t(XCB_ATOM_CARDINAL);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> p(
        xcb_get_property_reply(c, xcb_get_property(c, 0, xcb_window_t(window->winId()), atom->atom, type, 0, count),
                               nullptr),
        &std::free);
    if (!p || xcb_get_property_value_length(p.get()) != int(4 * count))
        return {};
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p.get()));
    return {v, v + count};
}

// The frame the window manager draws around the window (left, right, top,
// bottom: _NET_FRAME_EXTENTS), or nothing when it says none.
inline std::vector<uint32_t> frameExtents(QWidget* window)
{
    return propertyWords(window, "_NET_FRAME_EXTENTS", 4, false);
}

// The window's Motif hints (_MOTIF_WM_HINTS: flags, functions, decorations,
// input mode, status), or nothing when it has none.
inline std::vector<uint32_t> motifHints(QWidget* window) { return propertyWords(window, "_MOTIF_WM_HINTS", 5, true); }

// Lets window events run on the real clock until the window is viewable and
// managed, for at most ms; answers whether it became so.
inline bool waitUntilViewable(QWidget* window, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!viewableAndManaged(window)) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Asks the window manager to close the window, as its close button does
// (_NET_CLOSE_WINDOW, from a pager or task bar: the operator's own request);
// false without an X connection.
inline bool requestClose(QWidget& window)
{
    xcb_connection_t* c = xConnection();
    if (!c)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 17, "_NET_CLOSE_WINDOW"), nullptr), &std::free);
    if (!atom)
        return false;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = xcb_window_t(window.winId());
    ev.type = atom->atom;
    ev.data.data32[0] = XCB_CURRENT_TIME;
    ev.data.data32[1] = 2;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    return true;
}

// A left click of the real pointer on the middle of a widget, through the
// X server (xdotool), as the operator clicks.
inline void runEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

inline bool mouseClick(QWidget* w)
{
    if (!w)
        return false;
    // Where the manager has placed the window by now.
    runEvents(40);
    const QPoint at = w->mapToGlobal(w->rect().center());
    const int rc = QProcess::execute(QStringLiteral("xdotool"),
                                     {QStringLiteral("mousemove"), QString::number(at.x()),
                                      QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    // The press and release come back as events. (No --sync: it waits for a
    // movement forever when the pointer is there already.)
    runEvents(40);
    return rc == 0;
}

} // namespace desktoptest
