/*
 * Shows the scan set-up of a stored inspection in boxes filled from a reader. design creates the
 * controls with English captions and fills the box members, Form_Load then replaces captions with
 * texts from the language library, and AttachReader puts the file's values in the boxes. Both
 * later steps use controls that design made, so design has to come first.
 */
#include "ppsetup_halvern.h"

#include <pagelook.h>
#include <reader.h>
#include <sketches.h>
#include <ppartwork.h>

#include <forms/controls.h>
#include <outside/brantle06/interface/brantle06.h>

namespace halvern06 {

PPSetup::PPSetup(tmpl::Module& module) : tmpl::PPSetup(module) {}

void PPSetup::design()
{
    designPage(QStringLiteral("Sorvik Inspection Setup"), 8325, 5115);
    const char* box = brantle06::kEditBoxProgId;
    TTPic1 = placeWidget(brantle06::kTTPicProgId, QStringLiteral("TTPic1"), 105, 90, 5460, 3480);
    tmpl::artwork::SetTTPicture(TTPic1, tmpl::GeometrySketch());

    // The column at the right edge, top to bottom.
    struct Row {
        const char* label;
        const char* caption;
        const char* box;
        // Address of the page's own member, so that the loop stores each placed box straight in
        // its field.
        com::Ref<com::IUnknown>* member;
    };
    const Row column[] = {
        {"Label3", "Scan Index (SI)", "EditBox1", &EditBox1}, {"Label8", "Weld Thick (WT)", "EditBox3", &EditBox3},
        {"Label4", "Base", "EditBox5", &EditBox5},            {"Label7", "Weld Width (WW)", "EditBox4", &EditBox4},
        {"Label2", "Respect Angle (RA)", "EditResAng", &EditResAng},
        {"Label5", "Skip#", "EditBox2", &EditBox2},           {"Label6", "Probe Width", "EditBox9", &EditBox9},
    };
    double top = 60;
    for (const Row& r : column) {
        addLabel(QString::fromLatin1(r.label), QString::fromLatin1(r.caption), 5715, top, 2475, 255, true);
        *r.member = placeWidget(box, QString::fromLatin1(r.box), 5700, top + 225, 2505, 315);
        // Each row takes 585: the box starts 225 below its label and is 315 high. The seventh
        // label stands at 60 + 6 * 585 = 3570 and its box ends at 4110, just above the Close
        // button at 4245.
        top += 585;
    }

    // The row along the bottom, left to right.
    auto& label1 = addArray<forms::Label>(QStringLiteral("Label1"));
    // The first number is the label's index in the Label1 array. Form_Load adds it to 123 to find
    // the caption's text, so changing an index here changes the caption shown.
    const std::tuple<int, const char*, const char*, com::Ref<com::IUnknown>*> monitors[] = {
        {9, "Probe Swiveling Threshold", "EditBox8", &EditBox8},
        {8, "Monitoring Probe Swiveling", "EditBox7", &EditBox7},
        {7, "Coupling Monitor Intensity", "EditBox6", &EditBox6},
    };
    double left = 105;
    for (const auto& [index, caption, boxName, member] : monitors) {
        forms::Label* l = label1.add(index);
        l->setCaption(QString::fromLatin1(caption));
        l->setBackStyle(0);
        l->setForeColor(tmpl::kNavyText);
        l->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
        l->setAlignment(forms::vbCenter);
        // Two lines high: at the screen's fonts the captions need both.
        l->Move(left, 3855, 1770, 390);
        *member = placeWidget(box, QString::fromLatin1(boxName), left, 4245, 1770, 315);
        // Boxes 1770 wide with a gap of 75 start at 105, 1950 and 3795; the last ends at 5565,
        // clear of the right column at 5700.
        left += 1845;
    }

    ChkDac = add<forms::CheckBox>(QStringLiteral("ChkDac"));
    ChkDac->setCaption(QStringLiteral("Normalize To Dac"));
    ChkDac->setBackColor(tmpl::kPageBack);
    ChkDac->setForeColor(tmpl::kNavyText);
    ChkDac->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
    ChkDac->Move(120, 3600, 2775, 240);
    connect(ChkDac, &forms::Control::Click, this, &PPSetup::ChkDac_Click);
    addCloseButton(6000, 4245);
    Command2 = addEscapeButton(QStringLiteral("Command1"), QStringLiteral("Command1"), 6000, 3900, 1050, 300);
}

void PPSetup::Form_Load()
{
    centrePage();
    // Label2 and Label6 have no entry, so this method leaves them the captions from design.
    const std::pair<const char*, int> labels[] = {{"Label3", 133}, {"Label7", 134}, {"Label8", 135},
                                                  {"Label5", 136}, {"Label4", 137}};
    for (const auto& [name, id] : labels)
        setLabelCaption(QString::fromLatin1(name), id);
    // The name test is what makes the cast valid: only labels may be called Label1 on this page.
    for (forms::Control* c : Controls())
        if (c->Name() == u"Label1")
            static_cast<forms::Label*>(c)->setCaption(langText(123 + c->Index())); // 130, 131, 132
    setWidgetCaption(CmdButton1, langText(101));
}

void PPSetup::AttachReader(tmpl::Reader& TheReader)
{
    fillScanBoxes(TheReader);
    tmpl::PPWindow::setBoxText(EditBox9, length(TheReader.param(u"ProbeWidth")->single()));
    QString angle;
    // Only these four angles have a text. With another stored value the string stays empty, and
    // the box is given that empty text.
    switch (vb::CInt(TheReader.param(u"RespectAngle")->Value())) {
    case 0: angle = QStringLiteral("0"); break;
    case 10: angle = langText(965); break;
    case 15: angle = langText(966); break;
    case 20: angle = langText(967); break;
    default: break;
    }
    tmpl::PPWindow::setBoxText(EditResAng, angle);
    // Kept before the box is set, so that m_dac already holds the stored flag if the change runs
    // ChkDac_Click.
    m_dac = TheReader.HasActiveDac()->integer();
    ChkDac->setValue(m_dac);
}

} // namespace halvern06

#include "moc_ppsetup_halvern.cpp"
