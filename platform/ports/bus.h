#pragma once
// The port bus: byte and word input, byte output at 16-bit I/O addresses.
// Inport/InportW/Outp go to the process's bus, whose backend SORVIK_PORTS
// chooses: "sim" (simulated boards, the default), "absent" (no boards: reads
// give all ones, writes go nowhere) or "hw" (the machine's own ports; root
// only). Every bus can log each access to memory (tests) and to a file
// (SORVIK_PORT_LOG).
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <vector>

class QFile;

namespace ports {

uint8_t Inport(uint16_t port);
uint16_t InportW(uint16_t port);
// One 16-bit read of the port for each element, in order (a string input of
// the original); logged as that many reads.
void InportW(uint16_t port, std::span<uint16_t> values);
void Outp(uint16_t port, uint8_t value);

// The system clock in µs (the performance counter), as the log stamps it.
int64_t clockTimeUs();

enum class Direction : uint8_t { In, InW, Out };

struct Access {
    Direction direction;
    uint16_t port;
    uint16_t value;
    int64_t timeUs; // clock time of the access (performance counter, in µs)
    bool operator==(const Access&) const = default;
};

// What a bus talks to. Implementations are thread-safe.
class Backend {
public:
    virtual ~Backend() = default;
    virtual uint8_t in8(uint16_t port) = 0;
    virtual uint16_t in16(uint16_t port) = 0;
    // Reads the port once for each element; by default one in16 each.
    virtual void in16Block(uint16_t port, std::span<uint16_t> values)
    {
        for (uint16_t& v : values)
            v = in16(port);
    }
    virtual void out8(uint16_t port, uint8_t value) = 0;
    virtual QString name() const = 0;
};

// A backend that cannot be opened (unknown name, no permission for "hw").
class BackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "sim", "absent" or "hw"; throws BackendError with a message for the operator.
std::unique_ptr<Backend> openBackend(const QString& name);

class Bus {
public:
    explicit Bus(std::unique_ptr<Backend> backend);
    ~Bus();
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    uint8_t Inport(uint16_t port);
    uint16_t InportW(uint16_t port);
    void InportW(uint16_t port, std::span<uint16_t> values);
    void Outp(uint16_t port, uint8_t value);

    Backend& backend() { return *backend_; }

    // In-memory log, off until started.
    void startMemoryLog();
    void stopMemoryLog();
    std::vector<Access> accesses() const;
    // Accesses logged since the last call (and forgets them).
    std::vector<Access> takeAccesses();
    void clearLog();

    // Appends one line per access to a text file (see log.h); false when the
    // file cannot be opened.
    bool logToFile(const QString& path);
    void stopFileLog();

private:
    void record(Direction d, uint16_t port, uint16_t value);
    void updateLogging();

    std::unique_ptr<Backend> backend_;
    std::atomic<bool> logging_{false};
    mutable std::mutex logMutex_;
    bool memoryLog_ = false;
    std::vector<Access> accesses_;
    std::unique_ptr<QFile> file_;
};

// The process's bus, made on first use from SORVIK_PORTS and SORVIK_PORT_LOG.
// A backend that cannot be opened ends the process with its message.
Bus& bus();

// Makes the process's bus now; throws BackendError instead of ending the
// process. Does nothing when a bus exists.
void initialize();

// Installs a bus for the whole process for a scope (tests); its memory log is
// on. The previous bus comes back at the end of the scope.
class ScopedBus {
public:
    explicit ScopedBus(std::unique_ptr<Backend> backend);
    ~ScopedBus();
    ScopedBus(const ScopedBus&) = delete;
    ScopedBus& operator=(const ScopedBus&) = delete;

    Bus& operator*() { return *bus_; }
    Bus* operator->() { return bus_.get(); }
    template <class T>
    T& backend() { return dynamic_cast<T&>(bus_->backend()); }

private:
    std::shared_ptr<Bus> bus_;
    std::shared_ptr<Bus> previous_;
};

} // namespace ports
