#pragma once
// The attenuation post-processing window: a stored shadow scan shown by the
// attenuation map control Selvane1, the colour-scale bar with its dB legend
// on MyColorScalePicture, the colour-scale control Lornet1 whose mode follows
// the map's colouring both ways, the read-outs Frame1 (amplitude, filtration)
// and the coordinate and projection boxes under the map.
#include "postwindow_vendal.h"

#include <array>

namespace forms {
class Frame;
class Label;
class Menu;
class PictureBox;
} // namespace forms

namespace vendal06 {

class ShaReportPages;

class ShaPPForm : public PostWindow {
    Q_OBJECT

public:
    explicit ShaPPForm(tmpl::Module& module = tmpl::thisModule());
    ~ShaPPForm() override;

    // Attaches the Reader: the surface base, the scan into the map (a refusal
    // ends there), the rulers, the dB legend and the bar, the colouring tick.
    void InitReader(tmpl::Reader& TheReader) override;

    // The legend's rows as last printed: the text and its y.
    const std::vector<std::pair<QString, double>>& legendRows() const { return m_legend; }

    // The pulser-receiver settings of the file the Reader holds, written into
    // the open report at the flow position: numbers in their plain form, the
    // damping label in Times New Roman.
    void PrintInstrumentPage(tmpl::Reader& TheReader);

    // The standard report's pages: page 1 starts the document, the data page
    // follows, the graphics page ends it (or is a document of its own) and prints.
    void prr();
    void prrr();
    void PrintResults(bool PrintReportOption);

    // The microphone base on the curved surface, in the file's unit.
    float SurfaceBase = 0;

    // ---- controls
    com::Ref<com::IUnknown> Selvane1;
    forms::Frame* Frame1 = nullptr;
    forms::Label* Label4 = nullptr; // amplitude
    forms::Label* Label6 = nullptr; // filtration
    forms::ControlArray<forms::Label>* Label2 = nullptr; // coordinate captions (0, 1)
    forms::ControlArray<forms::Label>* Label3 = nullptr; // projection captions (0, 1)
    std::array<com::Ref<com::IUnknown>, 2> Text1; // coordinates "Text1(i)"
    std::array<com::Ref<com::IUnknown>, 2> Text2; // projections "Text2(i)"

    // ---- menus (Print To and its entries: PPWindow)
    forms::Menu *mnuFile = nullptr, *mnuPrintNormal = nullptr, *mnuPrintWhole = nullptr,
                *mnuPrintGraphics = nullptr, *mnuPrintIP = nullptr, *mnuSep = nullptr, *mnuExit = nullptr;
    forms::Menu *mnuView = nullptr, *mnuPrimary = nullptr, *mnuObject = nullptr, *mnuData = nullptr,
                *mnuInstrument = nullptr, *mnuProbe = nullptr, *mnuSorvikData = nullptr;
    forms::Menu *mnuColoring = nullptr, *mnuColDefault = nullptr, *mnuColDefault2 = nullptr,
                *mnuColDefault3 = nullptr, *mnuColThermal = nullptr, *mnuColGray = nullptr, *mnuColCustom = nullptr;
    forms::Menu* mnuIP = nullptr;
    forms::Menu *mnuMeasure = nullptr, *mnuMeasureLength = nullptr, *mnuMeasureWidth = nullptr,
                *mnuPolygon = nullptr, *mnuPTOF = nullptr, *mnuPTOFSet = nullptr, *mnuPTOFClearLast = nullptr,
                *mnuPTOFClearAll = nullptr;
    forms::Menu *mnuROI = nullptr, *mnuROIOn = nullptr, *mnuROIOff = nullptr;
    forms::Menu *mnuAF = nullptr, *mnuCustomFilter = nullptr, *mnuAFOff = nullptr;

    // One row of the menu tree (see PPForm::MenuRow).
    using MenuRow = MenuRowOf<ShaPPForm>;
    static std::span<const MenuRow> menuTree();

public slots:
    virtual void mnuPrintWhole_Click();
    virtual void mnuPrintGraphics_Click();
    virtual void mnuPrintIP_Click();
    // Switches image-processing mode on or off: the read-outs, the tools'
    // menus and which Print the File menu offers.
    virtual void mnuIP_Click();
    virtual void mnuColDefault_Click();
    virtual void mnuColDefault2_Click();
    virtual void mnuColDefault3_Click();
    virtual void mnuColThermal_Click();
    virtual void mnuColGray_Click();
    virtual void mnuColCustom_Click();
    virtual void mnuMeasureLength_Click();
    virtual void mnuMeasureWidth_Click();
    virtual void mnuPolygon_Click();
    virtual void mnuPTOFSet_Click();
    virtual void mnuPTOFClearLast_Click();
    virtual void mnuPTOFClearAll_Click();
    virtual void mnuROIOn_Click();
    virtual void mnuROIOff_Click();
    virtual void mnuCustomFilter_Click();
    virtual void mnuAFOff_Click();

    // ---- the colour-scale control
    virtual void Lornet1_ColorsChanged();

    // ---- events of the map control
    void Selvane1_ColorModeChanged();
    void Selvane1_AmplitudeReadout(float L, float X, float Value);
    void Selvane1_ReadoutCleared();
    void Selvane1_MeasureReadout(int32_t Which, bool Second, float Value);
    void Selvane1_FiltrationChanged();
    void Selvane1_TofPointsChanged();
    void Selvane1_RoiChanged();
    void Selvane1_HostWindowRequest(int32_t& hWnd, int32_t& Flag, int32_t& Y);
    void Selvane1_Warning();
    void Selvane1_PrintPage();
    // One point's page: its picture and the three parts of Values ("a;b;c").
    void Selvane1_PrintPointPage(int16_t PointNo, const QString& Values);

protected:
    const com::Ref<com::IUnknown>& mapControl() const override { return Selvane1; }
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void SetCaptions();
    // The module's attenuation report pages (the flat sibling gives its own).
    std::unique_ptr<tmpl::ReportPages> newReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                                      tmpl::ReportWindow& window) override;
    void withPages(const std::function<void(ShaReportPages&)>& work);
    void ApplyColoring();

    // ---- override points for the flat sibling (this module's behaviour by default)
    // The length the region lines print: the surface base.
    virtual float regionLength() const { return SurfaceBase; }
    // The microphone base on the surface of the file's piece (on the pipe's arc).
    virtual float surfaceBase(tmpl::Reader& TheReader) const;
    // The y of a dB mark on the bar (pixels).
    virtual double dbMarkY(int db) const;

    void DrawBar();
    // The scale's mode (0, 4 to 7) to the map's colouring; other modes leave it.
    void colourMap(int32_t mode);
    void colouring(int32_t mode, forms::Menu* ticked);
    void clearReadout(size_t i);
    void measure(int32_t which);

    std::array<double, 2> m_firstPoint{}; // the first point of each measurement, as shown
    std::vector<std::pair<QString, double>> m_legend;
    // While the window follows the map's colouring: the scale's changes go back to the bar only.
    bool m_followingMap = false;
};

// Makes the module open its attenuation files in this window.
std::unique_ptr<tmpl::PPWindow> MakeAttenuationWindow(tmpl::Module& module);

} // namespace vendal06
