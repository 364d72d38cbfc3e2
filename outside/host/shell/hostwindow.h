#pragma once
// The host's window: one row per module (icon, title, description, Start)
// and the Open and Exit buttons.
#include "modules.h"

#include <forms/form.h>

#include <functional>

namespace forms {
class CommandButton;
}

namespace sorvikhost {

class HostWindow : public forms::Form {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& module)> start;
        std::function<void()> open;
    };
    explicit HostWindow(Actions actions);

    void setModules(const std::vector<ModuleEntry>& modules);
    // A line under the heading the operator should read first (in red), or
    // "" for none; it takes effect when the window is next laid out.
    void setNotice(const QString& notice) { notice_ = notice; }
    // The Start button of a module, or null.
    forms::CommandButton* startButton(const QString& module);
    forms::CommandButton* cmdOpen = nullptr;
    forms::CommandButton* cmdExit = nullptr;

protected:
    void design() override;
    // Closing the list window leaves the host, as Exit does.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    Actions actions_;
    std::vector<ModuleEntry> modules_;
    QString notice_;
};

} // namespace sorvikhost
