/*
 * Watches the probe's swivel angle and sets the colours of its display by whether the angle lies
 * in the allowed band. FillControls() loads the check flag and both limits from the instrument's
 * parameters and starts the check if it is on. Timer1_Timer() then reads the angle from the
 * position control, tests it with inBand() and repaints. The spinner slots change the page's
 * copies, m_limit and m_minLimit, which the next tick uses at once, and WriteBack() stores them
 * and stops a running check.
 */
#include "sviwform_nerrin.h"

#include "sketches_nerrin.h"

#include <inspector.h>
#include <inspparam.h>
#include <pagelook.h>

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/timer.h>
#include <gdi/color.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <algorithm>
#include <cstdlib>

namespace nerrin06 {

namespace {


// Whole degrees: kCeiling caps the upper limit when it is loaded or stepped up, kFloor stops it on
// the way down, and kBand is the gap the spinner slots work with.
constexpr int16_t kCeiling = 30, kFloor = 10, kBand = 5;

// The system's active title bar behind the limits' caption.
constexpr gdi::OleColor kActiveTitle = gdi::RGB(0, 0, 128);

} // namespace

SviwForm::SviwForm(tmpl::Module& module) : tmpl::SviwForm(module) {}
SviwForm::~SviwForm() = default;

void SviwForm::design()
{
    designPage(QStringLiteral("Probe Sviweling Monitor"), px(541), px(337));
    setStandardButtons(QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"), QStringLiteral("CmdButton5"));
    Veltimer = placePositionControl(px(7), px(345), px(200));
    Timer1 = addTimer(QStringLiteral("Timer1"), 50, [this] { Timer1_Timer(); });
    Timer2 = addDeferralTimer(QStringLiteral("Timer2"));
    addKeyButtons(px(7), px(370));
    TTPic1 = placeSketch(QStringLiteral("TTPic1"), px(7), px(17), px(353), px(234), SwivelSketch());

    const gdi::FontDesc boxFont = tmpl::boldFont(QStringLiteral("MS Sans Serif"), 12);
    const gdi::FontDesc limitFont = tmpl::boldFont(QStringLiteral("MS Sans Serif"), 13.5f);
    auto caption = [&](const char* name, double left, double top, double width, double height, const char* text) {
        forms::Label* l = addValueCaption(QString::fromLatin1(name), px(left), px(top), px(width), px(height));
        l->setCaption(QString::fromLatin1(text));
        return l;
    };
    auto box = [&](const char* name, double left, double top, double width, double height,
                   const gdi::FontDesc& font) {
        return addValuePicture(QString::fromLatin1(name), px(left), px(top), px(width), px(height), font,
                               tmpl::kPageBack);
    };
    Label2 = caption("Label2", 376, 16, 152, 17, "Swiveling Monitor Status");
    Picture3 = box("Picture3", 376, 32, 152, 25, boxFont);
    connect(Picture3, &forms::PictureBox::Paint, this, &SviwForm::Picture3_Paint);
    CmdButton1 = button("CmdButton1", px(376), px(61), px(152), px(53));
    CmdButton1->setCaption(QStringLiteral("Check Probe Swiveling"));
    CmdButton2 = button("CmdButton2", px(376), px(119), px(152), px(53));
    CmdButton2->setCaption(QStringLiteral("Don't Check Probe Swiveling"));
    Label1 = caption("Label1", 375, 175, 152, 17, "Swiveling Angle, deg");
    Picture2 = box("Picture2", 375, 192, 152, 25, boxFont);
    connect(Picture2, &forms::PictureBox::Paint, this, &SviwForm::Picture2_Paint);
    Label5 = caption("Label5", 379, 224, 152, 18, "Angle Limits, deg");
    Label5->setBackColor(kActiveTitle);
    Label6 = caption("Label6", 379, 242, 76, 16, "M&in");
    Label7 = caption("Label7", 454, 242, 77, 16, "&Max");
    Picture9 = box("Picture9", 379, 258, 56, 32, limitFont);
    ISpin3 = placeSpin(QStringLiteral("ISpin3"), px(435), px(258), true, px(19), px(32));
    Picture8 = box("Picture8", 454, 258, 58, 32, limitFont);
    ISpin2 = placeSpin(QStringLiteral("ISpin2"), px(512), px(258), true, px(19), px(32));
    // The boxes step through the spinners' own slots, so the bounds are the same either way.
    bindValuePicture(*Picture8, *Label7, [this] { ISpin2_ValueUp(); }, [this] { ISpin2_ValueDown(); });
    bindValuePicture(*Picture9, *Label6, [this] { ISpin3_ValueUp(); }, [this] { ISpin3_ValueDown(); });
    // Drawn once into the persistent image: no paint handler.
    for (forms::PictureBox* b : {Picture8, Picture9})
        b->setAutoRedraw(true);
    CmdButton5 = button("CmdButton5", px(7), px(297), px(99), px(35));
    CmdButton5->setCaption(QStringLiteral("Exit [4]"));
    CmdButton4 = button("CmdButton4", px(324), px(297), px(99), px(35));
    CmdButton4->setCaption(QStringLiteral("< Back [ESC]"));
    CmdButton3 = button("CmdButton3", px(435), px(297), px(99), px(35));
    CmdButton3->setCaption(QStringLiteral("Next >"));
}

void SviwForm::SetCaptions()
{
    CmdButton1->setCaption(LangString(384));
    CmdButton2->setCaption(LangString(385));
    CmdButton3->setCaption(nextCaption());
    CmdButton4->setCaption(backCaption());
    CmdButton5->setCaption(exitCaption());
    Label1->setCaption(LangString(386));
    Label2->setCaption(LangString(387));
    Label5->setCaption(LangString(621));
    Label6->setCaption(LangString(619));
    Label7->setCaption(LangString(620));
    Command1->setCaption(QStringLiteral("Command1"));
    Command2->setCaption(QStringLiteral("Command2"));
}

// A stored value above 30 is lowered in the parameter itself, so 45 becomes 30 for the instrument
// too and not just on this page. A smaller value passes unchanged.
int16_t SviwForm::TakeLimit()
{
    tmpl::InspParam& upper = *m_inspector->param(u"TolvarSwivelLimit");
    if (upper.integer() > kCeiling)
        upper.setValue(kCeiling);
    return upper.integer();
}

// The limits are read and drawn before the check starts, because a tick compares the angle with
// them. A negative lower limit is set to 0 in the parameter before it is copied.
void SviwForm::FillControls()
{
    m_checkOn = keepInRange(*m_inspector->SviwCheck(), 0, 1);
    tmpl::InspParam& lower = *m_inspector->param(u"TolvarMinSwivelLimit");
    if (lower.integer() < 0)
        lower.setValue(int16_t(0));
    m_limit = TakeLimit();
    m_minLimit = lower.integer();
    ShowMaxLimit();
    ShowMinLimit();
    SetUpPositionControl();
    if (m_checkOn != 0)
        startCheck();
    m_firstPaint = true;
}

// The base class sets the control up first. The two properties are then set by name through late
// binding; MicPosition receives the parameter object itself as an IUnknown, not its number.
void SviwForm::SetUpPositionControl()
{
    tmpl::SviwForm::SetUpPositionControl();
    QObject* control = com::qobjectOf(Veltimer.get());
    const vb::Variant position[] = {vb::Variant(static_cast<com::IUnknown*>(m_inspector->param(u"MicPosition")))};
    com::invoke(control, u"MicPosition", com::CallKind::Let, position);
    const vb::Variant use[] = {vb::True};
    com::invoke(control, u"UseMicPosition", com::CallKind::Let, use);
}

// The sign is dropped, so left and right count alike: with limits 10 and 30, -12 is inside while 5
// and -31 are outside. Widening to int lets the size of -32768 be taken without overflow.
bool SviwForm::inBand(int16_t angle) const
{
    const int size = std::abs(int(angle));
    return size >= m_minLimit && size <= m_limit;
}

// A tick that arrives with the check off or the timer disabled does nothing. The colours are set
// before Refresh(), so that the repaint shows the new angle with them.
void SviwForm::Timer1_Timer()
{
    if (m_checkOn == 0 || !Timer1->Enabled())
        return;
    m_angle = int16_t(Veltimer->Angle());
    setAngleColours(!inBand(m_angle));
    Picture2->Refresh();
}

// With limits 20 and 25 a step down gives 24, which the band lifts back to 25; with limits 0 and
// 10 it gives 9, which the floor lifts back to 10.
void SviwForm::ISpin2_ValueDown()
{
    int16_t v = int16_t(m_limit - 1);
    // Kept as designed: the floor first, then the band, with no ceiling.
    if (v < kFloor)
        v = kFloor;
    else if (v < m_minLimit + kBand)
        v = int16_t(m_minLimit + kBand);
    m_limit = v;
    ShowMaxLimit();
}

void SviwForm::ISpin2_ValueUp()
{
    m_limit = std::min<int16_t>(int16_t(m_limit + 1), kCeiling);
    ShowMaxLimit();
}

// 0 is the lowest useful value, as inBand() compares sizes without a sign.
void SviwForm::ISpin3_ValueDown()
{
    m_minLimit = std::max<int16_t>(int16_t(m_minLimit - 1), 0);
    ShowMinLimit();
}

// Stops 5 below the upper limit: with that at 30, 24 goes to 25 and 25 stays.
void SviwForm::ISpin3_ValueUp()
{
    m_minLimit = std::min<int16_t>(int16_t(m_minLimit + 1), int16_t(m_limit - kBand));
    ShowMinLimit();
}

namespace {

// Cls comes first because the box keeps its drawing: without it the new digits would be printed
// over the old. It also moves the print position back to the origin, so the centring has to follow
// it.
void drawLimit(forms::PictureBox& box, int16_t limit)
{
    box.Cls();
    const QString text = vb::CStr(limit);
    box.setCurrentX(vb::Round((box.ScaleWidth() - box.TextWidth(text)) / 2));
    box.setCurrentY(vb::Round((box.ScaleHeight() - box.TextHeight(text)) / 2));
    box.Print(text);
}

} // namespace

void SviwForm::ShowMaxLimit()
{
    drawLimit(*Picture8, m_limit);
}

void SviwForm::ShowMinLimit()
{
    drawLimit(*Picture9, m_minLimit);
}

void SviwForm::WriteBack()
{
    // A page closed after the module released its parameters has nothing to store.
    if (m_inspector->paramsCreated()) {
        m_inspector->SviwCheck()->setValue(m_checkOn);
        m_inspector->param(u"TolvarSwivelLimit")->setValue(m_limit);
        m_inspector->param(u"TolvarMinSwivelLimit")->setValue(m_minLimit);
    }
    // Done even when the parameters are gone. The timer is stopped first, so that no tick reads
    // the angle once angle and coordinates have been switched off.
    if (m_checkOn != 0) {
        Timer1->setEnabled(false);
        m_inspector->EnableAngle(vb::False);
        m_inspector->EnableCoordinate(vb::False);
    }
}

// Both limit boxes take the focus, the lower limit first, but they are not among the Enter targets
// below.
QStringList SviwForm::focusOrder() const
{
    return {QStringLiteral("CmdButton1"), QStringLiteral("CmdButton2"), QStringLiteral("Picture9"),
            QStringLiteral("Picture8"),   QStringLiteral("CmdButton5"), QStringLiteral("CmdButton4"),
            QStringLiteral("CmdButton3")};
}

QStringList SviwForm::enterTargets() const
{
    return {QStringLiteral("CmdButton1"), QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"),
            QStringLiteral("CmdButton4"), QStringLiteral("CmdButton5")};
}

} // namespace nerrin06

#include "moc_sviwform_nerrin.cpp"
