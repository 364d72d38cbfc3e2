#pragma once
// A stand-in of the A-scan control for the panel's tests: it records the
// spectrum calls and raises NewFFTMeasure when the test says so; every other
// member does nothing.
#include <controls/ascan/interface/pirel35.h>
#include <controls/ascan/testing/nullascan.h>

#include <QObject>
#include <QWidget>
#include <vector>

class FakeAScan : public QObject, public pirel35::standin::NullAScan {
    Q_OBJECT
public:
    struct Start {
        int16_t mode;
        int32_t picture;
    };
    std::vector<Start> starts;
    int clears = 0;
    // ClearFFTMarks answers as the control does: marks cleared, mode -1.
    void ClearFFTMarks() override
    {
        ++clears;
        emit NewFFTMeasure(-1, -1, -1);
    }
    void StartVisualFFT(int16_t MeasMode, int32_t picHwnd) override { starts.push_back({MeasMode, picHwnd}); }

signals:
    void NewFFTMeasure(int16_t MeasMode, float Result1, float Result2);
};
