#pragma once
// The plate-crossing on-line imaging window: the template's window and tick
// on a flat plate. It has no pipe outline, carries its own colour-scale strip,
// never switches the control's active display, takes the right part of a
// centred 640 x 444-pixel area whose left part holds the instrument's small
// A-scan window, and names the control's mode 0 "Sorvik 2006 Imaging".
// Saving keeps the strip and the display as they are.
#include <inspform.h>

namespace brisel06 {

class InspForm : public tmpl::InspForm {
    Q_OBJECT

public:
    explicit InspForm(tmpl::Module& module = tmpl::thisModule());
    ~InspForm() override;

    void cmdSave_Click() override;
    void Fenwright1_ModeChanged(int32_t Mode) override;

    // The window's own colour-scale strip (Brantle06 IColScale).
    com::Ref<com::IUnknown> IColScale1;

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void showActive(bool) override {}
    com::Ref<brantle06::_IColScale> colourScale() const override;
    void placeBesideZoomed(forms::Control& image) override;
    double smallWindowLeft() override;
    void showRealShape() override {}

private:
    forms::Control& strip();
    // Each step passed over when it fails, then the default pointer.
    void resumeAfterSave() override;
};

} // namespace brisel06
