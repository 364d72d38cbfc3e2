#pragma once
// The automatic velocity and probe-delay calibration: gate A on the first
// echo of known distance, gate B on the second, then the calculation; the
// result dialog (frmAutoCal2) applies it. The gain set during the
// calibration never outlives the dialog.
#include "panels/frminstrument.h"

#include <controls/input/graven/interface/graven.h>
#include <forms/form.h>
#include <vb/array.h>

#include <array>
#include <memory>

namespace forms {
class CommandButton;
class Label;
class PictureBox;
class Timer;
} // namespace forms

namespace com {
class EventSink;
}

namespace dravik36 {

class PRProperty;
class frmAutoCal2;

class frmAutoCal : public forms::Form {
    Q_OBJECT
public:
    frmAutoCal();
    ~frmAutoCal() override;

    // Rows 1 to 5 at index 0 to 4: gain, MTD-s(A), T(A), MTD-s(B), T(B).
    std::array<forms::Label*, 5> Label{};
    std::array<forms::PictureBox*, 5> Picture{};
    std::array<com::Ref<graven::_DIParamControl>, 5> IParamControl;
    forms::CommandButton* Command1 = nullptr; // Autocal
    forms::CommandButton* Command2 = nullptr; // next
    forms::CommandButton* Command3 = nullptr; // cancel
    forms::CommandButton* Command4 = nullptr; // previous
    forms::Timer* Timer1 = nullptr;

    void AttachDravik(DialogInstrument* newDravik) { m_dravik = newDravik; }
    void IniFrmControl();
    int16_t step() const { return m_step; }
    PRProperty* row(int index) const { return m_rows[size_t(index)].get(); }
    frmAutoCal2* result() const { return m_result.get(); }

public slots:
    void m_gain_ValueChanged();
    void m_chimet_HotKeyPressed(int16_t KeyIndex);

protected:
    void design() override;
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    friend class frmAutoCal2;
    void SetStep(int16_t step);
    void Timer1_Timer();
    void Command1_Click();
    com::Ref<PRProperty> makeRow(int index, const QString& caption, const QString& units, int16_t decimals,
                                 const vb::Array<float>& steps, float maximum);

    DialogInstrument* m_dravik = nullptr;
    std::array<com::Ref<PRProperty>, 5> m_rows;
    std::unique_ptr<frmAutoCal2> m_result;
    std::unique_ptr<com::EventSink> m_controlEvents;
    int16_t m_step = 0;
    float m_gainAtOpen = 0;
    float m_probeDelayAtOpen = 0;
};

class frmAutoCal2 : public forms::Form {
    Q_OBJECT
public:
    explicit frmAutoCal2(frmAutoCal& calibration) : m_calibration(calibration) {}

    std::array<forms::PictureBox*, 4> Picture{};
    forms::CommandButton* Command1 = nullptr; // cancel
    forms::CommandButton* Command2 = nullptr; // apply
    float ProbeDelay = 0;
    float USVel = 0;

    void AttachDravik(DialogInstrument* newDravik) { m_dravik = newDravik; }
    void IniFrmControl();

protected:
    void design() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void redraw();
    void close(bool apply);

    frmAutoCal& m_calibration;
    DialogInstrument* m_dravik = nullptr;
};

} // namespace dravik36
