#pragma once
// The plate-crossing post-processing window: the template's window without
// the real-shape side view, its status bar named StatusBar (the identity's),
// the menu bar left as it is after an imported scale was saved or a view page
// printed (whose picture is sized to whole millimetres), the module's set-up
// page, and a report without pipe-radius lines.
#include <ppform.h>

namespace brisel06 {

class PPForm : public tmpl::PPForm {
    Q_OBJECT

public:
    explicit PPForm(tmpl::Module& module = tmpl::thisModule());

protected:
    void design() override;
    bool RefreshesAfterScaleSave() const override { return false; }
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override;
    tmpl::ReportStyle reportStyle() const override;
    tmpl::ViewPageStyle viewPageStyle() const override;
};

// Makes the module open its stored inspections in this window.
void UsePlateCrossingPostProcessing(tmpl::Module& module);

} // namespace brisel06
