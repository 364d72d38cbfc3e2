/*
 * Wraps a payload in a ten-byte head and takes it out again, in memory, on a device or at the end
 * of a file. headOf builds the head for frameBlock and writeFramed; unframedView and readFramed
 * check the same fields in the same order, so a change to one side must be made on the other.
 * appendBlock and readBlock add the file handling.
 */
#include "appendedblock.h"

#include <system/paths.h>

#include <QFile>
#include <QFileInfo>

namespace mapimaging {

namespace {

// Magic, version and length as headOf writes them; a payload of 100 bytes makes a block of 110
// with 100 in its length field.
constexpr qsizetype kHead = 4 + 2 + 4;

// The host file a path names: a Windows path of the system, else as given.
QString fileOf(const QString& path)
{
    const QString host = sys::hostPath(path);
    return host.isEmpty() ? path : host;
}

} // namespace

namespace {

QByteArray headOf(const BlockKind& kind, qsizetype payloadSize)
{
    BlockWriter w;
    for (char c : kind.magic)
        w.put(uint8_t(c));
    w.put(kind.version);
    w.put(uint32_t(payloadSize));
    return w.bytes();
}

} // namespace

QByteArray frameBlock(const BlockKind& kind, QByteArrayView payload)
{
    // One copy of the payload: a map's block runs to megabytes.
    QByteArray block;
    block.reserve(kHead + payload.size());
    block.append(headOf(kind, payload.size()));
    block.append(payload);
    return block;
}

bool writeFramed(QIODevice& device, const BlockKind& kind, QByteArrayView payload)
{
    const QByteArray head = headOf(kind, payload.size());
    // An empty payload is a valid block of the head alone, so no second write is made.
    return device.write(head) == head.size()
           && (payload.isEmpty() || device.write(payload.data(), payload.size()) == payload.size());
}

std::optional<QByteArrayView> unframedView(const BlockKind& kind, QByteArrayView bytes)
{
    if (bytes.size() < kHead || std::memcmp(bytes.data(), kind.magic, 4) != 0)
        return std::nullopt;
    BlockReader r(bytes.sliced(4));
    uint16_t version = 0;
    uint32_t length = 0;
    r.get(version);
    r.get(length);
    if (version != kind.version || length != uint64_t(bytes.size() - kHead))
        return std::nullopt;
    // The view points into the caller's bytes, which must outlive it.
    return bytes.sliced(kHead);
}

std::optional<QByteArray> unframeBlock(const BlockKind& kind, QByteArrayView bytes)
{
    const std::optional<QByteArrayView> payload = unframedView(kind, bytes);
    return payload ? std::optional<QByteArray>(payload->toByteArray()) : std::nullopt;
}

bool appendBlock(const QString& path, const BlockKind& kind, QByteArrayView payload)
{
    const QString file = fileOf(path);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray block = frameBlock(kind, payload);
    // QFile buffers what it is given, so the flush is needed for a late write failure to be
    // reported here.
    return f.write(block) == block.size() && f.flush();
}

std::optional<QByteArray> readBlock(const QString& path, int64_t offset, const BlockKind& kind)
{
    const QString file = fileOf(path);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return std::nullopt;
    QFile f(file);
    // Offset 1 is the file's first byte, position 0; the file's size is the last offset accepted.
    if (!f.open(QIODevice::ReadOnly) || offset < 1 || offset > f.size() || !f.seek(offset - 1))
        return std::nullopt;
    return readFramed(f, kind);
}

std::optional<QByteArray> readFramed(QIODevice& device, const BlockKind& kind)
{
    // The head first: its length must be what remains, and within bounds,
    // before a byte of the payload is read.
    const QByteArray head = device.read(kHead);
    if (head.size() < kHead || std::memcmp(head.constData(), kind.magic, 4) != 0)
        return std::nullopt;
    BlockReader r(QByteArrayView(head).sliced(4));
    uint16_t version = 0;
    uint32_t length = 0;
    r.get(version);
    r.get(length);
    // The position now lies behind the head, so this counts the payload alone; a byte too many in
    // the file is refused like one too few.
    const qint64 remaining = device.size() - device.pos();
    if (version != kind.version || length > kMaxPayload || qint64(length) != remaining)
        return std::nullopt;
    QByteArray payload = device.read(length);
    if (payload.size() != qsizetype(length))
        return std::nullopt;
    return payload;
}

} // namespace mapimaging
