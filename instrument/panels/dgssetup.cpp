/*
 * Builds and runs the dialog in which a DGS curve is prepared and switched on or off. AttachDravik
 * has to come before loading: Form_Load binds the instrument's parameters to the rows of controls,
 * fills the probe list and translates the texts, and the first Form_Resize chooses the starting
 * state. From there an echo button creates the curve and locks the inputs, Apply turns DGS mode
 * on, and Modify turns it off and unlocks them. The step choice and the hot key block live in
 * panelState, outside the dialog. Closing through CommExit_Click detaches the instrument from the
 * controls before they go. The functions at the end supply the formula text and the drawn
 * pictures.
 */
#include "dgssetup.h"

#include "context.h"
#include "dgs.h"
#include "dravik.h"
#include "korin34pr_state.h"
#include "windows.h"
#include "prmodule.h"
#include "prproperty.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/site.h>
#include <gdi/canvas.h>
#include <gdi/target.h>
#include <help/help.h>
#include <vb/numtext.h>

namespace dravik36 {

namespace {

// OLE colours keep blue in the high byte and red in the low one, so 0x800000 is half-strength
// blue, not red.
constexpr gdi::OleColor kDarkBlue = 0x800000;
constexpr gdi::OleColor kBrightWhite = 0xFFFFFF;

gdi::FontDesc sans(float size, bool bold = true)
{
    gdi::FontDesc f;
    f.Name = QStringLiteral("MS Sans Serif");
    f.Size = size;
    f.Bold = bold;
    return f;
}

// Twips of the design to the form's pixels.
double px(double twips)
{
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, so the list width of 1395 becomes 93 pixels.
    return twips / 15;
}

void place(forms::Control* c, double l, double t, double w, double h)
{
    c->Move(px(l), px(t), px(w), px(h));
}

gdi::OleColor paletteColor(int n)
{
    return gdi::QBColor(n);
}

// The parameter object behind a parameter reference of the instrument.
PRProperty* param(const com::Ref<_PRProperty>& p)
{
    // Gives null for an empty reference or another implementation of the interface; ChangeStep,
    // releaseRow and m_dgsGain_ValueChanged test for that.
    return dynamic_cast<PRProperty*>(p.get());
}

// Constructed during static initialization, this object passes on the lambda that fills
// makeDGSSetup, so the rest of the program can open the dialog without knowing its class. Each
// call of the factory makes a new dialog.
const WindowRegistration kDgsSetupRegistration{
    [](Windows& w) { w.makeDGSSetup = [] { return std::unique_ptr<DGSSetupWindow>(std::make_unique<DGSSetup>()); }; }};

} // namespace

DGSSetup::DGSSetup() = default;
DGSSetup::~DGSSetup() = default;

// Null until IniGain has run and again after CommExit_Click.
PRProperty* DGSSetup::m_dgsGain() const
{
    return m_gain.get();
}

void DGSSetup::AttachDravik(Dravik* NewDravik)
{
    m_dravik = NewDravik;
}

// Creates the controls and their connections without touching the instrument. The English captions
// are defaults; Form_Load replaces most of them with texts in the instrument's language.
void DGSSetup::design()
{
    setCaption(QStringLiteral("DGS Setup"));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setShowInTaskbar(false);
    setMoveable(false);
    setScaleMode(forms::vbPixels);
    // The form's own size stays in twips, while the controls inside are placed in pixels: 9330
    // twips are 622 pixels.
    setWidth(9330);
    setHeight(3075);

    auto label = [this](const QString& name, const QString& text, double l, double t, double w, double h) {
        auto* c = add<forms::Label>(name);
        c->setCaption(text);
        place(c, l, t, w, h);
        c->setBackColor(kDarkBlue);
        c->setForeColor(gdi::vbYellow);
        c->setBorderStyle(1);
        c->setAlignment(forms::vbCenter);
        c->setFont(sans(8.25f));
        return c;
    };
    auto list = [this](const QString& name, double t) {
        auto* c = add<forms::ComboBox>(name);
        c->setStyle(2);
        place(c, 60, t, 1395, 315);
        c->setFont(sans(8.25f));
        return c;
    };
    auto button = [this](const QString& name, const QString& text, double l, double t, double w, double h) {
        auto* c = add<forms::CommandButton>(name);
        c->setCaption(text);
        place(c, l, t, w, h);
        c->setFont(sans(8.25f));
        return c;
    };
    auto value = [this](const QString& name, double t) {
        auto* c = add<forms::PictureBox>(name);
        place(c, 1500, t, 2115, 405);
        c->setBackColor(0);
        c->setForeColor(gdi::vbYellow);
        c->setFont(sans(13.5f));
        return c;
    };
    auto spin = [this](const QString& name, double t) {
        auto s = forms::placeControl<graven::_DISpin>(*this, QString::fromLatin1(graven::kISpinProgId), name);
        // The spin's wrapper window is what can be moved. At 3600 it overlaps the value box, which
        // ends at 1500 + 2115 = 3615, by one pixel, and its height of 720 spans the caption (300)
        // and the value (405) together.
        place(s.as<forms::IPlacedControl>()->Window(), 3600, t, 255, 720);
        return s;
    };
    auto option = [this](const QString& name, const QString& text, double l) {
        auto* c = add<forms::OptionButton>(name);
        c->setCaption(text);
        place(c, l, 2700, 1695, 300);
        c->setFont(sans(8.25f, false));
        return c;
    };

    Label1 = label(QStringLiteral("Label1"), QStringLiteral("&Probe"), 60, 30, 1395, 315);
    ProbList = list(QStringLiteral("ProbList"), 360);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Equivalent &Dia"), 60, 750, 1395, 315);
    DiametrList = list(QStringLiteral("DiametrList"), 1080);
    CommModify = button(QStringLiteral("CommModify"), QStringLiteral("M&odify"), 60, 1470, 1395, 435);
    CommApplay = button(QStringLiteral("CommApplay"), QStringLiteral("&Apply"), 60, 2010, 1395, 435);
    CommExit = button(QStringLiteral("CommExit"), QStringLiteral("&Close"), 60, 2550, 1395, 435);
    // Makes Esc act as a click on this button, so leaving by keyboard also runs the clean-up in
    // CommExit_Click.
    CommExit->setCancel(true);

    LabelGain = label(QStringLiteral("LabelGain"), QStringLiteral("&Gain"), 1500, 30, 2115, 300);
    DispGain = value(QStringLiteral("DispGain"), 330);
    ISpin1 = spin(QStringLiteral("ISpin1"), 30);
    LabelTrLoss = label(QStringLiteral("LabelTrLoss"), QStringLiteral("&Transfer Loss"), 1500, 780, 2115, 300);
    DispTrLoss = value(QStringLiteral("DispTrLoss"), 1080);
    ISpin2 = spin(QStringLiteral("ISpin2"), 780);
    LabelMatAtt = label(QStringLiteral("LabelMatAtt"), QStringLiteral("&Material Attenuation"), 1500, 1530, 2115, 300);
    DispMatAtt = value(QStringLiteral("DispMatAtt"), 1830);
    ISpin3 = spin(QStringLiteral("ISpin3"), 1530);
    LabelRefAtt = label(QStringLiteral("LabelRefAtt"), QStringLiteral("Refere&nce Attenuation"), 1500, 2280, 2115, 300);
    DispRefAtt = value(QStringLiteral("DispRefAtt"), 2580);
    ISpin4 = spin(QStringLiteral("ISpin4"), 2280);

    CommRefEcho = button(QStringLiteral("CommRefEcho"), QStringLiteral("&k"), 3900, 30, 2655, 2325);
    CommRefEcho->setStyle(1);
    CommBackEcho = button(QStringLiteral("CommBackEcho"), QStringLiteral("&Backwall Echo"), 6600, 30, 2655, 2325);
    CommBackEcho->setStyle(1);
    CommBackEcho->setPicture(DGSEchoPicture(0));
    Label7 = label(QStringLiteral("Label7"), QStringLiteral("Setup Step"), 3900, 2400, 5355, 300);
    Option6Db = option(QStringLiteral("Option6Db"), QStringLiteral("&6 dB (dB/m)"), 3900);
    Option2Db = option(QStringLiteral("Option2Db"), QStringLiteral("&2 dB (dB/m)"), 5700);
    Option1Db = option(QStringLiteral("Option1Db"), QStringLiteral("&1 dB (dB/m)"), 7440);
    Option2Db->setValue(true); // as designed: before its click reaches the code
    Picture6 = add<forms::PictureBox>(QStringLiteral("Picture6"));
    Picture6->setBorderStyle(0);
    // Keeps the printed formula through repaints, so Pic6_OverLap has to run only when its text or
    // colour changes. The box gets its place in Form_Resize, since it depends on the echo button.
    Picture6->setAutoRedraw(true);

    connect(Label1, &forms::Control::Click, this, [this] { ProbList->TrySetFocus(); });
    connect(Label2, &forms::Control::Click, this, [this] { DiametrList->TrySetFocus(); });
    // The copy box = box is needed: the loop variable is gone when the click comes, and C++17
    // doesn't let a lambda capture a structured binding directly.
    for (auto [l, box] : {std::pair{LabelGain, DispGain}, {LabelTrLoss, DispTrLoss}, {LabelMatAtt, DispMatAtt},
                          {LabelRefAtt, DispRefAtt}})
        connect(l, &forms::Control::Click, this, [box = box] { box->TrySetFocus(); });
    // The paired label turns bright white while its list or value has the focus.
    for (auto [c, l] : std::initializer_list<std::pair<forms::Control*, forms::Label*>>{
             {ProbList, Label1}, {DiametrList, Label2}, {DispGain, LabelGain}, {DispTrLoss, LabelTrLoss},
             {DispMatAtt, LabelMatAtt}, {DispRefAtt, LabelRefAtt}}) {
        connect(c, &forms::Control::GotFocus, this, [l = l] { l->setForeColor(kBrightWhite); });
        connect(c, &forms::Control::LostFocus, this, [l = l] { l->setForeColor(gdi::vbYellow); });
    }
    // The name given here is the prefix of the handlers, such as ISpin1_ValueUp, so the two have
    // to be renamed together.
    com::connectEvents(com::qobjectOf(ISpin1.get()), this, u"ISpin1");
    com::connectEvents(com::qobjectOf(ISpin2.get()), this, u"ISpin2");
    com::connectEvents(com::qobjectOf(ISpin3.get()), this, u"ISpin3");
    com::connectEvents(com::qobjectOf(ISpin4.get()), this, u"ISpin4");
    // A right-button release shows the control's help topic.
    for (auto [c, topic] : std::initializer_list<std::pair<forms::Control*, int>>{
             {LabelGain, 2450}, {DispGain, 2450}, {Label1, 2940}, {Label2, 2950}, {CommExit, 2960},
             {CommModify, 2980}, {CommApplay, 2990}, {CommRefEcho, 3000}, {CommBackEcho, 3010},
             {LabelMatAtt, 3020}, {DispMatAtt, 3020}, {LabelTrLoss, 3040}, {DispTrLoss, 3040},
             {LabelRefAtt, 3080}, {DispRefAtt, 3080}, {Label7, 3100}, {Option1Db, 3100}, {Option2Db, 3100},
             {Option6Db, 3100}}) {
        connect(c, &forms::Control::MouseUp, this, [this, c = c, topic = topic](int Button, int, double, double) {
            if (Button == forms::vbRightButton)
                showHelp(topic, c);
        });
    }

    // ProbList gets no click handler here; IniParams hands that box to the instrument, which
    // reacts to a new probe.
    connect(DiametrList, &forms::Control::Click, this, &DGSSetup::DiametrList_Click);
    connect(CommBackEcho, &forms::Control::Click, this, &DGSSetup::echoClicked);
    connect(CommRefEcho, &forms::Control::Click, this, &DGSSetup::echoClicked);
    connect(CommApplay, &forms::Control::Click, this, &DGSSetup::CommApplay_Click);
    connect(CommModify, &forms::Control::Click, this, &DGSSetup::CommModify_Click);
    connect(CommExit, &forms::Control::Click, this, &DGSSetup::CommExit_Click);
    // The argument is the number of the choice, not the decibels: 6 dB is choice 3.
    connect(Option1Db, &forms::Control::Click, this, [this] { optionClicked(1); });
    connect(Option2Db, &forms::Control::Click, this, [this] { optionClicked(2); });
    connect(Option6Db, &forms::Control::Click, this, [this] { optionClicked(3); });
}

// The spin steps the parameter it was given in bindRow. These handlers only move the focus to the
// value box, which also turns the row's label white.
void DGSSetup::ISpin1_ValueUp() { DispGain->TrySetFocus(); }
void DGSSetup::ISpin1_ValueDown() { DispGain->TrySetFocus(); }
void DGSSetup::ISpin1_RightClick() { showHelp(2450, DispGain); }
void DGSSetup::ISpin2_ValueUp() { DispTrLoss->TrySetFocus(); }
void DGSSetup::ISpin2_ValueDown() { DispTrLoss->TrySetFocus(); }
void DGSSetup::ISpin2_RightClick() { showHelp(3040, DispTrLoss); }
void DGSSetup::ISpin3_ValueUp() { DispMatAtt->TrySetFocus(); }
void DGSSetup::ISpin3_ValueDown() { DispMatAtt->TrySetFocus(); }
void DGSSetup::ISpin3_RightClick() { showHelp(3020, DispMatAtt); }
void DGSSetup::ISpin4_ValueUp() { DispRefAtt->TrySetFocus(); }
void DGSSetup::ISpin4_ValueDown() { DispRefAtt->TrySetFocus(); }
void DGSSetup::ISpin4_RightClick() { showHelp(3080, DispRefAtt); }

// IniParams has to run before the probe list is filled and selected, because the click at the end
// relies on both boxes being known to the instrument. Hot keys stay blocked until
// Form_QueryUnload.
void DGSSetup::Form_Load()
{
    panelState().HotKeysBlocked = true;
    IniParams();

    auto text = [this](int id) { return m_dravik->GetLangString(id); };
    // Text 100 serves as the language test: if it reads Deutsch, the five controls below lose
    // their bold type.
    const bool bold = text(100) != QLatin1String("Deutsch");
    for (forms::Control* c : std::initializer_list<forms::Control*>{CommExit, CommApplay, CommModify, CommBackEcho,
                                                                    Picture6})
        c->setFontBold(bold);
    m_gain->setCaption(text(185));
    Label1->setCaption(text(176));
    Label2->setCaption(text(184));
    LabelGain->setCaption(text(185));
    LabelMatAtt->setCaption(text(186));
    LabelRefAtt->setCaption(text(188));
    LabelTrLoss->setCaption(text(187));
    CommExit->setCaption(text(103));
    CommApplay->setCaption(text(105));
    CommModify->setCaption(text(183));
    CommBackEcho->setCaption(text(197));
    Label7->setCaption(text(177));

    for (const QString& name : DGSProbeNames())
        ProbList->AddItem(name);
    const QString stored = m_dravik->DGSProbName().trimmed();
    // An empty or unknown stored name leaves the first probe selected. If a name occurs twice, the
    // later entry wins, since the loop doesn't stop at a match.
    int index = 0;
    if (!stored.isEmpty()) {
        for (int i = 0; i < ProbList->ListCount(); ++i)
            if (ProbList->List(i) == stored)
                index = i;
    }
    // The click loads the probe, fills the diameters and selects the stored one.
    if (ProbList->ListCount() > 0)
        ProbList->setListIndex(index);
}

// Ties one parameter to its spin, caption and value box, so that stepping and display are left to
// the parameter. releaseRow is the counterpart for the controls.
void DGSSetup::bindRow(PRProperty* p, const com::Ref<graven::_DISpin>& spin, forms::Label* label,
                       forms::PictureBox* box)
{
    // The arguments are bounds, not a size: 0 to 0 is one element. The single page 0 matches the
    // setMenuNo(0) calls in IniParams.
    vb::Array<int16_t> pages(0, 0);
    pages(0) = 0;
    p->SetMenus(pages);
    p->setSpin(spin);
    p->bindCaptionLabel(label);
    p->bindValueDisplay(box);
    // The choice is used directly as an index into the steps. For the gain steps 0.5, 1, 2 and 6,
    // choices 1, 2 and 3 select 1, 2 and 6 dB; index 0 isn't offered.
    p->setStepIndex(int16_t(panelState().DGSStepChoice));
}

// The instrument's parameters outlive the dialog, so they must let go of its controls before these
// are destroyed. A null parameter is accepted; pages and step index are left as they are.
void DGSSetup::releaseRow(PRProperty* p)
{
    if (!p)
        return;
    p->setSpin({});
    p->bindCaptionLabel(nullptr);
    p->bindValueDisplay(nullptr);
}

// The instrument is disabled while its parameters are rebound and enabled again before page 0 is
// selected. IniGain has to precede IniStep, which also sets the step of the dialog's gain.
void DGSSetup::IniParams()
{
    m_dravik->setDGSPrbCombobox(com::objectHandle(ProbList));
    m_dravik->setDGSDiamCombobox(com::objectHandle(DiametrList));
    m_dravik->setEnabled(vb::False);
    bindRow(param(m_dravik->MatAtten()), ISpin3, LabelMatAtt, DispMatAtt);
    bindRow(param(m_dravik->RefAtten()), ISpin4, LabelRefAtt, DispRefAtt);
    bindRow(param(m_dravik->TransferLoss()), ISpin2, LabelTrLoss, DispTrLoss);
    IniGain();
    IniStep();
    m_dravik->setEnabled(vb::True);
    m_dravik->setMenuNo(0);
    m_gain->setEnabled(vb::True);
    m_gain->setMenuNo(0);
    m_gain->setValue(m_dravik->Gain()->Value());
}

// The gain row gets a parameter of its own instead of the instrument's. Its changes reach the
// instrument through m_dgsGain_ValueChanged, and the other way the value is copied explicitly
// wherever the instrument may have changed it.
void DGSSetup::IniGain()
{
    // On a repeated call the old parameter may still be held elsewhere, so its signals are cut
    // before it is replaced.
    if (m_gain)
        QObject::disconnect(m_gain.get(), nullptr, this, nullptr);
    m_gain = com::make<PRProperty>();
    com::connectEvents(m_gain.get(), this, u"m_dgsGain");
    m_gain->setDecimals(1);
    m_gain->setEnabled(vb::True);
    m_gain->SetSteps(vb::Array<float>::of({0.5f, 1, 2, 6}));
    m_gain->setUnits(QStringLiteral("dB"));
    m_gain->setIsNumeric(vb::True);
    m_gain->setMinValue(0);
    m_gain->setMaxValue(120);
    m_gain->setValue(m_dravik->Gain()->Value());
    m_gain->setShowStep(vb::False);
    // Only a starting value: bindRow below overwrites it with the shared step choice.
    m_gain->setStepIndex(0);
    bindRow(m_gain.get(), ISpin1, LabelGain, DispGain);
}

void DGSSetup::ChangeStep()
{
    const auto step = int16_t(panelState().DGSStepChoice);
    for (PRProperty* p : {m_gain.get(), param(m_dravik->TransferLoss()), param(m_dravik->MatAtten()), param(m_dravik->RefAtten())})
        if (p)
            p->setStepIndex(step);
}

// Any stored value other than 2 or 3, such as 0, becomes choice 1 and is written back as 1 by
// optionClicked.
void DGSSetup::IniStep()
{
    switch (panelState().DGSStepChoice) {
    case 3: optionClicked(3); break;
    case 2: optionClicked(2); break;
    default: optionClicked(1); break;
    }
}

// Serves both a user's click and IniStep. The choice runs from 1 to 3 and belongs to the button at
// index choice - 1, whose caption alone is set bold.
void DGSSetup::optionClicked(int choice)
{
    panelState().DGSStepChoice = int16_t(choice);
    const std::array<forms::OptionButton*, 3> options{Option1Db, Option2Db, Option6Db};
    for (int i = 0; i < 3; ++i) {
        options[size_t(i)]->setFontBold(i + 1 == choice);
        if (i + 1 == choice && !options[size_t(i)]->Value()) {
            // Selecting the button would raise its click and enter this method again, so its
            // signals are held back. After a user's click the button is already selected and this
            // branch is skipped.
            QSignalBlocker block(options[size_t(i)]);
            options[size_t(i)]->setValue(true);
        }
    }
    ChangeStep();
}

// The layout and the starting state are set once, at the first resize; later ones return at the
// flag, so they can't reset the state the user has reached.
void DGSSetup::Form_Resize()
{
    if (m_resized)
        return;
    m_resized = true;
    Picture6->setBackColor(CommRefEcho->BackColor());
    // The box becomes a strip across the lower part of the echo button: for a button 177 pixels
    // wide it is about 159 wide, centred, starting at 88 % of the height. ZOrder(0) below keeps it
    // in front of the button.
    Picture6->setWidth(0.9 * CommRefEcho->Width());
    Picture6->setHeight(px(300));
    Picture6->setScaleMode(forms::vbPixels);
    Picture6->setLeft(CommRefEcho->Left() + (CommRefEcho->Width() - Picture6->Width()) / 2);
    Picture6->setTop(CommRefEcho->Top() + 0.88 * CommRefEcho->Height());
    Picture6->ZOrder(0);
    if (m_dravik->DGSMode()) {
        StartWhenDGSModeTrue();
    } else {
        // With DGS mode off there is no curve to apply yet; Apply and Modify wait until
        // echoClicked succeeds.
        CommApplay->setEnabled(false);
        CommModify->setEnabled(false);
        Pic6_OverLap(0);
    }
}

// The fraction is cut off before the limits are compared, so 199.9 counts as 199 and still falls
// below 200.
int DGSSetup::range() const
{
    return int(m_dravik->Range()->Value());
}

void DGSSetup::DiametrList_Click()
{
    setCaption(m_dravik->GetLangString(189) + ProbList->Text() + QStringLiteral(" / ") + DiametrList->Text());
    CommRefEcho->setPicture(DGSEchoPicture(DGSReferencePicture(range())));
    Pic6_OverLap(0);
}

// Prints the formula centred in the box. The argument is a QBColor index: 0 is black for open
// inputs, 8 is grey for locked ones.
void DGSSetup::Pic6_OverLap(int ForeColor)
{
    m_formulaColor = ForeColor;
    Picture6->setForeColor(paletteColor(ForeColor));
    Picture6->Cls();
    const auto [number, block, value] = DGSFormulaFor(range(), m_dravik->DGSAddGain());
    const gdi::FontDesc base = Picture6->Font();
    gdi::FontDesc symbol = base;
    symbol.Name = QStringLiteral("Symbol");

    // The pieces use two fonts, so the total width is summed piece by piece, each measured in the
    // font it is printed in, before the starting point can be set.
    double width = Picture6->TextWidth(QStringLiteral("K") + number);
    Picture6->setFont(symbol);
    // In the Symbol font the letter D shows as a capital delta.
    width += Picture6->TextWidth(QStringLiteral("D"));
    Picture6->setFont(base);
    width += Picture6->TextWidth(QStringLiteral("V") + block + QStringLiteral(" = ") + value);

    const double y = 0;
    Picture6->setCurrentY(y);
    Picture6->setCurrentX((Picture6->ScaleWidth() - width) / 2);
    gdi::FontDesc underlined = base;
    underlined.Underline = true;
    Picture6->setFont(underlined);
    // Semicolon leaves the pen right behind the text, so the next piece continues there; a line
    // end would break the formula apart.
    Picture6->Print(QStringLiteral("K"), gdi::PrintEnd::Semicolon);
    Picture6->setFont(base);
    Picture6->Print(number, gdi::PrintEnd::Semicolon);
    Picture6->setFont(symbol);
    Picture6->Print(QStringLiteral("D"), gdi::PrintEnd::Semicolon);
    Picture6->setFont(base);
    Picture6->Print(QStringLiteral("V"), gdi::PrintEnd::Semicolon);
    // Three pixels lower makes the block name look like an index. The height has to be set back
    // before the value is printed.
    Picture6->setCurrentY(y + 3);
    Picture6->Print(block, gdi::PrintEnd::Semicolon);
    Picture6->setCurrentY(y);
    Picture6->Print(QStringLiteral(" = ") + value, gdi::PrintEnd::Semicolon);
}

// Locks or frees everything that feeds the curve, including the echo buttons. Apply, Modify, Close
// and the step options aren't touched; the callers look after the first two.
void DGSSetup::setInputsEnabled(bool enabled)
{
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             ProbList, DiametrList, Label1, Label2, LabelGain, LabelTrLoss, LabelMatAtt, LabelRefAtt, DispGain,
             DispTrLoss, DispMatAtt, DispRefAtt, Picture6, CommRefEcho, CommBackEcho})
        c->setEnabled(enabled);
    for (const auto* s : {&ISpin1, &ISpin2, &ISpin3, &ISpin4})
        (*s)->setEnabled(enabled ? vb::True : vb::False);
}

void DGSSetup::StartWhenDGSModeFalse()
{
    CommApplay->setEnabled(true);
    CommModify->setEnabled(true);
    setInputsEnabled(true);
    Pic6_OverLap(0);
    CommExit->TrySetFocus();
}

// The state between a recorded curve and DGS mode: the inputs are locked so they keep matching the
// curve, and the user can apply it or go back with Modify.
void DGSSetup::StartPreDGSMode()
{
    CommApplay->setEnabled(true);
    CommModify->setEnabled(true);
    setInputsEnabled(false);
    Pic6_OverLap(8);
    CommExit->TrySetFocus();
}

// With DGS mode on, Modify is the only way back to the inputs, so it gets the focus.
void DGSSetup::StartWhenDGSModeTrue()
{
    CommApplay->setEnabled(false);
    CommModify->setEnabled(true);
    setInputsEnabled(false);
    Pic6_OverLap(8);
    CommModify->TrySetFocus();
}

void DGSSetup::echoClicked()
{
    // Both echoes take the probe's reference-block correction.
    const bool ok = bool(m_dravik->CreateDGSCurve(vb::True));
    // Read back whether or not the curve was made, so the row shows the gain the instrument has
    // now. On failure the inputs stay open for another try.
    m_gain->setValue(m_dravik->Gain()->Value());
    if (ok)
        StartPreDGSMode();
}

void DGSSetup::CommApplay_Click()
{
    m_dravik->setDGSMode(vb::True);
    CommApplay->setEnabled(false);
}

// Mode off comes first, then the gain is read back, so the row shows the value valid without DGS.
void DGSSetup::CommModify_Click()
{
    m_dravik->setDGSMode(vb::False);
    m_gain->setValue(m_dravik->Gain()->Value());
    StartWhenDGSModeFalse();
    CommRefEcho->setEnabled(true);
    CommBackEcho->setEnabled(true);
    // StartWhenDGSModeFalse has just enabled both buttons; they go off again until a new echo
    // gives a curve.
    CommApplay->setEnabled(false);
    CommModify->setEnabled(false);
}

// The order matters: boxes and rows are released while m_dravik is still set, then the pointer and
// the dialog's gain are dropped, and Unload comes last.
void DGSSetup::CommExit_Click()
{
    if (m_dravik) {
        m_dravik->setDGSDiamCombobox({});
        m_dravik->setDGSPrbCombobox({});
        releaseRow(param(m_dravik->TransferLoss()));
        releaseRow(param(m_dravik->MatAtten()));
        releaseRow(param(m_dravik->RefAtten()));
    }
    m_dravik = nullptr;
    if (m_gain) {
        QObject::disconnect(m_gain.get(), nullptr, this, nullptr);
        m_gain.reset();
    }
    Unload();
}

// Reached by every unload, not just the Close button, so the hot keys come back either way. The
// cancel argument stays untouched and the unload goes on.
void DGSSetup::Form_QueryUnload(int&, int)
{
    panelState().HotKeysBlocked = false;
}

void DGSSetup::m_dgsGain_ValueChanged()
{
    if (!m_dravik)
        return;
    PRProperty* gain = param(m_dravik->Gain());
    if (!gain)
        return;
    // The instrument's gain may be disabled at this moment; it is enabled just for the transfer
    // and then given back its former state.
    const vb::Bool was = gain->Enabled();
    gain->setEnabled(vb::True);
    gain->setValue(m_gain->Value());
    gain->setEnabled(was);
}

void DGSSetup::showHelp(int topic, forms::Control* over)
{
    // Without a help file, or for a control that has no widget yet, the request is dropped
    // silently. The popup opens at the control's upper left corner.
    const LibraryContext& c = context();
    if (c.HelpUnavailable || c.HelpFile.isEmpty() || !over->widget())
        return;
    help::showContextPopup(c.HelpFile, topic, over->widget()->mapToGlobal(QPoint(0, 0)));
}

// Chooses the texts by range: 199 gives K2, 200 to 299 gives K1(1,5), 300 and above gives K1. The
// limits have to agree with DGSReferencePicture, or formula and picture would show different
// blocks.
DGSFormula DGSFormulaFor(int range, float addGain)
{
    DGSFormula f;
    if (range < 200) {
        f.number = QStringLiteral("2   ");
        f.block = QStringLiteral("K2");
    } else if (range < 300) {
        f.number = QStringLiteral("1  ");
        f.block = QStringLiteral("K1(1,5)");
    } else {
        f.number = QStringLiteral("1   ");
        f.block = QStringLiteral("K1");
    }
    // Only a positive value needs a sign added: 2 gives +2 dB, -3 brings its own minus, and 0
    // stays without one.
    f.value = (addGain > 0 ? QStringLiteral("+") : QString()) + vb::CStr(addGain) + QStringLiteral(" dB");
    return f;
}

// Returns 1 to 3 because DGSEchoPicture keeps 0 for the back wall.
int DGSReferencePicture(int range)
{
    return range < 200 ? 1 : range < 300 ? 2 : 3;
}

QImage DGSEchoPicture(int which)
{
    QImage image(164, 131, QImage::Format_RGB32);
    image.fill(Qt::white);
    gdi::ImageTarget target(&image);
    gdi::Canvas c(&target);
    c.setScaleMode(gdi::ScaleMode::Pixels);
    // In OLE byte order 0x0000FF is red, so the beam is drawn red.
    const gdi::OleColor steel = 0x808080, beam = 0x0000FF, ink = 0;
    // The part: a plate for the back wall, a block with its arcs for the references.
    if (which == 0) {
        c.Line(gdi::Pt{10, 60}, gdi::Pt{154, 90}, steel, gdi::LineShape::FilledBox);
        c.Line(gdi::Pt{40, 50}, gdi::Pt{60, 60}, ink, gdi::LineShape::FilledBox);
        c.Line(gdi::Pt{50, 60}, gdi::Pt{154, 90}, beam);
        c.Line(gdi::Pt{154, 90}, gdi::Pt{130, 60}, beam);
    } else {
        const double r = which == 1 ? 30 : 45;
        c.Line(gdi::Pt{20, 50}, gdi::Pt{100, 100}, steel, gdi::LineShape::FilledBox);
        // The angles are pi/2 and pi, a quarter arc up and to the left from the block's lower
        // right corner.
        c.Circle(gdi::Pt{100, 100}, r, ink, 1.5708, 3.1416);
        c.Line(gdi::Pt{30, 40}, gdi::Pt{50, 50}, ink, gdi::LineShape::FilledBox);
        if (which == 2) {
            c.Circle(gdi::Pt{70, 80}, 2, ink);
            c.Line(gdi::Pt{40, 50}, gdi::Pt{70, 80}, beam);
        } else {
            // The factor 0.7 is close to the cosine of 45 degrees, so the beam ends on the arc:
            // radius 30 gives the point 79, 79.
            c.Line(gdi::Pt{40, 50}, gdi::Pt{100 - r * 0.7, 100 - r * 0.7}, beam);
        }
    }
    // The inset: a small A-scan with a falling curve and one echo.
    c.Line(gdi::Pt{104, 4}, gdi::Pt{160, 44}, ink, gdi::LineShape::Box);
    c.Line(gdi::Pt{106, 12}, gdi::Pt{158, 38}, beam);
    // Pixel rows count downwards, so 22 is the tip of the echo and 42 its foot.
    c.Line(gdi::Pt{130, 42}, gdi::Pt{132, 22}, ink);
    c.Line(gdi::Pt{132, 22}, gdi::Pt{134, 42}, ink);
    return image;
}

} // namespace dravik36

#include "moc_dgssetup.cpp"
