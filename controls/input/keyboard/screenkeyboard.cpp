/*
 * Places the keys of an on-screen keyboard from a table in dialog units and turns clicks on them
 * into synthesised key input for one target control. A button's held state follows the thread's
 * keyboard hook, not the click, so clicked and physical keys take the same path: the hook reports
 * the key, the button redraws, and a change of Shift relabels the keys. Layout changes arrive
 * through a separate notice. Hook and notice exist between start() and stop(), and clicks do
 * nothing until setTarget() has supplied a control with a window.
 */
#include "screenkeyboard.h"

#include <forms/dialogunits.h>
#include <forms/form.h>
#include <gdi/color.h>
#include <gdi/font.h>

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <array>

namespace screenkeys {

namespace {

// The order in which the keys attach to their buttons.
constexpr int kAttachOrder[] = {192, 49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 189, 187, 220, 81, 87, 69,
                                82,  84, 89, 85, 73, 79, 80, 219, 221, 65, 90, 83, 68, 70, 71,  72,  74,
                                75,  76, 186, 222, 88, 67, 86, 66, 77, 78, 188, 190, 191, 32, 8,  46,  16};
static_assert(std::size(kAttachOrder) == 51);

std::vector<KeyPlace> makeTemplate()
{
    std::vector<KeyPlace> places;
    // Keys stand 16 units apart and are 15 wide, which leaves a gap of one unit; the third key of
    // the Q row gets left 26 + 16 * 2 = 58. Only a pointer into the row's string is stored, so the
    // strings are static, and ids and characters must match in number and order.
    const auto row = [&](int top, int left, std::initializer_list<int> ids, const char16_t* captions) {
        int i = 0;
        for (int id : ids) {
            places.push_back({id, captions + i, left + 16 * i, top, 15});
            ++i;
        }
    };
    // One character each: the caption of a key is its first character.
    static const char16_t r1[] = u"`1234567890-=\\";
    static const char16_t r2[] = u"QWERTYUIOP[]";
    static const char16_t r3[] = u"ASDFGHJKL:\"";
    static const char16_t r4[] = u"ZXCVBNM,./";
    row(4, 2, {192, 49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 189, 187, 220}, r1);
    row(19, 26, {81, 87, 69, 82, 84, 89, 85, 73, 79, 80, 219, 221}, r2);
    row(34, 31, {65, 83, 68, 70, 71, 72, 74, 75, 76, 186, 222}, r3);
    places.push_back({kShiftKey, u"Shift", 2, 49, 33});
    row(49, 37, {90, 88, 67, 86, 66, 78, 77, 188, 190, 191}, r4);
    places.push_back({kLanguageKey, u"Button1", 2, 64, 49});
    places.push_back({32, u"", 63, 64, 98});
    places.push_back({46, u"Del", 175, 64, 18});
    places.push_back({8, u"BS", 207, 64, 18});
    return places;
}

// Keys whose caption is a word, not the character of the layout.
bool hasNoCharacter(int id) { return id == 8 || id == kShiftKey || id == 32 || id == 46; }

} // namespace

std::span<const KeyPlace> keyTemplate()
{
    // Built on the first call and unchanged afterwards, so the span handed out stays valid.
    static const std::vector<KeyPlace> places = makeTemplate();
    return places;
}

// ---- keys -----------------------------------------------------------------

CKeyButton::CKeyButton(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container)
{
}

void CKeyButton::setHeld(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    Refresh();
}

void CKeyButton::OnDraw(QPainter& p, const QRect& bounds)
{
    p.fillRect(bounds, gdi::toQColor(0xE89E0F));
    const QRect inner = bounds.adjusted(2, 2, -2, -2);
    // Shift shows pressed only while it is locked.
    const bool dark = m_held || (pressed_ && id != kShiftKey);
    p.fillRect(inner, dark ? QColor(Qt::black) : gdi::toQColor(0xE0E0E0));
    p.setPen(dark ? Qt::white : Qt::black);
    p.setFont(gdi::toQFont(Font(), p.device()->logicalDpiY()));
    p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, gdi::displayText(Font(), Caption()));
}

void CKeyButton::OnMousePress(QMouseEvent*)
{
    pressed_ = true;
    Refresh();
}

void CKeyButton::OnMouseRelease(QMouseEvent*)
{
    pressed_ = false;
    Refresh();
}

// ---- keyboard -------------------------------------------------------------

ScreenKeyboard::ScreenKeyboard(forms::Form& form, forms::Control* container, const forms::FontDesc& font)
    : form_(form), designFont_(font), keyFont_(font), targetFont_(font)
{
    const forms::DialogUnits du(font);
    size_ = du.toPixels(QRect(QPoint(0, 0), kPanelUnits)).size();
    std::vector<CKeyButton*> made;
    for (const KeyPlace& k : keyTemplate()) {
        auto* b = form.add<CKeyButton>(QStringLiteral("key%1").arg(k.id), container);
        b->id = k.id;
        b->setFont(font);
        const bool single = k.id != kLanguageKey && !hasNoCharacter(k.id);
        b->setCaption(single ? QString(QChar(k.caption[0])) : QString::fromUtf16(k.caption));
        du.place(b, k.left, k.top, k.width, 13);
        const int id = k.id;
        if (id == kLanguageKey) {
            language_ = b;
            connect(b, &forms::Control::Click, this, [this] { OnLanguageKey(); });
        } else {
            // The language key stays out of this list and so out of keys_, which keeps it clear of
            // key() and relabel().
            made.push_back(b);
            connect(b, &forms::Control::Click, this, [this, id] { OnKey(id); });
        }
    }
    // The result of find_if is dereferenced without a test, so each id in kAttachOrder needs a
    // place in the template; the static_assert checks the number of ids, not their values.
    for (int id : kAttachOrder)
        keys_.push_back(*std::find_if(made.begin(), made.end(), [id](CKeyButton* b) { return b->id == id; }));
}

ScreenKeyboard::~ScreenKeyboard() { stop(); }

CKeyButton* ScreenKeyboard::key(int id) const
{
    const auto it = std::find_if(keys_.begin(), keys_.end(), [id](CKeyButton* b) { return b->id == id; });
    return it == keys_.end() ? nullptr : *it;
}

bool ScreenKeyboard::active() const { return target_ && target_->widget(); }

// Both fonts start from the design font, so repeated calls do not pile up changes; they differ in
// weight alone, bold 700 for the keys and 400 for the target.
void ScreenKeyboard::makeFonts(int charset)
{
    keyFont_ = designFont_;
    keyFont_.Bold = true;
    keyFont_.Weight = 700;
    keyFont_.Charset = charset;
    targetFont_ = keyFont_;
    targetFont_.Bold = false;
    targetFont_.Weight = 400;
}

void ScreenKeyboard::start()
{
    if (started())
        return;
    makeFonts(0);
    charset_ = 0;
    // The held marks are cleared because stop() removes the hook before it sends Shift up, which
    // can leave Shift marked from an earlier run.
    for (CKeyButton* k : keys_) {
        k->setFont(keyFont_);
        k->setHeld(false);
    }
    language_->setFont(keyFont_);
    hook_ = std::make_unique<forms::KeyboardHook>([this](int vk, bool released) { return KeyboardHookProc(vk, released); });
    // The notice must exist before the layouts are switched below, or the changes would go unseen.
    notice_ = std::make_unique<sys::InputLanguageNotice>(
        [this](const sys::KeyboardLayout& layout) { OnInputLanguageChange(layout); });
    showLanguage();
    if (sys::installedKeyboardLayouts().size() < 2) {
        language_->setEnabled(false);
        language_->setVisible(false);
    } else {
        // There and back: the same layout stays active, and the change
        // notices bring the fonts' character set in line with it.
        sys::activateNextKeyboardLayout();
        sys::activatePreviousKeyboardLayout();
    }
    // With fewer than two layouts nothing was switched above, so this call gives the keys their
    // characters.
    relabel();
}

void ScreenKeyboard::stop()
{
    if (!started())
        return;
    // The hook goes first: started() turns false, and the Shift up sent below no longer reaches
    // KeyboardHookProc().
    hook_.reset();
    notice_.reset();
    // No locked Shift outlives the keyboard.
    forms::SendKeyInput(kShiftKey, true);
    target_.clear();
}

void ScreenKeyboard::setTarget(forms::Control* target)
{
    target_ = target && target->widget() ? target : nullptr;
    if (target_)
        target_->setFont(targetFont_);
}

void ScreenKeyboard::OnKey(int id)
{
    if (!active())
        return;
    // Synthesised input goes to the control that has the focus, so the target must take it before
    // anything is sent.
    target_->TrySetFocus();
    CKeyButton* k = key(id);
    if (id == kShiftKey) {
        // The second argument is true for a key going up. With Shift unlocked held() is false and
        // a down is sent; the hook then marks it held, and the next click sends the up.
        forms::SendKeyInput(kShiftKey, k && k->held());
        relabel();
        return;
    }
    // A key held on the keyboard types already.
    if (k && !k->held()) {
        forms::SendKeyInput(id, false);
        forms::SendKeyInput(id, true);
    }
}

void ScreenKeyboard::OnLanguageKey() { sys::activateNextKeyboardLayout(); }

void ScreenKeyboard::OnInputLanguageChange(const sys::KeyboardLayout& layout)
{
    charset_ = layout.charset;
    // Layouts that share a character set keep their fonts, but language and captions are renewed
    // either way.
    if (charset_ != keyFont_.Charset) {
        makeFonts(charset_);
        for (CKeyButton* k : keys_)
            k->setFont(keyFont_);
        language_->setFont(keyFont_);
        if (active())
            target_->setFont(targetFont_);
    }
    showLanguage();
    relabel();
}

bool ScreenKeyboard::KeyboardHookProc(int virtualKey, bool released)
{
    if (!active())
        return false;
    if (CKeyButton* k = key(virtualKey)) {
        // Read before setHeld(), since relabelling depends on a real change: was false with
        // released false is a first press and relabels, while a repeat has was true with released
        // false and does not.
        const bool was = k->held();
        k->setHeld(!released);
        if (virtualKey == kShiftKey && was == released)
            relabel();
    } else if (otherKey) {
        otherKey(virtualKey, released);
    }
    return false; // every key goes on
}

void ScreenKeyboard::showLanguage() { language_->setCaption(sys::activeKeyboardLayout().language); }

void ScreenKeyboard::relabel()
{
    const CKeyButton* shift = key(kShiftKey);
    const bool shifted = shift && shift->held();
    const sys::KeyboardLayout& layout = sys::activeKeyboardLayout();
    for (CKeyButton* k : keys_) {
        if (hasNoCharacter(k->id))
            continue;
        const QChar c = layout.character(k->id, shifted);
        // A key that gives no character in this layout and Shift state keeps the caption it had.
        if (!c.isNull())
            k->setCaption(QString(c));
    }
}

} // namespace screenkeys

#include "moc_screenkeyboard.cpp"
