#pragma once
// The transverse-scan probe location monitor, with a window of its own: the
// microphone positions (or, for a wide base, the base itself) taken from the
// distance the set-up page computed, the L zero that fixes how long a weld
// can still be inspected, and the two weld edges checked against the weld
// width within 20 mm. Absolute and relative L and the longest inspection
// are shown below the picture; each X read-out is the distance to its edge.
#include <locationform.h>

namespace halvern06 {

struct Halvern06Context;

class LocationForm : public tmpl::LocationForm {
    Q_OBJECT

public:
    explicit LocationForm(tmpl::Module& module = tmpl::thisModule());
    ~LocationForm() override;

    com::Ref<brantle06::_CmdButton> CmdConfirm; // the template's btnConfirm
    forms::Label* Label6 = nullptr;
    forms::Label* Label2 = nullptr;
    forms::Label* Label3 = nullptr;
    forms::Label* Label4 = nullptr;
    forms::PictureBox* Picture10 = nullptr;
    forms::PictureBox* pctX1Coor = nullptr;
    forms::PictureBox* pctX2Coor = nullptr;
    forms::PictureBox* Picture1 = nullptr; // absolute L
    forms::PictureBox* Picture2 = nullptr; // relative L
    forms::PictureBox* Picture3 = nullptr; // longest inspection

    float micL() const { return m_micL; }
    float micR() const { return m_micR; }
    bool baseMode() const { return m_baseMode; }

    void ShowBasis();
    void ShowAbsCoor(float value);
    void ShowRelCoor(float value);
    void ShowMaxInspLen();
    void ShowMicL();
    void ShowMicR();

public slots:
    void CmdConfirm_Click() { btnConfirm_Click(); }
    void btnNew_Click() override;
    void btnConfirm_Click() override;
    void btnSetZero_Click() override;
    void btnSetX2_Click() override;
    void CmdButton4_Click() override;
    void Timer1_Timer() override;
    void pctMicL_Paint() override;
    void pctMicR_Paint() override;
    void Picture10_Paint() { ShowBasis(); }
    void Picture3_Paint() { ShowMaxInspLen(); }
    void pctX1Coor_Paint();
    void pctX2Coor_Paint();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void SetCaptions() override;
    void FillControls() override;
    QStringList focusOrder() const override;
    QString focusFallback() const override { return QStringLiteral("CmdButton4"); }
    void SetupMicrophones() override;

private:
    Halvern06Context& context() const;
    float basis() const;
    float unitQuotient(double value) const;
    // The longest inspection from an L zero; false (nothing changed) for a
    // zero too far along the weld.
    bool takeMaxInspLen(float lZero);
    // The X read-outs cleared and drawn no more; measurement and position
    // input stopped, the live timer off.
    void stopSetup();

    float m_micL = 0;
    float m_micR = 0;
    bool m_baseMode = false;
    bool m_firstXPaint = false;
};

} // namespace halvern06
