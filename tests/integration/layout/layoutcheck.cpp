#include "layoutcheck.h"

#include <forms/commoncontrols.h>
#include <forms/controlbase.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/titlebar.h>
#include <gdi/textcapture.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTransform>
#include <QWidget>
#include <QWindow>
#include <QtMath>

namespace layoutcheck {

QString Finding::text() const
{
    return window + QStringLiteral(" | ") + control + QStringLiteral(" | ") + what + QStringLiteral(": ") + detail;
}

namespace {

QString windowName(forms::Form& form)
{
    return QString::fromLatin1(form.metaObject()->className()) + QStringLiteral(" \"") + form.Caption() + u'"';
}

QString controlName(const forms::Control& c)
{
    return c.Index() >= 0 ? c.Name() + u'(' + QString::number(c.Index()) + u')' : c.Name();
}

QString withoutMnemonics(const QString& caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

// The part of the widget's rectangle (its own coordinates) that its
// containers and the screen leave visible.
QRect visiblePart(const QWidget* w)
{
    QRect r = w->rect();
    QPoint offset;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isWindow()) {
            if (const QScreen* s = p->screen()) {
                const QRect screen = s->geometry().translated(-p->geometry().topLeft());
                r &= screen.translated(-offset);
            }
            break;
        }
        offset += p->pos();
        const QWidget* parent = p->parentWidget();
        if (!parent)
            break;
        r &= parent->rect().translated(-offset);
    }
    return r;
}

// The box the widget draws its text in, before containers cut it.
struct TextBox {
    QString text;
    QRect box;
    bool wraps = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter; // where in the box the text stands
    std::optional<QFont> font = std::nullopt; // where the control draws it at a font other than its own
};

std::optional<TextBox> drawnText(const forms::Control* c, QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty())
            return std::nullopt;
        QRect box = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                   -label->margin());
        return TextBox{label->text(), box, label->wordWrap(), label->alignment()};
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (group->title().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.lineWidth = 1;
        const QRect label =
            group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
        // The title may take the width of the frame, not more.
        const QRect frame = group->rect().adjusted(4, 0, -4, 0);
        return TextBox{group->title(), QRect(label.left(), label.top(), frame.right() - label.left() + 1,
                                             qMax(label.height(), group->fontMetrics().height())),
                       false, Qt::AlignLeft | Qt::AlignTop};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QString text = withoutMnemonics(button->text());
        if (text.isEmpty())
            return std::nullopt;
        QRect box;
        Qt::Alignment align = Qt::AlignCenter;
        if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (!push->icon().isNull()) // a picture button: its caption on one line at the foot
                box = push->rect().adjusted(3, 3, -3, -3);
            else {
                QStyleOptionButton opt;
                opt.initFrom(push);
                opt.text = push->text();
                box = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
            }
        } else {
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            const bool radio = button->inherits("QRadioButton");
            box = button->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents
                                                        : QStyle::SE_CheckBoxContents,
                                                  &opt, button);
            align = Qt::AlignLeft | Qt::AlignVCenter;
        }
        return TextBox{text, box, false, align};
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->currentText().isEmpty())
            return std::nullopt;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                           QStyle::SC_ComboBoxEditField, combo);
        return TextBox{combo->currentText(), field.adjusted(2, 0, -2, 0), false};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // An edit box scrolls what is typed; a read-out the operator cannot
        // change has to show all of it.
        if (!edit->isReadOnly() || edit->text().isEmpty())
            return std::nullopt;
        return TextBox{edit->text(), edit->rect().adjusted(3, 1, -3, -1), false};
    }
    if (auto* base = qobject_cast<const forms::ControlBase*>(c)) {
        const QString text = withoutMnemonics(base->Caption());
        if (text.isEmpty())
            return std::nullopt;
        // The widget library's buttons break a long caption at its words.
        const bool wraps = QByteArray(c->metaObject()->className()) == "brantle06::CmdButtonCtrl";
        if (const auto laid = c->captionBox())
            return TextBox{text, laid->rect, wraps, Qt::AlignCenter, laid->font};
        return TextBox{text, w->rect().adjusted(2, 1, -2, -1), wraps, Qt::AlignCenter};
    }
    return std::nullopt;
}

// The size the text takes at the font measured: wrapped in the box's width
// or line by line.
QSize textSize(const TextBox& t, const QFontMetrics& fm)
{
    if (t.wraps)
        return fm.boundingRect(QRect(0, 0, t.box.width(), 1 << 20), Qt::TextWordWrap, t.text).size();
    const QStringList lines = t.text.split(u'\n');
    int width = 0;
    for (const QString& l : lines)
        width = qMax(width, fm.horizontalAdvance(l));
    return QSize(width, int(lines.size() - 1) * fm.lineSpacing() + fm.ascent() + fm.descent());
}

// What of the text does not fit; empty when it all does.
QString misfit(const TextBox& t, const QRect& visible, const QFont& controlFont)
{
    const QFont& font = t.font ? *t.font : controlFont;
    const QFontMetrics fm(font);
    const QRect room = t.box & visible;
    if (visible.isEmpty())
        return {}; // placed out of sight: nobody sees it cut
    if (room.isEmpty())
        return QStringLiteral("\"%1\": no room at all (box %2x%3)").arg(t.text).arg(t.box.width()).arg(t.box.height());
    const QSize needed = textSize(t, fm);
    const int width = needed.width(), height = needed.height();
    // A pixel of the descent may touch the edge, as it does at design size.
    if (width <= room.width() && height <= room.height() + 1)
        return {};
    return QStringLiteral("\"%1\" needs %2x%3 px, has %4x%5 (%6 %7 px, stretch %8)")
        .arg(t.text)
        .arg(width)
        .arg(height)
        .arg(room.width())
        .arg(room.height())
        .arg(font.family())
        .arg(font.pixelSize())
        .arg(font.stretch());
}

// Where in its box the text stands, in the widget's pixels.
QRect textRect(const TextBox& t, const QFont& controlFont)
{
    const QSize size = textSize(t, QFontMetrics(t.font ? *t.font : controlFont));
    return QStyle::alignedRect(Qt::LeftToRight, t.align, size.boundedTo(t.box.size()), t.box);
}

constexpr int kGraze = 4; // pixels

// Lines and shapes are drawn on what they cross; an overlay that lets the
// mouse through (a frame drawn over the whole form) lies on everything.
bool decorative(const forms::Control& c, const QWidget* w)
{
    return qobject_cast<const forms::Line*>(&c) || qobject_cast<const forms::Shape*>(&c)
        || w->testAttribute(Qt::WA_TransparentForMouseEvents);
}

// A label that shows nothing: no text, no picture, no frame.
bool blankLabel(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && label->text().isEmpty() && label->pixmap().isNull() && label->frameShape() == QFrame::NoFrame;
}

// Of two siblings on each other, whether the one above hides anything of the
// one below: not when the one below shows nothing there (an empty read-out
// beneath another of its row), nor when the one above is an empty label
// that lets what is below show through.
bool hidesSomething(const QWidget* a, const QWidget* b)
{
    const QObjectList& order = a->parentWidget()->children(); // bottom to top
    const bool aBelow = order.indexOf(a) < order.indexOf(b);
    const QWidget* below = aBelow ? a : b;
    const QWidget* above = aBelow ? b : a;
    if (blankLabel(below))
        return false;
    return !(blankLabel(above) && !above->autoFillBackground());
}

// Of a check box or an option button, its mark (box or circle) inside the
// part of the control the operator sees.
void checkMark(const forms::Control& c, QWidget* w, const QString& window, std::vector<Finding>& out)
{
    auto* button = qobject_cast<QAbstractButton*>(w);
    const bool radio = w->inherits("QRadioButton");
    if (!button || !(radio || w->inherits("QCheckBox")))
        return;
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    const QRect mark =
        w->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, w);
    const QRect seen = visiblePart(w);
    // A graphical option shows no mark.
    if (mark.isEmpty() || seen.isEmpty() || seen.contains(mark))
        return;
    out.push_back({window, controlName(c), QStringLiteral("clipped"),
                   QStringLiteral("its mark needs %1x%2 px at %3,%4, the %5x%6 px seen of it cut it")
                       .arg(mark.width())
                       .arg(mark.height())
                       .arg(mark.x())
                       .arg(mark.y())
                       .arg(seen.width())
                       .arg(seen.height())});
}

// A text a control shows of its own drawing, in the pixels of its window:
// where it stands and the box it is drawn in (null: none beyond the
// control's).
struct OwnText {
    QString text;
    QRectF drawn;
    QRectF box;
    const char* how; // "draws" what its paint draws, "printed" what the code drew on a picture box
};

std::vector<OwnText> ownTexts(forms::Control& c)
{
    std::vector<OwnText> texts;
    // A colour strip's labels, a map's captions and legends, the lettering
    // of the picture a control shows.
    for (const auto& own : c.drawnTexts())
        texts.push_back({own.text, own.drawn, QRectF(own.box), "draws"});
    // What the code printed or drew on a picture box, and the lettering of
    // its picture, in the image's pixels inside the border.
    if (auto* picture = qobject_cast<forms::PictureBox*>(&c)) {
        const QRectF image = picture->imageRect();
        for (const auto& placed : picture->placedTexts()) {
            const QRectF clip = placed.clip.isNull() ? image : placed.clip.translated(image.topLeft()) & image;
            texts.push_back({placed.text, placed.rect.translated(image.topLeft()), clip, "printed"});
        }
    }
    return texts;
}

// Whether top is painted over under: inside it, or stacked above it in
// their common container.
bool paintsOver(const QWidget* top, const QWidget* under)
{
    std::vector<const QWidget*> a, b;
    for (const QWidget* p = top; p; p = p->parentWidget()) {
        if (p == under)
            return true;
        a.insert(a.begin(), p);
    }
    for (const QWidget* p = under; p; p = p->parentWidget())
        b.insert(b.begin(), p);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == 0 || i >= a.size() || i >= b.size())
        return false;
    const QObjectList& order = a[i - 1]->children();
    return order.indexOf(a[i]) > order.indexOf(b[i]);
}

// Where the visible part of w stands in the window's pixels.
QRect seenInWindow(const QWidget* w, const QRect& part)
{
    return QRect(w->mapTo(w->window(), part.topLeft()), part.size());
}

// The shown control, other than the one given, whose window lies over the
// rectangle (window pixels) and hides it; nullptr where none does.
const forms::Control* coveringControl(forms::Form& form, const QWidget* drawnOn, const QRect& text, QRect* under)
{
    for (const forms::Control* d : form.Controls()) {
        const QWidget* v = d->widget();
        if (!v || v == drawnOn || !v->isVisibleTo(form.window()) || v->width() <= 0 || v->height() <= 0
            || decorative(*d, v) || (blankLabel(v) && !v->autoFillBackground())
            || (drawnOn && !paintsOver(v, drawnOn)))
            continue;
        const QRect common = seenInWindow(v, visiblePart(v)) & text;
        if (common.width() > kGraze && common.height() > kGraze) {
            *under = common;
            return d;
        }
    }
    return nullptr;
}

// Each text inside the box it is drawn in and inside what the operator sees
// of the control, and not under another control shown over it.
void checkOwnTexts(forms::Form& form, const forms::Control& c, const QWidget* w, const std::vector<OwnText>& texts,
                   const QString& window, std::vector<Finding>& out)
{
    const QRect seen = visiblePart(w);
    if (seen.isEmpty())
        return;
    QSet<QString> reported;
    for (const OwnText& t : texts) {
        if (t.text.trimmed().isEmpty() || reported.contains(t.text))
            continue;
        const QRectF room = (t.box.isNull() ? QRectF(seen) : t.box & QRectF(seen));
        // The font's leading may stand a pixel or two over the edge.
        if (!room.adjusted(-1, -2, 1, 2).contains(t.drawn)) {
            reported.insert(t.text);
            out.push_back({window, controlName(c), QStringLiteral("clipped"),
                           QStringLiteral("%1 \"%2\" at %3,%4 (%5x%6 px) in a box %7x%8 px at %9,%10 of the %11x%12 px seen")
                               .arg(QLatin1String(t.how))
                               .arg(t.text)
                               .arg(qRound(t.drawn.x()))
                               .arg(qRound(t.drawn.y()))
                               .arg(qRound(t.drawn.width()))
                               .arg(qRound(t.drawn.height()))
                               .arg(qRound(room.width()))
                               .arg(qRound(room.height()))
                               .arg(qRound(room.x()))
                               .arg(qRound(room.y()))
                               .arg(seen.width())
                               .arg(seen.height())});
            continue;
        }
        QRect under;
        const QRect text = seenInWindow(w, t.drawn.toAlignedRect() & room.toAlignedRect());
        if (const forms::Control* d = coveringControl(form, w, text, &under)) {
            reported.insert(t.text);
            out.push_back({window, controlName(c) + u'/' + controlName(*d), QStringLiteral("covered"),
                           QStringLiteral("%1 \"%2\" under %3 (%4x%5 px of it at %6,%7)")
                               .arg(QLatin1String(t.how))
                               .arg(t.text)
                               .arg(controlName(*d))
                               .arg(under.width())
                               .arg(under.height())
                               .arg(under.x())
                               .arg(under.y())});
        }
    }
}

// The lettering of the pictures a form paints on its client area itself:
// inside the part of the client seen and the box each run is drawn in, and
// under none of the form's controls.
void checkFormPictures(forms::Form& form, const QString& window, std::vector<Finding>& out)
{
    QWidget* client = form.client();
    if (!client)
        return;
    const QRect seen = visiblePart(client);
    QSet<QString> reported;
    for (const auto& shown : form.shownPictures()) {
        if (shown.image.isNull())
            continue;
        const QTransform place = QTransform::fromScale(double(shown.at.width()) / shown.image.width(),
                                                       double(shown.at.height()) / shown.image.height())
            * QTransform::fromTranslate(shown.at.x(), shown.at.y());
        for (const auto& run : gdi::letteringOf(shown.image)) {
            if (run.text.trimmed().isEmpty() || reported.contains(run.text))
                continue;
            const QRectF drawn = place.mapRect(run.rect);
            const QRectF box = (run.clip.isNull() ? QRectF(shown.at) : place.mapRect(run.clip) & QRectF(shown.at))
                & QRectF(seen);
            QRect under;
            const forms::Control* d = nullptr;
            if (box.adjusted(-1, -2, 1, 2).contains(drawn)) {
                d = coveringControl(form, nullptr, seenInWindow(client, drawn.toAlignedRect() & box.toAlignedRect()),
                                    &under);
                if (!d)
                    continue;
            }
            reported.insert(run.text);
            out.push_back({window, {}, d ? QStringLiteral("covered") : QStringLiteral("clipped"),
                           d ? QStringLiteral("paints \"%1\" under %2 (%3x%4 px of it)")
                                   .arg(run.text)
                                   .arg(controlName(*d))
                                   .arg(under.width())
                                   .arg(under.height())
                             : QStringLiteral("paints \"%1\" at %2,%3 (%4x%5 px) in a box %6x%7 px at %8,%9")
                                   .arg(run.text)
                                   .arg(qRound(drawn.x()))
                                   .arg(qRound(drawn.y()))
                                   .arg(qRound(drawn.width()))
                                   .arg(qRound(drawn.height()))
                                   .arg(qRound(box.width()))
                                   .arg(qRound(box.height()))
                                   .arg(qRound(box.x()))
                                   .arg(qRound(box.y()))});
        }
    }
}

void checkControls(forms::Form& form, std::vector<Finding>& out)
{
    const QString window = windowName(form);
    struct Placed {
        forms::Control* control;
        QWidget* widget;
    };
    std::vector<Placed> shown;
    for (forms::Control* c : form.Controls()) {
        QWidget* w = c->widget();
        if (!w || !w->isVisibleTo(form.window()) || w->width() <= 0 || w->height() <= 0)
            continue;
        shown.push_back({c, w});
        if (auto t = drawnText(c, w)) {
            const QString wrong = misfit(*t, visiblePart(w), w->font());
            if (!wrong.isEmpty())
                out.push_back({window, controlName(*c), QStringLiteral("clipped"), wrong});
        }
        checkMark(*c, w, window, out);
        checkOwnTexts(form, *c, w, ownTexts(*c), window, out);
    }
    checkFormPictures(form, window, out);
    // What a control puts on the window beside its own widget (the buttons
    // of a map's tool panel, a colour scale's panel): labels and buttons
    // that are no control of the form.
    QSet<const QWidget*> own;
    for (const Placed& p : shown)
        own.insert(p.widget);
    for (QWidget* w : form.window()->findChildren<QWidget*>()) {
        if (own.contains(w) || w->objectName() == u"FormTitle" || !w->isVisibleTo(form.window())
            || w->width() <= 0 || w->height() <= 0 || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
            continue;
        bool inControl = false;
        for (const QWidget* up = w->parentWidget(); up && !inControl; up = up->parentWidget())
            inControl = own.contains(up) || qobject_cast<const QMenuBar*>(up);
        if (inControl)
            continue;
        if (auto t = drawnText(nullptr, w)) {
            const QString wrong = misfit(*t, visiblePart(w), w->font());
            if (!wrong.isEmpty())
                out.push_back({window, QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName(),
                               QStringLiteral("clipped"), wrong});
        }
    }
    // Siblings only: a control inside a frame or picture lies on it by design.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Placed &a = shown[i], &b = shown[j];
            if (a.widget->parentWidget() != b.widget->parentWidget() || decorative(*a.control, a.widget)
                || decorative(*b.control, b.widget))
                continue;
            // Boxes whose edges graze (a label's foot on the box below it)
            // hide nothing of either; what lies out of sight hides nothing.
            const QRect common = a.widget->geometry() & b.widget->geometry()
                & visiblePart(a.widget).translated(a.widget->pos());
            if (common.width() <= kGraze || common.height() <= kGraze || !hidesSomething(a.widget, b.widget))
                continue;
            out.push_back({window, controlName(*a.control) + u'/' + controlName(*b.control), QStringLiteral("overlap"),
                           QStringLiteral("%1x%2 px at %3,%4")
                               .arg(common.width())
                               .arg(common.height())
                               .arg(common.x())
                               .arg(common.y())});
        }
}

void checkCaption(forms::Form& form, std::vector<Finding>& out)
{
    QWidget* w = form.window();
    const Qt::WindowFlags flags = w->windowFlags();
    if (flags.testFlag(Qt::FramelessWindowHint)) {
        // A title bar of the window's own: its caption inside it.
        auto* own = w->findChild<QLabel*>(QStringLiteral("FormTitle"), Qt::FindDirectChildrenOnly);
        if (!own || !own->isVisible())
            return;
        const TextBox t{own->text(), own->contentsRect().adjusted(own->indent(), 0, 0, 0), false, own->alignment()};
        if (const QString wrong = misfit(t, own->rect(), own->font()); !wrong.isEmpty())
            out.push_back({windowName(form), {}, QStringLiteral("title"), wrong});
        return;
    }
    // What the window manager shows: the platform window's title.
    const QString title = w->windowHandle() ? w->windowHandle()->title() : w->windowTitle();
    if (title.trimmed().isEmpty() || title == QLatin1String(form.metaObject()->className())
        || title == QCoreApplication::applicationName())
        out.push_back({windowName(form), {}, QStringLiteral("no caption"), QStringLiteral("titled \"%1\"").arg(title)});
    if (flags.testFlag(Qt::WindowTitleHint) && !title.trimmed().isEmpty()) {
        const int needed = forms::titleBarCaptionWidth(title);
        const int frame = qMax(w->frameGeometry().width(), w->width() + 2);
        if (needed > forms::titleBarCaptionRoom(frame))
            out.push_back({windowName(form), {}, QStringLiteral("title"),
                           QStringLiteral("\"%1\" needs %2 px, the title bar of a frame %3 px wide leaves %4")
                               .arg(title)
                               .arg(needed)
                               .arg(frame)
                               .arg(forms::titleBarCaptionRoom(frame))});
    }
    if (!form.ControlBox()
        && (flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)))
        out.push_back({windowName(form), {}, QStringLiteral("control box"),
                       QStringLiteral("buttons on a window without a control box")});
}

void checkMenus(forms::Form& form, std::vector<Finding>& out)
{
    QWidget* bar = form.window()->findChild<QMenuBar*>();
    if (!bar)
        return;
    std::function<void(const QList<QAction*>&, const QString&)> walk = [&](const QList<QAction*>& actions,
                                                                          const QString& path) {
        for (QAction* a : actions) {
            const QString caption = a->text();
            if ((a->isSeparator() && !caption.isEmpty()) || (!a->isSeparator() && caption.trimmed() == u"-"))
                out.push_back({windowName(form), path + caption, QStringLiteral("separator"),
                               QStringLiteral("a separator shows \"%1\"").arg(caption)});
            if (QMenu* m = a->menu())
                walk(m->actions(), path + withoutMnemonics(caption) + u'/');
        }
    };
    walk(bar->actions(), {});
}

} // namespace

std::vector<Finding> checkStack(const QList<forms::Form*>& bottomUp, forms::Form& inUse)
{
    std::vector<Finding> out;
    const qsizetype at = bottomUp.indexOf(&inUse);
    if (at < 0 || !inUse.isLoaded() || !inUse.window()->isVisible())
        return out;
    const auto frameOf = [](forms::Form* f) -> std::optional<QRect> {
        if (!f->isLoaded() || !f->window()->isVisible())
            return std::nullopt;
        return f->window()->frameGeometry();
    };
    // A frame that grazes the text's box (its descent) hides nothing of it.
    const auto hides = [](const QRect& cover, const QRect& text) {
        const QRect under = text & cover;
        return under.width() > kGraze && under.height() > kGraze;
    };
    // What the operator reads while working in the window in use: its own
    // text and what a background behind it (a window kept at the bottom)
    // shows beside it, such as a read-out. The window in use lies on the
    // background by design; any other window above it hides its text.
    for (qsizetype i = 0; i <= at; ++i) {
        forms::Form& shown = *bottomUp[i];
        if ((i < at && !shown.KeptAtBottom()) || !frameOf(&shown))
            continue;
        for (forms::Control* c : shown.Controls()) {
            QWidget* w = c->widget();
            if (!w || !w->isVisibleTo(shown.window()) || w->width() <= 0 || w->height() <= 0)
                continue;
            const auto t = drawnText(c, w);
            if (!t)
                continue;
            const QRect local = textRect(*t, w->font()) & visiblePart(w);
            if (local.isEmpty())
                continue;
            const QRect text(w->mapToGlobal(local.topLeft()), local.size());
            for (qsizetype j = i + 1; j < bottomUp.size(); ++j) {
                const auto frame = j == at ? std::nullopt : frameOf(bottomUp[j]);
                if (!frame || !hides(*frame, text))
                    continue;
                const QRect under = text & *frame;
                out.push_back({windowName(shown), controlName(*c), QStringLiteral("covered"),
                               QStringLiteral("\"%1\" lies under %2 (%3x%4 px of it at %5,%6 on the screen)")
                                   .arg(t->text)
                                   .arg(windowName(*bottomUp[j]))
                                   .arg(under.width())
                                   .arg(under.height())
                                   .arg(under.x())
                                   .arg(under.y())});
            }
        }
    }
    return out;
}

std::vector<Finding> check(forms::Form& form)
{
    std::vector<Finding> out;
    if (!form.isLoaded() || !form.window()->isVisible())
        return out;
    checkControls(form, out);
    checkCaption(form, out);
    checkMenus(form, out);
    return out;
}

} // namespace layoutcheck
