#pragma once
// The TOFD module's class: the template's module with the variables of its
// own. Only the sources that use it include this header; the others name
// it through pesko.h.
#include "pesko.h"

#include <moduleclass.h>
#include <modulewith.h>

namespace pesko06 {

class Pesko06Module : public tmpl::ModuleWith<Pesko06Module, Pesko06Context> {
public:
    Pesko06Module();

    Pesko06Context& pesko() { return own(); }

    // Stored scans open in the window make gives: TfdMapLoaded is cleared,
    // the window loaded and given the Reader, and shown only when the TOFD
    // data reached its control (else unloaded and the file refused).
    void usePostProcessingWindow(std::function<std::unique_ptr<tmpl::PPWindow>(tmpl::Module&)> make);

    // The gain dialog, modal over the window: it starts from TfdGainValue and
    // leaves its result there (unset: every request is cancelled).
    std::function<void(forms::Form& owner)> showGainDialog;
    // The settings dialog the window's settings timer opens (unset: none).
    std::function<void(forms::Form& owner)> showSettingsDialog;
};

} // namespace pesko06
