/*
 * Tests the save/open control by working its dialogs from the inside. A test queues an action for
 * the next modal form and then calls ShowSave or ShowOpen; the action runs within that call and
 * has to close the dialog, after which the test checks the returned path and the control's state.
 * Answers to message boxes are queued beforehand in the same way. Tests on the YarrowTest fixture
 * share its files and settings, while the others make a control of their own to look at defaults,
 * errors and late-bound calls.
 */
#include "filedialogex.h"
#include "touch.h"
#include "yarrowctrl.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <com/server.h>
#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <system/keyboard.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>
#include <testsupport/testroot.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QWidget>
#include <forms/msgbox.h>

#include <gtest/gtest.h>

using namespace yarrow;
using forms::test::click;
using forms::test::pressKey;

namespace {

class YarrowTest : public ::testing::Test {
protected:
    YarrowTest()
    {
        // The installed layouts are a setting outside the fixture, so the destructor puts the
        // single one back for the tests that follow.
        sys::setInstalledKeyboardLayouts({QStringLiteral("EN")});
        ctrl = com::make<CYarrowCtrl>();
        ctrl->setStartFolder(QStringLiteral("C:\\Data\\"));
        ctrl->setAutoNamePrefix(QStringLiteral("MX"));
        ctrl->setDefaultExt(QStringLiteral("t06"));
        ctrl->setFilter(QStringLiteral("Inspection data (*.t06)|*.t06|All files (*.*)|*.*||"));
        // With 1 and 3 taken, the first free number is 2, a gap that a count of the files or a
        // step past the highest number would miss. notes.txt is there to be hidden by the first
        // file type.
        touch(QStringLiteral("C:\\Data\\MX000001.t06"));
        touch(QStringLiteral("C:\\Data\\MX000003.t06"));
        touch(QStringLiteral("C:\\Data\\notes.txt"));
    }
    ~YarrowTest() override { sys::setInstalledKeyboardLayouts({QStringLiteral("EN")}); }

    // The next save dialog runs action; it must close the dialog.
    void whenSave(std::function<void(CFileDialogEx&)> action)
    {
        // The lambda keeps its own copy of action, because it runs later, inside ShowSave, when
        // this function has returned.
        harness.whenModal([action](forms::Form& f) {
            auto* d = dynamic_cast<CFileDialogEx*>(&f);
            ASSERT_NE(d, nullptr) << "not the save dialog";
            action(*d);
        });
    }
    void whenOpen(std::function<void(CFileDialog&)> action)
    {
        harness.whenModal([action](forms::Form& f) {
            auto* d = dynamic_cast<CFileDialog*>(&f);
            ASSERT_NE(d, nullptr);
            // The first cast also succeeds for a save dialog, which derives from CFileDialog, so a
            // second one is needed to rule it out.
            EXPECT_EQ(dynamic_cast<CFileDialogEx*>(d), nullptr) << "the open dialog has no keyboard";
            action(*d);
        });
    }
    static QString name(CFileDialog& d) { return d.fileNameBox()->Text(); }
    static void clickKeys(CFileDialogEx& d, std::initializer_list<int> ids)
    {
        for (int id : ids)
            click(*d.key(id));
    }
    static QString captionOf(CFileDialogEx& d, int id) { return d.key(id)->Caption(); }

    // Declared first and therefore destroyed last: the control and the harness go while the data
    // root still exists.
    testsupport::TempRoot root;
    forms::test::Harness harness;
    com::Ref<CYarrowCtrl> ctrl;
};

} // namespace

TEST_F(YarrowTest, ProposesTheLowestFreeNameAndTypesOnTheScreenKeyboard)
{
    whenSave([](CFileDialogEx& d) {
        EXPECT_EQ(d.GetFolderPath(), QStringLiteral("C:\\Data\\"));
        EXPECT_EQ(name(d), QStringLiteral("MX000002.t06"));
        EXPECT_EQ(d.fileList()->ListCount(), 2) << "only the files of the chosen type";
        d.fileNameBox()->setText(QString());
        // The numbers are key ids like the letters: 189 types the hyphen, 32 the space, and 8
        // takes back the B. Letters come out small because Shift is not locked.
        clickKeys(d, {'T', 'E', 'S', 'T', '1', 189, 'A', 32, 'B', 8, 'C'});
        EXPECT_EQ(name(d), QStringLiteral("test1-a c"));
        pressKey(d, forms::vbKeyF1 + 10); // F11 is the open dialog's key
        ASSERT_TRUE(d.isLoaded());
        pressKey(d, forms::vbKeyF1 + 11);
        EXPECT_FALSE(d.isLoaded());
    });
    // The typed name has no dot, so the dialog adds the default extension.
    EXPECT_EQ(ctrl->ShowSave(), QStringLiteral("C:\\Data\\test1-a c.t06"));
    EXPECT_EQ(ctrl->StartFolder(), QStringLiteral("C:\\Data\\"));
    // Shows that the queued action was used up, and so that its checks did run.
    EXPECT_EQ(harness.modalPending(), 0u);
}

// The name proposed stands selected in the name box as the dialog opens, so
// that a name typed replaces it rather than joining it.
TEST_F(YarrowTest, TheProposedNameIsSelectedSoThatATypedNameReplacesIt)
{
    whenSave([](CFileDialogEx& d) {
        // Lets the activation arrive, in which the dialog focuses the name box and selects its
        // text. Typing before that could miss the selection.
        forms::DoEvents();
        EXPECT_EQ(name(d), QStringLiteral("MX000002.t06"));
        forms::test::typeText(d, QStringLiteral("weld7.t06"));
        EXPECT_EQ(name(d), QStringLiteral("weld7.t06"));
        pressKey(d, forms::vbKeyReturn);
    });
    EXPECT_EQ(ctrl->ShowSave(), QStringLiteral("C:\\Data\\weld7.t06"));
}

// With nobody to answer (the program ends on a signal) the save takes the
// name the dialog would propose (a dialog shown here, with nobody answering
// it, would give no name).
TEST_F(YarrowTest, WithNobodyToAnswerTheSaveTakesTheProposedName)
{
    // No action is queued here, since no dialog should come up. The switch is turned back before
    // the checks so that it does not reach other tests.
    forms::setNobodyToAnswer(true);
    const QString saved = ctrl->ShowSave();
    forms::setNobodyToAnswer(false);
    EXPECT_EQ(saved, QStringLiteral("C:\\Data\\MX000002.t06"));
    EXPECT_EQ(ctrl->StartFolder(), QStringLiteral("C:\\Data\\"));
}

// A dialog already open when nobody is there any more (the program ends on a
// signal, forms::AnswerModalLoops): the save dialog takes the name it proposed
// in the folder it opened in, whatever was typed or shown since, but replaces
// no file that took that name meanwhile; the open dialog is cancelled.
TEST_F(YarrowTest, ADialogOpenWhenNobodyIsThereTakesItsProposalOrCancels)
{
    // meanwhile runs while the dialog is open, just before the modal loops are answered. An empty
    // saved stands for a cancelled dialog.
    struct Case {
        const char* what;
        std::function<void(CFileDialog&)> meanwhile;
        QString saved;
    };
    const Case cases[] = {
        {"another name typed, the parent folder shown",
         [](CFileDialog& d) {
             // Opening the parent replaces this text with a proposal for C:\, so by the end
             // neither the box nor the folder matches what the dialog opened with.
             d.fileNameBox()->setText(QStringLiteral("weld7.t06"));
             d.openFolder(QStringLiteral(".."));
         },
         QStringLiteral("C:\\Data\\MX000002.t06")},
        {"the proposed name taken meanwhile", [](CFileDialog&) { touch(QStringLiteral("C:\\Data\\MX000002.t06")); },
         QString()},
    };
    // The order of the cases matters: the second leaves MX000002.t06 on the disk, and the first
    // needs that number to be free.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int running = 0;
        whenSave([&](CFileDialogEx& d) {
            c.meanwhile(d);
            running = forms::AnswerModalLoops();
        });
        EXPECT_EQ(ctrl->ShowSave(), c.saved);
        // One modal loop was running, that of the save dialog itself.
        EXPECT_EQ(running, 1);
    }
    whenOpen([](CFileDialog&) { forms::AnswerModalLoops(); });
    EXPECT_EQ(ctrl->ShowOpen(), QString());
}

TEST_F(YarrowTest, ShiftLocksUpperCaseUntilClickedAgainAndNeverOutlivesTheDialog)
{
    whenSave([](CFileDialogEx& d) {
        d.fileNameBox()->setText(QString());
        EXPECT_EQ(captionOf(d, 'Q'), QStringLiteral("q"));
        EXPECT_EQ(captionOf(d, '1'), QStringLiteral("1"));
        // Id 16 is the Shift key. The captions of letters, digits and signs have to follow it at
        // once, before anything is typed.
        clickKeys(d, {16});
        EXPECT_TRUE(d.key(16)->held());
        EXPECT_EQ(captionOf(d, 'Q'), QStringLiteral("Q"));
        EXPECT_EQ(captionOf(d, '1'), QStringLiteral("!"));
        EXPECT_EQ(captionOf(d, 222), QStringLiteral("\""));
        // A, B and 1 are typed with the lock on, then the second click on 16 releases it for C. A
        // Shift that held for one key would give Ab1C instead.
        clickKeys(d, {'A', 'B', '1', 16, 'C'});
        EXPECT_EQ(name(d), QStringLiteral("AB!c"));
        EXPECT_EQ(captionOf(d, 'Q'), QStringLiteral("q"));
        clickKeys(d, {16}); // locked when the dialog goes
        click(*d.cancelButton());
    });
    EXPECT_EQ(ctrl->ShowSave(), QString());
    whenSave([](CFileDialogEx& d) {
        // The lock was on when the previous dialog closed. This dialog has a keyboard of its own,
        // which must start unlocked.
        EXPECT_FALSE(d.key(16)->held());
        d.fileNameBox()->setText(QString());
        clickKeys(d, {'A'});
        EXPECT_EQ(name(d), QStringLiteral("a"));
        click(*d.cancelButton());
    });
    EXPECT_EQ(ctrl->ShowSave(), QString());
}

TEST_F(YarrowTest, KeysFlashWhileTheirKeyIsDownOnTheKeyboard)
{
    whenSave([](CFileDialogEx& d) {
        d.fileNameBox()->SetFocus();
        QWidget* box = d.fileNameBox()->widget();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
        // sendEvent delivers the event before it returns, so the state of the key on the panel can
        // be checked right away, without running the event loop.
        QApplication::sendEvent(box, &down);
        EXPECT_TRUE(d.key('K')->held());
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
        QApplication::sendEvent(box, &up);
        EXPECT_FALSE(d.key('K')->held());
        click(*d.cancelButton());
    });
    ctrl->ShowSave();
}

TEST_F(YarrowTest, LanguageKeyCyclesTheInstalledLayouts)
{
    whenSave([](CFileDialogEx& d) {
        EXPECT_FALSE(d.languageKey()->Visible()) << "one layout: no language key";
        click(*d.cancelButton());
    });
    ctrl->ShowSave();

    // Changed between two dialogs, as each dialog builds its own keyboard.
    sys::setInstalledKeyboardLayouts({QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("RU")});
    whenSave([](CFileDialogEx& d) {
        ASSERT_TRUE(d.languageKey()->Visible());
        EXPECT_EQ(d.languageKey()->Caption(), QStringLiteral("EN"));
        // Y and Z change places between the English and the German layout, so these two captions
        // are enough to tell which one is active.
        EXPECT_EQ(captionOf(d, 'Y') + captionOf(d, 'Z'), QStringLiteral("yz"));
        click(*d.languageKey());
        EXPECT_EQ(d.languageKey()->Caption(), QStringLiteral("DE"));
        EXPECT_EQ(captionOf(d, 'Y') + captionOf(d, 'Z'), QStringLiteral("zy"));
        d.fileNameBox()->setText(QString());
        // Ids stand for the place of a key and not for its letter: under the German layout the key
        // with id Y types z, and 186 types ö.
        clickKeys(d, {'Y', 186});
        EXPECT_EQ(name(d), QStringLiteral("zö"));
        click(*d.languageKey());
        EXPECT_EQ(d.languageKey()->Caption(), QStringLiteral("RU"));
        EXPECT_EQ(d.charset(), 204);
        // The charset has to reach the name box as well as the keys, so that the letters typed are
        // shown in the same script as the captions.
        EXPECT_EQ(d.fileNameBox()->Font().Charset, 204);
        EXPECT_EQ(d.key('Q')->Font().Charset, 204);
        EXPECT_EQ(captionOf(d, 'Q'), QStringLiteral("й"));
        // The third click goes from the last layout back to the first.
        click(*d.languageKey());
        EXPECT_EQ(d.languageKey()->Caption(), QStringLiteral("EN"));
        click(*d.cancelButton());
    });
    ctrl->ShowSave();
}

TEST_F(YarrowTest, EveryFolderOpenedGetsItsOwnProposalAndAConfirmedFolderIsTheNextStart)
{
    // Sub has number 1 and C:\Data has 1 and 3, so both folders lead to the proposal MX000002.t06.
    // The checks on the folder path tell them apart.
    touch(QStringLiteral("C:\\Data\\Sub\\MX000001.t06"));
    whenSave([](CFileDialogEx& d) {
        // Gives the box a text that differs from the proposal, so the check after the folder
        // change proves that it was replaced.
        d.fileNameBox()->setText(QStringLiteral("typed"));
        d.openFolder(QStringLiteral("Sub"));
        EXPECT_EQ(d.GetFolderPath(), QStringLiteral("C:\\Data\\Sub\\"));
        EXPECT_EQ(name(d), QStringLiteral("MX000002.t06"));
        d.openFolder(QStringLiteral(".."));
        EXPECT_EQ(name(d), QStringLiteral("MX000002.t06"));
        // A folder's name typed as the file name opens the folder.
        d.fileNameBox()->setText(QStringLiteral("sub"));
        // This click opens the folder and does not save. The dialog then shows Sub as it is
        // spelled on the disk, although sub was typed, and the box holds a new proposal, which the
        // next click confirms.
        click(*d.okButton());
        ASSERT_TRUE(d.isLoaded());
        EXPECT_EQ(d.GetFolderPath(), QStringLiteral("C:\\Data\\Sub\\"));
        click(*d.okButton());
    });
    EXPECT_EQ(ctrl->ShowSave(), QStringLiteral("C:\\Data\\Sub\\MX000002.t06"));
    EXPECT_EQ(ctrl->StartFolder(), QStringLiteral("C:\\Data\\Sub\\"));

    // The open dialog starts where the save ended, as both use the same StartFolder. Cancelling it
    // leaves that folder unchanged.
    whenOpen([](CFileDialog& d) {
        EXPECT_EQ(d.GetFolderPath(), QStringLiteral("C:\\Data\\Sub\\"));
        click(*d.cancelButton());
    });
    EXPECT_EQ(ctrl->ShowOpen(), QString());
    EXPECT_EQ(ctrl->StartFolder(), QStringLiteral("C:\\Data\\Sub\\"));
}

TEST_F(YarrowTest, CancelAnswersEmptyAndKeepsTheStartFolder)
{
    whenSave([](CFileDialogEx& d) {
        // Leaves the start folder first: otherwise an unchanged StartFolder would not show that a
        // cancel discards the folder visited.
        d.openFolder(QStringLiteral(".."));
        EXPECT_EQ(d.GetFolderPath(), QStringLiteral("C:\\"));
        pressKey(d, forms::vbKeyEscape);
    });
    EXPECT_EQ(ctrl->ShowSave(), QString());
    EXPECT_EQ(ctrl->StartFolder(), QStringLiteral("C:\\Data\\"));
}

TEST_F(YarrowTest, AnExistingFileIsReplacedOnlyAfterAskingUnlessNoOverwriteHoldsForThisDialog)
{
    whenSave([](CFileDialogEx& d) {
        // The typed name gets its extension and is then found as MX000001.t06, since case is
        // ignored. The question and the returned path keep the typed spelling.
        d.fileNameBox()->setText(QStringLiteral("mx000001"));
        click(*d.okButton());
        EXPECT_TRUE(d.isLoaded()) << "answered No";
        click(*d.okButton());
    });
    // The answers are queued ahead because the boxes appear inside ShowSave: No goes to the first
    // click on OK, Yes to the second.
    harness.boxes().answer(forms::vbNo);
    harness.boxes().answer(forms::vbYes);
    EXPECT_EQ(ctrl->ShowSave(), QStringLiteral("C:\\Data\\mx000001.t06"));
    ASSERT_EQ(harness.boxes().shown().size(), 2u);
    EXPECT_EQ(harness.boxes().shown()[0].prompt,
              QStringLiteral("mx000001.t06 already exists.\nDo you want to replace it?"));

    ctrl->setNoOverwrite(vb::True);
    whenSave([](CFileDialogEx& d) {
        d.fileNameBox()->setText(QStringLiteral("MX000003.t06"));
        click(*d.okButton());
    });
    EXPECT_EQ(ctrl->ShowSave(), QStringLiteral("C:\\Data\\MX000003.t06"));
    // Still two boxes, so the existing MX000003.t06 was accepted without a question.
    EXPECT_EQ(harness.boxes().shown().size(), 2u);
    // The setting holds for one ShowSave and is then used up.
    EXPECT_FALSE(bool(ctrl->NoOverwrite()));

    // The same file brings the question back. After No the dialog is still open, so the action has
    // to cancel it.
    whenSave([](CFileDialogEx& d) {
        d.fileNameBox()->setText(QStringLiteral("MX000003.t06"));
        click(*d.okButton());
        click(*d.cancelButton());
    });
    harness.boxes().answer(forms::vbNo);
    EXPECT_EQ(ctrl->ShowSave(), QString());
    EXPECT_EQ(harness.boxes().shown().size(), 3u);
    EXPECT_FALSE(bool(ctrl->NoOverwrite())) << "cleared after a cancelled dialog as well";
}

TEST_F(YarrowTest, ATypedPathNamesItsOwnFolderWhereThatFolderExists)
{
    touch(QStringLiteral("C:\\Data\\Sub\\MX000001.t06"));
    // Gives a path in the host's own form, which the dialog has to turn back into a Windows path.
    const QString hostSub = sys::hostPath(QStringLiteral("C:\\Data\\Sub"));
    struct Case {
        QString typed, saved; // empty: refused
    };
    // The accepted cases come back in the spelling of the disk, even c:/data/sub. A bare a* is no
    // plain name, so it is handled like a path and refused for its last part.
    const Case cases[] = {
        {QStringLiteral("C:\\Data\\Sub\\full"), QStringLiteral("C:\\Data\\Sub\\full.t06")},
        {QStringLiteral("c:/data/sub/slashes.t06"), QStringLiteral("C:\\Data\\Sub\\slashes.t06")},
        {QStringLiteral("Sub\\below"), QStringLiteral("C:\\Data\\Sub\\below.t06")},
        {QStringLiteral("..\\above"), QStringLiteral("C:\\above.t06")},
        {QStringLiteral("\\Data\\rooted"), QStringLiteral("C:\\Data\\rooted.t06")},
        {hostSub + QStringLiteral("/host"), QStringLiteral("C:\\Data\\Sub\\host.t06")},
        {QStringLiteral("C:\\Missing\\x"), {}},
        {QStringLiteral("Sub\\a*"), {}},
        {QStringLiteral("a*"), {}},
        {QStringLiteral("Q:\\x"), {}},
    };
    // The list of boxes shown keeps growing over the cases, so this holds the total expected so
    // far.
    int refused = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString typed = c.typed;
        // A confirmed case moves StartFolder, for instance to C:\Data\Sub\, but the relative paths
        // that follow are meant from C:\Data\.
        ctrl->setStartFolder(QStringLiteral("C:\\Data\\"));
        whenSave([typed](CFileDialogEx& d) {
            d.fileNameBox()->setText(typed);
            click(*d.okButton());
            // A refused name leaves the dialog open, and the action must not return without
            // closing it.
            if (d.isLoaded())
                click(*d.cancelButton());
        });
        if (c.saved.isEmpty()) {
            harness.boxes().answer(forms::vbOK);
            ++refused;
        }
        EXPECT_EQ(ctrl->ShowSave(), c.saved);
        // An ASSERT, because back() below needs at least one box in the list.
        ASSERT_EQ(harness.boxes().shown().size(), size_t(refused));
        if (c.saved.isEmpty())
            EXPECT_EQ(harness.boxes().shown().back().prompt, typed + QStringLiteral("\nThe file name is not valid."));
    }

    // A typed path to a folder opens it.
    whenSave([](CFileDialogEx& d) {
        // The final backslash leaves no file name after it, so the text can only mean the folder.
        d.fileNameBox()->setText(QStringLiteral("C:\\Data\\Sub\\"));
        click(*d.okButton());
        ASSERT_TRUE(d.isLoaded());
        EXPECT_EQ(d.GetFolderPath(), QStringLiteral("C:\\Data\\Sub\\"));
        click(*d.cancelButton());
    });
    EXPECT_EQ(ctrl->ShowSave(), QString());
}

TEST_F(YarrowTest, OpenDialogListsTheChosenTypeAndF11ConfirmsIt)
{
    whenOpen([](CFileDialog& d) {
        ASSERT_EQ(d.fileList()->ListCount(), 2);
        // Choosing the second type refills the list, which then includes notes.txt.
        d.typeList()->setListIndex(1);
        ASSERT_EQ(d.fileList()->ListCount(), 3);
        EXPECT_EQ(d.fileList()->List(2), QStringLiteral("notes.txt"));
        // Names are sorted without regard to case, so notes.txt comes after both MX files.
        // Selecting its row copies the name into the box.
        d.fileList()->setListIndex(2);
        EXPECT_EQ(name(d), QStringLiteral("notes.txt"));
        pressKey(d, forms::vbKeyF1 + 11); // F12 is the save dialog's key
        ASSERT_TRUE(d.isLoaded());
        pressKey(d, forms::vbKeyF1 + 10);
        EXPECT_FALSE(d.isLoaded());
    });
    EXPECT_EQ(ctrl->ShowOpen(), QStringLiteral("C:\\Data\\notes.txt"));
    EXPECT_EQ(ctrl->StartFolder(), QStringLiteral("C:\\Data\\"));
}

TEST_F(YarrowTest, DialogsAreCentredAndPinnedWhileShown)
{
    CFileDialog* seen = nullptr;
    whenOpen([&](CFileDialog& d) {
        // Kept to show that the action ran. The dialog may be gone after ShowOpen, so the pointer
        // is compared with null and not followed.
        seen = &d;
        EXPECT_EQ(g_dialogFrame.pinned(), &d);
        EXPECT_FALSE(d.Moveable());
        // The window's frame may grow by its border once shown.
        EXPECT_NEAR(d.Left() + d.Width() / 2, forms::Screen.Width() / 2, 3 * forms::Screen.TwipsPerPixelX());
        EXPECT_NEAR(d.Top() + d.Height() / 2, forms::Screen.Height() / 2, 3 * forms::Screen.TwipsPerPixelY());
        click(*d.cancelButton());
    });
    ctrl->ShowOpen();
    ASSERT_NE(seen, nullptr);
    // The frame must let go of the dialog when it closes, or it would keep a pointer to a
    // destroyed form.
    EXPECT_EQ(g_dialogFrame.pinned(), nullptr);
}

TEST(Yarrow, StartsWithTheDefaultPropertiesAndRefusesNoOverwriteInADesignEnvironment)
{
    auto c = com::make<CYarrowCtrl>();
    EXPECT_EQ(c->DlgTitle(), QStringLiteral("Sorvik 2005 Save/Open"));
    EXPECT_EQ(c->Filter(), QStringLiteral("Korin 3-5 Settings (*.par)|*.par||"));
    EXPECT_EQ(c->DefaultExt(), QStringLiteral("par"));
    EXPECT_EQ(c->StartFolder(), sys::windowsPath(QDir::currentPath()));
    EXPECT_EQ(c->AutoNamePrefix(), QString());
    EXPECT_FALSE(bool(c->NoOverwrite()));

    // Set while the control is in run mode, so that the last check can tell whether the refused
    // calls changed it.
    c->setNoOverwrite(vb::True);
    c->setAmbientUserMode(false);
    // The unary plus turns both lambdas into plain function pointers of one type, which the braced
    // list needs.
    for (auto call : {+[](CYarrowCtrl& y) { y.NoOverwrite(); }, +[](CYarrowCtrl& y) { y.setNoOverwrite(vb::False); }}) {
        try {
            call(*c);
            ADD_FAILURE() << "no error in a design environment";
        } catch (const com::Error& e) {
            // Either number is accepted for either call, so the test does not fix which of them
            // belongs to reading and which to writing.
            EXPECT_TRUE(e.number() == 394 || e.number() == 383) << e.number();
        }
    }
    c->setAmbientUserMode(true);
    EXPECT_TRUE(bool(c->NoOverwrite())) << "the value stays";
}

TEST(Yarrow, APrefixWithPathCharactersIsRefused)
{
    auto c = com::make<CYarrowCtrl>();
    // A valid prefix comes first, so the final check can show that the refused ones left it in
    // place.
    c->setAutoNamePrefix(QStringLiteral("MX"));
    for (const char* bad : {"..\\MX", "A?", "sub/x", "C:"}) {
        try {
            c->setAutoNamePrefix(QString::fromUtf8(bad));
            // Reached when the setter did not throw.
            ADD_FAILURE() << bad;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), 380);
        }
    }
    EXPECT_EQ(c->AutoNamePrefix(), QStringLiteral("MX"));
}

TEST(Yarrow, HostsReachItByProgIdAndDispids)
{
    testsupport::TempRoot root;
    forms::test::Harness harness;
    const com::ClassEntry entry{kClsidYarrow, kProgId, "", com::Threading::Apartment, "Yarrow Control",
                                &com::creator<CYarrowCtrl>};
    // Registered before the object is created, as createInstance has to find the class by its
    // ProgID.
    com::ClassRegistration registration(entry);
    com::Ref<_DYarrow> y = com::createInstance<_DYarrow>(QStringView(u"YARROW.YarrowCtrl.1"));
    ASSERT_TRUE(y);
    QObject* q = com::qobjectOf(y.get());
    ASSERT_NE(q, nullptr);
    // invoke takes its arguments as a list, so even a single value is passed as an array.
    const vb::Variant folder[] = {vb::Variant(QStringLiteral("C:\\Late\\"))};
    com::invoke(q, dispid::StartFolder, com::CallKind::Let, folder);
    const vb::Variant prefix[] = {vb::Variant(QStringLiteral("LB"))};
    com::invoke(q, dispid::AutoNamePrefix, com::CallKind::Let, prefix);
    EXPECT_EQ(y->StartFolder(), QStringLiteral("C:\\Late\\"));
    // The folder has to exist before ShowSave, because the dialog replaces a missing start folder
    // with the current one.
    ASSERT_TRUE(QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Late"))));
    harness.whenModal([](forms::Form& f) {
        // A cast to a reference throws if the form is not the save dialog, so no null check is
        // needed.
        auto& d = dynamic_cast<CFileDialogEx&>(f);
        EXPECT_EQ(d.fileNameBox()->Text(), QStringLiteral("LB000001.par"));
        click(*d.okButton());
    });
    EXPECT_EQ(com::invoke(q, dispid::ShowSave, com::CallKind::Method).toString(), QStringLiteral("C:\\Late\\LB000001.par"));
    // Calls by name as well as by number, in lower case, since the name is matched without regard
    // to case.
    EXPECT_EQ(com::invoke(q, QStringView(u"dlgtitle"), com::CallKind::Get).toString(),
              QStringLiteral("Sorvik 2005 Save/Open"));
}

TEST_F(YarrowTest, PlacedAgainItShowsWhatItsFormSaved)
{
    forms::Form form;
    auto place = [](forms::Form& on, const com::Ref<CYarrowCtrl>& c) {
        c->Place(on, QStringLiteral("SaveOpen"), nullptr);
    };
    place(form, ctrl);
    ctrl->setDlgTitle(QStringLiteral("Save settings"));
    ctrl->setNoOverwrite(vb::True);
    // Saved before the form unloads, with values that differ from the defaults, so that the second
    // control can be seen to read them back.
    form.SaveProperties();
    form.Unload();
    // Unloading the form does not free the control for another placement.
    EXPECT_THROW(place(form, ctrl), com::Error) << "placed once only";

    // A new control under the same name on the same form picks up the saved values.
    auto again = com::make<CYarrowCtrl>();
    place(form, again);
    EXPECT_EQ(again->DlgTitle(), QStringLiteral("Save settings"));
    EXPECT_EQ(again->StartFolder(), QStringLiteral("C:\\Data\\"));
    EXPECT_EQ(again->DefaultExt(), QStringLiteral("t06"));
    EXPECT_FALSE(bool(again->NoOverwrite())) << "never persisted";
    EXPECT_EQ(again->AutoNamePrefix(), QString()) << "never persisted";
    form.Unload();

    // Another form has nothing saved under this name, so the control keeps its defaults. This
    // shows that the values belong to the form and not to the control's name alone.
    forms::Form other;
    auto fresh = com::make<CYarrowCtrl>();
    place(other, fresh);
    EXPECT_EQ(fresh->DlgTitle(), QStringLiteral("Sorvik 2005 Save/Open"));
    EXPECT_EQ(fresh->DefaultExt(), QStringLiteral("par"));
    other.Unload();
}
