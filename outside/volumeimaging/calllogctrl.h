#pragma once
// The base of the outside controls that record their calls: one line per
// member called, with its arguments, readable as CallLog by name and as a
// list by tests. The volume imaging controls and the TOFD maps build on it.
#include <forms/controlbase.h>

#include <QLatin1StringView>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace volumeimaging {

class CallLogCtrl : public forms::ControlBase {
    Q_OBJECT
    Q_PROPERTY(QString CallLog READ callLogText)

public:
    QStringList callLog() const
    {
        writeOut();
        return m_calls;
    }
    QString callLogText() const
    {
        writeOut();
        return m_calls.join(u'\n');
    }

protected:
    CallLogCtrl(forms::Form& form, const QString& name, forms::Control* container)
        : ControlBase(form, name, container)
    {
    }

    void log(const QString& call)
    {
        writeOut();
        m_calls << call;
    }
    // A number as the log writes it: at most 7 significant digits.
    static QString num(double v) { return QString::number(v, 'g', 7); }

    // An argument of logNumbers: a number (as num writes it) or a whole one.
    struct Number {
        double value;
        bool whole = false;
    };
    static Number whole(int64_t v) { return {double(v), true}; }
    // The line "member a b c ..." of a call with numbers alone, kept as the
    // numbers and written out when the log is read: a tick logs at every call.
    void logNumbers(QLatin1StringView member, std::initializer_list<Number> numbers)
    {
        Pending p{member, uint8_t(std::min<size_t>(numbers.size(), kMaxNumbers)), {}};
        std::copy_n(numbers.begin(), p.count, p.numbers.begin());
        m_pending.push_back(p);
    }

private:
    static constexpr size_t kMaxNumbers = 8;
    struct Pending {
        QLatin1StringView member;
        uint8_t count;
        std::array<Number, kMaxNumbers> numbers;
    };
    void writeOut() const
    {
        for (const Pending& p : m_pending) {
            QString line = p.member;
            for (size_t i = 0; i < p.count; ++i) {
                const Number& n = p.numbers[i];
                line += u' ';
                line += n.whole ? QString::number(int64_t(n.value)) : num(n.value);
            }
            m_calls << line;
        }
        m_pending.clear();
    }

    mutable QStringList m_calls;
    mutable std::vector<Pending> m_pending;
};

} // namespace volumeimaging
