#pragma once
// Everything the instrument's printout draws, read from the instrument when a
// printout starts. Parameters are kept as the parameter objects give them
// (the Value of each, a single), so that the pages test and format them as
// the instrument holds them.
#include <controls/ascan/interface/pirel35_records.h>
#include <lang/library.h>
#include <vb/array.h>

#include <QString>
#include <array>
#include <cstdint>

namespace dravik36 {

// One spectrum mark: frequency in MHz (-1 when the mark is not set) and where
// the A-scan control draws its picture in the spectrum window, in pixels.
using FFTMark = pirel35::FFTMark;

// One measured value of the A-scan control: 0 valid, 1 below the threshold,
// 2 above 200 %, 3 and up no value.
struct PrintMeasurement {
    float value = 0;
    int32_t flag = 5;
};

struct PrintGate {
    float Switch = 0;
    float Start = 0;
    float Width = 0;
    float Threshold = 0;
    // 0 alarm off, 1 positive, 2 negative.
    int16_t Logic = 0;
};

struct PrintCapture {
    // Library state.
    lang::Handle MultilanguageID = 0;
    QString BoardName;
    QString UnitText = QStringLiteral("mm");
    float UnitFactor = 1;
    bool PeakFreezeActive = false;
    bool DeltaSDialogOpen = false;
    QString DeltaSText;
    float DeltaSVelocity = 0;
    QString MeasureReadoutText;

    // Receiver and pulser.
    float Gain = 0;
    float PulserMode = 0;
    float HPF = 0;
    float LPF = 0;
    float BPF = 0;
    float PRF = 0;
    // Texts of the pulse-width, damping and tuning tables for the values set.
    QString PulseWidthName;
    QString DampingName;
    QString TuningName;

    // Digitizer.
    float Display = 0; // 0 full, 1 positive half, 2 negative half, 3 RF, 4 FFT
    float Range = 0;
    float USVelocity = 0;
    float Reject = 0;
    float DisplayDelay = 0;
    float ProbeDelay = 0;
    float Angle = 0;
    float LowFFT = 0;
    float HighFFT = 0;
    float HighFFTMax = 0; // frequency of the last spectrum bin
    PrintGate GateA;
    PrintGate GateB;
    float DacMode = 0; // 0 none, 1 DAC, 2 TCG, 3 update, 4 DGS
    float DacCurve = 0;
    float DacPoints = 0;
    float MeasMode = 0;
    float MeasValue = 0;
    QString MeasValueName;
    QString DGSProbName;
    QString DGSDiam;
    float DGSRefAtten = 0;
    float DGSMatAtten = 0;
    float DGSTransferLoss = 0;
    float DBMM = 0;

    // A-scan display: the trace (400 zeros when the control gave none); FFT
    // display: the gated signal (300 zeros when none).
    vb::Array<int16_t> m_printPoints{0, 399};
    std::array<int16_t, 1024> m_fftSpectrum{};
    std::array<FFTMark, 3> m_fftMarks{};
    // The DAC curve at the 400 trace positions; zeros when there is none.
    std::array<int16_t, 400> DacArray{};
    // Measured values by number, 1 to 19 (index 0 unused).
    std::array<PrintMeasurement, 20> Measurements{};

    bool fftDisplay() const { return Display == 4; }
    bool rfDisplay() const { return Display == 3; }
    bool languageSet() const { return MultilanguageID != 0; }
    // Curves are drawn and measured against with at least two points in DAC, update or DGS mode.
    bool curveShown() const { return DacPoints > 1 && (DacMode == 1 || DacMode == 3 || DacMode == 4); }
};

} // namespace dravik36
