// The main path of the end-to-end suite from a script, as a host that drives
// the instrument late-bound does: created by its ProgID, initialised on the
// simulated boards, shown, adjusted, read, printed and released.
#include "testsupport/buildfiles.h"
#include "e2e.h"

#include <com/scripthost.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/msgbox.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <print/printer.h>
#include <print/printers.h>
#include <registry/registry.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A script host on the simulated boards with recorded message boxes, as a
// host that drives the instrument late-bound has it.
class EndToEndScript : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(e2e::registerInstrumentLibraries()); }
    EndToEndScript()
    {
        bus->stopMemoryLog(); // a host's boards log nothing unless asked to
        host.setOutput([this](const QString& s) { out << s; });
        host.setErrorOutput([this](const QString& s) { err << s; });
    }
    ~EndToEndScript() override { forms::setMessageResponder(previous); }

    std::shared_ptr<forms::test::MessageBoxes> boxes = std::make_shared<forms::test::MessageBoxes>();
    std::shared_ptr<forms::MessageResponder> previous = forms::setMessageResponder(boxes);
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    com::ScriptHost host;
    QStringList out, err;
};

TEST_F(EndToEndScript, MainPathOnTheSimulatedBoards)
{
    const QString key = QStringLiteral("Software\\Sorvik2006\\E2EScript");
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, key);
    print::printer().selectDevice(print::kPdfPrinter);
    QDir(print::outputFolder()).removeRecursively();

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
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, key);
}

// The operator's part of a calibration: the measurement menu's AUTOCAL, the
// two steps of the calibration dialog (each given time to take its echo),
// Autocal, and Apply on the result. What the result dialog showed is kept.
class CalibratingOperator {
public:
    CalibratingOperator()
    {
        previous_ = forms::setModalHandler([this](forms::Form& f) { answer(f); });
    }
    ~CalibratingOperator() { forms::setModalHandler(previous_); }
    QStringList seen;

private:
    static void click(forms::Form& f, const char* name)
    {
        auto* b = dynamic_cast<forms::CommandButton*>(f.controlNamed(QString::fromLatin1(name)));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->Enabled()) << name;
        b->click();
    }
    void answer(forms::Form& f)
    {
        const QString form = QString::fromLatin1(f.metaObject()->className()).section(u':', -1);
        seen << form;
        if (form == u"frmMeasMenu") {
            click(f, "Command1"); // AUTOCAL
        } else if (form == u"frmAutoCal") {
            e2e::runFor(600); // gate A's echo time, MTD-s(A) the gate start
            click(f, "Command2");
            e2e::runFor(600); // gate B's
            click(f, "Command2");
            click(f, "Command1"); // Autocal
        } else if (form == u"frmAutoCal2") {
            click(f, "Command2"); // Apply
        } else {
            f.Hide();
        }
    }
    forms::ModalHandler previous_;
};

TEST_F(EndToEndScript, CalibrationOnTheSimulatedBlockFindsItsVelocityAndTheProbeDelay)
{
    // The 25 mm steel block (5920 m/s) under the simulated probe's delay
    // line: gate A on the first back wall from 25 mm, gate B on the second
    // from 50 mm, peak timing, at a range that shows both.
    const QString key = QStringLiteral("Software\\Sorvik2006\\E2ECal");
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, key);
    const double delay = bus.backend<ports::Simulation>().testBlock().parameters().probeDelayUs;
    ASSERT_GE(delay, 0.2);

    ASSERT_TRUE(host.run(QStringLiteral(R"(
        var inst = CreateObject("Dravik36.Instrument");
        print(inst.Initialize("E2ECal"));
        inst.ShowLargeWindow();
        inst.Gain.Value = 34;
        inst.USVelocity.Value = 5920;
        inst.Range.Value = 60;
        inst.MeasMode.Value = 1;
        inst.SetGates(3, true, 10, 25, 6, true, 10, 50, 6);
        sleep(400);
    )"))) << host.errorText().toStdString();

    // The operator opens the measurement menu (the Δ button) and calibrates.
    forms::Form* panel = nullptr;
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->window() && f->window()->isVisible())
            panel = f;
    ASSERT_NE(panel, nullptr);
    auto* delta = dynamic_cast<forms::CommandButton*>(panel->controlNamed(QStringLiteral("CmdDelta")));
    ASSERT_NE(delta, nullptr);
    {
        CalibratingOperator technician;
        delta->click();
        EXPECT_EQ(technician.seen, (QStringList{QStringLiteral("frmMeasMenu"), QStringLiteral("frmAutoCal"),
                                                QStringLiteral("frmAutoCal2")}));
    }
    EXPECT_TRUE(boxes->shown().empty()) << "no \"Wrong Values!\"";

    // Calibrated: the back wall's sound path, read off the trace as the
    // display shows it, is the block's thickness.
    ASSERT_TRUE(host.run(QStringLiteral(R"(
        print(inst.USVelocity.Value, inst.ProbeDelay.Value);
        inst.Range.Value = 40;
        sleep(400);
        var v = new Array(400).fill(0);
        inst.GetValues(v);
        var at = 40;
        for (var i = 40; i < v.length; ++i)
            if (v[i] > v[at]) at = i;
        var k = inst.USVelocity.Value / 2000;
        print((inst.DisplayDelay.Value - inst.ProbeDelay.Value) * k + at * inst.Range.Value / 399);
        inst.HidePRWindow();
    )"))) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    ASSERT_EQ(out.size(), 3) << out.join(u'\n').toStdString();
    EXPECT_EQ(out[0], QStringLiteral("0"));
    const QStringList calibrated = out[1].split(u' ');
    ASSERT_EQ(calibrated.size(), 2);
    EXPECT_NEAR(calibrated[0].toDouble(), 5920, 59.2) << "velocity within 1 %";
    EXPECT_NEAR(calibrated[1].toDouble(), delay, 0.05) << "probe delay within 0.05 µs";
    EXPECT_NEAR(out[2].toDouble(), 25, 0.25) << "the back wall reads the block's thickness";
    host.releaseObjects();
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, key);
}

TEST_F(EndToEndScript, APanelThatCannotBeBuiltRaisesItsErrorAndLeavesTheInstrumentWhole)
{
    // The menu and spectrum controls' library is not registered: the panel
    // cannot place them. The script gets the error; the instrument goes on
    // without a panel, shows it once the library is there, and is released.
    const QString kestle = QFileInfo(testsupport::builtLibrary(u"Dravik36.so")).absolutePath() + QStringLiteral("/Kestle35.so");
    ASSERT_EQ(com::registerLibrary(kestle, true), com::S_OK);
    const bool ok = host.run(QStringLiteral(R"(
        var inst = CreateObject("Dravik36.Instrument");
        print(inst.Initialize("E2EFail"));
        try {
            inst.ShowLargeWindow();
            print("shown");
        } catch (e) {
            print(e.number != 0);
        }
        inst.Gain.Value = 31;
        print(inst.Gain.Value);
    )"));
    const bool registered = com::registerLibrary(kestle) == com::S_OK;
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    ASSERT_TRUE(registered);
    EXPECT_EQ(e2e::shownTopLevel(), nullptr) << "no half-built panel";
    ASSERT_TRUE(host.run(QStringLiteral(R"(
        inst.ShowLargeWindow();
        print("shown");
        inst.HidePRWindow();
    )"))) << host.errorText().toStdString();
    EXPECT_EQ(out, (QStringList{QStringLiteral("0"), QStringLiteral("true"), QStringLiteral("31"),
                                QStringLiteral("shown")}));
    host.releaseObjects();
    EXPECT_EQ(e2e::shownTopLevel(), nullptr);
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006\\E2EFail"));
}

} // namespace
