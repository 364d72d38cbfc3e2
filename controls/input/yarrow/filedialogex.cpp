#include "filedialogex.h"

#include "autoname.h"

#include <forms/controls.h>
#include <gdi/color.h>
#include <gdi/font.h>
#include <system/keyboard.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace yarrow {

CFileDialogEx* g_currentDialog = nullptr;

namespace {

constexpr double kTw = 15;
// Dialog units of the panel's font (Arial 10 point) in pixels.
constexpr double kDluX = 7.0 / 4.0;
constexpr double kDluY = 2.0;

constexpr int kShift = 16;
constexpr int kLanguageKey = 1051;

// The order in which the keys attach to their controls.
constexpr int kKeyOrder[] = {192, 49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 189, 187, 220, 81, 87, 69,
                             82,  84, 89, 85, 73, 79, 80, 219, 221, 65, 90, 83, 68, 70, 71,  72,  74,
                             75,  76, 186, 222, 88, 67, 86, 66, 77, 78, 188, 190, 191, 32, 8,  46,  16};
static_assert(std::size(kKeyOrder) == 51);

// The panel as designed: key, caption, left and top (dialog units) and width.
struct KeyPlace {
    int id;
    const char16_t* caption;
    int left, top, width;
};

std::vector<KeyPlace> panelTemplate()
{
    std::vector<KeyPlace> places;
    const auto row = [&](int top, int left, std::initializer_list<int> ids, const char16_t* captions) {
        int i = 0;
        for (int id : ids) {
            places.push_back({id, nullptr, left + 16 * i, top, 15});
            places.back().caption = captions + i; // one character each, see below
            ++i;
        }
    };
    static const char16_t r1[] = u"`1234567890-=\\";
    static const char16_t r2[] = u"QWERTYUIOP[]";
    static const char16_t r3[] = u"ASDFGHJKL:\"";
    static const char16_t r4[] = u"ZXCVBNM,./";
    row(4, 2, {192, 49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 189, 187, 220}, r1);
    row(19, 26, {81, 87, 69, 82, 84, 89, 85, 73, 79, 80, 219, 221}, r2);
    row(34, 31, {65, 83, 68, 70, 71, 72, 74, 75, 76, 186, 222}, r3);
    places.push_back({kShift, u"Shift", 2, 49, 33});
    row(49, 37, {90, 88, 67, 86, 66, 78, 77, 188, 190, 191}, r4);
    places.push_back({kLanguageKey, u"Button1", 2, 64, 49});
    places.push_back({32, u"", 63, 64, 98});
    places.push_back({46, u"Del", 175, 64, 18});
    places.push_back({8, u"BS", 207, 64, 18});
    return places;
}

Qt::Key qtKeyOf(int vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return Qt::Key(vk);
    switch (vk) {
    case 8: return Qt::Key_Backspace;
    case 16: return Qt::Key_Shift;
    case 32: return Qt::Key_Space;
    case 46: return Qt::Key_Delete;
    case 186: return Qt::Key_Semicolon;
    case 187: return Qt::Key_Equal;
    case 188: return Qt::Key_Comma;
    case 189: return Qt::Key_Minus;
    case 190: return Qt::Key_Period;
    case 191: return Qt::Key_Slash;
    case 192: return Qt::Key_QuoteLeft;
    case 219: return Qt::Key_BracketLeft;
    case 220: return Qt::Key_Backslash;
    case 221: return Qt::Key_BracketRight;
    case 222: return Qt::Key_Apostrophe;
    default: return Qt::Key_unknown;
    }
}

bool hasNoCharacter(int id) { return id == 8 || id == kShift || id == 32 || id == 46; }

} // namespace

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
    const bool dark = m_held || (pressed_ && id != kShift);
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

// ---- dialog ---------------------------------------------------------------

CFileDialogEx::CFileDialogEx(bool openFileDialog, const QString& defaultExt, const QString& fileName, int flags,
                             const QString& filter)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags | OFN_ENABLETEMPLATE, filter)
{
    g_currentDialog = this;
}

CFileDialogEx::~CFileDialogEx()
{
    if (g_currentDialog == this)
        g_currentDialog = nullptr;
}

void CFileDialogEx::design()
{
    CFileDialog::design();
    m_keys.clear();
    m_panel = add<forms::Frame>(QStringLiteral("fraKeyboard"));
    m_panel->setCaption(QString());
    m_panel->setFont({QStringLiteral("Arial"), 10});
    m_panel->Move(8 * kTw, kStandardHeight, 404 * kTw, 162 * kTw);
    std::vector<CKeyButton*> made;
    for (const KeyPlace& k : panelTemplate()) {
        auto* b = add<CKeyButton>(QStringLiteral("key%1").arg(k.id), m_panel);
        b->id = k.id;
        const bool single = k.id != kShift && k.id < 256 && !hasNoCharacter(k.id);
        b->setCaption(single ? QString(QChar(k.caption[0])) : QString::fromUtf16(k.caption));
        b->Move(std::round(k.left * kDluX) * kTw, k.top * kDluY * kTw, std::round(k.width * kDluX) * kTw,
                13 * kDluY * kTw);
        const int id = k.id;
        if (id == kLanguageKey) {
            m_langButton = b;
            connect(b, &forms::Control::Click, this, [this] { OnLanguageKey(); });
        } else {
            made.push_back(b);
            connect(b, &forms::Control::Click, this, [this, id] { OnKey(id); });
        }
    }
    for (int id : kKeyOrder)
        m_keys.push_back(*std::find_if(made.begin(), made.end(), [id](CKeyButton* b) { return b->id == id; }));
}

CKeyButton* CFileDialogEx::key(int id) const
{
    const auto it = std::find_if(m_keys.begin(), m_keys.end(), [id](CKeyButton* b) { return b->id == id; });
    return it == m_keys.end() ? nullptr : *it;
}

void CFileDialogEx::makeFonts(int charset)
{
    m_boldFont = m_panel->Font();
    m_boldFont.Bold = true;
    m_boldFont.Weight = 700;
    m_boldFont.Charset = charset;
    m_normalFont = m_boldFont;
    m_normalFont.Bold = false;
    m_normalFont.Weight = 400;
}

void CFileDialogEx::OnInitPanel()
{
    makeFonts(0);
    for (CKeyButton* k : m_keys)
        k->setFont(m_boldFont);
    m_langButton->setFont(m_boldFont);
    m_keyboardHook = std::make_unique<KeyboardHook>([this](int vk, bool released) { KeyboardPanelHook(vk, released); });
    const sys::KeyboardLayout& layout = sys::activeKeyboardLayout();
    m_langButton->setCaption(layout.language);
    if (sys::installedKeyboardLayouts().size() < 2) {
        m_langButton->setEnabled(false);
        m_langButton->setVisible(false);
    } else {
        // What the system announces for the layout in use.
        OnInputLanguageChange(layout.charset);
    }
    updateCaptions();
}

void CFileDialogEx::OnDestroyPanel()
{
    m_keyboardHook.reset();
    // No locked Shift outlives the dialog.
    sendKey(kShift, true);
}

void CFileDialogEx::OnFolderChange()
{
    const QString proposal = NextFreeFileName(GetFolderPath(), m_prefix, defaultExt());
    fileNameBox()->setText(proposal.mid(proposal.lastIndexOf(u'\\') + 1));
}

void CFileDialogEx::OnKey(int id)
{
    fileNameBox()->TrySetFocus();
    CKeyButton* k = key(id);
    if (id == kShift) {
        sendKey(kShift, k && k->held());
        updateCaptions();
        return;
    }
    if (k && !k->held()) {
        sendKey(id, false);
        sendKey(id, true);
    }
}

void CFileDialogEx::OnLanguageKey()
{
    OnInputLanguageChange(sys::activateNextKeyboardLayout().charset);
}

void CFileDialogEx::OnInputLanguageChange(int charset)
{
    m_charset = charset;
    if (charset != m_boldFont.Charset) {
        makeFonts(charset);
        for (CKeyButton* k : m_keys)
            k->setFont(m_boldFont);
        m_langButton->setFont(m_boldFont);
        fileNameBox()->setFont(m_normalFont);
    }
    m_langButton->setCaption(sys::activeKeyboardLayout().language);
    updateCaptions();
}

void CFileDialogEx::KeyboardPanelHook(int virtualKey, bool released)
{
    if (CKeyButton* k = key(virtualKey)) {
        const bool was = k->held();
        k->setHeld(!released);
        if (virtualKey == kShift && was == released)
            updateCaptions();
        return;
    }
    if (virtualKey == forms::vbKeyF1 + 11 && released && g_dialogFrame.pinned())
        g_dialogFrame.pinned()->okButton()->click();
}

void CFileDialogEx::updateCaptions()
{
    const CKeyButton* shift = key(kShift);
    const bool shifted = shift && shift->held();
    const sys::KeyboardLayout& layout = sys::activeKeyboardLayout();
    for (CKeyButton* k : m_keys) {
        if (hasNoCharacter(k->id))
            continue;
        const QChar c = layout.character(k->id, shifted);
        if (!c.isNull())
            k->setCaption(QString(c));
    }
}

void CFileDialogEx::sendKey(int virtualKey, bool released)
{
    QWidget* target = window()->focusWidget();
    if (!target)
        target = fileNameBox()->widget();
    const CKeyButton* shift = key(kShift);
    const bool shifted = shift && shift->held();
    QString text;
    if (virtualKey == 32)
        text = QStringLiteral(" ");
    else if (const QChar c = sys::activeKeyboardLayout().character(virtualKey, shifted); !c.isNull())
        text = QString(c);
    QKeyEvent e(released ? QEvent::KeyRelease : QEvent::KeyPress, qtKeyOf(virtualKey),
                shifted ? Qt::ShiftModifier : Qt::NoModifier, text);
    QApplication::sendEvent(target, &e);
}

int SaveDialogHookProc(CFileDialog& dialog, DialogNotify code)
{
    CFileDialogEx* d = g_currentDialog;
    if (!d || d != &dialog)
        return 0;
    switch (code) {
    case DialogNotify::InitPanel: d->OnInitPanel(); return 0;
    case DialogNotify::FolderChange: d->OnFolderChange(); return 0;
    case DialogNotify::InitDone: g_dialogFrame.Attach(*d); return 1;
    case DialogNotify::DestroyPanel: d->OnDestroyPanel(); return 0;
    }
    return 0;
}

} // namespace yarrow
