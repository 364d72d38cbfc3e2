// The menu commands of the post-processing window: the image-processing
// mode, filtration, profiling, measurements, zoomed views, the real shape,
// colouring, the scanning-pattern colour, the A-scan recovery points, the
// information pages and Exit. The imaging control does the work; the
// window keeps its menus and read-outs in step.
#include "ppform.h"

#include "moduleclass.h"
#include "module1.h"
#include "reader.h"

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/screen.h>
#include <outside/ruddick/interface/ruddick.h>
#include <vb/rounding.h>

namespace tmpl {

namespace {

// The read-out of each filtration level: fixed texts, kept character for
// character (a blank after ">" at -8 dB, none before "dB" at -10 dB), not
// built from the level.
const char* const kFiltrationTexts[12] = {
    "Filtration Level: >12 dB", "Filtration Level: >10 dB",  "Filtration Level: >8 dB",
    "Filtration Level: >6 dB",  "Filtration Level: >4 dB",   "Filtration Level: >2 dB",
    "Filtration Level: >0 dB",  "Filtration Level: >-2 dB",  "Filtration Level: >-4 dB",
    "Filtration Level: >-6 dB", "Filtration Level: > -8 dB", "Filtration Level: >-10dB",
};

} // namespace

// ---------------------------------------------------------------- image processing

void PPForm::mnuIP_Click()
{
    // The tick on this menu item holds the mode: a click reads it, then switches to the other
    // state. Each branch has to undo what the other did to the menus, the read-out frame and the
    // print items.
    if (mnuIP->Checked()) {
        mnuIP->setChecked(false);
        for (forms::Menu* m : {mnuZoom, mnuMeasure, mnuAF, mnuProfile, mnuColoring, mnuRecoverAScan})
            m->setVisible(false);
        Frame2->setVisible(false);
        mnuPrimary->setVisible(true);
        mnuPrintNormal->setVisible(true);
        mnuPrintIP->setVisible(false);
        // Leaving the mode redraws the views and switches profiling off in the control, so no
        // profile is left running without its menu.
        const ImagingCodes codes = imagingCodes();
        imagingCall(codes.redraw);
        imagingCall(codes.profilingOff);
    } else {
        mnuIP->setChecked(true);
        mnuPrimary->setVisible(false);
        Frame2->setVisible(true);
        for (forms::Menu* m : {mnuZoom, mnuMeasure, mnuAF, mnuProfile})
            m->setVisible(true);
        // Recovery is offered only when the control reports processing as on, so this menu does
        // not simply follow the mode like the others.
        mnuRecoverAScan->setVisible(vb::CBool(imagingGet(u"ProcessingOn")) != vb::False);
        mnuAddPoint->setVisible(true);
        const int16_t points = vb::CInt(imagingGet(u"PointCount"));
        // The items depend on how many points the control already holds: with 0 only adding is
        // possible, with 3 adding and clearing both are, and from 10 on only clearing.
        if (points > 9) {
            mnuAddPoint->setEnabled(false);
            mnuClearAll->setEnabled(true);
            mnuClearLast->setEnabled(true);
        } else {
            mnuClearAll->setEnabled(points != 0);
            mnuClearLast->setEnabled(points != 0);
            mnuAddPoint->setEnabled(true);
        }
        // The end view can be zoomed only where profiling is enabled; the state of that menu
        // serves as the condition.
        mnuZoomEnd->setEnabled(mnuProfile->Enabled());
        mnuColoring->setVisible(true);
        mnuPrintNormal->setVisible(false);
        mnuPrintIP->setVisible(true);
        // Visible in this mode in any case, but greyed when no printer was found.
        mnuPrintIP->setEnabled(m_printersPresent);
        Label6->setCaption(LangString(m_module.context(), 288));
        ClearReadouts();
    }
    // Comes after both branches, once all visibility changes are made.
    RefreshMenuBar();
}

// ---------------------------------------------------------------- filtration

void PPForm::Filtration(int level)
{
    // Levels 0 to 11 select an entry of the table, and 12 or more means no filtration. A level
    // must not be negative, since it is used as an index. Level 5, for instance, picks the sixth
    // item and the text "Filtration Level: >2 dB".
    forms::Menu* chosen = level < 12 ? mnuAFLevel[size_t(level)] : mnuAFNo;
    for (forms::Menu* m : mnuAFLevel)
        if (m != chosen)
            m->setChecked(false);
    // The "no filtration" item is not part of the level array, so it needs its own untick.
    if (chosen != mnuAFNo)
        mnuAFNo->setChecked(false);
    // The control takes the new level before the redraw below, which shows the images under it.
    // The read-outs are cleared last because they were measured on the former picture.
    imagingLet(u"FiltrationLevel", int16_t(level));
    chosen->setChecked(true);
    Label6->setCaption(level < 12 ? QString::fromLatin1(kFiltrationTexts[level]) : LangString(m_module.context(), 288));
    imagingCall(imagingCodes().redraw);
    ClearReadouts();
}

void PPForm::mnuAF1_Click() { Filtration(0); }
void PPForm::mnuAF2_Click() { Filtration(1); }
void PPForm::mnuAF3_Click() { Filtration(2); }
void PPForm::mnuAF4_Click() { Filtration(3); }
void PPForm::mnuAF5_Click() { Filtration(4); }
void PPForm::mnuAF6_Click() { Filtration(5); }
void PPForm::mnuAF7_Click() { Filtration(6); }
void PPForm::mnuAF8_Click() { Filtration(7); }
void PPForm::mnuAF9_Click() { Filtration(8); }
void PPForm::mnuAF10_Click() { Filtration(9); }
void PPForm::mnuAF11_Click() { Filtration(10); }
void PPForm::mnuAF12_Click() { Filtration(11); }
// The constant must be 12 or more, so that Filtration() takes its branch without a table entry.
void PPForm::mnuAFNo_Click() { Filtration(ruddick::kNoFiltration); }

// ---------------------------------------------------------------- profiling and measurements

void PPForm::mnuLW_Click()
{
    // The three profiling items act as radio buttons, but the menu does not enforce that, so each
    // handler sets all three ticks.
    mnuY->setChecked(false);
    mnuProfOff->setChecked(false);
    mnuLW->setChecked(true);
    // The command and its argument are taken from the codes of the imaging control in use, which
    // keeps this handler free of fixed numbers.
    const ImagingCodes codes = imagingCodes();
    imagingCall(codes.profile, {codes.profileLX});
    imagingCall(codes.redraw);
    ClearReadouts();
}

void PPForm::mnuY_Click()
{
    mnuY->setChecked(true);
    mnuProfOff->setChecked(false);
    mnuLW->setChecked(false);
    const ImagingCodes codes = imagingCodes();
    imagingCall(codes.profile, {codes.profileY});
    imagingCall(codes.redraw);
    ClearReadouts();
}

void PPForm::mnuProfOff_Click()
{
    // Also called by Fenwright1_CursorReadout() when the control itself reports that profiling has
    // ended, so it must bring menus, labels and control into the same state from either side.
    mnuY->setChecked(false);
    mnuProfOff->setChecked(true);
    mnuLW->setChecked(false);
    const ImagingCodes codes = imagingCodes();
    imagingCall(codes.profilingOff);
    Label1->setCaption(LangString(m_module.context(), 326));
    Label5->setCaption(QString());
    imagingCall(codes.redraw);
    ClearReadouts();
}

void PPForm::Measure(int kind)
{
    // Here kind is the window's own number, 0 for length, 1 for width and 2 for thickness;
    // measureKinds translates it into the control's code. Other values would index outside the
    // intended entries.
    const ImagingCodes codes = imagingCodes();
    imagingCall(codes.measure, {codes.measureKinds[size_t(kind)]});
}

void PPForm::mnuMeasureLength_Click() { Measure(0); }
void PPForm::mnuMeasureWidth_Click() { Measure(1); }
void PPForm::mnuMeasureThick_Click() { Measure(2); }

// ---------------------------------------------------------------- views

void PPForm::ZoomTo(int view)
{
    // The main views are redrawn and the old read-outs dropped before the zoomed view opens.
    const ImagingCodes codes = imagingCodes();
    imagingCall(codes.redraw);
    ClearReadouts();
    imagingCall(codes.zoomView, {codes.zoomViews[size_t(view)]});
}

void PPForm::mnuZoomTrajectory_Click() { ZoomTo(ruddick::ZoomPattern); }
void PPForm::mnuZoomTop_Click() { ZoomTo(ruddick::ZoomTop); }
void PPForm::mnuZoomSide_Click() { ZoomTo(ruddick::ZoomSide); }
void PPForm::mnuZoomEnd_Click() { ZoomTo(ruddick::ZoomEnd); }

void PPForm::mnuRealShape_Click()
{
    imagingCall(u"ShowActive", {true});
    const double width = forms::Screen.Width(), height = forms::Screen.Height();
    const double px = forms::Screen.TwipsPerPixelX(), py = forms::Screen.TwipsPerPixelY();
    // The array is named and writable because the call passes its arguments by reference. The two
    // sizes are half the screen in pixels: at 15 twips per pixel a width of 28800 gives 28800 / 30
    // = 960.
    vb::Variant args[] = {mnuRealShape->Caption(), m_reader->PipeRadius()->single(),
                          vb::CInt(width / (2 * px)), vb::CInt(height / (2 * py)), int32_t(4)};
    imagingCallByRef(u"ShowRealShape", args);
}

// ---------------------------------------------------------------- colouring

void PPForm::Colouring(forms::Menu* chosen, const QString& name)
{
    // The name goes into the reader's parameter first, because SendPalette() below asks the reader
    // for the palette.
    m_reader->Coloring()->setValue(name);
    // When a custom entry was chosen, none of these four matches and all lose their tick.
    for (forms::Menu* m : {mnuColDefault, mnuColThermal, mnuColGray, mnuFileDefined})
        m->setChecked(m == chosen);
    // Custom entries are unticked without exception; the chosen one gets its tick back just below.
    for (forms::Control* e : mnuSubCustom->elements())
        static_cast<forms::Menu*>(e)->setChecked(false);
    chosen->setChecked(true);
    SendPalette();
}

void PPForm::mnuColDefault_Click() { Colouring(mnuColDefault, QStringLiteral("Pseudo")); }
void PPForm::mnuColThermal_Click() { Colouring(mnuColThermal, QStringLiteral("Thermal")); }
void PPForm::mnuColGray_Click() { Colouring(mnuColGray, QStringLiteral("GrayScale")); }
void PPForm::mnuFileDefined_Click() { Colouring(mnuFileDefined, QString()); }

void PPForm::mnuSubCustom_Click(int Index)
{
    forms::Menu* entry = (*mnuSubCustom)(Index);
    // The caption doubles as the scale's name, and ApplyColoring() later finds the entry again by
    // comparing captions with it.
    Colouring(entry, entry->Caption());
}

void PPForm::mnuBlack_Click()
{
    imagingLet(u"PatternBlack", true);
    mnuBlack->setChecked(true);
    mnuGray->setChecked(false);
}

void PPForm::mnuGray_Click()
{
    imagingLet(u"PatternBlack", false);
    mnuBlack->setChecked(false);
    mnuGray->setChecked(true);
}

// ---------------------------------------------------------------- A-scan recovery points

void PPForm::AddPointTo(bool area2)
{
    // The count is read from the control at each click, not kept in the window. Below the limit
    // the point is added; at the limit only the adding items are disabled.
    if (vb::CInt(imagingGet(u"PointCount")) != ruddick::kMaxPoints) {
        // The control's PointsChanged sets the menus.
        imagingCall(u"AddPoint", {area2});
        return;
    }
    for (forms::Menu* m : addPointItems())
        m->setEnabled(false);
}

void PPForm::mnuAddPointBottom_Click() { AddPointTo(false); }
void PPForm::mnuAddPointTop_Click() { AddPointTo(true); }

void PPForm::mnuClearLast_Click()
{
    if (vb::CInt(imagingGet(u"PointCount")) > 0)
        imagingCall(u"ClearLastPoint");
    // The count is read a second time because the call above may have changed it: going from 1 to
    // 0 disables both clearing items, going from 3 to 2 leaves them as they are.
    if (vb::CInt(imagingGet(u"PointCount")) == 0) {
        mnuClearLast->setEnabled(false);
        mnuClearAll->setEnabled(false);
    }
    // After a removal there is room for another point, so adding is possible again.
    for (forms::Menu* m : addPointItems())
        m->setEnabled(true);
}

void PPForm::mnuClearAll_Click()
{
    if (vb::CInt(imagingGet(u"PointCount")) > 0)
        imagingCall(u"ClearAllPoints");
    mnuClearLast->setEnabled(false);
    mnuClearAll->setEnabled(false);
    for (forms::Menu* m : addPointItems())
        m->setEnabled(true);
}

// ---------------------------------------------------------------- pages and Exit

void PPForm::mnuObject_Click() { ShowInfoPage(PPPage::Object); }
// These handlers differ only in the page they name; ShowInfoPage() does the rest.
void PPForm::mnuData_Click() { ShowInfoPage(PPPage::InspData); }
void PPForm::mnuInstrument_Click() { ShowInfoPage(PPPage::Instrument); }
void PPForm::mnuProbe_Click() { ShowInfoPage(PPPage::Probe); }
void PPForm::mnuSorvikData_Click() { ShowInfoPage(PPPage::Setup); }

void PPForm::mnuFDSave_Click()
{
    // Disabled while the save dialog is open, so the user cannot change the scale underneath it.
    setEnabled(false);
    // Emptied so that a name from an earlier save is not taken for the new one.
    // SaveImportedScale() reads the name from here.
    m_module.context().NewScaleName = QString();
    CSSave& dialog = csSave();
    // The dialog is loaded first, then given its reader and window, and shown last, when it has
    // all it works with.
    dialog.Load();
    dialog.AttachReader(*m_reader);
    dialog.AttachWindow(*this);
    dialog.Show();
}

void PPForm::mnuExit_Click()
{
    // Exit closes the whole module through its reader and does not just unload this window.
    m_reader->CloseModule();
}

} // namespace tmpl
