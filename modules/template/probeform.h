#pragma once
// The probe page: the probe delay, angle and X-value that the scan geometry
// needs, and a small probe database, one file per probe in the probe folder
// (prb beside the module's library). Choosing a stored probe loads its
// values; Next and Back store the page's values under the typed name (a new
// file, or an overwrite after a question) and hand them to the Inspector.
// In the instrument's DGS mode the probe is the instrument's: name, delay
// and angle are taken from it and locked, only the X-value stays adjustable.
//
#include "probefile.h"
#include "wizardpage.h"

#include <controls/input/graven/interface/graven.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace forms {
class ComboBox;
class Label;
class PictureBox;
} // namespace forms

namespace tmpl {

// The probe folder with a trailing backslash: prb in the folder of the
// module's library, or the folder tests set (an empty text goes back to it).
QString ProbeFolder();
void setProbeFolder(const QString& windowsFolder);
// The probe folder, made when it is missing (a failure is not told: saving a
// probe fails later), with a trailing backslash.
QString MakeProbeFolder();

// Unloading writes no parameter: the probe reaches the parameters only
// through SaveProbe.

class ProbeForm : public StepPage {
    Q_OBJECT

public:
    explicit ProbeForm(Module& module = thisModule());
    ~ProbeForm() override;

    void AttachInspector(Inspector& TheInspector) override;

    // Stores the page's probe (file and parameters); false when the name is
    // refused or the overwrite declined.
    bool SaveProbe();

    // The values as the page holds them.
    const QString& probeFolder() const { return m_probeFolder; }
    int16_t angle() const { return m_angle; }
    float xValue() const { return m_xValue; }
    float delay() const { return m_delay; }
    // The texts of the value pictures: "45 deg", "4.4 µs", "13 mm" or "0.51 in".
    QString angleText() const;
    QString delayText() const;
    QString xValueText() const;

    com::Ref<com::IUnknown> EditBox1;
    com::Ref<com::IUnknown> CmdButton1; // Back
    com::Ref<com::IUnknown> CmdButton2; // Next
    com::Ref<com::IUnknown> CmdButton3; // Exit
    com::Ref<com::IUnknown> TTPic1;
    com::Ref<com::IUnknown> TTPic2;
    com::Ref<graven::_DISpin> ISpin1; // delay
    com::Ref<graven::_DISpin> ISpin2; // angle
    com::Ref<graven::_DISpin> ISpin3; // X-value
    forms::Label* Label1 = nullptr;
    forms::Label* Label2 = nullptr;
    forms::Label* Label3 = nullptr;
    forms::Label* Label4 = nullptr;
    forms::Label* Label5 = nullptr;
    forms::Label* Label6 = nullptr;
    forms::ComboBox* Combo1 = nullptr;
    forms::PictureBox* Picture1 = nullptr; // angle
    forms::PictureBox* Picture4 = nullptr; // X-value
    forms::PictureBox* Picture5 = nullptr; // delay

public slots:
    virtual void Combo1_Click();
    void ISpin1_ValueUp();
    void ISpin1_ValueDown();
    void ISpin2_ValueUp();
    void ISpin2_ValueDown();
    void ISpin3_ValueUp();
    void ISpin3_ValueDown();
    void CmdButton1_Click();
    void CmdButton2_Click();
    void CmdButton3_Click();

protected:
    void design() override;
    void Form_Load() override;
    void SetCaptions() override;
    QStringList focusOrder() const override;
    bool canCycleTo(forms::Control& control) const override;
    QStringList enterTargets() const override;

    // A value changed by a spinner or an arrow key: the weld position fixed
    // later no longer counts. A module whose weld position does not depend on
    // the probe keeps it.
    virtual void Spin_Change();
    // The bounds of the values, at attach, from a probe file and stepped.
    virtual ProbeLimits limits() const { return {}; }
    // The bounds of the values loaded from a probe file (default: limits()).
    virtual ProbeLimits fileLimits() const { return limits(); }
    // In DGS mode a probe that is not listed gives way to the first one listed.
    virtual bool selectsFirstInDgs() const { return false; }
    // Whether a probe file's stored angle and X-value are taken (false: the
    // file counts as missing or corrupted and the page keeps its values).
    virtual bool takesProbeValues(float angle, float xValue) const { return true; }
    // A probe file that could not be written: the operator is told; answers
    // whether the page's values still reach the parameters and the page is
    // left (by default they do).
    virtual bool ProbeFileNotWritten();

private:
    void FillComboBox();
    bool ProbeFileValid(const QString& path);
    bool IsValidName(const QString& Text) const;
    void Picture1_Paint();
    void Picture4_Paint();
    void Picture5_Paint();
    QString editText() const;
    void setEditText(const QString& text);
    bool editLocked() const;
    void setDGSControls(bool dgs);

    QString m_probeFolder;
    QString m_probeName;
    int16_t m_angle = 0;
    float m_xValue = 0;
    float m_delay = 0;
    bool m_selecting = false;
};

} // namespace tmpl
