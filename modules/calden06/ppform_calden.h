#pragma once
// The expert's post-processing window as far as the Reader needs it: the
// imaging control that takes the file's two blocks and the status bar with
// the file's name. Its menus and tools come with the window itself.
#include <ppwindow.h>

#include <com/unknown.h>

namespace calden06 {

class PPForm : public tmpl::PPWindow {
    Q_OBJECT

public:
    explicit PPForm(tmpl::Module& module);

    // Keeps the Reader and hands its blocks to Drossel1.
    void InitReader(tmpl::Reader& TheReader) override;

    com::Ref<com::IUnknown> Drossel1;

protected:
    void design() override;
    // No menus yet: nothing of the template's window to set up.
    void Form_Load() override {}
};

// Opens PPForm for every file the Reader reads whole.
void UseExpertPostProcessing(tmpl::Module& module);

} // namespace calden06
