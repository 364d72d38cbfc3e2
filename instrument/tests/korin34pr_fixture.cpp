/*
 * Builds the surroundings of a panel test and takes them down again. The constructor resets the
 * global state and installs recording dialogs; showWith makes the driver once and a new panel on
 * each call. The parameter helpers dereference the driver, so they need a showWith before them.
 */
#include "testsupport/buildfiles.h"
#include "korin34pr_fixture.h"

#include "prproperty.h"

#include <controls/ascan/interface/pirel35.h>
#include <controls/input/graven/interface/graven.h>
#include <controls/input/kestle35/interface/kestle35.h>
#include <controls/input/yarrow/interface/yarrow.h>

#include <QFileInfo>

namespace dravik36::test {

void registerPanelLibraries()
{
    // The static initializer runs once per process, so later fixtures skip the registration.
    static const bool done = [] {
        const QString folder = QFileInfo(testsupport::builtLibrary(u"Dravik36.so")).absolutePath();
        for (const char* name : {"Pirel35", "Graven", "Yarrow", "Kestle35"}) {
            const QString path = folder + u'/' + QLatin1String(name) + QStringLiteral(".so");
            EXPECT_EQ(com::registerLibrary(path), com::S_OK) << path.toStdString();
        }
        return true;
    }();
    (void)done;
}

namespace {
// Carries the class and program IDs of the real A-scan control, so creating that class can yield a
// PlacedAScan.
const com::ClassEntry kStandInEntry{pirel35::kClsid, pirel35::kProgId, "", com::Threading::Apartment,
                                    "A-scan stand-in", &PlacedAScan::create, {}};
} // namespace

PanelTest::PanelTest(AScan kind) : bus(std::make_unique<ports::Simulation>()), hotKeys_(std::make_unique<HotKeySource>())
{
    registerPanelLibraries();
    if (kind == AScan::StandIn) {
        standIn_ = com::ClassRegistration(kStandInEntry);
        harness.emplace();
    }
    resetContext();
    resetPanelState();
    auto recorder = std::make_unique<RecordingDialogs>();
    // The raw pointer is kept for the tests because ownership moves away in the next line.
    dialogs = recorder.get();
    savedDialogs_ = setPanelDialogs(std::move(recorder));
}

PanelTest::~PanelTest()
{
    // The panel goes first, while the driver it is attached to still exists.
    hide();
    driver.reset();
    setPanelDialogs(std::move(savedDialogs_));
    resetPanelState();
    resetContext();
}

void PanelTest::showWith(const std::function<void(StandInDriver&)>& before)
{
    // A second showWith keeps the driver, with its parameter values and call log.
    if (!driver) {
        ReadUnitSystem();
        context().HotKeyManager = com::objectHandle(hotKeys_.get());
        driver = com::make<StandInDriver>();
    }
    if (before)
        before(*driver);
    panel_ = std::make_unique<Korin34PR>();
    panel_->AttachDravik(driver.get());
    panel_->CmdTbs()->setCaption(specialCaption);
    // An empty caption means a disabled button.
    panel_->CmdTbs()->setEnabled(!specialCaption.isEmpty());
    panel_->Show();
    ascan = PlacedAScan::last;
}

void PanelTest::hide()
{
    if (panel_)
        panel_->Unload();
    panel_.reset();
}

PRProperty& PanelTest::param(com::Ref<_PRProperty> (Dravik::*member)()) const
{
    // The reference outlives the temporary Ref because the board holds the object. PulseEnergy
    // gives none, so it cannot be used here.
    return *static_cast<PRProperty*>(((*driver).*member)().get());
}

QStringList PanelTest::rowCaptions() const
{
    QStringList out;
    for (auto* label : panel_->Label)
        out << label->Caption();
    return out;
}

void PanelTest::gatesOn()
{
    param(&Dravik::ASwitch).setValue(1);
    param(&Dravik::BSwitch).setValue(1);
}

void PanelTest::hotKey(int16_t key)
{
    hotKeys_->press(key);
}

} // namespace dravik36::test

#include "moc_korin34pr_driver.cpp"
#include "moc_recording_ascan.cpp"
#include "moc_hotkeys.cpp"
