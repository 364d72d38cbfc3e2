// Window and device-context handles: what they name while their window lives,
// that they refuse once it is gone, and that they never name a later window.
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/handles.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <forms/timer.h>

#include <com/dispatch.h>
#include <vb/variant.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

using namespace forms;

namespace {

class HandleForm : public Form {
public:
    TextBox* Text1 = nullptr;
    PictureBox* Picture1 = nullptr;
    Timer* Timer1 = nullptr;
    ControlArray<Label>* lblValue = nullptr;

protected:
    void design() override
    {
        Text1 = add<TextBox>(QStringLiteral("Text1"));
        Picture1 = add<PictureBox>(QStringLiteral("Picture1"));
        Picture1->setBorderStyle(0);
        // At 15 twips to the pixel, 1500 by 750 becomes 100 by 50 pixels. With no border the
        // drawing surface has that full size, which the device-context test checks exactly.
        Picture1->Move(0, 600, 1500, 750);
        Timer1 = add<Timer>(QStringLiteral("Timer1"));
        lblValue = &addArray<Label>(QStringLiteral("lblValue"));
        // Element 0 comes with the design. Element 1 is loaded and unloaded by the tests at run
        // time.
        lblValue->add(0);
    }
};

// Lets the objects that an unload left for deletion go, so that new ones
// may take their addresses.
void deleteRetired() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// One row of the handle lifetime test. The members take the form rather than a control pointer,
// because a reload replaces the controls and each call has to read the form's current pointers.
struct HandleCase {
    const char* what;
    std::function<int32_t(HandleForm&)> issue;
    std::function<QObject*(int32_t)> resolve;
    // The object the handle must resolve to at the time of the call. For the form row this is the
    // same object before and after the reload, so there only the handle can tell the old window
    // from the new one.
    std::function<QObject*(HandleForm&)> named;
    // Makes the window go, and brings a new one in its place.
    std::function<void(HandleForm&)> end;
    std::function<void(HandleForm&)> again;
};

const auto unloadForm = [](HandleForm& f) { f.Unload(); };
const auto showForm = [](HandleForm& f) { f.Show(); };

// The first four rows end the window by unloading the whole form. The last one removes a single
// array element while its form stays loaded.
const HandleCase kHandleCases[] = {
    {"form", [](HandleForm& f) { return f.hWnd(); }, [](int32_t h) -> QObject* { return formFromHWnd(h); },
     [](HandleForm& f) -> QObject* { return &f; }, unloadForm, showForm},
    {"text box", [](HandleForm& f) { return f.Text1->hWnd(); },
     [](int32_t h) -> QObject* { return controlFromHWnd(h); }, [](HandleForm& f) -> QObject* { return f.Text1; },
     unloadForm, showForm},
    {"picture box window", [](HandleForm& f) { return f.Picture1->hWnd(); },
     [](int32_t h) -> QObject* { return controlFromHWnd(h); },
     [](HandleForm& f) -> QObject* { return f.Picture1; }, unloadForm, showForm},
    {"picture box device context", [](HandleForm& f) { return f.Picture1->hDC(); },
     [](int32_t h) -> QObject* { return pictureFromHDC(h); }, [](HandleForm& f) -> QObject* { return f.Picture1; },
     unloadForm, showForm},
    {"control array element", [](HandleForm& f) { return (*f.lblValue)(1)->hWnd(); },
     [](int32_t h) -> QObject* { return controlFromHWnd(h); },
     [](HandleForm& f) -> QObject* { return (*f.lblValue)(1); }, [](HandleForm& f) { f.lblValue->Unload(1); },
     [](HandleForm& f) { f.lblValue->Load(1); }},
};

class HandlesTest : public ::testing::Test {
protected:
    // Declared before the form, so it is constructed first and destroyed last.
    test::Harness harness;
    HandleForm f;
};

} // namespace

TEST_F(HandlesTest, NameTheirWindowWhileItLivesAndNothingAfter)
{
    for (const HandleCase& c : kHandleCases) {
        SCOPED_TRACE(c.what);
        f.Show();
        // Each pass ends with the form unloaded, so element 1 has to be loaded again for the row
        // that uses it.
        f.lblValue->Load(1);
        const int32_t h = c.issue(f);
        ASSERT_NE(h, 0);
        EXPECT_EQ(c.issue(f), h) << "a window keeps its handle";
        EXPECT_EQ(c.resolve(h), c.named(f));

        c.end(f);
        EXPECT_EQ(c.resolve(h), nullptr) << "refused at once, before the objects are deleted";
        // With the old objects really deleted, a new one can land on the same address. A handle
        // that merely followed the address would then repeat, and the checks below would catch it.
        deleteRetired();
        c.again(f);
        const int32_t later = c.issue(f);
        EXPECT_NE(later, h);
        EXPECT_EQ(c.resolve(later), c.named(f));
        EXPECT_EQ(c.resolve(h), nullptr) << "the old handle never names the new window";
        f.Unload();
        deleteRetired();
    }
}

TEST_F(HandlesTest, AKindOfHandleNamesOnlyItsKind)
{
    f.Show();
    const int32_t form = f.hWnd(), text = f.Text1->hWnd(), dc = f.Picture1->hDC();
    EXPECT_EQ(controlFromHWnd(form), nullptr);
    EXPECT_EQ(formFromHWnd(text), nullptr);
    EXPECT_EQ(pictureFromHDC(form), nullptr);
    EXPECT_FALSE(IsWindow(dc));
    EXPECT_TRUE(IsWindow(form));
    EXPECT_TRUE(IsWindow(text));
    EXPECT_NE(dc, f.Picture1->hWnd());
    EXPECT_FALSE(IsWindow(0));
    EXPECT_EQ(f.Timer1->hWnd(), 0) << "a windowless control has no window handle";
    // A control whose form has gone is given no new handle while it lingers.
    TextBox* lingering = f.Text1;
    f.Unload();
    // The pointer is still good here, because unloading only leaves the object for deferred
    // deletion. Calling deleteRetired() first would make this line read freed memory.
    EXPECT_EQ(lingering->hWnd(), 0);
}

TEST_F(HandlesTest, WindowOfTakesAHandleOrAnObject)
{
    f.Show();
    // A form answers with its client area, whether it is given by handle or, further down, as an
    // object.
    EXPECT_EQ(windowOf(vb::Variant(f.hWnd())), f.client());
    EXPECT_EQ(windowOf(vb::Variant(f.Picture1->hWnd())), f.Picture1->widget()->findChild<QWidget*>())
        << "a picture box places children in its client area";
    EXPECT_EQ(windowOf(vb::Variant(com::objectHandle(f.Text1).get())), f.Text1->widget());
    EXPECT_EQ(windowOf(vb::Variant(com::objectHandle(&f).get())), f.client());
    EXPECT_EQ(windowOf(vb::Variant(int32_t(0))), nullptr);
    // The cast makes this a Variant holding a null object, a different case from the number zero
    // above.
    EXPECT_EQ(windowOf(vb::Variant(static_cast<vb::Unknown*>(nullptr))), nullptr);
    // Late bound, as a script reads them.
    EXPECT_EQ(vb::CLng(com::invoke(f.Text1, u"hWnd", com::CallKind::Get)), f.Text1->hWnd());
    EXPECT_EQ(vb::CLng(com::invoke(&f, u"hWnd", com::CallKind::Get)), f.hWnd());
    EXPECT_EQ(vb::CLng(com::invoke(f.Picture1, u"hDC", com::CallKind::Get)), f.Picture1->hDC());
}

TEST_F(HandlesTest, DrawingOnADeviceContextGoesIntoThePicture)
{
    f.Show();
    PictureBox& p = *f.Picture1;
    p.setAutoRedraw(true);
    p.setBackColor(gdi::vbWhite);
    QSize seen;
    const int32_t dc = p.hDC();
    // The callback runs before drawOnDC returns, so the captured size can be read straight
    // afterwards.
    ASSERT_TRUE(drawOnDC(dc, [&](QPainter& painter, const QSize& size) {
        seen = size;
        painter.fillRect(QRect(2, 3, 4, 5), Qt::red);
    }));
    EXPECT_EQ(seen, p.Image().size());
    EXPECT_EQ(seen, QSize(100, 50));
    // The filled rectangle spans x 2 to 5 and y 3 to 7, so (3, 4) lies inside it, while (7, 4) is
    // past its right edge and keeps the white background.
    EXPECT_EQ(p.Image().pixelColor(3, 4), QColor(Qt::red));
    EXPECT_EQ(p.Image().pixelColor(7, 4), QColor(Qt::white));

    f.Unload();
    bool called = false;
    // The number that worked above is now refused, and the callback must not run at all.
    EXPECT_FALSE(drawOnDC(dc, [&](QPainter&, const QSize&) { called = true; }));
    EXPECT_FALSE(called);
}

TEST_F(HandlesTest, BitBltCopiesABlockBetweenPicturesAndAnUnknownHandleCopiesNothing)
{
    f.Show();
    PictureBox& source = *f.Picture1;
    source.setAutoRedraw(true);
    drawOnDC(source.hDC(), [](QPainter& p, const QSize& size) {
        p.fillRect(QRect({0, 0}, size), Qt::white);
        // Red covers 10 to 14 on both axes, and everything around it is white.
        p.fillRect(QRect(10, 10, 5, 5), Qt::red);
    });
    auto* target = f.add<PictureBox>(QStringLiteral("prnPic"));
    target->setBorderStyle(0);
    // 600 twips make 40 pixels a side, enough to hold a 20 by 20 block placed at (2, 3).
    target->Move(0, 0, 600, 600);
    target->setAutoRedraw(true);
    drawOnDC(target->hDC(), [](QPainter& p, const QSize& size) { p.fillRect(QRect({0, 0}, size), Qt::blue); });

    // Source (8, 8) lands on target (2, 3), so a source pixel moves by -6 in x and -5 in y. The
    // red corner at (10, 10) therefore arrives at (4, 5).
    ASSERT_TRUE(BitBlt(target->hDC(), 2, 3, 20, 20, source.hDC(), 8, 8, SRCCOPY));
    const QImage& copied = target->Image();
    EXPECT_EQ(copied.pixelColor(2 + 2, 3 + 2), QColor(Qt::red));    // source (10, 10)
    EXPECT_EQ(copied.pixelColor(2 + 1, 3 + 1), QColor(Qt::white));  // source (9, 9)
    EXPECT_EQ(copied.pixelColor(1, 1), QColor(Qt::blue));           // outside the block

    // Held by value, so it keeps the pixels as they were before the refused calls.
    const QImage before = target->Image();
    // The unknown handle is tried first as the source, then as the destination. In the first call
    // the target is valid, so the comparison at the end shows that it was left untouched.
    EXPECT_FALSE(BitBlt(target->hDC(), 0, 0, 20, 20, 987654, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(987654, 0, 0, 20, 20, source.hDC(), 0, 0, SRCCOPY));
    EXPECT_EQ(target->Image(), before);
}
