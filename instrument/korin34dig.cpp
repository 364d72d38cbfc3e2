/*
 * Builds the set of operator parameters for an ultrasonic digitizer, keeps them consistent with
 * each other and passes their values to the A-scan control. setBaseAddress creates the parameters
 * with limits and defaults, and SetCaptions gives them texts in the chosen language. From then on
 * the change handlers do the work: a handler may correct a value by writing the parameter again,
 * which runs the handler a second time, and flags such as m_skipCurveChange mark changes the
 * program made itself. Most handlers test m_ascan or a neighbouring parameter first, because
 * either may still be absent. DGS work and storage go to two owned helpers.
 */
#include "korin34dig.h"

#include "board.h"
#include "context.h"
#include "korin34dig_util.h"
#include "prmodule.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <gdi/color.h>
#include <vb/rounding.h>
#include <vb/variant.h>

#include <algorithm>
#include <cmath>

namespace dravik36 {

using digitizer::fromZero;
using digitizer::whole;

// Each thread has its own set of buttons, returned by reference so that what one caller stores is
// seen by later callers on the same thread. A button pointer in it may be null, so it is tested
// before use.
PanelButtons& panelButtons()
{
    thread_local PanelButtons buttons;
    return buttons;
}

namespace {

// Only the exact text "mm" selects metric; any other unit text, an empty one included, counts as
// inch.
bool inch()
{
    return context().UnitText != u"mm";
}

// Gives exactly ten characters: a name of three is padded with seven blanks on the right, one of
// twelve loses its last two.
QString tenCharacters(const QString& text)
{
    return text.left(10).leftJustified(10, u' ');
}

vb::Array<float> steps(std::initializer_list<float> s)
{
    return vb::Array<float>::of(s);
}

vb::Array<QString> texts(std::initializer_list<QString> items)
{
    return vb::Array<QString>::fromVector(std::vector<QString>(items));
}

// Upper end of the spectrum window for the samples that range and velocity give.
float highestFrequency(float range, float velocity)
{
    // A range of 100 at a velocity of 3255 gives 2458 samples and so a window up to 10. The limits
    // 600 and 4000 belong to the higher frequency, 12000 already to the lowest. The velocity must
    // not be zero.
    const double n = vb::Round(double(range) * 80000.0 / double(velocity));
    if (n <= 600)
        return 20;
    if (n <= 4000)
        return 10;
    if (n < 12000)
        return 5;
    return 2.5f;
}

// Gate A is needed by the measured values 1-6 and 13-18, gate B by 7-17 and 19.
bool needsGate(int value, bool gateA)
{
    // The values 13 to 17 answer true for both gates, so losing either one makes them unusable.
    // Value 0 needs no gate.
    if (gateA)
        return (value >= 1 && value <= 6) || (value >= 13 && value <= 18);
    return (value >= 7 && value <= 17) || value == 19;
}

const gdi::OleColor kGreen = gdi::RGB(0, 255, 0);

} // namespace

// Ten blanks are the empty form of the fixed width that setDGSProbName keeps for the probe name.
Korin34Dig::Korin34Dig()
{
    dgsProbeName = QString(10, u' ');
    dgsDiameter = QString(10, u' ');
}

// The control is given up while the parameters still exist; they are released only after that.
Korin34Dig::~Korin34Dig()
{
    setAScan(nullptr);
    releaseAll();
}

// Runs on destruction and at the start of each build. A parameter that setBaseAddress creates has
// to be listed here as well, or it is left out of the release.
void Korin34Dig::releaseAll()
{
    releaseParameters(this, {&m_usVelocity, &m_range, &m_dispDelay, &m_reject, &m_display, &m_highFFT, &m_lowFFT,
                             &m_probeDelay, &m_aStart, &m_aWidth, &m_aThreshold, &m_aSwitch, &m_bStart, &m_bWidth,
                             &m_bThreshold, &m_bSwitch, &m_transLoss, &m_matAtten, &m_refAtten, &m_setupGate,
                             &m_alarmSwitch, &m_alarmLogic, &m_measValue, &m_measMode, &m_angle, &m_dacPoints,
                             &m_dacMode, &m_dacCurve});
}

// Takes ownership and destroys a helper set earlier. With null, the DGS methods further down do
// nothing or return zero or False.
void Korin34Dig::setDGS(std::unique_ptr<DigitizerDGS> dgs)
{
    m_dgs = std::move(dgs);
}

// Takes ownership in the same way as setDGS; with null, saving and loading do nothing.
void Korin34Dig::setStore(std::unique_ptr<DigitizerStore> store)
{
    m_store = std::move(store);
}

void Korin34Dig::setDGSProbName(const QString& name)
{
    dgsProbeName = tenCharacters(name);
}

// ---------------------------------------------------------------- the build

void Korin34Dig::setBaseAddress(int16_t base)
{
    // Every call releases the parameters and builds them again with their defaults. The order
    // counts: the range takes its limits from the velocity, the spectrum window from range and
    // velocity, and the gate thresholds from the display mode.
    baseAddress_ = base;
    releaseAll();
    // Values written as a number over f are scaled to the current unit. With a factor of 1 the
    // velocity starts at 3255 and the range at 100.
    const float f = context().UnitFactor;
    const bool in = inch();
    const QString unit = context().UnitText;

    // Sets steps and limits only. The callers write the value and the step index afterwards, when
    // the limits are in place.
    auto numeric = [](PRProperty& p, vb::Array<float> s, float min, float max) {
        p.setEnabled(vb::True);
        p.SetSteps(s);
        p.setIsNumeric(vb::True);
        p.setMinValue(min);
        p.setMaxValue(max);
    };
    // Each parameter is stored in its member before it is set up: its own
    // handler may run during the set-up and reach it there.
    auto list = [this](com::Ref<PRProperty>& p, QStringView member, bool cyclic) {
        // The entries of the list are not set here, as they depend on the language; SetCaptions
        // fills them in at the end of the build.
        p = connectedParameter(this, member);
        p->setEnabled(vb::True);
        p->setIsNumeric(vb::False);
        p->setCyclic(cyclic ? vb::True : vb::False);
    };

    // 1. velocity
    m_usVelocity = connectedParameter(this, u"m_usVelocity");
    m_usVelocity->setUnits(in ? QStringLiteral("in/ms") : QStringLiteral("m/s"));
    m_usVelocity->setDecimals(in ? 1 : 0);
    numeric(*m_usVelocity,
            in ? steps({0.1f, 0.2f, 0.5f, 1, 2, 5, 10, 25, 50}) : steps({1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}),
            300 / f, 20000 / f);
    m_usVelocity->setValue(3255 / f);
    m_usVelocity->setStepIndex(3);

    // 2. range, limited by the velocity of this moment
    const auto lengthSteps = [in] {
        return in ? steps({0.001f, 0.002f, 0.005f, 0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1, 2, 5})
                  : steps({0.1f, 0.2f, 0.5f, 1, 2, 5, 10, 20, 50, 100});
    };
    m_range = connectedParameter(this, u"m_range");
    m_range->setUnits(unit);
    m_range->setDecimals(in ? 3 : 1);
    if (in)
        m_range->SetDualPrecision(4.0f, 2, 3, 2);
    else
        m_range->SetDualPrecision(100, 2, 1, 0);
    {
        // At a factor of 1 the velocity 3255 gives limits of about 0.41 and 11392.5; the upper one
        // is capped at 20000. They are worked out here because the velocity handler leaves early
        // while there is no range parameter.
        const double v = m_usVelocity->Value();
        numeric(*m_range, lengthSteps(), float(v / 8000), float(std::min(v * 3.5, 20000.0 / f)));
    }
    m_range->setValue(100 / f);
    m_range->setStepIndex(3);

    // 3. display delay
    m_dispDelay = connectedParameter(this, u"m_dispDelay");
    m_dispDelay->setUnits(QStringLiteral("µs"));
    m_dispDelay->setDecimals(2);
    numeric(*m_dispDelay, steps({0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1, 2, 5, 10, 20, 50, 100}), 0, 400);
    m_dispDelay->setValue(0.15f);
    m_dispDelay->setStepIndex(3);

    // 4. reject
    m_reject = connectedParameter(this, u"m_reject");
    m_reject->setUnits(QStringLiteral("%"));
    m_reject->setDecimals(0);
    numeric(*m_reject, steps({1, 2, 5, 10, 20, 50}), 0, 99);
    m_reject->setValue(0);
    m_reject->setStepIndex(2);

    // 5. display
    list(m_display, u"m_display", true);
    m_display->setValue(0);

    // 6. spectrum window
    m_highFFT = connectedParameter(this, u"m_highFFT");
    // Both ends are created before either is set up, since the handler of one writes a limit of
    // the other.
    m_lowFFT = connectedParameter(this, u"m_lowFFT");
    for (PRProperty* p : {m_highFFT.get(), m_lowFFT.get()}) {
        p->setEnabled(vb::True);
        p->setIsNumeric(vb::True);
        p->setDecimals(1);
    }
    m_highFFT->setMinValue(0.1f);
    m_lowFFT->setMinValue(0);
    // With the defaults this is 10. Range and velocity are both divided by the unit factor, so it
    // cancels out and the result is the same in inches.
    const float highest = highestFrequency(m_range->Value(), m_usVelocity->Value());
    m_highFFT->setMaxValue(highest);
    for (PRProperty* p : {m_highFFT.get(), m_lowFFT.get()}) {
        p->SetSteps(steps({0.1f, 0.2f, 0.5f}));
        p->setStepIndex(0);
        p->setUnits(QStringLiteral("MHz"));
    }
    m_lowFFT->setValue(0);
    m_highFFT->setValue(highest);

    // 7. probe delay
    m_probeDelay = connectedParameter(this, u"m_probeDelay");
    m_probeDelay->setUnits(QStringLiteral("µs"));
    m_probeDelay->setDecimals(2);
    numeric(*m_probeDelay, steps({0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1, 2, 5, 10}), 0, 70);
    m_probeDelay->setValue(0);
    m_probeDelay->setStepIndex(0);

    // 8.-15. gates
    auto position = [&](com::Ref<PRProperty>& p, QStringView member, bool decimalsFirst) {
        // Start and width get no value here; they are written in step 17, once both gates and
        // their switches exist.
        p = connectedParameter(this, member);
        if (decimalsFirst)
            p->setDecimals(1);
        p->setUnits(unit);
        p->setDecimals(in ? 3 : 1);
        numeric(*p, lengthSteps(), 0, 7500 / f);
        p->setStepIndex(4);
    };
    auto threshold = [&](com::Ref<PRProperty>& p, QStringView member) {
        p = connectedParameter(this, member);
        p->setUnits(QStringLiteral("%"));
        p->setDecimals(0);
        // RF, display value 3, shows both half-waves, so a threshold may be negative there. The
        // limits change later in m_display_ValueChanged.
        numeric(*p, steps({1, 2, 5, 10, 20, 50}), m_display->Value() == 3 ? -95 : 5, 95);
        p->setStepIndex(3);
    };
    position(m_aStart, u"m_aStart", false);
    position(m_aWidth, u"m_aWidth", true);
    threshold(m_aThreshold, u"m_aThreshold");
    list(m_aSwitch, u"m_aSwitch", true);
    m_aSwitch->setValue(0);
    position(m_bStart, u"m_bStart", true);
    position(m_bWidth, u"m_bWidth", true);
    threshold(m_bThreshold, u"m_bThreshold");
    m_bThreshold->setValue(40);
    list(m_bSwitch, u"m_bSwitch", true);
    m_bSwitch->setValue(0);

    // 16. DGS attenuations
    auto attenuation = [&](com::Ref<PRProperty>& p, QStringView member, const QString& units, float max) {
        p = connectedParameter(this, member);
        p->setUnits(units);
        p->setDecimals(0);
        numeric(*p, steps({1, 1, 2, 6}), 0, max);
        p->setShowStep(vb::False);
        p->setValue(0);
        p->setStepIndex(0);
    };
    attenuation(m_transLoss, u"m_transLoss", QStringLiteral("dB"), 40);
    attenuation(m_matAtten, u"m_matAtten", QStringLiteral("dB/m"), 200);
    attenuation(m_refAtten, u"m_refAtten", QStringLiteral("dB/m"), 200);

    // 17. gate values
    m_aStart->setValue(30 / f);
    m_aSwitch->setValue(0);
    m_aThreshold->setValue(20);
    m_aWidth->setValue(40 / f);
    // At a factor of 1 gate A covers 30 to 70 and gate B 50 to 75, so they overlap from 50 to 70
    // and both lie inside the default range of 100.
    m_bStart->setValue(50 / f);
    m_bWidth->setValue(25 / f);
    m_bThreshold->setValue(40);
    m_bSwitch->setValue(0);

    // 18.-22. alarms and measurement
    list(m_setupGate, u"m_setupGate", true);
    m_setupGate->setValue(0);
    // The gate selector is ready before the alarm parameters because their handlers file each
    // value under the selected gate.
    list(m_alarmSwitch, u"m_alarmSwitch", true);
    m_alarmSwitch->setValue(0);
    list(m_alarmLogic, u"m_alarmLogic", true);
    m_alarmLogic->setValue(0);
    list(m_measValue, u"m_measValue", true);
    m_measValue->setValue(0);
    list(m_measMode, u"m_measMode", true);
    m_measMode->setValue(0);

    // 23. angle
    m_angle = connectedParameter(this, u"m_angle");
    m_angle->setUnits(QStringLiteral("°"));
    m_angle->setDecimals(0);
    numeric(*m_angle, steps({1, 2, 5, 10, 20, 50}), 0, 90);
    m_angle->setValue(0);
    m_angle->setStepIndex(3);

    // 24.-26. curves
    m_dacPoints = connectedParameter(this, u"m_dacPoints");
    m_dacPoints->setUnits(QString());
    m_dacPoints->setDecimals(0);
    numeric(*m_dacPoints, steps({1}), 0, 40);
    m_dacPoints->setValue(0);
    m_dacPoints->setStepIndex(0);
    // The mode and curve parameters of this build do not exist yet, so a directly connected slot
    // must not count on them.
    emit SetMyGain();
    list(m_dacMode, u"m_dacMode", true);
    list(m_dacCurve, u"m_dacCurve", false);

    // 27. curved object
    m_curvedObject = vb::False;
    m_finiteThickness = vb::False;
    // Round figures for each unit rather than conversions: 4 against 100 for the thickness, 16
    // against 500 for the diameter.
    m_thickness = in ? 4 : 100;
    m_diameter = in ? 16 : 500;

    // 28.-29.
    m_dacMode->setValue(0);
    m_dacPoints->setValue(0);
    // Has to come after the last parameter is created: SetCaptions tests only m_usVelocity and
    // then uses the others without a test.
    SetCaptions();
}

// ---------------------------------------------------------------- captions

void Korin34Dig::setLangHandle(lang::Handle h)
{
    // May be called before the build. The handle is then only kept, SetCaptions returns at once,
    // and the build applies the language at its end.
    m_langHandle = h;
    SetCaptions();
}

void Korin34Dig::SetCaptions()
{
    if (!m_usVelocity)
        return;
    // Handle 0 stands for the built-in English texts; any other handle fetches the texts by their
    // number. Texts such as "FFT" and the symbols of the measured values are the same in every
    // language.
    const lang::Handle h = m_langHandle;
    const bool own = h == 0;
    auto text = [h](int id) { return LoadLangString(h, id); };
    auto caption = [&](PRProperty& p, int id, const char16_t* builtIn) {
        // The & in a built-in caption marks the letter that follows it as the access key.
        p.setCaption(own ? QString::fromUtf16(builtIn) : text(id));
    };
    const QString off = own ? QStringLiteral("OFF") : text(110);
    const QString on = own ? QStringLiteral("ON") : text(159);

    caption(*m_alarmLogic, 148, u"Alarm &Logic");
    m_alarmLogic->SetList(own ? texts({QStringLiteral("Positive"), QStringLiteral("Negative")})
                              : texts({text(157), text(158)}));
    caption(*m_alarmSwitch, 147, u"Alarm S&witch");
    m_alarmSwitch->SetList(texts({off, on}));
    caption(*m_angle, 156, u"A&ngle");
    caption(*m_aStart, 140, u"aSt&art");
    caption(*m_aSwitch, 139, u"aSwi&tch");
    m_aSwitch->SetList(texts({off, on}));
    caption(*m_aThreshold, 142, u"aThr&eshold");
    caption(*m_aWidth, 141, u"a&Width");
    caption(*m_bStart, 144, u"bSt&art");
    caption(*m_bSwitch, 143, u"bSwi&tch");
    m_bSwitch->SetList(texts({off, on}));
    caption(*m_bThreshold, 146, u"bThr&eshold");
    caption(*m_bWidth, 145, u"b&Width");

    caption(*m_dacCurve, 152, u"S&how DAC");
    {
        // The position of an entry is the parameter's value: 0 is off, 1 the curve alone, and from
        // 2 on the value c stands for ±2(c-1) dB. Value 4 is therefore ±6 dB, and the last one, 8,
        // is ±14 dB.
        std::vector<QString> items;
        items.push_back(own ? QStringLiteral("Curve Off") : text(160));
        items.push_back(own ? QStringLiteral("Curve On") : text(161));
        const QString plusMinus = own ? QStringLiteral("Curve±") : text(162);
        for (int db = 2; db <= 14; db += 2)
            items.push_back(plusMinus + QString::number(db) + QStringLiteral("dB"));
        m_dacCurve->SetList(vb::Array<QString>::fromVector(std::move(items)));
    }
    caption(*m_dacMode, 150, u"DAC/&TCG/DGS");
    // The order fixes the numbers that the handlers compare with: 0 None, 1 DAC, 2 TCG, 3 Update,
    // 4 DGS. The text numbers do not ascend, because they follow this order and not their own.
    m_dacMode->SetList(own ? texts({QStringLiteral("None"), QStringLiteral("DAC"), QStringLiteral("TCG"),
                                    QStringLiteral("Update"), QStringLiteral("DGS")})
                           : texts({text(110), text(163), text(165), text(166), text(164)}));
    caption(*m_dacPoints, 151, u"&Rec");
    caption(*m_dispDelay, 131, u"Display D&elay");
    caption(*m_display, 138, u"D&isplay");
    // The handlers rely on these positions too: 0 to 2 are the rectified displays, 3 is RF and 4
    // is FFT.
    m_display->SetList(own ? texts({QStringLiteral("Full"), QStringLiteral("PosHalf"), QStringLiteral("NegHalf"),
                                    QStringLiteral("RF"), QStringLiteral("FFT")})
                           : texts({text(167), text(169), text(170), text(168), QStringLiteral("FFT")}));
    caption(*m_highFFT, 256, u"&Upper Freq");
    caption(*m_lowFFT, 255, u"Lo&wer Freq");
    caption(*m_measMode, 154, u"M&eas Mode");
    {
        const QString flank = own ? QStringLiteral("Flank") : text(171);
        const QString top = own ? QStringLiteral("Top") : text(172);
        m_measMode->SetList(texts({flank, top, flank + QStringLiteral("-First"), top + QStringLiteral("-First")}));
    }
    caption(*m_measValue, 153, u"Meas &Value");
    {
        static const char16_t* const symbols[19] = {
            u"T(A)", u"s(A)", u"t(A)", u"a(A)", u"V(A)", u"H(a)", u"T(B)", u"s(B)", u"t(B)", u"a(B)",
            u"V(B)", u"H(B)", u"_DT", u"_Ds", u"_Dt", u"_Da", u"_DV", u"_DVC(A)", u"_DVC(B)",
        };
        // Off takes place 0, so the symbol at index i becomes value i + 1. T(B), at index 6, is
        // value 7, the first one for which needsGate asks for gate B.
        m_measValueNames[0] = off;
        for (int i = 0; i < 19; ++i)
            m_measValueNames[size_t(i) + 1] = QString::fromUtf16(symbols[i]);
        m_measValue->SetList(
            vb::Array<QString>::fromVector(std::vector<QString>(m_measValueNames.begin(), m_measValueNames.end())));
        // The name on display was drawn from the old texts, so it is drawn again after the names
        // have been replaced.
        DrawMeasValueName(whole(m_measValue->Value()));
    }
    caption(*m_probeDelay, 155, u"P&robe Delay");
    caption(*m_range, 129, u"R&ange");
    caption(*m_reject, 132, u"&Reject");
    caption(*m_setupGate, 149, u"Se&tup Gate");
    m_setupGate->SetList(own ? texts({QStringLiteral("Gate A"), QStringLiteral("Gate B")})
                             : texts({text(120), text(121)}));
    caption(*m_usVelocity, 130, u"&US Velocity");
    caption(*m_transLoss, 187, u"&Transfer Loss");
    caption(*m_refAtten, 188, u"Refere&nce Attenuation");
    caption(*m_matAtten, 186, u"&Material Attenuation");
}

// ---------------------------------------------------------------- change reactions

void Korin34Dig::m_usVelocity_ValueChanged()
{
    emit ChangeOccured();
    // During the build the velocity gets its first value before the range exists; setBaseAddress
    // then works out the first limits itself.
    if (!m_range)
        return;
    const double v = m_usVelocity->Value();
    // Keeps the range inside what the velocity allows. In metric units 3255 gives 0.41, which is
    // raised to the floor of 0.5, and 11392.5 as the maximum. At a factor of 1 a velocity of 6000
    // would give 21000 and is cut to 20000.
    double min = vb::Round(v / 8000, 2);
    const double floor = inch() ? 0.02 : 0.5;
    if (min < floor)
        min = floor;
    double max = vb::Round(v * 3.5, 2);
    const double cap = 20000.0 / context().UnitFactor;
    if (cap < max)
        max = vb::Round(cap, 2);
    m_range->setMinValue(float(min));
    m_range->setMaxValue(float(max));
    if (m_ascan)
        m_ascan->setUSVelocity(float(v));
}

void Korin34Dig::m_range_ValueChanged()
{
    emit ChangeOccured();
    if (m_ascan)
        m_ascan->setRange(m_range->Value());
}

void Korin34Dig::m_dispDelay_ValueChanged()
{
    emit ChangeOccured();
    if (m_ascan)
        m_ascan->setDisplayDelay(m_dispDelay->Value());
}

void Korin34Dig::m_probeDelay_ValueChanged()
{
    if (m_ascan)
        m_ascan->setProbeDelay(m_probeDelay->Value());
}

void Korin34Dig::m_reject_ValueChanged()
{
    // Without a control the change is not announced either, whereas velocity, range and display
    // delay emit the signal before they test for it.
    if (!m_ascan)
        return;
    emit ChangeOccured();
    m_ascan->setReject(int16_t(whole(m_reject->Value())));
}

void Korin34Dig::m_display_ValueChanged()
{
    // Works in a fixed order: first a refused FFT step is sent on, then the thresholds, the reject
    // and the DAC curve are adapted to the new display, and the control is told last.
    if (!m_ascan)
        return;
    emit ChangeOccured();
    const int d = whole(m_display->Value());
    // A pass that lands where a refused FFT step was skipped to sees the value
    // the step came from, so it reacts as to a step straight to its target.
    const int o = m_displaySkipFrom >= 0 ? std::exchange(m_displaySkipFrom, -1) : whole(m_display->OldValue());
    // FFT is skipped in the direction of travel of the cyclic list: when the
    // control cannot show it, and while a curve mode is on.
    if (d == 4 && (!m_ascan->IsFFTPossible() || (m_dacMode && whole(m_dacMode->Value()) != 0))) {
        // Going up from RF, FFT is skipped to 0; coming from any other display, as in a step back
        // from Full, it is skipped to RF. The write runs this handler again with FFT as the old
        // value, so the true origin is left here. Without it a skip from RF to Full would not
        // count as leaving RF, and the thresholds would keep their negative range.
        m_displaySkipFrom = int16_t(o);
        m_display->setValue(o == 3 ? 0 : 3);
        // The inner pass takes the origin and clears it. This clears it also when no inner pass
        // ran, so that a later change does not read a stale one.
        m_displaySkipFrom = -1;
        return;
    }

    if (d == 3) {
        // Only the lower limit opens up; the thresholds themselves keep their values on entering
        // RF.
        m_aThreshold->setMinValue(-95);
        m_bThreshold->setMinValue(-95);
    } else if (o == 3) {
        // The sign is dropped before the limit goes back to 5, so a threshold of -40 becomes 40
        // instead of meeting a minimum it lies below.
        m_aThreshold->setValue(std::fabs(m_aThreshold->Value()));
        m_bThreshold->setValue(std::fabs(m_bThreshold->Value()));
        m_aThreshold->setMinValue(5);
        m_bThreshold->setMinValue(5);
    }

    if (m_reject) {
        // Reject is out of use in RF and FFT. The value is saved only when coming from displays 0
        // to 2, so a step from RF to FFT does not overwrite it with the 0 written here, and it
        // returns with the first display below 3.
        if (d > 2) {
            if (o < 3)
                m_savedReject = int16_t(whole(m_reject->Value()));
            m_reject->setValue(0);
            m_reject->setEnabled(vb::False);
        } else {
            m_reject->setEnabled(vb::True);
            if (o > 2)
                m_reject->setValue(m_savedReject);
        }
    }

    if (m_dacMode) {
        const int m = whole(m_dacMode->Value());
        if (m == 0 || m == 2) {
            if (d == 4)
                emit FFTChange(vb::True);
            else if (o == 4)
                emit FFTChange(vb::False);
        } else if (d == 4) {
            emit FFTChange(vb::True);
        } else {
            if (o == 4)
                emit FFTChange(vb::False);
            // The ±dB companions of a DAC curve are set aside while in RF.
            if (d == 3 && m == 1) {
                // A curve value of 4, ±6 dB, is kept here while RF shows the plain curve, value 1,
                // and comes back on the return to a rectified display. The flag makes
                // m_dacCurve_ValueChanged let the write pass; as an operator's choice it would be
                // refused in RF.
                m_savedCurve = int16_t(whole(m_dacCurve->Value()));
                m_skipCurveChange = vb::True;
                m_dacCurve->setValue(1);
            } else if (d <= 2 && o > 2 && m == 1) {
                m_skipCurveChange = vb::True;
                m_dacCurve->setValue(m_savedCurve);
            }
        }
    }
    // thresholdChanged asks the control for its display mode, so the threshold corrections above
    // run before the control has been given the new one.
    m_ascan->setDisplayMode(int16_t(d));
}

void Korin34Dig::m_highFFT_ValueChanged()
{
    if (!m_ascan)
        return;
    emit ChangeOccured();
    const float high = m_highFFT->Value();
    // Keeps the two ends at least 0.1 apart: an upper end of 10 limits the lower one to 9.9.
    // m_lowFFT_ValueChanged does the reverse, so the window cannot close or turn round.
    m_lowFFT->setMaxValue(float(double(high) - 0.1));
    m_ascan->setHighFFT(high);
}

void Korin34Dig::m_lowFFT_ValueChanged()
{
    if (!m_ascan)
        return;
    const float low = m_lowFFT->Value();
    // A lower end of 2.5 raises the minimum of the upper one to 2.6.
    m_highFFT->setMinValue(float(double(low) + 0.1));
    m_ascan->setLowFFT(low);
}

void Korin34Dig::m_aStart_ValueChanged()
{
    // While m_settingGates is set, the parameter takes its new value but nothing is sent to the
    // control. The other gate handlers keep to the same rule.
    if (m_ascan && !m_settingGates)
        m_ascan->setGateAStart(m_aStart->Value());
}

void Korin34Dig::m_aWidth_ValueChanged()
{
    if (m_ascan && !m_settingGates)
        m_ascan->setGateAWidth(m_aWidth->Value());
}

void Korin34Dig::m_bStart_ValueChanged()
{
    if (m_ascan && !m_settingGates)
        m_ascan->setGateBStart(m_bStart->Value());
}

void Korin34Dig::m_bWidth_ValueChanged()
{
    if (m_ascan && !m_settingGates)
        m_ascan->setGateBWidth(m_bWidth->Value());
}

void Korin34Dig::thresholdChanged(PRProperty& threshold, bool gateA)
{
    if (!m_ascan)
        return;
    const float t = threshold.Value();
    // In RF the values -4 to 4 are skipped in the direction of stepping.
    if (t > -5 && t < 5 && m_ascan->DisplayMode() == 3) {
        // A step down from 5 to 4 goes on to -5, and a step up from -5 to -4 goes on to 5. The
        // write runs the handler again with a permitted value, and that inner pass informs the
        // control, so this one ends.
        threshold.setValue(t > threshold.OldValue() ? 5 : -5);
        return;
    }
    // Tested after the skip, so the forbidden band is left even while the gates are being set by
    // the program.
    if (m_settingGates)
        return;
    if (gateA)
        m_ascan->setGateAThreshold(int16_t(whole(t)));
    else
        m_ascan->setGateBThreshold(int16_t(whole(t)));
}

void Korin34Dig::m_aThreshold_ValueChanged()
{
    thresholdChanged(*m_aThreshold, true);
}

void Korin34Dig::m_bThreshold_ValueChanged()
{
    thresholdChanged(*m_bThreshold, false);
}

void Korin34Dig::switchChanged(PRProperty& gateSwitch, bool gateA)
{
    if (!m_ascan)
        return;
    const int s = whole(gateSwitch.Value());
    if (!m_settingGates) {
        if (gateA)
            m_ascan->setGateAVisible(s != 0);
        else
            m_ascan->setGateBVisible(s != 0);
    }
    // Switching a gate off also ends a measurement that depends on it: with value 14 selected,
    // switching off either gate sets the measured value to 0. This holds while m_settingGates is
    // set as well.
    if (m_measValue && s == 0 && needsGate(whole(m_measValue->Value()), gateA))
        m_measValue->setValue(0);
}

void Korin34Dig::m_aSwitch_ValueChanged()
{
    switchChanged(*m_aSwitch, true);
}

void Korin34Dig::m_bSwitch_ValueChanged()
{
    switchChanged(*m_bSwitch, false);
}

void Korin34Dig::m_setupGate_ValueChanged()
{
    if (!m_alarmSwitch)
        return;
    // The mask limits the index to 0 or 1, one slot for each gate.
    const size_t g = size_t(whole(m_setupGate->Value())) & 1;
    // Shows the settings kept for the newly selected gate. The alarm handlers triggered by this
    // file the values under the same gate they were read from, because the selector already holds
    // its new value.
    m_alarmSwitch->setValue(m_alarmSwitchPerGate[g]);
    if (m_alarmLogic)
        m_alarmLogic->setValue(m_alarmLogicPerGate[g]);
}

void Korin34Dig::m_alarmSwitch_ValueChanged()
{
    // One parameter serves both gates, so its value is stored under the gate selected at the
    // moment.
    if (m_setupGate)
        m_alarmSwitchPerGate[size_t(whole(m_setupGate->Value())) & 1] = int16_t(whole(m_alarmSwitch->Value()));
}

void Korin34Dig::m_alarmLogic_ValueChanged()
{
    if (m_setupGate)
        m_alarmLogicPerGate[size_t(whole(m_setupGate->Value())) & 1] = int16_t(whole(m_alarmLogic->Value()));
}

void Korin34Dig::m_measMode_ValueChanged()
{
    if (m_ascan)
        m_ascan->setMeasMode(vb::CLng(double(m_measMode->Value())));
}

void Korin34Dig::m_measValue_ValueChanged()
{
    const int v = whole(m_measValue->Value());
    const int o = whole(m_measValue->OldValue());
    DrawMeasValueName(v);
    // Off needs neither gate nor curve, so it is accepted at once; this is also where a chain of
    // corrections ends when no value is allowed.
    if (v == 0)
        return;
    const bool a = m_aSwitch && whole(m_aSwitch->Value()) != 0;
    const bool b = m_bSwitch && whole(m_bSwitch->Value()) != 0;
    const int m = m_dacMode ? whole(m_dacMode->Value()) : 0;
    const bool curve = m == 1 || m == 4;
    // Each correction runs this handler again, so a step skips every value
    // the gates and the curve mode do not allow.
    if (!a && !b)
        m_measValue->setValue(0);
    else if (v >= 1 && v <= 6) {
        if (!a)
            m_measValue->setValue(v > o ? 7 : 0);
    } else if (v >= 7 && v <= 12) {
        // With only gate A on and no curve, a step up from 6 reaches 7 and is sent on to 13, 18,
        // 19 and finally 0. A step down from 13 goes to 12 and from there to 6, which gate A
        // allows.
        if (!b)
            m_measValue->setValue(v > o ? 13 : 6);
    } else if (v >= 13 && v <= 17) {
        if (!a || !b)
            m_measValue->setValue(v > o ? 18 : 12);
    } else if (v == 18) {
        if (!a || !curve)
            m_measValue->setValue(v > o ? 19 : 17);
    } else if (v == 19) {
        // An old value of 0 means the list was stepped backwards over its start, so the search
        // goes on downwards from 18. Otherwise it came from below and wraps round to 0.
        if (!b || !curve)
            m_measValue->setValue(o == 0 ? 18 : 0);
    }
}

void Korin34Dig::m_angle_ValueChanged()
{
    const float a = m_angle->Value();
    // Curvature and finite thickness apply only to an angled probe. Their flags are cleared even
    // without a control; with one, the curvature is reset after the angle has been passed on.
    const bool none = whole(a) == 0;
    if (none) {
        m_finiteThickness = vb::False;
        m_curvedObject = vb::False;
    }
    if (!m_ascan)
        return;
    m_ascan->setProbeAngle(int16_t(whole(a)));
    if (none)
        m_ascan->SetCurvature(-1, -1);
}

void Korin34Dig::m_usVelocity_DisabledMessage()
{
    // An attempt to change a disabled parameter is explained only while a DGS curve is active. The
    // parameters use one warning; display and DAC mode, which are modes, use another.
    if (context().DGSCurveActive)
        ShowParamChangeWarning();
}

void Korin34Dig::m_dispDelay_DisabledMessage()
{
    if (context().DGSCurveActive)
        ShowParamChangeWarning();
}

void Korin34Dig::m_probeDelay_DisabledMessage()
{
    if (context().DGSCurveActive)
        ShowParamChangeWarning();
}

void Korin34Dig::m_angle_DisabledMessage()
{
    if (context().DGSCurveActive)
        ShowParamChangeWarning();
}

void Korin34Dig::m_display_DisabledMessage()
{
    if (context().DGSCurveActive)
        ShowModeChangeWarning();
}

// ---------------------------------------------------------------- DAC and TCG curves

void Korin34Dig::m_dacMode_ValueChanged()
{
    emit ChangeOccured();
    // A choice that is not allowed is sent on to 3 when it came from 0, and to 0 otherwise. With
    // fewer than two points a step from None to DAC lands on Update, and a step back from Update
    // to TCG lands on None.
    const int v = whole(m_dacMode->Value());
    const int o = whole(m_dacMode->OldValue());
    const int points = m_dacPoints ? whole(m_dacPoints->Value()) : 0;
    if (v == 4) {
        if (m_settingDgsMode) {
            // The DGS side switches the mode itself; the control's mode is its business.
            if (m_dacPoints)
                m_dacPoints->setValue(dgsPoints);
            // Returns before the button, the measured value and the control are touched.
            emit ChangeDGSState(4);
            return;
        }
        // The operator cannot choose DGS.
        m_dacMode->setValue(o == 0 ? 3 : 0);
    } else if ((v == 1 || v == 2) && points < 2) {
        // DAC and TCG need two points at least.
        m_dacMode->setValue(o == 0 ? 3 : 0);
    } else if (m_dacCurve) {
        if (o == 1) {
            const int c = whole(m_dacCurve->Value());
            // The curve display in use on leaving DAC is kept for the return. Off is kept as 1, so
            // that DAC comes back with a visible curve.
            m_savedCurve = OldCurve = int16_t(c == 0 ? 1 : c);
        }
        // Each mode brings its own curve display: None and TCG have none, DAC takes back the saved
        // one, and Update shows the plain curve as soon as there are two points. The flag keeps
        // m_dacCurve_ValueChanged from judging these writes as the operator's.
        if (v == 0 || v == 2) {
            if (whole(m_dacCurve->Value()) != 0) {
                m_skipCurveChange = vb::True;
                m_dacCurve->setValue(0);
            }
        }
        if (v == 1) {
            m_skipCurveChange = vb::True;
            m_dacCurve->setValue(m_savedCurve);
        }
        if (v == 3 && points > 1) {
            m_skipCurveChange = vb::True;
            m_dacCurve->setValue(1);
        }
    }

    // Read again because a refused choice has been replaced above. The inner pass has already
    // dealt with the replacement, and the steps below then work with that mode and not with the
    // refused v.
    const int mode = whole(m_dacMode->Value());
    if (forms::CommandButton* b = panelButtons().DBMMButton)
        b->setVisible(mode == 3 && menuNo_ == 6);
    // The curve-referred measured values need a DAC or DGS curve.
    if (mode != 1 && mode != 4 && m_measValue && m_measValue->Value() > 17)
        m_measValue->setValue(0);
    if (m_ascan) {
        m_ascan->setDACMode(mode);
        // A curve change made under the skip flag does not reach the control through its own
        // handler, so the value is sent from here.
        m_ascan->setCurveMode(int16_t(m_dacCurve ? whole(m_dacCurve->Value()) : 0));
    }
    emit ChangeDGSState(int16_t(mode));
}

void Korin34Dig::m_dacPoints_ValueChanged()
{
    if (!m_receiverGain || !m_ascan)
        return;
    emit ChangeOccured();
    // Counts written by the program, for DBMM or for DGS, may jump by any amount and add or delete
    // no points.
    if (m_dbmmBusy || m_settingDgsMode)
        return;
    if (m_pointsReverting) {
        // This pass comes from refuse below, which wrote the old count back. It only clears the
        // flag and beeps; otherwise the write-back would be taken for a new request.
        m_pointsReverting = vb::False;
        Beep();
        return;
    }
    const float n = m_dacPoints->Value();
    const float o = m_dacPoints->OldValue();
    auto refuse = [&] {
        m_pointsReverting = vb::True;
        m_dacPoints->setValue(o);
    };
    // The operator can change the count only in Update mode, by exactly one, and while the
    // control's DBMM value is no higher than 0.009. A jump from 4 to 6 is put back to 4.
    if (m_ascan->DBMM() > 0.009f || whole(m_dacMode->Value()) != 3 || std::fabs(o - n) != 1) {
        refuse();
        return;
    }
    if (n > o) {
        // The count has already gone up at this point, so it is taken back when the control does
        // not accept the point.
        if (!m_ascan->AddDACPoint(m_receiverGain->Value(), m_dacPointArray))
            refuse();
        return;
    }
    m_ascan->DelDACPoint();
    // One point is too few for a curve, so deleting from 2 to 1 also switches the curve display
    // off.
    if (whole(m_dacPoints->Value()) == 1) {
        m_skipCurveChange = vb::True;
        m_dacCurve->setValue(0);
    }
}

void Korin34Dig::m_dacCurve_ValueChanged()
{
    // The two flags are tested before anything else, and each is cleared by the pass it was set
    // for. Only a change without a flag is treated as the operator's choice.
    if (m_curveReverting) {
        m_curveReverting = vb::False;
        Beep();
        return;
    }
    if (m_skipCurveChange) {
        m_skipCurveChange = vb::False;
        return;
    }
    const int c = whole(m_dacCurve->Value());
    const int mode = m_dacMode ? whole(m_dacMode->Value()) : 0;
    const bool rf = m_display && whole(m_display->Value()) == 3;
    // The operator chooses the curve display only in DAC mode outside RF, or in DGS.
    if ((mode != 1 || rf) && mode < 4) {
        // Writing the old value back runs this handler again; the flag turns that pass into a beep
        // and nothing more.
        m_curveReverting = vb::True;
        m_dacCurve->setValue(m_dacCurve->OldValue());
        return;
    }
    if (c == 0) {
        // The curve display cannot be switched off by hand.
        m_skipCurveChange = vb::True;
        if (whole(m_dacCurve->OldValue()) == 1) {
            m_dacCurve->setValue(1);
            Beep();
        }
        return;
    }
    if (m_ascan)
        m_ascan->setCurveMode(int16_t(c));
}

void Korin34Dig::m_dacMode_DisabledMessage()
{
    if (context().DGSCurveActive)
        ShowModeChangeWarning();
}

void Korin34Dig::m_dacPoints_DisabledMessage()
{
    if (context().DGSCurveActive)
        ShowParamChangeWarning();
}

void Korin34Dig::m_ascan_DBMMChange(int16_t PointCount, pirel35::events::DACPointBuffer& DACPointStruct)
{
    // The busy flag lets the count jump straight to 40 or 0, which m_dacPoints_ValueChanged would
    // refuse from the operator. It is cleared only after the last write.
    m_dbmmBusy = vb::True;
    forms::CommandButton* button = panelButtons().DBMMButton;
    if (PointCount != 0) {
        m_dacPoints->setValue(40);
        // The buffer belongs to the caller and is filled only when points are reported; with a
        // count of 0 it is left as it came.
        DACPointStruct = m_dacPointArray;
        if (button)
            button->setBackColor(kGreen);
    } else {
        m_dacPoints->setValue(0);
        if (button)
            button->setBackColor(gdi::kLightGrey);
    }
    m_dbmmBusy = vb::False;
}

void Korin34Dig::m_ascan_DBMMCancelled(float& Gain)
{
    // Hands the receiver gain back to the control through the reference, or 0 when there is no
    // gain parameter. The loop below gives the same gain to the points 0 to 38 and leaves their
    // other fields alone.
    Gain = m_receiverGain ? m_receiverGain->Value() : 0;
    // The control keeps 39 of the 40 computed points as an ordinary DAC curve.
    for (size_t i = 0; i < 39; ++i)
        m_dacPointArray[i].Gain = Gain;
    if (forms::CommandButton* button = panelButtons().DBMMButton)
        button->setBackColor(gdi::kLightGrey);
}

vb::Bool Korin34Dig::GetDacArray(vb::Array<int16_t>& DacArray)
{
    if (!m_ascan || !m_dacMode)
        return vb::False;
    const int mode = whole(m_dacMode->Value());
    if (mode != 1 && mode != 3 && mode != 4)
        return vb::False;
    // None and TCG were turned away above, as they have no curve to draw. The array needs room for
    // a full trace counted from index 0; an empty span means it has none, and the caller gets
    // False.
    std::span<int16_t> levels = fromZero(DacArray, pirel35::kTracePoints);
    if (levels.empty())
        return vb::False;
    m_ascan->GetDACArray(levels);
    return vb::True;
}

int16_t Korin34Dig::GetDACPoints(vb::Array<DACPoint>& Points)
{
    if (!m_dacMode)
        return 0;
    const int mode = whole(m_dacMode->Value());
    // The count is limited only by the parameter's maximum of 40, so both point arrays must hold
    // at least that many.
    const int n = whole(m_dacPoints->Value());
    if (mode == 0 || mode == 2 || n < 2)
        return 0;
    std::span<DACPoint> out = fromZero(Points, size_t(n));
    if (out.empty())
        return 0;
    // DGS keeps its points in an array of its own, so the DAC points are still there when DGS has
    // been used. The return value is the number copied, and 0 means there is no curve.
    const auto& source = mode == 4 ? m_dgsPointArray : m_dacPointArray;
    for (size_t k = 0; k < size_t(n); ++k) {
        out[k].Gain = source[k].Gain;
        out[k].Y = source[k].Y;
        out[k].DACTime = source[k].DACTime;
    }
    return int16_t(n);
}

// ---------------------------------------------------------------- DGS parameters and the stores

void Korin34Dig::m_transLoss_ValueChanged()
{
    // The helper is optional. This is tested because the parameter gets its first value during the
    // build, when no helper may be set yet.
    if (m_dgs)
        m_dgs->TransLossChanged();
}

void Korin34Dig::m_matAtten_ValueChanged()
{
    if (m_dgs)
        m_dgs->MatAttenChanged();
}

void Korin34Dig::m_refAtten_ValueChanged()
{
    if (m_dgs)
        m_dgs->RefAttenChanged();
}

void Korin34Dig::m_DGSPrbNamCmbBx_Click()
{
    if (m_dgs)
        m_dgs->ProbeListClick();
}

void Korin34Dig::m_DGSDiamCmbBx_Click()
{
    if (m_dgs)
        m_dgs->DiameterListClick();
}

void Korin34Dig::ChangeProbeName()
{
    if (m_dgs)
        m_dgs->ChangeProbeName();
}

void Korin34Dig::ChangeProbeDiam()
{
    if (m_dgs)
        m_dgs->ChangeProbeDiam();
}

void Korin34Dig::Create_Blue_Curve()
{
    if (m_dgs)
        m_dgs->Create_Blue_Curve();
}

vb::Bool Korin34Dig::CreateDGSCurve(vb::Bool RefBlock)
{
    // Without a helper the answer is False, the same as for a curve that was not created.
    return m_dgs ? m_dgs->CreateDGSCurve(RefBlock) : vb::False;
}

void Korin34Dig::setDGSActive(vb::Bool v)
{
    if (m_dgs)
        m_dgs->setDGSActive(v);
}

void Korin34Dig::ConvertDGSToDAC()
{
    if (m_dgs)
        m_dgs->ConvertDGSToDAC();
}

float Korin34Dig::DGSTransferLoss() const
{
    return m_dgs ? m_dgs->DGSTransferLoss() : 0;
}

float Korin34Dig::DGSMatAtten() const
{
    return m_dgs ? m_dgs->DGSMatAtten() : 0;
}

float Korin34Dig::DGSRefAtten() const
{
    return m_dgs ? m_dgs->DGSRefAtten() : 0;
}

void Korin34Dig::SaveToRegistry(reg::HKEY instrumentKey)
{
    // Storage is optional; without a store nothing is written and the caller gets no sign of it.
    if (m_store)
        m_store->SaveToRegistry(instrumentKey);
}

void Korin34Dig::LoadFromRegistry(reg::HKEY instrumentKey, vb::Bool withPicture)
{
    if (m_store)
        m_store->LoadFromRegistry(instrumentKey, withPicture);
}

void Korin34Dig::SaveToFile(int16_t fileNumber, int32_t& position)
{
    // Without a store the position stays as the caller passed it, in loading as in saving.
    if (m_store)
        m_store->SaveToFile(fileNumber, position);
}

void Korin34Dig::LoadFromFile(int16_t fileNumber, int32_t& position)
{
    if (m_store)
        m_store->LoadFromFile(fileNumber, position);
}

} // namespace dravik36

#include "moc_korin34dig.cpp"
