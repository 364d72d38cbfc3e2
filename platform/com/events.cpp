/*
 * Joins signals to receivers in two ways, both with direct connections, so that a handler has
 * finished before the emission returns. connectEvents pairs signals with named slots through the
 * meta-objects of both sides. EventSink has no slots in its meta-object: connect records the
 * signal's parameter types with the handler and gives the connection a method number of its own,
 * and qt_metacall finds the record again by that number, converts the arguments, runs the handler
 * and copies by-reference values back.
 */
#include "com/events.h"

#include "com/dispatch.h"
#include "com/error.h"

#include <QMetaMethod>

namespace com {

int connectEvents(QObject* source, QObject* sink, std::initializer_list<QStringView> prefixes)
{
    const QMetaObject* sm = source->metaObject();
    const QMetaObject* km = sink->metaObject();
    int count = 0;
    for (int i = 0; i < sm->methodCount(); ++i) {
        const QMetaMethod signal = sm->method(i);
        if (signal.methodType() != QMetaMethod::Signal || signal.access() != QMetaMethod::Public)
            continue;
        bool bound = false;
        for (QStringView prefix : prefixes) {
            // The case of the name counts here, unlike in EventSink::connect: prefix m_x and
            // signal Changed need a slot spelled m_x_Changed.
            const QByteArray slotName = prefix.toLatin1() + '_' + signal.name();
            for (int j = 0; j < km->methodCount() && !bound; ++j) {
                const QMetaMethod slot = km->method(j);
                // A slot of that name with unsuitable parameters is passed over and the search
                // goes on.
                if (slot.name() != slotName || !QMetaObject::checkConnectArgs(signal, slot))
                    continue;
                if (QObject::connect(source, signal, sink, slot, Qt::DirectConnection))
                    ++count;
                // Set even when connect fails, so a later prefix is not tried once a matching slot
                // was found.
                bound = true;
            }
            if (bound)
                break;
        }
    }
    return count;
}

int connectEvents(QObject* source, QObject* sink, QStringView prefix)
{
    return connectEvents(source, sink, {prefix});
}

EventSink::EventSink(QObject* parent) : QObject(parent) {}

EventSink::~EventSink() { disconnectAll(); }

bool EventSink::connect(QObject* source, QStringView event, Handler handler)
{
    const int index = eventIndex(source->metaObject(), event);
    if (index < 0)
        return false;
    const QMetaMethod m = source->metaObject()->method(index);
    auto slot = std::make_shared<Slot>();
    for (int p = 0; p < m.parameterCount(); ++p) {
        slot->types.append(parameterType(m, p));
        slot->byReference.append(isByReference(m, p));
    }
    slot->handler = std::move(handler);
    // Our slots are numbered past QObject's own methods; qt_metacall below
    // receives them.
    const int slotIndex = QObject::staticMetaObject.methodCount() + int(slots_.size());
    // The position in slots_ is the number: the first handler has QObject's method count + 0, and
    // QObject::qt_metacall takes that count off again, leaving 0. Entries must therefore keep
    // their places until disconnectAll clears the list.
    slot->connection = QMetaObject::connect(source, index, this, slotIndex, Qt::DirectConnection);
    if (!slot->connection)
        return false;
    slots_.push_back(std::move(slot));
    return true;
}

void EventSink::disconnectAll()
{
    for (const auto& s : slots_)
        QObject::disconnect(s->connection);
    slots_.clear();
}

int EventSink::qt_metacall(QMetaObject::Call call, int id, void** argv)
{
    id = QObject::qt_metacall(call, id, argv);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    if (size_t(id) < slots_.size()) {
        // Held: a handler may connect or disconnect.
        const std::shared_ptr<const Slot> slot = slots_[size_t(id)];
        const QList<QMetaType>& types = slot->types;
        const QList<bool>& byReference = slot->byReference;
        std::vector<vb::Variant> args;
        args.reserve(size_t(types.size()));
        // argv[0] is the return value's place, so parameter p is at argv[p + 1].
        for (qsizetype p = 0; p < types.size(); ++p)
            args.push_back(fromArgument(types[p], argv[p + 1]));
        // An event handler's failure stays with the handler: nothing may
        // unwind through the emission.
        try {
            slot->handler(args);
        } catch (const std::exception& e) {
            qWarning("event handler failed: %s", e.what());
        }
        for (qsizetype p = 0; p < types.size(); ++p) {
            if (!byReference[p])
                continue;
            try {
                if (writeBackToSpan(types[p], argv[p + 1], args[size_t(p)]))
                    continue;
                // Converted before destruct, so a conversion that throws leaves the raiser's value
                // whole.
                const QVariant value = toQVariant(args[size_t(p)], types[p]);
                types[p].destruct(argv[p + 1]);
                types[p].construct(argv[p + 1], value.constData());
            } catch (const std::exception& e) {
                qWarning("event argument not handed back: %s", e.what());
            }
        }
    }
    return -1;
}

} // namespace com
