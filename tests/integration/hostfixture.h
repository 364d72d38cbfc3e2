#pragma once
// The world of a test that starts a module from the host shell on the
// simulated boards: the module's libraries registered, scripted boxes, every
// form unloaded at the end, the windows looked up as the operator sees them
// and the operator's keys, clicks and on-screen keyboard.
#include "hostshell.h"
#include "hostwindow.h"
#include "testsupport/buildfiles.h"
#include "testsupport/display.h"
#include "testsupport/filelimit.h"
#include "testsupport/install.h"
#include "testsupport/libraries.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <registry/key.h>
#include <system/folders.h>
#include <system/keyboard.h>
#include <system/paths.h>
#include <system/setup.h>
#include <vb/error.h>
#include <vb/variant.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QThread>
#include <QWidget>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>

namespace hosttest {

// The simulated probe's window while it is shown, else nullptr.
inline forms::Form* probeWindowShown()
{
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->window()->isVisible() && f->Caption() == u"Probe position (simulated)")
            return f;
    return nullptr;
}

// On a desktop (a window manager and a screen of its own), no control of
// the page lies under the probe window: the operator reaches every one
// while the probe window stands where it opened. On the offscreen platform
// the screen is too small for both and nothing is checked.
inline void expectClearOfProbeWindow(forms::Form& page)
{
    forms::Form* probe = probeWindowShown();
    if (!probe || &page == probe || QGuiApplication::platformName() != u"xcb")
        return;
    const QRect covered = probe->window()->frameGeometry();
    for (forms::Control* c : page.Controls()) {
        QWidget* w = c->widget();
        if (!w || !w->isVisible() || w->width() <= 1 || w->height() <= 1)
            continue;
        // What of it the page shows: a button moved out of sight is not seen.
        const QRect at = QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) &
                         QRect(page.window()->mapToGlobal(QPoint(0, 0)), page.window()->size());
        if (at.isEmpty())
            continue;
        EXPECT_FALSE(at.intersects(covered))
            << page.Caption().toStdString() << ": " << c->Name().toStdString() << " at " << at.x() << "," << at.y()
            << " " << at.width() << "x" << at.height() << " under the probe window at " << covered.x() << ","
            << covered.y() << " " << covered.width() << "x" << covered.height();
    }
}

// A click in a box: the keyboard points at it, and it has the focus.
inline void clickInto(forms::Control& box)
{
    forms::test::click(box);
    box.SetFocus();
}

// Types on the page's on-screen keyboard, key by key, in its active layout.
inline void typeOnScreen(forms::Form& page, const QString& text)
{
    forms::Control* keyboard = page.controlNamed(QStringLiteral("Hollin1"));
    ASSERT_NE(keyboard, nullptr);
    const QString layout = vb::CStr(com::invoke(keyboard, u"Layout", com::CallKind::Get));
    const sys::KeyboardLayout* active = nullptr;
    for (const sys::KeyboardLayout* l : sys::installedKeyboardLayouts())
        if (l->language == layout)
            active = l;
    ASSERT_NE(active, nullptr) << layout.toStdString();
    const std::u16string_view normal(active->normal), shifted(active->shifted);
    const auto positions = sys::keyboardPositions();
    for (QChar c : text) {
        size_t at = normal.find(c.unicode());
        bool shift = false;
        if (at == std::u16string_view::npos) {
            at = shifted.find(c.unicode());
            shift = true;
        }
        ASSERT_NE(at, std::u16string_view::npos) << "no key for " << QString(c).toStdString();
        if (shift) {
            const vb::Variant on[] = {true};
            com::invoke(keyboard, u"Shift", com::CallKind::Let, on);
        }
        const vb::Variant args[] = {int16_t(positions[at])};
        com::invoke(keyboard, u"PressKey", com::CallKind::Method, args);
    }
}

// Whether the Reader of that ProgID takes the file (LoadFromFile True).
inline bool readerTakes(const char* progId, const QString& file)
{
    auto reader = com::createInstance<com::IUnknown>(QString::fromLatin1(progId));
    EXPECT_TRUE(reader) << progId;
    vb::Variant name[] = {file};
    return reader && vb::CBool(com::invokeByRef(com::qobjectOf(reader.get()), u"LoadFromFile", com::CallKind::Method,
                                                name)) != vb::False;
}

// The two version words of a data file's head, unmasked with its length.
inline std::pair<int, int> versionWords(const QByteArray& file)
{
    if (file.size() < 20)
        return {-1, -1};
    const int32_t length = qFromLittleEndian<int32_t>(file.constData() + 4);
    const uint32_t words = uint32_t(qFromLittleEndian<int32_t>(file.constData() + 16) ^ length);
    return {int(words & 0xFFFF), int(words >> 16)};
}

class HostFixture : public ::testing::Test {
protected:
    // The template's module, and the libraries it places, registered from folder.
    static void registerQuolan06(const QString& folder)
    {
        ASSERT_EQ(testsupport::registerLibraries(folder, {"Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                          "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                          "Corvex2006"}),
                  "");
    }
    // The data root and the program folder laid out as the run script lays
    // them out, the module in a folder of its own with its files beside it,
    // and the libraries registered from there.
    static void installAsTheRunScriptDoes(QStringView moduleLibrary, std::initializer_list<const char*> libraries)
    {
        ASSERT_EQ(testsupport::installAsTheRunScriptDoes(moduleLibrary, libraries), "");
    }
    // The simulated probe's window stands where the host shows it at the
    // start, wherever the position control is registered.
    HostFixture()
    {
        try {
            if (auto probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe")))
                com::invoke(probe.get(), u"ShowWindow", com::CallKind::Method);
        } catch (const vb::Error&) {
        }
    }
    ~HostFixture() override { unloadForms(); }
    static void unloadForms()
    {
        forms::UnloadForms();
    }

    // Whether the Reader of that ProgID, created as the host creates it, takes the file.
    static bool readerLoads(const char* progId, const QString& file)
    {
        auto r = com::createInstance<com::IUnknown>(QString::fromLatin1(progId));
        EXPECT_TRUE(r) << progId;
        if (!r)
            return false;
        vb::Variant name[] = {file};
        return bool(vb::CBool(com::invokeByRef(com::qobjectOf(r.get()), u"LoadFromFile", com::CallKind::Method, name)));
    }
    // The shown windows but one and the simulated probe's.
    static int visibleForms(const forms::Form* except)
    {
        int n = 0;
        for (forms::Form* f : forms::Forms())
            if (f != except && f->isLoaded() && f->window()->isVisible() && f->Caption() != u"Probe position (simulated)")
                ++n;
        return n;
    }

    // The shown form with that window title.
    static forms::Form* shown(const QString& caption)
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->Caption() == caption) {
                testsupport::waitUntilPainted(f->window());
                expectClearOfProbeWindow(*f);
                return f;
            }
        return nullptr;
    }
    // The instrument's large panel while it is open.
    static forms::Form* panel()
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->controlNamed(QStringLiteral("CmdTbs")) && f->controlNamed(QStringLiteral("CmdExit"))) {
                expectClearOfProbeWindow(*f);
                return f;
            }
        return nullptr;
    }
    // A key as the operator presses it on the window that has it; the wizard
    // acts on the deferral timer's tick.
    static void key(forms::Form& on, int vbKey)
    {
        forms::test::pressKey(on, vbKey);
        forms::test::advance(100);
        QCoreApplication::processEvents();
    }
    // Function key f.
    static void fkey(forms::Form& on, int f) { key(on, forms::vbKeyF1 + f - 1); }
    // F8 on the object page and on the inspection data page: the
    // instrument's large panel, or nullptr where one of them did not come.
    static forms::Form* walkToPanel()
    {
        for (const char* caption : {"Describe the Object Under Test...", "Inspection Data"}) {
            forms::Form* page = shown(QString::fromLatin1(caption));
            if (!page)
                return nullptr;
            fkey(*page, 8);
        }
        return panel();
    }
    // F8 from the object page on through the inspection data page, the
    // instrument's large panel and the probe page: the scan set-up page, or
    // nullptr where one of them did not come.
    static forms::Form* walkToSetup()
    {
        forms::Form* page = walkToPanel();
        for (const char* caption : {"", "Probe"}) {
            if (*caption)
                page = shown(QString::fromLatin1(caption));
            if (!page)
                return nullptr;
            fkey(*page, 8);
        }
        return shown(QStringLiteral("Inspection Setup"));
    }

    // The wizard's timers and the windows' events run on for ms.
    static void settle(int ms = 100)
    {
        forms::test::advance(ms);
        QCoreApplication::processEvents();
    }
    // A click on the page's button, as the operator clicks it.
    static void press(forms::Form& page, const char* button)
    {
        forms::Control* c = page.controlNamed(QString::fromLatin1(button));
        ASSERT_NE(c, nullptr) << button;
        forms::test::click(*c);
        QCoreApplication::processEvents();
    }

    // The module's entry in the host's list, nullptr when it is not listed.
    static const sorvikhost::ModuleEntry* listed(const sorvikhost::HostShell& shell, QStringView module)
    {
        for (const sorvikhost::ModuleEntry& m : shell.modules())
            if (m.name == module)
                return &m;
        return nullptr;
    }
    // The host's list as the operator sees it: the module's row with its
    // Start button; grabbed as grabName where SORVIK_GRAB_DIR names a folder.
    static void expectStartButtonShown(sorvikhost::HostShell& shell, const QString& module,
                                       const char* grabName = nullptr)
    {
        shell.showList();
        QCoreApplication::processEvents();
        forms::CommandButton* start = shell.window().startButton(module);
        ASSERT_NE(start, nullptr) << module.toStdString();
        EXPECT_TRUE(start->Visible());
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"); dir && grabName)
            forms::test::saveGrab(shell.window(),
                                  QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(grabName)));
    }

    // The module's probe folder beside it, made where it is missing.
    static void makeProbeFolder(const QString& module)
    {
        QDir().mkpath(sys::hostPath(sys::moduleFolder(module) + QStringLiteral("\\prb")));
    }
    // The module's stored values, as a test sets them before the module starts.
    static void storeValues(QStringView key, std::span<const std::pair<const char16_t*, const char*>> values)
    {
        reg::Key stored = reg::Key::create(reg::HKEY_LOCAL_MACHINE, key);
        for (const auto& [name, value] : values)
            stored.writeString(name, QString::fromLatin1(value));
    }

    // The two version words of a data file's head, unmasked with its length.
    static std::pair<int, int> versionWords(const QByteArray& file)
    {
        if (file.size() < 20)
            return {-1, -1};
        const int32_t length = qFromLittleEndian<int32_t>(file.constData() + 4);
        const uint32_t words = uint32_t(qFromLittleEndian<int32_t>(file.constData() + 16) ^ length);
        return {int(words & 0xFFFF), int(words >> 16)};
    }

    // F12 on `window` with the save dialog's offered name taken: the dialog
    // offers `name` and none is left open.
    void saveAsOffered(forms::Form& window, const QString& name)
    {
        harness.whenModal([name](forms::Form& dialog) {
            auto* box = qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->Text(), name);
            forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
        });
        fkey(window, 12);
        EXPECT_EQ(harness.modalPending(), 0u);
    }
    // F12 on `window` again under `name` where nothing can be written (the
    // disk full), the old file replaced when asked: the warning shows.
    void saveOverItOntoAFullDisk(forms::Form& window, const QString& name)
    {
        std::optional<testsupport::SmallFileLimit> full;
        harness.whenModal([&](forms::Form& dialog) {
            qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")))->setText(name);
            forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
            full.emplace();
        });
        harness.boxes().answer(forms::vbYes); // replace it
        harness.boxes().answer(forms::vbOK);  // the warning
        const size_t boxes = harness.boxes().shown().size();
        fkey(window, 12);
        full.reset();
        ASSERT_EQ(harness.boxes().shown().size(), boxes + 2);
        EXPECT_EQ(harness.boxes().shown().back().title, QStringLiteral("Sorvik 2006"));
    }

    // The position-free block under the probe instead of the specimen: its
    // flaw echo wherever the probe stands, for a road that needs an echo in
    // the gate and not its place.
    void onThePositionFreeBlock() { bus.backend<ports::Simulation>().testBlock().setSpecimen(nullptr); }

    forms::test::Harness harness;
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
};

// The probe walked (on the wizard's virtual clock) until what it should
// have made shows, for five seconds of the real clock at most, then held
// where it stopped for a few ticks of both clocks: the echoes come from the
// instrument's own thread, whose traces may come after the walk on a loaded
// machine (a trace of the last place coming after a save would make the scan
// unsaved again).
inline void walkUntil(const std::function<void()>& walk, const std::function<bool()>& shown)
{
    QElapsedTimer waited;
    waited.start();
    walk();
    while (!shown() && waited.elapsed() < 5000) {
        QThread::msleep(50);
        walk();
    }
    for (int i = 0; i < 4; ++i) {
        QThread::msleep(50);
        forms::test::advance(60);
        QCoreApplication::processEvents();
    }
}

// The probe walked over the block (X 30 to 50 mm, L 100 to 160 mm) until the
// map control holds readings.
inline void walkOverTheBlock(com::IUnknown* probe, QObject* map)
{
    walkUntil(
        [&] {
            for (float l = 100; l <= 160; l += 6)
                for (float x : {30.0f, 40.0f, 50.0f}) {
                    const vb::Variant at[] = {x, l};
                    com::invoke(probe, u"MoveTo", com::CallKind::Method, at);
                    forms::test::advance(60);
                    QCoreApplication::processEvents();
                }
        },
        [&] { return vb::CLng(com::invoke(map, u"ReadingCount", com::CallKind::Get)) > 0; });
}

// Whether the swivel monitor's angle box stands on the alarm's dark red, as
// the operator sees it.
inline bool swivelAlarmShown(forms::Form& swivelPage)
{
    forms::Control* box = swivelPage.controlNamed(QStringLiteral("Picture2"));
    EXPECT_NE(box, nullptr);
    if (!box)
        return false;
    const QImage shown = forms::test::grab(*box);
    return shown.pixelColor(3, 3) == QColor(128, 0, 0);
}

class HostProbe;
// The swivel monitor walked with the probe held as the module's operator
// holds it, at each X (a side of the weld, or anywhere for a module without
// sides): green at 0 and at the limit, dark red past it either way.
inline void expectSwivelWalk(forms::Form& swivelPage, const HostProbe& probe, int limit,
                             std::initializer_list<float> xs, float l = 120);

// The position stand-in's probe, moved as the operator moves it; the
// wizard's timers see each move.
class HostProbe {
public:
    // Its window shown, where the host shows it at the start.
    HostProbe() : probe_(com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe")))
    {
        if (probe_)
            com::invoke(probe_.get(), u"ShowWindow", com::CallKind::Method);
    }
    explicit operator bool() const { return bool(probe_); }
    com::IUnknown* get() const { return probe_.get(); }
    void moveTo(float x, float l) const
    {
        const vb::Variant at[] = {x, l};
        com::invoke(probe_.get(), u"MoveTo", com::CallKind::Method, at);
        forms::test::advance(60);
        QCoreApplication::processEvents();
    }
    // Turned by the swivel, as the probe window's Page Up/Down turn it.
    void swivel(int16_t degrees) const
    {
        const vb::Variant to[] = {degrees};
        com::invoke(probe_.get(), u"Angle", com::CallKind::Let, to);
        forms::test::advance(60);
        QCoreApplication::processEvents();
    }
    // The weld middle the probe window draws, and the module it is held for.
    float weldMiddle() const { return vb::CSng(com::invoke(probe_.get(), u"WeldMiddle", com::CallKind::Get)); }
    QString module() const { return vb::CStr(com::invoke(probe_.get(), u"Module", com::CallKind::Get)); }

private:
    com::Ref<com::IUnknown> probe_;
};

inline void expectSwivelWalk(forms::Form& swivelPage, const HostProbe& probe, int limit,
                             std::initializer_list<float> xs, float l)
{
    for (float x : xs) {
        probe.moveTo(x, l);
        const std::pair<int, bool> walk[] = {{0, false}, {limit, false},       {limit + 1, true},
                                             {-limit, false}, {-limit - 1, true}, {0, false}};
        for (const auto& [swivel, alarm] : walk) {
            probe.swivel(int16_t(swivel));
            EXPECT_EQ(swivelAlarmShown(swivelPage), alarm) << "X " << x << ", swivel " << swivel;
        }
    }
}

} // namespace hosttest
