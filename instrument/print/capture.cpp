/*
 * Copies the state of the instrument into one PrintCapture, so that the pages are drawn from fixed
 * values while the hardware goes on measuring. The plain parameters are read first, because the
 * display mode, the gate switches and the DAC settings just captured decide which signal arrays
 * and which measured values are fetched afterwards. A missing board or parameter object ends the
 * capture with error 91.
 */
#include "capture.h"

#include "../context.h"
#include "../korin34dig.h"
#include "../korin34pul.h"
#include "../korin34rec.h"
#include "../panels/frmdeltas.h"

#include <com/error.h>
#include <vb/rounding.h>

#include <algorithm>

namespace dravik36 {

namespace {

float value(const PRProperty* p)
{
    if (!p)
        throw com::Error(91);
    return p->Value();
}

// The bounds are tested on the rounded double, before the cast to an index. With three texts, code
// 2 gives the last one, while 3 or a negative code gives an empty string.
QString tableText(std::span<const QString> table, float code)
{
    const double index = vb::Round(double(code));
    return index >= 0 && index < double(table.size()) ? table[size_t(index)] : QString();
}

void capture(_DPirel35& control, PrintCapture& c, int number)
{
    // An entry that is not captured keeps its default flag 5, for which the printout prints no
    // line.
    PrintMeasurement& m = c.Measurements[size_t(number)];
    control.GetMeasurement(int16_t(number), m.value, m.flag);
}

} // namespace

PrintCapture CapturePrintData(const PrintSources& s)
{
    if (!s.digital || !s.pulser || !s.receiver)
        throw com::Error(91);
    Korin34Dig& dig = *s.digital;
    const LibraryContext& library = context();
    PrintCapture c;

    c.MultilanguageID = s.MultilanguageID;
    c.BoardName = library.BoardName;
    c.UnitText = library.UnitText;
    c.UnitFactor = library.UnitFactor;
    c.PeakFreezeActive = library.PeakFrozen;
    c.DeltaSDialogOpen = s.DeltaSDialogOpen;
    // The Δs dialog's Print button stores its result just before it prints.
    c.DeltaSText = deltaSPrint().DeltaSPrintText;
    c.DeltaSVelocity = deltaSPrint().DeltaSPrintVelocity;
    c.MeasureReadoutText = s.MeasureReadoutText;

    c.Gain = value(s.receiver->Gain());
    c.PulserMode = value(s.receiver->PulserMode());
    c.HPF = value(s.receiver->HPF());
    c.LPF = value(s.receiver->LPF());
    c.BPF = value(s.receiver->BPF());
    c.PRF = value(s.pulser->PRF());
    c.PulseWidthName = tableText(s.pulseWidthNames, value(s.pulser->PulseWidth()));
    c.DampingName = tableText(s.dampingNames, value(s.pulser->Damping()));
    c.TuningName = tableText(s.tuningNames, value(s.pulser->Tuning()));

    c.Display = value(dig.Display());
    c.Range = value(dig.Range());
    c.USVelocity = value(dig.USVelocity());
    c.Reject = value(dig.Reject());
    c.DisplayDelay = value(dig.DisplayDelay());
    c.ProbeDelay = value(dig.ProbeDelay());
    c.Angle = value(dig.Angle());
    c.LowFFT = value(dig.LowFFT());
    c.HighFFT = value(dig.HighFFT());
    // HighFFT() can be used directly here, because value() on the line above has already thrown if
    // it is null.
    c.HighFFTMax = dig.HighFFT()->MaxValue();
    c.GateA = {value(dig.ASwitch()), value(dig.AStart()), value(dig.AWidth()), value(dig.AThreshold()),
               dig.GateLogic(0)};
    c.GateB = {value(dig.BSwitch()), value(dig.BStart()), value(dig.BWidth()), value(dig.BThreshold()),
               dig.GateLogic(1)};
    c.DacMode = value(dig.DacMode());
    c.DacCurve = value(dig.DacCurve());
    c.DacPoints = value(dig.DacPoints());
    c.MeasMode = value(dig.MeasMode());
    c.MeasValue = value(dig.MeasValue());
    c.MeasValueName = dig.MeasValueName();
    c.DGSProbName = dig.DGSProbName();
    c.DGSDiam = dig.DGSDiam();
    c.DGSRefAtten = dig.DGSRefAtten();
    c.DGSMatAtten = dig.DGSMatAtten();
    c.DGSTransferLoss = dig.DGSTransferLoss();

    if (c.fftDisplay()) {
        vb::Array<int16_t> spectrum(0, 1023);
        // Fills two things at once: the spectrum and, in m_printPoints, the gated signal. In the
        // other displays m_printPoints holds the trace instead.
        dig.GetFFTSpectrum(spectrum, c.m_printPoints);
        for (int32_t i = 0; i <= 1023; ++i)
            c.m_fftSpectrum[size_t(i)] = spectrum(i);
        vb::Array<FFTMark> marks(0, 2);
        dig.GetFFTMarks(marks);
        for (int32_t i = 0; i <= 2; ++i)
            c.m_fftMarks[size_t(i)] = marks(i);
    } else {
        dig.GetAScanPoints(c.m_printPoints);
        vb::Array<int16_t> dac(0, 399);
        dig.GetDacArray(dac);
        for (int32_t i = 0; i <= 399; ++i)
            c.DacArray[size_t(i)] = dac(i);
    }

    // Without a control DBMM stays 0 and every measurement keeps its "no value" flag; the printout
    // still works.
    if (const com::Ref<_DPirel35> control = dig.AScan()) {
        c.DBMM = control->DBMM();
        // The values the measurement list asks for, as it would ask.
        if (!c.fftDisplay()) {
            const bool a = c.GateA.Switch != 0, b = c.GateB.Switch != 0;
            // Gate B's numbers are gate A's plus 6: n = 3 reads 3 for gate A and 9 for gate B. The
            // printout's item tables use the same numbering.
            for (int n = 1; n <= 6; ++n) {
                if (a)
                    capture(*control, c, n);
                if (b)
                    capture(*control, c, n + 6);
            }
            if (c.curveShown()) {
                if (a)
                    capture(*control, c, 18);
                if (b)
                    capture(*control, c, 19);
            }
            // Numbers 13 to 17 are differences between the gates, so they need both switched on.
            if (a && b)
                for (int n = 13; n <= 17; ++n)
                    capture(*control, c, n);
        }
    }
    return c;
}

} // namespace dravik36
