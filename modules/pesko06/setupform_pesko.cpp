/*
 * Lets the operator set six numbers, a scan direction and a colouring on copies of the Inspector's
 * parameters. AttachInspector() first brings the stored parameters within their limits, then
 * copies them rounded; spinners and value boxes change the copies through Step(), and WriteBack()
 * stores them. Value is at once the row in kRows and in both limit tables and the index into
 * m_values and m_boxes, so an added value needs its place in all of them. AttachInspector() must
 * run after design(), because it fills the list and switches the sketches made there.
 */
#include "setupform_pesko.h"

#include "sketches_pesko.h"

#include <com/dispatch.h>
#include <controls/input/graven/interface/graven.h>
#include <inspector.h>
#include <inspparam.h>
#include <pagelook.h>
#include <scangeometry.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/form.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/rounding.h>
#include <vb/strings.h>


namespace pesko06 {

namespace {

struct ValueRow {
    const char* param;
    const char* caption;
    const char* captionText;
    const char* box;
    const char* spin;
    double left, top; // the caption's place
};

// Left column averaging and thickness, middle the region, right the bases.
constexpr ValueRow kRows[] = {
    {"Avg", "Label3", "Averaging", "pctAvgVal", "ISpin1", 300, 4200},
    {"Tck", "Label8", "Thickness (Tck)", "pctTckVal", "ISpin5", 300, 5070},
    {"RegionLength", "Label5", "Region Length (RL)", "pctRLVal", "ISpin4", 3450, 4200},
    {"RegionWidth", "Label7", "Region Width (RW)", "pctRWVal", "ISpin6", 3450, 5070},
    {"Base1", "Label4", "Base 1 (B1)", "pctBase1Val", "ISpin2", 6600, 4200},
    {"Base2", "Label2", "Base 2 (B2)", "pctBase2Val", "ISpin3", 6600, 5070},
};

// The entry clamps, the spinners' limits and their coarse, medium and fine steps.
constexpr SetupForm::Limits kMm[] = {
    {0, 3, 0, 3, {1, 1, 1}},          {20, 500, 20, 500, {100, 10, 2}}, {100, 1000, 100, 1000, {100, 10, 2}},
    {20, 400, 20, 400, {100, 10, 2}}, {220, 480, 220, 480, {100, 10, 2}}, {50, 500, 50, 500, {100, 10, 1}},
};
// Rows follow the order of Value. For thickness and region width the entry minimum (1.25) is
// higher than the spinner's (1), so the two pairs of limits are not interchangeable.
constexpr SetupForm::Limits kIn[] = {
    {0, 3, 0, 3, {1, 1, 1}},           {1.25f, 20, 1, 20, {1, 0.2f, 0.05f}}, {4, 40, 4, 40, {1, 0.2f, 0.05f}},
    {1.25f, 16, 1, 16, {1, 0.2f, 0.05f}}, {8.8f, 19, 8.8f, 19, {4, 0.5f, 0.25f}}, {2, 20, 2, 20, {4, 0.5f, 0.25f}},
};

} // namespace

const SetupForm::Limits& SetupForm::limitsOf(Value v, bool inches)
{
    return inches ? kIn[size_t(v)] : kMm[size_t(v)];
}

SetupForm::SetupForm(tmpl::Module& module) : StepPage(module, QStringLiteral("SetupForm")) {}
SetupForm::~SetupForm() = default;

void SetupForm::design()
{
    // Sizes are in twips, 15 to a pixel at 96 dpi: 640 by 480 pixels give 9600 by 7200.
    designPage(QStringLiteral("Inspection Setup"), 640 * 15, 480 * 15);
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
    const gdi::FontDesc pageFont = tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f);
    const gdi::FontDesc valueFont = tmpl::boldFont(QStringLiteral("MS Sans Serif"), 12.0f);

    // Both sketches are drawn once and lie on the same spot; showDirection() makes one of them
    // visible.
    Picture10 = placeSketch(QStringLiteral("Picture10"), 105, 30, 9390, 3600, DirectionSketch(true));
    Picture12 = placeSketch(QStringLiteral("Picture12"), 105, 30, 9390, 3600, DirectionSketch(false));
    placeCmdButton(QStringLiteral("CmdDirection"), 3300, 3690, 3000, 420);
    setCaptionOf(QStringLiteral("CmdDirection"), QStringLiteral("Change Direction"));
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const ValueRow& r = kRows[i];
        forms::Label* caption = addValueCaption(QString::fromLatin1(r.caption), r.left, r.top, 2400, 300);
        caption->setCaption(QString::fromLatin1(r.captionText));
        caption->setFont(pageFont);
        m_boxes[i] = addValuePicture(QString::fromLatin1(r.box), r.left, r.top + 300, 2400, 375, valueFont);
        // Stands 30 twips right of the box and is 675 high, the caption's 300 plus the box's 375.
        const auto spinner = placeSpin(QString::fromLatin1(r.spin), r.left + 2430, r.top, false, 255, 675);
        const auto v = Value(i);
        bindValuePicture(*m_boxes[i], *caption, [this, v] { Step(v, true); }, [this, v] { Step(v, false); });
        connect(m_boxes[i], &forms::PictureBox::Paint, this,
                [this, v] { printCentred(*m_boxes[size_t(v)], valueText(v)); });
        // The spinner's events reach the page by name.
        QObject* spin = com::qobjectOf(spinner.get());
        com::EventSink* sink = new com::EventSink(this);
        sink->connect(spin, u"ValueUp", [this, v](std::span<vb::Variant>) { Step(v, true); });
        sink->connect(spin, u"ValueDown", [this, v](std::span<vb::Variant>) { Step(v, false); });
    }
    auto* label6 = addValueCaption(QStringLiteral("Label6"), 300, 5960, 2400, 270);
    label6->setCaption(QStringLiteral("Colorin&g"));
    label6->setFont(pageFont);
    Combo1 = add<forms::ComboBox>(QStringLiteral("Combo1"));
    Combo1->Move(300, 6230, 2400, 315);
    // Style 2 is a drop-down list without free text, so the operator can pick an entry from
    // FillColoringList() but not type one.
    Combo1->setStyle(2);
    Combo1->setFont(pageFont);
    bindListCaption(*label6, *Combo1);
    detachOnFocus(*Combo1);
    placeSteps(QStringLiteral("Label1"), 3450, 5960, pageFont, false);
    placeCmdButton(QStringLiteral("CmdButton4"), 75, 6615, 1485, 525);
    placeCmdButton(QStringLiteral("CmdButton3"), 6450, 6615, 1485, 525);
    placeCmdButton(QStringLiteral("CmdButton2"), 8010, 6615, 1485, 525);
    addKeyButtons(3810, 6615);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));
}

void SetupForm::Form_Load()
{
    centre();
    // Index 1 picks the medium step of each Limits row, 10 for thickness in millimetres, and
    // Option2 is set to match.
    m_setupStep = 1;
    Option2->setValue(true);
    SetCaptions();
    LoadSteps();
}

void SetupForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("Option3"), LangString(373));
    setCaptionOf(QStringLiteral("Option2"), LangString(374));
    setCaptionOf(QStringLiteral("Option1"), LangString(375));
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    setCaptionOf(QStringLiteral("CmdButton3"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton4"), exitCaption());
    setCaptionOf(QStringLiteral("Label1"), LangString(376));
    setCaptionOf(QStringLiteral("Label8"), LangString(135));
    setCaptionOf(QStringLiteral("Label7"), LangString(134));
    setCaptionOf(QStringLiteral("Label6"), LangString(325));
}

// The order counts: entry 0 stands for Grayscale and entry 1 for Thermal in AttachInspector() and
// WriteBack(), whatever the language shows. Clear() keeps a second attach from doubling the
// entries.
void SetupForm::FillColoringList()
{
    Combo1->Clear();
    Combo1->AddItem(LangString(625));
    Combo1->AddItem(LangString(626));
}

void SetupForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    m_inspector = &TheInspector;
    FillColoringList();
    m_firstPaint = true;
    m_inches = TheInspector.InchFactorString() != u"mm";
    for (Value v : {Tck, RegionWidth, Base1, Base2, RegionLength, Avg}) {
        const Limits& l = limitsOf(v, m_inches);
        // This acts on the Inspector's own parameter, so the copies below are read already
        // limited: a thickness of 5 mm becomes 20.
        tmpl::BringWithin(TheInspector.param(QString::fromLatin1(kRows[v].param)), l.entryMin, l.entryMax);
    }
    // Set before the copies are made, since their rounding uses it: 30.4 mm is copied as 30, while
    // 1.234 inches keeps two decimals and becomes 1.23.
    m_decimals = m_inches ? 2 : 0;
    for (size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = float(vb::Round(singleOf(*TheInspector.param(QString::fromLatin1(kRows[i].param))), m_decimals));
    m_direction = TheInspector.param(u"AlongWeld")->integer();
    showDirection();
    // Stored words other than Thermal select the first entry, Grayscale. The list must be filled
    // by now for the index to exist.
    Combo1->setListIndex(TheInspector.param(u"Coloring")->text() == u"Thermal" ? 1 : 0);
    connectHotKeys();
}

void SetupForm::showDirection()
{
    Picture10->setVisible(vb::Bool(m_direction == 1));
    Picture12->setVisible(vb::Bool(m_direction != 1));
}

void SetupForm::Form_Paint()
{
    if (takeFirstPaint())
        focus("CmdDirection");
}

void SetupForm::Step(Value v, bool up)
{
    const Limits& l = limitsOf(v, m_inches);
    float& x = m_values[size_t(v)];
    // The step comes from the column chosen by m_setupStep, 100, 10 or 2 for thickness in
    // millimetres. Rounding afterwards drops the float residue that adding a step such as 0.05
    // leaves.
    x = float(vb::Round(tmpl::SteppedWithin(x, up, l.steps[size_t(m_setupStep)], l.min, l.max), m_decimals));
    stepped(*m_boxes[size_t(v)]);
}

QString SetupForm::valueText(Value v) const
{
    const float x = m_values[size_t(v)];
    if (v == Avg) {
        static constexpr int kTexts[] = {125, 633, 634, 635};
        // Averaging is a choice of four texts, not a number with a unit. A value that is not whole
        // or not 0 to 3, such as 1.5, shows the first text instead of reading past the table.
        const int i = int(x);
        return LangString(float(i) == x && i >= 0 && i <= 3 ? kTexts[i] : 125);
    }
    const QString unit = m_inspector ? m_inspector->InchFactorString() : QStringLiteral("mm");
    return vb::CStr(vb::Variant(float(vb::Round(x, m_decimals)))) + u' ' + unit;
}

void SetupForm::CmdDirection_Click()
{
    // Works with 1 and -1, which negation swaps: 1 turns into -1 and Picture12 replaces Picture10.
    m_direction = int16_t(-m_direction);
    showDirection();
    // Lets the swapped sketch paint before the focus moves on to Next.
    forms::DoEvents();
    focus("CmdButton2");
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

void SetupForm::WriteBack()
{
    if (!m_inspector)
        return;
    // Nothing to write into once the Inspector has let its parameters go.
    auto write = [this](const QString& name, const vb::Variant& v) {
        if (tmpl::InspParam* p = m_inspector->param(name))
            p->setValue(v);
    };
    for (Value v : {Base1, Base2, RegionWidth, RegionLength, Tck, Avg})
        write(QString::fromLatin1(kRows[v].param), vb::Variant(m_values[size_t(v)]));
    write(QStringLiteral("AlongWeld"), vb::Variant(m_direction));
    // Mirrors AttachInspector(): the fixed words are stored, not the translated list texts.
    write(QStringLiteral("Coloring"),
          vb::Variant(Combo1->ListIndex() == 0 ? QStringLiteral("Grayscale") : QStringLiteral("Thermal")));
}

QStringList SetupForm::focusOrder() const
{
    // The names must match those given to the controls in design(); the spinners are not among
    // them.
    return {QStringLiteral("CmdDirection"), QStringLiteral("pctAvgVal"),   QStringLiteral("pctTckVal"),
            QStringLiteral("pctRLVal"),     QStringLiteral("pctRWVal"),    QStringLiteral("pctBase1Val"),
            QStringLiteral("pctBase2Val"),  QStringLiteral("CmdButton4"),  QStringLiteral("Combo1"),
            QStringLiteral("Option1"),      QStringLiteral("Option2"),     QStringLiteral("Option3"),
            QStringLiteral("CmdButton3"),   QStringLiteral("CmdButton2")};
}

QStringList SetupForm::enterTargets() const
{
    return {QStringLiteral("CmdDirection"), QStringLiteral("CmdButton4"), QStringLiteral("CmdButton2"),
            QStringLiteral("CmdButton3"),   QStringLiteral("Option1"),    QStringLiteral("Option2"),
            QStringLiteral("Option3")};
}

} // namespace pesko06

#include "moc_setupform_pesko.cpp"
