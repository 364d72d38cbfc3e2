#pragma once
// The scan set-up of a stored inspection, read only: scan index, skip, base,
// the coupling and swivel monitors, the weld and pipe sizes, and three check
// boxes that keep what the file holds whatever is clicked.
#include "ppwindow.h"

namespace forms {
class CheckBox;
class Label;
class PictureBox;
template <class T>
class ControlArray;
} // namespace forms

namespace tmpl {

class PPSetup : public PPInfoPage {
    Q_OBJECT

public:
    explicit PPSetup(Module& module = thisModule());

    void AttachReader(Reader& TheReader) override;

    com::Ref<com::IUnknown> EditBox1, EditBox2, EditBox3, EditBox4, EditBox5, EditBox6, EditBox7, EditBox8,
        EditBox9;
    com::Ref<com::IUnknown> TTPic1, TTPic2, TTPic3, TTPic4;
    forms::PictureBox* Picture8 = nullptr; // the skip sketch
    forms::PictureBox* Picture2 = nullptr; // the microphone bar
    forms::ControlArray<forms::Label>* Label1 = nullptr; // the monitors' captions (7, 8, 9)
    forms::CheckBox* chkAbove = nullptr;   // heat-affected zone
    forms::CheckBox* chkMulti = nullptr;   // multi-echo
    forms::CheckBox* ChkDac = nullptr;     // normalised to the DAC
    // Escape (modules whose page has it; see EscapeCloses).
    forms::CommandButton* Command2 = nullptr;

public slots:
    void chkAbove_Click();
    void chkMulti_Click();
    void ChkDac_Click();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    virtual void SetCaptions();
    // Where the pipe radius stands, the root option of a module that has one:
    // its caption Label1(0) "Root" and the picture box Picture1 beneath it.
    forms::PictureBox* designRootOption();
    // The root option's picture of a stored file: icon 102 without the root
    // gate, 103 with it, from the module's resources.
    void showRootIcon(forms::PictureBox* picture, Reader& TheReader) const;

    // ---- override points
    // A hidden button with the Cancel role (Command2) closes the page on
    // Escape; the template's page has none.
    virtual bool EscapeCloses() const { return false; }
    // The hidden Escape button's name (its caption is "Command1").
    virtual QString escapeButtonName() const { return QStringLiteral("Command2"); }
    // The pipe-radius box with its label and sketch (a flat part has none).
    virtual bool ShowsPipeRadius() const { return true; }
    // What chkAbove shows and keeps, and its caption's text number (the
    // template's: the heat-affected zone).
    virtual int16_t keptAbove(Reader& TheReader) const;
    virtual int aboveCaption() const { return 540; }
    // The lengths in the file's unit; AttachReader shows each rounded to d
    // decimals (0 in millimetres, 2 in inches) with a blank and the unit.
    QString length(float value) const;
    // Scan index, skip, weld thickness and width, base and the coupling and
    // swivel monitors' boxes (EditBox1 to EditBox8).
    void fillScanBoxes(Reader& TheReader);

    QString m_unit;
    int16_t m_above = 0, m_multi = 0, m_dac = 0;
};

} // namespace tmpl
