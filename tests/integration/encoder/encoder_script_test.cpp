// The position control driven from a script as a host drives it: placed by
// its ProgID through the registered library, counting the simulated encoder
// under a stored encoder's factor and telling when it is unplugged.
#include "testsupport/buildfiles.h"
#include <com/create.h>
#include <com/scripthost.h>
#include <com/server.h>
#include <encoder/common/records.h>
#include <encoder/common/testing.h>
#include <encoder/rondel/interface/rondel.h>
#include <ports/simulation.h>
#include <registry/store.h>

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs scripts in a host against a simulated encoder board and compares the lines they print with
// the expected ones. The suite registers the control's library once, and each fixture stores two
// encoder records before a script selects one by name. The test turns or unplugs the encoder
// between script runs, and the script waits for the control to notice.
class EncoderScript : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Rondel.so")), com::S_OK); }
    EncoderScript()
    {
        encoder::test::setRegisteredOwner(QStringLiteral("Inspection Dept."));
        // Two factors, so that a wrong selection shows: 1234 steps give 308.5 under Rope but would
        // give 61.7 under Wheel 2.
        EXPECT_EQ(encoder::WriteEncoderRecords({{QStringLiteral("Wheel 2"), 0.05f}, {QStringLiteral("Rope"), 0.25f}},
                                               encoder::RecordPassword(QStringLiteral("Inspection Dept."))),
                  reg::ERROR_SUCCESS);
        host.setOutput([this](const QString& s) { out << s; });
        host.setErrorOutput([this](const QString& s) { err << s; });
    }
    // The output handlers append to out and err, which are destroyed before host, so the script's
    // objects are released while both still exist.
    ~EncoderScript() override { host.releaseObjects(); }

    ports::PulserReceiverBoard& board() { return bus.backend<ports::Simulation>().pulserReceiver(); }

    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    com::ScriptHost host;
    QStringList out, err;
};

TEST_F(EncoderScript, PlacedByProgIdItCountsAndWatchesThePlug)
{
    ASSERT_TRUE(host.run(QStringLiteral(R"(
        var w = CreateWindow("Encoder");
        var r = w.PlaceControl("RONDEL.RondelCtrl.1", "Rondel1");
        w.Show();
        r.ConnectChanged.connect(function () { print("ConnectChanged", r.EncoderConnected); });
        r.SelectEncoder("  rope ");
        print(r.EncoderName);
        r.ResetCounter();
        r.ConnectMonitor = true;
        r.CoorMonitor = true;
        print(waitFor(function () { return r.EncoderConnected; }, 3000));
    )"))) << host.errorText().toStdString();
    // The name comes back as stored, despite the blanks and lower case asked for. The handler
    // prints while waitFor is still waiting, so its line precedes the wait's own result.
    EXPECT_EQ(out, (QStringList{u"Rope"_qs, u"ConnectChanged true"_qs, u"true"_qs}));
    out.clear();

    board().turnEncoder(1234);
    ASSERT_TRUE(host.run(QStringLiteral(R"(
        print(waitFor(function () { return r.Position != 0; }, 3000), r.Position);
    )"))) << host.errorText().toStdString();
    EXPECT_EQ(out, QStringList{u"true 308.5"_qs}); // 1234 steps x 0.25 mm
    out.clear();

    board().setEncoderConnected(false);
    // w, r and the connected handler live on from the first run, so the unplugging prints through
    // that handler.
    ASSERT_TRUE(host.run(QStringLiteral(R"(
        print(waitFor(function () { return !r.EncoderConnected; }, 3000));
        r.CoorMonitor = false;
        r.ConnectMonitor = false;
        print(r.Position);
    )"))) << host.errorText().toStdString();
    // Position ends at 0, no longer the 308.5 counted before.
    EXPECT_EQ(out, (QStringList{u"ConnectChanged false"_qs, u"true"_qs, u"0"_qs}));
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
}

} // namespace
