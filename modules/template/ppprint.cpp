// The print commands of the post-processing window: the whole report, the graphics page, the post-processing page, the
// view page and the instrument settings sheet. The pages themselves are
// composed by ReportPages (reportpages.h) on the window's report composer.
#include "korin34setup.h"
#include "latebound.h"
#include "ppform.h"
#include "reader.h"
#include "reportpages.h"

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/menu.h>

namespace tmpl {

namespace {

// What the report pages read of the window.
class WindowForReports : public ReportWindow {
public:
    // Keeps a reference to the window and copies nothing, so each query answers from the menus and
    // controls as they stand at that moment.
    explicit WindowForReports(PPForm& w) : w_(w) {}

    forms::Form& reportForm() override { return w_; }
    bool a4Ticked() const override { return w_.mnuA4 && w_.mnuA4->Checked(); }
    bool printersPresent() const override { return w_.m_printersPresent; }
    QString currentPrinter() const override { return PPForm::printerSource().current(); }
    bool coloringTicked(Coloring item) const override
    {
        // An item that is neither Pseudo nor GrayScale is looked up in the thermal menu. A menu
        // the window does not have counts as not ticked.
        const forms::Menu* m = item == Coloring::Pseudo      ? w_.mnuColDefault
                               : item == Coloring::GrayScale ? w_.mnuColGray
                                                             : w_.mnuColThermal;
        return m && m->Checked();
    }
    QString customColoringCaption() const override { return w_.mnuColCustom ? w_.mnuColCustom->Caption() : QString(); }
    bool endViewEnabled() const override { return w_.mnuZoomEnd && w_.mnuZoomEnd->Enabled(); }
    QString readout(const QString& control, int index) const override
    {
        if (control == u"Label1")
            return w_.Label1 ? w_.Label1->Caption() : QString();
        if (control == u"Label5")
            return w_.Label5 ? w_.Label5->Caption() : QString();
        if (control == u"Label6")
            return w_.Label6 ? w_.Label6->Caption() : QString();
        // Label1, Label5 and Label6 are single controls and have ignored the index up to here. The
        // names below are indexed 0 to 2, and the range must be tested before the cast: -1 as
        // size_t would be a huge index into Text1 or Text2.
        if (index < 0 || index > 2)
            return {};
        if (control == u"Label2" && w_.Label2 && w_.Label2->exists(index))
            return (*w_.Label2)(index)->Caption();
        if (control == u"Label3" && w_.Label3 && w_.Label3->exists(index))
            return (*w_.Label3)(index)->Caption();
        if (control == u"Text1" && w_.Text1[size_t(index)])
            return PPForm::boxText(w_.Text1[size_t(index)]);
        if (control == u"Text2" && w_.Text2[size_t(index)])
            return PPForm::boxText(w_.Text2[size_t(index)]);
        return {};
    }
    QObject* imagingControl() const override { return w_.imaging(); }
    com::Ref<com::IPicture> colourScalePicture() const override
    {
        if (!w_.IColScale1)
            return {};
        // The picture is read by property name at run time. A value that is no object, or an
        // object that is no picture, ends as an empty reference, just as a missing scale control
        // does.
        const vb::Variant p = getProperty(w_.IColScale1, u"Picture");
        return com::Ref<com::IPicture>(p.isObject() ? dynamic_cast<com::IPicture*>(p.toObject()) : nullptr);
    }
    void refreshMenuBar() override { w_.RefreshMenuBar(); }

private:
    PPForm& w_;
};

// Runs f on the report pages of the window; nothing without a composer or a file.
template <class F>
void withPages(PPForm& w, F f)
{
    // The composer is held in a local for the whole run. The window adapter is declared before the
    // pages, so it is destroyed after them and the reference they were given stays valid. Both
    // last for one command only; state that must survive between commands cannot live in them.
    const auto composer = w.composer();
    if (!composer || !w.reader())
        return;
    WindowForReports window(w);
    const std::unique_ptr<ReportPages> pages = w.newReportPages(*composer, *w.reader(), window);
    f(*pages);
}

} // namespace

// The print commands get their pages through this method, so the module and the style from
// reportStyle() enter a report here. The caller owns the result.
std::unique_ptr<ReportPages> PPWindow::newReportPages(reportprinter::_ReportPrinter& report, Reader& reader,
                                                      ReportWindow& window)
{
    return std::make_unique<ReportPages>(report, reader, window, m_module, reportStyle());
}

ReportStyle PPWindow::reportStyle() const
{
    return {};
}

void PPForm::mnuPrintWhole_Click()
{
    withPages(*this, [](ReportPages& p) { p.PrintWhole(); });
}

void PPForm::mnuPrintGraphics_Click()
{
    withPages(*this, [](ReportPages& p) { p.PrintGraphics(); });
}

void PPForm::mnuPrintIP_Click()
{
    withPages(*this, [](ReportPages& p) { p.PrintIP(); });
}

// The control passes its flag as a number; anything other than 0 counts as true, so -1 and 1 act
// alike.
void PPForm::Fenwright1_PrintPage(int32_t View, int32_t Flag)
{
    withPages(*this, [&](ReportPages& p) { p.PrintViewPage(View, Flag != 0, viewPageStyle()); });
}

// Passing the address of source is sound because the work runs before withPages returns; the pages
// must not keep the pointer.
void PPForm::PrintViewPageFrom(int32_t View, bool Flag, const ViewSource& source)
{
    withPages(*this, [&](ReportPages& p) { p.PrintViewPage(View, Flag, viewPageStyle(), &source); });
}

// Gives code outside this unit the same guarded run as the print commands: without a composer or a
// reader, work is not called and the caller is not told.
void PPForm::withReportPages(const std::function<void(ReportPages&)>& work)
{
    withPages(*this, work);
}

ViewPageStyle PPForm::viewPageStyle() const
{
    return {};
}

void PPForm::prr()
{
    withPages(*this, [](ReportPages& p) { p.prr(); });
}

void PPForm::prrr()
{
    withPages(*this, [](ReportPages& p) { p.prrr(); });
}

void PPForm::PrintResults(bool WholeReport)
{
    withPages(*this, [&](ReportPages& p) { p.PrintResults(WholeReport); });
}

// The sheet is created anew on each call and belongs to the caller.
std::unique_ptr<PPInfoPage> PPWindow::newInstrumentSheet()
{
    return std::make_unique<Korin34Setup>(m_module);
}

} // namespace tmpl
