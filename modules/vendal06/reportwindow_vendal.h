/*
 * Adapts a window of type W to the interface the report routines query, so one template serves
 * windows with different sets of controls. It keeps no copies: each call reads the window's menus,
 * labels, text boxes or map at that moment, so a report shows their state when it asks.
 */
#pragma once
// What the template's report routines read of one of the module's
// post-processing windows: its paper and colouring ticks, printers, read-outs
// (those it has), map and colour scale.
#include "postwindow_vendal.h"

#include <reportpages.h>

#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/picturebox.h>

namespace vendal06 {

template <class W>
class WindowForReports : public tmpl::ReportWindow {
public:
    explicit WindowForReports(W& w) : w_(w) {}

    forms::Form& reportForm() override { return w_; }
    bool a4Ticked() const override { return w_.mnuA4 && w_.mnuA4->Checked(); }
    bool printersPresent() const override { return w_.HasPrinters(); }
    QString currentPrinter() const override { return W::printerSource().current(); }
    bool coloringTicked(Coloring item) const override
    {
        // An item that is neither Pseudo nor GrayScale falls through to the thermal menu, so a new
        // colouring needs its own branch here.
        const forms::Menu* m = item == Coloring::Pseudo      ? w_.mnuColDefault
                               : item == Coloring::GrayScale ? w_.mnuColGray
                                                             : w_.mnuColThermal;
        return m->Checked();
    }
    QString customColoringCaption() const override { return w_.mnuColCustom->Caption(); }
    bool endViewEnabled() const override { return false; }
    QString readout(const QString& control, int index) const override
    {
        // Checked at compile time for each W: a window without a Label1 member still compiles, and
        // asking for "Label1" then ends in the empty string below.
        if constexpr (requires { w_.Label1; })
            if (control == u"Label1")
                return w_.Label1->Caption();
        if (control == u"Label6")
            return w_.Label6->Caption();
        if (control == u"Label2" && w_.Label2->exists(index))
            return (*w_.Label2)(index)->Caption();
        if (control == u"Label3" && w_.Label3->exists(index))
            return (*w_.Label3)(index)->Caption();
        // Text boxes are bounded by size: with three boxes, index 2 is read, while 3 or -1 gives
        // an empty string.
        if (control == u"Text1" && index >= 0 && size_t(index) < w_.Text1.size())
            return W::boxText(w_.Text1[size_t(index)]);
        if (control == u"Text2" && index >= 0 && size_t(index) < w_.Text2.size())
            return W::boxText(w_.Text2[size_t(index)]);
        return {};
    }
    QObject* imagingControl() const override { return w_.map(); }
    com::Ref<com::IPicture> colourScalePicture() const override
    {
        return com::makePicture(w_.MyColorScalePicture->Image());
    }
    void refreshMenuBar() override { w_.RefreshMenuBar(); }

private:
    // Held by reference, not owned, so the window must outlive this adapter.
    W& w_;
};

} // namespace vendal06
