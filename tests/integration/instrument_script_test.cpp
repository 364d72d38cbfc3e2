// The instrument driven from a script, as a host drives it: created by its
// ProgID through the registered libraries, on the simulated boards.
#include "testsupport/buildfiles.h"
#include <com/create.h>
#include <com/scripthost.h>
#include <com/server.h>
#include <controls/ascan/interface/pirel35.h>
#include <forms/form.h>
#include <forms/site.h>

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using namespace com::literals;

// The A-scan control lives on a window of the host; the script asks the host for it.
com::Ref<_DPirel35> g_hostControl;
// Each CreateObject("Host.AScan") yields this one control. The reference added here belongs to the
// caller, and the fixture must have set g_hostControl first, as a null pointer would be
// dereferenced.
com::IUnknown* hostControl()
{
    com::IUnknown* p = g_hostControl.get();
    p->AddRef();
    return p;
}

class InstrumentScript : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Dravik36.so")), com::S_OK);
        ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Pirel35.so")), com::S_OK);
    }
    InstrumentScript()
    {
        host.setOutput([this](const QString& s) { out << s; });
        host.setErrorOutput([this](const QString& s) { err << s; });
        window.Load();
        g_hostControl = forms::placeControl<_DPirel35>(window, QString::fromLatin1(pirel35::kProgId),
                                                       QStringLiteral("Pirel35"));
    }
    // The script's objects go first, since they may still refer to the control; then the control
    // is stopped and its last reference here dropped while its window is still loaded.
    ~InstrumentScript() override
    {
        host.releaseObjects();
        g_hostControl->StopOperation();
        g_hostControl.reset();
        window.Unload();
    }
    forms::Form window;
    // Makes the name creatable for as long as the fixture lives; declared before the script host,
    // so it outlasts it.
    com::ClassRegistration hostObject{com::ClassEntry{"3c1b2f7e-9a53-4d0e-8f64-5e2a7d91c0b4"_guid, "Host.AScan",
                                                      "", com::Threading::Apartment, "AScan", &hostControl, {}}};
    com::ScriptHost host;
    QStringList out, err;
};

TEST_F(InstrumentScript, FiresAndReadsATraceWithTheBackWallEcho)
{
    // The search starts at point 20 to pass over the initial pulse. The echo is due at 13.75 +
    // 1.63 = 15.38 mm; at about 0.25 mm a point that is near point 61, inside 58 to 64. The
    // repeat, 13.75 mm further on, comes near point 116, past the quiet stretch of 70 to 104.
    const bool ok = host.run(QStringLiteral(R"(
        var inst = CreateObject("Dravik36.Instrument");
        print(inst.Initialize("Quolan", 800, 576, "Korin3-5"));
        print(inst.InstrumentName);
        var ascan = CreateObject("Host.AScan");
        inst.AScan = ascan;
        inst.Fire(true);
        sleep(300);
        var v = new Array(400).fill(0);
        inst.GetValues(v);
        // After the initial pulse the strongest echo is the back wall of the
        // 25 mm block: 13.75 mm on the display at the default 3255 m/s, after
        // the probe's delay line of 1 µs (1.63 mm), with nothing much before
        // its first repeat.
        var at = 20;
        for (var i = 20; i < v.length; ++i)
            if (v[i] > v[at]) at = i;
        var quiet = 0;
        for (var i = 70; i < 105; ++i)
            quiet = Math.max(quiet, v[i]);
        print(v.length, at >= 58 && at <= 64, v[at] > 200, quiet < v[at] / 5);
        inst.Fire(false);
        inst.AScan = null;
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    // One entry for each print call; a shorter list must stop the test before it is indexed below.
    ASSERT_EQ(out.size(), 3) << out.join(u'\n').toStdString();
    EXPECT_EQ(out[0], QStringLiteral("0"));
    EXPECT_EQ(out[1], QStringLiteral("Korin3-5"));
    // The last print joins its four values with spaces.
    EXPECT_EQ(out[2], QStringLiteral("400 true true true"));
}

} // namespace
