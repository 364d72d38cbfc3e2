#pragma once
// The registry as the system code calls it: keys under the predefined roots,
// typed values, enumeration by index and the buffer conventions ("more data"
// with the needed size) that the code was written against. The store behind
// it is one database file under the data root (see store.h).
//
// Names are QString; they compare without regard to case and keep the
// spelling they were created with. Value data are raw bytes: REG_SZ text is
// stored as the caller hands it (ANSI bytes with their terminating NUL).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>
#include <QStringView>
#include <cstdint>

namespace reg {

using LONG = std::int32_t;
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;
using REGSAM = DWORD;

// An open key. The predefined roots need no opening and ignore RegCloseKey.
enum class HKEY : std::uint32_t {};
inline constexpr HKEY HKEY_NULL{0};
inline constexpr HKEY HKEY_CLASSES_ROOT{0x80000000u}; // HKLM\Software\Classes
inline constexpr HKEY HKEY_CURRENT_USER{0x80000001u};
inline constexpr HKEY HKEY_LOCAL_MACHINE{0x80000002u};

// Results.
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_OUTOFMEMORY = 14;
inline constexpr LONG ERROR_WRITE_FAULT = 29;
inline constexpr LONG ERROR_READ_FAULT = 30;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_BAD_PATHNAME = 161;
inline constexpr LONG ERROR_ALREADY_EXISTS = 183;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_BADDB = 1009;            // a damaged saved-key block
inline constexpr LONG ERROR_REGISTRY_IO_FAILED = 1016; // the database could not be read or written
inline constexpr LONG ERROR_KEY_DELETED = 1018;

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

// Access rights of an open key.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Key options and create dispositions.
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Limits: a key name component and a value name, in characters; the levels
// of keys below a root (HKEY_CLASSES_ROOT counts as the two levels it stands
// for). A key that would lie deeper is refused with ERROR_INVALID_PARAMETER,
// whether created, imported or restored.
inline constexpr int MaxKeyNameLength = 255;
inline constexpr int MaxValueNameLength = 16383;
inline constexpr int MaxKeyDepth = 512;

// Paths are components separated by '\'; one trailing '\' is allowed, an
// empty path opens a new handle to `key` itself.
LONG RegOpenKeyEx(HKEY key, QStringView subKey, DWORD options, REGSAM samDesired, HKEY* result);
LONG RegOpenKey(HKEY key, QStringView subKey, HKEY* result); // all access
LONG RegCreateKeyEx(HKEY key, QStringView subKey, DWORD options, REGSAM samDesired, HKEY* result,
                    DWORD* disposition = nullptr);
LONG RegCreateKey(HKEY key, QStringView subKey, HKEY* result); // all access
LONG RegCloseKey(HKEY key);

// An empty value name is the key's default (unnamed) value.
// data == nullptr: *cbData receives the size. A buffer smaller than the value
// answers ERROR_MORE_DATA with the needed size in *cbData and copies nothing.
LONG RegQueryValueEx(HKEY key, QStringView valueName, DWORD* type, BYTE* data, DWORD* cbData);
LONG RegSetValueEx(HKEY key, QStringView valueName, DWORD type, const BYTE* data, DWORD cbData);
LONG RegDeleteValue(HKEY key, QStringView valueName);

// The default value of `subKey` (created when missing) as REG_SZ text; `text`
// is stored with a terminating NUL.
LONG RegSetValue(HKEY key, QStringView subKey, DWORD type, QByteArrayView text);
// The default value of `subKey` as text, including its terminating NUL; the
// buffer conventions of RegQueryValueEx.
LONG RegQueryValue(HKEY key, QStringView subKey, char* data, LONG* cbData);

// A key that has sub-keys is not deleted (ERROR_ACCESS_DENIED); RegDeleteTree
// deletes `subKey` with its whole subtree (with an empty `subKey`: everything
// below `key` and its values, the key itself stays).
LONG RegDeleteKey(HKEY key, QStringView subKey);
LONG RegDeleteTree(HKEY key, QStringView subKey);

// Sub-keys enumerate in case-insensitive name order, values in the order they
// were first set. *cchName: the room in characters including the NUL a
// caller's buffer would need; out: the name's length. A name that does not fit
// answers ERROR_MORE_DATA. cchName == nullptr: no limit. Past the end:
// ERROR_NO_MORE_ITEMS.
LONG RegEnumKeyEx(HKEY key, DWORD index, QString* name, DWORD* cchName);
LONG RegEnumValue(HKEY key, DWORD index, QString* name, DWORD* cchName, DWORD* type, BYTE* data,
                  DWORD* cbData);

// Every value of a key in RegEnumValue's order, read in one pass (a key of
// thousands of values read one index at a time costs a lookup each). A value
// that RegEnumValue would refuse (an injected fault) is left out.
struct RegValue {
    QString name;
    DWORD type = REG_NONE;
    QByteArray data;
};
LONG RegEnumValues(HKEY key, std::vector<RegValue>* values);

// Counts and the longest sub-key name, value name (characters) and data (bytes).
LONG RegQueryInfoKey(HKEY key, DWORD* subKeys, DWORD* maxSubKeyLen, DWORD* values,
                     DWORD* maxValueNameLen, DWORD* maxValueLen);

// Saved keys. A key's subtree (its values and sub-keys, not its own name) is
// saved as a self-delimiting byte block; loading checks the whole block before
// anything is written, and writes it in one transaction.
// RegSaveKey replaces `file` if it exists. `file` is a native path.
LONG RegSaveKey(HKEY key, const QString& file);
// Loads `file` as the new key `subKey` directly below HKEY_LOCAL_MACHINE or
// HKEY_CURRENT_USER; RegUnLoadKey removes it again. A key left loaded by an
// interrupted process is replaced by the next load; any other existing key
// answers ERROR_ALREADY_EXISTS.
LONG RegLoadKey(HKEY key, QStringView subKey, const QString& file);
LONG RegUnLoadKey(HKEY key, QStringView subKey);
// Replaces everything below the open `key` by the content of `file`.
LONG RegRestoreKey(HKEY key, const QString& file);

// The same in memory. A block is at most MaxKeyBlockSize bytes; a longer
// one is refused as damaged.
inline constexpr qint64 MaxKeyBlockSize = 2 << 20;
LONG RegSaveKeyToBlock(HKEY key, QByteArray* block);
LONG RegRestoreKeyFromBlock(HKEY key, QByteArrayView block);
// ERROR_SUCCESS when the block holds together and keeps within the limits a
// restore checks, else ERROR_BADDB; touches no key. A caller that must create
// the key it restores into checks first, so that a refused block leaves
// nothing behind.
LONG RegCheckKeyBlock(QByteArrayView block);

} // namespace reg
