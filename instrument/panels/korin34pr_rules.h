#pragma once
// The large panel's rules that need no window: how a measured quantity is
// written under the A-scan, which measurement-menu entries the settings
// allow, and which results folder word a host may give.
#include <QString>
#include <cstdint>

namespace dravik36 {

// Decimals of a length read-out: 3 in inches, else 2 below a 20 mm range, else 1.
int16_t readoutLengthDecimals(float unitFactor, float range);

// The text of item `item` of MeasValue measured as `value` with the A-scan
// control's status (0 a value, 1 below threshold … 5 not active); "" where
// nothing is shown.
QString readoutText(int item, float value, int32_t status, int16_t lengthDecimals, const QString& unitText);

// Item 14 of MeasValue: the distance between the echoes in gates A and B.
inline constexpr int kMeasDeltaS = 14;

// The settings SetMeasMenuFlags looks at.
struct MeasMenuInputs {
    float angle = 0, measValue = 0;
    float displayDelay = 0, probeDelay = 0, usVelocity = 0, range = 0;
    float aSwitch = 0, aStart = 0, aWidth = 0;
    float bSwitch = 0, bStart = 0, bWidth = 0;
};
// 1 curved object possible, 2 automatic calibration possible, 4 Δs possible.
int32_t measMenuFlags(const MeasMenuInputs& in);

// True for a word that names one folder: not empty, no path separators or
// drive colon, not "." or "..", nothing a file name cannot hold.
bool isPlainFolderWord(const QString& word);

} // namespace dravik36
