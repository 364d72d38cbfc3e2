#pragma once
// The plate-crossing probe location monitor: the template's monitor, which
// allows a new zero line up to 250 mm past the L zero (in both unit systems)
// and names its hidden buttons before the captions.
#include <locationform.h>

namespace brisel06 {

class LocationForm : public tmpl::LocationForm {
    Q_OBJECT

public:
    explicit LocationForm(tmpl::Module& module = tmpl::thisModule());
    ~LocationForm() override;

protected:
    void SetCaptions() override;
    float ZeroWindowMm() const override { return 250; }
};

} // namespace brisel06
