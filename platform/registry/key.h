#pragma once
// A small layer over the registry for platform code: an owned key handle
// and reads and writes of text and numbers in one call. Text is stored as
// the system code stores it (REG_SZ: system-code-page bytes and a NUL), so
// both sides read what the other wrote.
#include <registry/registry.h>

#include <QStringList>
#include <optional>

namespace reg {

class Key {
public:
    Key() = default;
    ~Key() { close(); }
    Key(Key&& other) noexcept;
    Key& operator=(Key&& other) noexcept;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // An existing key; isOpen() tells, error() says why not.
    static Key open(HKEY parent, QStringView path, REGSAM access = KEY_READ);
    // Creates the key and the missing keys above it, or opens it.
    static Key create(HKEY parent, QStringView path, REGSAM access = KEY_ALL_ACCESS);

    bool isOpen() const { return handle_ != HKEY_NULL; }
    explicit operator bool() const { return isOpen(); }
    LONG error() const { return error_; }
    HKEY handle() const { return handle_; }
    void close();

    Key openSubKey(QStringView path, REGSAM access = KEY_READ) const { return open(handle_, path, access); }
    Key createSubKey(QStringView path, REGSAM access = KEY_ALL_ACCESS) const
    {
        return create(handle_, path, access);
    }

    // An empty name is the default value. Reads answer nothing when the value
    // is missing or of another type.
    std::optional<QString> readString(QStringView name = {}) const; // REG_SZ, REG_EXPAND_SZ
    LONG writeString(QStringView name, const QString& text);
    std::optional<quint32> readDword(QStringView name = {}) const; // REG_DWORD of 4 bytes
    LONG writeDword(QStringView name, quint32 value);
    std::optional<QByteArray> readBytes(QStringView name = {}, DWORD* type = nullptr) const; // any type
    LONG writeBytes(QStringView name, QByteArrayView data, DWORD type = REG_BINARY);
    LONG deleteValue(QStringView name);
    LONG deleteSubKey(QStringView path); // with its whole subtree

    QStringList subKeyNames() const;
    QStringList valueNames() const;

private:
    HKEY handle_ = HKEY_NULL;
    LONG error_ = ERROR_INVALID_HANDLE;
};

// One call each, opening and closing the key.
std::optional<QString> readString(HKEY root, QStringView path, QStringView name = {});
LONG writeString(HKEY root, QStringView path, QStringView name, const QString& text);
std::optional<quint32> readDword(HKEY root, QStringView path, QStringView name = {});
LONG writeDword(HKEY root, QStringView path, QStringView name, quint32 value);
bool keyExists(HKEY root, QStringView path);
LONG deleteTree(HKEY root, QStringView path);

} // namespace reg
