#pragma once
// The information pages of a stored TOFD scan: the two probes (PPProbe) and
// the scan's set-up (PPSetup), read only, kept on top of the window they
// were opened over, which Close and Escape enable again.
#include <ppwindow.h>

namespace pesko06 {

class PPProbe : public tmpl::PPInfoPage {
    Q_OBJECT

public:
    explicit PPProbe(tmpl::Module& module = tmpl::thisModule());
    void AttachReader(tmpl::Reader& TheReader) override;

    com::Ref<com::IUnknown> EditBox1, EditBox2;

protected:
    void design() override;
    void Form_Load() override;
};

class PPSetup : public tmpl::PPInfoPage {
    Q_OBJECT

public:
    explicit PPSetup(tmpl::Module& module = tmpl::thisModule());
    // Its captions stay as designed.
    void AttachReader(tmpl::Reader& TheReader) override;

    // EditBox1 averaging, 2 thickness, 3 region length, 4 base 1, 5 base 2,
    // 6 region width, 7 the scan direction.
    std::array<com::Ref<com::IUnknown>, 7> EditBox;
    com::Ref<com::IUnknown> Picture10, Picture12;

protected:
    void design() override;
    void Form_Load() override;
};

} // namespace pesko06
