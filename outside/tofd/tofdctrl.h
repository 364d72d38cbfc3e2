#pragma once
// The on-line TOFD map (see interface/tofd.h): set up for a scan, it records
// the traces added between StartScan and StopScan and draws them as they come;
// AppendDataToFile writes the scan as a file of ours (scan.h).
//
// The map keeps its picture and draws into it only the columns a new trace
// changes, so a tick costs the same at any scan length. Columns run over the
// region length from 0 (in the scan's unit), widened to twice as much on the
// side a trace falls beyond; a scan that has not moved runs over its traces in
// order, twice as many columns' worth each time they fill the map. A column
// shows the last trace that fell in it; the columns a step of the probe jumps
// over show the nearer of the two traces; columns not scanned yet show the
// window's colour. The picture is drawn whole only when the size, the
// palette, the set-up or the columns' span change.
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
    // How often the picture was drawn whole.
    Q_PROPERTY(int32_t WholeDraws READ wholeDraws)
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
    // The scan as the whole content of a new file at the path, or, where the
    // path names a data file being written (vb::AppendingTo), after
    // what it holds. True when all of it was written; a failed write leaves
    // a file as it was.
    Q_INVOKABLE bool AppendDataToFile(QString& FileName);
    int32_t TraceCount() const { return int32_t(m_scan.traces.size()); }

    // ---- for tests
    const Scan& scan() const { return m_scan; }
    bool scanning() const { return m_scanning; }
    int32_t wholeDraws() const { return m_wholeDraws; }
    // The trace each column shows (-1 none), as of the last paint.
    const std::vector<int32_t>& columnTraces() const { return m_columns; }

protected:
    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;

private:
    // The columns' span over positions (or trace numbers) takes the trace in.
    // False when it had to change.
    bool spanTakes(size_t trace);
    int columnOf(size_t trace) const;
    // The columns the trace changes, put in m_columns.
    void place(size_t trace, int width, std::vector<int>& changed);
    void drawColumn(int x);
    void drawWhole();
    void invalidateColumns(int from, int to);

    Scan m_scan;
    // The kept picture, what it was drawn for, the trace at each column.
    QImage m_picture;
    Display m_drawnLook;
    Setup m_drawnSetup;
    std::vector<int32_t> m_columns;
    std::vector<RowSpan> m_rows;
    std::array<QRgb, 13> m_colours{};
    QRgb m_unscanned = 0;
    size_t m_drawn = 0;
    int m_lastColumn = -1;
    bool m_valid = false;
    int32_t m_wholeDraws = 0;
    // The span: positions lo ... hi, or trace numbers 0 ... hi while the scan has not moved.
    bool m_byNumber = true;
    double m_lo = 0, m_hi = 0;
    int16_t m_workMode = 0;
    bool m_scanning = false;
    int64_t m_startedMs = 0;
};

} // namespace tofd
