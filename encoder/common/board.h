#pragma once
// The encoder counter board at the fixed ports 0x320-0x32F: detection of its
// kind, the connection state, the counter reading and clear, and the step
// between two readings with the counter's wrap-around.
#include <cstdint>

namespace encoder {

enum class EncoderCounterType : int32_t {
    NoBoard = 0,
    Counter16 = 1, // 16-bit counter at 0x320/0x321, state and clear at 0x322
    Counter14 = 2, // 14-bit counter at 0x32E/0x32F (bit 6: plugged in), clear at 0x327
};

namespace port {
inline constexpr uint16_t kCounter16Low = 0x320, kCounter16High = 0x321, kCounter16Control = 0x322;
inline constexpr uint16_t kCounter14Clear = 0x327, kIdentification = 0x32B;
inline constexpr uint16_t kCounter14Low = 0x32E, kCounter14High = 0x32F;
inline constexpr uint16_t kCounter16Mask = 0x141; // read once in the Counter16 test
inline constexpr uint8_t kCounter14Identification = 0xAF;
inline constexpr uint8_t kCounter16Plugged = 0xFE;
inline constexpr uint8_t kCounter14Plugged = 0x40;
} // namespace port

struct CounterGeometry {
    uint32_t mask;
    int32_t modulus;
    int32_t threshold;
};
CounterGeometry counterGeometry(EncoderCounterType type);

EncoderCounterType DetectEncoderBoard();
// Pairs of reads until they agree.
bool ReadEncoderConnected(EncoderCounterType type);
// High, low, high, low until both values agree; 0 to the counter's mask.
uint32_t ReadEncoderCounter(EncoderCounterType type);
void ResetEncoderCounter(EncoderCounterType type);
// The signed step from last to now; a difference of more than the threshold
// is a wrap of the counter (exactly the threshold is not).
int32_t CounterStep(EncoderCounterType type, uint32_t last, uint32_t now);

} // namespace encoder
