/*
 * Moves the machine settings between settings.ini and the values held by the OS version, code page
 * and regional modules. loadSettings reads every entry, falls back to a default where one is
 * missing or malformed in form, and hands the results to the setters; saveSettings collects them
 * again through the getters. ensureSettingsLoaded triggers the first load, and two flags keep it
 * from running again or calling itself.
 */
#include "system/settings.h"

#include "system/codepage.h"
#include "system/dataroot.h"
#include "system/osversion.h"
#include "system/regional.h"

#include <QSettings>
#include <atomic>
#include <mutex>

namespace sys {
namespace {

std::once_flag g_once;
std::atomic<bool> g_loaded{false};
// Per thread, so that only the loading thread skips the check; another thread arriving during a
// first load waits in call_once.
thread_local bool t_loading = false;

// Anything but exactly one character, a missing entry included, gives the fallback.
QChar charOr(const QSettings& s, const char* key, QChar fallback)
{
    const QString v = s.value(QLatin1StringView(key)).toString();
    return v.size() == 1 ? v[0] : fallback;
}

// The length must match the default's, so month lists keep 12 entries and day lists 7; a list of
// 11 months is dropped whole, not filled up.
QStringList listOr(const QSettings& s, const char* key, const QStringList& fallback)
{
    const QStringList v = s.value(QLatin1StringView(key)).toStringList();
    return v.size() == fallback.size() ? v : fallback;
}

// Only a missing entry gives the fallback; one that is present but empty stays empty.
QString textOr(const QSettings& s, const char* key, const QString& fallback)
{
    return s.value(QLatin1StringView(key), fallback).toString();
}

} // namespace

QString settingsFile() { return dataRoot() + QStringLiteral("/settings.ini"); }

void loadSettings()
{
    // The setters called below ask for loaded settings themselves. This flag makes that request
    // return at once; without it they would start the load again from inside itself.
    t_loading = true;
    QSettings s(settingsFile(), QSettings::IniFormat);

    OsVersion os;
    const QStringList version = s.value(QStringLiteral("System/OsVersion")).toString().split(u'.');
    bool okMajor = false, okMinor = false;
    // Both parts must be numbers or neither is used: "5.2" gives 5 and 2, while "5", "5.x" and
    // "5.1.2600" leave the default 5.1.
    if (version.size() == 2) {
        const int major = version[0].toInt(&okMajor), minor = version[1].toInt(&okMinor);
        if (okMajor && okMinor) {
            os.major = major;
            os.minor = minor;
        }
    }
    os.build = s.value(QStringLiteral("System/OsBuild"), os.build).toInt();
    os.platformId = s.value(QStringLiteral("System/OsPlatform"), os.platformId).toInt();
    setOsVersion(os);

    bool okCp = false;
    const int cp = s.value(QStringLiteral("System/CodePage")).toInt(&okCp);
    // A missing, non-numeric, zero or negative entry gives 1252.
    setSystemCodePage(okCp && cp > 0 ? cp : 1252);

    const RegionalSettings d = RegionalSettings::english();
    RegionalSettings r = d;
    s.beginGroup(QStringLiteral("Regional"));
    r.decimalSeparator = charOr(s, "DecimalSeparator", d.decimalSeparator);
    r.thousandSeparator = charOr(s, "ThousandSeparator", d.thousandSeparator);
    r.dateSeparator = charOr(s, "DateSeparator", d.dateSeparator);
    r.timeSeparator = charOr(s, "TimeSeparator", d.timeSeparator);
    r.monthNames = listOr(s, "MonthNames", d.monthNames);
    r.monthAbbreviations = listOr(s, "MonthAbbreviations", d.monthAbbreviations);
    r.dayNames = listOr(s, "DayNames", d.dayNames);
    r.dayAbbreviations = listOr(s, "DayAbbreviations", d.dayAbbreviations);
    r.amDesignator = textOr(s, "AM", d.amDesignator);
    r.pmDesignator = textOr(s, "PM", d.pmDesignator);
    r.shortDatePattern = textOr(s, "ShortDate", d.shortDatePattern);
    r.longTimePattern = textOr(s, "LongTime", d.longTimePattern);
    s.endGroup();
    setRegional(r);

    // Set only after all values are in place, because a reader who sees it true goes straight to
    // the values.
    g_loaded = true;
    t_loading = false;
}

bool saveSettings()
{
    detail::ensureSettingsLoaded();
    QSettings s(settingsFile(), QSettings::IniFormat);
    const OsVersion os = osVersion();
    s.setValue(QStringLiteral("System/OsVersion"), QStringLiteral("%1.%2").arg(os.major).arg(os.minor));
    s.setValue(QStringLiteral("System/OsBuild"), os.build);
    s.setValue(QStringLiteral("System/OsPlatform"), os.platformId);
    s.setValue(QStringLiteral("System/CodePage"), systemCodePage());
    const RegionalSettings r = regional();
    s.beginGroup(QStringLiteral("Regional"));
    s.setValue(QStringLiteral("DecimalSeparator"), QString(r.decimalSeparator));
    s.setValue(QStringLiteral("ThousandSeparator"), QString(r.thousandSeparator));
    s.setValue(QStringLiteral("DateSeparator"), QString(r.dateSeparator));
    s.setValue(QStringLiteral("TimeSeparator"), QString(r.timeSeparator));
    s.setValue(QStringLiteral("MonthNames"), r.monthNames);
    s.setValue(QStringLiteral("MonthAbbreviations"), r.monthAbbreviations);
    s.setValue(QStringLiteral("DayNames"), r.dayNames);
    s.setValue(QStringLiteral("DayAbbreviations"), r.dayAbbreviations);
    s.setValue(QStringLiteral("AM"), r.amDesignator);
    s.setValue(QStringLiteral("PM"), r.pmDesignator);
    s.setValue(QStringLiteral("ShortDate"), r.shortDatePattern);
    s.setValue(QStringLiteral("LongTime"), r.longTimePattern);
    s.endGroup();
    // Forces the write now, so that the status read next includes its outcome.
    s.sync();
    return s.status() == QSettings::NoError;
}

namespace detail {
void ensureSettingsLoaded()
{
    if (g_loaded.load(std::memory_order_acquire) || t_loading)
        return;
    std::call_once(g_once, [] {
        // A direct loadSettings may have finished since the test above; loading again would
        // overwrite values set after it.
        if (!g_loaded)
            loadSettings();
    });
}
} // namespace detail

} // namespace sys
