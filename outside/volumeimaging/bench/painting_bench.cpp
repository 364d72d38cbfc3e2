// One tick with its repaint at the end of a scan of 2 000 and of 20 000 ticks (about 1 and 13 minutes of
// recording) on a bare form. The figure: both cost the same within 20 %, each at most 0.5 ms of CPU, since the
// kept picture takes only what the tick adds.
#include <outside/volumeimaging/imagingctrl.h>

#include <forms/form.h>
#include <forms/testing.h>

#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace volumeimaging;

// The least control: a top view with the track and a side view over a 500 mm weld.
class PlainCtrl : public ImagingCtrl {
public:
    PlainCtrl(forms::Form& form, const QString& name, forms::Control* container)
        : ImagingCtrl(form, name, container)
    {
    }
    // Where the probe is after n ticks: back and forth across the weld while moving along it.
    void tick(int n)
    {
        const float l = std::fmod(0.05f * float(n), 500.0f), x = 25 * std::sin(float(n) / 40);
        addTick({l, x, 2, 2, 1, -1, {}});
        if (n % 10 == 0)
            addIndication({l, x / 2, float(n % 20), int16_t(n % 13)});
    }

protected:
    Recording& recording() override { return rec_; }
    const Recording& recording() const override { return rec_; }
    ViewGeometry layout(QSize size) const override
    {
        ViewGeometry g(size, {500, -30, 30, 20, true});
        const int middle = size.height() / 2;
        g.place(View::Top, QRect(QPoint(kMargin, kMargin), QPoint(size.width() - kMargin, middle - kMargin)));
        g.place(View::Side, QRect(QPoint(kMargin, middle + kMargin),
                                  QPoint(size.width() - kMargin, size.height() - kMargin)));
        return g;
    }
    void drawBackdrop(QPainter& p, const ViewGeometry& g) const override
    {
        const QRect top = g.rect(View::Top);
        p.fillRect(QRect(QPoint(top.left(), g.topPixel(0, -10).y()), QPoint(top.right(), g.topPixel(0, 10).y())),
                   QColor(235, 235, 235));
    }

private:
    Recording rec_;
};

class Window : public forms::Form {
public:
    PlainCtrl* Imaging1 = nullptr;

protected:
    void design() override { Imaging1 = add<PlainCtrl>(QStringLiteral("Imaging1")); }
};

void BM_TickWithRepaint(benchmark::State& state)
{
    forms::test::Harness harness;
    Window window;
    window.Show();
    forms::DoEvents();
    PlainCtrl& c = *window.Imaging1;
    c.setShowCoordinate(true);
    int n = 0;
    for (; n < state.range(0); ++n)
        c.tick(n);
    c.widget()->repaint();
    for (auto _ : state) {
        c.tick(n++);
        c.widget()->repaint();
    }
    state.counters["whole_draws"] = c.wholeDraws();
    window.Unload();
}
BENCHMARK(BM_TickWithRepaint)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace
