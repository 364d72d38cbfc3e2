/*
 * Implements a status bar docked to the bottom of its form and a list of pictures found by index
 * or key. The bar's widget places itself and calls back into StatusBar::arrange, the one routine
 * that positions the labels, whenever its size, its panels or its style change. Public indexes
 * count from 1 and are checked before being turned into vector positions.
 */
#include "commoncontrols.h"

#include "form.h"
#include "forms_p.h"

#include <QEvent>
#include <QLabel>
#include <cmath>

namespace forms {

// The bar follows the bottom edge of its form's client area (the form tells
// it when that changes).
class StatusBarWidget : public QWidget {
public:
    explicit StatusBarWidget(StatusBar& owner) : owner_(owner) { setAutoFillBackground(true); }
    // Keeps its own height and spans the parent: a bar 19 pixels high in a parent 200 high sits at
    // y = 181. The explicit arrange also covers a call that leaves the size unchanged and so
    // brings no resize event.
    void follow()
    {
        if (QWidget* p = parentWidget())
            setGeometry(0, p->height() - height(), p->width(), height());
        owner_.arrange();
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (!owner_.retired())
            owner_.arrange();
    }

private:
    StatusBar& owner_;
};

StatusBar::StatusBar(Form& form, const QString& name, Control* container) : Control(form, name, container)
{
    auto* w = new StatusBarWidget(*this);
    setWidget(w);
    w->resize(w->width(), 285 / kTwipsPerPixel);
    // Has to exist before AddPanel, which runs arrange and positions this label.
    simple_ = new QLabel(w);
    simple_->hide();
    AddPanel();
    w->follow();
}

void StatusBar::clientResized()
{
    static_cast<StatusBarWidget*>(widget())->follow();
}

void StatusBar::checkPanel(int index) const
{
    if (index < 1 || index > PanelCount())
        raiseError(35600);
}

void StatusBar::AddPanel(const QString& text)
{
    auto* l = new QLabel(text, widget());
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A panel added while the simple text is showing stays hidden until setStyle(0).
    l->setVisible(style_ == 0);
    panels_.push_back({l, 1440 / kTwipsPerPixel});
    arrange();
}

QString StatusBar::PanelText(int index) const
{
    checkPanel(index);
    return panels_[size_t(index - 1)].label->text();
}

void StatusBar::setPanelText(int index, const QString& text)
{
    checkPanel(index);
    panels_[size_t(index - 1)].label->setText(text);
}

double StatusBar::PanelWidth(int index) const
{
    checkPanel(index);
    return panels_[size_t(index - 1)].widthPx * double(kTwipsPerPixel);
}

void StatusBar::setPanelWidth(int index, double width)
{
    checkPanel(index);
    // The width is kept in whole pixels, so PanelWidth may return a slightly different value from
    // the one set.
    panels_[size_t(index - 1)].widthPx = int(std::lround(width / kTwipsPerPixel));
    arrange();
}

void StatusBar::setStyle(int s)
{
    style_ = s;
    // Any style other than 0 or 1 hides both the panels and the simple text.
    for (auto& p : panels_)
        p.label->setVisible(s == 0);
    simple_->setVisible(s == 1);
    arrange();
}

void StatusBar::setSimpleText(const QString& t)
{
    simpleText_ = t;
    simple_->setText(t);
}

void StatusBar::arrange()
{
    QWidget* w = widget();
    if (!w)
        return;
    simple_->setGeometry(2, 2, w->width() - 4, w->height() - 4);
    // With a bar 300 wide and two panels of 96, the first spans 2 to 98 and the second starts at
    // 100 and grows to 198, leaving a margin of 2. On a narrow bar the last panel keeps its own
    // width and runs past the edge.
    int x = 2;
    for (size_t i = 0; i < panels_.size(); ++i) {
        // The last panel takes what is left, as an auto-sized panel does.
        const int width = i + 1 == panels_.size() ? std::max(panels_[i].widthPx, w->width() - 2 - x)
                                                  : panels_[i].widthPx;
        panels_[i].label->setGeometry(x, 2, width, w->height() - 4);
        x += width + 2;
    }
}

ImageList::ImageList(Form& form, const QString& name, Control* container) : Control(form, name, container) {}

void ImageList::Add(const QImage& picture, const QString& key, int index)
{
    // Count() + 1 is allowed and appends, just as 0 does: with three pictures, index 4 inserts at
    // position 3, the end.
    if (index < 0 || index > Count() + 1)
        raiseError(35600);
    // Only non-empty keys must be unique; any number of pictures may have none.
    if (!key.isEmpty())
        for (auto& e : images_)
            if (e.key == key)
                raiseError(35602);
    // The first picture sets the image size unless a width was already given.
    if (images_.empty() && width_ == 0) {
        width_ = picture.width();
        height_ = picture.height();
    }
    const size_t at = index == 0 ? images_.size() : size_t(index - 1);
    images_.insert(images_.begin() + long(at), Entry{picture, key});
}

void ImageList::Remove(int index)
{
    if (index < 1 || index > Count())
        raiseError(35600);
    // Pictures after the removed one move down by one index.
    images_.erase(images_.begin() + (index - 1));
}

// The image size stays, so a width already set also holds for pictures added later.
void ImageList::Clear() { images_.clear(); }

// The reference points into the list's storage, so use it before the next Add, Remove or Clear.
const QImage& ImageList::Picture(int index) const
{
    if (index < 1 || index > Count())
        raiseError(35600);
    return images_[size_t(index - 1)].picture;
}

const QImage& ImageList::Picture(const QString& key) const
{
    for (auto& e : images_)
        if (e.key == key)
            return e.picture;
    raiseError(35601);
}

QString ImageList::Key(int index) const
{
    if (index < 1 || index > Count())
        raiseError(35600);
    return images_[size_t(index - 1)].key;
}

} // namespace forms

#include "moc_commoncontrols.cpp"
