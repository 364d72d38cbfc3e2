// The TOFD probe location monitor on the simulated probe: the position
// control started with the module's values, the read-outs relative to the
// zeros kept in the Inspector from visit to visit, Set Zero Point, the inch
// read-outs, the keys, and what leaving the page stores.
#include "locationform_pesko.h"
#include "pesko.h"

#include "monitorfixture.h"

#include <inspparam.h>

#include <vb/rounding.h>
#include <vb/strings.h>

namespace pesko06 {
namespace {

// Moves a simulated probe and compares the two picture texts with the coordinates the position
// control reports. Each test starts an Inspector, sets its parameters, opens the form and then
// acts on it, because the form takes the base and the zeros from the Inspector when it opens. A
// probe movement reaches the texts only after tick(). The Inspector outlives a visit to the page,
// so a second opening continues from the zeros the first one left there.
class TofdLocation : public tmpl::test::MonitorFixture {
protected:
    TofdLocation() { tmpl::thisModule().showWizard = nullptr; }
    Inspector& tofd() { return static_cast<Inspector&>(*inspector); }
    // Advances the test clock first and runs the waiting events second, so timer work that has
    // become due is done before a text is compared.
    void tick()
    {
        forms::test::advance(50);
        forms::DoEvents();
    }
    // Gives the control's own coordinate, X for true and L for false, with no zero taken off; a
    // test subtracts the zero itself.
    float reading(bool x) { return x ? form.Veltimer->XCoordinate() : form.Veltimer->LCoordinate(); }

    LocationForm form;
};

TEST_F(TofdLocation, ZerosComeFromTheInspectorAndGoBackToIt)
{
    start<Inspector>();
    inspector->param(u"Base1")->setValue(300.0f);
    open(form);
    const QString log = form.Veltimer->CallLog().join(u' ');
    EXPECT_TRUE(log.contains(QStringLiteral("StartMeasure"))) << log.toStdString();
    EXPECT_EQ(form.Veltimer->Base(), 300.0f);
    EXPECT_EQ(form.Veltimer->AirVelocity(), inspector->AirBrnUS()->single());
    EXPECT_TRUE(form.Timer1->Enabled());

    probe->MoveTo(12, 140);
    tick();
    EXPECT_EQ(text(*form.Picture1), vb::CStr(vb::Variant(vb::Round(double(reading(true)))))
                                        + QStringLiteral(" mm"));
    press("CmdButton1");
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("CmdButton2"));
    // Read before the next tick, with the probe at rest, so these are the coordinates the button
    // has just made the zeros. Both texts must therefore fall to 0.
    const float x0 = reading(true), l0 = reading(false);
    tick();
    EXPECT_EQ(text(*form.Picture1), QStringLiteral("0 mm"));
    EXPECT_EQ(text(*form.Picture2), QStringLiteral("0 mm"));
    press("CmdButton2");
    ASSERT_EQ(steps.size(), 1u);
    float stored = 0;
    tofd().GetXZero(stored);
    EXPECT_EQ(stored, x0) << "stored in millimetres";
    inspector->GetCoordZero(stored);
    EXPECT_EQ(stored, l0);

    // The second visit reads from the first visit's zeros.
    probe->MoveTo(42, 190);
    open(form);
    EXPECT_EQ(form.xZero(), x0);
    tick();
    EXPECT_EQ(text(*form.Picture2),
              vb::CStr(vb::Variant(vb::Round(double(reading(false) - l0)))) + QStringLiteral(" mm"));
    EXPECT_NE(text(*form.Picture2), QStringLiteral("0 mm"));
}

TEST_F(TofdLocation, InchesShowTwoDecimals)
{
    start<Inspector>("in");
    tofd().SetXZero(0);
    inspector->param(u"Base1")->setValue(10.0f);
    open(form);
    // 10 in times 25.4 gives 254, as the control works in millimetres in either unit.
    EXPECT_EQ(form.Veltimer->Base(), 254.0f) << "the base in millimetres";
    probe->MoveTo(10, 127);
    tick();
    const double x = double(reading(true)) / 25.4;
    EXPECT_EQ(text(*form.Picture1), vb::CStr(vb::Variant(vb::Round(x, 2))) + QStringLiteral(" in"));
    // As a single, 1.005 lies just below the tie, so it rounds to 1, and no trailing zeros are
    // printed.
    EXPECT_EQ(form.readoutText(1.005f), QStringLiteral("1 in"));
    // 2.125 is exact in binary and so a true tie, which goes to the even neighbour, 2.12 and not
    // 2.13.
    EXPECT_EQ(form.readoutText(2.125f), QStringLiteral("2.12 in"));
}

TEST_F(TofdLocation, KeysMoveAlongTheButtons)
{
    start<Inspector>();
    open(form);
    form.controlNamed(QStringLiteral("CmdButton1"))->TrySetFocus();
    // Four presses make a full round, ending on the button that had the focus at the start.
    for (const char* next : {"CmdButton4", "CmdButton3", "CmdButton2", "CmdButton1"}) {
        hotKey(7);
        EXPECT_EQ(form.ActiveControl()->Name(), QString::fromLatin1(next));
    }
    form.Command1_Click(); // Escape
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].what, QStringLiteral("Back"));
    EXPECT_FALSE(form.isLoaded());
}

} // namespace
} // namespace pesko06
