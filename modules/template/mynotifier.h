#pragma once
// The wizard's step notifier: one per module run, made by the wizard
// controller and handed to every page. A page asks for the next step, the
// previous one or the end of the module through it; the events are raised
// synchronously, so the controller has finished (and usually unloaded the
// page that asked) when the call returns.
#include <com/unknown.h>

#include <QObject>

namespace tmpl {

using namespace com::literals;

class _MyNotifier : public com::IUnknown {
public:
    static constexpr com::Guid iid = "5e3c1a7d-2b84-4f61-9c0e-8d7a4b21f3c6"_guid;

    virtual void DoNextStep() = 0;
    virtual void DoBackStep() = 0;
    virtual void DoExitApp() = 0;

protected:
    ~_MyNotifier() = default;
};

class MyNotifier : public QObject, public com::Object<_MyNotifier> {
    Q_OBJECT

public:
    MyNotifier() = default;

    Q_INVOKABLE void DoNextStep() override;
    Q_INVOKABLE void DoBackStep() override;
    Q_INVOKABLE void DoExitApp() override;

signals:
    void NextStep();
    void BackStep();
    void ExitApp();
};

} // namespace tmpl
