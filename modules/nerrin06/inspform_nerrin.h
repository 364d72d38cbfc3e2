#pragma once
// The on-line floor map, the last step of the wizard: the map control asks
// for values, the window reads the probe's place from the position control,
// lets the positioning strip accept or refuse it and hands the accepted
// place with the instrument's trace to the map. Beside the map the colour
// scales, DAC normalisation, Clear and Save; the instrument's small A-scan
// window sits in the cut-out upper left corner.
#include <unsavedscan.h>
#include <wizardpage.h>

#include <vb/array.h>

#include <span>

namespace corvex2006 {
class _Corvex2006;
}
namespace forms {
class CheckBox;
class CommandButton;
class OptionButton;
class PictureBox;
template <class T>
class ControlArray;
} // namespace forms
namespace yarrow {
class _DYarrow;
}

namespace nerrin06 {

// The colour option of a map scale code (0 Pseudo, 1 Gray, 2 Thermal): the
// option's index, or -1 for a code of no option.
int PaletteOption(int32_t palette);

class InspForm : public tmpl::WizardPage {
    Q_OBJECT

public:
    explicit InspForm(tmpl::Module& module = tmpl::thisModule());
    ~InspForm() override;

    InstrumentHandOver instrumentHandOver() const override { return InstrumentHandOver::AfterNotifier; }
    void AttachInspector(tmpl::Inspector& TheInspector) override;

    bool saveInProgress() const { return m_saveInProgress; }
    // What the map holds that no file took.
    const tmpl::UnsavedScan& unsavedScan() const { return m_scan; }
    // Whether the instrument's DAC curve can be used (not off, not TCG, two points at least).
    bool dacUsable() const;
    QObject* map() const;
    QObject* strip() const;
    // The values of the last position, kept for the next one.
    const vb::Array<int16_t>& scanValues() const { return m_scanValues; }

    com::Ref<com::IUnknown> Tolvar1, TolvarPos1, Quillon1;
    com::Ref<corvex2006::_Corvex2006> Veltimer;
    com::Ref<yarrow::_DYarrow> fDlg;
    forms::CommandButton* btnSave = nullptr;
    forms::CommandButton* btnClear = nullptr;
    forms::ControlArray<forms::OptionButton>* Option1 = nullptr; // Gray, Thermal, Pseudo
    forms::CheckBox* Check1 = nullptr;
    forms::PictureBox* pctFocus = nullptr;

public slots:
    void Tolvar1_AddValuesRequest();
    void Tolvar1_DacRequest(int16_t& Valid, int16_t& Curve, std::span<int16_t> Address);
    void Option1_Click(int Index);
    void Check1_Click();
    void btnClear_Click();
    void btnSave_Click();
    void cmdBack_Click();
    void cmdExit_Click();
    void Command1_Click() override;
    void Command2_Click() override;
    void m_chimet_HotKeyPressed(int16_t KeyIndex) override;

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void SetCaptions() override;

private:
    void ReadProbePosition(float& X, float& L, float& Angle);
    // The instrument's pulser-receiver values handed to the map (kept with it); answers them.
    vb::Array<float> handPulserValues();
    vb::Variant mapCall(int dispid, std::span<vb::Variant> args = {});
    void mapLet(int dispid, const vb::Variant& v);
    vb::Variant mapGet(int dispid) const;
    void stripCall(int dispid, std::span<vb::Variant> args = {});
    forms::Control& window(const char* name);
    void focusTo(const char* name);
    // The end of a save, written or not: the scan goes on, the map has the focus.
    void endSave();
    // Before Exit, Clear, Back or the window's close drop an unsaved map: the
    // question, the map paused and the keys resting meanwhile; No (false)
    // goes back to recording.
    bool ConfirmDiscard();

    tmpl::UnsavedScan m_scan;
    bool m_saveInProgress = false;
    vb::Array<int16_t> m_scanValues{0, 400};
};

} // namespace nerrin06
