/*
 * Shows the probe's position live and lets the operator choose its zero. AttachInspector loads the
 * stored zero, sets up the position control and starts the timer. Each tick turns a reading into
 * m_xRelative and refreshes the picture, whose Paint handler prints the value. A new zero stays in
 * m_lZero until WriteBack hands it to the Inspector.
 */
#include "cscan_locationform.h"

#include "inspector.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/timer.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <QImage>
#include <QPainter>

namespace tmpl::cscan {

namespace {

constexpr int16_t kCurvedObject = 1;

// A curved wall with the probe on it and the two microphones above.
QImage ProbeLocationSketch()
{
    // 328 by 150 pixels are the 4920 by 2250 twips that design gives TTPic1, at 15 twips a pixel.
    QImage image(328, 150, QImage::Format_RGB32);
    image.fill(QColor(228, 240, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 3));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This draws
    // 30 to 150 degrees, the top of the ellipse, whose centre x = 164 is also the middle of the
    // probe.
    p.drawArc(QRectF(-40, 70, 408, 300), 30 * 16, 120 * 16);
    p.setBrush(QColor(255, 255, 0));
    p.drawRect(QRectF(150, 58, 28, 20));
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(QPointF(80, 22), 9, 9);
    p.drawEllipse(QPointF(248, 22), 9, 9);
    p.setPen(QPen(QColor(0, 0, 128), 1, Qt::DashLine));
    p.drawLine(QPointF(80, 22), QPointF(164, 58));
    p.drawLine(QPointF(248, 22), QPointF(164, 58));
    return image;
}

} // namespace

QString CoordinateText(float relative, const QString& unit)
{
    // Halves go to the even neighbour: 2.5 gives "2 mm" and 3.5 gives "4 mm". A unit other than
    // "mm" is treated as inches.
    if (unit == u"mm")
        return vb::CStr(vb::Round(relative, 0)) + QStringLiteral(" mm");
    return vb::CStr(vb::Round(relative, 1)) + QStringLiteral(" in");
}

LocationForm::LocationForm(Module& module) : WizardPage(module) {}
LocationForm::~LocationForm() = default;

void LocationForm::design()
{
    designPage(QStringLiteral("Probe Location Monitor"), 5115, 4905);
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
    Label1 = addValueCaption(QStringLiteral("Label1"), 1230, 120, 2610, 255);
    Label1->setCaption(QStringLiteral("X-coordinate"));
    // OLE colours are laid out as 0x00BBGGRR, so the 0x40 is blue and not red.
    Label1->setBackColor(0x00400000); // dark blue
    Picture1 = addValuePicture(QStringLiteral("Picture1"), 1230, 382, 2610, 375,
                               boldFont(QStringLiteral("MS Sans Serif"), 13.5f), kPageBack);
    connect(Picture1, &forms::PictureBox::Paint, this, &LocationForm::Picture1_Paint);
    placeCmdButton(QStringLiteral("CmdButton1"), 1155, 750, 2775, 525);
    TTPic1 = placeSketch(QStringLiteral("TTPic1"), 75, 1410, 4920, 2250, ProbeLocationSketch());
    Veltimer = placePositionControl(75, 3780, 4920);
    placeCmdButton(QStringLiteral("CmdButton4"), 75, 4245, 1425, 525);
    placeCmdButton(QStringLiteral("CmdButton3"), 2085, 4245, 1425, 525);
    placeCmdButton(QStringLiteral("CmdButton2"), 3600, 4245, 1425, 525);
    Timer1 = addTimer(QStringLiteral("Timer1"), 50, [this] { Timer1_Timer(); });
    Timer2 = addDeferralTimer(QStringLiteral("Timer2"));
    addKeyButtons(120, 6000);
}

void LocationForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("Label1"), LangString(356));
    setCaptionOf(QStringLiteral("CmdButton1"), LangString(313));
    setCaptionOf(QStringLiteral("CmdButton4"), exitCaption());
    setCaptionOf(QStringLiteral("CmdButton3"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
}

void LocationForm::AttachInspector(Inspector& TheInspector)
{
    // Set first, because HandObjectShape and the timer's tick read the Inspector through this
    // member.
    m_inspector = &TheInspector;
    m_inspector->EnableCoordinate(vb::True);
    m_inspector->GetLZero(m_lZero);
    const float factor = m_inspector->InchFactor();
    HandObjectShape(factor);
    Veltimer->setAirVelocity(m_inspector->AirBrnUS()->Value());
    // The base is stored in the current unit, and the factor brings it to the millimetres the
    // control works in.
    Veltimer->setBase(singleOf(*m_inspector->Base()) * factor);
    Veltimer->setZeroOffset(m_inspector->MicDia()->Value());
    // Measuring starts once the shape, air velocity, base and zero offset are set, and the timer
    // after that, so the first tick reads a control that is already running.
    Veltimer->StartMeasure();
    Timer1->setEnabled(true);
    connectHotKeys();
}

// AttachInspector calls this before measuring starts, with the factor that turns the current unit
// into millimetres. An override can describe another shape without repeating the rest of the
// setup.
void LocationForm::HandObjectShape(float factor)
{
    Veltimer->setPipeMode(kCurvedObject);
    Veltimer->setCurveDiameter(singleOf(*m_inspector->PipeDiameter()) * factor);
}

void LocationForm::Timer1_Timer()
{
    if (!m_inspector)
        return;
    const float factor = m_inspector->InchFactor();
    // Reading and zero are millimetres, and the factor converts their difference: with 25.4, a
    // reading of 150 and a zero of 48.4 give 101.6 / 25.4 = 4 inches. A factor of 0 shows 0
    // instead of dividing.
    m_xRelative = factor != 0 ? (Veltimer->LCoordinate() - m_lZero) / factor : 0.0f;
    Picture1->Refresh();
}

void LocationForm::Picture1_Paint()
{
    // Prints the value the last tick stored, so a repaint at another time takes no new reading.
    if (m_inspector)
        printCentred(*Picture1, CoordinateText(m_xRelative, m_inspector->InchFactorString()));
}

void LocationForm::CmdButton1_Click()
{
    // The display follows at the next tick, which measures from this new zero.
    m_lZero = Veltimer->LCoordinate();
    focus("CmdButton2");
}

void LocationForm::CmdButton2_Click()
{
    if (m_appNotifier)
        m_appNotifier->DoNextStep();
}

void LocationForm::CmdButton3_Click()
{
    if (m_appNotifier)
        m_appNotifier->DoBackStep();
}

void LocationForm::CmdButton4_Click()
{
    if (m_appNotifier)
        m_appNotifier->DoExitApp();
}

void LocationForm::WriteBack()
{
    // Stops the ticks before the position input is switched off. This comes before the Inspector
    // test, so it also holds for a page that was never attached.
    Timer1->setEnabled(false);
    if (!m_inspector)
        return;
    m_inspector->SetLZero(m_lZero);
    m_inspector->EnableCoordinate(vb::False);
}

QStringList LocationForm::focusOrder() const
{
    return {QStringLiteral("CmdButton1"), QStringLiteral("CmdButton4"), QStringLiteral("CmdButton3"),
            QStringLiteral("CmdButton2")};
}

} // namespace tmpl::cscan

#include "moc_cscan_locationform.cpp"
