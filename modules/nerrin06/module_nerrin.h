#pragma once
// The floor-map module's class: the template's module with the variables of its
// own. Only the sources that use it include this header; the others name
// it through nerrin.h.
#include "nerrin.h"

#include <moduleclass.h>
#include <modulewith.h>

namespace nerrin06 {

class Nerrin06Module : public tmpl::ModuleWith<Nerrin06Module, Nerrin06Context> {
public:
    Nerrin06Module();

    Nerrin06Context& nerrin() { return own(); }
    void languageLoaded(tmpl::LanguageLoad result) override;

    // Stored maps open in the window make gives (none: the module's own
    // PPForm, as at construction): the Reader parks the map's
    // block in a temporary file, the window is loaded and given the Reader
    // (its InitReader hands the block to its map through PutMapData), and is
    // shown only when the map took it (MapLoaded), else unloaded and the
    // file refused. The temporary file is gone whatever the window did.
    void usePostProcessingWindow(std::function<std::unique_ptr<tmpl::PPWindow>(tmpl::Module&)> make);
};

} // namespace nerrin06
