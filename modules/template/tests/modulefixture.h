#pragma once
// A module's Inspector on a clean settings key and a scripted bus, the data
// root laid out with the language libraries: what every module's own tests
// of its identity and parameters start from.
#include "testsupport/buildfiles.h"

#include <inspector.h>
#include <moduleclass.h>

#include <ports/scripted.h>
#include <registry/key.h>
#include <system/setup.h>

#include <gtest/gtest.h>
#include <memory>

namespace tmpl::test {

// InspectorT is the module's Inspector class, built without arguments.
template <class InspectorT>
class ModuleFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty()); }
    explicit ModuleFixture(Module& module) : module_(module)
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        module_.resetContext();
    }
    ~ModuleFixture() override { module_.resetContext(); }
    // A value of the settings every module shares.
    static void setCommon(const char16_t* name, const char* value)
    {
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot).writeString(name, QString::fromLatin1(value));
    }
    static com::Ref<InspectorT> started()
    {
        auto inspector = com::make<InspectorT>();
        inspector->Start();
        return inspector;
    }

    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};

private:
    Module& module_;
};

} // namespace tmpl::test
