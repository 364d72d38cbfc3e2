#pragma once
// Regional settings as the system's number and date texts use them, for
// writing and for reading alike. English defaults; the data root may keep
// its own.
#include <QString>
#include <QStringList>

namespace sys {

struct RegionalSettings {
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QStringList monthNames;       // 12, January first
    QStringList monthAbbreviations;
    QStringList dayNames;         // 7, Sunday first
    QStringList dayAbbreviations;
    QString amDesignator = QStringLiteral("AM");
    QString pmDesignator = QStringLiteral("PM");
    QString shortDatePattern = QStringLiteral("m/d/yyyy");
    QString longTimePattern = QStringLiteral("h:nn:ss AMPM");

    static RegionalSettings english();
};

const RegionalSettings& regional();
void setRegional(const RegionalSettings& settings);

// Restores the previous settings when it goes away (tests).
class ScopedRegional {
public:
    explicit ScopedRegional(const RegionalSettings& settings);
    ~ScopedRegional();

private:
    RegionalSettings previous_;
};

} // namespace sys
