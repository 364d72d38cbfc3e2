#include "panels/korin34pr_state.h"

namespace dravik36 {

namespace {

// Until the library's dialogs are installed the corner buttons open nothing:
// the measurement menu answers "cancel".
class NoDialogs : public PanelDialogs {
public:
    void showMeasMenu() override { panelState().MeasMenuChoice = 0; }
    void showCurveThick(Dravik*) override {}
    void showAutoCal(Dravik*) override {}
    void showPulseAmp(Dravik*, Korin34PR*) override {}
    void showDeltaS(forms::Form*) override {}
    void deltaSValue(std::optional<float>) override {}
    void showDBMM() override {}
};

// Created on first use, so a static initialiser elsewhere can install dialogs whatever the
// initialisation order.
std::unique_ptr<PanelDialogs>& installed()
{
    static std::unique_ptr<PanelDialogs> dialogs = std::make_unique<NoDialogs>();
    return dialogs;
}

} // namespace

PanelState& panelState()
{
    thread_local PanelState state;
    return state;
}

void resetPanelState()
{
    panelState() = PanelState{};
}

PanelDialogs& panelDialogs()
{
    return *installed();
}

std::unique_ptr<PanelDialogs> setPanelDialogs(std::unique_ptr<PanelDialogs> dialogs)
{
    if (!dialogs)
        dialogs = std::make_unique<NoDialogs>();
    std::swap(installed(), dialogs);
    return dialogs;
}

} // namespace dravik36
