#pragma once
// The module board (noise-level output, coupling input, the control
// register that enables the angle and coordinate inputs) and the PC speaker
// that sounds the alarm tone, as the Inspector drives them through the ports.
#include "moduledecl.h"

#include <cstdint>

namespace tmpl {

// Offsets from the board's base port.
inline constexpr uint16_t kNoiseLevelPort = 20; // write: level 0..255; read: bit 0 the coupling input
inline constexpr uint16_t kControlPort = 24;    // bit 1: angle input off, bit 2: coordinate input off

class ModuleBoard {
public:
    // Chooses the base (0x220 from Windows 5 on, else 0x110), programs the
    // tone, both inputs off and noise level 0.
    void InitHardware(ModuleContext& context);
    void EnableAngle(const ModuleContext& context, bool enable);
    void EnableCoordinate(const ModuleContext& context, bool enable);
    // newLevel in per cent.
    void OutputNoiseLevel(const ModuleContext& context, int16_t newLevel);
    // Touches the ports only when the state changes.
    void SetAlarmSound(int16_t On);

private:
    int16_t m_ctrlReg = 6;
    int16_t m_port61 = 0;
    int16_t m_alarmOn = 0;
};

} // namespace tmpl
