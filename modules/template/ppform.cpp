/*
 * Builds the post-processing window, fills it from a stored inspection and answers the events of
 * its imaging control. design() creates menus and controls, Form_Load() sets size, labels and
 * captions, and InitReader() then hands over the image data and colours; the launcher at the end
 * runs them in that order and drops the window if no data was loaded. The imaging control is
 * reached only by member name, through a few small call helpers. Menus and read-outs follow the
 * control's state: its events change them, and the point count is fetched from it when needed.
 */
#include "ppform.h"

#include "latebound.h"
#include "moduleclass.h"
#include "module1.h"
#include "pagelook.h"
#include "reader.h"
#include "reportpages.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/screen.h>
#include <gdi/color.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/ruddick/interface/ruddick.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

namespace tmpl {

namespace {

// In twips, like the positions in design(). At 15 twips per pixel the area is 632 by 434 pixels.
constexpr double kDesignWidth = 9480;
constexpr double kDesignHeight = 6510;
const gdi::OleColor kGrey = gdi::RGB(192, 192, 192);

forms::FontDesc sansBold(float size)
{
    return boldFont(QStringLiteral("MS Sans Serif"), size);
}

com::Ref<com::IUnknown> placeAt(forms::Form& form, const char* progId, const QString& name, double left, double top,
                                double width, double height, forms::Control* container = nullptr)
{
    return placeControlAt(form, QString::fromLatin1(progId), name, left, top, width, height, container);
}

} // namespace

// ---------------------------------------------------------------- window

PPForm::PPForm(Module& module) : PPWindow(module) {}

PPForm::~PPForm() = default;

// A virtual-style hook together with imagingName(): design() places whatever control is named
// here, and the remaining code goes through imaging().
QString PPForm::imagingProgId() const
{
    return QString::fromLatin1(ruddick::kRuddickProgId);
}

// Null until design() has placed the control, so nothing may be sent to it earlier.
QObject* PPForm::imaging() const
{
    return Fenwright1 ? com::qobjectOf(Fenwright1.get()) : nullptr;
}

vb::Variant PPForm::imagingCall(QStringView member, std::initializer_list<vb::Variant> args)
{
    return callMember(imaging(), member, args);
}

// For members that take their arguments by reference. The caller keeps the array alive during the
// call and can read back from it what the control wrote.
vb::Variant PPForm::imagingCallByRef(QStringView member, std::span<vb::Variant> args)
{
    return com::invokeByRef(imaging(), member, com::CallKind::Method, args);
}

vb::Variant PPForm::imagingGet(QStringView member)
{
    return getMember(imaging(), member);
}

void PPForm::imagingLet(QStringView member, const vb::Variant& value)
{
    letMember(imaging(), member, value);
}

// Creates everything once, before the form is loaded. Menu entries are created in the order in
// which they are to appear, so a new one belongs at its place in the sequence. Items for optional
// features are created on request only, and code that touches them must allow for null.
void PPForm::design()
{
    designFrame(kDesignWidth, kDesignHeight);

    // ---- menus
    auto menu = [this](const char* name, const char* caption, forms::Menu* parent, void (PPForm::*handler)() = nullptr) {
        forms::Menu* m = addMenu(QString::fromLatin1(name), QString::fromUtf8(caption), parent);
        // Submenu heads and separators come without a handler and stay unconnected.
        if (handler)
            connect(m, &forms::Control::Click, this, handler);
        return m;
    };
    mnuFile = menu("mnuFile", "File", nullptr);
    designPrintTo(mnuFile);
    mnuPrintNormal = menu("mnuPrintNormal", "Print", mnuFile);
    mnuPrintWhole = menu("mnuPrintWhole", "Whole Report", mnuPrintNormal, &PPForm::mnuPrintWhole_Click);
    mnuPrintGraphics = menu("mnuPrintGraphics", "Graphics Only", mnuPrintNormal, &PPForm::mnuPrintGraphics_Click);
    designPrintItems();
    mnuPrintIP = menu("mnuPrintIP", "Print", mnuFile, &PPForm::mnuPrintIP_Click);
    // Hidden at first; mnuIP_Click() exchanges it with the normal print submenu when image
    // processing is switched on.
    mnuPrintIP->setVisible(false);
    mnuSep = menu("mnuSep", "-", mnuFile);
    mnuExit = menu("mnuExit", "Exit", mnuFile, &PPForm::mnuExit_Click);

    mnuView = menu("mnuView", "View", nullptr);
    mnuPrimary = menu("mnuPrimary", "Primary Information", mnuView);
    mnuObject = menu("mnuObject", "Description of the Object Under Test", mnuPrimary, &PPForm::mnuObject_Click);
    mnuData = menu("mnuData", "Inspection Data", mnuPrimary, &PPForm::mnuData_Click);
    mnuInstrument = menu("mnuInstrument", "Flaw Detector", mnuPrimary, &PPForm::mnuInstrument_Click);
    mnuProbe = menu("mnuProbe", "Probe", mnuPrimary, &PPForm::mnuProbe_Click);
    mnuSorvikData = menu("mnuSorvikData", "Sorvik Setup", mnuPrimary, &PPForm::mnuSorvikData_Click);
    mnuIP = menu("mnuIP", "Sorvik Image Processing", mnuView, &PPForm::mnuIP_Click);
    // Only modules that offer the real shape get this item. Elsewhere the pointer is left unset
    // here, and SetCaptions() skips it.
    if (offersRealShape())
        mnuRealShape = menu("mnuRealShape", "Side View - Real Shape", mnuView, &PPForm::mnuRealShape_Click);
    mnuZoom = menu("mnuZoom", "Zoom", mnuView);
    mnuZoom->setVisible(false);
    mnuZoomTrajectory = menu("mnuZoomTrajectory", "Scanning Pattern", mnuZoom, &PPForm::mnuZoomTrajectory_Click);
    mnuZoomTop = menu("mnuZoomTop", "Top View", mnuZoom, &PPForm::mnuZoomTop_Click);
    mnuZoomSide = menu("mnuZoomSide", "Side View", mnuZoom, &PPForm::mnuZoomSide_Click);
    mnuZoomEnd = menu("mnuZoomEnd", "End View", mnuZoom, &PPForm::mnuZoomEnd_Click);
    mnuColoring = menu("mnuColoring", "Coloring", mnuView);
    mnuColoring->setVisible(false);
    mnuColDefault = menu("mnuColDefault", "Pseudo", mnuColoring, &PPForm::mnuColDefault_Click);
    mnuColThermal = menu("mnuColThermal", "Thermal", mnuColoring, &PPForm::mnuColThermal_Click);
    mnuColGray = menu("mnuColGray", "GrayScale", mnuColoring, &PPForm::mnuColGray_Click);
    mnuColCustom = menu("mnuColCustom", "Custom", mnuColoring);
    mnuSubCustom = &addMenuArray(QStringLiteral("mnuSubCustom"), mnuColCustom);
    // Entry 0 always exists, even without a custom scale, because the further entries are loaded
    // into the same array. Its caption is a placeholder until InitCustomScaleMenus() replaces or
    // hides it.
    mnuSubCustom->add(0)->setCaption(QStringLiteral("Custom1"));
    // One handler serves the whole array and learns from the index which entry was clicked.
    mnuSubCustom->connectAll(&forms::Control::Click, [this](int index) { mnuSubCustom_Click(index); });
    mnuCustomSep = menu("mnuCustomSep", "-", mnuColCustom);
    mnuFileDefined = menu("mnuFileDefined", "Imported", mnuColCustom, &PPForm::mnuFileDefined_Click);
    mnuFDSave = menu("mnuFDSave", "Save Color Scale...", mnuColCustom, &PPForm::mnuFDSave_Click);
    mnuSepCol = menu("mnuSepCol", "-", mnuView);
    mnuAScanPattern = menu("mnuAScanPattern", "Scanning Pattern", mnuView);
    mnuBlack = menu("mnuBlack", "Black", mnuAScanPattern, &PPForm::mnuBlack_Click);
    mnuBlack->setChecked(true);
    mnuGray = menu("mnuGray", "Gray", mnuAScanPattern, &PPForm::mnuGray_Click);

    mnuMeasure = menu("mnuMeasure", "Measurements", nullptr);
    mnuMeasure->setVisible(false);
    mnuMeasureLength = menu("mnuMeasureLength", "L-Coordinate, Projection Length", mnuMeasure,
                            &PPForm::mnuMeasureLength_Click);
    mnuMeasureWidth = menu("mnuMeasureWidth", "X-Coordinate, Projection Width", mnuMeasure,
                           &PPForm::mnuMeasureWidth_Click);
    mnuMeasureThick = menu("mnuMeasureThick", "Y-Coordinate - Depth, Projection Height", mnuMeasure,
                           &PPForm::mnuMeasureThick_Click);

    mnuAF = menu("mnuAF", "Amplitude Filtration", nullptr);
    mnuAF->setVisible(false);
    using Handler = void (PPForm::*)();
    // Must stay in step with the captions made below: handler i sets filtration level i.
    static constexpr Handler levels[12] = {
        &PPForm::mnuAF1_Click, &PPForm::mnuAF2_Click,  &PPForm::mnuAF3_Click,  &PPForm::mnuAF4_Click,
        &PPForm::mnuAF5_Click, &PPForm::mnuAF6_Click,  &PPForm::mnuAF7_Click,  &PPForm::mnuAF8_Click,
        &PPForm::mnuAF9_Click, &PPForm::mnuAF10_Click, &PPForm::mnuAF11_Click, &PPForm::mnuAF12_Click,
    };
    for (int i = 0; i < 12; ++i) {
        const QByteArray name = "mnuAF" + QByteArray::number(i + 1);
        // Steps down by 2 dB: i = 0 gives "> 12 dB", i = 6 gives "> 0 dB" and i = 11 gives "> -10
        // dB".
        const QByteArray caption = "> " + QByteArray::number(12 - 2 * i) + " dB";
        mnuAFLevel[size_t(i)] = menu(name.constData(), caption.constData(), mnuAF, levels[i]);
    }
    mnuAFNo = menu("mnuAFNo", "No Filtration", mnuAF, &PPForm::mnuAFNo_Click);
    mnuAFNo->setChecked(true);

    mnuProfile = menu("mnuProfile", "Profiling", nullptr);
    mnuProfile->setVisible(false);
    mnuLW = menu("mnuLW", "L,X-Profiling", mnuProfile, &PPForm::mnuLW_Click);
    mnuY = menu("mnuY", "Y-Profiling", mnuProfile, &PPForm::mnuY_Click);
    mnuProfOff = menu("mnuProfOff", "Profiling Off", mnuProfile, &PPForm::mnuProfOff_Click);
    mnuProfOff->setChecked(true);

    // The module's own menus are inserted here, between profiling and A-scan recovery.
    designModuleMenus();
    mnuRecoverAScan = menu("mnuRecoverAScan", "Recover A-Scan", nullptr);
    mnuRecoverAScan->setVisible(false);
    mnuAddPoint = menu("mnuAddPoint", "Add Point", mnuRecoverAScan, &PPForm::mnuAddPoint_Click);
    // With two scanning areas the item becomes a submenu with one entry for each. Otherwise the
    // two pointers are not set here, and addPointItems() leaves null ones out.
    if (pointAreas()) {
        mnuAddPointBottom = menu("mnuAddPointBottom", "Scanning Area 1", mnuAddPoint, &PPForm::mnuAddPointBottom_Click);
        mnuAddPointTop = menu("mnuAddPointTop", "Scanning Area 2", mnuAddPoint, &PPForm::mnuAddPointTop_Click);
    }
    mnuClearLast = menu("mnuClearLast", "Clear Last", mnuRecoverAScan, &PPForm::mnuClearLast_Click);
    mnuClearAll = menu("mnuClearAll", "Clear All", mnuRecoverAScan, &PPForm::mnuClearAll_Click);

    // ---- controls
    Fenwright1 = placeControlAt(*this, imagingProgId(), imagingName(), 4470, 180, 4875, 6000);
    // Has to follow the placing above, since imaging() gives null before it.
    com::connectEvents(imaging(), this, imagingName());
    IColScale1 = placeAt(*this, brantle06::kIColScaleProgId, QStringLiteral("IColScale1"), 60, 90, 1275, 5115);

    // The frame carries all read-outs, so hiding it hides the labels and the edit boxes in one
    // step.
    Frame2 = add<forms::Frame>(QStringLiteral("Frame2"));
    Frame2->Move(1740, 75, 2505, 5415);
    Frame2->setBorderStyle(0);
    Frame2->setBackColor(kGrey);
    Frame2->setFont(sansBold(8.25f));
    auto label = [](forms::Label* l, const char* caption, float size) {
        l->setCaption(QString::fromLatin1(caption));
        // Style 0 makes the label transparent, so the grey of the frame shows through.
        l->setBackStyle(0);
        l->setForeColor(kNavyText);
        l->setFont(sansBold(size));
        return l;
    };
    Label6 = label(add<forms::Label>(QStringLiteral("Label6"), Frame2), "Filtration Level: No Filtration", 9.75f);
    Label6->Move(30, 105, 2445, 495);
    Label6->setWordWrap(true);
    Label1 = label(add<forms::Label>(QStringLiteral("Label1"), Frame2), "Profiling: OFF", 9.75f);
    Label1->Move(30, 735, 2445, 255);
    Label5 = label(add<forms::Label>(QStringLiteral("Label5"), Frame2), "", 9.75f);
    Label5->Move(30, 990, 2445, 255);
    Label2 = &addArray<forms::Label>(QStringLiteral("Label2"), Frame2);
    Label3 = &addArray<forms::Label>(QStringLiteral("Label3"), Frame2);
    // One row of the read-out panel: a label and box for the coordinate, then a label and box for
    // the projection below it. Positions are relative to the frame.
    struct Readout {
        const char* coordinate;
        double labelTop, boxLeft, boxTop;
        const char* projection;
        double projectionTop, projectionBoxTop;
    };
    static constexpr Readout readouts[3] = {
        {"L-Coordinate", 1290, 45, 1500, "Projection Length", 1905, 2130},
        {"X-Coordinate", 2745, 30, 2955, "Projection Width", 3345, 3570},
        {"Y-Coordinate - Depth", 4200, 30, 4410, "Projection Height", 4800, 5025},
    };
    // The row number ties the parts together: row i uses Label2(i), Text1(i), Label3(i) and
    // Text2(i), and the measuring events address rows by the same number.
    for (int i = 0; i < 3; ++i) {
        const Readout& r = readouts[i];
        forms::Label* l2 = label(Label2->add(i), r.coordinate, 8.25f);
        l2->Move(75, r.labelTop);
        l2->setAutoSize(true);
        // Text1 holds the first measured coordinate; Text2 below holds the distance from it to the
        // second.
        Text1[size_t(i)] =
            placeAt(*this, brantle06::kEditBoxProgId, QStringLiteral("Text1(%1)").arg(i), r.boxLeft, r.boxTop, 2340,
                    330, Frame2);
        forms::Label* l3 = label(Label3->add(i), r.projection, 8.25f);
        l3->Move(75, r.projectionTop);
        l3->setAutoSize(true);
        Text2[size_t(i)] = placeAt(*this, brantle06::kEditBoxProgId, QStringLiteral("Text2(%1)").arg(i), 30,
                                   r.projectionBoxTop, 2340, 330, Frame2);
    }

    designStatusBar();
    placeMenuPainter();
}

void PPForm::Form_Load()
{
    makeReport();
    Frame2->setVisible(false);
    const double heightBefore = Height();
    const double px = forms::Screen.TwipsPerPixelX();
    const double py = forms::Screen.TwipsPerPixelY();
    // Sets the window to 640 by 480 pixels and centres it sideways: on a screen 28800 twips wide
    // at 15 per pixel, the left edge is (28800 - 9600) / 2 = 9600.
    Move((forms::Screen.Width() - 640 * px) / 2, (forms::Screen.Height() - heightBefore) / 2, 640 * px, 480 * py);
    // Thirteen labels, from "<= 12 dB" at index 0 to "<= -12 dB" at index 12, one for each of the
    // 13 colours that SendPalette() sends.
    for (int i = 0; i <= 12; ++i)
        m_scaleLabels(i) = QStringLiteral("<= ") + vb::CStr(int32_t(12 - 2 * i)) + QStringLiteral(" dB");
    InitPrinters();
    SetCaptions();
}

// Puts the print items into their state outside image processing before the base class goes on
// with the printers.
void PPForm::InitPrinters()
{
    mnuPrintTo->setVisible(true);
    mnuPrintNormal->setVisible(true);
    mnuPrintIP->setVisible(false);
    PPWindow::InitPrinters();
}

void PPForm::SetFixedImagingCaptions()
{
    mnuIP->setCaption(QStringLiteral("Sorvik Image Processing"));
    mnuColoring->setCaption(QStringLiteral("Coloring"));
    // The same formula as in design(), so the twelve captions agree with it.
    for (int i = 0; i < 12; ++i)
        mnuAFLevel[size_t(i)]->setCaption(QStringLiteral("> %1 dB").arg(12 - 2 * i));
}

// Replaces the captions given in design() with those of the context's string table.
void PPForm::SetCaptions()
{
    const ModuleContext& c = m_module.context();
    auto s = [&c](int id) { return LangString(c, id); };
    Frame2->setCaption(s(205));
    // Pairs each item with its string number. Some numbers are shared on purpose: 414 serves all
    // separators here and 210 both print items.
    const std::pair<forms::Menu*, int> captions[] = {
        {mnuFile, 206},          {mnuPrintTo, 207},         {mnuSep1, 414},         {mnuA4, 208},
        {mnuLetter, 209},        {mnuPrintNormal, 210},     {mnuPrintWhole, 211},   {mnuPrintGraphics, 212},
        {mnuPrintIP, 210},       {mnuSep, 414},             {mnuExit, 333},         {mnuView, 213},
        {mnuPrimary, 214},       {mnuObject, 243},          {mnuData, 215},         {mnuInstrument, 216},
        {mnuProbe, 217},         {mnuSorvikData, 218},      {mnuIP, 416},           {mnuRealShape, 570},
        {mnuZoom, 219},          {mnuZoomTrajectory, 220},  {mnuZoomTop, 221},      {mnuZoomSide, 330},
        {mnuZoomEnd, 329},       {mnuColoring, 417},        {mnuColCustom, 222},    {mnuCustomSep, 414},
        {mnuFileDefined, 224},   {mnuFDSave, 225},          {mnuSepCol, 414},       {mnuAScanPattern, 220},
        {mnuBlack, 226},         {mnuGray, 227},            {mnuMeasure, 228},      {mnuMeasureLength, 229},
        {mnuMeasureWidth, 230},  {mnuMeasureThick, 231},    {mnuAF, 232},           {mnuAFNo, 233},
        {mnuProfile, 234},       {mnuLW, 235},              {mnuY, 236},            {mnuProfOff, 237},
        {mnuRecoverAScan, 238},  {mnuAddPoint, 239},        {mnuAddPointBottom, 538}, {mnuAddPointTop, 539},
        {mnuClearLast, 240},     {mnuClearAll, 241},
    };
    // Items that this module does not have are null and skipped, for instance the two scanning
    // areas when pointAreas() is false.
    for (const auto& [m, id] : captions)
        if (m)
            m->setCaption(s(id));
    // The level captions lie in a row in the table: level 0 is string 418 and level 11 is 429.
    for (int i = 0; i < 12; ++i)
        mnuAFLevel[size_t(i)]->setCaption(s(418 + i));
}

// Connects the window to its inspection. The pointer is borrowed, so the reader must outlive its
// use here. The custom entries are set up before ApplyColoring(), which searches their captions,
// and the work mode is set before the image data is handed over.
void PPForm::InitReader(Reader& TheReader)
{
    m_reader = &TheReader;
    InitCustomScaleMenus();
    // The module is asked first, so the parameter is not needed in modules that do not show the
    // notice.
    if (ShowsDacNotice() && m_reader->HasActiveDac()->integer() == 1)
        DacNotice();
    imagingLet(u"WorkMode", int32_t(ruddick::StoredScan));
    m_reader->PutImageData(imaging());
    ApplyColoring();
}

void PPForm::InitCustomScaleMenus()
{
    // Both values are filled in by the reader through references; the start values stand for no
    // imported scale and no custom scales.
    vb::Bool imported = vb::False;
    int32_t count = 0;
    m_reader->GetImportedScale(imported);
    m_reader->GetCustomScaleCount(count);
    const bool I = bool(imported);
    // The custom submenu appears if there is at least one scale of either kind. With three custom
    // scales and no imported one, entries 0 to 2 show and the separator, "Imported" and the save
    // item are hidden.
    if (count > 0 || I) {
        mnuColCustom->setVisible(true);
        mnuCustomSep->setVisible(I);
        mnuFileDefined->setVisible(I);
        mnuFDSave->setVisible(I);
        // Without a custom scale the first entry waits, hidden, for the
        // imported scale to be saved under a name.
        (*mnuSubCustom)(0)->setVisible(count > 0);
        if (count > 0) {
            (*mnuSubCustom)(0)->setCaption(m_reader->CustomScaleName(0));
            // Starts at 1 because entry 0 was made in design(). UsePostProcessingWindow() creates
            // a new window for each showing, so the entries from 1 on are still to be loaded.
            for (int32_t k = 1; k < count; ++k) {
                forms::Menu* entry = mnuSubCustom->Load(k);
                entry->setVisible(true);
                entry->setChecked(false);
                entry->setCaption(m_reader->CustomScaleName(k));
            }
        }
    } else {
        mnuColCustom->setVisible(false);
    }
}

void PPForm::DacNotice()
{
    forms::MsgBox(QStringLiteral("The flaw images are normalized with respect to the DAC.\r"
                                 "0 dB - color corresponds to the echo amplitudes equal to the DAC level"),
                  forms::vbOKOnly | forms::vbSystemModal, QStringLiteral("Attention"));
}

// Sends the reader's current palette to both places that show it, the colour scale beside the
// image and the imaging control, so that the two agree. It must run after each change of the
// colouring.
void PPForm::SendPalette()
{
    m_reader->GetPalette(m_colors);
    vb::Variant scale[] = {m_colors, m_scaleLabels};
    com::invokeByRef(com::qobjectOf(IColScale1.get()), u"SetScale", com::CallKind::Method, scale);
    // The count goes first as a 16-bit integer and must match the number of scale labels built in
    // Form_Load().
    vb::Variant colors[] = {int16_t(13), m_colors};
    imagingCallByRef(u"SetColors", colors);
}

// Works out the ticks from the name stored with the inspection, whereas Colouring() starts from a
// clicked item. Built-in names are tested before custom ones, so a custom scale with a built-in
// name does not get the tick.
void PPForm::ApplyColoring()
{
    SendPalette();

    for (forms::Menu* m : {mnuColDefault, mnuColThermal, mnuColGray, mnuFileDefined})
        m->setChecked(false);
    const QList<forms::Control*> custom = mnuSubCustom->elements();
    for (forms::Control* c : custom)
        static_cast<forms::Menu*>(c)->setChecked(false);

    const ModuleContext& ctx = m_module.context();
    // Put in lower case once, since the custom captions below are compared in lower case as well.
    const QString c = m_reader->Coloring()->text().toLower();
    if (coloringIs(c, LangString(ctx, 198))) {
        mnuColDefault->setChecked(true);
    } else if (coloringIs(c, LangString(ctx, 200))) {
        mnuColGray->setChecked(true);
    } else if (coloringIs(c, LangString(ctx, 199))) {
        mnuColThermal->setChecked(true);
    } else {
        for (forms::Control* e : custom) {
            auto* m = static_cast<forms::Menu*>(e);
            if (m->Caption().toLower() == c) {
                m->setChecked(true);
                // Returns at the first match, so that the fallback below is not ticked in
                // addition.
                return;
            }
        }
        // A name that is neither built in nor among the custom entries is taken to be the imported
        // scale.
        mnuFileDefined->setChecked(true);
    }
}

// Turns the imported scale into a custom one after it has been named. The reader stores it first;
// if that fails, the menus stay as they were. Afterwards the tick moves from "Imported" to the
// saved entry, and the items for the imported scale disappear.
void PPForm::SaveImportedScale()
{
    if (!bool(m_reader->StoreImportedScale()))
        return;
    int32_t count = 0;
    // Read after storing, so the new scale is included. Three cases follow: the only scale, a new
    // scale beside others, and a name that already had an entry.
    m_reader->GetCustomScaleCount(count);
    const QString name = m_module.context().NewScaleName;
    // Has to be remembered before the tick is removed at the end.
    const bool importedTicked = mnuFileDefined->Checked();
    if (count == 1) {
        forms::Menu* first = (*mnuSubCustom)(0);
        // Hidden means there was no custom scale before, so the waiting entry 0 takes the name. If
        // it is visible, the only scale was saved again and its caption stands.
        if (!first->Visible()) {
            first->setCaption(name);
            first->setVisible(true);
        }
        if (importedTicked)
            first->setChecked(true);
    } else if (count > 1 && mnuSubCustom->Count() < count) {
        // Counts start at 1 and indexes at 0: with two entries and a new count of 3, entry 2 is
        // loaded.
        forms::Menu* entry = mnuSubCustom->Load(count - 1);
        entry->setCaption(name);
        entry->setVisible(true);
        entry->setChecked(importedTicked);
    } else if (count > 1 && importedTicked) {
        // No entry is missing, so an existing scale was overwritten. Its menu entry is found by
        // name, and only the tick has to move.
        for (forms::Control* e : mnuSubCustom->elements()) {
            auto* m = static_cast<forms::Menu*>(e);
            if (m->Caption().compare(name, Qt::CaseInsensitive) == 0) {
                m->setChecked(true);
                break;
            }
        }
    }
    mnuFileDefined->setChecked(false);
    mnuFileDefined->setVisible(false);
    mnuCustomSep->setVisible(false);
    mnuFDSave->setVisible(false);
    if (RefreshesAfterScaleSave())
        RefreshMenuBar();
}

// Lays the window out from right to left; each part is placed by the one moved just before, so the
// order must stay. For a ScaleWidth of 9480 at 15 twips per pixel and the design widths, the scale
// starts at 9480 - 30 - 1275 = 8175, the view at 8175 - 30 - 4875 = 3270 and the frame at (3270 -
// 2505) / 2 = 382.5.
void PPForm::Form_Resize()
{
    const double px = forms::Screen.TwipsPerPixelX();
    const double py = forms::Screen.TwipsPerPixelY();
    forms::Control* scale = controlNamed(QStringLiteral("IColScale1"));
    forms::Control* view = controlNamed(imagingName());
    scale->Move(ScaleWidth() - 2 * px - scale->Width(), 5 * py);
    view->Move(scale->Left() - 2 * px - view->Width(), scale->Top());
    Frame2->Move((view->Left() - Frame2->Width()) / 2, view->Top());
    RefreshMenuBar();
}

void PPForm::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Removes the loaded scale entries from the top down and leaves entry 0, which came from
    // design(). exists() allows for gaps in the numbering.
    if (mnuSubCustom->Count() > 1)
        for (int k = mnuSubCustom->UBound(); k >= 1; --k)
            if (mnuSubCustom->exists(k))
                mnuSubCustom->Unload(k);
    PPWindow::Form_QueryUnload(Cancel, UnloadMode);
}

// ---------------------------------------------------------------- read-outs and events

QString PPForm::unit() const
{
    // Empty before InitReader() has run, so the read-outs can be cleared without a reader.
    return m_reader ? m_reader->InchFactorString() : QString();
}

QString PPForm::readout(double value) const
{
    // Millimetres get one decimal and any other unit three: 12.34 becomes 12.3 in mm, while
    // 0.48632 in another unit becomes 0.486.
    return vb::CStr(vb::Round(value, unit() == u"mm" ? 1 : 3));
}

void PPForm::ClearReadout(size_t row)
{
    const QString cleared = LangString(m_module.context(), 291) + unit();
    setBoxText(Text1[row], cleared);
    setBoxText(Text2[row], cleared);
}

void PPForm::ClearReadouts()
{
    for (size_t i = 0; i < 3; ++i)
        ClearReadout(i);
}

// Follows the cursor while profiling. Mode 0 gives two coordinates, L in A and X in B; any other
// mode gives Y in A and leaves B unused.
void PPForm::Fenwright1_CursorReadout(int32_t Mode, float A, float B)
{
    // An A of exactly -1 is the control's signal that profiling has ended and not a position. The
    // comparison is exact because -1 has an exact float value.
    if (A == -1.0f) {
        mnuProfOff_Click();
        return;
    }
    mnuLW->setChecked(Mode == 0);
    mnuY->setChecked(Mode != 0);
    mnuProfOff->setChecked(false);
    Label1->setCaption(LangString(m_module.context(), 295));
    if (Mode != 0)
        Label5->setCaption(QStringLiteral("Y=") + readout(A) + unit());
    else
        Label5->setCaption(QStringLiteral("L=") + readout(A) + unit() + QStringLiteral(", X=") + readout(B) + unit());
    // Painted at once, so the figures keep up with the cursor.
    Label1->Refresh();
    Label5->Refresh();
}

// Kinds 0 to 2 name the row to write and kinds 3 to 5 the row to clear, so kind 4 clears row 1.
// All others are ignored, which also keeps the indexes within the three rows.
void PPForm::Fenwright1_MeasureReadout(int32_t Kind, int32_t Second, float Value)
{
    if (Kind >= 3 && Kind <= 5) {
        ClearReadout(size_t(Kind - 3));
        return;
    }
    if (Kind < 0 || Kind > 2)
        return;
    // The first point of a measurement; its coordinate goes into the upper box, where the second
    // point will find it.
    if (Second == 0) {
        setBoxText(Text1[size_t(Kind)], readout(Value) + u' ' + unit());
    } else {
        // The first coordinate is read back from the box; Val() takes the leading number and stops
        // at the unit. The projection therefore refers to the rounded value on display: with "12.3
        // mm" shown, a second value of 20.04 gives 7.74 and is written as 7.7. It is negative when
        // the second point lies below the first.
        const double first = vb::Val(boxText(Text1[size_t(Kind)]));
        setBoxText(Text2[size_t(Kind)], readout(double(Value) - first) + u' ' + unit());
    }
}

// The control asks where to put its enlarged view, and the three references carry the answer back:
// the window's handle and a position in pixels. The read-out frame makes room and returns with
// Fenwright1_ViewChanged().
void PPForm::Fenwright1_ViewResized(int32_t& Wnd, int16_t& X, int16_t& Y)
{
    Frame2->setVisible(false);
    Wnd = hWnd();
    // In the window's scale unit, which a printed report leaves in pixels.
    const double left = scaleToPixelsX(controlNamed(imagingName())->Left());
    // Splits what is left of the space beside the view after 202 pixels: a left edge at 602 gives
    // (602 - 202) / 2 = 200.
    X = int16_t(vb::Round((left - 202) / 2));
    Y = 5;
}

void PPForm::Fenwright1_ViewChanged(int32_t)
{
    Frame2->setVisible(true);
}

// Keeps the point menus in step however the points were changed. With no points only adding is
// enabled, at the limit only clearing, and in between both.
void PPForm::Fenwright1_PointsChanged(int32_t)
{
    const int16_t points = int16_t(vb::CInt(imagingGet(u"PointCount")));
    mnuClearAll->setEnabled(points > 0);
    mnuClearLast->setEnabled(points > 0);
    for (forms::Menu* m : addPointItems())
        m->setEnabled(points != ruddick::kMaxPoints);
}

std::vector<forms::Menu*> PPForm::addPointItems() const
{
    std::vector<forms::Menu*> items;
    // The scanning areas exist only in modules with two of them; null ones are left out, so
    // callers can use each item without a test.
    for (forms::Menu* m : {mnuAddPointTop, mnuAddPointBottom, mnuAddPoint})
        if (m)
            items.push_back(m);
    return items;
}

// Prints one page with the picture and texts of the finished processing. The window is disabled
// and the hourglass shown meanwhile. ok stays false without a report object or when printing
// fails, and both cases end in the same message.
void PPForm::Fenwright1_ProcessingDone(int32_t)
{
    forms::Screen.setMousePointer(forms::vbHourglass);
    setEnabled(false);
    bool ok = false;
    if (QObject* r = report()) {
        // The report object is driven by member name. These small helpers wrap single values into
        // the argument arrays that the calls expect.
        auto op = [r](QStringView member, std::initializer_list<vb::Variant> args = {}) {
            return com::invoke(r, member, com::CallKind::Method,
                               std::span<const vb::Variant>(args.begin(), args.size()));
        };
        auto letAlign = [r](int16_t align) {
            const vb::Variant a[] = {align};
            com::invoke(r, u"Align", com::CallKind::Let, a);
        };
        // Fetched once; the settings made on this font object apply to the text printed after
        // them, so each change must come before its PrintText.
        const vb::Variant font = com::invoke(r, u"Font", com::CallKind::Get);
        auto setFont = [&font](QStringView property, const vb::Variant& value) {
            const vb::Variant a[] = {value};
            com::invoke(font, property, com::CallKind::Let, a);
        };
        op(u"NewDocument");
        letAlign(2);
        setFont(u"Size", reportStyle().processingTitleSize);
        setFont(u"Underline", vb::True);
        setFont(u"Name", QStringLiteral("Times New Roman"));
        op(u"PrintText", {QStringLiteral("Sorvik 2006 Inspection Report - Postprocessing Page")});
        setFont(u"Size", 10.0f);
        setFont(u"Underline", vb::False);
        const int16_t count = int16_t(vb::CInt(imagingGet(u"ProcessingCount")));
        op(u"NewLine");
        op(u"NewLine");
        op(u"NewLine");
        setFont(u"Bold", vb::True);
        setFont(u"Underline", vb::True);
        op(u"PrintText", {LangString(m_module.context(), 293) + vb::CStr(count)});
        op(u"NewLine");
        setFont(u"Underline", vb::False);
        setFont(u"Bold", vb::False);
        op(u"PrintText", {imagingGet(u"ProcessingCaption")});
        op(u"NewLine");
        op(u"PrintText", {imagingGet(u"ProcessingText")});
        op(u"NewLine");
        op(u"PrintPicture", {imagingGet(u"ProcessingPicture"), 50.0f, 49.0f, int16_t(2)});
        letAlign(0);
        setFont(u"Bold", vb::False);
        setFont(u"Italic", vb::True);
        setFont(u"Size", 8.0f);
        op(u"NewLine");
        op(u"PrintText", {m_reader ? m_reader->FileName() : QString()});
        // The second element is an output: it starts as False, and PrintOut reports success by
        // overwriting it. That is why the call goes by reference.
        vb::Variant out[] = {printerSource().current(), vb::False};
        com::invokeByRef(r, u"PrintOut", com::CallKind::Method, out);
        ok = vb::CBool(out[1]) != vb::False;
    }
    if (!ok)
        forms::MsgBox(LangString(m_module.context(), 294), forms::vbCritical, QStringLiteral("Wendrith"));
    forms::Screen.setMousePointer(forms::vbDefault);
    // Enabled before the focus is requested, since a disabled window cannot take it.
    setEnabled(true);
    try {
        SetFocus();
    } catch (const vb::Error&) {
        // a window that cannot take the focus now keeps going without it
    }
}

// Made at the first request and then kept, so each later save uses the same dialog object.
CSSave& PPForm::csSave()
{
    if (!m_csSave)
        m_csSave = std::make_unique<CSSave>(m_module);
    return *m_csSave;
}

// ---------------------------------------------------------------- the module's window

namespace {
PPWindow* windowOf(Module& module)
{
    // Null when no window has been made or the stored object is of another type.
    return qobject_cast<PPWindow*>(module.postProcessingWindow.get());
}
} // namespace

// Answers null also when the module's window is a PPWindow but not a PPForm, so callers must test
// the result.
PPForm* PostProcessingWindow(Module& module)
{
    return qobject_cast<PPForm*>(module.postProcessingWindow.get());
}

// Gives the module its two hooks, one to show the window for a reader and one to close it. make
// lets a module supply its own window class; without it a PPForm is created. The hooks hold the
// module by reference and the factory as a copy.
void UsePostProcessingWindow(Module& module, std::function<std::unique_ptr<PPWindow>(Module&)> make)
{
    module.showPostProcessing = [&module, make](Reader& reader) {
        // The old window is unloaded properly before its object is replaced below.
        if (PPWindow* old = windowOf(module); old && old->isLoaded())
            old->Unload();
        std::unique_ptr<PPWindow> made = make ? make(module) : std::make_unique<PPForm>(module);
        PPWindow& window = *made;
        // Ownership passes to the module before loading, so code that runs during Load() can
        // already reach the window through it. The reference taken above stays valid because the
        // object itself does not move.
        module.postProcessingWindow = std::shared_ptr<QObject>(std::move(made));
        try {
            window.Load();
            window.InitReader(reader);
            // Known only after InitReader() has handed over the data. Without data the window is
            // unloaded unseen, and false tells the caller so.
            if (!window.DataLoaded()) {
                window.Unload();
                return false;
            }
            if (window.StatusBar1)
                window.StatusBar1->setSimpleText(reader.fileTitle());
            // Shown last, when images, colours and title are in place.
            window.Show();
        } catch (const vb::Error&) {
            // A control that cannot be made: no half-built window stays open.
            if (window.isLoaded())
                window.Unload();
            return false;
        }
        return true;
    };
    module.closePostProcessing = [&module](Reader&) {
        // Closing twice, or without a window, does nothing. The object stays with the module until
        // the next showing replaces it.
        if (PPWindow* window = windowOf(module); window && window->isLoaded())
            window->Unload();
    };
}

} // namespace tmpl

#include "moc_ppform.cpp"
