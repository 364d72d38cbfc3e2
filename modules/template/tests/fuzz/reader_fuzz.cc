// Fuzz target of a module's Reader (READER_HEADER and READER_CLASS; the
// template's own when none is named) over an inspection data file of every
// layout it reads: whatever the bytes, LoadFromFile answers True or False,
// and a refused file leaves the Reader as it was. With CONTROL_HEADER (the
// control library's classes), CONTROL_INTERFACE, CONTROL_CLASSES and
// CONTROL_PROGID the Reader then hands what it read to the module's imaging
// control, placed on a form by its ProgID as the post-processing window
// places it.
#include "moduledecl.h"
#include "reader.h"

#ifdef READER_HEADER
#include READER_HEADER
#else
#define READER_CLASS tmpl::Reader
#endif

#include <system/paths.h>

#ifdef CONTROL_HEADER
#include CONTROL_HEADER
#include CONTROL_INTERFACE
#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/site.h>

#include <QApplication>
#endif

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir* g_root = nullptr;
const QString kFile = QStringLiteral("C:\\fuzz.t06");

#ifdef CONTROL_HEADER
class ControlWindow : public forms::Form {
public:
    QObject* control = nullptr;

protected:
    void design() override
    {
        auto placed = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(CONTROL_PROGID),
                                                         QStringLiteral("Control1"));
        control = com::qobjectOf(placed.get());
    }
};
// Kept for the whole run.
QApplication* g_application = nullptr;
com::ClassRegistration* g_registration = nullptr;
ControlWindow* g_window = nullptr;
#endif
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // A data root of its own; no window opens over a file read.
    g_root = new QTemporaryDir;
    qputenv("SORVIK_ROOT", QFile::encodeName(g_root->path()));
    QDir().mkpath(g_root->path() + QStringLiteral("/drive_c"));
    tmpl::NoPostProcessingWindow(tmpl::thisModule());
#ifdef CONTROL_HEADER
    g_application = new QApplication(*argc, *argv);
    g_registration = new com::ClassRegistration(CONTROL_CLASSES[0]);
    g_window = new ControlWindow;
    g_window->Show();
    if (!g_window->control)
        std::abort();
#else
    (void)argc;
    (void)argv;
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile f(sys::hostPath(kFile));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
    auto reader = com::make<READER_CLASS>();
    QString name = kFile;
    const bool opened = bool(reader->LoadFromFile(name));
    if (!opened && (reader->JobNo() != nullptr || !reader->imageData().isEmpty()))
        std::abort();
    if (opened && reader->FileName() != kFile)
        std::abort();
#ifdef CONTROL_HEADER
    // The control takes the blocks or refuses them (a raised error is its
    // answer); either way the Reader gets them back as they were.
    if (opened) {
        const QByteArray image = reader->imageData();
        try {
            reader->PutImageData(g_window->control);
        } catch (const com::Error&) {
        }
        if (reader->imageData() != image)
            std::abort();
    }
#endif
    return 0;
}
