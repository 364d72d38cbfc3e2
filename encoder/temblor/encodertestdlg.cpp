/*
 * Shows a running encoder coordinate and asks the operator to accept or refuse it. Form_Load fixes
 * the factor and print format, clears the counter and then starts the polling thread, which runs
 * PollCycle. PollCycle adds up counter steps in atomics and posts finished text to the window
 * thread, where the label is set. Yes, No and an unplugged encoder meet in end(), which stores the
 * result that DoModal returns once the form has closed.
 */
#include "encodertestdlg.h"

#include "appletdialog.h"
#include "encoderlistdlg.h"

#include <forms/dialogunits.h>

#include <QMetaObject>
#include <QWidget>

namespace temblor {

// Below 1 the decimals grow until the last one is no coarser than the factor: 0.05 passes 0.1 and
// stops at 0.01, so n is 2 and the format "%4.2f mm".
QString CoordinateFormat(float factor, bool inch)
{
    const char* unit = inch ? "in" : "mm";
    if (factor >= 1)
        return QStringLiteral("%3.1f ") + QLatin1String(unit);
    int n = 0;
    double p = 1;
    // The limit of 30 ends the loop for a zero factor, which p would not reach.
    do {
        p *= 0.1;
        ++n;
    } while (p > factor && n < 30);
    // arg() fills the lowest-numbered marker first; n + 2 is at least 3, so the number written by
    // the first call is not mistaken for the place of %2.
    return QStringLiteral("%%1.%2f ").arg(n + 2).arg(n) + QLatin1String(unit);
}

void CEncoderTestDlg::design()
{
    const forms::DialogUnits du(designDialogFrame(*this, QStringLiteral("Encoder Test")));
    du.resize(*this, 186, 85);

    auto* title = add<forms::Label>(QStringLiteral("lblTitle"));
    title->setCaption(QStringLiteral("Encoder Coordinate:"));
    du.place(title, 7, 3, 107, 9);
    m_coordinate = add<forms::Label>(QStringLiteral("lblCoordinate"));
    m_coordinate->setAlignment(2);
    m_coordinate->setBorderStyle(1);
    forms::FontDesc big;
    big.Name = QStringLiteral("Arial");
    big.Size = 15;
    big.Bold = true;
    big.Weight = 700;
    m_coordinate->setFont(big);
    du.place(m_coordinate, 7, 14, 108, 19);
    m_reset = add<forms::CommandButton>(QStringLiteral("btnReset"));
    m_reset->setCaption(QStringLiteral("&Reset"));
    du.place(m_reset, 125, 15, 46, 17);
    auto* hint = add<forms::Label>(QStringLiteral("lblHint"));
    hint->setCaption(QStringLiteral(
        "Click on Yes if the shown coordinate is correct.\nClick on No to recalibrate the Encoder."));
    du.place(hint, 7, 49, 169, 17);
    m_yes = add<forms::CommandButton>(QStringLiteral("btnYes"));
    m_yes->setCaption(QStringLiteral("&Yes"));
    m_yes->setDefault(true);
    du.place(m_yes, 7, 68, 50, 14);
    m_no = add<forms::CommandButton>(QStringLiteral("btnNo"));
    m_no->setCaption(QStringLiteral("&No"));
    m_no->setCancel(true);
    du.place(m_no, 129, 68, 50, 14);
    m_timer = add<forms::Timer>(QStringLiteral("tmrFront"));
    m_timer->setEnabled(false);

    connect(m_reset, &forms::CommandButton::Click, this, [this] { OnReset(); });
    connect(m_yes, &forms::CommandButton::Click, this, [this] { end(IDOK); });
    connect(m_no, &forms::CommandButton::Click, this, [this] { end(IDCANCEL); });
    connect(m_timer, &forms::Timer::Tick, this, [this] {
        if (Visible() && window() && !window()->isActiveWindow())
            window()->activateWindow();
    });
}

void CEncoderTestDlg::Form_Load()
{
    m_timer->setInterval(50);
    m_timer->setEnabled(true);
    if (!m_name.isEmpty())
        setCaption(QStringLiteral("Encoder Test - ") + m_name);
    m_shownFactor = m_inch ? m_factor * 0.03937008f : m_factor;
    m_format = CoordinateFormat(m_shownFactor, m_inch);
    encoder::ResetEncoderCounter(m_type);
    m_total = 0;
    m_last = 0;
    m_coordinate->setCaption(QString::asprintf(qPrintable(m_format), 0.0));
    // Started last because PollCycle reads m_format and m_shownFactor, plain members set above.
    m_thread.start([this] { return PollCycle(); });
}

int CEncoderTestDlg::DoModal()
{
    // Preset so that closing without a button counts as No.
    m_result = IDCANCEL;
    Show(forms::vbModal);
    return m_result;
}

bool CEncoderTestDlg::PollCycle()
{
    // The polling thread: ports and atomics; the window gets posted messages.
    if (!encoder::ReadEncoderConnected(m_type)) {
        // Queued, because end() unloads the form and Form_Unload stops this very thread.
        QMetaObject::invokeMethod(this, [this] { end(IDCANCEL); }, Qt::QueuedConnection);
        return false;
    }
    const uint32_t now = encoder::ReadEncoderCounter(m_type);
    m_total += encoder::CounterStep(m_type, uint32_t(m_last.load()), now);
    m_last = int32_t(now);
    // 6000 steps at 0.05 come out as 300.00 mm.
    const QString text = QString::asprintf(qPrintable(m_format), double(float(m_total.load()) * m_shownFactor));
    QMetaObject::invokeMethod(this, [this, text] {
        if (m_coordinate)
            m_coordinate->setCaption(text);
    }, Qt::QueuedConnection);
    return true;
}

void CEncoderTestDlg::OnReset()
{
    encoder::ResetEncoderCounter(m_type);
    m_total = 0;
    m_last = 0;
}

void CEncoderTestDlg::end(int result)
{
    // A posted end can arrive after a button has closed the form; the result stored then stays.
    if (!isLoaded())
        return;
    m_result = result;
    Unload();
}

void CEncoderTestDlg::Form_Unload(int&)
{
    m_timer->setEnabled(false);
    m_thread.stop();
}

} // namespace temblor

#include "moc_encodertestdlg.cpp"
