/*
 * Tests the stock controls through a form that logs their Click events and the text box's Change.
 * The form's design builds the panel and wires the log, the fixture loads it, and the tests set
 * properties or act on the Qt widget beneath, then check the log, the control's state or the error
 * number thrown. Controls that a test adds itself come after the wiring, so their clicks are not
 * logged.
 */
#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>
#include <vb/error.h>

using namespace forms;

namespace {

class Panel : public Form {
public:
    ComboBox* Combo1 = nullptr;
    ListBox* List1 = nullptr;
    CheckBox* Check1 = nullptr;
    Frame* Frame1 = nullptr;
    OptionButton* Option1 = nullptr;
    OptionButton* Option2 = nullptr;
    OptionButton* Option3 = nullptr; // in another container
    OptionButton* Option4 = nullptr; // beside Option3
    CommandButton* Command1 = nullptr;
    TextBox* Text1 = nullptr;
    QStringList events;

protected:
    void design() override
    {
        Combo1 = add<ComboBox>(QStringLiteral("Combo1"));
        Combo1->setStyle(2);
        List1 = add<ListBox>(QStringLiteral("List1"));
        Check1 = add<CheckBox>(QStringLiteral("Check1"));
        Frame1 = add<Frame>(QStringLiteral("Frame1"));
        // Options exclude each other within their container: these two share Frame1, while Option3
        // and Option4 are added without one and belong to the form.
        Option1 = add<OptionButton>(QStringLiteral("Option1"), Frame1);
        Option2 = add<OptionButton>(QStringLiteral("Option2"), Frame1);
        Option3 = add<OptionButton>(QStringLiteral("Option3"));
        Option4 = add<OptionButton>(QStringLiteral("Option4"));
        Command1 = add<CommandButton>(QStringLiteral("Command1"));
        Text1 = add<TextBox>(QStringLiteral("Text1"));
        // Has to follow the adds, since only controls already in Controls() are connected. Text1
        // can thus log two kinds of entry: its name for a click and "Text1.Change" for an edit.
        for (Control* c : Controls())
            QObject::connect(c, &Control::Click, this, [this, c] { events << c->Name(); });
        QObject::connect(Text1, &TextBox::Change, this, [this] { events << QStringLiteral("Text1.Change"); });
    }
};

class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() { f.Load(); }
    test::Harness harness;
    Panel f;
};

} // namespace

TEST_F(ControlsTest, ListIndexRaisesClickOnlyWhenItChanges)
{
    for (ListControl* l : std::initializer_list<ListControl*>{f.Combo1, f.List1}) {
        l->AddItem(QStringLiteral("A-scan"));
        l->AddItem(QStringLiteral("B-scan"));
        EXPECT_EQ(l->ListIndex(), -1) << "adding items selects none";
        // Going from -1 to 1 raises Click, 1 again does not, and back to -1 does: two entries for
        // each list.
        l->setListIndex(1);
        l->setListIndex(1);
        l->setListIndex(-1);
    }
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("Combo1"), QStringLiteral("Combo1"), QStringLiteral("List1"),
                                     QStringLiteral("List1")}));
    try {
        f.List1->setListIndex(2);
        FAIL() << "an index past the end was taken";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 380);
    }
}

TEST_F(ControlsTest, UserSelectionRaisesClickToo)
{
    f.List1->AddItem(QStringLiteral("one"));
    f.List1->AddItem(QStringLiteral("two"));
    // Goes through the Qt widget rather than setListIndex(), so the change has to travel back to
    // the control's Click and Text().
    static_cast<QListWidget*>(f.List1->widget())->setCurrentRow(1); // as a click does
    EXPECT_EQ(f.events, QStringList{QStringLiteral("List1")});
    EXPECT_EQ(f.List1->Text(), QStringLiteral("two"));
}

TEST_F(ControlsTest, SortedListsInsertWithoutRegardToCaseAndKeepItemData)
{
    f.Combo1->setSorted(true);
    for (const char* s : {"delta", "Alpha", "charlie", "Bravo"}) {
        f.Combo1->AddItem(QString::fromLatin1(s));
        // NewIndex() tells where sorting put the item just added: delta 0, Alpha 0, charlie 1,
        // Bravo 1. Taking the last index instead would tag the wrong item. The data moves with its
        // item, so charlie's is found at 2 once Bravo is in.
        f.Combo1->setItemData(f.Combo1->NewIndex(), int32_t(s[0]));
    }
    QStringList items;
    for (int i = 0; i < f.Combo1->ListCount(); ++i)
        items << f.Combo1->List(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("charlie"),
                                  QStringLiteral("delta")}));
    EXPECT_EQ(f.Combo1->ItemData(2), int32_t('c'));
    EXPECT_EQ(static_cast<QComboBox*>(f.Combo1->widget())->itemText(1), QStringLiteral("Bravo"));
    EXPECT_EQ(f.Combo1->List(99), QString());

    // A drop-down list takes a Text only when it is one of its items.
    f.Combo1->setText(QStringLiteral("CHARLIE"));
    // The match ignores case, and the item keeps its own spelling, as Text() shows after the
    // removal has shifted it to index 1.
    EXPECT_EQ(f.Combo1->ListIndex(), 2);
    f.Combo1->RemoveItem(0);
    EXPECT_EQ(f.Combo1->Text(), QStringLiteral("charlie"));
}

TEST_F(ControlsTest, CheckBoxValueRaisesClickOnChange)
{
    f.Check1->setValue(vbChecked);
    f.Check1->setValue(vbChecked);
    f.Check1->setValue(vbGrayed);
    f.Check1->setValue(vbUnchecked);
    // Checked, grayed and unchecked each change the value; the repeated vbChecked does not, which
    // leaves three clicks.
    EXPECT_EQ(f.events.count(QStringLiteral("Check1")), 3);
    EXPECT_EQ(f.Check1->Value(), vbUnchecked);
}

TEST_F(ControlsTest, OptionValueExcludesTheOthersOfItsContainer)
{
    f.Option1->setValue(true);
    f.Option3->setValue(true);
    f.Option2->setValue(true);
    EXPECT_FALSE(f.Option1->Value());
    EXPECT_TRUE(f.Option2->Value());
    EXPECT_TRUE(f.Option3->Value()) << "another container keeps its own choice";
    // Option1 is cleared by Option2 without a Click of its own: only the option being set logs
    // one.
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("Option1"), QStringLiteral("Option3"),
                                     QStringLiteral("Option2")}));
    // The frame inside the form, with its checked option, does not hold the
    // form's own options together.
    f.Option4->setValue(true);
    EXPECT_FALSE(f.Option3->Value());
    EXPECT_TRUE(f.Option2->Value());
}

TEST_F(ControlsTest, ButtonValueAndMouseClickRaiseClick)
{
    f.Show();
    f.Command1->setValue(true);
    test::click(*f.Command1);
    test::click(*f.Frame1); // a frame has a click of its own
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("Command1"), QStringLiteral("Command1"),
                                     QStringLiteral("Frame1")}));
}

TEST_F(ControlsTest, TextChangeComesWithEverySetting)
{
    f.Text1->setText(QStringLiteral("12"));
    f.Text1->setSelStart(1);
    f.Text1->setSelLength(1);
    f.Text1->setSelText(QStringLiteral("5"));
    EXPECT_EQ(f.Text1->Text(), QStringLiteral("15"));
    // Setting the text and replacing the selection log one Change each; moving the selection logs
    // none. SelStart counts from zero, so 1 selects the "2" of "12", which "5" replaces.
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("Text1.Change"), QStringLiteral("Text1.Change")}));
}

TEST_F(ControlsTest, LabelsShowSymbolTextAsLettersAndDropKeyMarks)
{
    auto* l = f.add<Label>(QStringLiteral("Label1"));
    l->setCaption(QStringLiteral("&Close && go"));
    EXPECT_EQ(static_cast<QLabel*>(l->widget())->text(), QStringLiteral("Close & go"));
    l->setFontName(QStringLiteral("Symbol"));
    l->setCaption(QStringLiteral("DW"));
    // In the Symbol font D and W are drawn as the Greek capitals delta and omega, so the widget is
    // given those Unicode letters.
    EXPECT_EQ(static_cast<QLabel*>(l->widget())->text(), QStringLiteral("\u0394\u03A9"));
    EXPECT_EQ(l->FontName(), QStringLiteral("Symbol")) << "the VB name stays";
}

TEST_F(ControlsTest, StatusBarFollowsTheBottomOfItsForm)
{
    auto* bar = f.add<StatusBar>(QStringLiteral("StatusBar1"));
    f.Move(0, 0, 6000, 4500);
    bar->setPanelText(1, QStringLiteral("C:\\Results\\weld.dat"));
    // QRect::bottom() is top plus height minus one, hence the - 1. The form is sized after the bar
    // was added, so the bar has to follow it.
    EXPECT_EQ(bar->widget()->geometry().bottom(), f.client()->height() - 1);
    EXPECT_EQ(bar->widget()->width(), f.client()->width());
    EXPECT_EQ(bar->PanelText(1), QStringLiteral("C:\\Results\\weld.dat"));
    try {
        bar->PanelText(2);
        FAIL() << "a missing panel was read";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 35600);
    }
}

TEST_F(ControlsTest, ImageListByIndexFromOneOrByKey)
{
    auto* il = f.add<ImageList>(QStringLiteral("ImageList1"));
    QImage special(15, 15, QImage::Format_RGB32);
    special.fill(Qt::gray);
    il->Add(special, QStringLiteral("special"));
    il->Add(QImage(16, 16, QImage::Format_RGB32));
    EXPECT_EQ(il->Picture(1).size(), QSize(15, 15));
    EXPECT_EQ(il->Picture(QStringLiteral("special")).pixelColor(3, 3), QColor(Qt::gray));
    // The width stays that of the first image, although the second is 16 wide.
    EXPECT_EQ(il->ImageWidth(), 15);
    auto error = [&](auto&& call) {
        try {
            call();
        } catch (const vb::Error& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(error([&] { il->Picture(0); }), 35600);
    EXPECT_EQ(error([&] { il->Picture(QStringLiteral("none")); }), 35601);
    EXPECT_EQ(error([&] { il->Add(special, QStringLiteral("special")); }), 35602);
}
