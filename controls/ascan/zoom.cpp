// The zoomed view: a double click spreads the control over its host window
// (maximised, without caption, every other child hidden) with the readout
// panel at the right edge; the next restores everything. While zoomed the
// control keeps the focus and reports the arrow keys.
#include "freezeindicator.h"
#include "pirel35ctrl.h"
#include "pirel35window.h"

#include <forms/form.h>
#include <forms/vbconst.h>

#include <QApplication>
#include <QWidget>

namespace pirel35 {

namespace {
constexpr int kPanelWidth = 150;
}

void CPirel35Ctrl::OnLButtonDblClk()
{
    // The test stands before the choice of direction, so a mode that forbids zooming in also
    // ignores the double click that would zoom out.
    if ((m_smallScreen && !m_smallZoomAllowed) || m_officeMode)
        return;
    if (m_zoomed)
        ZoomOut();
    else
        ZoomIn();
}

void CPirel35Ctrl::ZoomIn()
{
    if (m_zoomed || !m_window)
        return;
    emit BeforeZoom();
    if (!m_window)
        return; // the host unloaded us in its handler
    QWidget* w = m_window->widget();
    QWidget* parent = w->parentWidget();
    forms::Form& form = m_window->Parent();
    // Style and state are read before the form is changed below; ZoomOut puts them back from these
    // members.
    m_savedBorderStyle = form.BorderStyle();
    m_savedWindowState = form.WindowState();
    form.setBorderStyle(forms::vbBSNone);
    m_savedRect = w->geometry();
    m_hiddenSiblings.clear();
    for (QObject* o : parent->children()) {
        auto* sibling = qobject_cast<QWidget*>(o);
        // isVisibleTo(parent) is false for a sibling the host had hidden itself. Such a one is not
        // recorded, so ZoomOut does not bring it up by mistake.
        if (!sibling || sibling == w || sibling->isWindow() || !sibling->isVisibleTo(parent))
            continue;
        sibling->hide();
        m_hiddenSiblings.emplace_back(sibling);
    }
    if ((m_peakHold || m_frozen) && m_indicator)
        m_indicator->show();
    form.setWindowState(forms::vbMaximized);
    // The maximised size reaches the client area through posted events.
    QCoreApplication::sendPostedEvents();
    // Read after the posted events have run; earlier it would still be the size before maximising.
    m_zoomRect = parent->rect();
    m_zoomed = true;
    if (m_smallScreen)
        DrawBackground();
    m_window->setZoomGeometry(m_zoomRect);
    if (m_indicator)
        m_indicator->setGeometry(4, 4, 32, 32);
    // Taken after setZoomGeometry, from the size the widget has now: a widget twice kWidth wide
    // gives 0.5. The max() keeps a width or height of 0 from dividing by zero.
    m_zoomScaleX = double(kWidth) / std::max(1, w->width());
    m_zoomScaleY = double(kHeight) / std::max(1, w->height());

    const bool a = m_gateA.IsVisible(), b = m_gateB.IsVisible();
    // The panel's gate block starts at row 96, so 180 leaves 84 rows for two lines per gate and
    // 250 leaves 154 for four.
    const int height = !(a || b) ? 100 : m_probeAngle != 0 ? 250 : 180;
    m_zoomPanel.gateMode = (a ? 1 : 0) | (b ? 2 : 0);
    if (m_displayMode != 4) {
        // Create lays the panel out from these settings, so they have to be set before it is
        // called.
        m_zoomPanel.twoRows = m_probeAngle == 0;
        m_zoomPanel.caption = m_gainString;
        m_zoomPanel.noGain = m_noZoomGain;
        m_zoomPanel.Create(w, QRect(w->width() - kPanelWidth, 0, kPanelWidth, height));
    }
    {
        auto lock = lockIfLive();
        PresentTrace();
    }
    m_window->TrySetFocus();
}

void CPirel35Ctrl::ZoomOut()
{
    if (!m_zoomed || !m_window)
        return;
    forms::Form& form = m_window->Parent();
    form.setBorderStyle(m_savedBorderStyle);
    // A form that was minimised comes back as normal.
    form.setWindowState(m_savedWindowState == forms::vbMaximized ? forms::vbMaximized : forms::vbNormal);
    // From here on OnKillFocus no longer pulls the focus back to the control.
    m_zoomed = false;
    if (m_smallScreen)
        DrawBackground();
    m_window->restoreGeometry(m_savedRect, m_smallScreen);
    if (m_indicator)
        m_indicator->setGeometry(2, 2, 32, 32);
    // Siblings the host destroyed meanwhile are simply gone.
    for (const QPointer<QWidget>& sibling : m_hiddenSiblings)
        if (sibling)
            sibling->show();
    m_hiddenSiblings.clear();
    {
        auto lock = lockIfLive();
        PresentTrace();
    }
    emit AfterZoom();
    if (m_displayMode != 4)
        m_zoomPanel.Destroy();
    // The handler of AfterZoom may have unloaded the control, so the window is tested once more.
    if (m_window) {
        QWidget* top = m_window->widget()->window();
        top->raise();
        top->activateWindow();
    }
}

void CPirel35Ctrl::OnKeyDown(int& keyCode)
{
    if (!m_zoomed)
        return;
    int16_t index = 0;
    switch (keyCode) {
    case forms::vbKeyUp: index = 1; break;
    case forms::vbKeyDown: index = 2; break;
    case forms::vbKeyRight: index = 3; break;
    case forms::vbKeyLeft: index = 4; break;
    default: break;
    }
    // The host gets 0 for each key pressed while zoomed, also for those that are not arrows.
    keyCode = 0;
    if (index != 0)
        emit ZoomKey(index);
}

void CPirel35Ctrl::OnKillFocus()
{
    if (m_zoomed && m_window)
        m_window->TrySetFocus();
}

} // namespace pirel35
