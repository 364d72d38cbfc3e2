#pragma once
// The expert post-processing window: the template's window on the expert
// imaging control, with three modes — the primary information it opens in,
// image processing, and one stored raw B-scan filling the window with its own
// measurements, A-scan recovery, filter and colours. The read-outs follow the
// control's events with the expert's conventions (X across the weld from its
// middle, depth from the top of the cap).
#include <ppform.h>
#include <reader.h>

#include <array>

namespace forms {
class Label;
}

namespace calden06 {

class PPForm : public tmpl::PPForm {
    Q_OBJECT

public:
    explicit PPForm(tmpl::Module& module = tmpl::thisModule());

    void InitReader(tmpl::Reader& TheReader) override;

    // ---- the B-scan view's controls
    forms::Frame* Frame4 = nullptr;
    std::array<forms::Label*, 2> Label2B{}, Label3B{}; // "Label2(4)", "Label2(5)", "Label3(4)", "Label3(5)"
    std::array<com::Ref<com::IUnknown>, 2> Text1B, Text2B; // "Text1(4)", "Text1(5)", "Text2(4)", "Text2(5)"
    forms::Label* lblBFilter1 = nullptr;
    forms::Label* lblBFilter2 = nullptr;
    forms::Label* lblPosition = nullptr;

    // ---- menus of its own
    forms::Menu* mnuPrintBScan = nullptr;
    forms::Menu* mnuMeasSep = nullptr;
    forms::Menu* mnuMeasOff = nullptr;
    forms::Menu* mnuBScan = nullptr;
    forms::ControlArray<forms::Menu>* mnuBScanL = nullptr;
    forms::Menu* mnuBMeasure = nullptr;
    forms::Menu* mnuBMeasX = nullptr;
    forms::Menu* mnuBMeasY = nullptr;
    forms::Menu* mnuBMeasSep = nullptr;
    forms::Menu* mnuBMeasOff = nullptr;
    forms::Menu* mnuAScan = nullptr;
    forms::Menu* mnuBFilter = nullptr;
    forms::Menu* mnuBFiltOn = nullptr;
    forms::Menu* mnuBFiltOff = nullptr;
    forms::Menu* mnuBColoring = nullptr;
    forms::Menu* mnuBPseudo1 = nullptr;
    forms::Menu* mnuBPseudo2 = nullptr;
    forms::Menu* mnuBThermal = nullptr;
    forms::Menu* mnuBGray = nullptr;
    forms::Menu* mnuBColorSep = nullptr;
    forms::Menu* mnuNormDac = nullptr;
    forms::Menu* mnuNormDacOn = nullptr;
    forms::Menu* mnuNormDacOff = nullptr;

    // Whether one stored B-scan fills the window.
    bool bscanView() const;

    tmpl::ReportStyle reportStyle() const override;
    std::unique_ptr<tmpl::ReportPages> newReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                                      tmpl::ReportWindow& window) override;
    // The page of the B-scan the window shows, with its read-outs.
    void PrintBScanPage();

public:
    // The template's handler of the event, beside this control's own.
    using tmpl::PPForm::Fenwright1_PrintPage;

public slots:
    void mnuIP_Click() override;
    void mnuExit_Click() override;
    void mnuAddPoint_Click() override;
    void mnuClearLast_Click() override;
    void mnuClearAll_Click() override;
    void mnuMeasOff_Click();
    void mnuBScanL_Click(int Index);
    void mnuBPseudo1_Click();
    void mnuBPseudo2_Click();
    void mnuBThermal_Click();
    void mnuBGray_Click();
    void mnuBMeasX_Click();
    void mnuBMeasY_Click();
    void mnuBMeasOff_Click();
    void mnuAScan_Click();
    void mnuBFiltOn_Click();
    void mnuBFiltOff_Click();
    void mnuNormDacOn_Click();
    void mnuNormDacOff_Click();

    // ---- the control's events
    void Fenwright1_MeasureReadout(int32_t Axis, bool Second, float Value);
    void Fenwright1_ProfileReadout(int32_t Kind, bool Active, float First, float Second);
    void Fenwright1_PointsChanged();
    void Fenwright1_AScanWindowOpening(int32_t& ParentWnd, int32_t& X, int32_t& Y);
    void Fenwright1_AScanWindowClosed();
    void Fenwright1_BScanMeasureReadout(int32_t Axis, bool Second, float Value);
    void Fenwright1_ProbePositionReadout(float X);
    void Fenwright1_BScanFilterLevel(float Level);
    void Fenwright1_PrintPage(int32_t View, bool Filtered, int32_t Width, int32_t Height, int32_t SourceDC);
    // The current A-scan point on a page of its own, on the printer itself.
    void Fenwright1_PrintPoint();

protected:
    void design() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void designPrintItems() override;
    void designModuleMenus() override;
    void SetCaptions() override;
    QString imagingProgId() const override;
    bool offersRealShape() const override { return false; }
    bool pointAreas() const override { return false; }
    // The library's texts of the built-in scales compared without regard to case.
    bool coloringIs(const QString& coloring, const QString& text) const override;
    void DacNotice() override;
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override;
    tmpl::ViewPageStyle viewPageStyle() const override;

private:
    // The Reader the window shows, kept alive as long as the window is: a
    // host may release its Reader while the window is still open.
    com::Ref<tmpl::Reader> m_heldReader;

    QString text(int id) const;
    // 640 x 480 pixels centred on the screen.
    void placeWindow();
    // The read-out pair of the B-scan view (0: X, 1: Y) emptied.
    void clearBScanReadout(size_t pair);
    // The B-scan items: item 0 and one per further stored B-scan.
    void captionBScans(bool all);
    void unloadBScanItems();
    void tickBScanColours(forms::Menu* chosen);
    float halfWeld();
    // Text 288 before and after the place of text 289 in it.
    QString filtrationHead() const;
    QString filtrationTail() const;
};

// Makes the module open its stored inspections in this window.
void UseExpertPostProcessing(tmpl::Module& module);

} // namespace calden06
