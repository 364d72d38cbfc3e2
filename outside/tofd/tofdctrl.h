#pragma once
// The on-line TOFD map (see interface/tofd.h): set up for a scan, it records
// the traces added between StartScan and StopScan and draws them as they come;
// AppendDataToFile writes the scan as a file of ours (scan.h).
#include <outside/tofd/interface/tofd.h>

#include "map.h"
#include "scan.h"

#include <outside/volumeimaging/calllogctrl.h>

#include <forms/activex.h>

#include <span>

namespace tofd {

class TofdCtrl;

class CTofd : public forms::ControlObject<TofdCtrl, _Tofd> {};

class TofdCtrl : public volumeimaging::CallLogCtrl, public forms::ControlWithObject<CTofd> {
    Q_OBJECT
    Q_PROPERTY(int16_t WorkMode READ WorkMode WRITE setWorkMode)
    Q_PROPERTY(int16_t Palette READ Palette WRITE setPalette)
    Q_PROPERTY(bool ScanLength READ ScanLength)
    // What the map holds now, for tests and scripts.
    Q_PROPERTY(int32_t TraceCount READ TraceCount)
    Q_CLASSINFO("dispid:Palette", "8")
    Q_CLASSINFO("dispid:ScanLength", "9")
    Q_CLASSINFO("dispid:SetupScan", "17")
    Q_CLASSINFO("dispid:StartScan", "19")
    Q_CLASSINFO("dispid:StopScan", "20")
    Q_CLASSINFO("dispid:AppendDataToFile", "21")
    Q_CLASSINFO("dispid:AddAScan", "24")
    Q_CLASSINFO("dispid:WorkMode", "27")

public:
    TofdCtrl(forms::Form& form, const QString& name, forms::Control* container);

    int16_t WorkMode() const { return m_workMode; }
    void setWorkMode(int16_t mode);
    int16_t Palette() const { return m_scan.palette; }
    void setPalette(int16_t palette);
    Q_INVOKABLE void SetupScan(int32_t Units, float Base2, float DisplayDelay, float Range, int32_t& PointCount,
                               float ProbeDelay, float Velocity, int16_t RegionLength);
    Q_INVOKABLE void StartScan();
    Q_INVOKABLE void StopScan();
    Q_INVOKABLE void AddAScan(float& Position, float Direction, std::span<const int16_t> Samples);
    bool ScanLength() const { return !m_scan.traces.empty(); }
    // True when the file was written whole; a failed write leaves an old file as it was.
    Q_INVOKABLE bool AppendDataToFile(QString& FileName);
    int32_t TraceCount() const { return int32_t(m_scan.traces.size()); }

    // ---- for tests
    const Scan& scan() const { return m_scan; }
    bool scanning() const { return m_scanning; }

protected:
    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;

private:
    Scan m_scan;
    int16_t m_workMode = 0;
    bool m_scanning = false;
    int64_t m_startedMs = 0;
};

} // namespace tofd
