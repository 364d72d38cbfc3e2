#pragma once
// The comments pages: frmComments, opened modally from the set-up page, shows
// the Inspector's Comments in a large box with the on-screen keyboard and
// stores what the box holds whenever it closes; PPfrmComments shows a stored
// file's Comments over the post-processing window and stores nothing. Their
// texts are fixed, none comes from the language library, and only the text
// passes: the box's character set is neither applied nor taken.
#include <ppwindow.h>
#include <wizardpage.h>

namespace nerrin06 {

class frmComments : public tmpl::WizardPage {
    Q_OBJECT

public:
    explicit frmComments(tmpl::Module& module = tmpl::thisModule());

    // The box from Comments, then the hot keys.
    void AttachInspector(tmpl::Inspector& TheInspector) override;

    com::Ref<com::IUnknown> EditBox1;
    forms::Timer* Timer1 = nullptr;

public slots:
    void EditBox1_Click();
    void CmdButton3_Click(); // Close
    // 4 and 8 close at the next tick of Timer1; 7 moves between the box and Close.
    void m_chimet_HotKeyPressed(int16_t KeyIndex) override;

protected:
    void design() override;
    void SetCaptions() override;
    // Comments := the box's text (possibly empty), on every way out.
    void WriteBack() override;
    QStringList focusOrder() const override;
    QString focusFallback() const override { return {}; }
};

class PPfrmComments : public tmpl::PPInfoPage {
    Q_OBJECT

public:
    explicit PPfrmComments(tmpl::Module& module = tmpl::thisModule());

    void AttachReader(tmpl::Reader& TheReader) override;

    com::Ref<com::IUnknown> EditBox1;
    com::Ref<com::IUnknown> CmdButton3;

protected:
    void design() override;
    void Form_Load() override;
    // The hidden buttons out of sight, topmost.
    void Form_Resize() override;
};

} // namespace nerrin06
