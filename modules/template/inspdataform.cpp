/*
 * Lays out a wizard page of seven text boxes, a keyboard and three buttons. One table gives the
 * boxes to the base class, while the buttons only pass requests to m_appNotifier. The controller
 * listening there unloads this page and decides what opens next.
 */
#include "inspdataform.h"

#include "inspector.h"

#include <forms/controls.h>
#include <forms/timer.h>

namespace tmpl {

namespace {

// The boxes in the order they are filled and written back.
constexpr TextBoxRow kInspDataBoxes[] = {
    {"Specification", "Label1", 119, "Specification:", 1860, 315, 2700, 330},
    {"ScanPos", "Label2", 118, "Scanning Position:", 1860, 870, 2700, 330},
    {"TransCor", "Label3", 117, "Transfer Correction:", 1860, 1440, 2700, 330},
    {"TestClass", "Label9", 114, "Test Class:", 4890, 315, 2700, 330},
    {"CorVal", "Label8", 115, "Correction Value V1 or V2:", 4890, 870, 2700, 330},
    {"Couplant", "Label7", 116, "Couplant", 4890, 1440, 2700, 330},
    {"Scope", "Label13", 120, "Scope of the Test:", 1860, 2025, 5745, 1425},
};

} // namespace

InspDataForm::InspDataForm(Module& module) : TextBoxPage(module, kInspDataBoxes) {}

InspDataForm::~InspDataForm() = default;

void InspDataForm::design()
{
    designPage(QStringLiteral("Inspection Data"), 9450, 5940, movable());
    // The names go in as Next, Back, Exit, not in number order.
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton1"), QStringLiteral("CmdButton3"));
    placeBoxes();
    placeButtons();
    setCaptionOf(QStringLiteral("CmdButton1"), QStringLiteral("< Back [esc]"));
    setCaptionOf(QStringLiteral("CmdButton2"), QStringLiteral("Next >"));
    setCaptionOf(QStringLiteral("CmdButton3"), QStringLiteral("Exit [4]"));
    // Fills the gap between the buttons: 1725 + 6015 = 7740, short of Next at 7905, and its top
    // lies just under the Scope box, which ends at 2025 + 1425 = 3450.
    placeKeyboard(1725, 3465, 6015, 2370);
    addKeyButtons(4800, 6120);
    addDeferralTimer(QStringLiteral("Timer1"));
}

void InspDataForm::placeButtons()
{
    placeCmdButton(QStringLiteral("CmdButton1"), 195, 4320, 1440, 525);
    placeCmdButton(QStringLiteral("CmdButton2"), 7905, 4320, 1440, 525);
    placeCmdButton(QStringLiteral("CmdButton3"), 195, 5325, 1440, 525);
}

void InspDataForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    setCaptionOf(QStringLiteral("CmdButton1"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton3"), exitCaption());
    setBoxCaptions();
}

void InspDataForm::AttachInspector(Inspector& TheInspector)
{
    // The captions again, then as every page.
    SetCaptions();
    WizardPage::AttachInspector(TheInspector);
}

QStringList InspDataForm::focusOrder() const
{
    return boxesThen({QStringLiteral("CmdButton1"), QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3")});
}

void InspDataForm::CmdButton1_Click()
{
    // The controller sets the notifier only after Load, so an earlier click does nothing.
    if (m_appNotifier)
        m_appNotifier->DoBackStep();
}

// In the template's table this step leads to the instrument's large window, not to another page.
void InspDataForm::CmdButton2_Click()
{
    if (m_appNotifier)
        m_appNotifier->DoNextStep();
}

// The controller stops the instrument before it unloads this page, then closes its own window from
// a timer.
void InspDataForm::CmdButton3_Click()
{
    if (m_appNotifier)
        m_appNotifier->DoExitApp();
}

} // namespace tmpl

#include "moc_inspdataform.cpp"
