/*
 * Turns the readings of an encoder counter board into a position and watches whether an encoder is
 * plugged in. Calls from a host enter through CRondel, which forwards them to CRondelCtrl on the
 * window thread's side. InitProperties finds the board and the records password first, since
 * selection and monitoring depend on both. A write of either monitor property starts or stops the
 * polling thread; PollCycle adds steps to an atomic total, which Position multiplies by the
 * selected factor. The connection state goes the other way as a queued call to OnConnectState.
 */
#include "rondelctrl.h"

#include <forms/controls.h>
#include <forms/handles.h>

#include <QComboBox>
#include <QPainter>
#include <QWidget>

namespace rondel {

using encoder::EncoderCounterType;

// These forwarders are function try blocks, so COM_CATCH also covers a failure inside control()
// and the refusals that the control's own methods raise in design mode.
QString CRondel::EncoderName() const try { return control().EncoderName(); } COM_CATCH
vb::Bool CRondel::CoorMonitor() const try { return vb::Bool(control().CoorMonitor()); } COM_CATCH
void CRondel::setCoorMonitor(vb::Bool on) try { control().setCoorMonitor(bool(on)); } COM_CATCH
vb::Bool CRondel::ConnectMonitor() const try { return vb::Bool(control().ConnectMonitor()); } COM_CATCH
void CRondel::setConnectMonitor(vb::Bool on) try { control().setConnectMonitor(bool(on)); } COM_CATCH
vb::Bool CRondel::EncoderConnected() const try { return vb::Bool(control().EncoderConnected()); } COM_CATCH
float CRondel::Position() const try { return control().Position(); } COM_CATCH
void CRondel::AttachCombo(int32_t hWnd) try { control().AttachCombo(hWnd); } COM_CATCH
void CRondel::SelectEncoder(const QString& name) try { control().SelectEncoder(name); } COM_CATCH
void CRondel::ResetCounter() try { control().ResetCounter(); } COM_CATCH

QImage RondelIcon()
{
    // An encoder wheel on its shaft, with the measuring wheel's tread.
    QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before anything is painted.
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0), 1.5));
    p.setBrush(QColor(0x40, 0x60, 0xA0));
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1.5));
    // Twelve marks, 30 degrees apart, run from radius 7.5 to 11 and so stay inside the wheel's
    // radius of 12. Saving and restoring keeps the rotations from adding up: i = 3 turns the
    // upright mark by 90 degrees, to the right-hand side.
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(16, 16);
        p.rotate(i * 30);
        p.drawLine(QPointF(0, -7.5), QPointF(0, -11));
        p.restore();
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawEllipse(QPointF(16, 16), 3, 3);
    return icon;
}

CRondelCtrl::CRondelCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this)
{
}

CRondelCtrl::~CRondelCtrl()
{
    // The thread runs PollCycle on this object, so it is stopped while the members are still
    // whole.
    StopMonitorThread();
    if (m_comboSelection)
        QObject::disconnect(m_comboSelection);
}

void CRondelCtrl::DoPropExchange(forms::PropExchange& px)
{
    // Loaded values start no thread: only a write of either property does.
    px.setVersion(1, 0);
    // The flags are atomics and cannot be bound as plain bool, so the exchange works on copies.
    // They go back only when loading; saving leaves the flags alone.
    bool coor = m_coorMonitor, connect = m_connectMonitor;
    px.exchange("CoorMonitor", coor, false);
    px.exchange("ConnectMonitor", connect, false);
    if (px.isLoading()) {
        m_coorMonitor = coor;
        m_connectMonitor = connect;
    }
}

void CRondelCtrl::InitProperties()
{
    // What the original does when its window is made.
    m_connected = false;
    m_icon = RondelIcon();
    m_factor = kDefaultFactor;
    m_name = QString::fromLatin1(kDefaultEncoderName);
    // Found once here; counting, selection and the thread all test this value for NoBoard later.
    m_counterType = encoder::DetectEncoderBoard();
    // StartMonitorThread uses this stored mode, while the property checks ask the ambient mode
    // again on each call.
    m_userMode = AmbientUserMode();
    m_password.clear();
    // The password must be ready before loadRecordsOnce first runs, because the records are not
    // read a second time.
    if (m_userMode)
        if (const std::optional<QString> owner = encoder::ReadOwnerText())
            m_password = encoder::RecordPassword(*owner);
    OnSize();
}

void CRondelCtrl::OnSize()
{
    // The control has a fixed size. The comparison also ends the matter if resize leads back into
    // this method.
    if (widget() && widget()->size() != QSize(32, 32))
        widget()->resize(32, 32);
}

void CRondelCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    const QColor face = widget()->palette().color(QPalette::Button);
    p.fillRect(bounds, face);
    // A bump edge: raised outside, sunken inside.
    const QRect r = bounds.adjusted(0, 0, -1, -1);
    // The second colour is drawn last and so takes the two corners that both pairs of lines share.
    auto frame = [&](const QRect& q, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(q.topLeft(), q.topRight());
        p.drawLine(q.topLeft(), q.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(q.bottomLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomRight());
    };
    frame(r, face.lighter(150), face.darker(160));
    frame(r.adjusted(1, 1, -1, -1), face.darker(160), face.lighter(150));
    // The image is transparent around the wheel, which spans about 4 to 28, so the face colour and
    // the edge stay visible.
    p.drawImage(QPoint(0, 0), m_icon);
}

void CRondelCtrl::requireUserModeGet() const
{
    if (!AmbientUserMode())
        GetNotSupported();
}

void CRondelCtrl::requireUserModeSet() const
{
    if (!AmbientUserMode())
        SetNotSupported();
}

QString CRondelCtrl::EncoderName() const
{
    requireUserModeGet();
    // An empty result can be passed straight back to SelectEncoder, which selects the default for
    // an empty name.
    return m_name == QLatin1String(kDefaultEncoderName) ? QString() : m_name;
}

bool CRondelCtrl::CoorMonitor() const
{
    requireUserModeGet();
    return m_coorMonitor;
}

void CRondelCtrl::setCoorMonitor(bool on)
{
    requireUserModeSet();
    // The flag is stored first because StartMonitorThread decides from both flags. Total and last
    // reading are kept, so the first count after switching on includes what the counter moved
    // meanwhile.
    m_coorMonitor = on;
    StartMonitorThread();
}

bool CRondelCtrl::ConnectMonitor() const
{
    requireUserModeGet();
    return m_connectMonitor;
}

void CRondelCtrl::setConnectMonitor(bool on)
{
    requireUserModeSet();
    m_connectMonitor = on;
    StartMonitorThread();
}

bool CRondelCtrl::EncoderConnected() const
{
    requireUserModeGet();
    // m_connected keeps its last value when watching ends, so the other two conditions hide a
    // state that is no longer followed.
    return m_connectMonitor && m_counterType != EncoderCounterType::NoBoard && m_connected;
}

float CRondelCtrl::Position() const
{
    requireUserModeGet();
    // The total is kept in steps, so selecting another encoder rescales what was already counted:
    // -16 steps give -8 at factor 0.5 and -1.6 at 0.1.
    return m_coorMonitor ? float(m_total.load()) * m_factor : 0.0f;
}

void CRondelCtrl::loadRecordsOnce()
{
    if (m_recordsRead)
        return;
    m_records = encoder::LoadEncoderRecords(m_password);
    // Set after the load, so an exception leaves the next call to try again, while an empty list
    // counts as read.
    m_recordsRead = true;
}

void CRondelCtrl::selectDefault()
{
    m_name = QString::fromLatin1(kDefaultEncoderName);
    m_factor = kDefaultFactor;
}

void CRondelCtrl::selectComboEntry(int index)
{
    // Nothing happens without a combo box or for an index outside the list, so callers need not
    // check. QComboBox::activated is not emitted for changes made in code, so this does not come
    // back through OnComboSelection.
    if (m_combo && index >= 0 && index < m_combo->ListCount())
        m_combo->setListIndex(index);
}

void CRondelCtrl::AttachCombo(int hWnd)
{
    if (m_combo)
        return;
    auto* combo = qobject_cast<forms::ComboBox*>(forms::controlFromHWnd(hWnd));
    if (!combo)
        return;
    m_combo = combo;
    // The user's selection changes (not those made in code) reach the
    // control as a posted message, as the subclassed combo box posts them.
    if (auto* box = qobject_cast<QComboBox*>(combo->widget()))
        m_comboSelection = QObject::connect(box, &QComboBox::activated, this, [this](int) {
            if (!m_combo)
                return;
            // The index is captured now and travels by value; the selection itself changes when
            // the event loop runs the queued call. That call is dropped if the control is
            // destroyed first.
            const int index = m_combo->ListIndex();
            QMetaObject::invokeMethod(this, [this, index] { OnComboSelection(index); }, Qt::QueuedConnection);
        });
    combo->Clear();
    // Default must be the first entry, because index 0 stands for it throughout this class.
    combo->AddItem(QString::fromLatin1(kDefaultEncoderName));
    loadRecordsOnce();
    if (!m_records.empty() && m_counterType != EncoderCounterType::NoBoard) {
        for (encoder::EncoderRecord& r : m_records) {
            combo->AddItem(r.name);
            // NewIndex refers to the entry just added, so it is read before the next AddItem.
            r.listIndex = combo->NewIndex();
        }
        // The combo box's own search: the first entry that begins with the
        // text, without regard to case.
        int found = 0;
        // With Default, ABC and Wheel listed and "Wheel" selected earlier, this finds 2; without a
        // match, 0 remains.
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->List(i).startsWith(m_name, Qt::CaseInsensitive)) {
                found = i;
                break;
            }
        selectComboEntry(found);
    } else {
        selectDefault();
        selectComboEntry(0);
        combo->setEnabled(false);
        if (combo->widget())
            combo->widget()->update();
    }
}

void CRondelCtrl::OnComboSelection(int index)
{
    if (index == 0) {
        selectDefault();
        return;
    }
    // Records are matched by their stored row, not by their place in m_records. An index of -1, or
    // one that no record holds, leaves the selection unchanged.
    for (const encoder::EncoderRecord& r : m_records)
        if (r.listIndex == index && index > 0) {
            m_name = r.name;
            m_factor = r.factor;
            return;
        }
}

void CRondelCtrl::SelectEncoder(const QString& encoderName)
{
    loadRecordsOnce();
    const QString name = encoderName.trimmed();
    // The whole name must match here, apart from case and outer spaces: " abc " selects "ABC" and
    // takes over the record's spelling. An unknown or empty name, or a missing board, falls
    // through to the default.
    if (!m_records.empty() && !name.isEmpty() && m_counterType != EncoderCounterType::NoBoard) {
        const QString lower = name.toLower();
        for (const encoder::EncoderRecord& r : m_records)
            if (r.name.toLower() == lower) {
                m_name = r.name;
                m_factor = r.factor;
                selectComboEntry(r.listIndex);
                return;
            }
    }
    selectDefault();
    selectComboEntry(0);
}

void CRondelCtrl::ResetCounter()
{
    if (m_counterType != EncoderCounterType::NoBoard)
        encoder::ResetEncoderCounter(m_counterType);
    // The last reading is cleared along with the board's counter. Had it stayed at 1000, the next
    // reading of 0 would count as 1000 steps back.
    m_last = 0;
    m_total = 0;
}

// Brings the thread into line with the two flags, so despite its name it also stops it. It runs
// while at least one flag is on, and the running() checks make repeated writes harmless.
void CRondelCtrl::StartMonitorThread()
{
    if (!m_userMode || m_counterType == EncoderCounterType::NoBoard)
        return;
    const bool wanted = m_coorMonitor || m_connectMonitor;
    if (wanted && !m_thread.running())
        m_thread.start([this] { return PollCycle(); });
    else if (!wanted && m_thread.running())
        StopMonitorThread();
}

void CRondelCtrl::StopMonitorThread() { m_thread.stop(); }

bool CRondelCtrl::PollCycle()
{
    // Runs in the polling thread: ports and atomics only.
    if (m_connectMonitor) {
        const bool connected = encoder::ReadEncoderConnected(m_counterType);
        // m_connected is no atomic and belongs to the window thread, so the reading is handed over
        // by a queued call.
        QMetaObject::invokeMethod(this, [this, connected] { OnConnectState(connected); }, Qt::QueuedConnection);
    }
    if (m_coorMonitor) {
        const uint32_t now = encoder::ReadEncoderCounter(m_counterType);
        // CounterStep allows for the wrap: from 0 to 0x3FF0 on the 14-bit counter is -16, where
        // plain subtraction would give 16368.
        const int32_t step = encoder::CounterStep(m_counterType, uint32_t(m_last.load()), now);
        m_last = int32_t(now);
        m_total += step;
    }
    return true;
}

void CRondelCtrl::OnConnectState(bool connected)
{
    if (connected == m_connected)
        return;
    // Stored before the signal, so a handler that reads EncoderConnected gets the new state. As
    // the state starts false, an encoder absent from the start raises nothing.
    m_connected = connected;
    emit ConnectChanged();
}

} // namespace rondel

#include "moc_rondelctrl.cpp"
