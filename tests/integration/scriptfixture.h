#pragma once
// A script host as a module's host runs it on the simulated boards: what the
// script prints and reports as errors collected, every form a Start loaded
// unloaded at the end.
#include <com/scripthost.h>
#include <forms/form.h>
#include <ports/scripted.h>

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class ScriptFixture : public ::testing::Test {
protected:
    ScriptFixture()
    {
        host.setOutput([this](const QString& s) { out << s; });
        host.setErrorOutput([this](const QString& s) { err << s; });
    }
    ~ScriptFixture() override
    {
        forms::UnloadForms();
        host.releaseObjects();
    }
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::ScriptHost host;
    QStringList out, err;
};
