/*
 * Builds and runs a small modal dialog that changes a gain value kept in the module's context and
 * not in the form. The spin control and the arrow keys both end in step(), which changes the
 * value, has it repainted through paintValue() and shownText(), and hands it to the target object
 * if there is one. The form never sets a starting value, so it begins with whatever the context
 * holds. The result is read from the same place once ShowGainDialog() returns.
 */
#include "tfdgain_pesko.h"

#include "module_pesko.h"
#include "pesko.h"

#include <com/events.h>
#include <module1.h>
#include <latebound.h>
#include <pagelook.h>
#include <ppwindow.h>

#include <com/dispatch.h>
#include <controls/input/graven/interface/graven.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <gdi/color.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/format.h>
#include <vb/rounding.h>

namespace pesko06 {

namespace {

// The limit in dB, used with either sign.
constexpr float kMaxGain = 6;

} // namespace

frmTfdGain::frmTfdGain(tmpl::Module& module) : m_module(module) {}

void frmTfdGain::design()
{
    setCaption(QStringLiteral("Sorvik 2006"));
    setBackColor(gdi::RGB(228, 240, 255));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setShowInTaskbar(false);
    Move(Left(), Top(), 2985, 1905);

    auto* label = add<forms::Label>(QStringLiteral("Label1"));
    label->setCaption(QStringLiteral("Select Gain Change:"));
    label->setForeColor(gdi::RGB(0, 0, 192));
    label->setBackStyle(0);
    label->setFont(tmpl::boldFont(QStringLiteral("Arial"), 8.25f));
    label->Move(187, 120, 2610, 225);
    Picture1 = add<forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->Move(187, 345, 2325, 660);
    Picture1->setBackColor(gdi::RGB(0, 0, 128));
    Picture1->setForeColor(gdi::RGB(255, 255, 0));
    Picture1->setBorderStyle(0);
    Picture1->setFont(tmpl::boldFont(QStringLiteral("Arial"), 18));
    connect(Picture1, &forms::PictureBox::Paint, this, &frmTfdGain::paintValue);
    // Down and left arrow (40, 37) lower the value, up and right (38, 39) raise it. The keys
    // arrive here only while the picture has the focus.
    connect(Picture1, &forms::Control::KeyDown, this, [this](int& KeyCode, int) {
        if (KeyCode == 40 || KeyCode == 37)
            ISpin1_ValueDown();
        else if (KeyCode == 38 || KeyCode == 39)
            ISpin1_ValueUp();
    });
    ISpin1 = tmpl::placeControlAt(*this, QString::fromLatin1(graven::kISpinProgId), QStringLiteral("ISpin1"), 2527,
                                  345, 270, 660);
    // Events are tied to slots by name: ISpin1 with ValueUp reaches ISpin1_ValueUp. Renaming a
    // control or its slot on one side alone breaks the link; the same holds for the two buttons
    // below.
    com::connectEvents(com::qobjectOf(ISpin1.get()), this, u"ISpin1");
    const auto button = [this](const char* name, const char* caption, double left) {
        auto b = tmpl::placeControlAt(*this, QString::fromLatin1(brantle06::kCmdButtonProgId),
                                      QString::fromLatin1(name), left, 1260, 1245, 525);
        tmpl::letProperty(b, u"Caption", QString::fromLatin1(caption));
        com::connectEvents(com::qobjectOf(b.get()), this, QString::fromLatin1(name));
        return b;
    };
    Command1 = button("Command1", "OK", 187);
    Command2 = button("Command2", "Cancel", 1552);
    // Command3 and Command4 only carry the Enter and Escape keys, calling the same handlers as the
    // visible OK and Cancel. Form_Resize moves them out of sight.
    Command3 = add<forms::CommandButton>(QStringLiteral("Command3"));
    Command3->setDefault(true);
    connect(Command3, &forms::Control::Click, this, &frmTfdGain::Command1_Click);
    Command4 = add<forms::CommandButton>(QStringLiteral("Command4"));
    Command4->setCancel(true);
    connect(Command4, &forms::Control::Click, this, &frmTfdGain::Command2_Click);
    for (auto** line : {&Line1, &Line2, &Line3, &Line4}) {
        const QString name = QStringLiteral("Line%1").arg(int(line - &Line1) + 1);
        *line = add<forms::Line>(name);
        (*line)->setBorderColor(gdi::RGB(255, 255, 0));
    }
    // Comes last because the positions above are in twips; from here on Form_Resize and the
    // drawing work in pixels.
    setScaleMode(forms::vbPixels);
}

void frmTfdGain::Form_Load()
{
    Move((forms::Screen.Width() - Width()) / 2, (forms::Screen.Height() - Height()) / 2);
}

void frmTfdGain::Form_Resize()
{
    const double L = Picture1->Left(), T = Picture1->Top(), W = Picture1->Width(), H = Picture1->Height();
    const auto place = [](forms::Line* l, double x1, double y1, double x2, double y2) {
        l->setX1(x1);
        l->setY1(y1);
        l->setX2(x2);
        l->setY2(y2);
    };
    // The lines run one pixel outside the picture so that it does not cover them. With L 10 and W
    // 100 the picture fills columns 10 to 109 and the side lines stand at 9 and 110.
    place(Line1, L - 1, T - 1, L + W, T - 1);
    place(Line2, L - 1, T + H, L + W, T + H);
    place(Line3, L - 1, T - 1, L - 1, T + H);
    place(Line4, L + W, T - 1, L + W, T + H);
    for (forms::CommandButton* b : {Command3, Command4})
        b->setLeft(-b->Width() - 100);
    // Gives the picture the focus so that the arrow keys work without a click.
    Picture1->TrySetFocus();
}

QString frmTfdGain::shownText() const
{
    const float v = peskoModule().pesko().TfdGainValue;
    QString s = vb::Format(v, tmpl::LangString(m_module.context(), 290)) + QStringLiteral(" dB");
    // Only a value above zero gets the prefix; a negative one has its minus sign from the
    // formatting, and zero stays bare.
    if (v > 0)
        s = tmpl::LangString(m_module.context(), 656) + s;
    return s;
}

void frmTfdGain::paintValue()
{
    const QString s = shownText();
    Picture1->Line(gdi::Pt{0, 0}, gdi::Pt{Picture1->ScaleWidth(), Picture1->ScaleHeight()}, gdi::RGB(0, 0, 0),
                   gdi::LineShape::FilledBox);
    // Centres the text: in a box 155 wide, a text of 75 starts at 40.
    Picture1->setCurrentX((Picture1->ScaleWidth() - Picture1->TextWidth(s)) / 2);
    Picture1->setCurrentY((Picture1->ScaleHeight() - Picture1->TextHeight(s)) / 2);
    Picture1->Print(s);
}

void frmTfdGain::step(double by)
{
    Pesko06Context& ctx = peskoModule().pesko();
    // The limit is tested before the step, so 5.9 still goes to 6 and the next step up changes
    // nothing. Rounding to one decimal keeps repeated steps of 0.1 from drifting off the tenths.
    if ((by > 0 && ctx.TfdGainValue < kMaxGain) || (by < 0 && ctx.TfdGainValue > -kMaxGain))
        ctx.TfdGainValue = float(vb::Round(double(ctx.TfdGainValue) + by, 1));
    Picture1->Refresh();
    // Runs at the limit too, sending the unchanged value again. Without a target the dialog works
    // with no preview.
    if (ctx.TfdGainTarget) {
        const vb::Variant v[] = {ctx.TfdGainValue};
        com::invoke(ctx.TfdGainTarget, u"TmpGainChange", com::CallKind::Let, v);
    }
}

void frmTfdGain::ISpin1_ValueUp()
{
    step(0.1);
}

void frmTfdGain::ISpin1_ValueDown()
{
    step(-0.1);
}

void frmTfdGain::Command1_Click()
{
    Unload();
}

void frmTfdGain::Command2_Click()
{
    // 12 lies outside the range of the steps, so the caller can tell Cancel from a chosen gain.
    // The target is not called here.
    peskoModule().pesko().TfdGainValue = 12;
    Unload();
}

void ShowGainDialog(forms::Form& owner)
{
    // The dialog can live on the stack because the modal Show returns only after it has closed.
    frmTfdGain dialog;
    dialog.Show(forms::vbModal, &owner);
}

} // namespace pesko06

#include "moc_tfdgain_pesko.cpp"
