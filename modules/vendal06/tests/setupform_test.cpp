// The combined C-scan set-up page: taking over the parameters (with their
// mends), the spinners and the curvature diameter's limits, the method's
// layout, colouring list and colour-scale rulers, the commit, and its keys.
#include "interface/vendal06.h"
#include "module_vendal.h"
#include "pagefixture.h"
#include "setupform_vendal.h"
#include "vendal.h"

#include <controls/input/lornet/lornetctrl.h>
#include <controls/input/lornet/scalepanel.h>

#include <forms/picturebox.h>
#include <forms/testing.h>
#include <registry/key.h>
#include <vb/beep.h>

#include <QWidget>

namespace vendal06 {
namespace {

using tmpl::test::PageFixture;

// Holds the expected values of one ruler, filled by position in brace lists, so the order of the
// fields must stay in step with every such list in the tests.
struct Ruler {
    float left, right;
    int32_t large, small;
    const char* unit;
    int32_t decimals;
};

// Uses only EXPECT checks, so one wrong field doesn't hide the others; `what` names the ruler in
// each failure. The ends are compared as floats with rounding allowed, because a right end may be
// a computed sum.
void ExpectRuler(const lornet::RulerSettings& actual, const Ruler& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_TRUE(actual.present);
    EXPECT_FLOAT_EQ(actual.LeftValue, expected.left);
    EXPECT_FLOAT_EQ(actual.RightValue, expected.right);
    EXPECT_EQ(actual.LargeIntervals, expected.large);
    EXPECT_EQ(actual.SmallIntervals, expected.small);
    EXPECT_EQ(actual.Unit, QString::fromLatin1(expected.unit));
    EXPECT_EQ(actual.DigAfterDecimal, expected.decimals);
}

// Joins a real scale control to the module and opens the real page on it. Tests store parameters
// and gate values, open the page, work its controls, then read the results from the page, the
// scale, the shared rulers, the parameters or the registry.
class CombinedSetup : public PageFixture {
protected:
    CombinedSetup()
    {
        vb::resetBeepCount();
        // Clears the values a commit saves under this key, such as ColMode and ColNum, so no test
        // reads what an earlier one left.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Velmora");
        vendalModule().vendal().Lornet1 = com::Ref<lornet::_DLornet>(scale.get());
        // The default gate runs from 5 to 15. Tests that check the region or the top ruler set
        // their own gate before opening the page.
        instrument->property(u"AStart").value = 5.0f;
        instrument->property(u"AWidth").value = 10.0f;
    }
    ~CombinedSetup() override
    {
        // The page is unloaded while the module still has its scale; only then is the scale taken
        // from the module.
        if (form.isLoaded())
            form.Unload();
        vendalModule().vendal().Lornet1 = nullptr;
    }

    // The page opened on the method given, its method set up 300 ms later.
    void openOn(int16_t method, std::initializer_list<std::pair<const char*, vb::Variant>> values = {})
    {
        set("InspMethod", method);
        reopen(form, values);
        // Tests that call reopen() directly go without this wait, and check only values, printed
        // texts and beeps, not the method's layout or list.
        forms::test::advance(300);
    }
    // Takes the zero-based list index, so entry 3 is the one whose text starts with "4 -". Pending
    // events run before the caller looks at the scale.
    void choose(int entry)
    {
        form.Combo1->setListIndex(entry);
        forms::DoEvents();
    }
    // Reads the text printed in the box and not the number behind it, so rounding and units are
    // tested too.
    QString shown(const char* box) { return form.printedText(QString::fromLatin1(box)); }
    // Gives an empty string when no control is active, so a lost focus fails the comparison
    // instead of crashing the test.
    QString focused() { return form.ActiveControl() ? form.ActiveControl()->Name() : QString(); }
    double left(const char* name) { return form.controlNamed(QString::fromLatin1(name))->Left(); }
    double width(const char* name) { return form.controlNamed(QString::fromLatin1(name))->Width(); }
    bool visible(const char* name) { return form.controlNamed(QString::fromLatin1(name))->Visible(); }

    // Declared before the form, so it is built first and destroyed after it.
    com::Ref<lornet::CLornetCtrl> scale = com::make<lornet::CLornetCtrl>();
    SetupForm form{vendalModule()};
};

// Opens the page on stored values inside and outside the limits. A mend must show both in the
// parameter and in the printed box, right after opening and without any commit.
TEST_F(CombinedSetup, TakingOverSetsTheScaleAndItsPanelAndMendsTheStoredValues)
{
    start();
    openOn(imPulseEcho, {{"ColorsNum", int16_t(20)}, {"ColInt", int16_t(3)}, {"ColStart", int16_t(2)}});
    EXPECT_EQ(form.Caption(), QStringLiteral("Inspection Setup"));
    EXPECT_EQ(vb::CStr(get("CmdButton3", "Caption")), QStringLiteral("< Back [ESC]"));
    EXPECT_EQ(form.Label9->Caption(), QStringLiteral("Curvature Diameter"));
    EXPECT_EQ(scale->NumberOfColors(), 20);
    EXPECT_EQ(scale->Interval(), 3);
    EXPECT_EQ(scale->OriginLength(), 2);
    QWidget* panel = scale->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(form.window()->isAncestorOf(panel)) << "the panel is a child of the page";
    const QRect r = panel->geometry();
    EXPECT_EQ(r.left(), 0);
    // The form measures in twips and the panel in pixels, at 15 twips to the pixel.
    EXPECT_EQ(r.width(), qRound(form.ScaleWidth() / 15));
    EXPECT_GT(r.top() * 15.0, form.Frame1->Top() + form.Frame1->Height());
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge before
    // converting to twips.
    EXPECT_LT((r.bottom() + 1) * 15.0, form.controlNamed(QStringLiteral("CmdButton2"))->Top());

    // Each stored value against the unit's limits: what is kept, what is shown.
    struct Case {
        // The limits depend on the unit, so each row starts the program anew in its own.
        const char* unit;
        const char* param;
        float stored, kept;
        const char* box;
        const char* shown;
    };
    // Base 100.5 and 101.5 are both kept as stored but print as 100 and 102: the box rounds halves
    // to the even number, while the parameter keeps its fraction.
    for (const Case& c : {Case{"mm", "ScanIndex", 0.3f, 1, "pctSIVal", "1 mm"},
                          Case{"mm", "ScanIndex", 25, 20, "pctSIVal", "20 mm"},
                          Case{"mm", "Base", 100.5f, 100.5f, "pctBaseVal", "100 mm"},
                          Case{"mm", "Base", 101.5f, 101.5f, "pctBaseVal", "102 mm"},
                          Case{"mm", "PipeDiameter", 50, 80, "Picture3", "80 mm"},
                          Case{"in", "ScanIndex", 0.03f, 0.01f, "pctSIVal", "0.01 in"},
                          Case{"in", "RegionWidth", 18, 18, "pctWWVal", "18 in"},
                          Case{"in", "Base", 19, 19, "pctBaseVal", "19 in"},
                          Case{"in", "Base", 2, 4, "pctBaseVal", "4 in"}}) {
        SCOPED_TRACE(std::string(c.param) + " " + std::to_string(c.stored) + " " + c.unit);
        form.Unload();
        start(c.unit);
        openOn(imPulseEcho, {{c.param, c.stored}});
        // Read before anything is committed, so this shows that opening the page writes the mended
        // value back.
        EXPECT_FLOAT_EQ(param(c.param).single(), c.kept);
        EXPECT_EQ(shown(c.box), QString::fromLatin1(c.shown));
    }

    // From the inch scan index of 0.01 down to the least and up by the fine step.
    form.Unload();
    start("in");
    openOn(imPulseEcho, {{"ScanIndex", 0.03f}, {"RegionWidth", 18.0f}});
    form.ISpin1_ValueDown();
    // The stored 0.03 was mended to 0.01, which lies under the spinner's least; a click down
    // therefore raises it to 0.05.
    EXPECT_EQ(shown("pctSIVal"), QStringLiteral("0.05 in"));
    reopen(form, {{"ScanIndex", 0.03f}});
    form.Option3->setValue(true);
    form.ISpin1_ValueUp();
    // The fine step in inches is 0.05 here: 0.01 + 0.05 = 0.06.
    EXPECT_EQ(shown("pctSIVal"), QStringLiteral("0.06 in"));
    form.Option1->setValue(true);
    form.ISpin6_ValueUp();
    EXPECT_EQ(shown("pctWWVal"), QStringLiteral("20 in")) << "the width's greatest, not the base's";
}

// One coarse click takes the diameter from 200 to 190 and pulls the base from 480 to 350 with it.
// That happens without a beep, and the focus goes to the diameter's box.
TEST_F(CombinedSetup, TheCurvatureDiameterKeepsTheRegionAndPullsTheBase)
{
    start();
    set("RegionThick", 20.0f);
    set("RegionDepth", 30.0f);
    // Each commit stores the gate as the region: keep it at the same place.
    instrument->property(u"AStart").value = 30.0f;
    instrument->property(u"AWidth").value = 20.0f;
    openOn(imPulseEcho, {{"Base", 480.0f}, {"PipeDiameter", 200.0f}});
    form.Option1->setValue(true);
    form.ISpin7_ValueDown();
    EXPECT_EQ(form.diameter(), 190.0f);
    EXPECT_EQ(form.base(), 350.0f);
    EXPECT_EQ(shown("pctBaseVal"), QStringLiteral("350 mm"));
    EXPECT_EQ(focused(), QStringLiteral("Picture3"));
    EXPECT_EQ(vb::BeepCount(), 0);

    struct Case {
        float diameter;
        bool up;
        float after;
        int beeps;
    };
    // The beep sounds only when the click starts at the limit: 100 down stays and beeps, while 105
    // down would give 95 and stops at 100 silently. The 90 is not raised on opening, or its click
    // would start at 100 and beep.
    for (const Case& c : {Case{100, false, 100, 1}, Case{90, false, 100, 0}, Case{105, false, 100, 0},
                          Case{795, true, 800, 0}, Case{800, true, 800, 1}}) {
        SCOPED_TRACE(c.diameter);
        vb::resetBeepCount();
        reopen(form, {{"PipeDiameter", c.diameter}});
        // The page takes its step size back from the registry when it opens, so each row picks the
        // coarse step itself.
        form.Option1->setValue(true);
        c.up ? form.ISpin7_ValueUp() : form.ISpin7_ValueDown();
        EXPECT_EQ(form.diameter(), c.after);
        EXPECT_EQ(vb::BeepCount(), c.beeps);
    }
    // The other spinners stop silently at their ends.
    vb::resetBeepCount();
    reopen(form, {{"Base", 470.0f}, {"ScanIndex", 2.0f}});
    form.Option1->setValue(true);
    form.ISpin2_ValueUp();
    form.ISpin1_ValueDown();
    EXPECT_EQ(form.base(), 480.0f);
    EXPECT_EQ(form.scanIndex(), 1.0f);
    EXPECT_EQ(vb::BeepCount(), 0);
}

TEST_F(CombinedSetup, EachColouringSetsItsModeAndRulersForTheMethod)
{
    start();
    // Has more decimals than the page prints, so the boxes show the rounding (12.3 and 25.68)
    // while the ruler must use the full values.
    instrument->property(u"AStart").value = 12.34f;
    instrument->property(u"AWidth").value = 25.678f;
    openOn(imPulseEcho);
    EXPECT_EQ(shown("pctSkipVal"), QStringLiteral("12.3"));
    EXPECT_EQ(shown("pctWTVal"), QStringLiteral("25.68 mm"));
    // Stops the test if the count is wrong, as the loop below picks entries by index.
    ASSERT_EQ(form.Combo1->ListCount(), 4);
    // The right end is the gate's start plus its width: 12.34 + 25.678 = 38.018.
    ExpectRuler(lornet::shared().topRuler, {12.34f, 38.018f, 12, 5, "mm", 1}, "top");
    ExpectRuler(lornet::shared().bottomRuler, {12, -12, 12, 5, "dB", 0}, "bottom");
    // Indexed by list entry: the order of the list is not the order of the mode numbers.
    const int32_t pulseModes[] = {0, 3, 2, 1};
    for (int i = 0; i < 4; ++i) {
        choose(i);
        EXPECT_EQ(scale->ColorMode(), pulseModes[i]) << form.Combo1->List(i).toStdString();
    }
    // The loop ended on the last entry; the name comes without the number that the list puts
    // before it.
    EXPECT_EQ(form.coloringName(), QStringLiteral("Thermal"));

    form.optAtten->setValue(true);
    forms::DoEvents();
    EXPECT_FALSE(lornet::shared().topRuler.present);
    ASSERT_EQ(form.Combo1->ListCount(), 5);
    // The choice is carried over by name and not by index: Thermal is entry 3 in the pulse-echo
    // list and entry 4 here.
    EXPECT_EQ(form.Combo1->ListIndex(), 4) << "the thermal scale kept across the switch";
    struct Entry {
        const char* text;
        int32_t mode;
        // The ruler starts at 0 dB and ends here; only mode 0 runs upwards, to +40.
        float rulerEnd;
    };
    const Entry entries[] = {{"1 - Pseudo", 4, -40},    {"2 - Pseudo 2", 5, -40}, {"3 - Pseudo 3", 0, 40},
                             {"4 - Grayscale", 7, -40}, {"5 - Thermal", 6, -40}};
    // After one pass through the list, it returns to 2 and then 0, so the ruler's sign must turn
    // both ways. It ends on Pseudo, which the pulse-echo list lacks.
    for (int i : {0, 1, 2, 3, 4, 2, 0}) {
        choose(i);
        EXPECT_EQ(form.Combo1->List(i), QString::fromLatin1(entries[i].text));
        EXPECT_EQ(scale->ColorMode(), entries[i].mode) << entries[i].text;
        ExpectRuler(lornet::shared().bottomRuler, {0, entries[i].rulerEnd, 1, 0, "dB", 0}, entries[i].text);
    }
    form.optPulse->setValue(true);
    forms::DoEvents();
    EXPECT_EQ(form.Combo1->ListIndex(), 0) << "a name the other list has not: the first entry";

    // A stored name in any case; the top ruler in inches.
    form.Unload();
    start("in");
    instrument->property(u"AStart").value = 0.5f;
    instrument->property(u"AWidth").value = 1.25f;
    openOn(imPulseEcho, {{"Coloring", QStringLiteral("thermal")}});
    EXPECT_EQ(form.Combo1->Text(), QStringLiteral("4 - Thermal"));
    EXPECT_EQ(scale->ColorMode(), lornet::LornetThermal);
    // 0.5 + 1.25 = 1.75; inches take three decimals where millimetres take one.
    ExpectRuler(lornet::shared().topRuler, {0.5f, 1.75f, 12, 5, "in", 3}, "top in inches");
}

TEST_F(CombinedSetup, TheColumnsStandForTheMethod)
{
    start();
    openOn(imPulseEcho);
    const double inner = form.ScaleWidth();
    // Widths of the whole group of columns, from 195 to the right edge of the last one: 8265 - 195
    // = 8070 twips with three columns, 6105 - 195 = 5910 with two.
    const double three = 6285 + 1980 - 195, two = 3270 + 2835 - 195;
    // Places fall on whole pixels of 15 twips.
    EXPECT_NEAR(left("TTPic1"), (inner - three) / 2, 15);
    // The last column ends where the group ends, so its left is the group's right edge less its
    // own width.
    EXPECT_NEAR(left("TTPic2"), left("TTPic1") + three - width("TTPic2"), 15);
    // The middle column is centred in the gap between the outer two.
    EXPECT_NEAR(left("TTPic3"),
                left("TTPic1") + width("TTPic1")
                    + (left("TTPic2") - left("TTPic1") - width("TTPic1") - width("TTPic3")) / 2,
                15);
    for (const char* name : {"Label5", "pctSkipVal", "Label8", "pctWTVal"}) {
        EXPECT_TRUE(visible(name)) << name;
        // Compared exactly, unlike the centred columns: a label or box must take the very place
        // its column got, after any rounding.
        EXPECT_DOUBLE_EQ(left(name), left("TTPic2")) << name;
    }
    form.optAtten->setValue(true);
    forms::DoEvents();
    for (const char* name : {"TTPic2", "Label5", "Label8", "pctSkipVal", "pctWTVal"})
        EXPECT_FALSE(visible(name)) << name;
    // With the second column hidden, the narrower group is centred again and TTPic3 becomes its
    // right-hand column.
    EXPECT_NEAR(left("TTPic1"), (inner - two) / 2, 15);
    EXPECT_NEAR(left("TTPic3"), left("TTPic1") + two - width("TTPic3"), 15);
    for (const char* name : {"Label3", "pctSIVal", "Label7", "pctWWVal"})
        EXPECT_DOUBLE_EQ(left(name), left("TTPic1")) << name;
    for (const char* name : {"Label4", "pctBaseVal", "Label6", "Combo1", "Label9", "Picture3"})
        EXPECT_DOUBLE_EQ(left(name), left("TTPic3")) << name;
    // Each spinner touches the right edge of its label, so it has to move whenever the label does.
    for (auto [spin, label] : {std::pair{"ISpin1", "Label3"}, std::pair{"ISpin6", "Label7"},
                               std::pair{"ISpin2", "Label4"}, std::pair{"ISpin7", "Label9"}})
        EXPECT_DOUBLE_EQ(left(spin), left(label) + width(label)) << spin;
    EXPECT_EQ(form.Label2->Top(), 3495) << "tops stay";
}

// Leaves once by each button, since both must commit. The first round checks the parameters, the
// scale's saved values and the step size; the second opens on what the first left behind.
TEST_F(CombinedSetup, LeavingCommitsEveryValueAndTheScale)
{
    start();
    set("Coloring", QStringLiteral("Thermal"));
    instrument->property(u"AStart").value = 7.5f;
    instrument->property(u"AWidth").value = 12.0f;
    openOn(imPulseEcho, {{"ScanIndex", 3.0f}, {"PipeDiameter", 300.0f}});
    form.optAtten->setValue(true);
    forms::DoEvents();
    choose(1);
    // Set on the scale itself, past the page, so the 40 stored later can only have been read back
    // from the scale.
    scale->setNumberOfColors(40);
    // The fine step is 1 mm, so the scan index goes from 3 to 4 and the diameter from 300 to 301.
    form.Option3->setValue(true);
    form.ISpin1_ValueUp();
    form.ISpin7_ValueUp();
    form.runClick(QStringLiteral("CmdButton2"));
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(param("InspMethod").integer(), imAttenuation);
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("Thermal")) << "the choice lives in the scale";
    EXPECT_FLOAT_EQ(param("ScanIndex").single(), 4);
    EXPECT_FLOAT_EQ(param("PipeDiameter").single(), 301);
    // The region comes from the gate set above: depth from its start, thickness from its width.
    EXPECT_FLOAT_EQ(param("RegionDepth").single(), 7.5f);
    EXPECT_FLOAT_EQ(param("RegionThick").single(), 12);
    EXPECT_EQ(param("ColorsNum").integer(), 40);
    const reg::Key saved = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Velmora\\Vendal06");
    // Entry 1 was chosen, so its mode is saved here while the Coloring parameter keeps its old
    // name. Comparing with an optional makes a missing value fail as well.
    EXPECT_EQ(saved.readDword(u"ColMode"), std::optional<quint32>(lornet::LornetPseudo2Shadow));
    EXPECT_EQ(saved.readDword(u"ColNum"), std::optional<quint32>(40));
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Vendal\\SetupForm").readBytes(u"Steps"),
              std::optional<QByteArray>(QByteArray("\x02\0\0\0", 4)));

    // An empty colouring becomes the pseudo-colour scale; pulse echo is method 1.
    set("Coloring", QString());
    openOn(imAttenuation);
    EXPECT_TRUE(form.Option3->Value()) << "the step size came back";
    form.optPulse->setValue(true);
    forms::DoEvents();
    form.runClick(QStringLiteral("CmdButton3"));
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("Pseudo"));
    EXPECT_EQ(param("InspMethod").integer(), imPulseEcho);
}

TEST_F(CombinedSetup, TheKeysOfThePage)
{
    start();
    openOn(imPulseEcho);
    form.controlNamed(QStringLiteral("pctSIVal"))->SetFocus();
    // The focus order from pctSIVal on; the last name is the starting box again, so the loop also
    // checks the wrap-around.
    const QStringList ring = {QStringLiteral("pctBaseVal"), QStringLiteral("pctWWVal"),   QStringLiteral("Picture3"),
                              QStringLiteral("Combo1"),     QStringLiteral("CmdButton4"), QStringLiteral("Option1"),
                              QStringLiteral("Option2"),    QStringLiteral("Option3"),    QStringLiteral("CmdButton3"),
                              QStringLiteral("CmdButton2"), QStringLiteral("pctSIVal")};
    for (const QString& next : ring) {
        pressKey(7);
        EXPECT_EQ(focused(), next);
        EXPECT_EQ(form.setupStep(), 1) << "passing the options keeps the step size";
    }
    form.optPulse->SetFocus();
    pressKey(7);
    EXPECT_EQ(focused(), QStringLiteral("optPulse")) << "outside the ring the focus stays";

    // Enter by the active control: on a value box nothing, on an option that option.
    form.controlNamed(QStringLiteral("pctWWVal"))->SetFocus();
    forms::test::pressKey(form, forms::vbKeyReturn);
    form.controlNamed(QStringLiteral("Option1"))->SetFocus();
    // Moves the choice away from the option that was just focused, so that Enter has something to
    // change.
    form.Option2->setValue(true);
    forms::test::pressKey(form, forms::vbKeyReturn);
    EXPECT_TRUE(form.Option1->Value());
    // Counts are summed, so a single zero shows that neither Enter left the page in any direction.
    EXPECT_EQ(nexts + backs + exits, 0);
    forms::test::pressKey(form, forms::vbKeyEscape);
    EXPECT_EQ(backs, 1);

    openOn(imPulseEcho);
    // The second key comes 50 ms after the first, and the pair must end in one exit. The longer
    // wait afterwards gives a late "next" time to show itself.
    pressKey(8);
    forms::test::advance(50);
    pressKey(4);
    forms::test::advance(200);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(nexts, 0);
}

} // namespace
} // namespace vendal06
