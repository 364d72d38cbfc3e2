/*
 * Talks to an encoder counter board through its I/O ports. DetectEncoderBoard finds the type,
 * which callers then pass to the other functions to select ports and counter width. Successive
 * results of ReadEncoderCounter go to CounterStep, which turns them into signed movement across
 * the counter's wrap.
 */
#include "board.h"

#include <ports/bus.h>

namespace encoder {

using ports::Inport;
using ports::Outp;

CounterGeometry counterGeometry(EncoderCounterType type)
{
    // The threshold is a quarter of the modulus. Types other than Counter16 get the 14-bit values.
    if (type == EncoderCounterType::Counter16)
        return {0xFFFF, 0x10000, 0x4000};
    return {0x3FFF, 0x4000, 0x1000};
}

EncoderCounterType DetectEncoderBoard()
{
    // Tested first because it only reads; the Counter16 test below writes to a port.
    if (Inport(port::kIdentification) == port::kCounter14Identification)
        return EncoderCounterType::Counter14;
    // Clears a Counter16 counter, so that its low byte reads 0 below.
    Outp(port::kCounter16Control, 1);
    Outp(port::kCounter16Control, 0);
    const uint8_t low = Inport(port::kCounter16Low);
    const uint8_t mask = Inport(port::kCounter16Mask);
    return (low & mask) != 0 ? EncoderCounterType::NoBoard : EncoderCounterType::Counter16;
}

bool ReadEncoderConnected(EncoderCounterType type)
{
    if (type == EncoderCounterType::Counter16) {
        for (;;) {
            const uint8_t a = Inport(port::kCounter16Control);
            const uint8_t b = Inport(port::kCounter16Control);
            if (a == b)
                return a == port::kCounter16Plugged;
        }
    }
    for (;;) {
        const uint8_t a = Inport(port::kCounter14High);
        const uint8_t b = Inport(port::kCounter14High);
        // Only the plug bit is compared: the low six bits of this port belong to the count and may
        // change between the reads.
        if (((a ^ b) & port::kCounter14Plugged) == 0)
            return (a & port::kCounter14Plugged) != 0;
    }
}

uint32_t ReadEncoderCounter(EncoderCounterType type)
{
    const bool wide = type == EncoderCounterType::Counter16;
    const uint16_t high = wide ? port::kCounter16High : port::kCounter14High;
    const uint16_t low = wide ? port::kCounter16Low : port::kCounter14Low;
    // 0x3F strips the plug bit (0x40) from the 14-bit counter's high byte.
    const uint8_t highMask = wide ? 0xFF : 0x3F;
    for (;;) {
        const uint32_t h1 = Inport(high) & highMask;
        const uint32_t l1 = Inport(low);
        const uint32_t h2 = Inport(high) & highMask;
        const uint32_t l2 = Inport(low);
        // The counter can move between the two byte reads. Going from 0x00FF to 0x0100 it may give
        // high 0 and low 0, so a is 0 while b is 256, and the loop reads again.
        const uint32_t a = h1 * 256 + l1, b = h2 * 256 + l2;
        if (a == b)
            return a;
    }
}

void ResetEncoderCounter(EncoderCounterType type)
{
    if (type == EncoderCounterType::Counter16) {
        Outp(port::kCounter16Control, 1);
        Outp(port::kCounter16Control, 0);
    } else if (type == EncoderCounterType::Counter14) {
        Outp(port::kCounter14Clear, 4);
        Outp(port::kCounter14Clear, 0);
    }
}

int32_t CounterStep(EncoderCounterType type, uint32_t last, uint32_t now)
{
    const CounterGeometry g = counterGeometry(type);
    const int32_t d = int32_t(now) - int32_t(last);
    // With 16 bits, 65520 to 16 gives d = -65504, and adding 65536 makes it 32. Movement between
    // two readings must stay within the threshold, or it is taken for a wrap.
    if (d < 0 && -d > g.threshold)
        return d + g.modulus; // wrapped forwards
    if (d > 0 && d > g.threshold)
        return d - g.modulus; // wrapped backwards
    return d;
}

} // namespace encoder
