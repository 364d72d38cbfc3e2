// The print commands of the pulse-echo post-processing window and the pages
// its map control asks for, composed by the module's report pages
// (reportpages_vendal.h) on the window's composer.
#include "ppform_vendal.h"
#include "reportpages_vendal.h"

#include <module1.h>
#include <reader.h>

#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <print/printers.h>

namespace vendal06 {

namespace {

// What the template's report routines read of the window.
class WindowForReports : public tmpl::ReportWindow {
public:
    // Holds a plain reference, so the adapter must not outlive its form; withPages builds it on
    // the stack for a single job.
    explicit WindowForReports(PPForm& w) : w_(w) {}

    forms::Form& reportForm() override { return w_; }
    bool a4Ticked() const override { return w_.mnuA4 && w_.mnuA4->Checked(); }
    bool printersPresent() const override { return w_.HasPrinters(); }
    QString currentPrinter() const override { return PPForm::printerSource().current(); }
    // An item that is neither Pseudo nor GrayScale is answered by the tick of mnuColThermal. The
    // menu is used without a null test, so the window's menus must exist before a report asks.
    bool coloringTicked(Coloring item) const override
    {
        const forms::Menu* m = item == Coloring::Pseudo      ? w_.mnuColDefault
                               : item == Coloring::GrayScale ? w_.mnuColGray
                                                             : w_.mnuColThermal;
        return m->Checked();
    }
    QString customColoringCaption() const override { return w_.mnuColCustom->Caption(); }
    bool endViewEnabled() const override { return false; }
    // Finds the text by the control's name. The index is ignored for the two single labels; for
    // the arrays a missing index, like an unknown name, gives an empty string instead of an access
    // out of range.
    QString readout(const QString& control, int index) const override
    {
        if (control == u"Label1")
            return w_.Label1->Caption();
        if (control == u"Label6")
            return w_.Label6->Caption();
        if (control == u"Label2" && w_.Label2->exists(index))
            return (*w_.Label2)(index)->Caption();
        if (control == u"Label3" && w_.Label3->exists(index))
            return (*w_.Label3)(index)->Caption();
        if (control == u"Text1" && index >= 0 && index < 4)
            return PPForm::boxText(w_.Text1[size_t(index)]);
        if (control == u"Text2" && index >= 0 && index < 3)
            return PPForm::boxText(w_.Text2[size_t(index)]);
        return {};
    }
    QObject* imagingControl() const override { return w_.map(); }
    com::Ref<com::IPicture> colourScalePicture() const override
    {
        return com::makePicture(w_.MyColorScalePicture->Image());
    }
    void refreshMenuBar() override { w_.RefreshMenuBar(); }

private:
    PPForm& w_;
};

} // namespace

std::unique_ptr<tmpl::ReportPages> PPForm::newReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                                          tmpl::ReportWindow& window)
{
    return std::make_unique<ReportPages>(report, reader, window, *this);
}

// Runs the work when a composer, a reader and a map control are at hand, and otherwise returns
// without a message. The pages are given a reference to the adapter, which is therefore declared
// first and destroyed last.
void PPForm::withPages(const std::function<void(ReportPages&)>& work)
{
    const auto composer = this->composer();
    if (!composer || !m_reader || !map())
        return;
    WindowForReports window(*this);
    std::unique_ptr<tmpl::ReportPages> pages = newReportPages(*composer, *m_reader, window);
    // newReportPages can be overridden and returns the base type, so the cast picks out this
    // module's pages; with another kind the command does nothing.
    if (auto* own = dynamic_cast<ReportPages*>(pages.get()))
        work(*own);
}

bool PPForm::printerForRequestedPage()
{
    // Asked first by the view-page and point-page events, so the operator gets the message before
    // a page is begun.
    if (!printerSource().list().isEmpty())
        return true;
    forms::MsgBox(langText(294), forms::vbCritical | forms::vbOKOnly, QStringLiteral("Wendrith"));
    return false;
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
    // Index arrives by reference but PrintPointPage takes a copy, so the page cannot change the
    // control's own variable.
    if (printerForRequestedPage())
        withPages([&](ReportPages& p) { p.PrintPointPage(Index); });
}

void PPForm::Ostrum1_PrintZoomPage(int32_t ViewKind)
{
    // No printer test and no message here: PrintZoomPage itself returns quietly when the printer
    // list is empty.
    withPages([&](ReportPages& p) { p.PrintZoomPage(ViewKind); });
}

} // namespace vendal06
