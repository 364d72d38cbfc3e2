/*
 * Runs a panel that starts FFT measurements on an attached _DPirel35 object and shows their
 * results as a line of text. A button click goes to StartVisualFFT; the object answers through
 * m_AScan_NewFFTMeasure, which stores the mode and two results, sets which buttons show and calls
 * RedrawPicture. That prints the pieces from resultLine, and mode -1 stands for no result and
 * gives a black box. InitProperties creates the buttons and the picture, so it has to run before
 * any method that touches them.
 */
#include "fftpanel.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/picturebox.h>
#include <forms/vbconst.h>
#include <vb/format.h>
#include <vb/rounding.h>

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace kestle35 {

namespace {

// OLE colours: the first is a plain BGR value, while the high bit of the second marks a system
// colour, here index 8, the window text colour. The picture uses it as its background.
constexpr gdi::OleColor kGreen = 0x00FF00, kWindowText = 0x80000008;
constexpr int kButtonSize = 32;

// The button pictures, drawn once: what each button measures.
QImage buttonPicture(int which)
{
    QImage img(kButtonSize, kButtonSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    auto peak = [&p] {
        QPainterPath path(QPointF(3, 27));
        path.cubicTo(QPointF(12, 27), QPointF(13, 8), QPointF(16, 8));
        path.cubicTo(QPointF(19, 8), QPointF(20, 27), QPointF(29, 27));
        p.drawPath(path);
    };
    auto text = [&p](const QString& t) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, kButtonSize, kButtonSize), Qt::AlignCenter, t);
    };
    // Pictures 0 to 4 belong to the option buttons with the same index, 5 to the return button and
    // 6 to the reset button. These numbers are not measurement modes: picture 0 goes with mode 1
    // and picture 1 with mode 0.
    switch (which) {
    case 0: // the maximum: a peak with a cross on its top
        peak();
        p.setPen(QPen(Qt::red, 1.5));
        p.drawLine(QPointF(12, 4), QPointF(20, 12));
        p.drawLine(QPointF(20, 4), QPointF(12, 12));
        break;
    case 1: { // one point: a pointer with a click mark
        const QPolygonF arrow{{10, 6}, {10, 24}, {14, 20}, {17, 27}, {20, 26}, {17, 19}, {22, 19}};
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
        p.drawLine(QPointF(4, 4), QPointF(7, 7));
        p.drawLine(QPointF(10, 1), QPointF(10, 4));
        p.drawLine(QPointF(2, 10), QPointF(6, 10));
        break;
    }
    case 2: // a difference: a peak with a span arrow across it
        peak();
        p.setPen(QPen(Qt::blue, 1.5));
        p.drawLine(QPointF(6, 18), QPointF(26, 18));
        p.drawLine(QPointF(6, 18), QPointF(9, 15));
        p.drawLine(QPointF(6, 18), QPointF(9, 21));
        p.drawLine(QPointF(26, 18), QPointF(23, 15));
        p.drawLine(QPointF(26, 18), QPointF(23, 21));
        break;
    case 3: text(QStringLiteral("-3 dB")); break;
    case 4: text(QStringLiteral("-20 dB")); break;
    case 5: { // back: a return arrow
        QPainterPath path(QPointF(24, 8));
        path.lineTo(QPointF(24, 18));
        path.lineTo(QPointF(9, 18));
        p.drawPath(path);
        p.drawLine(QPointF(9, 18), QPointF(13, 14));
        p.drawLine(QPointF(9, 18), QPointF(13, 22));
        break;
    }
    default: // clear: an eraser
        p.setBrush(QColor(230, 120, 140));
        p.drawPolygon(QPolygonF{{6, 20}, {18, 8}, {26, 16}, {14, 28}});
        p.setBrush(Qt::white);
        // Drawn over the lower left part of the first shape, so it has to come second.
        p.drawPolygon(QPolygonF{{6, 20}, {11, 15}, {19, 23}, {14, 28}});
        break;
    }
    return img;
}

// Shows at least one decimal and at most two: 2 becomes 2.0 and 2.346 becomes 2.35.
QString mhz(float v) { return vb::Format(vb::Variant(v), QStringLiteral("0.0#")); }

} // namespace

std::vector<ResultPiece> resultLine(int16_t measMode, float r1, float r2)
{
    using P = ResultPiece;
    const QString f = QStringLiteral("f"), is = QStringLiteral(" = "), unit = QStringLiteral(" MHz");
    switch (measMode) {
    case 0: return {P{f}, P{QStringLiteral("1"), true}, P{is + mhz(r1) + unit}};
    case 1: return {P{f}, P{QStringLiteral("m"), true}, P{is + mhz(r1) + unit}};
    case 2:
        // The difference arrives ready-made in r1; r2 is not used in this mode.
        return {P{f}, P{QStringLiteral("2"), true}, P{QStringLiteral(" - f")}, P{QStringLiteral("1"), true},
                P{is + mhz(r1) + unit}};
    case 3:
    case 4:
        // A result of -1 counts as missing. With 2.1 and 4.8 the line reads f1 = 2.1 MHz f2 = 4.8
        // MHz; with 2.1 and -1 only the f1 part remains.
        if (r1 > -1 && r2 > -1)
            return {P{f}, P{QStringLiteral("1"), true}, P{is + mhz(r1) + QStringLiteral(" MHz f")},
                    P{QStringLiteral("2"), true, false}, P{is + mhz(r2) + unit}};
        if (r1 > -1)
            return {P{f}, P{QStringLiteral("1"), true}, P{is + mhz(r1) + unit}};
        return {P{f}, P{QStringLiteral("2"), true}, P{is + mhz(r2) + unit}};
    default: return {};
    }
}

// These methods only pass the call on to the control. Each body is a function try block, so an
// exception from control() or from the call itself ends in COM_CATCH.
void CFFTPanel::setMyAscan(com::Ref<_DPirel35> ascan) try { control().setMyAscan(ascan); } COM_CATCH
vb::Bool CFFTPanel::Enabled() const try { return control().Enabled(); } COM_CATCH
void CFFTPanel::setEnabled(vb::Bool v) try { control().setEnabled(bool(v)); } COM_CATCH
void CFFTPanel::SetFFTResults(int16_t m, float r1, float r2) try { control().SetFFTResults(m, r1, r2); } COM_CATCH
void CFFTPanel::RedrawPicture() try { control().RedrawPicture(); } COM_CATCH

CFFTPanelCtrl::CFFTPanelCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this)
{
    // A static local is initialised once, so the interface is declared when the first panel is
    // built and later panels skip it.
    static const bool declared = [] {
        com::declareInterface<_DPirel35>();
        return true;
    }();
    (void)declared;
    // The host cannot give the panel another size: every resize comes back
    // as 400 x 38 pixels.
    widget()->setFixedSize(kWidth, kHeight);
}

CFFTPanelCtrl::~CFFTPanelCtrl() = default;

void CFFTPanelCtrl::InitProperties()
{
    // The parts are controls of the host's form; their names carry the
    // panel's so that they never meet the host's own.
    forms::Form& form = Parent();
    const QString prefix = Name() + u'.';
    m_options = &form.addArray<forms::OptionButton>(prefix + QStringLiteral("Option1"), this);
    // Three slots serve six buttons: i % 3 puts option 3 at 1 and option 4 at 34, in the places of
    // options 0 and 1. The return button shares the slot at 67 with option 2.
    const int lefts[3] = {1, 34, 67};
    for (int i = 0; i < 5; ++i) {
        forms::OptionButton* o = m_options->add(i);
        o->Move(lefts[i % 3], 1, kButtonSize, kButtonSize);
        o->setCaption(QString());
        o->setStyle(1);
        o->setPicture(buttonPicture(i));
        // The -3 dB and -20 dB buttons lie beneath the first ones.
        if (i >= 3)
            o->ZOrder(1);
    }
    // MouseUp carries the mouse button, which the handler needs to turn away everything but the
    // left one.
    m_options->connectAll(&forms::Control::MouseUp,
                          [this](int index, int button, int, double, double) { Option1_MouseUp(index, button); });

    m_return = form.add<forms::CommandButton>(prefix + QStringLiteral("CommReturn"), this);
    m_return->Move(67, 1, kButtonSize, kButtonSize);
    m_return->setCaption(QString());
    m_return->setStyle(1);
    m_return->setPicture(buttonPicture(5));
    // Sent to the back, it stays covered by option 2 until that one is hidden.
    m_return->ZOrder(1);
    QObject::connect(m_return, &forms::Control::Click, this, [this] { CommReturn_Click(); });

    m_picture = form.add<forms::PictureBox>(prefix + QStringLiteral("Picture1"), this);
    m_picture->Move(100, 1, 262, 32);
    m_picture->setBackColor(kWindowText);
    m_picture->setForeColor(kGreen);
    m_picture->setScaleMode(forms::vbPixels);
    // This is a copy, so the changes take effect only through setFont. RedrawPicture later picks
    // its own sizes, 10 and 6.
    forms::FontDesc font = m_picture->Font();
    font.Name = QStringLiteral("MS Sans Serif");
    font.Bold = true;
    font.Weight = 700;
    font.Size = 12;
    m_picture->setFont(font);

    m_reset = form.add<forms::CommandButton>(prefix + QStringLiteral("CommReset"), this);
    m_reset->Move(364, 1, kButtonSize, kButtonSize);
    m_reset->setCaption(QString());
    m_reset->setStyle(1);
    m_reset->setPicture(buttonPicture(6));
    QObject::connect(m_reset, &forms::Control::Click, this, [this] { CommReset_Click(); });

    m_measMode = -1;
    resetButtons();
}

// Passing null detaches the panel. The old object's connections to this panel are removed before
// the reference is replaced; otherwise its measurements would keep arriving here. The prefix given
// to connectEvents matches the slot name m_AScan_NewFFTMeasure, so the two names must stay in
// step.
void CFFTPanelCtrl::setMyAscan(const com::Ref<_DPirel35>& ascan)
{
    if (m_AScan)
        if (QObject* old = com::qobjectOf(m_AScan.get()))
            QObject::disconnect(old, nullptr, this, nullptr);
    m_AScan = ascan;
    if (m_AScan)
        if (QObject* source = com::qobjectOf(m_AScan.get()))
            com::connectEvents(source, this, u"m_AScan");
}

// Showing all options again also covers the -3 dB, -20 dB and return buttons, because options 0 to
// 2 lie above them.
void CFFTPanelCtrl::resetButtons()
{
    for (int i = 0; i < 5; ++i) {
        forms::OptionButton* o = (*m_options)(i);
        o->setValue(false);
        o->setVisible(true);
    }
}

void CFFTPanelCtrl::Option1_MouseUp(int index, int button)
{
    if (button != forms::vbLeftButton)
        return;
    // Translates the button index into the mode: the first two are swapped, so button 0, the
    // maximum, starts mode 1 and button 1, the single point, starts mode 0.
    static constexpr int16_t kModes[5] = {1, 0, 2, 3, 4};
    const int16_t mode = kModes[index];
    // The interactive modes draw their live read-out into the result picture.
    const int32_t readout = mode <= 2 ? m_picture->hWnd() : 0;
    if (!m_AScan)
        return;
    try {
        m_AScan->StartVisualFFT(mode, readout);
    } catch (const com::Error&) {
        // A control that cannot measure starts nothing.
        return;
    }
    // Reached only when StartVisualFFT has returned without a com::Error, so listeners hear of no
    // measurement that failed to start.
    emit StartMeasure();
}

void CFFTPanelCtrl::m_AScan_NewFFTMeasure(int16_t MeasMode, float Result1, float Result2)
{
    m_result1 = Result1;
    m_result2 = Result2;
    m_measMode = MeasMode;
    // Must come before the hiding below, which it would otherwise undo. Modes 3 and 4 skip it, so
    // after a -3 dB result the -20 dB and return buttons stay within reach.
    if (MeasMode < 3)
        resetButtons();
    if (MeasMode == -1) {
        m_picture->Cls();
    } else if (MeasMode == 1) {
        // Mode 1 with -1 means no maximum was found: the panel falls back to the empty state and
        // the first three buttons stay in front. With 3.5 they are hidden instead and the line
        // reads fm = 3.5 MHz.
        if (Result1 == -1) {
            m_measMode = -1;
        } else {
            // The maximum is known: the -3 dB and -20 dB buttons come forward.
            for (int i = 0; i < 3; ++i)
                (*m_options)(i)->setVisible(false);
        }
    }
    RedrawPicture();
    emit EndMeasure();
}

// Works without an attached object too. The old result values are kept, but mode -1 stops them
// from being drawn.
void CFFTPanelCtrl::CommReset_Click()
{
    if (m_AScan) {
        try {
            m_AScan->ClearFFTMarks();
        } catch (const com::Error&) {
            // Nothing to clear on that control; the panel clears all the same.
        }
    }
    resetButtons();
    m_measMode = -1;
    RedrawPicture();
    emit ClearPressed();
}

void CFFTPanelCtrl::CommReturn_Click()
{
    // Only the buttons go back; mode and results stay, so the redraw shows the same line again.
    resetButtons();
    RedrawPicture();
}

// Lets the host show a result of its own. Unlike the measurement event, it leaves the buttons
// alone and raises no EndMeasure.
void CFFTPanelCtrl::SetFFTResults(short MeasMode, float Result1, float Result2)
{
    m_measMode = MeasMode;
    m_result1 = Result1;
    m_result2 = Result2;
    RedrawPicture();
}

void CFFTPanelCtrl::RedrawPicture()
{
    forms::PictureBox& pic = *m_picture;
    // The drawing is made persistent; the box keeps it as its image.
    pic.setAutoRedraw(true);
    pic.Cls();
    if (m_measMode == -1) {
        pic.Line(gdi::Pt{0, 0}, gdi::Pt{pic.ScaleWidth(), pic.ScaleHeight()}, gdi::vbBlack, gdi::LineShape::FilledBox);
        pic.Refresh();
        return;
    }
    gdi::Canvas& c = pic.canvas();
    // Text is measured in the current font, so size 10 has to be set before the width and height
    // are taken.
    c.setFontSize(10);
    const std::vector<ResultPiece> line = resultLine(m_measMode, m_result1, m_result2);
    if (!line.empty()) {
        QString plain;
        for (const ResultPiece& p : line)
            plain += p.text;
        const double width = c.TextWidth(plain);
        const int h10 = int(vb::Round(c.TextHeight(QStringLiteral("f"))));
        // Centres the normal text vertically and keeps its bottom edge as the common reference.
        // With a height of 32 and h10 of 16 the baseline is 24, so normal text starts at 8.
        const int baseline = h10 + int(vb::Round((c.ScaleHeight() - h10) / 2));
        c.setCurrentX((c.ScaleWidth() - width) / 2);
        for (const ResultPiece& p : line) {
            if (p.index) {
                c.setFontSize(6);
                const int h6 = int(vb::Round(c.TextHeight(QStringLiteral("f"))));
                // Smaller text is placed by its bottom edge, and extraPixel lifts it by one: with
                // a baseline of 24 and h6 of 10 it starts at 13, without extraPixel at 14.
                c.setCurrentY(baseline - h6 - (p.extraPixel ? 1 : 0));
            } else {
                c.setFontSize(10);
                c.setCurrentY(baseline - h10);
            }
            // The semicolon leaves the position right after the printed text, so the next piece
            // continues there; the loop sets only the vertical position.
            pic.Print(p.text, gdi::PrintEnd::Semicolon);
        }
    }
    pic.Refresh();
}

// Paints just the background; the buttons and the picture are controls of their own.
void CFFTPanelCtrl::OnDraw(QPainter& p, const QRect& bounds) { p.fillRect(bounds, gdi::toQColor(BackColor())); }

} // namespace kestle35

#include "moc_fftpanel.cpp"
