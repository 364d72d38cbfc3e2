#pragma once
// The small (and medium) A-scan window: one A-scan control, zooming with a
// live read-out, and the owner told when the window has been active for 3 s.
#include "panels/frminstrument.h"

#include <forms/form.h>

#include <functional>

namespace forms {
class Timer;
}

namespace dravik36 {

class SmallKorin34PR : public forms::Form {
    Q_OBJECT
public:
    SmallKorin34PR();
    ~SmallKorin34PR() override;

    void AttachDravik(DialogInstrument* newDravik);
    com::Ref<_DPirel35> Pirel35() const { return m_pirel35; }

    // Whether a window is the system's active window; tests replace it.
    using ActiveWindowQuery = std::function<bool(forms::Form&)>;
    static ActiveWindowQuery setActiveWindowQuery(ActiveWindowQuery query);

signals:
    void DeactivateMe();
    void ZoomIn();
    void ZoomOut();

public slots:
    void Pirel35_BeforeZoom();
    void Pirel35_AfterZoom();
    void Pirel35_ZoomKey(int16_t KeyIndex);

protected:
    void design() override;
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void ShowZoomValue(const QString& text);

    DialogInstrument* m_dravik = nullptr;
    com::Ref<_DPirel35> m_pirel35;
    forms::Timer* Timer1 = nullptr;
    forms::Timer* Timer2 = nullptr;
    forms::Timer* Timer3 = nullptr;
    bool m_active = false;
    float m_normalSelection = 0;
    float m_zoomSelection = 0;
};

} // namespace dravik36
