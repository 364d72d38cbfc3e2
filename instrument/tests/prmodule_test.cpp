/*
 * Checks the routines that the rest of the program shares: registry texts and trees, language
 * libraries with their built-in fallback, notices, the beep and the unit system. Several of them
 * leave their result in context(), so the fixtures that use it reset it before and after each test
 * and delete the stored settings first. A language test writes library files, calls
 * LoadLanguageLibrary() and passes the resulting handle from context() to LoadLangString(). The
 * beep tests put a virtual clock and their own port backend in place before they make a sound.
 */
#include "testsupport/buildfiles.h"
#include "context.h"
#include "fakes.h"
#include "prmodule.h"

#include <forms/testing.h>
#include <lang/table.h>
#include <ports/scripted.h>
#include <ports/simulation.h>
#include <registry/key.h>
#include <registry/store.h>
#include <system/folders.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <gtest/gtest.h>

namespace dravik36 {
namespace {

using namespace reg;

class RegistryRoutines : public ::testing::Test {
protected:
    static Key fresh()
    {
        // Deletes the test key before creating it, so a test never sees values from an earlier
        // one. GoogleTest builds a new fixture object for each test, which runs this again.
        deleteTree(HKEY_LOCAL_MACHINE, u"Software\\RoutinesTest");
        return Key::create(HKEY_LOCAL_MACHINE, u"Software\\RoutinesTest");
    }
    Key key = fresh();
};

TEST_F(RegistryRoutines, ReadRegStringAnswersTheTextWithoutItsNul)
{
    // A value made of a single NUL byte is an empty text and must not come back as a string of
    // length one.
    key.writeBytes(u"OnlyNul", QByteArray(1, '\0'), REG_SZ);
    // Five bytes: four characters and the closing NUL. The byte B5 is the micro sign in the
    // single-byte code page, so the text reads "5 µs".
    key.writeBytes(u"Ansi", QByteArray("5 \xB5s", 5), REG_SZ);
    EXPECT_EQ(ReadRegString(key.handle(), QStringLiteral("Missing")), QString());
    EXPECT_EQ(ReadRegString(key.handle(), QStringLiteral("OnlyNul")), QString());
    EXPECT_EQ(ReadRegString(key.handle(), QStringLiteral("Ansi")), QString::fromUtf8("5 µs"));

    WriteRegString(key.handle(), QStringLiteral("Written"), QString::fromUtf8("2 µH"));
    DWORD type = 0;
    // Writing is the reverse of reading: the micro sign becomes one byte again and the NUL is
    // stored, five bytes in all.
    EXPECT_EQ(key.readBytes(u"Written", &type), QByteArray("2 \xB5H\0", 5));
    EXPECT_EQ(type, REG_SZ);
}

TEST_F(RegistryRoutines, CopyRegistryKeyCopiesTheTreeAndStopsAtALongValue)
{
    Key source = key.createSubKey(u"Source");
    // The order of these three values matters. Copying stops at the 3000 byte value, so "After" is
    // lost although it would fit, while the subkeys are still copied.
    source.writeString(u"First", QStringLiteral("1"));
    source.writeBytes(u"Long", QByteArray(3000, 'x'));
    source.writeString(u"After", QStringLiteral("lost"));
    Key inner = source.createSubKey(u"Pulser\\Deep");
    inner.writeDword(u"Level", 14);
    inner.writeBytes(u"Block", QByteArray(2048, 'y'));

    Key target = key.createSubKey(u"Target");
    CopyRegistryKey(source.handle(), target.handle());
    EXPECT_EQ(target.valueNames(), QStringList{QStringLiteral("First")});
    Key copied = target.openSubKey(u"Pulser\\Deep");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied.readDword(u"Level"), 14u);
    EXPECT_EQ(copied.readBytes(u"Block"), QByteArray(2048, 'y')) << "exactly the buffer still fits";
}

TEST_F(RegistryRoutines, LoadHiveToKeyReplacesTheTargetKey)
{
    // Saves one tree to a hive file and loads it over a key with other contents. The target's own
    // value and subkey must disappear, which shows a replacement and not a merge.
    Key saved = key.createSubKey(u"Saved");
    saved.writeString(u"Gain", QStringLiteral("40"));
    saved.createSubKey(u"Receiver").writeString(u"Filter", QStringLiteral("2"));
    const QString hive = sys::tempFolder() + QStringLiteral("hive.tmp");
    // The hive is written to a host path, so the folder has to exist there before RegSaveKey runs.
    QDir().mkpath(sys::hostPath(sys::tempFolder()));
    ASSERT_EQ(RegSaveKey(saved.handle(), sys::hostPath(hive)), ERROR_SUCCESS);

    Key target = key.createSubKey(u"Korin3-5\\PreDGS");
    target.writeString(u"Old", QStringLiteral("gone"));
    target.createSubKey(u"Digital");
    // Closed first, so that the test holds no handle on the key while it is being replaced.
    target.close();

    LoadHiveToKey(hive, QStringLiteral("Software\\RoutinesTest\\Korin3-5\\PreDGS"));
    Key loaded = key.openSubKey(u"Korin3-5\\PreDGS");
    EXPECT_EQ(loaded.valueNames(), QStringList{QStringLiteral("Gain")});
    EXPECT_EQ(loaded.subKeyNames(), QStringList{QStringLiteral("Receiver")});
    // No key of this name may be left under the machine root once the load is done.
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, u"NEW_HIVE"));
}

// The built-in table and the default library have to hold the same texts, because a missing
// library or a missing entry falls back to the table. Whoever changes one of them must change the
// other.
TEST(Texts, BuiltInTableAndTheDefaultLibraryAgree)
{
    EXPECT_EQ(builtInText(98), QStringLiteral("00"));
    EXPECT_EQ(builtInText(113), QStringLiteral("Attention!"));
    EXPECT_EQ(builtInText(128), QStringLiteral("      &Gain"));
    EXPECT_EQ(builtInText(190), QString::fromUtf8("· Gain"));
    EXPECT_EQ(builtInText(322), QStringLiteral("Freeze Peak Mode"));
    // 97 and 323 lie just outside the table on either side and give an empty text.
    EXPECT_EQ(builtInText(97), QString());
    EXPECT_EQ(builtInText(323), QString());

    const auto table = lang::readTable(testsupport::languageFolder() + QStringLiteral("/Varnel/VR005500.lng"));
    ASSERT_TRUE(table);
    // 322 - 98 + 1 = 225, so the loop below covers the whole file and an additional entry would
    // fail here.
    EXPECT_EQ(table->size(), 225);
    for (int id = 98; id <= 322; ++id)
        EXPECT_EQ(table->value(id), builtInText(id)) << id;
}

// Starts without library files and without a chosen language; library() and language() then add
// what a test needs.
class LanguageLibraries : public ::testing::Test {
protected:
    LanguageLibraries()
    {
        resetContext();
        QDir(varnel()).removeRecursively();
        deleteTree(HKEY_LOCAL_MACHINE, kSettingsRoot);
    }
    ~LanguageLibraries() override { resetContext(); }

    static QString varnel() { return sys::hostPath(GetSystemFolder() + QStringLiteral("Varnel")); }
    static void library(const QString& name, const QByteArray& lines)
    {
        // An ASSERT leaves just this helper, not the test that called it, so the test goes on
        // after a failed write.
        ASSERT_TRUE(testsupport::writeHostFile(varnel() + u'/' + name, lines));
    }
    static void language(const QString& code)
    {
        writeString(HKEY_LOCAL_MACHINE, kSettingsRoot, u"Language", code);
    }
};

TEST_F(LanguageLibraries, WithoutALibraryTheTextsAreTheBuiltInOnes)
{
    LoadLanguageLibrary();
    EXPECT_EQ(context().LanguageLibrary, 0);
    // Handle 0 is a valid argument and selects the built-in texts, so callers need no check of
    // their own.
    EXPECT_EQ(LoadLangString(context().LanguageLibrary, 113), QStringLiteral("Attention!"));
    // Paths are built by appending a name directly to this folder, as varnel() does, which needs
    // the closing backslash.
    EXPECT_TRUE(GetSystemFolder().endsWith(u'\\'));
}

// The stored code matches the last two digits of the file name, so "02" selects VR015502. A
// missing value, a code without a file, and codes with path characters lead to the library ending
// in 00.
TEST_F(LanguageLibraries, TheChosenLanguageOrElseTheDefaultOneIsLoaded)
{
    library(QStringLiteral("VR015500.lng"), "113\tAttention!\n");
    library(QStringLiteral("VR015502.lng"), "99\t02\n113\tVnimanie!\n");
    struct Case {
        const char* code; // nullptr: no value
        const char* text113;
    };
    const Case cases[] = {
        {nullptr, "Attention!"}, {"02", "Vnimanie!"}, {"03", "Attention!"}, {"..", "Attention!"},
        {"0\\", "Attention!"},
    };
    for (const Case& c : cases) {
        // Deleted in every round, so that a case with no code really runs without a stored value.
        deleteTree(HKEY_LOCAL_MACHINE, kSettingsRoot);
        if (c.code)
            language(QString::fromLatin1(c.code));
        LoadLanguageLibrary();
        // The default library's text 113 equals the built-in one, so the text alone could not show
        // that a library was loaded. The handle does.
        EXPECT_NE(context().LanguageLibrary, 0) << (c.code ? c.code : "none");
        EXPECT_EQ(LoadLangString(context().LanguageLibrary, 113), QString::fromLatin1(c.text113));
    }
}

// Text 128 is missing from the library and comes from the built-in table. A text may have 254
// characters: the 254 long one arrives whole, the 300 long one loses its last 46.
TEST_F(LanguageLibraries, MissingTextsFallBackAndLongOnesAreCut)
{
    library(QStringLiteral("VR005500.lng"),
            "113\tAchtung!\n200\t" + QByteArray(254, 'a') + "\n201\t" + QByteArray(300, 'b') + "\n");
    LoadLanguageLibrary();
    const lang::Handle h = context().LanguageLibrary;
    EXPECT_EQ(LoadLangString(h, 113), QStringLiteral("Achtung!"));
    EXPECT_EQ(LoadLangString(h, 128), QStringLiteral("      &Gain"));
    EXPECT_EQ(LoadLangString(h, 200).size(), 254);
    EXPECT_EQ(LoadLangString(h, 201), QString(254, u'b'));
}

// Goes through the three stages in order: no library, a library whose text 99 names language 02
// but no help file, and then the file itself. HelpFile stays empty until the file exists.
TEST_F(LanguageLibraries, HelpFileFollowsTheLanguageNumber)
{
    LoadHelpFile();
    EXPECT_TRUE(context().HelpUnavailable) << "no library";

    library(QStringLiteral("VR005500.lng"), "99\t02\n");
    LoadLanguageLibrary();
    context().NoticeLangHandle = context().LanguageLibrary;
    LoadHelpFile();
    EXPECT_TRUE(context().HelpUnavailable);
    EXPECT_EQ(context().HelpFile, QString());

    const QString release = GetSystemFolder() + QStringLiteral("Release.rus");
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(release), "1\tHelp\n"));
    LoadHelpFile();
    EXPECT_FALSE(context().HelpUnavailable);
    EXPECT_EQ(context().HelpFile, release);
    // The file lies beside the Varnel folder, which is the one the fixture clears, so the test has
    // to remove it.
    QFile::remove(sys::hostPath(release));
}

TEST(Notices, DgsNoticesAreTwoLineMessages)
{
    forms::test::Harness h;
    // One answer is queued for each of the two notices.
    h.boxes().answer(forms::vbOK);
    h.boxes().answer(forms::vbOK);
    ShowParamChangeWarning();
    ShowModeChangeWarning();
    ASSERT_EQ(h.boxes().shown().size(), 2u);
    EXPECT_EQ(h.boxes().shown()[0].prompt,
              QStringLiteral("Modification of this parameter is impossible\rwhile DGS curve is active"));
    EXPECT_EQ(h.boxes().shown()[0].title, QStringLiteral("Attention!"));
    EXPECT_EQ(h.boxes().shown()[0].flags, forms::vbOKOnly);
    EXPECT_EQ(h.boxes().shown()[1].prompt,
              QStringLiteral("Changing of this mode is impossible\rwhile DGS curve is active"));
}

TEST(Beep, TwoTonesOf250MsOnTheSpeakerPorts)
{
    // The tones are timed on the virtual clock, so the times in the list below are exact and the
    // test does not wait.
    sys::ScopedVirtualClock clock;
    ports::ScopedBus bus(std::make_unique<ports::ScriptedBackend>());
    Beep();
    using test::Write;
    // Each entry is port, byte and time. The low byte of the divisor goes out first: A9 then 10 is
    // 0x10A9 = 4265, and A9 then 20 is 0x20A9 = 8361. Port 0x61 switches the speaker on with 3 and
    // off with 0, 250 ms later.
    EXPECT_EQ(test::writes(*bus), (std::vector<Write>{
                                      {0x42, 0xA9, 0}, {0x42, 0x10, 0}, {0x61, 3, 0}, {0x61, 0, 250},
                                      {0x42, 0xA9, 250}, {0x42, 0x20, 250}, {0x61, 3, 250}, {0x61, 0, 500},
                                  }));
}

TEST(Beep, SoundsTheTwoTonesOnTheSimulatedSpeaker)
{
    sys::ScopedVirtualClock clock;
    auto sim = std::make_unique<ports::Simulation>();
    // Taken before the move: the bus then owns the simulation, and the reference stays valid as
    // long as the bus lives.
    ports::Simulation& s = *sim;
    ports::ScopedBus bus(std::move(sim));
    // The modules set counter 2 to square waves, low byte then high byte.
    ports::Outp(0x43, 0xB6);
    // Beep() writes to ports 0x42 and 0x61 and does not set the counter mode, so the mode has to
    // be in place by now.
    Beep();
    const auto tones = s.speaker().tones();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].divisor, 4265u);
    EXPECT_EQ(tones[1].divisor, 8361u);
    EXPECT_EQ(tones[0].durationMs, 250);
    EXPECT_EQ(tones[1].durationMs, 250);
}

class UnitSystem : public ::testing::Test {
protected:
    UnitSystem()
    {
        resetContext();
        deleteTree(HKEY_LOCAL_MACHINE, kSettingsRoot);
    }
    ~UnitSystem() override { resetContext(); }
};

// Just the exact text "mm", or no value, selects millimetres. The comparison respects case, so
// "MM" selects inches, and the value is then rewritten as "in".
TEST_F(UnitSystem, MetricSelectsTheUnitAndIsStoredAsTheUnitItSelects)
{
    struct Case {
        const char* stored; // nullptr: no value
        const char* unit;
        float factor;
    };
    const Case cases[] = {
        {nullptr, "mm", 1.0f}, {"mm", "mm", 1.0f}, {"in", "in", 25.4f},
        {"MM", "in", 25.4f},   {"inch", "in", 25.4f}, {"cm", "in", 25.4f},
    };
    for (const Case& c : cases) {
        deleteTree(HKEY_LOCAL_MACHINE, kSettingsRoot);
        if (c.stored)
            writeString(HKEY_LOCAL_MACHINE, kSettingsRoot, u"Metric", QString::fromLatin1(c.stored));
        ReadUnitSystem();
        const char* name = c.stored ? c.stored : "none";
        EXPECT_EQ(context().UnitText, QString::fromLatin1(c.unit)) << name;
        // The factor is millimetres per unit: 1 for mm and 25.4 for in.
        EXPECT_EQ(context().UnitFactor, c.factor) << name;
        // Whatever was there, Metric now agrees with the unit in force.
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettingsRoot, u"Metric"), QString::fromLatin1(c.unit)) << name;
    }
}

TEST_F(UnitSystem, WithoutTheRegistryMillimetresAndNothingWritten)
{
    writeString(HKEY_LOCAL_MACHINE, kSettingsRoot, u"Metric", QStringLiteral("in"));
    {
        // The inner block limits the failure to ReadUnitSystem(), so the registry works again when
        // the stored value is read below. "in" is stored so that a result of mm can come from
        // nowhere but the fallback.
        ScopedFault fault({FaultOp::CreateKey, QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Sorvik2006")});
        ReadUnitSystem();
    }
    EXPECT_EQ(context().UnitText, QStringLiteral("mm"));
    EXPECT_EQ(context().UnitFactor, 1.0f);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettingsRoot, u"Metric"), QStringLiteral("in"));
}

} // namespace
} // namespace dravik36
