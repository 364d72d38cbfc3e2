// The expert swivel monitor on the simulated boards and the position
// control: the raw angle marked dark red only beyond the limit, and hot key 7
// from outside its cycle to the stop button.
#include "monitorfixture.h"
#include "sviwform_calden.h"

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
        probe->MoveTo(c.x, 100);
        // The control reads the swivel turned by 45 degrees towards the weld middle.
        probe->setAngle(int16_t(c.raw - (c.x < probe->WeldMiddle() ? 45 : -45)));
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

} // namespace
} // namespace calden06
