/*
 * Sets up six receiver parameters and writes gain, pulser mode and filters to the board's ports as
 * they change. The frequency band has no port of its own: its handler picks a high-pass and a
 * low-pass item, and the handlers of those two write the codes. The gain, mode and filter handlers
 * emit ChangeOccured before they write, and the gain handler marks its signal through the shared
 * context so that a listener can tell it from the others. setBaseAddress creates the parameters in
 * an order the handlers depend on, and it must run before settings are saved or loaded.
 */
#include "korin34rec.h"

#include "context.h"
#include "prmodule.h"

#include <vb/files.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

namespace dravik36 {

// Each row holds the text, the high-pass item and the low-pass item. The row number is the item
// number of the frequency list, so moving a row changes what a given number selects. Row 22,
// "0.35-35 MHz", selects high-pass item 0 (350 KHz) and low-pass item 6 (35 MHz).
const std::array<Korin34Rec::Band, 28> Korin34Rec::BandFilterTable = {{
    {"0.35-0.65MHz", 0, 0}, {"0.35-1.3MHz", 0, 1}, {"0.7-1.3 MHz", 1, 1},   {"0.35-2.6MHz", 0, 2},
    {"0.7-2.6 MHz", 1, 2},  {"1.4-2.6 MHz", 2, 2}, {"0.35-5.2MHz", 0, 3},   {"0.7-5.2 MHz", 1, 3},
    {"1.4-5.2 MHz", 2, 3},  {"2.8-5.2 MHz", 3, 3}, {"0.35-13 MHz", 0, 4},   {"0.7-13 MHz", 1, 4},
    {"1.4-13 MHz", 2, 4},   {"2.8-13 MHz", 3, 4},  {"7-13 MHz", 4, 4},      {"10.5-13 MHz", 5, 4},
    {"0.35-19.5MHz", 0, 5}, {"0.7-19.5 MHz", 1, 5}, {"1.4-19.5 MHz", 2, 5}, {"2.8-19.5 MHz", 3, 5},
    {"7-19.5 MHz", 4, 5},   {"10.5-19.5MHz", 5, 5}, {"0.35-35 MHz", 0, 6},  {"0.7-35 MHz", 1, 6},
    {"1.4-35 MHz", 2, 6},   {"2.8-35 MHz", 3, 6},  {"7-35 MHz", 4, 6},      {"10.5-35 MHz", 5, 6},
}};

namespace {

vb::Array<QString> bandTexts()
{
    vb::Array<QString> items(0, int32_t(Korin34Rec::BandFilterTable.size()) - 1);
    for (size_t i = 0; i < Korin34Rec::BandFilterTable.size(); ++i)
        items(int32_t(i)) = QString::fromLatin1(Korin34Rec::BandFilterTable[i].text);
    return items;
}

// Item 0, "BB", writes 0. The others set one bit that moves down as the item rises, plus bit 0:
// item 1 gives 65, item 2 gives 33 and item 6 gives 3.
int bandPassCode(int item)
{
    return item == 0 ? 0 : (1 << (7 - item)) + 1;
}

// One bit per item, highest first: item 0 gives 64, item 3 gives 8 and item 6 gives 1. An item
// above 6 would make the shift negative.
int lowPassCode(int item)
{
    return 1 << (6 - item);
}

// Works like the low-pass code with one item fewer: item 0 gives 32 and item 5 gives 1.
int highPassCode(int item)
{
    return 1 << (5 - item);
}

} // namespace

// These arrays serve twice: as the list values of the filters and as the keys by which writeFilter
// finds the item again. Their order must match both the texts in setBaseAddress and the code
// functions.
Korin34Rec::Korin34Rec()
    : bandPassValues_(vb::Array<float>::of({0, 0.5f, 1, 2, 4, 10, 15})),
      lowPassValues_(vb::Array<float>::of({0.65f, 1.3f, 2.6f, 5.2f, 13, 19.5f, 35})),
      highPassValues_(vb::Array<float>::of({0.35f, 0.7f, 1.4f, 2.8f, 7, 10.5f}))
{
}

Korin34Rec::~Korin34Rec()
{
    releaseParameters(this, {&m_gain, &m_mode, &m_bpf, &m_lpf, &m_hpf, &m_freq});
}




// The order of the two texts matters, as m_mode_ValueChanged turns the item number into a bit: the
// first writes 1, the second 2.
void Korin34Rec::setModeTexts()
{
    if (langHandle_ != 0) {
        vb::Array<QString> items(0, 1);
        items(0) = LoadLangString(langHandle_, 173);
        items(1) = LoadLangString(langHandle_, 174);
        m_mode->SetList(items);
    } else {
        m_mode->SetList(textList({u"SINGLE", u"DUAL"}));
    }
}

void Korin34Rec::setBaseAddress(int16_t base)
{
    // The port is stored before the parameters are made, because their handlers test it. With 0
    // the parameters still come into being, but no port is written.
    baseAddress_ = base;
    if (baseAddress_ != 0)
        writePort(baseAddress_, 18, 0);
    releaseParameters(this, {&m_gain, &m_mode, &m_bpf, &m_lpf, &m_hpf, &m_freq});

    // Each parameter is connected before it is configured, so that setting
    // its first value already programs the board.
    m_gain = connectedParameter(this, u"m_gain");
    m_gain->setCaption(langHandle_ != 0 ? LoadLangString(langHandle_, 128) : QStringLiteral("&Gain"));
    m_gain->setEnabled(vb::True);
    m_gain->SetSteps(vb::Array<float>::of({0.5f, 1, 2, 6, 20}));
    m_gain->setUnits(QStringLiteral("dB"));
    m_gain->setIsNumeric(vb::True);
    m_gain->setMinValue(0);
    m_gain->setMaxValue(120);
    // This first value writes 86 to port 12, 133 to port 13 and 0 to port 7.
    m_gain->setValue(30);
    m_gain->setStepIndex(0);

    // The gain has to exist by now: setting the mode runs m_mode_ValueChanged, which reads m_gain.
    m_mode = connectedParameter(this, u"m_mode");
    m_mode->setCaption(langHandle_ != 0 ? LoadLangString(langHandle_, 133) : QStringLiteral("P&ulser mode"));
    m_mode->setEnabled(vb::True);
    m_mode->setIsNumeric(vb::False);
    if (langHandle_ != 0)
        setModeTexts();
    else
        m_mode->SetList(textList({u"Single", u"Dual"}));
    m_mode->setValue(0);

    m_bpf = connectedParameter(this, u"m_bpf");
    m_bpf->setCaption(QStringLiteral("Fi&lter"));
    m_bpf->setEnabled(vb::True);
    m_bpf->setIsNumeric(vb::False);
    m_bpf->SetList(textList({u"BB", u"500 KHz", u"1 MHz", u"2 MHz", u"4 MHz", u"10 MHz", u"15 MHz"}));
    m_bpf->SetListValues(bandPassValues_);
    m_bpf->setValue(0);

    m_hpf = connectedParameter(this, u"m_hpf");
    m_hpf->setCaption(QStringLiteral("&Highpass"));
    m_hpf->setEnabled(vb::True);
    m_hpf->setIsNumeric(vb::False);
    m_hpf->SetList(textList({u"350 KHz", u"700 KHz", u"1.4 MHz", u"2.8 MHz", u"7 MHz", u"10.5 MHz"}));
    m_hpf->SetListValues(highPassValues_);
    m_hpf->setCyclic(vb::False);
    m_hpf->setValue(0);

    m_lpf = connectedParameter(this, u"m_lpf");
    m_lpf->setCaption(QStringLiteral("Lo&wpass"));
    m_lpf->setEnabled(vb::True);
    m_lpf->setIsNumeric(vb::False);
    m_lpf->SetList(textList({u"650 KHz", u"1.3 MHz", u"2.6 MHz", u"5.2 MHz", u"13 MHz", u"19.5 MHz", u"35 MHz"}));
    m_lpf->SetListValues(lowPassValues_);
    m_lpf->setCyclic(vb::False);
    m_lpf->setValue(3);

    m_freq = connectedParameter(this, u"m_freq");
    m_freq->setCaption(langHandle_ != 0 ? LoadLangString(langHandle_, 137) : QStringLiteral("Fr&equency"));
    m_freq->setEnabled(vb::True);
    m_freq->setIsNumeric(vb::False);
    m_freq->setCyclic(vb::False);
    m_freq->SetList(bandTexts());
    // The band comes last because its handler sets both filters, which must exist by then. Item 22
    // moves the low-pass from item 3, set above, to item 6.
    m_freq->setValue(22);
}

void Korin34Rec::setLangHandle(lang::Handle h)
{
    langHandle_ = h;
    // Before the parameters exist the handle is just kept, and setBaseAddress reads it for the
    // first captions.
    if (baseAddress_ == 0)
        return;
    m_bpf->setCaption(QStringLiteral("Fi&lter"));
    if (langHandle_ != 0) {
        m_freq->setCaption(LoadLangString(langHandle_, 137));
        m_gain->setCaption(LoadLangString(langHandle_, 128));
        m_mode->setCaption(LoadLangString(langHandle_, 133));
    } else {
        m_freq->setCaption(QStringLiteral("Fr&equency"));
        m_gain->setCaption(QStringLiteral("&Gain"));
        m_mode->setCaption(QStringLiteral("P&ulser mode"));
    }
    setModeTexts();
}

void Korin34Rec::setMenuNo(int16_t page)
{
    menuNo_ = page;
    // The high-pass and low-pass are left out, as they follow the frequency band and are not given
    // a page of their own.
    for (PRProperty* p : {m_gain.get(), m_mode.get(), m_bpf.get(), m_freq.get()})
        if (p)
            p->setMenuNo(page);
}

void Korin34Rec::setEnabled(vb::Bool b)
{
    enabled_ = b;
    // The two single filters keep the enabled state from their set-up; the band that drives them
    // is switched here instead.
    for (PRProperty* p : {m_bpf.get(), m_freq.get(), m_mode.get(), m_gain.get()})
        if (p)
            p->setEnabled(b);
    for (PRProperty* p : {m_bpf.get(), m_hpf.get(), m_lpf.get(), m_mode.get(), m_gain.get()})
        if (p)
            p->setDisabledWarning(vb::True);
}

void Korin34Rec::m_gain_ValueChanged()
{
    // Without a board even ChangeOccured stays out, unlike in the pulser's handlers.
    if (baseAddress_ == 0)
        return;
    LibraryContext& c = context();
    const float gain = m_gain->Value();
    if (c.GainFrozen) {
        // The new value comes back through this handler and writes the ports.
        const float d = gain - c.FrozenGain;
        // With the gain frozen at 40, a request for 50 is set back to 46 and a request for 30 to
        // 34. The corrected value differs by exactly 6 and passes both tests, so the handler does
        // not go round again.
        if (d > 6) {
            m_gain->setValue(c.FrozenGain + 6);
            return;
        }
        if (d < -6) {
            m_gain->setValue(c.FrozenGain - 6);
            return;
        }
    }
    // The flag is up just while the signal is handled. Korin34 reads it there to let a frozen gain
    // move, where a filter or mode change would end the freeze.
    c.GainChanging = true;
    emit ChangeOccured();
    c.GainChanging = false;
    const double g = gain;
    // Up to 60 dB the gain is used as it is: 48 writes 105 and 185, with 0 on port 7. Above that
    // 40 is taken off and port 7 gets 8: 80 writes 105 and 145. At the upper limit of 120 the
    // values are 155 and 245, so they still fit in a byte.
    if (gain <= 60) {
        writePort(baseAddress_, 12, vb::CInt(g / 2.4 * 2.5 + 55));
        writePort(baseAddress_, 13, vb::CInt(g / 1.71 * 5 + 45));
        writePort(baseAddress_, 7, 0);
    } else {
        writePort(baseAddress_, 12, vb::CInt((g - 40) * 1.25 + 55));
        writePort(baseAddress_, 13, vb::CInt((g - 40) * 2.5 + 45));
        writePort(baseAddress_, 7, 8);
    }
}

void Korin34Rec::m_mode_ValueChanged()
{
    if (baseAddress_ == 0)
        return;
    emit ChangeOccured();
    // Port 7 is shared with the gain handler, so its 8 must be kept during the mode pulse and
    // after it. The limit has to be the same 60 dB as there. Dual mode at 70 dB writes 10, waits
    // 20 ms, then writes 8.
    const int r = m_gain->Value() > 60 ? 8 : 0;
    writePort(baseAddress_, 7, (1 << vb::CInt(double(m_mode->Value()))) + r);
    Wait20ms();
    writePort(baseAddress_, 7, r);
}

// Finds the item by its value, then writes that item's code. Comparing floats for equality works
// because the parameter was given these same arrays as its list values. A band-pass value of 1
// matches item 2 and writes 33 to port 8. A value that is in no entry writes nothing, though
// ChangeOccured has already gone out.
void Korin34Rec::writeFilter(const PRProperty& filter, const vb::Array<float>& values, int port,
                             int (*code)(int item))
{
    if (baseAddress_ == 0)
        return;
    emit ChangeOccured();
    const float v = filter.Value();
    for (int i = 0; i <= values.ubound(); ++i) {
        if (values(i) == v) {
            writePort(baseAddress_, port, code(i));
            return;
        }
    }
}

void Korin34Rec::m_bpf_ValueChanged()
{
    writeFilter(*m_bpf, bandPassValues_, 8, bandPassCode);
}

void Korin34Rec::m_hpf_ValueChanged()
{
    writeFilter(*m_hpf, highPassValues_, 10, highPassCode);
}

void Korin34Rec::m_lpf_ValueChanged()
{
    writeFilter(*m_lpf, lowPassValues_, 9, lowPassCode);
}

void Korin34Rec::m_freq_ValueChanged()
{
    // This list was given no values of its own, so Value is the row number in the band table. Row
    // 14, "7-13 MHz", selects item 4 in both filters: code 2 for the high-pass on port 10 and code
    // 4 for the low-pass on port 9.
    const int band = vb::CInt(double(m_freq->Value()));
    if (band < 0 || band >= int(BandFilterTable.size()))
        return;
    m_hpf->setValue(BandFilterTable[size_t(band)].highPass);
    m_lpf->setValue(BandFilterTable[size_t(band)].lowPass);
}

void Korin34Rec::m_gain_DisabledMessage()
{
    if (context().DGSCurveActive)
        ShowParamChangeWarning();
}

void Korin34Rec::m_mode_DisabledMessage()
{
    // The mode has a warning text of its own; the other receiver parameters share the general one.
    if (context().DGSCurveActive)
        ShowModeChangeWarning();
}

void Korin34Rec::m_bpf_DisabledMessage()
{
    if (context().DGSCurveActive)
        ShowParamChangeWarning();
}

void Korin34Rec::m_freq_DisabledMessage()
{
    if (context().DGSCurveActive)
        ShowParamChangeWarning();
}

void Korin34Rec::SaveToFile(int16_t fileNumber, int32_t& position)
{
    // The high-pass and low-pass are not stored, since the band determines them. LoadFromFile must
    // read the four in this same order, because position simply runs on from one to the next.
    m_gain->SaveToFile(fileNumber, position);
    m_freq->SaveToFile(fileNumber, position);
    m_bpf->SaveToFile(fileNumber, position);
    m_mode->SaveToFile(fileNumber, position);
}

void Korin34Rec::LoadFromFile(int16_t fileNumber, int32_t& position)
{
    m_gain->LoadFromFile(fileNumber, position);
    m_freq->LoadFromFile(fileNumber, position);
    m_bpf->LoadFromFile(fileNumber, position);
    m_mode->LoadFromFile(fileNumber, position);
}

void Korin34Rec::SaveToRegistry(reg::HKEY instrumentKey)
{
    const reg::HKEY key = openBoardKey(instrumentKey, u"Receiver");
    if (key == reg::HKEY_NULL)
        return;
    const LibraryContext& c = context();
    m_gain->SaveToRegistry(key, QStringLiteral("Gain"));
    // The frozen gain is stored with one decimal, such as "42.5". Without a freeze "-1.0" is
    // stored, which cannot be mistaken for a gain because the range starts at 0.
    WriteRegString(key, QStringLiteral("FrzGain"),
                   c.GainFrozen ? vb::Format(vb::Variant(double(c.FrozenGain)), QStringLiteral("0.0"))
                                : vb::Format(vb::Variant(-1.0), QStringLiteral("0.0")));
    m_freq->SaveToRegistry(key, QStringLiteral("Frequency"));
    m_bpf->SaveToRegistry(key, QStringLiteral("Filter"));
    m_mode->SaveToRegistry(key, QStringLiteral("PulserMode"));
    reg::RegCloseKey(key);
}

void Korin34Rec::LoadFromRegistry(reg::HKEY instrumentKey)
{
    const reg::HKEY key = openBoardKey(instrumentKey, u"Receiver");
    if (key == reg::HKEY_NULL)
        return;
    m_gain->LoadFromRegistry(key, QStringLiteral("Gain"));
    // No frozen gain stored, or none that reads as a number: none.
    float frozen = -1;
    // An error while reading is caught here, so the remaining parameters are still loaded and the
    // key is closed.
    try {
        if (const auto n = vb::numberFromText(ReadRegString(key, QStringLiteral("FrzGain"))))
            frozen = float(*n);
    } catch (const vb::Error&) {
    }
    // This sets the frozen value alone; whether the gain counts as frozen is up to GainFrozen,
    // which is not touched here.
    context().FrozenGain = frozen;
    m_freq->LoadFromRegistry(key, QStringLiteral("Frequency"));
    m_bpf->LoadFromRegistry(key, QStringLiteral("Filter"));
    m_mode->LoadFromRegistry(key, QStringLiteral("PulserMode"));
    reg::RegCloseKey(key);
}

} // namespace dravik36

#include "moc_korin34rec.cpp"
