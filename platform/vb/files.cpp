#include "vb/files.h"

#include "vb/file_internal.h"
#include "vb/variant.h"

#include <system/codepage.h>
#include <system/paths.h>
#include <system/release.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vb {
namespace {

constexpr int16_t kMaxFileNumber = 511;
constexpr int32_t kDefaultRecordLength = 128;
constexpr int32_t kMaxRecordLength = 32767;

struct OpenFile {
    OpenMode mode = OpenMode::Binary;
    Access access = Access::Default;
    int32_t recordLength = 1;
    QFile file;
    QString host;   // the file written or read (for a replacing file its temporary)
    QString target; // the file a replacing file takes the place of; else empty
    bool eof = false;
    qint64 last = 0; // end of the last read or write (bytes from the start)
    // At least the file's length, as this number's writes left it (those
    // still buffered too); -1 when not known (at the open, once another
    // writer may have added to it).
    qint64 size = -1;
    // The number of a write that failed (61 a full disk), raised again at the
    // next write, length asked or close; such a file never takes its
    // target's place. 0 while none has.
    int failed = 0;
};

std::mutex g_mutex;
std::map<int16_t, std::unique_ptr<OpenFile>> g_files;
// The TemporaryBeside files of this process that still stand (host paths).
std::vector<QString> g_beside;

OpenFile& fileOf(int16_t n)
{
    auto it = g_files.find(n);
    if (it == g_files.end())
        raiseError(errBadFileNameOrNumber);
    return *it->second;
}

bool isRecordFile(const OpenFile& of) { return of.mode == OpenMode::Binary || of.mode == OpenMode::Random; }

qint64 offsetOf(const OpenFile& of, int32_t position)
{
    if (position == NextPos)
        return of.file.pos();
    if (position < 1)
        raiseError(errBadRecordNumber);
    return (qint64(position) - 1) * (of.mode == OpenMode::Random ? of.recordLength : 1);
}

template <class T>
void append(QByteArray& out, T v)
{
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    out.append(b, sizeof(T));
}

template <class T>
T take(QByteArrayView bytes)
{
    return qFromLittleEndian<T>(bytes.data());
}

// The number of a write the system refused: a full disk (or a quota used
// up) is 61, anything else `otherwise`.
int writeError(int error, const QFileDevice& file, int otherwise = errDeviceIO)
{
    return error == ENOSPC || error == EDQUOT || file.error() == QFileDevice::ResourceError ? errDiskFull : otherwise;
}

// A write of the file that failed (error: the errno it left): raised, and
// kept against the file.
[[noreturn]] void raiseWriteFailure(OpenFile& of, int error)
{
    of.failed = writeError(error, of.file);
    raiseError(of.failed);
}

// A write that failed before, raised again.
void raiseFailedBefore(const OpenFile& of)
{
    if (of.failed)
        raiseError(of.failed);
}

// What the file holds buffered goes to the system now; a refusal is a
// write's failure (the length and a seek would otherwise only answer 0 or
// false).
void flushOut(OpenFile& of)
{
    raiseFailedBefore(of);
    errno = 0;
    if ((of.file.openMode() & QIODevice::WriteOnly) && !of.file.flush())
        raiseWriteFailure(of, errno);
}

// A replacing file must be on the disk before it takes its target's place.
// Its large writes (and another writer's into it, AppendingTo) are handed to
// the disk piece by piece as they are made, so that the disk writes one
// piece while the next is copied and Close waits only for what is left, not
// for the whole file from its start.
constexpr qint64 kWritebackPiece = qint64(4) << 20;

void startWriteback(int fd, qint64 offset, qint64 length)
{
    if (length > 0)
        ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE); // advice only
}

void startWriteback(const OpenFile& of, qint64 offset, qint64 length)
{
    if (!of.target.isEmpty())
        startWriteback(of.file.handle(), offset, length);
}

// Writes bytes at the file's position: a large write to a replacing file in
// pieces, each handed to the disk (above).
bool writeOut(OpenFile& of, const char* data, qint64 length)
{
    if (of.target.isEmpty() || length < 2 * kWritebackPiece)
        return of.file.write(data, length) == length;
    for (qint64 done = 0; done < length;) {
        const qint64 n = std::min(kWritebackPiece, length - done);
        const qint64 at = of.file.pos();
        if (of.file.write(data + done, n) != n || !of.file.flush())
            return false;
        startWriteback(of, at, n);
        done += n;
    }
    return true;
}

// Writes what one Put produces.
void writeAt(OpenFile& of, int32_t position, QByteArray data)
{
    if (!isRecordFile(of))
        raiseError(errBadFileMode);
    if (of.access == Access::Read)
        raiseError(errPathFileAccess);
    raiseFailedBefore(of);
    const qint64 offset = offsetOf(of, position);
    if (of.mode == OpenMode::Random) {
        if (data.size() > of.recordLength)
            raiseError(errBadRecordLength);
        data.append(QByteArray(of.recordLength - data.size(), '\0'));
    }
    // Fill a gap before the position with zeros ourselves rather than rely on
    // what the host leaves there. The length is asked of the system (which
    // first writes out what the file holds buffered) only when not known.
    if (of.size < 0 || offset > of.size) {
        flushOut(of);
        of.size = of.file.size();
    }
    if (offset > of.size) {
        errno = 0;
        if (!of.file.seek(of.size) || of.file.write(QByteArray(offset - of.size, '\0')) != offset - of.size)
            raiseWriteFailure(of, errno);
        of.size = offset;
    }
    // Writes that follow each other stay in the file's buffer and reach the
    // system together (a head of many small records in one write): a seek,
    // which writes the buffer out, only to go elsewhere.
    errno = 0;
    if ((of.file.pos() != offset && !of.file.seek(offset)) || !writeOut(of, data.constData(), data.size()))
        raiseWriteFailure(of, errno);
    of.last = offset + data.size();
    of.size = std::max(of.size, of.last);
}

// Reads the pieces of one Get: in a random-access file within one record,
// past the end as zeros.
class Reader {
public:
    Reader(OpenFile& of, int32_t position) : of_(of)
    {
        if (!isRecordFile(of))
            raiseError(errBadFileMode);
        if (of.access == Access::Write)
            raiseError(errPathFileAccess);
        // What this number wrote is read back: a write still buffered that
        // the system refuses is raised, not read as zeros.
        errno = 0;
        if ((of.file.openMode() & QIODevice::WriteOnly) && !of.file.flush())
            raiseWriteFailure(of, errno);
        start_ = at_ = offsetOf(of, position);
        of.eof = false;
    }

    QByteArray take(qint64 n)
    {
        if (n < 0 || (of_.mode == OpenMode::Random && at_ - start_ + n > of_.recordLength))
            raiseError(errBadRecordLength);
        QByteArray out;
        if (of_.file.seek(at_))
            out = of_.file.read(n);
        if (out.size() < n) {
            of_.eof = true;
            out.append(QByteArray(n - out.size(), '\0'));
        }
        at_ += n;
        return out;
    }

    // n bytes straight into dst (zeros past the end), without a copy between.
    void takeInto(char* dst, qint64 n)
    {
        if (n < 0 || (of_.mode == OpenMode::Random && at_ - start_ + n > of_.recordLength))
            raiseError(errBadRecordLength);
        qint64 got = of_.file.seek(at_) ? of_.file.read(dst, n) : 0;
        got = std::max<qint64>(got, 0);
        if (got < n) {
            of_.eof = true;
            std::memset(dst + got, 0, size_t(n - got));
        }
        at_ += n;
    }

    ~Reader()
    {
        const qint64 end = of_.mode == OpenMode::Random ? start_ + of_.recordLength : at_;
        of_.file.seek(end);
        of_.last = end;
    }

private:
    OpenFile& of_;
    qint64 start_ = 0;
    qint64 at_ = 0;
};

QByteArray encodeString(const QString& s, bool withLength)
{
    const QByteArray bytes = sys::toSystem(s);
    QByteArray out;
    if (withLength) {
        if (bytes.size() > 32767)
            raiseError(errBadRecordLength);
        append<int16_t>(out, static_cast<int16_t>(bytes.size()));
    }
    out.append(bytes);
    return out;
}

QString readCountedString(Reader& r)
{
    const int16_t n = take<int16_t>(r.take(2));
    if (n < 0)
        raiseError(errBadRecordLength);
    return sys::fromSystem(r.take(n));
}

QByteArray encodeVariant(const Variant& v)
{
    QByteArray out;
    const int type = v.varType();
    append<int16_t>(out, static_cast<int16_t>(type));
    switch (type) {
    case vbEmpty:
    case vbNull: break;
    case vbInteger: append<int16_t>(out, v.toInteger()); break;
    case vbLong: append<int32_t>(out, v.toLong()); break;
    case vbSingle: append<float>(out, v.toSingle()); break;
    case vbDouble: append<double>(out, v.toDouble()); break;
    case vbCurrency: append<int64_t>(out, v.toCurrency().scaled); break;
    case vbDate: append<double>(out, v.toDate().serial); break;
    case vbString: out.append(encodeString(v.toString(), true)); break;
    case vbError: append<int32_t>(out, v.errorCode()); break;
    case vbBoolean: append<int16_t>(out, v.toBool().value()); break;
    case vbByte: out.append(static_cast<char>(v.toByte())); break;
    default: raiseError(errTypeMismatch); // objects and arrays have no file form
    }
    return out;
}

Variant readVariant(Reader& r)
{
    switch (take<int16_t>(r.take(2))) {
    case vbEmpty: return Variant();
    case vbNull: return Variant::null();
    case vbInteger: return Variant(take<int16_t>(r.take(2)));
    case vbLong: return Variant(take<int32_t>(r.take(4)));
    case vbSingle: return Variant(take<float>(r.take(4)));
    case vbDouble: return Variant(take<double>(r.take(8)));
    case vbCurrency: return Variant(Currency{take<int64_t>(r.take(8))});
    case vbDate: return Variant(Date{take<double>(r.take(8))});
    case vbString: return Variant(readCountedString(r));
    case vbError: return Variant::error(take<int32_t>(r.take(4)));
    case vbBoolean: return Variant(Bool::fromValue(take<int16_t>(r.take(2))));
    case vbByte: return Variant(static_cast<uint8_t>(r.take(1)[0]));
    default: raiseError(errTypeMismatch); // not a value this runtime writes: damaged data
    }
}

template <class T>
void putNumber(int16_t f, int32_t position, T v)
{
    QByteArray b;
    append<T>(b, v);
    std::lock_guard lock(g_mutex);
    writeAt(fileOf(f), position, b);
}

template <class T>
void getNumber(int16_t f, int32_t position, T& v)
{
    std::lock_guard lock(g_mutex);
    Reader r(fileOf(f), position);
    v = take<T>(r.take(sizeof(T)));
}

template <class T>
void putArray(int16_t f, int32_t position, const Array<T>& a)
{
    QByteArray b;
    if constexpr (std::endian::native == std::endian::little) {
        // The file's byte order: the elements are written from where they
        // are, without a copy (a large block is tens of megabytes).
        if (a.count() > 0)
            b = QByteArray::fromRawData(reinterpret_cast<const char*>(a.data()), a.count() * qsizetype(sizeof(T)));
    } else {
        b.reserve(a.count() * qsizetype(sizeof(T)));
        for (const T& x : a)
            append<T>(b, x);
    }
    std::lock_guard lock(g_mutex);
    writeAt(fileOf(f), position, b);
}

template <class T>
void getArray(int16_t f, int32_t position, Array<T>& a)
{
    std::lock_guard lock(g_mutex);
    Reader r(fileOf(f), position);
    if constexpr (std::endian::native == std::endian::little) {
        // The file's byte order: the elements are read in place.
        r.takeInto(reinterpret_cast<char*>(a.data()), a.count() * qint64(sizeof(T)));
        return;
    }
    const QByteArray b = r.take(a.count() * qint64(sizeof(T)));
    for (int32_t i = 0; i < a.count(); ++i)
        a.span()[size_t(i)] = take<T>(QByteArrayView(b).sliced(qsizetype(i) * qsizetype(sizeof(T))));
}

// The temporary file a replacing file is written to: beside its target, so
// that the rename stays on one file system, and hidden from listings.
bool openTemporary(QFile& file, const QString& target)
{
    const QFileInfo fi(target);
    for (int i = 0; i < 100; ++i) {
        const QString name = QStringLiteral("%1/.%2.%3-%4.tmp")
                                 .arg(fi.path(), fi.fileName())
                                 .arg(::getpid())
                                 .arg(QDateTime::currentMSecsSinceEpoch() % 100000 + i);
        file.setFileName(name);
        if (file.open(QIODevice::ReadWrite | QIODevice::NewOnly))
            return true;
        if (QFileInfo::exists(name))
            continue;
        return false;
    }
    return false;
}

// A save killed between writing its temporary file and renaming it leaves
// the temporary behind. One of ours whose process is gone (or that is this
// process's and not open) is removed by the next open in its folder; one of
// a process that still runs may be a save under way and stays.
void removeStaleTemporaries(const QString& folder)
{
    // Also the temporary a writer that replaces a file of ours whole (a
    // control filling a TemporaryBeside file) makes beside it: six letters on.
    static const QRegularExpression pattern(QStringLiteral("^(\\..+\\.(\\d+)-\\d+\\.tmp)(\\.[A-Za-z0-9]{6})?$"));
    const QStringList names =
        QDir(folder).entryList({QStringLiteral(".*.tmp"), QStringLiteral(".*.tmp.??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const qint64 pid = m.captured(2).toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        const QString file = folder + u'/' + name;
        bool stale = false;
        if (pid == ::getpid()) {
            stale = true;
            for (const auto& [n, of] : g_files)
                if (of->host == file)
                    stale = false;
            const QString base = folder + u'/' + m.captured(1);
            if (std::find(g_beside.begin(), g_beside.end(), base) != g_beside.end())
                stale = false;
        } else {
            stale = pid > std::numeric_limits<pid_t>::max() || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
        }
        if (stale)
            QFile::remove(file);
    }
}

// After a rename the folder entry itself must reach the disk, or a power cut
// may bring back the old file or none.
void syncFolder(const QString& file)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(file).path()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void openFile(const QString& path, OpenMode mode, int16_t n, int32_t recordLength, Access access, bool replacing)
{
    std::lock_guard lock(g_mutex);
    if (n < 1 || n > kMaxFileNumber)
        raiseError(errBadFileNameOrNumber);
    if (g_files.count(n))
        raiseError(errFileAlreadyOpen);
    const QString host = sys::hostPath(path);
    if (host.isEmpty() || path.contains(u'*') || path.contains(u'?'))
        raiseError(errBadFileNameOrNumber);
    const QFileInfo fi(host);
    if (!QFileInfo(fi.path()).isDir())
        raiseError(errPathNotFound);
    if (fi.isDir())
        raiseError(errPathFileAccess);
    removeStaleTemporaries(fi.path());
    if (mode == OpenMode::Output || mode == OpenMode::Append || replacing)
        for (const auto& [number, other] : g_files)
            if (other->host == host || other->target == host)
                raiseError(errFileAlreadyOpen);

    auto of = std::make_unique<OpenFile>();
    of->mode = mode;
    of->access = access;
    if (mode == OpenMode::Random) {
        of->recordLength = recordLength <= 0 ? kDefaultRecordLength : recordLength;
        if (of->recordLength > kMaxRecordLength)
            raiseError(errBadRecordLength);
    }

    if (replacing) {
        if (mode == OpenMode::Input || mode == OpenMode::Append)
            raiseError(errBadFileMode);
        of->access = Access::Default;
        of->target = host;
        if (!openTemporary(of->file, host))
            raiseError(errPathFileAccess);
        of->host = of->file.fileName();
        g_files[n] = std::move(of);
        return;
    }

    of->host = host;
    of->file.setFileName(host);
    bool ok = false;
    switch (mode) {
    case OpenMode::Input:
        if (!fi.isFile())
            raiseError(errFileNotFound);
        ok = of->file.open(QIODevice::ReadOnly);
        break;
    case OpenMode::Output: ok = of->file.open(QIODevice::WriteOnly | QIODevice::Truncate); break;
    case OpenMode::Append: ok = of->file.open(QIODevice::WriteOnly | QIODevice::Append); break;
    case OpenMode::Binary:
    case OpenMode::Random:
        if (access == Access::Read) {
            if (!fi.isFile())
                raiseError(errFileNotFound);
            ok = of->file.open(QIODevice::ReadOnly);
        } else {
            // Write access must not empty the file, so it opens for both.
            ok = of->file.open(QIODevice::ReadWrite);
            if (!ok && access == Access::Default && fi.isFile())
                ok = of->file.open(QIODevice::ReadOnly) && (of->access = Access::Read, true);
        }
        break;
    }
    if (!ok)
        raiseError(errPathFileAccess);
    g_files[n] = std::move(of);
}

// Ends one open file: 0, or the number of its failure, when a replacing
// file could not take its target's place (the target is then as it was).
int finish(std::unique_ptr<OpenFile> of, bool commit)
{
    // What the file still holds buffered is written now: a failure (a full
    // disk) is told as any write's. A write that failed before leaves a
    // file not whole, which never replaces its target.
    errno = 0;
    int failure = of->failed;
    if (of->target.isEmpty()) {
        if (!failure && (of->file.openMode() & QIODevice::WriteOnly) && !of->file.flush())
            failure = writeError(errno, of->file, errPathFileAccess);
        of->file.close();
        return failure;
    }
    if (commit && !failure && (!of->file.flush() || ::fsync(of->file.handle()) != 0))
        failure = writeError(errno, of->file, errPathFileAccess);
    of->file.close();
    bool ok = commit && !failure;
    // The file replaced is held open over the rename: its blocks are freed
    // once this file and its folder are on the disk, and not on this thread.
    const int replaced = ok ? sys::holdFile(of->target) : -1;
    if (ok)
        ok = ::rename(QFile::encodeName(of->host).constData(), QFile::encodeName(of->target).constData()) == 0;
    if (ok)
        syncFolder(of->target);
    else
        QFile::remove(of->host);
    sys::releaseLater(replaced);
    return ok || !commit ? 0 : failure ? failure : errPathFileAccess;
}

void closeFile(int16_t n, bool commit)
{
    std::unique_ptr<OpenFile> of;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_files.find(n);
        if (it == g_files.end())
            raiseError(errBadFileNameOrNumber);
        of = std::move(it->second);
        g_files.erase(it);
    }
    if (const int failure = finish(std::move(of), commit); failure && commit)
        raiseError(failure);
}

// Another writer's bytes after what a replacing file's temporary holds (see
// AppendingTo), handed to the disk as the file number's own.
class Appender final : public QIODevice {
public:
    explicit Appender(const QString& host) : host_(host) {}
    ~Appender() override
    {
        if (failed_)
            file_.resize(from_); // what it added goes
    }

    bool start()
    {
        file_.setFileName(host_);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        from_ = end_ = file_.size();
        return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 n) override
    {
        errno = 0;
        if (failed_ || file_.write(data, n) != n) {
            fail(errno);
            return -1;
        }
        startWriteback(file_.handle(), end_, n);
        end_ += n;
        return n;
    }

private:
    // Kept against the file number, which raises it at its next use.
    void fail(int error)
    {
        const int number = failed_ ? errDeviceIO : writeError(error, file_);
        failed_ = true;
        setErrorString(Error(number).description());
        std::lock_guard lock(g_mutex);
        for (auto& [n, of] : g_files)
            if (!of->target.isEmpty() && of->host == host_ && !of->failed)
                of->failed = number;
    }

    QString host_;
    QFile file_;
    qint64 from_ = 0;
    qint64 end_ = 0;
    bool failed_ = false;
};

} // namespace

namespace detail {
bool isOpen(const QString& hostFile)
{
    std::lock_guard lock(g_mutex);
    for (const auto& [n, of] : g_files)
        if (of->host == hostFile || of->target == hostFile)
            return true;
    return false;
}
} // namespace detail

FixedString::FixedString(int length, const QString& text) : length_(std::max(0, length)) { setText(text); }

void FixedString::setText(const QString& text)
{
    text_ = text.left(length_).leftJustified(length_, u' ');
}

int16_t FreeFile()
{
    std::lock_guard lock(g_mutex);
    for (int16_t n = 1; n <= 255; ++n)
        if (!g_files.count(n))
            return n;
    raiseError(errTooManyFiles);
}

void Open(const QString& path, OpenMode mode, int16_t fileNumber, int32_t recordLength, Access access)
{
    openFile(path, mode, fileNumber, recordLength, access, false);
}

void OpenReplacing(const QString& path, OpenMode mode, int16_t fileNumber, int32_t recordLength)
{
    openFile(path, mode, fileNumber, recordLength, Access::Default, true);
}

TemporaryBeside::TemporaryBeside(const QString& path)
{
    std::lock_guard lock(g_mutex);
    const QString host = sys::hostPath(path);
    if (host.isEmpty())
        raiseError(errBadFileNameOrNumber);
    if (!QFileInfo(QFileInfo(host).path()).isDir())
        raiseError(errPathNotFound);
    removeStaleTemporaries(QFileInfo(host).path());
    QFile file;
    if (!openTemporary(file, host))
        raiseError(errPathFileAccess);
    host_ = file.fileName();
    file.close();
    g_beside.push_back(host_);
    path_ = sys::windowsPath(host_);
}

TemporaryBeside::~TemporaryBeside()
{
    std::lock_guard lock(g_mutex);
    // What another writer put there may be large: freed off this thread.
    sys::removeLater(host_);
    g_beside.erase(std::remove(g_beside.begin(), g_beside.end(), host_), g_beside.end());
}

QString ReplacingTemporary(int16_t fileNumber)
{
    std::lock_guard lock(g_mutex);
    OpenFile& of = fileOf(fileNumber);
    if (of.target.isEmpty())
        raiseError(errBadFileMode);
    flushOut(of);
    of.size = -1; // what the other writer adds counts
    return sys::windowsPath(of.host);
}

std::unique_ptr<QIODevice> AppendingTo(const QString& path)
{
    const QString host = sys::hostPath(path);
    {
        std::lock_guard lock(g_mutex);
        if (host.isEmpty() || std::none_of(g_files.begin(), g_files.end(), [&](const auto& open) {
                return !open.second->target.isEmpty() && open.second->host == host;
            }))
            return nullptr;
    }
    auto appender = std::make_unique<Appender>(host);
    if (!appender->start())
        return nullptr;
    return appender;
}

void Close(int16_t fileNumber) { closeFile(fileNumber, true); }

void Close()
{
    std::map<int16_t, std::unique_ptr<OpenFile>> all;
    {
        std::lock_guard lock(g_mutex);
        all.swap(g_files);
    }
    int first = 0;
    for (auto& [n, of] : all)
        if (const int failure = finish(std::move(of), true); failure && !first)
            first = failure;
    if (first)
        raiseError(first);
}

void Discard(int16_t fileNumber) { closeFile(fileNumber, false); }

int64_t LOF(int16_t fileNumber)
{
    std::lock_guard lock(g_mutex);
    const OpenFile& of = fileOf(fileNumber);
    raiseFailedBefore(of);
    // What reached the system (another writer's too) and what this number
    // wrote, still buffered or not: the length asks nothing to be written.
    struct stat st {};
    const qint64 system = ::fstat(of.file.handle(), &st) == 0 ? qint64(st.st_size) : 0;
    return std::max(of.size, system);
}

int32_t Seek(int16_t fileNumber)
{
    std::lock_guard lock(g_mutex);
    const OpenFile& of = fileOf(fileNumber);
    const qint64 pos = of.file.pos();
    return static_cast<int32_t>(of.mode == OpenMode::Random ? pos / of.recordLength + 1 : pos + 1);
}

void Seek(int16_t fileNumber, int32_t position)
{
    std::lock_guard lock(g_mutex);
    OpenFile& of = fileOf(fileNumber);
    if (position < 1)
        raiseError(errBadRecordNumber);
    if (!isRecordFile(of) && of.mode != OpenMode::Input)
        raiseError(errBadFileMode);
    flushOut(of); // a refused write is told as one, not as a bad position
    if (!of.file.seek(offsetOf(of, position)))
        raiseError(errBadRecordNumber);
}

int32_t Loc(int16_t fileNumber)
{
    std::lock_guard lock(g_mutex);
    const OpenFile& of = fileOf(fileNumber);
    if (of.mode == OpenMode::Random)
        return static_cast<int32_t>((of.last + of.recordLength - 1) / of.recordLength);
    return static_cast<int32_t>(isRecordFile(of) ? of.last : of.file.pos());
}

Bool Eof(int16_t fileNumber)
{
    std::lock_guard lock(g_mutex);
    const OpenFile& of = fileOf(fileNumber);
    if (of.mode == OpenMode::Input)
        return Bool(of.file.atEnd());
    return Bool(isRecordFile(of) ? of.eof : true);
}

void Put(int16_t f, int32_t position, uint8_t v) { putNumber(f, position, v); }
void Put(int16_t f, int32_t position, int16_t v) { putNumber(f, position, v); }
void Put(int16_t f, int32_t position, int32_t v) { putNumber(f, position, v); }
void Put(int16_t f, int32_t position, float v) { putNumber(f, position, v); }
void Put(int16_t f, int32_t position, double v) { putNumber(f, position, v); }
void Put(int16_t f, int32_t position, Bool v) { putNumber(f, position, v.value()); }
void Put(int16_t f, int32_t position, Currency v) { putNumber(f, position, v.scaled); }
void Put(int16_t f, int32_t position, Date v) { putNumber(f, position, v.serial); }

void Put(int16_t f, int32_t position, const QString& v)
{
    std::lock_guard lock(g_mutex);
    OpenFile& of = fileOf(f);
    writeAt(of, position, encodeString(v, of.mode == OpenMode::Random));
}

void Put(int16_t f, int32_t position, const FixedString& v)
{
    QByteArray bytes = sys::toSystem(v.text()).left(v.length());
    bytes.append(QByteArray(v.length() - bytes.size(), ' '));
    std::lock_guard lock(g_mutex);
    writeAt(fileOf(f), position, bytes);
}

void Put(int16_t f, int32_t position, const Variant& v)
{
    const QByteArray bytes = encodeVariant(v);
    std::lock_guard lock(g_mutex);
    writeAt(fileOf(f), position, bytes);
}

void Put(int16_t f, int32_t position, const QByteArray& v)
{
    std::lock_guard lock(g_mutex);
    writeAt(fileOf(f), position, v);
}

void Put(int16_t f, int32_t position, const Array<uint8_t>& v) { putArray(f, position, v); }
void Put(int16_t f, int32_t position, const Array<int16_t>& v) { putArray(f, position, v); }
void Put(int16_t f, int32_t position, const Array<int32_t>& v) { putArray(f, position, v); }
void Put(int16_t f, int32_t position, const Array<float>& v) { putArray(f, position, v); }
void Put(int16_t f, int32_t position, const Array<double>& v) { putArray(f, position, v); }

void Get(int16_t f, int32_t position, uint8_t& v) { getNumber(f, position, v); }
void Get(int16_t f, int32_t position, int16_t& v) { getNumber(f, position, v); }
void Get(int16_t f, int32_t position, int32_t& v) { getNumber(f, position, v); }
void Get(int16_t f, int32_t position, float& v) { getNumber(f, position, v); }
void Get(int16_t f, int32_t position, double& v) { getNumber(f, position, v); }

void Get(int16_t f, int32_t position, Bool& v)
{
    int16_t raw = 0;
    getNumber(f, position, raw);
    v = Bool::fromValue(raw);
}

void Get(int16_t f, int32_t position, Currency& v) { getNumber(f, position, v.scaled); }
void Get(int16_t f, int32_t position, Date& v) { getNumber(f, position, v.serial); }

void Get(int16_t f, int32_t position, QString& v)
{
    std::lock_guard lock(g_mutex);
    OpenFile& of = fileOf(f);
    Reader r(of, position);
    v = of.mode == OpenMode::Random ? readCountedString(r) : sys::fromSystem(r.take(sys::toSystem(v).size()));
}

void Get(int16_t f, int32_t position, FixedString& v)
{
    std::lock_guard lock(g_mutex);
    Reader r(fileOf(f), position);
    v.setText(sys::fromSystem(r.take(v.length())));
}

void Get(int16_t f, int32_t position, Variant& v)
{
    std::lock_guard lock(g_mutex);
    Reader r(fileOf(f), position);
    v = readVariant(r);
}

void Get(int16_t f, int32_t position, QByteArray& v)
{
    std::lock_guard lock(g_mutex);
    Reader r(fileOf(f), position);
    v = r.take(v.size());
}

void Get(int16_t f, int32_t position, Array<uint8_t>& v) { getArray(f, position, v); }
void Get(int16_t f, int32_t position, Array<int16_t>& v) { getArray(f, position, v); }
void Get(int16_t f, int32_t position, Array<int32_t>& v) { getArray(f, position, v); }
void Get(int16_t f, int32_t position, Array<float>& v) { getArray(f, position, v); }
void Get(int16_t f, int32_t position, Array<double>& v) { getArray(f, position, v); }

void CopyBytes(int16_t from, int32_t fromPosition, int16_t to, int32_t toPosition, int64_t n, CopyBy by)
{
    static_assert(sizeof(off_t) == sizeof(qint64));
    std::lock_guard lock(g_mutex);
    OpenFile& src = fileOf(from);
    OpenFile& dst = fileOf(to);
    if (src.mode != OpenMode::Binary || dst.mode != OpenMode::Binary || from == to)
        raiseError(errBadFileMode);
    if (src.access == Access::Write || dst.access == Access::Read)
        raiseError(errPathFileAccess);
    if (n < 0)
        raiseError(errBadRecordLength);
    off_t in = offsetOf(src, fromPosition);
    off_t out = offsetOf(dst, toPosition);
    // The bytes go past both files' buffers: what they hold to write goes
    // first. (What the target holds read is left behind by the seek past
    // the bytes at the end.)
    flushOut(src);
    flushOut(dst);
    const qint64 size = dst.file.size();
    if (out > size) {
        errno = 0;
        if (!dst.file.seek(size) || dst.file.write(QByteArray(out - size, '\0')) != out - size
            || !dst.file.flush())
            raiseWriteFailure(dst, errno);
    }
    const int inFd = src.file.handle();
    const int outFd = dst.file.handle();
    int64_t left = n;
    // Into a replacing file a piece at a time, each handed to the disk.
    const int64_t most = dst.target.isEmpty() ? left : kWritebackPiece;
    while (left > 0 && by == CopyBy::System) {
        const off_t at = out;
        const ssize_t got = ::copy_file_range(inFd, &in, outFd, &out, size_t(std::min(left, most)), 0);
        if (got > 0) {
            left -= got;
            startWriteback(dst, at, got);
        } else if (got == 0 || errno != EINTR)
            break;
    }
    // A system or a pair of files that does not copy so (or a source that
    // ended): the rest in pieces, which also tells a real end.
    if (left > 0) {
        // Pieces of a large page, aligned in the target; the buffer of a
        // block that large is one such page itself.
        constexpr int64_t kLargePage = int64_t(2) << 20;
        const bool large = left >= kLargePage;
        const std::unique_ptr<char, decltype(&std::free)> buffer(
            static_cast<char*>(large ? std::aligned_alloc(size_t(kLargePage), size_t(kLargePage))
                                     : std::malloc(size_t(left))),
            &std::free);
        if (!buffer)
            raiseError(errOutOfMemory);
        if (large)
            ::madvise(buffer.get(), size_t(kLargePage), MADV_HUGEPAGE); // advice only
        while (left > 0) {
            const int64_t piece = std::min<int64_t>(left, kLargePage - out % kLargePage);
            const ssize_t got = ::pread(inFd, buffer.get(), size_t(piece), in);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                raiseError(errDeviceIO);
            if (got == 0)
                break;
            for (ssize_t done = 0; done < got;) {
                const ssize_t put = ::pwrite(outFd, buffer.get() + done, size_t(got - done), out);
                if (put < 0 && errno == EINTR)
                    continue;
                if (put <= 0)
                    raiseWriteFailure(dst, errno);
                done += put;
                out += put;
            }
            startWriteback(dst, out - got, got);
            in += got;
            left -= got;
        }
    }
    src.file.seek(in);
    src.last = in;
    dst.size = -1;
    src.eof = left > 0;
    dst.file.seek(out);
    dst.last = out;
    if (left > 0)
        raiseError(errInputPastEndOfFile);
}

void Print(int16_t f, const QString& text, bool newLine)
{
    std::lock_guard lock(g_mutex);
    OpenFile& of = fileOf(f);
    if (of.mode != OpenMode::Output && of.mode != OpenMode::Append)
        raiseError(errBadFileMode);
    QByteArray bytes = sys::toSystem(text);
    if (newLine)
        bytes.append("\r\n");
    raiseFailedBefore(of);
    errno = 0;
    if (of.file.write(bytes) != bytes.size())
        raiseWriteFailure(of, errno);
    of.size = std::max(of.size, of.file.pos());
}

QString LineInput(int16_t f)
{
    std::lock_guard lock(g_mutex);
    OpenFile& of = fileOf(f);
    if (of.mode != OpenMode::Input)
        raiseError(errBadFileMode);
    if (of.file.atEnd())
        raiseError(errInputPastEndOfFile);
    QByteArray line;
    char c = 0;
    while (of.file.getChar(&c)) {
        if (c == '\n')
            break;
        if (c == '\r') {
            char next = 0;
            if (of.file.peek(&next, 1) == 1 && next == '\n')
                of.file.getChar(&next);
            break;
        }
        line.append(c);
    }
    return sys::fromSystem(line);
}

} // namespace vb
