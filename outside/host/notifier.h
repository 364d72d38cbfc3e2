/*
 * Declares the object a module calls when it ends, turning that call into a count and a Qt signal.
 * HostShell connects to the signal queued, so the module is released only after its call returns.
 */
#pragma once
// The host's notifier (see interface/host.h).
#include <outside/host/interface/host.h>

#include <QObject>

namespace sorvikhost {

class Notifier : public QObject, public com::Object<_HostNotifier> {
    Q_OBJECT
    Q_PROPERTY(int32_t EndedCount READ EndedCount)
    Q_CLASSINFO("dispid:ModuleEnded", "1")
    Q_CLASSINFO("dispid:EndedCount", "2")

public:
    Q_INVOKABLE void ModuleEnded() override;
    int32_t EndedCount() const override { return ended_; }

signals:
    void Ended();

private:
    int32_t ended_ = 0;
};

} // namespace sorvikhost
