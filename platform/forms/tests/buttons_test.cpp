// How buttons look: disabled ones greyed, graphical ones with the picture
// above the caption, and graphical options that cover what lies beneath.
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// A black arrow on white, as the panels' arrow buttons have.
QImage arrow()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setBrush(Qt::black);
    p.setPen(Qt::black);
    p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(12, 2), QPoint(12, 14)}));
    return img;
}

class Buttons : public Form {
public:
    CommandButton* Caption = nullptr;
    CommandButton* Arrow = nullptr;
    CommandButton* Echo = nullptr;
    CommandButton* Beneath = nullptr;
    OptionButton* Above = nullptr;

protected:
    void design() override
    {
        Move(0, 0, 6000, 4500);
        Caption = add<CommandButton>(QStringLiteral("Caption"));
        Caption->Move(60, 60, 1200, 615);
        Caption->setStyle(1);
        Caption->setCaption(QStringLiteral("A&utocal"));
        Caption->setFont(gdi::makeFont(QStringLiteral("MS Sans Serif"), 8.25f, true));
        Caption->setForeColor(gdi::vbBlack);
        Arrow = add<CommandButton>(QStringLiteral("Arrow"));
        Arrow->Move(1320, 60, 615, 615);
        Arrow->setStyle(1);
        Arrow->setCaption(QString());
        Arrow->setPicture(arrow());
        // A picture button of the DGS set-up: 164 x 131 pixels in 177 x 155.
        Echo = add<CommandButton>(QStringLiteral("Echo"));
        Echo->Move(2100, 60, 2655, 2325);
        Echo->setStyle(1);
        Echo->setCaption(QStringLiteral("&Backwall Echo"));
        Echo->setFont(gdi::makeFont(QStringLiteral("MS Sans Serif"), 8.25f, true));
        QImage picture(164, 131, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        Echo->setPicture(picture);
        // A red button under a graphical option of the same place.
        Beneath = add<CommandButton>(QStringLiteral("Beneath"));
        Beneath->Move(60, 900, 495, 495);
        Beneath->setStyle(1);
        Beneath->setBackColor(gdi::RGB(255, 0, 0));
        Beneath->setCaption(QString());
        Above = add<OptionButton>(QStringLiteral("Above"));
        Above->Move(60, 900, 495, 495);
        Above->setStyle(1);
        Above->setCaption(QString());
        Above->setPicture(arrow());
        Beneath->ZOrder(1);
    }
};

int count(const QImage& img, const std::function<bool(QColor)>& is)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += is(img.pixelColor(x, y));
    return n;
}

bool black(QColor c) { return c.red() < 40 && c.green() < 40 && c.blue() < 40; }
bool grey(QColor c) { return std::abs(c.red() - 128) < 24 && c.red() == c.green() && c.green() == c.blue(); }

class ButtonsTest : public ::testing::Test {
protected:
    ButtonsTest()
    {
        f.Load();
        f.Show();
    }
    test::Harness harness;
    Buttons f;
};

} // namespace

TEST_F(ButtonsTest, DisabledButtonsShowGreyCaptionsAndPictures)
{
    for (CommandButton* b : {f.Caption, f.Arrow}) {
        const QImage on = test::grab(*b);
        EXPECT_GT(count(on, black), 10) << b->Name().toStdString();
        b->setEnabled(false);
        const QImage off = test::grab(*b);
        EXPECT_EQ(count(off, black), 0) << b->Name().toStdString() << ": nothing stays black";
        EXPECT_GT(count(off, grey), 10) << b->Name().toStdString();
        b->setEnabled(true);
        EXPECT_EQ(test::grab(*b), on);
    }
}

TEST_F(ButtonsTest, AGraphicalButtonShowsItsCaptionBelowThePicture)
{
    const QImage img = test::grab(*f.Echo);
    const auto blue = [](QColor c) { return c == QColor(Qt::blue); };
    EXPECT_EQ(count(img, blue), 164 * 131) << "the whole picture";
    // Below the picture: the caption, on one line and not cut at the right.
    int pictureBottom = 0, inkLeft = img.width(), inkRight = 0, inkTop = img.height();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (blue(img.pixelColor(x, y)))
                pictureBottom = std::max(pictureBottom, y);
            else if (black(img.pixelColor(x, y)) && y > 3 && y < img.height() - 3 && x > 3 && x < img.width() - 3) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
            }
        }
    EXPECT_GT(inkTop, pictureBottom);
    EXPECT_GT(inkRight - inkLeft, 40) << "the caption's width";
    EXPECT_LT(std::abs((inkLeft + inkRight) / 2 - img.width() / 2), 4) << "centred";
}

TEST_F(ButtonsTest, AGraphicalOptionCoversTheButtonBeneath)
{
    // Whatever lies beneath the option does not show: its place looks the
    // same with the red button there or not, until the option is hidden.
    QWidget* option = f.Above->widget();
    const QRect place(option->mapTo(f.window(), QPoint(3, 3)), option->size() - QSize(6, 6));
    auto region = [&] { return test::grab(f).copy(place); };
    const QImage covered = region();
    f.Beneath->setVisible(false);
    EXPECT_EQ(region(), covered);
    f.Beneath->setVisible(true);
    f.Above->setVisible(false);
    EXPECT_NE(region(), covered) << "the button beneath shows once the option is hidden";
}
