#pragma once
// The base of the outside controls that record their calls: one line per
// member called, with its arguments, readable as CallLog by name and as a
// list by tests. The volume imaging controls and the TOFD maps build on it.
#include <forms/controlbase.h>

#include <outside/mapimaging/calllog.h>

#include <QStringList>

namespace volumeimaging {

class CallLogCtrl : public forms::ControlBase {
    Q_OBJECT
    Q_PROPERTY(QString CallLog READ callLogText)

public:
    QStringList callLog() const { return m_calls.lines(); }
    QString callLogText() const { return m_calls.joined(); }
    // Empties the log (a harness that keeps one control for many files).
    Q_INVOKABLE void clearCallLog() { m_calls.clear(); }

protected:
    CallLogCtrl(forms::Form& form, const QString& name, forms::Control* container)
        : ControlBase(form, name, container)
    {
    }

    void log(const QString& call) { m_calls.add(call); }
    // A number as the log writes it: at most 7 significant digits.
    static QString num(double v) { return QString::number(v, 'g', 7); }
    // The line "member a b c ..." of a call with numbers alone (whole ones
    // as integers), kept as the numbers and written out when the log is
    // read: a tick logs at every call.
    template <class... Numbers>
    void logNumbers(const QString& member, const Numbers&... numbers)
    {
        static_assert((std::is_arithmetic_v<Numbers> && ...) && !(std::is_same_v<Numbers, bool> || ...));
        m_calls.add(member, numbers...);
    }

private:
    mapimaging::CallLog m_calls;
};

} // namespace volumeimaging
