/*
 * Builds the form controls on top of Qt widgets. A constructor creates the widget, hands it to
 * setWidget and connects its signals; the property methods then cast widget() back to that same
 * type, so they may run only after setWidget. Values that Qt cannot hold, such as a raw caption or
 * a style number, stay in fields and are pushed to the widget again when something they depend on
 * changes. User actions arrive as Qt signals and leave as Click or Change. copyPropertiesFrom runs
 * the base copy first, then carries over the fields of its own class.
 */
#include "controls.h"

#include "form.h"
#include "forms_p.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cmath>

namespace forms {

// Drops the single ampersands that mark access keys and turns a doubled one into a literal
// ampersand: "Save && E&xit" becomes "Save & Exit". The character after an ampersand is copied
// without being looked at, which is what lets the second of a pair through. An ampersand at the
// very end marks nothing and is left out.
QString withoutMnemonics(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        out += caption[i];
    }
    return out;
}

namespace {
// Gives only the horizontal part; callers add the vertical flag themselves, top for labels and
// centre for text boxes. An unknown value falls back to left.
Qt::Alignment qtAlignment(int a)
{
    switch (a) {
    case vbRightJustify: return Qt::AlignRight;
    case vbCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// Shared by Line and Shape. The width is raised to at least 1 because Qt treats a pen of width 0
// as a cosmetic pen. Style 0 draws nothing, 2 to 5 are the broken patterns, and 1 or an unknown
// number gives a solid line.
QPen borderPen(OleColor color, int width, int style)
{
    QPen pen(toQColor(color));
    pen.setWidth(std::max(1, width));
    switch (style) {
    case 0: pen.setStyle(Qt::NoPen); break;
    case 2: pen.setStyle(Qt::DashLine); break;
    case 3: pen.setStyle(Qt::DotLine); break;
    case 4: pen.setStyle(Qt::DashDotLine); break;
    case 5: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    return pen;
}
} // namespace

// ---- check marks ------------------------------------------------------------

namespace {
// Check boxes and options draw their box or circle no taller than the control
// (13 pixels on the original, where a control of that height shows it whole).
class MarkStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // The base size is asked for first and only ever made smaller: a 13 pixel mark in a
        // control 10 pixels high becomes 10, while in one 30 pixels high it stays 13. Without a
        // widget, or with one of no height, there is nothing to limit it by.
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return widget && widget->height() > 0 ? std::min(size, widget->height()) : size;
        default:
            return size;
        }
    }
};

// One style object serves the check boxes and option buttons, because QWidget::setStyle does not
// take ownership and a style per control would need its own owner. The application owns it; the
// QPointer turns null when the application deletes it, so a later call makes a new one instead of
// returning a dangling pointer.
QStyle* markStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new MarkStyle;
        style->setParent(qApp);
    }
    return style;
}
} // namespace

// ---- CommandButton ----------------------------------------------------------

namespace {
// A push button that, with a picture, lays out as the forms runtime's
// graphical buttons do: the picture centred above the caption, the caption on
// one line at the foot of the button (not beside the picture).
class ButtonWidget : public QPushButton {
protected:
    void paintEvent(QPaintEvent* e) override
    {
        // The icon is set only for a graphical button that has a picture, so its absence selects
        // Qt's normal painting.
        if (icon().isNull()) {
            QPushButton::paintEvent(e);
            return;
        }
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        // Text and icon are taken out of the option so that the style draws just the bevel; both
        // are placed by hand below.
        opt.text.clear();
        opt.icon = QIcon();
        p.drawControl(QStyle::CE_PushButtonBevel, opt);
        // Caption and picture both move by this one pixel, so a pressed or checked button looks
        // pushed in as a whole.
        const QPoint pressed = isDown() || isChecked() ? QPoint(1, 1) : QPoint();
        const QRect inner = rect().adjusted(3, 3, -3, -3);
        QRect pictureArea = inner;
        if (!text().isEmpty()) {
            const int lineHeight = fontMetrics().height();
            // The caption takes one line of the font's height at the foot and the picture is
            // centred in what remains. In a button 60 pixels high with a 16 pixel font, inner runs
            // from 3 to 56, the caption starts at 40 and the picture area ends at 39. A picture 17
            // pixels high then starts at 3 + (37 - 17) / 2 = 13.
            const QRect caption(inner.left(), inner.bottom() - lineHeight, inner.width(), lineHeight);
            style()->drawItemText(&p, caption.translated(pressed), Qt::AlignHCenter | Qt::TextShowMnemonic,
                                  palette(), isEnabled(), text(), QPalette::ButtonText);
            pictureArea.setBottom(caption.top() - 1);
        }
        const QPixmap picture = icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // The size in device independent pixels is needed here, since on a scaled display the
        // pixmap can hold more pixels than the area it covers.
        const QSize size = picture.deviceIndependentSize().toSize();
        const QPoint at(pictureArea.left() + (pictureArea.width() - size.width()) / 2,
                        pictureArea.top() + (pictureArea.height() - size.height()) / 2);
        // A picture larger than its area gets a negative offset from the centring; the clip keeps
        // it off the three pixel margin where the bevel is drawn.
        p.setClipRect(inner);
        p.drawPixmap(at + pressed, picture);
    }
};
} // namespace

CommandButton::CommandButton(Form& form, const QString& name, Control* container)
    : Control(form, name, container)
{
    auto* b = new ButtonWidget;
    // Qt makes buttons in a dialog auto-default, so that the focused one answers Enter. Switched
    // off, the default button is the one chosen through setDefault.
    b->setAutoDefault(false);
    setWidget(b);
    b->resize(1215 / kTwipsPerPixel, 495 / kTwipsPerPixel);
    b->setText(name);
    QObject::connect(b, &QPushButton::clicked, this, [this] { emit Click(); });
}

QString CommandButton::Caption() const { return static_cast<QPushButton*>(widget())->text(); }
void CommandButton::setCaption(const QString& c) { static_cast<QPushButton*>(widget())->setText(c); }

// Keeps three places in step: the field, the Qt button and the form, which is told of both setting
// and clearing. An unchanged value returns before the form is notified.
void CommandButton::setDefault(bool b)
{
    if (default_ == b)
        return;
    default_ = b;
    static_cast<QPushButton*>(widget())->setDefault(b);
    Parent().setDefaultButton(this, b);
}

// Qt buttons have no cancel property, so the flag lives only in the field and with the form.
void CommandButton::setCancel(bool b)
{
    if (cancel_ == b)
        return;
    cancel_ = b;
    Parent().setCancelButton(this, b);
}

void CommandButton::setStyle(int s)
{
    style_ = s;
    // Whether the picture shows and whether BackColor is used both depend on style_, so both are
    // applied again after it changes.
    setPicture(picture_);
    applyColors();
}

namespace {
// The system's grey text and its light edge, for captions and pictures of
// disabled buttons.
const QColor kGrayText(128, 128, 128);
const QColor kHighlight(255, 255, 255);

// A disabled button's picture as Windows draws it: every dark pixel of the
// picture once in white one pixel down and right, then in grey on top.
QPixmap disabledPicture(const QImage& picture)
{
    // Converted to one known format so that each pixel can be tested for alpha and brightness
    // whatever the source format was.
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
    // One pixel larger each way than the source, so that the white copy, shifted by one, still has
    // somewhere to land at the right and bottom edges. The last line crops the result to the
    // source size again.
    QImage mask(src.size() + QSize(1, 1), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    QImage out = mask;
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = src.pixel(x, y);
            // A pixel counts as dark when it is at least half opaque and its grey value is below
            // 128: opaque (100, 100, 100) is kept, while white or a nearly transparent black is
            // dropped.
            if (qAlpha(c) >= 128 && qGray(c) < 128)
                mask.setPixel(x, y, 0xff000000);
        }
    QPainter p(&out);
    // The white pass must finish for the whole picture before the grey one starts. Done pixel by
    // pixel, the white of one pixel would cover the grey already drawn for its neighbour down and
    // right.
    for (const auto& [offset, colour] : {std::pair{QPoint(1, 1), kHighlight}, std::pair{QPoint(0, 0), kGrayText}})
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x)
                if (mask.pixel(x, y) == 0xff000000) {
                    p.setPen(colour);
                    p.drawPoint(QPoint(x, y) + offset);
                }
    // Painting has to end before the image is read back and copied.
    p.end();
    return QPixmap::fromImage(out.copy(QRect(QPoint(), src.size())));
}
} // namespace

void CommandButton::setPicture(const QImage& p)
{
    // Stored even when the style does not show it, so that a later setStyle(1) can bring it up
    // without the caller passing it again.
    picture_ = p;
    auto* b = static_cast<QPushButton*>(widget());
    if (style_ == 1 && !p.isNull()) {
        QIcon icon(QPixmap::fromImage(p));
        // Without its own pixmap for the disabled state Qt would derive one by itself, with a
        // different look.
        icon.addPixmap(disabledPicture(p), QIcon::Disabled);
        b->setIcon(icon);
        b->setIconSize(p.size());
    } else {
        b->setIcon(QIcon());
    }
}

void CommandButton::applyColors()
{
    // A standard button keeps the system face; a graphical one shows BackColor.
    // Caption colours apply while enabled; a disabled button shows grey text.
    QPalette p = widget()->palette();
    if (style_ == 1)
        p.setColor(QPalette::Button, toQColor(BackColor()));
    // The enabled groups are set one by one, since setColor without a group would also overwrite
    // the disabled one, which gets its grey below.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::ButtonText, toQColor(ForeColor()));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, kGrayText);
    p.setColor(QPalette::Disabled, QPalette::Light, kHighlight);
    widget()->setPalette(p);
}

// Setting the value to true works as a click; false does nothing. No state is stored.
void CommandButton::setValue(bool v)
{
    if (v)
        click();
}

void CommandButton::click()
{
    // Emitted directly and not through the Qt button, so the button is not seen going down.
    emit Click();
}

// The other control must be a CommandButton too: the cast is not checked. setStyle first applies
// the new style to this button's old picture, and setPicture then replaces that. default_ and
// cancel_ are not assigned here.
void CommandButton::copyPropertiesFrom(const Control& other)
{
    Control::copyPropertiesFrom(other);
    const auto& o = static_cast<const CommandButton&>(other);
    setCaption(o.Caption());
    setStyle(o.style_);
    setPicture(o.picture_);
}

// ---- Label ------------------------------------------------------------------

Label::Label(Form& form, const QString& name, Control* container) : Control(form, name, container)
{
    auto* l = new QLabel;
    // Keeps Qt from reading a caption that contains tags as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setAutoFillBackground(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The caption starts inside the border: a framed QLabel would indent it
    // by half an "x" on the sides it is aligned to, and push its foot under
    // whatever lies below.
    l->setIndent(0);
    setWidget(l);
    l->resize(1215 / kTwipsPerPixel, 255 / kTwipsPerPixel);
    // Wrapping and caption both go through widget(), so they follow setWidget.
    applyWrap();
    setCaption(name);
}

// caption_ keeps the text as it was given, ampersands included; the widget gets a version without
// them, converted for the current font. An automatically sized label is then measured again.
void Label::setCaption(const QString& c)
{
    caption_ = c;
    static_cast<QLabel*>(widget())->setText(gdi::displayText(Font(), withoutMnemonics(c)));
    fit();
}

void Label::setFont(const FontDesc& f)
{
    Control::setFont(f);
    // The displayed text was made for the old font, so it is derived again from the raw caption.
    // The base call comes first because setCaption reads Font().
    setCaption(caption_);
}

void Label::setAlignment(int a)
{
    alignment_ = a;
    static_cast<QLabel*>(widget())->setAlignment(qtAlignment(a) | Qt::AlignTop);
}

void Label::setAutoSize(bool b)
{
    autoSize_ = b;
    // The wrap mode depends on autoSize_ and has to be in place before fit() measures the label.
    applyWrap();
    fit();
}

void Label::setWordWrap(bool b)
{
    wordWrap_ = b;
    applyWrap();
    fit();
}

void Label::applyWrap()
{
    // A label of a fixed size breaks its caption at the words onto further
    // lines, whatever WordWrap says; WordWrap only tells AutoSize whether to
    // grow downwards (wrapped) or along the one line.
    static_cast<QLabel*>(widget())->setWordWrap(wordWrap_ || !autoSize_);
}

// With WordWrap the width is kept and the height follows from it; without, both follow the text on
// its one line. A label without AutoSize keeps the size it was given.
void Label::fit()
{
    if (!autoSize_)
        return;
    auto* l = static_cast<QLabel*>(widget());
    if (wordWrap_)
        l->resize(l->width(), l->heightForWidth(l->width()));
    else
        l->resize(l->sizeHint());
}

void Label::setBackStyle(int s)
{
    backStyle_ = s;
    applyColors();
}

void Label::setBorderStyle(int s)
{
    borderStyle_ = s;
    auto* l = static_cast<QLabel*>(widget());
    // Any value other than 0 gives the plain one pixel box.
    l->setFrameStyle(s ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    l->setLineWidth(1);
}

void Label::applyColors()
{
    Control::applyColors();
    // Comes after the base call so that BackStyle has the last word on the fill; with a value
    // other than 1, what lies behind the label shows through.
    widget()->setAutoFillBackground(backStyle_ == 1);
}

// The caption goes last so that its fit() measures with the wrap mode and AutoSize already copied.
// The earlier setters may resize the label for the old caption, which this final step corrects.
void Label::copyPropertiesFrom(const Control& other)
{
    Control::copyPropertiesFrom(other);
    const auto& o = static_cast<const Label&>(other);
    setAlignment(o.alignment_);
    setWordWrap(o.wordWrap_);
    setBackStyle(o.backStyle_);
    setBorderStyle(o.borderStyle_);
    setAutoSize(o.autoSize_);
    setCaption(o.caption_);
}

// ---- TextBox ----------------------------------------------------------------

TextBox::TextBox(Form& form, const QString& name, Control* container) : Control(form, name, container)
{
    auto* e = new QLineEdit;
    setWidget(e);
    e->resize(1215 / kTwipsPerPixel, 495 / kTwipsPerPixel);
    setBackColor(0x80000005);
    setForeColor(0x80000008);
    // Set before the signal is connected, so the initial text raises no Change.
    e->setText(name);
    QObject::connect(e, &QLineEdit::textChanged, this, [this] { emit Change(); });
}

static QLineEdit* edit(const Control* c) { return static_cast<QLineEdit*>(c->widget()); }

QString TextBox::Text() const { return edit(this)->text(); }
void TextBox::setText(const QString& t) { edit(this)->setText(t); }
int TextBox::SelStart() const
{
    const QLineEdit* e = edit(this);
    // Qt reports a selection start of -1 when nothing is selected; the cursor position stands in
    // for it then.
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}
void TextBox::setSelStart(int s)
{
    if (s < 0)
        raiseError(380);
    // A position past the end is moved to the end: 10 in the text "abc" becomes 3. Moving the
    // cursor also drops any selection, so callers set SelStart before SelLength.
    edit(this)->setCursorPosition(std::min<int>(s, int(Text().size())));
}
int TextBox::SelLength() const { return int(edit(this)->selectedText().size()); }
void TextBox::setSelLength(int n)
{
    if (n < 0)
        raiseError(380);
    const int start = SelStart();
    // The length is cut to what follows the start: with 10 characters, a start of 8 and a length
    // of 5, two are selected.
    edit(this)->setSelection(start, std::min<int>(n, int(Text().size()) - start));
}
QString TextBox::SelText() const { return edit(this)->selectedText(); }
// QLineEdit::insert replaces the selection if there is one and otherwise inserts at the cursor.
void TextBox::setSelText(const QString& t) { edit(this)->insert(t); }
int TextBox::MaxLength() const
{
    const int m = edit(this)->maxLength();
    // 32767 is QLineEdit's own default limit and stands for "no limit", which callers see as 0.
    // The setter maps 0 and negative numbers back to it.
    return m == 32767 ? 0 : m;
}
void TextBox::setMaxLength(int n) { edit(this)->setMaxLength(n <= 0 ? 32767 : n); }
bool TextBox::Locked() const { return edit(this)->isReadOnly(); }
void TextBox::setLocked(bool b) { edit(this)->setReadOnly(b); }
void TextBox::setPasswordChar(const QString& c)
{
    // Only the first character is kept. Whether there is one decides the echo mode; an empty text
    // shows the typed characters again.
    passwordChar_ = c.left(1);
    edit(this)->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}
void TextBox::setAlignment(int a)
{
    alignment_ = a;
    edit(this)->setAlignment(qtAlignment(a) | Qt::AlignVCenter);
}

void TextBox::copyPropertiesFrom(const Control& other)
{
    Control::copyPropertiesFrom(other);
    const auto& o = static_cast<const TextBox&>(other);
    setMaxLength(o.MaxLength());
    setLocked(o.Locked());
    setPasswordChar(o.passwordChar_);
    setAlignment(o.alignment_);
    // The copied text would otherwise raise Change through textChanged. MaxLength is copied before
    // the text, so the text arrives under the limit that belongs to it.
    const QSignalBlocker block(widget());
    setText(o.Text());
}

// ---- Frame ------------------------------------------------------------------

Frame::Frame(Form& form, const QString& name, Control* container) : Control(form, name, container)
{
    auto* g = new QGroupBox;
    g->setAutoFillBackground(true);
    setWidget(g);
    g->resize(2055 / kTwipsPerPixel, 1455 / kTwipsPerPixel);
    setCaption(name);
}

void Frame::setCaption(const QString& c)
{
    caption_ = c;
    // A frame without a border shows no title, but caption_ keeps it, so setBorderStyle can bring
    // it back by calling this again.
    static_cast<QGroupBox*>(widget())->setTitle(borderStyle_ ? c : QString());
}

void Frame::setBorderStyle(int s)
{
    borderStyle_ = s;
    static_cast<QGroupBox*>(widget())->setFlat(s == 0);
    setCaption(caption_);
}

// ---- OptionButton -----------------------------------------------------------

OptionButton::OptionButton(Form& form, const QString& name, Control* container)
    : Control(form, name, container)
{
    auto* r = new QRadioButton;
    r->setStyle(markStyle());
    setWidget(r);
    r->resize(1215 / kTwipsPerPixel, 495 / kTwipsPerPixel);
    r->setText(name);
    // clicked comes only from the user; changes made by code raise Click in setValue. toggled,
    // used below, comes from both, so the siblings are cleared either way.
    QObject::connect(r, &QRadioButton::clicked, this, [this] { emit Click(); });
    // Options form one group per container. Qt's own exclusivity looks at every
    // option below the parent, so an option of a frame inside the same parent,
    // checked first, would keep a sibling checked: clear the siblings here.
    QObject::connect(r, &QRadioButton::toggled, this, [r](bool checked) {
        if (!checked || !r->parentWidget())
            return;
        // Direct children only: the options inside a nested frame are a group of their own and
        // must keep their choice.
        for (auto* other : r->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (other != r && other->isChecked() && other->autoExclusive()) {
                // A button that is auto-exclusive will not let itself be unchecked, so this is
                // lifted for the one call. The toggled signal that follows carries false and
                // returns at the top of this handler, so the clearing does not go round in
                // circles.
                other->setAutoExclusive(false);
                other->setChecked(false);
                other->setAutoExclusive(true);
            }
    });
}

QString OptionButton::Caption() const { return static_cast<QRadioButton*>(widget())->text(); }
void OptionButton::setCaption(const QString& c) { static_cast<QRadioButton*>(widget())->setText(c); }
bool OptionButton::Value() const { return static_cast<QRadioButton*>(widget())->isChecked(); }

void OptionButton::setValue(bool v)
{
    auto* r = static_cast<QRadioButton*>(widget());
    if (!v) {
        // Auto-exclusive buttons refuse to clear themselves.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
        return;
    }
    r->setChecked(true);
    // Follows the state change, so that a handler reading Value() finds true. Clearing an option
    // returns above without Click.
    emit Click();
}

void OptionButton::setStyle(int s)
{
    style_ = s;
    // The style sheet and the icon both depend on style_.
    applyColors();
    setPicture(picture_);
}

void OptionButton::applyColors()
{
    Control::applyColors();
    // A graphical option is an opaque button face without the round
    // indicator: whatever lies beneath it (another button) stays covered.
    const QString face = toQColor(BackColor()).name();
    // For other styles the empty sheet takes the graphical look away again.
    static_cast<QRadioButton*>(widget())->setStyleSheet(
        style_ == 1 ? QStringLiteral("QRadioButton::indicator { width: 0; height: 0; }"
                                     "QRadioButton { border: 2px outset gray; background-color: %1; }"
                                     "QRadioButton:checked { border: 2px inset gray; }")
                          .arg(face)
                    : QString());
}

void OptionButton::setPicture(const QImage& p)
{
    picture_ = p;
    auto* r = static_cast<QRadioButton*>(widget());
    if (style_ == 1 && !p.isNull()) {
        QIcon icon(QPixmap::fromImage(p));
        icon.addPixmap(disabledPicture(p), QIcon::Disabled);
        r->setIcon(icon);
        r->setIconSize(p.size());
    } else {
        r->setIcon(QIcon());
    }
}

void OptionButton::copyPropertiesFrom(const Control& other)
{
    Control::copyPropertiesFrom(other);
    const auto& o = static_cast<const OptionButton&>(other);
    setCaption(o.Caption());
    setStyle(o.style_);
    setPicture(o.picture_);
}

// ---- CheckBox ---------------------------------------------------------------

CheckBox::CheckBox(Form& form, const QString& name, Control* container) : Control(form, name, container)
{
    auto* c = new QCheckBox;
    c->setStyle(markStyle());
    setWidget(c);
    c->resize(1215 / kTwipsPerPixel, 495 / kTwipsPerPixel);
    c->setText(name);
    // A click cycles checked and unchecked only; grayed is set by code.
    QObject::connect(c, &QCheckBox::clicked, this, [this, c](bool checked) {
        // A tristate box goes from unchecked to partially checked on a click, and Qt reports that
        // as checked = true. Setting the state here turns it into fully checked at once, so a
        // user's click never leaves it grayed.
        c->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        emit Click();
    });
}

QString CheckBox::Caption() const { return static_cast<QCheckBox*>(widget())->text(); }
void CheckBox::setCaption(const QString& c) { static_cast<QCheckBox*>(widget())->setText(c); }

int CheckBox::Value() const
{
    switch (static_cast<QCheckBox*>(widget())->checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void CheckBox::setValue(int v)
{
    if (v < vbUnchecked || v > vbGrayed)
        raiseError(380);
    // An unchanged value raises no Click.
    if (v == Value())
        return;
    auto* c = static_cast<QCheckBox*>(widget());
    // Tristate is turned on the first time grayed is set and stays on afterwards; the click
    // handler still steps over the grayed state.
    c->setTristate(v == vbGrayed || c->isTristate());
    c->setCheckState(v == vbChecked ? Qt::Checked : v == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    emit Click();
}

void CheckBox::copyPropertiesFrom(const Control& other)
{
    Control::copyPropertiesFrom(other);
    setCaption(static_cast<const CheckBox&>(other).Caption());
}

// ---- lists ------------------------------------------------------------------

ListControl::ListControl(Form& form, const QString& name, Control* container) : Control(form, name, container) {}

// Guards access to items_ and the widget's rows. The callers index straight after it, so they
// count on raiseError not coming back.
void ListControl::checkIndex(int index) const
{
    if (index < 0 || index >= ListCount())
        raiseError(381);
}

// An index of -1 means "place it yourself": at the end, or at the sorted position when sorted_ is
// set. A given index is used as it is, even in a sorted list; one equal to the count appends.
void ListControl::AddItem(const QString& item, int index)
{
    if (index < -1 || index > ListCount())
        raiseError(5);
    if (index == -1) {
        index = ListCount();
        if (sorted_) {
            // Sorted lists order their texts without regard to case.
            auto it = std::upper_bound(items_.begin(), items_.end(), item, [](const QString& a, const Item& b) {
                return a.compare(b.text, Qt::CaseInsensitive) < 0;
            });
            index = int(it - items_.begin());
        }
    }
    // items_ and the widget's rows are parallel and must change together at the same index. While
    // the flag is set, userSelected() stays quiet, so a selection signal that Qt sends during the
    // change is not taken for a click.
    settingInCode_ = true;
    items_.insert(items_.begin() + index, Item{item, 0});
    insertRow(index, item);
    settingInCode_ = false;
    newIndex_ = index;
}

void ListControl::RemoveItem(int index)
{
    checkIndex(index);
    settingInCode_ = true;
    items_.erase(items_.begin() + index);
    removeRow(index);
    settingInCode_ = false;
}

void ListControl::Clear()
{
    settingInCode_ = true;
    items_.clear();
    clearRows();
    settingInCode_ = false;
    newIndex_ = -1;
}

QString ListControl::List(int index) const
{
    // Reading past the end gives an empty text, as in VB.
    if (index < 0 || index >= ListCount())
        return {};
    return items_[size_t(index)].text;
}

void ListControl::setList(int index, const QString& text)
{
    checkIndex(index);
    items_[size_t(index)].text = text;
    setRowText(index, text);
}

int32_t ListControl::ItemData(int index) const
{
    checkIndex(index);
    return items_[size_t(index)].data;
}

void ListControl::setItemData(int index, int32_t data)
{
    checkIndex(index);
    items_[size_t(index)].data = data;
}

// The widget alone holds the current row; there is no second copy to keep in step.
int ListControl::ListIndex() const { return currentRow(); }

void ListControl::setListIndex(int index)
{
    if (index < -1 || index >= ListCount())
        raiseError(380);
    if (index == currentRow())
        return;
    // The flag silences the widget's own signal, which for a ListBox also comes when code moves
    // the row. One Click is then raised by hand, after the flag is cleared and the new row is in
    // place. An index of -1 selects nothing.
    settingInCode_ = true;
    setCurrentRow(index);
    settingInCode_ = false;
    emit Click();
}

// Only sets the flag for later AddItem calls; rows already in the list stay where they are.
void ListControl::setSorted(bool b)
{
    sorted_ = b;
}

void ListControl::userSelected()
{
    if (!settingInCode_)
        emit Click();
}

// The items themselves are not copied, just the sorting flag.
void ListControl::copyPropertiesFrom(const Control& other)
{
    Control::copyPropertiesFrom(other);
    sorted_ = static_cast<const ListControl&>(other).sorted_;
}

ComboBox::ComboBox(Form& form, const QString& name, Control* container) : ListControl(form, name, container)
{
    auto* c = new QComboBox;
    setWidget(c);
    c->resize(1215 / kTwipsPerPixel, 315 / kTwipsPerPixel);
    setStyle(0);
    // activated is sent for choices made by the user, not for index changes made by code.
    QObject::connect(c, &QComboBox::activated, this, [this] { userSelected(); });
}

static QComboBox* combo(const Control* c) { return static_cast<QComboBox*>(c->widget()); }

void ComboBox::setStyle(int s)
{
    style_ = s;
    QComboBox* c = combo(this);
    c->setEditable(s != 2);
    // Making the combo editable can create a new line edit. Remembering the one already connected
    // prevents a second connection to it, which would raise Change twice for each key typed.
    if (c->lineEdit() && c->lineEdit() != connectedEdit_) {
        connectedEdit_ = c->lineEdit();
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, this, [this] { emit Change(); });
    }
}

QString ComboBox::Text() const { return combo(this)->currentText(); }

void ComboBox::setText(const QString& t)
{
    QComboBox* c = combo(this);
    if (c->isEditable()) {
        // textEdited reports typing only, so Change is raised by hand for text set by code.
        c->setEditText(t);
        emit Change();
        return;
    }
    // A drop-down list takes only one of its items.
    const int i = c->findText(t, Qt::MatchFixedString);
    if (i < 0)
        raiseError(383);
    setListIndex(i);
}

void ComboBox::insertRow(int index, const QString& text)
{
    QComboBox* c = combo(this);
    // Moving the current index rewrites the edit text, so what was typed is saved first and put
    // back below when no row is selected.
    const QString edit = c->isEditable() ? c->currentText() : QString();
    const int cur = c->currentIndex();
    c->insertItem(index, text);
    // Adding items never selects one.
    c->setCurrentIndex(cur < 0 ? -1 : (cur >= index ? cur + 1 : cur));
    if (cur < 0 && c->isEditable())
        c->setEditText(edit);
}
void ComboBox::removeRow(int index) { combo(this)->removeItem(index); }
void ComboBox::clearRows()
{
    combo(this)->clear();
}
void ComboBox::setRowText(int index, const QString& text) { combo(this)->setItemText(index, text); }
int ComboBox::currentRow() const { return combo(this)->currentIndex(); }
void ComboBox::setCurrentRow(int index) { combo(this)->setCurrentIndex(index); }

void ComboBox::copyPropertiesFrom(const Control& other)
{
    ListControl::copyPropertiesFrom(other);
    setStyle(static_cast<const ComboBox&>(other).style_);
}

ListBox::ListBox(Form& form, const QString& name, Control* container) : ListControl(form, name, container)
{
    auto* l = new QListWidget;
    setWidget(l);
    l->resize(1215 / kTwipsPerPixel, 1425 / kTwipsPerPixel);
    setBackColor(0x80000005);
    setForeColor(0x80000008);
    // Sent for changes by the user and by code alike; settingInCode_ tells them apart in
    // userSelected().
    QObject::connect(l, &QListWidget::currentRowChanged, this, [this] { userSelected(); });
}

static QListWidget* listw(const Control* c) { return static_cast<QListWidget*>(c->widget()); }

// With nothing selected the index is -1, for which List() returns an empty text.
QString ListBox::Text() const { return List(ListIndex()); }
bool ListBox::Selected(int index) const
{
    checkIndex(index);
    return listw(this)->item(index)->isSelected();
}
// Selecting makes the row current and so may raise Click; deselecting only takes the highlight
// away and leaves the current row alone.
void ListBox::setSelected(int index, bool b)
{
    checkIndex(index);
    if (b)
        setListIndex(index);
    else
        listw(this)->item(index)->setSelected(false);
}
int ListBox::TopIndex() const
{
    QListWidget* l = listw(this);
    // Finds the first visible row by asking for the item just inside the top left corner; an empty
    // list gives 0.
    QListWidgetItem* it = l->itemAt(1, 1);
    return it ? l->row(it) : 0;
}
void ListBox::setTopIndex(int index)
{
    checkIndex(index);
    listw(this)->scrollToItem(listw(this)->item(index), QAbstractItemView::PositionAtTop);
}
void ListBox::insertRow(int index, const QString& text)
{
    QListWidget* l = listw(this);
    const int cur = l->currentRow();
    l->insertItem(index, text);
    // A list without a current row must still have none after an insertion.
    if (cur < 0)
        l->setCurrentRow(-1);
}
// takeItem hands the item over to the caller, so it has to be deleted here.
void ListBox::removeRow(int index) { delete listw(this)->takeItem(index); }
void ListBox::clearRows() { listw(this)->clear(); }
void ListBox::setRowText(int index, const QString& text) { listw(this)->item(index)->setText(text); }
int ListBox::currentRow() const { return listw(this)->currentRow(); }
void ListBox::setCurrentRow(int index) { listw(this)->setCurrentRow(index); }

// ---- Image ------------------------------------------------------------------

class ImageWidget : public QWidget {
public:
    // Keeps a reference to the control and reads its picture and stretch flag at each paint, so a
    // change there needs only an update().
    explicit ImageWidget(Image& owner) : owner_(owner) { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (owner_.picture_.isNull())
            return;
        QPainter p(this);
        if (owner_.stretch_)
            p.drawImage(rect(), owner_.picture_);
        else
            p.drawImage(0, 0, owner_.picture_);
    }

private:
    Image& owner_;
};

Image::Image(Form& form, const QString& name, Control* container) : Control(form, name, container)
{
    auto* w = new ImageWidget(*this);
    setWidget(w);
    w->resize(1215 / kTwipsPerPixel, 1215 / kTwipsPerPixel);
}

void Image::setPicture(const QImage& p)
{
    picture_ = p;
    // Without Stretch the control takes the picture's size.
    if (!stretch_ && !p.isNull())
        widget()->resize(p.size());
    // Needed even after a resize: a picture of the same size as the last one would not cause a
    // repaint by itself.
    widget()->update();
}

void Image::setStretch(bool b)
{
    stretch_ = b;
    // Turning Stretch off makes the control take the picture's size again, which setPicture does.
    setPicture(picture_);
}

void Image::copyPropertiesFrom(const Control& other)
{
    Control::copyPropertiesFrom(other);
    const auto& o = static_cast<const Image&>(other);
    // Assigned directly, because setStretch would first size the control to the old picture.
    stretch_ = o.stretch_;
    setPicture(o.picture_);
}

// ---- Line -------------------------------------------------------------------

class LineWidget : public QWidget {
public:
    explicit LineWidget(Line& owner) : owner_(owner)
    {
        // Mouse events pass through to whatever lies under the line's rectangle, which for a
        // slanted line is far larger than the line.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    QPoint a, b; // end points in own pixels

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(borderPen(owner_.borderColor_, owner_.borderWidth_, owner_.borderStyle_));
        p.drawLine(a, b);
    }

private:
    Line& owner_;
};

Line::Line(Form& form, const QString& name, Control* container) : Control(form, name, container)
{
    auto* w = new LineWidget(*this);
    setWidget(w);
    // Placed behind its sibling widgets, so that the line does not cover them.
    w->lower();
    place();
}

// Fits the widget round the two end points and stores them relative to its corner. The padding
// leaves room for the pen's width. From (10, 20) to (50, 20) with width 1, the rectangle starts at
// (9, 19), and the line runs from (1, 1) to (41, 1) inside it. normalized() handles end points
// given from right to left or upwards.
void Line::place()
{
    auto* w = static_cast<LineWidget*>(widget());
    auto toPx = [this](double x, double y) {
        return QPoint(int(std::lround(Control::scaleToPixelsX(x))), int(std::lround(Control::scaleToPixelsY(y))));
    };
    const QPoint p1 = toPx(x1_, y1_), p2 = toPx(x2_, y2_);
    const int pad = borderWidth_;
    QRect r = QRect(p1, p2).normalized().adjusted(-pad, -pad, pad + 1, pad + 1);
    w->setGeometry(r);
    w->a = p1 - r.topLeft();
    w->b = p2 - r.topLeft();
    w->update();
}

void Line::setX1(double v) { x1_ = v; place(); }
void Line::setY1(double v) { y1_ = v; place(); }
void Line::setX2(double v) { x2_ = v; place(); }
void Line::setY2(double v) { y2_ = v; place(); }
void Line::setBorderColor(OleColor c) { borderColor_ = c; widget()->update(); }
// The width changes the padding and so the geometry, hence place(); colour and line style need
// just a repaint.
void Line::setBorderWidth(int w) { borderWidth_ = std::max(1, w); place(); }
void Line::setBorderStyle(int s) { borderStyle_ = s; widget()->update(); }

void Line::copyPropertiesFrom(const Control& other)
{
    Control::copyPropertiesFrom(other);
    const auto& o = static_cast<const Line&>(other);
    // Fields are assigned directly so that the geometry is worked out once, from the complete set,
    // and after the base copy.
    x1_ = o.x1_, y1_ = o.y1_, x2_ = o.x2_, y2_ = o.y2_;
    borderColor_ = o.borderColor_, borderWidth_ = o.borderWidth_, borderStyle_ = o.borderStyle_;
    place();
}

// ---- Shape ------------------------------------------------------------------

class ShapeWidget : public QWidget {
public:
    explicit ShapeWidget(Shape& owner) : owner_(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Shape& s = owner_;
        QPainter p(this);
        // Ellipses and rounded corners need smoothing; plain rectangles stay crisp without it.
        p.setRenderHint(QPainter::Antialiasing, s.shape_ >= 2);
        const int bw = std::max(1, s.borderWidth_);
        // The pen is centred on the outline, so half its width is taken off each side to keep the
        // border inside the widget. With a width of 4 the outline lies 2 pixels in and the stroke
        // covers pixels 0 to 4.
        QRectF r = QRectF(rect()).adjusted(bw / 2.0, bw / 2.0, -bw / 2.0, -bw / 2.0);
        // Kinds 1, 3 and 5 are the equal-sided forms of 0, 2 and 4, centred in the control. At 100
        // by 40 with border 2, r is 98 by 38, so the side is 38 and the figure spans x from 31 to
        // 69.
        if (s.shape_ == 1 || s.shape_ == 3 || s.shape_ == 5) {
            const qreal side = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        auto draw = [&] {
            switch (s.shape_) {
            case 2:
            case 3: p.drawEllipse(r); break;
            case 4:
            case 5: p.drawRoundedRect(r, r.width() / 8, r.height() / 8); break;
            default: p.drawRect(r); break;
            }
        };
        // Back, fill and border are painted in this order, each over the one before. The first two
        // have no pen, so the outline comes from the last pass alone; with fill style 1 the back
        // stays visible.
        p.setPen(Qt::NoPen);
        if (s.backStyle_ == 1) {
            p.setBrush(toQColor(s.BackColor()));
            draw();
        }
        if (s.fillStyle_ != 1) {
            p.setBrush(toQColor(s.fillColor_));
            draw();
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(borderPen(s.borderColor_, s.borderWidth_, s.borderStyle_));
        draw();
    }

private:
    Shape& owner_;
};

Shape::Shape(Form& form, const QString& name, Control* container) : Control(form, name, container)
{
    auto* w = new ShapeWidget(*this);
    setWidget(w);
    w->lower();
    w->resize(1215 / kTwipsPerPixel, 1215 / kTwipsPerPixel);
    Control::setBackColor(0x80000005);
}

void Shape::setShapeKind(int s) { shape_ = s; widget()->update(); }
void Shape::setFillStyle(int s) { fillStyle_ = s; widget()->update(); }
void Shape::setFillColor(OleColor c) { fillColor_ = c; widget()->update(); }
void Shape::setBackStyle(int s) { backStyle_ = s; widget()->update(); }
void Shape::setBorderColor(OleColor c) { borderColor_ = c; widget()->update(); }
// Unlike a line's, the border lies inside the given size, so a new width needs a repaint but no
// new geometry.
void Shape::setBorderWidth(int w) { borderWidth_ = std::max(1, w); widget()->update(); }
void Shape::setBorderStyle(int s) { borderStyle_ = s; widget()->update(); }

void Shape::copyPropertiesFrom(const Control& other)
{
    Control::copyPropertiesFrom(other);
    const auto& o = static_cast<const Shape&>(other);
    shape_ = o.shape_, fillStyle_ = o.fillStyle_, fillColor_ = o.fillColor_, backStyle_ = o.backStyle_;
    borderColor_ = o.borderColor_, borderWidth_ = o.borderWidth_, borderStyle_ = o.borderStyle_;
    widget()->update();
}

} // namespace forms

#include "moc_controls.cpp"
