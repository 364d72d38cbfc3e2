// The simulated specimen: its file, the wall and reflectors a straight beam,
// an angle beam and a TOFD pair find at a pose, and the simulation that
// takes the pose from the position system's stand-in and the specimen from
// settings.ini.
#include "ports/simulation.h"
#include "ports/specimen.h"
#include "system/dataroot.h"
#include "system/settings.h"
#include <testsupport/fuzzseeds.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <gtest/gtest.h>

namespace {

using ports::Specimen;

// A plate of 25 mm at 5920 / 3255 m/s with one of each thing, its numbers
// chosen so that the paths below come out by hand.
const QString kPlate = QStringLiteral(
    "plate thickness=25 velocity=5920 shear=3255   # steel\n"
    "hole x=110 l=140 length=20 depth=10 height=3\n"
    "notch x=110 l=240 length=30 depth=14 height=6\n"
    "pit x=300 l=150 radius=10 depth=6\n"
    "thinning x=260 l=240 width=80 length=60 depth=4\n"
    "lamination x=280 l=380 width=40 length=40 depth=8\n"
    "beam sigma=1.5 tofd=6\n");

ports::Specimen plate()
{
    QString error;
    const auto s = ports::Specimen::parse(kPlate, &error);
    EXPECT_TRUE(s) << error.toStdString();
    return s.value_or(ports::Specimen{});
}

// The strongest echo within 0.05 µs of t, or 0.
double echoAt(const std::vector<ports::SpecimenEcho>& echoes, double t)
{
    double a = 0;
    for (const auto& e : echoes)
        if (std::abs(e.pathUs - t) < 0.05 && std::abs(e.amplitude) > std::abs(a))
            a = e.amplitude;
    return a;
}

double us(double mm, double velocity) { return mm * 1000 / velocity; }

TEST(Specimen, AStraightBeamFindsTheWallAndWhatLiesUnderIt)
{
    const ports::Specimen s = plate();
    const ports::Beam straight;
    struct Case {
        const char* where;
        double x, l;
        double wall;         // mm under the probe
        double reflectorMm;  // depth of an echo before the back wall, 0 for none
        bool shadowed;
    } cases[] = {
        {"sound wall", 0, 100, 25, 0, false},
        {"the pit's bottom", 305, 152, 19, 0, false},
        {"the thinned region", 270, 290, 21, 0, false},
        {"the hole's middle", 110, 150, 25, 10, false},
        {"over the hole's end", 110, 160, 25, 10, false},
        {"6 mm beside the hole", 116, 150, 25, 0, false},
        {"10 mm past the hole's end", 110, 170, 25, 0, false},
        {"the lamination", 300, 400, 25, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const auto e = s.echoes({c.x, c.l, 0}, straight, 100);
        const double backWall = echoAt(e, us(2 * c.wall, 5920));
        EXPECT_GT(backWall, 0);
        if (c.shadowed)
            EXPECT_LT(backWall, 0.2);
        else
            EXPECT_NEAR(backWall, 1, 0.01);
        EXPECT_NEAR(echoAt(e, us(4 * c.wall, 5920)), c.shadowed ? backWall * 0.55 : 0.55, 0.01) << "the series";
        // Besides: the back wall's series, and a lamination's own.
        for (const auto& echo : e) {
            const double k = echo.pathUs / us(2 * c.wall, 5920);
            const double j = c.shadowed ? echo.pathUs / us(2 * c.reflectorMm, 5920) : 0;
            if (std::abs(echo.pathUs - us(2 * c.reflectorMm, 5920)) > 0.05 && std::abs(j - std::round(j)) > 0.01)
                EXPECT_NEAR(k, std::round(k), 0.01) << "only the series besides, " << echo.pathUs << " us";
        }
        if (c.reflectorMm > 0)
            EXPECT_GT(echoAt(e, us(2 * c.reflectorMm, 5920)), 0.3);
    }
}

TEST(Specimen, AnAngleBeamFindsAReflectorOnItsAxisOnEitherLeg)
{
    const ports::Specimen s = plate();
    const ports::Beam angle{45, 0};
    // 13 mm before the hole at 45 degrees: its bottom (13 mm) on the first leg.
    auto e = s.echoes({97, 150, 0}, angle, 200);
    EXPECT_NEAR(echoAt(e, us(2 * std::hypot(13, 13), 3255)), 0.6, 0.01);
    EXPECT_EQ(e.size(), 1u) << "no back wall under an angle beam";
    // Pointing away from it, or 15 mm along the weld past its end: nothing.
    EXPECT_TRUE(s.echoes({97, 150, 180}, angle, 200).empty());
    EXPECT_TRUE(s.echoes({97, 175, 0}, angle, 200).empty());
    // 37 mm before it: the axis at 50 - 37 = 13 mm on the second leg, from the other side too.
    e = s.echoes({73, 150, 0}, angle, 200);
    EXPECT_NEAR(echoAt(e, us(2 * std::hypot(37, 37), 3255)), 0.6, 0.01);
    e = s.echoes({147, 150, 180}, angle, 200);
    EXPECT_NEAR(echoAt(e, us(2 * std::hypot(37, 37), 3255)), 0.6, 0.01);
    // Along the weld towards the arm (-L) from 13 mm past the hole's end: that end on the axis.
    e = s.echoes({110, 173, -90}, angle, 200);
    EXPECT_NEAR(echoAt(e, us(2 * std::hypot(13, 13), 3255)), 0.6, 0.01);
    e = s.echoes({110, 127, 90}, angle, 200);
    EXPECT_NEAR(echoAt(e, us(2 * std::hypot(13, 13), 3255)), 0.6, 0.01) << "and its start from before it, towards +L";
    // The beam's axis 2 mm deeper than the hole (sound path 1.41 mm off it): weaker, at the hole's bottom.
    e = s.echoes({95, 150, 0}, angle, 200);
    const double off = echoAt(e, us(2 * std::hypot(15, 13), 3255));
    EXPECT_GT(off, 0.2);
    EXPECT_LT(off, 0.5);
}

// The beam goes on past the second leg, down and up again, as long as the trace lasts.
TEST(Specimen, AnAngleBeamFindsAReflectorOnTheThirdAndFourthLeg)
{
    const ports::Specimen s = plate();
    const ports::Beam angle{45, 0};
    // 63 mm before the hole: the axis at 63 - 50 = 13 mm going down again.
    auto e = s.echoes({47, 150, 0}, angle, 200);
    EXPECT_NEAR(echoAt(e, us(2 * std::hypot(63, 63), 3255)), 0.6, 0.01);
    EXPECT_EQ(e.size(), 1u);
    // 87 mm before it: at 100 - 87 = 13 mm coming up on the fourth.
    e = s.echoes({23, 150, 0}, angle, 200);
    EXPECT_NEAR(echoAt(e, us(2 * std::hypot(87, 87), 3255)), 0.6, 0.01);
    // Beyond the trace's end: nothing.
    EXPECT_TRUE(s.echoes({23, 150, 0}, angle, us(2 * std::hypot(87, 87), 3255) - 1).empty());
}

// A hole lying along X (a weld across L): an angle beam along L meets it
// wherever it crosses, and none past its ends; along X it answers from its near end.
TEST(Specimen, AnAngleBeamFindsAHoleLyingAlongXWhereItCrossesIt)
{
    const auto s = ports::Specimen::parse(QStringLiteral("plate thickness=25 velocity=5920 shear=3255\n"
                                                         "hole x=40 l=50 width=20 depth=10 height=3\n"));
    ASSERT_TRUE(s);
    const ports::Beam angle{45, 0};
    // Towards the arm (-L) from 13 mm past it, at X 45 and X 58: its bottom on the first leg.
    for (double x : {45.0, 58.0}) {
        const auto e = s->echoes({x, 63, -90}, angle, 200);
        EXPECT_NEAR(echoAt(e, us(2 * std::hypot(13, 13), 3255)), 0.6, 0.01) << "X " << x;
    }
    // From the other side (towards +L), 37 mm before it: the second leg.
    EXPECT_NEAR(echoAt(s->echoes({50, 13, 90}, angle, 200), us(2 * std::hypot(37, 37), 3255)), 0.6, 0.01);
    // 10 mm past its end along X, or pointing away from it: nothing.
    EXPECT_TRUE(s->echoes({70, 63, -90}, angle, 200).empty());
    EXPECT_TRUE(s->echoes({50, 63, 90}, angle, 200).empty());
    // Along X towards it from 13 mm before its start: that end on the axis.
    EXPECT_NEAR(echoAt(s->echoes({27, 50, 0}, angle, 200), us(2 * std::hypot(13, 13), 3255)), 0.6, 0.01);
    // A straight beam over it, and a reflector given both a width and a length refused.
    EXPECT_GT(echoAt(s->echoes({55, 50, 0}, {}, 20), us(20, 5920)), 0.5);
    EXPECT_FALSE(ports::Specimen::parse(QStringLiteral("hole x=1 l=2 width=3 length=4 depth=5 height=1\n")));
}

TEST(Specimen, ATofdPairSeesTheLateralWaveTheBackWallAndBothTipsWithArcsPastTheEnds)
{
    const ports::Specimen s = plate();
    const ports::Beam pair{60, 100};
    const auto tip = [](double depth, double across) {
        return 2 * std::sqrt(50 * 50 + across * across + depth * depth) * 1000 / 5920;
    };
    auto e = s.echoes({110, 250, 0}, pair, 200);
    EXPECT_GT(echoAt(e, us(100, 5920)), 0.2) << "the lateral wave";
    EXPECT_LT(echoAt(e, 2 * std::hypot(50, 25) * 1000 / 5920), -0.5) << "the back wall, the other phase";
    EXPECT_LT(echoAt(e, tip(14, 0)), -0.3) << "the top tip, as the back wall";
    EXPECT_GT(echoAt(e, tip(20, 0)), 0.3) << "the bottom tip, as the lateral wave";
    // 10 mm past the notch's end along the weld: both tips later and weaker, the arc.
    e = s.echoes({110, 280, 0}, pair, 200);
    EXPECT_LT(echoAt(e, tip(14, 10)), -0.05);
    EXPECT_GT(echoAt(e, tip(14, 10)), -0.2);
    EXPECT_GT(echoAt(e, tip(20, 10)), 0.05);
    EXPECT_EQ(echoAt(e, tip(14, 0)), 0) << "not where the tip is under the pair";
    // Beside the weld the tips are gone, the lateral wave and back wall stay.
    e = s.echoes({110, 400, 0}, pair, 200);
    EXPECT_EQ(e.size(), 2u);
}

// The lateral wave runs just under the surface between the probes: a notch
// breaking the surface stops it and has no upper tip; a buried one leaves it
// as it is beside the notches.
TEST(Specimen, OnlyANotchBreakingTheSurfaceStopsTheLateralWave)
{
    const auto s = ports::Specimen::parse(QStringLiteral("plate thickness=25 velocity=5920 shear=3255\n"
                                                         "notch x=110 l=100 length=30 depth=6 height=10\n"
                                                         "notch x=110 l=200 length=30 depth=0 height=16\n"
                                                         "beam tofd=6\n"));
    ASSERT_TRUE(s);
    const ports::Beam pair{60, 60};
    const double lateral = us(60, 5920);
    const double whole = echoAt(s->echoes({110, 160, 0}, pair, 30), lateral);
    EXPECT_GT(whole, 0.2) << "between the notches";
    EXPECT_EQ(echoAt(s->echoes({110, 115, 0}, pair, 30), lateral), whole) << "over the buried notch";
    const auto breaking = s->echoes({110, 215, 0}, pair, 30);
    EXPECT_NEAR(echoAt(breaking, lateral), 0, 0.01) << "over the notch breaking the surface";
    EXPECT_GT(echoAt(breaking, 2 * std::hypot(30, 16) * 1000 / 5920), 0.3) << "its lower tip";
    EXPECT_EQ(breaking.size(), 3u) << "the lateral wave gone, the back wall, the lower tip";
}

TEST(Specimen, AFileWithAMistakeSaysWhereAndTheDefaultReads)
{
    // Every value within its physical bounds and each key once a line; a
    // refusal names the line and the key.
    QString items;
    for (int i = 0; i < 20000; ++i)
        items += QStringLiteral("pit x=%1 l=10 radius=2 depth=1\n").arg(i % 1000);
    const struct {
        QString text;
        const char* line;
        const char* key; // what else the error names
    } refused[] = {
        {QStringLiteral("plate thickness=25\nhole x=1 l=2 deepness=3\n"), "line 2:", "deepness"},
        {QStringLiteral("crater x=1\n"), "line 1:", "crater"},
        {QStringLiteral("pit x=1 l=two\n"), "line 1:", "l is no number"},
        {QStringLiteral("pit x=-4 l=2\n"), "line 1:", "x=-4"},
        {QStringLiteral("plate thickness=0\n"), "line 1:", "thickness=0"},
        {QStringLiteral("# a comment\n\nplate velocity=1e-300\n"), "line 3:", "velocity=1e-300"},
        {QStringLiteral("plate shear=1e308\n"), "line 1:", "shear=1e308"},
        {QStringLiteral("hole x=nan l=2\n"), "line 1:", "x is no number"},
        {QStringLiteral("hole x=1 l=2 depth=1e306 height=3\n"), "line 1:", "depth=1e306"},
        {QStringLiteral("beam sigma=0\n"), "line 1:", "sigma=0"},
        {QStringLiteral("plate thickness=25 thickness=30\n"), "line 1:", "thickness is given twice"},
        {QStringLiteral("pit x=1 l=2 =3\n"), "line 1:", "=3"},
        {QStringLiteral("plate\nplate thickness=") + QString(5 << 20, u'1') + u'\n', "line 2:", "longer than"},
        {items, "line 10001:", "more than 10000"},
        // Lines of 64 characters: the 32 769th goes past 2 MB.
        {QStringLiteral("# %1\n").arg(QString(61, u'-')).repeated(33000), "line 32769:", "past"},
    };
    for (const auto& r : refused) {
        QString error;
        EXPECT_FALSE(ports::Specimen::parse(r.text, &error)) << r.text.left(60).toStdString();
        EXPECT_TRUE(error.startsWith(QLatin1String(r.line))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(r.key))) << error.toStdString();
        EXPECT_LT(error.size(), 200) << "said in a line";
        testsupport::keepFuzzSeed(r.text.left(4096).toUtf8());
    }
    const auto standard = ports::Specimen::parse(ports::Specimen::defaultText());
    testsupport::keepFuzzSeed(QStringLiteral("default"), ports::Specimen::defaultText().toUtf8());
    testsupport::keepFuzzSeed(QStringLiteral("plate"), kPlate.toUtf8());
    ASSERT_TRUE(standard);
    EXPECT_FALSE(standard->reflectors.empty());
    EXPECT_FALSE(standard->pits.empty());
    EXPECT_FALSE(standard->laminations.empty());
    // At the probe's starting place: the 25 mm block, nothing else in the beam.
    const auto start = standard->echoes({}, {}, 20);
    ASSERT_EQ(start.size(), 2u);
    EXPECT_NEAR(start[0].pathUs, us(50, 5920), 1e-9);
    EXPECT_NEAR(start[1].pathUs, us(100, 5920), 1e-9);
}

// A specimen at its bounds, and every value at its extremes: a shot of each
// beam at poses on and far off it draws within the shot.
TEST(Specimen, ExtremeValuesGiveShotsWithinTheirSamples)
{
    const char* const texts[] = {
        "plate thickness=500 velocity=1000 shear=500\nhole x=10000 l=10000 length=10000 depth=499 height=500\n"
        "beam sigma=50 tofd=200\n",
        "plate thickness=0.5 velocity=12000 shear=8000\nnotch x=0 l=0 width=10000 depth=0 height=0.5\n"
        "pit x=0 l=0 radius=10000 depth=500\nlamination x=0 l=0 width=10000 length=10000 depth=500\n"
        "beam sigma=0.1 tofd=0.1\n",
    };
    // And one built in code past the file's bounds: a lamination's echoes
    // some 1e304 µs after the pulse.
    ports::Specimen slow;
    slow.velocity = 1e-300;
    slow.laminations.push_back({{0, 0, 100, 100}, 10});
    std::vector<ports::Specimen> specimens{slow};
    for (const char* text : texts) {
        QString error;
        const auto s = ports::Specimen::parse(QString::fromLatin1(text), &error);
        ASSERT_TRUE(s) << error.toStdString();
        testsupport::keepFuzzSeed(QByteArray(text));
        specimens.push_back(*s);
    }
    for (const ports::Specimen& s : specimens) {
        ports::TestBlock block;
        block.setSpecimen(std::make_shared<const ports::Specimen>(s));
        ports::ShotConditions c;
        c.receiver = ports::TestBlock::nominalSettings();
        std::vector<uint16_t> shot(4000);
        for (const ports::Beam beam : {ports::Beam{}, ports::Beam{60, 0}, ports::Beam{60, 10000}})
            for (const ports::ProbePose pose : {ports::ProbePose{}, ports::ProbePose{10000, 10000, 225},
                                                ports::ProbePose{-1e30, 1e30, 1e20}}) {
                block.setBeam(beam);
                block.setPose(pose);
                block.fillShot(shot, c);
                EXPECT_TRUE(std::all_of(shot.begin(), shot.end(), [](uint16_t v) { return v <= 1023; }));
            }
    }
}

// 10 000 items filed by place: at each pose a shot finds what its test
// places there, and what the items near its beam alone give.
TEST(Specimen, ManyItemsEachFoundWhereItLies)
{
    // Holes along X, 10 mm long, every 20 mm along X and 40 mm along L, at
    // depths 2 ... 21 mm; between them pits 5 mm across, 1 ... 5 mm deep;
    // those whose place `keep` takes.
    const auto holeDepth = [](int i, int j) { return 2 + (i + j) % 20; };
    const auto pitDepth = [](int i, int j) { return 1 + (i * j) % 5; };
    const auto specimen = [&](const std::function<bool(double x, double l)>& keep) {
        QString text = QStringLiteral("plate thickness=25 velocity=5920 shear=3255\n");
        for (int i = 0; i < 100; ++i)
            for (int j = 0; j < 50; ++j) {
                if (keep(20 * i + 5, 40 * j))
                    text += QStringLiteral("hole x=%1 l=%2 width=10 depth=%3 height=3\n")
                                .arg(20 * i)
                                .arg(40 * j)
                                .arg(holeDepth(i, j));
                if (keep(20 * i + 10, 40 * j + 20))
                    text += QStringLiteral("pit x=%1 l=%2 radius=5 depth=%3\n")
                                .arg(20 * i + 10)
                                .arg(40 * j + 20)
                                .arg(pitDepth(i, j));
            }
        QString error;
        auto s = ports::Specimen::parse(text, &error);
        EXPECT_TRUE(s) << error.toStdString();
        return s.value_or(ports::Specimen{});
    };
    const ports::Specimen all = specimen([](double, double) { return true; });
    ASSERT_EQ(all.reflectors.size() + all.pits.size(), 10000u);
    for (const auto& [i, j] : {std::pair{0, 0}, std::pair{37, 11}, std::pair{99, 49}, std::pair{63, 2}}) {
        // Over the hole's middle: its echo at its depth, the sound wall.
        const auto over = all.echoes({20.0 * i + 5, 40.0 * j, 0}, {}, 20);
        EXPECT_NEAR(echoAt(over, us(2 * holeDepth(i, j), 5920)), 0.75, 0.01) << i << " " << j;
        EXPECT_NEAR(echoAt(over, us(50, 5920)), 1, 1e-9);
        // Over the pit: the wall it leaves, nothing else.
        const auto pit = all.echoes({20.0 * i + 10, 40.0 * j + 20, 0}, {}, 20);
        EXPECT_NEAR(echoAt(pit, us(2 * (25 - pitDepth(i, j)), 5920)), 1, 1e-9) << i << " " << j;
        EXPECT_EQ(pit.size(), 2u);
        // An angle beam and a TOFD pair along L from before the hole: what
        // the items within 40 mm of their line and 200 mm along it give
        // (those beyond lie five widths of the beam and more from it, or
        // further than the sound goes in 60 µs).
        const ports::ProbePose pose{20.0 * i + 5, 40.0 * j - holeDepth(i, j), 90};
        ports::Specimen near = specimen([&](double x, double l) {
            return std::abs(x - pose.x) < 40 && std::abs(l - pose.l) < 200;
        });
        // Walked item by item: an item more than its index files (nothing, far off).
        near.pits.push_back({9000, 9000, 0, 0});
        for (const ports::Beam beam : {ports::Beam{45, 0}, ports::Beam{60, 40}}) {
            auto many = all.echoes(pose, beam, 60), few = near.echoes(pose, beam, 60);
            const auto byTime = [](const ports::SpecimenEcho& a, const ports::SpecimenEcho& b) {
                return a.pathUs < b.pathUs;
            };
            std::sort(many.begin(), many.end(), byTime);
            std::sort(few.begin(), few.end(), byTime);
            EXPECT_GE(few.size(), beam.tofdSeparationMm > 0 ? 4u : 1u) << "the hole is seen";
            ASSERT_EQ(many.size(), few.size()) << i << " " << j << " " << beam.angleDeg;
            for (std::size_t k = 0; k < few.size(); ++k) {
                EXPECT_NEAR(many[k].pathUs, few[k].pathUs, 1e-9);
                EXPECT_NEAR(many[k].amplitude, few[k].amplitude, 1e-9);
            }
        }
    }
}

TEST(TestBlock, EachShotIsTheSpecimenUnderThePoseOfThatShot)
{
    ports::TestBlock block;
    auto p = block.parameters();
    p.noise = 0;
    p.probeDelayUs = 0;
    block.setParameters(p);
    block.setSpecimen(std::make_shared<const ports::Specimen>(plate()));
    ports::ShotConditions c;
    c.receiver = ports::TestBlock::nominalSettings();
    // The strongest sample after the initial pulse, in µs at 80 MHz.
    const auto strongestAfterPulse = [&] {
        std::vector<uint16_t> shot(2000);
        block.fillShot(shot, c);
        std::size_t at = 160;
        for (std::size_t n = 160; n < shot.size(); ++n)
            if (std::abs(shot[n] - 511) > std::abs(shot[at] - 511))
                at = n;
        return double(at) / 80;
    };
    EXPECT_NEAR(strongestAfterPulse(), us(50, 5920), 0.03) << "25 mm of sound wall";
    block.setPose({305, 152, 0});
    EXPECT_NEAR(strongestAfterPulse(), us(38, 5920), 0.03) << "19 mm at the pit";
    block.setPose({});
    EXPECT_NEAR(strongestAfterPulse(), us(50, 5920), 0.03) << "back on sound wall, not the shot before";
}

TEST(TestBlock, AShotAfterMovesAndChangesIsTheOneAFreshBlockGivesThere)
{
    // Without noise a shot depends only on the block, the specimen, the pose,
    // the beam and the conditions: whatever shots came before, it is the one
    // a block that never shot gives for them.
    const auto specimen = std::make_shared<const ports::Specimen>(plate());
    struct Step {
        ports::ProbePose pose;
        ports::Beam beam;
        double gainDb = 30;
        double rateMHz = 80;
        std::size_t samples = 3000;
        bool firing = true;
        bool block = false; // the position-free block, not the specimen
        uint8_t dampingCode = 0;
        bool dual = false;
    };
    const Step steps[] = {
        {{300, 150, 0}, {}},                              // the pit: echoes early
        {{}, {}},                                         // sound wall
        {{5, 100, 0}, {}},                                // on over sound wall: the same echoes
        {{290, 390, 0}, {}},                              // the lamination and its series
        {{290, 390, 0}, {}, 60},                          // more gain, clipped
        {{110, 120, 90}, {45, 0}},                        // an angle beam onto the hole
        {{110, 120, 90}, {45, 0}, 30, 40},                // a slower clock
        {{110, 255, 90}, {60, 40}, 30, 40},               // a TOFD pair over the notch
        {{110, 255, 90}, {60, 40}, 30, 40, 1200},         // fewer samples
        {{300, 150, 0}, {}, 30, 80, 3000, false},         // not firing
        {{300, 150, 0}, {}, 30, 80, 3000, true, true},    // the block
        {{300, 150, 0}, {}, 30, 80, 3000, true, true, 62}, // damped, a shorter pulse
        {{300, 150, 0}, {}, 30, 80, 3000, true, false, 62, true}, // dual: a weaker initial pulse
        {{300, 150, 0}, {}},                              // the pit again
    };
    const auto shotOf = [&](ports::TestBlock& block, const Step& step) {
        auto p = block.parameters();
        p.noise = 0;
        block.setParameters(p);
        block.setSpecimen(step.block ? nullptr : specimen);
        block.setPose(step.pose);
        block.setBeam(step.beam);
        ports::ShotConditions c;
        c.receiver = ports::TestBlock::nominalSettings();
        c.receiver.gainDb = step.gainDb;
        c.receiver.dampingCode = step.dampingCode;
        c.receiver.dual = step.dual;
        c.sampleRateMHz = step.rateMHz;
        c.firing = step.firing;
        std::vector<uint16_t> shot(step.samples);
        block.fillShot(shot, c);
        return shot;
    };
    ports::TestBlock walked;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        ports::TestBlock fresh;
        const auto shot = shotOf(walked, steps[i]);
        EXPECT_EQ(shot, shotOf(fresh, steps[i])) << "step " << i;
        EXPECT_EQ(shot, shotOf(walked, steps[i])) << "step " << i << " again";
    }
}

TEST(TestBlock, TheNoiseIsOneSequenceHoweverTheShotsCutIt)
{
    // Not firing, a shot is the noise alone: large noise, clipped at both
    // ends. Long shots and shots of a sample each draw the same sequence,
    // and a long shot leaves the sequence where the next one goes on.
    const auto noiseOf = [](const std::vector<std::size_t>& shots, double noise = 700) {
        ports::TestBlock block;
        auto p = block.parameters();
        p.noise = noise;
        p.seed = 11;
        block.setParameters(p);
        ports::ShotConditions c;
        c.firing = false;
        std::vector<uint16_t> all;
        for (std::size_t n : shots) {
            std::vector<uint16_t> shot(n);
            block.fillShot(shot, c);
            all.insert(all.end(), shot.begin(), shot.end());
        }
        return all;
    };
    const std::vector<std::size_t> longShots = {2463, 8001, 257, 3, 1000};
    const auto cut = noiseOf(longShots);
    EXPECT_EQ(cut, noiseOf(std::vector<std::size_t>(cut.size(), 1)));
    EXPECT_EQ(cut, noiseOf({1, 2462, 4000, 4001, 257, 1003}));
    EXPECT_TRUE(std::count(cut.begin(), cut.end(), 0) > 0 && std::count(cut.begin(), cut.end(), 1023) > 0);
    EXPECT_GT(std::set<uint16_t>(cut.begin(), cut.end()).size(), 1000u);
    // Each level goes to the nearest count: small noise stays centred on
    // the zero level (cut off, it would sit half a count below).
    const auto small = noiseOf({20000}, 3);
    double sum = 0;
    for (uint16_t v : small)
        sum += v;
    EXPECT_NEAR(sum / double(small.size()), 511, 0.05);
}

TEST(Simulation, SettingsNameTheSpecimenAndTheStandInHandsThePoseToEverySimulation)
{
    const QString file = QDir(sys::dataRoot()).filePath(QStringLiteral("plate.txt"));
    ASSERT_TRUE(testsupport::writeHostFile(file, kPlate.toUtf8()));
    const QString wrong = QDir(sys::dataRoot()).filePath(QStringLiteral("wrong.txt"));
    ASSERT_TRUE(testsupport::writeHostFile(wrong, "plate thickness=25\npit x=1 l=2 radius=3 depth=2 depth=4\n"));
    // A file past the bounds is read no further than they reach.
    const QString huge = QDir(sys::dataRoot()).filePath(QStringLiteral("huge.txt"));
    ASSERT_TRUE(testsupport::writeHostFile(huge, QByteArray("plate thickness=") + QByteArray(5 << 20, '1')));
    // Past the bounds in bytes, within them in characters: a whole plate, then
    // short comment lines of two-byte letters, and an item beyond the bound.
    const QString long2 = QDir(sys::dataRoot()).filePath(QStringLiteral("long2.txt"));
    {
        QByteArray text = "plate thickness=25\n";
        const QByteArray comment = "# " + QByteArray(40, 'x').replace('x', "\xc2\xb5") + "\n";
        while (text.size() <= ports::Specimen::kMaxFileBytes - 20)
            text += comment;
        text += "hole x=10 l=20 length=5 depth=3 height=1\n";
        ASSERT_TRUE(testsupport::writeHostFile(long2, text));
    }
    struct Case {
        const char* settings;
        bool specimen;
        const char* note; // what the simulation says of it ("" nothing)
    } cases[] = {
        {"", true, ""},
        {"[Simulation]\nSpecimen=block\n", false, ""},
        {"[Simulation]\nSpecimen=Block\n", false, ""},
        {"[Simulation]\nSpecimen=plate.txt\n", true, ""},
        {"[Simulation]\nSpecimen=missing.txt\n", false, "missing.txt cannot be read"},
        {"[Simulation]\nSpecimen=wrong.txt\n", false, "wrong.txt is refused (line 2: depth is given twice)"},
        {"[Simulation]\nSpecimen=huge.txt\n", false, "huge.txt is refused (line 1: longer than"},
        {"[Simulation]\nSpecimen=long2.txt\n", false, "long2.txt is refused (the file goes on past"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::writeHostFile(sys::settingsFile(), c.settings));
        ports::Simulation sim;
        EXPECT_EQ(bool(sim.testBlock().specimen()), c.specimen) << c.settings;
        if (*c.note)
            EXPECT_TRUE(sim.specimenNote().contains(QLatin1String(c.note)) &&
                        sim.specimenNote().contains(QLatin1String("the position-free block stands in")))
                << sim.specimenNote().toStdString();
        else
            EXPECT_EQ(sim.specimenNote(), QString()) << c.settings;
    }
    // Handed over before a simulation is made and after: both take it.
    ports::handProbePose({300, 150, 0});
    ports::handProbeBeam({45, 0});
    ports::Simulation sim;
    EXPECT_EQ(sim.testBlock().pose(), (ports::ProbePose{300, 150, 0}));
    EXPECT_EQ(sim.testBlock().beam(), (ports::Beam{45, 0}));
    ports::handProbePose({12, 34, 90});
    ports::handProbeBeam({60, 80});
    EXPECT_EQ(sim.testBlock().pose(), (ports::ProbePose{12, 34, 90}));
    EXPECT_EQ(sim.testBlock().beam(), (ports::Beam{60, 80}));
    ports::handProbePose({});
    ports::handProbeBeam({});
    QFile::remove(sys::settingsFile());
    QFile::remove(file);
    QFile::remove(wrong);
    QFile::remove(huge);
    QFile::remove(long2);
}

TEST(Simulation, ANewDataRootIsGivenTheDefaultSpecimenOnceAndKeepsItsOwn)
{
    QFile::remove(sys::settingsFile());
    const QString file = QDir(sys::dataRoot()).filePath(QLatin1String(ports::kDefaultSpecimenFile));
    QFile::remove(file);
    EXPECT_EQ(ports::installDefaultSpecimen(), QString());
    EXPECT_EQ(testsupport::readHostFile(file), ports::Specimen::defaultText().toUtf8());
    EXPECT_EQ(QSettings(sys::settingsFile(), QSettings::IniFormat).value(QLatin1String(ports::kSpecimenSetting)),
              QStringLiteral("specimen.txt"));
    // The operator's own entry and file stay.
    ASSERT_TRUE(testsupport::writeHostFile(sys::settingsFile(), "[Simulation]\nSpecimen=block\n"));
    ASSERT_TRUE(testsupport::writeHostFile(file, "plate thickness=30\n"));
    EXPECT_EQ(ports::installDefaultSpecimen(), QString());
    EXPECT_EQ(testsupport::readHostFile(file), QByteArray("plate thickness=30\n"));
    EXPECT_EQ(QSettings(sys::settingsFile(), QSettings::IniFormat).value(QLatin1String(ports::kSpecimenSetting)),
              QStringLiteral("block"));
    QFile::remove(sys::settingsFile());
    QFile::remove(file);
}

} // namespace
