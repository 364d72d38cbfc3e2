// Each imaging module on the simulated boards over the default specimen: its
// road walked from the host shell, the probe moved over a raster that covers
// a flaw, a thinned wall or a lamination and the sound wall beside it, the
// scan saved, reopened in post-processing and printed; what each shows is
// judged against the specimen.
#include "tests/integration/hostfixture.h"
#include "tests/integration/modulewalk.h"

#include <outside/tofd/scan.h>
#include <ports/specimen.h>
#include <testsupport/hostfiles.h>
#include <tests/picture/picture.h>

#include <forms/menu.h>
#include <forms/picturebox.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace {

const modulewalk::ModuleWalk& walkOf(const char* library)
{
    for (const modulewalk::ModuleWalk& m : modulewalk::kModules)
        if (qstrcmp(m.library, library) == 0)
            return m;
    ADD_FAILURE() << library;
    return modulewalk::kModules[0];
}

// The default specimen, as a new data root holds it.
const ports::Specimen& specimen()
{
    static const ports::Specimen s = *ports::Specimen::parse(ports::Specimen::defaultText());
    return s;
}

// What a module's scan is judged on: the corrosion map's wall, the
// attenuation map's shadow, the weld imaging's indications, the TOFD map's waves.
enum class Family { Corrosion, Attenuation, Weld, Transverse, Tofd, LongWeld, WeldAlongX, FloorMap };

// One imaging module: its library, what its scan is judged on, the key its
// settings are stored under and what is stored there before it starts (the
// region and scan index its map needs, the weld's thickness, the probe's
// calibrated delay), the name its save dialog offers and its imaging
// control's name.
struct Case {
    const char* library;
    Family family;
    const char* key;
    const char* stored;
    const char* offered;
    const char* control;
};

// The case by its module, in a failure's message.
void PrintTo(const Case& c, std::ostream* os) { *os << c.library; }

const Case kCases[] = {
    {"Wexley06", Family::Corrosion, "Wexley", "Base=400 RegionWidth=40 ScanIndex=2", "CM000001.t06", "Kilvane1"},
    // A pipe so wide that the arc of its 400 mm base is some 384 mm of map.
    {"Vendal06", Family::Attenuation, "Vendal", "InspMethod=2 Base=400 PipeDiameter=4000 RegionWidth=40 ScanIndex=2",
     "PE000001.t06", "Selvane1"},
    {"Ostrum06", Family::Attenuation, "Ostrum", "InspMethod=2 Base=400 RegionWidth=40 ScanIndex=2", "PE000001.t06",
     "Selvane1"},
    {"Quolan06", Family::Weld, "Quolan", "WeldThick=25 WeldWidth=20 SkipNo=2 ProbeAngle=45 ProbeDelay=1",
     "QL000001.t06", "Fenwright1"},
    {"Brisel06", Family::Weld, "Brisel", "WeldThick=25 WeldWidth=20 SkipNo=2 ProbeAngle=45 ProbeDelay=1",
     "BR000001.t06", "Fenwright1"},
    {"Halvern06", Family::Transverse, "Halvern",
     "WeldThick=25 WeldWidth=20 SkipNo=2 ProbeAngle=45 ProbeDelay=1 ProbeXValue=13 RespectAngle=0 SviwCheck=0",
     "HV000001.t06", "Ommel1"},
    {"Pesko06", Family::Tofd, "Tofd", "Base2=60", "TF000001.t06", "Tofd1"},
    // The flattest pipe the long-weld module takes (4 m across) for the
    // plate, a 45 degree probe over three legs.
    {"Marnix06", Family::LongWeld, "Marnix",
     "WeldThick=25 WeldWidth=20 PipeRadius=2000 SkipNo=3 ProbeAngle=45 ProbeXValue=13 ProbeDelay=1 HeatAffectedZone=0",
     "MX000001.t06", "Fenwright1"},
    // The modules that hold their weld along X, at the weld edge their probe window draws.
    {"Golith06", Family::WeldAlongX, "Planar",
     "WeldThick=25 WeldWidth=20 SkipNo=2 ScanIndex=1 ProbeAngle=45 ProbeXValue=13 ProbeDelay=1 AboveWeld=0",
     "Q2000001.t06", "Fenwright1"},
    {"Calden06", Family::WeldAlongX, "Expert",
     "WeldThick=25 WeldWidth=20 SkipNo=2 ScanIndex=1 ProbeAngle=45 ProbeXValue=13 ProbeDelay=1", "EXP00001.t06",
     "Fenwright1"},
    {"Trask06", Family::WeldAlongX, "Nozzle",
     "Base=220 WeldThick=25 WeldWidth=20 SkipNo=2 ScanIndex=1 ProbeAngle=45 ProbeXValue=13 ProbeDelay=1",
     "NZ000001.t06",
     "Fenwright1"},
    // The floor map over its 220 mm base, L counted back from the zero line.
    {"Nerrin06", Family::FloorMap, "Nerrin", "Base=220", "FM000001.t06", "Tolvar1"},
};

class SpecimenScan : public hosttest::HostFixture,
                     protected modulewalk::WizardWalk,
                     public ::testing::WithParamInterface<Case> {
protected:
    static void SetUpTestSuite()
    {
        installAsTheRunScriptDoes(u"Quolan06.so",
                                  {"Quolan06", "Marnix06", "Halvern06", "Pesko06", "Brisel06", "Trask06", "Wexley06",
                                   "Vendal06", "Ostrum06", "Golith06", "Nerrin06", "Calden06", "Dravik36", "Pirel35",
                                   "Graven", "Tumbrel", "Yarrow", "Lornet", "Kestle35", "Zunder35", "Brantle06",
                                   "Hollin", "Chimet", "Corvex2006", "Ruddick", "Ommel", "Fenwright", "Drossel",
                                   "Tarrant", "Selvane", "Kilvane", "Tolvar", "Baskel2005", "Orwen", "Quillon",
                                   "Murrow", "Gastrow", "ReportPrinter", "SorvikHost"});
    }
    SpecimenScan()
    {
        // The default specimen whatever another suite's settings.ini says meanwhile.
        bus.backend<ports::Simulation>().testBlock().setSpecimen(std::make_shared<const ports::Specimen>(specimen()));
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006");
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006");
        QDir(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results"))).removeRecursively();
    }

    // Starts the module from the host, its values stored, and walks its road
    // (the table's, or one of the case's own) to the on-line window.
    forms::Form* online(sorvikhost::HostShell& shell, const Case& c) { return online(shell, c, walkOf(c.library)); }
    forms::Form* online(sorvikhost::HostShell& shell, const Case& c, const modulewalk::ModuleWalk& m)
    {
        shell_ = &shell;
        makeProbeFolder(QString::fromLatin1(m.library));
        modulewalk::store(m.stored);
        modulewalk::store(QStringLiteral("%1: %2").arg(QLatin1String(c.key), QLatin1String(c.stored)).toLatin1().constData());
        // Each page given the time its own timers take (the set-up page
        // shows the stored method on one).
        seen = [] { HostFixture::settle(300); };
        EXPECT_TRUE(shell.start(QString::fromLatin1(m.library)));
        HostFixture::settle();
        walkTheWizard(m);
        forms::Form* f = front();
        EXPECT_TRUE(f && (QByteArray(f->metaObject()->className()).endsWith("::InspForm") ||
                          QByteArray(f->metaObject()->className()).endsWith("::frmSelvane")))
            << m.library << ": " << (f ? f->metaObject()->className() : "no window");
        return f;
    }

    // The probe held at each place of the raster for a tick of the
    // window's timers and of the acquisition, `each` called there.
    void raster(float x0, float x1, float dx, float l0, float l1, float dl, const std::function<void(float, float)>& each)
    {
        for (float l = l0; l <= l1 + 1e-3f; l += dl)
            for (float x = x0; x <= x1 + 1e-3f; x += dx) {
                probeAt(x, l);
                if (each)
                    each(x, l);
            }
    }
    // The scan saved with F12 under the name offered, the module ended with
    // F4 and the file opened from the host; the file's name.
    static QString resultsFile(const Case& c)
    {
        return QStringLiteral("C:\\Sorvik 2006 Results\\%1\\%2").arg(QLatin1String(c.key), QLatin1String(c.offered));
    }
    QString savedAndReopened(forms::Form& window, const Case& c)
    {
        saveAsOffered(window, QString::fromLatin1(c.offered));
        const QString file = resultsFile(c);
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
    static forms::Form* shownWith(const char* control, const char* other)
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QString::fromLatin1(control)) &&
                f->controlNamed(QString::fromLatin1(other))) {
                testsupport::waitUntilPainted(f->window());
                return f;
            }
        return nullptr;
    }
    sorvikhost::HostShell* shell_ = nullptr;

    // The road with the weld's edges at the specimen's weld (X 100 and 120):
    // the probe's front, 13 mm before its index point, set to each; the zero
    // at L 100.
    forms::Form* onlineOverTheWeld(sorvikhost::HostShell& shell, const Case& c)
    {
        const ports::Specimen& plate = specimen();
        modulewalk::ModuleWalk m = walkOf(c.library);
        const float x1 = float(plate.weldMiddle - plate.weldWidth / 2);
        const float x2 = float(plate.weldMiddle + plate.weldWidth / 2);
        m.weld = {47, x1 - 13, x2 + 13};
        return online(shell, c, m);
    }
    // The scan saved, reopened and printed: the same marks in the top view
    // (the control's frame `frame` from the top) as the on-line window shows.
    void expectTheSameMarksReopenedAndPrinted(forms::Form& window, const Case& c, int frame);

    // The road with the location monitor's zero set (its "Set Zero Line")
    // with the probe at X, L; the on-line window, or nothing.
    forms::Form* onlineZeroedAt(sorvikhost::HostShell& shell, const Case& c, const modulewalk::ModuleWalk& m, float x,
                                float l)
    {
        bool zeroed = false;
        seen = [&] {
            HostFixture::settle(300);
            forms::Form* page = front();
            if (zeroed || !page || page->Caption() != u"Probe Location Monitor" ||
                !page->controlNamed(QStringLiteral("CmdButton1")))
                return;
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
        seen = [] {};
        EXPECT_TRUE(zeroed) << "the location monitor";
        forms::Form* window = front();
        const bool online = window && QByteArray(window->metaObject()->className()).endsWith("::InspForm");
        EXPECT_TRUE(online) << (window ? window->metaObject()->className() : "no window");
        return online ? window : nullptr;
    }

    // Each family's raster walk and judgement.
    void corrosion(const Case& c);
    void attenuation(const Case& c);
    void weld(const Case& c);
    void transverse(const Case& c);
    void tofd(const Case& c);
    void longWeld(const Case& c);
    void weldAlongX(const Case& c);
    void floorMap(const Case& c);
    // The module's settings stored under its key before it starts.
    static void storeSettings(const Case& c, const char* subkey, std::initializer_list<std::pair<const char16_t*, const char*>> values)
    {
        reg::Key key = reg::Key::create(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006\\%1%2")
                                                                     .arg(QLatin1String(c.key), QLatin1String(subkey)));
        for (const auto& [name, value] : values)
            key.writeString(name, QString::fromLatin1(value));
    }

    // The probe moved there and held until the position control has measured
    // it and the instrument's thread has taken shots there (its trace is of
    // this place), then for a tick of the window's timers.
    void probeAt(float x, float l)
    {
        const ports::Digitizer& digitizer = bus.backend<ports::Simulation>().digitizer();
        const hosttest::HostProbe held;
        held.moveTo(x, l);
        forms::test::runFor(15); // the position control measures on the real clock
        const int before = digitizer.shotCount();
        QElapsedTimer t;
        t.start();
        while (digitizer.shotCount() < before + 3 && t.elapsed() < 500) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        forms::test::advance(50);
        QCoreApplication::processEvents();
    }
};

// The control of that name and kind on the first loaded form that has one.
template <class T>
T* onAnyForm(const char* name)
{
    for (forms::Form* f : forms::Forms())
        if (auto* c = qobject_cast<T*>(f->isLoaded() ? f->controlNamed(QString::fromLatin1(name)) : nullptr))
            return c;
    return nullptr;
}

// ---- pictures ---------------------------------------------------------------------

// A map control's picture as drawn on its window.
struct MapPictures {
    QImage image;
};
MapPictures mapPictures(forms::Form& window, const char* control)
{
    forms::Control* c = window.controlNamed(QString::fromLatin1(control));
    EXPECT_NE(c, nullptr) << control;
    return {c ? forms::test::grab(*c) : QImage()};
}
// The largest picture printed by the menu, as handed to the printer.
MapPictures printed(forms::Form& window, const char* menu)
{
    picturetest::PrintWatch watch;
    const QStringList before = picturetest::printedDocuments();
    static_cast<forms::Menu*>(window.controlNamed(QString::fromLatin1(menu)))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(picturetest::documentSince(before).isEmpty()) << "a document to the PDF printer";
    const picturetest::PrintedPicture* best = nullptr;
    for (const picturetest::PrintedPage& page : watch.pages())
        if (const picturetest::PrintedPicture* p = page.largestPicture())
            if (!best || p->picture.width() * p->picture.height() > best->picture.width() * best->picture.height())
                best = p;
    EXPECT_NE(best, nullptr) << "the map on the page";
    return {best ? best->picture : QImage()};
}
// The top view of a map picture: the first plain field from its top left,
// where its captions leave it.
QRect topView(const QImage& image)
{
    const int x = 8, y = 16;
    const QRgb field = image.pixel(x, y);
    int top = y, bottom = y, left = x, right = x;
    const auto inField = [&](int px, int py) { return picturetest::sameColour(image.pixel(px, py), field, 4); };
    while (top > 0 && inField(x, top - 1))
        --top;
    while (bottom + 1 < image.height() && inField(x, bottom + 1))
        ++bottom;
    while (left > 0 && inField(left - 1, y))
        --left;
    return QRect(left, top, 0, bottom - top + 1).adjusted(0, 0, image.width() - left - right, 0);
}

// Two pictures of one map agree cell for cell: the colour at the middle of
// each cell of its top view (cols x rows cells) is the same in both.
void expectSameCells(const MapPictures& a, const MapPictures& b, int cols, int rows, const char* what)
{
    ASSERT_FALSE(a.image.isNull());
    ASSERT_FALSE(b.image.isNull()) << what;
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
            for (int dy = -1; dy <= 1 && !same; ++dy)
                for (int dx = -1; dx <= 1 && !same; ++dx)
                    same = picturetest::sameColour(ca, picturetest::colourAt(b.image, at(rb) + QPointF(dx, dy), 0), 8);
            differ += !same;
            marked += !picturetest::sameColour(ca, a.image.pixel(8, 16), 4);
            if (!same && differ <= 5)
                ADD_FAILURE() << what << ": cell " << c << ", " << r << " " << picturetest::hex(ca) << " against "
                              << picturetest::hex(cb);
        }
    EXPECT_EQ(differ, 0) << what;
    EXPECT_GT(marked, 0) << "readings in the top view";
}

// The marks drawn in the frame at a picture's top left (the top view of a
// weld's imaging control): each a patch of colour, at its place in the
// frame (0 … 1 across and down) in its colour.
struct Mark {
    QPointF at;
    QRgb colour;
};
std::vector<Mark> marksInTopView(const QImage& image, int nth = 0)
{
    // The frames one under the other at the picture's left: the runs of
    // light pixels between dark borders down the column x = 8.
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 80; };
    const int x0 = 8;
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < image.height();) {
        while (y < image.height() && dark(x0, y))
            ++y;
        const int from = y;
        while (y < image.height() && !dark(x0, y))
            ++y;
        if (y - from > 10 && from > 0 && y < image.height())
            runs.emplace_back(from, y - 1);
    }
    if (nth >= int(runs.size()))
        return {};
    // Its sides along its first row, clear of what it draws.
    const int top = runs[size_t(nth)].first, bottom = runs[size_t(nth)].second, y0 = top + 1;
    int right = x0, left = x0;
    while (right + 1 < image.width() && !dark(right + 1, y0))
        ++right;
    while (left > 0 && !dark(left - 1, y0))
        --left;
    const QRect frame(QPoint(left, top), QPoint(right, bottom));
    const auto coloured = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
    };
    std::vector<Mark> marks;
    std::vector<bool> taken(size_t(image.width() * image.height()));
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x) {
            if (!coloured(x, y) || taken[size_t(y * image.width() + x)])
                continue;
            // The patch: its coloured pixels joined to this one.
            std::vector<QPoint> todo{{x, y}};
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
                        if (frame.contains(q) && !taken[size_t(q.y() * image.width() + q.x())] && coloured(q.x(), q.y())) {
                            taken[size_t(q.y() * image.width() + q.x())] = true;
                            todo.push_back(q);
                        }
                    }
            }
            marks.push_back({QPointF((sx / n - frame.left()) / frame.width(), (sy / n - frame.top()) / frame.height()),
                             image.pixel(x, y)});
        }
    return marks;
}

// Two pictures of one scan show the same marks in the top view, each at its
// place and in its colour (a patch that touches another of its own colour in
// one picture may stand apart in the other: every patch is looked for, both ways).
void expectSameMarks(const MapPictures& a, const MapPictures& b, const char* what, int frame = 0)
{
    const std::vector<Mark> ma = marksInTopView(a.image, frame), mb = marksInTopView(b.image, frame);
    EXPECT_FALSE(ma.empty()) << "marks in the top view";
    const auto expectEachIn = [what](const std::vector<Mark>& from, const std::vector<Mark>& in, const char* way) {
        for (const Mark& m : from) {
            bool matched = false;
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

// ---- the corrosion map ------------------------------------------------------------

// The wall a read-out names ("Thickness: 19.02 mm"); -1 for none.
double wallOf(const QString& caption)
{
    const QStringList words = caption.split(u' ', Qt::SkipEmptyParts);
    bool ok = false;
    const double v = words.size() >= 2 ? words[words.size() - 2].toDouble(&ok) : 0;
    return ok ? v : -1;
}

void SpecimenScan::corrosion(const Case& c)
{
    // The instrument at the plate's velocity, gate A over 10 ... 35 mm.
    storeSettings(c, "\\Korin3-5\\Digital",
                  {{u"USVelocity", "5920"}, {u"Range", "50"}, {u"aStart", "10"}, {u"aWidth", "25"}});
    sorvikhost::HostShell shell;
    forms::Form* window = online(shell, c);
    ASSERT_NE(window, nullptr);
    // The read-out beside the map, on the wizard's background.
    auto* readout = onAnyForm<forms::Label>("Command1");
    ASSERT_NE(readout, nullptr);
    // The operator's zero: the read-out on the sound wall where the probe
    // starts (the map reads at the echo's leading edge).
    probeAt(0, 100);
    const double zero = specimen().wallAt(0, 100) - wallOf(readout->Caption());
    EXPECT_LT(std::abs(zero), 3) << readout->Caption().toStdString();

    // Over the pit, the thinned region and the sound wall between and beside them.
    std::map<double, int> seen;
    raster(0, 20, 4, 130, 220, 3, [&](float x, float l) {
        const double wall = specimen().wallAt(x, l), read = wallOf(readout->Caption());
        EXPECT_NEAR(read + zero, wall, 0.2) << "X " << x << ", L " << l;
        ++seen[wall];
    });
    EXPECT_EQ(seen.size(), 3u) << "the raster covers the pit, the thinning and the sound wall";
    const MapPictures live = mapPictures(*window, c.control);

    const QString file = savedAndReopened(*window, c);
    forms::Form* pp = shownWith(c.control, "mnuPrintGraphics");
    ASSERT_NE(pp, nullptr) << file.toStdString();
    // The map field of 400 x 40 mm in cells of the scan index, 2 mm.
    const MapPictures reopened = mapPictures(*pp, c.control);
    expectSameCells(live, reopened, 200, 20, "reopened");
    expectSameCells(reopened, printed(*pp, "mnuPrintGraphics"), 200, 20, "printed");
}

// ---- the combined modules' attenuation map ------------------------------------------

// The dB a read-out names ("A = -20 dB"; "A <= 0 dB" is 0); nullopt for none.
std::optional<double> dbOf(const QString& text)
{
    const QStringList w = text.split(u' ', Qt::SkipEmptyParts);
    bool ok = false;
    const double v = w.size() == 4 ? w[2].toDouble(&ok) : 0;
    return ok ? std::optional(v) : std::nullopt;
}

void SpecimenScan::attenuation(const Case& c)
{
    const ports::Specimen& plate = specimen();
    const ports::Specimen::Lamination& lamination = plate.laminations.front();
    // The instrument at the plate's velocity, gate A on the back wall alone
    // (22 ... 28 mm, clear of the lamination's own echoes).
    storeSettings(c, "\\Korin3-5\\Digital",
                  {{u"USVelocity", "5920"}, {u"Range", "50"}, {u"aStart", "22"}, {u"aWidth", "6"}});
    // The gain that keeps the sound wall's echo on the screen.
    storeSettings(c, "\\Korin3-5\\Receiver", {{u"Gain", "22"}});
    sorvikhost::HostShell shell;
    forms::Form* window = online(shell, c);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->controlNamed(QString::fromLatin1(c.control)), nullptr) << "the attenuation map";
    // The read-out beside the map, on the wizard's background.
    auto* readout = onAnyForm<forms::PictureBox>("Picture6");
    ASSERT_NE(readout, nullptr);
    const auto shown = [&]() -> std::optional<double> {
        return readout->placedTexts().empty() ? std::nullopt : dbOf(readout->placedTexts().front().text);
    };
    // Over the lamination and the sound wall before and after it: the back
    // wall shadowed (at least 6 dB down) where the beam lies wholly over the
    // lamination, as on sound wall (within 2 dB: the echo sampled, and noise) a footprint away from it.
    const ports::Specimen::Area& a = lamination.area;
    const double footprint = 2 * plate.beamSigmaMm;
    int shadowed = 0, sound = 0;
    raster(float(a.x), float(a.x + a.width), 4, float(a.l) - 20, float(a.l + a.length) + 20, 4, [&](float x, float l) {
        const auto db = shown();
        ASSERT_TRUE(db) << "X " << x << ", L " << l;
        const double inside = std::min({x - a.x, a.x + a.width - x, l - a.l, a.l + a.length - l});
        if (inside >= footprint) {
            EXPECT_LE(*db, -6) << "X " << x << ", L " << l << " over the lamination";
            ++shadowed;
        } else if (inside <= -footprint) {
            EXPECT_NEAR(*db, 0, 2) << "X " << x << ", L " << l << " on sound wall";
            ++sound;
        }
    });
    EXPECT_GT(shadowed, 10);
    EXPECT_GT(sound, 10);
    const MapPictures live = mapPictures(*window, c.control);

    savedAndReopened(*window, c);
    forms::Form* pp = shownWith(c.control, "mnuPrintGraphics");
    ASSERT_NE(pp, nullptr);
    // The map field of 400 x 40 mm in cells of the scan index, 2 mm.
    const MapPictures reopened = mapPictures(*pp, c.control);
    expectSameCells(live, reopened, 200, 20, "reopened");
    expectSameCells(reopened, printed(*pp, "mnuPrintGraphics"), 200, 20, "printed");
}

// ---- the weld modules ---------------------------------------------------------------

// An indication the on-line window located, as the imaging control was handed it.
struct Indication {
    double along = 0, across = 0, depth = 0;
    int size = 0; // the legend's class: 0 the strongest
};
std::vector<Indication> indicationsIn(const QStringList& log)
{
    std::vector<Indication> out;
    for (const QString& line : log) {
        const QStringList w = line.split(u' ');
        if (w.size() == 5 && (w[0] == u"GetScanPoint" || w[0] == u"AddScanPoint" || w[0] == u"AddIndication"))
            out.push_back({w[1].toDouble(), w[2].toDouble(), w[3].toDouble(), w[4].toInt()});
    }
    return out;
}

// The indications of a hole that lies along the weld from `from` to `to`
// (the module's own frame) at `across`: every one within a footprint of that
// stretch; those within 6 dB of the strongest (three classes) across the weld
// within `acrossTolerance`, the weaker ones coming from the beam's edge; the
// strongest at the hole's depth within 1 mm. Answers the stretch along the
// weld the ones within 6 dB cover.
std::pair<double, double> expectOnTheHole(const std::vector<Indication>& found, double from, double to, double across,
                                          double acrossTolerance, const ports::Specimen::Reflector& hole,
                                          double footprint)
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

// The indications the on-line window handed its imaging control.
std::vector<Indication> indicationsOf(forms::Form& window, const Case& c)
{
    forms::Control* imaging = window.controlNamed(QString::fromLatin1(c.control));
    EXPECT_NE(imaging, nullptr) << c.control;
    return imaging ? indicationsIn(vb::CStr(com::invoke(imaging, u"CallLog", com::CallKind::Get)).split(u'\n'))
                   : std::vector<Indication>{};
}

void SpecimenScan::expectTheSameMarksReopenedAndPrinted(forms::Form& window, const Case& c, int frame)
{
    const MapPictures live = mapPictures(window, c.control);
    savedAndReopened(window, c);
    forms::Form* pp = shownWith(c.control, "mnuPrintGraphics");
    ASSERT_NE(pp, nullptr);
    const MapPictures reopened = mapPictures(*pp, c.control);
    expectSameMarks(live, reopened, "reopened", frame);
    expectSameMarks(reopened, printed(*pp, "mnuPrintGraphics"), "printed", frame);
}

void SpecimenScan::weld(const Case& c)
{
    const ports::Specimen& plate = specimen();
    const float x1 = float(plate.weldMiddle - plate.weldWidth / 2);
    sorvikhost::HostShell shell;
    forms::Form* window = onlineOverTheWeld(shell, c);
    ASSERT_NE(window, nullptr);
    // Beside the side-drilled hole over both legs, from 20 mm before it to 20 mm past it.
    const ports::Specimen::Reflector& hole = plate.reflectors.front();
    ASSERT_EQ(hole.kind, ports::Specimen::Reflector::Kind::Hole);
    const float step = 4;
    raster(64, 103, 3, float(hole.l) - 20, float(hole.l + hole.length) + 20, step, {});
    const auto found = indicationsOf(*window, c);
    ASSERT_FALSE(found.empty()) << "the hole found";
    // The hole in the module's frame: along the weld from the zero, across from the weld's first edge.
    const double lZero = 100, footprint = 2 * plate.beamSigmaMm;
    const auto [first, last] = expectOnTheHole(found, hole.l - lZero, hole.l + hole.length - lZero, hole.x - x1,
                                               footprint + 3, hole, footprint);
    EXPECT_NEAR(last - first, hole.length, step) << "its length along the weld";
    expectTheSameMarksReopenedAndPrinted(*window, c, 0);
}

// The transverse module's beam runs along the weld towards the arm: the hole
// (lying along the weld) answers with its near end.
void SpecimenScan::transverse(const Case& c)
{
    const ports::Specimen& plate = specimen();
    sorvikhost::HostShell shell;
    forms::Form* window = onlineOverTheWeld(shell, c);
    ASSERT_NE(window, nullptr);
    const ports::Specimen::Reflector& hole = plate.reflectors.front();
    const float end = float(hole.l + hole.length);
    raster(float(plate.weldMiddle) - 6, float(plate.weldMiddle) + 6, 3, end + 5, end + 55, 3, {});
    const auto found = indicationsOf(*window, c);
    ASSERT_FALSE(found.empty()) << "the hole's end found";
    // At the hole's end along the weld from the zero (L 100), in the weld's
    // middle (across, from it): within a footprint and a step of the raster.
    const double footprint = 2 * plate.beamSigmaMm;
    expectOnTheHole(found, end - 100, end - 100, 0, footprint + 3, hole, footprint);
    // The top view is the control's second frame, under the scanning pattern.
    expectTheSameMarksReopenedAndPrinted(*window, c, 1);
}

// ---- TOFD ----------------------------------------------------------------------------

// A trace's envelope: each sample's greatest distance from the RF zero line
// (511) within a carrier period either side.
std::vector<double> envelope(const std::vector<int16_t>& samples, const std::vector<int16_t>* less = nullptr)
{
    std::vector<double> e(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        for (size_t j = i >= 3 ? i - 3 : 0; j <= i + 3 && j < samples.size(); ++j)
            e[i] = std::max(e[i], std::abs(double(samples[j]) - (less ? (*less)[j] : 511)));
    return e;
}
int strongestIn(const std::vector<double>& e, int from, int to)
{
    int best = std::max(0, from);
    for (int i = best; i < std::min(to, int(e.size())); ++i)
        if (e[size_t(i)] > e[size_t(best)])
            best = i;
    return best;
}

void SpecimenScan::tofd(const Case& c)
{
    const ports::Specimen& plate = specimen();
    const ports::Specimen::Reflector& notch = plate.reflectors.back();
    ASSERT_EQ(notch.kind, ports::Specimen::Reflector::Kind::Notch);
    // The pair 60 mm apart.
    const double separation = 60; // Base2 as the table stores it
    sorvikhost::HostShell shell;
    forms::Form* window = online(shell, c);
    ASSERT_NE(window, nullptr);
    press(*window, "cmdStart");
    // Along the weld, its middle between the probes, from 30 mm before the notch to 30 mm past it.
    raster(float(plate.weldMiddle), float(plate.weldMiddle), 1, float(notch.l) - 30, float(notch.l + notch.length) + 30,
           2, {});
    forms::test::pressKey(*window, forms::vbKeyEscape);
    HostFixture::settle();
    saveAsOffered(*window, QString::fromLatin1(c.offered));
    const QByteArray bytes = testsupport::readHostFile(sys::hostPath(resultsFile(c)));
    const qsizetype block = bytes.lastIndexOf("TFD1");
    ASSERT_GT(block, 0);
    const auto scan = tofd::readFile(QByteArrayView(bytes).sliced(block));
    ASSERT_TRUE(scan) << "the map's block";

    // The times of the waves by the specimen (µs after the pulse, the delay line's as well).
    const double delay = ports::Simulation::kDefaultProbeDelayUs, half = separation / 2;
    const auto time = [&](double depth, double beside) {
        return delay + 2 * std::sqrt(half * half + depth * depth + beside * beside) * 1000 / plate.velocity;
    };
    const double lateral = time(0, 0), backWall = time(plate.thicknessMm, 0);
    // Beside the notch along the weld (mm) for a trace; the position is L from the walk's zero, L 0.
    const auto besideOf = [&](const tofd::Trace& t) {
        return double(t.position) - std::clamp(double(t.position), notch.l, notch.l + notch.length);
    };
    // The time base from a trace far from the notch: its lateral wave and
    // back wall where the specimen puts them.
    const tofd::Trace* clean = nullptr;
    for (const tofd::Trace& t : scan->traces)
        if (std::abs(besideOf(t)) > 25)
            clean = &t;
    ASSERT_NE(clean, nullptr);
    const std::vector<double> sound = envelope(clean->samples);
    const int bw = strongestIn(sound, int(sound.size() / 10), int(sound.size()));
    const int lw = strongestIn(sound, bw / 2, bw - 30);
    ASSERT_GT(sound[size_t(lw)], 20) << "the lateral wave";
    ASSERT_GT(sound[size_t(bw)], sound[size_t(lw)]) << "the back wall, stronger";
    const auto sampleOf = [&](double us) { return int(std::lround(lw + (us - lateral) * (bw - lw) / (backWall - lateral))); };

    // What each trace holds beyond the sound wall's: the notch's two tips
    // over it, their arcs later past its ends, nothing far from it.
    int over = 0, arcs = 0;
    double arc = 0, arcNoise = 0; // summed over the traces a little past the ends: one may be noisy
    for (const tofd::Trace& t : scan->traces) {
        const double beside = besideOf(t);
        SCOPED_TRACE(testing::Message() << "at " << t.position << " mm along, " << beside << " mm beside the notch");
        const std::vector<double> tips = envelope(t.samples, &clean->samples);
        const double noise = tips[size_t(strongestIn(tips, lw / 2, lw - 40))] + 2;
        if (std::abs(beside) < 0.5) {
            ++over;
            for (double depth : {notch.depth, notch.depth + notch.height}) {
                const int at = sampleOf(time(depth, 0));
                const int peak = strongestIn(tips, at - 8, at + 9);
                // Within about a carrier period: the two tips' echoes overlap, in opposite phase.
                EXPECT_NEAR(peak, at, 6) << "the tip " << depth << " mm deep";
                EXPECT_GT(tips[size_t(peak)], 5 * noise);
            }
        } else if (std::abs(beside) >= 6 && std::abs(beside) <= 8) {
            ++arcs;
            const int at = sampleOf(time(notch.depth, beside)), under = sampleOf(time(notch.depth, 0));
            EXPECT_GT(at, under + 2) << "later than over the notch";
            arc += tips[size_t(strongestIn(tips, at - 2, at + 3))];
            arcNoise += noise;
        } else if (std::abs(beside) > 25) {
            EXPECT_LT(tips[size_t(strongestIn(tips, lw, bw))], 3 * noise) << "nothing but the sound wall";
        }
    }
    EXPECT_GT(over, 5);
    EXPECT_GT(arcs, 2);
    EXPECT_GT(arc, 2 * arcNoise) << "the arcs of the top tip past the notch's ends";
}

// ---- the long-weld module --------------------------------------------------------------

// The long-weld module gates, on each place beside the weld, the leg of the
// beam that crosses the weld's edge: from its zone before the weld the hole
// answers on the second leg and on the third, each at its place in the weld.
void SpecimenScan::longWeld(const Case& c)
{
    const ports::Specimen& plate = specimen();
    const float x1 = float(plate.weldMiddle - plate.weldWidth / 2);
    sorvikhost::HostShell shell;
    forms::Form* window = onlineOverTheWeld(shell, c);
    ASSERT_NE(window, nullptr);
    const ports::Specimen::Reflector& hole = plate.reflectors.front();
    ASSERT_EQ(hole.kind, ports::Specimen::Reflector::Kind::Hole);
    // From the third leg's reach up to the probe's front at the weld's
    // edge, from 8 mm before the hole to 8 mm past it along the weld.
    const float step = 4, across = 3;
    raster(40, 76, across, float(hole.l) - 8, float(hole.l + hole.length) + 8, step, {});
    // The places the indications came from: each tick's drawing after its
    // points carries the distance to the zone's inner limit, the probe's
    // front at the weld's first edge (X1 + 13 - 13).
    std::map<int, int> legs; // by pairs of legs, 0 the first and second, 1 the third
    int pending = 0;
    forms::Control* imaging = window->controlNamed(QString::fromLatin1(c.control));
    ASSERT_NE(imaging, nullptr);
    for (const QString& line : vb::CStr(com::invoke(imaging, u"CallLog", com::CallKind::Get)).split(u'\n')) {
        const QStringList w = line.split(u' ');
        if (w[0] == u"AddScanPoint")
            ++pending;
        else if (w[0] == u"DrawIndication" && w.size() > 2 && pending > 0) {
            const double x = x1 - 13 - w[2].toDouble();
            legs[int(std::floor((hole.x - x) / (2 * plate.thicknessMm)))] += std::exchange(pending, 0);
        }
    }
    const auto found = indicationsOf(*window, c);
    ASSERT_FALSE(found.empty()) << "the hole found";
    EXPECT_GT(legs[0], 0) << "on the first two legs";
    EXPECT_GT(legs[1], 0) << "on the third";
    const double lZero = 100, footprint = 2 * plate.beamSigmaMm;
    const auto [first, last] = expectOnTheHole(found, hole.l - lZero, hole.l + hole.length - lZero, hole.x - x1,
                                               footprint + across, hole, footprint);
    EXPECT_NEAR(last - first, hole.length, step) << "its length along the weld";
    expectTheSameMarksReopenedAndPrinted(*window, c, 0);
}

// ---- the weld along X ----------------------------------------------------------------

// Where each module's probe window draws the weld edge (L), which way its
// beam goes from the probe along L, and where its frame along the weld
// starts: at X 0, or (round a nozzle) the stored base back from X 0.
struct EdgeAlongX {
    const char* library;
    float edgeL;
    float towardsL; // -1 towards the arm, +1 away from it
    float base;     // > 0: along the weld is base - X
};
constexpr EdgeAlongX kEdgesAlongX[] = {{"Golith06", 60, -1, 0}, {"Calden06", 60, -1, 0}, {"Trask06", 140, 1, 220}};

// The planar, expert and nozzle modules: the zero with the probe's front
// (13 mm ahead of its index point) at the weld edge, the probe walked along
// the weld over the hole that lies along X in it, beyond the X-value on both legs.
void SpecimenScan::weldAlongX(const Case& c)
{
    const ports::Specimen& plate = specimen();
    const EdgeAlongX* edge = nullptr;
    for (const EdgeAlongX& e : kEdgesAlongX)
        if (qstrcmp(e.library, c.library) == 0)
            edge = &e;
    ASSERT_NE(edge, nullptr);
    // The hole along X in the weld beyond the edge, the way the beam goes.
    const ports::Specimen::Reflector* hole = nullptr;
    for (const ports::Specimen::Reflector& r : plate.reflectors)
        if (r.width > 0 && (r.l - edge->edgeL) * edge->towardsL > 0 && std::abs(r.l - edge->edgeL) < 20)
            hole = &r;
    ASSERT_NE(hole, nullptr) << "a hole in the weld along X";
    // The location monitor's zero: the probe's front at the edge.
    sorvikhost::HostShell shell;
    forms::Form* window = onlineZeroedAt(shell, c, walkOf(c.library), 50, edge->edgeL - 13 * edge->towardsL);
    ASSERT_NE(window, nullptr);
    // Along the weld from 18 mm before the hole to 18 mm past it (the places
    // nearest its ends 2 mm off them); across from the X-value (14 mm from
    // the edge) to 41 mm from it: both legs. As in the weld along L, across
    // the weld first at each place along it: a trace the position control
    // pairs with the place before lies a raster step off across the weld.
    const float step = 4;
    for (float x = float(hole->x) - 18; x <= float(hole->x + hole->width) + 18 + 1e-3f; x += step)
        for (float d = 14; d <= 41; d += 3)
            probeAt(x, edge->edgeL - edge->towardsL * d);
    const auto found = indicationsOf(*window, c);
    ASSERT_FALSE(found.empty()) << "the hole found";
    const double footprint = 2 * plate.beamSigmaMm;
    const double from = edge->base > 0 ? edge->base - hole->x - hole->width : hole->x;
    const auto [first, last] = expectOnTheHole(found, from, from + hole->width, std::abs(hole->l - edge->edgeL),
                                               footprint + 3, *hole, footprint);
    EXPECT_NEAR(last - first, hole->width, step) << "its length along the weld";
    expectTheSameMarksReopenedAndPrinted(*window, c, 0);
}

// ---- the floor map ---------------------------------------------------------------------

// The floor map's level of each cell is its trace's peak in gate A (0 the
// strongest, 254 none): with the gate on the back wall alone, the cells over
// the lamination read its shadow, the sound floor's cells the back wall.
void SpecimenScan::floorMap(const Case& c)
{
    const ports::Specimen& plate = specimen();
    const ports::Specimen::Lamination& lamination = plate.laminations.back();
    const ports::Specimen::Area& a = lamination.area;
    const float zeroLine = 900, base = 220, cell = base / 100;
    ASSERT_GT(zeroLine - a.l - a.length, 0) << "the lamination under the map's frame";
    // Gate A on the back wall alone (22 ... 28 mm) and the gain that keeps
    // the sound floor's back wall on the screen.
    storeSettings(c, "\\Korin3-5\\Digital",
                  {{u"USVelocity", "5920"}, {u"Range", "50"}, {u"aStart", "22"}, {u"aWidth", "6"}});
    storeSettings(c, "\\Korin3-5\\Receiver", {{u"Gain", "28"}});
    // The panel's gate A switched on; the zero line at L 900 on the location monitor.
    modulewalk::ModuleWalk m = walkOf(c.library);
    m.panelKeys = modulewalk::kGateA;
    sorvikhost::HostShell shell;
    forms::Form* window = onlineZeroedAt(shell, c, m, float(a.x), zeroLine);
    ASSERT_NE(window, nullptr);
    forms::Control* map = window->controlNamed(QString::fromLatin1(c.control));
    ASSERT_NE(map, nullptr) << "the floor map";

    // Over the lamination and the sound floor round it.
    std::vector<std::pair<float, float>> places;
    raster(float(a.x) - 15, float(a.x + a.width) + 15, 5, float(a.l) - 15, float(a.l + a.length) + 15, 5,
           [&](float x, float l) { places.emplace_back(x, l); });
    const MapPictures live = mapPictures(*window, c.control);
    ASSERT_FALSE(live.image.isNull());

    // Each place's cell read against the legend: the level whose colour it shows.
    std::vector<QRgb> legend;
    for (int16_t level = 0; level <= 254; ++level) {
        vb::Variant args[] = {level};
        // The system's colour: red + 256 green + 65536 blue.
        const uint32_t system = uint32_t(vb::CLng(com::invokeByRef(map, u"ScaleColor", com::CallKind::Method, args)));
        legend.push_back(qRgb(int(system & 0xFF), int((system >> 8) & 0xFF), int((system >> 16) & 0xFF)));
    }
    const auto levelOf = [&](QRgb rgb) {
        int best = -1, distance = 1 << 30;
        for (int level = 0; level < int(legend.size()); ++level) {
            const int d = std::abs(qRed(legend[size_t(level)]) - qRed(rgb)) +
                          std::abs(qGreen(legend[size_t(level)]) - qGreen(rgb)) +
                          std::abs(qBlue(legend[size_t(level)]) - qBlue(rgb));
            if (d < distance)
                distance = d, best = level;
        }
        return distance <= 12 ? best : -1;
    };
    // The map's field: L (zero line minus the probe's L) across, X down.
    // its margins alike on each side.
    const QRect view = topView(live.image);
    const QRect field(view.left(), view.top(), live.image.width() - 2 * view.left(),
                      live.image.height() - 2 * view.top());
    const auto levelAt = [&](float x, float l) {
        const int col = int(std::floor((zeroLine - l) / cell)), row = int(std::floor(x / cell));
        const QPointF at(field.left() + (col + 0.5) * field.width() / 100, field.top() + (row + 0.5) * field.height() / 100);
        return levelOf(picturetest::colourAt(live.image, at, 0));
    };
    const double footprint = 2 * plate.beamSigmaMm;
    std::vector<int> sound, shadowed;
    for (const auto& [x, l] : places) {
        const double inside = std::min({x - a.x, a.x + a.width - x, l - a.l, a.l + a.length - l});
        const int level = levelAt(x, l);
        EXPECT_GE(level, 0) << "X " << x << ", L " << l << ": a colour of the legend";
        if (inside >= footprint)
            shadowed.push_back(level);
        else if (inside <= -footprint)
            sound.push_back(level);
    }
    ASSERT_GT(sound.size(), 10u);
    ASSERT_GT(shadowed.size(), 10u);
    std::vector<int> sorted = sound;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const int floorLevel = sorted[sorted.size() / 2];
    // The sound floor's back wall on the screen, not clipped: a level between the ends.
    EXPECT_GT(floorLevel, 10);
    EXPECT_LT(floorLevel, 200);
    for (int level : sound)
        EXPECT_NEAR(level, floorLevel, 10) << "a sound cell beside the lamination";
    // Weaker than the sound floor, well past its sound cells' spread.
    for (int level : shadowed)
        EXPECT_GE(level, floorLevel + 30) << "a cell over the lamination";

    savedAndReopened(*window, c);
    forms::Form* pp = shownWith(c.control, "mnuIP");
    ASSERT_NE(pp, nullptr);
    const MapPictures reopened = mapPictures(*pp, c.control);
    expectSameCells(live, reopened, 100, 100, "reopened");
    expectSameCells(reopened, printed(*pp, "mnuPrint"), 100, 100, "printed");
}

TEST_P(SpecimenScan, ShowsWhatTheSpecimenHoldsWhereItLies)
{
    const Case& c = GetParam();
    switch (c.family) {
    case Family::Corrosion: corrosion(c); break;
    case Family::Attenuation: attenuation(c); break;
    case Family::Weld: weld(c); break;
    case Family::Transverse: transverse(c); break;
    case Family::Tofd: tofd(c); break;
    case Family::LongWeld: longWeld(c); break;
    case Family::WeldAlongX: weldAlongX(c); break;
    case Family::FloorMap: floorMap(c); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, SpecimenScan, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.library); });

} // namespace
