#pragma once
// A picture test of a module whose on-line window and post-processing window
// show the scan in a volume imaging control beside a colour-scale strip:
// echoes recorded through the window's tick, saved through the save dialog,
// reopened by the Reader in the module's post-processing window and printed
// on its graphics page. Each indication is read in the top view against the
// strip beside it. The module's test gives the setting up, the tick of one
// reading (record) and the module's post-processing window (usePP).
#include "fakes.h"
#include "imagingwindow.h"
#include "inspform.h"
#include "inspform_geometry.h"
#include "ppform.h"
#include "reader.h"
#include "savefixture.h"

#include <tests/picture/strip.h>

#include <outside/brantle06/classes.h>
#include <outside/corvex2006/probe.h>
#include <outside/gastrow/classes.h>
#include <outside/hollin/classes.h>
#include <outside/reportprinter/classes.h>
#include <outside/volumeimaging/views.h>

#include <forms/menu.h>
#include <system/paths.h>
#include <testsupport/display.h>

#include <QDir>
#include <cmath>
#include <cstdlib>
#include <map>

namespace tmpl::test {

// An echo of class c at (l, x): the middle of its band, 11 - 2c dB.
inline picturetest::Cell classEcho(double l, double x, int c)
{
    return {l, x, 11.0 - 2 * c, insp::ScaleLabel(c)};
}

// The top view of a volume imaging control as drawn, each reading's cell at the
// indication's L and X that `places` holds for it.
template <class Control>
picturetest::Picture topViewPicture(const char* where, Control& shown, picturetest::Legend legend,
                                    const std::map<double, QPointF>& places)
{
    const volumeimaging::ViewGeometry g = shown.geometry();
    return {QString::fromLatin1(where), forms::test::grab(shown), std::move(legend),
            [g, places](const picturetest::Cell& c) {
                const QPointF p = places.at(c.reading);
                return QPointF(g.topPixel(float(p.x()), float(p.y())));
            }};
}

// The printed graphics page: the control's picture (the largest on the page)
// read against the strip printed beside it (the picture of the strip's proportions).
template <class Control>
picturetest::Picture printedTopView(const QImage& page, const picturetest::PrintedPage& caught,
                                    brantle06::IColScaleCtrl& strip, Control& shown,
                                    const std::map<double, QPointF>& places)
{
    const picturetest::PrintedPicture* map = caught.largestPicture();
    const QSize size = strip.widget()->size();
    const picturetest::PrintedPicture* scale = nullptr;
    for (const picturetest::PrintedPicture& p : caught.pictures)
        if (&p != map && std::abs(p.onPage.width() / p.onPage.height() - double(size.width()) / size.height()) < 0.05)
            scale = &p;
    EXPECT_NE(map, nullptr);
    EXPECT_NE(scale, nullptr) << "the strip on the page";
    if (!map || !scale)
        return {QStringLiteral("printed"), {}, {}, {}};
    const volumeimaging::ViewGeometry g = shown.geometry();
    const QSize drawn = shown.widget()->size();
    const picturetest::PrintedPicture m = *map;
    return {QStringLiteral("printed"), page, picturetest::stripLegend(page, *scale, strip),
            [g, places, m, drawn](const picturetest::Cell& c) {
                const QPointF p = places.at(c.reading);
                // The middle of the dot's pixel.
                const QPointF px = QPointF(g.topPixel(float(p.x()), float(p.y()))) + QPointF(0.5, 0.5);
                return m.pageOf(QPointF(px.x() * m.picture.width() / drawn.width(),
                                        px.y() * m.picture.height() / drawn.height()));
            }};
}

template <class Window, class Control, class ModuleInspector = Inspector>
class ImagingPictures : public ImagingWindowTest<ModuleInspector, Window, Control>, public picturetest::ScanPictures {
    using Base = ImagingWindowTest<ModuleInspector, Window, Control>;

protected:
    ImagingPictures(Module& module, const com::ClassEntry& imaging, const QString& folder,
                    std::unique_ptr<ports::Backend> backend, void (*usePP)(Module&),
                    std::initializer_list<const com::ClassEntry*> moreClasses = {})
        : Base(module, imaging, folder, std::move(backend), moreClasses), folder_(folder)
    {
        for (const com::ClassEntry* e : {&gastrow::kClasses[0], &hollin::kClasses[0], &reportprinter::kClasses[0]})
            classes_.emplace_back(*e);
        savedPrinters_ = PPForm::printerSource();
        PPForm::printerSource() = {[this] { return printers_; }, [] { return QStringLiteral("PDF"); }};
        savedShow_ = thisModule().showPostProcessing;
        usePP(thisModule());
        QDir().mkpath(sys::hostPath(folder));
    }
    ~ImagingPictures() override
    {
        if (PPForm* window = PostProcessingWindow(thisModule()); window && window->isLoaded())
            window->Unload();
        thisModule().postProcessingWindow.reset();
        thisModule().showPostProcessing = savedShow_;
        PPForm::printerSource() = savedPrinters_;
        reader_.reset();
    }

    static brantle06::IColScaleCtrl& strip(const com::Ref<com::IUnknown>& s)
    {
        return *qobject_cast<brantle06::IColScaleCtrl*>(com::qobjectOf(s.get()));
    }
    // The newest indication of the on-line control is where the reading's cell is.
    void placed(const picturetest::Cell& c)
    {
        const auto& found = this->control().scan().indications;
        ASSERT_FALSE(found.empty()) << "no indication for " << c.reading << " dB";
        at_[c.reading] = {found.back().l, found.back().x};
    }

    picturetest::Picture mapPicture(const char* where, Control& shown, picturetest::Legend legend)
    {
        return topViewPicture(where, shown, std::move(legend), at_);
    }
    // With SORVIK_GRAB_DIR set, the whole window as it stands, to look at.
    void grabWindow(forms::Form& window, const char* where)
    {
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            forms::test::saveGrab(window, QDir(QString::fromLocal8Bit(dir))
                                              .filePath(folder_.section(u'\\', -1) + u'-' + QLatin1String(where) +
                                                        QStringLiteral("-window.png")));
    }
    picturetest::Picture online() override
    {
        grabWindow(this->form, "on-line");
        return mapPicture("on-line", this->control(), picturetest::stripLegend(strip(this->form.IColScale1)));
    }
    QString save() override
    {
        return savedWithTheOfferedName(this->harness, [this] { this->hotKeys->Press(ihkSave); }, folder_);
    }
    PPForm& pp() { return *PostProcessingWindow(thisModule()); }
    Control& ppControl() { return *qobject_cast<Control*>(pp().imaging()); }
    picturetest::Picture reopened(const QString& file) override
    {
        reader_ = com::make<Reader>();
        reader_->setExNotifier(com::objectHandle(&readerNotifier_));
        QString name = file;
        EXPECT_TRUE(bool(reader_->LoadFromFile(name)));
        if (!PostProcessingWindow(thisModule()) || !qobject_cast<Control*>(pp().imaging()))
            return {QStringLiteral("post-processing"), {}, {}, {}};
        testsupport::waitUntilPainted(pp().window());
        grabWindow(pp(), "post-processing");
        return mapPicture("post-processing", ppControl(), picturetest::stripLegend(strip(pp().IColScale1)));
    }
    void print() override { pp().mnuPrintGraphics->click(); }
    // The dots are 3 pixels wide: read on a finer page.
    double printDpi() const override { return 200; }
    picturetest::Picture printed(const QImage& page, const picturetest::PrintedPage& caught) override
    {
        return printedTopView(page, caught, strip(pp().IColScale1), ppControl(), at_);
    }

private:
    QString folder_;
    std::vector<com::ClassRegistration> classes_;
    PPForm::PrinterSource savedPrinters_;
    std::function<bool(Reader&)> savedShow_;
    QList<print::PrinterInfo> printers_{{QStringLiteral("PDF"), {}, {}}};
    com::Ref<Reader> reader_;
    FakeNotifier readerNotifier_;
    std::map<double, QPointF> at_; // the indication's L and X of each reading
};

} // namespace tmpl::test
