// The panel as designed: places in twips, fonts and colours.
#include "korin34pr.h"

#include "dravik.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/site.h>
#include <forms/timer.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <com/events.h>
#include <controls/input/kestle35/interface/kestle35.h>

#include <QGuiApplication>

#include <QPainter>
#include <QPolygonF>

namespace dravik36 {

namespace {

constexpr gdi::OleColor kBlack = gdi::RGB(0, 0, 0);
// Tops of the five rows, 600 twips apart. A row fills 585 of them (caption 255, value 330), which
// leaves 15 before the next one; a new spacing has to agree with the heights set in design().
constexpr double kRowTop[Korin34PR::kRows] = {135, 735, 1335, 1935, 2535};

forms::FontDesc sansSerif(float size, bool bold) { return gdi::makeFont(QStringLiteral("MS Sans Serif"), size, bold); }

// A left or right arrow on the button face.
QImage arrowPicture(bool left)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared first; the alpha channel of ARGB32
    // lets the button face show around the arrow.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    // Both outlines start at the tip, and drawPolygon closes them. The right arrow is the left one
    // mirrored, x becoming 32 - x: the tip at 4 moves to 28, the base of the head at 18 to 14.
    QPolygonF shape;
    if (left)
        shape << QPointF(4, 16) << QPointF(18, 4) << QPointF(18, 11) << QPointF(28, 11) << QPointF(28, 21)
              << QPointF(18, 21) << QPointF(18, 28);
    else
        shape << QPointF(28, 16) << QPointF(14, 4) << QPointF(14, 11) << QPointF(4, 11) << QPointF(4, 21)
              << QPointF(14, 21) << QPointF(14, 28);
    p.drawPolygon(shape);
    return img;
}

// The background of the frozen-trace box: the A-scan's dark face with a grid.
QImage frozenBackground()
{
    // 400 by 210 pixels are picAScan's 6000 by 3150 twips at 15 twips to the pixel, so the two
    // sizes have to change together.
    QImage img(400, 210, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 0));
    QPainter p(&img);
    p.setPen(QColor(0, 96, 0));
    // Cells of 40 by 20 pixels. The vertical lines stop at row 199 and the last horizontal one
    // lies on row 200, so the rows beneath it stay black.
    for (int x = 0; x <= 400; x += 40)
        p.drawLine(x, 0, x, 199);
    for (int y = 0; y <= 200; y += 20)
        p.drawLine(0, y, 399, y);
    return img;
}

QImage logoPicture()
{
    // Logo's 2085 by 495 twips at 15 twips to the pixel; change the box in design() and this size
    // has to follow.
    QImage img(139, 33, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    p.setPen(QColor(0, 0, 128));
    QFont f(QStringLiteral("Liberation Sans"));
    // A size in pixels keeps the text in proportion to the fixed image, whatever the screen's
    // resolution.
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("Sorvik 2006"));
    return img;
}

} // namespace

// Both controls use the strip under the A-scan and end at 3720 twips (3285 + 435 and 3150 + 570).
// The spectrum panel is taller and reaches 135 twips up over the A-scan's lower edge, so it starts
// hidden and the menu is what shows at first.
void Korin34PR::designMenuAndSpectrum()
{
    MenuControl1 = forms::placeControl<kestle35::_MenuControl>(
        *this, QString::fromLatin1(kestle35::kMenuControlProgId), QStringLiteral("MenuControl1"));
    MenuControl1Window = controlNamed(QStringLiteral("MenuControl1"));
    MenuControl1Window->Move(120, 3285, 6000, 435);
    FFTPanel1 = forms::placeControl<kestle35::_FFTPanel>(*this, QString::fromLatin1(kestle35::kFFTPanelProgId),
                                                        QStringLiteral("FFTPanel1"));
    FFTPanel1Window = controlNamed(QStringLiteral("FFTPanel1"));
    FFTPanel1Window->Move(120, 3150, 6000, 570);
    FFTPanel1Window->setVisible(false);
}

// Wires the finished controls to the panel. It dereferences the row arrays and the button
// pointers, so design() calls it last; a control created after this call would stay unconnected.
void Korin34PR::connectControls()
{
    // The name given here is the prefix of the handlers, as in Pirel35_BeforeZoom and
    // Pirel35_ZoomKey, so renaming a control or its handler means renaming both.
    com::connectEvents(com::qobjectOf(m_Pirel35.get()), this, u"Pirel35");
    for (auto* b : {CmdExit, CmdMenuLeft, CmdMenuRight, CmdSave, CmdOpen, CmdPrint, CmdDelta, CmdAmp, m_cmdDBMM})
        com::connectEvents(b, this, b->Name());
    com::connectEvents(Timer1, this, u"Timer1");
    com::connectEvents(Timer2, this, u"Timer2");

    // The lambdas capture r by value because the loop variable is gone when a signal arrives.
    // Passing the panel as context object ends the connections with it.
    for (int r = 0; r < kRows; ++r) {
        connect(Label[r], &forms::Control::Click, this, [this, r] { focusRow(r); });
        connect(Picture[r], &forms::Control::GotFocus, this, [this, r] { rowFocusChanged(r, true); });
        connect(Picture[r], &forms::Control::LostFocus, this, [this, r] { rowFocusChanged(r, false); });
        // These connections go by signature text, so a misspelt signal or slot still compiles and
        // only fails at run time. The slots take no arguments: the row is not passed on, and
        // RightClick's number is dropped, which Qt allows.
        QObject* control = com::qobjectOf(IParamControl[r].get());
        for (const char* event : {SIGNAL(ValueUp()), SIGNAL(ValueDown()), SIGNAL(StepChange())})
            connect(control, event, this, SLOT(paramControlUsed()));
        connect(control, SIGNAL(RightClick(int32_t)), this, SLOT(paramControlRightClick()));
        // The casts give both pointers one type; without them the braced list has no common
        // element type to deduce.
        for (forms::Control* part : {static_cast<forms::Control*>(Label[r]), static_cast<forms::Control*>(Picture[r])})
            connect(part, &forms::Control::MouseUp, this, [this, r](int button, int, double, double) {
                if (button == forms::vbRightButton)
                    showHelp(rowTopic(r, false));
            });
    }
    // Row index 1 is the second row. On its caption the DGS/DAC change needs menu 6 with Shift and
    // Ctrl both held; on its value box, below, menu 6 is enough.
    connect(Label[1], &forms::Control::DblClick, this, [this] {
        const auto held = QGuiApplication::keyboardModifiers();
        if (menuNo() == 6 && (held & Qt::ShiftModifier) && (held & Qt::ControlModifier))
            m_dravik->ChangeDGS2DAC();
    });
    connect(Picture[1], &forms::Control::DblClick, this, [this] {
        if (menuNo() == 6)
            m_dravik->ChangeDGS2DAC();
    });

    // Help topics for a right click outside the rows. The two menu arrows share topic 2340.
    const std::pair<forms::Control*, int> topics[] = {
        {CmdExit, 2260},  {CmdFreeze, 2280}, {LblAlarm, 2290}, {AlarmA, 2300},        {AlarmB, 2310},
        {Measure, 2320},  {MeasureCaption, 2330}, {CmdMenuLeft, 2340}, {CmdMenuRight, 2340}, {CmdSave, 2360},
        {CmdOpen, 2380},  {CmdPrint, 2400},  {m_CmdDGS, 2430}, {m_CmdTbs, 3700},
    };
    // The init-capture copies the number into the lambda. The binding refers to an element of the
    // local table, which no longer exists when the mouse event comes.
    for (const auto& [control, topic] : topics)
        connect(control, &forms::Control::MouseUp, this, [this, topic = topic](int button, int, double, double) {
            if (button == forms::vbRightButton)
                showHelp(topic);
        });
}

// Builds the whole panel in twips. Controls come first, each stored in its member as it is made,
// and the signals last, so no handler connected here can run against a half-built panel.
void Korin34PR::design()
{
    setCaption(QStringLiteral("Sorvik Pulser / Receiver (Korin3-4)"));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMoveable(false);
    setShowInTaskbar(false);
    setBackColor(gdi::kLightGrey);
    Move(forms::Control::kKeep, forms::Control::kKeep, 9300, 4455);

    // A placed control is held twice: m_Pirel35 is the interface for its own calls, Pirel35Window
    // the form's control for position and visibility. The lookup goes by name, so it has to follow
    // placeControl and use the same string.
    m_Pirel35 = forms::placeControl<_DPirel35>(*this, QString::fromLatin1(pirel35::kProgId), QStringLiteral("Pirel35"));
    Pirel35Window = controlNamed(QStringLiteral("Pirel35"));
    Pirel35Window->Move(120, 135, 6000, 3150);

    picAScan = add<forms::PictureBox>(QStringLiteral("picAScan"));
    picAScan->setVisible(false);
    picAScan->setBorderStyle(0);
    picAScan->setScaleMode(forms::vbPixels);
    picAScan->Move(0, 0, 6000, 3150);
    picAScan->setPicture(frozenBackground());

    designMenuAndSpectrum();

    // One pass builds a row: caption, value box beneath it, parameter control to the right over
    // both heights, and a line along the bottom. For r = 0 the value box starts at 390, the line
    // lies at 720 and the next row begins at 735. Control names count from 1 while the arrays
    // count from 0, so Label[0] is "Label1".
    for (int r = 0; r < kRows; ++r) {
        const double top = kRowTop[r];
        auto* label = add<forms::Label>(QStringLiteral("Label%1").arg(r + 1));
        label->Move(6120, top, 1695, 255);
        label->setAlignment(forms::vbCenter);
        label->setFont(sansSerif(8.25f, true));
        label->setForeColor(gdi::vbYellow);
        label->setBackColor(kBlack);
        Label[r] = label;

        auto* value = add<forms::PictureBox>(QStringLiteral("Picture%1").arg(r + 1));
        value->Move(6120, top + 255, 1695, 330);
        value->setBorderStyle(0);
        value->setScaleMode(forms::vbPixels);
        value->setFont(sansSerif(12, true));
        value->setForeColor(gdi::vbYellow);
        value->setBackColor(kBlack);
        Picture[r] = value;

        IParamControl[r] = forms::placeControl<graven::_DIParamControl>(
            *this, QString::fromLatin1(graven::kIParamControlProgId), QStringLiteral("IParamControl%1").arg(r + 1));
        controlNamed(QStringLiteral("IParamControl%1").arg(r + 1))->Move(7815, top, 1410, 585);

        auto* line = add<forms::Line>(QStringLiteral("Line%1").arg(r + 1));
        line->setBorderColor(gdi::vbYellow);
        line->setX1(6120);
        line->setX2(7815);
        line->setY1(top + 585);
        line->setY2(top + 585);
        Separator[r] = line;
    }

    Logo = add<forms::PictureBox>(QStringLiteral("Logo"));
    Logo->setBorderStyle(0);
    Logo->Move(6870, 3180, 2085, 495);
    Logo->setPicture(logoPicture());

    auto button = [&](const QString& name, const QString& caption, double left, double top, double width,
                      double height) {
        auto* b = add<forms::CommandButton>(name);
        // Style 1 is Visual Basic's graphical button, the kind that can show a picture; the two
        // menu arrows depend on it.
        b->setStyle(1);
        b->setCaption(caption);
        b->setFont(sansSerif(8.25f, true));
        b->Move(left, top, width, height);
        return b;
    };
    CmdExit = button(QStringLiteral("CmdExit"), QStringLiteral("&Close"), 120, 3780, 900, 615);
    // Makes Esc act as a click on this button.
    CmdExit->setCancel(true);

    AlarmA = add<forms::PictureBox>(QStringLiteral("AlarmA"));
    AlarmB = add<forms::PictureBox>(QStringLiteral("AlarmB"));
    AlarmA->Move(1080, 3780, 300, 315);
    AlarmB->Move(1440, 3780, 300, 315);
    // drawLamp outlines both lamps in the same green; the fill colour set here is what tells A
    // from B.
    AlarmA->setFillColor(gdi::RGB(0, 255, 0));
    AlarmB->setFillColor(gdi::RGB(0, 0, 255));
    for (auto* lamp : {AlarmA, AlarmB}) {
        lamp->setScaleMode(forms::vbPixels);
        lamp->setFillStyle(0);
        // The box keeps what was drawn through repaints. Auto_Meas relies on this when it skips
        // drawing an unchanged reading, and so does MeasureCaption below.
        lamp->setAutoRedraw(true);
        lamp->setBackColor(kBlack);
    }

    LblAlarm = add<forms::Label>(QStringLiteral("LblAlarm"));
    LblAlarm->setCaption(QStringLiteral("Alarm"));
    LblAlarm->Move(1080, 4110, 660, 255);
    LblAlarm->setForeColor(gdi::kLightGrey);
    LblAlarm->setBackColor(kBlack);
    LblAlarm->setBorderStyle(1);
    LblAlarm->setAlignment(forms::vbCenter);

    Measure = add<forms::PictureBox>(QStringLiteral("Measure"));
    Measure->Move(1770, 3780, 2055, 255);
    Measure->setForeColor(gdi::kLightGrey);
    Measure->setBackColor(gdi::RGB(64, 0, 0));
    Measure->setFont(sansSerif(8.25f, true));
    Measure->setBorderStyle(0);

    MeasureCaption = add<forms::PictureBox>(QStringLiteral("MeasureCaption"));
    MeasureCaption->Move(1770, 4020, 2055, 375);
    MeasureCaption->setScaleMode(forms::vbPixels);
    MeasureCaption->setAutoRedraw(true);
    MeasureCaption->setFont(sansSerif(12, true));
    MeasureCaption->setForeColor(gdi::vbYellow);
    MeasureCaption->setBackColor(kBlack);
    MeasureCaption->setBorderStyle(0);

    CmdFreeze = button(QStringLiteral("CmdFreeze"), QStringLiteral("&Freeze"), 3870, 3780, 900, 615);
    CmdMenuLeft = button(QStringLiteral("CmdMenuLeft"), QString(), 4830, 3780, 615, 615);
    CmdMenuRight = button(QStringLiteral("CmdMenuRight"), QString(), 5430, 3780, 615, 615);
    CmdMenuLeft->setPicture(arrowPicture(true));
    CmdMenuRight->setPicture(arrowPicture(false));
    CmdSave = button(QStringLiteral("CmdSave"), QStringLiteral("&Save"), 6090, 3780, 615, 615);
    CmdOpen = button(QStringLiteral("CmdOpen"), QStringLiteral("&Open"), 6720, 3780, 615, 615);
    CmdPrint = button(QStringLiteral("CmdPrint"), QStringLiteral("&Print"), 7350, 3780, 615, 615);
    m_CmdTbs = button(QStringLiteral("CmdTbs"), QString(), 7980, 3780, 615, 615);
    m_CmdDGS = button(QStringLiteral("CmdDGS"), QStringLiteral("&DGS"), 8610, 3780, 615, 615);
    // The next three buttons lie on top of each other beside the logo, which is why the loop after
    // them hides them all until one is wanted.
    CmdDelta = button(QStringLiteral("CmdDelta"), QString::fromUtf8("Δ"), 6195, 3195, 480, 480);
    CmdAmp = button(QStringLiteral("CmdAmp"), QStringLiteral("Amp"), 6195, 3195, 480, 480);
    m_cmdDBMM = button(QStringLiteral("cmdDBMM"), QStringLiteral("dB/mm"), 6135, 3195, 750, 480);
    for (auto* b : {CmdDelta, CmdAmp, m_cmdDBMM})
        b->setVisible(false);

    // Invisible at run time: the control object alone, without a window.
    m_SaveOpen = com::createInstance<yarrow::_DYarrow>(QString::fromLatin1(yarrow::kProgId));

    Timer1 = add<forms::Timer>(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    // Both timers start switched off, so no tick can arrive while the panel is still being built.
    Timer1->setEnabled(false);
    Timer2 = add<forms::Timer>(QStringLiteral("Timer2"));
    Timer2->setInterval(50);
    Timer2->setEnabled(false);

    connectControls();
}

} // namespace dravik36
