#pragma once
// VB file access by file number: Open/Close, binary and random-access files
// with 1-based positions (Put/Get), sequential text files (Print/Line
// Input), and files that replace their target only when they are closed.
// Paths are Windows paths (see system/paths.h). Errors are vb::Error with
// VB's numbers: 52 bad file number, 53 file not found, 54 bad file mode,
// 55 file already open, 59 bad record length, 62 input past end of file,
// 57 device I/O error, 61 disk full, 63 bad record number, 67 too many
// files, 75 path/file access error, 76 path not found.
//
// Writes that follow each other are buffered and reach the system together
// (at a seek elsewhere, a read or the close); a write the system refuses
// then is raised there as any write's (61 on a full disk), and again at the
// number's next write, length asked or close: a file with a write that
// failed is not whole, and a replacing file never takes its target's place.
//
// Layouts, little-endian as VB writes them: Byte 1, Integer and Boolean 2,
// Long and Single 4, Double, Currency and Date 8 bytes; a string is its
// characters as single bytes in the system code page (a fixed-length
// string padded with blanks); arrays are their elements one after another.
// A variable-length string in a random-access file is preceded by its
// 16-bit length. A Variant is its 16-bit type code followed by its value
// (a string value with its 16-bit length) in either kind of file.
// Get past the end of a file reads zeros (a Variant: Empty) and sets Eof.
#include <vb/array.h>
#include <vb/bool.h>
#include <vb/currency.h>
#include <vb/date.h>

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <limits>
#include <memory>

namespace vb {

class Variant;

enum class OpenMode { Input, Output, Append, Binary, Random };
enum class Access { Default, Read, Write, ReadWrite };

// The position argument left out ("Put #f, , value"): the current position.
inline constexpr int32_t NextPos = std::numeric_limits<int32_t>::min();

// String * n: always n characters, padded with blanks or cut.
class FixedString {
public:
    explicit FixedString(int length, const QString& text = {});
    int length() const { return length_; }
    const QString& text() const { return text_; }
    void setText(const QString& text);

private:
    int length_;
    QString text_;
};

// The lowest file number not in use (1..255); 67 when none is free.
int16_t FreeFile();

// Open path For mode [Access access] As #fileNumber [Len = recordLength].
// Input needs an existing file; Output creates or empties it; Append
// creates it or goes to its end; Binary and Random create a missing file
// unless access is Read (then 53). recordLength: Random 128 when 0.
void Open(const QString& path, OpenMode mode, int16_t fileNumber, int32_t recordLength = 0,
          Access access = Access::Default);

// Opens a file (Binary, Random or Output) that replaces path only when it is
// closed: it is written beside path under a temporary name and renamed over
// it by Close. Until then path keeps its old content, and so it does when
// the file is discarded or the process ends first. The savers of data and
// settings files use this.
void OpenReplacing(const QString& path, OpenMode mode, int16_t fileNumber, int32_t recordLength = 0);
// The Windows path of the temporary file an OpenReplacing file is written to,
// its bytes flushed, so that another writer (a control appending its own
// data, AppendingTo) can add to it before the file takes its target's place;
// what that writer adds counts in LOF and stays. 54 for a file opened
// otherwise; a write still buffered that the system refuses is raised here.
QString ReplacingTemporary(int16_t fileNumber);
// Another writer's way into such a temporary of a file still open, by its
// Windows path: a device that writes after what the file holds, as the file
// number's own writes go (each handed to the disk as it is made, so that
// Close waits only for the last). A write it cannot make fails (-1); the
// file number raises that failure at its next use (61 on a full disk), and
// what the device added is cut off when it goes. Null for any other path: a
// file being written that another writer adds to, not one to replace.
std::unique_ptr<QIODevice> AppendingTo(const QString& path);

// A file beside path for another writer to fill and a save to read back (a
// control that writes its own data to a file of its own): made empty under
// the name the replacing files' temporaries have, so that a save killed
// before its end leaves nothing that the next open in that folder does not
// remove; removed when the object goes (its name at once, its blocks freed
// on the worker of system/release.h). 75 when none can be made, 76 when the
// folder is missing.
class TemporaryBeside {
public:
    explicit TemporaryBeside(const QString& path);
    ~TemporaryBeside();
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;
    // Its Windows path.
    const QString& path() const { return path_; }

private:
    QString path_, host_;
};

// Close #fileNumber. A replacing file takes its target's place now (forced
// to the disk, renamed over it, the folder forced too; the file it replaced
// is freed afterwards on the worker of system/release.h); when that fails
// the target keeps its old content and 75 is raised (61 on a full disk, or
// the number of a write of the file that failed before).
void Close(int16_t fileNumber);
// Close: every open file.
void Close();
// Closes without taking the target's place (a replacing file); for any
// other file the same as Close.
void Discard(int16_t fileNumber);

// The length of an open file in bytes, 64-bit: a file past 4 GiB is not
// mistaken for a small one. It counts what the number wrote, still buffered
// or not, and writes nothing out.
int64_t LOF(int16_t fileNumber);
// Seek(n): the position of the next read or write (a byte, 1-based; in a
// random-access file the record number).
int32_t Seek(int16_t fileNumber);
// Seek #n, position.
void Seek(int16_t fileNumber, int32_t position);
// Loc(n): the last byte (record) read or written.
int32_t Loc(int16_t fileNumber);
// EOF(n): at the end of a text file; in a binary or random-access file,
// the last Get could not read all it wanted.
Bool Eof(int16_t fileNumber);

// Put #f, position, value. In a random-access file the position is a record
// number; the value starts the record, and the rest of the record is zero.
void Put(int16_t f, int32_t position, uint8_t v);
void Put(int16_t f, int32_t position, int16_t v);
void Put(int16_t f, int32_t position, int32_t v);
void Put(int16_t f, int32_t position, float v);
void Put(int16_t f, int32_t position, double v);
void Put(int16_t f, int32_t position, Bool v);
void Put(int16_t f, int32_t position, Currency v);
void Put(int16_t f, int32_t position, Date v);
void Put(int16_t f, int32_t position, const QString& v);
void Put(int16_t f, int32_t position, const FixedString& v);
void Put(int16_t f, int32_t position, const Variant& v);
// Bytes as they stand (a text already converted with its own code page).
void Put(int16_t f, int32_t position, const QByteArray& v);
void Put(int16_t f, int32_t position, const Array<uint8_t>& v);
void Put(int16_t f, int32_t position, const Array<int16_t>& v);
void Put(int16_t f, int32_t position, const Array<int32_t>& v);
void Put(int16_t f, int32_t position, const Array<float>& v);
void Put(int16_t f, int32_t position, const Array<double>& v);
void Put(int16_t f, int32_t position, bool v) = delete; // say Bool or an integer type

// Get #f, position, variable. A variable-length string, a byte buffer and
// an array read as many characters, bytes or elements as they hold (in a
// random-access file a string reads its length first).
void Get(int16_t f, int32_t position, uint8_t& v);
void Get(int16_t f, int32_t position, int16_t& v);
void Get(int16_t f, int32_t position, int32_t& v);
void Get(int16_t f, int32_t position, float& v);
void Get(int16_t f, int32_t position, double& v);
void Get(int16_t f, int32_t position, Bool& v);
void Get(int16_t f, int32_t position, Currency& v);
void Get(int16_t f, int32_t position, Date& v);
void Get(int16_t f, int32_t position, QString& v);
void Get(int16_t f, int32_t position, FixedString& v);
void Get(int16_t f, int32_t position, Variant& v);
void Get(int16_t f, int32_t position, QByteArray& v);
void Get(int16_t f, int32_t position, Array<uint8_t>& v);
void Get(int16_t f, int32_t position, Array<int16_t>& v);
void Get(int16_t f, int32_t position, Array<int32_t>& v);
void Get(int16_t f, int32_t position, Array<float>& v);
void Get(int16_t f, int32_t position, Array<double>& v);

// How CopyBytes copies: from file to file by the system (page to page, not
// through this process), or read and written in large pieces, which lays the
// target out in large pages for a reader that maps it next (the system's
// copy leaves it in small ones, much slower to map and read).
enum class CopyBy { System, Pieces };

// Put #to, toPosition, the n bytes of binary file #from at fromPosition,
// copied by the system where it can, else in pieces. Both positions move past
// the bytes as a Get and a Put of them would; 62 when #from ends before n
// bytes (what was copied stays written).
void CopyBytes(int16_t from, int32_t fromPosition, int16_t to, int32_t toPosition, int64_t n,
               CopyBy by = CopyBy::System);

// Print #f, text (with newLine false: Print #f, text;). Lines end in CR LF.
void Print(int16_t f, const QString& text, bool newLine = true);
// Line Input #f: the next line without its end (CR LF, LF or CR); 62 at the
// end of the file.
QString LineInput(int16_t f);

} // namespace vb
