/*
 * Turns the encoder of the process's simulated boards and shows its counter in a small window.
 * Scripts calling Turn, the window's buttons and its keys all end in the free function
 * turnEncoder, which moves the board's counter and then refreshes the label. No count is kept
 * here: each reading asks the board, and each call looks the simulation up again, so a change of
 * port backend is noticed.
 */
#include "encoder.h"

#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/vbconst.h>
#include <ports/simulation.h>

#include <algorithm>

namespace simboards {

void turnEncoder(int32_t counts)
{
    if (ports::Simulation* sim = ports::simulation())
        sim->pulserReceiver().turnEncoder(counts);
    // The label is null until design() has run, so only a loaded window is refreshed.
    if (EncoderWindow::instance().isLoaded())
        EncoderWindow::instance().showCounter();
}

int32_t encoderCounter()
{
    ports::Simulation* sim = ports::simulation();
    return sim ? sim->pulserReceiver().encoderCounter() : 0;
}

bool encoderConnected()
{
    ports::Simulation* sim = ports::simulation();
    return sim && sim->pulserReceiver().encoderConnected();
}

void setEncoderConnected(bool connected)
{
    if (ports::Simulation* sim = ports::simulation())
        sim->pulserReceiver().setEncoderConnected(connected);
}

void Encoder::Turn(int32_t counts) { turnEncoder(counts); }

EncoderWindow& EncoderWindow::instance()
{
    static auto* window = new EncoderWindow; // lives as long as the process
    return *window;
}

void EncoderWindow::showCounter()
{
    lblCounter->setCaption(ports::simulation() ? QStringLiteral("Counter: %1").arg(encoderCounter())
                                               : QStringLiteral("No simulated boards"));
}

void EncoderWindow::design()
{
    setCaption(QStringLiteral("Encoder (simulated)"));
    setKeyPreview(true);
    lblCounter = add<forms::Label>(QStringLiteral("lblCounter"));
    lblCounter->setAlignment(2);
    lblCounter->Move(120, 120, 4560, 300);
    const struct {
        const char* name;
        const char* caption;
        int32_t counts;
    } buttons[] = {{"cmdBack100", "<< 100", -100}, {"cmdBack10", "< 10", -10},
                   {"cmdForward10", "10 >", 10},   {"cmdForward100", "100 >>", 100}};
    // Buttons are 1080 wide and 1160 apart; the fourth ends at 120 + 3 * 1160 + 1080 = 4680, level
    // with the label's right edge.
    double left = 120;
    for (const auto& b : buttons) {
        auto* button = add<forms::CommandButton>(QString::fromLatin1(b.name));
        button->setCaption(QString::fromLatin1(b.caption));
        button->Move(left, 540, 1080, 420);
        const int32_t counts = b.counts;
        connect(button, &forms::Control::Click, this, [counts] { turnEncoder(counts); });
        left += 1160;
    }
    setWidth(4920);
    setHeight(1500);
    // In the screen's lower left corner, clear of the applet's dialogs.
    setLeft(0);
    // Height() must already be set here; the floor of 0 keeps the title bar visible on a screen
    // shorter than 2100.
    setTop(std::max(0.0, forms::Screen.Height() - Height() - 600));
    setTopMost(true);
    // The hand on the instrument's encoder: it turns while one of the
    // program's dialogs (the calibration) is modal.
    setOutsideModality(true);
    // Turns made before the window was loaded reached only the board, so the label catches up
    // here.
    showCounter();
}

void EncoderWindow::Form_KeyDown(int& keyCode, int shift)
{
    const int32_t step = (shift & forms::vbShiftMask) ? 100 : 10;
    switch (keyCode) {
    case forms::vbKeyRight: turnEncoder(step); break;
    case forms::vbKeyLeft: turnEncoder(-step); break;
    case forms::vbKeyPageUp: turnEncoder(1000); break;
    case forms::vbKeyPageDown: turnEncoder(-1000); break;
    default: return;
    }
    // Zero marks the key as used up; other keys return above with their code unchanged.
    keyCode = 0;
}

} // namespace simboards

#include "moc_encoder.cpp"
