/*
 * Builds the page from a table of captions and boxes, then fills it in two further steps. design()
 * places the controls with English captions, Form_Load() replaces those with texts looked up by
 * number, and AttachReader() writes the file's values into the boxes. The label names and the
 * Label1 indexes tie the first two steps together, so a label renamed in the table must be renamed
 * in Form_Load() too.
 */
#include "ppsetup_cscan.h"

#include "pagelook.h"
#include "ppartwork.h"
#include "reader.h"

#include <forms/controls.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/format.h>

namespace tmpl::cscan {

PPSetup::PPSetup(Module& module) : tmpl::PPSetup(module) {}

void PPSetup::design()
{
    designPage(QString(), 8625, 3945);
    const char* pic = brantle06::kTTPicProgId;
    // Left to right: TTPic1, TTPic3, TTPic2.
    TTPic1 = placeWidget(pic, QStringLiteral("TTPic1"), 120, 120, 2745, 1500);
    artwork::SetTTPicture(TTPic1, artwork::ScanIndex());
    TTPic3 = placeWidget(pic, QStringLiteral("TTPic3"), 2985, 120, 2745, 1500);
    artwork::SetTTPicture(TTPic3, artwork::MicrophoneBar());
    TTPic2 = placeWidget(pic, QStringLiteral("TTPic2"), 5850, 120, 2565, 1500);
    artwork::SetTTPicture(TTPic2, artwork::PipeRadius());

    // Three columns of a caption over its box.
    struct Row {
        const char* label;
        int index; // of the Label1 array, or -1 for a label of its own
        const char* caption;
        com::Ref<com::IUnknown> PPSetup::*box;
        const char* boxName;
        double left, top, width;
    };
    const Row rows[] = {
        {"Label3", -1, "Scan Index (SI)", &PPSetup::EditBox1, "EditBox1", 120, 1700, 2745},
        {"Label7", -1, "Region Width (RW)", &PPSetup::EditBox2, "EditBox2", 120, 2340, 2745},
        {"Label4", -1, "Base", &PPSetup::EditBox3, "EditBox3", 2985, 1700, 2745},
        {"Label1", 7, "Coupling Monitor Intensity", &PPSetup::EditBox6, "EditBox6", 2985, 2340, 2745},
        {"Label1", 0, "Curvature Diameter", &PPSetup::EditBox7, "EditBox7", 2985, 2980, 2745},
        {"Label5", -1, "Region Depth (RD)", &PPSetup::EditBox4, "EditBox4", 5850, 1700, 2565},
        {"Label8", -1, "Region Thick (RT)", &PPSetup::EditBox5, "EditBox5", 5850, 2340, 2565},
    };
    auto& label1 = addArray<forms::Label>(QStringLiteral("Label1"));
    for (const Row& r : rows) {
        if (r.index < 0) {
            addLabel(QString::fromLatin1(r.label), QString::fromLatin1(r.caption), r.left, r.top, r.width, 255, true);
        } else {
            // addLabel() makes a control with a name of its own. Labels that share the name Label1
            // have to come from the array, so they are given the same look here by hand.
            forms::Label* l = label1.add(r.index);
            l->setCaption(QString::fromLatin1(r.caption));
            l->setBackStyle(0);
            l->setForeColor(kNavyText);
            l->setFont(boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
            l->setAlignment(forms::vbCenter);
            l->Move(r.left, r.top, r.width, 255);
        }
        // The box starts 240 below its caption's top: a caption at 1700 puts it at 1940, and with
        // its height of 315 it ends at 2255, 85 above the next caption at 2340.
        this->*r.box = placeWidget(brantle06::kEditBoxProgId, QString::fromLatin1(r.boxName), r.left, r.top + 240,
                                   r.width, 315);
    }
    // Bottom right, under the third column.
    addCloseButton(5850 + (2565 - 1860) / 2, 2980);
    // Below the page's lower edge: Escape only.
    Command1 = addEscapeButton(QStringLiteral("Command1"), QStringLiteral("Command1"), 120, 4200, 1050, 495);
}

void PPSetup::Form_Load()
{
    centrePage();
    const std::pair<const char*, int> labels[] = {
        {"Label3", 133}, {"Label7", 500}, {"Label4", 137}, {"Label5", 501}, {"Label8", 502}};
    for (const auto& [name, id] : labels)
        setLabelCaption(QString::fromLatin1(name), id);
    // Both array elements are named Label1, so the index decides the text: 7 gets 130, and the
    // other one, 0, gets 507.
    for (forms::Control* c : Controls())
        if (c->Name() == u"Label1")
            static_cast<forms::Label*>(c)->setCaption(langText(c->Index() == 7 ? 130 : 507));
    setWidgetCaption(CmdButton1, langText(101));
}

// Goes straight to PPInfoPage, past the template set-up page's own resize handling.
void PPSetup::Form_Resize() { PPInfoPage::Form_Resize(); }

void PPSetup::AttachReader(Reader& TheReader)
{
    // Must come before the first length() call, which is given only the number and has to find the
    // unit in the page.
    m_unit = TheReader.InchFactorString();
    PPWindow::setBoxText(EditBox1, length(TheReader.ScanIndex()->single()));
    PPWindow::setBoxText(EditBox2, length(TheReader.param(u"RegionWidth")->single()));
    PPWindow::setBoxText(EditBox3, length(TheReader.Base()->single()));
    PPWindow::setBoxText(EditBox4, length(TheReader.param(u"RegionDepth")->single()));
    PPWindow::setBoxText(EditBox5, length(TheReader.param(u"RegionThick")->single()));
    // A file of a flat object holds no curvature.
    if (InspParam* diameter = TheReader.param(u"PipeDiameter"))
        PPWindow::setBoxText(EditBox7, length(diameter->single()));
    const int16_t noise = TheReader.NoiseLevel()->integer();
    // A level of 0 is shown as text 125 instead of a percentage; a level of 40 reads "40 %".
    PPWindow::setBoxText(EditBox6, noise == 0 ? langText(125) : vb::Format(noise, u"0") + QStringLiteral(" %"));
}

} // namespace tmpl::cscan

#include "moc_ppsetup_cscan.cpp"
