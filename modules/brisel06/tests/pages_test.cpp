// The plate-crossing object, probe and scan set-up pages: the object page's
// captions, the step size under the module's key, and the set-up page
// without pipe geometry (its fixed limits, the colouring, the options, the
// heat-affected zone, what clears the weld position and what leaving stores).
#include "objform_brisel.h"
#include "probefixture.h"
#include "setupform_brisel.h"

#include <module1.h>
#include <palettes.h>

#include <forms/picturebox.h>
#include <vb/beep.h>

namespace brisel06 {
namespace {

using tmpl::test::PageFixture;

// Root of the module's page settings; stepsOf adds the page's name as a subkey, so "SetupForm" and
// "ProbeForm" hold separate step sizes.
constexpr auto kKey = u"Software\\Sorvik2006\\Brisel";

// Returns the raw bytes, so that the stored form is checked and not just the number. A missing
// value comes back as "none", which cannot be mistaken for four zero bytes, the valid choice of
// the first option.
QByteArray stepsOf(const char16_t* page)
{
    return reg::Key::open(reg::HKEY_LOCAL_MACHINE, QString::fromUtf16(kKey) + u'\\' + QString::fromUtf16(page))
        .readBytes(u"Steps")
        .value_or("none");
}

// The set-up page is a member, so the cases in a test load and unload the same object one after
// another. The beep counter lives outside the fixture and is reset here, so that a count belongs
// to one test.
class PlateCrossingPages : public PageFixture {
protected:
    PlateCrossingPages() { vb::resetBeepCount(); }
    // Hides the base class's function of the same name and fixes its first argument to the member
    // page; hence the qualified call inside.
    void reopen(std::initializer_list<std::pair<const char*, vb::Variant>> values = {})
    {
        PageFixture::reopen(form, values);
    }
    // The page prints its values with their unit into picture boxes, so a limit is checked as
    // shown text such as "3 mm", looked up by the box's name.
    QString text(forms::PictureBox& box) { return form.printedText(box.Name()); }

    SetupForm form;
};

TEST_F(PlateCrossingPages, TheObjectPagesLabelsEndWithTheirTexts)
{
    start();
    ObjForm objects;
    open(objects);
    // The text numbers follow the labels from 102 to 111, then Label11 breaks the run with 247, so
    // Label12 and Label13 go on with 112 and 113.
    const std::pair<const char*, int> labels[] = {{"Label1", 102},  {"Label2", 103},  {"Label3", 104},
                                                  {"Label4", 105},  {"Label5", 106},  {"Label6", 107},
                                                  {"Label7", 108},  {"Label8", 109},  {"Label9", 110},
                                                  {"Label10", 111}, {"Label11", 247}, {"Label12", 112},
                                                  {"Label13", 113}};
    for (const auto& [label, number] : labels) {
        auto* l = qobject_cast<forms::Label*>(objects.controlNamed(QString::fromLatin1(label)));
        ASSERT_NE(l, nullptr) << label;
        EXPECT_EQ(l->Caption(), tmpl::LangString(tmpl::thisModule().context(), number)) << label;
        // If the text table gave nothing for a number, both sides of the comparison above would be
        // empty and equal; this catches it.
        EXPECT_FALSE(l->Caption().isEmpty()) << label;
    }
    EXPECT_EQ(vb::CStr(get("CmdButton1", "Caption")), QStringLiteral("Exit [4]"));
    EXPECT_EQ(vb::CStr(get("CmdButton2", "Caption")), QStringLiteral("Next >"));
}

TEST_F(PlateCrossingPages, TheStepSizeIsKeptUnderTheModulesKey)
{
    start();
    // Stored before the page opens, because the page picks its option while loading. The options
    // count from 0, so zero bytes select Option1.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, QString::fromUtf16(kKey) + QStringLiteral("\\SetupForm"))
        .writeBytes(u"Steps", QByteArray::fromHex("00000000"));
    open(form);
    EXPECT_TRUE(form.Option1->Value());
    form.Option3->setValue(true);
    form.Unload();
    // Option3 is number 2, kept as a 32-bit value with the lowest byte first: 02 00 00 00. The
    // value is read after Unload, once the page has been left.
    EXPECT_EQ(stepsOf(u"SetupForm"), QByteArray::fromHex("02000000"));

    // The probe folder is set outside the fixture, so it must be in place before the page opens
    // and is cleared again after the page is unloaded.
    tmpl::setProbeFolder(tmpl::test::kProbeFolder);
    tmpl::ProbeForm probe;
    open(probe);
    EXPECT_TRUE(probe.Option2->Value()) << "no value yet: medium";
    probe.Option1->setValue(true);
    probe.Unload();
    tmpl::setProbeFolder(QString());
    EXPECT_EQ(stepsOf(u"ProbeForm"), QByteArray::fromHex("00000000"));
}

TEST_F(PlateCrossingPages, TheSetUpPageTakesTheValuesIntoItsFixedLimits)
{
    struct Case {
        const char* unit;
        std::initializer_list<std::pair<const char*, vb::Variant>> stored;
        const char* scanIndex;
        const char* weldThick;
        const char* weldWidth;
        const char* weldLength;
        float storedLength;
    };
    // The first two rows give no values and show the defaults in either unit. The others lie
    // outside the limits and are pulled to the nearer end: in mm, a scan index of 0.5 becomes 1
    // and a thickness of 400 becomes 300; in inches, a width of 13 becomes 12 and a length of 2
    // becomes 4.
    const Case cases[] = {
        {"mm", {}, "3 mm", "20 mm", "20 mm", "100 mm", 100},
        {"in", {}, "0.1 in", "1 in", "1 in", "20 in", 20},
        {"mm", {{"ScanIndex", 0.5f}, {"WeldThick", 400.0f}, {"WeldWidth", 2.0f}, {"WeldLength", 900.0f}},
         "1 mm", "300 mm", "5 mm", "500 mm", 500},
        {"in", {{"ScanIndex", 3.0f}, {"WeldThick", 0.1f}, {"WeldWidth", 13.0f}, {"WeldLength", 2.0f}},
         "1 in", "0.2 in", "12 in", "4 in", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weldLength);
        start(c.unit);
        reopen(c.stored);
        EXPECT_EQ(text(*form.pctSIVal), QString::fromLatin1(c.scanIndex));
        EXPECT_EQ(text(*form.pctWTVal), QString::fromLatin1(c.weldThick));
        EXPECT_EQ(text(*form.pctWWVal), QString::fromLatin1(c.weldWidth));
        EXPECT_EQ(text(*form.pctWLval), QString::fromLatin1(c.weldLength));
        // Read while the page is still loaded, which shows that loading corrects the parameter
        // without waiting for Unload.
        EXPECT_EQ(param("WeldLength").single(), c.storedLength) << "written back at once";
        form.ISpin3WL_ValueUp();
        // One step up from 500 mm or 20 in must stay there; the shorter lengths may grow. The unit
        // is wrapped in a string_view because comparing two character pointers would compare
        // addresses.
        EXPECT_LE(form.geometry().m_weldLength, std::string_view(c.unit) == "mm" ? 500.0f : 20.0f);
        form.Unload();
    }
    EXPECT_EQ(form.controlNamed(QStringLiteral("pctWD")), nullptr) << "no diameter box";
}

TEST_F(PlateCrossingPages, SpinnersStopAtTheirEndsAndOnlyTheWeldValuesClearTheWeldPosition)
{
    struct Case {
        const char* what;
        const char* unit;
        int option;
        void (tmpl::SetupForm::*spin)();
        const char* param;
        float start;
        float value;
        bool clears;
    };
    // The option picks the step size: with option 1 the thickness goes down from 20 to 15 mm, with
    // option 2 the width goes up from 20 to 21 mm. A thickness already at 300 mm stays there and
    // still clears the weld position, as does a change of skips; the scan index leaves it set, and
    // so does the weld length at its end.
    const Case cases[] = {
        {"SI down at 0.05 in", "in", 0, &tmpl::SetupForm::ISpin1_ValueDown, "ScanIndex", 0.05f, 0.05f, false},
        {"SI up from 0.95 in", "in", 0, &tmpl::SetupForm::ISpin1_ValueUp, "ScanIndex", 0.95f, 1, false},
        {"WT up at 300 mm", "mm", 0, &tmpl::SetupForm::ISpin5_ValueUp, "WeldThick", 300, 300, true},
        {"WT up to 12 in", "in", 0, &tmpl::SetupForm::ISpin5_ValueUp, "WeldThick", 11.5f, 12, true},
        {"WT down", "mm", 1, &tmpl::SetupForm::ISpin5_ValueDown, "WeldThick", 20, 15, true},
        {"WW up", "mm", 2, &tmpl::SetupForm::ISpin6_ValueUp, "WeldWidth", 20, 21, true},
        {"WL up at 20 in", "in", 0, &tmpl::SetupForm::ISpin3WL_ValueUp, "WeldLength", 20, 20, false},
        {"skips up", "mm", 1, &tmpl::SetupForm::ISpin4_ValueUp, "SkipNo", 2, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.unit);
        set(c.param, c.start);
        open(form);
        (c.option == 0 ? form.Option1 : c.option == 1 ? form.Option2 : form.Option3)->setValue(true);
        // Set after the page is open and the option chosen, so that neither can be what clears the
        // flag.
        inspector->SetWeldPositionSet(1);
        (form.*c.spin)();
        // A spin changes the page; the parameter gets the new value on leaving, so the page goes
        // before the check.
        form.Unload();
        const tmpl::InspParam& p = param(c.param);
        // SkipNo is an integer parameter and the others are singles, so the value is read by the
        // parameter's own type.
        EXPECT_FLOAT_EQ(p.ParamType() == tmpl::ptSingle ? p.single() : float(p.integer()), c.value);
        EXPECT_EQ(weldFlag(), c.clears ? 0 : 1);
    }
    EXPECT_EQ(vb::BeepCount(), 0) << "the thickness stops without a beep";
}

TEST_F(PlateCrossingPages, TheOptionsAndWhatLeavingStores)
{
    // The scale must be in the registry before the page opens, since the colour list is filled
    // from what is stored then.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan")
        .writeBytes(u"MyScale", tmpl::ScaleBytes(tmpl::ThermalPalette()));
    start();
    // The name is in lower case on purpose: it must still find "MyScale". Leaving then stores the
    // scale's own spelling, without the number shown before it in the list.
    reopen({{"Coloring", QStringLiteral("myscale")}, {"Root", int16_t(2)}, {"MultiEcho", int16_t(1)}});
    EXPECT_EQ(form.Combo1->List(form.Combo1->ListIndex()), QStringLiteral("4 - MyScale"));
    EXPECT_EQ(form.root(), 0) << "2 is no root value";
    EXPECT_EQ(param("Root").integer(), 0);
    EXPECT_EQ(form.chkMulti->Value(), forms::vbChecked);
    EXPECT_FALSE(form.ChkDac->Visible()) << "no DAC curve in use";
    form.Unload();
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("MyScale"));

    reopen({{"Coloring", QStringLiteral("no such scale")}});
    EXPECT_EQ(form.Combo1->ListIndex(), 0);
    form.Unload();

    // The heat-affected zone by the stored thickness, on every way out.
    struct Zone {
        const char* unit;
        float thick;
        bool checked;
        float zone;
        void (tmpl::SetupForm::*leave)();
    };
    // With the box ticked, the zone stored is a third of the weld thickness: 30 mm gives 10 and
    // 1.2 in gives 0.4. Unticked it is 0. The rows spread over the three buttons that leave the
    // page.
    const Zone zones[] = {
        {"mm", 30, true, 10, &tmpl::SetupForm::CmdButton2_Click}, {"mm", 45, true, 15, &tmpl::SetupForm::CmdButton3_Click},
        {"mm", 60, true, 20, &tmpl::SetupForm::CmdButton4_Click}, {"mm", 60, false, 0, &tmpl::SetupForm::CmdButton3_Click},
        {"in", 1.2f, true, 0.4f, &tmpl::SetupForm::CmdButton4_Click}, {"in", 2.4f, true, 0.8f, &tmpl::SetupForm::CmdButton3_Click},
    };
    instrument->property(u"USVelocity").value = 3250;
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.thick);
        start(z.unit);
        // The stored 1 merely ticks the box; leaving replaces it with the zone worked out from the
        // thickness.
        reopen({{"WeldThick", z.thick}, {"HeatAffectedZone", z.checked ? 1.0f : 0.0f}});
        form.ISpin4_ValueUp(); // 3 skips, stored whatever way the page is left
        (form.*z.leave)();
        EXPECT_FALSE(form.isLoaded());
        EXPECT_FLOAT_EQ(param("HeatAffectedZone").single(), z.zone);
        EXPECT_EQ(param("SkipNo").integer(), 3);
    }
}

TEST_F(PlateCrossingPages, AFailedNextStoresNothingAndHotKeySevenCyclesTheFocus)
{
    start();
    set("SkipNo", int16_t(1));
    instrument->property(u"USVelocity").value = 3250;
    open(form);
    form.ISpin6_ValueUp();
    // The answer is queued before the click, because the box comes up during it.
    harness.boxes().answer(forms::vbOK);
    form.CmdButton2_Click();
    EXPECT_EQ(boxes().shown().size(), 1u);
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(param("WeldWidth").single(), 20.0f) << "nothing stored while the page stays";

    // The check box is hidden without a DAC curve, and a hidden control cannot take the focus. It
    // is not in the cycle, so it serves as a start from outside.
    form.controlNamed(QStringLiteral("ChkDac"))->setVisible(true);
    form.controlNamed(QStringLiteral("ChkDac"))->SetFocus();
    pressKey(7);
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("CmdButton2")) << "from outside the cycle";
    // The list ends with CmdButton2, where the focus stands before the loop, so 15 presses make
    // one full round and prove that it closes.
    const QStringList cycle{"pctSIVal", "pctSkipVal", "pctWLval", "chHAZ",   "chkMulti",   "pctWTVal",
                            "pctWWVal", "Combo1",     "cmdRoot",  "CmdButton4", "Option1", "Option2",
                            "Option3",  "CmdButton3", "CmdButton2"};
    for (const QString& name : cycle) {
        pressKey(7);
        EXPECT_EQ(form.ActiveControl()->Name(), name);
    }
    // An option button can be selected just by receiving the focus, which would change the step
    // size on the way through.
    EXPECT_TRUE(form.Option2->Value()) << "passing the options keeps the step size";
}

} // namespace
} // namespace brisel06
