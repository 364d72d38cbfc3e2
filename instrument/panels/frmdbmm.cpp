/*
 * Steps a dB/mm value that is stored in the A-scan control alone; the form keeps just a step table
 * and an index. Step events, arrow keys and the OFF button all end in setDBMM, which writes to the
 * control and asks for a repaint, and the paint handler reads the value back. Changes therefore
 * take effect at once, and OK merely closes the form.
 */
#include "panels/frmdbmm.h"

#include "context.h"
#include "panels/frmshared.h"
#include "panels/korin34pr_state.h"

#include <com/events.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

namespace dravik36 {

void frmDBMM::design()
{
    dialogFrame(*this, 3330, 1245);
    Label1 = addCaptionLabel(*this, QStringLiteral("Label1"), 60, 60, 1695, 255);
    Label1->setCaption(QStringLiteral("dB/mm"));
    Picture1 = addValueBox(*this, QStringLiteral("Picture1"), 60, 315, 1695, 330);
    IParamControl1 = addParamControl(*this, QStringLiteral("IParamControl1"), 1815, 60);
    com::connectEvents(com::qobjectOf(IParamControl1.get()), this, u"IParamControl1");
    const forms::FontDesc buttons = gdi::makeFont(QStringLiteral("MS Sans Serif"), 9.75f, true);
    Command1 = add<forms::CommandButton>(QStringLiteral("Command1"));
    Command1->Move(60, 720, 1245, 405);
    Command1->setCaption(QStringLiteral("OK"));
    Command1->setFont(buttons);
    Command1->setDefault(true);
    QObject::connect(Command1, &forms::Control::Click, this, [this] { Unload(); });
    Command2 = add<forms::CommandButton>(QStringLiteral("Command2"));
    Command2->Move(1380, 720, 1245, 405);
    Command2->setCaption(QStringLiteral("OFF"));
    Command2->setFont(buttons);
    QObject::connect(Command2, &forms::Control::Click, this, [this] {
        // Off is simply a correction of 0, not a state of its own, so stepping up starts again
        // from there.
        setDBMM(0);
        focusQuietly(*Picture1);
    });
    followFocus(*Picture1, *Label1);
    QObject::connect(Picture1, &forms::Control::KeyDown, this, &frmDBMM::Picture1_KeyDown);
    QObject::connect(Picture1, &forms::PictureBox::Paint, this, [this] { Picture1_Paint(); });
}

void frmDBMM::Form_Load()
{
    subscribeHotKeys(*this);
    // The table and its first index must be set before showCaption, which looks up the current
    // step.
    m_steps = dbmmSteps(context().UnitFactor);
    m_stepIndex = m_steps.first;
    showCaption();
    const PanelState& shared = panelState();
    // The shared state holds the lower right corner, so the form's own size is subtracted: a right
    // edge of 9000 and a width of 3000 give a left edge of 6000.
    Move(shared.DBMMRight - Width(), shared.DBMMBottom - Height());
    Picture1->Refresh();
}

void frmDBMM::Form_Resize() { focusQuietly(*Picture1); }

void frmDBMM::Form_QueryUnload(int&, int) { dropHotKeys(*this); }

void frmDBMM::showCaption()
{
    Label1->setCaption(QStringLiteral("dB/") + context().UnitText + QStringLiteral("   ")
                       + vb::CStr(vb::Round(stepSize(), 3)));
}

// Without an A-scan control the write is skipped, and the repaint shows 0.
void frmDBMM::setDBMM(float v)
{
    if (const auto& ascan = panelState().DBMMAScan)
        ascan->setDBMM(v);
    Picture1->Refresh();
}

// A missing A-scan control counts as 0. The upper limit comes from the step table, so it follows
// the unit.
void frmDBMM::IParamControl1_ValueUp()
{
    const auto& ascan = panelState().DBMMAScan;
    setDBMM(dbmmUp(ascan ? ascan->DBMM() : 0, stepSize(), m_steps.maximum));
    focusQuietly(*Picture1);
}

void frmDBMM::IParamControl1_ValueDown()
{
    const auto& ascan = panelState().DBMMAScan;
    setDBMM(dbmmDown(ascan ? ascan->DBMM() : 0, stepSize()));
    focusQuietly(*Picture1);
}

void frmDBMM::IParamControl1_StepChange()
{
    // Wraps at the actual length of the table, because the steps depend on the unit factor.
    m_stepIndex = int16_t((m_stepIndex + 1) % int(m_steps.sizes.size()));
    showCaption();
    focusQuietly(*Picture1);
}

void frmDBMM::Picture1_KeyDown(int& KeyCode, int)
{
    if (KeyCode == forms::vbKeyUp || KeyCode == forms::vbKeyRight)
        IParamControl1_ValueUp();
    else if (KeyCode == forms::vbKeyDown || KeyCode == forms::vbKeyLeft)
        IParamControl1_ValueDown();
}

void frmDBMM::Picture1_Paint()
{
    const auto& ascan = panelState().DBMMAScan;
    printCentred(*Picture1, vb::CStr(vb::Round(ascan ? ascan->DBMM() : 0.0f, 3)));
}

void frmDBMM::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    if (KeyIndex != 1)
        return;
    // An error from the control is dropped here, so that it does not travel back to whoever raised
    // the hot key.
    try {
        IParamControl1->ChangeStep();
    } catch (const com::Error&) {
    }
}

} // namespace dravik36

#include "moc_frmdbmm.cpp"
