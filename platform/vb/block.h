#pragma once
// A large byte array for a block read from a file.
#include "vb/array.h"

#include <cstdint>

namespace vb {

// Bytes 0 … count - 1, all zero, as ReDim gives them. A block of megabytes
// takes its memory in large pages where the system offers them: touching
// it page by page costs more than reading the file into it.
Array<uint8_t> ZeroedBlock(int32_t count);

} // namespace vb
