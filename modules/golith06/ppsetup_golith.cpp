/*
 * Lays out the page that shows a stored set-up and fills its root icon from the Reader. design()
 * lets the template build its page, then moves the inherited controls by name, swaps in the
 * sketches that SetupForm draws and adds a root caption, a root picture and one more button.
 * AttachReader() fills that picture later, so design() must have run by then.
 */
#include "ppsetup_golith.h"

#include "setupform_golith.h"

#include <icons.h>
#include <module.h>
#include <moduleclass.h>
#include <pagelook.h>
#include <ppartwork.h>
#include <reader.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <gdi/color.h>

namespace golith06 {

PPSetup::PPSetup(tmpl::Module& module) : tmpl::PPSetup(module) {}

void PPSetup::design()
{
    // Comes first, because the table below finds its controls by name and the later lines use
    // inherited ones such as Label1 and chkMulti.
    tmpl::PPSetup::design();
    Move(Left(), Top(), 8625, 5115);
    // Left, top, width and height in the units of Move: TTPic2 ends at 2790 + 1200 = 3990, just
    // where EditBox3 begins.
    const std::pair<const char*, std::array<double, 4>> places[] = {
        {"Label8", {105, 2565, 1980, 255}},   {"TTPic2", {105, 2790, 1980, 1200}},
        {"EditBox3", {75, 3990, 2085, 315}},  {"Label7", {2310, 2565, 2040, 255}},
        {"TTPic3", {2310, 2790, 2040, 1200}}, {"EditBox4", {2265, 3990, 2145, 315}},
        {"chkAbove", {5625, 3390, 2775, 240}}, {"chkMulti", {5625, 3705, 2775, 240}},
        {"ChkDac", {5625, 4005, 2775, 240}},  {"CmdButton1", {3382, 4500, 1860, 525}},
        {"Command2", {870, 4485, 1665, 495}},
    };
    for (const auto& [name, at] : places)
        controlNamed(QString::fromLatin1(name))->Move(at[0], at[1], at[2], at[3]);
    // Static functions of SetupForm, so no set-up form has to exist for its drawings to appear
    // here.
    tmpl::artwork::SetTTPicture(TTPic1, SetupForm::ScanSketch());
    tmpl::artwork::SetTTPicture(TTPic2, SetupForm::WeldThickSketch());
    tmpl::artwork::SetTTPicture(TTPic3, SetupForm::WeldWidthSketch());
    // Switched off before the picture is set, so the box keeps its size whatever the picture
    // measures.
    Picture2->setAutoSize(false);
    Picture2->setPicture(SetupForm::BaseSketch());

    forms::Label* root = Label1->add(0);
    root->setCaption(QStringLiteral("Root"));
    root->setBackStyle(0);
    root->setForeColor(tmpl::kNavyText);
    root->setFont(chkMulti->Font());
    root->setAutoSize(true);
    // Only a position: the width and height come from the automatic sizing.
    root->Move(4688, 2925);
    Picture1 = add<forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->setBorderStyle(0);
    Picture1->setBackColor(tmpl::kPageBack);
    Picture1->Move(4635, 3120, 540, 540);
    // Below the page, no key: a click closes the page too.
    Command1 = add<forms::CommandButton>(QStringLiteral("Command1"));
    Command1->setCaption(QStringLiteral("Command1"));
    Command1->Move(2535, 5580, 1065, 510);
    connect(Command1, &forms::Control::Click, this, &PPSetup::ClosePage);
}

int16_t PPSetup::keptAbove(tmpl::Reader& TheReader) const
{
    return TheReader.param(u"AboveWeld")->integer();
}

void PPSetup::AttachReader(tmpl::Reader& TheReader)
{
    tmpl::PPSetup::AttachReader(TheReader);
    // Icon 102 the flush weld, 103 the weld with cap and root; another stored
    // value shows none (and the page still opens).
    const int16_t root = TheReader.Root()->integer();
    const com::Ref<com::IPicture> icon =
        root == 0 || root == 1 ? tmpl::LoadIconResource(m_module.identity(), 102 + root) : com::Ref<com::IPicture>();
    // An empty image is set too, so that the icon of an earlier Reader does not stay on the page.
    Picture1->setPicture(icon ? icon->image() : QImage());
}

} // namespace golith06

#include "moc_ppsetup_golith.cpp"
