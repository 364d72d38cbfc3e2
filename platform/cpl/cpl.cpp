/*
 * Opens an applet library, runs the start of the message protocol and gathers one record per
 * applet; the destructor sends the closing messages. The AppletLibrary is built only after
 * CPL_INIT succeeds, so a library that refuses it gets no CPL_STOP or CPL_EXIT.
 */
#include "cpl/cpl.h"

#include <QLibrary>

namespace cpl {

std::unique_ptr<AppletLibrary> AppletLibrary::open(const QString& file, int32_t hWnd, QString* error)
{
    auto fail = [&](const QString& why) -> std::unique_ptr<AppletLibrary> {
        if (error)
            *error = why;
        return nullptr;
    };
    // Destroying a QLibrary does not unload the library, so the function pointer kept in proc_
    // stays valid after this local goes.
    QLibrary library(file);
    if (!library.load())
        return fail(library.errorString());
    auto proc = reinterpret_cast<AppletProc>(library.resolve("CPlApplet"));
    if (!proc)
        return fail(QStringLiteral("%1 exports no CPlApplet").arg(file));
    // This export is optional: without it the applets are still listed, with empty names, texts
    // and icons.
    auto resources = reinterpret_cast<ResourcesProc>(library.resolve("CPlAppletResources"));
    const AppletResources* res = resources ? resources() : nullptr;
    if (proc(hWnd, CPL_INIT, 0, 0) == 0)
        return fail(QStringLiteral("%1 refused CPL_INIT").arg(file));
    std::unique_ptr<AppletLibrary> lib(new AppletLibrary);
    lib->file_ = file;
    lib->hWnd_ = hWnd;
    lib->proc_ = proc;
    const int32_t count = proc(hWnd, CPL_GETCOUNT, 0, 0);
    for (int32_t i = 0; i < count; ++i) {
        Applet a;
        a.number = i;
        proc(hWnd, CPL_INQUIRE, i, reinterpret_cast<intptr_t>(&a.info));
        if (res && res->string) {
            a.name = res->string(a.info.idName);
            a.information = res->string(a.info.idInfo);
        }
        if (res && res->icon)
            a.icon = res->icon(a.info.idIcon);
        lib->applets_.push_back(std::move(a));
    }
    return lib;
}

AppletLibrary::~AppletLibrary()
{
    // Each applet gets back the lData it supplied at CPL_INQUIRE, and all are stopped before the
    // library is told to exit.
    for (const Applet& a : applets_)
        proc_(hWnd_, CPL_STOP, a.number, a.info.lData);
    proc_(hWnd_, CPL_EXIT, 0, 0);
}

int32_t AppletLibrary::open(const Applet& applet) const { return proc_(hWnd_, CPL_DBLCLK, applet.number, applet.info.lData); }

} // namespace cpl
