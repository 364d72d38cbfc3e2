// The TOFD map as the operator reads it: a tip's half-waves recorded tick by
// tick through the on-line view on the recording instrument, saved, reopened
// in the post-processing window (at each contrast) and printed. The centre
// line shows in the palette's middle, a positive half-wave in its upper half
// and a negative one in its lower half, on screen and on paper.
#include "inspform_tofd.h"
#include "module_pesko.h"
#include "pesko.h"
#include "ppform_pesko.h"

#include "monitorfixture.h"
#include "recordinginstrument.h"

#include <tests/picture/picture.h>

#include <outside/gastrow/classes.h>
#include <outside/orwen/classes.h>
#include <outside/quillon/classes.h>
#include <outside/reportprinter/classes.h>
#include <outside/tofd/classes.h>
#include <outside/tofd/map.h>
#include <outside/tofd/tofdctrl.h>
#include <outside/tofd/tofdppctrl.h>

#include <forms/menu.h>
#include <print/printers.h>
#include <system/paths.h>
#include <testsupport/pdf.h>

#include <QDir>

namespace pesko06::pictures {
namespace {

using picturetest::Cell;
using picturetest::Picture;

const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Tofd\\");
constexpr int kTracePoints = 300;

// The grey palette read as three classes: the centre line is level 6, a
// half-wave lies two levels or more above or below it.
picturetest::Legend halves()
{
    const auto colours = tofd::levelColours(tofd::Display{});
    picturetest::Legend legend;
    legend.classes.push_back({QStringLiteral("negative"), colours[2], {colours.begin(), colours.begin() + 5}});
    legend.classes.push_back({QStringLiteral("centre line"), colours[6], {}});
    legend.classes.push_back({QStringLiteral("positive"), colours[10], {colours.begin() + 8, colours.end()}});
    return legend;
}

class TofdPictures : public tmpl::test::MonitorFixture, public picturetest::ScanPictures {
protected:
    TofdPictures()
    {
        QDir(sys::hostPath(kFolder)).removeRecursively();
        start<Inspector>();
        for (const auto& [name, v] : {std::pair<const char*, float>{"Base1", 80}, {"Base2", 60},
                                      {"RegionLength", 100}, {"Avg", 0}, {"AlongWeld", 1}})
            inspector->param(QString::fromLatin1(name))->setValue(v);
        static_cast<Inspector&>(*inspector).SetXZero(5);
        inspector->SetCoordZero(10);
        instrument->trace.assign(kTracePoints, 0);
        savedPrinters = tmpl::PPWindow::printerSource();
        tmpl::PPWindow::printerSource() = {[] { return QList<print::PrinterInfo>{{QStringLiteral("PDF"), {}, {}}}; },
                                           [] { return QStringLiteral("PDF"); }};
        // The instrument before the page loads: the view takes it at the attach.
        form.m_dravik = instrument;
        open(form);
        press("cmdStart");
    }
    ~TofdPictures() override
    {
        if (reader)
            reader->CloseModule();
        forms::UnloadForms();
        tmpl::PPWindow::printerSource() = savedPrinters;
    }

    tofd::TofdCtrl& onlineMap() { return *qobject_cast<tofd::TofdCtrl*>(com::qobjectOf(form.Tofd1.get())); }
    int traceOf(const Cell& c) const
    {
        for (size_t i = 0; i < recorded.size(); ++i)
            if (recorded[i].l == c.l && recorded[i].x == c.x)
                return int(i);
        return -1;
    }
    // The row showing the cell's sample in a frame.
    static int rowOf(const tofd::MapFrame& frame, const Cell& c) { return rowOf(tofd::rowSamples(frame), c); }
    static int rowOf(const std::vector<int>& rows, const Cell& c)
    {
        return int(std::find(rows.begin(), rows.end(), int(c.x)) - rows.begin());
    }

    // One tick with the probes at the cell's L: a trace on the centre line
    // whose samples about the cell's are its reading (a share of full scale).
    void record(const Cell& c) override
    {
        std::vector<int16_t> samples(kTracePoints, int16_t(tofd::kCentreLine));
        for (int k = int(c.x) - 8; k <= int(c.x) + 8; ++k)
            samples[size_t(k)] =
                int16_t(std::clamp<long>(std::lround(tofd::kCentreLine + c.reading * tofd::kFullScale), 0, 1023));
        instrument->averaged = samples;
        probe->MoveTo(5, float(10 + c.l));
        form.Timer1_Tick();
        forms::DoEvents();
        recorded.push_back(c);
    }
    Picture online() override
    {
        forms::DoEvents();
        tofd::TofdCtrl& map = onlineMap();
        const QImage image = forms::test::grab(map);
        const std::vector<int32_t> columns = map.columnTraces();
        const tofd::Processing none;
        const tofd::Processed nothing;
        const std::vector<int> rows = tofd::rowSamples(tofd::MapFrame(map.scan(), nothing, none, image.size()));
        return {QStringLiteral("on-line"), image, halves(), [this, columns, rows](const Cell& c) {
                    // The middle of the columns showing the cell's trace.
                    const auto first = std::find(columns.begin(), columns.end(), traceOf(c));
                    const auto last = std::find_if(first, columns.end(), [&](int32_t t) { return t != traceOf(c); });
                    return QPointF(double(first - columns.begin() + last - columns.begin() - 1) / 2, rowOf(rows, c));
                }};
    }
    QString save() override
    {
        press("CmdStop");
        harness.whenModal([](forms::Form& dialog) { forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK"))); });
        press("cmdSave");
        EXPECT_EQ(harness.modalPending(), 0u);
        const QStringList files = QDir(sys::hostPath(kFolder)).entryList({QStringLiteral("*.t06")}, QDir::Files);
        return files.size() == 1 ? kFolder + files[0] : QString();
    }
    PPForm& pp() { return *qobject_cast<PPForm*>(peskoModule().postProcessingWindow.get()); }
    tofd::TofdPPCtrl& ppMap() { return *qobject_cast<tofd::TofdPPCtrl*>(pp().map()); }
    // Where a cell lies on a picture of the post-processing map of that size.
    std::function<QPointF(const Cell&)> placeOn(QSize size)
    {
        const tofd::Scan scan = ppMap().scan();
        return [this, scan, size](const Cell& c) {
            const tofd::Processing none;
            const tofd::Processed shown = tofd::process(scan, none);
            const tofd::MapFrame frame(scan, shown, none, size);
            return QPointF(frame.columnOf(traceOf(c)), rowOf(frame, c));
        };
    }
    Picture postProcessing(const QString& where)
    {
        forms::DoEvents();
        const QImage image = forms::test::grab(ppMap());
        return {where, image, halves(), placeOn(image.size())};
    }
    Picture reopened(const QString& file) override
    {
        reader = com::make<Reader>();
        QString name = file;
        EXPECT_TRUE(bool(reader->LoadFromFile(name)));
        return postProcessing(QStringLiteral("post-processing"));
    }
    void print() override { pp().mnuPrintGraphics->click(); }
    // Current Map: the data page, then the map's page.
    int printedPage() const override { return 2; }
    Picture printed(const QImage& page, const picturetest::PrintedPage& caught) override
    {
        const picturetest::PrintedPicture* map = caught.largestPicture();
        EXPECT_NE(map, nullptr);
        if (!map)
            return {QStringLiteral("printed"), {}, {}, {}};
        const picturetest::PrintedPicture m = *map;
        const auto inPicture = placeOn(m.picture.size());
        return {QStringLiteral("printed"), page, halves(),
                [m, inPicture](const Cell& c) { return m.pageOf(inPicture(c) + QPointF(0.5, 0.5)); }, 2};
    }

    com::ClassRegistration tofdClass{tofd::kClasses[0]}, tofdppClass{tofd::kClasses[1]},
        orwenClass{orwen::kClasses[0]}, quillonClass{quillon::kClasses[0]}, gastrowClass{gastrow::kClasses[0]},
        reportClass{reportprinter::kClasses[0]};
    com::Ref<tmpl::test::RecordingInstrument> instrument = com::make<tmpl::test::RecordingInstrument>();
    InspForm form;
    com::Ref<Reader> reader;
    std::vector<Cell> recorded;
    tmpl::PPWindow::PrinterSource savedPrinters;
};

TEST_F(TofdPictures, TheCentreLineIsThePalettesMiddleAndEachHalfWaveItsHalfOnScreenAndOnPaper)
{
    // A tip's signal at 20 ... 80 mm: strong and weak half-waves either side of the centre line.
    const std::vector<Cell> cells{{20, 100, 0.9, "positive"},   {35, 100, -0.9, "negative"},
                                  {50, 150, 0, "centre line"},   {65, 200, 0.5, "positive"},
                                  {80, 200, -0.5, "negative"}};
    run(cells, QStringLiteral("pesko06"));
    // The window's other contrasts: soft halves and sharp doubles the distance from the centre line.
    for (int contrast : {tofd::Soft, tofd::Sharp}) {
        (*pp().mnuTOFDRangeSet)(contrast)->click();
        const Picture shown = postProcessing(contrast == tofd::Soft ? QStringLiteral("post-processing soft")
                                                                    : QStringLiteral("post-processing sharp"));
        picturetest::keep(shown, QStringLiteral("pesko06"));
        picturetest::expectCellsInTheirClassColours(shown, cells);
    }
    // The report's text, as a reader copies it off the printed pages, has none of the faults of a careless page.
    for (forms::Menu* item : {pp().mnuPrintAll, pp().mnuPrintGraphics}) {
        SCOPED_TRACE(item->Name().toStdString());
        const QStringList pages = testsupport::printedText([item] { item->click(); });
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_EQ(testsupport::reportTextFaults(pages).join(u'\n').toStdString(), "")
            << pages.join(u'\f').toStdString();
    }
}

} // namespace
} // namespace pesko06::pictures
