/*
 * Tests the menu strip on a real form with simulated keys and clicks, counting MenuChanged and
 * reading the page, the texts and the painted face. The fixture empties the Varnel folder first,
 * so a test finds just the language files it writes itself. Instrument libraries are real files
 * too, loaded through the language module and kept until the fixture ends. The last test places
 * the control by its prog id and follows it past the end of its form.
 */
#include "classes.h"
#include "menucontrol.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <lang/library.h>
#include <system/folders.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QCoreApplication>
#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kestle35;
using namespace forms;

// GoogleTest looks for the printer in the namespace of QString; these macros open Qt's own one
// where Qt was built with it and are empty otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class MenuWindow : public Form {
public:
    CMenuControlCtrl* MenuControl1 = nullptr;
    // Somewhere else for the focus to go, so that the title can be seen without it.
    CommandButton* Other = nullptr;

protected:
    void design() override
    {
        setScaleMode(vbTwips);
        MenuControl1 = add<CMenuControlCtrl>(QStringLiteral("MenuControl1"));
        // At 15 twips to the pixel this is 400 x 29 pixels.
        MenuControl1->Move(120, 3285, 6000, 435);
        Other = add<CommandButton>(QStringLiteral("Other"));
        Other->Move(120, 120, 1200, 400);
    }
};

// The folder as a path of the machine the test runs on; the control itself uses the backslash
// form.
QString varnel() { return sys::hostPath(sys::systemFolder() + QStringLiteral("\\Varnel")); }

void library(const QString& name, const QByteArray& lines)
{
    // ASSERT needs a function returning void, and a failure here leaves this helper, not the test
    // that called it.
    ASSERT_TRUE(testsupport::writeHostFile(varnel() + u'/' + name, lines));
}

class MenuControlTest : public ::testing::Test {
protected:
    MenuControlTest()
    {
        // Files left by an earlier test would otherwise be picked up as the control's library.
        QDir(varnel()).removeRecursively();
        window.Show();
        DoEvents();
        // Connected after the form is shown, so the count starts at 0 for each test.
        QObject::connect(&menu(), &CMenuControlCtrl::MenuChanged, &menu(), [this] { ++changes; });
    }
    ~MenuControlTest() override
    {
        // The form goes first; the libraries handed to the control are freed after it.
        window.Unload();
        for (lang::Handle h : held)
            lang::FreeLibrary(h);
    }
    CMenuControlCtrl& menu() { return *window.MenuControl1; }
    // An instrument language library whose texts 98 and 99 are given.
    lang::Handle instrumentLibrary(const QByteArray& lines)
    {
        // A file of its own each time: a library loaded again is the one in memory.
        const QString name = QStringLiteral("VR0055%1.lng").arg(held.size(), 2, 10, QChar(u'0'));
        library(name, lines);
        const lang::Handle h = lang::LoadLibrary(sys::systemFolder() + QStringLiteral("\\Varnel\\") + name);
        // Kept for the destructor to free. The count also numbers the next file: VR005500.lng,
        // then VR005501.lng. With 55 in place of 37 they cannot be taken for the control's own
        // library.
        held.push_back(h);
        return h;
    }

    test::Harness harness;
    MenuWindow window;
    int changes = 0;
    std::vector<lang::Handle> held;
};

} // namespace

TEST_F(MenuControlTest, KeysPageThroughTheItemsWithOneEventPerChange)
{
    struct Case {
        int16_t from;
        int key;
        int16_t to;
        int events;
    };
    // Covers the wrap at both ends, the step between the rows, the edges where up and down do
    // nothing, and a key that the control ignores.
    const Case cases[] = {
        {0, vbKeyLeft, 7, 1}, {7, vbKeyRight, 0, 1}, {3, vbKeyRight, 4, 1}, {4, vbKeyLeft, 3, 1},
        {2, vbKeyUp, 2, 0},   {2, vbKeyDown, 6, 1},  {6, vbKeyUp, 2, 1},    {6, vbKeyDown, 6, 0},
        {5, vbKeyA, 5, 0},
    };
    menu().SetFocus();
    for (const Case& c : cases) {
        menu().setMenuNo(c.from);
        // The let above has raised an event of its own, so the count starts again before the key.
        changes = 0;
        test::pressKey(window, c.key);
        EXPECT_EQ(menu().MenuNo(), c.to) << c.from << " key " << c.key;
        EXPECT_EQ(changes, c.events) << c.from << " key " << c.key;
    }
}

TEST_F(MenuControlTest, ClicksSelectTheCellUnderTheMouse)
{
    struct Case {
        QPoint at;
        int button;
        int16_t to;
        int events;
    };
    // The clicks build on each other: the last two expect 5 because the fourth one selected it. x
    // = 90 lies in column 1 (90 / 80 = 1.125), and the rows meet at 14.5.
    const Case cases[] = {
        {{0, 20}, vbLeftButton, 4, 1},     // left edge of the bottom row
        {{250, 3}, vbLeftButton, 3, 1},    // top row, fourth column
        {{90, 14}, vbLeftButton, 1, 1},    // just above the middle
        {{90, 15}, vbLeftButton, 5, 1},    // just below it
        {{250, 20}, vbRightButton, 5, 0},  // the right button does nothing
        {{350, 10}, vbLeftButton, 5, 0},   // the title takes its own clicks
    };
    for (const Case& c : cases) {
        changes = 0;
        test::mouseDown(menu(), c.at, c.button);
        test::mouseUp(menu(), c.at, c.button);
        EXPECT_EQ(menu().MenuNo(), c.to) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(changes, c.events) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(MenuControlTest, MenuNoLetAlwaysRaisesTheEventAndADisabledControlTakesNoInput)
{
    menu().setMenuNo(0);
    menu().setMenuNo(0);
    EXPECT_EQ(changes, 2);
    menu().setMenuNo(12); // unchecked: highlights nothing
    EXPECT_EQ(menu().MenuNo(), 12);

    // From page 1 the key would lead to 2 and the click to 4, so either would show if it were
    // taken.
    menu().setMenuNo(1);
    menu().SetFocus();
    menu().setEnabled(false);
    changes = 0;
    test::pressKey(window, vbKeyRight);
    test::mouseDown(menu(), {10, 20});
    test::mouseUp(menu(), {10, 20});
    EXPECT_EQ(menu().MenuNo(), 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(MenuControlTest, TheStripKeepsItsSizeWithTheTitleInTheRightFifth)
{
    EXPECT_EQ(menu().widget()->size(), QSize(400, 29)) << "placed at 6000 x 435 twips";
    // Asks for 600 x 60 pixels; the strip stays at 400 x 29, and Width reports 400 * 15 = 6000
    // twips.
    menu().Move(0, 0, 9000, 900);
    EXPECT_EQ(menu().widget()->size(), QSize(400, 29));
    EXPECT_EQ(menu().Width(), 6000);
    // The title starts at 400 - 80 = 320 and is one pixel taller than the strip.
    EXPECT_EQ(menu().titleRect(), QRect(320, 0, 80, 30));
}

TEST_F(MenuControlTest, TheSelectedCellIsYellowWithBlackTextAndTheTitleWhiteWhileFocused)
{
    menu().setMenuNo(5);
    // A reference, not a copy, so the checks further down see the repaints made when the focus
    // moves.
    const QImage& face = menu().face();
    auto yellowShare = [&face](QRect cell) {
        int yellow = 0;
        // Counts exact yellow only; pixels blended at the edges of letters do not add to the
        // share.
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                yellow += face.pixel(x, y) == qRgb(255, 255, 0);
        return double(yellow) / (cell.width() * cell.height());
    };
    // The rectangle starts at y = 15, inside the lower row whichever way its edge at 14.5 is
    // rounded.
    EXPECT_GT(yellowShare(QRect(80, 15, 80, 13)), 0.5) << "item 5 is filled";
    EXPECT_LT(yellowShare(QRect(0, 0, 80, 14)), 0.3) << "item 0 shows yellow text on black";
    EXPECT_EQ(face.pixel(1, 1), qRgb(0, 0, 0));

    auto titleHas = [&face](QRgb colour) {
        for (int y = 0; y < 29; ++y)
            for (int x = 320; x < 400; ++x)
                if (face.pixel(x, y) == colour)
                    return true;
        return false;
    };
    // The title changes colour in the focus handlers, so the focus is moved away first and then
    // back.
    window.Other->SetFocus();
    DoEvents();
    EXPECT_TRUE(titleHas(qRgb(255, 255, 0)));
    EXPECT_FALSE(titleHas(qRgb(255, 255, 255)));
    menu().SetFocus();
    DoEvents();
    EXPECT_TRUE(titleHas(qRgb(255, 255, 255)));
}

TEST_F(MenuControlTest, TextsComeFromTheControlsOwnLibraryOrAreBuiltIn)
{
    const std::array<QString, 8> builtIn{"BASICS", "PULSER", "RECEIVER", "GATE A",
                                         "GATE B", "ALARM",  "DAC/TCG",  "MEASURE"};
    EXPECT_EQ(menu().itemTexts(), builtIn);
    EXPECT_EQ(menu().title(), QStringLiteral("&Menu Selection"));
    EXPECT_EQ(menu().accessKey(), QStringLiteral("m"));

    // Each line is a text's number, a tab and the text. The first file is the exact match for
    // codes 01 and 02, the second the default of language 01.
    library(QStringLiteral("VR013702.lng"), "101\tOSNOVA\n108\tIZMER\n109\tMe&nyu\n");
    library(QStringLiteral("VR013700.lng"), "101\tBASE\n109\tMenu\n");
    const lang::Handle russian = instrumentLibrary("98\t01\n99\t02\n");
    menu().setMultilinID(russian);
    const lang::Handle own = menu().MultilinID();
    EXPECT_NE(own, 0);
    EXPECT_NE(own, russian) << "the handle of the control's own library";
    EXPECT_EQ(menu().itemTexts()[0], QStringLiteral("OSNOVA"));
    EXPECT_EQ(menu().itemTexts()[1], QString()) << "a missing text stays empty";
    EXPECT_EQ(menu().itemTexts()[7], QStringLiteral("IZMER"));
    EXPECT_EQ(menu().accessKey(), QStringLiteral("n"));

    // No library of the language: the family's default one, a title without "&" has no key.
    menu().setMultilinID(instrumentLibrary("98\t01\n99\t05\n"));
    EXPECT_EQ(menu().itemTexts()[0], QStringLiteral("BASE"));
    EXPECT_EQ(menu().accessKey(), QString());
    // Loading the new library has to release the old one; its handle then yields no text.
    EXPECT_EQ(lang::LoadString(own, 101), QString()) << "the previous library was freed";

    // Neither file, no codes, or codes that are no codes: the built-in texts.
    const QByteArray fallbacks[] = {"98\t03\n99\t02\n", "99\t02\n", "98\t..\n99\t\\x\n"};
    for (const QByteArray& lines : fallbacks) {
        // Goes back to a library that is found first, so the built-in texts checked below must
        // come from the fallback and not from the round before.
        menu().setMultilinID(russian);
        menu().setMultilinID(instrumentLibrary(lines));
        EXPECT_EQ(menu().MultilinID(), 0) << lines.constData();
        EXPECT_EQ(menu().itemTexts(), builtIn) << lines.constData();
        EXPECT_EQ(menu().accessKey(), QStringLiteral("m"));
    }
}

TEST(MenuControlClass, IsPlacedByItsProgIdAndGoesWithItsForm)
{
    test::Harness harness;
    // Entry 0 of the table is the menu control; its prog id can be found while this object lives.
    com::ClassRegistration reg(kClasses[0]);
    Form form;
    form.Load();
    auto menu = placeControl<_MenuControl>(form, QString::fromLatin1(kMenuControlProgId), QStringLiteral("M"));
    EXPECT_EQ(menu->MenuNo(), 0);
    int changes = 0;
    QObject::connect(static_cast<CMenuControlCtrl*>(com::qobjectOf(menu.get())), &CMenuControlCtrl::MenuChanged,
                     [&changes] { ++changes; });
    menu->setMenuNo(3);
    EXPECT_EQ(changes, 1);
    form.Unload();
    // No event loop runs here, so the deferred deletion of the control is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The reference outlives the control and has to answer with an error, not reach into the
    // deleted object.
    EXPECT_THROW(menu->MenuNo(), com::Error);
}
