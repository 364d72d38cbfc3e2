/*
 * Builds the read-only set-up page and fills it from a Reader. design() creates the labels, the
 * sketch and the four edit boxes, Form_Load() centres the page and SetCaptions() replaces the
 * design-time captions with language texts. AttachReader() then writes the base, the swivel
 * monitoring state and the two angle limits into the boxes. It writes through the box pointers
 * that design() sets, so it has to run after design(). Nothing here writes back to the Reader.
 */
#include "ppsetup_nerrin.h"

#include "sketches_nerrin.h"

#include <pagelook.h>
#include <reader.h>

#include <forms/controlarray.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <QPainter>

namespace nerrin06 {

namespace {

// The microphone bar of the set-up page at the view's size.
QImage SmallMicrophoneBar()
{
    return MicrophoneBarSketch().scaled(184, 54, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

PPSetup::PPSetup(tmpl::Module& module) : tmpl::PPSetup(module) {}

void PPSetup::design()
{
    designPage(QStringLiteral("Sorvik Inspection Setup"), 3390, 4860);
    const char* box = brantle06::kEditBoxProgId;
    addLabel(QStringLiteral("Label4"), QStringLiteral("Base"), 270, 315, 2820, 255, true);
    Picture2 = add<forms::PictureBox>(QStringLiteral("Picture2"));
    Picture2->setBackColor(0x00FFFFFF);
    Picture2->setScaleMode(forms::vbPixels);
    // At 15 units to the pixel, 2820 x 870 is 188 x 58 pixels, so the 184 x 54 sketch leaves two
    // pixels on each side.
    Picture2->Move(270, 540, 2820, 870);
    Picture2->setAutoSize(true);
    Picture2->setPicture(SmallMicrophoneBar());
    EditBox5 = placeWidget(box, QStringLiteral("EditBox5"), 225, 1410, 2925, 315);
    Label1 = &addArray<forms::Label>(QStringLiteral("Label1"));
    // The array has one element, and its index is 8. SetCaptions() reaches the label by that same
    // index, so change both together.
    forms::Label* swivel = Label1->add(8);
    swivel->setCaption(QStringLiteral("Monitoring Probe Swiveling"));
    swivel->setBackStyle(0);
    swivel->setForeColor(tmpl::kNavyText);
    swivel->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
    swivel->setAlignment(forms::vbCenter);
    swivel->Move(225, 2070, 2925, 255);
    EditBox7 = placeWidget(box, QStringLiteral("EditBox7"), 225, 2280, 2925, 315);
    addLabel(QStringLiteral("Label5"), QStringLiteral("Angle Limits, deg"), 555, 2715, 2280, 270, true);
    addLabel(QStringLiteral("Label7"), QStringLiteral("&Max"), 255, 3060, 600, 240)->setAlignment(forms::vbRightJustify);
    EditBox2 = placeWidget(box, QStringLiteral("EditBox2"), 1050, 3000, 2070, 360);
    addLabel(QStringLiteral("Label6"), QStringLiteral("M&in"), 270, 3600, 570, 240)->setAlignment(forms::vbRightJustify);
    EditBox1 = placeWidget(box, QStringLiteral("EditBox1"), 1050, 3555, 2070, 360);
    addCloseButton(780, 4185);
    // Its top of 5580 lies below the page height of 4860, so the button stays out of view and
    // serves the Escape key.
    Command1 = addEscapeButton(QStringLiteral("Command1"), QStringLiteral("Command1"), 2535, 5580, 1065, 510);
}

void PPSetup::Form_Load()
{
    centrePage();
    SetCaptions();
}

void PPSetup::SetCaptions()
{
    Command1->setCaption(QStringLiteral("Command1"));
    setWidgetCaption(CmdButton1, langText(101));
    for (const auto& [name, id] : {std::pair{"Label6", 619}, std::pair{"Label7", 620}, std::pair{"Label5", 621},
                                   std::pair{"Label4", 137}})
        setLabelCaption(QString::fromLatin1(name), id);
    (*Label1)(8)->setCaption(langText(131));
}

void PPSetup::Form_Resize()
{
    tmpl::PPInfoPage::Form_Resize();
}

void PPSetup::AttachReader(tmpl::Reader& TheReader)
{
    const QString u = TheReader.InchFactorString();
    // Millimetres are shown whole and other units with two decimals. Halves go to the even
    // neighbour, so a base of 12.5 mm reads "12 mm" and 13.5 mm reads "14 mm".
    const int d = u == u"mm" ? 0 : 2;
    tmpl::PPWindow::setBoxText(EditBox5, vb::CStr(vb::Round(double(TheReader.Base()->single()), d)) + u' ' + u);
    tmpl::PPWindow::setBoxText(EditBox7, langText(TheReader.param(u"SviwCheck")->integer() == 0 ? 125 : 126));
    // The box numbers run against the layout: EditBox1 sits beside the Min label and EditBox2
    // beside Max.
    tmpl::PPWindow::setBoxText(EditBox1, vb::CStr(TheReader.param(u"TolvarMinSwivelLimit")->integer()));
    tmpl::PPWindow::setBoxText(EditBox2, vb::CStr(TheReader.param(u"TolvarSwivelLimit")->integer()));
}

} // namespace nerrin06

#include "moc_ppsetup_nerrin.cpp"
