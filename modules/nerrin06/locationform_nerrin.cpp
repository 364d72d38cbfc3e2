/*
 * Lets the operator set the zero line along L and choose the side of the microphones, with a live
 * read-out of the distance. AttachInspector loads the stored values, starts the position control
 * and then Timer1, whose ticks compute m_position and repaint Picture1. A new zero line lives in
 * m_zeroLine until WriteBack stores it, while the microphones' side is stored at once by
 * lblMicPos_Click. InspForm later reads both to turn raw positions into places on the map.
 */
#include "locationform_nerrin.h"

#include "sketches_nerrin.h"

#include <inspector.h>
#include <inspparam.h>
#include <pagelook.h>

#include <com/dispatch.h>
#include <com/picture.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/timer.h>
#include <gdi/color.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <tuple>

namespace nerrin06 {

namespace {

constexpr gdi::OleColor kDarkNavy = gdi::RGB(0, 0, 64);

} // namespace

LocationForm::LocationForm(tmpl::Module& module) : WizardPage(module) {}
LocationForm::~LocationForm() = default;

void LocationForm::design()
{
    designPage(QStringLiteral("Probe Location Monitor"), px(560), px(327));
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
    Veltimer = placePositionControl(px(12), px(340), px(200));
    // Ticks every 50 ms once AttachInspector enables it. The handler uses m_inspector unchecked,
    // so it must not run earlier.
    Timer1 = addTimer(QStringLiteral("Timer1"), 50, [this] { Timer1_Timer(); });
    Timer2 = addDeferralTimer(QStringLiteral("Timer2"));
    addKeyButtons(px(12), px(360));

    Label1 = addValueCaption(QStringLiteral("Label1"), px(179), px(6), px(174), px(17));
    Label1->setBackColor(kDarkNavy);
    Label1->setCaption(QStringLiteral("L-coordinate"));
    Picture1 = addValuePicture(QStringLiteral("Picture1"), px(179), px(23), px(174), px(25),
                               tmpl::boldFont(QStringLiteral("MS Sans Serif"), 13.5f), tmpl::kPageBack);
    connect(Picture1, &forms::PictureBox::Paint, this, &LocationForm::Picture1_Paint);
    button("CmdButton1", px(174), px(48), px(185), px(35))->setCaption(QStringLiteral("Set Zero Line"));
    Picture4 = placeSketch(QStringLiteral("Picture4"), px(12), px(89), px(532), px(178), QImage());
    Label8 = addValueCaption(QStringLiteral("Label8"), px(154), px(277), px(164), px(17));
    Label8->setBackColor(kDarkNavy);
    Label8->setCaption(QStringLiteral("Microphones Position"));
    lblMicPos = &addArray<forms::OptionButton>(QStringLiteral("lblMicPos"));
    const gdi::FontDesc optionFont = tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f);
    // Index, left, width and caption. The two options touch: 153 + 82 = 235.
    for (auto [index, left, width, caption] : {std::tuple{0, 153.0, 82.0, "On the &Shell"},
                                               std::tuple{1, 235.0, 83.0, "Be&hind"}}) {
        forms::OptionButton* o = lblMicPos->add(index);
        o->Move(px(left), px(294), px(width), px(24));
        o->setCaption(QString::fromLatin1(caption));
        o->setBackColor(tmpl::kPageBack);
        o->setForeColor(tmpl::kNavyText);
        o->setFont(optionFont);
        detachOnFocus(*o);
    }
    lblMicPos->connectAll(&forms::Control::Click, [this](int index) { lblMicPos_Click(int16_t(index)); });
    button("CmdButton4", px(12), px(283), px(96), px(35))->setCaption(QStringLiteral("Exit [4]"));
    button("CmdButton3", px(343), px(283), px(96), px(35))->setCaption(QStringLiteral("< Back [ESC]"));
    button("CmdButton2", px(452), px(283), px(96), px(35))->setCaption(QStringLiteral("Next >"));
}

void LocationForm::Form_Load()
{
    // Stored by option index, not by picture number: 0 is on the shell, 1 is behind. WriteBack
    // drops both, so they are made anew at each load.
    m_micPictures[0] = com::makePicture(MicrophonePositionSketch(102));
    m_micPictures[1] = com::makePicture(MicrophonePositionSketch(101));
    m_pendingKey = 0;
    WizardPage::Form_Load();
}

void LocationForm::SetCaptions()
{
    // The read-out is the distance along L from the zero line: named so, not "X".
    setCaptionOf(QStringLiteral("Label1"), LangString(557));
    setCaptionOf(QStringLiteral("CmdButton1"), LangString(313));
    setCaptionOf(QStringLiteral("Label8"), LangString(556));
    (*lblMicPos)(0)->setCaption(LangString(610));
    (*lblMicPos)(1)->setCaption(LangString(611));
    setCaptionOf(QStringLiteral("CmdButton4"), exitCaption());
    setCaptionOf(QStringLiteral("CmdButton3"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    Command1->setCaption(QStringLiteral("Command1"));
    Command2->setCaption(QStringLiteral("Command2"));
}

void LocationForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    m_inspector = &TheInspector;
    TheInspector.EnableCoordinate(vb::True);
    // Starts from the stored line, so leaving without pressing Set Zero Line writes the same value
    // back.
    TheInspector.GetLZero(m_zeroLine);
    // Selecting raises the option's Click, which shows its picture.
    // Index 1 - MicPosition; a stored value other than 0 or 1 counts as behind.
    forms::OptionButton* chosen = (*lblMicPos)(TheInspector.param(u"MicPosition")->integer() == 1 ? 0 : 1);
    // An option that is already chosen raises no Click when set again, so the handler is called
    // directly. Either way the parameter is rewritten: a stored 2 selects option 1 and becomes 0.
    if (chosen->Value())
        lblMicPos_Click(int16_t(chosen->Index()));
    else
        chosen->setValue(true);
    Veltimer->setAirVelocity(vb::Variant(static_cast<com::IUnknown*>(TheInspector.AirBrnUS())));
    // In millimetres, as in InspForm: a base of 4 with a factor of 25.4 gives 101.6.
    Veltimer->setBase(singleOf(*TheInspector.Base()) * TheInspector.InchFactor());
    Veltimer->setZeroOffset(vb::Variant(static_cast<com::IUnknown*>(TheInspector.MicDia())));
    Veltimer->StartMeasure();
    m_firstPaint = true;
    Timer1->setEnabled(true);
    connectHotKeys();
}

void LocationForm::Form_Paint()
{
    // Only the first paint after attaching moves the focus; later repaints must not pull it away
    // from where the user has put it.
    if (takeFirstPaint())
        focus("CmdButton1");
}

void LocationForm::lblMicPos_Click(int Index)
{
    Picture4->setPicture(m_micPictures[size_t(Index == 0 ? 0 : 1)]);
    // Option and parameter run opposite ways: option 0 stores 1 and option 1 stores 0.
    if (m_inspector)
        m_inspector->param(u"MicPosition")->setValue(int16_t(1 - Index));
    focus("Picture1");
}

void LocationForm::CmdButton1_Click()
{
    // The current place becomes the new origin, so the read-out shows 0 at the next tick if the
    // probe rests.
    m_zeroLine = Veltimer->LCoordinate();
    focus("CmdButton2");
}

void LocationForm::Timer1_Timer()
{
    const float f = m_inspector->InchFactor();
    // A zero factor gives 0, never an infinity.
    m_position = f == 0 ? 0.0f : (Veltimer->LCoordinate() - m_zeroLine) / f;
    // The distance counts the other way with the microphones on the shell. From a zero line of
    // 100, a reading of 150.8 with a factor of 25.4 gives 2, shown here as -2.
    // InspForm::ReadProbePosition must keep the same sign.
    if (m_inspector->param(u"MicPosition")->integer() == 1)
        m_position = -m_position;
    // Raises Paint, and Picture1_Paint then draws the new value.
    Picture1->Refresh();
}

QString LocationForm::positionText() const
{
    // Also the answer before an inspector is attached, when a paint can already come. Millimetres
    // are shown whole, 12.6 as 13, and inches with one decimal, 12.34 as 12.3.
    if (!m_inspector || m_inspector->InchFactorString() == u"mm")
        return vb::CStr(vb::Round(m_position)) + QStringLiteral(" mm");
    return vb::CStr(vb::Round(m_position, 1)) + QStringLiteral(" in");
}

void LocationForm::Picture1_Paint()
{
    printCentred(*Picture1, positionText());
}

void LocationForm::CmdButton2_Click()
{
    // Like Back and Exit, this only notifies; storing the zero line is left to WriteBack.
    m_appNotifier->DoNextStep();
}

void LocationForm::CmdButton3_Click()
{
    m_appNotifier->DoBackStep();
}

void LocationForm::CmdButton4_Click()
{
    m_appNotifier->DoExitApp();
}

QStringList LocationForm::focusOrder() const
{
    return {QStringLiteral("CmdButton1"), QStringLiteral("CmdButton4"), QStringLiteral("CmdButton3"),
            QStringLiteral("CmdButton2")};
}

QStringList LocationForm::enterTargets() const
{
    // One list serves both, so a button added to the focus order becomes an Enter target as well.
    return focusOrder();
}

void LocationForm::WriteBack()
{
    // Stopped first, so that no tick reads a position once the coordinate input is off. InspForm
    // turns that input on again for itself.
    Timer1->setEnabled(false);
    m_inspector->SetLZero(m_zeroLine);
    m_inspector->EnableCoordinate(vb::False);
    Picture4->setPicture({});
    m_micPictures = {};
}

} // namespace nerrin06

#include "moc_locationform_nerrin.cpp"
