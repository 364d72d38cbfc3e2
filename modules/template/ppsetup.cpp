/*
 * Shows the scan setup of a stored inspection: lengths, skip number, monitoring settings and three
 * check boxes that always return to their stored state. design() places the controls and asks
 * hooks such as ShowsPipeRadius() and EscapeCloses() which optional ones to add, so later code
 * tests those before use. AttachReader() first takes the unit from the file, then formats the
 * lengths with it, and last sets the check boxes. Two helpers at the end add a root sketch for
 * pages that show one.
 */
#include "ppsetup.h"

#include "icons.h"
#include "module.h"
#include "moduleclass.h"
#include "pagelook.h"
#include "ppartwork.h"
#include "reader.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <gdi/color.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

namespace tmpl {

PPSetup::PPSetup(Module& module) : PPInfoPage(module) {}

void PPSetup::design()
{
    designPage(QStringLiteral("Sorvik Inspection Setup"), 8625, 5790);
    const char* box = brantle06::kEditBoxProgId;
    const char* pic = brantle06::kTTPicProgId;
    const gdi::FontDesc labelFont = boldFont(QStringLiteral("MS Sans Serif"), 8.25f);
    auto picture = [this](const char* name, double left, double top, double width, double height, const QImage& art,
                          bool autoSize) {
        auto* p = add<forms::PictureBox>(QString::fromLatin1(name));
        p->setBackColor(gdi::RGB(255, 255, 255));
        p->setScaleMode(forms::vbPixels);
        p->Move(left, top, width, height);
        p->setPicture(art);
        p->setAutoSize(autoSize);
        return p;
    };

    addLabel(QStringLiteral("Label3"), QStringLiteral("Scan Index (SI)"), 120, 15, 2880, 255, true);
    TTPic1 = placeWidget(pic, QStringLiteral("TTPic1"), 120, 240, 2880, 1920);
    artwork::SetTTPicture(TTPic1, artwork::ScanIndex());
    EditBox1 = placeWidget(box, QStringLiteral("EditBox1"), 75, 2160, 2985, 315);
    addLabel(QStringLiteral("Label5"), QStringLiteral("Skip#"), 3180, 15, 2295, 255, true);
    Picture8 = picture("Picture8", 3187, 240, 2295, 1920, artwork::SkipSketch(), false);
    EditBox2 = placeWidget(box, QStringLiteral("EditBox2"), 3120, 2160, 2430, 315);
    addLabel(QStringLiteral("Label4"), QStringLiteral("Base"), 5670, 15, 2820, 255, true);
    Picture2 = picture("Picture2", 5670, 240, 2820, 870, artwork::MicrophoneBar(), true);
    EditBox5 = placeWidget(box, QStringLiteral("EditBox5"), 5625, 1110, 2925, 315);

    auto& label1 = addArray<forms::Label>(QStringLiteral("Label1"));
    // The array is remembered so that designRootOption() can add its element 0 later.
    Label1 = &label1;
    // The first number is the index in the Label1 array, and SetCaptions() derives the language
    // text from it as 123 + index. Index 7 gets text 130, so renumbering a row changes its
    // caption.
    const std::tuple<int, const char*, double, const char*, double> monitors[] = {
        {7, "Coupling Monitor Intensity", 1485, "EditBox6", 1710},
        {8, "Monitoring Probe Swiveling", 2070, "EditBox7", 2280},
        {9, "Probe Swiveling Threshold", 2655, "EditBox8", 2865},
    };
    // Runs parallel to the monitors table: entry i receives the box of row i, so both must be kept
    // in the same order.
    com::Ref<com::IUnknown>* monitorBoxes[] = {&EditBox6, &EditBox7, &EditBox8};
    for (size_t i = 0; i < 3; ++i) {
        const auto& [index, caption, top, boxName, boxTop] = monitors[i];
        forms::Label* l = label1.add(index);
        l->setCaption(QString::fromLatin1(caption));
        l->setBackStyle(0);
        l->setForeColor(kNavyText);
        l->setFont(labelFont);
        l->setAlignment(forms::vbCenter);
        l->Move(5625, top, 2925, 255);
        *monitorBoxes[i] = placeWidget(box, QString::fromLatin1(boxName), 5625, boxTop, 2925, 315);
    }

    // Every check box made here is wired to a handler that puts the stored value back, which makes
    // it a display that still looks enabled.
    auto check = [this, &labelFont](const char* name, const char* caption, double top, void (PPSetup::*handler)()) {
        auto* c = add<forms::CheckBox>(QString::fromLatin1(name));
        c->setCaption(QString::fromLatin1(caption));
        c->setBackColor(kPageBack);
        c->setForeColor(kNavyText);
        c->setFont(labelFont);
        c->Move(120, top, 2775, 240);
        connect(c, &forms::Control::Click, this, handler);
        return c;
    };
    chkAbove = check("chkAbove", "Heat Affected Zone", 2520, &PPSetup::chkAbove_Click);
    chkMulti = check("chkMulti", "MultiEcho Inspection", 2835, &PPSetup::chkMulti_Click);
    ChkDac = check("ChkDac", "Normalize To Dac", 3120, &PPSetup::ChkDac_Click);

    addLabel(QStringLiteral("Label8"), QStringLiteral("Weld Thick (WT)"), 135, 3465, 1980, 255, true);
    TTPic2 = placeWidget(pic, QStringLiteral("TTPic2"), 135, 3660, 1980, 1200);
    artwork::SetTTPicture(TTPic2, artwork::WeldThick());
    EditBox3 = placeWidget(box, QStringLiteral("EditBox3"), 105, 4860, 2085, 315);
    addLabel(QStringLiteral("Label7"), QStringLiteral("Weld Width (WW)"), 2340, 3465, 2040, 255, true);
    TTPic3 = placeWidget(pic, QStringLiteral("TTPic3"), 2340, 3660, 2040, 1200);
    artwork::SetTTPicture(TTPic3, artwork::WeldWidth());
    EditBox4 = placeWidget(box, QStringLiteral("EditBox4"), 2295, 4860, 2145, 315);
    // Without a pipe radius EditBox9 is never placed here, and AttachReader() skips it on that
    // account.
    if (ShowsPipeRadius()) {
        addLabel(QStringLiteral("Label2"), QStringLiteral("Pipe Radius (D/2)"), 4545, 3465, 2040, 255, true);
        TTPic4 = placeWidget(pic, QStringLiteral("TTPic4"), 4515, 3720, 2070, 1140);
        artwork::SetTTPicture(TTPic4, artwork::PipeRadius());
        EditBox9 = placeWidget(box, QStringLiteral("EditBox9"), 4500, 4860, 2145, 315);
    }
    addCloseButton(3375, 5235);
    if (EscapeCloses())
        Command2 = addEscapeButton(escapeButtonName(), QStringLiteral("Command1"), 7215, 3945, 1050, 495);
}

void PPSetup::Form_Load()
{
    centrePage();
    SetCaptions();
}

// design() puts the Escape button inside the page area, and this moves it out of sight. With its
// width of 1050 the left edge becomes -1150, so the right edge ends 100 units left of the page.
void PPSetup::Form_Resize()
{
    PPInfoPage::Form_Resize();
    if (Command2)
        Command2->setLeft(-(Command2->Width() + 100));
}

void PPSetup::SetCaptions()
{
    const std::pair<const char*, int> labels[] = {{"Label3", 133}, {"Label5", 136}, {"Label4", 137},
                                                  {"Label8", 135}, {"Label7", 134}, {"Label2", 571}};
    // Label2 exists only on pages with a pipe radius, so each name is looked up before its caption
    // is set.
    for (const auto& [name, id] : labels)
        if (controlNamed(QString::fromLatin1(name)))
            setLabelCaption(QString::fromLatin1(name), id);
    const QList<forms::Control*> monitors = Controls();
    // Goes through all controls because the elements of the Label1 array share one name and differ
    // only by index; element 0 is there only if designRootOption() added it.
    for (forms::Control* c : monitors)
        if (c->Name() == u"Label1")
            // 130, 131, 132; a page's Label1(0) names the root option (129).
            static_cast<forms::Label*>(c)->setCaption(langText(c->Index() == 0 ? 129 : 123 + c->Index()));
    chkAbove->setCaption(langText(aboveCaption()));
    chkMulti->setCaption(langText(128));
    setWidgetCaption(CmdButton1, langText(101));
}

// Reduces the stored value to the two states of the check box: 0 gives 0, and any other number,
// such as 2 or -1, gives 1.
int16_t PPSetup::keptAbove(Reader& TheReader) const
{
    return vb::CDbl(TheReader.HeatAffectedZone()->Value()) != 0 ? 1 : 0;
}

// Rounds and appends the unit but does not convert, so the value must already be in the unit of
// the file. With mm, 12.4 becomes "12 mm"; with any other unit two decimals are kept. It reads
// m_unit, which fillScanBoxes() sets.
QString PPSetup::length(float value) const
{
    const int d = m_unit == u"mm" ? 0 : 2;
    return vb::CStr(vb::Round(double(value), d)) + u' ' + m_unit;
}

void PPSetup::AttachReader(Reader& TheReader)
{
    // Has to come first: it sets m_unit, and the pipe radius below is formatted with it.
    fillScanBoxes(TheReader);
    if (EditBox9)
        PPWindow::setBoxText(EditBox9, length(TheReader.PipeRadius()->single()));
    // Kept before the boxes are set: setting a box raises its Click, which
    // puts the kept value back.
    m_above = keptAbove(TheReader);
    m_dac = TheReader.HasActiveDac()->integer();
    m_multi = TheReader.MultiEcho()->integer();
    chkAbove->setValue(m_above);
    ChkDac->setValue(m_dac);
    chkMulti->setValue(m_multi);
}

void PPSetup::fillScanBoxes(Reader& TheReader)
{
    m_unit = TheReader.InchFactorString();
    PPWindow::setBoxText(EditBox1, length(TheReader.ScanIndex()->single()));
    // The skip number is stored in half skips: a stored 3 is shown as 1.5. Dividing by 2.0 rather
    // than 2 keeps the half.
    PPWindow::setBoxText(EditBox2, vb::CStr(vb::Round(TheReader.SkipNo()->integer() / 2.0, 1)));
    PPWindow::setBoxText(EditBox3, length(TheReader.WeldThick()->single()));
    PPWindow::setBoxText(EditBox4, length(TheReader.WeldWidth()->single()));
    PPWindow::setBoxText(EditBox5, length(TheReader.Base()->single()));
    const int16_t noise = TheReader.NoiseLevel()->integer();
    // A level of 0 means the coupling was not monitored and shows language text 125 instead of a
    // percentage; a level of 40 shows "40 %".
    PPWindow::setBoxText(EditBox6, noise == 0 ? langText(125) : vb::Format(noise, u"0") + QStringLiteral(" %"));
    if (TheReader.SviwCheck()->integer() == 0) {
        PPWindow::setBoxText(EditBox7, langText(125));
        // The threshold box is cleared, not skipped, so that no value from an earlier Reader stays
        // beside a check that is off.
        PPWindow::setBoxText(EditBox8, QString());
    } else {
        PPWindow::setBoxText(EditBox7, langText(126));
        PPWindow::setBoxText(EditBox8, QStringLiteral("± ") + vb::Format(TheReader.SviwThreshold()->integer(), u"0")
                                         + QStringLiteral(" deg"));
    }
}

void PPSetup::chkAbove_Click()
{
    // Undoes the user's click by writing back the value AttachReader() kept; the two handlers
    // below work the same way.
    chkAbove->setValue(m_above);
}

void PPSetup::chkMulti_Click()
{
    chkMulti->setValue(m_multi);
}

void PPSetup::ChkDac_Click()
{
    ChkDac->setValue(m_dac);
}

// Needs design() to have run, as it uses the Label1 array and the font of chkMulti. The label and
// the picture take the same places as the pipe radius label and sketch, so the two would overlap
// on a page that had both. The picture is returned empty, for showRootIcon() to fill.
forms::PictureBox* PPSetup::designRootOption()
{
    forms::Label* root = Label1->add(0);
    root->setCaption(QStringLiteral("Root"));
    root->setBackStyle(0);
    root->setForeColor(kNavyText);
    root->setFont(chkMulti->Font());
    root->setAlignment(forms::vbCenter);
    root->Move(4545, 3465, 2040, 255);
    auto* picture = add<forms::PictureBox>(QStringLiteral("Picture1"));
    picture->setBackColor(gdi::RGB(255, 255, 255));
    picture->setScaleMode(forms::vbPixels);
    picture->Move(4515, 3720, 2070, 1140);
    return picture;
}

void PPSetup::showRootIcon(forms::PictureBox* picture, Reader& TheReader) const
{
    const int16_t root = TheReader.Root()->integer();
    // Any root value other than 0 selects icon 103, and 0 selects 102. If the icon cannot be
    // loaded, the picture box keeps what it had.
    if (const com::Ref<com::IPicture> icon = LoadIconResource(m_module.identity(), root != 0 ? 103 : 102))
        picture->setPicture(icon->image());
}

} // namespace tmpl

#include "moc_ppsetup.cpp"
