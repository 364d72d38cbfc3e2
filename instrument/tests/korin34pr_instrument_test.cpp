// The large panel as a host gets it: Instrument.ShowLargeWindow on the
// simulated boards, with every control real and the acquisition on the real
// clock.
#include "korin34pr_fixture.h"

#include "context.h"
#include "instrument.h"
#include "korin34.h"
#include "prproperty.h"

#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <registry/registry.h>

#include <QDir>
#include <gtest/gtest.h>

namespace dravik36::test {
namespace {

using forms::test::runFor;

// The lit pixels of the trace area between two columns, above the baseline:
// the graticule is the same in every grab, the echoes grow with the gain.
int litPixels(forms::Control& ascan, int from, int to)
{
    const QImage img = forms::test::grab(ascan);
    int n = 0;
    for (int x = from; x <= to; ++x)
        for (int y = 1; y < 190; ++y)
            n += img.pixel(x, y) != qRgb(0, 0, 0);
    return n;
}

class PanelOnInstrument : public ::testing::Test {
protected:
    PanelOnInstrument() : bus(std::make_unique<ports::Simulation>())
    {
        registerPanelLibraries();
        resetContext();
        resetPanelState();
        reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006"));
        instrument = com::make<Instrument>();
    }
    ~PanelOnInstrument() override
    {
        instrument.reset();
        resetPanelState();
        resetContext();
    }

    ports::ScopedBus bus;
    com::Ref<Instrument> instrument;
};

TEST_F(PanelOnInstrument, ShowLargeWindowShowsALiveTraceThatFollowsTheGain)
{
    ASSERT_EQ(instrument->Initialize(QStringLiteral("Korin34"), vb::Variant(int16_t(800)), vb::Variant(int16_t(576)),
                                     vb::Variant::missing()),
              0);
    instrument->ShowLargeWindow();
    auto* driver = dynamic_cast<Korin34*>(instrument->driver());
    ASSERT_NE(driver, nullptr);
    auto* panel = dynamic_cast<Korin34PR*>(driver->largePanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(panel->Caption(), QStringLiteral("Korin3-4 - Sorvik Pulser/Receiver"));

    auto& gain = *static_cast<PRProperty*>(driver->Gain().get());
    gain.setValue(20);
    runFor(300);
    const int low = litPixels(*panel->Pirel35Window, 40, 70);
    // Six steps up on the row's parameter control, as the operator presses it.
    QObject* row1 = com::qobjectOf(panel->IParamControl[0].get());
    for (int i = 0; i < 6; ++i)
        QMetaObject::invokeMethod(row1, "ValueUp", Qt::DirectConnection);
    EXPECT_GT(gain.Value(), 20.0f);
    runFor(300);
    EXPECT_GT(litPixels(*panel->Pirel35Window, 40, 70), low + 20);

    if (const QByteArray dir = qgetenv("SORVIK_GRAB_DIR"); !dir.isEmpty())
        for (int16_t p = 0; p <= 7; ++p) {
            panel->MenuControl1->setMenuNo(p);
            runFor(150);
            forms::test::saveGrab(*panel,
                                  QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("panel-page%1.png").arg(p)));
        }

    // Close: the driver unloads and forgets the panel.
    panel->CmdExit->click();
    EXPECT_EQ(driver->largePanel(), nullptr);
    EXPECT_EQ(driver->aScan(), nullptr);
}

} // namespace
} // namespace dravik36::test
