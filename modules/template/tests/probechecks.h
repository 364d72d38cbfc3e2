#pragma once
// The check the probe page tests of the modules whose spinners leave the
// weld-position flag alone make alike: each spinner case run from a reopened
// page with the flag set and cleared.
#include "probefixture.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace tmpl::test {

template <class Form>
class ProbePageChecks : public ProbeFixture<Form> {
protected:
    using typename ProbeFixture<Form>::SpinCase;

    // Each case from its stored value: the page's value after the step, and
    // the weld flag as it was before.
    void expectSpinsLeaveTheWeldFlag(std::initializer_list<SpinCase> cases)
    {
        this->start();
        for (const SpinCase& c : cases) {
            this->param(c.param).setValue(vb::Variant(c.start));
            for (int16_t flag : {int16_t(1), int16_t(0)}) {
                this->inspector->SetWeldPositionSet(flag);
                this->reopen();
                this->step(c);
                EXPECT_EQ(c.value(this->form), c.expected) << c.param << " from " << c.start;
                EXPECT_EQ(this->weldFlag(), flag) << "the probe's values do not touch the weld position";
            }
        }
    }
};

} // namespace tmpl::test
