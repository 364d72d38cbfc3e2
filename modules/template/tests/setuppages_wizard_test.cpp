// The probe and scan set-up pages inside the running wizard, on the real
// instrument: the probe step lists the stored probes and stores a new one,
// which the next visit lists; the set-up step refuses Next with one leg and
// goes on with two.
#include "wizard_fixture.h"

#include "probeform.h"
#include "setupform.h"

#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QDir>

namespace tmpl::test {
namespace {

const QString kFolder = QStringLiteral("C:\\WizardProbes");

// The template's probe and set-up pages, stand-ins after them.
class SetupPagesFactory : public StandInFactory {
public:
    using StandInFactory::StandInFactory;
    std::unique_ptr<WizardPage> createPage(int16_t step) override
    {
        if (step == wsProbe || step == wsSetup)
            return PageFactory::createPage(step);
        return StandInFactory::createPage(step);
    }
};

class SetupPagesInTheWizard : public WizardTest {
protected:
    SetupPagesInTheWizard()
    {
        QDir(sys::hostPath(kFolder)).removeRecursively();
        setProbeFolder(kFolder);
        thisModule().makePageFactory = [this](Module& m) { return std::make_unique<SetupPagesFactory>(m, events); };
    }
    ~SetupPagesInTheWizard() override { setProbeFolder(QString()); }

    QStringList listed(ProbeForm& page)
    {
        QStringList l;
        for (int i = 0; i < page.Combo1->ListCount(); ++i)
            l << page.Combo1->List(i);
        return l;
    }
};

TEST_F(SetupPagesInTheWizard, TheProbeStepStoresANewProbeAndTheSetupStepChecksTheSkip)
{
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kFolder + QStringLiteral("\\Stored.pr1")),
                                           QByteArray(256, '\0')));
    start();
    press(QStringLiteral("CmdButton2")); // object
    press(QStringLiteral("CmdButton2")); // inspection data
    pressLargeWindowButton("CmdTbs");
    ASSERT_EQ(back().step(), wsProbe);
    ProbeForm& probe = page<ProbeForm>();
    EXPECT_EQ(listed(probe), QStringList{QStringLiteral("STORED")});
    const vb::Variant name[] = {QStringLiteral("New-1")};
    com::invoke(probe.controlNamed(QStringLiteral("EditBox1")), u"Text", com::CallKind::Let, name);
    press(QStringLiteral("CmdButton2"));
    ASSERT_EQ(back().step(), wsSetup);
    EXPECT_EQ(inspector->ProbeName()->text(), QStringLiteral("New-1"));

    SetupForm& setup = page<SetupForm>();
    setup.ISpin4_ValueDown(); // one leg: the skip stays short of the weld
    harness.boxes().answer(forms::vbOK);
    press(QStringLiteral("CmdButton2"));
    EXPECT_EQ(back().step(), wsSetup);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_TRUE(harness.boxes().shown().back().prompt.startsWith(QStringLiteral("The selected skip")));
    setup.ISpin4_ValueUp();
    press(QStringLiteral("CmdButton2"));
    EXPECT_EQ(back().step(), wsCoupling);
    EXPECT_EQ(inspector->SkipNo()->integer(), 2);

    // Back to the probe step: the new probe is listed now.
    press(QStringLiteral("CmdButton3"));
    press(QStringLiteral("CmdButton3"));
    ASSERT_EQ(back().step(), wsProbe);
    EXPECT_EQ(listed(page<ProbeForm>()), (QStringList{QStringLiteral("NEW-1"), QStringLiteral("STORED")}));
}

} // namespace
} // namespace tmpl::test
