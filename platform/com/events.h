#pragma once
// Events are Qt signals, delivered synchronously. A VB "WithEvents m_x" with
// its handlers m_x_Changed … is connectEvents(x, sink, "m_x"); a sink that
// knows events only by name (a script, a host) uses EventSink.
#include <vb/variant.h>

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace com {

// Connects every signal X of `source` to the slot `<prefix>_X` of `sink`
// whose parameters match, directly. Answers the number of connections.
int connectEvents(QObject* source, QObject* sink, QStringView prefix);
// The same over several prefixes: each signal goes to the slot of the first
// prefix that has one (a handler under a control's own name before the
// general one).
int connectEvents(QObject* source, QObject* sink, std::initializer_list<QStringView> prefixes);

// Receives events by name. Handlers run on the thread that raises the event,
// during the emission, with the arguments converted to Variants. What a
// handler leaves in an argument the event passes by reference reaches the
// raiser when the handler returns (a value that does not convert to the
// argument's type leaves the argument as it was).
class EventSink : public QObject {
public:
    using Handler = std::function<void(std::span<vb::Variant> args)>;

    explicit EventSink(QObject* parent = nullptr);
    ~EventSink() override;

    // Connects `handler` to the signal `event` of `source` (name without
    // regard to case; the most derived class's signal of that name, as
    // eventIndex finds it). False when there is none.
    bool connect(QObject* source, QStringView event, Handler handler);
    void disconnectAll();

    int qt_metacall(QMetaObject::Call call, int id, void** argv) override;

private:
    struct Slot {
        QMetaObject::Connection connection;
        QList<QMetaType> types;
        QList<bool> byReference;
        Handler handler;
    };
    // Shared, so that an event holds its slot while a handler connects or
    // disconnects.
    std::vector<std::shared_ptr<const Slot>> slots_;
};

} // namespace com
