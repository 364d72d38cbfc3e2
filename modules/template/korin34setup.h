#pragma once
// The instrument settings sheet: a small topmost window over the disabled
// post-processing window that draws the stored pulser-receiver settings as
// text into a picture box (kept as the box's image) and closes with its
// button, which enables the post-processing window again. Its size, captions,
// positions and fonts are the module identity's setupSheetLayout.
#include "moduledecl.h"
#include "ppwindow.h"
#include "prsettings.h"

#include <com/unknown.h>

namespace forms {
class CommandButton;
class PictureBox;
} // namespace forms

namespace tmpl {

class Reader;

class Korin34Setup : public PPInfoPage {
    Q_OBJECT

public:
    explicit Korin34Setup(Module& module = thisModule());
    ~Korin34Setup() override;

    // Keeps the Reader while it draws the sheet, then lets it go.
    void AttachReader(Reader& TheReader) override;

    forms::PictureBox* Picture1 = nullptr;
    com::Ref<com::IUnknown> Command1;
    // Escape (modules whose sheet has it; see EscapeCloses).
    forms::CommandButton* Command2 = nullptr;

public slots:
    void Command1_Click();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;

    // ---- override points
    // A hidden button with the Cancel role (Command2) closes the sheet on
    // Escape; the template's sheet has none.
    virtual bool EscapeCloses() const { return false; }

private:
    void SetCaptions();
    // Picture1 over the window less the button's row, the button centred below it.
    void layOut();
    void DrawSetupSheet();
    // Item k at [x] with its pieces, continuing the line, within room pixels.
    void printItem(double x, double room, int k, const SettingItem& item);
    const SetupSheetLayout& layout() const;
    void endLine();

    Reader* m_reader = nullptr;
};

} // namespace tmpl
