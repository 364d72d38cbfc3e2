// Fuzz target of a module's Reader (READER_HEADER and READER_CLASS; the
// template's own when none is named) over an inspection data file of every
// layout it reads: whatever the bytes, LoadFromFile answers True or False,
// and a refused file leaves the Reader as it was. With CONTROL_HEADER (the
// control library's classes), CONTROL_INTERFACE, CONTROL_CLASSES and
// CONTROL_PROGID the Reader then hands what it read to the module's imaging
// control, placed on a form by its ProgID as the post-processing window
// places it.
//
// The head holds the file's length, and its signature and version words are
// each XOR that length, so an input whose length a mutation changed would
// die there: such an input is read as it is and then once more with its head
// made whole for its length (the words taken with the length it holds, put
// back with the true one), so that the records, the palette and the blocks
// after it are reached whatever the mutation. The lengths after the head
// (texts, blocks, the file's end after its last field) must still add up, so
// three mutations in four change a few bytes in place and keep the input's
// length: those reach the control with what they changed.
#include "datafile.h"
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
#include <QMetaObject>
#endif

#include <QDir>
#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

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
// Kept for the whole run. The control's log of calls is emptied after each
// file, so that nothing of one input stays for the next.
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

namespace {

// The file's bytes read as the host reads a file: the Reader opens it or
// refuses it; an opened one goes to the control (where there is one) and the
// module is closed after it, as the post-processing window closes it.
void readFile(const char* data, qsizetype size)
{
    QFile f(sys::hostPath(kFile));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(data, size);
    f.close();
    auto reader = com::make<READER_CLASS>();
    QString name = kFile;
    const bool opened = bool(reader->LoadFromFile(name));
    if (!opened && (reader->JobNo() != nullptr || !reader->imageData().isEmpty()))
        std::abort();
    if (!opened)
        return;
    if (reader->FileName() != kFile)
        std::abort();
#ifdef CONTROL_HEADER
    // The control takes the blocks or refuses them (a raised error is its
    // answer); either way the Reader gets them back as they were.
    const QByteArray image = reader->imageData();
    try {
        reader->PutImageData(g_window->control);
    } catch (const com::Error&) {
    }
    if (reader->imageData() != image)
        std::abort();
    if (!QMetaObject::invokeMethod(g_window->control, "clearCallLog"))
        std::abort();
#endif
    reader->CloseModule();
}

} // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    if (size < 2 || random() % 4 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    // A window of up to 16 bytes mutated where it lies, the bytes around it
    // and the input's length kept.
    const size_t length = 1 + random() % std::min<size_t>(16, size);
    const size_t at = random() % (size - length + 1);
    uint8_t window[16];
    std::memcpy(window, data + at, length);
    const size_t mutated = LLVMFuzzerMutate(window, length, length);
    std::memcpy(data + at, window, std::min(mutated, length));
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    readFile(bytes, qsizetype(size));
    if (size < size_t(tmpl::kHeadSize) || size > size_t(INT32_MAX))
        return 0;
    const uint32_t held = qFromLittleEndian<uint32_t>(bytes + 4);
    const auto length = uint32_t(size);
    if (held == length)
        return 0;
    QByteArray whole(bytes, qsizetype(size));
    qToLittleEndian(length, whole.data() + 4);
    for (int at : {8, 12, 16})
        qToLittleEndian(qFromLittleEndian<uint32_t>(bytes + at) ^ held ^ length, whole.data() + at);
    readFile(whole.constData(), whole.size());
    return 0;
}
