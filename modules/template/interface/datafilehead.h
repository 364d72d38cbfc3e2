#pragma once
// The head of an inspection data file (.t06), as the modules write it and
// their Readers and the host read it: five little-endian 32-bit words, a
// random number, the file's length L, the two words of the signature and the
// version word (the file layout's version in the low half, the module's
// number in the high half), each of the last three XOR L.
#include <cstdint>
#include <optional>

namespace tmpl {

inline constexpr int kHeadSize = 20;
// The signature written, and the older one readers also accept.
inline constexpr char kSignature[] = "SRVK2006";
inline constexpr char kOlderSignature[] = "SRVK2005";

// Characters 1-4 (first word) or 5-8 (second word) of a signature, character 1 in the low byte.
constexpr int32_t SignatureWord(const char* signature, int word)
{
    uint32_t w = 0;
    for (int i = 3; i >= 0; --i)
        w = (w << 8) | uint8_t(signature[4 * word + i]);
    return int32_t(w);
}

struct DataFileHead {
    int16_t layout = 0; // the file layout's version
    int16_t module = 0; // the module's number (its AppID)
};

// What the head's five words (as stored, each read as a little-endian 32-bit
// word) tell of a file of `fileSize` bytes: its layout and module, where the
// length they hold is the file's (within the 32 bits the head has) and the
// signature is one of the two known; nothing otherwise.
constexpr std::optional<DataFileHead> DecodeHead(const int32_t (&words)[5], int64_t fileSize)
{
    if (fileSize < kHeadSize || fileSize > INT32_MAX || words[1] != int32_t(fileSize))
        return std::nullopt;
    const int32_t length = words[1];
    const auto signedWith = [&](const char* signature) {
        return (words[2] ^ length) == SignatureWord(signature, 0) && (words[3] ^ length) == SignatureWord(signature, 1);
    };
    if (!signedWith(kSignature) && !signedWith(kOlderSignature))
        return std::nullopt;
    const uint32_t versions = uint32_t(words[4] ^ length);
    return DataFileHead{int16_t(versions & 0xFFFF), int16_t(versions >> 16)};
}

// The same from the head's first kHeadSize bytes as they lie in the file.
constexpr std::optional<DataFileHead> DecodeHead(const unsigned char (&bytes)[kHeadSize], int64_t fileSize)
{
    int32_t words[5] = {};
    for (int w = 0; w < 5; ++w)
        words[w] = int32_t(uint32_t(bytes[4 * w]) | uint32_t(bytes[4 * w + 1]) << 8 | uint32_t(bytes[4 * w + 2]) << 16
                           | uint32_t(bytes[4 * w + 3]) << 24);
    return DecodeHead(words, fileSize);
}

} // namespace tmpl
