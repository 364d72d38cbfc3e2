#pragma once
// ZIP archives in memory or on disk: entries added, replaced, read and
// deleted, deflated, optionally under the traditional PKWARE password
// encryption. Entry names are checked so that extracting an archive can
// never write outside its folder.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace zip {

// A relative name of forward- or backslash-separated parts, none of them
// "..", with no drive, no leading separator and no control characters.
bool isSafeEntryName(const QString& name);

class Archive {
public:
    // A new, empty archive in memory.
    static Archive create();
    // The archive these bytes hold; nullopt when they are not one.
    static std::optional<Archive> fromBytes(const QByteArray& bytes);
    // An archive file (a Windows or host path). A missing file is created
    // only when create is set, and then written at the first commit().
    static std::optional<Archive> openFile(const QString& path, bool create = false);

    Archive(Archive&&) noexcept;
    Archive& operator=(Archive&&) noexcept;
    ~Archive(); // drops uncommitted changes

    QStringList entryNames() const;
    bool contains(const QString& name) const;

    // Adds an entry, or replaces the one of that name. A non-empty password
    // encrypts it with the traditional PKWARE method. level: deflate level
    // 1..9, 0 stores it uncompressed, -1 the library's default. False for an
    // unsafe name or when the library refuses.
    bool put(const QString& name, QByteArrayView data, const QString& password = {}, int level = -1);

    // The entry's bytes; nullopt when it is missing, the password is wrong or
    // missing, or the data is damaged.
    std::optional<QByteArray> get(const QString& name, const QString& password = {}) const;
    std::optional<QByteArray> get(int index, const QString& password = {}) const;
    // The same, refused (nullopt) when the entry inflates to more than limit
    // bytes: nothing beyond the limit is ever allocated or read.
    std::optional<QByteArray> getLimited(int index, qint64 limit, const QString& password = {}) const;

    bool remove(const QString& name);

    // Writes the changes (to the file, or to bytes() for an archive in
    // memory); the archive stays open. An archive without entries has no
    // bytes and, on disk, no file.
    bool commit();

    // The bytes of an archive in memory as of the last commit (or as read).
    QByteArray bytes() const;

    // Writes every entry below folder (a Windows or host path). Refuses, before
    // writing anything, an archive holding an unsafe name.
    bool extractAll(const QString& folder, const QString& password = {}) const;

private:
    struct Impl;
    explicit Archive(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace zip
