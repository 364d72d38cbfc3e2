/*
 * Asks for a name with an edit field and an on-screen keyboard beneath it. Form_Load builds a new
 * keyboard for the run, lays the dialog out around its pixel size and makes the edit field its
 * target. The Change handler keeps Save in step with the text, and OnSave, reached from the button
 * or from F12, trims the text and ends with IDOK. Cancel and the close box leave m_name empty.
 */
#include "namedlg.h"

#include "encoderlistdlg.h"

#include <forms/dialogunits.h>

#include <QWidget>

namespace temblor {

namespace {

constexpr forms::OleColor kNameBackground = 0xC0C0C0, kKeyboardBackground = 0x808080;

forms::FontDesc keyboardFont()
{
    forms::FontDesc f;
    f.Name = QStringLiteral("Arial");
    f.Size = 10;
    return f;
}

forms::Frame* makeFrame(forms::Form& owner)
{
    auto* frame = owner.add<forms::Frame>(QStringLiteral("dlgKeyboard"));
    frame->setCaption(QString());
    frame->setFont(keyboardFont());
    return frame;
}

} // namespace

// ---- keyboard child -------------------------------------------------------

CKeyboardDlg::CKeyboardDlg(forms::Form& owner) : CKeyboardDlg(owner, makeFrame(owner)) {}

// The frame is made first and passed in, because the ScreenKeyboard base needs it before m_frame
// is set.
CKeyboardDlg::CKeyboardDlg(forms::Form& owner, forms::Frame* frame)
    : ScreenKeyboard(owner, frame, keyboardFont()), m_frame(frame)
{
    m_frame->setBorderStyle(1);
    // Move takes twips, 15 to the pixel, while the keyboard gives its size in pixels.
    m_frame->Move(0, 0, pixelSize().width() * 15.0, pixelSize().height() * 15.0);
    SetBackColor(kKeyboardBackground);
    start();
}

CKeyboardDlg::~CKeyboardDlg() = default;

void CKeyboardDlg::SetBackColor(forms::OleColor colour) { m_frame->setBackColor(colour); }

void CKeyboardDlg::MoveTo(int left, int top) { m_frame->Move(left * 15.0, top * 15.0); }

// ---- name dialog ----------------------------------------------------------

CEncoderNameDlg::CEncoderNameDlg() = default;
CEncoderNameDlg::~CEncoderNameDlg() = default;

void CEncoderNameDlg::design()
{
    const forms::DialogUnits du(designDialogFrame(*this, QStringLiteral("Key in the Encoder Name"), 10));
    setKeyPreview(true);
    setBackColor(kNameBackground);
    du.resize(*this, 211, 184);

    m_edit = add<forms::TextBox>(QStringLiteral("edt2010"));
    m_edit->setText(QString());
    du.place(m_edit, 7, 7, 178, 12);
    m_save = add<forms::CommandButton>(QStringLiteral("btnSave"));
    m_save->setCaption(QStringLiteral("Save"));
    m_save->setDefault(true);
    du.place(m_save, 7, 160, 50, 14);
    m_cancel = add<forms::CommandButton>(QStringLiteral("btnCancel"));
    m_cancel->setCaption(QStringLiteral("Cancel"));
    m_cancel->setCancel(true);
    du.place(m_cancel, 77, 160, 50, 14);
    m_timer = add<forms::Timer>(QStringLiteral("tmrFront"));
    m_timer->setEnabled(false);

    // Blanks count as text here, so Save is enabled for them and OnSave has to refuse them.
    connect(m_edit, &forms::TextBox::Change, this, [this] { m_save->setEnabled(!m_edit->Text().isEmpty()); });
    connect(m_save, &forms::CommandButton::Click, this, [this] { OnSave(); });
    connect(m_cancel, &forms::CommandButton::Click, this, [this] { OnCancel(); });
    connect(m_timer, &forms::Timer::Tick, this, [this] {
        if (Visible() && window() && !window()->isActiveWindow())
            window()->activateWindow();
    });
}

void CEncoderNameDlg::Form_Load()
{
    m_timer->setInterval(50);
    m_timer->setEnabled(true);
    // The old keyboard goes before the new one is built; the assignment alone would have both on
    // the form for a moment.
    m_keyboard.reset();
    m_keyboard = std::make_unique<CKeyboardDlg>(*this);
    m_keyboard->SetBackColor(kNameBackground);
    m_keyboard->otherKey = [this](int vk, bool released) {
        if (vk == forms::vbKeyF1 + 11 && released)
            OnSave();
    };
    forms::FontDesc bold = m_save->Font();
    bold.Bold = true;
    bold.Weight = 700;
    m_save->setFont(bold);
    m_cancel->setFont(bold);
    m_edit->setMaxLength(20);

    // In pixels: the edit field as wide as the keyboard, the keyboard below
    // it, Save 3 pixels below the keyboard ending 10 pixels left of its
    // centre, Cancel 20 pixels right of Save; the dialog around them.
    const auto px = [](double twips) { return int(std::lround(twips / 15)); };
    const int left = px(m_edit->Left()), top = px(m_edit->Top());
    const QSize kb = m_keyboard->pixelSize();
    m_edit->Move(left * 15.0, top * 15.0, kb.width() * 15.0);
    const int kbTop = top + px(m_edit->Height());
    m_keyboard->MoveTo(left, kbTop);
    const int saveW = px(m_save->Width()), saveH = px(m_save->Height());
    // With left 10, a keyboard 400 wide and Save 75 wide, Save starts at 125 and ends at 200;
    // Cancel starts at 220, so the gap is centred on 210.
    const int saveLeft = left + kb.width() / 2 - 10 - saveW, saveTop = kbTop + kb.height() + 3;
    m_save->Move(saveLeft * 15.0, saveTop * 15.0);
    m_cancel->Move((saveLeft + saveW + 20) * 15.0, saveTop * 15.0, saveW * 15.0, saveH * 15.0);
    const int width = left + kb.width() + left, height = saveTop + saveH + top;
    // What the window has beyond its client area is added again, since Move sets the outer size;
    // without a client widget nothing is added.
    const int frameW = px(Width()) - (client() ? client()->width() : px(Width()));
    const int frameH = px(Height()) - (client() ? client()->height() : px(Height()));
    Move(Left(), Top(), (width + std::max(0, frameW)) * 15.0, (height + std::max(0, frameH)) * 15.0);

    m_focusEdit = true;
    if (!m_name.isEmpty()) {
        m_edit->setText(m_name);
        m_edit->setSelStart(0);
        m_edit->setSelLength(int(m_edit->Text().size()));
    } else {
        // No text is set on this path, so no Change event would disable Save.
        m_save->setEnabled(false);
    }
    m_keyboard->setTarget(m_edit);
}

void CEncoderNameDlg::Form_Activate()
{
    // The edit field takes the focus once the window is up.
    if (m_focusEdit) {
        // Cleared at once so that a later activation leaves the focus where the user put it.
        m_focusEdit = false;
        m_edit->TrySetFocus();
    }
}

int CEncoderNameDlg::DoModal()
{
    return runModal([this] { Form_Activate(); });
}

void CEncoderNameDlg::OnSave()
{
    // F12 comes here without passing the button, so a disabled Save has to be checked.
    if (!isLoaded() || !m_save->Enabled())
        return;
    const QString name = m_edit->Text().trimmed();
    if (name.isEmpty()) {
        // Emptying the field also disables Save through the Change handler.
        m_edit->setText(QString());
        m_edit->TrySetFocus();
        return;
    }
    m_name = name;
    end(IDOK);
}

void CEncoderNameDlg::OnCancel()
{
    m_name.clear();
    end(IDCANCEL);
}

// An unload begun by end() already has its name and result, so these are changed just for other
// ways of closing.
void CEncoderNameDlg::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box is Cancel.
    if (!ending()) {
        m_name.clear();
        m_result = IDCANCEL;
    }
}

// Stops the keyboard but keeps the object; the next Form_Load replaces it.
void CEncoderNameDlg::Form_Unload(int&)
{
    m_timer->setEnabled(false);
    if (m_keyboard)
        m_keyboard->stop();
}

} // namespace temblor

#include "moc_namedlg.cpp"
