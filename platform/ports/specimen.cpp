#include "ports/specimen.h"

#include <QHash>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace ports {

namespace {

// What a lamination lets through to the back wall, and what it sends back.
constexpr double kLaminationPasses = 0.1, kLaminationEcho = 0.9;
// Echo heights relative to the back wall: a reflector of full height (4 mm
// and more) under a straight beam, the same under an angle beam, and the
// waves of a TOFD pair. A tip diffracts less than the lateral wave brings: a
// shallow tip's echo, close behind the lateral wave in the other phase,
// takes part of it away but leaves it standing.
constexpr double kReflector = 1.0, kAngleReflector = 0.8;
constexpr double kLateralWave = 0.6, kTofdBackWall = 0.8, kTofdTip = 0.35;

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

// ---- the items by place -------------------------------------------------------

// A grid of square cells over the surface: each item is filed in every cell
// its extent reaches, one that reaches very many in a list looked at
// everywhere.
struct Specimen::Index {
    static constexpr double kCellMm = 16;
    static constexpr int64_t kMaxCellsOfItem = 256;
    // A query reaching more cells than this looks at every item instead.
    static constexpr int64_t kMaxCellsOfQuery = 16384;
    // Places beyond any a specimen may hold are held here before they become
    // cell numbers.
    static constexpr double kFarMm = 1e7;

    struct Cell {
        std::vector<uint32_t> items[4];
    };
    std::unordered_map<uint64_t, Cell> cells;
    Cell everywhere;
    std::size_t counts[4] = {};

    static int64_t cellOf(double mm) { return int64_t(std::floor(std::clamp(mm, -kFarMm, kFarMm) / kCellMm)); }
    static uint64_t key(int64_t cx, int64_t cl) { return uint64_t(uint32_t(int32_t(cx))) << 32 | uint32_t(int32_t(cl)); }

    void file(Kind kind, uint32_t item, double x0, double l0, double x1, double l1)
    {
        const int64_t cx0 = cellOf(x0), cx1 = cellOf(x1), cl0 = cellOf(l0), cl1 = cellOf(l1);
        if ((cx1 - cx0 + 1) * (cl1 - cl0 + 1) > kMaxCellsOfItem) {
            everywhere.items[int(kind)].push_back(item);
            return;
        }
        for (int64_t cx = cx0; cx <= cx1; ++cx)
            for (int64_t cl = cl0; cl <= cl1; ++cl)
                cells[key(cx, cl)].items[int(kind)].push_back(item);
    }
    // The items of the cells of that rectangle; false where it reaches too many.
    bool gather(Kind kind, double x0, double l0, double x1, double l1, std::vector<uint32_t>& out) const
    {
        const int64_t cx0 = cellOf(x0), cx1 = cellOf(x1), cl0 = cellOf(l0), cl1 = cellOf(l1);
        if ((cx1 - cx0 + 1) * (cl1 - cl0 + 1) > kMaxCellsOfQuery)
            return false;
        for (int64_t cx = cx0; cx <= cx1; ++cx)
            for (int64_t cl = cl0; cl <= cl1; ++cl)
                if (const auto it = cells.find(key(cx, cl)); it != cells.end()) {
                    const std::vector<uint32_t>& v = it->second.items[int(kind)];
                    out.insert(out.end(), v.begin(), v.end());
                }
        return true;
    }
};

void Specimen::indexItems()
{
    auto index = std::make_shared<Index>();
    for (uint32_t i = 0; i < pits.size(); ++i) {
        const Pit& p = pits[i];
        index->file(Kind::Pit, i, p.x - p.radius, p.l - p.radius, p.x + p.radius, p.l + p.radius);
    }
    for (uint32_t i = 0; i < thinnings.size(); ++i) {
        const Area& a = thinnings[i].area;
        index->file(Kind::Thinning, i, a.x, a.l, a.x + a.width, a.l + a.length);
    }
    for (uint32_t i = 0; i < reflectors.size(); ++i) {
        const Reflector& r = reflectors[i];
        index->file(Kind::Reflector, i, r.x, r.l, r.x + r.width, r.l + r.length);
    }
    for (uint32_t i = 0; i < laminations.size(); ++i) {
        const Area& a = laminations[i].area;
        index->file(Kind::Lamination, i, a.x, a.l, a.x + a.width, a.l + a.length);
    }
    index->counts[int(Kind::Pit)] = pits.size();
    index->counts[int(Kind::Thinning)] = thinnings.size();
    index->counts[int(Kind::Reflector)] = reflectors.size();
    index->counts[int(Kind::Lamination)] = laminations.size();
    index_ = std::move(index);
}

std::size_t Specimen::itemCount(Kind kind) const
{
    switch (kind) {
    case Kind::Pit: return pits.size();
    case Kind::Thinning: return thinnings.size();
    case Kind::Reflector: return reflectors.size();
    case Kind::Lamination: return laminations.size();
    }
    return 0;
}

const Specimen::Index* Specimen::currentIndex() const
{
    if (!index_)
        return nullptr;
    for (Kind k : {Kind::Pit, Kind::Thinning, Kind::Reflector, Kind::Lamination})
        if (index_->counts[int(k)] != itemCount(k))
            return nullptr;
    return index_.get();
}

namespace {
void everyItem(std::size_t count, std::vector<uint32_t>& out)
{
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = uint32_t(i);
}
void inOrderOnce(std::vector<uint32_t>& out)
{
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
} // namespace

void Specimen::itemsNear(Kind kind, double x, double l, double reach, std::vector<uint32_t>& out) const
{
    out.clear();
    const Index* index = currentIndex();
    if (!index || !index->gather(kind, x - reach, l - reach, x + reach, l + reach, out))
        return everyItem(itemCount(kind), out);
    const std::vector<uint32_t>& v = index->everywhere.items[int(kind)];
    out.insert(out.end(), v.begin(), v.end());
    inOrderOnce(out);
}

void Specimen::itemsAlong(Kind kind, double x, double l, double ux, double ul, double from, double to, double reach,
                          std::vector<uint32_t>& out) const
{
    out.clear();
    const Index* index = currentIndex();
    const double step = Index::kCellMm;
    if (!index || !(to - from < step * Index::kMaxCellsOfQuery / 4))
        return everyItem(itemCount(kind), out);
    // The cells of each piece of the line, a cell long, with the band about it.
    const double half = reach + step;
    thread_local std::vector<uint64_t> keys;
    keys.clear();
    for (double s = from; s < to + step; s += step) {
        const double px = x + std::min(s, to) * ux, pl = l + std::min(s, to) * ul;
        const int64_t cx0 = Index::cellOf(px - half), cx1 = Index::cellOf(px + half);
        const int64_t cl0 = Index::cellOf(pl - half), cl1 = Index::cellOf(pl + half);
        if ((cx1 - cx0 + 1) * (cl1 - cl0 + 1) > Index::kMaxCellsOfQuery)
            return everyItem(itemCount(kind), out);
        for (int64_t cx = cx0; cx <= cx1; ++cx)
            for (int64_t cl = cl0; cl <= cl1; ++cl)
                keys.push_back(Index::key(cx, cl));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (uint64_t k : keys)
        if (const auto it = index->cells.find(k); it != index->cells.end()) {
            const std::vector<uint32_t>& v = it->second.items[int(kind)];
            out.insert(out.end(), v.begin(), v.end());
        }
    const std::vector<uint32_t>& v = index->everywhere.items[int(kind)];
    out.insert(out.end(), v.begin(), v.end());
    inOrderOnce(out);
}

double Specimen::wallAt(double x, double l) const
{
    double lost = 0;
    const auto pit = [&](uint32_t i) {
        if (const Pit& p = pits[i]; std::hypot(x - p.x, l - p.l) <= p.radius)
            lost = std::max(lost, p.depth);
    };
    const auto thinning = [&](uint32_t i) {
        if (const Thinning& t = thinnings[i]; t.area.contains(x, l))
            lost = std::max(lost, t.depth);
    };
    if (const Index* index = currentIndex()) {
        // The items of the point's cell and those filed everywhere (one
        // looked at twice changes nothing).
        const auto cell = index->cells.find(Index::key(Index::cellOf(x), Index::cellOf(l)));
        for (const Index::Cell* c : {&index->everywhere, cell == index->cells.end() ? nullptr : &cell->second}) {
            if (!c)
                continue;
            for (uint32_t i : c->items[int(Kind::Pit)])
                pit(i);
            for (uint32_t i : c->items[int(Kind::Thinning)])
                thinning(i);
        }
    } else {
        for (uint32_t i = 0; i < pits.size(); ++i)
            pit(i);
        for (uint32_t i = 0; i < thinnings.size(); ++i)
            thinning(i);
    }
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
    std::vector<uint32_t> near;
    itemsNear(Kind::Lamination, x, l, 0, near);
    for (uint32_t i : near)
        if (laminations[i].area.contains(x, l))
            return &laminations[i];
    return nullptr;
}

std::vector<SpecimenEcho> Specimen::echoes(const ProbePose& pose, const Beam& beam, double endUs) const
{
    std::vector<SpecimenEcho> out;
    echoes(pose, beam, endUs, out);
    return out;
}

void Specimen::echoes(const ProbePose& pose, const Beam& beam, double endUs, std::vector<SpecimenEcho>& out) const
{
    out.clear();
    if (!std::isfinite(pose.x) || !std::isfinite(pose.l) || !std::isfinite(pose.headingDeg) || !(endUs > 0))
        return;
    endUs = std::min(endUs, 1e6);
    const double h = pose.headingDeg * std::numbers::pi / 180;
    const double ux = std::cos(h), ul = std::sin(h);
    // The items near the beam, the room kept for the thread's next shot.
    thread_local std::vector<uint32_t> near;

    if (beam.tofdSeparationMm > 0) {
        // The pair about the pose along the heading: the lateral wave along
        // the surface, the back wall, and the tips of each reflector at its
        // point nearest the pair, whose path grows past the reflector's ends.
        if (velocity <= 0)
            return;
        const double half = beam.tofdSeparationMm / 2;
        const double usPerMm = 1000 / velocity;
        // The lateral wave runs just under the surface: only a reflector that
        // breaks the surface between the probes interrupts it, by the part of
        // the pair's beam it stands in; a buried one leaves it whole.
        double lateral = kLateralWave;
        out.push_back({2 * half * usPerMm, lateral});
        const size_t lateralAt = out.size() - 1;
        const double wall = wallAt(pose.x, pose.l);
        out.push_back({2 * std::hypot(half, wall) * usPerMm, -kTofdBackWall});
        // A tip's path is at least twice its distance along the pair's line.
        const double reach = endUs / usPerMm / 2;
        itemsAlong(Kind::Reflector, pose.x, pose.l, ux, ul, -reach, reach, 4 * tofdSigmaMm, near);
        for (uint32_t i : near) {
            const Reflector& r = reflectors[i];
            const auto [rx, l] = r.nearest(pose.x, pose.l);
            const double dx = rx - pose.x, dl = l - pose.l;
            const double along = dx * ux + dl * ul, across = std::abs(dx * ul - dl * ux);
            const double a = falloff(across, tofdSigmaMm) * kTofdTip;
            if (a < 0.001)
                continue;
            const double bottom = std::min(r.depth + r.height, wallAt(rx, l));
            if (r.depth >= bottom)
                continue;
            // Breaking the surface it has no upper tip: the lateral wave stops at it.
            const bool breaks = r.depth <= 0;
            if (breaks && std::abs(along) < half)
                lateral *= 1 - falloff(across, tofdSigmaMm);
            for (const auto& [depth, sign] : {std::pair{r.depth, -1.0}, std::pair{bottom, 1.0}}) {
                if (breaks && sign < 0)
                    continue;
                const double path = std::sqrt((half + along) * (half + along) + across * across + depth * depth) +
                                    std::sqrt((half - along) * (half - along) + across * across + depth * depth);
                if (path * usPerMm < endUs)
                    out.push_back({path * usPerMm, sign * a});
            }
        }
        out[lateralAt].amplitude = lateral;
        return;
    }

    if (beam.angleDeg <= 0) {
        if (velocity <= 0)
            return;
        // A straight beam: the wall under it and what lies in it.
        double passes = 1;
        itemsNear(Kind::Lamination, pose.x, pose.l, 5 * beamSigmaMm, near);
        for (uint32_t i : near) {
            const Lamination& m = laminations[i];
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
        itemsNear(Kind::Reflector, pose.x, pose.l, 4 * beamSigmaMm, near);
        for (uint32_t i : near) {
            const Reflector& r = reflectors[i];
            const auto [rx, rl] = r.nearest(pose.x, pose.l);
            const double a = reflectivity(r) * kReflector * falloff(std::hypot(pose.x - rx, pose.l - rl), beamSigmaMm);
            if (a > 0.001 && r.depth > 0 && r.depth < wallAt(rx, rl))
                out.push_back({2000 * r.depth / velocity, a * passes});
        }
        return;
    }

    // An angle beam into the heading, reflected at the back wall and the
    // surface in turn, leg after leg: each reflector at its point nearest
    // the beam's track on the surface.
    if (shearVelocity <= 0 || beam.angleDeg >= 90)
        return;
    const double theta = beam.angleDeg * std::numbers::pi / 180;
    const double tanT = std::tan(theta), sinT = std::sin(theta);
    // The track goes no further than the sound can go and come back.
    itemsAlong(Kind::Reflector, pose.x, pose.l, ux, ul, 0, endUs * shearVelocity / 2000, 4 * beamSigmaMm, near);
    for (uint32_t i : near) {
        const Reflector& r = reflectors[i];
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
        if (s <= 0 || falloff(lateral, beamSigmaMm) < 0.001)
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
}

// ---- the file -----------------------------------------------------------------

namespace {

// A key an item takes, where its value goes and the values it may have.
struct Key {
    const char* name;
    double* target;
    double lowest, highest;
    const char* unit;
};

// Places on the surface and sizes, and depths below it (mm).
constexpr double kMaxPlaceMm = 10000, kMaxDepthMm = 500;

QString bounds(const Key& k)
{
    return QStringLiteral("%1 … %2%3").arg(k.lowest).arg(k.highest).arg(QLatin1String(k.unit));
}

} // namespace

std::optional<Specimen> Specimen::parse(const QString& text, QString* error)
{
    Specimen s;
    const auto fail = [&](qsizetype line, const QString& what) -> std::optional<Specimen> {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(what);
        return std::nullopt;
    };
    std::size_t items = 0;
    qsizetype line = 0, at = 0;
    while (at <= text.size()) {
        ++line;
        qsizetype end = text.indexOf(u'\n', at);
        if (end < 0)
            end = text.size();
        if (end - at > kMaxLineChars)
            return fail(line, QStringLiteral("longer than %1 characters").arg(kMaxLineChars));
        if (end > kMaxFileBytes)
            return fail(line, QStringLiteral("the file goes on past %1 bytes").arg(kMaxFileBytes));
        const QString content = QStringView(text).mid(at, end - at).toString().section(u'#', 0, 0).simplified();
        at = end + 1;
        if (content.isEmpty())
            continue;
        const QStringList words = content.split(u' ');
        // The line's keys and values, each key once.
        QHash<QString, std::pair<double, QString>> given;
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QString& word = words[i];
            const QString key = word.section(u'=', 0, 0).toLower();
            const QString shown = key.isEmpty() ? word : key;
            bool ok = false;
            const double value = word.section(u'=', 1).toDouble(&ok);
            if (!word.contains(u'=') || key.isEmpty())
                return fail(line, QStringLiteral("\"%1\" is no key=number").arg(word.left(40)));
            if (!ok || !std::isfinite(value))
                return fail(line, QStringLiteral("%1 is no number").arg(shown.left(40)));
            if (given.contains(key))
                return fail(line, QStringLiteral("%1 is given twice").arg(shown.left(40)));
            given.insert(key, {value, word.section(u'=', 1).left(40)});
        }
        // Takes the keys the item has, each within its bounds; any other is an error.
        const auto take = [&](std::initializer_list<Key> keys) -> std::optional<QString> {
            for (auto it = given.cbegin(); it != given.cend(); ++it) {
                const Key* known = nullptr;
                for (const Key& k : keys)
                    if (it.key() == QLatin1String(k.name))
                        known = &k;
                if (!known)
                    return QStringLiteral("%1 has no key %2").arg(words[0].left(40), it.key().left(40));
                const double v = it.value().first;
                if (v < known->lowest || v > known->highest)
                    return QStringLiteral("%1=%2 lies outside %3").arg(it.key(), it.value().second, bounds(*known));
                *known->target = v;
            }
            return std::nullopt;
        };
        const QString word = words[0].toLower();
        const bool item = word == u"pit" || word == u"thinning" || word == u"lamination" || word == u"hole" ||
                          word == u"notch";
        if (item && ++items > kMaxItems)
            return fail(line, QStringLiteral("more than %1 pits, thinnings, reflectors and laminations").arg(kMaxItems));
        std::optional<QString> wrong;
        constexpr double P = kMaxPlaceMm, D = kMaxDepthMm;
        if (word == u"plate") {
            wrong = take({{"thickness", &s.thicknessMm, 0.5, D, " mm"},
                          {"velocity", &s.velocity, 1000, 12000, " m/s"},
                          {"shear", &s.shearVelocity, 500, 8000, " m/s"}});
        } else if (word == u"weld") {
            wrong = take({{"middle", &s.weldMiddle, 0, P, " mm"}, {"width", &s.weldWidth, 0, 1000, " mm"}});
        } else if (word == u"beam") {
            wrong = take({{"sigma", &s.beamSigmaMm, 0.1, 50, " mm"}, {"tofd", &s.tofdSigmaMm, 0.1, 200, " mm"}});
        } else if (word == u"pit") {
            Pit p;
            wrong = take({{"x", &p.x, 0, P, " mm"}, {"l", &p.l, 0, P, " mm"}, {"radius", &p.radius, 0, P, " mm"},
                          {"depth", &p.depth, 0, D, " mm"}});
            s.pits.push_back(p);
        } else if (word == u"thinning" || word == u"lamination") {
            Area a;
            double depth = 0;
            wrong = take({{"x", &a.x, 0, P, " mm"}, {"l", &a.l, 0, P, " mm"}, {"width", &a.width, 0, P, " mm"},
                          {"length", &a.length, 0, P, " mm"}, {"depth", &depth, 0, D, " mm"}});
            if (word == u"thinning")
                s.thinnings.push_back({a, depth});
            else
                s.laminations.push_back({a, depth});
        } else if (word == u"hole" || word == u"notch") {
            Reflector r;
            r.kind = word == u"hole" ? Reflector::Kind::Hole : Reflector::Kind::Notch;
            wrong = take({{"x", &r.x, 0, P, " mm"}, {"l", &r.l, 0, P, " mm"}, {"length", &r.length, 0, P, " mm"},
                          {"width", &r.width, 0, P, " mm"}, {"depth", &r.depth, 0, D, " mm"},
                          {"height", &r.height, 0, D, " mm"}});
            if (!wrong && r.width > 0 && r.length > 0)
                wrong = QStringLiteral("a reflector lies along X (width) or along L (length), not both");
            s.reflectors.push_back(r);
        } else {
            return fail(line, QStringLiteral("no such item \"%1\"").arg(words[0].left(40)));
        }
        if (wrong)
            return fail(line, *wrong);
    }
    s.indexItems();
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
