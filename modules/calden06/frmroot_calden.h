#pragma once
// The raw-data B-scan pre-set-up page (step 9): the weld root region the
// raw B-scan looks at — the cap above the upper surface (Top), the root bead
// below the lower surface (Bottom) and the bead's width — on a section
// drawing of the weld, kept in TopRoot, BottomRoot and BBWidth. With "Scan
// Above Top of Weld" the drawing shows a flush top and Top is not asked.
#include <wizardpage.h>

#include <QImage>

namespace forms {
class Label;
class PictureBox;
} // namespace forms

namespace calden06 {

// The section drawings, 358 x 200 pixels: 101 with the weld cap, 102 with a
// flush top.
QImage RootDrawing(int resource);

class frmRoot : public tmpl::WizardPage {
    Q_OBJECT

public:
    explicit frmRoot(tmpl::Module& module = tmpl::thisModule());
    ~frmRoot() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    // The page's values (tests).
    float top() const { return m_top; }
    float bottom() const { return m_bottom; }
    float beadWidth() const { return m_beadWidth; }
    float limit() const { return m_limit; }
    // The drawing bitmap attached (101 or 102).
    int drawing() const { return m_drawing; }

    forms::PictureBox* Picture1 = nullptr;
    forms::PictureBox* Picture2 = nullptr;
    forms::PictureBox* Picture3 = nullptr;
    forms::PictureBox* Picture4 = nullptr;
    forms::Label* Label1 = nullptr;
    forms::Label* Label2 = nullptr;
    forms::Label* Label3 = nullptr;
    forms::Label* Label4 = nullptr;

public slots:
    void CmdExit_Click();
    void CmdButton2_Click();
    void CmdButton3_Click();
    // Escape acts as Back.
    void Command1_Click() override;
    void ISpin1_ValueUp();
    void ISpin1_ValueDown();
    void ISpin2_ValueUp();
    void ISpin2_ValueDown();
    void ISpin3_ValueUp();
    void ISpin3_ValueDown();
    // 4 Exit and 8 Next at once (the page has no timer), 7 the focus cycle.
    void m_chimet_HotKeyPressed(int16_t KeyIndex) override;

protected:
    void design() override;
    void SetCaptions() override;
    void Form_Paint() override;
    void WriteBack() override;
    QStringList enterTargets() const override;

private:
    void paintValue(forms::PictureBox& box, float value);
    void up(float& value, float ceiling, forms::PictureBox& box);
    void down(float& value, forms::PictureBox& box);
    void MoveFocusOn();

    int16_t m_decimals = 0;
    float m_step = 1;
    float m_top = 0;
    float m_bottom = 0;
    float m_beadWidth = 0;
    float m_limit = 0;
    int m_drawing = 101;
};

} // namespace calden06
