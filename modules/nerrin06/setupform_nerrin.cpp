/*
 * Runs the wizard page on which the microphone base is stepped and from which the comments page is
 * opened. AttachInspector() takes unit, limits and base from the instrument; from there the page
 * works on its own copy, m_base. Step() changes the copy, baseText() formats it for the value box,
 * and WriteBack() stores it in the instrument's Base parameter. The Next, Back and Exit slots just
 * pass the choice on to m_appNotifier.
 */
#include "setupform_nerrin.h"

#include "comments_nerrin.h"
#include "sketches_nerrin.h"

#include <controls/input/graven/interface/graven.h>
#include <inspector.h>
#include <inspparam.h>
#include <pagelook.h>
#include <scangeometry.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/rounding.h>
#include <vb/strings.h>

#include <algorithm>

namespace nerrin06 {

namespace {


// One row of limits per unit, in that unit. The entry range is narrower than the spinner's: a
// stored base of 150 mm becomes 220 at attach, yet stepping may then go down to 100.
struct Unit {
    float entryMin, entryMax; // the stored base is brought within these at attach
    float min, max;           // the spinner's
    std::array<float, 3> steps;
    int decimals;
};
constexpr Unit kMm{220, 480, 100, 480, {100, 10, 2}, 0};
// Inches need two decimals because the finest step is 0.25; millimetres step by whole numbers and
// use none.
constexpr Unit kIn{9, 19, 4, 19, {4, 0.5f, 0.25f}, 2};

} // namespace

SetupForm::SetupForm(tmpl::Module& module) : StepPage(module, QStringLiteral("SetupForm")) {}
SetupForm::~SetupForm() = default;

void SetupForm::design()
{
    designPage(QStringLiteral("Inspection Setup"), px(548), px(279));
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
    const gdi::FontDesc pageFont = tmpl::boldFont(QStringLiteral("Arial"), 8.25f);

    TTPic1 = placeSketch(QStringLiteral("TTPic1"), px(11), px(7), px(525), px(179), MicrophoneBarSketch());
    placeCmdButton(QStringLiteral("CmdButton1"), px(11), px(191), px(87), px(35));
    setCaptionOf(QStringLiteral("CmdButton1"), QStringLiteral("Comments"));
    forms::Label* label4 = addValueCaption(QStringLiteral("Label4"), px(138), px(185), px(271), px(17));
    label4->setCaption(QStringLiteral("Base"));
    label4->setFont(pageFont);
    pctBaseVal = addValuePicture(QStringLiteral("pctBaseVal"), px(138), px(202), px(271), px(25),
                                 tmpl::boldFont(QStringLiteral("Arial"), 12.0f));
    placeSpin(QStringLiteral("ISpin2"), px(408), px(185), false, px(17), px(41));
    bindValuePicture(*pctBaseVal, *label4, [this] { Step(true); }, [this] { Step(false); });
    // Painting asks baseText() afresh, so Step() has only to change m_base and have the box
    // repainted.
    connect(pctBaseVal, &forms::PictureBox::Paint, this, [this] { printCentred(*pctBaseVal, baseText()); });
    placeSteps(QStringLiteral("Label1"), px(113), px(234), pageFont, false);
    placeCmdButton(QStringLiteral("CmdButton4"), px(11), px(235), px(95), px(35));
    placeCmdButton(QStringLiteral("CmdButton3"), px(346), px(234), px(95), px(35));
    placeCmdButton(QStringLiteral("CmdButton2"), px(447), px(234), px(95), px(35));
    addKeyButtons(px(200), px(300));
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));
}

void SetupForm::Form_Load()
{
    centre();
    // Index 1 is the middle of m_steps, 10 mm or 0.5 in, and Option2 is the middle button to
    // match.
    m_setupStep = 1;
    Option2->setValue(true);
    SetCaptions();
    LoadSteps();
}

void SetupForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("Label4"), LangString(137));
    setCaptionOf(QStringLiteral("Label1"), LangString(376));
    setCaptionOf(QStringLiteral("Option1"), LangString(375));
    setCaptionOf(QStringLiteral("Option2"), LangString(374));
    setCaptionOf(QStringLiteral("Option3"), LangString(373));
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    setCaptionOf(QStringLiteral("CmdButton3"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton4"), exitCaption());
    setCaptionOf(QStringLiteral("CmdButton1"), QStringLiteral("Comments"));
    Command1->setCaption(QStringLiteral("Command1"));
    Command2->setCaption(QStringLiteral("Command2"));
}

void SetupForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    m_inspector = &TheInspector;
    // Any unit text other than exactly mm selects the inch row.
    const Unit& u = TheInspector.InchFactorString() == u"mm" ? kMm : kIn;
    tmpl::InspParam* base = TheInspector.Base();
    // Changes the instrument's own parameter, and has to come before the base is copied below, so
    // that m_base starts inside the entry range.
    tmpl::BringWithin(base, u.entryMin, u.entryMax);
    m_baseMax = u.max;
    m_baseMin = u.min;
    m_steps = u.steps;
    m_decimals = u.decimals;
    m_base = float(vb::Round(base->single(), m_decimals));
    connectHotKeys();
}

void SetupForm::Step(bool up)
{
    // The index is clamped to 0 to 2, so that no value of m_setupStep can read past the three
    // steps.
    const float step = m_steps[size_t(std::clamp<int16_t>(m_setupStep, 0, 2))];
    m_base = float(vb::Round(tmpl::SteppedWithin(m_base, up, step, m_baseMin, m_baseMax), m_decimals));
    stepped(*pctBaseVal);
}

QString SetupForm::baseText() const
{
    const QString unit = m_inspector ? m_inspector->InchFactorString() : QStringLiteral("mm");
    return vb::CStr(vb::Variant(float(vb::Round(m_base, m_decimals)))) + u' ' + unit;
}

void SetupForm::CmdButton1_Click()
{
    if (!m_inspector)
        return;
    // The page hides and gives up its hot keys while the modal page runs, so that it does not
    // answer keys meant for the other. Show() returns when that page closes, and both are then
    // restored.
    setVisible(false);
    dropHotKeys();
    frmComments comments(module());
    comments.Load();
    comments.AttachInspector(*m_inspector);
    comments.Show(forms::vbModal);
    setVisible(true);
    connectHotKeys();
}

void SetupForm::CmdButton2_Click()
{
    m_appNotifier->DoNextStep();
}

void SetupForm::CmdButton3_Click()
{
    m_appNotifier->DoBackStep();
}

void SetupForm::CmdButton4_Click()
{
    m_appNotifier->DoExitApp();
}

// m_base is written even when nothing was stepped, so the stored value also takes on the rounding
// done at attach.
void SetupForm::WriteBack()
{
    // A page closed after the module released its parameters has nothing to store.
    if (m_inspector && m_inspector->paramsCreated())
        m_inspector->Base()->setValue(m_base);
}

QStringList SetupForm::focusOrder() const
{
    return {QStringLiteral("CmdButton1"), QStringLiteral("pctBaseVal"), QStringLiteral("CmdButton4"),
            QStringLiteral("Option1"),    QStringLiteral("Option2"),    QStringLiteral("Option3"),
            QStringLiteral("CmdButton3"), QStringLiteral("CmdButton2")};
}

QStringList SetupForm::enterTargets() const
{
    return {QStringLiteral("CmdButton1"), QStringLiteral("CmdButton4"), QStringLiteral("CmdButton2"),
            QStringLiteral("CmdButton3"), QStringLiteral("Option1"),    QStringLiteral("Option2"),
            QStringLiteral("Option3")};
}

} // namespace nerrin06

#include "moc_setupform_nerrin.cpp"
