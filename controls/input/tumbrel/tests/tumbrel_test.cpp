/*
 * Tests the button at three levels: the frame layout as plain data, the control under simulated
 * mouse and keys, and the class created by its program id and driven through its interface. The
 * fixture shows a form with one button of 195 × 49, and the expected coordinates follow from that
 * size. The text and badge rectangles are set by painting, so a test paints before it reads them.
 */
#include "classes.h"
#include "skin.h"
#include "tumbrelctrl.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/testing.h>

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tumbrel;
using namespace forms;

namespace {

// A form with a single button, whose fixed size the expected numbers below depend on.
class CalibrationWindow : public Form {
public:
    CTumbrelCtrl* Tumbrel1 = nullptr;

protected:
    void design() override
    {
        Tumbrel1 = add<CTumbrelCtrl>(QStringLiteral("Tumbrel1"));
        Tumbrel1->widget()->resize(195, 49);
    }
};

// Shows the window and counts the Click signals of its button. The harness is declared before the
// window, so it is built first and destroyed last.
class TumbrelTest : public ::testing::Test {
protected:
    TumbrelTest()
    {
        window.Show();
        DoEvents();
        QObject::connect(&b(), &CTumbrelCtrl::Click, &b(), [this] { ++clicks; });
    }
    // Reads the pointer anew on each call, so it follows whatever design() stored last.
    CTumbrelCtrl& b() { return *window.Tumbrel1; }
    QImage paint()
    {
        return test::grab(b());
    }

    test::Harness harness;
    CalibrationWindow window;
    int clicks = 0;
};

} // namespace

TEST(TumbrelSkin, PiecesTileTheFrame)
{
    // The right and bottom corners start at 195 - 9 = 186 and 49 - 9 = 40.
    const auto layout = skinLayout(195, 49, false);
    std::vector<Placement> corners(layout.begin(), layout.begin() + 4);
    EXPECT_EQ(corners, (std::vector<Placement>{{kCornerTopLeft, {0, 0}, {9, 9}},
                                               {kCornerTopRight, {186, 0}, {9, 9}},
                                               {kCornerBottomLeft, {0, 40}, {9, 9}},
                                               {kCornerBottomRight, {186, 40}, {9, 9}}}));
    std::vector<Placement> left, top;
    for (const Placement& p : layout) {
        if (p.piece == kLeftEdge)
            left.push_back(p);
        if (p.piece == kTopEdge)
            top.push_back(p);
    }
    EXPECT_EQ(left, (std::vector<Placement>{{kLeftEdge, {0, 9}, {9, 20}}, {kLeftEdge, {0, 29}, {9, 11}}}));
    // Top pieces start at 8, 28 and so on up to 168. The last is cut to 186 - 168 = 18 pixels.
    ASSERT_EQ(top.size(), 9u);
    for (size_t i = 0; i < top.size(); ++i)
        EXPECT_EQ(top[i].at, QPoint(8 + 20 * int(i), 0));
    EXPECT_EQ(top.back().size, QSize(18, 9));
    // The pressed layout must use pressed pieces throughout: corners 205 to 208 and edges with
    // even numbers.
    for (const Placement& p : skinLayout(195, 49, true))
        EXPECT_TRUE((p.piece >= 205 && p.piece <= 208) || (p.piece > 208 && p.piece % 2 == 0)) << p.piece;
}

TEST_F(TumbrelTest, FaceIsRoundedAndPressedLooksSunkenAndOffset)
{
    b().setCaption(QStringLiteral("Repeat [3]"));
    QImage normal = paint();
    // The mask cuts the rounded corner away but keeps the middle of the top edge and the last
    // column.
    EXPECT_FALSE(b().widget()->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(b().widget()->mask().contains(QPoint(97, 0)));
    EXPECT_TRUE(b().widget()->mask().contains(QPoint(194, 24)));
    // Setting the alpha bits leaves only the colour channels to compare.
    EXPECT_EQ(normal.pixel(20, 24) | 0xFF000000, kFaceColour);
    const QRect text = b().textRect();
    EXPECT_NEAR(text.center().x(), 97, 2);

    test::mouseDown(b(), {97, 24});
    QImage pressed = paint();
    // The caption moves by the pressed offset of two pixels in both directions.
    EXPECT_EQ(b().textRect(), text.translated(2, 2));
    EXPECT_NE(pressed.pixel(97, 2), normal.pixel(97, 2)); // the sunken frame
    test::mouseMoveTo(b(), {400, 24}); // out: the button comes up, no click on release
    EXPECT_FALSE(b().isPressed());
    test::mouseUp(b(), {400, 24});
    EXPECT_EQ(clicks, 0);
    // Press and release inside give exactly one click, which also shows that the abandoned press
    // left no state behind.
    test::mouseDown(b(), {97, 24});
    test::mouseUp(b(), {97, 24});
    EXPECT_EQ(clicks, 1);

    // A disabled button ignores the press, so its caption stays where an unpressed one would be.
    b().setEnabled(false);
    test::mouseDown(b(), {97, 24});
    paint();
    // Never offset (one line now, measured a pixel differently).
    EXPECT_EQ(b().textRect().top(), text.top());
    EXPECT_NEAR(b().textRect().left(), text.left(), 1);
}

TEST_F(TumbrelTest, AltKeyShowsABadgeAndClicksOnlyWhenEnabled)
{
    b().setCaption(QStringLiteral("Get Short Distance [1]"));
    // Only the first character counts, in upper case.
    b().setAltKey(QStringLiteral("abc"));
    EXPECT_EQ(b().AltKey(), QStringLiteral("A"));
    paint();
    const QRect badge = b().badgeRect();
    ASSERT_FALSE(badge.isEmpty());
    EXPECT_EQ(badge.width(), badge.height());
    // QRect::right() is the last column inside the rectangle, hence the extra 1 before the gap of
    // 4.
    EXPECT_EQ(badge.right() + 1 + 4, b().textRect().left()); // badge, gap, text
    const QImage img = paint();
    // The badge's outermost pixel is its frame, in the text colour; one pixel further in is the
    // face colour.
    EXPECT_EQ(img.pixel(badge.left(), badge.top()) | 0xFF000000, gdi::toQColor(0x800000).rgb());
    EXPECT_EQ(img.pixel(badge.left() + 1, badge.top() + 1) | 0xFF000000, kFaceColour);

    test::pressKey(window, vbKeyA, vbAltMask);
    EXPECT_EQ(clicks, 1);
    b().setEnabled(false);
    test::pressKey(window, vbKeyA, vbAltMask);
    EXPECT_EQ(clicks, 1);
    const QImage gray = paint();
    const QRect grayBadge = b().badgeRect();
    EXPECT_EQ(gray.pixel(grayBadge.left(), grayBadge.top()) | 0xFF000000, 0xFF808080);

    // Clearing the key removes both the badge and the shortcut: the same key press on an enabled
    // button no longer clicks.
    b().setAltKey(QString());
    paint();
    EXPECT_TRUE(b().badgeRect().isNull());
    b().setEnabled(true);
    test::pressKey(window, vbKeyA, vbAltMask);
    EXPECT_EQ(clicks, 1);
}

TEST_F(TumbrelTest, ACaptionTooTallForTheBoxIsInsetAndTheBadgeGoesLeft)
{
    b().setAltKey(QStringLiteral("2"));
    b().setCaption(QStringLiteral("Get Long Distance from the second base and the echo of its back wall [2]"));
    paint();
    // The wrapped caption is taller than the box, so the badge goes to the fixed left position
    // instead of being centred with the text.
    EXPECT_EQ(b().badgeRect().left(), 11);
    const int bw = b().badgeRect().width();
    // The text starts at 11 + bw + 4, past the badge and the gap. The right and bottom limits
    // leave 9 pixels of frame and 2 of inset; the final 1 is there because QRect's second corner
    // is inclusive.
    EXPECT_EQ(b().textRect(), QRect(QPoint(bw + 15, 11), QPoint(195 - 9 - 2 - 1, 49 - 9 - 2 - 1)));
    b().setAltKey(QString());
    paint();
    EXPECT_EQ(b().textRect(), QRect(QPoint(11, 11), QPoint(195 - 11 - 1, 49 - 11 - 1)));
}

TEST_F(TumbrelTest, ForeColorRecoloursTheCaptionAtOnce)
{
    b().setCaption(QStringLiteral("MMMM"));
    // Paints first, so that textRect() belongs to the image being searched, then looks for one
    // pixel of exactly colour c.
    auto has = [&](QRgb c) {
        const QImage img = paint();
        const QRect r = b().textRect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if ((img.pixel(x, y) | 0xFF000000) == c)
                    return true;
        return false;
    };
    EXPECT_TRUE(has(gdi::toQColor(0x800000).rgb()));
    b().setForeColor(0x0000FF);
    // OLE colours keep red in the low byte, so 0x0000FF is red, which QRgb writes as 0xFFFF0000.
    EXPECT_TRUE(has(0xFFFF0000));
    EXPECT_FALSE(has(gdi::toQColor(0x800000).rgb()));
}

TEST_F(TumbrelTest, PlacedByClassIdAndDrivenThroughItsInterface)
{
    // The registration must exist before placeControl looks up the program id, and it outlives the
    // host form.
    com::ClassRegistration reg(kClasses[0]);
    CalibrationWindow host;
    host.Load();
    auto ref = placeControl<_DTumbrel>(host, QString::fromLatin1(kTumbrelProgId), QStringLiteral("cmdClose"));
    // With nothing saved, the caption falls back to the control's name.
    EXPECT_EQ(ref->Caption(), QStringLiteral("cmdClose"));
    EXPECT_EQ(ref->ForeColor(), 0x800000u);
    EXPECT_EQ(ref->Font()->Size(), 12.0f);
    // Sets the caption by dispatch id, the route of a late-bound caller, and reads it back through
    // the interface.
    com::invoke(com::qobjectOf(ref.get()), dispidCaption, com::CallKind::Let,
                std::array{vb::Variant(QStringLiteral("Close [Esc]"))});
    EXPECT_EQ(ref->Caption(), QStringLiteral("Close [Esc]"));
}

TEST_F(TumbrelTest, PlacedAgainItShowsWhatItsFormSaved)
{
    b().setCaption(QStringLiteral("Close"));
    b().setAltKey(QStringLiteral("c"));
    b().setForeColor(0x0000FF);
    // Changes the size inside the font object, not through setFontObject.
    b().fontObject()->setSize(9);
    window.SaveProperties();
    window.Unload();
    window.Show();
    EXPECT_EQ(b().Caption(), QStringLiteral("Close"));
    EXPECT_EQ(b().AltKey(), QStringLiteral("C"));
    EXPECT_EQ(b().AccessKeys(), QStringLiteral("C"));
    EXPECT_EQ(b().ForeColor(), 0x0000FFu);
    EXPECT_EQ(b().fontObject()->Size(), 9.0f);
    paint();
    EXPECT_FALSE(b().badgeRect().isEmpty()) << "the loaded key shows its badge";

    // Another form of the same class starts from the defaults, so the saved values belong to the
    // first form alone.
    CalibrationWindow fresh;
    fresh.Load();
    EXPECT_EQ(fresh.Tumbrel1->Caption(), QStringLiteral("Tumbrel1"));
    EXPECT_EQ(fresh.Tumbrel1->AltKey(), QString());
    EXPECT_EQ(fresh.Tumbrel1->ForeColor(), 0x800000u);
    EXPECT_EQ(fresh.Tumbrel1->fontObject()->Size(), 12.0f);
    fresh.Unload();
}
