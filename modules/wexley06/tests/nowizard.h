#pragma once
// For tests that start the module without its wizard: Start opens none while
// this lives; the module's own wizard comes back after it.
#include "frmback_wexley.h"
#include "module_wexley.h"
#include "wexley.h"

namespace wexley06::test {

struct NoWizard {
    NoWizard() { wexleyModule().showWizard = nullptr; }
    ~NoWizard() { wexleyModule().showWizard = ShowWizard; }
    NoWizard(const NoWizard&) = delete;
    NoWizard& operator=(const NoWizard&) = delete;
};

} // namespace wexley06::test
