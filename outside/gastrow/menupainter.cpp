/*
 * Repaints the menu bars of the window a form sits in and counts the requests. CGastrow only
 * forwards to the control, which holds the count.
 */
#include "menupainter.h"

#include <forms/form.h>

#include <QMenuBar>
#include <QWidget>

namespace gastrow {

void CGastrow::Refresh() try { control().Refresh(); } COM_CATCH
int32_t CGastrow::RefreshCount() const try { return control().RefreshCount(); } COM_CATCH

MenuPainterCtrl::MenuPainterCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this)
{
}

void MenuPainterCtrl::InitProperties()
{
    // Nothing of its own to show: the menu bar is its work.
    setVisible(false);
}

void MenuPainterCtrl::Refresh()
{
    // Counted before the window is looked up, so a call without one still counts. update() merely
    // queues a paint, so several calls in a row may end in one repaint.
    ++m_refreshes;
    if (QWidget* window = Parent().window())
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            bar->update();
}

} // namespace gastrow

#include "moc_menupainter.cpp"
