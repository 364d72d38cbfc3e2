// The board driver's windows: the large panel, the medium and the small
// A-scan window, their placement, hiding and the notifications of the
// A-scan window.
#include "context.h"
#include "korin34.h"
#include "korin34dig.h"
#include "prmodule.h"
#include "windows.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/form.h>

namespace dravik36 {

// Only one window may be open at a time: a second call, or a call while the A-scan window is up,
// returns before Fire or any other effect.
void Korin34::ShowLargeWindow()
{
    if (PRForm || SmallPRForm || !windows().makeLargePanel)
        return;
    Fire(vb::True);
    // The member has to be filled before showLargePanel, which reads its buttons and form from
    // PRForm. If that throws, the pointer moves to a local, so PRForm is null again and a later
    // call can pass the check above.
    PRForm = windows().makeLargePanel();
    com::connectEvents(&PRForm->form(), this, u"PRForm");
    PRForm->AttachDravik(this);
    try {
        showLargePanel();
    } catch (...) {
        // A panel that could not be built (a control library missing) is
        // dropped whole; the caller gets the error.
        std::unique_ptr<LargePanel> failed = std::move(PRForm);
        // Cut before the rethrow destroys the panel, so its form can't signal this object while it
        // goes down.
        disconnect(&failed->form(), nullptr, this, nullptr);
        throw;
    }
}

void Korin34::showLargePanel()
{
    forms::CommandButton* special = PRForm->CmdTbs();
    // Either a caption or a picture is enough to make the special button usable; with neither it
    // is blanked and disabled.
    if (specialCaption_.isEmpty() && !specialPic_) {
        special->setCaption(QString());
        special->setPicture(QImage());
        special->setEnabled(false);
    } else {
        special->setCaption(specialCaption_);
        special->setPicture(specialPic_ ? specialPic_->image() : QImage());
        special->setEnabled(true);
    }
    if (DGSButton)
        disconnect(DGSButton, nullptr, this, nullptr);
    DGSButton = PRForm->CmdDGS();
    if (DGSButton)
        connect(DGSButton, &forms::Control::Click, this, &Korin34::onDGSButtonClick);

    PRForm->form().Show();
    PRForm->form().ZOrder(0);
    Fire(vb::True);
}

void Korin34::ShowMediumWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition)
{
    showAScanWindow(false, FrmLeft, FrmTop, FrmPosition);
}

void Korin34::ShowSmallWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition)
{
    showAScanWindow(true, FrmLeft, FrmTop, FrmPosition);
}

// Builds the window for both sizes: choose the zoom behaviour, hand the control to the digital
// half, place the window, load the stored settings, then show it. Like the large panel, it does
// nothing while either window exists.
void Korin34::showAScanWindow(bool small, float FrmLeft, float FrmTop, const vb::Variant& FrmPosition)
{
    if (PRForm || SmallPRForm || !windows().makeAScanWindow)
        return;
    Fire(vb::True);
    SmallPRForm = windows().makeAScanWindow();
    com::connectEvents(&SmallPRForm->form(), this, u"SmallPRForm");
    SmallPRForm->AttachDravik(this);
    forms::Form& window = SmallPRForm->form();
    _DPirel35* control = SmallPRForm->Pirel35();

    if (small) {
        if (allowSmallZoom_) {
            control->AllowSmallZoom();
            control->NoZoomGain();
            window.setEnabled(true);
        } else {
            window.setEnabled(false);
        }
    } else {
        control->setSmallScreen(vb::False);
    }
    need(m_myDigital).setAScan(com::Ref<_DPirel35>(control));
    if (small) {
        // Comes after setAScan, because the digital half needs the control before it can apply
        // settings to it.
        m_myDigital->ApplyAScanSettings();
        control->setSmallScreen(vb::True);
    }
    if (multilanguageID_ > 0)
        window.setCaption(LoadLangString(multilanguageID_, 107));

    // The point is a corner of the window; a and b its designed size for that.
    const double a = small ? 3105 : 3535;
    const double b = small ? 2790 : 3535;
    const double width = small ? 3105 : 6100;
    const double height = small ? 2790 : 3535;
    const double L = FrmLeft, T = FrmTop;
    // Moves the point back by the designed size, stopping at 0. For the small window at L = 5000,
    // T = 4000 this gives 1895 and 1210, so position 2 puts its lower right corner on the point; L
    // = 2000 gives 0.
    const double L1 = std::max(0.0, L - a), T1 = std::max(0.0, T - b);
    if (vb::IsMissing(FrmPosition)) {
        if (small) {
            forms::Control* ascanWindow = SmallPRForm->Pirel35Window();
            window.Move(L, T, ascanWindow->Width() + 90, ascanWindow->Height() + 375);
        } else {
            window.Move(L, T, 6100, 3535);
        }
    } else {
        // A position other than 0 to 4 matches no branch, and the window stays where it was
        // created.
        const double position = vb::CDbl(FrmPosition);
        if (position == 0)
            window.Move(L, T, width, height);
        else if (position == 1)
            window.Move(L1, T, width, height);
        else if (position == 2)
            window.Move(L1, T1, width, height);
        else if (position == 3)
            window.Move(L, T1, width, height);
        else if (position == 4)
            window.Move(L + L1 / 2, T + T1 / 2, width, height);
    }

    InitializeFromRegistry(vb::Variant::missing());
    window.Show();
    window.ZOrder(0);
    Fire(vb::True);
}

// Settings are saved only for the large panel, and while it still exists. Fire(False) is sent even
// when no window was open.
void Korin34::HidePRWindow()
{
    if (PRForm) {
        SaveToRegistry();
        releaseLargePanel();
    }
    if (SmallPRForm)
        releaseAScanWindow();
    Fire(vb::False);
}

void Korin34::releaseLargePanel()
{
    if (!PRForm)
        return;
    // The member is emptied before Unload, so code that runs during the unload already finds no
    // window. The local destroys the panel on return.
    std::unique_ptr<LargePanel> panel = std::move(PRForm);
    disconnect(&panel->form(), nullptr, this, nullptr);
    panel->form().Unload();
}

void Korin34::releaseAScanWindow()
{
    if (!SmallPRForm)
        return;
    std::unique_ptr<AScanWindow> window = std::move(SmallPRForm);
    disconnect(&window->form(), nullptr, this, nullptr);
    window->form().Unload();
}

// Changes visibility only: the window, its connections and its settings stay, unlike in
// HidePRWindow. Without a window the call has no effect.
void Korin34::ShowHidePR(vb::Bool ShowState)
{
    if (PRForm)
        PRForm->form().setVisible(bool(ShowState));
    else if (SmallPRForm)
        SmallPRForm->form().setVisible(bool(ShowState));
}

// The choice is remembered for the next small window and, if an A-scan window is open, applied to
// it at once.
void Korin34::setAllowSmallZoom(vb::Bool v)
{
    allowSmallZoom_ = v;
    if (!SmallPRForm)
        return;
    if (v)
        SmallPRForm->Pirel35()->AllowSmallZoom();
    else
        SmallPRForm->Pirel35()->DisableSmallZoom();
    SmallPRForm->form().setEnabled(bool(v));
}

void Korin34::SmallPRForm_DeactivateMe()
{
    notify(1000);
}

void Korin34::SmallPRForm_ZoomIn()
{
    notify(1001);
}

void Korin34::SmallPRForm_ZoomOut()
{
    notify(1002);
}

} // namespace dravik36
