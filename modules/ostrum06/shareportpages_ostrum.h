#pragma once
// The flat module's attenuation report pages: the family's, with the region
// lines on the base, the colouring named by the colour scale's mode, no
// region depth or thickness on the graphics page and no diameter anywhere,
// the image-processing map and the view page's row lower, and every point
// page closed by the file's path.
#include "flatpages_ostrum.h"

#include <shareportpages_vendal.h>

namespace ostrum06 {

class ShaReportPages : public FlatPages<vendal06::ShaReportPages> {
public:
    using FlatPages::FlatPages;

protected:
    QStringList specificationLines() const override;
    // By the colour scale's mode; empty for a mode without a name.
    QString coloringText() const override;
    void dataTable() override;
    // The family's pulse-echo spacing around the probe table (this page's table adds a line end of its own).
    int linesBeforeProbeHeading() const override { return 2; }
    int linesBeforeScope() const override { return 2; }
    void graphicsRegionCells() override;
    void graphicsNotes() override;
    float processingMapHeight() const override { return 110; }
    float viewPageRowHeight() const override { return 100; }
    void processingRegionTable() override;
    void pointPageEnd(size_t) override { pointFooter(true); }
    void viewPageEnd() override { m_report.NewLine(); }
};

} // namespace ostrum06
