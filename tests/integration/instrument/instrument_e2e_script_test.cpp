// The main path of the end-to-end suite from a script, as a host that drives
// the instrument late-bound does: created by its ProgID, initialised on the
// simulated boards, shown, adjusted, read, printed and released.
#include "e2e.h"

#include <com/scripthost.h>
#include <forms/msgbox.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <print/printer.h>
#include <print/printers.h>
#include <registry/registry.h>

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(EndToEndScript, MainPathOnTheSimulatedBoards)
{
    ASSERT_TRUE(e2e::registerInstrumentLibraries());
    const QString key = QStringLiteral("Software\\Sorvik2006\\E2EScript");
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, key);
    auto boxes = std::make_shared<forms::test::MessageBoxes>();
    auto previous = forms::setMessageResponder(boxes);
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    print::printer().selectDevice(print::kPdfPrinter);
    QDir(print::outputFolder()).removeRecursively();

    com::ScriptHost host;
    QStringList out, err;
    host.setOutput([&out](const QString& s) { out << s; });
    host.setErrorOutput([&err](const QString& s) { err << s; });
    const bool ok = host.run(QStringLiteral(R"(
        var inst = CreateObject("Dravik36.Instrument");
        print(inst.Initialize("E2EScript"));
        inst.AScanColorScheme = 0;
        inst.SetAppInfo(1, "Results");
        inst.ShowLargeWindow();
        inst.Gain.Value = 32;
        inst.Range.Value = 50;
        sleep(400);
        // The back wall: the strongest echo after the initial pulse.
        var v = new Array(400).fill(0);
        inst.GetValues(v);
        var at = 20;
        for (var i = 20; i < v.length; ++i)
            if (v[i] > v[at]) at = i;
        var wall = at * 50 / 399;
        inst.SetGate(0, Math.max(1, wall - 4), 8);
        inst.ASwitch.Value = 1;
        sleep(300);
        print(inst.Gain.Value, inst.Range.Value, inst.ASwitch.Value, v.length, v[at] > 200);
        print(Math.abs(inst.AStart.Value - Math.max(1, wall - 4)) < 0.6, inst.AWidth.Value);
        inst.PrintResults();
        inst.ShowSmallWindow(0, 0);
        sleep(300);
        inst.GetValues(v);
        print(v[at] > 100, inst.IsFreezed);
        inst.HidePRWindow();
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    ASSERT_EQ(out.size(), 4) << out.join(u'\n').toStdString();
    EXPECT_EQ(out[0], QStringLiteral("0"));
    EXPECT_EQ(out[1], QStringLiteral("32 50 1 400 true"));
    EXPECT_EQ(out[2], QStringLiteral("true 8"));
    EXPECT_EQ(out[3], QStringLiteral("true false"));
    EXPECT_EQ(QDir(print::outputFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
    host.releaseObjects();
    EXPECT_EQ(e2e::shownTopLevel(), nullptr);
    EXPECT_TRUE(boxes->shown().empty());
    forms::setMessageResponder(previous);
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, key);
}

} // namespace
