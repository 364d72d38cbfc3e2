/*
 * Brings the instrument's ports to their start state in one pass and, on Windows versions below 5,
 * writes the start-up pictures first. Port values are kept as ordered tables that one helper sends
 * row by row, split where a value read from a port must go into a later row. The probe's results
 * steer the rest: they choose which tables are sent, and a second probe runs only when the first
 * found nothing.
 */
#include "bellwick.h"

#include <ports/bus.h>
#include <system/clock.h>
#include <system/folders.h>
#include <system/osversion.h>
#include <vb/error.h>
#include <vb/files.h>

#include <QFile>
#include <QString>
#include <initializer_list>

namespace bellwick {
namespace {

using ports::Inport;
using ports::Outp;

// One or more writes to a port, in order.
struct Writes {
    uint16_t port;
    // An initializer_list does not own its values: those of a braced table live until the write()
    // call ends, so a row must not be kept beyond it.
    std::initializer_list<uint8_t> values;
};

void write(std::initializer_list<Writes> table)
{
    for (const Writes& w : table)
        for (uint8_t v : w.values)
            Outp(w.port, v);
}

// Table A: the module board's start values, then its timers, two counters
// loaded with what the board reads back on 0x130 and 0x131.
void TimerSetupWithReadBack()
{
    write({{0x128, {0x06}}, {0x124, {0x00}}, {0x123, {0x16}}, {0x120, {0x0A}}});
    const uint8_t x = Inport(0x130);
    write({{0x123, {0x52}}, {0x121, {x}}, {0x123, {0xB0}}, {0x122, {0xFF, 0xFF}}, {0x12F, {0x32}},
           {0x12C, {0xB8, 0x0B}}});
    const uint8_t y = Inport(0x131);
    write({{0x12F, {0x52}}, {0x12D, {y}}, {0x12F, {0xB2}}, {0x12E, {0xB8, 0x0B}}});
}

// Table B.
void FixedTimerSetup()
{
    write({{0x128, {0x06}}, {0x124, {0x00}}, {0x123, {0x16}}, {0x120, {0x0A}}, {0x123, {0x72}},
           {0x121, {0xC2, 0x01}}, {0x123, {0xB0}}, {0x122, {0xFF, 0xFF}}, {0x12F, {0x32}}, {0x12C, {0x88, 0x13}},
           {0x12F, {0x72}}, {0x12D, {0xC2, 0x01}}, {0x12F, {0xB2}}, {0x12E, {0x90, 0x01}}});
}

// Table C.
void DigitizerRangeSetup()
{
    write({{0x243, {0x80}}, {0x247, {0x99}}, {0x253, {0x9B}}, {0x24B, {0x12, 0x72, 0xB2}}, {0x248, {0x39}},
           {0x249, {0x88, 0x2C}}, {0x24A, {0x88, 0x2C}}, {0x24F, {0x12, 0x72, 0xB2}}, {0x24C, {0x32}},
           {0x24D, {0xE8, 0x03}}, {0x24E, {0xE8, 0x03}}});
}

// Table E, in the column of the parallel echo result.
void CounterSetup(bool parallelEcho)
{
    write({{0x137, {0x12, 0x72, 0xB2}}, {0x134, {0x39}}});
    if (parallelEcho)
        write({{0x135, {0x88, 0x2C}}, {0x136, {0x88, 0x2C}}, {0x133, {0x12, 0x72, 0xB2}}, {0x130, {0x32}}});
    else
        write({{0x135, {0xB4, 0x00}}, {0x136, {0x90, 0x01}}, {0x133, {0x34, 0x72, 0xB2}}, {0x130, {0xBC, 0x02}}});
    write({{0x131, {0xE8, 0x03}}, {0x132, {0xE8, 0x03}}});
}

void Tone(uint8_t divisorHigh, uint8_t savedSpeaker)
{
    Outp(0x43, 0xB6);
    Outp(0x42, 0xA9);
    Outp(0x42, divisorHigh);
    // Bits 0 and 1 of port 0x61 gate timer channel 2 and let it through to the speaker. The other
    // bits keep their saved state: 0x30 becomes 0x33 for the tone and 0x30 again after it.
    Outp(0x61, savedSpeaker | 3);
    sys::BusyWait(250);
    Outp(0x61, savedSpeaker);
}

// Writes one picture beside its target and renames it over it, so that a
// write that fails leaves the previous file. Failures are skipped silently.
void WriteLogoFile(int resource, const QString& path)
{
    // An empty resource returns before the target is opened, so an existing file is not replaced
    // by an empty one.
    const QByteArray bytes = FindLogoResource(resource);
    if (bytes.isEmpty())
        return;
    int16_t f = 0;
    try {
        f = vb::FreeFile();
        vb::OpenReplacing(path, vb::OpenMode::Binary, f);
    } catch (const vb::Error&) {
        return;
    }
    try {
        vb::Put(f, 1, bytes);
        vb::Close(f);
    } catch (const vb::Error&) {
        try {
            vb::Discard(f);
        } catch (const vb::Error&) {
        }
    }
}

} // namespace

QByteArray FindLogoResource(int id)
{
    if (id != kLogoStart && id != kLogoOff && id != kLogoWait)
        return {};
    QFile f(QStringLiteral(":/bellwick/logos/logo%1.bmp").arg(id));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteLogoFiles()
{
    const QString windows = sys::windowsFolder();
    WriteLogoFile(kLogoStart, QStringLiteral("C:\\logo.sys"));
    WriteLogoFile(kLogoOff, windows + QStringLiteral("\\logos.sys"));
    WriteLogoFile(kLogoWait, windows + QStringLiteral("\\logow.sys"));
}

void StartupBeeps(uint8_t savedSpeaker)
{
    Tone(0x10, savedSpeaker); // divisor 0x10A9, about 280 Hz
    Tone(0x20, savedSpeaker); // divisor 0x20A9, about 143 Hz
}

// Sends i in the upper four bits and expects it back in bits 1 to 4: for i = 5, 0x50 goes out and
// a reading of 0x0A gives 5. A mismatch is remembered but does not end the loop, so the port
// sequence is the same for pass and failure.
bool EchoTest()
{
    Outp(0x243, 0x80);
    Outp(0x247, 0x99);
    bool passed = true;
    for (int i = 0; i < 16; ++i) {
        Outp(0x242, static_cast<uint8_t>(i * 16));
        if ((Inport(0x246) >> 1 & 0x0F) != i)
            passed = false;
    }
    return passed;
}

ProbeResults ProbeStartupBoards()
{
    ProbeResults r;
    Outp(0x133, 0x9B);
    if (Inport(0x132) == 0x55) {
        r.signature = r.signatureAndEcho = r.parallelEcho = true;
        if (!EchoTest())
            r.signatureAndEcho = false;
    }
    // Also reached with a signature whose first echo test failed. The test then runs a second
    // time, and its result replaces the parallelEcho set above; signature stays true, so table A
    // is still sent.
    if (!r.signatureAndEcho) {
        r.echoOnly = r.parallelEcho = true;
        if (!EchoTest())
            r.echoOnly = r.parallelEcho = false;
    }
    if (r.signature)
        TimerSetupWithReadBack();
    if (r.signatureAndEcho)
        DigitizerRangeSetup();
    if (r.echoOnly) {
        Outp(0x243, 0x80);
        Outp(0x247, 0x99);
    }
    return r;
}

// Unlike EchoTest, ends at the first mismatch and puts 0x13A back to 0. The value is expected in
// the upper four bits of the answer: 0x30 sent needs 0x30 to 0x3F back.
void ProbeDioEcho(ProbeResults& results)
{
    for (int i = 0; i < 16; ++i) {
        Outp(0x13A, static_cast<uint8_t>(i * 16));
        if ((Inport(0x139) >> 4) != i) {
            Outp(0x13A, 0);
            results.parallelEcho = false;
            return;
        }
    }
    results.parallelEcho = true;
    Outp(0x13F, 0x9B);
}

void Main()
{
    if (sys::osVersion().major < 5)
        WriteLogoFiles();
    Outp(0x11A, 0xFF);
    // Channel 2 of the timer chip: square wave, divisor 0x04A9.
    Outp(0x43, 0xB6);
    Outp(0x42, 0xA9);
    Outp(0x42, 0x04);
    // Read before the first tone changes the port, as both tones restore this value.
    const uint8_t savedSpeaker = Inport(0x61);
    StartupBeeps(savedSpeaker);
    ProbeResults r = ProbeStartupBoards();
    // ProbeDioEcho has to run before CounterSetup, because it sets the parallelEcho that selects
    // the counter values.
    if (!r.signature && !r.signatureAndEcho && !r.echoOnly) {
        FixedTimerSetup();
        Outp(0x119, 0);
        Outp(0x13B, 0x92);
        Outp(0x13A, 0);
        Outp(0x13A, 2);
        Outp(0x13A, 0);
        ProbeDioEcho(r);
        CounterSetup(r.parallelEcho);
    }
    if (Inport(0x302) == 0xC0) {
        Outp(0x300, 0);
        Outp(0x304, 0x88);
    }
}

} // namespace bellwick
