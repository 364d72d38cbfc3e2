// sorvik-instrument: the instrument library as a module uses it, for a person
// to try: creates the instrument by its class name, initialises it on the
// boards the port backend offers (the simulated ones by default) and opens
// the large pulser-receiver panel. Ends when the panel is closed.
#include "boards.h"

#include <instrument/interface/dravik36.h>
#include <outside/chimet/interface/chimet.h>
#include <ports/bus.h>

#include <com/create.h>
#include <com/error.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    try {
        auto instrument = com::createInstance<dravik36::_Instrument>(QString::fromLatin1(dravik36::kInstrumentProgId));
        const int16_t result = instrument->Initialize(QStringLiteral("Tryout"), vb::Variant::missing(),
                                                      vb::Variant::missing(), vb::Variant::missing());
        const QString what = e2e::boardsAnswer(result, ports::bus().backend().name());
        std::printf("sorvik-instrument: %s; %s\n", qPrintable(what), qPrintable(instrument->InstrumentName()));
        std::fflush(stdout);
        if (result == -1)
            return 1;
        // The host's hot-key manager, as a module hands it on: F1 ... F12 work on the panel.
        com::Ref<com::IUnknown> hotKeys;
        try {
            hotKeys = com::createInstance(QString::fromLatin1(chimet::kHotKeySourceProgId));
            instrument->setHotKeyManager(hotKeys);
        } catch (const vb::Error& e) {
            std::fprintf(stderr, "sorvik-instrument: no hot keys: %s\n", qPrintable(e.description()));
        }
        instrument->ShowLargeWindow();
        // The panel hides itself when the operator closes it; the program
        // ends with it.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &app, [&] {
            bool shown = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                shown = shown || w->isVisible();
            if (!shown)
                app.quit();
        });
        watch.start(250);
        const int rc = app.exec();
        instrument->HidePRWindow();
        instrument->setHotKeyManager(nullptr);
        return rc;
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "sorvik-instrument: %s\n", qPrintable(e.description()));
        return 1;
    }
}
