#pragma once
// The call log of a map imaging stand-in: one line per member called, its
// name and its arguments as a test or a script reads them back ("SetColors 13",
// "DrawIndication 12.5 3 True"). Numbers are written with up to 7 significant
// digits, Booleans as True/False.
#include <QString>
#include <QStringList>
#include <array>
#include <concepts>
#include <cstdint>
#include <deque>
#include <type_traits>
#include <vector>

namespace mapimaging {

class CallLog {
public:
    template <class... Args>
    void add(const QString& member, const Args&... args)
    {
        if constexpr (sizeof...(Args) <= kMaxNumbers && (std::is_arithmetic_v<Args> && ...)) {
            // A call with numbers alone (every tick makes one) keeps them, and
            // its line is written when the log is read.
            Pending p{member, uint8_t(sizeof...(Args)), {}};
            size_t i = 0;
            ((p.numbers[i++] = number(args)), ...);
            pending_.push_back(std::move(p));
        } else {
            writeOut();
            QString line = member;
            ((line += u' ', line += text(args)), ...);
            lines_ << line;
        }
    }

    const QStringList& lines() const
    {
        writeOut();
        return lines_;
    }
    QString joined() const { return lines().join(u'\n'); }
    void clear()
    {
        pending_.clear();
        lines_.clear();
    }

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
    static constexpr size_t kMaxNumbers = 8;
    struct Number {
        enum Kind : uint8_t { Real, Whole, Flag } kind = Real;
        union {
            double real = 0;
            int64_t whole;
        };
    };
    struct Pending {
        QString member;
        uint8_t count;
        std::array<Number, kMaxNumbers> numbers;
    };
    template <class T>
    static Number number(T v)
    {
        Number n;
        if constexpr (std::same_as<T, bool>) {
            n.kind = Number::Flag;
            n.whole = v ? 1 : 0;
        } else if constexpr (std::floating_point<T>) {
            n.kind = Number::Real;
            n.real = double(v);
        } else {
            n.kind = Number::Whole;
            n.whole = int64_t(v);
        }
        return n;
    }
    void writeOut() const
    {
        for (const Pending& p : pending_) {
            QString line = p.member;
            for (size_t i = 0; i < p.count; ++i) {
                const Number& n = p.numbers[i];
                line += u' ';
                line += n.kind == Number::Real ? text(n.real) : n.kind == Number::Flag ? text(n.whole != 0) : text(n.whole);
            }
            lines_ << line;
        }
        pending_.clear();
    }

    mutable QStringList lines_;
    // Grown in blocks: a long recording's calls are never moved to make room.
    mutable std::deque<Pending> pending_;
};

} // namespace mapimaging
