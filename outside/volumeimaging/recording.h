#pragma once
// What a volume imaging control records: the ticks of the probe's track and the
// indications found, and the little-endian reader and writer its image blocks
// are made with. Each control lays out its own block; the reader refuses a
// block whose counts run past its bytes (see NOTES.md).
#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace volumeimaging {

// One acquisition tick: where the probe was, how it was turned, the noise flag
// and, where the control keeps them, the echo level and the trace.
struct Tick {
    float l = 0, x = 0, swivelAbs = 0, swivel = 0;
    int16_t noise = 0, level = -1;
    std::vector<int16_t> trace;
    bool operator==(const Tick&) const = default;
};

// An indication at its place, with its level index: class 0 (+12 dB) ... 12 (-12 dB).
struct Indication {
    float l = 0, x = 0, depth = 0;
    int16_t size = 0;
    bool operator==(const Indication&) const = default;
};

inline constexpr int16_t kLevels = 13;
inline constexpr int16_t kNoFiltration = 12;
// The longest trace a tick keeps; a longer one is cut.
inline constexpr int kMaxTrace = 1024;

// Whether filtration level `filtration` keeps an indication of level index `size`.
// Index c holds the echoes the legend labels "<= 12 - 2c dB" (above 10 - 2c dB);
// level L ("> 12 - 2L dB") keeps the indices above its label, 0 … L - 1, and
// kNoFiltration all of them.
inline bool keeps(int16_t filtration, int16_t size)
{
    return filtration >= kNoFiltration || size < filtration;
}

inline constexpr uint32_t kNoTick = 0xFFFFFFFF;

struct Recording {
    std::vector<Tick> ticks;
    std::vector<Indication> indications;
    // The tick each indication came with, where known (kNoTick, or none past the end): a window hands a
    // tick's echoes before its track point, so it is the tick recorded next after the indication.
    std::vector<uint32_t> indicationTicks;

    void clearImage()
    {
        ticks.clear();
        indications.clear();
        indicationTicks.clear();
    }
    // The tick whose beam gave indication i, or nullptr when it is not known.
    const Tick* tickOf(size_t i) const
    {
        const uint32_t t = i < indicationTicks.size() ? indicationTicks[i] : kNoTick;
        return t < ticks.size() ? &ticks[t] : nullptr;
    }
};

class BlockWriter {
public:
    void raw(const char* p, int n) { out.append(p, n); }
    void u16(uint16_t v) { put(v); }
    void i16(int16_t v) { put(v); }
    void u32(uint32_t v) { put(v); }
    void i32(int32_t v) { put(v); }
    void f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        put(bits);
    }
    void i16s(std::span<const int16_t> values)
    {
        // The block is little-endian, as this machine's memory is: a trace goes
        // in as one copy, not value by value.
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            if (!values.empty())
                out.append(reinterpret_cast<const char*>(values.data()), qsizetype(values.size_bytes()));
        } else {
            for (int16_t v : values)
                i16(v);
        }
    }
    void f32s(std::span<const float> values)
    {
        for (float v : values)
            f32(v);
    }
    QByteArray out;

private:
    template <class T>
    void put(T v)
    {
        const T le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), sizeof le);
    }
};

class BlockReader {
public:
    explicit BlockReader(QByteArrayView b) : b_(b) {}
    // Whether n more bytes remain.
    bool has(qsizetype n) const { return n >= 0 && b_.size() - pos_ >= n; }
    // Whether `count` records of at least `recordBytes` each can remain: a count
    // is checked against the bytes before anything is allocated for it.
    bool fits(uint64_t count, qsizetype recordBytes) const
    {
        return recordBytes > 0 && count <= uint64_t(b_.size() - pos_) / uint64_t(recordBytes);
    }
    bool magic(const char (&m)[4]);
    // The next n bytes as they stand.
    bool raw(qsizetype n, QByteArray& out)
    {
        if (!has(n))
            return false;
        out = b_.sliced(pos_, n).toByteArray();
        pos_ += n;
        return true;
    }
    bool u16(uint16_t& v) { return get(v); }
    bool i16(int16_t& v) { return get(v); }
    bool u32(uint32_t& v) { return get(v); }
    bool i32(int32_t& v) { return get(v); }
    bool f32(float& v);
    // Every value of a fixed set, or false when they run past the block.
    bool i16s(std::span<int16_t> values)
    {
        const qsizetype n = qsizetype(values.size()) * 2;
        if (!has(n))
            return false;
        if (n == 0)
            return true; // an empty set may come with no storage at all
        // In one piece: a TOFD scan holds some 16 million of them.
        qFromLittleEndian<int16_t>(b_.data() + pos_, qsizetype(values.size()), values.data());
        pos_ += n;
        return true;
    }
    bool f32s(std::span<float> values)
    {
        return std::all_of(values.begin(), values.end(), [this](float& v) { return f32(v); });
    }
    bool atEnd() const { return pos_ == b_.size(); }

private:
    template <class T>
    bool get(T& v)
    {
        if (!has(sizeof v))
            return false;
        v = qFromLittleEndian<T>(b_.data() + pos_);
        pos_ += sizeof v;
        return true;
    }
    QByteArrayView b_;
    qsizetype pos_ = 0;
};

// A tick with its trace in a block: L, X, |swivel|, swivel (singles), noise flag, level and the trace length
// (16-bit, at most kMaxTrace), then the trace.
inline constexpr qsizetype kTracedTickBytes = 4 * 4 + 3 * 2;
void writeTracedTicks(BlockWriter& w, const std::vector<Tick>& ticks);
// `count` ticks read into `out`; false when they run past the block or a trace is too long.
bool readTracedTicks(BlockReader& r, uint64_t count, std::vector<Tick>& out);

// A DAC curve in a block: its point count (0 or kDacPoints, 16-bit) and the points.
inline constexpr int kDacPoints = 400;
void writeDac(BlockWriter& w, const std::vector<int16_t>& dac);
bool readDac(BlockReader& r, std::vector<int16_t>& dac);

// The indication record of every block: L, X, depth (singles) and the level index (16-bit).
inline constexpr qsizetype kIndicationBytes = 3 * 4 + 2;
void writeIndications(BlockWriter& w, const std::vector<Indication>& indications);
// `count` records read into `out`; false when they run past the block or a level index is out of range.
bool readIndications(BlockReader& r, uint64_t count, std::vector<Indication>& out);
// A block of indications alone: its magic, the 16-bit version 2, the 32-bit count, the records and then
// each record's tick (32-bit index into the image block's ticks, kNoTick when not known).
QByteArray indicationBlock(const char (&magic)[4], const std::vector<Indication>& indications,
                           const std::vector<uint32_t>& ticks);
// The indications of such a block (and, into `ticks`, their ticks; a version 1 block, without them, is read
// with none known), or nothing when anything in it does not fit.
std::optional<std::vector<Indication>> readIndicationBlock(const char (&magic)[4], QByteArrayView block,
                                                           std::vector<uint32_t>* ticks = nullptr);

} // namespace volumeimaging
