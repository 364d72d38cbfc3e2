#pragma once
// The pulse-echo window's reports, composed on its report composer: the whole
// report (page 1, the data page, the graphics page), the graphics page alone,
// the two pages the map control asks for (its view, a set point), the
// image-processing report with its point pages, and the zoomed view printed
// straight on the printer object.
#include <reportpages.h>

namespace vendal06 {

class PPForm;

class ReportPages : public tmpl::ReportPages {
public:
    ReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader, tmpl::ReportWindow& window,
                PPForm& form);

    void prr() override;
    void prrr() override;
    void PrintResults(bool WholeReport) override;
    // The image-processing report and its point pages.
    void PrintProcessingPage() override;
    // The pages the map control asks for, each a document printed at once.
    void PrintViewPage();
    void PrintPointPage(int16_t Index);
    // The zoomed view on the platform's printer object.
    void PrintZoomPage(int32_t ViewKind);

    // How many set points each point page of the image-processing report
    // holds, in order (six a page at most, two a row).
    static std::vector<int> pointPageSizes(int points);

protected:
    // ---- override points for the flat sibling (this module's by default)
    // The eight characters of cell (1, 1) of the point page.
    virtual QString signatureText() const;
    // The first region line's length: the arc under the base.
    virtual float regionLength() const;
    // The colouring line's name part, by the window's colouring ticks.
    virtual QString coloringText() const;
    // The region lines of page 1.
    virtual QStringList regionLines() const;
    // The data page's table under text 265.
    virtual void dataTable();
    // The air velocity of the data page with its unit word.
    QString airVelocity() const;
    // The image-processing page's region table.
    virtual void processingRegionTable();
    // The graphics page's notes under its region table.
    virtual void graphicsNotes();
    // Lines of the view page before its signature block (none here).
    virtual void viewPageNotes() {}
    // The point page's line under the pictures while the region of interest is on.
    virtual void pointPageRoiNote();

    // The view as the map draws it (mode 0 without, 1 with the cursor), or its
    // report image (GetPrintSize, PrintReport), into the hidden Picture1.
    com::Ref<com::IPicture> captureView(int32_t mode);
    com::Ref<com::IPicture> scalePicture() const;
    float scaleRatio() const;
    void signatureBlock(const QString& signatureLine);
    void requestedPage();
    void requestedTitle();
    QString rounded(double v, int decimals) const;
    QString lengthText() const;
    virtual void regionCell(bool graphicsPage);
    void dacNote(int16_t mode, bool dgs);
    void pointCell(int k);

    PPForm& m_form;
};

} // namespace vendal06
