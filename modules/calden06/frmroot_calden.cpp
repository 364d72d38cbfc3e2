/*
 * Lets the user step three lengths of the weld's root region beside a section drawing, holding
 * them in members between AttachInspector and WriteBack. design() creates the controls and ties
 * the Paint of each value box to its member; AttachInspector then loads the values and sets unit,
 * step and limit, so it needs the controls to exist. The spin slots go through up() and down(),
 * which change the member and refresh the box. Nothing reaches the inspector's parameters before
 * WriteBack.
 */
#include "frmroot_calden.h"

#include <controls/input/graven/interface/graven.h>
#include <inspector.h>
#include <mynotifier.h>
#include <pagelook.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <QPainter>
#include <QPainterPath>

namespace calden06 {

// Only 102 gives the flush top; any other number draws the cap and its dimension lines. All
// coordinates are pixels of the 358 x 200 image, and AttachInspector places its texts on the same
// grid, so moving a line here means moving its text there.
QImage RootDrawing(int resource)
{
    const bool cap = resource != 102;
    QImage image(358, 200, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPen black(Qt::black, 1);
    p.setPen(black);
    // The plate's section, the weld metal over it.
    p.drawRect(28, 71, 210 - 28, 142 - 71);
    // A quadratic curve rises only halfway to its control point: the cap from y 71 with control y
    // 25 peaks at 71/4 + 25/2 + 71/4 = 48, and the bead from 142 with control 168 reaches 155. The
    // dimension lines below rely on these two heights.
    QPainterPath weld;
    weld.moveTo(88, 71);
    if (cap)
        weld.quadTo(123.5, 25, 159, 71); // the cap, up to y 48
    else
        weld.lineTo(159, 71);
    weld.lineTo(150, 142);
    weld.quadTo(123, 168, 96, 142); // the root bead, down to y 155
    weld.closeSubpath();
    p.fillPath(weld, QColor(128, 128, 128));
    p.drawPath(weld);
    // Top: the cap's height between y 48 and 71.
    if (cap) {
        p.drawLine(80, 34, 80, 88);
        p.drawLine(67, 48, 116, 48);
        p.drawLine(80, 34, 87, 27);
        p.drawLine(87, 27, 184, 27);
    }
    // Bottom: the bead's height between y 142 and 155.
    p.drawLine(88, 129, 88, 167);
    p.drawLine(83, 155, 116, 155);
    p.drawLine(88, 167, 79, 176);
    p.drawLine(cap ? 5 : 37, 176, 79, 176);
    // The bead's width between x 96 and 150.
    p.drawLine(96, 142, 96, 188);
    p.drawLine(150, 142, 150, 188);
    p.drawLine(88, 181, cap ? 339 : 345, 181);
    return image;
}

frmRoot::frmRoot(tmpl::Module& module) : tmpl::WizardPage(module) {}
frmRoot::~frmRoot() = default;

void frmRoot::design()
{
    designPage(QStringLiteral("Raw Data B-Scan Pre-Setup"), 8370, 3810);
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdExit"));
    const gdi::FontDesc bold18 = tmpl::boldFont(QStringLiteral("MS Sans Serif"), 18.0f);

    Picture1 = add<forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->Move(90, 60, 358 * forms::Screen.TwipsPerPixelX(), 200 * forms::Screen.TwipsPerPixelY());
    Picture1->setAutoSize(true);
    Picture1->setBorderStyle(0);
    // Scale mode 3 counts in pixels, so the print positions in AttachInspector match the drawing's
    // own coordinates.
    Picture1->setScaleMode(3);
    Picture1->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
    Picture1->setFontTransparent(true);
    Picture1->setEnabled(false);
    // Sized to the drawing from the design on, so that the attach draws on a box of its size.
    Picture1->setPicture(RootDrawing(101));

    Label4 = add<forms::Label>(QStringLiteral("Label4"));
    Label4->setCaption(QStringLiteral("Root Offset:"));
    Label4->Move(5700, 255, 2550, 255);
    Label4->setBackStyle(0);
    Label4->setForeColor(tmpl::kNavyText);
    Label4->setAlignment(forms::vbCenter);
    Label4->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));

    // Builds one value row: the caption at top, the box 240 twips below it and the spinner at
    // 7995, where the box ends (5700 + 2295). The box and its caption share one pair of slots for
    // up and down.
    auto value = [&](const char* caption, const char* label, forms::Label*& l, const char* picture, double top,
                     const char* spin, void (frmRoot::*upSlot)(), void (frmRoot::*downSlot)()) {
        l = addValueCaption(QString::fromLatin1(label), 5700, top, 2295, 255);
        l->setCaption(QString::fromLatin1(caption));
        forms::PictureBox* box = addValuePicture(QString::fromLatin1(picture), 5700, top + 240, 2295, 435, bold18,
                                                 tmpl::kPageBack);
        placeSpin(QString::fromLatin1(spin), 7995, top + 240, true, 255, 435);
        // The slot pointers are captured by copy because these handlers run after design() has
        // returned and its locals are gone.
        bindValuePicture(*box, *l, [this, upSlot] { (this->*upSlot)(); }, [this, downSlot] { (this->*downSlot)(); });
        // The spinner's focus lights the caption as the box's does.
        forms::Control* s = controlNamed(QString::fromLatin1(spin));
        connect(s, &forms::Control::GotFocus, l, [l] { l->setForeColor(0x00FFFFFF); });
        connect(s, &forms::Control::LostFocus, l, [l] { l->setForeColor(0x0000FFFF); });
        return box;
    };
    Picture2 = value("&Top", "Label1", Label1, "Picture2", 585, "ISpin1", &frmRoot::ISpin1_ValueUp,
                     &frmRoot::ISpin1_ValueDown);
    Picture3 = value("&Bottom", "Label2", Label2, "Picture3", 1290, "ISpin2", &frmRoot::ISpin2_ValueUp,
                     &frmRoot::ISpin2_ValueDown);
    auto* line = add<forms::Line>(QStringLiteral("Line1"));
    line->setX1(5700);
    line->setY1(2070);
    line->setX2(8250);
    line->setY2(2070);
    line->setBorderColor(tmpl::kNavyText);
    line->setBorderWidth(2);
    Picture4 = value("Bottom Bead Width", "Label3", Label3, "Picture4", 2160, "ISpin3", &frmRoot::ISpin3_ValueUp,
                     &frmRoot::ISpin3_ValueDown);
    // The members are read at each paint, not now, so changing a value and refreshing its box is
    // enough to show it.
    connect(Picture2, &forms::PictureBox::Paint, this, [this] { paintValue(*Picture2, m_top); });
    connect(Picture3, &forms::PictureBox::Paint, this, [this] { paintValue(*Picture3, m_bottom); });
    connect(Picture4, &forms::PictureBox::Paint, this, [this] { paintValue(*Picture4, m_beadWidth); });

    placeCmdButton(QStringLiteral("CmdExit"), 195, 3165, 1440, 525);
    placeCmdButton(QStringLiteral("CmdButton3"), 4590, 3165, 1440, 525);
    placeCmdButton(QStringLiteral("CmdButton2"), 6570, 3165, 1440, 525);
    addKeyButtons(2000, 4000);
}

void frmRoot::SetCaptions()
{
    Command1->setCaption(QStringLiteral("Command1"));
    Command2->setCaption(QStringLiteral("Command2"));
    setCaptionOf(QStringLiteral("CmdExit"), exitCaption());
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    setCaptionOf(QStringLiteral("CmdButton3"), backCaption());
    Label3->setCaption(LangString(941));
    Label2->setCaption(LangString(410));
    Label1->setCaption(LangString(411));
    Label4->setCaption(LangString(412));
}

// Loads the page from the inspector. The order matters: the drawing is set before the texts are
// printed on it, and the limit is worked out before the stored values are cut to it.
void frmRoot::AttachInspector(tmpl::Inspector& TheInspector)
{
    m_inspector = &TheInspector;
    const int16_t above = m_inspector->param(u"AboveWeld")->integer();
    m_drawing = above == 1 ? 102 : 101;
    Picture1->setPicture(RootDrawing(m_drawing));
    setCaption(LangString(400));
    // With AutoRedraw on, the printed texts become part of the box's lasting image and survive
    // repaints; it is switched off again after the last text.
    Picture1->setAutoRedraw(true);
    Picture1->setForeColor(0);
    auto printAt = [this](const QString& text, double left, double top) {
        Picture1->setCurrentX(left);
        Picture1->setCurrentY(top);
        Picture1->Print(text);
    };
    // Top is zeroed and locked here for the page only; WriteBack leaves the stored TopRoot alone
    // in this case.
    if (above != 0) {
        m_top = 0;
        Label1->setEnabled(false);
        Picture2->setEnabled(false);
        controlNamed(QStringLiteral("ISpin1"))->setEnabled(false);
    } else {
        printAt(QStringLiteral("Top"), 89, 65 - Picture1->TextHeight(QStringLiteral("Top")));
        m_top = m_inspector->param(u"TopRoot")->single();
    }
    // The first text ends at x 78 and so grows to the left when a translation is longer, while the
    // second starts at x 156 and grows to the right. Subtracting the text height puts the lower
    // edges just above the lines at y 176 and 181.
    const QString t401 = LangString(401), t941 = LangString(941);
    printAt(t401, 78 - Picture1->TextWidth(t401), 173 - Picture1->TextHeight(t401));
    printAt(t941, 156, 177 - Picture1->TextHeight(t941));
    Picture1->setAutoRedraw(false);

    // The limit for Top and Bottom is 95 % of the weld's thickness, rounded to whole steps. In mm
    // a thickness of 12 gives 11.4 and so 11, but 8 gives 7.6 and so 8, the full thickness. In
    // inches 0.6 gives 0.57 / 0.05 = 11.4, so 11 steps or 0.55.
    const float thick = m_inspector->WeldThick()->single();
    if (m_inspector->InchFactorString() != u"mm") {
        m_decimals = 2;
        m_step = 0.05f;
        m_limit = vb::Round(0.05f * vb::Round(thick * 0.95f / 0.05f), 2);
    } else {
        m_decimals = 0;
        m_step = 1;
        m_limit = vb::Round(thick * 0.95f);
    }
    m_bottom = m_inspector->param(u"BottomRoot")->single();
    // Values stored for a thicker weld are brought down to the present limit.
    m_top = std::min(m_top, m_limit);
    m_bottom = std::min(m_bottom, m_limit);
    const float width = m_inspector->WeldWidth()->single();
    m_beadWidth = m_inspector->param(u"BBWidth")->single();
    // A bead width outside 0 to the weld's width becomes the full width, not the nearest end: with
    // a width of 10, both 14 and -1 turn into 10, while 0 is kept.
    if (m_beadWidth > width || m_beadWidth < 0)
        m_beadWidth = width;
    connectHotKeys();
}

// Rounds for display only: in mm a value of 2.4 shows as 2 while the member, and later WriteBack,
// keep 2.4.
void frmRoot::paintValue(forms::PictureBox& box, float value)
{
    const QString unit = m_inspector ? m_inspector->InchFactorString() : QStringLiteral("mm");
    printCentred(box, vb::CStr(vb::Round(value, m_decimals)) + u' ' + unit);
}

// The last step is shortened to land on the ceiling: 10.5 with step 1 and ceiling 11 gives 11. A
// value at or above the ceiling stays unchanged, but the box takes the focus either way.
void frmRoot::up(float& value, float ceiling, forms::PictureBox& box)
{
    if (ceiling > value) {
        value = std::min(value + m_step, ceiling);
        box.Refresh();
    }
    box.TrySetFocus();
}

// The counterpart of up() with zero as its floor: 0.4 less a step of 1 gives 0, never a negative
// length.
void frmRoot::down(float& value, forms::PictureBox& box)
{
    if (value > 0) {
        value = std::max(value - m_step, 0.0f);
        box.Refresh();
    }
    box.TrySetFocus();
}

void frmRoot::ISpin1_ValueUp() { up(m_top, m_limit, *Picture2); }
void frmRoot::ISpin1_ValueDown() { down(m_top, *Picture2); }
void frmRoot::ISpin2_ValueUp() { up(m_bottom, m_limit, *Picture3); }
void frmRoot::ISpin2_ValueDown() { down(m_bottom, *Picture3); }
// Without an inspector the ceiling is the value itself, so up() changes nothing and only moves the
// focus.
void frmRoot::ISpin3_ValueUp()
{
    // The weld's width as it stands at the press.
    up(m_beadWidth, m_inspector ? m_inspector->WeldWidth()->single() : m_beadWidth, *Picture4);
}
void frmRoot::ISpin3_ValueDown() { down(m_beadWidth, *Picture4); }

void frmRoot::CmdExit_Click()
{
    if (m_appNotifier)
        m_appNotifier->DoExitApp();
}

void frmRoot::CmdButton2_Click()
{
    if (m_appNotifier)
        m_appNotifier->DoNextStep();
}

void frmRoot::CmdButton3_Click()
{
    if (m_appNotifier)
        m_appNotifier->DoBackStep();
}

void frmRoot::Command1_Click()
{
    CmdButton3_Click();
}

QStringList frmRoot::enterTargets() const
{
    return {QStringLiteral("CmdExit"), QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3")};
}

void frmRoot::Form_Paint()
{
    focus("CmdButton2");
}

// Looks up the focused control's name and moves to its partner. A control not in the table, such
// as a spinner, or no focus at all leads to CmdButton2. Picture2 is entered only while enabled, as
// a disabled box cannot take the focus.
void frmRoot::MoveFocusOn()
{
    forms::Control* active = ActiveControl();
    const QString from = active ? active->Name() : QString();
    const bool topOn = Picture2->Enabled();
    const std::pair<const char*, const char*> cycle[] = {
        {"Picture2", "Picture3"},   {"Picture3", "Picture4"},   {"Picture4", "CmdExit"},
        {"CmdExit", "CmdButton3"}, {"CmdButton3", "CmdButton2"}, {"CmdButton2", topOn ? "Picture2" : "CmdExit"},
    };
    for (const auto& [a, b] : cycle)
        if (from.compare(QString::fromLatin1(a), Qt::CaseInsensitive) == 0)
            return focus(b);
    focus("CmdButton2");
}

// A vb::Error thrown by a step ends here, so the key press has no further effect and the error
// does not reach the caller; other exceptions pass through.
void frmRoot::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    try {
        switch (KeyIndex) {
        case tmpl::hkExit:
            CmdExit_Click();
            break;
        case tmpl::hkNext:
            CmdButton2_Click();
            break;
        case tmpl::hkFocus:
            MoveFocusOn();
            break;
        default:
            break;
        }
    } catch (const vb::Error&) {
    }
}

// TopRoot is written only when AboveWeld is 0, because otherwise m_top holds the zero set in
// AttachInspector and would overwrite the stored cap height. A page that was never attached writes
// nothing.
void frmRoot::WriteBack()
{
    if (!m_inspector)
        return;
    if (m_inspector->param(u"AboveWeld")->integer() == 0)
        m_inspector->param(u"TopRoot")->setValue(m_top);
    m_inspector->param(u"BBWidth")->setValue(m_beadWidth);
    m_inspector->param(u"BottomRoot")->setValue(m_bottom);
}

} // namespace calden06

#include "moc_frmroot_calden.cpp"
