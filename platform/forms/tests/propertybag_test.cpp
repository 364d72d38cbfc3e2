// The property exchange: a control placed again takes the bag its form saved,
// a control without one its defaults, and data of an older version the
// defaults of what it lacks.
#include <forms/activex.h>
#include <forms/controlbase.h>
#include <forms/form.h>
#include <forms/propertybag.h>
#include <forms/testing.h>

#include <com/picture.h>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// A control with persisted properties of each kind, version 1.1: Label
// arrived with 1.1.
class Dial : public ControlBase {
public:
    Dial(Form& form, const QString& name, Control* container)
        : ControlBase(form, name, container), font(gdi::makeFont(QStringLiteral("Arial"), 10, true), nullptr)
    {
    }
    // These starting values differ from the defaults in DoPropExchange, so finding 10 steps or a
    // gain of 6.5 shows that the exchange ran when the control was placed.
    int16_t steps = 0;
    float gain = 0;
    bool coarse = false;
    QString label;
    // Carries its own default, the Arial set in the constructor, as the exchange call for it names
    // none.
    FontHolder font;
    int exchanges = 0;

    // One routine serves both loading and saving; px decides which way the values go. The order of
    // the calls is the order of the names in a saved bag.
    void DoPropExchange(PropExchange& px) override
    {
        ++exchanges;
        // A saved bag carries this version. On loading, versionAtLeast below answers for the
        // version of the data instead.
        px.setVersion(1, 1);
        px.exchange("Steps", steps, int16_t(10));
        px.exchange("Gain", gain, 6.5f);
        px.exchange("Coarse", coarse, true);
        // The caption has no variable to bind, so its present value is passed in and a loaded one
        // comes back through the setter.
        px.exchange("Caption", Caption(), QStringLiteral("Dial"), [this](const QString& c) { setCaption(c); });
        px.exchange("Font", font);
        // Data of version 1.0 never gets to the Label exchange, so even a bag that holds a Label
        // leaves the default, dB.
        if (px.versionAtLeast(1, 1))
            px.exchange("Label", label, QStringLiteral("dB"));
        else
            label = QStringLiteral("dB");
    }
};

class DialForm : public Form {
public:
    Dial* Dial1 = nullptr;

protected:
    // Runs at each Load, so Dial1 points to a new control afterwards and has to be read again.
    void design() override { Dial1 = add<Dial>(QStringLiteral("Dial1")); }
};

void expectDefaults(const Dial& d)
{
    EXPECT_EQ(d.steps, 10);
    EXPECT_FLOAT_EQ(d.gain, 6.5f);
    EXPECT_TRUE(d.coarse);
    EXPECT_EQ(d.Caption(), QStringLiteral("Dial"));
    EXPECT_EQ(d.font.desc().Name, QStringLiteral("Arial"));
    EXPECT_EQ(d.label, QStringLiteral("dB"));
}

class PropertyBagTest : public ::testing::Test {
protected:
    test::Harness harness;
    DialForm f;
};

} // namespace

TEST_F(PropertyBagTest, PlacedAgainAControlShowsWhatItsFormSaved)
{
    f.Load();
    expectDefaults(*f.Dial1);
    Dial& d = *f.Dial1;
    d.steps = 3;
    d.gain = -2.25f;
    d.coarse = false;
    d.setCaption(QStringLiteral("Gain"));
    d.font.font()->setName(QStringLiteral("Courier New"));
    d.label = QStringLiteral("%");
    f.SaveProperties();
    d.font.font()->setName(QStringLiteral("Times")); // the bag keeps its own copy
    f.Unload();

    f.Load();
    const Dial& again = *f.Dial1;
    // The first Dial had exchanged on loading and on saving; a count of 1 shows that this is a new
    // one, filled once.
    EXPECT_EQ(again.exchanges, 1);
    EXPECT_EQ(again.steps, 3);
    EXPECT_FLOAT_EQ(again.gain, -2.25f);
    EXPECT_FALSE(again.coarse);
    EXPECT_EQ(again.Caption(), QStringLiteral("Gain"));
    EXPECT_EQ(again.font.desc().Name, QStringLiteral("Courier New"));
    EXPECT_EQ(again.label, QStringLiteral("%"));

    // Neither control names nor property names mind their case: DIAL1 finds Dial1, and coarse
    // below finds Coarse.
    const PropertyBag* bag = f.savedProperties(QStringLiteral("DIAL1"));
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->major, 1);
    EXPECT_EQ(bag->minor, 1);
    EXPECT_EQ(bag->names(),
              QStringList({"Steps", "Gain", "Coarse", "Caption", "Font", "Label"}));
    EXPECT_EQ(bag->value(QStringLiteral("coarse")), vb::Variant(vb::False));
    f.Unload();

    // Saved bags belong to the form object, so a second form of the same class starts from the
    // defaults.
    DialForm fresh;
    fresh.Load();
    expectDefaults(*fresh.Dial1);
    fresh.Unload();
}

TEST_F(PropertyBagTest, SavedDataTakesTheDefaultsOfWhatItLacks)
{
    // A bag of version 1.0, converted as a VB assignment: "7" is 7 steps.
    PropertyBag old;
    old.major = 1;
    old.minor = 0;
    old.setValue(QStringLiteral("Steps"), "7");
    old.setValue(QStringLiteral("Label"), "ignored: 1.0 had no label");
    // Has to come before Load, because the controls take their values as they are placed.
    f.setSavedProperties(QStringLiteral("Dial1"), old);
    f.Load();
    const Dial& d = *f.Dial1;
    EXPECT_EQ(d.steps, 7);
    EXPECT_FLOAT_EQ(d.gain, 6.5f);
    EXPECT_EQ(d.label, QStringLiteral("dB"));
    EXPECT_EQ(d.font.desc().Name, QStringLiteral("Arial"));
    f.Unload();
}

TEST_F(PropertyBagTest, AnObjectWithoutAWindowSitsOnTheFormUnderItsName)
{
    const com::Ref<com::IFont> object = com::makeFont(); // any component object
    QString title = QStringLiteral("Open"); // the object's default
    // The object's state is the title variable, captured by reference. The exchange is used again
    // when the form saves, so title has to live as long as the object is placed.
    auto exchange = [&](PropExchange& px) { px.exchange("Title", title, QStringLiteral("Open")); };
    f.Load();
    ObjectSite* site = ObjectSite::place(f, QStringLiteral("SaveOpen"), nullptr, object.get(), exchange);
    EXPECT_EQ(site->widget(), nullptr);
    // The site has no widget, yet the form finds it by name like a control, and SaveProperties
    // includes it.
    EXPECT_EQ(f.controlNamed(QStringLiteral("SaveOpen")), site);
    EXPECT_EQ(title, QStringLiteral("Open")) << "no bag: unchanged";
    title = QStringLiteral("Save settings");
    f.SaveProperties();
    f.Unload();

    f.Load();
    // Cleared, so that the saved title can come only from the bag, neither left over nor the
    // default Open.
    title.clear();
    // design() places only the Dial, so the object has to be placed again by hand after each Load.
    ObjectSite::place(f, QStringLiteral("SaveOpen"), nullptr, object.get(), exchange);
    EXPECT_EQ(title, QStringLiteral("Save settings"));
    f.Unload();
}
