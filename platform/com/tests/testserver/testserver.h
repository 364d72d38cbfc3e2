/*
 * Declares the server's two classes, each a `QObject` that also implements a client interface. C++
 * callers use the virtual methods; scripts and `com::invoke` find the same members through Qt's
 * meta-object, by name or by number.
 */
#pragma once
#include "interface/testserver.h"

#include <com/unknown.h>

#include <QObject>
#include <array>

namespace testserver {

// The `dispid` entries fix the numbers for calls by id, such as 3 for `Divide`. Changing one
// breaks callers that use it.
class Counter : public QObject, public com::Object<_Counter> {
    Q_OBJECT
    Q_PROPERTY(int32_t Value READ Value WRITE setValue)
    Q_CLASSINFO("dispid:Value", "1")
    Q_CLASSINFO("dispid:Add", "2")
    Q_CLASSINFO("dispid:Divide", "3")
    Q_CLASSINFO("dispid:Item", "4")

public:
    int32_t Value() const override;
    void setValue(int32_t v) override;
    Q_INVOKABLE void Add(int16_t n) override;
    Q_INVOKABLE int32_t Divide(int32_t d) override;
    Q_INVOKABLE int32_t Item(int16_t i) const override;
    Q_INVOKABLE void setItem(int16_t i, int32_t v) override;

signals:
    void Changed(int32_t value);

private:
    int32_t value_ = 0;
    // The braces zero the slots, so an unset item reads as 0.
    std::array<int32_t, 4> items_{};
};

class Greeter : public QObject, public com::Object<_Greeter> {
    Q_OBJECT
    Q_PROPERTY(vb::Bool Polite READ Polite WRITE setPolite)
    Q_CLASSINFO("dispid:Greet", "1")
    Q_CLASSINFO("dispid:Polite", "2")

public:
    Q_INVOKABLE QString Greet(const QString& name) override;
    vb::Bool Polite() const override;
    void setPolite(vb::Bool v) override;
    Q_INVOKABLE com::Ref<com::IPicture> Snapshot(int32_t width, int32_t height) override;
    Q_INVOKABLE void Crash() override;

private:
    vb::Bool polite_;
};

} // namespace testserver
