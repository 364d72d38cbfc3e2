/*
 * Turns what the printout draws into plain values that tests can compare. The constructor starts
 * the recording and then sets up the shared printer, so a derived fixture begins in millimetres
 * with a 10 point font. After the code under test has drawn, ops() returns the recorded
 * operations, and lines(), texts() and rows() filter or arrange them. restart() moves the start of
 * that window forward without clearing the recording.
 */
#pragma once
// The printer recorded in millimetres with the printout's font, a capture of
// a plain A-scan to start from, and the recorded operations in forms that
// tests compare.
#include "../../print/printout.h"

#include <gdi/target.h>
#include <print/printer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <optional>
#include <vector>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace dravik36::test {

struct Seg {
    double x1, y1, x2, y2;
    int width;
};

struct TextAt {
    double x, y;
    QString text;
    QString face;
    float size;
    bool bold;
};

class PrintFixture : public ::testing::Test {
protected:
    PrintFixture()
    {
        rec_.emplace(printer());
        p().setScaleMode(gdi::ScaleMode::Millimeters);
        p().setFontName(QStringLiteral("Times New Roman"));
        p().setFontSize(10);
        p().setFontBold(false);
        p().setDrawWidth(1);
        d.Range = 100;
        d.USVelocity = 5920;
        d.UnitText = QStringLiteral("mm");
        d.UnitFactor = 1;
    }
    ~PrintFixture() override
    {
        // The recording scope ends before KillDoc runs, so this clean-up acts on the printer
        // outside the recording.
        rec_.reset();
        printer().KillDoc();
    }

    static print::Printer& printer() { return print::printer(); }
    static print::Printer& p() { return print::printer(); }
    // The operations recorded since the last restart().
    std::vector<gdi::DrawOp> ops() const
    {
        const auto& all = rec_->recorder().ops();
        // The clamp covers a recording that has become shorter than from_: with from_ at 12 and 5
        // operations the result is empty, not a range that begins past the end.
        return {all.begin() + std::ptrdiff_t(std::min(from_, all.size())), all.end()};
    }
    void restart() { from_ = rec_->recorder().ops().size(); }

    std::vector<Seg> lines(std::optional<int> width = std::nullopt) const
    {
        std::vector<Seg> out;
        for (const gdi::DrawOp& op : ops())
            if (op.kind == gdi::DrawOp::Kind::Line && (!width || op.drawWidth == *width))
                out.push_back({op.p1.x(), op.p1.y(), op.p2.x(), op.p2.y(), op.drawWidth});
        return out;
    }
    std::vector<TextAt> texts() const
    {
        std::vector<TextAt> out;
        for (const gdi::DrawOp& op : ops())
            if (op.kind == gdi::DrawOp::Kind::Text)
                out.push_back({op.p1.x(), op.p1.y(), op.text, op.font.Name, op.font.Size, op.font.Bold});
        return out;
    }
    // The texts of one y joined from left to right with "|", top to bottom.
    QStringList rows() const
    {
        std::vector<TextAt> all = texts();
        std::stable_sort(all.begin(), all.end(), [](const TextAt& a, const TextAt& b) {
            // Heights within 1e-6 count as one row. The sort is stable, so texts at the same place
            // keep their printing order.
            return std::abs(a.y - b.y) > 1e-6 ? a.y < b.y : a.x < b.x;
        });
        QStringList out;
        double y = -1;
        for (const TextAt& t : all) {
            // Texts at (5, 10) and (40, 10) give the single row "A|B". The isEmpty() test protects
            // back() when the first text lies at the starting y of -1.
            if (out.isEmpty() || std::abs(t.y - y) > 1e-6)
                out.push_back(t.text);
            else
                out.back() += u'|' + t.text;
            y = t.y;
        }
        return out;
    }
    bool hasText(const QString& s) const
    {
        for (const TextAt& t : texts())
            if (t.text == s)
                return true;
        return false;
    }
    // Returns a copy of the first match in printing order, or nullopt.
    std::optional<TextAt> text(const QString& s) const
    {
        for (const TextAt& t : texts())
            if (t.text == s)
                return t;
        return std::nullopt;
    }
    double lineHeight() const { return p().TextHeight(QStringLiteral("X")); }

    PrintCapture d;

private:
    std::optional<print::RecordingScope> rec_;
    size_t from_ = 0;
};

// A negative width, the default, leaves the line width unchecked.
inline void expectSeg(const Seg& s, double x1, double y1, double x2, double y2, int width = -1)
{
    EXPECT_NEAR(s.x1, x1, 1e-6);
    EXPECT_NEAR(s.y1, y1, 1e-6);
    EXPECT_NEAR(s.x2, x2, 1e-6);
    EXPECT_NEAR(s.y2, y2, 1e-6);
    if (width >= 0) {
        EXPECT_EQ(s.width, width);
    }
}

} // namespace dravik36::test
