#pragma once
// The settings dialog of the post-processing window: the sound velocity, the
// base and the probe delay of the module's TfdSettings… values, each stepped
// within its limits by its spinner, the arrow keys or a chosen step; OK
// writes them back (result 0), Cancel leaves them (result 2).
#include <moduledecl.h>

#include <com/unknown.h>
#include <forms/form.h>

#include <array>
#include <vector>

namespace forms {
class CommandButton;
class Label;
class Line;
class PictureBox;
} // namespace forms

namespace pesko06 {

class frmSettings : public forms::Form {
    Q_OBJECT

public:
    enum Row { Velocity, Base, Delay };

    explicit frmSettings(tmpl::Module& module = tmpl::thisModule());

    // One row: its caption and step labels, value box, spinner and step button.
    struct RowControls {
        forms::Label *caption = nullptr, *stepLabel = nullptr;
        forms::PictureBox* box = nullptr;
        com::Ref<com::IUnknown> spin;
        forms::CommandButton* stepButton = nullptr;
        // The row's green frame (top, bottom, left, right), the line under
        // the captions and the one between the value and the step column.
        std::array<forms::Line*, 6> lines{};
    };
    std::array<RowControls, 3> rows;
    com::Ref<com::IUnknown> Command3, Command4;
    forms::CommandButton* Command14 = nullptr;

    float value(Row r) const { return m_values[r]; }
    float stepOf(Row r) const;
    QString valueText(Row r) const;
    void stepValue(Row r, bool up);
    void nextStep(Row r);

public slots:
    void Command3_Click();
    void Command4_Click();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;

private:
    int16_t& stepIndex(Row r) const;
    void showStep(Row r);
    void paintRow(Row r);
    void highlight(Row r, bool on);

    tmpl::Module& m_module;
    std::array<float, 3> m_values{};
    std::array<std::vector<float>, 3> m_steps;
    std::array<float, 3> m_min{}, m_max{};
    std::array<QString, 3> m_format;
};

// Shows a fresh dialog modally over owner (the module's settings dialog).
void ShowSettingsDialog(forms::Form& owner);

} // namespace pesko06
