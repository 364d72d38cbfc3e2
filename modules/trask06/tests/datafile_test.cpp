// The nozzle data file: the bytes the Inspector writes (version words 2 and
// 6), what the Reader reads back of it, the files it refuses (damaged ones,
// another module's), the older layout it still reads, the palette it names
// and the two blocks it hands to the imaging control.
#include "fakes.h"
#include <module.h>
#include "datafilefixture.h"
#include "filebuilder.h"
#include "module_trask.h"
#include "trask.h"

#include <datafile.h>

#include <com/create.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <outside/fenwright/classes.h>
#include <outside/fenwright/fenwrightctrl.h>
#include <outside/fenwright/interface/fenwright.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>
#include <testsupport/vbbytes.h>

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace trask06 {
namespace {

using tmpl::test::Patched;
using tmpl::test::SingleBytes;
using tmpl::test::Word32;

// Good files go to this name and damaged ones to kOther, so a refused load that took over the new
// name would show in FileName().
const QString kFile = QStringLiteral("C:\\Sorvik 2006 Results\\Nozzle\\NZ000001.t06");
const QString kOther = QStringLiteral("C:\\Sorvik 2006 Results\\Nozzle\\NZ000002.t06");

// Where the records of a file with empty texts but the date lie.
constexpr int kAirBrnUS = 26, kSkipNo = 150, kPalette = 154, kTail = 206, kImageLength = 220;

// Saves the fixture's inspector to a file and loads it back through a Reader. The fixed offsets
// above hold while the unit has two letters, the date ten characters and the other texts none;
// filling a text moves the records that follow it.
class NozzleFile : public tmpl::test::DataFileTest<Inspector> {
protected:
    NozzleFile() : DataFileTest(traskModule(), kFile, kOther) {}
    ~NozzleFile() override
    {
        // The module outlives the fixture, so a hook left in it would still be set when the next
        // test starts.
        traskModule().showPostProcessing = nullptr;
    }
    // With these default blocks the image length at 220 is followed by the image at 224, the
    // defect length at 227, the defects at 231 and the 51 values at 233.
    QByteArray save(const vb::Array<uint8_t>& image = vb::Array<uint8_t>::of({1, 2, 3}),
                    const vb::Array<uint8_t>& defects = vb::Array<uint8_t>::of({4, 5}))
    {
        return saveAs(kFile, image, defects);
    }
};

TEST_F(NozzleFile, TheBytesOfASmallFile)
{
    const QByteArray b = save();
    // The parts add up: 220 bytes before the image length, 4 + 3 for the image, 4 + 2 for the
    // defects and 51 x 4 = 204 for the values.
    ASSERT_EQ(b.size(), 437);
    // The file's own length, low byte first: 0x01B5 is 437. The refusal test below relies on it
    // when a byte is added or cut.
    EXPECT_EQ(b.mid(4, 4), QByteArray("\xB5\x01\x00\x00", 4));
    EXPECT_EQ(b.mid(16, 4), QByteArray("\xB7\x01\x06\x00", 4)) << "2 and 6 under the mask";
    // A text is a 16-bit length, its characters and two zero bytes. The unit thus takes 2 + 2 + 2
    // = 6 bytes, which puts the airborne velocity at 26.
    EXPECT_EQ(b.mid(20, 10), QByteArray("\x02\x00mm\x00\x00", 6) + SingleBytes(0.033f));
    EXPECT_EQ(b.mid(30, 14), QByteArray("\x0A\x00" "5-Mar-2024" "\x00\x00", 14));
    // An empty text still takes four bytes, so twenty of them fill 44 to 123 and the probe angle
    // starts at 124.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(b.mid(44 + 4 * i, 4), QByteArray(4, '\0')) << "empty text " << i;
    EXPECT_EQ(b.mid(124, 2), QByteArray("\x2D\x00", 2)) << "the probe angle, 45";
    EXPECT_EQ(b.mid(126, 24), SingleBytes(4.4f) + SingleBytes(13) + SingleBytes(3) + SingleBytes(20) + SingleBytes(20)
                                  + SingleBytes(220));
    EXPECT_EQ(b.mid(kSkipNo, 2), QByteArray("\x02\x00", 2));
    EXPECT_EQ(b.mid(152, 2), QByteArray("\x00\x00", 2)) << "HasActiveDac";
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + kPalette + 4 * i), tmpl::PseudoPalette()[size_t(i)]);
    EXPECT_EQ(b.mid(kTail, 14), QByteArray("\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x0F\x00", 14))
        << "Root, AboveWeld, MultiEcho, NoiseLevel, AlarmStatus, SviwCheck, SviwThreshold";
    EXPECT_EQ(b.mid(kImageLength, 13), QByteArray("\x03\x00\x00\x00\x01\x02\x03\x02\x00\x00\x00\x04\x05", 13));
    EXPECT_EQ(b.mid(233), QByteArray(204, '\0')) << "the 51 values";

    EXPECT_EQ(save().mid(4), b.mid(4)) << "a second save differs only in the random number";
}

TEST_F(NozzleFile, TheFileLoadsAndDamagedOrForeignFilesAreRefused)
{
    inspector->AboveWeld()->setValue(int16_t(1));
    const QByteArray good = save();
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(reader->Coloring()->text(), QStringLiteral("Pseudo"));
    // Preset to the opposite of the expected answer, so that a call which leaves its argument
    // alone fails.
    vb::Bool imported = vb::True;
    reader->GetImportedScale(imported);
    EXPECT_EQ(imported, vb::False);
    EXPECT_EQ(reader->InchFactor(), 1.0f);
    EXPECT_EQ(reader->AboveWeld()->integer(), 1);
    EXPECT_EQ(windows, QStringList{QStringLiteral("NZ000001.t06")});
    windows.clear();

    // The first two break the stored length and the next two belong to other modules. The last
    // names an image of 0x7FFFF0 = 8388592 bytes where 213 are left after the length word, so a
    // block longer than the rest of the file must be refused.
    std::vector<std::pair<std::string, QByteArray>> refused{
        {"a byte appended", good + "x"},
        {"the last byte cut", good.chopped(1)},
        {"the template's file", tmpl::test::compose(tmpl::test::FileSpec{})},
        {"a long-weld file", [] {
             tmpl::test::FileSpec s;
             s.appId = 3;
             return tmpl::test::compose(s);
         }()},
        {"an image length past the end", Patched(good, kImageLength, Word32(0x7FFFF0))},
    };
    // Bytes 16 and 17 are left out because they hold the version word, and the version test below
    // loads files with 1, 3 and 7 there. Bytes 0 to 3 are the random number, tried further down.
    for (int at : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19}) {
        QByteArray b = good;
        b[at] = char(b[at] ^ 0x10);
        refused.push_back({"byte " + std::to_string(at) + " changed", b});
    }
    for (const auto& [what, bytes] : refused) {
        writeFile(bytes, kOther);
        EXPECT_FALSE(load(*reader, kOther)) << what;
        EXPECT_EQ(traskModule().context().LangLibrary, 0) << what;
        // The reader must still hold the scan of the first load: a refused file may not leave its
        // name or a half-read scan behind.
        EXPECT_EQ(reader->FileName(), kFile) << what;
        EXPECT_EQ(reader->AboveWeld()->integer(), 1) << what;
        EXPECT_EQ(reader->imageData(), QByteArray("\x01\x02\x03")) << what;
    }
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_TRUE(boxes->shown().empty());

    QByteArray random = good;
    random.replace(0, 4, "\xFF\xEE\xDD\xCC");
    writeFile(random, kOther);
    EXPECT_TRUE(load(*reader, kOther)) << "the random number is not examined";

    // Neither the template's Reader nor the long-weld module's takes this file.
    tmpl::Module quolan(tmpl::templateIdentity());
    tmpl::ModuleIdentity longWeld = tmpl::templateIdentity();
    longWeld.appId = 3;
    tmpl::Module marnix(longWeld);
    // The refusal has to work both ways: above, this Reader turned their files down, and here
    // their Readers turn down this one.
    for (tmpl::Module* m : {&quolan, &marnix}) {
        auto other = com::make<tmpl::Reader>(*m);
        EXPECT_FALSE(load(*other)) << m->identity().appId;
    }
}

TEST_F(NozzleFile, AVersion1FileHasNoAirborneVelocity)
{
    inspector->AirBrnUS()->setValue(0.05f);
    inspector->ProbeName()->setValue(QStringLiteral("MWB45"));
    inspector->SviwThreshold()->setValue(int16_t(9));
    const QByteArray current = save();
    auto reader = com::make<Reader>();
    for (int16_t version : {int16_t(1), int16_t(3), int16_t(7)}) {
        // Version 1 lacks the four bytes at 26, and versions 3 and 7 are read with the current
        // layout. Reheaded then gives the bytes a header for the new version, without which the
        // changed length would be refused.
        QByteArray b = version == 1 ? QByteArray(current).remove(kAirBrnUS, 4) : current;
        writeFile(tmpl::test::Reheaded(b, version, 6));
        ASSERT_TRUE(load(*reader)) << version;
        // 0.033 is what an inspector writes when the velocity is not set, so a version 1 file gets
        // that value and not the 0.05 saved here. The checks after it read records behind the gap,
        // which would be shifted by four bytes if it were not allowed for.
        EXPECT_EQ(reader->AirBrnUS()->single(), version == 1 ? 0.033f : 0.05f) << version;
        EXPECT_EQ(reader->Date()->text(), QStringLiteral("5-Mar-2024")) << version;
        EXPECT_EQ(reader->ProbeName()->text(), QStringLiteral("MWB45")) << version;
        EXPECT_EQ(reader->Base()->single(), 220.0f) << version;
        EXPECT_EQ(reader->SviwThreshold()->integer(), 9) << version;
        EXPECT_EQ(reader->defectData(), QByteArray("\x04\x05")) << version;
    }
}

TEST_F(NozzleFile, EveryValueComesBack)
{
    // Distinct values make two records that changed places show up, which equal ones would hide.
    tmpl::test::SetDistinctValues(*inspector, traskIdentity().fileRecords + traskIdentity().fileTailRecords);
    for (int i = 0; i <= 50; ++i)
        pr(i) = float(i) * 1.5f;
    save();
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    for (const QString& name : traskIdentity().fileRecords + traskIdentity().fileTailRecords)
        EXPECT_EQ(reader->param(name)->Value(), inspector->param(name)->Value()) << name.toStdString();
    float v = -1;
    reader->GetPRParam(50, v);
    EXPECT_EQ(v, 75.0f);
    // The valid indexes run from 0 to 50, the last holding 50 x 1.5 = 75; one step past either end
    // throws.
    EXPECT_THROW(reader->GetPRParam(51, v), com::Error);
    EXPECT_THROW(reader->GetPRParam(-1, v), com::Error);
    EXPECT_EQ(reader->MicDia(), nullptr);
    EXPECT_EQ(reader->Norm2Dac(), nullptr);
}

TEST_F(NozzleFile, UnitsAndPalettesAsTheFileHasThem)
{
    const QByteArray mm = save();
    auto reader = com::make<Reader>();
    struct Unit {
        const char* stored;
        const char* taken;
        float factor;
    };
    // The unit is matched by exact case: "in" alone gives inches, while "IN" and the unknown "cm"
    // are taken as millimetres. Each has two letters, so it can replace the characters at 22 and
    // the text's length stays right.
    for (const Unit& u : {Unit{"in", "in", 25.4f}, Unit{"IN", "mm", 1.0f}, Unit{"cm", "mm", 1.0f}}) {
        writeFile(tmpl::test::Reheaded(QByteArray(mm).replace(22, 2, u.stored), 2, 6));
        ASSERT_TRUE(load(*reader)) << u.stored;
        EXPECT_EQ(reader->param(u"MeasUnit")->text(), QString::fromLatin1(u.taken)) << u.stored;
        EXPECT_EQ(reader->InchFactor(), u.factor) << u.stored;
    }

    // Writes a file with the given thirteen colours and loads it. The length does not change, so
    // the header can stay as it is.
    auto withPalette = [&](const tmpl::Palette& p) {
        QByteArray b = mm;
        for (int i = 0; i < 13; ++i)
            b.replace(kPalette + 4 * i, 4, Word32(p[size_t(i)]));
        writeFile(b);
        return load(*reader);
    };
    auto palette = [&] {
        // The bounds are inclusive: 0 to 12 is thirteen colours.
        vb::Array<int32_t> c(0, 12);
        reader->GetPalette(c);
        tmpl::Palette p{};
        for (int i = 0; i < 13; ++i)
            p[size_t(i)] = c(i);
        return p;
    };
    ASSERT_TRUE(withPalette(tmpl::GrayscalePalette()));
    EXPECT_EQ(reader->Coloring()->text(), QStringLiteral("Grayscale"));

    tmpl::Palette own = tmpl::PseudoPalette();
    // One changed colour is enough for the palette to match none of the named ones, and the reader
    // then reports an imported scale without a colouring name.
    own[2] = 0x123456;
    ASSERT_TRUE(withPalette(own));
    EXPECT_EQ(reader->Coloring()->text(), QString());
    vb::Bool imported = vb::False;
    reader->GetImportedScale(imported);
    EXPECT_EQ(imported, vb::True);
    EXPECT_EQ(palette(), own);
    reader->Coloring()->setValue(QStringLiteral("Thermal"));
    EXPECT_EQ(palette(), tmpl::ThermalPalette());
    reader->Coloring()->setValue(QString());
    EXPECT_EQ(palette(), own) << "the file's own colours come back";
}

TEST_F(NozzleFile, AFailedSaveKeepsTheOldFile)
{
    writeFile("the old scan");
    // The size is checked against the block before the old file is touched; otherwise the old scan
    // would be gone after the throw.
    EXPECT_THROW(inspector->SaveDataFile(kFile, vb::Array<uint8_t>::of({1, 2, 3}), 4, {}, 0, pr), com::Error)
        << "4 bytes of a 3-byte block";
    EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kFile)), QByteArray("the old scan"));
}

class FenwrightWindow : public forms::Form {
public:
    // Null until design() has run, so a window must be shown before its control is used.
    fenwright::FenwrightCtrl* Fenwright1 = nullptr;

protected:
    void design() override
    {
        auto placed = forms::placeControl<fenwright::_Fenwright>(
            *this, QString::fromLatin1(fenwright::kFenwrightProgId), QStringLiteral("Fenwright1"));
        Fenwright1 = static_cast<fenwright::FenwrightCtrl*>(com::qobjectOf(placed.get()));
    }
};

// The blocks a control hands over through its events.
std::pair<QByteArray, QByteArray> blocksOf(fenwright::FenwrightCtrl& c)
{
    std::pair<QByteArray, QByteArray> out;
    // Copies the bytes, since the array belongs to the event and the result has to outlast it.
    auto bytes = [](const vb::Array<uint8_t>& data, int32_t size) {
        return QByteArray(reinterpret_cast<const char*>(data.data()), size);
    };
    // The two events pass their arguments in opposite order, size first for the image and data
    // first for the defects.
    auto a = QObject::connect(&c, &fenwright::FenwrightCtrl::ImageData,
                              [&](int32_t size, const vb::Array<uint8_t>& data) { out.first = bytes(data, size); });
    auto b = QObject::connect(&c, &fenwright::FenwrightCtrl::DefectData,
                              [&](const vb::Array<uint8_t>& data, int32_t size) { out.second = bytes(data, size); });
    c.SendImageData();
    c.SendDefectData();
    // The handlers refer to locals of this function, so they must be gone before it returns.
    QObject::disconnect(a);
    QObject::disconnect(b);
    return out;
}

TEST_F(NozzleFile, TheStoredScanReachesTheImagingControlByBothBlocks)
{
    // The class must be registered before a window is shown, because design() creates the control
    // by its program id.
    com::ClassRegistration registration(fenwright::kClasses[0]);
    forms::test::Harness harness;
    FenwrightWindow recorder, viewer;
    recorder.Show();
    viewer.Show();
    float skip = 80;
    bool above = false;
    recorder.Fenwright1->SetupWeld(300, 20, 30, skip, 3, above);
    // Three ticks with one indication each, which the viewer must count again after loading.
    for (float l : {10.0f, 20.0f, 30.0f}) {
        vb::Array<int16_t> trace(0, 400);
        bool noise = true;
        float level = 3;
        recorder.Fenwright1->DrawIndication(100, l, 0, noise, trace, level, 0);
        float x = 100, at = l, depth = 5;
        int16_t size = 2;
        recorder.Fenwright1->AddIndication(x, at, depth, size);
    }
    const auto [image, defects] = blocksOf(*recorder.Fenwright1);
    ASSERT_FALSE(image.isEmpty());
    ASSERT_FALSE(defects.isEmpty());
    save(testsupport::vbBytes(image), testsupport::vbBytes(defects));

    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(reader->PutImageData(viewer.Fenwright1), vb::True);
    // The whole log is compared: the image block goes in before the defect block, and nothing else
    // is called.
    EXPECT_EQ(viewer.Fenwright1->callLog(), (QStringList{QStringLiteral("LoadImageData %1").arg(image.size()),
                                                         QStringLiteral("LoadDefectData %1").arg(defects.size())}));
    EXPECT_EQ(viewer.Fenwright1->TickCount(), 3);
    EXPECT_EQ(viewer.Fenwright1->IndicationCount(), 3);
    EXPECT_EQ(blocksOf(*viewer.Fenwright1), std::make_pair(image, defects)) << "the control holds the recorded scan";
    EXPECT_EQ(reader->imageData(), image) << "the Reader keeps its blocks";

    recorder.Unload();
    viewer.Unload();
}

} // namespace
} // namespace trask06
