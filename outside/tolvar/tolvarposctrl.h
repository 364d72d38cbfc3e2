#pragma once
// The probe positioning control (see interface/tolvar.h): it accepts or
// refuses the probe's position and angle against the field set up from the
// microphone base and its two margins, and shows why in its strip.
#include <outside/mapimaging/calllog.h>
#include <outside/tolvar/interface/tolvar.h>

#include "mapnote.h"

#include <forms/activex.h>
#include <forms/controlbase.h>

namespace tolvar {

class TolvarPosCtrl;

class CTolvarPos : public forms::ControlObject<TolvarPosCtrl, _TolvarPos> {};

class TolvarPosCtrl : public forms::ControlBase, public forms::ControlWithObject<CTolvarPos> {
    Q_OBJECT
    Q_PROPERTY(QString Warning READ Warning)
    Q_PROPERTY(QString CallLog READ callLogText)
    Q_CLASSINFO("dispid:Setup", "1")
    Q_CLASSINFO("dispid:GetProbePosition", "2")
    Q_CLASSINFO("dispid:ClearImage", "3")
    Q_CLASSINFO("dispid:Warning", "4")
    Q_CLASSINFO("dispid:CallLog", "40")

public:
    static inline const QString kLocationWrong = QStringLiteral("Probe Location is wrong!");
    static inline const QString kOrientationWrong = QStringLiteral("Probe Orientation is wrong!");

    TolvarPosCtrl(forms::Form& form, const QString& name, forms::Control* container);

    // The field: L and X each from Minus to Base + Plus (Minus negative, a
    // margin before the microphones' zero); with Max > 0 the angle's size
    // must lie within Min … Max.
    Q_INVOKABLE void Setup(float Base, float Plus, float Minus, float Max, float Min);
    Q_INVOKABLE vb::Bool GetProbePosition(float& X, float& L, float& Angle);
    Q_INVOKABLE void ClearImage();
    // What the strip shows (empty when nothing is wrong).
    QString Warning() const { return m_warning; }
    QString callLogText() const { return m_log.joined(); }

protected:
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void InitProperties() override;

private:
    void show(const QString& warning);

    mapimaging::CallLog m_log;
    float m_base = 0, m_plus = 0, m_minus = 0, m_max = 0, m_min = 0;
    QString m_warning;
    // The probe window is told when the strip refuses a place off the map's
    // field; the map itself tells of the places it is handed.
    FloorMapNote m_note;
};

} // namespace tolvar
