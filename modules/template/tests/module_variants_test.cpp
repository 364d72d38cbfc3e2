// The Inspector and the Reader under identities other than the template's:
// the three data file layouts written and read back, the dispids of the
// blocks, records older layouts lack, the writer's hook, the Apps value, the
// unit rule, the palette and DAC switches and the hooks of creation and
// language loading.
#include "module.h"
#include "moduleclass.h"
#include "testsupport/buildfiles.h"
#include "datafile.h"
#include "fakes.h"
#include "filebuilder.h"
#include "frmback.h"
#include "inspector.h"
#include "module1.h"
#include "palettes.h"
#include "reader.h"

#include <com/dispatch.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>
#include <vb/files.h>

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace tmpl {
namespace {

using namespace reg;

// A control whose blocks come by other dispids (the planar and nozzle
// modules' imaging control).
class OtherDispidControl : public QObject {
    Q_OBJECT
    Q_CLASSINFO("dispid:TakeImage", "26")
    Q_CLASSINFO("dispid:TakeDefects", "55")

public:
    // Size comes first here and last in TakeDefects, so a caller that goes by dispid must lay out
    // the arguments separately for each method.
    Q_INVOKABLE void TakeImage(int32_t& Size, const vb::Array<uint8_t>& Data)
    {
        // The Size passed is logged, while the bytes are copied by the array's own count, so a
        // Size that disagrees with the data shows up in a test.
        calls << QStringLiteral("TakeImage:%1").arg(Size);
        image = QByteArray(reinterpret_cast<const char*>(Data.data()), Data.count());
    }
    Q_INVOKABLE void TakeDefects(const vb::Array<uint8_t>& Data, int32_t& Size)
    {
        calls << QStringLiteral("TakeDefects:%1").arg(Size);
        defect = QByteArray(reinterpret_cast<const char*>(Data.data()), Data.count());
    }
    QStringList calls;
    QByteArray image, defect;
};

// A module with hooks that record and a tail record set by the writer.
class HookedModule : public Module {
public:
    using Module::Module;
    // The title is copied during the call, so the list shows what the inspector already had when
    // the hook ran.
    void inspectorCreated(Inspector& inspector) override { created << inspector.Title(); }
    void languageLoaded(LanguageLoad result) override { loads.push_back(result); }
    // The test sets this parameter to 1 before saving. A 5 in the file therefore proves that the
    // hook ran before the record was written.
    void writingTailRecords(Inspector& inspector) override { inspector.param(u"Norm2Dac")->setValue(int16_t(5)); }
    QStringList created;
    std::vector<LanguageLoad> loads;
};

// A Reader of a module that hands its data over its own way.
class OwnReader : public Reader {
    Q_OBJECT

public:
    using Reader::Reader;
    // The base method is not called, so no data reaches the control; the answer is False whatever
    // was passed.
    vb::Bool PutImageData(QObject* Control) override
    {
        handedTo = Control;
        return vb::False;
    }
    QObject* handedTo = nullptr;
};

// A Reader of a module whose control reads the first block where it lies.
class LeavingReader : public Reader {
    Q_OBJECT

public:
    using Reader::Reader;

protected:
    // False tells the Reader that the block was not taken into memory. PutImageData then gives the
    // control the file name and the block's position instead.
    bool getImageBlock(int16_t, int32_t, int32_t, vb::Array<uint8_t>&) override { return false; }
};

// The file with another length: the head's words encoded for it again.
QByteArray resealed(QByteArray b, int32_t newLength)
{
    // The old length must be read before the resize and before offset 4 is overwritten, since it
    // is needed to decode the head's other words.
    const int32_t old = test::Int32At(b, 4);
    b.resize(newLength);
    qToLittleEndian<int32_t>(newLength, b.data() + 4);
    // These three words are stored XORed with the file length. XOR with the old length uncovers
    // the value and XOR with the new one covers it again, so the file must keep at least its first
    // 20 bytes.
    for (int off : {8, 12, 16})
        qToLittleEndian<int32_t>(test::Int32At(b, off) ^ old ^ newLength, b.data() + off);
    return b;
}

// Each test adjusts id first and then builds its Module from it. Image and defect differ in
// length, 4 and 2 bytes, so a mix-up of the two blocks shows in the sizes.
class ModuleVariants : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty()); }
    ModuleVariants()
    {
        // The whole settings tree goes and comes back empty, so parameters saved by an earlier
        // test cannot be loaded by this one.
        deleteTree(HKEY_LOCAL_MACHINE, kSettingsRoot);
        Key::create(HKEY_LOCAL_MACHINE, kSettingsRoot);
        id = templateIdentity();
        id.word = QStringLiteral("Varied");
        id.library = QStringLiteral("Varied06");
        id.appId = 40;
        // The bounds are inclusive, giving 51 values from 0.5 to 50.5. Halves are exact in a
        // float, so the tests can compare them with plain equality.
        pr.redim(0, 50);
        for (int i = 0; i <= 50; ++i)
            pr(i) = float(i) + 0.5f;
        // Without this, a save that wrote nothing could pass on the file of an earlier test.
        QFile::remove(sys::hostPath(kFile));
    }
    // An Inspector of the module, started without a wizard, that wrote the file.
    com::Ref<Inspector> started(Module& m)
    {
        auto in = com::make<Inspector>(m);
        in->Start();
        // A fixed text keeps the date record the same on each run, whatever the day.
        in->Date()->setValue(QStringLiteral("17-Dec-2026"));
        return in;
    }
    // This is the overload that takes the two blocks as arrays; a ControlAppended module refuses
    // it and needs the one that takes a control.
    void save(Inspector& in)
    {
        in.SaveDataFile(kFile, image, int32_t(image.count()), defect, int32_t(defect.count()), pr);
    }
    static QByteArray bytes() { return testsupport::readHostFile(sys::hostPath(kFile)); }
    static void write(const QByteArray& b) { ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kFile), b)); }
    static bool load(Reader& r)
    {
        QString name = kFile;
        return bool(r.LoadFromFile(name));
    }
    // The array starts zeroed and the saved values start at 0.5, so an index that GetPRParam did
    // not fill shows as a mismatch.
    static std::array<float, kPRValues> valuesOf(const Reader& r)
    {
        std::array<float, kPRValues> v{};
        for (int16_t i = 0; i < kPRValues; ++i)
            r.GetPRParam(i, v[size_t(i)]);
        return v;
    }
    // pr has the indices 0 to 50, so kPRValues must not exceed 51.
    std::array<float, kPRValues> expectedValues() const
    {
        std::array<float, kPRValues> v{};
        for (int i = 0; i < kPRValues; ++i)
            v[size_t(i)] = pr(i);
        return v;
    }
    static inline const QString kFile = QStringLiteral("C:\\Sorvik 2006 Results\\Varied\\VR000001.t06");
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    ModuleIdentity id;
    vb::Array<uint8_t> image = vb::Array<uint8_t>::of({1, 2, 3, 4});
    vb::Array<uint8_t> defect = vb::Array<uint8_t>::of({9, 8});
    vb::Array<float> pr;
};

TEST_F(ModuleVariants, ValuesThenOneBlockEndTheFileAndComeBack)
{
    // The layout has to be set before the Module is built from id, as writer and reader both take
    // it from their module.
    id.fileLayout = FileLayout::PRThenBlock;
    Module m(id);
    auto in = started(m);
    save(*in);
    const QByteArray b = bytes();
    // The values, then the first block's length and bytes; the second block is not stored.
    ASSERT_EQ(b.size(), 443 - 8 + 4 + 4);
    // The block's length is a little-endian 32-bit word, here 4, followed by the four data bytes.
    // The size adds up as 443 - 8 = 435, plus 4 for the length and 4 for the data.
    EXPECT_EQ(b.right(8), QByteArray("\x04\x00\x00\x00\x01\x02\x03\x04", 8));
    float first = 0;
    // The values sit right before those eight bytes at four bytes each. They are copied out
    // because their place in the buffer need not be aligned for a float.
    std::memcpy(&first, b.constData() + (b.size() - 8 - 4 * kPRValues), 4);
    EXPECT_EQ(first, 0.5f);

    auto reader = com::make<Reader>(m);
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(reader->imageData(), QByteArray("\x01\x02\x03\x04", 4));
    // save was given two defect bytes, but this layout drops them without an error.
    EXPECT_TRUE(reader->defectData().isEmpty());
    EXPECT_EQ(valuesOf(*reader), expectedValues());

    // A block cut short is a damaged file.
    write(resealed(b, int32_t(b.size()) - 1));
    auto other = com::make<Reader>(m);
    // The head was encoded for the shorter length, so it agrees with the file. The refusal has to
    // come from the block, whose length word says 4 while 3 bytes are left.
    EXPECT_FALSE(load(*other));
}

// A first block left in the file goes to the control where it lies, once,
// whatever the control answers; an empty one is not handed over.
TEST_F(ModuleVariants, ABlockLeftInTheFileIsHandedOverOnceWhereItLies)
{
    id.fileLayout = FileLayout::PRThenBlock;
    Module m(id);
    auto in = started(m);
    save(*in);
    // The position counts from 1, as Visual Basic file positions do. The data starts 4 bytes
    // before the end of 443, at offset 439, which is position 440.
    const qsizetype blockAt = bytes().size() - 4 + 1;
    // The control accepts data equal to its own, so the first round ends in True and the second,
    // with OTHER, in False.
    for (const QByteArray& data : {QByteArray("\x01\x02\x03\x04", 4), QByteArray("OTHER")}) {
        auto reader = com::make<LeavingReader>(m);
        ASSERT_TRUE(load(*reader));
        EXPECT_TRUE(reader->imageData().isEmpty()) << "not read into memory";
        test::AppendingControl pp;
        pp.data = data;
        const vb::Bool accepted = data.size() == 4 ? vb::True : vb::False;
        EXPECT_EQ(reader->PutImageData(&pp), accepted);
        // MapLoaded takes over the control's answer, so a refusal leaves it False even though the
        // block was handed over.
        EXPECT_EQ(reader->MapLoaded, accepted);
        EXPECT_EQ(pp.loadedFrom, kFile);
        EXPECT_EQ(pp.offset, int32_t(blockAt));
        EXPECT_EQ(pp.loaded, QByteArray("\x01\x02\x03\x04", 4));
        // The record of the first call is cleared, so a second hand-over would be visible even if
        // the control refused it.
        pp.loadedFrom.clear();
        EXPECT_EQ(reader->PutImageData(&pp), vb::False) << "handed over once";
        EXPECT_TRUE(pp.loadedFrom.isEmpty());
    }
    // An empty array is stored as a block of length 0, which is still a valid file and must load.
    image = vb::Array<uint8_t>();
    save(*in);
    auto reader = com::make<LeavingReader>(m);
    ASSERT_TRUE(load(*reader));
    test::AppendingControl pp;
    EXPECT_EQ(reader->PutImageData(&pp), vb::False) << "an empty block";
    // False could also be the control's refusal; the empty file name shows that it was not called
    // at all.
    EXPECT_TRUE(pp.loadedFrom.isEmpty());
}

TEST_F(ModuleVariants, AControlAppendsItsOwnDataThroughTheFileBeingWritten)
{
    id.fileLayout = FileLayout::ControlAppended;
    Module m(id);
    auto in = started(m);
    test::AppendingControl control;
    // Here the control takes the place of the two arrays: it adds its data to the file while the
    // save is still under way.
    in->SaveDataFile(kFile, &control, pr);
    const QByteArray b = bytes();
    // Records, palette, tail, the values, the offset word, the control's data.
    const qsizetype word = 443 - 8; // the template's smallest file without its two block lengths
    ASSERT_EQ(b.size(), word + 4 + control.data.size());
    EXPECT_EQ(test::Int32At(b, word), int32_t(word)) << "the word holds its own offset";
    EXPECT_EQ(b.mid(word + 4), control.data);
    EXPECT_EQ(test::Int32At(b, 4), int32_t(b.size())) << "the head counts the appended data";
    EXPECT_NE(control.appendedTo, kFile) << "the control writes to the file before it takes the old one's place";
    // The save also remembers the folder of the file, with its trailing backslash.
    EXPECT_EQ(in->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Varied\\"));

    auto reader = com::make<Reader>(m);
    ASSERT_TRUE(load(*reader));
    // The word takes up offsets 435 to 438, so the data starts at offset 439. Counted from 1 that
    // is 440, or word + 5.
    EXPECT_EQ(reader->dataOffset(), int32_t(word) + 5);
    EXPECT_EQ(valuesOf(*reader), expectedValues());
    test::AppendingControl pp;
    EXPECT_EQ(reader->PutImageData(&pp), vb::True);
    EXPECT_EQ(pp.loadedFrom, kFile);
    EXPECT_EQ(pp.offset, int32_t(word) + 5);
    EXPECT_EQ(pp.loaded, control.data);
    EXPECT_EQ(reader->MapLoaded, vb::True);
    pp.data = "OTHER";
    EXPECT_EQ(reader->PutImageData(&pp), vb::False);
    // A later call that ends in False takes MapLoaded back from True; the earlier success does not
    // stick.
    EXPECT_EQ(reader->MapLoaded, vb::False);
}

TEST_F(ModuleVariants, AnAppendThatFailsKeepsTheOldFile)
{
    id.fileLayout = FileLayout::ControlAppended;
    Module m(id);
    auto in = started(m);
    // These bytes are not a valid scan file, and need not be: the test compares them afterwards to
    // see whether the save touched the file.
    write("the old scan");
    test::AppendingControl control;
    // The control reports failure, which SaveDataFile turns into an exception before the old file
    // is replaced.
    control.answer = false;
    EXPECT_THROW(in->SaveDataFile(kFile, &control, pr), com::Error);
    EXPECT_EQ(bytes(), QByteArray("the old scan"));
    // The writer of the blocks is not this layout's.
    EXPECT_THROW(save(*in), com::Error);
    EXPECT_EQ(bytes(), QByteArray("the old scan"));
}

TEST_F(ModuleVariants, AShortOrWrongOffsetWordIsRefused)
{
    id.fileLayout = FileLayout::ControlAppended;
    Module m(id);
    auto in = started(m);
    test::AppendingControl control;
    in->SaveDataFile(kFile, &control, pr);
    const QByteArray good = bytes();
    // The word's offset is found from the end: the control's data is last and the four bytes of
    // the word come right before it.
    const qsizetype word = good.size() - 4 - control.data.size();

    QByteArray wrong = good;
    // The word at offset 435 now claims 436. The file keeps its length, so the head needs no new
    // encoding and the word alone is at fault.
    qToLittleEndian<int32_t>(int32_t(word) + 1, wrong.data() + word);
    QByteArray before = good;
    // 431 is the offset of the last of the values, so this word points back into data that belongs
    // to another part of the file.
    qToLittleEndian<int32_t>(int32_t(word) - 4, before.data() + word);
    struct Case {
        const char* what;
        QByteArray file;
    };
    // The cut files go through resealed so that the head matches their length. One keeps 2 of the
    // word's 4 bytes, the other ends right after the values.
    for (const Case& c : {Case{"one past", wrong}, Case{"one word early", before},
                          Case{"cut in the word", resealed(good, int32_t(word) + 2)},
                          Case{"cut before the word", resealed(good, int32_t(word))}}) {
        write(c.file);
        auto reader = com::make<Reader>(m);
        EXPECT_FALSE(load(*reader)) << c.what;
        // A refused file must not leave an offset behind, or a later hand-over could send the
        // control to a wrong position.
        EXPECT_EQ(reader->dataOffset(), 0) << c.what;
    }
}

TEST_F(ModuleVariants, TheBlocksGoByTheIdentitysDispids)
{
    struct Case {
        std::array<int32_t, 2> dispids;
        QStringList calls;
    };
    // The first dispid is for the image block and the second for the defect block. A 0 in second
    // place means that the defect block is not handed over.
    const Case cases[] = {
        {{26, 55}, {QStringLiteral("TakeImage:4"), QStringLiteral("TakeDefects:2")}},
        {{26, 0}, {QStringLiteral("TakeImage:4")}},
    };
    for (const Case& c : cases) {
        // The identity changes from round to round, so a new Module is built from it, and the file
        // is written and read under that Module.
        id.imageDataDispids = c.dispids;
        Module m(id);
        auto in = started(m);
        save(*in);
        auto reader = com::make<Reader>(m);
        ASSERT_TRUE(load(*reader));
        OtherDispidControl control;
        EXPECT_EQ(reader->PutImageData(&control), vb::True);
        // The lists are compared in order, so the image must arrive before the defects.
        EXPECT_EQ(control.calls, c.calls) << c.dispids[1];
        EXPECT_EQ(control.image, QByteArray("\x01\x02\x03\x04", 4));
    }
}

TEST_F(ModuleVariants, AReadersOwnHandOverIsReachedByName)
{
    Module m(id);
    auto reader = com::make<OwnReader>(m);
    test::FakeImagingControl control;
    QObject* target = &control;
    // The answer starts as True, so the False checked below must come from the call and not from
    // the initial value.
    vb::Bool answer = vb::True;
    // The override is not marked invokable itself. The name is found in the meta-object of the
    // base class, whose call is virtual and so ends in OwnReader.
    ASSERT_TRUE(QMetaObject::invokeMethod(reader.get(), "PutImageData", Q_RETURN_ARG(vb::Bool, answer),
                                          Q_ARG(QObject*, target)));
    EXPECT_EQ(answer, vb::False);
    EXPECT_EQ(reader->handedTo, &control);
    EXPECT_TRUE(control.calls.isEmpty());
}

TEST_F(ModuleVariants, ATailRecordOlderLayoutsLackTakesItsValueAndTheWriterHookRunsBeforeTheTail)
{
    // Norm2Dac as a tail record from layout 4 on; before, 0 without reading.
    id.fileTailRecords << QStringLiteral("Norm2Dac");
    // Norm2Dac is also added to the Reader's parameters, so the record read from the file has a
    // place to go and param can look it up.
    id.readerParams.push_back({QStringLiteral("Norm2Dac"), ptInteger});
    // A file older than layout 4 gives the parameter this 0, and no bytes are read for it.
    id.recordsSince.push_back({QStringLiteral("Norm2Dac"), 4, int16_t(0)});
    id.fileVersion = 4;
    HookedModule m(id);
    auto in = started(m);
    in->Norm2Dac()->setValue(int16_t(1));
    save(*in);
    auto reader = com::make<Reader>(m);
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(reader->param(u"Norm2Dac")->integer(), 5) << "the hook's value is the one written";
    // The block follows the tail. Its bytes come back right only if the reader took the additional
    // record at its proper length.
    EXPECT_EQ(reader->imageData(), QByteArray("\x01\x02\x03\x04", 4));

    // A layout-3 file of the same module has no such record and still reads whole.
    test::FileSpec spec;
    // The file must carry the application id of the identity, 40, or the module would not accept
    // it as its own.
    spec.appId = 40;
    write(test::compose(spec));
    auto older = com::make<Reader>(m);
    ASSERT_TRUE(load(*older));
    EXPECT_EQ(older->param(u"Norm2Dac")->integer(), 0);
    // These two values show that skipping the missing record did not shift the reading of the rest
    // of the file.
    EXPECT_EQ(older->SviwThreshold()->integer(), 12);
    EXPECT_EQ(older->imageData(), QByteArray("IMAGE-BLOCK"));
    // The template's own such record: AirBrnUS from layout 2 on.
    spec.version = 1;
    write(test::compose(spec));
    auto oldest = com::make<Reader>(m);
    ASSERT_TRUE(load(*oldest));
    // The file of layout 1 has no such record, so 0.033 comes from the module's own table and not
    // from the file.
    EXPECT_EQ(oldest->AirBrnUS()->single(), 0.033f);
}

TEST_F(ModuleVariants, TheAppsValueIsTheLibrarysTheIdentitysOrNone)
{
    struct Case {
        std::optional<QString> apps;
        const char16_t* written; // null: no value at all
    };
    // No name given means the library's name, a given name is used as it is, and an empty one
    // turns the value off. Unset and empty therefore must stay distinct.
    const Case cases[] = {
        {std::nullopt, u"Varied06"},
        {QStringLiteral("BRISEL06"), u"BRISEL06"},
        {QString(), nullptr},
    };
    for (const Case& c : cases) {
        // The key is removed in each round, so a value written for the case before cannot pass for
        // this one.
        deleteTree(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps");
        id.appsValueName = c.apps;
        Module m(id);
        auto in = started(m);
        in->CloseModule();
        const Key apps = Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps");
        if (c.written) {
            EXPECT_EQ(apps.readString(c.written), QStringLiteral("0"));
        } else {
            // The key may not exist at all in this case, so it is checked for being open before
            // the value is read.
            EXPECT_FALSE(apps.isOpen() && apps.readString(u"Varied06")) << "no value for the library either";
        }
        // The module's own settings are saved in all three cases; the Apps name has no influence
        // on them.
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Varied", u"MeasUnit"), QStringLiteral("mm"));
    }
}

TEST_F(ModuleVariants, StartSwitchesAndThePaletteSwitch)
{
    // A module that keeps HasActiveDac in its key: Start leaves what was loaded.
    for (ParamRow& r : id.params)
        if (r.name == u"HasActiveDac")
            r.flags = pfLoad;
    id.loadOrder << QStringLiteral("HasActiveDac");
    writeString(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Varied", u"HasActiveDac", QStringLiteral("1"));
    // The copy is taken after HasActiveDac was made loadable but before the two switches go off.
    // Both modules thus load the same stored 1 and differ in the switches alone.
    ModuleIdentity resetting = id;
    id.startResetsActiveDac = false;
    id.coloringSetsPalette = false;
    Module m(id);
    auto in = com::make<Inspector>(m);
    in->Start();
    EXPECT_EQ(in->HasActiveDac()->integer(), 1);
    in->Coloring()->setValue(QStringLiteral("Thermal"));
    // The palette is still the pseudo one although Coloring now says Thermal: with the switch off,
    // setting the parameter does not touch it.
    EXPECT_EQ(test::paletteOf(*in), PseudoPalette()) << "the module sets the palette itself";

    Module plain(resetting);
    auto other = com::make<Inspector>(plain);
    other->Start();
    // The registry still holds 1, so this 0 shows that Start reset the value.
    EXPECT_EQ(other->HasActiveDac()->integer(), 0);
    other->Coloring()->setValue(QStringLiteral("Thermal"));
    EXPECT_EQ(test::paletteOf(*other), ThermalPalette());
}

TEST_F(ModuleVariants, AnImportedScaleWithoutTheUsersCopy)
{
    // A copy left under the user's key by an earlier run would fail the last check, so the tree is
    // removed first.
    deleteTree(HKEY_CURRENT_USER, u"Software\\Velmora");
    id.userScaleCopy = false;
    Module m(id);
    Palette imported{};
    // The green part counts from 0 to 12, which makes the 13 colours distinct, so a swapped or
    // lost entry changes the stored bytes.
    for (int i = 0; i < 13; ++i)
        imported[size_t(i)] = int32_t(gdi::RGB(10, i, 20));
    test::FileSpec spec;
    spec.appId = 40;
    spec.palette = imported;
    write(test::compose(spec));
    auto reader = com::make<Reader>(m);
    ASSERT_TRUE(load(*reader));
    // The new name becomes the name of the registry value, so it must be set before
    // StoreImportedScale is called.
    m.context().NewScaleName = QStringLiteral("Blue-1");
    EXPECT_TRUE(bool(reader->StoreImportedScale()));
    EXPECT_EQ(Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan").readBytes(u"Blue-1"),
              ScaleBytes(imported));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, u"Software\\Velmora\\CSMan\\Custom\\Blue-1"));
}

TEST_F(ModuleVariants, CoordZeroIsTheLZero)
{
    Module m(id);
    auto in = com::make<Inspector>(m);
    // The value is written under one name and read under the other, then the reverse, which shows
    // that both share one store.
    in->SetCoordZero(12.5f);
    float z = 0;
    in->GetLZero(z);
    EXPECT_EQ(z, 12.5f);
    in->SetLZero(-3);
    vb::Variant arg[] = {0.0f};
    // GetCoordZero returns its result through the argument. The Variant starts at 0, so the -3
    // must have been written back by the call.
    com::invokeByRef(in.get(), u"GetCoordZero", com::CallKind::Method, arg);
    EXPECT_EQ(vb::CSng(arg[0]), -3.0f);
}

TEST_F(ModuleVariants, TheUnitRuleReadsLowerCasesAndWritesBack)
{
    struct Case {
        const char16_t* stored; // null: no key
        const char* unit;
        float factor;
    };
    for (const Case& c : {Case{u"IN", "in", 25.4f}, Case{u"mm", "mm", 1.0f}, Case{u"feet", "mm", 1.0f},
                          Case{nullptr, "mm", 1.0f}}) {
        // The null case needs the Metric value to be absent, and the round before may have written
        // one.
        deleteTree(HKEY_LOCAL_MACHINE, kSettingsRoot);
        if (c.stored)
            writeString(HKEY_LOCAL_MACHINE, kSettingsRoot, u"Metric", QString::fromUtf16(c.stored));
        QString unit;
        float factor = 0;
        ReadUnitSystem(unit, factor);
        EXPECT_EQ(unit, QString::fromLatin1(c.unit));
        EXPECT_EQ(factor, c.factor);
        // The normalised unit replaces the stored text: IN becomes in, and feet, which is not
        // known, becomes mm. If nothing was stored, the mm default is not written.
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettingsRoot, u"Metric"),
                  c.stored ? std::optional<QString>(QString::fromLatin1(c.unit)) : std::nullopt);
    }
}

TEST_F(ModuleVariants, CreationAndLanguageLoadingReachTheModule)
{
    HookedModule m(id);
    // The creation hook runs while the Inspector is made, before Start; the language hook is
    // checked only after Start.
    auto in = com::make<Inspector>(m);
    EXPECT_EQ(m.created, QStringList{id.title});
    in->Start();
    ASSERT_EQ(m.loads.size(), 1u);
    EXPECT_EQ(m.loads[0], LanguageLoad::Loaded);

    ModuleIdentity none = id;
    none.languageNumber = QStringLiteral("97"); // no library of that number
    HookedModule missing(none);
    // LoadLanguage is called directly, without an Inspector, and the hook still gets one result
    // even though no library was found.
    LoadLanguage(missing);
    ASSERT_EQ(missing.loads.size(), 1u);
    EXPECT_EQ(missing.loads[0], LanguageLoad::NoFamily);
}

} // namespace
} // namespace tmpl

#include "module_variants_test.moc"
