#pragma once
// The post-processing window of a stored TOFD scan: the post-processing map
// (ctrlTOFD) does all processing itself and reports every change through its
// events; the window keeps its menus, read-out labels and boxes in step with
// it, lends it the gain dialog and prints a point page when it asks.
#include <ppwindow.h>

#include <forms/controlarray.h>

#include <com/picture.h>

#include <functional>

namespace forms {
class Label;
class Menu;
class Timer;
} // namespace forms

namespace reportprinter {
class _ReportPrinter;
}

namespace pesko06 {

class PPForm : public tmpl::PPWindow {
    Q_OBJECT

public:
    explicit PPForm(tmpl::Module& module = tmpl::thisModule());
    ~PPForm() override;

    void InitReader(tmpl::Reader& TheReader) override;
    bool DataLoaded() const override;
    void UpdateMenus();

    // The map the window reads and drives: ctrlTOFD's, unless a test gives its own.
    QObject* map() const;
    void useMap(QObject* map) { m_map = map; }

    com::Ref<com::IUnknown> ctrlTOFD;
    forms::Label *Label1 = nullptr, *lblLength = nullptr, *lblLMeas = nullptr, *lblDLMeas = nullptr,
                 *lblHMeasT = nullptr, *lblHMeas = nullptr, *lblDHMeasT = nullptr, *lblDHMeas = nullptr;
    forms::Timer* tmrSettings = nullptr;
    // ---- menus (the print-to menu is the base's)
    forms::Menu *mnuFile = nullptr, *mnuPrint = nullptr, *mnuPrintGraphics = nullptr, *mnuPrintAll = nullptr,
                *mnuSep2 = nullptr, *mnuExit = nullptr;
    forms::Menu *mnuSnap = nullptr, *mnuSnapAdd = nullptr, *mnuRestoreSnap = nullptr, *mnuDelSnap = nullptr;
    forms::ControlArray<forms::Menu>*mnuSnapRestore = nullptr, *mnuSnapDelete = nullptr;
    forms::Menu *mnuView = nullptr, *mnuIData = nullptr, *mnuObject = nullptr, *mnuData = nullptr,
                *mnuInstr = nullptr, *mnuProbe = nullptr, *mnuInspSetup = nullptr, *mnuSep3 = nullptr,
                *mnuCS = nullptr, *mnuGray = nullptr, *mnuThermal = nullptr, *mnuRectify = nullptr,
                *mnuZoom = nullptr, *mnuTOFDDisplay = nullptr, *mnuTOFDLogic = nullptr, *mnuTOFDRange = nullptr,
                *mnuFlip = nullptr;
    forms::ControlArray<forms::Menu>*mnuZoomOption = nullptr, *mnuTOFDLogicSet = nullptr,
                                     *mnuTOFDRangeSet = nullptr;
    forms::Menu *mnuParams = nullptr, *mnuChangeParams = nullptr, *mnuMark = nullptr;
    forms::Menu *mnuEdit = nullptr, *mnuLin = nullptr, *mnuLinOn = nullptr, *mnuLinOff = nullptr, *mnuLat = nullptr,
                *mnuLatOn = nullptr, *mnuLatOff = nullptr, *mnuStraight = nullptr, *mnuStraightOn = nullptr,
                *mnuStraightOff = nullptr, *mnuGain = nullptr, *mnuCGOn = nullptr, *mnuCGOff = nullptr,
                *mnuRecover = nullptr, *mnuRecOn = nullptr, *mnuRecOff = nullptr;
    forms::Menu *mnuMeas = nullptr, *mnuMeasAdd = nullptr, *mnuMeasL = nullptr, *mnuMeasH = nullptr,
                *mnuClearLast = nullptr, *mnuClearAll = nullptr;

public slots:
    // ---- the map's events, by position
    void ctrlTOFD_RecoverEnded();
    void ctrlTOFD_RecoverReadout(float Position);
    void ctrlTOFD_HeightReadout(float Position, float Time1, float Depth1, float Time2, float Depth2);
    void ctrlTOFD_ReadoutsCleared();
    void ctrlTOFD_LengthReadout(float Start, float End);
    void ctrlTOFD_MeasuresChanged();
    void ctrlTOFD_LateralWaveChanged();
    void ctrlTOFD_WarningRaised();
    void ctrlTOFD_StraighteningChanged();
    void ctrlTOFD_ToolWindowPlace(int32_t& hWnd, int16_t& X, int16_t& Y);
    void ctrlTOFD_GainChangeRequest(float& NewGain);
    void ctrlTOFD_GainChanged();
    void ctrlTOFD_SnapshotsChanged();
    void ctrlTOFD_SettingsChecked(int16_t Result);
    void ctrlTOFD_ProcessingChanged(bool Linearized, bool Straightened, bool LateralRemoved, bool SettingsValid);
    void ctrlTOFD_RecoverWindowPlace(int32_t& hWnd, int16_t& X, int16_t& Y);
    void ctrlTOFD_PrintPoint(int16_t Index, const QString& Text, float Position);
    void ctrlTOFD_LengthMeasureAllowed(bool Allowed);
    void tmrSettings_Tick();

    // ---- menu commands
    void mnuSnapAdd_Click();
    void mnuSnapRestore_Click(int Index);
    void mnuSnapDelete_Click(int Index);
    void mnuGray_Click();
    void mnuThermal_Click();
    void mnuRectify_Click();
    void mnuObject_Click();
    void mnuData_Click();
    void mnuInstr_Click();
    void mnuProbe_Click();
    void mnuInspSetup_Click();
    void mnuZoomOption_Click(int Index);
    void mnuTOFDLogicSet_Click(int Index);
    void mnuTOFDRangeSet_Click(int Index);
    void mnuChangeParams_Click();
    void mnuMark_Click();
    void mnuLinOn_Click();
    void mnuLinOff_Click();
    void mnuLatOn_Click();
    void mnuLatOff_Click();
    void mnuStraightOn_Click();
    void mnuStraightOff_Click();
    void mnuCGOn_Click();
    void mnuCGOff_Click();
    void mnuFlip_Click();
    void mnuMeasL_Click();
    void mnuMeasH_Click();
    void mnuClearLast_Click();
    void mnuClearAll_Click();
    void mnuRecOn_Click();
    void mnuRecOff_Click();
    void mnuExit_Click();
    void mnuPrintGraphics_Click();
    void mnuPrintAll_Click();

public:
    // ---- the report pages, appended to the document m_report composes
    void PrintInspectionDataPage();
    void PrintMapPage();
    void PrintPageFooter();
    void PrintPageHeader();
    void PrintSnapshotPage(int16_t Snapshot);
    // The map picture's size on the page (mm) and whether its page is landscape.
    float m_printWidth = 0, m_printHeight = 0;
    bool m_landscape = false;
    int16_t m_pageCount = 0;

protected:
    // The unit text of the stored scan ("mm" or "in"): the Reader's.
    virtual QString fileUnit() const;
    void design() override;
    void Form_Load() override;
    QStringList printMenuItems() const override;
    void Form_Resize() override;
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override;

private:
    void SetCaptions();
    vb::Variant get(QStringView member) const;
    int16_t getInt(QStringView member) const;
    bool getBool(QStringView member) const;
    float getSingle(QStringView member) const;
    int16_t zoomPercent(int16_t option) const;
    bool inches() const;
    // A length in the file's unit: "0.0" mm, "0.0#" in, with the unit.
    QString length(double v) const;
    QString text(int id) const;
    // Asks 706; Yes switches the settings timer on.
    void askSettings();
    void tick(forms::Menu* on, forms::Menu* off, bool state);
    void enableProcessingMenus(bool on);
    // The small windows' anchor over lblLength, and the row just below it.
    int16_t anchorX() const;
    int16_t belowLength() const;
    void let(QStringView member, const vb::Variant& value);
    vb::Variant call(QStringView member, std::initializer_list<vb::Variant> args = {});
    // The map opens its small panel at (anchor, y).
    void openPanel(QStringView member, int16_t y);
    void showEmpty(std::initializer_list<forms::Label*> labels);
    // Linearisation's enable list (the three processing menus, gain, mark, zoom while shown).
    void enableForLinearized(bool linearized);
    void tickZoomOption(int16_t index);

    // The map size rule for picture p; with landscape, the page may turn (min: the least height).
    void sizeMap(const com::Ref<com::IPicture>& p, bool landscape, float minHeight);
    com::Ref<com::IPicture> picture(QStringView member) const;
    // Both print commands: the document composed by compose, printed, the window restored.
    void printReport(const std::function<void(reportprinter::_ReportPrinter&)>& compose);
    void pointLines(reportprinter::_ReportPrinter& r, int16_t index);

    QObject* m_map = nullptr;
};

} // namespace pesko06
