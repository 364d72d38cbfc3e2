// Loads the mouse hook library in a process of its own, moves the mouse to
// the point given and prints whether the move was swallowed and where the
// cursor ended: "<swallowed> <x> <y>".
#include <controls/bscan/plimsol/plimsol.h>
#include <forms/cursor.h>
#include <forms/mousehook.h>
#include <system/module.h>

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    sys::HMODULE lib = sys::LoadLibrary(QString::fromLatin1(plimsol::kLibraryName));
    if (!lib)
        return 3;
    forms::SetCursorPos({10, 10});
    const QPoint to(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt());
    const bool swallowed = forms::runMouseHooks(forms::WM_MOUSEMOVE, to);
    const QPoint at = forms::GetCursorPos();
    std::printf("%d %d %d\n", swallowed ? 1 : 0, at.x(), at.y());
    sys::FreeLibrary(lib);
    return 0;
}
