#pragma once
// The combined C-scan module's class: the template's module with the variables of its
// own. Only the sources that use it include this header; the others name
// it through vendal.h.
#include "vendal.h"


#include <moduleclass.h>
#include <modulewith.h>

namespace vendal06 {

class Vendal06Module : public tmpl::ModuleWith<Vendal06Module, Vendal06Context> {
public:
    explicit Vendal06Module(tmpl::ModuleIdentity identity);

    Vendal06Context& vendal() { return own(); }
    void languageLoaded(tmpl::LanguageLoad result) override;
    // CSMode is the on-line colour scale's mode at the moment of saving.
    void writingTailRecords(tmpl::Inspector& inspector) override;

    // The post-processing window of a method (1 pulse echo, else attenuation),
    // made when a Reader opens a file (this module's own by default); none:
    // nothing opens.
    std::function<std::unique_ptr<tmpl::PPWindow>(tmpl::Module&, int16_t method)> makeWindow;

private:
    std::unique_ptr<tmpl::PPWindow> opening_; // made for the file being opened
};

} // namespace vendal06
