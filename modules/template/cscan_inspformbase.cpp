/*
 * Gives the on-line map windows their shared captions and a single way out. Exit and the closing
 * of the window both run cmdExit_Click, which asks about an unsaved scan, lets go of the
 * instrument and ends the wizard as its last step.
 */
#include "cscan_inspformbase.h"

#include "inspector.h"

#include <forms/vbconst.h>
#include <vb/error.h>
#include <instrument/interface/dravik36.h>

namespace tmpl::cscan {

namespace {

constexpr int kBusyPointer = 99; // the custom pointer

} // namespace

InspFormBase::InspFormBase(Module& module) : WizardPage(module) {}
InspFormBase::~InspFormBase() = default;

void InspFormBase::SetCaptions()
{
    setCaptionOf(QStringLiteral("CmdUnzoom"), LangString(328) + QStringLiteral(" [ESC]"));
    setCaptionOf(QStringLiteral("Command1"), QStringLiteral("Command1"));
    setCaptionOf(QStringLiteral("cmdBack"), backCaption());
    setCaptionOf(QStringLiteral("cmdSave"), LangString(332));
    setCaptionOf(QStringLiteral("cmdExit"), exitCaption());
    // The second number is the key shown with the text; 2 and 3 match the hot-key codes MapWindow
    // answers with Clear and Zoom.
    setCaptionOf(QStringLiteral("cmdClear"), keyCaption(334, 2));
    setCaptionOf(QStringLiteral("cmdZoom"), keyCaption(335, 3));
}

void InspFormBase::NewCaption_1()
{
    setMousePointer(forms::vbDefault);
    setCaption(QStringLiteral("Sorvik On-Line Imaging"));
}

void InspFormBase::NewCaption_2()
{
    setMousePointer(kBusyPointer);
    setCaption(LangString(338));
}

bool InspFormBase::ConfirmDiscard()
{
    // Both callbacks reach virtual methods, so the derived window decides how recording is held
    // and how the scan is saved.
    return m_scan.ConfirmDiscard(*this, [this](bool held) { holdRecording(held); }, [this] { cmdSave_Click(); });
}

void InspFormBase::windowClosing()
{
    vb::quietly([&] { cmdExit_Click(); });
}

void InspFormBase::cmdExit_Click()
{
    if (!ConfirmDiscard())
        return;
    m_scan.cleared();
    // The instrument is told to drop the sink before the window gives up its own reference, so no
    // notification is sent to a window on its way out.
    if (m_dravik)
        m_dravik->setNotifyObject(nullptr);
    myNotify.reset();
    if (m_inspector)
        m_inspector->OutputNoiseLevel(0);
    if (m_dravik)
        m_dravik->HidePRWindow();
    if (m_appNotifier)
        m_appNotifier->DoExitApp();
}

} // namespace tmpl::cscan

#include "moc_cscan_inspformbase.cpp"
