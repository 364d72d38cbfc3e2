/*
 * Builds the set-up page, fills it from the inspector, lets the spinners step a ScanGeometry and
 * writes the result back when the page is left. The design step ties each value picture to a pair
 * of step slots and a text method, so a step changes m_geometry and a paint prints the new text.
 * Form_Load has to load the two root pictures before AttachInspector shows one, and
 * AttachInspector has to run before Next, which reads probe data through m_inspector. Apart from
 * out-of-range corrections, Norm2Dac and the weld-position flag, the inspector's values stay
 * untouched until WriteBack.
 */
#include "setupform.h"

#include "icons.h"
#include "inspector.h"
#include "latebound.h"
#include "module.h"
#include "moduleclass.h"
#include "pagelook.h"
#include "sketches.h"

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/site.h>
#include <forms/timer.h>
#include <instrument/interface/dravik36.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/beep.h>
#include <vb/numtext.h>

#include <algorithm>

namespace tmpl {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

int16_t SetupForm::optionValue(InspParam* p)
{
    if (!p)
        return 0;
    if (p->integer() < 0 || p->integer() > 1)
        p->setValue(vb::Variant(int16_t(0)));
    return p->integer();
}

SetupForm::SetupForm(Module& module) : StepPage(module, QStringLiteral("SetupForm")) {}
SetupForm::~SetupForm() = default;

void SetupForm::design()
{
    designPage(QStringLiteral("Inspection Setup"), 8205, 6690);
    setFont(boldFont(QStringLiteral("Arial"), 8.25f));
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
    const gdi::FontDesc pageFont = boldFont(QStringLiteral("Arial"), 8.25f);
    const gdi::FontDesc valueFont = boldFont(QStringLiteral("MS Sans Serif"), 12.0f);

    // The names passed to these helpers are the keys that SetCaptions, focusOrder and enterTargets
    // use, so a renamed control has to be renamed there as well.
    auto caption = [&](const char* name, const char* text, double l, double t, double w, double h) {
        auto* c = addValueCaption(QString::fromLatin1(name), l, t, w, h);
        c->setCaption(QString::fromLatin1(text));
        c->setFont(pageFont);
        return c;
    };
    auto picture = [&](const char* name, double l, double t, double w, double h) {
        return addValuePicture(QString::fromLatin1(name), l, t, w, h, valueFont);
    };
    auto spin = [&](const char* name, double l, double t) {
        return placeSpin(QString::fromLatin1(name), l, t, false);
    };
    auto check = [&](const char* name, const char* text, double t, double h) {
        auto* c = add<forms::CheckBox>(QString::fromLatin1(name));
        c->setCaption(QString::fromLatin1(text));
        c->Move(105, t, 2775, h);
        c->setBackColor(kPageBack);
        c->setForeColor(kNavyText);
        c->setFont(pageFont);
        return c;
    };
    TTPic1 = placeSketch(QStringLiteral("TTPic1"), 105, 30, 5610, 4410, GeometrySketch());

    Label2 = caption("Label2", "Weld Length (WL)", 5835, 30, 1995, 300);
    pctWLval = picture("pctWLval", 5835, 330, 2010, 375);
    ISpin3WL = spin("ISpin3WL", 7845, 30);
    lblWD = caption("lblWD", "Weld Diameter(WD)", 5835, 735, 1995, 300);
    pctWD = picture("pctWD", 5835, 990, 2010, 375);
    ISpin2 = spin("ISpin2", 7845, 735);
    Label7 = caption("Label7", "Weld Width (WW)", 5835, 1425, 1995, 300);
    pctWWVal = picture("pctWWVal", 5835, 1680, 2010, 375);
    ISpin6 = spin("ISpin6", 7845, 1425);
    Label8 = caption("Label8", "Weld Thick (WT)", 5835, 2100, 1995, 300);
    pctWTVal = picture("pctWTVal", 5835, 2400, 2010, 360);
    ISpin5 = spin("ISpin5", 7845, 2100);
    Label3 = caption("Label3", "Scan Index (SI)", 5835, 2805, 1980, 300);
    pctSIVal = picture("pctSIVal", 5835, 3075, 2010, 375);
    ISpin1 = spin("ISpin1", 7845, 2805);
    Picture8 = add<forms::PictureBox>(QStringLiteral("Picture8"));
    Picture8->Move(5835, 3495, 2295, 1920);
    Picture8->setBackColor(gdi::RGB(255, 255, 255));
    Picture8->setScaleMode(forms::vbPixels);
    Picture8->setPicture(SkipSketch());
    Label5 = caption("Label5", "Skip#", 5835, 5415, 2025, 255);
    pctSkipVal = picture("pctSkipVal", 5835, 5670, 2040, 375);
    ISpin4 = spin("ISpin4", 7875, 5415);

    Label6 = caption("Label6", "Colorin&g", 105, 4485, 2820, 270);
    Combo1 = add<forms::ComboBox>(QStringLiteral("Combo1"));
    Combo1->Move(105, 4710, 2820, 315);
    Combo1->setStyle(2);
    Combo1->setFont(pageFont);
    cmdRoot = placeCmdButton(QStringLiteral("cmdRoot"), 3810, 4695, 990, 1005);
    chHAZ = check("chHAZ", "Heat Affected Zone (HAZ)", 5130, 315);
    chkMulti = check("chkMulti", "MultiEcho", 5460, 195);
    ChkDac = check("ChkDac", "Normalize To Dac", 5715, 240);
    Label1 = placeSteps(QStringLiteral("Label1"), 1650, 6150, pageFont, false);
    CmdButton4 = placeCmdButton(QStringLiteral("CmdButton4"), 75, 6135, 1485, 525);
    CmdButton3 = placeCmdButton(QStringLiteral("CmdButton3"), 5100, 6135, 1485, 525);
    CmdButton2 = placeCmdButton(QStringLiteral("CmdButton2"), 6675, 6135, 1485, 525);
    addKeyButtons(3810, 5760);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));

    // The rows pair a picture with its spinner by meaning, not by number: thickness has ISpin5 and
    // width ISpin6. The slots and texts are virtual, so calling them through these member pointers
    // reaches the overrides of a derived page.
    bindValuePictures<SetupForm>({
        {pctWLval, Label2, &SetupForm::ISpin3WL_ValueUp, &SetupForm::ISpin3WL_ValueDown, &SetupForm::weldLengthText},
        {pctWD, lblWD, &SetupForm::ISpin2_ValueUp, &SetupForm::ISpin2_ValueDown, &SetupForm::diameterText},
        {pctWWVal, Label7, &SetupForm::ISpin6_ValueUp, &SetupForm::ISpin6_ValueDown, &SetupForm::weldWidthText},
        {pctWTVal, Label8, &SetupForm::ISpin5_ValueUp, &SetupForm::ISpin5_ValueDown, &SetupForm::weldThickText},
        {pctSIVal, Label3, &SetupForm::ISpin1_ValueUp, &SetupForm::ISpin1_ValueDown, &SetupForm::scanIndexText},
        {pctSkipVal, Label5, &SetupForm::ISpin4_ValueUp, &SetupForm::ISpin4_ValueDown, &SetupForm::skipText},
    });
    bindListCaption(*Label6, *Combo1);
    connect(chHAZ, &forms::Control::Click, this, &SetupForm::chHAZ_Click);
}

void SetupForm::Form_Load()
{
    centre();
    // The index is the root flag: setRoot shows entry 0 for root 0 and entry 1 for root 1.
    m_rootPictures[0] = LoadIconResource(module().identity(), 102);
    m_rootPictures[1] = LoadIconResource(module().identity(), 103);
    // Index 1 picks the middle entry of each step array: in millimetres 2 for the scan index, 5
    // for weld width, thickness and pipe radius, 10 for the weld length.
    m_setupStep = 1;
    LoadSteps();
    SetCaptions();
}

void SetupForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("chHAZ"), LangString(544));
    setCaptionOf(QStringLiteral("Option3"), LangString(373));
    setCaptionOf(QStringLiteral("Option2"), LangString(374));
    setCaptionOf(QStringLiteral("Option1"), LangString(375));
    setCaptionOf(QStringLiteral("cmdRoot"), LangString(129));
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    setCaptionOf(QStringLiteral("CmdButton3"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton4"), exitCaption());
    setCaptionOf(QStringLiteral("lblWD"), LangString(583));
    setCaptionOf(QStringLiteral("Label2"), LangString(324));
    setCaptionOf(QStringLiteral("Label1"), LangString(376));
    setCaptionOf(QStringLiteral("Label3"), LangString(133));
    setCaptionOf(QStringLiteral("Label5"), LangString(136));
    setCaptionOf(QStringLiteral("Label8"), LangString(135));
    setCaptionOf(QStringLiteral("Label7"), LangString(134));
    setCaptionOf(QStringLiteral("Label6"), LangString(325));
}

QString SetupForm::ScaleNameOf(const QString& entry)
{
    // For "4 - Blue" p is 3 and n is 8, so the last 4 characters are kept. Just the first dash
    // counts: "4 - A-B" gives "A-B". Without a dash p is 0 and the first character alone is
    // dropped.
    const qsizetype p = entry.indexOf(u'-') + 1; // 0 without a dash
    const qsizetype n = entry.size();
    // An entry that ends at its dash would give -1 here; QString::right returns the whole string
    // for a negative count, so the count is held at 0 and the name comes out empty.
    return entry.right(std::max<qsizetype>(0, n - p - 1));
}

QStringList SetupForm::builtInColorings() const
{
    return {LangString(357), LangString(358), LangString(359)};
}

void SetupForm::FillColoringList()
{
    Combo1->Clear();
    for (const QString& entry : builtInColorings())
        Combo1->AddItem(entry);
    int32_t count = 0;
    m_inspector->GetCustomScaleCount(count);
    // The list number counts from 4, the inspector's index from 0: i = 1 adds "4 - " and the name
    // of scale 0. The 3 is fixed and does not follow the length of builtInColorings.
    for (int32_t i = 1; i <= count; ++i)
        Combo1->AddItem(vb::CStr(i + 3) + QStringLiteral(" - ") + m_inspector->CustomScaleName(i - 1));
}

QString SetupForm::unit() const
{
    return m_inspector ? m_inspector->InchFactorString() : QStringLiteral("mm");
}

void SetupForm::setRoot(int16_t root)
{
    // The value has to be 0 or 1, since it indexes m_rootPictures; optionValue and the toggle in
    // cmdRoot_Click keep it so. The parameter itself is written in WriteBack.
    m_root = root;
    letProperty(cmdRoot, u"Picture", vb::Variant(m_rootPictures[size_t(m_root)].get()));
}

void SetupForm::AttachInspector(Inspector& TheInspector)
{
    // Set first, because FillColoringList, SelectColoring and ShowNormalizeToDac read the
    // inspector through this member.
    m_inspector = &TheInspector;
    FillColoringList();
    // A unit text other than mm counts as inches. TakeOver may already write clamped values into
    // the inspector.
    m_geometry.TakeOver(TheInspector, TheInspector.InchFactorString() != u"mm");
    SelectColoring();

    const int16_t root = optionValue(TheInspector.Root());
    const int16_t multi = optionValue(TheInspector.MultiEcho());
    setRoot(root);
    chkMulti->setValue(multi == 1 ? forms::vbChecked : forms::vbUnchecked);
    // Setting the box can raise Click, and chHAZ_Click would then clear the weld position although
    // the user changed nothing; the flag holds that off while the stored state is shown.
    m_filling = true;
    // The zone has no flag of its own: a width other than 0 means checked, matching the 0 that
    // ScanGeometry::WriteBack stores for an unchecked box.
    chHAZ->setValue(TheInspector.HeatAffectedZone()->single() != 0 ? forms::vbChecked : forms::vbUnchecked);
    m_filling = false;
    ShowNormalizeToDac();
    connectHotKeys();
}

void SetupForm::SelectColoring()
{
    // The parameter holds the bare scale name, so each entry is cut to its name before comparing.
    // Both sides are lowered, so case does not matter, and the first match wins.
    const QString coloring = m_inspector->Coloring()->text().toLower();
    int selected = 0;
    for (int i = 0; i < Combo1->ListCount(); ++i)
        if (ScaleNameOf(Combo1->List(i)).toLower() == coloring) {
            selected = i;
            break;
        }
    Combo1->setListIndex(selected);
}

void SetupForm::ShowNormalizeToDac()
{
    const float dacMode = m_dravik ? m_dravik->DacMode()->Value() : 0.0f;
    if (dacMode == 4 || dacMode == 1) {
        ChkDac->setVisible(true);
        ChkDac->setValue(m_inspector->Norm2Dac()->integer() == 1 ? forms::vbChecked : forms::vbUnchecked);
    } else {
        ChkDac->setValue(forms::vbUnchecked);
        // Cleared at once, because WriteColoringAndDac leaves Norm2Dac alone while the box is
        // hidden.
        m_inspector->Norm2Dac()->setValue(vb::Variant(int16_t(0)));
        ChkDac->setVisible(false);
    }
}

void SetupForm::bindValue(forms::PictureBox& picture, forms::Label& caption, std::function<void()> up,
                          std::function<void()> down, std::function<QString()> text)
{
    bindValuePicture(picture, caption, std::move(up), std::move(down));
    // The lambda owns its text function and keeps the picture by pointer. paintsValues is asked at
    // every paint, so a page can hold its values back and show them later without binding again.
    connect(&picture, &forms::PictureBox::Paint, this, [this, box = &picture, text = std::move(text)] {
        if (paintsValues())
            printCentred(*box, text());
    });
}

void SetupForm::Form_Paint()
{
    for (forms::PictureBox* p : {pctSIVal, pctSkipVal, pctWLval, pctWTVal})
        p->Refresh();
    // Recap can change the weld length, so pctWLval is refreshed again afterwards; the refresh
    // above may have shown the value from before.
    m_geometry.Recap();
    pctWLval->Refresh();
    pctWD->Refresh();
}

QString SetupForm::weldLengthText() const
{
    return m_geometry.ValueText(m_geometry.m_weldLength, unit());
}

QString SetupForm::diameterText() const
{
    return m_geometry.DiameterText(unit());
}

QString SetupForm::weldWidthText() const
{
    return m_geometry.ValueText(m_geometry.m_weldWidth, unit());
}

QString SetupForm::weldThickText() const
{
    return m_geometry.ValueText(m_geometry.m_weldThick, unit());
}

QString SetupForm::scanIndexText() const
{
    return m_geometry.ValueText(m_geometry.m_scanIndex, unit());
}

QString SetupForm::skipText() const
{
    return m_geometry.SkipText();
}

void SetupForm::clearWeldPosition()
{
    // Steps of the weld length and the pipe size do not come here, so they leave the flag as it
    // is.
    if (m_inspector)
        m_inspector->SetWeldPositionSet(0);
}

void SetupForm::ISpin1_ValueUp()
{
    // The flag is cleared before the step, even when the value already sits at its end, since
    // StepScanIndex reports nothing back.
    clearWeldPosition();
    m_geometry.StepScanIndex(true, m_setupStep);
    stepped(*pctSIVal);
}

void SetupForm::ISpin1_ValueDown()
{
    clearWeldPosition();
    m_geometry.StepScanIndex(false, m_setupStep);
    stepped(*pctSIVal);
}

void SetupForm::ISpin6_ValueUp()
{
    clearWeldPosition();
    m_geometry.StepWeldWidth(true, m_setupStep);
    stepped(*pctWWVal);
}

void SetupForm::ISpin6_ValueDown()
{
    clearWeldPosition();
    m_geometry.StepWeldWidth(false, m_setupStep);
    stepped(*pctWWVal);
}

void SetupForm::ISpin5_ValueUp()
{
    // The step comes first here: at the limit nothing changed, so the weld position has to survive
    // and a beep is the answer.
    if (m_geometry.StepWeldThickUp(m_setupStep) == ScanGeometry::StepResult::AtLimit) {
        vb::Beep();
        return;
    }
    clearWeldPosition();
    stepped(*pctWTVal);
}

void SetupForm::ISpin5_ValueDown()
{
    clearWeldPosition();
    m_geometry.StepWeldThickDown(m_setupStep);
    stepped(*pctWTVal);
}

void SetupForm::ISpin3WL_ValueUp()
{
    m_geometry.StepWeldLength(true, m_setupStep);
    stepped(*pctWLval);
}

void SetupForm::ISpin3WL_ValueDown()
{
    m_geometry.StepWeldLength(false, m_setupStep);
    stepped(*pctWLval);
}

void SetupForm::ISpin4_ValueUp()
{
    clearWeldPosition();
    // One step is one leg whatever the step size, which skipText shows as half a skip: going from
    // 2 to 3 legs turns 1 into 1.5.
    m_geometry.StepLegs(true);
    stepped(*pctSkipVal);
}

void SetupForm::ISpin4_ValueDown()
{
    clearWeldPosition();
    m_geometry.StepLegs(false);
    stepped(*pctSkipVal);
}

void SetupForm::ISpin2_ValueUp()
{
    if (m_geometry.StepPipe(true, m_setupStep) == ScanGeometry::StepResult::AtLimit) {
        vb::Beep();
        return;
    }
    stepped(*pctWD);
    // StepPipe may have pulled the weld length down to the new bound, so its picture is refreshed
    // as well as the diameter.
    pctWLval->Refresh();
}

void SetupForm::ISpin2_ValueDown()
{
    if (m_geometry.StepPipe(false, m_setupStep) == ScanGeometry::StepResult::AtLimit) {
        vb::Beep();
        return;
    }
    stepped(*pctWD);
    // A weld of 218 mm on a 210 mm radius drops to 214.7 when the radius goes to 205, and its
    // picture then reads 215.
    pctWLval->Refresh();
}

void SetupForm::cmdRoot_Click()
{
    setRoot(int16_t(1 - m_root));
}

void SetupForm::releaseRootPictures()
{
    m_rootPictures[0].reset();
    m_rootPictures[1].reset();
}

void SetupForm::chHAZ_Click()
{
    if (!m_filling)
        clearWeldPosition();
}

QString SetupForm::SkipWarning() const
{
    return LangString(360) + LangString(361) + kCrLf + kCrLf + LangString(136) + kCrLf + LangString(362) + kCrLf
           + LangString(363) + kCrLf + LangString(364) + kCrLf + LangString(365) + kCrLf + kCrLf + LangString(366);
}

void SetupForm::CmdButton2_Click()
{
    // One box at a time: a key pressed at the warning waits for its answer.
    const HotKeysAtRest resting(hotKeySource());
    // Without an instrument the velocity is 0, which CheckSkip refuses, so Next shows the warning
    // and stays on the page.
    const float velocity = m_dravik ? m_dravik->USVelocity()->Value() : 0.0f;
    if (!m_geometry.CheckSkip(m_inspector->ProbeAngle()->integer(), m_inspector->ProbeXValue()->single(),
                              m_inspector->InchFactor(), velocity)) {
        forms::MsgBox(SkipWarning(), forms::vbExclamation | forms::vbOKOnly, kSystemTitle);
        return;
    }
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

QStringList SetupForm::focusOrder() const
{
    // The value pictures take the focus in place of their spinners, which are not listed.
    return {QStringLiteral("pctWLval"),   QStringLiteral("pctWD"),      QStringLiteral("pctWWVal"),
            QStringLiteral("pctWTVal"),   QStringLiteral("pctSIVal"),   QStringLiteral("Combo1"),
            QStringLiteral("chHAZ"),      QStringLiteral("chkMulti"),   QStringLiteral("cmdRoot"),
            QStringLiteral("pctSkipVal"), QStringLiteral("CmdButton4"), QStringLiteral("Option1"),
            QStringLiteral("Option2"),    QStringLiteral("Option3"),    QStringLiteral("CmdButton3"),
            QStringLiteral("CmdButton2")};
}

QStringList SetupForm::enterTargets() const
{
    return {QStringLiteral("CmdButton4"), QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"),
            QStringLiteral("cmdRoot"),    QStringLiteral("Option1"),    QStringLiteral("Option2"),
            QStringLiteral("Option3"),    QStringLiteral("chkMulti"),   QStringLiteral("chHAZ")};
}

void SetupForm::WriteBack()
{
    // Comes before the check so that the pictures are let go even when no inspector was attached.
    releaseRootPictures();
    if (!m_inspector)
        return;
    m_inspector->MultiEcho()->setValue(vb::Variant(int16_t(chkMulti->Value() == forms::vbChecked ? 1 : 0)));
    m_inspector->Root()->setValue(vb::Variant(m_root));
    m_geometry.WriteBack(*m_inspector, chHAZ->Value() == forms::vbChecked);
    WriteColoringAndDac();
}

void SetupForm::WriteColoringAndDac()
{
    // Setting Coloring rebuilds the palette; a name it does not know empties
    // it. A page without Normalize To Dac writes the colouring alone.
    InspParam* coloring = m_inspector->Coloring();
    coloring->setValue(vb::Variant(Combo1->ListIndex() >= 0 ? ScaleNameOf(Combo1->List(Combo1->ListIndex()))
                                                            : QString()));
    // Tests the text read back, not the one written: with no entry selected, or a name the
    // parameter emptied, the colouring falls back to Pseudo.
    if (coloring->text().isEmpty())
        coloring->setValue(vb::Variant(QStringLiteral("Pseudo")));
    if (ChkDac && ChkDac->Visible())
        m_inspector->Norm2Dac()->setValue(vb::Variant(int16_t(ChkDac->Value() == forms::vbChecked ? 1 : 0)));
}

} // namespace tmpl

#include "moc_setupform.cpp"
