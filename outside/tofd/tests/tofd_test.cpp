// The on-line TOFD map on a form: its members by dispid and by name, traces kept to their set-up length and only
// while scanning, the scan written as a whole new file, and a recorded scan loaded into the post-processing map,
// which draws it alike; the picture kept and added to trace by trace.
#include "classes.h"
#include "scans.h"
#include "windows.h"
#include "tofdctrl.h"
#include "tofdppctrl.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/testing.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tofd;
using namespace tofd::testing;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TofdTest : public ::testing::Test {
protected:
    TofdTest() : tofd(kClasses[0]), tofdpp(kClasses[1])
    {
        online.Show();
        post.Show();
        forms::DoEvents();
    }
    ~TofdTest() override
    {
        online.Unload();
        post.Unload();
    }
    TofdCtrl* t() { return online.Tofd1; }
    void setup(int32_t points)
    {
        t()->SetupScan(Millimetres, 60, 8, 20, points, 2, 5920, 100);
    }
    // The traces of the sample scan, as the view adds them tick by tick.
    void record(const Scan& s)
    {
        t()->StartScan();
        for (const Trace& tr : s.traces) {
            float position = tr.position;
            t()->AddAScan(position, tr.direction, tr.samples);
        }
        t()->StopScan();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    com::ClassRegistration tofd, tofdpp;
    forms::test::Harness harness;
    OnLineWindow online;
    PostWindow post;
    QTemporaryDir dir;
};

TEST_F(TofdTest, EveryMemberAnswersByDispidAndByName)
{
    vb::Array<int16_t> samples(0, 299);
    samples(0) = 5;
    const QString file = path(QStringLiteral("scan.tfd"));
    struct Member {
        int dispid;
        const char* name;
        com::CallKind kind;
        std::vector<vb::Variant> args;
        QString logged;
    };
    const Member members[] = {
        {dispid::tofd::WorkMode, "WorkMode", com::CallKind::Let, {int16_t(1)}, "WorkMode 1"},
        {dispid::tofd::SetupScan, "SetupScan", com::CallKind::Method,
         {int32_t(0), 60.0f, 8.0f, 20.0f, int32_t(300), 2.0f, 5920.0f, int16_t(4)},
         "SetupScan 0 60 8 20 300 2 5920 4"},
        {dispid::tofd::Palette, "Palette", com::CallKind::Let, {int16_t(1)}, "Palette 1"},
        {dispid::tofd::StartScan, "StartScan", com::CallKind::Method, {}, "StartScan"},
        {dispid::tofd::AddAScan, "AddAScan", com::CallKind::Method, {12.5f, -1.0f, samples}, "AddAScan 12.5 -1 300"},
        {dispid::tofd::StopScan, "StopScan", com::CallKind::Method, {}, "StopScan"},
        {dispid::tofd::AppendDataToFile, "AppendDataToFile", com::CallKind::Method, {file},
         "AppendDataToFile " + file},
    };
    for (const Member& m : members) {
        EXPECT_EQ(com::memberOfDispid(t()->metaObject(), m.dispid), QLatin1String(m.name)) << m.dispid;
        std::vector<vb::Variant> byId = m.args, byName = m.args;
        com::invokeByRef(t(), m.dispid, m.kind, byId);
        EXPECT_EQ(t()->callLog().last(), m.logged) << m.name << " by dispid";
        com::invokeByRef(t(), QString::fromLatin1(m.name), m.kind, byName);
        EXPECT_EQ(t()->callLog().last(), m.logged) << m.name << " by name";
    }
    EXPECT_EQ(com::memberOfDispid(t()->metaObject(), dispid::tofd::ScanLength), QLatin1String("ScanLength"));
    EXPECT_TRUE(vb::CBool(com::invoke(t(), dispid::tofd::ScanLength, com::CallKind::Get)));
    EXPECT_EQ(vb::CInt(com::invoke(t(), dispid::tofd::Palette, com::CallKind::Get)), 1);
    // The StartScan by name began a new scan: the trace added by dispid and the one added by name.
    std::vector<int16_t> kept(300, 0);
    kept[0] = 5;
    ASSERT_EQ(t()->TraceCount(), 2);
    for (const Trace& tr : t()->scan().traces)
        EXPECT_EQ(tr, (Trace{12.5f, ToLeft, kept}));
    EXPECT_EQ(contentOf(file), fileBytes(t()->scan()));
}

TEST_F(TofdTest, ARecordedScanLoadsIntoThePostProcessingMapWhichDrawsItAlike)
{
    const Scan sample = sampleScan(100);
    t()->setWorkMode(OnLineMode);
    setup(300);
    t()->setPalette(Thermal);
    record(sample);
    ASSERT_EQ(t()->TraceCount(), 100);

    QString file = path(QStringLiteral("scan.tfd"));
    ASSERT_TRUE(t()->AppendDataToFile(file));
    const QByteArray first = contentOf(file);
    ASSERT_TRUE(t()->AppendDataToFile(file));
    EXPECT_EQ(contentOf(file), first) << "the same scan gives the same bytes";

    EXPECT_EQ(post.ctrlTOFD->LoadFromFile(file), Loaded);
    EXPECT_EQ(post.ctrlTOFD->scan().traces, t()->scan().traces);
    EXPECT_EQ(post.ctrlTOFD->Palette(), Thermal);
    forms::DoEvents();
    const QImage onlineMap = forms::test::grab(*t()), postMap = forms::test::grab(*post.ctrlTOFD);
    ASSERT_EQ(onlineMap.size(), postMap.size());
    // Each trace shows alike on both: its column on-line equals its column after loading.
    const Processing none;
    const Processed shown = process(sample, none);
    const MapFrame frame(sample, shown, none, postMap.size());
    for (int x = 0; x < onlineMap.width(); ++x) {
        // The map runs over 0 ... 200 mm: the last columns lie beyond the scan.
        const int trace = t()->columnTraces()[size_t(x)];
        if (trace < 0) {
            EXPECT_GT(x, 410);
            continue;
        }
        const int post = frame.columnOf(trace);
        for (int y = 0; y < onlineMap.height(); ++y)
            ASSERT_EQ(onlineMap.pixel(x, y), postMap.pixel(post, y)) << "trace " << trace << " row " << y;
    }
    // Thermal: the strongest echoes are not grey.
    bool coloured = false;
    for (int x = 0; x < postMap.width() && !coloured; x += 3)
        for (int y = 0; y < postMap.height() && !coloured; ++y) {
            const QRgb c = postMap.pixel(x, y);
            coloured = qRed(c) != qGreen(c) || qGreen(c) != qBlue(c);
        }
    EXPECT_TRUE(coloured);
}

TEST_F(TofdTest, TracesKeepTheirSetUpLengthAndComeOnlyWhileScanning)
{
    setup(300);
    std::vector<int16_t> longTrace(1600, 7), shortTrace(10, 3);
    float at = 1;
    t()->AddAScan(at, 0, longTrace);
    EXPECT_FALSE(t()->ScanLength()) << "before StartScan";
    t()->StartScan();
    t()->AddAScan(at, 0, longTrace);
    t()->AddAScan(at, 1, shortTrace);
    ASSERT_EQ(t()->TraceCount(), 2);
    EXPECT_EQ(t()->scan().traces[0].samples, std::vector<int16_t>(300, 7)) << "cut to the set-up length";
    std::vector<int16_t> padded(300, 0);
    std::fill_n(padded.begin(), 10, int16_t(3));
    EXPECT_EQ(t()->scan().traces[1].samples, padded) << "a short trace ends in zeros";
    t()->StopScan();
    t()->AddAScan(at, 0, longTrace);
    EXPECT_EQ(t()->TraceCount(), 2) << "after StopScan";

    // A count beyond 1600 keeps 1600, whatever the caller hands over.
    int32_t points = 5000;
    t()->SetupScan(Inches, 2.4f, 8, 20, points, 2, 5920, 4);
    EXPECT_EQ(points, 5000);
    t()->StartScan();
    EXPECT_FALSE(t()->ScanLength()) << "a new scan";
    std::vector<int16_t> huge(2000, 1);
    t()->AddAScan(at, 0, std::span<const int16_t>(huge));
    EXPECT_EQ(t()->scan().traces[0].samples.size(), 1600u);

    // A set-up that gives its samples no times (no velocity, no range) is refused: the map keeps the one it had,
    // and what it writes reads back.
    const tofd::Setup kept = t()->scan().setup;
    t()->SetupScan(Inches, 2.4f, 8, 20, points, 2, 0, 4);
    t()->SetupScan(Inches, 2.4f, 8, 0, points, 2, 233, 4);
    EXPECT_EQ(t()->scan().setup, kept);
    EXPECT_TRUE(readFile(fileBytes(t()->scan())));
}

TEST_F(TofdTest, TheScanIsTheWholeContentOfTheFileAndAWriteIntoNoFolderFails)
{
    setup(300);
    record(sampleScan(30));
    QString file = path(QStringLiteral("scan.tfd"));
    ASSERT_TRUE(t()->AppendDataToFile(file));
    record(sampleScan(3));
    ASSERT_TRUE(t()->AppendDataToFile(file));
    EXPECT_EQ(contentOf(file), fileBytes(t()->scan())) << "a shorter scan replaces the longer one whole";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"scan.tfd"}) << "nothing left beside it";

    QString nowhere = path(QStringLiteral("missing/scan.tfd"));
    EXPECT_FALSE(t()->AppendDataToFile(nowhere));
    EXPECT_FALSE(QFile::exists(nowhere));
}

// A picture painted after every trace equals the one drawn whole from the same scan; it is drawn whole only
// when the scan starts, first moves, runs past the columns' span or the palette changes.
TEST_F(TofdTest, ThePictureIsKeptAndTakesEachTraceAsItComes)
{
    const Scan sample = sampleScan(1);
    std::vector<float> positions(5, 0.f); // standing still first
    for (float p = 0; p <= 150; p += 1.5f) // on past the region length of 100 mm
        positions.push_back(p);
    for (float p = 150; p >= 120; p -= 1.5f) // back over what was drawn
        positions.push_back(p);
    positions.push_back(40); // a jump back, then one over columns not drawn yet
    positions.push_back(200);

    OnLineWindow whole;
    whole.Show();
    for (TofdCtrl* map : {t(), whole.Tofd1}) {
        int32_t points = 300;
        map->SetupScan(Millimetres, 60, 8, 20, points, 2, 5920, 100);
        map->StartScan();
    }
    forms::DoEvents();
    const int before = t()->wholeDraws();
    std::vector<std::vector<int16_t>> traces;
    for (size_t i = 0; i < positions.size(); ++i) {
        // Each trace differs from the one before, so a column left stale shows.
        traces.push_back(sample.traces[0].samples);
        traces.back()[size_t(20 + i % 200)] = int16_t(i % 2 ? 1023 : 0);
        float position = positions[i];
        t()->AddAScan(position, 0, traces.back());
        forms::DoEvents();
    }
    for (size_t i = 0; i < positions.size(); ++i) {
        float position = positions[i];
        whole.Tofd1->AddAScan(position, 0, traces[i]);
    }
    forms::DoEvents();
    EXPECT_EQ(t()->wholeDraws() - before, 2) << "the scan moved, and it ran past 100 mm";
    EXPECT_EQ(forms::test::grab(*t()), forms::test::grab(*whole.Tofd1));
    const std::vector<int32_t>& columns = t()->columnTraces();
    EXPECT_EQ(std::count(columns.begin(), columns.end(), -1), 0) << "every column between 0 and 200 mm shows a trace";
    EXPECT_EQ(columns.back(), int32_t(positions.size() - 1));

    t()->setPalette(Thermal);
    whole.Tofd1->setPalette(Thermal);
    forms::DoEvents();
    EXPECT_EQ(t()->wholeDraws() - before, 3);
    EXPECT_EQ(forms::test::grab(*t()), forms::test::grab(*whole.Tofd1));
    whole.Unload();
}

// 1600 samples on 320 rows: a row stands for five, and shows the one farthest from the centre line, so a
// one-sample spike between the rows' middles shows on both maps, positive or negative.
TEST_F(TofdTest, AnEchoShorterThanARowStillShows)
{
    Scan scan;
    scan.setup = {0, 60, 8, 20, 1600, 2, 5920, 100};
    for (int i = 0; i < 3; ++i) {
        Trace t{float(50 * i), 0, std::vector<int16_t>(1600, int16_t(kCentreLine))};
        t.samples[801] = i == 1 ? 0 : 1023;
        t.samples[1201] = int16_t(kCentreLine + 20); // 8 %: the centre line's level
        scan.traces.push_back(t);
    }
    int32_t points = 1600;
    t()->SetupScan(Millimetres, 60, 8, 20, points, 2, 5920, 100);
    record(scan);
    QString file = path(QStringLiteral("spike.tfd"));
    ASSERT_TRUE(t()->AppendDataToFile(file));
    ASSERT_EQ(post.ctrlTOFD->LoadFromFile(file), Loaded);
    forms::DoEvents();
    const auto colours = levelColours(Display{});
    const QImage online = forms::test::grab(*t()), loaded = forms::test::grab(*post.ctrlTOFD);
    const Processing none;
    const Processed shown = process(scan, none);
    for (const QImage& img : {online, loaded}) {
        const std::vector<int> middles = rowSamples(MapFrame(scan, shown, none, img.size()));
        ASSERT_EQ(std::count(middles.begin(), middles.end(), 801), 0) << "no row has the spike in its middle";
        const std::vector<RowSpan> spans = rowSpans(MapFrame(scan, shown, none, img.size()));
        const auto row = [&](int sample) {
            return int(std::find_if(spans.begin(), spans.end(),
                                    [&](const RowSpan& s) { return s.first <= sample && sample <= s.last; })
                       - spans.begin());
        };
        const int spike = row(801), quiet = row(1201);
        ASSERT_LT(spike, img.height());
        // The first trace's column, and the second's with its negative spike.
        const int first = &img == &online ? 0 : 2, second = &img == &online ? int(50.f / 100 * img.width())
                                                                              : img.width() / 2;
        EXPECT_EQ(img.pixel(first, spike), colours[12]);
        EXPECT_EQ(img.pixel(second, spike), colours[0]);
        EXPECT_EQ(img.pixel(first, quiet), colours[6]);
        EXPECT_EQ(img.pixel(first, spike - 2), colours[6]);
    }
}

} // namespace
