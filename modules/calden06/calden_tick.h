#pragma once
// The arithmetic of the expert on-line window's acquisition, apart from the
// window: the gate table and minimum gate width taken from the weld, the gate
// that covers the weld at a probe position, where an echo lies in the weld,
// the arrow keys' threshold and gate-start steps and the raw B-scan's range.
#include "calden.h"

#include <inspform_geometry.h>
#include <unsavedscan.h>

#include <array>
#include <cstdint>

namespace calden06 {

// What the window keeps of the weld and the probe for every tick.
struct TickGeometry {
    float weldThick = 0, weldWidth = 0;
    int skips = 0;         // legs, SkipNo rounded and kept to the table's size
    float xValueDisp = 0;  // the probe front in the module's unit
    tmpl::insp::Beam beam; // of the probe angle (pi 3.1415926)
    // [0] weld width / sin a, [1] probe front / sin a, [2 ... skips + 1] the
    // sound paths of the legs, [10] the index of the last filled entry.
    std::array<float, 11> gateTable{};
    float minWidth = 0; // the narrowest gate (velocity x 0.07 / 2000)
    float rootStart = 0, rootWidth = 0;
    bool aboveWeld = false;

    float last() const { return gateTable[size_t(gateTable[10])]; }
    // The horizontal length and the sound path of one leg.
    float legLength() const;
    float legPath() const;
};

TickGeometry MakeTickGeometry(float weldThick, float weldWidth, float skipNo, float angleDeg, float xValue,
                              float inchFactor, float velocity, bool aboveWeld, bool root);

struct GateSpan {
    float start = 0, end = 0;
};
// The gate of the weld at cross position x for a probe at distance d.
GateSpan GateWindow(const TickGeometry& g, float x, float d);

// Where an echo of that sound path lies, odd legs mirrored at the wall.
struct PeakPlace {
    float along = 0, cross = 0, depth = 0;
};
PeakPlace PlacePeak(const TickGeometry& g, float path, float scanPos, float probeDist, float cosSwivel,
                    float sinSwivel);

// The arrow keys of the stopper: 0 threshold up, 1 down, 2 gate start down, 3 up.
void StepArrowKey(Calden06Context& c, int16_t code);
// The threshold's lower stop, the mirror of its upper one.
inline constexpr int16_t kThresholdTop = 95, kThresholdBottom = -95;

// The range a raw B-scan of whole legs (and the root below or above) needs.
float RawScanRange(float weldThick, float skipNo, float angleDeg, bool aboveWeld, float topRoot, float bottomRoot);

} // namespace calden06

#include <instrument/interface/dravik36.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <outside/drossel/interface/drossel.h>
#include <vb/array.h>

#include <QObject>
#include <span>

namespace calden06 {

// What the tick needs of its window: whether the stopper may follow the
// probe (image not zoomed, small window not enlarged) and switching it.
class TickWindow {
public:
    virtual bool stopperMayFollow() const = 0;
    virtual bool imageZoomed() const = 0;
    // Murrow's Enable and the arrow-key hint together.
    virtual void showStopper(bool on) = 0;
    // What the scan holds that no file took: every record handed to the
    // control goes here too.
    virtual tmpl::UnsavedScan& scanRecord() = 0;

protected:
    ~TickWindow() = default;
};

// The answers to the imaging control's events while scanning: the gates put
// on the weld at each probe position, the echo (or every peak) evaluated and
// drawn, the trace handed over; the raw B-scan's settings kept and restored.
class OnLineTick {
public:

    OnLineTick(dravik36::_Instrument& instrument, QObject* imaging, corvex2006::_Corvex2006& position,
               tmpl::Inspector& inspector, Calden06Context& context, TickWindow& window);

    TickGeometry geometry;
    int16_t normToDac = 0;
    bool stopperActive = false;
    bool rawCapture = false;

    void ScanTick();
    void AScanTick();
    // 0 with the size class, -1 below the threshold, else the measurement's status.
    int32_t GetEchoLevel(int16_t& Size);
    void PlotPeak(float SoundPath, int16_t Size);
    void PlotIndication(float EchoTime, float Level, int16_t& MaxLevel);
    void RawScanStart(int16_t& Count, int16_t& Display, float& XValue);
    void RawScanEnd();
    void DacRequest(int16_t& CurveMode, std::span<int16_t> Data);
    void PointCountRequest(int32_t& Value);
    void ArrowKey(int16_t Code) { StepArrowKey(m_ctx, Code); }

private:
    struct Position {
        float l = 0, x = 0, d = 0, p = 0;
    };
    Position readPosition() const;
    void readSwivel(bool always);
    // The trace into the A-scan array, never more points than it holds.
    void readTrace(vb::Array<int16_t>& into);
    void drawPoint(float p, float cross, bool noise, int16_t level);
    float param(tmpl::InspParam* p) const;

    dravik36::_Instrument& m_inst;
    QObject* m_imaging;
    corvex2006::_Corvex2006& m_pos;
    tmpl::Inspector& m_in;
    Calden06Context& m_ctx;
    TickWindow& m_window;
    Position m_at;
    int16_t m_angle = 0;
    float m_cosSw = 1, m_sinSw = 0;
    vb::Array<int16_t> m_aScan{0, 400};
    vb::Array<int16_t> m_trace;
    struct Kept {
        float displayDelay = 0, range = 0, measValue = 0, bSwitch = 0;
    } m_kept;
};

} // namespace calden06
