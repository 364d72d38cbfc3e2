// The combined flat module's pulse-echo and attenuation maps read on their
// pixels against the legend bar, on-line, reopened and printed.
#include "module_ostrum.h"
#include "online_ostrum.h"
#include "ostrum.h"
#include "pagefactory_ostrum.h"
#include "ppform_ostrum.h"

#include <modules/vendal06/tests/pemappictures.h>
#include <modules/vendal06/tests/shamappictures.h>

namespace ostrum06::pictures {
namespace {

using vendal06::pictures::dbLabels;

class StandInsBeforeTheFlatMap : public tmpl::PageFactory {
public:
    StandInsBeforeTheFlatMap(tmpl::Module& module, tmpl::test::PageEvents& events)
        : tmpl::PageFactory(module), events_(events)
    {
    }
    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override
    {
        if (step >= vendal06::vsProbe && step <= vendal06::vsLocation)
            return std::make_unique<tmpl::test::StandInPage>(module(), step, events_);
        return ostrum06::PageFactory(module()).createPage(step);
    }

private:
    tmpl::test::PageEvents& events_;
};

// The family's pixel test does the work; this class supplies the flat module's types, its results
// folder and the step at which the map is reached.
class FlatPictures : public vendal06::pictures::PEMapPictures<StandInsBeforeTheFlatMap, ostrum06::InspForm,
                                                              ostrum06::PPForm, vendal06::Reader, Ostrum06Module> {
protected:
    FlatPictures()
        : PEMapPictures(ostrumModule(), vendal06::ShowWizard, QStringLiteral("C:\\Sorvik 2006 Results\\Ostrum"),
                        vendal06::vsInsp)
    {
    }
};

TEST_F(FlatPictures, EachEchoIsInTheColourTheBarShowsBesideItsRow)
{
    open(0);
    const QStringList rows = dbLabels(online_()->legendRows());
    ASSERT_EQ(rows.size(), 13);
    // Four echoes at different places on the map, matched with legend rows 0, 1, 3 and 5 of the 13
    // level rows, so neighbouring and distant colours are both told apart.
    run({onRow(12.5, 12.5, 0, rows), onRow(52.5, 32.5, 1, rows), onRow(92.5, 52.5, 3, rows),
         onRow(32.5, 52.5, 5, rows)},
        QStringLiteral("ostrum06"));
}

// The same arrangement for the attenuation map, with its own on-line and post-processing windows
// and the step vsSelvane.
class FlatAttenuationPictures
    : public vendal06::pictures::ShaMapPictures<StandInsBeforeTheFlatMap, ostrum06::frmSelvane, ostrum06::ShaPPForm,
                                                vendal06::Reader, Ostrum06Module> {
protected:
    FlatAttenuationPictures()
        : ShaMapPictures(ostrumModule(), vendal06::ShowWizard, QStringLiteral("C:\\Sorvik 2006 Results\\Ostrum"),
                         vendal06::vsSelvane)
    {
    }
};

TEST_F(FlatAttenuationPictures, EachReadingIsInTheColourTheBarShowsBesideItsLevelInEveryColouring)
{
    runInEveryColouring(QStringLiteral("ostrum06-attenuation"));
}

} // namespace
} // namespace ostrum06::pictures
