#pragma once
// The FFT result panel (see interface/kestle35.h).
#include <controls/ascan/interface/pirel35.h>
#include <controls/input/kestle35/interface/kestle35.h>
#include <forms/activex.h>
#include <forms/controlbase.h>
#include <forms/controls.h>

#include <QString>
#include <vector>

namespace forms {
class PictureBox;
}

namespace kestle35 {

class CFFTPanelCtrl;

// What holders of the control keep (see forms::ControlObject).
class CFFTPanel : public forms::ControlObject<CFFTPanelCtrl, _FFTPanel> {
public:
    void setMyAscan(com::Ref<_DPirel35> ascan) override;
    vb::Bool Enabled() const override;
    void setEnabled(vb::Bool v) override;
    void SetFFTResults(int16_t MeasMode, float Result1, float Result2) override;
    void RedrawPicture() override;
};

// One piece of the result line: normal text (size 10) or an index character
// (size 6, printed low like a subscript).
struct ResultPiece {
    QString text;
    bool index = false;
    // Index characters sit one pixel lower than the normal text's top would
    // put them, except the second index of the two-frequency line.
    bool extraPixel = true;
    bool operator==(const ResultPiece&) const = default;
};

// The result line of a measurement mode; empty for a mode that shows nothing.
std::vector<ResultPiece> resultLine(int16_t measMode, float result1, float result2);

class CFFTPanelCtrl : public forms::ControlBase, public forms::ControlWithObject<CFFTPanel> {
    Q_OBJECT
    Q_PROPERTY(com::Ref<_DPirel35> MyAscan READ MyAscan WRITE setMyAscan)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_CLASSINFO("dispid:MyAscan", "1")
    Q_CLASSINFO("dispid:Enabled", "2")
    Q_CLASSINFO("dispid:SetFFTResults", "3")
    Q_CLASSINFO("dispid:RedrawPicture", "4")

public:
    static constexpr int kWidth = 400, kHeight = 38; // pixels, whatever the host asks

    CFFTPanelCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~CFFTPanelCtrl() override;

    com::Ref<_DPirel35> MyAscan() const { return m_AScan; }
    void setMyAscan(const com::Ref<_DPirel35>& ascan);
    Q_INVOKABLE void SetFFTResults(short MeasMode, float Result1, float Result2);
    Q_INVOKABLE void RedrawPicture();

    // The parts of the panel, and the result shown.
    forms::OptionButton* Option1(int index) const { return (*m_options)(index); }
    forms::CommandButton* CommReturn() const { return m_return; }
    forms::CommandButton* CommReset() const { return m_reset; }
    forms::PictureBox* Picture1() const { return m_picture; }
    int16_t MeasMode() const { return m_measMode; }

    // The panel is laid out in pixels.
    double scaleToPixelsX(double v) const override { return v; }
    double scaleToPixelsY(double v) const override { return v; }
    double pixelsToScaleX(double px) const override { return px; }
    double pixelsToScaleY(double px) const override { return px; }

signals:
    void StartMeasure();
    void EndMeasure();
    void ClearPressed();

public slots:
    void m_AScan_NewFFTMeasure(int16_t MeasMode, float Result1, float Result2);

protected:
    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;

private:
    void Option1_MouseUp(int index, int button);
    void CommReset_Click();
    void CommReturn_Click();
    void resetButtons();

    com::Ref<_DPirel35> m_AScan;
    forms::ControlArray<forms::OptionButton>* m_options = nullptr;
    forms::CommandButton* m_return = nullptr;
    forms::CommandButton* m_reset = nullptr;
    forms::PictureBox* m_picture = nullptr;
    int16_t m_measMode = -1;
    float m_result1 = -1, m_result2 = -1;
};

} // namespace kestle35
