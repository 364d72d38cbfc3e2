// Fuzz target of unpacking an encoder record as the store reads each value
// (under the tests' password and unencrypted): whatever the bytes, it gives
// a record or refuses, and a record packs again.
#include <encoder/common/records.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QString password = encoder::RecordPassword(QStringLiteral("Ann Owner"));
    for (const QString& pw : {password, QString()})
        if (const auto record = encoder::UnpackEncoderRecord(bytes, pw))
            if (!encoder::ParseEncoderRecordBody(encoder::EncoderRecordBody(*record)))
                std::abort();
    return 0;
}
