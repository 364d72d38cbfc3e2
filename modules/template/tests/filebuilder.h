#pragma once
// Composes inspection data files byte by byte, in the current layout and in
// the older ones, for the Reader's tests.
#include "datafile.h"
#include "palettes.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <array>

namespace tmpl::test {

struct FileSpec {
    int16_t version = 3;
    int32_t appId = 2;
    const char* signature = kSignature;
    QByteArray measUnit = "mm";
    float airBrnUS = 0.045f;
    QByteArray date = "1-Jan-2026";
    QByteArray jobNo = "J-17";
    int16_t jobNoCharset = 0;
    std::array<QByteArray, 19> texts{{{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                      "MWB45"}}; // Object … ProbeName
    int16_t probeAngle = 60;
    float probeDelay = 3.25f;
    std::array<float, 5> lengths{13.5f, 2.5f, 15.0f, 18.0f, 150.0f}; // ProbeXValue … PipeRadius
    bool pipeRadius = true; // false: a module without it, whose files skip lengths[4]
    float base = 180;
    int16_t skipNo = 3;
    float weldLength = 25;
    float heatAffectedZone = 2;
    int16_t hasActiveDac = 1;
    Palette palette = PseudoPalette();
    std::array<int16_t, 6> tail{1, 0, 35, 1, 1, 12}; // Root … SviwThreshold
    QByteArray image = "IMAGE-BLOCK";
    QByteArray defect = "DEF";
    std::array<float, kPRValues> pr{};
    QByteArray trailing; // after the pulser-receiver values, counted in the head's length
};

class Bytes {
public:
    Bytes& i16(int16_t v) { return raw(&v, 2); }
    Bytes& i32(int32_t v) { return raw(&v, 4); }
    Bytes& f32(float v) { return raw(&v, 4); }
    Bytes& text(const QByteArray& t, int16_t charset = 0)
    {
        i16(int16_t(t.size()));
        b.append(t);
        return i16(charset);
    }
    QByteArray b;

private:
    Bytes& raw(const void* p, int n)
    {
        b.append(static_cast<const char*>(p), n); // the test machine is little-endian, as the file
        return *this;
    }
};

inline QByteArray compose(const FileSpec& s)
{
    Bytes body;
    body.text(s.measUnit);
    if (s.version >= 2)
        body.f32(s.airBrnUS);
    body.text(s.date).text(s.jobNo, s.jobNoCharset);
    for (const QByteArray& t : s.texts)
        body.text(t);
    body.i16(s.probeAngle).f32(s.probeDelay);
    for (size_t i = 0; i < s.lengths.size(); ++i)
        if (i < 4 || s.pipeRadius)
            body.f32(s.lengths[i]);
    body.f32(s.base).i16(s.skipNo).f32(s.weldLength);
    if (s.version >= 3)
        body.f32(s.heatAffectedZone);
    else
        body.i16(int16_t(s.heatAffectedZone));
    body.i16(s.hasActiveDac);
    for (int32_t c : s.palette)
        body.i32(c);
    for (int16_t v : s.tail)
        body.i16(v);
    body.i32(int32_t(s.image.size())).b.append(s.image);
    body.i32(int32_t(s.defect.size())).b.append(s.defect);
    for (float v : s.pr)
        body.f32(v);
    body.b.append(s.trailing);

    const int32_t length = 20 + int32_t(body.b.size());
    Bytes head;
    head.i32(0).i32(length);
    head.i32(SignatureWord(s.signature, 0) ^ length).i32(SignatureWord(s.signature, 1) ^ length);
    head.i32((int32_t(uint16_t(s.version)) | (s.appId << 16)) ^ length);
    return head.b + body.b;
}

inline QByteArray Word32(int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The little-endian word at the offset, as Word32 wrote it.
inline int32_t Int32At(const QByteArray& b, qsizetype offset)
{
    return qFromLittleEndian<int32_t>(b.constData() + offset);
}

inline QByteArray SingleBytes(float v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray Patched(QByteArray b, qsizetype offset, const QByteArray& bytes)
{
    return b.replace(offset, bytes.size(), bytes);
}

// A file's head made anew for its bytes as they are now.
inline QByteArray Reheaded(QByteArray b, int16_t version, int32_t appId, const char* signature = kSignature)
{
    const int32_t L = int32_t(b.size());
    b.replace(4, 4, Word32(L));
    b.replace(8, 4, Word32(SignatureWord(signature, 0) ^ L));
    b.replace(12, 4, Word32(SignatureWord(signature, 1) ^ L));
    b.replace(16, 4, Word32((int32_t(uint16_t(version)) | (appId << 16)) ^ L));
    return b;
}

} // namespace tmpl::test
