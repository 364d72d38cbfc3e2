#pragma once
// The Control Panel's applet protocol. An applet library exports
//     int32_t CPlApplet(int32_t hWnd, uint32_t message, intptr_t param1, intptr_t param2)
// and, for its icons and texts (the resources the Control Panel shows),
//     const cpl::AppletResources* CPlAppletResources()
// The panel sends CPL_INIT (0: the library is unloaded), CPL_GETCOUNT, one
// CPL_INQUIRE per applet (param1: its number, param2: a CPLINFO to fill),
// CPL_DBLCLK when one is opened (param1: its number, param2: its lData), and
// at the end CPL_STOP for every applet and CPL_EXIT.
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace cpl {

inline constexpr uint32_t CPL_INIT = 1;
inline constexpr uint32_t CPL_GETCOUNT = 2;
inline constexpr uint32_t CPL_INQUIRE = 3;
inline constexpr uint32_t CPL_SELECT = 4;
inline constexpr uint32_t CPL_DBLCLK = 5;
inline constexpr uint32_t CPL_STOP = 6;
inline constexpr uint32_t CPL_EXIT = 7;
inline constexpr uint32_t CPL_NEWINQUIRE = 8;

struct CPLINFO {
    int32_t idIcon = 0;
    int32_t idName = 0;
    int32_t idInfo = 0;
    intptr_t lData = 0;
};

using AppletProc = int32_t (*)(int32_t hWnd, uint32_t message, intptr_t param1, intptr_t param2);

struct AppletResources {
    QString (*string)(int32_t id) = nullptr;
    QImage (*icon)(int32_t id) = nullptr;
};
using ResourcesProc = const AppletResources* (*)();

// One applet as the panel lists it.
struct Applet {
    int32_t number = 0;
    CPLINFO info;
    QString name;
    QString information;
    QImage icon;
};

// An applet library loaded and initialised in the protocol's order; the
// destructor sends CPL_STOP for each applet and CPL_EXIT. Libraries stay
// loaded until the process ends, as component libraries do here.
class AppletLibrary {
public:
    // Loads the library and sends CPL_INIT, CPL_GETCOUNT and CPL_INQUIRE;
    // nullptr (with the reason in error) when it is no applet library or
    // CPL_INIT refuses.
    static std::unique_ptr<AppletLibrary> open(const QString& file, int32_t hWnd, QString* error = nullptr);
    ~AppletLibrary();
    AppletLibrary(const AppletLibrary&) = delete;
    AppletLibrary& operator=(const AppletLibrary&) = delete;

    const std::vector<Applet>& applets() const { return applets_; }
    QString file() const { return file_; }
    // CPL_DBLCLK for an applet; its result.
    int32_t open(const Applet& applet) const;

private:
    AppletLibrary() = default;
    QString file_;
    int32_t hWnd_ = 0;
    AppletProc proc_ = nullptr;
    std::vector<Applet> applets_;
};

} // namespace cpl
