// The hot-key manager on shown windows: F1 ... F12 become KeyIndex 1 ... 12 wherever the focus is, other keys
// nothing, the key still reaches its widget, and no key is reported while a modal box is up.
#include "hotkeysource.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace chimet;
using namespace forms;

namespace {

class Page : public Form {
public:
    TextBox* Text1 = nullptr;
    CommandButton* Command1 = nullptr;

protected:
    void design() override
    {
        Text1 = add<TextBox>(QStringLiteral("Text1"));
        Command1 = add<CommandButton>(QStringLiteral("Command1"));
        Command1->Move(0, 600);
    }
};

class ChimetTest : public ::testing::Test {
protected:
    ChimetTest()
    {
        source = com::make<HotKeySource>();
        sink.connect(source.get(), u"HotKeyPressed",
                     [this](std::span<const vb::Variant> args) { keys.push_back(vb::CInt(args[0])); });
        first.Show();
        second.Show();
        DoEvents();
    }
    ~ChimetTest() override
    {
        first.Unload();
        second.Unload();
    }

    test::Harness harness;
    com::Ref<HotKeySource> source;
    com::EventSink sink;
    std::vector<int> keys;
    Page first, second;
};

TEST_F(ChimetTest, FunctionKeysOfAnyWindowBecomeTheirIndex)
{
    const int vbF1 = 0x70;
    first.Text1->SetFocus();
    for (int k = 0; k < 12; ++k)
        test::pressKey(k % 2 ? second : first, vbF1 + k);
    std::vector<int> expected;
    for (int k = 1; k <= 12; ++k)
        expected.push_back(k);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(source->PressCount(), 12);
}

TEST_F(ChimetTest, OtherKeysAndRepeatsGiveNothing)
{
    first.Text1->SetFocus();
    for (int vbKey : std::initializer_list<int>{vbKeyReturn, vbKeyEscape, 'A', '4', vbKeySpace, 0x7C /* F13 */})
        test::pressKey(first, vbKey);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(first.Text1->widget(), &repeat);
    EXPECT_TRUE(keys.empty());
}

TEST_F(ChimetTest, TheKeyStillReachesTheFocusedWidgetAndIsReportedOnce)
{
    std::vector<int> seen;
    QObject::connect(first.Text1, &Control::KeyDown, first.Text1, [&](int& code, int) { seen.push_back(code); });
    first.Text1->SetFocus();
    test::pressKey(first, 0x7B); // F12
    EXPECT_EQ(seen, std::vector<int>{0x7B});
    EXPECT_EQ(keys, std::vector<int>{12});

    // A key sent to a window without a focused widget travels up; one report.
    keys.clear();
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(second.Command1->widget(), &f3);
    EXPECT_EQ(keys, std::vector<int>{3});
}

TEST_F(ChimetTest, ALaterKeyOnAParentWindowIsANewPress)
{
    // Each event made in the same place, so that the second may sit where the
    // first was: another key to the window is a press of its own, and so is
    // the same key pressed again (a later time).
    auto send = [](QWidget* to, Qt::Key key, quint64 time) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        press.setTimestamp(time);
        QApplication::sendEvent(to, &press);
    };
    send(first.Text1->widget(), Qt::Key_F12, 0);
    send(first.window(), Qt::Key_F4, 0);
    EXPECT_EQ(keys, (std::vector<int>{12, 4}));
    keys.clear();
    send(first.Text1->widget(), Qt::Key_F2, 100);
    send(first.window(), Qt::Key_F2, 200);
    EXPECT_EQ(keys, (std::vector<int>{2, 2}));
}

TEST_F(ChimetTest, PressRaisesTheEventAndRefusesOtherIndexes)
{
    source->Press(8);
    EXPECT_EQ(keys, std::vector<int>{8});
    EXPECT_THROW(source->Press(0), com::Error);
    EXPECT_THROW(source->Press(13), com::Error);
    EXPECT_EQ(keys, std::vector<int>{8});
}

TEST_F(ChimetTest, NoKeyIsReportedWhileAModalBoxIsUp)
{
    // By name and by dispid (2 begins the box, 1 ends it) alike.
    using Call = std::function<void(const char* name, int dispid)>;
    const Call byName = [&](const char* name, int) {
        com::invoke(source.get(), QString::fromLatin1(name), com::CallKind::Method);
    };
    const Call byDispid = [&](const char*, int dispid) { com::invoke(source.get(), dispid, com::CallKind::Method); };
    for (const Call& call : {byName, byDispid}) {
        keys.clear();
        auto begin = [&] { call("BeginModal", dispid::BeginModal); };
        auto end = [&] { call("EndModal", dispid::EndModal); };
        first.Text1->SetFocus();
        begin();
        test::pressKey(first, 0x77); // F8
        source->Press(4);
        end();
        test::pressKey(first, 0x77);
        EXPECT_EQ(keys, std::vector<int>{8}) << "only the key after the box";

        keys.clear();
        begin();
        begin();
        end();
        source->Press(8);
        EXPECT_TRUE(keys.empty()) << "an inner box ended, the outer one still up";
        end();
        end(); // without a box: nothing
        source->Press(8);
        EXPECT_EQ(keys, std::vector<int>{8});
    }
    EXPECT_EQ(source->PressCount(), 4) << "the keys held back are not counted";
}

} // namespace
