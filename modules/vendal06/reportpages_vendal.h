#pragma once
// The pulse-echo window's reports, composed on its report composer: the whole
// report (page 1, the data page, the graphics page), the graphics page alone,
// the two pages the map control asks for (its view, a set point), the
// image-processing report with its point pages, and the zoomed view printed
// straight on the printer object.
#include <reportpages.h>

#include <QString>
#include <functional>

namespace vendal06 {

class PPForm;
class PostWindow;

using tmpl::kReportTitle;
using tmpl::mm;
// The title of the box a failed print shows.
inline const QString kWendrith = QStringLiteral("Wendrith");

// What the reports of the module's two post-processing windows share: the
// first page, the data page around the instrument settings, the pictures of
// the map and the colour scale, and the closing block.
class PostReportPages : public tmpl::ReportPages {
public:
    PostReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader, tmpl::ReportWindow& window,
                    PostWindow& post);

    void prr() override;
    void prrr() override;

protected:
    // ---- override points of the windows
    // The first region line's length.
    virtual float regionLength() const = 0;
    // Lines page 1 adds after the region lines (none by default).
    virtual void methodLine() {}
    // Cell (1, 1) of the data page's first table.
    virtual QStringList specificationLines() const;
    // Cell (1, 2) of the data page's second table.
    virtual void scanCell(const QString& scanIndexLine) = 0;
    // The instrument settings in the data page (the template's page by default).
    virtual void instrumentPage();
    // The name of the colouring in use, by the window's colouring ticks (empty: no colouring line).
    virtual QString coloringText() const = 0;
    // The data page's colouring line (text 270 and the name between quotes by default).
    virtual QString coloringCellLine() const;

    // What the window's map draws on the hidden Picture1 with its device
    // context, as a picture.
    com::Ref<com::IPicture> drawnOnPicture1(const std::function<void(int32_t hDC)>& draw);
    com::Ref<com::IPicture> scalePicture() const;
    float scaleRatio() const;
    void signatureBlock(const QString& signatureLine);
    QString rounded(double v, int decimals) const;
    QString lengthText() const;
    void dacNote(int16_t mode, bool dgs);
    // The note of the DAC mode the file stored (element 40), DGS included.
    void storedDacNote();
    // A page the map asks for: its own document, paper and margins, no page
    // numbers, and its title (text 292).
    void requestedPage();
    void requestedTitle();
    // The graphics page's document (its own unless it ends the whole report) and its title.
    QString graphicsDocument(bool WholeReport);
    // The graphics page from its title to the data table placed below the date and job lines.
    void graphicsTop(const QString& title, const com::Ref<com::IPicture>& view);
    // The five region lines of page 1 and the data page.
    virtual QStringList regionLines() const;
    // The data page's table under text 265.
    virtual void dataTable();
    // The line ends between the instrument settings and the heading of that table (with the one that ends the
    // settings), and between the table and the scope's heading.
    virtual int linesBeforeProbeHeading() const { return 2; }
    virtual int linesBeforeScope() const { return 2; }
    // Whether the graphics page's job line ends before the region table below it.
    virtual bool jobLineEnds() const { return false; }
    // The image-processing page's closing block, with point pages to follow or not (the signature block and
    // the file's path by default).
    virtual void processingPageEnd(bool pointsFollow);
    // The air velocity of the data page with its unit word.
    QString airVelocity() const;

    PostWindow& m_post;
};

class ReportPages : public PostReportPages {
public:
    ReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader, tmpl::ReportWindow& window,
                PPForm& form);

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
    float regionLength() const override;
    QString coloringText() const override;
    QString coloringCellLine() const override;
    void scanCell(const QString& scanIndexLine) override;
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
    virtual void regionCell(bool graphicsPage);
    void pointCell(int k);

    PPForm& m_form;
};

} // namespace vendal06
