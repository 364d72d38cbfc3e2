#pragma once
// The start-up program's one pass: the start-up pictures on the older Windows
// family, the speaker timer and two tones, the probe of the boards on the
// instrument's ports and the start state of their timers, counters and
// parallel ports. Every access goes through the port bus.
#include <QByteArray>
#include <cstdint>

namespace bellwick {

// What answered on the ports; all false at the start of the probe.
struct ProbeResults {
    bool signature = false;        // 0x132 reads 0x55 after 0x9B to 0x133
    bool signatureAndEcho = false; // and the echo test through 0x242/0x246 passes
    bool echoOnly = false;         // no signature echo, but the echo test (run again) passes
    bool parallelEcho = false;     // the echo that the counter set-up (table E) depends on
    bool operator==(const ProbeResults&) const = default;
};

// Resource ids of the start-up pictures (type IDR_LOGO).
enum LogoResource : int { kLogoStart = 112, kLogoOff = 113, kLogoWait = 114 };
// Each picture: an uncompressed 320 x 400 bitmap file with 256 colours.
inline constexpr int kLogoFileSize = 129078;

// The bytes of a picture resource; empty for an id the program does not carry.
QByteArray FindLogoResource(int id);

// The main sequence, start to end.
void Main();

void WriteLogoFiles();
// Two 250 ms tones; savedSpeaker is the low byte of port 0x61 before them.
void StartupBeeps(uint8_t savedSpeaker);
// The echo test through 0x242/0x246: always all sixteen values.
bool EchoTest();
ProbeResults ProbeStartupBoards();
// The echo test through 0x13A/0x139; sets parallelEcho.
void ProbeDioEcho(ProbeResults& results);

} // namespace bellwick
