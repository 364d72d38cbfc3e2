// The arrow-key stopper on a form: while enabled the arrows of its form become ArrowKey codes and go no
// further, other keys and other forms' keys pass; disabled, every key reaches the form.
#include "classes.h"
#include "stopperctrl.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <com/error.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <forms/vbconst.h>

#include <gtest/gtest.h>

using namespace murrow;

namespace {

class Window : public forms::Form {
public:
    StopperCtrl* Murrow1 = nullptr;
    forms::TextBox* Text1 = nullptr;
    QList<int> keys; // what reached the form

protected:
    void design() override
    {
        // With key preview the form gets a key before its focused text box does, so an empty key
        // list shows that the stopper consumed the key.
        setKeyPreview(true);
        Text1 = add<forms::TextBox>(QStringLiteral("Text1"));
        auto placed = forms::placeControl<_Murrow>(*this, QString::fromLatin1(kMurrowProgId), QStringLiteral("Murrow1"));
        Murrow1 = static_cast<StopperCtrl*>(com::qobjectOf(placed.get()));
    }
    void Form_KeyDown(int& KeyCode, int Shift) override { keys << KeyCode; }
};

// The member order matters: the class registration comes before the window, because the window's
// design places the control by its ProgID, and it is destroyed after the window.
class MurrowTest : public ::testing::Test {
protected:
    MurrowTest() : registration(kClasses[0])
    {
        w.Show();
        // The stopper acts only on keys delivered to the form's focused widget, so the focus is
        // settled before a test presses any.
        w.Text1->SetFocus();
        forms::DoEvents();
        // Murrow1 is null until showing the form has run design(), so the connection can only be
        // made here.
        QObject::connect(w.Murrow1, &StopperCtrl::ArrowKey, [this](int16_t code) { codes << code; });
    }
    ~MurrowTest() override { w.Unload(); }

    com::ClassRegistration registration;
    forms::test::Harness harness;
    Window w;
    QList<int> codes;
};

TEST_F(MurrowTest, EnabledItTurnsTheArrowsIntoCodesAndConsumesThem)
{
    // Called by dispid, as a late-bound host would; the other test calls the method directly.
    com::invoke(w.Murrow1, dispid::Enable, com::CallKind::Method, {{vb::Variant(vb::True)}});
    for (int key : {forms::vbKeyUp, forms::vbKeyDown, forms::vbKeyLeft, forms::vbKeyRight})
        forms::test::pressKey(w, key);
    EXPECT_EQ(codes, (QList<int>{0, 1, 2, 3}));
    EXPECT_TRUE(w.keys.isEmpty());

    forms::test::pressKey(w, forms::vbKeyPageUp);
    EXPECT_EQ(w.keys, QList<int>{forms::vbKeyPageUp}) << "other keys pass";

    // Another form's arrows are that form's.
    Window other;
    // The first form's stopper is still enabled and its filter sees the whole application's keys,
    // so it has to tell the forms apart by window. The second form's own stopper was never
    // enabled.
    other.Show();
    other.Text1->SetFocus();
    forms::test::pressKey(other, forms::vbKeyUp);
    EXPECT_EQ(codes.size(), 4);
    EXPECT_EQ(other.keys, QList<int>{forms::vbKeyUp});
    other.Unload();
}

TEST_F(MurrowTest, DisabledTheKeysReachTheFormAndPressRaisesNothing)
{
    w.Murrow1->Enable(true);
    w.Murrow1->Enable(false);
    forms::test::pressKey(w, forms::vbKeyLeft);
    // Press raises the event only while enabled, so code 1 leaves the list empty here, though the
    // call is still logged.
    com::invoke(w.Murrow1, QStringLiteral("Press"), com::CallKind::Method, {{vb::Variant(int16_t(1))}});
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_EQ(w.keys, QList<int>{forms::vbKeyLeft});

    w.Murrow1->Enable(true);
    com::invoke(w.Murrow1, dispid::Press, com::CallKind::Method, {{vb::Variant(int16_t(3))}});
    EXPECT_EQ(codes, QList<int>{3});
    // 4 is the first code past ArrowRight, which is 3.
    EXPECT_THROW(w.Murrow1->Press(4), com::Error);
    // Calls are logged before they are checked, so the press without effect and the refused Press
    // 4 both appear.
    EXPECT_EQ(w.Murrow1->callLog(),
              (QStringList{"Enable 1", "Enable 0", "Press 1", "Enable 1", "Press 3", "Press 4"}));
    EXPECT_TRUE(vb::CBool(com::invoke(w.Murrow1, dispid::Enabled, com::CallKind::Get)));
}

} // namespace
