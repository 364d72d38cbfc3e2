// The family's probe page (the name into the database, the probe delay read-
// out, DGS mode), location monitor (the coordinate read-out, its zero
// across visits, the position control set up for a curved object) and the
// module's coupling monitor's focus key, with this module's parameters.
#include "frmback_vendal.h"
#include "monitorfixture.h"
#include "pagefactory_vendal.h"
#include "probefixture.h"
#include "vendal.h"

#include <cscan_locationform.h>
#include <cscan_probeform.h>

#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>

namespace vendal06 {
namespace {

using namespace tmpl;

// Each test works a page through its controls and hot keys, then checks the effect outside the
// control it touched: files in the probe folder, stored parameters, the step counters, printed
// text or a control's call log. The probe tests share a fixture that starts in its constructor, so
// they only prepare instrument state and call open. The location and coupling tests call start
// themselves, since one of them needs a different unit on each pass. State a page shows at opening
// has to be set before open.
class NameOnlyProbe : public test::ProbeFixture<cscan::ProbeForm> {
protected:
    NameOnlyProbe() { start(); }
    void type(const QString& name) { let("EditBox1", "Text", name); }
    void press(const char* button) { ASSERT_TRUE(form.runClick(QString::fromLatin1(button))) << button; }
    QString shownName() { return vb::CStr(get("EditBox1", "Text")); }
    static QStringList probeFiles()
    {
        // Lists plain files only, and gives an empty list for an empty folder and for one that
        // does not exist.
        return QDir(sys::hostPath(test::kProbeFolder)).entryList(QDir::Files);
    }
};

TEST_F(NameOnlyProbe, ANewNameBecomesA13RecordEntryAndAKnownOneIsLeftAlone)
{
    open(form);
    EXPECT_TRUE(QFileInfo(sys::hostPath(test::kProbeFolder)).isDir()) << "the folder is made";
    // The blanks around the name must reach neither the parameter nor the file name.
    type(QStringLiteral(" AB-1 "));
    press("CmdButton2");
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(param("ProbeName").text(), QStringLiteral("AB-1"));
    const QByteArray made = testsupport::readHostFile(test::probeHostPath(QStringLiteral("AB-1.pr1")));
    QByteArray expected;
    // Only the first 16 bytes of each built record are used, so the entry is 13 x 16 = 208 bytes.
    // The whole file is compared, so a trailing byte would fail too.
    for (int r = 0; r < 13; ++r)
        expected += test::probeBytes(9999.0f, 0, 0).mid(0, 16);
    EXPECT_EQ(made, expected) << "9999 at records 1 to 13 and nothing else";

    // The marker text is no valid entry, so any rewrite of the known name's file would show in the
    // last check.
    ASSERT_TRUE(testsupport::writeHostFile(test::probeHostPath(QStringLiteral("AB-1.pr1")), "kept"));
    open(form);
    EXPECT_EQ(shownName(), QStringLiteral("AB-1"));
    press("CmdButton1");
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(testsupport::readHostFile(test::probeHostPath(QStringLiteral("AB-1.pr1"))), QByteArray("kept"));
}

TEST_F(NameOnlyProbe, NamesOutsideTheRuleAreRefusedAndExitLeavesTheDatabaseAlone)
{
    open(form);
    // Blank, dot and underscore each break the rule, while the hyphen in AB-1 passes.
    for (const char* bad : {"A B", "a.b", "a_b"}) {
        type(QString::fromLatin1(bad));
        // The answer is queued before the press, because the box comes up while the click is still
        // running.
        harness.boxes().answer(forms::vbOK);
        press("CmdButton2");
        EXPECT_TRUE(lastBox().startsWith(QStringLiteral("Illegal Probe Name!\r\n"))) << bad;
    }
    // Blanks alone count as no name and get a different message from a malformed one; this press
    // goes through CmdButton1, so leaving backwards is checked as well.
    type(QStringLiteral("  "));
    harness.boxes().answer(forms::vbOK);
    press("CmdButton1");
    EXPECT_EQ(lastBox(), QStringLiteral("Please specify the Probe Name!"));
    EXPECT_EQ(nexts + backs, 0) << "the page stays";
    EXPECT_TRUE(probeFiles().isEmpty());

    // The name is valid this time, so only the way out through CmdButton3 can explain why no file
    // and no parameter appear.
    type(QStringLiteral("NEW-1"));
    press("CmdButton3");
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(probeFiles().isEmpty());
    EXPECT_EQ(param("ProbeName").text(), QString());
}

TEST_F(NameOnlyProbe, ThePageInDgsModeAndTheDelayReadOut)
{
    instrument->m_dgsMode = vb::True;
    instrument->m_dgsProbName = QStringLiteral(" MWB45-4 ");
    // The read-out rounds to two decimals, 4.256 to 4.26, and drops a trailing zero, so 4.4 below
    // is not shown as 4.40.
    instrument->property(u"ProbeDelay").value = 4.256f;
    open(form);
    EXPECT_EQ(shownName(), QStringLiteral("MWB45-4"));
    EXPECT_TRUE(bool(vb::CBool(get("EditBox1", "Locked"))));
    EXPECT_EQ(form.printedText(QStringLiteral("pctPDVal")), QStringLiteral("4.26 µs"));
    // Focus is placed explicitly, so the result of key 7 does not depend on where opening the page
    // left it.
    form.controlNamed(QStringLiteral("CmdButton2"))->SetFocus();
    pressKey(7);
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("CmdButton3")) << "key 7 passes the locked name";

    instrument->m_dgsMode = vb::False;
    instrument->property(u"ProbeDelay").value = 4.4f;
    reopen();
    EXPECT_EQ(form.printedText(QStringLiteral("pctPDVal")), QStringLiteral("4.4 µs"));
    EXPECT_FALSE(bool(vb::CBool(get("EditBox1", "Locked"))));
}

TEST(ProbeLocationReadout, TheCoordinateInEitherUnit)
{
    struct Case {
        float relative;
        const char* unit;
        const char* shown;
    };
    // Inches round to one decimal: 12 / 25.4 = 0.47 gives 0.5. Millimetres round to whole numbers
    // with halves going to the even one, so 12.5 gives 12 but 13.5 gives 14.
    for (const Case& c : {Case{25.4f / 25.4f, "in", "1 in"}, Case{12.0f / 25.4f, "in", "0.5 in"},
                          Case{12.5f, "mm", "12 mm"}, Case{13.5f, "mm", "14 mm"}, Case{-3.0f, "mm", "-3 mm"}})
        EXPECT_EQ(cscan::CoordinateText(c.relative, QString::fromLatin1(c.unit)), QString::fromLatin1(c.shown))
            << c.shown;
}

class CurvedLocation : public test::MonitorFixture {
protected:
    QString shown() { return text(*form.Picture1); }
    QStringList positionLog() { return form.Veltimer->CallLog(); }

    cscan::LocationForm form;
};

TEST_F(CurvedLocation, TheZeroLivesInTheInspectorAcrossVisits)
{
    start();
    probe->MoveTo(0, 140);
    open(form);
    // The forms clock is moved by hand after a probe move, so that the read-out can catch up
    // before it is checked.
    forms::test::advance(50);
    EXPECT_EQ(shown(), QStringLiteral("140 mm")) << "no zero yet: the reading itself";
    press("CmdButton1");
    // 152.5 - 140 = 12.5, which rounds to the even 12.
    probe->MoveTo(0, 152.5f);
    forms::test::advance(50);
    EXPECT_EQ(shown(), QStringLiteral("12 mm"));
    press("CmdButton3");
    float zero = 0;
    inspector->GetLZero(zero);
    EXPECT_EQ(zero, 140.0f) << "stored on the way out";

    open(form);
    forms::test::advance(50);
    EXPECT_EQ(shown(), QStringLiteral("12 mm")) << "Back and again: the zero stays";
    press("CmdButton2");
    EXPECT_EQ(steps.back().what, QStringLiteral("Next"));
    inspector->GetLZero(zero);
    EXPECT_EQ(zero, 140.0f);
}

TEST_F(CurvedLocation, ThePositionControlGetsTheCurvatureInMillimetres)
{
    for (const char* unit : {"mm", "in"}) {
        SCOPED_TRACE(unit);
        start(unit);
        // Both values are entered in the unit of the pass. In inches the control must receive 8 x
        // 25.4 = 203.2 and 10 x 25.4 = 254; in millimetres the numbers go through unchanged.
        inspector->PipeDiameter()->setValue(unit == QLatin1String("mm") ? 200.0f : 8.0f);
        inspector->Base()->setValue(unit == QLatin1String("mm") ? 220.0f : 10.0f);
        open(form);
        const QStringList log = positionLog();
        EXPECT_TRUE(log.contains(QStringLiteral("PipeMode 1")));
        EXPECT_TRUE(log.contains(unit == QLatin1String("mm") ? QStringLiteral("CurveDiameter 200")
                                                             : QStringLiteral("CurveDiameter 203.2")))
            << log.join(u'\n').toStdString();
        EXPECT_TRUE(log.contains(unit == QLatin1String("mm") ? QStringLiteral("Base 220") : QStringLiteral("Base 254")));
        EXPECT_TRUE(log.contains(QStringLiteral("StartMeasure")));
        press("CmdButton4");
        EXPECT_EQ(steps.back().what, QStringLiteral("Exit"));
    }
}

TEST_F(CurvedLocation, TheCouplingMonitorsFocusKeyLeavesAControlOutsideItsCycle)
{
    start();
    const std::unique_ptr<WizardPage> coupling = vendal06::PageFactory(thisModule()).createPage(vsCoupling);
    ASSERT_NE(coupling, nullptr);
    open(*coupling);
    control("ISpin1").SetFocus();
    // Without this precondition, an unchanged focus after the key would prove nothing.
    ASSERT_EQ(coupling->ActiveControl(), &control("ISpin1"));
    hotKey(7);
    EXPECT_EQ(coupling->ActiveControl(), &control("ISpin1")) << "the level spinner keeps the focus";
    // CmdButton2 is the stop from which the cycle wraps round to Picture3.
    control("CmdButton2").SetFocus();
    hotKey(7);
    EXPECT_EQ(coupling->ActiveControl(), &control("Picture3")) << "the cycle itself goes round";
    coupling->Unload();
}

} // namespace
} // namespace vendal06
