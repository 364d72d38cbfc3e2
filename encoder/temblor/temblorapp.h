#pragma once
// The encoder applet of the Control Panel: one applet, "Sorvik Encoders".
// CTemblorApp lives while the library is loaded; CPlApplet answers the
// panel's messages (see cpl/cpl.h).
#include <cpl/cpl.h>

#include <QString>
#include <functional>
#include <optional>

namespace temblor {

inline constexpr int32_t kAppletIcon = 2000;
inline constexpr int32_t kAppletName = 1; // name and information string
inline constexpr int32_t kNoHardwareResult = 922;
inline constexpr const char* kSettingsTitle = "Sorvik Encoder Settings";

class CTemblorApp {
public:
    std::optional<QString> ownerText;
    bool ownerAvailable = false;
    QString password; // empty: none built
};

CTemblorApp& theApp();

int32_t CPlApplet(int32_t hWnd, uint32_t message, intptr_t param1, intptr_t param2);

// The applet's texts and icons.
QString LoadAppletString(int32_t id);
QImage LoadAppletIcon(int32_t id);

} // namespace temblor
