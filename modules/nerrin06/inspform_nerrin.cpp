/*
 * Runs the on-line recording of the floor map. design creates the controls, Form_Load resets the
 * state, and AttachInspector configures the position control, the map and the strip before it lets
 * the scan run. From then on the map drives the work: its request reads the probe's place, has the
 * strip judge it and passes place and trace back in the inspector's unit. m_scan keeps track of
 * what no file has taken yet, and Clear, Back and Exit ask through ConfirmDiscard first.
 * m_saveInProgress makes the hot keys rest while a save or that question is open.
 */
#include "inspform_nerrin.h"

#include "nerrin.h"
#include "sketches_nerrin.h"

#include <inspector.h>
#include <inspform.h>
#include <inspparam.h>
#include <pagelook.h>

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controlarray.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <instrument/interface/dravik36.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <outside/quillon/interface/quillon.h>
#include <outside/tolvar/interface/tolvar.h>
#include <controls/input/yarrow/interface/yarrow.h>
#include <system/keyboard.h>
#include <vb/files.h>
#include <vb/rounding.h>

#include <algorithm>

namespace nerrin06 {

namespace {

namespace td = tolvar::dispid;
namespace pd = tolvar::posdispid;

const QString kSaveFilter = QStringLiteral("Sorvik 2006 Files (*.t06)|*.t06||");
constexpr int kVkSpace = 0x20;
constexpr double kColumn = 195, kGap = 5;
enum HotKey : int16_t { hkExit = 4, hkSave = 12 };

// A property the instrument does not give counts as 0; dacUsable then answers false without a
// check of its own.
float valueOf(const com::Ref<dravik36::_PRProperty>& p) { return p ? p->Value() : 0.0f; }

} // namespace

// The inverse of kPalette in Option1_Click: Pseudo gives 2, and kPalette[2] leads back to Pseudo.
// The two must change together, along with the order of the captions in design.
int PaletteOption(int32_t palette)
{
    switch (palette) {
    case tolvar::PalettePseudo:
        return 2;
    case tolvar::PaletteGray:
        return 0;
    case tolvar::PaletteThermal:
        return 1;
    default:
        return -1;
    }
}

InspForm::InspForm(tmpl::Module& module) : WizardPage(module) {}
InspForm::~InspForm() = default;

QObject* InspForm::map() const { return Tolvar1 ? com::qobjectOf(Tolvar1.get()) : nullptr; }
QObject* InspForm::strip() const { return TolvarPos1 ? com::qobjectOf(TolvarPos1.get()) : nullptr; }

forms::Control& InspForm::window(const char* name)
{
    return *controlNamed(QString::fromLatin1(name));
}

// The arguments go by reference, so the control may change the caller's array. stripCall works the
// same way, while mapLet passes a copy.
vb::Variant InspForm::mapCall(int dispid, std::span<vb::Variant> args)
{
    return com::invokeByRef(map(), dispid, com::CallKind::Method, args);
}

void InspForm::mapLet(int dispid, const vb::Variant& v)
{
    const vb::Variant args[] = {v};
    com::invoke(map(), dispid, com::CallKind::Let, args);
}

vb::Variant InspForm::mapGet(int dispid) const
{
    return com::invoke(map(), dispid, com::CallKind::Get);
}

void InspForm::stripCall(int dispid, std::span<vb::Variant> args)
{
    com::invokeByRef(strip(), dispid, com::CallKind::Method, args);
}

void InspForm::focusTo(const char* name)
{
    // A control that cannot take the focus just now must not break off the action that ends here,
    // such as a save or a clear.
    vb::quietly([&] { window(name).TrySetFocus(); });
}

// ---- the window ---------------------------------------------------------------

void InspForm::design()
{
    designPage(QString(), px(640), px(480));
    setBorderStyle(forms::vbBSNone);
    setScaleMode(forms::vbPixels);
    setBackColor(tmpl::kPageBack);
    setStandardButtons(QString(), QStringLiteral("cmdBack"), QStringLiteral("cmdExit"));

    Tolvar1 = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(tolvar::kTolvarProgId),
                                                 QStringLiteral("Tolvar1"));
    window("Tolvar1").Move(0, 0, 427, 427);
    // Hidden, like the strip, until AttachInspector has placed and configured it.
    window("Tolvar1").setVisible(false);
    com::connectEvents(map(), this, u"Tolvar1");
    TolvarPos1 = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(tolvar::kTolvarPosProgId),
                                                    QStringLiteral("TolvarPos1"));
    window("TolvarPos1").Move(0, 0, 431, 43);
    window("TolvarPos1").setVisible(false);
    Quillon1 = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(quillon::kQuillonProgId),
                                                  QStringLiteral("Quillon1"));

    const gdi::FontDesc font = tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f);
    auto pictureButton = [&](const char* name, const char* caption, const QImage& picture) {
        auto* b = add<forms::CommandButton>(QString::fromLatin1(name));
        b->setStyle(1);
        b->setPicture(picture);
        b->setCaption(QString::fromLatin1(caption));
        b->setFont(font);
        b->setBackColor(tmpl::kPageBack);
        // The top is only provisional, here and for the options, the check box, Back and Exit:
        // AttachInspector stacks the column from the bottom up.
        b->Move(kGap, 0, kColumn, 53);
        return b;
    };
    btnSave = pictureButton("btnSave", "S&ave", SaveButtonPicture());
    btnClear = pictureButton("btnClear", "Clea&r", ClearButtonPicture());
    connect(btnSave, &forms::Control::Click, this, &InspForm::btnSave_Click);
    connect(btnClear, &forms::Control::Click, this, &InspForm::btnClear_Click);

    Option1 = &addArray<forms::OptionButton>(QStringLiteral("Option1"));
    int index = 0;
    // The place in this list becomes the option's index: Gray 0, Thermal 1, Pseudo 2.
    // PaletteOption, kPalette and SetCaptions count on it.
    for (const char* caption : {"&Gray", "Th&ermal", "Pseu&do"}) {
        forms::OptionButton* o = Option1->add(index++);
        o->setStyle(1);
        o->setCaption(QString::fromLatin1(caption));
        o->setFont(font);
        o->setForeColor(tmpl::kNavyText);
        o->setBackColor(tmpl::kPageBack);
        o->Move(kGap, 0, kColumn / 3, 53);
    }
    Option1->connectAll(&forms::Control::Click, [this](int i) { Option1_Click(i); });
    Check1 = add<forms::CheckBox>(QStringLiteral("Check1"));
    Check1->setCaption(QStringLiteral("Normalize to DAC"));
    Check1->setFont(font);
    Check1->setForeColor(tmpl::kNavyText);
    Check1->setBackColor(tmpl::kPageBack);
    Check1->Move(kGap, 0, kColumn, 18);
    connect(Check1, &forms::Control::Click, this, &InspForm::Check1_Click);

    placeCmdButton(QStringLiteral("cmdBack"), kGap, 0, 98, 49);
    setCaptionOf(QStringLiteral("cmdBack"), QStringLiteral("< Back [ESC]"));
    placeCmdButton(QStringLiteral("cmdExit"), kGap, 0, 77, 49);
    setCaptionOf(QStringLiteral("cmdExit"), QStringLiteral("Exit"));
    addKeyButtons(-100, 0, 81, 25);
    pctFocus = add<forms::PictureBox>(QStringLiteral("pctFocus"));
    // Out of sight, from -40 to -20, yet able to hold the focus. The palette, DAC and Clear
    // handlers send the focus here, because a button that kept it would be clicked by the space
    // bar, which the operator holds to look at a place without recording.
    pctFocus->Move(-40, 0, 20, 20);

    fDlg = forms::placeControl<yarrow::_DYarrow>(*this, QString::fromLatin1(yarrow::kProgId), QStringLiteral("fDlg"));
    Veltimer = forms::placeControl<corvex2006::_Corvex2006>(*this, QString::fromLatin1(corvex2006::kCorvex2006ProgId),
                                                            QStringLiteral("Veltimer"));
    window("Veltimer").Move(-100, 0);
}

void InspForm::Form_Load()
{
    // 1, 2
    m_saveInProgress = false;
    m_scan.cleared();
    mapLet(td::SpaceReleased, true);
    // 3: the option of the map's scale; a code of no option selects none.
    const int option = PaletteOption(vb::CLng(mapGet(td::Palette)));
    // With no matching option the map keeps its scale and none of the three buttons is pressed.
    if (option >= 0) {
        Option1_Click(option);
        (*Option1)(option)->setValue(true);
    }
    // 4
    const double pX = forms::Screen.TwipsPerPixelX(), pY = forms::Screen.TwipsPerPixelY();
    // Screen sizes are in twips, so the 640 by 480 pixels are converted first. At 15 twips per
    // pixel the window is 9600 by 7200, and on a screen 19200 twips wide its left edge comes to
    // 4800.
    Move((forms::Screen.Width() - 640 * pX) / 2, (forms::Screen.Height() - 480 * pY) / 2, 640 * pX, 480 * pY);
    // 5
    SetCaptions();
}

void InspForm::SetCaptions()
{
    Command1->setCaption(QStringLiteral("Command1"));
    Command2->setCaption(QStringLiteral("Command2"));
    btnSave->setCaption(LangString(614));
    btnClear->setCaption(LangString(615));
    (*Option1)(2)->setCaption(LangString(616));
    (*Option1)(1)->setCaption(LangString(617));
    (*Option1)(0)->setCaption(LangString(618));
    Check1->setCaption(LangString(433));
    setCaptionOf(QStringLiteral("cmdBack"), backCaption());
    setCaptionOf(QStringLiteral("cmdExit"), exitCaption());
}

void InspForm::Form_Resize()
{
    // Moves the key buttons wholly out of view: a width of 81 gives a left of -181 and a right
    // edge at -100.
    for (forms::CommandButton* b : {Command1, Command2})
        if (b)
            b->setLeft(-b->Width() - 100);
    // Six corners, all x values first and then all y values. They trace the window without its
    // upper left 206 by 185 pixels, the place of the instrument's small window. A change to the
    // window's size or to that corner has to be made here too.
    vb::Variant args[] = {vb::Variant(vb::Array<int16_t>::fromVector({0, 206, 206, 640, 640, 0})),
                          vb::Variant(vb::Array<int16_t>::fromVector({185, 185, 0, 0, 480, 480})), int16_t(6)};
    vb::quietly([&] {
        com::invokeByRef(com::qobjectOf(Quillon1.get()), quillon::dispid::DrawFrame, com::CallKind::Method, args);
    });
}

// ---- set-up -------------------------------------------------------------------

bool InspForm::dacUsable() const
{
    const float mode = valueOf(m_dravik->DacMode());
    return !(mode == 0 || mode == 2 || valueOf(m_dravik->DacPoints()) < 2);
}

// Needs m_dravik in place already, as it is used here without a check; instrumentHandOver sees to
// that. The order matters: m_inspector first, because the map's requests are ignored without it,
// then the position control, the layout, the map and the strip, and the start last.
void InspForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    tmpl::Inspector& in = TheInspector;
    // 1
    m_inspector = &in;
    connectHotKeys();
    fDlg->setStartFolder(in.SaveDir());
    // 2: lengths of the position control in mm.
    const float factor = in.InchFactor();
    // Held in the inspector's unit. The position control wants millimetres, hence the factor: a
    // base of 4 with a factor of 25.4 goes over as 101.6. The map gets the plain value.
    const float base = singleOf(*in.Base());
    Veltimer->setAirVelocity(vb::Variant(static_cast<com::IUnknown*>(in.AirBrnUS())));
    Veltimer->setBase(base * factor);
    Veltimer->setZeroOffset(vb::Variant(static_cast<com::IUnknown*>(in.MicDia())));
    QObject* position = com::qobjectOf(Veltimer.get());
    const vb::Variant mic[] = {vb::Variant(static_cast<com::IUnknown*>(in.param(u"MicPosition")))};
    com::invoke(position, corvex2006::dispid::MicPosition, com::CallKind::Let, mic);
    const vb::Variant use[] = {vb::True};
    com::invoke(position, corvex2006::dispid::UseMicPosition, com::CallKind::Let, use);
    // 3
    in.EnableCoordinate(vb::True);
    // The angle is switched on or off for the inspector and the position control alike;
    // ReadProbePosition and the strip's limits then follow AngleEnabled.
    if (in.param(u"SviwCheck")->integer() != 0) {
        in.EnableAngle(vb::True);
        Veltimer->setAngleEnabled(vb::True);
    } else {
        Veltimer->setAngleEnabled(vb::False);
    }
    // 4
    const bool dac = dacUsable();
    Check1->setVisible(dac);
    if (dac)
        Check1->setValue(vb::CBool(mapGet(td::NormalizeToDac)) ? forms::vbChecked : forms::vbUnchecked);
    // 5: from the bottom up, in the window's pixels.
    forms::Control& back = window("cmdBack");
    // Each control is placed from the one below it, so this order must stay. In a height of 480,
    // Back starts at 426, Save at 368, Clear at 310, the options at 252 and the check box at 229.
    back.Move(kGap, ScaleHeight() - back.Height() - kGap);
    btnSave->Move(kGap, back.Top() - btnSave->Height() - kGap, kColumn, btnSave->Height());
    forms::Control& exit = window("cmdExit");
    exit.Move(btnSave->Left() + kColumn - exit.Width(), back.Top());
    btnClear->Move(kGap, btnSave->Top() - btnClear->Height() - kGap, kColumn, btnClear->Height());
    double left = kGap;
    for (int i = 0; i < 3; ++i) {
        forms::OptionButton* o = (*Option1)(i);
        o->Move(left, btnClear->Top() - o->Height() - kGap, kColumn / 3, o->Height());
        left = o->Left() + o->Width();
    }
    if (dac)
        Check1->Move(kGap, (*Option1)(0)->Top() - Check1->Height() - kGap);
    forms::Control& mapWindow = window("Tolvar1");
    // The column ends at 200, which puts the map at 209; being 427 high from 3, it leaves the
    // strip a top of 433. The strip's width of 431 then just reaches the right edge at 640.
    mapWindow.Move(btnSave->Left() + kColumn + 9, 3);
    window("TolvarPos1").Move(mapWindow.Left(), mapWindow.Top() + mapWindow.Height() + 3);
    // 6 - 9
    ShowSmallWindowOver(float(Left()), float(Top()), int16_t(0));
    mapCall(td::ClearImage);
    // For millimetres the map takes whole numbers, so a range of 99.6 goes over as 100. Inches
    // keep their fraction, which rounding would spoil at that size, and go through a call of their
    // own.
    const float range = valueOf(m_dravik->Range());
    if (in.InchFactorString() == u"mm") {
        vb::Variant args[] = {vb::CLng(range), vb::CLng(base)};
        mapCall(td::SetRangeAndBase, args);
    } else {
        vb::Variant args[] = {range, base};
        mapCall(td::SetRangeAndBaseInch, args);
    }
    vb::Variant span[] = {0.0, double(range), int32_t(valueOf(m_dravik->Display()) == 3 ? 1 : 0)};
    mapCall(td::SetAScanRange, span);
    // The instrument's values now as well, so that the map measures each cell in its gate A while recording.
    handPulserValues();
    // 10 - 12
    mapWindow.setVisible(true);
    // Without the angle both swivel limits go to the strip as 0, matching the angle of 0 that
    // ReadProbePosition then reports.
    const bool angle = bool(Veltimer->AngleEnabled());
    vb::Variant setup[] = {base * factor, 50.0f, -50.0f,
                           angle ? singleOf(*in.param(u"TolvarSwivelLimit")) : 0.0f,
                           angle ? singleOf(*in.param(u"TolvarMinSwivelLimit")) : 0.0f};
    stripCall(pd::Setup, setup);
    stripCall(pd::ClearImage);
    window("TolvarPos1").setVisible(true);
    // 13
    Veltimer->StartMeasure();
    // Last, so that the first request for values finds the ranges, the pulser values and the
    // strip's limits set.
    mapCall(td::ResumeScan);
}

vb::Array<float> InspForm::handPulserValues()
{
    // The upper bound is inclusive, so the array holds kPulserParams values. They reach the map
    // one at a time, by index, and btnSave_Click uses the returned array for the data file.
    vb::Array<float> pr(0, tolvar::kPulserParams - 1);
    m_dravik->GetPRParArray(pr);
    for (int16_t i = 0; i < tolvar::kPulserParams; ++i) {
        const vb::Variant v[] = {i, pr(i)};
        com::invoke(map(), td::PulserParam, com::CallKind::Let, v);
    }
    return pr;
}

// ---- the map's requests -------------------------------------------------------

void InspForm::ReadProbePosition(float& X, float& L, float& Angle)
{
    float zero = 0;
    m_inspector->GetLZero(zero);
    const float l = Veltimer->LCoordinate();
    // The microphones' side decides which way L counts. With the zero line at 120 and a reading of
    // 150, MicPosition 0 gives 30 and any other value -30. LocationForm shows its distance with
    // the same sign, so change both together. X and L stay in millimetres here.
    L = m_inspector->param(u"MicPosition")->integer() == 0 ? l - zero : zero - l;
    X = Veltimer->XCoordinate();
    Angle = Veltimer->AngleEnabled() ? float(Veltimer->Angle()) : 0.0f;
}

void InspForm::Tolvar1_AddValuesRequest()
{
    if (!m_inspector)
        return;
    // With the space bar held the map shows the place only and keeps nothing.
    const bool kept = sys::GetKeyState(kVkSpace) >= 0;
    mapLet(td::SpaceReleased, kept);
    float x = 0, l = 0, angle = 0;
    ReadProbePosition(x, l, angle);
    // Passed by reference: the strip may adjust the three values, so they are read back below.
    // When it refuses the place, nothing is recorded and the map gets no values.
    vb::Variant place[] = {x, l, angle};
    if (!vb::CBool(com::invokeByRef(strip(), pd::GetProbePosition, com::CallKind::Method, place)))
        return;
    x = vb::CSng(place[0]);
    l = vb::CSng(place[1]);
    angle = vb::CSng(place[2]);
    // The count is not used: a short trace leaves the previous tail in place.
    m_dravik->GetValues(m_scanValues);
    // Back from millimetres to the inspector's unit: 50.8 with a factor of 25.4 becomes 2. m_scan
    // and the map must get the same scale.
    const float factor = m_inspector->InchFactor();
    if (kept)
        m_scan.record(l / factor, x / factor, tmpl::TraceClass(m_scanValues.span()));
    vb::Variant values[] = {x / factor, l / factor, angle, vb::Variant(m_scanValues)};
    mapCall(td::AddValues, values);
}

// When the curve cannot be used only Valid is set, and Curve and Address stay as the caller left
// them. Otherwise the copy stops at the shorter of the two arrays, so a small Address is not
// overrun.
void InspForm::Tolvar1_DacRequest(int16_t& Valid, int16_t& Curve, std::span<int16_t> Address)
{
    if (!dacUsable()) {
        Valid = 0;
        return;
    }
    vb::Array<int16_t> dac(0, tolvar::kDacPoints - 1);
    m_dravik->GetDacArray(dac);
    Valid = -1;
    Curve = vb::CInt(valueOf(m_dravik->DacCurve()));
    std::copy_n(dac.data(), std::min(Address.size(), size_t(tolvar::kDacPoints)), Address.data());
}

// ---- the buttons --------------------------------------------------------------

void InspForm::Option1_Click(int Index)
{
    static constexpr int32_t kPalette[] = {tolvar::PaletteGray, tolvar::PaletteThermal, tolvar::PalettePseudo};
    // An index outside the table changes nothing on the map, but the focus still moves.
    if (Index >= 0 && Index < 3)
        mapLet(td::Palette, kPalette[Index]);
    focusTo("pctFocus");
}

void InspForm::Check1_Click()
{
    mapLet(td::NormalizeToDac, Check1->Value() != forms::vbUnchecked);
    focusTo("pctFocus");
}

void InspForm::btnClear_Click()
{
    if (!ConfirmDiscard())
        return;
    // The record, the map and the strip are emptied together; otherwise m_scan would no longer
    // tell what the map holds.
    m_scan.cleared();
    mapCall(td::ClearImage);
    stripCall(pd::ClearImage);
    focusTo("pctFocus");
}

// Undoes what btnSave_Click set up. Each path that paused the map for a save has to come through
// here, or the scan stays paused and the hot keys stay dead.
void InspForm::endSave()
{
    m_saveInProgress = false;
    mapCall(td::ResumeScan);
    focusTo("Tolvar1");
}

void InspForm::btnSave_Click()
{
    // 1, 2
    fDlg->setAutoNamePrefix(LangString(612));
    fDlg->setDefaultExt(QStringLiteral("t06"));
    fDlg->setFilter(kSaveFilter);
    // Set before the dialog opens, so that a hot key pressed meanwhile can neither start a second
    // save nor leave the page.
    m_saveInProgress = true;
    mapCall(td::PauseScan);
    // 3
    QString path;
    try {
        path = fDlg->ShowSave();
    } catch (...) {
        // An error from the dialog is passed on, but only after the scan runs again.
        endSave();
        throw;
    }
    // An empty path means that no file was chosen; the scan goes on and stays unsaved.
    if (path.isEmpty()) {
        endSave();
        return;
    }
    try {
        // 4 - 6: the map keeps the instrument's values, the file the one corrected by the firing level.
        vb::Array<float> pr = handPulserValues();
        const double firing = vb::CDbl(m_dravik->FiringLevel());
        // Only the copy for the file is changed, since the map already has the instrument's own
        // value. A firing level of 2 adds (2 + 1) * 10 = 30 before rounding.
        pr(35) = float(vb::Round(double(pr(35)) + (firing + 1) * 10));
        // 7, 8
        // The map writes a file of its own beside the target, which the data
        // file replaces only once it is whole.
        const vb::TemporaryBeside mapFile(path);
        vb::Variant target[] = {mapFile.path()};
        if (!vb::CBool(mapCall(td::AppendDataToFile, target)))
            throw com::Error(vb::errDeviceIO);
        if (auto* floor = qobject_cast<Inspector*>(m_inspector))
            floor->SaveDataFile(path, mapFile.path(), pr);
        // A failure above jumps past this line, so the scan still counts as unsaved and Clear,
        // Back and Exit go on asking.
        m_scan.savedTo(path, forms::Form::window());
    } catch (const vb::Error& e) {
        // The map stays as recorded, so Save can be repeated.
        tmpl::ReportSaveFailure(*this, path, e);
    }
    // 9
    endSave();
}

bool InspForm::ConfirmDiscard()
{
    // The first callback runs with true when the question opens and with false when it is over.
    // Errors from pausing or resuming are swallowed there, so they cannot upset the answer. The
    // second callback is the ordinary save. Callers must stop when the result is false.
    return m_scan.ConfirmDiscard(*this, [this](bool held) {
        m_saveInProgress = held;
        vb::quietly([&] { mapCall(held ? td::PauseScan : td::ResumeScan); });
        if (!held)
            focusTo("Tolvar1");
    }, [this] { btnSave_Click(); });
}

void InspForm::cmdBack_Click()
{
    if (!ConfirmDiscard())
        return;
    // Nothing is switched off until the question is settled, so a refusal leaves the recording as
    // it was. Unlike Exit, Back turns firing on after hiding the small window, before it hands
    // over to the previous page.
    m_inspector->EnableAngle(vb::False);
    m_inspector->EnableCoordinate(vb::False);
    m_dravik->HidePRWindow();
    m_dravik->Fire(vb::True);
    m_appNotifier->DoBackStep();
}

void InspForm::cmdExit_Click()
{
    if (!ConfirmDiscard())
        return;
    // The map is paused before the inputs go off, so that it does not ask for places that are no
    // longer measured.
    mapCall(td::PauseScan);
    mapLet(td::NormalizeToDac, false);
    m_inspector->EnableAngle(vb::False);
    m_inspector->EnableCoordinate(vb::False);
    m_dravik->HidePRWindow();
    m_appNotifier->DoExitApp();
}

void InspForm::Command1_Click()
{
    cmdBack_Click();
}

// Acts only while cmdBack has the focus and does nothing otherwise, whereas Command1 goes back
// wherever the focus is.
void InspForm::Command2_Click()
{
    forms::Control* active = ActiveControl();
    if (active && active->Name() == u"cmdBack")
        cmdBack_Click();
}

void InspForm::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    if (m_saveInProgress)
        return;
    // An error raised by the action ends here and does not travel back to the sender of the key.
    vb::quietly([&] {
        if (KeyIndex == hkExit)
            cmdExit_Click();
        else if (KeyIndex == hkSave)
            btnSave_Click();
    });
}

} // namespace nerrin06

#include "moc_inspform_nerrin.cpp"
