/*
 * Finds the length of one encoder step by having the operator move the encoder over a known
 * distance. The state is 1 while waiting at the zero point and 2 while counting; the buttons
 * change it and the polling thread reads it. The thread only sums steps and sets atomic marks, the
 * timer turns those marks into drawing on an off-screen image, and the paint event copies that
 * image to the window. A positive count is passed to the test dialog, whose answer decides between
 * ending and starting over. Unloading stops the timer, the thread and the keyboard hook.
 */
#include "calibratedlg.h"

#include "encoderlistdlg.h"
#include "pictures.h"

#include <forms/msgbox.h>
#include <forms/screen.h>
#include <gdi/font.h>
#include <gdi/textcapture.h>

#include <QApplication>
#include <QMetaObject>
#include <QPainter>
#include <QWidget>

namespace temblor {

namespace {

const QString kCaption = QStringLiteral("Calibrate Encoder");
const QString kIncorrect = QStringLiteral("Incorrect calibration results. Please repeat calibration.");
const QString kIncorrectTitle = QStringLiteral("Encoder Calibration");

// The layout in pixels.
constexpr int kClientWidth = 310;
constexpr int kStepTop = 215, kStepWidth = 100, kStepHeight = 30;
constexpr int kRestartWidth = 70;
constexpr int kCancelWidth = 75, kCancelHeight = 23;
// This is 230 + 30 + 23 + 5 = 288, which puts the top of Cancel at 288 - 5 - 23 = 260, below the
// etched line at 252 and 253.
constexpr int kClientHeight = 230 + kStepHeight + kCancelHeight + 5;
const QPoint kPanelAt(5, 5), kSceneAt(5, 57), kWarningAt(69, 112), kArrowAt(106, 99);
// The arrow is part of the scene picture. kArrowAt is this corner moved by kSceneAt (5 + 101 =
// 106, 57 + 42 = 99), so moving the scene means changing kArrowAt too.
const QRect kArrowInScene(101, 42, 104, 22);

} // namespace

CCalibrateDlg::CCalibrateDlg() = default;

// The polling work uses this object, so it has to stop before the members go.
CCalibrateDlg::~CCalibrateDlg() { m_thread.stop(); }

void CCalibrateDlg::design()
{
    designDialogFrame(*this, kCaption);
    setScaleMode(forms::vbPixels);
    // The form's own size is given in twips, 15 to a pixel, although its controls are placed in
    // pixels: 310 pixels become 4650.
    Move(Left(), Top(), kClientWidth * 15.0, kClientHeight * 15.0);

    forms::FontDesc big;
    big.Name = QStringLiteral("Arial");
    big.Size = 15;
    big.Bold = true;
    big.Weight = 700;
    m_step1 = add<forms::CommandButton>(QStringLiteral("btnStep1"));
    m_step1->setCaption(QStringLiteral("Step &1"));
    m_step1->setFont(big);
    m_step1->Move(5, kStepTop, kStepWidth, kStepHeight);
    m_step2 = add<forms::CommandButton>(QStringLiteral("btnStep2"));
    m_step2->setCaption(QStringLiteral("Step &2"));
    m_step2->setFont(big);
    m_step2->Move(205, kStepTop, kStepWidth, kStepHeight);
    // Its left edge comes to (5 + 100 + 205 - 70) / 2 = 120, which leaves 15 pixels to each Step
    // button.
    m_restart = add<forms::CommandButton>(QStringLiteral("btnRestart"));
    m_restart->setCaption(QStringLiteral("&Restart"));
    // Centred between the two Step buttons, on their row.
    m_restart->Move((5 + kStepWidth + 205 - kRestartWidth) / 2, kStepTop, kRestartWidth, kStepHeight);
    m_cancel = add<forms::CommandButton>(QStringLiteral("btnCancel"));
    m_cancel->setCaption(QStringLiteral("Cancel"));
    m_cancel->setCancel(true);
    m_cancel->Move(kClientWidth - 5 - kCancelWidth, kClientHeight - 5 - kCancelHeight, kCancelWidth, kCancelHeight);
    m_timer = add<forms::Timer>(QStringLiteral("tmrCalibrate"));
    m_timer->setEnabled(false);

    connect(m_step1, &forms::CommandButton::Click, this, [this] { OnStep1(); });
    connect(m_step2, &forms::CommandButton::Click, this, [this] { OnStep2(); });
    connect(m_restart, &forms::CommandButton::Click, this, [this] { OnRestart(); });
    connect(m_cancel, &forms::CommandButton::Click, this, [this] { end(IDCANCEL); });
    connect(m_timer, &forms::Timer::Tick, this, [this] { OnTimer(); });
}

// Sets up each run from the beginning, since the same dialog object can be run again with another
// name, unit or counter type. The thread and the timer start last, when all they read is in place.
void CCalibrateDlg::Form_Load()
{
    if (!m_name.isEmpty())
        setCaption(kCaption + QStringLiteral(" - ") + m_name);

    // The pictures, and the scene with its texts, in memory.
    m_panel = LoadAppletPicture(kPanelBitmap);
    m_scene = LoadAppletPicture(kSceneBitmap);
    m_warning = LoadAppletPicture(kWarningBitmap);
    m_check = LoadAppletPicture(kCheckIcon);
    m_arrow = LoadAppletPicture(kArrowIcon);
    // The unit text depends on this run, so the labels go onto the picture just loaded and not
    // onto one lettered before.
    m_scene = gdi::lettered(m_scene, [this](QPainter& p) {
        forms::FontDesc f;
        f.Name = QStringLiteral("Arial");
        f.Size = 10;
        f.Bold = true;
        f.Weight = 700;
        p.setFont(gdi::toQFont(f, 96));
        p.setPen(Qt::black);
        const int line = p.fontMetrics().height();
        // Here x is the middle of a box 120 pixels wide: 51 gives a box from -9 to 110 in the
        // scene.
        const auto centred = [&](int x, int y, const QString& text) {
            p.drawText(QRect(x - 60, y, 120, line), Qt::AlignHCenter | Qt::AlignTop, text);
        };
        centred(51, 104, QStringLiteral("Zero Point"));
        centred(251, 104, QStringLiteral("End Point"));
        centred(251, 104 + line, m_inch ? QStringLiteral("(+12 in)") : QStringLiteral("(+300 mm)"));
    });
    m_screen = QImage(kClientWidth, kClientHeight, QImage::Format_RGB32);
    m_screen.fill(QColor(0xC0, 0xC0, 0xC0));

    m_step2->setEnabled(false);
    m_restart->setEnabled(false);
    m_step1->setEnabled(true);
    setDefaultLook(m_step1);
    m_step1->TrySetFocus();
    m_state = 1;
    m_total = 0;
    m_last = 0;
    m_reverse = false;
    m_redraw = false;
    m_steady = true;
    m_blink = false;
    m_message = false;
    m_warningShown = false;
    drawPanel();
    drawScene();

    // Enter does nothing here: the hook takes it while this dialog is in front.
    m_enterHook = std::make_unique<forms::KeyboardHook>([this](int vk, bool) {
        // Enter is left alone while a different modal window is the active one.
        return vk == forms::vbKeyReturn && isLoaded() && QApplication::activeModalWidget() == window();
    });

    // Centred on the screen.
    Move((forms::Screen.Width() - Width()) / 2, (forms::Screen.Height() - Height()) / 2);

    // Must be true before polling starts to count, because PollCycle does nothing while it is
    // false.
    m_visible = true;
    m_thread.start([this] { return PollCycle(); });
    m_timer->setInterval(150);
    m_timer->setEnabled(true);
}

int CCalibrateDlg::DoModal()
{
    // Step 1 takes the focus once the window is up.
    return runModal([this] {
        if (isLoaded() && m_step1->Enabled())
            m_step1->TrySetFocus();
    });
}

// One round of polling. It answers true to go on, also while the window is hidden for the test,
// when it leaves the board alone; it answers false once the encoder is gone.
bool CCalibrateDlg::PollCycle()
{
    // The polling thread: ports and atomics only; the window gets a posted end.
    if (!m_visible)
        return true;
    if (!encoder::ReadEncoderConnected(m_type)) {
        // Queued because end unloads the window, which belongs to the window thread, and unloading
        // in turn stops this thread.
        QMetaObject::invokeMethod(this, [this] { end(IDCANCEL); }, Qt::QueuedConnection);
        return false;
    }
    int32_t step = 0;
    if (m_state == 2) {
        const uint32_t now = encoder::ReadEncoderCounter(m_type);
        step = encoder::CounterStep(m_type, uint32_t(m_last.load()), now);
        const int32_t total = m_total += step;
        // Only a net movement behind the zero point counts as reverse. From 10, a step of -4
        // leaves 6 and no warning; from 2, a step of -5 gives -3 and sets the mark. Standing still
        // at -3 keeps it, but a step of +1 clears it although the total is still -2.
        if (step <= 0 && total < 0) {
            m_reverse = true;
        } else {
            // The warning has to be wiped from the image, which is left to the timer.
            if (m_reverse)
                m_redraw = true;
            m_reverse = false;
        }
        m_last = int32_t(now);
    }
    // Unsteady only while counting forwards, which is what makes the arrow blink.
    m_steady = !(m_state == 2 && step > 0);
    return true;
}

void CCalibrateDlg::OnTimer()
{
    // Brings the dialog back to the front, except while its own message box is open, which would
    // otherwise lose the activation.
    if (!m_message && Visible() && window() && !window()->isActiveWindow())
        window()->activateWindow();
    // Reading and clearing in one step keeps a request that the thread makes at the same moment.
    // The scene is drawn first, so that the warning or the arrow lands on top of it.
    if (m_redraw.exchange(false))
        drawScene();
    if (m_reverse) {
        drawWarning();
    } else if (m_steady) {
        drawArrow(true);
    } else {
        m_blink = !m_blink;
        drawArrow(m_blink);
    }
    update();
}

void CCalibrateDlg::OnStep1()
{
    encoder::ResetEncoderCounter(m_type);
    m_last = 0;
    m_total = 0;
    m_reverse = false;
    // Set after the counter, the last reading and the total are zero, since the thread starts
    // counting as soon as it sees 2. A stale last reading would show up as a false first step.
    m_state = 2;
    drawPanel();
    update();
    m_step2->setEnabled(true);
    setDefaultLook(m_step2);
    m_step2->TrySetFocus();
    m_restart->setEnabled(true);
    // Disabled only after the focus has moved to Step 2, as disabling the focused button would
    // send the focus elsewhere.
    m_step1->setEnabled(false);
}

void CCalibrateDlg::OnStep2()
{
    // Read once, so that the factor and the check below use the same count while the thread may
    // still be adding.
    const int32_t total = m_total;
    // 12 inches are 304.8 mm, so the factor is in millimetres for either unit: 6000 steps over 300
    // mm give 0.05. It is used only when the total is positive.
    const float factor = (m_inch ? 304.8f : 300.0f) / float(total);

    m_timer->setEnabled(false);
    m_state = 1;
    m_steady = true;
    if (m_reverse.exchange(false))
        m_redraw = true;
    showReady();

    if (total > 0) {
        m_testDlg.m_factor = factor;
        m_testDlg.m_type = m_type;
        m_testDlg.m_name = m_name;
        m_testDlg.m_inch = m_inch;
        // The window only: hiding the form would end its modal run.
        m_visible = false;
        window()->hide();
        const int answer = m_testDlg.DoModal();
        // The modal test runs an event loop, in which an end posted by the polling thread can
        // unload this dialog.
        if (!isLoaded())
            return;
        if (answer == IDOK) {
            m_factor = factor;
            end(IDOK);
            return;
        }
        // The factor was not confirmed, so the operator is back at Step 1 with the state already
        // at 1.
        window()->show();
        m_visible = true;
        m_timer->setEnabled(true);
        return;
    }
    m_message = true;
    // Nothing counted and a net movement backwards alike.
    forms::MsgBox(kIncorrect, forms::vbCritical, kIncorrectTitle);
    m_message = false;
    // The dialog may have been unloaded while the message was open, and its timer must then stay
    // off.
    if (isLoaded())
        m_timer->setEnabled(true);
}

// Leaves the counter and the old total as they are; the next Step 1 clears both before counting
// resumes.
void CCalibrateDlg::OnRestart()
{
    if (m_reverse)
        m_redraw = true;
    m_steady = true;
    m_reverse = false;
    m_state = 1;
    showReady();
}

// Moves the default mark to one Step button and takes it from the other. With Enter taken by the
// hook, the mark only guides the eye.
void CCalibrateDlg::setDefaultLook(forms::CommandButton* b)
{
    for (forms::CommandButton* c : {m_step1, m_step2})
        if (c != b)
            c->setDefault(false);
    b->setDefault(true);
    m_defaultLook = b;
}

void CCalibrateDlg::drawPanel()
{
    QPainter p(&m_screen);
    // Painting the whole panel first wipes the icons of the previous state.
    p.drawImage(kPanelAt, m_panel);
    // Beside the first line, and beside the second once Step 1 is done; the
    // panel's two lines leave 16 pixels of height for each icon.
    const QRect first(29, 13, 16, 16), second(29, 31, 16, 16);
    if (m_state == 1) {
        p.drawImage(first, m_arrow);
    } else {
        p.drawImage(first, m_check);
        p.drawImage(second, m_arrow);
    }
}

void CCalibrateDlg::drawScene()
{
    QPainter p(&m_screen);
    p.drawImage(kSceneAt, m_scene);
    m_warningShown = false;
}

void CCalibrateDlg::drawWarning()
{
    QPainter p(&m_screen);
    p.drawImage(kWarningAt, m_warning);
    m_warningShown = true;
}

// Shows the arrow by copying its part of the scene back, and hides it by covering the same 104 by
// 22 pixels with white.
void CCalibrateDlg::drawArrow(bool shown)
{
    QPainter p(&m_screen);
    if (shown)
        p.drawImage(kArrowAt, m_scene, kArrowInScene);
    else
        p.fillRect(QRect(kArrowAt, kArrowInScene.size()), Qt::white);
}

void CCalibrateDlg::update()
{
    if (QWidget* w = client())
        w->update();
}

// Lists the pictures in the order they are painted, with their places in the client area.
std::vector<forms::Form::ShownPicture> CCalibrateDlg::shownPictures() const
{
    std::vector<ShownPicture> shown{{m_panel, QRect(kPanelAt, m_panel.size())},
                                    {m_scene, QRect(kSceneAt, m_scene.size())}};
    if (m_warningShown)
        shown.push_back({m_warning, QRect(kWarningAt, m_warning.size())});
    return shown;
}

void CCalibrateDlg::Form_Paint()
{
    QWidget* w = client();
    if (!w)
        return;
    QPainter p(w);
    p.drawImage(0, 0, m_screen);
    // The etched line 7 pixels below Step 1.
    const int y = kStepTop + kStepHeight + 7;
    p.setPen(w->palette().color(QPalette::Dark));
    p.drawLine(3, y, kClientWidth - 1, y);
    p.setPen(w->palette().color(QPalette::Light));
    p.drawLine(3, y + 1, kClientWidth - 1, y + 1);
}

// Back at the zero point: the pictures redrawn, Step 1 to press next.
void CCalibrateDlg::showReady()
{
    drawPanel();
    drawScene();
    update();
    m_restart->setEnabled(false);
    m_step1->setEnabled(true);
    setDefaultLook(m_step1);
    m_step1->TrySetFocus();
    // Last, for the same reason as in OnStep1: the focus has already moved to Step 1.
    m_step2->setEnabled(false);
}

// Leaves Cancel untouched, so closing is not refused here, and keeps a result that end has already
// set.
void CCalibrateDlg::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box is Cancel.
    if (!ending())
        m_result = IDCANCEL;
}

void CCalibrateDlg::Form_Unload(int&)
{
    m_visible = false;
    m_timer->setEnabled(false);
    m_thread.stop();
    m_enterHook.reset();
}

} // namespace temblor

#include "moc_calibratedlg.cpp"
