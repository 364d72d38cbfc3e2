// The template's own module driven from a script as a host drives it: its
// Inspector and Reader created by ProgID through the registered library.
#include "storedinspection.h"
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <com/create.h>
#include <com/scripthost.h>
#include <forms/form.h>
#include <ports/scripted.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>
#include <testsupport/pdf.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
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
                                                  "Kestle35", "Brantle06", "Hollin", "Chimet", "Ruddick", "Gastrow",
                                                  "ReportPrinter"}),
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
        forms::UnloadForms();
        host.releaseObjects();
        // The windows unloaded go before the next test runs any event.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

TEST_F(Quolan06Script, AStoredInspectionOpensInThePostProcessingWindowAndExitEndsTheModule)
{
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\QL000009.t06");
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(file), testsupport::storedInspection()));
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

TEST_F(Quolan06Script, AScriptPrintsTheWholeReportFromThePostProcessingWindow)
{
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\QL000010.t06");
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(file), testsupport::storedInspection()));
    const bool ok = host.run(QStringLiteral(R"(
        var reader = CreateObject("Quolan06.Reader");
        print(Number(reader.LoadFromFile("C:\\Sorvik 2006 Results\\Quolan\\QL000010.t06")));
        waitFor(function () { return activeWindow() !== null; }, 3000);
        var window = activeWindow();
        print(String(window));
        window.mnuPrintWhole_Click();
        reader.CloseModule();
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    ASSERT_EQ(out.value(0), QStringLiteral("1"));
    // The active window answers as the form itself, menu commands and all.
    EXPECT_EQ(out.value(1), QStringLiteral("[object tmpl::PPForm]"));
    const QByteArray pdf = testsupport::onlyPdf();
    EXPECT_EQ(testsupport::pdfPages(pdf), 3);
    EXPECT_EQ(testsupport::pdfPaper(pdf), QSize(595, 842)); // A4
}

} // namespace
