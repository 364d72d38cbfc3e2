/*
 * Runs the on-line TOFD recording page. design() places the controls, and AttachInspector() must
 * follow before a scan, since it binds the inspector and fixes the trace length. From Start to
 * Stop each timer tick reads the probe position and the averaged A-scan, then gives the trace both
 * to m_scan, which tracks unsaved work, and to the map control, from whose memory Save writes the
 * file. Start, Back and Exit first pass through ConfirmDiscard(). m_busy holds back the hot keys,
 * while the visibility of CmdStop serves as the recording state.
 */
#include "inspform_tofd.h"

#include "inspform_tofd_geometry.h"
#include "pesko.h"

#include <inspector.h>
#include <inspform.h>
#include <inspform_geometry.h>
#include <inspparam.h>
#include <pagelook.h>

#include <com/dispatch.h>
#include <forms/site.h>
#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/screen.h>
#include <instrument/interface/dravik36.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <outside/orwen/interface/orwen.h>
#include <outside/quillon/interface/quillon.h>
#include <outside/tofd/interface/tofd.h>
#include <controls/input/yarrow/interface/yarrow.h>
#include <vb/files.h>
#include <vb/filesystem.h>
#include <vb/rounding.h>

namespace pesko06 {

namespace {

namespace td = tofd::dispid::tofd;

const QString kSaveFilter = QStringLiteral("Sorvik 2006 Files (*.t06)|*.t06||");
constexpr double kButtonWidth = 100, kButtonHeight = 30;

} // namespace

InspForm::InspForm(tmpl::Module& module) : WizardPage(module) {}
InspForm::~InspForm() = default;

// The lookup result is dereferenced unchecked, so the name must be that of a control design() has
// placed.
forms::Control& InspForm::window(const char* name)
{
    return *controlNamed(QString::fromLatin1(name));
}

// A name missing from the table gives an empty reference, so callers that use the result at once
// must pass one of the names entered in design().
com::Ref<brantle06::_CmdButton> InspForm::button(const char* name)
{
    return m_commands.value(QString::fromLatin1(name));
}

void InspForm::design()
{
    designPage(QString(), 640 * forms::kTwipsPerPixel, 480 * forms::kTwipsPerPixel);
    setBorderStyle(forms::vbBSNone);
    setScaleMode(forms::vbPixels);
    setStandardButtons(QString(), QStringLiteral("cmdBack"), QStringLiteral("cmdExit"));

    Tofd1 = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(tofd::kTofdProgId), QStringLiteral("Tofd1"));
    // The buttons all start at the same spot; Form_Resize() gives them their real places.
    for (const auto& [name, caption] : {std::pair{"cmdStart", "Start "}, std::pair{"CmdStop", "Stop [ESC]"},
                                        std::pair{"cmdSave", "Save"}, std::pair{"cmdBack", "< Back [ESC]"},
                                        std::pair{"cmdExit", "Exit [4]"}}) {
        const QString n = QString::fromLatin1(name);
        m_commands.insert(n, placeCmdButton(n, 2, 400, kButtonWidth, kButtonHeight).as<brantle06::_CmdButton>());
        setCaptionOf(n, QString::fromLatin1(caption));
    }
    addKeyButtons(-100, 0, 81, 25);
    Timer1 = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(orwen::kOrwenProgId), QStringLiteral("Timer1"));
    // The name given here ties the control's events to this form's Timer1_ methods, so renaming
    // Timer1_Tick would cut off the recording.
    com::connectEvents(com::qobjectOf(Timer1.get()), this, QStringLiteral("Timer1"));
    Quillon1 = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(quillon::kQuillonProgId),
                                                  QStringLiteral("Quillon1"));
    fDlg = forms::placeControl<yarrow::_DYarrow>(*this, QString::fromLatin1(yarrow::kProgId), QStringLiteral("fDlg"));
    Veltimer = forms::placeControl<corvex2006::_Corvex2006>(*this, QString::fromLatin1(corvex2006::kCorvex2006ProgId),
                                                            QStringLiteral("Veltimer"));
    // It shows nothing the operator needs here.
    window("Veltimer").Move(-100, 0);
}

void InspForm::Form_Load()
{
    m_scan.cleared();
    m_busy = false;
    const vb::Variant mode[] = {int16_t(tofd::OnLineMode)};
    com::invoke(com::qobjectOf(Tofd1.get()), td::WorkMode, com::CallKind::Let, mode);
    // Centres a window of 640 by 480 pixels. At 15 twips per pixel on a 1024 by 768 screen, the
    // left edge is (15360 - 9600) / 2 = 2880 and the top (11520 - 7200) / 2 = 2160.
    const double pX = forms::Screen.TwipsPerPixelX(), pY = forms::Screen.TwipsPerPixelY();
    Move((forms::Screen.Width() - 640 * pX) / 2, (forms::Screen.Height() - 480 * pY) / 2, 640 * pX, 480 * pY);
}

void InspForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    tmpl::Inspector& in = TheInspector;
    // 1 - 3
    m_inspector = &in;
    connectHotKeys();
    fDlg->setStartFolder(in.SaveDir());
    // No ticks may come before Start, as each one would add a trace to the map.
    setTimer(false);
    m_firstPaint = true;
    // 4, 5: the small A-scan window at the view's top-left corner.
    m_dravik->setAScanTOFDMode(vb::True);
    ShowSmallWindowOver(float((forms::Screen.Width() - 640 * forms::Screen.TwipsPerPixelX()) / 2), float(Top()),
                        vb::Variant::missing());
    // 6
    static constexpr int16_t kAveraging[] = {1, 2, 4, 8};
    // Avg is an index into the table, not the count itself: 2 selects 4 sweeps and 3 selects 8. A
    // value that matches no index, such as 5 or 1.5, leaves the averaging at 1.
    const float avg = singleOf(*in.param(u"Avg"));
    int16_t averaging = 1;
    for (int i = 0; i < 4; ++i)
        if (avg == float(i))
            averaging = kAveraging[i];
    m_dravik->setAveraging(averaging);
    // 7: measuring starts only with Start.
    Veltimer->setAirVelocity(vb::Variant(static_cast<com::IUnknown*>(in.AirBrnUS())));
    Veltimer->setBase(singleOf(*in.param(u"Base1")) * in.InchFactor());
    Veltimer->setZeroOffset(vb::Variant(static_cast<com::IUnknown*>(in.MicDia())));
    Veltimer->setAngleEnabled(vb::False);
    Veltimer->setNoiseCheck(vb::False);
    // 8
    showRecording(false);
    // 9: a count beyond the buffer is taken as its size.
    m_pointCount = std::clamp<int32_t>(m_dravik->GetValues(m_attachTrace), 0, m_attachTrace.count());
    // Must be set, like m_pointCount above, before setupScan(), which passes both to the map.
    m_regionLength = singleOf(*in.param(u"RegionLength"));
    // 10, 11
    setupScan();
    const vb::Variant palette[] = {int16_t(in.param(u"Coloring")->text() == u"Thermal" ? tofd::Thermal : tofd::Grey)};
    com::invoke(com::qobjectOf(Tofd1.get()), td::Palette, com::CallKind::Let, palette);
    // 12
    in.EnableCoordinate(vb::True);
}

// The values are positional, so their order must stay that of the map's SetupScan call. Delay,
// range, probe delay and velocity are read from the instrument at each call, so a new Start picks
// up changes made since the page opened; the point count and region length remain those taken in
// AttachInspector().
std::vector<vb::Variant> InspForm::setupScanArguments()
{
    tmpl::Inspector& in = *m_inspector;
    return {int32_t(in.InchFactorString() == u"mm" ? tofd::Millimetres : tofd::Inches),
            singleOf(*in.param(u"Base2")),
            m_dravik->DisplayDelay()->Value(),
            m_dravik->Range()->Value(),
            m_pointCount,
            m_dravik->ProbeDelay()->Value(),
            m_dravik->USVelocity()->Value(),
            tmpl::insp::ToInteger(m_regionLength)};
}

void InspForm::setupScan()
{
    std::vector<vb::Variant> args = setupScanArguments();
    com::invokeByRef(com::qobjectOf(Tofd1.get()), td::SetupScan, com::CallKind::Method, args);
}

void InspForm::setTimer(bool on)
{
    const vb::Variant v[] = {vb::Bool(on)};
    com::invoke(com::qobjectOf(Timer1.get()), orwen::dispid::Enabled, com::CallKind::Let, v);
}

// Start and Stop replace each other, and Save, Exit and Back are disabled during a recording.
// Since recording() and Command1_Click() ask whether CmdStop is visible, changing its visibility
// elsewhere would also change what they take the state to be.
void InspForm::showRecording(bool on)
{
    window("CmdStop").setVisible(on);
    window("cmdStart").setVisible(!on);
    for (const char* name : {"cmdSave", "cmdExit", "cmdBack"})
        button(name)->setEnabled(vb::Bool(!on));
}

bool InspForm::recording() const
{
    // window() is not const, hence the cast; nothing is modified through it.
    return const_cast<InspForm*>(this)->window("CmdStop").Visible();
}

void InspForm::Form_Paint()
{
    if (takeFirstPaint())
        focus("cmdStart");
}

void InspForm::Form_Resize()
{
    // Moves the key buttons wholly out of view: one 81 wide gets left -181, so its right edge is
    // at -100.
    for (forms::CommandButton* b : {Command1, Command2})
        if (b)
            b->setLeft(-(b->Width() + 100));
    // Back is placed from the bottom edge and the others follow from it, so it has to move first.
    // With a height of 480 and buttons of 100 by 30, Back is at (2, 445), Exit at (105, 445) and
    // Start at (2, 410).
    forms::Control& back = window("cmdBack");
    back.Move(2, ScaleHeight() - back.Height() - 5);
    window("cmdExit").Move(back.Left() + back.Width() + 3, back.Top());
    forms::Control& start = window("cmdStart");
    start.Move(2, back.Top() - 5 - start.Height());
    window("cmdSave").Move(start.Left() + start.Width() + 3, start.Top());
    // Stop covers exactly the place of Start, as only one of the two is shown at a time.
    window("CmdStop").Move(start.Left(), start.Top());
    forms::Control& map = window("Tofd1");
    map.Move(ScaleWidth() - map.Width(), 2);
    // The six corners outline the 640 by 480 page less a rectangle 206 wide and 185 high at the
    // top left, where the small A-scan window lies.
    vb::Array<int16_t> x = vb::Array<int16_t>::fromVector({0, 206, 206, 640, 640, 0});
    vb::Array<int16_t> y = vb::Array<int16_t>::fromVector({185, 185, 0, 0, 480, 480});
    vb::Variant args[] = {vb::Variant(std::move(x)), vb::Variant(std::move(y)), int16_t(6)};
    vb::quietly([&] { com::invokeByRef(com::qobjectOf(Quillon1.get()), quillon::dispid::DrawFrame,
                                   com::CallKind::Method, args); });
}

void InspForm::cmdStart_Click()
{
    // A hidden Start button means a recording is running, so a call from a key cannot begin a
    // second one over it.
    if (!window("cmdStart").Visible())
        return;
    // A new scan replaces the one the map holds.
    if (!ConfirmDiscard())
        return;
    // Reached only once the old scan may go. The map is set up before StartScan, and the timer
    // comes on after both, so the first tick finds a map ready to take its trace.
    m_scan.cleared();
    Veltimer->StartMeasure();
    setupScan();
    com::invoke(com::qobjectOf(Tofd1.get()), td::StartScan, com::CallKind::Method);
    setTimer(true);
    m_busy = true;
    showRecording(true);
}

void InspForm::Timer1_Tick()
{
    // Both zero points default to 0; xZero stays so when the inspector is not this module's own
    // type.
    float xZero = 0, lZero = 0;
    if (auto* tofd = qobject_cast<Inspector*>(m_inspector))
        tofd->GetXZero(xZero);
    m_inspector->GetCoordZero(lZero);
    const TofdTrace t = TraceAt(Veltimer->XCoordinate(), Veltimer->LCoordinate(), xZero, lZero,
                                m_inspector->InchFactor(), m_inspector->param(u"AlongWeld")->integer());
    // Zeroed before each read, so if the instrument fills only part of the buffer, the rest does
    // not carry samples of the previous trace.
    std::fill_n(m_trace.data(), m_trace.count(), int16_t(0));
    m_dravik->GetAveragedAScan(m_trace);
    // Noted before the map call, so the scan already counts this trace if that call fails.
    m_scan.record(t.position, float(t.direction), tmpl::TraceClass(m_trace.span()));
    vb::Variant args[] = {t.position, t.direction, vb::Variant(m_trace)};
    com::invokeByRef(com::qobjectOf(Tofd1.get()), td::AddAScan, com::CallKind::Method, args);
}

void InspForm::CmdStop_Click()
{
    com::invoke(com::qobjectOf(Tofd1.get()), td::StopScan, com::CallKind::Method);
    Veltimer->StopMeasure();
    setTimer(false);
    showRecording(false);
    // Released last, so hot keys act again only when the map, the measuring and the timer have all
    // been stopped.
    m_busy = false;
}

void InspForm::focusMap()
{
    vb::quietly([&] { window("Tofd1").TrySetFocus(); });
}

void InspForm::cmdSave_Click()
{
    // A scan length of zero means there is nothing to write, so the operator gets a message
    // instead of the file dialog.
    if (!vb::CBool(com::invoke(com::qobjectOf(Tofd1.get()), td::ScanLength, com::CallKind::Get))) {
        forms::MsgBox(LangString(746), forms::vbExclamation, kTitle);
        m_busy = false;
        return;
    }
    fDlg->setAutoNamePrefix(LangString(682));
    fDlg->setDefaultExt(QStringLiteral("t06"));
    fDlg->setFilter(kSaveFilter);
    // Set while the dialog is open, so a hot key cannot start another save, a scan or the exit
    // behind it. Every way out of this method has to clear it again.
    m_busy = true;
    QString fileName;
    try {
        fileName = fDlg->ShowSave();
    } catch (...) {
        // A dialog that could not be shown must not leave the keys dead.
        m_busy = false;
        throw;
    }
    // An empty name means no file was chosen: nothing is written and m_scan is not marked as
    // saved.
    if (fileName.isEmpty()) {
        m_busy = false;
        focusMap();
        return;
    }
    forms::Screen.setMousePointer(forms::vbHourglass);
    // writeScan() reports a vb::Error itself instead of passing it on, so the pointer and m_busy
    // are reset after such a failure too.
    writeScan(fileName);
    forms::Screen.setMousePointer(forms::vbDefault);
    setTimer(false);
    focusMap();
    m_busy = false;
}

void InspForm::writeScan(const QString& fileName)
{
    // The data file is written beside the target and replaces it only once
    // it is whole and on the disk, so an earlier file of that name stays
    // until then; the map writes its scan into it once, from its memory.
    try {
        // The bounds are inclusive, giving 51 elements from 0 to 50.
        vb::Array<float> pr(0, 50);
        m_dravik->GetPRParArray(pr);
        const double firing = vb::CDbl(m_dravik->FiringLevel());
        // Packs the firing level into element 35 on top of its own value, in steps of ten. With 4
        // there and a level of 2, the result is 4 + (2 + 1) * 10 = 34; level 0 still adds 10.
        pr(35) = float(vb::Round(double(pr(35)) + (firing + 1) * 10));
        auto* tofd = qobject_cast<Inspector*>(m_inspector.data());
        if (!tofd)
            throw com::Error(vb::errObjectNotSet);
        tofd->SaveDataFile(fileName, com::qobjectOf(Tofd1.get()), pr);
        // Reached only after the file has been written, so a failed save leaves the scan unsaved
        // and ConfirmDiscard() can still ask about it.
        m_scan.savedTo(fileName, forms::Form::window());
    } catch (const vb::Error& e) {
        tmpl::ReportSaveFailure(*this, fileName, e, kTitle);
    }
}

bool InspForm::ConfirmDiscard()
{
    // The first callback stops the ticks when held is true and restarts them when it is false, but
    // only during a recording; without that test, an idle page would begin to add traces. The
    // second lets the question lead to the ordinary save.
    return m_scan.ConfirmDiscard(*this, [this](bool held) {
        if (recording())
            setTimer(!held);
    }, [this] { cmdSave_Click(); });
}

void InspForm::cmdBack_Click()
{
    if (!ConfirmDiscard())
        return;
    // The instrument is put back before the notifier is told, since that call leads away from this
    // page. Firing is left on here, unlike in cmdExit_Click(), which switches the coordinate off
    // instead.
    m_dravik->HidePRWindow();
    m_dravik->setAScanTOFDMode(vb::False);
    m_dravik->Fire(vb::True);
    m_appNotifier->DoBackStep();
}

void InspForm::cmdExit_Click()
{
    if (!ConfirmDiscard())
        return;
    m_dravik->HidePRWindow();
    m_dravik->setAScanTOFDMode(vb::False);
    m_inspector->EnableCoordinate(vb::False);
    m_appNotifier->DoExitApp();
}

void InspForm::Command1_Click()
{
    // One key serves both captions marked [ESC]: during a recording it only stops, and it takes a
    // second press to go back.
    if (window("CmdStop").Visible())
        CmdStop_Click();
    else
        cmdBack_Click();
}

void InspForm::Command2_Click()
{
    forms::Control* active = ActiveControl();
    if (!active)
        return;
    // Acts on whichever of Start and Stop has the focus; with the focus on another control, or on
    // none, nothing happens.
    if (active->Name() == u"cmdStart")
        vb::quietly([&] { cmdStart_Click(); });
    else if (active->Name() == u"CmdStop")
        vb::quietly([&] { CmdStop_Click(); });
}

void InspForm::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    // m_busy is set during a recording and during a save, so none of the keys below works then; a
    // recording has to be ended through Stop.
    if (m_busy)
        return;
    vb::quietly([&] {
        switch (KeyIndex) {
        case 12:
            cmdSave_Click();
            break;
        case tmpl::hkExit:
            cmdExit_Click();
            break;
        case tmpl::hkNext:
            cmdStart_Click();
            break;
        default:
            break;
        }
    });
}

void InspForm::WriteBack()
{
    // Comes before the inspector check, so measuring is stopped even on a page that was never
    // attached.
    vb::quietly([&] { Veltimer->StopMeasure(); });
    if (!m_inspector)
        return;
    m_inspector->EnableCoordinate(vb::False);
    m_inspector->SetAlarmSound(0);
}

} // namespace pesko06

#include "moc_inspform_tofd.cpp"
