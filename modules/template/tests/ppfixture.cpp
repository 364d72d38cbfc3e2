// The fixture of the post-processing window's tests (ppfixture.h).
#include "ppfixture.h"

#include "moduleclass.h"
#include "module1.h"

#include <forms/form.h>

namespace tmpl::test {

namespace {

// Prepares a private registry, printer list and set of registered control classes for a
// post-processing window test, and puts the module's hooks back afterwards. The constructor saves
// what it replaces in the shared module and the destructor restores it once the window is
// unloaded. In between, a test calls open(), which writes a data file and loads it through a new
// Reader. A separate throwaway form hosts an imaging control just long enough to record an image
// for such files.
class ScratchForm : public forms::Form {
public:
    ruddick::RuddickCtrl* Fenwright1 = nullptr;

protected:
    void design() override
    {
        auto placed = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(ruddick::kRuddickProgId),
                                                        QStringLiteral("Fenwright1"));
        Fenwright1 = static_cast<ruddick::RuddickCtrl*>(com::qobjectOf(placed.get()));
    }
};

} // namespace

QByteArray recordedScan()
{
    ScratchForm form;
    form.Load();
    // The pointer is null until design() has placed the control, so it is read only after Load().
    ruddick::RuddickCtrl* r = form.Fenwright1;
    float zone = 30;
    r->SetupWeld(500, 20, 5, 12, zone, 3);
    for (int n = 0; n < 4; ++n) {
        vb::Array<int16_t> trace(0, 399);
        // A sawtooth within 0 to 199, shifted by one per tick: for n = 1, i = 28 gives 197 and i =
        // 29 wraps to 4.
        for (int i = 0; i < 400; ++i)
            trace(i) = int16_t((i * 7 + n) % 200);
        float l = 10.0f * float(n), x = 2;
        int16_t noise = 1, level = 5;
        r->DrawIndication(l, x, 3, noise, trace, level, -3);
    }
    QByteArray image;
    // The image comes back only through this signal, so the handler must be connected before
    // SendImageData(). QByteArray copies the bytes, which lets the result outlive the form.
    QObject::connect(r, &ruddick::RuddickCtrl::ImageData, [&](int32_t size, const vb::Array<uint8_t>& data) {
        image = QByteArray(reinterpret_cast<const char*>(data.data()), size);
    });
    r->SendImageData();
    form.Unload();
    return image;
}

PPFixture::PPFixture()
{
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
    reg::deleteTree(reg::HKEY_CURRENT_USER, u"Software\\Velmora");
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
    thisModule().resetContext();
    registrations.emplace_back(ruddick::kClasses[0]);
    registrations.emplace_back(gastrow::kClasses[0]);
    registrations.emplace_back(hollin::kClasses[0]);
    for (const com::ClassEntry& e : brantle06::kClasses)
        registrations.emplace_back(e);
    registrations.emplace_back(kFakeReportEntry);
    savedPrinters = PPForm::printerSource();
    // Both lambdas read the members when called, so a test may change the printers right up to
    // open(). They capture this, which is why the destructor has to put the old source back.
    PPForm::printerSource() = {[this] { return printers; }, [this] { return currentPrinter; }};
    savedShow = thisModule().showPostProcessing;
    savedClose = thisModule().closePostProcessing;
    UsePostProcessingWindow(thisModule());
    QFile::remove(sys::hostPath(kPPFile));
}

PPFixture::~PPFixture()
{
    if (PPForm* window = PostProcessingWindow(thisModule()); window && window->isLoaded())
        window->Unload();
    forms::UnloadForms();
    thisModule().postProcessingWindow.reset();
    thisModule().showPostProcessing = savedShow;
    thisModule().closePostProcessing = savedClose;
    PPForm::printerSource() = savedPrinters;
    reader.reset();
    thisModule().resetContext();
}

bool PPFixture::open(const FileSpec& s)
{
    EXPECT_TRUE(testsupport::writeHostFile(sys::hostPath(kPPFile), compose(s)));
    reader = com::make<Reader>();
    reader->setExNotifier(com::objectHandle(&notifier));
    QString name = kPPFile;
    seenCalls = 0;
    return bool(reader->LoadFromFile(name));
}

void PPFixture::storeScale(const QString& name, const Palette& colors)
{
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan").writeBytes(name, ScaleBytes(colors));
}

QStringList PPFixture::newCalls()
{
    const QStringList all = fen().callLog();
    // With 4 calls seen and 6 logged, this returns the last two; the next look then starts at 6.
    const QStringList fresh = all.mid(seenCalls);
    seenCalls = int(all.size());
    return fresh;
}

QString PPFixture::lang(int id) const
{
    return LangString(thisModule().context(), id);
}

} // namespace tmpl::test

#include "moc_ppfixture.cpp"
