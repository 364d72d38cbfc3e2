#pragma once
// The simulated probe: one per process, read by every position control and
// moved by scripts, tests and the "Probe" window.
#include <outside/corvex2006/interface/corvex2006.h>

#include <forms/controlbase.h>
#include <forms/form.h>

#include <QObject>
#include <memory>

namespace corvex2006 {

// Where the probe is: X along the microphone arm, L across it (mm), its
// swivel (whole degrees) and whether its noise is heard.
struct ProbePosition {
    float x = 0, l = 100;
    int16_t angle = 0;
    bool noiseHeard = true;
};

class ProbeState : public QObject {
    Q_OBJECT
public:
    static ProbeState& instance();

    const ProbePosition& position() const { return position_; }
    void moveTo(float x, float l);
    void setAngle(int16_t degrees);
    void setNoiseHeard(bool heard);
    // Back to the start position (tests).
    void reset();

    void showWindow();
    void hideWindow();
    forms::Form* window() const { return window_.get(); }

signals:
    void moved();

private:
    ProbePosition position_;
    std::unique_ptr<forms::Form> window_;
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
};

// The field of the "Probe" window: the arm along the top, the probe as a
// marker with its swivel. Drag it with the mouse; arrows move it 1 mm
// (Shift: 10 mm), Page Up/Down turn it by a degree.
class ProbeField : public forms::ControlBase {
    Q_OBJECT
public:
    ProbeField(forms::Form& form, const QString& name, forms::Control* container);

    // Millimetres of the field at a client pixel and back.
    QPointF toMm(QPoint px) const;
    QPoint toPixels(float x, float l) const;

protected:
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseMove(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;

private:
    void keyDown(int& keyCode, int shift);
    bool dragging_ = false;
};

class ProbeWindow : public forms::Form {
    Q_OBJECT
public:
    ProbeField* Field = nullptr;

protected:
    void design() override;
};

} // namespace corvex2006
