/*
 * Reads, changes and unpacks zip archives through libzip, either in memory or in a file on the
 * host. Impl owns the libzip handle, and the methods look up entries by name or index and report
 * failure as false or nullopt. put and remove only queue changes: commit writes them and reopens
 * the archive, and destroying it without commit drops them. isSafeEntryName checks names both when
 * adding and before unpacking.
 */
#include "zip/archive.h"

#include <system/codepage.h>
#include <system/paths.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>

// The library's own "struct zip" would clash with our namespace of that
// name, so its declarations live in a namespace of their own (C linkage
// keeps the symbols as they are).
namespace lz {
extern "C" {
#include <zip.h>
}
} // namespace lz
using namespace lz;

namespace zip {

struct Archive::Impl {
    lz::zip_t* za = nullptr;
    zip_source_t* src = nullptr; // the buffer of an archive in memory
    QByteArray bytes;            // what src reads from; untouched while open
    QString hostFile;            // empty for an archive in memory

    ~Impl() { close(); }

    // Discards uncommitted changes and then drops our own reference to the source. The destructor
    // calls it while bytes still exists, which matters because libzip reads that buffer without a
    // copy of its own.
    void close()
    {
        if (za)
            zip_discard(za);
        za = nullptr;
        if (src)
            zip_source_free(src);
        src = nullptr;
    }

    bool openMemory()
    {
        zip_error_t err;
        zip_error_init(&err);
        // With no bytes a new empty archive is created; otherwise the existing bytes are opened
        // with a consistency check. The 0 tells libzip not to free the buffer, which stays ours.
        zip_source_t* s = zip_source_buffer_create(bytes.isEmpty() ? nullptr : bytes.constData(),
                                                   static_cast<zip_uint64_t>(bytes.size()), 0, &err);
        if (!s) {
            zip_error_fini(&err);
            return false;
        }
        za = zip_open_from_source(s, bytes.isEmpty() ? ZIP_CREATE : ZIP_CHECKCONS, &err);
        zip_error_fini(&err);
        // A successful open takes over the source, so it is freed here only after a failure.
        if (!za) {
            zip_source_free(s);
            return false;
        }
        zip_source_keep(s); // outlives zip_close, which writes the new archive into it
        src = s;
        return true;
    }

    bool openFile(bool create)
    {
        int err = 0;
        za = zip_open(QFile::encodeName(hostFile).constData(), create ? ZIP_CREATE : ZIP_CHECKCONS, &err);
        return za != nullptr;
    }

    // The bytes src holds after zip_close.
    QByteArray readSource()
    {
        QByteArray out;
        if (zip_source_open(src) < 0)
            return out;
        if (zip_source_seek(src, 0, SEEK_END) == 0) {
            const zip_int64_t size = zip_source_tell(src);
            if (size > 0 && zip_source_seek(src, 0, SEEK_SET) == 0) {
                out.resize(static_cast<qsizetype>(size));
                if (zip_source_read(src, out.data(), static_cast<zip_uint64_t>(size)) != size)
                    out.clear();
            }
        }
        zip_source_close(src);
        return out;
    }

    zip_int64_t locate(const QString& name) const
    {
        // Needs an open za, which the callers check first. The result is negative when the name is
        // not found.
        return zip_name_locate(za, name.toUtf8().constData(), 0);
    }
};

bool isSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\') || name.contains(u':'))
        return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    QString parts = name;
    // Backslashes count as separators because extractAll turns them into slashes. Only a whole
    // part equal to ".." is refused: "a/../b" fails, "a..b" passes.
    parts.replace(u'\\', u'/');
    for (const QString& p : parts.split(u'/'))
        if (p == QLatin1StringView(".."))
            return false;
    return true;
}

Archive::Archive(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
// The special members are defaulted here, where Impl is complete, because unique_ptr needs the
// full type to delete it.
Archive::Archive(Archive&&) noexcept = default;
Archive& Archive::operator=(Archive&&) noexcept = default;
Archive::~Archive() = default;

Archive Archive::create()
{
    auto impl = std::make_unique<Impl>();
    impl->openMemory();
    return Archive(std::move(impl));
}

std::optional<Archive> Archive::fromBytes(const QByteArray& bytes)
{
    // openMemory would take empty input as a request for a new archive.
    if (bytes.isEmpty())
        return std::nullopt;
    auto impl = std::make_unique<Impl>();
    impl->bytes = bytes;
    if (!impl->openMemory())
        return std::nullopt;
    return Archive(std::move(impl));
}

std::optional<Archive> Archive::openFile(const QString& path, bool create)
{
    auto impl = std::make_unique<Impl>();
    impl->hostFile = sys::hostPath(path);
    if (impl->hostFile.isEmpty() || (!create && !QFileInfo(impl->hostFile).isFile()))
        return std::nullopt;
    if (!impl->openFile(create))
        return std::nullopt;
    return Archive(std::move(impl));
}

QStringList Archive::entryNames() const
{
    QStringList names;
    if (!d->za)
        return names;
    const zip_int64_t n = zip_get_num_entries(d->za, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(d->za, static_cast<zip_uint64_t>(i), 0))
            names << QString::fromUtf8(name);
    return names;
}

bool Archive::contains(const QString& name) const { return d->za && d->locate(name) >= 0; }

bool Archive::put(const QString& name, QByteArrayView data, const QString& password, int level)
{
    if (!d->za || !isSafeEntryName(name) || level < -1 || level > 9)
        return false;
    // libzip reads the data only at commit, so it needs a copy that outlives this call, made with
    // malloc because libzip releases it with free. One byte is asked for when data is empty, since
    // malloc(0) may return null.
    void* copy = std::malloc(data.isEmpty() ? 1 : static_cast<size_t>(data.size()));
    if (!copy)
        return false;
    if (!data.isEmpty())
        std::memcpy(copy, data.data(), static_cast<size_t>(data.size()));
    // The final 1 passes ownership of copy to the source; once this succeeds, freeing s frees the
    // data as well.
    zip_source_t* s = zip_source_buffer(d->za, copy, static_cast<zip_uint64_t>(data.size()), 1);
    if (!s) {
        std::free(copy);
        return false;
    }
    const zip_int64_t index = zip_file_add(d->za, name.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // The source belongs to the archive only once zip_file_add succeeds.
    if (index < 0) {
        zip_source_free(s);
        return false;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // Level 0 stores, 1 to 9 deflate at that level, and -1 deflates with flags 0, libzip's default
    // level.
    const int method = level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    const auto flags = static_cast<zip_uint32_t>(level > 0 ? level : 0);
    bool ok = zip_set_file_compression(d->za, i, method, flags) == 0;
    if (ok && !password.isEmpty())
        ok = zip_file_set_encryption(d->za, i, ZIP_EM_TRAD_PKWARE, sys::toSystem(password).constData()) == 0;
    if (!ok)
        zip_delete(d->za, i);
    return ok;
}

std::optional<QByteArray> Archive::get(const QString& name, const QString& password) const
{
    if (!d->za)
        return std::nullopt;
    const zip_int64_t index = d->locate(name);
    if (index < 0)
        return std::nullopt;
    return get(static_cast<int>(index), password);
}

std::optional<QByteArray> Archive::get(int index, const QString& password) const
{
    return getLimited(index, -1, password);
}

std::optional<QByteArray> Archive::getLimited(int index, qint64 limit, const QString& password) const
{
    if (!d->za || index < 0)
        return std::nullopt;
    const auto i = static_cast<zip_uint64_t>(index);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(d->za, i, 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    // The stated size is checked before anything is allocated; the reading
    // below never goes past it.
    if (limit >= 0 && st.size > static_cast<zip_uint64_t>(limit))
        return std::nullopt;
    // Only entries that libzip reads whole and releases again are opened: its
    // open of another encryption (the strong-encryption flag gives an unknown
    // method) or an unsupported compression fails and leaks.
    if (!(st.valid & ZIP_STAT_ENCRYPTION_METHOD) || !(st.valid & ZIP_STAT_COMP_METHOD)
        || (st.encryption_method != ZIP_EM_NONE && st.encryption_method != ZIP_EM_TRAD_PKWARE)
        || !zip_compression_method_supported(st.comp_method, 0))
        return std::nullopt;
    const QByteArray pw = sys::toSystem(password);
    // Without a password null is passed, so an encrypted entry fails to open. pw is a named
    // variable to keep the pointer valid during the call.
    zip_file_t* f = zip_fopen_index_encrypted(d->za, i, 0, password.isEmpty() ? nullptr : pw.constData());
    if (!f)
        return std::nullopt;
    // Grown as the data comes, so that a stated size the archive's bytes
    // cannot hold costs no allocation of that size.
    QByteArray out;
    zip_int64_t total = 0;
    bool ok = true;
    // Read to the end so that the check sum is verified: a wrong password
    // that passes the one-byte check still fails here.
    for (;;) {
        char buffer[8192];
        const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (total + n > static_cast<zip_int64_t>(st.size)) {
            ok = false;
            break;
        }
        out.append(buffer, static_cast<qsizetype>(n));
        total += n;
    }
    zip_fclose(f);
    // Too few bytes are refused like too many, so a returned result has exactly the stated size.
    if (!ok || total != static_cast<zip_int64_t>(st.size))
        return std::nullopt;
    return out;
}

bool Archive::remove(const QString& name)
{
    if (!d->za)
        return false;
    const zip_int64_t index = d->locate(name);
    return index >= 0 && zip_delete(d->za, static_cast<zip_uint64_t>(index)) == 0;
}

bool Archive::commit()
{
    if (!d->za)
        return false;
    if (zip_close(d->za) < 0)
        return false; // still open, changes kept
    // zip_close has freed the handle, so close must not discard it again.
    d->za = nullptr;
    if (d->hostFile.isEmpty()) {
        // The order matters: the new bytes are read before the source is released, and bytes is
        // replaced only after that because the old source was built on its buffer.
        const QByteArray written = d->readSource();
        zip_source_free(d->src);
        d->src = nullptr;
        d->bytes = written;
        return d->openMemory();
    }
    // libzip removes the file of an archive closed without entries, and reopening without create
    // would then fail.
    return d->openFile(true);
}

// Gives the bytes as opened or last committed, without queued changes; empty for an archive in a
// file.
QByteArray Archive::bytes() const { return d->bytes; }

bool Archive::extractAll(const QString& folder, const QString& password) const
{
    const QString root = sys::hostPath(folder);
    if (root.isEmpty() || !d->za)
        return false;
    const QStringList names = entryNames();
    // The names are checked before the first write, so one refused name leaves the disk unchanged.
    for (const QString& n : names)
        if (!isSafeEntryName(n))
            return false;
    for (int i = 0; i < names.size(); ++i) {
        QString rel = names[i];
        rel.replace(u'\\', u'/');
        const QString target = root + u'/' + rel;
        if (rel.endsWith(u'/')) {
            if (!QDir().mkpath(target))
                return false;
            continue;
        }
        const std::optional<QByteArray> data = get(i, password);
        if (!data || !QDir().mkpath(QFileInfo(target).path()))
            return false;
        // QSaveFile writes a temporary file and renames it on commit, so a failed write leaves an
        // earlier target intact; files already unpacked stay.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(*data) != data->size() || !out.commit())
            return false;
    }
    return true;
}

} // namespace zip
