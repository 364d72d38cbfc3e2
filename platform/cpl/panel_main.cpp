// sorvik-control-panel [--open NAME] [LIBRARY.cpl ...]: the Control Panel.
// Loads the applet libraries named, or every .cpl library of the build,
// lists their applets by icon and name, opens one on a double click (or the
// one --open names, at once) and ends each library's session at close.
#include "cpl/cpl.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/handles.h>
#include <ports/simulation.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

namespace {

class ControlPanel : public forms::Form {
protected:
    void design() override
    {
        setCaption(QStringLiteral("Control Panel"));
        Move(0, 0, 6000, 4500);
    }
};

} // namespace

int main(int argc, char** argv)
{
    static const char kUsage[] =
        "usage: sorvik-control-panel [--open NAME] [LIBRARY.cpl ...]\n"
        "Lists the applets of the libraries named (by default every .cpl library beside the program)\n"
        "and opens one on a double click; --open NAME opens the applet of that name at once.\n";
    // Usage before any window is made.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--open") {
            ++i;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString openName;
    if (const int i = int(args.indexOf(QStringLiteral("--open"))); i >= 0) {
        if (i + 1 >= args.size()) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        openName = args[i + 1];
        args.remove(i, 2);
    }
    if (args.isEmpty()) {
        const QDir lib(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib"));
        for (const QString& f : lib.entryList({QStringLiteral("*.cpl")}, QDir::Files, QDir::Name))
            args << lib.filePath(f);
    }

    ControlPanel panel;
    panel.Load();
    const int32_t hWnd = forms::hWndOf(panel);
    auto* list = new QListWidget(forms::windowFromHWnd(hWnd));
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(32, 32));
    list->setGridSize(QSize(110, 80));
    list->setWordWrap(true);
    auto* layout = new QVBoxLayout(forms::windowFromHWnd(hWnd));
    layout->addWidget(list);
    // A way out also where no window manager draws a close box.
    auto* close = new QPushButton(QStringLiteral("Close"), forms::windowFromHWnd(hWnd));
    QObject::connect(close, &QPushButton::clicked, &app, [] { QCoreApplication::exit(0); });
    layout->addWidget(close, 0, Qt::AlignRight);

    std::vector<std::unique_ptr<cpl::AppletLibrary>> libraries;
    std::vector<std::pair<const cpl::AppletLibrary*, const cpl::Applet*>> items;
    for (const QString& file : args) {
        QString error;
        auto library = cpl::AppletLibrary::open(file, hWnd, &error);
        if (!library) {
            std::fprintf(stderr, "sorvik-control-panel: %s\n", qPrintable(error));
            continue;
        }
        for (const cpl::Applet& a : library->applets()) {
            auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(a.icon)), a.name, list);
            item->setToolTip(a.information);
            item->setData(Qt::UserRole, int(items.size()));
            items.emplace_back(library.get(), &a);
        }
        libraries.push_back(std::move(library));
    }
    QObject::connect(list, &QListWidget::itemActivated, list, [&](QListWidgetItem* item) {
        const auto& [library, applet] = items[size_t(item->data(Qt::UserRole).toInt())];
        library->open(*applet);
    });

    panel.Show();
    // On the simulated boards the operator turns the encoder in its own
    // window (a calibration needs it moved); without the library, nothing.
    com::Ref<com::IUnknown> encoder;
    if (ports::simulation()) {
        try {
            encoder = com::createInstance(QStringLiteral("SimBoards.Encoder"));
            com::invoke(com::qobjectOf(encoder.get()), u"ShowWindow", com::CallKind::Method);
        } catch (const com::Error& e) {
            std::fprintf(stderr, "sorvik-control-panel: no simulated encoder window: %s\n", qPrintable(e.description()));
        }
    }
    int rc = 0;
    if (!openName.isEmpty()) {
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](const auto& p) { return p.second->name.compare(openName, Qt::CaseInsensitive) == 0; });
        if (it == items.end()) {
            std::fprintf(stderr, "sorvik-control-panel: no applet \"%s\"\n", qPrintable(openName));
            rc = 1;
        } else {
            it->first->open(*it->second);
        }
    } else {
        rc = app.exec();
    }
    libraries.clear(); // CPL_STOP and CPL_EXIT
    panel.Unload();
    return rc;
}
