/*
 * Holds what the map windows share: late-bound access to the map control, the window's place, its
 * buttons and hot keys, and the conversion of instrument read-outs for the map. Hot keys end in
 * the same click methods as the buttons. Back and Clear go through ConfirmDiscard, which is given
 * holdRecording; that pauses the map and sets m_busy, so hot keys are ignored while the question
 * is up. WriteBack stops the position control and switches off the noise output, the coordinate
 * input and the alarm.
 */
#include "cscan_mapwindow.h"

#include "inspector.h"
#include "latebound.h"
#include "pagelook.h"

#include <forms/controls.h>
#include <forms/site.h>
#include <instrument/interface/dravik36.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <algorithm>

namespace tmpl::cscan {

namespace mapwindow {

enum HotKey : int16_t { hkClear = 2, hkZoom = 3, hkExit = 4, hkSection = 6, hkView = 7, hkSave = 12 };

// For steps whose failure must not stop the ones after them. It is noexcept and swallows whatever
// f throws, so a caller that needs the result must not use it.
template <class F>
void ignoringFailure(F&& f) noexcept
{
    try {
        f();
    } catch (...) {
    }
}

float valueOf(const com::Ref<dravik36::_PRProperty>& p) { return p ? p->Value() : 0.0f; }

// The other option of a pair selected, when one of them is.
void toggle(forms::OptionButton* a, forms::OptionButton* b)
{
    // The else matters: once b is selected, a second independent test would find it set and switch
    // straight back to a. With neither selected, nothing changes.
    if (a->Value())
        b->setValue(true);
    else if (b->Value())
        a->setValue(true);
}

} // namespace mapwindow

MapWindow::~MapWindow() = default;

vb::Variant MapWindow::mapCall(QStringView member, std::initializer_list<vb::Variant> args)
{
    return callMember(map(), member, args);
}

vb::Variant MapWindow::mapGet(QStringView member) const
{
    return getMember(map(), member);
}

void MapWindow::mapLet(QStringView member, const vb::Variant& v)
{
    letMember(map(), member, v);
}

bool MapWindow::zoomed() const
{
    // The map answers with a Variant, which CBool turns into a VB Boolean before the C++ test.
    return bool(vb::CBool(mapGet(u"Zoomed")));
}

forms::Control& MapWindow::mapWindow()
{
    return *controlNamed(mapName());
}

forms::Control& MapWindow::window(const char* name)
{
    return *controlNamed(QString::fromLatin1(name));
}

void MapWindow::focusMap()
{
    // The window itself takes the focus first, and only when it is loaded and visible; the map
    // inside is tried in either case.
    if (isLoaded() && Visible())
        mapwindow::ignoringFailure([&] { SetFocus(); });
    mapWindow().TrySetFocus();
}

float MapWindow::param(QStringView name) const
{
    // Without an Inspector, or for a name it does not know, the value is 0. WriteBack relies on
    // this when it tests the noise level.
    InspParam* p = m_inspector ? m_inspector->param(name) : nullptr;
    return p ? vb::CSng(p->Value()) : 0.0f;
}

void MapWindow::holdRecording(bool held)
{
    // The flags are set before the map is called, and a failure of that call is ignored, so hot
    // keys are blocked or freed even when the map does not respond.
    m_busy = held;
    m_scanPaused = held;
    mapwindow::ignoringFailure([&] { mapCall(held ? u"PauseScan" : u"ResumeScan"); });
    if (!held)
        focusMap();
}

void MapWindow::placeAndKeep(double left, double top, double width, double height)
{
    Move(left, top, width, height);
    keepPlace();
}

void MapWindow::keepPlace()
{
    // Records which design rectangle the place belongs to, so placeAtDesign can tell whether the
    // saved place still applies.
    m_keptAtDesign = m_design;
    m_savedLeft = Left();
    m_savedTop = Top();
    m_savedWidth = Width();
    m_savedHeight = Height();
}

void MapWindow::placeAtDesign(double left, double top, double width, double height)
{
    // The new design has to be stored before the comparison. A place kept under the same rectangle
    // is restored; under a different one the window goes to its design place, and the saved values
    // stay untouched.
    m_design = {left, top, width, height};
    if (m_keptAtDesign == m_design)
        restorePlace();
    else
        Move(left, top, width, height);
}

void MapWindow::restorePlace()
{
    Move(m_savedLeft, m_savedTop, m_savedWidth, m_savedHeight);
}

forms::Frame* MapWindow::addViewFrame(const char* name, double width)
{
    auto* f = add<forms::Frame>(QString::fromLatin1(name));
    f->setBorderStyle(0);
    f->setBackColor(kPageBack);
    // Width and height come in twips and are converted here: at 15 twips a pixel, 2475 by 510
    // becomes 165 by 34.
    f->Move(0, 0, width / forms::kTwipsPerPixel, 510 / forms::kTwipsPerPixel);
    return f;
}

forms::OptionButton* MapWindow::addViewOption(const char* name, const char* caption, forms::Frame* in, double left,
                                              double width)
{
    auto* o = add<forms::OptionButton>(QString::fromLatin1(name), in);
    // Style 1 is VB's graphical style: the option looks like a push button that stays down.
    o->setStyle(1);
    o->setCaption(QString::fromLatin1(caption));
    o->setForeColor(kNavyText);
    o->setBackColor(kPageBack);
    gdi::FontDesc font;
    font.Name = QStringLiteral("MS Sans Serif");
    font.Size = 8.25f;
    font.Bold = true;
    font.Weight = 700;
    o->setFont(font);
    o->Move(left, 0, width, 465); // twips, in the frame
    return o;
}

void MapWindow::designViewOptions()
{
    Frame1 = addViewFrame("Frame1", 2475);
    Option1 = addViewOption("Option1", "Global", Frame1, 60, 1155);
    Option2 = addViewOption("Option2", "Section", Frame1, 1245, 1155);
    // The second pair needs a frame of its own, because option buttons exclude each other within
    // their container. In one frame, choosing Side would clear Global or Section.
    Frame2 = addViewFrame("Frame2", 2475);
    Option4 = addViewOption("Option4", "Side", Frame2, 0, 1155);
    Option3 = addViewOption("Option3", "End", Frame2, 1215, 1155);
}

void MapWindow::designCommands(const std::array<double, 5>& widths, double height)
{
    // The order ties each name to its entry in widths, so widths[0] is for Back and widths[4] for
    // Exit.
    const char* const names[] = {"cmdBack", "cmdSave", "cmdClear", "cmdZoom", "cmdExit"};
    for (size_t i = 0; i < widths.size(); ++i)
        placeCmdButton(QString::fromLatin1(names[i]), 2, 0, widths[i] / forms::kTwipsPerPixel,
                       height / forms::kTwipsPerPixel);
    placeCmdButton(QStringLiteral("CmdUnzoom"), 2, 0, 2115 / forms::kTwipsPerPixel, 780 / forms::kTwipsPerPixel);
    // Stays hidden until the map is zoomed.
    window("CmdUnzoom").setVisible(false);

    Command1 = add<forms::CommandButton>(QStringLiteral("Command1"));
    Command1->setCaption(QStringLiteral("Command1"));
    // As the Cancel button it is clicked by the Esc key, which is how Esc reaches Command1_Click.
    Command1->setCancel(true);
    // Moved out of sight rather than hidden, so it can still take Esc. At 15 twips a pixel it is
    // 68 wide and ends at -32, left of the window's edge.
    Command1->Move(-100, 0, 1020 / forms::kTwipsPerPixel, 570 / forms::kTwipsPerPixel);
    connect(Command1, &forms::Control::Click, this, &MapWindow::Command1_Click);

    fDlg = forms::placeControl<yarrow::_DYarrow>(*this, QString::fromLatin1(yarrow::kProgId), QStringLiteral("fDlg"));
    Veltimer = forms::placeControl<corvex2006::_Corvex2006>(*this, QString::fromLatin1(corvex2006::kCorvex2006ProgId),
                                                            QStringLiteral("Veltimer"));
    window("Veltimer").Move(-100, 0);
}

void MapWindow::cmdBack_Click()
{
    if (!ConfirmDiscard())
        return;
    // The instrument lets go of the sink before it is released here, and the step back comes last
    // because it leaves this window.
    m_dravik->setNotifyObject(nullptr);
    myNotify.reset();
    m_dravik->HidePRWindow();
    m_dravik->Fire(vb::True);
    m_appNotifier->DoBackStep();
}

void MapWindow::cmdClear_Click()
{
    if (!ConfirmDiscard())
        return;
    mapCall(u"ClearImage");
    // Comes after the map call, so if clearing throws, the scan still counts as unsaved.
    m_scan.cleared();
}

void MapWindow::Command1_Click()
{
    // Esc first leaves the zoom; only an unzoomed window goes back a page.
    if (zoomed())
        CmdUnzoom_Click();
    else
        cmdBack_Click();
}

void MapWindow::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    // Set while holdRecording is in force, so a key pressed during the question cannot start a
    // second command on top of it.
    if (m_busy)
        return;
    switch (KeyIndex) {
    case mapwindow::hkSave:
        cmdSave_Click();
        break;
    case mapwindow::hkClear:
        cmdClear_Click();
        break;
    case mapwindow::hkZoom:
        cmdZoom_Click();
        break;
    case mapwindow::hkExit:
        cmdExit_Click();
        break;
    case mapwindow::hkSection:
        // A window without this pair of options ignores the key.
        if (Option1 && Option2)
            mapwindow::toggle(Option1, Option2);
        break;
    case mapwindow::hkView:
        if (Option3 && Option4)
            mapwindow::toggle(Option4, Option3);
        break;
    default:
        break;
    }
}

void MapWindow::WriteBack()
{
    // The position control may fail to stop; the board's outputs must be switched off all the
    // same.
    mapwindow::ignoringFailure([&] { Veltimer->StopMeasure(); });
    if (m_inspector) {
        if (param(u"NoiseLevel") > 0)
            m_inspector->OutputNoiseLevel(0);
        m_inspector->EnableCoordinate(vb::False);
        m_inspector->SetAlarmSound(0);
    }
}

void AnswerSettingsRequest(dravik36::_Instrument& Instrument, int16_t& RFDisplay, float& DisplayDelay, float& Range,
                           int32_t& PointCount, float& Velocity, float& ProbeDelay, float& GateStart,
                           float& GateWidth, int16_t& GateThreshold)
{
    // The result is a VB Boolean, so true is -1 and not 1.
    RFDisplay = mapwindow::valueOf(Instrument.Display()) == 3 ? int16_t(-1) : int16_t(0);
    DisplayDelay = mapwindow::valueOf(Instrument.DisplayDelay());
    Range = mapwindow::valueOf(Instrument.Range());
    // GetValues wants an array to fill, but only the count it returns is used here; the trace
    // itself is dropped.
    vb::Array<int16_t> scratch(0, kMapTracePoints - 1);
    PointCount = Instrument.GetValues(scratch);
    Velocity = mapwindow::valueOf(Instrument.USVelocity());
    ProbeDelay = mapwindow::valueOf(Instrument.ProbeDelay());
    GateStart = mapwindow::valueOf(Instrument.AStart());
    GateWidth = mapwindow::valueOf(Instrument.AWidth());
    // The threshold becomes a whole number with halves to even, so 40.5 gives 40.
    GateThreshold = int16_t(vb::Round(double(mapwindow::valueOf(Instrument.AThreshold()))));
}

void AnswerDacRequest(dravik36::_Instrument& Instrument, int16_t& DacOn, int16_t& CurveMode, std::span<int16_t> Curve)
{
    const float mode = mapwindow::valueOf(Instrument.DacMode());
    // A curve needs at least two points. When DacOn is set to 0, CurveMode and Curve keep what the
    // caller had in them, so the caller must test DacOn first.
    if (mode == 0 || mode == 2 || mapwindow::valueOf(Instrument.DacPoints()) < 2) {
        DacOn = 0;
        return;
    }
    DacOn = -1;
    vb::Array<int16_t> dac(0, kMapDacPoints - 1);
    Instrument.GetDacArray(dac);
    CurveMode = int16_t(vb::Round(double(mapwindow::valueOf(Instrument.DacCurve()))));
    // Copies no more than either side holds; entries of a longer span beyond kMapDacPoints are
    // left as they were.
    const size_t n = std::min(Curve.size(), size_t(kMapDacPoints));
    for (size_t i = 0; i < n; ++i)
        Curve[i] = dac(int(i));
}

void ProbePosition(corvex2006::_Corvex2006& Veltimer, Inspector& Inspector, float& X, float& L)
{
    float z = 0;
    // This is the zero LocationForm::WriteBack stored, in millimetres, so it is subtracted before
    // the conversion to the current unit. X has no such zero and is only converted.
    Inspector.GetLZero(z);
    const float factor = Inspector.InchFactor();
    L = (Veltimer.LCoordinate() - z) / factor;
    X = Veltimer.XCoordinate() / factor;
}

} // namespace tmpl::cscan

#include "moc_cscan_mapwindow.cpp"
