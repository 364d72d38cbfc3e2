// The expert monitors on the simulated boards and the position control: the
// location read along L from the zero the set button fixes, kept for the
// imaging window; the swivel monitor's raw angle marked dark red only beyond
// the limit, hot key 7 from outside its cycle to the stop button; the
// coupling monitor's captions.
#include "monitorfixture.h"
#include "locationform_calden.h"
#include "sviwform_calden.h"

#include <couplingform.h>
#include <module1.h>

#include <forms/picturebox.h>

namespace calden06 {
namespace {

using ExpertMonitor = tmpl::test::MonitorFixture;

TEST_F(ExpertMonitor, TheSwivelMonitorShowsTheRawAngleAgainstTheLimit)
{
    start();
    inspector->SviwCheck()->setValue(int16_t(1));
    inspector->SviwThreshold()->setValue(int16_t(15));
    SviwForm form;
    open(form);
    const gdi::OleColor normal = gdi::RGB(228, 240, 255), dark = gdi::RGB(128, 0, 0);
    struct Case {
        float x;
        int16_t raw;
        gdi::OleColor back;
    };
    for (const Case& c : {Case{30, -16, dark}, Case{30, 15, normal}, Case{150, -15, normal}, Case{150, 16, dark}}) {
        SCOPED_TRACE(c.raw);
        // Held as this module holds it: the control reads the swivel itself.
        probe->setModule(QStringLiteral("Calden06"));
        probe->MoveTo(c.x, 100);
        probe->setAngle(c.raw);
        forms::test::advance(50);
        EXPECT_EQ(text(*form.Picture2), QStringLiteral("%1 deg").arg(c.raw)) << c.x;
        EXPECT_EQ(form.Picture2->BackColor(), c.back) << c.x;
    }

    control("Command1").SetFocus();
    hotKey(tmpl::hkFocus);
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("CmdButton2")) << "the stop button";
    hotKey(tmpl::hkFocus);
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("Picture5"));
}

TEST_F(ExpertMonitor, TheLocationReadsAlongLFromTheZeroAndKeepsItForTheImaging)
{
    struct Case {
        const char* unit;
        const char* atZero;
        const char* tenOn;
    };
    for (const Case& c : {Case{"mm", "13 mm", "23 mm"}, Case{"in", "0.51 in", "0.91 in"}}) {
        SCOPED_TRACE(c.unit);
        start(c.unit);
        probe->MoveTo(40, 100);
        LocationForm form;
        open(form);
        forms::test::advance(50);
        press("CmdButton1");
        forms::test::advance(50);
        EXPECT_EQ(text(*form.Picture1), QString::fromLatin1(c.atZero));
        EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("CmdButton2"));
        probe->MoveTo(40, 110);
        forms::test::advance(50);
        EXPECT_EQ(text(*form.Picture1), QString::fromLatin1(c.tenOn));
        const float zero = form.coordinateZero();
        press("CmdButton3"); // Back keeps the zero too
        float kept = 0;
        inspector->GetLZero(kept);
        EXPECT_EQ(kept, zero);
        EXPECT_EQ(steps.back().what, QStringLiteral("Back"));
    }
}

TEST_F(ExpertMonitor, TheCouplingMonitorsCaptions)
{
    start();
    tmpl::CouplingForm form;
    open(form);
    auto caption = [&](const char* name) {
        return com::invoke(&control(name), u"Caption", com::CallKind::Get).toString();
    };
    EXPECT_EQ(caption("CmdButton3"), QStringLiteral("< Back [ESC]"));
    EXPECT_EQ(caption("CmdButton4"), QStringLiteral("Exit [4]"));
    EXPECT_EQ(caption("CmdButton1"), tmpl::LangString(tmpl::thisModule().context(), 344));
}

} // namespace
} // namespace calden06
