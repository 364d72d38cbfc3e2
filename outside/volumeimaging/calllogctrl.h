#pragma once
// The base of the outside controls that record their calls: one line per
// member called, with its arguments, readable as CallLog by name and as a
// list by tests. The volume imaging controls and the TOFD maps build on it.
#include <forms/controlbase.h>

#include <QStringList>

namespace volumeimaging {

class CallLogCtrl : public forms::ControlBase {
    Q_OBJECT
    Q_PROPERTY(QString CallLog READ callLogText)

public:
    QStringList callLog() const { return m_calls; }
    QString callLogText() const { return m_calls.join(u'\n'); }

protected:
    CallLogCtrl(forms::Form& form, const QString& name, forms::Control* container)
        : ControlBase(form, name, container)
    {
    }

    void log(const QString& call) { m_calls << call; }
    // A number as the log writes it: at most 7 significant digits.
    static QString num(double v) { return QString::number(v, 'g', 7); }

private:
    QStringList m_calls;
};

} // namespace volumeimaging
