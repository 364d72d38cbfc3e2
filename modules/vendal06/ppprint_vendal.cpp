// The print commands of the pulse-echo post-processing window and the pages
// its map control asks for, composed by the module's report pages
// (reportpages_vendal.h) on the window's composer.
#include "ppform_vendal.h"
#include "reportpages_vendal.h"
#include "reportwindow_vendal.h"

#include <module1.h>
#include <reader.h>

#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <print/printers.h>

namespace vendal06 {

std::unique_ptr<tmpl::ReportPages> PPForm::newReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                                          tmpl::ReportWindow& window)
{
    return std::make_unique<ReportPages>(report, reader, window, *this);
}

void PPForm::withPages(const std::function<void(ReportPages&)>& work)
{
    const auto composer = this->composer();
    if (!composer || !m_reader || !map())
        return;
    WindowForReports<PPForm> window(*this);
    std::unique_ptr<tmpl::ReportPages> pages = newReportPages(*composer, *m_reader, window);
    if (auto* own = dynamic_cast<ReportPages*>(pages.get()))
        work(*own);
}

void PPForm::mnuPrintWhole_Click()
{
    withPages([](ReportPages& p) { p.PrintWhole(); });
}

void PPForm::mnuPrintGraphics_Click()
{
    withPages([](ReportPages& p) { p.PrintGraphics(); });
}

void PPForm::mnuPrintIP_Click()
{
    withPages([](ReportPages& p) { p.PrintIP(); });
}

void PPForm::prr()
{
    withPages([](ReportPages& p) { p.prr(); });
}

void PPForm::prrr()
{
    withPages([](ReportPages& p) { p.prrr(); });
}

void PPForm::PrintResults(bool PrintReportOption)
{
    withPages([&](ReportPages& p) { p.PrintResults(PrintReportOption); });
}

void PPForm::Ostrum1_PrintPage()
{
    if (printerForRequestedPage())
        withPages([](ReportPages& p) { p.PrintViewPage(); });
}

void PPForm::Ostrum1_PrintPointPage(int16_t& Index)
{
    if (printerForRequestedPage())
        withPages([&](ReportPages& p) { p.PrintPointPage(Index); });
}

void PPForm::Ostrum1_PrintZoomPage(int32_t ViewKind)
{
    withPages([&](ReportPages& p) { p.PrintZoomPage(ViewKind); });
}

} // namespace vendal06
