/*
 * Runs message and input boxes with nobody at the screen. The harness keeps a queue of answers;
 * each MsgBox or InputBox call takes the next one and leaves its request in shown(), which the
 * tests read back. Answers therefore have to be queued before the call they are meant for. A box
 * with no fitting answer raises a test failure instead of waiting, and EXPECT_NONFATAL_FAILURE
 * expects just that.
 */
#include <forms/msgbox.h>
#include <forms/testing.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace forms;

TEST(MsgBoxTest, ResponderRecordsEveryBoxAndAnswersInOrder)
{
    test::Harness h;
    h.boxes().answer(vbNo);
    h.boxes().answer(vbOK);
    EXPECT_EQ(MsgBox(QStringLiteral("Overwrite?"), vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Save")),
              vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("The flaw images are normalized."), vbSystemModal, QStringLiteral("Attention")),
              vbOK);
    ASSERT_EQ(h.boxes().shown().size(), 2u);
    const MessageBoxRequest& first = h.boxes().shown()[0];
    EXPECT_EQ(first.prompt, QStringLiteral("Overwrite?"));
    EXPECT_EQ(first.title, QStringLiteral("Save"));
    EXPECT_EQ(first.icon(), vbQuestion);
    EXPECT_EQ(first.defaultAnswer(), vbNo);
    // The second box was given vbSystemModal alone, so it has no icon bits and icon() is 0.
    EXPECT_TRUE(h.boxes().shown()[1].systemModal());
    EXPECT_EQ(h.boxes().shown()[1].icon(), 0);
}

TEST(MsgBoxTest, ButtonsAndDefaultsFollowTheFlags)
{
    struct Case {
        int flags;
        std::vector<int> buttons;
        int defaultAnswer;
    };
    // Without a default flag the first button is the default, so vbYesNoCancel gives vbYes;
    // vbDefaultButton2 on OK and Cancel gives vbCancel.
    const Case cases[] = {
        {vbOKOnly, {vbOK}, vbOK},
        {vbOKCancel | vbDefaultButton2, {vbOK, vbCancel}, vbCancel},
        {vbAbortRetryIgnore | vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, vbIgnore},
        {vbYesNoCancel, {vbYes, vbNo, vbCancel}, vbYes},
        {vbRetryCancel | vbCritical, {vbRetry, vbCancel}, vbRetry},
        {vbYesNo | vbDefaultButton3, {vbYes, vbNo}, vbYes}, // no third button: the first
    };
    for (const Case& c : cases) {
        MessageBoxRequest r;
        r.flags = c.flags;
        EXPECT_EQ(r.buttons(), c.buttons) << c.flags;
        EXPECT_EQ(r.defaultAnswer(), c.defaultAnswer) << c.flags;
    }
}

TEST(MsgBoxTest, ABoxNobodyAnswersFailsAtOnce)
{
    test::Harness h;
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = MsgBox(QStringLiteral("Delete?"), vbYesNo | vbDefaultButton2),
                            "unanswered message box \"Delete?\"");
    // The call still returns, with the default answer: the second button of Yes and No.
    EXPECT_EQ(answer, vbNo);
    // vbRetry is 4, and a box without flags has only an OK button, so the queued answer fits
    // nothing.
    h.boxes().answer(vbRetry);
    EXPECT_NONFATAL_FAILURE(MsgBox(QStringLiteral("Done")), "has no button for answer 4");
}

TEST(MsgBoxTest, InputBoxGivesTheTextOrEmptyForCancel)
{
    test::Harness h;
    h.boxes().answerInput(QStringLiteral("Weld 12"));
    h.boxes().cancelInput();
    EXPECT_EQ(InputBox(QStringLiteral("Name:"), QStringLiteral("Scale"), QStringLiteral("Custom1")),
              QStringLiteral("Weld 12"));
    // QString compares a null and an empty string as equal, so this holds for either.
    EXPECT_EQ(InputBox(QStringLiteral("Name:")), QString());
    EXPECT_EQ(h.boxes().shown()[0].defaultText, QStringLiteral("Custom1"));
    EXPECT_EQ(h.boxes().shown()[0].kind, MessageBoxRequest::Input);
    // The two queued inputs are used up by now.
    EXPECT_NONFATAL_FAILURE(InputBox(QStringLiteral("Again?")), "unanswered input box");
}
