/*
 * Shows an attenuation map with a colour bar, menus and measuring read-outs. InitReader has the
 * reader fill the map and then draws the bar and its legend. Menu commands go to the map as member
 * names, and the map answers through the Selvane1_ handlers, which update ticks, captions and
 * boxes. Colours travel both ways between the map and the Lornet1 scale, with m_followingMap
 * stopping the echo. mnuIP_Click switches between plain viewing and image processing, which
 * decides the menus and boxes that are visible.
 */
#include "shappform_vendal.h"

#include "colorscale.h"
#include "inspform_vendal.h"
#include "module_vendal.h"
#include "vendal.h"

#include <latebound.h>
#include <module1.h>
#include <pagelook.h>
#include <prsettings.h>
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
#include <outside/selvane/interface/selvane.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <cmath>

namespace vendal06 {

namespace {

// An OLE colour holds blue in its high byte, so 0x800000 is half blue with no green or red.
constexpr gdi::OleColor kDarkBlue = 0x800000;

using S = ShaPPForm;

// Each row gives the member to fill, its name, the design caption, the parent, the language text,
// whether it starts visible and enabled, and the click handler. A parent stands before the rows
// that name it. The menus that start hidden are those mnuIP_Click shows; the two that start
// disabled are switched by the number of points.
const ShaPPForm::MenuRow kShaMenus[] = {
    {&S::mnuFile, "mnuFile", "File", nullptr, 206},
    {&S::mnuPrintNormal, "mnuPrintNormal", "Print", &S::mnuFile, 210},
    {&S::mnuPrintWhole, "mnuPrintWhole", "Whole Report", &S::mnuPrintNormal, 211, true, true, &S::mnuPrintWhole_Click},
    {&S::mnuPrintGraphics, "mnuPrintGraphics", "Graphics Only", &S::mnuPrintNormal, 212, true, true,
     &S::mnuPrintGraphics_Click},
    {&S::mnuPrintIP, "mnuPrintIP", "Print", &S::mnuFile, 210, false, true, &S::mnuPrintIP_Click},
    {&S::mnuSep, "mnuSep", "-", &S::mnuFile, 414},
    {&S::mnuExit, "mnuExit", "Exit", &S::mnuFile, 333, true, true, &S::mnuExit_Click},
    {&S::mnuView, "mnuView", "View", nullptr, 213},
    {&S::mnuPrimary, "mnuPrimary", "Primary Information", &S::mnuView, 214},
    {&S::mnuObject, "mnuObject", "Description of the Object Under Test", &S::mnuPrimary, 243, true, true,
     &S::mnuObject_Click},
    {&S::mnuData, "mnuData", "Inspection Data", &S::mnuPrimary, 215, true, true, &S::mnuData_Click},
    {&S::mnuInstrument, "mnuInstrument", "Flaw Detector", &S::mnuPrimary, 216, true, true, &S::mnuInstrument_Click},
    {&S::mnuProbe, "mnuProbe", "Probe", &S::mnuPrimary, 217, true, true, &S::mnuProbe_Click},
    {&S::mnuSorvikData, "mnuSorvikData", "Sorvik Setup", &S::mnuPrimary, 218, true, true, &S::mnuSorvikData_Click},
    {&S::mnuColoring, "mnuColoring", "Coloring", &S::mnuView, 417, false},
    {&S::mnuColDefault, "mnuColDefault", "Pseudo", &S::mnuColoring, 0, true, true, &S::mnuColDefault_Click},
    {&S::mnuColDefault2, "mnuColDefault2", "Pseudo2", &S::mnuColoring, 492, true, true, &S::mnuColDefault2_Click},
    {&S::mnuColDefault3, "mnuColDefault3", "Pseudo3", &S::mnuColoring, 0, true, true, &S::mnuColDefault3_Click},
    {&S::mnuColThermal, "mnuColThermal", "Thermal", &S::mnuColoring, 0, true, true, &S::mnuColThermal_Click},
    {&S::mnuColGray, "mnuColGray", "GrayScale", &S::mnuColoring, 0, true, true, &S::mnuColGray_Click},
    {&S::mnuColCustom, "mnuColCustom", "Customize...", &S::mnuColoring, 479, true, true, &S::mnuColCustom_Click},
    {&S::mnuIP, "mnuIP", "Sorvik Image Processing", &S::mnuView, 416, true, true, &S::mnuIP_Click},
    {&S::mnuMeasure, "mnuMeasure", "Measurements", nullptr, 228, false},
    {&S::mnuMeasureLength, "mnuMeasureLength", "L-Coordinate, Projection Length", &S::mnuMeasure, 229, true, true,
     &S::mnuMeasureLength_Click},
    {&S::mnuMeasureWidth, "mnuMeasureWidth", "X-Coordinate, Projection Width", &S::mnuMeasure, 230, true, true,
     &S::mnuMeasureWidth_Click},
    {&S::mnuPolygon, "mnuPolygon", "Polygon", &S::mnuMeasure, 484, true, true, &S::mnuPolygon_Click},
    {&S::mnuPTOF, "mnuPTOF", "Point", &S::mnuMeasure, 0},
    {&S::mnuPTOFSet, "mnuPTOFSet", "Set Points", &S::mnuPTOF, 481, true, true, &S::mnuPTOFSet_Click},
    {&S::mnuPTOFClearLast, "mnuPTOFClearLast", "Remove Last Point", &S::mnuPTOF, 482, true, false,
     &S::mnuPTOFClearLast_Click},
    {&S::mnuPTOFClearAll, "mnuPTOFClearAll", "Remove All Points", &S::mnuPTOF, 483, true, false,
     &S::mnuPTOFClearAll_Click},
    {&S::mnuROI, "mnuROI", "ROI", nullptr, 485, false},
    {&S::mnuROIOn, "mnuROIOn", "ON", &S::mnuROI, 126, true, true, &S::mnuROIOn_Click},
    {&S::mnuROIOff, "mnuROIOff", "OFF", &S::mnuROI, 125, true, true, &S::mnuROIOff_Click},
    {&S::mnuAF, "mnuAF", "Filtering", nullptr, 430, false},
    {&S::mnuCustomFilter, "mnuCustomFilter", "ON", &S::mnuAF, 0, true, true, &S::mnuCustomFilter_Click},
    {&S::mnuAFOff, "mnuAFOff", "OFF", &S::mnuAF, 487, true, true, &S::mnuAFOff_Click},
};

const QString kFiltration = QStringLiteral("Amplitude Filtration Level: ");

} // namespace

std::span<const ShaPPForm::MenuRow> ShaPPForm::menuTree()
{
    return kShaMenus;
}

ShaPPForm::ShaPPForm(tmpl::Module& module) : PostWindow(module) {}

ShaPPForm::~ShaPPForm() = default;

// The map control is placed before its events are connected. The boxes and labels for measuring
// are made at position 0 and hidden: Form_Resize places them and mnuIP_Click shows them.
void ShaPPForm::design()
{
    designFrame();
    designMenus(*this, menuTree());

    Selvane1 = tmpl::placeControlAt(*this, QString::fromLatin1(selvane::kSelvaneProgId), QStringLiteral("Selvane1"),
                                    4200, 15, 4980, 3390);
    // The name given here is the prefix of the handlers below, such as Selvane1_RoiChanged, and
    // must stay in step with them.
    com::connectEvents(map(), this, u"Selvane1");
    designScale();

    Frame1 = add<forms::Frame>(QStringLiteral("Frame1"));
    Frame1->setBorderStyle(0);
    Frame1->setBackColor(gdi::kLightGrey);
    Frame1->Move(1440, 390, 2190, 1170);
    Frame1->setVisible(false);
    // Returns the label it was given, so a call can be chained or assigned.
    const auto readoutLabel = [](forms::Label* l, const char* caption, double left, double top, double w, double h,
                                 float size) {
        l->setCaption(QString::fromLatin1(caption));
        l->setBackStyle(0);
        l->setForeColor(kDarkBlue);
        l->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), size));
        l->setWordWrap(true);
        l->Move(left, top, w, h);
        return l;
    };
    Label4 = readoutLabel(add<forms::Label>(QStringLiteral("Label4"), Frame1), "", 30, 765, 1800, 315, 9.75f);
    Label6 = readoutLabel(add<forms::Label>(QStringLiteral("Label6"), Frame1), "Filtration Level: No Filtration", 30,
                          -15, 2040, 735, 9.75f);
    Label2 = &addArray<forms::Label>(QStringLiteral("Label2"));
    Label3 = &addArray<forms::Label>(QStringLiteral("Label3"));
    static constexpr const char* kCoordinates[] = {"L-Coordinate", "X-Coordinate"};
    static constexpr const char* kProjections[] = {"Projection Length", "Projection Width"};
    // Index 0 is the length and 1 the width throughout the window: in the label arrays, in Text1,
    // Text2 and m_firstPoint, and in the number sent to the map.
    for (int i = 0; i < 2; ++i) {
        readoutLabel(Label2->add(i), kCoordinates[i], 0, 0, 2490, 375, 8.25f)->setVisible(false);
        readoutLabel(Label3->add(i), kProjections[i], 0, 0, 2490, 375, 8.25f)->setVisible(false);
        for (auto* boxes : {&Text1, &Text2}) {
            // Gives names such as "Text1(0)", which Form_Resize and mnuIP_Click build again to
            // find the boxes.
            const QString name = QStringLiteral("%1(%2)").arg(boxes == &Text1 ? u"Text1" : u"Text2").arg(i);
            (*boxes)[size_t(i)] = tmpl::placeControlAt(*this, QString::fromLatin1(brantle06::kEditBoxProgId), name,
                                                       0, 0, 2310, 375);
            controlNamed(name)->setVisible(false);
        }
    }

    designStatusBar();
    placeMenuPainter();
}

void ShaPPForm::Form_Load()
{
    Label4->setCaption(QString());
    Frame1->setVisible(false);
    openWindow();
    SetCaptions();
}

// A row with text 0 keeps its design caption, as "Thermal" does. The menus must exist by now,
// since their pointers are read through the table.
void ShaPPForm::SetCaptions()
{
    std::vector<std::pair<forms::Menu*, int>> items;
    for (const MenuRow& row : kShaMenus)
        if (row.text != 0)
            items.emplace_back(this->*row.item, row.text);
    applyCaptions(items);
}

// ---------------------------------------------------------------- the file

double ShaPPForm::dbMarkY(int db) const
{
    // Turns a level into a height on the bar by its linear amplitude: 0 dB gives 3, -6 dB about
    // 187 and -40 dB about 369. The 3 and the 1.45 also appear in DrawBar, and the marks fit the
    // bar only while both places agree.
    return (1 - std::pow(10.0, db / 20.0)) * 255 * 1.45 + 3;
}

float ShaPPForm::surfaceBase(tmpl::Reader& r) const
{
    return ArcBase(r.PipeDiameter()->single(), r.Base()->single(), r.InchFactor());
}

// Keeps a pointer to the reader without owning it, and ApplyColoring reads it later. ROI and
// filter ticks go back to off first, as they belong to the image shown before.
void ShaPPForm::InitReader(tmpl::Reader& TheReader)
{
    m_reader = &TheReader;
    tmpl::Reader& r = TheReader;
    SurfaceBase = surfaceBase(r);
    mnuROIOff->setChecked(true);
    mnuROIOn->setChecked(false);
    mnuCustomFilter->setChecked(false);
    mnuAFOff->setChecked(true);
    const bool accepted = bool(r.PutImageData(map()));
    Lornet1->ClearBottomRuler();
    Lornet1->ClearTopRuler();
    // On a refusal the rulers are already cleared, the module's flag says that no image is loaded,
    // and neither legend nor bar is drawn.
    if (!accepted) {
        vendal().vendal().ImageDataLoaded = vb::False;
        return;
    }
    vendal().vendal().ImageDataLoaded = vb::True;
    // The scale, its ruler and the colouring ticks take the mode the map was coloured in, not the
    // process-wide default the scale started with.
    Selvane1_ColorModeChanged();

    forms::PictureBox& p = *MyColorScalePicture;
    // With AutoRedraw on, the legend goes into the picture's lasting image and survives a repaint.
    // It is switched off again before the bar is drawn.
    p.setAutoRedraw(true);
    p.Cls();
    m_legend.clear();
    // Each mark is drawn and also stored with its height: -6 becomes "=> -6 db" at about 187. The
    // list is emptied beforehand, so loading a second image does not double it.
    for (const int db : {0, -2, -4, -6, -8, -12, -20, -40}) {
        const QString text = QStringLiteral("=> ") + vb::Format(db, u"#0") + QStringLiteral(" db");
        const double y = dbMarkY(db);
        p.setForeColor(gdi::vbBlue);
        p.setCurrentX(32);
        p.setCurrentY(y);
        p.Print(text);
        p.setForeColor(gdi::vbBlack);
        m_legend.emplace_back(text, y);
    }
    p.setAutoRedraw(false);
    DrawBar();
    p.setVisible(true);
    // Comes after Selvane1_ColorModeChanged, so for the three ticks it handles, the reader's
    // colouring name has the last word over the map's mode.
    ApplyColoring();
}

void ShaPPForm::PrintInstrumentPage(tmpl::Reader& TheReader)
{
    // With no composer nothing is printed and nothing is reported.
    const auto composer = this->composer();
    if (!composer)
        return;
    tmpl::PrintInstrumentPage(*composer, tmpl::PRSettings::of(TheReader, vendal().context()),
                              {true, QStringLiteral("Times New Roman")});
}

void ShaPPForm::ApplyColoring()
{
    for (forms::Menu* m : {mnuColDefault, mnuColThermal, mnuColGray})
        m->setChecked(false);
    // Only the stored name is lowered, so a language text matches only if it is in lower case
    // itself. A name that matches none leaves all three unticked.
    const QString c = m_reader->Coloring()->text().toLower();
    if (c == langText(198))
        mnuColDefault->setChecked(true);
    else if (c == langText(200))
        mnuColGray->setChecked(true);
    else if (c == langText(199))
        mnuColThermal->setChecked(true);
}

// Paints from the present colours of Lornet1, so the scale has to be changed before this is
// called.
void ShaPPForm::DrawBar()
{
    DrawShaColorScale(*MyColorScalePicture, *Lornet1, 3, 9, 25, 1.45f);
}

// ---------------------------------------------------------------- colourings

void ShaPPForm::colourMap(int32_t mode)
{
    // Each mode has its own member on the map, called by name. LornetPseudo goes to
    // SetColorsDefault3, the others to the member of their shadow mode; a mode not listed leaves
    // the map untouched.
    const char16_t* member = nullptr;
    switch (mode) {
    case lornet::LornetPseudo: member = u"SetColorsDefault3"; break;
    case lornet::LornetPseudoShadow: member = u"SetColorsDefault"; break;
    case lornet::LornetPseudo2Shadow: member = u"SetColorsDefault2"; break;
    case lornet::LornetThermalShadow: member = u"SetColorsThermal"; break;
    case lornet::LornetGrayShadow: member = u"SetColorsGray"; break;
    default: return;
    }
    // Count, origin and interval come from the scale, so the map is divided into the same colours
    // as the bar beside it.
    const int16_t count = Lornet1->NumberOfColors();
    const int16_t origin = Lornet1->OriginLength();
    const int16_t interval = Lornet1->Interval();
    mapCall(member, {count, origin, interval});
}

// Keeps the map in step when the scale is changed, for instance by a menu command. The bar is
// redrawn in both cases.
void ShaPPForm::Lornet1_ColorsChanged()
{
    // A change that follows the map's own goes back to the bar only.
    if (!m_followingMap)
        colourMap(Lornet1->ColorMode());
    DrawBar();
}

void ShaPPForm::colouring(int32_t mode, forms::Menu* ticked)
{
    // Has to be read before the mode is set, or the comparison would never find a change.
    const bool changes = Lornet1->ColorMode() != mode;
    // A new mode recolours the map from ColorsChanged; the same mode through the map member here.
    Lornet1->setColorMode(mode);
    if (!changes)
        colourMap(mode);
    // The ticks act as a radio group. They are set after the recolouring, so they replace any that
    // Selvane1_ColorModeChanged set on the way.
    for (forms::Menu* m : {mnuColDefault, mnuColDefault2, mnuColDefault3, mnuColThermal, mnuColGray})
        m->setChecked(m == ticked);
    DrawBar();
}

void ShaPPForm::mnuColDefault_Click() { colouring(lornet::LornetPseudoShadow, mnuColDefault); }
void ShaPPForm::mnuColDefault2_Click() { colouring(lornet::LornetPseudo2Shadow, mnuColDefault2); }
void ShaPPForm::mnuColDefault3_Click() { colouring(lornet::LornetPseudo, mnuColDefault3); }
void ShaPPForm::mnuColThermal_Click() { colouring(lornet::LornetThermalShadow, mnuColThermal); }
void ShaPPForm::mnuColGray_Click() { colouring(lornet::LornetGrayShadow, mnuColGray); }

void ShaPPForm::mnuColCustom_Click()
{
    customiseScale(Lornet1, [this] { DrawBar(); });
}

// The opposite direction to colourMap: the map's mode, colour count, origin and interval are
// copied into the scale, then the ticks and the bar follow.
void ShaPPForm::Selvane1_ColorModeChanged()
{
    const int16_t m = vb::CInt(mapGet(u"ColorMode"));
    // Each setter below can raise Lornet1_ColorsChanged. Without the flag that would send
    // half-copied settings back to the map and change what is still to be read from it.
    m_followingMap = true;
    // The positive dB mode has its own counterpart. The sum for the others relies on the scale
    // numbering its matching modes four above the map's, so map mode 1 becomes 5.
    Lornet1->setColorMode(m == selvane::ModePositiveDb ? lornet::LornetPseudo : int32_t(m) + 4);
    Lornet1->SetBottomRuler(0, m == selvane::ModePositiveDb ? 40 : -40, 1, 0, QStringLiteral("dB"), 0);
    Lornet1->setNumberOfColors(vb::CInt(mapGet(u"NumberOfColors")));
    Lornet1->setOriginLength(vb::CInt(mapGet(u"ColorOrigin")));
    Lornet1->setInterval(vb::CInt(mapGet(u"ColorInterval")));
    m_followingMap = false;
    forms::Menu* const byMode[] = {mnuColDefault, mnuColDefault2, mnuColThermal, mnuColGray};
    // The range test stands before the lookup, so byMode is not read outside its four entries.
    for (forms::Menu* item : {mnuColDefault, mnuColDefault2, mnuColDefault3, mnuColThermal, mnuColGray})
        item->setChecked(m >= 0 && m < 4 && item == byMode[m]);
    DrawBar();
}

// ---------------------------------------------------------------- read-outs and commands

void ShaPPForm::Selvane1_AmplitudeReadout(float, float, float Value)
{
    // Used only for the text; the sign test below takes the unrounded value. On a negative scale
    // 0.04 therefore clears the label, while -0.04 rounds to 0 and shows "A => 0 dB".
    const double r = vb::Round(double(Value), 1);
    const bool positive = Lornet1->ColorMode() == lornet::LornetPseudo;
    // A value on the wrong side of zero for the present scale is not shown: below 0 on the
    // positive one, above 0 on the others.
    if (positive ? Value < 0 : Value > 0) {
        Label4->setCaption(QString());
        return;
    }
    if (r == 0)
        Label4->setCaption(positive ? QStringLiteral("A <= 0 dB") : QStringLiteral("A => 0 dB"));
    else
        Label4->setCaption(QStringLiteral("A = ") + vb::CStr(r) + QStringLiteral(" dB"));
}

void ShaPPForm::Selvane1_ReadoutCleared()
{
    Label4->setCaption(QString());
}

// Puts both boxes of a measurement back to zero together with the stored first point, so the next
// difference does not start from an old one.
void ShaPPForm::clearReadout(size_t i)
{
    const QString cleared = QStringLiteral("0.0 ") + unit();
    setBoxText(Text1[i], cleared);
    setBoxText(Text2[i], cleared);
    m_firstPoint[i] = 0;
}

// The number serves both as the index of the boxes and as the map's argument, so only 0 and 1 are
// valid.
void ShaPPForm::measure(int32_t which)
{
    clearReadout(size_t(which));
    mapCall(u"Measure", {which});
}

void ShaPPForm::mnuMeasureLength_Click() { measure(0); }
void ShaPPForm::mnuMeasureWidth_Click() { measure(1); }

void ShaPPForm::Selvane1_MeasureReadout(int32_t Which, bool Second, float Value)
{
    const size_t i = Which == 0 ? 0 : 1;
    // A negative value is taken as a cancelled measurement and clears both boxes, whichever point
    // it was sent for.
    if (Value < 0) {
        clearReadout(i);
        return;
    }
    if (!Second) {
        setBoxText(Text1[i], readout(Value));
        // Rounded as the read-out is, so the difference agrees with the first value on show. In
        // metric units 10.254 is kept as 10.25, and a second point at 30.5 gives 20.25.
        m_firstPoint[i] = vb::Round(double(Value), RoundConst);
    } else {
        // From the first point as a number, whatever the locale's decimal sign.
        setBoxText(Text2[i], readout(double(Value) - m_firstPoint[i]));
    }
}

// The map may be in one of three states. A polygon leaves both ticks off, a level above 0 means no
// filter, and a level of 0 or less is a filter set by the user.
void ShaPPForm::Selvane1_FiltrationChanged()
{
    float level = vb::CSng(mapGet(u"FiltrationLevel"));
    const bool polygon = vb::CBool(mapGet(u"PolygonActive")) != vb::False;
    const bool positive = Lornet1->ColorMode() == lornet::LornetPseudo;
    if (polygon) {
        mnuAFOff->setChecked(false);
        mnuCustomFilter->setChecked(false);
    } else if (level > 0) {
        mnuAFOff->setChecked(true);
        mnuCustomFilter->setChecked(false);
        Label6->setCaption(kFiltration + QStringLiteral("No Filtration"));
        return;
    } else {
        mnuAFOff->setChecked(false);
        mnuCustomFilter->setChecked(true);
    }
    // The map reports filter levels as zero or negative, so on the positive scale the sign is
    // turned: -6 is shown as "> 6 dB", on the other scales as "> -6 dB".
    if (positive)
        level = -level;
    Label6->setCaption(kFiltration + QStringLiteral("> ") + vb::CStr(vb::Round(double(level), 1)) + QStringLiteral(" dB"));
}

void ShaPPForm::Selvane1_TofPointsChanged()
{
    const int16_t n = vb::CInt(mapGet(u"TofPointCount"));
    // At most ten points can be set. Removing all is offered from two points on, as with a single
    // one removing the last does the same.
    mnuPTOFSet->setEnabled(n < 10);
    mnuPTOFClearLast->setEnabled(n >= 1);
    mnuPTOFClearAll->setEnabled(n >= 2);
}

void ShaPPForm::Selvane1_RoiChanged()
{
    const bool active = vb::CBool(mapGet(u"RoiActive")) != vb::False;
    mnuROIOn->setChecked(active);
    mnuROIOff->setChecked(!active);
}

// Answers the map through its reference parameters with this window's handle and the lower edge of
// Frame1 in pixels. At the place given in design(), (390 + 1170) / 15 makes 104.
void ShaPPForm::Selvane1_HostWindowRequest(int32_t& hWnd, int32_t& Flag, int32_t& Y)
{
    hWnd = this->hWnd();
    Flag = 1;
    Y = int32_t(vb::Round((Frame1->Top() + Frame1->Height()) / forms::Screen.TwipsPerPixelY()));
}

void ShaPPForm::Selvane1_Warning()
{
    forms::MsgBox(langText(463), forms::vbOKOnly, QStringLiteral("Attention"));
}

// Switches image processing on or off, the new state being the opposite of the tick. The menus and
// boxes shown depend on it, and the two print entries take turns in the File menu.
void ShaPPForm::mnuIP_Click()
{
    const bool on = !mnuIP->Checked();
    for (int i = 0; i < 2; ++i) {
        for (const char* boxes : {"Text1", "Text2"})
            controlNamed(QStringLiteral("%1(%2)").arg(QString::fromLatin1(boxes)).arg(i))->setVisible(on);
        (*Label2)(i)->setVisible(on);
        (*Label3)(i)->setVisible(on);
    }
    mnuIP->setChecked(on);
    mnuPrintNormal->setVisible(!on);
    mnuPrintIP->setVisible(on);
    // Checked anew at each switch, so a printer added or removed since then is noticed.
    if (on)
        mnuPrintIP->setEnabled(HasPrinters());
    mnuPrimary->setVisible(!on);
    Frame1->setVisible(on);
    for (forms::Menu* m : {mnuMeasure, mnuAF, mnuColoring, mnuROI})
        m->setVisible(on);
    if (on) {
        // Each session starts from no filter and empty read-outs.
        mnuAFOff->setChecked(true);
        Label6->setCaption(langText(451));
        for (size_t i = 0; i < 2; ++i) {
            setBoxText(Text1[i], langText(291) + unit());
            setBoxText(Text2[i], langText(291) + unit());
        }
        // Measuring needs this number of decimals. The Measurements menu is visible only in this
        // mode, so it is set before a first point can be rounded with it.
        RoundConst = metric() ? 2 : 3;
    } else {
        // Leaving the mode also ends it on the map, or a region, a running process or set points
        // would remain with no visible menu to remove them.
        for (const char16_t* member : {u"RoiOff", u"EndProcessing", u"ClearAllTofPoints"})
            mapCall(member);
        // Returns the point menus to their starting state here, without waiting for the map to
        // report its count.
        mnuPTOFClearAll->setEnabled(false);
        mnuPTOFClearLast->setEnabled(false);
        mnuPTOF->setEnabled(true);
        mnuPTOFSet->setEnabled(true);
    }
    // Whole top-level menus have appeared or gone, so the bar is drawn again after all of them are
    // set.
    RefreshMenuBar();
}

void ShaPPForm::mnuPolygon_Click()
{
    // The amplitude filter is switched off first, so that the polygon is the last state the map
    // takes on and reports.
    mapCall(u"AmplitudeFilterOff");
    mapCall(u"PolygonOn");
}

// These commands set no ticks of their own. Those for the filter and the ROI follow in
// Selvane1_FiltrationChanged and Selvane1_RoiChanged, once the map has acted.
void ShaPPForm::mnuCustomFilter_Click() { mapCall(u"CustomFilter"); }
void ShaPPForm::mnuAFOff_Click() { mapCall(u"AmplitudeFilterOff"); }
void ShaPPForm::mnuROIOn_Click() { mapCall(u"RoiOn"); }
void ShaPPForm::mnuROIOff_Click() { mapCall(u"RoiOff"); }
void ShaPPForm::mnuPTOFSet_Click() { mapCall(u"SetTofPoint"); }

void ShaPPForm::mnuPTOFClearLast_Click()
{
    mapCall(u"ClearLastTofPoint");
    if (vb::CInt(mapGet(u"TofPointCount")) == 0) {
        mnuPTOFClearAll->setEnabled(false);
        mnuPTOFClearLast->setEnabled(false);
    }
    // Removing a point makes room below the limit of ten, so setting is allowed again whatever the
    // count was.
    mnuPTOFSet->setEnabled(true);
}

void ShaPPForm::mnuPTOFClearAll_Click()
{
    mapCall(u"ClearAllTofPoints");
    mnuPTOFClearAll->setEnabled(false);
    mnuPTOFClearLast->setEnabled(false);
    mnuPTOFSet->setEnabled(true);
}

// ---------------------------------------------------------------- layout

void ShaPPForm::Form_Resize()
{
    // Lays out from right to left: the bar at the right edge, the map beside it, and Frame1
    // centred in the space that remains. Each step reads the position set by the one before, so
    // the order must stay.
    const double px = forms::Screen.TwipsPerPixelX();
    const double py = forms::Screen.TwipsPerPixelY();
    forms::PictureBox& bar = *MyColorScalePicture;
    forms::Control& view = *controlNamed(QStringLiteral("Selvane1"));
    // Starting 5 pixels down and 8 pixels shorter than the room above the status bar, the bar ends
    // 3 pixels above it.
    bar.Move(ScaleWidth() - 2 * px - bar.Width(), 5 * py, bar.Width(), StatusBar1->Top() - 8 * py);
    view.Move(bar.Left() - 2 * px - view.Width(), bar.Top());
    Frame1->Move((view.Left() - Frame1->Width()) / 2, view.Top());
    const auto box = [this](const char* name, int i) { return controlNamed(QStringLiteral("%1(%2)").arg(name).arg(i)); };
    const double right = view.Left() + view.Width();
    // Everything below hangs from this line, 5 pixels under the map. A box is 375 twips or 25
    // pixels high, so the first row ends at 14 + 25 = 39, clear of the second captions at 46. The
    // right column lines up with the map's right edge.
    const double h = view.Top() + view.Height() + 5 * py;
    (*Label2)(0)->Move(view.Left() + 4 * px, h);
    (*Label2)(1)->Move(right - box("Text1", 1)->Width() + 4 * px, h);
    box("Text1", 0)->Move(view.Left(), h + 14 * py);
    box("Text1", 1)->Move(right - box("Text1", 1)->Width(), h + 14 * py);
    (*Label3)(0)->Move((*Label2)(0)->Left(), h + 46 * py);
    (*Label3)(1)->Move((*Label2)(1)->Left(), h + 46 * py);
    box("Text2", 0)->Move(view.Left(), h + 60 * py);
    box("Text2", 1)->Move(box("Text1", 1)->Left(), h + 60 * py);
    RefreshMenuBar();
}

// The caller owns the window and sees it only through its PPWindow base.
std::unique_ptr<tmpl::PPWindow> MakeAttenuationWindow(tmpl::Module& module)
{
    return std::make_unique<ShaPPForm>(module);
}

} // namespace vendal06

#include "moc_shappform_vendal.cpp"
