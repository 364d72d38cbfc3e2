/*
 * Runs JavaScript against component objects, windows and events. A JavaScript prelude wraps object
 * handles in proxies, and the proxies call the invokable methods of ScriptBridge, which converts
 * values, invokes members by name and throws failures back into the script. Objects are held in a
 * list whose index is the handle, and they stay there until release. Event handlers run through
 * EventSink during the emission; their failures are recorded, and ScriptHost::run reports them
 * once the script has ended. The prelude must have called setWrapper before objects or
 * by-reference values can cross to the script.
 */
#include "com/scripthost.h"

#include "com/create.h"
#include "com/dispatch.h"
#include "com/events.h"
#include "com/picture.h"

#include <forms/control.h>
#include <forms/form.h>
#include <forms/keys.h>
#include <forms/propertybag.h>
#include <forms/site.h>
#include <forms/vbconst.h>
#include <system/clock.h>

#include <QApplication>
#include <QEvent>
#include <QJSEngine>
#include <QJSValueIterator>
#include <QMetaMethod>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <optional>
#include <vector>

namespace com {

namespace {

// describe compares stack frames with this name to leave out the prelude's own functions.
const QString kPreludeFile = QStringLiteral("com-script-host.js");

// Every object a script holds is a handle number on the JS side; the host
// keeps the reference until it is released.
const char* const kPrelude = R"JS(
(function (host) {
    function unwrapArgs(args) {
        return Array.prototype.map.call(args, function (a) {
            return (a !== null && typeof a === 'object' && a.__handle !== undefined) ? { __handle: a.__handle } : a;
        });
    }
    function wrap(h) {
        return new Proxy({}, {
            get: function (target, name) {
                if (typeof name !== 'string')
                    return undefined;
                if (name === '__handle')
                    return h;
                if (name === 'toString' || name === 'valueOf')
                    return function () { return '[object ' + host.className(h) + ']'; };
                if (name === 'then')
                    return undefined;
                switch (host.kindOf(h, name)) {
                case 'property':
                    return host.call(h, name, 2, []);
                case 'event':
                    return {
                        connect: function (fn) { host.connect(h, name, fn); },
                        disconnect: function () { host.disconnect(h, name); }
                    };
                default:
                    return function () { return host.call(h, name, 1, unwrapArgs(arguments)); };
                }
            },
            set: function (target, name, value) {
                host.call(h, name, 4, unwrapArgs([value]));
                return true;
            }
        });
    }
    // A variable for a by-reference argument: the call writes its value back.
    function Ref(value) { this.value = value; }
    Ref.prototype.toString = function () { return String(this.value); };
    host.setWrapper(wrap, Ref.prototype, function (v) { return new Ref(v); });
    return {
        CreateObject: function (progid) { return host.createObject(progid); },
        CreateWindow: function (caption) { return host.createWindow(caption === undefined ? '' : String(caption)); },
        activeWindow: function () { return host.activeWindow(); },
        ref: function (value) { return new Ref(value); },
        print: function () { host.print(Array.prototype.map.call(arguments, String).join(' ')); },
        sleep: function (ms) { host.sleep(ms); },
        sendKey: function (name) { host.sendKey(String(name)); },
        waitFor: function (condition, timeout) {
            if (typeof condition !== 'function')
                throw new TypeError('waitFor: the condition is a function');
            return host.waitFor(condition, timeout === undefined ? 5000 : Number(timeout));
        },
        saveImage: function (widget, path) { return host.saveImage(unwrapArgs([widget])[0], path); }
    };
})
)JS";

// A key code and the sum of the shift, ctrl and alt mask bits held with it.
struct KeyStroke {
    int code = 0;
    int shift = 0;
};

// "F12", "Enter", "Alt+F", "Shift+Tab": the key and its shift state.
std::optional<KeyStroke> parseKey(const QString& name)
{
    KeyStroke k;
    QString rest = name.trimmed();
    for (;;) {
        // The search starts at 1, so a plus sign in first place is taken as the key and not as a
        // separator. "Alt+F" gives the modifier alt and leaves "F"; each further round takes one
        // more modifier off the front.
        const qsizetype plus = rest.indexOf(u'+', 1);
        if (plus < 0)
            break;
        const QString modifier = rest.left(plus).trimmed().toLower();
        if (modifier == u"shift")
            k.shift |= forms::vbShiftMask;
        else if (modifier == u"ctrl")
            k.shift |= forms::vbCtrlMask;
        else if (modifier == u"alt")
            k.shift |= forms::vbAltMask;
        else
            return std::nullopt;
        rest = rest.mid(plus + 1).trimmed();
    }
    // The code of a letter is its upper-case character, so "f" and "F" both give 70 and neither
    // implies Shift. "F" alone ends here; the function keys below need at least two characters.
    if (rest.size() == 1 && rest[0].isLetterOrNumber() && rest[0].unicode() < 128) {
        k.code = rest[0].toUpper().unicode();
        return k;
    }
    const QString key = rest.toLower();
    if (key.size() >= 2 && key[0] == u'f') {
        bool ok = false;
        // "f12" gives n = 12 and so vbKeyF1 + 11; "f13" is out of range and falls through to the
        // table, which does not have it either.
        const int n = key.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 12) {
            k.code = forms::vbKeyF1 + n - 1;
            return k;
        }
    }
    static const QHash<QString, int> named = {
        {QStringLiteral("enter"), forms::vbKeyReturn},   {QStringLiteral("return"), forms::vbKeyReturn},
        {QStringLiteral("escape"), forms::vbKeyEscape},  {QStringLiteral("esc"), forms::vbKeyEscape},
        {QStringLiteral("tab"), forms::vbKeyTab},        {QStringLiteral("space"), forms::vbKeySpace},
        {QStringLiteral("backspace"), forms::vbKeyBack}, {QStringLiteral("left"), forms::vbKeyLeft},
        {QStringLiteral("right"), forms::vbKeyRight},    {QStringLiteral("up"), forms::vbKeyUp},
        {QStringLiteral("down"), forms::vbKeyDown},      {QStringLiteral("home"), forms::vbKeyHome},
        {QStringLiteral("end"), forms::vbKeyEnd},        {QStringLiteral("pageup"), forms::vbKeyPageUp},
        {QStringLiteral("pagedown"), forms::vbKeyPageDown}, {QStringLiteral("insert"), forms::vbKeyInsert},
        {QStringLiteral("delete"), forms::vbKeyDelete},
    };
    if (const auto it = named.constFind(key); it != named.constEnd()) {
        k.code = *it;
        return k;
    }
    return std::nullopt;
}

// Carries a key stroke through the event queue to ScriptBridge::event, which casts on the type
// number alone. No other event posted to the bridge may use that number.
class KeyEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 0x5c);
    explicit KeyEvent(KeyStroke k) : QEvent(kType), key(k) {}
    KeyStroke key;
};

} // namespace

// A window of the script host, on which a script places controls by ProgID.
class ScriptWindow : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(double Left READ Left WRITE setLeft)
    Q_PROPERTY(double Top READ Top WRITE setTop)
    Q_PROPERTY(double Width READ Width WRITE setWidth)
    Q_PROPERTY(double Height READ Height WRITE setHeight)
    Q_PROPERTY(bool Visible READ Visible)

public:
    // Repeated as an invokable so that it is in the meta-object, where the bridge looks members up
    // by name.
    Q_INVOKABLE void Show() { forms::Form::Show(); }
    Q_INVOKABLE void Hide() { forms::Form::Hide(); }
    // False when a QueryUnload handler cancelled.
    Q_INVOKABLE bool Unload() { return forms::Form::Unload(); }
    Q_INVOKABLE void Move(double left, double top, double width, double height)
    {
        forms::Form::Move(left, top, width, height);
    }
    // Makes the control of that ProgID (or class id) and builds it on this
    // window under `name`; the control object.
    Q_INVOKABLE vb::Variant PlaceControl(const QString& progId, const QString& name)
    {
        // The temporary Ref lives to the end of the full expression, so the control is held while
        // the Variant is made from its pointer.
        return vb::Variant(forms::placeControl<IUnknown>(*this, progId, name).get());
    }
    // A saved property of the control to be placed under `name`, as a
    // container keeps it (design-time properties such as a working mode).
    Q_INVOKABLE void SetSavedProperty(const QString& name, const QString& property, const vb::Variant& value)
    {
        // Works on a copy of the bag, so properties set earlier for the same name are kept; the
        // first call for a name starts with an empty bag.
        const forms::PropertyBag* saved = savedProperties(name);
        forms::PropertyBag bag = saved ? *saved : forms::PropertyBag{};
        bag.setValue(property, value);
        setSavedProperties(name, bag);
    }

signals:
    // Cancel is passed by reference, so a script handler gets it as a ref box, and what it leaves
    // in the box's value is back in Cancel before emit returns.
    void QueryUnload(int& Cancel, int UnloadMode);

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override { emit QueryUnload(Cancel, UnloadMode); }
};

// The object the prelude knows as host. Its invokable methods are called from JavaScript with
// handles instead of objects. A vb::Error caught in one of them becomes a JavaScript error through
// throwJs; the method then still has to return, and the empty value it returns does not matter,
// since the script sees the error.
class ScriptBridge : public QObject {
    Q_OBJECT

public:
    explicit ScriptBridge(QJSEngine* engine) : engine_(engine) {}

    std::function<void(const QString&)> out = [](const QString& s) {
        std::fputs(qPrintable(s + u'\n'), stdout);
        std::fflush(stdout);
    };
    std::function<void(const QString&)> err = [](const QString& s) {
        std::fputs(qPrintable(s + u'\n'), stderr);
        std::fflush(stderr);
    };
    // The first failure of an event handler since run() started. It is kept here because an error
    // cannot travel through the emission to the script that caused the event.
    QString handlerError;

    void release()
    {
        // The sinks go first, so that no script handler runs while objects are let go and windows
        // are unloaded. The windows go last, after the script's references to them and to other
        // objects.
        sinks_.clear();
        objects_.clear();
        for (auto& w : windows_)
            if (w->isLoaded())
                w->Unload();
        windows_.clear();
    }

    bool event(QEvent* e) override
    {
        // Events other than the posted key strokes keep QObject's handling.
        if (e->type() != KeyEvent::kType)
            return QObject::event(e);
        const KeyStroke key = static_cast<KeyEvent*>(e)->key;
        // A modal window takes the keys even where the platform has not
        // moved the focus into it (no window manager, no screen).
        QWidget* target = QApplication::focusWidget();
        // A focus widget inside the modal window is kept as the target; one in another window, or
        // none at all, is replaced by the modal window's own focus widget or by the window itself.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && (!target || target->window() != modal))
            target = modal->focusWidget() ? modal->focusWidget() : modal;
        if (!target)
            target = QApplication::activeWindow();
        // With no focus, modal or active window the key is dropped without an error.
        if (target)
            forms::sendKeyStroke(target, key.code, key.shift);
        return true;
    }

    Q_INVOKABLE void setWrapper(const QJSValue& wrap, const QJSValue& refPrototype, const QJSValue& makeRef)
    {
        // toJs needs wrap_, isRef needs refPrototype_ and the event handlers need makeRef_, so the
        // prelude sets them before it returns the functions a script can call.
        wrap_ = wrap;
        refPrototype_ = refPrototype;
        makeRef_ = makeRef;
    }

    Q_INVOKABLE QJSValue createObject(const QString& progId)
    {
        try {
            // Whatever number the failure had, the script sees errCantCreateObject; the
            // description of the original error is kept.
            return toJs(vb::Variant(createInstance<IUnknown>(progId).get()));
        } catch (const vb::Error& e) {
            // As CreateObject reports it: the class cannot be made.
            throwJs(Error(vb::errCantCreateObject, e.description()));
        }
        return {};
    }

    // The prelude asks this on each property read of a wrapper. An unknown member or a handle
    // without an object gives an empty string, for which the prelude returns a function: reading
    // obj.Foo succeeds, and only obj.Foo() reaches call, where the lookup fails.
    Q_INVOKABLE QString kindOf(int handle, const QString& name)
    {
        QObject* q = object(handle);
        if (!q)
            return {};
        switch (memberKind(q->metaObject(), name)) {
        case MemberKind::Property: return QStringLiteral("property");
        case MemberKind::Method: return QStringLiteral("method");
        case MemberKind::Event: return QStringLiteral("event");
        case MemberKind::None: break;
        }
        return {};
    }

    Q_INVOKABLE QString className(int handle)
    {
        QObject* q = object(handle);
        return q ? QString::fromLatin1(q->metaObject()->className()) : QStringLiteral("Object");
    }

    // Runs a member for the prelude, which passes 1 for a method, 2 for reading and 4 for setting
    // a property; these numbers are cast to CallKind and have to agree with it. Arguments are
    // converted to Variants, the member is invoked, and the result and changed arguments are
    // converted back.
    Q_INVOKABLE QJSValue call(int handle, const QString& name, int kind, const QJSValue& args)
    {
        try {
            std::vector<vb::Variant> values;
            std::vector<QJSValue> variables;
            const int n = args.property(QStringLiteral("length")).toInt();
            for (int i = 0; i < n; ++i) {
                const QJSValue a = args.property(quint32(i));
                // For a ref box its value is passed, while the box itself is remembered in
                // variables at the same index for the write-back.
                values.push_back(fromJs(isRef(a) ? a.property(QStringLiteral("value")) : a));
                variables.push_back(a);
            }
            QObject* q = object(handle);
            if (!q)
                throw Error(vb::errObjectNotSet);
            // The values before the call, to tell which arguments the member changed. With ref(1)
            // and a member that sets 5, given holds 1 and values holds 5, so 5 is written to the
            // box; an unchanged argument is not touched.
            const std::vector<vb::Variant> given = values;
            const QJSValue result = toJs(invokeByRef(q, name, CallKind(kind), values));
            // What the member left in a by-reference argument goes back into
            // the script's variable: a ref box's value, or an array's elements.
            for (size_t i = 0; i < values.size(); ++i)
                if (!(values[i] == given[i]))
                    writeBack(variables[i], values[i]);
            return result;
        } catch (const vb::Error& e) {
            throwJs(e);
        }
        return {};
    }

    Q_INVOKABLE void connect(int handle, const QString& name, const QJSValue& fn)
    {
        QObject* q = object(handle);
        // A missing object and a handler that is not a function are told apart by their error
        // numbers.
        if (!q || !fn.isCallable()) {
            throwJs(Error(q ? vb::errTypeMismatch : vb::errObjectNotSet));
            return;
        }
        auto sink = std::make_unique<EventSink>();
        const QString event = name;
        // Worked out once at connection time and indexed like the handler's args. It uses the same
        // eventIndex lookup as EventSink::connect, so both speak of the same signal.
        const QList<bool> byRef = byReferenceParameters(q->metaObject(), name);
        // The lambda keeps this, which is sound because the sink that owns the lambda belongs to
        // this bridge's sinks_.
        const bool ok = sink->connect(q, name, [this, fn, event, byRef](std::span<vb::Variant> args) {
            // A by-reference argument reaches the handler as a ref box; what
            // the handler leaves in its value goes back to the raiser.
            QJSValueList list;
            for (size_t i = 0; i < args.size(); ++i) {
                const bool boxed = qsizetype(i) < byRef.size() && byRef[qsizetype(i)];
                list.append(boxed ? makeRef_.call({toJs(args[i])}) : toJs(args[i]));
            }
            QJSValue f = fn;
            const QJSValue r = f.call(list);
            // A handler that throws is reported and its ref boxes are not read, so args keep the
            // values the raiser passed.
            if (r.isError()) {
                reportHandlerError(event, r);
                return;
            }
            for (size_t i = 0; i < args.size(); ++i) {
                if (!isRef(list[qsizetype(i)]))
                    continue;
                // Caught per argument: a value that cannot be converted is reported, and the
                // remaining boxes are still read.
                try {
                    args[i] = fromJs(list[qsizetype(i)].property(QStringLiteral("value")));
                } catch (const vb::Error& e) {
                    reportHandlerError(event, engine_->newErrorObject(QJSValue::TypeError, e.description()));
                }
            }
        });
        if (!ok) {
            throwJs(Error(vb::errNoSuchMember));
            return;
        }
        // Stored in lower case because event names match without regard to case. Connecting twice
        // adds a second sink, and both handlers then run.
        sinks_.push_back({handle, name.toLower(), std::move(sink)});
    }

    Q_INVOKABLE void disconnect(int handle, const QString& name)
    {
        const QString lower = name.toLower();
        // Removes every handler connected under this handle and event name, not just the latest.
        // The handle is part of the key, so a handler is removed through the wrapper it was
        // connected with.
        std::erase_if(sinks_, [&](const Sink& s) { return s.handle == handle && s.event == lower; });
    }

    Q_INVOKABLE void print(const QString& text) { out(text); }

    Q_INVOKABLE void sleep(double ms)
    {
        // Events (timers, signals) keep flowing while the script waits.
        const int64_t total = ms > 0 ? int64_t(ms) : 0;
        const uint32_t start = sys::GetTickCount();
        for (;;) {
            // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to
            // 0x10 it is 0x20, so 32 ms.
            const int64_t elapsed = int64_t(uint32_t(sys::GetTickCount() - start));
            if (elapsed >= total)
                break;
            // Waits in short slices, each cut to the time left, so that events are served often
            // and the end is not overshot by a full slice.
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::min<int64_t>(total - elapsed, 10)));
            sys::Sleep(uint32_t(std::min<int64_t>(total - elapsed, 5)));
        }
        // Runs once more after the time is up, so sleep(0) still handles the events that are
        // pending.
        QCoreApplication::processEvents();
    }

    Q_INVOKABLE void sendKey(const QString& name)
    {
        // An unknown name fails at once in the script. A known key is only queued and takes effect
        // when events are next processed, for example during sleep or waitFor.
        const std::optional<KeyStroke> key = parseKey(name);
        if (!key) {
            throwJs(Error(vb::errInvalidProcedureCall, QStringLiteral("No such key: %1").arg(name)));
            return;
        }
        // Queued: the key goes to whichever widget has the focus when it
        // arrives, also inside a modal window's own loop.
        QCoreApplication::postEvent(this, new KeyEvent(*key));
    }

    Q_INVOKABLE bool waitFor(const QJSValue& condition, double timeoutMs)
    {
        // A modal window opened meanwhile stays up for the script to answer
        // (from the condition, which is also asked inside the window's loop).
        const forms::ModalHandler previous = forms::setModalHandler([](forms::Form&) {});
        bool met = false;
        bool failed = false;
        auto ask = [&] {
            // Both the loop below and the timer call this. Once the outcome is settled the
            // condition is not asked again, and its error is thrown only once.
            if (met || failed)
                return;
            QJSValue c = condition;
            const QJSValue r = c.call();
            if (r.isError()) {
                failed = true;
                engine_->throwError(r);
            } else {
                // The result counts by JavaScript's rules of truth, so a non-empty string or an
                // object also meets the condition.
                met = r.toBool();
            }
        };
        // While processEvents runs a modal window's own loop, the while loop below stands still;
        // the timer goes on asking the condition from inside that loop.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, ask);
        const int64_t total = timeoutMs > 0 ? int64_t(timeoutMs) : 0;
        const uint32_t start = sys::GetTickCount();
        // Asked once before the time is looked at, so a timeout of 0 still tests the condition.
        ask();
        poll.start();
        // Running out of time is no error: the function returns false and the script decides what
        // to do.
        while (!met && !failed && int64_t(uint32_t(sys::GetTickCount() - start)) < total) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            sys::Sleep(1);
            ask();
        }
        poll.stop();
        forms::setModalHandler(previous);
        return met;
    }

    Q_INVOKABLE QJSValue createWindow(const QString& caption)
    {
        try {
            auto window = std::make_unique<ScriptWindow>();
            window->Load();
            window->setCaption(caption);
            ScriptWindow* w = window.get();
            // The bridge owns the window until release(); the script gets a handle to it. If Load
            // or setCaption throws, the window is destroyed without having been listed.
            windows_.push_back(std::move(window));
            return toJs(vb::Variant(objectHandle(w).get()));
        } catch (const vb::Error& e) {
            throwJs(e);
        }
        return {};
    }

    Q_INVOKABLE QJSValue activeWindow()
    {
        // A modal window comes before the active one, as in event(), so a script finds the window
        // that takes its keys.
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            w = QApplication::activeWindow();
        if (!w)
            return QJSValue(QJSValue::NullValue);
        // A form's window answers as the form, whose members and menu
        // commands a script calls by name.
        if (forms::Form* form = forms::formOfWindow(w))
            return toJs(vb::Variant(objectHandle(form).get()));
        return toJs(vb::Variant(objectHandle(w).get()));
    }

    // A widget, a control placed on a window (its window) or a picture object.
    Q_INVOKABLE bool saveImage(const QJSValue& widget, const QString& path)
    {
        QObject* q = object(widget.property(QStringLiteral("__handle")).toInt());
        auto* w = qobject_cast<QWidget*>(q);
        // An object that is not a widget is tried first as a picture, whose image is saved
        // directly, and then as a placed control, whose window supplies the widget to draw.
        if (!w && q) {
            if (IUnknown* unknown = unknownOf(q)) {
                Ref<IUnknown> u(unknown);
                if (auto picture = u.as<IPicture>())
                    return picture->image().save(path);
                if (auto placed = u.as<forms::IPlacedControl>(); placed && placed->Window())
                    w = placed->Window()->widget();
            }
        }
        if (!w) {
            throwJs(Error(vb::errTypeMismatch));
            return false;
        }
        // False when the file cannot be written; the script gets no error for that.
        return w->grab().save(path);
    }

private:
    // One connected script handler. handle and the lower-case event name are what disconnect looks
    // for; destroying the entry disconnects the sink.
    struct Sink {
        int handle;
        QString event;
        std::unique_ptr<EventSink> sink;
    };

    // A ref box is known by its prototype object, not by its members, so a script object that
    // merely has a value property is not taken for one.
    bool isRef(const QJSValue& j) const { return j.isObject() && j.prototype().strictlyEquals(refPrototype_); }

    // Hands a by-reference argument's final value back to the script's variable.
    void writeBack(QJSValue variable, const vb::Variant& value)
    {
        // The parameter is a copy of the QJSValue but still refers to the script's own object, so
        // setting properties changes what the script holds.
        if (isRef(variable)) {
            variable.setProperty(QStringLiteral("value"), toJs(value));
        } else if (variable.isArray()) {
            const QJSValue fresh = toJs(value);
            const quint32 n = fresh.isArray() ? fresh.property(QStringLiteral("length")).toUInt() : 0;
            // The length is set first and the elements are replaced in place, so other references
            // to the same array see the result too: [1, 2, 3] handed back with two elements ends
            // with length 2. A value that is no array empties it.
            variable.setProperty(QStringLiteral("length"), n);
            for (quint32 i = 0; i < n; ++i)
                variable.setProperty(i, fresh.property(i));
        }
        // A plain value is the script's copy: nothing to hand back to.
    }

    static QList<bool> byReferenceParameters(const QMetaObject* meta, const QString& event)
    {
        const int index = eventIndex(meta, event);
        // An unknown event gives an empty list; the sink's connect then fails for the same name
        // and reports it.
        if (index < 0)
            return {};
        const QMetaMethod m = meta->method(index);
        QList<bool> r;
        for (int p = 0; p < m.parameterCount(); ++p)
            r.append(isByReference(m, p));
        return r;
    }

    QObject* object(int handle) const
    {
        // A handle beyond the list, such as one kept from before release(), gives null, which
        // callers have to test.
        if (handle < 0 || size_t(handle) >= objects_.size())
            return nullptr;
        return qobjectOf(objects_[size_t(handle)].get());
    }

    void throwJs(const vb::Error& e)
    {
        QJSValue error = engine_->newErrorObject(QJSValue::GenericError,
                                                 QStringLiteral("%1: %2").arg(e.number()).arg(e.description()));
        // number and description are set as properties too, so a script can test e.number without
        // taking the message apart.
        error.setProperty(QStringLiteral("number"), e.number());
        error.setProperty(QStringLiteral("description"), e.description());
        engine_->throwError(error);
    }

    void reportHandlerError(const QString& event, const QJSValue& error)
    {
        const QString text = QStringLiteral("%1:%2: in handler of %3: %4")
                                 .arg(error.property(QStringLiteral("fileName")).toString())
                                 .arg(error.property(QStringLiteral("lineNumber")).toInt())
                                 .arg(event, error.toString());
        // Only the first failure is kept for run(), but each one is written to the error output.
        if (handlerError.isEmpty())
            handlerError = text;
        err(text);
    }

    // Converts a Variant for the script. Objects become wrappers and arrays are converted element
    // by element; the remaining types become a boolean, a string or a number.
    QJSValue toJs(const vb::Variant& v)
    {
        if (v.isEmpty())
            return QJSValue(QJSValue::UndefinedValue);
        if (v.isNull())
            return QJSValue(QJSValue::NullValue);
        if (v.isObject()) {
            vb::Unknown* u = v.toObject();
            if (!u)
                return QJSValue(QJSValue::NullValue);
            // Takes a reference and uses the new entry's index as the handle. An object that is
            // returned twice gets two entries and two wrappers.
            objects_.push_back(Ref<vb::Unknown>(u));
            return wrap_.call({QJSValue(int(objects_.size() - 1))});
        }
        if (v.isArray()) {
            const vb::ArrayHolder* a = v.arrayHolder();
            if (!a->isAllocated())
                return engine_->newArray(0);
            // JavaScript arrays start at 0: bounds 1 to 3 give three elements, with item(1) at
            // index 0.
            QJSValue array = engine_->newArray(uint(a->ubound() - a->lbound() + 1));
            for (int32_t i = a->lbound(); i <= a->ubound(); ++i)
                array.setProperty(quint32(i - a->lbound()), toJs(a->item(i)));
            return array;
        }
        switch (v.varType()) {
        case vb::vbBoolean: return QJSValue(bool(v.toBool()));
        case vb::vbString: return QJSValue(v.toString());
        // A date reaches the script as text.
        case vb::vbDate: return QJSValue(v.toString());
        case vb::vbError: return QJSValue(v.errorCode());
        default: return QJSValue(v.toDouble());
        }
    }

    // Converts a script value for a member call or an event's by-reference argument. It throws a
    // C++ error when there is no counterpart, so callers have to catch it before returning to the
    // engine.
    vb::Variant fromJs(const QJSValue& j)
    {
        // undefined stands for an argument left out, although toJs also gives undefined for an
        // Empty value.
        if (j.isUndefined())
            return vb::Variant::missing();
        if (j.isNull())
            return vb::Variant(nullptr);
        if (j.isBool())
            return vb::Variant(j.toBool());
        if (j.isString())
            return vb::Variant(j.toString());
        if (j.isNumber()) {
            const double d = j.toNumber();
            // Whole numbers in the 32-bit range become integers, others stay double: 3 is passed
            // as an integer, 3000000000 and 2.5 as doubles. The range is tested before the cast,
            // which is undefined for a double that does not fit.
            if (d >= INT32_MIN && d <= INT32_MAX && d == double(int32_t(d)))
                return vb::Variant(int32_t(d));
            return vb::Variant(d);
        }
        // Has to come before the object test below, because an array is an object too. Its bounds
        // are 0 to n - 1, whatever bounds an array had on its way to the script.
        if (j.isArray()) {
            const int n = j.property(QStringLiteral("length")).toInt();
            vb::Array<vb::Variant> a(0, n - 1);
            for (int i = 0; i < n; ++i)
                a(i) = fromJs(j.property(quint32(i)));
            return vb::Variant(std::move(a));
        }
        // The prelude's unwrapArgs passes a wrapper on as a plain object that has __handle as a
        // property of its own.
        if (j.isObject() && j.hasProperty(QStringLiteral("__handle"))) {
            const int h = j.property(QStringLiteral("__handle")).toInt();
            if (h >= 0 && size_t(h) < objects_.size())
                return vb::Variant(objects_[size_t(h)].get());
        }
        throw Error(vb::errTypeMismatch);
    }

    QJSEngine* engine_;
    QJSValue wrap_;
    QJSValue refPrototype_;
    QJSValue makeRef_;
    // The handle of an object is its index here. Entries are only appended until release() clears
    // the list, so a handle keeps its meaning until then.
    std::vector<Ref<vb::Unknown>> objects_;
    std::vector<Sink> sinks_;
    std::vector<std::unique_ptr<ScriptWindow>> windows_;
};

// The engine is declared before the bridge, which takes its address, and is destroyed after it, so
// the script values kept in the bridge go while their engine still exists.
struct ScriptHost::Impl {
    QJSEngine engine;
    ScriptBridge bridge{&engine};
    QString error;
};

ScriptHost::ScriptHost() : d(std::make_unique<Impl>())
{
    // The bridge is a member of Impl, so the engine's garbage collector must not delete it. This
    // is set before newQObject hands it to the script.
    QJSEngine::setObjectOwnership(&d->bridge, QJSEngine::CppOwnership);
    d->engine.installExtensions(QJSEngine::ConsoleExtension);
    QJSValue prelude = d->engine.evaluate(QString::fromUtf8(kPrelude), kPreludeFile);
    // The prelude evaluates to a function; called with the bridge it returns an object whose
    // members become the global functions below.
    QJSValue globals = prelude.call({d->engine.newQObject(&d->bridge)});
    QJSValueIterator it(globals);
    while (it.hasNext()) {
        it.next();
        d->engine.globalObject().setProperty(it.name(), it.value());
    }
}

// Releases while the engine still exists, since the wrappers of the released objects live in it.
ScriptHost::~ScriptHost() { releaseObjects(); }

void ScriptHost::setOutput(std::function<void(const QString&)> out) { d->bridge.out = std::move(out); }
void ScriptHost::setErrorOutput(std::function<void(const QString&)> err) { d->bridge.err = std::move(err); }

namespace {

// Where a script failed: the innermost frame of the script itself, not of the
// host's own wrappers.
QString describe(const QJSValue& error, const QString& fileName)
{
    QString where;
    const QStringList frames = error.property(QStringLiteral("stack")).toString().split(u'\n', Qt::SkipEmptyParts);
    for (const QString& frame : frames) {
        const QString location = frame.mid(frame.lastIndexOf(u'@') + 1);
        const qsizetype colon = location.lastIndexOf(u':');
        QString file = location.left(colon);
        // The engine names files as URLs.
        const QUrl url(file);
        if (url.isLocalFile())
            file = url.toLocalFile();
        else if (file.startsWith(QLatin1String("file:")))
            file = QUrl::fromPercentEncoding(file.mid(5).toUtf8());
        if (file != kPreludeFile) {
            where = file + location.mid(colon);
            break;
        }
    }
    // Used when no frame of the script was found: the name given to the engine and the error's own
    // line number.
    if (where.isEmpty())
        where = QStringLiteral("%1:%2").arg(fileName).arg(error.property(QStringLiteral("lineNumber")).toInt());
    return where + QStringLiteral(": ") + error.toString();
}

} // namespace

// Evaluates one program in the shared engine, so globals defined by an earlier run are still
// there.
bool ScriptHost::run(const QString& program, const QString& fileName)
{
    d->error.clear();
    d->bridge.handlerError.clear();
    const QJSValue r = d->engine.evaluate(program, fileName);
    if (r.isError()) {
        d->error = describe(r, fileName);
        return false;
    }
    // The program itself ended normally, but a handler failed on the way, which counts as a
    // failure of the run.
    if (!d->bridge.handlerError.isEmpty()) {
        d->error = d->bridge.handlerError;
        return false;
    }
    return true;
}

// Returns the result or the error text. An undefined result gives an empty string, which the
// prompt does not print.
QString ScriptHost::evaluate(const QString& line, bool* ok)
{
    const QJSValue r = d->engine.evaluate(line, QStringLiteral("<prompt>"));
    if (ok)
        *ok = !r.isError();
    if (r.isError())
        return describe(r, QStringLiteral("<prompt>"));
    return r.isUndefined() ? QString() : r.toString();
}

QString ScriptHost::errorText() const { return d->error; }

void ScriptHost::releaseObjects()
{
    // The references are dropped first; the collection then clears what the script side no longer
    // uses.
    d->bridge.release();
    d->engine.collectGarbage();
}

} // namespace com

#include "scripthost.moc"
