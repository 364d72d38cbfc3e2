#include "tofdctrl.h"

#include <system/clock.h>
#include <system/paths.h>

#include <QPainter>
#include <QSaveFile>
#include <QWidget>
#include <algorithm>

namespace tofd {

TofdCtrl::TofdCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : CallLogCtrl(form, name, container), ControlWithObject(*this)
{
}

void TofdCtrl::InitProperties()
{
    if (widget())
        widget()->resize(420, 320);
}

void TofdCtrl::setWorkMode(int16_t mode)
{
    m_workMode = mode;
    log(QStringLiteral("WorkMode %1").arg(mode));
}

void TofdCtrl::setPalette(int16_t palette)
{
    m_scan.palette = palette == Thermal ? Thermal : Grey;
    log(QStringLiteral("Palette %1").arg(palette));
    InvalidateControl();
}

void TofdCtrl::SetupScan(int32_t Units, float Base2, float DisplayDelay, float Range, int32_t& PointCount,
                         float ProbeDelay, float Velocity, int16_t RegionLength)
{
    log(QStringLiteral("SetupScan %1 %2 %3 %4 %5 %6 %7 %8")
            .arg(Units)
            .arg(num(Base2), num(DisplayDelay), num(Range))
            .arg(PointCount)
            .arg(num(ProbeDelay), num(Velocity))
            .arg(RegionLength));
    // The trace length the map keeps; the caller's count stays as it is.
    m_scan.setup = {Units != 0 ? 1 : 0, Base2, DisplayDelay, Range, std::clamp<int32_t>(PointCount, 0, kMaxPoints),
                    ProbeDelay, Velocity, RegionLength};
}

void TofdCtrl::StartScan()
{
    log(QStringLiteral("StartScan"));
    // A new scan replaces the one before.
    m_scan.traces.clear();
    m_scan.durationMs = 0;
    m_scanning = true;
    m_startedMs = sys::clock().milliseconds();
    InvalidateControl();
}

void TofdCtrl::StopScan()
{
    log(QStringLiteral("StopScan"));
    if (m_scanning)
        m_scan.durationMs = int32_t(sys::clock().milliseconds() - m_startedMs);
    m_scanning = false;
}

void TofdCtrl::AddAScan(float& Position, float Direction, std::span<const int16_t> Samples)
{
    log(QStringLiteral("AddAScan %1 %2 %3").arg(num(Position), num(Direction)).arg(Samples.size()));
    if (!m_scanning)
        return;
    Trace t;
    t.position = Position;
    t.direction = Direction > 0 ? ToRight : Direction < 0 ? ToLeft : Along;
    // Never more than the trace length set up; a shorter trace ends in zeros.
    const size_t n = size_t(m_scan.setup.points);
    t.samples.assign(size_t(n), 0);
    std::copy_n(Samples.begin(), std::min(n, Samples.size()), t.samples.begin());
    m_scan.traces.push_back(std::move(t));
    InvalidateControl();
}

bool TofdCtrl::AppendDataToFile(QString& FileName)
{
    log(QStringLiteral("AppendDataToFile ") + FileName);
    const QString path = sys::hostPath(FileName);
    if (path.isEmpty())
        return false;
    // Written beside the target and renamed over it: a failed write keeps what was there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = fileBytes(m_scan);
    return file.write(bytes) == bytes.size() && file.commit();
}

void TofdCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    const Processing none;
    p.drawImage(bounds.topLeft(), drawMap(m_scan, process(m_scan, none), none, Display{m_scan.palette}, bounds.size()));
}

} // namespace tofd

#include "moc_tofdctrl.cpp"
