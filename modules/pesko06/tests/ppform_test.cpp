// The TOFD post-processing window: the menus set from a loaded map's state,
// the printers and the paper, the read-outs, gain, settings and processing
// events, the snapshot menus and the printed point page, on a map whose
// state the test sets; and a scan recorded by the on-line map opened through
// the Reader in the window.
#include "pesko.h"
#include "ppform_pesko.h"

#include "modulefixture.h"
#include "ppfixture.h"

#include <module1.h>

#include <com/picture.h>
#include <forms/menu.h>
#include <forms/screen.h>
#include <forms/timer.h>
#include <vb/rounding.h>
#include <outside/gastrow/classes.h>
#include <outside/tofd/classes.h>
#include <outside/tofd/tests/scans.h>
#include <outside/tofd/tests/windows.h>
#include <print/printer.h>
#include <registry/key.h>

#include <QSet>
#include <testsupport/hostfiles.h>

namespace pesko06 {
namespace {

// The post-processing map as far as the window reads it: every value settable.
class MenuStateMap : public QObject {
    Q_OBJECT
    Q_PROPERTY(int16_t ZoomMaxIndex MEMBER zoomMax)
    Q_PROPERTY(int16_t ZoomIndex MEMBER zoomIndex)
    Q_PROPERTY(int16_t Palette MEMBER palette)
    Q_PROPERTY(bool Rectified MEMBER rectified)
    Q_PROPERTY(bool RecoverActive MEMBER recoverActive)
    Q_PROPERTY(int16_t MeasureCount MEMBER measures)
    Q_PROPERTY(bool LateralOn MEMBER lateral)
    Q_PROPERTY(bool StraighteningOn MEMBER straightening)
    Q_PROPERTY(bool Linearized MEMBER linearized)
    Q_PROPERTY(float CurrentGainChange MEMBER gain)
    Q_PROPERTY(int16_t SnapshotTotal MEMBER snapshots)
    Q_PROPERTY(int16_t Contrast MEMBER contrast)
    Q_PROPERTY(int16_t Logic MEMBER logic)
    Q_PROPERTY(int16_t ScanStep MEMBER scanStep)
    Q_PROPERTY(com::Ref<com::IPicture> ViewMapPicture READ ViewMapPicture)
    Q_PROPERTY(com::Ref<com::IPicture> AScanPicture READ AScanPicture)

public:
    Q_INVOKABLE int16_t ZoomPercent(int16_t Option) const { return int16_t(100 << Option); }
    Q_INVOKABLE void InitDisplay(int16_t) {}
    com::Ref<com::IPicture> ViewMapPicture() const { return com::makePicture(QImage(150, 100, QImage::Format_RGB32)); }
    com::Ref<com::IPicture> AScanPicture() const { return com::makePicture(QImage(100, 50, QImage::Format_RGB32)); }

    int16_t zoomMax = 2, zoomIndex = 0, palette = 0, measures = 0, snapshots = 0, contrast = 1, logic = 0,
            scanStep = 0;
    bool rectified = false, recoverActive = false, lateral = false, straightening = false, linearized = false;
    float gain = 0;
};

// The window with the stored scan's unit set by the test.
class UnitWindow : public PPForm {
public:
    QString unit = QStringLiteral("mm");

protected:
    QString fileUnit() const override { return unit; }
};

// The module started (its language library loaded), the window on its own map.
class TofdPPWindow : public tmpl::test::ModuleFixture<Inspector> {
protected:
    TofdPPWindow() : ModuleFixture(peskoModule())
    {
        tmpl::LoadLanguage(peskoModule());
        EXPECT_EQ(lang(694), QStringLiteral("|"));
        saved = tmpl::PPWindow::printerSource();
        tmpl::PPWindow::printerSource() = {[this] { return printers; }, [this] { return current; }};
    }
    ~TofdPPWindow() override
    {
        if (window.isLoaded())
            window.Unload();
        tmpl::PPWindow::printerSource() = saved;
        peskoModule().showGainDialog = nullptr;
        peskoModule().resetContext();
    }
    void open()
    {
        window.useMap(&map);
        window.Load();
    }
    forms::Menu* menu(const char* name) { return static_cast<forms::Menu*>(window.controlNamed(QString::fromLatin1(name))); }
    forms::ControlArray<forms::Menu>& array(const char* name)
    {
        const QString n = QString::fromLatin1(name);
        for (auto* a : {window.mnuZoomOption, window.mnuTOFDLogicSet, window.mnuTOFDRangeSet, window.mnuSnapRestore,
                        window.mnuSnapDelete, window.mnuPrinters})
            if (a->Name() == n)
                return *a;
        throw std::logic_error(name);
    }
    forms::Menu* item(const char* name, int i) { return array(name)(i); }
    int items(const char* name) { return array(name).Count(); }
    QString lang(int id) { return tmpl::LangString(peskoModule().context(), id); }
    QString caption(forms::Label* l) { return l->Caption(); }
    std::vector<QString> prompts()
    {
        std::vector<QString> out;
        for (const auto& b : harness.boxes().shown())
            out.push_back(b.prompt);
        return out;
    }

    forms::test::Harness harness;
    com::ClassRegistration tofdClass{tofd::kClasses[0]}, tofdppClass{tofd::kClasses[1]},
        gastrowClass{gastrow::kClasses[0]}, reportClass{tmpl::test::kFakeReportEntry};

    tmpl::PPWindow::PrinterSource saved;
    QList<print::PrinterInfo> printers{{QStringLiteral("Laser"), {}, {}}};
    QString current = QStringLiteral("Laser");
    MenuStateMap map;
    UnitWindow window;
};

// ---- menus after a load ---------------------------------------------------------------

TEST_F(TofdPPWindow, UpdateMenusZoomColoursAndMeasurements)
{
    open();
    struct {
        int16_t zoomMax;
        bool shown;
        int visibleOptions;
    } zooms[] = {{0, false, 0}, {1, true, 2}, {2, true, 3}, {5, true, 3}};
    for (const auto& z : zooms) {
        map.zoomMax = z.zoomMax;
        for (int i = 0; i < 3; ++i)
            item("mnuZoomOption", i)->setVisible(true);
        window.UpdateMenus();
        EXPECT_EQ(menu("mnuZoom")->Visible(), z.shown) << z.zoomMax;
        if (!z.shown)
            continue;
        int visible = 0;
        for (int i = 0; i < 3; ++i)
            visible += item("mnuZoomOption", i)->Visible();
        EXPECT_EQ(visible, z.visibleOptions) << z.zoomMax;
        EXPECT_TRUE(item("mnuZoomOption", 0)->Checked());
        EXPECT_FALSE(item("mnuZoomOption", 1)->Checked());
        EXPECT_EQ(item("mnuZoomOption", 1)->Caption(), QStringLiteral("200%"));
    }

    map.palette = 2;
    map.measures = 10;
    window.UpdateMenus();
    EXPECT_TRUE(menu("mnuThermal")->Checked());
    EXPECT_FALSE(menu("mnuGray")->Checked());
    EXPECT_FALSE(menu("mnuMeasAdd")->Enabled());
    EXPECT_TRUE(menu("mnuClearLast")->Enabled());
    map.measures = 0;
    window.UpdateMenus();
    EXPECT_TRUE(menu("mnuMeasAdd")->Enabled());
    EXPECT_FALSE(menu("mnuClearLast")->Enabled());
    EXPECT_FALSE(menu("mnuClearAll")->Enabled());
}

TEST_F(TofdPPWindow, UpdateMenusByLinearisationAndLoadResult)
{
    open();
    map.linearized = true;
    window.UpdateMenus();
    for (const char* m : {"mnuLat", "mnuStraight", "mnuRecover", "mnuGain"})
        EXPECT_FALSE(menu(m)->Enabled()) << m;
    EXPECT_TRUE(menu("mnuLinOn")->Checked());
    EXPECT_TRUE(menu("mnuMeas")->Enabled());
    EXPECT_TRUE(menu("mnuLin")->Enabled());
    EXPECT_TRUE(harness.boxes().shown().empty());

    peskoModule().pesko().TfdLoadResult = 3;
    for (int answer : {forms::vbNo, forms::vbYes}) {
        harness.boxes().answer(answer);
        const size_t before = harness.boxes().shown().size();
        window.UpdateMenus();
        ASSERT_EQ(harness.boxes().shown().size(), before + 1) << "asked once";
        const auto& box = harness.boxes().shown().back();
        EXPECT_EQ(box.prompt, lang(706));
        EXPECT_EQ(box.title, QStringLiteral("Sorvik 2005"));
        EXPECT_EQ(box.flags & 0xF0, forms::vbQuestion);
        EXPECT_FALSE(menu("mnuMeas")->Enabled());
        EXPECT_FALSE(menu("mnuLin")->Enabled());
        for (const char* m : {"mnuLat", "mnuStraight", "mnuRecover", "mnuGain", "mnuMark"})
            EXPECT_TRUE(menu(m)->Enabled()) << m;
        EXPECT_TRUE(menu("mnuLinOff")->Checked());
        EXPECT_FALSE(menu("mnuLinOn")->Checked());
        EXPECT_EQ(window.tmrSettings->Enabled(), answer == forms::vbYes);
    }
}

TEST_F(TofdPPWindow, LoadTicksContrastAndLogicAndSetsCaptions)
{
    map.contrast = 2;
    map.logic = 1;
    open();
    EXPECT_TRUE(item("mnuTOFDRangeSet", 2)->Checked());
    EXPECT_FALSE(item("mnuTOFDRangeSet", 1)->Checked());
    EXPECT_TRUE(item("mnuTOFDLogicSet", 1)->Checked());
    EXPECT_FALSE(item("mnuTOFDLogicSet", 0)->Checked());
    EXPECT_EQ(window.Width(), 640 * forms::Screen.TwipsPerPixelX());
    EXPECT_EQ(window.Height(), 480 * forms::Screen.TwipsPerPixelY());
    EXPECT_EQ(menu("mnuSnapAdd")->Caption(), lang(913));
    EXPECT_EQ(menu("mnuLatOn")->Caption(), lang(126));
    EXPECT_EQ(menu("mnuRecOff")->Caption(), lang(125));
    EXPECT_EQ(menu("mnuGray")->Caption(), QStringLiteral("Grayscale")) << "kept as designed";
    EXPECT_TRUE(window.m_report);
    window.Unload();
    EXPECT_FALSE(window.m_report);
}

// ---- printers and paper -------------------------------------------------------------

TEST_F(TofdPPWindow, PrintersAndThePaper)
{
    struct {
        std::optional<QString> stored;
        bool letter;
        QString after;
    } cases[] = {{QStringLiteral("2"), false, QStringLiteral("0")},
                 {std::nullopt, false, QStringLiteral("0")},
                 {QStringLiteral("1"), true, QStringLiteral("1")}};
    for (const auto& c : cases) {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        reg::Key key = reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        if (c.stored)
            key.writeString(u"PSize", *c.stored);
        open();
        EXPECT_EQ(menu("mnuLetter")->Checked(), c.letter);
        EXPECT_EQ(menu("mnuA4")->Checked(), !c.letter);
        EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).readString(u"PSize"), c.after);
        window.Unload();
    }

    printers = {{QStringLiteral("A"), {}, {}}, {QStringLiteral("B"), {}, {}}, {QStringLiteral("C"), {}, {}}};
    current = QStringLiteral("B");
    open();
    EXPECT_EQ(items("mnuPrinters"), 3);
    EXPECT_TRUE(item("mnuPrinters", 1)->Checked());
    EXPECT_FALSE(item("mnuPrinters", 0)->Checked());
    EXPECT_EQ(item("mnuPrinters", 2)->Caption(), QStringLiteral("C"));
    window.Unload();

    printers.clear();
    open();
    for (const char* m : {"mnuPrintTo", "mnuPrintGraphics", "mnuPrintAll"})
        EXPECT_FALSE(menu(m)->Enabled()) << m;
    EXPECT_FALSE(menu("mnuA4")->Checked());
    EXPECT_FALSE(menu("mnuLetter")->Checked());
}

// ---- read-outs -------------------------------------------------------------------------

TEST_F(TofdPPWindow, HeightAndLengthReadouts)
{
    open();
    const QString mu = QStringLiteral(" \u00b5s");
    struct Case {
        bool inches;
        bool linearized;
        float t1, d1, t2, d2;
        QString hT, h, dT, d;
    };
    const Case cases[] = {
        {false, false, -1, 3, -1, 5, "", "", "", ""},
        {false, false, 2, -1, 4.5f, 6, "t = 2.0" + mu, lang(730), lang(731) + "2.5" + mu, lang(732)},
        {false, false, 2, 3, 4, 5.25f, "t = 2.0" + mu, lang(523) + "3.0 mm", lang(731) + "2.0" + mu,
         lang(703) + "2.3 mm"},
        {true, false, 2, 0.5f, 4, 0.75f, "-", lang(523) + "0.5 in", "-", lang(703) + "0.25 in"},
        {false, true, 2, 3, 4, 5, "-", lang(523) + "3.0 mm", "-", lang(703) + "2.0 mm"},
    };
    for (const Case& c : cases) {
        window.unit = c.inches ? QStringLiteral("in") : QStringLiteral("mm");
        map.linearized = c.linearized;
        for (forms::Label* l : {window.lblHMeasT, window.lblHMeas, window.lblDHMeasT, window.lblDHMeas})
            l->setCaption(QStringLiteral("-"));
        window.ctrlTOFD_HeightReadout(12, c.t1, c.d1, c.t2, c.d2);
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.inches).arg(c.linearized).arg(c.t1).toStdString());
        EXPECT_EQ(caption(window.lblLength), lang(304) + (c.inches ? "12.0 in" : "12.0 mm"));
        EXPECT_EQ(caption(window.lblHMeasT), c.hT);
        EXPECT_EQ(caption(window.lblHMeas), c.h);
        EXPECT_EQ(caption(window.lblDHMeasT), c.dT);
        EXPECT_EQ(caption(window.lblDHMeas), c.d);
    }

    window.unit = QStringLiteral("mm");
    window.lblDLMeas->setCaption(QStringLiteral("-"));
    window.ctrlTOFD_LengthReadout(10, -1);
    EXPECT_EQ(caption(window.lblLMeas), lang(304) + "10.0 mm");
    EXPECT_EQ(caption(window.lblDLMeas), QStringLiteral("-"));
    window.ctrlTOFD_LengthReadout(10, 32.5f);
    EXPECT_EQ(caption(window.lblDLMeas), lang(704) + "22.5 mm");

    int32_t hWnd = 0;
    int16_t x = 0, y = 0;
    window.ctrlTOFD_RecoverWindowPlace(hWnd, x, y);
    EXPECT_EQ(hWnd, window.hWnd());
    EXPECT_EQ(x, int16_t(vb::Round((window.lblLength->Width() - 202) / 2 + window.lblLength->Left())));
    EXPECT_EQ(y, int16_t(window.lblLength->Top() + window.lblLength->Height()));
    EXPECT_TRUE(window.lblLength->Visible());
    EXPECT_TRUE(menu("mnuRecOn")->Checked());
    window.ctrlTOFD_ToolWindowPlace(hWnd, x, y);
    EXPECT_EQ(y, 1);
    window.ctrlTOFD_RecoverEnded();
    EXPECT_FALSE(window.lblLength->Visible());
    EXPECT_TRUE(menu("mnuRecOff")->Checked());
}

// ---- gain, settings, processing --------------------------------------------------------

TEST_F(TofdPPWindow, GainSettingsAndProcessing)
{
    open();
    map.gain = 0.04f;
    window.ctrlTOFD_GainChanged();
    EXPECT_TRUE(menu("mnuCGOff")->Checked());
    map.gain = 0.06f;
    window.ctrlTOFD_GainChanged();
    EXPECT_TRUE(menu("mnuCGOn")->Checked());

    float newGain = 0;
    window.ctrlTOFD_GainChangeRequest(newGain);
    EXPECT_EQ(newGain, tofd::kGainCancelled) << "no dialog: cancelled";
    QObject* target = nullptr;
    float start = 0;
    peskoModule().showGainDialog = [&](forms::Form&) {
        target = peskoModule().pesko().TfdGainTarget;
        start = peskoModule().pesko().TfdGainValue;
        peskoModule().pesko().TfdGainValue = -2.5f;
    };
    window.ctrlTOFD_GainChangeRequest(newGain);
    EXPECT_EQ(newGain, -2.5f);
    EXPECT_EQ(target, &map);
    EXPECT_FLOAT_EQ(start, 0.1f);
    EXPECT_EQ(peskoModule().pesko().TfdGainTarget, nullptr);

    harness.boxes().answer(forms::vbOK);
    menu("mnuMeas")->setEnabled(true);
    window.ctrlTOFD_SettingsChecked(2);
    EXPECT_EQ(prompts(), std::vector<QString>{lang(733)});
    EXPECT_TRUE(menu("mnuMeas")->Enabled());
    window.ctrlTOFD_SettingsChecked(0);
    EXPECT_TRUE(menu("mnuLin")->Enabled());
    harness.boxes().answer(forms::vbYes);
    window.ctrlTOFD_SettingsChecked(1);
    EXPECT_FALSE(menu("mnuLin")->Enabled());
    EXPECT_EQ(prompts().back(), lang(706));
    EXPECT_TRUE(window.tmrSettings->Enabled());

    const size_t asked = harness.boxes().shown().size();
    map.zoomIndex = 1;
    window.ctrlTOFD_ProcessingChanged(true, true, false, false);
    EXPECT_EQ(harness.boxes().shown().size(), asked) << "linearised: nothing asked";
    EXPECT_TRUE(menu("mnuLinOn")->Checked());
    EXPECT_TRUE(menu("mnuStraightOn")->Checked());
    EXPECT_TRUE(menu("mnuLatOff")->Checked());
    EXPECT_FALSE(menu("mnuGain")->Enabled());
    EXPECT_TRUE(item("mnuZoomOption", 1)->Checked());
    EXPECT_FALSE(item("mnuZoomOption", 0)->Checked());
    EXPECT_FALSE(menu("mnuZoom")->Enabled());
    window.ctrlTOFD_ProcessingChanged(false, false, false, true);
    EXPECT_TRUE(menu("mnuMeas")->Enabled());
    EXPECT_TRUE(menu("mnuZoom")->Enabled());
    EXPECT_EQ(harness.boxes().shown().size(), asked);

    harness.boxes().answer(forms::vbOK);
    window.ctrlTOFD_WarningRaised();
    EXPECT_EQ(prompts().back(), lang(727));
    EXPECT_EQ(harness.boxes().shown().back().title, QStringLiteral("Sorvik 2005"));
}

// ---- snapshots -------------------------------------------------------------------------

TEST_F(TofdPPWindow, SnapshotMenusFollowTheCount)
{
    open();
    auto changed = [&](int16_t n) {
        map.snapshots = n;
        window.ctrlTOFD_SnapshotsChanged();
    };
    for (int16_t n = 1; n <= 10; ++n) {
        changed(n);
        EXPECT_EQ(items("mnuSnapRestore"), n);
        EXPECT_EQ(items("mnuSnapDelete"), n);
        EXPECT_EQ(menu("mnuSnapAdd")->Enabled(), n < 10) << n;
    }
    EXPECT_EQ(item("mnuSnapRestore", 0)->Caption(), QStringLiteral("Snapshot 1"));
    EXPECT_EQ(item("mnuSnapDelete", 9)->Caption(), lang(696) + QStringLiteral("10"));
    EXPECT_TRUE(menu("mnuPrintAll")->Visible());
    changed(9);
    EXPECT_EQ(items("mnuSnapRestore"), 9);
    EXPECT_TRUE(menu("mnuSnapAdd")->Enabled());
    changed(0);
    EXPECT_FALSE(menu("mnuRestoreSnap")->Visible());
    EXPECT_FALSE(menu("mnuDelSnap")->Visible());
    EXPECT_FALSE(menu("mnuPrintAll")->Visible());
    EXPECT_TRUE(menu("mnuSnapAdd")->Enabled());
    changed(2); // two in one step
    EXPECT_EQ(items("mnuSnapRestore"), 2);
    EXPECT_TRUE(menu("mnuRestoreSnap")->Visible());
}

// ---- the printed point page --------------------------------------------------------------

TEST_F(TofdPPWindow, ThePointPage)
{
    open();
    const QString sep = lang(694);
    ASSERT_FALSE(sep.isEmpty());
    auto printed = [&](const QString& text, float position) {
        print::RecordingScope scope;
        window.ctrlTOFD_PrintPoint(2, text, position);
        return scope.lines();
    };
    auto count = [](const QStringList& lines, const QString& what) {
        int n = 0;
        for (const QString& l : lines)
            n += l.contains(what);
        return n;
    };
    QStringList lines = printed(QStringLiteral("a") + sep + QStringLiteral("b"), 12);
    EXPECT_EQ(count(lines, QStringLiteral("Point 3:")), 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(count(lines, QStringLiteral("\"") + lang(698) + QStringLiteral("\" Arial 20 bold")), 1);
    EXPECT_EQ(count(lines, QStringLiteral("\"a\"")), 1);
    EXPECT_EQ(count(lines, QStringLiteral("\"b\"")), 1);
    EXPECT_EQ(count(lines, lang(304) + QStringLiteral("12.0")), 1);
    EXPECT_GE(count(lines, QStringLiteral("Picture ")), 2) << lines.join(u'\n').toStdString();
    const int withPosition = count(lines, QStringLiteral("Picture "));

    lines = printed(QStringLiteral("one line"), -1);
    EXPECT_EQ(count(lines, QStringLiteral("one line")), 1);
    EXPECT_EQ(count(lines, lang(304)), 0);
    EXPECT_EQ(count(lines, QStringLiteral("Picture ")), withPosition - 1) << "no A-scan";

    printers.clear();
    EXPECT_TRUE(printed(QStringLiteral("x"), 1).isEmpty());
}

// ---- a recorded scan opened -------------------------------------------------------------

class TofdPPOpen : public tmpl::test::ModuleFixture<Inspector> {
protected:
    TofdPPOpen() : ModuleFixture(peskoModule())
    {
        wizard = std::exchange(peskoModule().showWizard, nullptr);
        saved = tmpl::PPWindow::printerSource();
        tmpl::PPWindow::printerSource() = {[] { return QList<print::PrinterInfo>{}; }, [] { return QString(); }};
    }
    ~TofdPPOpen() override
    {
        tmpl::PPWindow::printerSource() = saved;
        peskoModule().showWizard = wizard;
    }
    static PPForm* shownWindow()
    {
        for (forms::Form* f : forms::Forms())
            if (auto* w = qobject_cast<PPForm*>(f); w && w->isLoaded() && w->Visible())
                return w;
        return nullptr;
    }
    // A scan of the on-line map saved as a data file at name by an Inspector in that unit.
    void record(const QString& name, const char* unit)
    {
        setCommon(u"Metric", unit);
        auto inspector = started();
        tofd::testing::OnLineWindow online;
        online.Show();
        tofd::testing::record(*online.Tofd1, tofd::testing::sampleScan(40));
        QString file = name;
        ASSERT_TRUE(online.Tofd1->AppendDataToFile(file));
        vb::Array<float> pr(0, 50);
        inspector->SaveDataFile(name, {}, 0, {}, 0, pr);
        online.Unload();
    }

    forms::test::Harness harness;
    com::ClassRegistration tofdClass{tofd::kClasses[0]}, tofdppClass{tofd::kClasses[1]},
        gastrowClass{gastrow::kClasses[0]}, reportClass{tmpl::test::kFakeReportEntry};
    tmpl::PPWindow::PrinterSource saved;
    std::function<void(tmpl::Inspector&)> wizard;
};

TEST_F(TofdPPOpen, ARecordedScanOpensInTheWindowAndClosingReleasesIt)
{
    const QString folder = QStringLiteral("C:\\Sorvik 2006 Results\\Tofd\\");
    record(folder + QStringLiteral("INCH.t06"), "in");
    record(folder + QStringLiteral("MM.t06"), "mm");

    auto reader = com::make<Reader>();
    QString name = folder + QStringLiteral("INCH.t06");
    ASSERT_TRUE(bool(reader->LoadFromFile(name)));
    EXPECT_EQ(peskoModule().pesko().TfdInchUnits, -1);
    reader->CloseModule();

    reader = com::make<Reader>();
    name = folder + QStringLiteral("MM.t06");
    ASSERT_TRUE(bool(reader->LoadFromFile(name)));
    EXPECT_EQ(peskoModule().pesko().TfdInchUnits, 0) << "after an inch file";
    PPForm* window = shownWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Label1->Caption(), QStringLiteral("MM.t06"));
    EXPECT_EQ(tmpl::test::FakeReport::alive, 1);
    auto* map = qobject_cast<tofd::TofdPPCtrl*>(window->map());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->scan().traces.size(), 40u);
    const QImage grab = forms::test::grab(*map);
    EXPECT_FALSE(grab.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < grab.height(); y += 3)
        for (int x = 0; x < grab.width(); x += 3)
            colours.insert(grab.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the map is drawn";

    reader->CloseModule();
    EXPECT_EQ(shownWindow(), nullptr);
    EXPECT_EQ(tmpl::test::FakeReport::alive, 0) << "m_report released";
}

} // namespace
} // namespace pesko06

#include "ppform_test.moc"
