// The transverse-scan probe, object and inspection data pages: the probe
// page's spinners that stop at the end they move to and leave the weld
// position, captions without a click, the step choice under the module's key,
// and where the three pages' buttons stand.
#include "entrypages_halvern.h"
#include "place_halvern.h"
#include "probechecks.h"
#include "probeform_halvern.h"

#include <registry/key.h>

namespace halvern06 {
namespace {

// A void helper, so ASSERT_NE leaves only this function: a control that is not found ends the
// check of the remaining places, but the calling test goes on. The four numbers of a place are
// left, top, width and height, and each failure carries the control's name.
void expectPlaces(forms::Form& page, std::initializer_list<Place> places)
{
    for (const Place& p : places) {
        forms::Control* c = page.controlNamed(QString::fromLatin1(p.name));
        ASSERT_NE(c, nullptr) << p.name;
        EXPECT_EQ(c->Left(), p.left) << p.name;
        EXPECT_EQ(c->Top(), p.top) << p.name;
        EXPECT_EQ(c->Width(), p.width) << p.name;
        EXPECT_EQ(c->Height(), p.height) << p.name;
    }
}

using TransverseProbePage = tmpl::test::ProbePageChecks<ProbeForm>;

TEST_F(TransverseProbePage, SpinnersStopAtTheLimitOfTheirDirectionAndLeaveTheWeldFlag)
{
    // The rows start close to an end value and expect the spin to land exactly on it: 72 goes up
    // to 75, 27 goes down to 25 and 0.05 goes down to 0.
    expectSpinsLeaveTheWeldFlag({
        {"ProbeDelay", 24.95f, 0, &tmpl::ProbeForm::ISpin1_ValueUp, 25, delayOf},
        {"ProbeDelay", 0.05f, 0, &tmpl::ProbeForm::ISpin1_ValueDown, 0, delayOf},
        {"ProbeAngle", 72, 0, &tmpl::ProbeForm::ISpin2_ValueUp, 75, angleOf},
        {"ProbeAngle", 27, 1, &tmpl::ProbeForm::ISpin2_ValueDown, 25, angleOf},
        {"ProbeXValue", 45, 0, &tmpl::ProbeForm::ISpin3_ValueUp, 50, xValueOf},
        {"ProbeXValue", 3, 1, &tmpl::ProbeForm::ISpin3_ValueDown, 0, xValueOf},
    });
}

TEST_F(TransverseProbePage, ButtonsStandWhereThisModulePutsThemAndNoCaptionTakesAClick)
{
    start();
    open(form);
    expectPlaces(form, {{"CmdButton1", 45, 2025, 1395, 525},
                        {"CmdButton2", 4875, 2025, 1395, 525},
                        {"CmdButton3", 45, 3570, 1395, 525}});
    // Focus is parked on a known control first. A caption that reacted to its click by moving the
    // focus would then show up as a different active control.
    form.controlNamed(QStringLiteral("Picture5"))->TrySetFocus();
    for (forms::Label* caption : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label6}) {
        emit caption->Click();
        EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("Picture5")) << caption->Name().toStdString();
    }
}

TEST_F(TransverseProbePage, TheStepChoiceLivesUnderTheModulesKey)
{
    const QString key = QStringLiteral("Software\\Sorvik2006\\Halvern\\ProbeForm");
    // The value has to be in the registry before the page opens. The bytes are a little-endian 2
    // and select Option3, so the stored number counts the options from zero.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, key).writeBytes(u"Steps", QByteArray::fromHex("02000000"));
    start();
    open(form);
    EXPECT_TRUE(form.Option3->Value());
    form.Option1->setValue(true);
    form.Unload();
    // Option1 is stored as 0, read back once the page is unloaded. A missing value turns into an
    // empty array and fails the comparison.
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).readBytes(u"Steps").value_or(QByteArray()),
              QByteArray::fromHex("00000000"));
}

using TransverseEntryPages = tmpl::test::PageFixture;

TEST_F(TransverseEntryPages, ButtonsStandWhereThisModulePutsThem)
{
    start();
    ObjForm object;
    open(object);
    EXPECT_EQ(object.Caption(), QStringLiteral("Describe the Object Under Test..."));
    expectPlaces(object, {{"CmdButton1", 195, 5340, 1050, 525}, {"CmdButton2", 8235, 4320, 1050, 525}});
    object.Unload();

    InspDataForm data;
    open(data);
    EXPECT_EQ(data.Caption(), QStringLiteral("Inspection Data"));
    expectPlaces(data, {{"CmdButton1", 90, 4320, 1395, 525},
                        {"CmdButton2", 7905, 4320, 1395, 525},
                        {"CmdButton3", 90, 5325, 1395, 525}});
    data.Unload();
}

} // namespace
} // namespace halvern06
