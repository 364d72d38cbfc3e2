// The encoder applet as the Control Panel runs it and the position control as
// a host uses it afterwards: an encoder added through CPlApplet (calibrated
// over 300 mm turned in the simulated encoder's window, tested, named on the
// on-screen keyboard) is stored, and the position control lists it and counts
// under its factor.
#include "testsupport/buildfiles.h"
#include <com/create.h>
#include <com/dispatch.h>
#include <com/scripthost.h>
#include <com/server.h>
#include <cpl/cpl.h>
#include <encoder/common/records.h>
#include <encoder/common/testing.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <ports/simulation.h>
#include <registry/store.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using forms::test::control;
using forms::test::waitFor;

const QString kOwner = QStringLiteral("Inspection Dept.");

class EncoderApplet : public ::testing::Test {
protected:
    EncoderApplet() : store(dir.filePath(QStringLiteral("registry.db")))
    {
        previous = forms::setMessageResponder(boxes);
        encoder::test::setRegisteredOwner(kOwner);
    }
    ~EncoderApplet() override { forms::setMessageResponder(previous); }
    ports::PulserReceiverBoard& board() { return bus.backend<ports::Simulation>().pulserReceiver(); }

    // The simulated boards' encoder window, as the Control Panel opens it on sim.
    static forms::Form& encoderWindow()
    {
        static forms::Form* window = [] {
            EXPECT_EQ(com::registerLibrary(testsupport::builtLibrary(u"SimBoards.so")), com::S_OK);
            auto encoder = com::createInstance(QStringLiteral("SimBoards.Encoder"));
            com::invoke(com::qobjectOf(encoder.get()), u"ShowWindow", com::CallKind::Method);
            for (forms::Form* f : forms::Forms())
                if (f->Caption() == u"Encoder (simulated)")
                    return f;
            ADD_FAILURE() << "no encoder window";
            std::abort();
        }();
        return *window;
    }
    // The operator turns the encoder forward in its window, a thousand counts
    // a Page Up, in cycles the polling threads can follow.
    void turn(int steps)
    {
        for (int left = steps; left > 0; left -= 1000) {
            forms::test::pressKey(encoderWindow(), forms::vbKeyPageUp);
            waitFor([] { return false; }, 120);
        }
    }

    QTemporaryDir dir;
    reg::ScopedStore store;
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    forms::test::ModalForms modal;
    std::shared_ptr<forms::test::MessageBoxes> boxes = std::make_shared<forms::test::MessageBoxes>();
    std::shared_ptr<forms::MessageResponder> previous;
};

TEST_F(EncoderApplet, AnEncoderAddedThroughTheAppletIsListedAndCountsInThePositionControl)
{
    QString error;
    auto library = cpl::AppletLibrary::open(testsupport::builtLibrary(u"Temblor.cpl"), 0, &error);
    ASSERT_TRUE(library) << error.toStdString();
    ASSERT_EQ(library->applets().size(), 1u);
    ASSERT_EQ(library->applets()[0].name, u"Sorvik Encoders");

    QStringList listed;
    modal.whenModal([&](forms::Form& list) {
        EXPECT_EQ(list.Caption(), u"Sorvik Encoder Settings");
        ASSERT_TRUE(waitFor([&] { return control(list, "btnAdd").Enabled(); }));

        modal.whenModal([&](forms::Form& calibration) {
            EXPECT_EQ(calibration.Caption(), u"Calibrate Encoder");
            forms::test::click(control(calibration, "btnStep1"));
            turn(6000);
            modal.whenModal([&](forms::Form& test) {
                auto& coordinate = control<forms::Label>(test, "lblCoordinate");
                EXPECT_EQ(coordinate.Caption(), u"0.00 mm");
                turn(1000);
                EXPECT_TRUE(waitFor([&] { return coordinate.Caption() == u"50.00 mm"; }))
                    << coordinate.Caption().toStdString();
                // The name dialog comes once the calibration has ended with OK.
                modal.whenModal([&](forms::Form& name) {
                    EXPECT_EQ(name.Caption(), u"Key in the Encoder Name");
                    // "WHEEL 3" on the screen keys: Shift locks the capitals.
                    for (const char* key :
                         {"key16", "key87", "key72", "key69", "key69", "key76", "key16", "key32", "key51"})
                        forms::test::click(control(name, key));
                    EXPECT_EQ(control<forms::TextBox>(name, "edt2010").Text(), u"WHEEL 3");
                    forms::test::click(control(name, "btnSave"));
                });
                forms::test::click(control(test, "btnYes"));
            });
            forms::test::click(control(calibration, "btnStep2"));
        });
        forms::test::click(control(list, "btnAdd"));

        auto& box = control<forms::ListBox>(list, "lstEncoders");
        for (int i = 0; i < box.ListCount(); ++i)
            listed << box.List(i);
        EXPECT_EQ(box.List(box.ListIndex()), u"WHEEL 3");
        forms::test::click(control(list, "btnOK"));
    });
    EXPECT_EQ(library->open(library->applets()[0]), 0);
    EXPECT_EQ(listed, QStringList{u"WHEEL 3"_qs});
    EXPECT_EQ(modal.pending(), 0u);
    EXPECT_TRUE(boxes->shown().empty());

    const encoder::EncoderRecordList stored = encoder::ReadEncoderRecords(encoder::RecordPassword(kOwner));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, u"WHEEL 3");
    EXPECT_EQ(encoder::EncoderRecordBody(stored[0]).right(4), QByteArray::fromHex("CDCC4C3D")); // 0.05 mm
    library.reset();

    // The position control, as a host places it.
    ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Rondel.so")), com::S_OK);
    com::ScriptHost host;
    QStringList out, err;
    host.setOutput([&](const QString& s) { out << s; });
    host.setErrorOutput([&](const QString& s) { err << s; });
    ASSERT_TRUE(host.run(QStringLiteral(R"(
        var w = CreateWindow("Encoder");
        var r = w.PlaceControl("RONDEL.RondelCtrl.1", "Rondel1");
        w.Show();
        r.SelectEncoder("wheel 3");
        print(r.EncoderName);
        r.ResetCounter();
        r.CoorMonitor = true;
    )"))) << host.errorText().toStdString();
    EXPECT_EQ(out, QStringList{u"WHEEL 3"_qs});
    out.clear();
    board().turnEncoder(1000);
    ASSERT_TRUE(host.run(QStringLiteral(R"(
        print(waitFor(function () { return r.Position != 0; }, 3000), r.Position);
        r.CoorMonitor = false;
    )"))) << host.errorText().toStdString();
    EXPECT_EQ(out, QStringList{u"true 50"_qs}); // 1000 steps x 0.05 mm
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    host.releaseObjects();
}

} // namespace
