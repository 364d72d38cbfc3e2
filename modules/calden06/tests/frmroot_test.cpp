// The raw-data B-scan pre-set-up page: its limits in both units, stored
// values brought into range, the flush-top and cap drawings with Top off or
// on, the spinners at their ends, the hot keys acting at once and its focus
// cycle, and what the unload stores.
#include "pagefixture.h"
#include "frmroot_calden.h"

#include <forms/picturebox.h>
#include <forms/testing.h>

#include <QDir>

namespace calden06 {
namespace {

class RootPage : public tmpl::test::PageFixture {
protected:
    QString shown(forms::PictureBox* box) { return form.printedText(box->Name()); }
    // An empty name stands for no active control, so a lost focus fails the comparison instead of
    // dereferencing null.
    QString focused()
    {
        forms::Control* c = form.ActiveControl();
        return c ? c->Name() : QString();
    }
    frmRoot form;
};

TEST_F(RootPage, TheLimitIsNinetyFivePerCentOfTheWallOnTheStepGrid)
{
    struct Case {
        const char* unit;
        float thick, limit;
    };
    // The product is rounded to the nearest step and may end above 95 per cent: 25 x 0.95 = 23.75
    // gives 24 mm. In inches 0.8 x 0.95 = 0.76 gives 0.75.
    for (const Case& c : {Case{"mm", 20, 19}, Case{"mm", 25, 24}, Case{"in", 1, 0.95f}, Case{"in", 0.8f, 0.75f}}) {
        SCOPED_TRACE(c.thick);
        start(c.unit);
        set("WeldThick", vb::Variant(c.thick));
        reopen(form);
        EXPECT_EQ(form.limit(), c.limit);
        form.Unload();
    }
}

TEST_F(RootPage, StoredValuesAreBroughtIntoRangeAndStoredBackAtUnload)
{
    start();
    set("TopRoot", vb::Variant(30.0f));
    set("BottomRoot", vb::Variant(30.0f));
    set("BBWidth", vb::Variant(25.0f));
    open(form);
    EXPECT_EQ(form.drawing(), 101);
    EXPECT_EQ(form.Caption(), QStringLiteral("Raw Data B-Scan Pre-Setup"));
    EXPECT_EQ(shown(form.Picture2), QStringLiteral("19 mm"));
    EXPECT_EQ(shown(form.Picture3), QStringLiteral("19 mm"));
    EXPECT_EQ(shown(form.Picture4), QStringLiteral("20 mm"));
    EXPECT_EQ(get("CmdExit", "Caption").toString(), QStringLiteral("Exit [4]"));
    EXPECT_EQ(get("CmdButton3", "Caption").toString(), QStringLiteral("< Back [ESC]"));

    // Up at the limit only moves the focus; down steps by 1 mm and stops at 0.
    form.Picture4->TrySetFocus();
    // Top was cut from 30 to 19, the limit for a 20 mm wall, so this press leaves the value alone
    // and the focus goes from Picture4 to Picture2.
    form.ISpin1_ValueUp();
    EXPECT_EQ(form.top(), 19.0f);
    EXPECT_EQ(focused(), QStringLiteral("Picture2"));
    form.ISpin3_ValueUp();
    EXPECT_EQ(form.beadWidth(), 20.0f);
    set("WeldWidth", vb::Variant(21.5f));
    // The upper end is taken from WeldWidth at each press: 20 + 1 = 21 fits below 21.5, and the
    // next press would give 22 and stops at 21.5, off the 1 mm grid.
    form.ISpin3_ValueUp();
    EXPECT_EQ(form.beadWidth(), 21.0f) << "the width read at the press";
    form.ISpin3_ValueUp();
    EXPECT_EQ(form.beadWidth(), 21.5f);
    form.ISpin2_ValueDown();
    EXPECT_EQ(form.bottom(), 18.0f);
    EXPECT_EQ(shown(form.Picture3), QStringLiteral("18 mm"));
    // The spinners change the page's own values; the parameters are checked after the unload,
    // which stores them.
    form.Unload();
    EXPECT_EQ(param("TopRoot").single(), 19.0f);
    EXPECT_EQ(param("BottomRoot").single(), 18.0f);
    EXPECT_EQ(param("BBWidth").single(), 21.5f);
}

TEST_F(RootPage, ScanAboveTheWeldTurnsTopOff)
{
    start("in");
    set("TopRoot", vb::Variant(0.3f));
    set("BBWidth", vb::Variant(-1.0f));
    // Both values turn Top off, but 1 alone brings the other drawing, 102.
    for (int16_t above : {int16_t(1), int16_t(2)}) {
        SCOPED_TRACE(above);
        set("AboveWeld", vb::Variant(above));
        reopen(form);
        EXPECT_EQ(form.drawing(), above == 1 ? 102 : 101);
        EXPECT_FALSE(form.Picture2->Enabled());
        EXPECT_FALSE(form.Label1->Enabled());
        EXPECT_EQ(shown(form.Picture2), QStringLiteral("0 in"));
        EXPECT_EQ(shown(form.Picture4), QStringLiteral("1 in")) << "a width below 0 becomes the weld's";
        form.Unload();
        // The page shows 0 for Top, yet the stored 0.3 survives, so it is there again when the
        // scan goes back beside the weld.
        EXPECT_EQ(param("TopRoot").single(), 0.3f) << "Top is not stored";
    }
}

TEST_F(RootPage, HotKeysActAtOnceAndSevenPassesOverADisabledTop)
{
    start();
    open(form);
    pressKey(tmpl::hkNext);
    EXPECT_EQ(nexts, 1) << "no timer on this page";
    reopen(form);
    pressKey(tmpl::hkExit);
    EXPECT_EQ(exits, 1);
    reopen(form);
    forms::test::pressKey(form, forms::vbKeyEscape);
    EXPECT_EQ(backs, 1);

    reopen(form);
    form.Picture3->TrySetFocus();
    forms::test::pressKey(form, forms::vbKeyReturn);
    // The three counters stood at one each before Enter, so a sum of 3 means that the key raised
    // nothing.
    EXPECT_EQ(nexts + backs + exits, 3) << "Enter on a value box does nothing";
    QStringList cycle;
    // Six presses make one full round, from Picture3 back to Picture3.
    for (int i = 0; i < 6; ++i) {
        pressKey(tmpl::hkFocus);
        cycle << focused();
    }
    EXPECT_EQ(cycle, QStringList({"Picture4", "CmdExit", "CmdButton3", "CmdButton2", "Picture2", "Picture3"}));

    set("AboveWeld", vb::Variant(int16_t(1)));
    reopen(form);
    // In the full cycle Picture2 comes after this button. With Top disabled the next stop is
    // CmdExit, so the other two value boxes are passed over as well and the three buttons alone
    // remain.
    form.controlNamed(QStringLiteral("CmdButton2"))->TrySetFocus();
    cycle.clear();
    for (int i = 0; i < 4; ++i) {
        pressKey(tmpl::hkFocus);
        cycle << focused();
    }
    EXPECT_EQ(cycle, QStringList({"CmdExit", "CmdButton3", "CmdButton2", "CmdExit"}));
}

TEST_F(RootPage, BothDrawingsWithTheirTexts)
{
    start();
    for (int16_t above : {int16_t(0), int16_t(1)}) {
        set("AboveWeld", vb::Variant(above));
        reopen(form);
        const QImage drawn = form.Picture1->Image();
        ASSERT_EQ(drawn.size(), QSize(358, 200));
        const QImage plain = RootDrawing(form.drawing());
        // Both images are brought to one format first, so that a difference can lie only in the
        // pixels and not in how they are stored.
        EXPECT_NE(drawn.convertToFormat(QImage::Format_RGB32), plain.convertToFormat(QImage::Format_RGB32))
            << "the texts are printed on the drawing";
        EXPECT_EQ(plain.pixelColor(123, 100), QColor(128, 128, 128)) << "the weld metal";
        // The same grey is expected at this higher point only when scanning beside the weld; above
        // it the drawing has no cap there.
        EXPECT_EQ(plain.pixelColor(123, 55) == QColor(128, 128, 128), above == 0) << "the cap";
        // With the variable unset no picture is written and the checks are the same.
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            forms::test::saveGrab(form, QDir(QString::fromLocal8Bit(dir))
                                            .filePath(QStringLiteral("calden06-frmroot-%1.png").arg(above)));
    }
}

} // namespace
} // namespace calden06
