#pragma once
// The measurement menu of the large panel: curvature settings, automatic
// calibration, Δs, cancel. It only records the choice
// (panelState().MeasMenuChoice); the items offered follow MeasMenuFlags.
#include <forms/form.h>

namespace forms {
class CommandButton;
}

namespace dravik36 {

class frmMeasMenu : public forms::Form {
    Q_OBJECT
public:
    // Top to bottom: curvature (1), automatic calibration (2), Δs (3), cancel (0).
    forms::CommandButton* Command2 = nullptr;
    forms::CommandButton* Command1 = nullptr;
    forms::CommandButton* Command3 = nullptr;
    forms::CommandButton* Command4 = nullptr;

public slots:
    void m_chimet_HotKeyPressed(int16_t KeyIndex);

protected:
    void design() override;
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    forms::CommandButton* item(const QString& name, int row, int choice, const QString& picture);
};

} // namespace dravik36
