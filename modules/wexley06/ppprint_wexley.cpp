// The print commands of the corrosion post-processing window and the pages
// its map control asks for, composed by the module's report pages
// (reportpages_wexley.h) on the window's composer.
#include "ppform_wexley.h"
#include "reportpages_wexley.h"

#include <latebound.h>
#include <reader.h>

#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>

namespace wexley06 {

namespace {

// What the report pages read of the window.
class WindowForReports : public tmpl::ReportWindow {
public:
    explicit WindowForReports(PPForm& w) : w_(w) {}

    forms::Form& reportForm() override { return w_; }
    bool a4Ticked() const override { return w_.mnuA4 && w_.mnuA4->Checked(); }
    bool printersPresent() const override { return w_.HasPrinters(); }
    QString currentPrinter() const override { return PPForm::printerSource().current(); }
    bool coloringTicked(Coloring item) const override
    {
        const forms::Menu* m = item == Coloring::Pseudo      ? w_.mnuColDefault
                               : item == Coloring::GrayScale ? w_.mnuColGray
                                                             : w_.mnuColThermal;
        return m && m->Checked();
    }
    QString customColoringCaption() const override { return w_.mnuColCustom->Caption(); }
    bool endViewEnabled() const override { return false; }
    QString readout(const QString& control, int index) const override
    {
        if (control == u"Label6")
            return w_.Label6->Caption();
        if (index < 0 || index > 2)
            return {};
        if (control == u"Label2" && w_.Label2->exists(index))
            return (*w_.Label2)(index)->Caption();
        if (control == u"Label3" && w_.Label3->exists(index))
            return (*w_.Label3)(index)->Caption();
        if (control == u"Text1")
            return PPForm::boxText(w_.Text1[size_t(index)]);
        if (control == u"Text2")
            return PPForm::boxText(w_.Text2[size_t(index)]);
        return {};
    }
    QObject* imagingControl() const override { return w_.map(); }
    com::Ref<com::IPicture> colourScalePicture() const override
    {
        const vb::Variant p = tmpl::getProperty(w_.IColScale1, u"Picture");
        return com::Ref<com::IPicture>(p.isObject() ? dynamic_cast<com::IPicture*>(p.toObject()) : nullptr);
    }
    void refreshMenuBar() override { w_.RefreshMenuBar(); }

private:
    PPForm& w_;
};

const QString kNothingToPrint = QStringLiteral("The map has no picture to print: nothing was printed.");

// Runs f on the window's report pages; nothing without a composer or a file.
// While the map control reports a print view (or, with zoom, a zoom picture)
// of no size the pages would divide by it: the operator is told instead.
template <class F>
void withPages(PPForm& w, bool zoom, F f)
{
    const auto composer = w.composer();
    if (!composer || !w.reader() || !w.map())
        return;
    WindowForReports window(w);
    ReportPages pages(*composer, *w.reader(), window, w.module(), w.RegionLength);
    if (!pages.HasPrintView(zoom)) {
        forms::MsgBox(kNothingToPrint, forms::vbExclamation | forms::vbOKOnly, tmpl::kSystemTitle);
        return;
    }
    f(pages);
}

} // namespace

void PPForm::mnuPrintWhole_Click()
{
    withPages(*this, false, [](ReportPages& p) { p.PrintWhole(); });
}

void PPForm::mnuPrintGraphics_Click()
{
    withPages(*this, false, [](ReportPages& p) { p.PrintGraphics(); });
}

void PPForm::mnuPrintIP_Click()
{
    withPages(*this, false, [](ReportPages& p) { p.PrintIP(); });
}

void PPForm::prr()
{
    withPages(*this, false, [](ReportPages& p) { p.prr(); });
}

void PPForm::prrr()
{
    withPages(*this, false, [](ReportPages& p) { p.prrr(); });
}

void PPForm::PrintResults(bool PrintReportOption)
{
    withPages(*this, false, [&](ReportPages& p) { p.PrintResults(PrintReportOption); });
}

void PPForm::Kilvane1_PrintPointPage(int16_t Index)
{
    if (HasPrinters())
        withPages(*this, false, [&](ReportPages& p) { p.PrintPointPage(Index); });
}

void PPForm::Kilvane1_PrintZoomPage(bool ThinnestMarked)
{
    if (HasPrinters())
        withPages(*this, false, [&](ReportPages& p) { p.PrintZoomPage(ThinnestMarked); });
}

void PPForm::Kilvane1_PrintMapPage()
{
    if (HasPrinters())
        withPages(*this, true, [](ReportPages& p) { p.PrintMapPage(); });
}

} // namespace wexley06
