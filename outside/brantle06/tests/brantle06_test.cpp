// The widgets of the module windows placed by ProgID on a form: typing and charsets of the text box, the
// button's presses and dispids, and grabs of the colour strip and the gauge.
#include "classes.h"
#include "cmdbutton.h"
#include "editbox.h"
#include "pictures.h"

#include <forms/handles.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <com/events.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <system/codepage.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

using namespace brantle06;
using namespace forms;

namespace {

// A form with one of each widget under test, kept as interface references so that the tests reach
// them as a module page would. TTPic is not placed.
class Page : public Form {
public:
    com::Ref<_EditBox> Text1;
    com::Ref<_CmdButton> CmdButton1;
    com::Ref<_IColScale> IColScale1;
    com::Ref<_IGauge> IGauge1;

protected:
    void design() override
    {
        Text1 = placeControl<_EditBox>(*this, QString::fromLatin1(kEditBoxProgId), QStringLiteral("Text1"));
        CmdButton1 = placeControl<_CmdButton>(*this, QString::fromLatin1(kCmdButtonProgId), QStringLiteral("CmdButton1"));
        IColScale1 = placeControl<_IColScale>(*this, QString::fromLatin1(kIColScaleProgId), QStringLiteral("IColScale1"));
        IGauge1 = placeControl<_IGauge>(*this, QString::fromLatin1(kIGaugeProgId), QStringLiteral("IGauge1"));
        // Positions and sizes are in twips, 15 to a pixel here: the strip's 1200 by 3900 are 80 by
        // 260 pixels.
        control(Text1).Move(120, 120, 2400, 330);
        control(CmdButton1).Move(120, 600, 1500, 450);
        control(IColScale1).Move(3000, 120, 1200, 3900);
        control(IGauge1).Move(120, 1200, 2000, 300);
    }

public:
    template <class I>
    static Control& control(const com::Ref<I>& r)
    {
        // The cast is unchecked, so the reference must belong to a placed control. It gives the
        // tests the control behind the interface, for focus, geometry and grabs.
        return *static_cast<Control*>(com::qobjectOf(r.get()));
    }
};

class Brantle06Test : public ::testing::Test {
protected:
    Brantle06Test()
    {
        // The classes must be registered before the page is shown, because design() creates its
        // widgets by ProgID.
        for (const auto& entry : kClasses)
            registrations.emplace_back(entry);
        page.Show();
        DoEvents();
    }
    // Also runs after the test that has unloaded the page itself, so a second Unload must do no
    // harm.
    ~Brantle06Test() override { page.Unload(); }

    QObject* qobject(const com::Ref<com::IUnknown>& r) { return com::qobjectOf(r.get()); }

    // The order of these members matters: they are destroyed from the last up, so the page goes
    // first and the class registrations outlive it.
    std::vector<com::ClassRegistration> registrations;
    test::Harness harness;
    Page page;
};

TEST_F(Brantle06Test, EditBoxRaisesChangeOnTypingAndRefusesTypingWhenLocked)
{
    auto& box = Page::control(page.Text1);
    int changes = 0;
    com::EventSink sink;
    ASSERT_TRUE(sink.connect(&box, u"Change", [&](auto) { ++changes; }));
    box.SetFocus();
    test::typeText(page, QStringLiteral("ab"));
    EXPECT_EQ(page.Text1->Text(), QStringLiteral("ab"));
    // One Change for each typed character, not one for the whole text.
    EXPECT_EQ(changes, 2);

    page.Text1->setLocked(vb::True);
    test::typeText(page, QStringLiteral("c"));
    EXPECT_EQ(page.Text1->Text(), QStringLiteral("ab"));
    EXPECT_EQ(changes, 2);
    // Code still sets a locked box.
    page.Text1->setText(QStringLiteral("xyz"));
    EXPECT_EQ(page.Text1->Text(), QStringLiteral("xyz"));
}

TEST_F(Brantle06Test, EditBoxKeepsTheBytesOfItsCharset)
{
    // This is the box's own font object, so setting its Charset reaches the box without a call to
    // setFont; the next line reads it back through a fresh Font() call.
    auto font = page.Text1->Font();
    font->setCharset(204);
    EXPECT_EQ(page.Text1->Font()->Charset(), 204);
    // "Привет" as Windows-1251 bytes, held as the system code page holds them.
    const QString stored = sys::fromSystem(sys::toAnsi(QStringLiteral("Привет"), 204));
    // The bytes are CF F0 E8 E2 E5 F2, which read as "Ïðèâåò" in Windows-1252. Text keeps that
    // form, while the line edit inside must show the Cyrillic word.
    page.Text1->setText(stored);
    EXPECT_EQ(page.Text1->Text(), stored);
    auto* edit = qobject_cast<QLineEdit*>(Page::control(page.Text1).widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("Привет"));

    // Typed Cyrillic comes back as the same kind of bytes.
    page.Text1->setText(QString());
    Page::control(page.Text1).SetFocus();
    test::typeText(page, QStringLiteral("Да"));
    EXPECT_EQ(page.Text1->Text(), sys::fromSystem(sys::toAnsi(QStringLiteral("Да"), 204)));

    // Back to charset 0: the bytes stay, the box shows them in Windows-1252.
    font->setCharset(0);
    // The two bytes of the typed word, C4 and E0, outlast the change of charset; only their
    // display turns into "Äà".
    EXPECT_EQ(page.Text1->Text(), sys::fromSystem(sys::toAnsi(QStringLiteral("Да"), 204)));
    EXPECT_EQ(edit->text(), sys::fromSystem(sys::toAnsi(QStringLiteral("Да"), 204)));
}

// The handle must lead back to the control while the form lives, and to nothing afterwards.
TEST_F(Brantle06Test, EditBoxHandleResolvesUntilItsFormUnloads)
{
    const int32_t h = page.Text1->hWnd();
    EXPECT_NE(h, 0);
    EXPECT_EQ(forms::controlFromHWnd(h), &Page::control(page.Text1));
    EXPECT_EQ(com::invoke(qobject(page.Text1), dispid::hWnd, com::CallKind::Get).toLong(), h);
    // This second reference keeps the interface object alive past the unload, so that the last
    // check can call it without its control.
    auto keep = page.Text1;
    page.Unload();
    // Deferred deletions wait for the event loop, which does not run here, so they are carried out
    // by hand before the handle is looked up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(forms::controlFromHWnd(h), nullptr);
    EXPECT_THROW(keep->hWnd(), com::Error);
}

TEST_F(Brantle06Test, EditBoxClickAndFocusAreEvents)
{
    auto& box = Page::control(page.Text1);
    int clicks = 0, focus = 0;
    com::EventSink sink;
    ASSERT_TRUE(sink.connect(&box, u"Click", [&](auto) { ++clicks; }));
    ASSERT_TRUE(sink.connect(&box, u"GotFocus", [&](auto) { ++focus; }));
    test::click(box);
    EXPECT_EQ(clicks, 1);
    // The click may already have given the box the focus. Moving it to the button first makes the
    // next SetFocus a real change; the count is therefore only bounded from below.
    Page::control(page.CmdButton1).SetFocus();
    box.SetFocus();
    DoEvents();
    EXPECT_GE(focus, 1);
}

// Goes through com::invoke by number as well as through the interface, to show that both reach the
// same properties.
TEST_F(Brantle06Test, CmdButtonIsReachedByDispidAndIgnoresPressesWhileDisabled)
{
    QObject* button = qobject(page.CmdButton1);
    com::invoke(button, dispid::Caption, com::CallKind::Let, {{vb::Variant(QStringLiteral("Next >"))}});
    EXPECT_EQ(page.CmdButton1->Caption(), QStringLiteral("Next >"));
    EXPECT_EQ(com::invoke(button, dispid::Caption, com::CallKind::Get).toString(), QStringLiteral("Next >"));

    int clicks = 0;
    com::EventSink sink;
    ASSERT_TRUE(sink.connect(button, u"Click", [&](auto) { ++clicks; }));
    auto& control = Page::control(page.CmdButton1);
    test::click(control);
    control.SetFocus();
    test::pressKey(page, vbKeySpace);
    // One press by mouse and one by Space.
    EXPECT_EQ(clicks, 2);

    com::invoke(button, dispid::Enabled, com::CallKind::Let, {{vb::Variant(vb::False)}});
    EXPECT_FALSE(bool(page.CmdButton1->Enabled()));
    EXPECT_FALSE(com::invoke(button, dispid::Enabled, com::CallKind::Get).toBool());
    test::click(control);
    test::pressKey(page, vbKeySpace);
    // Neither the click nor the key may add to the count once the button is disabled.
    EXPECT_EQ(clicks, 2);
}

TEST_F(Brantle06Test, ColourScaleShowsThirteenColoursWithTwelveOnTopBesideTheFirstLabel)
{
    vb::Array<int32_t> colors(0, 12);
    vb::Array<QString> labels(0, 12);
    for (int i = 0; i < 13; ++i) {
        // The thirteen colours all differ, from (10, 200, 0) to (190, 80, 36), so a cell in the
        // wrong row is noticed.
        colors(i) = gdi::RGB(10 + 15 * i, 200 - 10 * i, 3 * i);
        labels(i) = QStringLiteral("<= %1 dB").arg(12 - 2 * i);
    }
    page.IColScale1->SetScale(colors, labels);
    auto& strip = static_cast<IColScaleCtrl&>(Page::control(page.IColScale1));
    const QImage img = test::grab(strip);
    for (int i = 0; i < 13; ++i) {
        const QRect cell = strip.cellRect(i);
        // The centre is sampled because the cell's edge carries a black outline.
        EXPECT_EQ(QColor(img.pixel(cell.center())), gdi::toQColor(colors(i))) << "entry " << i;
        // Colours and labels run in opposite directions: colour 12 at the top stands beside label
        // 0, "<= 12 dB".
        EXPECT_EQ(strip.labelBeside(i), labels(12 - i));
        // Some ink of the label beside its cell.
        const QRect label = strip.labelRect(i);
        // The background is white, so any other pixel inside the label's rectangle counts as text.
        bool ink = false;
        for (int x = label.left(); x <= label.right() && !ink; ++x)
            for (int y = label.top(); y <= label.bottom() && !ink; ++y)
                ink = QColor(img.pixel(x, y)) != QColor(Qt::white);
        EXPECT_TRUE(ink) << "label " << i;
    }
    EXPECT_LT(strip.cellRect(12).top(), strip.cellRect(0).top());

    // The picture is the strip as drawn, with its proportions.
    const QImage picture = page.IColScale1->Picture()->image();
    EXPECT_EQ(picture.size(), img.size());
    EXPECT_EQ(QColor(picture.pixel(strip.cellRect(5).center())), gdi::toQColor(colors(5)));

    // Bounds 0 to 11 hold 12 elements, one too few.
    vb::Array<int32_t> shortColors(0, 11);
    EXPECT_THROW(page.IColScale1->SetScale(shortColors, labels), com::Error);
}

TEST_F(Brantle06Test, ColourScaleNarrowsItsCellsOrItsFontSoEveryLabelFitsBesideItsCell)
{
    vb::Array<int32_t> colors(0, 12);
    auto& strip = static_cast<IColScaleCtrl&>(Page::control(page.IColScale1));
    // Twips: strips 60 and 85 px wide, as the on-line and review windows place them.
    for (double width : {900.0, 1275.0})
        for (const QString& pattern : {QStringLiteral("<= %1 dB"), QStringLiteral("<=%1.67mm")}) {
            vb::Array<QString> labels(0, 12);
            for (int i = 0; i < 13; ++i)
                labels(i) = pattern.arg(12 - 2 * i);
            page.IColScale1->SetScale(colors, labels);
            // Resized after SetScale, so the fit must come from the new width and not from the one
            // at the time the labels were set.
            strip.Move(3000, 120, width, 5175);
            const auto drawn = strip.drawnTexts();
            EXPECT_EQ(drawn.size(), 13u);
            // One pixel of overhang is allowed for the measured text.
            for (const auto& label : drawn)
                EXPECT_LE(label.drawn.right(), label.box.right() + 1)
                    << label.text.toStdString() << " in " << width << " twips";
            // Both limits must hold together: at 60 pixels a cell of 12 leaves the labels 60 - 4 -
            // 4 - 12 = 40, and the font may shrink to 5.5 points but no further.
            EXPECT_GE(strip.cellRect(0).width(), 12);
            EXPECT_GE(strip.labelFont().Size, 5.5f);
        }
}

TEST_F(Brantle06Test, GaugeFillsValuePercentOfItsWidthInBarColour)
{
    auto& gauge = static_cast<IGaugeCtrl&>(Page::control(page.IGauge1));
    page.IGauge1->setBarColor(gdi::RGB(255, 0, 0));
    page.IGauge1->setValue(40);
    const QImage img = test::grab(gauge);
    const int y = img.height() / 2;
    const int inner = img.width() - 2;
    // The same whole-number sum as in barRect(). With 131 inner pixels the bar is 52 wide and
    // covers columns 1 to 52, so column 52 is still red and column 54 is background.
    const int filled = inner * 40 / 100;
    EXPECT_EQ(QColor(img.pixel(1, y)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(filled, y)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(filled + 2, y)), QColor(Qt::white));
    // Beyond the range the nearest limit is stored, and no error is raised.
    page.IGauge1->setValue(150);
    EXPECT_EQ(page.IGauge1->Value(), 100);
}

} // namespace
