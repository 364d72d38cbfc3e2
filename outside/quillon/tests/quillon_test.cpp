// The frame control on a 640 x 480 pixel form: the view's six-point frame drawn round the window but for the
// top-left corner, nothing filled, and the call by dispid.
#include "classes.h"
#include "framectrl.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <forms/vbconst.h>

#include <QImage>
#include <gtest/gtest.h>

using namespace quillon;

namespace {

constexpr forms::OleColor kBack = 0x00FFF0E4;

class Window : public forms::Form {
public:
    FrameCtrl* Quillon1 = nullptr;

protected:
    void design() override
    {
        setBorderStyle(forms::vbBSNone);
        setScaleMode(forms::vbPixels);
        setBackColor(kBack);
        setWidth(640 * 15);
        setHeight(480 * 15);
        auto placed =
            forms::placeControl<_Quillon>(*this, QString::fromLatin1(kQuillonProgId), QStringLiteral("Quillon1"));
        Quillon1 = static_cast<FrameCtrl*>(com::qobjectOf(placed.get()));
    }
};

QRgb rgb(uint32_t bgr) { return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

TEST(Quillon, DrawsTheSixPointFrameOfTheOnLineView)
{
    com::ClassRegistration registration(kClasses[0]);
    forms::test::Harness harness;
    Window w;
    w.Show();
    forms::DoEvents();
    vb::Array<int16_t> x(0, 5), y(0, 5);
    const int16_t xs[] = {0, 206, 206, 640, 640, 0}, ys[] = {185, 185, 0, 0, 480, 480};
    for (int i = 0; i < 6; ++i) {
        x(i) = xs[i];
        y(i) = ys[i];
    }
    std::vector<vb::Variant> args{x, y, int16_t(6)};
    com::invokeByRef(w.Quillon1, dispid::DrawFrame, com::CallKind::Method, args);
    forms::DoEvents();
    EXPECT_EQ(w.Quillon1->frame().size(), 6);
    EXPECT_EQ(w.Quillon1->callLog(), QStringList{"DrawFrame 6"});

    const QImage g = forms::test::grab(w);
    ASSERT_GE(g.width(), 640);
    ASSERT_GE(g.height(), 480);
    const QRgb frame = rgb(kFrameColour), back = rgb(kBack);
    struct Probe {
        QPoint at;
        bool onFrame;
    };
    const Probe probes[] = {
        {{100, 185}, true},  // under the corner
        {{206, 90}, true},   // beside the corner
        {{400, 0}, true},    // top edge
        {{639, 300}, true},  // right edge
        {{300, 479}, true},  // bottom edge
        {{0, 300}, true},    // left edge
        {{100, 90}, false},  // the corner, where the small A-scan window sits
        {{320, 240}, false}, // inside: not filled
    };
    for (const Probe& p : probes)
        EXPECT_EQ(g.pixel(p.at), p.onFrame ? frame : back) << p.at.x() << "," << p.at.y();
    w.Unload();
}

} // namespace
