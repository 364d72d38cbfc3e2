#pragma once
// The attenuation window's reports, composed on its report composer: the
// whole report (page 1, the data page with the window's settings page, the
// graphics page), the graphics page alone and the view page the map asks for.
#include "reportpages_vendal.h"

namespace vendal06 {

class ShaPPForm;

class ShaReportPages : public PostReportPages {
public:
    ShaReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader, tmpl::ReportWindow& window,
                   ShaPPForm& form);

    void PrintResults(bool WholeReport) override;
    // The page the map asks for, a document printed at once.
    void PrintViewPage();
    // The image-processing report and its point pages.
    void PrintProcessingPage() override;
    // The page of one point the map asks for, a document printed at once.
    void PrintPointPage(int16_t PointNo, const QString& Values);

protected:
    float regionLength() const override;
    void methodLine() override;
    QStringList specificationLines() const override;
    void scanCell(const QString& scanIndexLine) override;
    void instrumentPage() override;
    QString coloringText() const override;
    int linesBeforeProbeHeading() const override { return 3; }
    int linesBeforeScope() const override { return 1; }

    // ---- override points for the flat sibling (this module's by default)
    // The graphics page's region table cells.
    virtual void graphicsRegionCells();
    // The graphics page's notes under its region table: the DAC mode, multi echo.
    virtual void graphicsNotes();
    // The height of the map's row on the image-processing page and of the row of the view page (mm).
    virtual float processingMapHeight() const { return 140; }
    virtual float viewPageRowHeight() const { return 140; }
    // The image-processing page's region table.
    virtual void processingRegionTable();
    // Its cell (1, 2): the map's two region lengths and the scan index.
    void processingValuesCell();
    // The closing block of point page `page` (from 0).
    virtual void pointPageEnd(size_t page) { pointFooter(page == 0); }
    // What the view page prints between its report picture and its closing block.
    virtual void viewPageEnd();

    com::Ref<com::IPicture> captureView();
    com::Ref<com::IPicture> mapPicture(QStringView member) const;
    // The image-processing report's document and title.
    void processingHead();
    void objectBlock();
    void pointCell(int k);
    void pointFooter(bool fileLine);

    ShaPPForm& m_form;
};

} // namespace vendal06
