#pragma once
// The pulse-echo map as the operator reads it, for the combined modules:
// echoes recorded through the on-line window at known cells, saved, reopened
// and printed on the graphics page; each cell is in a colour the bar beside
// it shows for the legend row of its class. A reading on row i has the depth
// of that row's label and 12 - 2i dB, so it belongs to row i in the distance
// and in the amplitude view alike.
#include "frmback_vendal.h"
#include "inspform_vendal.h"
#include "ppform_vendal.h"
#include "recordinginstrument.h"
#include "vendal.h"
#include "wizard_fixture.h"
#include "savefixture.h"

#include <tests/picture/mappicture.h>

#include <outside/brantle06/classes.h>
#include <outside/gastrow/classes.h>
#include <outside/hollin/classes.h>
#include <outside/reportprinter/classes.h>
#include <outside/selvane/classes.h>
#include <outside/tarrant/classes.h>
#include <outside/tarrant/tarrantctrl.h>
#include <outside/tarrant/views.h>

#include <forms/menu.h>
#include <forms/picturebox.h>
#include <system/paths.h>
#include <testsupport/display.h>

#include <QDir>
#include <cmath>

namespace vendal06::pictures {

using picturetest::Cell;
using picturetest::Picture;

// The rows of a bar legend: row i's swatch is the bar from y = 30 i down 30
// pixels (the last one to the bar's end), at the bar's middle column.
inline picturetest::Legend barLegend(const QImage& picture, double barLeft, double barWidth, const QStringList& labels,
                                     double scale = 1)
{
    std::vector<QRectF> swatches;
    for (qsizetype i = 0; i < labels.size(); ++i)
        swatches.emplace_back(barLeft * scale, (30 * double(i) + 2) * scale, barWidth * scale, 26 * scale);
    return picturetest::legendOfBands(picture, swatches, labels);
}

// The dB labels of a window's label rows (the depth label, then the dB label, of each row).
inline QStringList dbLabels(const QStringList& rows)
{
    QStringList out;
    for (qsizetype i = 1; i < rows.size(); i += 2)
        out << rows[i];
    return out;
}

// What the map windows' picture tests share: the module's page factory (stand-ins before the map), the walk
// to its on-line window (`Online`), the save, its post-processing window (`Post`), its Reader and the print.
template <class Factory, class Online, class Post, class ReaderT, class ModuleT>
class MapPictures : public tmpl::test::WizardTest, public picturetest::ScanPictures {
protected:
    static void SetUpTestSuite()
    {
        tmpl::test::WizardTest::SetUpTestSuite();
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Corvex2006.so")), com::S_OK);
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Lornet.so")), com::S_OK);
    }
    MapPictures(ModuleT& module, std::function<void(tmpl::Inspector&)> showWizard, QString folder,
                int16_t onlineStep)
        : module_(module), folder_(std::move(folder)), onlineStep_(onlineStep)
    {
        module_.showWizard = std::move(showWizard);
        QDir(sys::hostPath(folder_)).removeRecursively();
        QDir().mkpath(sys::hostPath(folder_));
        savedFactory = std::exchange(tmpl::thisModule().makePageFactory, [this](tmpl::Module& m) {
            return std::make_unique<Factory>(m, events);
        });
        for (const com::ClassEntry* e : {&tarrant::kClasses[0], &selvane::kClasses[0], &gastrow::kClasses[0],
                                         &hollin::kClasses[0], &reportprinter::kClasses[0]})
            registrations.emplace_back(*e);
        for (const com::ClassEntry& e : brantle06::kClasses)
            registrations.emplace_back(e);
        savedPrinters = tmpl::PPWindow::printerSource();
        tmpl::PPWindow::printerSource() = {[this] { return printers; }, [] { return QStringLiteral("PDF"); }};
        savedShow = module_.showPostProcessing;
    }
    ~MapPictures() override
    {
        forms::UnloadForms();
        module_.postProcessingWindow.reset();
        module_.showPostProcessing = savedShow;
        tmpl::PPWindow::printerSource() = savedPrinters;
        reader.reset();
        tmpl::thisModule().makePageFactory = savedFactory;
    }

    // A 2 … 32 mm region, gate A on it, 5 mm cells; the scale in `colorMode`; the map window of the
    // road this fixture was made for.
    void open(int32_t colorMode = 0)
    {
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QStringLiteral("mm"));
        start();
        // The attenuation window is the other road's (method 2), one step fewer.
        const int16_t method = onlineStep_ == vsSelvane ? 2 : 1;
        inspector->InspMethod()->setValue(method);
        for (const auto& [name, v] : {std::pair<const char*, vb::Variant>{"RegionDepth", 2.0f}, {"RegionThick", 30.0f},
                                      {"NoiseLevel", int16_t(0)}, {"ScanIndex", 5.0f}, {"Base", 200.0f},
                                      {"RegionWidth", 60.0f}, {"PipeDiameter", 2000.0f}})
            if (auto* p = inspector->param(QString::fromLatin1(name))) // a flat piece has no diameter
                p->setValue(v);
        next();
        next();
        for (const auto& [name, v] : {std::pair{"ASwitch", 1.0f}, {"AStart", 2.0f}, {"AWidth", 30.0f},
                                      {"AThreshold", 5.0f}, {"USVelocity", 5920.0f}, {"Range", 100.0f}})
            recordingInstrument().param(QString::fromLatin1(name)).preset(v);
        answer(101);
        for (int i = method == 1 ? 0 : 1; i < 3; ++i)
            next();
        controller().Lornet1->setColorMode(colorMode);
        next();
        ASSERT_EQ(back().step(), onlineStep_);
        ASSERT_NE(online_(), nullptr);
    }
    Online* online_() { return qobject_cast<Online*>(back().currentForm()); }
    vendal06::frmBack& controller() { return *qobject_cast<vendal06::frmBack*>(tmpl::runningWizard()); }
    QString save() override
    {
        const QString file = tmpl::test::savedWithTheOfferedName(harness, [this] { hotKeys->Press(12); }, folder_);
        if (!file.isEmpty())
            closeWizard();
        return file;
    }
    Post& pp() { return *dynamic_cast<Post*>(module_.postProcessingWindow.get()); }
    void print() override { pp().mnuPrintGraphics->click(); }
    // The map and the colour bar as the graphics page printed them (the bar is the picture of the
    // window's bar), nullptr for one not found.
    std::pair<const picturetest::PrintedPicture*, const picturetest::PrintedPicture*>
    printedMapAndBar(const picturetest::PrintedPage& caught)
    {
        const picturetest::PrintedPicture* map = caught.largestPicture();
        const QImage bar = pp().MyColorScalePicture->Image();
        const picturetest::PrintedPicture* scale = nullptr;
        for (const picturetest::PrintedPicture& p : caught.pictures)
            if (&p != map && p.picture.size() == bar.size())
                scale = &p;
        EXPECT_NE(map, nullptr);
        EXPECT_NE(scale, nullptr) << "the colour scale on the page";
        return {map, scale};
    }

    ModuleT& module_;
    QString folder_;
    int16_t onlineStep_;
    std::vector<com::ClassRegistration> registrations = [] {
        std::vector<com::ClassRegistration> r;
        r.emplace_back(tmpl::test::kRecordingInstrumentClass);
        return r;
    }();
    tmpl::test::FakePRNotifyClass notifyClass;
    tmpl::PPWindow::PrinterSource savedPrinters;
    std::function<bool(tmpl::Reader&)> savedShow;
    decltype(tmpl::Module::makePageFactory) savedFactory;
    QList<print::PrinterInfo> printers{{QStringLiteral("PDF"), {}, {}}};
    com::Ref<ReaderT> reader;
    com::Ref<com::IUnknown> probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
};

// The pulse-echo map window of that module.
template <class Factory, class Online, class Post, class ReaderT, class ModuleT>
class PEMapPictures : public MapPictures<Factory, Online, Post, ReaderT, ModuleT> {
    using Base = MapPictures<Factory, Online, Post, ReaderT, ModuleT>;

protected:
    using Base::Base;
    using Base::online_;
    using Base::pp;

    tarrant::TarrantCtrl& onlineMap() { return *static_cast<tarrant::TarrantCtrl*>(online_()->map()); }

    // Row i of the legend: the depth of its label and 12 - 2i dB.
    static Cell onRow(double l, double x, int row, const QStringList& labels)
    {
        return {l, x, 2 + 2.5 * row, labels.value(row)};
    }
    void record(const Cell& c) override
    {
        const int row = int(std::lround((c.reading - 2) / 2.5));
        const double level = 0.05 * 511 * std::pow(10.0, (12 - 2 * row) / 20.0);
        std::vector<int16_t> trace(400, 0);
        trace[size_t(std::lround(c.reading / 100 * 400))] = int16_t(std::lround(level));
        this->recordingInstrument().trace = trace;
        const vb::Variant at[] = {float(c.x), float(c.l)};
        com::invoke(this->probe.get(), u"MoveTo", com::CallKind::Method, at);
        emit onlineMap().ScanTick();
    }
    Picture online() override
    {
        forms::PictureBox& legend = *online_()->legend();
        return picturetest::mapPicture("on-line", onlineMap(),
                          barLegend(forms::test::grab(legend), 15, 25, dbLabels(online_()->legendRows())));
    }
    tarrant::TarrantCtrl& ppMap() { return *static_cast<tarrant::TarrantCtrl*>(pp().map()); }
    Picture reopened(const QString& file) override
    {
        this->reader = com::make<ReaderT>();
        QString name = file;
        EXPECT_TRUE(bool(this->reader->LoadFromFile(name)));
        testsupport::waitUntilPainted(pp().window());
        return picturetest::mapPicture("post-processing", ppMap(),
                          barLegend(forms::test::grab(*pp().MyColorScalePicture), 3, 25, dbLabels(pp().labelRows())));
    }
    Picture printed(const QImage& page, const picturetest::PrintedPage& caught) override
    {
        const auto [map, scale] = this->printedMapAndBar(caught);
        if (!map || !scale)
            return {QStringLiteral("printed"), {}, {}, {}};
        const double s = scale->onPage.width() / pp().MyColorScalePicture->Image().width();
        const picturetest::Legend legend =
            barLegend(page.copy(scale->onPage.toAlignedRect()), 3, 25, dbLabels(pp().labelRows()), s);
        return picturetest::printedMapPicture(page, *map, ppMap(), legend);
    }
};
} // namespace vendal06::pictures
