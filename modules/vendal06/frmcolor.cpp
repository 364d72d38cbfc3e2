/*
 * Shows the current colour scale's own panel in a small dialog and remembers three of its settings
 * for Esc. Form_Load takes the snapshot and sizes the window, the first resize creates the panel,
 * and the two buttons serve the Enter and Esc keys.
 */
#include "frmcolor.h"

#include "module_vendal.h"
#include "vendal.h"

#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/vbconst.h>

namespace vendal06 {

frmColor::frmColor(Vendal06Module& module) : m_module(module) {}

// Looked up afresh at each call; with no current scale the dialog opens empty and Esc only closes
// it.
lornet::_DLornet* frmColor::scale() const { return m_module.vendal().CurrentColorScale.get(); }

void frmColor::design()
{
    setCaption(QStringLiteral("Coloring"));
    setScaleMode(forms::vbPixels);
    setBorderStyle(forms::vbFixedToolWindow);
    setShowInTaskbar(false);
    setMoveable(false);
    setBackColor(gdi::RGB(192, 192, 192));
    Command1 = add<forms::CommandButton>(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = add<forms::CommandButton>(QStringLiteral("Command2"));
    Command2->setCancel(true);
    connect(Command1, &forms::Control::Click, this, &frmColor::Command1_Click);
    connect(Command2, &forms::Control::Click, this, &frmColor::Command2_Click);
}

void frmColor::Form_Load()
{
    m_firstResize = true;
    // Puts the buttons beyond the left edge: they are there for their keys, not to be seen.
    for (forms::CommandButton* b : {Command1, Command2})
        b->setLeft(-(b->Width() + 10));
    if (lornet::_DLornet* s = scale()) {
        m_numberOfColors = s->NumberOfColors();
        m_interval = s->Interval();
        m_originLength = s->OriginLength();
    }
    const double tx = forms::Screen.TwipsPerPixelX(), ty = forms::Screen.TwipsPerPixelY();
    Move((forms::Screen.Width() - 580 * tx) / 2, openingTop(150 * ty), 580 * tx, 150 * ty);
}

double frmColor::openingTop(double height) const
{
    return (forms::Screen.Height() - height) / 2;
}

void frmColor::Form_Resize()
{
    // The panel is created once, at the size the window has then; a later resize must not create
    // another over it.
    if (!m_firstResize)
        return;
    m_firstResize = false;
    if (lornet::_DLornet* s = scale())
        s->CreateCSPanel(vb::Variant(hWnd()), 0, 0, int16_t(ScaleWidth()), int16_t(ScaleHeight()), vb::True);
}

void frmColor::Command1_Click() { Unload(); }

void frmColor::Command2_Click()
{
    if (lornet::_DLornet* s = scale()) {
        s->setNumberOfColors(m_numberOfColors);
        s->setInterval(m_interval);
        s->setOriginLength(m_originLength);
    }
    Unload();
}

} // namespace vendal06

#include "moc_frmcolor.cpp"
