#pragma once
// A module's wizard walked from the host shell as a technician walks it, F8
// on each page with what the page needs first (the instrument's panel its
// module's keys, the location monitor its weld, the probe page a probe's
// name), on the virtual clock, until the on-line window stands; the table of
// every module's walk.
#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <registry/key.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

namespace modulewalk {

// One module: its library, the AppID its stored inspections carry, and the
// windows its walk must reach (a control's name each), so that a walk that
// stops early fails rather than checks less.
struct ModuleWalk {
    const char* library;
    int appId;
    // The keys the instrument's panel needs before it lets the wizard on
    // ("F7 F7 F4 Up": function keys and arrows, pressed in order).
    const char* panelKeys;
    std::vector<const char*> reached;
    // The probe's X on the location monitor: the zero line, the weld's two edges.
    std::array<float, 3> weld{47, 100, 120};
    // Values stored under the module's key before it starts, where its weld
    // needs them: "Word: Name=value ...".
    const char* stored = "";
};

inline void store(const char* stored)
{
    const QString text = QString::fromLatin1(stored);
    if (text.isEmpty())
        return;
    reg::Key key = reg::Key::create(reg::HKEY_LOCAL_MACHINE,
                                    QStringLiteral("Software\\Sorvik2006\\") + text.section(u':', 0, 0));
    for (const QString& pair : text.section(u':', 1).split(u' ', Qt::SkipEmptyParts))
        key.writeString(pair.section(u'=', 0, 0), pair.section(u'=', 1));
}

inline int keyCode(const QString& name)
{
    if (name.startsWith(u'F'))
        return forms::vbKeyF1 + name.mid(1).toInt() - 1;
    if (name == u"Up")
        return forms::vbKeyUp;
    if (name == u"Down")
        return forms::vbKeyDown;
    return 0;
}


// The display row of the receiver's page stepped up to RF; gate A's switch on.
inline constexpr const char* kRf = "F7 F7 F4 Up Up Up";
inline constexpr const char* kGateA = "F7 F7 F7 F2 Up";

// Each module's walk and the windows it reaches: its on-line window and its
// post-processing window (of the scan the walk saved), where it has them.
inline const ModuleWalk kModules[] = {
    {"Quolan06", 2, "", {"tmpl::InspForm", "tmpl::PPForm", "tmpl::PPSetup", "dravik36::Korin34PR"}},
    {"Marnix06", 3, "", {"marnix06::InspForm", "marnix06::PPForm"}, {37, 67, 113},
     "Marnix: WeldThick=10 WeldWidth=20 WeldLength=100 PipeRadius=200 ProbeAngle=60 ProbeXValue=13 SkipNo=4 "
     "ProbeName=LW-60 ProbeDelay=2 ScanIndex=1"},
    {"Halvern06", 14, "", {"halvern06::InspForm", "halvern06::PPForm", "halvern06::frmProbeWidth"}, {40, 50, 86}},
    {"Pesko06", 13, kRf, {"pesko06::InspForm", "pesko06::PPForm", "pesko06::frmSettings", "pesko06::frmTfdGain"}},
    {"Brisel06", 4, "", {"brisel06::InspForm", "brisel06::PPForm"}},
    {"Trask06", 6, "", {"trask06::InspForm", "trask06::PPForm"}},
    {"Wexley06", 12, kGateA, {"wexley06::InspForm", "wexley06::PPForm", "wexley06::PPSetup"}},
    {"Vendal06", 11, kGateA, {"vendal06::InspForm", "vendal06::PPForm", "vendal06::frmColor", "lornet::CColorCountDialog"}},
    {"Ostrum06", 8, kGateA, {"ostrum06::InspForm", "vendal06::PPForm", "vendal06::frmColor", "lornet::CColorCountDialog"}},
    {"Golith06", 1, "", {"golith06::InspForm", "golith06::PPForm"}},
    {"Nerrin06", 9, "", {"nerrin06::InspForm", "nerrin06::PPForm"}},
    {"Calden06", 7, "", {"calden06::InspForm", "calden06::PPForm", "calden06::frmRoot"}},
    {"Calibration", 0, "", {"calibration::frmCalib"}},
};


class WizardWalk {
protected:
    static void settle(int ms = 100)
    {
        forms::test::advance(ms);
        QCoreApplication::processEvents();
    }

    // A window by its class, caption and the controls it shows (so that
    // each page of the instrument's panel counts as a window of its own).
    static QString identityOf(forms::Form& f)
    {
        QStringList shown;
        for (forms::Control* c : f.Controls())
            if (c->widget() && c->widget()->isVisibleTo(f.window()))
                shown << c->Name();
        return QString::fromLatin1(f.metaObject()->className()) + u'/' + f.Caption() + u'/'
            + QString::number(qHash(shown.join(u',')));
    }
    static std::vector<forms::Form*> shownForms()
    {
        std::vector<forms::Form*> shown;
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible())
                shown.push_back(f);
        return shown;
    }
    // The window the operator's keys go to: the module's window on top of
    // the forms' stack, not the instrument's small A-scan beside a page, a
    // picture a window shows beside itself, the simulated probe's window nor
    // the background.
    static forms::Form* front()
    {
        const QList<forms::Form*> stacked = forms::StackedForms();
        for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
            const QByteArray name((*it)->metaObject()->className());
            if (!name.contains("Small") && !name.contains("ProbeWindow") && name != "forms::Form"
                && !(*it)->KeptAtBottom())
                return *it;
        }
        return nullptr;
    }
    // What a page needs before Next takes it on: the instrument's panel its
    // module's keys, the probe page a probe name.
    void moveProbe(float x, float l)
    {
        if (!probe)
            probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
        const vb::Variant at[] = {x, l};
        if (probe)
            com::invoke(com::qobjectOf(probe.get()), u"MoveTo", com::CallKind::Method, at);
        forms::test::runFor(15); // the control measures on the real clock
        settle(60);
    }
    void prepare(forms::Form& page, const ModuleWalk& m)
    {
        if (page.controlNamed(QStringLiteral("CmdTbs")) && page.controlNamed(QStringLiteral("CmdExit"))) {
            for (const QString& k : QString::fromLatin1(m.panelKeys).split(u' ', Qt::SkipEmptyParts)) {
                forms::test::pressKey(page, keyCode(k));
                settle();
            }
            // Then each of its pages: F7 goes round them.
            QSet<QString> pages{identityOf(page)};
            for (int i = 0; i < 12; ++i) {
                forms::test::pressKey(page, forms::vbKeyF1 + 6);
                settle();
                seen();
                if (pages.contains(identityOf(page)))
                    break;
                pages.insert(identityOf(page));
            }
            return;
        }
        if (forms::Control* fresh = page.controlNamed(QStringLiteral("btnNew")); fresh && fresh->Visible()) {
            // The location monitor: New, Confirm, the zero line, X1 and X2
            // with Enter on the button that has the focus, the probe moved on
            // in between, then Enter on Next.
            fresh->TrySetFocus();
            const auto [zero, x1, x2] = m.weld;
            for (float x : {zero, zero, zero, x1, x2, x2}) {
                moveProbe(x, 100);
                forms::test::pressKey(page, forms::vbKeyReturn);
                settle();
                if (!page.isLoaded())
                    return;
            }
            return;
        }
        if (forms::Control* check = page.controlNamed(QStringLiteral("CmdButton1"));
            check && page.Caption() == u"Probe Sviweling Monitor") {
            forms::test::click(*check); // the swivel check on
            settle();
            return;
        }
        if (page.Caption() == u"Probe")
            for (const char* box : {"EditBox1", "EditBox2"}) // a second probe's name where there is one
                if (forms::Control* name = page.controlNamed(QString::fromLatin1(box))) {
                    const vb::Variant text[] = {QStringLiteral("LAYOUT-%1").arg(QLatin1Char(box[7]))};
                    com::invoke(name, u"Text", com::CallKind::Let, text);
                }
    }
    // F8 on the window loaded last, until no new window comes.
    void walkTheWizard(const ModuleWalk& m)
    {
        for (int step = 0; step < 16; ++step) {
            seen();
            forms::Form* page = front();
            if (!page)
                return;
            QSet<QString> before;
            for (forms::Form* f : shownForms())
                before.insert(identityOf(*f));
            prepare(*page, m);
            seen();
            // A page that went on by itself is not touched again: that
            // would load it anew.
            if (page->isLoaded() && page->window()->isVisible())
                forms::test::pressKey(*page, forms::vbKeyF1 + 7);
            settle();
            QSet<QString> after;
            for (forms::Form* f : shownForms())
                after.insert(identityOf(*f));
            if (after == before)
                return;
        }
    }

    // Each time the walk has windows on the screen that may be new.
    std::function<void()> seen = [] {};
    com::Ref<com::IUnknown> probe;
};

} // namespace modulewalk
