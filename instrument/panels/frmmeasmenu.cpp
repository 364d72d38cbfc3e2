/*
 * Shows a four-item pop-up menu and leaves the caller a number for the item taken. Loading places
 * the menu at a point given in the shared panel state, enables items by flag bits from that state
 * and subscribes to the hot keys. Mouse and hot key end in the same click handler, which stores
 * the choice and unloads the form.
 */
#include "panels/frmmeasmenu.h"

#include "panels/frmshared.h"
#include "panels/korin34pr_state.h"

#include <forms/controls.h>

#include <QPainter>

namespace dravik36 {

namespace {

// A grey item picture: the framed hot-key digit and what the item does.
QImage itemPicture(int digit, const QString& what)
{
    QImage img(100, 22, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawRect(2, 2, 17, 17);
    p.drawText(QRect(2, 2, 18, 18), Qt::AlignCenter, QString::number(digit));
    p.drawText(QRect(24, 0, 76, 22), Qt::AlignVCenter | Qt::AlignLeft, what);
    return img;
}

} // namespace

void frmMeasMenu::design()
{
    dialogFrame(*this, 2070, 1755);
    forms::FontDesc f = Font();
    f.Name = QStringLiteral("Arial");
    f.Size = 9.75f;
    f.Bold = true;
    f.Weight = 700;
    setFont(f);
    Command2 = item(QStringLiteral("Command2"), 0, 1, QStringLiteral("( )"));
    Command1 = item(QStringLiteral("Command1"), 1, 2, QStringLiteral("AUTOCAL"));
    Command3 = item(QStringLiteral("Command3"), 2, 3, QString::fromUtf8("Δs"));
    Command4 = item(QStringLiteral("Command4"), 3, 0, QStringLiteral("X"));
    Command4->setCancel(true);
}

forms::CommandButton* frmMeasMenu::item(const QString& name, int row, int choice, const QString& picture)
{
    auto* b = add<forms::CommandButton>(name);
    // Rows are 390 twips apart and 360 high, so row 2 starts at 810 and ends at 1170, 30 above row
    // 3.
    b->Move(30, 30 + row * 390, 1980, 360);
    b->setCaption(QString());
    b->setStyle(1);
    b->setPicture(itemPicture(row + 1, picture));
    QObject::connect(b, &forms::Control::Click, this, [this, choice] {
        // Stored before the form goes, because the panel reads the choice as soon as the menu call
        // returns.
        panelState().MeasMenuChoice = choice;
        Unload();
    });
    return b;
}

void frmMeasMenu::Form_Load()
{
    subscribeHotKeys(*this);
    const PanelState& shared = panelState();
    // The lower left corner on the Δ button's lower right corner (pixels there).
    Move(shared.MeasMenuX * forms::kTwipsPerPixel, shared.MeasMenuY * forms::kTwipsPerPixel - Height());
    // Bit values 1, 2 and 4 stand for curvature, calibration and Δs; flags of 5 disable
    // calibration alone. Cancel has no bit.
    Command2->setEnabled(shared.MeasMenuFlags & 1);
    Command1->setEnabled(shared.MeasMenuFlags & 2);
    Command3->setEnabled(shared.MeasMenuFlags & 4);
}

void frmMeasMenu::Form_QueryUnload(int&, int) { dropHotKeys(*this); }

void frmMeasMenu::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    forms::CommandButton* const keys[] = {Command2, Command1, Command3, Command4};
    // The digit on the picture is the key number, so key 1 is Command2; other numbers would index
    // outside the array.
    if (KeyIndex < 1 || KeyIndex > 4 || !isLoaded())
        return;
    forms::CommandButton* b = keys[KeyIndex - 1];
    if (b->Enabled())
        b->click();
}

} // namespace dravik36

#include "moc_frmmeasmenu.cpp"
