// The image block of a transverse file: recorded by the imaging control,
// stored by the Inspector, read by the Reader and handed to another imaging
// control as the one block it holds.
#include "halvern.h"
#include "module_halvern.h"

#include <com/create.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <outside/ommel/classes.h>
#include <outside/ommel/ommelctrl.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>
#include <testsupport/vbbytes.h>

#include <gtest/gtest.h>

namespace halvern06 {
namespace {

// The Inspector writes this path and the Reader opens the same one, so the load sees what this
// test has just stored.
const QString kScanFile = QStringLiteral("C:\\Sorvik 2006 Results\\Halvern\\HV000003.t06");

class OmmelWindow : public forms::Form {
public:
    ommel::OmmelCtrl* Ommel1 = nullptr;

protected:
    void design() override
    {
        // The control is made from its ProgId, which is why the test registers the class before it
        // builds the windows.
        auto placed = forms::placeControl<ommel::_Ommel>(*this, QString::fromLatin1(ommel::kOmmelProgId),
                                                         QStringLiteral("Ommel1"));
        Ommel1 = static_cast<ommel::OmmelCtrl*>(com::qobjectOf(placed.get()));
    }
};

// The block the control hands over through its event.
QByteArray blockOf(ommel::OmmelCtrl& c)
{
    QByteArray out;
    // The lambda copies the bytes out while the event runs, so nothing here depends on how long
    // the control keeps the array. It captures a local by reference and is therefore disconnected
    // before the function returns.
    auto conn = QObject::connect(&c, &ommel::OmmelCtrl::ImageData, [&](int32_t size, const vb::Array<uint8_t>& data) {
        out = QByteArray(reinterpret_cast<const char*>(data.data()), size);
    });
    c.ImageDataReady();
    QObject::disconnect(conn);
    return out;
}

TEST(TransverseImageBlock, TheStoredScanReachesTheImagingControlAsOneBlock)
{
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    halvernModule().resetContext();
    halvernModule().showWizard = nullptr;
    com::ClassRegistration registration(ommel::kClasses[0]);
    forms::test::Harness harness;
    OmmelWindow recorder, viewer;
    recorder.Show();
    viewer.Show();

    float x = 13;
    // Length 300, width 20, zone 5, wall 20, index 3, probe width 14, angle 45, X-value 13,
    // respect angle 10, half the skips 1 and unit 0 for millimetres.
    recorder.Ommel1->SetupGeometry(300, 20, 5, 20, 3, 14, 45, x, 10, 1, 0);
    // Three steps along the weld, at L 10, 20 and 30, leave the three ticks that the viewer must
    // hold after loading.
    for (float l : {10.0f, 20.0f, 30.0f}) {
        float at = l, across = 2;
        bool noise = false;
        recorder.Ommel1->DrawIndication(at, across, 0, noise);
        float depth = 8;
        int16_t level = 4;
        recorder.Ommel1->GetScanPoint(at, across, depth, level);
    }
    const QByteArray recorded = blockOf(*recorder.Ommel1);
    ASSERT_FALSE(recorded.isEmpty());

    auto inspector = com::make<Inspector>();
    inspector->Start();
    vb::Array<float> pr(0, 50);
    inspector->SaveDataFile(kScanFile, testsupport::vbBytes(recorded), int32_t(recorded.size()), {}, 0, pr);

    auto reader = com::make<Reader>();
    QString name = kScanFile;
    ASSERT_TRUE(bool(reader->LoadFromFile(name)));
    EXPECT_EQ(reader->PutImageData(viewer.Ommel1), vb::True);
    EXPECT_EQ(viewer.Ommel1->callLog(), QStringList{QStringLiteral("LoadImageData %1").arg(recorded.size())});
    EXPECT_EQ(viewer.Ommel1->scan().ticks.size(), size_t(3));
    // The viewer's log shows no SetupGeometry, so equal bytes mean that the geometry travels
    // inside the block along with the points.
    EXPECT_EQ(blockOf(*viewer.Ommel1), recorded) << "the control holds the recorded scan";

    recorder.Unload();
    viewer.Unload();
    halvernModule().resetContext();
}

} // namespace
} // namespace halvern06
