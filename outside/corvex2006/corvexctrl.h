/*
 * Splits the control into a COM face and the control proper. CCorvex2006 implements the dispatch
 * interface and holds no data of its own here; Corvex2006Ctrl keeps the settings, readings and
 * call log, and offers them as Qt properties and invokable methods with dispids. Settings travel
 * inwards through the setters, and the geometry among them goes on to the arm that all controls
 * share. Readings are pulled, not pushed: a const getter calls follow(), which updates the mutable
 * fields before they are returned.
 */
#pragma once
// The acoustic position control (see interface/corvex2006.h): a small
// read-out on its page whose readings follow the process's simulated probe
// while it measures and while the module board lets the inputs through.
#include <outside/corvex2006/interface/corvex2006.h>

#include <forms/activex.h>
#include <forms/controlbase.h>

namespace corvex2006 {

// Needed ahead of its definition because the two classes name each other as template arguments.
class Corvex2006Ctrl;

// MicPosition and UseMicPosition are not in this interface; callers reach them as properties of
// the control, by name or dispid.
class CCorvex2006 : public forms::ControlObject<Corvex2006Ctrl, _Corvex2006> {
public:
    float AirVelocity() const override;
    // Takes a Variant while the getter returns a float, since the value may come as a number or as
    // an object with a Value.
    void setAirVelocity(const vb::Variant& value) override;
    float ZeroOffset() const override;
    void setZeroOffset(const vb::Variant& value) override;
    float Base() const override;
    void setBase(float mm) override;
    vb::Bool NoiseCheck() const override;
    void setNoiseCheck(vb::Bool on) override;
    vb::Bool AngleEnabled() const override;
    void setAngleEnabled(vb::Bool on) override;
    vb::Bool NoiseDetected() const override;
    float XCoordinate() const override;
    float LCoordinate() const override;
    float AngleRad() const override;
    int16_t Angle() const override;
    void StartMeasure() override;
    void StopMeasure() override;
    int32_t TimeCount() const override;
    int16_t PipeMode() const override;
    void setPipeMode(int16_t mode) override;
    float CurveDiameter() const override;
    void setCurveDiameter(float mm) override;
    int16_t MicHeight() const override;
    void setMicHeight(int16_t mm) override;
    vb::Bool Measuring() const override;
    QStringList CallLog() const override;
};

// The dispid strings have to agree with the constants in namespace dispid of the interface header;
// the compiler does not compare them. NoiseCheckPassed is a second name for NoiseDetected and has
// no dispid entry, while the readings have no WRITE and cannot be set from outside.
class Corvex2006Ctrl : public forms::ControlBase, public forms::ControlWithObject<CCorvex2006> {
    Q_OBJECT
    Q_PROPERTY(vb::Variant AirVelocity READ airVelocityValue WRITE setAirVelocity)
    Q_PROPERTY(vb::Variant ZeroOffset READ zeroOffsetValue WRITE setZeroOffset)
    Q_PROPERTY(float Base READ Base WRITE setBase)
    Q_PROPERTY(bool NoiseCheck READ NoiseCheck WRITE setNoiseCheck)
    Q_PROPERTY(bool AngleEnabled READ AngleEnabled WRITE setAngleEnabled)
    Q_PROPERTY(bool NoiseDetected READ NoiseDetected)
    Q_PROPERTY(bool NoiseCheckPassed READ NoiseDetected)
    Q_PROPERTY(float XCoordinate READ XCoordinate)
    Q_PROPERTY(float LCoordinate READ LCoordinate)
    Q_PROPERTY(float AngleRad READ AngleRad)
    Q_PROPERTY(int16_t Angle READ Angle)
    Q_PROPERTY(int32_t TimeCount READ TimeCount)
    Q_PROPERTY(int16_t PipeMode READ PipeMode WRITE setPipeMode)
    Q_PROPERTY(float CurveDiameter READ CurveDiameter WRITE setCurveDiameter)
    Q_PROPERTY(int16_t MicHeight READ MicHeight WRITE setMicHeight)
    Q_PROPERTY(bool Measuring READ Measuring)
    Q_PROPERTY(QString CallLog READ callLogText)
    Q_PROPERTY(vb::Variant MicPosition READ micPositionValue WRITE setMicPosition)
    Q_PROPERTY(bool UseMicPosition READ UseMicPosition WRITE setUseMicPosition)
    Q_CLASSINFO("dispid:AirVelocity", "1")
    Q_CLASSINFO("dispid:ZeroOffset", "2")
    Q_CLASSINFO("dispid:Base", "3")
    Q_CLASSINFO("dispid:NoiseCheck", "4")
    Q_CLASSINFO("dispid:AngleEnabled", "5")
    Q_CLASSINFO("dispid:NoiseDetected", "6")
    Q_CLASSINFO("dispid:XCoordinate", "7")
    Q_CLASSINFO("dispid:LCoordinate", "8")
    Q_CLASSINFO("dispid:AngleRad", "9")
    Q_CLASSINFO("dispid:Angle", "10")
    Q_CLASSINFO("dispid:StartMeasure", "11")
    Q_CLASSINFO("dispid:StopMeasure", "12")
    Q_CLASSINFO("dispid:TimeCount", "13")
    Q_CLASSINFO("dispid:PipeMode", "14")
    Q_CLASSINFO("dispid:CurveDiameter", "15")
    Q_CLASSINFO("dispid:MicHeight", "16")
    Q_CLASSINFO("dispid:Measuring", "17")
    Q_CLASSINFO("dispid:CallLog", "18")
    Q_CLASSINFO("dispid:MicPosition", "19")
    Q_CLASSINFO("dispid:UseMicPosition", "20")

public:
    Corvex2006Ctrl(forms::Form& form, const QString& name, forms::Control* container);

    float AirVelocity() const { return m_airVelocity; }
    // Gives back the number taken when the property was set, even if an object was passed in. The
    // Variant type matches the setter's, so one property can accept both forms.
    vb::Variant airVelocityValue() const { return m_airVelocity; }
    void setAirVelocity(const vb::Variant& value);
    float ZeroOffset() const { return m_zeroOffset; }
    vb::Variant zeroOffsetValue() const { return m_zeroOffset; }
    void setZeroOffset(const vb::Variant& value);
    float Base() const { return m_base; }
    void setBase(float mm);
    bool NoiseCheck() const { return m_noiseCheck; }
    void setNoiseCheck(bool on);
    bool AngleEnabled() const { return m_angleEnabled; }
    void setAngleEnabled(bool on);
    // Also true when the check is off or the control is not measuring, so true alone does not
    // prove that noise was heard.
    bool NoiseDetected() const;
    float XCoordinate() const;
    float LCoordinate() const;
    float AngleRad() const;
    int16_t Angle() const;
    // Q_INVOKABLE puts the method into the meta-object, where it can be found by name; the class
    // infos above add the dispid.
    Q_INVOKABLE void StartMeasure();
    Q_INVOKABLE void StopMeasure();
    // The count was read together with X and L, so it belongs to the same probe position as they
    // do.
    int32_t TimeCount() const;
    int16_t PipeMode() const { return m_pipeMode; }
    void setPipeMode(int16_t mode);
    float CurveDiameter() const { return m_curveDiameter; }
    void setCurveDiameter(float mm);
    int16_t MicHeight() const { return m_micHeight; }
    void setMicHeight(int16_t mm);
    bool Measuring() const { return m_measuring; }
    // Where the microphones stand (1 on the shell, 0 behind), and whether that is used.
    int16_t MicPosition() const { return m_micPosition; }
    vb::Variant micPositionValue() const { return m_micPosition; }
    void setMicPosition(const vb::Variant& value);
    bool UseMicPosition() const { return m_useMicPosition; }
    void setUseMicPosition(bool on);
    QStringList CallLog() const { return m_calls; }
    // The same log as one string, a call per line and the oldest first, for callers that read it
    // as a property.
    QString callLogText() const { return m_calls.join(u'\n'); }
    // The read-out the control draws: X and L to a tenth.
    QString readout() const;

protected:
    // Drawing is not passive: it builds the read-out, which follows the probe and so updates the
    // stored readings.
    void OnDraw(QPainter& p, const QRect& bounds) override;

private:
    // Takes the probe's position into the readings when they may follow it.
    void follow() const;
    // Hands this control's set-up to the one simulated arm.
    void setUpArm();
    // Setters and the start and stop calls are recorded, getters are not. It can be const because
    // m_calls is mutable.
    void log(const QString& call) const { m_calls << call; }

    float m_airVelocity = 0, m_zeroOffset = 0, m_base = 0, m_curveDiameter = 0;
    // Measuring is off at first, so X, L, angle and time count read 0 until StartMeasure has been
    // called.
    bool m_noiseCheck = false, m_angleEnabled = false, m_measuring = false, m_useMicPosition = false;
    // The height of 80 mm goes to the arm with the first geometry setting, even if MicHeight
    // itself is never set.
    int16_t m_pipeMode = 0, m_micHeight = 80, m_micPosition = 0;
    // The last readings: they stay while measuring is off or the board holds the input.
    mutable float m_x = 0, m_l = 0;
    // Whole degrees: the swivel itself when UseMicPosition is on, otherwise the measured angle
    // from ProbeState.
    mutable int16_t m_angle = 0;
    mutable int32_t m_timeCount = 0;
    // Mutable like the readings above, which const getters have to refresh through follow().
    mutable QStringList m_calls;
};

} // namespace corvex2006
