/*
 * Runs a wizard page that takes the probe's name and paints the instrument's probe delay beside
 * it. Form_Load settles the folder of the probe files, while AttachInspector fills the box, from
 * the instrument in DGS mode and from the Inspector's own record otherwise. Both step buttons go
 * through SaveProbe, which checks the name, writes a missing file and hands the name to the
 * Inspector before the notifier is told to move. SaveProbe therefore needs the folder and the
 * Inspector in place beforehand.
 */
#include "cscan_probeform.h"

#include "inspector.h"
#include "latebound.h"
#include "module1.h"
#include "probeform.h"

#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <instrument/interface/dravik36.h>
#include <vb/files.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/strings.h>

namespace tmpl::cscan {

ProbeForm::ProbeForm(Module& module) : StepPage(module, QStringLiteral("ProbeForm")) {}
ProbeForm::~ProbeForm() = default;

void ProbeForm::design()
{
    designPage(QStringLiteral("Probe"), 6360, 4005);
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton1"), QStringLiteral("CmdButton3"));
    Label6 = addValueCaption(QStringLiteral("Label6"), 1013, 142, 1530, 240);
    Label6->setCaption(QStringLiteral("Probe:"));
    EditBox1 = placeEditBox(QStringLiteral("EditBox1"), 968, 382, 1635, 315);
    bindListCaption(*Label6, *controlNamed(QStringLiteral("EditBox1")));
    Label4 = addValueCaption(QStringLiteral("Label4"), 3428, 142, 1740, 255);
    Label4->setCaption(QStringLiteral("Probe Delay"));
    pctPDVal = addValuePicture(QStringLiteral("pctPDVal"), 3428, 367, 1740, 330,
                               boldFont(QStringLiteral("MS Sans Serif"), 12.0f));
    connect(pctPDVal, &forms::PictureBox::Paint, this, &ProbeForm::pctPDVal_Paint);
    placeKeyboard(173, 802, 6015, 2370);
    placeCmdButton(QStringLiteral("CmdButton3"), 173, 3337, 1425, 525);
    placeCmdButton(QStringLiteral("CmdButton1"), 3330, 3330, 1425, 525);
    placeCmdButton(QStringLiteral("CmdButton2"), 4830, 3330, 1425, 525);
    addKeyButtons(4800, 6120);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));
}

void ProbeForm::Form_Load()
{
    m_probeFolder = MakeProbeFolder();
    WizardPage::Form_Load();
}

void ProbeForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("Label6"), LangString(122));
    setCaptionOf(QStringLiteral("Label4"), LangString(397));
    setCaptionOf(QStringLiteral("CmdButton3"), exitCaption());
    setCaptionOf(QStringLiteral("CmdButton1"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
}

// Without an instrument the page counts as not in DGS mode. The lock is set or lifted at each
// attach, so a page attached again after a change of mode follows the new one.
void ProbeForm::AttachInspector(Inspector& TheInspector)
{
    m_inspector = &TheInspector;
    const bool dgs = m_dravik && bool(m_dravik->DGSMode());
    if (dgs)
        m_probeName = vb::Trim(m_dravik->DGSProbName());
    else
        m_probeName = m_inspector->ProbeName()->text();
    letProperty(EditBox1, u"Locked", vb::Bool(dgs));
    pctPDVal->Refresh();
    letProperty(EditBox1, u"Text", m_probeName);
    connectHotKeys();
}

// Round keeps at most two decimals and CStr adds no zeros: 0.125 gives 0.12 µs, 3.5 gives 3.5 µs.
// Without an instrument the text is 0 µs.
QString ProbeForm::delayText() const
{
    const float delay = m_dravik ? m_dravik->ProbeDelay()->Value() : 0.0f;
    return vb::CStr(vb::Round(delay, 2)) + QStringLiteral(" µs");
}

void ProbeForm::pctPDVal_Paint()
{
    printCentred(*pctPDVal, delayText());
}

void ProbeForm::Form_Resize()
{
    focus("CmdButton2");
    WizardPage::Form_Resize();
}

bool ProbeForm::editLocked() const
{
    return bool(vb::CBool(getProperty(EditBox1, u"Locked")));
}

bool ProbeForm::canCycleTo(forms::Control& control) const
{
    // A locked box is passed over when the focus cycles; for the rest the base page decides.
    if (control.Name() == u"EditBox1" && editLocked())
        return false;
    return WizardPage::canCycleTo(control);
}

QStringList ProbeForm::focusOrder() const
{
    return {QStringLiteral("EditBox1"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton1"),
            QStringLiteral("CmdButton2")};
}

bool ProbeForm::SaveProbe()
{
    // One box at a time: a key pressed at a box below waits for its answer.
    const HotKeysAtRest resting(hotKeySource());
    // The trimmed text goes back into the box, so the box, the file name and ProbeName end up with
    // the same string. A box of blanks becomes empty and is refused below.
    const QString name = vb::Trim(vb::CStr(getProperty(EditBox1, u"Text")));
    letProperty(EditBox1, u"Text", name);
    if (name.isEmpty()) {
        forms::MsgBox(QStringLiteral("Please specify the Probe Name!"), forms::vbExclamation, kSystemTitle);
        focus("EditBox1");
        return false;
    }
    // The name becomes part of a path, so a single character outside the permitted set refuses it
    // before the path is built.
    for (QChar c : name)
        if (!IsValidNameChar(c)) {
            forms::MsgBox(
                QStringLiteral("Illegal Probe Name!\r\nPlease use the A-Z, a-z, 0-9 characters or '-' sign"),
                forms::vbExclamation, kSystemTitle);
            focus("EditBox1");
            return false;
        }
    const QString path = m_probeFolder + name + QStringLiteral(".pr1");
    if (!ProbeFileExists(path)) {
        // A new entry only; an existing probe is never touched.
        try {
            WriteProbeFile(path);
        } catch (const vb::Error& e) {
            // The operator is told and stays on the page.
            forms::MsgBox(e.description(), forms::vbExclamation, kSystemTitle);
            return false;
        }
    }
    // Reached only when the name's file was found or has just been written; a failed write leaves
    // the Inspector's former name in place.
    m_inspector->ProbeName()->setValue(name);
    return true;
}

void ProbeForm::CmdButton1_Click()
{
    // Stepping back demands a valid name just as stepping on does. SaveProbe is evaluated first,
    // so without a notifier the name is still stored but no step follows.
    if (SaveProbe() && m_appNotifier)
        m_appNotifier->DoBackStep();
}

void ProbeForm::CmdButton2_Click()
{
    if (SaveProbe() && m_appNotifier)
        m_appNotifier->DoNextStep();
}

void ProbeForm::CmdButton3_Click()
{
    // SaveProbe is not called here, so a blank or illegal name cannot hold up the exit.
    if (m_appNotifier)
        m_appNotifier->DoExitApp();
}

} // namespace tmpl::cscan

#include "moc_cscan_probeform.cpp"
