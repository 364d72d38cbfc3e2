#pragma once
// A file written whole for another writer to take in: a control's data that
// a module copies into a data file of its own.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace sys {

// Writes bytes as the whole content of the file at a host path: beside it
// under "<name>.XXXXXX" and renamed over it, so that a failed write leaves
// what was there (and a write cut short, a temporary the next replacing
// file's open in that folder removes). Not forced to the disk: the file that
// takes these bytes in is, and this one goes once they are copied. False
// when it could not be written.
bool writeWholeFile(const QString& hostPath, const QByteArray& bytes);
// The same with the content written by `write` into the file it is given
// (false from it: nothing replaced).
bool writeWholeFile(const QString& hostPath, const std::function<bool(QIODevice&)>& write);

} // namespace sys
