#pragma once
// The pulse-echo post-processing window: a stored scan shown by the
// multi-view map control Ostrum1, the colour-scale bar with its depth and dB
// rows on MyColorScalePicture, the colour-scale control Lornet1 holding the
// scale's colours, the read-out panel Frame2 and the menus of the map's image
// processing. The control does the imaging; the window passes the commands on
// and turns the control's events into read-outs, captions and ticks. The
// printers, the paper, the report composer, the menu painter and the
// stored-data views are the window base's.
#include "postwindow_vendal.h"

#include <controls/input/lornet/interface/lornet.h>
#include <vb/array.h>

#include <array>
#include <functional>

namespace forms {
class Frame;
class Label;
class Menu;
class PictureBox;
} // namespace forms

namespace vendal06 {

class ReportPages;
class Vendal06Module;

class PPForm : public PostWindow {
    Q_OBJECT

public:
    explicit PPForm(tmpl::Module& module = tmpl::thisModule());
    ~PPForm() override;

    // Attaches the Reader: the arc of the base, the scan into the map (a
    // refusal ends here), the labelled bar, the rulers and the colouring tick,
    // then the pulser-receiver notice.
    void InitReader(tmpl::Reader& TheReader) override;
    // ---- the report pages (reportpages_vendal.h)
    void prr();
    void prrr();
    void PrintResults(bool PrintReportOption);
    // The colour scale printed into the report's open drawing area (mm).
    virtual void PrintColorScale(float X, float Y, float ScaleWidth, float ScaleHeight);

    // The texts of the bar's label rows as last printed (depth, then level, for each row).
    const QStringList& labelRows() const { return m_labelRows; }

    // The last profile position the control reported, -1 for none.
    float ProfileL = -1, ProfileX = -1, ProfileY = -1;
    // The arc of the object's surface under the microphone base, in the file's unit.
    float BaseArcLength = 0;

    // ---- controls
    com::Ref<com::IUnknown> Ostrum1;
    forms::Frame* Frame2 = nullptr;
    forms::Label* Label1 = nullptr; // distance filtration
    forms::Label* Label6 = nullptr; // amplitude filtration
    forms::ControlArray<forms::Label>* Label2 = nullptr; // coordinate captions (0..2), profiling (3)
    forms::ControlArray<forms::Label>* Label3 = nullptr; // projection captions (0..2)
    std::array<com::Ref<com::IUnknown>, 4> Text1; // coordinates "Text1(i)", the profile position (3)
    std::array<com::Ref<com::IUnknown>, 3> Text2; // projections "Text2(i)"

    // ---- menus (Print To and its entries: PPWindow)
    forms::Menu *mnuFile = nullptr, *mnuPrintNormal = nullptr, *mnuPrintWhole = nullptr,
                *mnuPrintGraphics = nullptr, *mnuPrintIP = nullptr, *mnuSep = nullptr, *mnuExit = nullptr;
    forms::Menu *mnuView = nullptr, *mnuPrimary = nullptr, *mnuObject = nullptr, *mnuData = nullptr,
                *mnuInstrument = nullptr, *mnuProbe = nullptr, *mnuSorvikData = nullptr, *mnuIP = nullptr,
                *mnuShwRlShp = nullptr;
    forms::Menu *mnuTopViewMode = nullptr, *mnuATopView = nullptr, *mnuDTopView = nullptr;
    forms::Menu *mnuZoom = nullptr, *mnuZoomTop = nullptr, *mnuZoomSide = nullptr, *mnuZoomEnd = nullptr;
    forms::Menu *mnuColoring = nullptr, *mnuColDefault = nullptr, *mnuColDefault2 = nullptr,
                *mnuColThermal = nullptr, *mnuColGray = nullptr, *mnuColCustom = nullptr;
    forms::Menu *mnuMeasure = nullptr, *mnuMeasureLength = nullptr, *mnuMeasureWidth = nullptr,
                *mnuMeasureThick = nullptr, *mnuPolygon = nullptr, *mnuPTOF = nullptr, *mnuPTOFSet = nullptr,
                *mnuPTOFClearLast = nullptr, *mnuPTOFClearAll = nullptr;
    forms::Menu *mnuROI = nullptr, *mnuROIOn = nullptr, *mnuROIOff = nullptr;
    forms::Menu *mnuAF = nullptr, *mnuAmplFilter = nullptr, *mnuAFOn = nullptr, *mnuAFOff = nullptr,
                *mnuDistFilter = nullptr, *mnuDFOn = nullptr, *mnuDFNo = nullptr;
    forms::Menu *mnuProfile = nullptr, *mnuAProf = nullptr, *mnuDProf = nullptr, *mnuDProfOff = nullptr;

    // One row of the menu tree: the item, its design caption, its parent,
    // the language text SetCaptions puts on it (0: the design caption
    // stays), whether it is shown and enabled at design.
    using MenuRow = MenuRowOf<PPForm>;
    static std::span<const MenuRow> menuTree();
    // Whether the View menu offers the real-shape view (mnuShwRlShp; null without it).
    virtual bool offersRealShape() const { return true; }

public slots:
    virtual void mnuIP_Click();
    virtual void mnuShwRlShp_Click();
    virtual void mnuATopView_Click();
    virtual void mnuDTopView_Click();
    virtual void mnuZoomTop_Click();
    virtual void mnuZoomSide_Click();
    virtual void mnuZoomEnd_Click();
    virtual void mnuColDefault_Click();
    virtual void mnuColDefault2_Click();
    virtual void mnuColThermal_Click();
    virtual void mnuColGray_Click();
    virtual void mnuColCustom_Click();
    virtual void mnuMeasureLength_Click();
    virtual void mnuMeasureWidth_Click();
    virtual void mnuMeasureThick_Click();
    virtual void mnuPolygon_Click();
    virtual void mnuPTOFSet_Click();
    virtual void mnuPTOFClearLast_Click();
    virtual void mnuPTOFClearAll_Click();
    virtual void mnuROIOn_Click();
    virtual void mnuROIOff_Click();
    virtual void mnuAFOn_Click();
    virtual void mnuAFOff_Click();
    virtual void mnuDFOn_Click();
    virtual void mnuDFNo_Click();
    virtual void mnuAProf_Click();
    virtual void mnuDProf_Click();
    virtual void mnuDProfOff_Click();
    // ---- print commands (ppprint_vendal.cpp)
    virtual void mnuPrintWhole_Click();
    virtual void mnuPrintGraphics_Click();
    virtual void mnuPrintIP_Click();

    // ---- the colour-scale control: the map recoloured by the scale's mode
    virtual void Lornet1_ColorsChanged();

    // ---- events of the map control
    void Ostrum1_ViewResized(int32_t& ParentWindow, int32_t& X, int32_t& Y);
    void Ostrum1_ViewChanged();
    void Ostrum1_MeasureReadout(int32_t Kind, int32_t IsSecond, float Value);
    void Ostrum1_CursorReadout(int32_t Kind, float X, float Y);
    void Ostrum1_DepthFilterChanged(float Level);
    void Ostrum1_AmplitudeFilterChanged(int16_t Level);
    void Ostrum1_RoiChanged();
    void Ostrum1_PointsChanged();
    void Ostrum1_PolygonWarning();
    // The pages the map control asks for; without a printer the operator is told.
    void Ostrum1_PrintPage();
    void Ostrum1_PrintPointPage(int16_t& Index);
    void Ostrum1_PrintZoomPage(int32_t ViewKind);

protected:
    const com::Ref<com::IUnknown>& mapControl() const override { return Ostrum1; }
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void SetCaptions();
    // The rulers of Lornet1 and the tick of the file's colouring.
    void ApplyColoring();
    // A scan the map took: the labelled bar, the colouring, then the pulser-receiver notice.
    void ShowScan();
    void takeScanColouring(tmpl::Reader& r);

    // The module's report pages (the flat sibling gives its own).
    std::unique_ptr<tmpl::ReportPages> newReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                                      tmpl::ReportWindow& window) override;
    void withPages(const std::function<void(ReportPages&)>& work);

    // ---- override points for the flat sibling (this module's behaviour by default)
    // The length the region lines print: the arc under the base.
    virtual float regionLength() const { return BaseArcLength; }

    // The 13 rows beside the bar: a depth (text 438) and a level (text 439)
    // each, then the bar itself; row 0's level stands below the height of
    // "0" and the unit, the others' below that of text 447.
    void DrawLabelRows(const QStringList& depths);
    void DrawBar();
    // The colouring method of a scale mode (0 to 3) with Lornet1's three counts.
    void colourMap(int32_t mode);
    void colouring(int32_t mode, forms::Menu* ticked, std::initializer_list<forms::Menu*> unticked);
    void clearReadout(size_t k);
    void measure(int32_t kind);

    vb::Array<int32_t> ScaleColors{0, 255};
    std::array<double, 3> m_firstPoint{}; // the first point of each kind, as shown
    QStringList m_labelRows;
};

// Makes the module open its pulse-echo files in this window.
std::unique_ptr<tmpl::PPWindow> MakePulseEchoWindow(tmpl::Module& module);

} // namespace vendal06
