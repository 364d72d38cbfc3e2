#pragma once
// The call log of a map imaging stand-in: one line per member called, its
// name and its arguments as a test or a script reads them back ("SetColors 13",
// "DrawIndication 12.5 3 True"). Numbers are written with up to 7 significant
// digits, Booleans as True/False.
#include <QString>
#include <QStringList>
#include <concepts>

namespace mapimaging {

class CallLog {
public:
    template <class... Args>
    void add(const QString& member, const Args&... args)
    {
        QString line = member;
        ((line += u' ', line += text(args)), ...);
        lines_ << line;
    }

    const QStringList& lines() const { return lines_; }
    QString joined() const { return lines_.join(u'\n'); }
    void clear() { lines_.clear(); }

    static QString text(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
    static QString text(const QString& v) { return v; }
    template <std::floating_point T>
    static QString text(T v)
    {
        return QString::number(double(v), 'g', 7);
    }
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    static QString text(T v)
    {
        return QString::number(v);
    }

private:
    QStringList lines_;
};

} // namespace mapimaging
