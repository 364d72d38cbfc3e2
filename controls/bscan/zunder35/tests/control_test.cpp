// The control as a host places and drives it: property access in design
// mode and at run time, Initialize through the request events, the scan
// into the image, the length scale and the scroll arrows.
#include "fixture.h"
#include "scrollarrow.h"

#include <com/dispatch.h>
#include <com/error.h>
#include <forms/testing.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace zunder35::test {
namespace {

void press(QWidget* w, QEvent::Type type)
{
    QMouseEvent e(type, QPointF(7, 7), w->mapToGlobal(QPointF(7, 7)), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const com::Error& e) {
        return int(e.number());
    }
    return 0;
}

TEST_F(BScanTest, PropertyAccessInDesignMode)
{
    place(zunInspection, true);
    QObject* q = ctrl;
    // Run-time properties refuse reads (394) and writes (383); read-only ones every write.
    for (const char* name : {"MeasUnit", "ScanLength", "WeldThick", "ProbeAngle", "SkipNo", "Initialized", "Time",
                             "Date", "Dirty", "Comments", "EncoderName", "FiltLevel", "GainChange", "HasDac",
                             "Normalized", "CommentsCharset", "SnapshotsCount", "ROIState"})
        EXPECT_EQ(errorOf([&] { com::invoke(q, QString::fromLatin1(name), com::CallKind::Get); }), 394) << name;
    for (const char* name : {"Time", "Date", "Comments", "EncoderName", "Normalized", "CommentsCharset",
                             "TmpGainChange", "MeasUnit", "Dirty"})
        EXPECT_EQ(errorOf([&] { com::invoke(q, QString::fromLatin1(name), com::CallKind::Let, {{vb::Variant(1)}}); }),
                  383)
            << name;
    EXPECT_EQ(errorOf([&] { ax->Instrument(0); }), 394);
    EXPECT_EQ(errorOf([&] { ax->TmpGainChange(); }), 394);
    // Any time: WorkingMode in design mode (2 ignored), ColorMode (4 ignored), Mode08.
    ax->setWorkingMode(1);
    ax->setWorkingMode(2);
    EXPECT_EQ(ax->WorkingMode(), 1);
    ctrl->setModifiedFlag(false);
    ax->setColorMode(4);
    EXPECT_EQ(ax->ColorMode(), 0);
    EXPECT_FALSE(ctrl->isModified());
    ax->setColorMode(2);
    EXPECT_EQ(ax->ColorMode(), 2);
    EXPECT_TRUE(ctrl->isModified());
    ax->setMode08(vb::True);
    EXPECT_TRUE(bool(ax->Mode08()));
}

TEST_F(BScanTest, PropertyAccessAtRunTime)
{
    place();
    QObject* q = ctrl;
    EXPECT_EQ(errorOf([&] { ax->setWorkingMode(1); }), 382);
    EXPECT_EQ(ax->WorkingMode(), 0);
    for (const char* name : {"MeasUnit", "ScanLength", "Initialized", "Dirty", "FiltLevel", "GainChange", "HasDac",
                             "SnapshotsCount", "ROIState", "SnapshotPicture"})
        EXPECT_EQ(errorOf([&] { com::invoke(q, QString::fromLatin1(name), com::CallKind::Let, {{vb::Variant(1)}}); }),
                  383)
            << name;
    EXPECT_EQ(errorOf([&] { com::invoke(q, QStringLiteral("TmpGainChange"), com::CallKind::Get); }), 394);
    EXPECT_FLOAT_EQ(ax->FiltLevel(), -20.0f);
    EXPECT_FALSE(ax->SnapshotPicture()); // not in inspection

    ctrl->setModifiedFlag(false);
    ax->setDate(QStringLiteral("17.12.2026"));
    EXPECT_FALSE(ctrl->isModified());
    ax->setComments(QStringLiteral("weld 4"));
    EXPECT_TRUE(ctrl->isModified());
    ax->setCommentsCharset(204);
    EXPECT_EQ(ax->CommentsCharset(), 204);

    ax->setInstrument(50, 2.5f);
    EXPECT_FLOAT_EQ(ax->Instrument(50), 2.5f);
    ax->setInstrument(51, 7);
    ax->setInstrument(-1, 7);
    EXPECT_FLOAT_EQ(ax->Instrument(51), 0);
    EXPECT_FLOAT_EQ(ax->Instrument(-1), 0);
    // Late-bound by dispid as well.
    EXPECT_FLOAT_EQ(float(vb::CSng(com::invoke(q, dispid::Instrument, com::CallKind::Get, {{vb::Variant(50)}}))),
                    2.5f);
}

TEST_F(BScanTest, CommentsCharsetIgnoredInPostProcessing)
{
    place(zunPostProcessing);
    ax->setCommentsCharset(204);
    EXPECT_EQ(ax->CommentsCharset(), 0);
}

TEST_F(BScanTest, FixedSize)
{
    place();
    ctrl->Window()->Move(0, 0, 800 * 15, 600 * 15);
    EXPECT_EQ(ctrl->Window()->widget()->size(), QSize(634, 259));
}

TEST_F(BScanTest, InitializeAsksTheHost)
{
    place();
    std::vector<std::string> order;
    QObject::connect(ctrl, &CZunder35Ctrl::GeometryRequest, [&] { order.push_back("geometry"); });
    QObject::connect(ctrl, &CZunder35Ctrl::AScanInfoRequest, [&] { order.push_back("ascan"); });
    QObject::connect(ctrl, &CZunder35Ctrl::DACRequest, [&] { order.push_back("dac"); });
    host.k = 1;
    host.rf = true;
    host.curveMode = 3;
    ASSERT_TRUE(bool(ax->Initialize()));
    EXPECT_EQ(order, (std::vector<std::string>{"geometry", "ascan", "dac"}));
    EXPECT_NEAR(requiredRange, 2 * 20 / std::cos(45 * 0.017453292222222222), 1e-4);
    EXPECT_EQ(ctrl->curveMode(), 9); // RF with a curve
    EXPECT_TRUE(bool(ax->Initialized()));
    EXPECT_FLOAT_EQ(ax->ScanLength(), 100);
    EXPECT_TRUE(bool(ax->HasDac()));

    // An invalid geometry and a refused format leave no image and 0 geometry.
    host.alpha = 0;
    EXPECT_FALSE(bool(ax->Initialize()));
    EXPECT_FALSE(bool(ax->Initialized()));
    EXPECT_FLOAT_EQ(ax->ScanLength(), 0);
    host.alpha = 45;
    host.P = 0;
    EXPECT_FALSE(bool(ax->Initialize()));
    host.P = 400;
    host.S = 0.1f, host.T = 100, host.alpha = 80; // no scan column
    EXPECT_FALSE(bool(ax->Initialize()));
    EXPECT_EQ(forms::test::grab(*ctrl->Window()).pixelColor(300, 130), QColor(Qt::white));
}

TEST_F(BScanTest, LayoutOnTheFace)
{
    place();
    ASSERT_TRUE(bool(ax->Initialize()));
    EXPECT_EQ(ctrl->imageRect(), QRect(17, 79, 600, 100));
    std::vector<std::pair<QString, int>> expected{{"0", 117}, {"-50", 17 + 349}, {"-100", 17 + 599}};
    EXPECT_EQ(ctrl->scaleLabels(), expected);
    EXPECT_FALSE(ctrl->leftArrow()->isVisible());
    // Frame and background.
    const QImage& bg = ctrl->background();
    EXPECT_EQ(bg.pixelColor(5, 5), QColor(192, 255, 255));
    EXPECT_EQ(bg.pixelColor(16, 100), QColor(0, 0, 255));
    EXPECT_EQ(bg.pixelColor(117, 76), QColor(0, 0, 255)); // the scale tick of 0
    EXPECT_EQ(bg.pixelColor(100, 100), QColor(Qt::white));
}

TEST_F(BScanTest, ScanIntoTheImage)
{
    place();
    ASSERT_TRUE(bool(ax->Initialize()));
    const auto strong = flat(600), weak = flat(100);
    ax->SetAScan(1, strong); // not scanning yet
    EXPECT_FALSE(bool(ax->Dirty()));
    ax->StartScan();
    // Both ends before the scan start: nothing.
    ax->SetAScan(-10, strong);
    EXPECT_FALSE(bool(ax->Dirty()));
    // The first at column 5 (position 1 of 100 mm on 500 columns) fills 1 to 5.
    ax->SetAScan(1, weak);
    EXPECT_TRUE(bool(ax->Dirty()));
    EXPECT_FALSE(ctrl->columns().hasData(0));
    for (int c = 1; c <= 5; ++c)
        EXPECT_TRUE(ctrl->columns().hasData(c)) << c;
    EXPECT_FALSE(ctrl->columns().hasData(6));
    // The probe's node of column 5 is at image column D + 5, row 0.
    EXPECT_EQ(ctrl->image().row(0)[105], 252 - 49);
    // The maximum merge, sample by sample; negative samples stored as 0.
    auto mixed = flat(50);
    mixed[0] = 700;
    mixed[1] = -5;
    ax->SetAScan(1, mixed);
    EXPECT_EQ(ctrl->columns().column(5)[0], 700);
    EXPECT_EQ(ctrl->columns().column(5)[2], 100);
    EXPECT_EQ(ctrl->image().row(0)[105], 0);
    // Fewer samples than the format does nothing.
    ax->SetAScan(2, std::span<const int16_t>(strong).first(399));
    EXPECT_FALSE(ctrl->columns().hasData(10));
    EXPECT_EQ(ctrl->lastColumn(), 5);
    // Beyond the end, twice: the second changes nothing.
    ax->SetAScan(120, weak);
    EXPECT_EQ(ctrl->lastColumn(), 599);
    EXPECT_TRUE(ctrl->columns().hasData(499));
    ax->StopScan();
    EXPECT_EQ(ctrl->lastColumn(), -1);
}

TEST_F(BScanTest, ScrollsWhileScanning)
{
    host.S = 1500, host.T = 20, host.alpha = 45; // L 1520: W 1520
    place();
    ASSERT_TRUE(bool(ax->Initialize()));
    const Layout& l = *ctrl->layout();
    ASSERT_EQ(l.W, 1520);
    EXPECT_TRUE(ctrl->leftArrow()->isVisible());
    EXPECT_EQ(ctrl->scrollPosition(), 0); // D 20 - 300 is below 0
    ax->StartScan();
    EXPECT_FALSE(ctrl->leftArrow()->isVisible());
    const auto s = flat(300);
    // Column c is at D + c in the image; past 590 in view the view moves 200 on.
    ax->SetAScan(float(560 * 1500.0 / (l.G - 1)), s);
    EXPECT_EQ(ctrl->scrollPosition(), 0);
    ax->SetAScan(float(580 * 1500.0 / (l.G - 1)), s);
    EXPECT_EQ(ctrl->scrollPosition(), 200);
    ax->SetAScan(0, s);
    EXPECT_EQ(ctrl->scrollPosition(), 0);
    ax->StopScan();
    EXPECT_TRUE(ctrl->leftArrow()->isVisible());
}

TEST_F(BScanTest, ScrollArrows)
{
    host.S = 1500;
    place();
    ASSERT_TRUE(bool(ax->Initialize()));
    const int W = ctrl->layout()->W;
    ctrl->ScrollTo(W - 630);
    EXPECT_TRUE(ctrl->rightArrow()->isEnabled());
    ctrl->OnHScroll(CZunder35Ctrl::LineRight);
    EXPECT_EQ(ctrl->scrollPosition(), W - 600);
    EXPECT_FALSE(ctrl->rightArrow()->isEnabled());
    ctrl->OnHScroll(CZunder35Ctrl::PageLeft);
    EXPECT_EQ(ctrl->scrollPosition(), W - 700);

    // A held arrow: one step at once, then 30 px every 100 ms of the clock.
    ctrl->ScrollTo(600);
    ScrollArrow* left = ctrl->leftArrow();
    press(left, QEvent::MouseButtonPress);
    EXPECT_EQ(ctrl->scrollPosition(), 570);
    forms::test::advance(100);
    EXPECT_EQ(ctrl->scrollPosition(), 540);
    forms::test::advance(300);
    EXPECT_EQ(ctrl->scrollPosition(), 450);
    press(left, QEvent::MouseButtonRelease);
    forms::test::advance(300);
    EXPECT_EQ(ctrl->scrollPosition(), 450);
}

TEST_F(BScanTest, ColorModeRedraws)
{
    place();
    ASSERT_TRUE(bool(ax->Initialize()));
    ax->StartScan();
    ax->SetAScan(50, flat(600));
    ax->StopScan();
    ax->setColorMode(3);
    const QImage face = forms::test::grab(*ctrl->Window());
    // Index 0 at the probe's node of column 250 (thermal: red).
    EXPECT_EQ(face.pixelColor(17 + 100 + 250 - ctrl->scrollPosition(), 79), QColor(255, 0, 0));
    ax->setColorMode(4);
    EXPECT_EQ(ax->ColorMode(), 3);
}

TEST_F(BScanTest, DesignModeFace)
{
    place(zunInspection, true);
    const QImage face = forms::test::grab(*ctrl->Window());
    EXPECT_EQ(face.pixelColor(20, 20), QColor(Qt::white));
    int red = 0;
    for (int y = 115; y < 145; ++y)
        for (int x = 0; x < face.width(); ++x)
            red += face.pixelColor(x, y).red() > 200 && face.pixelColor(x, y).green() < 100;
    EXPECT_GT(red, 50);
}

} // namespace
} // namespace zunder35::test
