#pragma once
// The acquisition tick of a map control: a timer of the control that fires
// every 40 ms of the platform clock while the scan is resumed.
namespace forms {
class ControlBase;
}

namespace mapimaging {

class ScanPacer {
public:
    static constexpr int kTickMs = 40;

    explicit ScanPacer(forms::ControlBase& control) : control_(control) {}
    bool running() const { return running_; }
    void resume();
    void pause();
    // Whether a timer event of the control is a tick to raise.
    bool isTick(int timerId) const { return running_ && timerId == kTimer; }

private:
    static constexpr int kTimer = 1;
    forms::ControlBase& control_;
    bool running_ = false;
};

} // namespace mapimaging
