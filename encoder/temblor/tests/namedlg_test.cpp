// The name dialog and its on-screen keyboard: the ways a name is accepted or
// refused, the 20-character limit, the language key, the locking Shift,
// keys held on the keyboard, and no Shift left down at the end.
#include "encoderlistdlg.h"
#include "namedlg.h"

#include <forms/keyboardinput.h>
#include <forms/testing.h>
#include <system/keyboard.h>

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace temblor;
using forms::test::click;

namespace {

// The installed layouts are set for the whole process, not for one dialog, so they are put back to
// EN before and after each test.
class NameEntry : public ::testing::Test {
protected:
    NameEntry() { sys::setInstalledKeyboardLayouts({QStringLiteral("EN")}); }
    ~NameEntry() override { sys::setInstalledKeyboardLayouts({QStringLiteral("EN")}); }

    // The ids are key codes: letters and digits by their character, 32 for the space, 16 for
    // Shift. The keyboard is built in Form_Load, so this is for use inside a modal callback.
    void clickKeys(std::initializer_list<int> ids)
    {
        for (int id : ids)
            click(*dlg.keyboard()->key(id));
    }
    QString text() const { return dlg.m_edit->Text(); }
    QString caption(int id) const { return dlg.keyboard()->key(id)->Caption(); }

    forms::test::Harness harness;
    CEncoderNameDlg dlg;
};

// One dialog object serves five runs, so a name or result left over from the run before would show
// as well.
TEST_F(NameEntry, SaveEnterAndF12AcceptTheTrimmedNameCancelAndEscapeGiveNone)
{
    struct Case {
        const char* how;
        int result;
        const char* name;
    };
    for (const Case c : {Case{"Save", IDOK, "Rope"}, Case{"Enter", IDOK, "Rope"}, Case{"F12", IDOK, "Rope"},
                         Case{"Cancel", IDCANCEL, ""}, Case{"Escape", IDCANCEL, ""}}) {
        // Set anew because a run writes its outcome into m_name. Two blanks, four letters and one
        // blank make the 7 selected characters below.
        dlg.m_name = QStringLiteral("  Rope ");
        harness.whenModal([&](forms::Form&) {
            EXPECT_EQ(dlg.Caption(), u"Key in the Encoder Name");
            EXPECT_EQ(text(), u"  Rope ");
            EXPECT_EQ(dlg.m_edit->SelLength(), 7) << "the start text is selected";
            EXPECT_TRUE(dlg.m_save->Enabled());
            EXPECT_EQ(dlg.ActiveControl(), dlg.m_edit);
            const QString how = QString::fromLatin1(c.how);
            if (how == u"Save")
                click(*dlg.m_save);
            else if (how == u"Enter")
                forms::test::pressKey(dlg, forms::vbKeyReturn);
            else if (how == u"F12")
                forms::test::pressKey(dlg, forms::vbKeyF1 + 11);
            else if (how == u"Cancel")
                click(*dlg.m_cancel);
            else
                forms::test::pressKey(dlg, forms::vbKeyEscape);
        });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.how;
        EXPECT_EQ(dlg.m_name, QString::fromLatin1(c.name)) << c.how;
    }
}

// Follows the Save button through a whole run: off while the field is empty, on for three blanks,
// off again after the refused save, and usable once letters are in.
TEST_F(NameEntry, BlanksOnlyEmptyTheFieldAndNoTwentyFirstCharacter)
{
    dlg.m_name.clear();
    harness.whenModal([&](forms::Form&) {
        EXPECT_FALSE(dlg.m_save->Enabled()) << "nothing to save yet";
        clickKeys({32, 32, 32});
        EXPECT_EQ(text(), u"   ");
        EXPECT_TRUE(dlg.m_save->Enabled());
        click(*dlg.m_save);
        EXPECT_TRUE(dlg.isLoaded());
        EXPECT_EQ(text(), u"");
        EXPECT_FALSE(dlg.m_save->Enabled());
        EXPECT_EQ(dlg.ActiveControl(), dlg.m_edit);
        forms::test::pressKey(dlg, forms::vbKeyF1 + 11); // Save is disabled: nothing
        EXPECT_TRUE(dlg.isLoaded());

        // These are the codes for A to U; the field has 20 places, so the u is dropped and t is
        // the last. The letters are small because Shift is up.
        for (int i = 0; i < 21; ++i)
            clickKeys({'A' + i % 26});
        EXPECT_EQ(text(), u"abcdefghijklmnopqrst");
        forms::test::typeText(dlg, QStringLiteral("xyz"));
        EXPECT_EQ(text().size(), 20);
        click(*dlg.m_save);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_name, u"abcdefghijklmnopqrst");
}

// The layouts are changed between two runs; Form_Load builds a new keyboard for the second, and
// that one must show the language key.
TEST_F(NameEntry, TheLanguageKeyShowsWithMoreThanOneLayoutAndTheKeysFollowIt)
{
    harness.whenModal([&](forms::Form&) {
        EXPECT_FALSE(dlg.keyboard()->languageKey()->Visible()) << "one layout: no language key";
        EXPECT_FALSE(dlg.keyboard()->languageKey()->Enabled());
        click(*dlg.m_cancel);
    });
    dlg.DoModal();

    sys::setInstalledKeyboardLayouts({QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("RU")});
    harness.whenModal([&](forms::Form&) {
        CKeyboardDlg& kb = *dlg.keyboard();
        ASSERT_TRUE(kb.languageKey()->Visible());
        EXPECT_EQ(kb.languageKey()->Caption(), u"EN");
        // The key codes stay and the captions move: 'Y' is y under EN and z under DE, so clicking
        // it there types z.
        EXPECT_EQ(caption('Y') + caption('Z'), u"yz");
        click(*kb.languageKey());
        EXPECT_EQ(kb.languageKey()->Caption(), u"DE");
        EXPECT_EQ(caption('Y') + caption('Z'), u"zy");
        clickKeys({'Y', 186});
        EXPECT_EQ(text(), u"zö");
        click(*kb.languageKey());
        EXPECT_EQ(kb.languageKey()->Caption(), u"RU");
        EXPECT_EQ(kb.charset(), 204);
        EXPECT_EQ(kb.key('Q')->Font().Charset, 204);
        EXPECT_EQ(kb.key('Q')->Font().Weight, 700);
        EXPECT_EQ(dlg.m_edit->Font().Charset, 204);
        EXPECT_EQ(dlg.m_edit->Font().Weight, 400);
        EXPECT_EQ(caption('Q'), u"й");
        forms::test::advance(200);
        EXPECT_EQ(sys::activeKeyboardLayout().language, u"RU") << "the chosen layout stays";
        // After the last of the three layouts the key goes round to the first.
        click(*kb.languageKey());
        EXPECT_EQ(kb.languageKey()->Caption(), u"EN");
        EXPECT_EQ(kb.key('Q')->Font().Charset, 0);
        click(*dlg.m_cancel);
    });
    dlg.DoModal();
}

TEST_F(NameEntry, ShiftLocksUntilClickedAgainAndClosingReleasesIt)
{
    QStringList shiftSeen;
    // The hook just records Shift and returns false, so the keys still reach the dialog.
    forms::KeyboardHook watch([&](int vk, bool released) {
        if (vk == forms::vbKeyShift)
            shiftSeen << (released ? u"up"_qs : u"down"_qs);
        return false;
    });
    harness.whenModal([&](forms::Form&) {
        EXPECT_EQ(caption('Q') + caption('1'), u"q1");
        clickKeys({16});
        EXPECT_TRUE(dlg.keyboard()->key(16)->held());
        EXPECT_EQ(caption('Q') + caption('1') + caption(222), u"Q!\"");
        // Q and 1 are typed under the lock, the second click on Shift releases it, and the last Q
        // comes out small. One down and one up are recorded, not a pair for each key.
        clickKeys({'Q', '1', 16, 'Q'});
        EXPECT_EQ(text(), u"Q!q");
        EXPECT_EQ(shiftSeen, (QStringList{u"down"_qs, u"up"_qs}));
        EXPECT_EQ(caption('Q'), u"q");
        clickKeys({16}); // locked when the dialog closes
        EXPECT_TRUE(forms::ShiftKeyDown());
        click(*dlg.m_cancel);
    });
    dlg.DoModal();
    // Closing has to release the Shift itself, which gives the fourth entry below.
    EXPECT_FALSE(forms::ShiftKeyDown());
    EXPECT_EQ(shiftSeen, (QStringList{u"down"_qs, u"up"_qs, u"down"_qs, u"up"_qs}));
}

// Sends press and release as separate events to the edit field's widget, so that a click can fall
// between them. The held key has typed one k; the click during it adds none, and the one after the
// release adds the second.
TEST_F(NameEntry, AKeyHeldOnTheKeyboardShowsPressedAndItsClickSendsNothing)
{
    harness.whenModal([&](forms::Form&) {
        QWidget* box = dlg.m_edit->widget();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
        QApplication::sendEvent(box, &down);
        EXPECT_TRUE(dlg.keyboard()->key('K')->held());
        EXPECT_EQ(text(), u"k");
        clickKeys({'K'});
        EXPECT_EQ(text(), u"k") << "the held key types already";
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
        QApplication::sendEvent(box, &up);
        EXPECT_FALSE(dlg.keyboard()->key('K')->held());
        clickKeys({'K'});
        EXPECT_EQ(text(), u"kk");
        click(*dlg.m_cancel);
    });
    dlg.DoModal();
}

} // namespace
