// The template's own module driven from a script as a host drives it: its
// Inspector and Reader created by ProgID through the registered library.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <com/create.h>
#include <com/scripthost.h>
#include <forms/form.h>
#include <ports/scripted.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QFileInfo>
#include <cstring>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class Quolan06Script : public ::testing::Test {
protected:
    // The module and what its wizard places: the instrument and the widget libraries.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(testsupport::registerLibraries(testsupport::libraryFolder(),
                                                 {"Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow",
                                                  "Kestle35", "Brantle06", "Hollin", "Chimet", "Ruddick", "Gastrow"}),
                  "");
    }
    Quolan06Script()
    {
        host.setOutput([this](const QString& s) { out << s; });
        host.setErrorOutput([this](const QString& s) { err << s; });
    }
    ~Quolan06Script() override
    {
        // The wizard a Start opened goes with the module's windows.
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded())
                f->Unload();
        host.releaseObjects();
    }
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::ScriptHost host;
    QStringList out, err;
};

TEST_F(Quolan06Script, TheInspectorShowsItsIdentityAndSetsUpTheBoard)
{
    const bool ok = host.run(QStringLiteral(R"(
        var inspector = CreateObject("Quolan06.Inspector");
        print(inspector.AppID);
        print(inspector.Title);
        print(inspector.Description);
        print(inspector.InchFactorString);
        print(inspector.SaveDir);
        inspector.Start();
        print(inspector.ProbeAngle.Value);
        inspector.EnableAngle(true);
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    EXPECT_EQ(out, (QStringList{QStringLiteral("2"), QStringLiteral("Quolan"), QStringLiteral("Sorvik On-Line Imaging"),
                                QStringLiteral("mm"), QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\"),
                                QStringLiteral("45")}));
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Quolan"))).isDir());

    const std::vector<ports::Access> log = bus->accesses();
    std::vector<std::pair<int, int>> writes;
    // The PC speaker's timer and the module board (the instrument that the
    // wizard creates sets up its own boards as well).
    for (const ports::Access& a : log)
        if (a.direction == ports::Direction::Out && (a.port < 0x100 || (a.port >= 0x220 && a.port < 0x240)))
            writes.emplace_back(a.port, a.value);
    const std::vector<std::pair<int, int>> expected{{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04},
                                                    {0x238, 6},   {0x234, 0},   {0x238, 4}};
    EXPECT_EQ(writes, expected);
}

TEST_F(Quolan06Script, TheReaderRefusesADamagedFile)
{
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\damaged.t06");
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(file), QByteArray(100, '\x5A')));
    const bool ok = host.run(QStringLiteral(R"(
        var reader = CreateObject("Quolan06.Reader");
        print(reader.AppID);
        print(Number(reader.LoadFromFile("C:\\Sorvik 2006 Results\\damaged.t06")));
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_EQ(out, (QStringList{QStringLiteral("2"), QStringLiteral("0")}));
}

// A stored inspection of the template's layout (version 3), written as the Inspector writes it.
QByteArray storedInspection()
{
    QByteArray body;
    auto raw = [&body](const auto& v) { body.append(reinterpret_cast<const char*>(&v), sizeof v); };
    auto text = [&](const QByteArray& t) {
        raw(int16_t(t.size()));
        body.append(t);
        raw(int16_t(0));
    };
    text("mm");
    raw(0.033f);
    text("1-Jan-2026");
    for (int i = 0; i < 20; ++i) // JobNo … ProbeName
        text(i == 19 ? QByteArray("MWB45") : QByteArray("T") + QByteArray::number(i));
    raw(int16_t(45));
    for (float v : {4.4f, 13.0f, 3.0f, 20.0f, 20.0f, 200.0f, 220.0f}) // delay … Base
        raw(v);
    raw(int16_t(2));
    raw(20.0f); // WeldLength
    raw(0.0f);  // HeatAffectedZone
    raw(int16_t(0));
    for (int32_t c : {0, 128 << 16, 255 << 16, 128, 128 + (128 << 16), 128 << 8, 255, (128 << 8) + (128 << 16),
                      128 + (128 << 8), 128 + (128 << 8) + (128 << 16), 255 << 8, (255 << 8) + (255 << 16),
                      255 + (255 << 8)}) // Pseudo
        raw(c);
    for (int16_t v : {0, 0, 0, 1, 0, 15})
        raw(v);
    raw(int32_t(0));
    raw(int32_t(0));
    for (int i = 0; i < 51; ++i)
        raw(0.0f);
    const int32_t length = 20 + int32_t(body.size());
    QByteArray head;
    auto word = [&head](int32_t v) { head.append(reinterpret_cast<const char*>(&v), 4); };
    const char* signature = "SRVK2006";
    int32_t s[2] = {};
    std::memcpy(s, signature, 8);
    word(0);
    word(length);
    word(s[0] ^ length);
    word(s[1] ^ length);
    word((3 | (2 << 16)) ^ length);
    return head + body;
}

TEST_F(Quolan06Script, AStoredInspectionOpensInThePostProcessingWindowAndExitEndsTheModule)
{
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\QL000009.t06");
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(file), storedInspection()));
    const bool ok = host.run(QStringLiteral(R"(
        var reader = CreateObject("Quolan06.Reader");
        print(Number(reader.LoadFromFile("C:\\Sorvik 2006 Results\\Quolan\\QL000009.t06")));
        print(reader.InchFactorString);
        print(reader.ProbeName.Value);
        reader.CloseModule();
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    // True only once the window has placed its controls and shown the file.
    EXPECT_EQ(out, (QStringList{QStringLiteral("1"), QStringLiteral("mm"), QStringLiteral("MWB45")}));
}

} // namespace
