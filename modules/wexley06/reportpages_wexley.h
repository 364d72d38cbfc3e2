#pragma once
// The corrosion module's reports, composed on the post-processing window's
// report composer: the two pages of the whole report, the graphics page, the
// image-processing report with its point pages, and the three pages the map
// control asks for (a measuring point, the zoomed top view, the map). The map
// and its zoom are captured from the map control; a size of no width from it
// composes nothing.
#include <reportpages.h>

namespace wexley06 {

class ReportPages : public tmpl::ReportPages {
public:
    // regionLength: the window's base arc (RegionLength).
    ReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader, tmpl::ReportWindow& window,
                tmpl::Module& module, float regionLength);

    void prr() override;
    void prrr() override;
    void PrintResults(bool WholeReport) override;
    // The image-processing report and its point pages.
    void PrintProcessingPage() override;

    // The pages the map control asks for, each a document printed at once.
    void PrintPointPage(int16_t Index);
    void PrintZoomPage(bool ThinnestMarked);
    void PrintMapPage();

    // Whether the map control reports a print view (and, with zoom, a zoom
    // picture) of some width: the pages divide by it.
    bool HasPrintView(bool zoom = false) const;

private:
    struct Captured {
        com::Ref<com::IPicture> picture;
        int32_t width = 0, height = 0;
        float heightAt(float printedWidth) const { return printedWidth * float(height) / float(width); }
    };
    // The print view or the zoom picture drawn by the map control into the
    // window's hidden Picture1.
    Captured capture(bool zoom);
    QObject* map() const { return m_window.imagingControl(); }
    vb::Variant mapGet(QStringView member) const;
    // Paper and margins of a requested page, without page numbers.
    void requestedPage();
    // A value in the point format (text 290 in millimetres, 454 in inches).
    QString pointValue(double v) const;
    QString rounded2(QStringView param) const;
    QString lengthText() const;
    bool roiActive() const;
    bool tcg() const;
    // The colour strip in its cell, 20 mm wide in the proportions of what it is measured by.
    void scaleCell(int16_t column, float heightRatio);
    float stripRatio() const;
    float hiddenStripRatio() const;
    void dataLines(const QStringList& left, const QStringList& right);
    void pointPage(int first, int last);
    void flowFont(bool bold, bool italic, bool underline, float size);

    float m_regionLength;
};

} // namespace wexley06
