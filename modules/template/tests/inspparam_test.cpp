// The inspection parameter: conversions of its value, its registry values
// and its records in the data file, and text with its character set.
#include "fakes.h"
#include "inspparam.h"

#include <registry/key.h>
#include <system/regional.h>
#include <testsupport/hostfiles.h>
#include <system/paths.h>
#include <vb/files.h>

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tmpl {
namespace {

using namespace reg;

// The type goes in before the caller sets a value, because setting the type clears the value. The
// name is what the registry tests later look up.
com::Ref<InspParam> makeParam(int32_t type, const char* name = "P")
{
    auto p = com::make<InspParam>(thisModule());
    p->setParamType(type);
    p->setParamName(QString::fromLatin1(name));
    return p;
}

// Six letters that take one byte each in Windows-1251, so the stored forms below have six bytes of
// text.
const QString kCyrillic = QStringLiteral("Иванов");

TEST(InspParam, ValueConvertsToTheTypeOrKeepsWhatItHad)
{
    struct Case {
        vb::Variant given;
        int16_t held;
        int events;
    };
    // Halves round to the even neighbour: 3.5 and "4.5" both give 4, and 2.5 gives 2. The text
    // "abc" and 40000, which is above the 16-bit limit of 32767, leave the earlier 7 in place and
    // raise no event.
    const Case cases[] = {
        {QStringLiteral("45"), 45, 1}, {QStringLiteral("4.5"), 4, 1}, {3.5, 4, 1},     {2.5, 2, 1},
        {QStringLiteral("abc"), 7, 0}, {40000, 7, 0},                  {int16_t(-3), -3, 1},
    };
    for (const Case& c : cases) {
        auto p = makeParam(ptInteger);
        p->setValue(int16_t(7));
        // The spy is attached after the 7 is set, so it counts only the event of the value under
        // test.
        QSignalSpy changed(p.get(), &InspParam::ValueChanged);
        p->setValue(c.given);
        EXPECT_EQ(p->Value(), vb::Variant(c.held)) << vb::CStr(c.given).toStdString();
        EXPECT_EQ(changed.count(), c.events) << vb::CStr(c.given).toStdString();
    }
    auto text = makeParam(ptText);
    text->setValue(2.5f);
    EXPECT_EQ(text->Value(), vb::Variant(QStringLiteral("2.5")));
    auto single = makeParam(ptSingle);
    single->setValue(QStringLiteral("0.1"));
    EXPECT_EQ(single->Value(), vb::Variant(0.1f));
    EXPECT_EQ(single->AppID(), 2);
}

TEST(InspParam, ParamTypeTakesOnly0To3AndClearsTheValue)
{
    auto p = makeParam(ptInteger);
    p->setValue(45);
    // Type 4 is outside the range and is ignored as a whole: neither the type nor the 45 changes.
    p->setParamType(4);
    EXPECT_EQ(p->ParamType(), ptInteger);
    EXPECT_EQ(p->Value(), vb::Variant(int16_t(45)));
    // An accepted type replaces the value by the empty one of that type: 0 for a number, an empty
    // string for text.
    p->setParamType(ptSingle);
    EXPECT_EQ(p->Value(), vb::Variant(0.0f));
    p->setParamType(ptText);
    EXPECT_EQ(p->Value(), vb::Variant(QString()));
    EXPECT_EQ(p->TextCharset(), 0);
}

TEST(InspParam, TextMovesWithItsCharsetToAndFromAnEditBox)
{
    auto p = makeParam(ptText);
    test::FakeEditBox box;
    box.type(kCyrillic, 204);
    QSignalSpy changed(p.get(), &InspParam::ValueChanged);
    // Taking text from the box stores text and character set together and raises no ValueChanged,
    // unlike setValue.
    p->SetTextValue(&box);
    EXPECT_EQ(p->text(), kCyrillic);
    EXPECT_EQ(p->TextCharset(), 204);
    EXPECT_EQ(changed.count(), 0);

    test::FakeEditBox other;
    p->GetTextValue(&other);
    EXPECT_EQ(other.shown(), kCyrillic);
    EXPECT_EQ(other.Text(), QStringLiteral("Èâàíîâ")) << "the Windows-1251 bytes as system text";
    EXPECT_EQ(other.font().Charset(), 204);

    auto number = makeParam(ptSingle);
    number->setValue(1.5f);
    // For a numeric parameter the text transfer does nothing, so 1.5 survives although the box
    // holds letters.
    number->SetTextValue(&box);
    number->GetTextValue(&other);
    EXPECT_EQ(number->Value(), vb::Variant(1.5f));
    EXPECT_EQ(number->TextCharset(), 0);
}

class InspParamRegistry : public ::testing::Test {
protected:
    // The key outlives the test process's fixtures, so the tree is deleted first; each test then
    // begins with an empty key.
    InspParamRegistry()
    {
        deleteTree(HKEY_LOCAL_MACHINE, u"Software\\InspParamTest");
        key = Key::create(HKEY_LOCAL_MACHINE, u"Software\\InspParamTest");
    }
    Key key;
};

TEST_F(InspParamRegistry, TextsAreStoredInTheCodePageOfTheirCharset)
{
    auto p = makeParam(ptText, "Inspector");
    test::FakeEditBox box;
    box.type(kCyrillic, 204);
    p->SetTextValue(&box);
    p->SaveToRegistry(key.handle());
    DWORD type = 0;
    // The explicit length of 7 takes in the terminating null after the six bytes; the stored
    // string must include it.
    EXPECT_EQ(key.readBytes(u"Inspector", &type), QByteArray("\xC8\xE2\xE0\xED\xEE\xE2\0", 7));
    EXPECT_EQ(type, REG_SZ);
    // The character set goes beside the text under the same name with "_CS" added, as decimal text
    // rather than a number.
    EXPECT_EQ(key.readBytes(u"Inspector_CS", &type), QByteArray("204\0", 4));
    EXPECT_EQ(type, REG_SZ);

    auto back = makeParam(ptText, "Inspector");
    // Loading from the registry reports one change, even though text and character set come from
    // two values.
    QSignalSpy changed(back.get(), &InspParam::ValueChanged);
    back->InitFromRegistry(key.handle(), QStringLiteral("default"));
    EXPECT_EQ(back->text(), kCyrillic);
    EXPECT_EQ(back->TextCharset(), 204);
    EXPECT_EQ(changed.count(), 1);

    // Written by hand without a "_CS" companion: the byte FC must then read as ü and the character
    // set stay 0.
    key.writeBytes(u"Plain", QByteArray("M\xFCller\0", 7), REG_SZ);
    auto plain = makeParam(ptText, "Plain");
    plain->InitFromRegistry(key.handle(), QString());
    EXPECT_EQ(plain->text(), QStringLiteral("Müller"));
    EXPECT_EQ(plain->TextCharset(), 0) << "no _CS value";
}

TEST_F(InspParamRegistry, DefaultsApplyOnlyToMissingValues)
{
    key.writeString(u"Bad", QStringLiteral("abc"));
    auto bad = makeParam(ptInteger, "Bad");
    bad->setValue(5);
    // The default of 45 must not step in here, since the value exists; only its conversion fails.
    bad->InitFromRegistry(key.handle(), int16_t(45));
    EXPECT_EQ(bad->Value(), vb::Variant(int16_t(5))) << "an unconvertible value keeps the previous one";
    auto missing = makeParam(ptInteger, "Missing");
    missing->InitFromRegistry(key.handle(), int16_t(45));
    EXPECT_EQ(missing->Value(), vb::Variant(int16_t(45)));
}

TEST_F(InspParamRegistry, ASingleRoundTripsInTheRegionalNumberFormat)
{
    sys::RegionalSettings comma = sys::RegionalSettings::english();
    comma.decimalSeparator = u',';
    comma.thousandSeparator = u'.';
    // Stays in force to the end of the test, so the save and the load both use the comma as
    // decimal separator.
    sys::ScopedRegional regional(comma);
    auto p = makeParam(ptSingle, "ScanIndex");
    p->setValue(0.1f);
    p->SaveToRegistry(key.handle());
    EXPECT_EQ(key.readBytes(u"ScanIndex"), QByteArray("0,1\0", 4));
    EXPECT_FALSE(key.readBytes(u"ScanIndex_CS"));
    auto back = makeParam(ptSingle, "ScanIndex");
    // The default differs from the saved value, so a failed read would show as 3 instead of 0.1.
    back->InitFromRegistry(key.handle(), 3.0f);
    EXPECT_EQ(back->Value(), vb::Variant(0.1f));
}

class InspParamRecords : public ::testing::Test {
protected:
    // A file left by an earlier test would keep its old bytes past the new ones, so it is removed
    // before the first open.
    InspParamRecords() : path(QStringLiteral("C:\\records.bin")) { std::remove(qPrintable(sys::hostPath(path))); }
    // Without a file number this closes whatever is open, also when a test stopped before its own
    // Close.
    ~InspParamRecords() override { vb::Close(); }
    QByteArray bytes() const { return testsupport::readHostFile(sys::hostPath(path)); }
    QString path;
};

TEST_F(InspParamRecords, RecordsByType)
{
    auto muller = makeParam(ptText);
    muller->setValue(QStringLiteral("Müller12"));
    auto empty = makeParam(ptText);
    auto cyrillic = makeParam(ptText);
    test::FakeEditBox box;
    box.type(kCyrillic, 204);
    cyrillic->SetTextValue(&box);
    auto integer = makeParam(ptInteger);
    integer->setValue(-2);
    auto longValue = makeParam(ptLong);
    longValue->setValue(70000);
    auto single = makeParam(ptSingle);
    single->setValue(1.0f);

    vb::Open(path, vb::OpenMode::Binary, 1);
    int32_t pos = 1;
    // A text record is a 2-byte length, the characters and a 2-byte character set: 2 + 8 + 2 = 12
    // for the first, 2 + 0 + 2 = 4 for the empty one. Numbers have no header.
    const std::pair<InspParam*, int> writes[] = {
        {muller.get(), 12}, {empty.get(), 4}, {cyrillic.get(), 10}, {integer.get(), 2}, {longValue.get(), 4},
        {single.get(), 4},
    };
    for (const auto& [p, size] : writes) {
        const int32_t before = pos;
        p->WriteToFile(1, pos);
        EXPECT_EQ(pos - before, size);
    }
    vb::Close(1);
    // Numbers are little-endian: 204 is CC 00, -2 is FE FF and 70000 (hex 11170) is 70 11 01 00.
    // The length 36 is given because the data contains nulls.
    EXPECT_EQ(bytes(), QByteArray("\x08\x00" "M\xFCller12" "\x00\x00"
                                  "\x00\x00\x00\x00"
                                  "\x06\x00" "\xC8\xE2\xE0\xED\xEE\xE2" "\xCC\x00"
                                  "\xFE\xFF"
                                  "\x70\x11\x01\x00"
                                  "\x00\x00\x80\x3F", 36));

    vb::Open(path, vb::OpenMode::Binary, 1, 0, vb::Access::Read);
    pos = 1;
    // Each call moves the shared position past one record, so the calls below must follow the
    // order of writing.
    auto readBack = [&](int32_t type) {
        auto p = makeParam(type);
        QSignalSpy changed(p.get(), &InspParam::ValueChanged);
        p->ReadFromFile(1, pos);
        EXPECT_EQ(changed.count(), 0);
        return p;
    };
    EXPECT_EQ(readBack(ptText)->text(), QStringLiteral("Müller12"));
    // Positions count from 1, so the 12-byte record ends with the next one at 13.
    EXPECT_EQ(pos, 13);
    EXPECT_EQ(readBack(ptText)->text(), QString());
    EXPECT_EQ(pos, 17);
    auto c = readBack(ptText);
    EXPECT_EQ(c->text(), kCyrillic);
    EXPECT_EQ(c->TextCharset(), 204);
    EXPECT_EQ(readBack(ptInteger)->integer(), -2);
    EXPECT_EQ(readBack(ptLong)->longValue(), 70000);
    EXPECT_EQ(readBack(ptSingle)->single(), 1.0f);
    EXPECT_EQ(pos, 37);
}

TEST_F(InspParamRecords, OverlongAndTruncatedRecordsFail)
{
    auto longText = makeParam(ptText);
    // One character more than the signed 16-bit length field can express.
    longText->setValue(QString(32768, u'x'));
    vb::Open(path, vb::OpenMode::Binary, 1);
    int32_t pos = 1;
    try {
        longText->WriteToFile(1, pos);
        ADD_FAILURE() << "a text over 32767 characters was written";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), vb::errOverflow);
    }
    EXPECT_EQ(pos, 1);
    // Builds a 5-byte file: a length that promises five characters, then only three bytes.
    vb::Put(1, 1, int16_t(5));
    vb::Put(1, 3, QByteArray("abc"));
    vb::Close(1);

    // Each start lacks data: the text has three of its five characters, the 4-byte types at 3 find
    // three bytes, and the integer at 5 finds one. The position must stay where it was.
    const std::pair<int32_t, int32_t> cases[] = {{ptText, 1}, {ptSingle, 3}, {ptLong, 3}, {ptInteger, 5}};
    vb::Open(path, vb::OpenMode::Binary, 1, 0, vb::Access::Read);
    for (const auto& [type, at] : cases) {
        auto p = makeParam(type);
        int32_t position = at;
        EXPECT_THROW(p->ReadFromFile(1, position), com::Error) << type;
        EXPECT_EQ(position, at);
    }
}

} // namespace
} // namespace tmpl
