/*
 * Turns encoder records into registry values and back. Going out, EncoderRecordBody lays out the
 * bytes and PackEncoderRecord zips them; coming in, readRecords hands each binary value to
 * UnpackEncoderRecord, which ends in ParseEncoderRecordBody, and a value refused at either stage
 * is skipped. WriteEncoderRecords packs the whole list before it opens the key, then empties and
 * refills the key inside one transaction. The functions share no state: the password is passed in,
 * and a reader needs the one the writer used.
 */
#include "records.h"

#include <registry/store.h>
#include <system/codepage.h>
#include <system/osversion.h>
#include <zip/archive.h>

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace encoder {

namespace {

const QString kEntry = QString::fromLatin1(kEntryName);

QString keyPath() { return QString::fromUtf16(kEncodersKey); }

// The unzip result as the original's zero-filled 1024-byte buffer holds it.
bool fitsBuffer(const QByteArray& body) { return body.size() <= kMaxArchiveBytes; }

// A raw copy of one registry value, held in memory while the key is emptied so that its type and
// bytes can be written back unchanged.
struct StoredValue {
    QString name;
    reg::DWORD type = 0;
    QByteArray data;
};

// Every value of an open key, whatever its size.
std::vector<StoredValue> allValues(reg::HKEY key)
{
    std::vector<StoredValue> values;
    reg::DWORD maxData = 0;
    if (reg::RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, &maxData) != reg::ERROR_SUCCESS)
        return values;
    for (reg::DWORD i = 0;; ++i) {
        StoredValue v;
        // Sized by the key's largest value, so data over kMaxArchiveBytes comes through whole. The
        // extra byte keeps the buffer from being empty when maxData is 0.
        QByteArray buffer(int(maxData) + 1, '\0');
        reg::DWORD size = reg::DWORD(buffer.size());
        if (reg::RegEnumValue(key, i, &v.name, nullptr, &v.type, reinterpret_cast<reg::BYTE*>(buffer.data()),
                              &size) != reg::ERROR_SUCCESS)
            break;
        v.data = buffer.left(int(size));
        values.push_back(std::move(v));
    }
    return values;
}

EncoderRecordList readRecords(reg::REGSAM access, const QString& password)
{
    EncoderRecordList records;
    reg::HKEY key{};
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, keyPath(), 0, access, &key) != reg::ERROR_SUCCESS)
        return records;
    for (reg::DWORD i = 0;; ++i) {
        QString name;
        reg::DWORD nameChars = kMaxValueNameChars;
        reg::DWORD type = 0;
        QByteArray data(kMaxArchiveBytes, '\0');
        // Room on the way in, stored length on the way out, so it is set afresh for each value.
        reg::DWORD size = kMaxArchiveBytes;
        const reg::LONG rc = reg::RegEnumValue(key, i, &name, &nameChars, &type,
                                               reinterpret_cast<reg::BYTE*>(data.data()), &size);
        // Must come before the general check below, which would end the loop at the first
        // oversized value and hide the records after it.
        if (rc == reg::ERROR_MORE_DATA)
            continue; // too big to be a record: passed over, and kept
        if (rc != reg::ERROR_SUCCESS)
            break;
        if (type != reg::REG_BINARY)
            continue;
        // Cut to the stored length, so the archive reader does not see the buffer's zero padding.
        if (auto r = UnpackEncoderRecord(data.left(int(size)), password))
            records.push_back(std::move(*r));
    }
    reg::RegCloseKey(key);
    return records;
}

} // namespace

// "abc" with 0.1 gives the eight bytes 61 62 63 00 CD CC CC 3D. The listIndex is not stored, so a
// record read back has -1 there.
QByteArray EncoderRecordBody(const EncoderRecord& record)
{
    QByteArray body = sys::toSystem(record.name);
    body.append('\0');
    char f[4];
    qToLittleEndian(record.factor, f);
    body.append(f, 4);
    return body;
}

std::optional<EncoderRecord> ParseEncoderRecordBody(const QByteArray& body)
{
    if (!fitsBuffer(body))
        return std::nullopt;
    QByteArray buffer = body;
    buffer.append(QByteArray(kMaxArchiveBytes - body.size(), '\0'));
    // The padding supplies the zero and the factor bytes a short body lacks: "xyz" gives zero = 3
    // and a factor of 0. Only a body that fills the buffer without a zero finds none.
    const int zero = int(buffer.indexOf('\0'));
    // The zero and the four factor bytes must lie inside the buffer, so the last position accepted
    // is 1019.
    if (zero < 0 || zero + 5 > kMaxArchiveBytes)
        return std::nullopt;
    EncoderRecord r;
    r.name = sys::fromSystem(QByteArrayView(buffer.constData(), zero));
    r.factor = qFromLittleEndian<float>(buffer.constData() + zero + 1);
    return r;
}

std::optional<QByteArray> PackEncoderRecord(const EncoderRecord& record, const QString& password)
{
    zip::Archive a = zip::Archive::create();
    if (!a.put(kEntry, EncoderRecordBody(record), password, kCompressionLevel) || !a.commit())
        return std::nullopt;
    const QByteArray bytes = a.bytes();
    // The limit applies to the finished archive, headers included, because readRecords passes over
    // anything larger.
    if (bytes.isEmpty() || bytes.size() > kMaxArchiveBytes)
        return std::nullopt;
    return bytes;
}

std::optional<EncoderRecord> UnpackEncoderRecord(const QByteArray& archive, const QString& password)
{
    const std::optional<zip::Archive> a = zip::Archive::fromBytes(archive);
    if (!a || a->entryNames().isEmpty())
        return std::nullopt;
    // The entry is taken by position; its name is not compared with kEntry.
    std::optional<QByteArray> body = a->get(0, password);
    if (!body && !password.isEmpty())
        body = a->get(0); // written where no owner text gave a password
    if (!body)
        return std::nullopt;
    return ParseEncoderRecordBody(*body);
}

std::optional<QString> ReadOwnerText()
{
    const QString path = sys::osVersion().major > 4 ? QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion")
                                                    : QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion");
    reg::HKEY key{};
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, path, 0, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return std::nullopt;
    QByteArray data(1024, '\0');
    reg::DWORD size = reg::DWORD(data.size());
    reg::DWORD type = 0;
    // An owner text that does not fit the 1024 bytes makes the query fail, and the answer is then
    // nullopt, not a shortened text.
    const reg::LONG rc = reg::RegQueryValueEx(key, u"RegisteredOwner", &type,
                                              reinterpret_cast<reg::BYTE*>(data.data()), &size);
    reg::RegCloseKey(key);
    if (rc != reg::ERROR_SUCCESS || (type != reg::REG_SZ && type != reg::REG_EXPAND_SZ))
        return std::nullopt;
    data.truncate(int(size));
    // Registry strings may be stored with or without their closing zero; cutting at the first one
    // gives the same text, and so the same password, for both.
    const int nul = int(data.indexOf('\0'));
    if (nul >= 0)
        data.truncate(nul);
    return sys::fromSystem(data);
}

QString RecordPassword(const QString& ownerText)
{
    // 32-bit FNV-1a over the owner text's bytes.
    uint32_t h = 2166136261u;
    for (const char c : sys::toSystem(ownerText)) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would change the hash and so the password of stored records.
        h ^= uint8_t(c);
        h *= 16777619u;
    }
    return QString::number(h, 16);
}

void SortEncoderRecords(EncoderRecordList& records)
{
    auto lower = [](const EncoderRecord& a, const EncoderRecord& b) {
        const QByteArray x = sys::toSystem(a.name), y = sys::toSystem(b.name);
        const int n = int(std::min(x.size(), y.size()));
        const int c = std::memcmp(x.constData(), y.constData(), size_t(n));
        return c != 0 ? c < 0 : x.size() < y.size();
    };
    // Not stable: with two equal names b1, b2 followed by a, the swap of a with b1 leaves a, b2,
    // b1. Writing i + 1 < size() keeps an empty list from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < records.size(); ++i)
        for (size_t j = i + 1; j < records.size(); ++j)
            if (lower(records[j], records[i]))
                std::swap(records[i], records[j]);
}

// A refused open looks the same as a missing key here: both give an empty list.
EncoderRecordList ReadEncoderRecords(const QString& password) { return readRecords(reg::KEY_ALL_ACCESS, password); }

EncoderRecordList LoadEncoderRecords(const QString& password)
{
    EncoderRecordList records = readRecords(reg::KEY_READ, password);
    SortEncoderRecords(records);
    return records;
}

reg::LONG WriteEncoderRecords(const EncoderRecordList& records, const QString& password)
{
    std::vector<QByteArray> packed;
    // One record that cannot be packed ends the call before the registry is touched.
    for (const EncoderRecord& r : records) {
        std::optional<QByteArray> a = PackEncoderRecord(r, password);
        if (!a)
            return reg::ERROR_INVALID_PARAMETER;
        packed.push_back(std::move(*a));
    }

    // Begun before the key is opened, so creating the key belongs to it too. The returns before
    // commit() leave it uncommitted.
    reg::Transaction transaction;
    reg::HKEY key{};
    reg::LONG rc = reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, keyPath(), reg::REG_OPTION_NON_VOLATILE,
                                       reg::KEY_ALL_ACCESS, &key);
    if (rc != reg::ERROR_SUCCESS)
        return rc;
    // What the list does not replace: values of other types, and records
    // that this password cannot open.
    std::vector<StoredValue> carried;
    for (StoredValue& v : allValues(key)) {
        // A record this password opens is not carried, so one left out of the list is thereby
        // deleted.
        const bool record = v.type == reg::REG_BINARY && UnpackEncoderRecord(v.data, password).has_value();
        if (!record)
            carried.push_back(std::move(v));
    }
    // Binary values come first, so they take their new numbers before the names of the other
    // values are checked against the count.
    std::stable_partition(carried.begin(), carried.end(),
                          [](const StoredValue& v) { return v.type == reg::REG_BINARY; });
    auto done = [&](reg::LONG result) {
        reg::RegCloseKey(key);
        return result;
    };
    for (;;) {
        QString name;
        // Index 0 each time, because deleting a value moves the next one down to it.
        if (reg::RegEnumValue(key, 0, &name, nullptr, nullptr, nullptr, nullptr) != reg::ERROR_SUCCESS)
            break;
        if ((rc = reg::RegDeleteValue(key, name)) != reg::ERROR_SUCCESS)
            return done(rc);
    }
    int number = 0;
    for (const QByteArray& a : packed) {
        rc = reg::RegSetValueEx(key, QString::number(++number), reg::REG_BINARY,
                                reinterpret_cast<const reg::BYTE*>(a.constData()), reg::DWORD(a.size()));
        if (rc != reg::ERROR_SUCCESS)
            return done(rc);
    }
    // Unreadable records go on after the list; other values keep their
    // names unless a record now has it.
    for (const StoredValue& v : carried) {
        bool ok = false;
        const int n = v.name.toInt(&ok);
        // Comparing the text as well matters because toInt also accepts forms such as "01", which
        // is a different value name from "1" and may stay.
        const bool clashes = ok && n >= 1 && n <= number && QString::number(n) == v.name;
        const QString name = v.type == reg::REG_BINARY || clashes ? QString::number(++number) : v.name;
        rc = reg::RegSetValueEx(key, name, v.type, reinterpret_cast<const reg::BYTE*>(v.data.constData()),
                                reg::DWORD(v.data.size()));
        if (rc != reg::ERROR_SUCCESS)
            return done(rc);
    }
    reg::RegCloseKey(key);
    return transaction.commit();
}

} // namespace encoder
