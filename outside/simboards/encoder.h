#pragma once
// The simulated encoder: one per process, the counter inputs of the simulated
// pulser-receiver board, and the small window that turns it.
#include <outside/simboards/interface/simboards.h>

#include <forms/form.h>

#include <QObject>
#include <memory>

namespace forms {
class Label;
}

namespace simboards {

// Turns the encoder of the process's simulated boards (nothing without them).
void turnEncoder(int32_t counts);
int32_t encoderCounter();
bool encoderConnected();
void setEncoderConnected(bool connected);

// "Encoder (simulated)": the counter, buttons that turn the encoder, and
// the keys (arrows 10 counts, Shift 100, Page Up/Down 1000).
class EncoderWindow : public forms::Form {
    Q_OBJECT
public:
    forms::Label* lblCounter = nullptr;
    // The window of the process, made on first use.
    static EncoderWindow& instance();
    void showCounter();

protected:
    void design() override;
    void Form_KeyDown(int& keyCode, int shift) override;
};

class Encoder : public QObject, public com::Object<_Encoder> {
    Q_OBJECT
    Q_PROPERTY(int32_t Counter READ Counter)
    Q_PROPERTY(vb::Bool Connected READ Connected WRITE setConnected)
    Q_CLASSINFO("dispid:Turn", "1")
    Q_CLASSINFO("dispid:Counter", "2")
    Q_CLASSINFO("dispid:Connected", "3")
    Q_CLASSINFO("dispid:ShowWindow", "4")
    Q_CLASSINFO("dispid:HideWindow", "5")

public:
    Q_INVOKABLE void Turn(int32_t counts) override;
    int32_t Counter() const override { return encoderCounter(); }
    vb::Bool Connected() const override { return encoderConnected(); }
    void setConnected(vb::Bool connected) override { setEncoderConnected(bool(connected)); }
    Q_INVOKABLE void ShowWindow() override { EncoderWindow::instance().Show(); }
    Q_INVOKABLE void HideWindow() override { EncoderWindow::instance().Hide(); }
};

} // namespace simboards
