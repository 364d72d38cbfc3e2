#pragma once
// The B-scan image file: a little-endian header with the instrument values,
// the texts, the scan geometry, the A-scan format and the DAC curve, then two
// ZIP archives of one entry each, "ASCANS" (every column's samples, or -1 for
// a column without data) and "ZUNMAP" (the image bitmap, H rows of R bytes).
#include "columns.h"
#include "geometry.h"

#include <gdi/indexedimage.h>

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace zunder35 {

inline constexpr int32_t kFileVersion = 3;

struct ImageHeader {
    int32_t version = kFileVersion;
    std::array<float, 51> instrument{};
    QString date, comments;
    int32_t charset = 0;
    ScanGeometry geometry;
    int16_t colorMode = 0;
    int16_t time = 0;
    QString encoderName; // stored only when time is 0
    int32_t rf = 0;
    int32_t P = 0;
    int16_t curveMode = 0;
    std::array<int16_t, 400> curve{};
};

// The format tag as stored: each byte under the position-dependent
// transformation of the format.
QByteArray encodeTag(bool mode08);
QByteArray decodeTag(QByteArrayView stored);

// The whole file; nullopt when an archive cannot be made.
std::optional<QByteArray> writeImageFile(const ImageHeader& h, bool mode08, const Layout& l,
                                         const ColumnStore& columns, const gdi::IndexedImage& image);

struct LoadedImage {
    ImageHeader header;
    Layout layout;
    ColumnStore columns;
    QByteArray bitmap; // as stored, at most H x R bytes
};

// The file read back, with the instrument values and the curve mode of older
// versions converted; nullopt for a file of the other variant, or one whose
// lengths, archives or geometry do not hold together.
std::optional<LoadedImage> readImageFile(const QByteArray& bytes, bool mode08, int clientHeight);

} // namespace zunder35
