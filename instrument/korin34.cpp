// The board driver: construction, initialisation, the registry store and
// the routing of Dravik's members to the board objects and the A-scan control.
#include "korin34.h"

#include "context.h"
#include "korin34dig.h"
#include "korin34pul.h"
#include "korin34rec.h"
#include "prmodule.h"
#include "windows.h"
#include "controlaccess.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <vb/rounding.h>

namespace dravik36 {

using namespace reg;

namespace {

// Shared by the getters further down that hand out a board's parameter: the board returns a plain
// pointer, and this turns it into the Param type the interface promises.
Dravik::Param param(PRProperty* p)
{
    return Dravik::Param(p);
}

// HKEY_LOCAL_MACHINE\Software\Sorvik2006[\sub], created when missing; HKEY_NULL on failure.
HKEY openSettingsKey(const QString& sub)
{
    // With sub "Korin34" the path becomes the root, a backslash and Korin34. With an empty sub no
    // backslash is added and the root key itself is opened, which SaveToRegistry relies on to read
    // the unit system.
    QString path = QString::fromUtf16(kSettingsRoot);
    if (!sub.isEmpty())
        path += QLatin1Char('\\') + sub;
    HKEY key = HKEY_NULL;
    // The key is opened for reading and writing, since loading and saving share this helper. The
    // caller owns the handle and has to close it with RegCloseKey.
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return HKEY_NULL;
    return key;
}

} // namespace

// Defined here because delete needs the complete type, and the header only forward-declares
// Korin34Dig.
void Korin34::DigitalDeleter::operator()(Korin34Dig* p) const
{
    delete p;
}

// Sets defaults only and creates no board; that is left to Initialize. Much of what is set lives
// in the shared LibraryContext, so constructing a driver also resets that state for everything
// else that reads the context.
Korin34::Korin34()
{
    LibraryContext& c = context();
    allowSmallZoom_ = vb::False;
    c.PeakFrozen = false;
    panelButtons().DeltaButton = nullptr;
    extAppID_ = 99;
    resFolder_.clear();
    c.GainChanging = false;

    regKeyName_ = QStringLiteral("Korin34");
    c.DGSEnabled = true;
    c.BoardName = QStringLiteral("Korin3-5");
    specialCaption_.clear();

    dravikBase_ = 800;
    // The context holds a copy of the base address. Initialize updates both together when it is
    // given a new one, and any other change has to do the same.
    c.DravikBase = dravikBase_;
    adcBase_ = 576;

    // The language handle comes from the context at construction. Zero means no language library,
    // and text() then falls back to the built-in English strings.
    multilanguageID_ = c.LanguageLibrary;
    c.NoticeLangHandle = multilanguageID_;

    menuNo_ = 0;
    enabled_ = vb::True;
    c.GainFrozen = false;

    c.HelpUnavailable = true;
    c.ShowLangButton = true;
}

Korin34::~Korin34()
{
    context().BoardName.clear();
    // The windows go before the boards: an A-scan window forgets its control on the digitizer as it unloads.
    releaseLargePanel();
    releaseAScanWindow();
    releaseBoards();
    m_mymenuRef.reset();
    FrzButtonRef.reset();
    FrzButton = nullptr;
    DGSButton = nullptr;
    dgsSetup_.reset();
    specialPic_.reset();
}

// Serves both the destructor and a repeated Initialize, so it has to work when no board exists
// yet. The digitizer's signals are cut before it is deleted, so that nothing it emits while going
// down reaches the driver's slots.
void Korin34::releaseBoards()
{
    // The digitizer goes first: it holds the receiver's gain parameter and the A-scan control.
    if (m_myDigital)
        disconnect(m_myDigital.get(), nullptr, this, nullptr);
    m_myDigital.reset();
    m_myPulser.reset();
    m_myResiver.reset();
}

// Indexed directly by the port code, not by position in the list: code 32 gives "500 W" and code
// 62, the last index, gives "25 W". Codes missing from the table keep an empty string, so a caller
// has to expect blank text.
const std::array<QString, 63>& Korin34::DampingTexts()
{
    static const std::array<QString, 63> texts = [] {
        std::array<QString, 63> t;
        const std::pair<int, const char*> table[] = {
            {0, "1000 W"}, {32, "500 W"}, {16, "320 W"}, {48, "240 W"}, {8, "180 W"}, {40, "150 W"},
            {24, "130 W"}, {56, "115 W"}, {4, "90 W"}, {20, "76 W"}, {12, "65 W"}, {28, "56 W"},
            {2, "45 W"}, {50, "40 W"}, {26, "35 W"}, {22, "30 W"}, {62, "25 W"}, {49, "20 W"},
            {21, "17 W"}, {51, "15 W"}, {7, "13 W"},
        };
        for (const auto& [code, text] : table)
            t[size_t(code)] = QString::fromLatin1(text);
        return t;
    }();
    return texts;
}

// Code 0 is "OFF", codes 1 to 15 stay empty, and 16 to 31 take the inductances in falling order:
// 16 gives 78 µH, 17 gives 73 µH and 31 gives 2 µH.
const std::array<QString, 32>& Korin34::TuningTexts()
{
    static const std::array<QString, 32> texts = [] {
        std::array<QString, 32> t;
        t[0] = QStringLiteral("OFF");
        const int microhenry[] = {78, 73, 68, 63, 56, 51, 46, 41, 39, 34, 29, 24, 17, 12, 7, 2};
        for (int i = 0; i < 16; ++i)
            t[size_t(16 + i)] = QString::number(microhenry[i]) + QStringLiteral(" µH");
        return t;
    }();
    return texts;
}

// Codes 0 to 107 step down by 5 nS from 600: code 100 gives 600 - 500 = 100 nS and code 107 gives
// 65 nS. Above that only the four spike codes have text, and the other entries are empty.
const std::array<QString, 256>& Korin34::PulseWidthTexts()
{
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> t;
        for (int i = 0; i <= 107; ++i)
            t[size_t(i)] = QString::number(600 - 5 * i) + QStringLiteral(" nS");
        t[108] = QStringLiteral("Spike (250 µJ)");
        t[112] = QStringLiteral("Spike (160 µJ)");
        t[114] = QStringLiteral("Spike (90 µJ)");
        t[117] = QStringLiteral("Spike (40 µJ)");
        return t;
    }();
    return texts;
}

// Picks the text for the operator: the library string with this number when a language handle is
// set, otherwise the English text the caller supplies. Both have to be kept in step when a caption
// changes.
QString Korin34::text(int id, const QString& builtIn) const
{
    return multilanguageID_ != 0 ? LoadLangString(multilanguageID_, id) : builtIn;
}

// Null both before Initialize and while the digitizer has no control attached. Methods that go
// through here can therefore answer with a default, where those using need() raise an error.
_DPirel35* Korin34::aScan() const
{
    return m_myDigital ? m_myDigital->AScan().get() : nullptr;
}

// ---------------------------------------------------------------------------
// Initialisation and the registry

void Korin34::Initialize(const vb::Variant& RegistryKey, const vb::Variant& DravikBaseAddress,
                         const vb::Variant& ADCBaseAddress)
{
    // An omitted argument keeps the present value, which is the constructor's default or what an
    // earlier call or setRegKeyName left. The key name has to be settled before the registry is
    // read at the end.
    if (!vb::IsMissing(RegistryKey))
        regKeyName_ = vb::CStr(RegistryKey);
    if (!vb::IsMissing(DravikBaseAddress)) {
        dravikBase_ = vb::CInt(DravikBaseAddress);
        context().DravikBase = dravikBase_;
    }
    if (!vb::IsMissing(ADCBaseAddress))
        adcBase_ = vb::CInt(ADCBaseAddress);

    // Makes a second Initialize possible: the old boards are gone before new ones are built.
    // Parameter pointers taken from the old boards must not be used after this.
    releaseBoards();
    // The DGS and store parts come from optional factories in windows(). Without a factory the
    // digitizer simply runs without that part being set here.
    m_myDigital.reset(new Korin34Dig);
    if (windows().makeDigitizerDGS)
        m_myDigital->setDGS(windows().makeDigitizerDGS(*m_myDigital));
    if (windows().makeDigitizerStore)
        m_myDigital->setStore(windows().makeDigitizerStore(*m_myDigital));
    // The string is the prefix of the private slots, as in m_myDigital_ChangeOccured. Renaming a
    // slot or changing the prefix on one side alone breaks the match between them.
    com::connectEvents(m_myDigital.get(), this, u"m_myDigital");
    m_myPulser = std::make_unique<Korin34Pul>();
    com::connectEvents(m_myPulser.get(), this, u"m_myPulser");
    m_myResiver = std::make_unique<Korin34Rec>();
    com::connectEvents(m_myResiver.get(), this, u"m_myResiver");

    // The pulser's parameters write the repetition counter on the digitizer board as they are made.
    m_myPulser->m_ADBase = adcBase_;
    m_myPulser->setBaseAddress(dravikBase_);
    // Pulser and receiver share one base address, while the digitizer has its own in adcBase_.
    m_myResiver->setBaseAddress(dravikBase_);
    m_myDigital->setBaseAddress(adcBase_);

    // The digitizer works with the receiver's own gain parameter instead of a copy. This is why
    // the receiver must exist by now and must outlive the digitizer, the order releaseBoards
    // keeps.
    m_myDigital->setGainProperty(m_myResiver->Gain());

    m_myPulser->setLangHandle(multilanguageID_);
    m_myResiver->setLangHandle(multilanguageID_);
    m_myDigital->setLangHandle(multilanguageID_);

    // The missing argument selects the path without a picture in InitializeFromRegistry, which
    // loads the settings and ends unfrozen.
    if (m_myDigital->AScan())
        InitializeFromRegistry(vb::Variant::missing());
}

// Loads the boards from the driver's key, then brings freeze state, menu and caption into line
// with what was loaded. Nothing changes if the key cannot be opened; a board that does not exist
// raises error 91.
void Korin34::InitializeFromRegistry(const vb::Variant& AScanPicture)
{
    LibraryContext& c = context();
    const HKEY key = openSettingsKey(regKeyName_);
    if (key == HKEY_NULL)
        return;
    Korin34Pul& pul = need(m_myPulser);
    Korin34Rec& rec = need(m_myResiver);
    Korin34Dig& dig = need(m_myDigital);
    // Pulser and receiver load before the digitizer because the gain handling below needs the
    // receiver's stored gain, and the digitizer shares that gain parameter.
    pul.LoadFromRegistry(key);
    rec.LoadFromRegistry(key);

    bool gainChanged = false;
    float loadedGain = 0;
    // A frozen gain of zero or more is in force; a negative one means there is none. The digitizer
    // is loaded with the frozen gain in place, and the gain from the registry is kept aside. With
    // 40 loaded and 52 frozen, the digitizer loads at 52 and the parameter returns to 40
    // afterwards.
    if (c.FrozenGain >= 0) {
        loadedGain = rec.Gain()->Value();
        rec.Gain()->setValue(c.FrozenGain);
        gainChanged = true;
    }

    // A missing argument, a null object or an object that is not a picture box all leave this null
    // and take the path without a picture.
    forms::PictureBox* picture = nullptr;
    if (AScanPicture.isObject() && AScanPicture.toObject())
        picture = qobject_cast<forms::PictureBox*>(com::qobjectOf(AScanPicture.toObject()));
    if (!picture) {
        dig.LoadFromRegistry(key, vb::False);
        Unfreeze();
    } else {
        // With a picture a stored freeze can be resumed. A full freeze is tested first and wins
        // over the peak freeze recorded in the context; with neither, the instrument is set
        // running.
        dig.LoadFromRegistry(key, vb::True);
        if (dig.IsFreezed())
            Freeze();
        else if (c.PeakFrozen)
            restorePeakFreeze();
        else
            Unfreeze();
    }
    // The loaded gain goes back only after the freeze step, so that step still sees the frozen
    // gain.
    if (gainChanged)
        rec.Gain()->setValue(loadedGain);

    // The menu is optional, and without one the page and panel are left alone. A disabled menu is
    // enabled first. Display value 4 brings up the spectrum panel in the menu's place; any other
    // value shows the menu and hides the panel.
    if (QObject* m = menu()) {
        if (!vb::CBool(getMember(m, u"Enabled")))
            letMember(m, u"Enabled", vb::True);
        if (digitalDisplay() == 4) {
            showStoredSpectrum(true);
        } else {
            menuNo_ = 2;
            setControlVisible(m_mymenuRef, true);
            setControlVisible(m_fftPanelRef, false);
        }
    }
    RegCloseKey(key);
    SetNewPulserReceiverCaption();
}

void Korin34::restorePeakFreeze()
{
    // A peak freeze holds the picture but leaves the gain adjustable, so the gain flag is dropped
    // while the button still offers to unfreeze.
    context().GainFrozen = false;
    if (FrzButton)
        FrzButton->setCaption(text(109, QStringLiteral("Un&freeze")));
    // Reopens the gain range to 0 to 120, so that limits narrowed earlier do not keep the operator
    // from changing it.
    setGainLimits(0, 120);
}

// The menu page is set even when showPanel is false; in that case the visibility of menu and panel
// stays as it is and the panel is only brought to the front.
void Korin34::showStoredSpectrum(bool showPanel)
{
    if (QObject* m = menu())
        letMember(m, u"MenuNo", int16_t(2));
    if (showPanel) {
        setControlVisible(m_mymenuRef, false);
        setControlVisible(m_fftPanelRef, true);
    }
    zOrderFront(m_fftPanelRef);

    // The bounds are inclusive, so this holds three marks, matching the size of FFTMarkSet. The
    // marks are copied there so that the driver keeps them after this call.
    vb::Array<FFTMark> marks(0, 2);
    need(m_myDigital).GetFFTMarks(marks);
    for (int i = 0; i < 3; ++i)
        FFTMarkSet[size_t(i)] = {marks(i).Freq, marks(i).x, marks(i).y};
    const float f0 = FFTMarkSet[0].Freq, f1 = FFTMarkSet[1].Freq, f2 = FFTMarkSet[2].Freq;
    // A frequency of -1 means the mark is not set. The comparison is exact because -1 is a marker
    // and not a measured value.
    const bool set0 = f0 != -1, set1 = f1 != -1, set2 = f2 != -1;
    int16_t mode = -1;
    float r1 = -1, r2 = -1;
    // The third mark is tested first, so it decides the mode whenever it is set. Marks 2, -1, 5
    // give mode 3 with r1 = 2 and r2 = -1, while marks 2, 5, -1 give mode 2 with the difference 5
    // - 2 = 3. With no mark set, mode, r1 and r2 all stay -1.
    if (set2 && (set0 || set1)) {
        mode = 3, r1 = f0, r2 = f1;
    } else if (set2) {
        mode = 1, r1 = f2;
    } else if (set1) {
        mode = 2, r1 = f1 - f0;
    } else if (set0) {
        mode = 0, r1 = f0;
    }
    // The panel is called by name, so its SetFFTResults has to take the mode and the two results
    // in this order; the compiler cannot check it.
    if (QObject* panel = fftPanel()) {
        const vb::Variant args[] = {mode, r1, r2};
        com::invoke(panel, u"SetFFTResults", com::CallKind::Method, args);
    }
}

// Writes the boards' settings below the root key, but first compares the unit system recorded
// there with the one in use. It gives up without a message when a key cannot be opened or the
// units differ.
void Korin34::SaveToRegistry()
{
    LibraryContext& c = context();
    const HKEY root = openSettingsKey({});
    if (root == HKEY_NULL)
        return;
    const QString metric = ReadRegString(root, QStringLiteral("Metric"));
    // The first save finds no entry and records the current unit system, which binds later saves
    // to it.
    if (metric.isEmpty()) {
        WriteRegString(root, QStringLiteral("Metric"), c.UnitText);
    } else if (metric != c.UnitText) {
        // Settings are never stored under another unit system than the one recorded.
        RegCloseKey(root);
        return;
    }
    HKEY key = HKEY_NULL;
    if (RegCreateKeyEx(root, regKeyName_, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        RegCloseKey(root);
        return;
    }
    need(m_myPulser).SaveToRegistry(key);
    Korin34Rec& rec = need(m_myResiver);
    rec.SaveToRegistry(key);
    // The receiver has already stored the live gain at this point. The digitizer's part belongs to
    // the frozen picture, so it is stored with the frozen gain in place, and the live gain is put
    // back afterwards.
    if (c.GainFrozen) {
        const float gain = rec.Gain()->Value();
        rec.Gain()->setValue(c.FrozenGain);
        need(m_myDigital).SaveToRegistry(key);
        rec.Gain()->setValue(gain);
    } else {
        need(m_myDigital).SaveToRegistry(key);
    }
    RegCloseKey(key);
    RegCloseKey(root);
}

// Reloads the boards without touching picture, menu or caption. It ends with Unfreeze whatever
// freeze state was stored, unlike InitializeFromRegistry with a picture.
void Korin34::LoadFromRegistry()
{
    LibraryContext& c = context();
    const HKEY key = openSettingsKey(regKeyName_);
    if (key == HKEY_NULL)
        return;
    need(m_myPulser).LoadFromRegistry(key);
    Korin34Rec& rec = need(m_myResiver);
    rec.LoadFromRegistry(key);
    // The same exchange as in InitializeFromRegistry: the digitizer loads under the frozen gain,
    // then the receiver's stored gain returns.
    if (c.FrozenGain >= 0) {
        const float gain = rec.Gain()->Value();
        rec.Gain()->setValue(c.FrozenGain);
        need(m_myDigital).LoadFromRegistry(key, vb::False);
        rec.Gain()->setValue(gain);
    } else {
        need(m_myDigital).LoadFromRegistry(key, vb::False);
    }
    Unfreeze();
    RegCloseKey(key);
}

// ---------------------------------------------------------------------------
// The parameter array stored in every module's data file

void Korin34::GetPRParArray(vb::Array<float>& PRArray)
{
    // All three boards are needed, and a missing one raises error 91 before anything is written.
    // The index of each value is part of the stored file layout, so existing entries must not be
    // moved.
    const Korin34Rec& rec = need(m_myResiver);
    const Korin34Pul& pul = need(m_myPulser);
    const Korin34Dig& dig = need(m_myDigital);
    // The array has to cover indices 0 to 46. Entries 18, 21, 22, 27 to 30, 32 and 34 are not
    // written and keep what the caller had in them.
    auto put = [&PRArray](int index, float v) { PRArray(index) = v; };
    put(0, rec.Gain()->Value());
    put(1, context().UnitFactor);
    put(2, rec.PulserMode()->Value());
    put(3, dig.USVelocity()->Value());
    put(4, pul.Damping()->Value());
    put(5, pul.PulseWidth()->Value());
    put(6, pul.PRF()->Value());
    put(7, rec.BPF()->Value());
    put(8, dig.Display()->Value());
    put(9, dig.Reject()->Value());
    put(10, dig.DisplayDelay()->Value());
    put(11, dig.Range()->Value());
    put(12, dig.ASwitch()->Value());
    put(13, dig.BSwitch()->Value());
    put(14, pul.Tuning()->Value());
    put(15, rec.HPF()->Value());
    put(16, rec.LPF()->Value());
    put(17, 0);
    put(19, dig.AThreshold()->Value());
    put(20, dig.BThreshold()->Value());
    put(23, dig.AStart()->Value());
    put(24, dig.AWidth()->Value());
    put(25, dig.BStart()->Value());
    put(26, dig.BWidth()->Value());
    put(31, dig.ProbeDelay()->Value());
    put(33, dig.Angle()->Value());
    // Each gate's logic is spread over two flags, gate 0 at 35 and 36, gate 1 at 38 and 39. Logic
    // 0 gives 0 and 0, logic 1 gives 1 and 0, any other value gives 1 and 1. Index 37 between them
    // belongs to SetupGate.
    for (const auto& [gate, first] : {std::pair{0, 35}, std::pair{1, 38}}) {
        const int16_t logic = dig.GateLogic(int16_t(gate));
        put(first, logic == 0 ? 0.0f : 1.0f);
        put(first + 1, logic == 0 || logic == 1 ? 0.0f : 1.0f);
    }
    put(37, dig.SetupGate()->Value());
    put(40, dig.DacMode()->Value());
    put(41, dig.DacPoints()->Value());
    put(42, dig.DacCurve()->Value());
    put(43, dig.MeasValue()->Value());
    put(44, dig.MeasMode()->Value());
    put(45, dig.DacCurve()->Value());
    put(46, dig.IsFreezed() ? 1.0f : 0.0f);
}

// ---------------------------------------------------------------------------
// Read-outs of the A-scan control

int32_t Korin34::GetMeasurement(int16_t MeasType, float& MeasResult)
{
    // Returns -1 without a control and passes on the control's own status when that is not zero.
    // MeasResult is written only on success, so the caller has to check the return value before
    // using it.
    _DPirel35* control = aScan();
    if (!control)
        return -1;
    const LibraryContext& c = context();
    // Decimals for the length-like types. A unit factor above 1 gives three. Otherwise the range
    // divided by 200 decides: range 10 gives 0.05 and two decimals, range 50 gives 0.25 and one.
    int lengthDecimals = 1;
    if (c.UnitFactor > 1)
        lengthDecimals = 3;
    else if (need(m_myDigital).Range()->Value() / 200 < 0.1)
        lengthDecimals = 2;

    float value = 0;
    int32_t status = 0;
    control->GetMeasurement(MeasType, value, status);
    if (status != 0)
        return status;
    // The type selects the precision: two decimals, one, or the length precision worked out above.
    // A type not listed is returned as the control delivered it.
    switch (MeasType) {
    case 1: case 7: case 13:
        value = vb::Round(value, 2);
        break;
    case 5: case 6: case 11: case 12: case 17: case 18: case 19:
        value = vb::Round(value, 1);
        break;
    case 2: case 3: case 4: case 8: case 9: case 10: case 14: case 15: case 16:
        value = vb::Round(value, lengthDecimals);
        break;
    default:
        break;
    }
    MeasResult = value;
    return 0;
}

namespace {

// The array from its element 0 on, as the control writes into it.
std::span<int16_t> fromZero(vb::Array<int16_t>& a)
{
    // The control writes from element 0 upward, so index 0 must lie within the array; otherwise
    // error 9, subscript out of range, is raised. An array from -2 to 10 skips two elements and
    // yields a span of 11.
    if (!a.isAllocated() || a.lbound() > 0 || a.ubound() < 0)
        throw com::Error(9);
    return a.span().subspan(size_t(-a.lbound()));
}

} // namespace

// Without a control the result is 0 and the array is not even checked; with one, a badly
// dimensioned array raises the error from fromZero.
int16_t Korin34::GetValues(vb::Array<int16_t>& ValArray)
{
    _DPirel35* control = aScan();
    return control ? control->GetAScanPoints(fromZero(ValArray)) : 0;
}

int16_t Korin34::GetAverageValues(vb::Array<int16_t>& ValArray)
{
    _DPirel35* control = aScan();
    return control ? control->GetAveragedAScan(fromZero(ValArray)) : 0;
}

int16_t Korin34::Averaging()
{
    _DPirel35* control = aScan();
    if (!control)
        return 0;
    const int32_t v = control->Averaging();
    // The control counts in 32 bits but the interface returns 16. A value that does not fit raises
    // error 6, overflow, instead of being cut off.
    if (v < INT16_MIN || v > INT16_MAX)
        throw com::Error(6);
    return int16_t(v);
}

void Korin34::setAveraging(int16_t v)
{
    if (_DPirel35* control = aScan())
        control->setAveraging(v);
}

// Does nothing unless the A-scan window is up, even when a control is attached to the digitizer by
// other means.
void Korin34::CalibrateZero()
{
    if (!SmallPRForm)
        return;
    if (_DPirel35* control = aScan())
        control->CalibrateZero();
}

int32_t Korin34::RangeMCS()
{
    return aScan() ? 400 : 0;
}

int16_t Korin34::FindAll(vb::Array<float>&)
{
    return -1;
}

int16_t Korin34::FindAllPoints(vb::Array<int16_t>&)
{
    return -1;
}

// The TOFD members reach the A-scan object by name: the library's own control has none of them.
int16_t Korin34::TOFDDirection()
{
    // Late-bound call: the member is looked up by name on the attached object at run time. Without
    // an object the answer is 0.
    QObject* o = aScanObject();
    return o ? vb::CInt(com::invoke(o, u"TOFDDirection", com::CallKind::Get)) : int16_t(0);
}

void Korin34::setTOFDDirection(int16_t v)
{
    if (QObject* o = aScanObject()) {
        const vb::Variant args[] = {v};
        com::invoke(o, u"TOFDDirection", com::CallKind::Let, args);
    }
}

vb::Bool Korin34::TOFDDOn()
{
    // The name passed to the control is TOFDOn, with a single D before On, although the driver's
    // own member has two. The setter uses the same spelling.
    QObject* o = aScanObject();
    return o ? vb::CBool(com::invoke(o, u"TOFDOn", com::CallKind::Get)) : vb::False;
}

void Korin34::setTOFDDOn(vb::Bool v)
{
    if (QObject* o = aScanObject()) {
        const vb::Variant args[] = {v};
        com::invoke(o, u"TOFDOn", com::CallKind::Let, args);
    }
}

int32_t Korin34::TOFDLineDC()
{
    QObject* o = aScanObject();
    return o ? vb::CLng(com::invoke(o, u"LineDC", com::CallKind::Get)) : 0;
}

QObject* Korin34::aScanObject() const
{
    _DPirel35* control = aScan();
    return control ? com::qobjectOf(control) : nullptr;
}

// Hands the part geometry to the control, with -1 standing for a flat surface or for unlimited
// thickness. A diameter of 50 with the curved flag off is therefore sent as -1.
void Korin34::UpdateCTParams()
{
    _DPirel35* control = aScan();
    if (!control)
        return;
    // Needs no check of its own: aScan() returned a control, so the digitizer exists.
    const Korin34Dig& dig = *m_myDigital;
    control->SetCurvature(dig.m_curvedObject ? dig.m_diameter : -1.0f,
                          dig.m_finiteThickness ? dig.m_thickness : -1.0f);
}

// ---------------------------------------------------------------------------
// Routed to the digitizer side

vb::Bool Korin34::AScanTOFDMode() { return need(m_myDigital).AScanTOFDMode(); }
// From here on need() raises error 91 when the call comes before Initialize.
void Korin34::setAScanTOFDMode(vb::Bool v) { need(m_myDigital).setAScanTOFDMode(v); }
vb::Bool Korin34::CurvedObject() { return need(m_myDigital).m_curvedObject; }
// Only stores the flag. This holds for FiniteThickness, Diameter and Thickness too: the control
// learns of the new values when UpdateCTParams is called.
void Korin34::setCurvedObject(vb::Bool v) { need(m_myDigital).m_curvedObject = v; }
vb::Bool Korin34::FiniteThickness() { return need(m_myDigital).m_finiteThickness; }
void Korin34::setFiniteThickness(vb::Bool v) { need(m_myDigital).m_finiteThickness = v; }
float Korin34::Diameter() { return need(m_myDigital).m_diameter; }
void Korin34::setDiameter(float v) { need(m_myDigital).m_diameter = v; }
float Korin34::Thickness() { return need(m_myDigital).m_thickness; }
void Korin34::setThickness(float v) { need(m_myDigital).m_thickness = v; }
float Korin34::DGSAddGain() { return need(m_myDigital).DGSAddGain(); }
void Korin34::setDGSAddGain(float& v) { need(m_myDigital).setDGSAddGain(v); }
QString Korin34::DGSDiam() { return need(m_myDigital).DGSDiam(); }
QString Korin34::DGSProbName() { return need(m_myDigital).DGSProbName(); }
void Korin34::setDGSProbName(QString& v) { need(m_myDigital).setDGSProbName(v); }
vb::Bool Korin34::DGSMode() { return need(m_myDigital).DGSActive(); }
vb::Bool Korin34::CreateDGSCurve(vb::Bool RefBlock) { return need(m_myDigital).CreateDGSCurve(RefBlock); }
vb::Bool Korin34::GetDacArray(vb::Array<int16_t>& DacArray) { return need(m_myDigital).GetDacArray(DacArray); }
int16_t Korin34::GateLogic(int16_t GateIndex) { return need(m_myDigital).GateLogic(GateIndex); }
vb::Bool Korin34::IsFreezed() { return need(m_myDigital).IsFreezed(); }

void Korin34::SetGate(int16_t GateNum, float GateStart, float GateWidth)
{
    need(m_myDigital).SetGate(GateNum, GateStart, GateWidth);
}

void Korin34::SetGates(int16_t Flags, vb::Bool newASwitch, int16_t newAThreshold, float newAStart, float newAWitdh,
                       vb::Bool newBSwitch, int16_t newBThreshold, float newBStart, float newBWitdh)
{
    need(m_myDigital).SetGates(Flags, newASwitch, newAThreshold, newAStart, newAWitdh, newBSwitch, newBThreshold,
                               newBStart, newBWitdh);
}

// Before Initialize this answers 0 peaks instead of raising an error, unlike its neighbours.
int16_t Korin34::FindAllPeaks(int16_t GateIndex, int16_t NormToDac, int16_t TOFMeasMode, vb::Array<float>& ResAray)
{
    return m_myDigital ? m_myDigital->FindAllPeaks(GateIndex, NormToDac, TOFMeasMode, ResAray) : int16_t(0);
}

// A null object detaches the control by passing on an empty reference.
void Korin34::setAScan(ObjectRef v)
{
    need(m_myDigital).setAScan(v ? v.as<_DPirel35>() : com::Ref<_DPirel35>());
}

// An object that is not a picture box is treated like null and clears the display.
void Korin34::setMeasureDisplay(ObjectRef v)
{
    need(m_myDigital).setMeasureDisplay(v ? qobject_cast<forms::PictureBox*>(com::qobjectOf(v.get())) : nullptr);
}

// The digitizer draws into the box while the driver keeps its own pointer to it; both are set here
// so that they name the same box.
void Korin34::setAScanPicture(ObjectRef v)
{
    forms::PictureBox* box = v ? qobject_cast<forms::PictureBox*>(com::qobjectOf(v.get())) : nullptr;
    need(m_myDigital).setAScanPicture(box);
    aScanPicture_ = box;
}

void Korin34::setDGSPrbCombobox(ObjectRef v)
{
    need(m_myDigital).setDGSPrbCombobox(v ? qobject_cast<forms::ComboBox*>(com::qobjectOf(v.get())) : nullptr);
}

void Korin34::setDGSDiamCombobox(ObjectRef v)
{
    need(m_myDigital).setDGSDiamCombobox(v ? qobject_cast<forms::ComboBox*>(com::qobjectOf(v.get())) : nullptr);
}

// Each of these returns the board's live parameter, so a change made through it acts on the board
// itself. Initialize replaces the boards, and callers then have to fetch their parameters again.
Dravik::Param Korin34::DacCurve() { return param(need(m_myDigital).DacCurve()); }
Dravik::Param Korin34::DacPoints() { return param(need(m_myDigital).DacPoints()); }
Dravik::Param Korin34::DacMode() { return param(need(m_myDigital).DacMode()); }
Dravik::Param Korin34::Angle() { return param(need(m_myDigital).Angle()); }
Dravik::Param Korin34::MeasMode() { return param(need(m_myDigital).MeasMode()); }
Dravik::Param Korin34::MeasValue() { return param(need(m_myDigital).MeasValue()); }
Dravik::Param Korin34::AlarmSwitch() { return param(need(m_myDigital).AlarmSwitch()); }
Dravik::Param Korin34::AlarmLogic() { return param(need(m_myDigital).AlarmLogic()); }
Dravik::Param Korin34::SetupGate() { return param(need(m_myDigital).SetupGate()); }
Dravik::Param Korin34::AStart() { return param(need(m_myDigital).AStart()); }
Dravik::Param Korin34::AThreshold() { return param(need(m_myDigital).AThreshold()); }
Dravik::Param Korin34::AWidth() { return param(need(m_myDigital).AWidth()); }
Dravik::Param Korin34::ASwitch() { return param(need(m_myDigital).ASwitch()); }
Dravik::Param Korin34::BStart() { return param(need(m_myDigital).BStart()); }
Dravik::Param Korin34::BSwitch() { return param(need(m_myDigital).BSwitch()); }
Dravik::Param Korin34::BThreshold() { return param(need(m_myDigital).BThreshold()); }
Dravik::Param Korin34::BWidth() { return param(need(m_myDigital).BWidth()); }
Dravik::Param Korin34::ProbeDelay() { return param(need(m_myDigital).ProbeDelay()); }
Dravik::Param Korin34::HighFFT() { return param(need(m_myDigital).HighFFT()); }
Dravik::Param Korin34::LowFFT() { return param(need(m_myDigital).LowFFT()); }
Dravik::Param Korin34::Reject() { return param(need(m_myDigital).Reject()); }
Dravik::Param Korin34::Display() { return param(need(m_myDigital).Display()); }
Dravik::Param Korin34::DisplayDelay() { return param(need(m_myDigital).DisplayDelay()); }
Dravik::Param Korin34::USVelocity() { return param(need(m_myDigital).USVelocity()); }
Dravik::Param Korin34::Range() { return param(need(m_myDigital).Range()); }
Dravik::Param Korin34::TransferLoss() { return param(need(m_myDigital).TransferLoss()); }
Dravik::Param Korin34::MatAtten() { return param(need(m_myDigital).MaterialAtten()); }
Dravik::Param Korin34::RefAtten() { return param(need(m_myDigital).ReferenseAtten()); }

// ---------------------------------------------------------------------------
// Routed to the pulser and the receiver

Dravik::Param Korin34::Gain() { return param(need(m_myResiver).Gain()); }
Dravik::Param Korin34::HPF() { return param(need(m_myResiver).HPF()); }
Dravik::Param Korin34::BPF() { return param(need(m_myResiver).BPF()); }
Dravik::Param Korin34::LPF() { return param(need(m_myResiver).LPF()); }
// The pulser mode is a parameter of the receiver object, not of the pulser.
Dravik::Param Korin34::PulserMode() { return param(need(m_myResiver).PulserMode()); }
Dravik::Param Korin34::Frequency() { return param(need(m_myResiver).Freq()); }
Dravik::Param Korin34::PRF() { return param(need(m_myPulser).PRF()); }
Dravik::Param Korin34::Damping() { return param(need(m_myPulser).Damping()); }
Dravik::Param Korin34::PulseWidth() { return param(need(m_myPulser).PulseWidth()); }
Dravik::Param Korin34::Tuning() { return param(need(m_myPulser).Tuning()); }

void Korin34::Fire(vb::Bool State)
{
    need(m_myPulser).Fire(State);
}

int16_t Korin34::FiringLevel()
{
    return need(m_myPulser).FiringLevel();
}

void Korin34::setFiringLevel(int16_t v)
{
    need(m_myPulser).setFiringLevel(v);
}

// ---------------------------------------------------------------------------
// Answered by the driver itself

void Korin34::SetAppInfo(int16_t AppID, const QString& ResultsFolder)
{
    extAppID_ = AppID;
    resFolder_ = ResultsFolder;
}

void Korin34::setNotifyObject(com::Ref<_PRNotify> v)
{
    notifyObject_ = std::move(v);
}

// Goes straight to the library with the current handle. There is no built-in text to fall back on
// here, as there is in text().
QString Korin34::GetLangString(int32_t IDNumber)
{
    return LoadLangString(multilanguageID_, IDNumber);
}

QString Korin34::MetricSystem()
{
    return context().UnitText;
}

vb::Bool Korin34::DGSEnabled()
{
    return vb::Bool(context().DGSEnabled);
}

// The flag is kept in the context even when no large panel is open; the button is changed only
// while both the panel and the button exist.
void Korin34::setDGSEnabled(vb::Bool& v)
{
    context().DGSEnabled = bool(v);
    if (PRForm && DGSButton)
        DGSButton->setEnabled(bool(v));
}

vb::Bool Korin34::ShowLangButton()
{
    return vb::Bool(context().ShowLangButton);
}

void Korin34::setShowLangButton(vb::Bool v)
{
    context().ShowLangButton = bool(v);
}

// Lasts only until SetNewPulserReceiverCaption next builds the title, and has no effect while the
// large panel is closed.
void Korin34::setCaption(const QString& v)
{
    if (PRForm)
        PRForm->form().setCaption(v);
}

QString Korin34::Caption()
{
    return PRForm ? PRForm->form().Caption() : QString();
}

// Printing is supplied through a hook in windows(). Without one the call does nothing, and the two
// parameter calls below work the same way.
void Korin34::PrintResults()
{
    if (windows().printResults)
        windows().printResults(*this);
}

void Korin34::ParameterSave()
{
    if (windows().parameterSave)
        windows().parameterSave(*this);
}

void Korin34::ParameterOpen()
{
    if (windows().parameterOpen)
        windows().parameterOpen(*this);
}

// Rebuilds the large panel's title from language and DGS state, so it has to be called again
// whenever one of them changes.
void Korin34::SetNewPulserReceiverCaption()
{
    if (!PRForm)
        return;
    QString caption;
    const bool dgs = m_myDigital && m_myDigital->DGSActive();
    // Without a language handle the title is built in. When DGS is active, a probe "P4" with
    // diameter "2" adds "   DGS active (P4 2 FBH)"; both names are trimmed first so that padding
    // does not show.
    if (multilanguageID_ <= 0) {
        caption = QStringLiteral("Korin3-4 - Sorvik Pulser/Receiver");
        if (dgs)
            caption += QStringLiteral("   DGS active (") + m_myDigital->DGSProbName().trimmed() + QLatin1Char(' ')
                       + m_myDigital->DGSDiam().trimmed() + QStringLiteral(" FBH)");
    } else {
        caption = LoadLangString(multilanguageID_, 311);
        // Strings 117 and 118 take the places of the built-in opening and closing words around
        // probe name and diameter, so a translation has to bring its own spaces and brackets.
        if (dgs)
            caption += LoadLangString(multilanguageID_, 117) + m_myDigital->DGSProbName().trimmed()
                       + QLatin1Char(' ') + m_myDigital->DGSDiam().trimmed() + LoadLangString(multilanguageID_, 118);
    }
    PRForm->form().setCaption(caption);
}

} // namespace dravik36

#include "moc_korin34.cpp"
