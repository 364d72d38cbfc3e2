#pragma once
// A form with a B-scan control placed on it by ProgID, and a host that
// answers the control's requests with a geometry, an A-scan format and a
// DAC curve of the test's choosing.
#include "zunder35ctrl.h"

#include <com/create.h>
#include <forms/form.h>
#include <forms/site.h>
#include <forms/testing.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace zunder35::test {

struct HostAnswers {
    int32_t unit = 0;
    float S = 100, T = 20;
    int16_t alpha = 45, k = 0;
    bool rf = false;
    int32_t P = 400;
    int16_t curveMode = 0;
    int16_t curveValue = 256;
};

class BScanTest : public ::testing::Test {
protected:
    ~BScanTest() override
    {
        ax.reset();
        form.Unload();
    }

    // Creates the control, gives it its stored working mode (as the
    // container's saved properties do before the window exists) and places it.
    void place(int32_t workingMode = zunInspection, bool designMode = false)
    {
        form.Load();
        form.setDesignMode(designMode);
        auto placed = com::createInstance<forms::IPlacedControl>(QString::fromLatin1(kProgId));
        ctrl = dynamic_cast<CZunder35Ctrl*>(placed.get());
        ASSERT_NE(ctrl, nullptr);
        auto stored = ctrl->persisted();
        stored.WorkingMode = workingMode;
        ctrl->setPersisted(stored);
        placed->Place(form, QStringLiteral("BScan1"), nullptr);
        ax = placed.as<_DZunder35>();
        form.Show();
        QObject::connect(ctrl, &CZunder35Ctrl::GeometryRequest,
                         [this](int32_t& u, float& s, float& t, int16_t& a, int16_t& k) {
                             u = host.unit, s = host.S, t = host.T, a = host.alpha, k = host.k;
                         });
        QObject::connect(ctrl, &CZunder35Ctrl::AScanInfoRequest, [this](float range, vb::Bool& rf, int32_t& p) {
            requiredRange = range;
            rf = vb::Bool(host.rf);
            p = host.P;
        });
        QObject::connect(ctrl, &CZunder35Ctrl::DACRequest, [this](int16_t& mode, events::CurveBuffer points) {
            mode = host.curveMode;
            std::fill(points.begin(), points.end(), host.curveValue);
        });
    }

    // An A-scan of P samples, all v.
    std::vector<int16_t> flat(int16_t v) const { return std::vector<int16_t>(size_t(host.P), v); }

    forms::test::Harness world;
    com::ClassRegistration registration{classEntry()};
    forms::Form form;
    com::Ref<_DZunder35> ax;
    CZunder35Ctrl* ctrl = nullptr;
    HostAnswers host;
    float requiredRange = 0;
};

} // namespace zunder35::test
