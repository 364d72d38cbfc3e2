#pragma once
// One adjustable instrument setting: a value with limits, decimals and a
// table of steps, or a list of named items with an optional number each. It
// draws its caption on a label and its value on a picture box, steps on the
// buttons of a parameter control or spinner and on the arrow keys, and stores
// itself in the registry and in settings files.
//
// Many parameters share one panel row: each gets the row's events, and only
// the one whose menu pages hold the current page (the active one) acts.
#include "interface/dravik36.h"

#include <controls/input/graven/interface/graven.h>

#include <registry/registry.h>
#include <vb/bool.h>

#include <QObject>
#include <QPointer>

namespace forms {
class Label;
class PictureBox;
} // namespace forms

namespace dravik36 {

class PRProperty : public QObject, public com::Object<_PRProperty> {
    Q_OBJECT
    Q_PROPERTY(float Value READ Value WRITE setValue)
    Q_PROPERTY(float MaxValue READ MaxValue)
    Q_PROPERTY(float MinValue READ MinValue)
    Q_CLASSINFO("dispid:Value", "0")
    Q_CLASSINFO("dispid:SaveRegString", "3")
    Q_CLASSINFO("dispid:MaxValue", "5")
    Q_CLASSINFO("dispid:MinValue", "6")

public:
    PRProperty();
    ~PRProperty() override;

    // _PRProperty
    void setParamControl(com::Ref<com::IUnknown> control) override;
    void setCaptionLabel(com::Ref<com::IUnknown> label) override;
    Q_INVOKABLE void SaveRegString(int32_t RegKey, const QString& ValueName, const QString& StringVal) override;
    void SetMenus(vb::Array<int16_t>& MenusArray) override;
    float MaxValue() const override { return maxValue_; }
    float MinValue() const override { return minValue_; }
    float Value() const override;
    void setValue(float v) override;
    void setValueDisplay(com::Ref<com::IUnknown> picture) override;

    // The same bindings as the library's own windows make them.
    void bindParamControl(com::Ref<graven::_DIParamControl> control);
    void bindCaptionLabel(forms::Label* label);
    void bindValueDisplay(forms::PictureBox* picture);
    com::Ref<graven::_DISpin> Spin() const { return m_spin; }
    void setSpin(com::Ref<graven::_DISpin> spin);

    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    void setMenuNo(int16_t page);
    int16_t Decimals() const { return decimals_; }
    void setDecimals(int16_t d) { decimals_ = d; }
    vb::Bool DisabledWarning() const { return disabledWarning_; }
    void setDisabledWarning(vb::Bool b) { disabledWarning_ = b; }
    vb::Bool Enabled() const { return enabled_; }
    void setEnabled(vb::Bool b) { enabled_ = b; }
    vb::Bool Cyclic() const { return cyclic_; }
    void setCyclic(vb::Bool b) { cyclic_ = b; }
    vb::Bool IsNumeric() const { return isNumeric_; }
    void setIsNumeric(vb::Bool b) { isNumeric_ = b; }
    vb::Bool ShowStep() const { return showStep_; }
    void setShowStep(vb::Bool b) { showStep_ = b; }
    QString Units() const { return units_; }
    void setUnits(const QString& u) { units_ = u; }
    float OldValue() const;
    int16_t StepIndex() const { return stepIndex_; }
    void setStepIndex(int16_t i);
    void setMinValue(float v);
    void setMaxValue(float v);

    void SetSteps(const vb::Array<float>& steps);
    void SetList(const vb::Array<QString>& items);
    void SetListValues(const vb::Array<float>& values);
    void SetDualPrecision(float threshold, int16_t stepIndex, int16_t decimalsBelow, int16_t decimalsAbove);

    void StepUp();
    void StepDown();

    void LoadFromRegistry(reg::HKEY key, const QString& valueName);
    void SaveToRegistry(reg::HKEY key, const QString& valueName);
    // Position: 1-based byte position in the open file, advanced past the fields.
    void LoadFromFile(int16_t fileNumber, int32_t& position);
    void SaveToFile(int16_t fileNumber, int32_t& position);

signals:
    void ValueChanged();
    void DisabledMessage();

private slots:
    void m_ParamControl_ValueUp();
    void m_ParamControl_ValueDown();
    void m_ParamControl_StepChange();
    void m_spin_ValueUp();
    void m_spin_ValueDown();
    void m_valuePicture_KeyDown(int& KeyCode, int Shift);
    void m_valuePicture_Paint();

private:
    enum class Redraw { IfActive, Always };
    // Rounds the value just stored to the precision in force.
    void applyPrecision(Redraw caption);
    // The dual-precision part of the rule alone.
    void applyDualPrecision(Redraw caption);
    void step(int direction);
    void stepAndShow(int direction);
    void refuseDisabled(bool report);
    bool hasStep() const;
    int stepCount() const;
    int16_t listIndex() const;
    void ShowCaption();
    void ShowValue();
    void ShowListItem();
    void drawCentred(const QString& text);

    QPointer<forms::PictureBox> m_valuePicture;
    com::Ref<graven::_DIParamControl> m_ParamControl;
    com::Ref<graven::_DISpin> m_spin;
    float minValue_ = 0;
    float maxValue_ = 0;
    QString caption_;
    vb::Array<float> m_steps;
    int16_t stepIndex_ = -1;
    vb::Array<int16_t> m_menus;
    float value_ = 0;
    int16_t m_menuNo = 0;
    QString units_;
    vb::Bool enabled_ = vb::True;
    vb::Bool m_hasListValues = vb::False;
    float oldValue_ = 0;
    vb::Bool cyclic_ = vb::True;
    vb::Bool disabledWarning_ = vb::True;
    int16_t decimals_ = 1;
    vb::Bool m_active = vb::False;
    vb::Bool isNumeric_ = vb::True;
    vb::Array<QString> m_listItems;
    vb::Array<float> m_listValues;
    vb::Bool m_menusSet = vb::False;
    vb::Bool m_dualPrecision = vb::False;
    float m_dualThreshold = 0;
    float m_dualMinStep = 0;
    int16_t m_decimalsBelow = 0;
    int16_t m_decimalsAbove = 0;
    vb::Bool m_hasList = vb::False;
    vb::Bool showStep_ = vb::True;
    QPointer<forms::Label> m_captionLabel;
};

} // namespace dravik36
