// The instrument as an operator's installation holds it: the libraries
// registered from the data root's program folder, which links to the build,
// and the data beside them (the DGS tables) read from there.
#include "e2e.h"

#include <forms/controls.h>
#include <forms/form.h>
#include <forms/msgbox.h>
#include <forms/testing.h>
#include <instrument/interface/dravik36.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

forms::Form* shownForm()
{
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->window() && f->window()->isVisible())
            return f;
    return nullptr;
}

// Whether the large panel offers the DGS method (it needs the diagram beside
// the instrument library, and millimetres).
bool panelOffersDGS(dravik36::_Instrument& instrument)
{
    instrument.ShowLargeWindow();
    forms::Form* panel = shownForm();
    EXPECT_NE(panel, nullptr);
    auto* button = panel ? dynamic_cast<forms::CommandButton*>(panel->controlNamed(QStringLiteral("CmdDGS"))) : nullptr;
    EXPECT_NE(button, nullptr);
    const bool enabled = button && button->Enabled();
    instrument.HidePRWindow();
    return enabled;
}

} // namespace

TEST(ProgramFolder, TheInstrumentAndItsDGSTablesLiveThere)
{
    ASSERT_EQ(sys::layOutProgramFolder(e2e::buildLibraryFolder()), QStringList());
    const QString program = sys::hostPath(sys::programFolder());
    ASSERT_TRUE(QFileInfo(program + QStringLiteral("/Dravik36.so")).isSymLink());
    ASSERT_TRUE(e2e::registerInstrumentLibraries(program));

    auto boxes = std::make_shared<forms::test::MessageBoxes>();
    const auto previous = forms::setMessageResponder(boxes);
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    auto instrument = com::createInstance<dravik36::_Instrument>(dravik36::CLSID_Instrument);
    ASSERT_TRUE(instrument);
    ASSERT_EQ(instrument->Initialize(QStringLiteral("ProgramFolder"), vb::Variant::missing(), vb::Variant::missing(),
                                     vb::Variant::missing()),
              0);
    vb::Bool allowed = vb::True;
    instrument->setDGSEnabled(allowed);

    // The diagram copied into the program folder is the one the panel finds.
    const QString table = program + QStringLiteral("/DGS/dgstable.dat");
    ASSERT_TRUE(QFileInfo::exists(table));
    EXPECT_FALSE(QFileInfo(table).isSymLink()) << "a copy of the operator's own, not a link into the build";
    EXPECT_TRUE(panelOffersDGS(*instrument));
    ASSERT_TRUE(QFile::rename(table, table + QStringLiteral(".away")));
    EXPECT_FALSE(panelOffersDGS(*instrument)) << "the build's own table is not looked at";

    // Laying the folder out again (a rebuild) leaves the operator's files alone.
    QFile mine(program + QStringLiteral("/DGS/mine.dgs"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("operator's probe");
    mine.close();
    ASSERT_TRUE(QFile::rename(table + QStringLiteral(".away"), table));
    EXPECT_EQ(sys::layOutProgramFolder(e2e::buildLibraryFolder()), QStringList());
    EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("/DGS/mine.dgs")));
    EXPECT_TRUE(panelOffersDGS(*instrument));

    instrument = nullptr;
    forms::setMessageResponder(previous);
}
