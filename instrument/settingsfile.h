#pragma once
// The byte forms of the instrument settings file (.par) and of the frozen
// A-scan picture: the digitizer block, the picture in its registry and file
// forms, and the check of a whole file before anything of it is applied.
// Pure data: the board objects write and apply them.
#include <controls/ascan/interface/pirel35_records.h>
#include <registry/registry.h>

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <optional>
#include <vector>

namespace dravik36 {

inline constexpr int kPictureTracePoints = 400;
inline constexpr int kPictureSignalPoints = 300;
inline constexpr int kSpectrumValues = 1024;
inline constexpr int kMaxCurvePoints = pirel35::kMaxDacPoints;

// The trace or spectrum the A-scan control showed.
struct FrozenPicture {
    bool spectrum = false;
    bool peak = false;           // a peak-hold trace (file form: bit 15 of the head)
    std::vector<int16_t> points; // trace points, or the gated-signal points of a spectrum
    std::array<int16_t, kSpectrumValues> values{};
    std::array<pirel35::FFTMark, 3> marks{};
};

// "PicData": N, then the points (trace) or spectrum, points and marks.
QByteArray encodePicData(const FrozenPicture& p);
// Nothing when the value is shorter than its count needs, or the count is
// negative or beyond the capture buffer.
std::optional<FrozenPicture> decodePicData(QByteArrayView data, bool spectrum);

// The file sub-block: head (N, bit 15 peak), then as in PicData.
QByteArray encodePictureBlock(const FrozenPicture& p);
// Decodes the sub-block at `offset`; `length` gets its size. Nothing when it
// runs past the end or its count is beyond the capture buffer.
std::optional<FrozenPicture> decodePictureBlock(QByteArrayView bytes, qsizetype offset, bool spectrum,
                                                qsizetype& length);

// One 10-byte point record: time, gain, y.
QByteArray encodePoints(const pirel35::DACPoint* points, int count);
std::vector<pirel35::DACPoint> decodePoints(QByteArrayView bytes, int count);

// The 128 bytes that open the digitizer block.
struct DigitizerBlockHead {
    int32_t gateACode = 0, gateBCode = 0;
    int16_t frozen = 0, dgsActive = 0, dgsPoints = 0;
    float dgsAddGain = 0, dgsAngle = 0, dgsCrstEffDia = 0, dgsProbeFreq = 0, dgsDelayMM = 0, dgsDelayUSVel = 0,
          dgsMatAtten = 0, dgsTransferLoss = 0;
    int16_t dgsLastEquDia = 0;
    QByteArray dgsDiameter = QByteArray(10, ' '), dgsProbeName = QByteArray(10, ' '); // ANSI, 10 bytes
    float dgsMetUSVel = 0, dgsRange = 0, dgsRefAtten = 0, OldAngle = 0;
    int16_t OldCurve = 0, OldDacMode = 0, OldDacPoints = 0;
    float OldDispDelay = 0, OldGain = 0, dgsGain = 0, OldProbDelay = 0, OldRange = 0, OldUSVel = 0;
    int16_t savedCurve = 0;
    int32_t dacCurve = 0, dacMode = 0, dacPoints = 0;
};
inline constexpr int kDigitizerHeadSize = 128;
inline constexpr int kDigitizerParameterBytes = 108;
inline constexpr int kDisplayParameterOffset = 56; // within the parameter records
inline constexpr int kHighFFTParameterOffset = 60;
inline constexpr int kCurvatureBytes = 10;

QByteArray encodeDigitizerHead(const DigitizerBlockHead& h);
DigitizerBlockHead decodeDigitizerHead(QByteArrayView bytes); // needs 128 bytes

struct Curvature {
    bool curved = false;
    float diameter = 0;
    bool finite = false;
    float thickness = 0;
};
QByteArray encodeCurvature(const Curvature& c);

// The time of a DAC or DGS curve point, in µs, lies within ±kMaxCurveTime:
// far beyond the longest range the instrument shows, well inside what a
// display column can hold.
inline constexpr float kMaxCurveTime = 100000;
// Every point's time within that, and its gain a number.
bool curvePointsHold(const std::vector<pirel35::DACPoint>& points);

// The digitizer block as it stands in a file.
struct DigitizerBlock {
    DigitizerBlockHead head;
    std::vector<pirel35::DACPoint> dacPoints, dgsPoints;
    qsizetype parameterOffset = 0; // of the 108 parameter bytes, from the start of the file
    float display = 0;             // the stored Display value (4: spectrum)
    FrozenPicture picture;
    std::optional<Curvature> curvature; // version 1 and later
    qsizetype length = 0;
};
// Decodes the block at `offset`. Nothing when a count is beyond its store, a
// number is not finite, a curve point's time is beyond kMaxCurveTime, or the
// block runs past the end.
std::optional<DigitizerBlock> decodeDigitizerBlock(QByteArrayView bytes, qsizetype offset, int32_t version);

// The head of the file.
inline constexpr char kVersionMark = '-';
inline constexpr int32_t kSettingsFileVersion = 2;
inline constexpr const char* kSettingsBoardName = "Korin3";
inline constexpr int kPulserBlockBytes = 20;    // 18 before version 2
inline constexpr int kReceiverBlockBytes = 18;
QByteArray encodeSettingsHead(float unitFactor);

// The longest file the layout allows: head, boards, the digitizer block with
// full curves and a spectrum picture, the largest saved key and the gain
// change. A longer file is a damaged one, refused before it is read.
inline constexpr qint64 kMaxSettingsFileBytes = 16 + kPulserBlockBytes + kReceiverBlockBytes + kDigitizerHeadSize
                                                + 2 * 10 * kMaxCurvePoints + kDigitizerParameterBytes
                                                + 2 + 2 * (kSpectrumValues + kPictureSignalPoints) + 3 * 8
                                                + kCurvatureBytes + 12 + reg::MaxKeyBlockSize + 4;

// A whole settings file, checked before anything of it is applied. Offsets
// are 0-based; the readers take them + 1.
struct SettingsFile {
    enum class Fault { None, Damaged, OtherUnit };
    Fault fault = Fault::None;
    int32_t version = 0;
    float unitFactor = 0;
    qsizetype pulserOffset = 0, receiverOffset = 0;
    DigitizerBlock digitizer;
    QByteArray preDGS;               // the saved PreDGS key, when the block's DGS flag is set
    std::optional<float> gainChange; // the tail of a file saved while frozen
};
SettingsFile CheckSettingsFile(QByteArrayView bytes, float unitFactor);

} // namespace dravik36
