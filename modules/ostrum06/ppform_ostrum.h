#pragma once
// The flat module's pulse-echo post-processing window: the family's window
// with the region lines on the base itself (no arc), the rulers cleared
// before the legend, the printed scale always captioned as without a
// language, a recolouring that redraws the bar, and report pages signed with
// the module's name.
#include "flatpages_ostrum.h"

#include <ppform_vendal.h>
#include <reportpages_vendal.h>
#include <shappform_vendal.h>

namespace ostrum06 {

class PPForm : public vendal06::PPForm {
public:
    using vendal06::PPForm::PPForm;

    void InitReader(tmpl::Reader& TheReader) override;
    void PrintColorScale(float X, float Y, float ScaleWidth, float ScaleHeight) override;
    void Lornet1_ColorsChanged() override;

protected:
    float regionLength() const override;
    // A flat object has no real shape to show.
    bool offersRealShape() const override { return false; }
    std::unique_ptr<tmpl::ReportPages> newReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                                      tmpl::ReportWindow& window) override;
};

// The report pages of the window: the module's name in the point page's
// cell, the base in the region lines, the pulser-receiver lines on the view
// page, no region-of-interest line on the point page; the region lines and
// cells without a diameter, the multi-echo line on the graphics page.
class ReportPages : public FlatPages<vendal06::ReportPages> {
public:
    using FlatPages::FlatPages;
    // Plain numbers, the damping value in Times New Roman, the two FFT bands on one line.
    void PrintInstrumentPage(tmpl::Reader& TheReader) override;

protected:
    QString signatureText() const override;
    void viewPageNotes() override;
    void dataTable() override;
    bool jobLineEnds() const override { return true; }
    void regionCell(bool graphicsPage) override;
    void graphicsNotes() override;
    void processingRegionTable() override;
    void pointPageRoiNote() override {}
};

// The flat module's attenuation window: the family's, with no arc under the
// microphones, so the region lines stand on the base itself; its colour bar
// ends 5 pixels above the status bar; its report pages are the module's.
class ShaPPForm : public vendal06::ShaPPForm {
public:
    using vendal06::ShaPPForm::ShaPPForm;

protected:
    float surfaceBase(tmpl::Reader& TheReader) const override;
    float regionLength() const override;
    void Form_Resize() override;
    std::unique_ptr<tmpl::ReportPages> newReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                                      tmpl::ReportWindow& window) override;
};

// The window of an attenuation file of this module.
std::unique_ptr<tmpl::PPWindow> MakeAttenuationWindow(tmpl::Module& module);

// The window of a pulse-echo file of this module.
std::unique_ptr<tmpl::PPWindow> MakePulseEchoWindow(tmpl::Module& module);

} // namespace ostrum06
