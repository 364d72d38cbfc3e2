#pragma once
// The long-weld probe location monitor: the template's monitor, with the
// microphone positions the weld geometry requires, the weld position fixed
// (or refused) by WeldGeometry.SetWeldPos from the bare X readings at the two
// weld edges, the probe's X-value applied in the live X read-out, a 250 mm
// window along the weld for the zero line, and the position control in pipe
// mode on the pipe's diameter. The L zero is the page's own from its last
// visit; X1 and X2 come back from the Inspector.
#include <locationform.h>

namespace marnix06 {

struct Marnix06Context;
class WeldGeometry;

class LocationForm : public tmpl::LocationForm {
    Q_OBJECT

public:
    explicit LocationForm(tmpl::Module& module = tmpl::thisModule());
    ~LocationForm() override;

    // The base last handed to the position control, read back (millimetres).
    float base() const { return m_mics.base; }
    bool positionFixed() const { return m_positionFixed; }
    bool setupUnderWay() const { return m_setupStarted; }

    // The base for the required microphone position m: 2m + 200 in
    // millimetres, (2m + 8) x inch factor in inches; whole millimetres,
    // halves to even.
    static float BaseFor(float requiredPosition, bool millimetres, float inchFactor);

    void btnNew_Click() override;
    void Timer1_Timer() override;
    void pctMicL_Paint() override;
    void pctMicR_Paint() override;

protected:
    void Form_Load() override;
    void FillControls() override;
    void SetupMicrophones() override;
    void ConfirmBase() override;
    float WeldEdgeX(bool second) const override;
    int CheckWeldPosition() override;
    void RefuseWeldPosition(int textId) override;
    void FixWeldPosition() override;

private:
    WeldGeometry* geometry() const;
    bool weldFixedInGeometry() const;
    // The base computed, handed to the control and read back.
    void handOverBase();
    void startLive();
    void stopLive();

    bool m_positionFixed = false;
};

} // namespace marnix06
