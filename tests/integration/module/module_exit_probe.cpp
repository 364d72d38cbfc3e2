// module_exit_probe LIBRARY WINDOW [FILE]: a host that opens one window of a
// module (pp: the post-processing window over FILE; wizard: the first wizard
// page; online: the on-line imaging window) and ends with it still open,
// returning from main as a script or a host closed from outside does.
// Prints "open: <caption>" once the window is up; exits 2 when it never was.
#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <system/clock.h>

#include <QApplication>
#include <QMetaObject>
#include <QWidget>
#include <cstdio>
#include <functional>

namespace {

forms::Form* shown(const char* className)
{
    for (forms::Form* f : forms::Forms())
        if (f->inherits(className) && f->isLoaded() && f->window()->isVisible())
            return f;
    return nullptr;
}

// Lets the windows run until `ready` answers something (at most 5 s).
forms::Form* await(const std::function<forms::Form*()>& ready)
{
    const uint32_t start = sys::GetTickCount();
    for (;;) {
        forms::DoEvents();
        if (forms::Form* f = ready())
            return f;
        if (sys::GetTickCount() - start > 5000)
            return nullptr;
        sys::Sleep(5);
    }
}

// The wizard walked on to the on-line imaging window through its
// controller's own answers: each step's Next, and the special button of the
// instrument's large window (a page that is open ignores that answer).
forms::Form* walkToImaging()
{
    for (int i = 0; i < 20; ++i) {
        if (forms::Form* imaging = shown("tmpl::InspForm"))
            return imaging;
        forms::Form* back = shown("tmpl::frmBack");
        if (!back)
            return nullptr;
        QMetaObject::invokeMethod(back, "m_appNotifier_NextStep");
        forms::DoEvents();
        QMetaObject::invokeMethod(back, "myNotify_Notification", Q_ARG(int16_t, int16_t(101)));
        await([] { return shown("tmpl::WizardPage"); });
    }
    return shown("tmpl::InspForm");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fputs("usage: module_exit_probe LIBRARY pp|wizard|online [FILE]\n", stderr);
        return 2;
    }
    const QString& library = args[0];
    const QString& window = args[1];
    com::Ref<com::IUnknown> object;
    forms::Form* open = nullptr;
    try {
        if (window == u"pp") {
            object = com::createInstance(library + QStringLiteral(".Reader"));
            std::vector<vb::Variant> file{vb::Variant(args.value(2))};
            if (vb::CBool(com::invokeByRef(com::qobjectOf(object.get()), u"LoadFromFile", com::CallKind::Method, file)))
                open = await([] { return shown("tmpl::PPForm"); });
        } else {
            object = com::createInstance(library + QStringLiteral(".Inspector"));
            com::invoke(com::qobjectOf(object.get()), u"Start", com::CallKind::Method);
            open = await([] { return shown("tmpl::WizardPage"); });
            if (open && window == u"online")
                open = walkToImaging();
        }
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "module_exit_probe: %s\n", qPrintable(e.description()));
        return 2;
    }
    if (!open) {
        std::fprintf(stderr, "module_exit_probe: the %s window of %s did not open\n", qPrintable(window),
                     qPrintable(library));
        return 2;
    }
    std::printf("open: %s\n", qPrintable(open->Caption()));
    std::fflush(stdout);
    return 0;
}
