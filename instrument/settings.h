#pragma once
// The digitizer's settings stores: the values of the Digital sub-key of the
// instrument key, its block of the instrument settings file, and the frozen
// A-scan picture in both; and the settings file itself (.par), saved and
// opened through the large panel's save/open control.
#include "korin34dig.h"
#include "settingsfile.h"

#include <memory>

namespace dravik36 {

class DGSCurve;
class Korin34;

class DigitizerSettings : public DigitizerStore {
public:
    explicit DigitizerSettings(Korin34Dig& digitizer);

    void SaveToRegistry(reg::HKEY instrumentKey) override;
    void LoadFromRegistry(reg::HKEY instrumentKey, vb::Bool RestorePicture) override;
    void SaveToFile(int16_t fileNumber, int32_t& position) override;
    void LoadFromFile(int16_t fileNumber, int32_t& position) override;

    // The frozen picture in the registry (the open Digital key) and in the file.
    void SaveFreezePicture(reg::HKEY key);
    void LoadFreezePicture(reg::HKEY key);
    void WriteFreezePicture(int16_t fileNumber, int32_t& position);
    // `picture` is the decoded sub-block; Position advances past it.
    void ReadFreezePicture(const FrozenPicture& picture);

    // The block as this object would write it: head, points, picture aside.
    DigitizerBlockHead head() const;
    // Applies a decoded block whose parameter records start at the 1-based parameterPosition.
    void apply(const DigitizerBlock& block, int16_t fileNumber, int32_t parameterPosition, int32_t version);

private:
    FrozenPicture capture(int traceBuffer, int signalBuffer);
    void SaveDACArray(reg::HKEY key);
    void SaveDGSArray(reg::HKEY key);
    bool LoadDACArray(reg::HKEY key);
    bool LoadDGSArray(reg::HKEY key);
    DGSCurve& dgs() const;

    Korin34Dig& d_;
    std::unique_ptr<DGSCurve> scratch_; // the DGS values when no DGS part is installed
};

std::unique_ptr<DigitizerStore> makeDigitizerStore(Korin34Dig& digitizer);

// The board driver's settings file (Dravik.ParameterSave / ParameterOpen).
void ParameterSave(Korin34& driver);
void ParameterOpen(Korin34& driver);
// The same on a named file (a Windows path), without the save/open dialog.
// Save answers false when the file could not be written; the old one is kept.
bool SaveSettingsFile(Korin34& driver, const QString& path);
void OpenSettingsFile(Korin34& driver, const QString& path);

} // namespace dravik36
