/*
 * Reworks the template's set-up page of a stored inspection. design() lets the base lay out the
 * page and then adds the picture of the root option, and AttachReader() hands that picture on to
 * be filled from the reader. So design() has to run before AttachReader().
 */
#include "ppsetup_brisel.h"

#include <pagelook.h>
#include <reader.h>

#include <forms/controlarray.h>
#include <forms/controls.h>
#include <forms/picturebox.h>

namespace brisel06 {

PPSetup::PPSetup(tmpl::Module& module) : tmpl::PPSetup(module) {}
PPSetup::~PPSetup() = default;

void PPSetup::design()
{
    tmpl::PPSetup::design();
    Picture1 = designRootOption();
}

// Does not call the base version, so a caption this page needs has to be set here.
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
    showRootIcon(Picture1, TheReader);
}

} // namespace brisel06

#include "moc_ppsetup_brisel.cpp"
