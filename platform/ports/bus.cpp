#include "ports/bus.h"

#include "ports/log.h"
#include "ports/simulation.h"
#include "system/clock.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define SORVIK_HAVE_PORT_IO 1
#endif

namespace ports {
namespace {

class AbsentBackend : public Backend {
public:
    uint8_t in8(uint16_t) override { return 0xFF; }
    uint16_t in16(uint16_t) override { return 0xFFFF; }
    void out8(uint16_t, uint8_t) override {}
    QString name() const override { return QStringLiteral("absent"); }
};

#ifdef SORVIK_HAVE_PORT_IO
// The ISA range, which holds every port the boards use.
constexpr unsigned kHardwarePorts = 0x400;

class HardwareBackend : public Backend {
public:
    HardwareBackend()
    {
        if (geteuid() != 0)
            throw BackendError("SORVIK_PORTS=hw needs root: direct port access is granted to root only. "
                               "Run as root, or use SORVIK_PORTS=sim for the simulated boards.");
        grant();
    }
    uint8_t in8(uint16_t port) override
    {
        if (port >= kHardwarePorts)
            return 0xFF;
        grant();
        return inb(port);
    }
    uint16_t in16(uint16_t port) override
    {
        if (port >= kHardwarePorts)
            return 0xFFFF;
        grant();
        return inw(port);
    }
    void out8(uint16_t port, uint8_t value) override
    {
        if (port >= kHardwarePorts)
            return;
        grant();
        outb(value, port);
    }
    QString name() const override { return QStringLiteral("hw"); }

private:
    // Port permissions belong to a thread, so each thread asks on its first access.
    static void grant()
    {
        thread_local bool granted = false;
        if (granted)
            return;
        if (ioperm(0, kHardwarePorts, 1) != 0)
            throw BackendError(std::string("SORVIK_PORTS=hw: the system refused port access (ioperm: ") +
                               std::strerror(errno) + ").");
        granted = true;
    }
};
#endif

std::mutex g_mutex;
std::shared_ptr<Bus> g_bus;
std::atomic<Bus*> g_current{nullptr};

Bus& makeProcessBus(bool exitOnFailure)
{
    std::lock_guard lock(g_mutex);
    if (g_bus)
        return *g_bus;
    const QString name = qEnvironmentVariable("SORVIK_PORTS", QStringLiteral("sim"));
    std::unique_ptr<Backend> backend;
    try {
        backend = openBackend(name);
    } catch (const BackendError& e) {
        if (!exitOnFailure)
            throw;
        std::fprintf(stderr, "sorvik: %s\n", e.what());
        std::exit(1);
    }
    auto b = std::make_shared<Bus>(std::move(backend));
    const QString logPath = qEnvironmentVariable("SORVIK_PORT_LOG");
    if (!logPath.isEmpty() && !b->logToFile(logPath))
        std::fprintf(stderr, "sorvik: cannot write the port log %s\n", qPrintable(logPath));
    g_bus = b;
    g_current.store(b.get(), std::memory_order_release);
    return *b;
}

} // namespace

int64_t clockTimeUs()
{
    const int64_t c = sys::QueryPerformanceCounter();
    const int64_t f = sys::QueryPerformanceFrequency();
    return c / f * 1'000'000 + (c % f) * 1'000'000 / f;
}

std::unique_ptr<Backend> openBackend(const QString& name)
{
    if (name == QLatin1String("sim"))
        return std::make_unique<Simulation>();
    if (name == QLatin1String("absent"))
        return std::make_unique<AbsentBackend>();
    if (name == QLatin1String("hw")) {
#ifdef SORVIK_HAVE_PORT_IO
        return std::make_unique<HardwareBackend>();
#else
        throw BackendError("SORVIK_PORTS=hw: this machine has no I/O port instructions.");
#endif
    }
    throw BackendError("SORVIK_PORTS=" + name.toStdString() + " is not a port backend; use sim, absent or hw.");
}

Bus::Bus(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}

Bus::~Bus()
{
    if (file_)
        file_->flush();
}

uint8_t Bus::Inport(uint16_t port)
{
    const uint8_t v = backend_->in8(port);
    if (logging_.load(std::memory_order_relaxed))
        record(Direction::In, port, v);
    return v;
}

uint16_t Bus::InportW(uint16_t port)
{
    const uint16_t v = backend_->in16(port);
    if (logging_.load(std::memory_order_relaxed))
        record(Direction::InW, port, v);
    return v;
}

void Bus::InportW(uint16_t port, std::span<uint16_t> values)
{
    backend_->in16Block(port, values);
    if (logging_.load(std::memory_order_relaxed))
        for (uint16_t v : values)
            record(Direction::InW, port, v);
}

void Bus::Outp(uint16_t port, uint8_t value)
{
    backend_->out8(port, value);
    if (logging_.load(std::memory_order_relaxed))
        record(Direction::Out, port, value);
}

void Bus::record(Direction d, uint16_t port, uint16_t value)
{
    const Access a{d, port, value, clockTimeUs()};
    std::lock_guard lock(logMutex_);
    if (memoryLog_)
        accesses_.push_back(a);
    if (file_) {
        file_->write(formatAccess(a).toLatin1());
        file_->putChar('\n');
    }
}

void Bus::updateLogging() { logging_.store(memoryLog_ || file_, std::memory_order_relaxed); }

void Bus::startMemoryLog()
{
    std::lock_guard lock(logMutex_);
    memoryLog_ = true;
    updateLogging();
}

void Bus::stopMemoryLog()
{
    std::lock_guard lock(logMutex_);
    memoryLog_ = false;
    updateLogging();
}

std::vector<Access> Bus::accesses() const
{
    std::lock_guard lock(logMutex_);
    return accesses_;
}

std::vector<Access> Bus::takeAccesses()
{
    std::lock_guard lock(logMutex_);
    return std::exchange(accesses_, {});
}

void Bus::clearLog()
{
    std::lock_guard lock(logMutex_);
    accesses_.clear();
}

bool Bus::logToFile(const QString& path)
{
    auto f = std::make_unique<QFile>(path);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    std::lock_guard lock(logMutex_);
    file_ = std::move(f);
    updateLogging();
    return true;
}

void Bus::stopFileLog()
{
    std::lock_guard lock(logMutex_);
    file_.reset();
    updateLogging();
}

Bus& bus()
{
    if (Bus* b = g_current.load(std::memory_order_acquire))
        return *b;
    return makeProcessBus(true);
}

void initialize() { makeProcessBus(false); }

uint8_t Inport(uint16_t port) { return bus().Inport(port); }
uint16_t InportW(uint16_t port) { return bus().InportW(port); }
void InportW(uint16_t port, std::span<uint16_t> values) { bus().InportW(port, values); }
void Outp(uint16_t port, uint8_t value) { bus().Outp(port, value); }

ScopedBus::ScopedBus(std::unique_ptr<Backend> backend) : bus_(std::make_shared<Bus>(std::move(backend)))
{
    bus_->startMemoryLog();
    std::lock_guard lock(g_mutex);
    previous_ = g_bus;
    g_bus = bus_;
    g_current.store(bus_.get(), std::memory_order_release);
}

ScopedBus::~ScopedBus()
{
    std::lock_guard lock(g_mutex);
    g_bus = previous_;
    g_current.store(previous_.get(), std::memory_order_release);
}

} // namespace ports
