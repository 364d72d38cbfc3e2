/*
 * Lays out and fills the read-only information page that shows the set-up values of a stored
 * corrosion map. The page is built in three steps: design() places the pictures, labels and boxes,
 * Form_Load() swaps the design captions for texts of the chosen language, and AttachReader()
 * writes the file's values into the boxes. The boxes therefore have to exist before a Reader is
 * attached. Nothing is written back to the file.
 */
#include "ppsetup_wexley.h"

#include "sketches_wexley.h"

#include <pagelook.h>
#include <ppartwork.h>
#include <reader.h>

#include <forms/controls.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/format.h>

namespace wexley06 {

PPSetup::PPSetup(tmpl::Module& module) : tmpl::PPSetup(module) {}

void PPSetup::design()
{
    designPage(QString(), 8565, 4215);
    const char* box = brantle06::kEditBoxProgId;
    const char* pic = brantle06::kTTPicProgId;
    TTPic1 = placeWidget(pic, QStringLiteral("TTPic1"), 120, 120, 2850, 1980);
    tmpl::artwork::SetTTPicture(TTPic1, RegionSketch());
    TTPic2 = placeWidget(pic, QStringLiteral("TTPic2"), 3210, 120, 2820, 1665);
    tmpl::artwork::SetTTPicture(TTPic2, BaseSketch());
    TTPic3 = placeWidget(pic, QStringLiteral("TTPic3"), 6465, 120, 1980, 1950);
    tmpl::artwork::SetTTPicture(TTPic3, DiameterSketch());

    // Three columns of a caption over its box.
    struct Row {
        const char* label;
        int index; // of the Label1 array, or -1 for a label of its own
        const char* caption;
        // A pointer to member lets one loop fill a different box member for each row. The boxes
        // are inherited, and a pointer to a base member converts implicitly to this type.
        com::Ref<com::IUnknown> PPSetup::*box;
        const char* boxName;
        double left, top, width;
    };
    // Rows in a column are 660 apart: the first label at 2160 has its box from 2400 to 2715, which
    // leaves 105 before the next label at 2820.
    const Row rows[] = {
        {"Label3", -1, "Scan Index (SI)", &PPSetup::EditBox1, "EditBox1", 120, 2160, 2850},
        {"Label7", -1, "Region Width (RW)", &PPSetup::EditBox2, "EditBox2", 120, 2820, 2850},
        {"Label4", -1, "Base", &PPSetup::EditBox3, "EditBox3", 3210, 1830, 2820},
        {"Label1", 7, "Coupling Monitor Intensity", &PPSetup::EditBox6, "EditBox6", 3210, 2490, 2820},
        {"Label1", 0, "Curvature Diameter", &PPSetup::EditBox7, "EditBox7", 3210, 3150, 2820},
        {"Label5", -1, "Region Depth (RD)", &PPSetup::EditBox4, "EditBox4", 6465, 2160, 1980},
        {"Label8", -1, "Region Thick (RT)", &PPSetup::EditBox5, "EditBox5", 6465, 2820, 1980},
    };
    auto& label1 = addArray<forms::Label>(QStringLiteral("Label1"));
    for (const Row& r : rows) {
        if (r.index < 0) {
            addLabel(QString::fromLatin1(r.label), QString::fromLatin1(r.caption), r.left, r.top, r.width, 255, true);
        } else {
            // Elements of the Label1 array are styled by hand here, since addLabel() takes a name
            // but no index.
            forms::Label* l = label1.add(r.index);
            l->setCaption(QString::fromLatin1(r.caption));
            l->setBackStyle(0);
            l->setForeColor(tmpl::kNavyText);
            l->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
            l->setAlignment(forms::vbCenter);
            l->Move(r.left, r.top, r.width, 255);
        }
        this->*r.box = placeWidget(box, QString::fromLatin1(r.boxName), r.left, r.top + 240, r.width, 315);
    }
    // At the bottom right, under the third column (clear of the second's boxes).
    addCloseButton(6585, 3600);
    Command1 = addEscapeButton(QStringLiteral("Command1"), QStringLiteral("Command1"), 7215, 3945, 1050, 495);
}

void PPSetup::Form_Load()
{
    centrePage();
    const std::pair<const char*, int> labels[] = {
        {"Label3", 133}, {"Label7", 500}, {"Label4", 137}, {"Label5", 501}, {"Label8", 502}};
    for (const auto& [name, id] : labels)
        setLabelCaption(QString::fromLatin1(name), id);
    // The array elements share one name, so they are found by walking the controls and told apart
    // by index: 7 gets text 130, the other one, 0, gets 507. These indexes must match the rows in
    // design().
    for (forms::Control* c : Controls())
        if (c->Name() == u"Label1")
            static_cast<forms::Label*>(c)->setCaption(langText(c->Index() == 7 ? 130 : 507));
    setWidgetCaption(CmdButton1, langText(101));
}

void PPSetup::Form_Resize()
{
    tmpl::PPInfoPage::Form_Resize();
    // Keeps the Escape button out of sight without hiding it: at a width of 1050 its left edge is
    // at -1150 and its right edge at -100.
    Command1->setLeft(-(Command1->Width() + 100));
}

void PPSetup::AttachReader(tmpl::Reader& TheReader)
{
    m_unit = TheReader.InchFactorString();
    tmpl::PPWindow::setBoxText(EditBox1, length(TheReader.ScanIndex()->single()));
    tmpl::PPWindow::setBoxText(EditBox2, length(TheReader.param(u"RegionWidth")->single()));
    tmpl::PPWindow::setBoxText(EditBox3, length(TheReader.Base()->single()));
    tmpl::PPWindow::setBoxText(EditBox4, length(TheReader.param(u"RegionDepth")->single()));
    tmpl::PPWindow::setBoxText(EditBox5, length(TheReader.param(u"RegionThick")->single()));
    tmpl::PPWindow::setBoxText(EditBox7, length(TheReader.param(u"PipeDiameter")->single()));
    // A level of 0 is shown as text 125 instead of a number; 40 is shown as "40 %".
    const int16_t noise = TheReader.NoiseLevel()->integer();
    tmpl::PPWindow::setBoxText(EditBox6, noise == 0 ? langText(125) : vb::Format(noise, u"0") + QStringLiteral(" %"));
}

} // namespace wexley06

#include "moc_ppsetup_wexley.cpp"
