/*
 * Measures the time count at two known distances and solves for the velocity and zero offset that
 * turn counts into millimetres. Loading the form starts the instrument and the positioning
 * control, then a timer keeps the current distance on display. The buttons or hot keys take the
 * short reading, then the long one; their enabled state keeps that order. An accepted pair goes to
 * the control and the displays at once, but reaches the Inspector's parameters and the registry
 * only when the form unloads with m_valid still set.
 */
#include "frmcalib.h"

#include "calibration.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <forms/timer.h>
#include <forms/vbconst.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <QPainter>

namespace calibration {

namespace {

// Colours are 0x00BBGGRR: kBack is red 0xE4, green 0xF0, blue 0xFF, the same 228, 240, 255 that
// basePicture() fills with.
constexpr uint32_t kBack = 0x00FFF0E4;
constexpr uint32_t kYellow = 0x0000FFFF, kDarkBlue = 0x00400000;
constexpr float kShortBase = 60, kLongBase = 120; // mm from the reference
constexpr int kBaseWidth = 2175, kBaseHeight = 1095;

// The short or the long base: the two microphones and the probe at its mark.
QImage basePicture(bool longBase)
{
    // The sizes are in twips, 15 to a pixel here, so the image is 145 by 73 pixels.
    QImage image(kBaseWidth / 15, kBaseHeight / 15, QImage::Format_RGB32);
    image.fill(QColor(228, 240, 255));
    QPainter p(&image);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    const int y = 20, left = 10, right = image.width() - 10;
    p.drawLine(left, y, right, y);
    // The line runs from 10 to 135, so the mark falls at 10 + 62 = 72 for the short base and at
    // 135 for the long one.
    const int at = left + (right - left) * (longBase ? 100 : 50) / 100;
    p.setBrush(QColor(0, 0, 128));
    p.drawEllipse(QPoint(left, y), 4, 4);
    p.drawRect(at - 5, y - 8, 10, 16);
    p.drawLine(left, y + 10, at, y + 10);
    return image;
}

} // namespace

// Fits distance = offset + velocity × reading through both bases. Readings of 1200 and 3000 give
// 60 / 1800 = 0.0333 mm per count and an offset of 60 - 40 = 20 mm; times 10000 that is 333 m/s,
// which is accepted. Swapped readings give a negative velocity and fail the range check.
Calibration CalcVelocity(float shortReading, float longReading)
{
    Calibration c;
    // Equal readings would divide by zero; the default result has valid false.
    if (longReading == shortReading)
        return c;
    c.velocity = float((kLongBase - kShortBase) / (longReading - shortReading));
    c.offset = float(kShortBase - c.velocity * shortReading);
    const float mps = 10000 * c.velocity;
    c.valid = mps >= 280 && mps <= 380;
    return c;
}

frmCalib::frmCalib(Inspector& inspector) : m_inspector(inspector) {}
// Unloads while the object is still a frmCalib: from the base destructor the virtual
// Form_QueryUnload would no longer reach this class.
frmCalib::~frmCalib()
{
    if (isLoaded())
        Unload();
}

void frmCalib::design()
{
    setCaption(QStringLiteral("Sorvik Airborne Ultrasound Velocity Setup"));
    setBackColor(kBack);
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMoveable(false);
    Move(Left(), Top(), 8175, 2475);
    gdi::FontDesc formFont;
    formFont.Name = QStringLiteral("MS Sans Serif");
    formFont.Size = 8.25f;
    formFont.Bold = true;
    formFont.Weight = 700;
    setFont(formFont);

    auto label = [this, &formFont](const char* name, const char* caption, double l, double t, double w, double h) {
        auto* c = add<forms::Label>(QString::fromLatin1(name));
        c->setCaption(QString::fromLatin1(caption));
        c->setForeColor(kYellow);
        c->setBackColor(kDarkBlue);
        c->setAlignment(2);
        c->setFont(formFont);
        c->Move(l, t, w, h);
        return c;
    };
    auto picture = [this](const char* name, double l, double t, double w, double h) {
        auto* p = add<forms::PictureBox>(QString::fromLatin1(name));
        p->setBackColor(kBack);
        p->setAutoRedraw(true);
        p->Move(l, t, w, h);
        return p;
    };
    label("Label6", "Current Airborne US Velocity", 60, 60, 2775, 495);
    Picture6 = picture("Picture6", 60, 540, 2775, 375);
    label("Label8", "Current Airborne Zero Offset", 60, 960, 2775, 345);
    Picture7 = picture("Picture7", 60, 1290, 2775, 375);
    label("Label5", "Current Result", 2940, 60, 2175, 255);
    Picture5 = picture("Picture5", 2940, 300, 2175, 375);
    // The short and long versions of picture, label and value box share one place; showLongBase()
    // decides which set is seen.
    Picture1 = picture("Picture1", 2940, 660, kBaseWidth, kBaseHeight);
    Picture2 = picture("Picture2", 2940, 660, kBaseWidth, kBaseHeight);
    // paintAll() places the image and its caption in pixels.
    for (forms::PictureBox* p : {Picture1, Picture2})
        p->setScaleMode(forms::vbPixels);
    Label2 = label("Label2", "Short Base, mm", 2940, 1740, 2175, 255);
    Label3 = label("Label3", "Long Base", 2940, 1740, 2175, 330);
    Picture3 = picture("Picture3", 2940, 1980, 2175, 435);
    Picture4 = picture("Picture4", 2940, 1980, 2175, 435);

    auto button = [this](const char* name, const char* caption, double l, double t, double w, double h) {
        auto b = forms::placeControl<tumbrel::_DTumbrel>(*this, QString::fromLatin1(tumbrel::kTumbrelProgId),
                                                         QString::fromLatin1(name));
        controlNamed(QString::fromLatin1(name))->Move(l, t, w, h);
        b->setCaption(QString::fromLatin1(caption));
        auto font = b->Font();
        if (font)
            font->setName(QStringLiteral("Arial"));
        // The control's name is also the prefix of its handler slot, as in Command2_Click, so the
        // two must be renamed together.
        com::connectEvents(com::qobjectOf(b.get()), this, QString::fromLatin1(name));
        return b;
    };
    Command2 = button("Command2", "Get Short Distance [1]", 5190, 60, 2925, 735);
    Command3 = button("Command3", "Get Long Distance [2]", 5190, 855, 2925, 735);
    Command1 = button("Command1", "Close [Esc]", 5190, 1680, 2925, 735);
    Command4 = button("Command4", "Repeat [3]", 60, 1680, 2775, 735);

    // Takes Escape for the form and closes it through the same slot as Command1.
    Command5 = add<forms::CommandButton>(QStringLiteral("Command5"));
    Command5->setCancel(true);
    Command5->Move(0, 0, 1000, 400);
    connect(Command5, &forms::Control::Click, this, &frmCalib::Command1_Click);

    Corvex20061 = forms::placeControl<corvex2006::_Corvex2006>(
        *this, QString::fromLatin1(corvex2006::kCorvex2006ProgId), QStringLiteral("Corvex20061"));
    controlNamed(QStringLiteral("Corvex20061"))->Move(-1000, 0);
    Timer1 = add<forms::Timer>(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    // Stays off until AttachInspector() has set up the control that the tick reads.
    Timer1->setEnabled(false);
    connect(Timer1, &forms::Timer::Tick, this, &frmCalib::Timer1_Timer);
}

void frmCalib::Form_Load()
{
    // Puts the Escape button out of sight: at a width of 1000 it moves to -1014 and ends 14 short
    // of the left edge.
    Command5->Move(-Command5->Width() - 14, Command5->Top());
    Move((forms::Screen.Width() - Width()) / 2, (forms::Screen.Height() - Height()) / 2);
    // Inspector::Start shows the same object again after a close, so an earlier run's flags must
    // go; a stale m_valid would make the next close save without a new measurement.
    m_valid = false;
    m_unloading = false;
    AttachInspector();
}

void frmCalib::AttachInspector()
{
    // 1, 2: the instrument, firing behind its hidden window.
    m_dravik = com::createInstance<dravik36::_Instrument>(dravik36::CLSID_Instrument);
    // Without a hot key source this is null and the window works by its buttons alone.
    m_chimet = com::qobjectOf(m_inspector.HKMan().get());
    if (m_chimet)
        com::connectEvents(m_chimet, this, u"m_chimet");
    m_dravik->Initialize(QStringLiteral("Q2006PR"), vb::Variant(int16_t(800)), vb::Variant(int16_t(576)),
                         vb::Variant(QStringLiteral("Korin3-5")));
    m_dravik->ShowMediumWindow(0, 0, vb::Variant::missing());
    m_dravik->HidePRWindow();
    // 3, 4: the positioning control on the two parameters.
    Corvex20061->setBase(300);
    Corvex20061->setAirVelocity(vb::Variant(static_cast<tmpl::_InspParam*>(m_inspector.AirBrnUS())));
    Corvex20061->setZeroOffset(vb::Variant(static_cast<tmpl::_InspParam*>(m_inspector.MicDia())));
    m_dravik->Fire(vb::True);
    m_inspector.EnableCoordinate(vb::True);
    // 5, 6: the short-base step.
    showLongBase(false);
    // -1 marks a reading not yet taken. Nothing tests for it; the enabled buttons guard the order.
    m_ts = m_tl = -1;
    Command3->setEnabled(vb::False);
    Command2->setEnabled(vb::True);
    // The larger font must be set before paintAll(), since centring measures the text in the box's
    // current font.
    for (forms::PictureBox* p : {Picture3, Picture4, Picture5, Picture6, Picture7}) {
        gdi::FontDesc f = p->Font();
        f.Size = 16;
        p->setFont(f);
    }
    // Start values for the displays; with m_valid false they are not written back on close.
    m_v = m_inspector.AirBrnUS()->single();
    m_z = m_inspector.MicDia()->single();
    paintAll();
    // 7
    Corvex20061->StartMeasure();
    Timer1->setEnabled(true);
}

void frmCalib::showLongBase(bool on)
{
    Picture2->setVisible(on);
    Label3->setVisible(on);
    Picture4->setVisible(on);
    Picture1->setVisible(!on);
    Label2->setVisible(!on);
    Picture3->setVisible(!on);
}

// Position and text size are both in the box's own scale, so this works for twips and pixels
// alike.
void frmCalib::printCentred(forms::PictureBox& box, const QString& text)
{
    box.Cls();
    box.setCurrentX((box.ScaleWidth() - box.TextWidth(text)) / 2);
    box.setCurrentY((box.ScaleHeight() - box.TextHeight(text)) / 2);
    box.Print(text);
}

QString frmCalib::velocityText() const
{
    // Single arithmetic, as the parameter is a Single: 10000 × 0.033 is 330, not 329.99….
    const float mps = 10000.0f * m_v;
    if (m_inspector.InchFactorString() == u"mm")
        return vb::CStr(int32_t(std::floor(mps))) + QStringLiteral("  m/s");
    // Metres per second equal millimetres per millisecond, so dividing by the millimetres in an
    // inch gives in/ms: 330 with a factor of 25.4 shows 13.
    return vb::CStr(vb::Round(double(mps / float(m_inspector.InchFactor())), 1)) + QStringLiteral("  in/ms");
}

QString frmCalib::offsetText() const
{
    const bool mm = m_inspector.InchFactorString() == u"mm";
    // Inches need more decimals for a similar resolution: 18 mm with a factor of 25.4 shows 0.709.
    return vb::CStr(vb::Round(double(m_z) / m_inspector.InchFactor(), mm ? 1 : 3)) + u' '
           + m_inspector.InchFactorString();
}

QString frmCalib::resultText() const
{
    const bool mm = m_inspector.InchFactorString() == u"mm";
    return vb::CStr(vb::Round(double(m_result) / m_inspector.InchFactor(), mm ? 1 : 2)) + u' '
           + m_inspector.InchFactorString();
}

QString frmCalib::shortBaseText() const
{
    return m_inspector.InchFactorString() == u"mm" ? QStringLiteral("60 mm") : QStringLiteral("2.5 in");
}

QString frmCalib::longBaseText() const
{
    return m_inspector.InchFactorString() == u"mm" ? QStringLiteral("120 mm") : QStringLiteral("5 in");
}

// Paints the hidden boxes too, so showLongBase() need only switch visibility. Picture5 is left out
// because the timer tick rewrites it.
void frmCalib::paintAll()
{
    printCentred(*Picture6, velocityText());
    printCentred(*Picture7, offsetText());
    printCentred(*Picture3, shortBaseText());
    printCentred(*Picture4, longBaseText());
    for (auto [box, longBase, caption] : {std::tuple{Picture1, false, "Short Base"}, std::tuple{Picture2, true, "Long Base"}}) {
        box->Cls();
        box->PaintPicture(basePicture(longBase), 0, 0);
        box->setCurrentX(20);
        box->setCurrentY(42);
        box->Print(QString::fromLatin1(caption));
    }
}

void frmCalib::Form_Paint()
{
    paintAll();
}

// Velocity and offset are read back from the control, so a pair set by Command3_Click counts from
// the next tick. With 0.033, 18 and a count of 1200 the result is 57.6 mm.
void frmCalib::Timer1_Timer()
{
    const float v = Corvex20061->AirVelocity();
    const float z = Corvex20061->ZeroOffset();
    m_result = z + v * float(Corvex20061->TimeCount());
    printCentred(*Picture5, resultText());
}

void frmCalib::Command2_Click()
{
    if (!bool(Command2->Enabled()))
        return;
    // The raw count is kept, not the distance, so the new result does not depend on the velocity
    // and offset in use.
    m_ts = float(Corvex20061->TimeCount());
    Command2->setEnabled(vb::False);
    Command3->setEnabled(vb::True);
    showLongBase(true);
}

void frmCalib::Command3_Click()
{
    if (!bool(Command3->Enabled()))
        return;
    m_tl = float(Corvex20061->TimeCount());
    m_valid = false;
    const Calibration c = CalcVelocity(m_ts, m_tl);
    if (c.valid) {
        m_v = c.velocity;
        m_z = c.offset;
        m_valid = true;
        Corvex20061->setAirVelocity(vb::Variant(m_v));
        Corvex20061->setZeroOffset(vb::Variant(m_z));
        printCentred(*Picture6, velocityText());
        printCentred(*Picture7, offsetText());
    } else {
        // The displays keep the last valid (or initial) values.
        forms::MsgBox(QStringLiteral("Non Correct Data!!! Try Again!!!"), forms::vbOKOnly | forms::vbSystemModal,
                      QStringLiteral("Error"));
    }
    // Off after success and failure alike; a new round starts with Repeat, which enables Command2
    // again.
    Command3->setEnabled(vb::False);
}

void frmCalib::Command4_Click()
{
    Command3->setEnabled(vb::False);
    Command2->setEnabled(vb::True);
    showLongBase(false);
    m_ts = m_tl = -1;
    // Repeat drops an accepted result: closing now saves nothing, though the displays and the
    // control keep its values.
    m_valid = false;
}

// Undoes the EnableCoordinate and StartMeasure of AttachInspector(); Form_QueryUnload() stops the
// timer and the firing.
void frmCalib::Command1_Click()
{
    m_inspector.EnableCoordinate(vb::False);
    Corvex20061->StopMeasure();
    Unload();
}

// Key numbers match the digits in the button captions. A key whose button is disabled does
// nothing, so the long base cannot be read before the short one.
void frmCalib::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    switch (KeyIndex) {
    case 1:
        if (bool(Command2->Enabled()))
            Command2_Click();
        break;
    case 2:
        if (bool(Command3->Enabled()))
            Command3_Click();
        break;
    case 3:
        if (bool(Command4->Enabled()))
            Command4_Click();
        break;
    default:
        break;
    }
}

void frmCalib::Form_QueryUnload(int& Cancel, int)
{
    Cancel = 0;
    // Set before NotifyEnd(): the host may release the Inspector during that call, and its
    // destructor then sees unloading() and defers deleting this window.
    m_unloading = true;
    Timer1->setEnabled(false);
    if (m_dravik)
        m_dravik->Fire(vb::False);
    // Set m_chimet = Nothing: the closed window hears no more hot keys.
    if (m_chimet)
        QObject::disconnect(m_chimet, nullptr, this, nullptr);
    m_chimet = nullptr;
    // Without an accepted result the stored parameters stay as they were.
    if (m_valid) {
        m_inspector.MicDia()->setValue(m_z);
        m_inspector.AirBrnUS()->setValue(m_v);
        m_inspector.SaveParams();
    }
    // Must stay last: the Inspector may be gone when this returns, and m_inspector would then
    // refer to a destroyed object.
    m_inspector.NotifyEnd();
}

} // namespace calibration

#include "moc_frmcalib.cpp"
