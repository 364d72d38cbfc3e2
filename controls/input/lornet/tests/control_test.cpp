/*
 * Tests the control through its class, late-bound calls, the registry, property storage and a
 * form. The fixture gives each test a registry store in a temporary directory, a control and a
 * count of its ColorsChanged signals. The settings are shared by all instances, and making another
 * control sets them back to the defaults; several tests rely on this, and the order in which they
 * create controls matters.
 */
#include "lornetctrl.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <gdi/color.h>
#include <registry/registry.h>
#include <registry/store.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lornet;

namespace {

// The key that the control's registry methods reach with the name CScan; putRaw and getRaw go to
// it directly.
const QString kKey = QStringLiteral("Software\\Velmora\\CScan");

class ControlTest : public ::testing::Test {
protected:
    ControlTest() : store_(dir_.filePath(QStringLiteral("registry.db")))
    {
        // Counts signals from ctrl_ only. Tests set the counter to 0 just before the step they
        // measure.
        QObject::connect(ctrl_.get(), &CLornetCtrl::ColorsChanged, [this] { ++changes_; });
    }

    // Writes a raw value under the test key.
    static void putRaw(const QString& name, QByteArray bytes, reg::DWORD type = reg::REG_DWORD)
    {
        reg::HKEY key = reg::HKEY_NULL;
        // An ASSERT returns from the function it stands in, so this helper has to return void.
        ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, kKey, 0, reg::KEY_ALL_ACCESS, &key, nullptr), 0);
        reg::RegSetValueEx(key, name, type, reinterpret_cast<const reg::BYTE*>(bytes.data()), reg::DWORD(bytes.size()));
        reg::RegCloseKey(key);
    }
    static QByteArray dword(int32_t v)
    {
        // Puts the low byte first whatever the machine's own order: 17 becomes 11 00 00 00 in hex.
        const uint32_t u = uint32_t(v);
        const char bytes[4] = {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
        return QByteArray(bytes, 4);
    }
    static std::pair<reg::DWORD, QByteArray> getRaw(const QString& name)
    {
        reg::HKEY key = reg::HKEY_NULL;
        // Without the key the result is type 0 and no bytes, which matches no expected value.
        if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, kKey, 0, reg::KEY_READ, &key) != 0)
            return {};
        reg::BYTE data[16] = {};
        reg::DWORD type = 0, size = sizeof data;
        reg::RegQueryValueEx(key, name, &type, data, &size);
        reg::RegCloseKey(key);
        return {type, QByteArray(reinterpret_cast<const char*>(data), int(size))};
    }

    // The order of these members matters: the store needs the directory's path, and the control is
    // made after the store and released before it.
    QTemporaryDir dir_;
    reg::ScopedStore store_;
    com::Ref<CLornetCtrl> ctrl_ = com::make<CLornetCtrl>();
    int changes_ = 0;
};

} // namespace

TEST_F(ControlTest, NewControlHasTheStoredDefaults)
{
    EXPECT_EQ(ctrl_->NumberOfColors(), 255);
    EXPECT_EQ(ctrl_->OriginLength(), 1);
    EXPECT_EQ(ctrl_->Interval(), 1);
    EXPECT_EQ(ctrl_->ColorMode(), LornetPseudo);
    EXPECT_EQ(ctrl_->LangDLL(), 0);
    EXPECT_EQ(ctrl_->Colors(0), gdi::RGB(0, 0, 0));
    // With 255 colours the default palette reaches pure blue at entry 43; with 7 colours, as
    // tested further down, at entry 1.
    EXPECT_EQ(ctrl_->Colors(43), gdi::RGB(0, 0, 255));
    EXPECT_FALSE(ctrl_->IsModified());
}

// Each case must send exactly one signal. Origin 0 and interval 0 end at the 1 they already had
// and still count as a change, because the value given differs from the one stored; giving the
// stored value itself is silent.
TEST_F(ControlTest, SettersHoldValuesToTheirLimits)
{
    struct Case {
        void (CLornetCtrl::*set)(int16_t);
        int16_t (CLornetCtrl::*get)() const;
        int16_t given, stored;
    };
    const Case cases[] = {
        {&CLornetCtrl::setNumberOfColors, &CLornetCtrl::NumberOfColors, 1, 2},
        {&CLornetCtrl::setNumberOfColors, &CLornetCtrl::NumberOfColors, 300, 255},
        {&CLornetCtrl::setNumberOfColors, &CLornetCtrl::NumberOfColors, -7, 2},
        {&CLornetCtrl::setOriginLength, &CLornetCtrl::OriginLength, 0, 1},
        {&CLornetCtrl::setOriginLength, &CLornetCtrl::OriginLength, 256, 255},
        {&CLornetCtrl::setInterval, &CLornetCtrl::Interval, 0, 1},
        {&CLornetCtrl::setInterval, &CLornetCtrl::Interval, 40, 40},
    };
    for (const Case& c : cases) {
        changes_ = 0;
        (ctrl_.get()->*c.set)(c.given);
        EXPECT_EQ((ctrl_.get()->*c.get)(), c.stored) << c.given;
        EXPECT_EQ(changes_, 1) << c.given;
    }
    EXPECT_TRUE(ctrl_->IsModified());

    // The same value again, or a palette outside 0 to 7, changes nothing.
    changes_ = 0;
    ctrl_->setInterval(40);
    ctrl_->setColorMode(8);
    ctrl_->setColorMode(-1);
    ctrl_->setColorMode(LornetPseudo);
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(ctrl_->ColorMode(), LornetPseudo);
    ctrl_->setColorMode(LornetGray);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(ctrl_->ColorMode(), LornetGray);
}

// The scale has entries 0 to 254. In the grey palette the last one is white and the first black,
// so falling back to entry 0 can't be confused with stopping at the end.
TEST_F(ControlTest, ColorsOutsideTheScaleGiveTheFirstEntry)
{
    ctrl_->setColorMode(LornetGray);
    EXPECT_EQ(ctrl_->Colors(254), gdi::RGB(255, 255, 255));
    EXPECT_EQ(ctrl_->Colors(255), ctrl_->Colors(0));
    EXPECT_EQ(ctrl_->Colors(-1), ctrl_->Colors(0));
    EXPECT_EQ(ctrl_->Colors(32767), ctrl_->Colors(0));
}

TEST_F(ControlTest, LateBoundMembersAndTheReadOnlyColors)
{
    // Arguments arrive as Variants holding 16-bit integers, as from a late-bound caller.
    const vb::Variant seven[] = {vb::Variant(int16_t(7))};
    com::invoke(ctrl_.get(), dispid::NumberOfColors, com::CallKind::Let, seven);
    EXPECT_EQ(ctrl_->NumberOfColors(), 7);
    const vb::Variant index[] = {vb::Variant(int16_t(1))};
    EXPECT_EQ(vb::CLng(com::invoke(ctrl_.get(), dispid::Colors, com::CallKind::Get, index)),
              int32_t(gdi::RGB(0, 0, 255)));
    // An indexed Let passes the index first and the value last. Visual Basic's error 383 is the
    // one for setting a read-only property.
    const vb::Variant put[] = {vb::Variant(int16_t(1)), vb::Variant(int32_t(5))};
    try {
        com::invoke(ctrl_.get(), QStringLiteral("Colors"), com::CallKind::Let, put);
        FAIL() << "Colors was set";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), 383);
    }
}

TEST_F(ControlTest, SettingsAreSharedButEachInstanceKeepsItsTable)
{
    ctrl_->setColorMode(LornetThermal);
    auto other = com::make<CLornetCtrl>(); // its property load sets the shared defaults again
    EXPECT_EQ(ctrl_->ColorMode(), LornetPseudo);
    EXPECT_EQ(ctrl_->Colors(0), gdi::RGB(255, 0, 0)); // still the thermal table
    // Three colours set through the other control show at once in ctrl_'s property, but only the
    // other control's table is rebuilt.
    other->setNumberOfColors(3);
    EXPECT_EQ(ctrl_->NumberOfColors(), 3);
    EXPECT_EQ(ctrl_->Colors(2), gdi::RGB(255, 2, 0)); // rebuilt only when changed through it
    EXPECT_EQ(other->Colors(2), gdi::RGB(255, 255, 255));
    // An explicit rebuild takes up the shared settings, now the default palette with three
    // colours, so entry 2 changes from the thermal colour to white.
    ctrl_->BuildColorTable();
    EXPECT_EQ(ctrl_->Colors(2), gdi::RGB(255, 255, 255));
}

TEST_F(ControlTest, RegistryHoldsFourDwords)
{
    ctrl_->setColorMode(LornetGrayShadow);
    ctrl_->setNumberOfColors(17);
    ctrl_->setOriginLength(30);
    ctrl_->setInterval(4);
    ctrl_->SetTopRuler(0, 10, 5, 2, QStringLiteral("mm"), 1);
    ctrl_->SaveToRegistry(QStringLiteral("CScan"));
    const std::pair<const char*, int32_t> expected[] = {
        {"ColMode", 7}, {"ColOrigin", 30}, {"ColInterval", 4}, {"ColNum", 17}};
    for (const auto& [name, value] : expected) {
        const auto [type, bytes] = getRaw(QString::fromLatin1(name));
        EXPECT_EQ(type, reg::REG_DWORD) << name;
        EXPECT_EQ(bytes, dword(value)) << name;
    }

    // Making another control puts the shared settings back to their defaults, so the values
    // checked below can only come from the registry.
    auto fresh = com::make<CLornetCtrl>();
    changes_ = 0;
    ctrl_->LoadFromRegistry(QStringLiteral("CScan"));
    // Four values are loaded but one signal is sent.
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(ctrl_->ColorMode(), LornetGrayShadow);
    EXPECT_EQ(ctrl_->NumberOfColors(), 17);
    EXPECT_EQ(ctrl_->OriginLength(), 30);
    EXPECT_EQ(ctrl_->Interval(), 4);
    EXPECT_FALSE(fresh->IsModified());
}

TEST_F(ControlTest, MissingKeyChangesNothing)
{
    ctrl_->setNumberOfColors(9);
    changes_ = 0;
    // A copy of the whole table, to show that a failed load doesn't rebuild it with other colours.
    const ColorTable before = ctrl_->colorTable();
    ctrl_->LoadFromRegistry(QStringLiteral("Nowhere"));
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(ctrl_->NumberOfColors(), 9);
    EXPECT_EQ(ctrl_->colorTable(), before);
}

TEST_F(ControlTest, HostileStoredValuesAreHeldToThePropertyLimits)
{
    // Neither value is a default, so finding them after the load shows that the bad entries were
    // passed over and not replaced by defaults.
    ctrl_->setColorMode(LornetThermal);
    ctrl_->setInterval(3);
    putRaw(QStringLiteral("ColMode"), dword(9));
    putRaw(QStringLiteral("ColOrigin"), dword(-5));
    putRaw(QStringLiteral("ColNum"), dword(0x7FFF1000)); // low 16 bits: 4096
    putRaw(QStringLiteral("ColInterval"), QByteArray("\x02\x00", 2), reg::REG_BINARY); // not 4 bytes
    changes_ = 0;
    ctrl_->LoadFromRegistry(QStringLiteral("CScan"));
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(ctrl_->ColorMode(), LornetThermal); // 9 is no palette
    EXPECT_EQ(ctrl_->OriginLength(), 1);
    EXPECT_EQ(ctrl_->NumberOfColors(), 255);
    EXPECT_EQ(ctrl_->Interval(), 3); // kept
    EXPECT_EQ(ctrl_->Colors(0), gdi::RGB(255, 0, 0));
    EXPECT_EQ(ctrl_->Colors(1), gdi::RGB(255, 1, 0));

    putRaw(QStringLiteral("ColNum"), dword(-1));
    // The value is cut to 16 bits before the limits apply: 0x12340000 becomes 0 and is raised to
    // 1. Limits applied to the full number would see a large value and couldn't give 1. In the
    // same way -1 stays -1 and gives 2 colours.
    putRaw(QStringLiteral("ColInterval"), dword(0x12340000)); // low 16 bits: 0
    ctrl_->LoadFromRegistry(QStringLiteral("CScan"));
    EXPECT_EQ(ctrl_->NumberOfColors(), 2);
    EXPECT_EQ(ctrl_->Interval(), 1);
}

TEST_F(ControlTest, PropertyStreamLoadsWithinTheLimits)
{
    // The ruler is set only to be lost: loading the properties takes it away again, as the last
    // check shows.
    ctrl_->SetTopRuler(0, 1, 1, 1, QStringLiteral("dB"), 0);
    changes_ = 0;
    forms::PropertyBag stored;
    stored.setValue(QStringLiteral("ColorMode"), 12);
    stored.setValue(QStringLiteral("Interval"), -4);
    stored.setValue(QStringLiteral("OriginLength"), 900);
    stored.setValue(QStringLiteral("NumberOfColors"), 1);
    stored.setValue(QStringLiteral("LangDLL"), 77);
    // An exchange in the loading direction, so DoPropExchange reads from the bag.
    forms::PropExchange load = forms::PropExchange::loading(&stored);
    ctrl_->DoPropExchange(load);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(ctrl_->ColorMode(), LornetPseudo);
    EXPECT_EQ(ctrl_->Interval(), 1);
    EXPECT_EQ(ctrl_->OriginLength(), 255);
    EXPECT_EQ(ctrl_->NumberOfColors(), 2);
    // The language handle has no limits and comes through as stored.
    EXPECT_EQ(ctrl_->LangDLL(), 77);
    EXPECT_FALSE(shared().topRuler.present);
}

TEST_F(ControlTest, PlacedAgainItShowsWhatItsFormSaved)
{
    forms::Form form;
    // Each placement uses the same control name, under which the form finds what it saved.
    auto place = [&](forms::Form& on) {
        return forms::placeControl<_DLornet>(on, QString::fromLatin1(kLornetProgId), QStringLiteral("CScale1"));
    };
    // Placing by ProgId needs the class to be registered, so this object has to live until the end
    // of the test.
    com::ClassRegistration registration(com::ClassEntry{CLSID_Lornet, kLornetProgId, "", com::Threading::Apartment,
                                                        "Lornet Control", &com::creator<CLornetCtrl>, {}});
    auto first = place(form);
    first->setColorMode(LornetThermalShadow);
    first->setOriginLength(40);
    first->setLangDLL(77);
    form.SaveProperties();
    form.Unload();
    // The palette settings are shared by every instance: a new one starts
    // from the defaults unless its form saved others.
    auto again = place(form);
    EXPECT_EQ(again->ColorMode(), LornetThermalShadow);
    EXPECT_EQ(again->OriginLength(), 40);
    EXPECT_EQ(again->LangDLL(), 77);
    EXPECT_EQ(form.controlNamed(QStringLiteral("CScale1"))->widget(), nullptr) << "it has no window of its own";
    form.Unload();

    // Nothing was saved in this form, so its control shows the defaults, although the shared
    // settings last held the first form's values.
    forms::Form other;
    auto fresh = place(other);
    EXPECT_EQ(fresh->ColorMode(), LornetPseudo);
    EXPECT_EQ(fresh->OriginLength(), 1);
    EXPECT_EQ(fresh->LangDLL(), 0);
    other.Unload();
}

TEST_F(ControlTest, HostCreatesItByProgId)
{
    com::ClassRegistration registration(com::ClassEntry{CLSID_Lornet, kLornetProgId, "", com::Threading::Apartment,
                                                        "Lornet Control", &com::creator<CLornetCtrl>, {}});
    auto made = com::createInstance<_DLornet>(QString::fromLatin1(kLornetProgId));
    ASSERT_TRUE(made);
    made->setNumberOfColors(12);
    // The control made by ProgId is a separate object; its 12 shows up in ctrl_ because both use
    // the same settings.
    EXPECT_EQ(ctrl_->NumberOfColors(), 12);
}
