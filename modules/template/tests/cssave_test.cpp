// The colour-scale naming dialog: the names it refuses, the question before
// an overwrite, Enter and Cancel; its widgets are recording stand-ins placed
// under the widget library's ProgIDs.
#include "testsupport/buildfiles.h"
#include "cssave.h"
#include "filebuilder.h"
#include "moduleclass.h"
#include "module1.h"
#include "reader.h"

#include <forms/activex.h>
#include <forms/controlbase.h>
#include <forms/controls.h>
#include <forms/testing.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/hollin/interface/hollin.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QFile>
#include <gtest/gtest.h>

namespace tmpl::test {
namespace {

using namespace com::literals;

class _FakeWidget : public com::IUnknown {
public:
    static constexpr com::Guid iid = "3f0c2b1e-7a77-4a53-a4c6-6d1f2a8e9b10"_guid;

protected:
    // Protected and not virtual, so nothing can delete a widget through this interface.
    ~_FakeWidget() = default;
};

template <class W>
class FakeWidget : public forms::ControlObject<W, _FakeWidget> {};

// Stands in for the edit box. Text and hWnd are Qt properties, so they can be reached by name as
// well as through the C++ methods.
class FakeBoxWindow : public forms::ControlBase, public forms::ControlWithObject<FakeWidget<FakeBoxWindow>> {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int32_t hWnd READ hWnd)

public:
    FakeBoxWindow(forms::Form& form, const QString& name, forms::Control* container)
        : ControlBase(form, name, container), ControlWithObject(*this)
    {
    }
    QString Text() const { return text_; }
    // Change is raised on each call, even when the text is the same as before. The dialog's accept
    // buttons follow the text through it.
    void setText(const QString& t)
    {
        text_ = t;
        emit Change();
    }
    // A fixed number that stands for no real window; the keyboard test recognises the box by it.
    int32_t hWnd() const { return 4711; }

signals:
    void Change();

private:
    QString text_;
};

class FakeButtonWindow : public forms::ControlBase, public forms::ControlWithObject<FakeWidget<FakeButtonWindow>> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(vb::Bool Enabled READ enabledFlag WRITE setEnabledFlag)

public:
    FakeButtonWindow(forms::Form& form, const QString& name, forms::Control* container)
        : ControlBase(form, name, container), ControlWithObject(*this)
    {
    }
    // Translates between the base class's bool and the vb::Bool of the property. The separate name
    // leaves the base's Enabled() reachable for press() and the tests.
    vb::Bool enabledFlag() const { return vb::Bool(Enabled()); }
    void setEnabledFlag(vb::Bool b) { setEnabled(bool(b)); }
    // A press as the operator gives it: nothing on a disabled button.
    void press()
    {
        if (Enabled())
            emit Click();
    }
};

// Stands in for the on-screen keyboard and keeps the window handles it is pointed at, in the order
// they come.
class FakeKeyboardWindow : public forms::ControlBase, public forms::ControlWithObject<FakeWidget<FakeKeyboardWindow>> {
    Q_OBJECT

public:
    FakeKeyboardWindow(forms::Form& form, const QString& name, forms::Control* container)
        : ControlBase(form, name, container), ControlWithObject(*this)
    {
    }
    Q_INVOKABLE void SetTargetWindow(int32_t hWnd) { targets.push_back(hWnd); }
    std::vector<int32_t> targets;
};

template <class W>
com::ClassRegistration registration(const com::Guid& clsid, const char* progId)
{
    // There is one entry for each W, filled by the first call. Later calls for the same W reuse it
    // whatever clsid and progId they pass, so a window class can stand under one ProgID only.
    static const com::ClassEntry entry{clsid, progId, "", com::Threading::Apartment, "stand-in",
                                       com::creator<FakeWidget<W>>, {true, 0, 1}};
    return com::ClassRegistration(entry);
}

// The window behind the dialog, reduced to notes of what the dialog asks of it. The fixture must
// set reader before a save, as SaveImportedScale uses it unchecked.
class Window : public ScaleSaveTarget {
public:
    void SaveImportedScale() override
    {
        // The name comes from the module's context, not from an argument, so the dialog must have
        // put it there before calling this.
        saved << thisModule().context().NewScaleName;
        stored = bool(reader->StoreImportedScale());
    }
    void setWindowEnabled(bool e) override { enabled = e; }
    void RefreshMenuBar() override { ++refreshes; }
    // Not owned; the fixture's Ref keeps the reader alive.
    Reader* reader = nullptr;
    QStringList saved;
    bool stored = false;
    // Starts as false, so a true after closing shows that the dialog enabled the window again.
    bool enabled = false;
    int refreshes = 0;
};

const QString kCsFile = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\CS000001.t06");

// Each test gets a shown dialog, a reader loaded from a file with its own palette, and one custom
// scale, Blue-1, already in the registry. Members are destroyed in reverse order, so the dialog
// goes before the window, the reader and the widget registrations it depends on.
class CSSaveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty()); }
    CSSaveTest()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        thisModule().resetContext();
        // The existing scale that the overwrite test runs into.
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan").writeBytes(u"Blue-1",
                                                                                          ScaleBytes(ThermalPalette()));
        // The palette of 0, 3, 6 up to 36 goes into the file, so the reader has a scale of its own
        // to store under the new name.
        FileSpec spec;
        for (int i = 0; i < 13; ++i)
            spec.palette[size_t(i)] = i * 3;
        EXPECT_TRUE(testsupport::writeHostFile(sys::hostPath(kCsFile), compose(spec)));
        // The dialog alone: the file opens in no window.
        window_ = std::exchange(thisModule().showPostProcessing, nullptr);
        reader = com::make<Reader>();
        QString name = kCsFile;
        EXPECT_TRUE(bool(reader->LoadFromFile(name)));
        window.reader = reader.get();
        // Message boxes are answered by the test from here on; the earlier responder is kept for
        // the destructor.
        previous = forms::setMessageResponder(boxes);
        dialog.Load();
        dialog.AttachReader(*reader);
        dialog.AttachWindow(window);
        dialog.Show();
    }
    ~CSSaveTest() override
    {
        // Several tests end with the dialog closed by a button, so it is unloaded only if it is
        // still open.
        if (dialog.isLoaded())
            dialog.Unload();
        // The responder, the post-processing callback and the context belong to the whole process
        // and are put back for the tests that follow.
        forms::setMessageResponder(previous);
        thisModule().showPostProcessing = std::move(window_);
        thisModule().resetContext();
    }
    // The cast holds only because the edit box ProgID is registered to FakeBoxWindow; the same
    // goes for the buttons below.
    FakeBoxWindow& box() { return *static_cast<FakeBoxWindow*>(dialog.controlNamed(QStringLiteral("EditBox1"))); }
    FakeButtonWindow& button(const char* name)
    {
        return *static_cast<FakeButtonWindow*>(dialog.controlNamed(QString::fromLatin1(name)));
    }
    void type(const QString& text)
    {
        box().setText(text);
    }
    // Empty when no box has been shown, so a missing message fails the comparison instead of
    // reading past an empty list.
    QString lastBox() const { return boxes->shown().empty() ? QString() : boxes->shown().back().prompt; }

    // These three must stay above dialog, so that they are in place before it and outlast it.
    com::ClassRegistration editBoxes = registration<FakeBoxWindow>("6d9e1c4a-0b7e-4f61-9a2d-51c8e3f7a001"_guid,
                                                                   brantle06::kEditBoxProgId);
    com::ClassRegistration buttons = registration<FakeButtonWindow>("6d9e1c4a-0b7e-4f61-9a2d-51c8e3f7a002"_guid,
                                                                    brantle06::kCmdButtonProgId);
    com::ClassRegistration keyboards = registration<FakeKeyboardWindow>("6d9e1c4a-0b7e-4f61-9a2d-51c8e3f7a003"_guid,
                                                                        hollin::kHollinProgId);
    std::shared_ptr<forms::test::MessageBoxes> boxes = std::make_shared<forms::test::MessageBoxes>();
    std::shared_ptr<forms::MessageResponder> previous;
    std::function<bool(Reader&)> window_;
    com::Ref<Reader> reader;
    Window window;
    CSSave dialog;
};

TEST_F(CSSaveTest, LaidOutWithItsCaptionsAndAcceptDisabled)
{
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Please Key In the New Color Scale Name:"));
    EXPECT_EQ(button("CmdButton1").Caption(), QStringLiteral("OK"));
    EXPECT_EQ(button("CmdButton2").Caption(), QStringLiteral("Cancel"));
    EXPECT_FALSE(button("CmdButton1").Enabled());
    EXPECT_FALSE(dialog.Command1->Enabled());
    type(QStringLiteral("   "));
    EXPECT_FALSE(button("CmdButton1").Enabled()) << "blanks only";
    type(QStringLiteral(" a"));
    EXPECT_TRUE(button("CmdButton1").Enabled());
    EXPECT_TRUE(dialog.Command1->Enabled());

    // A click in the box points the keyboard at it, and focus on Cancel points it at 0, which
    // gives the two entries below.
    box().Click();
    auto& keyboard = *static_cast<FakeKeyboardWindow*>(dialog.controlNamed(QStringLiteral("Hollin1")));
    button("CmdButton2").GotFocus();
    EXPECT_EQ(keyboard.targets, (std::vector<int32_t>{4711, 0}));
}

TEST_F(CSSaveTest, RefusedNamesKeepTheDialogOpen)
{
    // The standard names are recognised in any case and with blanks around them. A blank inside
    // the name and an underscore are illegal characters.
    const std::pair<const char*, const char*> cases[] = {
        {"Thermal", "The standard Color Scale cannot be modified!"},
        {" GRAYSCALE ", "The standard Color Scale cannot be modified!"},
        {"a b", "Illegal Color Scale Name!\r\nPlease use the A-Z, a-z, 0-9 characters or '-' sign"},
        {"x_y", "Illegal Color Scale Name!\r\nPlease use the A-Z, a-z, 0-9 characters or '-' sign"},
    };
    for (const auto& [name, message] : cases) {
        type(QString::fromLatin1(name));
        // The answer is queued before the press, because the box comes up and is answered within
        // it.
        boxes->answer(forms::vbOK);
        button("CmdButton1").press();
        EXPECT_EQ(lastBox(), QString::fromLatin1(message)) << name;
        EXPECT_EQ(boxes->shown().back().title, QStringLiteral("Sorvik 2006"));
        EXPECT_EQ(boxes->shown().back().icon(), forms::vbExclamation);
        EXPECT_TRUE(dialog.isLoaded()) << name;
    }
    EXPECT_EQ(box().Text(), QStringLiteral("x_y"));
    EXPECT_TRUE(window.saved.isEmpty());
}

TEST_F(CSSaveTest, AnExistingNameIsOverwrittenOnlyAfterYes)
{
    // The stored scale is Blue-1, so the question shows that names are compared without regard to
    // case.
    type(QStringLiteral("blue-1"));
    boxes->answer(forms::vbNo);
    button("CmdButton1").press();
    EXPECT_EQ(lastBox(), QStringLiteral("The Color Scale with the specified name already exists.\r\n"
                                        "Do you wish to overwrite it?"));
    EXPECT_TRUE(dialog.isLoaded());
    EXPECT_TRUE(window.saved.isEmpty());

    boxes->answer(forms::vbYes);
    dialog.Command1->setValue(true); // Enter
    EXPECT_FALSE(dialog.isLoaded());
    EXPECT_EQ(window.saved, QStringList{QStringLiteral("blue-1")});
    EXPECT_TRUE(window.stored);
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(window.refreshes, 1);
    int32_t count = 0;
    reader->GetCustomScaleCount(count);
    EXPECT_EQ(count, 1);
    // The name was saved as typed, blue-1, yet the one scale left keeps its old spelling: the
    // overwrite replaces the entry and adds none.
    EXPECT_EQ(reader->CustomScaleName(0), QStringLiteral("Blue-1"));
}

TEST_F(CSSaveTest, ANewNameIsStoredAndCancelStoresNothing)
{
    // The blanks on both sides are dropped before the name is saved.
    type(QStringLiteral("  Red-2 "));
    button("CmdButton1").press();
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(window.saved, QStringList{QStringLiteral("Red-2")});
    EXPECT_EQ(window.refreshes, 1) << "the reader had scales";
    EXPECT_FALSE(dialog.isLoaded());

    // The same dialog is opened a second time without attaching the reader and window again; it
    // still reaches the window, as the check on enabled shows.
    dialog.Load();
    dialog.Show();
    type(QStringLiteral("Other"));
    // Reset by hand, because the save above already left it true.
    window.enabled = false;
    button("CmdButton2").press();
    EXPECT_FALSE(dialog.isLoaded());
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(window.saved.size(), 1);
}

} // namespace
} // namespace tmpl::test

#include "cssave_test.moc"
