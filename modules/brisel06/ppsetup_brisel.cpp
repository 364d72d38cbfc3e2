#include "ppsetup_brisel.h"

#include <icons.h>
#include <module.h>
#include <pagelook.h>
#include <reader.h>

#include <forms/controlarray.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <gdi/color.h>

namespace brisel06 {

PPSetup::PPSetup(tmpl::Module& module) : tmpl::PPSetup(module) {}
PPSetup::~PPSetup() = default;

void PPSetup::design()
{
    tmpl::PPSetup::design();
    // Where the template's page has the pipe radius: the root option.
    forms::Label* root = Label1->add(0);
    root->setCaption(QStringLiteral("Root"));
    root->setBackStyle(0);
    root->setForeColor(tmpl::kNavyText);
    root->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
    root->setAlignment(forms::vbCenter);
    root->Move(4545, 3465, 2040, 255);
    Picture1 = add<forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->setBackColor(gdi::RGB(255, 255, 255));
    Picture1->Move(4515, 3720, 2070, 1455);
}

void PPSetup::SetCaptions()
{
    if (Command2)
        Command2->setCaption(QStringLiteral("Command1"));
    chkAbove->setCaption(langText(540));
    chkMulti->setCaption(langText(128));
    setWidgetCaption(CmdButton1, langText(101));
    for (int index : {0, 7, 8, 9})
        (*Label1)(index)->setCaption(langText(index == 0 ? 129 : 123 + index)); // 129; 130, 131, 132
    const std::pair<const char*, int> labels[] = {
        {"Label3", 133}, {"Label7", 134}, {"Label8", 135}, {"Label5", 136}, {"Label4", 137}};
    for (const auto& [name, id] : labels)
        setLabelCaption(QString::fromLatin1(name), id);
}

void PPSetup::AttachReader(tmpl::Reader& TheReader)
{
    tmpl::PPSetup::AttachReader(TheReader);
    // Picture Root + 1 of the page's list: the flush weld, or the weld with cap and root.
    const int root = TheReader.Root()->integer() != 0 ? 1 : 0;
    if (const auto picture = tmpl::LoadIconResource(m_module.identity(), 102 + root))
        Picture1->setPicture(picture->image());
}

} // namespace brisel06

#include "moc_ppsetup_brisel.cpp"
