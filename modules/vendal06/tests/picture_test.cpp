// The combined C-scan module's pulse-echo and attenuation maps read on their
// pixels against the legend bar, on-line, reopened and printed.
#include "module_vendal.h"
#include "pagefactory_vendal.h"
#include "pemappictures.h"
#include "shamappictures.h"

namespace vendal06::pictures {
namespace {

// Gives a test page for each step from vsProbe through vsLocation, both ends included, and the
// module's own page for any other step. The range test must come first, as the module's factory
// would otherwise build the real page.
class StandInsBeforeTheMap : public tmpl::PageFactory {
public:
    StandInsBeforeTheMap(tmpl::Module& module, tmpl::test::PageEvents& events)
        : tmpl::PageFactory(module), events_(events)
    {
    }
    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override
    {
        if (step >= vsProbe && step <= vsLocation)
            return std::make_unique<tmpl::test::StandInPage>(module(), step, events_);
        // The module's factory lives for this one statement, so a page must not rely on it once
        // returned.
        return vendal06::PageFactory(module()).createPage(step);
    }

private:
    // Held by reference, so the events object has to outlive this factory.
    tmpl::test::PageEvents& events_;
};

class PulseEchoPictures
    : public PEMapPictures<StandInsBeforeTheMap, vendal06::InspForm, vendal06::PPForm, vendal06::Reader,
                           Vendal06Module> {
protected:
    PulseEchoPictures() : PEMapPictures(vendalModule(), ShowWizard, QStringLiteral("C:\\Sorvik 2006 Results\\Vendal"), vsInsp) {}
};

TEST_F(PulseEchoPictures, EachEchoIsInTheColourTheBarShowsBesideItsRowInEveryColouring)
{
    for (int32_t mode : {0, 2}) {
        SCOPED_TRACE(mode);
        open(mode);
        const QStringList rows = dbLabels(online_()->legendRows());
        ASSERT_EQ(rows.size(), 13);
        run({onRow(12.5, 12.5, 0, rows), onRow(52.5, 32.5, 1, rows), onRow(92.5, 52.5, 3, rows),
             onRow(32.5, 52.5, 5, rows)},
            QStringLiteral("vendal06-mode%1").arg(mode));
        // Forms are unloaded before the window object is released, then the reader and the wizard
        // go, and last the results folder is emptied and made again. The second mode therefore
        // starts with no window and no file left from the first.
        forms::UnloadForms();
        vendalModule().postProcessingWindow.reset();
        reader.reset();
        closeWizard();
        QDir(sys::hostPath(folder_)).removeRecursively();
        QDir().mkpath(sys::hostPath(folder_));
    }
}

class AttenuationPictures
    : public ShaMapPictures<StandInsBeforeTheMap, vendal06::frmSelvane, vendal06::ShaPPForm, vendal06::Reader,
                            Vendal06Module> {
protected:
    AttenuationPictures()
        : ShaMapPictures(vendalModule(), ShowWizard, QStringLiteral("C:\\Sorvik 2006 Results\\Vendal"), vsSelvane)
    {
    }
};

TEST_F(AttenuationPictures, EachReadingIsInTheColourTheBarShowsBesideItsLevelInEveryColouring)
{
    runInEveryColouring(QStringLiteral("vendal06-attenuation"));
}

} // namespace
} // namespace vendal06::pictures
