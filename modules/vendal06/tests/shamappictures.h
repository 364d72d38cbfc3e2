#pragma once
// The attenuation map as the operator reads it, for the combined modules:
// back-wall echoes of known levels recorded through the on-line window at
// known cells (the first one the reference), saved, reopened and printed on
// the graphics page; each cell is in a colour the bar shows beside the dB
// label of its reading, in the colouring the scale was left in.
#include "frmselvane.h"
#include "pemappictures.h"
#include "shappform_vendal.h"

#include <outside/selvane/selvanectrl.h>

#include <cmath>
#include <map>

namespace vendal06::pictures {

// The size of a dB label's level ("=> -12 db", "-12 db" and "<= 12 db" are all "12 dB"): the
// windows write the same level with their own sign and lead-in.
inline QString dbLevel(const QString& label)
{
    return QString::number(std::abs(label.section(u' ', -2, -2).toInt())) + QStringLiteral(" dB");
}

// The bar beside a dB legend: from each label's top down `height` pixels, at
// the bar's middle columns, no higher than the bar's top; each class named by
// its label's level.
inline picturetest::Legend dbBarLegend(const QImage& picture, double barLeft, double barTop,
                                       const std::vector<std::pair<double, QString>>& labels, double scale = 1,
                                       double height = 10)
{
    std::vector<QRectF> swatches;
    QStringList levels;
    for (const auto& [y, text] : labels) {
        const double top = std::max(y, barTop);
        swatches.emplace_back((barLeft + 5) * scale, top * scale, 15 * scale, (y + height - top) * scale);
        levels << dbLevel(text);
    }
    return picturetest::legendOfBands(picture, swatches, levels);
}

template <class Factory, class Online, class Post, class ReaderT, class ModuleT>
class ShaMapPictures : public MapPictures<Factory, Online, Post, ReaderT, ModuleT> {
    using Base = MapPictures<Factory, Online, Post, ReaderT, ModuleT>;

protected:
    using Base::Base;
    using Base::online_;
    using Base::pp;

    // A reading of `db` (0 the reference, below it on the attenuation scale,
    // above it on the positive one) at (l, x), shown beside the label of its level.
    static picturetest::Cell reading(double l, double x, int db)
    {
        return {l, x, double(db), QString::number(std::abs(db)) + QStringLiteral(" dB")};
    }
    selvane::SelvaneCtrl& onlineShadow() { return *static_cast<selvane::SelvaneCtrl*>(online_()->map()); }
    selvane::SelvaneCtrl& ppShadow() { return *static_cast<selvane::SelvaneCtrl*>(pp().map()); }

    void record(const picturetest::Cell& c) override
    {
        // The first run of points above the threshold inside gate A (2 … 32 mm) is the back wall.
        const double level = reference_ * std::pow(10.0, c.reading / 20);
        std::vector<int16_t> trace(size_t(selvane::kTracePoints), 0);
        std::fill(trace.begin() + 30, trace.begin() + 60, int16_t(std::lround(level)));
        this->recordingInstrument().trace = trace;
        const vb::Variant at[] = {float(c.x), float(c.l)};
        com::invoke(this->probe.get(), u"MoveTo", com::CallKind::Method, at);
        std::optional<std::pair<QPointF, float>> read;
        const auto connection = QObject::connect(&onlineShadow(), &selvane::SelvaneCtrl::AmplitudeReadout,
                                                 [&](float L, float X, float Db) { read = {{L, X}, Db}; });
        emit onlineShadow().ScanTick();
        QObject::disconnect(connection);
        ASSERT_TRUE(read) << "no reading at " << c.l << ", " << c.x;
        EXPECT_NEAR(read->second, c.reading, 0.1) << "the map reads the level recorded";
        places_[{c.l, c.x}] = read->first;
    }
    // The pixel of the centre of the cell a reading went into, in the map as shown at `size`.
    QPointF cellPixel(selvane::SelvaneCtrl& map, const picturetest::Cell& c, QSize size) const
    {
        const QPointF lx = places_.at({c.l, c.x});
        const auto cell = map.data().grid.cellOf(float(lx.x()), float(lx.y()));
        if (!cell)
            return {-1, -1};
        return QPointF(map.placement(size).cellCentre(cell->x(), cell->y()));
    }
    picturetest::Picture mapPicture(const char* where, selvane::SelvaneCtrl& map, picturetest::Legend legend)
    {
        const QSize size = map.widget()->size();
        return {QString::fromLatin1(where), forms::test::grab(map), std::move(legend),
                [this, &map, size](const picturetest::Cell& c) { return cellPixel(map, c, size); }};
    }

    // On-line: the bar on Picture2 from y = 1, 25 pixels wide at x = 15, the labels where the window put them.
    picturetest::Picture online() override
    {
        return mapPicture("on-line", onlineShadow(),
                          dbBarLegend(forms::test::grab(*online_()->Picture2), 15, 1, online_()->dbLabels()));
    }
    // The post-processing window's labels, each at its height.
    std::vector<std::pair<double, QString>> ppLabels()
    {
        std::vector<std::pair<double, QString>> out;
        for (const auto& [text, y] : pp().legendRows())
            out.emplace_back(y, text);
        return out;
    }
    picturetest::Picture reopened(const QString& file) override
    {
        this->reader = com::make<ReaderT>();
        QString name = file;
        EXPECT_TRUE(bool(this->reader->LoadFromFile(name)));
        testsupport::waitUntilPainted(pp().window());
        return mapPicture("post-processing", ppShadow(),
                          dbBarLegend(forms::test::grab(*pp().MyColorScalePicture), 3, 10, ppLabels()));
    }
    picturetest::Picture printed(const QImage& page, const picturetest::PrintedPage& caught) override
    {
        const auto [map, scale] = this->printedMapAndBar(caught);
        if (!map || !scale)
            return {QStringLiteral("printed"), {}, {}, {}};
        const double s = scale->onPage.width() / pp().MyColorScalePicture->Image().width();
        picturetest::Legend legend = dbBarLegend(page.copy(scale->onPage.toAlignedRect()), 3, 10, ppLabels(), s);
        selvane::SelvaneCtrl& shown = ppShadow();
        const QSize size = shown.widget()->size();
        const picturetest::PrintedPicture printedMap = *map;
        return {QStringLiteral("printed"), page, std::move(legend),
                [this, &shown, size, printedMap](const picturetest::Cell& c) {
                    const QPointF at = cellPixel(shown, c, size);
                    return printedMap.pageOf(QPointF(at.x() * printedMap.picture.width() / size.width(),
                                                     at.y() * printedMap.picture.height() / size.height()));
                }};
    }

    // The walk to the attenuation window with the scale in `colorMode`, the
    // reference echo at `reference` (of 511).
    void openWith(int32_t colorMode, double reference)
    {
        reference_ = reference;
        places_.clear();
        this->open(colorMode);
    }

    // The same readings, each at its own cell, in each colouring of the scale (Pseudo, Thermal, GrayScale
    // and the positive scale), each colouring on a scan of its own; `name` names the kept pictures.
    void runInEveryColouring(const QString& name)
    {
        struct Colouring {
            int32_t scaleMode; // 4 Pseudo, 6 Thermal, 7 GrayScale, 0 the positive scale
            int sign;          // the readings below the reference, or above it
            double reference;
        };
        for (const Colouring& c : {Colouring{4, -1, 400}, Colouring{6, -1, 400}, Colouring{7, -1, 400},
                                   Colouring{0, 1, 40}}) {
            SCOPED_TRACE(c.scaleMode);
            openWith(c.scaleMode, c.reference);
            this->run({reading(12.5, 12.5, 0), reading(52.5, 32.5, 2 * c.sign), reading(92.5, 52.5, 6 * c.sign),
                       reading(32.5, 52.5, 12 * c.sign), reading(72.5, 12.5, 20 * c.sign)},
                      name + QStringLiteral("-mode%1").arg(c.scaleMode));
            forms::UnloadForms();
            this->module_.postProcessingWindow.reset();
            this->reader.reset();
            this->closeWizard();
            QDir(sys::hostPath(this->folder_)).removeRecursively();
            QDir().mkpath(sys::hostPath(this->folder_));
        }
    }

    double reference_ = 400; // the first echo's level: 0 dB
    std::map<std::pair<double, double>, QPointF> places_; // where the map put each cell's reading
};

} // namespace vendal06::pictures
