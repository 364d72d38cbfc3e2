/*
 * Runs the coupling page as a loop between the operator and the board. The level goes from the
 * spin buttons through sendLevel to the gauge and the noise output, and a timer reads the coupling
 * bit back to colour the bar and switch the tone. FillControls loads the level and the alarm state
 * from the Inspector's parameters and starts the polling; WriteBack stores them again. In between,
 * m_level and m_alarm hold the working values.
 */
#include "couplingform.h"

#include "board.h"
#include "icons.h"
#include "inspector.h"
#include "module.h"
#include "moduleclass.h"
#include "sketches.h"

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/site.h>
#include <forms/timer.h>
#include <gdi/color.h>
#include <gdi/textcapture.h>
#include <ports/bus.h>
#include <vb/numtext.h>
#include <vb/variant.h>

#include <QPainter>
#include <algorithm>

namespace tmpl {

namespace {

constexpr gdi::OleColor kCoupled = gdi::RGB(255, 255, 0);
constexpr gdi::OleColor kLost = gdi::RGB(255, 0, 0);

// The page's sketch: a plate with its weld, the angle probe on one side
// sending the reference signal through the weld to the transducer on the
// other side.
QImage drawCouplingSketch()
{
    // 271 by 192 pixels are the 4065 by 2880 twips that design gives TTPic1, at 15 twips a pixel.
    QImage image(271, 192, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(10, 100, 251, 50));
        QPolygonF weld;
        weld << QPointF(120, 100) << QPointF(151, 100) << QPointF(140, 150) << QPointF(131, 150);
        p.setBrush(QColor(120, 120, 120));
        p.drawPolygon(weld);
        // The angle probe and the receiving transducer on the surface.
        p.setBrush(QColor(0, 0, 128));
        // Both boxes are 24 high from y = 76, so they rest on the plate's upper edge at y = 100.
        p.drawRect(QRectF(40, 76, 44, 24));
        p.setBrush(QColor(128, 0, 0));
        p.drawRect(QRectF(190, 76, 44, 24));
        // The sound path: down through the plate and up again to the receiver.
        p.setPen(QPen(QColor(255, 160, 0), 2, Qt::DashLine));
        // The path turns at (135, 148), between the weld's lower corners at x = 131 and x = 140.
        p.drawLine(QPointF(70, 100), QPointF(135, 148));
        p.drawLine(QPointF(135, 148), QPointF(205, 100));
        p.setPen(QColor(0, 0, 0));
        p.setFont(LetteringFont());
        p.drawText(QRectF(20, 52, 90, 20), Qt::AlignCenter, QStringLiteral("Probe"));
        p.drawText(QRectF(165, 52, 100, 20), Qt::AlignCenter, QStringLiteral("Transducer"));
        p.drawText(QRectF(100, 160, 70, 20), Qt::AlignCenter, QStringLiteral("Weld"));
    });
}

} // namespace

CouplingForm::CouplingForm(Module& module) : WizardPage(module) {}
CouplingForm::~CouplingForm() = default;

void CouplingForm::design()
{
    designPage(QStringLiteral("Coupling Monitor"), 4755, 5325);
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));

    Label2 = addValueCaption(QStringLiteral("Label2"), 195, 127, 3135, 255);
    Label2->setCaption(QStringLiteral("Reference Signal Excitation Level"));
    Picture3 = add<forms::PictureBox>(QStringLiteral("Picture3"));
    Picture3->Move(195, 367, 3135, 375);
    Picture3->setBackColor(kPageBack);
    Picture3->setFont(gdi::makeFont(QStringLiteral("MS Sans Serif"), 13.5f, true));
    connect(Picture3, &forms::PictureBox::Paint, this, &CouplingForm::Picture3_Paint);
    // Hands over the spin control's own two step methods, so a step made at the picture keeps the
    // same limits and also goes through sendLevel.
    bindValuePicture(*Picture3, *Label2, [this] { ISpin1_ValueUp(); }, [this] { ISpin1_ValueDown(); });

    IGauge1 = forms::placeControl<brantle06::_IGauge>(*this, QString::fromLatin1(brantle06::kIGaugeProgId),
                                                       QStringLiteral("IGauge1"));
    controlNamed(QStringLiteral("IGauge1"))->Move(195, 742, 3135, 255);
    ISpin1 = placeSpin(QStringLiteral("ISpin1"), 3330, 120, true, 300, 870);
    CmdAlarm = button("CmdAlarm", 3720, 120, 870, 870);
    CmdAlarm->setCaption(QString());
    TTPic1 = placeSketch(QStringLiteral("TTPic1"), 345, 1035, 4065, 2880, drawCouplingSketch());
    CmdButton1 = button("CmdButton1", 345, 4012, 4065, 525);
    CmdButton4 = button("CmdButton4", 345, 4672, 1050, 525);
    CmdButton4->setCaption(QStringLiteral("Exit [4]"));
    CmdButton3 = button("CmdButton3", 1695, 4665, 1500, 525);
    CmdButton3->setCaption(QStringLiteral("< Back [esc]"));
    CmdButton2 = button("CmdButton2", 3360, 4672, 1050, 525);
    CmdButton2->setCaption(QStringLiteral("Next >"));

    Timer2 = addTimer(QStringLiteral("Timer2"), 50, [this] { Timer2_Timer(); });
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));
    addKeyButtons(345, 5400);
}

void CouplingForm::Form_Load()
{
    // Index 0 is the picture for alarm off and index 1 the one for alarm on, since
    // showAlarmPicture uses m_alarm as the index. Both are loaded before the base Form_Load,
    // because FillControls needs them.
    m_alarmPictures[0] = LoadIconResource(module().identity(), 104);
    m_alarmPictures[1] = LoadIconResource(module().identity(), 105);
    WizardPage::Form_Load();
}

void CouplingForm::SetCaptions()
{
    CmdButton1->setCaption(LangString(344));
    CmdButton2->setCaption(nextCaption());
    CmdButton3->setCaption(backCaption());
    CmdButton4->setCaption(exitCaption());
    Label2->setCaption(LangString(346));
}

void CouplingForm::FillControls()
{
    m_level = keepInRange(*m_inspector->NoiseLevel(), 0, 100);
    // The range 0 to 1 matters beyond the alarm itself: m_alarm indexes the array of two pictures.
    m_alarm = keepInRange(*m_inspector->AlarmStatus(), 0, 1);
    showAlarmPicture();
    IGauge1->setValue(m_level);
    m_inspector->EnableCoordinate(vb::True);
    m_inspector->EnableAngle(vb::True);
    m_inspector->OutputNoiseLevel(m_level);
    // Polling starts last, once the level is known and sent; a tick that still saw level 0 would
    // take the check as switched off.
    Timer2->setEnabled(true);
    m_firstPaint = true;
}

void CouplingForm::Form_Paint()
{
    // Only the first paint moves the focus to Next; a later repaint must not pull it away from the
    // control in use.
    if (takeFirstPaint())
        focus("CmdButton2");
}

void CouplingForm::showAlarmPicture()
{
    CmdAlarm->setPicture(m_alarmPictures[size_t(m_alarm)]);
}

void CouplingForm::ISpin1_ValueUp()
{
    // The sum is an int and is limited before it goes back to int16_t, so 99 becomes 100 and 100
    // stays 100.
    m_level = int16_t(std::min(m_level + 1, 100));
    sendLevel();
    stepped(*Picture3);
}

void CouplingForm::ISpin1_ValueDown()
{
    m_level = int16_t(std::max(m_level - 1, 0));
    sendLevel();
    stepped(*Picture3);
}

void CouplingForm::CmdButton1_Click()
{
    // Going to 0 also ends the check: the next tick silences the tone and returns before it reads
    // the input.
    m_level = 0;
    sendLevel();
    Picture3->Refresh();
}

void CouplingForm::sendLevel()
{
    IGauge1->setValue(m_level);
    m_inspector->OutputNoiseLevel(m_level);
}

void CouplingForm::CmdAlarm_Click()
{
    // Turns 0 into 1 and 1 into 0, so the picture index stays valid.
    m_alarm = int16_t(1 - m_alarm);
    showAlarmPicture();
    // Switching on waits for the next poll; switching off silences at once.
    if (m_alarm == 0)
        m_inspector->SetAlarmSound(0);
}

void CouplingForm::Timer2_Timer()
{
    if (!Timer2->Enabled())
        return;
    // At level 0 no reference signal goes out, so the input would say nothing about the coupling.
    // The bar keeps the colour it had.
    if (m_level == 0) {
        m_inspector->SetAlarmSound(0);
        return;
    }
    // The port that takes the level on a write gives the coupling input on a read. Only bit 0
    // counts: 0x01 and 0xFF are both coupled, 0xFE is lost.
    const uint8_t input = ports::Inport(uint16_t(module().context().BoardBase + kNoiseLevelPort));
    if (input & 1) {
        if (m_alarm == 1)
            m_inspector->SetAlarmSound(0);
        IGauge1->setBarColor(kCoupled);
    } else {
        IGauge1->setBarColor(kLost);
        // The call is repeated on each tick while the signal is lost; ModuleBoard acts only on a
        // change, so the tone is not started anew every 50 ms. The -1 is VB's True.
        if (m_alarm == 1)
            m_inspector->SetAlarmSound(-1);
    }
}

void CouplingForm::Picture3_Paint()
{
    // At level 0 text 125 is shown in place of a percentage.
    printCentred(*Picture3, m_level != 0 ? vb::CStr(m_level) + QStringLiteral(" %") : LangString(125));
}

void CouplingForm::CmdButton2_Click()
{
    // Sets only the board to 0. Going through sendLevel would need m_level to be 0 as well, and
    // WriteBack would then store 0 in place of the operator's level.
    m_inspector->OutputNoiseLevel(0);
    m_appNotifier->DoNextStep();
}

void CouplingForm::CmdButton3_Click()
{
    m_inspector->OutputNoiseLevel(0);
    m_appNotifier->DoBackStep();
}

void CouplingForm::CmdButton4_Click()
{
    m_inspector->OutputNoiseLevel(0);
    m_appNotifier->DoExitApp();
}

QStringList CouplingForm::focusOrder() const
{
    return {QStringLiteral("Picture3"),   QStringLiteral("CmdAlarm"),   QStringLiteral("CmdButton1"),
            QStringLiteral("CmdButton4"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton2")};
}

void CouplingForm::WriteBack()
{
    // The noise output stays: the buttons have set it to 0 already, and
    // leaving the module does as well.
    m_inspector->SetAlarmSound(0);
    // A page closed after the module released its parameters has nothing to store.
    if (m_inspector->paramsCreated()) {
        m_inspector->NoiseLevel()->setValue(m_level);
        m_inspector->AlarmStatus()->setValue(m_alarm);
    }
    // The counterpart of FillControls, which switched both inputs on.
    m_inspector->EnableCoordinate(vb::False);
    m_inspector->EnableAngle(vb::False);
    // Gives up the page's references to the pictures; Form_Load fetches them again.
    m_alarmPictures = {};
}

} // namespace tmpl

#include "moc_couplingform.cpp"
