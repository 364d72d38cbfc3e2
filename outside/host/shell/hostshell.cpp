#include "hostshell.h"

#include "hostwindow.h"
#include "latebound.h"

#include "notifier.h"

#include <controls/input/yarrow/interface/yarrow.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/interface/corvex2006.h>

#include <com/create.h>
#include <forms/form.h>
#include <forms/msgbox.h>
#include <forms/site.h>
#include <system/apptitle.h>
#include <vb/bool.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace sorvikhost {

namespace {
const QString kHostTitle = QStringLiteral("Sorvik 2006");
} // namespace

HostShell::HostShell() : notifier_(com::make<Notifier>())
{
    sys::setApplicationTitle(kHostTitle);
    window_ = std::make_unique<HostWindow>(HostWindow::Actions{
        [this](const QString& module) { start(module); },
        [this] { chooseAndOpen(); },
    });
    // Queued: the module is released once its ModuleEnded call has returned.
    connect(notifier_.get(), &Notifier::Ended, this, &HostShell::moduleEnded, Qt::QueuedConnection);
    refresh();
}

HostShell::~HostShell()
{
    module_.reset();
    if (probe_)
        com::invoke(com::qobjectOf(probe_.get()), u"HideWindow", com::CallKind::Method);
    window_->Unload();
}

com::IUnknown* HostShell::notifier() const { return static_cast<_HostNotifier*>(notifier_.get()); }

com::IUnknown* HostShell::hotKeys()
{
    if (!hotKeys_) {
        try {
            hotKeys_ = com::createInstance(QString::fromLatin1(chimet::kHotKeySourceProgId));
        } catch (const vb::Error& e) {
            // The modules run without hot keys then.
            std::fprintf(stderr, "sorvik-host: no hot-key manager: %s\n", qPrintable(e.description()));
        }
    }
    return hotKeys_.get();
}

void HostShell::refresh()
{
    modules_ = findModules();
    // What the simulated boards say of the specimen they were given.
    QString note;
    try {
        if (com::IUnknown* p = probe())
            note = vb::CStr(com::invoke(com::qobjectOf(p), u"SpecimenNote", com::CallKind::Get));
    } catch (const vb::Error&) {
    }
    window_->setNotice(note);
    window_->setModules(modules_);
}

void HostShell::showList()
{
    window_->Show();
}

void HostShell::failed(const QString& what, const QString& why)
{
    forms::MsgBox(what + QStringLiteral("\n\n") + why, forms::vbExclamation, kHostTitle);
}

bool HostShell::start(const QString& moduleName)
{
    if (module_)
        return false; // one module at a time
    preloaded();
    hostForms_ = forms::Forms();
    const auto entry = std::find_if(modules_.begin(), modules_.end(), [&](const ModuleEntry& m) {
        return m.name.compare(moduleName, Qt::CaseInsensitive) == 0;
    });
    if (entry == modules_.end()) {
        failed(QStringLiteral("The module %1 is not installed.").arg(moduleName), QString());
        return false;
    }
    try {
        auto inspector = com::createInstance(com::clsidFromProgId(entry->inspectorProgId));
        QObject* q = com::qobjectOf(inspector.get());
        setObject(q, u"ExNotifier", notifier());
        setObject(q, u"HKMan", hotKeys());
        InspectorIdentity id;
        id.appId = vb::CLng(get(q, u"AppID", Missing::Empty));
        id.title = getText(q, u"Title", Missing::Empty);
        id.description = getText(q, u"Description", Missing::Empty);
        id.icon = getPicture(q, u"Icon", Missing::Empty);
        id.inchFactor = vb::CSng(get(q, u"InchFactor"));
        id.inchFactorString = getText(q, u"InchFactorString");
        id.saveDir = getText(q, u"SaveDir", Missing::Empty);
        identity_ = id;
        module_ = inspector;
        tellProbe(entry->name);
        window_->Hide();
        // Start returns at once; the module runs in its own windows.
        com::invoke(q, u"Start", com::CallKind::Method);
        tellProbeModuleObject(inspector.get());
        return true;
    } catch (const vb::Error& e) {
        module_.reset();
        tellProbe(QString());
        window_->Show();
        failed(QStringLiteral("The module %1 could not be started.").arg(entry->title), e.description());
        return false;
    }
}

bool HostShell::open(const QString& fileName)
{
    if (module_)
        return false;
    preloaded();
    hostForms_ = forms::Forms();
    // The module whose file it looks like first: the others' Readers need
    // not open it at all.
    for (const ModuleEntry* entry : offerOrder(modules_, fileName)) {
        const ModuleEntry& m = *entry;
        try {
            auto reader = com::createInstance(com::clsidFromProgId(m.readerProgId));
            QObject* q = com::qobjectOf(reader.get());
            setObject(q, u"ExNotifier", notifier());
            getPicture(q, u"LargeIcon");
            getPicture(q, u"SmallIcon");
            getText(q, u"Description");
            // Held while LoadFromFile runs: a module that ends at once is released after it.
            module_ = reader;
            std::vector<vb::Variant> args{vb::Variant(fileName)};
            const bool taken = bool(vb::CBool(com::invokeByRef(q, u"LoadFromFile", com::CallKind::Method, args)));
            if (taken) {
                window_->Hide();
                return true;
            }
            module_.reset();
        } catch (const vb::Error& e) {
            module_.reset();
            std::fprintf(stderr, "sorvik-host: %s: %s\n", qPrintable(m.readerProgId), qPrintable(e.description()));
        }
    }
    window_->Show();
    forms::MsgBox(QStringLiteral("No installed module can open the file\n%1").arg(fileName),
                  forms::vbExclamation, kHostTitle);
    return false;
}

bool HostShell::chooseAndOpen()
{
    QString chosen;
    try {
        window_->Load();
        auto dialog = forms::placeControl<yarrow::_DYarrow>(*window_, QString::fromLatin1(yarrow::kProgId),
                                                            QStringLiteral("fDlg"));
        dialog->setStartFolder(resultsFolder());
        dialog->setFilter(QStringLiteral("Sorvik 2006 Inspection Data (*.t06)|*.t06||"));
        dialog->setDefaultExt(QStringLiteral("t06"));
        chosen = dialog->ShowOpen();
    } catch (const vb::Error& e) {
        failed(QStringLiteral("The open dialog is not available."), e.description());
        return false;
    }
    if (chosen.isEmpty())
        return false;
    return open(chosen);
}

com::IUnknown* HostShell::probe()
{
    if (!probe_)
        probe_ = com::createInstance(QString::fromLatin1(corvex2006::kProbeProgId));
    return probe_.get();
}

void HostShell::tellProbe(const QString& moduleName)
{
    // The simulated probe is held as the module running holds it.
    try {
        const vb::Variant name[] = {moduleName};
        com::invoke(com::qobjectOf(probe()), u"Module", com::CallKind::Let, name);
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "sorvik-host: the simulated probe: %s\n", qPrintable(e.description()));
    }
}

void HostShell::tellProbeModuleObject(com::IUnknown* module)
{
    // The simulated probe sends what the running module's probe settings say.
    try {
        setObject(com::qobjectOf(probe()), u"ModuleObject", module);
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "sorvik-host: the simulated probe: %s\n", qPrintable(e.description()));
    }
}

bool HostShell::showProbe()
{
    try {
        com::invoke(com::qobjectOf(probe()), u"ShowWindow", com::CallKind::Method);
        return true;
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "sorvik-host: no probe window: %s\n", qPrintable(e.description()));
        return false;
    }
}

void HostShell::moduleEnded()
{
    if (!module_)
        return;
    module_.reset();
    identity_ = {};
    sys::setApplicationTitle(kHostTitle);
    tellProbe(QString());
    emit moduleReleased();
    if (ending_)
        return; // the next round of closeModuleWindows ends the host
    window_->Show();
}

void HostShell::endUnasked()
{
    forms::setNobodyToAnswer(true);
    if (ending_)
        return;
    ending_ = true;
    closeModuleWindows(0);
}

void HostShell::closeModuleWindows(int round)
{
    constexpr int kRounds = 100;
    if (round >= kRounds) {
        std::fprintf(stderr, "sorvik-host: the module did not end within 10 s; what it held may be lost\n");
        emit ends(kStatusLost);
        return;
    }
    // A box, a dialog or a menu open is answered first, the innermost one a
    // round; no window goes while its loop runs (a box's window is its
    // parent's child, and goes with it).
    const int loops = forms::AnswerModalLoops();
    if (loops == 0 && !module_) {
        if (forms::LostUnasked())
            std::fprintf(stderr, "sorvik-host: ended with nobody to answer; what could not be saved is lost\n");
        emit ends(forms::LostUnasked() ? kStatusLost : 0);
        return;
    }
    // A round every 100 ms: a window's Exit may end the module through a
    // queued call, or open the module's next window (a page's Back). The next
    // round is due before any window is closed: a close that opens a loop of
    // its own (a dialog) waits in it for that round to answer it.
    QTimer::singleShot(100, this, [this, round] { closeModuleWindows(round + 1); });
    if (loops > 0)
        return;
    closingRound_ = round;
    const QList<forms::Form*> stacked = forms::StackedForms();
    const QList<QPointer<forms::Form>> topFirst(stacked.rbegin(), stacked.rend());
    for (const QPointer<forms::Form>& form : topFirst) {
        if (!form || hostForms_.contains(form.data()) || form->KeptAtBottom() || !form->isLoaded())
            continue;
        // The window manager's close request, as its close box gives it.
        form->window()->close();
        // A later round ran meanwhile (inside the loop that close opened):
        // it has seen to the windows.
        if (closingRound_ != round)
            break;
        if (!module_ || !form || !form->isLoaded() || !form->window()->isVisible())
            break;
    }
}

} // namespace sorvikhost

#include "moc_hostshell.cpp"
