#pragma once
// The registered encoders in the registry: HKLM Software\Sorvik\Encoders,
// one REG_BINARY value per encoder named "1", "2", ... in list order, each a
// zip archive of at most 1024 bytes with one entry "Temblor" (deflate level 5,
// the traditional zip encryption under RecordPassword). The entry holds the
// record body: the name's bytes, a zero byte, the factor as a little-endian
// float.
//
// Reading never deletes: a value that does not unpack (damaged, written
// under another password) is passed over and stays; a write carries such
// values over after the list, so no stored record is ever lost.
#include <registry/registry.h>

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace encoder {

struct EncoderRecord {
    QString name;
    float factor = 0;       // millimetres per counter step
    int32_t listIndex = -1; // line in the applet's list or the control's combo box
};
using EncoderRecordList = std::vector<EncoderRecord>;

inline constexpr const char16_t* kEncodersKey = u"Software\\Sorvik\\Encoders";
inline constexpr int kMaxArchiveBytes = 1024;
inline constexpr int kMaxValueNameChars = 255;
inline constexpr const char* kEntryName = "Temblor";
inline constexpr int kCompressionLevel = 5;

QByteArray EncoderRecordBody(const EncoderRecord& record);
// The record of a body as the unzip buffer holds it (zero-filled to 1024
// bytes): the text up to the first zero, the four bytes after it.
std::optional<EncoderRecord> ParseEncoderRecordBody(const QByteArray& body);

// An empty password packs without encryption; unpacking takes either form.
std::optional<QByteArray> PackEncoderRecord(const EncoderRecord& record, const QString& password);
std::optional<EncoderRecord> UnpackEncoderRecord(const QByteArray& archive, const QString& password);

// The machine's registered-owner text (Windows NT key above major version 4,
// else the Windows key); nullopt when it cannot be read.
std::optional<QString> ReadOwnerText();
// 1 to 8 lower-case hex digits of a 32-bit hash of the owner text.
QString RecordPassword(const QString& ownerText);

// By the names' bytes, unsigned, shorter first; the exchange order of the
// original (each later record that sorts lower trades places with position i).
void SortEncoderRecords(EncoderRecordList& records);

// The key opened with full access (the applet) / for reading only and sorted
// (the control). A missing key gives an empty list.
EncoderRecordList ReadEncoderRecords(const QString& password);
EncoderRecordList LoadEncoderRecords(const QString& password);

// Replaces the key's records by the list in one transaction. Every record is
// packed first; any failure leaves the key as it was and answers an error.
reg::LONG WriteEncoderRecords(const EncoderRecordList& records, const QString& password);

} // namespace encoder
