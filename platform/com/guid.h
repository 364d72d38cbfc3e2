#pragma once
// Class, interface and library ids. Written and read in the registry form
// "{7A004806-D74E-11D9-BBA0-000C6EF8892E}"; fixed ids are compile-time
// literals: "7a004806-d74e-11d9-bba0-000c6ef8892e"_guid.
#include <QString>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace com {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    // Accepts the 36-character form with or without braces, either case.
    static constexpr std::optional<Guid> parse(std::string_view text);
    static std::optional<Guid> fromString(QStringView text);

    // Braced, upper case: the form the registry holds.
    QString toString() const;

    constexpr bool isNull() const { return *this == Guid{}; }
    constexpr auto operator<=>(const Guid&) const = default;
};

namespace detail {

constexpr int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace detail

constexpr std::optional<Guid> Guid::parse(std::string_view text)
{
    if (text.size() == 38) {
        if (text.front() != '{' || text.back() != '}')
            return std::nullopt;
        text = text.substr(1, 36);
    }
    if (text.size() != 36)
        return std::nullopt;
    // Hex digits of the 16 bytes in text order; dashes at 8, 13, 18, 23.
    std::array<uint8_t, 16> bytes{};
    size_t b = 0;
    for (size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int hi = detail::hexValue(text[i]);
        const int lo = detail::hexValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[b++] = uint8_t(hi * 16 + lo);
        i += 2;
    }
    Guid g;
    g.data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    g.data2 = uint16_t(bytes[4] << 8 | bytes[5]);
    g.data3 = uint16_t(bytes[6] << 8 | bytes[7]);
    for (size_t i = 0; i < 8; ++i)
        g.data4[i] = bytes[8 + i];
    return g;
}

namespace literals {

// A malformed literal does not compile.
consteval Guid operator""_guid(const char* text, size_t size)
{
    const auto g = Guid::parse(std::string_view(text, size));
    if (!g)
        throw "malformed GUID literal";
    return *g;
}

} // namespace literals

using namespace literals;

struct GuidHash {
    size_t operator()(const Guid& g) const noexcept
    {
        uint64_t h = uint64_t(g.data1) << 32 | uint64_t(g.data2) << 16 | g.data3;
        for (uint8_t b : g.data4)
            h = h * 1099511628211ull ^ b;
        return std::hash<uint64_t>{}(h);
    }
};

} // namespace com

template <>
struct std::hash<com::Guid> : com::GuidHash {};
