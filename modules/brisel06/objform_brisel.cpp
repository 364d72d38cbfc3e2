/*
 * Captions the object form itself, without the template's SetCaptions: two buttons from shared
 * captions, the labels from numbered language texts.
 */
#include "objform_brisel.h"

namespace brisel06 {

ObjForm::ObjForm(tmpl::Module& module) : tmpl::ObjForm(module) {}
ObjForm::~ObjForm() = default;

void ObjForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("CmdButton1"), exitCaption());
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    // Labels 1 to 10 use their number plus 101, but 12 and 13 add 100 and Label11 takes 247, so
    // the pairs are listed.
    static const std::pair<const char*, int> labels[] = {
        {"Label13", 113}, {"Label12", 112}, {"Label10", 111}, {"Label9", 110}, {"Label8", 109},
        {"Label7", 108},  {"Label6", 107},  {"Label5", 106},  {"Label4", 105}, {"Label3", 104},
        {"Label2", 103},  {"Label11", 247}, {"Label1", 102},
    };
    for (const auto& [label, text] : labels)
        setCaptionOf(QString::fromLatin1(label), LangString(text));
}

} // namespace brisel06

#include "moc_objform_brisel.cpp"
