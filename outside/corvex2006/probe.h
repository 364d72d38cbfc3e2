#pragma once
// The simulated probe: one per process, read by every position control and
// moved by scripts, tests and the "Probe" window.
#include <outside/corvex2006/interface/corvex2006.h>

#include <forms/controlbase.h>
#include <forms/controls.h>
#include <forms/form.h>

#include <ports/specimen.h>

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

namespace corvex2006 {

// A coordinate (mm) to `decimals` places; one that rounds to nothing reads
// 0 without a sign.
QString coordinateText(double mm, int decimals);

// Where the probe is: X along the microphone arm from the left microphone,
// L away from the arm (mm), its swivel from straight across the weld (whole
// degrees) and whether its noise is heard.
struct ProbePosition {
    float x = 0, l = 100;
    int16_t angle = 0;
    bool noiseHeard = true;
    // The probe's distance to the microphone reference (mm), which the time
    // of flight is measured over.
    float distance = 60;
};

// The air the sound really travels through, which a calibration finds:
// velocity in mm per timer count (0.1 us) and the zero offset (mm).
struct Air {
    float velocity = 0.0343f, zero = 5;
    // Timer counts over `distance`: round((distance - zero) / velocity); 0
    // for air without a velocity.
    int32_t timeCount(float distance) const;
};

// The microphone arm as the last control set it up: the base (mm), and on a
// pipe its diameter and the microphones' height above it.
struct Arm {
    float base = 0;
    int16_t pipeMode = 0;
    float curveDiameter = 0;
    int16_t micHeight = 80;
    // X of the surface point under the middle of the arm, where the pages
    // want the weld: half the base, or on a pipe the arc to the point under
    // the arm's middle.
    float weldMiddle() const;
    // X of the surface point under the right microphone.
    float rightMicrophone() const { return 2 * weldMiddle(); }
};

// How the running module holds the probe and what it expects of the position
// system: the window draws the probe as that module's operator holds it, and
// the controls report the angle that module's pages take.
struct Stance {
    // The module's library name; empty for a module not named (the template's).
    QString module;
    // True: Angle is the swivel turned by 45 degrees towards the weld middle
    // (+ before it, − from it on), which the module's pages take off again by
    // the side. False: Angle is the swivel itself.
    bool turnedTowardsWeld = true;
    // Where the beam goes at swivel 0: across the arm's line towards the weld
    // middle (from either side), or along L towards the arm or away from it.
    enum class Beam { TowardsWeldMiddle, TowardsArm, AwayFromArm } beam = Beam::TowardsWeldMiddle;
    // What the window draws of what the location monitor works with: the
    // weld middle between the microphones, the line the probe's front is set
    // to for the X-value, or nothing.
    enum class Marks { WeldMiddle, XValueLine, None } marks = Marks::WeldMiddle;
    // The window's axes as the module's read-outs name them, in full and in
    // a word (the read-outs of the window and of the control on the page).
    QString xAxis = QStringLiteral("X"), lAxis = QStringLiteral("L");
    QString xShort = QStringLiteral("X"), lShort = QStringLiteral("L");
    // L of the weld edge the probe's front is set to for the X-value
    // (Marks::XValueLine), the way the beam goes from the probe as it starts.
    float weldEdgeL = 0;
    // What the module's probe sends: a straight beam, an angle beam of its
    // ProbeAngle, or a TOFD pair of its ProbeAngle whose probes stand Base2 apart.
    enum class Sends { Straight, AngleBeam, TofdPair } sends = Sends::Straight;
};

// The stance of the module of that library name (any case); the template's
// for a name not known.
Stance stanceOf(const QString& module);

class ProbeState : public QObject {
    Q_OBJECT
public:
    static ProbeState& instance();

    const ProbePosition& position() const { return position_; }
    void moveTo(float x, float l);
    void setAngle(int16_t degrees);
    void setNoiseHeard(bool heard);
    void setDistance(float mm);
    const Air& air() const { return air_; }
    void setAir(const Air& air);
    // What a measurement reads now: the time of flight over the distance.
    int32_t timeCount() const { return air_.timeCount(position_.distance); }
    const Arm& arm() const { return arm_; }
    void setArm(const Arm& arm);
    // The module running, as the host (or a script) names it.
    const Stance& stance() const { return stance_; }
    void setModule(const QString& module);
    // The Angle a control reads: for a module that takes 45 degrees off by
    // the side, the swivel turned by 45 degrees towards the weld, + on the
    // side before the weld middle and − beyond it; else the swivel itself.
    int16_t measuredAngle() const;
    // The way the probe's beam goes on the surface, in degrees from +X
    // towards +L: where the module's operator points it, turned by the swivel.
    double beamHeadingDeg() const;
    // The running module's object (its Inspector), whose parameters say what
    // its probe sends as the operator sets them; null for none. Not owned.
    void setModuleObject(QObject* module);
    QObject* moduleObject() const { return moduleObject_; }
    // What the probe sends, as the running module holds it now.
    ports::Beam beam() const;
    // Back to the start position (tests).
    void reset();

    void showWindow();
    void hideWindow();
    forms::Form* window() const { return window_.get(); }

signals:
    void moved();

private slots:
    void probeSettingChanged() { handPose(); }

private:
    ProbePosition position_;
    Air air_;
    Arm arm_;
    Stance stance_;
    std::unique_ptr<forms::Form> window_;
    // Hands the pose, and the beam when it changed, to the simulated
    // boards, whose echoes follow them (on every `moved` and every change of
    // the module's probe settings).
    void handPose() const;
    // Follows the module's parameters of what its probe sends.
    void watchModuleProbe();
    void unwatch();
    QPointer<QObject> moduleObject_;
    std::vector<QPointer<QObject>> watched_;
    mutable std::optional<ports::Beam> handedBeam_;
};

class Probe : public QObject, public com::Object<_Probe> {
    Q_OBJECT
    Q_PROPERTY(float X READ X)
    Q_PROPERTY(float L READ L)
    Q_PROPERTY(int16_t Angle READ Angle WRITE setAngle)
    Q_PROPERTY(vb::Bool NoiseDetected READ NoiseDetected WRITE setNoiseDetected)
    Q_CLASSINFO("dispid:MoveTo", "1")
    Q_CLASSINFO("dispid:X", "2")
    Q_CLASSINFO("dispid:L", "3")
    Q_CLASSINFO("dispid:Angle", "4")
    Q_CLASSINFO("dispid:NoiseDetected", "5")
    Q_CLASSINFO("dispid:ShowWindow", "6")
    Q_CLASSINFO("dispid:HideWindow", "7")
    Q_PROPERTY(float WeldMiddle READ WeldMiddle)
    Q_CLASSINFO("dispid:WeldMiddle", "8")
    Q_PROPERTY(float Distance READ Distance WRITE setDistance)
    Q_PROPERTY(float TrueVelocity READ TrueVelocity WRITE setTrueVelocity)
    Q_PROPERTY(float TrueZero READ TrueZero WRITE setTrueZero)
    Q_CLASSINFO("dispid:Distance", "9")
    Q_CLASSINFO("dispid:TrueVelocity", "10")
    Q_CLASSINFO("dispid:TrueZero", "11")
    Q_PROPERTY(QString Module READ Module WRITE setModule)
    Q_CLASSINFO("dispid:Module", "12")
    // For the controls beside the probe (by name): the running module's names of the X and L axes
    // ("X L", or "L X" where its read-outs call X "L"), and the note a map control shows here.
    Q_PROPERTY(QString AxisNames READ AxisNames)
    Q_PROPERTY(QString MapNote READ mapNote)
    Q_PROPERTY(bool OffMap READ offMap)
    Q_CLASSINFO("dispid:AxisNames", "13")
    Q_CLASSINFO("dispid:MapNote", "14")
    Q_CLASSINFO("dispid:OffMap", "15")
    // The running module's object, which the host hands over once it has
    // started (Nothing as it ends), and what the simulated boards say of the
    // specimen under the probe ("" while it is the one named).
    Q_PROPERTY(com::Ref<com::IUnknown> ModuleObject READ moduleObjectRef WRITE setModuleObject)
    Q_PROPERTY(QString SpecimenNote READ specimenNote)
    Q_CLASSINFO("dispid:ModuleObject", "16")
    Q_CLASSINFO("dispid:SpecimenNote", "17")

public:
    Q_INVOKABLE void MoveTo(float x, float l) override { ProbeState::instance().moveTo(x, l); }
    float X() const override { return ProbeState::instance().position().x; }
    float L() const override { return ProbeState::instance().position().l; }
    int16_t Angle() const override { return ProbeState::instance().position().angle; }
    void setAngle(int16_t degrees) override { ProbeState::instance().setAngle(degrees); }
    vb::Bool NoiseDetected() const override { return ProbeState::instance().position().noiseHeard; }
    void setNoiseDetected(vb::Bool heard) override { ProbeState::instance().setNoiseHeard(bool(heard)); }
    Q_INVOKABLE void ShowWindow() override { ProbeState::instance().showWindow(); }
    Q_INVOKABLE void HideWindow() override { ProbeState::instance().hideWindow(); }
    float WeldMiddle() const override { return ProbeState::instance().arm().weldMiddle(); }
    float Distance() const override { return ProbeState::instance().position().distance; }
    void setDistance(float mm) override { ProbeState::instance().setDistance(mm); }
    float TrueVelocity() const override { return ProbeState::instance().air().velocity; }
    void setTrueVelocity(float mmPerCount) override;
    float TrueZero() const override { return ProbeState::instance().air().zero; }
    void setTrueZero(float mm) override;
    QString Module() const override { return ProbeState::instance().stance().module; }
    void setModule(const QString& module) override { ProbeState::instance().setModule(module); }
    QString AxisNames() const;
    QString mapNote() const;
    bool offMap() const;
    // A map control's extent, and whether the place it was last handed lay off it; "" when it goes.
    Q_INVOKABLE void SetMapNote(const QString& text, bool offMap);
    com::Ref<com::IUnknown> moduleObjectRef() const;
    void setModuleObject(const com::Ref<com::IUnknown>& module);
    QString specimenNote() const;
};

// The field of the probe window: the arm along the top with its two
// microphones, the weld middle the pages work with, the probe as a marker
// pointing the way its beam goes. Drag it with the mouse; arrows move it
// 1 mm (Shift: 10 mm), Page Up/Down turn it by a degree.
class ProbeField : public forms::ControlBase {
    Q_OBJECT
public:
    ProbeField(forms::Form& form, const QString& name, forms::Control* container);

    // Millimetres of the field at a client pixel and back.
    QPointF toMm(QPoint px) const;
    QPoint toPixels(float x, float l) const;
    void setMmPerPixel(float mm) { mmPerPixel_ = mm; }

protected:
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseMove(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;

private:
    void keyDown(int& keyCode, int shift);
    bool dragging_ = false;
    float mmPerPixel_ = 2;
};

// The field, and under it the boxes for the distance to the reference and
// the true air (velocity, zero offset); a box takes a number as it is typed.
class ProbeWindow : public forms::Form {
    Q_OBJECT
public:
    ProbeField* Field = nullptr;
    forms::TextBox *txtDistance = nullptr, *txtVelocity = nullptr, *txtZero = nullptr;
    forms::Label* lblKeys = nullptr;

    // Where a window of that size (pixels, frame included) opens on a screen
    // of that size: at the left edge, clear of the middle band where the
    // pages and the host's list stand, where the screen is wide enough.
    static QRect openingPlace(QSize window, QSize screen);

    // The window the operator worked in before this one took the keys (a
    // module's page or window), or null.
    QWidget* handsKeysTo() const { return lastOther_; }

protected:
    void design() override;
    // Escape is the module's (its Back, Exit or Stop): the window takes no
    // Escape of its own and hands it to the window the operator came from,
    // as the F keys reach the module whichever window has the focus.
    void Form_KeyDown(int& KeyCode, int Shift) override;

private slots:
    void showValues();
    void focusMoved(QWidget* old, QWidget* now);

private:
    void takeValue(forms::TextBox* box);
    void noteActive(QWidget* now);
    bool showing_ = false;
    QPointer<QWidget> lastOther_;
};

} // namespace corvex2006
