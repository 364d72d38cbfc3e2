#pragma once
// The host shell: lists the registered modules, starts one module's
// Inspector or opens a stored file in the first module whose Reader takes
// it, and runs one module at a time. When the module calls ModuleEnded the
// shell releases it (after that call has returned) and shows its list again.
#include "modules.h"
#include "preload.h"

#include <com/unknown.h>

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace forms {
class Form;
}

namespace sorvikhost {

class Notifier;
class HostWindow;

// What the host read of a started Inspector.
struct InspectorIdentity {
    int32_t appId = 0;
    QString title, description, inchFactorString, saveDir;
    float inchFactor = 1.0f;
    QImage icon;
};

class HostShell : public QObject {
    Q_OBJECT
public:
    HostShell();
    ~HostShell() override;

    // Finds the modules again and rebuilds the list.
    void refresh();
    const std::vector<ModuleEntry>& modules() const { return modules_; }
    HostWindow& window() { return *window_; }
    void showList();

    // Starts the module's Inspector. False (with a box) when it cannot.
    bool start(const QString& moduleName);
    // Offers the file (a Windows path) to each module's Reader in turn, first
    // to those whose file it looks like (offerOrder); false and the host's
    // box when none takes it.
    bool open(const QString& fileName);
    // The open dialog in the results folder, then open(); false when cancelled.
    bool chooseAndOpen();

    // Shows the simulated probe's window (Corvex2006.Probe); false when the
    // position control is not installed.
    bool showProbe();

    // The module running now (its Inspector or Reader), or null.
    const com::Ref<com::IUnknown>& module() const { return module_; }
    const InspectorIdentity& identity() const { return identity_; }
    // The notifier and the hot-key manager the shell hands to modules.
    com::IUnknown* notifier() const;
    com::IUnknown* hotKeys();
    // The simulated probe, made at the first use.
    com::IUnknown* probe();

    // The exit status of an end on a signal that could not keep everything.
    static constexpr int kStatusLost = 3;

    // Waits until what a module's first windows load is loaded (the host
    // starts loading it at once; start and open wait for it).
    void preloaded() { preload_.wait(); }

    static QString resultsFolder() { return QStringLiteral("C:\\Sorvik 2006 Results\\"); }

    // The host's Exit with nobody to answer (TERM or HUP): a box, a dialog
    // or a menu open is answered as nobody can (forms::AnswerModalLoops: a
    // box its default, the question before an unsaved scan goes No, a save
    // dialog its proposed name); once their loops have ended, the running
    // module's windows are closed, top first, as the window manager closes
    // them, and a window that would ask about unsaved work saves it instead
    // (forms::NobodyToAnswer). Once the module has ended the host ends
    // (ends): status 0 when everything was kept, kStatusLost (with a line on
    // stderr) when a save failed or the module did not end within 10 s.
    void endUnasked();

signals:
    // The running module was released.
    void moduleReleased();
    // The host ends with this status (the program's event loop ends on it).
    void ends(int status);

private:
    void moduleEnded();
    // Tells the simulated probe which module runs (empty: none).
    void tellProbe(const QString& moduleName);
    // Hands it the running module's object, whose probe settings it follows.
    void tellProbeModuleObject(com::IUnknown* module);
    void failed(const QString& what, const QString& why);
    // One round of endUnasked.
    void closeModuleWindows(int round);

    Preload preload_;
    std::vector<ModuleEntry> modules_;
    com::Ref<Notifier> notifier_;
    com::Ref<com::IUnknown> hotKeys_;
    com::Ref<com::IUnknown> module_;
    com::Ref<com::IUnknown> probe_;
    InspectorIdentity identity_;
    std::unique_ptr<HostWindow> window_;
    // The forms that were there before the module started (the list, the
    // probe's window): not the module's to close.
    QList<forms::Form*> hostForms_;
    bool ending_ = false;
    // The round of closeModuleWindows that closes windows now.
    int closingRound_ = -1;
};

} // namespace sorvikhost
