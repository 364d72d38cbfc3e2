/*
 * Checks the control from its host's side: what it starts with, which values it takes, ignores or
 * refuses with an error, and what it draws, saves and loads. Each test places a control first, at
 * design time when place is given true, then drives it through the typed members on ax or
 * late-bound by dispid. Results are read back both as properties and as inner state on ctrl (gate
 * columns, palettes, curve gain), because the two can differ on purpose. The registry tests must
 * prepare their key before placing, since the control takes its correction from there.
 */
#include "fixture.h"

#include "freezeindicator.h"

#include <com/dispatch.h>
#include <forms/testing.h>
#include <registry/key.h>

#include <QDir>
#include <QWidget>
#include <cmath>

using namespace pirel35;
using namespace pirel35::test;

namespace {

// Turns a refusal into a number that can be compared. A call that returns normally gives 0, so a
// missing refusal shows up as 0 against the expected code; an exception of another type passes
// through and fails the test.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const com::Error& e) {
        return e.number();
    }
    return 0;
}

const QString kCorrectionKey = QStringLiteral("Software\\Pirel05");

// Late-bound access by dispid. let takes its variant by value because the span needs one
// addressable element that lives until invoke returns.
class Control : public AScanTest {
protected:
    vb::Variant get(int id) { return com::invoke(ctrl, id, com::CallKind::Get); }
    void let(int id, vb::Variant v) { com::invoke(ctrl, id, com::CallKind::Let, std::span(&v, 1)); }
};

} // namespace

TEST_F(Control, EveryPropertyStartsAtItsDefault)
{
    place();
    struct Case {
        int dispid;
        vb::Variant value;
    };
    // The casts decide which type each Variant is built from, for instance int32_t for MeasMode
    // but int16_t for DisplayMode, so keep them in step with the property's own type.
    const Case cases[] = {
        {dispid::USVelocity, 3255.0f}, {dispid::Range, 100.0f}, {dispid::DisplayDelay, 0.0f},
        {dispid::ProbeDelay, 0.0f}, {dispid::DisplayMode, int16_t(0)}, {dispid::TTMode, vb::False},
        {dispid::GateAStart, 30.0f}, {dispid::GateAWidth, 40.0f}, {dispid::GateAThreshold, int16_t(30)},
        {dispid::GateBStart, 60.0f}, {dispid::GateBWidth, 20.0f}, {dispid::GateBThreshold, int16_t(40)},
        {dispid::GateAVisible, vb::False}, {dispid::GateBVisible, vb::False}, {dispid::PRF, int16_t(500)},
        {dispid::SmallScreen, vb::False}, {dispid::MeasMode, int32_t(0)}, {dispid::ProbeAngle, int16_t(0)},
        {dispid::DACMode, int32_t(0)}, {dispid::CurveMode, int16_t(0)}, {dispid::HighFFT, 10.0f},
        {dispid::LowFFT, 10.0f}, {dispid::HighestFFTFreq, 10.0f}, {dispid::Reject, int16_t(0)},
        {dispid::Averaging, int32_t(1)}, {dispid::OfficeMode, vb::False}, {dispid::Diameter, -1.0f},
        {dispid::Thickness, -1.0f}, {dispid::GainString, "Gain"}, {dispid::OffString, "OFF"},
        {dispid::MeasString, "Value: "}, {dispid::ColorScheme, int16_t(0)}, {dispid::FreezePeak, vb::False},
        {dispid::MeasUnit, "mm"}, {dispid::TOFDMode, vb::False}, {dispid::DBMM, 0.0f},
    };
    // The dispid is turned back into its member name so that a failure tells which property is
    // off.
    for (const Case& c : cases)
        EXPECT_EQ(get(c.dispid), c.value) << com::memberOfDispid(ctrl->metaObject(), c.dispid).toStdString();
    EXPECT_EQ(ctrl->rejectLevel(), 0);
    EXPECT_EQ(ctrl->valueFormat(), QStringLiteral("%3.1f mm"));
    EXPECT_EQ(com::invoke(ctrl, u"Radius", com::CallKind::Get), vb::Variant(-1.0f));
    EXPECT_EQ(ctrl->Window()->widget()->size(), QSize(400, 210));
}

TEST_F(Control, OutOfRangeValuesAreIgnored)
{
    place();
    // Unlike the errors tested further down, these setters drop a bad value without raising
    // anything and keep the old one.
    ax->setDisplayMode(5);
    ax->setDisplayMode(-1);
    EXPECT_EQ(ax->DisplayMode(), 0);
    ax->setSmallScreen(vb::True);
    ax->setDisplayMode(4); // no spectrum in the small layout
    EXPECT_EQ(ax->DisplayMode(), 0);
    // The small layout has to go first, or mode 4 would be ignored again and the opposite refusal
    // below would not be reached.
    ax->setSmallScreen(vb::False);
    ax->setDisplayMode(4);
    ax->setSmallScreen(vb::True); // nor a small layout in the spectrum
    EXPECT_FALSE(bool(ax->SmallScreen()));

    for (int16_t v : {-1, 101}) {
        ax->setReject(v);
        EXPECT_EQ(ax->Reject(), 0) << v;
    }
    // An accepted Reject also moves the level derived from it, here from 0 to 256.
    ax->setReject(50);
    EXPECT_EQ(ctrl->rejectLevel(), 256);
    // 3 lies between the accepted 1 and 8 and is still ignored, so this is more than a range
    // check.
    for (int32_t v : {3, 0, 16}) {
        ax->setAveraging(v);
        EXPECT_EQ(ax->Averaging(), 1) << v;
    }
    ax->setAveraging(8);
    EXPECT_EQ(ax->Averaging(), 8);
    for (int16_t v : {-1, 4}) {
        ax->setColorScheme(v);
        EXPECT_EQ(ax->ColorScheme(), 0) << v;
    }
    for (int16_t v : {-1, 90}) {
        ax->setProbeAngle(v);
        EXPECT_EQ(ax->ProbeAngle(), 0) << v;
    }
    ax->setProbeAngle(45);
    EXPECT_EQ(ax->ProbeAngle(), 45);
}

TEST_F(Control, ARepetitionRateThatIsNotPositiveIsRefused)
{
    place();
    // Forgets any port traffic from placing the control, so that the empty log below proves that a
    // refused rate does not reach the hardware.
    bus->clearLog();
    // 380 is the standard error for an invalid property value.
    EXPECT_EQ(errorOf([&] { ax->setPRF(0); }), 380);
    EXPECT_EQ(errorOf([&] { ax->setPRF(-5); }), 380);
    EXPECT_EQ(ax->PRF(), 500);
    EXPECT_TRUE(bus->accesses().empty());
    ax->setPRF(1000); // reload 0xFFFF - 78 = 0xFFB1
    // The reload value goes out low byte first, to kBase + 6, then the high byte to kBase + 7; the
    // comparison holds the control to that order.
    const std::vector<ports::Access> expected = {{ports::Direction::Out, kBase + 6, 0xB1, 0},
                                                 {ports::Direction::Out, kBase + 7, 0xFF, 0}};
    auto got = bus->takeAccesses();
    // Time stamps differ from run to run, so they are cleared before whole records are compared.
    for (auto& a : got)
        a.timeUs = 0;
    EXPECT_EQ(got, expected);
}

TEST_F(Control, RunTimeMembersRefuseAtDesignTime)
{
    place(true);
    // 394 is the standard error for a read that is not supported and 383 the one for a write.
    // Late-bound and direct calls must report the same numbers.
    EXPECT_EQ(errorOf([&] { get(dispid::Reject); }), 394);
    EXPECT_EQ(errorOf([&] { let(dispid::Reject, int16_t(10)); }), 383);
    EXPECT_EQ(errorOf([&] { ax->DACMode(); }), 394);
    EXPECT_EQ(errorOf([&] { ax->setDBMM(0.5f); }), 383);
    EXPECT_EQ(errorOf([&] { ax->TOFDMode(); }), 394);
    ax->setOfficeMode(vb::True); // only at design time
    EXPECT_TRUE(bool(ax->OfficeMode()));
    EXPECT_EQ(get(dispid::USVelocity), vb::Variant(3255.0f)); // not a run-time member
}

TEST_F(Control, RunTimeRefusals)
{
    place();
    EXPECT_EQ(errorOf([&] { ax->setOfficeMode(vb::True); }), 383);
    EXPECT_FALSE(bool(ax->OfficeMode()));
    EXPECT_EQ(errorOf([&] { get(dispid::ZoomMeasure); }), 394);
    EXPECT_EQ(errorOf([&] { get(dispid::ZoomValue); }), 394);
    // HighestFFTFreq can be read, as the table of defaults shows, but not written at run time.
    EXPECT_EQ(errorOf([&] { let(dispid::HighestFFTFreq, 3.0f); }), 383);
}

TEST_F(Control, LateBoundCallsByDispid)
{
    place();
    let(dispid::Range, 50.0f);
    EXPECT_FLOAT_EQ(ax->Range(), 50.0f);
    EXPECT_TRUE(ctrl->isModified());
    let(dispid::GateAVisible, vb::True);
    EXPECT_EQ(get(dispid::GateAVisible), vb::Variant(vb::True));
    // The first argument selects the gates to change, and 2 means gate B. Visible, threshold,
    // start and width follow for gate A and then again for gate B.
    const vb::Variant gates[] = {int16_t(2), vb::True, int16_t(50), 10.0f, 20.0f,
                                 vb::True,  int16_t(60), 20.0f, 10.0f};
    com::invoke(ctrl, dispid::SetGates, com::CallKind::Method, gates);
    // 20 x 399 / 50 = 159.6, rounded to column 160. This rests on the Range of 50 set above; at
    // the default 100 it would be column 80.
    EXPECT_EQ(ctrl->gateB().StartColumn(), 160); // 20 mm of 50
    EXPECT_TRUE(ctrl->gateB().IsVisible());
    EXPECT_EQ(ax->GateBStart(), 60.0f); // the properties keep their values
    EXPECT_EQ(com::memberOfDispid(ctrl->metaObject(), dispid::CalibrateZero), QStringLiteral("CalibrateZero"));
}

// SetGates works on the live gates and leaves both the properties and the modified flag alone, so
// the gate on the screen and its property may disagree afterwards.
TEST_F(Control, SetGatesChangesOnlyTheFlaggedGates)
{
    place();
    ax->setGateAVisible(vb::True);
    const auto before = ctrl->gateA().StartColumn();
    // Setting GateAVisible counts as a modification, so the flag is cleared here to watch SetGates
    // alone.
    ctrl->setModifiedFlag(false);
    // The zeros for gate A must have no effect, as 2 selects gate B. Its start is 10 x 3.99 =
    // 39.9, column 40; its threshold is 50 % of 199 rows, 99.5 rounded to 100, counted up from row
    // 199 to row 99.
    ax->SetGates(2, vb::False, 0, 0, 0, vb::True, 50, 10, 10);
    EXPECT_EQ(ctrl->gateA().StartColumn(), before);
    EXPECT_EQ(ctrl->gateB().StartColumn(), 40);
    EXPECT_EQ(ctrl->gateB().ThresholdRow(), 99);
    ax->SetGates(1, vb::False, 30, 10, 10, vb::False, 0, 0, 0);
    EXPECT_FALSE(ctrl->gateA().IsVisible());
    EXPECT_TRUE(bool(ax->GateAVisible()));
    EXPECT_FALSE(ctrl->isModified());
}

TEST_F(Control, LeavingRfMakesNegativeThresholdsPositive)
{
    place();
    std::vector<std::tuple<int16_t, float, float, int16_t, int16_t>> moves;
    // The display mode is read inside the handler, so the recorded 0 shows that the new mode is
    // already in force when the event reaches the host.
    QObject::connect(ctrl, &CPirel35Ctrl::GateMouseMove, [&](int16_t g, float s, float w, int16_t t) {
        moves.emplace_back(g, s, w, t, ctrl->DisplayMode());
    });
    ax->setDisplayMode(3);
    ax->setGateAThreshold(-30);
    ax->setDisplayMode(0);
    // One move in all: setting -30 in mode 3 raises no event, only leaving the mode does, and it
    // reports the threshold as 30.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_tuple(int16_t(0), 30.0f, 40.0f, int16_t(30), int16_t(0)));
    ax->setDisplayMode(3);
    ax->setDisplayMode(4); // into the spectrum: nothing
    EXPECT_EQ(moves.size(), 1u);
}

TEST_F(Control, MeasUnitChoosesTheReadoutFormat)
{
    place();
    // The unit is trimmed and lowered in case before it is stored and compared.
    ax->setMeasUnit(QStringLiteral(" IN "));
    EXPECT_EQ(ax->MeasUnit(), QStringLiteral("in"));
    EXPECT_EQ(ctrl->valueFormat(), QStringLiteral("%05.3f in"));
    ax->setMeasUnit(QStringLiteral("Mm"));
    // The format at start is "%3.1f mm" without the zero flag. The printed text is the same, since
    // one decimal already fills three characters, but the strings differ.
    EXPECT_EQ(ctrl->valueFormat(), QStringLiteral("%03.1f mm"));
}

TEST_F(Control, DbPerMmBuildsFortyPointsForTheHost)
{
    place();
    std::array<DACPoint, 40> host{};
    std::vector<int16_t> counts;
    // The event asks the host for memory. The handler points buffer at host, and the control's
    // forty points then appear there. A count of 0 reports that the curve is gone and needs no
    // memory.
    QObject::connect(ctrl, &CPirel35Ctrl::DBMMChange, [&](int16_t n, events::DACPointBuffer& buffer) {
        counts.push_back(n);
        if (n == 40)
            buffer = host;
    });
    ctrl->setModifiedFlag(false);
    ax->setDBMM(0.02f);
    EXPECT_FLOAT_EQ(ax->DBMM(), 0.02f);
    EXPECT_EQ(ctrl->dacPointCount(), 40);
    EXPECT_EQ(host[0].Y, 511);
    // The first point carries the negated slope as its gain. SetCurveMileStones recognises a
    // dB-per-mm curve by that sign when the host hands the points back.
    EXPECT_FLOAT_EQ(host[0].Gain, -0.02f);
    // 100 mm at 3255 m/s: the last point lies 200 mm of sound path away.
    EXPECT_EQ(host[39].Y, int(std::lround(511 * std::pow(10.0, -0.05 * 0.02 * 200))));
    // The last point is 511 x 10^-0.2, about 322, so the gain that lifts it to full height is
    // about 511 / 322 = 1.59.
    EXPECT_LT(ctrl->dacGain()[399], 10.0f);
    EXPECT_GT(ctrl->dacGain()[399], 1.0f);
    // Too small a slope counts as zero: the curve is removed and the host is told with a count of
    // 0.
    ax->setDBMM(0.0005f);
    EXPECT_EQ(ax->DBMM(), 0.0f);
    EXPECT_EQ(ctrl->dacPointCount(), 0);
    EXPECT_EQ(counts, (std::vector<int16_t>{40, 0}));
    EXPECT_FALSE(ctrl->isModified());

    // The least value the host may give builds its curve like any other, and
    // a later rebuild (a new probe delay) keeps it.
    host = {};
    ax->setDBMM(0.0009f);
    EXPECT_FLOAT_EQ(ax->DBMM(), 0.0009f);
    EXPECT_EQ(counts, (std::vector<int16_t>{40, 0, 40}));
    // host was emptied above, so this 511 must come from the new curve.
    EXPECT_EQ(host[0].Y, 511);
    EXPECT_FLOAT_EQ(host[0].Gain, -0.0009f);
    ax->setProbeDelay(0.5f);
    // The rebuild after the new probe delay raises the event once more.
    EXPECT_EQ(counts.size(), 4u);
    EXPECT_EQ(ctrl->dacPointCount(), 40);
}

TEST_F(Control, PeakHoldAndTheIndicator)
{
    place();
    ax->setDisplayMode(3);
    // Ignored without an error, so FreezePeak has to be set again after the mode has changed.
    ax->setFreezePeak(vb::True); // not in RF
    EXPECT_FALSE(bool(ax->FreezePeak()));
    ax->setDisplayMode(0);
    ax->setFreezePeak(vb::True);
    EXPECT_TRUE(bool(ax->FreezePeak()));
    ASSERT_NE(ctrl->indicator(), nullptr);
    EXPECT_EQ(ctrl->indicator()->state(), CFreezeIndicator::PeakHold);
    // isHidden reports the indicator's own state; isVisible would also depend on whether its
    // parent windows are shown.
    EXPECT_FALSE(ctrl->indicator()->isHidden());
    EXPECT_EQ(ctrl->indicator()->geometry(), QRect(2, 2, 32, 32));
    ax->setFreezePeak(vb::False);
    EXPECT_EQ(ctrl->indicator()->state(), CFreezeIndicator::None);
    EXPECT_TRUE(ctrl->indicator()->isHidden());
}

TEST_F(Control, ColourSchemesRewriteThePalette)
{
    place();
    struct Case {
        int16_t scheme;
        QRgb background, trace, gateB, drag, extra2;
    };
    // Scheme 0 stands last because the control starts with it; after scheme 2 it has to rewrite
    // the palette to pass.
    const Case cases[] = {
        {3, qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0, 0, 255), qRgb(128, 128, 128), qRgb(0, 0, 0)},
        {1, qRgb(128, 128, 128), qRgb(255, 255, 0), qRgb(255, 0, 255), qRgb(192, 192, 192), qRgb(255, 255, 255)},
        {2, qRgb(0, 0, 176), qRgb(255, 255, 0), qRgb(255, 128, 0), qRgb(128, 128, 128), qRgb(255, 255, 255)},
        {0, qRgb(0, 0, 0), qRgb(0, 255, 0), qRgb(64, 64, 255), qRgb(128, 128, 128), qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        ax->setColorScheme(c.scheme);
        // All four surfaces must carry the same palette, or colours would change with the layout
        // or between background and frame.
        for (const CDibSurface* s : {&ctrl->frame(), &ctrl->background(), &ctrl->smallFrame(),
                                     &ctrl->smallBackground()}) {
            const QImage v = s->image().view();
            EXPECT_EQ(v.color(0), c.background) << c.scheme;
            EXPECT_EQ(v.color(1), c.trace) << c.scheme;
            EXPECT_EQ(v.color(2), c.trace) << c.scheme;
            EXPECT_EQ(v.color(3), c.gateB) << c.scheme;
            EXPECT_EQ(v.color(4), c.drag) << c.scheme;
            // Entries 5 and 8 keep their colours under all four schemes, while entry 6 follows
            // gate B.
            EXPECT_EQ(v.color(5), qRgb(255, 0, 0)) << c.scheme;
            EXPECT_EQ(v.color(6), c.gateB) << c.scheme;
            EXPECT_EQ(v.color(7), c.extra2) << c.scheme;
            EXPECT_EQ(v.color(8), qRgb(255, 0, 255)) << c.scheme;
        }
    }
}

TEST_F(Control, StoredPropertiesOfOlderVersionsGetTheLaterDefaults)
{
    place();
    forms::PropertyBag old;
    old.major = 1;
    old.minor = 0;
    // These three values are present in the bag and still must not be used: the loader goes by the
    // bag's version 1.0, not by whether a name is found.
    old.setValue(QStringLiteral("GainString"), "Verst.");
    old.setValue(QStringLiteral("OfficeMode"), vb::True);
    old.setValue(QStringLiteral("ColorScheme"), int16_t(2));
    old.setValue(QStringLiteral("Range"), 50.0f);
    old.setValue(QStringLiteral("Reject"), int16_t(40));
    forms::PropExchange load = forms::PropExchange::loading(&old);
    ctrl->DoPropExchange(load);
    EXPECT_EQ(ax->GainString(), QStringLiteral("Gain"));
    EXPECT_FALSE(bool(ax->OfficeMode()));
    EXPECT_EQ(ax->ColorScheme(), 0);
    EXPECT_FLOAT_EQ(ax->Range(), 50.0f);
    EXPECT_EQ(ax->Reject(), 40);
    EXPECT_EQ(ctrl->rejectLevel(), 0); // the loaded reject acts once it changes
    // Gate A takes its default start of 30 at the loaded range: 30 x 399 / 50 = 239.4, column 239.
    // At the old range of 100 it would be column 120, so this shows that loading recomputes the
    // gates.
    EXPECT_EQ(ctrl->gateA().StartColumn(), 239);

    forms::PropertyBag saved;
    forms::PropExchange save = forms::PropExchange::saving(saved);
    ctrl->DoPropExchange(save);
    // Saving writes the current minor version, whatever version was loaded. A new stored property
    // changes the count of 30 below.
    EXPECT_EQ(saved.minor, 3);
    EXPECT_EQ(saved.value(QStringLiteral("GainString")), vb::Variant("Gain"));
    EXPECT_EQ(saved.names().size(), 30);
}

TEST_F(Control, PlacedAgainItShowsWhatItsFormSaved)
{
    place();
    ax->setRange(50.0f);
    ax->setSmallScreen(vb::True);
    ax->setGainString(QStringLiteral("Verst."));
    // Saving must come before Unload, which ends this control; place then creates the one that
    // reads the values back.
    form.SaveProperties();
    form.Unload();
    place();
    EXPECT_FLOAT_EQ(ax->Range(), 50.0f);
    EXPECT_TRUE(bool(ax->SmallScreen()));
    EXPECT_EQ(ax->GainString(), QStringLiteral("Verst."));
    EXPECT_EQ(ctrl->Window()->widget()->size(), QSize(200, 160)) << "the loaded layout sets the extent";

    // A control on another form starts from the defaults, so the saved values belong to the form
    // and not to the control's class.
    forms::Form other;
    auto fresh = forms::placeControl<_DPirel35>(other, QString::fromLatin1(kProgId), QStringLiteral("AScan1"));
    EXPECT_FLOAT_EQ(fresh->Range(), 100.0f);
    EXPECT_EQ(fresh->GainString(), QStringLiteral("Gain"));
    other.Unload();
}

TEST_F(Control, ZeroCorrectionComesFromTheRegistryAndCalibrationStoresIt)
{
    // The DWORD holds a signed number in two's complement: 0xFFFFFFF6 is 2^32 - 10, read as -10.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, kCorrectionKey).writeDword(QStringLiteral("CorVal"), 0xFFFFFFF6u);
    place();
    EXPECT_EQ(ctrl->zeroCorrection(), -10);
    ax->CalibrateZero(); // not acquiring: unchanged, but written
    EXPECT_EQ(ctrl->zeroCorrection(), -10);
    EXPECT_EQ(reg::readDword(reg::HKEY_LOCAL_MACHINE, kCorrectionKey, QStringLiteral("CorVal")), 0xFFFFFFF6u);
    // The key is machine-wide, so a value left behind would reach controls placed later.
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kCorrectionKey);
}

TEST_F(Control, WithoutTheRegistryValueTheSamplesStayUncorrected)
{
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kCorrectionKey);
    place();
    EXPECT_EQ(ctrl->zeroCorrection(), 0);
}

TEST_F(Control, SmallLayoutScalesTheGates)
{
    place();
    ax->setRange(100);
    // With 399 / 100 columns per mm, the start is 25.062656 x 3.99 = 100 and the width 200
    // columns. The threshold is 70 % of 199, 139 rows above row 199. The asserts below secure
    // these positions before the small layout is judged by them.
    ax->setGateAStart(25.062656f); // column 100
    ax->setGateAWidth(50.12531f);  // to column 300
    ax->setGateAThreshold(70);     // row 60
    ax->setGateAVisible(vb::True);
    ASSERT_EQ(ctrl->gateA().StartColumn(), 100);
    ASSERT_EQ(ctrl->gateA().EndColumn(), 300);
    ASSERT_EQ(ctrl->gateA().ThresholdRow(), 60);
    ax->setSmallScreen(vb::True);
    EXPECT_EQ(ctrl->Window()->widget()->size(), QSize(200, 160));
    const CDibSurface& s = ctrl->smallBackground();
    // Columns are halved and rows shrink to about three quarters: 100 to 300 becomes 50 to 150,
    // and row 60 becomes 45. The end column belongs to the gate, so 151 is the first one free.
    EXPECT_EQ(s.pixel(50, 45), 2);
    EXPECT_EQ(s.pixel(150, 45), 2);
    EXPECT_EQ(s.pixel(48, 43), 2); // arrow head
    EXPECT_NE(s.pixel(151, 45), 2);
    ctrl->setModifiedFlag(false);
    // Setting the value it already has must not mark the control as modified.
    ax->setSmallScreen(vb::True);
    EXPECT_FALSE(ctrl->isModified());
}

TEST_F(Control, GrabShowsGraticuleAndGates)
{
    place();
    ax->setGateAVisible(vb::True);
    ax->setGateBVisible(vb::True);
    const QImage grab = forms::test::grab(*ctrl->Window());
    // Stops here on a wrong size, since the pixel reads below would fall outside the image.
    ASSERT_EQ(grab.size(), QSize(400, 210));
    const QRgb green = qRgb(0, 255, 0);
    EXPECT_EQ(grab.pixel(0, 0), green);        // outline
    EXPECT_EQ(grab.pixel(40, 3), green);       // top tick
    EXPECT_EQ(grab.pixel(200, 99), green);     // cross of the graticule
    EXPECT_EQ(grab.pixel(200, 139), green);    // gate A at 30 %
    EXPECT_EQ(grab.pixel(300, 119), qRgb(64, 64, 255));  // gate B at 40 %
    // Left of gate A, which starts at column 120, and off the graticule, so the background shows.
    EXPECT_EQ(grab.pixel(100, 120), qRgb(0, 0, 0));
    // Saves the picture for viewing when the variable names a directory; the test's result does
    // not depend on it.
    if (const QByteArray dir = qgetenv("SORVIK_GRAB_DIR"); !dir.isEmpty())
        grab.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("ascan-gates.png")));
}
