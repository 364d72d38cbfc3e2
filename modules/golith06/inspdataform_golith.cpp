#include "inspdataform_golith.h"

#include <com/dispatch.h>
#include <forms/controls.h>

namespace golith06 {

namespace {

// The captions' places (twips): each a little right of its box, at its own height.
struct LabelPlace {
    const char* name;
    double left, top;
};
constexpr LabelPlace kLabels[] = {
    {"Label1", 1920, 120}, {"Label2", 1920, 660}, {"Label3", 1920, 1230}, {"Label9", 4950, 120},
    {"Label8", 4950, 675}, {"Label7", 4950, 1230}, {"Label13", 1920, 1815},
};

} // namespace

InspDataForm::InspDataForm(tmpl::Module& module) : tmpl::InspDataForm(module) {}
InspDataForm::~InspDataForm() = default;

void InspDataForm::design()
{
    tmpl::InspDataForm::design();
    setMoveable(false);
    for (const LabelPlace& l : kLabels)
        controlNamed(QString::fromLatin1(l.name))->Move(l.left, l.top);
    controlNamed(QStringLiteral("CmdButton1"))->Move(75, 4140, 1425, 705);
    controlNamed(QStringLiteral("CmdButton2"))->Move(7905, 4140, 1425, 705);
    controlNamed(QStringLiteral("CmdButton3"))->Move(75, 5325, 1425, 525);
    controlNamed(QStringLiteral("Command1"))->Move(0, 0, 1215, 540);
    controlNamed(QStringLiteral("Command2"))->Move(0, 615, 1230, 510);
    // The scope's box writes a little larger than the others.
    try {
        const vb::Variant font = com::invoke(controlNamed(QStringLiteral("EditBox7")), u"Font", com::CallKind::Get);
        const vb::Variant size[] = {9.0f};
        com::invoke(font, u"Size", com::CallKind::Let, size);
    } catch (const com::Error&) {
    }
}

} // namespace golith06

#include "moc_inspdataform_golith.cpp"
