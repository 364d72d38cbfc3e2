/*
 * Lays out the report pages for an attenuation scan of a flat object. dataTable() and
 * processingRegionTable() open their own tables, while graphicsRegionCells() fills the cells of
 * one that is already open. The colouring's name is taken from the window's colour scale at the
 * time of printing, not from the file's parameter.
 */
#include "shareportpages_ostrum.h"

#include <shappform_vendal.h>

#include <forms/menu.h>
#include <vb/array.h>

namespace ostrum06 {

namespace {
using reportprinter::AlignLeft;
}

// Names PostReportPages explicitly to pass over the version in vendal06::ShaReportPages.
QStringList ShaReportPages::specificationLines() const
{
    // These lines end without the scan index line.
    return vendal06::PostReportPages::specificationLines();
}

QString ShaReportPages::coloringText() const
{
    // The printed numbers do not follow the modes' names: LornetPseudo is "Pseudo 3", and the two
    // shadow modes are 1 and 2. Thermal and gray take the menu's captions, so they read as the
    // menu does.
    switch (m_form.Lornet1->ColorMode()) {
    case lornet::LornetPseudoShadow: return QStringLiteral("Pseudo 1");
    case lornet::LornetPseudo2Shadow: return QStringLiteral("Pseudo 2");
    case lornet::LornetPseudo: return QStringLiteral("Pseudo 3");
    case lornet::LornetThermalShadow: return m_form.mnuColThermal->Caption();
    case lornet::LornetGrayShadow: return m_form.mnuColGray->Caption();
    default: return QString();
    }
}

void ShaReportPages::dataTable()
{
    auto& r = m_report;
    const QString u = unit();
    r.AddTable(vb::Array<float>::of({15}), vb::Array<float>::of({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
    // Each line of both cells follows a line end: the cells begin empty.
    const auto lines = [&](const QStringList& items) {
        // An empty item still gets its line end. A colouring without a name thus leaves a blank
        // line, and the probe name keeps its place as the fourth item.
        for (const QString& line : items) {
            r.CellNewLine();
            if (!line.isEmpty())
                r.CellText(line);
        }
    };
    const QString coloring = coloringText();
    r.SelectCell(1, 1);
    lines({text(267) + airVelocity(),
           number(u"NoiseLevel") > 0 ? text(268) + value(u"NoiseLevel") + QStringLiteral(" %") : text(269),
           coloring.isEmpty() ? QString() : coloringLine(coloring), text(122) + value(u"ProbeName")});
    r.SelectCell(1, 2);
    lines({text(488) + lengthText() + u' ' + u, text(489) + rounded(number(u"RegionWidth"), 2) + u' ' + u,
           text(257) + rounded(number(u"ScanIndex"), 2) + u});
    // One empty line more under this page's table than under the pulse-echo one.
    r.NewLine();
}

void ShaReportPages::graphicsRegionCells()
{
    const QString u = unit();
    m_report.SelectCell(1, 1);
    cellLines({text(488) + lengthText() + u' ' + u, text(489) + rounded(number(u"RegionWidth"), 2) + u' ' + u});
    m_report.SelectCell(1, 2);
    m_report.CellText(text(257) + rounded(number(u"ScanIndex"), 2) + u' ' + u);
}

void ShaReportPages::graphicsNotes()
{
    vendal06::ShaReportPages::graphicsNotes();
    // An empty line under the multi-echo line.
    if (number(u"MultiEcho") == 1.0f)
        m_report.NewLine();
}

void ShaReportPages::processingRegionTable()
{
    const QString u = unit();
    m_report.AddTable(vb::Array<float>::of({15}), vb::Array<float>::of({80, 80}), AlignLeft);
    tableFont(8, AlignLeft);
    // Only the left cell is filled here; processingValuesCell() runs while this table is still the
    // current one.
    m_report.SelectCell(1, 1);
    cellLines({text(488) + lengthText() + u' ' + u, text(489) + rounded(number(u"RegionWidth"), 2) + u' ' + u});
    processingValuesCell();
}

} // namespace ostrum06
