// Acquisition: the timebase and point map, the worker thread and its cycle,
// the port sequence of one shot, the readers of every display mode, DAC
// gain, peak hold, reject and averaging.
#include "pirel35ctrl.h"
#include "rounding.h"

#include <ports/bus.h>
#include <ports/digitizer_map.h>
#include <system/clock.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <span>
#include <vector>

namespace pirel35 {

namespace dig = ports::digitizer;

namespace {

// The controls whose acquisition runs. A process that ends by exit() (the
// window system's connection lost, say) stops and joins each before static
// state, the port bus among it, goes: the handler is registered after that
// state was made, so it runs before it is destroyed.
std::mutex g_runningMutex;
std::vector<CPirel35Ctrl*> g_running;

void stopRunningAtExit()
{
    std::vector<CPirel35Ctrl*> running;
    {
        std::lock_guard lock(g_runningMutex);
        running = g_running;
    }
    for (CPirel35Ctrl* c : running)
        c->StopOperation();
}

// A shot normally completes within a few status reads; past this many the
// cycle waits a millisecond between reads, and past kSlowPolls more it gives up.
constexpr int kFastPolls = 20000;
constexpr int kSlowPolls = 100;

// The samples of a shot as the data port hands them out, fetched a block of
// reads at a time (each still one 16-bit read of the port), so that the bus
// is crossed once a block instead of once a sample, and converted a block at
// a time by `convert` (a span of raw samples in, trace values out, in place).
// It never reads more than the reader said it would take; past that it reads
// one sample at a time.
template <class Convert>
class ShotSamples {
public:
    ShotSamples(uint16_t port, uint32_t total, Convert convert) : port_(port), left_(total), convert_(convert) {}
    uint16_t next()
    {
        if (at_ == size_)
            refill();
        return block_[at_++];
    }

private:
    void refill()
    {
        size_ = std::clamp<uint32_t>(left_, 1, uint32_t(block_.size()));
        left_ -= std::min(left_, size_);
        at_ = 0;
        const std::span<uint16_t> block(block_.data(), size_);
        ports::InportW(port_, block);
        convert_(block);
    }

    uint16_t port_;
    uint32_t left_, size_ = 0, at_ = 0;
    Convert convert_;
    std::array<uint16_t, 256> block_;
};

} // namespace

uint32_t CPirel35Ctrl::decimatedReads(int points, uint32_t skip) const
{
    uint64_t total = 0;
    for (int j = 0; j < points; ++j)
        total += m_samplesPerPoint[size_t(j)];
    return total > skip ? uint32_t(total - skip) : 0;
}

int CPirel35Ctrl::pointMapSize() const
{
    switch (m_displayMode) {
    case 3:
        return m_tofdMode ? 800 : 200;
    case 4:
        return 150;
    default:
        return m_tofdMode ? kMaxPoints : kTracePoints;
    }
}

void CPirel35Ctrl::SetupTimebase()
{
    const float k = m_ttMode ? m_usVelocity * 0.001f : m_usVelocity * 0.0005f;
    const float b = m_range / k;
    const float c = m_displayDelay + b;
    double r;
    uint8_t code;
    float h;
    if (b <= 15) {
        r = 80, code = 0, h = 20;
    } else if (b <= 100) {
        r = 40, code = 0xFD, h = 10;
    } else if (b <= 300) {
        r = 20, code = 0xF9, h = 5;
    } else if (b <= 600) {
        r = 10, code = 0xF1, h = 2.5f;
    } else if (b <= 1200) {
        r = 5, code = 0xE1, h = 1.2f;
    } else {
        r = 2.5, code = 0xC1, h = 0.6f;
    }
    m_clockCode = code;
    m_endSample = c > 0 ? uint32_t(double(c) * r) : 0;
    m_rangeSamples = b > 0 ? uint32_t(double(b) * r) : 0;
    if (code != 0 && !m_officeMode && m_portsConfigured)
        ports::Outp(m_ports[7], code);
    ResetAveraging();
    if (h != m_highestFFT) {
        m_highestFFT = h;
        emit HighestFFTChanged();
    }
}

void CPirel35Ctrl::BuildPointMap()
{
    const int n = pointMapSize();
    const uint32_t s = m_rangeSamples;
    const uint32_t q = s / uint32_t(n);
    m_samplesPerPoint[0] = q;
    uint64_t t = q;
    for (int j = 1; j < n; ++j) {
        const bool extra = double(s) * (j + 1) / n >= double(t + q + 1);
        m_samplesPerPoint[size_t(j)] = extra ? q + 1 : q;
        t += m_samplesPerPoint[size_t(j)];
    }
}

void CPirel35Ctrl::StartOperation()
{
    if (isRunning() || !m_boardPresent || m_officeMode || !m_portsConfigured)
        return;
    m_stop = false;
    m_wake.clear();
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(stopRunningAtExit); });
    m_acqThread = std::thread([this] { AcquireThreadProc(); });
    std::lock_guard lock(g_runningMutex);
    g_running.push_back(this);
}

void CPirel35Ctrl::StopOperation()
{
    if (!isRunning())
        return;
    // Every wait of the thread watches the request, so the join is bounded
    // by one shot's read; the thread is never terminated from outside.
    m_stop = true;
    m_wake.raise();
    m_acqThread.join();
    m_acqThread = std::thread();
    std::lock_guard lock(g_runningMutex);
    g_running.erase(std::remove(g_running.begin(), g_running.end(), this), g_running.end());
}

void CPirel35Ctrl::AcquireThreadProc()
{
    // A port backend may fail on this thread alone (port access is granted
    // per thread and can be refused). That ends acquisition, not the
    // process: the window thread is told, joins the thread and raises the
    // control's Error event.
    try {
        AcquireLoop();
    } catch (const std::exception& e) {
        const QString what = QString::fromLocal8Bit(e.what());
        QMetaObject::invokeMethod(
            this, [this, what] { AcquisitionFailed(what); }, Qt::QueuedConnection);
    }
}

void CPirel35Ctrl::AcquireLoop()
{
    const int64_t frequency = sys::QueryPerformanceFrequency();
    while (!stopRequested()) {
        const int64_t t0 = sys::QueryPerformanceCounter();
        if (!m_traceLock.lockForCycle([this] { return stopRequested(); }))
            return;
        {
            const Lock held(m_traceLock, std::adopt_lock);
            if (!m_frozen || m_peakHold)
                AcquireOnce();
        }
        const int64_t t1 = sys::QueryPerformanceCounter();
        const double elapsed = double(t1 - t0) * 1000.0 / double(frequency);
        // One sleep for the pause; a stop request ends it at once.
        if (const int pause = PauseAfter(elapsed); pause > 0 && !stopRequested())
            sys::SleepUnless(uint32_t(pause), m_wake);
    }
}

void CPirel35Ctrl::AcquisitionFailed(const QString& description)
{
    StopOperation();
    emit Error(events::kAcquisitionFailed, description);
}

void CPirel35Ctrl::writeAddress(uint32_t a)
{
    ports::Outp(dig::kDefaultBase + dig::kAddressLow, uint8_t(a & 0xFF));
    ports::Outp(m_ports[4], uint8_t((a >> 8) & 0xFF));
    ports::Outp(m_ports[5], uint8_t((a >> 16) & 0xFF));
}

bool CPirel35Ctrl::waitForShot()
{
    int polls = 0;
    // The next status bits, or -1 when the board is given up on or a stop came.
    auto status = [&]() -> int {
        if (stopRequested())
            return -1;
        if (++polls > kFastPolls) {
            if (polls > kFastPolls + kSlowPolls)
                return -1;
            sys::Sleep(1);
        }
        return ports::Inport(m_ports[0]) & 3;
    };
    int s = status();
    if (s == 0) {
        while (s >= 0 && !(s & 2))
            s = status();
        if (s < 0)
            return false;
        s = status();
        while (s >= 0 && (s & 1))
            s = status();
    } else if (s == 3) {
        while (s >= 0 && s != 2)
            s = status();
    }
    return s >= 0;
}

bool CPirel35Ctrl::AcquireOnce()
{
    ports::Outp(m_ports[0], dig::kCommandArm);
    ports::Outp(m_ports[0], dig::kCommandIdle);
    writeAddress(dig::kMemoryEnd - m_endSample);
    if (m_clockCode != 0)
        ports::Outp(m_ports[6], 1);
    ports::Outp(m_ports[0], dig::kCommandStart);
    ports::Outp(m_ports[0], dig::kCommandIdle);
    const bool shot = waitForShot();
    if (m_clockCode != 0)
        ports::Outp(m_ports[6], 0);
    if (!shot)
        return false; // the last trace stays on the display
    ReadShot();
    ++m_cycles;
    return true;
}

template <int Mode>
uint16_t CPirel35Ctrl::convertAs(uint16_t raw) const
{
    const int v = int16_t(uint16_t((raw & dig::kSampleMask) + uint16_t(m_zeroCorrection)));
    int c;
    if constexpr (Mode == 0)
        c = (v <= 0 || v >= 1023) ? 1023 : v > 511 ? 2 * v - 1022 : 1022 - 2 * v;
    else if constexpr (Mode == 1)
        c = v >= 1023 ? 1023 : v > 511 ? 2 * v - 1022 : 0;
    else if constexpr (Mode == 2)
        c = v <= 0 ? 1023 : v > 511 ? 0 : 1022 - 2 * v;
    else
        return uint16_t(std::clamp(v, 0, 1023));
    return c < m_rejectLevel ? 0 : uint16_t(c);
}

void CPirel35Ctrl::convertBlock(int mode, std::span<uint16_t> samples) const
{
    // The mode chosen once a block; each loop is then one straight run.
    auto each = [&](auto as) {
        for (uint16_t& v : samples)
            v = as(v);
    };
    switch (mode) {
    case 0:
        each([this](uint16_t raw) { return convertAs<0>(raw); });
        break;
    case 1:
        each([this](uint16_t raw) { return convertAs<1>(raw); });
        break;
    case 2:
        each([this](uint16_t raw) { return convertAs<2>(raw); });
        break;
    default:
        each([this](uint16_t raw) { return convertAs<3>(raw); });
        break;
    }
}

void CPirel35Ctrl::readDirect(int mode, uint32_t skip)
{
    const uint32_t s = m_rangeSamples;
    const uint16_t empty = mode == 3 ? dig::kZeroLevel : 0;
    ShotSamples samples(m_ports[1], s > skip ? s - skip : 0, [this, mode](std::span<uint16_t> b) { convertBlock(mode, b); });
    for (uint32_t i = 0; i < s; ++i)
        m_trace[i] = i < skip ? empty : samples.next();
    m_pointCount = int32_t(s);
}

void CPirel35Ctrl::readDecimating(int mode, uint32_t skip)
{
    const int n = pointMapSize();
    ShotSamples samples(m_ports[1], decimatedReads(n, skip), [this, mode](std::span<uint16_t> b) { convertBlock(mode, b); });
    for (int j = 0; j < n; ++j) {
        uint32_t count = m_samplesPerPoint[size_t(j)];
        if (skip > 0) {
            if (count <= skip) {
                skip -= count;
                m_trace[size_t(j)] = 0;
                continue;
            }
            count -= skip;
            skip = 0;
        }
        uint16_t best = 0;
        for (uint32_t k = 0; k < count; ++k)
            best = std::max(best, samples.next());
        m_trace[size_t(j)] = best;
    }
    m_pointCount = n;
}

void CPirel35Ctrl::readDecimatingRf(uint32_t skip)
{
    const int pairs = pointMapSize();
    ShotSamples samples(m_ports[1], decimatedReads(pairs, skip), [this](std::span<uint16_t> b) { convertBlock(3, b); });
    bool pending = false;
    for (int k = 0; k < pairs; ++k) {
        uint32_t count = m_samplesPerPoint[size_t(k)];
        uint16_t first, second;
        bool nowPending = false;
        if (skip > 0 && count <= skip) {
            skip -= count;
            first = second = dig::kZeroLevel;
        } else {
            count -= skip;
            skip = 0;
            uint16_t hi = dig::kZeroLevel, lo = dig::kZeroLevel;
            uint32_t iHi = 0, iLo = 0;
            for (uint32_t i = 0; i < count; ++i) {
                const uint16_t v = samples.next();
                if (v > hi)
                    hi = v, iHi = i;
                if (v < lo)
                    lo = v, iLo = i;
            }
            const bool above = hi > dig::kZeroLevel, below = lo < dig::kZeroLevel;
            if (above && below) {
                first = iHi < iLo ? hi : lo;
                second = iHi < iLo ? lo : hi;
            } else if (above || below) {
                first = above ? hi : lo;
                second = first; // replaced by the next pair
                nowPending = true;
            } else {
                first = second = dig::kZeroLevel;
            }
        }
        if (pending)
            m_trace[size_t(2 * k - 1)] = uint16_t((m_trace[size_t(2 * k - 2)] + first) / 2);
        m_trace[size_t(2 * k)] = first;
        m_trace[size_t(2 * k + 1)] = second;
        pending = nowPending;
    }
    m_pointCount = 2 * pairs;
}

void CPirel35Ctrl::applyDacGain(int mode)
{
    const int n = m_pointCount;
    const int full = m_tofdMode ? kMaxPoints : kTracePoints;
    for (int i = 0; i < n; ++i) {
        int g;
        if (n == full)
            g = m_tofdMode ? i / 4 : i;
        else
            g = n > 1 ? RoundHalfAway(double(i) * 399 / (n - 1)) : 0;
        const double gain = m_dacGain[size_t(std::clamp(g, 0, kTracePoints - 1))];
        const int v = m_trace[size_t(i)];
        int out = v;
        if (mode == 3) {
            if (v > 531)
                out = RoundHalfAway((v - 511) * gain) + 511;
            else if (v < 491)
                out = 511 - RoundHalfAway((511 - v) * gain);
        } else if (v > 40) {
            out = RoundHalfAway(v * gain);
        }
        // Not limited to the screen; only to what a trace value can hold.
        m_trace[size_t(i)] = uint16_t(std::clamp(out, 0, 0xFFFF));
    }
}

void CPirel35Ctrl::ReadShot()
{
    const uint32_t s = m_rangeSamples, e = m_endSample;
    const uint32_t delay = e - s;
    const uint32_t skip = delay < 6 ? 6 - delay : 0;
    const int mode = m_displayMode;
    if (mode == 4) {
        // The spectrum reads its own signal.
        AcquireSpectrumSignal();
        m_traceMode = mode;
        PresentTrace();
        return;
    }
    writeAddress(dig::kMemoryEnd - s + skip);
    const uint32_t full = m_tofdMode ? kMaxPoints : kTracePoints;
    switch (mode) {
    case 0:
    case 1:
        s < full ? readDirect(mode, skip) : readDecimating(mode, skip);
        break;
    case 2:
        s <= full ? readDirect(mode, skip) : readDecimating(mode, skip);
        break;
    default:
        s <= full / 2 ? readDirect(3, skip) : readDecimatingRf(skip);
        break;
    }
    if (m_dacMode == 2)
        applyDacGain(mode);
    AveragingStep();
    if (mode != 3 && m_peakHold) {
        for (uint32_t i = 0; i < full; ++i)
            m_trace[i] = std::max(m_trace[i], m_peakTrace[i]);
        std::copy_n(m_trace.begin(), full, m_peakTrace.begin());
    }
    m_traceMode = mode;
    PresentTrace();
}

void CPirel35Ctrl::ResetAveraging()
{
    if (m_averaging == 1)
        return;
    const bool rf = m_displayMode == 3;
    const uint16_t neutral = rf ? dig::kZeroLevel : 0;
    const uint32_t full = m_tofdMode ? kMaxPoints : kTracePoints;
    const uint32_t needs = rf ? full / 2 : full;
    const uint32_t length = m_rangeSamples > needs ? full : std::min(m_rangeSamples, full);
    for (int slot = 0; slot < m_averaging; ++slot)
        std::fill_n(m_avgRing[size_t(slot)].begin(), length, neutral);
    std::fill_n(m_avgTrace.begin(), full, neutral);
    m_avgIndex = 0;
}

void CPirel35Ctrl::AveragingStep()
{
    if (m_averaging <= 1)
        return;
    const int n = std::clamp<int>(m_pointCount, 0, kMaxPoints);
    std::copy_n(m_trace.begin(), n, m_avgRing[size_t(m_avgIndex)].begin());
    m_avgIndex = (m_avgIndex + 1) % m_averaging;
    for (int i = 0; i < n; ++i) {
        uint32_t sum = 0;
        for (int slot = 0; slot < m_averaging; ++slot)
            sum += m_avgRing[size_t(slot)][size_t(i)];
        m_avgTrace[size_t(i)] = uint16_t(RoundHalfAway(double(sum) / m_averaging));
    }
}

} // namespace pirel35
