#pragma once
// The post-processing window: a stored inspection shown by the volume imaging
// control (Fenwright1) in its post-processing mode, with the colour-scale
// strip, the read-out frame, the status bar with the file name and a menu bar
// painted by the menu painter. It takes everything from the Reader that opened
// it; its menu commands (ppcommands.cpp) drive the imaging control, its print
// commands (ppprint.cpp) compose reports on the report composer m_report.
//
// The outside controls are placed by ProgID and reached late-bound, by name:
// the imaging control, the widget library's colour strip and edit boxes, the
// menu painter; the report composer is made by ProgID ("ReportPrinter.Document")
// at load and released at unload.
#include "cssave.h"
#include "module.h"

#include <com/unknown.h>
#include <forms/form.h>
#include <print/printers.h>
#include <vb/array.h>
#include <vb/bool.h>
#include <vb/variant.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <span>

namespace forms {
class CommandButton;
class Frame;
class Label;
class Menu;
class StatusBar;
} // namespace forms

namespace tmpl {

class Reader;
class PPForm;
struct ViewPageStyle;

inline constexpr auto kReportPrinterProgId = u"ReportPrinter.Document";

// A page that the View menu opens over the window: loaded, attached to the
// Reader and shown modeless while the window is disabled. Its close enables
// the window again and unloads the page. It keeps no reference to the Reader.
class PPInfoPage : public forms::Form {
    Q_OBJECT

public:
    virtual void AttachReader(Reader& TheReader) = 0;
    void AttachWindow(PPForm& window) { m_window = &window; }

public slots:
    // The close button: the window enabled again, then the page unloaded.
    void ClosePage();

protected:
    explicit PPInfoPage(Module& module) : m_module(module) {}

    // What every page shares: light-blue, a fixed border without control
    // box, not movable, not in the task bar, the caption kept as designed.
    void designPage(const QString& caption, double width, double height);
    // A control of the widget library placed by ProgID (brantle06.h).
    com::Ref<com::IUnknown> placeWidget(const char* progId, const QString& name, double left, double top,
                                        double width, double height, forms::Control* container = nullptr);
    // A navy caption, bold 8.25-point, on the page's background.
    forms::Label* addLabel(const QString& name, const QString& caption, double left, double top,
                           double width = std::numeric_limits<double>::quiet_NaN(),
                           double height = std::numeric_limits<double>::quiet_NaN(), bool centred = false);
    // CmdButton1, the close button (1860 x 525, text 101 at load).
    com::Ref<com::IUnknown> addCloseButton(double left, double top);
    // A standard button with the Cancel role that closes the page (Escape).
    forms::CommandButton* addEscapeButton(const QString& name, const QString& caption, double left, double top,
                                          double width, double height);
    // Centred on the screen.
    void centrePage();
    // Topmost once shown.
    void Form_Resize() override;
    QString langText(int id) const;
    // The caption of the page's label of that name: language text id.
    void setLabelCaption(const QString& name, int id);
    static void setWidgetCaption(const com::Ref<com::IUnknown>& control, const QString& caption);

    Module& m_module;
    PPForm* m_window = nullptr;
    com::Ref<com::IUnknown> CmdButton1;
};

// The pages of the View menu.
enum class PPPage { Object, InspData, Instrument, Probe, Setup };

class PPForm : public forms::Form, public ScaleSaveTarget {
    Q_OBJECT

public:
    explicit PPForm(Module& module = thisModule());
    ~PPForm() override;

    Module& module() const { return m_module; }
    Reader* reader() const { return m_reader; }

    // Friend of the Reader, once after loading: the custom scale entries, the
    // DAC notice, the image blocks handed to the imaging control, the colouring.
    virtual void InitReader(Reader& TheReader);
    // After CSSave stored the imported scale under NewScaleName: moves it
    // into the custom scale entries.
    void SaveImportedScale() override;
    void setWindowEnabled(bool enabled) override { setEnabled(enabled); }
    void RefreshMenuBar() override;
    // The palette of the Reader to the strip and the imaging control, and the
    // tick on the entry that names it.
    void ApplyColoring();

    // The imaging control: its object (null before the window is loaded) and
    // late-bound members by name. Call passes the arguments by reference and
    // hands back what the control leaves in them.
    QObject* imaging() const;
    vb::Variant imagingCall(QStringView member, std::initializer_list<vb::Variant> args = {});
    vb::Variant imagingCallByRef(QStringView member, std::span<vb::Variant> args);
    vb::Variant imagingGet(QStringView member);
    void imagingLet(QStringView member, const vb::Variant& value);
    // The report composer's object (null when it could not be made).
    QObject* report() const;
    // An edit box's Text.
    static QString boxText(const com::Ref<com::IUnknown>& box);
    static void setBoxText(const com::Ref<com::IUnknown>& box, const QString& text);

    // Where the window finds the installed printers and the current one (the
    // platform's; tests give their own).
    struct PrinterSource {
        std::function<QList<print::PrinterInfo>()> list;
        std::function<QString()> current;
        // Makes that printer the current one (unset: the platform's printer).
        std::function<void(const QString&)> select = nullptr;
    };
    static PrinterSource& printerSource();

    // ---- controls
    com::Ref<com::IUnknown> Fenwright1; // volume imaging control
    com::Ref<com::IUnknown> IColScale1; // colour-scale strip
    com::Ref<com::IUnknown> Gastrow1;   // menu painter
    forms::Frame* Frame2 = nullptr;
    forms::Label* Label6 = nullptr; // filtration level
    forms::Label* Label1 = nullptr; // profiling state
    forms::Label* Label5 = nullptr; // profile position
    forms::ControlArray<forms::Label>* Label2 = nullptr; // coordinate captions (0..2)
    forms::ControlArray<forms::Label>* Label3 = nullptr; // projection captions (0..2)
    std::array<com::Ref<com::IUnknown>, 3> Text1;       // coordinate read-outs, edit boxes "Text1(i)"
    std::array<com::Ref<com::IUnknown>, 3> Text2;       // projection read-outs, "Text2(i)"
    forms::StatusBar* StatusBar1 = nullptr;

    // ---- menus
    forms::Menu* mnuFile = nullptr;
    forms::Menu* mnuPrintTo = nullptr;
    forms::ControlArray<forms::Menu>* mnuPrinters = nullptr;
    forms::Menu* mnuSep1 = nullptr;
    forms::Menu* mnuA4 = nullptr;
    forms::Menu* mnuLetter = nullptr;
    forms::Menu* mnuPrintNormal = nullptr;
    forms::Menu* mnuPrintWhole = nullptr;
    forms::Menu* mnuPrintGraphics = nullptr;
    forms::Menu* mnuPrintIP = nullptr;
    forms::Menu* mnuSep = nullptr;
    forms::Menu* mnuExit = nullptr;
    forms::Menu* mnuView = nullptr;
    forms::Menu* mnuPrimary = nullptr;
    forms::Menu* mnuObject = nullptr;
    forms::Menu* mnuData = nullptr;
    forms::Menu* mnuInstrument = nullptr;
    forms::Menu* mnuProbe = nullptr;
    forms::Menu* mnuSorvikData = nullptr;
    forms::Menu* mnuIP = nullptr;
    forms::Menu* mnuRealShape = nullptr;
    forms::Menu* mnuZoom = nullptr;
    forms::Menu* mnuZoomTrajectory = nullptr;
    forms::Menu* mnuZoomTop = nullptr;
    forms::Menu* mnuZoomSide = nullptr;
    forms::Menu* mnuZoomEnd = nullptr;
    forms::Menu* mnuColoring = nullptr;
    forms::Menu* mnuColDefault = nullptr;
    forms::Menu* mnuColThermal = nullptr;
    forms::Menu* mnuColGray = nullptr;
    forms::Menu* mnuColCustom = nullptr;
    forms::ControlArray<forms::Menu>* mnuSubCustom = nullptr;
    forms::Menu* mnuCustomSep = nullptr;
    forms::Menu* mnuFileDefined = nullptr;
    forms::Menu* mnuFDSave = nullptr;
    forms::Menu* mnuSepCol = nullptr;
    forms::Menu* mnuAScanPattern = nullptr;
    forms::Menu* mnuBlack = nullptr;
    forms::Menu* mnuGray = nullptr;
    forms::Menu* mnuMeasure = nullptr;
    forms::Menu* mnuMeasureLength = nullptr;
    forms::Menu* mnuMeasureWidth = nullptr;
    forms::Menu* mnuMeasureThick = nullptr;
    forms::Menu* mnuAF = nullptr;
    std::array<forms::Menu*, 12> mnuAFLevel{}; // mnuAF1 … mnuAF12 ("> 12 dB" … "> -10 dB")
    forms::Menu* mnuAFNo = nullptr;
    forms::Menu* mnuProfile = nullptr;
    forms::Menu* mnuLW = nullptr;
    forms::Menu* mnuY = nullptr;
    forms::Menu* mnuProfOff = nullptr;
    forms::Menu* mnuRecoverAScan = nullptr;
    forms::Menu* mnuAddPoint = nullptr;
    forms::Menu* mnuAddPointBottom = nullptr;
    forms::Menu* mnuAddPointTop = nullptr;
    forms::Menu* mnuClearLast = nullptr;
    forms::Menu* mnuClearAll = nullptr;

    // ---- window variables
    com::Ref<com::IUnknown> m_report; // ReportPrinter, late-bound
    bool m_printersPresent = false;
    int16_t m_paperSize = 0; // 0 A4, 1 Letter
    vb::Array<int32_t> m_colors{0, 12};
    vb::Array<QString> m_scaleLabels{0, 12};

public slots:
    // ---- menu commands (ppcommands.cpp)
    void mnuIP_Click();
    void mnuAF1_Click();
    void mnuAF2_Click();
    void mnuAF3_Click();
    void mnuAF4_Click();
    void mnuAF5_Click();
    void mnuAF6_Click();
    void mnuAF7_Click();
    void mnuAF8_Click();
    void mnuAF9_Click();
    void mnuAF10_Click();
    void mnuAF11_Click();
    void mnuAF12_Click();
    void mnuAFNo_Click();
    void mnuLW_Click();
    void mnuY_Click();
    void mnuProfOff_Click();
    void mnuMeasureLength_Click();
    void mnuMeasureWidth_Click();
    void mnuMeasureThick_Click();
    void mnuZoomTrajectory_Click();
    void mnuZoomTop_Click();
    void mnuZoomSide_Click();
    void mnuZoomEnd_Click();
    void mnuRealShape_Click();
    void mnuColDefault_Click();
    void mnuColThermal_Click();
    void mnuColGray_Click();
    void mnuFileDefined_Click();
    void mnuSubCustom_Click(int Index);
    void mnuBlack_Click();
    void mnuGray_Click();
    void mnuAddPointBottom_Click();
    void mnuAddPointTop_Click();
    void mnuClearLast_Click();
    void mnuClearAll_Click();
    void mnuObject_Click();
    void mnuData_Click();
    void mnuInstrument_Click();
    void mnuProbe_Click();
    void mnuSorvikData_Click();
    void mnuFDSave_Click();
    void mnuExit_Click();

    // ---- print commands (ppprint.cpp)
    void mnuPrinters_Click(int Index);
    void mnuA4_Click();
    void mnuLetter_Click();
    void mnuPrintWhole_Click();
    void mnuPrintGraphics_Click();
    void mnuPrintIP_Click();

    // ---- events of the imaging control
    void Fenwright1_CursorReadout(int32_t Mode, float A, float B);
    void Fenwright1_MeasureReadout(int32_t Kind, int32_t Second, float Value);
    void Fenwright1_ViewResized(int32_t& Wnd, int16_t& X, int16_t& Y);
    void Fenwright1_ViewChanged(int32_t Unused);
    void Fenwright1_PointsChanged(int32_t Unused);
    void Fenwright1_ProcessingDone(int32_t Unused);
    // One view printed on a page of its own (ppprint.cpp).
    virtual void Fenwright1_PrintPage(int32_t View, int32_t Flag);

public:
    // ---- reports (ppprint.cpp)
    void prr();
    void prrr();
    void PrintResults(bool WholeReport);

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    // ---- override points (the template's behaviour by default)
    // The status bar's control name: the module identity's.
    virtual QString StatusBarName() const;
    // InitReader shows the DAC notice for images normalised to the DAC.
    virtual bool ShowsDacNotice() const { return true; }
    // SaveImportedScale repaints the menu bar at its end.
    virtual bool RefreshesAfterScaleSave() const { return true; }
    // The page the View menu opens (made once, kept by the window); null
    // when the module offers none.
    virtual std::unique_ptr<PPInfoPage> newPage(PPPage page);
    // The instrument settings sheet (ppprint.cpp).
    virtual std::unique_ptr<PPInfoPage> newInstrumentSheet();
    // How Fenwright1_PrintPage sizes the view and ends (ppprint.cpp; the
    // template's: sizes cut down to whole millimetres, the menu bar repainted).
    virtual ViewPageStyle viewPageStyle() const;

    void InitPrinters();
    void SetCaptions();
    // The six read-outs: text 291 directly followed by the file's unit.
    void ClearReadouts();
    // One row of them: the coordinate (Text1) and the projection (Text2).
    void ClearReadout(size_t row);
    // Opens a page of the View menu over the disabled window.
    void ShowInfoPage(PPPage page);
    PPInfoPage* page(PPPage page);
    CSSave& csSave();

    Module& m_module;
    Reader* m_reader = nullptr;

private:
    void Filtration(int level);
    void ZoomTo(int view);
    void Colouring(forms::Menu* chosen, const QString& name);
    // The Reader's palette to the strip (with the scale labels) and the imaging control.
    void SendPalette();
    void AddPointTo(bool area2);
    QString unit() const;
    QString readout(double value) const;

    std::map<PPPage, std::unique_ptr<PPInfoPage>> m_pages;
    std::unique_ptr<CSSave> m_csSave;
};

// Makes the module open its stored inspections in the window that make
// gives (the template's by default): Reader.LoadFromFile loads it, attaches
// the Reader, shows the file name in the status bar and shows it;
// Reader.CloseModule unloads it.
// The window stays with the module (Module::postProcessingWindow) until the
// next file opens in a new one.
void UsePostProcessingWindow(Module& module, std::function<std::unique_ptr<PPForm>(Module&)> make = {});
// The module's window (loaded or not), or null before the first file opened.
PPForm* PostProcessingWindow(Module& module);

} // namespace tmpl
