#pragma once
// The geometry of a longitudinal weld on a pipe as the long-weld pages need
// it. The probe runs on the outer surface; its beam goes round the wall in
// straight skip legs. X is an arc length on the outer surface, an angle at
// the pipe's centre an arc length divided by the radius. Zone 1 lies on the
// side of smaller X, zone 2 on the side of larger X. Lengths are in the
// module's unit (the context's unit text) except MicHeight, in millimetres.
#include <vb/bool.h>
#include <vb/variant.h>

#include <cstdint>

namespace marnix06 {

struct Marnix06Context;

class WeldGeometry {
public:
    // Everything 0 or false; the unit text is read from the context at each call.
    explicit WeldGeometry(const Marnix06Context& context);

    void setGeoInchFactor(float factor) { m_geoInchFactor = factor; }
    // Microphone base: LeftMic + RightMic + the arm (200 mm or 8 in), a Single.
    vb::Variant Basis() const;
    // The gate for the probe at X: from the border the beam reaches to the end
    // of the leg that reaches it. False outside the zones or beyond the last leg.
    vb::Bool CalcGate(float X, float& GateStart, float& GateWidth) const;
    // The heat-affected zone, the zones widened by it, and the range.
    void CalcScanParams();
    // The heat-affected zone only.
    void CalcScanParams2();
    // Takes the required microphone positions; nothing before SetGeometry.
    void ConfirmMicrophones();
    float Diameter() const { return m_diameter; }
    vb::Bool GeometryOK() const { return m_geometryOK; }
    // Where an echo at sound path SoundPath from the probe at X lies: Position
    // from the weld's right edge towards its left edge, Depth from the outer surface.
    vb::Bool GetDefectPos(float X, float SoundPath, float& Position, float& Depth) const;
    float HAZWidth() const { return m_hazWidth; }
    float LeftMic() const { return m_leftMic; }
    float LeftMicReq() const { return m_leftMicReq; }
    vb::Bool MicrophonesSet() const { return m_microphonesSet; }
    // A new weld position: the required microphone positions.
    void NewWeldPosSetup();
    float Range() const { return m_range; }
    float RightMic() const { return m_rightMic; }
    float RightMicReq() const { return m_rightMicReq; }
    // The thickness limit rounded to a whole number, halves to even.
    int16_t maxThick() const;
    float MicHeight() const { return m_micHeight; }
    int16_t ProbeAngle() const { return m_probeAngle; }
    float Radius() const { return m_radius; }
    // Stores the geometry, derives the skip leg and starts a new weld position.
    // A diameter of 0 is a division by zero (11).
    void SetGeometry(float WeldLength, float WeldWidth, float Thickness, float Diameter, int16_t ProbeAngle,
                     int16_t SkipNumber, float MicHeight, float HAZ);
    // The weld position from the readings at the left and right weld edges:
    // 0 fixed, 1 the readings do not match the weld width, 2 the microphones
    // must move. The edge angles are replaced whatever the result.
    int16_t SetWeldPos(float X1, float X2);
    int16_t SkipNumber() const { return m_skipNumber; }
    vb::Bool UseHAZ() const { return m_useHAZ; }
    void setUseHAZ(vb::Bool on) { m_useHAZ = on ? vb::True : vb::False; }
    float WeldLength() const { return m_weldLength; }
    vb::Bool WeldPositionSet() const { return m_weldPositionSet; }
    float WeldThick() const { return m_weldThick; }
    float WeldWidth() const { return m_weldWidth; }
    float XValue() const { return m_xValue; }
    void setXValue(float value) { m_xValue = value; }
    float Zone1End() const { return m_zone1End; }
    float Zone2End() const { return m_zone2End; }
    float Zone2Start() const { return m_zone2Start; }
    float Zone1Start() const { return m_zone1Start; }

    // A required microphone position m rounded up (to the next 10 mm unless
    // it is one already, or to the next quarter inch), less the arm offset
    // (100 mm or 4 in), at least 10 mm or 0.5 in.
    static float RequiredPosition(float m, bool millimetres);

private:
    bool millimetres() const;
    // Millimetres: 1, inches: 25.4 (a factor never set counts as 1).
    double unitFactor() const;
    // The microphone height in the current unit.
    double heightInUnit() const;
    // arcsin x as arctan(x / sqrt(1 - x^2)); +-pi/2 from |x| = 1 on.
    static void ArcSin(double x, double& result);
    // The zone of X and d, the centre angle from X to the weld edge: 1 or 2, 0 outside.
    int zoneOf(float X, double& d) const;
    // The leg the beam is in at the angular distance d, and how far into it;
    // false past the last leg (or without a leg angle).
    bool legAt(double d, int& leg, double& into) const;

    const Marnix06Context& m_context;

    float m_weldLength = 0;
    float m_weldThick = 0;
    float m_weldWidth = 0;
    float m_radius = 0;
    int16_t m_probeAngle = 0;
    float m_probeAngleRad = 0;
    float m_micHeight = 0;
    float m_legAngle = 0;
    float m_maxThick = 0;
    int16_t m_skipNumber = 0;
    float m_leftMic = 0;
    float m_rightMic = 0;
    vb::Bool m_weldPositionSet = vb::False;
    float m_leftMicReq = 0;
    float m_rightMicReq = 0;
    float m_legPath = 0;
    vb::Bool m_geometryOK = vb::False;
    float m_weldAngle = 0;
    vb::Bool m_microphonesSet = vb::False;
    float m_xValue = 0;
    float m_zone1End = 0;
    float m_zone1Start = 0;
    float m_zone2Start = 0;
    float m_zone2End = 0;
    vb::Bool m_useHAZ = vb::False;
    float m_hazWidth = 0;
    float m_micAngle = 0;
    float m_range = 0;
    float m_edge1Angle = 0;
    float m_edge2Angle = 0;
    float m_diameter = 0;
    float m_geoInchFactor = 0;
};

} // namespace marnix06
