/*
 * Shows a pulse-echo scan after the inspection: the map control Ostrum1, a colour bar with depth
 * and decibel labels, and the menus and read-outs of image processing. The controls are made by
 * design, and Form_Load then places and captions the window. InitReader has the reader fill the
 * map and, if that succeeds, ShowScan draws the rest from the file's parameters. Menu commands go
 * to the map by name through mapCall; its events come back to the Ostrum1_ slots, which bring
 * ticks, captions and boxes into line with what the map reports.
 */
#include "ppform_vendal.h"

#include "colorscale.h"
#include "inspform_vendal.h"
#include "module_vendal.h"
#include "vendal.h"

#include <latebound.h>
#include <module1.h>
#include <pagelook.h>
#include <reader.h>

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <gdi/color.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <outside/tarrant/interface/tarrant.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

namespace vendal06 {

namespace {

using P = PPForm;

// The menu tree: design captions, texts, initial states, handlers.
const PPForm::MenuRow kMenus[] = {
    {&P::mnuFile, "mnuFile", "File", nullptr, 206},
    // Print To, its printers, the separator and the paper items: the base's, here.
    {&P::mnuPrintNormal, "mnuPrintNormal", "Print", &P::mnuFile, 210},
    {&P::mnuPrintWhole, "mnuPrintWhole", "Whole Report", &P::mnuPrintNormal, 211, true, true, &P::mnuPrintWhole_Click},
    {&P::mnuPrintGraphics, "mnuPrintGraphics", "Graphics Only", &P::mnuPrintNormal, 212, true, true, &P::mnuPrintGraphics_Click},
    {&P::mnuPrintIP, "mnuPrintIP", "Print", &P::mnuFile, 210, false, true, &P::mnuPrintIP_Click},
    {&P::mnuSep, "mnuSep", "-", &P::mnuFile, 414},
    {&P::mnuExit, "mnuExit", "Exit", &P::mnuFile, 333, true, true, &P::mnuExit_Click},
    {&P::mnuView, "mnuView", "View", nullptr, 213},
    {&P::mnuPrimary, "mnuPrimary", "Primary Information", &P::mnuView, 214},
    {&P::mnuObject, "mnuObject", "Description of the Object Under Test", &P::mnuPrimary, 243, true, true,
     &P::mnuObject_Click},
    {&P::mnuData, "mnuData", "Inspection Data", &P::mnuPrimary, 215, true, true, &P::mnuData_Click},
    {&P::mnuInstrument, "mnuInstrument", "Flaw Detector", &P::mnuPrimary, 216, true, true, &P::mnuInstrument_Click},
    {&P::mnuProbe, "mnuProbe", "Probe", &P::mnuPrimary, 217, true, true, &P::mnuProbe_Click},
    {&P::mnuSorvikData, "mnuSorvikData", "Sorvik Setup", &P::mnuPrimary, 218, true, true, &P::mnuSorvikData_Click},
    {&P::mnuIP, "mnuIP", "Sorvik Image Processing", &P::mnuView, 416, true, true, &P::mnuIP_Click},
    {&P::mnuShwRlShp, "mnuShwRlShp", "Real Shape", &P::mnuView, 504, true, true, &P::mnuShwRlShp_Click},
    {&P::mnuTopViewMode, "mnuTopViewMode", "Top View Mode", &P::mnuView, 478, false},
    {&P::mnuATopView, "mnuATopView", "Amplitude", &P::mnuTopViewMode, 449, true, true, &P::mnuATopView_Click},
    {&P::mnuDTopView, "mnuDTopView", "Distance", &P::mnuTopViewMode, 448, true, true, &P::mnuDTopView_Click},
    {&P::mnuZoom, "mnuZoom", "Zoom", &P::mnuView, 219, false},
    {&P::mnuZoomTop, "mnuZoomTop", "Top View", &P::mnuZoom, 221, true, true, &P::mnuZoomTop_Click},
    {&P::mnuZoomSide, "mnuZoomSide", "Side View", &P::mnuZoom, 330, true, true, &P::mnuZoomSide_Click},
    {&P::mnuZoomEnd, "mnuZoomEnd", "End View", &P::mnuZoom, 329, true, true, &P::mnuZoomEnd_Click},
    {&P::mnuColoring, "mnuColoring", "Coloring", &P::mnuView, 417, false},
    {&P::mnuColDefault, "mnuColDefault", "Pseudo", &P::mnuColoring, 0, true, true, &P::mnuColDefault_Click},
    {&P::mnuColDefault2, "mnuColDefault2", "Pseudo2", &P::mnuColoring, 492, true, true, &P::mnuColDefault2_Click},
    {&P::mnuColThermal, "mnuColThermal", "Thermal", &P::mnuColoring, 0, true, true, &P::mnuColThermal_Click},
    {&P::mnuColGray, "mnuColGray", "GrayScale", &P::mnuColoring, 0, true, true, &P::mnuColGray_Click},
    {&P::mnuColCustom, "mnuColCustom", "Customize...", &P::mnuColoring, 479, true, true, &P::mnuColCustom_Click},
    {&P::mnuMeasure, "mnuMeasure", "Measurements", nullptr, 228, false},
    {&P::mnuMeasureLength, "mnuMeasureLength", "L-Coordinate, Projection Length", &P::mnuMeasure, 229, true, true,
     &P::mnuMeasureLength_Click},
    {&P::mnuMeasureWidth, "mnuMeasureWidth", "X-Coordinate, Projection Width", &P::mnuMeasure, 230, true, true,
     &P::mnuMeasureWidth_Click},
    {&P::mnuMeasureThick, "mnuMeasureThick", "Y-Coordinate - Depth, Projection Height", &P::mnuMeasure, 231, true,
     true, &P::mnuMeasureThick_Click},
    {&P::mnuPolygon, "mnuPolygon", "Polygon", &P::mnuMeasure, 484, true, true, &P::mnuPolygon_Click},
    {&P::mnuPTOF, "mnuPTOF", "Point", &P::mnuMeasure, 0},
    {&P::mnuPTOFSet, "mnuPTOFSet", "Set Points", &P::mnuPTOF, 481, true, true, &P::mnuPTOFSet_Click},
    {&P::mnuPTOFClearLast, "mnuPTOFClearLast", "Remove Last Point", &P::mnuPTOF, 482, true, false,
     &P::mnuPTOFClearLast_Click},
    {&P::mnuPTOFClearAll, "mnuPTOFClearAll", "Remove All Points", &P::mnuPTOF, 483, true, false,
     &P::mnuPTOFClearAll_Click},
    {&P::mnuROI, "mnuROI", "ROI", nullptr, 485, false},
    {&P::mnuROIOn, "mnuROIOn", "ON", &P::mnuROI, 126, true, true, &P::mnuROIOn_Click},
    {&P::mnuROIOff, "mnuROIOff", "OFF", &P::mnuROI, 125, true, true, &P::mnuROIOff_Click},
    {&P::mnuAF, "mnuAF", "Filtering", nullptr, 430, false},
    {&P::mnuAmplFilter, "mnuAmplFilter", "Amplitude", &P::mnuAF, 449},
    {&P::mnuAFOn, "mnuAFOn", "Filtering On", &P::mnuAmplFilter, 486, true, true, &P::mnuAFOn_Click},
    {&P::mnuAFOff, "mnuAFOff", "No Filtering", &P::mnuAmplFilter, 487, true, true, &P::mnuAFOff_Click},
    {&P::mnuDistFilter, "mnuDistFilter", "Distance", &P::mnuAF, 448},
    {&P::mnuDFOn, "mnuDFOn", "Filtering On", &P::mnuDistFilter, 486, true, true, &P::mnuDFOn_Click},
    {&P::mnuDFNo, "mnuDFNo", "No Filtering", &P::mnuDistFilter, 487, true, true, &P::mnuDFNo_Click},
    {&P::mnuProfile, "mnuProfile", "Profiling", nullptr, 234, false},
    {&P::mnuAProf, "mnuAProf", "L,X-Profiling", &P::mnuProfile, 235, true, true, &P::mnuAProf_Click},
    {&P::mnuDProf, "mnuDProf", "Y-Profiling", &P::mnuProfile, 236, true, true, &P::mnuDProf_Click},
    {&P::mnuDProfOff, "mnuDProfOff", "Profiling Off", &P::mnuProfile, 237, true, true, &P::mnuDProfOff_Click},
};

} // namespace

std::span<const PPForm::MenuRow> PPForm::menuTree()
{
    return kMenus;
}

PPForm::PPForm(tmpl::Module& module) : PostWindow(module) {}

PPForm::~PPForm() = default;

void PPForm::design()
{
    designFrame();
    // A window that offers no real shape gets no such item at all, which is why SetCaptions, going
    // through the whole table, tests each member before using it.
    std::vector<MenuRow> rows;
    for (const MenuRow& row : menuTree())
        if (row.item != &P::mnuShwRlShp || offersRealShape())
            rows.push_back(row);
    // Items are made in table order and each row reads its parent's member at that moment, so a
    // parent has to stand before its children in the table.
    designMenus(*this, std::span<const MenuRow>(rows));

    // ---- controls
    Ostrum1 = tmpl::placeControlAt(*this, QString::fromLatin1(tarrant::kTarrantProgId), QStringLiteral("Ostrum1"),
                                   4200, 15, 4995, 6000);
    // map() goes through the placed control, so the events can be connected only after the
    // placement above.
    com::connectEvents(map(), this, u"Ostrum1");
    designScale();
    // A provisional size: openWindow gives the picture the map's 4995 x 6000 when the window
    // loads.
    Picture1->Move(0, 0, 2505, 1080);

    Frame2 = add<forms::Frame>(QStringLiteral("Frame2"));
    Frame2->setCaption(QStringLiteral("Frame2"));
    Frame2->Move(1440, 390, 2760, 6045);
    Frame2->setBorderStyle(0);
    Frame2->setBackColor(gdi::kLightGrey);
    Frame2->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
    // The read-out frame stays hidden until mnuIP_Click switches image processing on.
    Frame2->setVisible(false);
    // The frame's labels share left edge, width, font and transparent ground; only caption, top
    // and height differ.
    auto label = [](forms::Label* l, const char* caption, double top, double height = 255) {
        l->setCaption(QString::fromLatin1(caption));
        l->setBackStyle(0);
        l->setForeColor(tmpl::kNavyText);
        l->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
        l->setWordWrap(true);
        l->Move(15, top, 2700, height);
        return l;
    };
    Label6 = label(add<forms::Label>(QStringLiteral("Label6"), Frame2), "Filtration Level: No Filtration", 105, 495);
    Label1 = label(add<forms::Label>(QStringLiteral("Label1"), Frame2), "Profiling: OFF", 630, 495);
    Label2 = &addArray<forms::Label>(QStringLiteral("Label2"), Frame2);
    Label3 = &addArray<forms::Label>(QStringLiteral("Label3"), Frame2);
    auto box = [this](const QString& name, double top) {
        return tmpl::placeControlAt(*this, QString::fromLatin1(brantle06::kEditBoxProgId), name, 15, top, 2700, 330,
                                    Frame2);
    };
    // Index 3 is the profiling read-out. Indexes 0 to 2, made in the loop below, are the L, X and
    // Y measurements, and only these have a Text2 box for the projection.
    label(Label2->add(3), "Profiling", 1200);
    Text1[3] = box(QStringLiteral("Text1(3)"), 1455);
    struct Readout {
        const char *coordinate, *projection;
    };
    static constexpr Readout readouts[3] = {{"L-Coordinate", "Projection Length"},
                                            {"X-Coordinate", "Projection Width"},
                                            {"Y-Coordinate - Depth", "Projection Height"}};
    for (int i = 0; i < 3; ++i) {
        // Each group takes 1320 twips. For i = 1 the coordinate label lies at 3105, its box at
        // 3360, the projection label at 3735 and its box at 3990.
        const double top = 2040 + i * 1320;
        label(Label2->add(i), readouts[i].coordinate, top - 255);
        Text1[size_t(i)] = box(QStringLiteral("Text1(%1)").arg(i), top);
        label(Label3->add(i), readouts[i].projection, top + 375);
        Text2[size_t(i)] = box(QStringLiteral("Text2(%1)").arg(i), top + 630);
    }

    designStatusBar();
    placeMenuPainter();
}

void PPForm::Form_Load()
{
    Frame2->setVisible(false);
    openWindow();
    SetCaptions();
}

void PPForm::SetCaptions()
{
    Frame2->setCaption(langText(205));
    std::vector<std::pair<forms::Menu*, int>> items;
    for (const MenuRow& row : kMenus)
        if (row.text != 0 && this->*row.item)
            items.emplace_back(this->*row.item, row.text);
    applyCaptions(items);
}

// ---------------------------------------------------------------- the file

void PPForm::InitReader(tmpl::Reader& TheReader)
{
    m_reader = &TheReader;
    tmpl::Reader& r = TheReader;
    BaseArcLength = ArcBase(r.PipeDiameter()->single(), r.Base()->single(), r.InchFactor());

    // The reader puts the data into the map itself. If that fails, no labels, bar or ticks are
    // drawn and ImageDataLoaded, by which DataLoaded answers, is not set here.
    if (!bool(r.PutImageData(map())))
        return;
    vendal().vendal().ImageDataLoaded = vb::True;
    ShowScan();
}

void PPForm::takeScanColouring(tmpl::Reader& r)
{
    // The scale as the scan was coloured (its count, origin, interval and mode), so that the bar beside the map
    // and the map's recolouring by the scale's table give the colours the scan was recorded in.
    if (!Lornet1)
        return;
    // A parameter the file does not hold leaves the scale's present value standing, since that
    // value is passed as the fallback.
    auto value = [&r](QStringView name, int16_t otherwise) {
        const auto* p = r.param(name);
        return p ? p->integer() : otherwise;
    };
    Lornet1->setNumberOfColors(value(u"ColorsNum", Lornet1->NumberOfColors()));
    Lornet1->setOriginLength(value(u"ColStart", Lornet1->OriginLength()));
    Lornet1->setInterval(value(u"ColInt", Lornet1->Interval()));
    // The mode comes last because a new one raises ColorsChanged, and colourMap then reads the
    // count, origin and interval, which must already be the scan's. Only 0 to 3 are taken, the
    // modes colourMap has a map member for; with another value the scale keeps its mode.
    const int16_t mode = value(u"CSMode", int16_t(Lornet1->ColorMode()));
    if (mode >= 0 && mode <= 3)
        Lornet1->setColorMode(mode);
}

void PPForm::ShowScan()
{
    tmpl::Reader& r = *m_reader;
    // The order matters: DrawLabelRows clears the picture, so the bar has to be drawn after it,
    // and the scale must have taken the scan's colouring before the bar is drawn from it.
    DrawLabelRows(PPDepthLabels(r.RegionDepth()->single(), r.RegionThick()->single(), metric()));
    takeScanColouring(r);
    DrawBar();
    MyColorScalePicture->setVisible(true);
    ApplyColoring();

    int16_t mode = 0;
    // The module's own Reader tells the mode directly. For another Reader it is worked out by
    // PRModeOf from parameters 40 and 41, which stay 0 if the calls do not fill them.
    if (auto* own = qobject_cast<vendal06::Reader*>(&r)) {
        own->GetPRMode(mode);
    } else {
        float dac = 0, points = 0;
        r.GetPRParam(40, dac);
        r.GetPRParam(41, points);
        mode = PRModeOf(dac, points);
    }
    // Modes 1 and 2 each bring up a message once the scan is drawn; other modes leave the notice
    // empty and nothing is shown.
    QString notice;
    if (mode == 1)
        notice = langText(309) + QStringLiteral("\r\n") + langText(310);
    else if (mode == 2)
        notice = langText(308);
    if (!notice.isEmpty())
        forms::MsgBox(notice, forms::vbInformation, tmpl::kSystemTitle);
}

void PPForm::DrawLabelRows(const QStringList& depths)
{
    forms::PictureBox& p = *MyColorScalePicture;
    const QString u = unit();
    const double firstLine = p.TextHeight(QStringLiteral("0") + u);
    const double line = p.TextHeight(langText(447));
    // With AutoRedraw on, the text goes into the picture's lasting image and survives a repaint;
    // it is switched off again once the labels are printed.
    p.setAutoRedraw(true);
    p.Cls();
    m_labelRows.clear();
    // Thirteen rows, 30 pixels apart, each with the depth in black above the level in blue. Row 0
    // is 12 dB at y 0, row 6 is 0 dB at y 180, row 12 is -12 dB at y 360.
    for (int i = 0; i <= 12; ++i) {
        // value(i) gives an empty string past the end of the list, so a short list leaves depths
        // blank instead of failing.
        const QString depth = langText(438) + depths.value(i) + u;
        const QString level = langText(439) + vb::Format(12 - 2 * i, u"#0") + QStringLiteral(" db");
        const double y = i == 12 ? 360 : 30 * i;
        p.setForeColor(gdi::vbBlack);
        p.setCurrentX(30);
        p.setCurrentY(y);
        p.Print(depth);
        p.setForeColor(gdi::vbBlue);
        p.setCurrentX(30);
        p.setCurrentY(y + (i == 0 ? firstLine : line));
        p.Print(level);
        p.setForeColor(gdi::vbBlack);
        // The texts are kept as well, two to a row: depth at the even positions, level at the odd
        // ones, 26 in all.
        m_labelRows << depth << level;
    }
    p.setAutoRedraw(false);
}

void PPForm::DrawBar()
{
    if (Lornet1)
        DrawPPColorScale(*MyColorScalePicture, *Lornet1, 3, 9, 25, 1.45f);
}

void PPForm::ApplyColoring()
{
    for (forms::Menu* m : {mnuColDefault, mnuColThermal, mnuColGray})
        m->setChecked(false);
    // The top ruler covers the depth region: a start of 5 and a thickness of 24 run from 5 to 29.
    // The bottom ruler's 12 to -12 dB are the levels DrawLabelRows prints beside the bar.
    const float rd = m_reader->RegionDepth()->single(), rt = m_reader->RegionThick()->single();
    if (Lornet1) {
        if (metric())
            Lornet1->SetTopRuler(rd, rd + rt, 12, 5, QStringLiteral("mm"), 2);
        else
            Lornet1->SetTopRuler(rd, rd + rt, 12, 5, QStringLiteral("in"), 3);
        Lornet1->SetBottomRuler(12, -12, 12, 5, QStringLiteral("dB"), 0);
    }
    // The file names its colouring in words. The name is put in lower case and compared with
    // language texts 198 to 200 as they stand, so these must be lower case to match; a name that
    // matches none leaves the three items unticked.
    const QString c = m_reader->Coloring()->text().toLower();
    if (c == langText(198))
        mnuColDefault->setChecked(true);
    else if (c == langText(200))
        mnuColGray->setChecked(true);
    else if (c == langText(199))
        mnuColThermal->setChecked(true);
}

void PPForm::PrintColorScale(float X, float Y, float ScaleWidth, float ScaleHeight)
{
    const com::Ref<reportprinter::_ReportPrinter> report = composer();
    // Without a composer, a scale or a reader nothing is printed. The vendal06:: is needed because
    // this method hides the free function of the same name.
    if (report && Lornet1 && m_reader)
        vendal06::PrintColorScale(*report, *Lornet1, *m_reader, vendal(), X, Y, ScaleWidth, ScaleHeight);
}

// ---------------------------------------------------------------- colourings

void PPForm::colourMap(int32_t mode)
{
    // The scale's mode is the index, so mode 2 calls SetColorsGray. Adding a mode means extending
    // this table and the range test below together.
    static constexpr const char16_t* kByMode[] = {u"SetColorsDefault", u"SetColorsThermal", u"SetColorsGray",
                                                  u"SetColorsDefault2"};
    if (!Lornet1 || mode < 0 || mode > 3)
        return;
    const int16_t count = Lornet1->NumberOfColors();
    const int16_t origin = Lornet1->OriginLength();
    const int16_t interval = Lornet1->Interval();
    // The table is filled afresh from the scale at each call, so the map gets the colours as they
    // stand now.
    FillColorTable(ScaleColors, *Lornet1);
    mapCall(kByMode[mode], {count, origin, interval, ScaleColors});
}

void PPForm::Lornet1_ColorsChanged()
{
    if (Lornet1)
        colourMap(Lornet1->ColorMode());
}

void PPForm::colouring(int32_t mode, forms::Menu* ticked, std::initializer_list<forms::Menu*> unticked)
{
    // A new mode raises ColorsChanged at once, which recolours the map too.
    Lornet1->setColorMode(mode);
    // The direct call also covers a command for the mode the scale already has.
    colourMap(mode);
    ticked->setChecked(true);
    for (forms::Menu* m : unticked)
        m->setChecked(false);
    DrawBar();
}

void PPForm::mnuColDefault_Click()
{
    colouring(lornet::LornetPseudo, mnuColDefault, {mnuColThermal, mnuColGray, mnuColDefault2});
}

void PPForm::mnuColDefault2_Click()
{
    colouring(lornet::LornetPseudo2, mnuColDefault2, {mnuColThermal, mnuColDefault, mnuColGray});
}

void PPForm::mnuColThermal_Click()
{
    colouring(lornet::LornetThermal, mnuColThermal, {mnuColDefault, mnuColCustom, mnuColGray, mnuColDefault2});
}

void PPForm::mnuColGray_Click()
{
    colouring(lornet::LornetGray, mnuColGray, {mnuColThermal, mnuColDefault, mnuColCustom, mnuColDefault2});
}

void PPForm::mnuColCustom_Click()
{
    // Only the bar is redrawn after the dialog; the map is recoloured through
    // Lornet1_ColorsChanged when the scale raises its event.
    customiseScale(Lornet1, [this] { DrawBar(); });
}

// ---------------------------------------------------------------- image processing

void PPForm::clearReadout(size_t k)
{
    const QString cleared = QStringLiteral("0.0 ") + unit();
    setBoxText(Text1[k], cleared);
    setBoxText(Text2[k], cleared);
    // The stored first point is reset with the texts, so a second point that comes without a first
    // is measured from 0.
    m_firstPoint[k] = 0;
}

void PPForm::mnuIP_Click()
{
    const std::initializer_list<forms::Menu*> tools = {mnuZoom,    mnuMeasure,     mnuAF, mnuProfile,
                                                       mnuColoring, mnuTopViewMode, mnuROI};
    // The item's own tick holds the state of image processing. Ostrum1_ViewChanged reads it too,
    // to decide whether the read-out frame may come back.
    if (!mnuIP->Checked()) {
        mnuIP->setChecked(true);
        // The two Print items stand in for each other: the one with the report submenu gives way
        // to the image-processing one, and the other branch swaps them back.
        mnuPrintNormal->setVisible(false);
        mnuPrintIP->setVisible(true);
        mnuPrintIP->setEnabled(m_printersPresent);
        mnuPrimary->setVisible(false);
        Frame2->setVisible(true);
        for (forms::Menu* m : tools)
            m->setVisible(true);
        mnuAProf->setChecked(false);
        mnuDProf->setChecked(false);
        mnuDProfOff->setChecked(true);
        mnuDistFilter->setChecked(false);
        mnuAFOn->setChecked(false);
        mnuAFOff->setChecked(true);
        mnuDFNo->setChecked(true);
        mnuDFOn->setChecked(false);
        // -1 marks a position without a profile, the same value Ostrum1_CursorReadout stores when
        // profiling ends.
        ProfileL = ProfileX = ProfileY = -1;
        // The kind is read from the map and its own command run again, which brings the ticks and
        // the zoom caption into line with it.
        if (vb::CLng(mapGet(u"TopViewKind")) == 1)
            mnuATopView_Click();
        else
            mnuDTopView_Click();
        Label1->setCaption(langText(452));
        Label6->setCaption(langText(451));
        setBoxText(Text1[3], QStringLiteral("Off"));
        for (size_t k = 0; k < 3; ++k) {
            setBoxText(Text1[k], langText(291) + unit());
            setBoxText(Text2[k], langText(291) + unit());
        }
        RoundConst = metric() ? 2 : 3;
    } else {
        mnuIP->setChecked(false);
        mnuPrintIP->setVisible(false);
        mnuPrintNormal->setVisible(true);
        mnuPrimary->setVisible(true);
        Frame2->setVisible(false);
        for (forms::Menu* m : tools)
            m->setVisible(false);
        mnuAProf->setChecked(false);
        mnuDProf->setChecked(false);
        mnuDProfOff->setChecked(true);
        mnuDistFilter->setChecked(false);
        mnuAmplFilter->setChecked(false);
        mnuDFNo->setChecked(true);
        // The map is brought back in turn: profiling, ROI and both filters off, processing ended,
        // points cleared. The point items are then set by hand to what fits an empty list: nothing
        // to remove, setting allowed.
        for (const char16_t* member : {u"ProfilingOff", u"RoiOff", u"AmplitudeFilterOff", u"DepthFilterOff",
                                       u"EndProcessing", u"ClearAllTofPoints"})
            mapCall(member);
        mnuPTOFClearAll->setEnabled(false);
        mnuPTOFClearLast->setEnabled(false);
        mnuPTOF->setEnabled(true);
        mnuPTOFSet->setEnabled(true);
        if (vb::CLng(mapGet(u"TopViewKind")) == 1)
            mnuATopView_Click();
        else
            mnuDTopView_Click();
    }
    // Top-level menus (Measurements, ROI, Filtering, Profiling) have been shown or hidden above,
    // so the bar is refreshed afterwards.
    RefreshMenuBar();
}

void PPForm::mnuATopView_Click()
{
    // The zoom item for the top view has a text for each kind, 491 for amplitude and 493 for
    // distance, so it changes with the kind. To the map, amplitude is 1 and distance 0.
    mnuZoomTop->setCaption(langText(491));
    mapLet(u"TopViewKind", int32_t(1));
    mnuATopView->setChecked(true);
    mnuDTopView->setChecked(false);
}

void PPForm::mnuDTopView_Click()
{
    mnuZoomTop->setCaption(langText(493));
    mapLet(u"TopViewKind", int32_t(0));
    mnuATopView->setChecked(false);
    mnuDTopView->setChecked(true);
}

void PPForm::mnuZoomTop_Click()
{
    // The boxes are reset before the map is called, so a read-out the map raises during the call
    // is not wiped. ZoomView counts the views as 0 top, 1 side and 2 end.
    for (size_t k = 0; k < 3; ++k) {
        setBoxText(Text1[k], langText(291) + unit());
        setBoxText(Text2[k], langText(291) + unit());
    }
    mapCall(u"ZoomView", {int32_t(0)});
}

void PPForm::mnuZoomSide_Click()
{
    for (size_t k = 0; k < 3; ++k) {
        setBoxText(Text1[k], langText(291) + unit());
        setBoxText(Text2[k], langText(291) + unit());
    }
    mapCall(u"ZoomView", {int32_t(1)});
}

void PPForm::mnuZoomEnd_Click()
{
    for (size_t k = 0; k < 3; ++k) {
        setBoxText(Text1[k], langText(291) + unit());
        setBoxText(Text2[k], langText(291) + unit());
    }
    mapCall(u"ZoomView", {int32_t(2)});
}

void PPForm::measure(int32_t kind)
{
    // kind is both the map's measurement and the index of its pair of boxes: 0 for L, 1 for X, 2
    // for Y. Clearing comes first, so points reported from here on start from a first point of 0.
    clearReadout(size_t(kind));
    mapCall(u"Measure", {kind});
}

void PPForm::mnuMeasureLength_Click() { measure(0); }
void PPForm::mnuMeasureWidth_Click() { measure(1); }
void PPForm::mnuMeasureThick_Click() { measure(2); }

void PPForm::mnuPolygon_Click()
{
    // Both filters go off on the map before the polygon begins. Their ticks and captions are left
    // to Ostrum1_AmplitudeFilterChanged and Ostrum1_DepthFilterChanged.
    mapCall(u"AmplitudeFilterOff");
    mapCall(u"DepthFilterOff");
    mapCall(u"PolygonOn");
}

void PPForm::mnuPTOFSet_Click() { mapCall(u"SetTofPoint"); }

void PPForm::mnuPTOFClearLast_Click()
{
    mapCall(u"ClearLastTofPoint");
    // The count is read after the removal; at 0 both Remove items go grey. Set Points is enabled
    // in either case, since a removal leaves room below the limit of 10 kept in
    // Ostrum1_PointsChanged.
    if (vb::CInt(mapGet(u"PointCount")) == 0) {
        mnuPTOFClearAll->setEnabled(false);
        mnuPTOFClearLast->setEnabled(false);
    }
    mnuPTOFSet->setEnabled(true);
}

void PPForm::mnuPTOFClearAll_Click()
{
    mapCall(u"ClearAllTofPoints");
    mnuPTOFClearAll->setEnabled(false);
    mnuPTOFClearLast->setEnabled(false);
    mnuPTOFSet->setEnabled(true);
}

void PPForm::mnuROIOn_Click() { mapCall(u"RoiOn"); }
void PPForm::mnuROIOff_Click() { mapCall(u"RoiOff"); }

void PPForm::mnuAFOn_Click()
{
    // The ticks are set before the map is called, so an Ostrum1_AmplitudeFilterChanged raised
    // during the call has the last word on them.
    mnuAFOn->setChecked(true);
    mnuAFOff->setChecked(false);
    mapCall(u"AmplitudeFilterOn");
    // Turning the filter on drops the measured points, and the items below take the state
    // Ostrum1_PointsChanged gives for a count of 0.
    mapCall(u"ClearAllTofPoints");
    mnuPTOFClearAll->setEnabled(false);
    mnuPTOFClearLast->setEnabled(false);
    mnuPTOF->setEnabled(true);
    mnuPTOFSet->setEnabled(true);
}

void PPForm::mnuAFOff_Click()
{
    mnuAFOn->setChecked(false);
    mnuAFOff->setChecked(true);
    mapCall(u"AmplitudeFilterOff");
}

void PPForm::mnuDFOn_Click()
{
    // A profile that is still ticked is ended first, on the map and in the menu, before the
    // distance filter starts.
    if (mnuDProf->Checked() || mnuAProf->Checked())
        mnuDProfOff_Click();
    mapCall(u"DepthFilterOn");
    mnuDFNo->setChecked(false);
    mnuDFOn->setChecked(true);
    mapCall(u"ClearAllTofPoints");
    mnuPTOFClearAll->setEnabled(false);
    mnuPTOFClearLast->setEnabled(false);
    mnuPTOF->setEnabled(true);
    mnuPTOFSet->setEnabled(true);
}

void PPForm::mnuDFNo_Click()
{
    mapCall(u"DepthFilterOff");
    mnuDFNo->setChecked(true);
    mnuDFOn->setChecked(false);
}

void PPForm::mnuAProf_Click()
{
    // Profile takes 0 for the L,X profile and 1 for the Y profile; Ostrum1_CursorReadout tells
    // them apart by the same numbers in Kind.
    mapCall(u"Profile", {int32_t(0)});
    mnuAProf->setChecked(true);
    mnuDProf->setChecked(false);
    mnuDProfOff->setChecked(false);
}

void PPForm::mnuDProf_Click()
{
    mapCall(u"Profile", {int32_t(1)});
    mnuDProf->setChecked(true);
    mnuAProf->setChecked(false);
    mnuDProfOff->setChecked(false);
}

void PPForm::mnuDProfOff_Click()
{
    mapCall(u"ProfilingOff");
    mnuAProf->setChecked(false);
    mnuDProf->setChecked(false);
    mnuDProfOff->setChecked(true);
}

void PPForm::mnuShwRlShp_Click()
{
    // Half the screen in pixels: 28800 x 16200 twips at 15 twips per pixel give 960 x 540.
    const int32_t w = int32_t(vb::Round(forms::Screen.Width() / (2 * forms::Screen.TwipsPerPixelX())));
    const int32_t h = int32_t(vb::Round(forms::Screen.Height() / (2 * forms::Screen.TwipsPerPixelY())));
    mapCall(u"ShowRealShape", {w, h, int32_t(tarrant::ShapeCentred)});
}

// ---------------------------------------------------------------- events of the map control

void PPForm::Ostrum1_MeasureReadout(int32_t Kind, int32_t IsSecond, float Value)
{
    // A Kind other than 0 and 1 counts as 2, which keeps the index within the three pairs of
    // boxes.
    const size_t k = Kind == 0 ? 0 : Kind == 1 ? 1 : 2;
    // A negative value is no position but the sign to empty the pair.
    if (Value < 0) {
        clearReadout(k);
        return;
    }
    // The first point is kept rounded, as it is shown, so the projection agrees with the
    // coordinate on screen. With RoundConst 2, a first point of 10.126 is kept as 10.13, and a
    // second at 15 shows 4.87. A second point before the first gives a negative projection.
    const double shown = vb::Round(Value, RoundConst);
    if (IsSecond == 0) {
        setBoxText(Text1[k], readout(Value));
        m_firstPoint[k] = shown;
    } else {
        // From the first point as a number, whatever the locale's decimal sign.
        setBoxText(Text2[k], readout(double(Value) - m_firstPoint[k]));
    }
}

void PPForm::Ostrum1_CursorReadout(int32_t Kind, float X, float Y)
{
    // For the Y profile the position arrives in X, and the parameter Y is not used. A negative X
    // means that profiling has ended.
    if (Kind != 0) {
        if (X >= 0) {
            // While a Y profile runs, Amplitude is ticked and Distance is greyed. Its enabled
            // state doubles as the mark that this has been done, so the ticks are changed at the
            // first report and not at each cursor movement.
            if (mnuDTopView->Enabled()) {
                mnuATopView->setChecked(true);
                mnuDTopView->setChecked(false);
                mnuDTopView->setEnabled(false);
            }
            ProfileL = ProfileX = -1;
            ProfileY = X;
            mnuAProf->setChecked(false);
            mnuDProf->setChecked(true);
            mnuDProfOff->setChecked(false);
            setBoxText(Text1[3], QStringLiteral("Y=") + readout(X));
        } else {
            if (!mnuDTopView->Enabled()) {
                mnuDTopView->setEnabled(true);
                // The ticks were forced for the time of the profile, so they are read back from
                // the kind the map really has.
                const bool amplitude = vb::CLng(mapGet(u"TopViewKind")) == 1;
                mnuATopView->setChecked(amplitude);
                mnuDTopView->setChecked(!amplitude);
            }
            ProfileL = ProfileX = ProfileY = -1;
            mnuAProf->setChecked(false);
            mnuDProf->setChecked(false);
            mnuDProfOff->setChecked(true);
            setBoxText(Text1[3], langText(470));
        }
        return;
    }
    // For the L,X profile the parameter X carries the L position and Y the X position; a negative
    // X again means the end.
    if (X >= 0) {
        setBoxText(Text1[3], QStringLiteral("L=") + readout(X) + QStringLiteral(", X=") + readout(Y));
        ProfileL = X;
        ProfileX = Y;
        mnuAProf->setChecked(true);
        mnuDProfOff->setChecked(false);
    } else {
        if (mnuDTopView->Checked()) {
            mnuDTopView->setChecked(false);
            mnuATopView->setChecked(true);
        }
        setBoxText(Text1[3], langText(470));
        ProfileL = ProfileX = -1;
        mnuAProf->setChecked(false);
        mnuDProfOff->setChecked(true);
    }
    // Both branches of an L,X report come here: there is no Y position and the Y profile is
    // unticked.
    ProfileY = -1;
    mnuDProf->setChecked(false);
}

void PPForm::Ostrum1_DepthFilterChanged(float Level)
{
    // A level of 0 or more means the filter is on at that depth, a negative one that it is off.
    // Switching on moves the top-view tick from Amplitude to Distance.
    if (Level >= 0) {
        if (mnuATopView->Checked()) {
            mnuATopView->setChecked(false);
            mnuDTopView->setChecked(true);
        }
        Label1->setCaption(langText(453) + readout(Level));
        mnuDFNo->setChecked(false);
        mnuDFOn->setChecked(true);
    } else {
        Label1->setCaption(langText(452));
        mnuDFNo->setChecked(true);
        mnuDFOn->setChecked(false);
    }
}

void PPForm::Ostrum1_AmplitudeFilterChanged(int16_t Level)
{
    // 255 stands for no filter and must be caught before the conversion below, which would turn it
    // into a decibel value.
    if (Level == 255) {
        mnuAFOn->setChecked(false);
        mnuAFOff->setChecked(true);
        Label6->setCaption(langText(451));
        return;
    }
    if (mnuDTopView->Checked()) {
        mnuDTopView->setChecked(false);
        mnuATopView->setChecked(true);
    }
    // Levels 0 to 253 run evenly from 12 dB down to -12 dB: level 0 is 12, level 253 is -12, and
    // level 100 gives 12 - 9.49, shown as 2.5 dB.
    const float threshold = float(12.0 - double(Level) / 253.0 * 24.0);
    mnuAFOn->setChecked(true);
    mnuAFOff->setChecked(false);
    Label6->setCaption(langText(450) + vb::CStr(vb::Round(threshold, 1)) + QStringLiteral(" dB"));
}

void PPForm::Ostrum1_RoiChanged()
{
    // ReportValueA serves as the start of the depth range and ReportValueB as its extent;
    // ReportValueC tells whether a region is active.
    const float a = vb::CSng(mapGet(u"ReportValueA"));
    const float b = vb::CSng(mapGet(u"ReportValueB"));
    const bool active = vb::CBool(mapGet(u"ReportValueC")) != vb::False;
    mnuROIOn->setChecked(active);
    mnuROIOff->setChecked(!active);
    const QString u = metric() ? QStringLiteral("mm") : QStringLiteral("in");
    const int16_t rulerDecimals = metric() ? 2 : 3;
    if (Lornet1) {
        if (active) {
            Lornet1->SetTopRuler(a, a + b, 12, 5, u, rulerDecimals);
        } else {
            // Without an active region the ruler goes back to the depth range stored in the file,
            // as ApplyColoring sets it.
            const float rd = m_reader->RegionDepth()->single(), rt = m_reader->RegionThick()->single();
            Lornet1->SetTopRuler(rd, rd + rt, 12, 5, u, rulerDecimals);
        }
    }
    const int d = metric() ? 1 : 2;
    const float twelfth = b / 12;
    QStringList depths;
    // A start of 10 and an extent of 24 give 10, 12, 14 and so on to 34. The last label is
    // computed as a + b and not as twelve added steps, so the rounding error of the division
    // cannot shift the end.
    for (int i = 0; i <= 12; ++i)
        depths << vb::CStr(vb::Round(double(i == 12 ? a + b : a + float(i) * twelfth), d));
    DrawLabelRows(depths);
    // DrawLabelRows has cleared the picture, so the bar must be drawn again.
    DrawBar();
    MyColorScalePicture->setVisible(true);
}

void PPForm::Ostrum1_PointsChanged()
{
    const int16_t n = vb::CInt(mapGet(u"PointCount"));
    mnuPTOFClearAll->setEnabled(n != 0);
    mnuPTOFClearLast->setEnabled(n != 0);
    // Ten points are the limit: at 10 Set Points goes grey until one is removed.
    mnuPTOFSet->setEnabled(n != 10);
}

void PPForm::Ostrum1_ViewResized(int32_t& ParentWindow, int32_t& X, int32_t& Y)
{
    // The reference parameters carry the answer back to the map: this window's handle as the
    // parent and 1, 1 as the position. The read-out frame is hidden until Ostrum1_ViewChanged
    // shows it again.
    ParentWindow = int32_t(hWnd());
    X = 1;
    Y = 1;
    Frame2->setVisible(false);
}

void PPForm::Ostrum1_ViewChanged()
{
    // Outside image processing the frame stays hidden, as mnuIP_Click left it.
    if (mnuIP->Checked())
        Frame2->setVisible(true);
}

void PPForm::Ostrum1_PolygonWarning()
{
    forms::MsgBox(langText(463), forms::vbOKOnly, QStringLiteral("Attention"));
}

// ---------------------------------------------------------------- layout

void PPForm::Form_Resize()
{
    const double px = forms::Screen.TwipsPerPixelX();
    const double py = forms::Screen.TwipsPerPixelY();
    forms::Control* view = controlNamed(QStringLiteral("Ostrum1"));
    forms::PictureBox& bar = *MyColorScalePicture;
    // The layout goes from right to left, each step using the place the one before has set. The
    // bar stands 2 pixels from the right edge, with 5 pixels free above it and above the status
    // bar; the map stands 2 pixels left of the bar; Frame2 is centred in the space left of the
    // map. With the map at 4200 and Frame2 2760 wide, the frame starts at 720.
    bar.Move(ScaleWidth() - 2 * px - bar.Width(), 5 * py, bar.Width(), StatusBar1->Top() - 10 * py);
    view->Move(bar.Left() - 2 * px - view->Width(), bar.Top());
    Frame2->Move((view->Left() - Frame2->Width()) / 2, view->Top());
    RefreshMenuBar();
}

std::unique_ptr<tmpl::PPWindow> MakePulseEchoWindow(tmpl::Module& module)
{
    // This only constructs the window; its controls come with design and its captions with
    // Form_Load.
    return std::make_unique<PPForm>(module);
}

} // namespace vendal06

#include "moc_ppform_vendal.cpp"
