/*
 * Runs inspection modules over a simulated plate whose flaws are known and checks the pictures
 * they draw. The first part holds that plate and a table of cases, one per module, with the
 * settings each needs. ScanFixture clears settings, registry and results for a test, starts a
 * module through the shell, walks its wizard, moves the probe and can save and reopen the scan.
 * The picture functions take a map from a window or a printed page, find the top view in it and
 * compare two such maps by fractions of the view, so pictures of different sizes can be held
 * against each other. A specimen of a test's own goes in before the module is started, and the
 * module must be online before a scan is reopened.
 */
#include "tests/integration/specimen/specimenscan.h"

#include <testsupport/hostfiles.h>
#include <tests/picture/picture.h>

#include <forms/menu.h>
#include <system/dataroot.h>
#include <system/settings.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace specimentest {

// ---- truths ---------------------------------------------------------------------

bool Flaw::covers(double px, double pl) const { return inside(px, pl) >= 0; }

// Signed depth of a point within the flaw's outline: positive inside, 0 on the edge, negative
// outside. covers() accepts 0, so the edge belongs to the flaw.
double Flaw::inside(double px, double pl) const
{
    // A pit is a circle about x, l with width as its radius: for the pit at X 10, L 150 with width
    // 7, the point X 13, L 150 gives 7 - 3 = 4.
    if (kind == Kind::Pit)
        return width - std::hypot(px - x, pl - l);
    // The other kinds are rectangles with x, l as the low corner, and the nearest side decides:
    // the thinned region at X 5, L 190 gives min(5, 15, 10, 20) = 5.
    return std::min({px - x, x + width - px, pl - l, l + length - pl});
}

// Starts from the full thickness and lets each pit or thinned region over the point lower it, so
// the thinnest wins where they overlap. Holes, notches and laminations leave the wall as it is. In
// the default plate X 10, L 150 gives 19, X 10, L 190 gives 21 and X 50, L 300 gives 25.
double Truth::wallAt(double x, double l) const
{
    double wall = thickness;
    for (const Flaw& f : flaws)
        if ((f.kind == Flaw::Kind::Pit || f.kind == Flaw::Kind::Thinning) && f.covers(x, l))
            wall = std::min(wall, f.wallLeft);
    return wall;
}

// Returns copies in the order of flaws, and an empty vector when there is none of that kind.
std::vector<Flaw> Truth::of(Flaw::Kind kind) const
{
    std::vector<Flaw> out;
    for (const Flaw& f : flaws)
        if (f.kind == kind)
            out.push_back(f);
    return out;
}

const Truth& defaultTruth()
{
    using K = Flaw::Kind;
    // X runs across the weld and L along it, in mm, so the weld covers X 100 to 120. The
    // designated initializers must stay in the order the members are declared in, or this does not
    // compile.
    static const Truth t{
        .thickness = 25,
        .velocity = 5920,
        .shearVelocity = 3255,
        .weldMiddle = 110,
        .weldWidth = 20,
        .beamSigma = 1.5,
        .tofdSigma = 6,
        .flaws = {
            // The side-drilled hole in the weld along L: X 110, L 140-160, 10-13 mm deep.
            {.kind = K::Hole, .x = 110, .l = 140, .length = 20, .depth = 10, .height = 3},
            // The holes in the welds along X: X 40-60 at L 50 and L 150, 10-13 mm deep.
            {.kind = K::Hole, .x = 40, .l = 50, .width = 20, .depth = 10, .height = 3},
            {.kind = K::Hole, .x = 40, .l = 150, .width = 20, .depth = 10, .height = 3},
            // The notch: X 110, L 240-270, 14-20 mm deep.
            {.kind = K::Notch, .x = 110, .l = 240, .length = 30, .depth = 14, .height = 6},
            // The pit: 19 mm of wall left within 7 mm of X 10, L 150.
            {.kind = K::Pit, .x = 10, .l = 150, .width = 7, .length = 7, .wallLeft = 19},
            // The thinned region: 21 mm over X 0-20, L 180-210.
            {.kind = K::Thinning, .x = 0, .l = 180, .width = 20, .length = 30, .wallLeft = 21},
            // The laminations at 10 mm: X 0-20, L 230-260; X 60-100, L 820-860.
            {.kind = K::Lamination, .x = 0, .l = 230, .width = 20, .length = 30, .depth = 10},
            {.kind = K::Lamination, .x = 60, .l = 820, .width = 40, .length = 40, .depth = 10},
        }};
    return t;
}

// Parsed on the first call and shared from then on. defaultTruth() is written out by hand and not
// derived from this text, so a change to one does not reach the other.
const ports::Specimen& specimen()
{
    static const ports::Specimen s = *ports::Specimen::parse(ports::Specimen::defaultText());
    return s;
}

// ---- the modules ------------------------------------------------------------------

const std::vector<Case> kCases = {
    {"Wexley06", "Wexley", "Base=400 RegionWidth=40 ScanIndex=2", "CM000001.t06", "Kilvane1"},
    // A pipe so wide that the arc of its 400 mm base is some 384 mm of map.
    {"Vendal06", "Vendal", "InspMethod=2 Base=400 PipeDiameter=4000 RegionWidth=40 ScanIndex=2", "PE000001.t06",
     "Selvane1"},
    {"Ostrum06", "Ostrum", "InspMethod=2 Base=400 RegionWidth=40 ScanIndex=2", "PE000001.t06", "Selvane1"},
    {"Quolan06", "Quolan", "WeldThick=25 WeldWidth=20 SkipNo=2 ProbeAngle=45 ProbeDelay=1", "QL000001.t06",
     "Fenwright1"},
    {"Brisel06", "Brisel", "WeldThick=25 WeldWidth=20 SkipNo=2 ProbeAngle=45 ProbeDelay=1", "BR000001.t06",
     "Fenwright1"},
    {"Halvern06", "Halvern",
     "WeldThick=25 WeldWidth=20 SkipNo=2 ProbeAngle=45 ProbeDelay=1 ProbeXValue=13 RespectAngle=0 SviwCheck=0",
     "HV000001.t06", "Ommel1"},
    {"Pesko06", "Tofd", "Base2=60", "TF000001.t06", "Tofd1"},
    // The flattest pipe the long-weld module takes (4 m across) for the
    // plate, a 45 degree probe over three legs.
    {"Marnix06", "Marnix",
     "WeldThick=25 WeldWidth=20 PipeRadius=2000 SkipNo=3 ProbeAngle=45 ProbeXValue=13 ProbeDelay=1 HeatAffectedZone=0",
     "MX000001.t06", "Fenwright1"},
    // The modules that hold their weld along X.
    {"Golith06", "Planar",
     "WeldThick=25 WeldWidth=20 SkipNo=2 ScanIndex=1 ProbeAngle=45 ProbeXValue=13 ProbeDelay=1 AboveWeld=0",
     "Q2000001.t06", "Fenwright1"},
    {"Calden06", "Expert", "WeldThick=25 WeldWidth=20 SkipNo=2 ScanIndex=1 ProbeAngle=45 ProbeXValue=13 ProbeDelay=1",
     "EXP00001.t06", "Fenwright1"},
    {"Trask06", "Nozzle", "Base=220 WeldThick=25 WeldWidth=20 SkipNo=2 ScanIndex=1 ProbeAngle=45 ProbeXValue=13 ProbeDelay=1",
     "NZ000001.t06", "Fenwright1"},
    // The floor map over its 220 mm base, L counted back from the zero line.
    {"Nerrin06", "Nerrin", "Base=220", "FM000001.t06", "Tolvar1"},
};

// An unknown name fails the test but still returns the first case, so the caller has a valid
// reference to go on with.
const Case& caseOf(const char* library)
{
    for (const Case& c : kCases)
        if (qstrcmp(c.library, library) == 0)
            return c;
    ADD_FAILURE() << library;
    return kCases.front();
}

// Same fallback as caseOf(), over the table of wizard walks. A module needs an entry in both
// tables before online() can run it by its case.
const modulewalk::ModuleWalk& walkOf(const char* library)
{
    for (const modulewalk::ModuleWalk& m : modulewalk::kModules)
        if (qstrcmp(m.library, library) == 0)
            return m;
    ADD_FAILURE() << library;
    return modulewalk::kModules[0];
}

// ---- pictures ---------------------------------------------------------------------

MapPictures mapPictures(forms::Form& window, const char* control)
{
    // A missing control is reported and gives a null image, which the comparisons then have to
    // turn down.
    forms::Control* c = window.controlNamed(QString::fromLatin1(control));
    EXPECT_NE(c, nullptr) << control;
    return {c ? forms::test::grab(*c) : QImage()};
}

// Prints through the given menu and returns the largest picture found on the printed pages. The
// name must be that of a menu in the window, since the control is cast without a look at its type.
MapPictures printed(forms::Form& window, const char* menu)
{
    // The watch and the list of earlier documents must both be in place before the click: the new
    // document is known only by its absence from that list.
    picturetest::PrintWatch watch;
    const QStringList before = picturetest::printedDocuments();
    static_cast<forms::Menu*>(window.controlNamed(QString::fromLatin1(menu)))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(picturetest::documentSince(before).isEmpty()) << "a document to the PDF printer";
    // Size is compared by area over all pages, and the first of two equal pictures is kept.
    // Smaller pictures on the pages are passed over this way.
    const picturetest::PrintedPicture* best = nullptr;
    for (const picturetest::PrintedPage& page : watch.pages())
        if (const picturetest::PrintedPicture* p = page.largestPicture())
            if (!best || p->picture.width() * p->picture.height() > best->picture.width() * best->picture.height())
                best = p;
    EXPECT_NE(best, nullptr) << "the map on the page";
    return {best ? best->picture : QImage()};
}

QRect topView(const QImage& image)
{
    // The pixel at 8, 16 has to lie on the background of the top view, as its colour, within a
    // tolerance of 4, defines the field.
    const int x = 8, y = 16;
    const QRgb field = image.pixel(x, y);
    int top = y, bottom = y, left = x, right = x;
    const auto inField = [&](int px, int py) { return picturetest::sameColour(image.pixel(px, py), field, 4); };
    // Each walk ends at the first pixel of another colour, so the column at x = 8 must be clear of
    // readings for the full height to be found.
    while (top > 0 && inField(x, top - 1))
        --top;
    while (bottom + 1 < image.height() && inField(x, bottom + 1))
        ++bottom;
    while (left > 0 && inField(left - 1, y))
        --left;
    return QRect(left, top, 0, bottom - top + 1).adjusted(0, 0, image.width() - left - right, 0);
}

// Reads the pixel at the middle of the cell, hence the half: in a field 100 pixels wide from 0
// with 10 columns, column 3 is read at 35.
QRgb cellColour(const QImage& image, const QRect& field, int cols, int rows, int col, int row)
{
    return picturetest::colourAt(image,
                                 QPointF(field.left() + (col + 0.5) * field.width() / cols,
                                         field.top() + (row + 0.5) * field.height() / rows),
                                 0);
}

void expectSameCells(const MapPictures& a, const MapPictures& b, int cols, int rows, const char* what)
{
    // These assertions leave only this function; the calling test runs on after a failure.
    ASSERT_FALSE(a.image.isNull());
    ASSERT_FALSE(b.image.isNull()) << what;
    // Each picture gets its own view, so the cells line up by their share of the view and not by
    // pixel position.
    const QRect ra = topView(a.image), rb = topView(b.image);
    int differ = 0, marked = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const auto at = [&](const QRect& v) {
                return QPointF(v.left() + (c + 0.5) * v.width() / cols, v.top() + (r + 0.5) * v.height() / rows);
            };
            // A cell a pixel and a half wide may round to the next pixel in
            // a picture of another height: its colour within a pixel.
            const QRgb ca = picturetest::colourAt(a.image, at(ra), 0), cb = picturetest::colourAt(b.image, at(rb), 0);
            bool same = false;
            // Looks through the 3 by 3 pixels about the point in the second picture and stops at
            // the first match, with a tolerance of 8 per comparison.
            for (int dy = -1; dy <= 1 && !same; ++dy)
                for (int dx = -1; dx <= 1 && !same; ++dx)
                    same = picturetest::sameColour(ca, picturetest::colourAt(b.image, at(rb) + QPointF(dx, dy), 0), 8);
            differ += !same;
            // Counts the cells that differ from the background at 8, 16. Without it two blank maps
            // would pass as equal.
            marked += !picturetest::sameColour(ca, a.image.pixel(8, 16), 4);
            // Only the first five differing cells are written out; the total is reported after the
            // loops.
            if (!same && differ <= 5)
                ADD_FAILURE() << what << ": cell " << c << ", " << r << " " << picturetest::hex(ca) << " against "
                              << picturetest::hex(cb);
        }
    EXPECT_EQ(differ, 0) << what;
    EXPECT_GT(marked, 0) << "readings in the top view";
}

namespace {
// The frame `nth` from the top at a picture's left (the views one under the
// other: the runs of light pixels between dark borders down the column x =
// 8), its sides along its first row, clear of what it draws; empty for none.
QRect frameAtLeft(const QImage& image, int nth)
{
    // Dark means a grey value below 80, which is how the borders between the views are told from
    // their fields.
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 80; };
    const int x0 = 8;
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < image.height();) {
        while (y < image.height() && dark(x0, y))
            ++y;
        const int from = y;
        while (y < image.height() && !dark(x0, y))
            ++y;
        // A run counts as a view only with more than 10 rows and a dark pixel both above and below
        // it. Light margins at the top or bottom of the picture reach its edge and drop out, and
        // so do thin gaps between borders.
        if (y - from > 10 && from > 0 && y < image.height())
            runs.emplace_back(from, y - 1);
    }
    // nth counts from 0, so a picture with two views has the frames 0 and 1.
    if (nth >= int(runs.size()))
        return {};
    const int top = runs[size_t(nth)].first, bottom = runs[size_t(nth)].second, y0 = top + 1;
    int right = x0, left = x0;
    while (right + 1 < image.width() && !dark(right + 1, y0))
        ++right;
    while (left > 0 && !dark(left - 1, y0))
        --left;
    // Both corners belong to the rectangle: its width is right - left + 1, and the dark border
    // itself stays outside.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A mark's pixel: a colour well away from grey.
bool markColoured(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    // Grey, black and white have a spread near 0 between their channels, whatever their
    // brightness. A colour of 200, 150, 130 has a spread of 70 and counts as a mark.
    return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
}
} // namespace

// Gathers touching coloured pixels into patches and gives each one's centre as fractions of the
// frame, with its colour. The patches come in the order their first pixel is met, row by row. No
// frame gives no marks.
std::vector<Mark> marksInTopView(const QImage& image, int nth)
{
    const QRect frame = frameAtLeft(image, nth);
    if (frame.isEmpty())
        return {};
    const auto coloured = [&](int x, int y) { return markColoured(image, x, y); };
    std::vector<Mark> marks;
    // One flag for each pixel of the whole image, not of the frame, so the index is y * image
    // width + x throughout.
    std::vector<bool> taken(size_t(image.width() * image.height()));
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x) {
            if (!coloured(x, y) || taken[size_t(y * image.width() + x)])
                continue;
            // The patch: its coloured pixels joined to this one.
            std::vector<QPoint> todo{{x, y}};
            // Flags are set when a pixel is put on the list, not when it is taken off. Otherwise
            // several neighbours could add the same pixel and it would weigh more than once in the
            // centre.
            taken[size_t(y * image.width() + x)] = true;
            double sx = 0, sy = 0;
            int n = 0;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                sx += p.x();
                sy += p.y();
                ++n;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        // Diagonal neighbours join too, and the colour need not be the same: two
                        // touching marks of different colours become one patch. The frame test
                        // keeps the index within the flags.
                        if (frame.contains(q) && !taken[size_t(q.y() * image.width() + q.x())] && coloured(q.x(), q.y())) {
                            taken[size_t(q.y() * image.width() + q.x())] = true;
                            todo.push_back(q);
                        }
                    }
            }
            // The mean position becomes a share of the frame: a mean x of 60 in a frame 200 wide
            // from 10 gives 0.25. The colour is that of the first pixel met, not an average.
            marks.push_back({QPointF((sx / n - frame.left()) / frame.width(), (sy / n - frame.top()) / frame.height()),
                             image.pixel(x, y)});
        }
    return marks;
}

// A patch that touches another of its own colour in one picture may stand
// apart in the other: every patch is looked for, both ways.
void expectSameMarks(const MapPictures& a, const MapPictures& b, const char* what, int frame)
{
    const std::vector<Mark> ma = marksInTopView(a.image, frame), mb = marksInTopView(b.image, frame);
    EXPECT_FALSE(ma.empty()) << "marks in the top view";
    const auto expectEachIn = [what](const std::vector<Mark>& from, const std::vector<Mark>& in, const char* way) {
        for (const Mark& m : from) {
            bool matched = false;
            // A mark matches when it lies within 0.03 of the frame's width and height and has the
            // same colour. Several marks may match the same one, so the numbers of patches need
            // not agree.
            for (const Mark& o : in)
                matched = matched || (std::abs(m.at.x() - o.at.x()) < 0.03 && std::abs(m.at.y() - o.at.y()) < 0.03 &&
                                      picturetest::sameColour(m.colour, o.colour));
            EXPECT_TRUE(matched) << what << " " << way << ": the mark at " << m.at.x() << ", " << m.at.y() << " in "
                                 << picturetest::hex(m.colour);
        }
    };
    expectEachIn(ma, mb, "first in second");
    expectEachIn(mb, ma, "second in first");
}

// Compares which mark colours appear in each part of the frame and not patch by patch, so marks
// that merge in one picture and stand apart in the other do no harm.
void expectSameMarkCells(const MapPictures& a, const MapPictures& b, const char* what, int frame)
{
    const QRect fa = frameAtLeft(a.image, frame), fb = frameAtLeft(b.image, frame);
    ASSERT_FALSE(fa.isEmpty()) << "the frame in the first picture";
    ASSERT_FALSE(fb.isEmpty()) << what << ": the frame";
    // Cells some 3 pixels of the smaller picture a side (a mark's size), over
    // the frame's inside, the same fractions of it in both.
    const int cols = std::max(1, std::min(fa.width(), fb.width()) / 3);
    // Both pictures share one grid, sized by the smaller frame: heights of 90 and 140 give 30
    // rows. At least one row is kept, as a frame under 3 pixels would otherwise give none.
    const int rows = std::max(1, std::min(fa.height(), fb.height()) / 3);
    // The colours of the marks in each cell.
    const auto cellsOf = [&](const QImage& image, const QRect& f) {
        std::vector<std::vector<QRgb>> cells(size_t(cols * rows));
        // The outermost row and column of the frame on each side are left out, so colour bleeding
        // in from the border is not taken for a mark.
        for (int y = f.top() + 1; y < f.bottom(); ++y)
            for (int x = f.left() + 1; x < f.right(); ++x) {
                if (!markColoured(image, x, y))
                    continue;
                // Scales the pixel's offset to the grid: offset 50 in a frame 300 wide with 100
                // columns falls in column 16.
                const int c = std::min(cols - 1, (x - f.left()) * cols / f.width());
                const int r = std::min(rows - 1, (y - f.top()) * rows / f.height());
                std::vector<QRgb>& held = cells[size_t(r * cols + c)];
                const QRgb colour = image.pixel(x, y);
                // Each colour is held once per cell, so a large mark does not count for more than
                // a small one of the same colour.
                if (std::none_of(held.begin(), held.end(), [&](QRgb h) { return picturetest::sameColour(h, colour); }))
                    held.push_back(colour);
            }
        return cells;
    };
    const auto ca = cellsOf(a.image, fa), cb = cellsOf(b.image, fb);
    // The colours of a cell and its neighbours (a mark on a cell's edge may
    // round into the next one at another size).
    const auto around = [&](const auto& cells, int r, int c) {
        // The block of cells is cut off at the edges of the grid. The same colour may come up
        // several times, which does not matter as the list is only searched.
        std::vector<QRgb> out;
        for (int rr = std::max(0, r - 1); rr <= std::min(rows - 1, r + 1); ++rr)
            for (int cc = std::max(0, c - 1); cc <= std::min(cols - 1, c + 1); ++cc)
                out.insert(out.end(), cells[size_t(rr * cols + cc)].begin(), cells[size_t(rr * cols + cc)].end());
        return out;
    };
    const auto holds = [](const std::vector<QRgb>& colours, QRgb colour) {
        return std::any_of(colours.begin(), colours.end(), [&](QRgb h) { return picturetest::sameColour(h, colour); });
    };
    // Each colour of a cell of one picture about that cell in the other; or,
    // where marks of two colours overlap there, the other colour (a pixel
    // shows the stronger of two marks over it, and where the two touch
    // depends on the size), both ways.
    const auto expectEachIn = [&](const auto& from, const auto& in, const char* way) {
        int missing = 0, marked = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                for (QRgb colour : from[size_t(r * cols + c)]) {
                    ++marked;
                    const std::vector<QRgb> there = around(in, r, c), here = around(from, r, c);
                    // If red and blue meet about this cell in one picture and only blue is found
                    // there in the other, red still counts as found, because blue is in both. A
                    // red mark with no other colour near it has no such way out.
                    const bool found = holds(there, colour) || std::any_of(there.begin(), there.end(), [&](QRgb o) {
                                           return !picturetest::sameColour(o, colour) && holds(here, o);
                                       });
                    // missing goes up only when the colour was not found, as the second half of
                    // the condition is not reached otherwise. The first five are written out.
                    if (!found && ++missing <= 5)
                        ADD_FAILURE() << what << " " << way << ": cell " << c << ", " << r << " of " << cols << " x "
                                      << rows << " in " << picturetest::hex(colour);
                }
        EXPECT_EQ(missing, 0) << what << " " << way;
        return marked;
    };
    // Only the first picture has to be checked for having marks: if it has some and the second has
    // none, the first pass already fails.
    EXPECT_GT(expectEachIn(ca, cb, "first in second"), 0) << "marks in the top view";
    expectEachIn(cb, ca, "second in first");
}

// ---- the fixture ------------------------------------------------------------------

namespace {
// The settings.ini entries of the simulation a case may set.
constexpr const char* kProbeDelaySetting = "Simulation/ProbeDelay";
// A bare name: useSpecimen() writes the file in the data root and puts only this name in the
// settings.
constexpr const char* kCaseSpecimenFile = "case-specimen.txt";
} // namespace

// Runs once before the first test of the suite, so the tests share one installation, while the
// constructor restores the rest for each of them.
void ScanFixture::SetUpTestSuite()
{
    installAsTheRunScriptDoes(u"Quolan06.so",
                              {"Quolan06", "Marnix06", "Halvern06", "Pesko06", "Brisel06", "Trask06", "Wexley06",
                               "Vendal06", "Ostrum06", "Golith06", "Nerrin06", "Calden06", "Dravik36", "Pirel35",
                               "Graven", "Tumbrel", "Yarrow", "Lornet", "Kestle35", "Zunder35", "Brantle06", "Hollin",
                               "Chimet", "Corvex2006", "Ruddick", "Ommel", "Fenwright", "Drossel", "Tarrant",
                               "Selvane", "Kilvane", "Tolvar", "Baskel2005", "Orwen", "Quillon", "Murrow", "Gastrow",
                               "ReportPrinter", "SorvikHost"});
}

ScanFixture::ScanFixture()
{
    // The default specimen at the default probe delay, whatever an earlier
    // case of this program named in settings.ini.
    {
        // The block ends the life of the settings object, which writes the removals to the file
        // before the set-up goes on.
        QSettings s(sys::settingsFile(), QSettings::IniFormat);
        s.remove(QLatin1String(ports::kSpecimenSetting));
        s.remove(QLatin1String(kProbeDelaySetting));
    }
    ports::TestBlock& block = bus.backend<ports::Simulation>().testBlock();
    block.setSpecimen(std::make_shared<const ports::Specimen>(specimen()));
    // The parameters are read, changed in one place and put back, so the others keep their values.
    ports::TestBlock::Parameters p = block.parameters();
    p.probeDelayUs = ports::Simulation::kDefaultProbeDelayUs;
    block.setParameters(p);
    // Deleting the tree and creating it empty keeps settings stored by one test from reaching the
    // next.
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006");
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006");
    // Files left by an earlier test would otherwise still be there under the names the modules
    // offer.
    QDir(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results"))).removeRecursively();
}

ScanFixture::~ScanFixture()
{
    // The module's windows go before the simulation they were fed from.
    unloadForms();
    // Holds a simulation only if useSpecimen() made one; otherwise this does nothing.
    own_.reset();
}

// Puts the test's own specimen in place of the default one. Call it before online(): it replaces
// the simulation, and windows already open were fed from the old one. A failed assertion returns
// from here but does not stop the test.
void ScanFixture::useSpecimen(const QString& text, double probeDelayUs)
{
    const QString file = QDir(sys::dataRoot()).filePath(QLatin1String(kCaseSpecimenFile));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    f.write(text.toUtf8());
    f.close();
    {
        // Both entries must be in the file before the new simulation is built below, since it is
        // set up from them. The end of the block writes them out.
        QSettings s(sys::settingsFile(), QSettings::IniFormat);
        s.setValue(QLatin1String(ports::kSpecimenSetting), QLatin1String(kCaseSpecimenFile));
        s.setValue(QLatin1String(kProbeDelaySetting), probeDelayUs);
    }
    ASSERT_TRUE(ports::Specimen::parse(text)) << "the case's specimen";
    own_.reset();
    own_.emplace(std::make_unique<ports::Simulation>());
    // The simulation as the data root sets it up, not the block of no specimen.
    ASSERT_NE(simulation().testBlock().specimen(), nullptr);
    ASSERT_DOUBLE_EQ(simulation().testBlock().parameters().probeDelayUs, probeDelayUs);
}

forms::Form* ScanFixture::online(sorvikhost::HostShell& shell, const Case& c) { return online(shell, c, walkOf(c.library)); }

forms::Form* ScanFixture::online(sorvikhost::HostShell& shell, const Case& c, const modulewalk::ModuleWalk& m)
{
    // Kept for savedAndReopened(), which closes the module and opens the file through the same
    // shell, so the shell has to outlive that call.
    shell_ = &shell;
    makeProbeFolder(QString::fromLatin1(m.library));
    // The module's general settings go in first and the case's own after them, so where both name
    // a value the case's is the later one. The case's line reads like "Nerrin: Base=220".
    modulewalk::store(m.stored);
    modulewalk::store(QStringLiteral("%1: %2").arg(QLatin1String(c.key), QLatin1String(c.stored)).toLatin1().constData());
    // Each page given the time its own timers take (the set-up page
    // shows the stored method on one).
    seen = [] { HostFixture::settle(300); };
    EXPECT_TRUE(shell.start(QString::fromLatin1(m.library)));
    HostFixture::settle();
    walkTheWizard(m);
    forms::Form* f = front();
    // The class name is compared by its end because it carries the module's namespace. A wrong
    // window is reported but still returned, and the result may be null.
    EXPECT_TRUE(f && (QByteArray(f->metaObject()->className()).endsWith("::InspForm") ||
                      QByteArray(f->metaObject()->className()).endsWith("::frmSelvane")))
        << m.library << ": " << (f ? f->metaObject()->className() : "no window");
    return f;
}

forms::Form* ScanFixture::onlineOverTheWeld(sorvikhost::HostShell& shell, const Case& c)
{
    const Truth& plate = defaultTruth();
    // A copy, so that the weld set below does not change the shared table for later tests.
    modulewalk::ModuleWalk m = walkOf(c.library);
    const float x1 = float(plate.weldMiddle - plate.weldWidth / 2);
    const float x2 = float(plate.weldMiddle + plate.weldWidth / 2);
    // With the default plate the weld runs from 100 to 120, which makes the last two values 87 and
    // 133.
    m.weld = {47, x1 - 13, x2 + 13};
    return online(shell, c, m);
}

// Brings the module online like online(), but moves the probe to x, l on the location monitor page
// and presses the button there on the way. Returns null unless an InspForm is in front at the end.
forms::Form* ScanFixture::onlineZeroedAt(sorvikhost::HostShell& shell, const Case& c, const modulewalk::ModuleWalk& m,
                                         float x, float l)
{
    bool zeroed = false;
    seen = [&] {
        HostFixture::settle(300);
        forms::Form* page = front();
        // The hook runs for other pages as well, so it acts only on the monitor page with its
        // button, and only the first time.
        if (zeroed || !page || page->Caption() != u"Probe Location Monitor" ||
            !page->controlNamed(QStringLiteral("CmdButton1")))
            return;
        // The probe must stand at the place before the click, as the click takes the position it
        // finds.
        moveProbe(x, l);
        forms::test::click(*page->controlNamed(QStringLiteral("CmdButton1")));
        QCoreApplication::processEvents();
        zeroed = true;
    };
    shell_ = &shell;
    makeProbeFolder(QString::fromLatin1(m.library));
    modulewalk::store(m.stored);
    modulewalk::store(QStringLiteral("%1: %2").arg(QLatin1String(c.key), QLatin1String(c.stored)).toLatin1().constData());
    EXPECT_TRUE(shell.start(QString::fromLatin1(m.library)));
    HostFixture::settle();
    walkTheWizard(m);
    // The hook refers to local variables of this function, so it has to be replaced before the
    // function returns.
    seen = [] {};
    EXPECT_TRUE(zeroed) << "the location monitor";
    forms::Form* window = front();
    const bool online = window && QByteArray(window->metaObject()->className()).endsWith("::InspForm");
    EXPECT_TRUE(online) << (window ? window->metaObject()->className() : "no window");
    return online ? window : nullptr;
}

// Every line is scanned in the same direction, from x0 up to x1, and each, if given, is called
// after the probe has been at the point. Both steps must be positive or the loops do not end.
void ScanFixture::raster(float x0, float x1, float dx, float l0, float l1, float dl,
                         const std::function<void(float, float)>& each)
{
    // The small margin keeps the last line in when the sums of dl round to slightly more than l1.
    // From 0 to 10 by 2 gives 6 lines.
    for (float l = l0; l <= l1 + 1e-3f; l += dl)
        for (float x = x0; x <= x1 + 1e-3f; x += dx) {
            probeAt(x, l);
            if (each)
                each(x, l);
        }
}

void ScanFixture::probeAt(float x, float l)
{
    const ports::Digitizer& digitizer = simulation().digitizer();
    const hosttest::HostProbe held;
    held.moveTo(x, l);
    forms::test::runFor(15); // the position control measures on the real clock
    // The count is taken after the move, so the three shots waited for come after it too.
    const int before = digitizer.shotCount();
    QElapsedTimer t;
    t.start();
    // The wait gives up after 500 ms without failing, so a digitizer that has stopped shows up
    // later as missing readings and not here.
    while (digitizer.shotCount() < before + 3 && t.elapsed() < 500) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    forms::test::advance(50);
    QCoreApplication::processEvents();
}

QString ScanFixture::resultsFile(const Case& c)
{
    return QStringLiteral("C:\\Sorvik 2006 Results\\%1\\%2").arg(QLatin1String(c.key), QLatin1String(c.offered));
}

// Saves the scan, closes the module and opens the file again. The window passed in must not be
// used afterwards; shownWith() finds the one that replaces it.
QString ScanFixture::savedAndReopened(forms::Form& window, const Case& c)
{
    saveAsOffered(window, QString::fromLatin1(c.offered));
    const QString file = resultsFile(c);
    // Presses F4 until the shell holds no module, as one press may close only the window in front.
    // Six rounds at most keep a window that stays open from hanging the test.
    for (int i = 0; i < 6 && shell_ && shell_->module(); ++i)
        if (forms::Form* f = front()) {
            forms::test::pressKey(*f, forms::vbKeyF1 + 3);
            HostFixture::settle();
        }
    if (shell_)
        EXPECT_TRUE(shell_->open(file)) << file.toStdString();
    HostFixture::settle();
    return file;
}

// Two control names are needed because the map control alone may be in more than one window.
// Returns the first visible match once it has been painted, so that it can be grabbed at once, or
// null.
forms::Form* ScanFixture::shownWith(const char* control, const char* other)
{
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QString::fromLatin1(control)) &&
            f->controlNamed(QString::fromLatin1(other))) {
            testsupport::waitUntilPainted(f->window());
            return f;
        }
    return nullptr;
}

void ScanFixture::heldForTheLastTraces()
{
    // Each tick on a trace shot where the probe stands now: the acquisition
    // runs on the real clock, and on a loaded machine a trace shot before the
    // probe arrived may still be on its way after a fixed wait.
    const ports::Digitizer& digitizer = simulation().digitizer();
    // Each round waits for two new shots and at least 50 ms, but no longer than 2 s. Two shots
    // after 20 ms still wait for the 50, and with no shots the round ends at 2 s without failing.
    for (int i = 0; i < 4; ++i) {
        const int before = digitizer.shotCount();
        QElapsedTimer t;
        t.start();
        do {
            QThread::msleep(10);
            QCoreApplication::processEvents();
        } while ((digitizer.shotCount() < before + 2 || t.elapsed() < 50) && t.elapsed() < 2000);
        forms::test::advance(60);
        QCoreApplication::processEvents();
    }
}

void ScanFixture::expectTheSameMarksReopenedAndPrinted(forms::Form& window, const Case& c, int frame)
{
    heldForTheLastTraces();
    // Taken before the save, since reopening closes this window.
    const MapPictures live = mapPictures(window, c.control);
    savedAndReopened(window, c);
    forms::Form* pp = shownWith(c.control, "mnuPrintGraphics");
    ASSERT_NE(pp, nullptr);
    const MapPictures reopened = mapPictures(*pp, c.control);
    expectSameMarkCells(live, reopened, "reopened", frame);
    // The print is held against the reopened map and not the live one, so a fault in reopening is
    // reported once, under its own name.
    expectSameMarkCells(reopened, printed(*pp, "mnuPrintGraphics"), "printed", frame);
}

void ScanFixture::storeSettings(const Case& c, const char* subkey,
                                std::initializer_list<std::pair<const char16_t*, const char*>> values)
{
    // The subkey is joined straight to the key, so it needs a leading backslash to name a key
    // below it, and an empty one writes to the case's own key. Call this after the fixture is
    // built, as its constructor deletes the tree.
    reg::Key key = reg::Key::create(reg::HKEY_LOCAL_MACHINE,
                                    QStringLiteral("Software\\Sorvik2006\\%1%2").arg(QLatin1String(c.key), QLatin1String(subkey)));
    for (const auto& [name, value] : values)
        key.writeString(name, QString::fromLatin1(value));
}

} // namespace specimentest
