#pragma once
// What the integration suites open as a host's stored inspection.
#include <QByteArray>
#include <cstdint>
#include <cstring>

namespace testsupport {

// A stored inspection of the template's layout (version 3) for the module of
// that AppID, written as the Inspector writes it, with empty image blocks.
inline QByteArray storedInspection(int32_t appId = 2)
{
    QByteArray body;
    auto raw = [&body](const auto& v) { body.append(reinterpret_cast<const char*>(&v), sizeof v); };
    auto text = [&](const QByteArray& t) {
        raw(int16_t(t.size()));
        body.append(t);
        raw(int16_t(0));
    };
    text("mm");
    raw(0.033f);
    text("1-Jan-2026");
    for (int i = 0; i < 20; ++i) // JobNo … ProbeName
        text(i == 19 ? QByteArray("MWB45") : QByteArray("T") + QByteArray::number(i));
    raw(int16_t(45));
    for (float v : {4.4f, 13.0f, 3.0f, 20.0f, 20.0f, 200.0f, 220.0f}) // delay … Base
        raw(v);
    raw(int16_t(2));
    raw(20.0f); // WeldLength
    raw(0.0f);  // HeatAffectedZone
    raw(int16_t(0));
    for (int32_t c : {0, 128 << 16, 255 << 16, 128, 128 + (128 << 16), 128 << 8, 255, (128 << 8) + (128 << 16),
                      128 + (128 << 8), 128 + (128 << 8) + (128 << 16), 255 << 8, (255 << 8) + (255 << 16),
                      255 + (255 << 8)}) // Pseudo
        raw(c);
    for (int16_t v : {0, 0, 0, 1, 0, 15})
        raw(v);
    raw(int32_t(0));
    raw(int32_t(0));
    for (int i = 0; i < 51; ++i)
        raw(0.0f);
    const int32_t length = 20 + int32_t(body.size());
    QByteArray head;
    auto word = [&head](int32_t v) { head.append(reinterpret_cast<const char*>(&v), 4); };
    const char* signature = "SRVK2006";
    int32_t s[2] = {};
    std::memcpy(s, signature, 8);
    word(0);
    word(length);
    word(s[0] ^ length);
    word(s[1] ^ length);
    word((3 | (appId << 16)) ^ length);
    return head + body;
}

} // namespace testsupport
