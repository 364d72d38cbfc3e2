// The printout as a whole: one document, the pointer while it runs, a request
// while it runs, a failure, and the document on the "PDF" printer.
#include "printfixture.h"

#include "../../print/printresults.h"

#include <com/error.h>
#include <forms/screen.h>
#include <forms/testing.h>


using namespace dravik36;
using namespace dravik36::test;

namespace {

class Printing : public PrintFixture {
protected:
    forms::test::Harness harness;

    // Changes a copy, so d keeps the plain settings. The 12 in Measurements[1] is what the first
    // test finds printed as "T(A) = 12.00 µs".
    PrintCapture ascan() const
    {
        PrintCapture c = d;
        c.GateA = {1, 10, 20, 50, 0};
        c.Measurements[1] = {12, 0};
        return c;
    }
    int count(gdi::DrawOp::Kind kind) const
    {
        // ops() returns a new vector on each call, so one copy is kept and both iterators come
        // from it.
        const std::vector<gdi::DrawOp> all = ops();
        return int(std::count_if(all.begin(), all.end(), [kind](const gdi::DrawOp& op) { return op.kind == kind; }));
    }
};

} // namespace

TEST_F(Printing, OneDocumentUnderTheHourglass)
{
    // The capture callback runs inside PrintResults, which makes it the place to see the pointer
    // during a printout. The later check proves that the pointer was put back.
    int pointerDuringCapture = -1;
    EXPECT_TRUE(PrintResults([&] {
        pointerDuringCapture = forms::Screen.MousePointer();
        return ascan();
    }));
    EXPECT_EQ(pointerDuringCapture, forms::vbHourglass);
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    EXPECT_EQ(count(gdi::DrawOp::Kind::EndDoc), 1);
    EXPECT_EQ(ops().back().kind, gdi::DrawOp::Kind::EndDoc);
    EXPECT_TRUE(hasText(QStringLiteral("T(A) = 12.00 µs")));
    EXPECT_TRUE(hasText(QStringLiteral("Korin3-4 A-Scan and Setup List")));
    EXPECT_FALSE(PrintoutRunning());
    EXPECT_TRUE(harness.boxes().shown().empty());
}

TEST_F(Printing, ARequestWhilePrintingIsRefused)
{
    // Starts as true so that the final check proves the nested call returned false. The outer
    // printout must still finish with a single EndDoc.
    bool inner = true;
    EXPECT_TRUE(PrintResults([&] {
        EXPECT_TRUE(PrintoutRunning());
        inner = PrintResults([&] { return ascan(); });
        return ascan();
    }));
    EXPECT_FALSE(inner);
    EXPECT_EQ(count(gdi::DrawOp::Kind::EndDoc), 1);
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(Printing, AFailureDiscardsTheDocumentAndTellsTheOperator)
{
    // The answer is queued beforehand because the message box appears inside PrintResults.
    harness.boxes().answer(forms::vbOK);
    EXPECT_FALSE(PrintResults([&]() -> PrintCapture {
        // Something is on the page already when the failure comes.
        p().Line(gdi::Pt{0, 0}, gdi::Pt{10, 10});
        throw com::Error(482, QStringLiteral("Printer error"));
    }));
    EXPECT_EQ(count(gdi::DrawOp::Kind::EndDoc), 0);
    EXPECT_EQ(count(gdi::DrawOp::Kind::KillDoc), 1);
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_TRUE(harness.boxes().shown()[0].prompt.contains(QStringLiteral("Printer error")));
    EXPECT_FALSE(PrintoutRunning());

    // The next request prints again.
    EXPECT_TRUE(PrintResults([&] { return ascan(); }));
    // The count covers the whole recording. It is 1 because the failed run added a KillDoc but no
    // EndDoc.
    EXPECT_EQ(count(gdi::DrawOp::Kind::EndDoc), 1);
}
