/*
 * Lays out and runs the on-line imaging window by adding to the template's form. design() sizes
 * the window and creates the strip, Form_Load moves the window into its area and sets the
 * captions, and Form_Resize places the image and then the buttons. Saving starts in cmdSave_Click,
 * and resumeAfterSave undoes the busy state.
 */
#include "inspform_brisel.h"


#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/rounding.h>

namespace brisel06 {

using forms::Screen;

namespace {

const QString kModeZeroCaption = QStringLiteral("Sorvik 2006 Imaging");

// The centred area (pixels) whose right part the window takes, and the window.
constexpr double kAreaWidth = 640, kAreaOffset = 206;
// The width comes to 640 - 206 = 434.
constexpr double kWidth = kAreaWidth - kAreaOffset, kHeight = 444;
// Design sizes in pixels: the imaging control, the strip, the buttons.
constexpr double kImageWidth = 330, kImageHeight = 350;
constexpr double kStripWidth = 85;
constexpr double kButtonWidth = 80;

} // namespace

InspForm::InspForm(tmpl::Module& module) : tmpl::InspForm(module) {}
InspForm::~InspForm() = default;

forms::Control& InspForm::strip()
{
    return window(QStringLiteral("IColScale1"));
}

com::Ref<brantle06::_IColScale> InspForm::colourScale() const
{
    return IColScale1.as<brantle06::_IColScale>();
}

// ---- window -------------------------------------------------------------------

void InspForm::design()
{
    tmpl::InspForm::design();
    sizeOwnLayout(kWidth, kHeight, kImageWidth, kImageHeight, kButtonWidth);
    // The strip's left edge is 434 - 5 - 85 = 344, which leaves 5 pixels free at the right.
    IColScale1 = placeOwnStrip(kWidth - 5 - kStripWidth, 5, kStripWidth, kImageHeight);
}

void InspForm::Form_Load()
{
    m_busy = false;
    moveIntoArea(kWidth, kHeight, kAreaWidth, kAreaOffset);
    SetCaptions();
}

void InspForm::Form_Resize()
{
    placeImageBesideStrip();
    forms::Control& back = window(QStringLiteral("cmdBack"));
    // The row is built from Back: Save and Clear each read the place of the button moved just
    // before, so the order of the moves matters.
    back.Move(5, optSide->Top() + optSide->Height() + 5);
    forms::Control& exit = window(QStringLiteral("cmdExit"));
    exit.Move(ScaleWidth() - 5 - exit.Width(), back.Top());
    forms::Control& save = window(QStringLiteral("cmdSave"));
    save.Move(back.Left() + back.Width() + 4, back.Top());
    forms::Control& clear = window(QStringLiteral("cmdClear"));
    clear.Move(save.Left() + save.Width() + 4, back.Top());
    const double clearRight = clear.Left() + clear.Width();
    // Zoom fills what is left between Clear and Exit. With Clear ending at 253 and Exit starting
    // at 349 it starts at 257 and is 88 + 2 = 90 wide, ending 2 short of Exit.
    window(QStringLiteral("cmdZoom"))
        .Move(clearRight + 4, back.Top(), vb::Round(exit.Left() - clearRight - 8) + 2);
}

void InspForm::Fenwright1_ModeChanged(int32_t Mode)
{
    if (Mode == 0)
        setCaption(kModeZeroCaption);
    else
        tmpl::InspForm::Fenwright1_ModeChanged(Mode);
}

// ---- set-up and zoom --------------------------------------------------------------

double InspForm::smallWindowLeft()
{
    return areaLeft(kAreaWidth);
}

void InspForm::placeBesideZoomed(forms::Control& image)
{
    // Leaves the same gap right of the image as on its left: an image at 5 and 600 wide puts the
    // strip at 610.
    strip().Move(2 * image.Left() + image.Width(), image.Top());
}

// ---- saving a scan ------------------------------------------------------------

void InspForm::cmdSave_Click()
{
    Screen.setMousePointer(forms::vbHourglass);
    saveKeepingViews(LangString(542));
}

void InspForm::resumeAfterSave()
{
    // Wrapped one by one, so that a failing ResumeScan still lets the hourglass from cmdSave_Click
    // go.
    vb::quietly([&] { m_busy = false; });
    vb::quietly([&] { fenwright(u"ResumeScan"); });
    vb::quietly([&] { focusImage(); });
    vb::quietly([&] { Screen.setMousePointer(forms::vbDefault); });
}

} // namespace brisel06

#include "moc_inspform_brisel.cpp"
