/*
 * Owns registry handles and turns the byte-level registry calls into typed reads and writes.
 * Opening and creating keep the result code beside the handle, so a failed attempt gives a Key
 * that tests false and still tells why. Text and numbers pass through readBytes and writeBytes,
 * which deal with sizes and types. The free functions make a temporary Key for a single call and
 * ask only for the access that call needs.
 */
#include "registry/key.h"

#include "system/codepage.h"

#include <QtEndian>
#include <utility>

namespace reg {

// The source is left with HKEY_NULL, so its destructor does not close the handle that moved here.
Key::Key(Key&& other) noexcept
    : handle_(std::exchange(other.handle_, HKEY_NULL)), error_(std::exchange(other.error_, ERROR_INVALID_HANDLE))
{
}

Key& Key::operator=(Key&& other) noexcept
{
    // Without this test a self-move would close the handle and keep nothing.
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, HKEY_NULL);
        error_ = std::exchange(other.error_, ERROR_INVALID_HANDLE);
    }
    return *this;
}

Key Key::open(HKEY parent, QStringView path, REGSAM access)
{
    Key k;
    k.error_ = RegOpenKeyEx(parent, path, 0, access, &k.handle_);
    return k;
}

Key Key::create(HKEY parent, QStringView path, REGSAM access)
{
    Key k;
    k.error_ = RegCreateKeyEx(parent, path, REG_OPTION_NON_VOLATILE, access, &k.handle_);
    return k;
}

// Can be called repeatedly, as the handle is reset. The error code of the open or create stays.
void Key::close()
{
    if (handle_ != HKEY_NULL)
        RegCloseKey(handle_);
    handle_ = HKEY_NULL;
}

std::optional<QByteArray> Key::readBytes(QStringView name, DWORD* type) const
{
    DWORD t = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueEx(handle_, name, &t, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    // Another process may change the value between the two calls.
    LONG rc = ERROR_MORE_DATA;
    // With ERROR_MORE_DATA the call has already put the new size in `size`: if a value grew from 5
    // to 9 bytes, the next round offers 9.
    while (rc == ERROR_MORE_DATA) {
        data.resize(qsizetype(size));
        rc = RegQueryValueEx(handle_, name, &t, reinterpret_cast<BYTE*>(data.data()), &size);
    }
    if (rc != ERROR_SUCCESS)
        return std::nullopt;
    // The value may also have shrunk since the first call, so the surplus bytes are cut off.
    data.resize(qsizetype(size));
    if (type)
        *type = t;
    return data;
}

LONG Key::writeBytes(QStringView name, QByteArrayView data, DWORD type)
{
    return RegSetValueEx(handle_, name, type, reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size()));
}

std::optional<QString> Key::readString(QStringView name) const
{
    DWORD type = REG_NONE;
    auto data = readBytes(name, &type);
    if (!data || (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    // Drops one terminator only; a value stored without one is read whole.
    if (data->endsWith('\0'))
        data->chop(1);
    return sys::fromSystem(*data);
}

LONG Key::writeString(QStringView name, const QString& text)
{
    QByteArray data = sys::toSystem(text);
    data.append('\0');
    return writeBytes(name, data, REG_SZ);
}

std::optional<quint32> Key::readDword(QStringView name) const
{
    DWORD type = REG_NONE;
    const auto data = readBytes(name, &type);
    // The length is tested before the conversion, which reads four bytes whatever the array holds.
    if (!data || type != REG_DWORD || data->size() != 4)
        return std::nullopt;
    return qFromLittleEndian<quint32>(data->constData());
}

LONG Key::writeDword(QStringView name, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return writeBytes(name, QByteArrayView(bytes, 4), REG_DWORD);
}

LONG Key::deleteValue(QStringView name)
{
    return RegDeleteValue(handle_, name);
}

LONG Key::deleteSubKey(QStringView path)
{
    // With an empty path RegDeleteTree would empty this key itself.
    return path.isEmpty() ? ERROR_INVALID_PARAMETER : RegDeleteTree(handle_, path);
}

QStringList Key::subKeyNames() const
{
    QStringList names;
    QString name;
    // Any result but success ends the list, so a failure yields the names gathered so far.
    for (DWORD i = 0; RegEnumKeyEx(handle_, i, &name, nullptr) == ERROR_SUCCESS; ++i)
        names.append(name);
    return names;
}

QStringList Key::valueNames() const
{
    QStringList names;
    QString name;
    for (DWORD i = 0; RegEnumValue(handle_, i, &name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; ++i)
        names.append(name);
    return names;
}

std::optional<QString> readString(HKEY root, QStringView path, QStringView name)
{
    return Key::open(root, path, KEY_QUERY_VALUE).readString(name);
}

LONG writeString(HKEY root, QStringView path, QStringView name, const QString& text)
{
    Key k = Key::create(root, path, KEY_SET_VALUE);
    return k ? k.writeString(name, text) : k.error();
}

std::optional<quint32> readDword(HKEY root, QStringView path, QStringView name)
{
    return Key::open(root, path, KEY_QUERY_VALUE).readDword(name);
}

LONG writeDword(HKEY root, QStringView path, QStringView name, quint32 value)
{
    Key k = Key::create(root, path, KEY_SET_VALUE);
    return k ? k.writeDword(name, value) : k.error();
}

bool keyExists(HKEY root, QStringView path)
{
    return Key::open(root, path, KEY_QUERY_VALUE).isOpen();
}

LONG deleteTree(HKEY root, QStringView path)
{
    // An empty path would otherwise clear everything below the root.
    return path.isEmpty() ? ERROR_INVALID_PARAMETER : RegDeleteTree(root, path);
}

} // namespace reg
