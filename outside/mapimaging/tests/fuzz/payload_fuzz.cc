// Fuzz target of a map control's data block: PAYLOAD_HEADER declares
// PAYLOAD_TYPE, whose fromPayload reads the payload of the framed block and
// whose payload() writes it. Whatever the bytes, the reader stays inside them
// and either refuses them or gives a map that writes back to as many bytes,
// which read back as the same map. (Not byte for byte: a map keeps its cells
// in its own order, whatever order a block lists them in.)
#include PAYLOAD_HEADER

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto map = PAYLOAD_TYPE::fromPayload(bytes)) {
        const QByteArray written = map->payload();
        if (written.size() != bytes.size())
            std::abort();
        const auto again = PAYLOAD_TYPE::fromPayload(written);
        if (!again || again->payload() != written)
            std::abort();
    }
    return 0;
}
