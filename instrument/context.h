#pragma once
// The library-wide state of the instrument library. Every object of the
// library created on one thread shares one copy; tests reset it.
#include <com/unknown.h>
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

    // Instrument and board driver.
    com::Ref<com::IUnknown> HotKeyManager;
    int16_t AScanColorScheme = 0;
    bool DGSEnabled = true;
    bool ShowLangButton = true;
    // The pulser-receiver base port, read by the large panel.
    int16_t DravikBase = 800;
};

LibraryContext& context();

// Frees the language library of this thread and puts every value back to its start.
void resetContext();

} // namespace dravik36
