// The module's Reader on files its writer made, in the three layouts: what opens and what is refused, the
// records the older layouts lack, the pulser-receiver mode, the window of the stored method, and the
// imported colour scale stored for every user.
#include "fakes.h"
#include "filebuilder.h"
#include "interface/vendal06.h"
#include "colorscale.h"
#include "inspform_vendal.h"
#include "frmback_vendal.h"
#include "frmcolor.h"
#include "module_vendal.h"
#include "vendal.h"
#include "views.h"

#include <datafile.h>
#include <palettes.h>
#include <ppprobe_cscan.h>
#include <ppsetup_cscan.h>
#include <ppwindow.h>

#include <controls/input/lornet/lornetctrl.h>
#include <controls/input/lornet/scalepanel.h>
#include <outside/reportprinter/document.h>

#include <forms/controls.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <gdi/canvas.h>

#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/buildfiles.h>
#include <testsupport/hostfiles.h>
#include <testsupport/libraries.h>

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

namespace vendal06 {
namespace {

using tmpl::test::SingleBytes;
using tmpl::test::Word32;

// One path serves the whole fixture: a case overwrites what the case before it left here, so the
// bytes have to be written again before the next open.
const QString kReaderFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Vendal");
const QString kReaderFile = kReaderFolder + QStringLiteral("\\CU000002.t06");

// The head of a file for its body, as the writer stamps it.
QByteArray stamped(const QByteArray& body, int16_t version, int32_t appId = 11, const char* signature = tmpl::kSignature)
{
    // The length counts the 20 header bytes too, and the signature words and the version word are
    // stored XORed with it. A body of 412 bytes gives 432 (0x1B0); version 3 with module 11 is
    // 0xB0003 and is stored as 0xB01B3. The cast through uint16_t keeps a negative version from
    // spilling its sign bits into the module number in the upper half.
    const int32_t length = 20 + int32_t(body.size());
    return Word32(0) + Word32(length) + Word32(tmpl::SignatureWord(signature, 0) ^ length)
           + Word32(tmpl::SignatureWord(signature, 1) ^ length)
           + Word32((int32_t(uint16_t(version)) | (appId << 16)) ^ length) + body;
}

// Every test starts with a file just saved by a real Inspector and its bytes in saved. A test
// changes those bytes or the inspector's values, writes the result to the same path and opens it
// with a new Reader. The module object is shared by the whole program, so the constructor swaps
// its hooks for recording ones and the destructor has to put them back.
class CombinedScanReader : public ::testing::Test {
protected:
    // The stored-data views place the picture controls.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(testsupport::registerLibraries(testsupport::libraryFolder(), {"Brantle06"}).empty());
    }
    CombinedScanReader()
    {
        // Both registry trees go before the inspector starts, so no setting or colour scale stored
        // by an earlier run takes part. The check that nothing was stored for the user alone
        // relies on the second deletion.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        reg::deleteTree(reg::HKEY_CURRENT_USER, u"Software\\Velmora\\CSMan");
        // Kept for the destructor, and also for the tests that want the real window: they assign
        // originalShow back to the hook before they open a file.
        originalShow = vendalModule().showPostProcessing;
        originalWindow = vendalModule().makeWindow;
        vendalModule().resetContext();
        vendalModule().showWizard = nullptr;
        // Stands in for the post-processing window: it offers the file's image data to map and
        // logs the title only when the control took it. The result is MapLoaded, so a refusing
        // control makes the opening fail. The lambda holds this, which is why it must be off the
        // module before the fixture is gone.
        vendalModule().showPostProcessing = [this](tmpl::Reader& r) {
            r.PutImageData(&map);
            if (r.MapLoaded)
                windows << r.fileTitle();
            return bool(r.MapLoaded);
        };
        inspector = com::make<Inspector>();
        inspector->Start();
        // The date is stored as counted text, so its length shifts what follows it. The byte
        // offsets used in these tests (150, 214, 428) fit the texts set here; another date length
        // would move them.
        inspector->Date()->setValue(QStringLiteral("5-Mar-2024"));
        inspector->InspMethod()->setValue(int16_t(imPulseEcho));
        // With no control data the file ends at the offset word. older() and the damage cases
        // count on the last four bytes being that word.
        control.data.clear();
        map.data.clear();
        pr.redim(0, 50);
        // DAC mode 3 with two points, the pair that the pulser-receiver test later reads back as
        // mode 1.
        pr(40) = 3;
        pr(41) = 2;
        QDir(sys::hostPath(kReaderFolder)).removeRecursively();
        QDir().mkpath(sys::hostPath(kReaderFolder));
        // The file on disk and its copy in saved start out equal. A test that saves again with
        // other values has to refresh saved itself before it calls older().
        inspector->SaveDataFile(kReaderFile, &control, pr);
        saved = testsupport::readHostFile(sys::hostPath(kReaderFile));
    }
    ~CombinedScanReader() override
    {
        // Runs before the members are destroyed, so the module no longer holds the lambda that
        // uses windows and map when those go.
        vendalModule().showPostProcessing = originalShow;
        vendalModule().makeWindow = originalWindow;
        vendalModule().showWizard = ShowWizard;
        vendalModule().resetContext();
    }
    void write(const QByteArray& bytes) { ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kReaderFile), bytes)); }
    // Started again with the module's language library in place.
    void startWithLibrary()
    {
        // The assertions here leave only this helper, not the test that called it. Callers
        // therefore check HasFatalFailure() afterwards and return.
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        // This replaces the fixture's inspector, so the date and method set in the constructor are
        // not carried over by it. Values a test wants in the file have to be set after this call.
        inspector = com::make<Inspector>();
        inspector->Start();
        ASSERT_NE(vendalModule().context().LangLibrary, 0);
    }
    bool open(com::Ref<Reader>& r, QString path = kReaderFile)
    {
        // A new Reader for each opening, so no value read from one file can be mistaken for one
        // read from the next.
        r = com::make<Reader>();
        return bool(r->LoadFromFile(path));
    }
    // The writer's file in an older layout: without the records after PipeDiameter (and, for 1, AirBrnUS).
    QByteArray older(int16_t version) const
    {
        // The old header is dropped because the length and the version both change; stamped()
        // builds a new one at the end. All positions below are file offsets less those 20 bytes.
        QByteArray body = saved.mid(20);
        // The later records are cut first, so that offset 26 still holds for the second cut. From
        // 432 bytes, layout 2 comes to 422 and layout 1, which loses four more, to 418.
        if (version < 3)
            body.remove(214 - 20, 10);
        if (version < 2)
            body.remove(26 - 20, 4);
        // The closing word holds its own position in the file, so it has to follow the cuts: 418
        // in layout 2 and 414 in layout 1. Left at 428 it would point past the end of the
        // shortened file.
        const int32_t offsetAt = 20 + int32_t(body.size()) - 4;
        body.replace(body.size() - 4, 4, Word32(offsetAt));
        return stamped(body, version);
    }

    // Declared first, so the scripted bus exists before the inspector is made and outlives it when
    // the members are destroyed in reverse order.
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::Ref<Inspector> inspector;
    tmpl::test::AppendingControl control, map;
    vb::Array<float> pr;
    QByteArray saved;
    QStringList windows;
    std::function<bool(tmpl::Reader&)> originalShow;
    decltype(Vendal06Module::makeWindow) originalWindow;
};

TEST_F(CombinedScanReader, TheWritersFileOpensAndDamageIsRefused)
{
    // Guards the fixed offsets below: if the writer's layout changes, the test stops here instead
    // of damaging the wrong bytes.
    ASSERT_EQ(saved.size(), 432);
    com::Ref<Reader> r;
    ASSERT_TRUE(open(r));
    // Positions are counted from 1 here, so the first byte after a file of 432 bytes is 433.
    EXPECT_EQ(map.offset, 433) << "the control's data after the offset word";
    EXPECT_EQ(windows, QStringList{QStringLiteral("CU000002.t06")});
    EXPECT_EQ(r->InspMethod()->integer(), imPulseEcho);
    EXPECT_EQ(r->ColorsNum()->integer(), 255);
    EXPECT_FLOAT_EQ(r->PipeDiameter()->single(), 200);
    EXPECT_EQ(r->InchFactorString(), QStringLiteral("mm"));
    EXPECT_EQ(r->AppID(), 11);

    QByteArray stampChanged = saved;
    // Byte 9 lies in the first signature word (bytes 8 to 11). One flipped bit is enough, as the
    // word must match the signature once the length is taken out again.
    stampChanged[9] = char(stampChanged[9] ^ 1);
    // The body and the length are untouched and the stamps agree with each other; only the module
    // number differs, 8 in place of 11.
    QByteArray otherModule = stamped(saved.mid(20), 3, 8);
    QByteArray textCountPastEnd = saved;
    // The count becomes 32767, far more than the file holds. Header and length still match, so the
    // refusal has to come from reading the records.
    textCountPastEnd.replace(30, 2, QByteArray("\xFF\x7F", 2)); // the date's length
    QByteArray offsetPastEnd = saved;
    // The word's own position is 428. With 430 the four bytes it points to would end at 434,
    // beyond the 432 bytes of the file.
    offsetPastEnd.replace(428, 4, Word32(430));
    struct Case {
        const char* what;
        QByteArray file;
    };
    for (const Case& c : {Case{"one byte more", saved + "x"}, Case{"one byte less", saved.left(431)},
                          Case{"a stamp changed", stampChanged}, Case{"another module's", otherModule},
                          Case{"a text count past the end", textCountPastEnd},
                          Case{"an offset word past the end", offsetPastEnd}}) {
        write(c.file);
        // Cleared for each case, so an entry can only come from the damaged file just opened. A
        // refused file must not reach the window hook at all.
        windows.clear();
        EXPECT_FALSE(open(r)) << c.what;
        EXPECT_TRUE(windows.isEmpty()) << c.what;
    }
    const QString missing = kReaderFolder + QStringLiteral("\\none.t06");
    EXPECT_FALSE(open(r, missing));
    EXPECT_FALSE(QFileInfo::exists(sys::hostPath(missing))) << "never created";

    // A control that refuses: no window, False.
    write(saved);
    // The file is whole again, so this refusal is the control's alone: what map holds no longer
    // fits what the file brings.
    map.data = "something else";
    EXPECT_FALSE(open(r));
}

TEST_F(CombinedScanReader, OlderLayoutsTakeTheRecordsTheyLackAsBefore)
{
    com::Ref<Reader> r;
    write(older(1));
    ASSERT_TRUE(open(r)) << "layout 1";
    // Layout 1 has no such record, so this value and those of the method and the colouring below
    // are the reader's defaults. PipeDiameter is stored in all three layouts and shows that the
    // records after the gap are still read from the right place.
    EXPECT_FLOAT_EQ(r->AirBrnUS()->single(), 0.033f);
    EXPECT_EQ(r->InspMethod()->integer(), 1);
    EXPECT_EQ(r->ColorsNum()->integer(), 255);
    EXPECT_EQ(r->ColStart()->integer(), 1);
    EXPECT_EQ(r->ColInt()->integer(), 1);
    EXPECT_FLOAT_EQ(r->PipeDiameter()->single(), 200);

    // Both values differ from the defaults 1 and 0.033. Only so can a value read from the file be
    // told from one filled in: layout 2 must give the stored 0.05 but still method 1, although
    // attenuation was saved.
    inspector->InspMethod()->setValue(int16_t(imAttenuation));
    inspector->AirBrnUS()->setValue(0.05f);
    inspector->SaveDataFile(kReaderFile, &control, pr);
    saved = testsupport::readHostFile(sys::hostPath(kReaderFile));
    write(older(2));
    ASSERT_TRUE(open(r)) << "layout 2";
    EXPECT_FLOAT_EQ(r->AirBrnUS()->single(), 0.05f) << "read from layout 2 on";
    EXPECT_EQ(r->InspMethod()->integer(), 1) << "the method only from layout 3 on";
    write(saved);
    ASSERT_TRUE(open(r));
    EXPECT_EQ(r->InspMethod()->integer(), imAttenuation);

    // "IN" is no inch file.
    QByteArray upper = saved;
    // The unit's two letters stand at offset 22, and the comparison minds the case: capitals fall
    // through to millimetres. The length is unchanged, so the header stays valid.
    upper.replace(22, 2, "IN");
    write(upper);
    ASSERT_TRUE(open(r));
    EXPECT_EQ(r->InchFactorString(), QStringLiteral("mm"));
}

TEST_F(CombinedScanReader, ThePulserReceiverModeFromTheStoredDacSetUp)
{
    struct Case {
        float mode, points;
        int16_t expected;
    };
    // Mode 3 with two points comes out as 1, whereas mode 2 needs two points and gives 0 with one.
    // Fractions are rounded first: 2.5 counts as mode 2 (rounded up to 3 it would give 1), and 1.5
    // points count as two.
    for (const Case& c : {Case{3, 2, 1}, Case{5, 2, 5}, Case{4, 5, 4}, Case{6, 5, 6}, Case{2, 1, 0}, Case{1, 2, 1},
                          Case{2, 2, 2}, Case{2.5f, 2, 2}, Case{3, 1.5f, 1}})
        EXPECT_EQ(PRModeOf(c.mode, c.points), c.expected) << c.mode << " / " << c.points;
    com::Ref<Reader> r;
    ASSERT_TRUE(open(r));
    // Starts at -1, which is none of the expected modes, so the 1 below proves that the call wrote
    // its result into the argument.
    std::vector<vb::Variant> mode{int16_t(-1)};
    com::invokeByRef(r.get(), u"GetPRMode", com::CallKind::Method, mode);
    EXPECT_EQ(vb::CInt(mode[0]), 1) << "DAC mode 3 with two points";
}

// The window of the stored method: it hands the control the file's data.
class MethodWindow : public tmpl::PPWindow {
public:
    // The control and the log are held by reference and belong to the test, so they have to
    // outlive the window's use of them.
    MethodWindow(tmpl::Module& m, int16_t method, tmpl::test::AppendingControl& control, QStringList& log)
        : PPWindow(m), method_(method), control_(control), log_(log)
    {
    }
    void InitReader(tmpl::Reader& r) override
    {
        // The base class takes the reader first; then the control gets the data, and the outcome
        // goes into the module's context. DataLoaded() reads it from there, so a refused map makes
        // this window report that it has no data.
        PPWindow::InitReader(r);
        r.PutImageData(&control_);
        vendalContext(module()).ImageDataLoaded = r.MapLoaded;
        log_ << QStringLiteral("window %1").arg(method_);
    }
    bool DataLoaded() const override { return bool(vendalContext(module()).ImageDataLoaded); }
    using PPWindow::page;
    using PPWindow::ShowInfoPage;

protected:
    void Form_Load() override {}
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override { return NewInfoPage(module(), page); }

private:
    int16_t method_;
    tmpl::test::AppendingControl& control_;
    QStringList& log_;
};

TEST_F(CombinedScanReader, TheStoredMethodChoosesTheWindow)
{
    // The real hook again, so that opening runs through makeWindow, which receives the method
    // stored in the file.
    vendalModule().showPostProcessing = originalShow;
    QStringList log;
    vendalModule().makeWindow = [&](tmpl::Module& m, int16_t method) {
        return std::make_unique<MethodWindow>(m, method, map, log);
    };
    com::Ref<Reader> r;
    ASSERT_TRUE(open(r));
    EXPECT_EQ(log, QStringList{QStringLiteral("window 1")});
    EXPECT_EQ(vendalContext(vendalModule()).ImageDataLoaded, vb::True);
    auto* shown = qobject_cast<tmpl::PPWindow*>(vendalModule().postProcessingWindow.get());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isLoaded());

    // The same path with another stored method must lead to another window. The log keeps growing
    // over both openings, hence the look at its last entry.
    inspector->InspMethod()->setValue(int16_t(imAttenuation));
    inspector->SaveDataFile(kReaderFile, &control, pr);
    ASSERT_TRUE(open(r));
    EXPECT_EQ(log.back(), QStringLiteral("window 2"));
    r->CloseModule();

    map.data = "refused";
    EXPECT_FALSE(open(r));
    shown = qobject_cast<tmpl::PPWindow*>(vendalModule().postProcessingWindow.get());
    // Holds both when the module has dropped the window and when it keeps one that is no longer
    // loaded.
    EXPECT_FALSE(shown && shown->isLoaded()) << "unloaded again";
}

TEST_F(CombinedScanReader, TheStoredDataViewsFillAndEnableTheWindowThatOpenedThem)
{
    startWithLibrary();
    if (HasFatalFailure())
        return;
    inspector->ScanIndex()->setValue(5.4f);
    // Whole numbers are shown: 5.4 becomes 5, and 40.5 becomes 40 where rounding up would give 41.
    inspector->Base()->setValue(40.5f); // halves to even
    inspector->RegionWidth()->setValue(100.f);
    inspector->RegionDepth()->setValue(20.f);
    inspector->RegionThick()->setValue(12.f);
    inspector->ProbeName()->setValue(QStringLiteral("K2N"));
    // Zero is its own case: the box then reads OFF instead of a percentage.
    for (const int16_t noise : {int16_t(0), int16_t(30)}) {
        SCOPED_TRACE(noise);
        inspector->NoiseLevel()->setValue(noise);
        inspector->SaveDataFile(kReaderFile, &control, pr);
        vendalModule().showPostProcessing = originalShow;
        QStringList log;
        vendalModule().makeWindow = [&](tmpl::Module& m, int16_t method) {
            return std::make_unique<MethodWindow>(m, method, map, log);
        };
        com::Ref<Reader> r;
        ASSERT_TRUE(open(r));
        auto* window = dynamic_cast<MethodWindow*>(vendalModule().postProcessingWindow.get());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(vendalContext(vendalModule()).ActivePPForm, window);

        window->ShowInfoPage(tmpl::PPPage::Setup);
        auto* setup = qobject_cast<tmpl::cscan::PPSetup*>(window->page(tmpl::PPPage::Setup));
        ASSERT_NE(setup, nullptr);
        // While a view is open its opener is disabled, and closing the view must enable it again.
        // Each of the three pages is taken through that round trip, as a page that forgot it would
        // leave the operator with a dead window.
        EXPECT_FALSE(window->Enabled()) << "the opener waits for the view";
        EXPECT_EQ(tmpl::PPWindow::boxText(setup->EditBox1), QStringLiteral("5 mm"));
        EXPECT_EQ(tmpl::PPWindow::boxText(setup->EditBox3), QStringLiteral("40 mm"));
        EXPECT_EQ(tmpl::PPWindow::boxText(setup->EditBox2), QStringLiteral("100 mm"));
        EXPECT_EQ(tmpl::PPWindow::boxText(setup->EditBox4), QStringLiteral("20 mm"));
        EXPECT_EQ(tmpl::PPWindow::boxText(setup->EditBox5), QStringLiteral("12 mm"));
        EXPECT_EQ(tmpl::PPWindow::boxText(setup->EditBox7), QStringLiteral("200 mm"));
        EXPECT_EQ(tmpl::PPWindow::boxText(setup->EditBox6), noise == 0 ? QStringLiteral("OFF") : QStringLiteral("30 %"));
        for (forms::Control* c : setup->Controls())
            if (c->Name() == u"Label1" && c->Index() == 7) {
                EXPECT_EQ(static_cast<forms::Label*>(c)->Caption(), QStringLiteral("Coupling Monitor Intensity"));
            }
        forms::test::pressKey(*setup, forms::vbKeyEscape);
        forms::DoEvents();
        EXPECT_FALSE(setup->isLoaded()) << "Escape closes the view";
        EXPECT_TRUE(window->Enabled()) << "and enables the window that opened it";

        window->ShowInfoPage(tmpl::PPPage::Probe);
        tmpl::PPInfoPage* probe = window->page(tmpl::PPPage::Probe);
        ASSERT_NE(qobject_cast<tmpl::cscan::PPProbe*>(probe), nullptr);
        EXPECT_EQ(tmpl::PPWindow::boxText(static_cast<tmpl::cscan::PPProbe*>(probe)->EditBox1), QStringLiteral("K2N"));
        probe->ClosePage();
        EXPECT_TRUE(window->Enabled());

        window->ShowInfoPage(tmpl::PPPage::Instrument);
        tmpl::PPInfoPage* sheet = window->page(tmpl::PPPage::Instrument);
        ASSERT_NE(sheet, nullptr);
        EXPECT_FALSE(window->Enabled());
        sheet->ClosePage();
        EXPECT_TRUE(window->Enabled()) << "the instrument sheet enables it too";
        r->CloseModule();
    }
}

TEST_F(CombinedScanReader, AnImportedScaleIsStoredForEveryUser)
{
    QByteArray thermal = saved;
    // The palette is 13 colours of four bytes from offset 150. An exact match with a built-in
    // palette is recognised and gets its name.
    for (int i = 0; i < 13; ++i)
        thermal.replace(150 + 4 * i, 4, Word32(int32_t(tmpl::ThermalPalette()[size_t(i)])));
    write(thermal);
    {
        com::Ref<Reader> t;
        ASSERT_TRUE(open(t));
        EXPECT_EQ(t->Coloring()->text(), QStringLiteral("Thermal"));
    }
    tmpl::Palette one = tmpl::ThermalPalette();
    // One changed bit in one colour is enough to make the palette unknown: it has no name then and
    // counts as imported.
    one[5] ^= 0x10;
    QByteArray imported = saved;
    for (int i = 0; i < 13; ++i)
        imported.replace(150 + 4 * i, 4, Word32(int32_t(one[size_t(i)])));
    write(imported);
    com::Ref<Reader> r;
    ASSERT_TRUE(open(r));
    vb::Bool flag = vb::False;
    r->GetImportedScale(flag);
    EXPECT_EQ(flag, vb::True);
    EXPECT_EQ(r->Coloring()->text(), QString());
    vendalModule().context().NewScaleName = QStringLiteral("Mine");
    EXPECT_TRUE(bool(r->StoreImportedScale()));
    const auto stored = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan").readBytes(u"Mine");
    ASSERT_TRUE(stored.has_value());
    // 13 colours of three bytes each; the fourth byte of the file's words is not stored.
    EXPECT_EQ(stored->size(), 39);
    EXPECT_FALSE(reg::Key::open(reg::HKEY_CURRENT_USER, u"Software\\Velmora\\CSMan\\Custom\\Mine").isOpen())
        << "nothing for the user alone";
}

// A bare form with a picture for the bars.
class BarForm : public forms::Form {
public:
    forms::PictureBox* Picture1 = nullptr;

protected:
    void design() override
    {
        setScaleMode(forms::vbPixels);
        Picture1 = add<forms::PictureBox>(QStringLiteral("Picture1"));
        Picture1->setBorderStyle(0);
        // Sizes are in twips at 15 to the pixel, so the picture is 60 by 420 pixels. Without a
        // border, image pixels and drawing coordinates coincide.
        Picture1->Move(0, 0, 60 * 15, 420 * 15);
        setWidth(200 * 15);
        setHeight(500 * 15);
    }
};

TEST(CombinedScanColourBars, TheBandsFrameAndTitleOfEachPlacement)
{
    forms::test::Harness harness;
    BarForm form;
    form.Show();
    forms::DoEvents();
    auto scale = com::make<lornet::CLornetCtrl>();
    scale->setColorMode(lornet::LornetThermal);
    forms::PictureBox& box = *form.Picture1;
    // Mode and font size are set to values that differ from what the drawing uses, so the checks
    // below show that both are restored.
    box.setScaleMode(int(gdi::ScaleMode::Twips));
    box.canvas().setFontSize(12);
    // 255 bands of 1.45 pixels from y 10 end at 10 + 369.75 = 379.75, and the last one starts at
    // 378.3. The frame lies one pixel outside the bands: 3 - 1 = 2 on the left, 3 + 25 + 1 = 29 on
    // the right.
    DrawPPColorScale(box, *scale, 3, 9, 25, 1.45f);
    EXPECT_EQ(box.ScaleMode(), int(gdi::ScaleMode::Twips)) << "the scale mode given back";
    EXPECT_FLOAT_EQ(box.canvas().FontSize(), 12) << "the font size given back";
    EXPECT_FALSE(box.AutoRedraw());
    const QImage img = box.Image().convertToFormat(QImage::Format_RGB32);
    auto colour = [&](int i) {
        // The colour word carries red in its lowest byte, so it is taken apart by hand before it
        // is compared with a QColor.
        const uint32_t c = scale->Colors(int16_t(i));
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    };
    EXPECT_EQ(QColor(img.pixel(15, 10)), colour(0)) << "the first band from y 10";
    EXPECT_EQ(QColor(img.pixel(15, 378)), colour(254)) << "the last band to 379.75";
    EXPECT_EQ(QColor(img.pixel(2, 200)), QColor(Qt::black)) << "the frame's left at 2";
    EXPECT_EQ(QColor(img.pixel(29, 200)), QColor(Qt::black)) << "the frame's right at 29";
    EXPECT_EQ(QColor(img.pixel(15, 9)), QColor(Qt::black)) << "the frame's top at 9";
    // CurrentY is read in the current scale mode, hence the change to pixels. The title is set in
    // 8 point while the canvas is back at 12, so the measured height is scaled by 8 / 12.
    box.setScaleMode(int(gdi::ScaleMode::Pixels));
    EXPECT_NEAR(box.CurrentY(), 390.75 + box.canvas().TextHeight(QStringLiteral("Color Scale")) * 8 / 12, 2)
        << "below the title line at 390.75";

    // Wiped first, so no pixel of the first scale can pass for one of the second.
    box.Cls();
    // Here 255 bands share 390 pixels, about 1.53 each. Band 1 runs from about 2.5 to 4.1 and so
    // covers row 3; band 254 starts near 389.5.
    DrawOnlineColorScale(box, *scale, 15, 1, 25, 390.0f / 255);
    const QImage online = box.Image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(online.pixel(25, 3)), colour(1));
    EXPECT_EQ(QColor(online.pixel(25, 389)), colour(254)) << "bands 1 … 391";
    EXPECT_EQ(QColor(online.pixel(15, 200)), QColor(Qt::black)) << "the frame on the bands";
    form.Unload();
}

TEST_F(CombinedScanReader, ThePrintedScaleWithItsRowsAndCaption)
{
    // Each row is the library's lead-in text joined to its number.
    startWithLibrary();
    if (HasFatalFailure())
        return;
    inspector->RegionDepth()->setValue(0.0f);
    inspector->RegionThick()->setValue(20.0f);
    inspector->SaveDataFile(kReaderFile, &control, pr);
    com::Ref<Reader> r;
    ASSERT_TRUE(open(r));
    auto scale = com::make<lornet::CLornetCtrl>();
    // The rows and the caption must come out the same whether or not the module's language flag is
    // set.
    for (vb::Bool loaded : {vb::False, vb::True}) {
        auto doc = com::make<reportprinter::Document>();
        doc->BeginDrawing(60, 100, 0);
        vendalModule().vendal().LanguageLoaded = loaded;
        PrintColorScale(*doc, *scale, *r, vendalModule(), 145, 10, 5, 80);
        const QStringList log = doc->log();
        // 255 colour bands and the outline, which is checked next: 145 + 5 = 150 and 10 + 80 = 90.
        EXPECT_EQ(log.filter(QStringLiteral("DrawBox(145, ")).size(), 256);
        EXPECT_TRUE(log.contains(QStringLiteral("DrawBox(145, 10, 150, 90, False, 0)")));
        EXPECT_TRUE(log.contains(QStringLiteral("DrawFont.Name = \"Times New Roman\"")));
        // Each row: its depth, then its level below it.
        QStringList levels, depths;
        // Depth and level rows start at the same x and alternate, depth first, so comparing the
        // two counts tells whose turn it is. The section between the first two quotes is the text.
        for (const QString& line : log.filter(QStringLiteral("DrawText(150, ")))
            (depths.size() > levels.size() ? levels : depths) << line.section(u'"', 1, 1);
        QStringList wantDepths, wantLevels{QStringLiteral("A => 125 %")};
        for (const char* d : {"0", "1.67", "3.33", "5", "6.67", "8.33", "10", "11.67", "13.33", "15", "16.67", "18.33", "20"})
            wantDepths << QStringLiteral("D <= ") + QString::fromLatin1(d) + QStringLiteral("mm");
        // The levels fall from 125 in twelve equal steps: 125 × 11 / 12 = 114.58 gives 115, and
        // the middle one, 62.5, gives 63. The depths rise by 20 / 12 = 1.67 over the same 13 rows.
        for (const char* p : {"115", "104", "94", "83", "73", "63", "52", "42", "31", "21", "10"})
            wantLevels << QStringLiteral("A => ") + QString::fromLatin1(p) + QStringLiteral(" %");
        wantLevels << QStringLiteral("A => 0 %");
        EXPECT_EQ(depths, wantDepths);
        EXPECT_EQ(levels, wantLevels);
        const int captions = int(log.filter(QStringLiteral("DrawText(145, ")).size());
        EXPECT_EQ(captions, 1);
    }
}

TEST(CombinedScanColouring, EscapePutsBackTheThreeValuesAndEnterKeepsThem)
{
    forms::test::Harness harness;
    auto scale = com::make<lornet::CLornetCtrl>();
    scale->setNumberOfColors(40);
    scale->setInterval(2);
    scale->setOriginLength(3);
    scale->setColorMode(lornet::LornetGray);
    // The dialog finds its scale through the module, so this has to be set before a frmColor is
    // made.
    vendalModule().vendal().CurrentColorScale = com::Ref<lornet::_DLornet>(scale.get());
    int changes = 0;
    QObject::connect(scale.get(), &lornet::CLornetCtrl::ColorsChanged, [&] { ++changes; });
    {
        frmColor dialog(vendalModule());
        dialog.Show();
        forms::DoEvents();
        EXPECT_EQ(dialog.Caption(), QStringLiteral("Coloring"));
        ASSERT_NE(scale->panel(), nullptr) << "the panel fills the dialog";
        EXPECT_TRUE(dialog.window()->isAncestorOf(scale->panel()));
        // What the operator changes on the panel.
        scale->setNumberOfColors(20);
        scale->setInterval(5);
        scale->setOriginLength(1);
        scale->setColorMode(lornet::LornetThermal);
        // The operator's own changes raised the signal too. Counting from zero here leaves just
        // those raised by Escape.
        changes = 0;
        forms::test::pressKey(dialog, forms::vbKeyEscape);
        forms::DoEvents();
        EXPECT_FALSE(dialog.isLoaded());
    }
    EXPECT_EQ(scale->NumberOfColors(), 40);
    EXPECT_EQ(scale->Interval(), 2);
    EXPECT_EQ(scale->OriginLength(), 3);
    EXPECT_EQ(scale->ColorMode(), lornet::LornetThermal) << "the mode is not the dialog's";
    EXPECT_EQ(changes, 3) << "one change for each value put back";
    {
        frmColor dialog(vendalModule());
        dialog.Show();
        forms::DoEvents();
        scale->setNumberOfColors(30);
        forms::test::pressKey(dialog, forms::vbKeyReturn);
        forms::DoEvents();
        EXPECT_FALSE(dialog.isLoaded());
    }
    EXPECT_EQ(scale->NumberOfColors(), 30) << "Enter keeps the change";
    // The module outlives this test, so it must not keep a reference to the test's scale.
    vendalModule().vendal().CurrentColorScale = nullptr;
}

} // namespace
} // namespace vendal06

namespace vendal06 {
namespace {

TEST(CombinedScanLabels, TheDepthRowsAndTheArcOfTheBase)
{
    // Thirteen labels in steps of 30 / 12 = 2.5: 2.5 gives 2, 7.5 gives 8 and 12.5 gives 12.
    EXPECT_EQ(PPDepthLabels(0, 30, true), QString("0 2 5 8 10 12 15 18 20 22 25 28 30").split(u' ')) << "halves to even";
    // The second argument is the thickness, not the end: the last row is 2.5 + 20 = 22.5, shown as
    // 22. The first label keeps its fraction; the rows after it are rounded.
    EXPECT_EQ(PPDepthLabels(2.5f, 20, true), QString("2.5 4 6 8 9 11 12 14 16 18 19 21 22").split(u' '));
    EXPECT_EQ(PPDepthLabels(0.1f, 1.2f, false).mid(0, 3), QString("0.1 0.2 0.3").split(u' '));
    EXPECT_FLOAT_EQ(ArcBase(200, 220, 1), 110);
    EXPECT_FLOAT_EQ(ArcBase(8, 10, 25.4f), 4.88f);
}

} // namespace
} // namespace vendal06
