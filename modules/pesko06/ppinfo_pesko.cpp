/*
 * Builds the two pages that show a stored scan's probe names and its inspection set-up. On each
 * page design() places the controls, Form_Load() centres the page, and AttachReader() fills the
 * boxes from the reader's named parameters, so the controls must be in place before a reader is
 * attached. The set-up page also shows one of two sketches, chosen by the scan direction.
 */
#include "ppinfo_pesko.h"

#include "sketches_pesko.h"

#include <inspparam.h>
#include <latebound.h>
#include <ppartwork.h>
#include <reader.h>

#include <forms/controls.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/rounding.h>
#include <vb/strings.h>

namespace pesko06 {

PPProbe::PPProbe(tmpl::Module& module) : PPInfoPage(module) {}

void PPProbe::design()
{
    designPage(QStringLiteral("Probe"), 1980, 1950);
    const char* box = brantle06::kEditBoxProgId;
    addLabel(QStringLiteral("Label6"), QStringLiteral("Probe 1:"), 165, 105, 1635, 225);
    EditBox1 = placeWidget(box, QStringLiteral("EditBox1"), 165, 345, 1635, 315);
    addLabel(QStringLiteral("Label1"), QStringLiteral("Probe 2:"), 165, 645, 1635, 225);
    EditBox2 = placeWidget(box, QStringLiteral("EditBox2"), 165, 885, 1635, 315);
    addCloseButton(60, 1305);
    setWidgetCaption(CmdButton1, QStringLiteral("Close"));
    // The button spans -3000 to -1785, beyond the page's left edge, so it takes Escape without
    // being seen.
    addEscapeButton(QStringLiteral("Command1"), QStringLiteral("Command1"), -3000, 1305, 1215, 495);
}

void PPProbe::Form_Load()
{
    centrePage();
    setWidgetCaption(CmdButton1, langText(101));
    setLabelCaption(QStringLiteral("Label6"), 122);
}

// Each parameter is handed the box object itself instead of returning a text to be set here.
void PPProbe::AttachReader(tmpl::Reader& TheReader)
{
    TheReader.param(u"ProbeName1")->GetTextValue(com::qobjectOf(EditBox1.get()));
    TheReader.param(u"ProbeName2")->GetTextValue(com::qobjectOf(EditBox2.get()));
}

namespace {

struct SetupBox {
    const char* label;
    double left, top;
};

// EditBox1 to EditBox7.
constexpr SetupBox kSetupBoxes[] = {
    {"Averaging", 15, 4410},          {"Thickness (Tck)", 15, 4965},   {"Region Length (RL)", 2835, 4395},
    {"Base 1 (B1)", 5745, 4410},      {"Base 2 (B2)", 5730, 4965},     {"Region Width (RW)", 2865, 4965},
    {"Scaning Direction", 2865, 5565},
};

} // namespace

PPSetup::PPSetup(tmpl::Module& module) : PPInfoPage(module) {}

void PPSetup::design()
{
    designPage(QStringLiteral("Sorvik Inspection Setup"), 8625, 6555);
    Picture10 = placeWidget(brantle06::kTTPicProgId, QStringLiteral("Picture10"), 420, 30, 7785, 4035);
    tmpl::artwork::SetTTPicture(Picture10, DirectionSketch(true, {519, 269}));
    // Shares the place of Picture10; AttachReader() leaves just one of the two visible.
    Picture12 = placeWidget(brantle06::kTTPicProgId, QStringLiteral("Picture12"), 420, 30, 7785, 4035);
    tmpl::artwork::SetTTPicture(Picture12, DirectionSketch(false, {519, 269}));
    // Walks EditBox and kSetupBoxes together, so the table needs an entry for each box. A label
    // starts 255 above its box and is 255 high, so it ends where the box begins: 4155 to 4410 for
    // averaging.
    for (size_t i = 0; i < EditBox.size(); ++i) {
        const SetupBox& b = kSetupBoxes[i];
        const QString n = QString::number(i + 1);
        addLabel(QStringLiteral("Label") + n, QString::fromLatin1(b.label), b.left, b.top - 255, 2820, 255, true);
        EditBox[i] = placeWidget(brantle06::kEditBoxProgId, QStringLiteral("EditBox") + n, b.left, b.top, 2820, 300);
    }
    addCloseButton(3375, 5970);
    setWidgetCaption(CmdButton1, QStringLiteral("Close"));
    addEscapeButton(QStringLiteral("Command2"), QStringLiteral("Command2"), -3000, 5970, 1215, 495);
}

void PPSetup::Form_Load()
{
    centrePage();
}

void PPSetup::AttachReader(tmpl::Reader& TheReader)
{
    const QString unit = TheReader.InchFactorString();
    // Millimetres are shown whole, other units with up to two decimals: 24.6 becomes "25 mm",
    // 0.984 becomes "0.98 in".
    const int decimals = unit == u"mm" ? 0 : 2;
    // The numbers are zero-based places in EditBox, so 1 is the control named EditBox2.
    const std::pair<const char*, size_t> lengths[] = {
        {"RegionLength", 2}, {"RegionWidth", 5}, {"Tck", 1}, {"Base1", 3}, {"Base2", 4}};
    for (const auto& [name, box] : lengths) {
        const float v = vb::Round(TheReader.param(QString::fromLatin1(name))->single(), decimals);
        tmpl::PPWindow::setBoxText(EditBox[box], vb::CStr(vb::Variant(v)) + u' ' + unit);
    }
    const bool along = TheReader.param(u"AlongWeld")->integer() == 1;
    tmpl::PPWindow::setBoxText(EditBox[6], langText(along ? 951 : 952));
    tmpl::letProperty(Picture10, u"Visible", vb::Bool(along));
    tmpl::letProperty(Picture12, u"Visible", vb::Bool(!along));
    static constexpr int kAveraging[] = {125, 633, 634, 635};
    const float avg = TheReader.param(u"Avg")->single();
    // The values 0 to 3 pick a text, 2 giving text 634. Another value, such as 1.5, matches none
    // and leaves the box as it was.
    for (int i = 0; i < 4; ++i)
        if (avg == float(i))
            tmpl::PPWindow::setBoxText(EditBox[0], langText(kAveraging[i]));
}

} // namespace pesko06

#include "moc_ppinfo_pesko.cpp"
