/*
 * Exercises PRProperty, an adjustable value with limits, steps, a caption and a display. Tests
 * describe the parameter with numeric() or list(), connect it with bind() where the screen or the
 * buttons matter, and then change it through setters, control events, keys, the registry or a
 * file. The fixture counts the signals that follow, and beeps() finds sounds in the recorded port
 * writes. DrawingTest adds a recorder behind the value display to compare what is drawn.
 */
#include "fakes.h"
#include "prproperty.h"

#include <forms/controls.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <gdi/target.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <vb/files.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <gtest/gtest.h>

namespace dravik36 {
namespace {

using test::FakeParamControl;
using test::FakeSpin;

class Row : public forms::Form {
public:
    forms::Label* caption = nullptr;
    forms::PictureBox* value = nullptr;

protected:
    // Creates the two controls; until the form is loaded both pointers are null.
    void design() override
    {
        caption = add<forms::Label>(QStringLiteral("lblCaption"));
        value = add<forms::PictureBox>(QStringLiteral("picValue"));
        value->setScaleMode(3); // pixels
        value->Move(0, 0, 1200, 450);
    }
};

class PRPropertyTest : public ::testing::Test {
protected:
    PRPropertyTest() : bus(std::make_unique<ports::ScriptedBackend>())
    {
        // Load() comes first because it creates the label and the picture box that bind() passes
        // on.
        row.Load();
        // The connections belong to the object that p holds now. A test that puts a new one into p
        // gets no counts from it.
        QObject::connect(p.get(), &PRProperty::ValueChanged, [this] { ++changes; });
        QObject::connect(p.get(), &PRProperty::DisabledMessage, [this] { ++disabledMessages; });
    }

    // A numeric parameter as the boards configure theirs, shown on page 0.
    void numeric(float min, float max, float value, std::initializer_list<float> steps, int16_t stepIndex = 0)
    {
        // The limits are set before the value, since a value outside them is ignored, and the
        // steps before the step index that selects one of them.
        p->SetSteps(vb::Array<float>::of(steps));
        p->setMinValue(min);
        p->setMaxValue(max);
        p->setValue(value);
        p->setStepIndex(stepIndex);
        // Setting limits and value can raise ValueChanged; the reset leaves the test with just the
        // changes it causes itself.
        changes = 0;
    }
    void list(std::initializer_list<const char*> items, bool cyclic)
    {
        std::vector<QString> v;
        for (const char* i : items)
            v.push_back(QString::fromUtf8(i));
        p->setIsNumeric(vb::False);
        p->setCyclic(vb::Bool(cyclic));
        p->SetList(vb::Array<QString>::fromVector(v));
        changes = 0;
    }
    void bind()
    {
        p->bindParamControl(control);
        p->setSpin(spin);
        p->bindCaptionLabel(row.caption);
        p->bindValueDisplay(row.value);
        auto pages = vb::Array<int16_t>::of({0});
        // The pages must be known before the page number: a parameter that was never given its
        // pages stays inactive whatever number is set.
        p->SetMenus(pages);
        p->setMenuNo(0);
    }
    // Counts the beeps since the previous call, not since the start of the test.
    int beeps() { return test::beepsIn(test::writes(*bus)); }

    forms::test::Harness harness;
    ports::ScopedBus bus;
    Row row;
    com::Ref<PRProperty> p = com::make<PRProperty>();
    com::Ref<FakeParamControl> control = com::make<FakeParamControl>();
    com::Ref<FakeSpin> spin = com::make<FakeSpin>();
    int changes = 0;
    int disabledMessages = 0;
};

TEST_F(PRPropertyTest, RoundsToItsDecimalsAndToTheDualPrecision)
{
    struct Case {
        bool dual;
        float in;
        float expected;
        int16_t stepBefore;
        int16_t stepAfter;
    };
    // Dual precision: threshold 100, minimum step 2, one decimal below, none above.
    const Case cases[] = {
        {false, 12.25f, 12.2f, 0, 0},  // an exact half goes to the even neighbour
        {false, 12.35f, 12.4f, 0, 0},  // 12.35 as a single lies just above the half
        {false, 0.05f, 0.1f, 0, 0},
        {true, 100.4f, 100, 0, 3},
        {true, 100.4f, 100, 2, 3},
        {true, 100.4f, 100, 4, 4},
        {true, 99.94f, 99.9f, 0, 0},
        {true, 99.96f, 100, 0, 0},     // compared before rounding: stays below
        {true, 150.5f, 150, 1, 3},     // 150.5 is a half: even 150
    };
    for (const Case& c : cases) {
        // A new object for each case, so neither the dual precision nor the step index of the last
        // one has an effect.
        p = com::make<PRProperty>();
        if (c.dual)
            p->SetDualPrecision(100, 2, 1, 0);
        // The starting value 0 lies below the threshold, so stepBefore is still in force when the
        // tested value arrives. At 100.4 an index up to the minimum step 2 moves to 3, while 4
        // stays.
        numeric(0, 1000, 0, {0.1f, 1, 5, 10, 50}, c.stepBefore);
        p->setValue(c.in);
        // Compared with float tolerance because values such as 12.2 have no exact single form.
        EXPECT_FLOAT_EQ(p->Value(), c.expected) << c.in;
        EXPECT_EQ(p->StepIndex(), c.stepAfter) << c.in;
    }
}

TEST_F(PRPropertyTest, ValueLetAcceptsTheLimitsAndIgnoresAnythingOutside)
{
    numeric(0, 120, 30, {0.5f, 1});
    p->setValue(120);
    p->setValue(0);
    EXPECT_EQ(changes, 2);
    p->setValue(120.01f);
    p->setValue(-0.01f);
    // Comparisons with NaN are false, so a test for "below minimum or above maximum" would let it
    // through; it has to be refused like the other two.
    p->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(p->Value(), 0);
    // Announced even when unchanged; OldValue keeps the value before.
    p->setValue(0);
    EXPECT_EQ(changes, 3);
    p->setValue(40);
    EXPECT_EQ(p->OldValue(), 0);
    // Disabled: the value changes silently.
    p->setEnabled(vb::False);
    p->setValue(50);
    // Four announcements: the two limits, the repeated 0 and the 40. The 50 set while disabled is
    // stored but not counted.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(p->Value(), 50);
}

TEST_F(PRPropertyTest, LimitsPullTheValueInAndAnnounceItEvenWhenDisabled)
{
    numeric(0, 120, 30, {1});
    p->setValue(50);
    changes = 0;
    p->setEnabled(vb::False);
    // 60 is above the current 50, so nothing is pulled and nothing announced.
    p->setMaxValue(60);
    EXPECT_EQ(changes, 0);
    // The limit itself is rounded to the decimals, 40.04 to 40.0, and the value follows it down.
    p->setMaxValue(40.04f);
    EXPECT_FLOAT_EQ(p->MaxValue(), 40.0f);
    EXPECT_EQ(p->Value(), 40);
    // 30 is the value before setValue(50); the moves to 40 and 45 do not count as a new old value.
    EXPECT_EQ(p->OldValue(), 30) << "not touched by a limit";
    p->setMinValue(45);
    EXPECT_EQ(p->Value(), 45);
    // One announcement for each pull, although the parameter is disabled. setValue() behaves
    // differently and stays silent in that state.
    EXPECT_EQ(changes, 2);
    // Neither limit is checked against the other.
    EXPECT_GT(p->MinValue(), p->MaxValue());
}

TEST_F(PRPropertyTest, AValuePulledByALimitFollowsTheDualPrecision)
{
    // The range with a lowered velocity: no decimals from 100 up, so a limit
    // of 11392.5 leaves the value at 11392 (a half to the even neighbour);
    // below the threshold the lower precision holds.
    numeric(1, 20000, 12000, {0.1f, 1, 10, 100});
    p->setDecimals(1);
    p->SetDualPrecision(100, 1, 1, 0);
    p->setValue(12000);
    changes = 0;
    p->setMaxValue(11392.5f);
    // The limit keeps its decimal while the value it pulls is rounded to whole numbers.
    EXPECT_FLOAT_EQ(p->MaxValue(), 11392.5f);
    EXPECT_EQ(p->Value(), 11392);
    EXPECT_EQ(changes, 1);
    // Raising the maximum first leaves the value alone; the minimum then pulls it up, and 11393.5
    // rounds to the even 11394.
    p->setMaxValue(11393.5f);
    p->setMinValue(11393.5f);
    EXPECT_EQ(p->Value(), 11394);
    // 50.25 lies below the threshold of 100, so one decimal applies again and the half goes to the
    // even 50.2.
    p->setMaxValue(50.25f);
    EXPECT_FLOAT_EQ(p->Value(), 50.2f);
}

TEST_F(PRPropertyTest, NumericStepsClampAtTheLimitAndBeepThere)
{
    numeric(0, 10, 9, {2});
    // 9 + 2 would be 11, so the value stops at 10. This shortened step still counts as a change
    // and makes no sound; the next one finds the value at the limit, changes nothing and beeps.
    p->StepUp();
    EXPECT_EQ(p->Value(), 10);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(beeps(), 0);
    p->StepUp();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(beeps(), 1);
    p->setValue(1);
    p->StepDown();
    EXPECT_EQ(p->Value(), 0);
    p->StepDown();
    EXPECT_EQ(beeps(), 1);
    // The beep is two 250 ms tones.
    EXPECT_EQ(harness.clock().milliseconds(), 1000 + 2 * 500);
}

TEST_F(PRPropertyTest, ListsWrapWhenCyclicAndBeepAtTheirEndsOtherwise)
{
    list({"A", "B", "C"}, true);
    p->setValue(2);
    p->StepUp();
    EXPECT_EQ(p->Value(), 0);
    p->StepDown();
    EXPECT_EQ(p->Value(), 2);
    EXPECT_EQ(beeps(), 0);

    list({"A", "B", "C"}, false);
    // The value is still 2 from the cyclic part, the last index of three, so this first step
    // already meets the end and makes one of the two beeps.
    p->StepUp();
    EXPECT_EQ(p->Value(), 2);
    p->setValue(0);
    changes = 0;
    p->StepDown();
    EXPECT_EQ(p->Value(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(beeps(), 2);
}

TEST_F(PRPropertyTest, ListNumbersAreReadWhileIndexesAreStored)
{
    list({"BB", "1 MHz", "2 MHz"}, true);
    // Four numbers for three items do not fit, so Value() goes on giving the index, 2.
    p->SetListValues(vb::Array<float>::of({0, 1, 2, 9}));   // wrong length: ignored
    p->setValue(2);
    EXPECT_EQ(p->Value(), 2);
    p->SetListValues(vb::Array<float>::of({0, 1, 4}));
    // The index is still 2, and its number in the new table is 4. setValue() takes the index,
    // while Value() and OldValue() give the number.
    EXPECT_EQ(p->Value(), 4);
    p->setValue(1);
    EXPECT_EQ(p->OldValue(), 4);

    reg::Key key = reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\PRPropertyTest\\List");
    p->SaveToRegistry(key.handle(), QStringLiteral("Filter"));
    EXPECT_EQ(key.readString(u"Filter"), QStringLiteral("1"));
    EXPECT_FALSE(key.readString(u"FilterStep")) << "a list has no step";

    // A list stays a list: the numeric methods leave it alone.
    p->setIsNumeric(vb::True);
    p->SetList(vb::Array<QString>::of({QStringLiteral("X")}));
    // 2 is the last index of the three items. Had the one-item list been taken, the maximum would
    // have changed.
    EXPECT_EQ(p->MaxValue(), 2);
}

TEST_F(PRPropertyTest, ControlButtonsStepTheActiveParameterOnly)
{
    numeric(0, 100, 30, {0.5f, 1, 6});
    p->bindParamControl(control);
    control->up();
    EXPECT_EQ(p->Value(), 30) << "never given its pages: inactive for good";
    // A page number alone does not make the parameter active.
    p->setMenuNo(0);
    control->up();
    EXPECT_EQ(p->Value(), 30);

    bind();
    control->up();
    control->up();
    control->down();
    spin->up();
    // Three steps up and one down at 0.5 each: 30 + 1 = 31.
    EXPECT_EQ(p->Value(), 31);
    // 39 and 37 are the right and left arrow keys. One step up and two down lead from 31 to 30.5,
    // and the letter key 65 does nothing.
    int key = 39;
    emit row.value->KeyDown(key, 0);
    key = 37;
    emit row.value->KeyDown(key, 0);
    key = 37;
    emit row.value->KeyDown(key, 0);
    key = 65;
    emit row.value->KeyDown(key, 0);
    EXPECT_EQ(p->Value(), 30.5f);
    // Four steps from the buttons and the spinner and three from the arrow keys.
    EXPECT_EQ(changes, 7);

    auto pages = vb::Array<int16_t>::of({1, 2});
    p->SetMenus(pages);
    p->setMenuNo(0);
    control->up();
    EXPECT_EQ(p->Value(), 30.5f) << "another page: inactive";
}

TEST_F(PRPropertyTest, StepButtonCyclesTheStepsAndShowsThemInTheCaption)
{
    p->setCaption(QStringLiteral("Gain"));
    numeric(0, 200, 30, {0.5f, 1, 6, 20});
    // Switched off beforehand, so the check below shows that bind() switches the button on for a
    // parameter with several steps.
    control->setStepEnabled(false);
    bind();
    EXPECT_TRUE(bool(control->StepEnabled()));
    // The current step stands before the caption, separated by two spaces.
    EXPECT_EQ(row.caption->Caption(), QStringLiteral("0.5  Gain"));
    control->step();
    EXPECT_EQ(row.caption->Caption(), QStringLiteral("1  Gain"));
    // The first press led to index 1; three more go to 2, 3 and back to 0.
    for (int i = 0; i < 3; ++i)
        control->step();
    EXPECT_EQ(p->StepIndex(), 0) << "past the last step back to the first";
    // Changing the step is not a change of the value and is not announced.
    EXPECT_EQ(changes, 0);

    // With dual precision and a value at or above the threshold: past the minimum step.
    p->SetDualPrecision(100, 1, 1, 0);
    p->setValue(150);
    // The minimum step index is 1 and 150 is above the threshold, so the index moves to 2, the
    // first one past it.
    EXPECT_EQ(p->StepIndex(), 2);
    // The two presses go to 3 and back to 2: above the threshold the cycle restarts past the
    // minimum step instead of at 0.
    control->step();
    control->step();
    EXPECT_EQ(p->StepIndex(), 2);

    p->setShowStep(vb::False);
    p->setCaption(QStringLiteral("Gain"));
    EXPECT_EQ(row.caption->Caption(), QStringLiteral("Gain"));
}

TEST_F(PRPropertyTest, OneStepOrAListSwitchesTheStepButtonOff)
{
    p->setCaption(QStringLiteral("PRF"));
    numeric(15, 5000, 500, {1});
    bind();
    EXPECT_FALSE(bool(control->StepEnabled()));
    EXPECT_EQ(row.caption->Caption(), QStringLiteral("PRF"));

    // Starts with a new object because the first one is already set up as a numeric parameter.
    p = com::make<PRProperty>();
    list({"A", "B"}, true);
    // Switched on beforehand, so the result shows that binding a list switches it off.
    control->setStepEnabled(true);
    bind();
    EXPECT_FALSE(bool(control->StepEnabled()));
    control->step();
    EXPECT_EQ(p->StepIndex(), 0);
}

// A disabled parameter refuses steps from the buttons, the keys and the spinner. The first two
// beep and raise DisabledMessage; the spinner beeps without the message. Clearing DisabledWarning
// silences both kinds of report, and the value and step stay as they were.
TEST_F(PRPropertyTest, DisabledStepsBeepAndReportExceptFromTheSpinner)
{
    numeric(0, 100, 30, {1, 2});
    bind();
    p->setEnabled(vb::False);
    control->up();
    control->step();
    int key = 40;
    emit row.value->KeyDown(key, 0);
    EXPECT_EQ(disabledMessages, 3);
    EXPECT_EQ(beeps(), 3);
    spin->down();
    EXPECT_EQ(disabledMessages, 3);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(p->Value(), 30);
    EXPECT_EQ(p->StepIndex(), 0);

    p->setDisabledWarning(vb::False);
    control->up();
    spin->up();
    EXPECT_EQ(disabledMessages, 3);
    EXPECT_EQ(beeps(), 0);
}

// The base constructor has loaded the form by the time the recorder is built, so the picture box
// exists. The recorder receives the canvas's own target and then takes its place, and printed()
// reads the texts back from it.
class DrawingTest : public PRPropertyTest {
protected:
    DrawingTest() : recorder(QSizeF(80, 30), 96, row.value->canvas().target())
    {
        row.value->canvas().setTarget(&recorder);
    }
    // What was printed, with the font it was printed in.
    QStringList printed()
    {
        QStringList out;
        for (const gdi::DrawOp& op : recorder.ops())
            if (op.kind == gdi::DrawOp::Kind::Text)
                out << op.font.Name + QStringLiteral(":") + op.text;
        return out;
    }
    gdi::Recorder recorder;
};

TEST_F(DrawingTest, ValueTextIsTheNumberWithItsUnitsCentred)
{
    numeric(0, 120, 12.5f, {0.5f});
    p->setUnits(QStringLiteral("dB"));
    bind();
    const QString face = row.value->FontName();
    // The list has a single entry, so the text with its units is drawn once, when the display is
    // bound.
    EXPECT_EQ(printed(), QStringList{face + QStringLiteral(":12.5 dB")});
    // The background box has to come first; drawn later it would cover the text.
    const gdi::DrawOp& box = recorder.ops().front();
    EXPECT_EQ(box.kind, gdi::DrawOp::Kind::FilledBox);

    recorder.clear();
    // Removing the units draws nothing by itself: the recording below holds just the text that
    // setValue() draws.
    p->setUnits({});
    p->setValue(100);
    EXPECT_EQ(printed(), QStringList{face + QStringLiteral(":100")});
}

TEST_F(DrawingTest, AnUnderscoreDrawsTheNextCharacterInTheSymbolFace)
{
    list({"1000 _W", "_DVC(A)", "BB"}, true);
    bind();
    const QString face = row.value->FontName();
    // The underscore is dropped and the character after it is printed separately, W as an omega.
    // The text before it stays in the display's own face.
    EXPECT_EQ(printed(), (QStringList{face + QStringLiteral(":1000 "), QString::fromUtf8("Symbol:Ω")}));
    // The face must be put back, or the next value would be drawn in Symbol.
    EXPECT_EQ(row.value->FontName(), face);
    recorder.clear();
    p->setValue(1);
    // With the marker at the start there is no empty text before the delta.
    EXPECT_EQ(printed(), (QStringList{QString::fromUtf8("Symbol:Δ"), face + QStringLiteral(":VC(A)")}));
    recorder.clear();
    p->setValue(2);
    EXPECT_EQ(printed(), QStringList{face + QStringLiteral(":BB")});
}

TEST_F(PRPropertyTest, RegistryLoadCompletesTheKeyAndSkipsWhatDoesNotRead)
{
    numeric(0, 120, 30, {0.5f, 1, 2});
    reg::Key key = reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\PRPropertyTest\\Numeric");
    // The key is still empty, so loading writes the current value 30 and step 0 into it and leaves
    // the parameter unchanged.
    p->LoadFromRegistry(key.handle(), QStringLiteral("Gain"));
    EXPECT_EQ(key.readString(u"Gain"), QStringLiteral("30"));
    EXPECT_EQ(key.readString(u"GainStep"), QStringLiteral("0"));
    EXPECT_EQ(changes, 0);

    struct Case {
        const char* value;
        const char* step;
        float expected;
        int16_t expectedStep;
        const char* storedAfter;
    };
    // The rows build on each other: 42.5 and step 2 from the first are what the second and third
    // must leave in place. Step 7 is refused because there are three steps. In the last row the
    // value is rounded to 12.2, but the stored text stays 12.25.
    const Case cases[] = {
        {"42.5", "2", 42.5f, 2, "42.5"},
        {"130", "7", 42.5f, 2, "130"},     // out of range: left as it was, not rewritten
        {"MM", "x", 42.5f, 2, "42.5"},     // no number: treated as absent, current value written
        {"12.25", "1", 12.2f, 1, "12.25"},
    };
    for (const Case& c : cases) {
        key.writeString(u"Gain", QString::fromLatin1(c.value));
        key.writeString(u"GainStep", QString::fromLatin1(c.step));
        p->LoadFromRegistry(key.handle(), QStringLiteral("Gain"));
        EXPECT_FLOAT_EQ(p->Value(), c.expected) << c.value;
        EXPECT_EQ(p->StepIndex(), c.expectedStep) << c.value;
        EXPECT_EQ(key.readString(u"Gain"), QString::fromLatin1(c.storedAfter)) << c.value;
    }
}

TEST_F(PRPropertyTest, FileFormIsTheSingleAndTheStepIndex)
{
    numeric(0, 120, 42.5f, {0.5f, 1, 2}, 2);
    const QString path = QStringLiteral("C:\\prproperty.bin");
    int16_t f = vb::FreeFile();
    vb::Open(path, vb::OpenMode::Binary, f);
    int32_t pos = 1;
    p->SaveToFile(f, pos);
    // Positions count from 1; four bytes for the single and two for the step index lead to 7,
    // where a following parameter could continue.
    EXPECT_EQ(pos, 7);
    vb::Close(f);
    // 42.5 as a single is 0x422A0000, stored with the low byte first, followed by the step index 2
    // as 02 00.
    EXPECT_EQ(testsupport::readHostFile(sys::hostPath(path)), QByteArray::fromHex("00002a42" "0200"));

    auto q = com::make<PRProperty>();
    // The reading object gets its steps and maximum before the load, so that 42.5 lies within its
    // limits and index 2 names an existing step.
    q->SetSteps(vb::Array<float>::of({0.5f, 1, 2}));
    q->setMaxValue(120);
    f = vb::FreeFile();
    vb::Open(path, vb::OpenMode::Binary, f, 0, vb::Access::Read);
    pos = 1;
    q->LoadFromFile(f, pos);
    vb::Close(f);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(q->Value(), 42.5f);
    EXPECT_EQ(q->StepIndex(), 2);
}

} // namespace
} // namespace dravik36
