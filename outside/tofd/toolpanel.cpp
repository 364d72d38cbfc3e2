/*
 * Lays out a row of keys under a title and reports each click to one callback. One table drives
 * both the layout and the lookup in press(), so a click made from code takes the same signal path
 * as the operator's. The picture's row exists only after the first showPicture().
 */
#include "toolpanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace tofd {

namespace {
// The caption doubles as the button's object name, by which press() finds it, so captions must
// stay unique.
struct KeyButton {
    PanelKey key;
    const char* caption;
    int column;
};
constexpr KeyButton kButtons[] = {
    {PanelKey::Left, "<", 0},    {PanelKey::Right, ">", 1},      {PanelKey::Up, "^", 2},      {PanelKey::Down, "v", 3},
    {PanelKey::Take, "OK", 4},   {PanelKey::Print, "Print", 5},  {PanelKey::Close, "X", 6},
};
} // namespace

ToolPanel::ToolPanel(QWidget* parent, const QString& title, std::function<void(PanelKey)> pressed)
    : QWidget(parent), pressed_(std::move(pressed))
{
    setObjectName(QStringLiteral("ToolPanel"));
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    title_ = new QLabel(title, this);
    // Spans seven columns, one per key; a further key needs this span and the picture's widened.
    grid->addWidget(title_, 0, 0, 1, 7);
    for (const KeyButton& b : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.caption));
        button->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(button, 1, b.column);
        const PanelKey key = b.key;
        connect(button, &QPushButton::clicked, this, [this, key] { pressed_(key); });
    }
    resize(kWidth, kHeight);
}

void ToolPanel::press(PanelKey key)
{
    for (const KeyButton& b : kButtons)
        if (b.key == key)
            if (auto* button = findChild<QPushButton*>(QString::fromLatin1(b.caption)))
                button->click();
}

QString ToolPanel::title() const { return title_->text(); }

void ToolPanel::showPicture(const QImage& picture)
{
    if (!picture_) {
        picture_ = new QLabel(this);
        picture_->setObjectName(QStringLiteral("Picture"));
        static_cast<QGridLayout*>(layout())->addWidget(picture_, 2, 0, 1, 7);
    }
    picture_->setPixmap(QPixmap::fromImage(picture));
    // 4 is both side margins, 1 the grid's spacing: a 300 x 100 picture gives 304 x 157, a narrow
    // one keeps the width 202.
    resize(std::max(kWidth, picture.width() + 4), kHeight + picture.height() + 1);
}

QImage ToolPanel::picture() const { return picture_ ? picture_->pixmap().toImage() : QImage(); }

} // namespace tofd
