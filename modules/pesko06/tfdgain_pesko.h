#pragma once
// The gain change dialog of the post-processing window: the value of the
// module's TfdGainValue stepped by 0.1 dB within -6 ... 6, each step shown
// and previewed on the map in TfdGainTarget; OK keeps it, Cancel gives 12.
#include <moduledecl.h>

#include <com/unknown.h>
#include <forms/form.h>

namespace forms {
class CommandButton;
class Line;
class PictureBox;
} // namespace forms

namespace pesko06 {

class frmTfdGain : public forms::Form {
    Q_OBJECT

public:
    explicit frmTfdGain(tmpl::Module& module = tmpl::thisModule());

    forms::PictureBox* Picture1 = nullptr;
    forms::Line *Line1 = nullptr, *Line2 = nullptr, *Line3 = nullptr, *Line4 = nullptr;
    forms::CommandButton *Command3 = nullptr, *Command4 = nullptr;
    com::Ref<com::IUnknown> ISpin1, Command1, Command2;
    // What the display shows.
    QString shownText() const;

public slots:
    void ISpin1_ValueUp();
    void ISpin1_ValueDown();
    void Command1_Click();
    void Command2_Click();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;

private:
    void step(double by);
    void paintValue();

    tmpl::Module& m_module;
};

// Shows the dialog modally over owner (the module's gain dialog).
void ShowGainDialog(forms::Form& owner);

} // namespace pesko06
