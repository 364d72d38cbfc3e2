// The digitizer's gates set from outside, freezing and peak hold, the echo,
// trace and spectrum read-outs and the name of the measured value.
#include "korin34dig.h"

#include "context.h"
#include "korin34dig_util.h"
#include "prmodule.h"

#include <forms/picturebox.h>

#include <algorithm>
#include <cmath>

namespace dravik36 {

using digitizer::fromZero;
using digitizer::whole;

// Sets the gates from outside, controls freezing, and copies echoes, trace and spectrum from the
// bound A-scan control into the caller's arrays. SetGate works through the parameters alone, while
// SetGates also calls the control directly. Read-outs that return a count answer 0 without a
// control, and the freeze members update m_frozen whether or not one is bound. The last members
// turn the measured value into its stored name and draw that name centred in a picture box.
void Korin34Dig::SetGate(int16_t GateNum, float GateStart, float GateWidth)
{
    if (!m_aStart)
        return;
    PRProperty& start = GateNum == 0 ? *m_aStart : *m_bStart;
    PRProperty& width = GateNum == 0 ? *m_aWidth : *m_bWidth;
    start.setValue(GateStart);
    width.setValue(GateWidth);
}

// Bit 1 of Flags selects gate A and bit 2 gate B: 3 sets both, while 2 leaves the four A
// parameters alone. The control is called even when the parameters are not built.
void Korin34Dig::SetGates(int16_t Flags, vb::Bool ASwitch, int16_t AThreshold, float AStart, float AWidth,
                          vb::Bool BSwitch, int16_t BThreshold, float BStart, float BWidth)
{
    if (m_aStart) {
        // The handlers leave the control alone; it gets all gates in one call below.
        m_settingGates = vb::True;
        if (Flags & 1) {
            m_aSwitch->setValue(ASwitch ? 1 : 0);
            m_aThreshold->setValue(AThreshold);
            m_aStart->setValue(AStart);
            m_aWidth->setValue(AWidth);
        }
        if (Flags & 2) {
            m_bSwitch->setValue(BSwitch ? 1 : 0);
            m_bThreshold->setValue(BThreshold);
            m_bStart->setValue(BStart);
            m_bWidth->setValue(BWidth);
        }
        // Has to be cleared on every way out of this block, because later gate changes would
        // otherwise not reach the control.
        m_settingGates = vb::False;
    }
    if (m_ascan)
        m_ascan->SetGates(Flags, ASwitch, AThreshold, AStart, AWidth, BSwitch, BThreshold, BStart, BWidth);
}

int16_t Korin34Dig::GateLogic(int16_t GateIndex) const
{
    if (GateIndex < 0 || GateIndex > 1)
        return 0;
    const size_t g = size_t(GateIndex);
    if (m_alarmSwitchPerGate[g] == 0)
        return 0;
    // 0 is reserved for a gate whose alarm is off or whose index is invalid, so the stored logic
    // is shifted by one: 0 becomes 1 and 1 becomes 2.
    return int16_t(m_alarmLogicPerGate[g] + 1);
}

void Korin34Dig::Freeze()
{
    if (m_ascan)
        m_ascan->Freeze();
    m_frozen = vb::True;
}

void Korin34Dig::Unfreeze()
{
    if (m_ascan)
        m_ascan->Unfreeze();
    m_frozen = vb::False;
}

void Korin34Dig::StartFreezePeak()
{
    // Peak hold does not count as frozen: IsFreezed answers False from here, and the state is
    // carried by the context's PeakFrozen instead.
    m_frozen = vb::False;
    context().PeakFrozen = true;
    if (m_ascan)
        m_ascan->setFreezePeak(vb::True);
}

void Korin34Dig::SetGainChange(float Gain)
{
    // The control takes the difference from the gain held in FrozenGain: a Gain of 46 against 40
    // sends 6.
    if (m_ascan)
        m_ascan->setGainChange(Gain - context().FrozenGain);
}

int16_t Korin34Dig::FindAllPeaks(int16_t GateIndex, int16_t NormToDac, int16_t MeasMode, vb::Array<float>& ResArray)
{
    if (!m_ascan)
        return 0;
    std::span<float> out = fromZero(ResArray, 16);
    if (out.empty())
        return 0;
    std::array<pirel35::EchoResult, 8> echoes{};
    const int16_t n = m_ascan->FindAll(GateIndex, NormToDac != 0, MeasMode, echoes);
    // All eight pairs are written whatever the count, echo 3 landing in elements 6 and 7. Without
    // a positive count the caller's array stays untouched.
    if (n > 0) {
        for (size_t i = 0; i < echoes.size(); ++i) {
            out[2 * i] = echoes[i].Time;
            out[2 * i + 1] = echoes[i].Amplitude;
        }
    }
    return n;
}

int16_t Korin34Dig::GetAScanPoints(vb::Array<int16_t>& Points)
{
    // Room for the longest trace the control delivers in its mode.
    const int capacity = aScanTOFDMode_ ? pirel35::kMaxPoints : pirel35::kTracePoints;
    // Sized before the control is checked, so the caller's array has the full capacity even when
    // the answer is 0.
    Points.redim(0, capacity - 1);
    if (!m_ascan)
        return 0;
    const int16_t n = m_ascan->GetAScanPoints(Points.span());
    m_pointCount = n;
    if (n <= 0)
        return 0;
    // The upper bound is inclusive, so 200 points give indices 0 to 199. The minimum keeps the
    // array from growing past the capacity.
    Points.redimPreserve(0, std::min<int>(n, capacity) - 1);
    return n;
}

int16_t Korin34Dig::GetFFTSpectrum(vb::Array<int16_t>& FFTValues, vb::Array<int16_t>& Signal)
{
    constexpr int kSignalPoints = 300;
    Signal.redim(0, kSignalPoints - 1);
    if (!m_ascan)
        return 0;
    std::span<int16_t> spectrum = fromZero(FFTValues, 1024);
    if (spectrum.empty())
        return 0;
    const int16_t n = m_ascan->GetFFT(spectrum, Signal.span());
    // Shares m_pointCount with GetAScanPoints, so the field holds the count of whichever ran last,
    // including a zero or negative one.
    m_pointCount = n;
    if (n <= 0)
        return 0;
    // The count trims only Signal; FFTValues keeps its size.
    Signal.redimPreserve(0, std::min<int>(n, kSignalPoints) - 1);
    return n;
}

void Korin34Dig::GetFFTMarks(vb::Array<FFTMark>& Marks)
{
    if (!m_ascan)
        return;
    std::span<FFTMark> marks = fromZero(Marks, 3);
    if (marks.empty())
        return;
    for (int16_t i = 0; i < 3; ++i)
        m_ascan->GetFFTMark(i, marks[size_t(i)].Freq, marks[size_t(i)].x, marks[size_t(i)].y);
}

QString Korin34Dig::MeasValueName() const
{
    if (!m_measValue)
        return {};
    const int v = whole(m_measValue->Value());
    // With 20 names the valid values are 0 to 19; anything else gives an empty string.
    return v >= 0 && v < int(m_measValueNames.size()) ? m_measValueNames[size_t(v)] : QString();
}

void Korin34Dig::setMeasureDisplay(forms::PictureBox* picture)
{
    m_measureDisplay = picture;
    if (m_measValue)
        DrawMeasValueName(whole(m_measValue->Value()));
}

void Korin34Dig::DrawMeasValueName(int v)
{
    forms::PictureBox* pic = m_measureDisplay;
    if (!pic || v < 0 || v >= int(m_measValueNames.size()))
        return;
    const QString t = LoadLangString(m_langHandle, 115) + m_measValueNames[size_t(v)];
    const bool marked = t.contains(u'_');
    QString measured = t;
    // The markers are never printed, so they must not count in the width used for centring.
    measured.remove(u'_');
    const double w = std::round(pic->TextWidth(measured));
    const double h = std::round(pic->TextHeight(measured));

    // As in Visual Basic, text printed with AutoRedraw on goes into the lasting image. The Cls at
    // the end comes after switching it off, so it does not erase that text.
    pic->setAutoRedraw(true);
    pic->Cls();
    // A 40 wide text in a 100 wide picture starts at 30.
    pic->setCurrentX((pic->ScaleWidth() - w) / 2);
    pic->setCurrentY((pic->ScaleHeight() - h) / 2);
    if (!marked) {
        pic->Print(t, gdi::PrintEnd::Semicolon);
    } else {
        // "_X" draws X in the Symbol font ("_D" is a capital delta).
        gdi::Canvas& canvas = pic->canvas();
        // Read once before the loop so that it can be restored after each Symbol letter.
        const QString face = canvas.FontName();
        qsizetype from = 0;
        // For "a_Db" this prints "a", then "D" in Symbol, and moves from to 3; the "b" is printed
        // after the loop. The semicolon ending keeps the pieces on one line.
        for (qsizetype at = t.indexOf(u'_'); at >= 0; at = t.indexOf(u'_', from)) {
            pic->Print(t.mid(from, at - from), gdi::PrintEnd::Semicolon);
            canvas.setFontName(QStringLiteral("Symbol"));
            pic->Print(t.mid(at + 1, 1), gdi::PrintEnd::Semicolon);
            canvas.setFontName(face);
            from = at + 2;
        }
        pic->Print(t.mid(from), gdi::PrintEnd::Semicolon);
    }
    pic->setAutoRedraw(false);
    pic->Cls();
}

} // namespace dravik36
