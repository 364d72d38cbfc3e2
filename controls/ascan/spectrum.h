#pragma once
// The spectrum of the A-scan control: the 4096-point real transform, the
// display rows it gives, and the spectrum marks with their icons.
#include <QImage>
#include <array>
#include <cstdint>
#include <span>

namespace pirel35 {

inline constexpr int kFFTSize = 4096;
inline constexpr int kSpectrumBins = kFFTSize / 2 + 1; // bins 0..2048
inline constexpr int kSpectrumRows = 190;              // height of the largest bin above row 199
inline constexpr int kSignalPairs = 150;               // the signal trace of a long range

// A spectrum mark as the display keeps it: mark 0 and 1 are set by the
// operator or the bandwidth search, mark 2 is the maximum.
struct SpectrumMark {
    int32_t x = 0, y = 0; // display column and row
    bool shown = false;
    float freq = 0; // MHz
};

// X_k = sum of x_n e^(2 pi i nk / 4096), in place and unnormalised, single
// precision: a 2048-point complex transform of the packed input, then the
// real-signal unpacking. Afterwards data[0] = X_0, data[1] = X_2048 (both
// real) and data[2k], data[2k + 1] = Re, Im of X_k for k = 1..2047.
void RealFFT(std::span<float, kFFTSize> data);

// Transforms the signal in data (overwritten) and writes the display rows
// 0..190 of the 2049 bins. A signal without spectral content gives rows 0.
void SpectrumRows(std::span<float, kFFTSize> data, std::span<uint16_t, kSpectrumBins> rows);

// The 18-pixel disc of a spectrum mark (0: "1", 1: "2", 2: "M"): red with a
// yellow letter on the display, grey with a black letter in a snapshot.
QImage fftMarkIcon(int mark, bool forSnapshot = false);

} // namespace pirel35
