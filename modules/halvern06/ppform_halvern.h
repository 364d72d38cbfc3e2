#pragma once
// The transverse-scan post-processing window: the template's window on the
// module's volume control (Ommel1), without the real-shape view, the
// imported-scale entries, the scanning-pattern colour and the A-scan recovery
// points; the colouring separator on the Coloring menu itself; the DAC notice
// from the language library; the module's scan set-up page and report
// (ppprint_halvern.cpp).
#include <ppform.h>

namespace halvern06 {

class PPForm : public tmpl::PPForm {
    Q_OBJECT

public:
    explicit PPForm(tmpl::Module& module = tmpl::thisModule());

    void InitReader(tmpl::Reader& TheReader) override;

public slots:
    void mnuIP_Click() override;
    void Ommel1_MeasureReadout(int32_t Kind, int32_t Second, float Value)
    {
        Fenwright1_MeasureReadout(Kind, Second, Value);
    }
    void Ommel1_CursorReadout(int32_t Kind, float A, float B) { Fenwright1_CursorReadout(Kind, A, B); }
    void Ommel1_PrintPage(int32_t View, int32_t Flag) { Fenwright1_PrintPage(View, Flag); }
    // One view on a page of its own, drawn on the current printer.
    void Fenwright1_PrintPage(int32_t View, int32_t Flag) override;

protected:
    void design() override;
    QString imagingProgId() const override;
    QString imagingName() const override { return QStringLiteral("Ommel1"); }
    void SetCaptions() override;
    void DacNotice() override;
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override;
    tmpl::ReportStyle reportStyle() const override;
};

// A view of W x H pixels printed base mm high, at most 170 mm wide (whole
// millimetres, cut down), and its print scale in per cent: the height over
// the 0.263 mm a screen pixel takes, to 2 decimals halves to even.
struct PrintedView {
    double width, height;
    float percent;
};
PrintedView printedView(int W, int H, double base);

// Makes the module open its stored inspections in this window.
void UseTransversePostProcessing(tmpl::Module& module);

} // namespace halvern06
