#include "ports/specimen.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ports {

namespace {

// What a lamination lets through to the back wall, and what it sends back.
constexpr double kLaminationPasses = 0.1, kLaminationEcho = 0.9;
// Echo heights relative to the back wall: a reflector of full height (4 mm
// and more) under a straight beam, the same under an angle beam, and the
// waves of a TOFD pair.
constexpr double kReflector = 1.0, kAngleReflector = 0.8;
constexpr double kLateralWave = 0.3, kTofdBackWall = 0.8, kTofdTip = 0.35;

double phi(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

// The part of a beam of that width centred at (x, l) that falls on the area.
double coverage(const Specimen::Area& a, double x, double l, double sigma)
{
    const double cx = phi((a.x + a.width - x) / sigma) - phi((a.x - x) / sigma);
    const double cl = phi((a.l + a.length - l) / sigma) - phi((a.l - l) / sigma);
    return std::clamp(cx * cl, 0.0, 1.0);
}

double reflectivity(const Specimen::Reflector& r) { return std::min(1.0, r.height / 4); }

double falloff(double distance, double sigma) { return std::exp(-0.5 * (distance / sigma) * (distance / sigma)); }

} // namespace

bool Specimen::Area::contains(double px, double pl) const
{
    return px >= x && px < x + width && pl >= l && pl < l + length;
}

double Specimen::wallAt(double x, double l) const
{
    double lost = 0;
    for (const Pit& p : pits)
        if (std::hypot(x - p.x, l - p.l) <= p.radius)
            lost = std::max(lost, p.depth);
    for (const Thinning& t : thinnings)
        if (t.area.contains(x, l))
            lost = std::max(lost, t.depth);
    return std::max(0.0, thicknessMm - lost);
}

std::pair<double, double> Specimen::Reflector::nearest(double px, double pl) const
{
    const double span = width * width + length * length;
    const double t = span > 0 ? std::clamp(((px - x) * width + (pl - l) * length) / span, 0.0, 1.0) : 0;
    return {x + t * width, l + t * length};
}

const Specimen::Lamination* Specimen::laminationAt(double x, double l) const
{
    for (const Lamination& m : laminations)
        if (m.area.contains(x, l))
            return &m;
    return nullptr;
}

std::vector<SpecimenEcho> Specimen::echoes(const ProbePose& pose, const Beam& beam, double endUs) const
{
    std::vector<SpecimenEcho> out;
    const double h = pose.headingDeg * std::numbers::pi / 180;
    const double ux = std::cos(h), ul = std::sin(h);

    if (beam.tofdSeparationMm > 0) {
        // The pair about the pose along the heading: the lateral wave along
        // the surface, the back wall, and the tips of each reflector at its
        // point nearest the pair, whose path grows past the reflector's ends.
        if (velocity <= 0)
            return out;
        const double half = beam.tofdSeparationMm / 2;
        const double usPerMm = 1000 / velocity;
        out.push_back({2 * half * usPerMm, kLateralWave});
        const double wall = wallAt(pose.x, pose.l);
        out.push_back({2 * std::hypot(half, wall) * usPerMm, -kTofdBackWall});
        for (const Reflector& r : reflectors) {
            const auto [rx, l] = r.nearest(pose.x, pose.l);
            const double dx = rx - pose.x, dl = l - pose.l;
            const double along = dx * ux + dl * ul, across = std::abs(dx * ul - dl * ux);
            const double a = falloff(across, tofdSigmaMm) * kTofdTip;
            const double bottom = std::min(r.depth + r.height, wallAt(rx, l));
            if (r.depth >= bottom || a < 0.001)
                continue;
            for (const auto& [depth, sign] : {std::pair{r.depth, -1.0}, std::pair{bottom, 1.0}}) {
                const double path = std::sqrt((half + along) * (half + along) + across * across + depth * depth) +
                                    std::sqrt((half - along) * (half - along) + across * across + depth * depth);
                out.push_back({path * usPerMm, sign * a});
            }
        }
        return out;
    }

    if (beam.angleDeg <= 0) {
        if (velocity <= 0)
            return out;
        // A straight beam: the wall under it and what lies in it.
        double passes = 1;
        for (const Lamination& m : laminations) {
            const double c = coverage(m.area, pose.x, pose.l, beamSigmaMm);
            if (c <= 0.001 || m.depth <= 0)
                continue;
            passes *= 1 - (1 - kLaminationPasses) * c;
            for (int k = 1; k <= 3; ++k)
                out.push_back({k * 2000 * m.depth / velocity, kLaminationEcho * c * std::pow(kEchoSeriesDecay, k - 1)});
        }
        const double wall = wallAt(pose.x, pose.l);
        if (wall > 0) {
            const double roundTrip = 2000 * wall / velocity;
            double a = passes;
            for (int k = 1; k * roundTrip < endUs && a > 0.005; ++k, a *= kEchoSeriesDecay)
                out.push_back({k * roundTrip, a});
        }
        for (const Reflector& r : reflectors) {
            const auto [rx, rl] = r.nearest(pose.x, pose.l);
            const double a = reflectivity(r) * kReflector * falloff(std::hypot(pose.x - rx, pose.l - rl), beamSigmaMm);
            if (r.depth > 0 && r.depth < wallAt(rx, rl) && a > 0.001)
                out.push_back({2000 * r.depth / velocity, a * passes});
        }
        return out;
    }

    // An angle beam into the heading, reflected at the back wall and the
    // surface in turn, leg after leg: each reflector at its point nearest
    // the beam's track on the surface.
    if (shearVelocity <= 0 || beam.angleDeg >= 90)
        return out;
    const double theta = beam.angleDeg * std::numbers::pi / 180;
    const double tanT = std::tan(theta), sinT = std::sin(theta);
    for (const Reflector& r : reflectors) {
        // Where the track crosses the reflector's line, or, along the
        // beam, its near end.
        double t = 0;
        const double cross = r.width * ul - r.length * ux;
        if (std::abs(cross) > 1e-9 * (r.width + r.length))
            t = std::clamp(((pose.x - r.x) * ul - (pose.l - r.l) * ux) / cross, 0.0, 1.0);
        else if (r.width * ux + r.length * ul < 0)
            t = 1;
        const double qx = r.x + t * r.width, ql = r.l + t * r.length;
        const double dx = qx - pose.x, dl = ql - pose.l;
        const double s = dx * ux + dl * ul, lateral = std::abs(dx * ul - dl * ux);
        if (s <= 0)
            continue;
        const double wall = wallAt(qx, ql);
        const double z = s / tanT; // unfolded depth of the beam's axis there
        if (wall <= 0)
            continue;
        // The leg the axis is on there (0 the first, down to the back wall;
        // odd legs come up to the surface), its depth on that leg.
        const double leg = std::max(0.0, std::ceil(z / wall) - 1);
        const bool up = std::fmod(leg, 2) == 1;
        const double axisDepth = up ? (leg + 1) * wall - z : z - leg * wall;
        const double top = r.depth, bottom = std::min(r.depth + r.height, wall);
        if (top >= bottom)
            continue;
        const double hit = std::clamp(axisDepth, top, bottom);
        const double miss = std::abs(hit - axisDepth) * sinT;
        const double a = reflectivity(r) * kAngleReflector * falloff(std::hypot(lateral, miss), beamSigmaMm);
        if (a < 0.001)
            continue;
        const double unfolded = up ? (leg + 1) * wall - hit : leg * wall + hit;
        const double pathUs = 2 * std::hypot(s, unfolded) * 1000 / shearVelocity;
        if (pathUs < endUs)
            out.push_back({pathUs, a});
    }
    return out;
}

// ---- the file -----------------------------------------------------------------

std::optional<Specimen> Specimen::parse(const QString& text, QString* error)
{
    Specimen s;
    const auto fail = [&](int line, const QString& what) -> std::optional<Specimen> {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(what);
        return std::nullopt;
    };
    const QStringList lines = text.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].section(u'#', 0, 0).simplified();
        if (line.isEmpty())
            continue;
        const QStringList words = line.split(u' ');
        QHash<QString, double> v;
        for (int i = 1; i < words.size(); ++i) {
            const QString key = words[i].section(u'=', 0, 0).toLower();
            bool ok = false;
            const double value = words[i].section(u'=', 1).toDouble(&ok);
            if (!words[i].contains(u'=') || !ok || !std::isfinite(value) || value < 0 || value > 100000)
                return fail(n + 1, QStringLiteral("\"%1\" is no key=number of at least 0").arg(words[i]));
            v.insert(key, value);
        }
        // Takes the keys the item has; any other is an error.
        bool unknown = false;
        const auto take = [&](std::initializer_list<std::pair<const char*, double*>> keys) {
            for (auto it = v.cbegin(); it != v.cend(); ++it) {
                bool known = false;
                for (const auto& [name, target] : keys)
                    if (it.key() == QLatin1String(name)) {
                        *target = it.value();
                        known = true;
                    }
                unknown = unknown || !known;
            }
        };
        const QString word = words[0].toLower();
        if (word == u"plate") {
            take({{"thickness", &s.thicknessMm}, {"velocity", &s.velocity}, {"shear", &s.shearVelocity}});
        } else if (word == u"weld") {
            take({{"middle", &s.weldMiddle}, {"width", &s.weldWidth}});
        } else if (word == u"beam") {
            take({{"sigma", &s.beamSigmaMm}, {"tofd", &s.tofdSigmaMm}});
        } else if (word == u"pit") {
            Pit p;
            take({{"x", &p.x}, {"l", &p.l}, {"radius", &p.radius}, {"depth", &p.depth}});
            s.pits.push_back(p);
        } else if (word == u"thinning" || word == u"lamination") {
            Area a;
            double depth = 0;
            take({{"x", &a.x}, {"l", &a.l}, {"width", &a.width}, {"length", &a.length}, {"depth", &depth}});
            if (word == u"thinning")
                s.thinnings.push_back({a, depth});
            else
                s.laminations.push_back({a, depth});
        } else if (word == u"hole" || word == u"notch") {
            Reflector r;
            r.kind = word == u"hole" ? Reflector::Kind::Hole : Reflector::Kind::Notch;
            take({{"x", &r.x}, {"l", &r.l}, {"length", &r.length}, {"width", &r.width}, {"depth", &r.depth},
                  {"height", &r.height}});
            if (r.width > 0 && r.length > 0)
                return fail(n + 1, QStringLiteral("a reflector lies along X (width) or along L (length), not both"));
            s.reflectors.push_back(r);
        } else {
            return fail(n + 1, QStringLiteral("no such item \"%1\"").arg(words[0]));
        }
        if (unknown)
            return fail(n + 1, QStringLiteral("a key \"%1\" does not have").arg(words[0]));
    }
    if (s.thicknessMm <= 0 || s.velocity <= 0 || s.shearVelocity <= 0 || s.beamSigmaMm <= 0 || s.tofdSigmaMm <= 0)
        return fail(0, QStringLiteral("the plate needs a thickness, velocities and a beam above 0"));
    return s;
}

QString Specimen::defaultText()
{
    // Kept in step with the README's sketch.
    return QStringLiteral(
        "# The simulated specimen under the simulated probe (millimetres, in the probe window's frame:\n"
        "# X along the microphone arm, L away from it, depth below the surface).\n"
        "# A steel plate; velocities in m/s (longitudinal, and shear for angle beams).\n"
        "plate thickness=25 velocity=5920 shear=3255\n"
        "# The weld across the plate, along L, and the reflectors in it: X, from L over length,\n"
        "# the top at depth, reaching height down.\n"
        "weld middle=110 width=20\n"
        "hole x=110 l=140 length=20 depth=10 height=3\n"
        "# A second weld along X for the modules that hold their weld so (planar, expert: its edge at\n"
        "# L 60, the weld before it, L 40-60; nozzle: its edge at L 140, the weld beyond it, L 140-160),\n"
        "# a hole in each: from X over width, along X.\n"
        "hole x=40 l=50 width=20 depth=10 height=3\n"
        "hole x=40 l=150 width=20 depth=10 height=3\n"
        "# The notch in the weld along L.\n"
        "notch x=110 l=240 length=30 depth=14 height=6\n"
        "# Corrosion beside the weld, along L: a pit (round, flat-bottomed) and a thinned region\n"
        "# (X from x over width, L from l over length), depth the wall lost.\n"
        "pit x=10 l=150 radius=7 depth=6\n"
        "thinning x=0 l=180 width=20 length=30 depth=4\n"
        "# A lamination at 10 mm: its echoes, and a shadow on the back wall behind it.\n"
        "lamination x=0 l=230 width=20 length=30 depth=10\n"
        "# Under the floor map's frame (its zero line at L 900, L counted back from it):\n"
        "# a lamination at 10 mm in X 60-100, L 820-860.\n"
        "lamination x=60 l=820 width=40 length=40 depth=10\n"
        "# The beam's half width (a straight or an angle beam; a TOFD pair along the weld).\n"
        "beam sigma=1.5 tofd=6\n");
}

} // namespace ports
