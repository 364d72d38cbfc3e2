#pragma once
// A simulated specimen under the simulated probe: a steel plate whose wall
// thins where it corrodes, with a weld, drilled holes, notches and
// laminations, in the probe window's frame (X along the microphone arm, L
// away from it, depth below the surface; all millimetres). For a pose of the
// probe and the beam it sends, it gives the echoes of one shot: their times
// and heights relative to the back-wall echo of sound wall under a straight
// beam. A specimen is read from a short text file (specimen.cpp shows the
// default one, which the data root is given).
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ports {

// Each further back-wall echo keeps this part of the one before.
inline constexpr double kEchoSeriesDecay = 0.55;

// Where the probe stands and which way its beam goes on the surface:
// heading in degrees in the X-L plane (0 towards +X, 90 towards +L), as the
// probe window draws it.
struct ProbePose {
    double x = 0, l = 100;
    double headingDeg = 0;
    bool operator==(const ProbePose&) const = default;
};

// What the probe sends: a straight beam (0°), an angle beam of that
// refraction angle (shear waves) from the pose into the heading, or a TOFD
// pair of that angle whose two probes stand `separation` apart about the
// pose along the heading.
struct Beam {
    double angleDeg = 0;
    double tofdSeparationMm = 0; // > 0: a TOFD pair
    bool operator==(const Beam&) const = default;
};

struct SpecimenEcho {
    double pathUs; // time of flight in the specimen, there and back
    double amplitude;
};

struct Specimen {
    // What a specimen file may hold: its size, a line's length and its items
    // (pits, thinnings, reflectors and laminations together).
    static constexpr qsizetype kMaxFileBytes = 2 << 20;
    static constexpr qsizetype kMaxLineChars = 4096;
    static constexpr std::size_t kMaxItems = 10000;

    // A rectangle of the surface: X from x over width, L from l over length.
    struct Area {
        double x = 0, l = 0, width = 0, length = 0;
        bool contains(double px, double pl) const;
    };
    // A round pit with a flat bottom: `depth` of wall lost within `radius`.
    struct Pit {
        double x = 0, l = 0, radius = 0, depth = 0;
    };
    struct Thinning {
        Area area;
        double depth = 0; // wall lost
    };
    // A side-drilled hole or a notch: from (x, l) over `width` along X and
    // `length` along L (one of them 0: it lies along L or along X), its top
    // at `depth` below the surface, reaching `height` down.
    struct Reflector {
        enum class Kind { Hole, Notch } kind = Kind::Hole;
        double x = 0, l = 0, length = 0, depth = 0, height = 0;
        double width = 0;
        // Its point nearest to (px, pl).
        std::pair<double, double> nearest(double px, double pl) const;
    };
    struct Lamination {
        Area area;
        double depth = 0;
    };

    double thicknessMm = 25;
    double velocity = 5920;      // longitudinal, m/s
    double shearVelocity = 3255; // transverse, m/s (angle beams)
    double weldMiddle = 110, weldWidth = 20;
    // The beam's half width (one standard deviation of its cross-section, mm)
    // and the TOFD pair's, which spreads far wider along the weld.
    double beamSigmaMm = 1.5, tofdSigmaMm = 6;
    std::vector<Pit> pits;
    std::vector<Thinning> thinnings;
    std::vector<Reflector> reflectors;
    std::vector<Lamination> laminations;

    // The wall under a point of the surface.
    double wallAt(double x, double l) const;
    const Lamination* laminationAt(double x, double l) const;

    // Files the items by place, so that a shot looks only at those near the
    // probe and its beam; parse() does it. Items changed afterwards are
    // looked at one by one until the next indexItems().
    void indexItems();

    // The echoes of one shot at that pose: back-wall series (straight beam),
    // reflectors within the beam, lamination; the lateral wave, back wall
    // and tip diffractions of a TOFD pair. The initial pulse and noise are
    // the receiver's, not the specimen's.
    std::vector<SpecimenEcho> echoes(const ProbePose& pose, const Beam& beam, double endUs) const;
    // The same into `out`, whose room is kept from shot to shot.
    void echoes(const ProbePose& pose, const Beam& beam, double endUs, std::vector<SpecimenEcho>& out) const;

    // Reads a specimen file's text: one item a line, "word key=value ...",
    // '#' starts a comment; every value within its physical bounds, each key
    // once on its line. `error` says what is wrong, and on which line, where
    // nullopt comes.
    static std::optional<Specimen> parse(const QString& text, QString* error = nullptr);
    // The text of the specimen a new data root is given.
    static QString defaultText();

    struct Index;

private:
    std::shared_ptr<const Index> index_;
    // The items near the probe that a shot looks at, in their lists' order:
    // those the index files at the cells a query reaches, or all of them.
    enum class Kind { Pit, Thinning, Reflector, Lamination };
    std::size_t itemCount(Kind kind) const;
    const Index* currentIndex() const;
    void itemsNear(Kind kind, double x, double l, double reach, std::vector<uint32_t>& out) const;
    void itemsAlong(Kind kind, double x, double l, double ux, double ul, double from, double to, double reach,
                    std::vector<uint32_t>& out) const;
};

} // namespace ports
