#pragma once
// The long-weld post-processing window: the template's window with the
// module's status bar name, no real-shape side view, no note on images
// normalised to the DAC when a file opens, no repainting of the menu bar
// after an imported scale was saved or a view page printed, the view page's
// picture sized to whole millimetres halves to even, and the module's scan
// set-up page and instrument settings sheet (both closed by Escape).
#include <ppform.h>

namespace marnix06 {

class PPForm : public tmpl::PPForm {
    Q_OBJECT

public:
    explicit PPForm(tmpl::Module& module = tmpl::thisModule());

protected:
    void design() override;
    bool ShowsDacNotice() const override { return false; }
    bool RefreshesAfterScaleSave() const override { return false; }
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override;
    std::unique_ptr<tmpl::PPInfoPage> newInstrumentSheet() override;
    tmpl::ViewPageStyle viewPageStyle() const override;
};

// Makes the module open its stored inspections in this window.
void UseLongWeldPostProcessing(tmpl::Module& module);

} // namespace marnix06
