/*
 * Turns changes of four adjustable parameters into port writes on the pulser board, and keeps the
 * pulses running through a counter on the digitizer's port. A parameter's handler first emits
 * ChangeOccured, so that listeners can end a freeze, and then writes the code that the chosen list
 * item stands for. With a base address of 0 the handlers write nothing. setBaseAddress creates the
 * parameters that firing, saving and loading use, so it has to come before them, and m_ADBase
 * before it. Loading a stored state also writes the firing level to the board.
 */
#include "korin34pul.h"

#include "context.h"
#include "prmodule.h"
#include "panels/korin34pr_state.h"

#include <forms/controls.h>

#include <registry/registry.h>
#include <system/clock.h>
#include <vb/files.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

#include <cmath>

namespace dravik36 {

namespace {

vb::Array<QString> tuningItems()
{
    return textList({u"NO", u"2 µH", u"7 µH", u"12 µH", u"17 µH", u"24 µH", u"29 µH", u"34 µH", u"39 µH", u"41 µH",
                  u"46 µH", u"51 µH", u"56 µH", u"63 µH", u"68 µH", u"73 µH", u"78 µH"});
}

// The codes run backwards against the item number: item 1, "2 µH", gets 31 and item 16, "78 µH",
// gets 16. Item 0 keeps the array's initial value.
vb::Array<float> tuningCodes()
{
    vb::Array<float> codes(0, 16);
    for (int k = 1; k <= 16; ++k)
        codes(k) = float(32 - k);
    return codes;
}

vb::Array<QString> dampingItems()
{
    return textList({u"25 _W", u"30 _W", u"35 _W", u"40 _W", u"45 _W", u"56 _W", u"65 _W", u"76 _W", u"90 _W",
                  u"115 _W", u"130 _W", u"150 _W", u"180 _W", u"240 _W", u"320 _W", u"500 _W", u"1000 _W"});
}

// Entry k belongs to entry k of dampingItems, so both lists must keep their 17 entries in the same
// order: "25 _W" gives 62 and "1000 _W" gives 0. All the codes fit in six bits, which the reset
// code 63 covers.
vb::Array<float> dampingCodes()
{
    return vb::Array<float>::of({62, 22, 26, 50, 2, 28, 12, 20, 4, 56, 24, 40, 8, 48, 16, 32, 0});
}

// After the four spikes the widths rise by 5: item 4 is 65 nS and item 111 is 65 + 5 * 107 = 600
// nS.
vb::Array<QString> pulseWidthItems()
{
    vb::Array<QString> items(0, 111);
    items(0) = QString::fromUtf16(u"Spike (40µJ)");
    items(1) = QString::fromUtf16(u"Spike (90µJ)");
    items(2) = QString::fromUtf16(u"Spike (160µJ)");
    items(3) = QString::fromUtf16(u"Spike (250µJ)");
    for (int k = 4; k <= 111; ++k)
        items(k) = vb::CStr(int32_t(65 + 5 * (k - 4))) + QStringLiteral(" nS");
    return items;
}

vb::Array<float> pulseWidthCodes()
{
    vb::Array<float> codes = vb::Array<float>::of({117, 114, 112, 108});
    // The four spike codes are kept while the array grows to match the 112 texts. The rest count
    // down from 107 for 65 nS to 0 for 600 nS, so they never meet the spike codes, which start at
    // 108.
    codes.redimPreserve(111);
    for (int k = 4; k <= 111; ++k)
        codes(k) = float(111 - k);
    return codes;
}

} // namespace

Korin34Pul::Korin34Pul() = default;

Korin34Pul::~Korin34Pul()
{
    // The counter is stopped at once, without the wait that Fire makes, and before the parameters
    // are released.
    if (baseAddress_ != 0) {
        writeCounter(0, 0);
    }
    releaseParameters(this, {&m_tuning, &m_damping, &m_pulseWidth, &m_prf});
}




QString Korin34Pul::dampingCaption() const
{
    return langHandle_ != 0 ? LoadLangString(langHandle_, 135) : QStringLiteral("D&amping");
}

QString Korin34Pul::prfCaption() const
{
    return langHandle_ != 0 ? LoadLangString(langHandle_, 136) : QStringLiteral("P&RF");
}

void Korin34Pul::setBaseAddress(int16_t base)
{
    baseAddress_ = base;
    // A repeated call drops the earlier parameters first, so their signals no longer reach the
    // handlers below.
    releaseParameters(this, {&m_tuning, &m_damping, &m_pulseWidth, &m_prf});

    // Each parameter is connected before it is configured, so that setting
    // its first value already programs the board.
    m_tuning = connectedParameter(this, u"m_tuning");
    m_tuning->setCaption(QStringLiteral("Tunin&g"));
    m_tuning->setEnabled(vb::True);
    m_tuning->setCyclic(vb::False);
    // A list before its items: a numeric parameter would refuse them.
    m_tuning->setIsNumeric(vb::False);
    m_tuning->SetList(tuningItems());
    m_tuning->setValue(0);
    m_tuning->setUnits({});
    m_tuning->setStepIndex(0);
    m_tuning->SetListValues(tuningCodes());

    m_damping = connectedParameter(this, u"m_damping");
    m_damping->setCaption(dampingCaption());
    m_damping->setEnabled(vb::True);
    m_damping->setCyclic(vb::False);
    m_damping->setIsNumeric(vb::False);
    m_damping->SetList(dampingItems());
    m_damping->SetListValues(dampingCodes());
    // setValue takes the item number while Value gives the item's code, so the codes must be in
    // place before this line programs the relays. Item 16 is "1000 _W" with code 0.
    m_damping->setValue(16);

    m_pulseWidth = connectedParameter(this, u"m_pulseWidth");
    m_pulseWidth->setCaption(QStringLiteral("Puls&e Width"));
    m_pulseWidth->setEnabled(vb::True);
    m_pulseWidth->setIsNumeric(vb::False);
    m_pulseWidth->setCyclic(vb::False);
    m_pulseWidth->SetList(pulseWidthItems());
    m_pulseWidth->SetListValues(pulseWidthCodes());
    // Item 3 is the 250 µJ spike, so 108 is the first code written to the pulse width port.
    m_pulseWidth->setValue(3);
    m_pulseWidth->setUnits({});
    m_pulseWidth->setStepIndex(0);

    m_prf = connectedParameter(this, u"m_prf");
    m_prf->setDecimals(0);
    m_prf->setCaption(prfCaption());
    m_prf->setEnabled(vb::True);
    m_prf->SetSteps(vb::Array<float>::of({1, 10, 50, 100, 200}));
    m_prf->setUnits(QStringLiteral("Hz"));
    m_prf->setIsNumeric(vb::True);
    m_prf->setMinValue(15);
    m_prf->setMaxValue(5000);
    // firing_ starts out true, so this first value already loads the repetition counter through
    // m_ADBase. Both limits are set before it.
    m_prf->setValue(500);
    m_prf->setStepIndex(0);
}

void Korin34Pul::setLangHandle(lang::Handle h)
{
    langHandle_ = h;
    // Without a base address the handle is just stored; setBaseAddress uses it for the captions
    // when it creates the parameters.
    if (baseAddress_ == 0)
        return;
    m_damping->setCaption(dampingCaption());
    m_prf->setCaption(prfCaption());
    m_tuning->setCaption(QStringLiteral("Tunin&g"));
    m_pulseWidth->setCaption(QStringLiteral("Puls&e Width"));
}

void Korin34Pul::setMenuNo(int16_t page)
{
    menuNo_ = page;
    for (PRProperty* p : {m_damping.get(), m_tuning.get(), m_pulseWidth.get(), m_prf.get()})
        if (p)
            p->setMenuNo(page);
    // The large panel's firing-level button, while the panel is loaded: page 1 without a DGS curve.
    if (forms::CommandButton* amp = panelState().AmpButton)
        amp->setVisible(page == 1 && !context().DGSCurveActive);
}

void Korin34Pul::setEnabled(vb::Bool b)
{
    enabled_ = b;
    for (PRProperty* p : {m_damping.get(), m_prf.get(), m_pulseWidth.get(), m_tuning.get()}) {
        if (!p)
            continue;
        p->setEnabled(b);
        // The warning is switched on when enabling too, because the DGS lock later disables single
        // parameters directly and does not set it itself.
        p->setDisabledWarning(vb::True);
    }
}

void Korin34Pul::writeReload(double prf) const
{
    // The counter counts 78125 ticks a second up to 65535.
    const double reload = std::floor(65535.0 - 78125.01 / prf);
    // The reload goes out as two bytes: 65378 becomes low 98 and high 255, since 255 * 256 + 98 is
    // 65378.
    writeCounter(int(std::fmod(reload, 256.0)), int(std::floor(reload / 256.0)));
}

void Korin34Pul::writeCounter(int low, int high) const
{
    writePort(m_ADBase, 6, low);
    writePort(m_ADBase, 7, high);
}

// The level indexes the table unchecked, so whatever sets firingLevel_ must keep it within 0 to
// 17. The default level 14 writes 115.
void Korin34Pul::writeFiringLevel() const
{
    if (baseAddress_ != 0)
        writePort(baseAddress_, 4, FiringLevelCodes[size_t(firingLevel_)]);
}

void Korin34Pul::Fire(vb::Bool state)
{
    // The state is kept even without a board, and a frequency change during the wait below already
    // sees firing as stopped.
    firing_ = state;
    if (baseAddress_ == 0)
        return;
    if (firing_) {
        // The level is written before the counter starts, so the first pulse already has it.
        writeFiringLevel();
        writeReload(m_prf->Value());
        return;
    }
    // Five repetition periods, so that the last pulses go out before the counter stops.
    sys::Sleep(uint32_t(vb::Round(5000.0 / double(m_prf->Value()))));
    writeCounter(0, 0);
}

void Korin34Pul::setFiringLevel(int16_t level)
{
    // A level outside the table is ignored without a signal. A valid one is written and reported
    // even if it is the level already set.
    if (level < 0 || level > 17)
        return;
    firingLevel_ = level;
    writeFiringLevel();
    emit ChangeOccured();
}

// All relays of the group are reset before the wanted ones are set, so nothing of the previous
// choice remains. For damping code 62, port 1 gets 63 and then 0, and port 0 gets 62 and then 0.
// The two waits hold the caller for about 40 ms.
void Korin34Pul::pulseRelays(int setPort, int resetPort, int resetCode, int code) const
{
    writePort(baseAddress_, resetPort, resetCode);
    Wait20ms();
    writePort(baseAddress_, resetPort, 0);
    writePort(baseAddress_, setPort, code);
    Wait20ms();
    writePort(baseAddress_, setPort, 0);
}

void Korin34Pul::m_damping_ValueChanged()
{
    emit ChangeOccured();
    if (baseAddress_ == 0)
        return;
    // Pulsed on every change, the same code again included: the board keeps
    // no record of what its relays hold.
    pulseRelays(0, 1, 63, vb::CInt(double(m_damping->Value())));
}

void Korin34Pul::m_tuning_ValueChanged()
{
    emit ChangeOccured();
    if (baseAddress_ == 0)
        return;
    // The reset code 31 covers five bits, enough for each tuning code, the highest being 31
    // itself.
    pulseRelays(2, 3, 31, vb::CInt(double(m_tuning->Value())));
}

void Korin34Pul::m_pulseWidth_ValueChanged()
{
    emit ChangeOccured();
    if (baseAddress_ != 0)
        writePort(baseAddress_, 6, vb::CInt(double(m_pulseWidth->Value())));
}

void Korin34Pul::m_prf_ValueChanged()
{
    emit ChangeOccured();
    if (baseAddress_ == 0)
        return;
    if (firing_) {
        writeReload(m_prf->Value());
    } else {
        // While stopped, a new frequency must not start the pulses, so the stop value is written
        // again; Fire picks up the new frequency later.
        writeCounter(0, 0);
    }
}

void Korin34Pul::m_damping_DisabledMessage()
{
    // The warning explains the DGS lock, so a parameter disabled for another reason stays silent.
    if (context().DGSCurveActive)
        ShowParamChangeWarning();
}

void Korin34Pul::m_pulseWidth_DisabledMessage()
{
    if (context().DGSCurveActive)
        ShowParamChangeWarning();
}

void Korin34Pul::m_tuning_DisabledMessage()
{
    if (context().DGSCurveActive)
        ShowParamChangeWarning();
}

void Korin34Pul::SaveToFile(int16_t fileNumber, int32_t& position)
{
    // LoadFromFile reads in this same order, each call moving position on. The firing level takes
    // the last two bytes.
    m_pulseWidth->SaveToFile(fileNumber, position);
    m_damping->SaveToFile(fileNumber, position);
    m_prf->SaveToFile(fileNumber, position);
    m_tuning->SaveToFile(fileNumber, position);
    vb::Put(fileNumber, position, firingLevel_);
    position += 2;
}

void Korin34Pul::LoadFromFile(int16_t fileNumber, int32_t& position)
{
    m_pulseWidth->LoadFromFile(fileNumber, position);
    m_damping->LoadFromFile(fileNumber, position);
    m_prf->LoadFromFile(fileNumber, position);
    m_tuning->LoadFromFile(fileNumber, position);
    // Files before version 2 hold no firing level, so nothing is read and position stays where it
    // is. A stored level outside 0 to 17 becomes the default, which keeps the table index valid.
    if (context().SettingsFileVersion >= 2) {
        int16_t level = kDefaultFiringLevel;
        vb::Get(fileNumber, position, level);
        position += 2;
        firingLevel_ = (level < 0 || level > 17) ? kDefaultFiringLevel : level;
    } else {
        firingLevel_ = kDefaultFiringLevel;
    }
    writeFiringLevel();
}

void Korin34Pul::SaveToRegistry(reg::HKEY instrumentKey)
{
    const reg::HKEY key = openBoardKey(instrumentKey, u"Pulser");
    if (key == reg::HKEY_NULL)
        return;
    m_pulseWidth->SaveToRegistry(key, QStringLiteral("PulseWidth"));
    m_damping->SaveToRegistry(key, QStringLiteral("Damping"));
    m_prf->SaveToRegistry(key, QStringLiteral("PRF"));
    m_tuning->SaveToRegistry(key, QStringLiteral("Tuning"));
    WriteRegString(key, QStringLiteral("FiringLevel"), vb::CStr(firingLevel_));
    reg::RegCloseKey(key);
}

void Korin34Pul::LoadFromRegistry(reg::HKEY instrumentKey)
{
    const reg::HKEY key = openBoardKey(instrumentKey, u"Pulser");
    if (key == reg::HKEY_NULL)
        return;
    m_pulseWidth->LoadFromRegistry(key, QStringLiteral("PulseWidth"));
    m_damping->LoadFromRegistry(key, QStringLiteral("Damping"));
    m_prf->LoadFromRegistry(key, QStringLiteral("PRF"));
    m_tuning->LoadFromRegistry(key, QStringLiteral("Tuning"));
    int16_t level = kDefaultFiringLevel;
    try {
        const QString text = ReadRegString(key, QStringLiteral("FiringLevel"));
        // Only a whole number from 0 to 17 is accepted: "14.5", "18" or text that is no number
        // leaves the default 14. An error while reading does the same, and the key is still closed
        // below.
        if (const auto n = vb::numberFromText(text); n && *n >= 0 && *n <= 17 && *n == std::floor(*n))
            level = int16_t(*n);
    } catch (const vb::Error&) {
    }
    firingLevel_ = level;
    writeFiringLevel();
    reg::RegCloseKey(key);
}

} // namespace dravik36

#include "moc_korin34pul.cpp"
