#include <forms/controls.h>
#include <forms/form.h>
#include <forms/menu.h>
#include <forms/picturebox.h>
#include <forms/testing.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <memory>
#include <vector>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>
#include <vb/error.h>

using namespace forms;

namespace {

// A page with a text box, an OK (default) and a Cancel button.
class PageForm : public Form {
public:
    // The form's own variables: they outlive the window.
    int loads = 0;
    QString typed;
    QStringList events;
    bool refuseUnload = false;

    TextBox* Text1 = nullptr;
    CommandButton* cmdOK = nullptr;
    CommandButton* cmdCancel = nullptr;

protected:
    void design() override
    {
        setCaption(QStringLiteral("Page"));
        Move(0, 0, 4800, 3600);
        Text1 = add<TextBox>(QStringLiteral("Text1"));
        Text1->Move(120, 120, 2400, 315);
        cmdOK = add<CommandButton>(QStringLiteral("cmdOK"));
        cmdOK->Move(120, 600, 1200, 400);
        cmdOK->setDefault(true);
        cmdCancel = add<CommandButton>(QStringLiteral("cmdCancel"));
        cmdCancel->Move(1440, 600, 1200, 400);
        cmdCancel->setCancel(true);
        QObject::connect(cmdOK, &Control::Click, this, [this] { events << QStringLiteral("OK"); });
        QObject::connect(cmdCancel, &Control::Click, this, [this] { events << QStringLiteral("Cancel"); });
        QObject::connect(Text1, &Control::KeyDown, this,
                         [this](int& key, int) { events << QStringLiteral("Text1.KeyDown %1").arg(key); });
    }
    void Form_Load() override
    {
        ++loads;
        events << QStringLiteral("Load");
        Text1->setText(typed);
    }
    void Form_QueryUnload(int& cancel, int mode) override
    {
        events << QStringLiteral("QueryUnload %1").arg(mode);
        if (refuseUnload)
            cancel = 1;
        else
            typed = Text1->Text();
    }
    void Form_Unload(int&) override { events << QStringLiteral("Unload"); }
    void Form_KeyDown(int& key, int shift) override
    {
        events << QStringLiteral("Form.KeyDown %1").arg(key);
        if (key == vbKeyF1)
            key = 0; // the form keeps F1 for itself
    }
};

class FormTest : public ::testing::Test {
protected:
    test::Harness harness;
};

} // namespace

TEST_F(FormTest, ReloadKeepsTheFieldsAndRebuildsTheDesign)
{
    PageForm f;
    f.Load();
    QWidget* firstWindow = f.window();
    f.Text1->setText(QStringLiteral("weld 7"));
    f.setCaption(QStringLiteral("changed at run time"));
    ASSERT_TRUE(f.Unload());
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(f.Controls().size() == 3); // touching the form loads it again
    EXPECT_EQ(f.loads, 2);
    EXPECT_EQ(f.typed, QStringLiteral("weld 7"));
    EXPECT_EQ(f.Text1->Text(), QStringLiteral("weld 7")); // Form_Load put it back
    EXPECT_EQ(f.Caption(), QStringLiteral("Page"));       // the design, not the run-time caption
    EXPECT_NE(f.window(), firstWindow);
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("Load"), QStringLiteral("QueryUnload 1"),
                                     QStringLiteral("Unload"), QStringLiteral("Load")}));
}

// A controller whose unload deletes the page it owns, as the wizard's does.
class OwnerForm : public Form {
public:
    std::unique_ptr<PageForm> page = std::make_unique<PageForm>();

protected:
    void Form_Unload(int&) override { page.reset(); }
};

TEST_F(FormTest, UnloadFormsPassesOverAFormAnEarlierUnloadDeleted)
{
    OwnerForm owner;
    owner.Load();
    owner.page->Load();
    PageForm other;
    other.Load();
    ASSERT_EQ(Forms().size(), 3);
    UnloadForms();
    EXPECT_EQ(owner.page, nullptr);
    EXPECT_TRUE(Forms().isEmpty());
    EXPECT_FALSE(other.isLoaded());
}

TEST_F(FormTest, QueryUnloadCanRefuseAndTheCloseBoxAsksIt)
{
    PageForm f;
    f.Show();
    f.refuseUnload = true;
    EXPECT_FALSE(f.Unload());
    f.window()->close();
    EXPECT_TRUE(f.isLoaded());
    f.refuseUnload = false;
    f.window()->close();
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(f.events.filter(QStringLiteral("QueryUnload")),
              (QStringList{QStringLiteral("QueryUnload 1"), QStringLiteral("QueryUnload 0"),
                           QStringLiteral("QueryUnload 0")}));
}

// A form without a control box has no close of its own. Where a manager
// draws a close box all the same, its close does what the form's cancel
// button does (the Close the form offers), while that button can be pressed;
// without one it does nothing.
TEST_F(FormTest, TheManagersCloseOfAFormWithoutAControlBoxPressesItsCancelButton)
{
    PageForm f;
    f.setControlBox(false);
    f.Show();
    f.cmdCancel->setCancel(false);
    f.window()->close();
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(f.events.filter(QStringLiteral("QueryUnload")).isEmpty());
    EXPECT_TRUE(f.events.filter(QStringLiteral("Cancel")).isEmpty()) << "not the cancel button";
    f.cmdCancel->setCancel(true);
    f.cmdCancel->setEnabled(false);
    f.window()->close();
    EXPECT_TRUE(f.events.filter(QStringLiteral("Cancel")).isEmpty()) << "disabled";
    f.cmdCancel->setEnabled(true);
    f.window()->close();
    EXPECT_EQ(f.events.filter(QStringLiteral("Cancel")).size(), 1);
    EXPECT_TRUE(f.isLoaded()) << "the button decides; this one only notes its click";
    EXPECT_TRUE(f.events.filter(QStringLiteral("QueryUnload")).isEmpty());
    f.Unload();
}

TEST_F(FormTest, EnterAndEscReachDefaultAndCancel)
{
    PageForm f;
    f.Show();
    DoEvents();
    f.Text1->SetFocus();
    test::pressKey(f, vbKeyReturn);
    test::pressKey(f, vbKeyEscape);
    EXPECT_EQ(f.events.filter(QRegularExpression(QStringLiteral("^(OK|Cancel)$"))),
              (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));

    // Enter on a focused button presses that button.
    f.events.clear();
    f.cmdCancel->SetFocus();
    test::pressKey(f, vbKeyReturn);
    EXPECT_EQ(f.events, QStringList{QStringLiteral("Cancel")});

    // A disabled default button does not answer; the key goes to the control.
    f.events.clear();
    f.Text1->SetFocus();
    f.cmdOK->setEnabled(false);
    test::pressKey(f, vbKeyReturn);
    EXPECT_EQ(f.events, QStringList{QStringLiteral("Text1.KeyDown 13")});
}

TEST_F(FormTest, KeyPreviewSeesKeysFirstAndCanSwallowThem)
{
    PageForm f;
    f.Show();
    f.Text1->SetFocus();
    test::pressKey(f, vbKeyA);
    EXPECT_EQ(f.events.last(), QStringLiteral("Text1.KeyDown 65")); // no preview yet

    f.setKeyPreview(true);
    f.events.clear();
    test::pressKey(f, vbKeyF1);
    test::pressKey(f, vbKeyUp);
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("Form.KeyDown 112"), QStringLiteral("Form.KeyDown 38"),
                                     QStringLiteral("Text1.KeyDown 38")}));
}

TEST_F(FormTest, OnlyOneDefaultButtonPerForm)
{
    PageForm f;
    f.Load();
    f.cmdCancel->setDefault(true);
    EXPECT_FALSE(f.cmdOK->Default());
    EXPECT_EQ(f.defaultButton(), f.cmdCancel);
}

namespace {
class DialogForm : public Form {
public:
    CommandButton* cmdClose = nullptr;
    int result = 0;

protected:
    void design() override
    {
        cmdClose = add<CommandButton>(QStringLiteral("cmdClose"));
        QObject::connect(cmdClose, &Control::Click, this, [this] {
            result = 1;
            Unload();
        });
    }
};
} // namespace

namespace {
// A fixed page with a picture, recording what reaches its code.
class FixedPage : public Form {
public:
    QStringList events;
    PictureBox* Picture1 = nullptr;

protected:
    void design() override
    {
        Move(0, 0, 4800, 3600);
        setMoveable(false);
        Picture1 = add<PictureBox>(QStringLiteral("Picture1"));
        Picture1->Move(120, 120, 1200, 900);
        QObject::connect(Picture1, &PictureBox::Paint, this, [this] { events << QStringLiteral("Picture1.Paint"); });
        QObject::connect(Picture1, &Control::MouseDown, this,
                         [this](int, int, double, double) { events << QStringLiteral("Picture1.MouseDown"); });
    }
    void Form_Resize() override { events << QStringLiteral("Resize"); }
    void Form_Paint() override { events << QStringLiteral("Paint"); }
    void Form_QueryUnload(int&, int) override { events << QStringLiteral("QueryUnload"); }
};

// What a window manager and DoEvents can still deliver to a window that
// waits for its deletion.
void deliverWindowEvents(QWidget* window, QWidget* client, QWidget* picture)
{
    QMoveEvent move(QPoint(40, 30), QPoint(0, 0));
    QApplication::sendEvent(window, &move);
    QResizeEvent resize(QSize(500, 400), window->size());
    QApplication::sendEvent(window, &resize);
    QPaintEvent paint(client->rect());
    QApplication::sendEvent(client, &paint);
    QPaintEvent paintPicture(picture->rect());
    QApplication::sendEvent(picture, &paintPicture);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), picture->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
    QCloseEvent close;
    QApplication::sendEvent(window, &close);
}
} // namespace

// Neither a form nor its controls hear anything of their old window, while
// unloaded nor after a new load.
TEST_F(FormTest, EventsOfAnUnloadedFormsWindowReachNothing)
{
    FixedPage f;
    f.Show();
    QPointer<QWidget> window = f.window();
    QPointer<QWidget> client = f.client();
    QPointer<QWidget> picture = f.Picture1->widget()->findChild<QWidget*>(); // its drawing area
    ASSERT_TRUE(f.Unload());
    f.events.clear();

    deliverWindowEvents(window, client, picture);
    EXPECT_FALSE(f.isLoaded()); // nothing loaded it again
    EXPECT_EQ(f.events, QStringList());

    f.Show();
    f.events.clear();
    ASSERT_TRUE(window); // still waiting for its deletion
    deliverWindowEvents(window, client, picture);
    EXPECT_TRUE(f.isLoaded()); // the old window's close does not unload the new load
    EXPECT_EQ(f.events, QStringList());
    f.Unload();
}

TEST_F(FormTest, ModalFormClosedFromTheTest)
{
    DialogForm d;
    harness.whenModal([](Form& f) {
        EXPECT_TRUE(f.isModal());
        test::click(*static_cast<DialogForm&>(f).cmdClose);
    });
    d.Show(vbModal);
    EXPECT_EQ(d.result, 1);
    EXPECT_FALSE(d.isLoaded());
    EXPECT_FALSE(d.isModal());
    EXPECT_EQ(harness.modalPending(), 0u);
}

TEST_F(FormTest, ClosingAModalFormActivatesTheWindowThatWasActive)
{
    PageForm owner;
    owner.Show();
    QApplication::setActiveWindow(owner.window());
    ASSERT_EQ(QApplication::activeWindow(), owner.window());
    DialogForm d;
    harness.whenModal([](Form& f) { test::click(*static_cast<DialogForm&>(f).cmdClose); });
    d.Show(vbModal);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), owner.window());
    owner.Unload();
}

TEST_F(FormTest, AModalFormIsShownOnceAndModalWhenItIsMapped)
{
    // The window manager reads the modality when the window is mapped; a
    // second show to apply it races the manager, which may withdraw it.
    struct Shows : QObject {
        QStringList seen;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show || e->type() == QEvent::Hide)
                seen << QStringLiteral("%1 %2").arg(e->type() == QEvent::Show ? u"show" : u"hide")
                            .arg(static_cast<QWidget*>(o)->windowModality() == Qt::ApplicationModal ? u"modal"
                                                                                                   : u"modeless");
            return false;
        }
    } shows;
    DialogForm d;
    d.Load();
    d.window()->installEventFilter(&shows);
    harness.whenModal([&](Form& f) {
        EXPECT_TRUE(f.window()->isVisible());
        test::click(*static_cast<DialogForm&>(f).cmdClose);
    });
    d.Show(vbModal);
    EXPECT_EQ(shows.seen, (QStringList{QStringLiteral("show modal"), QStringLiteral("hide modal")}));
}

TEST_F(FormTest, AWindowOutsideTheModalityTakesClicksWhileAModalFormRuns)
{
    // Clicks as the display delivers them, through the application's modality.
    const auto clickOK = [](PageForm& f) {
        QWidget* button = f.cmdOK->widget();
        QTest::mouseClick(f.window()->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(f.window(), button->rect().center()));
    };
    PageForm hardware, program;
    hardware.Show();
    hardware.setOutsideModality(true);
    program.Show();
    program.Move(6000, 0);
    for (int round = 0; round < 2; ++round) { // a second modal run as the first
        SCOPED_TRACE(round);
        hardware.events.clear();
        program.events.clear();
        DialogForm d;
        harness.whenModal([&](Form& f) {
            clickOK(hardware);
            clickOK(program);
            test::click(*static_cast<DialogForm&>(f).cmdClose);
        });
        d.Show(vbModal);
        EXPECT_EQ(hardware.events, QStringList{QStringLiteral("OK")});
        EXPECT_EQ(program.events, QStringList()) << "the modal form blocks the program's windows";
    }
    clickOK(program);
    EXPECT_EQ(program.events, QStringList{QStringLiteral("OK")}) << "and only while it runs";
}

TEST_F(FormTest, ModalFormNobodyClosesFailsAtOnce)
{
    DialogForm d;
    EXPECT_NONFATAL_FAILURE(d.Show(vbModal), "shown with no one to close it");
    EXPECT_FALSE(d.window()->isVisible());

    harness.whenModal([](Form&) {}); // an action that leaves it open
    EXPECT_NONFATAL_FAILURE(d.Show(vbModal), "still open after its action");
    EXPECT_FALSE(d.window()->isVisible());
}

TEST_F(FormTest, GeometryIsInTwipsOrPixels)
{
    PageForm f;
    f.Move(1500, 750, 6000, 4500);
    EXPECT_EQ(f.window()->frameGeometry(), QRect(100, 50, 400, 300));
    EXPECT_DOUBLE_EQ(f.Width(), 6000);
    EXPECT_DOUBLE_EQ(f.ScaleWidth(), 6000);

    // Positions snap to whole pixels.
    f.Text1->setLeft(100);
    EXPECT_DOUBLE_EQ(f.Text1->Left(), 105);
    EXPECT_EQ(f.Text1->widget()->x(), 7);

    f.setScaleMode(vbPixels);
    EXPECT_DOUBLE_EQ(f.ScaleWidth(), 400);
    f.Text1->Move(10, 20, 30, 40);
    EXPECT_EQ(f.Text1->widget()->geometry(), QRect(10, 20, 30, 40));

    try {
        f.Text1->setWidth(-1);
        FAIL() << "a negative width was taken";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 380);
    }
}

TEST_F(FormTest, SetFocusFailsOnHiddenControlsAndTrySetFocusTellsSo)
{
    PageForm f;
    f.Show();
    f.Text1->setVisible(false);
    EXPECT_FALSE(f.Text1->TrySetFocus());
    try {
        f.Text1->SetFocus();
        FAIL() << "a hidden control took the focus";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 5);
    }
    EXPECT_TRUE(f.cmdOK->TrySetFocus());
    EXPECT_EQ(f.ActiveControl(), f.cmdOK);
}

TEST_F(FormTest, WindowKindsBecomeWindowFlags)
{
    PageForm f;
    f.setBorderStyle(vbFixedDialog);
    f.setControlBox(false);
    f.setKeptAtBottom(true);
    const Qt::WindowFlags bottom = f.window()->windowFlags();
    EXPECT_TRUE(bottom & Qt::WindowStaysOnBottomHint);
    EXPECT_TRUE(bottom & Qt::WindowDoesNotAcceptFocus);
    EXPECT_FALSE(bottom & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(f.window()->testAttribute(Qt::WA_ShowWithoutActivating));

    f.setTopMost(true);
    const Qt::WindowFlags top = f.window()->windowFlags();
    EXPECT_TRUE(top & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(top & Qt::WindowStaysOnBottomHint);
    EXPECT_TRUE(top & Qt::WindowTitleHint);

    // A title bar without buttons, or none at all (no frame from the manager).
    f.setTitleBar(false);
    const Qt::WindowFlags bare = f.window()->windowFlags();
    EXPECT_TRUE(bare & Qt::CustomizeWindowHint);
    EXPECT_FALSE(bare & (Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
}

// A fixed dialog without a control box that stays where it is put: a
// manager's title bar would cut a caption longer than it leaves between its
// icon and buttons short, so the dialog draws its own around the client; one
// with room keeps the manager's frame.
TEST_F(FormTest, ANarrowFixedDialogWithoutControlBoxDrawsItsOwnTitleBar)
{
    for (const double width : {2100.0, 6000.0}) {
        PageForm f;
        f.setCaption(QStringLiteral("Number of Colors:"));
        f.setBorderStyle(vbFixedDialog);
        f.setControlBox(false);
        f.setMoveable(false);
        f.Move(0, 0, width, 1500);
        const QSize client(int(f.ScaleWidth() / 15), int(f.ScaleHeight() / 15));
        f.Show();
        auto* title = f.window()->findChild<QLabel*>(QStringLiteral("FormTitle"));
        if (width < 3000) {
            ASSERT_NE(title, nullptr) << width;
            EXPECT_TRUE(f.window()->windowFlags() & Qt::FramelessWindowHint);
            EXPECT_EQ(title->text(), QStringLiteral("Number of Colors:"));
            EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width());
            EXPECT_EQ(QSize(int(f.ScaleWidth() / 15), int(f.ScaleHeight() / 15)), client) << "the client keeps its size";
            EXPECT_GE(title->geometry().bottom(), 1);
            EXPECT_LE(title->geometry().bottom(), f.window()->height() - client.height() - 1) << "above the client";
        } else {
            EXPECT_EQ(title, nullptr) << width;
            EXPECT_FALSE(f.window()->windowFlags() & Qt::FramelessWindowHint);
        }
        f.Unload();
    }
}

namespace {
class ArrayForm : public Form {
public:
    ControlArray<Label>* Label2 = nullptr;
    ControlArray<Menu>* mnuPrinters = nullptr;
    Menu* mnuFile = nullptr;
    Menu* mnuExit = nullptr;
    QList<int> clicked;

protected:
    void design() override
    {
        Label2 = &addArray<Label>(QStringLiteral("Label2"));
        Label2->add(0)->setCaption(QStringLiteral("L-Coordinate"));
        Label2->connectAll(&Label::Click, [this](int index) { clicked << index; });
        mnuFile = addMenu(QStringLiteral("mnuFile"), QStringLiteral("File"));
        mnuPrinters = &addMenuArray(QStringLiteral("mnuPrinters"), mnuFile);
        mnuPrinters->add(0)->setCaption(QStringLiteral("Prn1"));
        mnuExit = addMenu(QStringLiteral("mnuExit"), QStringLiteral("Exit"), mnuFile);
        mnuPrinters->connectAll(&Menu::Click, [this](int index) { clicked << 100 + index; });
    }
};
} // namespace

TEST_F(FormTest, ControlArraysLoadCopiesAndRouteEventsWithTheirIndex)
{
    ArrayForm f;
    f.Load();
    f.Label2->operator()(0)->setForeColor(0x800000);
    Label* l1 = f.Label2->Load(1);
    EXPECT_EQ(l1->Index(), 1);
    EXPECT_EQ(l1->Caption(), QStringLiteral("L-Coordinate"));
    EXPECT_EQ(l1->ForeColor(), 0x800000u);
    EXPECT_FALSE(l1->Visible()); // loaded controls wait hidden
    EXPECT_EQ(f.Label2->UBound(), 1);

    f.Show();
    l1->setVisible(true);
    test::click(*l1);
    test::click(*f.Label2->operator()(0));
    EXPECT_EQ(f.clicked, (QList<int>{1, 0}));

    auto expectError = [](int number, auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no error " << number;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), number);
        }
    };
    expectError(360, [&] { f.Label2->Load(1); });
    expectError(362, [&] { f.Label2->Unload(0); });
    expectError(340, [&] { (*f.Label2)(5); });
    f.Label2->Unload(1);
    EXPECT_EQ(f.Label2->Count(), 1);
    EXPECT_EQ(f.controlNamed(QStringLiteral("Label2")), f.Label2->operator()(0));
}

TEST_F(FormTest, MenuArrayItemsGoAfterTheirArrayAndKeepTheirState)
{
    ArrayForm f;
    f.Load();
    Menu* p1 = f.mnuPrinters->Load(1);
    Menu* p2 = f.mnuPrinters->Load(2);
    p1->setCaption(QStringLiteral("PDF"));
    p2->setCaption(QStringLiteral("Laser"));
    p2->setChecked(true);
    QStringList order;
    for (QAction* a : f.mnuFile->subMenu()->actions())
        order << a->text();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Prn1"), QStringLiteral("PDF"), QStringLiteral("Laser"),
                                  QStringLiteral("Exit")}));
    EXPECT_TRUE(p1->Visible()); // menu items take the visibility of the item they copy

    p2->action()->trigger(); // as the operator chooses it
    EXPECT_EQ(f.clicked, QList<int>{102});
    EXPECT_TRUE(p2->Checked()); // choosing does not untick
    EXPECT_TRUE(p2->action()->isChecked());

    f.mnuExit->setCaption(QStringLiteral("-"));
    EXPECT_TRUE(f.mnuExit->action()->isSeparator());
    // A line, with no mark beside it; the code still reads its caption.
    EXPECT_EQ(f.mnuExit->action()->text(), QString());
    EXPECT_EQ(f.mnuExit->Caption(), QStringLiteral("-"));
    f.mnuPrinters->Unload(2);
    EXPECT_EQ(f.mnuFile->subMenu()->actions().size(), 3);

    // After an element went, and after an item added behind the array, an
    // element loaded again still follows the array's last.
    f.mnuPrinters->Load(2)->setCaption(QStringLiteral("Ink"));
    f.addMenu(QStringLiteral("mnuAbout"), QStringLiteral("About"), f.mnuFile);
    f.mnuPrinters->Load(3)->setCaption(QStringLiteral("Plotter"));
    order.clear();
    for (QAction* a : f.mnuFile->subMenu()->actions())
        order << a->text();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Prn1"), QStringLiteral("PDF"), QStringLiteral("Ink"),
                                  QStringLiteral("Plotter"), QString(), QStringLiteral("About")}));
}

// A long array (thousands of named scales) keeps its order and every item's
// state whether its elements went into the drop-down at once or when it was
// shown; an element unloaded before that never shows, and an item added
// behind the array still follows it.
TEST_F(FormTest, ALongMenuArrayListsEveryElementInOrderWhenShown)
{
    ArrayForm f;
    f.Load();
    constexpr int kCount = 700;
    for (int k = 1; k < kCount; ++k)
        f.mnuPrinters->Load(k)->setCaption(QStringLiteral("Scale %1").arg(k));
    (*f.mnuPrinters)(kCount - 1)->setChecked(true);
    (*f.mnuPrinters)(600)->setEnabled(false);
    f.mnuPrinters->Unload(500);
    f.addMenu(QStringLiteral("mnuAbout"), QStringLiteral("About"), f.mnuFile);
    f.mnuPrinters->Load(kCount)->setCaption(QStringLiteral("Last"));

    QMenu* menu = f.mnuFile->subMenu();
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    QStringList expected{QStringLiteral("Prn1")};
    for (int k = 1; k < kCount; ++k)
        if (k != 500)
            expected << QStringLiteral("Scale %1").arg(k);
    expected << QStringLiteral("Last") << QStringLiteral("Exit") << QStringLiteral("About");
    QStringList order;
    for (QAction* a : menu->actions())
        order << a->text();
    EXPECT_EQ(order, expected);
    EXPECT_TRUE((*f.mnuPrinters)(kCount - 1)->action()->isChecked());
    EXPECT_FALSE((*f.mnuPrinters)(600)->action()->isEnabled());
    menu->hide();

    // Loaded while the drop-down is up, an element goes in at once, after the array.
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    f.mnuPrinters->Load(kCount + 1)->setCaption(QStringLiteral("Shown"));
    const QList<QAction*> shown = menu->actions();
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown[shown.size() - 3]->text(), QStringLiteral("Shown"));
    menu->hide();
}

// The elements of a long array that went in when the drop-down was shown are
// items like the others: the keyboard walks to one and chooses it. Taken down
// from the end, as a window's unload does, they leave the drop-down as it was,
// each item out of the drop-down's list and the drop-down out of its item's.
TEST_F(FormTest, ALongMenuArrayIsChosenFromTheKeyboardAndTakenDownFromItsEnd)
{
    ArrayForm f;
    f.Load();
    constexpr int kCount = 600;
    std::vector<QAction*> loaded;
    for (int k = 1; k < kCount; ++k) {
        Menu* m = f.mnuPrinters->Load(k);
        m->setCaption(QStringLiteral("Scale %1").arg(k));
        loaded.push_back(m->action());
    }
    QMenu* menu = f.mnuFile->subMenu();
    for (const int steps : {1, 200, 300, kCount, kCount + 1}) {
        menu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        // The item reached is the one drawn highlighted, and the next is not.
        // The drop-down lays its items out in columns and is cut at the
        // screen's edge: the first two hundred are on any screen.
        QAction* reached = menu->activeAction();
        ASSERT_TRUE(reached) << steps;
        const QImage shot = menu->grab().toImage();
        const QColor highlight = menu->palette().color(QPalette::Highlight);
        auto at = [&](QAction* a) {
            const QRect r = menu->actionGeometry(a);
            return QPoint(r.left() + 4, r.center().y());
        };
        const QList<QAction*> listed = menu->actions();
        QAction* next = listed[(listed.indexOf(reached) + 1) % listed.size()];
        if (steps <= 200)
            ASSERT_TRUE(shot.rect().contains(at(reached)) && shot.rect().contains(at(next))) << steps;
        if (shot.rect().contains(at(reached)) && shot.rect().contains(at(next))) {
            EXPECT_EQ(shot.pixelColor(at(reached)), highlight) << steps;
            EXPECT_NE(shot.pixelColor(at(next)), highlight) << steps;
        }
        f.clicked.clear();
        QSignalSpy chosen(menu, &QMenu::triggered);
        QTest::keyClick(menu, Qt::Key_Return);
        // The first step lands on the array's first element, one past its last on Exit.
        // (An emptied list is asked whether it is empty: Qt compares two empty
        // lists' storage, one of them none, with memcmp.)
        if (steps <= kCount)
            EXPECT_EQ(f.clicked, QList<int>{100 + steps - 1}) << steps;
        else
            EXPECT_TRUE(f.clicked.isEmpty()) << steps;
        // The drop-down tells of the choice as of any of its items.
        ASSERT_EQ(chosen.size(), 1) << steps;
        EXPECT_EQ(chosen[0][0].value<QAction*>(), reached) << steps;
        menu->hide();
    }

    for (int k = kCount - 1; k >= 1; --k)
        f.mnuPrinters->Unload(k);
    QStringList order;
    for (QAction* a : menu->actions())
        order << a->text();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Prn1"), QStringLiteral("Exit")}));
    int stillHeld = 0;
    for (QAction* a : loaded)
        stillHeld += a->associatedObjects().contains(menu);
    EXPECT_EQ(stillHeld, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    f.clicked.clear();
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(f.clicked, QList<int>{100});
}

// An unloaded element goes once the running events are done (a handler may unload the element it runs for);
// elements still waiting to go when their window is destroyed go with it, once; the form's unload takes the
// elements it still holds with it.
TEST_F(FormTest, UnloadedElementsGoAfterTheRunningEventsOrWithTheirWindow)
{
    ArrayForm f;
    f.Load();
    std::vector<QPointer<Menu>> items;
    for (int k = 1; k <= 6; ++k)
        items.emplace_back(f.mnuPrinters->Load(k));
    f.mnuPrinters->Unload(6);
    f.mnuPrinters->Unload(1);
    EXPECT_TRUE(items[5] && items[0]) << "not while the event that unloaded them runs";
    EXPECT_EQ(f.mnuFile->subMenu()->actions().size(), 6); // Prn1, 2 to 5, Exit
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(items[5] || items[0]);

    f.mnuPrinters->Unload(5);
    ASSERT_TRUE(f.Unload());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<Menu>& item : items)
        EXPECT_FALSE(item);

    // A form object that goes at once after its unload takes its window and the elements waiting with it.
    auto g = std::make_unique<ArrayForm>();
    g->Load();
    QPointer<Menu> waiting = g->mnuPrinters->Load(1), kept = g->mnuPrinters->Load(2);
    g->mnuPrinters->Unload(1);
    ASSERT_TRUE(g->Unload());
    g.reset();
    EXPECT_FALSE(waiting || kept);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {
// A form that notes at every Paint whether its own surface was painted.
class PaintedPage : public Form {
public:
    QList<bool> reaches;
    PictureBox* Picture1 = nullptr;

protected:
    void design() override
    {
        Move(0, 0, 4800, 3600);
        Picture1 = add<PictureBox>(QStringLiteral("Picture1"));
        Picture1->Move(120, 120, 1200, 900);
    }
    void Form_Paint() override { reaches << paintReachesForm(); }
};
} // namespace

// A control that repaints itself leaves the form's own surface alone; a
// Refresh or an exposure paints it.
TEST_F(FormTest, PaintTellsWhetherItReachesTheFormsOwnSurface)
{
    PaintedPage f;
    f.Show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(f.reaches.isEmpty());
    EXPECT_TRUE(f.reaches.last()) << "shown";
    f.reaches.clear();
    QWidget* picture = f.Picture1->widget();
    QPaintEvent childArea(picture->geometry());
    QApplication::sendEvent(picture->parentWidget(), &childArea);
    EXPECT_EQ(f.reaches, QList<bool>{false});
    f.Refresh();
    EXPECT_EQ(f.reaches.last(), true);
}

namespace {
// A page that keeps itself on top whenever it is sized, as the information
// pages of a post-processing window do.
class KeptOnTop : public forms::Form {
protected:
    void design() override
    {
        Move(0, 0, 3000, 2000);
        setCaption(QStringLiteral("On top"));
    }
    void Form_Resize() override { setTopMost(true); }
};
} // namespace

TEST_F(FormTest, AFormPutOnTopByItsResizeLeavesTheScreenWhenHiddenOrUnloaded)
{
    KeptOnTop page;
    page.Show();
    QCoreApplication::processEvents();
    QPointer<QWidget> window = page.window();
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    page.Hide();
    EXPECT_FALSE(window->isVisible());
    page.Show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    page.Unload();
    ASSERT_TRUE(window); // it goes once the running event has returned
    EXPECT_FALSE(window->isVisible());
}

// The forms' own stack: the order in which shows, SetFocus and ZOrder
// bring windows up, with the background below and a form kept on top above
// every other, and a window shown with an owner never under that owner.
TEST_F(FormTest, TheStackListsTheShownFormsFromTheBottomUp)
{
    PageForm back, page, beside, onTop, owned;
    const auto stack = [] {
        QStringList names;
        for (Form* f : StackedForms())
            names << f->objectName();
        return names.join(u' ');
    };
    back.setObjectName(QStringLiteral("back"));
    page.setObjectName(QStringLiteral("page"));
    beside.setObjectName(QStringLiteral("beside"));
    onTop.setObjectName(QStringLiteral("onTop"));
    owned.setObjectName(QStringLiteral("owned"));

    onTop.setTopMost(true);
    onTop.Show();
    page.Show();
    back.setKeptAtBottom(true);
    back.Show();
    beside.Show();
    EXPECT_EQ(stack(), QStringLiteral("back page beside onTop"));

    owned.Show(vbModeless, &page);
    page.ZOrder(0); // the owner brought up: what it owns stays above it
    EXPECT_EQ(stack(), QStringLiteral("back beside page owned onTop"));

    beside.ZOrder(1);
    EXPECT_EQ(stack(), QStringLiteral("back beside page owned onTop")) << "the background stays below";
    beside.Hide();
    EXPECT_EQ(stack(), QStringLiteral("back page owned onTop")) << "hidden forms are not listed";
    beside.Show();
    EXPECT_EQ(stack(), QStringLiteral("back page owned beside onTop"));

    // A window given the focus comes up; one the focus goes to by itself
    // stays where it lies.
    QApplication::setActiveWindow(beside.window());
    QApplication::processEvents();
    page.SetFocus();
    EXPECT_EQ(stack(), QStringLiteral("back beside page owned onTop"));
    QApplication::setActiveWindow(beside.window());
    QApplication::processEvents();
    EXPECT_EQ(stack(), QStringLiteral("back beside page owned onTop"));
    owned.Unload();
    page.Unload();
    EXPECT_EQ(stack(), QStringLiteral("back beside onTop"));
    for (Form* f : {&back, &beside, &onTop})
        f->Unload();
    EXPECT_TRUE(StackedForms().isEmpty());
}
