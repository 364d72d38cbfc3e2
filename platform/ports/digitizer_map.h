#pragma once
// Port map of the digitizer board: every address the A-scan control and the
// instrument library use, as offsets from the board's base port. The board
// decodes 32 ports from its base.
#include <array>
#include <cstdint>

namespace ports::digitizer {

inline constexpr uint16_t kDefaultBase = 0x240; // 576
inline constexpr uint16_t kPortCount = 0x20;

// Fixed by the board.
inline constexpr uint16_t kAddressLow = 0;      // write: address register bits 0-7
inline constexpr uint16_t kIdentification = 3;  // read: 0xA8..0xAB on this board
inline constexpr uint16_t kRepetitionLow = 6;   // write: repetition timer reload, low byte
inline constexpr uint16_t kRepetitionHigh = 7;  // write: repetition timer reload, high byte

// The eight ports of the control's map, in map order (m_ports[0..7]).
inline constexpr uint16_t kControl = 0x10;      // [0] write commands, read status (bits 0, 1)
inline constexpr uint16_t kData = 0x12;         // [1] 16-bit read: next sample in bits 0-9, auto-increment
inline constexpr uint16_t kSpare2 = 0x14;       // [2] not used by the control
inline constexpr uint16_t kSpare3 = 0x15;       // [3] not used by the control
inline constexpr uint16_t kAddressMid = 0x16;   // [4] write: address register bits 8-15
inline constexpr uint16_t kAddressHigh = 0x17;  // [5] write: address register bits 16-23
inline constexpr uint16_t kClockEnable = 0x18;  // [6] write: 1 during a shot on a divided clock
inline constexpr uint16_t kClockDivider = 0x19; // [7] write: sampling clock divider code

inline constexpr std::array<uint16_t, 8> kMapOffsets = {kControl, kData, kSpare2, kSpare3,
                                                        kAddressMid, kAddressHigh, kClockEnable, kClockDivider};

// The control's m_ports for a board at base (16-bit port arithmetic).
constexpr std::array<int16_t, 8> portMap(int16_t base)
{
    std::array<int16_t, 8> map{};
    for (std::size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<int16_t>(base + kMapOffsets[i]);
    return map;
}

inline constexpr uint8_t kIdentificationValue = 0xA8;

// Commands written to kControl.
inline constexpr uint8_t kCommandArm = 6;
inline constexpr uint8_t kCommandIdle = 4;
inline constexpr uint8_t kCommandStart = 5;

// Status bits read from kControl: bit 0 while the shot is being recorded,
// bit 1 once the trigger came; 2 alone means the shot is complete.
inline constexpr uint8_t kStatusRecording = 1;
inline constexpr uint8_t kStatusTriggered = 2;

// Sample memory: the shot ends at kMemoryEnd; samples are 10 bits, 511 is zero.
inline constexpr uint32_t kMemoryEnd = 0x80000;
inline constexpr uint16_t kSampleMask = 0x3FF;
inline constexpr uint16_t kZeroLevel = 511;
inline constexpr uint16_t kFullScale = 1023;

// Sampling clock: 80 MHz undivided; divider code c divides by (257 - c) / 2
// (0xFD: 2, 0xF9: 4, 0xF1: 8, 0xE1: 16, 0xC1: 32).
inline constexpr double kClockMHz = 80.0;
constexpr double sampleRateMHz(uint8_t dividerCode, bool clockEnabled)
{
    if (!clockEnabled || dividerCode == 0)
        return kClockMHz;
    return kClockMHz * 2.0 / (257 - dividerCode);
}

// The repetition timer counts 78125 ticks a second up from the reload to
// 65535; a reload of 0 stops it.
inline constexpr double kRepetitionTicksPerSecond = 78125.0;

} // namespace ports::digitizer
