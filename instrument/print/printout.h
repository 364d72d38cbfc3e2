#pragma once
// The instrument's one-sheet printout, drawn on the printer in millimetres
// from the top left of the printable area: the A-scan (or, in FFT display,
// the spectrum and the gated signal) in a 150 by 75 mm frame with its gates
// and curves, the measured values, the velocity and delta-s block and the
// setup list, which ends the document.
#include "printdata.h"

#include <gdi/font.h>

namespace print {
class Printer;
}

namespace dravik36 {

class Printout {
public:
    Printout(const PrintCapture& data, print::Printer& printer);

    // The whole document: fonts, the A-scan or FFT page, the setup list.
    void Run();

    // The page procedures, in the order Run calls them.
    void PrintAScanPage();
    void PrintFFTPage();
    void PrintVelocityBlock(float X, float Y);
    void PrintMeasList(float X, float Y);
    void PrintTrace();
    void PrintGates();
    void PrintCurves();
    void PrintPeakFreezeNote();
    void PrintSetupList();

    // Prints text at the current position, each "_D" as a delta in the Symbol font.
    void MeasText(QString Text, bool EndLine);
    // Mark picture 0, 1 or 2 with its top left at (X, Y), 12 mm square.
    void PrintPicture(int16_t Index, float X, float Y);

    // A line from (x1, y1) to (x2, y2), x1 < x2, cut to the band top..bottom.
    void ClippedSegment(double x1, double y1, double x2, double y2, double top, double bottom);

    float listTop() const { return m_listTop; }
    void setListTop(float y) { m_listTop = y; }

private:
    QString text(int id) const;
    // A measured value's line: name and value with unit, or why there is none; empty for no line.
    QString measLineText(int number, const QString& name, int kind, int decimals) const;
    void printGate(const PrintGate& gate, const QString& letter);
    void printCurve(const std::array<int, 400>& values);
    void printMeasuredValueLine();
    void printFFTMeasurements();
    void printSubscripted(const QString& lead, const QString& subscript);

    const PrintCapture& d_;
    print::Printer& p_;
    float m_listTop = 125;
    gdi::FontDesc m_symbolFont;
};

} // namespace dravik36
