// The print commands of the attenuation post-processing window and the view
// page its map asks for, composed by the module's attenuation report pages
// (shareportpages_vendal.h) on the window's composer.
#include "shappform_vendal.h"
#include "reportwindow_vendal.h"
#include "shareportpages_vendal.h"

#include <reader.h>

#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/picturebox.h>

namespace vendal06 {

std::unique_ptr<tmpl::ReportPages> ShaPPForm::newReportPages(reportprinter::_ReportPrinter& report,
                                                             tmpl::Reader& reader, tmpl::ReportWindow& window)
{
    return std::make_unique<ShaReportPages>(report, reader, window, *this);
}

// Runs work on report pages that exist only for this call. Without a composer, a Reader or a map
// it returns without printing and without telling the caller. The pages work through the local
// window object and are destroyed before it, so work must not keep the reference it is given.
void ShaPPForm::withPages(const std::function<void(ShaReportPages&)>& work)
{
    const auto composer = this->composer();
    if (!composer || !m_reader || !map())
        return;
    WindowForReports<ShaPPForm> window(*this);
    std::unique_ptr<tmpl::ReportPages> pages = newReportPages(*composer, *m_reader, window);
    // newReportPages is virtual and may return pages of another type; the cast then gives null and
    // the command prints nothing.
    if (auto* own = dynamic_cast<ShaReportPages*>(pages.get()))
        work(*own);
}

void ShaPPForm::mnuPrintWhole_Click()
{
    withPages([](ShaReportPages& p) { p.PrintWhole(); });
}

void ShaPPForm::mnuPrintGraphics_Click()
{
    withPages([](ShaReportPages& p) { p.PrintGraphics(); });
}

void ShaPPForm::mnuPrintIP_Click()
{
    withPages([](ShaReportPages& p) { p.PrintIP(); });
}

void ShaPPForm::Selvane1_PrintPointPage(int16_t PointNo, const QString& Values)
{
    // Nothing is composed unless printerForRequestedPage answers true. Capturing by reference is
    // sound because withPages runs the lambda before it returns and never stores it.
    if (printerForRequestedPage())
        withPages([&](ShaReportPages& p) { p.PrintPointPage(PointNo, Values); });
}

void ShaPPForm::prr()
{
    withPages([](ShaReportPages& p) { p.prr(); });
}

void ShaPPForm::prrr()
{
    withPages([](ShaReportPages& p) { p.prrr(); });
}

void ShaPPForm::PrintResults(bool PrintReportOption)
{
    withPages([&](ShaReportPages& p) { p.PrintResults(PrintReportOption); });
}

void ShaPPForm::Selvane1_PrintPage()
{
    if (printerForRequestedPage())
        withPages([](ShaReportPages& p) { p.PrintViewPage(); });
}

} // namespace vendal06
