#pragma once
// The acoustic position control as the pages see it: ids, dispids and the
// dispatch interface. The pages place it (Veltimer) and drive it late by the
// dispids below; the names of both callers' pieces reach the same member
// (NoiseDetected = NoiseCheckPassed).
//
// Every instance of the process reads one simulated probe, the Probe object
// (ProgID Corvex2006.Probe): scripts and tests move it, and so does the
// "Probe position (simulated)" window it shows (drag; arrows 1 mm, Shift
// 10 mm; Page Up/Down the swivel angle; the distance to the reference and the
// true air in its boxes).
#include <com/unknown.h>
#include <vb/bool.h>
#include <vb/variant.h>

#include <QString>
#include <QStringList>
#include <cstdint>

namespace corvex2006 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Corvex2006Lib = "90c2762b-9cbd-4097-9985-a7983ae13728"_guid;
inline constexpr com::Guid CLSID_Corvex2006 = "eca13e43-a56f-4683-9664-e9772d675059"_guid;
inline constexpr com::Guid CLSID_Probe = "e0a6f42a-f355-4671-9f66-a8de7f5d5380"_guid;
inline constexpr const char* kCorvex2006ProgId = "CORVEX2006.Corvex2006Ctrl.1";
inline constexpr const char* kProbeProgId = "Corvex2006.Probe";

namespace dispid {
inline constexpr int AirVelocity = 1, ZeroOffset = 2, Base = 3, NoiseCheck = 4, AngleEnabled = 5,
                     NoiseDetected = 6, XCoordinate = 7, LCoordinate = 8, AngleRad = 9, Angle = 10,
                     StartMeasure = 11, StopMeasure = 12, TimeCount = 13, PipeMode = 14, CurveDiameter = 15, MicHeight = 16, Measuring = 17,
                     CallLog = 18, MicPosition = 19, UseMicPosition = 20;
// Probe
inline constexpr int MoveTo = 1, X = 2, L = 3, ProbeAngle = 4, ProbeNoise = 5, ShowWindow = 6, HideWindow = 7,
                     WeldMiddle = 8, Distance = 9, TrueVelocity = 10, TrueZero = 11, Module = 12;
} // namespace dispid

// Lengths in millimetres; AirVelocity and ZeroOffset take a number or an
// object whose Value is one (the AirBrnUS and MicDia parameters).
class _Corvex2006 : public com::IUnknown {
public:
    static constexpr com::Guid iid = "5af22692-96c2-47b2-b2b1-0db59b432811"_guid;

    virtual float AirVelocity() const = 0;
    virtual void setAirVelocity(const vb::Variant& value) = 0;
    virtual float ZeroOffset() const = 0;
    virtual void setZeroOffset(const vb::Variant& value) = 0;
    virtual float Base() const = 0;
    virtual void setBase(float mm) = 0;
    virtual vb::Bool NoiseCheck() const = 0;
    virtual void setNoiseCheck(vb::Bool on) = 0;
    virtual vb::Bool AngleEnabled() const = 0;
    virtual void setAngleEnabled(vb::Bool on) = 0;
    // True while no noise check runs or the probe's noise is heard.
    virtual vb::Bool NoiseDetected() const = 0;
    virtual float XCoordinate() const = 0;
    virtual float LCoordinate() const = 0;
    // Angle in radians.
    virtual float AngleRad() const = 0;
    virtual int16_t Angle() const = 0;
    virtual void StartMeasure() = 0;
    virtual void StopMeasure() = 0;
    // Time of flight to the reference in timer counts (0.1 us), as the last
    // measurement read it.
    virtual int32_t TimeCount() const = 0;
    virtual int16_t PipeMode() const = 0;
    virtual void setPipeMode(int16_t mode) = 0;
    virtual float CurveDiameter() const = 0;
    virtual void setCurveDiameter(float mm) = 0;
    virtual int16_t MicHeight() const = 0;
    virtual void setMicHeight(int16_t mm) = 0;
    virtual vb::Bool Measuring() const = 0;
    // Every member called, one line each ("Base 220"), oldest first.
    virtual QStringList CallLog() const = 0;

protected:
    ~_Corvex2006() = default;
};

// The simulated probe shared by every control of the process.
class _Probe : public com::IUnknown {
public:
    static constexpr com::Guid iid = "05c1fe94-0403-4d59-ba34-ad57a60a909d"_guid;

    virtual void MoveTo(float x, float l) = 0;
    virtual float X() const = 0;
    virtual float L() const = 0;
    // Whole degrees of swivel.
    virtual int16_t Angle() const = 0;
    virtual void setAngle(int16_t degrees) = 0;
    // Whether the probe's noise reaches the microphones (true at start).
    virtual vb::Bool NoiseDetected() const = 0;
    virtual void setNoiseDetected(vb::Bool heard) = 0;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    // X of the weld middle the arm is set up for (the middle of the
    // microphone base, measured from the left microphone as X is).
    virtual float WeldMiddle() const = 0;
    // The probe's distance to the microphone reference (mm), and the air it
    // travels through: velocity in mm per timer count and the zero offset (mm).
    virtual float Distance() const = 0;
    virtual void setDistance(float mm) = 0;
    virtual float TrueVelocity() const = 0;
    virtual void setTrueVelocity(float mmPerCount) = 0;
    virtual float TrueZero() const = 0;
    virtual void setTrueZero(float mm) = 0;
    // The library name of the module running ("Halvern06"); the controls
    // report the angle as that module takes it. Empty: the template's way.
    virtual QString Module() const = 0;
    virtual void setModule(const QString& module) = 0;

protected:
    ~_Probe() = default;
};

} // namespace corvex2006
