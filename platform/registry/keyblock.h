#pragma once
// The saved-key block: a key's values and sub-keys as one self-delimiting
// byte string. Layout (little-endian):
//   "SRVKREG1", u32 body length, body = key record of the saved key
//   key record: u32 value count, values, u32 sub-key count, sub-keys
//   value: u16 name length, UTF-8 name, u32 type, u32 data length, data
//   sub-key: u16 name length, UTF-8 name, key record
// Decoding checks every length and count against the bytes that remain and
// against the limits below, so that a block can only ever describe keys and
// values below the key it is loaded under.
#include <registry/storeimpl.h>

#include <QByteArrayView>
#include <vector>

namespace reg {

// No instrument setting comes near these; a block past them is a damaged one
// (or one made to keep the window thread busy for seconds).
inline constexpr int MaxBlockDepth = MaxKeyDepth;     // sub-key levels below the saved key
inline constexpr qint64 MaxBlockValueSize = 1 << 20; // bytes of one value
inline constexpr qint64 MaxBlockItems = 16384;       // values and sub-keys, all levels
inline constexpr qint64 MaxBlockSize = MaxKeyBlockSize;

struct BlockKey {
    QString name;
    std::vector<ValueRow> values;
    std::vector<BlockKey> children;
};

// ERROR_SUCCESS, or ERROR_INVALID_PARAMETER for a subtree deeper than the limit.
LONG encodeBlock(StoreImpl& store, qint64 key, QByteArray* block);
// ERROR_SUCCESS or ERROR_BADDB; *depth (when given) gets the deepest
// sub-key level of the block (0: values only).
LONG decodeBlock(QByteArrayView block, BlockKey* root, int* depth = nullptr);
// Adds the block's values and sub-keys below `key` (which is empty).
void writeBlock(StoreImpl& store, qint64 key, const BlockKey& root);

} // namespace reg
