/*
 * Lets the user step an instrument's firing level up or down, with immediate effect. Arrow keys
 * and the up and down events of the parameter control end in step(), which writes the new level to
 * the instrument and redraws the value box from what the instrument then reports. Without an
 * attached instrument, stepping and painting do nothing. Unloading hands the hot keys back to the
 * opener and forgets the instrument.
 */
#include "panels/frmpulseamp.h"

#include "panels/frmcalc.h"
#include "panels/frmshared.h"
#include "panels/korin34pr_state.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <vb/numtext.h>

namespace dravik36 {

void frmPulseAmp::design()
{
    dialogFrame(*this, 3330, 1245);
    Label1 = addCaptionLabel(*this, QStringLiteral("Label1"), 60, 60, 1695, 255);
    Label1->setCaption(QStringLiteral("Firing Level"));
    Picture1 = addValueBox(*this, QStringLiteral("Picture1"), 60, 315, 1695, 330);
    IParamControl1 = addParamControl(*this, QStringLiteral("IParamControl1"), 1815, 60);
    // Events arrive by name, so the slots must keep the IParamControl1_ prefix.
    com::connectEvents(com::qobjectOf(IParamControl1.get()), this, u"IParamControl1");
    Command1 = add<forms::CommandButton>(QStringLiteral("Command1"));
    Command1->Move(60, 720, 1245, 405);
    Command1->setCaption(QStringLiteral("OK"));
    forms::FontDesc f = Command1->Font();
    f.Size = 9.75f;
    f.Bold = true;
    f.Weight = 700;
    Command1->setFont(f);
    Command1->setDefault(true);
    Command1->setCancel(true);
    QObject::connect(Command1, &forms::Control::Click, this, [this] { Unload(); });

    followFocus(*Picture1, *Label1);
    QObject::connect(Label1, &forms::Control::Click, this, [this] { focusQuietly(*Picture1); });
    QObject::connect(Picture1, &forms::Control::KeyDown, this, [this](int& KeyCode, int) {
        if (KeyCode == forms::vbKeyUp || KeyCode == forms::vbKeyRight)
            step(+1);
        else if (KeyCode == forms::vbKeyDown || KeyCode == forms::vbKeyLeft)
            step(-1);
    });
    QObject::connect(Picture1, &forms::PictureBox::Paint, this, [this] {
        // The stored level counts from 0, so a stored 17 is shown as 18.
        if (m_dravik)
            printCentred(*Picture1, vb::CStr(int16_t(m_dravik->FiringLevel() + 1)));
    });
}

void frmPulseAmp::Form_Load()
{
    subscribeHotKeys(*this);
    const PanelState& shared = panelState();
    // The shared edges are in twips: a right edge at 12000 puts this 3330 wide dialog at 8670.
    Move(shared.PulseAmpRight - Width(), shared.PulseAmpBottom - Height());
    setTopMost(true);
    Picture1->Refresh();
}

void frmPulseAmp::Form_Resize() { focusQuietly(*Picture1); }

void frmPulseAmp::Form_Deactivate() { Unload(); }

void frmPulseAmp::Form_QueryUnload(int&, int)
{
    // Unsubscribing comes first so that the dialog and the opener don't both hear the keypad.
    // Clearing the callback afterwards keeps a second unload from returning the keys again.
    dropHotKeys(*this);
    if (ReturnHotKeys)
        ReturnHotKeys();
    ReturnHotKeys = nullptr;
    m_dravik = nullptr;
}

void frmPulseAmp::IParamControl1_ValueUp() { step(+1); }
void frmPulseAmp::IParamControl1_ValueDown() { step(-1); }

void frmPulseAmp::step(int direction)
{
    if (!m_dravik)
        return;
    // An empty result leaves the level and the display as they are.
    const auto level = firingLevelStep(m_dravik->FiringLevel(), direction);
    if (!level)
        return;
    m_dravik->setFiringLevel(*level);
    Picture1->Refresh();
    focusQuietly(*Picture1);
}

void frmPulseAmp::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    if (KeyIndex == 1 && !Picture1->hasFocus())
        focusQuietly(*Picture1);
}

} // namespace dravik36

#include "moc_frmpulseamp.cpp"
