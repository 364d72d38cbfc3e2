/*
 * Drives a window built around an embedded TOFD map control: its menus, read-out labels, dialogs
 * and the printout of a measured point. The control holds the processing state, and this code
 * reaches it by member name through map(), so a misspelt name is not caught by the compiler. Menu
 * handlers send commands to the control, and its ctrlTOFD_ events come back to set ticks, enable
 * menus and fill labels. Settings and gain values pass to and from the dialogs through the shared
 * Pesko06Context. The design step must run first, because the other methods use the menu, label
 * and timer pointers it creates.
 */
#include "ppform_pesko.h"

#include "module_pesko.h"
#include "pesko.h"
#include "ppinfo_pesko.h"

#include <latebound.h>
#include <module1.h>
#include <pagelook.h>
#include <reader.h>

#include <com/dispatch.h>
#include <com/events.h>
#include <com/picture.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/screen.h>
#include <forms/timer.h>
#include <gdi/color.h>
#include <outside/tofd/interface/tofdpp.h>
#include <print/printer.h>
#include <vb/format.h>
#include <vb/rounding.h>

#include <algorithm>

namespace pesko06 {

namespace {

// Gain is compared and shown at one decimal, so a leftover of 0.04 dB becomes 0 and counts as no
// change.
double roundedToTenth(double v)
{
    return vb::Round(v, 1);
}

// Gives a null image when the variant holds no object or the object is no IPicture, so callers
// test isNull() before painting.
QImage imageOf(const vb::Variant& v)
{
    auto* picture = v.isObject() ? dynamic_cast<com::IPicture*>(v.toObject()) : nullptr;
    return picture ? picture->image() : QImage();
}

} // namespace

PPForm::PPForm(tmpl::Module& module) : PPWindow(module) {}
PPForm::~PPForm() = default;

// An explicitly set m_map wins over the embedded control. With neither present the result is null.
QObject* PPForm::map() const
{
    return m_map ? m_map : (ctrlTOFD ? com::qobjectOf(ctrlTOFD.get()) : nullptr);
}

vb::Variant PPForm::get(QStringView member) const
{
    return tmpl::getMember(map(), member);
}

int16_t PPForm::getInt(QStringView member) const
{
    return vb::CInt(get(member));
}

bool PPForm::getBool(QStringView member) const
{
    return bool(vb::CBool(get(member)));
}

float PPForm::getSingle(QStringView member) const
{
    return vb::CSng(get(member));
}

// The option is a zero-based zoom index, not a percentage; the map translates it into the figure
// shown in the menu and on the printout.
int16_t PPForm::zoomPercent(int16_t option) const
{
    const vb::Variant args[] = {option};
    return vb::CInt(com::invoke(map(), u"ZoomPercent", com::CallKind::Method, args));
}

QString PPForm::text(int id) const
{
    return tmpl::LangString(m_module.context(), id);
}

// Empty while no reader is attached, which inches() then treats as not being "mm".
QString PPForm::fileUnit() const
{
    return m_reader ? m_reader->InchFactorString() : QString();
}

// Everything except exactly "mm" counts as inches, including the empty unit returned without a
// reader.
bool PPForm::inches() const
{
    return fileUnit() != u"mm";
}

QString PPForm::length(double v) const
{
    return inches() ? vb::Format(v, u"0.0#") + QStringLiteral(" in") : vb::Format(v, u"0.0") + QStringLiteral(" mm");
}

void PPForm::design()
{
    setCaption(QString());
    setBorderStyle(forms::vbFixedDialog);
    setBackColor(gdi::RGB(192, 192, 192));
    setScaleMode(forms::vbPixels);
    Move(Left(), Top(), 640 * forms::kTwipsPerPixel, 480 * forms::kTwipsPerPixel);

    auto menu = [this](const char* name, const char* caption, forms::Menu* parent) {
        return addMenu(QString::fromLatin1(name), QString::fromLatin1(caption), parent);
    };
    // Items are numbered from 0 in caption order, and that number is what the indexed click
    // handlers receive. Reordering the captions therefore changes the value sent to the map.
    auto array = [this](const char* name, forms::Menu* parent, std::initializer_list<const char*> captions) {
        forms::ControlArray<forms::Menu>* a = &addMenuArray(QString::fromLatin1(name), parent);
        int i = 0;
        for (const char* c : captions)
            a->add(i++)->setCaption(QString::fromLatin1(c));
        return a;
    };
    mnuFile = menu("mnuFile", "File", nullptr);
    mnuSnap = menu("mnuSnap", "Snapshots", mnuFile);
    mnuSnapAdd = menu("mnuSnapAdd", "Add Snapshot", mnuSnap);
    mnuRestoreSnap = menu("mnuRestoreSnap", "Restore Snapshot", mnuSnap);
    mnuSnapRestore = array("mnuSnapRestore", mnuRestoreSnap, {"Snapshot 1"});
    mnuDelSnap = menu("mnuDelSnap", "Delete Snapshot", mnuSnap);
    mnuSnapDelete = array("mnuSnapDelete", mnuDelSnap, {"Snapshot 1"});
    // The snapshot submenus stay hidden until ctrlTOFD_SnapshotsChanged finds at least one
    // snapshot; the same holds for mnuPrintAll below.
    mnuRestoreSnap->setVisible(false);
    mnuDelSnap->setVisible(false);
    designPrintTo(mnuFile);
    mnuPrint = menu("mnuPrint", "Print", mnuFile);
    mnuPrintGraphics = menu("mnuPrintGraphics", "Current Map", mnuPrint);
    mnuPrintAll = menu("mnuPrintAll", "All", mnuPrint);
    mnuPrintAll->setVisible(false);
    mnuSep2 = menu("mnuSep2", "-", mnuFile);
    mnuExit = menu("mnuExit", "Exit", mnuFile);

    mnuView = menu("mnuView", "View", nullptr);
    mnuIData = menu("mnuIData", "Inspection Data", mnuView);
    mnuObject = menu("mnuObject", "Description of the Object Under Test", mnuIData);
    mnuData = menu("mnuData", "Inspection Data", mnuIData);
    mnuInstr = menu("mnuInstr", "Flaw Detector", mnuIData);
    mnuProbe = menu("mnuProbe", "Probe", mnuIData);
    mnuInspSetup = menu("mnuInspSetup", "Sorvik Setup", mnuIData);
    mnuSep3 = menu("mnuSep3", "-", mnuView);
    mnuCS = menu("mnuCS", "ColorScale", mnuView);
    mnuGray = menu("mnuGray", "Grayscale", mnuCS);
    mnuThermal = menu("mnuThermal", "Thermal", mnuCS);
    mnuRectify = menu("mnuRectify", "Rectified", mnuCS);
    mnuZoom = menu("mnuZoom", "Zoom", mnuView);
    mnuZoomOption = array("mnuZoomOption", mnuZoom, {"100%", "200%", "400%"});
    mnuTOFDDisplay = menu("mnuTOFDDisplay", "TOFD Display", mnuView);
    mnuTOFDLogic = menu("mnuTOFDLogic", "Logic", mnuTOFDDisplay);
    mnuTOFDLogicSet = array("mnuTOFDLogicSet", mnuTOFDLogic, {"Negative", "Positive"});
    mnuTOFDRange = menu("mnuTOFDRange", "Contrast", mnuTOFDDisplay);
    mnuTOFDRangeSet = array("mnuTOFDRangeSet", mnuTOFDRange, {"Natural", "Soft", "Sharp"});

    mnuParams = menu("mnuParams", "Parameters", nullptr);
    mnuChangeParams = menu("mnuChangeParams", "Change...", mnuParams);
    mnuMark = menu("mnuMark", "Mark Zero Line", mnuParams);

    mnuEdit = menu("mnuEdit", "Edit", nullptr);
    // Builds a submenu with an ON and an OFF item and stores all three pointers through the
    // reference parameters. It reads mnuEdit when called, so that menu has to exist before the
    // first use.
    auto onOff = [&](const char* parent, const char* caption, const char* on, const char* off, forms::Menu*& p,
                     forms::Menu*& onItem, forms::Menu*& offItem) {
        p = menu(parent, caption, mnuEdit);
        onItem = menu(on, "ON", p);
        offItem = menu(off, "OFF", p);
    };
    onOff("mnuLin", "Linearization", "mnuLinOn", "mnuLinOff", mnuLin, mnuLinOn, mnuLinOff);
    onOff("mnuLat", "Remove Lateral Wave", "mnuLatOn", "mnuLatOff", mnuLat, mnuLatOn, mnuLatOff);
    onOff("mnuStraight", "Straightening", "mnuStraightOn", "mnuStraightOff", mnuStraight, mnuStraightOn,
          mnuStraightOff);
    onOff("mnuGain", "Change Gain", "mnuCGOn", "mnuCGOff", mnuGain, mnuCGOn, mnuCGOff);
    mnuFlip = menu("mnuFlip", "Flip Horizontal", mnuEdit);

    mnuMeas = menu("mnuMeas", "Measurements", nullptr);
    mnuMeasAdd = menu("mnuMeasAdd", "Add Measure", mnuMeas);
    mnuMeasL = menu("mnuMeasL", "Length", mnuMeasAdd);
    mnuMeasH = menu("mnuMeasH", "Height", mnuMeasAdd);
    mnuClearLast = menu("mnuClearLast", "Clear Last", mnuMeas);
    mnuClearAll = menu("mnuClearAll", "Clear All", mnuMeas);
    mnuRecover = menu("mnuRecover", "Recover A-Scan", nullptr);
    mnuRecOn = menu("mnuRecOn", "ON", mnuRecover);
    mnuRecOff = menu("mnuRecOff", "OFF", mnuRecover);

    // ---- the map, the read-outs, the file name
    ctrlTOFD = tmpl::placeControlAt(*this, QString::fromLatin1(tofd::kTofdPPProgId), QStringLiteral("ctrlTOFD"), 203,
                                    1, 436, 440);
    // The name passed here is the prefix shared by the ctrlTOFD_ handlers, none of which is
    // connected by hand in this function.
    com::connectEvents(com::qobjectOf(ctrlTOFD.get()), this, u"ctrlTOFD");
    forms::FontDesc readout = tmpl::boldFont(QStringLiteral("MS Sans Serif"), 9.75f);
    readout.Charset = 204;
    // Read-outs start hidden and are revealed by showEmpty when a tool needs them. The coordinates
    // given here are provisional, since Form_Resize moves all seven labels.
    auto label = [&](const char* name, double left, double top, double width) {
        auto* l = add<forms::Label>(QString::fromLatin1(name));
        l->Move(left, top, width, 16);
        l->setAlignment(forms::vbCenter);
        l->setFont(readout);
        l->setVisible(false);
        return l;
    };
    lblLength = label("lblLength", 4, 2, 150);
    lblLMeas = label("lblLMeas", 160, 2, 150);
    lblDLMeas = label("lblDLMeas", 320, 2, 150);
    lblHMeasT = label("lblHMeasT", 160, 2, 110);
    lblHMeas = label("lblHMeas", 270, 2, 130);
    lblDHMeasT = label("lblDHMeasT", 400, 2, 110);
    lblDHMeas = label("lblDHMeas", 510, 2, 126);
    Label1 = add<forms::Label>(QStringLiteral("Label1"));
    Label1->setBorderStyle(1);
    Label1->setAlignment(forms::vbCenter);
    forms::FontDesc font = tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f);
    font.Charset = 204;
    Label1->setFont(font);
    Label1->Move(0, 423, 202, 18);

    // Serves as a one-shot delay: askSettings and mnuChangeParams_Click enable it, and the first
    // tick disables it again before opening the settings dialog.
    tmrSettings = add<forms::Timer>(QStringLiteral("tmrSettings"));
    tmrSettings->setInterval(50);
    tmrSettings->setEnabled(false);
    connect(tmrSettings, &forms::Timer::Tick, this, &PPForm::tmrSettings_Tick);
    placeMenuPainter();

    // Commands without an index are wired from this table. Items in control arrays need their
    // index, so they are connected separately through connectAll below.
    const std::pair<forms::Menu*, void (PPForm::*)()> commands[] = {
        {mnuSnapAdd, &PPForm::mnuSnapAdd_Click},       {mnuGray, &PPForm::mnuGray_Click},
        {mnuThermal, &PPForm::mnuThermal_Click},       {mnuRectify, &PPForm::mnuRectify_Click},
        {mnuObject, &PPForm::mnuObject_Click},         {mnuData, &PPForm::mnuData_Click},
        {mnuInstr, &PPForm::mnuInstr_Click},           {mnuProbe, &PPForm::mnuProbe_Click},
        {mnuInspSetup, &PPForm::mnuInspSetup_Click},   {mnuChangeParams, &PPForm::mnuChangeParams_Click},
        {mnuMark, &PPForm::mnuMark_Click},             {mnuLinOn, &PPForm::mnuLinOn_Click},
        {mnuLinOff, &PPForm::mnuLinOff_Click},         {mnuLatOn, &PPForm::mnuLatOn_Click},
        {mnuLatOff, &PPForm::mnuLatOff_Click},         {mnuStraightOn, &PPForm::mnuStraightOn_Click},
        {mnuStraightOff, &PPForm::mnuStraightOff_Click}, {mnuCGOn, &PPForm::mnuCGOn_Click},
        {mnuCGOff, &PPForm::mnuCGOff_Click},           {mnuFlip, &PPForm::mnuFlip_Click},
        {mnuMeasL, &PPForm::mnuMeasL_Click},           {mnuMeasH, &PPForm::mnuMeasH_Click},
        {mnuClearLast, &PPForm::mnuClearLast_Click},   {mnuClearAll, &PPForm::mnuClearAll_Click},
        {mnuRecOn, &PPForm::mnuRecOn_Click},           {mnuRecOff, &PPForm::mnuRecOff_Click},
        {mnuExit, &PPForm::mnuExit_Click},           {mnuPrintGraphics, &PPForm::mnuPrintGraphics_Click},
        {mnuPrintAll, &PPForm::mnuPrintAll_Click},
    };
    for (const auto& [item, handler] : commands)
        connect(item, &forms::Control::Click, this, handler);
    mnuSnapRestore->connectAll(&forms::Control::Click, [this](int i) { mnuSnapRestore_Click(i); });
    mnuSnapDelete->connectAll(&forms::Control::Click, [this](int i) { mnuSnapDelete_Click(i); });
    mnuZoomOption->connectAll(&forms::Control::Click, [this](int i) { mnuZoomOption_Click(i); });
    mnuTOFDLogicSet->connectAll(&forms::Control::Click, [this](int i) { mnuTOFDLogicSet_Click(i); });
    mnuTOFDRangeSet->connectAll(&forms::Control::Click, [this](int i) { mnuTOFDRangeSet_Click(i); });
}

QStringList PPForm::printMenuItems() const
{
    return {QStringLiteral("mnuPrintGraphics"), QStringLiteral("mnuPrintAll")};
}

// The map is told to initialise its display before Contrast and Logic are read, so the ticks show
// the state after that call.
void PPForm::Form_Load()
{
    makeReport();
    const double pX = forms::Screen.TwipsPerPixelX(), pY = forms::Screen.TwipsPerPixelY();
    const vb::Variant show[] = {int16_t(1)};
    com::invoke(map(), u"InitDisplay", com::CallKind::Method, show);
    // The three contrast items act as a radio group; a value outside 0 to 2 leaves them all
    // unticked.
    const int16_t contrast = getInt(u"Contrast");
    for (int i = 0; i <= 2; ++i)
        (*mnuTOFDRangeSet)(i)->setChecked(i == contrast);
    // Folds any non-zero value to 1 so that both logic and 1 - logic are valid indexes. A value of
    // -1, for instance, ticks item 1 and clears item 0.
    const int16_t logic = getInt(u"Logic") != 0 ? 1 : 0;
    (*mnuTOFDLogicSet)(logic)->setChecked(true);
    (*mnuTOFDLogicSet)(1 - logic)->setChecked(false);
    // Sizes and centres the window in twips. At 15 twips per pixel, 640 pixels are 9600 twips, so
    // on a screen 28800 twips wide the left edge lands at (28800 - 9600) / 2 = 9600.
    Move((forms::Screen.Width() - 640 * pX) / 2, (forms::Screen.Height() - 480 * pY) / 2, 640 * pX, 480 * pY);
    mnuPrintTo->setVisible(true);
    InitPrinters();
    SetCaptions();
}

// Replaces the English captions from design with language strings looked up by number. Menus
// missing from the table, such as mnuGray, mnuThermal and mnuZoom, keep their design captions.
void PPForm::SetCaptions()
{
    const std::pair<forms::Menu*, int> captions[] = {
        {mnuFile, 206},      {mnuSnap, 912},       {mnuSnapAdd, 913},     {mnuRestoreSnap, 914},
        {mnuDelSnap, 916},   {mnuPrintTo, 207},    {mnuSep1, 414},        {mnuSep2, 414},
        {mnuSep3, 414},      {mnuA4, 208},         {mnuLetter, 209},      {mnuPrint, 210},
        {mnuPrintGraphics, 917}, {mnuPrintAll, 918}, {mnuExit, 333},      {mnuView, 213},
        {mnuCS, 919},        {mnuRectify, 928},    {mnuIData, 215},       {mnuData, 215},
        {mnuObject, 243},    {mnuInstr, 216},      {mnuParams, 929},      {mnuChangeParams, 930},
        {mnuMark, 931},      {mnuEdit, 922},       {mnuLin, 932},         {mnuLat, 933},
        {mnuStraight, 934},  {mnuGain, 923},       {mnuMeas, 228},        {mnuMeasAdd, 924},
        {mnuMeasL, 885},     {mnuMeasH, 935},      {mnuClearLast, 240},   {mnuClearAll, 241},
        {mnuRecover, 238},   {mnuProbe, 217},      {mnuInspSetup, 218},
    };
    for (const auto& [item, id] : captions)
        item->setCaption(text(id));
    // The five ON items share one string, as do the five OFF items, so a new pair only has to be
    // added to these two lists.
    for (forms::Menu* on : {mnuLinOn, mnuLatOn, mnuStraightOn, mnuCGOn, mnuRecOn})
        on->setCaption(text(126));
    for (forms::Menu* off : {mnuLinOff, mnuLatOff, mnuStraightOff, mnuCGOff, mnuRecOff})
        off->setCaption(text(125));
}

// ---------------------------------------------------------------- attach

void PPForm::InitReader(tmpl::Reader& TheReader)
{
    PPWindow::InitReader(TheReader);
    const QString name = TheReader.FileName();
    // Keeps what follows the last backslash, so "D:\scan\a.tfd" shows as "a.tfd". Without a
    // backslash lastIndexOf gives -1, the start becomes 0 and the whole name is shown.
    Label1->setCaption(name.mid(name.lastIndexOf(u'\\') + 1));
    Pesko06Context& ctx = peskoModule().pesko();
    // The menus are refreshed only after the map has accepted the data. On failure only the loaded
    // flag is cleared; TfdInchUnits keeps its earlier value. Both flags use -1 for true, as VB
    // does.
    if (bool(TheReader.PutImageData(map()))) {
        ctx.TfdMapLoaded = -1;
        ctx.TfdInchUnits = TheReader.InchFactorString() != u"mm" ? -1 : 0;
        UpdateMenus();
    } else {
        ctx.TfdMapLoaded = 0;
    }
}

bool PPForm::DataLoaded() const
{
    return peskoModule().pesko().TfdMapLoaded != 0;
}

// Keeps an ON/OFF pair mutually exclusive. It changes only the ticks and sends nothing to the map,
// so event handlers can call it without triggering a command.
void PPForm::tick(forms::Menu* on, forms::Menu* off, bool state)
{
    on->setChecked(state);
    off->setChecked(!state);
}

// Covers the four tools that are unavailable on linearized data. mnuMark and mnuLin are not
// included, so callers that need them changed do so themselves.
void PPForm::enableProcessingMenus(bool on)
{
    for (forms::Menu* m : {mnuLat, mnuStraight, mnuRecover, mnuGain})
        m->setEnabled(on);
}

void PPForm::UpdateMenus()
{
    // 1: at most the three items the window has.
    const int16_t n = getInt(u"ZoomMaxIndex");
    // ZoomMaxIndex is the highest index, not a count: 1 means two options and 2 means three. At 0
    // there is nothing to choose and the whole submenu is hidden.
    if (n > 0) {
        mnuZoom->setVisible(true);
        for (int16_t i = 0; i <= std::min<int16_t>(n, 2); ++i) {
            forms::Menu* option = (*mnuZoomOption)(i);
            option->setCaption(vb::Format(zoomPercent(i)) + u'%');
            option->setChecked(false);
            option->setVisible(true);
        }
        (*mnuZoomOption)(0)->setChecked(true);
        // The third item may still be visible from an earlier map with more zoom steps, so it is
        // hidden explicitly.
        if (n == 1) {
            (*mnuZoomOption)(2)->setChecked(false);
            (*mnuZoomOption)(2)->setVisible(false);
        }
    } else {
        mnuZoom->setVisible(false);
    }
    // 2 - 9
    const bool thermal = getInt(u"Palette") != 0;
    mnuGray->setChecked(!thermal);
    mnuThermal->setChecked(thermal);
    mnuRectify->setChecked(getBool(u"Rectified"));
    tick(mnuRecOn, mnuRecOff, getBool(u"RecoverActive"));
    // Calls the event handler directly so that the measurement menus match the map's current count
    // without waiting for an event.
    ctrlTOFD_MeasuresChanged();
    tick(mnuLatOn, mnuLatOff, getBool(u"LateralOn"));
    tick(mnuStraightOn, mnuStraightOff, getBool(u"StraighteningOn"));
    const bool linearized = getBool(u"Linearized");
    enableProcessingMenus(!linearized);
    tick(mnuLinOn, mnuLinOff, linearized);
    // The gain pair is set to OFF here without asking the map; later changes arrive through
    // ctrlTOFD_GainChanged.
    tick(mnuCGOn, mnuCGOff, false);
    // 10 - 12: errors ignored from here on.
    vb::quietly([&] { SetFocus(); });
    // A non-zero load result blocks measuring and linearization, leaves the other processing tools
    // usable and offers the settings dialog. The two blocked menus open again once settings are
    // accepted.
    if (peskoModule().pesko().TfdLoadResult != 0) {
        mnuMeas->setEnabled(false);
        mnuLin->setEnabled(false);
        enableProcessingMenus(true);
        mnuMark->setEnabled(true);
        tick(mnuLinOn, mnuLinOff, false);
        vb::quietly([&] { askSettings(); });
    } else {
        mnuMeas->setEnabled(true);
        mnuLin->setEnabled(true);
    }
}

// Does not open the dialog itself. It only arms the timer, so the dialog runs from a later tick,
// after the calling handler has returned. Answering No leaves the menus as the caller set them.
void PPForm::askSettings()
{
    if (forms::MsgBox(text(706), forms::vbQuestion | forms::vbYesNo, kTitle) == forms::vbYes)
        tmrSettings->setEnabled(true);
}

void PPForm::tmrSettings_Tick()
{
    // Drops a tick that arrives after the timer has been disabled.
    if (!tmrSettings->Enabled())
        return;
    // Disabled before the dialog opens; otherwise the 50 ms interval could open a second dialog
    // while the first is still up.
    tmrSettings->setEnabled(false);
    Pesko06Context& ctx = peskoModule().pesko();
    ctx.TfdSettingsVelocity = getSingle(u"Velocity");
    ctx.TfdSettingsProbeDelay = getSingle(u"ProbeDelay");
    ctx.TfdSettingsBase = getSingle(u"ProbeBase");
    // Copies of the map's values, kept because the dialog works on the context fields. They are
    // what the new values are compared with afterwards.
    const float velocity = ctx.TfdSettingsVelocity, delay = ctx.TfdSettingsProbeDelay, base = ctx.TfdSettingsBase;
    // Preset to the result that applies nothing, so a missing dialog, or one that closes without
    // writing a result, leaves the map unchanged.
    ctx.TfdSettingsResult = 2;
    if (auto& open = peskoModule().showSettingsDialog)
        open(*this);
    // Settings go to the map only when the result is not 2 and at least one value differs. The
    // comparison is exact, so any change, however small, counts.
    if (ctx.TfdSettingsResult == 2
        || (ctx.TfdSettingsVelocity == velocity && ctx.TfdSettingsProbeDelay == delay && ctx.TfdSettingsBase == base))
        return;
    // The argument order is base, velocity, delay, which differs from the order in which the
    // values are read above.
    vb::Variant args[] = {ctx.TfdSettingsBase, ctx.TfdSettingsVelocity, ctx.TfdSettingsProbeDelay};
    if (vb::CBool(com::invokeByRef(map(), u"ApplySettings", com::CallKind::Method, args))) {
        mnuMeas->setEnabled(true);
        mnuLin->setEnabled(true);
        return;
    }
    // The map refused the settings: show the non-linearized state, keep measuring and
    // linearization blocked and ask again. Because askSettings only rearms the timer, repeated
    // attempts follow one another instead of nesting.
    for (forms::Menu* m : {mnuLat, mnuStraight, mnuRecover, mnuGain, mnuMark})
        m->setEnabled(true);
    tick(mnuLinOn, mnuLinOff, false);
    mnuMeas->setEnabled(false);
    mnuLin->setEnabled(false);
    askSettings();
}

// ---------------------------------------------------------------- layout and commands

void PPForm::Form_Resize()
{
    // The pointer is dereferenced unchecked, so design must have placed the control before the
    // first resize.
    forms::Control& map = *controlNamed(QStringLiteral("ctrlTOFD"));
    // Puts the map one pixel from the right edge; the read-outs share the column to its left. With
    // a client width of 640 and a map 436 wide, the map starts at 640 - 1 - 436 = 203.
    map.Move(ScaleWidth() - 1 - map.Width(), 1);
    Label1->Move(0, map.Top() + map.Height() - Label1->Height(), map.Left());
    // lblLength and the lblLMeas/lblDLMeas pair occupy the same top row. Height measuring and
    // recovery use the full-width label, length measuring the two halves.
    lblLength->Move(1, 1, map.Left() - 2);
    lblLMeas->Move(1, 1, lblLength->Width() / 2);
    lblDLMeas->Move(lblLMeas->Left() + lblLMeas->Width(), 1, lblLength->Width() - lblLMeas->Width());
    // Depths go in a second row and times in a third, which lets linearized data drop the last row
    // without leaving a gap.
    lblHMeas->Move(1, lblLength->Top() + lblLength->Height(), lblLength->Width() / 2);
    lblDHMeas->Move(lblDLMeas->Left(), lblHMeas->Top(), lblDLMeas->Width());
    // The time row split where its texts fit: "t = 20.3 µs" on the left, the
    // longer "Time Difference: 3.5 µs" on the right (halves would cut it off).
    lblHMeasT->Move(1, lblHMeas->Top() + lblHMeas->Height(), vb::Round(lblLength->Width() * 0.3));
    lblDHMeasT->Move(lblHMeasT->Left() + lblHMeasT->Width(), lblHMeasT->Top(),
                     lblLength->Width() - lblHMeasT->Width());
    RefreshMenuBar();
}

// Supplies this module's own Probe and Setup pages and leaves the others to the base window. The
// caller owns the returned page.
std::unique_ptr<tmpl::PPInfoPage> PPForm::newPage(tmpl::PPPage page)
{
    switch (page) {
    case tmpl::PPPage::Probe: return std::make_unique<PPProbe>(m_module);
    case tmpl::PPPage::Setup: return std::make_unique<PPSetup>(m_module);
    default: return PPWindow::newPage(page);
    }
}

void PPForm::let(QStringView member, const vb::Variant& value)
{
    tmpl::letMember(map(), member, value);
}

vb::Variant PPForm::call(QStringView member, std::initializer_list<vb::Variant> args)
{
    return tmpl::callMember(map(), member, args);
}

// Bottom edge of the position read-out, used as the top of tool panels that must leave that label
// visible.
int16_t PPForm::belowLength() const
{
    return int16_t(vb::Round(lblLength->Top() + lblLength->Height()));
}

// Hands the map this window's handle and a position, so that the tool panel can be placed in the
// read-out column. The member must accept handle, x and y in that order.
void PPForm::openPanel(QStringView member, int16_t y)
{
    call(member, {int32_t(hWnd()), anchorX(), y});
}

// Clears each caption before showing the label, so figures from an earlier measurement do not
// reappear.
void PPForm::showEmpty(std::initializer_list<forms::Label*> labels)
{
    for (forms::Label* l : labels) {
        l->setCaption(QString());
        l->setVisible(true);
    }
}

// Unticks the available options first and then ticks one. An index without a menu item leaves all
// of them unticked.
void PPForm::tickZoomOption(int16_t index)
{
    const int16_t last = std::min<int16_t>(getInt(u"ZoomMaxIndex"), 2);
    for (int16_t i = 0; i <= last; ++i)
        (*mnuZoomOption)(i)->setChecked(false);
    if (mnuZoomOption->exists(index))
        (*mnuZoomOption)(index)->setChecked(true);
}

// Unlike enableProcessingMenus, this also switches mnuMark, the linearization tick and the zoom
// menu. Zoom is touched only when visible, since a hidden one means the map offers no choice.
void PPForm::enableForLinearized(bool linearized)
{
    for (forms::Menu* m : {mnuLat, mnuStraight, mnuRecover, mnuGain, mnuMark})
        m->setEnabled(!linearized);
    tick(mnuLinOn, mnuLinOff, linearized);
    if (mnuZoom->Visible())
        mnuZoom->setEnabled(!linearized);
}

void PPForm::mnuSnapAdd_Click() { call(u"SnapshotAdd"); }
// Menu items count from 0 and the map's snapshots from 1, so item 0 restores snapshot 1. Deleting
// follows the same rule.
void PPForm::mnuSnapRestore_Click(int Index) { call(u"SnapshotRestore", {int16_t(Index + 1)}); }
void PPForm::mnuSnapDelete_Click(int Index) { call(u"SnapshotDelete", {int16_t(Index + 1)}); }

void PPForm::mnuGray_Click()
{
    let(u"Palette", int16_t(0));
    mnuGray->setChecked(true);
    mnuThermal->setChecked(false);
}

void PPForm::mnuThermal_Click()
{
    let(u"Palette", int16_t(1));
    mnuGray->setChecked(false);
    mnuThermal->setChecked(true);
}

void PPForm::mnuRectify_Click()
{
    // Toggles the property and reads it back, so the tick shows what the map accepted and not what
    // was requested.
    let(u"Rectified", vb::Bool(!getBool(u"Rectified")));
    mnuRectify->setChecked(getBool(u"Rectified"));
}

void PPForm::mnuObject_Click() { ShowInfoPage(tmpl::PPPage::Object); }
void PPForm::mnuData_Click() { ShowInfoPage(tmpl::PPPage::InspData); }
void PPForm::mnuInstr_Click() { ShowInfoPage(tmpl::PPPage::Instrument); }
void PPForm::mnuProbe_Click() { ShowInfoPage(tmpl::PPPage::Probe); }
void PPForm::mnuInspSetup_Click() { ShowInfoPage(tmpl::PPPage::Setup); }

void PPForm::mnuZoomOption_Click(int Index)
{
    let(u"ZoomIndex", int16_t(Index));
    tickZoomOption(int16_t(Index));
}

// Index must be 0 or 1, because 1 - Index selects the item to untick. The map is refreshed after
// the value is set so the change shows.
void PPForm::mnuTOFDLogicSet_Click(int Index)
{
    (*mnuTOFDLogicSet)(Index)->setChecked(true);
    (*mnuTOFDLogicSet)(1 - Index)->setChecked(false);
    let(u"ReportValueF", int16_t(Index));
    call(u"Refresh", {int16_t(1)});
    RefreshMenuBar();
}

void PPForm::mnuTOFDRangeSet_Click(int Index)
{
    let(u"ReportValueG", int16_t(Index));
    // The tick follows the value read back, so it stays right if the map keeps a different
    // contrast from the one clicked.
    const int16_t contrast = getInt(u"ReportValueG");
    for (int i = 0; i <= 2; ++i)
        (*mnuTOFDRangeSet)(i)->setChecked(i == contrast);
    call(u"Refresh", {int16_t(1)});
}

// Goes through the same timer as askSettings, so the dialog opens after the menu click has
// finished.
void PPForm::mnuChangeParams_Click() { tmrSettings->setEnabled(true); }
void PPForm::mnuMark_Click() { openPanel(u"MarkOn", 1); }

void PPForm::mnuLinOn_Click()
{
    // The menus change before the call, so if the map raises ctrlTOFD_ProcessingChanged during it,
    // the state from that event is not overwritten.
    enableForLinearized(true);
    call(u"LinearizeOn");
}

void PPForm::mnuLinOff_Click()
{
    enableForLinearized(false);
    call(u"LinearizeOff");
}

// Opens the panel only while the function is off. The tick is left alone, because it follows
// ctrlTOFD_LateralWaveChanged once the state really changes; straightening works the same way.
void PPForm::mnuLatOn_Click()
{
    if (!getBool(u"LateralOn"))
        openPanel(u"LateralWaveOn", 1);
}

void PPForm::mnuLatOff_Click()
{
    if (getBool(u"LateralOn"))
        call(u"LateralWaveOff");
}

void PPForm::mnuStraightOn_Click()
{
    if (!getBool(u"StraighteningOn"))
        openPanel(u"StraightenOn", 1);
}

void PPForm::mnuStraightOff_Click()
{
    if (getBool(u"StraighteningOn"))
        call(u"StraightenOff");
}

void PPForm::mnuCGOn_Click()
{
    // The label is shown blank first, and the panel is placed below it. The ON tick waits for
    // ctrlTOFD_GainChanged.
    showEmpty({lblLength});
    openPanel(u"GainChangeOn", belowLength());
}

void PPForm::mnuCGOff_Click() { call(u"GainChangeOff"); }

// Flipping puts the menus back to the unprocessed state, with straightening, lateral wave removal
// and linearization off and zoom at its first step, before the map is called.
void PPForm::mnuFlip_Click()
{
    tick(mnuStraightOn, mnuStraightOff, false);
    tick(mnuLatOn, mnuLatOff, false);
    enableForLinearized(false);
    if (mnuZoom->Visible())
        tickZoomOption(0);
    call(u"FlipHorizontal");
}

void PPForm::mnuMeasL_Click()
{
    showEmpty({lblLMeas, lblDLMeas});
    // Lets the cleared labels repaint before the measurement starts. DoEvents also lets other
    // pending events run at this point.
    forms::DoEvents();
    call(u"MeasureStart", {int32_t(tofd::LengthMeasure), int32_t(hWnd()), int16_t(vb::Round(lblLMeas->Left())),
                           int16_t(vb::Round(lblLMeas->Top() + lblLMeas->Height()))});
}

void PPForm::mnuMeasH_Click()
{
    const bool linearized = getBool(u"Linearized");
    showEmpty({lblLength, lblHMeas, lblDHMeas});
    // Linearized data has no time row, so those labels stay hidden and the panel moves up to sit
    // directly under the depths.
    if (!linearized)
        showEmpty({lblHMeasT, lblDHMeasT});
    forms::Label* below = linearized ? lblHMeas : lblHMeasT;
    vb::Variant args[] = {int32_t(tofd::HeightMeasure), int32_t(hWnd()), anchorX(),
                          int16_t(vb::Round(below->Top() + below->Height()))};
    com::invokeByRef(map(), u"MeasureStart", com::CallKind::Method, args);
}

void PPForm::mnuClearLast_Click() { call(u"ClearLastMark"); }
void PPForm::mnuClearAll_Click() { call(u"ClearAllMarks"); }

void PPForm::mnuRecOn_Click()
{
    showEmpty({lblLength});
    openPanel(u"RecoveryOn", belowLength());
}

void PPForm::mnuRecOff_Click() { call(u"RecoveryOff"); }

// Closing goes through the reader; without one the command does nothing.
void PPForm::mnuExit_Click()
{
    if (m_reader)
        m_reader->CloseModule();
}

// ---------------------------------------------------------------- the map's events

int16_t PPForm::anchorX() const
{
    // Centres a panel 202 pixels wide under lblLength. A label 242 wide at left 1 gives (242 -
    // 202) / 2 + 1 = 21; a label narrower than the panel moves the result to the left of the
    // label.
    return int16_t(vb::Round((lblLength->Width() - 202) / 2 + lblLength->Left()));
}

// The reference parameters are the answer: the map supplies them and takes back the parent handle
// and position. The y value leaves room for the position label, which ctrlTOFD_ToolWindowPlace
// does not need.
void PPForm::ctrlTOFD_RecoverWindowPlace(int32_t& hWnd, int16_t& X, int16_t& Y)
{
    showEmpty({lblLength});
    tick(mnuRecOn, mnuRecOff, true);
    hWnd = this->hWnd();
    X = anchorX();
    Y = belowLength();
}

void PPForm::ctrlTOFD_ToolWindowPlace(int32_t& hWnd, int16_t& X, int16_t& Y)
{
    hWnd = this->hWnd();
    X = anchorX();
    Y = 1;
}

void PPForm::ctrlTOFD_RecoverReadout(float Position)
{
    lblLength->setCaption(text(304) + length(Position));
    tick(mnuRecOn, mnuRecOff, true);
}

void PPForm::ctrlTOFD_RecoverEnded()
{
    lblLength->setVisible(false);
    tick(mnuRecOn, mnuRecOff, false);
}

void PPForm::ctrlTOFD_LengthReadout(float Start, float End)
{
    lblLMeas->setCaption(text(304) + length(Start));
    // A negative End means the second point is not set yet, and the difference label keeps its
    // current caption. With Start 12.5 and End 30 in a metric file it shows 17.5 mm.
    if (End >= 0)
        lblDLMeas->setCaption(text(704) + length(double(End) - double(Start)));
    forms::DoEvents();
}

// Picks one of three layouts: depths only for linearized data, depths only for inch files, and
// depths with times for metric files. Negative times or depths mean that no value is available.
void PPForm::ctrlTOFD_HeightReadout(float Position, float Time1, float Depth1, float Time2, float Depth2)
{
    lblLength->setCaption(text(304) + length(Position));
    const double height = double(Depth2) - double(Depth1);
    if (getBool(u"Linearized")) {
        // Each depth is written only when present, so an unset second point leaves its label as it
        // was.
        if (Depth1 >= 0)
            lblHMeas->setCaption(text(523) + length(Depth1));
        if (Depth2 >= 0)
            lblDHMeas->setCaption(text(703) + length(height));
        return;
    }
    if (inches()) {
        lblHMeas->setCaption(text(523) + length(Depth1));
        lblDHMeas->setCaption(text(703) + length(height));
        return;
    }
    const auto micro = [](double t) { return vb::Format(t, u"0.0") + QStringLiteral(" \u00b5s"); };
    // A valid time can come without a depth; the time is then still shown and string 730 takes the
    // place of the depth. Without a first time both labels are cleared.
    if (Time1 >= 0) {
        lblHMeasT->setCaption(QStringLiteral("t = ") + micro(Time1));
        lblHMeas->setCaption(Depth1 >= 0 ? text(523) + length(Depth1) : text(730));
    } else {
        lblHMeasT->setCaption(QString());
        lblHMeas->setCaption(QString());
    }
    // Without a second time there is no difference to show, so both labels on the right are
    // cleared.
    if (Time2 < 0) {
        lblDHMeasT->setCaption(QString());
        lblDHMeas->setCaption(QString());
        return;
    }
    // Times are subtracted, not shown one by one: 18.2 and 21.6 µs give 3.4 µs. The height needs
    // both depths; if either is missing, string 732 replaces it.
    lblDHMeasT->setCaption(text(731) + micro(double(Time2) - double(Time1)));
    lblDHMeas->setCaption(Depth1 >= 0 && Depth2 >= 0 ? text(703) + length(height) : text(732));
}

void PPForm::ctrlTOFD_ReadoutsCleared()
{
    for (forms::Label* l : {lblLength, lblLMeas, lblDLMeas, lblHMeas, lblDHMeas, lblHMeasT, lblDHMeasT})
        l->setVisible(false);
}

// Clearing needs at least one measurement, and adding stops once the count reaches kMaxMarks.
void PPForm::ctrlTOFD_MeasuresChanged()
{
    const int16_t n = getInt(u"MeasureCount");
    mnuClearAll->setEnabled(n != 0);
    mnuClearLast->setEnabled(n != 0);
    mnuMeasAdd->setEnabled(n < tofd::kMaxMarks);
}

// Ignored while the data is linearized or measuring is disabled, so mnuMeasL then keeps its
// earlier state.
void PPForm::ctrlTOFD_LengthMeasureAllowed(bool Allowed)
{
    if (!getBool(u"Linearized") && mnuMeas->Enabled())
        mnuMeasL->setEnabled(Allowed);
}

void PPForm::ctrlTOFD_LateralWaveChanged()
{
    tick(mnuLatOn, mnuLatOff, getBool(u"LateralOn"));
}

void PPForm::ctrlTOFD_StraighteningChanged()
{
    tick(mnuStraightOn, mnuStraightOff, getBool(u"StraighteningOn"));
}

void PPForm::ctrlTOFD_GainChanged()
{
    // The rounded value decides, so the tick agrees with the gain that is printed and passed to
    // the dialog.
    tick(mnuCGOn, mnuCGOff, roundedToTenth(getSingle(u"CurrentGainChange")) != 0);
}

// Trades values with the gain dialog through the context: the current gain goes in, and whatever
// the dialog leaves there goes back to the map through NewGain.
void PPForm::ctrlTOFD_GainChangeRequest(float& NewGain)
{
    Pesko06Context& ctx = peskoModule().pesko();
    ctx.TfdGainValue = float(roundedToTenth(getSingle(u"CurrentGainChange")));
    ctx.TfdGainTarget = map();
    if (auto& show = peskoModule().showGainDialog)
        show(*this);
    else
        ctx.TfdGainValue = tofd::kGainCancelled; // no dialog: nothing changes
    // The target is set only while the dialog runs, so code behind the dialog must not rely on it
    // afterwards.
    ctx.TfdGainTarget = nullptr;
    NewGain = ctx.TfdGainValue;
}

void PPForm::ctrlTOFD_WarningRaised()
{
    forms::MsgBox(text(727), forms::vbExclamation | forms::vbOKOnly, kTitle);
}

void PPForm::ctrlTOFD_SettingsChecked(int16_t Result)
{
    // A warning only informs the user and leaves the menus unchanged. Zero means valid settings;
    // any other result blocks measuring and linearization and offers the dialog.
    if (Result == tofd::SettingsWarning) {
        forms::MsgBox(text(733), forms::vbExclamation, kTitle);
        return;
    }
    const bool valid = Result == 0;
    mnuMeas->setEnabled(valid);
    mnuLin->setEnabled(valid);
    if (!valid)
        askSettings();
}

void PPForm::ctrlTOFD_ProcessingChanged(bool Linearized, bool Straightened, bool LateralRemoved, bool SettingsValid)
{
    tick(mnuStraightOn, mnuStraightOff, Straightened);
    tick(mnuLatOn, mnuLatOff, LateralRemoved);
    enableProcessingMenus(!Linearized);
    tick(mnuLinOn, mnuLinOff, Linearized);
    // Settings validity matters only for data that is not linearized. While linearized, mnuMeas
    // and mnuLin keep their state, so the user can still switch linearization off.
    if (!Linearized) {
        mnuMeas->setEnabled(SettingsValid);
        mnuLin->setEnabled(SettingsValid);
        if (!SettingsValid)
            askSettings();
    }
    if (mnuZoom->Visible()) {
        const int16_t last = std::min<int16_t>(getInt(u"ZoomMaxIndex"), 2);
        for (int16_t i = 0; i <= last; ++i)
            (*mnuZoomOption)(i)->setChecked(false);
        // The zoom index is read from the map again because the tick must follow the map's own
        // state, not the last menu click.
        const int16_t current = getInt(u"ZoomIndex");
        if (mnuZoomOption->exists(current))
            (*mnuZoomOption)(current)->setChecked(true);
        mnuZoom->setEnabled(!Linearized);
    }
}

void PPForm::ctrlTOFD_SnapshotsChanged()
{
    // The menus follow the count whatever changed since the last event.
    const int n = std::clamp<int>(getInt(u"SnapshotTotal"), 0, tofd::kMaxSnapshots);
    // At least one item is always kept, so item 0 from design is never unloaded. With no snapshots
    // it remains, but its parent menus are hidden below.
    const int items = std::max(n, 1);
    for (auto* a : {mnuSnapRestore, mnuSnapDelete}) {
        // Items are removed and added only at the top end, which keeps indexes contiguous and
        // equal to snapshot number minus one. Going from one snapshot to three loads items 1 and
        // 2, numbered 2 and 3.
        while (a->UBound() >= items)
            a->Unload(a->UBound());
        while (a->UBound() + 1 < items) {
            const int k = a->UBound() + 1;
            forms::Menu* item = a->Load(k);
            item->setCaption(text(696) + QString::number(k + 1));
            item->setVisible(true);
        }
    }
    for (forms::Menu* m : {mnuDelSnap, mnuRestoreSnap, mnuPrintAll})
        m->setVisible(n > 0);
    mnuSnapAdd->setEnabled(n < tofd::kMaxSnapshots);
    RefreshMenuBar();
}

void PPForm::ctrlTOFD_PrintPoint(int16_t Index, const QString& Text, float Position)
{
    // The map may ask with no printer installed: nothing is printed then.
    if (printerSource().list().isEmpty())
        return;
    print::Printer& p = print::printer();
    p.setScaleMode(gdi::ScaleMode::Millimeters);
    forms::FontDesc font;
    font.Name = QStringLiteral("Arial");
    p.setFont(font);
    p.setFontSize(20);
    p.setFontBold(true);
    // Measures with the font in force at the moment of the call, so size and weight have to be set
    // before each centred line.
    const auto centred = [&p](const QString& s) {
        p.setCurrentX((p.ScaleWidth() - p.TextWidth(s)) / 2);
        p.Print(s);
    };
    p.setCurrentY(12);
    centred(text(698));
    p.setFontSize(18);
    centred(text(getInt(u"ScanStep") != 0 ? 729 : 728));
    p.setFontBold(false);
    centred(text(702));
    p.setFontSize(10);

    const QImage view = imageOf(get(u"ViewMapPicture"));
    const double y0 = p.CurrentY();
    // Fits the map to a height of 120 mm and keeps its proportions: 600 by 400 pixels become 180
    // mm wide. An empty image gives width 0, which also avoids dividing by zero.
    const double w = view.height() > 0 ? 120.0 * view.width() / view.height() : 0;
    const double L = (p.ScaleWidth() - w) / 2;
    if (!view.isNull())
        p.PaintPicture(view, L, y0 + 5, w, 120);
    // The 130 mm cover a 5 mm gap, the 120 mm picture and 5 mm below it. The space is left even
    // when there is no picture.
    p.setCurrentY(y0 + 130);
    // The text lines start at the picture's left edge, so they line up under the map.
    const auto line = [&p, L](const QString& s) {
        p.setCurrentX(L);
        p.Print(s);
    };
    line(QStringLiteral("Zoom: ") + vb::Format(zoomPercent(getInt(u"ZoomIndex"))) + u'%');
    if (getBool(u"StraighteningOn"))
        line(text(724));
    if (getBool(u"LateralOn"))
        line(text(725));
    // Rounded before the sign test, so a gain that rounds to zero takes the same string as a
    // negative one.
    const double g = roundedToTenth(getSingle(u"CurrentGainChange"));
    line(text(g > 0 ? 692 : 693) + vb::Format(g) + QStringLiteral(" dB"));

    p.setCurrentY(p.CurrentY() + 5);
    // Remembers the top of the point block so that the second column can start at the same height.
    const double yP = p.CurrentY();
    p.setFontBold(true);
    p.setFontUnderline(true);
    // Index counts from 0, while the printed point number counts from 1.
    line(QStringLiteral("Point %1:").arg(Index + 1));
    p.setFontBold(false);
    p.setFontUnderline(false);
    double R = L;
    const QString separator = text(694);
    // Splitting a QString on an empty separator would cut it into single characters, so without a
    // separator the text is printed as one line.
    const QStringList parts = separator.isEmpty() ? QStringList{Text} : Text.split(separator);
    for (const QString& part : parts) {
        line(part);
        // Tracks the right edge of the widest line, so the second column starts 10 mm beyond it
        // and cannot overlap the text.
        R = std::max(R, L + p.TextWidth(part));
    }
    // A negative position means there is none, and both the position line and the A-scan are left
    // out.
    if (Position >= 0) {
        R += 10;
        p.setCurrentY(yP);
        const QString s = text(304) + length(Position);
        // Centres the caption over the 50 mm column in which the A-scan is painted, its height
        // following the image's proportions.
        p.setCurrentX(R + (50 - p.TextWidth(s)) / 2);
        p.Print(s);
        const QImage ascan = imageOf(get(u"AScanPicture"));
        if (!ascan.isNull() && ascan.width() > 0)
            p.PaintPicture(ascan, R, p.CurrentY(), 50, 50.0 * ascan.height() / ascan.width());
    }
    // Ends the document, so every point requested by the map becomes a print job of its own.
    p.EndDoc();
}

} // namespace pesko06

#include "moc_ppform_pesko.cpp"
