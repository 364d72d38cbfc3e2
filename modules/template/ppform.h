#pragma once
// The post-processing window: a stored inspection shown by the volume imaging
// control (Fenwright1, or the control a module names) in its post-processing
// mode, with the colour-scale strip, the read-out frame, the status bar with
// the file name and a menu bar painted by the menu painter. It takes everything from the Reader that opened
// it; its menu commands (ppcommands.cpp) drive the imaging control, its print
// commands (ppprint.cpp) compose reports on the report composer m_report.
//
// The outside controls are placed by ProgID and reached late-bound, by name:
// the imaging control, the widget library's colour strip and edit boxes, the
// menu painter; the report composer is made by ProgID ("ReportPrinter.Document")
// at load and released at unload.
#include "cssave.h"
#include "moduledecl.h"
#include "ppwindow.h"

#include <com/unknown.h>
#include <forms/form.h>
#include <vb/array.h>
#include <vb/bool.h>
#include <vb/variant.h>

#include <array>
#include <vector>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

namespace forms {
class Frame;
class Label;
class Menu;
} // namespace forms

namespace tmpl {

class Reader;
struct ViewPageStyle;
struct ViewSource;

// What the image commands call on the imaging control, by name, and the codes
// they pass (the volume imaging control's by default).
struct ImagingCodes {
    QString redraw = QStringLiteral("Redraw");
    QString profile = QStringLiteral("Profile");
    int32_t profileLX = 0, profileY = 1; // L,X- and Y-profiling
    QString profilingOff = QStringLiteral("ProfilingOff");
    QString measure = QStringLiteral("Measure");
    std::array<int32_t, 3> measureKinds{0, 1, 2}; // length, width, depth
    QString zoomView = QStringLiteral("ZoomView");
    std::array<int32_t, 4> zoomViews{0, 1, 2, 3}; // scanning pattern, top, side, end
};

class PPForm : public PPWindow, public ScaleSaveTarget {
    Q_OBJECT

public:
    explicit PPForm(Module& module = thisModule());
    ~PPForm() override;

    // Friend of the Reader, once after loading: the custom scale entries, the
    // DAC notice, the image blocks handed to the imaging control, the colouring.
    void InitReader(Reader& TheReader) override;
    // After CSSave stored the imported scale under NewScaleName: moves it
    // into the custom scale entries.
    void SaveImportedScale() override;
    void setWindowEnabled(bool enabled) override { setEnabled(enabled); }
    void RefreshMenuBar() override { PPWindow::RefreshMenuBar(); }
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

    // ---- controls
    com::Ref<com::IUnknown> Fenwright1; // the imaging control, placed as imagingName()
    com::Ref<com::IUnknown> IColScale1; // colour-scale strip
    forms::Frame* Frame2 = nullptr;
    forms::Label* Label6 = nullptr; // filtration level
    forms::Label* Label1 = nullptr; // profiling state
    forms::Label* Label5 = nullptr; // profile position
    forms::ControlArray<forms::Label>* Label2 = nullptr; // coordinate captions (0..2)
    forms::ControlArray<forms::Label>* Label3 = nullptr; // projection captions (0..2)
    std::array<com::Ref<com::IUnknown>, 3> Text1;       // coordinate read-outs, edit boxes "Text1(i)"
    std::array<com::Ref<com::IUnknown>, 3> Text2;       // projection read-outs, "Text2(i)"

    // ---- menus (Print To and its entries: PPWindow)
    forms::Menu* mnuFile = nullptr;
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
    vb::Array<int32_t> m_colors{0, 12};
    vb::Array<QString> m_scaleLabels{0, 12};

public slots:
    // ---- menu commands (ppcommands.cpp)
    virtual void mnuIP_Click();
    virtual void mnuAF1_Click();
    virtual void mnuAF2_Click();
    virtual void mnuAF3_Click();
    virtual void mnuAF4_Click();
    virtual void mnuAF5_Click();
    virtual void mnuAF6_Click();
    virtual void mnuAF7_Click();
    virtual void mnuAF8_Click();
    virtual void mnuAF9_Click();
    virtual void mnuAF10_Click();
    virtual void mnuAF11_Click();
    virtual void mnuAF12_Click();
    virtual void mnuAFNo_Click();
    virtual void mnuLW_Click();
    virtual void mnuY_Click();
    virtual void mnuProfOff_Click();
    virtual void mnuMeasureLength_Click();
    virtual void mnuMeasureWidth_Click();
    virtual void mnuMeasureThick_Click();
    virtual void mnuZoomTrajectory_Click();
    virtual void mnuZoomTop_Click();
    virtual void mnuZoomSide_Click();
    virtual void mnuZoomEnd_Click();
    virtual void mnuRealShape_Click();
    virtual void mnuColDefault_Click();
    virtual void mnuColThermal_Click();
    virtual void mnuColGray_Click();
    virtual void mnuFileDefined_Click();
    virtual void mnuSubCustom_Click(int Index);
    virtual void mnuBlack_Click();
    virtual void mnuGray_Click();
    // The Add Point item: the template's opens its submenu of the two areas.
    virtual void mnuAddPoint_Click() {}
    virtual void mnuAddPointBottom_Click();
    virtual void mnuAddPointTop_Click();
    virtual void mnuClearLast_Click();
    virtual void mnuClearAll_Click();
    virtual void mnuObject_Click();
    virtual void mnuData_Click();
    virtual void mnuInstrument_Click();
    virtual void mnuProbe_Click();
    virtual void mnuSorvikData_Click();
    virtual void mnuFDSave_Click();
    virtual void mnuExit_Click();

    // ---- print commands (ppprint.cpp)
    virtual void mnuPrintWhole_Click();
    virtual void mnuPrintGraphics_Click();
    virtual void mnuPrintIP_Click();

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
    // The imaging control: placed by this ProgID under this name, its events
    // reaching the window's slots <name>_<event> (the volume imaging control,
    // Fenwright1).
    virtual QString imagingProgId() const;
    virtual QString imagingName() const { return QStringLiteral("Fenwright1"); }
    // What the image commands call on it, and with which codes.
    virtual ImagingCodes imagingCodes() const { return {}; }
    // Menus of a module's own: print items after Graphics Only, and menus of
    // the bar before Recover A-Scan (the template has none).
    virtual void designPrintItems() {}
    virtual void designModuleMenus() {}
    // Whether the lower-cased Coloring names a built-in scale's text (the
    // template's: the text as the library spells it).
    virtual bool coloringIs(const QString& coloring, const QString& text) const { return coloring == text; }
    // InitReader shows the DAC notice for images normalised to the DAC.
    virtual bool ShowsDacNotice() const { return true; }
    // Whether the window has the real-shape side view item, and Add Point a
    // submenu of the two scanning areas (else it is one plain item; both
    // pointers stay null).
    virtual bool offersRealShape() const { return true; }
    virtual bool pointAreas() const { return true; }
    // The Add Point items there are.
    std::vector<forms::Menu*> addPointItems() const;
    // The custom scale entries of InitReader, from the Reader's scales and
    // whether its palette was imported.
    void InitCustomScaleMenus();
    // The notice itself (the template's fixed English box by default).
    virtual void DacNotice();
    // SaveImportedScale repaints the menu bar at its end.
    virtual bool RefreshesAfterScaleSave() const { return true; }
    // How Fenwright1_PrintPage sizes the view and ends (ppprint.cpp; the
    // template's: sizes cut down to whole millimetres, the menu bar repainted).
    virtual ViewPageStyle viewPageStyle() const;
    // The view page of a view (0 pattern … 3 end) that the control handed
    // with its print event.
    void PrintViewPageFrom(int32_t View, bool Flag, const ViewSource& source);
    // Runs work on the window's report pages (newReportPages); nothing without a composer or a file.
    void withReportPages(const std::function<void(ReportPages&)>& work);

    // The print items shown for the normal mode, then the printers and paper.
    void InitPrinters() override;
    // The menus' and the frame's captions from the language library.
    virtual void SetCaptions();
    // Fixed captions of a module whose library has other texts there: Sorvik
    // Image Processing, Coloring and the twelve levels "> 12 dB" … "> -10 dB".
    void SetFixedImagingCaptions();
    // The six read-outs: text 291 directly followed by the file's unit.
    void ClearReadouts();
    // One row of them: the coordinate (Text1) and the projection (Text2).
    void ClearReadout(size_t row);
    CSSave& csSave();

    void Filtration(int level);
    // Measurement kind and zoomed view by index (0 length … 2 depth; 0 pattern … 3 end), as imagingCodes codes them.
    void Measure(int kind);
    void ZoomTo(int view);
    void Colouring(forms::Menu* chosen, const QString& name);
    // The Reader's palette to the strip (with the scale labels) and the imaging control.
    void SendPalette();
    void AddPointTo(bool area2);
    QString unit() const;
    QString readout(double value) const;

private:
    std::unique_ptr<CSSave> m_csSave;
};

// Makes the module open its stored inspections in the window that make
// gives (the template's by default): Reader.LoadFromFile loads it, attaches
// the Reader, shows the file name in the status bar and shows it (unloads it
// again when the data did not reach it); Reader.CloseModule unloads it.
// The window stays with the module (Module::postProcessingWindow) until the
// next file opens in a new one.
void UsePostProcessingWindow(Module& module, std::function<std::unique_ptr<PPWindow>(Module&)> make = {});
// The module's window (loaded or not), or null before the first file opened
// (or when it is no PPForm).
PPForm* PostProcessingWindow(Module& module);

} // namespace tmpl
