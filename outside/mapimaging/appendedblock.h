#pragma once
// The framing of the data a map control appends to a closed data file and
// reads back from a 1-based offset: a four-byte magic, a 16-bit version, the
// 32-bit length of the payload, the payload (all little-endian). The block
// runs to the end of the file: a reader takes the bytes from the offset to
// the end and refuses them whole when the magic, the version or the length
// does not match them. The payload's own fields are read through
// BlockReader, which checks every count against the bytes that remain.
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace mapimaging {

struct BlockKind {
    char magic[4];
    uint16_t version;
};

// The whole block for a payload.
QByteArray frameBlock(const BlockKind& kind, QByteArrayView payload);
// The same block written to a device, the payload straight from where it
// lies; false when a write fails.
bool writeFramed(QIODevice& device, const BlockKind& kind, QByteArrayView payload);
// The payload of a block that fills `bytes` exactly, or nothing.
std::optional<QByteArray> unframeBlock(const BlockKind& kind, QByteArrayView bytes);
// The same payload where it lies in `bytes` (as a file mapped whole), not copied.
std::optional<QByteArrayView> unframedView(const BlockKind& kind, QByteArrayView bytes);

// Appends the block to the end of an existing file (a Windows path of the
// system, or a host path); false when the file is missing or the write fails.
// A missing file is never created.
bool appendBlock(const QString& path, const BlockKind& kind, QByteArrayView payload);
// The payload of the block that starts at the 1-based offset of the file and
// runs to its end; nothing for a missing file, an offset outside it or a
// damaged block.
std::optional<QByteArray> readBlock(const QString& path, int64_t offset, const BlockKind& kind);
// The payload of the block from the device's position to its end, the head
// checked against the bytes that remain and kMaxPayload before the payload is
// read (a hostile length costs nothing); nothing for a damaged block.
std::optional<QByteArray> readFramed(QIODevice& device, const BlockKind& kind);
// The largest payload a map control writes, with a wide margin.
inline constexpr uint32_t kMaxPayload = 256u << 20;

// Little-endian fields of a payload.
class BlockWriter {
public:
    template <class T>
        requires std::is_arithmetic_v<T>
    void put(T v)
    {
        if constexpr (std::is_same_v<T, float>) {
            uint32_t u;
            std::memcpy(&u, &v, 4);
            put(u);
        } else {
            const T le = qToLittleEndian(v);
            bytes_.append(reinterpret_cast<const char*>(&le), sizeof le);
        }
    }
    template <class T>
    void putAll(std::span<const T> values)
    {
        // The block is little-endian, as this machine's memory is: a trace goes
        // in as one copy, not value by value.
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && std::is_arithmetic_v<T>) {
            if (!values.empty())
                bytes_.append(reinterpret_cast<const char*>(values.data()), qsizetype(values.size_bytes()));
        } else {
            for (const T& v : values)
                put(v);
        }
    }
    const QByteArray& bytes() const { return bytes_; }
    // Room for `size` bytes in all, so that a large payload is laid out once.
    void reserve(qsizetype size) { bytes_.reserve(size); }

private:
    QByteArray bytes_;
};

class BlockReader {
public:
    explicit BlockReader(QByteArrayView bytes) : bytes_(bytes) {}

    template <class T>
        requires std::is_arithmetic_v<T>
    bool get(T& v)
    {
        if (!ok_ || remaining() < sizeof(T))
            return ok_ = false;
        if constexpr (std::is_same_v<T, float>) {
            uint32_t u = qFromLittleEndian<uint32_t>(bytes_.data() + pos_);
            std::memcpy(&v, &u, 4);
        } else {
            v = qFromLittleEndian<T>(bytes_.data() + pos_);
        }
        pos_ += sizeof(T);
        return true;
    }
    // `count` values, refused (and the reader failed) when the count is
    // negative or more than the bytes left hold.
    template <class T>
    bool getAll(std::vector<T>& out, int64_t count)
    {
        if (!ok_ || count < 0 || uint64_t(count) > remaining() / sizeof(T))
            return ok_ = false;
        out.resize(size_t(count));
        if (count == 0) // an empty vector may hold no storage at all
            return true;
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && std::is_arithmetic_v<T>) {
            std::memcpy(out.data(), bytes_.data() + pos_, size_t(count) * sizeof(T));
            pos_ += size_t(count) * sizeof(T);
        } else {
            for (T& v : out)
                get(v);
        }
        return ok_;
    }
    template <class T, size_t N>
    bool getAll(std::span<T, N> out)
    {
        for (T& v : out)
            if (!get(v))
                return false;
        return true;
    }
    size_t remaining() const { return size_t(bytes_.size()) - pos_; }
    bool ok() const { return ok_; }
    // Every byte read and nothing refused.
    bool done() const { return ok_ && remaining() == 0; }

private:
    QByteArrayView bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace mapimaging
