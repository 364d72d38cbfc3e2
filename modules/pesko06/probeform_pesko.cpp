/*
 * Runs the wizard page on which the names of two probes are entered. AttachInspector() fills the
 * boxes from the inspection's parameters, or box 1 from the instrument when that is in DGS mode.
 * Back and Next both go through SaveProbe(), which checks each name, creates a missing probe file
 * and stores the name, and the step is taken only if both names pass. Form_Load() has to come
 * before saving, as it sets the folder for the files.
 */
#include "probeform_pesko.h"

#include <inspector.h>
#include <latebound.h>
#include <module1.h>
#include <pagelook.h>
#include <probeform.h>

#include <forms/controls.h>
#include <forms/msgbox.h>
#include <instrument/interface/dravik36.h>
#include <vb/files.h>
#include <vb/strings.h>

namespace pesko06 {

namespace {

void warn(const QString& text)
{
    forms::MsgBox(text, forms::vbExclamation | forms::vbOKOnly, tmpl::kSystemTitle);
}

} // namespace

ProbeForm::ProbeForm(tmpl::Module& module) : WizardPage(module) {}
ProbeForm::~ProbeForm() = default;

void ProbeForm::design()
{
    designPage(QStringLiteral("Probe"), 6360, 4005);
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton1"), QStringLiteral("CmdButton3"));
    auto caption = [&](const char* name, const char* text, double l) {
        auto* c = addValueCaption(QString::fromLatin1(name), l, 142, 1530, 240);
        c->setCaption(QString::fromLatin1(text));
        c->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
        return c;
    };
    Label6 = caption("Label6", "Probe 1:", 1013);
    EditBox1 = placeEditBox(QStringLiteral("EditBox1"), 968, 382, 1635, 315);
    Label4 = caption("Label4", "Probe 2:", 3487);
    EditBox2 = placeEditBox(QStringLiteral("EditBox2"), 3435, 382, 1635, 315);
    placeKeyboard(173, 802, 6015, 2370);
    placeCmdButton(QStringLiteral("CmdButton3"), 180, 3330, 1425, 525);
    placeCmdButton(QStringLiteral("CmdButton1"), 3285, 3330, 1425, 525);
    placeCmdButton(QStringLiteral("CmdButton2"), 4845, 3330, 1425, 525);
    setCaptionOf(QStringLiteral("CmdButton3"), QStringLiteral("Exit"));
    setCaptionOf(QStringLiteral("CmdButton1"), QStringLiteral("< Back [ESC]"));
    setCaptionOf(QStringLiteral("CmdButton2"), QStringLiteral("Next >"));
    addKeyButtons(4845, 3330);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));

    // A click into a box points the keyboard there and lights its label,
    // until the box loses the focus.
    for (auto [box, label] : {std::pair{"EditBox1", Label6}, std::pair{"EditBox2", Label4}}) {
        forms::Control* window = controlNamed(QString::fromLatin1(box));
        connect(window, &forms::Control::Click, label, [label = label] { label->setForeColor(tmpl::kCaptionFocus); });
        connect(window, &forms::Control::LostFocus, label, [label = label] { label->setForeColor(tmpl::kCaptionText); });
        labelFocuses(*label, QString::fromLatin1(box));
    }
}

void ProbeForm::Form_Load()
{
    centre();
    // saveOne() puts the file name straight behind this text, so it has to end with a path
    // separator.
    m_probeFolder = tmpl::MakeProbeFolder();
}

// Keeps a pointer to the inspector without owning it; saveOne() writes through it later, so the
// inspector must live as long as the page can save. In DGS mode the instrument dictates probe 1,
// so box 1 is locked, while box 2 stays open to editing.
void ProbeForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    m_inspector = &TheInspector;
    m_firstPaint = true;
    const bool dgs = m_dravik && bool(m_dravik->DGSMode());
    const QString probe1 = dgs ? vb::Trim(m_dravik->DGSProbName()) : m_inspector->param(u"ProbeName1")->text();
    tmpl::letProperty(EditBox1, u"Locked", vb::Bool(dgs));
    tmpl::letProperty(EditBox2, u"Locked", vb::False);
    setBoxText(QStringLiteral("EditBox1"), probe1);
    setBoxText(QStringLiteral("EditBox2"), m_inspector->param(u"ProbeName2")->text());
    connectHotKeys();
}

void ProbeForm::Form_Paint()
{
    if (takeFirstPaint())
        focus("CmdButton2");
}

void ProbeForm::Form_Resize()
{
    focus("CmdButton2");
    WizardPage::Form_Resize();
}

// A name other than "EditBox1" is taken as the second box, here and in the two methods below.
QString ProbeForm::boxText(const QString& box) const
{
    return vb::CStr(tmpl::getProperty(box == u"EditBox1" ? EditBox1 : EditBox2, u"Text"));
}

void ProbeForm::setBoxText(const QString& box, const QString& text)
{
    tmpl::letProperty(box == u"EditBox1" ? EditBox1 : EditBox2, u"Text", text);
}

bool ProbeForm::locked(const QString& box) const
{
    return bool(vb::CBool(tmpl::getProperty(box == u"EditBox1" ? EditBox1 : EditBox2, u"Locked")));
}

// Checks and stores one box, returning false with the focus back on that box if the name is
// refused. The trimmed name is shown again: " ABC-5 " becomes "ABC-5" and leads to the file
// ABC-5.pr1. An existing file is left as it is.
bool ProbeForm::saveOne(const QString& box, const QString& param, int number)
{
    const QString name = vb::Trim(boxText(box));
    setBoxText(box, name);
    const QByteArray boxName = box.toLatin1();
    if (name.isEmpty()) {
        warn(QStringLiteral("Please specify Probe %1 Name!").arg(number));
        focus(boxName.constData());
        return false;
    }
    // The name becomes part of a file path, so its characters are checked before the path is
    // built.
    for (QChar c : name)
        if (!tmpl::IsValidNameChar(c)) {
            warn(QStringLiteral("Illegal Probe Name!\r\nPlease use the A-Z, a-z, 0-9 characters or '-' sign"));
            focus(boxName.constData());
            return false;
        }
    const QString path = m_probeFolder + name + QStringLiteral(".pr1");
    if (!tmpl::ProbeFileExists(path)) {
        // Written beside the target and put in place when whole.
        try {
            tmpl::WriteProbeFile(path);
        } catch (const vb::Error&) {
            warn(QStringLiteral("The probe file could not be written!"));
        }
    }
    // Comes after the checks, so a refused name leaves the parameter unchanged.
    m_inspector->param(param)->setValue(vb::Variant(name));
    return true;
}

bool ProbeForm::SaveProbe()
{
    // One box at a time: a key pressed at a box below waits for its answer.
    const tmpl::HotKeysAtRest resting(hotKeySource());
    // Box 2 is not looked at until box 1 has passed, so one warning shows at a time. If box 2 is
    // then refused, probe 1's name is already stored.
    return saveOne(QStringLiteral("EditBox1"), QStringLiteral("ProbeName1"), 1)
           && saveOne(QStringLiteral("EditBox2"), QStringLiteral("ProbeName2"), 2);
}

// Going back saves as well, so an empty or illegal name holds the user on this page.
void ProbeForm::CmdButton1_Click()
{
    if (SaveProbe())
        m_appNotifier->DoBackStep();
}

void ProbeForm::CmdButton2_Click()
{
    if (SaveProbe())
        m_appNotifier->DoNextStep();
}

// Leaves without SaveProbe(), so names typed since the last save are not stored.
void ProbeForm::CmdButton3_Click()
{
    m_appNotifier->DoExitApp();
}

// Moves the focus in a ring: EditBox1, EditBox2, CmdButton3, CmdButton1, CmdButton2 and round
// again. A locked box is passed over, so in DGS mode CmdButton2 leads to CmdButton3. From another
// control the focus stays put, and other keys go to the base page.
void ProbeForm::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    if (KeyIndex != tmpl::hkFocus) {
        WizardPage::m_chimet_HotKeyPressed(KeyIndex);
        return;
    }
    forms::Control* active = ActiveControl();
    if (!active)
        return;
    const QString from = active->Name();
    const char* to = nullptr;
    if (from == u"EditBox1")
        to = locked(QStringLiteral("EditBox2")) ? "CmdButton3" : "EditBox2";
    else if (from == u"EditBox2")
        to = "CmdButton3";
    else if (from == u"CmdButton3")
        to = "CmdButton1";
    else if (from == u"CmdButton1")
        to = "CmdButton2";
    else if (from == u"CmdButton2")
        to = locked(QStringLiteral("EditBox1")) ? "CmdButton3" : "EditBox1";
    if (to)
        focus(to);
}

} // namespace pesko06

#include "moc_probeform_pesko.cpp"
