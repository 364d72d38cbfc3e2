// The post-processing window opened to a module: an imaging control of its
// own by ProgID and instance name, its events reaching the module's handlers
// and the image commands calling the members it names; every menu command a
// slot the module may replace; and a window of another kind on the window
// base, with printers, paper, a composer and the information pages; the
// report pages the window makes.
#include "korin34setup.h"
#include "moduleclass.h"
#include "ppfixture.h"
#include "prsettings.h"
#include "reportpages.h"

#include <forms/activex.h>
#include <forms/commoncontrols.h>
#include <forms/controlbase.h>
#include <outside/reportprinter/classes.h>
#include <outside/reportprinter/interface/reportprinter.h>

#include <QCoreApplication>
#include <QMetaMethod>
#include <QRegularExpression>

namespace tmpl::test {
namespace {

// The control's own interface, needed only for its identity. The protected destructor stops anyone
// from deleting an object through a pointer to it.
class _TestImaging : public com::IUnknown {
public:
    static constexpr com::Guid iid = "c0d6a4e2-5b71-4f38-9e2a-7d41b8c3f596"_guid;

protected:
    ~_TestImaging() = default;
};

// The control and its COM object name each other as template arguments, so one of them has to be
// declared first.
class TestImaging;
class CTestImaging : public forms::ControlObject<TestImaging, _TestImaging> {};

// An imaging control of another maker: what the window asks of every imaging
// control, and image members of other names; each call logged.
class TestImaging : public forms::ControlBase, public forms::ControlWithObject<CTestImaging> {
    Q_OBJECT
    Q_PROPERTY(int32_t WorkMode READ WorkMode WRITE setWorkMode)
    Q_PROPERTY(int16_t FiltrationLevel READ FiltrationLevel WRITE setFiltrationLevel)
    Q_PROPERTY(int16_t PointCount READ PointCount)
    Q_PROPERTY(bool ProcessingOn READ ProcessingOn)
    Q_CLASSINFO("dispid:LoadImageData", "25")
    Q_CLASSINFO("dispid:LoadDefectData", "37")

public:
    // The base takes the form, the instance name and the container; the name given here is the one
    // controlNamed finds and the one the window's event slots start with.
    TestImaging(forms::Form& form, const QString& name, forms::Control* container)
        : ControlBase(form, name, container), ControlWithObject(*this)
    {
    }
    // The getters return fixed values and log nothing, so a read by the window cannot upset the
    // exact call lists the tests compare.
    int32_t WorkMode() const { return 0; }
    void setWorkMode(int32_t m) { log << QStringLiteral("WorkMode=%1").arg(m); }
    int16_t FiltrationLevel() const { return 0; }
    void setFiltrationLevel(int16_t l) { log << QStringLiteral("FiltrationLevel=%1").arg(l); }
    int16_t PointCount() const { return 0; }
    bool ProcessingOn() const { return false; }
    // Only the size is logged, not the bytes. The two load members take size and array in opposite
    // order, so the window must pass them as each member declares them.
    Q_INVOKABLE void LoadImageData(int32_t& Size, vb::Array<uint8_t>&) { log << QStringLiteral("LoadImageData(%1)").arg(Size); }
    Q_INVOKABLE void LoadDefectData(vb::Array<uint8_t>&, int32_t& Size) { log << QStringLiteral("LoadDefectData(%1)").arg(Size); }
    Q_INVOKABLE void SetColors(int16_t Count, vb::Array<int32_t>&) { log << QStringLiteral("SetColors(%1)").arg(Count); }
    Q_INVOKABLE void Refresh() { log << QStringLiteral("Refresh"); }
    Q_INVOKABLE void ProfileView(int32_t Mode) { log << QStringLiteral("ProfileView(%1)").arg(Mode); }
    Q_INVOKABLE void EndProfile() { log << QStringLiteral("EndProfile"); }
    Q_INVOKABLE void Gauge(int32_t Kind) { log << QStringLiteral("Gauge(%1)").arg(Kind); }
    Q_INVOKABLE void Enlarge(int32_t View) { log << QStringLiteral("Enlarge(%1)").arg(View); }

    // The calls in order of arrival, each as text with its arguments; tests clear it before the
    // command they look at.
    QStringList log;

signals:
    // The signals are reached by name: a window slot called by the instance name, an underscore
    // and the signal name receives them, as Ommel1_CursorReadout does.
    void CursorReadout(int32_t Mode, float A, float B);
    void PointsChanged(int32_t Unused);
};

constexpr auto kTestImagingProgId = "SORVIKTEST.Imaging.1";
// The entry lets the window create the control from its ProgID alone; it takes effect through the
// registrations of the fixture below.
const com::ClassEntry kTestImagingEntry{"8e3b5c71-2d94-4a06-b1f8-63c0e9a7d245"_guid, kTestImagingProgId, "",
                                        com::Threading::Apartment, "imaging stand-in", com::creator<CTestImaging>,
                                        {true, 0, 1}};

// A module's window around that control, placed as Ommel1.
class OmmelWindow : public PPForm {
    Q_OBJECT

public:
    using PPForm::PPForm;
    // The cast is unchecked and holds only because imagingProgId names the test control.
    TestImaging& control() { return *static_cast<TestImaging*>(imaging()); }
    // The names of the module's handlers in the order they ran, which shows that the events came
    // here first.
    QStringList handled;

public slots:
    void Ommel1_CursorReadout(int32_t Mode, float A, float B)
    {
        handled << QStringLiteral("CursorReadout");
        // The event is passed on to the inherited handler under its stock name, so the base still
        // writes the readout into the status label. A module that leaves this out replaces that
        // behaviour.
        Fenwright1_CursorReadout(Mode, A, B);
    }
    void Ommel1_PointsChanged(int32_t Unused)
    {
        handled << QStringLiteral("PointsChanged");
        Fenwright1_PointsChanged(Unused);
    }

protected:
    QString imagingProgId() const override { return QString::fromLatin1(kTestImagingProgId); }
    QString imagingName() const override { return QStringLiteral("Ommel1"); }
    // Tells the base which members of this control to call and with which codes. The numbers
    // within each group differ, so a command that picks the wrong entry shows up in the log.
    ImagingCodes imagingCodes() const override
    {
        ImagingCodes c;
        c.redraw = QStringLiteral("Refresh");
        c.profile = QStringLiteral("ProfileView");
        c.profileLX = 4;
        c.profileY = 7;
        c.profilingOff = QStringLiteral("EndProfile");
        c.measure = QStringLiteral("Gauge");
        // In the order length, width, thickness: the width command sends Gauge(12).
        c.measureKinds = {11, 12, 13};
        c.zoomView = QStringLiteral("Enlarge");
        // In the order trajectory, top, side, end. The codes run backwards, so a window that sent
        // the position instead of the code would be caught.
        c.zoomViews = {3, 2, 1, 0};
        return c;
    }
};

class ModuleWindowTest : public PPFixture {
protected:
    // The control's class has to be registered before a test opens a file, since the window
    // creates it then.
    ModuleWindowTest() { registrations.emplace_back(kTestImagingEntry); }
    // Valid only after a file has been opened with OmmelWindow as the module's window; with
    // another kind the cast gives null and the reference must not be used.
    OmmelWindow& ommel() { return *qobject_cast<OmmelWindow*>(&w()); }
};

TEST_F(ModuleWindowTest, TheModulesControlIsPlacedByItsNameAndDrivenThroughItsMembers)
{
    UsePostProcessingWindow(thisModule(), [](Module& m) { return std::make_unique<OmmelWindow>(m); });
    ASSERT_TRUE(open(spec()));
    OmmelWindow& win = ommel();
    ASSERT_NE(win.controlNamed(QStringLiteral("Ommel1")), nullptr);
    // The module's name replaces the stock one, so no control may be left under the old name.
    EXPECT_EQ(win.controlNamed(QStringLiteral("Fenwright1")), nullptr);
    TestImaging& c = win.control();
    // The Reader's blocks and the palette reached the module's control.
    EXPECT_EQ(c.log.filter(QRegularExpression("^(WorkMode|LoadImageData|LoadDefectData|SetColors)")).size(), 4);
    // The mode has to be set before any data or colours are handed over, so it must be the very
    // first call.
    EXPECT_EQ(c.log.first(), QStringLiteral("WorkMode=1"));

    // The signals are emitted directly, as the control would do under the mouse. Mode 0 with 12.5
    // and 3 must end up as the label text checked below, which proves the way through both
    // handlers.
    emit c.CursorReadout(0, 12.5f, 3.0f);
    emit c.PointsChanged(0);
    EXPECT_EQ(win.handled, QStringList({"CursorReadout", "PointsChanged"}));
    EXPECT_EQ(win.Label5->Caption(), QStringLiteral("L=12.5mm, X=3mm"));

    // The full call list for each command, where order counts: profile and filter commands redraw
    // afterwards, zoom commands redraw before enlarging, and measuring does not redraw.
    const struct {
        forms::Menu* item;
        QStringList calls;
    } commands[] = {
        {win.mnuLW, {"ProfileView(4)", "Refresh"}},
        {win.mnuY, {"ProfileView(7)", "Refresh"}},
        {win.mnuProfOff, {"EndProfile", "Refresh"}},
        {win.mnuMeasureLength, {"Gauge(11)"}},
        {win.mnuMeasureWidth, {"Gauge(12)"}},
        {win.mnuMeasureThick, {"Gauge(13)"}},
        {win.mnuZoomTrajectory, {"Refresh", "Enlarge(3)"}},
        {win.mnuZoomTop, {"Refresh", "Enlarge(2)"}},
        {win.mnuZoomSide, {"Refresh", "Enlarge(1)"}},
        {win.mnuZoomEnd, {"Refresh", "Enlarge(0)"}},
        {win.mnuAFNo, {"FiltrationLevel=12", "Refresh"}},
    };
    for (const auto& command : commands) {
        // Removes the calls made by opening the file and by the command before.
        c.log.clear();
        command.item->click();
        EXPECT_EQ(c.log, command.calls) << command.item->Name().toStdString();
    }
}

// Every menu command replaced by the module: the menu reaches its slot.
#define REPLACED(slot)                                                                                              \
    void slot() override { reached << QStringLiteral(#slot); }

// Each override only notes its own name and does not call the base. The override keyword makes the
// build fail if a slot is renamed or stops being virtual in the base.
class ReplacingWindow : public PPForm {
    Q_OBJECT

public:
    using PPForm::PPForm;
    QStringList reached;

public slots:
    // The macro serves slots without arguments; the two for menu arrays take an index and are
    // written out by hand.
    REPLACED(mnuIP_Click)
    REPLACED(mnuAF1_Click)
    REPLACED(mnuAF2_Click)
    REPLACED(mnuAF3_Click)
    REPLACED(mnuAF4_Click)
    REPLACED(mnuAF5_Click)
    REPLACED(mnuAF6_Click)
    REPLACED(mnuAF7_Click)
    REPLACED(mnuAF8_Click)
    REPLACED(mnuAF9_Click)
    REPLACED(mnuAF10_Click)
    REPLACED(mnuAF11_Click)
    REPLACED(mnuAF12_Click)
    REPLACED(mnuAFNo_Click)
    REPLACED(mnuLW_Click)
    REPLACED(mnuY_Click)
    REPLACED(mnuProfOff_Click)
    REPLACED(mnuMeasureLength_Click)
    REPLACED(mnuMeasureWidth_Click)
    REPLACED(mnuMeasureThick_Click)
    REPLACED(mnuZoomTrajectory_Click)
    REPLACED(mnuZoomTop_Click)
    REPLACED(mnuZoomSide_Click)
    REPLACED(mnuZoomEnd_Click)
    REPLACED(mnuRealShape_Click)
    REPLACED(mnuColDefault_Click)
    REPLACED(mnuColThermal_Click)
    REPLACED(mnuColGray_Click)
    REPLACED(mnuFileDefined_Click)
    void mnuSubCustom_Click(int) override { reached << QStringLiteral("mnuSubCustom_Click"); }
    REPLACED(mnuBlack_Click)
    REPLACED(mnuGray_Click)
    REPLACED(mnuAddPoint_Click)
    REPLACED(mnuAddPointBottom_Click)
    REPLACED(mnuAddPointTop_Click)
    REPLACED(mnuClearLast_Click)
    REPLACED(mnuClearAll_Click)
    REPLACED(mnuObject_Click)
    REPLACED(mnuData_Click)
    REPLACED(mnuInstrument_Click)
    REPLACED(mnuProbe_Click)
    REPLACED(mnuSorvikData_Click)
    REPLACED(mnuFDSave_Click)
    REPLACED(mnuExit_Click)
    void mnuPrinters_Click(int) override { reached << QStringLiteral("mnuPrinters_Click"); }
    REPLACED(mnuA4_Click)
    REPLACED(mnuLetter_Click)
    REPLACED(mnuPrintWhole_Click)
    REPLACED(mnuPrintGraphics_Click)
    REPLACED(mnuPrintIP_Click)
};

TEST_F(ModuleWindowTest, EveryMenuCommandReachesTheModulesSlot)
{
    UsePostProcessingWindow(thisModule(), [](Module& m) { return std::make_unique<ReplacingWindow>(m); });
    ASSERT_TRUE(open(spec()));
    auto& win = static_cast<ReplacingWindow&>(w());
    // The list is taken from PPForm and not from the replacing class, so a command added to the
    // window but not replaced above fails this test with an empty list.
    const QMetaObject& meta = PPForm::staticMetaObject;
    int commands = 0;
    for (int i = 0; i < meta.methodCount(); ++i) {
        // The name comes without its parameters, so the indexed slots match the same pattern.
        const QString slot = QString::fromLatin1(meta.method(i).name());
        if (!slot.startsWith(u"mnu") || !slot.endsWith(u"_Click"))
            continue;
        ++commands;
        // Cuts the six characters of "_Click": mnuExit_Click gives the menu item mnuExit.
        const QString item = slot.chopped(6);
        // The printers and the custom palettes are menu arrays, so their first element stands for
        // the whole array; other items are found by name.
        forms::Menu* menu = item == u"mnuPrinters"    ? (*win.mnuPrinters)(0)
                            : item == u"mnuSubCustom" ? (*win.mnuSubCustom)(0)
                                                      : static_cast<forms::Menu*>(win.controlNamed(item));
        ASSERT_NE(menu, nullptr) << item.toStdString();
        win.reached.clear();
        menu->click();
        // Exactly one entry is expected, so a slot connected twice fails too. As mnuExit is
        // replaced as well, its click leaves the window open for the rest of the loop.
        EXPECT_EQ(win.reached, QStringList{slot});
    }
    // Keeps the test from passing with nothing checked if the slots were named differently.
    EXPECT_GT(commands, 40);
}

// ---- a window of another kind on the window base

class MapWindow : public PPWindow {
    Q_OBJECT

public:
    using PPWindow::PPWindow;
    // Both items are null until design has run.
    forms::Menu* mnuPrintMap = nullptr;
    forms::Menu* mnuInstrument = nullptr;

public slots:
    void mnuPrintMap_Click()
    {
        // Without a composer or a loaded file there is nothing to print, and the command ends
        // silently.
        const auto r = composer();
        if (!r || !m_reader)
            return;
        // The order is fixed: a new document first, then the page written into it, then the output
        // to the printer chosen in the menu.
        r->NewDocument();
        PrintInstrumentPage(*r, *m_reader, m_module);
        vb::Bool ok = vb::False;
        r->PrintOut(printerSource().current(), ok);
    }
    void mnuInstrument_Click() { ShowInfoPage(PPPage::Instrument); }

protected:
    // Builds the window in place of PPForm's layout. A menu must exist before items are added
    // under it, so File and View are made ahead of their entries.
    void design() override
    {
        forms::Menu* file = addMenu(QStringLiteral("mnuFile"), QStringLiteral("File"));
        designPrintTo(file);
        mnuPrintMap = addMenu(QStringLiteral("mnuPrintMap"), QStringLiteral("Print Map"), file);
        connect(mnuPrintMap, &forms::Control::Click, this, &MapWindow::mnuPrintMap_Click);
        forms::Menu* view = addMenu(QStringLiteral("mnuView"), QStringLiteral("View"));
        mnuInstrument = addMenu(QStringLiteral("mnuInstrument"), QStringLiteral("Flaw Detector"), view);
        connect(mnuInstrument, &forms::Control::Click, this, &MapWindow::mnuInstrument_Click);
        // Any registered control can be placed by its ProgID; the test control is used again
        // because its class is already registered.
        placeControlAt(*this, QString::fromLatin1(kTestImagingProgId), QStringLiteral("Map1"), 0, 0, 3000, 3000);
        designStatusBar();
        placeMenuPainter();
    }
    // The base disables the items named here when there is no printer, so the name must be the one
    // given to addMenu.
    QStringList printMenuItems() const override { return {QStringLiteral("mnuPrintMap")}; }
};

// Derives from ModuleWindowTest for its registration of the test control, which MapWindow places
// on itself.
class WindowBaseTest : public ModuleWindowTest {
protected:
    WindowBaseTest()
    {
        registrations.emplace_back(reportprinter::kClasses[0]);
        // Set in the constructor for every test of this fixture; a test that wants another window
        // sets its own before opening.
        UsePostProcessingWindow(thisModule(), [](Module& m) { return std::make_unique<MapWindow>(m); });
    }
    // Goes through the module's window pointer, because a MapWindow is no PPForm and
    // PostProcessingWindow returns null for it.
    MapWindow& map() { return *qobject_cast<MapWindow*>(thisModule().postProcessingWindow.get()); }
    // The composer keeps its calls as one text with a line for each, which is split here. The
    // window must still have its composer.
    QStringList log() { return map().composer()->OperationLog().split(u'\n'); }
};

TEST_F(WindowBaseTest, PrintsThroughItsComposerAndKeepsItsPaper)
{
    ASSERT_TRUE(open(spec()));
    MapWindow& win = map();
    EXPECT_EQ(PostProcessingWindow(thisModule()), nullptr); // no PPForm
    EXPECT_EQ(win.StatusBar1->SimpleText(), QStringLiteral("PP000001.t06"));
    EXPECT_TRUE(win.mnuPrintTo->Enabled());
    EXPECT_TRUE(win.mnuPrintMap->Enabled());
    EXPECT_EQ((*win.mnuPrinters)(1)->Caption(), QStringLiteral("PDF"));
    EXPECT_TRUE((*win.mnuPrinters)(1)->Checked());

    win.mnuPrintMap->click();
    // Taken before the window is unloaded, as unloading releases the composer that holds the log.
    const QStringList l = log();
    EXPECT_EQ(l.front(), "NewDocument");
    EXPECT_TRUE(l.contains("PrintText(\"Korin3-5: Setup Data\")"));
    EXPECT_EQ(l.back(), "PrintOut(\"PDF\") = True");

    // The two paper sizes exclude each other, so choosing one must clear the other's tick.
    win.mnuLetter->click();
    EXPECT_TRUE(win.mnuLetter->Checked());
    EXPECT_FALSE(win.mnuA4->Checked());
    win.Unload();
    // Unloading writes the paper choice to the registry, with 1 for Letter. A missing value reads
    // as an empty string and fails the comparison.
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, kSettingsRoot).readString(u"PSize").value_or(QString()), QStringLiteral("1"));
    // The window object itself outlives its unloading and can still be read here.
    EXPECT_FALSE(win.m_report);
}

TEST_F(WindowBaseTest, WithoutPrintersItsOwnPrintItemsAreDisabled)
{
    // The list is emptied before the file is opened, so the window finds no printer when it is
    // made.
    printers.clear();
    ASSERT_TRUE(open(spec()));
    EXPECT_FALSE(map().mnuPrintTo->Enabled());
    EXPECT_FALSE(map().mnuPrintMap->Enabled());
    EXPECT_FALSE(map().m_printersPresent);
}

TEST_F(WindowBaseTest, TheInformationPagesEnableItOnClose)
{
    ASSERT_TRUE(open(spec()));
    // Its button, Escape and the window manager's close alike.
    const std::pair<const char*, std::function<void(Korin34Setup&)>> closers[] = {
        {"button", [](Korin34Setup& sheet) { sheet.Command1_Click(); }},
        {"Escape", [](Korin34Setup& sheet) { forms::test::pressKey(sheet, forms::vbKeyEscape); }},
        {"window manager",
         [](Korin34Setup& sheet) {
             // Closing the native window goes round the form's own button and key handling. The
             // events are processed so that the close has taken full effect before the checks.
             sheet.window()->close();
             QCoreApplication::processEvents();
         }},
    };
    for (const auto& [how, close] : closers) {
        // Adds the way of closing to any failure message, as all three share the same checks.
        SCOPED_TRACE(how);
        // Each round opens the page afresh, which also shows that the window was left usable by
        // the round before.
        map().mnuInstrument->click();
        EXPECT_FALSE(map().Enabled());
        Korin34Setup* sheet = loadedForm<Korin34Setup>();
        ASSERT_NE(sheet, nullptr);
        close(*sheet);
        EXPECT_TRUE(map().Enabled());
        EXPECT_FALSE(sheet->isLoaded());
    }
}

// A module's report class and style, made by the window for its print commands.
class StampedReport : public ReportPages {
public:
    using ReportPages::ReportPages;
    // Replaces the first page only. The closing NewPage leaves an empty page for the base's next
    // one; without it both would be printed on the same sheet.
    void prr() override
    {
        m_report.NewDocument();
        m_report.PrintText(QStringLiteral("module's first page"));
        m_report.NewPage();
    }
};

class StampedWindow : public PPForm {
    Q_OBJECT

public:
    using PPForm::PPForm;
    // The window's print commands get their report from here. The style has to be handed on
    // explicitly, or the overridden reportStyle below would have no effect on this report.
    std::unique_ptr<ReportPages> newReportPages(reportprinter::_ReportPrinter& report, Reader& reader,
                                                ReportWindow& window) override
    {
        return std::make_unique<StampedReport>(report, reader, window, m_module, reportStyle());
    }

protected:
    ReportStyle reportStyle() const override
    {
        ReportStyle s;
        // Only the title size is changed and the other settings keep their defaults; the value can
        // be found in the log as "Font.Size = 20".
        s.reportTitleSize = 20;
        return s;
    }
};

TEST_F(WindowBaseTest, ThePrintCommandsUseTheReportPagesTheWindowMakes)
{
    // Takes the place of the MapWindow factory from the constructor, and being a PPForm again this
    // window can be reached through w().
    UsePostProcessingWindow(thisModule(), [](Module& m) { return std::make_unique<StampedWindow>(m); });
    ASSERT_TRUE(open(spec()));
    w().mnuPrintWhole->click();
    const QStringList l = w().composer()->OperationLog().split(u'\n');
    // The first two log lines must be the module's own, so nothing may be written ahead of its
    // page.
    EXPECT_EQ(l.mid(0, 2), QStringList({"NewDocument", "PrintText(\"module's first page\")"}));
    EXPECT_TRUE(l.contains("Font.Size = 20")) << "the second page in the module's style";
    EXPECT_EQ(l.back(), "PrintOut(\"PDF\") = True");
}

} // namespace
} // namespace tmpl::test

#include "ppmodulewindow_test.moc"
