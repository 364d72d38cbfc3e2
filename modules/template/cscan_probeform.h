#pragma once
// The probe page of the combined-scanning modules: only the probe's name,
// which enters the probe database as a new entry (13 records of 9999) when
// there is none of that name yet, and the instrument's probe delay shown
// beside it. In DGS mode the name is the instrument's DGS probe and cannot
// be edited. Exit leaves without a word to the database.
#include "wizardpage.h"

namespace forms {
class Label;
class PictureBox;
} // namespace forms

namespace tmpl::cscan {

class ProbeForm : public StepPage {
    Q_OBJECT

public:
    explicit ProbeForm(Module& module = thisModule());
    ~ProbeForm() override;

    void AttachInspector(Inspector& TheInspector) override;

    const QString& probeFolder() const { return m_probeFolder; }
    const QString& probeName() const { return m_probeName; }
    // The probe delay read-out (pctPDVal): 2 decimals, halves to even, " µs".
    QString delayText() const;

    forms::Label* Label4 = nullptr;
    forms::Label* Label6 = nullptr;
    forms::PictureBox* pctPDVal = nullptr;
    com::Ref<com::IUnknown> EditBox1;

public slots:
    void CmdButton1_Click();
    void CmdButton2_Click();
    void CmdButton3_Click();
    void pctPDVal_Paint();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void SetCaptions() override;
    QStringList focusOrder() const override;
    QString focusFallback() const override { return {}; }
    bool canCycleTo(forms::Control& control) const override;

    // True when the page may be left: the trimmed name follows the rule and
    // has its entry in the database (made when missing), and ProbeName holds it.
    bool SaveProbe();
    bool editLocked() const;

    QString m_probeFolder;
    QString m_probeName;
};

} // namespace tmpl::cscan
