/*
 * Drives the module board and the PC speaker through port writes. InitHardware has to run first:
 * it puts the base port into the context and saves the speaker port's value, and the later calls
 * build on both. The control register is kept as a copy in m_ctrlReg, so an input is switched by
 * changing its bit there and writing the whole byte.
 */
#include "board.h"
#include "moduleclass.h"

#include <ports/bus.h>
#include <system/osversion.h>
#include <vb/rounding.h>

namespace tmpl {

namespace {

constexpr uint16_t kTimerCommand = 0x43;
constexpr uint16_t kTimerCounter2 = 0x42;
constexpr uint16_t kSpeakerControl = 0x61;

// Divisor 0x04A9 (1193): about 1 kHz.
void loadToneDivisor()
{
    ports::Outp(kTimerCounter2, 0xA9);
    ports::Outp(kTimerCounter2, 0x04);
}

} // namespace

void ModuleBoard::InitHardware(ModuleContext& c)
{
    c.BoardBase = sys::osVersion().major >= 5 ? 0x220 : 0x110;
    // Counter 2, low then high byte, square wave, binary.
    ports::Outp(kTimerCommand, 0xB6);
    loadToneDivisor();
    m_port61 = ports::Inport(kSpeakerControl);
    m_alarmOn = 0;
    m_ctrlReg = 6;
    ports::Outp(uint16_t(c.BoardBase + kControlPort), uint8_t(m_ctrlReg));
    ports::Outp(uint16_t(c.BoardBase + kNoiseLevelPort), 0);
}

void ModuleBoard::EnableAngle(const ModuleContext& c, bool enable)
{
    // A set bit means off: from 6, enabling gives 6 & 5 = 4, which leaves the coordinate bit as it
    // was.
    m_ctrlReg = enable ? int16_t(m_ctrlReg & 5) : int16_t(m_ctrlReg | 2);
    ports::Outp(uint16_t(c.BoardBase + kControlPort), uint8_t(m_ctrlReg));
}

void ModuleBoard::EnableCoordinate(const ModuleContext& c, bool enable)
{
    m_ctrlReg = enable ? int16_t(m_ctrlReg & 3) : int16_t(m_ctrlReg | 4);
    ports::Outp(uint16_t(c.BoardBase + kControlPort), uint8_t(m_ctrlReg));
}

void ModuleBoard::OutputNoiseLevel(const ModuleContext& c, int16_t newLevel)
{
    // 50 per cent gives 127.5, which rounds half to even to 128.
    const double level = vb::Round(double(newLevel) / 100.0 * 255.0);
    ports::Outp(uint16_t(c.BoardBase + kNoiseLevelPort), uint8_t(int(level) & 0xFF));
}

void ModuleBoard::SetAlarmSound(int16_t On)
{
    if (On == m_alarmOn)
        return;
    m_alarmOn = On;
    if (On != 0) {
        loadToneDivisor();
        // Bits 0 and 1 gate counter 2 and let it reach the speaker; the others stay as
        // InitHardware read them.
        ports::Outp(kSpeakerControl, uint8_t(m_port61 | 3));
    } else {
        ports::Outp(kSpeakerControl, uint8_t(m_port61));
    }
}

} // namespace tmpl
