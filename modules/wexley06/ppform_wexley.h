#pragma once
// The corrosion module's post-processing window: a stored corrosion map shown
// by the map control Kilvane1, with the colour strip, the read-out panel
// Frame2, the status bar with the file name and the menus of the map's
// image processing (zoom, colouring, measurements, polygon, measuring points,
// region of interest, depth filter, profiling). The control does the imaging:
// the window passes the commands on and mirrors the control's states in its
// ticks and read-outs only through the control's events. The printers, the
// paper, the report composer and the information pages are the window base's.
#include <ppwindow.h>

#include <vb/array.h>

#include <array>

namespace forms {
class Frame;
class Label;
class Menu;
class PictureBox;
} // namespace forms

namespace wexley06 {

class PPForm : public tmpl::PPWindow {
    Q_OBJECT

public:
    explicit PPForm(tmpl::Module& module = tmpl::thisModule());
    ~PPForm() override;

    // Attaches the Reader and sets the window up for its file; stops after
    // the map when the control refuses its data (MapLoaded false).
    void InitReader(tmpl::Reader& TheReader) override;
    bool DataLoaded() const override { return m_mapLoaded; }

    // The Reader's palette to the strip and the map, and the tick on the
    // entry that names it.
    void ApplyColoring();

    // The map control (null before the window is loaded) and its members by name.
    QObject* map() const;
    vb::Variant mapCall(QStringView member, std::initializer_list<vb::Variant> args = {});
    vb::Variant mapGet(QStringView member);
    void mapLet(QStringView member, const vb::Variant& value);

    // The base arc of the file: D × atan((B / 2) / (D / 2 + 80 mm)), whole
    // millimetres or inches to 2 decimals.
    float RegionLength = 0;
    bool HasPrinters() const { return m_printersPresent; }
    const vb::Array<QString>& scaleLabels() const { return ScaleLabels; }

    // ---- controls
    com::Ref<com::IUnknown> Kilvane1;
    com::Ref<com::IUnknown> IColScale1;
    forms::Frame* Frame2 = nullptr;
    forms::Label* Label6 = nullptr; // depth-filter line
    forms::ControlArray<forms::Label>* Label2 = nullptr; // coordinate captions (0..2)
    forms::ControlArray<forms::Label>* Label3 = nullptr; // projection captions (0..2)
    std::array<com::Ref<com::IUnknown>, 3> Text1; // coordinate read-outs "Text1(i)"
    std::array<com::Ref<com::IUnknown>, 3> Text2; // projection read-outs "Text2(i)"
    forms::PictureBox* MyColorScalePicture = nullptr;
    forms::PictureBox* Picture1 = nullptr;
    forms::PictureBox* Picture6 = nullptr;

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
    forms::Menu* mnuShwRlShp = nullptr;
    forms::Menu* mnuZoom = nullptr;
    forms::Menu* mnuColoring = nullptr;
    forms::Menu* mnuColDefault = nullptr;
    forms::Menu* mnuColThermal = nullptr;
    forms::Menu* mnuColGray = nullptr;
    forms::Menu* mnuColCustom = nullptr;
    forms::ControlArray<forms::Menu>* mnuSubCustom = nullptr;
    forms::Menu* mnuMeasure = nullptr;
    forms::Menu* mnuMeasureLength = nullptr;
    forms::Menu* mnuMeasureWidth = nullptr;
    forms::Menu* mnuMeasureThick = nullptr;
    forms::Menu* mnuPolygon = nullptr;
    forms::Menu* mnuPoint = nullptr;
    forms::Menu* mnuPointAdd = nullptr;
    forms::Menu* mnuClearLast = nullptr;
    forms::Menu* mnuClearAll = nullptr;
    forms::Menu* mnuROI = nullptr;
    forms::Menu* mnuROIOn = nullptr;
    forms::Menu* mnuROIOff = nullptr;
    forms::Menu* mnuAF = nullptr;
    forms::Menu* mnuStartDF = nullptr;
    forms::Menu* mnuDFNo = nullptr;
    forms::Menu* mnuProfile = nullptr;
    forms::Menu* mnuProfilingon = nullptr;
    forms::Menu* mnuProfilingoff = nullptr;

public slots:
    // ---- menu commands
    virtual void mnuExit_Click();
    virtual void mnuObject_Click();
    virtual void mnuData_Click();
    virtual void mnuInstrument_Click();
    virtual void mnuProbe_Click();
    virtual void mnuSorvikData_Click();
    virtual void mnuIP_Click();
    virtual void mnuShwRlShp_Click();
    virtual void mnuZoom_Click();
    virtual void mnuColDefault_Click();
    virtual void mnuColThermal_Click();
    virtual void mnuColGray_Click();
    virtual void mnuSubCustom_Click(int Index);
    virtual void mnuMeasureLength_Click();
    virtual void mnuMeasureWidth_Click();
    virtual void mnuMeasureThick_Click();
    virtual void mnuPolygon_Click();
    virtual void mnuPointAdd_Click();
    virtual void mnuClearLast_Click();
    virtual void mnuClearAll_Click();
    virtual void mnuROIOn_Click();
    virtual void mnuROIOff_Click();
    virtual void mnuStartDF_Click();
    virtual void mnuDFNo_Click();
    virtual void mnuProfilingon_Click();
    virtual void mnuProfilingoff_Click();
    // ---- print commands (ppprint_wexley.cpp)
    virtual void mnuPrintWhole_Click();
    virtual void mnuPrintGraphics_Click();
    virtual void mnuPrintIP_Click();

    // ---- events of the map control
    void Kilvane1_PanelPlacement(int32_t& hWnd, int16_t& Left, int16_t& Top);
    void Kilvane1_PanelClosed();
    void Kilvane1_PointsChanged();
    void Kilvane1_MeasureReadout(int32_t Axis, bool Projection, float Value);
    void Kilvane1_DepthFilterChanged();
    void Kilvane1_PolygonNotice();
    void Kilvane1_RoiChanged();
    void Kilvane1_ProfilingChanged(bool Flag);
    // The pages the map control asks for (ppprint_wexley.cpp); nothing without a printer.
    void Kilvane1_PrintPointPage(int16_t Index);
    void Kilvane1_PrintZoomPage(bool ThinnestMarked);
    void Kilvane1_PrintMapPage();

public:
    // ---- reports (ppprint_wexley.cpp)
    void prr();
    void prrr();
    void PrintResults(bool PrintReportOption);

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void InitPrinters() override;
    void SetCaptions();
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override;

    QString unit() const;
    // Decimals of the map's lengths: 2 in millimetres, 3 in inches.
    int decimals() const;
    // A length rounded to decimals() in general format.
    QString number(double value) const;
    // The thirteen strip labels "<=" + (depth + thick × i / 12) + unit.
    void setScaleLabels(double depth, double thick);
    // The palette to the strip (with the labels) and, with toMap, to the map.
    void sendPalette(bool toMap);
    void colouring(forms::Menu* chosen, const QString& name);
    void clearReadout(size_t axis);
    void measure(int32_t axis);

    vb::Array<int32_t> ScaleColors{0, 12};
    vb::Array<QString> ScaleLabels{0, 12};
    bool m_mapLoaded = false;
};

// Makes the module open its stored maps in this window.
void UseCorrosionPostProcessing(tmpl::Module& module);

} // namespace wexley06
