// The printout reached through the instrument: Instrument.PrintResults goes
// to the board driver, whose printing seam runs the printout on the printer.
#include "testsupport/buildfiles.h"
#include "printfixture.h"

#include "../../context.h"
#include "../../instrument.h"
#include "../../print/printresults.h"
#include "../../windows.h"

#include <com/create.h>
#include <com/server.h>
#include <forms/testing.h>
#include <ports/scripted.h>
#include <print/printers.h>
#include <registry/registry.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace dravik36;
using namespace dravik36::test;

namespace {

class InstrumentPrint : public PrintFixture {
protected:
    InstrumentPrint() : bus(std::make_unique<ports::ScriptedBackend>())
    {
        resetContext();
        reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006"));
        instrument = com::make<Instrument>();
        // No boards answer here: the simulation instrument.
        EXPECT_EQ(instrument->Initialize(QStringLiteral("Expert"), vb::Variant(int16_t(800)), vb::Variant(int16_t(576)),
                                         vb::Variant(QStringLiteral("Korin3-5"))),
                  -32768);
    }
    ~InstrumentPrint() override
    {
        instrument.reset();
        resetContext();
    }

    forms::test::Harness harness;
    ports::ScopedBus bus;
    com::Ref<Instrument> instrument;
};

} // namespace

TEST_F(InstrumentPrint, PrintResultsDrawsTheAScanPageAndTheSetupList)
{
    // The library installs its printing seam itself (see the PDF test through the
    // registered library); this test binary links only what it calls.
    Windows w = windows();
    w.printResults = [](Korin34& driver) { PrintResults(driver); };
    ScopedWindows seam(std::move(w));
    instrument->PrintResults();
    ASSERT_FALSE(ops().empty());
    EXPECT_EQ(ops()[0].describe(), QStringLiteral("Box 20,40 170,115 w1 c000000"));
    EXPECT_EQ(lines(7).size(), 399u); // the trace: 400 points without an A-scan control
    EXPECT_TRUE(hasText(QStringLiteral("Korin3-4 A-Scan and Setup List")));
    EXPECT_TRUE(hasText(QStringLiteral("BASICS:")));
    EXPECT_EQ(ops().back().kind, gdi::DrawOp::Kind::EndDoc);
    EXPECT_TRUE(harness.boxes().shown().empty());
}

TEST(InstrumentPrintPdf, AHostsInstrumentWritesOneSheetOnThePdfPrinter)
{
    forms::test::Harness harness;
    ports::ScopedBus bus(std::make_unique<ports::ScriptedBackend>());
    print::Printer& pdf = print::printer();
    pdf.selectDevice(print::kPdfPrinter);
    QDir(print::outputFolder()).removeRecursively();

    ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Dravik36.so")), com::S_OK);
    {
        auto instrument = com::createInstance<_Instrument>(CLSID_Instrument);
        ASSERT_TRUE(instrument);
        instrument->Initialize(QStringLiteral("Expert"), vb::Variant(int16_t(800)), vb::Variant(int16_t(576)),
                               vb::Variant(QStringLiteral("Korin3-5")));
        instrument->PrintResults();
    }
    EXPECT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Dravik36.so"), true), com::S_OK);

    const QStringList files = QDir(print::outputFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(QDir(print::outputFolder()).filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    EXPECT_EQ(QString::fromLatin1(content).count(page), 1);
    // Text was drawn: the page embeds its fonts.
    EXPECT_TRUE(content.contains("/FontFile"));
    EXPECT_TRUE(harness.boxes().shown().empty());
}
