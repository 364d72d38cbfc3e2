#pragma once
// The six weld and scan geometry values of the set-up page (scan index,
// legs, weld thickness, weld width, weld length, pipe radius) in the
// module's unit: their ranges and steps, the taking over from the
// inspection parameters, the stepping, the weld-length bound that follows
// the pipe size, the check of the skip before the wizard goes on, and the
// write-back with the width of the heat-affected zone. The page around them
// (SetupForm) draws them and says when each routine runs.
#include <QString>
#include <array>
#include <cstdint>

namespace tmpl {

class InspParam;
class ParamSet;

// The arithmetic of a value page's spinners (the set-up page's and the probe
// page's): a value stepped up or down stops at the end it moves towards
// (each direction checks only its own end), unrounded.
float SteppedWithin(float value, bool up, float step, float lowest, float highest);
// A parameter brought into lowest..highest: a bound replaces a value beyond
// it and is written at once. Nothing for a missing parameter.
void BringWithin(InspParam* param, float lowest, float highest);

class ScanGeometry {
public:
    // What a step of the pipe size or of the weld thickness did.
    enum class StepResult { Changed, AtLimit };

    // Brings the parameters into the unit's ranges (a bound replaces a value
    // beyond it and is written at once), sets the ranges and steps of the
    // unit and takes the values over.
    void TakeOver(ParamSet& params, bool inches);

    // The weld-position flag is the page's business: it clears it for scan
    // index, legs, weld width and weld thickness (not at the thickness limit).
    void StepScanIndex(bool up, int setupStep);
    void StepWeldWidth(bool up, int setupStep);
    void StepWeldLength(bool up, int setupStep);
    void StepWeldThickDown(int setupStep);
    // Up to the pipe radius, at most 300 mm (12 in); AtLimit: nothing changed.
    StepResult StepWeldThickUp(int setupStep);
    void StepLegs(bool up);
    // Down to the weld thickness or 200 mm (8 in), up to 2000 mm (80 in); the
    // weld-length bound follows and pulls the weld length down.
    StepResult StepPipe(bool up, int setupStep);
    // The page's paint: the weld-length bound capped, the weld length within
    // its range.
    void Recap();

    // The skip reaches beyond the probe far enough, and its echo comes back
    // in time: angle in degrees, X-value in mm, velocity as the instrument
    // gives it (m/s in millimetres, in/ms in inches). Scanning above the
    // weld, the skip reaches beyond the far edge of the weld (the weld width
    // added) instead of beyond the probe's front (the X-value taken off).
    bool CheckSkip(int16_t angle, float xValue, float inchFactor, float velocity, bool aboveWeld = false) const;

    // Writes the values back, and the width of the heat-affected zone (0
    // when the zone is not checked).
    void WriteBack(ParamSet& params, bool heatAffectedZone) const;
    static float HeatAffectedZoneWidth(float weldThick, bool inches);

    // The texts of the value pictures: "20 mm", "0.75 in"; the diameter; the
    // skip number (legs / 2, no unit).
    QString ValueText(float value, const QString& unit) const;
    QString DiameterText(const QString& unit) const;
    QString SkipText() const;

    bool inches() const { return m_inches; }

    float m_scanIndex = 0;
    float m_skipNo = 1;
    float m_weldThick = 0;
    float m_weldWidth = 0;
    float m_weldLength = 0;
    float m_pipeRadius = 0;
    int16_t m_decimals = 0;
    float m_siMin = 0, m_siMax = 0;
    float m_weldMin = 0, m_weldMax = 0;
    float m_wlMin = 0, m_wlMax = 0;
    std::array<float, 3> m_siSteps{};
    std::array<float, 3> m_weldSteps{};
    std::array<float, 3> m_wlSteps{};
    std::array<float, 3> m_radiusSteps{};

private:
    void SetRanges(bool inches);
    // A sixth of the circumference, rounded as the weld length's bound is.
    float WeldLengthBound(float radius) const;
    float WeldLengthCap() const { return m_inches ? 20.0f : 500.0f; }
    float Rounded(float v) const;
    void Step(float& value, bool up, float step, float lowest, float highest) const;

    bool m_inches = false;
};

} // namespace tmpl
