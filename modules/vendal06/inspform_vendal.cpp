/*
 * Runs the live pulse-echo map. The map control's events arrive in the Ostrum1_ slots, which fill
 * the caller's reference arguments from the instrument and the Inspector's parameters or, on a
 * tick, read position and trace, record them and hand them back for drawing. AttachInspector must
 * set m_inspector before the legend, position control and views are set up, and it resumes the
 * scan last. Two flags steer the running window: m_scanPaused makes ticks drop, and m_busy holds
 * off the top view hot key during a save or while the A-scan window is enlarged. Forms and the
 * background's pictures are placed in twips, the controls inside the window in pixels.
 */
#include "inspform_vendal.h"

#include "colorscale.h"
#include "frmback_vendal.h"
#include "vendal.h"

#include <inspector.h>
#include <inspform.h>
#include <latebound.h>
#include <module1.h>
#include <pagelook.h>
#include <ppwindow.h>

#include <outside/tarrant/interface/tarrant.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <forms/vbconst.h>
#include <gdi/canvas.h>
#include <gdi/font.h>
#include <instrument/interface/dravik36.h>
#include <vb/error.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <algorithm>
#include <cmath>

namespace vendal06 {

namespace {

using forms::Screen;

const QString kCaption = QStringLiteral("Sorvik 2006 On-Line Imaging");
const QString kSaveFilter = QStringLiteral("Sorvik 2006 Files (*.t06)|*.t06||");
constexpr int kColumn = 206; // pixels between the legend and the window: read-out and small A-scan window
constexpr int kWindowHeight = 480, kScreenRight = 640;
constexpr gdi::OleColor kLegendBlack = 0, kLegendBlue = 0x00FF0000;

// The one hot key index InspForm handles itself; other indices go on to OnlineWindow.
constexpr int16_t hkTopView = 5;

// The shared answer functions work with the cscan sizes while this window's trace array uses
// tarrant's, so a difference must stop the build rather than shift or cut the data.
static_assert(tarrant::kTracePoints == tmpl::cscan::kMapTracePoints && tarrant::kDacPoints == tmpl::cscan::kMapDacPoints);

// Swallows whatever f throws, so the caller's next steps still run. The statements after the
// failing one inside f are skipped, which is why steps that must happen are kept outside it.
template <class F>
void ignoringFailure(F&& f) noexcept
{
    try {
        f();
    } catch (...) {
    }
}

// Twips per pixel, needed wherever a pixel size is combined with Screen or form measures, which
// are in twips.
double pX() { return Screen.TwipsPerPixelX(); }
double pY() { return Screen.TwipsPerPixelY(); }

// A property the instrument does not offer reads as 0, so sums such as gate start plus gate width
// need no check of their own.
float valueOf(const com::Ref<dravik36::_PRProperty>& p) { return p ? p->Value() : 0.0f; }

} // namespace

void SetUpPositionControl(corvex2006::_Corvex2006& Veltimer, tmpl::Inspector& Inspector)
{
    // A parameter the Inspector does not have counts as 0.
    auto value = [&](QStringView name) {
        tmpl::InspParam* p = Inspector.param(name);
        return p ? vb::CSng(p->Value()) : 0.0f;
    };
    // The factor turns the parameter's unit into mm: it is 1 when the Inspector works in mm, so
    // Base then goes through unchanged.
    const float factor = Inspector.InchFactor();
    // Velocity and zero offset are handed over as the parameter objects, wrapped by their
    // interface, not as numbers like Base. The cast picks the interface the Variant is to hold.
    Veltimer.setAirVelocity(vb::Variant(static_cast<tmpl::_InspParam*>(Inspector.AirBrnUS())));
    Veltimer.setBase(value(u"Base") * factor);
    Veltimer.setZeroOffset(vb::Variant(static_cast<tmpl::_InspParam*>(Inspector.MicDia())));
    Veltimer.setAngleEnabled(vb::False);
}

// Reads the instrument's parameter array, adds the firing level to it and lets the Inspector write
// the file with the map. A vb::Error from any of these steps is reported and gives false, so the
// caller marks the scan as saved only on true.
bool SaveScan(forms::Form& Window, tmpl::Inspector& Inspector, dravik36::_Instrument& Instrument,
              const QString& Path, QObject* Map)
{
    Screen.setMousePointer(forms::vbHourglass);
    try {
        vb::Array<float> pr(0, 50);
        Instrument.GetPRParArray(pr);
        const double firing = vb::CDbl(Instrument.FiringLevel());
        // The firing level shares element 35 with the value already there, as tens starting from
        // 1: with 2 in the element and level 3 it becomes 2 + (3 + 1) * 10 = 42.
        pr(35) = float(vb::Round(double(pr(35)) + (firing + 1) * 10));
        // The writer replaces the old file only once the new one is whole.
        Inspector.SaveDataFile(Path, Map, pr);
    } catch (const vb::Error& e) {
        // The pointer goes back to normal before the failure is reported, so the operator does not
        // meet the message under an hourglass.
        Screen.setMousePointer(forms::vbDefault);
        tmpl::ReportSaveFailure(Window, Path, e, tmpl::kSystemTitle);
        return false;
    }
    Screen.setMousePointer(forms::vbDefault);
    return true;
}

float ArcBase(float Diameter, float Base, float InchFactor)
{
    // The 80 mm are divided by the factor to match the unit of Diameter and Base. In mm, D = 500
    // and B = 200 give 500 * atan(100 / 330) = 147.1, returned as 147.
    const double d = Diameter;
    const double arc = d * std::atan((0.5 * Base) / (0.5 * d + 80.0 / InchFactor));
    return float(vb::Round(arc, InchFactor == 1.0f ? 0 : 2));
}

OnlineWindow::~OnlineWindow() = default;

void OnlineWindow::HandObjectShape()
{
    // The diameter is turned into mm here with the same factor as the base in
    // SetUpPositionControl, so both lengths reach the position control in one unit.
    Veltimer->setPipeMode(1);
    Veltimer->setCurveDiameter(param(u"PipeDiameter") * (m_inspector ? m_inspector->InchFactor() : 1.0f));
}

void OnlineWindow::OpenSmallWindow()
{
    // The notify object is made and its events connected before the instrument gets it, so no
    // notification can come before this window listens.
    myNotify = com::createInstance<dravik36::_PRNotify>(QString::fromLatin1(dravik36::kPRNotifyProgId));
    com::connectEvents(com::qobjectOf(myNotify.get()), this, u"myNotify");
    m_dravik->setNotifyObject(myNotify);
    m_dravik->setAllowSmallZoom(vb::True);
    // Centres a 640 pixel area on the screen and uses its left edge: on a screen 1024 pixels wide
    // that is 192 pixels, handed over in twips.
    m_dravik->ShowSmallWindow(float((Screen.Width() - kScreenRight * pX()) / 2), float(Top()), vb::Variant::missing());
}

void OnlineWindow::myNotify_Notification(int16_t NotifyMessage)
{
    switch (NotifyMessage) {
    case 1000:
        // Taking the focus can fail, for instance while the window cannot be activated; the scan
        // must not stop for that.
        ignoringFailure([&] { SetFocus(); });
        break;
    case 1001:
        // Busy is set before the window hides and cleared before it shows again, so hot keys that
        // arrive in between find the flag already right.
        m_busy = true;
        Hide();
        break;
    case 1002:
        m_busy = false;
        Show();
        ignoringFailure([&] { SetFocus(); });
        break;
    default:
        break;
    }
}

void OnlineWindow::SaveThroughDialog()
{
    fDlg->setAutoNamePrefix(LangString(436));
    fDlg->setDefaultExt(QStringLiteral("t06"));
    fDlg->setFilter(kSaveFilter);
    m_busy = true;
    // Set before the map is told to pause, so a tick still under way is dropped by the tick
    // handler.
    m_scanPaused = true;
    SavingViews(false);
    mapCall(u"PauseScan");
    QString path;
    // A dialog that ends in an error leaves path empty, just as one closed without a name. Both
    // then skip the save and reach the lines that give the scan back.
    ignoringFailure([&] { path = fDlg->ShowSave(); });
    if (!path.isEmpty() && SaveScan(*this, *m_inspector, *m_dravik, path, map()))
        m_scan.savedTo(path, forms::Form::window());
    m_busy = false;
    m_scanPaused = false;
    SavingViews(true);
    mapCall(u"ResumeScan");
    focusMap();
}

vendal06::frmBack* OnlineWindow::background() const
{
    return qobject_cast<vendal06::frmBack*>(m_background);
}

bool OnlineWindow::mm() const
{
    // Without an Inspector the window counts as working in mm.
    return !m_inspector || m_inspector->InchFactorString() == u"mm";
}

void OnlineWindow::showReadout(const QString& Text)
{
    // Kept even when there is no background to print on, so readoutText still tells the last text.
    m_readout = Text;
    frmBack* back = background();
    if (!back)
        return;
    forms::PictureBox& p = *back->Picture6;
    // The strip is as wide as the column it stands in: a read-out its font
    // does not fit is drawn smaller on one line, or on two broken after its
    // comma where those read larger, so that it always shows whole.
    const gdi::FontDesc boxFont = p.canvas().Font();
    const QStringList lines = readoutLines(p, Text);
    // Measured with the font readoutLines has just set; the block of one or two lines is then
    // centred in height.
    const double line = p.TextHeight(Text);
    double y = (p.ScaleHeight() - line * lines.size()) / 2;
    // A tick mostly reads what the one before read: a strip that shows only
    // this text, where it would be printed, is left as it is.
    const auto& shown = p.placedTexts();
    // The strip counts as unchanged only if the number of lines, each text and each position
    // agree. Positions are compared in pixels with a small tolerance, as they come from floating
    // point scaling.
    bool same = shown.size() == size_t(lines.size());
    for (qsizetype i = 0; same && i < lines.size(); ++i)
        same = shown[size_t(i)].text == lines[i] &&
               std::abs(shown[size_t(i)].rect.left() - p.scaleToPixelsX((p.ScaleWidth() - p.TextWidth(lines[i])) / 2)) < 1e-6 &&
               std::abs(shown[size_t(i)].rect.top() - p.scaleToPixelsY(y + i * line)) < 1e-6;
    if (!same) {
        p.Cls();
        for (const QString& l : lines) {
            p.setCurrentX((p.ScaleWidth() - p.TextWidth(l)) / 2);
            p.setCurrentY(y);
            p.Print(l);
            y += line;
        }
    }
    p.canvas().setFont(boxFont);
}

// Fits the text on one line first and tries two only if that needed a smaller font. The canvas is
// left with the chosen font, since the caller measures and prints with it.
QStringList OnlineWindow::readoutLines(forms::PictureBox& p, const QString& Text)
{
    constexpr double kSmallest = 6;
    // Leaves 4 pixels free, 2 on each side once the text is centred.
    const int room = p.shownWidthPixels() - 4;
    const double high = p.scaleToPixelsY(p.ScaleHeight());
    const gdi::FontDesc boxFont = p.canvas().Font();
    const QStringList one{Text};
    gdi::FontDesc font = gdi::fittedFont(boxFont, one, room, kSmallest);
    QStringList lines = one;
    if (const qsizetype comma = Text.indexOf(QStringLiteral(", ")); comma > 0 && font.Size < boxFont.Size) {
        // The comma stays on the first line and the blank after it is dropped: "A, B" becomes "A,"
        // and "B".
        const QStringList two{Text.left(comma + 1), Text.mid(comma + 2)};
        const gdi::FontDesc twoFont = gdi::shrunkToFit(boxFont, kSmallest, [&](const gdi::FontDesc& d) {
            // TextHeight measures with the canvas font, so each font tried must be set first. Both
            // the wider line and the height of two lines have to fit.
            p.canvas().setFont(d);
            return gdi::widestText(d, two) <= room && 2 * p.scaleToPixelsY(p.TextHeight(Text)) <= high;
        });
        // Two lines must win by a larger font; at equal size the text stays on one line.
        if (twoFont.Size > font.Size) {
            font = twoFont;
            lines = two;
        }
    }
    p.canvas().setFont(font);
    return lines;
}

InspForm::InspForm(tmpl::Module& module) : OnlineWindow(module) {}
InspForm::~InspForm() = default;

QObject* InspForm::map() const
{
    // Null until design has placed the control.
    return Ostrum1 ? com::qobjectOf(Ostrum1.get()) : nullptr;
}

void InspForm::showPictures(bool legend, bool readout)
{
    if (frmBack* back = background()) {
        back->Picture2->setVisible(legend);
        back->Picture6->setVisible(readout);
    }
}

// ---- window -------------------------------------------------------------------

void InspForm::design()
{
    designPage(kCaption, 8820, 7200);
    setBackColor(tmpl::kPageBack);
    setScaleMode(forms::vbPixels);
    Ostrum1 = tmpl::placeControlAt(*this, QString::fromLatin1(tarrant::kTarrantProgId), QStringLiteral("Ostrum1"), 2,
                                   3, 4995 / forms::kTwipsPerPixel, 4800 / forms::kTwipsPerPixel);
    // The name given here matches the prefix of the Ostrum1_ slots that take the control's events.
    com::connectEvents(map(), this, u"Ostrum1");

    // The frame comes first because the three top view options are placed inside it.
    Frame3 = addViewFrame("Frame3", 4815);
    Option6 = addViewOption("Option6", "Amplitude", Frame3, 60, 1475);
    Option7 = addViewOption("Option7", "Distance", Frame3, 1655, 1475);
    Option5 = addViewOption("Option5", "Top Section", Frame3, 3250, 1475);
    designViewOptions();
    connect(Option1, &forms::Control::Click, this, &InspForm::Option1_Click);
    connect(Option2, &forms::Control::Click, this, &InspForm::Option2_Click);
    connect(Option3, &forms::Control::Click, this, &InspForm::Option3_Click);
    connect(Option4, &forms::Control::Click, this, &InspForm::Option4_Click);
    connect(Option5, &forms::Control::Click, this, &InspForm::Option5_Click);
    connect(Option6, &forms::Control::Click, this, &InspForm::Option6_Click);
    connect(Option7, &forms::Control::Click, this, &InspForm::Option7_Click);

    designCommands({960, 960, 960, 1050, 840}, 885);
}

void InspForm::Form_Load()
{
    m_busy = false;
    m_scan.cleared();
    if (frmBack* back = background())
        back->Picture6->setVisible(true);
    // Puts the window right of the read-out column in a centred 640 x 480 area. On a 1024 x 768
    // screen its left edge is at 192 + 206 = 398 pixels, its top at 144 and its width 434.
    placeAndKeep((Screen.Width() - kScreenRight * pX()) / 2 + kColumn * pX(),
                 (Screen.Height() - kWindowHeight * pY()) / 2, (kScreenRight - kColumn) * pX(), kWindowHeight * pY());
    SetCaptions();
}

void InspForm::Form_Resize()
{
    // The zoom view sizes the window round the enlarged map; the layout,
    // which puts the window back at its normal size, waits for the unzoom.
    if (zoomed())
        return;
    Layout();
}

void InspForm::Layout()
{
    // Moving the window can raise Form_Resize, which calls Layout again; the flag ends that inner
    // call at once. It is cleared after ignoringFailure, so a failed step cannot leave later
    // layouts blocked.
    static thread_local bool laying = false;
    if (laying)
        return;
    laying = true;
    ignoringFailure([&] {
        forms::Control& m = mapWindow();
        // The window is 10 pixels wider than the map. At 15 twips a pixel a map of 333 pixels
        // gives (333 + 10) * 15 = 5145 twips; the 16 bit cast holds up to 2184 pixels.
        const double w = int16_t(vb::Round((m.Width() + 10) * pX())), h = int16_t(vb::Round(kWindowHeight * pY()));
        placeAtDesign(Screen.Width() - w - 2 * pX(), (Screen.Height() - h) / 2, w, h);
        // Keeps this button wholly outside the window, its right edge 15 pixels left of the
        // border.
        Command1->Move(-Command1->Width() - 15, 0);
        // From here on each control is placed from the one before it, map, frames, then buttons,
        // so the order of the moves matters.
        m.Move(2, 3);
        Frame3->Move((m.Width() + 2 - Frame3->Width()) / 2, m.Top() + m.Height() + 3);
        Frame1->Move(2, Frame3->Top() + Frame3->Height() + 3);
        Frame2->Move(Frame1->Left() + Frame1->Width() + 3, Frame1->Top());
        forms::Control* previous = nullptr;
        for (const char* name : {"cmdBack", "cmdSave", "cmdClear", "cmdZoom", "cmdExit"}) {
            forms::Control& b = window(name);
            if (!previous)
                b.Move(2, Frame2->Top() + Frame2->Height() + 1);
            else
                b.Move(previous->Left() + previous->Width() + 2, previous->Top());
            previous = &b;
        }
        if (frmBack* back = background()) {
            forms::PictureBox& legend = *back->Picture2;
            // Width and Top are those just set above. From left to right stand the legend, the
            // read-out column and the window.
            legend.Move(Screen.Width() - kColumn * pX() - legend.Width() - Width(), Top());
            back->Picture6->Move(legend.Left() + legend.Width(), legend.Top(), kColumn * pX(),
                                 back->Picture6->Height());
        }
    });
    laying = false;
}

void InspForm::showSmallWindow()
{
    frmBack* back = background();
    // Stands in the read-out column, directly under the read-out strip; without a background the
    // strip's height counts as 0.
    m_dravik->ShowSmallWindow(float(Screen.Width() - kColumn * pX() - (mapWindow().Width() + 10) * pX()),
                              float((back ? back->Picture6->Height() : 0) + Top()), vb::Variant::missing());
}

// ---- set-up -------------------------------------------------------------------

void InspForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    tmpl::Inspector& in = TheInspector;
    // 1, 2
    m_inspector = &in;
    connectHotKeys();
    fDlg->setStartFolder(in.SaveDir());
    // 3, 4
    DrawScaleLegend();
    showSmallWindow();
    // 5: the position control on the curved object, lengths in mm.
    HandObjectShape();
    SetUpPositionControl(*Veltimer, in);
    // 6 - 8
    StartNoiseCheckAndViews();
    // 9, 10
    SetMapColors();
    mapLet(u"CaptionA", LangString(491));
    mapLet(u"CaptionB", LangString(493));
    mapLet(u"RealShapeCaption", QStringLiteral("Side View - Real Shape"));
    // 11 - 13
    if (frmBack* back = background())
        back->Picture2->setVisible(true);
    Veltimer->StartMeasure();
    mapCall(u"ResetImage");
    mapCall(u"ShowRealShape", {int32_t(vb::Round(Left() / pX())), int32_t(vb::Round((Top() + Height()) / pY())),
                               int32_t(tarrant::ShapeBelow)});
    mapCall(u"ResumeScan");
    // Cleared last: until then ticks are dropped, so nothing is recorded before the image has been
    // reset.
    m_scanPaused = false;
}

void InspForm::StartNoiseCheckAndViews()
{
    const int16_t noise = int16_t(vb::Round(double(param(u"NoiseLevel"))));
    m_inspector->OutputNoiseLevel(noise);
    m_inspector->EnableCoordinate(vb::True);
    const bool check = param(u"NoiseLevel") != 0;
    Veltimer->setNoiseCheck(vb::Bool(check));
    // The position control and the map are given the same switch, so both treat noise checking
    // alike.
    mapLet(u"NoiseCheck", check);
    // The views; selecting an option runs its click.
    mapLet(u"TopViewKind", int32_t(tarrant::TopDistance));
    Option7->setValue(true);
    Option1->setValue(true);
    mapLet(u"SectionView", false);
    Option4->setValue(true);
    mapLet(u"SmallView", int32_t(tarrant::SideView));
}

// Fills the module's shared colour table from the scale and passes a copy to the map, so legend
// and map use the same colours. Without a scale, or with a mode outside 0 to 3, the map keeps its
// colours.
void InspForm::SetMapColors()
{
    frmBack* back = background();
    if (!back || !back->Lornet1)
        return;
    lornet::_DLornet& scale = *back->Lornet1;
    static constexpr const char16_t* kByMode[] = {u"SetColorsDefault", u"SetColorsThermal", u"SetColorsGray",
                                                  u"SetColorsDefault2"};
    const int32_t mode = scale.ColorMode();
    if (mode < 0 || mode > 3)
        return;
    auto& table = vendalContext(module()).ColorTable;
    vb::Array<int32_t> colors(0, int(table.size()) - 1);
    FillColorTable(colors, scale);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = colors(int(i));
    // The mode picks the method by its place in kByMode, so the order of the names must be kept:
    // mode 2 calls SetColorsGray.
    mapCall(kByMode[mode], {scale.NumberOfColors(), scale.OriginLength(), scale.Interval(), colors});
}

forms::PictureBox* InspForm::legendPicture() const
{
    frmBack* back = background();
    return back ? back->Picture2 : nullptr;
}

// Builds all 26 text rows first, since the font must fit the widest of them, then prints them in
// pairs, and draws the colour bar beside them last.
void InspForm::DrawScaleLegend()
{
    forms::PictureBox* legend = legendPicture();
    if (!legend)
        return;
    frmBack* back = background();
    forms::PictureBox& p = *legend;
    const QString unit = m_inspector ? m_inspector->InchFactorString() : QStringLiteral("mm");
    const int d = unit == u"mm" ? 1 : legendInchDecimals();
    const double depth = param(u"RegionDepth"), thick = param(u"RegionThick");
    m_legendRows.clear();
    for (int i = 0; i <= 12; ++i) {
        // Row i stands i twelfths into the region and 2 dB lower per step from +12. With depth 10
        // and thickness 24, row 3 reads 10 + 6 = 16 and 6 db.
        const double at = depth + i * thick / 12;
        m_legendRows << LangString(438) + vb::CStr(vb::Round(at, i == 0 ? 0 : d)) + unit
                     << LangString(439) + vb::Format(12 - 2 * i, u"#0") + QStringLiteral(" db");
    }
    // Where the window shows less of the box than its labels need at its
    // font, they are drawn smaller, so that each still reads whole.
    constexpr int kLabelLeft = 42;
    const gdi::FontDesc boxFont = p.canvas().Font();
    p.canvas().setFont(gdi::fittedFont(boxFont, m_legendRows, p.shownWidthPixels() - kLabelLeft, 6));
    // Measured after the fitted font is set, so the spacing follows the size really used.
    const double line = p.TextHeight(LangString(291) + unit);
    // The strip runs from the region's depth at its top to depth + thick at
    // its bottom: each label's two rows stand about the strip's row of its
    // value, within the box, under the label before and above the strip's title.
    constexpr int kStripTop = 1;
    constexpr float kStripHeight = 390;
    // With AutoRedraw on, the labels go into the picture's lasting image and survive a repaint.
    p.setAutoRedraw(true);
    p.Cls();
    double below = 0; // under the label before
    for (int i = 0; i <= 12; ++i) {
        const double at = kStripTop + kStripHeight * i / 12;
        // Never above the label before, even where the lines are too tall for the strip.
        const double top = std::max(std::min(at - line, kStripTop + kStripHeight + kOnlineTitleBelow - 2 * line), below);
        below = top + 2 * line;
        p.setForeColor(kLegendBlack);
        p.setCurrentX(kLabelLeft);
        p.setCurrentY(top);
        p.Print(m_legendRows[2 * i]);
        p.setForeColor(kLegendBlue);
        p.setCurrentX(kLabelLeft);
        p.setCurrentY(top + line);
        p.Print(m_legendRows[2 * i + 1]);
        p.setForeColor(kLegendBlack);
    }
    p.canvas().setFont(boxFont);
    p.setAutoRedraw(false);
    // A class that overrides legendPicture may draw without a background, so it is checked again
    // here. The 255 colour steps share the strip's 390 units, about 1.53 each.
    if (back && back->Lornet1)
        DrawOnlineColorScale(p, *back->Lornet1, 15, kStripTop, 25, kStripHeight / 255);
}

// ---- the map control's requests -------------------------------------------------

void InspForm::Ostrum1_SettingsRequest(int16_t& RFDisplay, float& DisplayDelay, float& Range, int32_t& PointCount,
                                       float& Velocity, float& ProbeDelay, float& GateStart, float& GateWidth,
                                       int16_t& GateThreshold)
{
    // Without an instrument the arguments go back as the map passed them; the DAC request below
    // does the same.
    if (m_dravik)
        AnswerSettingsRequest(*m_dravik, RFDisplay, DisplayDelay, Range, PointCount, Velocity, ProbeDelay, GateStart,
                              GateWidth, GateThreshold);
}

void InspForm::Ostrum1_DacRequest(int16_t& DacOn, int16_t& CurveMode, std::span<int16_t> Curve)
{
    if (m_dravik)
        AnswerDacRequest(*m_dravik, DacOn, CurveMode, Curve);
}

void InspForm::Ostrum1_CurvatureRequest(int16_t& Curved, float& Radius, float& GateEnd)
{
    // -1 is True in the control's 16 bit Boolean. Radius and gate end stay in the parameters' own
    // unit, unlike the diameter in HandObjectShape. A gate from 20 with width 15 ends at 35.
    Curved = -1;
    Radius = param(u"PipeDiameter") / 2;
    GateEnd = m_dravik ? valueOf(m_dravik->AStart()) + valueOf(m_dravik->AWidth()) : 0.0f;
}

void InspForm::Ostrum1_GeometryRequest(int32_t& Units, float& ArcBase_, float& RegionWidth, float& GateStart,
                                       float& GateWidth, float& ScanIndex)
{
    if (!m_inspector)
        return;
    // 0 stands for mm and 1 for inches; ArcBase rounds to match.
    Units = mm() ? 0 : 1;
    ArcBase_ = ArcBase(param(u"PipeDiameter"), param(u"Base"), m_inspector->InchFactor());
    RegionWidth = param(u"RegionWidth");
    GateStart = m_dravik ? valueOf(m_dravik->AStart()) : 0.0f;
    GateWidth = m_dravik ? valueOf(m_dravik->AWidth()) : 0.0f;
    ScanIndex = param(u"ScanIndex");
}

void InspForm::Ostrum1_ModeChanged(int32_t Active)
{
    if (Active != 0)
        NewCaption_2();
    else
        NewCaption_1();
}

void InspForm::Ostrum1_AlarmUpdate()
{
    // Acts only when both the noise level and the alarm status are above 0. Detected noise sends
    // 0, missing noise sends -1, the same condition that makes a tick's position invalid.
    if (m_inspector && param(u"NoiseLevel") > 0 && param(u"AlarmStatus") > 0)
        m_inspector->SetAlarmSound(Veltimer->NoiseDetected() ? int16_t(0) : int16_t(-1));
}

// Takes one step of the scan: position, validity and trace are read, recorded and drawn. It needs
// the Inspector and the instrument and does nothing while the window is paused.
void InspForm::Ostrum1_ScanTick()
{
    if (m_scanPaused || !m_inspector || !m_dravik)
        return;
    float X = 0, L = 0;
    ProbePosition(*Veltimer, *m_inspector, X, L);
    // Without a noise level there is nothing to check against, so the position then counts as
    // valid.
    const bool valid = param(u"NoiseLevel") > 0 ? bool(Veltimer->NoiseDetected()) : true;
    vb::Array<int16_t> trace(0, tarrant::kTracePoints - 1);
    m_dravik->GetValues(trace);
    vb::Array<int16_t> a(0, tarrant::kSideValues - 1), b(0, tarrant::kSideValues - 1);
    // Recorded whether or not the position is valid. Note the order: L comes before X here, but X
    // before L in the arguments for the map.
    m_scan.record(L, X, tmpl::TraceClass(trace.span()));
    // The arguments are passed by reference, so they need named storage that lives through the
    // call.
    vb::Variant args[] = {X, L, valid, trace, a, b};
    com::invokeByRef(map(), u"DrawIndication", com::CallKind::Method, args);
}

void InspForm::Ostrum1_ThicknessReadout(float Thickness, float Level)
{
    showDepthReadout(Thickness, Level, 1);
}

void InspForm::showDepthReadout(float Thickness, float Level, int Decimals)
{
    const QString unit = m_inspector ? m_inspector->InchFactorString() : QStringLiteral("mm");
    // A negative thickness means no depth to show and gives a fixed text instead. The comma
    // written after the unit is where readoutLines may break the line.
    QString text = Thickness >= 0 ? LangString(441) + vb::CStr(vb::Round(double(Thickness), Decimals)) + u' ' + unit +
                                        QStringLiteral(", ")
                                  : LangString(440);
    // Levels are shown as numbers only within the legend's range of -12 to +12 dB; 12.1 already
    // gives the fixed text.
    if (Level >= -12 && Level <= 12)
        text += LangString(442) + vb::Format(double(Level), u"0.0") + QStringLiteral(" dB");
    else
        text += LangString(443);
    ShowCurrThick(text);
}

void InspForm::ShowCurrThick(const QString& Text)
{
    showReadout(Text);
}

// ---- commands -----------------------------------------------------------------

void InspForm::cmdBack_Click()
{
    if (zoomed())
        CmdUnzoom_Click();
    else
        OnlineWindow::cmdBack_Click();
}

void InspForm::Option1_Click()
{
    // The option clicks are built alike: a map that refuses the setting is ignored, so the focus
    // still returns to it. The start-up views and the hot key run these same handlers by setting
    // an option's value.
    ignoringFailure([&] { mapLet(u"ShowAngle", false); });
    focusMap();
}

void InspForm::Option2_Click()
{
    ignoringFailure([&] { mapLet(u"ShowAngle", true); });
    focusMap();
}

void InspForm::Option3_Click()
{
    ignoringFailure([&] { mapLet(u"SmallView", int32_t(tarrant::EndView)); });
    focusMap();
}

void InspForm::Option4_Click()
{
    ignoringFailure([&] { mapLet(u"SmallView", int32_t(tarrant::SideView)); });
    focusMap();
}

void InspForm::Option5_Click()
{
    ignoringFailure([&] { mapLet(u"TopViewKind", int32_t(tarrant::TopSection)); });
    focusMap();
}

void InspForm::Option6_Click()
{
    ignoringFailure([&] { mapLet(u"TopViewKind", int32_t(tarrant::TopAmplitude)); });
    focusMap();
}

void InspForm::Option7_Click()
{
    ignoringFailure([&] { mapLet(u"TopViewKind", int32_t(tarrant::TopDistance)); });
    focusMap();
}

void InspForm::cmdSave_Click()
{
    SaveThroughDialog();
}

void InspForm::SavingViews(bool shown)
{
    // In the zoom view the legend and the real-shape window are already hidden, and the end of a
    // save must not bring them back.
    if (shown && zoomed())
        return;
    if (frmBack* back = background())
        back->Picture2->setVisible(shown);
    showActive(shown);
}

void InspForm::showActive(bool on)
{
    mapCall(u"ShowActive", {on});
}

void InspForm::cmdZoom_Click()
{
    // 1, 2
    if (zoomed())
        return;
    // Done before anything is moved or hidden, as CmdUnzoom_Click returns to this place.
    keepPlace();
    m_scanPaused = true;
    mapCall(u"PauseScan");
    m_dravik->ShowHidePR(vb::False);
    showActive(false);
    // 3, 4
    forms::Control& zoom = window("cmdZoom");
    setCaptionOf(QStringLiteral("cmdZoom"), LangString(328));
    m_zoomButtonWidth = zoom.Width();
    for (forms::Control* c : {static_cast<forms::Control*>(Frame1), static_cast<forms::Control*>(Frame2),
                              static_cast<forms::Control*>(Frame3), &window("cmdSave"), &window("cmdBack"),
                              &window("cmdExit"), &window("cmdClear"), &zoom})
        c->setVisible(false);
    showPictures(false, false);
    // 5 - 7: the window around the enlarged map and the unzoom button.
    forms::Control& unzoom = window("CmdUnzoom");
    // Outer size less inner size is what the border takes; 15 pixels of margin are added. It has
    // to be measured before the window is resized below.
    double w = Width() - ScaleWidth() * pX() + 15 * pX();
    double h = Height() - ScaleHeight() * pY() + unzoom.Height() * pY() + 15 * pY();
    // Let before the map's size is read, so that the window is built round the enlarged map.
    mapLet(u"Zoomed", true);
    forms::Control& m = mapWindow();
    w += m.Width() * pX();
    h += m.Height() * pY();
    Move((Screen.Width() - w) / 2, (Screen.Height() - h) / 2, w, h);
    // 8, 9
    m.Move(5, 5);
    // With the map at 5, 5 the button stands at its height + 10, which leaves 5 pixels between
    // them and 5 below the button.
    unzoom.Move(m.Left() + (m.Width() - unzoom.Width()) / 2, m.Height() + 2 * m.Top());
    unzoom.setVisible(true);
    m_scanPaused = false;
    mapCall(u"ResumeScan");
}

void InspForm::CmdUnzoom_Click()
{
    // 1 - 3
    if (!zoomed())
        return;
    mapCall(u"PauseScan");
    mapLet(u"Zoomed", false);
    window("CmdUnzoom").setVisible(false);
    restorePlace();
    // 4, 5
    setCaptionOf(QStringLiteral("cmdZoom"), LangString(335));
    for (const char* name : {"cmdSave", "cmdBack", "cmdExit", "cmdClear", "cmdZoom"})
        window(name).setVisible(true);
    showPictures(true, true);
    // 6, 7
    restorePlace();
    setScaleMode(forms::vbPixels);
    forms::Control& zoom = window("cmdZoom");
    // Returns the button to the width cmdZoom_Click noted; its place and height stay as they are.
    zoom.Move(zoom.Left(), zoom.Top(), m_zoomButtonWidth, zoom.Height());
    Frame1->setVisible(true);
    Frame2->setVisible(true);
    Frame3->setVisible(true);
    m_dravik->ShowHidePR(vb::True);
    showActive(true);
    // 8
    Layout();
    mapCall(u"ResumeScan");
    focusMap();
}

void InspForm::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    if (KeyIndex != hkTopView) {
        OnlineWindow::m_chimet_HotKeyPressed(KeyIndex);
        return;
    }
    if (m_busy)
        return;
    // Amplitude -> Distance -> Top Section -> Amplitude
    if (Option6->Value())
        Option7->setValue(true);
    else if (Option7->Value())
        Option5->setValue(true);
    else if (Option5->Value())
        Option6->setValue(true);
}

void InspForm::WriteBack()
{
    OnlineWindow::WriteBack();
    // The pictures belong to the background, not to this window, so closing it would not take them
    // away.
    showPictures(false, false);
}

} // namespace vendal06

#include "moc_inspform_vendal.cpp"
