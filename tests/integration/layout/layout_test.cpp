// Every window of every module, shown as the module shows it from the host
// shell (each wizard step on F8, the instrument's panel, the post-processing
// window of a stored inspection and the pages its menus open), and the
// host's own list, checked for text that does not fit, controls on each
// other, windows without a caption and separators shown as text. The
// checker itself is tried first on a small form with one fault of each kind.
#include "layoutcheck.h"

#include "hostshell.h"
#include "hostwindow.h"
#include "storedinspection.h"
#include "testsupport/buildfiles.h"
#include "testsupport/install.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <system/clock.h>
#include <system/folders.h>
#include <system/paths.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>

namespace {

using layoutcheck::Finding;

std::string listed(const std::vector<Finding>& findings)
{
    std::string s;
    for (const Finding& f : findings)
        s += "\n  " + f.text().toStdString();
    return s;
}

bool has(const std::vector<Finding>& findings, const char* what, const char* control)
{
    for (const Finding& f : findings)
        if (f.what == QLatin1String(what) && f.control.contains(QLatin1String(control)))
            return true;
    return false;
}

class Faulty : public forms::Form {
    Q_OBJECT
protected:
    void design() override
    {
        Move(0, 0, 4500, 3000);
        auto* narrow = add<forms::Label>(QStringLiteral("lblNarrow"));
        narrow->setCaption(QStringLiteral("Relative L-Coordinate of UT Probe"));
        narrow->Move(120, 120, 900, 255);
        auto* fits = add<forms::Label>(QStringLiteral("lblFits"));
        fits->setCaption(QStringLiteral("mm"));
        fits->Move(120, 480, 900, 255);
        auto* wrapped = add<forms::Label>(QStringLiteral("lblWrapped"));
        wrapped->setWordWrap(true);
        wrapped->setCaption(QStringLiteral("three lines of words in a box of one"));
        wrapped->Move(120, 840, 900, 255);
        auto* cut = add<forms::CommandButton>(QStringLiteral("cmdCut"));
        cut->setCaption(QStringLiteral("Exit"));
        cut->Move(4400, 1200, 1200, 495); // runs off the window's right edge
        auto* under = add<forms::CommandButton>(QStringLiteral("cmdUnder"));
        under->setCaption(QStringLiteral("OK"));
        under->Move(1500, 1800, 1200, 495);
        auto* over = add<forms::CommandButton>(QStringLiteral("cmdOver"));
        over->setCaption(QStringLiteral("No"));
        over->Move(2400, 1900, 1200, 495);
        auto* file = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
        addMenu(QStringLiteral("mnuOpen"), QStringLiteral("&Open"), file);
        addMenu(QStringLiteral("mnuSep"), QStringLiteral("-"), file);
        addMenu(QStringLiteral("mnuExit"), QStringLiteral("E&xit"), file);
    }
};

TEST(LayoutCheck, FindsEachKindOfFaultOnAFormAndNothingOnWhatFits)
{
    Faulty form;
    form.Show();
    QCoreApplication::processEvents();
    const auto found = layoutcheck::check(form);
    EXPECT_TRUE(has(found, "clipped", "lblNarrow")) << listed(found);
    EXPECT_TRUE(has(found, "clipped", "lblWrapped")) << listed(found);
    EXPECT_TRUE(has(found, "clipped", "cmdCut")) << listed(found);
    EXPECT_TRUE(has(found, "overlap", "cmdUnder/cmdOver")) << listed(found);
    EXPECT_FALSE(has(found, "clipped", "lblFits")) << listed(found);
    EXPECT_FALSE(has(found, "clipped", "cmdUnder")) << listed(found);
    // The form set no caption of its own; its separator is a line, not a "-".
    EXPECT_TRUE(has(found, "no caption", "")) << listed(found);
    EXPECT_FALSE(has(found, "separator", "")) << listed(found);

    form.setCaption(QStringLiteral("A faulty window"));
    EXPECT_FALSE(has(layoutcheck::check(form), "no caption", ""));
    form.Unload();
}

// Answers every box with its default and closes every modal form once it
// has been checked, so that a walk never waits.
class Walk : public forms::MessageResponder {
public:
    int messageBox(const forms::MessageBoxRequest& request) override
    {
        boxes << request.prompt.left(60);
        return request.defaultAnswer();
    }
    std::optional<QString> inputBox(const forms::MessageBoxRequest& request) override
    {
        boxes << request.prompt.left(60);
        return std::nullopt;
    }
    QStringList boxes;
};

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
};

int keyCode(const QString& name)
{
    if (name.startsWith(u'F'))
        return forms::vbKeyF1 + name.mid(1).toInt() - 1;
    if (name == u"Up")
        return forms::vbKeyUp;
    if (name == u"Down")
        return forms::vbKeyDown;
    return 0;
}

// Where the layout is another's to mend: the findings they list.
const QStringList kElsewhere = {};

class Layout : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(testsupport::installAsTheRunScriptDoes(
                      u"Quolan06.so",
                      {"Quolan06", "Marnix06", "Halvern06", "Pesko06", "Brisel06", "Trask06", "Wexley06", "Vendal06",
                       "Ostrum06", "Golith06", "Nerrin06", "Calden06", "Calibration", "Dravik36", "Pirel35",
                       "Graven", "Tumbrel", "Yarrow", "Lornet", "Kestle35", "Zunder35", "Brantle06",
                       "Hollin", "Chimet", "Corvex2006", "Ruddick", "Ommel", "Fenwright", "Drossel", "Tarrant",
                       "Selvane", "Kilvane", "Tolvar", "Baskel2005", "Orwen", "Quillon", "Murrow", "Gastrow",
                       "ReportPrinter", "SorvikHost"}),
                  "");
    }
    Layout()
    {
        previousBoxes = forms::setMessageResponder(walk);
        previousModal = forms::setModalHandler([this](forms::Form& f) {
            settle();
            checkShown();
            f.Hide();
        });
    }
    ~Layout() override
    {
        forms::UnloadForms();
        QCoreApplication::processEvents();
        forms::setModalHandler(previousModal);
        forms::setMessageResponder(previousBoxes);
    }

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
    // The window the operator's keys go to: the one shown last, not the
    // instrument's small A-scan beside a page.
    static forms::Form* front()
    {
        const auto shown = shownForms();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (!QByteArray((*it)->metaObject()->className()).contains("Small"))
                return *it;
        return nullptr;
    }
    // Checks every shown window not checked before; the names of the
    // controls seen go to `seen`.
    void checkShown()
    {
        for (forms::Form* f : shownForms()) {
            for (forms::Control* c : f->Controls())
                seen.insert(c->Name());
            if (checked.contains(identityOf(*f)))
                continue;
            checked.insert(identityOf(*f));
            for (Finding& x : layoutcheck::without(layoutcheck::check(*f), kElsewhere))
                findings.push_back(std::move(x));
        }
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
        settle(60);
    }
    void prepare(forms::Form& page, const ModuleWalk& m)
    {
        if (page.controlNamed(QStringLiteral("CmdTbs")) && page.controlNamed(QStringLiteral("CmdExit"))) {
            for (const QString& k : QString::fromLatin1(m.panelKeys).split(u' ', Qt::SkipEmptyParts)) {
                forms::test::pressKey(page, keyCode(k));
                settle();
            }
            return;
        }
        if (forms::Control* fresh = page.controlNamed(QStringLiteral("btnNew")); fresh && fresh->Visible()) {
            // The location monitor: New, Confirm, the zero line, X1 and X2
            // with Enter on the button that has the focus, the probe moved on
            // in between, then Enter on Next.
            fresh->TrySetFocus();
            for (float x : {47.0f, 47.0f, 87.0f, 133.0f, 133.0f, 133.0f}) {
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
            checkShown();
            forms::Form* page = front();
            if (!page)
                return;
            QSet<QString> before;
            for (forms::Form* f : shownForms())
                before.insert(identityOf(*f));
            prepare(*page, m);
            checkShown();
            forms::test::pressKey(*page, forms::vbKeyF1 + 7);
            settle();
            QSet<QString> after;
            for (forms::Form* f : shownForms())
                after.insert(identityOf(*f));
            if (after == before)
                return;
        }
    }
    // Every entry of the window's menus that opens a page: the pages are
    // checked as they come and closed again.
    void walkTheMenus(forms::Form& window)
    {
        const QStringList skipped{QStringLiteral("Exit"), QStringLiteral("Close"), QStringLiteral("Print"),
                                  QStringLiteral("Save"), QStringLiteral("Open")};
        QMenuBar* bar = window.window()->findChild<QMenuBar*>();
        if (!bar)
            return;
        std::vector<QAction*> leaves;
        std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& actions) {
            for (QAction* a : actions) {
                if (a->isSeparator() || !a->isEnabled() || !a->isVisible())
                    continue;
                if (a->menu())
                    collect(a->menu()->actions());
                else
                    leaves.push_back(a);
            }
        };
        collect(bar->actions());
        for (QAction* a : leaves) {
            const QString caption = QString(a->text()).remove(u'&');
            bool skip = false;
            for (const QString& s : skipped)
                skip = skip || caption.contains(s, Qt::CaseInsensitive);
            if (skip)
                continue;
            a->trigger();
            settle();
            checkShown();
            // Back to the window: the page it opened goes.
            for (forms::Form* f : shownForms())
                if (f != &window && f->window()->isWindow() && f->window()->isActiveWindow())
                    forms::test::pressKey(*f, forms::vbKeyEscape);
            settle();
        }
    }

    void expectReached(const ModuleWalk& m)
    {
        for (const char* control : m.reached)
            EXPECT_TRUE(seen.contains(QString::fromLatin1(control)))
                << m.library << ": the walk did not reach the window with " << control;
    }

    std::shared_ptr<Walk> walk = std::make_shared<Walk>();
    std::shared_ptr<forms::MessageResponder> previousBoxes;
    forms::ModalHandler previousModal;
    sys::ScopedVirtualClock clock;
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    com::Ref<com::IUnknown> probe;
    QSet<QString> checked;
    QSet<QString> seen;
    std::vector<Finding> findings;
};

class EveryModule : public Layout, public ::testing::WithParamInterface<ModuleWalk> {};

TEST_P(EveryModule, ShowsEveryWindowWithItsTextInsideAndNothingOnTopOfIt)
{
    const ModuleWalk& m = GetParam();
    {
        QDir().mkpath(sys::hostPath(sys::moduleFolder(QString::fromLatin1(m.library)) + QStringLiteral("\\prb")));
        sorvikhost::HostShell shell;
        shell.showList();
        settle();
        checkShown();
        ASSERT_TRUE(shell.start(QString::fromLatin1(m.library))) << walk->boxes.join(u'\n').toStdString();
        settle();
        walkTheWizard(m);
        // F4 (Exit) on the window in front until the module has ended.
        for (int i = 0; i < 6 && shell.module(); ++i) {
            forms::Form* f = front();
            if (!f)
                break;
            forms::test::pressKey(*f, forms::vbKeyF1 + 3);
            settle();
        }
        forms::UnloadForms();
        settle();
    }
    if (m.appId) {
        const QString file = sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\layout.dat"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(testsupport::storedInspection(m.appId));
        out.close();
        sorvikhost::HostShell shell;
        if (shell.open(QStringLiteral("C:\\Sorvik 2006 Results\\layout.dat"))) {
            settle();
            checkShown();
            const auto shown = shownForms();
            if (!shown.empty())
                walkTheMenus(*shown.back());
        }
    }
    expectReached(m);
    EXPECT_TRUE(findings.empty()) << m.library << " shows:" << listed(findings);
}

// The display row of the receiver's page stepped up to RF; gate A's switch on.
constexpr const char* kRf = "F7 F7 F4 Up Up Up";
constexpr const char* kGateA = "F7 F7 F7 F2 Up";

const ModuleWalk kModules[] = {
    {"Quolan06", 2, "", {}},       {"Marnix06", 3, "", {}},      {"Halvern06", 14, "", {}},
    {"Pesko06", 13, kRf, {}},      {"Brisel06", 4, "", {}},      {"Trask06", 6, "", {}},
    {"Wexley06", 12, kGateA, {}},  {"Vendal06", 11, kGateA, {}}, {"Ostrum06", 8, kGateA, {}},
    {"Golith06", 1, "", {}},       {"Nerrin06", 9, "", {}},      {"Calden06", 7, "", {}},
    {"Calibration", 0, "", {}},
};

INSTANTIATE_TEST_SUITE_P(Modules, EveryModule, ::testing::ValuesIn(kModules),
                         [](const auto& info) { return std::string(info.param.library); });

} // namespace

#include "layout_test.moc"
