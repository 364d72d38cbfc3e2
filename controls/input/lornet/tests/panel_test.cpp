/*
 * Drives the scale panel as a host and a user would: a fixture shows a form, has the control
 * create the panel on it, and sends mouse, key and focus events straight to the panel. Results are
 * read back from the control's properties, the button captions, the drawn pixels and the cursor
 * clip. The tests cover the strip and its rulers, dragging the origin and the interval, the colour
 * count dialog, translated texts and the kinds of parent the panel accepts. A drag disables the
 * host's windows, so much of the checking is about what is restored when it ends.
 */
#include "colorcountdialog.h"
#include "lornetctrl.h"
#include "scalepanel.h"
#include "updown.h"

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/cursor.h>
#include <forms/testing.h>
#include <lang/library.h>
#include <registry/store.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lornet;

namespace {

// The host's colouring window: a button that is enabled and one that is not.
class Host : public forms::Form {
public:
    forms::CommandButton* cmdClose = nullptr;
    forms::CommandButton* cmdPrint = nullptr;

protected:
    void design() override
    {
        // The scale mode comes first so that the buttons' Move calls count in pixels; the form's
        // own Move takes twips, 15 to a pixel, hence the factors.
        setScaleMode(forms::vbPixels);
        Move(200 * 15.0, 300 * 15.0, 700 * 15.0, 260 * 15.0);
        cmdClose = add<forms::CommandButton>(QStringLiteral("cmdClose"));
        cmdClose->Move(10, 200, 80, 25);
        cmdPrint = add<forms::CommandButton>(QStringLiteral("cmdPrint"));
        cmdPrint->Move(100, 200, 80, 25);
        cmdPrint->setEnabled(false);
    }
};

constexpr uint32_t kFace = 0xC0C0C0;

class PanelTest : public ::testing::Test {
protected:
    PanelTest() : store_(dir_.filePath(QStringLiteral("registry.db")))
    {
        host_.Show();
        // Counts the changes of the control made with the fixture; a control that a test makes
        // later is not connected.
        QObject::connect(ctrl_.get(), &CLornetCtrl::ColorsChanged, [this] { ++changes_; });
    }
    ~PanelTest() override { host_.Unload(); }

    // Asks the control for a new panel in the corner of the host, without the sunken edge. A
    // reference from an earlier call should not be used afterwards. The default width of 580 gives
    // the wide strip.
    CScalePanel& open(int width = 580, int height = 150)
    {
        ctrl_->CreateCSPanel(vb::Variant(host_.hWnd()), 0, 0, int16_t(width), int16_t(height), vb::False);
        EXPECT_NE(ctrl_->panel(), nullptr);
        return *ctrl_->panel();
    }
    CScalePanel& panel() { return *ctrl_->panel(); }

    // A mouse event at a point of the panel's client area.
    void mouse(QEvent::Type type, QPoint client, Qt::MouseButton button = Qt::NoButton)
    {
        // The tests speak in client coordinates and Qt in widget coordinates, so the offset of the
        // edge is added. A release reports no button as held, since the one let go no longer
        // counts.
        const QPointF local = client + panel().clientOrigin();
        QMouseEvent e(type, local, panel().mapToGlobal(local), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(&panel(), &e);
    }
    void moveTo(QPoint client) { mouse(QEvent::MouseMove, client); }
    // The point lies off the strip: the button alone ends a drag, and the place of the release
    // must not change the value.
    void release(Qt::MouseButton b) { mouse(QEvent::MouseButtonRelease, QPoint(0, 0), b); }
    void key(int k)
    {
        QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(&panel(), &down);
        QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(&panel(), &up);
    }
    // Undoes the mapping that mouse applies, so the result compares directly with dragRect.
    QPoint cursorInClient() { return panel().mapFromGlobal(forms::GetCursorPos()) - panel().clientOrigin(); }
    bool hostEnabled() { return host_.cmdClose->widget()->isEnabled(); }

    // The order of declaration matters. The path of store_ comes from dir_, so dir_ is built
    // first; in destruction, which runs backwards, the control goes before the host and the store
    // before its directory.
    forms::test::Harness harness_;
    QTemporaryDir dir_;
    reg::ScopedStore store_;
    Host host_;
    com::Ref<CLornetCtrl> ctrl_ = com::make<CLornetCtrl>();
    int changes_ = 0;
};

// The mask drops the alpha byte.
bool isBlack(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0; }

} // namespace

TEST_F(PanelTest, StripWidthFollowsTheClientWidth)
{
    // 529 and 530 lie on either side of the switch to the wide strip. The strip is centred: (529 -
    // 255) / 2 = 137 and (530 - 510) / 2 = 10. Bitmap rows are padded to a multiple of four bytes,
    // so 255 becomes 256 and 510 becomes 512.
    for (const auto& [width, wide, left] : {std::tuple{529, false, 137}, std::tuple{530, true, 10}}) {
        CScalePanel& p = open(width, 150);
        EXPECT_EQ(p.wide(), wide) << width;
        EXPECT_EQ(p.scaleRect(), QRect(left, 50, wide ? 510 : 255, 25)) << width;
        EXPECT_EQ(p.dragRect(), p.scaleRect().translated(0, 25));
        EXPECT_EQ(p.bits().stride(), wide ? 512 : 256);
        // Every colour one pixel wide, or two; the table's own colours on the strip.
        const int k = wide ? 2 : 1;
        EXPECT_EQ(p.bits().row(24)[k * 43], 43);
        // The last pixel of the strip shows entry 254; entry 255 has no place on it.
        EXPECT_EQ(p.bits().row(0)[k * 254 + k - 1], 254);
        EXPECT_EQ(p.scaleSurface().pixel(k * 43, 10) & 0xFFFFFF, 0x0000FFu); // blue
        EXPECT_EQ(p.scaleSurface().pixel(k * 43 + k - 1, 10) & 0xFFFFFF, 0x0000FFu);
        // The black frame round the strip.
        EXPECT_TRUE(isBlack(p.areaSurface(), left - 1, 49));
        EXPECT_TRUE(isBlack(p.areaSurface(), left + k * 255, 75));
        EXPECT_EQ(p.countButton()->geometry(), QRect(0, 0, width / 3, 25));
        EXPECT_EQ(p.intervalButton()->geometry().right(), width - 1);
    }
}

TEST_F(PanelTest, IntervalButtonNeedsMoreThanTwoColours)
{
    CScalePanel& p = open();
    EXPECT_EQ(p.countButton()->text(), QStringLiteral("Number of Colors: 255"));
    EXPECT_EQ(p.originButton()->text(), QStringLiteral("Origin Start: 1"));
    // Two colours are just the origin and the closing white, so there is no colour between them
    // for an interval to size.
    ctrl_->setNumberOfColors(2);
    EXPECT_FALSE(p.intervalButton()->isEnabled());
    ctrl_->setNumberOfColors(3);
    EXPECT_TRUE(p.intervalButton()->isEnabled());
    EXPECT_EQ(p.countButton()->text(), QStringLiteral("Number of Colors: 3"));
    // The strip follows the rebuilt table.
    EXPECT_EQ(p.scaleSurface().pixel(2 * 2, 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(PanelTest, RulersTicksLabelsAndCaptions)
{
    CScalePanel& p = open(); // wide: x0 = 35, span 509, strip rows 50..74
    ctrl_->setOriginLength(10);
    // The scale falls from 12 to -12, so origin 10 reads 12 - 24 x 10 / 255 = 11.06, and an
    // interval of one entry is 24 / 255 = 0.09.
    ctrl_->SetTopRuler(12, -12, 12, 5, QStringLiteral("dB"), 0);
    // Held by reference: the checks after later setters expect to see the redrawn picture through
    // the same image.
    const QImage& a = p.areaSurface();
    for (int x = 35; x < 35 + 510; ++x)
        ASSERT_TRUE(isBlack(a, x, 47)) << x;
    // Major ticks at nearest(i x 509 / 12 + 35), rows 43 to 46; the last at 544.
    for (int x : {35, 77, 120, 290, 502, 544})
        EXPECT_TRUE(isBlack(a, x, 43) && isBlack(a, x, 46)) << x;
    // Minor ticks of the second division (43 pixels wide) at 86, 94 ..., rows 45 and 46.
    EXPECT_TRUE(isBlack(a, 86, 45) && isBlack(a, 86, 46));
    // The division starts at 77, and 77 + 43 / 5 = 85.6 rounds to 86. Row 44 stays clear because
    // minor ticks are shorter than major ones.
    EXPECT_EQ(a.pixel(86, 44) & 0xFFFFFF, kFace);
    EXPECT_EQ(a.pixel(85, 45) & 0xFFFFFF, kFace);
    EXPECT_EQ(p.originButton()->text(), QStringLiteral("Origin Start: 11.06 dB"));
    EXPECT_EQ(p.intervalButton()->text(), QStringLiteral("Interval: 0.09 dB"));

    // A shadow palette counts the origin from the right end, so the ruler is read at 255 - 10 =
    // 245: 12 - 24 x 245 / 255 = -11.06.
    ctrl_->setColorMode(LornetPseudoShadow);
    EXPECT_EQ(p.originButton()->text(), QStringLiteral("Origin Start: -11.06 dB"));

    ctrl_->SetBottomRuler(0, 255, 5, 0, QStringLiteral("mm"), 1);
    for (int x : {35, 137, 544})
        EXPECT_TRUE(isBlack(a, x, 78) && isBlack(a, x, 81)) << x;
    EXPECT_TRUE(isBlack(a, 300, 77));
    EXPECT_EQ(p.originButton()->text(), QStringLiteral("Origin Start: -11.06 dB, 245 mm"));

    // The caption falls back in steps: both rulers, the one that is left, then the bare entry
    // count.
    ctrl_->ClearTopRuler();
    EXPECT_EQ(a.pixel(300, 47) & 0xFFFFFF, kFace);
    EXPECT_EQ(p.originButton()->text(), QStringLiteral("Origin Start: 245 mm"));
    ctrl_->ClearBottomRuler();
    EXPECT_EQ(p.originButton()->text(), QStringLiteral("Origin Start: 10"));
}

TEST_F(PanelTest, RulerWithoutLargeIntervalsDrawsNoLabels)
{
    CScalePanel& p = open();
    // Counts the pixels that differ from the face colour above the ticks, which start at row 43,
    // so what it finds is label text.
    auto darkAboveTicks = [&] {
        int n = 0;
        for (int y = 0; y < 42; ++y)
            for (int x = 30; x < 520; ++x)
                n += (p.areaSurface().pixel(x, y) & 0xFFFFFF) != kFace;
        return n;
    };
    ctrl_->SetTopRuler(0, 10, 5, 2, QStringLiteral("mm"), 1);
    EXPECT_GT(darkAboveTicks(), 0);
    ctrl_->SetTopRuler(0, 10, 0, 2, QStringLiteral("mm"), 1);
    EXPECT_EQ(darkAboveTicks(), 0);
    EXPECT_TRUE(isBlack(p.areaSurface(), 544, 43)); // the last tick stays
    // A ruler without a span and absurd decimals still gives sane captions.
    ctrl_->SetTopRuler(5, 5, 3, 2, QStringLiteral("mm"), 30000);
    EXPECT_EQ(p.intervalButton()->text(), QStringLiteral("Interval: 0.0000000 mm"));
}

// From the left the origin is offset / k + 1, with k pixels to an entry: on the wide strip 19 / 2
// + 1 = 10, and 18 gives 10 too, as both pixels show the same entry. Shadow modes count from the
// right edge: 20 / 2 = 10, and 19 rounds up to the same.
TEST_F(PanelTest, OriginDragArithmetic)
{
    struct Case {
        int32_t mode;
        int width;
        int fromLeft; // cursor x - drag left; negative: from the right edge
        int16_t expected;
    };
    const Case cases[] = {
        {LornetPseudo, 529, 9, 10},       {LornetPseudo, 580, 19, 10},   {LornetPseudo, 580, 18, 10},
        {LornetPseudoShadow, 529, -10, 10}, {LornetPseudoShadow, 580, -20, 10},
        {LornetGrayShadow, 580, -19, 10}, {LornetGray, 529, 254, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " width " << c.width << " at " << c.fromLeft);
        ctrl_->setColorMode(c.mode);
        ctrl_->setOriginLength(4);
        CScalePanel& p = open(c.width);
        p.originButton()->click();
        ASSERT_TRUE(p.originDrag());
        const QRect d = p.dragRect();
        ASSERT_TRUE(forms::CursorClip().has_value());
        EXPECT_EQ(*forms::CursorClip(), QRect(p.mapToGlobal(d.topLeft() + p.clientOrigin()), d.size()));
        // The cursor starts on the present origin, which it leaves as it is.
        EXPECT_EQ(ctrl_->OriginLength(), 4);
        const int k = p.wide() ? 2 : 1;
        // Relies on the shadow modes being numbered after the plain ones.
        const bool sh = c.mode >= LornetPseudoShadow;
        // The start pixel has to map back to the present origin of 4: on the wide strip the offset
        // is 4 x 2 - 1 = 7, and 7 / 2 + 1 = 4.
        EXPECT_EQ(cursorInClient(), QPoint(sh ? d.left() + d.width() - 4 * k : d.left() + 4 * k - 1,
                                           d.top() + d.height() / 2));
        const int right = d.left() + d.width();
        moveTo(QPoint(c.fromLeft >= 0 ? d.left() + c.fromLeft : right + c.fromLeft, d.top() + 3));
        EXPECT_EQ(ctrl_->OriginLength(), c.expected);
        // In a plain mode, clamping to the left edge would give 1, so an unchanged value shows
        // that the move was dropped.
        moveTo(QPoint(d.left() - 1, d.top() + 3)); // outside: ignored
        moveTo(QPoint(d.left() + 5, d.top() - 1));
        EXPECT_EQ(ctrl_->OriginLength(), c.expected);
        release(Qt::LeftButton);
        EXPECT_FALSE(p.originDrag());
        EXPECT_FALSE(forms::CursorClip().has_value());
        EXPECT_EQ(ctrl_->OriginLength(), c.expected);
    }
}

TEST_F(PanelTest, ArrowKeysMoveTheCursorWithinTheStrip)
{
    // At a width of 529 an entry is one pixel wide, so one key press moves the origin by one.
    ctrl_->setOriginLength(1);
    CScalePanel& p = open(529);
    p.originButton()->click();
    key(Qt::Key_Left); // already at the left edge
    EXPECT_EQ(ctrl_->OriginLength(), 1);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(ctrl_->OriginLength(), 3);
    key(Qt::Key_Left);
    EXPECT_EQ(ctrl_->OriginLength(), 2);
    key(Qt::Key_Return);
    EXPECT_FALSE(p.originDrag());
    EXPECT_EQ(ctrl_->OriginLength(), 2);
}

// The drag region starts behind the origin, 10 entries x 2 pixels = 20 into the strip. Ten pixels
// into that region the interval is 10 / 2 + 1 = 6.
TEST_F(PanelTest, IntervalDragCountsFromTheOriginAndEscapeRestores)
{
    ctrl_->setOriginLength(10);
    ctrl_->setInterval(3);
    CScalePanel& p = open(580);
    p.intervalButton()->click();
    ASSERT_TRUE(p.intervalDrag());
    EXPECT_EQ(p.dragRect().left(), p.scaleRect().left() + 20);
    EXPECT_EQ(p.dragRect().right(), p.scaleRect().right() + 0);
    EXPECT_EQ(ctrl_->Interval(), 3);
    // Markers: the origin line, the interval bar and its end line.
    EXPECT_EQ(p.scaleSurface().pixel(19, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(p.scaleSurface().pixel(22, 12) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(p.scaleSurface().pixel(25, 3) & 0xFFFFFF, 0xFFFFFFu);
    moveTo(QPoint(p.dragRect().left() + 10, p.dragRect().top()));
    EXPECT_EQ(ctrl_->Interval(), 6);
    // Cleared so that the single change expected below is the one Escape causes by restoring 3.
    changes_ = 0;
    key(Qt::Key_Escape);
    EXPECT_FALSE(p.intervalDrag());
    EXPECT_EQ(ctrl_->Interval(), 3);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(p.scaleSurface().pixel(19, 0) & 0xFFFFFF, 0x000000u); // markers gone

    // In a shadow palette the region ends short of the origin at the right.
    ctrl_->setColorMode(LornetThermalShadow);
    p.intervalButton()->click();
    EXPECT_EQ(p.dragRect().left(), p.scaleRect().left());
    EXPECT_EQ(p.dragRect().right(), p.scaleRect().right() - 20);
    release(Qt::LeftButton);
}

// Starting the origin drag cuts the interval to the room behind the origin, 255 - 200 = 55. The
// right button puts the origin back but not the interval, so a cancelled drag can still leave a
// setting changed.
TEST_F(PanelTest, OriginDragMakesRoomAndCancelKeepsTheLoweredInterval)
{
    ctrl_->setOriginLength(200);
    ctrl_->setInterval(100);
    CScalePanel& p = open(529);
    p.originButton()->click();
    EXPECT_EQ(ctrl_->Interval(), 55);
    moveTo(QPoint(p.dragRect().left() + 49, p.dragRect().top() + 1));
    EXPECT_EQ(ctrl_->OriginLength(), 50);
    release(Qt::RightButton);
    EXPECT_FALSE(p.originDrag());
    EXPECT_EQ(ctrl_->OriginLength(), 200);
    EXPECT_EQ(ctrl_->Interval(), 55);
}

TEST_F(PanelTest, HostIsEnabledAgainOnEveryWayOut)
{
    // Each entry is one way out of a running origin drag. Whichever is taken, the host's windows
    // must be enabled again and the cursor clip lifted.
    const std::pair<const char*, std::function<void()>> exits[] = {
        {"left button", [&] { release(Qt::LeftButton); }},
        {"right button", [&] { release(Qt::RightButton); }},
        {"enter", [&] { key(Qt::Key_Enter); }},
        {"escape", [&] { key(Qt::Key_Escape); }},
        {"focus lost",
         [&] {
             QFocusEvent e(QEvent::FocusOut, Qt::OtherFocusReason);
             QApplication::sendEvent(&panel(), &e);
         }},
        {"another button",
         [&] {
             // The panel's buttons are disabled during a drag, so the command goes straight to the
             // panel. The interval drag takes over while the host stays disabled, and ending it
             // must still bring the host back.
             panel().OnCommand(CScalePanel::kIntervalCommand);
             EXPECT_TRUE(panel().intervalDrag());
             EXPECT_FALSE(hostEnabled());
             key(Qt::Key_Escape);
         }},
        {"panel made anew", [&] { open(); }},
        {"control released", [&] { ctrl_.reset(); }},
    };
    for (const auto& [name, leave] : exits) {
        SCOPED_TRACE(name);
        // Needed by a case that comes after the one that releases the control.
        if (!ctrl_)
            ctrl_ = com::make<CLornetCtrl>();
        CScalePanel& p = open();
        p.originButton()->click();
        EXPECT_FALSE(hostEnabled());
        EXPECT_FALSE(p.countButton()->isEnabled());
        // The panel sits on the disabled host but has to stay enabled, or it would get no input to
        // end the drag.
        EXPECT_TRUE(p.isEnabled());
        leave();
        EXPECT_TRUE(hostEnabled());
        EXPECT_FALSE(host_.cmdPrint->widget()->isEnabled()); // disabled before, stays so
        EXPECT_FALSE(forms::CursorClip().has_value());
        // The list is reached through shared() and not through the panel, so an entry left in it
        // could outlast the panel.
        EXPECT_TRUE(shared().disabledWindows.empty());
        if (ctrl_) {
            // Asks for the panel afresh, because leave() may have replaced the one p refers to.
            EXPECT_TRUE(panel().countButton()->isEnabled());
        }
    }
}

TEST_F(PanelTest, ColourCountDialogSpinsTheScaleAndCancelRestores)
{
    CScalePanel& p = open();
    bool ran = false;
    // The handler must be registered before the click, since the click does not return until the
    // dialog is closed. The handler therefore does the whole visit and ends it with a button.
    harness_.whenModal([&](forms::Form& f) {
        auto& d = dynamic_cast<CColorCountDialog&>(f);
        ran = true;
        EXPECT_EQ(d.Caption(), QStringLiteral("Number of Colors:"));
        EXPECT_EQ(d.m_countDisplay->Caption(), QStringLiteral("255"));
        // Placed on the panel's top edge.
        const QPoint at = p.mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(int(d.Left() / 15), at.x());
        // The dialog's position is in twips, 15 to a pixel; its bottom edge is what meets the top
        // of the panel.
        EXPECT_EQ(int((d.Top() + d.Height()) / 15), at.y());

        // Held on the lower arrow: 1 a step, then 5 after a second, 10 after two.
        QWidget* spin = d.m_spin->widget();
        const QPointF lower(spin->width() / 2.0, spin->height() * 0.75);
        QMouseEvent press(QEvent::MouseButtonPress, lower, spin->mapToGlobal(lower), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(spin, &press);
        EXPECT_EQ(ctrl_->NumberOfColors(), 254);
        // 950 ms stop short of the one-second mark, so five repeats of 1 lead from 254 to 249.
        // Each further second holds ten repeats: 10 x 5 leads to 199 and 10 x 10 to 99.
        forms::test::advance(950);
        EXPECT_EQ(ctrl_->NumberOfColors(), 249);
        forms::test::advance(1000);
        EXPECT_EQ(ctrl_->NumberOfColors(), 199);
        forms::test::advance(1000);
        EXPECT_EQ(ctrl_->NumberOfColors(), 99);
        QMouseEvent up(QEvent::MouseButtonRelease, lower, spin->mapToGlobal(lower), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(spin, &up);
        // Time passes after the release to show that the repeat has stopped.
        forms::test::advance(500);
        EXPECT_EQ(ctrl_->NumberOfColors(), 99);
        EXPECT_EQ(d.m_countDisplay->Caption(), QStringLiteral("99"));
        EXPECT_EQ(p.countButton()->text(), QStringLiteral("Number of Colors: 99"));

        for (int i = 0; i < 79; ++i)
            forms::test::pressKey(d, forms::vbKeyDown);
        EXPECT_EQ(ctrl_->NumberOfColors(), 20);
        // setPosition does not emit Scrolled, so the scale keeps its 20 colours until a key
        // changes the position.
        d.m_spin->setPosition(2);
        forms::test::pressKey(d, forms::vbKeyDown); // at the limit
        EXPECT_EQ(d.m_spin->Position(), 2);
        forms::test::pressKey(d, forms::vbKeyUp);
        EXPECT_EQ(ctrl_->NumberOfColors(), 3);
        forms::test::click(*d.m_cancelButton);
    });
    changes_ = 0;
    p.countButton()->click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ctrl_->NumberOfColors(), 255);
    // The arrow made 1 + 5 + 10 + 10 = 26 steps and the keys another 79, which already passes 80
    // before Cancel restores the count.
    EXPECT_GT(changes_, 80);
    EXPECT_EQ(p.countButton()->text(), QStringLiteral("Number of Colors: 255"));

    harness_.whenModal([&](forms::Form& f) {
        auto& d = dynamic_cast<CColorCountDialog&>(f);
        forms::test::pressKey(d, forms::vbKeyUp); // at the top: nothing
        forms::test::pressKey(d, forms::vbKeyDown);
        forms::test::click(*d.m_okButton);
    });
    p.countButton()->click();
    EXPECT_EQ(ctrl_->NumberOfColors(), 254);

    // Digits typed (the row and the number pad) give the count; past the top
    // a digit starts again; Backspace takes one back; under the least OK
    // gives the least.
    struct Typed {
        std::vector<int> keys;
        int shown; // on the scale while the dialog is up
        QString display;
        int after; // after OK
    };
    const int k0 = forms::vbKey0, n0 = forms::vbKeyNumpad0;
    // 300 is past 255 and a lone 0 does not start a count, so 30 stays, while 2557 starts again at
    // 7. A single 1 is under the least count of 2, so the scale keeps 254 until OK makes it 2.
    const Typed cases[] = {
        {{k0 + 1, k0 + 6}, 16, QStringLiteral("16"), 16},
        {{n0 + 4, n0 + 2}, 42, QStringLiteral("42"), 42},
        {{k0 + 3, k0 + 0, k0 + 0}, 30, QStringLiteral("30"), 30},
        {{k0 + 2, k0 + 5, k0 + 5, k0 + 7}, 7, QStringLiteral("7"), 7},
        {{k0 + 1, k0 + 2, k0 + 8, forms::vbKeyBack}, 12, QStringLiteral("12"), 12},
        {{k0 + 1}, 254, QStringLiteral("1"), 2},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.display.toStdString());
        ctrl_->setNumberOfColors(254);
        harness_.whenModal([&](forms::Form& f) {
            auto& d = dynamic_cast<CColorCountDialog&>(f);
            for (int key : c.keys)
                forms::test::pressKey(d, key);
            EXPECT_EQ(ctrl_->NumberOfColors(), c.shown);
            EXPECT_EQ(d.m_countDisplay->Caption(), c.display);
            forms::test::pressKey(d, forms::vbKeyReturn);
        });
        p.countButton()->click();
        EXPECT_EQ(ctrl_->NumberOfColors(), c.after);
    }
}

TEST_F(PanelTest, TextsComeFromTheHostsLanguageLibrary)
{
    const QString path = dir_.filePath(QStringLiteral("host.lng"));
    {
        // The inner block closes the file, which flushes the text to disk before the library is
        // loaded.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A line holds a text number, a tab and the text. With 1586 left out, the origin button
        // has to fall back to its built-in English.
        f.write("1587\tFarbzahl\n1585\tAbstand\n981\tAbbruch\n");
    }
    const lang::Handle lib = lang::LoadLibrary(path);
    ASSERT_NE(lib, 0);
    CScalePanel& p = open();
    ctrl_->setLangDLL(lib);
    EXPECT_EQ(p.countButton()->text(), QStringLiteral("Farbzahl: 255"));
    EXPECT_EQ(p.originButton()->text(), QStringLiteral("Origin Start: 1")); // 1586 missing
    EXPECT_EQ(p.intervalButton()->text(), QStringLiteral("Abstand: 1"));
    harness_.whenModal([&](forms::Form& f) {
        auto& d = dynamic_cast<CColorCountDialog&>(f);
        EXPECT_EQ(d.Caption(), QStringLiteral("Farbzahl"));
        EXPECT_EQ(d.m_cancelButton->Caption(), QStringLiteral("Abbruch"));
        forms::test::click(*d.m_okButton);
    });
    p.countButton()->click();
    // The control lets go of the library before it is freed.
    ctrl_->setLangDLL(0);
    EXPECT_EQ(p.countButton()->text(), QStringLiteral("Number of Colors: 255"));
    lang::FreeLibrary(lib);
}

TEST_F(PanelTest, HostsCreateThePanelByNameOnTheirForm)
{
    const vb::Variant args[] = {vb::Variant(com::objectHandle(&host_).get()), vb::Variant(int16_t(4)),
                                vb::Variant(int16_t(6)), vb::Variant(int16_t(580)), vb::Variant(int16_t(150)),
                                vb::Variant(vb::True)};
    // The name is in lower case although the method is CreateCSPanel, so the lookup has to ignore
    // case.
    com::invoke(ctrl_.get(), QStringLiteral("createcspanel"), com::CallKind::Method, args);
    ASSERT_NE(ctrl_->panel(), nullptr);
    EXPECT_EQ(ctrl_->panel()->parentWidget(), host_.client());
    EXPECT_EQ(ctrl_->panel()->geometry(), QRect(4, 6, 580, 150));
    // The sunken edge takes from the client area: 576 pixels leave the wide strip.
    EXPECT_EQ(ctrl_->panel()->clientOrigin(), QPoint(2, 2));
    EXPECT_TRUE(ctrl_->panel()->wide());
    EXPECT_EQ(ctrl_->panel()->objectName(), QStringLiteral("CSPanel"));
}

TEST_F(PanelTest, TheParentIsAWindowHandleOrAnObject)
{
    // The handle is read while the form exists and the form is then unloaded, which leaves a
    // plausible number that names no window.
    Host gone;
    const int32_t stale = gone.hWnd();
    gone.Unload();
    const struct {
        const char* what;
        vb::Variant parent;
        QWidget* expected;
    } cases[] = {
        {"the form's handle", vb::Variant(host_.hWnd()), host_.client()},
        {"a button's handle", vb::Variant(host_.cmdClose->hWnd()), host_.cmdClose->widget()},
        {"the form object", vb::Variant(com::objectHandle(&host_).get()), host_.client()},
        {"a handle whose window has gone", vb::Variant(stale), nullptr},
        {"no window", vb::Variant(int32_t(0)), nullptr},
    };
    // The cases share one control, so the null panel for the stale handle also shows that the
    // panel of the case before it is gone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ctrl_->CreateCSPanel(c.parent, 0, 0, 580, 150, vb::False);
        if (!c.expected) {
            EXPECT_EQ(ctrl_->panel(), nullptr);
            continue;
        }
        ASSERT_NE(ctrl_->panel(), nullptr);
        EXPECT_EQ(ctrl_->panel()->parentWidget(), c.expected);
    }
}
