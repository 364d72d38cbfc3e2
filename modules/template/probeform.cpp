/*
 * Lets the operator choose, adjust and store a probe's delay, angle and X-value, with one .pr1
 * file per probe in the probe folder. Form_Load finds the folder and fills the list, so it must
 * come before AttachInspector, which takes the starting values from the parameters or, in DGS
 * mode, partly from the instrument. List choices and spinner steps then change m_delay, m_angle
 * and m_xValue, which the value pictures draw. SaveProbe, run by Next and Back, writes them to the
 * file and then to the Inspector's parameters; Exit leaves without it.
 */
#include "probeform.h"

#include "probefile.h"

#include "inspector.h"
#include "latebound.h"
#include "module.h"
#include "moduleclass.h"
#include "module1.h"
#include "pagelook.h"
#include "scangeometry.h"
#include "sketches.h"

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/site.h>
#include <forms/timer.h>
#include <instrument/interface/dravik36.h>
#include <outside/brantle06/interface/brantle06.h>
#include <system/folders.h>
#include <vb/error.h>
#include <vb/files.h>
#include <vb/filesystem.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/strings.h>

#include <array>
#include <cmath>
#include <optional>

namespace tmpl {

namespace {

// The step table: coarse, medium, fine.
constexpr std::array<float, 3> kDelaySteps = {1.0f, 0.1f, 0.01f};
// Indexed by m_setupStep like the delay steps, so the three tables must keep the same order; index
// 1, set by Form_Load, gives 0.1 µs, 5 degrees and 5 mm.
constexpr std::array<int16_t, 3> kAngleSteps = {10, 5, 1};
constexpr std::array<float, 3> kXValueSteps = {10, 5, 1};

// Empty means that no other folder is set. The text is thread_local, so a folder set on one thread
// is not seen by a page running on another.
QString& folderOverride()
{
    static thread_local QString folder;
    return folder;
}

} // namespace

// An error from Dir, such as for a drive that is not there, counts as a missing folder, so callers
// need no handler of their own.
static bool ProbeFolderExists(const QString& path)
{
    try {
        return !vb::Dir(path, vb::vbDirectory).isEmpty();
    } catch (const vb::Error&) {
        return false;
    }
}

QString MakeProbeFolder()
{
    QString folder = ProbeFolder();
    // The existence test and MkDir get the folder without its trailing backslash; the return puts
    // it back, whether or not the folder could be made.
    if (folder.endsWith(u'\\'))
        folder.chop(1);
    if (!ProbeFolderExists(folder)) {
        try {
            vb::MkDir(folder);
        } catch (const vb::Error&) {
            // No message: the list stays empty and a save fails later.
        }
    }
    return folder + u'\\';
}

QString ProbeFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    // The address of this very function tells which loaded library the code lives in, so the
    // folder is the module's and not that of the program that loaded it.
    QString folder = sys::libraryFolder(reinterpret_cast<const void*>(&ProbeFolder));
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    return folder + QStringLiteral("prb\\");
}

// Adds the backslash that ProbeFolder's callers count on when they append a file name; an empty
// text stays empty, as that is the mark for the default folder. A page keeps the folder it found
// in Form_Load, so set this before the page loads.
void setProbeFolder(const QString& windowsFolder)
{
    QString f = windowsFolder;
    if (!f.isEmpty() && !f.endsWith(u'\\'))
        f += u'\\';
    folderOverride() = f;
}

ProbeForm::ProbeForm(Module& module) : StepPage(module, QStringLiteral("ProbeForm")) {}
ProbeForm::~ProbeForm() = default;

// The names given here are the keys by which SetCaptions, focusOrder, enterTargets and focus find
// the controls, so a renamed control must be renamed there too. The English captions are only
// placeholders until SetCaptions puts the language's texts over them.
void ProbeForm::design()
{
    designPage(QStringLiteral("Probe"), 6390, 6735);
    // The order is Next, Back, Exit, which is why button 2 stands before button 1.
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton1"), QStringLiteral("CmdButton3"));
    const gdi::FontDesc bold8 = boldFont(QStringLiteral("Arial"), 8.25f);
    const gdi::FontDesc bold12 = boldFont(QStringLiteral("Arial"), 12.0f);

    auto plainLabel = [&](const char* name, const char* text, double l, double t, double w, double h) {
        auto* c = add<forms::Label>(QString::fromLatin1(name));
        c->setCaption(QString::fromLatin1(text));
        c->Move(l, t, w, h);
        c->setBackStyle(0);
        c->setForeColor(kNavyText);
        c->setFont(bold8);
        return c;
    };
    auto caption = [&](const char* name, const char* text, double l, double t, double w, double h) {
        auto* c = addValueCaption(QString::fromLatin1(name), l, t, w, h);
        c->setCaption(QString::fromLatin1(text));
        return c;
    };
    auto picture = [&](const char* name, double l, double t) {
        return addValuePicture(QString::fromLatin1(name), l, t, 1395, 375, bold12);
    };
    auto spin = [&](const char* name, double l, double t) { return placeSpin(QString::fromLatin1(name), l, t, true); };
    auto sketch = [&](const char* name, double l, double t, const QImage& image) {
        const QString n = QString::fromLatin1(name);
        auto p = placeSketch(n, l, t, 1335, 1335, image);
        detachOnFocus(*controlNamed(n));
        return p;
    };

    Label6 = plainLabel("Label6", "Probe:", 1560, 150, 1530, 240);
    EditBox1 = placeEditBox(QStringLiteral("EditBox1"), 1508, 390, 1635, 315);
    Label1 = caption("Label1", "Select Probe:", 3248, 165, 1635, 255);
    Combo1 = add<forms::ComboBox>(QStringLiteral("Combo1"));
    Combo1->Move(3248, 390, 1635, 315);
    Combo1->setStyle(2);
    // Sorted, so the first probe listed, on which AttachInspector falls back, is the first by name
    // and not the first the folder search happens to find.
    Combo1->setSorted(true);
    Combo1->setBackColor(kValueBack);
    Combo1->setForeColor(kNavyText);
    Combo1->setFont(bold8);
    detachOnFocus(*Combo1);
    Label4 = caption("Label4", "Probe Delay", 2378, 885, 1395, 255);
    Picture5 = picture("Picture5", 2378, 1125);
    ISpin1 = spin("ISpin1", 3758, 885);
    TTPic1 = sketch("TTPic1", 1658, 1590, ProbeAngleSketch());
    TTPic2 = sketch("TTPic2", 3398, 1590, ProbeXValueSketch());
    CmdButton1 = placeCmdButton(QStringLiteral("CmdButton1"), 45, 2025, 1395, 525);
    CmdButton2 = placeCmdButton(QStringLiteral("CmdButton2"), 4920, 2025, 1395, 525);
    Label2 = caption("Label2", "Angle (A)", 1508, 2970, 1395, 255);
    Picture1 = picture("Picture1", 1508, 3210);
    ISpin2 = spin("ISpin2", 2888, 2970);
    Label3 = caption("Label3", "X-Value (XV)", 3248, 2970, 1380, 255);
    Picture4 = picture("Picture4", 3248, 3210);
    ISpin3 = spin("ISpin3", 4628, 2970);
    CmdButton3 = placeCmdButton(QStringLiteral("CmdButton3"), 45, 3510, 1395, 525);
    Label5 = placeSteps(QStringLiteral("Label5"), 1508, 3765, bold8, true);
    placeKeyboard(188, 4350, 6015, 2370);
    addKeyButtons(4920, 3510);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));

    connect(Picture1, &forms::PictureBox::Paint, this, &ProbeForm::Picture1_Paint);
    connect(Picture4, &forms::PictureBox::Paint, this, &ProbeForm::Picture4_Paint);
    connect(Picture5, &forms::PictureBox::Paint, this, &ProbeForm::Picture5_Paint);
    // The numbers of pictures, spinners and labels do not run in step: Picture1 goes with ISpin2
    // (angle), Picture4 with ISpin3 (X-value) and Picture5 with ISpin1 (delay). Each picture
    // shares its spinner's handlers, so both ways of stepping obey the same bounds.
    bindValuePicture(*Picture1, *Label2, [this] { ISpin2_ValueUp(); }, [this] { ISpin2_ValueDown(); });
    bindValuePicture(*Picture4, *Label3, [this] { ISpin3_ValueUp(); }, [this] { ISpin3_ValueDown(); });
    bindValuePicture(*Picture5, *Label4, [this] { ISpin1_ValueUp(); }, [this] { ISpin1_ValueDown(); });
    bindListCaption(*Label1, *Combo1);
    // Must follow bindListCaption, whose Click connection it takes away. The null slot drops every
    // connection from this label's Click to the page, so another Click handler for Label1 would
    // have to be connected after it.
    if (!module().identity().probeCaptionClickFocuses)
        QObject::disconnect(Label1, &forms::Control::Click, this, nullptr);
    labelFocuses(*Label6, QStringLiteral("EditBox1"));
    connect(Combo1, &forms::Control::Click, this, &ProbeForm::Combo1_Click);
}

void ProbeForm::Form_Load()
{
    centre();
    // The folder has to be known before FillComboBox searches it.
    m_probeFolder = MakeProbeFolder();
    FillComboBox();
    // Step index and option button must agree: index 1 is the medium step, and Option2 is the
    // middle button.
    m_setupStep = 1;
    Option2->setValue(true);
    LoadSteps();
    SetCaptions();
}

// Lists the files' names in capitals without their extension: abc.pr1 becomes ABC. Combo1_Click
// builds the path from the entry again, which works because Windows file names ignore case. If the
// search fails, the list stays empty.
void ProbeForm::FillComboBox()
{
    Combo1->Clear();
    QString name;
    try {
        name = vb::Dir(m_probeFolder + QStringLiteral("*.pr1"));
    } catch (const vb::Error&) {
        return;
    }
    // Dir without an argument goes on with the search begun above, so nothing in this loop may
    // start another Dir search, ProbeFolderExists included.
    while (!name.isEmpty()) {
        Combo1->AddItem(name.left(name.size() - 4).toUpper());
        name = vb::Dir();
    }
}

void ProbeForm::SetCaptions()
{
    Option1->setCaption(LangString(375));
    Option2->setCaption(LangString(374));
    Option3->setCaption(LangString(373));
    // The buttons are held as bare IUnknown references without a caption setter, so they are
    // reached by name.
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    setCaptionOf(QStringLiteral("CmdButton1"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton3"), exitCaption());
    Label5->setCaption(LangString(376));
    Label3->setCaption(LangString(124));
    Label2->setCaption(LangString(123));
    Label6->setCaption(LangString(122));
    Label1->setCaption(LangString(396));
    Label4->setCaption(LangString(397));
}

// The name box is locked rather than disabled, and editLocked reads that state back: SaveProbe and
// canCycleTo use it as their sign of DGS mode. ISpin3 and Picture4 are left out because the
// X-value stays adjustable.
void ProbeForm::setDGSControls(bool dgs)
{
    letProperty(EditBox1, u"Locked", vb::Bool(dgs));
    for (forms::Control* c : {static_cast<forms::Control*>(Combo1), static_cast<forms::Control*>(Picture1),
                              static_cast<forms::Control*>(Picture5)})
        c->setEnabled(!dgs);
    ISpin1->setEnabled(vb::Bool(!dgs));
    ISpin2->setEnabled(vb::Bool(!dgs));
}

void ProbeForm::AttachInspector(Inspector& TheInspector)
{
    const ProbeLimits lim = limits();
    m_inspector = &TheInspector;
    // Without an instrument the page works as outside DGS mode.
    const bool dgs = m_dravik && bool(m_dravik->DGSMode());
    if (dgs) {
        m_delay = vb::Round(m_dravik->ProbeDelay()->Value(), 2);
        // Held to the range of int16_t first, since converting a float outside that range is
        // undefined in C++. The page's own angle bounds are not applied to the instrument's angle.
        m_angle = int16_t(bounded(vb::Round(m_dravik->Angle()->Value()), -32768, 32767));
        // The bounds go onto the parameter before it is read, so these two lines must keep their
        // order.
        BringWithin(m_inspector->ProbeXValue(), lim.xValueMin, lim.xValueMax);
        m_xValue = m_inspector->ProbeXValue()->single();
        m_probeName = vb::Trim(m_dravik->DGSProbName());
    } else {
        BringWithin(m_inspector->ProbeDelay(), lim.delayMin, lim.delayMax);
        m_delay = vb::Round(m_inspector->ProbeDelay()->single(), 2);
        m_angle = keepInRange(*m_inspector->ProbeAngle(), lim.angleMin, lim.angleMax);
        BringWithin(m_inspector->ProbeXValue(), lim.xValueMin, lim.xValueMax);
        m_xValue = m_inspector->ProbeXValue()->single();
        m_probeName = m_inspector->ProbeName()->text();
    }
    setDGSControls(dgs);
    setEditText(m_probeName);

    const QString wanted = m_probeName.toUpper();
    for (int i = 0; i < Combo1->ListCount(); ++i)
        if (Combo1->List(i).toUpper() == wanted) {
            // Setting the index raises Click. The flag makes Combo1_Click return at once, so the
            // values just taken are not replaced by those in the file. The fallback to the first
            // entry further down leaves the flag off, because there the click is meant to load the
            // file.
            m_selecting = true;
            Combo1->setListIndex(i);
            m_selecting = false;
            break;
        }
    // Outside DGS mode a probe that is not listed gives way to the first one
    // listed; an empty list keeps the parameters' values. In DGS mode the
    // instrument's probe stays whatever the list holds, unless the page
    // selects the first one there as well.
    if ((!dgs || selectsFirstInDgs()) && Combo1->ListIndex() < 0 && Combo1->ListCount() > 0)
        Combo1->setListIndex(0);
    Picture1->Refresh();
    Picture4->Refresh();
    Picture5->Refresh();

    connectHotKeys();
    Combo1->TrySetFocus();
}

// Loads the chosen file into the page only; the parameters stay as they are until SaveProbe.
// Nothing is changed before the file has passed both tests, so after the message the page still
// holds its former values.
void ProbeForm::Combo1_Click()
{
    const ProbeLimits lim = fileLimits();
    if (m_selecting || Combo1->ListIndex() < 0)
        return;
    const QString entry = Combo1->List(Combo1->ListIndex());
    const auto records = ReadProbeRecords(m_probeFolder + entry + QStringLiteral(".pr1"));
    // The test sees the values as stored, before rounding and bounds, so a derived page can refuse
    // a file whose values would otherwise be pulled into range. With the default bounds a stored
    // angle of 80 would become 75.
    if (!records || !takesProbeValues(records->angle, records->xValue)) {
        forms::MsgBox(QStringLiteral("The Probe File is missing or corrupted!"), forms::vbCritical | forms::vbOKOnly,
                      kSystemTitle);
        return;
    }
    const ProbeValues values = ProbeValuesWithin(*records, lim);
    m_delay = values.delay;
    m_xValue = values.xValue;
    m_angle = values.angle;
    setEditText(entry);
    Picture1->Refresh();
    Picture4->Refresh();
    Picture5->Refresh();
}

// The step handlers call this before they step, so it also runs when the value already stands at
// its bound. A step may come before AttachInspector, hence the test of m_inspector.
void ProbeForm::Spin_Change()
{
    if (m_inspector && module().identity().probeSpinClearsWeldPosition)
        m_inspector->SetWeldPositionSet(0);
}

void ProbeForm::ISpin1_ValueUp()
{
    const ProbeLimits lim = limits();
    Spin_Change();
    // 0.1 and 0.01 have no exact float form. Rounding after every step keeps the error from adding
    // up and lets ProbeFileValid compare the delay with ==.
    m_delay = vb::Round(SteppedWithin(m_delay, true, kDelaySteps[size_t(m_setupStep)], lim.delayMin, lim.delayMax), 2);
    stepped(*Picture5);
}

void ProbeForm::ISpin1_ValueDown()
{
    const ProbeLimits lim = limits();
    Spin_Change();
    m_delay = vb::Round(SteppedWithin(m_delay, false, kDelaySteps[size_t(m_setupStep)], lim.delayMin, lim.delayMax), 2);
    stepped(*Picture5);
}

void ProbeForm::ISpin2_ValueUp()
{
    const ProbeLimits lim = limits();
    Spin_Change();
    // The bounds are int16_t themselves, so an angle held within them fits the cast.
    m_angle = int16_t(SteppedWithin(m_angle, true, kAngleSteps[size_t(m_setupStep)], lim.angleMin, lim.angleMax));
    stepped(*Picture1);
}

void ProbeForm::ISpin2_ValueDown()
{
    const ProbeLimits lim = limits();
    Spin_Change();
    m_angle = int16_t(SteppedWithin(m_angle, false, kAngleSteps[size_t(m_setupStep)], lim.angleMin, lim.angleMax));
    stepped(*Picture1);
}

void ProbeForm::ISpin3_ValueUp()
{
    const ProbeLimits lim = limits();
    Spin_Change();
    // The X-value taken from the parameter may have a fraction; a step makes it whole, as the file
    // stores it.
    m_xValue =
        vb::Round(SteppedWithin(m_xValue, true, kXValueSteps[size_t(m_setupStep)], lim.xValueMin, lim.xValueMax));
    stepped(*Picture4);
}

void ProbeForm::ISpin3_ValueDown()
{
    const ProbeLimits lim = limits();
    Spin_Change();
    m_xValue =
        vb::Round(SteppedWithin(m_xValue, false, kXValueSteps[size_t(m_setupStep)], lim.xValueMin, lim.xValueMax));
    stepped(*Picture4);
}

QString ProbeForm::angleText() const
{
    return vb::CStr(m_angle) + QStringLiteral(" deg");
}

QString ProbeForm::delayText() const
{
    return vb::CStr(vb::Round(m_delay, 2)) + QStringLiteral(" µs");
}

// m_xValue stays in millimetres and only the text is converted: 13 mm at 25.4 mm to the inch is
// 0.5118 and shows as 0.51 in. Before AttachInspector there is no unit to ask for, so millimetres
// are shown.
QString ProbeForm::xValueText() const
{
    if (!m_inspector || m_inspector->InchFactorString() == u"mm")
        return vb::CStr(vb::Round(m_xValue)) + QStringLiteral(" mm");
    return vb::CStr(vb::Round(m_xValue / m_inspector->InchFactor(), 2)) + QStringLiteral(" in");
}

void ProbeForm::Picture1_Paint()
{
    printCentred(*Picture1, angleText());
}

void ProbeForm::Picture4_Paint()
{
    printCentred(*Picture4, xValueText());
}

void ProbeForm::Picture5_Paint()
{
    printCentred(*Picture5, delayText());
}

// The edit box is known only as IUnknown, so its properties are read and set late bound, by name.
QString ProbeForm::editText() const
{
    return vb::CStr(getProperty(EditBox1, u"Text"));
}

void ProbeForm::setEditText(const QString& text)
{
    letProperty(EditBox1, u"Text", text);
}

bool ProbeForm::editLocked() const
{
    return bool(vb::CBool(getProperty(EditBox1, u"Locked")));
}

// An empty text passes, as the loop finds nothing to refuse; SaveProbe therefore tests for the
// empty name first. The name becomes part of a file path there.
bool ProbeForm::IsValidName(const QString& Text) const
{
    for (QChar c : Text)
        if (!IsValidNameChar(c))
            return false;
    return true;
}

// Answers whether the file already holds the page's values, not merely whether it can be read. The
// stored values are rounded as the page rounds them: a stored delay of 4.404 equals a page delay
// of 4.4.
bool ProbeForm::ProbeFileValid(const QString& path)
{
    const auto r = ReadProbeRecords(path);
    return r && vb::Round(r->delay, 2) == m_delay && vb::Round(r->angle) == float(m_angle)
           && vb::Round(r->xValue) == m_xValue;
}

// Works in the order name, file, parameters, and each refusal returns before the parameters are
// touched, so the page stays open with nothing handed over. AttachInspector must have run, since
// the values go out through m_inspector.
bool ProbeForm::SaveProbe()
{
    // One box at a time: a key pressed at a box below waits for its answer.
    const HotKeysAtRest resting(hotKeySource());
    const QString name = vb::Trim(editText());
    // The trimmed name goes back into the box, so the operator sees the name that is stored.
    setEditText(name);
    if (name.isEmpty()) {
        forms::MsgBox(QStringLiteral("Please specify the Probe Name!"), forms::vbExclamation | forms::vbOKOnly, kSystemTitle);
        focus("EditBox1");
        return false;
    }
    if (!IsValidName(name)) {
        forms::MsgBox(QStringLiteral("Illegal Probe Name!\r\nPlease use the A-Z, a-z, 0-9 characters or '-' sign"),
                      forms::vbExclamation | forms::vbOKOnly, kSystemTitle);
        focus("EditBox1");
        return false;
    }
    const QString path = m_probeFolder + name + QStringLiteral(".pr1");
    // A new name is written, and a file that already holds these values is left alone. A file with
    // other values is overwritten after a question, or without one when the box is locked, as the
    // operator could not type another name then.
    bool write = true;
    if (ProbeFileExists(path)) {
        if (ProbeFileValid(path)) {
            write = false;
        } else if (!editLocked()) {
            const int answer = forms::MsgBox(QStringLiteral("The Probe with the specified name already exists in the "
                                                            "database. Do you wish to overwrite the existing probe "
                                                            "settings?"),
                                             forms::vbQuestion | forms::vbYesNo, kSystemTitle);
            if (answer != forms::vbYes)
                return false;
        }
    }
    if (write) {
        // Written beside the old file and put in its place when closed, so a
        // failed write keeps the probe that was there.
        try {
            // Put writes a value in the size of its type and a record holds a four-byte single, so
            // the angle is turned from int16_t into a float; without the cast only two bytes would
            // be written.
            WriteProbeFile(path, [&](int16_t f) {
                vb::Put(f, 14, m_delay);
                vb::Put(f, 15, vb::Round(m_xValue));
                vb::Put(f, 16, float(m_angle));
            });
        } catch (const vb::Error&) {
            // The base page answers true after its message, so the values still reach the
            // parameters; a derived page that answers false keeps the operator here.
            if (!ProbeFileNotWritten())
                return false;
        }
    }
    m_inspector->ProbeName()->setValue(vb::Variant(name));
    m_inspector->ProbeAngle()->setValue(vb::Variant(m_angle));
    m_inspector->ProbeDelay()->setValue(vb::Variant(m_delay));
    m_inspector->ProbeXValue()->setValue(vb::Variant(m_xValue));
    return true;
}

bool ProbeForm::ProbeFileNotWritten()
{
    forms::MsgBox(QStringLiteral("The probe file could not be written!"), forms::vbExclamation | forms::vbOKOnly,
                  kSystemTitle);
    return true;
}

// Back stores the probe just as Next does, and a refused save stops either move.
void ProbeForm::CmdButton1_Click()
{
    if (SaveProbe())
        m_appNotifier->DoBackStep();
}

void ProbeForm::CmdButton2_Click()
{
    if (SaveProbe())
        m_appNotifier->DoNextStep();
}

void ProbeForm::CmdButton3_Click()
{
    m_appNotifier->DoExitApp();
}

// EditBox1 stays in the list in DGS mode too; canCycleTo passes over it while it is locked.
QStringList ProbeForm::focusOrder() const
{
    return {QStringLiteral("Picture1"), QStringLiteral("Picture4"), QStringLiteral("CmdButton3"),
            QStringLiteral("Option1"),  QStringLiteral("Option2"),  QStringLiteral("Option3"),
            QStringLiteral("EditBox1"), QStringLiteral("Combo1"),   QStringLiteral("Picture5"),
            QStringLiteral("CmdButton1"), QStringLiteral("CmdButton2")};
}

bool ProbeForm::canCycleTo(forms::Control& control) const
{
    if (control.Name() == u"EditBox1" && editLocked())
        return false;
    return WizardPage::canCycleTo(control);
}

QStringList ProbeForm::enterTargets() const
{
    return {QStringLiteral("CmdButton1"), QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"),
            QStringLiteral("Option1"),    QStringLiteral("Option2"),    QStringLiteral("Option3")};
}

} // namespace tmpl

#include "moc_probeform.cpp"
