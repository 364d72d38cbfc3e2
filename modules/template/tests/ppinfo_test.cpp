// The information pages of a stored inspection opened from the window's View
// menu: the free texts with their character sets, the probe and the scan
// set-up as the file holds them, the check boxes that keep their state,
// closing by button and by Escape.
#include "ppfixture.h"

#include "ppinspdata.h"
#include "ppobjform.h"
#include "ppprobe.h"
#include "ppsetup.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/screen.h>

namespace tmpl::test {
namespace {

// The fixture finds an opened page in two ways: by its type among the loaded forms, and by control
// name inside it. Each test writes a file from a changed FileSpec, opens it, clicks a View command
// and compares the boxes with the values put into the file.
class PPInfoTest : public PPFixture {
protected:
    // Returns the first form in the list that is a Page or derives from it, or null when there is
    // none. A module's own page class is therefore found through its base, as the EscapingSetup
    // page is through PPSetup.
    template <class Page>
    Page* page()
    {
        for (forms::Form* f : forms::Forms())
            if (auto* p = qobject_cast<Page*>(f))
                return p;
        return nullptr;
    }
    // What a box shows (its text in the code page of its charset).
    static QString shown(forms::Form& form, const QString& box)
    {
        // The cast is unchecked, so the name must belong to a text box on this form.
        return static_cast<forms::TextBox*>(form.controlNamed(box))->Text();
    }
    // For the pages whose boxes are members held as plain IUnknown references; the window's own
    // helper gets at the text.
    static QString text(const com::Ref<com::IUnknown>& box) { return PPForm::boxText(box); }
};

TEST_F(PPInfoTest, TheObjectPageShowsEachTextWithItsCharacterSet)
{
    FileSpec s = spec();
    // 204 is the Windows Russian character set. The bytes are made with the same character set
    // that is stored beside them, so the page can only show the Cyrillic if it decodes with the
    // stored value.
    s.jobNo = sys::toAnsi(QStringLiteral("Заказ-7"), 204);
    s.jobNoCharset = 204;
    // The free texts start at the third box: texts[0] lands in EditBox3 and texts[10] in
    // EditBox13. EditBox1 and EditBox2 hold the job number and the date.
    s.texts[0] = "Pipe 12"; // Object
    s.texts[10] = "Note";   // Comments
    ASSERT_TRUE(open(s));
    w().mnuObject->click();
    PPObjForm* p = page<PPObjForm>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Caption(), QStringLiteral("Description of the Object Under Test..."));
    // Places snap to whole pixels; the platform may add its frame once shown.
    EXPECT_NEAR(p->Width(), 9255, 60);
    EXPECT_NEAR(p->Height(), 4290, 60);
    EXPECT_EQ(shown(*p, QStringLiteral("EditBox1")), QStringLiteral("Заказ-7"));
    EXPECT_EQ(shown(*p, QStringLiteral("EditBox2")), QStringLiteral("1-Jan-2026"));
    EXPECT_EQ(shown(*p, QStringLiteral("EditBox3")), QStringLiteral("Pipe 12"));
    EXPECT_EQ(shown(*p, QStringLiteral("EditBox13")), QStringLiteral("Note"));
    forms::Control* comments = p->controlNamed(QStringLiteral("EditBox13"));
    // A pixel is 15 units here, so 6097 falls between two pixels and needs a tolerance, while 3105
    // is 207 whole pixels and can be compared exactly.
    EXPECT_NEAR(comments->Left(), 6097, 15);
    EXPECT_EQ(comments->Height(), 3105);
    EXPECT_EQ(static_cast<forms::Label*>(p->controlNamed(QStringLiteral("Label11")))->Caption(),
              QStringLiteral("Surface condition:"));
    forms::Control* close = p->controlNamed(QStringLiteral("CmdButton1"));
    EXPECT_NEAR(close->Left(), 3697, 15);
    EXPECT_EQ(close->Top(), 3630);
    // The button is only known as a Control here, so its caption is read by name through the
    // automation call.
    EXPECT_EQ(vb::CStr(com::invoke(close, u"Caption", com::CallKind::Get)), QStringLiteral("Close"));
    // The page is centred on the screen using its design width, whatever frame the platform adds.
    EXPECT_NEAR(p->Left(), (forms::Screen.Width() - 9255) / 2, 15);

    // Not locked: typing is taken and lost with the page.
    auto* box = static_cast<forms::TextBox*>(p->controlNamed(QStringLiteral("EditBox3")));
    EXPECT_FALSE(box->Locked());
    box->setText(QStringLiteral("typed"));
    forms::test::pressKey(*p, forms::vbKeyEscape);
    // The page object is read after it has closed, so closing must unload the form without
    // deleting it at once.
    EXPECT_FALSE(p->isLoaded()) << "Escape closes the page";
    EXPECT_TRUE(w().Enabled());
    // The typed text must not have reached the reader, which is where the next opening takes its
    // text from.
    EXPECT_EQ(reader->ObjectParam()->text(), QStringLiteral("Pipe 12"));
    w().mnuObject->click();
    // The page is looked up again because p still points to the one that was closed.
    EXPECT_EQ(shown(*page<PPObjForm>(), QStringLiteral("EditBox3")), QStringLiteral("Pipe 12"));
}

TEST_F(PPInfoTest, TheInspectionDataPage)
{
    FileSpec s = spec();
    // This page shows a later run of the same texts array: texts[11] lands in EditBox1 and
    // texts[17] in EditBox7.
    s.texts[11] = "EN 1714";   // Specification
    s.texts[17] = "Full weld"; // Scope
    ASSERT_TRUE(open(s));
    w().mnuData->click();
    PPInspData* p = page<PPInspData>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Caption(), QStringLiteral("Inspection Data"));
    EXPECT_NEAR(p->Width(), 6120, 60);
    EXPECT_EQ(shown(*p, QStringLiteral("EditBox1")), QStringLiteral("EN 1714"));
    EXPECT_EQ(shown(*p, QStringLiteral("EditBox7")), QStringLiteral("Full weld"));
    EXPECT_EQ(p->controlNamed(QStringLiteral("CmdButton1"))->Left(), 2130);
    EXPECT_EQ(static_cast<forms::Label*>(p->controlNamed(QStringLiteral("Label5")))->Caption(),
              QStringLiteral("Correction Value V1 or V2:"));
    // The window is disabled while a page is open and must be enabled again however the page
    // closes.
    EXPECT_FALSE(w().Enabled());
    forms::test::click(*p->controlNamed(QStringLiteral("CmdButton1")));
    EXPECT_FALSE(p->isLoaded());
    EXPECT_TRUE(w().Enabled());
}

TEST_F(PPInfoTest, TheProbePage)
{
    // One probe as stored, followed by the texts expected for it. The stored x is in millimetres
    // whatever the unit, so only the inch case converts it.
    struct Case {
        const char* unit;
        float delay;
        int16_t angle;
        float x;
        const char* delayText;
        const char* angleText;
        const char* xText;
    };
    // 13 / 25.4 = 0.512 gives "0.51 in". The last row holds exact ties: 0.125 goes up to 0.13 in
    // the delay, while 12.5 goes to the even 12 in the length, so the two boxes round differently.
    const Case cases[] = {
        {"in", 4.4f, 45, 13, "4.40 µs", "45 deg", "0.51 in"},
        {"mm", 4.4f, 45, 13, "4.40 µs", "45 deg", "13 mm"},
        {"mm", 0.125f, 70, 12.5f, "0.13 µs", "70 deg", "12 mm"},
    };
    for (const Case& c : cases) {
        FileSpec s = spec();
        s.measUnit = c.unit;
        s.probeDelay = c.delay;
        s.probeAngle = c.angle;
        s.lengths[0] = c.x;
        ASSERT_TRUE(open(s));
        w().mnuProbe->click();
        PPProbe* p = page<PPProbe>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(text(p->EditBox1), QStringLiteral("MWB45"));
        EXPECT_EQ(text(p->EditBox2), QString::fromUtf8(c.delayText));
        EXPECT_EQ(text(p->EditBox3), QString::fromUtf8(c.angleText));
        EXPECT_EQ(text(p->EditBox4), QString::fromUtf8(c.xText)) << c.unit << " " << c.x;
        EXPECT_EQ(p->Caption(), QStringLiteral("Probe"));
        EXPECT_EQ(static_cast<forms::Label*>(p->controlNamed(QStringLiteral("Label6")))->Caption(), lang(122));
        // Escape reaches the close button because it is the form's Cancel button.
        EXPECT_TRUE(p->Command1->Cancel());
        forms::test::pressKey(*p, forms::vbKeyEscape);
        EXPECT_FALSE(p->isLoaded());
        EXPECT_TRUE(w().Enabled());
        // The window is closed so that the next case opens its file in a new one.
        w().mnuExit->click();
    }
}

TEST_F(PPInfoTest, TheSetupPageShowsTheFileAsItHoldsIt)
{
    // One set-up as stored and what the page makes of it. swivelText only tells on from off by
    // being null or not; the box itself is compared with the language text.
    struct Case {
        const char* unit;
        float scanIndex;
        int16_t skip;
        int16_t noise;
        int16_t swivel, threshold;
        float haz;
        const char* scanText;
        const char* skipText;
        const char* noiseText; // nullptr: text 125
        const char* swivelText; // nullptr: text 125
        const char* thresholdText;
        bool above;
    };
    // Whole millimetres round ties to even: 2.5 gives 2 and 3.5 gives 4. The skip is stored in
    // halves, so 3 shows as 1.5. A threshold shows only with the swivel check on, which leaves the
    // first row's 15 blank. The box chkAbove is ticked when the heat affected zone is above zero.
    const Case cases[] = {
        {"mm", 2.5f, 2, 0, 0, 15, 0.5f, "2 mm", "1", nullptr, nullptr, "", true},
        {"mm", 3.5f, 3, 40, 1, 15, 0, "4 mm", "1.5", "40 %", "ON", "± 15 deg", false},
        {"in", 0.1f, 5, 40, 1, 7, 2, "0.1 in", "2.5", "40 %", "ON", "± 7 deg", true},
    };
    for (const Case& c : cases) {
        FileSpec s = spec();
        s.measUnit = c.unit;
        s.lengths[1] = c.scanIndex;
        // Another tie: 15.125 becomes 15.12 with two decimals, and 15 in whole millimetres.
        s.lengths[2] = 15.125f;  // WeldThick
        s.lengths[3] = 18.0f;    // WeldWidth
        s.lengths[4] = 150.5f;   // PipeRadius
        s.base = 220.0f;
        s.skipNo = c.skip;
        s.heatAffectedZone = c.haz;
        s.hasActiveDac = 0;
        // The values are positional, so their order must stay that of the names listed at the end
        // of the line.
        s.tail = {1, 1, c.noise, 1, c.swivel, c.threshold}; // Root, MultiEcho, NoiseLevel, AlarmStatus, SviwCheck, SviwThreshold
        ASSERT_TRUE(open(s));
        w().mnuSorvikData->click();
        PPSetup* p = page<PPSetup>();
        ASSERT_NE(p, nullptr);
        const bool mm = QLatin1String(c.unit) == u"mm";
        EXPECT_EQ(text(p->EditBox1), QString::fromUtf8(c.scanText)) << c.scanText;
        EXPECT_EQ(text(p->EditBox2), QString::fromLatin1(c.skipText));
        EXPECT_EQ(text(p->EditBox3), mm ? QStringLiteral("15 mm") : QStringLiteral("15.12 in"));
        EXPECT_EQ(text(p->EditBox4), mm ? QStringLiteral("18 mm") : QStringLiteral("18 in"));
        // Unlike the probe page, this one only changes the unit's name and the number of decimals:
        // 220 stays 220 in inches.
        EXPECT_EQ(text(p->EditBox5), mm ? QStringLiteral("220 mm") : QStringLiteral("220 in")) << "not converted";
        EXPECT_EQ(text(p->EditBox9), mm ? QStringLiteral("150 mm") : QStringLiteral("150.5 in"));
        EXPECT_EQ(text(p->EditBox6), c.noiseText ? QString::fromLatin1(c.noiseText) : lang(125));
        EXPECT_EQ(text(p->EditBox7), c.swivelText ? lang(126) : lang(125));
        EXPECT_EQ(text(p->EditBox8), QString::fromUtf8(c.thresholdText));
        EXPECT_EQ(p->chkAbove->Value(), c.above ? forms::vbChecked : forms::vbUnchecked);
        EXPECT_EQ(p->chkMulti->Value(), forms::vbChecked);
        EXPECT_EQ(p->ChkDac->Value(), forms::vbUnchecked);
        // A click leaves every box as it was.
        for (forms::CheckBox* box : {p->chkAbove, p->chkMulti, p->ChkDac}) {
            // Both states are covered in every case, since chkMulti starts ticked and ChkDac
            // starts clear.
            const int before = box->Value();
            forms::test::click(*box);
            EXPECT_EQ(box->Value(), before) << box->Name().toStdString();
        }
        EXPECT_EQ(p->Caption(), QStringLiteral("Sorvik Inspection Setup"));
        EXPECT_EQ(p->chkAbove->Caption(), lang(540));
        EXPECT_EQ(p->Picture8->Picture().size(), QSize(148, 99));
        EXPECT_EQ(p->Picture2->Picture().size(), QSize(184, 54));
        // The plain page has no Escape button; EscapingSetup below gets one by overriding
        // EscapeCloses.
        EXPECT_EQ(p->Command2, nullptr);
        // Without an Escape button Escape still closes it, as the close button does.
        forms::test::pressKey(*p, forms::vbKeyEscape);
        EXPECT_FALSE(p->isLoaded());
        EXPECT_TRUE(w().Enabled());
        w().mnuExit->click();
    }
}

// A module's set-up page with the Escape button.
class EscapingSetup : public PPSetup {
public:
    using PPSetup::PPSetup;

protected:
    // Returning true is all a module has to do; the page then makes Command2 itself.
    bool EscapeCloses() const override { return true; }
};

class WindowWithEscapingSetup : public PPForm {
public:
    using PPForm::PPForm;

protected:
    std::unique_ptr<PPInfoPage> newPage(PPPage which) override
    {
        // Only the set-up page is exchanged; the other pages must still come from the base, or
        // their View commands would lose them.
        if (which == PPPage::Setup)
            return std::make_unique<EscapingSetup>(m_module);
        return PPForm::newPage(which);
    }
};

TEST_F(PPInfoTest, AModuleMayCloseItsSetupPageByEscape)
{
    // The factory has to be set before the file is opened, because opening is what makes the
    // window.
    UsePostProcessingWindow(thisModule(), [](Module& m) { return std::make_unique<WindowWithEscapingSetup>(m); });
    ASSERT_TRUE(open(spec()));
    w().mnuSorvikData->click();
    PPSetup* p = page<PPSetup>();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->Command2, nullptr);
    // With Left at -(Width + 100) the button's right edge lies 100 units left of the form's edge,
    // so it cannot be seen but still answers Escape.
    EXPECT_NEAR(p->Command2->Left(), -(p->Command2->Width() + 100), 15) << "out of sight";
    forms::test::pressKey(*p, forms::vbKeyEscape);
    EXPECT_FALSE(p->isLoaded());
    EXPECT_TRUE(w().Enabled());
}

} // namespace
} // namespace tmpl::test
