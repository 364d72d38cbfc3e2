// The flat module's Reader on files its writer made: what opens and what is
// refused (the curved module's files among them, and its Reader refusing
// these), the records older layouts lack, the pulser-receiver mode, the window
// of the stored method; the stored set-up sheet's rows and its damping font;
// the set-up page without curvature, a Cyrillic text on a page, and the
// colouring dialog at the screen's bottom.
#include "fakes.h"
#include <module.h>
#include "filebuilder.h"
#include "reportfakes.h"
#include "testsupport/buildfiles.h"
#include "module_ostrum.h"
#include "ostrum.h"
#include "views_ostrum.h"

#include <frmback_vendal.h>
#include <korin34setup.h>
#include <module1.h>
#include <ppobjform.h>
#include <ppsetup_cscan.h>
#include <ppwindow.h>
#include <vendal.h>

#include <controls/input/lornet/lornetctrl.h>

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <gdi/target.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/codepage.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>
#include <vb/error.h>

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace ostrum06 {
namespace {

using tmpl::test::Word32;

const QString kFlatFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Ostrum");
// A path in the program's own form; the tests go through sys::hostPath when they touch the real
// file.
const QString kFlatFile = kFlatFolder + QStringLiteral("\\FL000002.t06");

// The head of a file for its body, as the writer stamps it.
QByteArray stampedFlat(const QByteArray& body, int16_t version, int32_t appId = 8)
{
    // The length counts the head too: five words of four bytes, then the body. A body changed in
    // size therefore needs a new head, not just new bytes.
    const int32_t length = 20 + int32_t(body.size());
    // The two signature words and the version word are all combined with the length. Version and
    // application share one word, the version in the low half: 3 and 8 give 0x80003. The cast to
    // uint16_t keeps a negative version out of the upper half.
    return Word32(0) + Word32(length) + Word32(tmpl::SignatureWord(tmpl::kSignature, 0) ^ length)
           + Word32(tmpl::SignatureWord(tmpl::kSignature, 1) ^ length)
           + Word32((int32_t(uint16_t(version)) | (appId << 16)) ^ length) + body;
}

// A post-processing window of the stored method: it hands the control the file's data.
class FlatMethodWindow : public tmpl::PPWindow {
public:
    // The control and the log are the fixture's and are held by reference, so the window has to be
    // gone before the fixture's members are.
    FlatMethodWindow(tmpl::Module& m, int16_t method, tmpl::test::AppendingControl& control, QStringList& log)
        : PPWindow(m), method_(method), control_(control), log_(log)
    {
    }
    // The base takes the reader first, then the map gets its data, and only then is the outcome
    // copied to the shared context, from which DataLoaded() answers. The log line is written even
    // when the map refuses, so an empty log means that no window was given the reader.
    void InitReader(tmpl::Reader& r) override
    {
        PPWindow::InitReader(r);
        r.PutImageData(&control_);
        vendal06::vendalContext(module()).ImageDataLoaded = r.MapLoaded;
        log_ << QStringLiteral("window %1").arg(method_);
    }
    bool DataLoaded() const override { return bool(vendal06::vendalContext(module()).ImageDataLoaded); }
    using PPWindow::page;
    using PPWindow::ShowInfoPage;

protected:
    void Form_Load() override {}
    // The pages are the module's real ones; only the window around them is a test class.
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override { return NewInfoPage(module(), page); }

private:
    int16_t method_;
    tmpl::test::AppendingControl& control_;
    QStringList& log_;
};

class FlatReader : public ::testing::Test {
protected:
    // The pages and the set-up sheet show the language library's texts.
    static void SetUpTestSuite() { ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty()); }
    // Starts from no stored settings and a fresh context, puts in the test window, and writes one
    // good file whose bytes stay in saved for the tests to alter.
    FlatReader()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        ostrumModule().resetContext();
        ostrumModule().showWizard = nullptr;
        savedMakeWindow = ostrumModule().makeWindow;
        // The lambda holds this, so the module, which outlives the fixture, must get its own
        // function back in the destructor.
        ostrumModule().makeWindow = [this](tmpl::Module& m, int16_t method) {
            return std::make_unique<FlatMethodWindow>(m, method, map, windows);
        };
        inspector = com::make<Inspector>();
        inspector->Start();
        inspector->Date()->setValue(QStringLiteral("5-Mar-2024"));
        control.data.clear();
        map.data.clear();
        // Indexes 0 to 50, 51 values. The tests on the limits rely on both ends.
        pr.redim(0, 50);
        pr(40) = 3;
        pr(41) = 2;
        QDir(sys::hostPath(kFlatFolder)).removeRecursively();
        QDir().mkpath(sys::hostPath(kFlatFolder));
        saved = save();
    }
    ~FlatReader() override
    {
        // An open window still points to the fixture's map and log, so it is unloaded here, before
        // the members are destroyed and before the context is reset.
        if (auto* w = qobject_cast<forms::Form*>(ostrumModule().postProcessingWindow.get()); w && w->isLoaded())
            w->Unload();
        ostrumModule().makeWindow = savedMakeWindow;
        ostrumModule().showWizard = vendal06::ShowWizard;
        ostrumModule().resetContext();
    }
    decltype(vendal06::Vendal06Module::makeWindow) savedMakeWindow;
    QByteArray save()
    {
        inspector->SaveDataFile(kFlatFile, &control, pr);
        return testsupport::readHostFile(sys::hostPath(kFlatFile));
    }
    void write(const QByteArray& bytes) { ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kFlatFile), bytes)); }
    // A new Reader for each opening, so nothing read from an earlier file can stand in for a
    // missing record. The path is a copy, which leaves the constant out of the call.
    bool open(com::Ref<Reader>& r, QString path = kFlatFile)
    {
        r = com::make<Reader>();
        return bool(r->LoadFromFile(path));
    }
    // The writer's file in an older layout: without the method and colour
    // records (and, for 1, AirBrnUS).
    QByteArray older(int16_t version) const
    {
        QByteArray body = saved.mid(20);
        // The later record is taken out first; removing the one at 26 before it would move the
        // other four bytes forward. The offsets are those of the whole file, hence the 20
        // subtracted.
        if (version < 3)
            body.remove(210 - 20, 10);
        if (version < 2)
            body.remove(26 - 20, 4);
        // The last word of the file holds its own position and has to follow the removals. Layout
        // 2 is 428 - 10 = 418 bytes long, with the word at 414; layout 1 is 414 long, with it at
        // 410.
        const int32_t offsetAt = 20 + int32_t(body.size()) - 4;
        body.replace(body.size() - 4, 4, Word32(offsetAt));
        return stampedFlat(body, version);
    }

    // Declared first, so the scripted bus is in place before the inspector is made and is taken
    // away only after it is gone.
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    forms::test::Harness harness;
    // The set-up and object pages place the outside controls.
    tmpl::test::OutsideClasses outside;
    com::Ref<Inspector> inspector;
    tmpl::test::AppendingControl control, map;
    vb::Array<float> pr;
    QByteArray saved;
    QStringList windows;
};

TEST_F(FlatReader, TheWritersFileOpensInTheWindowOfItsMethodAndDamageIsRefused)
{
    ASSERT_EQ(saved.size(), 428);
    com::Ref<Reader> r;
    ASSERT_TRUE(open(r));
    // The file ends at byte 428, and positions are counted from 1, so the control's data starts at
    // 429.
    EXPECT_EQ(map.offset, 429) << "the control's data after the offset word";
    EXPECT_EQ(windows, QStringList{QStringLiteral("window 1")});
    auto* window = dynamic_cast<FlatMethodWindow*>(ostrumModule().postProcessingWindow.get());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isLoaded());
    EXPECT_EQ(r->fileTitle(), QStringLiteral("FL000002.t06")) << "the status bar's text";
    EXPECT_EQ(r->AppID(), 8);
    EXPECT_EQ(r->InspMethod()->integer(), 1);
    EXPECT_EQ(r->param(u"PipeDiameter"), nullptr) << "no curvature in a flat file";
    EXPECT_EQ(r->InchFactorString(), QStringLiteral("mm"));
    r->CloseModule();

    // The same file with another method must open the other window: the choice comes from the
    // stored record, not from the module.
    inspector->InspMethod()->setValue(int16_t(2));
    saved = save();
    ASSERT_TRUE(open(r));
    EXPECT_EQ(windows.back(), QStringLiteral("window 2"));
    r->CloseModule();

    QByteArray stampChanged = saved;
    // Byte 9 lies in the third word of the head, the first signature word. The length still fits,
    // so this case fails on the stamp alone.
    stampChanged[9] = char(stampChanged[9] ^ 1);
    struct Case {
        const char* what;
        QByteArray file;
    };
    // A byte more or less breaks the agreement between the stored length and the file. The last
    // case is a well-formed file of the same body under application 11, so only the identity is
    // wrong.
    for (const Case& c : {Case{"one byte more", saved + "x"}, Case{"one byte less", saved.left(427)},
                          Case{"a stamp changed", stampChanged}, Case{"the curved module's", stampedFlat(saved.mid(20), 3, 11)}}) {
        write(c.file);
        windows.clear();
        EXPECT_FALSE(open(r)) << c.what;
        EXPECT_TRUE(windows.isEmpty()) << c.what;
        EXPECT_TRUE(harness.boxes().shown().empty()) << c.what;
    }
    const QString missing = kFlatFolder + QStringLiteral("\\none.t06");
    EXPECT_FALSE(open(r, missing));
    // Opening for reading must not leave an empty file behind at a mistyped path.
    EXPECT_FALSE(QFileInfo::exists(sys::hostPath(missing))) << "never created";

    // A map that refuses its data: the window goes again, False.
    write(saved);
    // The file is good again and the map now holds foreign data, so this failure comes after the
    // window was made, unlike the cases above.
    map.data = "something else";
    EXPECT_FALSE(open(r));
    window = dynamic_cast<FlatMethodWindow*>(ostrumModule().postProcessingWindow.get());
    // Either outcome will do: no window at all, or one that is no longer loaded.
    EXPECT_FALSE(window && window->isLoaded());

    // The curved module's Reader refuses this module's file.
    map.data.clear();
    vendal06::Vendal06Module curved(vendal06::vendalIdentity());
    auto theirs = com::make<vendal06::Reader>(curved);
    QString name = kFlatFile;
    EXPECT_FALSE(bool(theirs->LoadFromFile(name)));
}

TEST_F(FlatReader, OlderLayoutsTakeTheRecordsTheyLackAsBefore)
{
    com::Ref<Reader> r;
    write(older(1));
    ASSERT_TRUE(open(r)) << "layout 1";
    // Layout 1 has no record for this value, and the reader fills in 0.033; the method becomes 1
    // and the colour values take their defaults in the same way.
    EXPECT_FLOAT_EQ(r->AirBrnUS()->single(), 0.033f);
    EXPECT_EQ(r->InspMethod()->integer(), 1);
    EXPECT_EQ(r->ColorsNum()->integer(), 255);
    EXPECT_EQ(r->ColStart()->integer(), 1);
    EXPECT_EQ(r->ColInt()->integer(), 1);
    EXPECT_EQ(r->param(u"CSMode")->integer(), 0);
    r->CloseModule();

    // Values that differ from the defaults, so that a record which was read can be told from one
    // that was filled in: 0.05 must come back, the method 2 must not.
    inspector->InspMethod()->setValue(int16_t(2));
    inspector->AirBrnUS()->setValue(0.05f);
    saved = save();
    write(older(2));
    ASSERT_TRUE(open(r)) << "layout 2";
    EXPECT_FLOAT_EQ(r->AirBrnUS()->single(), 0.05f) << "read from layout 2 on";
    EXPECT_EQ(r->InspMethod()->integer(), 1) << "the method only from layout 3 on";
    EXPECT_EQ(windows.back(), QStringLiteral("window 1"));
    r->CloseModule();

    // "IN" is no inch file; "in" is.
    for (const auto& [unit, expected] : {std::pair{"IN", "mm"}, std::pair{"in", "in"}}) {
        QByteArray file = saved;
        // Two letters replace two letters, so the length and with it the stamps stay valid. The
        // comparison minds the case, and "IN" is taken as mm.
        file.replace(22, 2, unit);
        write(file);
        ASSERT_TRUE(open(r)) << unit;
        EXPECT_EQ(r->InchFactorString(), QString::fromLatin1(expected)) << unit;
        r->CloseModule();
    }
}

TEST_F(FlatReader, ThePulserReceiverModeAndTheStoredValuesByIndex)
{
    struct Case {
        float mode, points;
        int16_t expected;
    };
    // Mode 3 is answered as 1, and 2, 4 and 6 as themselves. With only 1 in slot 41 the answer is
    // 0, although slot 40 holds 4.
    for (const Case& c : {Case{4, 5, 4}, Case{3, 5, 1}, Case{6, 5, 6}, Case{2, 5, 2}, Case{4, 1, 0}}) {
        pr(40) = c.mode;
        pr(41) = c.points;
        save();
        com::Ref<Reader> r;
        ASSERT_TRUE(open(r));
        // Starts at -1, which is none of the expected answers, so a call that leaves its argument
        // untouched is noticed.
        std::vector<vb::Variant> mode{int16_t(-1)};
        com::invokeByRef(r.get(), u"GetPRMode", com::CallKind::Method, mode);
        EXPECT_EQ(vb::CInt(mode[0]), c.expected) << c.mode << " / " << c.points;
        float v = 0;
        r->GetPRParam(40, v);
        EXPECT_FLOAT_EQ(v, c.mode);
        // The first index on either side of 0 to 50. Error 9 is Basic's "subscript out of range".
        for (int16_t outside : {int16_t(-1), int16_t(51)}) {
            try {
                r->GetPRParam(outside, v);
                // Reached only when no error was raised; without it an index that was quietly
                // answered would pass.
                ADD_FAILURE() << outside << " answered";
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.number(), 9) << outside;
            }
        }
        r->CloseModule();
    }
}

// The text the sheet draws, operation by operation.
QStringList sheetText(tmpl::Korin34Setup& sheet, tmpl::Reader& reader, QString* dampingFont = nullptr,
                      const QString& damping = {})
{
    sheet.Load();
    forms::PictureBox& pic = *sheet.Picture1;
    gdi::Target* own = pic.canvas().target();
    gdi::Recorder recorder(own->size(), own->dpiX(), own);
    // Takes the size and resolution of the canvas's own target, so the sheet lays itself out as it
    // would on the screen.
    pic.canvas().setTarget(&recorder);
    sheet.AttachReader(reader);
    // The recorder is local, so the canvas gets its own target back before the function ends; the
    // sheet is unloaded only after that.
    pic.canvas().setTarget(own);
    QStringList text;
    for (const gdi::DrawOp& op : recorder.ops())
        if (op.kind == gdi::DrawOp::Kind::Text) {
            text << op.text;
            if (dampingFont && op.text == damping)
                *dampingFont = op.font.Name;
        }
    sheet.Unload();
    return text;
}

TEST_F(FlatReader, TheStoredSetUpSheetDecodesTheValuesAndPrintsTheDampingInTimesNewRoman)
{
    const auto text = [](int id) { return tmpl::LangString(ostrumModule().context(), id); };
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> values;
        QStringList shown, absent;
    };
    const QString pulse5 = QStringLiteral("575 nS"), spike = QStringLiteral("Spike (250 µJ)");
    // Slot 35 holds the firing in its tens: 11 is firing 1, 31 is firing 3, and 1 is none, shown
    // as BB. In slot 5, 5 reads as 575 nS and 108 as the spike. In display 3 the 40 of slot 9 is
    // not shown; a 0 is.
    for (const Case& c : {
             Case{"firing 1, gate A logic on", {{35, 11}, {5, 5}, {0, 20.5f}}, {text(154) + "1", pulse5}, {}},
             Case{"firing 3", {{35, 31}, {5, 108}}, {text(154) + "3", spike}, {}},
             Case{"no firing", {{35, 1}, {7, 0}}, {"BB"}, {text(154) + "0"}},
             Case{"display 3", {{8, 3}, {9, 40}, {42, 4}, {35, 10}}, {" 0 ", text(158)}, {" 40 "}},
         }) {
        SCOPED_TRACE(c.what);
        // Dimensioned anew, so a value set for one case does not carry over into the next.
        pr.redim(0, 50);
        for (const auto& [at, v] : c.values)
            pr(at) = v;
        save();
        com::Ref<Reader> r;
        ASSERT_TRUE(open(r));
        tmpl::Korin34Setup sheet(ostrumModule());
        QString font;
        // The damping in ohms, in its own face.
        const QStringList drawn = sheetText(sheet, *r, &font, QStringLiteral("1000 Ω"));
        for (const QString& s : c.shown)
            EXPECT_TRUE(drawn.contains(s)) << s.toStdString() << " in\n" << drawn.join(u'|').toStdString();
        for (const QString& s : c.absent)
            EXPECT_FALSE(drawn.contains(s)) << s.toStdString();
        // The name is filled in only when the damping's text was drawn, so an empty font here
        // means that the text itself is missing.
        EXPECT_EQ(font, QStringLiteral("Times New Roman")) << "the damping";
        // The case is recognised by its first value, so {35, 11} must stay at the front of its
        // list; the check for display 3 likewise needs {8, 3} in front.
        if (c.values.front().second == 11) {
            // Row D2: gate A's logic on; numbers as print items.
            const qsizetype alarm = drawn.indexOf(text(175));
            ASSERT_GE(alarm, 0);
            EXPECT_EQ(drawn.mid(alarm + 1, 2), (QStringList{text(166), text(126)}));
            const qsizetype gain = drawn.indexOf(text(139));
            ASSERT_GE(gain, 0);
            // A number is drawn as Basic prints it, with a blank on both sides, and the unit is a
            // text of its own after it.
            EXPECT_EQ(drawn.mid(gain, 3), (QStringList{text(139), " 20.5 ", " dB"}));
        }
        if (c.values.front().first == 8) {
            const qsizetype curve = drawn.indexOf(text(185));
            ASSERT_GE(curve, 0);
            EXPECT_EQ(drawn[curve + 1], text(126)) << "curve code 4 in display mode 3";
        }
        r->CloseModule();
    }
}

TEST_F(FlatReader, TheSetUpPageHasNoCurvatureAndThePagesShowTheFilesTexts)
{
    // Values with decimals, to show that millimetres are rounded to whole numbers on the page: 5.4
    // becomes 5 mm and 219.6 becomes 220 mm.
    inspector->ScanIndex()->setValue(5.4f);
    inspector->Base()->setValue(219.6f);
    inspector->RegionWidth()->setValue(100.f);
    inspector->RegionDepth()->setValue(20.f);
    inspector->RegionThick()->setValue(12.f);
    inspector->NoiseLevel()->setValue(int16_t(35));
    saved = save();
    // A job number in Cyrillic.
    QByteArray body = saved.mid(20);
    // 204 is the Russian character set. The bytes are stored together with it, and the page must
    // turn them back into the same letters.
    const QByteArray job = sys::toAnsi(QStringLiteral("Заказ 7"), 204);
    tmpl::test::Bytes record;
    record.text(job, 204);
    // The new record is longer than the four bytes it replaces, so the last word is set to its new
    // position and the head is stamped again; without either the file would not be consistent.
    body.replace(44 - 20, 4, record.b);
    body.replace(body.size() - 4, 4, Word32(20 + int32_t(body.size()) - 4));
    write(stampedFlat(body, 3));
    com::Ref<Reader> r;
    ASSERT_TRUE(open(r));
    auto* window = dynamic_cast<FlatMethodWindow*>(ostrumModule().postProcessingWindow.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(vendal06::vendalContext(ostrumModule()).ActivePPForm, window);

    window->ShowInfoPage(tmpl::PPPage::Setup);
    auto* setup = qobject_cast<ostrum06::PPSetup*>(window->page(tmpl::PPPage::Setup));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(tmpl::PPWindow::boxText(setup->EditBox1), QStringLiteral("5 mm"));
    EXPECT_EQ(tmpl::PPWindow::boxText(setup->EditBox3), QStringLiteral("220 mm"));
    EXPECT_EQ(tmpl::PPWindow::boxText(setup->EditBox6), QStringLiteral("35 %"));
    // The box is still on the page and merely hidden, so code that looks it up by name goes on
    // finding it.
    EXPECT_FALSE(setup->controlNamed(QStringLiteral("EditBox7"))->Visible()) << "no curvature box";
    // While a page is open the window behind it takes no input; closing by Escape or by
    // ClosePage() has to give it back.
    EXPECT_FALSE(window->Enabled());
    forms::test::pressKey(*setup, forms::vbKeyEscape);
    forms::DoEvents();
    EXPECT_FALSE(setup->isLoaded());
    EXPECT_TRUE(window->Enabled()) << "closing enables the window that opened it";

    window->ShowInfoPage(tmpl::PPPage::Object);
    auto* object = qobject_cast<tmpl::PPObjForm*>(window->page(tmpl::PPPage::Object));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<forms::TextBox*>(object->controlNamed(QStringLiteral("EditBox1")))->Text(),
              QStringLiteral("Заказ 7"));
    object->ClosePage();
    EXPECT_TRUE(window->Enabled());

    window->ShowInfoPage(tmpl::PPPage::Instrument);
    tmpl::PPInfoPage* sheet = window->page(tmpl::PPPage::Instrument);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->TopMost());
    sheet->ClosePage();
    EXPECT_TRUE(window->Enabled());
    r->CloseModule();

    // Inches: two decimals.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QStringLiteral("in"));
    // The unit is written to the settings first and the inspector made after it, so that it starts
    // in inches.
    inspector = com::make<Inspector>();
    inspector->Start();
    inspector->ScanIndex()->setValue(0.1f);
    save();
    ASSERT_TRUE(open(r));
    // The earlier window belongs to the file that was closed, so the pointer is fetched again.
    window = dynamic_cast<FlatMethodWindow*>(ostrumModule().postProcessingWindow.get());
    window->ShowInfoPage(tmpl::PPPage::Setup);
    setup = qobject_cast<ostrum06::PPSetup*>(window->page(tmpl::PPPage::Setup));
    ASSERT_NE(setup, nullptr);
    // With the whole-number rounding of millimetres 0.1 would become 0, so inches keep their
    // decimals.
    EXPECT_EQ(tmpl::PPWindow::boxText(setup->EditBox1), QStringLiteral("0.1 in"));
    setup->ClosePage();
    r->CloseModule();
}

TEST(FlatColouring, TheDialogOpensAtTheScreensBottomAndEscapePutsTheValuesBack)
{
    forms::test::Harness harness;
    auto scale = com::make<lornet::CLornetCtrl>();
    scale->setNumberOfColors(40);
    scale->setInterval(2);
    scale->setOriginLength(3);
    // The dialog works on whichever scale the module names as current, so this comes before it is
    // built. It is set back to null at the end, because the module outlives the scale.
    ostrumModule().vendal().CurrentColorScale = com::Ref<lornet::_DLornet>(scale.get());
    {
        ostrum06::frmColor dialog(ostrumModule());
        dialog.Show();
        forms::DoEvents();
        const double ty = forms::Screen.TwipsPerPixelY();
        // The top edge stands 150 pixels above the screen's lower edge, converted to twips;
        // sideways the dialog is centred, give or take three pixels.
        EXPECT_NEAR(dialog.Top(), forms::Screen.Height() - 150 * ty, 1);
        EXPECT_NEAR(dialog.Left() + dialog.Width() / 2, forms::Screen.Width() / 2, 3 * forms::Screen.TwipsPerPixelX());
        // Changed behind the open dialog, after it has shown. Escape must bring back the values
        // from the opening: 40 and 3, with the untouched interval still 2.
        scale->setNumberOfColors(20);
        scale->setOriginLength(1);
        forms::test::pressKey(dialog, forms::vbKeyEscape);
        forms::DoEvents();
        EXPECT_FALSE(dialog.isLoaded());
    }
    EXPECT_EQ(scale->NumberOfColors(), 40);
    EXPECT_EQ(scale->Interval(), 2);
    EXPECT_EQ(scale->OriginLength(), 3);
    vendal06::frmColor curved(ostrumModule());
    curved.Show();
    forms::DoEvents();
    // The family's dialog on the same module halves that distance, which puts it in the middle;
    // the low position belongs to the flat dialog alone.
    EXPECT_NEAR(curved.Top(), (forms::Screen.Height() - 150 * forms::Screen.TwipsPerPixelY()) / 2, 1)
        << "the family's dialog stays centred";
    curved.Unload();
    ostrumModule().vendal().CurrentColorScale = nullptr;
}

} // namespace
} // namespace ostrum06
