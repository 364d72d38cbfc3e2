// The calibration module as the host shell reaches it, through registration
// only: listed under "Calibration" with no description or icon, started, the
// simulated probe placed at the two bases with the operator's hot keys, Esc,
// the new air velocity and offset in the registry, and the expert module
// handing them to its position control.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <tests/integration/hostfixture.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <registry/key.h>
#include <registry/registry.h>
#include <system/setup.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString kCaption = QStringLiteral("Sorvik Airborne Ultrasound Velocity Setup");

class CalibrationHost : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        // Installed as the run script installs them, so that what the module
        // writes beside itself (its probes) stays in the data root.
        installAsTheRunScriptDoes(u"Calibration.so", {"Calibration", "Calden06", "Dravik36", "Pirel35", "Graven",
                                                      "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                      "Corvex2006"});
    }
    CalibrationHost() { reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006"); }

    static std::optional<QString> stored(const char16_t* name)
    {
        return reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006").readString(name);
    }
    void place(float mm)
    {
        com::invoke(probe.get(), u"Distance", com::CallKind::Let, {{vb::Variant(mm)}});
        settle(120);
    }

    com::Ref<com::IUnknown> probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
};

TEST_F(CalibrationHost, ListedUnderItsWordStartedAndTheCalibrationStored)
{
    ASSERT_TRUE(probe);
    // Sound at 343 m/s with a 20 mm offset: the bases give counts the module turns back into these.
    com::invoke(probe.get(), u"TrueVelocity", com::CallKind::Let, {{vb::Variant(0.0343f)}});
    com::invoke(probe.get(), u"TrueZero", com::CallKind::Let, {{vb::Variant(20.0f)}});

    sorvikhost::HostShell shell;
    const auto entry = std::find_if(shell.modules().begin(), shell.modules().end(), [](const auto& m) {
        return m.name == QStringLiteral("Calibration");
    });
    ASSERT_NE(entry, shell.modules().end()) << "listed although it has no Title or Icon";
    EXPECT_EQ(entry->title, QStringLiteral("Calibration"));
    EXPECT_TRUE(entry->description.isEmpty());
    EXPECT_TRUE(entry->icon.isNull());
    EXPECT_TRUE(entry->readerProgId.isEmpty()) << "for starting only";

    ASSERT_TRUE(shell.start(QStringLiteral("Calibration")));
    forms::test::advance(100);
    forms::Form* w = shown(kCaption);
    ASSERT_NE(w, nullptr) << "the calibration window is shown";
    EXPECT_FALSE(shell.window().Visible());

    place(60);
    fkey(*w, 1); // hot key 1: Get Short Distance [1]
    place(120);
    fkey(*w, 2); // hot key 2: Get Long Distance [2]
    EXPECT_TRUE(harness.boxes().shown().empty()) << "a valid calibration";
    key(*w, forms::vbKeyEscape);
    settle(20);

    EXPECT_FALSE(shell.module()) << "the module ended and the host released it";
    EXPECT_TRUE(shell.window().Visible());
    ASSERT_TRUE(stored(u"AirBrnUS"));
    ASSERT_TRUE(stored(u"MicDia"));
    EXPECT_NEAR(stored(u"AirBrnUS")->toDouble(), 0.0343, 0.0002);
    EXPECT_NEAR(stored(u"MicDia")->toDouble(), 20, 0.5);

    // The expert module started next gives its position control the new
    // values on the location monitor.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Expert")
        .writeString(u"ProbeName", QStringLiteral("MWB45"));
    ASSERT_TRUE(shell.start(QStringLiteral("Calden06")));
    forms::test::advance(100);
    forms::Form* page = walkToSetup();
    ASSERT_NE(page, nullptr) << "the expert wizard reaches its set-up page";
    for (const char* caption : {"Coupling Monitor", "Probe Location Monitor"}) {
        SCOPED_TRACE(caption);
        fkey(*page, 8);
        page = shown(QString::fromLatin1(caption));
        ASSERT_NE(page, nullptr);
    }
    forms::Control* veltimer = page->controlNamed(QStringLiteral("Veltimer"));
    ASSERT_NE(veltimer, nullptr);
    const QString calls = com::invoke(veltimer, u"CallLog", com::CallKind::Get).toString();
    const auto given = [&](const QString& member) {
        for (const QString& line : calls.split(u'\n'))
            if (line.startsWith(member + u' '))
                return line.mid(member.size() + 1).toDouble();
        return -1.0;
    };
    EXPECT_NEAR(given(QStringLiteral("AirVelocity")), 0.0343, 0.0002) << calls.toStdString();
    EXPECT_NEAR(given(QStringLiteral("ZeroOffset")), 20, 0.5) << calls.toStdString();
    fkey(*page, 4);
    settle(20);
    EXPECT_FALSE(shell.module()) << "F4 ends the expert module";
}

} // namespace
