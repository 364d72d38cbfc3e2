/*
 * Draws a down, a step and an up button side by side and turns mouse input, timer ticks and the
 * Alt key into events. CIParamControl passes each interface call on to the CIParamControlCtrl
 * behind it. A change of size, font, caption or enabled state discards the cached faces and the
 * next OnDraw builds them again, while the pressed flags merely choose between two finished faces.
 * A left press sets m_pressedButton and m_tracking, moves and ticks act on them, and endPress
 * clears the press. Arrows raise their event on the press and then on ticks; the step button waits
 * for the release.
 */
#include "paramcontrol.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace graven {

namespace {

// The step caption is drawn with this font; the arrows are filled outlines and do not depend on
// it.
forms::FontDesc defaultStepFont() { return gdi::makeFont(QStringLiteral("Arial"), 10, true); }

} // namespace

// --- control object ------------------------------------------------------------

vb::Bool CIParamControl::Enabled() const try { return control().Enabled(); } COM_CATCH
void CIParamControl::setEnabled(vb::Bool v) try { control().setEnabled(bool(v)); } COM_CATCH
com::Ref<com::IFont> CIParamControl::Font() const try { return control().fontObject(); } COM_CATCH
void CIParamControl::setFont(com::Ref<com::IFont> font) try { control().setFontObject(font); } COM_CATCH
vb::Bool CIParamControl::StepEnabled() const try { return control().StepEnabled(); } COM_CATCH
void CIParamControl::setStepEnabled(vb::Bool v) try { control().setStepEnabled(bool(v)); } COM_CATCH
int16_t CIParamControl::Interval() const try { return control().Interval(); } COM_CATCH
void CIParamControl::setInterval(int16_t ms) try { control().setInterval(ms); } COM_CATCH
int16_t CIParamControl::FastInterval() const try { return control().FastInterval(); } COM_CATCH
void CIParamControl::setFastInterval(int16_t ms) try { control().setFastInterval(ms); } COM_CATCH
QString CIParamControl::StepCaption() const try { return control().StepCaption(); } COM_CATCH
void CIParamControl::setStepCaption(const QString& c) try { control().setStepCaption(c); } COM_CATCH
void CIParamControl::ChangeStep() try { control().ChangeStep(); } COM_CATCH

// --- control -----------------------------------------------------------------

CIParamControlCtrl::CIParamControlCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this),
      m_font(defaultStepFont(), [this] {
          // The font can change through the object that fontObject() hands out, without a call to
          // setFontObject, so the cached step face has to be dropped here too.
          freeImages();
          InvalidateControl();
      })
{
    // At this size OnSize gives 33, 28 and 33 pixels to the down, step and up buttons.
    widget()->resize(94, 39);
    // Moves without a button held tell the control that a press ended elsewhere.
    widget()->setMouseTracking(true);
}

CIParamControlCtrl::~CIParamControlCtrl() = default;

// The caption is loaded through setStepCaption because its access key has to be set as well; the
// other values go straight into their fields. A control named IParamControl10 gets the default &0,
// since just the last character of the name counts.
void CIParamControlCtrl::DoPropExchange(forms::PropExchange& px)
{
    px.setVersion(1, 0);
    px.exchange("Font", m_font);
    px.exchange("StepEnabled", m_stepEnabled, true);
    px.exchange("Enabled", m_enabled, true);
    px.exchange("Interval", m_repeat.interval, short(250));
    px.exchange("FastInterval", m_repeat.fastInterval, short(100));
    // An instance named IParamControl3 shows &3 and answers Alt+3.
    px.exchange("StepCaption", m_stepCaption, QStringLiteral("&") + AmbientDisplayName().right(1),
                [this](const QString& caption) { setStepCaption(caption); });
    // Values written straight into the fields have not dropped the faces that were drawn from the
    // old ones.
    if (px.isLoading())
        freeImages();
}

// With this minimum a resize to 40 by 20 still gives 94 by 39.
void CIParamControlCtrl::InitProperties() { setMinimumExtent(QSize(94, 39)); }

// The enabled state is drawn into the faces as black or grey, so they have to be rebuilt although
// the layout stays the same.
void CIParamControlCtrl::setEnabled(bool b)
{
    m_enabled = b;
    freeImages();
    if (!b) {
        m_upPressed = m_downPressed = m_stepPressed = false;
        m_repeat.stop();
    }
    InvalidateControl();
}

void CIParamControlCtrl::setFontObject(const com::Ref<com::IFont>& font)
{
    m_font.assign(font);
    freeImages();
    InvalidateControl();
}

// Greys the step face and blocks StepChange; the arrows go on working. An unchanged value returns
// early and keeps the cached faces.
void CIParamControlCtrl::setStepEnabled(bool b)
{
    if (b == m_stepEnabled)
        return;
    m_stepEnabled = b;
    freeImages();
    InvalidateControl();
}

// Zero is accepted; a negative value leaves the old one in place.
void CIParamControlCtrl::setInterval(short ms)
{
    if (ms < 0)
        return;
    m_repeat.interval = ms;
    if (m_repeat.running())
        m_repeat.restart();
}

// During a hold the new time applies at once, beginning with the slow phase: a change 1200 ms into
// a hold with Interval 250 puts the next events at 1450 and 1700.
void CIParamControlCtrl::setFastInterval(short ms)
{
    if (ms < 0)
        return;
    m_repeat.fastInterval = ms;
    if (m_repeat.running())
        m_repeat.restart();
}

void CIParamControlCtrl::setStepCaption(const QString& caption)
{
    m_stepCaption = caption;
    const QChar key = mnemonicOf(caption);
    // A caption without a mnemonic, such as Step& or &&A, clears the access key, so the key of the
    // former caption stops working.
    setAccessKeys(key.isNull() ? QString() : QString(key));
    freeImages();
    InvalidateControl();
}

// Looks at m_stepEnabled alone, so code can step a control that the user cannot click.
void CIParamControlCtrl::ChangeStep()
{
    if (m_stepEnabled)
        emit StepChange();
}

// The Alt key is user input and therefore needs m_enabled as well, unlike ChangeStep.
void CIParamControlCtrl::OnMnemonic(QChar)
{
    if (m_enabled && m_stepEnabled)
        emit StepChange();
}

// --- geometry and drawing ------------------------------------------------------

void CIParamControlCtrl::OnSize()
{
    const int W = widget()->width(), H = widget()->height();
    // The outer buttons take 35 percent of the width each. For W = 94, a is int(61.1) = 61: down
    // covers columns 0 to 32, step 33 to 60, up 61 to 93. A QRect made from two points includes
    // both corners, hence the - 1.
    const int a = int(W - 0.35 * W);
    m_upRect = QRect(QPoint(a, 0), QPoint(W - 1, H - 1));
    m_downRect = QRect(QPoint(0, 0), QPoint(W - a - 1, H - 1));
    m_stepRect = QRect(QPoint(W - a, 0), QPoint(a - 1, H - 1));
    freeImages();
}

// Marks the faces stale without drawing, so several changes in a row cost one rebuild in the next
// OnDraw.
void CIParamControlCtrl::freeImages()
{
    m_upImage.release();
    m_downImage.release();
    m_stepImage.release();
    m_redraw = true;
}

// Takes its sizes from the rectangles that OnSize has set.
void CIParamControlCtrl::buildImages()
{
    buildArrow(m_upImage, m_upRect.size(), true);
    buildStep(m_stepImage, m_stepRect.size());
    buildArrow(m_downImage, m_downRect.size(), false);
    m_redraw = false;
}

namespace {

// The symbol is drawn on the normal face; the pressed face shows it one pixel
// lower and further right.
void shiftOntoPressed(ButtonImage& img)
{
    // Columns 2 to w - 4 land on 3 to w - 3, and rows likewise, so the two-pixel bevel of the
    // pressed face stays intact. For w = 33, columns 2 to 29 go to 3 to 30.
    const QImage& normal = img.surface[0];
    const int w = normal.width(), h = normal.height();
    if (w <= 5 || h <= 5)
        return;
    QPainter p(&img.surface[1]);
    p.drawImage(QPoint(3, 3), normal, QRect(2, 2, w - 5, h - 5));
}

} // namespace

// Both arrows are scaled by the width of the up button, which works because OnSize makes the outer
// buttons equally wide.
void CIParamControlCtrl::buildArrow(ButtonImage& img, QSize size, bool up)
{
    img.makeFaces(size);
    const int h = size.height();
    const double w = m_upRect.width();
    auto fx = [&](double f) { return int(f * w); };
    auto fy = [&](double f) { return int(f * h); };
    const QRgb colour = m_enabled ? kBlack : kGray;
    if (up) {
        // For 33 by 39 the shaft runs from x = 5 to 13 between y = 11 and 27, the head spans y = 5
        // to 33 and the tip is at (27, 19).
        const QPoint pts[] = {{5, fy(0.7)},   {fx(0.4), fy(0.7)},  {fx(0.4), fy(0.85)}, {int(w) - 6, h / 2},
                              {fx(0.4), fy(0.15)}, {fx(0.4), fy(0.3)}, {5, fy(0.3)}};
        drawOutline(img.surface[0], pts, colour);
        // The seed must lie inside the outline, here one pixel within the shaft's end, or the fill
        // would run over the face.
        floodFill(img.surface[0], QPoint(6, h / 2), colour, colour);
    } else {
        const int r = int(w) - 6;
        // The same arrow mirrored: for 33 by 39 the shaft ends at r = 27, the head begins at x =
        // 19 and the tip is at (5, 19).
        const QPoint pts[] = {{r, fy(0.7)},   {fx(0.6), fy(0.7)},  {fx(0.6), fy(0.85)}, {5, h / 2},
                              {fx(0.6), fy(0.15)}, {fx(0.6), fy(0.3)}, {r, fy(0.3)}};
        drawOutline(img.surface[0], pts, colour);
        floodFill(img.surface[0], QPoint(int(w) - 7, h / 2), colour, colour);
    }
    shiftOntoPressed(img);
}

void CIParamControlCtrl::buildStep(ButtonImage& img, QSize size)
{
    img.makeFaces(size);
    const int w = size.width(), h = size.height();
    // Grey as soon as a click would do nothing, that is when either flag is off.
    const QColor colour = QColor::fromRgb(m_enabled && m_stepEnabled ? kBlack : kGray);
    {
        // This painter has to end before shiftOntoPressed reads the surface as its source, hence
        // the inner block.
        QPainter p(&img.surface[0]);
        // Three overlapping blocks climb to the right, 12 pixels wide together; in a 28-pixel
        // button x0 is 8.
        const int x0 = (w - 12) / 2;
        p.fillRect(x0, 11, 6, 3, colour);
        p.fillRect(x0 + 3, 8, 6, 3, colour);
        p.fillRect(x0 + 6, 5, 6, 3, colour);
        p.setFont(gdi::toQFont(m_font.desc(), 96));
        p.setPen(colour);
        // The text begins below the blocks, which end at row 13, and stays within the part that
        // shiftOntoPressed copies.
        p.drawText(QRect(QPoint(3, 15), QPoint(w - 5, h - 5)),
                   Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, m_stepCaption);
    }
    shiftOntoPressed(img);
}

void CIParamControlCtrl::OnDraw(QPainter& p, const QRect&)
{
    if (m_redraw)
        buildImages();
    m_upImage.paint(p, m_upRect, m_upPressed);
    m_stepImage.paint(p, m_stepRect, m_stepPressed);
    m_downImage.paint(p, m_downRect, m_downPressed);
}

// --- mouse and repeat ------------------------------------------------------------

void CIParamControlCtrl::pressArrow(IParamButtons button)
{
    // Capture and press state are set before the event. If a handler loses the capture, endPress
    // clears them, and nothing afterwards may set them again.
    SetCapture();
    m_pressedButton = button;
    (button == ipUpButton ? m_upPressed : m_downPressed) = true;
    m_tracking = true;
    // The pressed look shows before the owner reacts.
    if (widget()->isVisible())
        widget()->repaint();
    if (button == ipUpButton)
        emit ValueUp();
    else
        emit ValueDown();
    // The owner's handler may have taken the capture (a message box): no repeat then.
    if (HasCapture())
        m_repeat.restart();
}

void CIParamControlCtrl::OnMousePress(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_enabled)
        return;
    const QPoint pt = e->position().toPoint();
    if (m_upRect.contains(pt)) {
        pressArrow(ipUpButton);
    } else if (m_downRect.contains(pt)) {
        pressArrow(ipDownButton);
    } else if (m_stepRect.contains(pt) && m_stepEnabled) {
        // Nothing is raised yet and no repeat starts; OnMouseRelease decides whether this becomes
        // a StepChange.
        m_pressedButton = ipStepButton;
        m_stepPressed = true;
        m_tracking = true;
    }
    InvalidateControl();
}

// While the pointer is off the held arrow its flag is false: the tick raises nothing and is not
// counted, yet afterTick still runs.
void CIParamControlCtrl::OnTimer(int)
{
    if (m_pressedButton == ipUpButton && m_upPressed) {
        ++m_repeat.count;
        emit ValueUp();
    } else if (m_downPressed) {
        ++m_repeat.count;
        emit ValueDown();
    }
    m_repeat.afterTick();
}

void CIParamControlCtrl::OnMouseMove(QMouseEvent* e)
{
    if (!m_tracking)
        return;
    if (!(e->buttons() & Qt::LeftButton)) {
        // Released where the control did not see it.
        m_repeat.stop();
        m_upPressed = m_downPressed = m_stepPressed = false;
        m_tracking = false;
        InvalidateControl();
        return;
    }
    const QPoint pt = e->position().toPoint();
    auto follow = [&](bool& pressed, const QRect& r, bool arrow) {
        const bool inside = r.contains(pt);
        // Moves that do not cross the edge of the button must not restart the timer, or a moving
        // hand would hold up the repeat.
        if (inside == pressed)
            return;
        pressed = inside;
        InvalidateControl();
        // A return of the pointer begins the slow phase again.
        if (arrow && !inside)
            m_repeat.restart();
    };
    switch (m_pressedButton) {
    case ipUpButton: follow(m_upPressed, m_upRect, true); break;
    case ipDownButton: follow(m_downPressed, m_downRect, true); break;
    case ipStepButton: follow(m_stepPressed, m_stepRect, false); break;
    }
}

void CIParamControlCtrl::OnMouseRelease(QMouseEvent* e)
{
    // The right button needs neither m_enabled nor an earlier press, and its release leaves a held
    // left press running.
    if (e->button() == Qt::RightButton) {
        const QPoint pt = e->position().toPoint();
        if (m_upRect.contains(pt))
            emit RightClick(ipUpButton);
        else if (m_downRect.contains(pt))
            emit RightClick(ipDownButton);
        else if (m_stepRect.contains(pt))
            emit RightClick(ipStepButton);
        return;
    }
    if (e->button() != Qt::LeftButton || !m_tracking)
        return;
    // Read before endPress clears the flag. The event comes after the cleanup, so its handler
    // meets a control at rest.
    const bool step = m_pressedButton == ipStepButton && m_stepPressed;
    endPress();
    if (step)
        emit StepChange();
}

void CIParamControlCtrl::endPress()
{
    m_upPressed = m_downPressed = m_stepPressed = false;
    m_repeat.stop();
    m_tracking = false;
    ReleaseCapture();
    InvalidateControl();
}

// A lost capture cancels the press: no StepChange follows, even with the pointer over the step
// button.
void CIParamControlCtrl::OnCaptureLost() { endPress(); }

} // namespace graven

#include "moc_paramcontrol.cpp"
