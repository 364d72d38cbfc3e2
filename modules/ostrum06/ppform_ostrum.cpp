/*
 * Shows and prints the scans of a flat object after the inspection. InitReader() hands the open
 * file to the map and shows the scan only if the map takes the data. Both windows draw their
 * region lines from the file's base, and each makes its own kind of report pages in
 * newReportPages(). ReportPages fills its table cells with texts fetched by number and with the
 * file's parameters. The two functions at the end create the windows for the module's makeWindow.
 */
#include "ppform_ostrum.h"
#include "shareportpages_ostrum.h"

#include <module_vendal.h>
#include <prsettings.h>
#include <reader.h>
#include <vendal.h>

#include <forms/commoncontrols.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <vb/array.h>

namespace ostrum06 {

namespace {
// The microphone base of the open file: a flat piece's region lines stand on it.
float baseOf(const tmpl::Reader* reader) { return reader ? reader->Base()->single() : 0; }
} // namespace

namespace {

// Gives 0 for a reader that is not the family's own class, since mode is then never handed out to
// be filled.
int16_t prMode(tmpl::Reader& r)
{
    int16_t mode = 0;
    if (auto* own = qobject_cast<vendal06::Reader*>(&r))
        own->GetPRMode(mode);
    return mode;
}

} // namespace

void PPForm::InitReader(tmpl::Reader& TheReader)
{
    // The reader is kept even when the map refuses the data, so regionLength() already answers for
    // the new file. The rulers are cleared in both cases; only ShowScan() depends on the data
    // being taken.
    m_reader = &TheReader;
    tmpl::Reader& r = TheReader;
    const bool taken = bool(r.PutImageData(map()));
    if (Lornet1) {
        Lornet1->ClearBottomRuler();
        Lornet1->ClearTopRuler();
    }
    if (!taken) {
        vendal().vendal().ImageDataLoaded = vb::False;
        return;
    }
    vendal().vendal().ImageDataLoaded = vb::True;
    ShowScan();
}

void PPForm::PrintColorScale(float X, float Y, float ScaleWidth, float ScaleHeight)
{
    // The caption is text 435 whether a language library is loaded or not.
    vb::Bool& flag = vendal().vendal().LanguageLoaded;
    // The flag is a reference into state shared with the family's code, which reads it while
    // printing. It therefore has to get its former value back after the call, or later texts would
    // be chosen as if no language were loaded.
    const vb::Bool kept = flag;
    flag = vb::False;
    vendal06::PPForm::PrintColorScale(X, Y, ScaleWidth, ScaleHeight);
    flag = kept;
}

void PPForm::Lornet1_ColorsChanged()
{
    vendal06::PPForm::Lornet1_ColorsChanged();
    DrawBar();
}

// Gives 0 while no file is open.
float PPForm::regionLength() const { return baseOf(m_reader); }

std::unique_ptr<tmpl::ReportPages> PPForm::newReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                                          tmpl::ReportWindow& window)
{
    return std::make_unique<ReportPages>(report, reader, window, *this);
}

QString ReportPages::signatureText() const
{
    return QStringLiteral("Sorvik06");
}

void ReportPages::dataTable()
{
    auto& r = m_report;
    const QString u = unit();
    // One row of two columns: the cells filled below are (1, 1) and (1, 2).
    r.AddTable(vb::Array<float>::of({15}), vb::Array<float>::of({80, 80}), reportprinter::AlignLeft);
    tableFont(10, reportprinter::AlignLeft);
    r.SelectCell(1, 1);
    // A noise level above 0 prints text 268 with the value and a percent sign; a level of 0 prints
    // text 269 alone.
    cellLines({text(267) + airVelocity(),
               number(u"NoiseLevel") > 0 ? text(268) + value(u"NoiseLevel") + QStringLiteral(" %") : text(269),
               coloringCellLine(), text(122) + value(u"ProbeName")});
    r.SelectCell(1, 2);
    cellLines({text(459) + QStringLiteral(" = ") + value(u"Base") + u,
               text(460) + QStringLiteral(" = ") + value(u"RegionWidth") + u,
               text(461) + QStringLiteral(" = ") + value(u"RegionDepth") + u,
               text(462) + QStringLiteral(" = ") + value(u"RegionThick") + u,
               text(365) + QStringLiteral(": ") + rounded(number(u"ScanIndex"), 2) + u});
}

void ReportPages::regionCell(bool graphicsPage)
{
    // Only the graphics layout differs from the family's. It fills both cells of the row, so a
    // table with two columns must be open before the call, as processingRegionTable() sees to.
    if (!graphicsPage) {
        vendal06::ReportPages::regionCell(false);
        return;
    }
    const QString u = unit();
    m_report.SelectCell(1, 1);
    // Base and width are rounded to 2 decimals, so 220.456 prints as 220.46, while the depth is
    // printed as value() gives it.
    cellLines({text(488) + rounded(number(u"Base"), 2) + u' ' + u,
               text(489) + rounded(number(u"RegionWidth"), 2) + u' ' + u,
               text(461) + QStringLiteral(" = ") + value(u"RegionDepth") + u});
    m_report.SelectCell(1, 2);
    cellLines({text(490) + rounded(number(u"RegionThick"), 2) + u' ' + u,
               text(257) + rounded(number(u"ScanIndex"), 2) + u' ' + u});
}

void ReportPages::PrintInstrumentPage(tmpl::Reader& TheReader)
{
    tmpl::PrintInstrumentPage(m_report, tmpl::PRSettings::of(TheReader, m_module.context()),
                              {true, QStringLiteral("Times New Roman")});
}

void ReportPages::processingRegionTable()
{
    m_report.AddTable(vb::Array<float>::of({15}), vb::Array<float>::of({80, 80}), reportprinter::AlignLeft);
    tableFont(8, reportprinter::AlignLeft);
    regionCell(true);
}

void ReportPages::graphicsNotes()
{
    vendal06::ReportPages::graphicsNotes();
    // The line appears only when the parameter is exactly 1, and it comes after the family's
    // notes.
    if (number(u"MultiEcho") == 1) {
        m_report.NewLine();
        m_report.PrintText(text(128) + QStringLiteral(" = ") + text(126));
        m_report.NewLine();
        m_report.NewLine();
    }
}

void ReportPages::viewPageNotes()
{
    // Replaces the family's notes instead of adding to them.
    dacNote(prMode(m_reader), false);
}

float ShaPPForm::surfaceBase(tmpl::Reader&) const { return 0; }

float ShaPPForm::regionLength() const { return baseOf(m_reader); }

void ShaPPForm::Form_Resize()
{
    vendal06::ShaPPForm::Form_Resize();
    // 5 pixels above the status bar as below the window's top.
    forms::PictureBox& bar = *MyColorScalePicture;
    // The height is taken from the status bar's top less 10 pixels because the bar itself starts 5
    // pixels down. At 15 twips a pixel, a status bar at 6000 and a bar at 75 give a height of 5850
    // and a lower edge at 5925, which is 75 twips or 5 pixels above the status bar. The family's
    // resize runs first so that this height is the one that stays.
    bar.Move(bar.Left(), bar.Top(), bar.Width(), StatusBar1->Top() - 10 * forms::Screen.TwipsPerPixelY());
}

std::unique_ptr<tmpl::ReportPages> ShaPPForm::newReportPages(reportprinter::_ReportPrinter& report,
                                                             tmpl::Reader& reader, tmpl::ReportWindow& window)
{
    return std::make_unique<ShaReportPages>(report, reader, window, *this);
}

std::unique_ptr<tmpl::PPWindow> MakeAttenuationWindow(tmpl::Module& module)
{
    return std::make_unique<ShaPPForm>(module);
}

std::unique_ptr<tmpl::PPWindow> MakePulseEchoWindow(tmpl::Module& module)
{
    return std::make_unique<PPForm>(module);
}

} // namespace ostrum06
