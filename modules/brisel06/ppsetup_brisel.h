#pragma once
// The plate-crossing set-up page of a stored inspection: the template's page
// without the pipe-radius box, with the picture of the root option and a
// hidden Cancel button (Escape closes it).
#include <ppsetup.h>

namespace brisel06 {

class PPSetup : public tmpl::PPSetup {
    Q_OBJECT

public:
    explicit PPSetup(tmpl::Module& module = tmpl::thisModule());
    ~PPSetup() override;

    void AttachReader(tmpl::Reader& TheReader) override;

    forms::PictureBox* Picture1 = nullptr; // the root option's picture

protected:
    void design() override;
    void SetCaptions() override;
    bool EscapeCloses() const override { return true; }
    QString escapeButtonName() const override { return QStringLiteral("Command1"); }
    bool ShowsPipeRadius() const override { return false; }
};

} // namespace brisel06
