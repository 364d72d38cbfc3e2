#pragma once
// The host's notifier as a benchmark that stands in for the host hands it to
// a module (ExNotifier): it counts the modules that told it they ended.
#include <QObject>

namespace testsupport {

class HostNotifier : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void ModuleEnded() { ++ended; }
    int ended = 0;
};

} // namespace testsupport
