// The on-screen keyboard typing into a page's text box: targeted, detached, and switched to another layout.
#include "testsupport/buildfiles.h"
#include "classes.h"
#include "keyboard.h"

#include <outside/brantle06/interface/brantle06.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <system/codepage.h>
#include <system/keyboard.h>

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace hollin;
using namespace forms;

namespace {

// A form with a text box and the keyboard below it, both created by ProgID, so their classes must
// be registered before the page is shown.
class Page : public Form {
public:
    com::Ref<brantle06::_EditBox> Text1;
    com::Ref<_Hollin> Hollin1;

protected:
    void design() override
    {
        Text1 = placeControl<brantle06::_EditBox>(*this, QString::fromLatin1(brantle06::kEditBoxProgId),
                                                  QStringLiteral("Text1"));
        Hollin1 = placeControl<_Hollin>(*this, QString::fromLatin1(kHollinProgId), QStringLiteral("Hollin1"));
        static_cast<Control*>(com::qobjectOf(Hollin1.get()))->Move(0, 600, 7000, 2250);
    }
};

class HollinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The text box lives in another library, which is registered once for the whole suite;
        // without it Page could not create Text1.
        ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Brantle06.so")), com::S_OK);
    }
    HollinTest() : registration(kClasses[0])
    {
        // Two layouts are installed before the page is shown, so that one switch leads from EN to
        // RU and the next one back.
        sys::setInstalledKeyboardLayouts({QStringLiteral("EN"), QStringLiteral("RU")});
        page.Show();
        DoEvents();
    }
    ~HollinTest() override
    {
        page.Unload();
        sys::setInstalledKeyboardLayouts({QStringLiteral("EN")});
    }
    // Sends each character's code as a virtual key. Capital letters have the same value as their
    // key codes, so "AB" presses the A and B keys and, without shift, types "ab".
    void type(const char* keys)
    {
        for (const char* k = keys; *k; ++k)
            page.Hollin1->PressKey(int16_t(*k));
    }

    // The order matters: members are destroyed in reverse, so the page goes before the harness and
    // the class registration it depends on.
    com::ClassRegistration registration;
    test::Harness harness;
    Page page;
};

TEST_F(HollinTest, TypesIntoTheTargetedBoxAndIntoNothingOnceDetached)
{
    page.Hollin1->SetTargetWindow(page.Text1->hWnd());
    type("AB");
    // Shift holds for one letter only: C comes out as a capital, and the D after the space is
    // small again, giving "abC d".
    page.Hollin1->PressKey(kKeyShift);
    type("C");
    page.Hollin1->PressKey(kKeySpace);
    type("D");
    EXPECT_EQ(page.Text1->Text(), QStringLiteral("abC d"));
    page.Hollin1->PressKey(kKeyBackspace);
    EXPECT_EQ(page.Text1->Text(), QStringLiteral("abC "));

    page.Hollin1->SetTargetWindow(0);
    // Read while detached and compared after two more presses, which shows that keys without a
    // target are not counted.
    const int32_t strokes = page.Hollin1->Strokes();
    type("XY");
    EXPECT_EQ(page.Text1->Text(), QStringLiteral("abC "));
    EXPECT_EQ(page.Hollin1->Strokes(), strokes);

    // A handle that stands for nothing detaches as well.
    page.Hollin1->SetTargetWindow(123456);
    EXPECT_EQ(page.Hollin1->TargetWindow(), 0);
}

TEST_F(HollinTest, SwitchingToRussianGivesTheBoxCharset204AndCyrillicText)
{
    page.Hollin1->SetTargetWindow(page.Text1->hWnd());
    ASSERT_EQ(page.Hollin1->Layout(), QStringLiteral("EN"));
    page.Hollin1->PressKey(kKeyLayout);
    EXPECT_EQ(page.Hollin1->Layout(), QStringLiteral("RU"));
    EXPECT_EQ(page.Text1->Font()->Charset(), 204);
    // Key by key: G gives п, H р, B и, D в, T е and N т.
    type("GHBDTN"); // the positions of "привет"
    auto* edit = qobject_cast<QLineEdit*>(static_cast<Control*>(com::qobjectOf(page.Text1.get()))->widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("привет"));
    // Text returns the box's content as system code page text: the word is encoded to bytes in
    // charset 204 and those bytes are read back in the system code page. The widget itself,
    // checked above, holds the real Cyrillic.
    EXPECT_EQ(page.Text1->Text(), sys::fromSystem(sys::toAnsi(QStringLiteral("привет"), 204)));

    // Through late binding, as the pages call it.
    com::invoke(com::qobjectOf(page.Hollin1.get()), dispid::SwitchLayout, com::CallKind::Method);
    // The second switch comes round to EN, and the box's font returns to charset 0.
    EXPECT_EQ(page.Text1->Font()->Charset(), 0);
}

TEST_F(HollinTest, AClickOnAKeyTypesItAndLeavesTheFocusInTheBox)
{
    auto& keyboard = *static_cast<KeyboardCtrl*>(com::qobjectOf(page.Hollin1.get()));
    auto& box = *static_cast<Control*>(com::qobjectOf(page.Text1.get()));
    // The box gets the focus before the click, so the last check can tell whether pressing a key
    // took it away.
    box.SetFocus();
    page.Hollin1->SetTargetWindow(page.Text1->hWnd());
    for (const auto& key : keyboard.keys())
        if (key.virtualKey == 'Q') {
            test::mouseDown(keyboard, key.rect.center());
            test::mouseUp(keyboard, key.rect.center());
        }
    EXPECT_EQ(page.Text1->Text(), QStringLiteral("q"));
    EXPECT_TRUE(box.hasFocus());
}

} // namespace
