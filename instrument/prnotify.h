#pragma once
// The instrument's notification object: the host creates it, handles
// Notification and hands it to the instrument, which raises codes on it.
#include "interface/dravik36.h"

#include <QObject>

namespace dravik36 {

class PRNotify : public QObject, public com::Object<_PRNotify> {
    Q_OBJECT
    Q_CLASSINFO("dispid:Notification", "1")

public:
    // Library-internal: raises Notification with that code.
    void RaiseNotification(int16_t code);

signals:
    void Notification(int16_t NotifyMessage);
};

} // namespace dravik36
