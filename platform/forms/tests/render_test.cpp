/*
 * Shows a form with many kinds of control on it and judges them by their pixels. Showcase lays
 * everything out in its design; the tests show it, let pending events run so that painting is
 * done, and then grab the form or a single label and search the image for colours. The first test
 * also writes the picture to a file and reads it back. The second changes what is enabled between
 * grabs. The colours in the design are repeated in the tests as plain numbers, so both have to
 * change together.
 */
#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/menu.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <forms/timer.h>

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <system/dataroot.h>

using namespace forms;

namespace {

// One of each control, laid out as a panel would be.
class Showcase : public Form {
protected:
    void design() override
    {
        setCaption(QStringLiteral("Showcase"));
        // The rendering test takes this same colour as its background: a control counts as drawn
        // when some pixel in its rectangle differs from it.
        setBackColor(gdi::RGB(228, 240, 255));
        Move(0, 0, 9000, 6000);
        Menu* file = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
        addMenu(QStringLiteral("mnuExit"), QStringLiteral("E&xit"), file);

        auto* label = add<Label>(QStringLiteral("Label1"));
        label->Move(120, 120, 1695, 255);
        label->setCaption(QStringLiteral("Gain"));
        label->setAlignment(vbCenter);
        // Yellow on black, because both tests look for pure yellow, (255, 255, 0), to tell that
        // the caption is drawn in its own colours.
        label->setBackColor(gdi::vbBlack);
        label->setForeColor(gdi::vbYellow);
        label->setFontBold(true);

        auto* picture = add<PictureBox>(QStringLiteral("Picture1"));
        picture->Move(120, 375, 1695, 330);
        picture->setBorderStyle(0);
        // Has to be on before the Print below: the text is printed during the design, before any
        // window shows, and must be kept for the first paint.
        picture->setAutoRedraw(true);
        picture->setBackColor(gdi::vbBlack);
        picture->setForeColor(gdi::vbYellow);
        picture->setFontSize(12);
        picture->setFontBold(true);
        picture->Print(QStringLiteral("12.5 dB"));

        auto* button = add<CommandButton>(QStringLiteral("cmdClose"));
        button->Move(120, 840, 1200, 495);
        button->setCaption(QStringLiteral("&Close"));

        auto* text = add<TextBox>(QStringLiteral("Text1"));
        text->Move(1440, 840, 2000, 315);
        text->setText(QStringLiteral("Weld 7"));

        auto* frame = add<Frame>(QStringLiteral("Frame1"));
        frame->Move(3600, 120, 2400, 1500);
        frame->setCaption(QStringLiteral("Mode"));
        // Placed inside the frame, so its position counts from the frame and not from the form.
        auto* option = add<OptionButton>(QStringLiteral("Option1"), frame);
        option->Move(120, 300, 2000, 300);
        option->setCaption(QStringLiteral("Pulse echo"));
        option->setValue(true);
        auto* check = add<CheckBox>(QStringLiteral("Check1"), frame);
        check->Move(120, 700, 2000, 300);
        check->setCaption(QStringLiteral("DAC"));
        check->setValue(vbChecked);

        auto* combo = add<ComboBox>(QStringLiteral("Combo1"));
        combo->Move(120, 1500, 2000, 315);
        combo->setStyle(2);
        combo->AddItem(QStringLiteral("A4"));
        // The item is added first, so that index 0 exists when it is selected.
        combo->setListIndex(0);

        auto* list = add<ListBox>(QStringLiteral("List1"));
        list->Move(120, 1950, 2000, 1000);
        list->AddItem(QStringLiteral("Probe 1"));
        list->AddItem(QStringLiteral("Probe 2"));

        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(QColor(0, 0, 128));
        auto* image = add<Image>(QStringLiteral("Image1"));
        image->Move(2400, 1950);
        image->setPicture(logo);

        auto* line = add<Line>(QStringLiteral("Line1"));
        line->setX1(6120);
        line->setY1(1800);
        line->setX2(7815);
        line->setY2(1800);
        line->setBorderColor(gdi::vbYellow);

        auto* shape = add<Shape>(QStringLiteral("Shape1"));
        shape->Move(6120, 2100, 600, 600);
        shape->setShapeKind(3);
        shape->setFillStyle(0);
        shape->setFillColor(gdi::RGB(0, 255, 0));

        // The timer and the image list have no window. They are here so that the form also holds
        // controls that draw nothing.
        auto* timer = add<Timer>(QStringLiteral("Timer1"));
        timer->setInterval(100);
        auto* images = add<ImageList>(QStringLiteral("ImageList1"));
        images->Add(logo);
        add<StatusBar>(QStringLiteral("StatusBar1"))->setPanelText(1, QStringLiteral("weld.dat"));
    }
};

} // namespace

TEST(RenderTest, AFormWithOneOfEachControlRendersOffscreen)
{
    test::Harness harness;
    Showcase f;
    f.Show();
    // Lets the paint and layout events queued by Show run before anything is grabbed.
    DoEvents();

    const QString path = QDir(sys::dataRoot()).filePath(QStringLiteral("showcase.png"));
    ASSERT_TRUE(test::saveGrab(f, path));
    const QImage saved(path);
    // A null image would mean that the file cannot be read back as a picture.
    ASSERT_FALSE(saved.isNull());
    const QImage grab = test::grab(f);
    EXPECT_EQ(saved.size(), grab.size());

    // Every control with a window shows something of its own, unlike the
    // plain form background around it.
    const QColor background(228, 240, 255);
    // The client area's corner in window coordinates; a y above 0 means that something stands over
    // it.
    const QPoint client = f.client()->mapTo(f.window(), QPoint());
    int windowed = 0;
    for (Control* c : f.Controls()) {
        if (!c->widget())
            continue;
        ++windowed;
        // A widget's geometry counts from its parent, while the grab counts from the window.
        // Option1 stands 8 pixels in from the left of Frame1, which itself stands 240 in from the
        // left of the form; without the parent's offset the wrong part would be cut out.
        const QRect r = c->widget()->geometry().translated(c->widget()->parentWidget()->mapTo(f.window(), QPoint()));
        const QImage part = grab.copy(r);
        int differing = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                differing += part.pixelColor(x, y) != background;
        EXPECT_GT(differing, 0) << qPrintable(c->Name()) << " draws nothing";
    }
    // The label, picture, button, text box, frame, option button, check box, combo box, list,
    // image, line, shape and status bar. A control added to the design with a window of its own
    // raises this number.
    EXPECT_EQ(windowed, 13);
    EXPECT_GT(client.y(), 0) << "the menu bar sits above the client area";

    // The label's text is there: yellow on black.
    const QImage label = test::grab(*f.controlNamed(QStringLiteral("Label1")));
    bool yellow = false;
    for (int y = 0; y < label.height() && !yellow; ++y)
        for (int x = 0; x < label.width() && !yellow; ++x)
            yellow = label.pixelColor(x, y) == QColor(255, 255, 0);
    EXPECT_TRUE(yellow);
}

// A form that takes no input (a background) shows its labels in their own
// colours; a label disabled itself is grey.
TEST(RenderTest, ALabelKeepsItsColoursOnADisabledFormAndGreysWhenDisabledItself)
{
    test::Harness harness;
    Showcase f;
    f.Show();
    // Only the form is disabled here; the label's own setting stays enabled.
    f.setEnabled(false);
    DoEvents();
    Control& label = *f.controlNamed(QStringLiteral("Label1"));
    // Takes a new grab at each call, so it tells the state after the latest DoEvents. The match is
    // exact: blended pixels at the edges of the letters do not count.
    const auto shows = [&label](const QColor& colour) {
        const QImage grab = test::grab(label);
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < grab.width(); ++x)
                if (grab.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(shows(QColor(255, 255, 0))) << "yellow on the disabled form";
    // The form is enabled again first, so that the grey can come only from the label's own
    // setting.
    f.setEnabled(true);
    label.setEnabled(false);
    DoEvents();
    EXPECT_FALSE(shows(QColor(255, 255, 0)));
    EXPECT_TRUE(shows(QColor(128, 128, 128))) << "grey when disabled itself";
}
