// Thread keyboard hooks and synthesised keyboard input: what the hooks see of
// a form's keys, a hook that takes a key, and keys typed with the active
// layout and the synthesised Shift state.
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/keyboardinput.h>
#include <forms/testing.h>
#include <system/keyboard.h>

#include <QStringList>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// A text box for typing and a default button. Return typed in Text1 clicks Command1, so clicks
// tells whether a Return got as far as the form.
class Typing : public Form {
public:
    TextBox* Text1 = nullptr;
    CommandButton* Command1 = nullptr;
    int clicks = 0;

protected:
    void design() override
    {
        Text1 = add<TextBox>(QStringLiteral("Text1"));
        Text1->setText(QString());
        Command1 = add<CommandButton>(QStringLiteral("Command1"));
        Command1->setDefault(true);
        connect(Command1, &Control::Click, this, [this] { ++clicks; });
    }
};

TEST(KeyboardInput, HooksSeeEveryKeyNewestFirstAndOneMayTakeIt)
{
    test::Harness harness;
    Typing f;
    // The body is registered before Show, because a modal Show does not return until the form is
    // hidden. It runs while the form is up, and its last line, Hide, lets Show return.
    harness.whenModal([&](Form&) {
        f.Text1->SetFocus();
        QStringList seen;
        bool takeReturn = false;
        // Returning false passes the key on. Each call logs the key code with v for down and ^ for
        // up, so A gives "older 65v" and then "older 65^".
        KeyboardHook older([&](int vk, bool up) {
            seen << u"older "_qs + QString::number(vk) + (up ? u"^"_qs : u"v"_qs);
            return false;
        });
        // Made second, so it is asked first. It takes only Return, and only while takeReturn is
        // set, which lets one pair of hooks serve both halves of the test.
        KeyboardHook newer([&](int vk, bool up) {
            seen << u"newer "_qs + QString::number(vk) + (up ? u"^"_qs : u"v"_qs);
            return takeReturn && vk == vbKeyReturn;
        });
        test::pressKey(f, 'A');
        EXPECT_EQ(seen, (QStringList{u"newer 65v"_qs, u"older 65v"_qs, u"newer 65^"_qs, u"older 65^"_qs}));
        EXPECT_EQ(f.Text1->Text(), u"a");
        seen.clear();
        takeReturn = true;
        test::pressKey(f, vbKeyReturn);
        EXPECT_EQ(f.clicks, 0) << "a key a hook took never reaches the form";
        EXPECT_EQ(seen.first(), u"newer 13v");
        // Taking a key keeps it from the older hook as well as from the form.
        EXPECT_FALSE(seen.contains(u"older 13v"_qs));
        // The same key with the hook letting it pass: one click now shows that the hook, not the
        // focus, held Return back before.
        takeReturn = false;
        test::pressKey(f, vbKeyReturn);
        EXPECT_EQ(f.clicks, 1);
        f.Hide();
    });
    f.Show(vbModal);
}

TEST(KeyboardInput, SynthesisedKeysTypeWithTheActiveLayoutAndShift)
{
    test::Harness harness;
    // The order counts: DE comes first and is the active layout, and the later
    // activateNextKeyboardLayout moves on to EN.
    sys::setInstalledKeyboardLayouts({QStringLiteral("DE"), QStringLiteral("EN")});
    Typing f;
    harness.whenModal([&](Form&) {
        f.Text1->SetFocus();
        QStringList seen;
        KeyboardHook hook([&](int vk, bool up) {
            if (vk == vbKeyShift)
                seen << (up ? u"shift up"_qs : u"shift down"_qs);
            return false;
        });
        // Under DE these give z, ö and 2: the Y key types z there, and key 186 types ö.
        for (int vk : {int('Y'), 186, int('2')}) {
            EXPECT_TRUE(SendKeyInput(vk, false));
            SendKeyInput(vk, true);
        }
        // Shift stays down across the next three keys, which now give Z, a double quote and a
        // space. The state must be read before the matching release further down.
        SendKeyInput(vbKeyShift, false);
        EXPECT_TRUE(ShiftKeyDown());
        for (int vk : {int('Y'), int('2'), int(vbKeySpace)}) {
            SendKeyInput(vk, false);
            SendKeyInput(vk, true);
        }
        SendKeyInput(vbKeyShift, true);
        EXPECT_FALSE(ShiftKeyDown());
        sys::activateNextKeyboardLayout();
        // Under EN the Y key types y, Backspace deletes it and the Z key types z, so only that z
        // joins the text. The characters come with the key going down; no release is sent here.
        SendKeyInput('Y', false);
        SendKeyInput(vbKeyBack, false);
        SendKeyInput('Z', false);
        EXPECT_EQ(f.Text1->Text(), u"zö2Z\" z");
        // One press and one release: the shifted characters bring no Shift events of their own.
        EXPECT_EQ(seen, (QStringList{u"shift down"_qs, u"shift up"_qs}));
        f.Hide();
    });
    f.Show(vbModal);
    // The layouts are not part of the form, so a single EN is put back for the tests that follow.
    sys::setInstalledKeyboardLayouts({QStringLiteral("EN")});
}

} // namespace

TEST(KeyboardInput, TheKeyStateFollowsTheKeysAFormSees)
{
    test::Harness harness;
    Typing f;
    harness.whenModal([&](Form&) {
        f.Text1->SetFocus();
        // Starts from no key held, whatever an earlier test left down.
        sys::releaseAllKeys();
        EXPECT_EQ(sys::GetKeyState(vbKeyF1), 0);
        SendKeyInput(vbKeyF1, false);
        EXPECT_LT(sys::GetKeyState(vbKeyF1), 0) << "high bit set while down";
        EXPECT_EQ(sys::GetKeyState(vbKeySpace), 0);
        SendKeyInput(vbKeyF1, true);
        EXPECT_EQ(sys::GetKeyState(vbKeyF1), 0);
        // Tests may hold a key themselves; codes outside 0..255 are never down.
        sys::setKeyDown(vbKeySpace, true);
        EXPECT_LT(sys::GetKeyState(vbKeySpace), 0);
        sys::setKeyDown(300, true);
        EXPECT_EQ(sys::GetKeyState(300), 0);
        // Space is still held through setKeyDown, which no key release will undo, so it is let go
        // here.
        sys::releaseAllKeys();
        f.Hide();
    });
    f.Show(vbModal);
}
