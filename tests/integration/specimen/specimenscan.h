#pragma once
// The road of an imaging module on the simulated boards over a specimen, for
// the cases of this folder: the module started from the host shell with its
// values stored, its wizard walked to the on-line window, the probe held at
// each place of a raster, the scan saved, reopened in post-processing and
// printed, and the pictures compared. What a case judges its readings
// against is a table of truths its test writes down itself (`Truth`): the
// flaws' places, depths, sizes and the wall they leave, never the text the
// simulation reads. A case may scan a specimen of its own (`useSpecimen`: its
// text written into the data root and named in settings.ini with a probe
// delay of its own, as an operator sets up the simulation).
//
// Each file of the folder is one source of the one test program, compiled in
// batches with the others: a file keeps its own names in a namespace of its
// own, not in an anonymous one another file may share.
#include "tests/integration/hostfixture.h"
#include "tests/integration/modulewalk.h"

#include <ports/specimen.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace specimentest {

// ---- truths ---------------------------------------------------------------------

// One flaw of a specimen as its test knows it (millimetres, in the probe
// window's frame: X along the arm, L away from it, depth below the surface).
struct Flaw {
    enum class Kind { Hole, Notch, Pit, Thinning, Lamination };
    Kind kind = Kind::Hole;
    // Where it starts and how far it reaches along X (width) and along L
    // (length); a pit: its middle, and its radius in both.
    double x = 0, l = 0, width = 0, length = 0;
    // A hole, a notch: its top below the surface and how far down it
    // reaches; a lamination: its depth.
    double depth = 0, height = 0;
    // A pit, a thinned region: the wall left over it.
    double wallLeft = 0;

    // Whether the point of the surface lies over it.
    bool covers(double px, double pl) const;
    // How far inside it the point lies (< 0: outside, by that much; a pit:
    // from its rim).
    double inside(double px, double pl) const;
};

// A specimen as its test knows it: the plate, the weld along L and the flaws.
struct Truth {
    double thickness = 25;
    double velocity = 5920, shearVelocity = 3255; // m/s
    double weldMiddle = 110, weldWidth = 20;
    double beamSigma = 1.5, tofdSigma = 6; // the beam's half width, mm
    std::vector<Flaw> flaws;

    // The wall under a point of the surface.
    double wallAt(double x, double l) const;
    // The beam's footprint on the surface: two half widths.
    double footprint() const { return 2 * beamSigma; }
    // The flaws of that kind, in the order written.
    std::vector<Flaw> of(Flaw::Kind kind) const;
};

// The default specimen a new data root is given, as the README's sketch
// prints it.
const Truth& defaultTruth();

// The default specimen as the simulation parses it, which the fixture feeds
// the boards (cases judge against a Truth).
const ports::Specimen& specimen();

// ---- the modules ------------------------------------------------------------------

// One imaging module: its library, the key its settings are stored under and
// what is stored there before it starts (the region and scan index its map
// needs, the weld's thickness, the probe's calibrated delay), the name its
// save dialog offers and its imaging control's name.
struct Case {
    const char* library;
    const char* key;
    const char* stored;
    const char* offered;
    const char* control;
};
// The case by its module, in a failure's message.
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.library; }

// Every imaging module at the README's set-up.
extern const std::vector<Case> kCases;
const Case& caseOf(const char* library);
// The module's road through its wizard.
const modulewalk::ModuleWalk& walkOf(const char* library);

// ---- pictures ---------------------------------------------------------------------

// A map control's picture as drawn on its window.
struct MapPictures {
    QImage image;
};
MapPictures mapPictures(forms::Form& window, const char* control);
// The largest picture printed by the menu, as handed to the printer.
MapPictures printed(forms::Form& window, const char* menu);
// The top view of a map picture: the first plain field from its top left,
// where its captions leave it.
QRect topView(const QImage& image);
// The colour at the middle of cell (col, row) of a grid of cols x rows cells
// over the rectangle.
QRgb cellColour(const QImage& image, const QRect& field, int cols, int rows, int col, int row);
// Two pictures of one map agree cell for cell: the colour at the middle of
// each cell of its top view (cols x rows cells) is the same in both.
void expectSameCells(const MapPictures& a, const MapPictures& b, int cols, int rows, const char* what);

// The marks drawn in the frame at a picture's top left (the top view of a
// weld's imaging control): each a patch of colour, at its place in the
// frame (0 … 1 across and down) in its colour.
struct Mark {
    QPointF at;
    QRgb colour;
};
std::vector<Mark> marksInTopView(const QImage& image, int nth = 0);
// Two pictures of one scan show the same marks in the top view (the control's
// frame `frame` from the top), each at its place and in its colour.
void expectSameMarks(const MapPictures& a, const MapPictures& b, const char* what, int frame = 0);
// Two pictures of one scan, at any sizes, show the same marks in the top view
// (the control's frame `frame` from the top) cell by cell: a grid of cells
// some 3 pixels (a mark) of the smaller picture a side over the frame, each
// colour of a cell of one about that cell in the other (the cell or a
// neighbour), or where two colours' marks overlap there, the other one;
// both ways. Touching marks of one colour may join in one picture and stand
// apart in the other; that changes no cell.
void expectSameMarkCells(const MapPictures& a, const MapPictures& b, const char* what, int frame = 0);

// The control of that name and kind on the first loaded form that has one.
template <class T>
T* onAnyForm(const char* name)
{
    for (forms::Form* f : forms::Forms())
        if (auto* c = qobject_cast<T*>(f->isLoaded() ? f->controlNamed(QString::fromLatin1(name)) : nullptr))
            return c;
    return nullptr;
}

// ---- the fixture ------------------------------------------------------------------

class ScanFixture : public hosttest::HostFixture, protected modulewalk::WizardWalk {
protected:
    // Every library of the imaging modules installed as the run script installs them.
    static void SetUpTestSuite();
    // The default specimen at the default probe delay, an empty registry and results folder.
    ScanFixture();
    ~ScanFixture() override;

    // The simulation the probe is walked over: the specimen the data root
    // names, at its probe delay.
    ports::Simulation& simulation() { return *ports::simulation(); }
    // The specimen of that text written into the data root and named in
    // settings.ini with that probe delay (µs), the simulation made afresh
    // from them; before the module starts.
    void useSpecimen(const QString& text, double probeDelayUs);

    // Starts the module from the host, its values stored, and walks its road
    // (the table's, or one of the case's own) to the on-line window.
    forms::Form* online(sorvikhost::HostShell& shell, const Case& c);
    forms::Form* online(sorvikhost::HostShell& shell, const Case& c, const modulewalk::ModuleWalk& m);
    // The road with the weld's edges at the default specimen's weld (X 100
    // and 120): the probe's front, 13 mm before its index point, set to each;
    // the zero at L 100.
    forms::Form* onlineOverTheWeld(sorvikhost::HostShell& shell, const Case& c);
    // The road with the location monitor's zero set (its "Set Zero Line")
    // with the probe at X, L; the on-line window, or nothing.
    forms::Form* onlineZeroedAt(sorvikhost::HostShell& shell, const Case& c, const modulewalk::ModuleWalk& m, float x,
                                float l);

    // The probe held at each place of the raster (L outer, X inner) for a
    // tick of the window's timers and of the acquisition, `each` called there.
    void raster(float x0, float x1, float dx, float l0, float l1, float dl,
                const std::function<void(float, float)>& each);
    // The probe moved there and held until the position control has measured
    // it and the instrument's thread has taken shots there (its trace is of
    // this place), then for a tick of the window's timers.
    void probeAt(float x, float l);

    // The probe held where it stopped for a few ticks of both clocks: the
    // instrument's thread may hand the last places' traces after the walk on
    // a loaded machine, and the picture of the scan is taken once they are drawn.
    void heldForTheLastTraces();
    // The scan's file under the results folder, by the name its dialog offers.
    static QString resultsFile(const Case& c);
    // The scan saved with F12 under the name offered, the module ended with
    // F4 and the file opened from the host; the file's name.
    QString savedAndReopened(forms::Form& window, const Case& c);
    // The shown window that holds both controls, painted.
    static forms::Form* shownWith(const char* control, const char* other);
    // The scan saved, reopened and printed: the same marks in the top view
    // (the control's frame `frame` from the top) as the on-line window
    // shows, cell by cell (expectSameMarkCells).
    void expectTheSameMarksReopenedAndPrinted(forms::Form& window, const Case& c, int frame);

    // The module's settings stored under its key (and subkey) before it starts.
    static void storeSettings(const Case& c, const char* subkey,
                              std::initializer_list<std::pair<const char16_t*, const char*>> values);

    sorvikhost::HostShell* shell_ = nullptr;

private:
    std::optional<ports::ScopedBus> own_;
};

// ---- the weld modules' indications -----------------------------------------------

// An indication the on-line window located, as its imaging control was handed it.
struct Indication {
    double along = 0, across = 0, depth = 0;
    int size = 0; // the legend's class: 0 the strongest
};

// The indications of a hole (anything with a `depth` and a `height`) that lies
// along the weld from `from` to `to` (the module's own frame) at `across`:
// every one within a footprint of that stretch; those within 6 dB of the
// strongest (three classes) across the weld within `acrossTolerance`, the
// weaker ones coming from the beam's edge; the strongest at the hole's depth
// within 1 mm. Answers the stretch along the weld the ones within 6 dB cover.
template <class Hole>
std::pair<double, double> expectOnTheHole(const std::vector<Indication>& found, double from, double to, double across,
                                          double acrossTolerance, const Hole& hole, double footprint)
{
    int strongest = 99;
    for (const Indication& i : found)
        strongest = std::min(strongest, i.size);
    double first = 1e9, last = -1e9;
    for (const Indication& i : found) {
        SCOPED_TRACE(testing::Message() << "at " << i.along << " along, " << i.across << " across, " << i.depth
                                        << " deep, class " << i.size);
        EXPECT_GE(i.along, from - footprint);
        EXPECT_LE(i.along, to + footprint);
        if (i.size > strongest + 3)
            continue;
        EXPECT_NEAR(i.across, across, acrossTolerance);
        first = std::min(first, i.along);
        last = std::max(last, i.along);
        if (i.size == strongest) {
            EXPECT_GE(i.depth, hole.depth - 1);
            EXPECT_LE(i.depth, hole.depth + hole.height + 1);
        }
    }
    return {first, last};
}

} // namespace specimentest
