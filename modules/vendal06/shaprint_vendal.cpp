// The print commands of the attenuation post-processing window and the view
// page its map asks for, composed by the module's attenuation report pages
// (shareportpages_vendal.h) on the window's composer.
#include "shappform_vendal.h"
#include "shareportpages_vendal.h"

#include <reader.h>

#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/picturebox.h>

namespace vendal06 {

namespace {

// What the template's report routines read of the window.
class AttenuationWindowForReports : public tmpl::ReportWindow {
public:
    explicit AttenuationWindowForReports(ShaPPForm& w) : w_(w) {}

    forms::Form& reportForm() override { return w_; }
    bool a4Ticked() const override { return w_.mnuA4 && w_.mnuA4->Checked(); }
    bool printersPresent() const override { return w_.HasPrinters(); }
    QString currentPrinter() const override { return ShaPPForm::printerSource().current(); }
    bool coloringTicked(Coloring item) const override
    {
        const forms::Menu* m = item == Coloring::Pseudo      ? w_.mnuColDefault
                               : item == Coloring::GrayScale ? w_.mnuColGray
                                                             : w_.mnuColThermal;
        return m->Checked();
    }
    QString customColoringCaption() const override { return w_.mnuColCustom->Caption(); }
    bool endViewEnabled() const override { return false; }
    QString readout(const QString& control, int index) const override
    {
        if (control == u"Label6")
            return w_.Label6->Caption();
        if (control == u"Label2" && w_.Label2->exists(index))
            return (*w_.Label2)(index)->Caption();
        if (control == u"Label3" && w_.Label3->exists(index))
            return (*w_.Label3)(index)->Caption();
        if (control == u"Text1" && index >= 0 && index < 2)
            return ShaPPForm::boxText(w_.Text1[size_t(index)]);
        if (control == u"Text2" && index >= 0 && index < 2)
            return ShaPPForm::boxText(w_.Text2[size_t(index)]);
        return {};
    }
    QObject* imagingControl() const override { return w_.map(); }
    com::Ref<com::IPicture> colourScalePicture() const override
    {
        return com::makePicture(w_.MyColorScalePicture->Image());
    }
    void refreshMenuBar() override { w_.RefreshMenuBar(); }

private:
    ShaPPForm& w_;
};

} // namespace

std::unique_ptr<tmpl::ReportPages> ShaPPForm::newReportPages(reportprinter::_ReportPrinter& report,
                                                             tmpl::Reader& reader, tmpl::ReportWindow& window)
{
    return std::make_unique<ShaReportPages>(report, reader, window, *this);
}

void ShaPPForm::withPages(const std::function<void(ShaReportPages&)>& work)
{
    const auto composer = this->composer();
    if (!composer || !m_reader || !map())
        return;
    AttenuationWindowForReports window(*this);
    std::unique_ptr<tmpl::ReportPages> pages = newReportPages(*composer, *m_reader, window);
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
