/*
 * Carries out what a post-processing window such as PPForm has in common with its sibling. The
 * window calls designFrame, designMenus and designScale while it is designed, then openWindow and
 * applyCaptions when it loads. Calls on the map control go late-bound, by member name, through
 * mapCall, mapGet and mapLet. What is shared with the rest of the module (the active window, the
 * loaded flag, the scale being edited) lies in the context reached through vendal().
 */
#include "postwindow_vendal.h"

#include "frmcolor.h"
#include "module_vendal.h"
#include "vendal.h"
#include "views.h"

#include <latebound.h>
#include <module1.h>
#include <reader.h>

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <gdi/color.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

namespace vendal06 {

Vendal06Module& PostWindow::vendal() const
{
    // The cast is unchecked: the window must have been constructed with a Vendal06Module.
    return static_cast<Vendal06Module&>(m_module);
}

QString PostWindow::langText(int id) const
{
    return tmpl::LangString(m_module.context(), id);
}

QString PostWindow::unit() const
{
    // Until a reader is attached the unit counts as millimetres.
    return m_reader ? m_reader->InchFactorString() : QStringLiteral("mm");
}

bool PostWindow::metric() const
{
    return unit() == u"mm";
}

QString PostWindow::readout(double value) const
{
    // With RoundConst 2, 7.126 reads 7.13 mm while 7.1 stays 7.1 mm, since CStr adds no trailing
    // zeros.
    return vb::CStr(vb::Round(value, RoundConst)) + u' ' + unit();
}

bool PostWindow::DataLoaded() const
{
    return vendal().vendal().ImageDataLoaded == vb::True;
}

void PostWindow::openWindow()
{
    vendal().vendal().ActivePPForm = this;
    makeReport();
    const double px = forms::Screen.TwipsPerPixelX();
    const double py = forms::Screen.TwipsPerPixelY();
    // Pixels are turned into twips: at 15 twips per pixel, 640 x 480 gives 9600 x 7200, the size
    // designFrame uses.
    Move((forms::Screen.Width() - 640 * px) / 2, 0, 640 * px, 480 * py);
    InitPrinters();
    if (forms::Control* picture = controlNamed(QStringLiteral("Picture1")))
        picture->Move(picture->Left(), picture->Top(), 4995, 6000);
}

void PostWindow::InitPrinters()
{
    auto* normal = qobject_cast<forms::Menu*>(controlNamed(QStringLiteral("mnuPrintNormal")));
    mnuPrintTo->setVisible(true);
    normal->setVisible(true);
    controlNamed(QStringLiteral("mnuPrintIP"))->setVisible(false);
    tmpl::PPWindow::InitPrinters();
    // Print is only ever enabled here; without printers it keeps the state it had.
    if (m_printersPresent)
        normal->setEnabled(true);
}

void PostWindow::applyCaptions(const std::vector<std::pair<forms::Menu*, int>>& items)
{
    for (const auto& [m, id] : {std::pair{mnuPrintTo, 207}, std::pair{mnuSep1, 414}, std::pair{mnuA4, 208},
                                std::pair{mnuLetter, 209}})
        m->setCaption(langText(id));
    for (const auto& [m, id] : items)
        m->setCaption(langText(id));
}

void PostWindow::customiseScale(const com::Ref<lornet::_DLornet>& scale, const std::function<void()>& redraw)
{
    Vendal06Context& c = vendal().vendal();
    // The scale stays in the context for as long as the dialog lives: set before it is built,
    // cleared after the inner block has destroyed it. Show is modal, so redraw runs once the
    // dialog has closed.
    c.CurrentColorScale = scale;
    {
        frmColor dialog(vendal());
        dialog.Show(forms::vbModal);
    }
    c.CurrentColorScale = nullptr;
    redraw();
}

std::unique_ptr<tmpl::PPInfoPage> PostWindow::newPage(tmpl::PPPage page)
{
    return NewInfoPage(m_module, page);
}

void PostWindow::mnuObject_Click() { ShowInfoPage(tmpl::PPPage::Object); }
void PostWindow::mnuData_Click() { ShowInfoPage(tmpl::PPPage::InspData); }
void PostWindow::mnuInstrument_Click() { ShowInfoPage(tmpl::PPPage::Instrument); }
void PostWindow::mnuProbe_Click() { ShowInfoPage(tmpl::PPPage::Probe); }
QObject* PostWindow::map() const
{
    return mapControl() ? com::qobjectOf(mapControl().get()) : nullptr;
}

vb::Variant PostWindow::mapCall(QStringView member, std::initializer_list<vb::Variant> args)
{
    return tmpl::callMember(map(), member, args);
}

vb::Variant PostWindow::mapGet(QStringView member) const { return tmpl::getProperty(mapControl(), member); }

void PostWindow::mapLet(QStringView member, const vb::Variant& value) { tmpl::letProperty(mapControl(), member, value); }

void PostWindow::designFrame()
{
    tmpl::PPWindow::designFrame(9600, 7200);
}

void PostWindow::designScale()
{
    Lornet1 = forms::placeControl<lornet::_DLornet>(*this, QString::fromLatin1(lornet::kLornetProgId),
                                                    QStringLiteral("Lornet1"));
    // The name given here is the prefix of the slots that take the control's events, as in
    // Lornet1_ColorsChanged.
    com::connectEvents(com::qobjectOf(Lornet1.get()), this, u"Lornet1");

    MyColorScalePicture = add<forms::PictureBox>(QStringLiteral("MyColorScalePicture"));
    // Text and bar inside the picture are placed in pixels, while its own position and size below
    // are in twips.
    MyColorScalePicture->setScaleMode(forms::vbPixels);
    MyColorScalePicture->setBackColor(gdi::RGB(192, 192, 192));
    MyColorScalePicture->setBorderStyle(0);
    MyColorScalePicture->Move(60, 45, 1410, 6465);
    Picture1 = add<forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->setVisible(false);
    Picture1->setBorderStyle(0);
    Picture1->setBackColor(gdi::vbWindowBackground);
    Picture1->setForeColor(gdi::vbWindowText);
}

void PostWindow::mnuSorvikData_Click() { ShowInfoPage(tmpl::PPPage::Setup); }

bool PostWindow::printerForRequestedPage()
{
    if (!printerSource().list().isEmpty())
        return true;
    forms::MsgBox(langText(294), forms::vbCritical | forms::vbOKOnly, QStringLiteral("Wendrith"));
    return false;
}

void PostWindow::mnuExit_Click()
{
    // Exit goes through the reader; with none attached the command does nothing.
    if (m_reader)
        m_reader->CloseModule();
}

} // namespace vendal06

#include "moc_postwindow_vendal.cpp"
