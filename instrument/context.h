#pragma once
// The library-wide state of the instrument library. Every object of the
// library created on one thread shares one copy; tests reset it.
#include <lang/library.h>

#include <QString>
#include <cstdint>

namespace dravik36 {

struct LibraryContext {
    // Unit system, read from Metric when an instrument is created.
    float UnitFactor = 0;
    QString UnitText;

    // Language and help.
    lang::Handle LanguageLibrary = 0;
    lang::Handle NoticeLangHandle = 0;
    QString HelpFile;
    bool HelpUnavailable = false;

    // Freeze and DGS.
    bool GainFrozen = false;
    float FrozenGain = 0;
    bool PeakFrozen = false;
    bool GainChanging = false;
    bool DGSCurveActive = false;

    QString BoardName;
    // Version of the settings file being read.
    int32_t SettingsFileVersion = 0;
};

LibraryContext& context();

// Frees the language library of this thread and puts every value back to its start.
void resetContext();

} // namespace dravik36
