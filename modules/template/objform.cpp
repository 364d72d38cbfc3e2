/*
 * Builds the wizard page of text boxes from a table of rows and passes its two button clicks to
 * the notifier. design creates the layout with English captions, and SetCaptions later replaces
 * the button and box captions. The rows given to the constructor decide which boxes appear, so a
 * derived page can supply its own table and reuse the rest.
 */
#include "objform.h"

#include "inspector.h"

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/timer.h>

namespace tmpl {

namespace {

// The boxes in the order they are filled and written back; the labels
// stand just above them.
constexpr TextBoxRow kObjectBoxes[] = {
    {"JobNo", "Label1", 102, "Job No:", 165, 255, 2700, 330},
    {"Date", "Label2", 103, "Date:", 165, 810, 2700, 330},
    {"Object", "Label3", 104, "Object Under Test:", 165, 1380, 2700, 330},
    {"Manufacturer", "Label4", 105, "Manufacturer:", 165, 1935, 2700, 330},
    {"InspSite", "Label5", 106, "Inspection Site:", 165, 2505, 2700, 330},
    {"Company", "Label6", 107, "Inspecting Company:", 165, 3060, 2700, 330},
    {"Location", "Label9", 110, "Location:", 3195, 255, 2700, 330},
    {"DrawNo", "Label8", 109, "Drawing No / Position:", 3195, 810, 2700, 330},
    {"WeldMethod", "Label7", 108, "Welding Method:", 3195, 1380, 2700, 330},
    {"Material", "Label10", 111, "Material:", 3195, 1935, 2700, 330},
    {"SurfCond", "Label11", 247, "Surface condition:", 3195, 2505, 2700, 330},
    {"Inspector", "Label12", 112, "Inspector:", 3195, 3060, 2700, 330},
    {"Comments", "Label13", 113, "Comments:", 6165, 270, 3060, 3105},
};

} // namespace

ObjForm::ObjForm(Module& module) : TextBoxPage(module, kObjectBoxes) {}

ObjForm::ObjForm(Module& module, std::span<const TextBoxRow> rows) : TextBoxPage(module, rows) {}

// The table has static storage, so the span stays valid for the whole run.
std::span<const TextBoxRow> ObjForm::templateRows()
{
    return kObjectBoxes;
}

ObjForm::~ObjForm() = default;

void ObjForm::design()
{
    // The box and button names used from here on must match those in SetCaptions, focusOrder and
    // the row table, since controls are found by name.
    designPage(QStringLiteral("Describe the Object Under Test..."), 9465, 5955);
    gdi::FontDesc font = Font();
    font.Name = QStringLiteral("Arial");
    font.Size = 9;
    font.Bold = true;
    setFont(font);
    // The middle name is empty because this page has no Back button.
    setStandardButtons(QStringLiteral("CmdButton2"), QString(), QStringLiteral("CmdButton1"));
    placeBoxes();
    placeButtons();
    setCaptionOf(QStringLiteral("CmdButton1"), QStringLiteral("Exit [4]"));
    setCaptionOf(QStringLiteral("CmdButton2"), QStringLiteral("Next >"));
    placeKeyboard(1725, 3465, 6015, 2370);
    addKeyButtons(4800, 6120);
    addDeferralTimer(QStringLiteral("Timer1"));
}

// Called from design, so an override moves the buttons without repeating the rest of the layout.
void ObjForm::placeButtons()
{
    placeCmdButton(QStringLiteral("CmdButton1"), 180, 5340, 1230, 525);
    placeCmdButton(QStringLiteral("CmdButton2"), 8010, 4320, 1230, 525);
}

void ObjForm::Form_Load()
{
    // Pending events are handled before the base class loads the page.
    forms::DoEvents();
    WizardPage::Form_Load();
}

void ObjForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("CmdButton1"), exitCaption());
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    setBoxCaptions();
}

QStringList ObjForm::focusOrder() const
{
    return boxesThen({QStringLiteral("CmdButton1"), QStringLiteral("CmdButton2")});
}

void ObjForm::CmdButton1_Click()
{
    // Without a notifier the click does nothing. The controller acts before the call returns, so
    // code placed after it could not count on the page still being loaded.
    if (m_appNotifier)
        m_appNotifier->DoExitApp();
}

void ObjForm::CmdButton2_Click()
{
    if (m_appNotifier)
        m_appNotifier->DoNextStep();
}

} // namespace tmpl

#include "moc_objform.cpp"
