#pragma once
// The TOFD probe page: the names of the two probes of a TOFD pair, each
// registered in the probe folder (a new name gets an entry of filler values
// only) and stored in ProbeName1 and ProbeName2. No other probe value is read
// or set here, and the page keeps no step size. In the instrument's DGS mode
// probe 1 is the instrument's probe (its box locked); probe 2 stays editable.
#include <wizardpage.h>

namespace forms {
class Label;
}

namespace pesko06 {

class ProbeForm : public tmpl::WizardPage {
    Q_OBJECT

public:
    explicit ProbeForm(tmpl::Module& module = tmpl::thisModule());
    ~ProbeForm() override;

    InstrumentHandOver instrumentHandOver() const override { return InstrumentHandOver::BeforeNotifier; }
    void AttachInspector(tmpl::Inspector& TheInspector) override;

    // Probe 1, then probe 2: each name trimmed, refused when empty or
    // illegal (the operator is told and the focus goes to its box), its
    // probe file made when missing, its parameter set. False at the first
    // refusal; probe 1 stays stored when probe 2 is refused.
    bool SaveProbe();

    const QString& probeFolder() const { return m_probeFolder; }
    forms::Label* Label6 = nullptr; // probe 1
    forms::Label* Label4 = nullptr; // probe 2
    forms::Timer* Timer1 = nullptr;

public slots:
    void CmdButton1_Click(); // Back
    void CmdButton2_Click(); // Next
    void CmdButton3_Click(); // Exit
    void m_chimet_HotKeyPressed(int16_t KeyIndex) override;

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void Form_Resize() override;

private:
    bool saveOne(const QString& box, const QString& param, int number);
    bool locked(const QString& box) const;
    QString boxText(const QString& box) const;
    void setBoxText(const QString& box, const QString& text);

    QString m_probeFolder;
    com::Ref<com::IUnknown> EditBox1, EditBox2;
};

} // namespace pesko06
