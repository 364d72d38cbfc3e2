/*
 * Gives A-scan tests a bus, a registered class and an empty form; the control itself exists only
 * after a test or its SetUp calls place(). Teardown then goes in a fixed order: stop the
 * operation, release the control, unload the form.
 */
#pragma once
// A form with an A-scan control placed on it by ProgID, on a port bus of
// the test's choosing (a scripted digitizer unless told otherwise).
#include "pirel35ctrl.h"

#include <com/create.h>
#include <forms/form.h>
#include <forms/site.h>
#include <ports/bus.h>
#include <ports/digitizer_map.h>
#include <ports/scripted.h>

#include <gtest/gtest.h>
#include <memory>

namespace pirel35::test {

namespace dig = ports::digitizer;
inline constexpr uint16_t kBase = dig::kDefaultBase;
inline constexpr uint16_t kControlPort = kBase + dig::kControl;
inline constexpr uint16_t kDataPort = kBase + dig::kData;

inline std::unique_ptr<ports::ScriptedBackend> scriptedDigitizer()
{
    auto b = std::make_unique<ports::ScriptedBackend>();
    b->setValue(kBase + dig::kIdentification, dig::kIdentificationValue);
    b->setValue(kControlPort, dig::kStatusTriggered); // every shot complete at once
    b->setValue(kDataPort, dig::kZeroLevel);
    return b;
}

class AScanTest : public ::testing::Test {
protected:
    explicit AScanTest(std::unique_ptr<ports::Backend> backend = scriptedDigitizer()) : bus(std::move(backend)) {}
    ~AScanTest() override
    {
        // A test that never called place() has no control, and ctrl is still null then.
        if (ax)
            ctrl->StopOperation();
        ax.reset();
        form.Unload();
    }

    void place(bool designMode = false)
    {
        form.Load();
        form.setDesignMode(designMode);
        ax = forms::placeControl<_DPirel35>(form, QString::fromLatin1(kProgId), QStringLiteral("AScan1"));
        // ctrl borrows the object that ax keeps alive, so it must not be used once ax is reset.
        ctrl = dynamic_cast<CPirel35Ctrl*>(ax.get());
        ASSERT_NE(ctrl, nullptr);
    }
    ports::ScriptedBackend& script() { return bus.backend<ports::ScriptedBackend>(); }

    // Members are destroyed in reverse order, so the bus, declared first, outlives the form and
    // the control.
    ports::ScopedBus bus;
    com::ClassRegistration registration{classEntry()};
    forms::Form form;
    com::Ref<_DPirel35> ax;
    CPirel35Ctrl* ctrl = nullptr;
};

} // namespace pirel35::test
