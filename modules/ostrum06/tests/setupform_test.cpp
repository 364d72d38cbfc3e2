// The combined flat set-up page: the stored values brought within this
// module's limits at attach, the region read-outs with their unit, the
// pulse-echo colourings' modes, no curvature column, and the commit (the
// colouring always, nothing kept by the colour scale itself).
#include "module_ostrum.h"
#include "ostrum.h"
#include "pagefixture.h"
#include "setupform_ostrum.h"

#include <modules/vendal06/interface/vendal06.h>

#include <controls/input/lornet/lornetctrl.h>

#include <forms/picturebox.h>
#include <forms/testing.h>
#include <registry/key.h>

namespace ostrum06 {
namespace {

using tmpl::test::PageFixture;
using vendal06::imAttenuation;
using vendal06::imPulseEcho;

// Drives the set-up form against a colour scale the fixture owns and an instrument whose gate
// start and width are preset. Each test calls start() for the unit, then openOn(), which sets the
// method, reopens the form and advances the clock. It then reads the printed boxes, the scale's
// mode or the stored parameters. Closing through a command button is what commits, so the checks
// on written-back values follow runClick.
class FlatSetup : public PageFixture {
protected:
    FlatSetup()
    {
        // Cleared before each test so that a later check for the key's absence speaks of this run
        // and not of something left by an earlier one.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Velmora");
        ostrumModule().vendal().Lornet1 = com::Ref<lornet::_DLornet>(scale.get());
        instrument->property(u"AStart").value = 5.0f;
        instrument->property(u"AWidth").value = 10.0f;
    }
    ~FlatSetup() override
    {
        // The form goes first, while the scale is still attached; after that the module's
        // reference is dropped, because the scale lives no longer than this fixture and the module
        // must not keep it.
        if (form.isLoaded())
            form.Unload();
        ostrumModule().vendal().Lornet1 = nullptr;
    }
    // The page opened on the method given, its method set up 300 ms later.
    void openOn(int16_t method, std::initializer_list<std::pair<const char*, vb::Variant>> values = {})
    {
        set("InspMethod", method);
        reopen(form, values);
        forms::test::advance(300);
    }
    // DoEvents lets whatever the new list entry has queued run before the caller reads the scale
    // or the parameters.
    void choose(int entry)
    {
        form.Combo1->setListIndex(entry);
        forms::DoEvents();
    }
    QString shown(const char* box) { return form.printedText(QString::fromLatin1(box)); }
    QString focused() { return form.ActiveControl() ? form.ActiveControl()->Name() : QString(); }

    com::Ref<lornet::CLornetCtrl> scale = com::make<lornet::CLornetCtrl>();
    SetupForm form{ostrumModule()};
};

TEST_F(FlatSetup, TheAttachBringsTheStoredValuesWithinTheLimitsOfTheUnit)
{
    struct Case {
        const char* unit;
        const char* param;
        float stored, kept;
        const char* box;
        const char* shown;
    };
    // Each limit is tried from outside. In mm the scan index stays in 1 to 20, the region width in
    // 60 to 500 and the base in 100 to 480; in inches the ranges are 0.05 to 1, 2.4 to 20 and 4 to
    // 19. A stored 25 mm index therefore becomes 20.
    for (const Case& c : {Case{"mm", "ScanIndex", 0.1f, 1, "pctSIVal", "1 mm"},
                          Case{"mm", "ScanIndex", 0.5f, 1, "pctSIVal", "1 mm"},
                          Case{"mm", "ScanIndex", 25, 20, "pctSIVal", "20 mm"},
                          Case{"mm", "RegionWidth", 10, 60, "pctWWVal", "60 mm"},
                          Case{"mm", "RegionWidth", 600, 500, "pctWWVal", "500 mm"},
                          Case{"mm", "Base", 50, 100, "pctBaseVal", "100 mm"},
                          Case{"mm", "Base", 500, 480, "pctBaseVal", "480 mm"},
                          Case{"in", "ScanIndex", 0.01f, 0.05f, "pctSIVal", "0.05 in"},
                          Case{"in", "ScanIndex", 2, 1, "pctSIVal", "1 in"},
                          Case{"in", "RegionWidth", 1, 2.4f, "pctWWVal", "2.4 in"},
                          Case{"in", "RegionWidth", 25, 20, "pctWWVal", "20 in"},
                          Case{"in", "Base", 2, 4, "pctBaseVal", "4 in"},
                          Case{"in", "Base", 25, 19, "pctBaseVal", "19 in"}}) {
        SCOPED_TRACE(std::string(c.param) + " " + std::to_string(c.stored) + " " + c.unit);
        // The limits are applied at attach, so the page must be loaded anew for every row.
        if (form.isLoaded())
            form.Unload();
        start(c.unit);
        openOn(imPulseEcho, {{c.param, c.stored}});
        EXPECT_FLOAT_EQ(param(c.param).single(), c.kept) << "written at once";
        EXPECT_EQ(shown(c.box), QString::fromLatin1(c.shown));
        form.runClick(QStringLiteral("CmdButton2"));
        EXPECT_FLOAT_EQ(param(c.param).single(), c.kept) << "written back when the page closes";
    }
}

TEST_F(FlatSetup, NoCurvatureAndTheRegionReadOutsWithTheirUnit)
{
    struct Case {
        const char* unit;
        float start, width;
        const char* depth;
        const char* thick;
    };
    // Millimetres are printed with one decimal and inches with three: 2.46 gives "2.5 mm", while
    // 0.51249 gives "0.512 in".
    for (const Case& c : {Case{"mm", 2.46f, 12.34f, "2.5 mm", "12.3 mm"},
                          Case{"in", 0.0984f, 0.51249f, "0.098 in", "0.512 in"}}) {
        SCOPED_TRACE(c.unit);
        if (form.isLoaded())
            form.Unload();
        start(c.unit);
        instrument->property(u"AStart").value = c.start;
        instrument->property(u"AWidth").value = c.width;
        openOn(imPulseEcho);
        EXPECT_EQ(shown("pctSkipVal"), QString::fromLatin1(c.depth));
        EXPECT_EQ(shown("pctWTVal"), QString::fromLatin1(c.thick));
        for (const char* gone : {"Label9", "Picture3", "ISpin7"})
            EXPECT_FALSE(form.controlNamed(QString::fromLatin1(gone))->Visible()) << gone;
    }
    // The key pressed in the width box must carry the focus straight to the colour list, with no
    // stop at the hidden controls.
    form.controlNamed(QStringLiteral("pctWWVal"))->SetFocus();
    pressKey(7);
    EXPECT_EQ(focused(), QStringLiteral("Combo1")) << "the ring has no curvature box";
}

TEST_F(FlatSetup, ThePulseEchoColouringsAndTheirModes)
{
    start();
    openOn(imPulseEcho);
    ASSERT_EQ(form.Combo1->ListCount(), 4);
    const int32_t modes[] = {lornet::LornetPseudo, lornet::LornetGray, lornet::LornetThermal, lornet::LornetPseudo2};
    for (int i = 0; i < 4; ++i) {
        choose(i);
        EXPECT_EQ(scale->ColorMode(), modes[i]) << form.Combo1->List(i).toStdString();
    }
    // The same entry 2 that gave the thermal mode under pulse echo must give LornetPseudo here, so
    // the mode depends on the method as well as on the index.
    form.optAtten->setValue(true);
    forms::DoEvents();
    choose(2);
    EXPECT_EQ(scale->ColorMode(), lornet::LornetPseudo) << "the attenuation list is the family's";
}

TEST_F(FlatSetup, LeavingCommitsTheColouringAlwaysAndNoCurvature)
{
    start();
    set("Coloring", QStringLiteral("Thermal"));
    instrument->property(u"AStart").value = 7.5f;
    instrument->property(u"AWidth").value = 12.0f;
    openOn(imPulseEcho, {{"ScanIndex", 3.0f}});
    EXPECT_EQ(form.Combo1->Text(), QStringLiteral("4 - Thermal"));
    choose(1);
    // Changed on the scale itself, not through the page, to show that the commit reads the number
    // of colours back from the scale.
    scale->setNumberOfColors(40);
    form.Option3->setValue(true);
    // With Option3 chosen, one step up takes the index from 3 to 4, the value expected below.
    form.ISpin1_ValueUp();
    form.runClick(QStringLiteral("CmdButton2"));
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("Pseudo 2")) << "the chosen entry, not the stored name";
    EXPECT_EQ(param("InspMethod").integer(), imPulseEcho);
    EXPECT_FLOAT_EQ(param("ScanIndex").single(), 4);
    // Depth and thickness come from the instrument's AStart and AWidth, set before the page
    // opened.
    EXPECT_FLOAT_EQ(param("RegionDepth").single(), 7.5f);
    EXPECT_FLOAT_EQ(param("RegionThick").single(), 12);
    EXPECT_EQ(param("ColorsNum").integer(), 40);
    EXPECT_FALSE(reg::keyExists(reg::HKEY_LOCAL_MACHINE, u"Software\\Velmora")) << "the scale keeps nothing itself";
    // The length 4 is passed because the literal holds zero bytes; without it the array would end
    // at the first one.
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Ostrum\\SetupForm").readBytes(u"Steps"),
              std::optional<QByteArray>(QByteArray("\x02\0\0\0", 4)));

    // Second round through the other button and method: CmdButton3 must commit the colouring and
    // the method too.
    openOn(imAttenuation);
    choose(2);
    form.runClick(QStringLiteral("CmdButton3"));
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("Pseudo 3"));
    EXPECT_EQ(param("InspMethod").integer(), imAttenuation);
}

} // namespace
} // namespace ostrum06
