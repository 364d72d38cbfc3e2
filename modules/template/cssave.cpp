/*
 * Runs a small topmost dialog that takes a name for a colour scale and passes it on to the window
 * attached to it. Typing switches the accept buttons through EditBox1_Change, while clicks and
 * focus changes point the on-screen keyboard at the box or away from it. Accepting checks for a
 * standard name, then for illegal characters, then for an existing scale, and only after that puts
 * the name in the module's context and calls the window. Reader and window are attached from
 * outside, and either may be absent.
 */
#include "cssave.h"

#include "latebound.h"
#include "moduleclass.h"
#include "module1.h"
#include "pagelook.h"
#include "reader.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/hollin/interface/hollin.h>

namespace tmpl {

CSSave::CSSave(Module& module) : m_module(module) {}
CSSave::~CSSave() = default;

void CSSave::design()
{
    setCaption(QStringLiteral("Please Key In the New Color Scale Name:"));
    setBackColor(kPageBack);
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMoveable(false);
    setShowInTaskbar(false);
    Move(Left(), Top(), 6330, 3570);

    auto place = [this](const char* progId, const char* name, double left, double top, double width,
                        double height, bool events) {
        auto control = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(progId), QString::fromLatin1(name));
        controlNamed(QString::fromLatin1(name))->Move(left, top, width, height);
        // The box and the two visible buttons report events to slots that carry the control's name
        // as prefix, such as EditBox1_Change; the keyboard control is placed without any.
        if (events)
            com::connectEvents(com::qobjectOf(control.get()), this, QString::fromLatin1(name));
        return control;
    };
    EditBox1 = place(brantle06::kEditBoxProgId, "EditBox1", 158, 113, 6015, 330, true);
    Hollin1 = place(hollin::kHollinProgId, "Hollin1", 158, 503, 6015, 2370, false);
    CmdButton1 = place(brantle06::kCmdButtonProgId, "CmdButton1", 3158, 2933, 1410, 525, true);
    CmdButton2 = place(brantle06::kCmdButtonProgId, "CmdButton2", 4763, 2933, 1410, 525, true);

    // Below the visible area: Enter accepts; no button answers Escape.
    Command1 = add<forms::CommandButton>(QStringLiteral("Command1"));
    Command1->Move(3158, 3700, 1410, 525);
    Command1->setCaption(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &forms::Control::Click, this, &CSSave::CmdButton1_Click);
    connect(Command1, &forms::Control::GotFocus, this, &CSSave::detachKeyboard);
    Command2 = add<forms::CommandButton>(QStringLiteral("Command2"));
    Command2->Move(4763, 3700, 1410, 525);
    Command2->setCaption(QStringLiteral("Command2"));
    connect(Command2, &forms::Control::Click, this, &CSSave::CmdButton2_Click);
    connect(Command2, &forms::Control::GotFocus, this, &CSSave::detachKeyboard);
}

void CSSave::Form_Load()
{
    // The box starts empty, so accepting starts disabled until EditBox1_Change sees text.
    setAccept(false);
    letProperty(EditBox1, u"Text", QString());
    Move((forms::Screen.Width() - Width()) / 2, (forms::Screen.Height() - Height()) / 2);
    SetCaptions();
}

void CSSave::Form_Resize()
{
    setTopMost(true);
}

void CSSave::SetCaptions()
{
    letProperty(CmdButton2, u"Caption", LangString(m_module.context(), 201));
    letProperty(CmdButton1, u"Caption", LangString(m_module.context(), 202));
}

QString CSSave::boxText() const
{
    return vb::CStr(getProperty(EditBox1, u"Text"));
}

// The visible button and the hidden default one must change together: Command1 leads to the same
// slot, so if it stayed enabled, Enter would accept a blank name.
void CSSave::setAccept(bool enabled)
{
    Command1->setEnabled(enabled);
    letProperty(CmdButton1, u"Enabled", vb::Bool(enabled));
}

// A target window of 0 takes the on-screen keyboard off the box; it runs when one of the four
// buttons gets the focus, and a click in the box sets the target again.
void CSSave::detachKeyboard()
{
    const vb::Variant none[] = {int32_t(0)};
    com::invoke(vb::Variant(Hollin1.get()), u"SetTargetWindow", com::CallKind::Method, none);
}

void CSSave::EditBox1_Click()
{
    const vb::Variant box[] = {getProperty(EditBox1, u"hWnd")};
    com::invoke(vb::Variant(Hollin1.get()), u"SetTargetWindow", com::CallKind::Method, box);
}

void CSSave::EditBox1_Change()
{
    // Blanks alone do not count as a name: three spaces trim to nothing and leave accepting
    // disabled.
    setAccept(!boxText().trimmed().isEmpty());
}

void CSSave::CmdButton1_GotFocus()
{
    detachKeyboard();
}

void CSSave::CmdButton2_GotFocus()
{
    detachKeyboard();
}

// An empty text passes, as there is no character to refuse; blank names are held back by setAccept
// instead.
bool CSSave::IsValidName(const QString& Text) const
{
    for (QChar c : Text)
        if (!IsValidNameChar(c))
            return false;
    return true;
}

void CSSave::CmdButton1_Click()
{
    const QString T = boxText().trimmed();
    letProperty(EditBox1, u"Text", T);
    // Two spellings are kept: T as typed, which is stored, and t in lower case for comparing, so
    // that Weld-1 meets an existing weld-1.
    const QString t = T.toLower();
    const ModuleContext& c = m_module.context();
    if (t == LangString(c, 198) || t == LangString(c, 199) || t == LangString(c, 200)) {
        Hide();
        forms::MsgBox(QStringLiteral("The standard Color Scale cannot be modified!"), forms::vbExclamation, kSystemTitle);
        setTopMost(true);
        Show();
        return;
    }
    if (!IsValidName(T)) {
        controlNamed(QStringLiteral("EditBox1"))->TrySetFocus();
        forms::MsgBox(QStringLiteral("Illegal Color Scale Name!\r\nPlease use the A-Z, a-z, 0-9 characters or '-' sign"),
                      forms::vbExclamation, kSystemTitle);
        return;
    }
    // The count stays 0 without a reader, so the loop below does not run and m_reader is not used
    // while null.
    int32_t count = 0;
    if (m_reader)
        m_reader->GetCustomScaleCount(count);
    for (int32_t i = 0; i < count; ++i)
        if (m_reader->CustomScaleName(i).toLower() == t) {
            Hide();
            const int answer = forms::MsgBox(QStringLiteral("The Color Scale with the specified name already exists.\r\n"
                                                            "Do you wish to overwrite it?"),
                                             forms::vbYesNo | forms::vbExclamation, kSystemTitle);
            // No brings the dialog back with the name still in the box, to be changed; Yes leaves
            // the loop and goes on to the save.
            if (answer == forms::vbNo) {
                setTopMost(true);
                Show();
                return;
            }
            break;
        }
    // The name must be in the context before SaveImportedScale runs, since the window stores the
    // scale under NewScaleName.
    m_module.context().NewScaleName = T;
    if (m_window) {
        m_window->SaveImportedScale();
        m_window->setWindowEnabled(true);
        if (count > 0)
            m_window->RefreshMenuBar();
    }
    Unload();
}

void CSSave::CmdButton2_Click()
{
    // Cancelling leaves NewScaleName as it was. Like accepting, it enables the window before
    // unloading; the early returns of CmdButton1_Click do neither, as the dialog stays in use.
    if (m_window)
        m_window->setWindowEnabled(true);
    Unload();
}

} // namespace tmpl

#include "moc_cssave.cpp"
