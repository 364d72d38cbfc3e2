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
