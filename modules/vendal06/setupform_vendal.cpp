/*
 * Runs a wizard page on which the operator picks an inspection method, steps a few dimensions and
 * chooses a colouring. AttachInspector brings the stored parameters within range, copies them into
 * the page's working members and starts Timer2, which then selects the stored method. From there
 * the method decides the layout, the list of colourings and the rulers through SetUpMethod, while
 * the spinners change only the working members and repaint. WriteBack carries the dimensions, the
 * gate read from the instrument and the scale's settings back to the inspector. Ranges are zero
 * until the attach, so stepping needs it first.
 */
#include "setupform_vendal.h"

#include "interface/vendal06.h"
#include "vendal.h"

#include <inspector.h>
#include <scangeometry.h>
#include <sketches.h>

#include <controls/input/graven/interface/graven.h>
#include <gdi/textcapture.h>
#include <instrument/interface/dravik36.h>
#include <outside/brantle06/interface/brantle06.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/timer.h>
#include <vb/beep.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <QImage>
#include <QPainter>

namespace vendal06 {

namespace {

// The colour modes of the list's entries by method, and for attenuation the
// right end of the lower ruler each entry sets (0 to -40 dB, or to +40 dB).
constexpr std::array<int32_t, 4> kPulseEchoModes{lornet::LornetPseudo, lornet::LornetPseudo2, lornet::LornetGray,
                                                 lornet::LornetThermal};
constexpr std::array<int32_t, 5> kAttenuationModes{lornet::LornetPseudoShadow, lornet::LornetPseudo2Shadow,
                                                   lornet::LornetPseudo, lornet::LornetGrayShadow,
                                                   lornet::LornetThermalShadow};
// Parallel to kAttenuationModes, as Combo1_Click reads both with one list index: entry 2,
// LornetPseudo, is the one whose ruler runs to +40.
constexpr std::array<float, 5> kAttenuationRulerEnds{-40, -40, 40, -40, -40};

// The head of a column: a small sketch with the names of its values.
QImage ColumnSketch(const QStringList& names, int width, int height)
{
    // The sizes come in twips, 15 to a pixel: 2850 by 1980 gives an image of 190 by 132 pixels.
    QImage image(width / 15, height / 15, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 128), 2));
        p.setBrush(QColor(228, 240, 255));
        const QRectF wall(8, image.height() * 0.45, image.width() - 16, image.height() * 0.3);
        p.drawRect(wall);
        p.setBrush(QColor(255, 255, 0));
        // The block stands on the wall, its lower edge on the wall's top line, centred across the
        // image.
        p.drawRect(QRectF(image.width() / 2.0 - 8, wall.top() - 14, 16, 14));
        p.setFont(tmpl::LetteringFont(QStringLiteral("MS Sans Serif"), 11));
        // One line of 14 pixels for each name, starting 4 pixels down. The lowest sketch is 71
        // pixels high, which puts its block at about 18, so it has room for a single name.
        for (int i = 0; i < names.size(); ++i)
            p.drawText(QRectF(4, 4 + 14 * i, image.width() - 8, 14), Qt::AlignLeft, names[i]);
    });
}

} // namespace

SetupForm::SetupForm(tmpl::Module& module) : StepPage(module, QStringLiteral("SetupForm")) {}
SetupForm::~SetupForm() = default;

// Positions are the starting layout only. Form_Load measures the columns from them, and
// ArrangeForMethod later shifts the controls sideways for the method, leaving their tops as set
// here.
void SetupForm::design()
{
    using namespace tmpl;
    designPage(QStringLiteral("Inspection Setup"), 8940, 6375);
    const gdi::FontDesc pageFont = boldFont(QStringLiteral("MS Sans Serif"), 8.25f);
    const gdi::FontDesc bigFont = boldFont(QStringLiteral("MS Sans Serif"), 12.0f);
    setFont(pageFont);
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));

    auto caption = [&](const char* name, const char* text, double l, double t, double w) {
        auto* c = addValueCaption(QString::fromLatin1(name), l, t, w, 255);
        c->setCaption(QString::fromLatin1(text));
        c->setFont(pageFont);
        return c;
    };
    auto picture = [&](const char* name, double l, double t, double w) {
        return addValuePicture(QString::fromLatin1(name), l, t, w, 375, bigFont);
    };
    auto spin = [&](const char* name, double l, double t) { placeSpin(QString::fromLatin1(name), l, t, true); };
    // The control and its sketch get the same width and height, so a change of one size must be
    // made in both places.
    TTPic1 = placeSketch(QStringLiteral("TTPic1"), 195, 120, 2850, 1980,
                         ColumnSketch({QStringLiteral("Scan Index"), QStringLiteral("Region Width")}, 2850, 1980));
    TTPic3 = placeSketch(QStringLiteral("TTPic3"), 3270, 120, 2835, 1065,
                         ColumnSketch({QStringLiteral("Base")}, 2835, 1065));
    TTPic2 = placeSketch(QStringLiteral("TTPic2"), 6285, 120, 1980, 1950,
                         ColumnSketch({QStringLiteral("Region Depth"), QStringLiteral("Region Thick")}, 1980, 1950));

    Label3 = caption("Label3", "Scan Index (SI)", 195, 2085, 2595);
    pctSIVal = picture("pctSIVal", 195, 2340, 2610);
    // The spinner begins where the caption ends, 195 + 2595 = 2790. ArrangeForMethod restores this
    // by adding the caption's width to its left edge.
    spin("ISpin1", 2790, 2085);
    Label7 = caption("Label7", "Region Width (RW)", 195, 2805, 2595);
    pctWWVal = picture("pctWWVal", 195, 3060, 2610);
    spin("ISpin6", 2790, 2790);
    Label4 = caption("Label4", "Base", 3270, 1185, 2595);
    pctBaseVal = picture("pctBaseVal", 3270, 1440, 2610);
    spin("ISpin2", 5865, 1185);
    Label9 = caption("Label9", "Curvature Diameter", 3270, 2085, 2595);
    Picture3 = picture("Picture3", 3270, 2340, 2610);
    spin("ISpin7", 5865, 2085);
    Label6 = caption("Label6", "Colorin&g", 3300, 2805, 2820);
    Combo1 = add<forms::ComboBox>(QStringLiteral("Combo1"));
    Combo1->Move(3300, 3045, 2820, 315);
    Combo1->setStyle(2);
    Combo1->setBackColor(kValueBack);
    Combo1->setForeColor(kNavyText);
    Combo1->setFont(pageFont);
    detachOnFocus(*Combo1);
    bindListCaption(*Label6, *Combo1);
    connect(Combo1, &forms::Control::Click, this, &SetupForm::Combo1_Click);
    Label5 = caption("Label5", "Region Depth (RD)", 6285, 2085, 1980);
    pctSkipVal = picture("pctSkipVal", 6285, 2340, 1980);
    Label8 = caption("Label8", "Region Thick (RT)", 6285, 2805, 1980);
    pctWTVal = picture("pctWTVal", 6285, 3060, 1980);

    Label2 = add<forms::Label>(QStringLiteral("Label2"));
    Label2->setCaption(QStringLiteral("Inspection Method:"));
    Label2->Move(1095, 3495, 2400, 315);
    Label2->setBackStyle(0);
    Label2->setForeColor(kNavyText);
    Label2->setFont(bigFont);
    Frame1 = add<forms::Frame>(QStringLiteral("Frame1"));
    Frame1->Move(3510, 3510, 4335, 345);
    Frame1->setBorderStyle(0);
    Frame1->setBackColor(kPageBack);
    // The buttons are children of Frame1, so their left and top count from the frame's corner and
    // not from the page's.
    auto method = [&](const char* name, const char* text, double left) {
        auto* o = add<forms::OptionButton>(QString::fromLatin1(name), Frame1);
        o->setCaption(QString::fromLatin1(text));
        o->Move(left, 15, 2100, 315);
        o->setBackColor(kPageBack);
        o->setForeColor(kNavyText);
        o->setFont(bigFont);
        detachOnFocus(*o);
        return o;
    };
    optPulse = method("optPulse", "Pulse Echo", 60);
    optAtten = method("optAtten", "Attenuation", 2250);
    connect(optPulse, &forms::Control::Click, this, &SetupForm::optPulse_Click);
    connect(optAtten, &forms::Control::Click, this, &SetupForm::optAtten_Click);

    placeCmdButton(QStringLiteral("CmdButton4"), 120, 5760, 1410, 525);
    placeCmdButton(QStringLiteral("CmdButton3"), 5685, 5760, 1410, 525);
    placeCmdButton(QStringLiteral("CmdButton2"), 7215, 5760, 1410, 525);
    Label1 = placeSteps(QStringLiteral("Label1"), 1905, 5760, pageFont, true);
    addKeyButtons(3810, 6600);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));
    Timer2 = addTimer(QStringLiteral("Timer2"), 300, [this] { Timer2_Timer(); });

    // One row for each stepped value. The member pointers let a single loop wire the picture, its
    // caption, both step handlers and the number it shows.
    struct Value {
        forms::PictureBox* box;
        forms::Label* label;
        void (SetupForm::*up)();
        void (SetupForm::*down)();
        float SetupForm::*value;
    };
    for (const Value& v : {Value{pctSIVal, Label3, &SetupForm::ISpin1_ValueUp, &SetupForm::ISpin1_ValueDown,
                                 &SetupForm::m_scanIndex},
                           Value{pctBaseVal, Label4, &SetupForm::ISpin2_ValueUp, &SetupForm::ISpin2_ValueDown,
                                 &SetupForm::m_base},
                           Value{pctWWVal, Label7, &SetupForm::ISpin6_ValueUp, &SetupForm::ISpin6_ValueDown,
                                 &SetupForm::m_regionWidth},
                           Value{Picture3, Label9, &SetupForm::ISpin7_ValueUp, &SetupForm::ISpin7_ValueDown,
                                 &SetupForm::m_diameter}}) {
        // The handlers are copied into the lambdas, because the row v is gone once the loop ends.
        bindValuePicture(*v.box, *v.label, [this, up = v.up] { (this->*up)(); },
                         [this, down = v.down] { (this->*down)(); });
        // The text is made from the working member at each paint, so a handler need only change
        // the member and have the picture repainted.
        connect(v.box, &forms::PictureBox::Paint, this,
                [this, box = v.box, value = v.value] { printCentred(*box, valueText(this->*value)); });
    }
    // The region read-outs follow the instrument's gate A at every paint.
    connect(pctSkipVal, &forms::PictureBox::Paint, this, [this] {
        // Without an instrument the read-out is blank. No working member holds the depth or
        // thickness; WriteBack reads the gate again.
        printCentred(*pctSkipVal, m_dravik ? regionDepthText(m_dravik->AStart()->Value()) : QString());
    });
    connect(pctWTVal, &forms::PictureBox::Paint, this, [this] {
        printCentred(*pctWTVal, m_dravik ? regionThickText(m_dravik->AWidth()->Value()) : QString());
    });
    // These two pictures have no step handlers and stay out of the table above; only the colour of
    // their captions is put back when the focus leaves.
    for (auto [box, label] : {std::pair{pctSkipVal, Label5}, std::pair{pctWTVal, Label8}})
        connect(box, &forms::Control::LostFocus, this, [label = label] { label->setForeColor(tmpl::kCaptionText); });
}

void SetupForm::Form_Load()
{
    centre();
    // Index 1 is the middle entry of SpinRange::steps, which Option2 stands for; in mm the scan
    // index then moves by 2. The index and the ticked option must agree from the start.
    m_setupStep = 1;
    Option2->setValue(true);
    // The spans are taken while the sketches still stand where design() put them: 6285 + 1980 -
    // 195 = 8070 for three columns, 3270 + 2835 - 195 = 5910 for two. ArrangeForMethod moves the
    // sketches, so measuring later would give other numbers.
    m_threeColumns = controlNamed(QStringLiteral("TTPic2"))->Left() + controlNamed(QStringLiteral("TTPic2"))->Width()
                     - controlNamed(QStringLiteral("TTPic1"))->Left();
    m_twoColumns = controlNamed(QStringLiteral("TTPic3"))->Left() + controlNamed(QStringLiteral("TTPic3"))->Width()
                   - controlNamed(QStringLiteral("TTPic1"))->Left();
    // The controls are made in any case and only hidden here, so code that moves or captions them
    // by name still finds them.
    if (!hasCurvature())
        for (const char* name : {"Label9", "Picture3", "ISpin7"})
            controlNamed(QString::fromLatin1(name))->setVisible(false);
    LoadSteps();
    SetCaptions();
}

// Puts the language texts in place of the captions from design(). Label2 and the two method
// buttons are not in this list and get no text here.
void SetupForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("Command1"), LangString(405));
    setCaptionOf(QStringLiteral("Command2"), LangString(406));
    setCaptionOf(QStringLiteral("Option3"), LangString(373));
    setCaptionOf(QStringLiteral("Option2"), LangString(374));
    setCaptionOf(QStringLiteral("Option1"), LangString(375));
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    setCaptionOf(QStringLiteral("Label8"), LangString(502));
    setCaptionOf(QStringLiteral("Label5"), LangString(501));
    setCaptionOf(QStringLiteral("Label1"), LangString(376));
    setCaptionOf(QStringLiteral("Label3"), LangString(133));
    setCaptionOf(QStringLiteral("Label4"), LangString(137));
    setCaptionOf(QStringLiteral("Label7"), LangString(500));
    setCaptionOf(QStringLiteral("Label6"), LangString(325));
    setCaptionOf(QStringLiteral("Label9"), LangString(507));
    setCaptionOf(QStringLiteral("CmdButton3"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton4"), exitCaption());
}

// The braces fill SetupLimits by position: scan index, base, region width, diameter, each as
// lowest, highest and the coarse, medium and fine step. BringWithinLimits repeats the bounds as
// its own numbers, so a change here has to be made there too.
SetupLimits SetupForm::limits(bool inches) const
{
    if (inches)
        return {{0.05f, 1, {0.2f, 0.1f, 0.05f}}, {4, 19, {4, 0.5f, 0.25f}}, {2.4f, 20, {4, 0.5f, 0.25f}},
                {3, 32, {0.5f, 0.1f, 0.05f}}};
    return {{1, 20, {5, 2, 1}}, {100, 480, {100, 10, 2}}, {60, 500, {100, 10, 2}}, {80, 800, {10, 5, 1}}};
}

// Before an inspector is attached the page speaks of mm.
QString SetupForm::unit() const
{
    return m_inspector ? m_inspector->InchFactorString() : QStringLiteral("mm");
}

// The module's context keeps the scale; the pointer is only borrowed and can be null, so each
// caller tests it before use.
lornet::_DLornet* SetupForm::colourScale() const
{
    return vendalContext(module()).Lornet1.get();
}

// Keeps a pointer to the inspector without owning it, so the inspector must outlive the page's use
// of it. The order matters: limits are enforced on the stored parameters first, then the working
// values are read from them, and the timer starts once everything is in place.
void SetupForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    m_inspector = &TheInspector;
    m_attached = true;
    lornet::_DLornet* scale = colourScale();
    // The scale takes over the stored colour count, interval and start; WriteBack later reads the
    // same three back from it, whatever they have become.
    if (scale) {
        scale->setNumberOfColors(m_inspector->ColorsNum()->integer());
        scale->setInterval(m_inspector->ColInt()->integer());
        scale->setOriginLength(m_inspector->ColStart()->integer());
        // The panel between the method frame and the buttons, in the page's pixels.
        const double top = (Frame1->Top() + Frame1->Height()) / 15.0 + 3;
        // With the positions of design() the frame ends at pixel 257 and the buttons begin at 384,
        // which leaves a panel from 260 that is 121 pixels high, with 3 pixels free on either
        // side.
        const double height = controlNamed(QStringLiteral("CmdButton2"))->Top() / 15.0 - 3 - top;
        scale->CreateCSPanel(vb::Variant(hWnd()), 0, vb::CInt(top), vb::CInt(ScaleWidth() / 15.0),
                             vb::CInt(height), vb::True);
    }

    // Any unit text other than mm is treated as inches, here and in SetupColorScale.
    const bool inches = m_inspector->InchFactorString() != u"mm";
    // Must come before the values are read below, or the page would start from numbers outside its
    // own ranges.
    BringWithinLimits(inches);

    m_limits = limits(inches);
    // Also serves as the mark of the unit: ISpin7_ValueDown takes nonzero decimals to mean inches.
    m_decimals = inches ? 2 : 0;
    m_scanIndex = vb::Round(m_inspector->ScanIndex()->single(), m_decimals);
    m_regionWidth = vb::Round(m_inspector->RegionWidth()->single(), m_decimals);
    m_base = vb::Round(m_inspector->Base()->single(), m_decimals);
    // A page without curvature leaves m_diameter at 0, and WriteBack then does not store it.
    if (hasCurvature())
        m_diameter = vb::Round(m_inspector->PipeDiameter()->single(), m_decimals);
    // Kept as a plain name without a list number, since SetUpMethod compares it with the entries
    // after their prefix.
    m_coloringName = m_inspector->Coloring()->text();
    // The method is chosen when the timer fires, not here. Timer2_Timer relies on the inspector,
    // the limits and the colouring name set above.
    Timer2->setEnabled(true);
    connectHotKeys();
}

// Works on the inspector's parameters themselves, so a value out of range is changed in the
// inspector as soon as the page is attached, not only at the commit.
void SetupForm::BringWithinLimits(bool inches)
{
    tmpl::InspParam* si = m_inspector->ScanIndex();
    if (inches) {
        // Below the least scan index the stored value becomes 0.01 in, as it always did.
        if (si->single() < 0.05f)
            si->setValue(0.01f);
        if (si->single() > 1)
            si->setValue(1.0f);
    } else {
        // Never below the spinner's least: 0 mm would be committed otherwise.
        tmpl::BringWithin(si, 1, 20);
    }
    // The same bounds as in limits(). The diameter is limited even for a page that hides the
    // curvature column.
    tmpl::BringWithin(m_inspector->RegionWidth(), inches ? 2.4f : 60, inches ? 20 : 500);
    tmpl::BringWithin(m_inspector->Base(), inches ? 4 : 100, inches ? 19 : 480);
    tmpl::BringWithin(m_inspector->PipeDiameter(), inches ? 3 : 80, inches ? 32 : 800);
}

// The fixed size of four matches the four entries FillColoringList adds for pulse echo; the order
// must match as well, for Combo1_Click uses the list index directly.
std::array<int32_t, 4> SetupForm::pulseEchoColorModes() const
{
    return kPulseEchoModes;
}

// Fires once for each attach, as it stops itself first. Every stored method other than pulse echo,
// and a missing inspector, leads to attenuation.
void SetupForm::Timer2_Timer()
{
    Timer2->setEnabled(false);
    if (m_inspector && m_inspector->InspMethod()->integer() == imPulseEcho) {
        optPulse->setValue(true);
        // Called directly, so the page is set up for pulse echo even if setting the button's value
        // raises no Click.
        optPulse_Click();
    } else {
        optAtten->setValue(true);
    }
}

// The option button is the only record of the method, so it has to be set before SetUpMethod runs.
bool SetupForm::attenuation() const
{
    return optAtten->Value();
}

void SetupForm::optPulse_Click()
{
    // A click before the attach does nothing; the set-up then follows from Timer2_Timer.
    if (m_attached)
        SetUpMethod();
}

void SetupForm::optAtten_Click()
{
    // Unlike Pulse Echo, set up also before the attach.
    SetUpMethod();
}

// Runs again at each change of method. The list is refilled and the rulers reset before an entry
// is selected, so that a Click raised by the selection finds the new list and its ruler setting is
// not wiped afterwards.
void SetupForm::SetUpMethod()
{
    ArrangeForMethod();
    FillColoringList();
    SetupColorScale();
    // The remembered colouring again by its name, else the first entry.
    int index = 0;
    // The first 4 characters are the number and dash: "3 - Pseudo 3" is compared as "pseudo 3". A
    // name absent from the new method's list leaves index at 0.
    for (int i = 0; i < Combo1->ListCount(); ++i)
        if (Combo1->List(i).mid(4).toLower() == m_coloringName.toLower()) {
            index = i;
            break;
        }
    Combo1->setListIndex(index);
}

// Moves the sketches first and then hangs captions, values and spinners on them, since each later
// step reads positions set by an earlier one.
void SetupForm::ArrangeForMethod()
{
    forms::Control* pic1 = controlNamed(QStringLiteral("TTPic1"));
    forms::Control* pic2 = controlNamed(QStringLiteral("TTPic2"));
    forms::Control* pic3 = controlNamed(QStringLiteral("TTPic3"));
    const double inner = ScaleWidth();
    const bool att = attenuation();
    for (forms::Control* c : {pic2, static_cast<forms::Control*>(Label5), static_cast<forms::Control*>(Label8),
                              static_cast<forms::Control*>(pctSkipVal), static_cast<forms::Control*>(pctWTVal)})
        c->setVisible(!att);
    if (att) {
        // Both groups are centred on the page by their measured span. Here the second sketch ends
        // where the two-column span ends.
        pic1->setLeft((inner - m_twoColumns) / 2);
        pic3->setLeft(pic1->Left() + m_twoColumns - pic3->Width());
    } else {
        pic3->setVisible(true);
        pic1->setLeft((inner - m_threeColumns) / 2);
        pic2->setLeft(pic1->Left() + m_threeColumns - pic2->Width());
        for (forms::Control* c : {static_cast<forms::Control*>(Label5), static_cast<forms::Control*>(pctSkipVal),
                                  static_cast<forms::Control*>(Label8), static_cast<forms::Control*>(pctWTVal)})
            c->setLeft(pic2->Left());
        // The middle sketch is centred in the gap between the outer two. The gap is 8070 - 2850 -
        // 1980 = 3240, less its own 2835 leaves 405, so 202.5 twips stay free on each side.
        pic3->setLeft(pic1->Left() + pic1->Width()
                      + (pic2->Left() - pic1->Left() - pic1->Width() - pic3->Width()) / 2);
    }
    for (forms::Control* c : {static_cast<forms::Control*>(Label3), static_cast<forms::Control*>(pctSIVal),
                              static_cast<forms::Control*>(Label7), static_cast<forms::Control*>(pctWWVal)})
        c->setLeft(pic1->Left());
    for (forms::Control* c : {static_cast<forms::Control*>(Label4), static_cast<forms::Control*>(pctBaseVal),
                              static_cast<forms::Control*>(Label6), static_cast<forms::Control*>(Combo1),
                              static_cast<forms::Control*>(Label9), static_cast<forms::Control*>(Picture3)})
        c->setLeft(pic3->Left());
    // Done last, because a spinner stands at the right end of its caption and the captions have
    // only now reached their places.
    for (auto [spin, label] : {std::pair{"ISpin1", Label3}, std::pair{"ISpin6", Label7}, std::pair{"ISpin2", Label4},
                               std::pair{"ISpin7", Label9}})
        controlNamed(QString::fromLatin1(spin))->setLeft(label->Left() + label->Width());
}

// The order of the entries is that of the mode arrays, and each text needs a prefix of 4
// characters, which SetUpMethod and Combo1_Click cut off.
void SetupForm::FillColoringList()
{
    Combo1->Clear();
    Combo1->AddItem(LangString(495));
    Combo1->AddItem(LangString(496));
    if (attenuation()) {
        Combo1->AddItem(QStringLiteral("3 - Pseudo 3"));
        // Pseudo 3 takes the third place, so the texts after it are renumbered: "3 - X" loses its
        // first character and becomes "4 - X".
        Combo1->AddItem(QStringLiteral("4") + LangString(497).mid(1));
        Combo1->AddItem(QStringLiteral("5") + LangString(498).mid(1));
    } else {
        Combo1->AddItem(LangString(497));
        Combo1->AddItem(LangString(498));
    }
}

void SetupForm::Combo1_Click()
{
    lornet::_DLornet* scale = colourScale();
    int index = Combo1->ListIndex();
    if (attenuation()) {
        // An index outside the list, such as -1 for no selection, falls back to the first entry
        // instead of reading past the array.
        if (index < 0 || index >= int(kAttenuationModes.size()))
            index = 0;
        if (scale) {
            scale->setColorMode(kAttenuationModes[size_t(index)]);
            // The lower ruler changes with the entry in attenuation only; pulse echo keeps the one
            // SetupColorScale gave it.
            scale->SetBottomRuler(0, kAttenuationRulerEnds[size_t(index)], 1, 0, QStringLiteral("dB"), 0);
        }
    } else {
        const std::array<int32_t, 4> modes = pulseEchoColorModes();
        if (index < 0 || index >= int(modes.size()))
            index = 0;
        if (scale)
            scale->setColorMode(modes[size_t(index)]);
    }
    // Remembered without the number, which may differ between the two lists, so that a change of
    // method can find the same colouring again.
    m_coloringName = Combo1->Text().mid(4);
}

// Clears both rulers first, because attenuation sets only the lower one and would otherwise keep
// the upper ruler of pulse echo.
void SetupForm::SetupColorScale()
{
    lornet::_DLornet* scale = colourScale();
    if (!scale)
        return;
    scale->ClearTopRuler();
    scale->ClearBottomRuler();
    if (attenuation()) {
        // A starting ruler; Combo1_Click replaces it with the end that belongs to the chosen
        // entry.
        scale->SetBottomRuler(0, -40, 1, 0, QStringLiteral("dB"), 0);
        return;
    }
    const float a = m_dravik ? m_dravik->AStart()->Value() : 0.0f;
    const float w = m_dravik ? m_dravik->AWidth()->Value() : 0.0f;
    const bool inches = unit() != u"mm";
    // The upper ruler spans gate A: a start of 20 and a width of 5 give 20 to 25. Without an
    // instrument both ends are 0.
    scale->SetTopRuler(a, a + w, 12, 5, inches ? QStringLiteral("in") : QStringLiteral("mm"), inches ? 3 : 1);
    scale->SetBottomRuler(12, -12, 12, 5, LangString(499), 0);
}

QString SetupForm::valueText(float value) const
{
    return vb::CStr(vb::Round(value, m_decimals)) + u' ' + unit();
}

QString SetupForm::regionDepthText(float start) const
{
    return vb::CStr(vb::Round(start, 1));
}

QString SetupForm::regionThickText(float width) const
{
    return vb::CStr(vb::Round(width, 2)) + u' ' + unit();
}

// The step size is picked by m_setupStep, which must stay within 0 to 2. Rounding removes the
// float error that repeated steps of 0.05 would gather. It loses nothing of the step itself, as
// the steps have at most two decimals in inches and none in mm.
void SetupForm::stepValue(float& value, const SpinRange& range, bool up, forms::PictureBox& box)
{
    value = vb::Round(tmpl::SteppedWithin(value, up, range.steps[size_t(m_setupStep)], range.lowest, range.highest),
                      m_decimals);
    stepped(box);
}

// These handlers serve the spinners and also the value pictures, which reach them through the
// table in design().
void SetupForm::ISpin1_ValueUp() { stepValue(m_scanIndex, m_limits.scanIndex, true, *pctSIVal); }
void SetupForm::ISpin1_ValueDown() { stepValue(m_scanIndex, m_limits.scanIndex, false, *pctSIVal); }
void SetupForm::ISpin2_ValueUp() { stepValue(m_base, m_limits.base, true, *pctBaseVal); }
void SetupForm::ISpin2_ValueDown() { stepValue(m_base, m_limits.base, false, *pctBaseVal); }
void SetupForm::ISpin6_ValueUp() { stepValue(m_regionWidth, m_limits.regionWidth, true, *pctWWVal); }
void SetupForm::ISpin6_ValueDown() { stepValue(m_regionWidth, m_limits.regionWidth, false, *pctWWVal); }

void SetupForm::ISpin7_ValueUp()
{
    const float highest = m_limits.diameter.highest;
    // The exact comparison of floats works because the clamp below stores the limit itself. In mm
    // with the medium step, 798 goes to 803, is cut to 800, and the next step up only beeps.
    if (m_diameter == highest) {
        vb::Beep();
        return;
    }
    float next = vb::Round(m_diameter + m_limits.diameter.steps[size_t(m_setupStep)], m_decimals);
    if (next >= highest)
        next = highest;
    m_diameter = next;
    stepped(*Picture3);
}

// Has its own floor and a side effect on the base, so it cannot share stepValue. It reads the
// inspector and therefore needs a page that is attached.
void SetupForm::ISpin7_ValueDown()
{
    // The wall the committed region needs, at least the floor of the unit.
    const bool inches = m_decimals != 0;
    // Twice the sum of thickness and depth as last committed, not as the gate stands now: 20 and
    // 30 mm give 100, so the steps stop at 100 instead of 80.
    const float committed = float(2.0f * float(m_inspector->RegionThick()->single()
                                                + m_inspector->RegionDepth()->single()));
    float lowest = vb::Round(committed, m_decimals);
    if (lowest < m_limits.diameter.lowest)
        lowest = m_limits.diameter.lowest;
    if (m_diameter == lowest) {
        vb::Beep();
        return;
    }
    float next = m_diameter - m_limits.diameter.steps[size_t(m_setupStep)];
    // A diameter that is already under the floor is also brought to it here.
    if (next <= lowest)
        next = lowest;
    m_diameter = vb::Round(next, m_decimals);
    // The microphones must still stand over the curved object.
    const float reach = m_diameter + (inches ? 6.3f : 160.0f);
    // In mm a diameter of 100 reaches 260, so a base of 300 drops to 260. Stepping the diameter up
    // again does not restore it. The least reach, 80 + 160 or 3 + 6.3, lies above the base's own
    // lowest value.
    if (reach < m_base)
        m_base = vb::Round(reach, m_decimals);
    // The base may have changed along with the diameter, so its picture is repainted too.
    pctBaseVal->Refresh();
    stepped(*Picture3);
}

// The three buttons only pass the request on to the notifier, and do nothing without one.
// Committing the values is left to WriteBack.
void SetupForm::CmdButton2_Click()
{
    if (m_appNotifier)
        m_appNotifier->DoNextStep();
}

void SetupForm::CmdButton3_Click()
{
    if (m_appNotifier)
        m_appNotifier->DoBackStep();
}

void SetupForm::CmdButton4_Click()
{
    if (m_appNotifier)
        m_appNotifier->DoExitApp();
}

void SetupForm::WriteColoring()
{
    if (m_inspector->Coloring()->text().isEmpty())
        m_inspector->Coloring()->setValue(QStringLiteral("Pseudo"));
}

void SetupForm::SaveColorScale(lornet::_DLornet& scale)
{
    // The name in the registry is itself a language text, so it varies with whatever LangString
    // returns.
    scale.SaveToRegistry(LangString(506));
}

void SetupForm::WriteBack()
{
    // Stopped before anything else, so that a timer still running cannot set up the method again
    // during or after the commit.
    Timer2->setEnabled(false);
    if (!m_inspector)
        return;
    m_inspector->ScanIndex()->setValue(m_scanIndex);
    m_inspector->RegionWidth()->setValue(m_regionWidth);
    // Without an instrument the stored depth and thickness stay as they were, and ISpin7_ValueDown
    // goes on using them for its floor.
    if (m_dravik) {
        m_inspector->RegionDepth()->setValue(m_dravik->AStart()->Value());
        m_inspector->RegionThick()->setValue(m_dravik->AWidth()->Value());
    }
    m_inspector->Base()->setValue(m_base);
    if (hasCurvature())
        m_inspector->PipeDiameter()->setValue(m_diameter);
    lornet::_DLornet* scale = colourScale();
    if (scale)
        SaveColorScale(*scale);
    WriteColoring();
    m_inspector->InspMethod()->setValue(int16_t(attenuation() ? imAttenuation : imPulseEcho));
    // Read from the scale rather than from the page, which holds no copies of these three.
    if (scale) {
        m_inspector->ColorsNum()->setValue(int16_t(scale->NumberOfColors()));
        m_inspector->ColInt()->setValue(int16_t(scale->Interval()));
        m_inspector->ColStart()->setValue(int16_t(scale->OriginLength()));
    }
}

// The entries are control names, so they must follow a renaming in design(). The two gate
// read-outs and the method buttons are not among them.
QStringList SetupForm::focusOrder() const
{
    return {QStringLiteral("pctSIVal"), QStringLiteral("pctBaseVal"), QStringLiteral("pctWWVal"),
            QStringLiteral("Picture3"), QStringLiteral("Combo1"),     QStringLiteral("CmdButton4"),
            QStringLiteral("Option1"),  QStringLiteral("Option2"),    QStringLiteral("Option3"),
            QStringLiteral("CmdButton3"), QStringLiteral("CmdButton2")};
}

QStringList SetupForm::enterTargets() const
{
    return {QStringLiteral("CmdButton4"), QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"),
            QStringLiteral("Option1"),    QStringLiteral("Option2"),    QStringLiteral("Option3")};
}

} // namespace vendal06

#include "moc_setupform_vendal.cpp"
