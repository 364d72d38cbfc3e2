#pragma once
// A block of bytes as the byte array a module's SaveDataFile takes.
#include <vb/array.h>

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace testsupport {

inline vb::Array<uint8_t> vbBytes(const QByteArray& block)
{
    return vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(block.begin(), block.end()));
}

} // namespace testsupport
