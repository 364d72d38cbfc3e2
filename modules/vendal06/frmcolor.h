#pragma once
// The colouring dialog ("Coloring"): the set-up panel of the module's current
// colour scale (CurrentColorScale) fills it; Enter or the close button keep
// what the panel changed, Esc puts back the number of colours, interval and
// origin that the scale had when the dialog opened.
#include <forms/form.h>

#include <controls/input/lornet/interface/lornet.h>

namespace forms {
class CommandButton;
}

namespace vendal06 {

class Vendal06Module;

class frmColor : public forms::Form {
    Q_OBJECT

public:
    explicit frmColor(Vendal06Module& module);

    forms::CommandButton *Command1 = nullptr, *Command2 = nullptr;

public slots:
    void Command1_Click();
    void Command2_Click();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    // The dialog's top (twips) for its height: centred on the screen.
    virtual double openingTop(double height) const;

private:
    lornet::_DLornet* scale() const;

    Vendal06Module& m_module;
    bool m_firstResize = true;
    int16_t m_numberOfColors = 0, m_originLength = 0, m_interval = 0;
};

} // namespace vendal06
