#pragma once
// The frame control (see interface/quillon.h). It lies over its whole form,
// takes no mouse or focus and paints only the frame, so the controls under it
// stay as they are.
#include <outside/quillon/interface/quillon.h>

#include <outside/volumeimaging/calllogctrl.h>

#include <forms/activex.h>
#include <vb/array.h>

#include <QPolygon>

namespace quillon {

class FrameCtrl;

class CQuillon : public forms::ControlObject<FrameCtrl, _Quillon> {};

class FrameCtrl : public volumeimaging::CallLogCtrl, public forms::ControlWithObject<CQuillon> {
    Q_OBJECT
    Q_CLASSINFO("dispid:DrawFrame", "1")
    Q_CLASSINFO("dispid:CallLog", "2")

public:
    FrameCtrl(forms::Form& form, const QString& name, forms::Control* container);

    Q_INVOKABLE void DrawFrame(vb::Array<int16_t>& X, vb::Array<int16_t>& Y, int16_t Count);

    // ---- for tests: the frame in the form's pixels
    const QPolygon& frame() const { return m_frame; }

protected:
    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;

private:
    QPolygon m_frame;
};

} // namespace quillon
