#include "com/scripthost.h"

#include "com/create.h"
#include "com/dispatch.h"
#include "com/events.h"

#include <system/clock.h>

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValueIterator>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <vector>

namespace com {

namespace {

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
    host.setWrapper(wrap);
    return {
        CreateObject: function (progid) { return host.createObject(progid); },
        print: function () { host.print(Array.prototype.map.call(arguments, String).join(' ')); },
        sleep: function (ms) { host.sleep(ms); },
        saveImage: function (widget, path) { return host.saveImage(unwrapArgs([widget])[0], path); }
    };
})
)JS";

} // namespace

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
    QString handlerError;

    void release()
    {
        sinks_.clear();
        objects_.clear();
    }

    Q_INVOKABLE void setWrapper(const QJSValue& wrap) { wrap_ = wrap; }

    Q_INVOKABLE QJSValue createObject(const QString& progId)
    {
        try {
            return toJs(vb::Variant(createInstance<IUnknown>(progId).get()));
        } catch (const vb::Error& e) {
            // As CreateObject reports it: the class cannot be made.
            throwJs(Error(vb::errCantCreateObject, e.description()));
        }
        return {};
    }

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

    Q_INVOKABLE QJSValue call(int handle, const QString& name, int kind, const QJSValue& args)
    {
        try {
            std::vector<vb::Variant> values;
            const int n = args.property(QStringLiteral("length")).toInt();
            for (int i = 0; i < n; ++i)
                values.push_back(fromJs(args.property(quint32(i))));
            QObject* q = object(handle);
            if (!q)
                throw Error(vb::errObjectNotSet);
            return toJs(invoke(q, name, CallKind(kind), values));
        } catch (const vb::Error& e) {
            throwJs(e);
        }
        return {};
    }

    Q_INVOKABLE void connect(int handle, const QString& name, const QJSValue& fn)
    {
        QObject* q = object(handle);
        if (!q || !fn.isCallable()) {
            throwJs(Error(q ? vb::errTypeMismatch : vb::errObjectNotSet));
            return;
        }
        auto sink = std::make_unique<EventSink>();
        const QString event = name;
        const bool ok = sink->connect(q, name, [this, fn, event](std::span<const vb::Variant> args) {
            QJSValueList list;
            for (const vb::Variant& a : args)
                list.append(toJs(a));
            QJSValue f = fn;
            const QJSValue r = f.call(list);
            if (r.isError())
                reportHandlerError(event, r);
        });
        if (!ok) {
            throwJs(Error(vb::errNoSuchMember));
            return;
        }
        sinks_.push_back({handle, name.toLower(), std::move(sink)});
    }

    Q_INVOKABLE void disconnect(int handle, const QString& name)
    {
        const QString lower = name.toLower();
        std::erase_if(sinks_, [&](const Sink& s) { return s.handle == handle && s.event == lower; });
    }

    Q_INVOKABLE void print(const QString& text) { out(text); }

    Q_INVOKABLE void sleep(double ms)
    {
        // Events (timers, signals) keep flowing while the script waits.
        const int64_t total = ms > 0 ? int64_t(ms) : 0;
        const uint32_t start = sys::GetTickCount();
        for (;;) {
            const int64_t elapsed = int64_t(uint32_t(sys::GetTickCount() - start));
            if (elapsed >= total)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::min<int64_t>(total - elapsed, 10)));
            sys::Sleep(uint32_t(std::min<int64_t>(total - elapsed, 5)));
        }
        QCoreApplication::processEvents();
    }

    Q_INVOKABLE bool saveImage(const QJSValue& widget, const QString& path)
    {
        auto* w = qobject_cast<QWidget*>(object(widget.property(QStringLiteral("__handle")).toInt()));
        if (!w) {
            throwJs(Error(vb::errTypeMismatch));
            return false;
        }
        return w->grab().save(path);
    }

private:
    struct Sink {
        int handle;
        QString event;
        std::unique_ptr<EventSink> sink;
    };

    QObject* object(int handle) const
    {
        if (handle < 0 || size_t(handle) >= objects_.size())
            return nullptr;
        return qobjectOf(objects_[size_t(handle)].get());
    }

    void throwJs(const vb::Error& e)
    {
        QJSValue error = engine_->newErrorObject(QJSValue::GenericError,
                                                 QStringLiteral("%1: %2").arg(e.number()).arg(e.description()));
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
        if (handlerError.isEmpty())
            handlerError = text;
        err(text);
    }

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
            objects_.push_back(Ref<vb::Unknown>(u));
            return wrap_.call({QJSValue(int(objects_.size() - 1))});
        }
        if (v.isArray()) {
            const vb::ArrayHolder* a = v.arrayHolder();
            if (!a->isAllocated())
                return engine_->newArray(0);
            QJSValue array = engine_->newArray(uint(a->ubound() - a->lbound() + 1));
            for (int32_t i = a->lbound(); i <= a->ubound(); ++i)
                array.setProperty(quint32(i - a->lbound()), toJs(a->item(i)));
            return array;
        }
        switch (v.varType()) {
        case vb::vbBoolean: return QJSValue(bool(v.toBool()));
        case vb::vbString: return QJSValue(v.toString());
        case vb::vbDate: return QJSValue(v.toString());
        case vb::vbError: return QJSValue(v.errorCode());
        default: return QJSValue(v.toDouble());
        }
    }

    vb::Variant fromJs(const QJSValue& j)
    {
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
            if (d == double(int32_t(d)) && d >= INT32_MIN && d <= INT32_MAX)
                return vb::Variant(int32_t(d));
            return vb::Variant(d);
        }
        if (j.isArray()) {
            const int n = j.property(QStringLiteral("length")).toInt();
            vb::Array<vb::Variant> a(0, n - 1);
            for (int i = 0; i < n; ++i)
                a(i) = fromJs(j.property(quint32(i)));
            return vb::Variant(std::move(a));
        }
        if (j.isObject() && j.hasProperty(QStringLiteral("__handle"))) {
            const int h = j.property(QStringLiteral("__handle")).toInt();
            if (h >= 0 && size_t(h) < objects_.size())
                return vb::Variant(objects_[size_t(h)].get());
        }
        throw Error(vb::errTypeMismatch);
    }

    QJSEngine* engine_;
    QJSValue wrap_;
    std::vector<Ref<vb::Unknown>> objects_;
    std::vector<Sink> sinks_;
};

struct ScriptHost::Impl {
    QJSEngine engine;
    ScriptBridge bridge{&engine};
    QString error;
};

ScriptHost::ScriptHost() : d(std::make_unique<Impl>())
{
    QJSEngine::setObjectOwnership(&d->bridge, QJSEngine::CppOwnership);
    d->engine.installExtensions(QJSEngine::ConsoleExtension);
    QJSValue prelude = d->engine.evaluate(QString::fromUtf8(kPrelude), kPreludeFile);
    QJSValue globals = prelude.call({d->engine.newQObject(&d->bridge)});
    QJSValueIterator it(globals);
    while (it.hasNext()) {
        it.next();
        d->engine.globalObject().setProperty(it.name(), it.value());
    }
}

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
    if (where.isEmpty())
        where = QStringLiteral("%1:%2").arg(fileName).arg(error.property(QStringLiteral("lineNumber")).toInt());
    return where + QStringLiteral(": ") + error.toString();
}

} // namespace

bool ScriptHost::run(const QString& program, const QString& fileName)
{
    d->error.clear();
    d->bridge.handlerError.clear();
    const QJSValue r = d->engine.evaluate(program, fileName);
    if (r.isError()) {
        d->error = describe(r, fileName);
        return false;
    }
    if (!d->bridge.handlerError.isEmpty()) {
        d->error = d->bridge.handlerError;
        return false;
    }
    return true;
}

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
    d->bridge.release();
    d->engine.collectGarbage();
}

} // namespace com

#include "scripthost.moc"
