/*
 * Turns the digitizer's settings and its frozen picture into little-endian bytes, and checks and
 * decodes such bytes again. Encoders append fields through Writer; decoders pull them in the same
 * order through Reader, whose failure flag is tested before a result is handed out or a count is
 * trusted. CheckSettingsFile walks a whole file: head, pulser and receiver values, digitizer
 * block, an optional saved key and an optional gain change. Each part starts where the previous
 * one ended, so a field changed on one side must change on the other, with the fixed offsets.
 */
#include "settingsfile.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace dravik36 {

namespace {

class Writer {
public:
    // T alone sets the stored width, so callers name it: put<int16_t> adds two bytes whatever the
    // type of the argument.
    template <class T>
    void put(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian<T>(v, b);
        out.append(b, sizeof(T));
    }
    void bytes(QByteArrayView b) { out.append(b); }
    QByteArray out;
};

// Reads from a byte view; every read past the end marks the reader failed
// and yields zero, so that a caller checks once at the end.
class Reader {
public:
    Reader(QByteArrayView b, qsizetype pos) : b_(b), pos_(pos) {}
    template <class T>
    T get()
    {
        if (!has(sizeof(T))) {
            ok_ = false;
            // Moving to the end makes later reads fail too. Otherwise, with two bytes left, a
            // failed 4-byte read could be followed by a 2-byte read that succeeds on misplaced
            // data.
            pos_ = b_.size();
            return T{};
        }
        const T v = qFromLittleEndian<T>(b_.data() + pos_);
        pos_ += qsizetype(sizeof(T));
        return v;
    }
    // A NaN or infinity marks the reader failed but is still returned, and the position moves on
    // as usual.
    float single()
    {
        const float v = get<float>();
        if (!std::isfinite(v))
            ok_ = false;
        return v;
    }
    QByteArray bytes(qsizetype n)
    {
        if (n < 0 || !has(n)) {
            ok_ = false;
            pos_ = b_.size();
            // The result keeps the requested length even on failure, so callers may index into it
            // before they test ok(); a negative length gives an empty array.
            return QByteArray(n < 0 ? 0 : n, '\0');
        }
        QByteArray v(b_.data() + pos_, n);
        pos_ += n;
        return v;
    }
    // Subtracting the position from the size, instead of adding n to the position, keeps a large n
    // from overflowing; a position past the end gives a negative difference and fails.
    bool has(qsizetype n) const { return n >= 0 && pos_ >= 0 && b_.size() - pos_ >= n; }
    qsizetype pos() const { return pos_; }
    qsizetype remaining() const { return b_.size() - pos_; }
    bool ok() const { return ok_; }
    void fail() { ok_ = false; }

private:
    QByteArrayView b_;
    qsizetype pos_;
    bool ok_ = true;
};

// Callers bound n first, by capacity(), since the vector is sized before anything is read.
void readPoints(Reader& r, std::vector<int16_t>& points, int n)
{
    points.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        points[size_t(i)] = r.get<int16_t>();
}

// The number of rows and marks is fixed by the FrozenPicture arrays; only the points between them
// vary with n. writeBody must keep this order.
void readSpectrum(Reader& r, FrozenPicture& p, int n)
{
    for (int16_t& v : p.values)
        v = r.get<int16_t>();
    readPoints(r, p.points, n);
    for (pirel35::FFTMark& m : p.marks) {
        m.Freq = r.get<float>();
        m.x = r.get<int16_t>();
        m.y = r.get<int16_t>();
    }
}

// The body after the count: the spectrum rows, the points and the marks of a
// spectrum, or the trace points.
void readBody(Reader& r, FrozenPicture& p, int n)
{
    if (p.spectrum)
        readSpectrum(r, p, n);
    else
        readPoints(r, p.points, n);
}

void writeBody(Writer& w, const FrozenPicture& p)
{
    if (p.spectrum) {
        for (int16_t v : p.values)
            w.put<int16_t>(v);
    }
    for (int16_t v : p.points)
        w.put<int16_t>(v);
    if (p.spectrum) {
        for (const pirel35::FFTMark& m : p.marks) {
            w.put<float>(m.Freq);
            w.put<int16_t>(m.x);
            w.put<int16_t>(m.y);
        }
    }
}

// Both picture decoders reject a larger count before reading the body, which bounds the
// allocation.
int capacity(bool spectrum)
{
    return spectrum ? kPictureSignalPoints : kPictureTracePoints;
}

} // namespace

// The count is a plain signed 16-bit number without a peak flag, and the body follows even when
// there are no points, unlike in encodePictureBlock.
QByteArray encodePicData(const FrozenPicture& p)
{
    Writer w;
    w.put<int16_t>(int16_t(p.points.size()));
    writeBody(w, p);
    return w.out;
}

// The data does not say which kind of picture it holds, so the caller must pass the right
// `spectrum`. Bytes after the body are ignored.
std::optional<FrozenPicture> decodePicData(QByteArrayView data, bool spectrum)
{
    Reader r(data, 0);
    const int16_t n = r.get<int16_t>();
    if (!r.ok() || n < 0 || n > capacity(spectrum))
        return std::nullopt;
    FrozenPicture p;
    p.spectrum = spectrum;
    readBody(r, p, n);
    if (!r.ok())
        return std::nullopt;
    return p;
}

// The low 15 bits of the first word hold the count and the top bit the peak flag: 200 points with
// peak give 0x80C8. With no points the block is just these two bytes, even for a spectrum, whose
// rows and marks are then dropped.
QByteArray encodePictureBlock(const FrozenPicture& p)
{
    Writer w;
    const uint16_t n = uint16_t(p.points.size()) & 0x7FFF;
    // Only a trace carries the peak flag.
    w.put<uint16_t>(uint16_t(n | (p.peak && !p.spectrum ? 0x8000 : 0)));
    if (n > 0)
        writeBody(w, p);
    return w.out;
}

std::optional<FrozenPicture> decodePictureBlock(QByteArrayView bytes, qsizetype offset, bool spectrum,
                                                qsizetype& length)
{
    Reader r(bytes, offset);
    const uint16_t head = r.get<uint16_t>();
    const int n = head & 0x7FFF;
    if (!r.ok() || n > capacity(spectrum))
        return std::nullopt;
    FrozenPicture p;
    p.spectrum = spectrum;
    p.peak = (head & 0x8000) != 0;
    if (n > 0)
        readBody(r, p, n);
    if (!r.ok())
        return std::nullopt;
    // Set on success only; it counts from `offset`, so the caller can add it to its own position
    // to find what follows.
    length = r.pos() - offset;
    return p;
}

// Ten bytes a point, written field by field so that no struct padding gets in;
// decodeDigitizerBlock relies on that size.
QByteArray encodePoints(const pirel35::DACPoint* points, int count)
{
    Writer w;
    for (int i = 0; i < count; ++i) {
        w.put<float>(points[i].DACTime);
        w.put<float>(points[i].Gain);
        w.put<int16_t>(points[i].Y);
    }
    return w.out;
}

// Failure is not reported: points beyond the end of the bytes come back as zeros, and a negative
// count gives an empty list. The caller has to supply 10 * count bytes.
std::vector<pirel35::DACPoint> decodePoints(QByteArrayView bytes, int count)
{
    Reader r(bytes, 0);
    std::vector<pirel35::DACPoint> points(size_t(std::max(count, 0)));
    for (pirel35::DACPoint& p : points) {
        p.DACTime = r.get<float>();
        p.Gain = r.get<float>();
        p.Y = r.get<int16_t>();
    }
    return points;
}

bool curvePointsHold(const std::vector<pirel35::DACPoint>& points)
{
    // A NaN time fails the comparison and so is rejected as well; an empty curve passes.
    return std::all_of(points.begin(), points.end(), [](const pirel35::DACPoint& p) {
        return std::abs(p.DACTime) <= kMaxCurveTime && std::isfinite(p.Gain);
    });
}

// The head is always 128 bytes: 14 up to dgsPoints, 32 for eight floats, 2, 20 of text, 16, 6, 24,
// 2, and 12 for the last three. readHead mirrors it field by field.
QByteArray encodeDigitizerHead(const DigitizerBlockHead& h)
{
    Writer w;
    w.put<int32_t>(h.gateACode);
    w.put<int32_t>(h.gateBCode);
    w.put<int16_t>(h.frozen);
    w.put<int16_t>(h.dgsActive);
    w.put<int16_t>(h.dgsPoints);
    for (float v : {h.dgsAddGain, h.dgsAngle, h.dgsCrstEffDia, h.dgsProbeFreq, h.dgsDelayMM, h.dgsDelayUSVel,
                    h.dgsMatAtten, h.dgsTransferLoss})
        w.put<float>(v);
    w.put<int16_t>(h.dgsLastEquDia);
    // Both texts are cut or padded with spaces to ten bytes, so a 3-character name gets 7 spaces.
    // Reading does not trim them.
    w.bytes(h.dgsDiameter.left(10).leftJustified(10, ' '));
    w.bytes(h.dgsProbeName.left(10).leftJustified(10, ' '));
    for (float v : {h.dgsMetUSVel, h.dgsRange, h.dgsRefAtten, h.OldAngle})
        w.put<float>(v);
    w.put<int16_t>(h.OldCurve);
    w.put<int16_t>(h.OldDacMode);
    w.put<int16_t>(h.OldDacPoints);
    for (float v : {h.OldDispDelay, h.OldGain, h.dgsGain, h.OldProbDelay, h.OldRange, h.OldUSVel})
        w.put<float>(v);
    w.put<int16_t>(h.savedCurve);
    w.put<int32_t>(h.dacCurve);
    w.put<int32_t>(h.dacMode);
    w.put<int32_t>(h.dacPoints);
    return w.out;
}

namespace {

DigitizerBlockHead readHead(Reader& r)
{
    DigitizerBlockHead h;
    h.gateACode = r.get<int32_t>();
    h.gateBCode = r.get<int32_t>();
    h.frozen = r.get<int16_t>();
    h.dgsActive = r.get<int16_t>();
    h.dgsPoints = r.get<int16_t>();
    for (float* v : {&h.dgsAddGain, &h.dgsAngle, &h.dgsCrstEffDia, &h.dgsProbeFreq, &h.dgsDelayMM,
                     &h.dgsDelayUSVel, &h.dgsMatAtten, &h.dgsTransferLoss})
        *v = r.single();
    h.dgsLastEquDia = r.get<int16_t>();
    h.dgsDiameter = r.bytes(10);
    h.dgsProbeName = r.bytes(10);
    for (float* v : {&h.dgsMetUSVel, &h.dgsRange, &h.dgsRefAtten, &h.OldAngle})
        *v = r.single();
    h.OldCurve = r.get<int16_t>();
    h.OldDacMode = r.get<int16_t>();
    h.OldDacPoints = r.get<int16_t>();
    for (float* v : {&h.OldDispDelay, &h.OldGain, &h.dgsGain, &h.OldProbDelay, &h.OldRange, &h.OldUSVel})
        *v = r.single();
    h.savedCurve = r.get<int16_t>();
    h.dacCurve = r.get<int32_t>();
    h.dacMode = r.get<int32_t>();
    h.dacPoints = r.get<int32_t>();
    return h;
}

} // namespace

// Short input or a non-finite float is not reported here; fields past the end are zero.
// decodeDigitizerBlock uses readHead directly because it needs the reader's state.
DigitizerBlockHead decodeDigitizerHead(QByteArrayView bytes)
{
    Reader r(bytes, 0);
    return readHead(r);
}

// Ten bytes, with each flag as one byte ahead of its value. decodeDigitizerBlock reads them from
// version 1 on.
QByteArray encodeCurvature(const Curvature& c)
{
    Writer w;
    w.put<uint8_t>(c.curved ? 1 : 0);
    w.put<float>(c.diameter);
    w.put<uint8_t>(c.finite ? 1 : 0);
    w.put<float>(c.thickness);
    return w.out;
}

std::optional<DigitizerBlock> decodeDigitizerBlock(QByteArrayView bytes, qsizetype offset, int32_t version)
{
    Reader r(bytes, offset);
    DigitizerBlock b;
    b.head = readHead(r);
    const DigitizerBlockHead& h = b.head;
    // The counts must be checked before they size the reads below.
    if (!r.ok() || h.dgsPoints < 0 || h.dgsPoints > kMaxCurvePoints || h.dacPoints < 0
        || h.dacPoints > kMaxCurvePoints)
        return std::nullopt;
    // The DAC points come first in the block although the head lists the DGS count first. Three
    // points take 30 bytes.
    for (auto [store, n] : {std::pair{&b.dacPoints, int(h.dacPoints)}, {&b.dgsPoints, int(h.dgsPoints)}}) {
        const QByteArray raw = r.bytes(10 * qsizetype(n));
        *store = decodePoints(raw, n);
        if (!curvePointsHold(*store))
            r.fail();
    }
    // Counted from the start of `bytes`, not from `offset`, unlike b.length below.
    b.parameterOffset = r.pos();
    const QByteArray parameters = r.bytes(kDigitizerParameterBytes);
    if (!r.ok())
        return std::nullopt;
    // Every value of the records must be a number; the steps are any 16-bit value.
    static constexpr int kSizes[20] = {6, 6, 4, 6, 6, 6, 4, 6, 6, 6, 4, 6, 6, 4, 4, 6, 6, 6, 4, 6};
    qsizetype at = 0;
    for (int size : kSizes) {
        float v;
        std::memcpy(&v, parameters.data() + at, 4);
        if (!std::isfinite(qFromLittleEndian(v)))
            return std::nullopt;
        at += size;
    }
    b.display = qFromLittleEndian<float>(parameters.data() + kDisplayParameterOffset);

    qsizetype pictureLength = 0;
    // The picture block carries no kind of its own; a display value of 4 makes it a spectrum, so
    // the parameters have to be decoded first.
    const auto picture = decodePictureBlock(bytes, r.pos(), b.display == 4, pictureLength);
    if (!picture)
        return std::nullopt;
    b.picture = *picture;
    // The picture was read by a separate reader, so this one is set anew just behind it.
    r = Reader(bytes, r.pos() + pictureLength);
    if (version >= 1) {
        Curvature c;
        c.curved = r.get<uint8_t>() != 0;
        c.diameter = r.single();
        c.finite = r.get<uint8_t>() != 0;
        c.thickness = r.single();
        if (!r.ok())
            return std::nullopt;
        b.curvature = c;
    }
    b.length = r.pos() - offset;
    return b;
}

// With the 6-byte board name that the check expects, the head takes 1 + 4 + 6 + 1 + 4 = 16 bytes.
QByteArray encodeSettingsHead(float unitFactor)
{
    Writer w;
    w.put<uint8_t>(uint8_t(kVersionMark));
    w.put<int32_t>(kSettingsFileVersion);
    w.bytes(kSettingsBoardName);
    w.put<uint8_t>(0);
    w.put<float>(unitFactor);
    return w.out;
}

SettingsFile CheckSettingsFile(QByteArrayView bytes, float unitFactor)
{
    SettingsFile f;
    // Returns a copy of f with what was decoded so far, so callers must look at the fault before
    // using other fields.
    auto damaged = [&] {
        f.fault = SettingsFile::Fault::Damaged;
        return f;
    };
    if (bytes.size() > kMaxSettingsFileBytes)
        return damaged();
    Reader r(bytes, 0);
    qsizetype nameAt = 0;
    if (r.get<uint8_t>() == uint8_t(kVersionMark)) {
        f.version = r.get<int32_t>();
        // The mark and the 32-bit version take 5 bytes. A file without the mark begins with the
        // board name at 0 and keeps the default version.
        nameAt = 5;
    }
    if (!r.ok() || f.version < 0)
        return damaged();
    // A newer file is read by the newest layout known here and is still refused if its contents do
    // not fit that layout exactly.
    if (f.version > kSettingsFileVersion)
        f.version = kSettingsFileVersion;
    // Starting over at nameAt matters when there is no mark, because the byte read above was then
    // the first of the name.
    r = Reader(bytes, nameAt);
    if (r.bytes(6) != QByteArrayView(kSettingsBoardName) || !r.ok())
        return damaged();
    r.get<uint8_t>(); // unused
    f.unitFactor = r.get<float>();
    if (!r.ok())
        return damaged();
    // This return comes before the boards and the digitizer are decoded, so with OtherUnit only
    // the version and unit factor are filled in.
    if (f.unitFactor != unitFactor) {
        f.fault = SettingsFile::Fault::OtherUnit;
        return f;
    }
    f.pulserOffset = r.pos();
    // Before version 2 the pulser block lacks the 16-bit firing level and is 2 bytes shorter.
    f.receiverOffset = f.pulserOffset + (f.version >= 2 ? kPulserBlockBytes : kPulserBlockBytes - 2);
    const qsizetype digitizerOffset = f.receiverOffset + kReceiverBlockBytes;
    // The parameter values of both boards must be numbers.
    Reader boards(bytes, f.pulserOffset);
    static constexpr int kBoardSizes[8] = {4, 4, 6, 4, 6, 4, 4, 4}; // pulser then receiver, firing level apart
    // The eight records add up to 36 bytes, or 38 with the firing level after the fourth; the
    // position check below catches any disagreement with the block sizes.
    for (int i = 0; i < 8; ++i) {
        boards.single();
        boards.bytes(kBoardSizes[i] - 4);
        if (i == 3 && f.version >= 2)
            boards.get<int16_t>();
    }
    if (!boards.ok() || boards.pos() != digitizerOffset)
        return damaged();

    const auto digitizer = decodeDigitizerBlock(bytes, digitizerOffset, f.version);
    if (!digitizer)
        return damaged();
    f.digitizer = *digitizer;
    r = Reader(bytes, digitizerOffset + digitizer->length);
    if (f.digitizer.head.dgsActive != 0) {
        // The saved key is a self-delimiting block: a magic and its body length.
        constexpr qsizetype kBlockHead = 12;
        if (!r.has(kBlockHead) || QByteArrayView(bytes.data() + r.pos(), 8) != QByteArrayView("SRVKREG1"))
            return damaged();
        const quint32 body = qFromLittleEndian<quint32>(bytes.data() + r.pos() + 8);
        // The stored length is checked against the bytes left and the key size limit before
        // anything is copied.
        if (qsizetype(body) > r.remaining() - kBlockHead || kBlockHead + qint64(body) > reg::MaxKeyBlockSize)
            return damaged();
        // The 12-byte head is kept with the body, so a body of 100 bytes gives 112 here.
        f.preDGS = r.bytes(kBlockHead + qsizetype(body));
    }
    // The gain change has no marker: exactly four bytes left over mean it is present, none mean it
    // is absent, and any other rest makes the file damaged.
    if (r.remaining() == 4)
        f.gainChange = r.single();
    else if (r.remaining() != 0)
        return damaged();
    if (!r.ok())
        return damaged();
    return f;
}

} // namespace dravik36
