/*
 * Turns a scan into the bytes of an image file and back. Writing appends the header fields in a
 * fixed order, packs the samples and the bitmap as two archives, and fills in the length fields
 * once the sizes are known. Reading takes the fields in the same order, brings older layouts up to
 * the current meaning, and computes the image layout from the geometry before it unpacks anything.
 * The order and the conditions of the optional fields must agree on both sides, since the file
 * carries no field names.
 */
#include "imagefile.h"

#include <system/codepage.h>
#include <zip/archive.h>

#include <QtEndian>
#include <cstring>

namespace zunder35 {

namespace {

const QString kAScans = QStringLiteral("ASCANS"), kMap = QStringLiteral("ZUNMAP");

// The tag's bytes: byte i is stored as ((c + 3 i) mod 256) xor 0xA5.
uint8_t encodeByte(uint8_t c, int i) { return uint8_t(((c + 3 * i) & 0xFF) ^ 0xA5); }
// Undoes encodeByte: 0x42 at position 1 is stored as 0xE0, and 0xE0 xor 0xA5 is 0x45, less 3 is
// 0x42. The mask wraps a negative difference back into a byte.
uint8_t decodeByte(uint8_t s, int i) { return uint8_t(((s ^ 0xA5) - 3 * i) & 0xFF); }

// Collects the file in memory, so that a length can be patched after the data it counts.
class Writer {
public:
    QByteArray bytes;
    template <class T>
    void put(T v)
    {
        T le = qToLittleEndian(v);
        bytes.append(reinterpret_cast<const char*>(&le), sizeof le);
    }
    void putFloat(float f)
    {
        // The float's bits travel as an integer, so the byte order conversion applies to them
        // unchanged.
        uint32_t u;
        std::memcpy(&u, &f, 4);
        put(u);
    }
    void putString(const QString& s)
    {
        // The length field is a signed 16-bit count of bytes in the system code page, not of
        // characters, so longer text is cut to 32767 bytes.
        const QByteArray b = sys::toSystem(s).left(32767);
        put(int16_t(b.size()));
        bytes.append(b);
    }
    // Overwrites four bytes that must already have been written.
    void patch32(qsizetype at, uint32_t v)
    {
        const uint32_t le = qToLittleEndian(v);
        std::memcpy(bytes.data() + at, &le, 4);
    }
};

// A failed read is remembered and makes all later reads yield zeros or empty values, so a caller
// can read many fields and test ok() once. The source bytes are held by reference and must outlive
// the reader.
class Reader {
public:
    explicit Reader(const QByteArray& b) : b_(b) {}
    bool ok() const { return ok_; }
    qsizetype pos() const { return pos_; }
    qsizetype remaining() const { return b_.size() - pos_; }
    QByteArrayView take(qsizetype n)
    {
        // Comparing with the remaining bytes, rather than adding n to the position, cannot
        // overflow.
        if (!ok_ || n < 0 || n > remaining()) {
            ok_ = false;
            return {};
        }
        QByteArrayView v(b_.constData() + pos_, n);
        pos_ += n;
        return v;
    }
    template <class T>
    T get()
    {
        const QByteArrayView v = take(sizeof(T));
        if (!ok_)
            return T{};
        T t;
        std::memcpy(&t, v.data(), sizeof t);
        return qFromLittleEndian(t);
    }
    float getFloat()
    {
        const uint32_t u = get<uint32_t>();
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    QString getString()
    {
        const int16_t n = get<int16_t>();
        // A negative length marks the failure here, and take then returns an empty view.
        if (n < 0)
            ok_ = false;
        return sys::fromSystem(take(n));
    }
    QString getUtf16()
    {
        const int16_t n = get<int16_t>();
        if (n < 0)
            ok_ = false;
        // The length counts 16-bit units, so twice as many bytes are taken.
        const QByteArrayView v = take(qsizetype(n) * 2);
        QString s(n, Qt::Uninitialized);
        for (int i = 0; ok_ && i < n; ++i)
            s[i] = QChar(qFromLittleEndian<uint16_t>(v.data() + i * 2));
        // As the system code page holds it.
        return ok_ ? sys::fromSystem(sys::toSystem(s)) : QString();
    }

private:
    const QByteArray& b_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

// One entry of the given name, without a password, inflating to at most limit bytes.
std::optional<QByteArray> singleEntry(const QByteArray& archive, const QString& name, qint64 limit)
{
    auto a = zip::Archive::fromBytes(archive);
    if (!a)
        return std::nullopt;
    const QStringList names = a->entryNames();
    // Both a wrong name and a second entry make the archive unacceptable.
    if (names.size() != 1 || names[0] != name)
        return std::nullopt;
    return a->getLimited(0, limit);
}

std::optional<QByteArray> packEntry(const QString& name, const QByteArray& data)
{
    zip::Archive a = zip::Archive::create();
    if (!a.put(name, data) || !a.commit())
        return std::nullopt;
    return a.bytes();
}

void convertInstrumentValues(std::array<float, 51>& v, bool mode08)
{
    static constexpr int kValue4[21] = {62, 22, 26, 50, 2, 28, 12, 20, 4, 56, 24, 40, 8, 48, 16, 32, 0, 49, 21, 51, 7};
    // An index of 0 to 20 is replaced by its table value, so 1 becomes 22; anything else stays as
    // read.
    const int b4 = rnd(v[4]);
    if (b4 >= 0 && b4 <= 20)
        v[4] = float(kValue4[b4]);
    // Zero is kept as it is; other values are mirrored about 32, so 10 becomes 22.
    if (rnd(v[14]) != 0)
        v[14] = float(rnd(32 - v[14]));
    if (!mode08) {
        // In this variant 0 to 3 go through the table and higher values are counted down from 111,
        // so 5 becomes 106.
        const int b = rnd(v[5]);
        static constexpr int kLow[4] = {117, 114, 112, 108};
        if (b > 3)
            v[5] = float(111 - b);
        else if (b >= 0)
            v[5] = float(kLow[b]);
        // A value below 0 stays as read.
    }
}

} // namespace

QByteArray encodeTag(bool mode08)
{
    const QByteArray tag = mode08 ? QByteArrayLiteral("TBi2008") : QByteArrayLiteral("TBi2005");
    QByteArray out(7, '\0');
    for (int i = 0; i < 7; ++i)
        out[i] = char(encodeByte(uint8_t(tag[i]), i));
    return out;
}

QByteArray decodeTag(QByteArrayView stored)
{
    QByteArray out(stored.size(), '\0');
    for (int i = 0; i < stored.size(); ++i)
        out[i] = char(decodeByte(uint8_t(stored[i]), i));
    return out;
}

std::optional<QByteArray> writeImageFile(const ImageHeader& h, bool mode08, const Layout& l,
                                         const ColumnStore& columns, const gdi::IndexedImage& image)
{
    Writer w;
    w.put(uint32_t(0)); // the length, written last
    w.bytes.append(encodeTag(mode08));
    // The constant is written, not h.version, because the fields below follow this version's
    // layout: the encoder name goes out as code page text, and the reader does not convert the
    // instrument values again.
    w.put(int32_t(kFileVersion));
    for (float v : h.instrument)
        w.putFloat(v);
    w.putString(h.date);
    w.putString(h.comments);
    w.put(h.charset);
    w.put(h.geometry.unit);
    w.putFloat(h.geometry.scanLength);
    w.putFloat(h.geometry.thickness);
    w.put(h.geometry.angle);
    w.put(h.geometry.skip);
    w.put(h.colorMode);
    w.put(h.time);
    // The reader makes the same test on the time it has just read, so the name must be left out
    // for other values.
    if (h.time == 0)
        w.putString(h.encoderName);
    w.put(h.rf);
    w.put(h.P);
    w.put(h.curveMode);
    if (h.curveMode != 0)
        for (int16_t p : h.curve)
            w.put(p);
    w.put(uint32_t(0)); // K
    // Marks where the first archive begins; its length field is the four bytes just before.
    const qsizetype o = w.bytes.size();

    QByteArray stream;
    stream.reserve(qsizetype(l.G) * h.P * 2);
    for (int c = 0; c < l.G; ++c) {
        // An empty column shrinks to a single -1. The reader recognises it by that first value, so
        // a column with data must not begin with -1.
        if (!columns.hasData(c)) {
            const int16_t none = qToLittleEndian<int16_t>(-1);
            stream.append(reinterpret_cast<const char*>(&none), 2);
            continue;
        }
        for (int16_t s : columns.column(c)) {
            const int16_t le = qToLittleEndian(s);
            stream.append(reinterpret_cast<const char*>(&le), 2);
        }
    }
    const auto ascans = packEntry(kAScans, stream);
    if (!ascans)
        return std::nullopt;
    w.bytes.append(*ascans);
    w.patch32(o - 4, uint32_t(w.bytes.size() - o));
    const auto map = packEntry(kMap, QByteArray(reinterpret_cast<const char*>(image.bits()), image.byteCount()));
    if (!map)
        return std::nullopt;
    w.bytes.append(*map);
    // The total includes these four bytes themselves, as the reader compares it with the size of
    // the whole file.
    w.patch32(0, uint32_t(w.bytes.size()));
    return w.bytes;
}

std::optional<LoadedImage> readImageFile(const QByteArray& bytes, bool mode08, int clientHeight)
{
    Reader r(bytes);
    // The stated length must match exactly, which rejects cut and extended files before anything
    // else is read.
    if (r.get<uint32_t>() != uint32_t(bytes.size()) || !r.ok())
        return std::nullopt;
    const QByteArray tag = decodeTag(r.take(7));
    if (!r.ok() || tag != (mode08 ? QByteArrayLiteral("TBi2008") : QByteArrayLiteral("TBi2005")))
        return std::nullopt;
    LoadedImage out;
    ImageHeader& h = out.header;
    h.version = r.get<int32_t>();
    for (float& v : h.instrument)
        v = r.getFloat();
    // Must run before the curve conversion further down, which writes into the same array.
    if (h.version >= 4)
        convertInstrumentValues(h.instrument, mode08);
    h.date = r.getString();
    h.comments = r.getString();
    // The charset field exists from version 3 on; for older files nothing may be consumed here.
    h.charset = h.version >= 3 ? r.get<int32_t>() : 0;
    h.geometry.unit = r.get<int32_t>();
    h.geometry.scanLength = r.getFloat();
    h.geometry.thickness = r.getFloat();
    h.geometry.angle = r.get<int16_t>();
    h.geometry.skip = r.get<int16_t>();
    h.colorMode = r.get<int16_t>();
    h.time = r.get<int16_t>();
    if (h.time == 0)
        h.encoderName = h.version >= 4 ? r.getUtf16() : r.getString();
    h.rf = r.get<int32_t>();
    h.P = r.get<int32_t>();
    if (h.version >= 2) {
        h.curveMode = r.get<int16_t>();
        if (h.curveMode != 0)
            for (int16_t& p : h.curve)
                p = r.get<int16_t>();
        if (h.version < 5 && h.curveMode != 0) {
            const int c = h.curveMode;
            // Versions 2 to 4 held a mode number that now becomes an offset: 5 gives 8, 9 gives 1
            // and 10 gives 3. The offset is stored with both signs and the mode becomes 1.
            const float o = c <= 1 ? 0.0f : c <= 8 ? float(2 * c - 2) : float(2 * c - 17);
            h.instrument[27] = o;
            h.instrument[28] = -o;
            h.instrument[29] = 0;
            h.curveMode = 1;
        }
    } else {
        h.curveMode = 0;
        h.instrument[27] = h.instrument[28] = h.instrument[29] = 0;
    }
    // One test covers all header reads above, before their values are used to size anything.
    if (!r.ok())
        return std::nullopt;
    // A geometry or a format that Initialize would refuse.
    if (!h.geometry.valid() || h.P <= 0)
        return std::nullopt;
    // The layout is not stored in the file; it is computed from the geometry, the sample count and
    // the current client height.
    auto layout = makeLayout(h.geometry, h.P, clientHeight);
    if (!layout)
        return std::nullopt;
    out.layout = std::move(*layout);
    const Layout& l = out.layout;

    const uint32_t K = r.get<uint32_t>();
    if (!r.ok() || qsizetype(K) > r.remaining())
        return std::nullopt;
    const QByteArrayView ascansBytes = r.take(qsizetype(K));
    // The limit is the size of a stream in which every column has data; an empty column only makes
    // it shorter.
    const auto stream = singleEntry(ascansBytes.toByteArray(), kAScans, qint64(l.G) * 2 * h.P);
    if (!stream)
        return std::nullopt;
    // The columns the stream holds are counted against its bytes first, so
    // that a store of the stated size is made only for a stream that fills it.
    std::vector<qsizetype> starts(size_t(l.G), -1);
    qsizetype at = 0;
    // With three columns of four samples and the middle one empty, the stream has 8 + 2 + 8 = 18
    // bytes, and the starts are 0, -1 and 10.
    for (int c = 0; c < l.G; ++c) {
        if (at + 2 > stream->size())
            return std::nullopt; // ends before the last column
        if (qFromLittleEndian<int16_t>(stream->constData() + at) == -1) {
            at += 2;
            continue;
        }
        if (at + qsizetype(h.P) * 2 > stream->size())
            return std::nullopt;
        starts[size_t(c)] = at;
        at += qsizetype(h.P) * 2;
    }
    if (at != stream->size())
        return std::nullopt; // runs past the last column
    out.columns = ColumnStore(l.G, h.P);
    std::vector<int16_t> samples(size_t(h.P));
    for (int c = 0; c < l.G; ++c) {
        // A start of -1 marks an empty column, which the new store is left without.
        if (starts[size_t(c)] < 0)
            continue;
        for (int i = 0; i < h.P; ++i)
            samples[size_t(i)] = qFromLittleEndian<int16_t>(stream->constData() + starts[size_t(c)] + i * 2);
        out.columns.set(c, samples);
    }

    // The second archive has no length field and takes whatever follows the first.
    const QByteArrayView mapBytes = r.take(r.remaining());
    const auto map = singleEntry(mapBytes.toByteArray(), kMap, qint64(l.H) * l.R);
    if (!map)
        return std::nullopt;
    // Only an upper limit is asked for, so the bitmap may be shorter than the layout's image and a
    // user must check its size.
    out.bitmap = *map;
    return out;
}

} // namespace zunder35
