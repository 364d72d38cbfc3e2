// Every way out of every module's on-line window, taken with a scan that no
// file took: the window's Exit and Back buttons, F4 and Escape on the window,
// the window manager's close and the host's Exit key each ask whether the
// scan may go, and No keeps the window, its scan and the module; Yes then
// lets the module end. The module is started from the host shell and walked
// to its window as a technician walks it.
#include "tests/integration/desktop/xwindow.h"
#include "tests/integration/hostfixture.h"
#include "tests/integration/modulewalk.h"

#include <forms/msgbox.h>
#include <ports/simulation.h>
#include <system/clock.h>
#include <system/settings.h>

#include <QGuiApplication>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

constexpr char16_t kQuestion[] = u"The scan is not saved. Discard it?";

// Records every box; the discard question answered as told, every other
// box with its default.
class Boxes : public forms::MessageResponder {
public:
    int messageBox(const forms::MessageBoxRequest& request) override
    {
        shown << request.prompt;
        return request.prompt == kQuestion ? discard : request.defaultAnswer();
    }
    std::optional<QString> inputBox(const forms::MessageBoxRequest&) override { return std::nullopt; }
    int asked() const { return int(shown.filter(QString::fromUtf16(kQuestion)).size()); }
    QStringList shown;
    int discard = forms::vbNo;
};

class WaysOut : public hosttest::HostFixture,
                protected modulewalk::WizardWalk,
                public ::testing::WithParamInterface<modulewalk::ModuleWalk> {
protected:
    using modulewalk::WizardWalk::settle;

    static void SetUpTestSuite()
    {
        installAsTheRunScriptDoes(u"Quolan06.so",
                                  {"Quolan06", "Marnix06", "Halvern06", "Pesko06", "Brisel06", "Trask06", "Wexley06",
                                   "Vendal06", "Ostrum06", "Golith06", "Nerrin06", "Calden06", "Dravik36", "Pirel35",
                                   "Graven", "Tumbrel", "Yarrow", "Lornet", "Kestle35", "Zunder35", "Brantle06",
                                   "Hollin", "Chimet", "Corvex2006", "Ruddick", "Ommel", "Fenwright", "Drossel",
                                   "Tarrant", "Selvane", "Kilvane", "Tolvar", "Baskel2005", "Orwen", "Quillon",
                                   "Murrow", "Gastrow", "ReportPrinter", "SorvikHost"});
        // The position-free block: every place of the scan holds echoes
        // (the back wall, a flaw at half the wall), so that whatever window
        // and gate the module sets, its scan holds something worth keeping.
        QSettings settings(sys::settingsFile(), QSettings::IniFormat);
        settings.setValue(QLatin1String(ports::kSpecimenSetting), QLatin1String(ports::kBlockSpecimen));
    }
    WaysOut()
    {
        previousBoxes = forms::setMessageResponder(boxes);
        previousModal = forms::setModalHandler([](forms::Form& f) {
            if (f.isLoaded() && f.window()->isVisible())
                f.Hide();
        });
    }
    ~WaysOut() override
    {
        forms::UnloadForms();
        QCoreApplication::processEvents();
        forms::setModalHandler(previousModal);
        forms::setMessageResponder(previousBoxes);
    }

    // The window's visible button whose caption starts with the word.
    static forms::Control* button(forms::Form& f, QStringView word)
    {
        for (forms::Control* c : f.Controls()) {
            if (!c->widget() || !c->widget()->isVisibleTo(f.window()) || c->Left() < 0)
                continue;
            QString caption;
            try {
                caption = vb::CStr(com::invoke(c, u"Caption", com::CallKind::Get));
            } catch (...) {
                continue;
            }
            if (caption.trimmed().startsWith(word, Qt::CaseInsensitive))
                return c;
        }
        return nullptr;
    }

    std::shared_ptr<Boxes> boxes = std::make_shared<Boxes>();
    std::shared_ptr<forms::MessageResponder> previousBoxes;
    forms::ModalHandler previousModal;
    sys::ScopedVirtualClock clock;
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
};

TEST_P(WaysOut, EachAsksBeforeAnUnsavedScanGoesAndNoKeepsIt)
{
    const modulewalk::ModuleWalk& m = GetParam();
    QDir().mkpath(sys::hostPath(sys::moduleFolder(QString::fromLatin1(m.library)) + QStringLiteral("\\prb")));
    modulewalk::store(m.stored);
    sorvikhost::HostShell shell;
    shell.showList();
    settle();
    ASSERT_TRUE(shell.start(QString::fromLatin1(m.library))) << boxes->shown.join(u'\n').toStdString();
    settle();
    walkTheWizard(m);
    forms::Form* online = front();
    ASSERT_NE(online, nullptr);
    ASSERT_TRUE(QByteArray(online->metaObject()->className()).endsWith("::InspForm"))
        << "the walk ended on " << online->metaObject()->className();
    // A walk over the ground every module scans (the welds, the corrosion
    // region, the floor under the map's frame), so that each records.
    for (float x : {40.0f, 70.0f, 100.0f, 110.0f, 130.0f})
        for (float l : {-40.0f, -20.0f, 0.0f, 20.0f, 40.0f, 60.0f, 70.0f, 85.0f, 100.0f, 130.0f, 160.0f, 190.0f, 220.0f, 250.0f, 280.0f, 900.0f, 950.0f, 1000.0f})
            moveProbe(x, l);
    // A window that takes no other key while it records (the TOFD view, its
    // Stop shown) is stopped first, as its Stop says.
    if (forms::Control* stop = online->controlNamed(QStringLiteral("CmdStop")); stop && stop->Visible()) {
        forms::test::pressKey(*online, forms::vbKeyEscape);
        settle();
    }

    com::IUnknown* hotKeys = shell.hotKeys();
    struct Way {
        const char* name;
        // False where the window has no such way.
        std::function<bool()> take;
    };
    const std::vector<Way> ways{
        {"Exit", [&] {
             forms::Control* exit = button(*online, u"Exit");
             EXPECT_NE(exit, nullptr) << "no Exit button";
             if (exit)
                 forms::test::click(*exit);
             return true;
         }},
        {"Back", [&] {
             forms::Control* back = button(*online, u"Back");
             if (back)
                 forms::test::click(*back);
             return back != nullptr;
         }},
        {"F4", [&] { forms::test::pressKey(*online, forms::vbKeyF1 + 3); return true; }},
        {"Escape", [&] { forms::test::pressKey(*online, forms::vbKeyEscape); return true; }},
        {"the window manager's close", [&] {
             if (QGuiApplication::platformName() == u"xcb")
                 EXPECT_TRUE(desktoptest::requestClose(*online->window()));
             else
                 online->window()->close();
             return true;
         }},
        {"the host's Exit key", [&] {
             const vb::Variant key[] = {int16_t(4)};
             com::invoke(com::qobjectOf(hotKeys), u"Press", com::CallKind::Method, key);
             return true;
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const int before = boxes->asked();
        if (!way.take())
            continue;
        forms::test::waitFor([&] { return boxes->asked() > before; }, 500);
        settle();
        EXPECT_EQ(boxes->asked(), before + 1) << m.library << ": " << way.name << " asked nothing; boxes: "
                                              << boxes->shown.join(u" | ").toStdString();
        ASSERT_TRUE(online->isLoaded() && online->window()->isVisible())
            << m.library << ": " << way.name << ", answered No, left the window";
        EXPECT_TRUE(shell.module()) << m.library << ": the module ended";
    }

    // Yes lets the scan go and the module end.
    boxes->discard = forms::vbYes;
    forms::test::pressKey(*online, forms::vbKeyF1 + 3);
    for (int i = 0; i < 6 && shell.module(); ++i) {
        settle();
        if (forms::Form* f = front(); f && shell.module())
            forms::test::pressKey(*f, forms::vbKeyF1 + 3);
    }
    settle();
    EXPECT_FALSE(shell.module()) << m.library << " did not end on F4 after Yes";
}

std::vector<modulewalk::ModuleWalk> scanningModules()
{
    std::vector<modulewalk::ModuleWalk> all;
    for (const modulewalk::ModuleWalk& m : modulewalk::kModules)
        if (m.appId)
            all.push_back(m);
    return all;
}

// A module whose results folder (or the results root) is a file where the
// folder belongs is still listed but does not start: the operator is told in
// the host's box, which names the file, and the host goes on with its list.
class StartRefused : public WaysOut {};

TEST_F(StartRefused, AResultsFolderThatIsAFileIsToldAndTheHostGoesOn)
{
    sorvikhost::HostShell shell;
    shell.showList();
    settle();
    ASSERT_GE(shell.modules().size(), 12u);
    const QString root = sorvikhost::HostShell::resultsFolder().chopped(1);
    const auto replaceByFile = [](const QString& folder) {
        const QString host = sys::hostPath(folder);
        QDir(host).removeRecursively();
        QDir().mkpath(QFileInfo(host).path());
        QFile file(host);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << host.toStdString();
        file.write("not a folder");
    };
    const std::vector<sorvikhost::ModuleEntry> modules = shell.modules();
    for (const sorvikhost::ModuleEntry& m : modules) {
        for (const bool wholeRoot : {false, true}) {
            const QString file = wholeRoot ? root : m.resultsFolder.chopped(1);
            SCOPED_TRACE(m.name.toStdString() + ": " + file.toStdString());
            ASSERT_FALSE(m.resultsFolder.isEmpty());
            replaceByFile(file);
            shell.refresh();
            ASSERT_TRUE(std::any_of(shell.modules().begin(), shell.modules().end(),
                                    [&](const sorvikhost::ModuleEntry& e) { return e.name == m.name; }))
                << "still listed";
            boxes->shown.clear();
            EXPECT_FALSE(shell.start(m.name));
            settle();
            ASSERT_EQ(boxes->shown.size(), 1) << boxes->shown.join(u'\n').toStdString();
            EXPECT_TRUE(boxes->shown.front().contains(file)) << boxes->shown.front().toStdString();
            EXPECT_FALSE(shell.module());
            EXPECT_TRUE(shell.window().window()->isVisible()) << "the host's list is back";
            QFile::remove(sys::hostPath(file));
        }
    }
    // Put right, a module starts again.
    ASSERT_TRUE(shell.start(QStringLiteral("Quolan06")));
}

INSTANTIATE_TEST_SUITE_P(Modules, WaysOut, ::testing::ValuesIn(scanningModules()),
                         [](const auto& info) { return std::string(info.param.library); });

} // namespace
