// The two blocks of a planar file: recorded by the imaging control, stored by
// the Inspector, read by the Reader and handed to another imaging control by
// its LoadImageData and LoadDefectData.
#include "golith06.h"
#include "module_golith.h"
#include "planarpp.h"

#include <com/create.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <outside/fenwright/classes.h>
#include <outside/fenwright/fenwrightctrl.h>
#include <ports/scripted.h>
#include <registry/key.h>

#include <gtest/gtest.h>

namespace golith06 {
namespace {

// The Inspector saves and the Reader loads under this one full path, inside the module's own
// results folder.
const QString kScanFile = QStringLiteral("C:\\Sorvik 2006 Results\\Planar\\Q2000003.t06");

using pptest::FenwrightWindow;

// Copies the first size elements, so the bytes outlive the event that brought them. size comes
// from the event beside the array and must not exceed the array's length.
std::vector<uint8_t> bytesOf(const vb::Array<uint8_t>& data, int32_t size)
{
    return std::vector<uint8_t>(data.data(), data.data() + size);
}

// The blocks the control hands over through its events.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> blocksOf(fenwright::FenwrightCtrl& c)
{
    // Stays empty if an event does not come, which the test's first assertions catch.
    std::pair<std::vector<uint8_t>, std::vector<uint8_t>> out;
    // The two events pass size and data in opposite order, as the two lambdas show. Both write
    // into the local pair by reference.
    auto image = QObject::connect(&c, &fenwright::FenwrightCtrl::ImageData,
                                  [&](int32_t size, const vb::Array<uint8_t>& data) { out.first = bytesOf(data, size); });
    auto defect = QObject::connect(&c, &fenwright::FenwrightCtrl::DefectData,
                                   [&](const vb::Array<uint8_t>& data, int32_t size) { out.second = bytesOf(data, size); });
    c.SendImageData();
    c.SendDefectData();
    // Disconnected before the pair goes out of scope; a later event would otherwise write to a
    // dead local.
    QObject::disconnect(image);
    QObject::disconnect(defect);
    return out;
}

// Two windows are used so that what the viewer holds can have come through the file alone. The
// recorder makes the blocks, the Inspector stores them, the Reader hands them on, and the viewer's
// blocks are compared byte by byte.
TEST(PlanarImageBlocks, TheStoredScanReachesTheImagingControlByBothCalls)
{
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    // The test has no fixture, so it clears the settings, the module's context and the wizard
    // itself.
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    golithModule().resetContext();
    golithModule().showWizard = nullptr;
    // The windows create their control through its registered class, so the registration has to
    // stand before they are made.
    com::ClassRegistration registration(fenwright::kClasses[0]);
    forms::test::Harness harness;
    FenwrightWindow recorder, viewer;
    recorder.Show();
    viewer.Show();

    float skip = 0;
    bool above = false;
    recorder.Fenwright1->SetupWeld(300, 20, 20, skip, 3, above);
    // Three indications that differ in their second argument alone.
    for (float l : {10.0f, 20.0f, 30.0f}) {
        float x = 40, at = l, depth = 8;
        int16_t size = 4;
        recorder.Fenwright1->AddIndication(x, at, depth, size);
    }
    const auto [image, defect] = blocksOf(*recorder.Fenwright1);
    // Without these two checks the final comparison would also pass on two empty blocks.
    ASSERT_FALSE(image.empty());
    ASSERT_FALSE(defect.empty());

    auto inspector = com::make<Inspector>();
    inspector->Start();
    vb::Array<float> pr(0, 50);
    inspector->SaveDataFile(kScanFile, vb::Array<uint8_t>::fromVector(image), int32_t(image.size()),
                            vb::Array<uint8_t>::fromVector(defect), int32_t(defect.size()), pr);

    auto reader = com::make<Reader>();
    QString name = kScanFile;
    ASSERT_TRUE(bool(reader->LoadFromFile(name)));
    EXPECT_EQ(reader->PutImageData(viewer.Fenwright1), vb::True);
    // The log pins the order, image before indications, and the sizes. It is looked at before
    // blocksOf calls the viewer again.
    EXPECT_EQ(viewer.Fenwright1->callLog(), (QStringList{QStringLiteral("LoadImageData %1").arg(image.size()),
                                                         QStringLiteral("LoadDefectData %1").arg(defect.size())}));
    const auto [imageAgain, defectAgain] = blocksOf(*viewer.Fenwright1);
    EXPECT_EQ(imageAgain, image) << "the control holds the recorded scan";
    EXPECT_EQ(defectAgain, defect) << "and its indications";

    // The windows are unloaded while the harness and the class registration still exist. The
    // module outlives the test, so its context is reset for the next one.
    recorder.Unload();
    viewer.Unload();
    golithModule().resetContext();
}

} // namespace
} // namespace golith06
