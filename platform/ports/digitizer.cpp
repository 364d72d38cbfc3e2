/*
 * Simulates the digitizer at register level. Address, clock and control writes set up a shot, the
 * start command fills the sample memory at once from the echo source, and status reads then play
 * out trigger and recording as a countdown. The data port streams samples from a read pointer that
 * the address writes set. Port handlers and private helpers run with the device lock held, while
 * the public getters and setters take it, so the helpers must not call those.
 */
#include "ports/digitizer.h"

#include "ports/pulser_receiver.h"
#include "ports/test_block.h"

#include <algorithm>

namespace ports {

using namespace digitizer;

namespace {
// The memory size is a power of two, so this mask (0x7FFFF) wraps an address: 0x80000 becomes 0.
constexpr uint32_t kAddressMask = kMemoryEnd - 1;
}

Digitizer::Digitizer() : memory_(kMemoryWords, kZeroLevel) {}

void Digitizer::setEchoSource(EchoSource* source)
{
    std::lock_guard lock(mutex());
    source_ = source;
}

void Digitizer::setPulserReceiver(const PulserReceiverBoard* board)
{
    std::lock_guard lock(mutex());
    pr_ = board;
}

void Digitizer::setIdentification(uint8_t value)
{
    std::lock_guard lock(mutex());
    identification_ = value;
}

void Digitizer::setShotTiming(int readsBeforeTrigger, int readsRecording)
{
    std::lock_guard lock(mutex());
    // startShot copies these counts, so a change takes effect at the next shot and not in one
    // already running.
    readsBeforeTrigger_ = std::max(0, readsBeforeTrigger);
    readsRecording_ = std::max(0, readsRecording);
}

uint32_t Digitizer::addressRegister() const
{
    std::lock_guard lock(mutex());
    return address_;
}

uint8_t Digitizer::clockDivider() const
{
    std::lock_guard lock(mutex());
    return written(kClockDivider);
}

bool Digitizer::clockEnabled() const
{
    std::lock_guard lock(mutex());
    return written(kClockEnable) & 1;
}

uint16_t Digitizer::repetitionReload() const
{
    std::lock_guard lock(mutex());
    return static_cast<uint16_t>(written(kRepetitionLow) | written(kRepetitionHigh) << 8);
}

double Digitizer::repetitionHz() const
{
    // No lock is taken here because repetitionReload takes it, and the mutex is not recursive.
    const uint16_t reload = repetitionReload();
    if (reload == 0 || reload == 0xFFFF)
        return 0;
    // A reload of 64910 leaves 625 ticks, which gives 125 Hz; 0xFFFF is handled above because it
    // would divide by zero.
    return kRepetitionTicksPerSecond / (0xFFFF - reload);
}

int Digitizer::shotCount() const
{
    std::lock_guard lock(mutex());
    return shots_;
}

Digitizer::Shot Digitizer::lastShot() const
{
    std::lock_guard lock(mutex());
    return lastShot_;
}

std::vector<uint16_t> Digitizer::memory(uint32_t address, uint32_t count) const
{
    std::lock_guard lock(mutex());
    std::vector<uint16_t> out(count);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = memory_[(address + i) & kAddressMask];
    return out;
}

void Digitizer::loadMemory(uint32_t address, std::span<const uint16_t> samples)
{
    std::lock_guard lock(mutex());
    for (std::size_t i = 0; i < samples.size(); ++i)
        memory_[(address + i) & kAddressMask] = samples[i] & kSampleMask;
}

void Digitizer::setAddressByte(int shift, uint8_t value)
{
    // Replaces one byte and keeps the others: 0x012345 with shift 8 and value 0xAB becomes
    // 0x01AB45. The register keeps all 24 bits, and only the read pointer is wrapped into memory.
    address_ = (address_ & ~(0xFFu << shift)) | uint32_t(value) << shift;
    readPointer_ = address_ & kAddressMask;
}

void Digitizer::startShot()
{
    const uint32_t first = address_;
    // A start at 0x7F000 leaves 0x1000 samples. From 0x80000 on the count is 0, which keeps the
    // subtraction from wrapping and the span below within memory.
    const uint32_t count = first < kMemoryEnd ? kMemoryEnd - first : 0;
    ShotConditions c;
    // The rate is fixed at the start of the shot: divider code 0xF9 with the clock enabled gives
    // 160 / 8 = 20 MHz.
    c.sampleRateMHz = sampleRateMHz(written(kClockDivider), written(kClockEnable) & 1);
    c.firing = written(kRepetitionLow) != 0 || written(kRepetitionHigh) != 0;
    c.receiver = pr_ ? pr_->settings() : TestBlock::nominalSettings();
    if (source_ && count > 0)
        source_->fillShot(std::span<uint16_t>(memory_).subspan(first, count), c);
    ++shots_;
    lastShot_ = {first, count, c.sampleRateMHz};
    state_ = State::Shot;
    triggerLeft_ = readsBeforeTrigger_;
    recordingLeft_ = readsRecording_;
}

// Each call uses up one step of the countdown, so reading the status changes it. With the default
// timing a shot reads 0, 3, 3 and then 2 until the board is armed again.
uint8_t Digitizer::status()
{
    switch (state_) {
    case State::Armed:
        return 0;
    case State::Shot:
        if (triggerLeft_ > 0) {
            --triggerLeft_;
            return 0;
        }
        if (recordingLeft_ > 0) {
            --recordingLeft_;
            return kStatusTriggered | kStatusRecording;
        }
        return kStatusTriggered;
    case State::Idle:
        break;
    }
    return kStatusTriggered;
}

uint16_t Digitizer::nextSample()
{
    const uint16_t v = memory_[readPointer_];
    readPointer_ = (readPointer_ + 1) & kAddressMask;
    // The unused upper bits are set, so the zero level 511 (0x01FF) reads as 0xFDFF.
    return static_cast<uint16_t>(v | ~kSampleMask);
}

uint8_t Digitizer::read8(uint16_t offset)
{
    switch (offset) {
    case kIdentification: return identification_;
    case kControl: return status();
    // A byte read also moves on by a whole sample and drops its upper bits.
    case kData: return static_cast<uint8_t>(nextSample());
    default: return 0xFF;
    }
}

uint16_t Digitizer::read16(uint16_t offset)
{
    if (offset == kData)
        return nextSample();
    return Device::read16(offset);
}

void Digitizer::write8(uint16_t offset, uint8_t value)
{
    switch (offset) {
    case kAddressLow: setAddressByte(0, value); break;
    case kAddressMid: setAddressByte(8, value); break;
    case kAddressHigh: setAddressByte(16, value); break;
    case kControl:
        // Bit 1 arms and wins over bit 0; a start needs bit 0 to rise while armed. In 6, 4, 5 the
        // 4 leaves the board armed and the 5 starts the shot. After a 7 a direct 5 does nothing,
        // because bit 0 was already set.
        if (value & 2) {
            state_ = State::Armed;
        } else if ((value & 1) && !(lastCommand_ & 1) && state_ == State::Armed) {
            startShot();
        }
        lastCommand_ = value;
        break;
    default:
        break;
    }
}

QString Digitizer::registerName(uint16_t offset, Direction direction) const
{
    const bool out = direction == Direction::Out;
    switch (offset) {
    case kAddressLow: return out ? QStringLiteral("address-0-7") : QString();
    case kIdentification: return out ? QString() : QStringLiteral("id");
    case kRepetitionLow: return out ? QStringLiteral("repetition-low") : QString();
    case kRepetitionHigh: return out ? QStringLiteral("repetition-high") : QString();
    case kControl: return out ? QStringLiteral("control") : QStringLiteral("status");
    case kData: return out ? QString() : QStringLiteral("data");
    case kAddressMid: return out ? QStringLiteral("address-8-15") : QString();
    case kAddressHigh: return out ? QStringLiteral("address-16-23") : QString();
    case kClockEnable: return out ? QStringLiteral("clock-enable") : QString();
    case kClockDivider: return out ? QStringLiteral("clock-divider") : QString();
    default: return {};
    }
}

} // namespace ports
