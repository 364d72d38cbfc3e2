/*
 * Fills a colour table from a mode, a number of colours n, a count of origin entries o and a run
 * length i. The rainbow modes step through fixed pure colours, the others ramp a single value.
 * Both builders push runs of colour through a Writer, whose position carries on from run to run,
 * then fill what is left with a tail colour. The shadow modes reverse entries 0 to 254 last, so
 * the origin lands at the high end, below a white entry 255.
 */
#include "scalepalette.h"

#include "color.h"

#include <algorithm>

namespace gdi {

namespace {

constexpr uint32_t kBlack = RGB(0, 0, 0);
constexpr uint32_t kWhite = RGB(255, 255, 255);
constexpr uint32_t kBlue = RGB(0, 0, 255);
constexpr uint32_t kCyan = RGB(0, 255, 255);
constexpr uint32_t kGreen = RGB(0, 255, 0);
constexpr uint32_t kYellow = RGB(255, 255, 0);
constexpr uint32_t kRed = RGB(255, 0, 0);
constexpr uint32_t kSilver = RGB(192, 192, 192);
constexpr uint32_t kPaleRose = RGB(255, 224, 224);

// Writes runs of colours into entries 0 to 254; a run that would pass 254 stops there.
class Writer {
public:
    explicit Writer(ColorTable& t) : t_(t) {}
    int pos() const { return p_; }
    void setPos(int p) { p_ = p; }
    void append(uint32_t c, int count)
    {
        for (int k = 0; k < count && p_ <= 254; ++k) {
            if (p_ >= 0)
                t_[size_t(p_)] = c;
            ++p_;
        }
    }
    // The same colour from the write position up to `last`.
    void tail(uint32_t c, int last)
    {
        for (int k = std::max(p_, 0); k <= last; ++k)
            t_[size_t(k)] = c;
    }
    // Entry 255 stays outside the reversal, so a white set there survives.
    void reverse() { std::reverse(t_.begin(), t_.begin() + 255); }

private:
    ColorTable& t_;
    int p_ = 0;
};

struct Rainbow {
    // Pure colours for N = 3 to 7 (index N - 3), then the five of N >= 8.
    std::array<std::array<uint32_t, 5>, 5> small;
    std::array<uint32_t, 5> pure;
    uint32_t (*ramp)(int k, int v);
};

// Segment k leads up to the k-th pure colour, and segment 6 from red towards white. A v of 0 would
// be the colour before the segment and 255 the one after, so buildRainbow passes values in
// between.
uint32_t pseudoRamp(int k, int v)
{
    switch (k) {
    case 1: return RGB(0, 0, v);
    case 2: return RGB(0, v, 255);
    case 3: return RGB(0, 255, 255 - v);
    case 4: return RGB(v, 255, 0);
    case 5: return RGB(255, 255 - v, 0);
    default: return RGB(255, v, v);
    }
}

// Segments work as in pseudoRamp, but from black through red to blue; the sixth turns from blue
// back towards cyan, not white.
uint32_t pseudo2Ramp(int k, int v)
{
    switch (k) {
    case 1: return RGB(v, 0, 0);
    case 2: return RGB(255, v, 0);
    case 3: return RGB(255 - v, 255, 0);
    case 4: return RGB(0, 255, v);
    case 5: return RGB(0, 255 - v, 255);
    default: return RGB(0, v, 255);
    }
}

// Row n - 3 holds n - 2 colours; the zeros that fill up a row are not read.
const Rainbow kPseudo{{{{kBlue},
                        {kBlue, kRed},
                        {kBlue, kGreen, kRed},
                        {kBlue, kGreen, kYellow, kRed},
                        {kBlue, kCyan, kGreen, kYellow, kRed}}},
                      {kBlue, kCyan, kGreen, kYellow, kRed},
                      &pseudoRamp};

const Rainbow kPseudo2{{{{kRed},
                         {kRed, kBlue},
                         {kRed, kGreen, kBlue},
                         {kRed, kGreen, kCyan, kBlue},
                         {kRed, kYellow, kGreen, kCyan, kBlue}}},
                       {kRed, kYellow, kGreen, kCyan, kBlue},
                       &pseudo2Ramp};

void buildRainbow(ColorTable& t, const Rainbow& r, bool shadow, int n, int o, int i)
{
    if (n < 2 || n > 255 || o < 0 || o > 255 || i < 0)
        return;
    if (shadow)
        t[255] = kWhite;
    Writer w(t);
    w.append(kBlack, o);
    if (n != 2 && w.pos() <= 254) {
        if (n <= 7) {
            for (int k = 0; k < n - 2; ++k)
                w.append(r.small[size_t(n - 3)][size_t(k)], i);
        } else {
            // The five pure colours, the origin and the tail leave n - 7 shades for six segments,
            // the first c of which take one more than the rest. With n = 10, q is 0 and c is 3:
            // segments 1 to 3 get one shade each, at v = 255 / 2 = 127.
            const int q = (n - 7) / 6, c = (n - 7) % 6;
            for (int k = 1; k <= 6; ++k) {
                const int steps = (k <= c && k <= 5) ? q + 1 : q;
                for (int j = 1; j <= steps; ++j)
                    w.append(r.ramp(k, (255 * j) / (steps + 1)), i);
                if (k <= 5)
                    w.append(r.pure[size_t(k - 1)], i);
            }
        }
    }
    if (!shadow) {
        w.tail(kWhite, 255);
    } else {
        w.tail(kSilver, 254);
        w.reverse();
    }
}

struct Ramp {
    uint32_t origin;
    bool gray;
    uint32_t tail;
    bool tailTo255; // the tail also fills entry 255
    bool shadow;
};

// Settings are not refused here as in buildRainbow: a negative o gives no origin entries, and an n
// of 2 or less gives no steps between origin and tail.
void buildRamp(ColorTable& t, const Ramp& r, int n, int o, int i)
{
    Writer w(t);
    w.append(r.origin, std::min(o, 255));
    w.setPos(std::max(o, 0));
    const int m = n - 1;
    if (m > 1) {
        for (int k = 1; k <= m - 1 && w.pos() <= 254; ++k) {
            // The origin counts as v = 0 and the tail as 255, so n colours need n - 2 steps: n = 5
            // gives m = 4 and v = 63, 127, 191.
            const int v = int(k * 255.0 / m);
            w.append(r.gray ? RGB(v, v, v) : RGB(255, v, 0), i);
        }
    }
    w.tail(r.tail, r.tailTo255 ? 255 : 254);
    if (r.shadow)
        w.reverse();
    if (!r.tailTo255)
        t[255] = kWhite;
}

} // namespace

void BuildPalette(ColorTable& table, int32_t mode, int n, int o, int i)
{
    switch (mode) {
    case PalettePseudo: buildRainbow(table, kPseudo, false, n, o, i); break;
    case PalettePseudo2: buildRainbow(table, kPseudo2, false, n, o, i); break;
    case PalettePseudoShadow: buildRainbow(table, kPseudo, true, n, o, i); break;
    case PalettePseudo2Shadow: buildRainbow(table, kPseudo2, true, n, o, i); break;
    case PaletteThermal: buildRamp(table, {kRed, false, kYellow, false, false}, n, o, i); break;
    case PaletteGray: buildRamp(table, {kBlack, true, kWhite, true, false}, n, o, i); break;
    case PaletteThermalShadow: buildRamp(table, {kRed, false, kYellow, false, true}, n, o, i); break;
    case PaletteGrayShadow: buildRamp(table, {kBlack, true, kPaleRose, false, true}, n, o, i); break;
    default: break;
    }
}

} // namespace gdi
