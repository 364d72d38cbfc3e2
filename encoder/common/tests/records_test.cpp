// The encoder record store: the body and archive layout, the password, the
// sort order, and reading and writing the registry key without ever losing a
// stored value.
#include <encoder/common/records.h>

#include <registry/store.h>
#include <zip/archive.h>
#include <testsupport/fuzzseeds.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using encoder::EncoderRecord;
using encoder::EncoderRecordList;

const QString kKey = QString::fromUtf16(encoder::kEncodersKey);

class EncoderRecords : public ::testing::Test {
protected:
    // The store file lies in this fixture's own temporary directory, and gtest builds a new
    // fixture for each test, so no test sees values left by another.
    EncoderRecords() : store(dir.filePath(QStringLiteral("registry.db"))) {}

    // The defaulted comparison covers name, type and bytes, so comparing two lists of values shows
    // a renamed, retyped or altered value as well as a missing one.
    struct Value {
        QString name;
        reg::DWORD type;
        QByteArray data;
        bool operator==(const Value&) const = default;
    };
    // Found by gtest when a comparison fails; the data is printed as hex because archive bytes are
    // not readable text.
    friend std::ostream& operator<<(std::ostream& os, const Value& v)
    {
        return os << v.name.toStdString() << ":" << v.type << ":" << v.data.toHex().toStdString();
    }
    // The key's values in order; nullopt when the key is missing.
    static std::optional<std::vector<Value>> values()
    {
        // Reads the key through the registry calls alone, so the checks do not depend on the
        // record code they are testing.
        reg::HKEY key{};
        if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, kKey, 0, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
            return std::nullopt;
        std::vector<Value> r;
        for (reg::DWORD i = 0;; ++i) {
            Value v;
            // Must be larger than any value a test stores, 2000 bytes at present: a value that did
            // not fit would end the loop and cut the list short.
            QByteArray buffer(4096, '\0');
            reg::DWORD size = 4096;
            if (reg::RegEnumValue(key, i, &v.name, nullptr, &v.type, reinterpret_cast<reg::BYTE*>(buffer.data()),
                                  &size) != reg::ERROR_SUCCESS)
                break;
            v.data = buffer.left(int(size));
            r.push_back(v);
        }
        reg::RegCloseKey(key);
        return r;
    }
    static void put(const QString& name, reg::DWORD type, const QByteArray& data)
    {
        reg::HKEY key{};
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and fails at its own checks.
        ASSERT_EQ(reg::RegCreateKey(reg::HKEY_LOCAL_MACHINE, kKey, &key), reg::ERROR_SUCCESS);
        ASSERT_EQ(reg::RegSetValueEx(key, name, type, reinterpret_cast<const reg::BYTE*>(data.constData()),
                                     reg::DWORD(data.size())),
                  reg::ERROR_SUCCESS);
        reg::RegCloseKey(key);
    }
    // EncoderRecord has no comparison of its own, so lists are compared as pairs. This leaves
    // listIndex out.
    static std::vector<std::pair<QString, float>> namesAndFactors(const EncoderRecordList& list)
    {
        std::vector<std::pair<QString, float>> r;
        for (const auto& e : list)
            r.emplace_back(e.name, e.factor);
        return r;
    }
    using NF = std::vector<std::pair<QString, float>>;

    // Declared before store because members are built in this order and destroyed in reverse: the
    // directory exists when the store opens its file and is removed only after the store is gone.
    QTemporaryDir dir;
    reg::ScopedStore store;
    // Made from the same owner text as in the fuzz target, so the encrypted seed kept below opens
    // there too.
    const QString password = encoder::RecordPassword(QStringLiteral("Ann Owner"));
};

TEST_F(EncoderRecords, BodyArchiveAndPassword)
{
    // 0.1f is 0x3DCCCCCD, stored lowest byte first. fromHex skips the spaces, which only set the
    // three parts apart.
    EXPECT_EQ(encoder::EncoderRecordBody({QStringLiteral("abc"), 0.1f}), QByteArray::fromHex("616263 00 CDCCCC3D"));
    const auto parsed = encoder::ParseEncoderRecordBody(QByteArray::fromHex("616263 00 CDCCCC3D"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, u"abc");
    EXPECT_EQ(parsed->factor, 0.1f);
    // Read as from the zero-filled buffer: a body cut short has a factor of 0.
    EXPECT_EQ(encoder::ParseEncoderRecordBody("xyz")->factor, 0.0f);
    // One byte over the limit, so it is refused by its size before a zero is looked for.
    EXPECT_FALSE(encoder::ParseEncoderRecordBody(QByteArray(1025, 'a')));

    // The empty owner text is included because it skips the hash loop: the password is then the
    // start value in hex, 811c9dc5.
    for (const QString& owner : {QStringLiteral("Ann Owner"), QString(), QStringLiteral("a much longer owner text")}) {
        const QString pw = encoder::RecordPassword(owner);
        EXPECT_TRUE(pw.size() >= 1 && pw.size() <= 8) << pw.toStdString();
        EXPECT_TRUE(pw == QString::number(pw.toUInt(nullptr, 16), 16)) << pw.toStdString(); // lower case, no leading 0
    }
    EXPECT_EQ(encoder::RecordPassword(QStringLiteral("Ann Owner")), encoder::RecordPassword(QStringLiteral("Ann Owner")));
    EXPECT_NE(encoder::RecordPassword(QStringLiteral("Ann Owner")), encoder::RecordPassword(QStringLiteral("Ann Owned")));

    // Packed: one entry "Temblor", encrypted; unpacked with the password, or from the unencrypted form.
    const auto packed = encoder::PackEncoderRecord({QStringLiteral("Wheel"), 0.05f}, password);
    ASSERT_TRUE(packed);
    testsupport::keepFuzzSeed(QStringLiteral("encrypted.rec"), *packed);
    EXPECT_LE(packed->size(), 1024);
    const auto a = zip::Archive::fromBytes(*packed);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->entryNames(), QStringList{QStringLiteral("Temblor")});
    // Failing without a password shows that the entry really is encrypted.
    EXPECT_FALSE(a->get(0));
    EXPECT_EQ(a->get(0, password), encoder::EncoderRecordBody({QStringLiteral("Wheel"), 0.05f}));
    // Unpacking tries the given password and then none, and an encrypted entry must refuse both.
    EXPECT_FALSE(encoder::UnpackEncoderRecord(*packed, encoder::RecordPassword(QStringLiteral("other"))));
    const auto plain = encoder::PackEncoderRecord({QStringLiteral("Wheel"), 0.05f}, {});
    ASSERT_TRUE(plain);
    testsupport::keepFuzzSeed(QStringLiteral("plain.rec"), *plain);
    // A password in hand must not shut out an archive packed without one, since a key may hold
    // both forms.
    EXPECT_EQ(encoder::UnpackEncoderRecord(*plain, password)->name, u"Wheel");
    EXPECT_FALSE(encoder::UnpackEncoderRecord("not an archive", password));
}

TEST_F(EncoderRecords, SortByUnsignedBytesShorterFirst)
{
    EncoderRecordList list{{QStringLiteral("b"), 1}, {QStringLiteral("B"), 2}, {QStringLiteral("a"), 3}};
    encoder::SortEncoderRecords(list);
    // The bytes decide, not the alphabet: B is 0x42, a is 0x61 and b is 0x62, so the capital comes
    // first.
    EXPECT_EQ(namesAndFactors(list), (NF{{u"B"_qs, 2}, {u"a"_qs, 3}, {u"b"_qs, 1}}));

    EncoderRecordList more{{QStringLiteral("\u00e9"), 1}, {QStringLiteral("ab"), 2}, {QStringLiteral("z"), 3},
                           {QStringLiteral("a"), 4}};
    encoder::SortEncoderRecords(more);
    // "a" is a prefix of "ab", so the length decides between them. The accented letter starts with
    // a byte above 0x7F and must come after z (0x7A); a signed comparison would put it first.
    EXPECT_EQ(namesAndFactors(more), (NF{{u"a"_qs, 4}, {u"ab"_qs, 2}, {u"z"_qs, 3}, {u"\u00e9"_qs, 1}}));
}

TEST_F(EncoderRecords, WrittenInListOrderAndReadBack)
{
    // Deliberately not in sorted order, so that the reader that keeps the stored order and the one
    // that sorts give different results below.
    const EncoderRecordList list{{QStringLiteral("Wheel"), 0.05f}, {QStringLiteral("ABC"), 0.1f},
                                 {QStringLiteral("Rope"), 1.5f}};
    ASSERT_EQ(encoder::WriteEncoderRecords(list, password), reg::ERROR_SUCCESS);
    const auto v = values();
    ASSERT_TRUE(v);
    ASSERT_EQ(v->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*v)[i].name, QString::number(i + 1));
        EXPECT_EQ((*v)[i].type, reg::REG_BINARY);
        // Fetched by entry name, which pins the name in the stored format; unpacking alone goes by
        // position and would not notice a change.
        EXPECT_EQ(zip::Archive::fromBytes((*v)[i].data)->get(QStringLiteral("Temblor"), password),
                  encoder::EncoderRecordBody(list[size_t(i)]));
    }
    EXPECT_EQ(namesAndFactors(encoder::ReadEncoderRecords(password)),
              (NF{{u"Wheel"_qs, 0.05f}, {u"ABC"_qs, 0.1f}, {u"Rope"_qs, 1.5f}}));
    EXPECT_EQ(namesAndFactors(encoder::LoadEncoderRecords(password)),
              (NF{{u"ABC"_qs, 0.1f}, {u"Rope"_qs, 1.5f}, {u"Wheel"_qs, 0.05f}}));

    // Zero records leave the key, empty.
    ASSERT_EQ(encoder::WriteEncoderRecords({}, password), reg::ERROR_SUCCESS);
    EXPECT_EQ(values(), std::vector<Value>{});
    EXPECT_TRUE(encoder::LoadEncoderRecords(password).empty());
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, kKey);
    // With the key gone the open itself fails, a different path from the empty key above but with
    // the same empty result.
    EXPECT_TRUE(encoder::ReadEncoderRecords(password).empty());
}

TEST_F(EncoderRecords, UnreadableValuesAreSkippedKeptAndCarriedOver)
{
    const QByteArray one = *encoder::PackEncoderRecord({QStringLiteral("one"), 1}, password);
    QByteArray damaged = *encoder::PackEncoderRecord({QStringLiteral("two"), 2}, password);
    // XOR with a non-zero value is certain to change the byte, while the length stays the same.
    // The value therefore passes the size limit and has to be refused by unpacking.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
    // A sound archive under another password: unreadable here, but it must come through the write
    // intact.
    const QByteArray foreign = *encoder::PackEncoderRecord({QStringLiteral("elsewhere"), 4}, u"1234"_qs);
    const QByteArray three = *encoder::PackEncoderRecord({QStringLiteral("three"), 3}, password);
    put(u"1"_qs, reg::REG_BINARY, one);
    put(u"2"_qs, reg::REG_BINARY, damaged);
    // The length is given so that the closing zero is part of the stored data. Its place between
    // binary values makes the write move it behind them.
    put(u"Note"_qs, reg::REG_SZ, QByteArray("kept\0", 5));
    put(u"3"_qs, reg::REG_BINARY, foreign);
    put(u"4"_qs, reg::REG_BINARY, QByteArray(2000, 'x')); // too big for the buffer
    // Stored after the oversized value, so finding it shows that reading goes on past one that
    // does not fit.
    put(u"5"_qs, reg::REG_BINARY, three);
    const auto before = values();

    for (auto read : {&encoder::ReadEncoderRecords, &encoder::LoadEncoderRecords}) {
        // One result serves both readers, because "one" sorts before "three" and the stored order
        // is already the sorted one.
        EXPECT_EQ(namesAndFactors(read(password)), (NF{{u"one"_qs, 1}, {u"three"_qs, 3}}));
        EXPECT_EQ(values(), before); // nothing deleted
    }

    // A write replaces the records and keeps the rest after them.
    ASSERT_EQ(encoder::WriteEncoderRecords({{QStringLiteral("new"), 0.5f}}, password), reg::ERROR_SUCCESS);
    const auto after = values();
    ASSERT_TRUE(after);
    // One new record and four values carried over. "one" and "three" are gone because this
    // password opens them and the new list does not name them.
    ASSERT_EQ(after->size(), 5u);
    EXPECT_EQ((*after)[0].name, u"1");
    EXPECT_EQ(encoder::UnpackEncoderRecord((*after)[0].data, password)->name, u"new");
    // The bytes must match exactly: carried values are copied as they are, not unpacked and packed
    // again. The binary ones are renumbered from 2, after the single new record.
    EXPECT_EQ((*after)[1], (Value{u"2"_qs, reg::REG_BINARY, damaged}));
    EXPECT_EQ((*after)[2], (Value{u"3"_qs, reg::REG_BINARY, foreign}));
    EXPECT_EQ((*after)[3], (Value{u"4"_qs, reg::REG_BINARY, QByteArray(2000, 'x')}));
    EXPECT_EQ((*after)[4], (Value{u"Note"_qs, reg::REG_SZ, QByteArray("kept\0", 5)}));
    // Under the other password the foreign record is there again.
    EXPECT_EQ(namesAndFactors(encoder::LoadEncoderRecords(u"1234"_qs)), (NF{{u"elsewhere"_qs, 4}}));
}

TEST_F(EncoderRecords, AFailedWriteLeavesTheKeyAsItWas)
{
    ASSERT_EQ(encoder::WriteEncoderRecords({{QStringLiteral("old"), 1}, {QStringLiteral("older"), 2}}, password),
              reg::ERROR_SUCCESS);
    const auto before = values();

    // A name whose body does not pack into 1024 bytes.
    QString big;
    // A fixed seed gives the same name on every run. The 1500 characters are drawn from 94
    // printable ones, about 6.5 bits each, so even ideal packing needs some 1200 bytes, more than
    // the 1024 allowed.
    uint32_t x = 12345;
    for (int i = 0; i < 1500; ++i) {
        x = x * 1103515245u + 12345u;
        big += QChar(0x21 + int(x >> 16) % 94);
    }
    // The record that packs comes first, so the call has to fail on the second without having
    // stored the first.
    EXPECT_NE(encoder::WriteEncoderRecords({{QStringLiteral("fine"), 1}, {big, 2}}, password), reg::ERROR_SUCCESS);
    EXPECT_EQ(values(), before);

    // A registry error half-way.
    {
        // The fault strikes at value "2", when the old values are already deleted and the new "1"
        // is set. Only the uncommitted transaction can bring the old state back.
        reg::ScopedFault fault({reg::FaultOp::SetValue, u"HKEY_LOCAL_MACHINE\\"_qs + kKey, u"2"_qs});
        EXPECT_NE(encoder::WriteEncoderRecords({{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}, password),
                  reg::ERROR_SUCCESS);
        // One hit shows that the fault was reached and that the write stopped there without trying
        // again.
        EXPECT_EQ(fault.hits(), 1);
    }
    EXPECT_EQ(values(), before);
}

} // namespace
