// The flat module's pages: its factory's set-up page and location monitor,
// the name-only probe page with this module's probe folder, and the
// location monitor handing the position control no curvature, and the
// coupling monitor's noise output at every step and its focus ring.
#include "module_ostrum.h"
#include "monitorfixture.h"
#include "ostrum.h"
#include "pagefactory_ostrum.h"
#include "probefixture.h"
#include "setupform_ostrum.h"

#include <cscan_probeform.h>
#include <probeform.h>
#include <frmback_vendal.h>

#include <testsupport/hostfiles.h>

#include <QDir>

namespace ostrum06 {
namespace {

using namespace tmpl;

// The cast to a page class gives null for a page of another class, so a wrong page fails just as a
// missing one does. The coupling page is checked for being there and no more.
TEST(FlatPages, TheFactoryAnswersThisModulesPages)
{
    const std::unique_ptr<tmpl::PageFactory> factory = ostrum06::MakePageFactory(ostrumModule());
    // The shared pointer is a temporary: the page lives until the end of the full expression, long
    // enough for the cast and the comparison. A raw pointer kept past that line would dangle.
    auto made = [&](int16_t step) { return std::shared_ptr<WizardPage>(factory->createPage(step)); };
    EXPECT_NE(qobject_cast<ostrum06::SetupForm*>(made(vendal06::vsSetup).get()), nullptr);
    EXPECT_NE(qobject_cast<ostrum06::LocationForm*>(made(vendal06::vsLocation).get()), nullptr);
    EXPECT_NE(qobject_cast<cscan::ProbeForm*>(made(vendal06::vsProbe).get()), nullptr);
    EXPECT_NE(made(vendal06::vsCoupling), nullptr);
    // A newly built module beside the shared one, so the hook is shown to come with construction
    // and not from something set on ostrumModule() later.
    Ostrum06Module fresh;
    EXPECT_NE(fresh.makePageFactory, nullptr) << "the module's own pages";
}

class FlatProbe : public test::ProbeFixture<cscan::ProbeForm> {
protected:
    FlatProbe() { start(); }
    void type(const QString& name) { let("EditBox1", "Text", name); }
    // An ASSERT in a helper returns from the helper alone; the test goes on after a click that did
    // not run.
    void press(const char* button) { ASSERT_TRUE(form.runClick(QString::fromLatin1(button))) << button; }
    static QStringList probeFiles() { return QDir(sys::hostPath(test::kProbeFolder)).entryList(QDir::Files); }
};

TEST_F(FlatProbe, NamesIntoThirteenRecordFilesAndTheRefusedOnes)
{
    open(form);
    // A blank or an underscore inside the name is refused. The answer is queued before the click,
    // because the box comes up while the click is being handled.
    for (const char* bad : {"A 1", "A_1"}) {
        type(QString::fromLatin1(bad));
        harness.boxes().answer(forms::vbOK);
        press("CmdButton2");
        EXPECT_TRUE(lastBox().startsWith(QStringLiteral("Illegal Probe Name!\r\n"))) << bad;
    }
    EXPECT_TRUE(probeFiles().isEmpty());
    type(QStringLiteral("NEW-1"));
    press("CmdButton3");
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(probeFiles().isEmpty()) << "Exit saves nothing";

    open(form);
    // The blanks around the name are dropped: " A-1 " ends up in A-1.pr1, while the blank inside
    // "A 1" was refused above.
    type(QStringLiteral(" A-1 "));
    press("CmdButton2");
    EXPECT_EQ(nexts, 1);
    QByteArray expected;
    // The expected file is the first 16 bytes of a probe record, 13 times over: 208 bytes.
    for (int r = 0; r < 13; ++r)
        expected += test::probeBytes(9999.0f, 0, 0).mid(0, 16);
    EXPECT_EQ(testsupport::readHostFile(test::probeHostPath(QStringLiteral("A-1.pr1"))), expected);

    // Other content is put into the saved file, so that a save made on the way back would show as
    // a change.
    ASSERT_TRUE(testsupport::writeHostFile(test::probeHostPath(QStringLiteral("A-1.pr1")), "kept"));
    open(form);
    press("CmdButton1");
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(testsupport::readHostFile(test::probeHostPath(QStringLiteral("A-1.pr1"))), QByteArray("kept"));
}

// The flat page's 13-record file offered to the template's probe page,
// which reads 16 records.
class FlatFileInTheFullProbePage : public test::ProbeFixture<tmpl::ProbeForm> {};

TEST_F(FlatFileInTheFullProbePage, IsRefusedAsCorruptedAndChangesNothing)
{
    QByteArray flat;
    for (int r = 0; r < 13; ++r)
        flat += test::probeBytes(9999.0f, 0, 0).mid(0, 16);
    // A readable probe is stored beside the short file and made the current one before the page
    // opens; its delay is what must survive the refused choice.
    storeProbe("B", 3, 4, 40);
    ASSERT_TRUE(testsupport::writeHostFile(test::probeHostPath(QStringLiteral("A-1.pr1")), flat));
    start();
    set("ProbeName", QStringLiteral("B"));
    open(form);
    // The choice below goes by index, so the short file has to be the first entry, or the test
    // would pick B.
    ASSERT_EQ(form.Combo1->List(0), QStringLiteral("A-1"));
    harness.boxes().answer(forms::vbOK);
    form.Combo1->setListIndex(0);
    EXPECT_EQ(lastBox(), QStringLiteral("The Probe File is missing or corrupted!"));
    EXPECT_EQ(form.delay(), 4.4f) << "nothing read";
    EXPECT_EQ(testsupport::readHostFile(test::probeHostPath(QStringLiteral("A-1.pr1"))), flat);
}

class FlatLocation : public test::MonitorFixture {
protected:
    QString shown() { return text(*form.Picture1); }

    LocationForm form;
};

TEST_F(FlatLocation, TheZeroStaysAcrossVisitsAndThePositionControlGetsNoCurvature)
{
    for (const char* unit : {"mm", "in"}) {
        SCOPED_TRACE(unit);
        start(unit);
        // The comparison with QLatin1String goes by content, not by pointer. The control is given
        // millimetres in both units: 220 stays 220, and 10 in becomes 10 * 25.4 = 254.
        inspector->Base()->setValue(unit == QLatin1String("mm") ? 220.0f : 10.0f);
        open(form);
        const QStringList log = form.Veltimer->CallLog();
        for (const QString& line : log) {
            EXPECT_FALSE(line.startsWith(QStringLiteral("PipeMode"))) << line.toStdString();
            EXPECT_FALSE(line.startsWith(QStringLiteral("CurveDiameter"))) << line.toStdString();
        }
        EXPECT_TRUE(log.contains(unit == QLatin1String("mm") ? QStringLiteral("Base 220") : QStringLiteral("Base 254")))
            << log.join(u'\n').toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("StartMeasure")));
        press("CmdButton4");
    }

    start();
    // The probe stands at 12 when CmdButton1 takes the zero, so at 112 the page shows 112 - 12 =
    // 100 mm. Time is advanced after a move or an opening before the display is read.
    probe->MoveTo(0, 12);
    open(form);
    forms::test::advance(50);
    press("CmdButton1");
    probe->MoveTo(0, 112);
    forms::test::advance(50);
    EXPECT_EQ(shown(), QStringLiteral("100 mm"));
    press("CmdButton3");
    // The probe has not moved since, so 100 mm on the second visit can come only from the kept
    // zero; a zero lost on leaving would give 112.
    open(form);
    forms::test::advance(50);
    EXPECT_EQ(shown(), QStringLiteral("100 mm")) << "the zero kept across visits";
    float zero = 0;
    inspector->GetLZero(zero);
    EXPECT_EQ(zero, 12.0f);
}

class FlatCoupling : public test::MonitorFixture {
protected:
    FlatCoupling()
    {
        start();
        // The factory is a temporary and gone after this statement, so the page must not lean on
        // it. The fixture is started first, before the page is built for its module.
        page_ = ostrum06::PageFactory(thisModule()).createPage(vendal06::vsCoupling);
    }
    std::unique_ptr<WizardPage> page_;
};

TEST_F(FlatCoupling, EveryStepPutsTheNoiseOutputToZeroFirst)
{
    ASSERT_NE(page_, nullptr);
    // The first element names std::pair and so fixes the list's type; the braced ones after it are
    // converted to that type.
    for (const auto& [button, step] : {std::pair{"CmdButton2", "Next"}, {"CmdButton3", "Back"}, {"CmdButton4", "Exit"}}) {
        SCOPED_TRACE(button);
        steps.clear();
        // Set to 50 again for each button, so the 0 found at the step was put there by this press
        // and not left by the one before.
        inspector->NoiseLevel()->setValue(int16_t(50));
        open(*page_);
        press(button);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].what, QString::fromLatin1(step));
        EXPECT_EQ(steps[0].noiseOutput, 0) << "0x234 written 0 before the step";
    }
}

TEST_F(FlatCoupling, KeySevenGoesRoundTheRing)
{
    open(*page_);
    control("Picture3").SetFocus();
    // Six presses from Picture3 come back to Picture3, which closes the ring. The focus is set by
    // hand first, so the start does not depend on where the page puts it.
    for (const char* next : {"CmdAlarm", "CmdButton1", "CmdButton4", "CmdButton3", "CmdButton2", "Picture3"}) {
        hotKey(7);
        ASSERT_NE(page_->ActiveControl(), nullptr);
        EXPECT_EQ(page_->ActiveControl()->Name(), QString::fromLatin1(next));
    }
    page_->Unload();
}

} // namespace
} // namespace ostrum06
