/*
 * Keeps the settings of a colour scale and the table computed from them. The settings live once
 * per process in shared(), while every instance has its own table, panel and language handle; a
 * change through one instance rebuilds that instance's table only, and the others keep theirs
 * until they rebuild. Scale setters, registry load, property load and SetScaleSettings() all go
 * through BuildColorTable(), which fills the table, refreshes the panel and raises ColorsChanged.
 * Values are brought into range on the way in, except in SetScaleSettings(), which relies on its
 * caller.
 */
#include "lornetctrl.h"

#include "scalepanel.h"

#include <registry/registry.h>

#include <QWidget>
#include <algorithm>
#include <forms/controlbase.h>
#include <forms/form.h>
#include <forms/handles.h>

namespace lornet {

SharedSettings& shared()
{
    static SharedSettings settings;
    return settings;
}

namespace {

constexpr int kMinColors = 2, kMaxSetting = 255;
constexpr int kDefaultMode = LornetPseudo, kDefaultInterval = 1, kDefaultOrigin = 1, kDefaultColors = 255;

// Takes int so that the clamp sees the full value before narrowing: 300 gives 255, and 0 with a
// low of 2 gives 2.
int16_t limited(int v, int low) { return int16_t(std::clamp(v, low, kMaxSetting)); }
// The modes fill 0 to 7 without a gap, so two comparisons cover them.
bool validMode(int32_t mode) { return mode >= LornetPseudo && mode <= LornetGrayShadow; }

QString velmoraKey(const QString& name) { return QStringLiteral("Software\\Velmora\\") + name; }

// A stored 4-byte value as its low 16 bits, sign-extended; nothing when it
// is missing or of another size.
std::optional<int16_t> readLow16(reg::HKEY key, const QString& name)
{
    reg::BYTE data[4] = {};
    reg::DWORD type = 0, size = sizeof data;
    // size goes in as the room in data and comes back as the stored size.
    if (reg::RegQueryValueEx(key, name, &type, data, &size) != reg::ERROR_SUCCESS || size != 4)
        return std::nullopt;
    // The low byte comes first: 2C 01 00 00 reads as 0x012C = 300, and FF FF FF FF as -1.
    return int16_t(uint16_t(data[0] | (data[1] << 8)));
}

} // namespace

CLornetCtrl::CLornetCtrl()
{
    // Loading without a stored source gives the defaults. They go into the shared settings, so
    // creating a control also resets scale and rulers for the instances already there.
    forms::PropExchange px = forms::PropExchange::loading(nullptr);
    DoPropExchange(px);
}

CLornetCtrl::~CLornetCtrl() { destroyPanel(); }

void CLornetCtrl::setScaleSetting(int16_t& setting, int16_t value, int low)
{
    // Compared before limiting: 300 set while 255 is stored still rebuilds the table and raises
    // ColorsChanged.
    if (value == setting)
        return;
    setting = limited(value, low);
    BuildColorTable();
    SetModifiedFlag();
}

int16_t CLornetCtrl::NumberOfColors() const try { return shared().NumberOfColors; } COM_CATCH

void CLornetCtrl::setNumberOfColors(int16_t value) try {
    setScaleSetting(shared().NumberOfColors, value, kMinColors);
} COM_CATCH

int16_t CLornetCtrl::OriginLength() const try { return shared().OriginLength; } COM_CATCH

void CLornetCtrl::setOriginLength(int16_t value) try {
    setScaleSetting(shared().OriginLength, value, 1);
} COM_CATCH

int16_t CLornetCtrl::Interval() const try { return shared().Interval; } COM_CATCH

void CLornetCtrl::setInterval(int16_t value) try {
    setScaleSetting(shared().Interval, value, 1);
} COM_CATCH

int32_t CLornetCtrl::ColorMode() const try { return shared().ColorMode; } COM_CATCH

void CLornetCtrl::setColorMode(int32_t value) try {
    if (value == shared().ColorMode || !validMode(value))
        return;
    shared().ColorMode = value;
    BuildColorTable();
    SetModifiedFlag();
} COM_CATCH

int32_t CLornetCtrl::LangDLL() const try { return m_langDll; } COM_CATCH

void CLornetCtrl::setLangDLL(int32_t value) try {
    m_langDll = value;
    if (m_panel)
        m_panel->SetLanguage(m_langDll);
    SetModifiedFlag();
} COM_CATCH

void CLornetCtrl::CreateCSPanel(const vb::Variant& ParentHWND, int16_t Left, int16_t Top, int16_t Width, int16_t Height,
                                vb::Bool Border) try {
    // Done before the parent is looked up, so a parent that cannot be resolved leaves no panel at
    // all.
    destroyPanel();
    QWidget* parent = forms::windowOf(ParentHWND);
    if (!parent)
        return;
    m_panel = new CScalePanel(*this, parent, QRect(Left, Top, Width, Height), bool(Border));
    m_panel->SetLanguage(m_langDll);
} COM_CATCH

void CLornetCtrl::setRuler(RulerSettings& ruler, float left, float right, int16_t large, int16_t small,
                           const QString& unit, int16_t decimals)
{
    // The braces follow the field order of RulerSettings; the final true makes the ruler present.
    ruler = RulerSettings{left, right, large, small, unit, decimals, true};
    redrawPanel();
}

void CLornetCtrl::SetTopRuler(float LeftValue, float RightValue, int16_t LargeIntervals, int16_t SmallIntervals,
                              const QString& Unit, int16_t DigAfterDecimal) try {
    setRuler(shared().topRuler, LeftValue, RightValue, LargeIntervals, SmallIntervals, Unit, DigAfterDecimal);
} COM_CATCH

void CLornetCtrl::SetBottomRuler(float LeftValue, float RightValue, int16_t LargeIntervals,
                                 int16_t SmallIntervals, const QString& Unit, int16_t DigAfterDecimal) try {
    setRuler(shared().bottomRuler, LeftValue, RightValue, LargeIntervals, SmallIntervals, Unit, DigAfterDecimal);
} COM_CATCH

void CLornetCtrl::ClearTopRuler() try {
    shared().topRuler.present = false;
    redrawPanel();
} COM_CATCH

void CLornetCtrl::ClearBottomRuler() try {
    shared().bottomRuler.present = false;
    redrawPanel();
} COM_CATCH

void CLornetCtrl::SaveToRegistry(const QString& KeyName) try {
    reg::HKEY key = reg::HKEY_NULL;
    if (reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, velmoraKey(KeyName), 0, reg::KEY_ALL_ACCESS, &key, nullptr) !=
        reg::ERROR_SUCCESS)
        return;
    const SharedSettings& s = shared();
    const std::pair<const char*, int32_t> values[] = {
        {"ColMode", s.ColorMode}, {"ColOrigin", s.OriginLength}, {"ColInterval", s.Interval}, {"ColNum", s.NumberOfColors}};
    for (const auto& [name, value] : values) {
        const uint32_t u = uint32_t(value);
        // Bytes are written low first whatever the machine's order, as readLow16() expects: 255
        // becomes FF 00 00 00.
        const reg::BYTE data[4] = {reg::BYTE(u), reg::BYTE(u >> 8), reg::BYTE(u >> 16), reg::BYTE(u >> 24)};
        reg::RegSetValueEx(key, QString::fromLatin1(name), reg::REG_DWORD, data, 4);
    }
    reg::RegCloseKey(key);
} COM_CATCH

void CLornetCtrl::LoadFromRegistry(const QString& KeyName) try {
    reg::HKEY key = reg::HKEY_NULL;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, velmoraKey(KeyName), 0, reg::KEY_ALL_ACCESS, &key) !=
        reg::ERROR_SUCCESS)
        return;
    SharedSettings& s = shared();
    // A value that is missing, of another size or beyond the property's
    // limits does not reach the settings.
    if (auto v = readLow16(key, QStringLiteral("ColMode")); v && validMode(*v))
        s.ColorMode = *v;
    // The numbers are pulled to the nearest limit, unlike the mode above: a stored 300 becomes
    // 255.
    if (auto v = readLow16(key, QStringLiteral("ColOrigin")))
        s.OriginLength = limited(*v, 1);
    if (auto v = readLow16(key, QStringLiteral("ColInterval")))
        s.Interval = limited(*v, 1);
    if (auto v = readLow16(key, QStringLiteral("ColNum")))
        s.NumberOfColors = limited(*v, kMinColors);
    reg::RegCloseKey(key);
    // One rebuild after all four values, so listeners get a single ColorsChanged.
    BuildColorTable();
} COM_CATCH

uint32_t CLornetCtrl::Colors(int16_t Index) const try {
    return m_colors[Index >= 0 && Index <= 254 ? size_t(Index) : 0];
} COM_CATCH

void CLornetCtrl::setColors(int16_t, const vb::Variant&) try {
    throw com::Error(383);
} COM_CATCH

void CLornetCtrl::DoPropExchange(forms::PropExchange& px)
{
    px.setVersion(1, 0);
    SharedSettings& s = shared();
    // Stored values arrive in local copies, so one out of range never reaches the shared settings;
    // when saving, the copies are only read and the function returns before the assignments.
    int32_t mode = s.ColorMode;
    int16_t interval = s.Interval, origin = s.OriginLength, colors = s.NumberOfColors;
    px.exchange("ColorMode", mode, kDefaultMode);
    px.exchange("Interval", interval, int16_t(kDefaultInterval));
    px.exchange("OriginLength", origin, int16_t(kDefaultOrigin));
    px.exchange("NumberOfColors", colors, int16_t(kDefaultColors));
    px.exchange("LangDLL", m_langDll, 0);
    if (!px.isLoading())
        return;
    s.ColorMode = validMode(mode) ? mode : kDefaultMode;
    s.Interval = limited(interval, 1);
    s.OriginLength = limited(origin, 1);
    s.NumberOfColors = limited(colors, kMinColors);
    s.topRuler.present = false;
    s.bottomRuler.present = false;
    BuildColorTable();
}

forms::Control* CLornetCtrl::Place(forms::Form& form, const QString& name, forms::Control* container) try {
    // The same callback serves saving and loading; DoPropExchange() tells them apart by
    // isLoading().
    return m_placement.place(form, name, container, static_cast<_DLornet*>(this),
                             [this](forms::PropExchange& px) { DoPropExchange(px); });
} COM_CATCH

void CLornetCtrl::BuildColorTable()
{
    const SharedSettings& s = shared();
    BuildPalette(m_colors, s.ColorMode, s.NumberOfColors, s.OriginLength, s.Interval);
    // The panel is refreshed and the signal raised after the table is filled, so both see the new
    // colours.
    if (m_panel)
        m_panel->RefreshScale();
    emit ColorsChanged();
}

void CLornetCtrl::SetScaleSettings(int numberOfColors, int originLength, int interval)
{
    SharedSettings& s = shared();
    // The values are only narrowed to 16 bits, so the caller must pass them within the property
    // limits.
    s.NumberOfColors = int16_t(numberOfColors);
    s.OriginLength = int16_t(originLength);
    s.Interval = int16_t(interval);
    BuildColorTable();
}

CScalePanel* CLornetCtrl::panel() const { return m_panel.data(); }

void CLornetCtrl::redrawPanel()
{
    if (m_panel)
        m_panel->RedrawPanel();
}

void CLornetCtrl::destroyPanel()
{
    // The parent window may have deleted the panel already; m_panel is null then, and deleting
    // null does nothing.
    delete m_panel.data();
    m_panel = nullptr;
}

} // namespace lornet

#include "moc_lornetctrl.cpp"
