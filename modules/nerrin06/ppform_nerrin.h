#pragma once
// The floor-map module's post-processing window: a stored floor map shown by
// the map control Tolvar1, which holds and draws the map itself. The window
// feeds the control from the Reader, switches its processing (colouring,
// measurements, DAC normalisation, filtering, virtual A-scan) from the menus
// and shows the read-out frame Frame2 and the two strips under it while image
// processing is on. Printers, paper, the composer and the information pages
// are the window base's.
#include <ppwindow.h>

#include <array>
#include <functional>

namespace forms {
class Frame;
class Label;
class Menu;
class PictureBox;
template <class T>
class ControlArray;
} // namespace forms

namespace nerrin06 {

class PPfrmComments;

class PPForm : public tmpl::PPWindow {
    Q_OBJECT

public:
    explicit PPForm(tmpl::Module& module = tmpl::thisModule());
    ~PPForm() override;

    // Attaches the Reader: the file title, the stored map to the control
    // (stops there when the control refuses it: MapLoaded False), the 51
    // stored values, the printing set-up and the DAC items.
    void InitReader(tmpl::Reader& TheReader) override;
    bool DataLoaded() const override;

    QObject* map() const;
    const QString& fileTitle() const { return FileTitle; }
    // What the range and the position strips printed last ("" while empty).
    const QString& rangeText() const { return m_rangeText; }
    const QString& positionText() const { return m_positionText; }
    // The text a read-out box shows while it has no value.
    QString noValueText() const;
    // Decimals of an axis's read-outs (0 L, 1 X) by the map's size and the unit.
    int decimals(int axis);
    // v rounded to d decimals (halves to even) in general form, a blank and the unit.
    QString valueText(double v, int d) const;

    // ---- controls
    com::Ref<com::IUnknown> Tolvar1;
    forms::Frame* Frame2 = nullptr;
    forms::Label* Label6 = nullptr; // the filtration level
    forms::ControlArray<forms::Label>* Label2 = nullptr; // 2 L-Coordinate, 3 X-Coordinate
    forms::ControlArray<forms::Label>* Label3 = nullptr; // 1 Projection Length, 2 Projection Width
    std::array<com::Ref<com::IUnknown>, 2> Text1, Text2; // the coordinate and projection read-outs
    forms::PictureBox* picRange = nullptr;
    forms::PictureBox* picLNA = nullptr;

    // ---- menus (Print To and its entries: PPWindow)
    forms::Menu *mnuFile = nullptr, *mnuPrint = nullptr, *mnuPrnSep = nullptr, *mnuBack = nullptr;
    forms::Menu *mnuView = nullptr, *mnuInfo = nullptr, *mnuComments = nullptr, *mnuInstrument = nullptr,
                *mnuInspSetup = nullptr, *mnuIP = nullptr, *mnuColSep = nullptr, *mnuColoring = nullptr,
                *mnuPseudo = nullptr, *mnuThermal = nullptr, *mnuGrayScale = nullptr;
    forms::Menu *mnuMeas = nullptr, *mnuMeasureLength = nullptr, *mnuMeasureWidth = nullptr, *mnuMeasSep = nullptr,
                *mnuNorm2Dac = nullptr, *mnuNormDACon = nullptr, *mnuNormDACoff = nullptr;
    forms::Menu *mnuFiltDB = nullptr, *mnuFiltON = nullptr, *mnuFiltOff = nullptr;
    forms::Menu *mnuVirAScan = nullptr, *mnuOn = nullptr, *mnuOff = nullptr;

public slots:
    // Prints the report under the hourglass while the window is disabled (report_nerrin.cpp).
    void mnuPrint_Click();
    void mnuBack_Click();
    void mnuComments_Click();
    void mnuInstrument_Click();
    void mnuInspSetup_Click();
    void mnuIP_Click();
    void mnuPseudo_Click();
    void mnuThermal_Click();
    void mnuGrayScale_Click();
    void mnuMeasureLength_Click();
    void mnuMeasureWidth_Click();
    void mnuNormDACon_Click();
    void mnuNormDACoff_Click();
    void mnuFiltON_Click();
    void mnuFiltOff_Click();
    void mnuOn_Click();
    void mnuOff_Click();

    // ---- the map control's reports
    void Tolvar1_CursorReadout(int32_t Axis, int32_t Point, float Value);
    void Tolvar1_MeasureEnded();
    void Tolvar1_FilterLevelChanged(int32_t Level);
    void Tolvar1_VirtualAScanChanged();
    void Tolvar1_VirtualScanMoved();
    void picRange_Paint();
    void picLNA_Paint();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    QStringList printMenuItems() const override { return {QStringLiteral("mnuPrint")}; }
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override;
    void SetCaptions();

    // Starts a measurement along the axis (0 L, 1 X): both of its boxes cleared, Measure.
    virtual void StartMeasure(int32_t axis);
    // Decimals of the virtual A-scan's range by its size and the unit.
    int rangeDecimals(float range) const;

    // ---- the report (report_nerrin.cpp): a new document on the composer, its content, the settings block
    // and the closing lines, printed on the current printer. A step that fails is left out.
    void PrintReport();
    // The map's colour scale with its dB labels into the open drawing area (mm).
    void PrintColorScale(float X, float Y, float Width, float Height);
    // The settings block of the values the map holds.
    void PrintInstrumentPage();

    vb::Variant mapCall(QStringView member, std::initializer_list<vb::Variant> args = {});
    vb::Variant mapGet(QStringView member);
    void mapLet(QStringView member, const vb::Variant& value);
    void colouring(forms::Menu* chosen, int32_t palette);
    void tick(forms::Menu* on, forms::Menu* off);
    QString unit() const;
    void statusText(const QString& text, bool bold);
    void clearReadouts(size_t axis);
    // A strip filled with its ground and, with the virtual A-scan on, the text centred on 200 x 15.
    void paintStrip(forms::PictureBox& strip, QString& printed, const std::function<QString()>& text);

    QString FileTitle;

private:
    std::unique_ptr<PPfrmComments> m_comments;
    QString m_rangeText, m_positionText;
};

} // namespace nerrin06
