#pragma once
// The inspection data file (.t06): a 20-byte head written last (a random
// number, the length L, the signature and the version words, each word XOR
// L), then the parameter records, the palette and what the module's
// FileLayout puts after them: the two blocks of the imaging control and the
// 51 pulser-receiver values; or the values and one block; or the values, an
// int32 holding its own offset and the data the control appends itself.
#include <modules/template/interface/datafilehead.h>
#include <vb/array.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace tmpl {

inline constexpr int kPRValues = 51;

// A file a control wrote (opened read only: a missing one raises 53 and is
// not made) put whole as a block of the data file being written (#f)
// at pos: its length, then its bytes, copied from file to file rather than
// through a buffer; pos moves past it. Answers the length.
int32_t PutFileBlock(int16_t f, int32_t& pos, const QString& path);

} // namespace tmpl
