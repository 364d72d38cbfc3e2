#pragma once
// A little-endian value of type T at offset of a byte string (a file's or a
// saved key's record).
#include <QByteArray>
#include <QtEndian>

namespace dravik36::test {

template <class T>
T at(const QByteArray& b, qsizetype offset)
{
    return qFromLittleEndian<T>(b.data() + offset);
}

} // namespace dravik36::test
