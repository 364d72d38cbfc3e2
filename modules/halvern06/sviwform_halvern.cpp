/*
 * Adapts the template's swivel monitor to a smaller page on which the check runs from the start.
 * The template builds its controls first, then this class hides two buttons, moves the rest by
 * name and redraws the sketch to fit. When the page is filled, the limit is taken and the position
 * control set up before the check is started.
 */
#include "sviwform_halvern.h"
#include "place_halvern.h"

#include <inspector.h>
#include <sketches.h>

#include <forms/controls.h>
#include <forms/picturebox.h>

namespace halvern06 {

SviwForm::SviwForm(tmpl::Module& module) : tmpl::SviwForm(module) {}
SviwForm::~SviwForm() = default;

void SviwForm::design()
{
    tmpl::SviwForm::design();
    Move(Left(), Top(), 6720, 3210);
    // Monitoring cannot be switched off here.
    for (const char* name : {"CmdButton1", "CmdButton2"}) {
        forms::Control* c = controlNamed(QString::fromLatin1(name));
        c->setVisible(false);
        c->setEnabled(false);
    }
    // Places are in the same units as the form's 6720 by 3210. Veltimer's top at 3300 lies below
    // the form's height, which keeps it out of view.
    const Place places[] = {
        {"Picture1", 120, 75, 2760, 2400},   {"Label2", 3450, 135, 3135, 255},
        {"Picture3", 3450, 375, 3120, 375},  {"Label1", 3450, 855, 3135, 255},
        {"Picture2", 3450, 1110, 3120, 375}, {"Label4", 3465, 1590, 2850, 480},
        {"Picture5", 3480, 2055, 2805, 375}, {"ISpin1", 6315, 1575, 255, 855},
        {"CmdButton5", 105, 2610, 1425, 525}, {"CmdButton4", 3765, 2610, 1425, 525},
        {"CmdButton3", 5250, 2610, 1425, 525}, {"Veltimer", 120, 3300, 3000, 300},
    };
    // Auto-sizing goes off so that the box keeps the size from the table; the sketch is made after
    // the move because it is drawn to the box's final size.
    Picture1->setAutoSize(false);
    for (const Place& p : places)
        controlNamed(QString::fromLatin1(p.name))->Move(p.left, p.top, p.width, p.height);
    // The sketch drawn for the smaller box.
    Picture1->setPicture(tmpl::SwivelSketch(Picture1->imageRect().size()));
}

void SviwForm::FillControls()
{
    keepInRange(*m_inspector->SviwCheck(), 0, 1);
    m_limit = TakeLimit();
    SetUpPositionControl();
    m_checkOn = 1;
    startCheck();
    Picture3->Refresh();
    m_firstPaint = true;
}

void SviwForm::Picture3_Paint()
{
    printCentred(*Picture3, LangString(126));
}

void SviwForm::CmdButton5_Click()
{
    m_inspector->EnableAngle(vb::False);
    m_inspector->EnableCoordinate(vb::False);
    m_appNotifier->DoExitApp();
}

QStringList SviwForm::focusOrder() const
{
    // The two hidden buttons are left out of the order.
    return {QStringLiteral("Picture5"), QStringLiteral("CmdButton5"), QStringLiteral("CmdButton4"),
            QStringLiteral("CmdButton3")};
}

QStringList SviwForm::enterTargets() const
{
    return {QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"), QStringLiteral("CmdButton5")};
}

} // namespace halvern06

#include "moc_sviwform_halvern.cpp"
