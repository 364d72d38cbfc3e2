// The large panel's load, the binding of the parameters to its rows, the
// captions by language and the row focus.
#include "korin34pr.h"

#include "context.h"
#include "korin34dig.h"
#include "korin34pr_rules.h"
#include "panels/frmshared.h"
#include "panels/korin34pr_state.h"
#include "prproperty.h"
#include "dravik.h"
#include "windows.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/timer.h>
#include <ports/bus.h>
#include <print/printers.h>
#include <system/folders.h>
#include <system/paths.h>
#include <vb/filesystem.h>

#include <QDir>
#include <QFileInfo>

namespace dravik36 {

namespace {

constexpr auto kResultsRoot = u"C:\\Sorvik 2006 Results";
constexpr auto kDefaultResults = u"Korin 3-5 Pulser Receiver";

// The Windows path is translated to the host's form before the test; a plain file of that name
// doesn't count as a folder.
bool folderExists(const QString& windowsPath)
{
    return QFileInfo(sys::hostPath(windowsPath)).isDir();
}

void makeFolder(const QString& windowsPath)
{
    if (!folderExists(windowsPath))
        vb::MkDir(windowsPath);
}

} // namespace

// Rows and pages of every parameter, in the order they are bound.
const Korin34PR::Binding Korin34PR::kBindings[] = {
    {&Dravik::Gain, 0, {0, 2, 3, 4, 5, 6, 7, 8}},
    {&Dravik::Range, 1, {0, 5}},
    {&Dravik::USVelocity, 2, {0}},
    {&Dravik::DisplayDelay, 3, {0}},
    {&Dravik::Reject, 4, {0, 2, 8}},
    {&Dravik::Tuning, 0, {1}},
    {&Dravik::PulserMode, 1, {1}},
    {&Dravik::PulseWidth, 2, {1}},
    {&Dravik::Damping, 3, {1}},
    {&Dravik::PRF, 4, {1}},
    {&Dravik::BPF, 1, {2}},
    {&Dravik::Frequency, 2, {2}},
    {&Dravik::Display, 3, {2, 8}},
    {&Dravik::HighFFT, 2, {8}},
    {&Dravik::LowFFT, 1, {8}},
    {&Dravik::ProbeDelay, 3, {7}},
    {&Dravik::AStart, 2, {3, 6}},
    {&Dravik::AWidth, 3, {3}},
    {&Dravik::AThreshold, 4, {3}},
    {&Dravik::ASwitch, 1, {3}},
    {&Dravik::BStart, 2, {4}},
    {&Dravik::BWidth, 3, {4}},
    {&Dravik::BThreshold, 4, {4}},
    {&Dravik::BSwitch, 1, {4}},
    {&Dravik::SetupGate, 4, {5}},
    {&Dravik::AlarmSwitch, 2, {5}},
    {&Dravik::AlarmLogic, 3, {5}},
    {&Dravik::MeasValue, 1, {7}},
    {&Dravik::MeasMode, 2, {7}},
    {&Dravik::Angle, 4, {7}},
    {&Dravik::DacPoints, 3, {6}},
    {&Dravik::DacMode, 1, {6}},
    {&Dravik::DacCurve, 4, {6}},
};

// The board driver makes the library's own panel.
const WindowRegistration kPanelRegistration{[](Windows& w) {
    w.makeLargePanel = [] { return std::unique_ptr<LargePanel>(std::make_unique<Korin34PR>()); };
}};

Korin34PR::Korin34PR() : m_chimetEvents(new com::EventSink(this)) {}

// Unloads here, while the object is still a Korin34PR, so that its own Form_QueryUnload runs and
// releases the driver; in the base destructor the override would no longer be reached.
Korin34PR::~Korin34PR()
{
    if (isLoaded())
        Unload();
}

void Korin34PR::AttachDravik(Dravik* dravik)
{
    m_dravik = dravik;
}

// The controls the board driver takes load the panel, as touching them does.
_DPirel35* Korin34PR::Pirel35()
{
    Load();
    return m_Pirel35.get();
}

yarrow::_DYarrow* Korin34PR::SaveOpen()
{
    Load();
    return m_SaveOpen.get();
}

forms::CommandButton* Korin34PR::CmdDGS()
{
    Load();
    return m_CmdDGS;
}

forms::CommandButton* Korin34PR::CmdTbs()
{
    Load();
    return m_CmdTbs;
}

forms::CommandButton* Korin34PR::cmdDBMM()
{
    // Unlike the accessors above, this one doesn't load the panel; while it isn't loaded the
    // answer is null.
    return isLoaded() ? m_cmdDBMM : nullptr;
}

PRProperty* Korin34PR::prop(const com::Ref<_PRProperty>& parameter)
{
    // Every parameter of the boards is the library's own PRProperty.
    return static_cast<PRProperty*>(parameter.get());
}

int16_t Korin34PR::menuNo() const
{
    return MenuControl1->MenuNo();
}

void Korin34PR::setMenuNo(int16_t page)
{
    MenuControl1->setMenuNo(page);
}

// Sets up a fresh showing: folders, hot keys, shared panel state, parameter rows, captions and the
// read-out timer. m_dravik is used without a test, and closing sets it to null, so a load after a
// close needs AttachDravik again.
void Korin34PR::Form_Load()
{
    m_readoutShown = false; // new boxes: the first tick draws them
    auto& c = context();
    auto& panel = panelState();
    panelButtons().DBMMButton = m_cmdDBMM;
    m_Pirel35->setMeasUnit(c.UnitText);
    const QString word = m_dravik->ResFolder();
    // A folder word that fails the check is replaced, giving C:\Sorvik 2006 Results\Korin 3-5
    // Pulser Receiver.
    const QString resultsFolder = QString::fromUtf16(kResultsRoot) + u'\\' +
                                  (isPlainFolderWord(word) ? word : QString::fromUtf16(kDefaultResults));
    m_Pirel35->setColorScheme(c.AScanColorScheme);
    panelButtons().DeltaButton = CmdDelta;
    panel.AmpButton = CmdAmp;
    CmdDelta->setVisible(false);
    CmdAmp->setVisible(false);
    // The root comes first because the second folder lies inside it.
    makeFolder(QString::fromUtf16(kResultsRoot));
    makeFolder(resultsFolder);
    m_SaveOpen->setStartFolder(resultsFolder);

    m_zoomed = false;
    panel.HotKeysBlocked = false;
    takeHotKeysBack();
    m_protectHold = 0;
    // Timer1_Tick reads the protection port only if this test found the board; the rest of the
    // tick runs either way.
    panel.BoardPresent = ports::Inport(uint16_t(c.DravikBase + 11)) == 175;
    panel.DeltaSOpen = false;

    Move((forms::Screen.Width() - Width()) / 2, (forms::Screen.Height() - Height()) / 2);
    panel.DGSStepChoice = 2;
    // Must run before IniSurface, which sets the captions and the dB/mm button's visibility from
    // the driver, the menu page and the DAC mode.
    IniParameters();
    Timer1->setEnabled(true);
    IniSurface();
    m_printerInstalled = !print::Printers().isEmpty();
    if (!m_printerInstalled)
        CmdPrint->setEnabled(false);
    picAScan->Move(Pirel35Window->Left(), Pirel35Window->Top());
}

// Hands the panel's controls to the driver, then binds each parameter to its row and pages.
// Form_QueryUnload undoes both, so an addition here needs its counterpart there.
void Korin34PR::IniParameters()
{
    Dravik& d = *m_dravik;
    d.setMeasureDisplay(com::objectHandle(Measure));
    d.setAScanPicture(com::objectHandle(picAScan));
    d.setMyMenu(MenuControl1);
    d.setMyFFTPanel(FFTPanel1);
    FFTPanel1->setMyAscan(m_Pirel35);
    d.setAScan(m_Pirel35);
    d.setFreezeButton(com::objectHandle(CmdFreeze));
    d.setSpecialButton(com::objectHandle(m_CmdTbs));

    // DGS needs millimetres, the DGS table beside the library and the host's consent.
    QString folder = sys::libraryFolder(reinterpret_cast<const void*>(&isPlainFolderWord));
    // The separator is added only when absent, so that the table's relative path can be appended
    // directly.
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    const bool dgsTable = QFileInfo(sys::hostPath(folder + QStringLiteral("DGS\\dgstable.dat"))).isFile();
    if (context().UnitFactor != 1.0f || !dgsTable || !d.DGSEnabled())
        m_CmdDGS->setEnabled(false);

    d.setEnabled(vb::True);
    for (const Binding& b : kBindings) {
        PRProperty* p = prop((d.*b.parameter)());
        // The bounds are inclusive: Gain with its eight pages gets an array from 0 to 7.
        vb::Array<int16_t> pages(0, int32_t(b.pages.size()) - 1);
        int32_t i = 0;
        for (int16_t page : b.pages)
            pages(i++) = page;
        p->SetMenus(pages);
        // Several parameters share a row's three controls, and the page list tells them apart: in
        // row 0, Gain has page 0 and Tuning has page 1.
        p->bindParamControl(IParamControl[b.row]);
        p->bindCaptionLabel(Label[b.row]);
        p->bindValueDisplay(Picture[b.row]);
    }
    d.setMenuNo(0);
    // This reference holds the picture while the variant, built from the bare pointer, is passed
    // on.
    const com::Ref<com::IUnknown> picture = com::objectHandle(picAScan);
    d.InitializeFromRegistry(vb::Variant(picture.get()));
}

bool Korin34PR::german() const
{
    // The language is recognised by its own name in string 100, so changing that text changes this
    // test.
    return m_dravik->GetLangString(100) == u"Deutsch";
}

// Picks the string number for the freeze button. In German only the frozen state counts. Otherwise
// a frozen panel gives 109 for a Display value of 3 or more and 321 below it, and an unfrozen one
// gives 109 while PeakFrozen is set, else 108.
QString Korin34PR::freezeCaption() const
{
    Dravik& d = *m_dravik;
    int id;
    if (german())
        id = d.IsFreezed() ? 109 : 108;
    else if (d.IsFreezed())
        id = d.Display()->Value() >= 3 ? 109 : 321;
    else
        id = context().PeakFrozen ? 109 : 108;
    return d.GetLangString(id);
}

void Korin34PR::IniSurface()
{
    Dravik& d = *m_dravik;
    m_cmdDBMM->setCaption(QStringLiteral("dB/") + d.MetricSystem());
    // Both conditions are needed: DAC mode 3 on page 5 keeps the button hidden.
    m_cmdDBMM->setVisible(d.DacMode()->Value() == 3 && menuNo() == 6);
    CmdExit->setCaption(d.GetLangString(103));
    m_CmdDGS->setCaption(d.GetLangString(124));
    CmdSave->setCaption(d.GetLangString(125));
    CmdOpen->setCaption(d.GetLangString(126));
    CmdPrint->setCaption(d.GetLangString(127));
    CmdFreeze->setCaption(freezeCaption());
    const bool bold = !german();
    for (auto* b : {CmdExit, m_CmdDGS, CmdSave, CmdOpen, CmdPrint, CmdFreeze, m_CmdTbs})
        b->setFontBold(bold);
}

void Korin34PR::Form_Resize()
{
    // A resize brings the shown panel back; one still being set up stays hidden.
    if (Visible())
        Show();
}

void Korin34PR::takeHotKeysBack() { setHotKeySource(hotKeyManager()); }

void Korin34PR::setHotKeySource(QObject* source)
{
    // The old source is let go first, so two sources are never heard together. A null source
    // leaves the panel deaf while a dialog has the keypad.
    m_chimetEvents->disconnectAll();
    m_chimet = source;
    // By name: the notifier's key number arrives as whatever whole number it sends.
    if (source)
        m_chimetEvents->connect(source, u"HotKeyPressed", [this](std::span<const vb::Variant> args) {
            // A notification without a key number is dropped.
            if (!args.empty())
                m_chimet_HotKeyPressed(int16_t(vb::CInt(args[0])));
        });
}

// Finds the row by object identity; -1 tells the slots below that the sender is none of the row
// controls.
int Korin34PR::rowOf(QObject* paramControl) const
{
    for (int r = 0; r < kRows; ++r)
        if (com::qobjectOf(IParamControl[r].get()) == paramControl)
            return r;
    return -1;
}

void Korin34PR::paramControlUsed()
{
    const int row = rowOf(sender());
    if (row >= 0)
        focusRow(row);
}

void Korin34PR::paramControlRightClick()
{
    const int row = rowOf(sender());
    if (row >= 0)
        showHelp(rowTopic(row, true));
}

void Korin34PR::focusRow(int row)
{
    Picture[row]->TrySetFocus();
}

void Korin34PR::rowFocusChanged(int row, bool focused)
{
    Label[row]->setForeColor(focused ? gdi::RGB(255, 255, 255) : gdi::RGB(255, 255, 0));
}

} // namespace dravik36

#include "moc_korin34pr.cpp"
