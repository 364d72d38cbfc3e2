// The position controls on a page, reading the one simulated probe: when readings follow it, the module
// board holding the inputs, the time of flight, set-up values by object, both names of a member, and the
// Probe window's keys and boxes.
#include "classes.h"
#include "corvexctrl.h"
#include "probe.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <forms/titlebar.h>
#include <ports/bus.h>
#include <ports/module_board.h>
#include <ports/simulation.h>
#include <ports/specimen.h>

#include <QObject>
#include <cmath>
#include <gtest/gtest.h>

using namespace corvex2006;
using namespace forms;

namespace {

class Page : public Form {
public:
    com::Ref<_Corvex2006> Veltimer, Veltimer1;

protected:
    void design() override
    {
        Veltimer = placeControl<_Corvex2006>(*this, QString::fromLatin1(kCorvex2006ProgId), QStringLiteral("Veltimer"));
        Veltimer1 = placeControl<_Corvex2006>(*this, QString::fromLatin1(kCorvex2006ProgId), QStringLiteral("Veltimer1"));
    }
};

// An inspection parameter as the pages hand it over.
class Parameter : public QObject {
    Q_OBJECT
    Q_PROPERTY(float Value READ Value)
public:
    explicit Parameter(float v) : v_(v) {}
    float Value() const { return v_; }

private:
    float v_;
};

class Corvex2006Test : public ::testing::Test {
protected:
    Corvex2006Test()
        : bus(std::make_unique<ports::Simulation>()), registration(kClasses[0]), probeRegistration(kClasses[1])
    {
        ProbeState::instance().reset();
        page.Show();
        DoEvents();
    }
    ~Corvex2006Test() override { page.Unload(); }

    QObject* q(const com::Ref<_Corvex2006>& r) { return com::qobjectOf(r.get()); }
    void moduleControl(uint8_t value) { bus->Outp(ports::ModuleBoard::kDefaultBase + ports::ModuleBoard::Control, value); }

    ports::ScopedBus bus;
    com::ClassRegistration registration, probeRegistration;
    test::Harness harness;
    Page page;
};

TEST_F(Corvex2006Test, ReadingsFollowTheProbeOnlyWhileMeasuring)
{
    ProbeState& probe = ProbeState::instance();
    probe.moveTo(12, 140);
    EXPECT_EQ(page.Veltimer->XCoordinate(), 0.0f);
    EXPECT_EQ(page.Veltimer->LCoordinate(), 0.0f);
    page.Veltimer->StartMeasure();
    EXPECT_EQ(page.Veltimer->XCoordinate(), 12.0f);
    EXPECT_EQ(page.Veltimer->LCoordinate(), 140.0f);
    probe.moveTo(-30, 95);
    EXPECT_EQ(page.Veltimer->XCoordinate(), -30.0f);
    page.Veltimer->StopMeasure();
    probe.moveTo(50, 50);
    EXPECT_EQ(page.Veltimer->XCoordinate(), -30.0f);
    EXPECT_EQ(page.Veltimer->LCoordinate(), 95.0f);
}

TEST_F(Corvex2006Test, TheDrawnReadoutGivesTenthsAndNoSignToAZero)
{
    auto* control = qobject_cast<Corvex2006Ctrl*>(q(page.Veltimer));
    ASSERT_NE(control, nullptr);
    page.Veltimer->StartMeasure();
    for (const auto& [x, l, shown] : {std::tuple{-0.04f, 0.03f, "X 0.0  L 0.0"}, std::tuple{-0.05f, 12.26f, "X -0.1  L 12.3"},
                                      std::tuple{-30.0f, -0.01f, "X -30.0  L 0.0"}}) {
        ProbeState::instance().moveTo(x, l);
        EXPECT_EQ(control->readout(), QString::fromLatin1(shown)) << x << " " << l;
    }
    // The probe window's whole millimetres alike.
    EXPECT_EQ(coordinateText(-0.4, 0), QStringLiteral("0"));
    EXPECT_EQ(coordinateText(-0.6, 0), QStringLiteral("-1"));
}

TEST_F(Corvex2006Test, TheBoardHoldsCoordinatesAndAngleWhileItsInputsAreDisabled)
{
    ProbeState& probe = ProbeState::instance();
    page.Veltimer->setBase(220); // the weld middle at 110: the probe stands before it
    page.Veltimer->StartMeasure();
    probe.moveTo(10, 100);
    probe.setAngle(7);
    EXPECT_EQ(page.Veltimer->XCoordinate(), 10.0f);
    EXPECT_EQ(page.Veltimer->Angle(), 7 + 45);

    moduleControl(4); // coordinate input off
    probe.moveTo(20, 200);
    probe.setAngle(9);
    EXPECT_EQ(page.Veltimer->XCoordinate(), 10.0f);
    EXPECT_EQ(page.Veltimer->LCoordinate(), 100.0f);
    EXPECT_EQ(page.Veltimer->Angle(), 9 + 45);

    moduleControl(2); // angle input off, coordinates on again
    probe.setAngle(11);
    EXPECT_EQ(page.Veltimer->XCoordinate(), 20.0f);
    EXPECT_EQ(page.Veltimer->Angle(), 9 + 45);

    moduleControl(0);
    EXPECT_EQ(page.Veltimer->Angle(), 11 + 45);
}

// The arm the pages set up gives the weld middle, flat and on a pipe, and
// the angle read is the swivel turned by 45 degrees towards it, whether or
// not AngleEnabled is set (only the on-line window sets it).
TEST_F(Corvex2006Test, TheArmGivesTheWeldMiddleAndTheAngleIsTurnedTowardsIt)
{
    auto probeObject = com::createInstance<_Probe>(QString::fromLatin1(kProbeProgId));
    page.Veltimer->setBase(300);
    EXPECT_FLOAT_EQ(probeObject->WeldMiddle(), 150);
    // A pipe of radius 100 with the microphones 80 above it: the arc to the
    // point under the arm's middle.
    page.Veltimer1->setCurveDiameter(200);
    page.Veltimer1->setMicHeight(80);
    page.Veltimer1->setPipeMode(1);
    page.Veltimer1->setBase(220);
    EXPECT_NEAR(probeObject->WeldMiddle(), 100 * std::atan(110.0 / 180), 1e-4);
    page.Veltimer->setBase(240); // the flat arm again
    EXPECT_FLOAT_EQ(probeObject->WeldMiddle(), 120);

    page.Veltimer->StartMeasure();
    struct {
        float x;
        int16_t swivel, reading;
    } cases[] = {{60, 0, 45}, {60, 10, 55}, {60, -20, 25}, {119, 5, 50}, {120, 0, -45}, {200, 10, -35}};
    for (const auto& c : cases) {
        probeObject->MoveTo(c.x, 100);
        probeObject->setAngle(c.swivel);
        EXPECT_EQ(page.Veltimer->Angle(), c.reading) << c.x << " " << c.swivel;
    }
}

// Each module's pages take the angle their way: the template's family takes
// 45 degrees off by the side, the others read it as it comes. With the
// module named, swivel 10 reads as that module expects on both sides.
TEST_F(Corvex2006Test, TheAngleIsWhatTheModuleRunningTakes)
{
    auto probeObject = com::createInstance<_Probe>(QString::fromLatin1(kProbeProgId));
    page.Veltimer->setBase(240);
    page.Veltimer->StartMeasure();
    probeObject->setAngle(10);
    struct {
        const char* module;
        int16_t before, beyond;
    } cases[] = {{"", 55, -35},          {"Quolan06", 55, -35}, {"Brisel06", 55, -35}, {"Marnix06", 55, -35},
                 {"Halvern06", 10, 10}, {"trask06", 10, 10},   {"Golith06", 10, 10},  {"Calden06", 10, 10},
                 {"Nerrin06", 10, 10}};
    for (const auto& c : cases) {
        probeObject->setModule(QString::fromLatin1(c.module));
        EXPECT_EQ(probeObject->Module(), QString::fromLatin1(c.module));
        probeObject->MoveTo(60, 100);
        EXPECT_EQ(page.Veltimer->Angle(), c.before) << c.module;
        probeObject->MoveTo(200, 100);
        EXPECT_EQ(page.Veltimer->Angle(), c.beyond) << c.module;
    }
}

// The window draws what the running module's location monitor works with:
// the weld middle for a weld module, the weld edge for the X-value, nothing
// for a module with neither.
TEST_F(Corvex2006Test, TheProbeWindowDrawsWhatTheLocationMonitorWorksWith)
{
    ProbeState& probe = ProbeState::instance();
    page.Veltimer->setBase(240);
    probe.moveTo(400, 400);
    probe.showWindow();
    auto* window = static_cast<ProbeWindow*>(probe.window());
    const auto marked = [&](QPoint from, QPoint step) {
        const QImage field = test::grab(*window->Field);
        int n = 0;
        for (QPoint at = from; field.rect().contains(at); at += step)
            n += field.pixelColor(at) == QColor(200, 120, 0);
        return n;
    };
    const QPoint middle = window->Field->toPixels(120, 100), edge = window->Field->toPixels(-60, 60);
    struct {
        const char* module;
        bool middle, edge;
    } cases[] = {{"Quolan06", true, false}, {"Halvern06", true, false}, {"Golith06", false, true},
                 {"Nerrin06", false, false}, {"Wexley06", false, false}};
    for (const auto& c : cases) {
        probe.setModule(QString::fromLatin1(c.module));
        DoEvents();
        EXPECT_EQ(marked(middle, {0, 1}) > 20, c.middle) << c.module;
        EXPECT_EQ(marked(edge, {1, 0}) > 20, c.edge) << c.module;
    }
    // Once the module has ended (the host names none), its weld middle goes.
    probe.setModule(QStringLiteral("Quolan06"));
    probe.setModule(QString());
    DoEvents();
    EXPECT_EQ(marked(middle, {0, 1}), 0) << "after the module ended";
    probe.hideWindow();
}

// For the modules whose weld runs along L the field shows the simulated
// specimen's weld (X 100 to 120 in the default specimen) as a band, beside
// the arm's middle the location monitor works with; none without a specimen.
TEST_F(Corvex2006Test, TheProbeWindowDrawsTheSpecimensWeld)
{
    ports::TestBlock& block = bus.backend<ports::Simulation>().testBlock();
    block.setSpecimen(std::make_shared<const ports::Specimen>(*ports::Specimen::parse(ports::Specimen::defaultText())));
    ProbeState& probe = ProbeState::instance();
    page.Veltimer->setBase(212);
    probe.moveTo(400, 400);
    probe.showWindow();
    auto* window = static_cast<ProbeWindow*>(probe.window());
    const QColor band(222, 222, 240);
    // The band's pixels along L at X, from L 300 to 500 (clear of the arm and the labels).
    const auto banded = [&](float x) {
        const QImage field = test::grab(*window->Field);
        int n = 0;
        for (float l = 300; l < 500; l += 2)
            n += field.pixelColor(window->Field->toPixels(x, l)) == band;
        return n;
    };
    probe.setModule(QStringLiteral("Marnix06"));
    DoEvents();
    EXPECT_GT(banded(102), 90) << "inside the weld";
    EXPECT_GT(banded(118), 90) << "inside the weld";
    EXPECT_EQ(banded(96), 0) << "before it";
    EXPECT_EQ(banded(124), 0) << "beyond it";
    probe.setModule(QStringLiteral("Wexley06"));
    DoEvents();
    EXPECT_EQ(banded(110), 0) << "a module without a weld";
    probe.setModule(QStringLiteral("Marnix06"));
    block.setSpecimen(nullptr);
    window->Field->InvalidateControl();
    DoEvents();
    EXPECT_EQ(banded(110), 0) << "the position-free block has no weld";
    probe.hideWindow();
}

// The weld edge's label stands clear of the L axis's caption at the field's
// left edge: no letter of it in that band.
TEST_F(Corvex2006Test, TheWeldEdgeLabelStandsClearOfTheAxisCaption)
{
    ProbeState& probe = ProbeState::instance();
    page.Veltimer->setBase(240);
    probe.setModule(QStringLiteral("Golith06"));
    probe.showWindow();
    auto* window = static_cast<ProbeWindow*>(probe.window());
    DoEvents();
    const QImage field = test::grab(*window->Field);
    const int edge = window->Field->toPixels(0, 60).y();
    int inBand = 0, beside = 0;
    for (int y = edge + 2; y < edge + 16; ++y)
        for (int x = 0; x < field.width(); ++x)
            if (const QColor c = field.pixelColor(x, y); c.red() - c.blue() > 60 && c.green() - c.blue() > 20)
                ++(x < 28 ? inBand : beside); // the label's orange, also where a letter's edge is blended
    EXPECT_GT(beside, 20) << "the label is drawn";
    EXPECT_EQ(inBand, 0) << "none of it over the axis caption";
    probe.setModule(QString());
    probe.hideWindow();
}

// Escape pressed in the probe window is the module's: it reaches the window
// the operator came from, whose Cancel button takes it.
TEST_F(Corvex2006Test, EscapeInTheProbeWindowGoesToTheWindowTheOperatorCameFrom)
{
    class Module : public Form {
    public:
        int cancelled = 0;

    protected:
        void design() override
        {
            auto* b = add<CommandButton>(QStringLiteral("cmdBack"));
            b->setCaption(QStringLiteral("< Back [ESC]"));
            b->setCancel(true);
            connect(b, &Control::Click, this, [this] { ++cancelled; });
        }
    } module;
    module.Show();
    module.window()->activateWindow();
    DoEvents();
    ProbeState& probe = ProbeState::instance();
    probe.showWindow();
    auto* window = static_cast<ProbeWindow*>(probe.window());
    window->window()->activateWindow();
    window->Field->SetFocus();
    DoEvents();
    EXPECT_EQ(window->handsKeysTo(), module.window());
    test::pressKey(*window, vbKeyEscape);
    EXPECT_EQ(module.cancelled, 1);
    window->txtDistance->SetFocus();
    test::pressKey(*window, vbKeyEscape);
    EXPECT_EQ(module.cancelled, 2) << "from a box of the window too";
    // The arrows stay the probe window's.
    const float x = probe.position().x;
    window->Field->SetFocus();
    test::pressKey(*window, vbKeyRight);
    EXPECT_EQ(probe.position().x, x + 1);
    EXPECT_EQ(module.cancelled, 2);
    probe.hideWindow();
    module.Unload();
}

// A map control's note: its extent over the position read-out, and a red line while the probe is off the map.
TEST_F(Corvex2006Test, TheProbeWindowShowsAMapsExtentAndWhenTheProbeIsOffIt)
{
    ProbeState& state = ProbeState::instance();
    state.showWindow();
    auto* window = static_cast<ProbeWindow*>(state.window());
    Probe probe;
    const auto shown = [&] {
        DoEvents();
        const QImage field = test::grab(*window->Field);
        // The two lines over the read-out, at the field's bottom left.
        int black = 0, red = 0;
        for (int y = field.height() - 48; y < field.height() - 18; ++y)
            for (int x = 0; x < field.width() / 2; ++x) {
                const QColor c = field.pixelColor(x, y);
                black += c.red() < 60 && c.green() < 60 && c.blue() < 60;
                red += c.red() > 150 && c.green() < 60 && c.blue() < 60;
            }
        return std::pair{black > 20, red > 20};
    };
    const auto none = shown();
    probe.SetMapNote(QStringLiteral("attenuation map: L 0 \u2026 185, X 0 \u2026 60 mm"), false);
    EXPECT_EQ(shown(), std::pair(true, none.second));
    EXPECT_EQ(none, std::pair(false, false));
    probe.SetMapNote(QStringLiteral("attenuation map: L 0 \u2026 185, X 0 \u2026 60 mm"), true);
    EXPECT_EQ(shown(), std::pair(true, true));
    EXPECT_TRUE(probe.offMap());
    probe.SetMapNote(QString(), true);
    EXPECT_EQ(shown(), none) << "no map control, no note";
    EXPECT_FALSE(probe.offMap());
    state.hideWindow();
}

// The window opens whole on the screen, at its left edge (the desktop suite
// checks that no page's control lies under it); it is not kept above the
// pages, and a line says its keys.
TEST_F(Corvex2006Test, TheProbeWindowOpensBesideThePagesAndSaysItsKeys)
{
    ProbeState::instance().showWindow();
    auto* window = static_cast<ProbeWindow*>(ProbeState::instance().window());
    EXPECT_FALSE(window->TopMost());
    EXPECT_EQ(window->Left(), 0);
    EXPECT_GE(window->Top(), 0);
    EXPECT_LE(window->Top() + window->Height(), Screen.Height());
    for (const char* key : {"Drag", "Arrows", "Shift", "PgUp/PgDn"})
        EXPECT_TRUE(window->lblKeys->Caption().contains(QString::fromLatin1(key))) << key;
    ProbeState::instance().hideWindow();
}

// The time of flight over the probe's distance to the reference in the true
// air (0.0343 mm per count, 5 mm zero), frozen while no measurement runs.
TEST_F(Corvex2006Test, TimeCountIsTheTimeOfFlightOfTheLastMeasurement)
{
    auto probeObject = com::createInstance<_Probe>(QString::fromLatin1(kProbeProgId));
    probeObject->setDistance(60);
    EXPECT_EQ(page.Veltimer->TimeCount(), 0);
    page.Veltimer->StartMeasure();
    EXPECT_EQ(page.Veltimer->TimeCount(), 1603);
    com::invoke(com::qobjectOf(probeObject.get()), dispid::Distance, com::CallKind::Let, {{vb::Variant(int16_t(120))}});
    EXPECT_EQ(vb::CLng(com::invoke(q(page.Veltimer), dispid::TimeCount, com::CallKind::Get)), 3353);
    page.Veltimer->StopMeasure();
    probeObject->setDistance(60);
    EXPECT_EQ(page.Veltimer->TimeCount(), 3353);

    // Another air: the calibration's relation distance = zero + velocity x count holds for it.
    probeObject->setTrueVelocity(0.034f);
    probeObject->setTrueZero(8);
    page.Veltimer->StartMeasure();
    EXPECT_EQ(page.Veltimer->TimeCount(), 1529); // (60 - 8) / 0.034 = 1529.4
    moduleControl(4); // coordinate input off: the reading holds
    probeObject->setDistance(120);
    EXPECT_EQ(page.Veltimer->TimeCount(), 1529);
}

TEST_F(Corvex2006Test, AngleRadIsTheAngleInRadians)
{
    page.Veltimer->setBase(300);
    page.Veltimer->StartMeasure();
    for (int16_t swivel : {0, -20, 17, 90}) {
        ProbeState::instance().setAngle(swivel);
        const int16_t angle = page.Veltimer->Angle();
        EXPECT_FLOAT_EQ(vb::CSng(com::invoke(q(page.Veltimer), dispid::AngleRad, com::CallKind::Get)),
                        float(angle * M_PI / 180))
            << swivel;
    }
}

TEST_F(Corvex2006Test, SetUpValuesAreTakenFromObjectsAndReadBack)
{
    Parameter airBrnUS(0.033f), micDia(18);
    com::invoke(q(page.Veltimer), dispid::AirVelocity, com::CallKind::Let,
                {{vb::Variant(com::objectHandle(&airBrnUS).get())}});
    com::invoke(q(page.Veltimer), dispid::ZeroOffset, com::CallKind::Let, {{vb::Variant(com::objectHandle(&micDia).get())}});
    com::invoke(q(page.Veltimer), dispid::Base, com::CallKind::Let, {{vb::Variant(int16_t(220))}});
    com::invoke(q(page.Veltimer), dispid::PipeMode, com::CallKind::Let, {{vb::Variant(int16_t(1))}});
    com::invoke(q(page.Veltimer), dispid::CurveDiameter, com::CallKind::Let, {{vb::Variant(406.4f)}});
    com::invoke(q(page.Veltimer), dispid::MicHeight, com::CallKind::Let, {{vb::Variant(int16_t(80))}});
    EXPECT_FLOAT_EQ(page.Veltimer->AirVelocity(), 0.033f);
    EXPECT_FLOAT_EQ(page.Veltimer->ZeroOffset(), 18.0f);
    EXPECT_FLOAT_EQ(vb::CSng(com::invoke(q(page.Veltimer), dispid::Base, com::CallKind::Get)), 220.0f);
    EXPECT_EQ(page.Veltimer->PipeMode(), 1);
    EXPECT_FLOAT_EQ(page.Veltimer->CurveDiameter(), 406.4f);
    EXPECT_EQ(page.Veltimer->CallLog(),
              (QStringList{"AirVelocity 0.033", "ZeroOffset 18", "Base 220", "PipeMode 1", "CurveDiameter 406.4",
                           "MicHeight 80"}));
}

TEST_F(Corvex2006Test, TheMicrophonesPositionIsTakenAsNumberOrObjectAndLogged)
{
    Parameter behind(0), onShell(1);
    const float x = page.Veltimer->XCoordinate();
    com::invoke(q(page.Veltimer), dispid::MicPosition, com::CallKind::Let, {{vb::Variant(int16_t(1))}});
    EXPECT_EQ(vb::CLng(com::invoke(q(page.Veltimer), dispid::MicPosition, com::CallKind::Get)), 1);
    com::invoke(q(page.Veltimer), dispid::MicPosition, com::CallKind::Let, {{vb::Variant(com::objectHandle(&behind).get())}});
    EXPECT_EQ(vb::CLng(com::invoke(q(page.Veltimer), u"MicPosition", com::CallKind::Get)), 0);
    com::invoke(q(page.Veltimer), u"MicPosition", com::CallKind::Let, {{vb::Variant(com::objectHandle(&onShell).get())}});
    com::invoke(q(page.Veltimer), dispid::UseMicPosition, com::CallKind::Let, {{vb::Variant(true)}});
    EXPECT_TRUE(vb::CBool(com::invoke(q(page.Veltimer), dispid::UseMicPosition, com::CallKind::Get)));
    EXPECT_EQ(page.Veltimer->CallLog(),
              (QStringList{"MicPosition 1", "MicPosition 0", "MicPosition 1", "UseMicPosition True"}));
    EXPECT_FLOAT_EQ(page.Veltimer->XCoordinate(), x) << "the coordinates stay as they are";

    // With the microphones' position in use the angle is the swivel itself, on either side of the middle.
    page.Veltimer->StartMeasure();
    ProbeState& probe = ProbeState::instance();
    probe.setAngle(-12);
    for (float at : {10.0f, 500.0f}) {
        probe.moveTo(at, 100);
        EXPECT_EQ(page.Veltimer->Angle(), -12) << at;
    }
    com::invoke(q(page.Veltimer), dispid::UseMicPosition, com::CallKind::Let, {{vb::Variant(false)}});
    EXPECT_EQ(page.Veltimer->Angle(), -12 - 45) << "turned towards the weld again";
}

TEST_F(Corvex2006Test, TwoInstancesReadOneProbe)
{
    page.Veltimer->StartMeasure();
    page.Veltimer1->StartMeasure();
    com::invoke(com::qobjectOf(com::createInstance(CLSID_Probe).get()), u"MoveTo", com::CallKind::Method,
                {{vb::Variant(33.0f), vb::Variant(120.0f)}});
    EXPECT_EQ(page.Veltimer->XCoordinate(), page.Veltimer1->XCoordinate());
    EXPECT_EQ(page.Veltimer1->LCoordinate(), 120.0f);
}

TEST_F(Corvex2006Test, NoiseIsReportedUnderBothNames)
{
    ProbeState::instance().setNoiseHeard(false);
    EXPECT_TRUE(bool(page.Veltimer->NoiseDetected())); // no check asked for
    page.Veltimer->setNoiseCheck(vb::True);
    page.Veltimer->StartMeasure();
    EXPECT_FALSE(vb::CBool(com::invoke(q(page.Veltimer), dispid::NoiseDetected, com::CallKind::Get)));
    EXPECT_FALSE(vb::CBool(com::invoke(q(page.Veltimer), u"NoiseCheckPassed", com::CallKind::Get)));
    ProbeState::instance().setNoiseHeard(true);
    EXPECT_TRUE(vb::CBool(com::invoke(q(page.Veltimer), u"NoiseCheckPassed", com::CallKind::Get)));
}

TEST_F(Corvex2006Test, TheProbeWindowsKeysMoveTheProbeAndAMeasuringControlFollows)
{
    ProbeState& probe = ProbeState::instance();
    probe.moveTo(0, 100);
    page.Veltimer->setBase(220);
    page.Veltimer->StartMeasure();
    probe.showWindow();
    auto* window = static_cast<ProbeWindow*>(probe.window());
    DoEvents();
    window->Field->SetFocus();
    test::pressKey(*window, vbKeyRight);
    test::pressKey(*window, vbKeyRight, vbShiftMask);
    test::pressKey(*window, vbKeyDown);
    test::pressKey(*window, vbKeyPageUp);
    EXPECT_EQ(page.Veltimer->XCoordinate(), 11.0f);
    EXPECT_EQ(page.Veltimer->LCoordinate(), 101.0f);
    EXPECT_EQ(page.Veltimer->Angle(), 1 + 45);
    EXPECT_EQ(window->Caption(), QStringLiteral("Probe position (simulated)"));
    EXPECT_GE(forms::titleBarCaptionRoom(window->window()->width() + 2), forms::titleBarCaptionWidth(window->Caption()))
        << "the title bar shows the caption whole";

    // A click on the field away from the marker takes the keys and leaves
    // the probe where it stands; dragging the marker moves it.
    const QPoint at = window->Field->toPixels(-40, 200);
    window->txtDistance->SetFocus();
    test::mouseDown(*window->Field, at);
    test::mouseUp(*window->Field, at);
    EXPECT_EQ(page.Veltimer->XCoordinate(), 11.0f);
    EXPECT_EQ(page.Veltimer->LCoordinate(), 101.0f);
    test::pressKey(*window, vbKeyLeft);
    EXPECT_EQ(page.Veltimer->XCoordinate(), 10.0f);
    const QPoint marker = window->Field->toPixels(10, 101) + QPoint(3, -2);
    test::mouseDown(*window->Field, marker);
    test::mouseMoveTo(*window->Field, at);
    test::mouseUp(*window->Field, at);
    EXPECT_NEAR(page.Veltimer->XCoordinate(), -40.0f, 2.0f);
    EXPECT_NEAR(page.Veltimer->LCoordinate(), 200.0f, 2.0f);

    // The boxes show the distance and the air, and take what is typed.
    EXPECT_EQ(window->txtDistance->Text(), QStringLiteral("60"));
    EXPECT_EQ(window->txtVelocity->Text(), QStringLiteral("0.0343"));
    window->txtDistance->setText(QStringLiteral("120"));
    EXPECT_EQ(page.Veltimer->TimeCount(), 3353);
    window->txtZero->setText(QStringLiteral("nonsense"));
    EXPECT_EQ(probe.air().zero, 5.0f);
    ProbeState::instance().setDistance(75);
    EXPECT_EQ(window->txtDistance->Text(), QStringLiteral("75"));
    probe.hideWindow();
}

// A running module's parameter as its object gives it: a value that tells
// each change.
class ModuleParameter : public QObject {
    Q_OBJECT
    Q_PROPERTY(float Value READ Value)
public:
    float Value() const { return v_; }
    void set(float v)
    {
        v_ = v;
        emit ValueChanged();
    }
signals:
    void ValueChanged();

private:
    float v_ = 0;
};

// The running module's object, with its probe's angle and a TOFD pair's
// separation in its unit of length.
class RunningModule : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* ProbeAngle READ ProbeAngle)
    Q_PROPERTY(QObject* Base2 READ Base2)
    Q_PROPERTY(float InchFactor READ InchFactor)
public:
    QObject* ProbeAngle() { return &angle; }
    QObject* Base2() { return &base2; }
    float InchFactor() const { return inch; }
    ModuleParameter angle, base2;
    float inch = 1;
};

// What the running module's probe sends reaches the simulated boards as its
// parameters change, the probe not moved: the kind of beam by the module,
// the angle and the separation (in mm) by its parameters.
TEST_F(Corvex2006Test, TheBoardsTakeTheRunningModulesProbeAsItsParametersChange)
{
    ports::TestBlock& block = bus.backend<ports::Simulation>().testBlock();
    ProbeState& probe = ProbeState::instance();
    RunningModule module;
    module.angle.set(45);
    module.base2.set(260);
    auto probeObject = com::createInstance<_Probe>(QString::fromLatin1(kProbeProgId));
    const auto hand = [&](const char* library) {
        probeObject->setModule(QString::fromLatin1(library));
        const vb::Variant object[] = {vb::Variant(com::objectHandle(&module).get())};
        com::invoke(com::qobjectOf(probeObject.get()), u"ModuleObject", com::CallKind::Set, object);
    };
    const struct {
        const char* library;
        ports::Beam before, after; // the angle 45, then 60; B2 260, then 100 (inches: 4)
        float inch;
    } cases[] = {
        {"Quolan06", {45, 0}, {60, 0}, 1},
        {"Golith06", {45, 0}, {60, 0}, 1},
        {"Pesko06", {45, 260}, {60, 100}, 1},
        {"Pesko06", {45, 260}, {60, 4 * 25.4}, 25.4f},
        {"Wexley06", {}, {}, 1},
        {"Nerrin06", {}, {}, 1},
    };
    const auto expectBeam = [&](const ports::Beam& b, const char* library) {
        EXPECT_EQ(block.beam().angleDeg, b.angleDeg) << library;
        EXPECT_NEAR(block.beam().tofdSeparationMm, b.tofdSeparationMm, 1e-3) << library;
    };
    for (const auto& c : cases) {
        module.inch = c.inch;
        module.angle.set(45);
        module.base2.set(c.inch == 1 ? 260 : 260 / 25.4f);
        hand(c.library);
        expectBeam(c.before, c.library);
        module.angle.set(60);
        module.base2.set(c.inch == 1 ? 100 : 4);
        expectBeam(c.after, c.library);
    }
    // The module gone, its probe goes with it: what it leaves says nothing more.
    probeObject->setModule(QString());
    EXPECT_EQ(block.beam(), ports::Beam{});
    module.angle.set(70);
    EXPECT_EQ(block.beam(), ports::Beam{});
    EXPECT_EQ(probe.moduleObject(), nullptr);
}

} // namespace

#include "corvex2006_test.moc"
