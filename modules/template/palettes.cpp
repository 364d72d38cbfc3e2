/*
 * Supplies the built-in palettes and converts colour scales between packed integers and the byte
 * form kept in the registry. LoadCustomScales reads the stored scales, and FindScale searches the
 * result by name, while BuiltInPalette covers the fixed names. CopyPalette hands either kind to an
 * array in the form the callers use.
 */
#include "palettes.h"

#include <registry/registry.h>
#include <vb/rounding.h>

namespace tmpl {

using namespace reg;

namespace {

// Red sits in the lowest byte: rgb(255, 128, 0) is 255 + 32768 = 33023. Each part must stay within
// 0 to 255, or it spills into the next.
constexpr int32_t rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

// Level i of the ramps: i / 12 × 255, halves to even.
int level(int i)
{
    // Level 6 is 127.5 and rounds to 128; level 12 gives the full 255.
    return int(vb::Round(double(i) / 12.0 * 255.0));
}

} // namespace

const Palette& PseudoPalette()
{
    static const Palette p{rgb(0, 0, 0),     rgb(0, 0, 128),   rgb(0, 0, 255),     rgb(128, 0, 0),  rgb(128, 0, 128),
                           rgb(0, 128, 0),   rgb(255, 0, 0),   rgb(0, 128, 128),   rgb(128, 128, 0),
                           rgb(128, 128, 128), rgb(0, 255, 0), rgb(0, 255, 255),   rgb(255, 255, 0)};
    return p;
}

const Palette& ThermalPalette()
{
    // Built once on the first call; being static, it keeps the references and pointers handed out
    // valid.
    static const Palette p = [] {
        Palette t{};
        for (int i = 0; i < 13; ++i)
            t[size_t(i)] = rgb(255, level(i), 0);
        return t;
    }();
    return p;
}

const Palette& GrayscalePalette()
{
    static const Palette p = [] {
        Palette t{};
        for (int i = 0; i < 13; ++i)
            t[size_t(i)] = rgb(level(i), level(i), level(i));
        return t;
    }();
    return p;
}

const Palette* BuiltInPalette(const QString& lowerName)
{
    if (lowerName == u"pseudo")
        return &PseudoPalette();
    if (lowerName == u"thermal")
        return &ThermalPalette();
    if (lowerName == u"grayscale")
        return &GrayscalePalette();
    return nullptr;
}

const CustomScale* FindScale(const std::vector<CustomScale>& scales, int32_t count, const QString& lowerName)
{
    // Only the stored name is lowered here, so lowerName must arrive in lower case. The size test
    // guards against a count larger than the vector.
    for (int32_t i = 0; i < count && size_t(i) < scales.size(); ++i)
        if (scales[size_t(i)].Name.toLower() == lowerName)
            return &scales[size_t(i)];
    return nullptr;
}

void CopyPalette(const Palette& palette, vb::Array<int32_t>& Colors)
{
    // An array that already covers 0 to 12 is kept, along with its elements outside that range.
    if (!Colors.isAllocated() || Colors.lbound() > 0 || Colors.ubound() < 12)
        Colors.redim(0, 12);
    for (int i = 0; i < 13; ++i)
        Colors(i) = palette[size_t(i)];
}

QByteArray ScaleBytes(const Palette& colors)
{
    QByteArray bytes(kScaleBytes, '\0');
    // Colour 1 fills bytes 3 to 5, red first, as k shifts out the lowest byte first.
    for (int i = 0; i < 13; ++i)
        for (int k = 0; k < 3; ++k)
            bytes[3 * i + k] = char((colors[size_t(i)] >> (8 * k)) & 0xFF);
    return bytes;
}

Palette ScaleFromBytes(const QByteArray& bytes)
{
    Palette p{};
    // Colours without three whole bytes stay 0: 38 bytes fill only colours 0 to 11. The uint8_t
    // casts keep bytes above 127 from turning negative.
    for (int d = 0; d < 13 && 3 * d + 2 < bytes.size(); ++d)
        p[size_t(d)] = rgb(uint8_t(bytes[3 * d]), uint8_t(bytes[3 * d + 1]), uint8_t(bytes[3 * d + 2]));
    return p;
}

int32_t LoadCustomScales(std::vector<CustomScale>& Scales)
{
    HKEY key = HKEY_NULL;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kCustomScalesKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    // Read in one pass: thousands of scales may be stored.
    std::vector<RegValue> values;
    if (RegEnumValues(key, &values) != ERROR_SUCCESS)
        values.clear();
    RegCloseKey(key);
    int32_t count = 0;
    if (!values.empty()) {
        Scales.assign(values.size(), CustomScale{});
        for (const RegValue& v : values) {
            if (v.name.isEmpty() || v.type != REG_BINARY || v.data.size() != kScaleBytes)
                continue;
            // Accepted values are packed to the front, because count grows only after a value
            // passes the checks.
            CustomScale& s = Scales[size_t(count)];
            const qsizetype nul = v.name.indexOf(QChar(0));
            s.Name = nul >= 0 ? v.name.left(nul) : v.name;
            s.Colors = ScaleFromBytes(v.data);
            ++count;
        }
    }
    // When no value passes, the blank entries remain, so the returned count, not the vector's
    // size, tells how many scales are valid.
    if (count > 0)
        Scales.resize(size_t(count));
    return count;
}

} // namespace tmpl
