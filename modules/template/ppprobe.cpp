/*
 * Shows four probe values of a stored inspection, each in its own box, with sketches for angle and
 * X-value. design() places the controls, Form_Load() centres the page and sets the language
 * captions, and AttachReader() formats the values. The boxes are created in design(), so a Reader
 * can be attached only after it.
 */
#include "ppprobe.h"

#include "ppartwork.h"
#include "reader.h"

#include <com/dispatch.h>
#include <forms/controls.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

namespace tmpl {

PPProbe::PPProbe(Module& module) : PPInfoPage(module) {}

void PPProbe::design()
{
    designPage(QStringLiteral("Probe"), 3885, 3630);
    const char* box = brantle06::kEditBoxProgId;
    addLabel(QStringLiteral("Label6"), QStringLiteral("Probe:"), 210, 150, 1530, 225);
    EditBox1 = placeWidget(box, QStringLiteral("EditBox1"), 165, 345, 1635, 315);
    addLabel(QStringLiteral("Label4"), QStringLiteral("Probe Delay:"), 2130, 150, 1395, 225);
    EditBox2 = placeWidget(box, QStringLiteral("EditBox2"), 2085, 345, 1635, 315);
    addLabel(QStringLiteral("Label2"), QStringLiteral("Angle (A)"), 315, 855, 1335, 255, true);
    TTPic1 = placeWidget(brantle06::kTTPicProgId, QStringLiteral("TTPic1"), 315, 1095, 1335, 1335);
    artwork::SetTTPicture(TTPic1, artwork::ProbeAngle());
    EditBox3 = placeWidget(box, QStringLiteral("EditBox3"), 255, 2430, 1455, 315);
    addLabel(QStringLiteral("Label3"), QStringLiteral("X-Value (XV)"), 2235, 855, 1335, 255, true);
    TTPic2 = placeWidget(brantle06::kTTPicProgId, QStringLiteral("TTPic2"), 2235, 1095, 1335, 1335);
    artwork::SetTTPicture(TTPic2, artwork::ProbeXValue());
    EditBox4 = placeWidget(box, QStringLiteral("EditBox4"), 2175, 2430, 1455, 315);
    addCloseButton(1012, 2970);
    // The top of 3960 lies below the page height of 3630, so the button is out of view and serves
    // the Escape key.
    Command1 = addEscapeButton(QStringLiteral("Command1"), QStringLiteral("Command1"), 885, 3960, 1785, 420);
}

void PPProbe::Form_Load()
{
    centrePage();
    SetCaptions();
}

void PPProbe::SetCaptions()
{
    const std::pair<const char*, int> labels[] = {{"Label6", 122}, {"Label4", 121}, {"Label2", 123}, {"Label3", 124}};
    for (const auto& [name, id] : labels)
        setLabelCaption(QString::fromLatin1(name), id);
    setWidgetCaption(CmdButton1, langText(101));
}

void PPProbe::AttachReader(Reader& TheReader)
{
    // The name goes through GetTextValue, which writes to the box itself; the other values are
    // formatted here and get their unit as text.
    TheReader.ProbeName()->GetTextValue(com::qobjectOf(EditBox1.get()));
    PPWindow::setBoxText(EditBox2, vb::Format(TheReader.ProbeDelay()->Value(), u"0.00") + QStringLiteral(" µs"));
    PPWindow::setBoxText(EditBox3, vb::Format(TheReader.ProbeAngle()->Value(), u"0") + QStringLiteral(" deg"));
    // The X-value is kept in millimetres in every file.
    const double x = TheReader.ProbeXValue()->single();
    // Any unit string other than mm is shown in inches. A stored 38.1 gives 38.1 / 25.4 = 1.5,
    // shown as "1.5 in"; in a metric file the same value is rounded to "38 mm".
    if (TheReader.InchFactorString() != u"mm")
        PPWindow::setBoxText(EditBox4, vb::CStr(vb::Round(x / 25.4, 2)) + QStringLiteral(" in"));
    else
        PPWindow::setBoxText(EditBox4, vb::CStr(vb::Round(x, 0)) + QStringLiteral(" mm"));
}

} // namespace tmpl

#include "moc_ppprobe.cpp"
