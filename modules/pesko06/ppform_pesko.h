#pragma once
// The post-processing window of a stored TOFD scan: the post-processing map
// (ctrlTOFD) does all processing itself and reports every change through its
// events; the window keeps its menus, read-out labels and boxes in step with
// it, lends it the gain dialog and prints a point page when it asks.
#include <ppwindow.h>

#include <forms/controlarray.h>

namespace forms {
class Label;
class Menu;
class Timer;
} // namespace forms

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

protected:
    // The unit text of the stored scan ("mm" or "in"): the Reader's.
    virtual QString fileUnit() const;
    void design() override;
    void Form_Load() override;
    QStringList printMenuItems() const override;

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
    // The small windows' anchor below lblLength.
    int16_t anchorX() const;

    QObject* m_map = nullptr;
};

} // namespace pesko06
