#pragma once
// The transverse-scan module's volume imaging control (see interface/ommel.h).
// It records a scan tick by tick (work mode 0) or shows a stored one (1). The
// recording, drawing, cursor, timer and shared members are the imaging core's
// (outside/volumeimaging); this class adds the weld geometry and its drawing,
// the image block and its own members.
#include <outside/ommel/interface/ommel.h>

#include "scan.h"

#include <outside/volumeimaging/imagingctrl.h>

#include <forms/activex.h>

namespace ommel {

class OmmelCtrl;

using volumeimaging::View;
using volumeimaging::ViewGeometry;

class COmmel : public forms::ControlObject<OmmelCtrl, _Ommel> {};

class OmmelCtrl : public volumeimaging::ImagingCtrl, public forms::ControlWithObject<COmmel> {
    Q_OBJECT
    Q_PROPERTY(int32_t ScanDirection READ ScanDirection WRITE setScanDirection)
    Q_CLASSINFO("dispid:WorkMode", "1")
    Q_CLASSINFO("dispid:SmallView", "3")
    Q_CLASSINFO("dispid:ShowAngle", "7")
    Q_CLASSINFO("dispid:ShowCoordinate", "8")
    Q_CLASSINFO("dispid:ScanDirection", "9")
    Q_CLASSINFO("dispid:FiltrationLevel", "10")
    Q_CLASSINFO("dispid:Zoomed", "11")
    Q_CLASSINFO("dispid:SetupGeometry", "14")
    Q_CLASSINFO("dispid:SetColors", "15")
    Q_CLASSINFO("dispid:GetScanPoint", "16")
    Q_CLASSINFO("dispid:DrawIndication", "17")
    Q_CLASSINFO("dispid:ResumeScan", "18")
    Q_CLASSINFO("dispid:PauseScan", "19")
    Q_CLASSINFO("dispid:ClearImage", "20")
    Q_CLASSINFO("dispid:ImageDataReady", "21")
    Q_CLASSINFO("dispid:LoadImageData", "22")
    Q_CLASSINFO("dispid:Measure", "23")
    Q_CLASSINFO("dispid:ProfilingOff", "24")
    Q_CLASSINFO("dispid:Profile", "25")
    Q_CLASSINFO("dispid:Redraw", "26")
    Q_CLASSINFO("dispid:ZoomView", "29")
    Q_CLASSINFO("dispid:PrintView", "30")

public:
    OmmelCtrl(forms::Form& form, const QString& name, forms::Control* container);

    int32_t ScanDirection() const { return m_scanDirection; }
    void setScanDirection(int32_t direction);
    Q_INVOKABLE void SetupGeometry(float WeldLength, float WeldWidth, float HeatAffectedZone, float WeldThick,
                                   float ScanIndex, float ProbeWidth, int16_t ProbeAngle, float& XValue,
                                   int16_t RespectAngle, float SkipNo, int32_t Unit);
    Q_INVOKABLE void GetScanPoint(float& L, float& X, float& Depth, int16_t& LevelIndex);
    Q_INVOKABLE void DrawIndication(float& L, float& X, float Swivel, bool& Noise);
    // Raises ImageData with the block before it returns its length.
    Q_INVOKABLE int32_t ImageDataReady();
    Q_INVOKABLE void LoadImageData(int32_t& Size, vb::Array<uint8_t>& Data);
    Q_INVOKABLE void PrintView(int16_t& Width, int16_t& Height, int32_t hDC);

    // ---- for tests
    const Scan& scan() const { return m_scan; }

protected:
    volumeimaging::Recording& recording() override { return m_scan; }
    const volumeimaging::Recording& recording() const override { return m_scan; }
    ViewGeometry layout(QSize size) const override;
    void drawBackdrop(QPainter& p, const ViewGeometry& g) const override;

private:
    Scan m_scan;
    int32_t m_scanDirection = 0;
};

} // namespace ommel
