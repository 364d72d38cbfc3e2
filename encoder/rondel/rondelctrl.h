#pragma once
// The encoder position control (see interface/rondel.h). The polling thread
// touches no window: it reads the board, keeps the count in atomics and posts
// the connection state to the control, which raises ConnectChanged on the
// window thread.
#include <encoder/common/board.h>
#include <encoder/common/polling.h>
#include <encoder/common/records.h>
#include <encoder/rondel/interface/rondel.h>
#include <forms/activex.h>
#include <forms/controlbase.h>
#include <forms/propertybag.h>

#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <atomic>

namespace forms {
class ComboBox;
}

namespace rondel {

class CRondelCtrl;

class CRondel : public forms::ControlObject<CRondelCtrl, _DRondel> {
public:
    QString EncoderName() const override;
    vb::Bool CoorMonitor() const override;
    void setCoorMonitor(vb::Bool on) override;
    vb::Bool ConnectMonitor() const override;
    void setConnectMonitor(vb::Bool on) override;
    vb::Bool EncoderConnected() const override;
    float Position() const override;
    void AttachCombo(int32_t hWnd) override;
    void SelectEncoder(const QString& encoderName) override;
    void ResetCounter() override;
};

// Icon 201: the control's face in the tool box and on its window.
QImage RondelIcon();

class CRondelCtrl : public forms::ControlBase, public forms::ControlWithObject<CRondel> {
    Q_OBJECT
    Q_PROPERTY(QString EncoderName READ EncoderName)
    Q_PROPERTY(bool CoorMonitor READ CoorMonitor WRITE setCoorMonitor)
    Q_PROPERTY(bool ConnectMonitor READ ConnectMonitor WRITE setConnectMonitor)
    Q_PROPERTY(bool EncoderConnected READ EncoderConnected)
    Q_PROPERTY(float Position READ Position)
    Q_CLASSINFO("dispid:EncoderName", "1")
    Q_CLASSINFO("dispid:CoorMonitor", "2")
    Q_CLASSINFO("dispid:ConnectMonitor", "3")
    Q_CLASSINFO("dispid:EncoderConnected", "4")
    Q_CLASSINFO("dispid:Position", "5")
    Q_CLASSINFO("dispid:AttachCombo", "6")
    Q_CLASSINFO("dispid:SelectEncoder", "7")
    Q_CLASSINFO("dispid:ResetCounter", "8")

public:
    CRondelCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~CRondelCtrl() override;

    QString EncoderName() const;
    bool CoorMonitor() const;
    void setCoorMonitor(bool on);
    bool ConnectMonitor() const;
    void setConnectMonitor(bool on);
    bool EncoderConnected() const;
    float Position() const;

    Q_INVOKABLE void AttachCombo(int hWnd);
    Q_INVOKABLE void SelectEncoder(const QString& EncoderName);
    Q_INVOKABLE void ResetCounter();

    // What the control found and holds (tests and the integration suite).
    encoder::EncoderCounterType counterType() const { return m_counterType; }
    bool monitorRunning() const { return m_thread.running(); }
    // Processor time of the polling thread so far, in seconds (benchmarks).
    double monitorCpuSeconds() const { return m_thread.cpuSeconds(); }
    int64_t monitorCycles() const { return m_thread.cycles(); }
    float factor() const { return m_factor; }
    const encoder::EncoderRecordList& records() const { return m_records; }

signals:
    void ConnectChanged();

protected:
    void DoPropExchange(forms::PropExchange& px) override;
    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnSize() override;

private:
    void requireUserModeGet() const;
    void requireUserModeSet() const;
    void loadRecordsOnce();
    void selectDefault();
    void selectComboEntry(int index);
    void StartMonitorThread();
    void StopMonitorThread();
    bool PollCycle();
    // The messages of the original's window: a selection of the combo box
    // (WM_USER) and the connection state from the thread (WM_USER + 1).
    void OnComboSelection(int index);
    void OnConnectState(bool connected);

    QString m_name;
    float m_factor = kDefaultFactor;
    encoder::EncoderRecordList m_records;
    bool m_recordsRead = false;
    encoder::EncoderCounterType m_counterType = encoder::EncoderCounterType::NoBoard;
    bool m_userMode = true;
    std::atomic<bool> m_coorMonitor{false}, m_connectMonitor{false};
    bool m_connected = false;
    std::atomic<int32_t> m_total{0}, m_last{0};
    encoder::PollingThread m_thread{encoder::PollingThread::Rule::Control};
    QString m_password; // empty: none could be built
    QPointer<forms::ComboBox> m_combo;
    QMetaObject::Connection m_comboSelection;
    QImage m_icon;
};

} // namespace rondel
